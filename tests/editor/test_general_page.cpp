// The property sheet's General page, driven through Properties as the host calls it.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTabWidget>
#include <QTreeWidget>

#include "controls/color_picker.h"
#include "core/clipboard_transfer.h"
#include "core/properties_hook.h"
#include "core/quarnel_extension.h"
#include "editor/general_page.h"
#include "editor/menu_item_dialog.h"
#include "editor/property_sheet.h"
#include "editor/show_properties.h"
#include "editor/style_page.h"
#include "editor_test_support.h"

using namespace editor_test;

namespace {

// Builds a stored item whose other fields follow from its caption: text "A" gives extraText "A"
// and url "./A.html". Both colours get real values, so a test can tell an item that kept its
// colours from one that came back with kNoColor. The children are taken by value and moved in,
// which lets calls nest to build a whole tree.
CMenuItem Item(const char16_t* text, std::vector<CMenuItem> children = {})
{
    CMenuItem item;
    item.text = text;
    item.extraText = text;
    item.url = std::u16string(u"./") + text + u".html";
    item.itemColor = 0x0000FF;
    item.itemHoverColor = 0x00FF00;
    item.children = std::move(children);
    return item;
}

// Reads column 0 of the direct children only, in display order; a deeper level needs a further
// call on the child.
QStringList Captions(QTreeWidgetItem* parent)
{
    QStringList captions;
    for (int i = 0; i < parent->childCount(); ++i)
        captions << parent->child(i)->text(0);
    return captions;
}

// The stored counterpart of the overload above: one level of captions in order, so the tree and
// the written menu can be checked against the same kind of list.
QStringList Captions(const std::vector<CMenuItem>& items)
{
    QStringList captions;
    for (const CMenuItem& item : items)
        captions << QString::fromStdU16String(item.text);
    return captions;
}

// A test changes the fields of ext it needs, opens the sheet through RunSheet and then looks at
// ext again. Expectations inside the driver check the widgets while the sheet is up; those after
// RunSheet check what OK wrote or what Cancel left alone.
class GeneralPageTest : public EditorTest {
protected:
    // Shows the sheet over ext as Properties does and runs drive on its General page.
    bool RunSheet(const std::function<void(CPropertySheet&, CGeneralPage&)>& drive)
    {
        // Properties blocks while the sheet is up, so drive runs from within that call, and the
        // result tells whether a sheet appeared. A driver that wants its changes written must call
        // sheet.accept() itself.
        return WithModal<CPropertySheet>([this] { ext.Properties(nullptr); },
                                         [&](CPropertySheet& sheet) {
                                             auto* general = sheet.findChild<CGeneralPage*>();
                                             // An ASSERT here leaves only this lambda: the failure
                                             // is recorded and drive is skipped, but RunSheet
                                             // still returns to the test.
                                             ASSERT_NE(general, nullptr);
                                             drive(sheet, *general);
                                         });
    }

    void SetUp() override
    {
        // The base part redirects QSettings and installs the in-memory clipboard, which must be in
        // place before a sheet opens and looks at either.
        EditorTest::SetUp();
        // Gives ext.Properties in RunSheet the function that puts up the sheet.
        SetPropertiesHandler(&ShowProperties);
    }

    static void Select(CGeneralPage& page, QTreeWidgetItem* item) { page.Tree()->setCurrentItem(item); }
    // The id must exist on the page, because the result of Find is used without a null check.
    static bool Enabled(CGeneralPage& page, int id) { return Find(&page, id)->isEnabled(); }

    // The caption the item editor proposes when Add is clicked; the editor is cancelled.
    static QString ProposedCaption(CGeneralPage& page)
    {
        QString caption;
        // Add opens the editor modally, so the caption is read from inside that call. Rejecting
        // the editor adds nothing, so the same caption is still free for the next Add. If no
        // editor came up, the result would be an empty string and the caller's comparison would
        // fail.
        WithModal<CMenuItemDialog>([&] { Click(&page, CGeneralPage::IdAdd); },
                                   [&](CMenuItemDialog& d) {
                                       caption = Find<QLineEdit>(&d, CMenuItemDialog::IdText)->text();
                                       d.reject();
                                   });
        return caption;
    }

    // Serialises ext to bytes, so that two states can be compared as a whole instead of field by
    // field.
    std::vector<std::uint8_t> Record()
    {
        std::vector<std::uint8_t> bytes;
        CArchive ar(bytes);
        ext.Serialize(ar);
        return bytes;
    }

    // googletest makes a new fixture object for each test, so changes to ext never reach the next
    // test. Its menu is not empty to begin with: the paste test relies on eight default items.
    CQuarnelExtension ext;
};

} // namespace

