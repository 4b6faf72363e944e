/*
 * Shows the page picker on a site structure read from a fixture file and checks its tree, its
 * preselection, what OK accepts, its layout and its pictures. The structure belongs to the
 * extension object, and the dialog gets a plain pointer to it, walks it into a tree, and returns
 * the chosen node in selectedPage. The last expanded folder goes through QSettings, so the fixture
 * redirects the settings to a temporary folder before any dialog opens. The tree is compared as
 * lines of text, and the drawn pictures pixel by pixel.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "core/quarnel_extension.h"
#include "editor/select_page_dialog.h"
#include "icons/xml_document.h"

namespace {

QString ReadFixture(const char* name)
{
    QFile file(QStringLiteral(VELQUOR_FIXTURES "/site/") + QString::fromLatin1(name));
    // A file that cannot be opened fails the test but does not stop it; the function then returns
    // an empty string.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// One extension object with the fixture project, and the host profile in a temporary folder.
class SelectPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(profileDir.isValid());
        // The redirection affects only QSettings objects created afterwards, so it comes before
        // anything that reads or writes settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profileDir.path());
        extension.SetSiteStructure(ReadFixture("site_structure.xml").toStdU16String());
    }
    // Reads the key through a new QSettings object with the application's names. An empty result
    // means that nothing has been written yet.
    static QString LastExpanded()
    {
        return QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName())
            .value(QStringLiteral("Settings/LastExpanded"))
            .toString();
    }
    static void SetLastExpanded(const QString& text)
    {
        QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName())
            .setValue(QStringLiteral("Settings/LastExpanded"), text);
    }
    std::unique_ptr<CSelectPageDialog> Open(const QString& pageName)
    {
        auto dialog = std::make_unique<CSelectPageDialog>();
        // The pointer is taken at each call, so a dialog opened after SetSiteStructure gets the
        // structure that is current then. It and the page name are set before show(), and the
        // tests expect the tree to be ready once Open returns.
        dialog->siteStructure = extension.siteStructure.get();
        dialog->pageName = pageName;
        dialog->show();
        // Waits until the window is really on screen, because the mouse, geometry and picture
        // tests need a finished layout.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    static QString Current(const CSelectPageDialog& dialog)
    {
        // In Qt an item can be current without being selected. The name is returned only when both
        // hold, so an empty string means nothing is visibly chosen. The const_cast merely lets the
        // pointer be compared with the list of selected items.
        const QTreeWidgetItem* item = dialog.Tree()->currentItem();
        return item && dialog.Tree()->selectedItems().contains(const_cast<QTreeWidgetItem*>(item)) ? item->text(0)
                                                                                                   : QString();
    }

    QTemporaryDir profileDir;
    CQuarnelExtension extension;
};

// A double click as a person makes it: press, release, then the second press as a double click.
void DoubleClick(QTreeWidget* tree, QTreeWidgetItem* item)
{
    // The item's rectangle is used as a click position in the viewport, so the item has to be
    // scrolled into view first.
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QWidget* viewport = tree->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QMouseEvent press(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers the event before it returns and does not take ownership, so the event may
    // live on the stack.
    QCoreApplication::sendEvent(viewport, &press);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

// The tree as "depth text image" lines in pre-order.
QStringList Shape(const QTreeWidget& tree)
{
    QStringList lines;
    // A lambda cannot call itself by name, so it is kept in a std::function that it captures by
    // reference.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        const CXmlElement element(CSelectPageDialog::ElementOf(item));
        // An item without an element is the root, which stands for the site. Any element not named
        // folder, in any case, counts as a page.
        const QString kind =
            !element ? QStringLiteral("site")
            : QString::fromStdU16String(std::u16string(element.Name())).toLower() == QLatin1String("folder")
                ? QStringLiteral("folder")
                : QStringLiteral("page");
        // Name and kind are inserted in one call, so a name that itself contains %3 would not be
        // replaced a second time.
        lines << QStringLiteral("%1 %2 %3").arg(depth).arg(item->text(0), kind);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return lines;
}

} // namespace

TEST_F(SelectPage, TreeShowsFoldersAndPagesOnly)
{
    auto dialog = Open(QString());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Page"));
    // The number is the depth, so 2 team directly after 1 about is a page inside a page. The last
    // line has two spaces because that page has an empty name.
    const QStringList expected = {
        "0 Web Site site",     "1 index page",     "1 News folder",       "2 spring-menu page",
        "2 Web Site page",     "2 Archive folder", "3 archive-2025 page", "1 about page",
        "2 team page",         "1 Gallery folder", "2 cakes page",        "1 gallery page",
        "1 Cakes & Pies page", "1  page",
    };
    EXPECT_EQ(Shape(*dialog->Tree()), expected);
    EXPECT_TRUE(dialog->Tree()->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(dialog->FindItem(QStringLiteral("secret-recipe"))) << "inside <group>: not shown";
    for (int id : {1006, 1, 2, CResizableDialog::kSizeGripId})
        EXPECT_NE(dialog->FindControl(id), nullptr) << id;
}

TEST_F(SelectPage, PreselectionByNameInAnyCase)
{
    const struct {
        const char* pageName;
        const char* selected; // "" = nothing
        bool okEnabled;
    } cases[] = {
        {"INDEX", "index", true},
        {"Team", "team", true},
        {"GALLERY", "Gallery", false},              // the folder comes first in pre-order
        {"Web Site", "Web Site", true},             // the root item, never the page of that name
        {"Cakes &amp; Pies", "Cakes & Pies", true}, // names match as the document stores them
        {"no-such-page", "", true},
    };
    for (const auto& c : cases) {
        // Set again for each case, so that every dialog has a remembered folder it could open and
        // the check below means something.
        SetLastExpanded(QStringLiteral("News"));
        auto dialog = Open(QString::fromLatin1(c.pageName));
        EXPECT_EQ(Current(*dialog), QString::fromLatin1(c.selected)) << c.pageName;
        // OK is disabled only while a folder is selected. With nothing selected it stays enabled,
        // as for no-such-page, although pressing it then does nothing.
        EXPECT_EQ(dialog->OkButton()->isEnabled(), c.okEnabled) << c.pageName;
        EXPECT_FALSE(dialog->FindItem(QStringLiteral("News"))->isExpanded())
            << c.pageName << ": a preselection, found or not, leaves the remembered folder alone";
    }
    auto dialog = Open(QString());
    // The News folder also holds a page called Web Site, but the search starts at the root and
    // returns the first match, whatever the case.
    EXPECT_EQ(dialog->FindItem(QStringLiteral("web site")), dialog->Tree()->topLevelItem(0));
    // An empty name finds nothing, even though the tree contains a page whose name is empty.
    EXPECT_EQ(dialog->FindItem(QString()), nullptr);
}

TEST_F(SelectPage, RemembersTheLastExpandedFolder)
{
    {
        auto dialog = Open(CSelectPageDialog::kPromptText);
        QTreeWidgetItem* root = dialog->Tree()->topLevelItem(0);
        // The root is open from the start, so it has to be closed first; otherwise expanding it
        // would change nothing and raise no signal.
        root->setExpanded(false);
        root->setExpanded(true);
        EXPECT_EQ(LastExpanded(), QString()) << "expanding the root writes nothing";
        dialog->FindItem(QStringLiteral("news"))->setExpanded(true);
        EXPECT_EQ(LastExpanded(), QStringLiteral("News"));
        dialog->FindItem(QStringLiteral("News"))->setExpanded(false);
        EXPECT_EQ(LastExpanded(), QStringLiteral("News")) << "collapsing writes nothing";
    }
    // The prompt text counts as no page name, so both values restore the remembered folder.
    for (const QString& pageName : {QString(), CSelectPageDialog::kPromptText}) {
        auto dialog = Open(pageName);
        EXPECT_TRUE(dialog->FindItem(QStringLiteral("News"))->isExpanded());
        // Only the remembered folder is opened, not the folders inside it.
        EXPECT_FALSE(dialog->FindItem(QStringLiteral("Archive"))->isExpanded());
        EXPECT_EQ(Current(*dialog), QString());
    }
    SetLastExpanded(QStringLiteral("Gone Folder"));
    auto dialog = Open(QString());
    // A remembered folder that is no longer in the structure is passed over, and the others stay
    // closed.
    EXPECT_FALSE(dialog->FindItem(QStringLiteral("News"))->isExpanded());
}

TEST_F(SelectPage, OkTakesPagesOnlyAndDoubleClickIsOk)
{
    auto dialog = Open(QString());
    QTreeWidget* tree = dialog->Tree();
    // Nothing selected, then the root: OK does nothing.
    dialog->OkButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    tree->setCurrentItem(tree->topLevelItem(0));
    dialog->OkButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->selectedPage, nullptr);

    // A folder: OK disabled; a double click only opens or closes it.
    QTreeWidgetItem* news = dialog->FindItem(QStringLiteral("News"));
    tree->setCurrentItem(news);
    // Brings the row positions up to date before the double click reads the item's rectangle.
    tree->doItemsLayout();
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    DoubleClick(tree, news);
    // Nothing has been remembered in this new profile, so News starts closed and the double click
    // opens it.
    EXPECT_TRUE(news->isExpanded());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->selectedPage, nullptr);

    // A page inside a folder, by double click.
    QTreeWidgetItem* page = dialog->FindItem(QStringLiteral("spring-menu"));
    tree->setCurrentItem(page);
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    DoubleClick(tree, page);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_NE(dialog->selectedPage, nullptr);
    EXPECT_EQ(CXmlElement(dialog->selectedPage).GetAttribute(u"url"), u"./news/spring-menu.html");
}

TEST_F(SelectPage, PageInsideAPageCanBeChosenWithOk)
{
    auto dialog = Open(QStringLiteral("team"));
    dialog->OkButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_NE(dialog->selectedPage, nullptr);
    EXPECT_EQ(CXmlElement(dialog->selectedPage).GetAttribute(u"url"), u"./about/team.html");
    ASSERT_EQ(CXmlElement(dialog->selectedPage).ChildCount(), 1u);
    // The tree has no row for bakers, but the node handed back is the page with all its content,
    // so a caller can still read it from there.
    EXPECT_EQ(CXmlElement(dialog->selectedPage).Child(0).GetAttribute(u"name"), u"bakers");
}

TEST_F(SelectPage, EmptyOrMissingStructureShowsOnlyTheSite)
{
    CQuarnelExtension fresh;
    // An extension without a structure set and a null pointer must give the same result. The cast
    // gives both list entries one pointer type, which the loop needs.
    for (CXmlDocument* document : {fresh.siteStructure.get(), static_cast<CXmlDocument*>(nullptr)}) {
        CSelectPageDialog dialog;
        dialog.siteStructure = document;
        dialog.show();
        EXPECT_EQ(Shape(*dialog.Tree()), QStringList{"0 Web Site site"});
        dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(0));
        // The root cannot be chosen even when it is the only item, so OK leaves the dialog open.
        dialog.OkButton()->click();
        EXPECT_TRUE(dialog.isVisible());
    }
    // A new structure replaces the old one.
    extension.SetSiteStructure(u"<site><page name=\"only\" url=\"./only.html\"/></site>");
    auto dialog = Open(QString());
    EXPECT_EQ(Shape(*dialog->Tree()), (QStringList{"0 Web Site site", "1 only page"}));
}

TEST_F(SelectPage, ResizingKeepsButtonsInTheCornerAndNeverShrinks)
{
    auto dialog = Open(QString());
    const QSize first = dialog->size();
    QWidget* ok = dialog->OkButton();
    QWidget* cancel = dialog->FindControl(CSelectPageDialog::IdCancel);
    QWidget* grip = dialog->SizeGrip();
    ASSERT_NE(grip, nullptr);
    const QRect treeFirst = dialog->Tree()->geometry();
    // Distance from the dialog's far corner to the widget's top left. It stays the same exactly
    // when the widget moves along with that corner.
    auto fromCorner = [&](QWidget* w) {
        return QPoint(dialog->width() - w->geometry().left(), dialog->height() - w->geometry().top());
    };
    const QPoint okCorner = fromCorner(ok);
    const QPoint cancelCorner = fromCorner(cancel);
    // bottomRight() of a QRect is the last pixel inside it, hence width and height less one.
    EXPECT_EQ(grip->geometry().bottomRight(), QPoint(first.width() - 1, first.height() - 1));

    dialog->resize(first + QSize(120, 80));
    // The tree takes up all the growth: its top left stays and its size increases by the full 120
    // by 80.
    EXPECT_EQ(dialog->Tree()->geometry(), treeFirst.adjusted(0, 0, 120, 80));
    EXPECT_EQ(fromCorner(ok), okCorner);
    EXPECT_EQ(fromCorner(cancel), cancelCorner);
    EXPECT_EQ(ok->size(), cancel->size());
    EXPECT_EQ(grip->geometry().bottomRight(), QPoint(dialog->width() - 1, dialog->height() - 1));

    // Asks for less than the minimum. The size must fall back to the first one, and the controls
    // with it, after the enlargement before.
    dialog->resize(first - QSize(100, 100));
    EXPECT_EQ(dialog->size(), first) << "the first size is the minimum";
    EXPECT_EQ(dialog->Tree()->geometry(), treeFirst);
    EXPECT_EQ(fromCorner(ok), okCorner);

    EXPECT_TRUE(grip->isVisible());
    // A window manager answers a change of state when it gets to it.
    dialog->showMaximized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grip->isVisible(); }, 2000)) << "no grip on a maximised window";
    dialog->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return grip->isVisible() && !dialog->isMaximized(); }, 2000));
}

TEST(SelectPageImages, SizeFollowsTheScreenResolution)
{
    // Of these values only 96 gives 16; even the lower 72 gives 24. The step to 32 lies exactly at
    // 192, as 191 still gives 24.
    const std::pair<int, int> cases[] = {{96, 16}, {72, 24}, {100, 24}, {120, 24}, {191, 24}, {192, 32}, {288, 32}};
    for (auto [dpi, size] : cases)
        EXPECT_EQ(CSelectPageDialog::IconSizeForDpi(dpi), size) << dpi;
    // This test has no fixture, and paths that begin with :/ are found only once the resources
    // have been registered.
    InitVelquorResources();
    for (int id : {31717, 31718, 131})
        for (int px : {16, 24, 32})
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/velquor/icons/%1-%2.png").arg(id).arg(px))) << id;
}

// Where picture is drawn within row of shot, judged by its opaque pixels; (-1, -1) when nowhere.
QPoint FindPicture(const QImage& shot, const QImage& picture, const QRect& row)
{
    // bottom() and right() are the last pixels inside the row, so one is added to let the picture
    // touch the edge. The scan goes from top to bottom and left to right, and the first match
    // wins.
    for (int y = row.top(); y + picture.height() <= row.bottom() + 1; ++y)
        for (int x = row.left(); x + picture.width() <= row.right() + 1; ++x) {
            bool same = true;
            for (int py = 0; py < picture.height() && same; ++py)
                for (int px = 0; px < picture.width() && same; ++px) {
                    const QRgb p = picture.pixel(px, py);
                    // Pixels that are not fully opaque are skipped, because the row's background
                    // shows through them and differs when selected. The mask drops the alpha byte
                    // and compares colour only.
                    same = qAlpha(p) < 255 || (shot.pixel(x + px, y + py) & 0xFFFFFF) == (p & 0xFFFFFF);
                }
            if (same)
                return {x, y};
        }
    return {-1, -1};
}

TEST_F(SelectPage, SelectedItemsShowTheSamePicture)
{
    auto dialog = Open(QStringLiteral("team"));
    QTreeWidget* tree = dialog->Tree();
    QTreeWidgetItem* item = tree->currentItem();
    ASSERT_TRUE(item && item->isSelected());
    // Taken at the tree's own icon size, since another size would not match pixel for pixel. The
    // conversion gives a format with an alpha value to test.
    const QImage picture = item->icon(0).pixmap(tree->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect row = tree->visualItemRect(item);
    // Grabbed before the selection is removed, so the two images differ only in the state of the
    // item.
    const QImage selected = tree->viewport()->grab().toImage();
    item->setSelected(false);
    const QImage plain = tree->viewport()->grab().toImage();
    const QPoint at = FindPicture(plain, picture, row);
    // Finding the picture in the plain row first shows that the search works and gives the
    // position to compare with.
    ASSERT_NE(at, QPoint(-1, -1));
    // A style that tints the icon of a selected row would change its opaque pixels, and the search
    // would return (-1, -1).
    EXPECT_EQ(FindPicture(selected, picture, row), at);
}
