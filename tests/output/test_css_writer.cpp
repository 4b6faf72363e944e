#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/text_helpers.h"
#include "output/css_writer.h"
#include "output/output_helpers.h"
#include "output_fixture.h"

// The buffered text must equal the same pieces appended one by one, however they fall on
// the buffer's edges, and its numbers and colours must read as the shared formatters write them.
TEST(CssBufferedText, SameTextAsThePiecesAcrossFlushes)
{
    const double numbers[] = {0.0,
                              -0.0,
                              15.0,
                              64.24617,
                              -12.00005,
                              0.00005,
                              1e300,
                              -1e-300,
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    const std::u16string longPiece(3000, u'x'); // longer than the room, written past it
    std::u16string expected = u"head\r\n";
    std::u16string out = u"head\r\n";
    {
        CssBufferedText text(out);
        for (int round = 0; round < 300; ++round) {
            const double x = numbers[round % std::size(numbers)];
            const COLORREF c = static_cast<COLORREF>(round * 0x010307);
            text.Put(u"   left: ");
            text.PutDecimal(x, round % 11);
            text.PutUnsigned(static_cast<std::size_t>(round) * 977);
            text.PutColor(c);
            expected += u"   left: " + FormatDecimal(x, round % 11) + FormatInt(round * 977) + ColorToHex(c);
            if (round % 97 == 0) {
                text.Put(std::u16string_view(longPiece));
                expected += longPiece;
            }
        }
    }
    EXPECT_EQ(U8(out), U8(expected));
}
