/*
 * Drives the colour picker and its popup with simulated clicks and keys, then checks the notices
 * sent, the colour kept and the pixels drawn. Tests of the popup go through a fixture that records
 * signals in the order they arrive, so order can be compared as well as content. Drawing is judged
 * on grabbed images: exact pixels for swatches, and contrast ratios for rings, outlines and
 * captions, so that those checks don't depend on the precise colour or shape a style draws.
 */
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <cmath>

#include <gtest/gtest.h>

#include "controls/color_picker.h"
#include "tests/active_window.h"

namespace {

// One recorded signal. The equality lets whole sequences be compared at once, and the stream
// operator lets GoogleTest print them when they differ.
struct Notice {
    int message;
    COLORREF color;
    int controlId;
    bool operator==(const Notice& o) const
    {
        return message == o.message && color == o.color && controlId == o.controlId;
    }
};
std::ostream& operator<<(std::ostream& out, const Notice& n)
{
    // Back to decimal after the colour, or the id and the numbers of the next notice printed would
    // come out in hexadecimal.
    return out << n.message << " " << std::hex << n.color << std::dec << " id " << n.controlId;
}

// A picker in a dialog-like parent, its notifications recorded with their message numbers.
struct PickerFixture {
    PickerFixture()
    {
        // The parent owns the picker and deletes it, so the fixture must not.
        picker = new CColorPicker(&parent);
        // The id that comes back in each notice, and by which the data exchange test finds the
        // picker in its parent.
        picker->setProperty("controlId", 5071);
        picker->move(20, 20);
        // Builds one slot per signal, with the message number baked in. The slots hold this, so a
        // fixture must stay where it was constructed.
        auto add = [this](int message) {
            return [this, message](COLORREF c, int id) { notices.push_back({message, c, id}); };
        };
        QObject::connect(picker, &CColorPicker::PickerHotChanged, add(2025));
        QObject::connect(picker, &CColorPicker::PickerDroppedDown, add(2026));
        QObject::connect(picker, &CColorPicker::PickerClosedUp, add(2027));
        QObject::connect(picker, &CColorPicker::PickerAccepted, add(2028));
        QObject::connect(picker, &CColorPicker::PickerCancelled, add(2029));
        parent.resize(300, 200);
        parent.show();
    }
    void Open()
    {
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(5, 5));
        // ASSERT_NE returns from the enclosing function, which therefore has to be void; it ends
        // Open, not the test that called it.
        ASSERT_NE(picker->Popup(), nullptr);
    }
    QWidget parent;
    CColorPicker* picker;
    std::vector<Notice> notices;
};

int Edge(const QWidget& w) { return std::max(2, w.style()->pixelMetric(QStyle::PM_DefaultFrameWidth)); }
// The arrow square's expected side: with an edge of 2 and a scroll bar extent of 8 it is 10, with
// an extent of 16 it is 16.
int Thumb(const QWidget& w) { return std::max(w.style()->pixelMetric(QStyle::PM_ScrollBarExtent), 5 * Edge(w)); }

QColor SwatchPixel(CColorPicker& picker) { return picker.grab().toImage().pixelColor(6, picker.height() / 2); }

} // namespace

TEST(ColorPicker, HeightFollowsTheMetricsAndNarrowButtonsAreWidened)
{
    // With s = 16 and e = 2 the height is 20 whatever is asked for. A width of 10 grows to 36,
    // while 37, one above the minimum, is kept; the arrow of a picker 100 wide then starts at x =
    // 82.
    CColorPicker picker;
    const int s = Thumb(picker);
    const int e = Edge(picker);
    const struct {
        QSize requested, expected;
    } cases[] = {
        {{10, 50}, {2 * (s + e), s + 2 * e}},
        {{120, 4}, {120, s + 2 * e}},
        {{2 * (s + e) + 1, s + 2 * e}, {2 * (s + e) + 1, s + 2 * e}},
    };
    for (const auto& c : cases) {
        picker.resize(c.requested);
        EXPECT_EQ(picker.size(), c.expected) << c.requested.width() << "x" << c.requested.height();
    }
    picker.resize(100, 10);
    EXPECT_EQ(picker.ArrowRect(), QRect(100 - s - e, e, s, s));
}

