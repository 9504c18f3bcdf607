/*
 * Lets a window draw into a recording and replay it onto the real target only as much as needed.
 * BeginDraw chains the window's surface through the recorder and a clipper to the target. EndDraw
 * compares the finished recording with the previous frame's, which the manager itself holds as a
 * CMemFileBuf, and plays it back whole or only over the dirty rectangle. A global generation
 * counter, bumped by FlushAllCachedWindows, forces every manager to replay whole once. Each
 * BeginDraw must be matched by EndDraw on the same surface.
 */
#include "windows/BatchDraw.h"

#include <SDL/SDL.h>

#include "framework/Mouse.h"
#include "images/FrameInterface.h"
#include "windows/JWindow.h"
#include "windows/ScreenWindow.h"

bool                g_EnableBatchedJWindowDrawsHack = true;
// All zero, so it is empty under IsEmptyRect; an unchanged window's full playback is clipped to
// it.
CRect               g_SpecialClippedRect(0, 0, 0, 0);
CPerformanceMonitor EreasingMouse_PMonInstance("EreasingMouse", kPMonNotRecursive, 2.0f);
CPerformanceMonitor FlushAllCachedWindows_PMonInstance("FlushAllCachedWindows", kPMonNotRecursive, 0.1f);

// Compared by inequality with each manager's m_SeenFlushGeneration, so any number of flushes
// between two frames counts as one.
uint32_t CBatchDrawManager::s_FlushGeneration = 0;
CBatchDrawManager::CToolTipRectSource CBatchDrawManager::s_pToolTipRectSource = nullptr;

