// The SDK device context over a QPainter, drawing as GDI would: an inside-frame pen, right and
// bottom edges outside the shape, positive font heights as cell heights, single-line text
// centred the way DrawText centres it. Any Qt host can hand it to an extension's Draw.
#pragma once

#include <QPainter>

#include "quarnel/device_context.h"

class QPainterDeviceContext : public IDeviceContext {
public:
    // Draws with painter in its current coordinates. logPixelsY is the resolution reported
    // to the extension (the designer's, not necessarily the painter device's).
    explicit QPainterDeviceContext(QPainter& painter, int logPixelsY = 96);

    int GetLogPixelsY() const override;
    void Ellipse(const RECT& rect, const QnPen& pen, COLORREF brush) override;
    void DrawCenteredText(std::u16string_view text, const RECT& rect, const QnFont& font, COLORREF color) override;

private:
    QPainter& m_painter;
    int m_logPixelsY;
};
