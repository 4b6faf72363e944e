// The settings of one menu as a plain value: one member each as core/setting_declarations.h
// declares them. The extension object is one of these (and answers the host with them); the
// output and the preview are functions of a const MenuSettings&, so that they read the
// settings and nothing else of the object.
#pragma once

#include "core/menu_item_list.h"
#include "core/setting_declarations.h"
#include "quarnel/types.h"

struct MenuSettings {
#define VELQUOR_TYPE_integer int
#define VELQUOR_TYPE_colour COLORREF
#define VELQUOR_TYPE_string QnString
#define VELQUOR_TYPE_items CMenuItemList
#define VELQUOR_TYPE_map QnStringMap
#define VELQUOR_DECLARE_MEMBER(member, kind, value, range, page, stored) VELQUOR_TYPE_##kind member{};
    VELQUOR_SETTINGS(VELQUOR_DECLARE_MEMBER)
#undef VELQUOR_DECLARE_MEMBER
#undef VELQUOR_TYPE_integer
#undef VELQUOR_TYPE_colour
#undef VELQUOR_TYPE_string
#undef VELQUOR_TYPE_items
#undef VELQUOR_TYPE_map
};
