// The property sheet as a host opens it: the module loaded with dlopen, Properties called
// through the SDK interface, the sheet found and driven as a plain Qt dialog.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <functional>

#include "host/cli/commands.h"
#include "quarnel/extension.h"
#include "tests/modal_dialog.h"

namespace {

// The module under test: the built one, or the one VELQUOR_TEST_MODULE names (the install
// test runs the Help check on an installed module).
QString ModuleUnderTest()
{
    // An unset variable and an empty one both read as empty and select the built module.
    const QString named = qEnvironmentVariable("VELQUOR_TEST_MODULE");
    return named.isEmpty() ? QStringLiteral(VELQUOR_MODULE_PATH) : named;
}

// QDesktopServices calls the handler's slot by name, which is why this class needs Q_OBJECT and
// the moc include at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Searches all descendants and returns the first match, or null. A widget without the property
// reads as 0, so only nonzero ids identify a control.
QWidget* FindById(QWidget* root, int id)
{
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->property("controlId").toInt() == id)
            return child;
    return nullptr;
}

// A missing control and one that is not a button both fail here. The assertion returns from this
// helper only, so the caller carries on after a failed click.
void ClickId(QWidget* root, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(FindById(root, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Deletes the first menu item and closes the sheet with OK (1) or Cancel (2).
void DeleteFirstItemAndClose(QDialog& sheet, int closeWith)
{
    auto* tree = qobject_cast<QTreeWidget*>(FindById(&sheet, 345));
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_GT(root->childCount(), 0);
    // The delete button, 5029, works on the tree's current item, so the selection has to come
    // first. The menu items are children of the single root entry read above.
    tree->setCurrentItem(root->child(0));
    ClickId(&sheet, 5029);
    ClickId(&sheet, closeWith);
}

// The library is shared by the suite, while SetUp and TearDown give each test its own object, so
// links deleted in one test don't show in another.
class PropertiesModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The encoded name is a temporary that lives until the end of this statement, long enough
        // for dlopen to read it.
        handle = dlopen(QFile::encodeName(ModuleUnderTest()).constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        create = reinterpret_cast<PFN_CreateExtensionObject>(dlsym(handle, "CreateExtensionObject"));
        destroy = reinterpret_cast<PFN_DeleteExtensionObject>(dlsym(handle, "DeleteExtensionObject"));
    }

    void SetUp() override
    {
        ASSERT_TRUE(create && destroy);
        object = create();
        ASSERT_NE(object, nullptr);
    }
    void TearDown() override { destroy(object); }

    static inline void* handle = nullptr;
    static inline PFN_CreateExtensionObject create = nullptr;
    static inline PFN_DeleteExtensionObject destroy = nullptr;
    IQuarnelExtension* object = nullptr;
};

// A file that can't be opened gives an empty array, which never equals the 32 bytes of a real
// digest.
QByteArray FileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST_F(PropertiesModuleTest, PropertiesShowsTheSheetAndOkWritesBack)
{
    const int links = object->GetURLCount();
    ASSERT_GT(links, 0);
    QWidget host;
    host.setWindowTitle(QStringLiteral("host"));
    host.show();
    // Properties blocks until the sheet closes, and the checks run from WithModal's timer
    // meanwhile. The outer EXPECT_TRUE matters: if no sheet appeared, the checks inside would be
    // skipped without a failure.
    EXPECT_TRUE(WithModal<QDialog>([&] { object->Properties(&host); },
                                   [&](QDialog& sheet) {
                                       EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Velquor"));
                                       EXPECT_EQ(sheet.parentWidget(), &host);
                                       auto* tabs = sheet.findChild<QTabWidget*>();
                                       // A failed assertion leaves only this lambda; WithModal
                                       // then cancels the sheet, so Properties still returns.
                                       ASSERT_NE(tabs, nullptr);
                                       EXPECT_EQ(tabs->tabText(0), QStringLiteral("General"));
                                       EXPECT_EQ(tabs->tabText(1), QStringLiteral("Style"));
                                       auto* tree = qobject_cast<QTreeWidget*>(FindById(&sheet, 345));
                                       ASSERT_NE(tree, nullptr);
                                       EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Menu"));
                                       EXPECT_EQ(tree->topLevelItem(0)->childCount(), links);
                                       DeleteFirstItemAndClose(sheet, 1);
                                   }));
    // The tree shows one item per link, so one deletion confirmed with OK lowers the count by one:
    // 8 links become 7.
    EXPECT_EQ(object->GetURLCount(), links - 1);

    // The same deletion, now cancelled, must not reach the object, so the count stays where the
    // first pass left it.
    EXPECT_TRUE(WithModal<QDialog>([&] { object->Properties(nullptr); },
                                   [](QDialog& sheet) { DeleteFirstItemAndClose(sheet, 2); }));
    EXPECT_EQ(object->GetURLCount(), links - 1);
}

TEST_F(PropertiesModuleTest, HelpOpensTheManualBesideTheModule)
{
    UrlCatcher catcher;
    // The handler takes file URLs in place of the desktop's viewer. It must be unset before
    // catcher goes out of scope, since QDesktopServices keeps a pointer to it.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    EXPECT_TRUE(WithModal<QDialog>([&] { object->Properties(nullptr); }, [](QDialog& sheet) { ClickId(&sheet, 9); }));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.urls.size(), 1);
    // canonicalPath resolves symbolic links, so for a linked module the manual is expected beside
    // the real file.
    const QFileInfo module(ModuleUnderTest());
    EXPECT_EQ(catcher.urls[0].toLocalFile(), module.canonicalPath() + QStringLiteral("/velquor.pdf"));
}

TEST_F(PropertiesModuleTest, QnhostEditSavesAfterOkAndLeavesTheFileAfterCancel)
{
    QTemporaryDir dir;
    const QString project = QDir(dir.path()).filePath(QStringLiteral("site.qnp"));
    const QString module = QStringLiteral(VELQUOR_MODULE_PATH);
    NewArgs created;
    created.project = project;
    created.module = module;
    ASSERT_EQ(CommandNew(created), 0);
    EditArgs edit;
    edit.project = project;
    edit.module = module;
    edit.object = QStringLiteral("Velquor1");

    // Each call loads the project from disk in a new session, so the count reflects what was saved
    // and not an object still in memory.
    const auto linksInProject = [&] {
        SessionArgs options;
        options.module = module;
        HostSession session(options);
        session.loadProject(project);
        ExtensionPtr ext = session.openObject(session.selectObject(QString()));
        return ext->GetURLCount();
    };
    const int links = linksInProject();

    // The designer window stays after the sheet, for the sheet to be opened again; closing it
    // ends the command.
    const auto editAndCloseTheWindow = [&] {
        // CommandEdit blocks, so the timer must be running before the call. It polls every 5 ms
        // inside the command's event loop and ends with this lambda.
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [] {
            // While the sheet is open it belongs to WithModal's drive function; the designer
            // window is closed only when no modal dialog is active.
            if (QApplication::activeModalWidget())
                return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle().endsWith(QLatin1String(" - qnhost")))
                    w->close();
        });
        closer.start();
        EXPECT_EQ(CommandEdit(edit), 0);
    };
    // The hash covers the whole file, so after Cancel even a rewrite with different bytes but the
    // same links would be noticed.
    const QByteArray before = FileHash(project);
    EXPECT_TRUE(WithModal<QDialog>(editAndCloseTheWindow, [](QDialog& sheet) { DeleteFirstItemAndClose(sheet, 2); }));
    EXPECT_EQ(FileHash(project), before);

    EXPECT_TRUE(WithModal<QDialog>(editAndCloseTheWindow, [](QDialog& sheet) {
        EXPECT_EQ(sheet.parentWidget()->windowTitle(), QStringLiteral("Velquor1 - site.qnp - qnhost"));
        DeleteFirstItemAndClose(sheet, 1);
    }));
    // The changed hash shows that the file was written; the count read back shows that the
    // deletion is what it now holds.
    EXPECT_NE(FileHash(project), before);
    EXPECT_EQ(linksInProject(), links - 1);

    // Errors at the edge are clear.
    try {
        EditArgs missing = edit;
        missing.object = QStringLiteral("Nope");
        // No timer drives this call, so the error has to be thrown before any window waits for the
        // user. A normal return reaches ADD_FAILURE.
        CommandEdit(missing);
        ADD_FAILURE() << "no error for a missing object";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.message.contains(QStringLiteral("no object named Nope"))) << e.message.toStdString();
    }
}

#include "test_properties_module.moc"
