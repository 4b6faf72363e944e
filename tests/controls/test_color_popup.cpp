/*
 * Checks the colour table, the hex parser and CColorGridPopup, the latter without a picker around
 * it. Metrics() supplies a fixed dpi, edge and screen, so the expected geometry can be written as
 * plain numbers. The Popup helper creates the widget and records its three signals in one list;
 * tests then send keys, mouse events or a help event and look at the hot index and the last
 * message. A popup ends once, accepted or cancelled, and then deletes itself through the event
 * queue, which is why the helper keeps a QPointer to it.
 */
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "controls/color_grid_popup.h"

namespace {

// The 1280 x 800 screen is made up, so placement does not depend on the machine. The font is the
// real application font, which BoxesSitAboveAndBelowTheGrid measures again for its box heights.
ColorPopupMetrics Metrics(int dpi = 96, int edge = 2)
{
    ColorPopupMetrics m;
    m.dpi = dpi;
    m.edge = edge;
    m.screen = QRect(0, 0, 1280, 800);
    m.font = QApplication::font();
    return m;
}

// A popup with its messages recorded; deleted with the fixture if it has not gone yet.
struct Popup {
    struct Message {
        char kind; // 'h' hot, 'a' accepted, 'c' cancelled
        COLORREF color;
    };
    // An empty text is what tells the popup to leave out a box, so the two flags turn into texts
    // here. The handlers capture this, so the helper must stay where it was built.
    Popup(COLORREF color, bool defaultBox, bool customBox, ColorPopupMetrics metrics = Metrics(),
          QPoint position = QPoint(40, 40), int pickerHeight = 20)
        : widget(new CColorGridPopup(position, color, pickerHeight, defaultBox ? QStringLiteral("Default") : QString(),
                                     customBox ? QStringLiteral("More Colors...") : QString(), metrics))
    {
        QObject::connect(widget, &CColorGridPopup::PickerHotChanged, [this](COLORREF c) {
            messages.push_back({'h', c});
        });
        QObject::connect(widget, &CColorGridPopup::PickerAccepted, [this](COLORREF c) {
            messages.push_back({'a', c});
        });
        QObject::connect(widget, &CColorGridPopup::PickerCancelled, [this](COLORREF c) {
            messages.push_back({'c', c});
        });
    }
    // data() is null once the popup has deleted itself, and deleting null does nothing. This runs
    // before the members are destroyed, so a signal sent during the deletion still finds messages
    // alive.
    ~Popup() { delete widget.data(); }
    // Needs at least one message, as back() on an empty vector is undefined; tests that cannot be
    // sure of one assert on the list first.
    const Message& Last() const { return messages.back(); }
    CColorGridPopup* operator->() const { return widget; }

    // Becomes null by itself when the popup is deleted, which a plain pointer would not.
    QPointer<CColorGridPopup> widget;
    std::vector<Message> messages;
};

} // namespace

TEST(ColorTable, HundredFortyDistinctColoursWithTheOffByOneTwins)
{
    // A set drops duplicates, so 140 means that many different colours. Were two entries equal, a
    // colour could not be traced back to a single cell.
    std::set<COLORREF> values;
    for (int i = 0; i < kColorGridCount; ++i)
        values.insert(ColorGridTable[i].color);
    EXPECT_EQ(values.size(), 140u);

    // Gives the index of the first exact match or -1. The QByteArray makes == compare the
    // characters; two plain char pointers would compare addresses.
    auto find = [](const char* name) {
        for (int i = 0; i < kColorGridCount; ++i)
            if (QByteArray(ColorGridTable[i].name) == name)
                return i;
        return -1;
    };
    EXPECT_EQ(find("Fuchsia"), 40);
    // Fuchsia and Aqua are one step below Magenta and Cyan, which keeps the pairs apart when a
    // popup looks up its initial colour.
    EXPECT_EQ(ColorGridTable[find("Fuchsia")].color, RGB(0xFE, 0x00, 0xFE));
    EXPECT_EQ(ColorGridTable[find("Magenta")].color, RGB(0xFF, 0x00, 0xFF));
    EXPECT_EQ(ColorGridTable[find("Aqua")].color, RGB(0x00, 0xFE, 0xFE));
    EXPECT_EQ(ColorGridTable[find("Cyan")].color, RGB(0x00, 0xFF, 0xFF));
    EXPECT_EQ(ColorGridTable[find("Dark Slate Gray")].color, RGB(0x4F, 0x4F, 0x4F));
    EXPECT_EQ(ColorGridTable[0].color, RGB(0, 0, 0));
    EXPECT_STREQ(ColorGridTable[139].name, "Sea Shell");
    EXPECT_EQ(ColorGridTable[139].color, RGB(0xFF, 0xF5, 0xEE));
}

