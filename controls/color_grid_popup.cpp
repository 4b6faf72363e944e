/*
 * Lays out, paints and runs a pop-up colour grid that shows itself on construction and deletes
 * itself after one ending. Layout fixes the rectangles once, and CellRect then serves hit testing,
 * painting, partial repaints and tooltips alike, so what is drawn and what reacts stay in step.
 * Mouse moves and arrow keys both go through ChangeHotIndex, which keeps the colour to be reported
 * in chosenColor. Keys, mouse releases, outside presses, deactivation and Qt's own close all lead
 * to End, which reports one acceptance or one cancellation; a cancellation carries the initial
 * colour.
 */
#include "controls/color_grid_popup.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>

#include "controls/dpi_scale.h"

namespace {

constexpr int kLastCell = kColorGridCount - 1;

// Windows-style rectangle from its four edges (right and bottom outside).
QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// A one-pixel frame on the inside of r.
void Frame(QPainter& painter, const QRect& r, const QColor& color)
{
    // An empty rectangle would become negative in size once adjusted below.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    painter.save();
    painter.setPen(color);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle each way, so a
    // 10-pixel-wide r is passed as 9 wide to stay inside.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.restore();
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace

// "#FF8000" is read as 0xFF8000 and split into red 0xFF, green 0x80 and blue 0. Digits are taken
// as one number, so the short form "#F00" is 0x000F00, that is green 0x0F and no red.
COLORREF ParseHexColor(const QString& text)
{
    const int hash = text.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return static_cast<COLORREF>(-1);
    // Read as wcstol reads base 16 (white space, sign, "0x", digits), saturating at 32 bits.
    const std::wstring rest = text.mid(hash + 1).toStdWString();
    // Parsing stops at the first character that is not a hex digit; with no digits at all the
    // value is 0, which gives black and not -1.
    long long value = std::wcstoll(rest.c_str(), nullptr, 16);
    // Clamping keeps the narrowing cast below well defined: "#FFFFFFFF" becomes 0x7FFFFFFF, whose
    // low 24 bits still give white.
    value = std::clamp<long long>(value, INT32_MIN, INT32_MAX);
    const auto rgb = static_cast<COLORREF>(value);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Without a screen, dpi stays 96 and the screen rectangle stays invalid, which Layout takes as a
// sign not to move the popup.
ColorPopupMetrics ColorPopupMetrics::FromScreen(const QWidget* near)
{
    ColorPopupMetrics metrics;
    QScreen* screen = near ? near->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        metrics.dpi = qRound(screen->logicalDotsPerInchX());
        metrics.screen = screen->availableGeometry();
    }
    const QStyle* style = near ? near->style() : QApplication::style();
    // A 3-D edge is two lines; the style's frame is often drawn with one.
    metrics.edge = std::max(2, style ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) : 2);
    metrics.font = QApplication::font();
    return metrics;
}

// The popup shows itself here and End calls deleteLater, so it must be created with new. The order
// in the body matters: Scale needs metrics, and Layout needs cellSize, margin and rows.
CColorGridPopup::CColorGridPopup(QPoint position, COLORREF color, int pickerHeight, const QString& defaultCaption,
                                 const QString& customCaption, const ColorPopupMetrics& screenMetrics, QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), initialColor(color),
      chosenColor(color), defaultText(defaultCaption), customText(customCaption), metrics(screenMetrics)
{
    // A click on the picker while the popup is open only closes it, as a click elsewhere does.
    setAttribute(Qt::WA_NoMouseReplay);
    // Drawn in its picker's palette, as a part of it (a window does not take it by itself).
    setAttribute(Qt::WA_WindowPropagation);
    // Without tracking, moves would arrive only while a button is held, and hovering would not
    // change the hot cell.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFont(metrics.font);

    // PaintCell insets the swatch by margin + 1 on each side, so a thick edge could eat it up.
    // With unscaled numbers, an edge of 2 leaves 18 - 4 - 2 = 12 and the cell stays 18; an edge of
    // 6 leaves 4, under 5, so the cell grows to 5 + 2 + 12 = 19.
    cellSize = Scale(18);
    margin = Scale(metrics.edge);
    if (cellSize - 2 * margin - Scale(2) < Scale(5))
        cellSize = Scale(5) + Scale(2) + 2 * margin;
    // Rounds up so that a partly filled last row still counts: (140 + 13) / 14 = 10.
    rows = (kColorGridCount + kColorGridColumns - 1) / kColorGridColumns;

    Layout(position, pickerHeight);
    selectedIndex = FindSelectedIndex();

    // Losing activation counts as a cancel, except during the colour dialog, when End ignores it.
    // Passing this as context drops the connection with the popup.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            End(false);
    });
    show();
    setFocus(Qt::PopupFocusReason);
}

