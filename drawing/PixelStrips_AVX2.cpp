// The AVX2 bodies of the widest pixel strips. This file alone is built for AVX2,
// and its functions run only where the processor has it (GetStripLevel), so it
// defines nothing another file could share: no header inline functions, only the
// intrinsics and its own file-local helpers. Each body does whole groups and
// returns how many pixels it did; the caller finishes the row.
#include <cstdint>

#include <immintrin.h>

#include "drawing/PixelStrips.h"

namespace {

// d + trunc(a * (s - d) / 255) per 16-bit lane: |s - d| * a fits a lane unsigned,
// its quotient by 255 is (size * 0x8081) >> 23, and the sign of s - d goes back on.
inline __m256i MixTrunc255x16(__m256i d, __m256i s, __m256i a) {
    const __m256i difference = _mm256_sub_epi16(s, d);
    const __m256i size = _mm256_mullo_epi16(_mm256_abs_epi16(difference), a);
    const __m256i step = _mm256_srli_epi16(_mm256_mulhi_epu16(size, _mm256_set1_epi16(short(0x8081))), 7);
    return _mm256_add_epi16(d, _mm256_sign_epi16(step, difference));
}

} // namespace

// Eight pixels a step. A group whose alphas are all 0 leaves the destination as it
// is; one whose alphas are all above 252 lands exactly on the source with alpha 255.
unsigned C32To32RowAVX2(uint32_t* destination, const uint32_t* source, unsigned count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaByte = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i limit32 = _mm256_set1_epi32(252);
    const __m256i limit = _mm256_set1_epi8(char(252));
    // Each pixel's alpha byte into all four 16-bit lanes of its colour, for the low
    // two pixels of each half and the high two (a set high bit zeroes the byte).
    const __m256i spreadLow = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                               3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i spreadHigh = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                                11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    unsigned i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* dp = reinterpret_cast<__m256i*>(destination + i);
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        const int clear = _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero));
        if (clear == -1)
            continue;
        const int solid = _mm256_movemask_epi8(_mm256_cmpgt_epi32(alpha, limit32));
        if (solid == -1) {
            _mm256_storeu_si256(dp, _mm256_or_si256(s, alphaByte));
            continue;
        }
        const __m256i d = _mm256_loadu_si256(dp);
        // An alpha above 252 mixes by 255 (bytes above 252 are those the saturating
        // subtraction leaves non-zero); the source's alpha byte reads 255.
        const __m256i above = _mm256_xor_si256(_mm256_cmpeq_epi8(_mm256_subs_epu8(s, limit), zero),
                                               _mm256_set1_epi8(-1));
        const __m256i weights = _mm256_or_si256(s, above);
        const __m256i opaque = _mm256_or_si256(s, alphaByte);
        const __m256i low = MixTrunc255x16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(opaque, zero),
                                           _mm256_shuffle_epi8(weights, spreadLow));
        const __m256i high = MixTrunc255x16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(opaque, zero),
                                            _mm256_shuffle_epi8(weights, spreadHigh));
        _mm256_storeu_si256(dp, _mm256_packus_epi16(low, high));
    }
    return i;
}

// Sixteen pixels a step: r[7:3] g[7:2] b[7:3] of each word, shifted into place.
unsigned CNoBlend32To16RowAVX2(uint8_t* destination, const uint32_t* source, unsigned count) {
    const __m256i red = _mm256_set1_epi32(0xF800), green = _mm256_set1_epi32(0x07E0), blue = _mm256_set1_epi32(0x001F);
    unsigned i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i p[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i + 8 * h));
            p[h] = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(v, 8), red),
                                                   _mm256_and_si256(_mm256_srli_epi32(v, 5), green)),
                                   _mm256_and_si256(_mm256_srli_epi32(v, 3), blue));
        }
        // The pack works within each 128-bit half; the permute puts the quarters back in order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(p[0], p[1]), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + 2 * i), packed);
    }
    return i;
}
