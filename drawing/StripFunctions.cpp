/*
 * Draws runs ("strips") of pixels for the blitters: each DoStrip copies a source row, or repeats
 * one fill value, into count destination pixels, either opaque, through a per-pixel alpha row, or
 * scaled by the current opacity row, for each pair of source and destination formats. Small
 * operation structs hold the per-pixel arithmetic, shared run templates loop over them, and
 * specialisations hand the 16-bit and 24-to-32-bit runs to vector code (AVX2 when GetStripLevel
 * allows it, SSE2 where built in). Macros turn these into each named class's DoStrip, in a general
 * form and a fixed-length form for N from 0 to 16. The 64-entry function tables receive their
 * general entries only when the Fill...StripTables functions run, so those functions must run
 * before any blit reads a table.
 */
#include "drawing/StripFunctions.h"

#include <cstring>

#include "drawing/BlendArithmetic.h"
#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "drawing/PixelStrips.h"
#include "images/Color.h"

// The 64K lookup that the COpsLookup64K strips index. It starts null and is only read in this
// file, so it must be set before any lookup strip runs.
const unsigned char*    CGenericUsePaletteStrip::pCurLookup = nullptr;
// Clamps 0..511 to a byte. FillBlitTransStripTables fills it: entries 0..254 hold their own index
// and every entry from 255 up holds 255, so index 300 reads 255 and index 100 reads 100.
uint32_t                g_Clamp512To255[512];
Pixel32                 g_BlitTransColorBlend = { 0, 0, 0, 0 };
// Add-and-clamp channel tables of 1024 entries each (32 destination levels by 32 source levels).
// They stay null until FillAmplifyLightStripTables points them at its static arrays.
uint32_t*               pAddAndClampRedLookup = nullptr;
uint32_t*               pAddAndClampGreenLookup = nullptr;
uint32_t*               pAddAndClampBlueLookup = nullptr;
// Gamma-raised channels, indexed by the channel value plus BNWIGC_GammaCorrection5BitAdd or
// 6BitAdd. Red, green and blue entries are ORed into one pixel, so each entry must already sit in
// its own 565 bit field. With 64 entries for a 5-bit channel the add must stay within 0..32, and
// within 0..64 for green's 128 entries.
uint32_t                BNWIGC_RedWithAdd[64];
uint32_t                BNWIGC_GreenWithAdd[128];
uint32_t                BNWIGC_BlueWithAdd[64];
// At 0 the gamma tables are read at the channel's own value.
int32_t                 BNWIGC_GammaCorrection5BitAdd = 0;
int32_t                 BNWIGC_GammaCorrection6BitAdd = 0;

namespace {

// ---- Per-pixel operations of each family ----------------------------------
// Copy(d, s), Fill(d, p), CopyAlpha(d, s, a), FillAlpha(d, p, a) on byte addresses.

struct COps8To8 {
    // kSource and kDest are bytes per pixel; the run loops step the source and destination
    // addresses by them.
    enum { kSource = 1, kDest = 1 };
    static void Copy(uint8_t* d, const uint8_t* s)          { *d = *s; }
    static void Fill(uint8_t* d, unsigned p)                { *d = uint8_t(p); }
};

// Mixes through the 65,536-byte tables; MixIn20 picks the table, SourceFirst its index order.
template <bool Use20, bool SourceFirst>
struct COps8To8Mix {
    enum { kSource = 1, kDest = 1 };
    // Example: COpsMix80_20 (Use20, destination first) reads Alpha20_80 at d * 256 + s, and
    // COpsMix20_80 reads the same table at s * 256 + d. Both indexes are bytes, so the largest is
    // 255 * 256 + 255 = 65535.
    static uint8_t Mix(uint32_t d, uint32_t s) {
        const uint8_t* table = (Use20 ? CBlitType::Alpha20_80 : CBlitType::Alpha40_60).GetData();
        if (!table)                                         // no game palette yet: the pixel stays
            return uint8_t(d);
        return SourceFirst ? table[s * 256 + d] : table[d * 256 + s];
    }
    static void Copy(uint8_t* d, const uint8_t* s)          { *d = Mix(*d, *s); }
    // The fill value is masked to its low byte so that the table index stays inside 65,536.
    static void Fill(uint8_t* d, unsigned p)                { *d = Mix(*d, p & 0xFF); }
};
// Two tables serve four strips. Each pair shares a table and differs only in whether the source or
// the destination picks the row.
typedef COps8To8Mix<true, false>  COpsMix80_20;
typedef COps8To8Mix<false, false> COpsMix60_40;
typedef COps8To8Mix<false, true>  COpsMix40_60;
typedef COps8To8Mix<true, true>   COpsMix20_80;

struct COps8To16 {
    enum { kSource = 1, kDest = 2 };
    // The source byte is a palette index; p16BitGamePaletteLookup maps each of its 256 values to a
    // 16-bit pixel.
    static void Copy(uint8_t* d, const uint8_t* s)  { StorePixel16(d, CBlitType::p16BitGamePaletteLookup[*s]); }
    static void Fill(uint8_t* d, unsigned p)        { StorePixel16(d, CBlitType::p16BitGamePaletteLookup[p & 0xFF]); }
};

// A source transform applied before the 16-bit mix: none, or the increased gamma.
struct CPlain16 {
    // Returns the 565 value unchanged, which makes COpsPlain16To16 the plain copy and mix.
    static uint32_t Source(uint32_t v)                      { return v; }
};
struct CIncreasedGamma16 {
    static uint32_t Source(uint32_t v) {
        // Splits the 565 pixel into red (bits 11-15), green (bits 5-10) and blue (bits 0-4), looks
        // each channel up shifted by its add, and ORs the three entries back into one pixel.
        return BNWIGC_RedWithAdd[(v >> 11) + BNWIGC_GammaCorrection5BitAdd]
             | BNWIGC_GreenWithAdd[((v >> 5) & 63) + BNWIGC_GammaCorrection6BitAdd]
             | BNWIGC_BlueWithAdd[(v & 31) + BNWIGC_GammaCorrection5BitAdd];
    }
};

// Transform is applied to each source or fill pixel, never to the destination pixel read back for
// a mix.
template <class Transform>
struct COps16To16 {
    enum { kSource = 2, kDest = 2 };
    static void Copy(uint8_t* d, const uint8_t* s)          { StorePixel16(d, Transform::Source(LoadPixel16(s))); }
    // Fill values arrive as an unsigned int and are masked to 16 bits.
    static void Fill(uint8_t* d, unsigned p)                { StorePixel16(d, Transform::Source(p & 0xFFFF)); }
    static void CopyAlpha(uint8_t* d, const uint8_t* s, uint32_t a) {
        // Mix565 weighs the destination against the transformed source by a; where a comes from (a
        // row byte, an opacity-row entry or the run's value) depends on the run loop that calls
        // this.
        StorePixel16(d, Mix565(LoadPixel16(d), Transform::Source(LoadPixel16(s)), a));
    }
    static void FillAlpha(uint8_t* d, unsigned p, uint32_t a) {
        StorePixel16(d, Mix565(LoadPixel16(d), Transform::Source(p & 0xFFFF), a));
    }
};
// The run loops for COpsPlain16To16 are replaced further down by vector versions; COpsGamma16To16
// keeps the per-pixel loops.
typedef COps16To16<CPlain16>          COpsPlain16To16;
typedef COps16To16<CIncreasedGamma16> COpsGamma16To16;

// Writes 555 destination pixels from 565 sources; opaque runs convert each source pixel with
// To555.
struct COps16To15 {
    enum { kSource = 2, kDest = 2 };
    static void Copy(uint8_t* d, const uint8_t* s)          { StorePixel16(d, To555(LoadPixel16(s))); }
    static void Fill(uint8_t* d, unsigned p)                { StorePixel16(d, To555(p & 0xFFFF)); }
    static void CopyAlpha(uint8_t* d, const uint8_t* s, uint32_t a) {
        // The 555 destination is widened back with From555, so the mix works in the source's 565
        // format; the result is then narrowed again.
        StorePixel16(d, To555(Mix565(From555(LoadPixel16(d)), LoadPixel16(s), a)));
    }
    static void FillAlpha(uint8_t* d, unsigned p, uint32_t a) {
        StorePixel16(d, To555(Mix565(From555(LoadPixel16(d)), p & 0xFFFF, a)));
    }
};

struct COps24To24 {
    enum { kSource = 3, kDest = 3 };
    // Pixels are three bytes. Fill takes byte 0 from the low byte of p, so p must be laid out in
    // the destination's byte order.
    static void Copy(uint8_t* d, const uint8_t* s)          { d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; }
    static void Fill(uint8_t* d, unsigned p)                { d[0] = uint8_t(p); d[1] = uint8_t(p >> 8); d[2] = uint8_t(p >> 16); }
    static void CopyAlpha(uint8_t* d, const uint8_t* s, uint32_t a) {
        // Each of the three bytes is mixed on its own by the same a.
        for (int c = 0; c < 3; ++c)
            d[c] = MixChannel24(d[c], s[c], a);
    }
    static void FillAlpha(uint8_t* d, unsigned p, uint32_t a) {
        for (int c = 0; c < 3; ++c)
            d[c] = MixChannel24(d[c], (p >> (8 * c)) & 0xFF, a);
    }
};

// 24-bit colour in the first three bytes of each 32-bit pixel; the fourth is not touched.
struct COps24To32 {
    // The source steps 3 bytes and the destination 4, so no form writes the fourth destination
    // byte.
    enum { kSource = 3, kDest = 4 };
    static void Copy(uint8_t* d, const uint8_t* s)          { COps24To24::Copy(d, s); }
    static void Fill(uint8_t* d, unsigned p)                { COps24To24::Fill(d, p); }
    static void CopyAlpha(uint8_t* d, const uint8_t* s, uint32_t a) { COps24To24::CopyAlpha(d, s, a); }
    static void FillAlpha(uint8_t* d, unsigned p, uint32_t a) { COps24To24::FillAlpha(d, p, a); }
};

// Widening to 24 or 32 bits; the 32-bit alpha forms keep the run's alpha.
inline void Widen565(uint8_t* d, uint32_t v) {
    // Blue comes from the low five bits and goes to byte 0, green's six bits go to byte 1, and
    // red's top five go to byte 2, each scaled to eight bits through a lookup table.
    d[0] = uint8_t(pTable5BitTo8Bit[v & 31]);
    d[1] = uint8_t(pTable6BitTo8Bit[(v >> 5) & 63]);
    d[2] = uint8_t(pTable5BitTo8Bit[v >> 11]);
}
struct COps16To24 {
    enum { kSource = 2, kDest = 3 };
    static void Copy(uint8_t* d, const uint8_t* s)          { Widen565(d, LoadPixel16(s)); }
    static void Fill(uint8_t* d, unsigned p)                { Widen565(d, p & 0xFFFF); }
    // No blending: the alpha forms ignore a and write the widened pixel just as the opaque copies
    // do.
    static void CopyAlpha(uint8_t* d, const uint8_t* s, uint32_t) { Copy(d, s); }
    static void FillAlpha(uint8_t* d, unsigned p, uint32_t)   { Fill(d, p); }
};
struct COps16To32 {
    enum { kSource = 2, kDest = 4 };
    // The fourth byte becomes 255 for opaque pixels. The alpha forms store the run's alpha there
    // instead and write the colour unmixed.
    static void Copy(uint8_t* d, const uint8_t* s)          { Widen565(d, LoadPixel16(s)); d[3] = 255; }
    static void Fill(uint8_t* d, unsigned p)                { Widen565(d, p & 0xFFFF); d[3] = 255; }
    static void CopyAlpha(uint8_t* d, const uint8_t* s, uint32_t a) { Widen565(d, LoadPixel16(s)); d[3] = uint8_t(a); }
    static void FillAlpha(uint8_t* d, unsigned p, uint32_t a) { Widen565(d, p & 0xFFFF); d[3] = uint8_t(a); }
};

// The current lookup's row is the source (light or bias), its column the destination.
template <int Mix>
struct COpsLookup64K {
    enum { kSource = 1, kDest = 1 };
    // Row(s) gives the offset of the lookup row for source byte s. For Mix 80, 60, 40 or 20 the
    // offset is read from the matching TransMul table; for any other Mix it is s * 256, so
    // COpsLookup64K<0> reads pCurLookup[s * 256 + d].
    static uint32_t Row(uint32_t s) {
        switch (Mix) {
        case 80: return CBlitType::TransMul80Shift8[s];
        case 60: return CBlitType::TransMul60Shift8[s];
        case 40: return CBlitType::TransMul40Shift8[s];
        case 20: return CBlitType::TransMul20Shift8[s];
        default: return s * 256;
        }
    }
    // The row offsets are meant to be multiples of 256; the mask keeps any other value inside the lookup.
    static uint8_t At(uint32_t s, uint32_t d)               { return CGenericUsePaletteStrip::pCurLookup[(Row(s) + d) & 0xFFFF]; }
    // The destination byte is read before it is overwritten, because it picks the column.
    static void Copy(uint8_t* d, const uint8_t* s)          { *d = At(*s, *d); }
    static void Fill(uint8_t* d, unsigned p)                { *d = At(p & 0xFF, *d); }
};

struct COpsAmplify16To16 {
    enum { kSource = 2, kDest = 2 };
    static uint32_t Amplify(uint32_t d, uint32_t s) {
        // Example: destination red 10 with source red 10 reads pAddAndClampRedLookup[10 * 32 +
        // 10], which FillAmplifyLightStripTables set to 13 << 11. Green is read as the top five of
        // its six bits (bits 6-10) and written back at bit 6, so bit 5 of the result is 0.
        return pAddAndClampRedLookup[(d >> 11) * 32 + (s >> 11)]
             | pAddAndClampGreenLookup[((d >> 6) & 31) * 32 + ((s >> 6) & 31)]
             | pAddAndClampBlueLookup[(d & 31) * 32 + (s & 31)];
    }
    static void Copy(uint8_t* d, const uint8_t* s)          { StorePixel16(d, Amplify(LoadPixel16(d), LoadPixel16(s))); }
    static void Fill(uint8_t* d, unsigned p)                { StorePixel16(d, Amplify(LoadPixel16(d), p & 0xFFFF)); }
};

// Shadow: every rule darkens toward black; the source colour plays no part.
const uint32_t kShadowAlpha = 100;
struct COpsAsShadow16To16 {
    enum { kSource = 2, kDest = 2 };
    // Mixing with 0 at kShadowAlpha darkens the destination by that share. The source row and the
    // fill value are both ignored. Only FillAlpha has an alpha form; the copy-alpha shadow strips
    // take other paths.
    static void Copy(uint8_t* d, const uint8_t*)            { StorePixel16(d, Mix565(LoadPixel16(d), 0, kShadowAlpha)); }
    static void Fill(uint8_t* d, unsigned)                  { StorePixel16(d, Mix565(LoadPixel16(d), 0, kShadowAlpha)); }
    static void FillAlpha(uint8_t* d, unsigned, uint32_t a) { StorePixel16(d, Mix565(LoadPixel16(d), 0, a)); }
};

// The shadow onto 32-bit pixels: each colour byte moves the shadow's way toward
// black (a step rounded down, as the 32-bit mixes do); the fourth byte is kept.
inline void DarkenPixel32(uint8_t* d, uint32_t a) {
    d[0] = MixChannelFloor256(d[0], 0, a);
    d[1] = MixChannelFloor256(d[1], 0, a);
    d[2] = MixChannelFloor256(d[2], 0, a);
}

// count pixels darkened by one strength, four a step where SSE2 is built in.
// d - ceil(d * a / 256) is floor(d * (256 - a) / 256): each byte is widened into
// the high half of a 16-bit lane and the high half of its product with 256 - a
// kept; the fourth byte's lane is multiplied by 256 and comes back unchanged.
inline void DarkenRun32(uint8_t* d, uint32_t a, unsigned count) {
    unsigned i = 0;
    // The AVX2 helper returns how many pixels it drew. The SSE2 loop and then the byte loop carry
    // on from that point, so the three parts cover the run exactly once between them.
    if (GetStripLevel() >= kStripAVX2)
        i = DarkenRun32AVX2(d, a, count);
#if BRIX_BLEND_SSE2
    // Worked through: byte 200 at a = 100 sits in its lane as 200 * 256 = 51200. The high half of
    // its product with keep = 156 is 7987200 >> 16 = 121, and floor(200 * 156 / 256) is also 121.
    const short keep = short(256 - a);
    const __m128i factors = _mm_setr_epi16(keep, keep, keep, 256, keep, keep, keep, 256);
    const __m128i zero = _mm_setzero_si128();
    // Each step handles four 32-bit pixels, 16 bytes. Loads and stores are unaligned, so d need
    // not be aligned.
    for (; i + 4 <= count; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + 4 * i);
        const __m128i v = _mm_loadu_si128(p);
        // Interleaving zero first puts each byte in the high half of its 16-bit lane, giving d *
        // 256 for the multiply.
        const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, v), factors);
        const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, v), factors);
        // No result exceeds its input byte, so the saturating pack loses nothing.
        _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
    }
