// Outlines of built-in icons read from the SVG fonts that come with their icon fonts.
#include "icons/icon_library.h"
#include "icons/icon_tables.h"
#include "icons/xml_document.h"
#include "platform/text.h"

namespace {

// Walks defs/font: the font's default advance, the em size from font-face and the "d" of
// the first glyph that matches. Outputs are written only as their elements are reached.
template <typename Match> QnString FindGlyphPath(const CXmlDocument& doc, Match matches, int& emSize, int& advance)
{
    // A missing element gives an empty handle whose own lookups come back empty, so the one test
    // below covers a missing defs too.
    const CXmlElement font = doc.Root().FirstChildNamed(u"defs").FirstChildNamed(u"font");
    if (!font)
        return {};
    advance = platform::ToInt(font.GetAttribute(u"horiz-adv-x"));
    // The first matching glyph ends the walk, so emSize is set only by a font-face that stands
    // before it.
    for (const CXmlElement child : font.Children()) {
        const std::u16string_view name = child.Name();
        if (name == u"font-face")
            emSize = platform::ToInt(child.GetAttribute(u"units-per-em"));
        else if (name == u"glyph" && matches(child))
            return child.GetAttribute(u"d");
    }
    return {};
}

// "&#x%04x;"
QnString HexReference(char16_t code)
{
    static const char16_t digits[] = u"0123456789abcdef";
    QnString out = u"&#x";
    // Highest four bits first, leading zeros kept: 0x00A9 gives 0, 0, a, 9.
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(digits[(code >> shift) & 0xF]);
    out.push_back(u';');
    return out;
}

} // namespace

// Finds the glyph by its code. Attribute values keep their entity references undecoded, so the
// file must spell the reference exactly as HexReference does, lower-case digits included.
QnString icons::IconLibrary::GetFontAwesomeSVG(QnStringView icon, int& emSize, int& advance) const
{
    CXmlDocument doc;
    doc.LoadFile(fontLibraryFolder2 + u"fontawesome-webfont.svg");
    QnString result;
    // The loop runs on after a hit: a repeated name searches again, and its result, even an empty
    // one, replaces the earlier one.
    for (std::size_t i = 0; i < FontAwesomeIconTableSize; ++i) {
        if (icon != FontAwesomeIconTable[i].name)
            continue;
        const QnString reference = HexReference(FontAwesomeIconTable[i].code);
        result = FindGlyphPath(
            doc, [&](CXmlElement glyph) { return glyph.GetAttribute(u"unicode") == reference; }, emSize, advance);
    }
    return result;
}

QnString icons::IconLibrary::GetMaterialIconSVG(QnStringView icon, int& emSize, int& advance) const
{
    CXmlDocument doc;
    // A failed load leaves the new document empty, so the search finds no font and the result
    // stays empty.
    doc.LoadFile(fontLibraryFolder + u"Material Icons/MaterialIcons-Regular.svg");
    QnString result;
    for (std::size_t i = 0; i < MaterialIconTableSize; ++i) {
        if (icon != MaterialIconTable[i].name)
            continue;
        // Matches by glyph name, not by the table's code.
        result = FindGlyphPath(
            doc,
            [&](CXmlElement glyph) {
                // A copy, since the underscores are replaced in place: "arrow_back" is compared as
                // "arrow back".
                QnString name = glyph.GetAttribute(u"glyph-name");
                platform::ReplaceAll(name, u"_", u" ");
                return platform::EqualsNoCase(name, icon);
            },
            emSize, advance);
    }
    return result;
}
