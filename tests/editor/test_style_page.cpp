// The property sheet's Style page and the sheet's Help, driven through Properties.
#include <QAbstractItemView>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QUrl>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "controls/color_picker.h"
#include "controls/icon_combo_box.h"
#include "core/properties_hook.h"
#include "core/quarnel_extension.h"
#include "core/style_settings.h"
#include "editor/general_page.h"
#include "editor/number_field.h"
#include "editor/property_sheet.h"
#include "editor/show_properties.h"
#include "editor/style_page.h"
#include "editor_test_support.h"
#include "icons/icon_tables.h"
#include "platform/module_path.h"

using namespace editor_test;

namespace {

// Receives what the sheet asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in call order, so a test can match the first URL to the first press of Help and the
    // second to the next.
    QList<QUrl> urls;
public slots:
    // Called through the meta-object by the name "open" given to setUrlHandler, so a rename here
    // must be made in that string too. This is also why the class needs Q_OBJECT and the moc
    // include at the end.
    void open(const QUrl& url) { urls << url; }
};

// Each test puts values into ext, drives the sheet with RunSheet, and then checks what the sheet
// wrote back. Google Test builds a new fixture for each test, so ext starts from its defaults
// every time.
class StylePageTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // ext.Properties reaches the editor's sheet through this handler, so it has to be set
        // before the first RunSheet.
        SetPropertiesHandler(&ShowProperties);
    }

    // Runs drive against the sheet while the modal call to Properties is still in progress. Checks
    // on the controls therefore belong inside drive, and checks on the saved result belong after
    // this returns. The sheet must hold a tab widget, as the pointer found is dereferenced at
    // once.
    bool RunSheet(const std::function<void(CPropertySheet&, QTabWidget&)>& drive)
    {
        return WithModal<CPropertySheet>([this] { ext.Properties(nullptr); },
                                         [&](CPropertySheet& sheet) { drive(sheet, *sheet.findChild<QTabWidget*>()); });
    }

    // findChild searches the whole tree under the sheet, so this also reaches the page while
    // another tab is in front.
    static CStylePage& Style(CPropertySheet& sheet) { return *sheet.findChild<CStylePage*>(); }
    static QLineEdit* NumberEdit(QWidget* page, int id) { return Find<QLineEdit>(page, id); }
    // Replaces the field's text with key events, so the input passes through the field's own key
    // handling, which setText would bypass. An empty text sends no keys after the Delete and
    // leaves the field empty.
    static void Type(QWidget* page, int id, const QString& text)
    {
        QLineEdit* edit = NumberEdit(page, id);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    CQuarnelExtension ext;
};

} // namespace

TEST_F(StylePageTest, ShowsTheSettingsWithEveryControlById)
{
    ext.buttonBackgroundColor = 0x112233;
    ext.itemBorderColor = 0x445566;
    ext.zIndex = u"1200";
    EXPECT_TRUE(RunSheet([&](CPropertySheet& sheet, QTabWidget& tabs) {
        // Tab 1 is the Style page and tab 0 the General page.
        tabs.setCurrentIndex(1);
        CStylePage& page = Style(sheet);
        const int ids[] = {154, 156, 152, 157,  155,  158,  5088, 5089, 5065, 5078, 5079, 5074, 5084, 5085,
                           149, 151, 159, 5091, 5092, 5093, 5094, 5090, 5082, 5083, 252,  1129, 320,  324};
        for (int id : ids)
            EXPECT_NE(Find(&page, id), nullptr) << id;
        EXPECT_EQ(Find<CColorPicker>(&page, 154)->GetColor(), 0x112233u);
        EXPECT_EQ(Find<CColorPicker>(&page, 159)->GetColor(), 0x445566u);
        // The test sets no wheel size, so 356 is the default of the extension.
        EXPECT_EQ(NumberEdit(&page, 5082)->text(), QStringLiteral("356"));
        EXPECT_EQ(Find<QLineEdit>(&page, 5090)->text(), QStringLiteral("1200"));
        EXPECT_EQ(Find<QLabel>(&page, 252)->text(), QStringLiteral("Easing:"));

        auto* easing = Find<QComboBox>(&page, CStylePage::IdEasing);
        ASSERT_EQ(easing->count(), 13);
        EXPECT_EQ(easing->itemText(0), QStringLiteral("linear"));
        EXPECT_EQ(easing->itemText(12), QStringLiteral("cubic-bezier 8"));
        // Index 3 is the default easing, which is "ease-out" in the list.
        EXPECT_EQ(easing->currentIndex(), 3);

        // The default icon th is the first Font Awesome name that begins with th.
        auto* icons = Find<CIconComboBox>(&page, CStylePage::IdButtonIcon);
        // One entry more than the table has, because entry 0 stands for no icon and is written
        // back as an empty name.
        EXPECT_EQ(icons->count(), static_cast<int>(FontAwesomeIconTableSize) + 1);
        EXPECT_EQ(icons->currentText(), QStringLiteral("th"));
        EXPECT_EQ(icons->fontName, u"Font Awesome");
        sheet.resize(sheet.sizeHint());
        sheet.accept();
    }));
}

