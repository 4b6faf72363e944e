#include "controls/color_picker.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

#include "controls/dpi_scale.h"

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Black on a light colour, white on a dark one (by relative luminance, the midpoint of contrast).
QColor ContrastingColor(const QColor& c)
{
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double luminance = 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    return luminance > 0.179 ? Qt::black : Qt::white;
}

COLORREF ButtonFace()
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    return RGB(face.red(), face.green(), face.blue());
}

} // namespace

CColorPicker::CColorPicker(QWidget* parent, int dpi)
    : QPushButton(parent), dpi(dpi > 0 ? dpi : ColorPopupMetrics::FromScreen(parent).dpi), color(ButtonFace()),
      customText(QStringLiteral("More Colors..."))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ApplySize();
    connect(this, &QPushButton::clicked, this, &CColorPicker::OpenPopup);
}

CColorPicker::~CColorPicker() = default;

void CColorPicker::SetColor(COLORREF value)
{
    color = value;
    update();
}

void CColorPicker::SetDefaultBoxText(const QString& text) { defaultText = text; }

int CColorPicker::ControlId() const { return property("controlId").toInt(); }

// The style's metric for a 96-dpi screen. Qt's styles scale their metrics by the dpi of the
// option's font; the picker scales the 96-dpi sizes itself, as its popup does.
int CColorPicker::MetricAt96Dpi(QStyle::PixelMetric metric) const
{
    // Built once and shared by all pickers. 3780 dots per metre times 0.0254 is about 96 dots per
    // inch.
    static const QImage device96 = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    QStyleOption option;
    option.initFrom(this);
    // The picker's own font metrics carry its screen's dpi. Without this swap a 16-pixel metric on
    // a 192-dpi screen could be scaled by the style and again by ScaleForDpi, giving 64 instead of
    // 32.
    option.fontMetrics = QFontMetrics(font(), &device96);
    return style()->pixelMetric(metric, &option, this);
}

// The 3-D edge: two lines, whatever single frame line the style draws.
int CColorPicker::EdgeSize() const
{
    return ScaleForDpi(std::max(2, MetricAt96Dpi(QStyle::PM_DefaultFrameWidth)), dpi);
}

// The arrow square: a scroll bar's thumb, never less than five edges.
int CColorPicker::ThumbSize() const
{
    const int edge = std::max(2, MetricAt96Dpi(QStyle::PM_DefaultFrameWidth));
    // The edge enters unscaled because the whole maximum is scaled here. An extent of 16 and an
    // edge of 2 give max(16, 10) = 16, or 24 at 144 dpi.
    return ScaleForDpi(std::max(MetricAt96Dpi(QStyle::PM_ScrollBarExtent), 5 * edge), dpi);
}

void CColorPicker::ApplySize()
{
    const int s = ThumbSize();
    const int edge = EdgeSize();
    setFixedHeight(s + 2 * edge);
    setMinimumWidth(2 * (s + edge));
    updateGeometry();
}

void CColorPicker::changeEvent(QEvent* event)
{
    // The fixed height was worked out from the old style's metrics, so a new style needs it set
    // again.
    if (event->type() == QEvent::StyleChange)
        ApplySize();
    QPushButton::changeEvent(event);
}

QSize CColorPicker::minimumSizeHint() const
{
    const int s = ThumbSize();
    const int edge = EdgeSize();
    return QSize(2 * (s + edge), s + 2 * edge);
}

QSize CColorPicker::sizeHint() const
{
    const QSize minimum = minimumSizeHint();
    return QSize(std::max(minimum.width(), 4 * ThumbSize()), minimum.height());
}

QRect CColorPicker::ArrowRect() const
{
    const int s = ThumbSize();
    const int edge = EdgeSize();
    // A field 100 wide and 20 high, with thumb 16 and edge 2, puts the arrow at x 82, y 2, size 16
    // x 16.
    return QRect(width() - s - edge, edge, s, height() - 2 * edge);
}

void CColorPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    const bool pressed = isDown() || popupOpen;
    const bool enabled = isEnabled();
    const QRect item = rect();
    painter.fillRect(item, pal.color(QPalette::Button));

    // The arrow: the style's drop-down button, pressed while the popup is open.
    const QRect arrow = ArrowRect();
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = arrow;
    button.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    button.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
    QStyleOption indicator;
    indicator.initFrom(this);
    indicator.rect = pressed ? arrow.translated(1, 1) : arrow;
    indicator.state &= ~QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &indicator, &painter, this);

    painter.setPen(pal.color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(item.adjusted(0, 0, -1, -1));

    // The swatch: inside a 3-pixel border, left of the arrow.
    const QRect swatch(3, 3, item.width() - 6 - arrow.width() - 1, item.height() - 6);
    const bool noColor = !enabled || color == kNoColor;
    const QColor fill = noColor ? pal.color(QPalette::Button) : ToQColor(color);
    painter.fillRect(swatch, fill);
    if (enabled) {
        // Outlined in the palette's text colour, so that a swatch of the button's own shade
        // (#424242 on a dark scheme's #424245) still stands out.
        painter.setPen(pal.color(QPalette::ButtonText));
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        if (color == kNoColor)
            DrawNoColor(painter, swatch.adjusted(1, 1, -1, -1));
    }

    if (hasFocus()) {
        // A dotted ring in black or white, whichever stands out on the swatch: the style's
        // focus frame can vanish on a dark colour.
        QPen ring(ContrastingColor(fill), 1, Qt::DotLine);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch.adjusted(2, 2, -3, -3));
    }
}

void CColorPicker::DrawNoColor(QPainter& painter, const QRect& inside) const
{
    // "No colour of its own": the default box's caption where it fits, else a diagonal stroke.
    const QPalette& pal = palette();
    painter.setPen(pal.color(QPalette::ButtonText));
    const QFontMetrics fm(font());
    if (!defaultText.isEmpty() && fm.horizontalAdvance(defaultText) <= inside.width() - 4 &&
        fm.height() <= inside.height()) {
        painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, defaultText);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawLine(inside.bottomLeft(), inside.topRight());
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void CColorPicker::OpenPopup()
{
    // The QPointer turns null once the popup is destroyed, so one that has ended but still exists
    // also blocks a second.
    if (popup)
        return;
    popupOpen = true;
    update();
    const QPoint bottomLeft = mapToGlobal(QPoint(0, height()));
    popup = new CColorGridPopup(bottomLeft, GetColor(), height(), defaultText, customText,
                                ColorPopupMetrics::FromScreen(this), this);
    // Connected before PickerDroppedDown goes out, so an owner that steers or ends the popup in
    // that signal's handler is still heard.
    connect(popup, &CColorGridPopup::PickerHotChanged, this, &CColorPicker::OnPopupHot);
    connect(popup, &CColorGridPopup::PickerAccepted, this, [this](COLORREF value) { OnPopupEnded(value, true); });
    connect(popup, &CColorGridPopup::PickerCancelled, this, [this](COLORREF value) { OnPopupEnded(value, false); });
    emit PickerDroppedDown(GetColor(), ControlId());
}

void CColorPicker::OnPopupHot(COLORREF value) { emit PickerHotChanged(value, ControlId()); }

void CColorPicker::OnPopupEnded(COLORREF value, bool accepted)
{
    // The state is settled before the signals go out, so their handlers already see the popup as
    // closed and the new colour in GetColor. A cancel also stores the value the popup sends with
    // it.
    popupOpen = false;
    setDown(false);
    SetColor(value);
    emit PickerClosedUp(value, ControlId());
    if (accepted)
        emit PickerAccepted(value, ControlId());
    else
        emit PickerCancelled(value, ControlId());
}

void DDX_PickerColor(bool save, CColorPicker& picker, COLORREF& value)
{
    if (save)
        value = picker.GetColor();
    else
        picker.SetColor(value);
}

void DDX_PickerColor(bool save, QWidget* dialog, int controlId, COLORREF& value)
{
    if (!dialog)
        return;
    // Nested children are searched too. A picker without the property reads as 0, so controlId 0
    // finds the first such picker; value stays untouched when none matches.
    const auto pickers = dialog->findChildren<CColorPicker*>();
    const auto found = std::find_if(pickers.begin(), pickers.end(), [controlId](CColorPicker* p) {
        return p->property("controlId").toInt() == controlId;
    });
    if (found != pickers.end())
        DDX_PickerColor(save, **found, value);
}