#endif
    // Pixels left after the four-pixel steps, or the whole run when no vector path ran, take the
    // byte rule.
    for (; i < count; ++i)
        DarkenPixel32(d + 4 * i, a);
}

struct COpsAlphaOnly16To8 {
    enum { kSource = 2, kDest = 1 };
    // Writes only an 8-bit alpha per pixel and ignores the colour: the opaque forms write 255, and
    // the alpha forms write the pixel or run alpha unchanged.
    static void Copy(uint8_t* d, const uint8_t*)            { *d = 255; }
    static void Fill(uint8_t* d, unsigned)                  { *d = 255; }
    static void CopyAlpha(uint8_t* d, const uint8_t*, uint32_t a) { *d = uint8_t(a); }
    static void FillAlpha(uint8_t* d, unsigned, uint32_t a) { *d = uint8_t(a); }
};

struct COpsNoBlend16To16 {
    enum { kSource = 2, kDest = 2 };
    // The alpha is ignored: each pixel the strip reaches is copied or filled unchanged.
    static void CopyAlpha(uint8_t* d, const uint8_t* s, uint32_t) { StorePixel16(d, LoadPixel16(s)); }
    static void FillAlpha(uint8_t* d, unsigned p, uint32_t) { StorePixel16(d, p & 0xFFFF); }
};

// ---- Run loops shared by every family --------------------------------------

template <class O> inline void CopyRun(void* destination, const void* source, unsigned count) {
    uint8_t* d = static_cast<uint8_t*>(destination);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    // Pixel i sits at byte offset i * kDest in the destination and i * kSource in the source.
    for (unsigned i = 0; i < count; ++i)
        O::Copy(d + i * O::kDest, s + i * O::kSource);
}
template <class O> inline void FillRun(void* destination, unsigned pixel, unsigned count) {
    uint8_t* d = static_cast<uint8_t*>(destination);
    for (unsigned i = 0; i < count; ++i)
        O::Fill(d + i * O::kDest, pixel);
}
template <class O> inline void CopyAlphaRun(void* destination, const void* source, const unsigned char* alpha,
                                            unsigned count) {
    uint8_t* d = static_cast<uint8_t*>(destination);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    for (unsigned i = 0; i < count; ++i)
        O::CopyAlpha(d + i * O::kDest, s + i * O::kSource, alpha[i]);
}
template <class O> inline void FillAlphaRun(void* destination, unsigned pixel, unsigned alpha, unsigned count) {
    uint8_t* d = static_cast<uint8_t*>(destination);
    for (unsigned i = 0; i < count; ++i)
        O::FillAlpha(d + i * O::kDest, pixel, alpha);
}
template <class O> inline void CopyTranslucentOpaqueRun(void* destination, const void* source, unsigned count) {
    uint8_t* d = static_cast<uint8_t*>(destination);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    // Entry 255 of the current opacity row is the alpha a fully opaque pixel gets at the blit's
    // opacity. It is read once for the whole run.
    const uint32_t a = CBlitType::pCurAlphaMullTable[255];
    for (unsigned i = 0; i < count; ++i)
        O::CopyAlpha(d + i * O::kDest, s + i * O::kSource, a);
}
template <class O> inline void CopyTranslucentAlphaRun(void* destination, const void* source,
                                                       const unsigned char* alpha, unsigned count) {
    uint8_t* d = static_cast<uint8_t*>(destination);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    for (unsigned i = 0; i < count; ++i)
        O::CopyAlpha(d + i * O::kDest, s + i * O::kSource, CBlitType::pCurAlphaMullTable[alpha[i]]);
}
template <class O> inline void FillTranslucentOpaqueRun(void* destination, unsigned pixel, unsigned count) {
    // One alpha for the whole run, taken through the opacity row. For COpsPlain16To16 and
    // COps24To32 this lands in their vector FillAlphaRun specialisations.
    FillAlphaRun<O>(destination, pixel, CBlitType::pCurAlphaMullTable[255], count);
}
template <class O> inline void FillTranslucentAlphaRun(void* destination, unsigned pixel, unsigned alpha,
                                                       unsigned count) {
    FillAlphaRun<O>(destination, pixel, CBlitType::pCurAlphaMullTable[alpha], count);
}