TEST_F(StylePageTest, EachControlHasItsLabelCaptionAndRange)
{
    EXPECT_TRUE(RunSheet([&](CPropertySheet& sheet, QTabWidget& tabs) {
        tabs.setCurrentIndex(1);
        CStylePage& page = Style(sheet);
        // The label that leads to a control, with the group box it sits in.
        const auto labelOf = [&page](QWidget* field) {
            // A label counts only if its buddy is the very widget passed in. For a number field
            // that is the spin field, not the line edit inside it.
            for (auto* label : page.findChildren<QLabel*>())
                if (label->buddy() == field)
                    return label->text();
            // A control without a label gives an empty string, so the comparison fails with a
            // readable message.
            return QString();
        };
        const auto groupOf = [](QWidget* field) {
            // Climbs from the parent upwards and stops at the nearest group box, so a control
            // nested in inner layout widgets still finds its group.
            for (QWidget* up = field->parentWidget(); up; up = up->parentWidget())
                if (auto* group = qobject_cast<QGroupBox*>(up))
                    return group->title();
            return QString();
        };

        // The label stands beside the picker and ends in a colon, while the caption is the
        // picker's own text. Both are compared exactly, including case: 157 has "Icon hover" but
        // 151 has "Icon Hover".
        struct Picker {
            int id;
            const char* group;
            const char* label;
            const char* caption;
        };
        const Picker pickers[] = {
            {154, "Button", "Background:", "Background"},
            {156, "Button", "Background hover:", "Background hover"},
            {152, "Button", "Icon:", "Icon"},
            {157, "Button", "Icon hover:", "Icon hover"},
            {155, "Button", "Border:", "Border"},
            {158, "Button", "Border hover:", "Border hover"},
            {5074, "Menu Items", "Background:", "Background"},
            {149, "Menu Items", "Icon:", "Icon"},
            {151, "Menu Items", "Icon hover:", "Icon Hover"},
            {159, "Menu Items", "Border:", "Border"},
        };
        for (const Picker& p : pickers) {
            SCOPED_TRACE(p.id);
            auto* picker = Find<CColorPicker>(&page, p.id);
            // A failed ASSERT returns from the lambda only, which is enough to keep the null
            // picker from being used below.
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->text(), QString::fromLatin1(p.caption));
            EXPECT_EQ(labelOf(picker), QString::fromLatin1(p.label));
            EXPECT_EQ(groupOf(picker), QString::fromLatin1(p.group));
        }

        // A number has two ids, one for the line edit and one for the spin field around it. The
        // range, label and group are read from the spin field.
        struct Number {
            int fieldId;
            int spinId;
            const char* group;
            const char* label;
            int low;
            int high;
        };
        // The same label can have different limits in different groups: "Icon size:" ends at 999
        // under Button but at 9999 under Menu Items.
        const Number numbers[] = {
            {5088, 5089, "Button", "Border width:", 0, 99},          {5078, 5079, "Button", "Icon size:", 0, 999},
            {5084, 5085, "Menu Items", "Background alpha:", 0, 255}, {5091, 5092, "Menu Items", "Icon size:", 0, 9999},
            {5093, 5094, "Menu Items", "Border width:", 0, 99},      {5082, 5083, "Menu Items", "Wheel size:", 0, 9999},
            {320, 324, "Animation", "Duration:", 0, 9999},
        };
        for (const Number& n : numbers) {
            SCOPED_TRACE(n.fieldId);
            auto* spin = Find<CNumberField>(&page, n.spinId);
            ASSERT_NE(spin, nullptr);
            // Looking the edit up from the spin field and from the page must give the same widget,
            // which proves that the two ids belong to one control.
            EXPECT_EQ(Find<QLineEdit>(spin, n.fieldId), NumberEdit(&page, n.fieldId));
            EXPECT_EQ(spin->Minimum(), n.low);
            EXPECT_EQ(spin->Maximum(), n.high);
            EXPECT_EQ(labelOf(spin), QString::fromLatin1(n.label));
            EXPECT_EQ(groupOf(spin), QString::fromLatin1(n.group));
        }

        const std::pair<int, const char*> others[] = {{5065, "Icon:"}, {5090, "z-index:"}, {1129, "Easing:"}};
        for (const auto& [id, label] : others)
            EXPECT_EQ(labelOf(Find(&page, id)), QString::fromLatin1(label)) << id;
        EXPECT_EQ(groupOf(Find(&page, 5065)), QStringLiteral("Button"));
        EXPECT_EQ(groupOf(Find(&page, 5090)), QStringLiteral("Menu Items"));
        EXPECT_EQ(groupOf(Find(&page, 1129)), QStringLiteral("Animation"));
        // With no free text allowed, the user can choose only what the lists hold.
        EXPECT_FALSE(Find<QComboBox>(&page, 1129)->isEditable());
        EXPECT_FALSE(Find<QComboBox>(&page, 5065)->isEditable());
        // The order matters because easingIndex stores the position in this list: 7, for example,
        // means "cubic-bezier 3". Inserting or moving an entry would change the meaning of saved
        // values.
        EXPECT_EQ(Entries(Find<QComboBox>(&page, 1129)),
                  (QStringList{"linear", "ease", "ease-in", "ease-out", "ease-in-out", "cubic-bezier 1",
                               "cubic-bezier 2", "cubic-bezier 3", "cubic-bezier 4", "cubic-bezier 5", "cubic-bezier 6",
                               "cubic-bezier 7", "cubic-bezier 8"}));
        sheet.accept();
    }));
}

