// The map file of a library folder: {"icons": {"<hex code>": {"name": "<name>"}}}, the form the
// module reads. A code that several names share (aliases) holds them all, as "name", "name2"...
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "font_import/icon_names.h"

// The file's text for icons in their order (each name once).
std::string IconMapText(const std::vector<IconName>& icons);

// How many icon names a map file holds, read as the module reads it; none when the text is not
// valid JSON.
std::optional<std::size_t> CountIconMapNames(std::string_view text);
