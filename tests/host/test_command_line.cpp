// qnhost's command line: misuse, help and version as a user meets them, and the texts made
// from the command table (README table, completion script, manual page).
#include <gtest/gtest.h>

#include "host/cli/command_line.h"
#include "host/cli/command_parts.h"
#include "host/cli/command_table.h"
#include "host/cli/commands.h"
#include "tests/host/qnhost_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Starts the built qnhost as a separate process and checks its exit code and both output streams,
// then holds the README table, the completion script and the manual page against CommandTable.
// Since the README and manual tests walk that table, a command added or changed there fails them
// until the texts follow. ReadText returns an empty string for a file it cannot open, so the
// checks on the text fail instead. The last two tests also need bash and groff, and the generated
// files in the build folder.
QString ReadText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(QnhostCommandLine, MisuseHelpAndVersionTable)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);

    enum Stream { out, err };
    struct Case {
        QStringList args;
        int exitCode;
        Stream stream;
        QStringList expect; // each a part of that stream
    };
    const Case cases[] = {
        {{"links", project, "--objcet", "Nope"},
         2,
         err,
         {"links: unknown option --objcet (did you mean --object?)", "usage: qnhost links PROJECT [--object NAME]"}},
        // Options before the command: the program's own, or the command's to judge.
        {{"--verison"},
         2,
         err,
         {"qnhost: unknown option --verison (did you mean --version?)\n", "usage: qnhost COMMAND"}},
        {{"--quiet", "info", project},
         2,
         err,
         {"qnhost: info: unknown option --quiet\n", "usage: qnhost info PROJECT [--json]\n"}},
        {{"--object", "Velquor1", "links", project}, 0, out, {"Velquor1 7\n"}},
        // An empty value and a value of the wrong kind name the command and show its usage.
        {{"publish", project, "--out="},
         2,
         err,
         {"qnhost: publish: option --out needs a value, not an empty one\n",
          "usage: qnhost publish PROJECT --out DIR"}},
        {{"links", project, "--object", ""}, 2, err, {"links: option --object needs a value, not an empty one"}},
        {{"serve", project, "--port", "abc"},
         2,
         err,
         {"qnhost: serve: option --port needs an integer, not \"abc\"\n", "usage: qnhost serve PROJECT [--port N]",
          "Run \"qnhost help serve\""}},
        {{"preview", project, "--out", "x.png", "--dpi", "0"},
         2,
         err,
         {"qnhost: preview: --dpi must be between 1 and 4800, not 0\n", "usage: qnhost preview"}},
        {{"links", project, "-q"}, 2, err, {"links: unknown option -q"}},
        {{"set-link", project, "0", "mailto:a@b.c", "-q"}, 0, out, {}},
        {{"links", project, "extra"}, 2, err, {"unexpected argument \"extra\"", "usage: qnhost links"}},
        {{"links"}, 2, err, {"links: missing PROJECT"}},
        {{"publish", project, "--out"}, 2, err, {"option --out needs a value", "usage: qnhost publish PROJECT"}},
        {{"publish", project}, 2, err, {"publish: missing --out DIR"}},
        {{"new", "--force=yes", project}, 2, err, {"option --force takes no value"}},
        {{"output", project, "-x", "--what", "html"}, 2, err, {"unknown option -x"}},
        {{"pubilsh", project}, 2, err, {"unknown command \"pubilsh\" (did you mean publish?)"}},
        {{"frobnicate"}, 2, err, {"unknown command \"frobnicate\"\n"}},
        {{}, 2, err, {"usage: qnhost COMMAND"}},
        {{"--bogus"}, 2, err, {"usage: qnhost COMMAND"}},
        {{"help", "publish"},
         0,
         out,
         {"usage: qnhost publish PROJECT --out DIR [--jquery FILE] [--full-fonts] [--plain]\n    [--keep-going] "
          "[--quiet]\n",
          "--module PATH", "  -q, --quiet", "Examples:\n  qnhost publish site.qnp --out site\n"}},
        {{"publish", "--help"},
         0,
         out,
         {"usage: qnhost publish PROJECT --out DIR [--jquery FILE] [--full-fonts] [--plain]\n"
          "    [--keep-going] [--quiet]\n"}},
        {{"--help", "publish"},
         0,
         out,
         {"usage: qnhost publish PROJECT --out DIR [--jquery FILE] [--full-fonts] [--plain]\n"
          "    [--keep-going] [--quiet]\n"}},
        {{"--help", "font", "add"}, 0, out, {"usage: qnhost font add FONT"}},
        {{"--help", "font"}, 0, out, {"qnhost font remove NAME [--quiet]\n"}},
        {{"--help", "pubish"}, 2, err, {"unknown command \"pubish\" (did you mean publish?)"}},
        {{"help", "font", "ad"}, 2, err, {"help: unknown command \"font ad\" (did you mean font add?)"}},
        {{"links", project, "--objcet", "-h"}, 0, out, {"usage: qnhost links PROJECT [--object NAME] [--json]\n"}},
        {{"help", "pubish"}, 2, err, {"help: unknown command \"pubish\" (did you mean publish?)"}},
        {{"--help"}, 0, out, {"publish PROJECT --out DIR [--jquery FILE]", "--fontawesome DIR", "--version"}},
        {{"help"}, 0, out, {"set-link PROJECT N URL [--object NAME] [--quiet]"}},
        {{"--version"}, 0, out, {"qnhost " QNHOST_VERSION "\n", "module: Velquor, version 11"}},
        {{"--version", "--module", dir.filePath("none.qnx64")},
         0,
         out,
         {"qnhost " QNHOST_VERSION "\n", "module: version unknown"}},
        // Both spellings of a value; a value may start with a minus sign.
        {{"links", project, "--object=Velquor1"}, 0, out, {"Velquor1 7\n"}},
        {{"--module", VELQUOR_MODULE_PATH, "links", project}, 0, out, {"Velquor1 7\n"}},
        {{"--module=" VELQUOR_MODULE_PATH "x", "links", project}, 1, err, {"cannot load module"}},
        {{"output", project, "--what=breakpoint-css", "--breakpoint", "-1", "--height=40"},
         0,
         out,
         {"font-size: 24px;"}},
        // A new object has sizes for the default layout only: the empty output is explained.
        {{"output", project, "--what", "breakpoint-css", "--breakpoint", "0", "--height", "40"},
         0,
         err,
         {"object Velquor1 holds no sizes for breakpoint 0"}},
    };
    for (const Case& c : cases) {
        const QnhostRun r = Qnhost(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << what << "\n" << r.err.toStdString();
        const QString& stream = c.stream == out ? r.out : r.err;
        const QString& other = c.stream == out ? r.err : r.out;
        for (const QString& e : c.expect)
            EXPECT_TRUE(stream.contains(e)) << what << ": no \"" << e.toStdString() << "\" in\n"
                                            << stream.toStdString();
        EXPECT_TRUE(other.isEmpty()) << what << ": the other stream holds\n" << other.toStdString();
    }
}

