// The glyph that draws an icon of a library, and the font family to draw it with: what the icon
// combo box shows before each name and the General page beside each item.
#pragma once

#include <QString>

#include "quarnel/types.h"

struct IconGlyph {
    QString text;   // empty when the library has no such icon
    QString family; // the font's family name, cut to 31 characters as a face name is
};

// A library of its own answers, so that no glyph is kept from an earlier call.
IconGlyph GlyphOfIcon(const QnString& fontName, const QnString& fontFolder, const QString& icon);
