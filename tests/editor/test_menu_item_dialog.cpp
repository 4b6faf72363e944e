/*
 * Opens the menu item dialog with stored values, works its controls as a user would, and checks
 * both what it shows and what it hands back. Each test sets the dialog's public fields, shows it
 * without a modal loop, reads or drives the controls by id, then calls accept() and compares url,
 * target or icon. The page links are resolved against a small site structure, to which the dialogs
 * hold a plain pointer, so that document has to outlive them. The page picker and the file dialog
 * are modal and are answered from inside a callback while they are open.
 */
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>

#include "controls/color_picker.h"
#include "controls/icon_combo_box.h"
#include "editor/menu_item_dialog.h"
#include "editor/select_page_dialog.h"
#include "editor_test_support.h"
#include "icons/xml_document.h"
#include "tests/active_window.h"

using namespace editor_test;

namespace {

// The fixture object is built anew for each test, so the site document is parsed again every time
// and no test sees changes made by another.
class MenuItemDialogTest : public EditorTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base has to be called explicitly; its
        // settings folder is used further down.
        EditorTest::SetUp();
        site.Parse(kSiteStructure);
    }

    // An Edit dialog for a stored item, opened (shown, not modal).
    std::unique_ptr<CMenuItemDialog> Open(const std::u16string& url, const std::u16string& target = u"",
                                          const std::u16string& icon = u"", bool add = false)
    {
        auto dialog = std::make_unique<CMenuItemDialog>();
        // All inputs are set before show(). The tests read the controls directly after Open
        // returns, so show() has to leave them filled from these fields.
        dialog->addMode = add;
        dialog->siteStructure = &site;
        dialog->iconFontName = u"Font Awesome";
        dialog->text = u"Caption";
        dialog->url = url;
        dialog->target = target;
        dialog->icon = icon;
        // show() returns at once where exec() would block, and the visibility checks depend on it:
        // no child widget counts as visible until its window is shown.
        dialog->show();
        return dialog;
    }

    // These helpers look the control up by id on each call and use the result without a null test,
    // so the id must belong to a control in the dialog.
    static QString LinkLabel(CMenuItemDialog& d) { return Find<QLabel>(&d, CMenuItemDialog::IdUrlLabel)->text(); }
    // An index of -1 means that no kind is selected, which is a valid state for a link the list
    // has no entry for.
    static int LinkKind(CMenuItemDialog& d) { return Find<QComboBox>(&d, CMenuItemDialog::IdLinkType)->currentIndex(); }
    // isVisible() is true only if the control and all its parents are shown, so this works on an
    // open dialog and not after it has closed.
    static bool Shown(CMenuItemDialog& d, int id) { return Find(&d, id)->isVisible(); }
    static bool Enabled(CMenuItemDialog& d, int id) { return Find(&d, id)->isEnabled(); }
    static QString FieldText(CMenuItemDialog& d, int id) { return Find<QLineEdit>(&d, id)->text(); }
    static QComboBox* Bookmarks(CMenuItemDialog& d) { return Find<QComboBox>(&d, CMenuItemDialog::IdBookmark); }

    // Open gives the dialogs a bare pointer to this document. As a fixture member it is destroyed
    // after the dialogs, which are local to the test bodies.
    CXmlDocument site;
};

} // namespace

