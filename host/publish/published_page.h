// The published page: index.html, with the page's whole stylesheet in it, and index.js beside
// it, made from what publishing gathered (host/publish/publish_site.h). The page's stylesheet is
// built here alone: the icon fonts' @font-face rules, the rules of the icon classes the menus
// use, each object's place and the module's stylesheet for it, the breakpoints and the page
// layer's rules.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One object's share of the page, with the placeholders already replaced.
struct PublishedObject {
    QString name;
    int left = 0, top = 0, width = 0, height = 0;
    QString html;
    QString css;
    QString script;
    QString label; // the toggle button's accessible name
};

// An icon font beside the page, under the family the stylesheets ask for, with the class rules
// drawn in it that the page's stylesheet carries (Font Awesome's for the classes the menus use;
// empty for a font-library font, whose rules are the objects' own).
struct PageFontFace {
    QString family;
    QString file;   // beside the page
    QString format; // "woff2", "truetype"
    QString rules;  // one rule a line, CR LF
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
    QStringList headLinks;         // stylesheet files beside the page, before the page's own
    QList<PageFontFace> fontFaces; // first in the page's stylesheet
    QList<PublishedObject> objects;
    QList<PublishedBreakpoint> breakpoints;
    // Script files beside the page, run in this order before the page's own, all deferred: they
    // load while the page is drawn and run once it is parsed.
    QStringList scripts;
};

// The page's own script file, "index.js" (made when first asked for, not at every start-up).
const QString& PageScriptName();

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

// A CSS string literal.
QString CssString(const QString& text);
