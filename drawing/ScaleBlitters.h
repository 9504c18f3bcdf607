#pragma once
// Blit functions of the scaling and tiling blit types: nearest-pixel scaling,
// filtered scaling (Mitchell-Netravali cubic, always through 5:6:5), tiling of a
// source of any size through BlitNormal, and tiling of power-of-two sources by
// masking coordinates. The Register helpers add to a blit type exactly the
// pairs that type serves. Rectangles arrive clipped to the destination; a source
// rectangle that would be read outside the source draws nothing.

#include <cstddef>
#include <cstdint>

#include "foundation/Point.h"
#include "images/Color.h"
#include "images/Frame.h"

class CBlitType;
class CFrameInterface;

// Registrations, one helper per blit type.
void            RegisterScaleBlitters(CBlitType& type);         // nearest: 8>8, 8>16, 16>16, 24>24, 24>32
void            RegisterFilterScaleBlitters(CBlitType& type);   // filtered: 8>8, 16>16, 24>24, 32>24
void            RegisterWrapAnyBlitters(CBlitType& type);       // any size, plain and 8-bit-alpha run-length
void            RegisterWrapPow2Blitters(CBlitType& type);      // x and y; also texturing of 16-bit alpha run-length
void            RegisterWrapXPow2Blitters(CBlitType& type);     // x only
void            RegisterWrapYPow2Blitters(CBlitType& type);     // y only

// ---------------------------------------------------------------------------
// Nearest-pixel scaling. Strips draw count destination pixels from a source row
// that starts at the source rectangle's left, column k taken at (k * step) >> 16.

template <class T> class CScaleStrip {
public:
    static void     DoStrip(T* destination, const T* source, uint32_t count, uint32_t step);
};
class CScaleStrip8To16 {                                // through p16BitGamePaletteLookup
public:
    static void     DoStrip(unsigned short* destination, const unsigned char* source, uint32_t count, uint32_t step);
};
class CScaleStrip24To32 {                               // the destination's alpha byte is kept
public:
    static void     DoStrip(Pixel32* destination, const Pixel24* source, uint32_t count, uint32_t step);
};

// Runs strip O at opacity 1.0 and strip A otherwise; both copy, so the opacity
// has no visible effect.
template <class S, class D, class O, class A>
class CScaleUncompressedToUncompressed {
public:
    static void     Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                         const CRect* destRect, const CBlitType* blitType);
};
template <class D, class S, class Strip>
class CScaleUncompressedToUncompressedInternal {
public:
    static void     Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                         const CRect* destRect, const CBlitType* blitType);
};

// ---------------------------------------------------------------------------
// Filtered scaling.

float           Mitchell_filter(float x);               // B = C = 1/3, support 2

// The shared zoom: contributor lists per destination column and row, kept
// between blits, and the intermediate image of the two passes (destination
// width x source height, 5:6:5) as its frame part.
class CFilterScaleInternal : public CFrame {
public:
    struct CContributor {
        uint32_t    m_Index;                            // source index, mirrored into the source
        float       m_Weight;
    };
    struct CContributorList {
        uint32_t        m_Count;
        CContributor*   m_pContributors;
    };

                            CFilterScaleInternal();     // fills the overshoot rounding tables
                            ~CFilterScaleInternal() override;
    static CFilterScaleInternal& Instance();            // the one zoom every filtered blit shares

    void                    Zoom(CFrameInterface* destination, const CFrameInterface* source);  // both 16-bit, whole
    void                    SetUpXContribList(uint32_t sourceSize, uint32_t destSize, float scale);
    void                    SetUpYContribList(uint32_t sourceSize, uint32_t destSize, float scale);
    void                    FreeXContribList();
    void                    FreeYContribList();
    const CContributorList* GetXContribList() const     { return m_pXContrib; }   // one per destination column
    const CContributorList* GetYContribList() const     { return m_pYContrib; }   // one per destination row

    // Entry i stands for the channel value i - 128, so filter overshoot is looked up.
    static uint32_t         RoundingTable8To5Bit[512];
    static uint32_t         RoundingTable8To5BitShift11[512];
    static uint32_t         RoundingTable8To6BitShift5[512];

private:
    static CContributorList* BuildContribList(uint32_t sourceSize, uint32_t destSize, float scale);
    static void             FreeContribList(CContributorList*& list, uint32_t count);
    static void*            Reserve(void*& buffer, size_t& room, size_t bytes);   // grows only; 16-byte aligned
    void                    ZoomRows(const CFrameInterface* source, uint32_t dw, size_t stride, float* planeRed,
                                     float* planeGreen, float* planeBlue);
    void                    ZoomColumns(CFrameInterface* destination, size_t stride, const float* planeRed,
                                        const float* planeGreen, const float* planeBlue);