TEST_F(MenuItemDialogTest, ListEntriesLabelsAndTheControlsTheyLeadTo)
{
    auto d = Open(u"https://example.com/");
    // The order matters as much as the wording, because the other tests address these rows by
    // number: 0 web address, 1 page, 2 email, 3 file.
    EXPECT_EQ(Entries(Find<QComboBox>(d.get(), CMenuItemDialog::IdLinkType)),
              (QStringList{"External web address", "Page in this project", "Email address", "File"}));
    // Rows 0, 1 and 2 are likewise used as numbers by the target tests.
    EXPECT_EQ(Entries(Find<QComboBox>(d.get(), CMenuItemDialog::IdTargetType)),
              (QStringList{"Open in the same browser window", "Open in a new browser window",
                           "Open in another window or frame"}));
    auto* value = Find<QComboBox>(d.get(), CMenuItemDialog::IdTargetValue);
    EXPECT_EQ(Entries(value), (QStringList{"_blank", "_self", "_parent", "_top"}));
    // The value list accepts typed text, since a frame can have a name that is not among the four
    // entries.
    EXPECT_TRUE(value->isEditable());
    EXPECT_TRUE(Find<QComboBox>(d.get(), CMenuItemDialog::IdUrl)->isEditable());
    for (int id : {CMenuItemDialog::IdLinkType, CMenuItemDialog::IdTargetType, CMenuItemDialog::IdBookmark,
                   CMenuItemDialog::IdIcon})
        EXPECT_FALSE(Find<QComboBox>(d.get(), id)->isEditable()) << id;
    // The page name cannot be typed and changes only through the picker, while a file name may be
    // entered by hand.
    EXPECT_TRUE(Find<QLineEdit>(d.get(), CMenuItemDialog::IdPageField)->isReadOnly());
    EXPECT_FALSE(Find<QLineEdit>(d.get(), CMenuItemDialog::IdFileName)->isReadOnly());
    EXPECT_EQ(Find<QPushButton>(d.get(), CMenuItemDialog::IdSelect)->text(), QStringLiteral("&Select..."));
    EXPECT_EQ(Find<QPushButton>(d.get(), CMenuItemDialog::IdBrowse)->text(), QStringLiteral("&Browse..."));
    EXPECT_EQ(Find<CColorPicker>(d.get(), CMenuItemDialog::IdColor)->text(), QStringLiteral("Color"));
    EXPECT_EQ(Find<CColorPicker>(d.get(), CMenuItemDialog::IdHoverColor)->text(), QStringLiteral("Hover"));

    // Each label with the control it leads to.
    const std::pair<int, const char*> labels[] = {
        {CMenuItemDialog::IdText, "Te&xt:"},         {CMenuItemDialog::IdIcon, "&Icon:"},
        {CMenuItemDialog::IdColor, "&Color:"},       {CMenuItemDialog::IdHoverColor, "Hover:"},
        {CMenuItemDialog::IdLinkType, "&Link To:"},  {CMenuItemDialog::IdBookmark, "Book&mark:"},
        {CMenuItemDialog::IdTargetType, "&Target:"}, {CMenuItemDialog::IdTargetValue, "&Value:"},
    };
    for (const auto& [id, text] : labels) {
        QString found;
        // A label leads to a control when that control is its buddy: the letter after & then moves
        // the focus there. If no label has the control as buddy, found stays empty and the
        // comparison fails, so a missing link is caught as well as a wrong text.
        for (auto* label : d->findChildren<QLabel*>())
            if (label->buddy() == Find(d.get(), id))
                found = label->text();
        EXPECT_EQ(found, QString::fromLatin1(text)) << id;
    }
    // These two labels also have ids of their own, so they must be reachable directly and not just
    // through their buddy.
    EXPECT_EQ(Find<QLabel>(d.get(), CMenuItemDialog::IdTargetLabel)->text(), QStringLiteral("&Target:"));
    EXPECT_EQ(Find<QLabel>(d.get(), CMenuItemDialog::IdTargetValueLabel)->text(), QStringLiteral("&Value:"));
}

