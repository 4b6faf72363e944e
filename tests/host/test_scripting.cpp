// qnhost as scripts use it: standard input and output in place of files, --json answers and
// --quiet, each through a real shell pipeline where one is the point.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/host/qnhost_run.h"

namespace {

// Runs a line of bash in dir with Q naming qnhost; keeps what it printed.
QnhostRun Shell(const QString& dir, const QString& line)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    // The shell needs the caller's PATH to find bash, head, tail, cut and grep, so the system
    // environment is the base and the test's variables are added to it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("Q", QStringLiteral(QNHOST_PATH));
    env.insert("FIXTURES", QStringLiteral(VELQUOR_FIXTURES "/fonts"));
    // A session's runtime folder, as a desktop gives one (Qt warns without it).
    static QTemporaryDir runtime;
    // Qt accepts a runtime folder only with mode 0700. The folder is static, so every call shares
    // it and it goes away when the test process ends.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    p.setProcessEnvironment(env);
    // With pipefail a line fails if any stage fails, not just the last one. In "$Q export a.qnp |
    // $Q import b.qnp -" a failing export would otherwise hide behind the import's exit code. A
    // qnhost whose reader stops early, as head does, must therefore still end with 0.
    p.start(QStringLiteral("bash"), {"-c", "set -o pipefail; " + line});
    p.waitForFinished(60000);
    // Both streams are decoded as UTF-8, which replaces bytes that are not valid text. Binary
    // output has to go to a file in the shell line, or be cut down to its ASCII part.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers can
// only conclude something from a result that is not empty.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Each test gets a fresh folder with two projects: a.qnp, whose link 2 has a URL that sets it
// apart, and b.qnp as created, the target of imports. The folder is the working directory of Run,
// so shell lines use bare file names. A failed step in SetUp keeps the test body from running.
class Scripting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(Qnhost({"new", dir.filePath("a.qnp")}).exitCode, 0);
        ASSERT_EQ(Qnhost({"set-link", dir.filePath("a.qnp"), "2", "https://example.test/a"}).exitCode, 0);
        ASSERT_EQ(Qnhost({"new", dir.filePath("b.qnp")}).exitCode, 0);
    }
    QnhostRun Run(const QString& line) { return Shell(dir.path(), line); }

    QTemporaryDir dir;
};

} // namespace

// "-" and the system's names of the streams, wherever a file is read or written.
TEST_F(Scripting, StandardInputAndOutputStandInForFiles)
{
    struct Case {
        const char* line;
        const char* out; // a part of stdout; the exit code is 0 and stderr empty
    };
    // The map has two names, but the case that reads it expects "1 icon": f8ff adds none to the
    // count.
    QFile map(dir.filePath("map.json"));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.write("{\"one\": \"ee26\", \"none\": \"f8ff\"}");
    // Closing flushes the text to disk before the shell opens the file.
    map.close();
    // All cases share one folder and leave their results in it: the first creates the object Copy
    // in b.qnp, which the comparison after the loop reads.
    const Case cases[] = {
        {"$Q export a.qnp | $Q import b.qnp - --create Copy", "b.qnp: object Copy created from standard input\n"},
        {"$Q export a.qnp --out - | $Q import b.qnp /dev/stdin",
         "b.qnp: object Velquor1 updated from standard input\n"},
        {"$Q export a.qnp --out /dev/stdout | head -c 15", "{\n  \"qnhostMenu"},
        {"$Q export a.qnp --out /dev/stdout > out.json && head -c 15 out.json", "{\n  \"qnhostMenu"},
        {"$Q links - < a.qnp", "Velquor1 2 https://example.test/a\n"},
        {"cat a.qnp | $Q info /dev/stdin", "  Velquor1: id 1, rect 170 170 230 230, 8 links\n"},
        {"$Q new - | $Q links -", "Velquor1 7\n"},
        {"$Q output - --what library < a.qnp", "Font Awesome"},
        {"$Q publish - --out site < a.qnp && grep -o '<title>Menu</title>' site/index.html", "<title>Menu</title>\n"},
        {"$Q preview a.qnp --out - | head -c 4 | tail -c 3", "PNG"},
        {"$Q font list --json | head -2", "{\n  \"qnhostFonts\": 1,\n"},
        // A font, or its list of names, read from standard input.
        {"$Q font add - --name Three --font-library lib < $FIXTURES/three-icons.ttf",
         "lib/Three: 3 icons from the font's glyph names\n"},
        {"$Q font add $FIXTURES/three-icons.ttf --map - --name Mapped --font-library lib < map.json",
         "lib/Mapped: 1 icon from the JSON map\n"},
    };
    for (const Case& c : cases) {
        const QnhostRun r = Run(QLatin1String(c.line));
        EXPECT_EQ(r.exitCode, 0) << c.line << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String(c.out))) << c.line << ": " << r.out.toStdString();
        EXPECT_EQ(r.err.toStdString(), "") << c.line;
    }
    // The imported copy is the exported object, link for link.
    EXPECT_EQ(Run("$Q links b.qnp --object Copy | cut -d' ' -f2-").out, Run("$Q links a.qnp | cut -d' ' -f2-").out);
    // Nothing was written under the name "-".
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("-")));
    // The image goes through a file because Shell would damage its bytes. The case above skips the
    // first byte of the PNG signature for the same reason.
    ASSERT_EQ(Run("$Q preview a.qnp --out - > p.png").exitCode, 0);
    const QImage png(dir.filePath("p.png"));
    // An image that failed to load would have size 0 x 0, so this also proves the file decodes. 60
    // is the side of the object's rect as info prints it: 230 - 170.
    EXPECT_EQ(png.size(), QSize(60, 60));
}

