// The console commands run on QtCore alone: neither qnhost nor the module loads Qt Gui, Widgets or
// Network for them, while the commands that need those get them from their part.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// The Qt libraries a run of qnhost loaded, as the dynamic loader tells them, with its exit code.
QSet<QString> QtLibrariesLoaded(const QStringList& args, const QString& folder, int& exitCode)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(QNHOST_PATH), args);
    p.waitForFinished(60000);
    exitCode = p.exitCode();
    QSet<QString> loaded;
    static const QRegularExpression file(QStringLiteral("file=(libQt6[A-Za-z]+)\\.so"));
    for (auto it = file.globalMatch(QString::fromUtf8(p.readAllStandardError())); it.hasNext();)
        loaded.insert(it.next().captured(1));
    return loaded;
}

TEST(CommandParts, ConsoleCommandsLoadOnlyQtCore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int code = 0;
    QtLibrariesLoaded({"new", "p.qnp"}, dir.path(), code);
    ASSERT_EQ(code, 0);
    QtLibrariesLoaded({"export", "p.qnp", "--out", "m.json"}, dir.path(), code);
    ASSERT_EQ(code, 0);
    const QStringList commands[] = {
        {"--version"},
        {"info", "p.qnp"},
        {"links", "p.qnp"},
        {"export", "p.qnp"},
        {"import", "p.qnp", "m.json"},
        {"output", "p.qnp", "--what", "css"},
    };
    for (const QStringList& args : commands) {
        const QSet<QString> loaded = QtLibrariesLoaded(args, dir.path(), code);
        EXPECT_EQ(code, 0) << args.join(' ').toStdString();
        EXPECT_EQ(loaded, QSet<QString>{QStringLiteral("libQt6Core")})
            << args.join(' ').toStdString() << ": " << QStringList(loaded.values()).join(' ').toStdString();
    }
    // The part of a command that draws brings Qt Gui, and only then.
    const QSet<QString> preview = QtLibrariesLoaded({"preview", "p.qnp", "--out", "p.png"}, dir.path(), code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(preview.contains(QStringLiteral("libQt6Gui")));
    EXPECT_FALSE(preview.contains(QStringLiteral("libQt6Widgets")));
}

} // namespace
