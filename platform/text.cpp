/*
 * Maps case, compares, trims, replaces and parses UTF-16 text one code unit at a time. ToLowerChar
 * is the basis of both comparisons, and each mapping turns one unit into one unit, so lengths and
 * positions stay the same. The functions keep no state apart from a locale object created on first
 * use.
 */
#include "platform/text.h"

#include <climits>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace platform {

namespace {

// One C.UTF-8 locale object for the life of the process, so that case mapping never
// depends on the locale the host happens to run in.
locale_t CaseLocale()
{
    // Initialised once, even with several threads, and never freed. Where C.UTF-8 is not
    // available, the plain "C" locale takes its place.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

} // namespace

char16_t ToLowerChar(char16_t c)
{
    // ASCII is settled without the locale: 'A' is 65, and 65 + 32 = 97 is 'a'.
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    // Half of a surrogate pair is no character by itself; leaving it alone keeps the pair intact.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const wint_t m = towlower_l(static_cast<wint_t>(c), CaseLocale());
    // A result that does not fit in one unit is dropped in favour of the original.
    return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

char16_t ToUpperChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const wint_t m = towupper_l(static_cast<wint_t>(c), CaseLocale());
    return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

std::u16string ToLower(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out)
        c = ToLowerChar(c);
    return out;
}

std::u16string ToUpper(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out)
        c = ToUpperChar(c);
    return out;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    // Mapping never changes the length, so texts of different length cannot be equal.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && ToLowerChar(a[i]) != ToLowerChar(b[i]))
            return false;
    return true;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = ToLowerChar(a[i]);
        const char16_t y = ToLowerChar(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // The common part is equal, so the shorter text sorts first: "ab" against "ABC" gives -1.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

std::u16string TrimLeft(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    return std::u16string(text.substr(i));
}

std::u16string TrimRight(std::u16string_view text)
{
    std::size_t n = text.size();
    while (n > 0 && IsSpace(text[n - 1]))
        --n;
    return std::u16string(text.substr(0, n));
}

std::u16string Trim(std::u16string_view text)
{
    std::size_t i = 0;
    std::size_t n = text.size();
    while (i < n && IsSpace(text[i]))
        ++i;
    // Stops at i, so text made up of white space alone gives an empty result.
    while (n > i && IsSpace(text[n - 1]))
        --n;
    return std::u16string(text.substr(i, n - i));
}

int ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with)
{
    // An empty pattern would match at every position without moving on, and the loop would not
    // end.
    if (what.empty())
        return 0;
    int count = 0;
    std::u16string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = text.find(what, pos);
        if (hit == std::u16string::npos)
            break;
        out.append(text, pos, hit - pos);
        out.append(with);
        // Continues behind the match in the unchanged source, so inserted text is not searched
        // again: replacing "a" by "aa" in "aba" gives "aabaa" and a count of 2.
        pos = hit + what.size();
        ++count;
    }
    if (count == 0)
        return 0;
    out.append(text, pos, std::u16string::npos);
    text.swap(out);
    return count;
}

int ToInt(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i] - u'0');
        // Holding the value at 2147483648 prevents overflow for any number of digits, yet leaves
        // room for the magnitude of INT_MIN. "-2147483648" therefore comes out exactly, while
        // "2147483648" is lowered to 2147483647 below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
        ++i;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    return static_cast<int>(value);
}

} // namespace platform
