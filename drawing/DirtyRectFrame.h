#pragma once
// The game buffer: a frame into which the whole game picture is drawn every
// frame and which remembers where it was drawn. Each frame the game erases only
// what the previous frame drew (from a background frame or a colour), draws the
// new picture and copies only the changed parts out to the screen. For display
// chains of several pages it keeps one record of changes per page; drawing
// modes let static layers be drawn only where something changed.

#include <cstdint>

#include "drawing/DirtyRects.h"
#include "images/Frame.h"

class CDirtyRectFrame : public CFrame {
    DECLARE_CLASS_INFO(CDirtyRectFrame)
public:
    enum CDrawingMode : uint32_t {
        kNormal             = 0,                        // draw; mark the current page and the erase grid
        kOnlyIntoDirty      = 2,                        // blits and fills only inside the erase grid's dirty areas
        kAllBuffers         = 3,                        // draw; mark every page (not the erase grid)
        kEraseGridBuffer    = 4,                        // GetBuffer(rect) marks the erase grid; the rest marks nothing
        kPreDraw            = 5                         // blits and fills only mark the erase grid
    };

                            CDirtyRectFrame();          // three pages
                            ~CDirtyRectFrame() override;

    using CFrame::Blit;
    using CFrame::BlitX;
    using CFrame::Erase;
    using CFrame::FillBox;
    using CFrame::GetBuffer;
    using CFrame::Initialize;
    using CFrame::Line;
    using CFrame::LineFloat;
    using CFrame::TransBox;

    // Set-up.
    void                    Initialize(uint32_t width, uint32_t height, uint32_t depth);   // then every page dirty
    void                    SetNumBuffers(uint32_t count);  // at least 1; current page 0; every grid clean
    uint32_t                GetNumBuffers() const       { return m_NumBuffers; }
    uint32_t                GetCurrentBuffer() const    { return m_CurrentBuffer; }
    void                    SetEraseFrame(CFrameInterface* eraseFrame);    // not owned; then every page dirty
    CFrameInterface*        GetEraseFrame() const       { return m_pEraseFrame; }
    void                    SetEraseColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
    const CColor&           GetEraseColor() const       { return m_EraseColor; }
    void                    EraseFrameOrColorChanged(const CRect* rect);
    void                    SetClippingRect(CRect* rect);   // not owned; null restores the frame's own
    void                    GetClippingRect(CRect* out) const override;
    void                    SetDrawingMode(CDrawingMode mode) { m_DrawingMode = mode; }
    CDrawingMode            GetDrawingMode() const      { return m_DrawingMode; }

    // Marking without drawing. Rectangles in surface coordinates.
    void                    SetCurrentBufferDirty(const CRect* rect);
    void                    SetAllBuffersDirty();
    void                    SetAllBuffersDirty(const CRect* rect);
    virtual void            SetRectDirtyInAllBuffers(const CRect* rect);
    void                    SetClean();                 // the current page's changed and last copied grids

    // Drawing, marked as the drawing mode says.
    int                     BlitFast(const CFrameInterface* source, const CRect* sourceRect, const CRect* destRect,
                                     const CBlitType* blitType) override;
    void                    FillBox(const CRect* rect, const CColor& colour) override;
    int                     BlitX(const CBlitXParams& params) override;
    int                     RenderShape2D(Marvokine::CShape2D* shape, const CShape2DRenderParams& params) override;
    uint8_t*                GetBuffer(const CRect* rect) const override;
    // Drawing that ignores the mode: always drawn, always marked on the current page.
    void                    PSet(int32_t x, int32_t y, const CColor& colour) override;
    void                    Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) override;
    void                    LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) override;
    static CRect            GetLineFloatMark(float x1, float y1, float x2, float y2);   // what LineFloat marks
    void                    TransBox(const CRect* rect, CPalette* lookup) override;
    void                    Erase(const CRect* rect) override;
    void                    Fill(const CColor& colour) override;

    // Erasing and copying out.
    void                    Erase() override;           // EraseDirtyArreaAndSetClean
    void                    EraseDirtyArreaWithoutSetingClean();
    void                    EraseDirtyArreaAndSetClean();
    void                    DoneEreasing();
    void                    BeginPreDraw(CFrameInterface* eraseFrame);     // erase with it once, then pre-draw mode
    void                    EndPreDrawAndDoErase();
    void                    DrawDirtyRects(CFrameInterface* target, CBlitType* blitType);  // the current page's changes
    void                    SwitchBuffers();

    const CDirtyRects&      GetChangedGrid(uint32_t page) const     { return m_pChangedGrids[page]; }
    const CDirtyRects&      GetLastCopiedGrid(uint32_t page) const  { return m_pLastCopiedGrids[page]; }
    const CDirtyRects&      GetEraseGrid() const        { return m_EraseGrid; }

private:
                            CDirtyRectFrame(const CDirtyRectFrame&) = delete;
    CDirtyRectFrame&        operator=(const CDirtyRectFrame&) = delete;

    CRect                   ToPixels(const CRect* rect) const;  // surface to pixel coordinates
    // Current page and erase grid; nothing to do once the frame's marks are settled.
    void                    MarkCurrent(const CRect& pixels) const { if (!m_MarksSettled) MarkUnsettled(pixels); }
    void                    MarkUnsettled(const CRect& pixels) const;
    void                    MarkAllPages(const CRect& pixels) const;
    void                    MarkByMode(const CRect& pixels) const;   // modes 0 and 3
    int                     BlitFastOnlyIntoRectThatAreAlreadyDirty(const CFrameInterface* source,
                                                                   const CRect* sourceRect, const CRect* destRect,
                                                                   const CBlitType* blitType);
    void                    FillBoxOnlyIntoRectThatAreAlreadyDirty(const CRect* rect, const CColor& colour);
    void                    SizeGrids();
    void                    EraseArea(CRect area, const CRect& clip);   // pixel coordinates
    void                    FinishCopy();               // the current page's grids after its copy
    bool                    CopyingRectsCostsMore(const CDirtyRects& grid, uint32_t width, uint32_t height) const;
    uint64_t                WholeCopyCost(uint32_t width, uint32_t height) const;
    uint64_t                MarkCost(const CRect& pixels) const;

    CColor                  m_EraseColor;
    CFrameInterface*        m_pEraseFrame;
    uint32_t                m_CurrentBuffer;
    uint32_t                m_NumBuffers;
    CDirtyRects*            m_pChangedGrids;            // per page: drawn since the page was last copied out
    CDirtyRects*            m_pLastCopiedGrids;         // per page: the changed grid at its last copy
    float*                  m_pRecordedGammas;          // per page: the screen's total gamma at its last copy
    uint64_t*               m_pMarkedCosts;             // per page: the copy cost of its marks since cleaned
    bool*                   m_pBusyPages;               // per page: its last copy went whole by its marks
    mutable uint64_t        m_EraseMarkedCost;          // the same for the erase grid
    bool                    m_EraseBusy;                // the last erase went whole by its marks
    uint64_t                m_WholeCost;                // one copy of the whole picture
    uint32_t                m_MarkBytesPerPixel;        // the depth the grids were sized for
    mutable CDirtyRects     m_EraseGrid;                // drawn since the last erase
    CDirtyRects             m_CopyGrid;
    CRect*                  m_pClippingRect;
    CDrawingMode            m_DrawingMode;
    mutable bool            m_KeptOutsideEraseGrid;     // pixels outside the erase grid may differ from the erase
    mutable bool            m_MarksSettled;             // marks change nothing until a grid is cleaned
};
