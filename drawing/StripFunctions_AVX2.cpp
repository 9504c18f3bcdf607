// The AVX2 bodies of the 24-to-32 run strips. Like PixelStrips_AVX2.cpp this file
// alone is built for AVX2 and runs only where the processor has it (GetStripLevel),
// so it shares nothing inline with other files. Each body draws the whole run, bit
// for bit as the plain strips do, and reads and writes no byte outside the run.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

#include "drawing/BlendArithmetic.h"
#include "drawing/RLEScanLine.h"
#include "drawing/StripFunctions.h"

namespace {

// Spreads 24-bit pixels into 32-bit lanes, top byte zero: the low half takes
// pixels 0-3 from bytes 0-11 of its 16, the high half pixels 4-7 from bytes 4-15
// of its own (loaded 8 bytes further on, so eight pixels read exactly 24 bytes).
inline __m256i Spread24(__m128i low, __m128i high) {
    const __m256i order = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                           4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    return _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), order);
}
inline __m256i Load8Pixels24(const uint8_t* s) {
    return Spread24(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8)));
}
// Four pixels from exactly twelve bytes, in the low half.
inline __m128i Load4Pixels24(const uint8_t* s) {
    uint32_t last;
    memcpy(&last, s + 8, 4);
    const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
                                         _mm_cvtsi32_si128(int(last)));
    return _mm_shuffle_epi8(v, _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1));
}
inline uint32_t Pixel24At(const uint8_t* s) {
    return uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16;
}
// A part group: the n (1..7) pixels of a run's end held in one register as two
// quarters, lanes 0-3 pixels 0-3 and lanes 4-7 pixels n-4 to n-1, which overlap
// when n is below 8; below 4 pixels both quarters hold pixels 0, 1, 2 with the
// last repeated. Lanes that name one pixel compute one value, so the quarters go
// back in either order, and nothing outside the n pixels is read or written (no
// masked moves, slow on some processors, and no wide load across the group just
// stored, which would wait for that store to land).
inline unsigned PartLane(unsigned k, unsigned n) {
    return n >= 4 ? (k < 4 ? k : k - 8 + n) : (k < n ? k : n - 1);
}
inline int WordAt(const uint8_t* p, unsigned k) {
    uint32_t v;
    memcpy(&v, p + 4 * k, 4);
    return int(v);
}
inline __m256i Quarters(__m128i low, __m128i high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}
inline __m256i LoadPartWords(const uint8_t* p, unsigned n) {
    if (n >= 4)
        return Quarters(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * (n - 4))));
    const __m128i q = _mm_setr_epi32(WordAt(p, 0), WordAt(p, PartLane(1, n)), WordAt(p, PartLane(2, n)), 0);
    return Quarters(q, q);
}
inline void StorePartWords(uint8_t* p, __m256i v, unsigned n) {
    const __m128i low = _mm256_castsi256_si128(v);
    if (n >= 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * (n - 4)), _mm256_extracti128_si256(v, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), low);
        return;
    }
    const int w[3] = { _mm_cvtsi128_si32(low), _mm_extract_epi32(low, 1), _mm_extract_epi32(low, 2) };
    for (unsigned k = n; k-- > 0;)
        memcpy(p + 4 * k, &w[k], 4);
}
inline __m256i LoadPartPixels24(const uint8_t* s, unsigned n) {
    if (n >= 4)
        return Quarters(Load4Pixels24(s), Load4Pixels24(s + 3 * (n - 4)));
    const __m128i q = _mm_setr_epi32(int(Pixel24At(s)), int(Pixel24At(s + 3 * PartLane(1, n))),
                                     int(Pixel24At(s + 3 * PartLane(2, n))), 0);
    return Quarters(q, q);
}

// d + trunc(a * (s - d) / 256) per 16-bit lane: |s - d| * a fits a lane unsigned,
// and the sign of s - d goes back on the shifted size.
inline __m256i MixTrunc256x16(__m256i d, __m256i s, __m256i a) {
    const __m256i difference = _mm256_sub_epi16(s, d);
    const __m256i size = _mm256_mullo_epi16(_mm256_abs_epi16(difference), a);
    return _mm256_add_epi16(d, _mm256_sign_epi16(_mm256_srli_epi16(size, 8), difference));
}

// Eight pixels mixed toward s by the eight alpha bytes of alphas (pixel i's in byte
// i): each alpha goes to its pixel's three colour lanes, 0 to the fourth byte's.
inline __m256i Mix8(__m256i d, __m256i s, uint64_t alphas) {
    const __m256i spreadLow = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, -1, -1, 1, -1, 1, -1, 1, -1, -1, -1,
                                               4, -1, 4, -1, 4, -1, -1, -1, 5, -1, 5, -1, 5, -1, -1, -1);
    const __m256i spreadHigh = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, -1, -1, 3, -1, 3, -1, 3, -1, -1, -1,
                                                6, -1, 6, -1, 6, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i a = _mm256_set1_epi64x(int64_t(alphas));
    const __m256i low = MixTrunc256x16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero),
                                       _mm256_shuffle_epi8(a, spreadLow));
    const __m256i high = MixTrunc256x16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero),
                                        _mm256_shuffle_epi8(a, spreadHigh));
    return _mm256_packus_epi16(low, high);
}