// The plain 16-bit mixes go through the shared run code a vector at a time.
template <> inline void CopyAlphaRun<COpsPlain16To16>(void* destination, const void* source,
                                                      const unsigned char* alpha, unsigned count) {
    // kPixelAlpha: pixel i mixes by alpha[i]; no fill value and no opacity row are needed.
    Mix565Run<true, kPixelAlpha>(static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(source), 0, alpha,
                                 0, nullptr, count);
}
template <> inline void FillAlphaRun<COpsPlain16To16>(void* destination, unsigned pixel, unsigned alpha,
                                                      unsigned count) {
    // kRunAlpha: one alpha for all count pixels and no source row; the fill is masked to 16 bits.
    Mix565Run<false, kRunAlpha>(static_cast<uint8_t*>(destination), nullptr, pixel & 0xFFFF, nullptr, alpha,
                                nullptr, count);
}
template <> inline void CopyTranslucentOpaqueRun<COpsPlain16To16>(void* destination, const void* source,
                                                                  unsigned count) {
    // The run alpha is entry 255 of the opacity row, the same value the generic form reads.
    Mix565Run<true, kRunAlpha>(static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(source), 0, nullptr,
                               CBlitType::pCurAlphaMullTable[255], nullptr, count);
}
template <> inline void CopyTranslucentAlphaRun<COpsPlain16To16>(void* destination, const void* source,
                                                                 const unsigned char* alpha, unsigned count) {
    // kPixelAlphaThroughRow: pixel i mixes by pCurAlphaMullTable[alpha[i]].
    Mix565Run<true, kPixelAlphaThroughRow>(static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(source), 0,
                                           alpha, 0, CBlitType::pCurAlphaMullTable, count);
}

#if BRIX_BLEND_SSE2
// Four packed 24-bit pixels from twelve bytes, each in the low three bytes of a
// 32-bit lane; the lanes' top bytes are left undefined.
inline __m128i Load4Pixels24(const uint8_t* s) {
    // Reads exactly twelve bytes (eight bytes, then four from s + 8), so it never reaches past the
    // fourth pixel.
    const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
                                         _mm_cvtsi32_si128(int(LoadWord32(s + 8))));
    // Byte shifts of 3, 6 and 9 bring pixels 1, 2 and 3 to the bottom. Lane k then holds pixel k
    // in its low three bytes plus one byte after it, which the callers clear or mix by 0.
    const __m128i p01 = _mm_unpacklo_epi32(v, _mm_srli_si128(v, 3));
    const __m128i p23 = _mm_unpacklo_epi32(_mm_srli_si128(v, 6), _mm_srli_si128(v, 9));
    return _mm_unpacklo_epi64(p01, p23);
}
#endif

// Opaque 24-bit colour into 32-bit pixels, four a step: the fourth byte is kept.
template <bool FromRow>
inline void Put24To32Run(uint8_t* d, const uint8_t* source, uint32_t fill, unsigned count) {
    // On the AVX2 level the helper draws the whole run, and nothing here runs after it.
    if (GetStripLevel() >= kStripAVX2)
        return Put24To32RunAVX2(d, FromRow ? source : nullptr, fill, count);
    unsigned i = 0;
#if BRIX_BLEND_SSE2
    // keep selects each destination pixel's fourth byte. The colour bytes come from the source
    // with its top byte cleared, or from fill.
    const __m128i keep = _mm_set1_epi32(int(0xFF000000u));
    // fill4 needs fill's top byte to be 0; FillRun<COps24To32> masks fill to 0xFFFFFF before
    // calling.
    const __m128i fill4 = _mm_set1_epi32(int(fill));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = FromRow ? _mm_andnot_si128(keep, Load4Pixels24(source + 3 * i)) : fill4;
        __m128i* dp = reinterpret_cast<__m128i*>(d + 4 * i);
        _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(dp), keep), s));
    }
#endif
    // Pixels left over from the four-pixel steps, or all of them when SSE2 is not built in.
    for (; i < count; ++i) {
        if (FromRow)
            COps24To24::Copy(d + 4 * i, source + 3 * i);
        else
            COps24To24::Fill(d + 4 * i, fill);
    }
}
template <> inline void CopyRun<COps16To32>(void* destination, const void* source, unsigned count) {
    uint8_t* d = static_cast<uint8_t*>(destination);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    // AVX2 widens as many pixels as it reports. The per-pixel loop finishes the rest and writes
    // 255 to each fourth byte.
    const unsigned done = GetStripLevel() >= kStripAVX2 ? Widen16To32RunAVX2(d, s, count) : 0;
    for (unsigned i = done; i < count; ++i)
        COps16To32::Copy(d + 4 * i, s + 2 * i);
}
template <> inline void CopyAlphaRun<COps16To32>(void* destination, const void* source, const unsigned char* alpha,
                                                 unsigned count) {
    uint8_t* d = static_cast<uint8_t*>(destination);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    // On the AVX2 level the helper takes the whole run.
    if (GetStripLevel() >= kStripAVX2)
        return Widen16To32AlphaRunAVX2(d, s, alpha, count);
    for (unsigned i = 0; i < count; ++i)
        COps16To32::CopyAlpha(d + 4 * i, s + 2 * i, alpha[i]);
}
template <> inline void CopyRun<COps24To32>(void* destination, const void* source, unsigned count) {
    Put24To32Run<true>(static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(source), 0, count);
}
template <> inline void FillRun<COps24To32>(void* destination, unsigned pixel, unsigned count) {
    Put24To32Run<false>(static_cast<uint8_t*>(destination), nullptr, pixel & 0xFFFFFF, count);
}

// The 24-bit mix onto 32-bit pixels, four pixels a step; the fourth byte mixes by 0
// and so stays as it was.
template <bool FromRow, EBlendAlpha Kind>
inline void Mix24To32Run(uint8_t* d, const uint8_t* source, uint32_t fill, const uint8_t* alpha, uint32_t runAlpha,
                         const uint32_t* opacityRow, unsigned count) {
    // The AVX2 helper takes the whole run and gets null for whichever alpha input this Kind does
    // not use.
    if (GetStripLevel() >= kStripAVX2)
        return Mix24To32RunAVX2(d, FromRow ? source : nullptr, fill, Kind == kRunAlpha ? nullptr : alpha, runAlpha,
                                Kind == kPixelAlphaThroughRow ? opacityRow : nullptr, count);
    unsigned i = 0;
#if BRIX_BLEND_SSE2
    const __m128i zero = _mm_setzero_si128();
    // All ones in the three colour lanes of each pixel and zero in its fourth lane, so the fourth
    // byte mixes by 0.
    const __m128i colour = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    // runAlpha in the colour lanes; it is used as it stands unless the Kind reads a separate alpha
    // for each pixel.
    const __m128i runA = _mm_and_si128(_mm_set1_epi16(short(runAlpha)), colour);
    const __m128i fill4 = _mm_set1_epi32(int(fill));
    for (; i + 4 <= count; i += 4) {
        // Alphas as 16-bit lanes a0 a0 a0 0 a1 a1 a1 0, then a2 .. a3: the fourth byte mixes by 0.
        __m128i aLow = runA, aHigh = runA;
        if (Kind != kRunAlpha) {
            uint32_t four;
            // kPixelAlpha reads the four alpha bytes at once. The opacity-row form packs four row
            // entries at one byte each, which holds only while the row's entries are below 256.
            if (Kind == kPixelAlpha)
                four = LoadWord32(alpha + i);
            else
                four = opacityRow[alpha[i]] | opacityRow[alpha[i + 1]] << 8 | opacityRow[alpha[i + 2]] << 16 |
                       opacityRow[alpha[i + 3]] << 24;
            // Worked through: alphas a0..a3 become the 16-bit lanes a0 a1 a2 a3 0 0 0 0. Pairing
            // gives a0 a0 a1 a1 a2 a2 a3 a3, and doubling again gives a0 four times then a1 four
            // times for aLow (a2 and a3 for aHigh), before colour zeroes every fourth lane.
            const __m128i a16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(four)), zero);
            const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
            aLow = _mm_and_si128(_mm_unpacklo_epi32(pairs, pairs), colour);
            aHigh = _mm_and_si128(_mm_unpackhi_epi32(pairs, pairs), colour);
        }
        const __m128i s = FromRow ? Load4Pixels24(source + 3 * i) : fill4;
        __m128i* dp = reinterpret_cast<__m128i*>(d + 4 * i);
        const __m128i dv = _mm_loadu_si128(dp);
        // Pixels 0-1 go through the low halves and pixels 2-3 through the high halves.
        // MixTrunc256x8 mixes the 16-bit lanes and the pack returns them to bytes.
        const __m128i lo = MixTrunc256x8(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(s, zero), aLow);
        const __m128i hi = MixTrunc256x8(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(s, zero), aHigh);
        _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) {
        // The tail picks each pixel's alpha by the same Kind rule, then mixes three bytes with
        // COps24To24 and leaves the fourth byte alone.
        const uint32_t a = Kind == kRunAlpha ? runAlpha : Kind == kPixelAlpha ? alpha[i] : opacityRow[alpha[i]];
        if (FromRow)
            COps24To24::CopyAlpha(d + 4 * i, source + 3 * i, a);
        else
            COps24To24::FillAlpha(d + 4 * i, fill, a);
    }
}
template <> inline void CopyAlphaRun<COps24To32>(void* destination, const void* source, const unsigned char* alpha,
                                                 unsigned count) {
    Mix24To32Run<true, kPixelAlpha>(static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(source), 0,
                                    alpha, 0, nullptr, count);
}
template <> inline void FillAlphaRun<COps24To32>(void* destination, unsigned pixel, unsigned alpha, unsigned count) {
    Mix24To32Run<false, kRunAlpha>(static_cast<uint8_t*>(destination), nullptr, pixel & 0xFFFFFF, nullptr, alpha,
                                   nullptr, count);
}
template <> inline void CopyTranslucentOpaqueRun<COps24To32>(void* destination, const void* source, unsigned count) {
    Mix24To32Run<true, kRunAlpha>(static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(source), 0, nullptr,
                                  CBlitType::pCurAlphaMullTable[255], nullptr, count);
}
template <> inline void CopyTranslucentAlphaRun<COps24To32>(void* destination, const void* source,
                                                            const unsigned char* alpha, unsigned count) {
    Mix24To32Run<true, kPixelAlphaThroughRow>(static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(source),
                                              0, alpha, 0, CBlitType::pCurAlphaMullTable, count);
}

