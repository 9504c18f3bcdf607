#pragma once
// Batch-mode window drawing. A window switched to batch mode draws into a
// recording instead of its surface; after each draw the recording is compared
// byte for byte with the previous frame's. A changed window is played back in
// full; an unchanged one only where the mouse pointer or the tool tip lay over
// it last frame (the rest of the target still shows last frame's picture), so
// a still window costs one comparison and a small repair.
//
// The parent's child-drawing loop brackets each batched child:
//     CBatchDrawManager* batch = BeginBatchedChildDraw(child, &surface);
//     child->Draw(&surface);
//     if (batch) batch->EndDraw(&surface);

#include <cstdint>

#include "drawing/ProxyFrame.h"
#include "foundation/FileBuf.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/Point.h"

class CJWindow;

extern bool                 g_EnableBatchedJWindowDrawsHack;    // the whole mechanism; on at start
extern CRect                g_SpecialClippedRect;               // the playback clip of an unchanged window: none
extern CPerformanceMonitor  EreasingMouse_PMonInstance;         // "EreasingMouse", the repair playback
extern CPerformanceMonitor  FlushAllCachedWindows_PMonInstance; // "FlushAllCachedWindows"

// One batched window's recordings. The manager is the previous frame's recording.
class CBatchDrawManager : public CMemFileBuf {
public:
    explicit                CBatchDrawManager(CJWindow* window);
                            ~CBatchDrawManager() override;

    // Redirects the surface into the recorder, emptied; its offset and clip stay.
    void                    BeginDraw(COffsetClippedProxyFrame* surface);
    // Compares, plays back in full or only the dirty rectangle, notes where the
    // pointer and the tool tip lie, and points the surface back at the target.
    void                    EndDraw(COffsetClippedProxyFrame* surface);

    const CRect&            GetDirtyRect() const        { return m_DirtyRect; }
    void                    AddToDirtyRect(const CRect& rect);  // target coordinates
    bool                    GetLastDrawWasUnchanged() const { return m_LastUnchanged; }
    uint32_t                GetFullPlaybacks() const    { return m_FullPlaybacks; }    // frames replayed whole
    CJWindow*               GetWindow() const           { return m_pWindow; }

    // Every batched window draws in full on its next frame.
    static void             FlushAllCachedWindows();
    static uint32_t         GetFlushGeneration()        { return s_FlushGeneration; }

    // Where the tool tip lies, in target coordinates; false when none is shown.
    // By default the active screen window's tip; a source set here answers instead.
    typedef bool            (*CToolTipRectSource)(CRect* out);
    static CToolTipRectSource SetToolTipRectSource(CToolTipRectSource source);  // the previous one; null: default

private:
    static bool             IsShiftDown();
    static bool             ToolTipRect(CRect* out);

    CRect                   m_DirtyRect;                // repaired next frame when nothing changed
    CJWindow*               m_pWindow;                  // not owned
    CFrameInterface*        m_pTarget;                  // this frame's surface, not owned
    CClippedProxyFrame      m_Clipper;                  // over the target
    CBatchedProxyFrame      m_Recorder;                 // records; plays back onto the clipper
    CRect                   m_SurfaceClip;              // the surface's clip at the beginning, own coordinates
    uint32_t                m_SeenFlushGeneration;
    uint32_t                m_FullPlaybacks;
    bool                    m_LastUnchanged;

    static uint32_t         s_FlushGeneration;
    static CToolTipRectSource s_pToolTipRectSource;
};

// The begin step of the child-drawing loop: the child's manager, begun, when
// the child is batched and batching is on; null otherwise (draw as usual).
CBatchDrawManager*          BeginBatchedChildDraw(CJWindow* child, COffsetClippedProxyFrame* surface);
