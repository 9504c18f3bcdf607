/*
 * A level-editor tool for one 2D polygon held by a CPolygon2DHolder. It edits a private copy in
 * m_Polygon and pushes the copy back to the holder through WriteBack after changes. Left presses
 * either place the points of a new outline (m_NewPolygon) or pick, toggle or insert points to
 * drag. Transforms compute a new place for each selected point and apply them all at once through
 * MoveSelectedTo. Context-menu commands call back through CPolyEditFunctionCommand, which first
 * checks the list of live editors. Copy and paste carry CPolygonPoints on the object clipboard,
 * relative to the selection's centre when only some points are copied.
 */
#include "editors/PolygonEditor.h"

#include <cmath>

#include "drawing/ProxyFrame.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectClipboard.h"
#include "foundation/TableMath.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/PolygonPoints.h"
#include "framework/Sequence.h"
#include "windows/Menu.h"

namespace {

const float kTwoPi = 6.28318530718f;

enum : unsigned int { kKeyTab = 9, kKeyContextMenu = 18 };

bool EitherKeyIsDown(unsigned int left, unsigned int right) {
    return CKeyboard::ModifierKeyIsDown(left, kEngineKeyCodes) || CKeyboard::ModifierKeyIsDown(right, kEngineKeyCodes);
}
bool ShiftIsDown()      { return EitherKeyIsDown(kKeyLeftShift, kKeyRightShift); }
bool ControlIsDown()    { return EitherKeyIsDown(kKeyLeftControl, kKeyRightControl); }
// Ctrl picks points here, so the command key that turns backwards is Alt.
bool CommandIsDown()    { return EitherKeyIsDown(kKeyLeftAlt, kKeyRightAlt); }

// Every editor alive, so that a menu command can tell whether its editor still is.
CArrayPOD<const CPolygonEditor*>& LiveEditors() {
    // Each editor adds itself in its constructor and removes itself in its destructor, so the list
    // only holds editors that still exist.
    static CArrayPOD<const CPolygonEditor*> s_Editors;
    return s_Editors;
}

} // namespace

bool CPolygonEditor::IsLive(const CPolygonEditor* editor) { return editor && LiveEditors().IsInArray(editor); }

void CPolyEditFunctionCommand::Execute() {
    // A menu item can outlive its editor; in that case the command does nothing instead of calling
    // through a stale pointer.
    if (CPolygonEditor::IsLive(m_pEditor))
        (m_pEditor->*m_Function)();
}

CPolygonEditor::CPolygonEditor(CBrickLayoutEditorWindow* editor)
    : CEditorTool(editor), m_pHolder(nullptr), m_Merge(false), m_NewPolygon(false), m_Dragging(false),
      m_DragMoved(false), m_LastPlaced(0, 0), m_PointerTravel(0, 0) {
    LiveEditors().Add(this);
}

CPolygonEditor::~CPolygonEditor() {
    const uint32_t at = LiveEditors().Find(this);
    if (at != kArrayAbsent)
        LiveEditors().RemoveByIndex(at);
}

// ---- The polygon and its holder ---------------------------------------------------------------------

void CPolygonEditor::WriteBack() {
    // Without a holder, changes stay in the private copy.
    if (m_pHolder)
        m_pHolder->SetPolygon(&m_Polygon);
}

void CPolygonEditor::SelectPolygon(CPolygon2DHolder* holder) {
    // Switching polygons drops the selection and any placing, dragging or merging. A null holder,
    // or a holder with no polygon, leaves the copy empty.
    m_pHolder = holder;
    const CPolygon2D* polygon = holder ? holder->GetpPolygon() : nullptr;
    if (polygon)
        m_Polygon.Copy(polygon);
    else
        m_Polygon.DeleteAllPoints();
    m_NewPolygon = false;
    m_Selection.RemoveAll();
    m_Dragging = false;
    m_Merge = false;
}

void CPolygonEditor::ClosePolygon() {
    m_Dragging = false;
    // Holding Shift while right-clicking leaves the new outline open. Its points already reached
    // the holder as each one was placed.
    if (m_NewPolygon && !ShiftIsDown()) {
        m_Polygon.Close();
        WriteBack();
    }
    m_NewPolygon = false;
}