TEST_F(StylePageTest, NumbersOutsideTheirRangeAreRefusedNamingIt)
{
    EXPECT_TRUE(RunSheet([&](CPropertySheet& sheet, QTabWidget& tabs) {
        tabs.setCurrentIndex(1);
        CStylePage& page = Style(sheet);
        // The message has to name the group as well as the label, since "Icon size" and "Border
        // width" each occur in two groups.
        struct Case {
            int field;
            int spin;
            const char* typed;
            const char* message;
        };
        // Most of these lie just one step past a limit, such as 256 for a maximum of 255 or -1 for
        // a minimum of 0, so a limit that is off by one shows up.
        const Case cases[] = {
            {CStylePage::IdWheelSize, CStylePage::IdWheelSizeSpin, "-50",
             "Please enter an integer from 0 to 9999 for Wheel size (Menu Items)."},
            {CStylePage::IdDuration, CStylePage::IdDurationSpin, "99999",
             "Please enter an integer from 0 to 9999 for Duration (Animation)."},
            {CStylePage::IdButtonIconSize, CStylePage::IdButtonIconSizeSpin, "1000",
             "Please enter an integer from 0 to 999 for Icon size (Button)."},
            {CStylePage::IdItemBackgroundAlpha, CStylePage::IdItemBackgroundAlphaSpin, "256",
             "Please enter an integer from 0 to 255 for Background alpha (Menu Items)."},
            {CStylePage::IdButtonBorderWidth, CStylePage::IdButtonBorderWidthSpin, "100",
             "Please enter an integer from 0 to 99 for Border width (Button)."},
            {CStylePage::IdItemBorderWidth, CStylePage::IdItemBorderWidthSpin, "-1",
             "Please enter an integer from 0 to 99 for Border width (Menu Items)."},
            {CStylePage::IdItemIconSize, CStylePage::IdItemIconSizeSpin, "10000",
             "Please enter an integer from 0 to 9999 for Icon size (Menu Items)."},
            // A sign the field would drop is not read as the number.
            {CStylePage::IdWheelSize, CStylePage::IdWheelSizeSpin, "+5",
             "Please enter an integer from 0 to 9999 for Wheel size (Menu Items)."},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            Type(&page, c.field, QString::fromLatin1(c.typed));
            QString message;
            // The message is modal and blocks inside accept, so the call has to run within
            // DismissModal, which closes the message and hands back its text.
            EXPECT_TRUE(DismissModal([&] { sheet.accept(); }, &message));
            EXPECT_EQ(message, QString::fromLatin1(c.message));
            EXPECT_TRUE(sheet.isVisible());
            // Lets pending events run before the focus is read.
            QTest::qWait(20);
            // The focus is expected on the spin field, although the typing went to the line edit
            // inside it.
            EXPECT_EQ(sheet.focusWidget(), Find<CNumberField>(&page, c.spin));
            // Put right again for the next case.
            Type(&page, c.field, QStringLiteral("10"));
        }
        // The arrows stay inside the range: from 9998, two steps up reach 9999 and stop.
        auto* spin = Find<CNumberField>(&page, CStylePage::IdWheelSizeSpin);
        EXPECT_EQ(spin->Maximum(), 9999);
        Type(&page, CStylePage::IdWheelSize, QStringLiteral("9998"));
        spin->stepBy(1);
        spin->stepBy(1);
        EXPECT_EQ(NumberEdit(&page, CStylePage::IdWheelSize)->text(), QStringLiteral("9999"));
        // 999 and 0 are the limits themselves, and both must be accepted.
        Type(&page, CStylePage::IdButtonIconSize, QStringLiteral("999"));
        Type(&page, CStylePage::IdItemBackgroundAlpha, QStringLiteral("0"));
        sheet.accept();
        EXPECT_FALSE(sheet.isVisible());
    }));
    EXPECT_EQ(ext.buttonIconSize, 999);
    EXPECT_EQ(ext.itemBackgroundAlpha, 0);
    EXPECT_EQ(ext.wheelSize, 9999);
    // The 10 typed after the refused 99999; the duration is not touched again after that case.
    EXPECT_EQ(ext.animationDuration, 10);
    // The sizes also reach the breakpoint entry with the key -1: 9999 is the wheel size and 999
    // the button icon size saved above.
    EXPECT_EQ(ext.breakpointData[u"-1"], u"10|9999|999");
}

