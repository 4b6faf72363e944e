/*
 * Formats a code point for messages with at least four hexadecimal digits: 0x41 gives U+0041.
 */
#include "font_import/icon_names.h"

#include <cstdio>

std::string CodeText(char32_t code)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(code));
    return buf;
}