bool CPolygonEditor::AddPoint(unsigned int after, const CFPoint* at) {
    // A refused point (for example, past the point limit) leaves the holder untouched and returns
    // false.
    if (!m_Polygon.AddPoint(at->x, at->y, after))
        return false;
    WriteBack();
    return true;
}

// Every selected point takes its new place at once. Moved one by one, a point
// passing over another would couple them: a polygon counts as closed while its
// last point lies on its first. A closed polygon's closing copy follows the first.
void CPolygonEditor::MoveSelectedTo(const CArrayPOD<CFPoint>& places) {
    // Example: a closed square stored as points 0 to 4, with point 4 a copy of point 0. Moving
    // only point 0 rewrites point 4 to match it. If point 4 is itself selected, the outline is
    // treated as open and point 4 goes where it was sent.
    const uint32_t count = m_Polygon.GetNumPoints();
    // An outline whose last point is itself being moved is an open one that
    // happens to end on its start.
    const bool closed = m_Polygon.IsClosed() && count > 1 && m_Selection.IsNotInArray(count - 1);
    // The new outline is built in the shared create list and rebuilt in one step, so no
    // intermediate state is ever seen.
    CFPoint* list = CPolygon2D::pCreateList;
    for (uint32_t i = 0; i < count; ++i)
        list[i] = m_Polygon.GetPoint(i);
    // Places pair with selection entries by position. Extra entries on either side are ignored,
    // and indices past the last point are skipped.
    for (uint32_t k = 0; k < m_Selection.GetCount() && k < places.GetCount(); ++k)
        if (m_Selection[k] < count)
            list[m_Selection[k]] = places[k];
    if (closed)
        list[count - 1] = list[0];
    // Every flag except concave and winding is carried over the rebuild; those two are left as the
    // rebuild sets them.
    const uint32_t kept = m_Polygon.GetFlags() & ~uint32_t(CPolygon2D::kFlagConcave | CPolygon2D::kFlagOutwardWinding);
    m_Polygon.BuildFromCreateList(count);
    m_Polygon.OrInFlags(kept);
}

void CPolygonEditor::DeleteEveryPoint() {
    m_Polygon.DeleteAllPoints();
    m_Selection.RemoveAll();
    WriteBack();
}

// ---- Selection ----------------------------------------------------------------------------------------

// A closed polygon repeats its first point last; that copy is never a point of
// its own. An open outline (a path left open) steps over all its points.
uint32_t CPolygonEditor::GetCycleLength() const {
    const uint32_t count = m_Polygon.GetNumPoints();
    // A closed outline with 5 stored points has 4 to cycle through. With only 2 stored points
    // nothing is dropped.
    return m_Polygon.IsClosed() && count > 2 ? count - 1 : count;
}

void CPolygonEditor::SelectAll() {
    m_Selection.RemoveAll();
    const uint32_t n = GetCycleLength();
    for (uint32_t i = 0; i < n; ++i)
        m_Selection.Add(i);
}

bool CPolygonEditor::SelectAllIfNone() {
    if (m_Selection.GetCount())
        return false;
    SelectAll();
    return true;
}

void CPolygonEditor::RestoreNoneSelection(bool wasNone) {
    if (wasNone)
        m_Selection.RemoveAll();
}

void CPolygonEditor::SelectNextPoint() {
    if (m_Polygon.GetNumPoints() < 2)
        return;
    const uint32_t n = GetCycleLength();
    // Stepping starts from the first selected index, or from 0 when none is selected, so Tab then
    // selects point 1. With 4 points, index 3 wraps to 0.
    const uint32_t from = m_Selection.GetCount() ? m_Selection[0] : 0;
    m_Selection.RemoveAll();
    m_Selection.Add(from + 1 < n ? from + 1 : 0);
}

