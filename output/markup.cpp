// The menu's markup, and file links rewritten to their place in the published site.
#include "core/quarnel_extension.h"
#include "core/text_helpers.h"
#include "icons/face_cache.h"
#include "icons/icon_font_discovery.h"
#include "output/output_helpers.h"
#include "platform/text.h"

namespace {

// Stored texts go into attribute values as they are, except that a double quote would end
// the value early and break the element.
QnString AttributeText(QnStringView text)
{
    QnString out(text);
    platform::ReplaceAll(out, u"\"", u"&quot;");
    return out;
}

} // namespace

QnString CQuarnelExtension::GetRealURL(QnStringView url)
{
    const std::size_t at = url.find(kFileScheme);
    if (at == QnStringView::npos)
        return QnString(url);
    const std::size_t sep = FindLastPathSeparator(url);
    if (sep == QnStringView::npos || sep < at)
        return QnString(url);

    const QnString prefix(url.substr(at, sep + 1 - at));
    QnString replacement = u"./";
    const QnString sub = GetPublishSubFolder(url);
    if (!sub.empty())
        replacement += sub + u"/";
    QnString out(url);
    platform::ReplaceAll(out, prefix, replacement);
    return out;
}

QnString CQuarnelExtension::GetHtml(QnStringView)
{
    // Inline SVG icons share one reading of the library's icon map for this call.
    struct MapHold {
        CQuarnelExtension& object;
        explicit MapHold(CQuarnelExtension& o) : object(o) { object.inlineSvgMapHeld = true; }
        ~MapHold()
        {
            object.inlineSvgMapHeld = false;
            object.inlineSvgMapKey.clear();
            object.inlineSvgMap.reset();
        }
    } hold(*this);
    // ... and one check of the font file against its face kept open.
    const icons::FaceCheckScope faceCheck;
    const bool fontAwesome = IsFontAwesome(iconFontName);
    QnString html = u"<div id=\"$ID$\">\r\n<div id=\"$ID$-menu\">\r\n";
    for (const CMenuItem& item : menuItems) {
        html += u"<a href=\"" + AttributeText(GetRealURL(item.url)) + u"\" class=\"menu-item\"";
        if (!item.target.empty())
            html += u" target=\"" + AttributeText(item.target) + u"\"";
        if (!item.text.empty())
            html += u" title=\"" + AttributeText(item.text) + u"\"";
        html += u">";
        if (inlineSvgIcons)
            html += GetIconSVG(item.icon, u"$ID$-icon");
        else if (fontAwesome)
            html += u"<i class=\"fa fa-" + AttributeText(item.icon) + u"\"></i>";
        else
            html += u"<i class=\"" + AttributeText(IconClassName(item.icon)) + u"\"></i>";
        html += u"</a>\r\n";
    }
    html += u"</div>\r\n<a href=\"#\" id=\"$ID$-button\">";
    if (inlineSvgIcons)
        html += GetIconSVG(buttonIcon, u"$ID$-button-icon");
    else if (fontAwesome)
        html += u"<i class=\"fa fa-" + AttributeText(buttonIcon) + u"\"></i>";
    else
        html += u"<i class=\"button-icon\"></i>";
    html += u"</a>\r\n</div>\r\n";
    return html;
}
