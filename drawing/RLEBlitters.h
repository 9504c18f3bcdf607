#pragma once
// Blitters that draw a run-length frame onto plain pixels. The scan-line
// decoders cut each row into runs and hand every run to the strip of its
// length from a 64-entry table; which tables a blit uses is fixed by the
// template arguments an instance is built with. The drivers walk the rows of
// each layer through the layer's scan-line table, so rows outside the source
// rectangle are never decoded. Rectangles arrive already clipped to both frames.

#include <cstdint>
#include <type_traits>

#include "drawing/BlendArithmetic.h"
#include "drawing/BlitType.h"
#include "drawing/PixelStrips.h"
#include "drawing/RLEScanLine.h"
#include "drawing/StripFunctions.h"
#include "foundation/Assert.h"
#include "foundation/Point.h"
#include "images/Color.h"
#include "images/FrameInterface.h"

// Strip classes that say how an outer blitter prepares the shared state its strips read.
class CGenericStrip {};                                 // nothing to publish

// A 24-bit source drawn onto 32-bit pixels goes through the 24-bit strips one
// pixel at a time, so each pixel lands in its own four bytes; where a 24-bit table
// has a 24-to-32 twin, the twin draws the whole run instead.
template <class D, class S> struct CRLEStripsPerPixel {
    static const bool value = std::is_same<D, Pixel32>::value && std::is_same<S, Pixel24>::value;
};
// The 24-to-32 twin of a strip table, where it has one.
template <class F, F (*Table)[64]> struct CRLEWideTable {
    static const bool   kExists = false;
    static F            (*Get())[64] { return Table; }
};
#define BRIX_RLE_WIDE_TABLE(F, Table) \
    template <> struct CRLEWideTable<F, &Table##24To24> { \
        static const bool   kExists = true; \
        static F            (*Get())[64] { return &Table##24To32; } \
    }
BRIX_RLE_WIDE_TABLE(CCopyStripFunc, CopyOpaqueStripFuncTable);
BRIX_RLE_WIDE_TABLE(CFillStripFunc, FillOpaqueStripFuncTable);
BRIX_RLE_WIDE_TABLE(CCopyAlphaStripFunc, CopyAlphaStripFuncTable);
BRIX_RLE_WIDE_TABLE(CFillAlphaStripFunc, FillAlphaStripFuncTable);
BRIX_RLE_WIDE_TABLE(CCopyStripFunc, CopyTranslucentOpaqueStripFuncTable);
BRIX_RLE_WIDE_TABLE(CFillStripFunc, FillTranslucentOpaqueStripFuncTable);
BRIX_RLE_WIDE_TABLE(CCopyAlphaStripFunc, CopyTranslucentAlphaStripFuncTable);
BRIX_RLE_WIDE_TABLE(CFillAlphaStripFunc, FillTranslucentAlphaStripFuncTable);
#undef BRIX_RLE_WIDE_TABLE

// The in-line twin of a strip table, where it has one: the body every entry of the
// table runs, drawn without a call through the table (the plain 16-bit family,
// whose runs are the soft edges and insides of most sprites).
template <class F, F (*Table)[64]> struct CRLEInlineRun {
    static const bool   kExists = false;
};
#define BRIX_RLE_INLINE_RUN(F, Table, Params, ...) \
    template <> struct CRLEInlineRun<F, &Table> { \
        static const bool   kExists = true; \
        static void         Draw Params { __VA_ARGS__; } \
    }
BRIX_RLE_INLINE_RUN(CCopyStripFunc, CopyOpaqueStripFuncTable16To16, (void* d, const void* s, unsigned n),
                    CopyRowBytes(d, s, 2 * size_t(n)));
BRIX_RLE_INLINE_RUN(CFillStripFunc, FillOpaqueStripFuncTable16To16, (void* d, unsigned p, unsigned n),
                    FillPixels16(static_cast<uint8_t*>(d), p, n));