namespace {

// Zero or negative width or height, e.g. (5, 5, 5, 10), is empty.
bool IsEmptyRect(const CRect& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// Strict overlap: rectangles that only share an edge, such as a.right == b.left, do not touch, and
// an empty one touches nothing.
bool Touches(const CRect& a, const CRect& b) {
    return !IsEmptyRect(a) && !IsEmptyRect(b) && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

} // namespace

// Starting at the current generation means earlier flushes are not counted against this window.
CBatchDrawManager::CBatchDrawManager(CJWindow* window)
    : m_DirtyRect(0, 0, 0, 0), m_pWindow(window), m_pTarget(nullptr), m_SurfaceClip(0, 0, 0, 0),
      m_SeenFlushGeneration(s_FlushGeneration), m_FullPlaybacks(0), m_LastUnchanged(false) {}

CBatchDrawManager::~CBatchDrawManager() {}

// Returning the previous source lets a caller restore it; passing null restores the screen-window
// default.
CBatchDrawManager::CToolTipRectSource CBatchDrawManager::SetToolTipRectSource(CToolTipRectSource source) {
    CToolTipRectSource previous = s_pToolTipRectSource;
    s_pToolTipRectSource = source;
    return previous;
}

bool CBatchDrawManager::ToolTipRect(CRect* out) {
    if (s_pToolTipRectSource)
        return s_pToolTipRectSource(out);
    CScreenWindow* screen = CScreenWindow::Active();
    return screen && screen->GetToolTipBoundingRect(out);
}

void CBatchDrawManager::FlushAllCachedWindows() {
    CMonitorScope scope(FlushAllCachedWindows_PMonInstance);
    // Managers notice the new generation only at their own next EndDraw.
    ++s_FlushGeneration;
}

bool CBatchDrawManager::IsShiftDown() {
    return (SDL_GetModState() & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0;
}

// Grows the dirty rectangle to the bounding box: dirty (10, 10, 20, 20) plus (30, 5, 40, 15) gives
// (10, 5, 40, 20). Empty input is ignored, and an empty dirty rectangle is replaced outright.
void CBatchDrawManager::AddToDirtyRect(const CRect& rect) {
    if (IsEmptyRect(rect))
        return;
    if (IsEmptyRect(m_DirtyRect)) {
        m_DirtyRect = rect;
        return;
    }
    if (rect.left < m_DirtyRect.left) m_DirtyRect.left = rect.left;
    if (rect.top < m_DirtyRect.top) m_DirtyRect.top = rect.top;
    if (rect.right > m_DirtyRect.right) m_DirtyRect.right = rect.right;
    if (rect.bottom > m_DirtyRect.bottom) m_DirtyRect.bottom = rect.bottom;
}

// Afterwards the chain is surface → recorder → clipper → target.
void CBatchDrawManager::BeginDraw(COffsetClippedProxyFrame* surface) {
    m_pTarget = surface->GetTarget();
    m_Clipper.SetTarget(m_pTarget);
    m_Recorder.SetTarget(&m_Clipper);
    // Pointing the surface elsewhere resets its clip to the new target's: keep the window's.
    surface->GetClippingRect(&m_SurfaceClip);
    surface->SetTarget(&m_Recorder);
    surface->SetClippingRect(&m_SurfaceClip);
    // Emptied so this frame's recording holds only this frame's draws.
    m_Recorder.DeleteBatch();
}

void CBatchDrawManager::EndDraw(COffsetClippedProxyFrame* surface) {
    // m_pTarget is null only until the first BeginDraw.
    if (!m_pTarget)
        return;
    m_Recorder.TerminateBatch();
    const CMemFileBuf* recording = m_Recorder.GetBatch();
    const bool flushed = m_SeenFlushGeneration != s_FlushGeneration;
    m_SeenFlushGeneration = s_FlushGeneration;
    // Batching switched off while the window drew: what it drew is shown whole.
    const bool unchanged = g_EnableBatchedJWindowDrawsHack && IsTheSameAs(recording) && !flushed;
    m_LastUnchanged = unchanged;
    // Stored only after the comparison, so the next frame is compared with this one.
    Copy(recording);

    CRect whole;
    m_pTarget->GetClippingRect(&whole);
    // Unchanged: the playback draws nothing, since the target already shows it. Changed:
    // everything is replayed.
    m_Clipper.SetClippingRect(unchanged ? &g_SpecialClippedRect : &whole);
    m_Recorder.PlayBackBatch();
    if (!unchanged)
        ++m_FullPlaybacks;

    if (unchanged && !IsEmptyRect(m_DirtyRect)) {
        // With Shift held, the dirty area is filled black instead of repaired.
        if (IsShiftDown()) {
            m_pTarget->FillBox(&m_DirtyRect, CFrameInterface::BLACK);
        } else {
            CMonitorScope scope(EreasingMouse_PMonInstance);
            m_Clipper.SetClippingRect(&m_DirtyRect);
            m_Recorder.PlayBackBatch();
        }
    }
    // The area has been repaired, or covered by a full playback, so it starts empty again.
    m_DirtyRect.SetRect(0, 0, 0, 0);

    // What lies over the window now is repaired on the next unchanged frame.
    const CRect& windowRect = m_pWindow->GetScreenRect();
    CRect over;
    // Pointer and tool tip rectangles that overlap the window are kept for the next frame's
    // repair.
    if (CMouse::Instance()->GetBoundingRect(&over) && Touches(over, windowRect))
        AddToDirtyRect(over);
    if (ToolTipRect(&over) && Touches(over, windowRect))
        AddToDirtyRect(over);

    // Restores the clipper and hands the surface back to the real target with the clip saved in
    // BeginDraw.
    m_Clipper.SetClippingRect(&whole);
    surface->SetTarget(m_pTarget);
    surface->SetClippingRect(&m_SurfaceClip);
}

// A null result tells the caller to skip EndDraw. This happens when batching is off, there is no
// child, or the child has no manager.
CBatchDrawManager* BeginBatchedChildDraw(CJWindow* child, COffsetClippedProxyFrame* surface) {
    if (!g_EnableBatchedJWindowDrawsHack || !child)
        return nullptr;
    CBatchDrawManager* manager = child->GetBatchDrawManager();
    if (manager)
        manager->BeginDraw(surface);
    return manager;
}

void CJWindow::SetUseBatchModeDraw(bool on) {
    if (on && !m_pBatchDrawManager) {
        // Deleting the manager discards its recording, so switching back on starts from an empty
        // previous frame.
        m_pBatchDrawManager = new CBatchDrawManager(this);
    } else if (!on && m_pBatchDrawManager) {
        delete m_pBatchDrawManager;
        m_pBatchDrawManager = nullptr;
    }
}

void CJWindow::FlushAllCachedWindows() {
    CBatchDrawManager::FlushAllCachedWindows();
}