// The parser writes each argument and option into the typed field the table names for it,
// wherever on the line it stands, and leaves the others at what the command does without them.
TEST(QnhostCommandLine, EachValueLandsInItsTypedField)
{
    std::vector<std::shared_ptr<const SessionArgs>> kept; // each parse's arguments, alive to the end
    const auto parse = [&kept](const QStringList& words) -> const SessionArgs& {
        const CommandLine line = ParseCommandLine(words);
        EXPECT_NE(line.command, nullptr) << words.join(' ').toStdString();
        kept.push_back(line.args);
        return *line.args;
    };
    const auto& publish = static_cast<const PublishArgs&>(parse(
        {"--module", "m.qnx64", "publish", "p.qnp", "-q", "--out", "site", "--keep-going", "--font-library", "lib"}));
    EXPECT_EQ(publish.project, "p.qnp");
    EXPECT_EQ(publish.out, "site");
    EXPECT_TRUE(publish.keepGoing && publish.quiet);
    EXPECT_FALSE(publish.fullFonts || publish.plain);
    EXPECT_TRUE(publish.jquery.isEmpty());
    EXPECT_EQ(publish.module, "m.qnx64");
    EXPECT_EQ(publish.fontLibrary, "lib");
    EXPECT_TRUE(publish.fontAwesome.isEmpty());

    const auto& output = static_cast<const OutputArgs&>(
        parse({"output", "p.qnp", "--what", "breakpoint-css", "--breakpoint", "-1", "--height", "40"}));
    EXPECT_EQ(output.what, OutputKind::breakpointCss);
    EXPECT_EQ(output.breakpoint, -1);
    EXPECT_EQ(output.height, 40);
    EXPECT_FALSE(output.loadBreakpoint);
    EXPECT_EQ(static_cast<const OutputArgs&>(parse({"output", "p.qnp", "--what", "library"})).what,
              OutputKind::library);

    const auto& preview = static_cast<const PreviewArgs&>(parse({"preview", "p.qnp", "--out", "-", "--width", "7"}));
    EXPECT_EQ(preview.width, 7);
    EXPECT_FALSE(preview.height);
    EXPECT_EQ(preview.dpi, 96);
    EXPECT_EQ(static_cast<const ExportArgs&>(parse({"export", "p.qnp"})).out, "-");

    // Free text may be empty, and is then given, unlike an option left out.
    const auto& font = static_cast<const FontAddArgs&>(parse({"font", "add", "f.ttf", "--prefix", ""}));
    EXPECT_EQ(font.font, "f.ttf");
    EXPECT_EQ(font.prefix, QString());
    EXPECT_FALSE(static_cast<const FontAddArgs&>(parse({"font", "add", "f.ttf"})).prefix);
    const auto& imported = static_cast<const ImportArgs&>(parse({"import", "p.qnp", "-", "--create", "Footer"}));
    EXPECT_EQ(imported.file, "-");
    EXPECT_EQ(imported.create, QStringLiteral("Footer"));
    const auto& help = static_cast<const HelpArgs&>(parse({"help", "font"}));
    EXPECT_EQ(help.command, QStringLiteral("font"));
    EXPECT_FALSE(help.subcommand);
}

