// The icon rules of the items, and the size overrides of one responsive breakpoint.
#include <string>

#include "core/text_helpers.h"
#include "icons/icon_font_discovery.h"
#include "output/css_writer.h"
#include "output/icon_font_rules.h"
#include "output/stylesheet.h"
#include "platform/text.h"

namespace output {

QnString IconStylesheet(const MenuSettings& settings, const icons::IconLibrary& library, const QnStringArray& icons,
                        int size, int spacing)
{
    if (icons.empty())
        return {};
    QnString text;
    CssWriter css(text);
    if (settings.inlineSvgIcons) {
        css.Begin(u".$ID$-icon");
        css.Decl(u"fill: currentColor");
        css.Decl(u"font-size: 0");
        css.Decl(u"margin-right: 0.5em");
        css.Decl(u"overflow: visible");
        css.Decl(u"width", Px(size));
        css.Decl(u"height", Px(size));
        css.Decl(u"line-height", Px(size));
        // As high as the link's line, the icon fills it from the top whatever the font: the
        // middle of the line depends on the font's metrics, and so did where the icon sat.
        css.Decl(u"vertical-align: top");
        css.End();
        return text;
    }

    css.Begin(u"#$ID$ li i");
    css.Decl(u"font-size", Px(size));
    if (spacing > 0)
        css.Decl(u"margin-right", Px(spacing));
    else if (spacing < 0)
        css.Decl(u"margin-left", platform::U16(std::to_string(-static_cast<long long>(spacing))) + u"px");
    css.Decl(u"width", Px(size));
    css.End();
    if (IsFontAwesome(settings.iconFontName))
        return text;

    WriteIconFontRule(css, u"#$ID$ i", settings.iconFontName);

    // One map for all icons, indexed by name (and shared with the other objects while its file
    // stays the same), so that the rules take time in proportion to the icons.
    const auto codes = library.SharedIconFontMap(settings.iconFontName);
    // The rules' room at once, so that the text is not moved as it grows: each rule is its
    // selector line, "{", the content line and "}", about 40 units besides the name and codes.
    std::size_t room = text.size();
    for (const QnString& icon : icons)
        room += 48 + icon.size();
    text.reserve(room);
    QnString selector, value;
    for (const QnString& icon : icons) {
        selector.assign(u"#$ID$ .");
        AppendIconClassName(selector, icon);
        selector += u":before";
        value.assign(u"\"\\");
        value += codes->Codes(icon);
        value += u'"';
        css.Begin(selector);
        css.Decl(u"content", value);
        css.End();
    }
    return text;
}

QnString BreakpointStylesheet(const MenuSettings& settings, int buttonSize, int breakpoint)
{
    const auto found = settings.breakpointData.find(FormatInt(breakpoint));
    if (found == settings.breakpointData.end())
        return {};
    const QnString& value = found->second;
    const int s = platform::ToInt(ExtractField(value, 0, u'|'));
    const int w = platform::ToInt(ExtractField(value, 1, u'|'));
    const int b = platform::ToInt(ExtractField(value, 2, u'|'));

    QnString text;
    CssWriter css(text);
    if (s != 0) {
        css.Begin(u"#$ID$ a");
        css.Decl(u"font-size", Px(s));
        css.End();
        css.Begin(u"#$ID$ .menu-item");
        css.Decl(u"height", Px(s));
        css.Decl(u"line-height", Px(s));
        css.Decl(u"margin-left", u"-" + Px(s / 2));
        css.Decl(u"margin-top", u"-" + Px(s / 2));
        css.Decl(u"width", Px(s));
        css.End();
        // The icons' own size rules name them more closely than "#$ID$ a" does.
        if (settings.inlineSvgIcons) {
            css.Begin(u".$ID$-icon");
            css.Decl(u"width", Px(s));
            css.Decl(u"height", Px(s));
            css.End();
        }
    }
    if (w != 0) {
        css.Begin({u"#$ID$,", u"#$ID$-menu"});
        css.Decl(u"height", Px(w));
        css.Decl(u"width", Px(w));
        css.End();
        css.Begin(u"#$ID$-button");
        css.Decl(u"height", Px(buttonSize));
        css.Decl(u"left: 0");
        css.Decl(u"line-height", Px(buttonSize));
        css.Decl(u"width", Px(buttonSize));
        css.End();
    }
    if (b != 0) {
        css.Begin(u"#$ID$ a#$ID$-button");
        css.Decl(u"font-size", Px(b));
        css.End();
        // Likewise the button icon's rule outranks the button's.
        if (settings.inlineSvgIcons) {
            css.Begin(u"#$ID$ a#$ID$-button svg");
            css.Decl(u"width", Px(b));
            css.Decl(u"height", Px(b));
        } else {
            css.Begin(u"#$ID$ a#$ID$-button i");
            css.Decl(u"font-size", Px(b));
            css.Decl(u"width", Px(b));
        }
        css.End();
    }
    return text;
}

} // namespace output