BRIX_RLE_INLINE_RUN(CCopyAlphaStripFunc, CopyAlphaStripFuncTable16To16,
                    (void* d, const void* s, const unsigned char* a, unsigned n),
                    Mix565Run<true, kPixelAlpha>(static_cast<uint8_t*>(d), static_cast<const uint8_t*>(s), 0, a, 0,
                                                 nullptr, n));
BRIX_RLE_INLINE_RUN(CFillAlphaStripFunc, FillAlphaStripFuncTable16To16,
                    (void* d, unsigned p, unsigned char a, unsigned n),
                    Mix565Run<false, kRunAlpha>(static_cast<uint8_t*>(d), nullptr, p & 0xFFFF, nullptr, a, nullptr,
                                                n));
BRIX_RLE_INLINE_RUN(CCopyStripFunc, CopyTranslucentOpaqueStripFuncTable16To16, (void* d, const void* s, unsigned n),
                    Mix565Run<true, kRunAlpha>(static_cast<uint8_t*>(d), static_cast<const uint8_t*>(s), 0, nullptr,
                                               CBlitType::pCurAlphaMullTable[255], nullptr, n));
BRIX_RLE_INLINE_RUN(CFillStripFunc, FillTranslucentOpaqueStripFuncTable16To16, (void* d, unsigned p, unsigned n),
                    Mix565Run<false, kRunAlpha>(static_cast<uint8_t*>(d), nullptr, p & 0xFFFF, nullptr,
                                                CBlitType::pCurAlphaMullTable[255], nullptr, n));
BRIX_RLE_INLINE_RUN(CCopyAlphaStripFunc, CopyTranslucentAlphaStripFuncTable16To16,
                    (void* d, const void* s, const unsigned char* a, unsigned n),
                    Mix565Run<true, kPixelAlphaThroughRow>(static_cast<uint8_t*>(d), static_cast<const uint8_t*>(s),
                                                           0, a, 0, CBlitType::pCurAlphaMullTable, n));
BRIX_RLE_INLINE_RUN(CFillAlphaStripFunc, FillTranslucentAlphaStripFuncTable16To16,
                    (void* d, unsigned p, unsigned char a, unsigned n),
                    Mix565Run<false, kRunAlpha>(static_cast<uint8_t*>(d), nullptr, p & 0xFFFF, nullptr,
                                                CBlitType::pCurAlphaMullTable[a], nullptr, n));
#undef BRIX_RLE_INLINE_RUN

// Pixel types of the decoders, by size: unsigned char, unsigned short, Pixel24, Pixel32.
// Draws the m pixels of one run with the strip of its length from Table: a
// 24-bit source on 32-bit pixels goes one pixel at a time unless the table has
// a 24-to-32 twin. Copy strips read the run's pixels (and alpha bytes, if
// any); fill strips take the run's one pixel (and its alpha).
template <class D, class S, class F, F (*Table)[64], class... Alpha>
inline void DrawRLECopyRun(D* to, const unsigned char* pixels, int32_t m, Alpha... alpha);
template <class D, class S, class F, F (*Table)[64], class... Alpha>
inline void DrawRLEFillRun(D* to, unsigned int pixel, int32_t m, Alpha... alpha);

// Run policies of the scan-line walk (RLEScanLine.h): what a literal or fill run
// draws, and how the layer's alpha bytes follow the runs (none for an opaque
// stream; one per literal pixel and one per fill run for a translucent layer).
template <class D, class S, CCopyStripFunc (*CopyTable)[64], CFillStripFunc (*FillTable)[64]>
struct CRLEOpaqueRuns {
    explicit CRLEOpaqueRuns(const unsigned char*) {}
    void    SkipLiterals(int32_t) {}
    void    BeginFill() {}
    void    Copy(D* to, const unsigned char* pixels, int32_t m) {
        DrawRLECopyRun<D, S, CCopyStripFunc, CopyTable>(to, pixels, m);
    }
    void    Fill(D* to, unsigned int pixel, int32_t m)          {
        DrawRLEFillRun<D, S, CFillStripFunc, FillTable>(to, pixel, m);
    }
};

