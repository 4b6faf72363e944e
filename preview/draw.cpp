// Draw: the design-view preview of the menu, the round toggle button as it looks on a page
// before it is opened. The wheel and the items are not drawn.
#include "preview/draw.h"

#include <cstdint>

#include "icons/icon_font_discovery.h"
#include "icons/icon_tables.h"

namespace {

// The face-name field of a font description holds 32 characters with the terminator.
constexpr std::size_t kMaxFaceName = 31;
// The resolution assumed when a device reports none, so that the font height stays defined.
constexpr int kFallbackDpi = 96;

// a * b / c with a 64-bit product, rounded to nearest (halves away from zero); -1 when c is 0
// or the result does not fit, as the Windows helper of that name answers.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t divisor = c;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const std::int64_t half = divisor / 2;
    const std::int64_t result = (product >= 0 ? product + half : product - half) / divisor;
    if (result > INT32_MAX || result < -INT32_MAX)
        return -1;
    return static_cast<std::int32_t>(result);
}

// The square of the button: as high as the rectangle, centred horizontally when the
// rectangle is wider than high, otherwise at its left edge.
RECT ButtonSquare(const RECT& rect)
{
    // Sums wrap as the 32-bit arithmetic of the original does, without overflow: a project
    // may place an object at the integer limits.
    auto sum = [](std::int32_t a, std::int32_t b) { return RECT::Difference(a, RECT::Difference(0, b)); };
    RECT square = rect;
    square.right = sum(square.left, rect.Height());
    if (rect.Height() < rect.Width()) {
        const std::int32_t shift = RECT::Difference(rect.Width(), rect.Height()) / 2;
        square.left = sum(square.left, shift);
        square.right = sum(square.right, shift);
    }
    return square;
}

// The cell height for an icon size at dpi. It goes through whole points first (truncated),
// as a font height derived from a point size does, so 120 dpi loses a fraction.
std::int32_t FontHeight(int iconSize, int dpi)
{
    std::int64_t points = -72 * static_cast<std::int64_t>(iconSize) / dpi;
    if (points < -INT32_MAX)
        points = -INT32_MAX;
    if (points > INT32_MAX)
        points = INT32_MAX;
    return -MulDiv(static_cast<std::int32_t>(points), dpi, 72);
}

} // namespace

void preview::DrawMenu(const MenuSettings& settings, icons::IconLibrary& library, IDeviceContext* dc, const RECT* rect)
{
    if (!dc || !rect)
        return;
    const RECT square = ButtonSquare(*rect);

    // A width of 0 is still a one-pixel pen; in the background colour it shows no border.
    QnPen pen;
    pen.width = settings.buttonBorderWidth;
    pen.color = settings.buttonBorderWidth == 0 ? settings.buttonBackgroundColor : settings.buttonBorderColor;
    dc->Ellipse(square, pen, settings.buttonBackgroundColor);

    if (settings.buttonIcon.empty())
        return;

    int dpi = dc->GetLogPixelsY();
    if (dpi <= 0)
        dpi = kFallbackDpi;
    QnFont font;
    font.faceName = library.GetFamilyName(settings.iconFontName).substr(0, kMaxFaceName);
    font.height = FontHeight(settings.buttonIconSize, dpi);
    font.weight = 400;

    QnString glyph;
    if (IsFontAwesome(settings.iconFontName))
        glyph = GetFontAwesomeGlyph(settings.buttonIcon);
    else if (IsMaterialIcons(settings.iconFontName))
        glyph = GetMaterialIconGlyph(settings.buttonIcon);
    else
        glyph = library.GetIconFontGlyph(settings.iconFontName, settings.buttonIcon);

    dc->DrawCenteredText(glyph, square, font, settings.buttonIconColor);
}
