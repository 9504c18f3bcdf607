#include "drawing/DirtyRectFrame.h"

#include <algorithm>
#include <cmath>

#include "drawing/BlitTypes.h"
#include "drawing/ScreenFrame.h"

DEFINE_CLASS_INFO(CDirtyRectFrame, CFrame, 0.0f, false)

void CDirtyRectFrame::AddProperties() {}

CDirtyRectFrame::CDirtyRectFrame()
    : m_EraseColor(0, 0, 0, 0), m_pEraseFrame(nullptr), m_CurrentBuffer(0), m_NumBuffers(0),
      m_pChangedGrids(nullptr), m_pLastCopiedGrids(nullptr), m_pRecordedGammas(nullptr), m_pMarkedCosts(nullptr),
      m_pBusyPages(nullptr), m_EraseMarkedCost(0), m_EraseBusy(false), m_WholeCost(0), m_MarkBytesPerPixel(0),
      m_pClippingRect(nullptr), m_DrawingMode(kNormal),
      m_KeptOutsideEraseGrid(true), m_MarksSettled(false) {
    SetNumBuffers(3);
}

CDirtyRectFrame::~CDirtyRectFrame() {
    delete[] m_pChangedGrids;
    delete[] m_pLastCopiedGrids;
    delete[] m_pRecordedGammas;
    delete[] m_pMarkedCosts;
    delete[] m_pBusyPages;
}

// ---------------------------------------------------------------------------
// Set-up

void CDirtyRectFrame::SizeGrids() {
    const int32_t width = int32_t(GetWidth());
    const int32_t height = int32_t(GetHeight());
    for (uint32_t i = 0; i < m_NumBuffers; ++i) {
        m_pChangedGrids[i].SetSize(width, height);
        m_pLastCopiedGrids[i].SetSize(width, height);
    }
    m_EraseGrid.SetSize(width, height);
    m_CopyGrid.SetSize(width, height);
    for (uint32_t i = 0; i < m_NumBuffers; ++i) {
        m_pMarkedCosts[i] = 0;
        m_pBusyPages[i] = false;
    }
    m_EraseMarkedCost = 0;
    m_EraseBusy = false;
    m_MarksSettled = false;
    m_MarkBytesPerPixel = GetBytesPerPixel();
    m_WholeCost = WholeCopyCost(GetWidth(), GetHeight());
}

void CDirtyRectFrame::Initialize(uint32_t width, uint32_t height, uint32_t depth) {
    CFrame::Initialize(width, height, depth);
    SizeGrids();
    SetAllBuffersDirty();
}

void CDirtyRectFrame::SetNumBuffers(uint32_t count) {
    // Without a page there would be no changed grid to mark.
    if (count == 0)
        count = 1;
    delete[] m_pChangedGrids;
    delete[] m_pLastCopiedGrids;
    delete[] m_pRecordedGammas;
    delete[] m_pMarkedCosts;
    delete[] m_pBusyPages;
    m_NumBuffers = count;
    m_CurrentBuffer = 0;
    m_pChangedGrids = new CDirtyRects[count];
    m_pLastCopiedGrids = new CDirtyRects[count];
    m_pRecordedGammas = new float[count];
    m_pMarkedCosts = new uint64_t[count];
    m_pBusyPages = new bool[count];
    for (uint32_t i = 0; i < count; ++i)
        m_pRecordedGammas[i] = 1.0f;
    SizeGrids();
    m_KeptOutsideEraseGrid = true;              // clean grids over whatever the pixels are
}

void CDirtyRectFrame::SetEraseFrame(CFrameInterface* eraseFrame) {
    m_pEraseFrame = eraseFrame;
    SetAllBuffersDirty();
}

void CDirtyRectFrame::SetEraseColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    m_EraseColor.SetCommon(red, green, blue, alpha);
}

void CDirtyRectFrame::EraseFrameOrColorChanged(const CRect* rect) {
    SetAllBuffersDirty(rect);
}

void CDirtyRectFrame::SetClippingRect(CRect* rect) {
    m_pClippingRect = rect;
}

// A clip set past the frame's edges is cut to them: nothing is drawn, filled or
// erased outside the frame's pixels.
void CDirtyRectFrame::GetClippingRect(CRect* out) const {
    CFrame::GetClippingRect(out);
    if (!m_pClippingRect)
        return;
    const CRect& set = *m_pClippingRect;
    out->left = std::max(out->left, set.left);
    out->top = std::max(out->top, set.top);
    out->right = std::max(out->left, std::min(out->right, set.right));
    out->bottom = std::max(out->top, std::min(out->bottom, set.bottom));
}