CColorGridPopup::~CColorGridPopup() = default;

int CColorGridPopup::Scale(int n) const { return ScaleForDpi(n, metrics.dpi); }

// Stacks default box, grid and custom box from the top, with h as the running height. With margin
// 2, cells of 18, Scale(2) = 2 and a font height of 16, bh is 26 and the bare grid is 256 by 184;
// the default box spans y 2 to 30 and raises h to 216, and the custom box spans 216 to 244 and
// ends h at 248.
void CColorGridPopup::Layout(QPoint position, int pickerHeight)
{
    int tw = 0;
    int bh = 0;
    if (HasDefaultBox() || HasCustomBox()) {
        const QFontMetrics fm(metrics.font);
        // The wider of both captions counts, so the default box, laid out first, already gets the
        // final width.
        tw = std::max(fm.horizontalAdvance(defaultText), fm.horizontalAdvance(customText)) + 2 * margin;
        const int th = fm.height() + 2 * margin;
        bh = th + Scale(2) + 2 * margin;
    }
    int w = kColorGridColumns * cellSize + 2 * margin;
    int h = rows * cellSize + 2 * margin;
    if (HasDefaultBox()) {
        w = std::max(w, tw);
        defaultBox = Edges(margin, margin, w - margin, bh + 2 * margin);
        h += 2 * margin + defaultBox.height();
    }
    if (HasCustomBox()) {
        w = std::max(w, tw);
        customBox = Edges(margin, h, w - margin, h + margin + bh);
        h += 2 * margin + customBox.height();
    }

    // position is taken as the picker's bottom left corner. Opening above therefore goes up by
    // both heights: from y = 1000 with h = 248 and a picker of 24, the top lands on 728 and the
    // bottom on 976, the picker's top.
    windowRect = QRect(position, QSize(w, h));
    const QRect screen = metrics.screen;
    if (screen.isValid()) {
        // QRect::right() and bottom() are one less than these sums, so the outside edges are
        // computed by hand.
        const int screenRight = screen.x() + screen.width();
        const int screenBottom = screen.y() + screen.height();
        if (windowRect.x() + w > screenRight)
            windowRect.moveLeft(windowRect.x() - (windowRect.x() + w - screenRight));
        // Checked after the right edge, so a popup wider than the screen keeps its left side
        // visible.
        if (windowRect.x() < screen.x())
            windowRect.moveLeft(screen.x());
        // No room below the picker: open above it instead.
        if (windowRect.y() + h > screenBottom)
            windowRect.moveTop(windowRect.y() - h - pickerHeight);
    }
    setFixedSize(w, h);
    setGeometry(windowRect);
}

// Gives an empty rectangle for NoIndex and for a box that is not there; update() with it does
// nothing, so ChangeHotIndex need not check.
QRect CColorGridPopup::CellRect(int index) const
{
    if (index == CustomIndex)
        return customBox;
    if (index == DefaultIndex)
        return defaultBox;
    if (index < 0 || index >= kColorGridCount)
        return {};
    // Must match the stacking in Layout. Index 30 is row 2, column 2: with margin 2, cells of 18
    // and a default box 28 high, its top is 36 + 2 + 30 = 68 and its left 38.
    int top = (index / kColorGridColumns) * cellSize + margin;
    if (HasDefaultBox())
        top += defaultBox.height() + margin;
    return QRect((index % kColorGridColumns) * cellSize + margin, top, cellSize, cellSize);
}

