// The clipboard payload of a copied menu: whatever another program put on the clipboard
// under our format, pasted as the General page pastes it.
//
// A payload either pastes or fails with CArchiveException leaving the list unchanged; what
// pasted copies back to a payload that pastes the same top-level items.
#include <cstdint>
#include <map>
#include <vector>

#include "core/clipboard_transfer.h"
#include "core/module_registration.h"
#include "fuzz_support.h"
#include "record_compare.h"

namespace {

class MemoryClipboard : public platform::IClipboard {
public:
    bool HasFormat(const std::string& format) const override { return m_data.count(format) != 0; }
    bool GetData(const std::string& format, std::vector<std::uint8_t>& bytes) const override
    {
        const auto it = m_data.find(format);
        if (it == m_data.end())
            return false;
        bytes = it->second;
        return true;
    }
    void SetData(const std::string& format, const std::vector<std::uint8_t>& bytes) override
    {
        m_data.clear();
        m_data[format] = bytes;
    }

private:
    std::map<std::string, std::vector<std::uint8_t>> m_data;
};

bool SameStrings(const std::vector<CMenuItem>& items, const std::vector<CMenuBarItem>& records)
{
    if (items.size() != records.size())
        return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CMenuItem& a = items[i];
        const CMenuBarItem& b = records[i];
        if (a.text != b.text || a.url != b.url || a.target != b.target || a.icon != b.icon ||
            a.extraText != b.extraText || a.itemColor != kNoColor || a.itemHoverColor != kNoColor ||
            !a.children.empty())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (RegisterModule(), true);
    (void)registered;

    MemoryClipboard clipboard;
    clipboard.SetData(MenuClipboardFormat(), std::vector<std::uint8_t>(data, data + size));

    std::vector<CMenuBarItem> records(1);
    records[0].text = u"before";
    const std::vector<CMenuBarItem> before = records;
    bool pasted = false;
    try {
        pasted = PasteMenuFromClipboard(records, &clipboard);
    } catch (const CArchiveException&) {
        FUZZ_CHECK(fuzz::SameItems(records, before));
        return 0;
    }
    if (!pasted) {
        FUZZ_CHECK(fuzz::SameItems(records, before));
        return 0;
    }
    FUZZ_CHECK(!records.empty());

    // The General page builds its menu from the records and copies it back.
    const std::vector<CMenuItem> menu = MenuFromClipboardRecords(records);
    FUZZ_CHECK(SameStrings(menu, records));
    CopyMenuToClipboard(MenuToClipboardRecords(menu), &clipboard);
    FUZZ_CHECK(IsMenuOnClipboard(&clipboard));
    std::vector<CMenuBarItem> again;
    FUZZ_CHECK(PasteMenuFromClipboard(again, &clipboard));
    FUZZ_CHECK(SameStrings(menu, again));
    return 0;
}
