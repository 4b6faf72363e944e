// Sizes given for a 96-dpi screen, scaled to another screen's dpi as the controls draw them.
#pragma once

// value at 96 dpi in pixels at dpi; below 105.6 dpi sizes stay unscaled.
inline int ScaleForDpi(int value, int dpi)
{
    if (dpi == 96)
        return value;
    double factor = dpi * 0.010416666666666666;
    if (factor < 1.1)
        factor = 1.0;
    return static_cast<int>(factor * value + 0.5);
}
