// Menu items: deep copies and the item and clipboard records.
#include "core/menu_item.h"

#include <string>
#include <type_traits>

namespace {

// The fewest bytes a record can take: five strings of one length byte each (no marker),
// then the colours (items only) and an empty children count.
constexpr std::size_t kMinItemRecord = 5 + 8 + 2;
constexpr std::size_t kMinBarItemRecord = 5 + 2;

template <typename Item> constexpr std::size_t MinRecord()
{
    return std::is_same_v<Item, CMenuItem> ? kMinItemRecord : kMinBarItemRecord;
}

void CheckDepth(CArchive& ar, int depth)
{
    if (depth > kMaxMenuDepth)
        throw CArchiveException(CArchiveException::badNesting, "archive: menu items nested deeper than " +
                                                                   std::to_string(kMaxMenuDepth) + " levels at byte " +
                                                                   std::to_string(ar.GetPosition()));
}

// Reads a list's count and refuses one that the remaining bytes cannot hold beside the owed
// bytes, the least that the items still to come in enclosing lists take. So the counts of
// all lists being loaded at once never claim more items than the record can hold, and a
// hostile record never makes an allocation out of proportion to its size.
std::uint32_t ReadListCount(CArchive& ar, std::size_t minRecord, std::size_t owed)
{
    const std::size_t at = ar.GetPosition();
    const std::uint32_t count = ar.ReadCount();
    const std::size_t remaining = ar.GetRemaining();
    if (owed > remaining || count > (remaining - owed) / minRecord)
        throw CArchiveException(CArchiveException::endOfFile, "archive: item count " + std::to_string(count) +
                                                                  " at byte " + std::to_string(at) +
                                                                  " exceeds the remaining data");
    return count;
}

template <typename Item> void LoadList(CArchive& ar, std::vector<Item>& items, int depth, std::size_t owed);

template <typename Item> void LoadItem(CArchive& ar, Item& item, int depth, std::size_t owed)
{
    item.text = ar.ReadString();
    item.url = ar.ReadString();
    item.target = ar.ReadString();
    item.icon = ar.ReadString();
    item.extraText = ar.ReadString();
    if constexpr (std::is_same_v<Item, CMenuItem>)
        ar >> item.itemColor >> item.itemHoverColor;
    LoadList(ar, item.children, depth + 1, owed);
}

template <typename Item> void LoadList(CArchive& ar, std::vector<Item>& items, int depth, std::size_t owed)
{
    CheckDepth(ar, depth);
    const std::uint32_t count = ReadListCount(ar, MinRecord<Item>(), owed);
    items.clear();
    items.resize(count);
    for (std::uint32_t i = 0; i < count; ++i)
        LoadItem(ar, items[i], depth, owed + (count - 1 - i) * MinRecord<Item>());
}

template <typename Item> void StoreStrings(CArchive& ar, const Item& item)
{
    ar.WriteString(item.text);
    ar.WriteString(item.url);
    ar.WriteString(item.target);
    ar.WriteString(item.icon);
    ar.WriteString(item.extraText);
}

template <typename Item> void StoreList(CArchive& ar, std::vector<Item>& items, int depth)
{
    ar.WriteCount(static_cast<std::uint32_t>(items.size()));
    for (auto& item : items)
        item.Serialize(ar, depth);
}

} // namespace

CMenuItem::CMenuItem(const CMenuItem& other)
    : text(other.text), url(other.url), target(other.target), icon(other.icon), extraText(other.extraText),
      itemColor(other.itemColor), itemHoverColor(other.itemHoverColor), children(other.children)
{
}

CMenuItem& CMenuItem::operator=(const CMenuItem& other)
{
    if (this != &other) {
        CopyItemStrings(other, *this);
        itemColor = other.itemColor;
        itemHoverColor = other.itemHoverColor;
        // Copy first: other may be one of our own descendants.
        std::vector<CMenuItem> copy(other.children);
        children.swap(copy);
    }
    return *this;
}

CMenuItem::~CMenuItem() = default;

void CMenuItem::Serialize(CArchive& ar) { Serialize(ar, 0); }

void CMenuItem::Serialize(CArchive& ar, int depth)
{
    if (!ar.IsStoring()) {
        LoadItem(ar, *this, depth, 0);
        return;
    }
    StoreStrings(ar, *this);
    ar << itemColor << itemHoverColor;
    StoreList(ar, children, depth + 1);
}

CMenuBarItem::CMenuBarItem(const CMenuBarItem& other)
    : text(other.text), url(other.url), target(other.target), icon(other.icon), extraText(other.extraText),
      children(other.children)
{
}

CMenuBarItem& CMenuBarItem::operator=(const CMenuBarItem& other)
{
    if (this != &other) {
        CopyItemStrings(other, *this);
        std::vector<CMenuBarItem> copy(other.children);
        children.swap(copy);
    }
    return *this;
}

CMenuBarItem::~CMenuBarItem() = default;

void CMenuBarItem::Serialize(CArchive& ar) { Serialize(ar, 0); }

void CMenuBarItem::Serialize(CArchive& ar, int depth)
{
    if (!ar.IsStoring()) {
        LoadItem(ar, *this, depth, 0);
        return;
    }
    StoreStrings(ar, *this);
    StoreList(ar, children, depth + 1);
}

void SerializeItemList(CArchive& ar, std::vector<CMenuItem>& items, int depth)
{
    if (ar.IsStoring())
        StoreList(ar, items, depth);
    else
        LoadList(ar, items, depth, 0);
}

std::size_t StoredSize(const std::vector<CMenuItem>& items)
{
    // By an explicit list of the lists still to count, as deep as any tree goes.
    std::size_t size = 0;
    std::vector<const std::vector<CMenuItem>*> pending{&items};
    while (!pending.empty()) {
        const std::vector<CMenuItem>& list = *pending.back();
        pending.pop_back();
        size += CArchive::CountSize(static_cast<std::uint32_t>(list.size()));
        for (const CMenuItem& item : list) {
            for (const std::u16string* text : {&item.text, &item.url, &item.target, &item.icon, &item.extraText})
                size += CArchive::StringSize(*text);
            size += 8; // the two colours
            pending.push_back(&item.children);
        }
    }
    return size;
}

void SerializeItemList(CArchive& ar, std::vector<CMenuBarItem>& items, int depth)
{
    if (ar.IsStoring())
        StoreList(ar, items, depth);
    else
        LoadList(ar, items, depth, 0);
}
