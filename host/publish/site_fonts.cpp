#include "host/publish/site_fonts.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "host/publish/published_page.h"
#include "host/publish/site_files.h"
#include "platform/file_search.h"
#include "web_font/font_subset.h"

namespace {

// The fonts cut last, by the font's bytes and the glyphs kept: qnhost serve publishes again on
// every save, and cutting and compressing a font costs more than the rest of a publish. The
// same font and glyphs give the same bytes; comparing the bytes costs less than a digest of them.
bool SubsetOnce(const QByteArray& font, const std::vector<char32_t>& codes, std::string& woff2, std::string& error)
{
    struct Cut {
        QByteArray font;
        std::vector<char32_t> codes;
        std::string woff2;
    };
    constexpr std::size_t kKept = 16;
    // The fonts the older cuts keep take at most this much (a text font can take tens of MB).
    constexpr qsizetype kKeptFontBytes = 32 * 1024 * 1024;
    static std::deque<Cut> cuts;
    QByteArray kept = font; // one copy of each font, however many cuts of it are kept
    for (const Cut& cut : cuts) {
        if (cut.font.constData() != kept.constData() && cut.font != font)
            continue;
        kept = cut.font;
        if (cut.codes == codes) {
            woff2 = cut.woff2;
            return true;
        }
    }
    if (!SubsetFontToWoff2(std::string_view(font.constData(), static_cast<std::size_t>(font.size())), codes, woff2,
                           error))
        return false;
    cuts.push_front({kept, codes, woff2});
    const auto keptFontBytes = [] {
        qsizetype bytes = 0;
        std::vector<const char*> counted;
        for (const Cut& cut : cuts) {
            if (std::find(counted.begin(), counted.end(), cut.font.constData()) != counted.end())
                continue;
            counted.push_back(cut.font.constData());
            bytes += cut.font.size();
        }
        return bytes;
    };
    while (cuts.size() > kKept || (cuts.size() > 1 && keptFontBytes() > kKeptFontBytes))
        cuts.pop_back();
    return true;
}

bool IsHexDigit(QChar c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

char32_t HexValue(QChar c)
{
    const char16_t u = c.unicode();
    return u <= '9' ? u - '0' : (u | 0x20) - 'a' + 10;
}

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
                code = code * 16 + HexValue(css[at]);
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

// One selector of a rule, read once for every set of classes asked about: whether it names
// classes alone (its pseudo-classes and pseudo-elements aside), and which.
struct ClassSelector {
    QString text; // as the rule gives it, trimmed
    bool classesOnly = false;
    QStringList classNames;
};

ClassSelector ReadSelector(const QString& selector)
{
    static const QRegularExpression pseudo(QStringLiteral("::?[A-Za-z-]+(\\([^)]*\\))?"));
    static const QRegularExpression shape(QStringLiteral("^(\\s*[>+~]?\\s*(\\.[A-Za-z0-9_-]+)+)+\\s*$"));
    static const QRegularExpression className(QStringLiteral("\\.([A-Za-z0-9_-]+)"));
    ClassSelector out;
    out.text = selector.trimmed();
    QString bare = selector;
    bare.remove(pseudo);
    out.classesOnly = shape.match(bare).hasMatch();
    if (out.classesOnly)
        for (auto it = className.globalMatch(bare); it.hasNext();)
            out.classNames << it.next().captured(1);
    return out;
}

bool SelectorForClasses(const ClassSelector& selector, const QSet<QString>& classes)
{
    if (!selector.classesOnly)
        return false;
    for (const QString& name : selector.classNames)
        if (!classes.contains(name))
            return false;
    return true;
}

// A rule of a stylesheet: its selectors and its block, from '{' to '}'.
struct StyleRule {
    std::vector<ClassSelector> selectors;
    QString block;
};

std::vector<StyleRule> ReadRules(const QString& css)
{
    std::vector<StyleRule> rules;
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
        StyleRule rule;
        for (const QString& selector : css.mid(start, open - start).split(','))
            rule.selectors.push_back(ReadSelector(selector));
        rule.block = css.mid(open, end - open);
        rules.push_back(std::move(rule));
    }
    return rules;
}

// White space as a regular expression's \s takes it without Unicode properties.
bool IsPatternSpace(QChar c) { return c == ' ' || (c.unicode() >= 9 && c.unicode() <= 13); }

void Warn(const QString& message) { std::fprintf(stderr, "qnhost: warning: %s\n", message.toUtf8().constData()); }

} // namespace

