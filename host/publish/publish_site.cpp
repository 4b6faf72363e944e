#include "host/publish/publish_site.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include "host/session/host_error.h"
#include "host/session/safe_output.h"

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
    QString parsed = text;
    parsed.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    const QByteArray digest = QCryptographicHash::hash(parsed.toUtf8(), QCryptographicHash::Sha256);
    source = "'sha256-" + QString::fromLatin1(digest.toBase64()) + "'";
    hashedText = text;
    return source;
}

bool IsElementName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*$"));
    return pattern.match(name).hasMatch();
}

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains(QChar(0));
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

const QString kPageScript = QStringLiteral("index.js");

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
    for (const QString& script : page.scripts + QStringList{kPageScript})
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
    out += page.fontFaces;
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

void WriteSiteFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    SafeOutput(folder).writeFile(name, bytes);
}

void CopySiteFile(const QString& source, const QString& folder, const QString& name, std::uint64_t maxSize)
{
    SafeOutput(folder).copyFile(name, source, maxSize);
}

QByteArray ReadSiteResource(const QString& path, std::uint64_t maxSize)
{
    std::string bytes, error;
    if (!platform::ReadRegularFile(QFile::encodeName(path).toStdString(), maxSize, bytes, error))
        throw HostError{QStringLiteral("%1: cannot read the file: %2").arg(path, QString::fromLocal8Bit(error.c_str())),
                        1};
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray FontAwesomeStylesheet(const QByteArray& original, const QString& fontFile)
{
    const QByteArray rule = "@font-face{font-family:'FontAwesome';src:url('" + fontFile.toUtf8() +
                            "') format('truetype');font-weight:normal;font-style:normal}";
    const int at = original.indexOf("@font-face");
    const int end = at < 0 ? -1 : original.indexOf('}', at);
    if (end < 0)
        return rule + "\n" + original;
    QByteArray out = original;
    out.replace(at, end + 1 - at, rule);
    return out;
}
