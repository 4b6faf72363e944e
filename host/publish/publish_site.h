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
    QString label; // the toggle button's accessible name
};

struct PublishedBreakpoint {
    int maxWidth = 0;
    QString css;        // every object's text for this breakpoint
    int buttonSize = 0; // the toggle buttons' size below it
};

// The page and the script of its own beside it. index.html holds the page's stylesheet in one
// <style> element, so that the page draws after one request, and loads its script index.js
// from a file; the page's policy allows that one stylesheet by its hash and scripts only from
// files, so no text of the project can turn into code on the page.
struct PublishedPage {
    QString language = QStringLiteral("en");
    QString title;
    // Content-Security-Policy of the page, written as a <meta> with the hash of the page's
    // stylesheet added as its style-src; empty: none.
    QString policy = QStringLiteral("default-src 'self'");
    // The layer that makes each menu a keyboard and screen-reader widget; off, the page holds
    // the menus exactly as the module gives them.
    bool layer = true;
    QStringList headLinks; // stylesheet files beside the page, before the page's own
    QString fontFaces;     // @font-face rules of the font-library fonts
    QList<PublishedObject> objects;
    QList<PublishedBreakpoint> breakpoints;
    // Script files beside the page, run in this order before the page's own, all deferred: they
    // load while the page is drawn and run once it is parsed.
    QStringList scripts;
};

extern const QString kPageScript; // "index.js"

class HostSession;

struct SiteOptions {
    QString jquery;           // the jQuery file to publish; empty for the one under the assets
    bool plain = false;       // the menus without the page's keyboard and screen-reader layer
    QStringList extraScripts; // script URLs the page loads after the objects' scripts
    bool fullFonts = false;   // icon fonts and their stylesheets whole, as they ship
    // Publish without the linked files that cannot be copied (each is still a warning); when
    // false, one of them fails the publish before anything is written.
    bool keepGoing = false;
};

// Publishes every object of the session's project into outDir, creating it, with the files
// the objects need; throws HostError naming the file or object at fault.
void PublishSite(HostSession& session, const QString& outDir, const SiteOptions& options);

// The texts of index.html (with PageStylesheet in it), of the page's stylesheet and of
// index.js, CR LF line ends.
QString PageText(const PublishedPage& page);
QString PageStylesheet(const PublishedPage& page);
QString PageScript(const PublishedPage& page);

// A file of qnhost's own for the published page (host/publish/page/), CR LF line ends; throws HostError
// when qnhost was built without it.
QByteArray PageResource(const QString& name);

// A stylesheet as the text of a <style> element that no text of it can end early.
QString StyleElementText(QString css);
// The policy's source for a <style> element of that text: 'sha256-BASE64'.
QString StyleHashSource(const QString& text);

// Whether a name can stand as an element id and in a CSS selector without escaping.
bool IsElementName(const QString& name);
// Whether a name is one plain file name: no separator, not "." or "..".
bool IsPlainFileName(const QString& name);

// Writes bytes to folder/name through a temporary file, never through a link found there
// (host/session/safe_output.h); throws HostError naming the file.
void WriteSiteFile(const QString& folder, const QString& name, const QByteArray& bytes);
// Copies the regular file source to folder/name in pieces, replacing what is there (a link
// included, which is never followed); a source larger than maxSize is refused. Throws
// HostError naming the file.
void CopySiteFile(const QString& source, const QString& folder, const QString& name,
                  std::uint64_t maxSize = ~std::uint64_t{0});
// The bytes of a regular file of at most maxSize bytes; throws HostError naming the file.
QByteArray ReadSiteResource(const QString& path, std::uint64_t maxSize);

// Font Awesome's class stylesheet with its @font-face rule pointing at the TrueType font
// published beside it (for full fonts).
QByteArray FontAwesomeStylesheet(const QByteArray& original, const QString& fontFile);
// A CSS string literal.
QString CssString(const QString& text);
