// What visitors of a published page will meet, found before publishing: icons and buttons that
// do not stand out (non-text contrast below 3:1), items without a name, menus whose toggles
// share a label, links that go nowhere or to a file that is not there, wheels wider than the
// page's narrowest breakpoint. The checks read plain facts about each object, gathered by
// the check command, so they hold no module or file access of their own.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// An sRGB colour, 0xRRGGBB.
using Rgb = std::uint32_t;

// The contrast ratio of two opaque colours (WCAG: lighter luminance + 0.05 over darker + 0.05).
double ContrastRatio(Rgb a, Rgb b);
// A colour with the given opacity drawn over an opaque one, as a browser blends it (the opacity
// held in 8 bits, each channel rounded).
Rgb Blend(Rgb colour, double opacity, Rgb under);

struct CheckItem {
    QString text;
    QString url; // as stored
    Rgb icon = 0, iconHover = 0;
};

struct CheckObject {
    QString name;
    QString label; // the toggle's accessible name on the page
    std::vector<CheckItem> items;
    Rgb wheel = 0; // the wheel's colour with its opacity over the page
    double wheelOpacity = 1;
    Rgb button = 0, buttonHover = 0; // the button's outer colour: its border, or its fill without one
    Rgb buttonFill = 0, buttonHoverFill = 0;
    Rgb buttonIcon = 0, buttonIconHover = 0;
    int wheelAtNarrowest = 0; // the wheel's size at the narrowest breakpoint
};

struct CheckPage {
    Rgb background = 0xFFFFFF;
    int narrowest = 0; // max-width of the narrowest breakpoint; 0: none
    std::vector<CheckObject> objects;
};

enum class FindingKind {
    iconContrast,
    buttonContrast,
    unnamedItem,
    duplicateLabel,
    emptyLink,
    scriptLink,
    missingFile,
    wheelTooWide
};

struct Finding {
    FindingKind kind;
    QString object;
    int item = 0; // the item's place on the wheel, 1 at the top; 0: the object itself
    QString itemText;
    QString message;
    double ratio = 0; // contrast findings
};

// The kind's name in the JSON output and the manual ("icon-contrast").
QString FindingKindName(FindingKind kind);

// Every finding, object by object in page order, each object's in item order. fileExists
// answers for a file link's path (after file://, backslashes made slashes).
std::vector<Finding> CheckSite(const CheckPage& page, const std::function<bool(const QString&)>& fileExists);

// "OBJECT item N "TEXT": message" or "OBJECT: message", without a line end.
QString FindingLine(const Finding& finding);
// The findings as the answer of `qnhost check --json` (docs/check-json.md); project is the
// project file's absolute path, empty for one read from standard input.
QByteArray FindingsJson(const QString& project, const std::vector<Finding>& findings);
