/*
 * Add fills each thick line's shape through RecordShape2DCoverage with this object as the sink, so
 * AddSpan appends that line's spans and covers to flat arrays the line indexes into. The first
 * Draw for a given row pitch has GatherPixels turn every line's covers into per-pixel blends,
 * sorted by byte offset and then by the order they were made, and grouped into runs of adjacent
 * pixels. Draw then walks the runs and blends each pixel's ops, or writes the previous draw's
 * result where the pixel still holds what it held before that draw. Add and Clear drop the
 * gathered state, so the next Draw gathers again.
 */
#include "drawing/KeptLines.h"

#include <cstring>

#include "drawing/AggBlend.h"
#include "drawing/DirtyRectFrame.h"
#include "drawing/VectorShapes.h"
#include "images/Frame.h"
#include "images/FrameBlitHooks.h"

namespace {

// A blend of one pixel as the gathering meets it: the pixel's offset, then the order it was drawn in.
struct CGatheredOp {
    uint32_t    m_Offset;
    uint32_t    m_Order;
    Pixel32     m_Colour;
    int32_t     m_Weight;
};

// Every m_Order is unique, so pixels sort by byte offset and each pixel's blends keep the order
// they were made in, whatever the sort does with equal keys.
int CompareGathered(CGatheredOp* a, CGatheredOp* b) {
    if (a->m_Offset != b->m_Offset)
        return a->m_Offset < b->m_Offset ? -1 : 1;
    return a->m_Order < b->m_Order ? -1 : (a->m_Order > b->m_Order ? 1 : 0);
}

} // namespace

CKeptLines::CKeptLines() : m_Width(0), m_Height(0), m_GatheredRowBytes(0), m_ResultsKnown(false), m_Blended(0) {}

// Where LineFloat is the plain 32-bit one (the thick line filled by the frame's
// own shape fill), the kept coverage blended again gives its bytes.
bool CKeptLines::CanDrawOnto(const CFrameInterface* target) {
    // The kept coverage only matches LineFloat while the hook table still routes thick lines to
    // DrawThickLine and has a shape fill.
    if (!target || GetFrameBlitHooks().m_pDrawThickLine != &DrawThickLine || !GetFrameBlitHooks().m_pRenderShape2D)
        return false;
    const CClassInfo* kind = target->GetClassInfo();
    if (kind == CDirtyRectFrame::SGetClassInfo()) {
        if (static_cast<const CDirtyRectFrame*>(target)->GetDrawingMode() != CDirtyRectFrame::kNormal)
            return false;
    } else if (kind != CFrame::SGetClassInfo()) {
        return false;
    }
    const CFrame* frame = static_cast<const CFrame*>(target);
    // Offsets into the buffer assume plain 32-bit rows, so run-length frames are refused.
    return frame->GetBuffer() && frame->GetBitDepth() == 32 && !frame->IsRunLength();
}

// The kept frame size is left as it was; only lines and gathered data go.
void CKeptLines::Clear() {
    m_Lines.SetNumItems(0);
    m_Spans.SetNumItems(0);
    m_Covers.SetNumItems(0);
    m_Runs.SetNumItems(0);
    m_Before.SetNumItems(0);
    m_After.SetNumItems(0);
    m_FirstOps.SetNumItems(0);
    m_Ops.SetNumItems(0);
    m_GatheredRowBytes = 0;
    m_ResultsKnown = false;
}

