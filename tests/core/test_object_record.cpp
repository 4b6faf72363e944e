/*
 * Checks the bytes in which an extension object and its menu are stored. Serialize works both
 * ways: an archive built on a vector writes, one built on a pointer and a size reads. Tests
 * compare exact bytes, load them again, or pass in cut and oversized data and expect a
 * CArchiveException. Numbers are little-endian, and counts and string lengths start in a short
 * form that switches to a longer one through an escape value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/quarnel_extension.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the object by non-const reference because the same Serialize also loads into it.
Bytes Store(CQuarnelExtension& ext)
{
    Bytes bytes;
    CArchive ar(bytes);
    ext.Serialize(ar);
    return bytes;
}

void Load(CQuarnelExtension& ext, const Bytes& bytes)
{
    CArchive ar(bytes.data(), bytes.size());
    ext.Serialize(ar);
}

// Turns ASCII text into UTF-16 with the low byte first, so "A" becomes 41 00. The terminator is
// not written.
Bytes Utf16(const char* ascii)
{
    Bytes out;
    for (const char* p = ascii; *p; ++p) {
        out.push_back(static_cast<std::uint8_t>(*p));
        out.push_back(0);
    }
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(ObjectRecord, NewObjectRecordStartsWithVersionIdAndTheDefaultItems)
{
    CQuarnelExtension ext;
    const Bytes bytes = Store(ext);
    // Four bytes of version (0x64) and four of id come before the count of 8 items. An item is
    // five strings, with the text first and the icon fourth, then two colours and the count of its
    // children. The colour 0xFF000000 appears as 00 00 00 FF. The second item's text shows that
    // the first one ends where it should.
    const Bytes prefix = Cat({{0x64, 0, 0, 0},
                              {0, 0, 0, 0},
                              {0x08, 0x00},
                              {0xFF, 0xFE, 0xFF, 0x05},
                              Utf16("Email"),
                              {0xFF, 0xFE, 0xFF, 0x00},
                              {0xFF, 0xFE, 0xFF, 0x00},
                              {0xFF, 0xFE, 0xFF, 0x08},
                              Utf16("envelope"),
                              {0xFF, 0xFE, 0xFF, 0x00},
                              {0x00, 0x00, 0x00, 0xFF},
                              {0x00, 0x00, 0x00, 0xFF},
                              {0x00, 0x00},
                              {0xFF, 0xFE, 0xFF, 0x08},
                              Utf16("Facebook")});
    // The range below would run past the end of a shorter record.
    ASSERT_GE(bytes.size(), prefix.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(prefix.size())), prefix);
}

TEST(ObjectRecord, RoundTripKeepsEveryFieldAndNotTheAlpha)
{
    CQuarnelExtension a;
    a.id = 7;
    // Child 0 keeps its defaults and child 1 gets values and a child of its own, so the record
    // covers three levels with both plain and filled items.
    a.menuItems[2].children.resize(2);
    a.menuItems[2].children[1].text = u"child";
    a.menuItems[2].children[1].itemColor = 0x112233;
    a.menuItems[2].children[1].children.resize(1);
    a.menuItems[0].url = u"mailto:a@b.c";
    a.menuItems[0].itemHoverColor = 0x00FF00;
    a.buttonIcon = u"home";
    // The numbers from here to 22 all differ, so a field loaded into another's place would change
    // the second record.
    a.itemIconColor = 1;
    a.itemIconHoverColor = 2;
    a.itemBackgroundColor = 3;
    a.itemBackgroundColor2 = 4;
    a.itemBorderColor = 5;
    a.itemBorderColor2 = 6;
    a.itemBorderWidth = 7;
    a.itemIconSize = 8;
    a.wheelSize = 9;
    a.reservedSetting1 = 10;
    a.animationDuration = 11;
    a.easingIndex = 12;
    a.reservedSetting2 = 13;
    a.buttonIconSize = 14;
    a.buttonBorderWidth = 15;
    a.buttonIconColor = 16;
    a.buttonBorderColor = 17;
    a.buttonBackgroundColor = 18;
    a.buttonIconHoverColor = 19;
    a.buttonBorderHoverColor = 20;
    a.buttonBackgroundHoverColor = 21;
    a.reservedSetting3 = 22;
    // An empty string must replace the default "999" on loading, not be taken as absent.
    a.zIndex = u"";
    a.breakpointData[u"3"] = u"1|2|3";
    a.iconFontName = u"Material Icons";
    a.inlineSvgIcons = 1;
    a.itemBackgroundAlpha = 3;

    const Bytes bytes = Store(a);
    CQuarnelExtension b;
    Load(b, bytes);
    // Comparing the two records covers all stored fields at once, including those not checked by
    // name below.
    EXPECT_EQ(Store(b), bytes);
    // The 3 set above is not part of the record, so the loaded object keeps the 128 from its
    // construction.
    EXPECT_EQ(b.itemBackgroundAlpha, 128);
    EXPECT_EQ(b.menuItems.size(), 8u);
    EXPECT_EQ(b.menuItems[2].children[1].text, u"child");
    EXPECT_EQ(b.menuItems[2].children[1].itemColor, 0x112233u);
    EXPECT_EQ(b.menuItems[2].children[1].children.size(), 1u);
    EXPECT_EQ(b.breakpointData, a.breakpointData);
    EXPECT_EQ(b.currentBreakpoint, -1);
}

TEST(ObjectRecord, VersionIsNotCheckedAndConstructionEntryStays)
{
    CQuarnelExtension source;
    source.breakpointData = {{u"5", u"1|2|3"}};
    Bytes bytes = Store(source);
    // Changes the low byte of the version; the record must load all the same.
    bytes[0] = 0x07; // another version number
    CQuarnelExtension target;
    Load(target, bytes);
    // Loading adds entries to the map without emptying it first, so "-1" from the constructor
    // remains beside the loaded "5".
    EXPECT_EQ(target.breakpointData, (QnStringMap{{u"-1", u"24|356|32"}, {u"5", u"1|2|3"}}));
}

TEST(Archive, StringLengthForms)
{
    struct Case {
        std::size_t length;
        Bytes header;
    };
    // Up to 254 the length fits one byte after the marker. From 255 on that byte is FF and 16 bits
    // follow. The length 0xFFFE already needs FF FF and 32 bits, so 0xFFFD is the last in the
    // middle form.
    const Case cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        const std::u16string text(c.length, u'x');
        Bytes bytes;
        CArchive out(bytes);
        out.WriteString(text);
        // Each character takes two bytes after the header, so the longest case has 10 + 2 * 65534
        // = 131078 bytes.
        ASSERT_EQ(bytes.size(), c.header.size() + 2 * c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.header.size())), c.header) << c.length;
        CArchive in(bytes.data(), bytes.size());
        EXPECT_EQ(in.ReadString(), text);
        // The reader must use up exactly what was written, or whatever follows a string in a
        // record would be misread.
        EXPECT_EQ(in.GetRemaining(), 0u);
    }
}

TEST(Archive, CountForms)
{
    Bytes bytes;
    CArchive out(bytes);
    out.WriteCount(8);
    out.WriteCount(0xFFFE);
    out.WriteCount(70000);
    // Unlike a string length, the count 0xFFFE still fits 16 bits. 70000 is 0x11170, written as
    // the escape FF FF and then 70 11 01 00.
    EXPECT_EQ(bytes, (Bytes{0x08, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
    CArchive in(bytes.data(), bytes.size());
    EXPECT_EQ(in.ReadCount(), 8u);
    EXPECT_EQ(in.ReadCount(), 0xFFFEu);
    EXPECT_EQ(in.ReadCount(), 70000u);
}

TEST(Archive, StringsWithoutTheMarkerAreSystemCodePage)
{
    // "é" in UTF-8, then a lone 0xE9 that is no UTF-8 and reads as Latin-1.
    const Bytes bytes{0x02, 0xC3, 0xA9, 0x01, 0xE9, 0x03, 'a', 'b', 'c'};
    CArchive in(bytes.data(), bytes.size());
    // Without the marker the length counts bytes, so the two bytes C3 A9 make one character.
    EXPECT_EQ(in.ReadString(), u"\u00e9");
    EXPECT_EQ(in.ReadString(), u"\u00e9");
    EXPECT_EQ(in.ReadString(), u"abc");
}

TEST(ObjectRecord, SeventyThousandItems)
{
    CQuarnelExtension a;
    a.menuItems.assign(70000, CMenuItem());
    const Bytes bytes = Store(a);
    // The count follows the eight bytes of version and id, and takes six bytes in its long form.
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 14), (Bytes{0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
    CQuarnelExtension b;
    Load(b, bytes);
    EXPECT_EQ(b.menuItems.size(), 70000u);
}

TEST(ClipboardRecord, OneItemPayload)
{
    std::vector<CMenuBarItem> list(1);
    list[0].text = u"A";
    Bytes bytes;
    CArchive out(bytes);
    SerializeItemList(out, list);
    // A clipboard record has the same five strings and count of children as an object's item, but
    // no colours between them.
    const Bytes expected = Cat({{0x01, 0x00},
                                {0xFF, 0xFE, 0xFF, 0x01, 0x41, 0x00},
                                {0xFF, 0xFE, 0xFF, 0x00},
                                {0xFF, 0xFE, 0xFF, 0x00},
                                {0xFF, 0xFE, 0xFF, 0x00},
                                {0xFF, 0xFE, 0xFF, 0x00},
                                {0x00, 0x00}});
    EXPECT_EQ(bytes, expected);
    std::vector<CMenuBarItem> back;
    CArchive in(bytes.data(), bytes.size());
    SerializeItemList(in, back);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].text, u"A");
}

TEST(ObjectRecord, BadRecordsFailWithTheArchiveError)
{
    CQuarnelExtension good;
    const Bytes valid = Store(good);

    // Every truncation of a valid record fails cleanly.
    for (std::size_t n = 0; n < valid.size(); ++n) {
        // Every length below the full one must fail, so no field at the end of a record is
        // optional.
        CQuarnelExtension ext;
        const Bytes cut(valid.begin(), valid.begin() + static_cast<long>(n));
        EXPECT_THROW(Load(ext, cut), CArchiveException) << "cut at " << n;
    }

    // A count of four billion items, a string longer than the data, nesting past the bound.
    const Bytes hugeCount = Cat({{0x64, 0, 0, 0}, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}});
    // The length 0x4000 stands for 16384 characters, and the data ends right after it.
    const Bytes longString = Cat({{0x64, 0, 0, 0}, {0, 0, 0, 0}, {0x01, 0x00}, {0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x40}});
    Bytes deep = {0x64, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < kMaxMenuDepth + 10; ++i) {
        // One level: a count of 1, five empty strings of one zero byte each, and two colours. The
        // count that opens the next round serves as this item's count of children.
        const Bytes item = Cat({{0x01, 0x00}, {0, 0, 0, 0, 0}, {0, 0, 0, 0xFF, 0, 0, 0, 0xFF}});
        deep.insert(deep.end(), item.begin(), item.end());
    }
    // Closes the innermost item with no children, so the record is complete and only its depth can
    // make it fail.
    deep.insert(deep.end(), {0x00, 0x00});
    // The cast gives all three pointers one type, which the braced list needs.
    for (const Bytes* bad : {&hugeCount, &longString, static_cast<const Bytes*>(&deep)}) {
        CQuarnelExtension ext;
        EXPECT_THROW(Load(ext, *bad), CArchiveException);
    }
}

TEST(ObjectRecord, DeepButBoundedNestingLoads)
{
    CQuarnelExtension a;
    a.menuItems.resize(1);
    // Walks down one level per round. Only the newest item's list is resized, so the pointer to it
    // stays valid until it moves on.
    CMenuItem* at = &a.menuItems[0];
    for (int i = 0; i < 500; ++i) {
        at->children.resize(1);
        at = &at->children[0];
    }
    const Bytes bytes = Store(a);
    CQuarnelExtension b;
    Load(b, bytes);
    // One top item and 500 nested ones; counting them also has to cope with the depth.
    EXPECT_EQ(b.GetURLCount(), 501);
}
