// The menu's markup, and file links rewritten to their place in the published site.
#include "output/markup.h"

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

namespace output {

QnString RealUrl(const PublishFolders& folders, QnStringView url)
{
    const std::size_t at = url.find(kFileScheme);
    if (at == QnStringView::npos)
        return QnString(url);
    const std::size_t sep = FindLastPathSeparator(url);
    if (sep == QnStringView::npos || sep < at)
        return QnString(url);

    const QnString prefix(url.substr(at, sep + 1 - at));
    QnString replacement = u"./";
    const QnString sub = folders.SubFolderOf(url);
    if (!sub.empty())
        replacement += sub + u"/";
    QnString out(url);
    platform::ReplaceAll(out, prefix, replacement);
    return out;
}

QnString MenuMarkup(const MenuSettings& settings, const icons::IconLibrary& library, const PublishFolders& folders)
{
    // Inline SVG icons share one reading of the library's icon map for this call.
    icons::IconLibrary::IconMapRun run;
    // ... and one check of the font file against its face kept open.
    const icons::FaceCheckScope faceCheck;
    const bool fontAwesome = IsFontAwesome(settings.iconFontName);
    QnString html = u"<div id=\"$ID$\">\r\n<div id=\"$ID$-menu\">\r\n";
    for (const CMenuItem& item : settings.menuItems) {
        html += u"<a href=\"" + AttributeText(RealUrl(folders, item.url)) + u"\" class=\"menu-item\"";
        if (!item.target.empty())
            html += u" target=\"" + AttributeText(item.target) + u"\"";
        if (!item.text.empty())
            html += u" title=\"" + AttributeText(item.text) + u"\"";
        html += u">";
        if (settings.inlineSvgIcons)
            html += library.GetInlineSvg(settings.iconFontName, settings.itemIconSize, item.icon, u"$ID$-icon", &run);
        else if (fontAwesome)
            html += u"<i class=\"fa fa-" + AttributeText(item.icon) + u"\"></i>";
        else
            html += u"<i class=\"" + AttributeText(IconClassName(item.icon)) + u"\"></i>";
        html += u"</a>\r\n";
    }
    html += u"</div>\r\n<a href=\"#\" id=\"$ID$-button\">";
    if (settings.inlineSvgIcons)
        html += library.GetInlineSvg(settings.iconFontName, settings.itemIconSize, settings.buttonIcon,
                                     u"$ID$-button-icon", &run);
    else if (fontAwesome)
        html += u"<i class=\"fa fa-" + AttributeText(settings.buttonIcon) + u"\"></i>";
    else
        html += u"<i class=\"button-icon\"></i>";
    html += u"</a>\r\n</div>\r\n";
    return html;
}

} // namespace output