void CPolygonEditor::SelectPrevPoint() {
    if (m_Polygon.GetNumPoints() < 2)
        return;
    const uint32_t n = GetCycleLength();
    const uint32_t from = m_Selection.GetCount() ? m_Selection[0] : 0;
    m_Selection.RemoveAll();
    // From index 0, or from an index beyond the cycle, this wraps to the last real point.
    m_Selection.Add(from == 0 || from >= n ? n - 1 : from - 1);
}

// ---- Picking ------------------------------------------------------------------------------------------

int CPolygonEditor::FindClosestPoint(const CFPoint* at, unsigned int exclude) const {
    // With no holder, nothing is pickable, so presses fall through to the level editor.
    if (!m_pHolder)
        return -1;
    float distance = 0.0f;
    const int32_t found = m_Polygon.FindClosestPoint(at, &distance, exclude);
    // The distance is compared with the squared reach, so a point counts only within
    // kPointReachSquared.
    return found >= 0 && distance <= kPointReachSquared ? found : -1;
}

int CPolygonEditor::FindClosestLine(const CFPoint* at) const {
    if (!m_pHolder)
        return -1;
    float distance = 0.0f;
    const int32_t found = m_Polygon.FindClosestLine(at, kEdgeReach, &distance, uint32_t(-1), nullptr);
    return found >= 0 && distance <= kEdgeReach ? found : -1;
}

bool CPolygonEditor::DraggingPointNearAnotherPoint(const CFPoint* at) const {
    // Only a single dragged point can merge, and the dragged point itself is left out of the
    // search.
    return m_Dragging && m_Selection.GetCount() == 1 && FindClosestPoint(at, m_Selection[0]) != -1;
}

bool CPolygonEditor::SelectPointMousePos(const CFPoint* at) {
    // On a point, Ctrl toggles it in or out of the selection. A plain press on an unselected point
    // selects only that point, and a plain press on a selected point keeps the whole selection so
    // it drags as a group. Either way a drag begins.
    const bool control = ControlIsDown();
    const int point = FindClosestPoint(at, uint32_t(-1));
    if (point >= 0) {
        const uint32_t index = uint32_t(point);
        const uint32_t selected = m_Selection.Find(index);
        if (control) {
            if (selected != kArrayAbsent)
                m_Selection.RemoveByIndex(selected);
            else
                m_Selection.Add(index);
        } else if (selected == kArrayAbsent) {
            m_Selection.RemoveAll();
            m_Selection.Add(index);
        }
        m_Merge = false;
        m_Dragging = true;
        m_DragMoved = false;
        return true;
    }
    // A Ctrl press that misses every point keeps the selection and is consumed.
    if (control)
        return true;
    m_Selection.RemoveAll();
    const int edge = FindClosestLine(at);
    if (edge < 0)
        return false;                                   // the level editor may use the press
    // A press on edge 2 (between points 2 and 3) inserts a new point 3 there, selects it and
    // starts dragging it. At the limit the press is still consumed but adds nothing.
    if (CanAddMorePoints() && AddPoint(uint32_t(edge), at)) {
        m_Selection.Add(uint32_t(edge) + 1);
        m_Merge = false;
        m_Dragging = true;
        m_DragMoved = false;
    }
    return true;
}

// ---- Changes --------------------------------------------------------------------------------------------

void CPolygonEditor::AdjustSelectedPoint(float dx, float dy) {
    // With nothing selected, the whole polygon moves.
    if (m_Selection.GetCount()) {
        CArrayPOD<CFPoint> places;
        for (uint32_t i = 0; i < m_Selection.GetCount(); ++i) {
            const CFPoint& p = m_Polygon.GetPoint(m_Selection[i]);
            places.Add(CFPoint(p.x + dx, p.y + dy));
        }
        MoveSelectedTo(places);
    } else {
        // The closing copy follows the first point by itself.
        const uint32_t count = m_Polygon.GetNumPoints();
        const uint32_t n = m_Polygon.IsClosed() && count > 1 ? count - 1 : count;
        for (uint32_t i = 0; i < n; ++i)
            m_Polygon.OffsetPoint(i, dx, dy);
    }
    WriteBack();
}