// ---------------------------------------------------------------------------
// Marking

CRect CDirtyRectFrame::ToPixels(const CRect* rect) const {
    CRect pixels = *rect;
    pixels.OffsetRect(-GetUpperLeftOffsetX(), -GetUpperLeftOffsetY());
    return pixels;
}

// Marks are summed at what they would cost to copy one by one. A page's copy also
// sends what its last copy sent (since erased), about as much again: once twice the
// sum passes one copy of the whole picture, the page is marked whole and later marks
// only add to the sum, for the copy goes whole anyway (outside the marks the page
// already holds what a whole copy sends). The erase grid goes whole once the sum
// itself passes, and only while erasing everything gives the same picture.
// A busy picture stays busy from one frame to the next: a page or erase that went
// whole by its marks makes its grid whole again at the first mark after it, so a
// busy frame does not mark cell by cell what goes whole anyway. The sums go on, and
// the first quiet frame is kept cell by cell again.
// Once both grids are whole and both sums past their marks, a mark has nothing left
// to change until a grid is cleaned or the page changes: m_MarksSettled says so in
// one flag, read in line by MarkCurrent, for a busy frame draws hundreds of sprites
// after that.
void CDirtyRectFrame::MarkUnsettled(const CRect& pixels) const {
    uint64_t& sum = m_pMarkedCosts[m_CurrentBuffer];
    CDirtyRects& changed = m_pChangedGrids[m_CurrentBuffer];
    const uint64_t cost = MarkCost(pixels);
    sum += cost;
    m_EraseMarkedCost += cost;
    if (!changed.IsAllDirty()) {
        if (m_pBusyPages[m_CurrentBuffer] || 2 * sum > m_WholeCost)
            changed.SetDirty();
        else
            changed.SetDirty(&pixels);
    }
    if (!m_EraseGrid.IsAllDirty()) {
        if ((m_EraseBusy || m_EraseMarkedCost > m_WholeCost) && !m_KeptOutsideEraseGrid)
            m_EraseGrid.SetDirty();
        else
            m_EraseGrid.SetDirty(&pixels);
    }
    m_MarksSettled = changed.IsAllDirty() && m_EraseGrid.IsAllDirty() && 2 * sum > m_WholeCost &&
                     m_EraseMarkedCost > m_WholeCost;
}

void CDirtyRectFrame::MarkAllPages(const CRect& pixels) const {
    for (uint32_t i = 0; i < m_NumBuffers; ++i)
        m_pChangedGrids[i].SetDirty(&pixels);
}

void CDirtyRectFrame::MarkByMode(const CRect& pixels) const {
    if (m_DrawingMode == kNormal) {
        MarkCurrent(pixels);
    } else if (m_DrawingMode == kAllBuffers) {
        MarkAllPages(pixels);
        m_KeptOutsideEraseGrid = true;          // drawn to stay: the erase grid does not know it
    }
}

void CDirtyRectFrame::SetCurrentBufferDirty(const CRect* rect) {
    MarkCurrent(ToPixels(rect));
}

void CDirtyRectFrame::SetAllBuffersDirty() {
    for (uint32_t i = 0; i < m_NumBuffers; ++i)
        m_pChangedGrids[i].SetDirty();
    m_EraseGrid.SetDirty();
    m_KeptOutsideEraseGrid = false;             // the next erase covers everything
}

void CDirtyRectFrame::SetAllBuffersDirty(const CRect* rect) {
    const CRect pixels = ToPixels(rect);
    MarkAllPages(pixels);
    m_EraseGrid.SetDirty(&pixels);
}

void CDirtyRectFrame::SetRectDirtyInAllBuffers(const CRect* rect) {
    SetAllBuffersDirty(rect);
}

void CDirtyRectFrame::SetClean() {
    m_pChangedGrids[m_CurrentBuffer].SetClean();
    m_pMarkedCosts[m_CurrentBuffer] = 0;
    m_pBusyPages[m_CurrentBuffer] = false;
    m_pLastCopiedGrids[m_CurrentBuffer].SetClean();
    m_MarksSettled = false;
}

// ---------------------------------------------------------------------------
// Drawing

