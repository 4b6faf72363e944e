// qnhost font add, list and remove: the font library's folders, made from fonts as they ship.
#include <QDir>
#include <QFileInfo>
#include <filesystem>

#include "font_import/font_library.h"
#include "host/cli/commands.h"
#include "host/font/font_libraries.h"
#include "host/project/answer_json.h"
#include "platform/std_streams.h"

namespace {

// A summary names at most this many of the rules it left out; the rest are counted.
constexpr std::size_t kProblemsShown = 20;

std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }
QString FromStd(const std::string& s) { return QString::fromStdString(s); }

// The library font add and font remove change: the user's, never the packaged one.
std::filesystem::path WritableLibrary(const FontLibraries& libraries, const char* command)
{
    // Refused only when the folder was named and is the packaged one. A default folder that
    // happens to be the packaged one passes, which is why CommandFontRemove makes its own check
    // for built-in libraries.
    if (libraries.refusesChanges())
        throw HostError{QStringLiteral("%1: %2 is the packaged font library, which comes with qnhost and is not "
                                       "changed; %1 works on your own (by default %3, or the one --font-library "
                                       "or %4 names)")
                            .arg(QLatin1String(command), libraries.packagedFolder(), DefaultUserFontLibrary(),
                                 QLatin1String(kFontLibraryVariable)),
                        1};
    return FsPath(libraries.userFolder());
}

// What font list shows in its ICONS column and --json's "icons".
QString IconsText(const FontLibraryInfo& library)
{
    // The order of the tests matters: a built-in library is called so whatever its map is like,
    // and the count is read only once it is known to be there.
    if (library.builtIn)
        return QStringLiteral("built-in");
    if (!library.hasMap)
        return QStringLiteral("no map");
    if (!library.icons)
        return QStringLiteral("unreadable map");
    return QString::number(*library.icons);
}

