/*
 * Works out a SHA-256 digest in one call, by one of two routes that give the same bytes. In x86-64
 * builds with GCC or Clang, Sha256 asks the processor once what it supports, then either hands the
 * input to Qt or runs CompressBlocks twice over one eight-word state: first on the input's whole
 * blocks, then on a padded tail built on the stack. The second run continues from the state the
 * first one left, so their order matters. Other builds compile only the Qt route.
 */
#include "host/publish/sha256.h"

#include <QCryptographicHash>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define QNHOST_SHA_INSTRUCTIONS 1
#endif

QByteArray PortableSha256(QByteArrayView bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

#ifdef QNHOST_SHA_INSTRUCTIONS

namespace {

// Aligned to 16 bytes because CompressBlocks reads it four constants at a time with
// _mm_load_si128, which faults on an unaligned address.
alignas(16) constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// CPUID leaf 7 EBX bit 29 (SHA) and leaf 1 ECX bit 19 (SSE4.1), asked directly: not every
// compiler's __builtin_cpu_supports knows "sha".
bool HasShaInstructions()
{
    // Asked on the first call and kept, since CPUID is slow; a function-local static is also
    // initialised safely when threads race.
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 19)))
            return false;
        // The call returns 0 when the processor has no leaf 7, and && then keeps b, still holding
        // leaf 1's value, from being tested.
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 29));
    }();
    return has;
}

// Runs the compression function over whole 64-byte blocks. The state is kept as the
// instructions take it: ABEF in one register, CDGH in the other.
__attribute__((target("sha,sse4.1"))) void CompressBlocks(std::uint32_t state[8], const unsigned char* data,
                                                          std::size_t blocks)
{
    // Reverses the bytes of each 32-bit lane, as SHA-256 reads its words big-endian: input bytes
    // 61 62 63 80 become the word 0x61626380.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
    // The letters name the lanes from highest to lowest.
    dcba = _mm_shuffle_epi32(dcba, 0xB1);             // CDAB
    hgfe = _mm_shuffle_epi32(hgfe, 0x1B);             // EFGH
    __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);    // ABEF
    __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0); // CDGH
    for (; blocks > 0; --blocks, data += 64) {
        // Each block's result is added to the state before it, so both halves are kept until the
        // rounds are done.
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i words[16];
        for (int group = 0; group < 16; ++group) {
            if (group < 4) {
                words[group] =
                    _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)), byteSwap);
            } else {
                // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], four at a time.
                const __m128i early = _mm_sha256msg1_epu32(words[group - 4], words[group - 3]);
                // The four words from W[t-7] on straddle two groups: for t = 16 they are W[9] to
                // W[12].
                const __m128i late = _mm_alignr_epi8(words[group - 1], words[group - 2], 4);
                words[group] = _mm_sha256msg2_epu32(_mm_add_epi32(early, late), words[group - 1]);
            }
            const __m128i sum =
                _mm_add_epi32(words[group], _mm_load_si128(reinterpret_cast<const __m128i*>(&kRound[4 * group])));
            // Each instruction does two rounds and returns the new ABEF, while the old ABEF
            // becomes the new CDGH. The variables therefore swap roles, and the second call swaps
            // them back.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sum);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(sum, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0)); // DCBA
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));    // HGFE
}

} // namespace

QByteArray Sha256(QByteArrayView bytes)
{
    if (!HasShaInstructions())
        return PortableSha256(bytes);
    std::uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<std::size_t>(bytes.size());
    CompressBlocks(state, data, size / 64);
    // The last bytes, the bit 1 after them, and the length in bits, big-endian, in one or two blocks.
    unsigned char tail[128] = {};
    const std::size_t rest = size % 64;
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (rest > 0)
        std::memcpy(tail, data + size - rest, rest);
    tail[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 bytes of room: 55 left-over bytes just fit one
    // block, 56 need a second.
    const std::size_t tailSize = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    // Fills the length from the last byte backwards: 3 input bytes are 24 bits, so tail[63] is
    // 0x18 and the seven bytes before it are 0.
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    CompressBlocks(state, tail, tailSize / 64);
    QByteArray digest(32, Qt::Uninitialized);
    // Shifts write each word's highest byte first, whatever the processor's byte order, and fill
    // all 32 uninitialised bytes.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<char>(state[i] >> (24 - 8 * j));
    return digest;
}

#else

QByteArray Sha256(QByteArrayView bytes) { return PortableSha256(bytes); }

#endif