// Where a run's alphas come from: one for the run (one: it in every byte), a byte
// per pixel, a byte per pixel looked up in a row of the opacity table, or a byte
// per pixel scaled by the opacity (one's low byte) as that row would: a * o / 255
// rounded down, which for every product up to 255 * 255 is (a * o * 0x8081) >> 23.
enum EAlphaSource { kOneAlpha, kAlphaBytes, kAlphaBytesThroughRow, kAlphaBytesScaled };

inline uint64_t ScaleAlphas(uint64_t alphas, uint64_t one) {
    const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(alphas)), _mm_setzero_si128());
    const __m128i product = _mm_mullo_epi16(a, _mm_set1_epi16(short(one & 0xFF)));
    const __m128i scaled = _mm_srli_epi16(_mm_mulhi_epu16(product, _mm_set1_epi16(short(0x8081))), 7);
    return uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(scaled, scaled)));
}

// The alphas of eight pixels as bytes, pixel k's in byte k.
template <EAlphaSource Kind>
inline uint64_t AlphasOf8(const uint8_t* alpha, const uint32_t* row, uint64_t one) {
    if (Kind == kOneAlpha)
        return one;
    uint64_t v = 0;
    if (Kind == kAlphaBytes || Kind == kAlphaBytesScaled) {
        memcpy(&v, alpha, 8);
        return Kind == kAlphaBytes ? v : ScaleAlphas(v, one);
    }
    for (unsigned k = 0; k < 8; ++k)
        v |= uint64_t(uint8_t(row[alpha[k]])) << (8 * k);
    return v;
}
// The alphas of a part group of n pixels, in its lanes.
template <EAlphaSource Kind>
inline uint64_t PartAlphas(const uint8_t* alpha, const uint32_t* row, uint64_t one, unsigned n) {
    if (Kind == kOneAlpha)
        return one;
    uint64_t v = 0;
    if ((Kind == kAlphaBytes || Kind == kAlphaBytesScaled) && n >= 4) {
        uint32_t low, high;
        memcpy(&low, alpha, 4);
        memcpy(&high, alpha + n - 4, 4);
        v = uint64_t(high) << 32 | low;
    } else {
        for (unsigned k = 0; k < 8; ++k) {
            const uint8_t a = alpha[PartLane(k, n)];
            v |= uint64_t(Kind == kAlphaBytesThroughRow ? uint8_t(row[a]) : a) << (8 * k);
        }
    }
    return Kind == kAlphaBytesScaled ? ScaleAlphas(v, one) : v;
}

// A run of eight pixels or more: the last eight are mixed first, from the row as
// it was, and stored last, so where they overlap the groups before they put back
// the same values, and no load waits on a store it partly overlaps. Shorter runs
// go in one part-filled register.
template <bool FromRow, EAlphaSource Kind>
inline __attribute__((always_inline)) void MixRun(uint8_t* d, const uint8_t* source, uint32_t fill,
                                                  const uint8_t* alpha, uint32_t runAlpha, const uint32_t* row,
                                                  unsigned count) {
    const __m256i fill8 = _mm256_set1_epi32(int(fill & 0xFFFFFF));
    const uint64_t one = uint64_t(runAlpha & 0xFF) * 0x0101010101010101ull;
    if (count < 8) {
        if (count) {
            const __m256i s = FromRow ? LoadPartPixels24(source, count) : fill8;
            StorePartWords(d, Mix8(LoadPartWords(d, count), s, PartAlphas<Kind>(alpha, row, one, count)), count);
        }
        return;
    }
    const unsigned back = count - 8;
    __m256i* const last = reinterpret_cast<__m256i*>(d + 4 * back);
    const __m256i tail = Mix8(_mm256_loadu_si256(last), FromRow ? Load8Pixels24(source + 3 * back) : fill8,
                              AlphasOf8<Kind>(alpha + (Kind == kOneAlpha ? 0 : back), row, one));
    // Pointers step (not an index), so the loop carries no index arithmetic.
    const uint8_t* const end = d + 4 * back;
    for (; d < end; d += 32, source += FromRow ? 24 : 0, alpha += Kind == kOneAlpha ? 0 : 8) {
        const uint64_t alphas = AlphasOf8<Kind>(alpha, row, one);
        if (alphas == 0)
            continue;                                   // a zero alpha leaves the pixel as it is
        __m256i* p = reinterpret_cast<__m256i*>(d);
        const __m256i s = FromRow ? Load8Pixels24(source) : fill8;
        _mm256_storeu_si256(p, Mix8(_mm256_loadu_si256(p), s, alphas));
    }
    _mm256_storeu_si256(last, tail);
}

