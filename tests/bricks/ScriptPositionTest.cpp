// Script positions and path bricks: relative points stay where the brick was
// laid, named positions follow the first brick of their name and keep its
// last place, old class and line names still read; a path polygon answers
// points along its straight or curved path, skipping empty edges and never
// reading past the edges in use; paths and markers are script-only bricks.

#include "bricks/ScriptPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bricks/BrickDestructible.h"
#include "bricks/BrickPathPolygon.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "tests/common/BrickFixtures.h"
#include "tests/common/ObjectText.h"

using namespace BrickFixtures;

namespace {

class ScriptPositions : public BrickWorld {
protected:
    CBrickNormal* Named(const char* name, float x, float y) {
        CBrickNormal* brick = Place<CBrickNormal>("Common/Normal", x, y);
        brick->SetScriptingName(name);
        return brick;
    }
};

TEST_F(ScriptPositions, ARelativePointStaysWhereTheBrickWasLaid) {
    CBrickNormal* brick = Named("mover", 200, 300);
    brick->GetOwnerSprite()->SetPosition(500, 500);     // moved since
    CScriptPositionPointRelativeToBrickStartingPosition relative(100, 0);
    EXPECT_EQ(relative.GetPosition(brick), CFPoint(334, 323));
    const CFPoint back(-10, 5);
    relative.AdjustRelativePosition(&back);
    EXPECT_EQ(relative.GetPosition(brick), CFPoint(324, 328));
    CScriptPositionAbsolutePoint absolute;
    absolute.SetPosition(CFPoint(40, 50));
    EXPECT_EQ(absolute.GetPosition(brick), CFPoint(40, 50));
    EXPECT_EQ(absolute.GetPosition(nullptr), CFPoint(40, 50));
}

TEST_F(ScriptPositions, ANamedPositionFollowsTheFirstOfItsNameAndKeepsItsLastPlace) {
    CScriptPositionNamedObject named;
    named.GetTarget()->SetName("GATE");
    EXPECT_EQ(named.GetPosition(nullptr), CFPoint(-1, -1));    // none yet
    CBrickNormal* first = Named("Gate", 100, 100);
    Named("gate", 300, 100);
    EXPECT_EQ(named.GetPosition(nullptr), first->GetOwnerSprite()->m_Position);
    first->GetOwnerSprite()->SetPosition(150, 160);
    EXPECT_EQ(named.GetPosition(nullptr), CFPoint(150, 160));
    CArrayPOD<CBrickBase*> all;
    m_Playfield.FindBricksByScriptingName(*named.GetTarget(), &all);
    EXPECT_EQ(all.GetCount(), 2u);
    CBrickBase::CDestroyParams destroy = {nullptr, 0};
    first->Destroy(&destroy);
    m_Playfield.GetBrickList()->Update();               // gone from the list
    m_Playfield.GetBrickList()->Destroy();              // and the other too
    EXPECT_EQ(named.GetPosition(nullptr), CFPoint(150, 160));
    CScriptPositionNamedObject unnamed;
    EXPECT_EQ(unnamed.GetPosition(nullptr), CFPoint(-1, -1));
}

TEST(ScriptReferences, NamesMatchIgnoringCaseAndLiterally) {
    CBrickNormal gate;
    gate.SetScriptingName("Gate");
    const struct { const char* name; bool match; } cases[] = {
        {"gate", true}, {"GATE", true}, {"Gate", true}, {"Gat*", false}, {"Gate, Door", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CScriptReferenceToTarget(c.name).CheckForMatch(&gate), c.match) << c.name;
    EXPECT_STREQ(CScriptTargetProperty::PickButtonLabel, "Pick");
    EXPECT_STREQ(CScriptTargetProperty::QuantityFormat, "(Qty %d)");
}

TEST(ScriptReferences, OldClassAndLineNamesStillRead) {
    CScriptPositionNamedObject named;
    ASSERT_TRUE(ReadAsciiText(&named, "CScriptPositionNamedObject\n{\n\tPosition Name=Gate\n}\n"));
    EXPECT_STREQ(named.GetTarget()->GetName().GetCharPtr(), "Gate");
    const std::string written = AsciiText(named);
    EXPECT_NE(written.find("Name=Gate"), std::string::npos) << written;
    EXPECT_EQ(written.find("Position Name"), std::string::npos) << written;
    int index = -1;
    EXPECT_EQ(GetClassInfoList().Find("CScriptedPosition", &index),
              CScriptPositionPointRelativeToBrickStartingPosition::SGetClassInfo());
    EXPECT_EQ(GetClassInfoList().Find("CScriptPositionNammedObject", &index),
              CScriptPositionNamedObject::SGetClassInfo());
}

// ---------------------------------------------------------------------------
// Paths

class Paths : public BrickWorld {
protected:
    // A path brick at sprite (0, 0) whose polygon is the given points.
    CBrickPathPolygon* Path(std::initializer_list<CFPoint> points, bool curved = false) {
        CBrickPathPolygon* path = new CBrickPathPolygon;
        m_Paths.push_back(path);
        for (const CFPoint& p : points)
            path->GetPolygon().AddPoint(p.x, p.y, uint32_t(-1));
        path->SetCurvedPath(curved);
        return path;
    }
    void TearDown() override {
        for (CBrickPathPolygon* path : m_Paths)
            delete path;
        BrickWorld::TearDown();
    }
    std::vector<CBrickPathPolygon*> m_Paths;
};

TEST_F(Paths, PointsAlongAStraightPath) {
    // Laid at layout (-34, -23): its sprite, and so its points, at (0, 0).
    CBrickPathPolygon* square = Path({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    square->SetBrickPosition(CFPoint(-34, -23));
    const struct { float fraction; bool leaveOut; CFPoint at; } cases[] = {
        {0.5f, false, {100, 100}},                      // the third point
        {0.5f, true, {100, 50}},                        // the middle of the second edge
        {0.0f, false, {0, 0}},
        {0.125f, false, {50, 0}},
        {2.0f, false, {0, 0}},                          // beyond the end: the last point
        {2.0f, true, {0, 100}},                         // beyond the edges in use: the last point they reach
    };
    for (const auto& c : cases) {
        CFPoint at;
        square->GetPointOnPolygon(c.fraction, c.leaveOut, &at);
        EXPECT_EQ(at, c.at) << c.fraction << (c.leaveOut ? " without the closing edge" : "");
    }
}

TEST_F(Paths, EmptyEdgesAreSkippedAndThreePointCurvesRunStraight) {
    // A repeated point makes an edge of no length: nothing divides by it.
    CBrickPathPolygon* doubled = Path({{0, 0}, {0, 0}, {100, 0}}, true);
    doubled->SetBrickPosition(CFPoint(-34, -23));
    CFPoint at;
    doubled->GetPointOnPolygon(0.0f, false, &at);
    EXPECT_EQ(at, CFPoint(0, 0));
    doubled->GetPointOnPolygon(0.25f, false, &at);
    EXPECT_EQ(at, CFPoint(25, 0));                      // three points: straight, though curved
    CBrickPathPolygon* curved = Path({{0, 0}, {0, 0}, {100, 0}, {100, 100}, {0, 0}}, true);
    curved->SetBrickPosition(CFPoint(-34, -23));
    for (float f = 0.0f; f <= 1.0f; f += 0.0625f) {
        curved->GetPointOnPolygon(f, false, &at);
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << f;
    }
}

TEST_F(Paths, ACurvedPathFollowsTheSpline) {
    CFPoint at;
    BSpline(CFPoint(0, 0), CFPoint(6, 0), CFPoint(12, 0), CFPoint(18, 0), 0.0f, &at);
    EXPECT_FLOAT_EQ(at.x, 6.0f);                        // evenly spaced points: on the line through them
    BSpline(CFPoint(0, 0), CFPoint(0, 6), CFPoint(6, 6), CFPoint(6, 0), 0.5f, &at);
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    EXPECT_NEAR(at.y, 5.75f, 1e-5f);                    // near, not through, the control points
    CBrickPathPolygon* square = Path({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, true);
    square->SetBrickPosition(CFPoint(-34, -23));
    square->GetPointOnPolygon(0.0f, false, &at);
    CFPoint expected;
    BSpline(CFPoint(0, 100), CFPoint(0, 0), CFPoint(100, 0), CFPoint(100, 100), 0.0f, &expected);
    EXPECT_EQ(at, expected);                            // the first edge wraps round to the last point in use
}

TEST_F(Paths, ACurvedPathIsDrawnAsDotsAndAStraightOneAsLines) {
    CFrame surface;
    surface.Initialize(200, 200, 32);
    CBrickPathPolygon* line = Path({{10, 10}, {110, 10}, {110, 110}}, true);   // three points: straight dots
    line->SetBrickPosition(CFPoint(-34, -23));
    line->DrawPath(&surface, false, CColor(200, 255, 255, 255));
    const uint32_t scan = surface.GetScanWidth();
    const uint32_t rowBytes = scan >= 200 * 4 ? scan : scan * 4;
    auto lit = [&](int x, int y) {
        const uint8_t* px = surface.GetBuffer() + size_t(y) * rowBytes + size_t(x) * 4;
        return (px[0] | px[1] | px[2]) != 0;
    };
    EXPECT_TRUE(lit(60, 10));
    EXPECT_TRUE(lit(110, 60));
    EXPECT_FALSE(lit(60, 60));
    CBrickPathPolygon* single = Path({{50, 50}}, true);
    single->DrawPath(&surface, false, CColor(255, 0, 0, 255));     // draws nothing, and does not fail
}

TEST_F(Paths, PathsAndMarkersAreScriptOnlyBricks) {
    for (bool marker : {false, true}) {
        CBrickBase* brick = marker ? static_cast<CBrickBase*>(new CBrickPositionMarker) : new CBrickPathPolygon;
        CLayeredSprite* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        m_Playfield.GetBrickList()->Add(sprite);
        EXPECT_TRUE(brick->ShouldBePreSpawnedBeforeBrickLayerStarts());
        EXPECT_TRUE(brick->HitterShouldPass(&m_Hitter));
        EXPECT_FALSE(brick->NeedToDestroyToWin());
        EXPECT_FALSE(brick->CollidesWithBricks());
        EXPECT_EQ(sprite->GetNumLayers(), 0u);          // no art in a normal game
        CBrickBase::CDestroyParams destroy = {nullptr, 0};
        EXPECT_FALSE(brick->Destroy(&destroy));
        EXPECT_FALSE(brick->IsDestroyed());
        CBrickBase::CInfectParams infect = {nullptr, 0};
        brick->AboutToInfect(&infect);
        EXPECT_EQ(infect.m_Refuse, 1u);
        EXPECT_STREQ(brick->GetPrefixForAutoScriptingName(), marker ? "Marker" : "Path");
        EXPECT_STREQ(brick->GetFriendlyName(), marker ? "Position Marker" : "Path Polygon");
    }
    CBrickPathPolygon path;
    path.SetCurvedPath(true);
    const std::string text = AsciiText(path);
    EXPECT_NE(text.find("Curved Path=1"), std::string::npos) << text;
    CBrickPathPolygon old;
    ASSERT_TRUE(ReadAsciiText(&old, "CBrickPathPolygon\n{\n\tExperimental Curved Path=1\n}\n"));
    EXPECT_EQ(AsciiText(old), text);
}

}  // namespace