template <class D, class S, CCopyAlphaStripFunc (*CopyTable)[64], CFillAlphaStripFunc (*FillTable)[64]>
struct CRLEAlphaRuns {
    explicit CRLEAlphaRuns(const unsigned char* alpha) : m_pAlpha(alpha), m_RunAlpha(0) {}
    void    SkipLiterals(int32_t n)                             { m_pAlpha += n; }   // clipped pixels own their bytes
    void    BeginFill()                                         { m_RunAlpha = *m_pAlpha++; }
    void    Copy(D* to, const unsigned char* pixels, int32_t m) {
        DrawRLECopyRun<D, S, CCopyAlphaStripFunc, CopyTable>(to, pixels, m, m_pAlpha);
        m_pAlpha += m;
    }
    void    Fill(D* to, unsigned int pixel, int32_t m)          {
        DrawRLEFillRun<D, S, CFillAlphaStripFunc, FillTable>(to, pixel, m, m_RunAlpha);
    }

    const unsigned char*    m_pAlpha;
    unsigned char           m_RunAlpha;
};

// One scan line of a stream with the runs of policy Runs (alpha: the layer's
// alpha bytes for the line, unread by opaque policies).
template <bool Clip, class D, class S, class Runs>
class CDecompressRLEStream {
public:
    static void             ParseAndDraw(const unsigned char* stream, const unsigned char* alpha,
                                         const CRect* sourceRect, D* row, const CRect* destRect) {
        Runs runs(alpha);
        WalkRLEScanLine<Clip, S>(stream, runs, destRect->left - sourceRect->left, destRect->left, destRect->right,
                                 row);
    }
};

// One scan line of an opaque stream.
template <bool Clip, class D, class S, CCopyStripFunc (*CopyTable)[64], CFillStripFunc (*FillTable)[64]>
using CDecopmpressOpaqueRLEStream = CDecompressRLEStream<Clip, D, S, CRLEOpaqueRuns<D, S, CopyTable, FillTable>>;

// One scan line of a translucent layer: an alpha byte per literal pixel and per fill run.
template <bool Clip, class D, class S, CCopyAlphaStripFunc (*CopyTable)[64], CFillAlphaStripFunc (*FillTable)[64]>
using CDecopmpressAlphaRLEStream = CDecompressRLEStream<Clip, D, S, CRLEAlphaRuns<D, S, CopyTable, FillTable>>;

// Draws a frame's main layer with one decoder and its translucent layer with the other, a row at a time.
template <class D, class OpaqueDecoder, class AlphaDecoder>
class CRLEToUncompressedInternal {
public:
    static void             Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                                 const CRect* destinationRect);
};

// The five layers of a five-level frame, each with the decoder of its mix step.
struct CRLETransSlot {
    const unsigned char*    m_pData;                    // null: nothing drawn with this step
    const uint32_t*         m_pYTable;
};
extern CRLETransSlot        RLETransTable[5];           // refilled by every five-level blit

template <class D, class Dec0, class Dec1, class Dec2, class Dec3, class Dec4>
class CRLE5LevelToUncompressedInternal {
public:
    // level: the blit type's six-level opacity; every step down weakens each layer's mix one step.
    static void             Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                                 const CRect* destinationRect, unsigned int level, const unsigned char* lookup);
};

// The blit function of five-level frames: table pairs for opaque, 80/20, 60/40, 40/60 and 20/80.
template <class S, class D, CCopyStripFunc (*C0)[64], CFillStripFunc (*F0)[64], CCopyStripFunc (*C1)[64],
          CFillStripFunc (*F1)[64], CCopyStripFunc (*C2)[64], CFillStripFunc (*F2)[64], CCopyStripFunc (*C3)[64],
          CFillStripFunc (*F3)[64], CCopyStripFunc (*C4)[64], CFillStripFunc (*F4)[64], class Strip>