// A part runs the body it names only with the arguments that body takes.
TEST(QnhostCommandLine, APartRefusesArgumentsOfAnotherCommand)
{
    const CommandLine line = ParseCommandLine({"publish", "p.qnp", "--out", "site"});
    ASSERT_NE(line.command, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunCommand<CommandFontList>(*line.command, *line.args), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unexpected failure"), std::string::npos);
}

TEST(QnhostCommandLine, LinksPrintsNoSpaceAfterAnEmptyUrl)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);
    // Links are numbered from 0, so 3 is the fourth row; it puts a row with a URL between rows
    // without one.
    ASSERT_EQ(Qnhost({"set-link", project, "3", "mailto:a@b.c"}).exitCode, 0);
    const QnhostRun r = Qnhost({"links", project});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The line break directly after each number is what catches a trailing space. Only the first
    // five rows are compared.
    EXPECT_TRUE(r.out.startsWith("Velquor1 0\nVelquor1 1\nVelquor1 2\nVelquor1 3 mailto:a@b.c\nVelquor1 4\n"))
        << r.out.toStdString();
}

// The README's command table lists every command with the synopsis and help of the table.
TEST(QnhostCommandLine, ReadmeTableMatchesTheDeclarations)
{
    const QString readme = ReadText(QStringLiteral(VELQUOR_FIXTURES "/../../README.md"));
    const int start = readme.indexOf(QLatin1String("| Command | What it does | Example |"));
    ASSERT_GE(start, 0) << "README has no command table";
    QStringList rows;
    for (const QString& line : readme.mid(start).split('\n').mid(2)) {
        if (!line.startsWith('|'))
            break;
        // | `synopsis` | help | `example` |, with "\|" for a bar inside a cell.
        const QStringList cells = QString(line).replace(QLatin1String("\\|"), QChar(0x1F)).split('|');
        ASSERT_GE(cells.size(), 4) << line.toStdString();
        QString synopsis = cells[1].trimmed();
        synopsis = synopsis.mid(1, synopsis.size() - 2); // the backticks
        rows << QString(synopsis + QStringLiteral(" :: ") + cells[2].trimmed()).replace(QChar(0x1F), '|');
        // The example runs the row's command, as the table reads its words.
        QString example = cells[3].trimmed();
        example = example.mid(1, example.size() - 2).replace(QChar(0x1F), '|');
        const QByteArray exampleLine = example.toUtf8();
        const CommandExample readme{exampleLine.constData(), ""};
        const auto commands = ExampleCommands(readme);
        ASSERT_FALSE(commands.empty()) << example.toStdString();
        try {
            const CommandLine parsed = ParseCommandLine(commands.back());
            ASSERT_NE(parsed.command, nullptr) << example.toStdString();
            const QString name = QLatin1String(parsed.command->name);
            EXPECT_TRUE(synopsis == name || synopsis.startsWith(name + ' ')) << example.toStdString();
        } catch (const UsageError& u) {
            ADD_FAILURE() << example.toStdString() << ": " << u.message.toStdString();
        }
    }
    QStringList declared;
    for (const CommandSpec& c : CommandTable())
        if (!c.hidden)
            declared << Synopsis(c) + QStringLiteral(" :: ") + QLatin1String(c.help);
    EXPECT_EQ(rows.join('\n').toStdString(), declared.join('\n').toStdString());
}

