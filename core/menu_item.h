// The menu item model: CMenuItem (an item of the menu tree) and CMenuBarItem (the clipboard's
// record of one), both made of what CMenuItemBase shares. Both are held by value; copying an
// item copies its whole subtree.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quarnel/archive.h"
#include "quarnel/types.h"

// The marker for "no colour of its own".
constexpr COLORREF kNoColor = 0xFF000000;

// An item's link to a local file: this scheme, then the file's full path.
constexpr std::u16string_view kFileScheme = u"file://";

// Deepest nesting of children that loading accepts. Real menus are a few levels deep; the
// bound keeps a hostile record from exhausting the stack.
constexpr int kMaxMenuDepth = 2000;

// The five strings that start every item record, a menu item's and the clipboard's alike.
struct CMenuItemStrings {
    std::u16string text;
    std::u16string url;
    std::u16string target;
    std::u16string icon;
    std::u16string extraText;

    // Stores or loads the five strings.
    void SerializeStrings(CArchive& ar);
    // The bytes that storing them writes.
    std::size_t StoredStringsSize() const;
};

// What a menu item and the clipboard's record of one share: the strings, children of their own
// type, deep copies, and the record: the strings, the fields of Item's own (Item::SerializeOwn,
// Item::kOwnBytes), then the children.
template <typename Item> class CMenuItemBase : public CMenuItemStrings {
public:
    CMenuItemBase() = default;
    CMenuItemBase(const CMenuItemBase& other) = default;
    CMenuItemBase& operator=(const CMenuItemBase& other)
    {
        if (this != &other) {
            static_cast<CMenuItemStrings&>(*this) = other;
            // Copy first: other may be one of our own descendants.
            std::vector<Item> copy(other.children);
            children.swap(copy);
        }
        return *this;
    }
    CMenuItemBase(CMenuItemBase&&) noexcept = default;
    CMenuItemBase& operator=(CMenuItemBase&&) noexcept = default;
    virtual ~CMenuItemBase() = default;

    // Stores or loads one record, its children included.
    virtual void Serialize(CArchive& ar) { Serialize(ar, 0); }
    void Serialize(CArchive& ar, int depth);

    std::vector<Item> children;
};

// An item of the menu tree.
class CMenuItem : public CMenuItemBase<CMenuItem> {
public:
    CMenuItem() = default;
    CMenuItem(const CMenuItem& other) = default;
    CMenuItem& operator=(const CMenuItem& other);
    CMenuItem(CMenuItem&&) noexcept = default;
    CMenuItem& operator=(CMenuItem&&) noexcept = default;

    COLORREF itemColor = kNoColor;
    COLORREF itemHoverColor = kNoColor;

    // The item's own fields in its record, between the strings and the children: the colours.
    static constexpr std::size_t kOwnBytes = 8;
    void SerializeOwn(CArchive& ar);
};

// The clipboard's record of an item: its five strings, no colours. The name is the one the
// module registers for the clipboard format's records (core/module_registration.cpp), which
// other programs that exchange menus with us know it by.
class CMenuBarItem : public CMenuItemBase<CMenuBarItem> {
public:
    // No fields of its own.
    static constexpr std::size_t kOwnBytes = 0;
    void SerializeOwn(CArchive&) {}
};

extern template class CMenuItemBase<CMenuItem>;
extern template class CMenuItemBase<CMenuBarItem>;

// The five strings that an item and its clipboard record share, copied from one to the other.
inline void CopyItemStrings(const CMenuItemStrings& from, CMenuItemStrings& to) { to = from; }

// Item lists: a count, then each element.
void SerializeItemList(CArchive& ar, std::vector<CMenuItem>& items, int depth = 0);
// The bytes that storing the list with SerializeItemList writes.
std::size_t StoredSize(const std::vector<CMenuItem>& items);
void SerializeItemList(CArchive& ar, std::vector<CMenuBarItem>& items, int depth = 0);