// Opaque copies and fills move whole words; the result is the same as pixel by pixel.
inline void CopyBytes(void* destination, const void* source, unsigned count) {
    // With count 0 neither memcpy nor memset is called, so the N = 0 strips and empty runs touch
    // no memory.
    if (count)
        memcpy(destination, source, count);
}
inline void FillBytes(void* destination, unsigned pixel, unsigned count) {
    // memset stores pixel's low byte in every byte, which makes this an 8-bit fill. The 16-bit
    // white strips call it with 0xFF and twice the pixel count.
    if (count)
        memset(destination, int(pixel & 0xFF), count);
}
inline void Fill16(void* destination, uint32_t pixel, unsigned count) {
    // Fills count 16-bit pixels with pixel through FillPixels16.
    FillPixels16(static_cast<uint8_t*>(destination), pixel, count);
}

} // namespace

// ---- The named strips --------------------------------------------------------

#define BRIX_DEFINE_COPY(Name, Body) \
    void Name::DoStrip(void* destination, const void* source, unsigned int count) { Body(destination, source, count); }
// Each macro defines one class's DoStrip by passing the caller's arguments to Body; the general
// forms pass count through unchanged.
#define BRIX_DEFINE_FILL(Name, Body) \
    void Name::DoStrip(void* destination, unsigned int pixel, unsigned int count) { Body(destination, pixel, count); }
#define BRIX_DEFINE_COPY_ALPHA(Name, Body) \
    void Name::DoStrip(void* destination, const void* source, const unsigned char* alpha, unsigned int count) \
    { Body(destination, source, alpha, count); }
#define BRIX_DEFINE_FILL_ALPHA(Name, Body) \
    void Name::DoStrip(void* destination, unsigned int pixel, unsigned char alpha, unsigned int count) \
    { Body(destination, pixel, alpha, count); }
// Fixed-length instances: the same loop with N known at compile time.
#define BRIX_DEFINE_CONST_COPY(Name, Body) \
    template <unsigned N> void Name<N>::DoStrip(void* destination, const void* source, unsigned int) \
    { Body(destination, source, N); }
// The fixed-length forms ignore the count argument and always draw N pixels, so a caller must pick
// the entry whose N equals the run's length.
#define BRIX_DEFINE_CONST_FILL(Name, Body) \
    template <unsigned N> void Name<N>::DoStrip(void* destination, unsigned int pixel, unsigned int) \
    { Body(destination, pixel, N); }
#define BRIX_DEFINE_CONST_COPY_ALPHA(Name, Body) \
    template <unsigned N> void Name<N>::DoStrip(void* destination, const void* source, const unsigned char* alpha, \
                                                unsigned int) { Body(destination, source, alpha, N); }
#define BRIX_DEFINE_CONST_FILL_ALPHA(Name, Body) \
    template <unsigned N> void Name<N>::DoStrip(void* destination, unsigned int pixel, unsigned char alpha, \
                                                unsigned int) { Body(destination, pixel, alpha, N); }

// Each pair macro defines a general strip and its fixed-length template from one Body.
#define BRIX_PAIR_COPY(General, Const, Body) BRIX_DEFINE_COPY(General, Body) BRIX_DEFINE_CONST_COPY(Const, Body)
#define BRIX_PAIR_FILL(General, Const, Body) BRIX_DEFINE_FILL(General, Body) BRIX_DEFINE_CONST_FILL(Const, Body)
#define BRIX_PAIR_COPY_ALPHA(General, Const, Body) \
    BRIX_DEFINE_COPY_ALPHA(General, Body) BRIX_DEFINE_CONST_COPY_ALPHA(Const, Body)
#define BRIX_PAIR_FILL_ALPHA(General, Const, Body) \
    BRIX_DEFINE_FILL_ALPHA(General, Body) BRIX_DEFINE_CONST_FILL_ALPHA(Const, Body)

// The opaque 8-bit strips move bytes directly; the mixed 8-bit strips go pixel by pixel through
// the 65,536-byte tables.
BRIX_PAIR_COPY(CCopyOpaqueStrip8To8, CConstCopyOpaqueStrip8To8, CopyBytes)
BRIX_PAIR_FILL(CFillOpaqueStrip8To8, CConstFillOpaqueStrip8To8, FillBytes)
BRIX_PAIR_COPY(CCopyStrip8To8Mix80_20, CConstCopyStrip8To8Mix80_20, CopyRun<COpsMix80_20>)
BRIX_PAIR_FILL(CFillStrip8To8Mix80_20, CConstFillStrip8To8Mix80_20, FillRun<COpsMix80_20>)
BRIX_PAIR_COPY(CCopyStrip8To8Mix60_40, CConstCopyStrip8To8Mix60_40, CopyRun<COpsMix60_40>)
BRIX_PAIR_FILL(CFillStrip8To8Mix60_40, CConstFillStrip8To8Mix60_40, FillRun<COpsMix60_40>)
BRIX_PAIR_COPY(CCopyStrip8To8Mix40_60, CConstCopyStrip8To8Mix40_60, CopyRun<COpsMix40_60>)
BRIX_PAIR_FILL(CFillStrip8To8Mix40_60, CConstFillStrip8To8Mix40_60, FillRun<COpsMix40_60>)
BRIX_PAIR_COPY(CCopyStrip8To8Mix20_80, CConstCopyStrip8To8Mix20_80, CopyRun<COpsMix20_80>)
BRIX_PAIR_FILL(CFillStrip8To8Mix20_80, CConstFillStrip8To8Mix20_80, FillRun<COpsMix20_80>)

BRIX_DEFINE_COPY(CCopyOpaqueStrip8To16, CopyRun<COps8To16>)
BRIX_DEFINE_FILL(CFillOpaqueStrip8To16, FillRun<COps8To16>)

namespace {
// Copies 2 bytes per pixel; the opaque 16-bit copy needs no arithmetic.
inline void Copy16(void* destination, const void* source, unsigned count) { CopyBytes(destination, source, 2 * count); }
}

// Defines the eight strip kinds of one family, each in a general and a fixed-length form: opaque
// copy and fill, per-pixel alpha copy and run-alpha fill, and the translucent forms of all four.
// Only the two opaque bodies are passed in; the other six come from the run templates applied to
// Ops.
#define BRIX_EIGHT_PAIRS(Ops, CopyOpaque, FillOpaque, CO, FO, CA, FA, CTO, FTO, CTA, FTA, KCO, KFO, KCA, KFA, KCTO, \
                         KFTO, KCTA, KFTA) \
    BRIX_PAIR_COPY(CO, KCO, CopyOpaque) \
    BRIX_PAIR_FILL(FO, KFO, FillOpaque) \
    BRIX_PAIR_COPY_ALPHA(CA, KCA, CopyAlphaRun<Ops>) \
    BRIX_PAIR_FILL_ALPHA(FA, KFA, FillAlphaRun<Ops>) \
    BRIX_PAIR_COPY(CTO, KCTO, CopyTranslucentOpaqueRun<Ops>) \
    BRIX_PAIR_FILL(FTO, KFTO, FillTranslucentOpaqueRun<Ops>) \
    BRIX_PAIR_COPY_ALPHA(CTA, KCTA, CopyTranslucentAlphaRun<Ops>) \
    BRIX_PAIR_FILL_ALPHA(FTA, KFTA, FillTranslucentAlphaRun<Ops>)

// The plain 16-bit family: opaque runs copy bytes or fill through FillPixels16, and the mixed runs
// reach the vector specialisations for COpsPlain16To16.
BRIX_EIGHT_PAIRS(COpsPlain16To16, Copy16, Fill16,
                 CCopyOpaqueStrip16To16, CFillOpaqueStrip16To16, CCopyAlphaStrip16To16, CFillAlphaStrip16To16,
                 CCopyTranslucentOpaqueStrip16To16, CFillTranslucentOpaqueStrip16To16,
                 CCopyTranslucentAlphaStrip16To16, CFillTranslucentAlphaStrip16To16,
                 CConstCopyOpaqueStrip16To16, CConstFillOpaqueStrip16To16, CConstCopyAlphaStrip16To16,
                 CConstFillAlphaStrip16To16, CConstCopyTranslucentOpaque16To16,
                 CConstFillTranslucentOpaqueStrip16To16, CConstCopyTranslucentAlphaStrip16To16,
                 CConstFillTranslucentAlphaStrip16To16)

namespace {
// Converts the fill to 555 once and then fills whole words, which gives the same pixels as
// COps16To15::Fill applied one by one.
inline void Fill16To15(void* destination, unsigned pixel, unsigned count) { Fill16(destination, To555(pixel & 0xFFFF), count); }
}
// The 16-to-15 family converts its opaque copies pixel by pixel but converts its fills only once.
BRIX_EIGHT_PAIRS(COps16To15, CopyRun<COps16To15>, Fill16To15,
                 CCopyOpaqueStrip16To15, CFillOpaqueStrip16To15, CCopyAlphaStrip16To15, CFillAlphaStrip16To15,
                 CCopyTranslucentOpaqueStrip16To15, CFillTranslucentOpaqueStrip16To15,
                 CCopyTranslucentAlphaStrip16To15, CFillTranslucentAlphaStrip16To15,
                 CConstCopyOpaqueStrip16To15, CConstFillOpaqueStrip16To15, CConstCopyAlphaStrip16To15,
                 CConstFillAlphaStrip16To15, CConstCopyTranslucentOpaque16To15,
                 CConstFillTranslucentOpaqueStrip16To15, CConstCopyTranslucentAlphaStrip16To15,
                 CConstFillTranslucentAlphaStrip16To15)