int CDirtyRectFrame::BlitFast(const CFrameInterface* source, const CRect* sourceRect, const CRect* destRect,
                              const CBlitType* blitType) {
    // The game's own sprites come this way, hundreds a frame in a busy one.
    if (m_DrawingMode == kNormal) {
        MarkCurrent(*destRect);
        return CFrame::BlitFast(source, sourceRect, destRect, blitType);
    }
    switch (m_DrawingMode) {
    case kOnlyIntoDirty:
        return BlitFastOnlyIntoRectThatAreAlreadyDirty(source, sourceRect, destRect, blitType);
    case kPreDraw:
        m_EraseGrid.SetDirty(destRect);
        return 0;
    default:
        MarkByMode(*destRect);
        return CFrame::BlitFast(source, sourceRect, destRect, blitType);
    }
}

// Static layers are drawn again only where something else changed: the
// destination is cut into the joined runs of the erase grid's dirty cells.
int CDirtyRectFrame::BlitFastOnlyIntoRectThatAreAlreadyDirty(const CFrameInterface* source, const CRect* sourceRect,
                                                            const CRect* destRect, const CBlitType* blitType) {
    if (destRect->right <= destRect->left || destRect->bottom <= destRect->top || destRect->left < 0 ||
        destRect->top < 0)
        return 0;
    const uint32_t x0 = uint32_t(destRect->left) >> 5;
    const uint32_t x1 = uint32_t(destRect->right) >> 5;
    const uint32_t y0 = uint32_t(destRect->top) >> 5;
    const uint32_t y1 = uint32_t(destRect->bottom) >> 5;
    int drawn = 0;
    // Cells past the grid's edges are never dirty.
    const uint32_t xEnd = std::min(x1 + 1, m_EraseGrid.GetCellsAcross());
    for (uint32_t y = y0; y <= y1; ++y) {
        for (uint32_t x = m_EraseGrid.NextDirty(x0, y); x < xEnd; x = m_EraseGrid.NextDirty(x + 1, y)) {
            uint32_t left, top, right, bottom;
            m_EraseGrid.BuildDirtyRect(x, y, xEnd, left, top, right, bottom);
            const CRect area{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
            CRect sourceArea = *sourceRect;
            CRect destArea = *destRect;
            if (ClipRects(&area, &sourceArea, &destArea) && destArea.left < destArea.right &&
                destArea.top < destArea.bottom)
                drawn |= CFrame::BlitFast(source, &sourceArea, &destArea, blitType);
        }
    }
    return drawn;
}

void CDirtyRectFrame::FillBoxOnlyIntoRectThatAreAlreadyDirty(const CRect* rect, const CColor& colour) {
    const CRect pixels = ToPixels(rect);
    if (pixels.right <= pixels.left || pixels.bottom <= pixels.top)
        return;
    const CRect bounds(0, 0, int32_t(GetWidth()), int32_t(GetHeight()));
    CRect range;
    if (!range.IntersectRect(&pixels, &bounds))
        return;
    const uint32_t x0 = uint32_t(range.left) >> 5;
    const uint32_t x1 = uint32_t(range.right) >> 5;
    const uint32_t y0 = uint32_t(range.top) >> 5;
    const uint32_t y1 = uint32_t(range.bottom) >> 5;
    // Cells past the grid's edges are never dirty.
    const uint32_t xEnd = std::min(x1 + 1, m_EraseGrid.GetCellsAcross());
    for (uint32_t y = y0; y <= y1; ++y) {
        for (uint32_t x = m_EraseGrid.NextDirty(x0, y); x < xEnd; x = m_EraseGrid.NextDirty(x + 1, y)) {
            uint32_t left, top, right, bottom;
            m_EraseGrid.BuildDirtyRect(x, y, xEnd, left, top, right, bottom);
            CRect area{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
            CRect box = pixels;
            if (!ClipRect(&area, &box) || box.left >= box.right || box.top >= box.bottom)
                continue;
            box.OffsetRect(GetUpperLeftOffsetX(), GetUpperLeftOffsetY());
            CFrame::FillBox(&box, colour);
        }
    }
}

void CDirtyRectFrame::FillBox(const CRect* rect, const CColor& colour) {
    switch (m_DrawingMode) {
    case kOnlyIntoDirty:
        FillBoxOnlyIntoRectThatAreAlreadyDirty(rect, colour);
        return;
    case kPreDraw: {
        const CRect pixels = ToPixels(rect);
        m_EraseGrid.SetDirty(&pixels);
        return;
    }
    default:
        MarkByMode(ToPixels(rect));
        CFrame::FillBox(rect, colour);
        return;
    }
}

int CDirtyRectFrame::BlitX(const CBlitXParams& params) {
    if (m_DrawingMode == kOnlyIntoDirty)
        return 0;
    CBlitXParams copy = params;
    copy.m_DrawnRect.SetRect(0, 0, 0, 0);
    if (m_DrawingMode == kPreDraw)
        copy.m_Draw = 0;
    const int result = CFrame::BlitX(copy);
    const CRect pixels = ToPixels(&copy.m_DrawnRect);
    if (m_DrawingMode == kPreDraw)
        m_EraseGrid.SetDirty(&pixels);
    else
        MarkByMode(pixels);
    return result;
}

int CDirtyRectFrame::RenderShape2D(Marvokine::CShape2D* shape, const CShape2DRenderParams& params) {
    if (m_DrawingMode == kOnlyIntoDirty)
        return 0;
    const int result = CFrame::RenderShape2D(shape, params);
    if (result && m_DrawingMode != kPreDraw)
        MarkByMode(ToPixels(&params.m_DrawnRect));
    return result;
}

uint8_t* CDirtyRectFrame::GetBuffer(const CRect* rect) const {
    if (rect) {
        const CRect pixels = ToPixels(rect);
        if (m_DrawingMode == kEraseGridBuffer)
            m_EraseGrid.SetDirty(&pixels);
        else
            MarkByMode(pixels);
    }
    return CFrame::GetBuffer(rect);
}

void CDirtyRectFrame::PSet(int32_t x, int32_t y, const CColor& colour) {
    const CRect rect(x, y, x + 1, y + 1);
    MarkCurrent(ToPixels(&rect));
    CFrame::PSet(x, y, colour);
}

void CDirtyRectFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) {
    const CRect rect(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, (x1 > x2 ? x1 : x2) + 1, (y1 > y2 ? y1 : y2) + 1);
    MarkCurrent(ToPixels(&rect));
    CFrame::Line(x1, y1, x2, y2, colour);
}

// The anti-aliased edge may reach one pixel past the end points either way.
CRect CDirtyRectFrame::GetLineFloatMark(float x1, float y1, float x2, float y2) {
    const float minX = x1 < x2 ? x1 : x2;
    const float minY = y1 < y2 ? y1 : y2;
    const float maxX = x1 > x2 ? x1 : x2;
    const float maxY = y1 > y2 ? y1 : y2;
    return CRect(int32_t(std::floor(minX)) - 1, int32_t(std::floor(minY)) - 1, int32_t(std::ceil(maxX + 1.0f)) + 1,
                 int32_t(std::ceil(maxY + 1.0f)) + 1);
}

void CDirtyRectFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) {
    const CRect rect = GetLineFloatMark(x1, y1, x2, y2);
    MarkCurrent(ToPixels(&rect));
    CFrame::LineFloat(x1, y1, x2, y2, colour, width);
}