class CRLE5LevelToUncompressed {
public:
    static void             Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                                 const CRect* destinationRect, const CBlitType* blitType);
};

// The blit function of 8-bit-alpha frames: main and translucent tables at full
// opacity, then the same two when the blit type's opacity is below 1.
template <class S, class D, CCopyStripFunc (*CO)[64], CFillStripFunc (*FO)[64], CCopyAlphaStripFunc (*CA)[64],
          CFillAlphaStripFunc (*FA)[64], CCopyStripFunc (*CTO)[64], CFillStripFunc (*FTO)[64],
          CCopyAlphaStripFunc (*CTA)[64], CFillAlphaStripFunc (*FTA)[64], class Strip>
class CRLEAlphaToUncompressed {
public:
    static void             Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                                 const CRect* destinationRect, const CBlitType* blitType);
};

// The translucent type's blit of 24-bit 8-bit-alpha frames onto 32-bit pixels:
// where the processor has AVX2 each layer is drawn in one pass, without a call per
// run; elsewhere the table-driven blitter. The two give the same pixels.
void                        BlitRLEAlpha24To32(const CFrameInterface* source, const CRect* sourceRect,
                                               CFrameInterface* destination, const CRect* destinationRect,
                                               const CBlitType* blitType);

// The blit of 16-bit 8-bit-alpha frames onto 32-bit pixels (opaque pixels copied,
// translucent ones over the destination, every pixel over it below full opacity):
// from the frame's ready spans (RLE16To32Spans.h) where it has them, else as
// BlitRLEAlpha16To32FromStream decodes the stream. The two give the same pixels.
void                        BlitRLEAlpha16To32(const CFrameInterface* source, const CRect* sourceRect,
                                               CFrameInterface* destination, const CRect* destinationRect,
                                               const CBlitType* blitType);
void                        BlitRLEAlpha16To32FromStream(const CFrameInterface* source, const CRect* sourceRect,
                                                         CFrameInterface* destination, const CRect* destinationRect,
                                                         const CBlitType* blitType);

// ---- Implementation ------------------------------------------------------------

template <class D, class S, class F, F (*Table)[64], class... Alpha>
inline void DrawRLECopyRun(D* to, const unsigned char* pixels, int32_t m, Alpha... alpha) {
    typedef CRLEWideTable<F, Table> CWide;
    if constexpr (CRLEStripsPerPixel<D, S>::value && CWide::kExists) {
        (*CWide::Get())[m](to, pixels, alpha..., unsigned(m));
    } else if constexpr (CRLEInlineRun<F, Table>::kExists) {
        CRLEInlineRun<F, Table>::Draw(to, pixels, alpha..., unsigned(m));
    } else if constexpr (CRLEStripsPerPixel<D, S>::value) {
        for (int32_t i = 0; i < m; ++i)
            (*Table)[1](to + i, pixels + i * int32_t(sizeof(S)), (alpha + i)..., 1);
    } else {
        (*Table)[m](to, pixels, alpha..., unsigned(m));
    }
}

template <class D, class S, class F, F (*Table)[64], class... Alpha>
inline void DrawRLEFillRun(D* to, unsigned int pixel, int32_t m, Alpha... alpha) {
    typedef CRLEWideTable<F, Table> CWide;
    if constexpr (CRLEStripsPerPixel<D, S>::value && CWide::kExists) {
        (*CWide::Get())[m](to, pixel, alpha..., unsigned(m));
    } else if constexpr (CRLEInlineRun<F, Table>::kExists) {
        CRLEInlineRun<F, Table>::Draw(to, pixel, alpha..., unsigned(m));
    } else if constexpr (CRLEStripsPerPixel<D, S>::value) {
        for (int32_t i = 0; i < m; ++i)
            (*Table)[1](to + i, pixel, alpha..., 1);
    } else {
        (*Table)[m](to, pixel, alpha..., unsigned(m));
    }
}