TEST(QnhostCommandLine, CompletionScriptCompletesFromTheTable)
{
    const QString script = QStringLiteral(VELQUOR_BINARY_DIR "/qnhost.bash-completion");
    ASSERT_TRUE(QFile::exists(script));
    struct Case {
        const char* words;
        const char* expect; // the offers, separated by commas
    };
    // A folder of files of every kind the completion tells apart, a project with two objects
    // and a font library of the user's beside the packaged one.
    QTemporaryDir dir;
    for (const char* name : {"site.qnp", "menu.json", "icons.woff2", "icons.css", "bu.png", "bu.txt", "x.qnx64"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkpath("build");
    QDir(dir.path()).mkpath("data/velquor/font-library/My Icons");
    ASSERT_EQ(Qnhost({"new", dir.filePath("site.qnp"), "--force", "-q"}).exitCode, 0);
    QProcess exporter;
    exporter.start(QStringLiteral(QNHOST_PATH), {"export", dir.filePath("site.qnp")});
    ASSERT_TRUE(exporter.waitForFinished(20000));
    QFile menu(dir.filePath("menu.json"));
    ASSERT_TRUE(menu.open(QIODevice::WriteOnly));
    menu.write(exporter.readAllStandardOutput());
    menu.close();
    ASSERT_EQ(Qnhost({"import", dir.filePath("site.qnp"), dir.filePath("menu.json"), "--create", "Footer"}).exitCode,
              0);

    const Case cases[] = {
        {"qnhost pub", "publish"},
        {"qnhost --ver", "--version"},
        {"qnhost links site.qnp --ob", "--object"},
        {"qnhost publish site.qnp --mod", "--module"},
        {"qnhost output site.qnp --what break", "breakpoint-css"},
        {"qnhost help set", "set-link"},
        // Each value by its kind: --out is a folder for publish, a PNG for preview.
        {"qnhost preview site.qnp --out bu", "build,bu.png"},
        {"qnhost publish site.qnp --out bu", "build"},
        {"qnhost export site.qnp --out bu", "build,bu.png,bu.txt"},
        {"qnhost import site.qnp m", "menu.json"},
        {"qnhost font add i", "icons.woff2"},
        {"qnhost font add icons.woff2 --css i", "icons.css"},
        {"qnhost font add icons.woff2 --prefix ''", ""},
        {"qnhost set-link site.qnp 3 ''", ""},
        {"qnhost --module x", "x.qnx64"},
        {"qnhost s", "set-link,serve"},
        {"qnhost help font ''", "add,list,remove"},
        {"qnhost help ''", "new,info,links,set-link,output,publish,check,preview,edit,export,import,font,serve,help"},
        // Options of every command before the command, with their values.
        {"qnhost --module x.qnx64 pub", "publish"},
        {"qnhost --font-library=/x font l", "list"},
        // Names qnhost lists: the project's objects, the libraries of both font libraries.
        {"qnhost links site.qnp --object ''", "Velquor1,Footer"},
        {"qnhost links site.qnp --object=F", "--object=Footer"},
        {"qnhost font remove M", "My\\ Icons,Material\\ Icons"},
        {"qnhost font remove 'My\\ '", "My\\ Icons"}, // as typed: the backslash is in the word
    };
    for (const Case& c : cases) {
        QProcess bash;
        bash.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", QFileInfo(QStringLiteral(QNHOST_PATH)).absolutePath() + ':' + env.value("PATH"));
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        bash.setProcessEnvironment(env);
        bash.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"),
                    QStringLiteral("source \"$0\"; COMP_WORDS=(%1); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); "
                                   "_qnhost; printf '%s\\n' \"${COMPREPLY[@]}\"")
                        .arg(QLatin1String(c.words)),
                    script});
        ASSERT_TRUE(bash.waitForFinished(20000));
        QStringList got = QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // Files come as bash lists them; their order is no part of the completion.
        QStringList expected = QString::fromLatin1(c.expect).split(',', Qt::SkipEmptyParts);
        if (QString::fromLatin1(c.words).contains(QLatin1String("--out")) ||
            QString::fromLatin1(c.words).contains(QLatin1String("remove"))) {
            got.sort();
            expected.sort();
        }
        EXPECT_EQ(got.join(',').toStdString(), expected.join(',').toStdString()) << c.words;
    }
}

