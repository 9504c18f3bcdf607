#pragma once
// Thick lines rasterized once and kept as the coverage of their pixels. Drawn
// again onto a frame of the size they were kept for, they give the bytes and
// the dirty marks LineFloat gives there, one line after another in the order
// they were added, without running the rasterizer. Each pixel the lines touch
// also keeps what it held before the last draw and what the lines made of it:
// where it holds the same again, the same result is written without blending.
// Only frames whose LineFloat is the plain one are drawn onto: 32-bit CFrames
// and game buffers (CDirtyRectFrame) in their normal drawing mode; for any
// other surface Draw draws nothing and says so, and the caller draws the lines.

#include <cstdint>

#include "drawing/FrameTransform.h"
#include "foundation/Array.h"
#include "foundation/Point.h"
#include "images/Color.h"

class CFrameInterface;

class CKeptLines : private CCoverageSink {
public:
                            CKeptLines();
                            CKeptLines(const CKeptLines&) = delete;
    CKeptLines&             operator=(const CKeptLines&) = delete;

    static bool             CanDrawOnto(const CFrameInterface* target);
    void                    Clear();                    // no lines; the storage is kept
    // The line as LineFloat draws it on a 32-bit frame of frameWidth x frameHeight.
    void                    Add(float x1, float y1, float x2, float y2, const CColor& colour, float width,
                                uint32_t frameWidth, uint32_t frameHeight);
    bool                    Draw(CFrameInterface* target);  // false: nothing drawn (see above)
    uint32_t                GetNumLines() const         { return m_Lines.GetCount(); }
    uint32_t                GetNumPixels() const        { return m_Before.GetCount(); }  // touched, once gathered
    uint32_t                GetNumBlended() const       { return m_Blended; }   // pixels blended by the last draw

private:
    // One line: its colour, its spans and the two rectangles a game buffer marks for it.
    struct CLine {
        Pixel32             m_Colour;
        uint32_t            m_FirstSpan;
        uint32_t            m_EndSpan;
        CRect               m_LineMark;                 // what the game buffer's LineFloat marks
        CRect               m_DrawnRect;                // what the fill reports as drawn
    };
    struct CSpan {
        int32_t             m_X;
        int32_t             m_Y;
        uint32_t            m_Length;
        uint32_t            m_FirstCover;
    };
    // The touched pixels, row by row: runs of neighbours, each pixel's last colour
    // before and after the lines, and its blends in the lines' order (m_Ops from
    // its m_FirstOps entry to the next pixel's).
    struct CRun {
        uint32_t            m_Offset;                   // the first pixel's bytes into the rows
        uint32_t            m_Count;
    };
    struct COp {
        Pixel32             m_Colour;
        int32_t             m_Weight;                   // the colour's alpha times the cover
    };

    void                    AddSpan(int32_t x, int32_t y, uint32_t length, const uint8_t* covers,
                                    uint8_t cover) override;
    void                    GatherPixels(size_t rowBytes);  // the pixels and their blends, for rows of rowBytes
    void                    BlendPixel(uint32_t pixel, uint8_t* p); // its blends, and its before and after kept

    CArrayPOD<CLine>        m_Lines;
    CArrayPOD<CSpan>        m_Spans;
    CArrayPOD<uint8_t>      m_Covers;                   // one a pixel of every span
    uint32_t                m_Width;                    // the frame size the lines were kept for
    uint32_t                m_Height;
    CArrayPOD<CRun>         m_Runs;                     // gathered at the first draw
    CArrayPOD<uint32_t>     m_Before;                   // one a pixel: what it held before the last draw
    CArrayPOD<uint32_t>     m_After;                    // and after it
    CArrayPOD<uint32_t>     m_FirstOps;                 // one a pixel, and one more that ends the last's
    CArrayPOD<COp>          m_Ops;
    size_t                  m_GatheredRowBytes;         // 0: not gathered
    bool                    m_ResultsKnown;             // every pixel's before and after is its last draw's
    uint32_t                m_Blended;
};