// Opens one dialog per stored url, checks which kind and input it leads to, then presses on to OK
// without touching anything. A row therefore covers both directions: how a url is read and how it
// is written back.
TEST_F(MenuItemDialogTest, StoredLinksOpenAsTheirKindAndComeBackUnchanged)
{
    // Names the one input expected in the URL row. The three inputs share that row, so a case also
    // asserts that the other two are hidden; NoRow means all three are.
    enum Row { UrlBox, PageField, FileField, NoRow };
    struct Case {
        const char16_t* url;
        int kind;             // Link To selection
        const char* label;    // URL-row label
        Row row;              // the URL-row input shown
        bool bookmarks;       // bookmark list enabled
        bool targets;         // Target list enabled
        const char* field;    // page or file field text, when shown
        const char16_t* back; // url after OK without changes
    };
    const Case cases[] = {
        {u"./info/about.html#team", 1, "&Page:", PageField, true, true, "about", u"./info/about.html#team"},
        {u"./about.html#nowhere", 0, "&URL:", UrlBox, false, true, "", u"./about.html#nowhere"},
        {u"./about.html#team", 1, "&Page:", PageField, true, true, "about", u"./about.html#team"},
        {u"./index.html#team", 0, "&URL:", UrlBox, false, true, "", u"./index.html#team"},
        {u"./info/ABOUT.html", 1, "&Page:", PageField, true, true, "ABOUT", u"./info/ABOUT.html"},
        {u"#top", 1, "&Page:", PageField, true, true, "Click 'Select' to choose a page", u"#top"},
        {u"plain", 0, "&Page:", UrlBox, true, true, "", u"plain"},
        {u"MAILTO:someone@example.com", 2, "T&o:", UrlBox, false, false, "", u"MAILTO:someone@example.com"},
        {u"https://example.com/", 0, "&URL:", UrlBox, false, true, "", u"https://example.com/"},
        {u"file://C:\\docs\\a.pdf", 3, "Filename:", FileField, false, true, "C:\\docs\\a.pdf",
         u"file://C:\\docs\\a.pdf"},
        {u"file:x", 3, "Filename:", FileField, false, true, "", u"file://"},
        {u"smartlink://back", -1, "Type:", NoRow, false, true, "", u"smartlink://back"},
    };
    for (const Case& c : cases) {
        // Adds the url to any failure message below; without it a failing line would not tell
        // which case it came from.
        SCOPED_TRACE(QString::fromUtf16(c.url).toStdString());
        auto d = Open(c.url);
        EXPECT_EQ(LinkKind(*d), c.kind);
        EXPECT_EQ(LinkLabel(*d), QString::fromLatin1(c.label));
        EXPECT_EQ(Shown(*d, CMenuItemDialog::IdUrl), c.row == UrlBox);
        EXPECT_EQ(Shown(*d, CMenuItemDialog::IdPageField), c.row == PageField);
        EXPECT_EQ(Shown(*d, CMenuItemDialog::IdFileName), c.row == FileField);
        // Each button goes with its input: Select appears with the page field, Browse with the
        // file name.
        EXPECT_EQ(Shown(*d, CMenuItemDialog::IdSelect), c.row == PageField);
        EXPECT_EQ(Shown(*d, CMenuItemDialog::IdBrowse), c.row == FileField);
        EXPECT_EQ(Enabled(*d, CMenuItemDialog::IdBookmark), c.bookmarks);
        EXPECT_EQ(Enabled(*d, CMenuItemDialog::IdTargetType), c.targets);
        // Only the field that is shown is compared. The empty field text in the other rows is a
        // filler and is not checked.
        if (c.row == PageField) {
            EXPECT_EQ(FieldText(*d, CMenuItemDialog::IdPageField), QString::fromLatin1(c.field));
        } else if (c.row == FileField) {
            EXPECT_EQ(FieldText(*d, CMenuItemDialog::IdFileName), QString::fromLatin1(c.field));
        }
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Menu Item"));
        // accept() is what OK leads to. It can refuse to close, so the result is checked before
        // the url is trusted as the final one.
        d->accept();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(QString::fromStdU16String(d->url), QString::fromStdU16String(c.back));
    }
}

TEST_F(MenuItemDialogTest, PageLinkShowsThatPagesBookmarksWithTheAnchorSelected)
{
    auto d = Open(u"./info/about.html#team");
    // The first entry is empty and stands for no bookmark, so a page with two bookmarks gives
    // three entries.
    EXPECT_EQ(Entries(Bookmarks(*d)), (QStringList{"", "history", "team"}));
    EXPECT_EQ(Bookmarks(*d)->currentText(), QStringLiteral("team"));

    // The current page's bookmarks when the link names no page, sorted without regard to case.
    auto other = Open(u"https://example.com/");
    EXPECT_EQ(Entries(Bookmarks(*other)), (QStringList{"", "Contact", "top"}));

    // Without a site structure nothing is recognised and the list stays empty.
    CMenuItemDialog bare;
    bare.url = u"./info/about.html#team";
    bare.show();
    // Here even the empty entry is missing, unlike a page without bookmarks, which still offers
    // it.
    EXPECT_EQ(Bookmarks(bare)->count(), 0);
    // With no pages to compare against, the same url that opens as a page link elsewhere is shown
    // as a plain address, and it must survive unchanged.
    EXPECT_EQ(LinkKind(bare), 0);
    bare.accept();
    EXPECT_EQ(bare.url, u"./info/about.html#team");
}