inline __attribute__((always_inline)) void PutRun(uint8_t* d, const uint8_t* source, uint32_t fill,
                                                  unsigned count) {
    const __m256i keep = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i fill8 = _mm256_set1_epi32(int(fill & 0xFFFFFF));
    if (count < 8) {
        if (count) {
            const __m256i s = source ? LoadPartPixels24(source, count) : fill8;
            StorePartWords(d, _mm256_or_si256(_mm256_and_si256(LoadPartWords(d, count), keep), s), count);
        }
        return;
    }
    // As in MixRun, the last eight first.
    const unsigned back = count - 8;
    __m256i* const last = reinterpret_cast<__m256i*>(d + 4 * back);
    const __m256i tail = _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(last), keep),
                                         source ? Load8Pixels24(source + 3 * back) : fill8);
    const uint8_t* const end = d + 4 * back;
    if (source && count == 63) {
        // The longest run an op holds, which long opaque spans are chains of: seven
        // steps of a fixed count, with no loop exit to guess.
        for (unsigned g = 0; g < 7; ++g) {
            __m256i* p = reinterpret_cast<__m256i*>(d + 32 * g);
            _mm256_storeu_si256(p, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(p), keep),
                                                   Load8Pixels24(source + 24 * g)));
        }
    } else if (source) {
        for (; d < end; d += 32, source += 24) {
            __m256i* p = reinterpret_cast<__m256i*>(d);
            _mm256_storeu_si256(p, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(p), keep),
                                                   Load8Pixels24(source)));
        }
    } else {
        for (; d < end; d += 32) {
            __m256i* p = reinterpret_cast<__m256i*>(d);
            _mm256_storeu_si256(p, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(p), keep), fill8));
        }
    }
    _mm256_storeu_si256(last, tail);
}

// The walk's pixel types: a stream pixel of three bytes, a destination pixel of four.
struct CStreamPixel24 { uint8_t bytes[3]; };
struct CRowPixel32 { uint8_t bytes[4]; };

// The runs of one layer's scan line (RLEScanLine.h), each drawn in line. Alpha: the
// translucent layer, an alpha byte per literal pixel and per fill run; opacity:
// the blit's opacity row when Translucent (the main layer's pixels take its 255).
template <bool Alpha, bool Translucent>
class CRuns24To32 {
public:
    CRuns24To32(const uint8_t* alpha, const uint32_t* opacity)
        : m_pAlpha(alpha), m_pOpacity(opacity), m_Solid(Translucent ? opacity[255] : 255), m_RunAlpha(0) {}

    void        SkipLiterals(int32_t n)     { if (Alpha) m_pAlpha += n; }
    void        BeginFill() {
        if (Alpha) {
            m_RunAlpha = Translucent ? m_pOpacity[*m_pAlpha] : *m_pAlpha;
            ++m_pAlpha;
        }
    }
    void        Copy(CRowPixel32* to, const uint8_t* pixels, int32_t m) {
        uint8_t* d = to->bytes;
        if (!Alpha && !Translucent)
            PutRun(d, pixels, 0, unsigned(m));
        else if (!Alpha)
            MixRun<true, kOneAlpha>(d, pixels, 0, nullptr, m_Solid, nullptr, unsigned(m));
        else if (!Translucent)
            MixRun<true, kAlphaBytes>(d, pixels, 0, m_pAlpha, 0, nullptr, unsigned(m));
        else
            MixRun<true, kAlphaBytesScaled>(d, pixels, 0, m_pAlpha, m_Solid, nullptr, unsigned(m));
        if (Alpha)
            m_pAlpha += m;
    }
    void        Fill(CRowPixel32* to, uint32_t pixel, int32_t m) {
        if (!Alpha && !Translucent)
            PutRun(to->bytes, nullptr, pixel, unsigned(m));
        else
            MixRun<false, kOneAlpha>(to->bytes, nullptr, pixel, nullptr, Alpha ? m_RunAlpha : m_Solid, nullptr,
                                     unsigned(m));
    }

private:
    const uint8_t*      m_pAlpha;
    const uint32_t*     m_pOpacity;
    uint32_t            m_Solid;                        // the main layer's alpha
    uint32_t            m_RunAlpha;                     // the current fill run's
};

