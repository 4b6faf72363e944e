// Menu items: deep copies and the item and clipboard records.
#include "core/menu_item.h"

#include <string>

namespace {

// The fewest bytes a record can take: five strings of one length byte each (no marker),
// then the colours (items only) and an empty children count.
constexpr std::size_t kMinItemRecord = 5 + 8 + 2;
constexpr std::size_t kMinBarItemRecord = 5 + 2;

void CheckDepth(CArchive& ar, int depth)
{
    if (depth > kMaxMenuDepth)
        throw CArchiveException(CArchiveException::badNesting,
                                "archive: menu items nested deeper than " + std::to_string(kMaxMenuDepth) +
                                    " levels at byte " + std::to_string(ar.GetPosition()));
}

// Reads a list's count and refuses one that the remaining bytes cannot hold, so a hostile
// count never makes a huge allocation.
std::uint32_t ReadListCount(CArchive& ar, std::size_t minRecord)
{
    const std::size_t at = ar.GetPosition();
    const std::uint32_t count = ar.ReadCount();
    if (count > ar.GetRemaining() / minRecord)
        throw CArchiveException(CArchiveException::endOfFile,
                                "archive: item count " + std::to_string(count) + " at byte " + std::to_string(at) +
                                    " exceeds the remaining data");
    return count;
}

template <typename Item>
void SerializeList(CArchive& ar, std::vector<Item>& items, int depth, std::size_t minRecord)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint32_t>(items.size()));
        for (auto& item : items)
            item.Serialize(ar, depth);
    } else {
        CheckDepth(ar, depth);
        const std::uint32_t count = ReadListCount(ar, minRecord);
        items.clear();
        items.resize(count);
        for (auto& item : items)
            item.Serialize(ar, depth);
    }
}

}  // namespace

CMenuItem::CMenuItem(const CMenuItem& other)
    : text(other.text),
      url(other.url),
      target(other.target),
      icon(other.icon),
      extraText(other.extraText),
      itemColor(other.itemColor),
      itemHoverColor(other.itemHoverColor),
      children(other.children)
{
}

CMenuItem& CMenuItem::operator=(const CMenuItem& other)
{
    if (this != &other) {
        text = other.text;
        url = other.url;
        target = other.target;
        icon = other.icon;
        extraText = other.extraText;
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
    if (ar.IsStoring()) {
        ar.WriteString(text);
        ar.WriteString(url);
        ar.WriteString(target);
        ar.WriteString(icon);
        ar.WriteString(extraText);
        ar << itemColor << itemHoverColor;
    } else {
        text = ar.ReadString();
        url = ar.ReadString();
        target = ar.ReadString();
        icon = ar.ReadString();
        extraText = ar.ReadString();
        ar >> itemColor >> itemHoverColor;
    }
    SerializeList(ar, children, depth + 1, kMinItemRecord);
}

CMenuBarItem::CMenuBarItem(const CMenuBarItem& other)
    : text(other.text),
      url(other.url),
      target(other.target),
      icon(other.icon),
      extraText(other.extraText),
      children(other.children)
{
}

CMenuBarItem& CMenuBarItem::operator=(const CMenuBarItem& other)
{
    if (this != &other) {
        text = other.text;
        url = other.url;
        target = other.target;
        icon = other.icon;
        extraText = other.extraText;
        std::vector<CMenuBarItem> copy(other.children);
        children.swap(copy);
    }
    return *this;
}

CMenuBarItem::~CMenuBarItem() = default;

void CMenuBarItem::Serialize(CArchive& ar) { Serialize(ar, 0); }

void CMenuBarItem::Serialize(CArchive& ar, int depth)
{
    if (ar.IsStoring()) {
        ar.WriteString(text);
        ar.WriteString(url);
        ar.WriteString(target);
        ar.WriteString(icon);
        ar.WriteString(extraText);
    } else {
        text = ar.ReadString();
        url = ar.ReadString();
        target = ar.ReadString();
        icon = ar.ReadString();
        extraText = ar.ReadString();
    }
    SerializeList(ar, children, depth + 1, kMinBarItemRecord);
}

void SerializeItemList(CArchive& ar, std::vector<CMenuItem>& items, int depth)
{
    SerializeList(ar, items, depth, kMinItemRecord);
}

void SerializeItemList(CArchive& ar, std::vector<CMenuBarItem>& items, int depth)
{
    SerializeList(ar, items, depth, kMinBarItemRecord);
}
