// qnhost's project commands, run as a user runs them.
#include <gtest/gtest.h>

#include "tests/host/qnhost_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

namespace {

// Runs the qnhost program on projects in temporary folders and checks its exit code, its output
// and the bytes left on disk. Most steps go through Qnhost, which hands back a finished run, while
// the signal test starts its own process so that it can interrupt it. Projects are made with the
// new command and then changed by further commands or by editing their text. Comparing the file
// before and after shows that a refused or stopped command wrote nothing.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(QnhostProject, NewInfoLinksSetLink)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("demo.qnp");
    QnhostRun r = Qnhost({"new", project});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    r = Qnhost({"info", project});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("toolbar text: Velquor"));
    EXPECT_TRUE(r.out.contains("description: An animated menu with icons."));
    EXPECT_TRUE(r.out.contains("version: 11"));
    EXPECT_TRUE(r.out.contains("minimum size: 16 x 16"));
    EXPECT_TRUE(r.out.contains("Velquor1: id 1, rect 170 170 230 230, 8 links"));

    r = Qnhost({"set-link", project, "--object", "Velquor1", "2", "https://example.test/x"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = Qnhost({"links", project});
    // The newline in the expected text makes sure that the address ends there, with nothing after
    // it.
    EXPECT_TRUE(r.out.contains("Velquor1 2 https://example.test/x\n"));
    // One line for each of the 8 links that info reported, so setting a link replaces one and adds
    // none.
    EXPECT_EQ(r.out.count('\n'), 8);

    // new refuses to overwrite an existing project.
    const QByteArray before = ReadAll(project);
    r = Qnhost({"new", project});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(ReadAll(project), before);

    // Errors that say what is wrong in the user's terms.
    const QString empty = dir.filePath("empty.json");
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Importing a menu without items creates an object with no links, for which even index 0 is
    // out of range.
    f.write(R"({"menuItems": []})");
    f.close();
    ASSERT_EQ(Qnhost({"import", project, empty, "--create", "Bare"}).exitCode, 0);
    r = Qnhost({"set-link", project, "0", "x", "--object", "Bare"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.toStdString(), "qnhost: set-link: object Bare has no links\n");
    // The parent folders are missing, and new reports that instead of creating them.
    r = Qnhost({"new", dir.filePath("no/such/demo.qnp")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(dir.filePath("no/such") + " does not exist")) << r.err.toStdString();
}

// Ctrl+C, SIGTERM or SIGHUP while the property sheet is open close it as Cancel does: the
// project stays as it was and no lock file is left beside it.
TEST(QnhostProject, EditStoppedBySignalLeavesTheProjectAndNoLock)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("demo.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);
    const QByteArray before = ReadAll(project);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        QProcess edit;
        edit.start(QStringLiteral(QNHOST_PATH), {"edit", project});
        ASSERT_TRUE(edit.waitForStarted());
        // The lock is taken once the signals are watched; the sheet opens soon after.
        for (int i = 0; i < 200 && !QFileInfo::exists(project + ".lock"); ++i)
            QThread::msleep(50);
        // The wait lasts up to 200 times 50 ms, about 10 seconds. A signal sent before the lock
        // appears could meet a process that does not watch for it yet and end it by the system's
        // default.
        ASSERT_TRUE(QFileInfo::exists(project + ".lock")) << signal;
        ::kill(static_cast<pid_t>(edit.processId()), signal);
        ASSERT_TRUE(edit.waitForFinished(30000)) << signal;
        // A process killed by the signal itself would count as CrashExit. NormalExit shows that it
        // handled the signal and left by itself.
        EXPECT_EQ(edit.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(edit.exitCode(), 1) << signal;
        EXPECT_TRUE(QString::fromUtf8(edit.readAllStandardError()).contains("edit: stopped")) << signal;
        // A leftover lock would also end the next round's wait at once, before its process watches
        // the signals.
        EXPECT_FALSE(QFileInfo::exists(project + ".lock")) << signal;
        EXPECT_EQ(ReadAll(project), before) << signal;
    }
}

TEST(QnhostProject, PageFieldsSurviveAnEdit)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("demo.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);
    QByteArray text = ReadAll(project);
    // The fields are put in as text in front of a key that new has written: language and title at
    // the top level, label inside the object beside its name.
    text.replace("\"qnhostProject\"", "\"language\": \"de-CH\", \"title\": \"Über uns\", \"qnhostProject\"");
    text.replace("\"name\": \"Velquor1\"", "\"label\": \"Soziale Medien\", \"name\": \"Velquor1\"");
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    // Changing a link loads the project and writes it anew, so a field that loading did not keep
    // would be lost here.
    ASSERT_EQ(Qnhost({"set-link", project, "0", "mailto:me@example.test"}).exitCode, 0);
    const QString saved = QString::fromUtf8(ReadAll(project));
    // The search is for the exact text, so the space after each colon counts and the umlaut must
    // be written as itself, not as an escape.
    for (const char* kept : {"\"language\": \"de-CH\"", "\"title\": \"Über uns\"", "\"label\": \"Soziale Medien\""})
        EXPECT_TRUE(saved.contains(QString::fromUtf8(kept))) << kept;
}

TEST(QnhostProject, BadProjectsGiveOneClearLineAndStayUntouched)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.qnp");
    ASSERT_EQ(Qnhost({"new", good}).exitCode, 0);
    const QByteArray valid = ReadAll(good);

    struct Case {
        const char* name;
        QByteArray content;
        // A part of the message, enough to show that the right check refused the file.
        const char* expect;
    };
    QByteArray badRecord = valid;
    // The text searched for is 11 characters long, so the replacement starts at the first
    // character of the record. Putting 4 characters in place of 8 makes the record 4 shorter while
    // the JSON around it stays valid.
    badRecord.replace(badRecord.indexOf("\"record\": \"") + 11, 8, "AAAA"); // a truncated record
    const Case cases[] = {
        {"empty.qnp", "", "empty"},
        {"json.qnp", "{\"qnhostProject\": 1, \"objects\": [", "not valid JSON"},
        {"kind.qnp", "[1, 2]", "not a project"},
        {"version.qnp", "{\"objects\": []}", "qnhostProject"},
        {"rect.qnp",
         "{\"qnhostProject\": 1, \"objects\": [{\"name\": \"A\", \"id\": 1, \"rect\": [1], \"record\": \"\"}]}",
         "rect"},
        {"record.qnp", badRecord, "record was rejected"},
        {"language.qnp", "{\"qnhostProject\": 1, \"language\": 7, \"objects\": []}",
         "\"language\" must be a non-empty string"},
        {"tag.qnp", "{\"qnhostProject\": 1, \"language\": \"en\\\"><b\", \"objects\": []}",
         "\"language\" must be a language tag"},
        {"title.qnp", "{\"qnhostProject\": 1, \"title\": \"\", \"objects\": []}",
         "\"title\" must be a non-empty string"},
        {"label.qnp",
         "{\"qnhostProject\": 1, \"objects\": [{\"name\": \"A\", \"id\": 1, \"rect\": [0, 0, 1, 1], \"record\": \"\", "
         "\"label\": [\"Menu\"]}]}",
         "object A: \"label\" must be a non-empty string"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        // One command that reads and one that would save: set-link has to fail before it writes
        // anything.
        for (const QStringList& args : {QStringList{"info", path}, QStringList{"set-link", path, "0", "x"}}) {
            const QnhostRun r = Qnhost(args);
            EXPECT_NE(r.exitCode, 0) << c.name;
            // A single newline means a single line of error, with no second message from a later
            // step.
            EXPECT_EQ(r.err.count('\n'), 1) << c.name << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(path)) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(c.expect)) << c.name << ": " << r.err.toStdString();
            EXPECT_EQ(ReadAll(path), c.content) << c.name;
        }
    }
    const QnhostRun missing = Qnhost({"info", dir.filePath("missing.qnp")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains("no such file"));

    // A file that cannot be opened, in the system's words; one that is no file, in ours.
    const QString loop = dir.filePath("loop.qnp");
    // A link to itself exists but cannot be opened by anyone, not even by root, whom file
    // permissions would not stop.
    ASSERT_TRUE(QFile::link(loop, loop));
    EXPECT_TRUE(Qnhost({"info", loop}).err.endsWith(": cannot read the project: Too many levels of symbolic links\n"));
    ASSERT_TRUE(QDir().mkdir(dir.filePath("folder.qnp")));
    EXPECT_TRUE(
        Qnhost({"info", dir.filePath("folder.qnp")}).err.endsWith(": cannot read the project: the file is a folder\n"));

    // The project is valid, so the module path is the one thing that can make this run fail.
    const QnhostRun noModule = Qnhost({"info", good, "--module", dir.filePath("nothing.qnx64")});
    EXPECT_NE(noModule.exitCode, 0);
    EXPECT_TRUE(noModule.err.contains("cannot load module"));
}
