// The object's record inside the host's project file: the stored settings in record order.
#pragma once

#include "core/menu_settings.h"
#include "quarnel/archive.h"

// Writes the stored settings into ar, or reads them from it (the item list emptied first).
void SerializeSettings(MenuSettings& settings, CArchive& ar);
