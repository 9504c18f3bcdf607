#pragma once
// The chain of image filters every picture built from a source file passes
// through: a head node followed by filter nodes kept in ascending type order.
// A node owns the rest of the chain behind it. Sources: FrameFilter.cpp (the
// chain and the clean-up filters), FrameFilter_Depth.cpp (depth change and
// dithering), FrameFilter_RLE.cpp (run-length encoding).

#include <cstdint>

#include "foundation/MemoryPool.h"
#include "foundation/Point.h"

class CFrame;
class CFrameInterface;
class CPalette;
class CSequence;
struct Pixel32;

class CFrameFilter : public CPooledClassBase {
public:
    enum FilterType : int32_t {
        kNone                   = 0,                    // chain head
        kSubtract               = 1,
        kCenterHotSpot          = 2,
        kRemoveDeadAlpha        = 3,
        kBlackBias              = 4,
        kZeroAlphaOnBlack       = 5,
        kCropColor0             = 6,
        kRemoveBlackBlending    = 7,
        kRLE                    = 8,
        kRLEAlpha8              = 9,
        kCreateBestPalette      = 10,
        kChangeBitDepth         = 11,
        kChangeBitDepthDither   = 12
    };

    explicit                CFrameFilter(FilterType type = kNone);
    virtual                 ~CFrameFilter();            // the rest of the chain too
    virtual CFrameFilter*   Clone() const;              // same class and settings, not linked
    virtual bool            ProcessFrame(CFrameInterface* frame, const CRect* rect);
    // As one node of a whole chain run by Filter: may also do the work of the
    // nodes after it where that leaves the same frame, which they then find done.
    virtual bool            ProcessFrameInChain(CFrameInterface* frame, const CRect* rect) { return ProcessFrame(frame, rect); }

    bool                    Add(FilterType type);       // false: locked, present, 0, 1 or above 12
    bool                    Add(CFrameFilter* filter);  // owned on success only
    bool                    Remove(FilterType type);    // destroys that one node
    void                    RemoveAll();
    bool                    CheckForFilter(FilterType type) const;  // nodes behind this one
    CFrameFilter*           GetpFilter(FilterType type) const;
    uint32_t                GetPostFilterDepth() const; // the depth node's target, else GetDepthToLoad
    uint32_t                GetDepthToLoad() const;     // the default graphic depth when not set
    void                    SetDepthToLoad(int32_t depth)   { m_DepthToLoad = depth; }
    void                    Copy(CFrameFilter* destination) const;  // clones of the nodes behind this one
    void                    Lock()                      { m_Locked = 1; }
    bool                    Filter(CFrameInterface* frame);          // every node, then compacts
    FilterType              GetType() const             { return m_Type; }
    CFrameFilter*           GetNext() const             { return m_pNext; }
    bool                    MakeShadowOnly(char*, const char*) { return false; }

    static bool             m_DeleteSubFilters;

protected:
    FilterType              m_Type;

private:
    CFrameFilter*           m_pNext;
    int32_t                 m_DepthToLoad;              // <= 0: the default graphic depth
    int32_t                 m_Locked;
};