// Row by row, the main layer's runs and then the translucent layer's: each
// pixel still takes the two layers in that order, and the row is at hand in
// the cache when the soft edges are mixed into it.
template <bool Clip, bool Translucent>
void DrawFrame(const CRLE24To32Frame& frame, int32_t top, int32_t bottom, int32_t origin, int32_t left, int32_t right,
               uint8_t* row, uint32_t rowBytes, const uint32_t* opacity) {
    for (int32_t y = top; y < bottom; ++y, row += rowBytes) {
        CRowPixel32* const pixels = reinterpret_cast<CRowPixel32*>(row);
        if (frame.block) {
            CRuns24To32<false, Translucent> runs(nullptr, opacity);
            WalkRLEScanLine<Clip, CStreamPixel24>(frame.block + frame.table[y], runs, origin, left, right, pixels);
        }
        if (frame.colourBlock) {
            CRuns24To32<true, Translucent> runs(frame.alphaBlock + frame.alphaTable[y], opacity);
            WalkRLEScanLine<Clip, CStreamPixel24>(frame.colourBlock + frame.colourTable[y], runs, origin, left,
                                                  right, pixels);
        }
    }
}

} // namespace

void DrawRLE24To32FrameAVX2(const CRLE24To32Frame& frame, int32_t top, int32_t bottom, int32_t origin, int32_t left,
                            int32_t right, bool clip, uint8_t* firstRow, uint32_t rowBytes,
                            const uint32_t* opacityRow) {
    typedef void (*CDraw)(const CRLE24To32Frame&, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t*, uint32_t,
                          const uint32_t*);
    static const CDraw draws[4] = { &DrawFrame<false, false>, &DrawFrame<false, true>, &DrawFrame<true, false>,
                                    &DrawFrame<true, true> };
    draws[(clip ? 2 : 0) + (opacityRow ? 1 : 0)](frame, top, bottom, origin, left, right, firstRow, rowBytes,
                                                 opacityRow);
}

namespace {

// The form's lanes one at a time, for a group that crosses a clip edge: the same
// arithmetic as the wide steps, on one 32-bit pixel.
inline uint32_t PutLane(uint32_t d, uint32_t s) {
    return (d & 0xFF000000u) | (s & 0x00FFFFFFu);
}
inline uint32_t MixLane(uint32_t d, uint32_t s) {
    const int32_t a = int32_t(s >> 24);
    uint32_t out = d & 0xFF000000u;
    for (unsigned shift = 0; shift < 24; shift += 8) {
        const int32_t to = int32_t(d >> shift & 0xFF), difference = int32_t(s >> shift & 0xFF) - to;
        const int32_t size = ((difference < 0 ? -difference : difference) * a) >> 8;
        out |= uint32_t(to + (difference < 0 ? -size : size)) << shift;
    }
    return out;
}

// Eight pixels mixed toward s by the alpha in each of its top bytes (Mix8's
// arithmetic; the top byte itself takes alpha 0 and stays d's).
inline __m256i MixBySourceAlpha(__m256i d, __m256i s) {
    const __m256i spreadLow = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1,
                                               3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
    const __m256i spreadHigh = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1,
                                                11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = MixTrunc256x16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero),
                                       _mm256_shuffle_epi8(s, spreadLow));
    const __m256i high = MixTrunc256x16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero),
                                        _mm256_shuffle_epi8(s, spreadHigh));
    return _mm256_packus_epi16(low, high);
}

enum EGroupKind { kOpaqueGroup, kPartGroup, kSoftGroup };

// Below full opacity every kind mixes: a main-layer pixel by the opacity o, a
// translucent one by its alpha scaled as the opacity table's row would (a * o /
// 255 rounded down, which is (a * o * 0x8081) >> 23 for every product up to
// 255 * 255), and a lane a part group leaves empty by nothing. The alpha goes in
// the top byte, for MixBySourceAlpha.
template <EGroupKind Kind>
inline __m256i Faded(__m256i s, __m256i opacity) {
    __m256i alpha;
    if (Kind == kOpaqueGroup)
        alpha = opacity;
    else if (Kind == kPartGroup)
        alpha = _mm256_and_si256(_mm256_srai_epi32(s, 31), opacity);
    else
        alpha = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(s, 24), opacity),
                                                     _mm256_set1_epi32(0x8081)),
                                  23);
    return _mm256_or_si256(_mm256_and_si256(s, _mm256_set1_epi32(0x00FFFFFF)), _mm256_slli_epi32(alpha, 24));
}
template <EGroupKind Kind>
inline uint32_t FadedLane(uint32_t s, uint32_t opacity) {
    const uint32_t alpha = Kind == kOpaqueGroup ? opacity
                           : Kind == kPartGroup ? (s >> 31 ? opacity : 0)
                                                : ((s >> 24) * opacity * 0x8081u) >> 23;
    return (s & 0x00FFFFFFu) | alpha << 24;
}