TEST_F(MenuItemDialogTest, AddStartsAsPageLinkWithoutIconOrColours)
{
    auto d = Open(u"", u"", u"", true);
    // The focus check below works only in an active window, so the test stops here if the dialog
    // cannot be made active.
    ASSERT_TRUE(MakeActive(d.get()));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Add Menu Item"));
    EXPECT_EQ(LinkKind(*d), 1);
    EXPECT_EQ(LinkLabel(*d), QStringLiteral("&Page:"));
    EXPECT_EQ(FieldText(*d, CMenuItemDialog::IdPageField), QString::fromUtf16(kPagePrompt));
    EXPECT_EQ(Bookmarks(*d)->currentIndex(), 0);
    // Three entries are the empty one plus Contact and top, the bookmarks of the current page,
    // because no page has been chosen yet.
    EXPECT_EQ(Bookmarks(*d)->count(), 3);
    EXPECT_EQ(Find<QComboBox>(d.get(), CMenuItemDialog::IdIcon)->currentText(), QStringLiteral("(none)"));
    EXPECT_EQ(Find<QComboBox>(d.get(), CMenuItemDialog::IdTargetType)->currentIndex(), 0);
    // The value box is open for input only with the third target kind; a new item starts with the
    // first.
    EXPECT_FALSE(Enabled(*d, CMenuItemDialog::IdTargetValue));
    for (int id : {CMenuItemDialog::IdColor, CMenuItemDialog::IdHoverColor}) {
        auto* picker = Find<CColorPicker>(d.get(), id);
        // While no colour has been picked the picker holds this value and its box reads default.
        // After OK the same value is expected in itemColor.
        EXPECT_EQ(picker->GetColor(), 0xFF000000u);
        EXPECT_EQ(picker->GetDefaultBoxText(), QStringLiteral("default"));
    }
    EXPECT_TRUE(Find(d.get(), CMenuItemDialog::IdSelect)->hasFocus());
    // The ids are plain numbers here and not the class's constants, so giving a control another id
    // makes this loop fail even if the constants still agree among themselves.
    for (int id : {142, 5065, 5074, 151, 148, 5051, 5040, 434, 127, 192, 128, 265, 689, 427, 5018, 688, 1, 2})
        EXPECT_NE(Find(d.get(), id), nullptr) << id;

    // A bookmark before any page links to the current page's anchor; the empty entry removes it.
    Pick(Bookmarks(*d), QStringLiteral("top"));
    // The url changes as soon as the entry is picked, before OK. An anchor without a page is
    // written as # and the name alone.
    EXPECT_EQ(d->url, u"#top");
    Pick(Bookmarks(*d), 0);
    EXPECT_EQ(d->url, u"");
    d->accept();
    // OK on a link without a page leaves the url empty; the prompt shown in the page field must
    // not end up in it.
    EXPECT_EQ(d->url, u"");
    EXPECT_EQ(d->icon, u"");
    EXPECT_EQ(d->itemColor, 0xFF000000u);
}