TEST(ColorPicker, SwatchShowsTheColourOrTheButtonFace)
{
    CColorPicker picker;
    picker.resize(80, 20);
    const QColor face = picker.palette().color(QPalette::Button);
    picker.SetColor(RGB(0xFF, 0x00, 0x00));
    EXPECT_EQ(SwatchPixel(picker), QColor(255, 0, 0));
    picker.SetColor(kNoColor);
    EXPECT_EQ(SwatchPixel(picker), face);
    picker.SetColor(RGB(0x00, 0x80, 0x00));
    picker.setEnabled(false);
    // The palette is read again because a disabled widget answers from its disabled colour group,
    // which may differ from the face taken above.
    EXPECT_EQ(SwatchPixel(picker), picker.palette().color(QPalette::Button));
}

TEST(ColorPicker, ArrowIsDrawnPressedWhileThePopupIsOpen)
{
    PickerFixture f;
    f.picker->resize(80, 20);
    const QRect arrow = f.picker->ArrowRect();
    // The closed look is the reference: the arrow must differ from it while the popup is open and
    // match it again, pixel for pixel, after Escape.
    const QImage before = f.picker->grab(arrow).toImage();
    f.Open();
    EXPECT_TRUE(f.picker->IsPopupOpen());
    EXPECT_FALSE(f.picker->isDown()) << "no button is held";
    EXPECT_NE(f.picker->grab(arrow).toImage(), before);
    QTest::keyClick(f.picker->Popup(), Qt::Key_Escape);
    EXPECT_FALSE(f.picker->IsPopupOpen());
    EXPECT_EQ(f.picker->grab(arrow).toImage(), before);
}

TEST(ColorPicker, CancelKeepsTheOldColourAndClosesUpFirst)
{
    PickerFixture f;
    const COLORREF old = RGB(0x11, 0x22, 0x33);
    f.picker->SetColor(old);
    f.Open();
    f.picker->Popup()->ChangeHotIndex(5);
    QTest::keyClick(f.picker->Popup(), Qt::Key_Escape);
    // Opening reports the old colour and hovering the hot cell's. The close-up already carries the
    // restored colour, and the cancel notice follows it.
    const std::vector<Notice> expected = {
        {2026, old, 5071}, {2025, ColorGridTable[5].color, 5071}, {2027, old, 5071}, {2029, old, 5071}};
    EXPECT_EQ(f.notices, expected);
    EXPECT_EQ(f.picker->GetColor(), old);
}

TEST(ColorPicker, AcceptingTheDefaultBoxGivesNoColour)
{
    PickerFixture f;
    // Set before opening, since the popup has a default box only when there is a text for it.
    f.picker->SetDefaultBoxText(QStringLiteral("default"));
    f.picker->SetColor(RGB(0x11, 0x22, 0x33));
    f.Open();
    f.picker->Popup()->ChangeHotIndex(CColorGridPopup::DefaultIndex);
    QTest::keyClick(f.picker->Popup(), Qt::Key_Return);
    // Stops the test here when the count is wrong, so that indexes 2 and 3 below exist. They hold
    // the close-up and the acceptance, both already without a colour.
    ASSERT_EQ(f.notices.size(), 4u);
    EXPECT_EQ(f.notices[2], (Notice{2027, kNoColor, 5071}));
    EXPECT_EQ(f.notices[3], (Notice{2028, kNoColor, 5071}));
    EXPECT_EQ(f.picker->GetColor(), kNoColor);
}