TEST_F(GeneralPageTest, OpensWithTheMenuAsATreeUnderMenu)
{
    // Three levels with a leaf on each, so that nesting, order and the row pictures can be checked
    // at every depth.
    ext.menuItems = {Item(u"A", {Item(u"A1"), Item(u"A2", {Item(u"A2a")})}), Item(u"B")};
    // The u prefix on the first literal carries over to the literals joined to it, so the whole
    // path becomes one char16_t string.
    ext.fontLibraryFolder = u"" VELQUOR_ASSET_DIR "/font-library/";
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Velquor"));
        auto* tabs = sheet.findChild<QTabWidget*>();
        // The tabs are read by index below, so a wrong count has to stop the driver here.
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("General"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("Style"));
        EXPECT_EQ(tabs->currentIndex(), 0);
        QTreeWidget* tree = page.Tree();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        EXPECT_EQ(root->text(0), QStringLiteral("Menu"));
        EXPECT_TRUE(root->isExpanded());
        EXPECT_EQ(Captions(root), (QStringList{"A", "B"}));
        EXPECT_EQ(Captions(root->child(0)), (QStringList{"A1", "A2"}));
        EXPECT_EQ(Captions(root->child(0)->child(1)), QStringList{"A2a"});
        // Every row shows the one item picture of the sheet, decoded once for all of them.
        const qint64 itemPicture = root->child(0)->icon(0).cacheKey();
        // One row from each level: B, A1 and A2a. Copies of one QIcon share a cache key, while
        // icons built separately have different ones, so equal keys show that the picture is
        // shared and not merely alike.
        for (QTreeWidgetItem* row : {root->child(1), root->child(0)->child(0), root->child(0)->child(1)->child(0)})
            EXPECT_EQ(row->icon(0).cacheKey(), itemPicture);
        EXPECT_NE(root->icon(0).cacheKey(), itemPicture);
        // The root stays open and cannot be edited.
        root->setExpanded(false);
        // No events are processed between the two calls, so the root has to be open again by the
        // time setExpanded returns.
        EXPECT_TRUE(root->isExpanded());
        Select(page, root);
        EXPECT_FALSE(Enabled(page, CGeneralPage::IdMoveUp));
        EXPECT_FALSE(Enabled(page, CGeneralPage::IdMoveDown));
        // Click itself asserts that the button is enabled, so Edit stays enabled on the root but
        // must open nothing; WithModal returns false when no editor appeared. Delete below follows
        // the same pattern.
        EXPECT_FALSE(WithModal<CMenuItemDialog>([&] { Click(&page, CGeneralPage::IdEdit); }, [](CMenuItemDialog&) {}));
        Click(&page, CGeneralPage::IdDelete);
        EXPECT_EQ(tree->topLevelItemCount(), 1);
        // Tests and page meet only through the controlId property, so a control that lost its id
        // would be out of reach for Find.
        for (int id : {CGeneralPage::IdTree, CGeneralPage::IdAdd, CGeneralPage::IdEdit, CGeneralPage::IdDelete,
                       CGeneralPage::IdCopy, CGeneralPage::IdPaste, CGeneralPage::IdMoveUp, CGeneralPage::IdMoveDown,
                       CGeneralPage::IdFontLabel, CGeneralPage::IdFontList, CGeneralPage::IdInlineSvg})
            EXPECT_NE(Find(&page, id), nullptr) << id;
        EXPECT_EQ(Find<QLabel>(&page, CGeneralPage::IdFontLabel)->text(), QStringLiteral("Icon Font:"));
        page.Tree()->expandAll();
        Select(page, page.RootItem()->child(0)->child(1));
    }));
}

TEST_F(GeneralPageTest, SheetItemEditorAndStylePageOpenWithoutQtWarnings)
{
    // Created before the sheet, so that warnings from building the widgets are caught as well as
    // those from using them. It has to stay alive until the text has been checked, since its
    // destructor puts the previous handler back.
    const QtWarnings warnings;
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        EXPECT_TRUE(WithModal<CMenuItemDialog>([&] { Click(&page, CGeneralPage::IdAdd); },
                                               [](CMenuItemDialog& d) { d.reject(); }));
        // Index 1 is the Style page; switching to it brings that page into the check as well.
        EXPECT_TRUE(sheet.SetActivePage(1));
    }));
    // Comparing with the empty text, rather than testing a flag, makes a failure print the
    // warnings themselves.
    EXPECT_EQ(QtWarnings::Text(), "");
}

