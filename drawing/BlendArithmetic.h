#pragma once
// The per-pixel mixes the strip families share. Every strip takes each channel
// from its own byte (or 5:6:5 field) and puts the result back in the same place.

#include <cstdint>
#include <cstring>

// Unaligned-safe access to packed 16-bit pixels.
inline uint32_t LoadPixel16(const void* p)          { uint16_t v; memcpy(&v, p, 2); return v; }
inline void     StorePixel16(void* p, uint32_t v)   { const uint16_t w = uint16_t(v); memcpy(p, &w, 2); }
inline uint32_t LoadWord32(const void* p)           { uint32_t v; memcpy(&v, p, 4); return v; }
inline void     StoreWord32(void* p, uint32_t v)    { memcpy(p, &v, 4); }

// count 16-bit pixels of d set to the low half of pixel, two a word.
inline void     FillPixels16(uint8_t* d, uint32_t pixel, unsigned count) {
    const uint32_t twice = (pixel & 0xFFFF) * 0x00010001u;
    for (unsigned i = 0; i < count / 2; ++i, d += 4)
        StoreWord32(d, twice);
    if (count & 1)
        StorePixel16(d, pixel);
}

// floor(x / 2^shift): the compilers we build with shift signed values arithmetically.
inline int32_t  FloorShift(int32_t x, int shift)    { return x >> shift; }

// 16-bit mix of two 5:6:5 pixels by alpha 0..255; red and blue move k/32, green g/64
// of the way, so full alpha stops one step short of white but reaches black.
inline uint32_t Mix565(uint32_t d, uint32_t s, uint32_t a) {
    const int32_t g = int32_t(a >> 2);
    const int32_t k = int32_t(a >> 3);
    const int32_t dr = int32_t(d >> 11), dg = int32_t((d >> 5) & 63), db = int32_t(d & 31);
    const int32_t sr = int32_t(s >> 11), sg = int32_t((s >> 5) & 63), sb = int32_t(s & 31);
    const int32_t r = dr + FloorShift(k * (sr - dr), 5);
    const int32_t gr = dg + FloorShift(g * (sg - dg), 6);
    const int32_t b = db + FloorShift(k * (sb - db), 5);
    return (uint32_t(r) << 11) | (uint32_t(gr) << 5) | uint32_t(b);
}

// 5:6:5 to 5:5:5 drops the lowest green bit; back again it reads as 0.
inline uint32_t To555(uint32_t v)                   { return ((v >> 1) & 0x7FE0) | (v & 0x001F); }
inline uint32_t From555(uint32_t w)                 { return ((w << 1) & 0xFFC0) | (w & 0x001F); }

// One channel of the 24-bit mix: the step toward s truncated toward zero.
inline uint8_t  MixChannel24(uint32_t d, uint32_t s, uint32_t a) {
    return uint8_t(int32_t(d) + (int32_t(s) - int32_t(d)) * int32_t(a) / 256);
}

// One channel of the 32-bit mixes: the step toward s rounded down.
inline uint8_t  MixChannelFloor256(uint32_t d, uint32_t s, uint32_t a) {
    return uint8_t(int32_t(d) + FloorShift((int32_t(s) - int32_t(d)) * int32_t(a), 8));
}

// One channel of the 255-based mixes: the step toward s truncated toward zero.
inline uint8_t  MixChannelTrunc255(uint32_t d, uint32_t s, uint32_t a) {
    return uint8_t(int32_t(d) + int32_t(a) * (int32_t(s) - int32_t(d)) / 255);
}

// ---- Whole runs ----------------------------------------------------------------
// The mixes above over many pixels at once, bit for bit the same. SSE2 does eight
// 16-bit lanes a step; builds without SSE2 go pixel by pixel.

#if defined(__GNUC__)
#define BRIX_ALWAYS_INLINE  inline __attribute__((always_inline))
#else
#define BRIX_ALWAYS_INLINE  inline
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#define BRIX_BLEND_SSE2 1

