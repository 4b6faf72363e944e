// Menu items: deep copies and the item and clipboard records.
#include "core/menu_item.h"

#include <string>

namespace {

// The fewest bytes a record can take: five strings of one length byte each (no marker), the
// fields of the item's own (an item's colours), then an empty children count.
template <typename Item> constexpr std::size_t MinRecord() { return 5 + Item::kOwnBytes + 2; }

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

// Loading and storing a record and a list of them, for both kinds of item.
template <typename Item> class CMenuItemRecord {
public:
    static void Load(CArchive& ar, Item& item, int depth, std::size_t owed)
    {
        item.SerializeStrings(ar);
        item.SerializeOwn(ar);
        LoadList(ar, item.children, depth + 1, owed);
    }

    static void LoadList(CArchive& ar, std::vector<Item>& items, int depth, std::size_t owed)
    {
        CheckDepth(ar, depth);
        const std::uint32_t count = ReadListCount(ar, MinRecord<Item>(), owed);
        items.clear();
        items.resize(count);
        for (std::uint32_t i = 0; i < count; ++i)
            Load(ar, items[i], depth, owed + (count - 1 - i) * MinRecord<Item>());
    }

    static void Store(CArchive& ar, Item& item, int depth)
    {
        item.SerializeStrings(ar);
        item.SerializeOwn(ar);
        StoreList(ar, item.children, depth + 1);
    }

    static void StoreList(CArchive& ar, std::vector<Item>& items, int depth)
    {
        ar.WriteCount(static_cast<std::uint32_t>(items.size()));
        for (auto& item : items)
            item.Serialize(ar, depth);
    }

    static void SerializeList(CArchive& ar, std::vector<Item>& items, int depth)
    {
        if (ar.IsStoring())
            StoreList(ar, items, depth);
        else
            LoadList(ar, items, depth, 0);
    }
};

} // namespace

void CMenuItemStrings::SerializeStrings(CArchive& ar)
{
    for (std::u16string* string : {&text, &url, &target, &icon, &extraText}) {
        if (ar.IsStoring())
            ar.WriteString(*string);
        else
            *string = ar.ReadString();
    }
}

std::size_t CMenuItemStrings::StoredStringsSize() const
{
    std::size_t size = 0;
    for (const std::u16string* string : {&text, &url, &target, &icon, &extraText})
        size += CArchive::StringSize(*string);
    return size;
}

template <typename Item> void CMenuItemBase<Item>::Serialize(CArchive& ar, int depth)
{
    Item& item = static_cast<Item&>(*this);
    if (ar.IsStoring())
        CMenuItemRecord<Item>::Store(ar, item, depth);
    else
        CMenuItemRecord<Item>::Load(ar, item, depth, 0);
}

template class CMenuItemBase<CMenuItem>;
template class CMenuItemBase<CMenuBarItem>;

CMenuItem& CMenuItem::operator=(const CMenuItem& other)
{
    if (this != &other) {
        // Before the children are copied: other may be one of them.
        itemColor = other.itemColor;
        itemHoverColor = other.itemHoverColor;
        CMenuItemBase::operator=(other);
    }
    return *this;
}

void CMenuItem::SerializeOwn(CArchive& ar)
{
    if (ar.IsStoring())
        ar << itemColor << itemHoverColor;
    else
        ar >> itemColor >> itemHoverColor;
}

void SerializeItemList(CArchive& ar, std::vector<CMenuItem>& items, int depth)
{
    CMenuItemRecord<CMenuItem>::SerializeList(ar, items, depth);
}

void SerializeItemList(CArchive& ar, std::vector<CMenuBarItem>& items, int depth)
{
    CMenuItemRecord<CMenuBarItem>::SerializeList(ar, items, depth);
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
            size += item.StoredStringsSize() + CMenuItem::kOwnBytes;
            pending.push_back(&item.children);
        }
    }
    return size;
}
