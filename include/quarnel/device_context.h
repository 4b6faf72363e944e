// Quarnel host SDK: the device context that the host hands to Draw.
//
// It offers only the canvas operations a design-view preview needs, with GDI's meaning. The host
// implements it over its own canvas (the stand-in host has a QPainter implementation).
// Coordinates are the host's device pixels; a rectangle may reach beyond the canvas. Only the
// low 24 bits of a colour are a colour.
#pragma once

#include "quarnel/types.h"

// A pen whose outline lies inside the shape's bounding box. Width 0 is a one-pixel pen.
struct QnPen {
    std::int32_t width = 0;
    COLORREF color = 0;
};

// A font description. A positive height asks for a character cell height (ascent plus
// descent) of that many pixels; a negative one for an em height.
struct QnFont {
    std::u16string faceName; // at most 31 characters
    std::int32_t height = 0;
    std::int32_t weight = 400;
    bool italic = false;
    bool underline = false;
};

class IDeviceContext {
public:
    virtual ~IDeviceContext() = default;

    // Vertical resolution in dots per inch (LOGPIXELSY).
    virtual int GetLogPixelsY() const = 0;

    // Fills the ellipse inscribed in rect with a solid brush and outlines it with pen.
    // As on GDI, the right and bottom edges of rect lie outside the shape.
    virtual void Ellipse(const RECT& rect, const QnPen& pen, COLORREF brush) = 0;

    // Draws one line of text centred horizontally (by its advance) and vertically (by the
    // font's cell) in rect and clipped to it, on a transparent background. The previous font
    // and background mode are kept.
    virtual void DrawCenteredText(std::u16string_view text, const RECT& rect, const QnFont& font, COLORREF color) = 0;
};
