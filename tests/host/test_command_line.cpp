// qnhost's command line: misuse, help and version as a user meets them, and the texts made
// from the command table (README table, completion script, manual page).
#include <gtest/gtest.h>

#include "host/command_line.h"
#include "host/command_table.h"
#include "tests/host/qnhost_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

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
         {"usage: qnhost publish PROJECT --out DIR [--jquery FILE] [--full-fonts] [--plain] [--keep-going]\n",
          "--module PATH"}},
        {{"publish", "--help"},
         0,
         out,
         {"usage: qnhost publish PROJECT --out DIR [--jquery FILE] [--full-fonts] [--plain] [--keep-going]\n"}},
        {{"links", project, "--objcet", "-h"}, 0, out, {"usage: qnhost links PROJECT [--object NAME]\n"}},
        {{"help", "pubish"}, 2, err, {"help: unknown command \"pubish\" (did you mean publish?)"}},
        {{"--help"}, 0, out, {"publish PROJECT --out DIR [--jquery FILE]", "--fontawesome DIR", "--version"}},
        {{"help"}, 0, out, {"set-link PROJECT N URL [--object NAME]"}},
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

TEST(QnhostCommandLine, LinksPrintsNoSpaceAfterAnEmptyUrl)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);
    ASSERT_EQ(Qnhost({"set-link", project, "3", "mailto:a@b.c"}).exitCode, 0);
    const QnhostRun r = Qnhost({"links", project});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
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
        const char* expect;
    };
    const Case cases[] = {
        {"qnhost pub", "publish"},
        {"qnhost --ver", "--version"},
        {"qnhost links p.qnp --ob", "--object"},
        {"qnhost publish p.qnp --mod", "--module"},
        {"qnhost output p.qnp --what break", "breakpoint-css"},
        {"qnhost help set", "set-link"},
    };
    for (const Case& c : cases) {
        QProcess bash;
        bash.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"),
                    QStringLiteral("source \"$0\"; COMP_WORDS=(%1); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); "
                                   "_qnhost; echo \"${COMPREPLY[*]}\"")
                        .arg(QLatin1String(c.words)),
                    script});
        ASSERT_TRUE(bash.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(bash.readAllStandardOutput()).trimmed().toStdString(), c.expect) << c.words;
    }
}

TEST(QnhostCommandLine, ManualPageIsCleanRoffNamingEveryCommand)
{
    const QString page = QStringLiteral(VELQUOR_BINARY_DIR "/qnhost.1");
    QProcess groff;
    groff.start(QStringLiteral("groff"), {"-man", "-Tutf8", "-ww", "-z", page});
    ASSERT_TRUE(groff.waitForFinished(10000));
    EXPECT_EQ(groff.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(groff.readAllStandardError()).toStdString(), "");
    const QString text = ReadText(page);
    for (const CommandSpec& c : CommandTable())
        EXPECT_EQ(text.contains(QStringLiteral(".B qnhost %1").arg(QString::fromLatin1(c.name).replace('-', "\\-"))),
                  !c.hidden)
            << c.name;
}