// Centre the hot spot on the image.
class CFilterCenterHotSpot : public CFrameFilter {
public:
                            CFilterCenterHotSpot() : CFrameFilter(kCenterHotSpot) {}
    CFrameFilter*           Clone() const override      { return new CFilterCenterHotSpot; }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// Alphas below the threshold (of 255) become 0; 32-bit frames only.
class CFilterRemoveDeadAlpha : public CFrameFilter {
public:
    explicit                CFilterRemoveDeadAlpha(float threshold);
    CFrameFilter*           Clone() const override;
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
    uint32_t                GetThreshold() const        { return m_Threshold; }

private:
    uint32_t                m_Threshold;
};

// Black is transparency: alpha from brightness (or black to colour 0 at 8 bits).
class CFilterBlackBias : public CFrameFilter {
public:
                            CFilterBlackBias() : CFrameFilter(kBlackBias) {}
    CFrameFilter*           Clone() const override      { return new CFilterBlackBias; }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// Near-black pixels become fully transparent; 32-bit frames only.
class CFilterZeroAlphaOnBlack : public CFrameFilter {
public:
    explicit                CFilterZeroAlphaOnBlack(uint32_t threshold)
                                : CFrameFilter(kZeroAlphaOnBlack), m_Threshold(threshold) {}
    CFrameFilter*           Clone() const override      { return new CFilterZeroAlphaOnBlack(m_Threshold); }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;

private:
    uint32_t                m_Threshold;
};

// Crops away the transparent border, keeping every visible pixel in place.
class CFilterCropColor0 : public CFrameFilter {
public:
                            CFilterCropColor0() : CFrameFilter(kCropColor0) {}
    CFrameFilter*           Clone() const override      { return new CFilterCropColor0; }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// Un-premultiplies partly transparent colours; 32-bit frames only.
class CFilterRemoveBlackBlending : public CFrameFilter {
public:
                            CFilterRemoveBlackBlending() : CFrameFilter(kRemoveBlackBlending) {}
    CFrameFilter*           Clone() const override      { return new CFilterRemoveBlackBlending; }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// Subtracts another image's alpha (a frame, or the next frame of a sequence per
// frame filtered); the chain never makes one by type.
class CFilterSubtract : public CFrameFilter {
public:
    explicit                CFilterSubtract(CFrameInterface* frame);
    explicit                CFilterSubtract(CSequence* sequence);   // restarts the progress print
    CFrameFilter*           Clone() const override;     // a sequence restarts at its first frame
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;

private:
    CFrameInterface*        m_pSubtractFrame;           // not owned
    CSequence*              m_pSubtractSequence;        // not owned
    uint32_t                m_NextSequenceFrame;
    CFilterCropColor0       m_Crop;
};

// How the subtract filter reaches a sequence's frames: the game framework,
// which owns sequences, installs it at start-up. Without it a sequence has no frames.
struct CSequenceFrameAccess {
    uint32_t                (*GetTotalFrames)(const CSequence* sequence);
    CFrame*                 (*GetpFrame)(CSequence* sequence, uint32_t index);
};
void                        SetSequenceFrameAccess(const CSequenceFrameAccess* access);

// Replaces the frame's palette by the best 254 colours of its 24-bit pixels.
class CFilterCreateBestPalette : public CFrameFilter {
public:
                            CFilterCreateBestPalette() : CFrameFilter(kCreateBestPalette) {}
    CFrameFilter*           Clone() const override      { return new CFilterCreateBestPalette; }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// Run-length encodes a frame (type 8, however requested): 32-bit pixels split
// by alpha into layers first. Also the process-wide settings the compressors read.
class CFilterRLEColor0 : public CFrameFilter {
public:
    enum ALPHA_TYPE : int32_t {
        kFiveLevels             = 0,                    // for 8-bit targets
        kAlpha8Bit              = 1
    };

    explicit                CFilterRLEColor0(ALPHA_TYPE alphaType);
    CFrameFilter*           Clone() const override      { return new CFilterRLEColor0(m_AlphaType); }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
    bool                    ProcessFrameInChain(CFrameInterface* frame, const CRect* rect) override;  // to 16 bits at once
    ALPHA_TYPE              GetAlphaType() const        { return m_AlphaType; }

    // The frame becomes the source's pixels whose alpha lies in (low, high],
    // every other pixel 0; destination and source may be one frame.
    static void             SetAlphaBits(CFrame* destination, CFrame* source, uint32_t low, uint32_t high);
    bool                    Do32BitCompress5LevelAlpha(CFrame* frame);  // false: encoded, or no game palette
    bool                    Do32BitCompress8BitAlpha(CFrame* frame);    // false: encoded, or no target of 8 or 16

    static void             GlobalEnableRLE(bool on)    { g_EnableRLE = on ? 1 : 0; }
    static void             SetMinFillSize(uint32_t size) { g_MinFillSize = size ? size : 1; }   // at least 1
    static uint32_t         GetMinFillSize()            { return g_MinFillSize; }

