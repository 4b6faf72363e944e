/*
 * Follows a menu over the clipboard: items become records, the records become bytes under one
 * format name, and pasting turns these back into items. A clipboard held in memory lets a test
 * compare exact bytes or place its own. Pasting has three outcomes: true with the records filled
 * in, false when there is nothing to paste, and a CArchiveException for bytes that cannot be read.
 * The last two leave the caller's list as it was.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/clipboard_transfer.h"
#include "core/module_registration.h"

namespace {

// The clipboard as another program sees it: bytes per format name, one content at a time.
class MemoryClipboard : public platform::IClipboard {
public:
    bool HasFormat(const std::string& format) const override { return data.count(format) != 0; }
    // Copies the bytes out, and leaves the caller's vector unchanged when the format is absent.
    bool GetData(const std::string& format, std::vector<std::uint8_t>& bytes) const override
    {
        const auto it = data.find(format);
        if (it == data.end())
            return false;
        bytes = it->second;
        return true;
    }
    // Clearing first makes new content replace every format, so one set earlier no longer answers
    // HasFormat.
    void SetData(const std::string& format, const std::vector<std::uint8_t>& bytes) override
    {
        data.clear();
        data[format] = bytes;
    }
    std::map<std::string, std::vector<std::uint8_t>> data;
};

// Builds an item with all five strings filled. For "One" the url is "./One.html" and the extra
// text is "One extra", so strings swapped on the way would show up in a comparison.
CMenuItem Item(const char16_t* text, std::vector<CMenuItem> children = {})
{
    CMenuItem item;
    item.text = text;
    item.url = std::u16string(u"./") + text + u".html";
    item.target = u"_blank";
    item.icon = u"home";
    item.extraText = std::u16string(text) + u" extra";
    item.children = std::move(children);
    return item;
}

class ClipboardTransfer : public ::testing::Test {
protected:
    // Registration comes before the clipboard calls and is repeated for each test.
    void SetUp() override { RegisterModule(); }
    MemoryClipboard clipboard;
};

} // namespace

TEST_F(ClipboardTransfer, PayloadOfOneItemIsTheRecordList)
{
    CMenuBarItem record;
    record.text = u"A";
    CopyMenuToClipboard({record}, &clipboard);
    // Has to stop the test on failure, because operator[] below would quietly add an empty entry
    // for an absent format.
    ASSERT_TRUE(clipboard.HasFormat("QNL_MENU_DATA"));
    // The count 01 00 comes first, then five strings, each with the marker FF FE FF and a length
    // byte. "A" adds 01 41 00, the four empty strings add 00 each, and the closing 00 00 is the
    // count of children: 2 + 6 + 4 * 4 + 2 = 26 bytes.
    const std::vector<std::uint8_t> expected = {0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x01, 0x41, 0x00, 0xFF,
                                                0xFE, 0xFF, 0x00, 0xFF, 0xFE, 0xFF, 0x00, 0xFF, 0xFE,
                                                0xFF, 0x00, 0xFF, 0xFE, 0xFF, 0x00, 0x00, 0x00};
    EXPECT_EQ(clipboard.data["QNL_MENU_DATA"], expected);
    EXPECT_TRUE(IsMenuOnClipboard(&clipboard));
}

TEST_F(ClipboardTransfer, RoundTripKeepsStringsAndOrderButDropsColoursAndChildren)
{
    std::vector<CMenuItem> menu = {Item(u"One"), Item(u"Two", {Item(u"Two.1"), Item(u"Two.2")}), Item(u"Three")};
    // These colours have no place in the records, so the pasted item has to come back with
    // kNoColor in both fields.
    menu[1].itemColor = 0x0000FF;
    menu[1].itemHoverColor = 0x00FF00;
    CopyMenuToClipboard(MenuToClipboardRecords(menu), &clipboard);

    std::vector<CMenuBarItem> records;
    ASSERT_TRUE(PasteMenuFromClipboard(records, &clipboard));
    const std::vector<CMenuItem> pasted = MenuFromClipboardRecords(records);
    // Three and not five: the two children of "Two" are dropped, not raised to the top level.
    ASSERT_EQ(pasted.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pasted[i].text, menu[i].text);
        EXPECT_EQ(pasted[i].url, menu[i].url);
        EXPECT_EQ(pasted[i].target, menu[i].target);
        EXPECT_EQ(pasted[i].icon, menu[i].icon);
        EXPECT_EQ(pasted[i].extraText, menu[i].extraText);
        EXPECT_EQ(pasted[i].itemColor, kNoColor);
        EXPECT_EQ(pasted[i].itemHoverColor, kNoColor);
        EXPECT_TRUE(pasted[i].children.empty());
    }
}

TEST_F(ClipboardTransfer, ChildrenWrittenByAnotherProducerAreReadAndIgnored)
{
    CMenuBarItem child;
    child.text = u"child";
    CMenuBarItem parent;
    parent.text = u"parent";
    parent.children = {child};
    std::vector<CMenuBarItem> list = {parent};
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes);
    // Writes the list directly, because a record with a child does not come out of
    // MenuToClipboardRecords. The reader must still step over the child's bytes to finish its
    // parent.
    SerializeItemList(ar, list);
    bytes.insert(bytes.end(), {0xAB, 0xCD}); // a block longer than its payload
    clipboard.SetData("QNL_MENU_DATA", bytes);

    std::vector<CMenuBarItem> records;
    ASSERT_TRUE(PasteMenuFromClipboard(records, &clipboard));
    const std::vector<CMenuItem> pasted = MenuFromClipboardRecords(records);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0].text, u"parent");
    EXPECT_TRUE(pasted[0].children.empty());
}

TEST_F(ClipboardTransfer, NothingToPasteLeavesTheListAlone)
{
    CMenuBarItem kept;
    kept.text = u"kept";
    std::vector<CMenuBarItem> records = {kept};

    clipboard.SetData("text/plain", {'h', 'i'});
    EXPECT_FALSE(IsMenuOnClipboard(&clipboard));
    EXPECT_FALSE(PasteMenuFromClipboard(records, &clipboard));

    clipboard.SetData("QNL_MENU_DATA", {0x00, 0x00}); // a list of no records
    // This looks only for the format name and not at the payload, so it can answer true where
    // pasting then returns false.
    EXPECT_TRUE(IsMenuOnClipboard(&clipboard));
    EXPECT_FALSE(PasteMenuFromClipboard(records, &clipboard));

    // A null clipboard counts as one with nothing on it.
    EXPECT_FALSE(PasteMenuFromClipboard(records, nullptr));
    EXPECT_FALSE(IsMenuOnClipboard(nullptr));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, u"kept");
}

TEST_F(ClipboardTransfer, MalformedPayloadThrowsAndChangesNothing)
{
    // In the fourth payload FF FF announces a 32-bit count, here 0x7FFFFFFF. In the last one the
    // length byte FF and then FF FF lead to a 32-bit length of 16 characters, or 32 bytes, with
    // none left.
    const std::vector<std::vector<std::uint8_t>> payloads = {
        {},                                                                       // empty block
        {0x01},                                                                   // count cut short
        {0x02, 0x00, 0xFF, 0xFE, 0xFF, 0x01, 0x41, 0x00},                         // ends inside the first record
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},                                     // a count the block cannot hold
        {0x01, 0x00, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x00, 0x00, 0x00}, // string past the end
    };
    for (const auto& payload : payloads) {
        clipboard.SetData("QNL_MENU_DATA", payload);
        CMenuBarItem kept;
        kept.text = u"kept";
        std::vector<CMenuBarItem> records = {kept};
        // The exception must come before the caller's list is touched. The payload sizes 0, 1, 8,
        // 6 and 12 all differ, so the printed size identifies the case.
        EXPECT_THROW(PasteMenuFromClipboard(records, &clipboard), CArchiveException) << payload.size();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].text, u"kept");
    }
}
