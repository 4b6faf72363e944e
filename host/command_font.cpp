// qnhost font add, list and remove: the font library's folders, made from fonts as they ship.
#include <QDir>
#include <QFileInfo>
#include <filesystem>

#include "font_import/font_library.h"
#include "host/commands.h"
#include "host/install_layout.h"

namespace {

// A summary names at most this many of the rules it left out; the rest are counted.
constexpr std::size_t kProblemsShown = 20;

// toStdString gives UTF-8 bytes, which a POSIX path takes over unchanged.
std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }
QString FromStd(const std::string& s) { return QString::fromStdString(s); }

// The add, list and remove commands all find the library here, so they agree on the default under
// DefaultAssetDir(). A relative --font-library is resolved against the working directory, and
// messages then show the full path.
std::filesystem::path FontLibraryFolder(const Args& args)
{
    const QString folder =
        args.value(QStringLiteral("font-library"), DefaultAssetDir() + QStringLiteral("/font-library"));
    return FsPath(QFileInfo(folder).absoluteFilePath());
}

QString Plural(std::size_t n, const char* one, const char* many)
{
    // Only exactly 1 takes the singular: 0 gives "0 icons", 1 gives "1 icon".
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

int CommandFontAdd(const Args& args)
{
    // Refused before the library is touched, with exit code 2 because the command line itself is
    // wrong. Errors from the library end with 1.
    if (args.has(QStringLiteral("css")) && args.has(QStringLiteral("map")))
        throw HostError{QStringLiteral("give the icon names by --css or by --map, not both"), 2};
    FontAddOptions options;
    // value(0) gives an empty string when the argument is absent, where indexing would be out of
    // range.
    options.font = FsPath(args.positional.value(0));
    options.stylesheet = FsPath(args.value(QStringLiteral("css")));
    options.nameMap = FsPath(args.value(QStringLiteral("map")));
    // Without --prefix the field keeps the default of FontAddOptions. The other texts are assigned
    // either way and become empty when their option is absent.
    if (args.has(QStringLiteral("prefix")))
        options.prefix = args.value(QStringLiteral("prefix")).toStdString();
    options.name = args.value(QStringLiteral("name")).toStdString();
    options.fontLibrary = FontLibraryFolder(args);
    options.force = args.has(QStringLiteral("force"));

    FontAddReport report;
    try {
        report = AddFontLibrary(options);
    } catch (const FontLibraryError& e) {
        throw HostError{FromStd(e.what()), 1};
    }

    // One arg call fills all three places in a single pass, so a "%2" inside a folder name is not
    // taken for a place marker.
    QString out =
        QStringLiteral("%1: %2 from %3")
            .arg(FromStd(report.folder.string()), Plural(report.icons, "icon", "icons"), FromStd(report.source));
    if (report.prefix)
        out += QStringLiteral(" (class prefix \"%1\")").arg(FromStd(*report.prefix));
    out += '\n';
    if (!report.problems.empty()) {
        // The wording follows where the names came from: rules for a stylesheet, entries for a
        // name map, glyphs when neither was given.
        const bool css = !options.stylesheet.empty(), json = !options.nameMap.empty();
        out += QStringLiteral("left out %1:\n")
                   .arg(css    ? Plural(report.problems.size(), "rule", "rules")
                        : json ? Plural(report.problems.size(), "entry", "entries")
                               : Plural(report.problems.size(), "glyph", "glyphs"));
        // With 23 problems this prints 20 lines, and the line after the loop says "and 3 more".
        // With exactly 20 there is no such line.
        for (std::size_t i = 0; i < report.problems.size() && i < kProblemsShown; ++i) {
            const ReadProblem& p = report.problems[i];
            // A line number of 0 or less means that the problem has no place in a text file, so
            // none is printed.
            out += p.line > 0 ? QStringLiteral("  line %1: %2\n").arg(p.line).arg(FromStd(p.what))
                              : QStringLiteral("  %1\n").arg(FromStd(p.what));
        }
        if (report.problems.size() > kProblemsShown)
            out += QStringLiteral("  and %1 more\n").arg(report.problems.size() - kProblemsShown);
    }
    WriteOut(out);
    return 0;
}

int CommandFontList(const Args& args)
{
    std::vector<FontLibraryInfo> libraries;
    try {
        libraries = ListFontLibraries(FontLibraryFolder(args));
    } catch (const FontLibraryError& e) {
        throw HostError{FromStd(e.what()), 1};
    }
    // The headings are an ordinary first row, so they count towards the column widths and an empty
    // library still prints them.
    QList<QStringList> rows = {{QStringLiteral("LIBRARY"), QStringLiteral("ICONS"), QStringLiteral("FAMILY")}};
    for (const FontLibraryInfo& library : libraries) {
        QString icons;
        // The order matters: the count is dereferenced only in the last branch, after the test
        // above it has ruled out an absent one.
        if (library.builtIn)
            icons = QStringLiteral("built-in");
        else if (!library.hasMap)
            icons = QStringLiteral("no map");
        else if (!library.icons)
            icons = QStringLiteral("unreadable map");
        else
            icons = QString::number(*library.icons);
        rows.append(
            {FromStd(library.name), icons, library.family.empty() ? QStringLiteral("-") : FromStd(library.family)});
    }
    // Only the first two columns are measured and padded. The family comes last and needs no
    // padding, so its length does not matter.
    int widths[2] = {0, 0};
    for (const QStringList& row : rows)
        for (int c = 0; c < 2; ++c)
            widths[c] = std::max(widths[c], static_cast<int>(row[c].size()));
    QString out;
    // Two spaces part the columns: if the longest name has 9 characters, the second column starts
    // after 11.
    for (const QStringList& row : rows)
        out += row[0].leftJustified(widths[0] + 2) + row[1].leftJustified(widths[1] + 2) + row[2] + '\n';
    WriteOut(out);
    return 0;
}

int CommandFontRemove(const Args& args)
{
    const std::filesystem::path library = FontLibraryFolder(args);
    const std::string name = args.positional.value(0).toStdString();
    try {
        RemoveFontLibrary(library, name);
    } catch (const FontLibraryError& e) {
        throw HostError{FromStd(e.what()), 1};
    }
    // The path is joined just for this message. RemoveFontLibrary gets the folder and the name
    // separately, and when it throws nothing is reported as removed.
    WriteOut(QStringLiteral("removed %1\n").arg(FromStd((library / name).string())));
    return 0;
}