void CDirtyRectFrame::TransBox(const CRect* rect, CPalette* lookup) {
    MarkCurrent(ToPixels(rect));
    CFrame::TransBox(rect, lookup);
}

void CDirtyRectFrame::Erase(const CRect* rect) {
    MarkCurrent(ToPixels(rect));
    CFrame::Erase(rect);
}

void CDirtyRectFrame::Fill(const CColor& colour) {
    m_pChangedGrids[m_CurrentBuffer].SetDirty();
    m_EraseGrid.SetDirty();
    CFrame::Fill(colour);
}

// ---------------------------------------------------------------------------
// Erasing and copying out

void CDirtyRectFrame::Erase() {
    EraseDirtyArreaAndSetClean();
}

void CDirtyRectFrame::EraseArea(CRect area, const CRect& clip) {
    if (m_pEraseFrame) {
        // The background shares this frame's coordinates; a smaller one
        // is read only where it has pixels.
        const CRect eraseBounds(0, 0, int32_t(m_pEraseFrame->GetWidth()), int32_t(m_pEraseFrame->GetHeight()));
        if (!ClipRect(&clip, &area) || !ClipRect(&eraseBounds, &area) || area.left >= area.right ||
            area.top >= area.bottom)
            return;
        CFrame::BlitFast(m_pEraseFrame, &area, &area, &BlitNormal);
    } else {
        area.OffsetRect(GetUpperLeftOffsetX(), GetUpperLeftOffsetY());
        if (m_EraseColor.GetAlpha() != 0)
            CFrame::FillBox(&area, m_EraseColor);
        else
            CFrame::Erase(&area);
    }
}

