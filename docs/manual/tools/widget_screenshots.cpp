// Pictures of the editor's controls and dialogs, built from the widgets themselves, for a person
// to look at while working on them: the colour picker and its popup (also at 144 dpi), the icon
// lists of two libraries, the page picker, the item editor for each kind of link and both pages
// of the property sheet. Nothing is checked; the tests do that.
//
//   widget_screenshots OUT_DIR ASSET_DIR        (the build's "screenshots" target runs it)
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "controls/color_grid_popup.h"
#include "controls/color_picker.h"
#include "controls/icon_combo_box.h"
#include "core/quarnel_extension.h"
#include "editor/general_page.h"
#include "editor/menu_item_dialog.h"
#include "editor/property_sheet.h"
#include "editor/select_page_dialog.h"
#include "editor/show_properties.h"
#include "icons/xml_document.h"

namespace {

// A small project: the page being edited with bookmarks, a folder of pages, a page with a page.
const char16_t* kSite = u"<site>"
                        u"<page name=\"index\" url=\"./index.html\" current_page=\"true\">"
                        u"<bookmark name=\"top\"/><bookmark name=\"Contact\"/></page>"
                        u"<folder name=\"News\"><page name=\"spring-menu\" url=\"./news/spring-menu.html\"/>"
                        u"<folder name=\"Archive\"><page name=\"archive-2025\" url=\"./news/archive-2025.html\"/>"
                        u"</folder></folder>"
                        u"<folder name=\"info\"><page name=\"About\" url=\"./info/about.html\">"
                        u"<bookmark name=\"team\"/><bookmark name=\"history\"/></page></folder>"
                        u"<page name=\"about\" url=\"./about.html\"><page name=\"team\" url=\"./about/team.html\"/>"
                        u"</page>"
                        u"</site>";

// Every picture goes through Save, which grabs one widget into a PNG in the output folder. A file
// that can't be written is reported and remembered in failed, and the run goes on to the remaining
// pictures.
class Shots {
public:
    explicit Shots(QString dir) : dir(std::move(dir)) {}

    void Save(QWidget& widget, const char* name)
    {
        // Runs the event loop for a moment, so that pending show, layout and paint events are
        // handled before the grab.
        QTest::qWait(20);
        // The name carries no extension: "color_picker" becomes color_picker.png in dir.
        const QString path = QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        if (widget.grab().save(path)) {
            std::printf("widget_screenshots: %s\n", path.toUtf8().constData());
        } else {
            std::fprintf(stderr, "widget_screenshots: cannot write %s\n", path.toUtf8().constData());
            failed = true;
        }
    }

