// A font as FreeType reads it from its bytes: whether it can serve as an icon font, its family
// name, its character map and its glyph names.
#pragma once

#include <string>
#include <string_view>

#include "font_import/icon_names.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

class FontFace {
public:
    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // False with a reason when FreeType cannot open the bytes as one scalable TrueType or
    // OpenType font with a character map. The bytes are kept for the face.
    bool Open(std::string bytes, std::string& error);

    std::string FamilyName() const;
    // True when the character map gives the code a glyph whose outline loads.
    bool HasGlyph(char32_t code) const;
    // Every code point of the character map with the name of its glyph, by code point; false
    // when the font carries no glyph names.
    bool GlyphNames(IconNames& names) const;

private:
    std::string m_bytes;
    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
};
