// Colour and number formats of the stylesheets. Numbers are written by std::to_chars, which
// knows no locale: a host that sets a locale with a decimal comma still gets CSS.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "output/output_helpers.h"

namespace {

// ASCII text as UTF-16.
std::u16string Widen(const char* begin, const char* end) { return std::u16string(begin, end); }

char16_t* PutHexByte(char16_t* p, unsigned v)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    *p++ = static_cast<char16_t>(kDigits[(v >> 4) & 0xF]);
    *p++ = static_cast<char16_t>(kDigits[v & 0xF]);
    return p;
}

void PutDecimal(std::u16string& text, unsigned v)
{
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    text.append(static_cast<const char*>(digits), end);
}

// x in fixed notation with up to 9 decimals by integer arithmetic, for the numbers a stylesheet
// holds: x × 10^digits is worked out exactly from x's binary form and rounded half to even,
// as "%.*f" rounds. buf takes at least 48 characters; returns the end of the text, or null
// for numbers it does not cover (from 2^53 on, very small ones, not finite).
char* FixedExact(double x, int digits, char* buf)
{
    if (digits < 0 || digits > 9)
        return nullptr;
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF || (biased == 0 && mantissa != 0))
        return nullptr; // not finite, or so small that the general path may as well write it
    int shift = 0;      // |x| = mantissa / 2^shift
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        shift = 1075 - biased;
        if (shift < 0 || shift > 113)
            return nullptr; // from 2^53 on, or below 2^-61
    }
    std::uint64_t scale = 1;
    for (int i = 0; i < digits; ++i)
        scale *= 10;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * scale;
    unsigned __int128 units = scaled;
    if (shift > 0) {
        units = scaled >> shift;
        const unsigned __int128 rest = scaled - (units << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (units & 1) != 0))
            ++units;
    }
    if ((units >> 64) != 0)
        return nullptr;
    const auto total = static_cast<std::uint64_t>(units);
    const std::uint64_t whole = total / scale;
    std::uint64_t decimals = total % scale;
    char* p = buf;
    if (bits >> 63)
        *p++ = '-';
    p = std::to_chars(p, buf + 24, whole).ptr;
    if (digits > 0) {
        *p++ = '.';
        for (int i = digits - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + decimals % 10);
            decimals /= 10;
        }
        p += digits;
    }
    return p;
}

// x in fixed notation with the given decimals, correctly rounded as "%.*f" writes it.
std::string Fixed(double x, int digits)
{
    char buf[512];
    const auto [end, error] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, digits);
    if (error == std::errc())
        return std::string(buf, end);
    // Only a huge number or many decimals need more room than the buffer has.
    std::string text(400 + static_cast<std::size_t>(digits), '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed, digits);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

} // namespace

std::u16string ColorToHex(COLORREF c)
{
    char16_t text[7] = {u'#'};
    char16_t* p = PutHexByte(text + 1, GetRValue(c));
    p = PutHexByte(p, GetGValue(c));
    p = PutHexByte(p, GetBValue(c));
    return std::u16string(text, p);
}

std::u16string ColorToRgba(COLORREF c, int alpha)
{
    // Single precision on purpose: the published opacities were always computed this way.
    const float opacity = static_cast<float>(alpha) * (1.0f / 255.0f);
    std::u16string text = u"rgba(";
    for (const unsigned channel : {GetRValue(c), GetGValue(c), GetBValue(c)}) {
        PutDecimal(text, channel);
        text += u',';
    }
    char fraction[32];
    const char* const end =
        std::to_chars(fraction, fraction + sizeof fraction, static_cast<double>(opacity), std::chars_format::fixed, 2)
            .ptr;
    text.append(static_cast<const char*>(fraction), end);
    text += u')';
    return text;
}

std::string_view DecimalText(double x, int digits, char (&room)[kDecimalRoom], std::string& spill)
{
    if (digits < 0)
        digits = 6; // as "%.*f" takes a negative precision
    const char* begin = room;
    const char* end = FixedExact(x, digits, room);
    if (!end) {
        spill = Fixed(x, digits);
        begin = spill.data();
        end = begin + spill.size();
    }
    const char* const stop = std::find(begin, end, '.');
    if (stop != end) {
        while (end > stop + 1 && end[-1] == '0')
            --end;
        if (end == stop + 1)
            end = stop; // no fraction left: the full stop goes too
    }
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

std::u16string FormatDecimal(double x, int digits)
{
    char room[kDecimalRoom];
    std::string spill;
    const std::string_view text = DecimalText(x, digits, room, spill);
    return Widen(text.data(), text.data() + text.size());
}
