// Scanning helpers of the readers: the hot loops look at eight UTF-16 units at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace icons {

// The first unit in [p, end) equal to a or b; end when there is none.
inline const char16_t* FindEither(const char16_t* p, const char16_t* end, char16_t a, char16_t b)
{
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    while (end - p >= 16) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        const __m128i m0 = _mm_or_si128(_mm_cmpeq_epi16(v0, va), _mm_cmpeq_epi16(v0, vb));
        const __m128i m1 = _mm_or_si128(_mm_cmpeq_epi16(v1, va), _mm_cmpeq_epi16(v1, vb));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(m0, m1)));
        if (mask != 0)
            return p + __builtin_ctz(mask);
        p += 16;
    }
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)));
        if (mask != 0)
            return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
        p += 8;
    }
#endif
    for (; p < end; ++p)
        if (*p == a || *p == b)
            return p;
    return end;
}

// The same over bytes, sixteen at a time.
inline const char* FindEither(const char* p, const char* end, char a, char b)
{
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)));
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (*p == a || *p == b)
            return p;
    return end;
}

// The first unit in [p, end) equal to c; end when there is none. Attribute values are
// searched for their closing quote with this, so it looks for the one unit only.
inline const char16_t* FindUnit(const char16_t* p, const char16_t* end, char16_t c)
{
#if defined(__SSE2__)
    const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
    while (end - p >= 16) {
        const __m128i m0 = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), vc);
        const __m128i m1 = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), vc);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(m0, m1)));
        if (mask != 0)
            return p + __builtin_ctz(mask);
        p += 16;
    }
    if (end - p >= 8) {
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), vc));
        if (mask != 0)
            return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
        p += 8;
    }
#endif
    for (; p < end; ++p)
        if (*p == c)
            return p;
    return end;
}

// The same over bytes, sixteen at a time.
inline const char* FindUnit(const char* p, const char* end, char c)
{
#if defined(__SSE2__)
    const __m128i vc = _mm_set1_epi8(c);
    while (end - p >= 16) {
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), vc));
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (*p == c)
            return p;
    return end;
}

// Position of c in s at or after pos; npos when there is none.
inline std::size_t FindChar(std::u16string_view s, char16_t c, std::size_t pos)
{
    if (pos >= s.size())
        return std::u16string_view::npos;
    const char16_t* end = s.data() + s.size();
    const char16_t* hit = FindUnit(s.data() + pos, end, c);
    return hit == end ? std::u16string_view::npos : static_cast<std::size_t>(hit - s.data());
}

// Text of the system code page (UTF-8, stray bytes as Latin-1) up to the first zero byte,
// optionally without line feeds, carriage returns and tabs, which are deleted after
// decoding so that they never join the bytes around them into one character.
// The result replaces out's content; out keeps its capacity, so a caller that reads many
// files can decode into one buffer.
void DecodeFileBytes(std::string_view bytes, bool dropLineBreaks, std::u16string& out);
// The same for bytes without a zero among them, written to out, which has room for
// bytes.size() units; gives the end of the units written.
char16_t* DecodeBytes(std::string_view bytes, bool dropLineBreaks, char16_t* out);

} // namespace icons
