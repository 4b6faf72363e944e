// The menu's stylesheets: the menu's own, its icons' rules and one breakpoint's size overrides.
#pragma once

#include "core/menu_settings.h"
#include "icons/icon_library.h"
#include "quarnel/types.h"

namespace output {

// The transition timing of an easing index; empty for an index out of the list.
QnString EasingName(int easingIndex);
// Wrapper, wheel, toggle button, items on their circle, icons.
QnString MenuStylesheet(const MenuSettings& settings, const icons::IconLibrary& library);
// The icon rules of the named icons at size, spacing apart.
QnString IconStylesheet(const MenuSettings& settings, const icons::IconLibrary& library, const QnStringArray& icons,
                        int size, int spacing);
// The size overrides of the stored breakpoint, the toggle button buttonSize wide; empty when
// the breakpoint stores none.
QnString BreakpointStylesheet(const MenuSettings& settings, int buttonSize, int breakpoint);

} // namespace output