TEST(ColorTable, ParseHexColorReadsLikeWcstol)
{
    // The text is in red, green, blue order while a COLORREF has red lowest, so #FF8000 becomes
    // 0x0080FF. Reading stops at the first character that is no hex digit, and a short number
    // fills from the blue end: #12 is blue 0x12. A hash without digits gives 0, but no hash at all
    // gives 0xFFFFFFFF.
    const struct {
        const char* text;
        COLORREF expected;
    } cases[] = {
        {"#FF8000", 0x0080FF},
        {"#ff0000", RGB(255, 0, 0)},
        {"text #00FF00 more", RGB(0, 255, 0)},
        {"#", 0},
        {"#xyz", 0},
        {"#12", RGB(0, 0, 0x12)},
        {"no hash", 0xFFFFFFFF},
        {"", 0xFFFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexColor(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ColorPopup, GeometryWithoutBoxesByDpi)
{
    // The grid has 14 columns and 10 rows inside a margin on both sides: at 96 dpi 14 x 18 + 2 x 2
    // = 256 wide and 10 x 18 + 2 x 2 = 184 high.
    const struct {
        int dpi, edge, cell, margin, width, height;
    } cases[] = {
        {96, 2, 18, 2, 256, 184},  {100, 2, 18, 2, 256, 184}, // 1.04 is below 1.1: unscaled
        {120, 2, 23, 3, 328, 236},                            // 18 x 1.25 + 0.5, 2 x 1.25 + 0.5
        {192, 2, 36, 4, 512, 368}, {96, 6, 19, 6, 278, 202},  // the cell grows to keep a swatch of Scale(5)
    };
    for (const auto& c : cases) {
        Popup popup(RGB(0, 0, 0), false, false, Metrics(c.dpi, c.edge));
        EXPECT_EQ(popup->CellSize(), c.cell) << c.dpi;
        EXPECT_EQ(popup->Margin(), c.margin) << c.dpi;
        EXPECT_EQ(popup->size(), QSize(c.width, c.height)) << c.dpi << " " << c.edge;
        // Index 15 is column 1 of row 1, so a wrong column count or a swap of x and y shows up
        // here.
        EXPECT_EQ(popup->CellRect(15), QRect(c.margin + c.cell, c.margin + c.cell, c.cell, c.cell));
    }
}

TEST(ColorPopup, BoxesSitAboveAndBelowTheGrid)
{
    for (int dpi : {96, 120}) {
        Popup popup(RGB(0, 0, 0), true, true, Metrics(dpi));
        const int m = popup->Margin();
        const int c = popup->CellSize();
        const QRect def = popup->CellRect(CColorGridPopup::DefaultIndex);
        const QRect custom = popup->CellRect(CColorGridPopup::CustomIndex);
        // Must use the same font that Metrics() hands to the popup. At 96 dpi with a font height
        // of 15 this is 15 + 8 + 2 = 25, and a box is 27 high.
        const int bh = QFontMetrics(QApplication::font()).height() + 4 * m + popup->Scale(2);
        EXPECT_EQ(def, QRect(m, m, popup->width() - 2 * m, bh + m)) << dpi;
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 here and below.
        EXPECT_EQ(popup->CellRect(0).top(), def.bottom() + 1 + m) << dpi;
        const int gridBottom = popup->CellRect(139).bottom() + 1;
        EXPECT_EQ(custom.top(), gridBottom + 2 * m) << dpi; // room for the separator
        EXPECT_EQ(custom.height(), bh + m) << dpi;
        // Continuing with a box of 27 at 96 dpi: the default box ends at 29, the grid runs from 31
        // to 211, the custom box from 215 to 242, and the popup is 246 high.
        EXPECT_EQ(popup->height(), custom.bottom() + 1 + 2 * m) << dpi;
        EXPECT_EQ(popup->width(), 14 * c + 2 * m) << dpi;
    }
}

TEST(ColorPopup, KeptOnScreenAndOpensAbovePickerNearTheBottom)
{
    {
        // 1200 + 256 would pass the right edge at 1280, so the popup moves left to 1024; its top
        // stays.
        Popup popup(0, false, false, Metrics(), QPoint(1200, 100));
        EXPECT_EQ(popup->geometry(), QRect(1280 - 256, 100, 256, 184));
    }
    {
        Popup popup(0, false, false, Metrics(), QPoint(-30, 100));
        EXPECT_EQ(popup->pos(), QPoint(0, 100));
    }
    {
        // 700 + 184 is beyond 800. The position is the picker's lower edge, so the popup has to
        // clear the picker's 21 pixels too and lands at 495.
        Popup popup(0, false, false, Metrics(), QPoint(100, 700), 21);
        EXPECT_EQ(popup->pos(), QPoint(100, 700 - 184 - 21));
    }
}

TEST(ColorPopup, SelectedIndexFollowsTheInitialColour)
{
    // kNoColor prefers the default box and falls back to the custom one. A colour outside the
    // table selects the custom box, or nothing when that is missing.
    const struct {
        COLORREF color;
        bool defaultBox, customBox;
        int expected;
    } cases[] = {
        {RGB(0xFF, 0x00, 0xFF), true, true, 54}, // Magenta, not Fuchsia
        {RGB(0xFE, 0x00, 0xFE), true, true, 40},
        {kNoColor, true, true, CColorGridPopup::DefaultIndex},
        {kNoColor, false, true, CColorGridPopup::CustomIndex},
        {RGB(1, 2, 3), true, true, CColorGridPopup::CustomIndex},
        {RGB(1, 2, 3), true, false, CColorGridPopup::NoIndex},
    };
    for (const auto& c : cases) {
        Popup popup(c.color, c.defaultBox, c.customBox);
        EXPECT_EQ(popup->SelectedIndex(), c.expected) << std::hex << c.color;
        // The selection marks the initial colour; nothing is hot until the user browses.
        EXPECT_EQ(popup->HotIndex(), CColorGridPopup::NoIndex);
    }
}

TEST(ColorPopup, ArrowKeysWrapThroughTheBoxes)
{
    using P = CColorGridPopup;
    // Going forward the ring is grid, custom box, default box, grid, and a missing box is skipped.
    // Up and Down move by a row of 14: 130 + 14 passes 139 and 5 - 14 falls below 0, so both leave
    // the grid instead of landing in another column.
    const struct {
        bool defaultBox, customBox;
        int from;
        Qt::Key key;
        int expected;
    } cases[] = {
        {false, false, 139, Qt::Key_Right, 0},
        {false, false, 0, Qt::Key_Left, 139},
        {false, false, 130, Qt::Key_Down, 0},
        {false, false, 5, Qt::Key_Up, 139},
        {false, false, 13, Qt::Key_Right, 14},
        {false, false, 14, Qt::Key_Left, 13},
        {false, false, 20, Qt::Key_Down, 34},
        {false, false, 34, Qt::Key_Up, 20},
        {true, true, 139, Qt::Key_Right, P::CustomIndex},
        {true, true, 131, Qt::Key_Down, P::CustomIndex},
        {true, true, P::CustomIndex, Qt::Key_Down, P::DefaultIndex},
        {true, true, P::CustomIndex, Qt::Key_Right, P::DefaultIndex},
        {true, true, P::CustomIndex, Qt::Key_Up, 139},
        {true, true, P::CustomIndex, Qt::Key_Left, 139},
        {true, true, P::DefaultIndex, Qt::Key_Down, 0},
        {true, true, P::DefaultIndex, Qt::Key_Right, 0},
        {true, true, P::DefaultIndex, Qt::Key_Up, P::CustomIndex},
        {true, true, P::DefaultIndex, Qt::Key_Left, P::CustomIndex},
        {true, true, 0, Qt::Key_Left, P::DefaultIndex},
        {true, true, 3, Qt::Key_Up, P::DefaultIndex},
        {true, false, 139, Qt::Key_Right, P::DefaultIndex},
        {true, false, P::DefaultIndex, Qt::Key_Up, 139},
        {false, true, 0, Qt::Key_Up, P::CustomIndex},
        {false, true, P::CustomIndex, Qt::Key_Down, 0},
        {false, false, P::NoIndex, Qt::Key_Down, 0},
        {true, true, P::NoIndex, Qt::Key_Up, P::DefaultIndex},
    };
    for (const auto& c : cases) {
        Popup popup(RGB(1, 2, 3), c.defaultBox, c.customBox);
        // A new popup already has NoIndex. The keys then do not start from the selected box: Up
        // from the custom box gives 139, but Up with nothing hot gives the default box.
        if (c.from != P::NoIndex)
            popup->ChangeHotIndex(c.from);
        QTest::keyClick(popup.widget, c.key);
        EXPECT_EQ(popup->HotIndex(), c.expected)
            << c.defaultBox << c.customBox << " from " << c.from << " key " << c.key;
    }
}

TEST(ColorPopup, EscapeAfterBrowsingReportsTheInitialColour)
{
    const COLORREF initial = RGB(0x12, 0x34, 0x56);
    Popup popup(initial, true, true);
    // From nothing: More Colors..., the default box, cell 0, cell 1.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right})
        QTest::keyClick(popup.widget, key);
    // One message per key. Index 1 is the default box, which reports kNoColor, and index 3 is cell
    // 1.
    ASSERT_EQ(popup.messages.size(), 4u);
    EXPECT_EQ(popup.messages[1].color, kNoColor);
    EXPECT_EQ(popup.messages[3].color, ColorGridTable[1].color);
    QTest::keyClick(popup.widget, Qt::Key_Escape);
    ASSERT_EQ(popup.messages.size(), 5u);
    EXPECT_EQ(popup.Last().kind, 'c');
    EXPECT_EQ(popup.Last().color, initial);
    // Deferred deletion waits for an event loop, and none runs in this test, so the pending
    // deletions are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.widget.isNull()) << "the popup deletes itself when it ends";
}

TEST(ColorPopup, AcceptReportsHotCellDefaultBoxOrInitialColour)
{
    const COLORREF initial = RGB(0x12, 0x34, 0x56);
    {
        Popup popup(initial, true, true);
        popup->ChangeHotIndex(CColorGridPopup::DefaultIndex);
        EXPECT_EQ(popup.Last().color, kNoColor);
        QTest::keyClick(popup.widget, Qt::Key_Return);
        EXPECT_EQ(popup.Last().kind, 'a');
        EXPECT_EQ(popup.Last().color, kNoColor);
    }
    {
        // With nothing hot, Space accepts the initial colour, and the single message shows that no
        // hot change is reported on the way.
        Popup popup(initial, true, true);
        QTest::keyClick(popup.widget, Qt::Key_Space);
        ASSERT_EQ(popup.messages.size(), 1u);
        EXPECT_EQ(popup.Last().kind, 'a');
        EXPECT_EQ(popup.Last().color, initial);
    }
}

TEST(ColorPopup, PointerBrowsesAndReleaseDecides)
{
    const COLORREF initial = RGB(0x12, 0x34, 0x56);
    {
        Popup popup(initial, true, true);
        QTest::mouseMove(popup.widget, popup->CellRect(16).center());
        EXPECT_EQ(popup->HotIndex(), 16);
        EXPECT_EQ(popup.Last().color, ColorGridTable[16].color);
        // Between two cells' swatches but still in the window: the last hot colour is taken.
        const QPoint edge(popup->width() - 1, popup->CellRect(16).center().y());
        QTest::mouseRelease(popup.widget, Qt::LeftButton, {}, edge);
        EXPECT_EQ(popup.Last().kind, 'a');
        EXPECT_EQ(popup.Last().color, ColorGridTable[16].color);
    }
    {
        Popup popup(initial, true, true);
        QTest::mouseMove(popup.widget, popup->CellRect(16).center());
        // Outside the window the release cancels, although cell 16 was hot, and the initial colour
        // comes back.
        QTest::mouseRelease(popup.widget, Qt::LeftButton, {}, QPoint(-20, -20));
        EXPECT_EQ(popup.Last().kind, 'c');
        EXPECT_EQ(popup.Last().color, initial);
    }
    {
        Popup popup(initial, true, true);
        QTest::mouseMove(popup.widget, popup->CellRect(CColorGridPopup::CustomIndex).center());
        EXPECT_EQ(popup->HotIndex(), CColorGridPopup::CustomIndex);
        EXPECT_EQ(popup.Last().kind, 'h');
        EXPECT_EQ(popup.Last().color, initial) << "More Colors... shows the initial colour";
    }
}

TEST(ColorPopup, ApplicationDeactivationCancels)
{
    const COLORREF initial = RGB(0x12, 0x34, 0x56);
    Popup popup(initial, false, true);
    popup->ChangeHotIndex(3);
    // Emitted by hand, so the test needs no other application to take the focus.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    ASSERT_FALSE(popup.messages.empty());
    EXPECT_EQ(popup.Last().kind, 'c');
    EXPECT_EQ(popup.Last().color, initial);
    const size_t count = popup.messages.size();
    // The first ending has only queued the deletion, so the pointer is still valid here.
    popup->close();
    EXPECT_EQ(popup.messages.size(), count) << "one ending per popup";
}

TEST(ColorPopup, MoreColorsStartsOnTheClipboardColour)
{
    const COLORREF initial = RGB(0x12, 0x34, 0x56);
    // FF0000# is as long as a full colour, but nothing follows its hash, so the initial colour
    // stays. #zzzzzz is long enough and is parsed; having no hex digit it gives 0, which is black.
    const struct {
        const char* clipboard;
        QColor expectedStart;
        bool accept;
    } cases[] = {
        {"#FF0000", QColor(255, 0, 0), false},        {"#00ff00 and more", QColor(0, 255, 0), true},
        {"#FF00", QColor(0x12, 0x34, 0x56), false}, // too short: the initial colour
        {"FF0000#", QColor(0x12, 0x34, 0x56), false}, {"#zzzzzz", QColor(0, 0, 0), false},
    };
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        Popup popup(initial, true, true);
        popup->ChangeHotIndex(CColorGridPopup::CustomIndex);
        QColor started;
        // Has to be queued before the key is sent: the dialog runs its own modal loop, keyClick
        // does not return until it closes, and the timer fires inside that loop. The references
        // stay valid because the locals outlive it.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            started = dialog->currentColor();
            if (c.accept) {
                dialog->setCurrentColor(QColor(10, 20, 30));
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        QTest::keyClick(popup.widget, Qt::Key_Return);
        EXPECT_EQ(started, c.expectedStart) << c.clipboard;
        ASSERT_FALSE(popup.messages.empty());
        EXPECT_EQ(popup.Last().kind, c.accept ? 'a' : 'c') << c.clipboard;
        // Rejecting the dialog cancels the popup as well and reports the initial colour, not the
        // clipboard's.
        EXPECT_EQ(popup.Last().color, c.accept ? RGB(10, 20, 30) : initial) << c.clipboard;
    }
    // Leaves no colour text behind for later tests that open the dialog.
    QGuiApplication::clipboard()->clear();
}

TEST(ColorPopup, CellsShowTheirNamesAsTooltips)
{
    Popup popup(0, false, false);
    const QPoint local = popup->CellRect(40).center();
    // Sent directly to avoid waiting for the hover delay. Cell 40 is row 2, column 12.
    QHelpEvent help(QEvent::ToolTip, local, popup->mapToGlobal(local));
    QApplication::sendEvent(popup.widget, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Fuchsia"));
    QToolTip::hideText();
}