void CPolygonEditor::CalculateCenterOfSelectedPoints(CFPoint* out) const {
    // This is the centre of the selected points' bounding box, not their mean, rounded to whole
    // units. X values 0, 3 and 10 give a centre x of 5.
    if (!m_Selection.GetCount()) {
        out->Set(0.0f, 0.0f);
        return;
    }
    CFPoint low = m_Polygon.GetPoint(m_Selection[0]);
    CFPoint high = low;
    for (uint32_t i = 1; i < m_Selection.GetCount(); ++i) {
        const CFPoint& p = m_Polygon.GetPoint(m_Selection[i]);
        low.x = p.x < low.x ? p.x : low.x;
        low.y = p.y < low.y ? p.y : low.y;
        high.x = p.x > high.x ? p.x : high.x;
        high.y = p.y > high.y ? p.y : high.y;
    }
    out->Set(std::round((low.x + high.x) * 0.5f), std::round((low.y + high.y) * 0.5f));
}

void CPolygonEditor::RotateSelected(float radians) {
    // With nothing selected, the transform acts on every point, and afterwards the selection is
    // emptied again.
    const bool wasNone = SelectAllIfNone();
    CFPoint c;
    CalculateCenterOfSelectedPoints(&c);
    float sine = 0.0f, cosine = 1.0f;
    MMSinCos(radians, &sine, &cosine);
    CArrayPOD<CFPoint> places;
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i) {
        const CFPoint p = m_Polygon.GetPoint(m_Selection[i]);
        const float x = p.x - c.x, y = p.y - c.y;
        // This is a standard rotation about the centre. An offset of (1, 0) turned by a quarter
        // turn becomes (0, 1).
        places.Add(CFPoint(c.x + (x * cosine - y * sine), c.y + (x * sine + y * cosine)));
    }
    MoveSelectedTo(places);
    WriteBack();
    RestoreNoneSelection(wasNone);
}

void CPolygonEditor::RotateSelectedOptionalReverse(float radians) {
    RotateSelected(CommandIsDown() ? -radians : radians);
}

// A sixth, eighth and twelfth of a turn are 60, 45 and 30 degrees; holding Alt reverses the
// direction.
void CPolygonEditor::RotateSelected6th()    { RotateSelectedOptionalReverse(kTwoPi / 6.0f); }
void CPolygonEditor::RotateSelected8th()    { RotateSelectedOptionalReverse(kTwoPi / 8.0f); }
void CPolygonEditor::RotateSelected12th()   { RotateSelectedOptionalReverse(kTwoPi / 12.0f); }

void CPolygonEditor::FlipHorizontally() {
    const bool wasNone = SelectAllIfNone();
    CFPoint c;
    CalculateCenterOfSelectedPoints(&c);
    CArrayPOD<CFPoint> places;
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i) {
        const CFPoint p = m_Polygon.GetPoint(m_Selection[i]);
        // This mirrors across the centre's column: with a centre x of 5, a point at x 2 goes to x
        // 8.
        places.Add(CFPoint(2.0f * c.x - p.x, p.y));
    }
    MoveSelectedTo(places);
    WriteBack();
    RestoreNoneSelection(wasNone);
}

void CPolygonEditor::FlipVertically() {
    const bool wasNone = SelectAllIfNone();
    CFPoint c;
    CalculateCenterOfSelectedPoints(&c);
    CArrayPOD<CFPoint> places;
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i) {
        const CFPoint p = m_Polygon.GetPoint(m_Selection[i]);
        places.Add(CFPoint(p.x, 2.0f * c.y - p.y));
    }
    MoveSelectedTo(places);
    WriteBack();
    RestoreNoneSelection(wasNone);
}

void CPolygonEditor::FlipSelectedPointsOrder() {
    const bool wasNone = SelectAllIfNone();
    const uint32_t count = m_Selection.GetCount();
    CArrayPOD<CFPoint> places;
    for (uint32_t k = 0; k < count; ++k)
        places.Add(m_Polygon.GetPoint(m_Selection[count - 1 - k]));
    MoveSelectedTo(places);
    WriteBack();
    RestoreNoneSelection(wasNone);
}