// Reads a stored target without regard to case and writes it back in the spelling of the value
// list.
TEST_F(MenuItemDialogTest, TargetsAreSpelledAsTheValueListSpellsThem)
{
    struct Case {
        const char16_t* stored;
        int kind;
        bool valueEnabled;
        const char16_t* back;
    };
    // _SELF and an empty target both mean the same window, yet the empty one stays empty and is
    // not turned into _self. _p is not a complete name, so it opens as the third kind with the
    // value box enabled, and OK completes it to _parent, the one entry that begins that way. No
    // entry begins with main, so it is kept.
    const Case cases[] = {
        {u"_SELF", 0, false, u"_self"}, {u"", 0, false, u""},         {u"_Blank", 1, false, u"_blank"},
        {u"main", 2, true, u"main"},    {u"_p", 2, true, u"_parent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.stored).toStdString());
        auto d = Open(u"https://example.com/", c.stored);
        EXPECT_EQ(Find<QComboBox>(d.get(), CMenuItemDialog::IdTargetType)->currentIndex(), c.kind);
        EXPECT_EQ(Enabled(*d, CMenuItemDialog::IdTargetValue), c.valueEnabled);
        d->accept();
        EXPECT_EQ(d->target, std::u16string(c.back));
    }

    // Picking a target kind writes its name; "another window" leaves the name to the user.
    auto d = Open(u"https://example.com/", u"main");
    auto* targets = Find<QComboBox>(d.get(), CMenuItemDialog::IdTargetType);
    // The dialog opened with main. Choosing the new window overwrites that with _blank, and going
    // on to the third kind leaves an empty box: main is not brought back.
    Pick(targets, 1);
    EXPECT_EQ(Find<QComboBox>(d.get(), CMenuItemDialog::IdTargetValue)->currentText(), QStringLiteral("_blank"));
    EXPECT_FALSE(Enabled(*d, CMenuItemDialog::IdTargetValue));
    Pick(targets, 2);
    EXPECT_TRUE(Enabled(*d, CMenuItemDialog::IdTargetValue));
    EXPECT_EQ(Find<QComboBox>(d.get(), CMenuItemDialog::IdTargetValue)->currentText(), QString());
}

TEST_F(MenuItemDialogTest, ChangingTheLinkKind)
{
    // A page address typed by hand is kept for an external link; anything else starts afresh.
    auto page = Open(u"./missing.html");
    // Choosing the web address keeps ./missing.html, since it can serve as a relative address.
    Pick(Find<QComboBox>(page.get(), CMenuItemDialog::IdLinkType), 0);
    EXPECT_EQ(Find<QComboBox>(page.get(), CMenuItemDialog::IdUrl)->currentText(), QStringLiteral("./missing.html"));
    auto mail = Open(u"mailto:a@b.c");
    Pick(Find<QComboBox>(mail.get(), CMenuItemDialog::IdLinkType), 0);
    EXPECT_EQ(Find<QComboBox>(mail.get(), CMenuItemDialog::IdUrl)->currentText(), QStringLiteral("http://"));
    EXPECT_EQ(LinkLabel(*mail), QStringLiteral("&URL:"));
    // Email had switched the target list off, so changing to another kind has to switch it on
    // again.
    EXPECT_TRUE(Enabled(*mail, CMenuItemDialog::IdTargetType));

    // Email and File reset the target to the same window.
    for (int kind : {2, 3}) {
        auto d = Open(u"https://example.com/", u"main");
        Pick(Find<QComboBox>(d.get(), CMenuItemDialog::IdLinkType), kind);
        EXPECT_EQ(Find<QComboBox>(d.get(), CMenuItemDialog::IdTargetType)->currentIndex(), 0);
        EXPECT_EQ(Find<QComboBox>(d.get(), CMenuItemDialog::IdTargetValue)->currentText(), QString());
        EXPECT_FALSE(Enabled(*d, CMenuItemDialog::IdTargetValue));
        // Only email disables the target list. A file link keeps it enabled but still starts from
        // the same window.
        EXPECT_EQ(Enabled(*d, CMenuItemDialog::IdTargetType), kind == 3);
        // For a file link this box is hidden behind the file name field, yet it is still expected
        // to hold the prefix.
        EXPECT_EQ(Find<QComboBox>(d.get(), CMenuItemDialog::IdUrl)->currentText(),
                  kind == 2 ? QStringLiteral("mailto:") : QStringLiteral("file://"));
        d->accept();
        // The stored main is gone after OK, because the change of kind cleared it and not just the
        // display.
        EXPECT_EQ(d->target, u"");
    }

    // Page link: the Select button, the prompt, and no url until a page is chosen.
    auto d = Open(u"https://example.com/");
    Pick(Find<QComboBox>(d.get(), CMenuItemDialog::IdLinkType), 1);
    EXPECT_TRUE(Shown(*d, CMenuItemDialog::IdSelect));
    EXPECT_TRUE(Shown(*d, CMenuItemDialog::IdPageField));
    EXPECT_FALSE(Shown(*d, CMenuItemDialog::IdUrl));
    EXPECT_EQ(FieldText(*d, CMenuItemDialog::IdPageField), QString::fromUtf16(kPagePrompt));
    EXPECT_EQ(LinkLabel(*d), QStringLiteral("&Page:"));
    // Nothing was selected, so the old web address must not come back and the prompt must not be
    // taken for a page.
    d->accept();
    EXPECT_EQ(d->url, u"");
}

TEST_F(MenuItemDialogTest, SelectTakesThePagesAddressAndBookmarks)
{
    auto d = Open(u"./info/about.html#team");
    // Guards the access to the third child below; ASSERT ends the test where EXPECT would go on to
    // read it.
    ASSERT_GT(site.Root().ChildCount(), 2u);
    CXmlNode* plain = site.Root().Child(2).Node();
    // Confirms that the third child is the page the test counts on, so a reordered site structure
    // fails here and not in a puzzling way later.
    ASSERT_EQ(CXmlElement(plain).GetAttribute(u"name"), u"plain");
    QString preselected;
    // The first lambda opens the picker by a click, the second runs while it is open. It has to
    // close the picker, with accept() here, so that the click can return.
    EXPECT_TRUE(WithModal<CSelectPageDialog>([&] { Click(d.get(), CMenuItemDialog::IdSelect); },
                                             [&](CSelectPageDialog& picker) {
                                                 preselected = picker.pageName;
                                                 // Sets the result by hand, past the tree. This part
                                                 // checks just what the dialog does with the node it
                                                 // gets back: name, address and bookmarks.
                                                 picker.selectedPage = plain;
                                                 picker.accept();
                                             }));
    EXPECT_EQ(preselected, QStringLiteral("about"));
    EXPECT_EQ(FieldText(*d, CMenuItemDialog::IdPageField), QStringLiteral("plain"));
    // The page plain has no bookmarks, so only the empty entry is left. The earlier anchor team
    // goes with the old page, and the url ends without a #.
    EXPECT_EQ(Entries(Bookmarks(*d)), QStringList{""});
    d->accept();
    EXPECT_EQ(d->url, u"./plain.html");

    // Through the picker's own tree and OK button.
    auto picked = Open(u"");
    EXPECT_TRUE(WithModal<CSelectPageDialog>([&] { Click(picked.get(), CMenuItemDialog::IdSelect); },
                                             [](CSelectPageDialog& picker) {
                                                 QTreeWidgetItem* about = picker.FindItem(QStringLiteral("About"));
                                                 ASSERT_NE(about, nullptr);
                                                 picker.Tree()->setCurrentItem(about);
                                                 picker.OkButton()->click();
                                             }));
    // After a choice the field shows the page's own name, About. The same page opened from a
    // stored url shows the spelling used in the address, about.
    EXPECT_EQ(FieldText(*picked, CMenuItemDialog::IdPageField), QStringLiteral("About"));
    EXPECT_EQ(Entries(Bookmarks(*picked)), (QStringList{"", "history", "team"}));
    Pick(Bookmarks(*picked), QStringLiteral("team"));
    picked->accept();
    // The anchor is joined to the address of the chosen page, ./info/about.html plus # and team.
    EXPECT_EQ(picked->url, u"./info/about.html#team");

    // Cancel changes nothing.
    auto kept = Open(u"./info/about.html#team");
    EXPECT_TRUE(WithModal<CSelectPageDialog>([&] { Click(kept.get(), CMenuItemDialog::IdSelect); },
                                             [](CSelectPageDialog& picker) { picker.reject(); }));
    kept->accept();
    EXPECT_EQ(kept->url, u"./info/about.html#team");
}

TEST_F(MenuItemDialogTest, BrowseMakesAFileLink)
{
    // The widget dialog, which a test can reach, whatever the desktop offers.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    auto d = Open(u"file://old.pdf");
    // The file lies in the test's settings folder, so it does not touch real files and its path is
    // absolute.
    const QString chosen = QDir(settingsDir.path()).filePath(QStringLiteral("manual.pdf"));
    // Creates an empty file, which the temporary QFile closes again at the end of the statement,
    // so the dialog has a real file to select.
    QFile(chosen).open(QIODevice::WriteOnly);
    EXPECT_TRUE(WithModal<QFileDialog>([&] { Click(d.get(), CMenuItemDialog::IdBrowse); },
                                       [&](QFileDialog& files) {
                                           files.selectFile(chosen);
                                           // accept() is protected in QFileDialog, so it is called
                                           // by name through the meta-object.
                                           QMetaObject::invokeMethod(&files, "accept");
                                       }));
    EXPECT_EQ(FieldText(*d, CMenuItemDialog::IdFileName), chosen);
    d->accept();
    EXPECT_EQ(QString::fromStdU16String(d->url), QStringLiteral("file://") + chosen);
}

TEST_F(MenuItemDialogTest, IconSelectionShowsAnEntryButKeepsTheStoredName)
{
    struct Case {
        const char16_t* icon;
        const char* shown;
    };
    // An exact name wins, so th is not taken for th-large. Otherwise an entry that begins with the
    // stored text is shown, in any case: ar gives archive and TH-L gives th-large. If nothing
    // fits, the list shows (none). OK writes back the stored text in all four cases, because
    // showing an entry is not the same as choosing it.
    const Case cases[] = {{u"th", "th"}, {u"ar", "archive"}, {u"TH-L", "th-large"}, {u"no-such-icon", "(none)"}};
    for (const Case& c : cases) {
        auto d = Open(u"", u"", c.icon);
        EXPECT_EQ(Find<QComboBox>(d.get(), CMenuItemDialog::IdIcon)->currentText(), QString::fromLatin1(c.shown));
        d->accept();
        EXPECT_EQ(d->icon, std::u16string(c.icon));
    }
    auto d = Open(u"", u"", u"th");
    auto* icons = Find<CIconComboBox>(d.get(), CMenuItemDialog::IdIcon);
    // The icon list draws from the font named in the dialog, so the name has to be passed on to
    // it.
    EXPECT_EQ(icons->fontName, u"Font Awesome");
    Pick(icons, QStringLiteral("anchor"));
    // A real choice does replace the stored name, at once and before OK; the first row clears it.
    EXPECT_EQ(d->icon, u"anchor");
    Pick(icons, 0);
    EXPECT_EQ(d->icon, u"");
}

TEST_F(MenuItemDialogTest, EmptyCaptionDisablesOk)
{
    auto d = Open(u"https://example.com/");
    auto* ok = Find<QPushButton>(d.get(), CMenuItemDialog::IdOk);
    auto* text = Find<QLineEdit>(d.get(), CMenuItemDialog::IdText);
    EXPECT_TRUE(ok->isEnabled());
    text->selectAll();
    // The caption is emptied by key strokes, so the button has to react while the user types and
    // not just when the dialog opens.
    QTest::keyClick(text, Qt::Key_Delete);
    EXPECT_FALSE(ok->isEnabled());
    // Calls accept() directly, past the disabled button. The dialog must refuse by itself and stay
    // open.
    d->accept();
    EXPECT_TRUE(d->isVisible());
    QTest::keyClicks(text, "x");
    EXPECT_TRUE(ok->isEnabled());
}

TEST_F(MenuItemDialogTest, OkOffersTheAddressToTheHistory)
{
    auto d = Open(u"https://example.com/");
    d->accept();
    auto page = Open(u"./info/about.html");
    page->accept();
    QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    settings.beginGroup(QStringLiteral("URL_History"));
    // The entry is stored with a | after the address, and the list further down shows it without
    // one.
    EXPECT_EQ(settings.value(QStringLiteral("URL_History0")).toString(), QStringLiteral("https://example.com/|"));
    // The page link accepted second must not be recorded. The check also relies on the history
    // being empty when the test starts.
    EXPECT_FALSE(settings.contains(QStringLiteral("URL_History1")));

    // The next dialog offers it, and the stored url still wins over the list.
    auto next = Open(u"mailto:x@y.z");
    auto* box = Find<QComboBox>(next.get(), CMenuItemDialog::IdUrl);
    EXPECT_EQ(Entries(box), QStringList{"https://example.com/"});
    EXPECT_EQ(box->currentText(), QStringLiteral("mailto:x@y.z"));
}

TEST_F(MenuItemDialogTest, APageWhoseNameIsNotItsFileNameReopensAsAPageLink)
{
    // Declared before all the dialogs of this test, which point to it, so it is destroyed after
    // them.
    CXmlDocument named;
    // The names differ from the file names, About us against about.html, and two pages share the
    // file name index.html. A lookup by file name as page name would fail on all of them.
    named.Parse(u"<site><page name=\"Home\" url=\"./index.html\" current_page=\"true\"/>"
                u"<page name=\"About us\" url=\"./about.html\"><bookmark name=\"team\"/></page>"
                u"<page name=\"News\" url=\"./news/index.html\"/></site>");
    // Opens an Edit dialog on this document; the fixture's Open cannot serve, since it always uses
    // the fixture's own site.
    auto Reopen = [&](const std::u16string& url) {
        auto fresh = std::make_unique<CMenuItemDialog>();
        fresh->addMode = false;
        fresh->siteStructure = &named;
        fresh->text = u"Caption";
        fresh->url = url;
        fresh->show();
        return fresh;
    };

    // Chosen through the picker and its bookmark, then opened again for Edit.
    auto add = std::make_unique<CMenuItemDialog>();
    add->siteStructure = &named;
    add->text = u"About";
    add->show();
    EXPECT_TRUE(WithModal<CSelectPageDialog>([&] { Click(add.get(), CMenuItemDialog::IdSelect); },
                                             [](CSelectPageDialog& picker) {
                                                 picker.Tree()->setCurrentItem(picker.FindItem("About us"));
                                                 picker.OkButton()->click();
                                             }));
    Pick(Bookmarks(*add), QStringLiteral("team"));
    add->accept();
    // The rest of the test starts from this url, so going on with a wrong one would prove nothing.
    ASSERT_EQ(add->url, u"./about.html#team");

    auto edit = Reopen(add->url);
    EXPECT_EQ(LinkKind(*edit), 1);
    EXPECT_EQ(LinkLabel(*edit), QStringLiteral("&Page:"));
    EXPECT_TRUE(Shown(*edit, CMenuItemDialog::IdSelect));
    EXPECT_FALSE(Shown(*edit, CMenuItemDialog::IdUrl));
    // The field shows the name from the site structure, found through the address, not the file
    // name about.
    EXPECT_EQ(FieldText(*edit, CMenuItemDialog::IdPageField), QStringLiteral("About us"));
    EXPECT_EQ(Bookmarks(*edit)->currentText(), QStringLiteral("team"));
    edit->accept();
    EXPECT_EQ(edit->url, u"./about.html#team");

    // Without a bookmark; a page in a folder, found by its own address though ./index.html has
    // the same file name.
    auto plain = Reopen(u"./about.html");
    EXPECT_EQ(LinkKind(*plain), 1);
    EXPECT_EQ(FieldText(*plain, CMenuItemDialog::IdPageField), QStringLiteral("About us"));
    auto news = Reopen(u"./news/index.html");
    EXPECT_EQ(LinkKind(*news), 1);
    EXPECT_EQ(FieldText(*news, CMenuItemDialog::IdPageField), QStringLiteral("News"));
    // An address that no page has stays an address.
    auto missing = Reopen(u"./contact.html#team");
    // The bookmark team does exist, but on about.html. A matching anchor alone does not make
    // contact.html a page.
    EXPECT_EQ(LinkKind(*missing), 0);
    EXPECT_EQ(LinkLabel(*missing), QStringLiteral("&URL:"));
}

TEST_F(MenuItemDialogTest, ArrowKeysOnLinkToChangeTheKindAndOnlyAChoiceMovesTheFocus)
{
    auto d = Open(u"https://example.com/");
    ASSERT_TRUE(MakeActive(d.get()));
    auto* kinds = Find<QComboBox>(d.get(), CMenuItemDialog::IdLinkType);
    auto* urlBox = Find<QComboBox>(d.get(), CMenuItemDialog::IdUrl);
    // The dialog's own focus widget: the one that has the focus whenever the dialog is active.
    auto focusIn = [&d](QWidget* w) {
        QWidget* focus = d->focusWidget();
        return focus && (focus == w || w->isAncestorOf(focus));
    };
    kinds->setFocus();
    // Each arrow key changes the kind and its controls, and the focus stays on the list, so
    // that the next arrow key goes to it too (and not to the address history).
    QTest::keyClick(kinds, Qt::Key_Down);
    EXPECT_EQ(LinkKind(*d), 1);
    EXPECT_TRUE(Shown(*d, CMenuItemDialog::IdSelect));
    EXPECT_TRUE(focusIn(kinds));
    // Two steps from the page entry, through email to file, which works only if the first key did
    // not move the focus away.
    QTest::keyClick(kinds, Qt::Key_Down);
    QTest::keyClick(kinds, Qt::Key_Down);
    EXPECT_EQ(LinkKind(*d), 3);
    EXPECT_TRUE(Shown(*d, CMenuItemDialog::IdFileName));
    EXPECT_TRUE(focusIn(kinds));
    // Return is the choice: the focus goes to the kind's input, and the dialog stays open.
    QTest::keyClick(kinds, Qt::Key_Return);
    // Return in a dialog normally triggers the default button. Here the list has to take the key,
    // or the dialog would close with OK.
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(focusIn(Find(d.get(), CMenuItemDialog::IdFileName)));

    // Picked in the open list: the focus follows once the list has closed.
    kinds->setFocus();
    kinds->showPopup();
    // The open list has its own view, which receives the keys. From file, one step up is email.
    QTest::keyClick(kinds->view(), Qt::Key_Up);
    QTest::keyClick(kinds->view(), Qt::Key_Return);
    // The focus moves only after the list has closed, so the event loop has to run for a moment
    // before it is checked.
    QTest::qWait(20);
    EXPECT_EQ(LinkKind(*d), 2);
    EXPECT_TRUE(focusIn(urlBox));
    EXPECT_EQ(urlBox->currentText(), QStringLiteral("mailto:"));
    d->reject();
}