// The first match wins if the table holds a colour twice. A colour outside the table selects the
// custom box, or nothing without one.
int CColorGridPopup::FindSelectedIndex() const
{
    if (initialColor == kNoColor && HasDefaultBox())
        return DefaultIndex;
    for (int i = 0; i < kColorGridCount; ++i)
        if (ColorGridTable[i].color == initialColor)
            return i;
    return HasCustomBox() ? CustomIndex : NoIndex;
}

// Margins and the gaps between boxes and grid give NoIndex.
int CColorGridPopup::HitTest(QPoint point) const
{
    if (HasCustomBox() && customBox.contains(point))
        return CustomIndex;
    if (HasDefaultBox() && defaultBox.contains(point))
        return DefaultIndex;
    for (int i = 0; i < kColorGridCount; ++i)
        if (CellRect(i).contains(point))
            return i;
    return NoIndex;
}

// The custom box has no colour of its own yet: it reports the initial colour and leaves
// chosenColor alone, since End settles that after the dialog.
void CColorGridPopup::ChangeHotIndex(int index)
{
    // update() only schedules painting, so the old cell is drawn later, when hotIndex no longer
    // names it.
    if (hotIndex != NoIndex) {
        const int old = hotIndex;
        hotIndex = NoIndex;
        update(CellRect(old));
    }
    hotIndex = index;
    update(CellRect(index));

    COLORREF reported = initialColor;
    if (index == DefaultIndex) {
        reported = chosenColor = kNoColor;
    } else if (index >= 0 && index < kColorGridCount) {
        reported = chosenColor = ColorGridTable[index].color;
    }
    // Emitted last, so a handler that asks for HotIndex gets the new one.
    emit PickerHotChanged(reported);
}

// Where an arrow key leads from the hot index; the grid wraps through the boxes.
int CColorGridPopup::KeyTarget(int key) const
{
    const bool hasDefault = HasDefaultBox();
    const bool hasCustom = HasCustomBox();
    const int hot = hotIndex;
    const bool onCell = hot >= 0;
    // With nothing hot, r and c are both -1 and isCell fails, so Down and Right go to afterGrid
    // while Up and Left go to beforeGrid.
    const int r = onCell ? hot / kColorGridColumns : hot;
    const int c = onCell ? hot % kColorGridColumns : hot;
    auto isCell = [](int row, int column) {
        const int i = row * kColorGridColumns + column;
        return row >= 0 && column >= 0 && column < kColorGridColumns && i < kColorGridCount;
    };
    // The ring runs default box, grid, custom box and back to the default box; a missing box is
    // skipped, and with neither, the grid's two ends meet.
    const int afterGrid = hasCustom ? int(CustomIndex) : hasDefault ? int(DefaultIndex) : 0;
    const int beforeGrid = hasDefault ? int(DefaultIndex) : hasCustom ? int(CustomIndex) : kLastCell;

    switch (key) {
    case Qt::Key_Down:
        if (hot == DefaultIndex)
            return 0;
        if (hot == CustomIndex)
            return hasDefault ? int(DefaultIndex) : 0;
        // Keeps the column inside the grid, 5 to 19 for example, but leaving a box always lands on
        // the first or last cell.
        return isCell(r + 1, c) ? (r + 1) * kColorGridColumns + c : afterGrid;
    case Qt::Key_Up:
        if (hot == DefaultIndex)
            return hasCustom ? int(CustomIndex) : kLastCell;
        if (hot == CustomIndex)
            return kLastCell;
        return r > 0 ? (r - 1) * kColorGridColumns + c : beforeGrid;
    case Qt::Key_Right: {
        if (hot == DefaultIndex)
            return 0;
        if (hot == CustomIndex)
            return hasDefault ? int(DefaultIndex) : 0;
        // The end of a row runs on to the next: 13 leads to row 1, column 0, which is 14. Left
        // undoes this, from 14 back to 13.
        const int row = c < kColorGridColumns - 1 ? r : r + 1;
        const int column = c < kColorGridColumns - 1 ? c + 1 : 0;
        return isCell(row, column) ? row * kColorGridColumns + column : afterGrid;
    }
    case Qt::Key_Left:
        if (hot == DefaultIndex)
            return hasCustom ? int(CustomIndex) : kLastCell;
        if (hot == CustomIndex)
            return kLastCell;
        if (c > 0)
            return r * kColorGridColumns + c - 1;
        if (r > 0)
            return (r - 1) * kColorGridColumns + kColorGridColumns - 1;
        return beforeGrid;
    default:
        return NoIndex;
    }
}

void CColorGridPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With nothing hot yet, this accepts the initial colour, which chosenColor still holds.
        End(true);
        return;
    case Qt::Key_Escape:
        chosenColor = initialColor;
        End(false);
        return;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Left:
        ChangeHotIndex(KeyTarget(event->key()));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CColorGridPopup::mouseMoveEvent(QMouseEvent* event)
{
    const int hit = HitTest(event->position().toPoint());
    // Over a gap the last hot cell stays hot, and moving within one cell does not report it again.
    if (hit != NoIndex && hit != hotIndex)
        ChangeHotIndex(hit);
}

void CColorGridPopup::mousePressEvent(QMouseEvent* event)
{
    // A press outside is the end of the popup too; Qt would otherwise just close it.
    if (!rect().contains(event->position().toPoint()))
        End(false);
}

// Accepts whatever is hot, not what lies under the pointer, so a release in a gap takes the last
// hot cell. A release outside the window cancels.
void CColorGridPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    End(geometry().contains(event->globalPosition().toPoint()));
}

bool CColorGridPopup::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(e);
        const int hit = HitTest(help->pos());
        // Boxes and NoIndex are negative, so this one test limits tips to cells. The cell's
        // rectangle makes the tip vanish once the pointer leaves it.
        if (hit >= 0)
            QToolTip::showText(help->globalPos(), QString::fromLatin1(ColorGridTable[hit].name), this, CellRect(hit));
        else
            QToolTip::hideText();
        return true;
    }
    case QEvent::Close:
        // Qt closes a popup on its own (a click elsewhere, another window activated).
        if (!ended && !inColorDialog)
            End(false);
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// The dialog starts from a copied "#RRGGBB" if the clipboard begins with one. Only the first seven
// characters count, and a shorter text is ignored.
COLORREF CColorGridPopup::ColorForMoreColors()
{
    COLORREF start = initialColor;
    if (const QClipboard* clipboard = QGuiApplication::clipboard()) {
        const QString text = clipboard->text();
        if (text.size() >= 7 && text.startsWith(QLatin1Char('#')))
            start = ParseHexColor(text.left(7));
    }
    return start;
}

// Runs the colour dialog first if the custom box was hot, then emits one signal, hides and
// schedules deletion. A cancel in the dialog turns the acceptance into a cancellation.
void CColorGridPopup::End(bool accepted)
{
    // One ending per popup: a second one (for instance Qt closing the popup while the colour
    // dialog is up) would report a cancel before the real answer.
    if (ended || inColorDialog)
        return;
    if (!accepted)
        chosenColor = initialColor;
    // Owners may delete the picker, and with it this popup, from their handlers.
    const QPointer<CColorGridPopup> self(this);
    if (accepted && hotIndex == CustomIndex) {
        // Set before hide() and exec(), because both can bring Close or deactivation events that
        // would otherwise end the popup as cancelled.
        inColorDialog = true;
        const COLORREF start = ColorForMoreColors();
        hide();
        // exec() runs a nested event loop in which the parent window may die and take the dialog
        // with it, hence the guarded pointer and the second test after exec(). The mask drops bits
        // above the 24 of the colour.
        QPointer<QColorDialog> dialog =
            new QColorDialog(ToQColor(start & 0xFFFFFF), parentWidget() ? parentWidget()->window() : nullptr);
        dialog->setWindowTitle(QStringLiteral("Color"));
        const bool ok = dialog->exec() == QDialog::Accepted && dialog;
        const QColor picked = ok ? dialog->selectedColor() : QColor();
        delete dialog.data();
        // The popup itself may also have died during the dialog; no member may be touched then and
        // no signal is sent.
        if (!self)
            return;
        if (ok) {
            chosenColor = RGB(picked.red(), picked.green(), picked.blue());
        } else {
            accepted = false;
            chosenColor = initialColor;
        }
        inColorDialog = false;
    }
    // Set before emitting, so a handler that closes the popup cannot cause a second report.
    ended = true;
    if (accepted)
        emit PickerAccepted(chosenColor);
    else
        emit PickerCancelled(chosenColor);
    if (!self)
        return;
    // End runs inside this widget's own event handlers, so deletion has to wait for the event
    // loop.
    hide();
    deleteLater();
}

