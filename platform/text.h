// Text helpers that stand in for the Windows string services: UTF-16 <-> UTF-8 (the system
// code page), case-insensitive comparison by simple Unicode case mapping, trimming.
#pragma once

#include <string>
#include <string_view>

#include "quarnel/codepage.h"

namespace platform {

// UTF-16 from text of the system code page (UTF-8, invalid bytes as Latin-1).
inline std::u16string FromSystem(std::string_view bytes) { return quarnel::DecodeSystemCodePage(bytes); }
// UTF-8 from UTF-16.
inline std::string ToUtf8(std::u16string_view text) { return quarnel::EncodeUtf8(text); }
// UTF-16 from a string literal or UTF-8 text.
inline std::u16string U16(std::string_view utf8) { return quarnel::DecodeSystemCodePage(utf8); }

// Simple case mapping of one UTF-16 code unit, independent of the process locale.
char16_t ToLowerChar(char16_t c);
char16_t ToUpperChar(char16_t c);
std::u16string ToLower(std::u16string_view text);
std::u16string ToUpper(std::u16string_view text);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
// <0, 0, >0 as the lower-cased texts compare code unit by code unit.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

// White space as the Windows CString::Trim sees it: space, tab, CR, LF, VT, FF.
bool IsSpace(char16_t c);
std::u16string Trim(std::u16string_view text);
std::u16string TrimLeft(std::u16string_view text);
std::u16string TrimRight(std::u16string_view text);

// Replaces every occurrence of what by with; returns the number of replacements.
int ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with);

// The leading decimal integer (optional leading white space, optional sign, digits), as the
// C library's wide-text-to-integer conversion reads it; 0 when there are no digits.
int ToInt(std::u16string_view text);

} // namespace platform
