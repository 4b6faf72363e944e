/*
 * Draws the icons of the rows on request and keeps each result. For looks a picture up by icon and
 * colour and calls Draw only when it is not there; the setters empty the store, because neither
 * the font nor the disc's colour is part of the key.
 */
#include "editor/item_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "controls/icon_glyph.h"

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace

void CItemPictures::SetFont(const std::u16string& name, const std::u16string& folder)
{
    if (name == fontName && folder == fontFolder)
        return;
    fontName = name;
    fontFolder = folder;
    drawn.clear();
}

void CItemPictures::SetColors(COLORREF icon, COLORREF wheel)
{
    iconColor = icon;
    wheelColor = wheel;
    drawn.clear();
}

QIcon CItemPictures::For(const CMenuItem& item) const
{
    if (item.icon.empty())
        return plain;
    const COLORREF color = item.itemColor == kNoColor ? iconColor : item.itemColor;
    const QString icon = QString::fromStdU16String(item.icon);
    // The colour is written as a decimal number: icon "home" with colour 255 has the key
    // "home|255".
    const QString key = icon + QLatin1Char('|') + QString::number(color);
    auto found = drawn.constFind(key);
    if (found == drawn.constEnd())
        found = drawn.insert(key, Draw(icon, color));
    return *found;
}

QIcon CItemPictures::Draw(const QString& icon, COLORREF color) const
{
    const IconGlyph glyph = GlyphOfIcon(fontName, fontFolder, icon);
    // An icon without a glyph gets the plain picture, which For stores too, so the glyph is not
    // looked up again.
    if (glyph.text.isEmpty())
        return plain;
    QIcon picture;
    // Drawn at the sizes a screen that Qt scales may ask for, as the plain picture is.
    for (int scale : {1, 2}) {
        const int px = size * scale;
        QPixmap pixmap(px, px);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(wheelColor));
        // Inset by half a pixel so that the smoothed edge stays inside the pixmap.
        painter.drawEllipse(QRectF(0.5, 0.5, px - 1.0, px - 1.0));
        QFont font(glyph.family);
        font.setFamilies({glyph.family});
        font.setStyleStrategy(QFont::NoFontMerging);
        // Five eighths of the disc: 10 pixels for 16, 20 for 32.
        font.setPixelSize(std::max(1, px * 5 / 8));
        painter.setFont(font);
        painter.setPen(ToQColor(color));
        painter.drawText(QRect(0, 0, px, px), Qt::AlignCenter | Qt::TextSingleLine, glyph.text);
        painter.end();
        picture.addPixmap(pixmap);
    }
    return picture;
}