TEST_F(StylePageTest, OnlyAutoAWholeNumberOrNothingIsTakenForZIndex)
{
    EXPECT_TRUE(RunSheet([&](CPropertySheet& sheet, QTabWidget& tabs) {
        tabs.setCurrentIndex(1);
        CStylePage& page = Style(sheet);
        auto* edit = Find<QLineEdit>(&page, CStylePage::IdZIndex);
        // "10 !important" and the first entry begin with a valid number, so a check that read only
        // the leading digits would let them through. "-" is a sign without digits, "1.5" is not
        // whole, and "high" is a word other than auto.
        for (const char* bad : {"1} body{display:none} #x{", "10 !important", "1.5", "-", "high"}) {
            SCOPED_TRACE(bad);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QString::fromLatin1(bad));
            QString message;
            // Leaving the page triggers the check as well as OK does, and the tab must be back at
            // 1 once the message is closed.
            EXPECT_TRUE(DismissModal([&] { tabs.setCurrentIndex(0); }, &message));
            EXPECT_EQ(message,
                      QStringLiteral("Please enter auto, a whole number or nothing for z-index (Menu Items)."));
            EXPECT_EQ(tabs.currentIndex(), 1);
            QTest::qWait(20);
            EXPECT_EQ(sheet.focusWidget(), edit);
            EXPECT_TRUE(DismissModal([&] { sheet.accept(); }));
            EXPECT_TRUE(sheet.isVisible());
        }
        // Signs are allowed here and kept as typed, so "+12" stays "+12", whereas the number
        // fields refuse "+5". Empty text is valid too.
        for (const char* good : {"auto", "-3", "+12", ""}) {
            edit->setText(QString::fromLatin1(good));
            tabs.setCurrentIndex(0);
            EXPECT_EQ(tabs.currentIndex(), 0) << good;
            // The page takes the text into its own zIndex when it is left, which is why the tab is
            // changed before this check.
            EXPECT_EQ(page.zIndex, QString::fromLatin1(good).toStdU16String());
            // Goes back so that the next value is again checked by leaving the page; setting tab 0
            // while it is already current would change nothing.
            tabs.setCurrentIndex(1);
        }
        // Blanks around the value are trimmed, so " 42 " is saved as "42".
        edit->setText(QStringLiteral(" 42 "));
        sheet.accept();
    }));
    EXPECT_EQ(ext.zIndex, u"42");
}

