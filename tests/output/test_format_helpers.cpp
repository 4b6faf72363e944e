/*
 * Checks the exact text of colours, decimal numbers and easing functions as the style output
 * writes them. Most cases are tables whose input is streamed into the failure message. Decimals
 * are also compared with a snprintf reference over edge values and a pseudo-random set that is the
 * same on every run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "output/output_helpers.h"
#include "output_fixture.h"

TEST(ColorFormats, HexAndRgba)
{
    // A COLORREF holds red in its low byte, so the bytes turn round in the text: 0x0000FF is pure
    // red, #FF0000.
    EXPECT_EQ(U8(ColorToHex(0x424242)), "#424242");
    EXPECT_EQ(U8(ColorToHex(0x0000FF)), "#FF0000");
    EXPECT_EQ(U8(ColorToHex(0x00A0B1C2)), "#C2B1A0");

    // Alpha is a share of 255 with two decimals, zeros kept: 128 / 255 = 0.502 gives 0.50, 1 / 255
    // = 0.004 gives 0.00.
    const struct {
        COLORREF c;
        int alpha;
        const char* text;
    } cases[] = {
        {0x424242, 128, "rgba(66,66,66,0.50)"}, {0x424242, 255, "rgba(66,66,66,1.00)"},
        {0x424242, 0, "rgba(66,66,66,0.00)"},   {0x424242, 64, "rgba(66,66,66,0.25)"},
        {0x0000FF, 1, "rgba(255,0,0,0.00)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(ColorToRgba(c.c, c.alpha)), c.text) << c.alpha;
}

TEST(FormatDecimal, TrimsZerosAndStop)
{
    // Rounding comes before trimming: 49.9999999999 becomes 50.0000, then 50. With 0 digits there
    // is no stop, so 100 keeps its zeros.
    const struct {
        double x;
        int digits;
        const char* text;
    } cases[] = {
        {74.74873734, 4, "74.7487"},
        {49.9999999999, 4, "50"},
        {67.5, 4, "67.5"},
        {15.0000000001, 4, "15"},
        {100, 0, "100"},
        {2.5, 1, "2.5"},
        {3.0, 2, "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(FormatDecimal(c.x, c.digits)), c.text) << c.x;
}

// The text "%.*f" gives in the C locale, trimmed: the form the published stylesheets have
// always had, exact ties rounded to even included.
TEST(FormatDecimal, AgreesWithPrintfEverywhere)
{
    const auto printfForm = [](double x, int digits) {
        char buf[1024];
        std::snprintf(buf, sizeof buf, "%.*f", digits, x);
        std::string text = buf;
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
        return text;
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.03125,
                                  -0.03125,
                                  0.00005,
                                  2.5,
                                  0.125,
                                  1e-20,
                                  -1e-20,
                                  9.99995,
                                  99.99995,
                                  1e15,
                                  9007199254740991.0,
                                  9007199254740993.0,
                                  1e300,
                                  -1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::denorm_min()};
    std::uint64_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits divided by 2^53 give an exact double from 0 up to, but not including, 1.
        const double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;
        // i % 30 is even in the second branch, so its powers run from 10^-12 to 10^16.
        values.push_back(i % 2 ? 100 * unit : (unit - 0.5) * std::pow(10.0, i % 30 - 12));
        // Multiples of 1/32 are exact in binary, so a 5 just past the last kept digit is a true
        // tie: 0.03125 at 4 digits goes to 0.0312.
        values.push_back(std::round(unit * 1e6) / 32.0); // many exact ties
    }
    for (const double x : values)
        for (const int digits : {0, 1, 2, 4, 6, 9, 12})
            ASSERT_EQ(U8(FormatDecimal(x, digits)), printfForm(x, digits)) << x << " " << digits;
}

TEST(Easing, TableAndOutOfRange)
{
    // Valid indexes run from 0 to 14; one step outside either end gives an empty text.
    CQuarnelExtension e;
    const struct {
        int index;
        const char* text;
    } cases[] = {
        {0, "linear"},
        {3, "ease-out"},
        {5, "cubic-bezier(0.680, -0.550, 0.265, 1.550)"},
        {12, "cubic-bezier(0.44, 0.05, 0.55, 0.95)"},
        {14, "cubic-bezier(1, 0.68, 0.16, 0.9)"},
        {-1, ""},
        {15, ""},
    };
    for (const auto& c : cases) {
        e.easingIndex = c.index;
        EXPECT_EQ(U8(e.GetEasing()), c.text) << c.index;
    }
}
