#pragma once
// Pixel-pair strips: one row of plain pixels converted or blended into a plain
// destination row, pixel i from source pixel i, left to right. lookup is the
// blitter's colour table (read only by the palette strips, which draw nothing
// without one); x and y, the row's position, are read by none.
// 16-bit rows may start at any address.

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

class CPalette;
struct Pixel24;
struct Pixel32;

// The palette's entry data when it holds at least size bytes, else null: a table
// too short for a strip is treated as no table, and the strip draws nothing.
const unsigned char* PaletteTableOfSize(const CPalette* palette, uint32_t size);

// The instruction sets the strips with a wide form may use, widest last. They use
// the widest the processor has; tests and benchmarks may narrow it to check or time
// each path (a level the processor lacks is capped at the best it has).
enum EStripLevel { kStripPlain, kStripSSE2, kStripAVX2 };
EStripLevel GetBestStripLevel();
EStripLevel GetStripLevel();
void        SetStripLevel(EStripLevel level);

// The AVX2 bodies (PixelStrips_AVX2.cpp): whole groups of a row, returning how many
// pixels they did. Called only at kStripAVX2.
unsigned    C32To32RowAVX2(uint32_t* destination, const uint32_t* source, unsigned count);
unsigned    CNoBlend32To16RowAVX2(uint8_t* destination, const uint32_t* source, unsigned count);

#define BRIX_PIXEL_STRIP(Name, Dest, Source) \
    class Name { public: static void DoStrip(Dest* destination, const Source* source, unsigned int count, \
                                             const unsigned char* lookup, int x, int y); }

BRIX_PIXEL_STRIP(C16To15Strip, unsigned short, unsigned short);     // 5:6:5 to 5:5:5
BRIX_PIXEL_STRIP(CNoBlend32To16Strip, unsigned short, Pixel32);     // truncated, alpha ignored
BRIX_PIXEL_STRIP(CNoBlend32To15Strip, unsigned short, Pixel32);
BRIX_PIXEL_STRIP(C32To24Strip, Pixel24, Pixel32);                   // blend by the source alpha
BRIX_PIXEL_STRIP(C32To16Strip, unsigned short, Pixel32);            // blend by the source alpha, every pixel
BRIX_PIXEL_STRIP(CSingleAlpha32To32Strip, Pixel32, Pixel32);        // source alpha through the opacity row
BRIX_PIXEL_STRIP(C32To32StripMultBlend, Pixel32, Pixel32);          // tinted by g_BlitTransColorBlend
BRIX_PIXEL_STRIP(C32To32Strip, Pixel32, Pixel32);                   // blend by the source alpha, alpha composed
BRIX_PIXEL_STRIP(CTranslucent32To32Strip, Pixel32, Pixel32);        // C32To32Strip by the alpha through the opacity row

