// The menu item model: CMenuItem (an item of the menu tree) and CMenuBarItem (its clipboard
// form). Both are held by value; copying an item copies its whole subtree.
#pragma once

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

class CMenuItem {
public:
    CMenuItem() = default;
    CMenuItem(const CMenuItem& other);
    CMenuItem& operator=(const CMenuItem& other);
    CMenuItem(CMenuItem&&) noexcept = default;
    CMenuItem& operator=(CMenuItem&&) noexcept = default;
    virtual ~CMenuItem();

    // Stores or loads one item record, its children included.
    virtual void Serialize(CArchive& ar);
    void Serialize(CArchive& ar, int depth);

    std::u16string text;
    std::u16string url;
    std::u16string target;
    std::u16string icon;
    std::u16string extraText;
    COLORREF itemColor = kNoColor;
    COLORREF itemHoverColor = kNoColor;
    std::vector<CMenuItem> children;
};

class CMenuBarItem {
public:
    CMenuBarItem() = default;
    CMenuBarItem(const CMenuBarItem& other);
    CMenuBarItem& operator=(const CMenuBarItem& other);
    CMenuBarItem(CMenuBarItem&&) noexcept = default;
    CMenuBarItem& operator=(CMenuBarItem&&) noexcept = default;
    virtual ~CMenuBarItem();

    virtual void Serialize(CArchive& ar);
    void Serialize(CArchive& ar, int depth);

    std::u16string text;
    std::u16string url;
    std::u16string target;
    std::u16string icon;
    std::u16string extraText;
    std::vector<CMenuBarItem> children;
};

// The five strings that an item and its clipboard record share, copied from one to the other.
template <typename From, typename To> void CopyItemStrings(const From& from, To& to)
{
    to.text = from.text;
    to.url = from.url;
    to.target = from.target;
    to.icon = from.icon;
    to.extraText = from.extraText;
}

// Item lists: a count, then each element.
void SerializeItemList(CArchive& ar, std::vector<CMenuItem>& items, int depth = 0);
// The bytes that storing the list with SerializeItemList writes.
std::size_t StoredSize(const std::vector<CMenuItem>& items);
void SerializeItemList(CArchive& ar, std::vector<CMenuBarItem>& items, int depth = 0);
