// The collision recorder: its two rings, the switch, the colours, and the
// picture DrawDebug makes of a scripted run of swept tests.

#include "framework/Polygon2D_Debug.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "drawing/Font.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "framework/Polygon2D.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "tests/common/FakeSurface.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/TestGame.h"

namespace {

const uint32_t kAppend = uint32_t(-1);

CPolygon2D Closed(std::initializer_list<CFPoint> points) {
    CPolygon2D polygon;
    for (const CFPoint& p : points)
        polygon.AddPoint(p.x, p.y, kAppend);
    polygon.Close();
    return polygon;
}

CPolygon2D Square(float side) {
    return Closed({{0, 0}, {side, 0}, {side, side}, {0, side}});
}

bool Sweep(const CPolygon2D& a, CFPoint posA, const CPolygon2D& b, CFPoint posB, CFPoint move) {
    CCollideInputs in;
    in.CalcNormalAndLength(&move);
    CCollideOutputs out;
    return a.Collide(&posA, &b, &posB, &in, &out);
}

// Recording on and both rings empty for one test; off again afterwards.
class CollisionRecorder : public testing::Test {
protected:
    void SetUp() override {
        CPolygon2D::s_DebugCollisions = true;
        CPolygon2D::DumpDebug();
        DebugCollidePos = CDebugCollidePos();
    }
    void TearDown() override {
        CPolygon2D::s_DebugCollisions = false;
        CPolygon2D::DumpDebug();
        DebugCollidePos = CDebugCollidePos();
    }
};

TEST_F(CollisionRecorder, EachTestFillsTheNextSlotAndTheEleventhOverwritesTheFirst) {
    const CPolygon2D square = Square(10);
    for (int i = 0; i < 11; ++i)
        Sweep(square, CFPoint(float(i), 0), square, CFPoint(20, 0), CFPoint(i % 2 ? 15.0f : -5.0f, 0));
    EXPECT_EQ(NumHoldCollisions, 11u);
    EXPECT_EQ(NextHoldCollisionIndex, 1u);
    const CDebugHoldCollide& first = OldCollisions[0];      // the eleventh test, a miss
    EXPECT_EQ(first.m_PositionA.x, 10.0f);
    EXPECT_FALSE(first.m_Result);
    EXPECT_EQ(first.m_Move.x, -5.0f);
    EXPECT_EQ(first.m_Normal.x, -1.0f);
    EXPECT_EQ(first.m_Length, 5.0f);
    EXPECT_TRUE(first.m_PolygonA == square);
    EXPECT_EQ(first.m_PositionB.x, 20.0f);

    const CDebugHoldCollide& hit = OldCollisions[1];        // the second test: from x 1 by 15
    EXPECT_TRUE(hit.m_Result);
    EXPECT_FLOAT_EQ(hit.m_StopPosition.x, 1 + 15 * (8.0f / 15));   // one unit short of x 20
    EXPECT_FLOAT_EQ(hit.m_ContactPoint.x, 19.0f);
    EXPECT_TRUE(hit.m_PolygonB == square);

    // A contact point is kept once however often it is met; (0, 0) is held from the start.
    EXPECT_EQ(DebugCollidePos.m_WriteIndex, 1u);
    EXPECT_EQ(DebugCollidePos.m_Points[0], CPoint(19, 0));

    CPolygon2D::DumpDebug();
    EXPECT_EQ(NumHoldCollisions, 0u);
    EXPECT_EQ(NextHoldCollisionIndex, 0u);
}

TEST_F(CollisionRecorder, ThePointRingRoundsKeepsEachPointOnceAndWraps) {
    CDebugCollidePos ring;
    const CFPoint points[] = {{3.4f, 4.5f}, {2.6f, 5.2f}, {-0.5f, 0.4f}, {0.4f, -0.4f}};
    for (const CFPoint& p : points)
        ring.AddPoint(&p);
    EXPECT_EQ(ring.m_WriteIndex, 2u);                   // (3, 5) once, (-1, 0); (0, 0) is held from the start
    EXPECT_EQ(ring.m_Points[0], CPoint(3, 5));
    EXPECT_EQ(ring.m_Points[1], CPoint(-1, 0));
    for (int i = 0; i < 198; ++i) {
        const CFPoint p(float(i + 10), 7);
        ring.AddPoint(&p);
    }
    EXPECT_EQ(ring.m_WriteIndex, 0u);                   // wrapped from 199 back to 0
    EXPECT_EQ(ring.m_Points[199], CPoint(207, 7));
    ring.AddPoint(&points[0]);                          // still held
    EXPECT_EQ(ring.m_WriteIndex, 0u);
    const CFPoint fresh(500, 7);
    ring.AddPoint(&fresh);                              // overwrites the oldest
    ring.AddPoint(&points[0]);                          // so (3, 5) comes back in the next slot
    EXPECT_EQ(ring.m_Points[0], CPoint(500, 7));
    EXPECT_EQ(ring.m_Points[1], CPoint(3, 5));
    EXPECT_EQ(ring.m_WriteIndex, 2u);
}

TEST(CollisionRecorderOff, RecordsAndDrawsNothing) {
    ASSERT_FALSE(CPolygon2D::s_DebugCollisions);
    CPolygon2D::DumpDebug();
    const CPolygon2D square = Square(10);
    EXPECT_TRUE(Sweep(square, CFPoint(0, 0), square, CFPoint(15, 0), CFPoint(20, 0)));
    EXPECT_EQ(NumHoldCollisions, 0u);
    EXPECT_EQ(DebugCollidePos.m_WriteIndex, 0u);
    CFakeSurface surface(0x40, 32, 64, 64);
    CPolygon2D::DrawDebug(&surface);
    EXPECT_TRUE(surface.m_Calls.empty());
}

TEST(CollisionRecorderOff, ColoursForContactsAndMisses) {
    struct { uint32_t value; bool hit; uint32_t r, g, b; } cases[] = {
        {255, true, 255, 31, 0},
        {255, false, 0, 255, 31},
        {16, true, 16, 2, 0},
    };
    for (const auto& c : cases) {
        CColor colour(1, 2, 3, 4);
        GetColor(&colour, c.value, c.hit);
        EXPECT_EQ(colour.GetRed(), c.r);
        EXPECT_EQ(colour.GetGreen(), c.g);
        EXPECT_EQ(colour.GetBlue(), c.b);
        EXPECT_EQ(colour.GetAlpha(), 255u);
    }
}

// ---------------------------------------------------------------------------
// The picture, with the game's statistics font read from the data folder.

class CollisionRecorderPicture : public CollisionRecorder {
protected:
    static void SetUpTestSuite() {
        // The game object writes its settings: a preferences folder of this program's own.
        static std::string s_Folder;
        if (!s_Folder.empty())
            return;
        s_Folder = std::string(BRIX_TEST_HOME) + "/collision-recorder-" + std::to_string(getpid());
        setenv("XDG_DATA_HOME", s_Folder.c_str(), 1);
        atexit([] { std::filesystem::remove_all(s_Folder); });
    }
};

// The statistics font is the game's own TrueType face, read from the data
// folder once the game object has mounted its own.
class CDataFolderFont {
public:
    CDataFolderFont() {
        strcpy(m_SavedDataDir, pDataDir);
        const char* data = getenv("BRIX_DATA_DIR");
        const std::string folder = data ? std::string(data) : std::string(BRIX_SOURCE_DIR) + "/data";
        strcpy(pDataDir, folder.c_str());
        ForgetFolderListings();
        CFreeTypeFontFace::BuildTrueTypeFontList();
    }
    ~CDataFolderFont() {
        m_Font.FlushCachedData();
        strcpy(pDataDir, m_SavedDataDir);
        ForgetFolderListings();
    }
    CFont   m_Font;
private:
    char    m_SavedDataDir[256];
};

TEST_F(CollisionRecorderPicture, DrawDebugAfterTwelveSweepsMatchesTheGoldenPicture) {
    CTestGame game;
    CDataFolderFont statistics;
    game.InitializeJWindowingServices(nullptr, nullptr, nullptr, &statistics.m_Font, nullptr);

    // The scene is laid out at half size and drawn at twice that, so the edge numbers stay legible.
    const float k = 2;
    const CPolygon2D brick = Closed({{0, 0}, {40 * k, 0}, {40 * k, 16 * k}, {0, 16 * k}});
    CPolygon2D ball;
    for (int i = 0; i < 11; ++i)
        ball.AddPoint(6 * k * cosf(float(i) * 0.5711987f), 6 * k * sinf(float(i) * 0.5711987f), kAppend);
    ball.Close();
    const CPolygon2D diamond = Closed({{0, -12 * k}, {12 * k, 0}, {0, 12 * k}, {-12 * k, 0}});
    const CPolygon2D wedge = Closed({{0, 0}, {30 * k, 10 * k}, {0, 20 * k}});
    struct { const CPolygon2D* a; CFPoint posA; const CPolygon2D* b; CFPoint posB; CFPoint move; bool hit; } sweeps[] = {
        {&ball, {30, 40}, &brick, {80, 30}, {60, 5}, true},             // the brick's left face
        {&ball, {150, 20}, &brick, {130, 60}, {5, 50}, true},           // its top face
        {&ball, {95, 120}, &brick, {80, 30}, {10, -80}, true},          // its bottom face
        {&ball, {250, 30}, &brick, {300, 80}, {-30, 20}, false},        // moving away
        {&diamond, {40, 200}, &brick, {90, 190}, {70, 0}, true},        // a corner onto a face
        {&brick, {200, 150}, &diamond, {230, 200}, {0, 60}, true},      // a face onto a corner
        {&wedge, {300, 150}, &ball, {360, 165}, {50, 0}, true},
        {&ball, {330, 250}, &wedge, {250, 240}, {-60, 0}, true},        // onto the wedge's back
        {&ball, {20, 280}, &diamond, {80, 240}, {60, 0}, false},        // passing below
        {&ball, {190, 250}, &brick, {180, 200}, {0, -40}, true},
        {&diamond, {345, 40}, &wedge, {340, 90}, {0, 45}, true},
        {&ball, {110, 150}, &ball, {150, 150}, {50, 0}, true},          // ball against ball
    };
    for (const auto& s : sweeps)
        EXPECT_EQ(Sweep(*s.a, s.posA * k, *s.b, s.posB * k, s.move * k), s.hit) << s.posA.x << "," << s.posA.y;
    ASSERT_EQ(NumHoldCollisions, 12u);

    CFrame picture;
    picture.Initialize(800, 600, 32);
    picture.Fill(CColor(0, 0, 40, 255));
    CPolygon2D::DrawDebug(&picture);
    WriteTestPicture(&picture, "framework_collision_debug");
    EXPECT_EQ(CompareWithGolden(&picture, "tests/framework/golden/collision_debug.png"), "")
        << "see test-pictures/framework_collision_debug.png";
}

}  // namespace
