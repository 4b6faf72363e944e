// Quarnel host SDK: the plain value types that cross the module boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Colours are 0x00BBGGRR, red in the low byte.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// Text is UTF-16 everywhere on the interface.
using QnString = std::u16string;
using QnStringView = std::u16string_view;
// An ordered list that the callee fills or extends.
using QnStringArray = std::vector<std::u16string>;
// A hash map without order; nothing may depend on its iteration order.
using QnStringMap = std::unordered_map<std::u16string, std::u16string>;

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    // Wrapping as on Windows, without overflow: a project may hold any four integers.
    std::int32_t Width() const { return Difference(right, left); }
    std::int32_t Height() const { return Difference(bottom, top); }
    static std::int32_t Difference(std::int32_t a, std::int32_t b)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    friend bool operator==(const RECT& a, const RECT& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// A bitmap handed to the host. The host owns it and gives it back with QnReleaseBitmap,
// which calls the module's own release function so that memory is freed where it was allocated.
struct QnBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 24;
    std::int32_t stride = 0;      // bytes per row
    std::uint8_t* bits = nullptr; // rows top-down, pixels in B, G, R order
    void (*release)(QnBitmap*) = nullptr;
};

inline void QnReleaseBitmap(QnBitmap* bitmap)
{
    if (bitmap && bitmap->release)
        bitmap->release(bitmap);
}