// Fade: drawn below full opacity, o in every lane of opacity.
template <EGroupKind Kind, bool Fade>
inline __attribute__((always_inline)) void DrawGroup(uint8_t* d, const uint32_t* pixels, __m256i opacity) {
    __m256i* const p = reinterpret_cast<__m256i*>(d);
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    const __m256i keep = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i was = _mm256_loadu_si256(p);
    if (Fade) {
        _mm256_storeu_si256(p, MixBySourceAlpha(was, Faded<Kind>(s, opacity)));
    } else if (Kind == kOpaqueGroup) {
        _mm256_storeu_si256(p, _mm256_or_si256(_mm256_and_si256(was, keep), s));
    } else if (Kind == kPartGroup) {
        // andnot: the colour of s without its top byte, the lane's write mark.
        const __m256i put = _mm256_or_si256(_mm256_and_si256(was, keep), _mm256_andnot_si256(keep, s));
        _mm256_storeu_si256(p, _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(was),
                                                                    _mm256_castsi256_ps(put),
                                                                    _mm256_castsi256_ps(s))));
    } else {
        _mm256_storeu_si256(p, MixBySourceAlpha(was, s));
    }
}

// A group across a clip edge, drawn as a whole group moved inside the edges by
// shift columns: its lane k takes the group's lane k + shift, and a lane with no
// such lane (or one past the edge) keeps its pixel. The edges lie at least eight
// columns apart, so the moved group touches no pixel outside them.
template <EGroupKind Kind, bool Fade>
inline void DrawShiftedGroup(uint8_t* d, const uint32_t* pixels, int32_t shift, __m256i opacity) {
    __m256i* const p = reinterpret_cast<__m256i*>(d);
    const __m256i keep = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i index = _mm256_add_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(shift));
    const __m256i inside = _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), index),
                                               _mm256_cmpgt_epi32(_mm256_set1_epi32(8), index));
    __m256i s = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels)), index);
    const __m256i was = _mm256_loadu_si256(p);
    if (Fade)
        s = Faded<Kind>(s, opacity);
    if (Fade || Kind == kSoftGroup) {
        _mm256_storeu_si256(p, MixBySourceAlpha(was, _mm256_and_si256(s, inside)));
        return;
    }
    const __m256i put = _mm256_or_si256(_mm256_and_si256(was, keep), _mm256_andnot_si256(keep, s));
    const __m256i write = Kind == kPartGroup ? _mm256_and_si256(inside, s) : inside;
    _mm256_storeu_si256(p, _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(was), _mm256_castsi256_ps(put),
                                                                _mm256_castsi256_ps(write))));
}

template <EGroupKind Kind, bool Fade>
inline void DrawLane(uint8_t* d, uint32_t s, uint32_t opacity) {
    if (Kind == kPartGroup && !(s >> 31))
        return;
    uint32_t v;
    memcpy(&v, d, 4);
    if (Fade)
        v = MixLane(v, FadedLane<Kind>(s, opacity));
    else
        v = Kind == kSoftGroup ? MixLane(v, s) : PutLane(v, s);
    memcpy(d, &v, 4);
}

// A group that crosses a clip edge (and lies partly inside it).
template <EGroupKind Kind, bool Fade>
void DrawCrossingGroup(uint8_t* row, const uint32_t* pixels, int32_t column, int32_t left, int32_t right,
                       uint32_t opacity) {
    if (right - left >= 8) {
        const int32_t to = column < left ? left : right - 8;
        DrawShiftedGroup<Kind, Fade>(row + 4 * ptrdiff_t(to), pixels, to - column,
                                     _mm256_set1_epi32(int(opacity)));
        return;
    }
    for (int32_t k = 0; k < 8; ++k)
        if (column + k >= left && column + k < right)
            DrawLane<Kind, Fade>(row + 4 * ptrdiff_t(column + k), pixels[k], opacity);
}

// Whether a group at column changes no pixel between the edges: the lanes that
// change pixels (every lane of an opaque group) all lie outside them.
template <EGroupKind Kind>
inline bool DrawsOutside(const uint8_t* drawn, int32_t column, int32_t left, int32_t right) {
    const int32_t first = Kind == kOpaqueGroup ? 0 : *drawn & 15;
    const int32_t end = Kind == kOpaqueGroup ? 8 : *drawn >> 4;
    return column + end <= left || column + first >= right;
}