TEST_F(StylePageTest, ButtonIconListOpensAsWideAsItsLongestName)
{
    EXPECT_TRUE(RunSheet([&](CPropertySheet& sheet, QTabWidget& tabs) {
        tabs.setCurrentIndex(1);
        auto* box = Find<CIconComboBox>(&Style(sheet), CStylePage::IdButtonIcon);
        // Measured with the font of the box itself, so the expected width follows the platform's
        // font instead of a fixed number of pixels.
        int longest = 0;
        for (const QString& name : Entries(box))
            longest = std::max(longest, box->fontMetrics().horizontalAdvance(name));
        // The names are drawn after the glyph's column.
        const int needed = box->ScaleForDpi(24) + longest;
        // If the field were already this wide, a popup merely as wide as the field would pass and
        // the test would prove nothing.
        ASSERT_LT(box->width(), needed) << "the field itself is narrower than the names";
        box->showPopup();
        // The viewport leaves out the frame and any scroll bar, so this is the width that the
        // names really get.
        EXPECT_GE(box->view()->viewport()->width(), needed);
        box->hidePopup();
    }));
}

TEST_F(StylePageTest, ANumberFieldWithoutAnIntegerKeepsTheUserOnThePage)
{
    EXPECT_TRUE(RunSheet([&](CPropertySheet& sheet, QTabWidget& tabs) {
        tabs.setCurrentIndex(1);
        CStylePage& page = Style(sheet);
        // "12px" starts with digits but is no integer as a whole, and "" leaves the field empty
        // because Type only clears it.
        for (const char* bad : {"12px", ""}) {
            SCOPED_TRACE(bad);
            Type(&page, CStylePage::IdDuration, QString::fromLatin1(bad));
            QString message;
            // Sampled while the message is up. A check made afterwards could not tell whether the
            // page came back before the message appeared or only once it was closed.
            bool styleInFront = false;
            EXPECT_TRUE(DismissModal([&] { tabs.setCurrentIndex(0); }, &message,
                                     [&] { styleInFront = tabs.currentWidget() == &page && page.isVisible(); }));
            EXPECT_EQ(message, QStringLiteral("Please enter an integer from 0 to 9999 for Duration (Animation)."));
            EXPECT_TRUE(styleInFront) << "the message is shown over the page that refused";
            EXPECT_EQ(tabs.currentIndex(), 1);
            QTest::qWait(20);
            EXPECT_EQ(sheet.focusWidget(), Find<CNumberField>(&page, CStylePage::IdDurationSpin));
            // OK does not close the sheet either.
            EXPECT_TRUE(DismissModal([&] { sheet.accept(); }));
            EXPECT_TRUE(sheet.isVisible());
        }
        // Blanks around the digits are accepted, so " 750 " is saved as 750.
        Type(&page, CStylePage::IdDuration, QStringLiteral(" 750 "));
        sheet.accept();
        EXPECT_FALSE(sheet.isVisible());
    }));
    EXPECT_EQ(ext.animationDuration, 750);
}