TEST_F(Scripting, StreamsWhereTheyCannotServeAreUsageErrors)
{
    struct Case {
        const char* line;
        const char* err;
    };
    // The serve line has to be refused at once; a server that started would hold the shell until
    // its timeout.
    const Case cases[] = {
        {"$Q set-link - 0 x < a.qnp",
         "set-link: PROJECT cannot be standard input: the project file is changed in place"},
        {"$Q import - x.json < a.qnp", "import: PROJECT cannot be standard input"},
        {"$Q publish a.qnp --out -", "publish: --out names the folder the site is written into"},
        {"$Q publish a.qnp --out site --jquery - < a.qnp", "publish: --jquery names a file"},
        {"$Q serve - < a.qnp", "serve: PROJECT must be a file"},
        {"$Q font add - --css - < a.qnp",
         "font add: only one of FONT, --css and --map can be read from standard input"},
        {"$Q import a.qnp /dev/stdin < /dev/null", ""},
    };
    for (const Case& c : cases) {
        const QnhostRun r = Run(QLatin1String(c.line));
        // The empty err marks the one case that is no usage error: the command line is valid and
        // the content fails, so the exit code is 1 instead of 2.
        if (QLatin1String(c.err).isEmpty()) { // an empty standard input is an empty file
            EXPECT_EQ(r.exitCode, 1) << c.line;
            EXPECT_TRUE(r.err.startsWith("qnhost: standard input: ")) << r.err.toStdString();
            continue;
        }
        EXPECT_EQ(r.exitCode, 2) << c.line << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("qnhost: ") + QLatin1String(c.err))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("\nusage: qnhost ")) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), "") << c.line;
    }
    // Shows only that the refused commands did not empty or remove the project, not that its
    // content is unchanged.
    EXPECT_EQ(ReadAll(dir.filePath("a.qnp")).isEmpty(), false);
}

