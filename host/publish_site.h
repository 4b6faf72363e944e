// Writing a published site: the page and the files beside it. Every name that comes from the
// project or the module is checked before it is joined to the output folder, so publishing
// writes only inside that folder.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// One object's share of the page, with the placeholders already replaced.
struct PublishedObject {
    QString name;
    int left = 0, top = 0, width = 0, height = 0;
    QString html;
    QString css;
    QString script;
};

struct PublishedBreakpoint {
    int maxWidth = 0;
    QString css; // every object's text for this breakpoint
};

struct PublishedPage {
    QString title;
    QStringList headLinks; // stylesheet files beside the page
    QString fontFaces;     // @font-face rules of the font-library fonts
    QList<PublishedObject> objects;
    QList<PublishedBreakpoint> breakpoints;
    QStringList scripts; // script files beside the page, loaded in this order
};

// The whole index.html text, CR LF line ends.
QString PageText(const PublishedPage& page);

// Whether a name can stand as an element id and in a CSS selector without escaping.
bool IsElementName(const QString& name);
// Whether a name is one plain file name: no separator, not "." or "..".
bool IsPlainFileName(const QString& name);

// Writes bytes to folder/name through a temporary file, never through a link found there
// (host/safe_output.h); throws HostError naming the file.
void WriteSiteFile(const QString& folder, const QString& name, const QByteArray& bytes);
// Copies the regular file source to folder/name in pieces, replacing what is there (a link
// included, which is never followed); a source larger than maxSize is refused. Throws
// HostError naming the file.
void CopySiteFile(const QString& source, const QString& folder, const QString& name,
                  std::uint64_t maxSize = ~std::uint64_t{0});
// The bytes of a regular file of at most maxSize bytes; throws HostError naming the file.
QByteArray ReadSiteResource(const QString& path, std::uint64_t maxSize);

// Font Awesome's class stylesheet with its @font-face rule pointing at the TrueType font
// published beside it.
QByteArray FontAwesomeStylesheet(const QByteArray& original, const QString& fontFile);
// A CSS string literal.
QString CssString(const QString& text);