    // Once set it stays set, so one failed picture among many still gives the run exit code 1.
    bool failed = false;

private:
    QString dir;
};

// Shows one picker per row of a form. The colours and labels are paired by index, so both arrays
// must have as many entries as the loop counts.
void ColorPickers(Shots& shots)
{
    QWidget page;
    auto* form = new QFormLayout(&page);
    const COLORREF colors[] = {RGB(0x42, 0x42, 0x42), RGB(0xFF, 0xFF, 0xFF), kNoColor, RGB(0xA9, 0xA9, 0xA9)};
    const char* labels[] = {"Background color:", "Icon color:", "Item color:", "Disabled:"};
    for (int i = 0; i < 4; ++i) {
        auto* picker = new CColorPicker(&page);
        picker->SetColor(colors[i]);
        // Only the last row, index 3, is disabled, to match its label.
        picker->setEnabled(i != 3);
        form->addRow(QString::fromLatin1(labels[i]), picker);
    }
    // The height is taken after the rows are added, since the size hint depends on them; the width
    // is fixed.
    page.resize(260, page.sizeHint().height());
    page.show();
    shots.Save(page, "color_picker");
}

// Builds the popup once for each resolution. The metrics are filled in by hand instead of being
// read from a screen, so one run can ask for both 96 and 144 dpi.
void ColorPopups(Shots& shots)
{
    const struct {
        int dpi;
        COLORREF color;
        const char* name;
    } popups[] = {{96, RGB(0xFF, 0x00, 0xFF), "color_popup"}, {144, kNoColor, "color_popup_144dpi"}};
    for (const auto& p : popups) {
        ColorPopupMetrics metrics;
        metrics.dpi = p.dpi;
        metrics.screen = QRect(0, 0, 1280, 800);
        metrics.font = QApplication::font();
        CColorGridPopup popup(QPoint(40, 40), p.color, 20, QStringLiteral("Default"), QStringLiteral("More Colors..."),
                              metrics);
        // Only the 96 dpi picture has its hot cell moved; the other popup is grabbed as
        // constructed.
        if (p.dpi == 96)
            popup.ChangeHotIndex(44);
        shots.Save(popup, p.name);
    }
}

// Takes two pictures of each library's list: the open list first, then the page with the list
// closed again.
void IconLists(Shots& shots, const QString& assets)
{
    const QnString libraryFolder = (assets + QStringLiteral("/font-library/")).toStdU16String();
    const struct {
        QnString library;
        const char* name;
        const char* closed;
    } lists[] = {{u"Font Awesome", "icon_combo_font_awesome", "icon_combo_font_awesome_closed"},
                 {u"Material Icons", "icon_combo_material_icons", "icon_combo_material_icons_closed"}};
    for (const auto& l : lists) {
        // Filled as the owners fill it: "(none)", then the library's map in order.
        CQuarnelExtension extension;
        QnStringArray map;
        extension.GetIconFontMap(l.library, map);
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* box = new CIconComboBox(&page);
        box->fontName = l.library;
        box->fontFolder = libraryFolder;
        box->addItem(QStringLiteral("(none)"));
        // Keeps what stands before the first bar of a map entry: "home|x" is added as "home", and
        // an entry without a bar is added whole.
        for (const auto& entry : map)
            box->addItem(QString::fromStdU16String(entry).section(QLatin1Char('|'), 0, 0));
        // "(none)" is index 0, so index 5 selects the fifth entry of the library's map.
        box->setCurrentIndex(5);
        layout->addWidget(box);
        layout->addStretch();
        page.resize(260, 340);
        page.show();
        box->showPopup();
        // The open list is a window of its own, so grabbing the page would not include it; the
        // view's window is saved instead.
        shots.Save(*box->view()->window(), l.name);
        box->hidePopup();
        shots.Save(page, l.closed);
    }
}

// The dialog gets a pointer to the site, which main owns and keeps alive longer than the dialog.
void PagePicker(Shots& shots, CXmlDocument& site)
{
    CSelectPageDialog dialog;
    dialog.siteStructure = &site;
    dialog.pageName = QStringLiteral("team");
    dialog.show();
    // A missing "News" entry only leaves the tree unexpanded; the picture is still taken.
    if (QTreeWidgetItem* news = dialog.FindItem(QStringLiteral("News")))
        news->setExpanded(true);
    shots.Save(dialog, "select_page");
}

// Opens a fresh dialog for each address, so nothing carries over from one picture to the next
// through the dialog's members.
void ItemEditors(Shots& shots, CXmlDocument& site)
{
    const std::pair<const char16_t*, const char*> kinds[] = {
        {u"https://example.com/", "item_editor_external"},
        {u"./info/about.html#team", "item_editor_page"},
        {u"mailto:someone@example.com", "item_editor_email"},
        {u"file:///home/user/docs/manual.pdf", "item_editor_file"},
    };
    for (const auto& [url, name] : kinds) {
        CMenuItemDialog dialog;
        dialog.addMode = false;
        dialog.siteStructure = &site;
        dialog.iconFontName = u"Font Awesome";
        dialog.text = u"Caption";
        dialog.url = url;
        dialog.icon = u"home";
        dialog.itemColor = RGB(0x1E, 0x88, 0xE5);
        dialog.show();
        dialog.adjustSize();
        shots.Save(dialog, name);
    }
}

// Pictures both pages of one sheet. The extension is declared before the sheet and so is destroyed
// after it, which matters because the pages are built on it.
void Sheet(Shots& shots)
{
    CQuarnelExtension extension;
    // Relies on a new extension starting with at least two menu items, as index 1 is used without
    // a check.
    extension.menuItems[1].children.resize(2);
    extension.menuItems[1].children[0].text = u"Groups";
    extension.menuItems[1].children[1].text = u"Pages";
    CPropertySheet sheet(QStringLiteral("Velquor"));
    CGeneralPage* general = AddPropertyPages(sheet, extension).general;
    sheet.show();
    general->Tree()->expandAll();
    // Follows the same path as menuItems[1].children[1], the entry named "Pages" above, so a
    // change to the sample items must keep this path valid.
    general->Tree()->setCurrentItem(general->RootItem()->child(1)->child(1));
    shots.Save(sheet, "sheet_general");
    sheet.SetActivePage(1);
    // Resized after the page switch, so that the size hint is asked for with the second page
    // active.
    sheet.resize(sheet.sizeHint());
    shots.Save(sheet, "sheet_style");
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed. A
    // platform the caller has already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked after QApplication has removed the Qt options it recognises from argc, so "-platform
    // offscreen OUT_DIR ASSET_DIR" still counts as two arguments.
    if (argc != 3) {
        std::fprintf(stderr, "usage: widget_screenshots OUT_DIR ASSET_DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString assets = QString::fromLocal8Bit(argv[2]);
    // A folder that already exists counts as success, so the tool can be run repeatedly into the
    // same one.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "widget_screenshots: cannot create %s\n", argv[1]);
        return 1;
    }
    // The item editor's URL history and the picker's folder go to a store of the run's own.
    QTemporaryDir settings;
    // Has to precede the dialogs, because the path only applies to QSettings objects created after
    // it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QCoreApplication::setOrganizationName(QStringLiteral("VelquorScreenshots"));
    for (const char* font :
         {"/fontawesome/fontawesome-webfont.ttf", "/font-library/Material Icons/MaterialIcons-Regular.ttf"})
        QFontDatabase::addApplicationFont(assets + QString::fromLatin1(font));

    // Parsed once and shared by the page picker and the item editors, which hold pointers to it
    // while they are open.
    CXmlDocument site;
    site.Parse(kSite);
    Shots shots(out);
    ColorPickers(shots);
    ColorPopups(shots);
    IconLists(shots, assets);
    PagePicker(shots, site);
    ItemEditors(shots, site);
    Sheet(shots);
    return shots.failed ? 1 : 0;
}