void CDirtyRectFrame::EraseDirtyArreaWithoutSetingClean() {
    CRect clip;
    GetClippingRect(&clip);
    clip = ToPixels(&clip);
    // Where every pixel outside the erase grid already shows what erasing would put
    // there, erasing everything at once gives the same picture; it is done when the
    // rectangles would cost more.
    if (!m_KeptOutsideEraseGrid && CopyingRectsCostsMore(m_EraseGrid, GetWidth(), GetHeight())) {
        EraseArea(CRect(0, 0, int32_t(GetWidth()), int32_t(GetHeight())), clip);
        return;
    }
    const uint32_t across = m_EraseGrid.GetCellsAcross();
    const uint32_t down = m_EraseGrid.GetCellsDown();
    for (uint32_t y = 0; y < down; ++y) {
        for (uint32_t x = m_EraseGrid.NextDirty(0, y); x < across; x = m_EraseGrid.NextDirty(x + 1, y)) {
            uint32_t left, top, right, bottom;
            m_EraseGrid.BuildDirtyRect(x, y, across, left, top, right, bottom);
            EraseArea(CRect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)}, clip);
        }
    }
}

void CDirtyRectFrame::EraseDirtyArreaAndSetClean() {
    EraseDirtyArreaWithoutSetingClean();
    m_EraseBusy = m_EraseMarkedCost > m_WholeCost;
    m_EraseGrid.SetClean();
    m_EraseMarkedCost = 0;
    m_MarksSettled = false;
}

void CDirtyRectFrame::DoneEreasing() {
    m_EraseGrid.SetClean();
    m_EraseMarkedCost = 0;
    m_EraseBusy = false;
    m_MarksSettled = false;
    m_KeptOutsideEraseGrid = true;              // what was drawn stays, unknown to the grid
}

void CDirtyRectFrame::BeginPreDraw(CFrameInterface* eraseFrame) {
    CFrameInterface* saved = m_pEraseFrame;
    m_pEraseFrame = eraseFrame;
    EraseDirtyArreaAndSetClean();
    m_pEraseFrame = saved;
    m_KeptOutsideEraseGrid = true;              // the other frame's pixels are not the erase frame's
    m_DrawingMode = kPreDraw;
}

void CDirtyRectFrame::EndPreDrawAndDoErase() {
    m_DrawingMode = kNormal;
    EraseDirtyArreaWithoutSetingClean();
}

namespace {

// What a copy costs, in bytes of plain copying (measured on 800 x 600 16-bit frames
// with 10 to 500 moving 32 x 32 sprites, where one whole copy runs from the cache at
// about 40 bytes a nanosecond): a row of a rectangle costs its start and its ragged
// ends, a rectangle a blit with its clipping, look-ups and, on the screen, its place
// among the rectangles to present. With these, frames of up to about 60 sprites
// erase, or erase and copy, by rectangles (at 25 sprites in under half the time of a
// full redraw, at 50 in 0.8 of it), and from about 75 sprites on the whole picture
// goes, the cheaper frame there.
const uint32_t kRowCostBytes = 256;
const uint32_t kRectCostBytes = 4096;

} // namespace

uint64_t CDirtyRectFrame::WholeCopyCost(uint32_t width, uint32_t height) const {
    return uint64_t(height) * (uint64_t(width) * GetBytesPerPixel() + kRowCostBytes) + kRectCostBytes;
}

// A mark's cost, cut to the picture (the grids have its size), as the grid will
// build it: a rectangle in each row of cells it crosses.
uint64_t CDirtyRectFrame::MarkCost(const CRect& pixels) const {
    const int32_t width = m_EraseGrid.GetWidth();
    const int32_t height = m_EraseGrid.GetHeight();
    const int32_t left = pixels.left > 0 ? pixels.left : 0;
    const int32_t top = pixels.top > 0 ? pixels.top : 0;
    const int32_t right = pixels.right < width ? pixels.right : width;
    const int32_t bottom = pixels.bottom < height ? pixels.bottom : height;
    if (left >= right || top >= bottom)
        return 0;
    const uint32_t shift = m_EraseGrid.GetCellShiftY();
    const uint64_t cellRows = (uint32_t(bottom - 1) >> shift) - (uint32_t(top) >> shift) + 1;
    return uint64_t(bottom - top) * (uint64_t(right - left) * m_MarkBytesPerPixel + kRowCostBytes) +
           cellRows * kRectCostBytes;
}