namespace {
// Copies 3 bytes per pixel.
inline void Copy24(void* destination, const void* source, unsigned count) { CopyBytes(destination, source, 3 * count); }
}
// The 24-bit opaque fill keeps the three-byte loop, because FillBytes can repeat only a single
// byte.
BRIX_EIGHT_PAIRS(COps24To24, Copy24, FillRun<COps24To24>,
                 CCopyOpaqueStrip24To24, CFillOpaqueStrip24To24, CCopyAlphaStrip24To24, CFillAlphaStrip24To24,
                 CCopyTranslucentOpaqueStrip24To24, CFillTranslucentOpaqueStirp24To24,
                 CCopyTranslucentAlphaStrip24To24, CFillTranslucentAlphaStrip24To24,
                 CConstCopyOpaqueStrip24To24, CConstFillOpaqueStrip24To24, CConstCopyAlphaStrip24To24,
                 CConstFillAlphaStrip24To24, CConstCopyTranslucentOpaque24To24,
                 CConstFillTranslucentOpaqueStrip24To24, CConstCopyTranslucentAlphaStrip24To24,
                 CConstFillTranslucentAlphaStrip24To24)

BRIX_DEFINE_COPY(CCopyOpaqueStrip24To32, CopyRun<COps24To32>)
BRIX_DEFINE_FILL(CFillOpaqueStrip24To32, FillRun<COps24To32>)
BRIX_DEFINE_COPY_ALPHA(CCopyAlphaStrip24To32, CopyAlphaRun<COps24To32>)
BRIX_DEFINE_FILL_ALPHA(CFillAlphaStrip24To32, FillAlphaRun<COps24To32>)
BRIX_DEFINE_COPY(CCopyTranslucentOpaqueStrip24To32, CopyTranslucentOpaqueRun<COps24To32>)
BRIX_DEFINE_FILL(CFillTranslucentOpaqueStrip24To32, FillTranslucentOpaqueRun<COps24To32>)
BRIX_DEFINE_COPY_ALPHA(CCopyTranslucentAlphaStrip24To32, CopyTranslucentAlphaRun<COps24To32>)
BRIX_DEFINE_FILL_ALPHA(CFillTranslucentAlphaStrip24To32, FillTranslucentAlphaRun<COps24To32>)

BRIX_DEFINE_COPY(CCopyOpaqueStrip16To24, CopyRun<COps16To24>)
BRIX_DEFINE_FILL(CFillOpaqueStrip16To24, FillRun<COps16To24>)
BRIX_DEFINE_COPY_ALPHA(CCopyAlphaStrip16To24NoBlend, CopyAlphaRun<COps16To24>)
BRIX_DEFINE_FILL_ALPHA(CFillAlphaStrip16To24NoBlend, FillAlphaRun<COps16To24>)
BRIX_DEFINE_COPY(CCopyOpaqueStrip16To32, CopyRun<COps16To32>)
BRIX_DEFINE_FILL(CFillOpaqueStrip16To32, FillRun<COps16To32>)
BRIX_DEFINE_COPY_ALPHA(CCopyAlphaStrip16To32NoBlend, CopyAlphaRun<COps16To32>)
BRIX_DEFINE_FILL_ALPHA(CFillAlphaStrip16To32NoBlend, FillAlphaRun<COps16To32>)

namespace {
inline uint32_t Widened565(uint32_t v, uint32_t alpha) {
    uint8_t bytes[4];
    // Packs the widened colour, with alpha as the fourth byte, into one word in memory order for
    // Over32.
    Widen565(bytes, v);
    bytes[3] = uint8_t(alpha);
    return LoadWord32(bytes);
}

// count 16-bit source pixels widened and drawn over the destination, pixel i
// with the alpha alphaOf(i).
template <class AlphaOf>
inline void OverWidened(void* destination, const void* source, unsigned count, AlphaOf alphaOf) {
    uint8_t* d = static_cast<uint8_t*>(destination);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    // Each destination word is read, combined with the widened source pixel by Over32, and written
    // back.
    for (unsigned i = 0; i < count; ++i)
        StoreWord32(d + 4 * i, Over32(LoadWord32(d + 4 * i), Widened565(LoadPixel16(s + 2 * i), alphaOf(i))));
}
} // namespace

void CCopyAlphaStrip16To32Over::DoStrip(void* destination, const void* source, const unsigned char* alpha,
                                        unsigned int count) {
    // Pixel i uses its own alpha byte.
    OverWidened(destination, source, count, [alpha](unsigned i) { return uint32_t(alpha[i]); });
}
void CFillAlphaStrip16To32Over::DoStrip(void* destination, unsigned int pixel, unsigned char alpha,
                                        unsigned int count) {
    uint8_t* d = static_cast<uint8_t*>(destination);
    // The fill pixel and alpha are the same for every pixel, so the word is built once, outside
    // the loop.
    const uint32_t over = Widened565(pixel & 0xFFFF, alpha);
    for (unsigned i = 0; i < count; ++i)
        StoreWord32(d + 4 * i, Over32(LoadWord32(d + 4 * i), over));
}
void CCopyTranslucentOpaqueStrip16To32Over::DoStrip(void* destination, const void* source, unsigned int count) {
    // Every pixel gets entry 255 of the opacity row.
    const uint32_t alpha = CBlitType::pCurAlphaMullTable[255];
    OverWidened(destination, source, count, [alpha](unsigned) { return alpha; });
}
void CFillTranslucentOpaqueStrip16To32Over::DoStrip(void* destination, unsigned int pixel, unsigned int count) {
    // Passes the row entry as a byte to the alpha fill, so this runs the same loop as a run-alpha
    // fill.
    CFillAlphaStrip16To32Over::DoStrip(destination, pixel, uint8_t(CBlitType::pCurAlphaMullTable[255]), count);
}
void CCopyTranslucentAlphaStrip16To32Over::DoStrip(void* destination, const void* source, const unsigned char* alpha,
                                                   unsigned int count) {
    // The row pointer is read once and captured, so the whole run uses one opacity row.
    const uint32_t* const row = CBlitType::pCurAlphaMullTable;
    OverWidened(destination, source, count, [alpha, row](unsigned i) { return row[alpha[i]]; });
}
void CFillTranslucentAlphaStrip16To32Over::DoStrip(void* destination, unsigned int pixel, unsigned char alpha,
                                                   unsigned int count) {
    // The run's alpha goes through the opacity row before the fill.
    CFillAlphaStrip16To32Over::DoStrip(destination, pixel, uint8_t(CBlitType::pCurAlphaMullTable[alpha]), count);
}

// COpsLookup64K<0> indexes pCurLookup by source row and destination column directly; the mixed
// forms take their row offsets from the TransMul tables.
BRIX_DEFINE_COPY(CCopyOpaqueStripLookup64K8To8, CopyRun<COpsLookup64K<0>>)
BRIX_DEFINE_FILL(CFillOpaqueStripLookup64K8To8, FillRun<COpsLookup64K<0>>)
BRIX_DEFINE_COPY(CCopyOpaqueStripLookup64K8To8Mix80_20, CopyRun<COpsLookup64K<80>>)
BRIX_DEFINE_FILL(CFillOpaqueStripLookup64K8To8Mix80_20, FillRun<COpsLookup64K<80>>)
BRIX_DEFINE_COPY(CCopyOpaqueStripLookup64K8To8Mix60_40, CopyRun<COpsLookup64K<60>>)
BRIX_DEFINE_FILL(CFillOpaqueStripLookup64K8To8Mix60_40, FillRun<COpsLookup64K<60>>)
BRIX_DEFINE_COPY(CCopyOpaqueStripLookup64K8To8Mix40_60, CopyRun<COpsLookup64K<40>>)
BRIX_DEFINE_FILL(CFillOpaqueStripLookup64K8To8Mix40_60, FillRun<COpsLookup64K<40>>)
BRIX_DEFINE_COPY(CCopyOpaqueStripLookup64K8To8Mix20_80, CopyRun<COpsLookup64K<20>>)
BRIX_DEFINE_FILL(CFillOpaqueStripLookup64K8To8Mix20_80, FillRun<COpsLookup64K<20>>)

BRIX_DEFINE_COPY(CCopyOpaqueStripAmplify16To16, CopyRun<COpsAmplify16To16>)
BRIX_DEFINE_FILL(CFillOpaqueStripAmplify16To16, FillRun<COpsAmplify16To16>)

void CCopyAlphaStrip16To16White::DoStrip(void* destination, const void*, const unsigned char*, unsigned int count) {
    // Source and alpha are ignored: every byte becomes 0xFF, so each of the count 16-bit pixels is
    // all ones.
    FillBytes(destination, 0xFF, 2 * count);
}
void CFillAlphaStrip16To16White::DoStrip(void* destination, unsigned int, unsigned char, unsigned int count) {
    FillBytes(destination, 0xFF, 2 * count);
}

// The opaque 16-bit shadow strips darken by kShadowAlpha; the source and the fill value are
// ignored.
BRIX_DEFINE_COPY(CCopyOpaqueStripAsShadow16To16, CopyRun<COpsAsShadow16To16>)
BRIX_DEFINE_FILL(CFillOpaqueStripAsShadow16To16, FillRun<COpsAsShadow16To16>)

// Works through the shadow blit type's opacity so the alpha lands on the shadow's
// own strength; the black row stands in for the source colour.
void CCopyAlphaStripAsShadow16To16::DoStrip(void* destination, const void*, const unsigned char* alpha,
                                            unsigned int count) {
    // A source row of zeros, black in 565, stands in for the source. It holds 640 pixels, so
    // longer runs are cut to 640.
    static const uint16_t TempBits[640] = {};
    if (count > 640)
        count = 640;
    // 0.390625 is 100 / 256, the share that kShadowAlpha gives.
    BlitAsShadowBlit.SetOpacity(0.390625f);
    // The current opacity row becomes pAlphaMullTable's row for that opacity, and pixel i then
    // mixes in black at row[alpha[i]].
    CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[BlitAsShadowBlit.GetOpacity255()];
    CopyTranslucentAlphaRun<COpsPlain16To16>(destination, TempBits, alpha, count);
    // The opacity is set back to 1 afterwards; pCurAlphaMullTable is left on the shadow's row.
    BlitAsShadowBlit.SetOpacity(1.0f);
}
void CFillAlphaStripAsShadow16To16::DoStrip(void* destination, unsigned int pixel, unsigned char alpha,
                                            unsigned int count) {
    // Example: alpha 255 gives 255 * 100 / 256 = 99, and alpha 128 gives 50.
    FillAlphaRun<COpsAsShadow16To16>(destination, pixel, alpha * kShadowAlpha / 256, count);
}

