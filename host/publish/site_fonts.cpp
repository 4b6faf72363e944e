#include "host/publish/site_fonts.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <deque>
#include <string>

#include "host/publish/publish_site.h"
#include "platform/file_search.h"
#include "web_font/font_subset.h"

namespace {

// The fonts cut last, by the font's digest and the glyphs kept: qnhost serve publishes again on
// every save, and cutting and compressing a font costs more than the rest of a publish. The
// same font and glyphs give the same bytes.
bool SubsetOnce(const QByteArray& font, const std::vector<char32_t>& codes, std::string& woff2, std::string& error)
{
    struct Cut {
        QByteArray digest;
        std::vector<char32_t> codes;
        std::string woff2;
    };
    constexpr std::size_t kKept = 16;
    static std::deque<Cut> cuts;
    const QByteArray digest = QCryptographicHash::hash(font, QCryptographicHash::Sha256);
    for (const Cut& cut : cuts)
        if (cut.digest == digest && cut.codes == codes) {
            woff2 = cut.woff2;
            return true;
        }
    if (!SubsetFontToWoff2(std::string_view(font.constData(), static_cast<std::size_t>(font.size())), codes, woff2,
                           error))
        return false;
    cuts.push_front({digest, codes, woff2});
    if (cuts.size() > kKept)
        cuts.pop_back();
    return true;
}

bool IsHexDigit(QChar c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads the CSS string that starts at css[at] (a quote), CSS escapes decoded; at ends after it.
std::u32string ReadCssString(const QString& css, qsizetype& at)
{
    std::u32string out;
    const QChar quote = css[at++];
    while (at < css.size() && css[at] != quote) {
        QChar c = css[at];
        if (c == '\n')
            return out; // an unclosed string ends at its line
        if (c != '\\') {
            char32_t code = c.unicode();
            if (c.isHighSurrogate() && at + 1 < css.size() && css[at + 1].isLowSurrogate())
                code = QChar::surrogateToUcs4(c, css[++at]);
            out += code;
            ++at;
            continue;
        }
        ++at;
        if (at >= css.size())
            break;
        if (IsHexDigit(css[at])) {
            char32_t code = 0;
            int digits = 0;
            while (digits < 6 && at < css.size() && IsHexDigit(css[at])) {
                code = code * 16 + static_cast<char32_t>(QString(css[at]).toUInt(nullptr, 16));
                ++digits;
                ++at;
            }
            if (at < css.size() && css[at].isSpace())
                ++at;
            // What a browser shows for a code that is no character.
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                code = 0xFFFD;
            out += code;
        } else if (css[at] == '\n') {
            ++at; // a line continued
        } else {
            out += css[at++].unicode();
        }
    }
    if (at < css.size())
        ++at;
    return out;
}

// Skips a comment or a string at css[at], if one starts there; true when it did.
bool SkipCommentOrString(const QString& css, qsizetype& at)
{
    if (css[at] == '/' && at + 1 < css.size() && css[at + 1] == '*') {
        const qsizetype end = css.indexOf(QStringLiteral("*/"), at + 2);
        at = end < 0 ? css.size() : end + 2;
        return true;
    }
    if (css[at] == '"' || css[at] == '\'') {
        ReadCssString(css, at);
        return true;
    }
    return false;
}

// From css[at] to the end of the block or statement that starts there: past the '}' that
// closes the first '{', or past a ';' met before any '{'.
qsizetype EndOfBlock(const QString& css, qsizetype at)
{
    int depth = 0;
    while (at < css.size()) {
        if (SkipCommentOrString(css, at))
            continue;
        const QChar c = css[at++];
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth <= 0)
            return at;
        else if (c == ';' && depth == 0)
            return at;
    }
    return at;
}

bool SelectorForClasses(QString selector, const QSet<QString>& classes)
{
    static const QRegularExpression pseudo(QStringLiteral("::?[A-Za-z-]+(\\([^)]*\\))?"));
    static const QRegularExpression shape(QStringLiteral("^(\\s*[>+~]?\\s*(\\.[A-Za-z0-9_-]+)+)+\\s*$"));
    static const QRegularExpression className(QStringLiteral("\\.([A-Za-z0-9_-]+)"));
    selector.remove(pseudo);
    if (!shape.match(selector).hasMatch())
        return false;
    for (auto it = className.globalMatch(selector); it.hasNext();)
        if (!classes.contains(it.next().captured(1)))
            return false;
    return true;
}

// White space as a regular expression's \s takes it without Unicode properties.
bool IsPatternSpace(QChar c) { return c == ' ' || (c.unicode() >= 9 && c.unicode() <= 13); }

void Warn(const QString& message) { std::fprintf(stderr, "qnhost: warning: %s\n", message.toUtf8().constData()); }

} // namespace

