/*
 * Shows one object of an extension in a widget, painting white ground, a dashed frame and then the
 * extension's drawing.
 */
#include "host/edit_window.h"

#include <QPainter>

#include "host/qpainter_device_context.h"

EditWindow::EditWindow(IQuarnelExtension& extension, const RECT& rect, const QString& title)
    : m_extension(extension), m_rect(rect)
{
    setWindowTitle(title);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(qMax(640, rect.right + 100), qMax(480, rect.bottom + 100));
}

void EditWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DashLine));
    // The frame stays outside the object: one spanning 10 to 50 gets lines at 9 and 50.
    painter.drawRect(QRect(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height()).adjusted(-1, -1, 0, 0));
    QPainterDeviceContext dc(painter, logicalDpiY());
    m_extension.Draw(&dc, &m_rect);
}