TEST_F(Scripting, JsonAnswersHoldWhatTheTablesShow)
{
    QnhostRun r = Run("$Q info a.qnp --json");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error{};
    const QJsonObject info = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    // Checked on the raw text because a parsed QJsonObject keeps its keys sorted and loses the
    // order and layout of the output.
    EXPECT_TRUE(r.out.startsWith("{\n  \"qnhostInfo\": 1,\n  \"project\": ")) << r.out.toStdString();
    // The command was given the relative name a.qnp; the answer holds the full path.
    EXPECT_EQ(info["project"].toString(), dir.filePath("a.qnp"));
    EXPECT_EQ(info["module"]["toolbarText"].toString(), "Velquor");
    EXPECT_EQ(info["module"]["version"].toInt(), 11);
    EXPECT_EQ(info["module"]["minimumSize"]["width"].toInt(), 16);
    const QJsonArray objects = info["objects"].toArray();
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects[0]["name"].toString(), "Velquor1");
    EXPECT_EQ(objects[0]["rect"]["right"].toInt(), 230);
    EXPECT_EQ(objects[0]["links"].toInt(), 8);

    // links: one entry per line of the table, names and URLs with spaces intact.
    ASSERT_EQ(Qnhost({"set-link", dir.filePath("a.qnp"), "0", "file:///a b/c \"d\".pdf"}).exitCode, 0);
    r = Run("$Q links a.qnp --json");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject links = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(links["qnhostLinks"].toInt(), 1);
    const QJsonArray list = links["links"].toArray();
    // The text ends in a newline, so a plain split would add an empty last piece and the counts
    // would differ by one.
    const QStringList lines = Run("$Q links a.qnp").out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(list.size(), lines.size());
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject l = list[i].toObject();
        // keys() returns the names in sorted order, so the expected list is alphabetical, and an
        // additional key fails the test.
        EXPECT_EQ(l.keys(), (QStringList{"number", "object", "url"}));
        QString line = QStringLiteral("%1 %2").arg(l["object"].toString()).arg(l["number"].toInt());
        if (!l["url"].toString().isEmpty())
            line += ' ' + l["url"].toString();
        EXPECT_EQ(line, lines[i]);
    }
    EXPECT_EQ(list[0]["url"].toString(), "file:///a b/c \"d\".pdf");

    // From standard input the project has no path.
    r = Run("$Q links - --json < a.qnp");
    // isNull() is false for a missing key, which reads as undefined, so the key must be there with
    // the value null.
    EXPECT_TRUE(QJsonDocument::fromJson(r.out.toUtf8()).object()["project"].isNull()) << r.out.toStdString();
    // A failure leaves standard output empty.
    r = Run("$Q info missing.qnp --json");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.toStdString(), "");
}

// --quiet leaves out every summary and progress line, and nothing else happens otherwise.
TEST_F(Scripting, QuietCommandsPrintNothingButErrors)
{
    const QString fonts = QStringLiteral(VELQUOR_ASSET_DIR "/icon-fonts/");
    // The order matters: each line works on what earlier ones left. c.qnp is created, linked and
    // exported, c.json comes back as Second, and BI is added before it is removed.
    const QString lines[] = {
        "$Q new c.qnp -q",
        "$Q set-link c.qnp 0 https://example.test/ --quiet",
        "$Q publish c.qnp --out site -q",
        "$Q preview c.qnp --out c.png -q",
        "$Q export c.qnp --out c.json -q",
        "$Q import c.qnp c.json --create Second -q",
        "$Q font add " + fonts + "bootstrap-icons/fonts/bootstrap-icons.woff2 --map " + fonts +
            "bootstrap-icons/bootstrap-icons.json --name BI --font-library lib -q",
        "$Q font remove BI --font-library lib -q",
    };
    for (const QString& line : lines) {
        const QnhostRun r = Run(line);
        EXPECT_EQ(r.exitCode, 0) << line.toStdString() << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), "") << line.toStdString();
        EXPECT_EQ(r.err.toStdString(), "") << line.toStdString();
    }
    // Silence alone could mean that nothing was done, so the results are checked from here on.
    EXPECT_TRUE(QFileInfo(dir.filePath("site/index.html")).isFile());
    EXPECT_EQ(QImage(dir.filePath("c.png")).size(), QSize(60, 60));
    // Second carries link 0 because set-link ran before the export.
    EXPECT_TRUE(Run("$Q links c.qnp --object Second").out.contains("Second 0 https://example.test/\n"));
    EXPECT_TRUE(QDir(dir.filePath("lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    // Errors are still told.
    const QnhostRun r = Run("$Q set-link c.qnp 99 x -q");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("has links 0 to")) << r.err.toStdString();
}
