// The icon fonts of a published page. By default each font is cut down to the glyphs the
// page's menus show and written as WOFF2, with only the stylesheet rules those icons need;
// with full fonts the files and the stylesheet are published as they ship.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

struct PageFontFace;

// The class names of every class attribute of the markup, each once.
QSet<QString> MarkupClasses(const QString& html);

// Where "content", white space and a colon end when they start at css[at], or right after a
// '{', ';' or white space at css[at]; -1 when they do not: the match of the pattern
// "(^|[{;\s])content\s*:" anchored at at, found without a pattern (which, tried at every
// offset of a large stylesheet, looked ahead for the colon each time and took seconds).
qsizetype ContentPropertyEnd(const QString& css, qsizetype at);

// The code points of every `content` string of a stylesheet, CSS escapes decoded, in order of
// appearance.
std::vector<char32_t> ContentCodes(const QString& css);

// The rules of a stylesheet that apply to elements of the given classes alone: each selector
// of a rule is kept when it names at least one class and no other class, element, id or
// attribute; a rule without such a selector is left out, as are at-rules (@font-face among
// them) and comments. The rules' declarations stay as they are, one rule a line.
QString RulesForClasses(const QString& css, const QSet<QString>& classes);

// One icon font the page needs: its file, the family the page's stylesheets ask for, and the
// code points shown in that family.
struct PageIconFont {
    QString source;
    QString family;
    std::vector<char32_t> codes;
};

// Writes the font into outDir under a file name not in taken (which it is added to): the
// subset WOFF2 unless full (or when the font cannot be subset, with a warning on stderr), else
// a copy. Returns the face for the page's stylesheet (PageStylesheet writes its rule). Throws
// HostError naming the file at fault.
PageFontFace PublishIconFont(const PageIconFont& font, const QString& outDir, bool full, QSet<QString>& taken);

// Font Awesome's class stylesheet, published whole beside the page (full fonts), with its
// @font-face rule pointing at the TrueType font published beside it.
QByteArray FontAwesomeStylesheet(const QByteArray& original, const QString& fontFile);
