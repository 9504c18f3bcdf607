#pragma once
// The editor tool that draws and reshapes a 2D outline: the collision shapes
// of brick style sheets and the paths of path bricks. It edits a working copy
// of the polygon its holder gives it and hands the copy back to the holder
// after every change, so the edited object always shows the current shape.
// Without a holder the working copy is edited alone and written nowhere.
//
// A left press on an empty polygon starts a new one, point by point; a right
// press closes it (Shift leaves it open). Presses pick, Ctrl-toggle and drag
// points; a press on an edge inserts a point there; a single point dropped on
// another merges into it. Keys move, step, turn, mirror and align the selected
// points (all points when none is selected); the context menu offers the same.
// Whole polygons and point groups go through the object clipboard as
// CPolygonPoints. Where Ctrl picks points, the turn backwards is Alt + digit.
//
// Subclasses say where the polygon lies: GetMousePosRelPolygon maps a point of
// the level editor window into polygon space.

#include <cstdint>

#include "editors/EditorTool.h"
#include "foundation/Array.h"
#include "foundation/Point.h"
#include "framework/Command.h"
#include "framework/Polygon2D.h"

class CSequence;

class CPolygonEditor : public CEditorTool {
public:
    enum : uint32_t { kMaxPoints = CPolygon2D::kMaxPoints };
    static constexpr float  kPointReachSquared  = 100.0f;   // a point within 10 units is picked
    static constexpr float  kEdgeReach          = 10.0f;
    static constexpr float  kSmartAlignTolerance = 16.0f;

    explicit                CPolygonEditor(CBrickLayoutEditorWindow* editor);
                            ~CPolygonEditor() override;

    // ---- The window's operations -----------------------------------------------------------------
    void                    Draw(COffsetClippedProxyFrame* frame) override;     // the points only
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseUp(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor) override;
    bool                    KeyDown(unsigned int key) override;
    bool                    Cut(CClipboardQueryType query) override;
    bool                    Copy(CClipboardQueryType query) override;
    bool                    Paste(CClipboardQueryType query) override;
    bool                    Delete(CClipboardQueryType query) override;         // every point, not the selected
    CSequence*              GetMouseCursor(const CPoint* position) override;

    // The polygon-space position of a point of the level editor window.
    virtual void            GetMousePosRelPolygon(CFPoint* out, const CPoint* windowPoint) = 0;

    // ---- The polygon and its holder --------------------------------------------------------------
    void                    SelectPolygon(CPolygon2DHolder* holder);    // null: an empty copy, no holder
    void                    ExitingEditPolygonMode()            { ClosePolygon(); }
    void                    ClosePolygon();             // a new polygon closed (open with Shift)
    bool                    CanAddMorePoints() const            { return m_Polygon.GetNumPoints() < kMaxPoints; }
    bool                    AddPoint(unsigned int after, const CFPoint* at);    // false: refused
    const CPolygon2D&       GetPolygon() const                  { return m_Polygon; }
    CPolygon2DHolder*       GetHolder() const                   { return m_pHolder; }

    // ---- Selection: point indexes in the order they were selected ------------------------------
    bool                    IsSelected(unsigned int index) const    { return m_Selection.IsInArray(index); }
    void                    SelectAll();
    bool                    SelectAllIfNone();          // true when it selected
    void                    RestoreNoneSelection(bool wasNone);
    void                    SelectNextPoint();
    void                    SelectPrevPoint();
    uint32_t                GetNumSelected() const              { return m_Selection.GetCount(); }
    uint32_t                GetSelected(uint32_t i) const       { return m_Selection[i]; }

    // ---- Picking: -1 when nothing is within reach (always without a holder) --------------------
    int                     FindClosestPoint(const CFPoint* at, unsigned int exclude) const;
    int                     FindClosestLine(const CFPoint* at) const;
    bool                    DraggingPointNearAnotherPoint(const CFPoint* at) const;
    bool                    SelectPointMousePos(const CFPoint* at);     // a left press; false: not taken

    // ---- Changes, each written back ------------------------------------------------------------
    void                    AdjustSelectedPoint(float dx, float dy);    // no selection: the whole polygon
    void                    CalculateCenterOfSelectedPoints(CFPoint* out) const;
    void                    RotateSelected(float radians);  // clockwise on the screen for positive angles
    void                    RotateSelectedOptionalReverse(float radians);   // backwards with Alt
    void                    RotateSelected6th();
    void                    RotateSelected8th();
    void                    RotateSelected12th();
    void                    FlipHorizontally();
    void                    FlipVertically();
    void                    FlipSelectedPointsOrder();  // reverses the winding of the selected run
    void                    SnapAlignVertices();        // nearly aligned points onto shared coordinates
    void                    ShowContextMenu(const CPoint* at);

    // ---- State ---------------------------------------------------------------------------------
    bool                    IsPlacingNewPolygon() const         { return m_NewPolygon; }
    bool                    IsDragging() const                  { return m_Dragging; }
    bool                    WouldMerge() const                  { return m_Merge; }

    // Whether an editor still exists: a menu command outliving its editor does nothing.
    static bool             IsLive(const CPolygonEditor* editor);

protected:
    void                    WriteBack();                // to the holder; nothing without one

private:
    uint32_t                GetCycleLength() const;     // the points stepping and "all" run over
    void                    MoveSelectedTo(const CArrayPOD<CFPoint>& places);  // one place per selected point
    void                    DeleteEveryPoint();
    CSequence*              NamedCursor(const char* name) const;

    CPolygon2D              m_Polygon;                  // the working copy
    CPolygon2DHolder*       m_pHolder;                  // not owned; null: nothing is written
    bool                    m_Merge;                    // the dragged point would merge on release
    bool                    m_NewPolygon;               // a new polygon is being placed
    bool                    m_Dragging;
    bool                    m_DragMoved;                // the dragged points have moved since the press
    CFPoint                 m_LastPlaced;               // the last point of the new polygon
    CFPoint                 m_PointerTravel;            // since the last placed point, polygon space
    CArrayPOD<uint32_t>     m_Selection;                // the first is dragged, stepped from, merged
};

// A menu item's command: one of the polygon editor's members without arguments.
class CPolyEditFunctionCommand : public CCommand {
public:
    typedef void            (CPolygonEditor::*CFunction)();

                            CPolyEditFunctionCommand(CPolygonEditor* editor, CFunction function)
                                : m_pEditor(editor), m_Function(function) {}

    void                    Execute() override;         // nothing once the editor is gone

private:
    CPolygonEditor*         m_pEditor;                  // not owned
    CFunction               m_Function;
};
