// qnhost in the environments users start it from: a display that cannot be reached, a Wayland
// socket that is not there, no XDG_RUNTIME_DIR. Only edit needs a display; every other command
// works and, when it succeeds, prints nothing on stderr.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// An environment is a list of changes to the test's own one, which Make applies, so a variable
// named in neither list keeps the value it has on the machine running the tests.
struct Environment {
    const char* name;
    QStringList set;   // NAME=VALUE
    QStringList unset; // NAME
};

// Each entry names DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM in one of its two lists. A new
// entry must do so too, or a developer's working display leaks in and the case no longer tests
// what its name says.
const Environment kEnvironments[] = {
    {"an X display that cannot be reached", {"DISPLAY=:77"}, {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}},
    {"a Wayland socket that is not there",
     {"WAYLAND_DISPLAY=wayland-9", "XDG_SESSION_TYPE=wayland"},
     {"DISPLAY", "QT_QPA_PLATFORM"}},
    {"both, and no XDG_RUNTIME_DIR",
     {"DISPLAY=:77", "WAYLAND_DISPLAY=wayland-9"},
     {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"}},
    {"a platform forced that cannot start", {"QT_QPA_PLATFORM=xcb", "DISPLAY=:77"}, {"WAYLAND_DISPLAY"}},
    {"no display at all", {}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}},
};

QProcessEnvironment Make(const Environment& e)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : e.unset)
        env.remove(name);
    // Split at the first equals sign only, so a value may hold more of them: "DISPLAY=:77" gives
    // DISPLAY and ":77". Setting comes after removing, so a name in both lists ends up set.
    for (const QString& pair : e.set)
        env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    return env;
}

struct EnvRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

EnvRun RunIn(const QProcessEnvironment& env, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QNHOST_PATH), args);
    p.write(input);
    // Ends the child's standard input, so a command that reads it sees the end of the data, even
    // when the input is empty, and does not wait until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    // A crash has no meaningful exit code. It becomes -1, which equals neither the 0 nor the 1 the
    // tests expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace

TEST(QnhostEnvironments, EveryCommandButEditWorksAndSucceedsQuietly)
{
    for (const Environment& e : kEnvironments) {
        SCOPED_TRACE(e.name);
        const QProcessEnvironment env = Make(e);
        QTemporaryDir dir;
        const QString project = dir.filePath("site.qnp");
        const QString json = dir.filePath("menu.json");
        // The order matters, as all commands share one folder: "new" creates the project the later
        // ones open, and "export" writes the JSON that "import" reads back.
        const QStringList commands[] = {
            {"new", project},
            {"info", project},
            {"links", project},
            {"set-link", project, "0", "mailto:me@example.com"},
            {"output", project, "--what", "css"},
            {"publish", project, "--out", dir.filePath("site")},
            {"preview", project, "--out", dir.filePath("p.png")},
            {"export", project, "--out", json},
            {"import", project, json},
            {"font", "list"},
            {"--version"},
        };
        for (const QStringList& args : commands) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const EnvRun r = RunIn(env, args);
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_EQ(r.err, QByteArray()) << "stderr of a command that succeeded";
        }
        EXPECT_TRUE(QFile::exists(dir.filePath("p.png")));
    }
}

TEST(QnhostEnvironments, ServeWorksWithoutADisplayAndStopsQuietly)
{
    for (const Environment& e : kEnvironments) {
        SCOPED_TRACE(e.name);
        QTemporaryDir dir;
        const QString project = dir.filePath("site.qnp");
        ASSERT_EQ(RunIn(Make(e), {"new", project}).exitCode, 0);
        QProcess p;
        p.setProcessEnvironment(Make(e));
        p.start(QStringLiteral(QNHOST_PATH), {"serve", project, "--port", "0"});
        QByteArray out;
        // Output may arrive in pieces, so it is gathered until the word appears. The wait fails
        // when the process ends or stays silent for 20 seconds, which ends the loop and leaves the
        // assertion below to report it.
        while (!out.contains("serving") && p.waitForReadyRead(20000))
            out += p.readAllStandardOutput();
        ASSERT_TRUE(out.contains("serving")) << p.readAllStandardError().toStdString();
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0);
        // The message of the assertion on "serving" is evaluated only when that fails, so nothing
        // has been read from stderr yet and this covers the whole run, from start to stop.
        EXPECT_EQ(p.readAllStandardError(), QByteArray());
    }
}

TEST(QnhostEnvironments, EditWithoutAUsableDisplaySaysSoInOneLine)
{
    for (const Environment& e : kEnvironments) {
        SCOPED_TRACE(e.name);
        QTemporaryDir dir;
        const QString project = dir.filePath("site.qnp");
        const QProcessEnvironment env = Make(e);
        ASSERT_EQ(RunIn(env, {"new", project}).exitCode, 0);
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Kept to compare byte for byte after the run: an edit that cannot open its window must
        // leave the project as it was.
        const QByteArray before = file.readAll();
        file.close();

        const EnvRun r = RunIn(env, {"edit", project});
        EXPECT_EQ(r.exitCode, 1);
        // Exactly one newline, so extra lines printed by the platform libraries beside qnhost's
        // own message fail the test too.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("qnhost: edit")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("display")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("xvfb")) << r.err.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        // The failed edit must not leave a lock file beside the project either.
        EXPECT_FALSE(QFile::exists(project + ".lock"));
    }
}
