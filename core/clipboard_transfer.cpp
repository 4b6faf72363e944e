#include "core/clipboard_transfer.h"

#include <cstdint>

#include "core/module_registration.h"

void CopyMenuToClipboard(const std::vector<CMenuBarItem>& records, platform::IClipboard* clipboard)
{
    const std::string& format = MenuClipboardFormat();
    if (!clipboard || format.empty())
        return;
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes);
    // The list loader takes a mutable list; storing leaves it as it was.
    std::vector<CMenuBarItem> copy(records);
    SerializeItemList(ar, copy);
    ar.Close();
    clipboard->SetData(format, bytes);
}

bool PasteMenuFromClipboard(std::vector<CMenuBarItem>& records, platform::IClipboard* clipboard)
{
    const std::string& format = MenuClipboardFormat();
    if (!clipboard || format.empty() || !clipboard->HasFormat(format))
        return false;
    std::vector<std::uint8_t> bytes;
    if (!clipboard->GetData(format, bytes))
        return false;
    // Load into a list of our own, so that a payload that fails half way changes nothing.
    // Bytes after the list are ignored: the producer's block may be longer than its payload.
    std::vector<CMenuBarItem> loaded;
    CArchive ar(bytes.data(), bytes.size());
    SerializeItemList(ar, loaded);
    ar.Close();
    if (loaded.empty())
        return false;
    records.swap(loaded);
    return true;
}

bool IsMenuOnClipboard(const platform::IClipboard* clipboard)
{
    const std::string& format = MenuClipboardFormat();
    return clipboard && !format.empty() && clipboard->HasFormat(format);
}

std::vector<CMenuBarItem> MenuToClipboardRecords(const std::vector<CMenuItem>& items)
{
    std::vector<CMenuBarItem> records;
    records.reserve(items.size());
    for (const CMenuItem& item : items) {
        CMenuBarItem record;
        CopyItemStrings(item, record);
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<CMenuItem> MenuFromClipboardRecords(const std::vector<CMenuBarItem>& records)
{
    std::vector<CMenuItem> items;
    items.reserve(records.size());
    for (const CMenuBarItem& record : records) {
        CMenuItem item;
        CopyItemStrings(record, item);
        item.itemColor = kNoColor;
        item.itemHoverColor = kNoColor;
        items.push_back(std::move(item));
    }
    return items;
}