// Mix565 of eight pixels; g and k hold a >> 2 and a >> 3 in each lane. The steps
// stay within 16 bits (at most 63 * 63), and the arithmetic shift rounds down.
BRIX_ALWAYS_INLINE __m128i Mix565x8(__m128i d, __m128i s, __m128i g, __m128i k) {
    const __m128i five = _mm_set1_epi16(31), six = _mm_set1_epi16(63);
    const __m128i dr = _mm_srli_epi16(d, 11), sr = _mm_srli_epi16(s, 11);
    const __m128i dg = _mm_and_si128(_mm_srli_epi16(d, 5), six), sg = _mm_and_si128(_mm_srli_epi16(s, 5), six);
    const __m128i db = _mm_and_si128(d, five), sb = _mm_and_si128(s, five);
    const __m128i r = _mm_add_epi16(dr, _mm_srai_epi16(_mm_mullo_epi16(k, _mm_sub_epi16(sr, dr)), 5));
    const __m128i gr = _mm_add_epi16(dg, _mm_srai_epi16(_mm_mullo_epi16(g, _mm_sub_epi16(sg, dg)), 6));
    const __m128i b = _mm_add_epi16(db, _mm_srai_epi16(_mm_mullo_epi16(k, _mm_sub_epi16(sb, db)), 5));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(gr, 5)), b);
}

// The step a * (s - d) of byte channels held in 16-bit lanes, as sign and size: the
// size a * |s - d| is at most 255 * 255 and fits a lane unsigned.
BRIX_ALWAYS_INLINE __m128i StepSize(__m128i d, __m128i s, __m128i a, __m128i* sign) {
    *sign = _mm_cmpgt_epi16(d, s);
    const __m128i diff = _mm_sub_epi16(s, d);
    return _mm_mullo_epi16(_mm_sub_epi16(_mm_xor_si128(diff, *sign), *sign), a);
}
BRIX_ALWAYS_INLINE __m128i AddSigned(__m128i d, __m128i size, __m128i sign) {
    return _mm_add_epi16(d, _mm_sub_epi16(_mm_xor_si128(size, sign), sign));
}
// MixChannelTrunc255 per lane: size / 255 is (size * 0x8081) >> 23 for every 16-bit size.
BRIX_ALWAYS_INLINE __m128i MixTrunc255x8(__m128i d, __m128i s, __m128i a) {
    __m128i sign;
    const __m128i size = StepSize(d, s, a, &sign);
    return AddSigned(d, _mm_srli_epi16(_mm_mulhi_epu16(size, _mm_set1_epi16(short(0x8081))), 7), sign);
}

// Over32 of four pixels onto four opaque ones: per 16-bit lane s x sa + d x (255 - sa)
// (at most 255 x 255), divided by 255 as MixTrunc255x8 divides; the results opaque.
BRIX_ALWAYS_INLINE __m128i OverOpaque32x4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), by255 = _mm_set1_epi16(short(0x8081));
    auto half = [&](__m128i dh, __m128i sh) {
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF);
        const __m128i mixed = _mm_add_epi16(_mm_mullo_epi16(sh, sa), _mm_mullo_epi16(dh, _mm_sub_epi16(full, sa)));
        return _mm_srli_epi16(_mm_mulhi_epu16(mixed, by255), 7);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
    return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(0xFF000000u)));
}
// MixChannel24 per lane.
BRIX_ALWAYS_INLINE __m128i MixTrunc256x8(__m128i d, __m128i s, __m128i a) {
    __m128i sign;
    const __m128i size = StepSize(d, s, a, &sign);
    return AddSigned(d, _mm_srli_epi16(size, 8), sign);
}
#endif

// A 32-bit pixel with straight alpha (colour in bytes 0-2, alpha in byte 3) over
// another. Over a transparent pixel the source is taken as it is, so a sprite
// drawn into an empty frame keeps its colours and alpha; over an opaque one the
// colours mix by the source's alpha and the pixel stays opaque. Each colour is
// (s x sa x 255 + d x da x (255 - sa)) / (sa x 255 + da x (255 - sa)) rounded
// down, the alpha the denominator / 255; over an opaque pixel that is
// (s x sa + d x (255 - sa)) / 255, worked without a division.
inline uint32_t Over32(uint32_t d, uint32_t s) {
    const uint32_t sa = s >> 24, da = d >> 24;
    if (sa == 255 || da == 0)
        return s;
    if (sa == 0)
        return d;
    uint32_t out = 0;
    if (da == 255) {
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t mixed = ((s >> shift) & 0xFF) * sa + ((d >> shift) & 0xFF) * (255 - sa);
            out |= (mixed / 255) << shift;
        }
        return out | 0xFF000000u;
    }
    const uint32_t under = da * (255 - sa), total = sa * 255 + under;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((s >> shift) & 0xFF) * sa * 255 + ((d >> shift) & 0xFF) * under) / total) << shift;
    return out | (total / 255) << 24;
}

