// The icon font of a published page cut down to its glyphs, from a font file that holds any
// bytes.
//
// Input: one byte for the number of code points (at most 15), three bytes for each, then the
// font file. HarfBuzz must refuse a broken font cleanly; whatever the subsetter writes is a
// WOFF2 file that the woff2 decoder reads back.
#include <cstdint>
#include <string>
#include <vector>

#include "font_import/sfnt_from_woff2.h"
#include "fuzz_support.h"
#include "web_font/font_subset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    std::vector<char32_t> codes;
    for (int n = in.Byte() % 16; n > 0; --n) {
        const std::uint32_t code = in.Byte() | in.Byte() << 8 | in.Byte() << 16;
        codes.push_back(static_cast<char32_t>(code));
    }
    const std::string font(reinterpret_cast<const char*>(in.Rest()), in.RestSize());
    std::string woff2, error;
    if (!SubsetFontToWoff2(font, codes, woff2, error)) {
        FUZZ_CHECK(!error.empty() && woff2.empty());
        return 0;
    }
    FUZZ_CHECK(woff2.size() >= 4 && woff2.compare(0, 4, "wOF2") == 0);
    std::string sfnt;
    FUZZ_CHECK(SfntFromWoff2(woff2, sfnt, error));
    return 0;
}
