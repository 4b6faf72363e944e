// The settings that the Style page edits, each listed once with its default. One list sets the
// defaults, copies the settings into the page and copies them back after OK.
#pragma once

#include "quarnel/types.h"

// Calls visit(default, objects.setting...) for each setting, in declaration order. With one
// object it can set the defaults; with two it copies from the first to the second.
template <typename Visit, typename... Objects> void ForEachStyleSetting(Visit&& visit, Objects&... objects)
{
    visit(COLORREF{0xFFFFFF}, objects.itemIconColor...);
    visit(COLORREF{0x424242}, objects.itemBackgroundColor...);
    visit(128, objects.itemBackgroundAlpha...);
    visit(COLORREF{0x000000}, objects.itemIconHoverColor...);
    // Carried through the page unchanged; nothing else reads it.
    visit(COLORREF{0xA9A9A9}, objects.itemBackgroundColor2...);
    visit(COLORREF{0x424242}, objects.itemBorderColor...);
    visit(u"999", objects.zIndex...);
    visit(500, objects.animationDuration...);
    visit(3, objects.easingIndex...);
    visit(24, objects.itemIconSize...);
    visit(356, objects.wheelSize...);
    visit(32, objects.buttonIconSize...);
    visit(2, objects.buttonBorderWidth...);
    visit(0, objects.itemBorderWidth...);
    visit(COLORREF{0xFFFFFF}, objects.buttonIconColor...);
    visit(COLORREF{0x424242}, objects.buttonBorderColor...);
    visit(COLORREF{0x424242}, objects.buttonBackgroundColor...);
    visit(COLORREF{0xFFFFFF}, objects.buttonIconHoverColor...);
    visit(COLORREF{0x424242}, objects.buttonBorderHoverColor...);
    visit(COLORREF{0x424242}, objects.buttonBackgroundHoverColor...);
    visit(u"th", objects.buttonIcon...);
}

// Copies every Style setting from one object to the other.
template <typename From, typename To> void CopyStyleSettings(const From& from, To& to)
{
    ForEachStyleSetting([](const auto&, const auto& source, auto& target) { target = source; }, from, to);
}
