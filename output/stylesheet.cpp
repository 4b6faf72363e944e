// The menu's stylesheet: wrapper, wheel, toggle button, items on their circle, icons.
#include <cmath>
#include <string>
#include <unordered_set>

#include "output/stylesheet.h"

#include "core/setting_limits.h"
#include "core/text_helpers.h"
#include "icons/icon_font_discovery.h"
#include "output/css_writer.h"
#include "output/icon_font_rules.h"
#include "output/output_helpers.h"
#include "platform/text.h"

namespace {

const char16_t* const kEasings[] = {
    u"linear",
    u"ease",
    u"ease-in",
    u"ease-out",
    u"ease-in-out",
    u"cubic-bezier(0.680, -0.550, 0.265, 1.550)",
    u"cubic-bezier(0.3, 1.4, 0.5, 0.9)",
    u"cubic-bezier(0, 0, 0.2, 1)",
    u"cubic-bezier(0.17, 0.67, 0.05, 1.29)",
    u"cubic-bezier(0.2, 1, 0.3, 1)",
    u"cubic-bezier(0.22, 0.61, 0.36, 1)",
    u"cubic-bezier(0.4, 0, 0.2, 1)",
    u"cubic-bezier(0.44, 0.05, 0.55, 0.95)",
    u"cubic-bezier(1, 0.01, 0, 1)",
    u"cubic-bezier(1, 0.68, 0.16, 0.9)",
};

} // namespace

