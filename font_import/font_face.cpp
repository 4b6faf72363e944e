/*
 * Opens a font held in memory through FreeType and answers questions about it. Open must succeed
 * before HasGlyph or GlyphNames is called, since both use the face without a null check. They look
 * codes up in the character map that Open selects.
 */
#include "font_import/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

FontFace::~FontFace()
{
    // The face goes first: closing the library also frees its faces, which would leave m_face
    // dangling.
    if (m_face)
        FT_Done_Face(m_face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

bool FontFace::Open(std::string bytes, std::string& error)
{
    // FreeType reads from this buffer without copying it, so the bytes must stay unchanged while
    // the face is open.
    m_bytes = std::move(bytes);
    if (FT_Init_FreeType(&m_library) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    if (FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(m_bytes.data()),
                           static_cast<FT_Long>(m_bytes.size()), 0, &m_face) != 0) {
        m_face = nullptr;
        error = "FreeType cannot open the font (damaged or truncated)";
        return false;
    }
    if (!FT_IS_SFNT(m_face) || !FT_IS_SCALABLE(m_face) || m_face->num_glyphs <= 0) {
        error = "not a TrueType or OpenType font with outlines";
        return false;
    }
    // The module draws and outlines by Unicode, or through a symbol map as older icon fonts have.
    if (FT_Select_Charmap(m_face, FT_ENCODING_UNICODE) != 0 && FT_Select_Charmap(m_face, FT_ENCODING_MS_SYMBOL) != 0) {
        error = "the font has no Unicode character map";
        return false;
    }
    return true;
}

std::string FontFace::FamilyName() const { return m_face && m_face->family_name ? m_face->family_name : ""; }

bool FontFace::HasGlyph(char32_t code) const
{
    FT_UInt index = FT_Get_Char_Index(m_face, code);
    // Symbol maps often place their characters at U+F000 to U+F0FF, so a miss on 0x41 is tried
    // again as 0xF041.
    if (index == 0 && code < 0x100 && m_face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        index = FT_Get_Char_Index(m_face, 0xF000u + code);
    // Index 0 is the missing glyph. Loading unscaled works although no size has been set.
    return index != 0 && FT_Load_Glyph(m_face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
}

bool FontFace::GlyphNames(IconNames& names) const
{
    if (!FT_HAS_GLYPH_NAMES(m_face))
        return false;
    FT_UInt index = 0;
    // A zero index ends the walk, not a zero code. A glyph reached from two codes is added twice.
    for (FT_ULong code = FT_Get_First_Char(m_face, &index); index != 0; code = FT_Get_Next_Char(m_face, code, &index)) {
        char name[256];
        if (FT_Get_Glyph_Name(m_face, index, name, sizeof name) != 0 || name[0] == '\0' ||
            std::string_view(name) == ".notdef")
            continue;
        names.icons.push_back({name, static_cast<char32_t>(code), 0});
    }
    return !names.icons.empty();
}