// One list's groups of rows top..bottom. Clip: a group wholly between the edges
// goes in one step, one across an edge moved inside; one that changes no pixel
// between the edges is left.
template <bool Clip, EGroupKind Kind, bool Fade>
void DrawGroups(const CRLE32Groups& groups, int32_t top, int32_t bottom, int32_t origin, int32_t left, int32_t right,
                uint8_t* firstRow, uint32_t rowBytes, uint32_t opacity) {
    const __m256i opacity8 = _mm256_set1_epi32(int(opacity));
    const uint32_t first = groups.rowFirst[top], last = groups.rowFirst[bottom];
    const uint32_t* pixels = groups.pixels + 8 * size_t(first);
    const uint32_t* place = groups.places + first;
    const uint32_t* const end = groups.places + last;
    const uint8_t* drawn = groups.drawn + first;
    if (groups.offsets && (!Clip || right - left >= 8)) {
        // Each group's place as a byte offset from source row 0, column 0: a load
        // and an add a group instead of taking the place apart.
        const uintptr_t origin0 = reinterpret_cast<uintptr_t>(firstRow) - uintptr_t(top) * rowBytes +
                                  uintptr_t(4 * ptrdiff_t(origin));
        const int32_t* offset = groups.offsets + first;
        const int32_t* const stop = groups.offsets + last;
        if (!Clip) {
            for (; offset < stop; ++offset, pixels += 8)
                DrawGroup<Kind, Fade>(reinterpret_cast<uint8_t*>(origin0 + uintptr_t(ptrdiff_t(*offset))), pixels,
                                      opacity8);
            return;
        }
        for (; offset < stop; ++offset, ++place, ++drawn, pixels += 8) {
            const int32_t column = origin + int32_t(*place & 0xFFFF);
            uint8_t* const at = reinterpret_cast<uint8_t*>(origin0 + uintptr_t(ptrdiff_t(*offset)));
            if (column >= left && column <= right - 8) {
                DrawGroup<Kind, Fade>(at, pixels, opacity8);
                continue;
            }
            if (DrawsOutside<Kind>(drawn, column, left, right))
                continue;
            const int32_t to = column < left ? left : right - 8;
            DrawShiftedGroup<Kind, Fade>(at + 4 * ptrdiff_t(to - column), pixels, to - column, opacity8);
        }
        return;
    }
    for (; place < end; ++place, ++drawn, pixels += 8) {
        const int32_t column = origin + int32_t(*place & 0xFFFF);
        uint8_t* const row = firstRow + ptrdiff_t(int32_t(*place >> 16) - top) * ptrdiff_t(rowBytes);
        if (Clip && (column < left || column + 8 > right)) {
            if (!DrawsOutside<Kind>(drawn, column, left, right))
                DrawCrossingGroup<Kind, Fade>(row, pixels, column, left, right, opacity);
            continue;
        }
        DrawGroup<Kind, Fade>(row + 4 * ptrdiff_t(column), pixels, opacity8);
    }
}

// A list's bands: each checked against the clip edges only where its columns
// reach past them, so a clip that cuts a sprite's sides alone costs the middle
// band nothing, and a band wholly outside them nothing at all.
template <EGroupKind Kind, bool Fade>
void DrawBands(const CRLE32Groups (&bands)[kRLE32Bands], int32_t top, int32_t bottom, int32_t origin, int32_t left,
               int32_t right, bool clip, uint8_t* firstRow, uint32_t rowBytes, uint32_t opacity) {
    for (const CRLE32Groups& band : bands) {
        if (band.rowFirst[top] == band.rowFirst[bottom])
            continue;
        if (clip && (origin + int32_t(band.high) <= left || origin + int32_t(band.low) >= right))
            continue;
        if (clip && (origin + int32_t(band.low) < left || origin + int32_t(band.high) > right))
            DrawGroups<true, Kind, Fade>(band, top, bottom, origin, left, right, firstRow, rowBytes, opacity);
        else
            DrawGroups<false, Kind, Fade>(band, top, bottom, origin, left, right, firstRow, rowBytes, opacity);
    }
}

template <bool Fade>
void DrawForm(const CRLE32Form& form, int32_t top, int32_t bottom, int32_t origin, int32_t left, int32_t right,
              bool clip, uint8_t* firstRow, uint32_t rowBytes, uint32_t opacity) {
    // The main layer's groups before any of the translucent layer's, so every
    // pixel still takes the two layers in that order; whole groups first, so no
    // part group reads a row a whole group's store has not yet reached.
    DrawBands<kOpaqueGroup, Fade>(form.opaque, top, bottom, origin, left, right, clip, firstRow, rowBytes, opacity);
    DrawBands<kPartGroup, Fade>(form.part, top, bottom, origin, left, right, clip, firstRow, rowBytes, opacity);
    DrawBands<kSoftGroup, Fade>(form.soft, top, bottom, origin, left, right, clip, firstRow, rowBytes, opacity);
}

} // namespace

void DrawRLE32FormAVX2(const CRLE32Form& form, int32_t top, int32_t bottom, int32_t origin, int32_t left,
                       int32_t right, bool clip, uint8_t* firstRow, uint32_t rowBytes, const uint32_t* opacityRow) {
    if (opacityRow)
        DrawForm<true>(form, top, bottom, origin, left, right, clip, firstRow, rowBytes, opacityRow[255] & 0xFF);
    else
        DrawForm<false>(form, top, bottom, origin, left, right, clip, firstRow, rowBytes, 0);
}

