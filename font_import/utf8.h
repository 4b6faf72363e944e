// UTF-8 decoding for the readers of font sources (encoding is quarnel::AppendUtf8).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// font_import builds apart from the SDK's include path; the encoder is header-only.
#include "quarnel/codepage.h"

namespace utf8 {

// The code point that starts at text[i], advancing i past it; a byte that starts no valid
// sequence is U+FFFD and one byte long.
inline char32_t Next(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 1) {
        ++i;
        return b;
    }
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        if ((c >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return cp;
}

// Whether text is the ASCII keyword (letters only), in any case.
inline bool EqualsKeyword(std::string_view text, std::string_view keyword)
{
    if (text.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((text[i] | 0x20) != (keyword[i] | 0x20))
            return false;
    return true;
}

} // namespace utf8
