// Icon names from a font's stylesheet: rules `.PREFIXname::before` (or `:before`) with a
// `content` of one character, as icon fonts ship them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "font_import/icon_names.h"

struct StylesheetIcons {
    IconNames names;
    std::string prefix; // the class prefix that was read
    std::string error;  // set when the text cannot be read at all
};

// prefix: the class prefix of the icon rules ("mdi-"); without one, the prefix of the first
// icon rule up to and including its first '-' (empty when its class name has none).
StylesheetIcons ReadStylesheetIcons(std::string_view css, const std::optional<std::string>& prefix);