void CKeptLines::Add(float x1, float y1, float x2, float y2, const CColor& colour, float width, uint32_t frameWidth,
                     uint32_t frameHeight) {
    // Lines kept for a frame of another size would be clipped otherwise: they go.
    if (frameWidth != m_Width || frameHeight != m_Height) {
        Clear();
        m_Width = frameWidth;
        m_Height = frameHeight;
    }
    // A new line makes the gathered blends and the kept results stale, so the next Draw gathers
    // again.
    m_GatheredRowBytes = 0;
    m_ResultsKnown = false;
    // As DrawThickLine fills the line: the colour taken over channel by channel.
    CColor fill;
    fill.SetFast(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha());
    Marvokine::CShape2D shape(Marvokine::CShape2D::kNonZero, 10);
    MakeThickLineShape(x1, y1, x2, y2, width, &shape);
    CLine line;
    line.m_Colour = fill.Get32();
    // RecordShape2DCoverage calls AddSpan for this line, so its spans are those appended between
    // here and m_EndSpan.
    line.m_FirstSpan = m_Spans.GetCount();
    line.m_LineMark = CDirtyRectFrame::GetLineFloatMark(x1, y1, x2, y2);
    line.m_DrawnRect = RecordShape2DCoverage(&shape, frameWidth, frameHeight, this);
    line.m_EndSpan = m_Spans.GetCount();
    m_Lines.Add(line);
}

void CKeptLines::AddSpan(int32_t x, int32_t y, uint32_t length, const uint8_t* covers, uint8_t cover) {
    CSpan span;
    span.m_X = x;
    span.m_Y = y;
    span.m_Length = length;
    span.m_FirstCover = m_Covers.GetCount();
    m_Spans.Add(span);
    // Each span's covers sit contiguously from m_FirstCover; without a covers array every pixel
    // gets the single cover.
    m_Covers.AddUninitializedItems(length);
    uint8_t* to = m_Covers.GetItems() + span.m_FirstCover;
    if (covers)
        memcpy(to, covers, length);
    else
        memset(to, cover, length);
}

// Each pixel's blends, line by line as they were added; a blend too faint to change a pixel is left out.
void CKeptLines::GatherPixels(size_t rowBytes) {
    CArrayPOD<CGatheredOp> gathered;
    uint32_t order = 0;
    for (const CLine& line : m_Lines) {
        agg::rgba8 colour;
        memcpy(static_cast<void*>(&colour), &line.m_Colour, 4);
        for (uint32_t s = line.m_FirstSpan; s < line.m_EndSpan; ++s) {
            const CSpan& span = m_Spans[s];
            for (uint32_t i = 0; i < span.m_Length; ++i) {
                // For example, alpha 128 at full cover 255 gives a weight of 32640.
                const int32_t weight = int32_t(colour.a) * m_Covers[span.m_FirstCover + i];
                if (weight <= agg::engine_blend::kSkipWeight)
                    continue;
                CGatheredOp* op = gathered.Add();
                // Byte offset of the pixel: with rowBytes 2560, a span at x 10, y 2 and i 3 gives
                // 2 * 2560 + 13 * 4 = 5172.
                op->m_Offset = uint32_t(size_t(span.m_Y) * rowBytes + size_t(span.m_X + int32_t(i)) * 4);
                op->m_Order = order++;
                op->m_Colour = line.m_Colour;
                op->m_Weight = weight;
            }
        }
    }
    gathered.QSort(&CompareGathered);
    m_Runs.SetNumItems(0);
    m_Before.SetNumItems(0);
    m_After.SetNumItems(0);
    m_FirstOps.SetNumItems(0);
    m_Ops.SetNumItems(0);
    for (uint32_t i = 0; i < gathered.GetCount(); ++i) {
        const uint32_t offset = gathered[i].m_Offset;
        // Sorted by offset, a pixel's blends are contiguous, so a new pixel starts only where the
        // offset changes.
        if (i == 0 || offset != gathered[i - 1].m_Offset) {
            CRun* run = m_Runs.GetCount() ? &m_Runs[m_Runs.GetCount() - 1] : nullptr;
            // A pixel exactly 4 bytes past a run's last pixel extends it: a run at 5172 of count 2
            // takes 5180.
            if (run && offset == run->m_Offset + run->m_Count * 4) {
                ++run->m_Count;
            } else {
                run = m_Runs.Add();
                run->m_Offset = offset;
                run->m_Count = 1;
            }
            // Before and after start at zero but are not trusted, since m_ResultsKnown is false.
            m_Before.Add(0);
            m_After.Add(0);
            m_FirstOps.Add(m_Ops.GetCount());
        }
        COp* op = m_Ops.Add();
        op->m_Colour = gathered[i].m_Colour;
        op->m_Weight = gathered[i].m_Weight;
    }
    // The closing entry lets BlendPixel read m_FirstOps[pixel + 1] for the last pixel too.
    m_FirstOps.Add(m_Ops.GetCount());
    m_GatheredRowBytes = rowBytes;
    m_ResultsKnown = false;
}