void CPolygonEditor::SnapAlignVertices() {
    // Fewer than two selected points means all points are aligned.
    if (m_Selection.GetCount() < 2)
        SelectAll();
    const uint32_t count = m_Selection.GetCount();
    const float t = kSmartAlignTolerance;
    // For each point, the x values within tolerance of it are averaged and every point that close
    // is moved to the average; y is handled the same way. Two points at x 10 and 11 within
    // tolerance both end at 10.5. Later passes read positions already moved by earlier ones.
    for (uint32_t i = 0; i < count; ++i) {
        const CFPoint pi = m_Polygon.GetPoint(m_Selection[i]);
        float sumX = pi.x, sumY = pi.y;
        uint32_t countX = 0, countY = 0;
        for (uint32_t j = 0; j < count; ++j) {
            if (j == i)
                continue;
            const CFPoint pj = m_Polygon.GetPoint(m_Selection[j]);
            if (std::fabs(pi.x - pj.x) <= t) {
                sumX += pj.x;
                ++countX;
            }
            if (std::fabs(pi.y - pj.y) <= t) {
                sumY += pj.y;
                ++countY;
            }
        }
        if (!countX && !countY)
            continue;
        const float ax = countX ? sumX / float(countX + 1) : pi.x;
        const float ay = countY ? sumY / float(countY + 1) : pi.y;
        CArrayPOD<CFPoint> places;
        for (uint32_t k = 0; k < count; ++k) {
            const CFPoint pk = m_Polygon.GetPoint(m_Selection[k]);
            places.Add(CFPoint(std::fabs(pi.x - pk.x) <= t ? ax : pk.x, std::fabs(pi.y - pk.y) <= t ? ay : pk.y));
        }
        MoveSelectedTo(places);
    }
    WriteBack();
    // The selection is cleared afterwards, whether the points were selected by the user or by this
    // method.
    m_Selection.RemoveAll();
}

// The position is not used; the menu opens at the mouse.
void CPolygonEditor::ShowContextMenu(const CPoint*) {
    CJWindow* editor = m_pLevelEditor;
    if (!editor)
        return;
    CJPullDownMenu* menu = new CJPullDownMenu(editor);
    // The menu is built from this table, where a null title adds a separator. Each item gets its
    // own command bound to this editor.
    const struct {
        const char*                         title;      // null: a separator
        CPolyEditFunctionCommand::CFunction function;
    } items[] = {
        {"Select &All Points", &CPolygonEditor::SelectAll},
        {"Select Next Point  &Tab&", &CPolygonEditor::SelectNextPoint},
        {nullptr, nullptr},
        {"&Flip Order/Normal", &CPolygonEditor::FlipSelectedPointsOrder},
        {"Flip &Horizontally", &CPolygonEditor::FlipHorizontally},
        {"Flip &Vertically", &CPolygonEditor::FlipVertically},
        {nullptr, nullptr},
        {"Rotate 1/&6th Turn", &CPolygonEditor::RotateSelected6th},
        {"Rotate 1/&8th Turn", &CPolygonEditor::RotateSelected8th},
        {"Rotate 1/&12th Turn", &CPolygonEditor::RotateSelected12th},
        {"Smart A&lign", &CPolygonEditor::SnapAlignVertices},
    };
    for (const auto& item : items) {
        if (!item.title)
            menu->AddSeparator();
        else
            menu->AddItem(new CJTextMenuItem(menu, item.title, new CPolyEditFunctionCommand(this, item.function), 0));
    }
    editor->GetRootParent()->OpenWindow(menu, kWinPosAtMouse);
}

// ---- Mouse ------------------------------------------------------------------------------------------------