TEST_F(GeneralPageTest, ButtonCaptionsAndNoMoveEditOrDeleteWithoutASelection)
{
    ext.menuItems = {Item(u"A", {Item(u"A1")}), Item(u"B")};
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        // The ampersands are part of the expected text, because they set the Alt key of each
        // button.
        const std::pair<int, const char*> buttons[] = {
            {CGeneralPage::IdAdd, "&Add..."},         {CGeneralPage::IdEdit, "&Edit..."},
            {CGeneralPage::IdDelete, "&Delete"},      {CGeneralPage::IdCopy, "&Copy"},
            {CGeneralPage::IdPaste, "&Paste"},        {CGeneralPage::IdMoveUp, "Move &Up"},
            {CGeneralPage::IdMoveDown, "Move &Down"}, {CGeneralPage::IdInlineSvg, "Publish icons as inline SVG"},
        };
        for (const auto& [id, text] : buttons)
            EXPECT_EQ(Find<QAbstractButton>(&page, id)->text(), QString::fromLatin1(text)) << id;
        EXPECT_FALSE(Find<QComboBox>(&page, CGeneralPage::IdFontList)->isEditable());

        // Nothing selected: both Move buttons are enabled and, like Edit and Delete, do nothing.
        ASSERT_TRUE(page.Tree()->selectedItems().isEmpty());
        // This differs from a selected root, where both Move buttons are disabled. Click asserts
        // that a button is enabled, so the calls below also show that Delete and Edit stay enabled
        // here.
        EXPECT_TRUE(Enabled(page, CGeneralPage::IdMoveUp));
        EXPECT_TRUE(Enabled(page, CGeneralPage::IdMoveDown));
        Click(&page, CGeneralPage::IdMoveUp);
        Click(&page, CGeneralPage::IdMoveDown);
        Click(&page, CGeneralPage::IdDelete);
        EXPECT_FALSE(WithModal<CMenuItemDialog>([&] { Click(&page, CGeneralPage::IdEdit); }, [](CMenuItemDialog&) {}));
        EXPECT_EQ(Captions(page.RootItem()), (QStringList{"A", "B"}));
        EXPECT_EQ(Captions(page.RootItem()->child(0)), QStringList{"A1"});

        // An only child can move neither way; its parent's place is unchanged.
        Select(page, page.RootItem()->child(0)->child(0));
        // A1 is both first and last under A, so each direction is closed to it even though its
        // parent has a sibling.
        EXPECT_FALSE(Enabled(page, CGeneralPage::IdMoveUp));
        EXPECT_FALSE(Enabled(page, CGeneralPage::IdMoveDown));
        sheet.accept();
    }));
    // The clicks above must have left no trace in the data either, so the menu written by OK is
    // the one the sheet was opened with.
    ASSERT_EQ(Captions(ext.menuItems), (QStringList{"A", "B"}));
    EXPECT_EQ(Captions(ext.menuItems[0].children), QStringList{"A1"});
}

TEST_F(GeneralPageTest, AddProposesTheFirstFreeCaptionAndAppendsAtTheTop)
{
    ext.menuItems = {Item(u"Item1", {Item(u"Sub")}), Item(u"item3")};
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        EXPECT_EQ(ProposedCaption(page), QStringLiteral("Item2"));
        // A sub-item selected: the new item still goes last at the top level, and becomes
        // the selected item, in view, with the Move buttons set for it.
        QTreeWidgetItem* sub = page.RootItem()->child(0)->child(0);
        Select(page, sub);
        EXPECT_TRUE(WithModal<CMenuItemDialog>([&] { Click(&page, CGeneralPage::IdAdd); },
                                               [](CMenuItemDialog& d) { d.accept(); }));
        EXPECT_EQ(Captions(page.RootItem()), (QStringList{"Item1", "item3", "Item2"}));
        EXPECT_EQ(page.Tree()->currentItem(), page.RootItem()->child(2));
        EXPECT_TRUE(page.RootItem()->child(2)->isSelected());
        EXPECT_TRUE(Enabled(page, CGeneralPage::IdMoveUp));
        EXPECT_FALSE(Enabled(page, CGeneralPage::IdMoveDown));
        EXPECT_EQ(ProposedCaption(page), QStringLiteral("Item4"));
        sheet.accept();
    }));
    ASSERT_EQ(ext.menuItems.size(), 3u);
    const CMenuItem& added = ext.menuItems[2];
    EXPECT_EQ(added.text, u"Item2");
    EXPECT_EQ(added.extraText, u"Item2");
    EXPECT_EQ(added.url, u"");
    EXPECT_EQ(added.target, u"");
    EXPECT_EQ(added.itemColor, kNoColor);
    EXPECT_EQ(added.itemHoverColor, kNoColor);
    EXPECT_EQ(ext.menuItems[0].children.size(), 1u);
}

