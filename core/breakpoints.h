// The per-breakpoint store of the three sizes that vary with the layout (item icon, wheel,
// button icon), kept in breakpointData under the breakpoint's number as "s|w|b".
#pragma once

#include "core/menu_settings.h"

// Loads the sizes stored for breakpoint; a size not stored keeps its value.
void LoadBreakpointSizes(MenuSettings& settings, int breakpoint);
// Stores the three sizes under breakpoint.
void StoreBreakpointSizes(MenuSettings& settings, int breakpoint);