bool CKeptLines::Draw(CFrameInterface* target) {
    // Reset first, so a refused draw reports no pixels blended.
    m_Blended = 0;
    if (!CanDrawOnto(target))
        return false;
    CFrame* frame = static_cast<CFrame*>(target);
    // With no lines any size is accepted, as nothing is drawn.
    if (m_Lines.GetCount() && (frame->GetWidth() != m_Width || frame->GetHeight() != m_Height))
        return false;
    CDirtyRectFrame* buffer =
        target->GetClassInfo() == CDirtyRectFrame::SGetClassInfo() ? static_cast<CDirtyRectFrame*>(target) : nullptr;
    // Both rectangles of every line are marked before any pixel changes.
    if (buffer)
        for (const CLine& line : m_Lines) {
            buffer->SetCurrentBufferDirty(&line.m_LineMark);
            buffer->SetCurrentBufferDirty(&line.m_DrawnRect);
        }
    // Pitch comes from the scan width, which can exceed the width; a different pitch means
    // different offsets, so the blends are gathered again.
    const size_t rowBytes = size_t(frame->GetScanWidth()) * 4;
    if (m_GatheredRowBytes != rowBytes)
        GatherPixels(rowBytes);
    // Each pixel's blends touch that pixel alone, so the pixels are done one by one; where four
    // in a row hold what they held before the last draw, its results are written at once.
    uint8_t* const bits = frame->GetBuffer();
    const uint32_t* const before = m_Before.GetItems();
    const uint32_t* const after = m_After.GetItems();
    uint32_t pixel = 0;
    for (const CRun& run : m_Runs) {
        uint8_t* p = bits + run.m_Offset;
        const uint32_t end = pixel + run.m_Count;
        // pixel counts across all runs, matching the order of m_Before and m_After. Groups of four
        // are compared only when results are known; a mismatch falls back to BlendPixel for each,
        // which checks each pixel again.
        for (; m_ResultsKnown && pixel + 4 <= end; pixel += 4, p += 16) {
            if (memcmp(p, before + pixel, 16) == 0) {
                memcpy(p, after + pixel, 16);
                continue;
            }
            for (uint32_t i = 0; i < 4; ++i)
                BlendPixel(pixel + i, p + i * 4);
        }
        for (; pixel < end; ++pixel, p += 4)
            BlendPixel(pixel, p);
    }
    m_ResultsKnown = true;
    return true;
}

void CKeptLines::BlendPixel(uint32_t pixel, uint8_t* p) {
    uint32_t before;
    memcpy(&before, p, 4);
    // Same value as before the last draw: that draw's result is written without blending.
    if (m_ResultsKnown && before == m_Before[pixel]) {
        memcpy(p, &m_After[pixel], 4);
        return;
    }
    const COp* const ops = m_Ops.GetItems();
    for (uint32_t o = m_FirstOps[pixel]; o < m_FirstOps[pixel + 1]; ++o) {
        agg::rgba8 colour;
        memcpy(static_cast<void*>(&colour), &ops[o].m_Colour, 4);
        agg::engine_blend::BlendPlain(p, colour, ops[o].m_Weight);
    }
    m_Before[pixel] = before;
    memcpy(&m_After[pixel], p, 4);
    // Pixels that took the kept result are not counted.
    ++m_Blended;
}