// Over32 along a run of count pixels: four, then two, then one a step where the
// pixels below are all opaque, which in a game picture they nearly always are
// (soft edges come in runs of one or two).
// wide: the count of pixels a caller's wider form already did.
inline void OverRun32(uint8_t* d, const uint32_t* s, unsigned count, unsigned wide = 0) {
    unsigned i = wide;
#if BRIX_BLEND_SSE2
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    auto allOpaque = [&](__m128i under, int lanes) {
        return (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(under, opaque), opaque)) & lanes) == lanes;
    };
    for (; i + 4 <= count; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + 4 * i);
        const __m128i under = _mm_loadu_si128(p);
        if (allOpaque(under, 0xFFFF)) {
            _mm_storeu_si128(p, OverOpaque32x4(under, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))));
            continue;
        }
        for (unsigned j = i; j < i + 4; ++j)
            StoreWord32(d + 4 * j, Over32(LoadWord32(d + 4 * j), s[j]));
    }
    if (i + 2 <= count) {
        __m128i* p = reinterpret_cast<__m128i*>(d + 4 * i);
        const __m128i under = _mm_loadl_epi64(p);
        if (allOpaque(under, 0xFF))
            _mm_storel_epi64(p, OverOpaque32x4(under, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i))));
        else
            for (unsigned j = i; j < i + 2; ++j)
                StoreWord32(d + 4 * j, Over32(LoadWord32(d + 4 * j), s[j]));
        i += 2;
    }
    if (i < count) {
        const __m128i under = _mm_cvtsi32_si128(int(LoadWord32(d + 4 * i)));
        if (allOpaque(under, 0xF))
            StoreWord32(d + 4 * i, uint32_t(_mm_cvtsi128_si32(OverOpaque32x4(under, _mm_cvtsi32_si128(int(s[i]))))));
        else
            StoreWord32(d + 4 * i, Over32(LoadWord32(d + 4 * i), s[i]));
        ++i;
    }
#endif
    for (; i < count; ++i)
        StoreWord32(d + 4 * i, Over32(LoadWord32(d + 4 * i), s[i]));
}

// Where a run's alpha comes from: one value for the run, a byte per pixel, or a
// byte per pixel looked up in the blit's opacity row.
enum EBlendAlpha { kRunAlpha, kPixelAlpha, kPixelAlphaThroughRow };

// Mix565Run pixel by pixel: the definition the vector form keeps to.
template <bool FromRow, EBlendAlpha Kind>
inline void Mix565RunPlain(uint8_t* d, const uint8_t* source, uint32_t fill, const uint8_t* alpha, uint32_t runAlpha,
                           const uint32_t* opacityRow, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t a = Kind == kRunAlpha ? runAlpha : Kind == kPixelAlpha ? alpha[i] : opacityRow[alpha[i]];
        const uint32_t s = FromRow ? LoadPixel16(source + 2 * i) : fill;
        StorePixel16(d + 2 * i, Mix565(LoadPixel16(d + 2 * i), s, a));
    }
}

#if BRIX_BLEND_SSE2
// w (1, 2 or 4) 16-bit pixels at p in the low lanes, and back.
BRIX_ALWAYS_INLINE __m128i LoadHalf16(const uint8_t* p, unsigned w) {
    if (w == 4)
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_cvtsi32_si128(int(w == 2 ? LoadWord32(p) : LoadPixel16(p)));
}
BRIX_ALWAYS_INLINE void StoreHalf16(uint8_t* p, __m128i v, unsigned w) {
    if (w == 4)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    else if (w == 2)
        StoreWord32(p, uint32_t(_mm_cvtsi128_si32(v)));
    else
        StorePixel16(p, uint32_t(_mm_cvtsi128_si32(v)));
}