template <class D, class OpaqueDecoder, class AlphaDecoder>
void CRLEToUncompressedInternal<D, OpaqueDecoder, AlphaDecoder>::Blit(const CFrameInterface* source,
                                                                      const CRect* sourceRect,
                                                                      CFrameInterface* destination,
                                                                      const CRect* destinationRect) {
    // Row by row, the main layer's runs and then the translucent layer's: each
    // pixel still takes the two layers in that order, and the row is at hand in the
    // cache when the soft edges are mixed into it.
    const uint32_t scanWidth = destination->GetScanWidth();
    D* row = reinterpret_cast<D*>(destination->GetBuffer()) + destination->GetYTable()[destinationRect->top];
    const unsigned char* main = source->GetBuffer();
    const uint32_t* table = source->GetYTable();
    const unsigned char* colours = source->GetBuffer80();
    const uint32_t* colourTable = source->GetYTable80();
    const unsigned char* alphas = source->GetBuffer60();
    const uint32_t* alphaTable = source->GetYTable60();
    for (int32_t y = sourceRect->top; y < sourceRect->bottom; ++y, row += scanWidth) {
        if (main)
            OpaqueDecoder::ParseAndDraw(main + table[y], nullptr, sourceRect, row, destinationRect);
        if (colours)
            AlphaDecoder::ParseAndDraw(colours + colourTable[y], alphas + alphaTable[y], sourceRect, row,
                                       destinationRect);
    }
}

template <class D, class Dec0, class Dec1, class Dec2, class Dec3, class Dec4>
void CRLE5LevelToUncompressedInternal<D, Dec0, Dec1, Dec2, Dec3, Dec4>::Blit(
        const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
        const CRect* destinationRect, unsigned int level, const unsigned char*) {
    if (level > 4)
        return;
    const CRLETransSlot layers[5] = {
        { source->GetBuffer(), source->GetYTable() },     { source->GetBuffer80(), source->GetYTable80() },
        { source->GetBuffer60(), source->GetYTable60() }, { source->GetBuffer40(), source->GetYTable40() },
        { source->GetBuffer20(), source->GetYTable20() } };
    for (unsigned int s = 0; s < level; ++s)
        RLETransTable[s] = CRLETransSlot{ nullptr, nullptr };
    for (unsigned int k = 0; k + level < 5; ++k)
        RLETransTable[k + level] = layers[k];

    const uint32_t scanWidth = destination->GetScanWidth();
    D* const first = reinterpret_cast<D*>(destination->GetBuffer()) + destination->GetYTable()[destinationRect->top];
    typedef void (*CParse)(const unsigned char*, const unsigned char*, const CRect*, D*, const CRect*);
    static const CParse decoders[5] = { &Dec0::ParseAndDraw, &Dec1::ParseAndDraw, &Dec2::ParseAndDraw,
                                        &Dec3::ParseAndDraw, &Dec4::ParseAndDraw };
    for (unsigned int s = 0; s < 5; ++s) {
        const unsigned char* data = RLETransTable[s].m_pData;
        if (!data)
            continue;
        const uint32_t* table = RLETransTable[s].m_pYTable;
        D* row = first;
        for (int32_t y = sourceRect->top; y < sourceRect->bottom; ++y, row += scanWidth)
            decoders[s](data + table[y], nullptr, sourceRect, row, destinationRect);
    }
}

template <class S, class D, CCopyStripFunc (*C0)[64], CFillStripFunc (*F0)[64], CCopyStripFunc (*C1)[64],
          CFillStripFunc (*F1)[64], CCopyStripFunc (*C2)[64], CFillStripFunc (*F2)[64], CCopyStripFunc (*C3)[64],
          CFillStripFunc (*F3)[64], CCopyStripFunc (*C4)[64], CFillStripFunc (*F4)[64], class Strip>