bool CPolygonEditor::MouseDown(CMouseButtonNumber button, CPoint* position) {
    CFPoint p;
    GetMousePosRelPolygon(&p, position);
    if (button == kMouseButtonLeft) {
        // While an outline is being placed, or when the polygon is empty, each left press appends
        // a point. The first press clears the old outline and selection and starts a new outline.
        // The rubber-band line restarts from the new point.
        if (m_NewPolygon || m_Polygon.GetNumPoints() == 0) {
            m_PointerTravel.Set(0.0f, 0.0f);
            m_LastPlaced = p;
            if (!m_NewPolygon) {
                m_NewPolygon = true;
                m_Polygon.DeleteAllPoints();
                m_Selection.RemoveAll();
            }
            m_Polygon.AddPoint(p.x, p.y, uint32_t(-1));    // refused beyond the limit
            WriteBack();
            return true;
        }
        // Otherwise the press picks or inserts a point; when nothing is hit, false lets the level
        // editor use it.
        return SelectPointMousePos(&p);
    }
    if (button == kMouseButtonRight) {
        if (m_NewPolygon)
            ClosePolygon();
        else
            ShowContextMenu(position);
    }
    // Every other press is consumed.
    return true;
}

bool CPolygonEditor::MouseUp(CMouseButtonNumber button, CPoint*) {
    if (button == kMouseButtonLeft && m_Dragging) {
        // Releasing a dragged point over another deletes the dragged one, which merges the two.
        if (m_Merge && m_Selection.GetCount()) {
            m_Polygon.DeletePoint(m_Selection[0]);      // a closed polygon stays closed
            m_Selection.RemoveAll();
            WriteBack();
        }
        m_Merge = false;
        m_Dragging = false;
    }
    return true;
}

bool CPolygonEditor::MouseMoved(CPoint* position, CPoint* delta, CSequence**) {
    CFPoint at, moved;
    GetMousePosRelPolygon(&at, position);
    // Both the position and the position plus delta are mapped into polygon space, and their
    // difference is the move. This keeps the step consistent with that mapping.
    const CPoint further(position->x + delta->x, position->y + delta->y);
    GetMousePosRelPolygon(&moved, &further);
    const CFPoint d(moved.x - at.x, moved.y - at.y);
    // The accumulated travel drives the rubber-band line drawn while placing.
    m_PointerTravel.Set(m_PointerTravel.x + d.x, m_PointerTravel.y + d.y);
    if (m_Dragging) {
        // A zero step writes nothing back.
        if (d.x != 0.0f || d.y != 0.0f) {
            AdjustSelectedPoint(d.x, d.y);
            m_DragMoved = true;
        }
        // A point merges only once it has been carried: a click on a point
        // that happens to lie near another selects it and keeps it.
        m_Merge = m_DragMoved && DraggingPointNearAnotherPoint(&at);
    }
    return true;
}

CSequence* CPolygonEditor::NamedCursor(const char* name) const {
    // A list read from the data folder names its items with their folder.
    int index = DefaultSequenceList.Find(name);
    if (index < 0) {
        CJString inFolder("Sequences/");
        inFolder += name;
        index = DefaultSequenceList.FindNoFail(inFolder);
    }
    return DefaultSequenceList.GetObject(uint32_t(index));
}

CSequence* CPolygonEditor::GetMouseCursor(const CPoint* position) {
    // While placing, the add-point cursor always shows. A drag shows the delete cursor when the
    // point would merge, and the moving cursor otherwise.
    if (m_NewPolygon)
        return NamedCursor("Add Point");
    if (m_Dragging)
        return m_Merge ? NamedCursor("Delete") : GetStandardCursor(kCursorMoving);
    CFPoint p;
    GetMousePosRelPolygon(&p, position);
    if (FindClosestPoint(&p, uint32_t(-1)) >= 0)
        return GetStandardCursor(kCursorMoving);
    // An edge under the pointer offers insertion unless Ctrl is held, since a Ctrl press on an
    // edge does not insert. At the point limit the cursor is the normal one.
    if (FindClosestLine(&p) >= 0 && !ControlIsDown())
        return CanAddMorePoints() ? NamedCursor("Add Point") : GetStandardCursor(kCursorNormal);
    return m_Polygon.GetNumPoints() ? GetStandardCursor(kCursorNormal) : NamedCursor("New Polygon");
}

// ---- Keys ---------------------------------------------------------------------------------------------------