TEST_F(StylePageTest, IconListFollowsTheGeneralPagesFont)
{
    // Declared outside the drive so that the folder still exists for the whole time the sheet is
    // open; QTemporaryDir deletes it at the end of the test.
    QTemporaryDir library;
    QDir(library.path()).mkdir(QStringLiteral("Material Icons"));
    ext.fontLibraryFolder = (library.path() + QLatin1Char('/')).toStdU16String();
    // "home" is in both icon tables, so the selection can survive each change of font and is still
    // there at the end.
    ext.buttonIcon = u"home";
    EXPECT_TRUE(RunSheet([&](CPropertySheet& sheet, QTabWidget& tabs) {
        CGeneralPage& general = *sheet.findChild<CGeneralPage*>();
        CStylePage& style = Style(sheet);
        auto* fonts = Find<QComboBox>(&general, CGeneralPage::IdFontList);
        auto* icons = Find<CIconComboBox>(&style, CStylePage::IdButtonIcon);

        tabs.setCurrentIndex(1);
        // The first visit to the page counts as one fill.
        EXPECT_EQ(style.IconListFillCount(), 1);
        EXPECT_EQ(icons->count(), static_cast<int>(FontAwesomeIconTableSize) + 1);

        tabs.setCurrentIndex(0);
        Pick(fonts, QStringLiteral("Material Icons"));
        tabs.setCurrentIndex(1);
        // The new font is noticed when the page is shown again, and the list is then filled from
        // the other table.
        EXPECT_EQ(style.IconListFillCount(), 2);
        EXPECT_EQ(icons->count(), static_cast<int>(MaterialIconTableSize) + 1);
        EXPECT_EQ(icons->fontName, u"Material Icons");
        EXPECT_EQ(icons->currentText(), QStringLiteral("home"));

        // Switching pages without a font change does not refill.
        tabs.setCurrentIndex(0);
        tabs.setCurrentIndex(1);
        EXPECT_EQ(style.IconListFillCount(), 2);

        tabs.setCurrentIndex(0);
        Pick(fonts, QStringLiteral("Font Awesome"));
        tabs.setCurrentIndex(1);
        // Going back to an earlier font fills the list again; the count rises to 3.
        EXPECT_EQ(style.IconListFillCount(), 3);
        EXPECT_EQ(icons->count(), static_cast<int>(FontAwesomeIconTableSize) + 1);
        sheet.accept();
    }));
    EXPECT_EQ(ext.iconFontName, u"Font Awesome");
    EXPECT_EQ(ext.buttonIcon, u"home");
}

TEST_F(StylePageTest, PickedIconsAndAnUnknownEasingAreWrittenBack)
{
    // 20 lies past the last entry, 12, so nothing is selected and OK writes back -1. Without a
    // visit to the page such a value is kept, as OkWithoutVisitingThePageKeepsEveryValue checks.
    ext.easingIndex = 20;
    EXPECT_TRUE(RunSheet([&](CPropertySheet& sheet, QTabWidget& tabs) {
        tabs.setCurrentIndex(1);
        CStylePage& page = Style(sheet);
        EXPECT_EQ(Find<QComboBox>(&page, CStylePage::IdEasing)->currentIndex(), -1);
        // Picking entry 0 on purpose clears the icon name, unlike an unknown name that is merely
        // shown as "(none)" and kept.
        Pick(Find<QComboBox>(&page, CStylePage::IdButtonIcon), 0);
        sheet.accept();
    }));
    EXPECT_EQ(ext.buttonIcon, u"");
    EXPECT_EQ(ext.easingIndex, -1);

    // This second run starts from what the first one saved: no icon and an easing of -1.
    EXPECT_TRUE(RunSheet([&](CPropertySheet& sheet, QTabWidget& tabs) {
        tabs.setCurrentIndex(1);
        CStylePage& page = Style(sheet);
        Pick(Find<QComboBox>(&page, CStylePage::IdButtonIcon), QStringLiteral("anchor"));
        Pick(Find<QComboBox>(&page, CStylePage::IdEasing), 7);
        // Typed without clearing the field first, so the 0 is added to the default 999 and gives
        // 9990.
        QTest::keyClicks(Find<QLineEdit>(&page, CStylePage::IdZIndex), "0");
        sheet.accept();
    }));
    EXPECT_EQ(ext.buttonIcon, u"anchor");
    EXPECT_EQ(ext.easingIndex, 7);
    EXPECT_EQ(ext.zIndex, u"9990");
}

