// The watcher behind qnhost serve, with files changed the ways editors and qnhost change them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "host/cli/commands.h"
#include "host/serve/project_watcher.h"
#include "tests/host/qnhost_run.h"

namespace {

constexpr int kQuietMs = 100;

void WriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// As qnhost saves a project: a new file renamed over the old one.
void SaveByRename(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    ASSERT_TRUE(f.commit());
}

// Saves that follow each other at once, as a script or a checkout makes them: files written
// first, then renamed over the project one after the other.
void SavesAtOnce(const QString& path, const QByteArrayList& versions)
{
    for (int i = 0; i < versions.size(); ++i) {
        QFile f(path + ".new" + QString::number(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(versions[i]);
    }
    for (int i = 0; i < versions.size(); ++i)
        ASSERT_EQ(std::rename(QFile::encodeName(path + ".new" + QString::number(i)).constData(),
                              QFile::encodeName(path).constData()),
                  0);
}

class ProjectWatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = dir.filePath("p.qnp");
        library = dir.filePath("library");
        WriteInPlace(project, "{}");
        ASSERT_TRUE(QDir().mkpath(library + "/Ion"));
        watcher = std::make_unique<ProjectWatcher>(project, QStringList{library}, kQuietMs);
        spy = std::make_unique<QSignalSpy>(watcher.get(), &ProjectWatcher::changed);
    }

    // Whether exactly one change is told after what the test did.
    bool toldOnce()
    {
        const bool told = spy->wait(3000);
        QTest::qWait(3 * kQuietMs);
        const bool once = told && spy->count() == 1;
        spy->clear();
        return once;
    }
    bool toldNothing()
    {
        QTest::qWait(4 * kQuietMs);
        const bool nothing = spy->isEmpty();
        spy->clear();
        return nothing;
    }

    QTemporaryDir dir;
    QString project, library;
    std::unique_ptr<ProjectWatcher> watcher;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(ProjectWatcherTest, SeesEverySaveOfTheProjectOnce)
{
    // Saves by rename, again and again: the watch must follow the name, not the first file.
    for (int i = 0; i < 3; ++i) {
        SaveByRename(project, "{\"save\": " + QByteArray::number(i) + "}");
        EXPECT_TRUE(toldOnce()) << "save " << i;
    }
    WriteInPlace(project, "{\"inPlace\": 1}");
    EXPECT_TRUE(toldOnce());

    // A burst of saves is one change.
    SavesAtOnce(project, {"0", "1", "2", "3", "4"});
    EXPECT_TRUE(toldOnce());

    // Gone for a while, then back.
    ASSERT_TRUE(QFile::remove(project));
    EXPECT_TRUE(toldOnce());
    WriteInPlace(project, "{}");
    EXPECT_TRUE(toldOnce());
    SaveByRename(project, "{\"after\": 1}");
    EXPECT_TRUE(toldOnce());
}

// Told once per save, and only when the file is whole: what the project holds when told.
TEST_F(ProjectWatcherTest, ASaveInSeveralStepsIsToldOnceWhole)
{
    QByteArrayList seen;
    QObject::connect(watcher.get(), &ProjectWatcher::changed, [&] {
        QFile f(project);
        seen << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)"));
    });
    const auto pause = [] { QTest::qWait(kQuietMs / 3); };

    // An editor writing in place in several writes, with pauses between them.
    {
        QFile f(project);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const char* part : {"{\"a\": ", "1, \"b\": ", "2}"}) {
            f.write(part);
            f.flush();
            pause();
        }
    }
    EXPECT_TRUE(toldOnce());
    // A checkout: the file removed, then written anew.
    ASSERT_TRUE(QFile::remove(project));
    pause();
    WriteInPlace(project, "{\"c\": 3}");
    EXPECT_TRUE(toldOnce());
    // Saves that follow each other at once.
    SavesAtOnce(project, {"{\"d\": 0}", "{\"d\": 1}", "{\"d\": 2}", "{\"d\": 3}", "{\"d\": 4}"});
    EXPECT_TRUE(toldOnce());
    EXPECT_EQ(seen, (QByteArrayList{"{\"a\": 1, \"b\": 2}", "{\"c\": 3}", "{\"d\": 4}"}));

    // Its mode changed, so that it can be read again (or no longer): told.
    ASSERT_TRUE(QFile::setPermissions(project, QFile::ReadOwner));
    EXPECT_TRUE(toldOnce());
    ASSERT_TRUE(QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_TRUE(toldOnce());
}

TEST_F(ProjectWatcherTest, OtherFilesBesideTheProjectAreNoChange)
{
    WriteInPlace(dir.filePath("notes.txt"), "x");
    SaveByRename(dir.filePath("other.qnp"), "{}");
    EXPECT_TRUE(toldNothing());
}

TEST_F(ProjectWatcherTest, SeesTheFontLibrary)
{
    WriteInPlace(library + "/Ion/Ion.ttf", "font");
    EXPECT_TRUE(toldOnce());
    // A library added later is watched too.
    ASSERT_TRUE(QDir().mkpath(library + "/Material"));
    EXPECT_TRUE(toldOnce());
    WriteInPlace(library + "/Material/Material.ijmap", "{}");
    EXPECT_TRUE(toldOnce());
}

// qnhost edit beside qnhost serve: the OK of the property sheet saves the project as every
// qnhost command does, and the watcher sees it.
TEST(ProjectWatcherEdit, TheSheetsOkIsSeen)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.qnp");
    ASSERT_EQ(Qnhost({"new", project}).exitCode, 0);
    ProjectWatcher watcher(project, {}, kQuietMs);
    QSignalSpy spy(&watcher, &ProjectWatcher::changed);

    // Change one setting on the sheet once it is up, then press OK.
    bool pressed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* sheet = QApplication::activeModalWidget();
        if (!sheet && pressed) {
            // The designer window stays for the sheet to be opened again; closing it ends edit.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle().endsWith(QLatin1String(" - qnhost")))
                    w->close();
            return;
        }
        if (!sheet || pressed)
            return;
        for (QCheckBox* box : sheet->findChildren<QCheckBox*>())
            if (box->text() == QLatin1String("Publish icons as inline SVG"))
                box->click();
        for (QDialogButtonBox* buttons : sheet->findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
                pressed = true;
                ok->click();
            }
    });
    poll.start(20);
    EditArgs args;
    args.project = project;
    args.module = VELQUOR_MODULE_PATH;
    args.fontLibrary = VELQUOR_ASSET_DIR "/font-library";
    args.fontAwesome = VELQUOR_ASSET_DIR "/fontawesome";
    EXPECT_EQ(CommandEdit(args), 0);
    poll.stop();
    ASSERT_TRUE(pressed);
    // A save is told at once, possibly while edit still runs.
    EXPECT_TRUE(!spy.isEmpty() || spy.wait(3000));
    EXPECT_TRUE(Qnhost({"export", project}).out.contains("\"inlineSvgIcons\": 1"));
}

} // namespace