TEST_F(GeneralPageTest, EditByDoubleClickChangesTheCaptionAndLink)
{
    ext.menuItems = {Item(u"A"), Item(u"B")};
    ext.menuItems[1].target = u"main";
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        QTreeWidgetItem* b = page.RootItem()->child(1);
        Select(page, b);
        // visualItemRect gives viewport coordinates, which is why the clicks go to the viewport
        // and not to the tree. An empty rectangle would mean that the row is not on show and the
        // clicks would miss it.
        const QRect rect = page.Tree()->visualItemRect(b);
        ASSERT_FALSE(rect.isEmpty());
        // A first click selects, as a user's would.
        QTest::mouseClick(page.Tree()->viewport(), Qt::LeftButton, {}, rect.center());
        // The double click is the opening action, because the editor runs modally inside the event
        // handler and the call returns only after the editor has closed.
        EXPECT_TRUE(WithModal<CMenuItemDialog>(
            [&] { QTest::mouseDClick(page.Tree()->viewport(), Qt::LeftButton, {}, rect.center()); },
            [](CMenuItemDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Menu Item"));
                EXPECT_EQ(d.target, u"main");
                EXPECT_EQ(d.itemColor, 0x0000FFu);
                auto* text = Find<QLineEdit>(&d, CMenuItemDialog::IdText);
                text->clear();
                QTest::keyClicks(text, "Renamed");
                d.accept();
            }));
        // The pointer taken before the edit is used again: editing changes the row in place and
        // does not replace it.
        EXPECT_EQ(b->text(0), QStringLiteral("Renamed"));
        sheet.accept();
    }));
    EXPECT_EQ(ext.menuItems[1].text, u"Renamed");
    // extraText follows the typed caption, whereas url and target were not touched in the editor
    // and keep their stored values. The url is not derived again from the new caption.
    EXPECT_EQ(ext.menuItems[1].extraText, u"Renamed");
    EXPECT_EQ(ext.menuItems[1].url, u"./B.html");
    EXPECT_EQ(ext.menuItems[1].target, u"main");
}

TEST_F(GeneralPageTest, MoveKeepsChildrenAndParentAndOkWritesTheHierarchy)
{
    ext.menuItems = {Item(u"A", {Item(u"A1"), Item(u"A2", {Item(u"A2a")})}), Item(u"B")};
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        QTreeWidgetItem* a = page.RootItem()->child(0);
        QTreeWidgetItem* a2 = a->child(1);
        // Expanded on purpose, so that the check after the move can show that the open state is
        // not carried along.
        a2->setExpanded(true);
        Select(page, a2);
        EXPECT_TRUE(Enabled(page, CGeneralPage::IdMoveUp));
        EXPECT_FALSE(Enabled(page, CGeneralPage::IdMoveDown));
        Click(&page, CGeneralPage::IdMoveUp);
        EXPECT_EQ(Captions(a), (QStringList{"A2", "A1"}));
        // The moved row is fetched again as the current item, so the test does not depend on
        // whether the move keeps the same QTreeWidgetItem. Focus and selection must follow the
        // row, or a second click on Move would act on something else.
        QTreeWidgetItem* moved = page.Tree()->currentItem();
        EXPECT_EQ(moved->text(0), QStringLiteral("A2"));
        EXPECT_TRUE(moved->isSelected());
        EXPECT_FALSE(moved->isExpanded());
        EXPECT_EQ(Captions(moved), QStringList{"A2a"});
        // A2 went from last to first of two, so the two buttons swap their states.
        EXPECT_FALSE(Enabled(page, CGeneralPage::IdMoveUp));
        EXPECT_TRUE(Enabled(page, CGeneralPage::IdMoveDown));

        // Moving never leaves the parent: A is first at the top and B last.
        Select(page, a);
        Click(&page, CGeneralPage::IdMoveDown);
        EXPECT_EQ(Captions(page.RootItem()), (QStringList{"B", "A"}));
        EXPECT_FALSE(Enabled(page, CGeneralPage::IdMoveDown));
        sheet.accept();
    }));
    // The tree order is now the stored order on each level, and A2 still has its child, its colour
    // and its url, so a move carries the whole item and not just its caption.
    ASSERT_EQ(Captions(ext.menuItems), (QStringList{"B", "A"}));
    const CMenuItem& a = ext.menuItems[1];
    ASSERT_EQ(Captions(a.children), (QStringList{"A2", "A1"}));
    EXPECT_EQ(Captions(a.children[0].children), QStringList{"A2a"});
    EXPECT_EQ(a.children[0].itemColor, 0x0000FFu);
    EXPECT_EQ(a.children[0].url, u"./A2.html");
}

