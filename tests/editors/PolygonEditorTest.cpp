// The polygon editor as the level editor's custom tool on a holder of the
// test's, driven by events pushed through the event pump: placing a new
// polygon, stepping with Tab, merging a dragged point, dragging the whole
// polygon, turning, smart align, the clipboard, the point limit, the context
// menu; and the rules behind them called directly where a table reads best.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "editors/ObjectClipboard.h"
#include "foundation/TableMath.h"
#include "framework/PolygonPoints.h"
#include "objects/ArrayProperty.h"
#include "objects/ClassInfo.h"
#include "tests/editors/PolygonEditorWorld.h"
#include "windows/Menu.h"

namespace {

const float kTwoPi = 6.28318530718f;

void ExpectPoints(const CPolygon2D& polygon, const std::vector<CFPoint>& expected, float tolerance = 0.0f) {
    ASSERT_EQ(polygon.GetNumPoints(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(polygon.GetPoint(i).x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(polygon.GetPoint(i).y, expected[i].y, tolerance) << "point " << i;
    }
}

// Each point turned about c by the rule's arithmetic on the table sine.
std::vector<CFPoint> Turned(const std::vector<CFPoint>& points, CFPoint c, float radians) {
    float s = 0.0f, k = 1.0f;
    MMSinCos(radians, &s, &k);
    std::vector<CFPoint> out;
    for (const CFPoint& p : points) {
        const float x = p.x - c.x, y = p.y - c.y;
        out.push_back(CFPoint(c.x + (x * k - y * s), c.y + (x * s + y * k)));
    }
    return out;
}

class PolygonEditing : public PolygonEditorWorld {
protected:
    void SetUp() override {
        PolygonEditorWorld::SetUp();
        if (HasFatalFailure())
            return;
        UseTool(&m_Holder);
    }
    // The holder holds this polygon and the tool loads it.
    void Hold2(const CPolygon2D& polygon) {
        m_Holder.m_Polygon = polygon;
        Reload();
    }
    void HoldSquare()   { Hold2(MakePolygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, true)); }
    std::vector<uint32_t> Selection() const {
        std::vector<uint32_t> selected;
        for (uint32_t i = 0; i < m_pTool->GetNumSelected(); ++i)
            selected.push_back(m_pTool->GetSelected(i));
        return selected;
    }

    CTestPolygonHolder m_Holder;
};

// ---- Placing a new polygon --------------------------------------------------------------------------

TEST_F(PolygonEditing, FourPressesAndARightPressCloseAPolygonAndShiftLeavesItOpen) {
    const struct {
        const char* name;
        SDLMod      mod;
        uint32_t    stored;
        bool        closed;
    } cases[] = {{"plain right press", KMOD_NONE, 5, true}, {"with Shift", KMOD_LSHIFT, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hold2(CPolygon2D());
        const std::vector<CFPoint> corners = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
        for (const CFPoint& p : corners) {
            ClickAt(kMouseButtonLeft, p.x, p.y);
            EXPECT_TRUE(m_pTool->IsPlacingNewPolygon());
            EXPECT_EQ(MouseCursor(), Cursor("Add Point"));
        }
        EXPECT_EQ(m_Holder.m_Polygon.GetNumPoints(), 4u);      // every point written as it came
        ClickAt(kMouseButtonRight, 20, 50, c.mod);
        EXPECT_FALSE(m_pTool->IsPlacingNewPolygon());
        EXPECT_EQ(m_Holder.m_Polygon.GetNumPoints(), c.stored);
        EXPECT_EQ(m_Holder.m_Polygon.IsClosed(), c.closed);
        EXPECT_TRUE(m_Holder.m_Polygon == m_pTool->GetPolygon());
        EXPECT_TRUE(ThroughPoly2D(m_Holder.m_Polygon) == m_pTool->GetPolygon());
        EXPECT_EQ(Screen()->GetFirstChild(), m_pEditor);          // the right press opened no menu
    }
}

// Without a holder a press still starts a polygon, edited in the working copy only.
TEST_F(PolygonEditing, WithoutAHolderTheWorkingCopyIsEditedAndNothingIsWritten) {
    m_pTool->m_pEdited = nullptr;
    m_Holder.m_Polygon = MakePolygon({{5, 5}, {9, 9}}, false);
    Reload();
    EXPECT_EQ(m_pTool->GetPolygon().GetNumPoints(), 0u);
    ClickAt(kMouseButtonLeft, 0, 0);
    ClickAt(kMouseButtonLeft, 30, 0);
    ClickAt(kMouseButtonLeft, 30, 20);
    ClickAt(kMouseButtonRight, 0, 0);
    EXPECT_EQ(m_pTool->GetPolygon().GetNumPoints(), 4u);
    EXPECT_EQ(m_Holder.m_Writes, 0);
    ExpectPoints(m_Holder.m_Polygon, {{5, 5}, {9, 9}});
    // Nothing is within reach without a holder: a press on a point picks nothing.
    CFPoint at(30, 0);
    EXPECT_EQ(m_pTool->FindClosestPoint(&at, uint32_t(-1)), -1);
    EXPECT_EQ(m_pTool->FindClosestLine(&at), -1);
}

TEST_F(PolygonEditing, TheThreeHundredAndFirstPointIsRefused) {
    Hold2(CPolygon2D());
    for (int i = 0; i < 301; ++i)
        ClickAt(kMouseButtonLeft, float(i % 20 * 6), float(i / 20 * 6));
    EXPECT_EQ(m_pTool->GetPolygon().GetNumPoints(), 300u);
    EXPECT_FALSE(m_pTool->CanAddMorePoints());
    ClickAt(kMouseButtonRight, 0, 0, KMOD_LSHIFT);
    EXPECT_TRUE(m_Holder.m_Polygon == m_pTool->GetPolygon());
    EXPECT_TRUE(ThroughPoly2D(m_Holder.m_Polygon) == m_pTool->GetPolygon());
}

// At the limit a press on an edge is taken with nothing inserted, and the cursor
// over an edge is the normal one.
TEST_F(PolygonEditing, AtTheLimitAnEdgePressInsertsNothing) {
    CPolygon2D full;
    for (int i = 0; i < 299; ++i)
        full.AddPoint(float(i % 2 ? 200 : 0), float(i * 2), uint32_t(-1));
    full.Close();
    ASSERT_EQ(full.GetNumPoints(), 300u);
    Hold2(full);
    const int writes = m_Holder.m_Writes;
    CPoint edge(X(100), Y(1));                            // on the first edge, far from its ends
    EXPECT_EQ(m_pTool->GetMouseCursor(&edge), CJWindow::GetStandardCursor(CJWindow::kCursorNormal));
    EXPECT_TRUE(m_pTool->MouseDown(kMouseButtonLeft, &edge));
    EXPECT_FALSE(m_pTool->IsDragging());
    EXPECT_EQ(m_pTool->GetPolygon().GetNumPoints(), 300u);
    EXPECT_EQ(m_Holder.m_Writes, writes);
}

// ---- Picking, dragging, merging --------------------------------------------------------------------------

TEST_F(PolygonEditing, APressOnAnEdgeInsertsAPointAndDragsIt) {
    HoldSquare();
    CPoint edge(X(20), Y(1));
    EXPECT_EQ(m_pTool->GetMouseCursor(&edge), Cursor("Add Point"));
    DragFromTo(20, 1, 20, -9);
    ExpectPoints(m_Holder.m_Polygon, {{0, 0}, {20, -9}, {40, 0}, {40, 30}, {0, 30}, {0, 0}});
    EXPECT_EQ(Selection(), std::vector<uint32_t>{1});
    // Away from every point and edge the press is left to the level editor.
    CPoint away(X(200), Y(200));
    EXPECT_FALSE(m_pTool->MouseDown(kMouseButtonLeft, &away));
    EXPECT_TRUE(Selection().empty());
}

TEST_F(PolygonEditing, APointDroppedOnANeighbourMergesUnderTheDeleteCursor) {
    HoldSquare();
    DragFromTo(40, 0, 41, 27, KMOD_NONE, false);
    EXPECT_TRUE(m_pTool->IsDragging());
    EXPECT_TRUE(m_pTool->WouldMerge());
    EXPECT_EQ(MouseCursor(), Cursor("Delete"));
    Release(kMouseButtonLeft, X(41), Y(27));
    Tick();
    EXPECT_FALSE(m_pTool->IsDragging());
    ExpectPoints(m_Holder.m_Polygon, {{0, 0}, {40, 30}, {0, 30}, {0, 0}});
    EXPECT_TRUE(Selection().empty());

    // Dragged away again, the same point would not merge: the moving cursor shows.
    DragFromTo(40, 30, 60, 60, KMOD_NONE, false);
    EXPECT_FALSE(m_pTool->WouldMerge());
    EXPECT_EQ(MouseCursor(), CJWindow::GetStandardCursor(CJWindow::kCursorMoving));
    Release(kMouseButtonLeft, X(60), Y(60));
    Tick();
    ExpectPoints(m_Holder.m_Polygon, {{0, 0}, {60, 60}, {0, 30}, {0, 0}});
}

// Ctrl on the only selected point deselects it and still drags: the whole polygon moves.
TEST_F(PolygonEditing, CtrlDeselectingTheOnlyPointDragsTheWholePolygon) {
    HoldSquare();
    ClickAt(kMouseButtonLeft, 40, 30);
    EXPECT_EQ(Selection(), std::vector<uint32_t>{2});
    DragFromTo(40, 30, 50, 35, KMOD_LCTRL);
    EXPECT_TRUE(Selection().empty());
    ExpectPoints(m_Holder.m_Polygon, {{10, 5}, {50, 5}, {50, 35}, {10, 35}, {10, 5}});
    // Ctrl on an unselected point adds it; a press with Ctrl on nothing changes nothing.
    ClickAt(kMouseButtonLeft, 10, 5, KMOD_LCTRL);
    ClickAt(kMouseButtonLeft, 50, 35, KMOD_LCTRL);
    ClickAt(kMouseButtonLeft, 200, 200, KMOD_LCTRL);
    EXPECT_EQ(Selection(), (std::vector<uint32_t>{0, 2}));
    // A press on a selected point keeps the group: the drag moves both.
    DragFromTo(10, 5, 12, 5);
    ExpectPoints(m_Holder.m_Polygon, {{12, 5}, {50, 5}, {52, 35}, {10, 35}, {12, 5}});
}

TEST_F(PolygonEditing, EscapeWhileDraggingStopsTheDrag) {
    HoldSquare();
    DragFromTo(0, 30, 5, 40, KMOD_NONE, false);
    EXPECT_TRUE(m_pTool->IsDragging());
    TypeKey(SDLK_ESCAPE, 27);
    EXPECT_FALSE(m_pTool->IsDragging());
    EXPECT_EQ(CBrickLayoutEditorWindow::pBrickLayoutEditorWindow, m_pEditor);    // the editor stays open
    const std::vector<CFPoint> stopped = PointsOf(m_Holder.m_Polygon);
    MoveTo(X(30), Y(60));
    Tick();
    Release(kMouseButtonLeft, X(30), Y(60));
    Tick();
    ExpectPoints(m_Holder.m_Polygon, stopped);          // nothing follows the pointer any more
}

// ---- Keys ---------------------------------------------------------------------------------------------------

TEST_F(PolygonEditing, TabStepsThroughTheDistinctPoints) {
    const struct {
        const char*             name;
        CPolygon2D              polygon;
        SDLMod                  mod;
        std::vector<uint32_t>   steps;                  // from point 0 selected
    } cases[] = {
        {"two points", MakePolygon({{0, 0}, {40, 0}}, false), KMOD_NONE, {1, 0, 1}},
        {"two points backwards", MakePolygon({{0, 0}, {40, 0}}, false), KMOD_LSHIFT, {1, 0}},
        {"five distinct, closed", MakePolygon({{0, 0}, {40, 0}, {60, 20}, {40, 40}, {0, 40}}, true), KMOD_NONE,
         {1, 2, 3, 4, 0}},
        {"five distinct backwards", MakePolygon({{0, 0}, {40, 0}, {60, 20}, {40, 40}, {0, 40}}, true), KMOD_LSHIFT,
         {4, 3, 2, 1, 0}},
        {"an open path reaches its last point", MakePolygon({{0, 0}, {40, 0}, {60, 20}}, false), KMOD_NONE,
         {1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hold2(c.polygon);
        ClickAt(kMouseButtonLeft, 0, 0);
        ASSERT_EQ(Selection(), std::vector<uint32_t>{0});
        for (uint32_t expected : c.steps) {
            TypeKey(SDLK_TAB, 9, c.mod);
            EXPECT_EQ(Selection(), std::vector<uint32_t>{expected});
        }
    }
}

TEST_F(PolygonEditing, FourTurnsAQuarterAndAltFourTurnsBack) {
    HoldSquare();
    const std::vector<CFPoint> square = PointsOf(m_Holder.m_Polygon);
    TypeKey(SDLK_4, '4');
    // Clockwise on the screen about the centre (20, 15).
    ExpectPoints(m_Holder.m_Polygon, Turned(square, CFPoint(20, 15), kTwoPi / 4.0f));
    EXPECT_NEAR(m_Holder.m_Polygon.GetPoint(0).x, 35.0f, 1e-4f);
    EXPECT_NEAR(m_Holder.m_Polygon.GetPoint(0).y, -5.0f, 1e-4f);
    EXPECT_TRUE(Selection().empty());                   // nothing was selected, nothing is
    const std::vector<CFPoint> turned = PointsOf(m_Holder.m_Polygon);
    TypeKey(SDLK_4, '4', KMOD_LALT);
    ExpectPoints(m_Holder.m_Polygon, Turned(turned, CFPoint(20, 15), -kTwoPi / 4.0f));
    ExpectPoints(m_Holder.m_Polygon, square, 1e-4f);
}

// Each turning key and its fraction of a turn, on one selected pair.
TEST_F(PolygonEditing, TheTurningKeysTurnByTheirFractions) {
    const struct {
        SDLKey      sym;
        uint16_t    unicode;
        float       turns;
    } keys[] = {{SDLK_3, '3', 3}, {SDLK_5, '5', 5}, {SDLK_6, '6', 6}, {SDLK_7, '7', 7}, {SDLK_8, '8', 8},
                {SDLK_9, '9', 9}, {SDLK_0, '0', 10}, {SDLK_1, '1', 11}, {SDLK_2, '2', 12}, {SDLK_r, 'r', 8}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.unicode);
        Hold2(MakePolygon({{0, 0}, {40, 0}, {40, 30}}, false));
        ClickAt(kMouseButtonLeft, 0, 0);
        ClickAt(kMouseButtonLeft, 40, 30, KMOD_LCTRL);
        const std::vector<CFPoint> before = PointsOf(m_Holder.m_Polygon);
        TypeKey(key.sym, key.unicode);
        const std::vector<CFPoint> pair = Turned({before[0], before[2]}, CFPoint(20, 15), kTwoPi / key.turns);
        ExpectPoints(m_Holder.m_Polygon, {pair[0], before[1], pair[1]});
        EXPECT_EQ(Selection(), (std::vector<uint32_t>{0, 2}));   // a selection stays
    }
}

TEST_F(PolygonEditing, SmartAlignOfOneSelectedPointAlignsAllAndLeavesNoneSelected) {
    Hold2(MakePolygon({{0, 0}, {50, 3}, {52, 40}, {-2, 42}}, true));
    ClickAt(kMouseButtonLeft, 0, 0);
    EXPECT_EQ(Selection(), std::vector<uint32_t>{0});
    TypeKey(SDLK_l, 'l');
    // Worked by hand from the rule, point after point.
    ExpectPoints(m_Holder.m_Polygon, {{-1, 1.5f}, {51, 1.5f}, {51, 41}, {-1, 41}, {-1, 1.5f}});
    EXPECT_TRUE(Selection().empty());
}

TEST_F(PolygonEditing, KeysMoveMirrorReverseAndDelete) {
    const struct {
        const char*             name;
        SDLKey                  sym;
        uint16_t                unicode;
        std::vector<CFPoint>    expected;
    } cases[] = {
        {"Up moves the whole polygon", SDLK_UP, 0, {{0, -1}, {40, -1}, {40, 29}, {0, 29}, {0, -1}}},
        {"Right moves the whole polygon", SDLK_RIGHT, 0, {{1, 0}, {41, 0}, {41, 30}, {1, 30}, {1, 0}}},
        {"H mirrors left to right", SDLK_h, 'h', {{40, 0}, {0, 0}, {0, 30}, {40, 30}, {40, 0}}},
        {"V mirrors top to bottom", SDLK_v, 'v', {{0, 30}, {40, 30}, {40, 0}, {0, 0}, {0, 30}}},
        {"F reverses the order", SDLK_f, 'f', {{0, 30}, {40, 30}, {40, 0}, {0, 0}, {0, 30}}},
        {"Delete takes every point", SDLK_DELETE, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HoldSquare();
        TypeKey(c.sym, c.unicode);
        ExpectPoints(m_Holder.m_Polygon, c.expected);
    }
    // The selected points only; "A" selects every distinct point.
    HoldSquare();
    ClickAt(kMouseButtonLeft, 40, 30);
    TypeKey(SDLK_DOWN, 0);
    ExpectPoints(m_Holder.m_Polygon, {{0, 0}, {40, 0}, {40, 31}, {0, 30}, {0, 0}});
    TypeKey(SDLK_a, 'a');
    EXPECT_EQ(Selection(), (std::vector<uint32_t>{0, 1, 2, 3}));
    TypeKey(SDLK_LEFT, 0);
    ExpectPoints(m_Holder.m_Polygon, {{-1, 0}, {39, 0}, {39, 31}, {-1, 30}, {-1, 0}});
}

// The centre of the selection's bounds rounds halves away from zero.
TEST_F(PolygonEditing, TheSelectionsCentreRoundsHalvesAwayFromZero) {
    const struct {
        std::vector<CFPoint>    points;
        CFPoint                 centre;
    } cases[] = {
        {{{1, 1}, {2, 4}}, {2, 3}},                     // (1.5, 2.5)
        {{{-3, -1}, {0, -2}}, {-2, -2}},                // (-1.5, -1.5)
        {{{0, 0}, {10, 7}, {4, -3}}, {5, 2}},
    };
    for (const auto& c : cases) {
        Hold2(MakePolygon(c.points, false));
        m_pTool->SelectAll();
        CFPoint centre;
        m_pTool->CalculateCenterOfSelectedPoints(&centre);
        EXPECT_EQ(centre.x, c.centre.x);
        EXPECT_EQ(centre.y, c.centre.y);
    }
    Hold2(MakePolygon({{3, 3}}, false));
    CFPoint none(9, 9);
    m_pTool->CalculateCenterOfSelectedPoints(&none);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

// A point is in reach at a squared distance of 100, an edge at a distance of 10.
TEST_F(PolygonEditing, PointsAndEdgesAreInReachAtTenUnits) {
    HoldSquare();
    const struct {
        CFPoint at;
        int     point;
        int     edge;
    } cases[] = {
        {{6, 8}, 0, 3},                                 // a point exactly 10 away; the nearer edge
        {{6.1f, 8}, -1, 3},
        {{20, -9.9f}, -1, 0},
        {{20, -10.1f}, -1, -1},
        {{49.9f, 15}, -1, 1},
        {{20, 15}, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_pTool->FindClosestPoint(&c.at, uint32_t(-1)), c.point) << c.at.x << "," << c.at.y;
        EXPECT_EQ(m_pTool->FindClosestLine(&c.at), c.edge) << c.at.x << "," << c.at.y;
    }
    CFPoint atZero(1, 1);
    EXPECT_EQ(m_pTool->FindClosestPoint(&atZero, 0), -1);  // the excluded point is never found
}

// ---- The clipboard ----------------------------------------------------------------------------------------

TEST_F(PolygonEditing, AWholePolygonCopiedReplacesAnotherShape) {
    HoldSquare();
    TypeKey(SDLK_c, 'c', KMOD_LCTRL);
    CObject* copied = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->IsA(CPolygonPoints::SGetClassInfo()));
    const CPolygonPoints* points = static_cast<const CPolygonPoints*>(copied);
    EXPECT_TRUE(points->GetIsWhole());
    ASSERT_EQ(points->GetNumPoints(), 5u);              // the closing point too
    EXPECT_EQ(points->GetX(2), 40.0f);
    EXPECT_EQ(points->GetY(2), 30.0f);
    delete copied;

    Hold2(MakePolygon({{100, 100}, {120, 100}, {110, 120}}, true));
    TypeKey(SDLK_v, 'v', KMOD_LCTRL);                   // pasted, not mirrored
    ExpectPoints(m_Holder.m_Polygon, {{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}});
    EXPECT_TRUE(m_Holder.m_Polygon == m_pTool->GetPolygon());
}

TEST_F(PolygonEditing, AGroupOfPointsPastesOntoAsManySelectedPointsAboutTheirCentre) {
    Hold2(MakePolygon({{0, 0}, {10, 0}, {10, 10}, {60, 60}, {90, 60}, {90, 90}}, false));
    ClickAt(kMouseButtonLeft, 0, 0);
    ClickAt(kMouseButtonLeft, 10, 0, KMOD_LCTRL);
    ClickAt(kMouseButtonLeft, 10, 10, KMOD_LCTRL);
    ASSERT_EQ(Selection(), (std::vector<uint32_t>{0, 1, 2}));
    TypeKey(SDLK_c, 'c', KMOD_LCTRL);
    CObject* copied = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
    ASSERT_NE(copied, nullptr);
    const CPolygonPoints* points = static_cast<const CPolygonPoints*>(copied);
    EXPECT_FALSE(points->GetIsWhole());
    ASSERT_EQ(points->GetNumPoints(), 3u);
    EXPECT_EQ(points->GetX(0), -5.0f);                  // about the centre (5, 5)
    EXPECT_EQ(points->GetY(2), 5.0f);
    delete copied;

    // Three other points, centred on (75, 75): they take the copied arrangement.
    ClickAt(kMouseButtonLeft, 60, 60);
    ClickAt(kMouseButtonLeft, 90, 60, KMOD_LCTRL);
    ClickAt(kMouseButtonLeft, 90, 90, KMOD_LCTRL);
    TypeKey(SDLK_v, 'v', KMOD_LCTRL);
    ExpectPoints(m_Holder.m_Polygon, {{0, 0}, {10, 0}, {10, 10}, {70, 70}, {80, 70}, {80, 80}});

    // Two selected points do not take a group of three.
    ClickAt(kMouseButtonLeft, 0, 0);
    ClickAt(kMouseButtonLeft, 10, 0, KMOD_LCTRL);
    const int writes = m_Holder.m_Writes;
    EXPECT_TRUE(m_pTool->Paste(CJWindow::kClipboardPerform));
    EXPECT_EQ(m_Holder.m_Writes, writes);
    ExpectPoints(m_Holder.m_Polygon, {{0, 0}, {10, 0}, {10, 10}, {70, 70}, {80, 70}, {80, 80}});
}

// Cut copies then deletes every point; while a new polygon is placed no clipboard operation is possible.
TEST_F(PolygonEditing, CutDeletesEveryPointAndPlacingRefusesTheClipboard) {
    HoldSquare();
    ClickAt(kMouseButtonLeft, 40, 0);
    TypeKey(SDLK_x, 'x', KMOD_LCTRL);
    EXPECT_EQ(m_Holder.m_Polygon.GetNumPoints(), 0u);
    EXPECT_TRUE(Selection().empty());
    EXPECT_TRUE(CObjectClipboard::Instance()->ObjectOnClipboardIsA(CPolygonPoints::SGetClassInfo()));

    ClickAt(kMouseButtonLeft, 0, 0);                    // the empty polygon: a new one starts
    ASSERT_TRUE(m_pTool->IsPlacingNewPolygon());
    for (auto operation : {&CPolygonEditor::Cut, &CPolygonEditor::Copy, &CPolygonEditor::Paste,
                           &CPolygonEditor::Delete})
        EXPECT_FALSE((m_pTool->*operation)(CJWindow::kClipboardQuery));
}

// A pasted object whose arrays differ in length, as a hand-edited file may
// hold, is read pair by pair.
TEST_F(PolygonEditing, APastedObjectWithFewerYsThanXsPastesThePairs) {
    CPolygonPoints* points = new CPolygonPoints;
    const float xs[3] = {1, 2, 3}, ys[3] = {4, 5, 6};
    points->SetPoints(xs, ys, 3);
    points->SetIsWhole(true);
    static_cast<CPropertyArrayProperty*>(CPolygonPoints::SGetClassInfo()->FindProperty("Ys"))
        ->SetCount(InstanceDataOf(points), 1);
    ASSERT_EQ(points->GetNumYs(), 1u);
    CObjectClipboard::Instance()->CopyToClipboard(points);
    delete points;
    HoldSquare();
    EXPECT_TRUE(m_pTool->Paste(CJWindow::kClipboardPerform));
    ExpectPoints(m_Holder.m_Polygon, {{1, 4}});
}

// ---- The context menu ------------------------------------------------------------------------------------

TEST_F(PolygonEditing, TheContextMenuOffersTheEditsInOrderAndRunsThem) {
    HoldSquare();
    ClickAt(kMouseButtonRight, 200, 200);
    CJWindow* menu = Screen()->GetFirstChild();
    ASSERT_NE(menu, m_pEditor);
    std::vector<std::pair<int, std::string>> items;      // by their place, top to bottom
    for (CJWindow* item = menu->GetFirstChild(); item; item = item->GetNextSibling())
        items.push_back({item->GetPos().top, static_cast<CJMenuItem*>(item)->IsSeparator() ? "-" : item->GetTitleASCII()});
    std::sort(items.begin(), items.end());
    std::vector<std::string> titles;
    for (const auto& item : items)
        titles.push_back(item.second);
    const std::vector<std::string> expected = {
        "Select All Points", "Select Next Point  Tab", "-", "Flip Order/Normal", "Flip Horizontally",
        "Flip Vertically", "-", "Rotate 1/6th Turn", "Rotate 1/8th Turn", "Rotate 1/12th Turn", "Smart Align"};
    EXPECT_EQ(titles, expected);

    // "Flip Horizontally" runs on the tool.
    for (CJWindow* item = menu->GetFirstChild(); item; item = item->GetNextSibling())
        if (std::string(item->GetTitleASCII()) == "Flip Horizontally") {
            static_cast<CJMenuItem*>(item)->Execute();  // the menu closes: its items go
            break;
        }
    Tick();
    ExpectPoints(m_Holder.m_Polygon, {{40, 0}, {0, 0}, {0, 30}, {40, 30}, {40, 0}});
    EXPECT_EQ(Screen()->GetFirstChild(), m_pEditor);    // the menu closed

    // Control+R (18) opens it at the mouse as well.
    EXPECT_TRUE(m_pTool->KeyDown(18));
    EXPECT_NE(Screen()->GetFirstChild(), m_pEditor);
    ExpectPoints(m_Holder.m_Polygon, {{40, 0}, {0, 0}, {0, 30}, {40, 30}, {40, 0}});    // not turned
}

// A command kept past its editor's end does nothing.
TEST_F(PolygonEditing, AMenuCommandOutlivingItsEditorDoesNothing) {
    CTestPolygonHolder holder;
    holder.m_Polygon = MakePolygon({{0, 0}, {10, 0}}, false);
    CTestPolygonEditor* other = new CTestPolygonEditor(m_pEditor, &holder);
    other->ActiveMessage(1);
    CPolyEditFunctionCommand command(other, &CPolygonEditor::FlipHorizontally);
    command.Execute();
    ExpectPoints(holder.m_Polygon, {{10, 0}, {0, 0}});
    delete other;
    command.Execute();                                  // no use of the freed editor
    ExpectPoints(holder.m_Polygon, {{10, 0}, {0, 0}});
}

// ---- The cursors ----------------------------------------------------------------------------------------------

TEST_F(PolygonEditing, TheCursorTellsWhatAPressWouldDo) {
    Hold2(CPolygon2D());
    CPoint anywhere(X(5), Y(5));
    EXPECT_EQ(m_pTool->GetMouseCursor(&anywhere), Cursor("New Polygon"));
    HoldSquare();
    const struct {
        const char* name;
        CPoint      at;
        SDLMod      mod;
        CSequence*  cursor;
    } cases[] = {
        {"over a point", CPoint(X(40), Y(1)), KMOD_NONE, CJWindow::GetStandardCursor(CJWindow::kCursorMoving)},
        {"over an edge", CPoint(X(20), Y(2)), KMOD_NONE, Cursor("Add Point")},
        {"over an edge with Ctrl", CPoint(X(20), Y(2)), KMOD_LCTRL,
         CJWindow::GetStandardCursor(CJWindow::kCursorNormal)},
        {"elsewhere", CPoint(X(20), Y(15)), KMOD_NONE, CJWindow::GetStandardCursor(CJWindow::kCursorNormal)},
    };
    for (const auto& c : cases) {
        Hold(c.mod);
        EXPECT_EQ(m_pTool->GetMouseCursor(&c.at), c.cursor) << c.name;
    }
    Hold(KMOD_NONE);
}

} // namespace

namespace {

// A click on a point lying within reach of another selects it; only a point
// carried by a drag merges.
TEST_F(PolygonEditing, AClickOnAPointNearAnotherSelectsItAndKeepsIt) {
    Hold2(MakePolygon({{0, 0}, {6, 0}, {6, 40}}, false));
    ClickAt(kMouseButtonLeft, 6, 0);
    EXPECT_EQ(Selection(), std::vector<uint32_t>{1});
    ExpectPoints(m_Holder.m_Polygon, {{0, 0}, {6, 0}, {6, 40}});
    DragFromTo(6, 0, 2, 0);
    ExpectPoints(m_Holder.m_Polygon, {{0, 0}, {6, 40}});
}

// Mirrored, the two points of a pair trade places without coupling, however
// they pass over each other.
TEST_F(PolygonEditing, PointsTradingPlacesStayApart) {
    Hold2(MakePolygon({{0, 0}, {10, 0}}, false));
    TypeKey(SDLK_h, 'h');
    ExpectPoints(m_Holder.m_Polygon, {{10, 0}, {0, 0}});
    Hold2(MakePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true));
    TypeKey(SDLK_f, 'f');                               // the closing point follows the new first
    ExpectPoints(m_Holder.m_Polygon, {{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}});
}

} // namespace

namespace {

// What the tool draws over the level editor, read back pixel by pixel: each
// point a white 2 x 2 square at its place, a selected one a 6 x 6 white box
// around it, and while a new polygon is placed a grey line from its last point
// to the pointer.
TEST_F(PolygonEditing, DrawsItsPointsAndTheLineToThePointer) {
    const CColor white(255, 255, 255, 255);
    auto pixel = [this](int x, int y) {
        CColor colour;
        Frame()->PPoint(x, y, &colour);
        return colour;
    };
    auto same = [](const CColor& a, const CColor& b) {
        return a.GetRed() == b.GetRed() && a.GetGreen() == b.GetGreen() && a.GetBlue() == b.GetBlue();
    };
    Hold2(MakePolygon({{0, 0}, {40, 0}, {40, 30}}, false));
    ClickAt(kMouseButtonLeft, 40, 30);
    Draw();
    for (const CPoint& p : {CPoint(0, 0), CPoint(40, 0)})
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                EXPECT_TRUE(same(pixel(X(p.x) + dx, Y(p.y) + dy), white)) << p.x << "," << p.y;
    EXPECT_FALSE(same(pixel(X(0) + 2, Y(0)), white));     // the square is two pixels wide
    // The selected point: the box's corners and sides white, its inside not.
    EXPECT_TRUE(same(pixel(X(40) - 2, Y(30) - 2), white));
    EXPECT_TRUE(same(pixel(X(40) + 3, Y(30) + 3), white));
    EXPECT_TRUE(same(pixel(X(40) + 3, Y(30)), white));
    EXPECT_FALSE(same(pixel(X(40), Y(30)), white));
    EXPECT_FALSE(same(pixel(X(40) + 4, Y(30) + 4), white));

    // Placing: the line from the last point placed to the pointer.
    Hold2(CPolygon2D());
    ClickAt(kMouseButtonLeft, 0, 60);
    MoveTo(X(60), Y(60));
    Tick();
    Draw();
    // Grey 200 blended over the cleared frame (24, 28, 36): the same share of each channel.
    const CColor line = pixel(X(30), Y(60));
    const float share = float(int(line.GetRed()) - 24) / (200.0f - 24.0f);
    EXPECT_GT(share, 0.3f);
    EXPECT_NEAR(float(line.GetGreen()), 28.0f + share * (200.0f - 28.0f), 2.0f);
    EXPECT_NEAR(float(line.GetBlue()), 36.0f + share * (200.0f - 36.0f), 2.0f);
    EXPECT_EQ(pixel(X(30), Y(64)).GetRed(), 24u);       // nothing beside it
}

} // namespace