TEST_F(StylePageTest, OkWithoutVisitingThePageKeepsEveryValue)
{
    ext.itemBackgroundColor2 = 0x0A0B0C;
    // This name and the easing 42 below are values that the page's lists cannot show, so they
    // would be lost if OK wrote back the controls of a page that was never opened.
    ext.buttonIcon = u"not-an-icon";
    ext.wheelSize = 9876;
    ext.easingIndex = 42;
    const CQuarnelExtension& e = ext;
    // Reads ext afresh on each call, so the same lambda gives the values before and after the
    // sheet. The long long elements hold colours and ints alike without narrowing, which the
    // braces would reject.
    const auto values = [&e] {
        return std::vector<long long>{e.buttonBackgroundColor, e.buttonBackgroundHoverColor,
                                      e.buttonIconColor,       e.buttonIconHoverColor,
                                      e.buttonBorderColor,     e.buttonBorderHoverColor,
                                      e.buttonBorderWidth,     e.buttonIconSize,
                                      e.itemBackgroundColor,   e.itemBackgroundAlpha,
                                      e.itemIconColor,         e.itemIconHoverColor,
                                      e.itemBorderColor,       e.itemIconSize,
                                      e.itemBorderWidth,       e.wheelSize,
                                      e.easingIndex,           e.animationDuration,
                                      e.itemBackgroundColor2};
    };
    const auto before = values();
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, QTabWidget&) { sheet.accept(); }));
    EXPECT_EQ(values(), before);
    EXPECT_EQ(ext.buttonIcon, u"not-an-icon");
    EXPECT_EQ(ext.zIndex, u"999");

    // Visited and left alone, the unknown icon is kept too.
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, QTabWidget& tabs) {
        tabs.setCurrentIndex(1);
        // Only the display falls back to "(none)"; the stored name must stay unless the user picks
        // an entry.
        EXPECT_EQ(Find<QComboBox>(&Style(sheet), CStylePage::IdButtonIcon)->currentText(), QStringLiteral("(none)"));
        sheet.accept();
    }));
    EXPECT_EQ(ext.buttonIcon, u"not-an-icon");
    EXPECT_EQ(ext.itemBackgroundColor2, 0x0A0B0Cu);
}

// A setting's value as text, to compare settings of any kind.
template <typename T> QString AsText(const T& value)
{
    // The branch must be chosen at compile time, since QString::number has no overload for a
    // string and the unused branch would not compile.
    if constexpr (std::is_same_v<T, QnString>)
        return QString::fromStdU16String(value);
    else
        return QString::number(value);
}