    CContributorList*       m_pXContrib;
    CContributorList*       m_pYContrib;
    float                   m_XScale;
    uint32_t                m_XDestSize;
    uint32_t                m_XSourceSize;
    float                   m_YScale;
    uint32_t                m_YDestSize;
    uint32_t                m_YSourceSize;
    // Work space kept between zooms: a source row as red, green, blue, 0 floats,
    // the intermediate image as three float planes, one row's sums, and the
    // plane rows of one destination row's contributors.
    void*                   m_pSourceRow;
    size_t                  m_SourceRowRoom;
    void*                   m_pPlanes;
    size_t                  m_PlanesRoom;
    void*                   m_pSums;
    size_t                  m_SumsRoom;
    void*                   m_pRows;
    size_t                  m_RowsRoom;
    // The X lists padded to one length, column after column: source indices, and
    // each weight four times over to multiply a whole pixel at once.
    uint32_t*               m_pXTapIndices;
    float*                  m_pXTapWeights;
    uint32_t                m_XTapCount;
};

// Zooms the whole 16-bit source onto the whole 16-bit destination; nothing when
// destRect is empty or not inside the destination.
template <class D, class S, class Strip>
class CFilterScaleUncompressedToUncompressedInternal {
public:
    static void     Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                         const CRect* destRect, const unsigned char* lookup);
};

#define BRIX_FILTER_SCALE_BLITTER(Name) \
    class Name { public: static void Blit(const CFrameInterface* source, const CRect* sourceRect, \
                                          CFrameInterface* destination, const CRect* destRect, \
                                          const CBlitType* blitType); }
BRIX_FILTER_SCALE_BLITTER(CFilterScaleUncompressed8BitToUncompressed8Bit);     // needs the change to 8 bits below
BRIX_FILTER_SCALE_BLITTER(CFilterScaleUncompressed16BitToUncompressed16Bit);
BRIX_FILTER_SCALE_BLITTER(CFilterScaleUncompressed24BitToUncompressed24Bit);
BRIX_FILTER_SCALE_BLITTER(CFilterScaleUncompressed32BitToUncompressed24Bit);
#undef BRIX_FILTER_SCALE_BLITTER

// The change of a 16-bit frame to 8 bits that ends a filtered 8-bit blit: the
// filter chain's dithered depth change unless replaced. A frame left 16-bit
// (no game palette, or no function) is not drawn.
typedef void (*CFilterScaleChangeTo8BitFunction)(CFrame* frame);
void            SetFilterScaleChangeTo8Bit(CFilterScaleChangeTo8BitFunction change);
CFilterScaleChangeTo8BitFunction GetFilterScaleChangeTo8Bit();

// ---------------------------------------------------------------------------
// Tiling.

// Copies of the whole source, the source rectangle's corner on the destination
// rectangle's, each drawn through BlitNormal at this type's opacity.
void            WrapAnyToAny(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                             const CRect* destRect, const CBlitType* blitType);

// Power-of-two strips: destination pixel k from source column (x + k) & mask.
template <class T> class CBlitWrapXStripPowerOfTwoSameSourceDest {
public:
    static void     DoStrip(T* destination, const T* source, uint32_t count, uint32_t x, uint32_t mask);
};
class CBlitWrapXStripPowerOfTwo24To32 {                 // alpha 255
public:
    static void     DoStrip(Pixel32* destination, const Pixel24* source, uint32_t count, uint32_t x, uint32_t mask);
};
// Straight row copies of the y-only tiler.
template <class T> class CWrapYCopyStrip {
public:
    static void     DoStrip(T* destination, const T* source, uint32_t count);
};
class CWrapYCopyStrip24To32 {                           // blue, green, red; alpha 255
public:
    static void     DoStrip(Pixel32* destination, const Pixel24* source, uint32_t count);
};

// Source size taken as 1 << shift in each direction.
template <class S, class D, class Strip>
class CWrapUncompressedToUncompressed {                 // wraps in x and y
public:
    static void     Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                         const CRect* destRect, const CBlitType* blitType);
};
template <class S, class D, class Strip>
class CWrapXUncompressedToUncompressed {                // rows must lie in the source
public:
    static void     Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                         const CRect* destRect, const CBlitType* blitType);
};
template <class S, class D, class Strip>
class CBlitUncompressedWrapYTemplatePowerOfTwo {        // columns must lie in the source
public:
    static void     Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                         const CRect* destRect, const CBlitType* blitType);
};

// Textures a 16-bit 8-bit-alpha run-length destination with a plain 16-bit
// source in place: every run, skip and alpha stays, only stored colours change.
class CWrapUncompressedToCompressedAlpha8_16To16 {
public:
    static void     Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                         const CRect* destRect, const CBlitType* blitType);
};
// One colour stream of width x height rows; the source row of stream row y is
// (start.y + y) masked, the column of a pixel at x is (start.x + x) masked.
void            ApplyWarpEffectRLE16Bit(uint8_t* block, const uint32_t* yTable, uint32_t width, uint32_t height,
                                        const CFrameInterface* source, const CPoint& start);
