#include "controls/icon_glyph.h"

#include "icons/icon_font_discovery.h"
#include "icons/icon_library.h"
#include "icons/icon_tables.h"

IconGlyph GlyphOfIcon(const QnString& fontName, const QnString& fontFolder, const QString& icon)
{
    icons::IconLibrary library;
    library.fontLibraryFolder = fontFolder;
    IconGlyph glyph;
    glyph.family = QString::fromStdU16String(library.GetFamilyName(fontName)).left(31);
    const QnString name = icon.toStdU16String();
    if (IsFontAwesome(fontName))
        glyph.text = QString::fromStdU16String(GetFontAwesomeGlyph(name));
    else if (IsMaterialIcons(fontName))
        glyph.text = QString::fromStdU16String(GetMaterialIconGlyph(name));
    else
        glyph.text = QString::fromStdU16String(library.GetIconFontGlyph(fontName, name));
    return glyph;
}
