// Colour and number formats of the stylesheets.
#include <cstdio>

#include "output/output_helpers.h"
#include "platform/text.h"

std::u16string ColorToHex(COLORREF c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return platform::U16(buf);
}

std::u16string ColorToRgba(COLORREF c, int alpha)
{
    // Single precision on purpose: the published opacities were always computed this way.
    const float opacity = static_cast<float>(alpha) * (1.0f / 255.0f);
    char buf[64];
    std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%0.2f)", GetRValue(c), GetGValue(c), GetBValue(c),
                  static_cast<double>(opacity));
    return platform::U16(buf);
}

std::u16string FormatDecimal(double x, int digits)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", digits, x);
    const std::string text(buf);
    const std::size_t stop = text.find('.');
    if (stop == std::string::npos)
        return platform::U16(text);
    std::string fraction = text.substr(stop + 1);
    while (!fraction.empty() && (fraction.back() == '0' || fraction.back() == '.'))
        fraction.pop_back();
    std::string out = text.substr(0, stop);
    if (!fraction.empty())
        out += "." + fraction;
    return platform::U16(out);
}
