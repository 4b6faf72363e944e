// Icon names from a JSON object of name to code, as Bootstrap Icons ships one
// ({"alarm": 61697, ...}): a number is the code point, a text its hexadecimal digits (after an
// optional "0x", "U+" or backslash).
#pragma once

#include <string>
#include <string_view>

#include "font_import/icon_names.h"

struct JsonIconNames {
    IconNames names;
    std::string error; // set when the text is not a JSON object
};

JsonIconNames ReadJsonIconNames(std::string_view json);
