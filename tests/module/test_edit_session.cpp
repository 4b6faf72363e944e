// qnhost edit's sessions: the property sheet opened again offers a library added meanwhile, and
// its font is registered for drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "host/edit/edit_session.h"
#include "host/edit/edit_window.h"
#include "tests/modal_dialog.h"

namespace {

// A project with the default menu, made by qnhost as a user makes one.
bool NewProject(const QString& project)
{
    QProcess qnhost;
    qnhost.start(QStringLiteral(QNHOST_PATH), {"new", project});
    return qnhost.waitForFinished(60000) && qnhost.exitCode() == 0;
}

// Opens the sheet through open and hands the font list's entries to the caller, then cancels.
QStringList FontListOfSheet(const std::function<void()>& open)
{
    QStringList entries;
    WithModal<QDialog>(open, [&](QDialog& sheet) {
        for (QComboBox* box : sheet.findChildren<QComboBox*>())
            if (box->property("controlId").toInt() == 276) // the General page's font list
                for (int i = 0; i < box->count(); ++i)
                    entries << box->itemText(i);
    });
    return entries;
}

} // namespace

TEST(EditSession, AReopenedSheetOffersALibraryAddedMeanwhile)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("site.qnp");
    const QString library = dir.filePath("library");
    QProcess qnhost;
    qnhost.start(QStringLiteral(QNHOST_PATH), {"new", project});
    ASSERT_TRUE(qnhost.waitForFinished(60000));
    ASSERT_EQ(qnhost.exitCode(), 0);
    ASSERT_TRUE(QDir().mkpath(library + "/Plain"));

    SessionArgs args;
    args.module = VELQUOR_MODULE_PATH;
    args.fontLibrary = library;
    HostSession session(args);
    session.loadProject(project);
    ProjectObject& object = session.selectObject(QString());
    ExtensionPtr ext = session.openObject(object);
    const bool stopped = false;
    EditSession edit(session, object, *ext, stopped, false);

    // The user's library (Plain) beside the packaged one (Glyphicons Halflings, Material Icons).
    EXPECT_EQ(FontListOfSheet([&] { edit.OpenSheet(nullptr); }),
              (QStringList{"Font Awesome", "Glyphicons Halflings", "Material Icons", "Plain"}));
    EXPECT_FALSE(QFontDatabase::families().contains("Material Design Icons"));

    qnhost.start(QStringLiteral(QNHOST_PATH),
                 {"font", "add", VELQUOR_ASSET_DIR "/icon-fonts/mdi/fonts/materialdesignicons-webfont.woff2", "--css",
                  VELQUOR_ASSET_DIR "/icon-fonts/mdi/css/materialdesignicons.css", "--font-library", library});
    ASSERT_TRUE(qnhost.waitForFinished(60000));
    ASSERT_EQ(qnhost.exitCode(), 0) << qnhost.readAllStandardError().toStdString();

    EXPECT_EQ(
        FontListOfSheet([&] { edit.OpenSheet(nullptr); }),
        (QStringList{"Font Awesome", "Glyphicons Halflings", "Material Design Icons", "Material Icons", "Plain"}));
    EXPECT_TRUE(QFontDatabase::families().contains("Material Design Icons"));
}

TEST(EditSession, TheDesignerOpensTheSheetOnADoubleClickOnTheMenuOrOnEnter)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("site.qnp");
    ASSERT_TRUE(NewProject(project));
    SessionArgs args;
    args.module = VELQUOR_MODULE_PATH;
    HostSession session(args);
    session.loadProject(project);
    ExtensionPtr ext = session.openObject(session.selectObject(QString()));

    const RECT rect{100, 100, 160, 160};
    EditWindow window(*ext, rect, QStringLiteral("t"));
    int opened = 0;
    window.onOpen = [&] { ++opened; };
    window.show();
    QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(130, 130));
    EXPECT_EQ(opened, 1);
    QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(20, 20)); // beside the menu
    EXPECT_EQ(opened, 1);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(opened, 2);
}

TEST(EditSession, TheSheetOpensCentredOnTheDesignerWindow)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("site.qnp");
    ASSERT_TRUE(NewProject(project));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());

    SessionArgs args;
    args.module = VELQUOR_MODULE_PATH;
    HostSession session(args);
    session.loadProject(project);
    ProjectObject& object = session.selectObject(QString());
    ExtensionPtr ext = session.openObject(object);
    const bool stopped = false;
    EditSession edit(session, object, *ext, stopped, false);

    // The window has its place before it is shown, so no window manager has to be waited for
    // to know where it is; the sheet opened at once is centred on it.
    EditWindow window(*ext, object.rect, QStringLiteral("designer"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(window.testAttribute(Qt::WA_Moved));
    EXPECT_LE((window.frameGeometry().center() - screen.center()).manhattanLength(), 2);
    window.show();
    QPoint sheetCentre;
    EXPECT_TRUE(WithModal<QDialog>([&] { edit.OpenSheet(&window); },
                                   [&](QDialog& sheet) { sheetCentre = sheet.frameGeometry().center(); }));
    EXPECT_LE((sheetCentre - window.frameGeometry().center()).manhattanLength(), 2);
}