void CRLE5LevelToUncompressed<S, D, C0, F0, C1, F1, C2, F2, C3, F3, C4, F4, Strip>::Blit(
        const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
        const CRect* destinationRect, const CBlitType* blitType) {
    BRIX_ASSERT(IsClippedBlit(source, sourceRect, destination, destinationRect));
    if (std::is_same<Strip, CGenericUsePaletteStrip>::value) {
        // The lookup strips index a whole pair table: without one (none loaded, or a
        // shorter kind) nothing is drawn, as the plain blits of the same type do.
        CGenericUsePaletteStrip::pCurLookup = PaletteTableOfSize(blitType->GetRemapPalette(), 65536);
        if (!CGenericUsePaletteStrip::pCurLookup)
            return;
    }
    const unsigned int level = blitType->GetOpacity6Level();
    if (sourceRect->left == 0 && uint32_t(sourceRect->right) == source->GetWidth()) {
        CRLE5LevelToUncompressedInternal<D, CDecopmpressOpaqueRLEStream<false, D, S, C0, F0>,
                                         CDecopmpressOpaqueRLEStream<false, D, S, C1, F1>,
                                         CDecopmpressOpaqueRLEStream<false, D, S, C2, F2>,
                                         CDecopmpressOpaqueRLEStream<false, D, S, C3, F3>,
                                         CDecopmpressOpaqueRLEStream<false, D, S, C4, F4> >::Blit(
            source, sourceRect, destination, destinationRect, level, nullptr);
    } else {
        CRLE5LevelToUncompressedInternal<D, CDecopmpressOpaqueRLEStream<true, D, S, C0, F0>,
                                         CDecopmpressOpaqueRLEStream<true, D, S, C1, F1>,
                                         CDecopmpressOpaqueRLEStream<true, D, S, C2, F2>,
                                         CDecopmpressOpaqueRLEStream<true, D, S, C3, F3>,
                                         CDecopmpressOpaqueRLEStream<true, D, S, C4, F4> >::Blit(
            source, sourceRect, destination, destinationRect, level, nullptr);
    }
}

template <class S, class D, CCopyStripFunc (*CO)[64], CFillStripFunc (*FO)[64], CCopyAlphaStripFunc (*CA)[64],
          CFillAlphaStripFunc (*FA)[64], CCopyStripFunc (*CTO)[64], CFillStripFunc (*FTO)[64],
          CCopyAlphaStripFunc (*CTA)[64], CFillAlphaStripFunc (*FTA)[64], class Strip>
void CRLEAlphaToUncompressed<S, D, CO, FO, CA, FA, CTO, FTO, CTA, FTA, Strip>::Blit(
        const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
        const CRect* destinationRect, const CBlitType* blitType) {
    BRIX_ASSERT(IsClippedBlit(source, sourceRect, destination, destinationRect));
    const bool whole = sourceRect->left == 0 && uint32_t(sourceRect->right) == source->GetWidth();
    if (blitType->GetOpacity() == 1.0f) {
        if (whole)
            CRLEToUncompressedInternal<D, CDecopmpressOpaqueRLEStream<false, D, S, CO, FO>,
                                       CDecopmpressAlphaRLEStream<false, D, S, CA, FA> >::Blit(
                source, sourceRect, destination, destinationRect);
        else
            CRLEToUncompressedInternal<D, CDecopmpressOpaqueRLEStream<true, D, S, CO, FO>,
                                       CDecopmpressAlphaRLEStream<true, D, S, CA, FA> >::Blit(
                source, sourceRect, destination, destinationRect);
        return;
    }
    CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[blitType->GetOpacity255()];
    if (whole)
        CRLEToUncompressedInternal<D, CDecopmpressOpaqueRLEStream<false, D, S, CTO, FTO>,
                                   CDecopmpressAlphaRLEStream<false, D, S, CTA, FTA> >::Blit(
            source, sourceRect, destination, destinationRect);
    else
        CRLEToUncompressedInternal<D, CDecopmpressOpaqueRLEStream<true, D, S, CTO, FTO>,
                                   CDecopmpressAlphaRLEStream<true, D, S, CTA, FTA> >::Blit(
            source, sourceRect, destination, destinationRect);
}