void Put24To32RunAVX2(uint8_t* d, const uint8_t* source, uint32_t fill, unsigned count) {
    PutRun(d, source, fill, count);
}

void Mix24To32RunAVX2(uint8_t* d, const uint8_t* source, uint32_t fill, const uint8_t* alpha, uint32_t runAlpha,
                      const uint32_t* opacityRow, unsigned count) {
    if (source) {
        if (!alpha)
            MixRun<true, kOneAlpha>(d, source, fill, alpha, runAlpha, opacityRow, count);
        else if (!opacityRow)
            MixRun<true, kAlphaBytes>(d, source, fill, alpha, runAlpha, opacityRow, count);
        else
            MixRun<true, kAlphaBytesThroughRow>(d, source, fill, alpha, runAlpha, opacityRow, count);
    } else {
        MixRun<false, kOneAlpha>(d, source, fill, alpha, runAlpha, opacityRow, count);
    }
}

// The widening tables as arithmetic in 16-bit lanes: (i * 255 + 16) / 31 is
// (i * 1053 + 65) >> 7 for every 5-bit i, and (i * 255 + 32) / 63 is
// (i * 259 + 33) >> 6 for every 6-bit i; no product passes 32767.
namespace {

// Each 16-bit lane's pixel as its (blue, green) and (red, top) byte pairs; top
// holds the fourth byte already in the lanes' high bytes.
template <class Vector, class Ops>
inline void Widen565Lanes(Vector v, Vector top, Vector& low, Vector& high) {
    const Vector five = Ops::Set(31), six = Ops::Set(63);
    const Vector blue = Ops::Srl(Ops::Add(Ops::Mul(Ops::And(v, five), Ops::Set(1053)), Ops::Set(65)), 7);
    const Vector green =
        Ops::Srl(Ops::Add(Ops::Mul(Ops::And(Ops::Srl(v, 5), six), Ops::Set(259)), Ops::Set(33)), 6);
    const Vector red = Ops::Srl(Ops::Add(Ops::Mul(Ops::Srl(v, 11), Ops::Set(1053)), Ops::Set(65)), 7);
    low = Ops::Or(blue, Ops::Sll(green, 8));
    high = Ops::Or(red, top);
}

struct COps256 {
    static __m256i Set(short v) { return _mm256_set1_epi16(v); }
    static __m256i And(__m256i a, __m256i b) { return _mm256_and_si256(a, b); }
    static __m256i Or(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
    static __m256i Add(__m256i a, __m256i b) { return _mm256_add_epi16(a, b); }
    static __m256i Mul(__m256i a, __m256i b) { return _mm256_mullo_epi16(a, b); }
    static __m256i Srl(__m256i a, int n) { return _mm256_srli_epi16(a, n); }
    static __m256i Sll(__m256i a, int n) { return _mm256_slli_epi16(a, n); }
};
struct COps128 {
    static __m128i Set(short v) { return _mm_set1_epi16(v); }
    static __m128i And(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
    static __m128i Or(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
    static __m128i Add(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
    static __m128i Mul(__m128i a, __m128i b) { return _mm_mullo_epi16(a, b); }
    static __m128i Srl(__m128i a, int n) { return _mm_srli_epi16(a, n); }
    static __m128i Sll(__m128i a, int n) { return _mm_slli_epi16(a, n); }
};

// The fourth bytes of a step: 255, or the run's alpha bytes, in the lanes' high bytes.
inline __m256i Top16(const uint8_t* alpha) {
    return alpha ? _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha))), 8)
                 : _mm256_set1_epi16(short(0xFF00));
}
inline __m128i Top8(const uint8_t* alpha) {
    return alpha ? _mm_slli_epi16(_mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha))), 8)
                 : _mm_set1_epi16(short(0xFF00));
}
inline __m128i Top4(const uint8_t* alpha) {
    if (!alpha)
        return _mm_set1_epi16(short(0xFF00));
    uint32_t four;
    memcpy(&four, alpha, 4);
    return _mm_slli_epi16(_mm_cvtepu8_epi16(_mm_cvtsi32_si128(int(four))), 8);
}

// Sixteen pixels in, sixteen out as two halves of eight.
inline void Widen16Pixels565(const uint8_t* source, const uint8_t* alpha, uint8_t* destination) {
    __m256i low, high;
    Widen565Lanes<__m256i, COps256>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source)), Top16(alpha), low,
                                    high);
    // The unpacks work within each 128-bit half: pixels 0-3 and 8-11, then 4-7 and 12-15.
    const __m256i first = _mm256_unpacklo_epi16(low, high);
    const __m256i second = _mm256_unpackhi_epi16(low, high);
    __m256i* d = reinterpret_cast<__m256i*>(destination);
    _mm256_storeu_si256(d, _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(d + 1, _mm256_permute2x128_si256(first, second, 0x31));
}