TEST(QnhostCommandLine, ManualPageIsCleanRoffNamingEveryCommand)
{
    const QString page = QStringLiteral(VELQUOR_BINARY_DIR "/qnhost.1");
    QProcess groff;
    // -z drops the formatted page and -ww turns on all warnings, so what remains is complaints
    // about the source.
    groff.start(QStringLiteral("groff"), {"-man", "-Tutf8", "-ww", "-z", page});
    ASSERT_TRUE(groff.waitForFinished(10000));
    EXPECT_EQ(groff.exitCode(), 0);
    // A warning need not change the exit code, so the error stream has to be empty too.
    EXPECT_EQ(QString::fromUtf8(groff.readAllStandardError()).toStdString(), "");
    const QString text = ReadText(page);
    // Hyphens are escaped in the page, so set-link is looked up as "set\-link". Comparing with
    // !hidden checks both ways: visible commands must appear and hidden ones must not.
    for (const CommandSpec& c : CommandTable())
        EXPECT_EQ(text.contains(QStringLiteral(".B qnhost %1").arg(QString::fromLatin1(c.name).replace('-', "\\-"))),
                  !c.hidden)
            << c.name;
}

// Help fits the width it is read at: 80 columns through a pipe, the terminal's width on one.
TEST(QnhostCommandLine, HelpIsWrappedAtTheTerminalsWidth)
{
    QStringList helps{"--help"};
    for (const CommandSpec& c : CommandTable())
        if (!c.hidden)
            helps << QString::fromLatin1(c.name);
    auto check = [](const QString& text, int width, const QString& what) {
        for (const QString& line : text.split('\n')) {
            // A line may be longer only when it is one word (a long path) after its indent.
            const bool oneWord = !line.trimmed().contains(' ');
            EXPECT_TRUE(line.size() <= width || oneWord) << what.toStdString() << ": " << line.toStdString();
        }
    };
    for (const QString& h : helps) {
        const QnhostRun r = Qnhost(h == QLatin1String("--help") ? QStringList{h} : QStringList{"help"} + h.split(' '));
        ASSERT_EQ(r.exitCode, 0) << h.toStdString();
        check(r.out, 80, h);
    }
    // On a terminal of 60 columns (script(1) gives qnhost one).
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    QProcess p;
    p.start(QStringLiteral("script"),
            {"-qec", QStringLiteral("stty cols 60; %1 help font add").arg(QNHOST_PATH), "/dev/null"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).remove('\r');
    ASSERT_TRUE(out.contains("usage: qnhost font add FONT")) << out.toStdString();
    check(out, 60, QStringLiteral("font add at 60 columns"));
    const QStringList lines = out.split('\n');
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.size() > 50; }))
        << "the text does not use the width\n"
        << out.toStdString();
}

// Every example of the manual page and of --help runs commands of the table as written, and
// every command has one.
TEST(QnhostCommandLine, ExamplesAreCommandsOfTheTable)
{
    const QString page = ReadText(QStringLiteral(VELQUOR_BINARY_DIR "/qnhost.1"));
    QSet<const CommandSpec*> shown;
    for (const CommandExample& e : CommandExamples()) {
        const auto commands = ExampleCommands(e);
        EXPECT_FALSE(commands.empty()) << e.line;
        for (const QStringList& words : commands) {
            try {
                const CommandLine line = ParseCommandLine(words);
                ASSERT_NE(line.command, nullptr) << e.line;
                EXPECT_TRUE(line.help.isEmpty()) << e.line;
                shown.insert(line.command);
                // A long example goes on over lines ending in a backslash, as a shell reads it.
                const QString help = CommandHelpText(*line.command).replace(QStringLiteral(" \\\n      "), " ");
                EXPECT_TRUE(help.contains(QStringLiteral("\n  %1\n").arg(QString::fromUtf8(e.line))))
                    << e.line << " is not in the help of " << line.command->name;
            } catch (const UsageError& u) {
                ADD_FAILURE() << e.line << ": " << u.message.toStdString();
            }
        }
        // As the page writes it: minus signs and backslashes escaped.
        const QString roff = QString::fromUtf8(e.line).replace('\\', QStringLiteral("\\e")).replace('-', "\\-");
        EXPECT_TRUE(page.contains(QStringLiteral("\\fB%1\\fR").arg(roff))) << e.line << " is not on the manual page";
    }
    for (const CommandSpec& c : CommandTable())
        EXPECT_EQ(shown.contains(&c), !c.hidden) << c.name;
    for (const char* section : {".SH EXAMPLES", ".SH FILES", ".SH ENVIRONMENT", ".SH SEE ALSO", "QNHOST_FONT_LIBRARY",
                                "XDG_DATA_HOME", "velquor.pdf", "font\\-library"})
        EXPECT_TRUE(page.contains(QLatin1String(section))) << section;
    // The example lines split as a shell splits them.
    EXPECT_EQ(SplitShellWords(R"(qnhost font remove "Material Design Icons" a\ b 'c d')"),
              (QStringList{"qnhost", "font", "remove", "Material Design Icons", "a b", "c d"}));
}