TEST(ColorPicker, PopupOpensBelowTheButtonWithItsColourSelected)
{
    PickerFixture f;
    f.picker->SetColor(RGB(0xFF, 0x00, 0xFF));
    f.Open();
    CColorGridPopup* popup = f.picker->Popup();
    EXPECT_EQ(popup->pos(), f.picker->mapToGlobal(QPoint(0, f.picker->height())));
    EXPECT_EQ(popup->SelectedIndex(), 54);
    EXPECT_EQ(popup->CellRect(CColorGridPopup::DefaultIndex), QRect()) << "no default text, no box";
    EXPECT_FALSE(popup->CellRect(CColorGridPopup::CustomIndex).isEmpty());
    // Closed directly, without a key or a choice, to take the path of a popup that goes away by
    // itself.
    popup->close();
    EXPECT_EQ(f.notices.back().message, 2029) << "a popup closed by Qt counts as cancelled";
}

TEST(ColorPicker, DataExchangeReadsAndWritesTheColour)
{
    PickerFixture f;
    COLORREF value = RGB(1, 2, 3);
    // False copies the variable into the control, true copies the control into the variable. The
    // control is named by parent and id or passed itself.
    DDX_PickerColor(false, &f.parent, 5071, value);
    EXPECT_EQ(f.picker->GetColor(), RGB(1, 2, 3));
    f.picker->SetColor(kNoColor);
    DDX_PickerColor(true, *f.picker, value);
    EXPECT_EQ(value, kNoColor);
    COLORREF untouched = 7;
    DDX_PickerColor(true, &f.parent, 9999, untouched);
    EXPECT_EQ(untouched, 7u) << "an unknown id changes nothing";
}

// Also run on a 144-dpi screen that Qt does not scale (tests/CMakeLists.txt), where the style's
// own metrics are already larger.
TEST(ColorPicker, SizeFollowsTheDpiAsThePopupDoes)
{
    // The 96-dpi picker is the yardstick: at 192 both measures should double, give or take two
    // pixels for rounding. A dpi of 0 stands for that of the primary screen.
    const CColorPicker at96(nullptr, 96);
    const int screenDpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    // The edge and the arrow square are each rounded once scaled.
    for (auto [dpi, expected] : {std::pair{96, 96}, {120, 120}, {144, 144}, {192, 192}, {0, screenDpi}}) {
        const CColorPicker picker(nullptr, dpi);
        EXPECT_NEAR(picker.height(), at96.height() * expected / 96.0, 2.0) << dpi;
        EXPECT_NEAR(picker.minimumSizeHint().width(), at96.minimumSizeHint().width() * expected / 96.0, 2.0) << dpi;
    }
}

namespace {

double Luminance(const QColor& c)
{
    // Undoes the sRGB transfer curve, since the weights below apply to linear light; black gives 0
    // and white 1.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    // The order of the colours doesn't matter. Equal colours give 1, black and white 1.05 / 0.05 =
    // 21.
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The strongest contrast any pixel of the area has with colour.
double MostContrast(const QImage& image, const QRect& area, const QColor& colour)
{
    // 1 is the lowest ratio there is, so an empty area reports no contrast. QRect's bottom and
    // right are the last row and column inside it, hence the <= in both loops.
    double most = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, Contrast(image.pixelColor(x, y), colour));
    return most;
}

// A dark scheme of the kind desktops ship: buttons a shade off the darkest swatches.
QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x33));
    dark.setColor(QPalette::Button, QColor(0x42, 0x42, 0x45));
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x26));
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::HighlightedText})
        dark.setColor(role, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Highlight, QColor(0x1E, 0x5A, 0x96));
    dark.setColor(QPalette::Dark, QColor(0x1B, 0x1B, 0x1E));
    dark.setColor(QPalette::Light, QColor(0x5A, 0x5A, 0x5E));
    return dark;
}

// The swatch's inside, where the focus ring and the no-colour mark are drawn.
QRect SwatchInside(const CColorPicker& picker)
{
    // Leaves out 4 pixels on each side, the arrow and one column beside it, so that neither the
    // swatch's outline nor the arrow can pass for a mark.
    return QRect(4, 4, picker.width() - 8 - picker.ArrowRect().width() - 1, picker.height() - 8);
}

} // namespace

