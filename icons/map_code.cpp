/*
 * Reads the code text of an icon map entry as a code point, encodes that as glyph text, and reads
 * a code point back from glyph text. MapCodeGlyph leaves all parsing to MapCodePoint, so both
 * agree on what a code means. Nothing here reports an error: a longer code without a leading hex
 * digit reads as 0.
 */
#include "icons/map_code.h"

#include <cstdint>

#include "platform/text.h"
#include "quarnel/codepage.h"

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

} // namespace

char32_t MapCodePoint(std::u16string_view code)
{
    // Comes before any parsing, so a lone digit is a character too: "5" gives U+0035, not 5.
    if (code.size() == 1)
        return code[0];
    std::size_t i = 0;
    while (i < code.size() && platform::IsSpace(code[i]))
        ++i;
    bool negative = false;
    if (i < code.size() && (code[i] == u'+' || code[i] == u'-'))
        negative = code[i++] == u'-';
    if (i + 1 < code.size() && code[i] == u'0' && (code[i + 1] == u'x' || code[i + 1] == u'X'))
        i += 2;
    std::uint32_t low = 0;   // the low 16 bits, all that a number beyond the code points keeps
    std::uint32_t value = 0; // the whole number, held just above the last code point
    for (; i < code.size(); ++i) {
        const char16_t c = code[i];
        std::uint32_t digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        low = ((low << 4) | digit) & 0xFFFF;
        // Growth stops past the limit, at 0x10FFFFF at most, so a long digit run cannot overflow
        // 32 bits.
        if (value <= kLastCodePoint)
            value = (value << 4) | digit;
    }
    // "-1" gives 0xFFFF; the mask turns the 0x10000 of "-0" into 0.
    if (negative)
        return (0x10000 - low) & 0xFFFF;
    return value <= kLastCodePoint ? value : low;
}

std::u16string MapCodeGlyph(std::u16string_view code)
{
    std::u16string glyph;
    quarnel::AppendCodePoint(glyph, MapCodePoint(code));
    return glyph;
}

char32_t GlyphCodePoint(std::u16string_view glyph)
{
    if (glyph.empty())
        return 0;
    if (glyph.size() >= 2 && glyph[0] >= 0xD800 && glyph[0] < 0xDC00 && glyph[1] >= 0xDC00 && glyph[1] < 0xE000)
        return 0x10000 + ((char32_t(glyph[0]) - 0xD800) << 10) + (glyph[1] - 0xDC00);
    return glyph[0];
}