// Whether the grid's rectangles cost more to copy than the whole picture, limited
// to width x height, in one rectangle.
bool CDirtyRectFrame::CopyingRectsCostsMore(const CDirtyRects& grid, uint32_t width, uint32_t height) const {
    if (grid.IsAllDirty())
        return true;
    if (width > GetWidth())
        width = GetWidth();
    if (height > GetHeight())
        height = GetHeight();
    const uint64_t whole = WholeCopyCost(width, height);
    return grid.EstimateCopyCost(GetBytesPerPixel(), kRowCostBytes, kRectCostBytes, whole) > whole;
}

void CDirtyRectFrame::DrawDirtyRects(CFrameInterface* target, CBlitType* blitType) {
    CDirtyRects& changed = m_pChangedGrids[m_CurrentBuffer];
    CDirtyRects& lastCopied = m_pLastCopiedGrids[m_CurrentBuffer];
    CScreenFrame* const screen = CScreenFrame::Instance();
    if (target == screen) {
        // A new brightness or fade changes every pixel of the page.
        const float total = screen->GetScreenTotalGamma();
        if (total != m_pRecordedGammas[m_CurrentBuffer]) {
            changed.SetDirty();
            m_pRecordedGammas[m_CurrentBuffer] = total;
        }
    }
    // The screen stays locked across all the copies, not locked again for each.
    CScreenFrame::CScopedLock lock(target == screen ? screen : nullptr);
    // What was drawn for this page last time has been erased since, and the
    // erased picture must reach the page too.
    m_CopyGrid = changed;
    m_CopyGrid += lastCopied;
    const uint32_t across = m_CopyGrid.GetCellsAcross();
    const uint32_t down = m_CopyGrid.GetCellsDown();
    const uint32_t targetWidth = target->GetWidth();
    const uint32_t targetHeight = target->GetHeight();
    // Where the rectangles would cost more than one copy of the whole picture, the
    // whole picture goes: the unchanged parts of the page already hold the same pixels.
    if (CopyingRectsCostsMore(m_CopyGrid, targetWidth, targetHeight)) {
        CRect sourceRect{0, 0, int32_t(targetWidth < GetWidth() ? targetWidth : GetWidth()),
                         int32_t(targetHeight < GetHeight() ? targetHeight : GetHeight())};
        CRect destRect = sourceRect;
        if (sourceRect.right > 0 && sourceRect.bottom > 0)
            target->Blit(this, &sourceRect, &destRect, blitType);
        FinishCopy();
        return;
    }
    for (uint32_t y = 0; y < down; ++y) {
        for (uint32_t x = m_CopyGrid.NextDirty(0, y); x < across; x = m_CopyGrid.NextDirty(x + 1, y)) {
            uint32_t left, top, right, bottom;
            m_CopyGrid.BuildDirtyRect(x, y, across, left, top, right, bottom);
            if (right > targetWidth)
                right = targetWidth;
            if (bottom > targetHeight)
                bottom = targetHeight;
            if (left >= right || top >= bottom)
                continue;
            CRect sourceRect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
            CRect destRect = sourceRect;
            target->Blit(this, &sourceRect, &destRect, blitType);
        }
    }
    FinishCopy();
}

// The page now shows its changes; they are what its next copy sends again.
void CDirtyRectFrame::FinishCopy() {
    CDirtyRects& changed = m_pChangedGrids[m_CurrentBuffer];
    uint64_t& sum = m_pMarkedCosts[m_CurrentBuffer];
    m_pLastCopiedGrids[m_CurrentBuffer] = changed;
    changed.SetClean();
    m_pBusyPages[m_CurrentBuffer] = 2 * sum > m_WholeCost;
    sum = 0;
    m_MarksSettled = false;
}

void CDirtyRectFrame::SwitchBuffers() {
    if (++m_CurrentBuffer >= m_NumBuffers)
        m_CurrentBuffer = 0;
    m_MarksSettled = false;
}