// The mix factors a >> 2 and a >> 3 of eight pixels whose alpha varies.
template <EBlendAlpha Kind>
BRIX_ALWAYS_INLINE void Mix565Factors(const uint8_t* alpha, const uint32_t* opacityRow, __m128i* g, __m128i* k) {
    __m128i a;
    if (Kind == kPixelAlpha) {
        a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha)), _mm_setzero_si128());
    } else {
        a = _mm_setr_epi16(short(opacityRow[alpha[0]]), short(opacityRow[alpha[1]]), short(opacityRow[alpha[2]]),
                           short(opacityRow[alpha[3]]), short(opacityRow[alpha[4]]), short(opacityRow[alpha[5]]),
                           short(opacityRow[alpha[6]]), short(opacityRow[alpha[7]]));
    }
    *g = _mm_srli_epi16(a, 2);
    *k = _mm_srli_epi16(a, 3);
}
#endif

// Mix565 over count pixels of d: toward source pixels when FromRow, else toward
// fill. Unaligned rows are fine; d and source must not overlap.
template <bool FromRow, EBlendAlpha Kind>
BRIX_ALWAYS_INLINE void Mix565Run(uint8_t* d, const uint8_t* source, uint32_t fill, const uint8_t* alpha,
                                  uint32_t runAlpha, const uint32_t* opacityRow, unsigned count) {
#if BRIX_BLEND_SSE2
    const __m128i fill8 = _mm_set1_epi16(short(fill));
    const __m128i runA = _mm_set1_epi16(short(runAlpha));
    const __m128i runG = _mm_srli_epi16(runA, 2), runK = _mm_srli_epi16(runA, 3);
    if (count >= 8) {
        // The last eight pixels are mixed first, from the row as it was, and stored
        // last: where they overlap the steps before they put back the same values,
        // and no load waits on a store it partly overlaps.
        const unsigned back = count - 8;
        __m128i g = runG, k = runK;
        if (Kind != kRunAlpha)
            Mix565Factors<Kind>(alpha + back, opacityRow, &g, &k);
        const __m128i s = FromRow ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 2 * back)) : fill8;
        __m128i* last = reinterpret_cast<__m128i*>(d + 2 * back);
        const __m128i tail = Mix565x8(_mm_loadu_si128(last), s, g, k);
        for (unsigned i = 0; i < back; i += 8) {
            if (Kind != kRunAlpha)
                Mix565Factors<Kind>(alpha + i, opacityRow, &g, &k);
            const __m128i si = FromRow ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 2 * i)) : fill8;
            __m128i* p = reinterpret_cast<__m128i*>(d + 2 * i);
            _mm_storeu_si128(p, Mix565x8(_mm_loadu_si128(p), si, g, k));
        }
        _mm_storeu_si128(last, tail);
        return;
    }
    // Fewer than eight pixels go through the same step as two halves that may
    // overlap: lanes 0-3 the first w pixels, lanes 4-7 the last w. A pixel in both
    // halves gets one value twice, and nothing outside the run is read or written.
    if (count) {
        const unsigned w = count >= 4 ? 4 : count >= 2 ? 2 : 1;
        const unsigned back = count - w;
        uint8_t* p = d;
        __m128i s = fill8;
        if (FromRow)
            s = _mm_unpacklo_epi64(LoadHalf16(source, w), LoadHalf16(source + 2 * back, w));
        __m128i g = runG, k = runK;
        if (Kind != kRunAlpha) {
            uint64_t first = 0, last = 0;
            if (Kind == kPixelAlpha && w == 4) {
                first = LoadWord32(alpha);
                last = LoadWord32(alpha + back);
            } else {
                for (unsigned j = 0; j < w; ++j) {
                    first |= uint64_t(Kind == kPixelAlpha ? alpha[j] : opacityRow[alpha[j]]) << (8 * j);
                    last |= uint64_t(Kind == kPixelAlpha ? alpha[back + j] : opacityRow[alpha[back + j]]) << (8 * j);
                }
            }
            const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(first | last << 32)), _mm_setzero_si128());
            g = _mm_srli_epi16(a, 2);
            k = _mm_srli_epi16(a, 3);
        }
        const __m128i r = Mix565x8(_mm_unpacklo_epi64(LoadHalf16(p, w), LoadHalf16(p + 2 * back, w)), s, g, k);
        StoreHalf16(p + 2 * back, _mm_unpackhi_epi64(r, r), w);
        StoreHalf16(p, r, w);
    }
#else
    Mix565RunPlain<FromRow, Kind>(d, source, fill, alpha, runAlpha, opacityRow, count);
#endif
}
