// Icon fonts cut down to the glyphs a published page shows, written as WOFF2.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The font's glyphs for the given code points, with what they need (composite parts, layout
// substitutions reachable from them, .notdef), as WOFF2 in woff2. A code the font does not map
// is left out. False with a reason in error when the font cannot be read or the result cannot
// be written.
bool SubsetFontToWoff2(std::string_view font, const std::vector<char32_t>& codes, std::string& woff2,
                       std::string& error);
