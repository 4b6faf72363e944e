#include "host/edit/edit_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "host/edit/qpainter_device_context.h"

EditWindow::EditWindow(IQuarnelExtension& extension, const RECT& rect, const QString& title)
    : m_extension(extension), m_rect(rect)
{
    setWindowTitle(title);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Room for the object and a margin, within what a screen can show: a project may place
    // an object anywhere an int reaches.
    constexpr qint64 kMaxSide = 16384;
    resize(static_cast<int>(qBound<qint64>(640, qint64(rect.right) + 100, kMaxSide)),
           static_cast<int>(qBound<qint64>(480, qint64(rect.bottom) + 100, kMaxSide)));
    // Placed by us rather than by the window manager: the property sheet opens centred on this
    // window right after it is shown, before a window manager would have told where it went.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(available.center());
        move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
    }
}

void EditWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DashLine));
    // In floating point: the frame around an object at the integer limits must not overflow.
    painter.drawRect(QRectF(double(m_rect.left) - 1, double(m_rect.top) - 1, double(m_rect.Width()) + 1,
                            double(m_rect.Height()) + 1));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect().adjusted(12, 0, -12, -10), Qt::AlignBottom | Qt::AlignLeft,
                     QStringLiteral("Double-click the menu (or press Enter) to open its properties; close this window "
                                    "to finish."));
    QPainterDeviceContext dc(painter, logicalDpiY());
    m_extension.Draw(&dc, &m_rect);
}

void EditWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QRectF object(double(m_rect.left), double(m_rect.top), double(m_rect.right) - m_rect.left,
                        double(m_rect.bottom) - m_rect.top);
    if (object.contains(event->position()) && onOpen)
        onOpen();
}

void EditWindow::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onOpen)
        onOpen();
    else
        QWidget::keyPressEvent(event);
}
