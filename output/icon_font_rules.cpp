/*
 * Appends one complete rule through the caller's writer, which must have no rule open.
 */
#include "output/icon_font_rules.h"

void WriteIconFontRule(CssWriter& css, std::u16string_view selector, std::u16string_view family)
{
    css.Begin(selector);
    css.Decl(u"position: relative");
    css.Decl(u"left: 0");
    css.Decl(u"top: 0");
    css.Decl(u"display: inline-block");
    // Quoted, a family name may start with a digit.
    css.Decl(u"font-family", u"\"" + std::u16string(family) + u"\"");
    css.Decl(u"font-style: normal");
    css.Decl(u"font-weight: normal");
    css.Decl(u"line-height: 1");
    css.End();
}