// The controls are bound by the declaration's names: each setting of the page is shown by the
// control named for it and read back from it; the one the page does not show has none and is
// handed back as it came.
TEST_F(StylePageTest, EachSettingIsShownAndReadByTheControlNamedForIt)
{
    int n = 0;
    VisitStyleSettings(ext, [&n](const char*, auto& value) {
        using T = std::decay_t<decltype(value)>;
        // Counts the string settings too, so each numeric setting gets its own multiple or number:
        // the second setting, if it is a colour, becomes 0x020406. Two controls bound to each
        // other's settings then show wrong values.
        ++n;
        if constexpr (std::is_same_v<T, COLORREF>)
            value = 0x010203u * static_cast<COLORREF>(n);
        else if constexpr (std::is_same_v<T, int>)
            value = n;
    });
    ext.buttonIcon = u"anchor";
    ext.zIndex = u"7";
    // Overrides the counted value, because the easing must be a valid list position and so must
    // the next one, 7, which is picked later.
    ext.easingIndex = 6;
    std::map<std::string, QString> expected;
    // Must come after the assignments above, or the map would hold outdated values.
    VisitStyleSettings(ext, [&](const char* name, const auto& value) { expected[name] = AsText(value); });
    std::vector<std::string> unshown;
    EXPECT_TRUE(RunSheet([&](CPropertySheet& sheet, QTabWidget& tabs) {
        tabs.setCurrentIndex(1);
        CStylePage& page = Style(sheet);
        VisitStyleSettings(ext, [&](const char* name, const auto& value) {
            using T = std::decay_t<decltype(value)>;
            SCOPED_TRACE(name);
            // The lookup goes by object name, which has to equal the setting's name in the
            // declaration.
            QWidget* control = page.findChild<QWidget*>(QLatin1String(name));
            if (!control) {
                unshown.push_back(name);
                return;
            }
            if constexpr (std::is_same_v<T, COLORREF>) {
                auto* picker = qobject_cast<CColorPicker*>(control);
                // Returns from this one visit only, so the remaining settings are still checked.
                ASSERT_NE(picker, nullptr);
                EXPECT_EQ(picker->GetColor(), value);
                // A changed value proves that OK reads the control; an unchanged one would also
                // pass if the control were ignored.
                picker->SetColor(value + 1);
                expected[name] = AsText(value + 1);
            } else if constexpr (std::is_same_v<T, int>) {
                // An int setting is shown either by a number field or, like the easing, by a list
                // whose position is the value.
                if (auto* number = qobject_cast<CNumberField*>(control)) {
                    EXPECT_EQ(number->findChild<QLineEdit*>()->text(), QString::number(value));
                    number->SetValue(value + 1);
                } else {
                    auto* list = qobject_cast<QComboBox*>(control);
                    ASSERT_NE(list, nullptr);
                    EXPECT_EQ(list->currentIndex(), value);
                    Pick(list, value + 1);
                }
                expected[name] = AsText(value + 1);
            } else if (auto* icons = qobject_cast<CIconComboBox*>(control)) {
                EXPECT_EQ(icons->currentText(), AsText(value));
                Pick(icons, QStringLiteral("home"));
                expected[name] = QStringLiteral("home");
            } else {
                auto* edit = qobject_cast<QLineEdit*>(control);
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->text(), AsText(value));
                // The blanks are there to be trimmed, so "auto" is expected back.
                edit->setText(QStringLiteral(" auto "));
                expected[name] = QStringLiteral("auto");
            }
        });
        sheet.accept();
    }));
    // A new style setting without a control named for it makes this list longer and fails the
    // test, so it has to be given a control or be added here.
    EXPECT_EQ(unshown, std::vector<std::string>{"itemBackgroundColor2"});
    // The setting without a control still has its first value in the map, so this pass also proves
    // that it came back unchanged.
    VisitStyleSettings(ext,
                       [&](const char* name, const auto& value) { EXPECT_EQ(AsText(value), expected[name]) << name; });
}

TEST_F(StylePageTest, HelpOpensTheManualAtThePagesChapter)
{
    // The whole ending is replaced, so ".uqnx" gives ".pdf" and not ".updf", and ".qnx64" leaves
    // no "64" behind. A match in a folder name is replaced as well, and upper case is not matched.
    const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"/opt/quarnel/velquor.qnx64", u"/opt/quarnel/velquor.pdf"},
        {u"/opt/quarnel/velquor.qnx", u"/opt/quarnel/velquor.pdf"},
        {u"/opt/quarnel/velquor.uqnx", u"/opt/quarnel/velquor.pdf"},
        {u"/opt/a.qnx64/velquor.qnx64", u"/opt/a.pdf/velquor.pdf"},
        {u"/opt/quarnel/velquor.QNX64", u"/opt/quarnel/velquor.QNX64"},
    };
    for (const auto& [module, manual] : names)
        EXPECT_EQ(ManualPath(module), std::u16string(manual));

    UrlCatcher catcher;
    // Sends file URLs to the catcher, so no viewer is started during the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    EXPECT_TRUE(RunSheet([](CPropertySheet& sheet, QTabWidget& tabs) {
        // Id 9 is the Help button, pressed once on each page so that the two URLs can be compared.
        Click(&sheet, 9);
        tabs.setCurrentIndex(1);
        Click(&sheet, 9);
        sheet.reject();
    }));
    // The catcher lives only as long as this test, so the handler is removed before it goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Stops the test here if a URL is missing, because the checks below index the list.
    ASSERT_EQ(catcher.urls.size(), 2);
    // The same manual, each time at the chapter of the page Help was pressed on (the chapters
    // are named destinations of the printed manual; the manual's tests check they are there).
    for (const QUrl& url : catcher.urls)
        EXPECT_EQ(url.toLocalFile(), QString::fromStdU16String(ManualPath(platform::ModuleFilePath())));
    EXPECT_EQ(catcher.urls[0].fragment(), QStringLiteral("nameddest=general"));
    EXPECT_EQ(catcher.urls[1].fragment(), QStringLiteral("nameddest=style"));
}

#include "test_style_page.moc"