    static uint32_t         BytesSaved;                 // plain size minus stream length, summed per stream
    static int32_t          g_EnableRLE;                // 1 until switched off
    static uint32_t         g_MinFillSize;              // a fill only for a run longer than this; 8

private:
    bool                    DitherDepthChange() const;  // the chain's depth node dithers

    ALPHA_TYPE              m_AlphaType;
};

// Converts a frame, or every layer of a run-length frame, to the target depth
// (type 11, however requested), in place.
class CFilterChangeBitDepth : public CFrameFilter {
public:
                            CFilterChangeBitDepth(bool dither, uint32_t depth);
    CFrameFilter*           Clone() const override      { return new CFilterChangeBitDepth(m_Dither != 0, m_Depth); }
    bool                    ProcessFrame(CFrameInterface* frame, const CRect* rect) override;  // false: no game palette for 8 bits
    uint32_t                GetDepth() const            { return m_Depth; }
    bool                    GetDither() const           { return m_Dither != 0; }

    // Each false when it had to leave the frame unchanged.
    bool                    ChangeTo8Bit(CFrame* frame, CPalette* lookup);
    bool                    ChangeUnCompressedTo8Bit(CFrame* frame, CPalette* lookup);
    bool                    ChangeTo16Bit(CFrame* frame, CPalette* lookup);
    bool                    ChangeTo24Bit(CFrame* frame, CPalette* lookup);

private:
    uint32_t                m_Depth;                    // 8, 16, 24 or 32
    int32_t                 m_Dither;
};

// Floyd-Steinberg error diffusion over pixels handed in row order; colours are
// floats 0..1. A pixel whose corrected colour lands farther than the strength
// from the colour it was given is quantised once more from that colour alone.
class CErrorDifuseDither {
public:
                            CErrorDifuseDither(uint32_t width, float strength, CPalette* palette, CPalette* lookup);
                            ~CErrorDifuseDither();
                            CErrorDifuseDither(const CErrorDifuseDither&) = delete;
    CErrorDifuseDither&     operator=(const CErrorDifuseDither&) = delete;

    uint32_t                Dither(float red, float green, float blue);    // the palette index of the next pixel
    // One pixel in two halves: the colour corrected by the diffused error, then
    // the quantised colour; true asks to quantise the colour handed back again.
    void                    AdjustForPreviousError(float& red, float& green, float& blue);
    bool                    CalculateNewError(float& red, float& green, float& blue);
    uint32_t                GetHistoryindex(uint32_t i) const { return i < m_HistoryLength ? i : i - m_HistoryLength; }

private:
    uint32_t                m_Width;
    uint32_t                m_HistoryLength;            // width + 1
    uint32_t                m_Position;                 // slot of the next pixel
    uint32_t                m_Column;                   // column of the next pixel
    uint32_t                m_PixelColumn;              // column of the pixel in hand
    float*                  m_pRedError;
    float*                  m_pGreenError;
    float*                  m_pBlueError;
    float                   m_Wanted[3];
    float                   m_Given[3];
    [[maybe_unused]] float  m_Strength;
    float                   m_StrengthSquared;
    int32_t                 m_Retried;
    CPalette*               m_pPalette;                 // not owned; the chosen colours
    CPalette*               m_pLookup;                  // not owned; colour to index
};

// Dither a 32-bit frame's colours in place, alpha kept, the frame staying 32-bit.
bool                        DitherFrameTo8(CFrame* frame);     // false without a game palette
bool                        DitherFrameTo16(CFrame* frame);
void                        DitherStripTo8(Pixel32* pixels, uint32_t count, CErrorDifuseDither* dither);
void                        DitherStripTo16(Pixel32* pixels, uint32_t count, CErrorDifuseDither* dither);

// A plain 24-bit frame widened in place to 32 bits, every pixel opaque; offset kept.
void                        WidenFrameTo32(CFrame* frame);
