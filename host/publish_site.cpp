/*
 * Builds the page's text in memory and writes or reads the files that go beside it. PageText joins
 * the parts in document order, escaping the title and the link and script addresses but inserting
 * each object's html, css and script unchanged. File access goes through SafeOutput and
 * platform::ReadRegularFile, and a failed read becomes a HostError.
 */
#include "host/publish_site.h"

#include <QFile>
#include <QRegularExpression>

#include "host/host_session.h"
#include "host/safe_output.h"

namespace {

QString HtmlText(QString s)
{
    // The ampersand goes first, or the one in a fresh &lt; would be escaped again into &amp;lt;.
    s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
    return s;
}

} // namespace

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
    // Backslashes are doubled first, so those added by the later steps stay single. The space
    // after \a ends the hex escape: without it a line break followed by b would read as \ab, one
    // other character.
    s.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\a ").replace('\r', "\\d ");
    return '"' + s + '"';
}

QString PageText(const PublishedPage& page)
{
    const QString nl = QStringLiteral("\r\n");
    QString out;
    out += "<!DOCTYPE html>" + nl;
    out += "<html>" + nl;
    out += "<head>" + nl;
    out += "<meta charset=\"utf-8\">" + nl;
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">" + nl;
    out += "<title>" + HtmlText(page.title) + "</title>" + nl;
    for (const QString& link : page.headLinks)
        out += "<link rel=\"stylesheet\" href=\"" + HtmlText(link) + "\">" + nl;
    out += "<style>" + nl;
    out += page.fontFaces;
    out += "body" + nl + "{" + nl + "   margin: 0;" + nl + "}" + nl;
    for (const PublishedObject& o : page.objects)
        out += o.css;
    // These follow the objects' own rules, so at equal specificity they win. List order matters
    // too: at 400px wide, breakpoints 768 and 480 both match and the later one prevails.
    for (const PublishedBreakpoint& b : page.breakpoints) {
        if (b.css.isEmpty())
            continue;
        out += QStringLiteral("@media (max-width: %1px)").arg(b.maxWidth) + nl + "{" + nl + b.css + "}" + nl;
    }
    out += "</style>" + nl;
    for (const QString& script : page.scripts)
        out += "<script src=\"" + HtmlText(script) + "\"></script>" + nl;
    out += "</head>" + nl;
    out += "<body>" + nl;
    for (const PublishedObject& o : page.objects) {
        // The name goes in first and unescaped, so it has to satisfy IsElementName; a %2 inside it
        // would be filled by the next arg call.
        out +=
            QStringLiteral("<div id=\"qn_%1\" style=\"position:absolute;left:%2px;top:%3px;width:%4px;height:%5px\">")
                .arg(o.name)
                .arg(o.left)
                .arg(o.top)
                .arg(o.width)
                .arg(o.height) +
            nl;
        out += o.html;
        out += "</div>" + nl;
    }
    QString ready;
    for (const PublishedObject& o : page.objects)
        ready += o.script;
    // The object scripts run in list order inside one function, which needs $ from a script loaded
    // in the head.
    if (!ready.isEmpty())
        out += "<script>" + nl + "$(document).ready(function()" + nl + "{" + nl + ready + "});" + nl + "</script>" + nl;
    out += "</body>" + nl;
    out += "</html>" + nl;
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
    // With no such rule, or one never closed, the new rule goes in front and the original stays
    // whole.
    if (end < 0)
        return rule + "\n" + original;
    QByteArray out = original;
    // The count takes in the closing brace: at 10 and end 50 replace 41 bytes.
    out.replace(at, end + 1 - at, rule);
    return out;
}