bool CPolygonEditor::KeyDown(unsigned int key) {
    if (m_NewPolygon) {
        // Nothing acts on the polygon while it is placed; the keys that delete
        // the level editor's bricks are held back, as the brick owning the
        // new outline must outlive it.
        return key == kKeyBackspace || key == kKeyDelete;
    }
    // Ctrl+R is typed as the letter with Ctrl held here; the other characters
    // typed with Ctrl are the clipboard's (Ctrl+V pastes, it does not flip).
    if (ControlIsDown() && key >= ' ' && key < 127) {
        // Any other Ctrl character returns unhandled, so clipboard shortcuts reach Copy and Paste.
        if (key != 'R' && key != 'r')
            return false;
        // Ctrl+R is turned into the context-menu key before the switch, so it opens the menu
        // instead of rotating.
        key = kKeyContextMenu;
    }
    switch (key) {
    case kKeyUp:        AdjustSelectedPoint(0.0f, -1.0f);   return true;
    case kKeyDown:      AdjustSelectedPoint(0.0f, 1.0f);    return true;
    case kKeyLeft:      AdjustSelectedPoint(-1.0f, 0.0f);   return true;
    case kKeyRight:     AdjustSelectedPoint(1.0f, 0.0f);    return true;
    // Tab steps forward and Shift+Tab steps back.
    case kKeyTab:
        if (ShiftIsDown())
            SelectPrevPoint();
        else
            SelectNextPoint();
        return true;
    // Delete clears every point, not only the selected ones.
    case kKeyDelete:
        DeleteEveryPoint();
        return true;
    case kKeyContextMenu: {
        CPoint at;
        CMouse::Instance()->Read(&at);
        ShowContextMenu(&at);
        return true;
    }
    case kKeyEscape:
        // Escape acts only during a drag. Moves already made stay, because each step was written
        // back as it happened.
        if (!m_Dragging)
            return false;
        if (m_pLevelEditor)
            m_pLevelEditor->CancelDrag();
        m_Dragging = false;
        m_Merge = false;
        return true;
    case 'A': case 'a': SelectAll();                return true;
    case 'F': case 'f': FlipSelectedPointsOrder();  return true;
    case 'H': case 'h': FlipHorizontally();         return true;
    case 'V': case 'v': FlipVertically();           return true;
    case 'L': case 'l': SnapAlignVertices();        return true;
    // A plain R turns by an eighth of a turn, and Alt reverses it.
    case 'R': case 'r': RotateSelectedOptionalReverse(kTwoPi / 8.0f);  return true;
    default:
        break;
    }
    // A digit n from 3 to 9 turns by 1/n of a turn. The digits 0, 1 and 2 stand for 10, 11 and 12,
    // so '2' turns by a twelfth (30 degrees).
    if (key >= '3' && key <= '9') {
        RotateSelectedOptionalReverse(kTwoPi / float(key - '0'));
        return true;
    }
    if (key >= '0' && key <= '2') {
        RotateSelectedOptionalReverse(kTwoPi / float(10 + key - '0'));
        return true;
    }
    return false;
}

// ---- The object clipboard --------------------------------------------------------------------------------

bool CPolygonEditor::Copy(CClipboardQueryType query) {
    // While an outline is being placed, every clipboard request is refused, and so left to others.
    if (m_NewPolygon)
        return false;
    if (query == kClipboardQuery)
        return true;
    CArrayPOD<float> xs, ys;
    CPolygonPoints* points = new CPolygonPoints;
    // Copied selected points are stored as offsets from their bounding-box centre and marked
    // partial, so they can be pasted around another selection.
    if (m_Selection.GetCount()) {
        CFPoint c;
        CalculateCenterOfSelectedPoints(&c);
        for (uint32_t i = 0; i < m_Selection.GetCount(); ++i) {
            const CFPoint& p = m_Polygon.GetPoint(m_Selection[i]);
            xs.Add(p.x - c.x);
            ys.Add(p.y - c.y);
        }
        points->SetIsWhole(false);
    } else {
        // With nothing selected, all stored points are copied at their own positions, including a
        // closed outline's closing copy, and marked whole.
        for (uint32_t i = 0; i < m_Polygon.GetNumPoints(); ++i) {
            xs.Add(m_Polygon.GetPoint(i).x);
            ys.Add(m_Polygon.GetPoint(i).y);
        }
        points->SetIsWhole(true);
    }
    points->SetPoints(xs.GetItems(), ys.GetItems(), xs.GetCount());
    CObjectClipboard::Instance()->CopyToClipboard(points);
    delete points;
    return true;
}

