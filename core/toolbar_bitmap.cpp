// A small picture of our own: the round toggle button with a ring of eight dots.
#include "core/toolbar_bitmap.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The pixels come from malloc and the structure from new, so each is given back in its own way.
void ReleaseBitmap(QnBitmap* bitmap)
{
    if (!bitmap)
        return;
    std::free(bitmap->bits);
    delete bitmap;
}

void Put(QnBitmap* b, int x, int y, COLORREF c)
{
    if (x < 0 || y < 0 || x >= b->width || y >= b->height)
        return;
    // A pixel takes three bytes, stored blue, green, red.
    std::uint8_t* p = b->bits + y * b->stride + x * 3;
    p[0] = static_cast<std::uint8_t>(GetBValue(c));
    p[1] = static_cast<std::uint8_t>(GetGValue(c));
    p[2] = static_cast<std::uint8_t>(GetRValue(c));
}

} // namespace

QnBitmap* MakeToolbarBitmap()
{
    auto* b = new QnBitmap;
    b->width = 16;
    b->height = 16;
    b->bitsPerPixel = 24;
    // 16 pixels of 3 bytes make 48, a multiple of four, so the rows need no padding.
    b->stride = 48;
    b->bits = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(b->stride) * 16));
    b->release = &ReleaseBitmap;
    if (!b->bits) {
        delete b;
        return nullptr;
    }
    std::memset(b->bits, 0xFF, static_cast<std::size_t>(b->stride) * 16);
    const COLORREF dark = RGB(0x42, 0x42, 0x42);
    const COLORREF accent = RGB(0x1E, 0x88, 0xE5);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Distances run from pixel centres to the middle at (8, 8). Along a row, 2.5 is inside
            // the radius and 3.5 is not, so the disc spans columns 5 to 10.
            const double dx = x + 0.5 - 8.0, dy = y + 0.5 - 8.0;
            if (dx * dx + dy * dy <= 3.2 * 3.2)
                Put(b, x, y, dark);
        }
    for (int k = 0; k < 8; ++k) {
        // Eight steps of 45 degrees from -90. At k = 2 the angle is 0 and 13.5 rounds to 14, so
        // that dot fills columns 14 and 15, the last ones.
        const double a = -1.5707963267948966 + k * 0.7853981633974483;
        const int cx = static_cast<int>(std::lround(7.5 + 6.0 * std::cos(a)));
        const int cy = static_cast<int>(std::lround(7.5 + 6.0 * std::sin(a)));
        Put(b, cx, cy, accent);
        Put(b, cx + 1, cy, accent);
        Put(b, cx, cy + 1, accent);
        Put(b, cx + 1, cy + 1, accent);
    }
    return b;
}
