#include "host/publish/published_page.h"

#include <algorithm>

#include <QFile>

#include "host/base/host_error.h"
#include "host/publish/sha256.h"

namespace {

QString HtmlText(QString s)
{
    s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
    return s;
}

} // namespace

QString StyleElementText(QString css)
{
    // Only "</" can end the element early; "<\/" means the same in CSS, in strings as elsewhere.
    css.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    return css;
}

QString StyleHashSource(const QString& text)
{
    // The text hashed last, kept: serve publishes the same stylesheet again after most saves,
    // and comparing it costs a small part of hashing it.
    static QString hashedText;
    static QString source;
    if (!source.isEmpty() && text == hashedText)
        return source;
    // The browser hashes the element's text after the parser has made every line end one LF.
    // CR and LF are single bytes in UTF-8, never part of another character's bytes, so the line
    // ends are made one LF in the encoded text, in one pass.
    QByteArray bytes = text.toUtf8();
    char* out = bytes.data();
    const char* in = out;
    const char* const end = in + bytes.size();
    while (in < end) {
        const char c = *in++;
        if (c != '\r') {
            *out++ = c;
            continue;
        }
        *out++ = '\n';
        if (in < end && *in == '\n')
            ++in;
    }
    bytes.truncate(out - bytes.data());
    const QByteArray digest = Sha256(bytes);
    source = "'sha256-" + QString::fromLatin1(digest.toBase64()) + "'";
    hashedText = text;
    return source;
}

QString CssString(const QString& text)
{
    QString s = text;
    s.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\a ").replace('\r', "\\d ");
    return '"' + s + '"';
}

QByteArray PageResource(const QString& name)
{
    QFile file(":/qnhost/" + name);
    if (!file.open(QIODevice::ReadOnly))
        throw HostError{QStringLiteral("qnhost was built without its page file %1").arg(name), 1};
    return file.readAll().replace("\r\n", "\n").replace("\n", "\r\n");
}

const QString& PageScriptName()
{
    static const QString name = QStringLiteral("index.js");
    return name;
}

QString PageText(const PublishedPage& page)
{
    const QString nl = QStringLiteral("\r\n");
    QString out;
    out += "<!DOCTYPE html>" + nl;
    out += "<html lang=\"" + HtmlText(page.language) + "\">" + nl;
    out += "<head>" + nl;
    out += "<meta charset=\"utf-8\">" + nl;
    const QString style = nl + StyleElementText(PageStylesheet(page));
    // Before anything the policy governs.
    if (!page.policy.isEmpty())
        out += "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
               HtmlText(page.policy + "; style-src 'self' " + StyleHashSource(style)) + "\">" + nl;
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">" + nl;
    out += "<title>" + HtmlText(page.title) + "</title>" + nl;
    for (const QString& link : page.headLinks)
        out += "<link rel=\"stylesheet\" href=\"" + HtmlText(link) + "\">" + nl;
    out += "<style>" + style + "</style>" + nl;
    for (const QString& script : page.scripts + QStringList{PageScriptName()})
        out += "<script src=\"" + HtmlText(script) + "\" defer></script>" + nl;
    out += "</head>" + nl;
    out += "<body>" + nl;
    for (const PublishedObject& o : page.objects) {
        out += "<div id=\"qn_" + o.name + "\"";
        if (page.layer)
            out += " data-menu-label=\"" + HtmlText(o.label) + "\"";
        out += ">" + nl;
        out += o.html;
        out += "</div>" + nl;
    }
    out += "</body>" + nl;
    out += "</html>" + nl;
    return out;
}

namespace {

// How far the toggle button and its focus ring (4 px) may reach beyond the object's rectangle:
// the button is centred on it, as high as the rectangle or a breakpoint's button size.
int ClipMargin(const PublishedPage& page, const PublishedObject& o)
{
    int button = o.height;
    for (const PublishedBreakpoint& b : page.breakpoints)
        button = std::max(button, b.buttonSize);
    const int beyond = std::max({0, button - o.width, button - o.height});
    return 4 + (beyond + 1) / 2;
}

} // namespace

QString PageStylesheet(const PublishedPage& page)
{
    const QString nl = QStringLiteral("\r\n");
    auto rule = [&](const QString& selector, const QStringList& declarations) {
        QString r = selector + nl + "{" + nl;
        for (const QString& d : declarations)
            r += "   " + d + ";" + nl;
        return r + "}" + nl;
    };
    QString out;
    for (const PageFontFace& face : page.fontFaces)
        out += rule("@font-face", {"font-family: " + CssString(face.family),
                                   "src: url(" + CssString(face.file) + ") format(\"" + face.format + "\")"}) +
               face.rules;
    out += rule("body", {"margin: 0"});
    for (const PublishedObject& o : page.objects) {
        out +=
            rule("#qn_" + o.name, {"position: absolute", QStringLiteral("left: %1px").arg(o.left),
                                   QStringLiteral("top: %1px").arg(o.top), QStringLiteral("width: %1px").arg(o.width),
                                   QStringLiteral("height: %1px").arg(o.height)});
        out += o.css;
        // The menu keeps "outline: 0" for the mouse; the keyboard's focus shows, dark inside
        // light so that it stands out on any page.
        if (page.layer) {
            out += rule("#" + o.name + " a:focus-visible",
                        {"outline: 2px solid #000000", "box-shadow: 0 0 0 4px #FFFFFF"});
            // The closed menu's hidden square adds no room to scroll; the layer lifts the clip
            // while the wheel shows. The margin keeps the button and its focus ring whole.
            out += rule("#qn_" + o.name,
                        {"overflow: clip", QStringLiteral("overflow-clip-margin: %1px").arg(ClipMargin(page, o))});
        }
    }
    for (const PublishedBreakpoint& b : page.breakpoints) {
        if (b.css.isEmpty())
            continue;
        out += QStringLiteral("@media (max-width: %1px)").arg(b.maxWidth) + nl + "{" + nl + b.css + "}" + nl;
    }
    if (!page.objects.isEmpty()) {
        // The system's colours replace the page's, but not an inline SVG's fill, so the toggle
        // icon takes the colour of its link as the item icons do.
        out += "@media (forced-colors: active)" + nl + "{" + nl;
        for (const PublishedObject& o : page.objects) {
            const QString button = "#" + o.name + " a#" + o.name + "-button";
            out += rule(button + " svg, " + button + ":hover svg", {"fill: currentColor"});
        }
        out += "}" + nl;
    }
    if (page.layer && !page.objects.isEmpty()) {
        // The wheel neither grows nor turns: it simply appears.
        out += "@media (prefers-reduced-motion: reduce)" + nl + "{" + nl;
        for (const PublishedObject& o : page.objects)
            out += rule("#" + o.name + "-menu", {"transition: none"});
        out += "}" + nl;
    }
    return out;
}

QString PageScript(const PublishedPage& page)
{
    const QString nl = QStringLiteral("\r\n");
    QString ready;
    for (const PublishedObject& o : page.objects)
        ready += o.script;
    QString out;
    if (!ready.isEmpty())
        out += "$(document).ready(function()" + nl + "{" + nl + ready + "});" + nl;
    if (page.layer && !page.objects.isEmpty())
        out += QString::fromUtf8(PageResource(QStringLiteral("menu_layer.js")));
    return out;
}
