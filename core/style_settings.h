// The settings that the Style page edits: those the declaration (core/setting_declarations.h)
// gives to the Style page. One expansion sets the defaults, copies the settings into the page and
// copies them back after OK.
#pragma once

#include "core/setting_declarations.h"
#include "quarnel/types.h"

// A declared default as a value of its kind.
#define VELQUOR_DEFAULT_integer(value)                                                                                 \
    int                                                                                                                \
    {                                                                                                                  \
        value                                                                                                          \
    }
#define VELQUOR_DEFAULT_colour(value)                                                                                  \
    COLORREF                                                                                                           \
    {                                                                                                                  \
        value                                                                                                          \
    }
#define VELQUOR_DEFAULT_string(value) value

// Calls visit(default, objects.setting...) for each setting of the Style page, in declaration
// order. With one object it can set the defaults; with two it copies from the first to the second.
template <typename Visit, typename... Objects> void ForEachStyleSetting(Visit&& visit, Objects&... objects)
{
#define VELQUOR_VISIT_STYLE(member, kind, value, range, page, stored)                                                  \
    VELQUOR_IF_##page(visit(VELQUOR_DEFAULT_##kind(value), objects.member...);)
    VELQUOR_SETTINGS(VELQUOR_VISIT_STYLE)
#undef VELQUOR_VISIT_STYLE
}

// Copies every Style setting from one object to the other.
template <typename From, typename To> void CopyStyleSettings(const From& from, To& to)
{
    ForEachStyleSetting([](const auto&, const auto& source, auto& target) { target = source; }, from, to);
}