TEST_F(GeneralPageTest, DeleteRemovesTheSubtreeAndCancelDiscardsEverything)
{
    ext.menuItems = {Item(u"A", {Item(u"A1")}), Item(u"B")};
    // Both snapshots are taken before the sheet opens; the sizes per breakpoint are kept apart
    // because OK writes those even when nothing was changed.
    const std::vector<std::uint8_t> before = Record();
    const QnStringMap sizes = ext.breakpointData;
    EXPECT_TRUE(RunSheet([](CPropertySheet&, CGeneralPage& page) {
        Select(page, page.RootItem()->child(0));
        Click(&page, CGeneralPage::IdDelete);
        EXPECT_EQ(Captions(page.RootItem()), QStringList{"B"});
        Find<QCheckBox>(&page, CGeneralPage::IdInlineSvg)->click();
        // Accepting the item editor commits only to the sheet's tree. Together with the deletion
        // and the toggled check box it makes three pending changes that Cancel has to drop.
        EXPECT_TRUE(WithModal<CMenuItemDialog>([&] { Click(&page, CGeneralPage::IdAdd); },
                                               [](CMenuItemDialog& d) { d.accept(); }));
        // Left open: the sheet is cancelled.
    }));
    EXPECT_EQ(Record(), before);
    EXPECT_EQ(ext.breakpointData, sizes);
}

TEST_F(GeneralPageTest, PasteReplacesTheMenuWithItemsWithoutColours)
{
    // The default menu has to be longer than the pasted one: going from eight items to three shows
    // that paste replaces the menu rather than adding to it.
    ASSERT_EQ(ext.menuItems.size(), 8u);
    for (CMenuItem& item : ext.menuItems)
        item.itemColor = 0x123456;
    std::vector<CMenuItem> other = {Item(u"X", {Item(u"X1")}), Item(u"Y"), Item(u"Z")};
    // Puts the menu on the test's clipboard before the sheet opens, so Paste is enabled from the
    // start and Click can press it.
    CopyMenuToClipboard(MenuToClipboardRecords(other));
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        Click(&page, CGeneralPage::IdPaste);
        EXPECT_EQ(Captions(page.RootItem()), (QStringList{"X", "Y", "Z"}));
        EXPECT_TRUE(page.RootItem()->isExpanded());
        sheet.accept();
    }));
    ASSERT_EQ(Captions(ext.menuItems), (QStringList{"X", "Y", "Z"}));
    // The old items had a colour and the copied ones had two, yet none arrives. X1 is lost as
    // well, because the pasted items have no children; caption and url do survive.
    for (const CMenuItem& item : ext.menuItems) {
        EXPECT_EQ(item.itemColor, kNoColor);
        EXPECT_EQ(item.itemHoverColor, kNoColor);
        EXPECT_TRUE(item.children.empty());
    }
    EXPECT_EQ(ext.menuItems[0].url, u"./X.html");
}

TEST_F(GeneralPageTest, CopyThenPasteLosesColoursAndSubItems)
{
    ext.menuItems = {Item(u"A", {Item(u"A1")}), Item(u"B")};
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        EXPECT_FALSE(Enabled(page, CGeneralPage::IdPaste)); // nothing on the clipboard yet
        // Copy has to enable Paste at once, in the same sheet, without the page being opened
        // again.
        Click(&page, CGeneralPage::IdCopy);
        EXPECT_TRUE(Enabled(page, CGeneralPage::IdPaste));
        Click(&page, CGeneralPage::IdPaste);
        // Pasting the menu's own copy is therefore not neutral: A comes back without A1 and, as
        // checked after OK, without its colours.
        EXPECT_EQ(page.RootItem()->child(0)->childCount(), 0);
        sheet.accept();
    }));
    ASSERT_EQ(Captions(ext.menuItems), (QStringList{"A", "B"}));
    EXPECT_TRUE(ext.menuItems[0].children.empty());
    EXPECT_EQ(ext.menuItems[0].itemColor, kNoColor);
    EXPECT_EQ(ext.menuItems[0].extraText, u"A");
}

TEST_F(GeneralPageTest, UnreadableClipboardMenuIsReportedAndChangesNothing)
{
    ext.menuItems = {Item(u"A"), Item(u"B")};
    // Stored under the menu's own format, so Paste is enabled by the name of the format alone; the
    // content is found to be unreadable only when it is pasted.
    clipboard.SetData("QNL_MENU_DATA", {0x05, 0x00, 0xFF, 0xFE});
    EXPECT_TRUE(RunSheet([this](CPropertySheet& sheet, CGeneralPage& page) {
        EXPECT_TRUE(Enabled(page, CGeneralPage::IdPaste));
        QString message;
        EXPECT_TRUE(DismissModal([&] { Click(&page, CGeneralPage::IdPaste); }, &message));
        EXPECT_TRUE(message.contains(QStringLiteral("cannot be read"))) << message.toStdString();
        EXPECT_EQ(Captions(page.RootItem()), (QStringList{"A", "B"}));

        // Only text there by now: nothing happens, and the button is left as it was.
        clipboard.SetData("text/plain", {'h', 'i'});
        // SetData replaced the menu format, so there is nothing to paste and no message either;
        // DismissModal returns false because no dialog appeared.
        EXPECT_FALSE(DismissModal([&] { Click(&page, CGeneralPage::IdPaste); }));
        EXPECT_TRUE(Enabled(page, CGeneralPage::IdPaste));
        EXPECT_EQ(Captions(page.RootItem()), (QStringList{"A", "B"}));
        sheet.accept();
    }));
    EXPECT_EQ(Captions(ext.menuItems), (QStringList{"A", "B"}));
    // The colour is the proof that OK wrote the original items, since pasted ones would have
    // kNoColor.
    EXPECT_EQ(ext.menuItems[0].itemColor, 0x0000FFu);
}