QString Plural(std::size_t n, const char* one, const char* many)
{
    // With "icon" and "icons", 1 gives "1 icon" while 0 and 2 give "0 icons" and "2 icons".
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

// The options are checked and the target folder settled before AddFontLibrary runs, so a command
// refused here has not yet called it. Options that contradict each other throw HostError with 2; a
// refused folder or a failed import throws it with 1.
int CommandFontAdd(const FontAddArgs& args)
{
    if (!args.css.isEmpty() && !args.map.isEmpty())
        throw HostError{QStringLiteral("give the icon names by --css or by --map, not both"), 2};
    // Standard input can be read to its end only once, so two inputs cannot share it. Each test
    // adds 0 or 1, and an option left empty is not counted.
    int fromStandardInput = 0;
    for (const QString& input : {args.font, args.css, args.map})
        fromStandardInput += !input.isEmpty() && platform::MeansStandardInput(FsPath(input));
    if (fromStandardInput > 1)
        throw HostError{QStringLiteral("only one of FONT, --css and --map can be read from standard input"), 2};
    FontAddOptions options;
    options.font = FsPath(args.font);
    options.stylesheet = FsPath(args.css);
    options.nameMap = FsPath(args.map);
    // Set only when a prefix was given, so one given as empty text is still passed on, unlike one
    // left out.
    if (args.prefix)
        options.prefix = args.prefix->toStdString();
    options.name = args.name.toStdString();
    const FontLibraries libraries(args);
    options.fontLibrary = WritableLibrary(libraries, "font add");
    options.force = args.force;

    FontAddReport report;
    try {
        report = AddFontLibrary(options);
    } catch (const FontLibraryError& e) {
        throw HostError{FromStd(e.what()), 1};
    }

    // One arg call fills in all three texts together. With chained calls, a folder or source name
    // that contains "%2" would itself be taken for a place to fill.
    QString out =
        QStringLiteral("%1: %2 from %3")
            .arg(FromStd(report.folder.string()), Plural(report.icons, "icon", "icons"), FromStd(report.source));
    if (report.prefix)
        out += QStringLiteral(" (class prefix \"%1\")").arg(FromStd(*report.prefix));
    if (QFileInfo(libraries.packagedFolder() + '/' + FromStd(report.folder.filename().string())).isDir())
        out += QStringLiteral(" (hides the packaged library of that name)");
    out += '\n';
    if (!report.problems.empty()) {
        // At most one of the two is set, as both together were refused above. With neither, what
        // was left out is counted as glyphs.
        const bool css = !options.stylesheet.empty(), json = !options.nameMap.empty();
        out += QStringLiteral("left out %1:\n")
                   .arg(css    ? Plural(report.problems.size(), "rule", "rules")
                        : json ? Plural(report.problems.size(), "entry", "entries")
                               : Plural(report.problems.size(), "glyph", "glyphs"));
        // With 23 problems, 20 are listed and the line after the loop says "and 3 more". A problem
        // whose line is 0 is shown without a line number.
        for (std::size_t i = 0; i < report.problems.size() && i < kProblemsShown; ++i) {
            const ReadProblem& p = report.problems[i];
            out += p.line > 0 ? QStringLiteral("  line %1: %2\n").arg(p.line).arg(FromStd(p.what))
                              : QStringLiteral("  %1\n").arg(FromStd(p.what));
        }
        if (report.problems.size() > kProblemsShown)
            out += QStringLiteral("  and %1 more\n").arg(report.problems.size() - kProblemsShown);
    }
    // Quiet drops the whole summary, the left-out problems included; the result is 0 either way,
    // so problems alone do not make the command fail.
    if (!args.quiet)
        WriteOut(out);
    return 0;
}

int CommandFontList(const FontListArgs& args)
{
    const FontLibraries libraries(args);
    // A row joins two views of one library: entry tells where it was found and whether it is
    // hidden, info what ListFontLibraries read from it.
    struct Row {
        FontLibraryEntry entry;
        FontLibraryInfo info;
    };
    std::vector<Row> rows;
    // Goes through the folders in look-up order, so the user's rows come before the packaged ones.
    // The two views are matched by full folder path, because a name found in both folders would
    // match twice. A library that only one of the views knows gets no row.
    for (const QString& folder : libraries.folders()) {
        std::vector<FontLibraryInfo> infos;
        try {
            infos = ListFontLibraries(FsPath(folder));
        } catch (const FontLibraryError& e) {
            throw HostError{FromStd(e.what()), 1};
        }
        const QList<FontLibraryEntry> entries = libraries.libraries();
        for (FontLibraryInfo& info : infos)
            for (const FontLibraryEntry& e : entries)
                if (e.folder == folder + '/' + FromStd(info.name))
                    rows.push_back({e, std::move(info)});
    }

    if (args.json) {
        JsonValue answer = JsonAnswer("qnhostFonts");
        JsonValue folders = JsonValue::Array();
        const bool both = !libraries.userIsPackaged();
        // Both folders are reported, the user's first, even one that does not exist. When they are
        // the same folder the loop runs once and user is false, so it appears once, as packaged.
        for (int i = 0; i < (both ? 2 : 1); ++i) {
            const bool user = i == 0 && both;
            const QString path = user ? libraries.userFolder() : libraries.packagedFolder();
            folders.append(JsonValue::Object()
                               .add("source", SourceName(user ? FontLibrarySource::user : FontLibrarySource::packaged))
                               .add("path", path)
                               .add("exists", QFileInfo(path).isDir())
                               .add("changedByFontAdd", user));
        }
        answer.add("fontLibraries", std::move(folders));
        JsonValue list = JsonValue::Array();
        for (const Row& r : rows) {
            // An unknown icon count or family becomes a default JsonValue instead of 0 or empty
            // text, so a reader can tell "not known" from "none".
            list.append(
                JsonValue::Object()
                    .add("name", r.entry.name)
                    .add("source", SourceName(r.entry.source))
                    .add("folder", r.entry.folder)
                    .add("hidden", r.entry.hidden)
                    .add("builtIn", r.info.builtIn)
                    .add("icons", r.info.icons ? JsonValue(static_cast<std::int64_t>(*r.info.icons)) : JsonValue())
                    .add("hasMap", r.info.hasMap)
                    .add("family", r.info.family.empty() ? JsonValue() : JsonValue(FromStd(r.info.family))));
        }
        answer.add("libraries", std::move(list));
        WriteOut(QString::fromUtf8(answer.text()));
        return 0;
    }

    // The headings are the table's first row, so the width loop below counts them too: the LIBRARY
    // column takes at least 7 characters plus the 2 that separate columns.
    QList<QStringList> table = {
        {QStringLiteral("LIBRARY"), QStringLiteral("ICONS"), QStringLiteral("FAMILY"), QStringLiteral("SOURCE")}};
    for (const Row& r : rows)
        table.append({r.entry.name, IconsText(r.info),
                      r.info.family.empty() ? QStringLiteral("-") : FromStd(r.info.family),
                      SourceName(r.entry.source) + (r.entry.hidden ? QStringLiteral(", hidden by yours") : QString())});
    // Only three widths are needed: SOURCE is the last column and is written without padding.
    int widths[3] = {0, 0, 0};
    for (const QStringList& row : table)
        for (int c = 0; c < 3; ++c)
            widths[c] = std::max(widths[c], static_cast<int>(row[c].size()));
    QString out;
    for (const QStringList& row : table)
        out += row[0].leftJustified(widths[0] + 2) + row[1].leftJustified(widths[1] + 2) +
               row[2].leftJustified(widths[2] + 2) + row[3] + '\n';
    // Both places are named even when the table holds nothing but its headings, so the user can
    // see where libraries were looked for.
    out += QStringLiteral("\nuser:     %1%2\npackaged: %3\n")
               .arg(libraries.userFolder(),
                    QFileInfo(libraries.userFolder()).isDir() ? QString() : QStringLiteral(" (none yet)"),
                    libraries.userIsPackaged() ? QStringLiteral("(the same folder)") : libraries.packagedFolder());
    WriteOut(out);
    return 0;
}

// Explains the refusals it can recognise first, then leaves the removal to RemoveFontLibrary.
int CommandFontRemove(const FontRemoveArgs& args)
{
    const FontLibraries libraries(args);
    const std::filesystem::path library = WritableLibrary(libraries, "font remove");
    const QString& name = args.name;
    // Installed under the user's own data folder, the fonts that come with qnhost share it.
    if (libraries.userIsPackaged()) {
        std::vector<FontLibraryInfo> infos;
        try {
            infos = ListFontLibraries(library);
        } catch (const FontLibraryError&) {
        }
        // Only built-in libraries are held back here; others in the shared folder, such as those
        // font add made, can still be removed.
        for (const FontLibraryInfo& info : infos)
            if (FromStd(info.name) == name && info.builtIn)
                throw HostError{QStringLiteral("%1/%2: comes with qnhost, which is installed in this folder, and is "
                                               "not removed")
                                    .arg(libraries.userFolder(), name),
                                1};
    }
    // A name counts as the user's own only if it is a plain, visible folder name there: "a/b" and
    // ".x" do not. The result only decides whether the message about packaged libraries may apply;
    // a name found in neither folder still goes on to RemoveFontLibrary.
    const bool mine = QFileInfo(libraries.userFolder() + '/' + name).isDir() && !name.startsWith('.') &&
                      !name.contains('/') && name != QLatin1String("..");
    if (!mine) {
        const QString packaged = libraries.packagedFolder() + '/' + name;
        if (!name.isEmpty() && !name.contains('/') && !name.startsWith('.') && QFileInfo(packaged).isDir())
            throw HostError{QStringLiteral("%1: is a packaged library, which comes with qnhost and is not removed; "
                                           "your font library (%2) has no library of that name")
                                .arg(packaged, libraries.userFolder()),
                            1};
    }
    try {
        RemoveFontLibrary(library, name.toStdString());
    } catch (const FontLibraryError& e) {
        throw HostError{FromStd(e.what()), 1};
    }
    QString out = QStringLiteral("removed %1").arg(FromStd((library / name.toStdString()).string()));
    // folderOf reads the folders afresh, so this must come after the removal. With the user's copy
    // gone, a library still found under the name is the packaged one it was hiding.
    if (const QString shown = libraries.folderOf(name); !shown.isEmpty())
        out += QStringLiteral("; the packaged library %1 shows again").arg(shown);
    if (!args.quiet)
        WriteOut(out + '\n');
    return 0;
}
