// Field-by-field equality of what the persisted records carry.
#pragma once

#include <vector>

#include "core/menu_item.h"
#include "core/quarnel_extension.h"

namespace fuzz {

// Decides whether two extension records hold equal data, walking their item trees in step.
// SameRecord compares the plain fields and passes both item lists to SameItems, which pairs
// entries by index and calls the SameItem overload for their type; that one calls SameItems again
// for the children. The template is declared ahead because the SameItem bodies, which are no
// templates, must already know it.
template <class Item> bool SameItems(const std::vector<Item>& a, const std::vector<Item>& b);

inline bool SameItem(const CMenuItem& a, const CMenuItem& b)
{
    // The children come last, so a difference in the item's own fields ends the comparison before
    // the recursion starts.
    return a.text == b.text && a.url == b.url && a.target == b.target && a.icon == b.icon &&
           a.extraText == b.extraText && a.itemColor == b.itemColor && a.itemHoverColor == b.itemHoverColor &&
           SameItems(a.children, b.children);
}

inline bool SameItem(const CMenuBarItem& a, const CMenuBarItem& b)
{
    // Compares no item colours, unlike the CMenuItem overload.
    return a.text == b.text && a.url == b.url && a.target == b.target && a.icon == b.icon &&
           a.extraText == b.extraText && SameItems(a.children, b.children);
}

template <class Item> bool SameItems(const std::vector<Item>& a, const std::vector<Item>& b)
{
    // Must come before the loop, which takes its bound from a and indexes b with it.
    if (a.size() != b.size())
        return false;
    // Order counts: the same items in another order are unequal. Two empty lists are equal, which
    // ends the recursion at the leaves.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameItem(a[i], b[i]))
            return false;
    return true;
}

inline bool SameRecord(const CQuarnelExtension& a, const CQuarnelExtension& b)
{
    // A field added to the record goes unnoticed here until it is added to this chain.
    return a.id == b.id && SameItems(a.menuItems.Items(), b.menuItems.Items()) && a.buttonIcon == b.buttonIcon &&
           a.itemIconColor == b.itemIconColor && a.itemIconHoverColor == b.itemIconHoverColor &&
           a.itemBackgroundColor == b.itemBackgroundColor && a.itemBackgroundColor2 == b.itemBackgroundColor2 &&
           a.itemBorderColor == b.itemBorderColor && a.itemBorderColor2 == b.itemBorderColor2 &&
           a.itemBorderWidth == b.itemBorderWidth && a.itemIconSize == b.itemIconSize && a.wheelSize == b.wheelSize &&
           a.reservedSetting1 == b.reservedSetting1 && a.animationDuration == b.animationDuration &&
           a.easingIndex == b.easingIndex && a.reservedSetting2 == b.reservedSetting2 &&
           a.buttonIconSize == b.buttonIconSize && a.buttonBorderWidth == b.buttonBorderWidth &&
           a.buttonIconColor == b.buttonIconColor && a.buttonBorderColor == b.buttonBorderColor &&
           a.buttonBackgroundColor == b.buttonBackgroundColor && a.buttonIconHoverColor == b.buttonIconHoverColor &&
           a.buttonBorderHoverColor == b.buttonBorderHoverColor &&
           a.buttonBackgroundHoverColor == b.buttonBackgroundHoverColor && a.reservedSetting3 == b.reservedSetting3 &&
           a.zIndex == b.zIndex && a.breakpointData == b.breakpointData && a.iconFontName == b.iconFontName &&
           a.inlineSvgIcons == b.inlineSvgIcons;
}

} // namespace fuzz
