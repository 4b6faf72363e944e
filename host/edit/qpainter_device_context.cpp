#include "host/edit/qpainter_device_context.h"

#include <QFontMetrics>
#include <QRawFont>
#include <algorithm>
#include <cmath>

namespace {

// A font too large to be useful would only make Qt build enormous glyphs.
constexpr int kMaxCellHeight = 16384;
// GDI's height 0 asks for a default size.
constexpr int kDefaultCellHeight = 16;

QColor ToQColor(COLORREF c)
{
    // The high byte is not a colour ("no colour of its own" never reaches the canvas).
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// In floating point: left + width may lie beyond an int.
QRectF ToQRectF(const RECT& r) { return QRectF(r.left, r.top, r.Width(), r.Height()); }

// Fills the pixels whose centres lie inside the ellipse inscribed in box, row by row. GDI
// does not smooth its edges; Qt's own aliased ellipse is not symmetric in its box.
// Only the rows and columns of the device are visited: an object may lie anywhere an int
// reaches, far beyond it, and no coordinate is converted to int outside the device.
void FillEllipse(QPainter& painter, const QRectF& box, const QColor& color)
{
    const QPaintDevice* device = painter.device();
    const double deviceWidth = device ? device->width() : 0, deviceHeight = device ? device->height() : 0;
    const QPointF origin = painter.transform().map(QPointF(0, 0));
    const double minX = -origin.x() - 1, maxX = deviceWidth - origin.x() + 1;
    const double minY = -origin.y() - 1, maxY = deviceHeight - origin.y() + 1;
    const double cx = box.center().x(), cy = box.center().y();
    const double a = box.width() / 2, b = box.height() / 2;
    const double top = std::max(std::floor(box.top()), minY), bottom = std::min(std::ceil(box.bottom()), maxY);
    for (double y = top; y < bottom; ++y) {
        const double dy = (y + 0.5 - cy) / b;
        if (dy * dy >= 1)
            continue;
        const double dx = a * std::sqrt(1 - dy * dy);
        const double first = std::max(std::ceil(cx - dx - 0.5), minX);
        const double last = std::min(std::floor(cx + dx - 0.5), maxX);
        if (last >= first)
            painter.fillRect(QRectF(first, y, last - first + 1, 1), color);
    }
}

struct ResolvedFont {
    QFont font;
    int ascent = 0;  // pixels above the baseline within the cell
    int descent = 0; // pixels below it
};

// The share of the cell above the baseline and the cell in font units, as Windows measures
// them: usWinAscent and usWinDescent of the OS/2 table. Without one, Qt's own metrics.
bool WinMetrics(const QFont& font, qreal& ascent, qreal& cell, qreal& unitsPerEm)
{
    QFont probe = font;
    probe.setPixelSize(1000);
    const QRawFont raw = QRawFont::fromFont(probe);
    if (raw.isValid()) {
        const QByteArray os2 = raw.fontTable("OS/2");
        if (os2.size() >= 78) {
            const auto u16 = [&](int at) {
                return (static_cast<unsigned char>(os2[at]) << 8) | static_cast<unsigned char>(os2[at + 1]);
            };
            const int winAscent = u16(74), winDescent = u16(76);
            if (winAscent + winDescent > 0 && raw.unitsPerEm() > 0) {
                ascent = winAscent;
                cell = winAscent + winDescent;
                unitsPerEm = raw.unitsPerEm();
                return true;
            }
        }
    }
    const QFontMetricsF fm(probe);
    if (fm.ascent() + fm.descent() <= 0)
        return false;
    ascent = fm.ascent();
    cell = fm.ascent() + fm.descent();
    unitsPerEm = 1000;
    return true;
}

ResolvedFont Resolve(const QnFont& desc)
{
    ResolvedFont r;
    r.font = QFont(QString::fromStdU16String(desc.faceName));
    // GDI does not borrow glyphs from other fonts for an icon font's private-use characters.
    r.font.setStyleStrategy(QFont::NoFontMerging);
    r.font.setWeight(static_cast<QFont::Weight>(std::clamp(desc.weight == 0 ? 400 : desc.weight, 1, 1000)));
    r.font.setItalic(desc.italic);
    r.font.setUnderline(desc.underline);

    qreal ascent = 0.8, cell = 1, unitsPerEm = 1;
    const bool measured = WinMetrics(r.font, ascent, cell, unitsPerEm);
    if (desc.height < 0) {
        // An em height: the cell follows from the font's own proportions.
        const int em = std::min(-static_cast<long long>(desc.height), static_cast<long long>(kMaxCellHeight));
        r.font.setPixelSize(std::max(1, em));
        const int cellPixels = measured ? static_cast<int>(std::lround(em * cell / unitsPerEm)) : em;
        r.ascent = measured ? static_cast<int>(std::lround(em * ascent / unitsPerEm)) : em * 4 / 5;
        r.descent = std::max(0, cellPixels - r.ascent);
        return r;
    }
    const int cellPixels = desc.height == 0 ? kDefaultCellHeight : std::min(desc.height, kMaxCellHeight);
    const qreal em = cellPixels * unitsPerEm / cell;
    r.font.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    r.ascent = static_cast<int>(std::lround(cellPixels * ascent / cell));
    r.descent = cellPixels - r.ascent;
    return r;
}

} // namespace

QPainterDeviceContext::QPainterDeviceContext(QPainter& painter, int logPixelsY)
    : m_painter(painter), m_logPixelsY(logPixelsY)
{
}

int QPainterDeviceContext::GetLogPixelsY() const { return m_logPixelsY; }

void QPainterDeviceContext::Ellipse(const RECT& rect, const QnPen& pen, COLORREF brush)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    // The rectangle's right and bottom edges are pixel boundaries: the shape covers the pixels
    // from left to right - 1.
    const QRectF outer(rect.left, rect.top, rect.Width(), rect.Height());
    const int width = std::max(1, pen.width);
    m_painter.save();
    // An inside-frame pen: the band lies within the ellipse, the fill within the band.
    FillEllipse(m_painter, outer, ToQColor(pen.color));
    const QRectF inner = outer.adjusted(width, width, -width, -width);
    if (inner.width() > 0 && inner.height() > 0)
        FillEllipse(m_painter, inner, ToQColor(brush));
    m_painter.restore();
}

void QPainterDeviceContext::DrawCenteredText(std::u16string_view text, const RECT& rect, const QnFont& font,
                                             COLORREF color)
{
    if (text.empty())
        return;
    const ResolvedFont resolved = Resolve(font);
    const QString line = QStringView(text).toString();
    const QFontMetrics metrics(resolved.font, m_painter.device());
    // As DrawText centres one line: the extent and the cell, in whole pixels, halves truncated.
    const int extent = metrics.horizontalAdvance(line);
    const int cell = resolved.ascent + resolved.descent;
    // In 64 bits: an object at the integer limits must not overflow.
    const qint64 x = rect.left + (qint64(rect.Width()) - extent) / 2;
    const qint64 y = rect.top + (qint64(rect.Height()) - cell) / 2;

    m_painter.save();
    m_painter.setClipRect(ToQRectF(rect), Qt::IntersectClip);
    m_painter.setFont(resolved.font);
    m_painter.setPen(ToQColor(color));
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.drawText(QPointF(double(x), double(y) + resolved.ascent), line);
    m_painter.restore();
}