void CCopyOpaqueStripAsShadow16To32::DoStrip(void* destination, const void*, unsigned int count) {
    // Source and fill are ignored; with keep = 156 each colour byte becomes floor(d * 156 / 256).
    DarkenRun32(static_cast<uint8_t*>(destination), kShadowAlpha, count);
}
void CFillOpaqueStripAsShadow16To32::DoStrip(void* destination, unsigned int, unsigned int count) {
    DarkenRun32(static_cast<uint8_t*>(destination), kShadowAlpha, count);
}
// Soft edges at the shadow's share of their alpha, one rule for runs and single
// pixels (full alpha gives the opaque strength).
void CCopyAlphaStripAsShadow16To32::DoStrip(void* destination, const void*, const unsigned char* alpha,
                                            unsigned int count) {
    uint8_t* d = static_cast<uint8_t*>(destination);
    for (unsigned i = 0; i < count; ++i)
        DarkenPixel32(d + 4 * i, alpha[i] * kShadowAlpha / 255);
}
void CFillAlphaStripAsShadow16To32::DoStrip(void* destination, unsigned int, unsigned char alpha, unsigned int count) {
    // One alpha for the whole run, so the run can take the vector darkening.
    DarkenRun32(static_cast<uint8_t*>(destination), alpha * kShadowAlpha / 255, count);
}

// The increased-gamma family has all eight kinds but only general forms; each raises the source
// before it is copied or mixed.
BRIX_DEFINE_COPY(CCopyOpaqueIncreasedGammaStrip16To16, CopyRun<COpsGamma16To16>)
BRIX_DEFINE_FILL(CFillOpaqueIncreasedGammaStrip16To16, FillRun<COpsGamma16To16>)
BRIX_DEFINE_COPY_ALPHA(CCopyAlphaIncreasedGammaStrip16To16, CopyAlphaRun<COpsGamma16To16>)
BRIX_DEFINE_FILL_ALPHA(CFillAlphaIncreasedGammaStrip16To16, FillAlphaRun<COpsGamma16To16>)
BRIX_DEFINE_COPY(CCopyTranslucentOpaqueIncreasedGammaStrip16To16, CopyTranslucentOpaqueRun<COpsGamma16To16>)
BRIX_DEFINE_FILL(CFillTranslucentOpaqueIncreasedGammaStrip16To16, FillTranslucentOpaqueRun<COpsGamma16To16>)
BRIX_DEFINE_COPY_ALPHA(CCopyTranslucentAlphaIncreasedGammaStrip16To16, CopyTranslucentAlphaRun<COpsGamma16To16>)
BRIX_DEFINE_FILL_ALPHA(CFillTranslucentAlphaIncreasedGammaStrip16To16, FillTranslucentAlphaRun<COpsGamma16To16>)

BRIX_DEFINE_COPY(CCopyOpaqueStripAlphaOnly16To8, CopyRun<COpsAlphaOnly16To8>)
BRIX_DEFINE_FILL(CFillOpaqueStripAlphaOnly16To8, FillRun<COpsAlphaOnly16To8>)
BRIX_DEFINE_COPY_ALPHA(CCopyAlphaStripAlphaOnly16To8, CopyAlphaRun<COpsAlphaOnly16To8>)
BRIX_DEFINE_FILL_ALPHA(CFillAlphaStripAlphaOnly16To8, FillAlphaRun<COpsAlphaOnly16To8>)
BRIX_DEFINE_COPY_ALPHA(CCopyAlphaStripNoBlend16To16, CopyAlphaRun<COpsNoBlend16To16>)
namespace {
// The alpha is ignored, leaving a plain 16-bit fill.
inline void FillNoBlend16(void* destination, unsigned pixel, unsigned, unsigned count) { Fill16(destination, pixel, count); }
}
BRIX_DEFINE_FILL_ALPHA(CFillAlphaStripNoBlend16To16, FillNoBlend16)

// ---- The tables --------------------------------------------------------------

#define BRIX_CONST_ENTRIES(C) { &C<0>::DoStrip, &C<1>::DoStrip, &C<2>::DoStrip, &C<3>::DoStrip, &C<4>::DoStrip, \
    &C<5>::DoStrip, &C<6>::DoStrip, &C<7>::DoStrip, &C<8>::DoStrip, &C<9>::DoStrip, &C<10>::DoStrip, \
    &C<11>::DoStrip, &C<12>::DoStrip, &C<13>::DoStrip, &C<14>::DoStrip, &C<15>::DoStrip, &C<16>::DoStrip }
#define BRIX_INSTANTIATE(C) template class C<0>; template class C<1>; template class C<2>; template class C<3>; \
    template class C<4>; template class C<5>; template class C<6>; template class C<7>; template class C<8>; \
    template class C<9>; template class C<10>; template class C<11>; template class C<12>; template class C<13>; \
    template class C<14>; template class C<15>; template class C<16>
#define BRIX_CONST_TABLE(Type, Table, C) BRIX_INSTANTIATE(C); Type Table[64] = BRIX_CONST_ENTRIES(C)

BRIX_CONST_TABLE(CCopyStripFunc, CopyOpaqueStripFuncTable8To8, CConstCopyOpaqueStrip8To8);
// Each BRIX_CONST_TABLE explicitly instantiates C<0> to C<16>, so their DoStrip definitions in
// this file are emitted. It then starts a 64-entry table with those strips at entries 0 to 16; the
// later entries start null until FillBlitTransStripTables fills them.
BRIX_CONST_TABLE(CFillStripFunc, FillOpaqueStripFuncTable8To8, CConstFillOpaqueStrip8To8);
BRIX_CONST_TABLE(CCopyStripFunc, CopyStripFuncTable8To8Mix80_20, CConstCopyStrip8To8Mix80_20);
BRIX_CONST_TABLE(CFillStripFunc, FillStripFuncTable8To8Mix80_20, CConstFillStrip8To8Mix80_20);
BRIX_CONST_TABLE(CCopyStripFunc, CopyStripFuncTable8To8Mix60_40, CConstCopyStrip8To8Mix60_40);
BRIX_CONST_TABLE(CFillStripFunc, FillStripFuncTable8To8Mix60_40, CConstFillStrip8To8Mix60_40);
BRIX_CONST_TABLE(CCopyStripFunc, CopyStripFuncTable8To8Mix40_60, CConstCopyStrip8To8Mix40_60);
BRIX_CONST_TABLE(CFillStripFunc, FillStripFuncTable8To8Mix40_60, CConstFillStrip8To8Mix40_60);
BRIX_CONST_TABLE(CCopyStripFunc, CopyStripFuncTable8To8Mix20_80, CConstCopyStrip8To8Mix20_80);
BRIX_CONST_TABLE(CFillStripFunc, FillStripFuncTable8To8Mix20_80, CConstFillStrip8To8Mix20_80);

