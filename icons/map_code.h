// The code field of an icon map entry.
#pragma once

#include <string>
#include <string_view>

// The code point a map code stands for: the character itself when the code is one character
// long, else the code read as a hexadecimal number the way the C library reads one (leading
// white space, a sign, an optional "0x", digits up to the first other character). A number up
// to U+10FFFF is the whole code point; a larger or negative one is taken modulo 65536.
char32_t MapCodePoint(std::u16string_view code);

// The glyph text of a map code: its code point as one UTF-16 unit, or as a surrogate pair
// beyond U+FFFF.
std::u16string MapCodeGlyph(std::u16string_view code);

// The code point that a glyph text begins with (a surrogate pair read as one); 0 when empty.
char32_t GlyphCodePoint(std::u16string_view glyph);