qsizetype ContentPropertyEnd(const QString& css, qsizetype at)
{
    const auto rest = [&css](qsizetype p) -> qsizetype {
        if (p >= css.size() || css[p] != QLatin1Char('c') ||
            !QStringView(css).mid(p).startsWith(QLatin1String("content")))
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
    // What the pattern \sclass="([^"]*)" finds, each value split at white space, found without
    // a pattern: a page of a hundred menus holds thousands of class attributes.
    const QLatin1String attribute("class=\"");
    QSet<QString> classes;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = html.indexOf(attribute, from);
        if (at < 0)
            break;
        if (at == 0 || !IsPatternSpace(html[at - 1])) {
            from = at + 1;
            continue;
        }
        const qsizetype open = at + attribute.size();
        const qsizetype close = html.indexOf(QLatin1Char('"'), open);
        if (close < 0)
            break;
        const QString value = html.mid(open, close - open).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        qsizetype name = -1;
        for (qsizetype i = 0; i <= value.size(); ++i) {
            if (i < value.size() && !IsPatternSpace(value[i])) {
                if (name < 0)
                    name = i;
                continue;
            }
            if (name >= 0)
                classes.insert(value.mid(name, i - name));
            name = -1;
        }
        from = close + 1;
    }
    return classes;
}

std::vector<char32_t> ContentCodes(const QString& css)
{
    std::vector<char32_t> codes;
    const QChar* text = css.constData();
    qsizetype at = 0;
    while (at < css.size()) {
        // Only these start a comment or a string, or come before a property: any other
        // character is passed at once (a stylesheet of a hundred icon rules is long).
        const char16_t c = text[at].unicode();
        if (at > 0) {
            // Past the first character, a comment or string starts only at these, and a
            // property only after one of the others with a 'c' next.
            if (c == '/' || c == '"' || c == '\'') {
                if (!SkipCommentOrString(css, at))
                    ++at;
                continue;
            }
            if ((c != '{' && c != ';' && !IsPatternSpace(c)) || at + 1 >= css.size() || text[at + 1] != 'c') {
                ++at;
                continue;
            }
        } else if (SkipCommentOrString(css, at)) {
            continue;
        }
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
    // The stylesheet read last, kept: serve cuts the same one on every publish.
    static QString readCss;
    static std::vector<StyleRule> rules;
    if (css != readCss) {
        rules = ReadRules(css);
        readCss = css;
    }
    QString out;
    for (const StyleRule& rule : rules) {
        QStringList kept;
        for (const ClassSelector& selector : rule.selectors)
            if (SelectorForClasses(selector, classes))
                kept << selector.text;
        if (!kept.isEmpty())
            out += kept.join(',') + rule.block + QStringLiteral("\r\n");
    }
    return out;
}

PageFontFace PublishIconFont(const PageIconFont& font, const QString& outDir, bool full, QSet<QString>& taken)
{
    const QFileInfo info(font.source);
    auto freeName = [&](const QString& base, const QString& suffix) {
        QString name = base + suffix;
        for (int n = 2; taken.contains(name); ++n)
            name = base + QStringLiteral("-%1").arg(n) + suffix;
        taken.insert(name);
        return name;
    };
    auto face = [&](const QString& file, const QString& format) { return PageFontFace{font.family, file, format, {}}; };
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
