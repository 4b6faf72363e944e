#include "controls/icon_glyph.h"

#include "core/quarnel_extension.h"
#include "icons/icon_font_discovery.h"
#include "icons/icon_tables.h"

IconGlyph GlyphOfIcon(const QnString& fontName, const QnString& fontFolder, const QString& icon)
{
    CQuarnelExtension extension;
    extension.iconFontName = fontName;
    extension.fontLibraryFolder = fontFolder;
    IconGlyph glyph;
    glyph.family = QString::fromStdU16String(extension.GetFamilyName(fontName)).left(31);
    const QnString name = icon.toStdU16String();
    if (IsFontAwesome(fontName))
        glyph.text = QString::fromStdU16String(GetFontAwesomeGlyph(name));
    else if (IsMaterialIcons(fontName))
        glyph.text = QString::fromStdU16String(GetMaterialIconGlyph(name));
    else
        glyph.text = QString::fromStdU16String(extension.GetIconFontGlyph(fontName, name));
    return glyph;
}
