// Pieces that the item icons' and the button icon's stylesheets share.
#pragma once

#include <string>
#include <string_view>

#include "output/css_writer.h"
#include "quarnel/types.h"

// The rule that puts icon elements in the icon font family.
void WriteIconFontRule(CssWriter& css, std::u16string_view selector, std::u16string_view family);

// The value of a ":before" content declaration: a quote, a backslash, the code of every map
// entry named exactly icon, and a quote.
std::u16string GlyphContentValue(const QnStringArray& map, std::u16string_view icon);