bool CPolygonEditor::Paste(CClipboardQueryType query) {
    if (m_NewPolygon)
        return false;
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    if (query == kClipboardQuery)
        return clipboard->ObjectOnClipboardIsA(CPolygonPoints::SGetClassInfo());
    // A whole set replaces the outline. A partial set applies only when its size matches the
    // current selection and is not empty; otherwise nothing changes, but the request still counts
    // as handled.
    CObject* pasted = clipboard->GetObjectFromClipboard(false);
    if (!pasted)
        return false;
    if (!pasted->IsA(CPolygonPoints::SGetClassInfo())) {
        delete pasted;
        return false;
    }
    const CPolygonPoints* points = static_cast<const CPolygonPoints*>(pasted);
    // A file may hold fewer Ys than Xs: only the pairs count.
    const uint32_t n = points->GetNumPoints() < points->GetNumYs() ? points->GetNumPoints() : points->GetNumYs();
    if (points->GetIsWhole()) {
        m_Polygon.DeleteAllPoints();
        m_Selection.RemoveAll();
        for (uint32_t i = 0; i < n; ++i)
            m_Polygon.AddPoint(points->GetX(i), points->GetY(i), uint32_t(-1));    // refused beyond the limit
        WriteBack();
    } else if (n == m_Selection.GetCount() && n) {
        CFPoint c;
        CalculateCenterOfSelectedPoints(&c);
        CArrayPOD<CFPoint> places;
        // Offsets are put back around the current selection's centre: three points copied in one
        // place and pasted onto three others keep their shape at the new centre.
        for (uint32_t k = 0; k < n; ++k)
            places.Add(CFPoint(points->GetX(k) + c.x, points->GetY(k) + c.y));
        MoveSelectedTo(places);
        WriteBack();
    }
    delete pasted;
    return true;
}

bool CPolygonEditor::Delete(CClipboardQueryType query) {
    if (m_NewPolygon)
        return false;
    // Only the perform request deletes; the query is answered yes unless an outline is being
    // placed.
    if (query == kClipboardPerform)
        DeleteEveryPoint();
    return true;
}

bool CPolygonEditor::Cut(CClipboardQueryType query) {
    // Cut uses the same request for both steps, so a query answers with Copy's answer and then
    // Delete's.
    if (!Copy(query))
        return false;
    return Delete(query);
}

// ---- Drawing ------------------------------------------------------------------------------------------------

void CPolygonEditor::Draw(COffsetClippedProxyFrame* frame) {
    const CPoint corner(0, 0);
    CFPoint o;
    // o is the polygon-space position of the frame's top-left corner; subtracting it turns polygon
    // coordinates into frame pixels.
    GetMousePosRelPolygon(&o, &corner);
    // While placing, a grey line runs from the last placed point to where the pointer has moved
    // since.
    if (m_NewPolygon) {
        const CFPoint from(m_LastPlaced.x - o.x, m_LastPlaced.y - o.y);
        const CFPoint to(from.x + m_PointerTravel.x, from.y + m_PointerTravel.y);
        frame->LineFloat(from.x, from.y, to.x, to.y, CColor(200, 200, 200, 255), 1.0f);
    }
    const CColor& white = CFrameInterface::WHITE;
    for (uint32_t i = 0; i < m_Polygon.GetNumPoints(); ++i) {
        const CFPoint& p = m_Polygon.GetPoint(i);
        const int32_t x = int32_t(p.x - o.x), y = int32_t(p.y - o.y);
        // A selected point draws as a box; any other point draws as a 2 by 2 block of pixels.
        if (IsSelected(i)) {
            frame->Box(x - 2, y - 2, x + 4, y + 4, white);
        } else {
            frame->PSet(x, y, white);
            frame->PSet(x + 1, y, white);
            frame->PSet(x, y + 1, white);
            frame->PSet(x + 1, y + 1, white);
        }
    }
}
