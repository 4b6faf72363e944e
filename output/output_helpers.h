// Formatting and path helpers of the page output.
#pragma once

#include <string>
#include <string_view>

#include "quarnel/types.h"

// "#RRGGBB".
std::u16string ColorToHex(COLORREF c);
// "rgba(r,g,b,a.aa)".
std::u16string ColorToRgba(COLORREF c, int alpha);
// x with the given decimals, trailing zeros and a trailing full stop removed.
std::u16string FormatDecimal(double x, int digits);
// FormatDecimal's text in ASCII, without a string made for it: written in room for the numbers
// a stylesheet holds, in spill for the rest (huge, tiny, not finite).
constexpr std::size_t kDecimalRoom = 48;
std::string_view DecimalText(double x, int digits, char (&room)[kDecimalRoom], std::string& spill);
// Creates the folder and its missing parents; whether the last creation succeeded.
bool CreateFolderPath(std::u16string_view path);
// The text after the last path separator, or the whole path.
std::u16string FileNameFromPath(std::u16string_view path);
// Paths written on Windows use '\', paths of this system '/'; both separate.
inline bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }
// The position of the last separator in path, or npos.
inline std::size_t FindLastPathSeparator(std::u16string_view path)
{
    for (std::size_t i = path.size(); i-- > 0;)
        if (IsPathSeparator(path[i]))
            return i;
    return std::u16string_view::npos;
}
