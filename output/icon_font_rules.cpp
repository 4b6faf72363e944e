/*
 * Writes the rule that applies an icon font and finds glyph codes in its map of names and codes,
 * by a scan per lookup or through a hash index built once; both join the codes of duplicate names
 * in map order.
 */
#include "output/icon_font_rules.h"

#include "core/text_helpers.h"

void WriteIconFontRule(CssWriter& css, std::u16string_view selector, std::u16string_view family)
{
    css.Begin(selector);
    css.Decl(u"position: relative");
    css.Decl(u"left: 0");
    css.Decl(u"top: 0");
    css.Decl(u"display: inline-block");
    css.Decl(u"font-family", u"\"" + std::u16string(family) + u"\"");
    css.Decl(u"font-style: normal");
    css.Decl(u"font-weight: normal");
    css.Decl(u"line-height: 1");
    css.End();
}

std::u16string GlyphContentValue(const QnStringArray& map, std::u16string_view icon)
{
    std::u16string codes;
    for (const std::u16string& entry : map)
        if (ExtractField(entry, 0, u'|') == icon)
            codes += ExtractField(entry, 1, u'|');
    return u"\"\\" + codes + u"\"";
}

CGlyphCodeIndex::CGlyphCodeIndex(const QnStringArray& map)
{
    codes.reserve(map.size());
    for (const std::u16string& entry : map) {
        // The name is the entry's first field, as ExtractField gives it.
        const std::u16string_view name = std::u16string_view(entry).substr(0, entry.find(u'|'));
        // The first use of a name creates an empty string, so a|f1 followed by a|f2 yields f1f2.
        codes[name] += ExtractField(entry, 1, u'|');
    }
}

std::u16string_view CGlyphCodeIndex::Codes(std::u16string_view icon) const
{
    const auto found = codes.find(icon);
    // The view points into the index's own string, so it must not outlive the index.
    return found == codes.end() ? std::u16string_view() : std::u16string_view(found->second);
}