namespace output {

QnString EasingName(int easingIndex)
{
    if (easingIndex < 0 || easingIndex >= static_cast<int>(std::size(kEasings)))
        return {};
    return kEasings[easingIndex];
}

QnString MenuStylesheet(const MenuSettings& settings, const icons::IconLibrary& library)
{
    QnString text;
    // Room for the fixed rules and an item rule with both colours for each item, so that
    // the text is not moved as it grows.
    text.reserve(4096 + 160 * settings.menuItems.size());
    CssWriter css(text);

    // A stored z-index of any other form (a project from elsewhere, an old record) is left out
    // rather than written into the rule, where it could close it and restyle the page.
    if (!settings.zIndex.empty() && IsZIndexValue(std::u16string_view(settings.zIndex))) {
        css.Begin(u"#qn_$ID$");
        css.Decl(u"z-index", settings.zIndex + u" !important");
        css.End();
    }

    css.Begin(u"#$ID$ a");
    css.Decl(u"font-size", Px(settings.itemIconSize));
    css.Decl(u"text-decoration: none");
    css.Decl(u"outline: 0");
    css.End();

    css.Begin({u"#$ID$,", u"#$ID$-menu"});
    css.Decl(u"height", Px(settings.wheelSize));
    css.Decl(u"position: relative");
    css.Decl(u"width", Px(settings.wheelSize));
    css.End();

    css.Begin(u"#$ID$");
    css.Decl(u"margin: 0 auto");
    css.Decl(u"left: 50%");
    css.Decl(u"top: 50%");
    css.Decl(u"transform: translate(-50%, -50%)");
    // The outer element is a wheel-sized square above the page: hidden, it takes no click,
    // no focus and no place in the accessibility tree, and only the button and the open wheel
    // (made visible below) do.
    css.Decl(u"visibility: hidden");
    css.End();

    css.Begin(u"#$ID$-menu");
    css.Decl(u"background-color", ColorToRgba(settings.itemBackgroundColor, settings.itemBackgroundAlpha));
    css.Decl(u"border", Px(settings.itemBorderWidth) + u" solid " +
                            ColorToRgba(settings.itemBorderColor, settings.itemBackgroundAlpha));
    css.Decl(u"border-radius: 50%");
    css.Decl(u"opacity: 0");
    css.Decl(u"transform-origin: 50% 50%");
    css.Decl(u"transform: scale(0.1) rotate(-270deg)");
    css.Decl(u"transition",
             u"all " + FormatInt(settings.animationDuration) + u"ms " + EasingName(settings.easingIndex));
    css.End();

    css.Begin(u"#$ID$.open #$ID$-menu");
    css.Decl(u"opacity: 1");
    css.Decl(u"transform: scale(1) rotate(0)");
    // The wheel's "transition: all" keeps it visible until it has closed.
    css.Decl(u"visibility: visible");
    css.End();

    css.Begin(u"#$ID$-button");
    css.Decl(u"border-radius: 50%");
    css.Decl(u"border", Px(settings.buttonBorderWidth) + u" solid " + ColorToHex(settings.buttonBorderColor));
    css.Decl(u"bottom: 0");
    css.Decl(u"box-sizing: border-box");
    css.Decl(u"background-color", ColorToHex(settings.buttonBackgroundColor));
    css.Decl(u"color", ColorToHex(settings.buttonIconColor));
    css.Decl(u"height: $HEIGHT$px");
    css.Decl(u"left: 0");
    if (settings.inlineSvgIcons)
        css.Decl(u"line-height", u"calc($HEIGHT$px - " +
                                     platform::U16(std::to_string(2LL * settings.buttonBorderWidth)) + u"px" + u")");
    else
        css.Decl(u"line-height: $HEIGHT$px");
    css.Decl(u"margin: auto");
    css.Decl(u"position: absolute");
    css.Decl(u"right: 0");
    css.Decl(u"text-align: center");
    css.Decl(u"top: 0");
    css.Decl(u"width: $HEIGHT$px");
    css.Decl(u"transition: all 0.4s ease-out");
    css.Decl(u"visibility: visible");
    css.End();

    css.Begin(u"#$ID$-button:hover, #$ID$.open #$ID$-button");
    css.Decl(u"border-color", ColorToHex(settings.buttonBorderHoverColor));
    css.Decl(u"background-color", ColorToHex(settings.buttonBackgroundHoverColor));
    css.Decl(u"color", ColorToHex(settings.buttonIconHoverColor));
    css.End();

    css.Begin(u"#$ID$ .menu-item");
    css.Decl(u"border-radius: 50%");
    css.Decl(u"color", ColorToHex(settings.itemIconColor));
    css.Decl(u"display: block");
    css.Decl(u"height", Px(settings.itemIconSize));
    css.Decl(u"line-height", Px(settings.itemIconSize));
    css.Decl(u"margin-left", u"-" + Px(settings.itemIconSize / 2));
    css.Decl(u"margin-top", u"-" + Px(settings.itemIconSize / 2));
    css.Decl(u"position: absolute");
    css.Decl(u"text-align: center");
    css.Decl(u"width", Px(settings.itemIconSize));
    css.Decl(u"transition: color 0.4s ease-out");
    css.End();

    css.Begin(u"#$ID$ .menu-item:hover");
    css.Decl(u"color", ColorToHex(settings.itemIconHoverColor));
    css.End();

    // Item k of n on a circle of 35 % of the wheel, the first at the top, then clockwise.
    // One rule or two per item, gathered before they are appended.
    const std::size_t n = settings.menuItems.size();
    {
        CssBufferedText items(text);
        for (std::size_t k = 0; k < n; ++k) {
            const CMenuItem& item = settings.menuItems[k];
            const double theta =
                -1.5707963267948966 - (static_cast<double>(k) * (1.0 / static_cast<double>(n))) * 6.283185307179586;
            const double left = 50 - 35 * std::cos(theta);
            const double top = 35 * std::sin(theta) + 50;
            items.Put(u"#$ID$-menu .menu-item:nth-child(");
            items.PutUnsigned(k + 1);
            items.Put(u")\r\n{\r\n   left: ");
            items.PutDecimal(left, 4);
            items.Put(u"%;\r\n   top: ");
            items.PutDecimal(top, 4);
            items.Put(u"%;\r\n");
            if (item.itemColor != kNoColor) {
                items.Put(u"   color: ");
                items.PutColor(item.itemColor);
                items.Put(u";\r\n");
            }
            items.Put(u"}\r\n");
            if (item.itemHoverColor != kNoColor) {
                items.Put(u"#$ID$-menu .menu-item:nth-child(");
                items.PutUnsigned(k + 1);
                items.Put(u"):hover\r\n{\r\n   color: ");
                items.PutColor(item.itemHoverColor);
                items.Put(u";\r\n}\r\n");
            }
        }
    }

    // The first use of each name, in item order; the set keeps large menus linear. Only a
    // library font's rules name the icons: with inline SVG or Font Awesome the icon rules
    // depend only on whether there are any, and one name says so.
    QnStringArray icons;
    const bool namesUsed = !settings.inlineSvgIcons && !IsFontAwesome(settings.iconFontName);
    std::unordered_set<QnStringView> seen;
    for (const CMenuItem& item : settings.menuItems) {
        if (item.icon.empty())
            continue;
        if (!namesUsed) {
            icons.push_back(item.icon);
            break;
        }
        if (seen.insert(item.icon).second)
            icons.push_back(item.icon);
    }
    text += IconStylesheet(settings, library, icons, settings.itemIconSize, 0);

    if (settings.inlineSvgIcons) {
        css.Begin(u"#$ID$ a#$ID$-button svg");
        css.Decl(u"fill", ColorToHex(settings.buttonIconColor));
        css.Decl(u"font-size: 0");
        css.Decl(u"overflow: visible");
        css.Decl(u"width", Px(settings.buttonIconSize));
        css.Decl(u"height", Px(settings.buttonIconSize));
        css.Decl(u"line-height", Px(settings.buttonIconSize));
        // Centred in the button's padding box, which its border surrounds evenly: the middle
        // of the button's line depends on the font's metrics.
        css.Decl(u"position: absolute");
        css.Decl(u"inset: 0");
        css.Decl(u"margin: auto");
        css.Decl(u"transition: fill 0.3s ease");
        css.End();
        css.Begin(u"#$ID$ a#$ID$-button:hover svg");
        css.Decl(u"fill", ColorToHex(settings.buttonIconHoverColor));
        css.End();
    } else {
        css.Begin(u"#$ID$ a#$ID$-button i");
        css.Decl(u"font-size", Px(settings.buttonIconSize));
        css.Decl(u"width", Px(settings.buttonIconSize));
        css.End();
        if (!IsFontAwesome(settings.iconFontName)) {
            WriteIconFontRule(css, u"#$ID$ a#$ID$-button i", settings.iconFontName);
            const auto map = library.SharedIconFontMap(settings.iconFontName);
            css.Begin(u"#$ID$ a#$ID$-button .button-icon:before");
            css.Decl(u"content", u"\"\\" + QnString(map->Codes(settings.buttonIcon)) + u"\"");
            css.End();
        }
    }
    return text;
}

} // namespace output
