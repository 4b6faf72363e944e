// Pieces that the item icons' and the button icon's stylesheets share.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "output/css_writer.h"
#include "quarnel/types.h"

// The rule that puts icon elements in the icon font family.
void WriteIconFontRule(CssWriter& css, std::u16string_view selector, std::u16string_view family);

// The value of a ":before" content declaration: a quote, a backslash, the code of every map
// entry named exactly icon, and a quote.
std::u16string GlyphContentValue(const QnStringArray& map, std::u16string_view icon);

// The same values for many icons from one pass over the map: each name with the codes of its
// entries, in map order. The names point into map, which must outlive the index.
class CGlyphCodeIndex {
public:
    explicit CGlyphCodeIndex(const QnStringArray& map);
    // The codes of icon's entries one after another, as GlyphContentValue puts them between
    // its quote and backslash and its closing quote; empty when the map has none.
    std::u16string_view Codes(std::u16string_view icon) const;

private:
    std::unordered_map<std::u16string_view, std::u16string> codes;
};
