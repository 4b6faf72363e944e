// The editor's dialogs as windows: their title bar buttons and the size and place each one
// keeps between openings.
#include <QTreeWidget>

#include "core/properties_hook.h"
#include "core/quarnel_extension.h"
#include "editor/dialog_frame.h"
#include "editor/general_page.h"
#include "editor/menu_item_dialog.h"
#include "editor/property_sheet.h"
#include "editor/select_page_dialog.h"
#include "editor/show_properties.h"
#include "editor_test_support.h"

using namespace editor_test;

namespace {

class DialogFrameTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        SetPropertiesHandler(&ShowProperties);
    }

    // The sheet over parent; drive runs on it while it is open.
    bool RunSheet(QWidget* parent, const std::function<void(CPropertySheet&)>& drive)
    {
        return WithModal<CPropertySheet>([&] { ext.Properties(parent); }, drive);
    }

    CQuarnelExtension ext;
};

} // namespace

TEST_F(DialogFrameTest, ModalDialogsCloseButNeitherMinimiseNorMaximise)
{
    const Qt::WindowFlags frameButtons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    EXPECT_TRUE(RunSheet(nullptr, [&](CPropertySheet& sheet) {
        EXPECT_TRUE(sheet.windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_TRUE(sheet.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(sheet.windowFlags() & frameButtons);
        auto* general = sheet.findChild<CGeneralPage*>();
        EXPECT_TRUE(
            WithModal<CMenuItemDialog>([&] { Click(general, CGeneralPage::IdAdd); },
                                       [&](CMenuItemDialog& item) {
                                           EXPECT_TRUE(item.windowFlags() & Qt::CustomizeWindowHint);
                                           EXPECT_FALSE(item.windowFlags() & frameButtons);
                                           // The resizable page picker keeps its maximise button.
                                           EXPECT_TRUE(WithModal<CSelectPageDialog>(
                                               [&] { Click(&item, CMenuItemDialog::IdSelect); },
                                               [](CSelectPageDialog& picker) {
                                                   EXPECT_TRUE(picker.windowFlags() & Qt::WindowMaximizeButtonHint);
                                                   EXPECT_FALSE(picker.windowFlags() & Qt::WindowMinimizeButtonHint);
                                               }));
                                       }));
        sheet.reject();
    }));
}

TEST_F(DialogFrameTest, EachDialogOpensAgainWhereAndAsLargeAsItWasLeft)
{
    QWidget designer;
    designer.setGeometry(40, 30, 720, 540);
    designer.show();

    // The first time: centred on the window the sheet belongs to.
    QRect first, left;
    EXPECT_TRUE(RunSheet(&designer, [&](CPropertySheet& sheet) {
        first = sheet.frameGeometry();
        sheet.setGeometry(QRect(QPoint(30, 20), sheet.size() + QSize(60, 40)));
        left = sheet.geometry();
        sheet.reject(); // Cancel keeps the place as well as OK
    }));
    // Within a title bar: a window manager may not have framed the sheet yet.
    EXPECT_LE((first.center() - designer.frameGeometry().center()).manhattanLength(), 32);

    QRect itemLeft;
    EXPECT_TRUE(RunSheet(&designer, [&](CPropertySheet& sheet) {
        EXPECT_EQ(sheet.geometry(), left);
        // The item editor keeps a place of its own.
        auto* general = sheet.findChild<CGeneralPage*>();
        EXPECT_TRUE(WithModal<CMenuItemDialog>([&] { Click(general, CGeneralPage::IdAdd); },
                                               [&](CMenuItemDialog& item) {
                                                   item.setGeometry(QRect(QPoint(60, 50), item.size() + QSize(40, 30)));
                                                   itemLeft = item.geometry();
                                               }));
        EXPECT_TRUE(WithModal<CMenuItemDialog>([&] { Click(general, CGeneralPage::IdAdd); },
                                               [&](CMenuItemDialog& item) { EXPECT_EQ(item.geometry(), itemLeft); }));
        sheet.reject();
    }));
    QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    for (const char* name : {"PropertySheet", "MenuItemDialog"})
        EXPECT_TRUE(settings.value(CDialogFrame::SettingsKey(QString::fromLatin1(name))).toRect().isValid()) << name;
}
