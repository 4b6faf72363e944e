// The design-view preview of a menu.
#pragma once

#include "core/menu_settings.h"
#include "icons/icon_library.h"
#include "quarnel/device_context.h"
#include "quarnel/types.h"

namespace preview {

// Draws the round toggle button as it looks on a page before it is opened, in rect; the wheel
// and the items are not drawn. Nothing is drawn without a device context or a rectangle.
void DrawMenu(const MenuSettings& settings, icons::IconLibrary& library, IDeviceContext* dc, const RECT* rect);

} // namespace preview