// n bytes from s to d (not overlapping). Rows up to 256 bytes (a sprite's or a
// dirty cell's) are copied in line, as the first and the last part of the row in
// 16-byte words that overlap in the middle: a call and the library's dispatch on
// the length would cost more than the copy itself.
inline void CopyRowBytes(void* d, const void* s, size_t n) {
    uint8_t* to = static_cast<uint8_t*>(d);
    const uint8_t* from = static_cast<const uint8_t*>(s);
    if (n > 256) {
        memcpy(to, from, n);
    } else if (n >= 64) {
        // 64-byte blocks from the start, then the last 64 bytes (overlapping the last block).
        for (size_t i = 0; i + 64 < n; i += 64) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 32));
            const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 48));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 16), b);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 32), c);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 48), e);
        }
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 64));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 48));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 32));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 64), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 48), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16), e);
    } else if (n >= 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 32));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16), e);
    } else if (n >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16), b);
    } else if (n >= 8) {
        uint64_t a, b;
        memcpy(&a, from, 8), memcpy(&b, from + n - 8, 8);
        memcpy(to, &a, 8), memcpy(to + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t x, y;
        memcpy(&x, from, 4), memcpy(&y, from + n - 4, 4);
        memcpy(to, &x, 4), memcpy(to + n - 4, &y, 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

// Plain copies and colour keys of one pixel type; rows of any type may start at any address.
template <class T>
class CMemCopyStrip {
public:
    static void DoStrip(T* destination, const T* source, unsigned int count, const unsigned char*, int, int)
                { CopyRowBytes(destination, source, size_t(count) * sizeof(T)); }
};
template <class T>
class CSkipColor0Strip {                                // source value 0 leaves the destination
public:
    static void DoStrip(T* destination, const T* source, unsigned int count, const unsigned char*, int, int) {
        for (unsigned int i = 0; i < count; ++i) {
            T s;
            memcpy(&s, source + i, sizeof(T));
            if (s != 0)
                memcpy(destination + i, &s, sizeof(T));
        }
    }
};

BRIX_PIXEL_STRIP(CMinAlphaStrip8To8, unsigned char, unsigned char);             // the smaller of the two
BRIX_PIXEL_STRIP(CBlit8To8Lookup64KStrip, unsigned char, unsigned char);        // lookup[s * 256 + d]; none: nothing
BRIX_PIXEL_STRIP(CAlphaByteMixSource80_Dest20, unsigned char, unsigned char);   // no mix table: nothing
BRIX_PIXEL_STRIP(C8To16Strip, unsigned short, unsigned char);                   // through the game palette
BRIX_PIXEL_STRIP(C8To15Strip, unsigned short, unsigned char);
BRIX_PIXEL_STRIP(C8To16StripSkip0, unsigned short, unsigned char);
BRIX_PIXEL_STRIP(C8To24Strip, Pixel24, unsigned char);                          // lookup of 256 blue, green, red
BRIX_PIXEL_STRIP(C8To32Strip, Pixel32, unsigned char);                          // and alpha 255
BRIX_PIXEL_STRIP(C8To24StripSkip0, Pixel24, unsigned char);
BRIX_PIXEL_STRIP(C8To32StripSkip0, Pixel32, unsigned char);
BRIX_PIXEL_STRIP(C16To8Strip, unsigned char, unsigned short);                   // inverse game palette; none: nothing
BRIX_PIXEL_STRIP(C16To24Strip, Pixel24, unsigned short);
BRIX_PIXEL_STRIP(C16To32Strip, Pixel32, unsigned short);                        // alpha 255
BRIX_PIXEL_STRIP(C16To24StripSkip0, Pixel24, unsigned short);
BRIX_PIXEL_STRIP(C24To8Strip, unsigned char, Pixel24);                          // inverse game palette; none: nothing
BRIX_PIXEL_STRIP(C24To16Strip, unsigned short, Pixel24);                        // rounded
BRIX_PIXEL_STRIP(C24To15Strip, unsigned short, Pixel24);
BRIX_PIXEL_STRIP(C24To32Strip, Pixel32, Pixel24);                               // alpha 255
BRIX_PIXEL_STRIP(CNoBlend32To24Strip, Pixel24, Pixel32);                        // alpha ignored
BRIX_PIXEL_STRIP(CSingleAlpha32To24Strip, Pixel24, Pixel32);                    // source alpha through the opacity row
BRIX_PIXEL_STRIP(CCopySingleAlphaStrip16To16, unsigned short, unsigned short);  // mixed by the opacity alone
BRIX_PIXEL_STRIP(C32To32StripAddBlend, Pixel32, Pixel32);                       // tint added, limited to 255

// The gamma strips read the gamma blit types' tables (channel values already in place).
BRIX_PIXEL_STRIP(CIncreasedGammaCorrectionStrip16To16, unsigned short, unsigned short);
BRIX_PIXEL_STRIP(CCopyOpaqueDecreasedGammaStrip16To16, unsigned short, unsigned short);
BRIX_PIXEL_STRIP(CIncreasedGamma16To15Strip, unsigned short, unsigned short);
BRIX_PIXEL_STRIP(CDecreasedGamma16To15Strip, unsigned short, unsigned short);

// Fixed colour g_BlitTransColorBlend added (limited to 255) or multiplied in; the
// source alpha is ignored and 32-bit destinations get alpha 0.
BRIX_PIXEL_STRIP(C24To15StripNoPixelAlphaFixedColorAddNoAlpha, unsigned short, Pixel24);
BRIX_PIXEL_STRIP(C32To15StripNoPixelAlphaFixedColorAddNoAlpha, unsigned short, Pixel32);
BRIX_PIXEL_STRIP(C32To16StripNoPixelAlphaFixedColorAddNoAlpha, unsigned short, Pixel32);
BRIX_PIXEL_STRIP(C24To24StripNoPixelAlphaFixedColorAddNoAlpha, Pixel24, Pixel24);
BRIX_PIXEL_STRIP(C32To24StripNoPixelAlphaFixedColorAddNoAlpha, Pixel24, Pixel32);
BRIX_PIXEL_STRIP(C32To32StripNoPixelAlphaFixedColorAddNoAlpha, Pixel32, Pixel32);
BRIX_PIXEL_STRIP(C24To15StripNoPixelAlphaFixedColorBlendNoAlpha, unsigned short, Pixel24);
BRIX_PIXEL_STRIP(C32To15StripNoPixelAlphaFixedColorBlendNoAlpha, unsigned short, Pixel32);
BRIX_PIXEL_STRIP(C24To16StripFixedColorBlendNoAlpha, unsigned short, Pixel24);
BRIX_PIXEL_STRIP(C32To16StripNoPixelAlphaFixedColorBlendNoAlpha, unsigned short, Pixel32);
BRIX_PIXEL_STRIP(C24To24StripNoPixelAlphaFixedColorBlendNoAlpha, Pixel24, Pixel24);
BRIX_PIXEL_STRIP(C32To24StripNoPixelAlphaFixedColorBlendNoAlpha, Pixel24, Pixel32);
BRIX_PIXEL_STRIP(C24To32StripFixedColorBlendNoAlpha, Pixel32, Pixel24);
BRIX_PIXEL_STRIP(C32To32StripNoPixelAlphaFixedColorBlendNoAlpha, Pixel32, Pixel32);

#undef BRIX_PIXEL_STRIP

// Tables and steps of the gamma blit types other than the 5:6:5 increase (whose
// BNWIGC_ tables live with the strip functions). A subtract table is indexed by the
// lowered channel plus 32 (green plus 64), so a channel below its step reads 0.
struct CGammaTables {
    static uint32_t         DecreasedRedWithSubtract565[64];
    static uint32_t         DecreasedGreenWithSubtract565[128];
    static uint32_t         DecreasedBlueWithSubtract565[64];
    static int32_t          DecreasedStep5Bit565;               // 0..31
    static int32_t          DecreasedStep6Bit565;               // 0..63
    static uint32_t         IncreasedRedWithAdd555[64];
    static uint32_t         IncreasedGreenWithAdd555[64];
    static uint32_t         IncreasedBlueWithAdd555[64];
    static int32_t          IncreasedStep5Bit555;
    static uint32_t         DecreasedRedWithSubtract555[64];
    static uint32_t         DecreasedGreenWithSubtract555[64];
    static uint32_t         DecreasedBlueWithSubtract555[64];
    static int32_t          DecreasedStep5Bit555;
    static void             Fill();                             // the constant tables; steps untouched
};
