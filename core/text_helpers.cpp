/*
 * Formats numbers, picks out fields, keeps lists unique and spells icon names, holding no state
 * between calls.
 */
#include "core/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/text.h"

std::u16string FormatInt(int n)
{
    // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion always fits.
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return std::u16string(static_cast<const char*>(digits), end);
}

std::u16string ExtractField(std::u16string_view text, int n, char16_t separator)
{
    if (n < 0)
        return {};
    // For "a|b|c" with n = 1 and '|', start becomes 2, the next separator is at 3 and the result
    // is "b".
    std::size_t start = 0;
    for (int field = 0; field < n; ++field) {
        const std::size_t bar = text.find(separator, start);
        if (bar == std::u16string_view::npos)
            return {};
        start = bar + 1;
    }
    const std::size_t end = text.find(separator, start);
    return std::u16string(
        text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
}

void AddUnique(QnStringArray& list, std::u16string_view text)
{
    if (std::find(list.begin(), list.end(), text) == list.end())
        list.emplace_back(text);
}

std::u16string IconClassName(std::u16string_view icon)
{
    std::u16string out;
    AppendIconClassName(out, icon);
    return out;
}

void AppendIconClassName(std::u16string& out, std::u16string_view icon)
{
    // Only the appended part is rewritten; spaces and full stops already in out stay as they were.
    const std::size_t from = out.size();
    out += icon;
    for (std::size_t i = from; i < out.size(); ++i)
        if (out[i] == u' ' || out[i] == u'.')
            out[i] = u'-';
}
