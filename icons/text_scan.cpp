#include "icons/text_scan.h"

#include "platform/text.h"

namespace icons {

void DecodeFileBytes(std::string_view bytes, bool dropLineBreaks, std::u16string& out)
{
    const std::size_t zero = bytes.find('\0');
    if (zero != std::string_view::npos)
        bytes = bytes.substr(0, zero);
    out.resize(bytes.size()); // UTF-8 never gives more units than bytes
    out.resize(static_cast<std::size_t>(DecodeBytes(bytes, dropLineBreaks, out.data()) - out.data()));
}

namespace {

#if defined(__SSE2__)
// One bit per byte of v that is a line break or a tab.
inline int BreakBits(__m128i v)
{
    return _mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                     _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
}

// After width bytes from i were widened at o: keeps all of them when breaks is 0, else only
// the units before the first break, and goes on past that break.
inline void KeepUpToBreak(int breaks, int width, char16_t*& o, std::size_t& i)
{
    const int at = breaks == 0 ? width : __builtin_ctz(static_cast<unsigned>(breaks));
    o += at;
    i += static_cast<std::size_t>(at) + (breaks == 0 ? 0 : 1);
}
#endif

} // namespace

char16_t* DecodeBytes(std::string_view bytes, bool dropLineBreaks, char16_t* out)
{
    char16_t* o = out;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Compared as signed bytes, everything below this needs a closer look: every byte of 0x80
    // and above, and, when line breaks go, every control byte up to '\r' (tab and line breaks
    // among them). Other bytes are copied as they are.
    const __m128i plainFrom = _mm_set1_epi8(dropLineBreaks ? '\x0E' : '\0');
#endif
    while (i < size) {
#if defined(__SSE2__)
        // A run of plain bytes, the bulk of any file, is widened thirty-two and then sixteen
        // at a time with one test each; the first sixteen holding anything else go to the
        // steps below.
        while (size - i >= 32) {
            const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 16));
            if (_mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(v0, plainFrom), _mm_cmplt_epi8(v1, plainFrom))) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v0, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v0, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_unpacklo_epi8(v1, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 24), _mm_unpackhi_epi8(v1, _mm_setzero_si128()));
            o += 32;
            i += 32;
        }
        while (size - i >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            if (_mm_movemask_epi8(_mm_cmplt_epi8(v, plainFrom)) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
            o += 16;
            i += 16;
        }
        if (i >= size)
            break;
        // Sixteen plain ASCII bytes are widened at once. With a line break among them (SVG
        // fonts wrap their paths every line) only the units before the first break are kept,
        // the others being written again later, and the scan goes on past the break.
        if (size - i >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const int high = _mm_movemask_epi8(v); // bytes of 0x80 and above
            if (high == 0) {
                const __m128i zeroes = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zeroes));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zeroes));
                KeepUpToBreak(dropLineBreaks ? BreakBits(v) : 0, 16, o, i);
                continue;
            }
        } else if (size - i >= 8) {
            // The same for eight, so that the end of a tag or text is not gone through byte by
            // byte. Eight units are written, never more than the bytes still to come.
            const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i));
            if ((_mm_movemask_epi8(v) & 0xFF) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
                KeepUpToBreak(dropLineBreaks ? BreakBits(v) & 0xFF : 0, 8, o, i);
                continue;
            }
        }
#endif
        const unsigned char b = s[i];
        if (b < 0x80) {
            *o = b; // kept unless it is to be deleted
            o += !dropLineBreaks || (b != '\n' && b != '\r' && b != '\t');
            ++i;
            continue;
        }
        // A run of non-ASCII bytes decodes the same on its own: no sequence spans an ASCII byte.
        std::size_t j = i + 1;
        while (j < size && s[j] >= 0x80)
            ++j;
        const std::u16string run = platform::FromSystem(bytes.substr(i, j - i));
        for (const char16_t c : run)
            *o++ = c;
        i = j;
    }
    return o;
}

} // namespace icons