inline void Widen8Pixels565(const uint8_t* source, const uint8_t* alpha, uint8_t* destination) {
    __m128i low, high;
    Widen565Lanes<__m128i, COps128>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source)), Top8(alpha), low, high);
    __m128i* d = reinterpret_cast<__m128i*>(destination);
    _mm_storeu_si128(d, _mm_unpacklo_epi16(low, high));
    _mm_storeu_si128(d + 1, _mm_unpackhi_epi16(low, high));
}

inline void Widen4Pixels565(const uint8_t* source, const uint8_t* alpha, uint8_t* destination) {
    __m128i low, high;
    Widen565Lanes<__m128i, COps128>(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source)), Top4(alpha), low,
                                    high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), _mm_unpacklo_epi16(low, high));
}

// A run's last pixels go through one more step ending exactly at the run's end,
// overlapping pixels already written with the same values, so that nothing
// outside the run is read or written and no run pays for a partial copy; runs
// shorter than a step take a narrower one the same way, and under four pixels
// go one at a time. Without alpha bytes the fourth byte is 255.
inline void WidenRun(uint8_t* destination, const uint8_t* source, const uint8_t* alpha, unsigned count) {
    auto at = [alpha](unsigned i) { return alpha ? alpha + i : nullptr; };
    if (count >= 16) {
        unsigned i = 0;
        for (; i + 16 <= count; i += 16)
            Widen16Pixels565(source + 2 * i, at(i), destination + 4 * i);
        if (i < count)
            Widen16Pixels565(source + 2 * (count - 16), at(count - 16), destination + 4 * (count - 16));
    } else if (count >= 8) {
        Widen8Pixels565(source, alpha, destination);
        Widen8Pixels565(source + 2 * (count - 8), at(count - 8), destination + 4 * (count - 8));
    } else if (count >= 4) {
        Widen4Pixels565(source, alpha, destination);
        Widen4Pixels565(source + 2 * (count - 4), at(count - 4), destination + 4 * (count - 4));
    } else {
        for (unsigned i = 0; i < count; ++i) {
            uint16_t v;
            memcpy(&v, source + 2 * i, 2);
            const uint32_t pixel = ((v & 31u) * 1053 + 65) >> 7 | (((v >> 5 & 63u) * 259 + 33) >> 6) << 8 |
                                   (((v >> 11) * 1053u + 65) >> 7) << 16 | uint32_t(alpha ? alpha[i] : 255) << 24;
            memcpy(destination + 4 * i, &pixel, 4);
        }
    }
}

} // namespace

unsigned Widen16To32RunAVX2(uint8_t* destination, const uint8_t* source, unsigned count) {
    WidenRun(destination, source, nullptr, count);
    return count;
}

void Widen16To32AlphaRunAVX2(uint8_t* destination, const uint8_t* source, const uint8_t* alpha, unsigned count) {
    WidenRun(destination, source, alpha, count);
}

unsigned DarkenRun32AVX2(uint8_t* destination, uint32_t strength, unsigned count) {
    const short keep = short(256 - strength);
    const __m256i factors = _mm256_setr_epi16(keep, keep, keep, 256, keep, keep, keep, 256, keep, keep, keep, 256,
                                              keep, keep, keep, 256);
    const __m256i zero = _mm256_setzero_si256();
    unsigned i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(destination + 4 * i);
        const __m256i v = _mm256_loadu_si256(p);
        const __m256i lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, v), factors);
        const __m256i hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, v), factors);
        _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
    }
    return i;
}

unsigned OverRun32AVX2(uint8_t* destination, const uint32_t* source, unsigned count) {
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    const __m256i by255 = _mm256_set1_epi16(short(0x8081));
    const __m256i alphaOrder = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,
                                                6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    unsigned i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(destination + 4 * i);
        const __m256i under = _mm256_loadu_si256(p);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(under, opaque), opaque)) != -1) {
            for (unsigned j = i; j < i + 8; ++j)
                StoreWord32(destination + 4 * j, Over32(LoadWord32(destination + 4 * j), source[j]));
            continue;
        }
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        auto half = [&](__m256i dh, __m256i sh) {
            const __m256i sa = _mm256_shuffle_epi8(sh, alphaOrder);
            const __m256i mixed = _mm256_add_epi16(_mm256_mullo_epi16(sh, sa),
                                                   _mm256_mullo_epi16(dh, _mm256_sub_epi16(full, sa)));
            return _mm256_srli_epi16(_mm256_mulhi_epu16(mixed, by255), 7);
        };
        const __m256i lo = half(_mm256_unpacklo_epi8(under, zero), _mm256_unpacklo_epi8(s, zero));
        const __m256i hi = half(_mm256_unpackhi_epi8(under, zero), _mm256_unpackhi_epi8(s, zero));
        _mm256_storeu_si256(p, _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
    }
    return i;
}