TEST_F(GeneralPageTest, FontListOffersTheLibraryFolders)
{
    QTemporaryDir library;
    const QDir dir(library.path());
    // Chosen for the naming rules: names that begin with an underscore or a dot are left out, and
    // Icons.old is offered as Icons, the part before the dot. The plain file created next must not
    // be listed, as only folders count.
    for (const char* folder : {"_private", "Icons.old", "Material Icons", ".cache", ".config.d", "Zeta"})
        dir.mkdir(QString::fromLatin1(folder));
    QFile(dir.filePath(QStringLiteral("plain.ttf"))).open(QIODevice::WriteOnly);
    const std::u16string folder = (library.path() + QLatin1Char('/')).toStdU16String();

    // libraryFolder and stored go into ext before the sheet opens; entries, shown and enabled
    // describe the list; back is the font name in ext after OK.
    struct Case {
        std::u16string libraryFolder;
        const char16_t* stored;
        QStringList entries;
        QString shown;
        bool enabled;
        const char16_t* back;
    };
    const QStringList all = {"Font Awesome", "Icons", "Material Icons", "Zeta"};
    // Matching ignores case and OK writes the list's spelling, so "material icons" comes back as
    // "Material Icons". An unknown name such as Gone falls back to Font Awesome and is overwritten
    // by it. In the last two rows the list is disabled, and there the unknown name Other is shown
    // as nothing but survives OK.
    const Case cases[] = {
        {folder, u"material icons", all, "Material Icons", true, u"Material Icons"},
        {folder, u"Gone", all, "Font Awesome", true, u"Font Awesome"},
        {folder, u"Icons", all, "Icons", true, u"Icons"},
        {u"", u"Font Awesome", {"Font Awesome"}, "Font Awesome", false, u"Font Awesome"},
        {u"", u"Other", {"Font Awesome"}, "", false, u"Other"},
    };
    // ext is shared by the rows, so each one sets both fields anew instead of relying on what the
    // previous OK left.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.stored).toStdString());
        ext.fontLibraryFolder = c.libraryFolder;
        ext.iconFontName = c.stored;
        EXPECT_TRUE(RunSheet([&](CPropertySheet& sheet, CGeneralPage& page) {
            auto* fonts = Find<QComboBox>(&page, CGeneralPage::IdFontList);
            EXPECT_EQ(Entries(fonts), c.entries);
            EXPECT_EQ(fonts->currentText(), c.shown);
            EXPECT_EQ(fonts->isEnabled(), c.enabled);
            sheet.accept();
        }));
        EXPECT_EQ(ext.iconFontName, std::u16string(c.back));
    }
}

TEST_F(GeneralPageTest, OkWithoutChangesWritesTheSameSettingsAndStoresTheSizes)
{
    // The values below differ from one another, so a setting that the sheet dropped or mixed up
    // would change the record.
    ext.menuItems[2].children = {Item(u"Child")};
    ext.iconFontName = u"Font Awesome";
    ext.inlineSvgIcons = 1;
    ext.wheelSize = 400;
    ext.itemIconSize = 30;
    ext.buttonIconSize = 1000; // outside the spin range, kept as it is
    ext.itemBackgroundColor2 = 0x010203;
    ext.easingIndex = 12;
    ext.zIndex = u"auto";
    ext.LoadBreakpointData(2, 0);
    // Emptied after loading, so that an entry found later can only have been written by OK.
    ext.breakpointData.clear();
    const std::vector<std::uint8_t> before = Record();
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage&) { sheet.accept(); }));
    EXPECT_EQ(ext.breakpointData.size(), 1u);
    // The key 2 is the first argument given to LoadBreakpointData. The value joins the item icon
    // size 30, the wheel size 400 and the button icon size 1000, in that order.
    EXPECT_EQ(ext.breakpointData[u"2"], u"30|400|1000");
    // Cleared again to match the state in which the first record was taken; everything else must
    // then be equal byte for byte.
    ext.breakpointData.clear();
    EXPECT_EQ(Record(), before);
}

TEST_F(GeneralPageTest, InlineSvgChoiceIsWrittenBack)
{
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        auto* check = Find<QCheckBox>(&page, CGeneralPage::IdInlineSvg);
        // The default is off, so one click has to lead to the stored value 1.
        EXPECT_FALSE(check->isChecked());
        check->click();
        sheet.accept();
    }));
    EXPECT_EQ(ext.inlineSvgIcons, 1);
}

