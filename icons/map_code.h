// The code field of an icon map entry.
#pragma once

#include <string_view>

// The glyph a map code stands for: the character itself when the code is one character long,
// else the code read as a hexadecimal number the way the C library reads one (leading white
// space, a sign, an optional "0x", digits up to the first other character), modulo 65536.
char16_t MapCodeCharacter(std::u16string_view code);
