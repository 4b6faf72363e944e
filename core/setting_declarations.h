// Every setting of the object, declared once: its member (also its name in the record and in
// the menu JSON), kind, default, range, the page that edits it and whether the record stores
// it. The stored ones are listed in record order, so the list is also the record's layout. The
// header uses nothing of the module, so the module and qnhost both expand it: the module for
// its members' defaults, record and Style page, qnhost for its record fields and menu JSON,
// and tools/menu_schema.cpp for docs/menu.schema.json. The item record's fields and the sizes
// kept per breakpoint are declared below it.
//
//   X(member, kind, default, range, page, stored)
//     kind     integer | colour | string | items | map
//     default  what SetDefaults gives; {} for the item list and the map, whose defaults are
//              code of their own (the default menu, the breakpoints stored from the sizes)
//     range    RANGE(low, high) for a number a designer types, else NO_RANGE
//     page     Style | General | NoPage
//     stored   Stored | NotStored
//
// The ranges: no size is negative (CSS refuses a negative width, height or border, and the wheel
// then collapses with every item at its centre); the largest are the spin ranges the Style page
// has always offered: a border of 99 px already covers the button and a wheel ring, a button
// icon of 999 px and item icons and a wheel of 9 999 px are larger than any screen, an opening
// of 9 999 ms is the longest that still reads as an animation; the alpha is a byte. The easing
// is an index into the module's fifteen easings; -1 (none) is what the Style page stores for an
// index its list does not offer, and publishes the browser's default easing.
#pragma once

// clang-format off
#define VELQUOR_SETTINGS(X) \
    X(id,                         integer, 0,                  NO_RANGE,       NoPage,  Stored)    \
    X(menuItems,                  items,   {},                 NO_RANGE,       General, Stored)    \
    X(buttonIcon,                 string,  u"th",              NO_RANGE,       Style,   Stored)    \
    X(itemIconColor,              colour,  0xFFFFFF,           NO_RANGE,       Style,   Stored)    \
    X(itemIconHoverColor,         colour,  0x000000,           NO_RANGE,       Style,   Stored)    \
    X(itemBackgroundColor,        colour,  0x424242,           NO_RANGE,       Style,   Stored)    \
    X(itemBackgroundAlpha,        integer, 128,                RANGE(0, 255),  Style,   NotStored) \
    X(itemBackgroundColor2,       colour,  0xA9A9A9,           NO_RANGE,       Style,   Stored)    \
    X(itemBorderColor,            colour,  0x424242,           NO_RANGE,       Style,   Stored)    \
    X(itemBorderColor2,           colour,  0xA9A9A9,           NO_RANGE,       NoPage,  Stored)    \
    X(itemBorderWidth,            integer, 0,                  RANGE(0, 99),   Style,   Stored)    \
    X(itemIconSize,               integer, 24,                 RANGE(0, 9999), Style,   Stored)    \
    X(wheelSize,                  integer, 356,                RANGE(0, 9999), Style,   Stored)    \
    X(reservedSetting1,           integer, 1,                  NO_RANGE,       NoPage,  Stored)    \
    X(animationDuration,          integer, 500,                RANGE(0, 9999), Style,   Stored)    \
    X(easingIndex,                integer, 3,                  RANGE(-1, 14),  Style,   Stored)    \
    X(reservedSetting2,           integer, 1,                  NO_RANGE,       NoPage,  Stored)    \
    X(buttonIconSize,             integer, 32,                 RANGE(0, 999),  Style,   Stored)    \
    X(buttonBorderWidth,          integer, 2,                  RANGE(0, 99),   Style,   Stored)    \
    X(buttonIconColor,            colour,  0xFFFFFF,           NO_RANGE,       Style,   Stored)    \
    X(buttonBorderColor,          colour,  0x424242,           NO_RANGE,       Style,   Stored)    \
    X(buttonBackgroundColor,      colour,  0x424242,           NO_RANGE,       Style,   Stored)    \
    X(buttonIconHoverColor,       colour,  0xFFFFFF,           NO_RANGE,       Style,   Stored)    \
    X(buttonBorderHoverColor,     colour,  0x424242,           NO_RANGE,       Style,   Stored)    \
    X(buttonBackgroundHoverColor, colour,  0x424242,           NO_RANGE,       Style,   Stored)    \
    X(reservedSetting3,           integer, 0,                  NO_RANGE,       NoPage,  Stored)    \
    X(zIndex,                     string,  u"999",             NO_RANGE,       Style,   Stored)    \
    X(breakpointData,             map,     {},                 NO_RANGE,       NoPage,  Stored)    \
    X(iconFontName,               string,  u"Font Awesome",    NO_RANGE,       General, Stored)    \
    X(inlineSvgIcons,             integer, 0,                  NO_RANGE,       General, Stored)
// clang-format on

// The fields of a menu item's record, in record order, by their names in the menu JSON (the
// members of CMenuItem): X(member, kind).
// clang-format off
#define VELQUOR_ITEM_FIELDS(X) \
    X(text,           string) \
    X(url,            string) \
    X(target,         string) \
    X(icon,           string) \
    X(extraText,      string) \
    X(itemColor,      colour) \
    X(itemHoverColor, colour) \
    X(children,       items)
// clang-format on

// The sizes that vary with the layout, which breakpointData keeps for each breakpoint as their
// numbers joined by "|", in this order: S(member).
#define VELQUOR_BREAKPOINT_SIZES(S) S(itemIconSize) S(wheelSize) S(buttonIconSize)

// Helpers for expanding the list: each picks by one column, pasted onto its name.
#define VELQUOR_IF_Stored(...) __VA_ARGS__
#define VELQUOR_IF_NotStored(...)
#define VELQUOR_IF_Style(...) __VA_ARGS__
#define VELQUOR_IF_General(...)
#define VELQUOR_IF_NoPage(...)

// The range column: RANGE(low, high) or NO_RANGE, taken apart.
#define VELQUOR_HAS_RANGE(low, high) Ranged
#define VELQUOR_HAS_NO_RANGE Unranged
#define VELQUOR_LOW_RANGE(low, high) low
#define VELQUOR_LOW_NO_RANGE 0
#define VELQUOR_HIGH_RANGE(low, high) high
#define VELQUOR_HIGH_NO_RANGE 0
#define VELQUOR_IF_Ranged(...) __VA_ARGS__
#define VELQUOR_IF_Unranged(...)

#define VELQUOR_CAT(a, b) VELQUOR_CAT_(a, b)
#define VELQUOR_CAT_(a, b) a##b

// Whether a kind is stored as one number of four bytes.
#define VELQUOR_IS_NUMBER_integer 1
#define VELQUOR_IS_NUMBER_colour 1
#define VELQUOR_IS_NUMBER_string 0
#define VELQUOR_IS_NUMBER_items 0
#define VELQUOR_IS_NUMBER_map 0