TEST_F(GeneralPageTest, TheDeepestMenuARecordAllowsSurvivesTheSheet)
{
    // Built from the inside out: the leaf is one level and each of the kMaxMenuDepth - 1 passes
    // wraps the chain in another parent, which gives exactly kMaxMenuDepth levels.
    CMenuItem chain = Item(u"leaf");
    for (int depth = 0; depth < kMaxMenuDepth - 1; ++depth) {
        CMenuItem parent = Item(u"level");
        // The chain is moved into the parent before the parent becomes the chain, so the growing
        // tree is not copied on each pass.
        parent.children.push_back(std::move(chain));
        chain = std::move(parent);
    }
    ext.menuItems = {chain};
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        // Copy is pressed as well, so that the clipboard path also meets the deepest menu.
        Click(&page, CGeneralPage::IdCopy);
        sheet.accept();
    }));
    int depth = 0;
    // Counts the steps from parent to first child, which is one less than the number of levels.
    for (const CMenuItem* item = &ext.menuItems.at(0); !item->children.empty(); item = &item->children[0])
        ++depth;
    EXPECT_EQ(depth, kMaxMenuDepth - 1);
}

TEST_F(GeneralPageTest, ReturnInTheTreeOpensTheItemAndDeleteRemovesIt)
{
    ext.menuItems = {Item(u"A", {Item(u"A1")}), Item(u"B"), Item(u"C")};
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        QTreeWidget* tree = page.Tree();
        tree->setFocus();
        // Return and Enter open the item for editing, as a double click does; the sheet stays.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            Select(page, page.RootItem()->child(1));
            QString title;
            EXPECT_TRUE(WithModal<CMenuItemDialog>([&] { QTest::keyClick(tree, key); },
                                                   [&](CMenuItemDialog& d) {
                                                       title = d.windowTitle();
                                                       EXPECT_EQ(Find<QLineEdit>(&d, CMenuItemDialog::IdText)->text(),
                                                                 QStringLiteral("B"));
                                                       d.reject();
                                                   }));
            EXPECT_EQ(title, QStringLiteral("Edit Menu Item"));
            EXPECT_TRUE(sheet.isVisible()) << key;
        }
        // On the root nothing opens, and the sheet still does not close.
        Select(page, page.RootItem());
        QTest::keyClick(tree, Qt::Key_Return);
        EXPECT_TRUE(sheet.isVisible());

        // Delete and Shift+Delete remove the selected item with its sub-items, without asking.
        Select(page, page.RootItem()->child(0));
        QTest::keyClick(tree, Qt::Key_Delete);
        EXPECT_EQ(Captions(page.RootItem()), (QStringList{"B", "C"}));
        Select(page, page.RootItem()->child(1));
        QTest::keyClick(tree, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(Captions(page.RootItem()), QStringList{"B"});
        Select(page, page.RootItem());
        QTest::keyClick(tree, Qt::Key_Delete);
        EXPECT_EQ(Captions(page.RootItem()), QStringList{"B"});
        EXPECT_TRUE(sheet.isVisible());
        sheet.accept();
    }));
    EXPECT_EQ(Captions(ext.menuItems), QStringList{"B"});
}