qsizetype ContentPropertyEnd(const QString& css, qsizetype at)
{
    const auto rest = [&css](qsizetype p) -> qsizetype {
        if (!QStringView(css).mid(p).startsWith(QLatin1String("content")))
            return -1;
        p += 7;
        while (p < css.size() && IsPatternSpace(css[p]))
            ++p;
        return p < css.size() && css[p] == ':' ? p + 1 : -1;
    };
    if (at == 0)
        if (const qsizetype end = rest(0); end >= 0)
            return end;
    const QChar c = css[at];
    return c == '{' || c == ';' || IsPatternSpace(c) ? rest(at + 1) : -1;
}

QSet<QString> MarkupClasses(const QString& html)
{
    static const QRegularExpression attribute(QStringLiteral("\\sclass=\"([^\"]*)\""));
    // Made once: compiling a pattern costs more than matching every attribute of a page.
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QSet<QString> classes;
    for (auto it = attribute.globalMatch(html); it.hasNext();) {
        const QString value = it.next().captured(1).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        for (const QString& name : value.split(spaces, Qt::SkipEmptyParts))
            classes.insert(name);
    }
    return classes;
}

std::vector<char32_t> ContentCodes(const QString& css)
{
    std::vector<char32_t> codes;
    qsizetype at = 0;
    while (at < css.size()) {
        if (SkipCommentOrString(css, at))
            continue;
        const qsizetype end = ContentPropertyEnd(css, at);
        if (end < 0) {
            ++at;
            continue;
        }
        at = end;
        // The value's strings, up to the end of the declaration.
        while (at < css.size() && css[at] != ';' && css[at] != '}') {
            if (css[at] == '"' || css[at] == '\'') {
                for (const char32_t c : ReadCssString(css, at))
                    codes.push_back(c);
            } else if (!SkipCommentOrString(css, at)) {
                ++at;
            }
        }
    }
    return codes;
}

QString RulesForClasses(const QString& css, const QSet<QString>& classes)
{
    QString out;
    qsizetype at = 0;
    while (at < css.size()) {
        if (css[at].isSpace()) {
            ++at;
            continue;
        }
        if (SkipCommentOrString(css, at))
            continue;
        const qsizetype start = at;
        const qsizetype end = EndOfBlock(css, at);
        at = end;
        if (css[start] == '@')
            continue;
        const qsizetype open = css.indexOf('{', start);
        // A block the text leaves open is no rule: copied, it would take in the page's rules
        // that follow it.
        if (open < 0 || open >= end || css[end - 1] != '}')
            continue;
        QStringList kept;
        for (const QString& selector : css.mid(start, open - start).split(','))
            if (SelectorForClasses(selector, classes))
                kept << selector.trimmed();
        if (!kept.isEmpty())
            out += kept.join(',') + css.mid(open, end - open) + QStringLiteral("\r\n");
    }
    return out;
}

QString PublishIconFont(const PageIconFont& font, const QString& outDir, bool full, QSet<QString>& taken)
{
    const QFileInfo info(font.source);
    auto freeName = [&](const QString& base, const QString& suffix) {
        QString name = base + suffix;
        for (int n = 2; taken.contains(name); ++n)
            name = base + QStringLiteral("-%1").arg(n) + suffix;
        taken.insert(name);
        return name;
    };
    auto face = [&](const QString& file, const QString& format) {
        return QStringLiteral("@font-face\r\n{\r\n   font-family: %1;\r\n   src: url(%2) format(\"%3\");\r\n}\r\n")
            .arg(CssString(font.family), CssString(file), format);
    };
    if (!full) {
        const QByteArray bytes = ReadSiteResource(font.source, platform::kMaxFontFileSize);
        std::string woff2, error;
        if (SubsetOnce(bytes, font.codes, woff2, error)) {
            const QString name = freeName(info.completeBaseName(), QStringLiteral(".woff2"));
            WriteSiteFile(outDir, name, QByteArray(woff2.data(), static_cast<qsizetype>(woff2.size())));
            return face(name, QStringLiteral("woff2"));
        }
        Warn(QStringLiteral("%1: %2; the whole font is published").arg(font.source, QString::fromStdString(error)));
    }
    const QString name = freeName(info.completeBaseName(), '.' + info.suffix());
    CopySiteFile(font.source, outDir, name, platform::kMaxFontFileSize);
    return face(name, QStringLiteral("truetype"));
}