// The hot and selected cells and boxes in the palette's selection colours, so that their
// captions read in a light scheme and a dark one alike.
QColor CColorGridPopup::HotFill() const { return palette().color(QPalette::Highlight); }
QColor CColorGridPopup::HotText() const { return palette().color(QPalette::HighlightedText); }
QColor CColorGridPopup::HotFrame() const
{
    // Moves away from the fill in either direction: darker(160) turns an HSV value of 200 into
    // 125, and lighter(160) multiplies a dark one by 1.6.
    const QColor fill = HotFill();
    return fill.lightness() > 128 ? fill.darker(160) : fill.lighter(160);
}

void CColorGridPopup::PaintBox(QPainter& painter, int index) const
{
    const QPalette& pal = palette();
    const QColor window = pal.color(QPalette::Base);
    const QColor shadow = pal.color(QPalette::Dark);
    // Hot and selected look the same, so two places can be lit at once.
    const bool lit = hotIndex == index || selectedIndex == index;
    const QColor hotFill = HotFill();
    const QString& caption = index == DefaultIndex ? defaultText : customText;
    QRect inner;
    if (index == DefaultIndex) {
        painter.fillRect(defaultBox, window);
        inner = defaultBox.adjusted(1, 1, -1, -1);
        painter.fillRect(inner, lit ? hotFill : window);
        Frame(painter, inner.adjusted(2 * margin, 2 * margin, -2 * margin, -2 * margin), lit ? HotText() : shadow);
    } else {
        // The top 2 * margin pixels of customBox are kept for the separator. They still belong to
        // the box for hit testing and repainting.
        const QRect area = Edges(customBox.left(), customBox.top() + 2 * margin, customBox.left() + customBox.width(),
                                 customBox.top() + customBox.height());
        painter.fillRect(area, window);
        // Separator between the grid and the box: a dark line over a light one.
        const int x = customBox.left() + 2 * margin;
        const int width = customBox.width() - 4 * margin;
        painter.fillRect(QRect(x, customBox.top(), width, 1), shadow);
        painter.fillRect(QRect(x, customBox.top() + 1, width, 1), pal.color(QPalette::Light));
        inner = area.adjusted(1, 1, -1, -1);
        painter.fillRect(inner, lit ? hotFill : window);
    }
    if (lit)
        Frame(painter, inner, HotFrame());
    painter.setPen(lit ? HotText() : pal.color(QPalette::Text));
    painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

void CColorGridPopup::PaintCell(QPainter& painter, int index) const
{
    const QRect cell = CellRect(index);
    const bool lit = hotIndex == index || selectedIndex == index;
    painter.fillRect(cell, lit ? HotFill() : palette().color(QPalette::Base));
    if (lit)
        Frame(painter, cell, HotFrame());
    // With margin 2, an 18-pixel cell leaves a 12-pixel swatch, and the ring around it shows the
    // hot fill.
    const QRect swatch = cell.adjusted(margin + 1, margin + 1, -(margin + 1), -(margin + 1));
    painter.fillRect(swatch, ToQColor(ColorGridTable[index].color));
    Frame(painter, swatch, palette().color(QPalette::Dark));
}

// Draws everything each time, but Qt clips to the updated region, so a hot change touches just the
// old and new rectangles. The background must come first and the outer frame last.
void CColorGridPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setFont(metrics.font);
    if (HasDefaultBox())
        PaintBox(painter, DefaultIndex);
    for (int i = 0; i < kColorGridCount; ++i)
        PaintCell(painter, i);
    if (HasCustomBox())
        PaintBox(painter, CustomIndex);
    Frame(painter, rect(), palette().color(QPalette::Dark));
}