namespace {

// A drag of the tree's current item, dropped at the given place of the target row: the events
// the view gets from a real drag, with the data the view itself would drag.
bool DropOn(QTreeWidget* tree, QTreeWidgetItem* target, double where, QModelIndex dragged = {})
{
    const QRect row = tree->visualItemRect(target);
    const QPoint pos(row.center().x(), row.top() + static_cast<int>(row.height() * where));
    QMimeData* data = tree->model()->mimeData({dragged.isValid() ? dragged : tree->currentIndex()});
    QDragEnterEvent enter(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    const bool accepted = move.isAccepted();
    QDropEvent drop(QPointF(pos), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &drop);
    delete data;
    return accepted;
}

} // namespace

TEST_F(GeneralPageTest, DraggingReordersAnItemWithItsSubItemsAmongItsSiblings)
{
    ext.menuItems = {Item(u"A", {Item(u"A1"), Item(u"A2", {Item(u"A2a")})}), Item(u"B"), Item(u"C")};
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        QTreeWidget* tree = page.Tree();
        sheet.resize(600, 600);
        page.RootItem()->child(0)->setExpanded(true);
        QTreeWidgetItem* root = page.RootItem();

        // A with its sub-tree dropped on the lower half of C: after C, selected and collapsed.
        Select(page, root->child(0));
        EXPECT_TRUE(DropOn(tree, root->child(2), 0.8));
        EXPECT_EQ(Captions(root), (QStringList{"B", "C", "A"}));
        QTreeWidgetItem* a = root->child(2);
        EXPECT_EQ(tree->currentItem(), a);
        EXPECT_FALSE(a->isExpanded());
        EXPECT_EQ(Captions(a), (QStringList{"A1", "A2"}));
        EXPECT_EQ(Captions(a->child(1)), QStringList{"A2a"});
        EXPECT_FALSE(Find(&page, CGeneralPage::IdMoveDown)->isEnabled());

        // C on the upper half of B: before it.
        Select(page, root->child(1));
        EXPECT_TRUE(DropOn(tree, root->child(0), 0.2));
        EXPECT_EQ(Captions(root), (QStringList{"C", "B", "A"}));

        // As with the Move buttons, the parent never changes: not among another parent's
        // children, not beside the root, and the root itself does not move.
        a->setExpanded(true);
        Select(page, root->child(0));
        EXPECT_FALSE(DropOn(tree, a->child(0), 0.2));
        EXPECT_FALSE(DropOn(tree, root, 0.8));
        Select(page, a->child(1));
        EXPECT_FALSE(DropOn(tree, root->child(0), 0.8));
        EXPECT_TRUE(DropOn(tree, a->child(0), 0.2));
        EXPECT_EQ(Captions(a), (QStringList{"A2", "A1"}));
        Select(page, root);
        EXPECT_FALSE(DropOn(tree, root->child(0), 0.8));
        // Rows of another view (data that is not the current row's) move nothing.
        Select(page, root->child(1));
        EXPECT_FALSE(DropOn(tree, root->child(0), 0.2, tree->model()->index(0, 0, tree->model()->index(0, 0))));
        EXPECT_EQ(Captions(root), (QStringList{"C", "B", "A"}));
        sheet.accept();
    }));
    ASSERT_EQ(Captions(ext.menuItems), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(Captions(ext.menuItems[2].children), (QStringList{"A2", "A1"}));
    EXPECT_EQ(Captions(ext.menuItems[2].children[0].children), QStringList{"A2a"});
}

TEST_F(GeneralPageTest, EachRowShowsItsIconInItsColour)
{
    CMenuItem own = Item(u"Own");
    own.icon = u"envelope";
    own.itemColor = 0x0000FF; // red
    CMenuItem menus = Item(u"Menus");
    menus.icon = u"envelope";
    menus.itemColor = kNoColor;
    ext.itemIconColor = 0x00FF00; // green
    ext.menuItems = {own, menus, Item(u"Plain")};
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, CGeneralPage& page) {
        QTreeWidgetItem* root = page.RootItem();
        const int size = page.Tree()->iconSize().width();
        // How much of a picture is near a colour.
        auto share = [size](const QIcon& icon, QColor colour) {
            const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
            int near = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() > 200 && std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                                                   std::abs(c.blue() - colour.blue()) <
                                               60)
                        ++near;
                }
            return near;
        };
        const QIcon ownIcon = root->child(0)->icon(0);
        const QIcon menuIcon = root->child(1)->icon(0);
        EXPECT_GT(share(ownIcon, Qt::red), size / 2) << "the envelope in the item's own colour";
        EXPECT_EQ(share(ownIcon, Qt::green), 0);
        EXPECT_GT(share(menuIcon, Qt::green), size / 2) << "without one, in the menu's icon colour";
        // On a disc of the wheel's colour, so that a white icon reads on a light tree too.
        EXPECT_GT(share(ownIcon, QColor(0x42, 0x42, 0x42)), size * size / 4);
        // An item without an icon keeps the item picture.
        EXPECT_EQ(share(root->child(2)->icon(0), Qt::red), 0);
        EXPECT_NE(root->child(2)->icon(0).cacheKey(), ownIcon.cacheKey());

        // An edit that changes the icon's colour shows at once.
        Select(page, root->child(2));
        EXPECT_TRUE(WithModal<CMenuItemDialog>([&] { Click(&page, CGeneralPage::IdEdit); },
                                               [](CMenuItemDialog& d) {
                                                   Pick(Find<QComboBox>(&d, CMenuItemDialog::IdIcon),
                                                        QStringLiteral("envelope"));
                                                   Find<CColorPicker>(&d, CMenuItemDialog::IdColor)->SetColor(0x0000FF);
                                                   d.accept();
                                               }));
        EXPECT_GT(share(root->child(2)->icon(0), Qt::red), size / 2);

        // A new icon colour on the Style page shows on the rows without a colour of their own.
        auto* tabs = sheet.findChild<QTabWidget*>();
        tabs->setCurrentIndex(1);
        Find<CColorPicker>(sheet.findChild<CStylePage*>(), CStylePage::IdItemIconColor)->SetColor(0xFF0000);
        tabs->setCurrentIndex(0);
        EXPECT_GT(share(root->child(1)->icon(0), Qt::blue), size / 2);
        EXPECT_GT(share(root->child(0)->icon(0), Qt::red), size / 2);
        sheet.accept();
    }));
}
