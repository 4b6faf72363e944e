// Where qnhost looks for its module, parts and assets: a copy of it in a prefix of the installed
// shape finds them relative to itself, the build tree's shape beside it wins, and the options and
// QNHOST_MODULE win over both.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

// Runs PROGRAM in the prefix's work folder with only the environment given.
Outcome RunIn(const QString& program, const QString& folder, const QStringList& args, const QStringList& env = {})
{
    QProcessEnvironment environment;
    for (const QString& e : env)
        environment.insert(e.section('=', 0, 0), e.section('=', 1));
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(folder);
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class InstallLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefix.isValid());
        root = prefix.path();
        for (const char* dir : {"bin", "work", "share/velquor"})
            ASSERT_TRUE(QDir(root).mkpath(dir));
        ASSERT_TRUE(QDir(root + "/bin").mkpath(QStringLiteral(QNHOST_INSTALLED_MODULE_DIR)));
        // A copy, not a link: qnhost resolves links to find its own folder.
        qnhost = root + "/bin/qnhost";
        ASSERT_TRUE(QFile::copy(QStringLiteral(QNHOST_PATH), qnhost));
        installedModule = QDir::cleanPath(root + "/bin/" QNHOST_INSTALLED_MODULE_DIR "/velquor.qnx64");
        ASSERT_TRUE(QFile::link(QStringLiteral(VELQUOR_MODULE_PATH), installedModule));
        // qnhost's parts in their installed folder (the build has them beside qnhost).
        const QString parts = QDir::cleanPath(root + "/bin/" QNHOST_INSTALLED_PART_DIR);
        ASSERT_TRUE(QDir(root).mkpath(parts));
        const QString built = QFileInfo(QStringLiteral(QNHOST_PATH)).absolutePath();
        for (const char* part : {"preview", "edit", "serve", "publish", "font"}) {
            const QString name = QStringLiteral("qnhost-%1.so").arg(part);
            ASSERT_TRUE(QFile::link(built + '/' + name, parts + '/' + name));
        }
        const QString assets = QDir::cleanPath(root + "/bin/" QNHOST_INSTALLED_ASSET_DIR);
        for (const char* dir : {"jquery", "fontawesome"})
            ASSERT_TRUE(QFile::link(QStringLiteral(VELQUOR_ASSET_DIR "/") + dir, assets + '/' + dir));
        work = root + "/work";
        ASSERT_EQ(RunIn(qnhost, work, {"new", "demo.qnp"}).exitCode, 0);
    }

    QTemporaryDir prefix;
    QString root, qnhost, installedModule, work;
};

} // namespace

TEST_F(InstallLayout, FindsTheInstalledModuleAndAssetsRelativeToItself)
{
    Outcome r = RunIn(qnhost, work, {"info", "demo.qnp"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("module: " + installedModule)) << r.out.toStdString();

    r = RunIn(qnhost, work, {"publish", "demo.qnp", "--out", "site"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(work + "/site/jquery-3.7.1.min.js").isFile());
    EXPECT_TRUE(QFileInfo(work + "/site/jquery.LICENSE.txt").isFile());
    EXPECT_TRUE(QFileInfo(work + "/site/fontawesome-webfont.woff2").isFile());

    // Started through a link from another folder, it still finds its own prefix.
    ASSERT_TRUE(QFile::link(qnhost, work + "/qnhost-link"));
    r = RunIn(work + "/qnhost-link", work, {"info", "demo.qnp"});
    EXPECT_TRUE(r.out.contains("module: " + installedModule)) << r.err.toStdString();
}

TEST_F(InstallLayout, OptionsAndEnvironmentComeFirstAndTheBuildTreeShapeBeforeTheInstalledOne)
{
    const QString missing = root + "/no/such/velquor.qnx64";
    const QString beside = root + "/bin/velquor.qnx64";
    ASSERT_TRUE(QFile::link(QStringLiteral(VELQUOR_MODULE_PATH), beside));
    struct Case {
        const char* what;
        QStringList args;
        QStringList env;
        QString module; // the module info names, or empty when the run must fail naming missing
    } cases[] = {
        {"the module beside qnhost", {}, {}, beside},
        {"QNHOST_MODULE over the default", {}, {"QNHOST_MODULE=" + missing}, {}},
        {"--module over QNHOST_MODULE", {"--module", installedModule}, {"QNHOST_MODULE=" + missing}, installedModule},
    };
    for (const Case& c : cases) {
        const Outcome r = RunIn(qnhost, work, QStringList{"info", "demo.qnp"} + c.args, c.env);
        if (c.module.isEmpty()) {
            EXPECT_NE(r.exitCode, 0) << c.what;
            EXPECT_TRUE(r.err.contains(missing)) << c.what << ": " << r.err.toStdString();
        } else {
            EXPECT_EQ(r.exitCode, 0) << c.what << ": " << r.err.toStdString();
            EXPECT_TRUE(r.out.contains("module: " + c.module)) << c.what << ": " << r.out.toStdString();
        }
    }

    // --jquery over the installed jQuery; the error names the file it was told.
    const Outcome r = RunIn(qnhost, work, {"publish", "demo.qnp", "--out", "site", "--jquery", missing});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(missing)) << r.err.toStdString();
}
