// The built-in icon tables: constant data generated once from the icon fonts' own lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct IconTableRow {
    const char16_t* name;
    char16_t code;
};

extern const IconTableRow FontAwesomeIconTable[];
extern const std::size_t FontAwesomeIconTableSize; // 636
extern const IconTableRow MaterialIconTable[];
extern const std::size_t MaterialIconTableSize; // 932
extern const char16_t GlyphiconsCodeTable[];
extern const std::size_t GlyphiconsCodeTableSize; // 260
extern const char16_t IconFallbackCharacters[];
extern const std::size_t IconFallbackCharactersSize; // 94

// One-character text of the first row named exactly icon; empty when there is none.
std::u16string GetFontAwesomeGlyph(std::u16string_view icon);
// The same for Material Icons; U+E88A when there is none.
std::u16string GetMaterialIconGlyph(std::u16string_view icon);