TEST(ColorPicker, TheFocusRingStandsOutOnEverySwatch)
{
    PickerFixture f;
    f.picker->resize(80, 24);
    // A widget has the keyboard focus only in the active window, so without this no ring would be
    // drawn to measure.
    ASSERT_TRUE(MakeActive(&f.parent));
    f.picker->setFocus();
    ASSERT_TRUE(f.picker->hasFocus());
    for (COLORREF swatch : {RGB(0x42, 0x42, 0x42), RGB(0x00, 0x00, 0x80), RGB(0x00, 0x00, 0x00), RGB(0xFF, 0xFF, 0xFF),
                            RGB(0xFF, 0xFF, 0x00), RGB(0x80, 0x80, 0x80)}) {
        // No single ring colour passes on all of these: white reaches only about 3.9 on the 0x80
        // grey, where black reaches 5.3, and black cannot show on black.
        f.picker->SetColor(swatch);
        const QColor fill(GetRValue(swatch), GetGValue(swatch), GetBValue(swatch));
        const QImage image = f.picker->grab().toImage();
        EXPECT_GE(MostContrast(image, SwatchInside(*f.picker), fill), 4.5) << fill.name().toStdString();
    }
}

TEST(ColorPicker, ReadsOnADarkSchemeAndShowsWhenItHasNoColour)
{
    CColorPicker picker;
    picker.setPalette(DarkPalette());
    picker.resize(80, 24);
    // A swatch of the button's own shade keeps an edge that stands out from both.
    picker.SetColor(RGB(0x42, 0x42, 0x42));
    const QImage image = picker.grab().toImage();
    // One pixel further out than SwatchInside, so that its top row, the only one measured, is the
    // outline and not the fill.
    const QRect swatch(3, 3, picker.width() - 6 - picker.ArrowRect().width() - 1, picker.height() - 6);
    EXPECT_GE(MostContrast(image, QRect(swatch.left(), swatch.top(), swatch.width(), 1), QColor(0x42, 0x42, 0x42)),
              4.5);

    // No colour of its own is not an empty button: the picker shows "default", or a stroke.
    picker.SetColor(kNoColor);
    const QColor face = picker.palette().color(QPalette::Button);
    EXPECT_GE(MostContrast(picker.grab().toImage(), SwatchInside(picker), face), 4.5);
    picker.SetDefaultBoxText(QStringLiteral("default"));
    picker.resize(120, 24);
    EXPECT_GE(MostContrast(picker.grab().toImage(), SwatchInside(picker), face), 4.5);
}

TEST(ColorPicker, ThePopupsCaptionsReadOnADarkScheme)
{
    PickerFixture f;
    f.parent.setPalette(DarkPalette());
    f.picker->SetDefaultBoxText(QStringLiteral("default"));
    f.picker->SetColor(RGB(0x12, 0x34, 0x56));
    f.Open();
    CColorGridPopup* popup = f.picker->Popup();
    // Hot or not, each box's caption stands out from what is behind it.
    for (int index : {int(CColorGridPopup::DefaultIndex), int(CColorGridPopup::CustomIndex)}) {
        for (bool hot : {false, true}) {
            // Cell 0 is a grid cell, so making it hot leaves both boxes in their normal look.
            popup->ChangeHotIndex(hot ? index : 0);
            const QRect box = popup->CellRect(index);
            const QImage image = popup->grab().toImage();
            // The fill beside the caption, and the middle of the box where the caption is.
            const QColor behind = image.pixelColor(box.left() + box.width() / 4, box.center().y() + 2);
            // The middle third of the box. In a box 120 wide it covers 40 to 79, clear of the
            // background sample at 30.
            QRect caption(0, 0, box.width() / 3, popup->fontMetrics().height() / 2);
            caption.moveCenter(box.center() + QPoint(0, 2));
            EXPECT_GE(MostContrast(image, caption, behind), 4.5) << index << (hot ? " hot" : "");
        }
    }
    QTest::keyClick(popup, Qt::Key_Escape);
}