// Eight fixed-length tables per family, named by kind and Suffix, in the same order as
// BRIX_EIGHT_PAIRS.
#define BRIX_EIGHT_CONST_TABLES(Suffix, KCO, KFO, KCA, KFA, KCTO, KFTO, KCTA, KFTA) \
    BRIX_CONST_TABLE(CCopyStripFunc, CopyOpaqueStripFuncTable##Suffix, KCO); \
    BRIX_CONST_TABLE(CFillStripFunc, FillOpaqueStripFuncTable##Suffix, KFO); \
    BRIX_CONST_TABLE(CCopyAlphaStripFunc, CopyAlphaStripFuncTable##Suffix, KCA); \
    BRIX_CONST_TABLE(CFillAlphaStripFunc, FillAlphaStripFuncTable##Suffix, KFA); \
    BRIX_CONST_TABLE(CCopyStripFunc, CopyTranslucentOpaqueStripFuncTable##Suffix, KCTO); \
    BRIX_CONST_TABLE(CFillStripFunc, FillTranslucentOpaqueStripFuncTable##Suffix, KFTO); \
    BRIX_CONST_TABLE(CCopyAlphaStripFunc, CopyTranslucentAlphaStripFuncTable##Suffix, KCTA); \
    BRIX_CONST_TABLE(CFillAlphaStripFunc, FillTranslucentAlphaStripFuncTable##Suffix, KFTA)

BRIX_EIGHT_CONST_TABLES(16To16, CConstCopyOpaqueStrip16To16, CConstFillOpaqueStrip16To16, CConstCopyAlphaStrip16To16,
                        CConstFillAlphaStrip16To16, CConstCopyTranslucentOpaque16To16,
                        CConstFillTranslucentOpaqueStrip16To16, CConstCopyTranslucentAlphaStrip16To16,
                        CConstFillTranslucentAlphaStrip16To16);
BRIX_EIGHT_CONST_TABLES(16To15, CConstCopyOpaqueStrip16To15, CConstFillOpaqueStrip16To15, CConstCopyAlphaStrip16To15,
                        CConstFillAlphaStrip16To15, CConstCopyTranslucentOpaque16To15,
                        CConstFillTranslucentOpaqueStrip16To15, CConstCopyTranslucentAlphaStrip16To15,
                        CConstFillTranslucentAlphaStrip16To15);
BRIX_EIGHT_CONST_TABLES(24To24, CConstCopyOpaqueStrip24To24, CConstFillOpaqueStrip24To24, CConstCopyAlphaStrip24To24,
                        CConstFillAlphaStrip24To24, CConstCopyTranslucentOpaque24To24,
                        CConstFillTranslucentOpaqueStrip24To24, CConstCopyTranslucentAlphaStrip24To24,
                        CConstFillTranslucentAlphaStrip24To24);

CCopyStripFunc       CopyOpaqueStripFuncTable8To16[64];
CFillStripFunc       FillOpaqueStripFuncTable8To16[64];
CCopyStripFunc       CopyOpaqueStripFuncTableAsShadow16To16[64];
CFillStripFunc       FillOpaqueStripFuncTableAsShadow16To16[64];
CCopyAlphaStripFunc  CopyAlphaStripFuncTableAsShadow16To16[64];
CFillAlphaStripFunc  FillAlphaStripFuncTableAsShadow16To16[64];
CCopyStripFunc       CopyTranslucentOpaqueStripFuncTableAsShadow16To16[64];
CFillStripFunc       FillTranslucentOpaqueStripFuncTableAsShadow16To16[64];
CCopyAlphaStripFunc  CopyTranslucentAlphaStripFuncTableAsShadow16To16[64];
CFillAlphaStripFunc  FillTranslucentAlphaStripFuncTableAsShadow16To16[64];
CCopyStripFunc       CopyOpaqueStripFuncTableAsShadow16To32[64];
CFillStripFunc       FillOpaqueStripFuncTableAsShadow16To32[64];
CCopyAlphaStripFunc  CopyAlphaStripFuncTableAsShadow16To32[64];
CFillAlphaStripFunc  FillAlphaStripFuncTableAsShadow16To32[64];
CCopyStripFunc       CopyOpaqueStripFuncTable24To32[64];
CFillStripFunc       FillOpaqueStripFuncTable24To32[64];
CCopyAlphaStripFunc  CopyAlphaStripFuncTable24To32[64];
CFillAlphaStripFunc  FillAlphaStripFuncTable24To32[64];
CCopyStripFunc       CopyTranslucentOpaqueStripFuncTable24To32[64];
CFillStripFunc       FillTranslucentOpaqueStripFuncTable24To32[64];
CCopyAlphaStripFunc  CopyTranslucentAlphaStripFuncTable24To32[64];
CFillAlphaStripFunc  FillTranslucentAlphaStripFuncTable24To32[64];
CCopyStripFunc       CopyOpaqueStripFuncTable16To24[64];
CFillStripFunc       FillOpaqueStripFuncTable16To24[64];
CCopyAlphaStripFunc  CopyAlphaStripFuncTable16To24NoBlend[64];
CFillAlphaStripFunc  FillAlphaStripFuncTable16To24NoBlend[64];
CCopyStripFunc       CopyOpaqueStripFuncTable16To32[64];
CFillStripFunc       FillOpaqueStripFuncTable16To32[64];
CCopyAlphaStripFunc  CopyAlphaStripFuncTable16To32NoBlend[64];
CFillAlphaStripFunc  FillAlphaStripFuncTable16To32NoBlend[64];
CCopyAlphaStripFunc  CopyAlphaStripFuncTable16To32Over[64];
CFillAlphaStripFunc  FillAlphaStripFuncTable16To32Over[64];
CCopyStripFunc       CopyTranslucentOpaqueStripFuncTable16To32Over[64];
CFillStripFunc       FillTranslucentOpaqueStripFuncTable16To32Over[64];
CCopyAlphaStripFunc  CopyTranslucentAlphaStripFuncTable16To32Over[64];
CFillAlphaStripFunc  FillTranslucentAlphaStripFuncTable16To32Over[64];
// Ten lookup tables per Kind: opaque copy and fill at each of the five mixes.
#define BRIX_LOOKUP_TABLES(Kind) \
    CCopyStripFunc   CopyOpaqueStripFuncTable##Kind##8To8[64]; \
    CFillStripFunc   FillOpaqueStripFuncTable##Kind##8To8[64]; \
    CCopyStripFunc   CopyOpaqueStripFuncTable##Kind##8To8Mix80_20[64]; \
    CFillStripFunc   FillOpaqueStripFuncTable##Kind##8To8Mix80_20[64]; \
    CCopyStripFunc   CopyOpaqueStripFuncTable##Kind##8To8Mix60_40[64]; \
    CFillStripFunc   FillOpaqueStripFuncTable##Kind##8To8Mix60_40[64]; \
    CCopyStripFunc   CopyOpaqueStripFuncTable##Kind##8To8Mix40_60[64]; \
    CFillStripFunc   FillOpaqueStripFuncTable##Kind##8To8Mix40_60[64]; \
    CCopyStripFunc   CopyOpaqueStripFuncTable##Kind##8To8Mix20_80[64]; \
    CFillStripFunc   FillOpaqueStripFuncTable##Kind##8To8Mix20_80[64]
// BRIX_FILL_LOOKUP fills both kinds with the same lookup strips.
BRIX_LOOKUP_TABLES(AmplifyLight);
BRIX_LOOKUP_TABLES(BlackBias);
CCopyStripFunc       CopyOpaqueStripFuncTableAmplify16To16[64];
CFillStripFunc       FillOpaqueStripFuncTableAmplify16To16[64];
// Filled by FillAmplifyLightStripTables.
CCopyAlphaStripFunc  CopyAlphaWhite[64];
CFillAlphaStripFunc  FillAlphaWhite[64];
CCopyStripFunc       CopyOpaqueIncreasedGammaStripFuncTable16To16[64];
CFillStripFunc       FillOpaqueIncreasedGammaStripFuncTable16To16[64];
CCopyAlphaStripFunc  CopyAlphaIncreasedGammaStripFuncTable16To16[64];
CFillAlphaStripFunc  FillAlphaIncreasedGammaStripFuncTable16To16[64];
CCopyStripFunc       CopyTranslucentOpaqueIncreasedGammaStripFuncTable16To16[64];
CFillStripFunc       FillTranslucentOpaqueIncreasedGammaStripFuncTable16To16[64];
CCopyAlphaStripFunc  CopyTranslucentAlphaIncreasedGammaStripFuncTable16To16[64];
CFillAlphaStripFunc  FillTranslucentAlphaIncreasedGammaStripFuncTable16To16[64];
CCopyStripFunc       CopyOpaqueStripFuncTableAlphaOnly16To8[64];
CFillStripFunc       FillOpaqueStripFuncTableAlphaOnly16To8[64];
CCopyAlphaStripFunc  CopyAlphaStripFuncTableAlphaOnly16To8[64];
CFillAlphaStripFunc  FillAlphaStripFuncTableAlphaOnly16To8[64];
CCopyAlphaStripFunc  CopyAlphaStripFuncTableNoBlend16To16[64];
CFillAlphaStripFunc  FillAlphaStripFuncTableNoBlend16To16[64];

// ---- Filling -----------------------------------------------------------------

namespace {
// Writes function to entries first through kStripTableSize - 1. Entries below first are left as
// they are, which keeps the fixed-length strips.
template <class F> void FillEntries(F* table, F function, unsigned first) {
    for (unsigned i = first; i < kStripTableSize; ++i)
        table[i] = function;
}
}

// Must run before any blit uses these tables: their entries from kConstStripCount up stay null
// until this fills them with the general strips.
void FillBlitTransStripTables() {
    // kConstStripCount is where the fixed-length entries end; tables that have no such entries are
    // filled from 0.
    const unsigned k = kConstStripCount;
    FillEntries(CopyOpaqueStripFuncTable8To8, &CCopyOpaqueStrip8To8::DoStrip, k);
    FillEntries(FillOpaqueStripFuncTable8To8, &CFillOpaqueStrip8To8::DoStrip, k);
    FillEntries(CopyStripFuncTable8To8Mix80_20, &CCopyStrip8To8Mix80_20::DoStrip, k);
    FillEntries(FillStripFuncTable8To8Mix80_20, &CFillStrip8To8Mix80_20::DoStrip, k);
    FillEntries(CopyStripFuncTable8To8Mix60_40, &CCopyStrip8To8Mix60_40::DoStrip, k);
    FillEntries(FillStripFuncTable8To8Mix60_40, &CFillStrip8To8Mix60_40::DoStrip, k);
    FillEntries(CopyStripFuncTable8To8Mix40_60, &CCopyStrip8To8Mix40_60::DoStrip, k);
    FillEntries(FillStripFuncTable8To8Mix40_60, &CFillStrip8To8Mix40_60::DoStrip, k);
    FillEntries(CopyStripFuncTable8To8Mix20_80, &CCopyStrip8To8Mix20_80::DoStrip, k);
    FillEntries(FillStripFuncTable8To8Mix20_80, &CFillStrip8To8Mix20_80::DoStrip, k);
// FTO names the translucent opaque fill class; it is the one entry passed apart from the
// Suffix-built names.
#define BRIX_FILL_EIGHT(Suffix, FTO, k) \
    FillEntries(CopyOpaqueStripFuncTable##Suffix, &CCopyOpaqueStrip##Suffix::DoStrip, k); \
    FillEntries(FillOpaqueStripFuncTable##Suffix, &CFillOpaqueStrip##Suffix::DoStrip, k); \
    FillEntries(CopyAlphaStripFuncTable##Suffix, &CCopyAlphaStrip##Suffix::DoStrip, k); \
    FillEntries(FillAlphaStripFuncTable##Suffix, &CFillAlphaStrip##Suffix::DoStrip, k); \
    FillEntries(CopyTranslucentOpaqueStripFuncTable##Suffix, &CCopyTranslucentOpaqueStrip##Suffix::DoStrip, k); \
    FillEntries(FillTranslucentOpaqueStripFuncTable##Suffix, &FTO::DoStrip, k); \
    FillEntries(CopyTranslucentAlphaStripFuncTable##Suffix, &CCopyTranslucentAlphaStrip##Suffix::DoStrip, k); \
    FillEntries(FillTranslucentAlphaStripFuncTable##Suffix, &CFillTranslucentAlphaStrip##Suffix::DoStrip, k)
    BRIX_FILL_EIGHT(16To16, CFillTranslucentOpaqueStrip16To16, k);
    BRIX_FILL_EIGHT(16To15, CFillTranslucentOpaqueStrip16To15, k);
    BRIX_FILL_EIGHT(24To24, CFillTranslucentOpaqueStirp24To24, k);
    // 24To32 has no fixed-length strips, so its tables are filled from entry 0.
    BRIX_FILL_EIGHT(24To32, CFillTranslucentOpaqueStrip24To32, 0);
#undef BRIX_FILL_EIGHT
    FillEntries(CopyOpaqueStripFuncTable8To16, &CCopyOpaqueStrip8To16::DoStrip, 0);
    FillEntries(FillOpaqueStripFuncTable8To16, &CFillOpaqueStrip8To16::DoStrip, 0);
    FillEntries(CopyOpaqueStripFuncTable16To24, &CCopyOpaqueStrip16To24::DoStrip, 0);
    FillEntries(FillOpaqueStripFuncTable16To24, &CFillOpaqueStrip16To24::DoStrip, 0);
    FillEntries(CopyAlphaStripFuncTable16To24NoBlend, &CCopyAlphaStrip16To24NoBlend::DoStrip, 0);
    FillEntries(FillAlphaStripFuncTable16To24NoBlend, &CFillAlphaStrip16To24NoBlend::DoStrip, 0);
    FillEntries(CopyOpaqueStripFuncTable16To32, &CCopyOpaqueStrip16To32::DoStrip, 0);
    FillEntries(FillOpaqueStripFuncTable16To32, &CFillOpaqueStrip16To32::DoStrip, 0);
    FillEntries(CopyAlphaStripFuncTable16To32NoBlend, &CCopyAlphaStrip16To32NoBlend::DoStrip, 0);
    FillEntries(FillAlphaStripFuncTable16To32NoBlend, &CFillAlphaStrip16To32NoBlend::DoStrip, 0);
    FillEntries(CopyAlphaStripFuncTable16To32Over, &CCopyAlphaStrip16To32Over::DoStrip, 0);
    FillEntries(FillAlphaStripFuncTable16To32Over, &CFillAlphaStrip16To32Over::DoStrip, 0);
    FillEntries(CopyTranslucentOpaqueStripFuncTable16To32Over, &CCopyTranslucentOpaqueStrip16To32Over::DoStrip, 0);
    FillEntries(FillTranslucentOpaqueStripFuncTable16To32Over, &CFillTranslucentOpaqueStrip16To32Over::DoStrip, 0);
    FillEntries(CopyTranslucentAlphaStripFuncTable16To32Over, &CCopyTranslucentAlphaStrip16To32Over::DoStrip, 0);
    FillEntries(FillTranslucentAlphaStripFuncTable16To32Over, &CFillTranslucentAlphaStrip16To32Over::DoStrip, 0);
    // Fills g_Clamp512To255 too, so clamp lookups are valid only after this runs.
    for (uint32_t i = 0; i < 512; ++i)
        g_Clamp512To255[i] = i < 255 ? i : 255;
}

#define BRIX_FILL_LOOKUP(Kind) \
    FillEntries(CopyOpaqueStripFuncTable##Kind##8To8, &CCopyOpaqueStripLookup64K8To8::DoStrip, 0); \
    FillEntries(FillOpaqueStripFuncTable##Kind##8To8, &CFillOpaqueStripLookup64K8To8::DoStrip, 0); \
    FillEntries(CopyOpaqueStripFuncTable##Kind##8To8Mix80_20, &CCopyOpaqueStripLookup64K8To8Mix80_20::DoStrip, 0); \
    FillEntries(FillOpaqueStripFuncTable##Kind##8To8Mix80_20, &CFillOpaqueStripLookup64K8To8Mix80_20::DoStrip, 0); \
    FillEntries(CopyOpaqueStripFuncTable##Kind##8To8Mix60_40, &CCopyOpaqueStripLookup64K8To8Mix60_40::DoStrip, 0); \
    FillEntries(FillOpaqueStripFuncTable##Kind##8To8Mix60_40, &CFillOpaqueStripLookup64K8To8Mix60_40::DoStrip, 0); \
    FillEntries(CopyOpaqueStripFuncTable##Kind##8To8Mix40_60, &CCopyOpaqueStripLookup64K8To8Mix40_60::DoStrip, 0); \
    FillEntries(FillOpaqueStripFuncTable##Kind##8To8Mix40_60, &CFillOpaqueStripLookup64K8To8Mix40_60::DoStrip, 0); \
    FillEntries(CopyOpaqueStripFuncTable##Kind##8To8Mix20_80, &CCopyOpaqueStripLookup64K8To8Mix20_80::DoStrip, 0); \
    FillEntries(FillOpaqueStripFuncTable##Kind##8To8Mix20_80, &CFillOpaqueStripLookup64K8To8Mix20_80::DoStrip, 0)

// Builds the add-and-clamp tables, points the three lookups at them, and fills the amplify-light,
// amplify and white strip tables.
void FillAmplifyLightStripTables() {
    // Each channel brightened by the source: x + x * y / 31, rounded, limited to 31.
    static uint32_t red[1024], green[1024], blue[1024];
    for (uint32_t x = 0; x < 32; ++x) {
        for (uint32_t y = 0; y < 32; ++y) {
            // Example: x = 10, y = 10 gives 100 * 0.032258064 = 3.23; adding 10 and then 0.5 gives
            // 13.73, stored as 13. x = 20, y = 31 gives 40.5, limited to 31, and x = 0 gives 0 for
            // any y.
            float v = float(x) * float(y);
            v = v * 0.032258064f;
            v = float(x) + v;
            v = v + 0.5f;
            // Values are never negative, so truncating after adding 0.5 rounds to the nearest
            // level.
            const uint32_t level = uint32_t(int32_t(v)) < 31 ? uint32_t(int32_t(v)) : 31;
            // Each level is shifted to where Amplify ORs it: red at bit 11, green at bit 6, blue
            // at bit 0. x is the destination level and y the source level, matching Amplify's
            // index order.
            red[x * 32 + y] = level << 11;
            green[x * 32 + y] = level << 6;
            blue[x * 32 + y] = level;
        }
    }
    pAddAndClampRedLookup = red;
    pAddAndClampGreenLookup = green;
    pAddAndClampBlueLookup = blue;
    BRIX_FILL_LOOKUP(AmplifyLight);
    FillEntries(CopyOpaqueStripFuncTableAmplify16To16, &CCopyOpaqueStripAmplify16To16::DoStrip, 0);
    FillEntries(FillOpaqueStripFuncTableAmplify16To16, &CFillOpaqueStripAmplify16To16::DoStrip, 0);
    FillEntries(CopyAlphaWhite, &CCopyAlphaStrip16To16White::DoStrip, 0);
    FillEntries(FillAlphaWhite, &CFillAlphaStrip16To16White::DoStrip, 0);
}

// Fills the BlackBias lookup tables with the same strips as AmplifyLight.
void FillBlackBiasStripTables() {
    BRIX_FILL_LOOKUP(BlackBias);
}

// The shadow has one strength of its own, so a blit at any opacity draws it the
// same way: the translucent tables hold the opaque and alpha strips again rather
// than leaving entries a blitter would call empty.
void FillAsShadowStripTables() {
    FillEntries(CopyOpaqueStripFuncTableAsShadow16To16, &CCopyOpaqueStripAsShadow16To16::DoStrip, 0);
    FillEntries(FillOpaqueStripFuncTableAsShadow16To16, &CFillOpaqueStripAsShadow16To16::DoStrip, 0);
    FillEntries(CopyAlphaStripFuncTableAsShadow16To16, &CCopyAlphaStripAsShadow16To16::DoStrip, 0);
    FillEntries(FillAlphaStripFuncTableAsShadow16To16, &CFillAlphaStripAsShadow16To16::DoStrip, 0);
    FillEntries(CopyTranslucentOpaqueStripFuncTableAsShadow16To16, &CCopyOpaqueStripAsShadow16To16::DoStrip, 0);
    FillEntries(FillTranslucentOpaqueStripFuncTableAsShadow16To16, &CFillOpaqueStripAsShadow16To16::DoStrip, 0);
    FillEntries(CopyTranslucentAlphaStripFuncTableAsShadow16To16, &CCopyAlphaStripAsShadow16To16::DoStrip, 0);
    FillEntries(FillTranslucentAlphaStripFuncTableAsShadow16To16, &CFillAlphaStripAsShadow16To16::DoStrip, 0);
    // The 16-to-32 shadow has only opaque and alpha tables, four in all.
    FillEntries(CopyOpaqueStripFuncTableAsShadow16To32, &CCopyOpaqueStripAsShadow16To32::DoStrip, 0);
    FillEntries(FillOpaqueStripFuncTableAsShadow16To32, &CFillOpaqueStripAsShadow16To32::DoStrip, 0);
    FillEntries(CopyAlphaStripFuncTableAsShadow16To32, &CCopyAlphaStripAsShadow16To32::DoStrip, 0);
    FillEntries(FillAlphaStripFuncTableAsShadow16To32, &CFillAlphaStripAsShadow16To32::DoStrip, 0);
}

// Every entry of the eight increased-gamma tables gets the general strip.
void FillIncreasedGammaStripTables() {
    FillEntries(CopyOpaqueIncreasedGammaStripFuncTable16To16, &CCopyOpaqueIncreasedGammaStrip16To16::DoStrip, 0);
    FillEntries(FillOpaqueIncreasedGammaStripFuncTable16To16, &CFillOpaqueIncreasedGammaStrip16To16::DoStrip, 0);
    FillEntries(CopyAlphaIncreasedGammaStripFuncTable16To16, &CCopyAlphaIncreasedGammaStrip16To16::DoStrip, 0);
    FillEntries(FillAlphaIncreasedGammaStripFuncTable16To16, &CFillAlphaIncreasedGammaStrip16To16::DoStrip, 0);
    FillEntries(CopyTranslucentOpaqueIncreasedGammaStripFuncTable16To16,
                &CCopyTranslucentOpaqueIncreasedGammaStrip16To16::DoStrip, 0);
    FillEntries(FillTranslucentOpaqueIncreasedGammaStripFuncTable16To16,
                &CFillTranslucentOpaqueIncreasedGammaStrip16To16::DoStrip, 0);
    FillEntries(CopyTranslucentAlphaIncreasedGammaStripFuncTable16To16,
                &CCopyTranslucentAlphaIncreasedGammaStrip16To16::DoStrip, 0);
    FillEntries(FillTranslucentAlphaIncreasedGammaStripFuncTable16To16,
                &CFillTranslucentAlphaIncreasedGammaStrip16To16::DoStrip, 0);
}

// Fills the alpha-only tables and the two no-blend tables; the no-blend family has only alpha
// forms.
void FillNoBlendStripTables() {
    FillEntries(CopyOpaqueStripFuncTableAlphaOnly16To8, &CCopyOpaqueStripAlphaOnly16To8::DoStrip, 0);
    FillEntries(FillOpaqueStripFuncTableAlphaOnly16To8, &CFillOpaqueStripAlphaOnly16To8::DoStrip, 0);
    FillEntries(CopyAlphaStripFuncTableAlphaOnly16To8, &CCopyAlphaStripAlphaOnly16To8::DoStrip, 0);
    FillEntries(FillAlphaStripFuncTableAlphaOnly16To8, &CFillAlphaStripAlphaOnly16To8::DoStrip, 0);
    FillEntries(CopyAlphaStripFuncTableNoBlend16To16, &CCopyAlphaStripNoBlend16To16::DoStrip, 0);
    FillEntries(FillAlphaStripFuncTableNoBlend16To16, &CFillAlphaStripNoBlend16To16::DoStrip, 0);
}
