#pragma once
// A 16-bit run-length frame with 8-bit alpha laid out again for drawing onto
// 32-bit pixels: made the first time such a draw asks for it and kept with the
// frame as the dynamic property "RLE 16 To 32 Spans Frame Property" (never
// written to files). Onto 32-bit pixels a main-layer pixel becomes its widened
// colour with 255 above it, a translucent one its widened colour with its alpha
// above it, drawn over the destination (Over32). So every source pixel is known
// before the draw, and the frame is drawn as spans of ready 32-bit pixels: each
// row's touching opaque pixels one span copied in place, its touching translucent
// pixels one span drawn over. Below full opacity every span is drawn over, each
// pixel's alpha through the blit's opacity row.

#include <cstdint>

#include "drawing/RLEFrameKey.h"
#include "objects/Object.h"

class CFrameInterface;
class CPObjectProperty;

// A row's span: columns [x, x + count) of the frame take pixels[first ...], or
// with kSoftSpan set in first, pixels[first - kSoftSpan ...] drawn over.
struct CRLE16To32Span {
    uint16_t                x;
    uint16_t                count;
    uint32_t                first;
};
const uint32_t              kSoftSpan = 0x80000000u;

struct CRLE16To32Spans {
    const uint32_t*         pixels;
    const CRLE16To32Span*   spans;
    const uint32_t*         rowFirst;                   // height + 1: row y's spans [rowFirst[y], rowFirst[y + 1])
    bool                    stacked;                    // a translucent pixel lies on a main-layer one (made
                                                        // ready at full opacity only)
};

class CRLE16To32SpansFrameProperty : public CObject {
    DECLARE_CLASS_INFO(CRLE16To32SpansFrameProperty)
public:
                            CRLE16To32SpansFrameProperty();
                            ~CRLE16To32SpansFrameProperty() override;

    // The frame's spans, made on first use and again whenever the frame's
    // blocks, tables, size or data generation changed since; null for a frame
    // they do not serve (not 16-bit 8-bit-alpha run-length, wider than 65535
    // pixels, or out of memory), which the caller draws from the stream.
    static const CRLE16To32Spans* GetSpans(const CFrameInterface* frame);
    static CPObjectProperty* GetProperty();

private:
    bool                    Build(const CFrameInterface* frame);
    void                    Release();

    CRLEFrameKey            m_Key;                      // what the spans were made from
    bool                    m_Built;
    CRLE16To32Spans         m_Spans;
    void*                   m_pStore;                   // pixels, spans and row starts in one block
};

// Draws source rows top..bottom of spans with the frame's column 0 at destination
// column origin, cut to destination columns [left, right); firstRow is the
// destination row of source row top; opacityRow: the alpha mix row of an opacity
// below 1, or null.
void                        DrawRLE16To32Spans(const CRLE16To32Spans& spans, int32_t top, int32_t bottom,
                                               int32_t origin, int32_t left, int32_t right, uint8_t* firstRow,
                                               uint32_t rowBytes, const uint32_t* opacityRow = nullptr);
