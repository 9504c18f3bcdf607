// Movement plug-ins: glides, shuttles and blends land on whole pixels and
// count the single-precision 1/60 themselves; paths loop or turn back from
// the nearest point; orbits keep their first radius; none moves a brick that
// plug-ins may not move; the editor overlays come in the selected brick's
// colours and black otherwise; old file lines still read; and the sample
// round "Scripted" plays every kind, checked against the rules' arithmetic.

#include "bricks/BrickPlugInMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bricks/BrickDestructible.h"
#include "bricks/BrickLayer.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickPathPolygon.h"
#include "bricks/RoundList.h"
#include "bricks/ScriptPosition.h"
#include "foundation/TableMath.h"
#include "framework/Polygon2D.h"
#include "images/Frame.h"
#include "tests/common/BrickFixtures.h"
#include "tests/common/FrameFixtures.h"
#include "tests/common/ObjectText.h"
#include "framework/SpriteList.h"

using namespace BrickFixtures;

namespace {

// The single-precision sixtieth the plug-ins advance by. The counts expected below (61 updates for
// one second, 121 for two, 31 for a quarter of a two-second leg) are each one more than exact
// arithmetic gives, so the models here add this same float rather than dividing frame numbers.
const float kStep = 1.0f / 60.0f;

// Refuses to be moved by plug-ins.
class CPinnedBrick : public CBrickNormal {
public:
    // Every movement plug-in asks this before moving. A brick answering false must stay put, and
    // its plug-ins' progress must stay at zero.
    bool CanBeMovedByPlugIns() const override { return false; }
};

// The point is an offset from where the brick started, so the same value moves each brick by the
// same amount wherever it stands.
CScriptPosition* Relative(float x, float y) { return new CScriptPositionPointRelativeToBrickStartingPosition(x, y); }

// A fixed playfield point, independent of the brick.
CScriptPosition* Absolute(float x, float y) {
    CScriptPositionAbsolutePoint* point = new CScriptPositionAbsolutePoint;
    point->SetPosition(CFPoint(x, y));
    return point;
}

// The position of the brick with this scripting name. The blend test names "A" and "a" and expects
// both to be the same brick, so the lookup must ignore case.
CScriptPosition* Named(const char* name) {
    CScriptPositionNamedObject* named = new CScriptPositionNamedObject;
    named->GetTarget()->SetName(name);
    return named;
}

// Turns the plug-ins' percent-style ease into EaseInOut's parameter: the default 20 becomes 0.1.
float Ease(float t, float percent) { return EaseInOut(t, percent * 0.005f); }

class Movement : public BrickWorld {
protected:
    // A red brick whose sprite stands at (x, y).
    template <class T = CBrickNormal>
    T* Brick(float x, float y, const char* name = "") {
        // Place takes the brick position, while At() reads the sprite. Subtracting the sprite
        // offset makes the sprite stand exactly on (x, y), so every expected coordinate in these
        // tests is a sprite coordinate.
        T* brick = Place<T>("Common/Normal", x - CBrickBase::kSpriteOffsetX, y - CBrickBase::kSpriteOffsetY);
        brick->SetScriptingName(name);
        return brick;
    }
    // A path brick at sprite (x, y) through the points.
    CBrickPathPolygon* Path(const char* name, float x, float y, std::initializer_list<CFPoint> points) {
        // Placed like Brick(), so the polygon's points are relative to the path sprite at (x, y).
        CBrickPathPolygon* path = Place<CBrickPathPolygon>("Path Polygon", x - CBrickBase::kSpriteOffsetX,
                                                           y - CBrickBase::kSpriteOffsetY);
        path->SetScriptingName(name);
        for (const CFPoint& p : points)
            path->GetPolygon().AddPoint(p.x, p.y, uint32_t(-1));
        return path;
    }
    // A closed square with its first point repeated as the last. Going round, the edges run right,
    // down, left, then up the closing edge at x 0. The models and probes below use that order.
    CBrickPathPolygon* Square(float x = 200, float y = 200) {
        return Path("Square", x, y, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    }
    static CFPoint At(const CBrickBase* brick) { return brick->GetOwnerSprite()->m_Position; }
    // The plug-in joins the brick's tree, restarted as the brick's first update would.
    template <class T>
    T* Attach(CBrickBase* brick, T* plugIn) {
        brick->GetPlugIns()->AddPlugIn(plugIn);
        // Restarting captures the brick's current place: the glide's start, the shuttle's ratio,
        // the walk's nearest point and the orbit's radius and angle. Without it the first Step
        // would start from unset state.
        Restart(plugIn);
        return plugIn;
    }
};

// ---------------------------------------------------------------------------
// Point to point

TEST_F(Movement, AGlideCountsSinglePrecisionStepsAndStaysDone) {
    // A zero time is replaced by 0.0001 seconds, so one update finishes it.
    const struct { float seconds; uint32_t doneOn; } cases[] = {{2.0f, 121}, {1.0f, 61}, {0.0f, 1}};
    for (const auto& c : cases) {
        CBrickNormal* brick = Brick(100, 100);
        CBrickPlugInMoveToPoint* glide = new CBrickPlugInMoveToPoint;
        glide->ResetToDefault();
        glide->SetTimeToComplete(c.seconds);
        Attach(brick, glide);
        uint32_t update = 1;
        // The cap ends the loop if the glide never reports done; the count check then fails
        // instead of the test hanging.
        while (!Step(glide) && update < 1000)
            ++update;
        EXPECT_EQ(update, c.doneOn) << c.seconds;
        // No end point is set, so this checks the default relative offset (100, 0) from the start
        // at (100, 100).
        EXPECT_EQ(At(brick), CFPoint(200, 100)) << c.seconds;  // relative (100, 0) by default
        // A finished glide keeps returning true and does not move again.
        EXPECT_TRUE(Step(glide));
        EXPECT_EQ(At(brick), CFPoint(200, 100));
        if (c.seconds == 0.0f) {
            EXPECT_EQ(glide->GetTimeToComplete(), 0.0001f);   // written back
        }
    }
}

TEST_F(Movement, AGlideEasesAndLandsOnWholePixelsHalvesAwayFromZero) {
    // Two steps long: the first update lands exactly half way, unease.
    const float twoSteps = 2.0f * kStep;
    // With ease 0 the first of two steps lands on the exact half: 10.5 rounds to 11, -10.5 rounds
    // to -11, and 20 halves evenly to 10.
    const struct { float endX; float x; } cases[] = {{21, 11}, {-21, -11}, {20, 10}};
    for (const auto& c : cases) {
        CBrickNormal* brick = Brick(0, 0);
        CBrickPlugInMoveToPoint* glide = new CBrickPlugInMoveToPoint;
        glide->SetEndPoint(Absolute(c.endX, 0));
        glide->SetTimeToComplete(twoSteps);
        glide->SetEaseInOut(0);
        Attach(brick, glide);
        Step(glide);
        EXPECT_EQ(At(brick), CFPoint(c.x, 0)) << c.endX;
    }
    // With the default ease, every update against the curve.
    CBrickNormal* brick = Brick(100, 100);
    // Defaults apart from the end point: the model advances kStep / 2 an update, a two-second
    // glide, eased at 20.
    CBrickPlugInMoveToPoint* glide = new CBrickPlugInMoveToPoint;
    glide->SetEndPoint(Absolute(300, 50));
    Attach(brick, glide);
    float progress = 0.0f;
    for (int update = 1; update <= 121; ++update) {
        Step(glide);
        // fmin holds progress at 1 once it is reached, matching the glide staying at its end for
        // the remaining updates.
        progress = std::fmin(progress + kStep / 2.0f, 1.0f);
        const float e = Ease(progress, 20);
        // Exact equality: the plug-in must reach the same float result as BlendValue on the eased
        // fraction at every one of the 121 updates.
        ASSERT_EQ(At(brick), CFPoint(BlendValue(100, 300, e), BlendValue(100, 50, e))) << update;
    }
}

TEST_F(Movement, APinnedBrickStaysAndItsPlugInsDoNotAdvance) {
    CPinnedBrick* brick = Brick<CPinnedBrick>(100, 100);
    CBrickPlugInMoveToPoint* glide = Attach(brick, new CBrickPlugInMoveToPoint);
    // The end point is set after the restart. The brick is pinned, so nothing may move anyway.
    glide->SetEndPoint(Relative(50, 0));
    CBrickPlugInMoveBetweenPoints* shuttle = new CBrickPlugInMoveBetweenPoints;
    shuttle->ResetToDefault();
    Attach(brick, shuttle);
    CBrickPlugInOrbit* orbit = new CBrickPlugInOrbit;
    orbit->ResetToDefault();
    Attach(brick, orbit);
    for (int i = 0; i < 30; ++i) {
        // A pinned brick's glide never reports done, however many updates pass.
        EXPECT_FALSE(Step(glide));
        Step(shuttle);
        Step(orbit);
    }
    EXPECT_EQ(At(brick), CFPoint(100, 100));
    EXPECT_EQ(glide->GetProgress(), 0.0f);
    EXPECT_EQ(shuttle->GetLegsDone(), 0.0f);
    EXPECT_EQ(orbit->GetRotationsDone(), 0.0f);
    // A finished glide still says so first.
    CBrickNormal* free = Brick(300, 100);
    CBrickPlugInMoveToPoint* done = new CBrickPlugInMoveToPoint;
    done->ResetToDefault();
    done->SetTimeToComplete(0);
    Attach(free, done);
    ASSERT_TRUE(Step(done));
    // The glide, already finished on a free brick, is moved to the pinned brick. It still reports
    // done, so the done check comes before the movable check.
    done->AttachToBrick(brick);
    EXPECT_TRUE(Step(done));
}

// A shuttle on a horizontal line from (100, 100) to (200, 100), two seconds a leg.
struct CShuttleCase {
    // Printed when a case fails.
    const char* name;
    // Where the brick stands on the line at y 100 before the restart; kStartAlongLine starts from
    // its projection there.
    float       brickX;
    uint32_t    startType;
    // A count of legs, or one of the plug-in's kStopAtEnd and kStopNever values.
    float       stop;
    float       ease;
    uint32_t    doneOn;                                 // 0: not done within 400 updates
    float       endX;                                   // where it stands then
};

TEST_F(Movement, AShuttleStopsWhereItsLegsOfTimeEnd) {
    typedef CBrickPlugInMoveBetweenPoints C;
    // At 2 s a leg, one leg takes 121 updates and half a leg 61. A symmetric ease puts the
    // half-way point at x 150. From x 175 the leg is a quarter done, so the end comes after 31
    // updates. Two unease legs return to point 1 after 241.
    const CShuttleCase cases[] = {
        {"one leg from point 1", 130, C::kStartAtPoint1, 1.0f, 20, 121, 200},
        {"half a leg: the eased middle", 130, C::kStartAtPoint1, 0.5f, 20, 61, 150},
        {"at end from three quarters", 175, C::kStartAlongLine, C::kStopAtEnd, 20, 31, 200},
        {"two legs: back at point 1", 100, C::kStartAlongLine, 2.0f, 0, 241, 100},
        {"never", 100, C::kStartAlongLine, C::kStopNever, 20, 0, 0},
    };
    for (const auto& c : cases) {
        CBrickNormal* brick = Brick(c.brickX, 100);
        C* shuttle = new C;
        shuttle->SetPoints(Absolute(100, 100), Absolute(200, 100));
        shuttle->SetStartType(c.startType);
        shuttle->SetStop(c.stop);
        shuttle->SetEaseInOut(c.ease);
        Attach(brick, shuttle);
        uint32_t update = 1;
        // A shuttle that never finishes leaves the loop with update at 401, which the "never" case
        // checks with EXPECT_GT.
        while (!Step(shuttle) && update <= 400)
            ++update;
        if (!c.doneOn) {
            EXPECT_GT(update, 400u) << c.name;
            continue;
        }
        EXPECT_EQ(update, c.doneOn) << c.name;
        EXPECT_EQ(At(brick), CFPoint(c.endX, 100)) << c.name;
        // After stopping, further updates report done and leave the brick where it stopped.
        EXPECT_TRUE(Step(shuttle)) << c.name;            // done until restarted
        EXPECT_EQ(At(brick), CFPoint(c.endX, 100)) << c.name;
    }
}

TEST_F(Movement, WithoutEaseAShuttleKeepsItsPaceThroughTheTurn) {
    // 600 pixels a second: ten pixels an update, there and back.
    CBrickNormal* brick = Brick(0, 100);
    CBrickPlugInMoveBetweenPoints* shuttle = new CBrickPlugInMoveBetweenPoints;
    // The line is 600 pixels and one leg takes a second, so each update covers 10 pixels.
    shuttle->SetPoints(Absolute(0, 100), Absolute(600, 100));
    shuttle->SetTimeToCompleteOneLeg(1.0f);
    shuttle->SetEaseInOut(0);
    Attach(brick, shuttle);
    float x = At(brick).x;
    bool turned = false;
    for (int update = 1; update <= 130; ++update) {
        Step(shuttle);
        const float now = At(brick).x;
        // Exactly 10 pixels even on the update that crosses x 600. The turn reflects the leftover
        // distance back along the line instead of stopping short, as CLegModel's fmod does.
        EXPECT_EQ(std::fabs(now - x), 10.0f) << update;
        turned |= now < x;
        x = now;
    }
    EXPECT_TRUE(turned);
    // 130 updates at 10 pixels make 1300: 600 out, 600 back, then 100 out again.
    EXPECT_EQ(At(brick).x, 100.0f);                     // 1300 pixels: 600, back 600, on 100
}

TEST_F(Movement, AShuttleStartsOnItsLineByStartType) {
    typedef CBrickPlugInMoveBetweenPoints C;
    // The brick 30 pixels below the line at three quarters; one update of ease 0.
    const struct { uint32_t startType; float ratio; CFPoint first; } cases[] = {
        {C::kStartAlongLine, 0.76f, {176, 130}},        // from 75 %, 30 pixels off the line
        {C::kStartInSync, 0.01f, {176, 130}},           // from point 1, 75 pixels on from it
        {C::kStartAtPoint1, 0.01f, {101, 100}},         // snapped onto point 1
    };
    for (const auto& c : cases) {
        // The brick stands at x 175, three quarters along the line from (100, 100) to (200, 100),
        // and 30 pixels below it. A leg of 100/60 seconds adds exactly 0.01 to the ratio each
        // update.
        CBrickNormal* brick = Brick(175, 130);
        C* shuttle = new C;
        shuttle->SetPoints(Absolute(100, 100), Absolute(200, 100));
        shuttle->SetTimeToCompleteOneLeg(100.0f / 60.0f);
        shuttle->SetEaseInOut(0);
        shuttle->SetStartType(c.startType);
        Attach(brick, shuttle);
        Step(shuttle);
        // kStartAlongLine projects onto 0.75 and keeps the 30-pixel offset. kStartInSync starts
        // the ratio at point 1 but keeps the brick's 75-pixel lead, so it also reaches (176, 130).
        // kStartAtPoint1 drops the offset entirely.
        EXPECT_NEAR(shuttle->GetRatio(), c.ratio, 1e-5f) << c.startType;
        EXPECT_EQ(At(brick), c.first) << c.startType;
    }
}

TEST(BlendRatio, WhereAPointLiesAlongASegment) {
    // The ratio is the point's projection onto the segment, clamped to 0..1. The cases show that a
    // one-pixel segment gives 0, the same as a segment of no length.
    const struct { CFPoint p1, p2, p; float ratio; } cases[] = {
        {{0, 0}, {100, 0}, {25, 40}, 0.25f},
        {{0, 0}, {100, 0}, {-5, 0}, 0.0f},              // before the start
        {{0, 0}, {100, 0}, {130, 0}, 1.0f},             // past the end
        {{0, 0}, {0, 100}, {10, 50}, 0.5f},             // a vertical line
        {{0, 0}, {1, 0}, {0.5f, 0}, 0.0f},              // a line of a pixel
        {{0, 0}, {0, 0}, {0, 0}, 0.0f},                 // no line at all
    };
    for (const auto& c : cases) {
        // Starting at -1 shows the angle is written in every case, degenerate lines included.
        float angle = -1.0f;
        EXPECT_NEAR(CBrickPlugInBlendPositions::CalculateBlendRatio(c.p1, c.p2, c.p, &angle), c.ratio, 1e-3f)
            << c.p.x << "," << c.p.y;
        EXPECT_GE(angle, 0.0f);
    }
    float angle = 0.0f;
    CBrickPlugInBlendPositions::CalculateBlendRatio(CFPoint(0, 0), CFPoint(0, 100), CFPoint(0, 0), &angle);
    // With y growing downwards, a segment from (0, 0) straight down to (0, 100) has an angle of
    // pi/2.
    EXPECT_NEAR(angle, 1.5707964f, 1e-6f);
}

TEST_F(Movement, ABlendRidesWithItsPositionsAndTurnsWithThem) {
    CBrickNormal* a = Brick(100, 100, "A");
    CBrickNormal* b = Brick(200, 100, "B");
    // Both points the same brick: a fixed offset from it.
    CBrickNormal* rider = Brick(130, 80);
    CBrickPlugInBlendPositions* same = new CBrickPlugInBlendPositions;
    same->SetPoints(Named("A"), Named("a"));
    Attach(rider, same);
    // Between the two, turning with the line.
    CBrickNormal* turner = Brick(150, 80);
    // Turner stands 20 above the middle of A and B: a ratio of 0.5 and an offset of (0, -20),
    // turned with the line's angle when rotation is on.
    CBrickPlugInBlendPositions* turning = new CBrickPlugInBlendPositions;
    turning->SetPoints(Named("A"), Named("B"));
    turning->SetRotate(true);
    Attach(turner, turning);
    EXPECT_NEAR(turning->GetRatio(), 0.5f, 1e-6f);
    const CFPoint offset(0, -20);
    for (float degrees : {0.0f, 30.0f, 90.0f, 180.0f, 250.0f}) {
        // A drops by degrees/10 each round, and B swings round A at 100 pixels, so both the
        // rider's offset and the turner's line angle change.
        a->GetOwnerSprite()->SetPosition(100, 100 + degrees / 10);
        CFPoint arm(100, 0);
        arm.Rotate(degrees * 0.017453292f);
        const CFPoint bAt(100 + arm.x, 100 + degrees / 10 + arm.y);
        b->GetOwnerSprite()->SetPosition(bAt.x, bAt.y);
        Step(same);
        Step(turning);
        EXPECT_EQ(At(rider), CFPoint(130, 80 + degrees / 10)) << degrees;
        const CFPoint aAt = At(a);
        CFPoint turned = offset;
        turned.Rotate((bAt - aAt).GetAngle0To2PI());
        const CFPoint expected(BlendValue(aAt.x, bAt.x, 0.5f) + turned.x, BlendValue(aAt.y, bAt.y, 0.5f) + turned.y);
        EXPECT_NEAR(At(turner).x, expected.x, 1e-3f) << degrees;
        EXPECT_NEAR(At(turner).y, expected.y, 1e-3f) << degrees;
        // The same side of the line: to its left, looking from A to B.
        const CFPoint line = bAt - aAt, side = At(turner) - aAt;
        // At 0 degrees the line is (100, 0) and the turner's side (50, -20): 100 times -20 minus 0
        // gives -2000, and every later angle must keep the sign.
        EXPECT_LT(line.x * side.y - line.y * side.x, 0.0f) << degrees;
    }
    // A destroyed leader: the follower stays where it last saw it.
    const CFPoint last = At(rider);
    CBrickBase::CDestroyParams destroy = {nullptr, 0};
    a->Destroy(&destroy);
    // The update removes the destroyed brick, so the named position can no longer be found.
    m_Playfield.GetBrickList()->Update();
    for (int i = 0; i < 3; ++i)
        Step(same);
    EXPECT_EQ(At(rider), last);
}

// ---------------------------------------------------------------------------
// Paths: a square of side 100 whose sprite stands at (200, 200)

// The walk's rules on the square, from a brick standing at the path's start.
struct CWalkModel {
    uint32_t type;
    float    seconds, stop, ease;
    // position is the fraction along the route; loops counts finished loops and becomes -1 once a
    // stop-at-end walk has ended.
    float    position, direction, loops;
    CWalkModel(uint32_t t, float s, float st, float e, float start = 0.0f)
        : type(t), seconds(s), stop(st), ease(e), loops(0) {
        const bool backward = t == 1 || t == 3;
        position = start;                               // the nearest point
        direction = backward ? -1.0f : 1.0f;
    }
    bool TurnsBack() const { return type >= 2; }
    // A stop of -1 stands for stop at end, the value the cases pass as kStopAtEnd. A counted stop
    // does not trim the last step, so loops may pass it ("untrimmed").
    bool Step() {                                       // true: done
        if (loops == -1.0f || (stop > 0 && loops >= stop))
            return true;
        bool done = false;
        const float step = kStep / seconds;
        loops += step;
        done = stop > 0 && loops >= stop;
        position += step * direction;
        // A loop kind wraps to the other end and keeps the leftover. A turning kind clamps to the
        // end and reverses without carrying the leftover. From 0, forth and back therefore turns
        // at once: the first step reaches 0 again and flips.
        if (position <= 0.0f) {
            if (stop == -1.0f)
                done = true, loops = -1.0f;
            if (TurnsBack())
                position = 0.0f, direction = -direction;
            else
                position += 1.0f;
        }
        if (position >= 1.0f) {
            if (stop == -1.0f)
                done = true, loops = -1.0f;
            if (TurnsBack())
                position = 1.0f, direction = -direction;
            else
                position -= 1.0f;
        }
        return done;
    }
    CFPoint Point() const {
        // Only turning walks ease, and they ease over the whole 0..1 run. A loop moves at a steady
        // pace.
        const float fraction = TurnsBack() && ease > 0 ? Ease(position, ease) : position;
        const float d = fraction * (TurnsBack() ? 300.0f : 400.0f);
        // Distances in order: top edge right, right edge down, bottom edge left, closing edge up.
        // For example, 250 gives (50, 100).
        if (d <= 100)
            return CFPoint(d, 0);
        if (d <= 200)
            return CFPoint(100, d - 100);
        if (d <= 300)
            return CFPoint(300 - d, 100);
        return CFPoint(0, 400 - d);
    }
};

struct CPathCase {
    const char* name;
    uint32_t    loopType;
    float       seconds;
    float       stop;
    uint32_t    updates;                                // run for, or until done
    bool        done;
    CFPoint     near;                                   // about where it stands then, relative to the path
};

TEST_F(Movement, PathsLoopOrTurnBackAndStopByTheirRules) {
    typedef CBrickPlugInMoveAlongPath C;
    const CPathCase cases[] = {
        {"forward: once round in 4 s", C::kLoopForward, 4, 0, 240, false, {0, 0}},
        {"forward: a quarter", C::kLoopForward, 4, 0, 60, false, {100, 0}},
        {"backwards: a quarter", C::kLoopBackwards, 4, 0, 60, false, {0, 100}},
        {"two loops: untrimmed", C::kLoopForward, 4, 2, 1000, true, {0, 0}},
        {"at end: the start of a loop", C::kLoopForward, 1, C::kStopAtEnd, 1000, true, {0, 0}},
        {"at end: the far end of back and forth", C::kBackAndForth, 1, C::kStopAtEnd, 1000, true, {0, 100}},
        {"back and forth: there in 3 s", C::kBackAndForth, 3, 0, 180, false, {0, 100}},
        {"back and forth: back in 6 s", C::kBackAndForth, 3, 0, 360, false, {0, 0}},
        {"forth and back: turned at once", C::kForthAndBack, 3, 0, 1, false, {0, 0}},
        {"forth and back: there in 3 s", C::kForthAndBack, 3, 0, 181, false, {0, 100}},
    };
    for (const auto& c : cases) {
        // A fresh list each case, so the path name finds this case's square and no earlier brick.
        // "square" differs in case from the path's name, so the lookup must ignore case.
        m_Playfield.GetBrickList()->Destroy();
        Square();
        CBrickNormal* brick = Brick(200, 200);
        C* walk = new C;
        walk->GetPath()->SetName("square");
        walk->SetLoopType(c.loopType);
        walk->SetTimeToCompleteOneLoop(c.seconds);
        walk->SetStop(c.stop);
        Attach(brick, walk);
        // Ease 20 is the walk's default, and this walk sets none.
        CWalkModel model(c.loopType, c.seconds, c.stop, 20);
        uint32_t update = 0;
        bool done = false, modelDone = false;
        while (update < c.updates && !done) {
            done = Step(walk);
            modelDone = model.Step();
            ++update;
        }
        EXPECT_EQ(done, c.done) << c.name;
        EXPECT_EQ(modelDone, c.done) << c.name;
        const CFPoint at = At(brick) - CFPoint(200, 200), expected = model.Point();
        EXPECT_NEAR(at.x, expected.x, 1e-3f) << c.name << " after " << update;
        EXPECT_NEAR(at.y, expected.y, 1e-3f) << c.name << " after " << update;
        EXPECT_NEAR(at.x, c.near.x, 7.0f) << c.name;    // within a step of the landmark
        EXPECT_NEAR(at.y, c.near.y, 7.0f) << c.name;
        // Two counted loops finish once at least two are done, as the model counts them without
        // trimming.
        if (c.stop == 2) {
            EXPECT_GE(walk->GetLoopsDone(), 2.0f) << c.name;
        }
        if (c.done) {
            EXPECT_TRUE(Step(walk)) << c.name;
        }
    }
}

TEST_F(Movement, BackAndForthNeverUsesTheClosingEdgeAndEasesAtTheEnds) {
    Square();
    CBrickNormal* brick = Brick(200, 200);
    CBrickPlugInMoveAlongPath* walk = new CBrickPlugInMoveAlongPath;
    walk->GetPath()->SetName("Square");
    walk->SetLoopType(CBrickPlugInMoveAlongPath::kBackAndForth);
    walk->SetTimeToCompleteOneLoop(3);
    Attach(brick, walk);
    float position = 0.0f, direction = 1.0f;
    for (int update = 1; update <= 720; ++update) {
        Step(walk);
        const CFPoint at = At(brick) - CFPoint(200, 200);
        // The closing edge is x 0 between y 0 and 100, apart from its two corners. Back and forth
        // must never pass along it.
        EXPECT_FALSE(at.x < 0.5f && at.y > 0.5f && at.y < 99.5f) << update << ": " << at.x << "," << at.y;
        // Along the three edges in use, 300 pixels, eased.
        position += kStep / 3.0f * direction;
        if (position >= 1.0f) {
            position = 1.0f;
            direction = -direction;
        }
        if (position <= 0.0f) {
            position = 0.0f;
            direction = -direction;
        }
        const float d = Ease(position, 20) * 300.0f;
        const CFPoint expected = d <= 100 ? CFPoint(d, 0) : d <= 200 ? CFPoint(100, d - 100) : CFPoint(300 - d, 100);
        ASSERT_NEAR(at.x, expected.x, 0.05f) << update;
        ASSERT_NEAR(at.y, expected.y, 0.05f) << update;
    }
}

TEST_F(Movement, AWalkStartsFromTheNearestPointOfThePath) {
    typedef CBrickPlugInMoveAlongPath C;
    // Beside the middle of the top edge, 5 pixels above it.
    const struct { uint32_t loopType; float position; } cases[] = {
        {C::kLoopForward, 50.0f / 400}, {C::kLoopBackwards, 50.0f / 400},
        {C::kBackAndForth, 50.0f / 300}, {C::kForthAndBack, 50.0f / 300},
    };
    for (const auto& c : cases) {
        m_Playfield.GetBrickList()->Destroy();
        Square();
        CBrickNormal* brick = Brick(250, 195);
        C* walk = new C;
        walk->GetPath()->SetName("Square");
        walk->SetLoopType(c.loopType);
        walk->SetEaseInOut(0);
        Attach(brick, walk);
        EXPECT_NEAR(walk->GetPosition(), c.position, 1e-6f) << c.loopType;
        Step(walk);
        // The first step pulls the brick onto the edge, dropping its 5-pixel offset.
        EXPECT_NEAR(At(brick).y, 200.0f, 1e-3f) << c.loopType;   // on the edge
        const bool backward = c.loopType == C::kLoopBackwards || c.loopType == C::kForthAndBack;
        EXPECT_EQ(At(brick).x < 250.0f, backward) << c.loopType;
    }
}

TEST_F(Movement, APathThatIsNoPathNeitherMovesNorFinishes) {
    // A brick of the name that is no path.
    Brick(400, 100, "Wall");
    CBrickNormal* brick = Brick(100, 100);
    CBrickPlugInMoveAlongPath* walk = new CBrickPlugInMoveAlongPath;
    walk->GetPath()->SetName("Wall");
    walk->SetStop(CBrickPlugInMoveAlongPath::kStopAtEnd);
    // A stop at end and a tenth of a second per loop would finish quickly on a real path. With no
    // path found, the walk neither finishes nor moves.
    walk->SetTimeToCompleteOneLoop(0.1f);
    Attach(brick, walk);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(Step(walk));
    EXPECT_EQ(At(brick), CFPoint(100, 100));
    // Every edge without length: the brick keeps its place, in finite coordinates.
    // As a round file can hold it: three points on one place.
    CBrickPathPolygon* dot = Path("Dot", 300, 300, {});
    for (int i = 0; i < 3; ++i)
        CPolygon2D::pCreateList[i] = CFPoint(5, 5);
    dot->GetPolygon().BuildFromCreateList(3);
    ASSERT_EQ(dot->GetPolygon().GetNumPoints(), 3u);
    for (uint32_t type = 0; type < 4; ++type) {
        CBrickNormal* follower = Brick(100, 200);
        CBrickPlugInMoveAlongPath* stuck = new CBrickPlugInMoveAlongPath;
        stuck->GetPath()->SetName("Dot");
        stuck->SetLoopType(type);
        Attach(follower, stuck);
        // Types 1 and 3 start at the route's end, the others at its start, even when the route has
        // no length.
        EXPECT_EQ(stuck->GetPosition(), type == 1 || type == 3 ? 1.0f : 0.0f) << type;   // the type's own start
        Step(stuck);
        EXPECT_TRUE(std::isfinite(At(follower).x) && std::isfinite(At(follower).y)) << type;
        // The path sprite stands at (300, 300), and its one point is (5, 5) from it.
        EXPECT_EQ(At(follower), CFPoint(305, 305)) << type;   // the path's one place
        EXPECT_EQ(follower->GetOwnerSprite()->m_IntPosition.x, 305) << type;
    }
}

TEST_F(Movement, AMovingPathCarriesItsFollower) {
    CBrickPathPolygon* path = Square();
    CBrickNormal* brick = Brick(200, 200);
    CBrickPlugInMoveAlongPath* walk = new CBrickPlugInMoveAlongPath;
    walk->GetPath()->SetName("Square");
    walk->SetTimeToCompleteOneLoop(4);
    Attach(brick, walk);
    // The path glides 120 pixels down in a second, the follower walks a quarter round in it.
    CBrickPlugInMoveToPoint* glide = new CBrickPlugInMoveToPoint;
    // 120 pixels down in a second: 61 updates finish it, by the counts tested above.
    glide->SetEndPoint(Relative(0, 120));
    glide->SetTimeToComplete(1);
    Attach(path, glide);
    for (int i = 0; i < 61; ++i) {
        // The glide runs first each update, so the walk places its brick on the path's new
        // position.
        Step(glide);
        Step(walk);
    }
    EXPECT_EQ(path->GetOwnerSprite()->m_Position, CFPoint(200, 320));
    // 61 updates of a 4 s loop are just over a quarter, so the brick is near the corner (100, 0)
    // of the moved square.
    EXPECT_NEAR(At(brick).x, 300.0f, 2.0f);             // about at the second corner
    EXPECT_NEAR(At(brick).y, 320.0f, 2.0f);
}

// ---------------------------------------------------------------------------
// Orbits

TEST_F(Movement, AnOrbitTurnsRoundItsCentreAtItsFirstRadius) {
    // The brick starts 50 right of the centre: radius 50, angle 0. A positive time turns clockwise
    // on screen, so a quarter at 4 s (60 updates) goes down to (200, 250). A negative time turns
    // the other way.
    const struct { float seconds; uint32_t updates; CFPoint at; } cases[] = {
        {5, 300, {250, 200}},                           // a whole turn: back at the start
        {4, 60, {200, 250}},                            // a quarter, clockwise on screen: down
        {-4, 60, {200, 150}},                           // the other way: up
        {-4, 120, {150, 200}},
    };
    for (const auto& c : cases) {
        CBrickNormal* brick = Brick(250, 200);
        CBrickPlugInOrbit* orbit = new CBrickPlugInOrbit;
        orbit->SetCenter(Absolute(200, 200));
        orbit->SetSecondsPerRotation(c.seconds);
        Attach(brick, orbit);
        EXPECT_EQ(orbit->GetAngle(), 0.0f);
        EXPECT_EQ(orbit->GetRadius(), 50.0f);
        for (uint32_t i = 0; i < c.updates; ++i)
            EXPECT_FALSE(Step(orbit));
        EXPECT_NEAR(At(brick).x, c.at.x, 0.2f) << c.seconds << " " << c.updates;
        EXPECT_NEAR(At(brick).y, c.at.y, 0.2f) << c.seconds << " " << c.updates;
        // The count is turns, whatever the direction: for example, 60 updates at -4 s give 60/240
        // = 0.25.
        EXPECT_NEAR(orbit->GetRotationsDone(), float(c.updates) / std::fabs(c.seconds * 60), 1e-4f);
        // The angle is kept in [0, 2 pi), even when turning backwards.
        EXPECT_GE(orbit->GetAngle(), 0.0f);
        EXPECT_LT(orbit->GetAngle(), 6.2831855f);
    }
}

TEST_F(Movement, AnOrbitStopsAfterItsCountPassesStopAndKeepsItsRadius) {
    CBrickNormal* brick = Brick(230, 200);
    CBrickPlugInOrbit* orbit = new CBrickPlugInOrbit;
    orbit->SetCenter(Absolute(200, 200));
    orbit->SetSecondsPerRotation(1);
    orbit->SetStop(1);
    Attach(brick, orbit);
    float count = 0.0f;
    uint32_t expected = 0;
    // The orbit tests its count before moving, so it reports done one update after the float sum
    // of kStep first passes the stop of 1.
    while (!(count > 1.0f)) {                           // the test comes before the move
        count += kStep;
        ++expected;
    }
    ++expected;
    uint32_t update = 1;
    while (!Step(orbit) && update < 200)
        ++update;
    EXPECT_EQ(update, expected);
    // A restart elsewhere keeps the radius and takes the new angle.
    brick->GetOwnerSprite()->SetPosition(200, 100);
    Restart(orbit);
    // The restart keeps the radius of 30 found at the first restart, though the brick now stands
    // 100 from the centre.
    EXPECT_EQ(orbit->GetRadius(), 30.0f);
    // Straight above the centre, with y down, the angle is 3 pi/2.
    EXPECT_NEAR(orbit->GetAngle(), 4.712389f, 1e-5f);
    Step(orbit);
    EXPECT_NEAR((At(brick) - CFPoint(200, 200)).GetLength(), 30.0f, 0.05f);
    // A time of 0 becomes a tenth of a second at the restart.
    orbit->SetSecondsPerRotation(0);
    Restart(orbit);
    // A time of 0 seconds per rotation becomes 0.1 at the restart, not earlier.
    EXPECT_EQ(orbit->GetSecondsPerRotation(), 0.1f);
}

TEST_F(Movement, AnOrbitFollowsAMovingCentre) {
    CBrickNormal* centre = Brick(200, 200, "Hub");
    CBrickNormal* brick = Brick(240, 200);
    CBrickPlugInOrbit* orbit = new CBrickPlugInOrbit;
    orbit->SetCenter(Named("Hub"));
    Attach(brick, orbit);
    for (int i = 0; i < 50; ++i) {
        // The centre is moved before each step, so the orbit must use the centre's current place
        // every update.
        centre->GetOwnerSprite()->SetPosition(200 + i * 3.0f, 200 - i * 2.0f);
        Step(orbit);
        // 40 is the first radius, from the brick 40 pixels right of Hub.
        EXPECT_NEAR((At(brick) - At(centre)).GetLength(), 40.0f, 0.05f) << i;
    }
}

// ---------------------------------------------------------------------------
// Files

TEST(MovementFiles, PropertiesDefaultsAndOldLines) {
    CBrickPlugInMoveBetweenPoints shuttle;
    shuttle.ResetToDefault();
    std::string text = AsciiText(shuttle);
    // Defaults are written out except where the text shows otherwise: Stop and Start Type are left
    // out while they hold their defaults.
    EXPECT_NE(text.find("Position=100.000000,0.000000"), std::string::npos) << text;
    EXPECT_EQ(text.find("Stop="), std::string::npos) << text;          // left out when default
    EXPECT_EQ(text.find("Start Type="), std::string::npos) << text;
    shuttle.SetStop(CBrickPlugInMoveBetweenPoints::kStopAtEnd);
    shuttle.SetStartType(CBrickPlugInMoveBetweenPoints::kStartInSync);
    text = AsciiText(shuttle);
    EXPECT_NE(text.find("Stop=At End"), std::string::npos) << text;
    EXPECT_NE(text.find("Start Type=Stay In Sync With Other Bricks On Same Line"), std::string::npos) << text;
    CBrickPlugInMoveBetweenPoints old;
    // The old spelling "Compleat" is still read, and the property is written back under
    // "Complete".
    ASSERT_TRUE(ReadAsciiText(&old, "CBrickPlugInMoveBetweenPoints\n{\n\tTime To Compleat One Leg=3.5\n"
                                    "\tStop=Never\n}\n"));
    EXPECT_NE(AsciiText(old).find("Time To Complete One Leg=3.5"), std::string::npos) << AsciiText(old);
    EXPECT_NE(AsciiText(old).find("Stop=Never"), std::string::npos) << AsciiText(old);

    CBrickPlugInMoveAlongPath walk;
    ASSERT_TRUE(ReadAsciiText(&walk, "CBrickPlugInMoveAlongPath\n{\n\tPath Name=Square Path\n"
                                     "\tTime To Compleat One Loop=7\n\tLoop Type=Forth And Back\n}\n"));
    EXPECT_STREQ(walk.GetPath()->GetName().GetCharPtr(), "Square Path");
    EXPECT_EQ(walk.GetTimeToCompleteOneLoop(), 7.0f);
    text = AsciiText(walk);
    EXPECT_NE(text.find("Loop Type=Forth And Back"), std::string::npos) << text;
    // The path name read from the file survives in the object, but the written text has no "Path
    // Name" line.
    EXPECT_EQ(text.find("Path Name"), std::string::npos) << text;

    CBrickPlugInBlendPositions blend;
    blend.ResetToDefault();
    text = AsciiText(blend);
    EXPECT_NE(text.find("CScriptPositionNamedObject"), std::string::npos) << text;
    EXPECT_EQ(text.find("Rotate"), std::string::npos) << text;

    for (CClassInfo* info : {CBrickPlugInMoveToPoint::SGetClassInfo(), CBrickPlugInMoveBetweenPoints::SGetClassInfo(),
                             CBrickPlugInBlendPositions::SGetClassInfo(), CBrickPlugInMoveAlongPath::SGetClassInfo(),
                             CBrickPlugInOrbit::SGetClassInfo()})
        EXPECT_STREQ(info->GetGroupToPutThisIn().GetCharPtr(), "Move") << info->GetName();
}

TEST(MovementFiles, AnOldCentrePointReplacesTheCentreOnlyWhenItIsAPoint) {
    // Only two finite numbers joined by a comma replace the centre. Anything else, including nan
    // and 1e40, which overflows a float, keeps the default centre of 50 right of the brick's
    // start.
    const struct { const char* value; bool replaced; CFPoint at; } cases[] = {
        {"12.5,-4", true, {12.5f, -4}},
        {"7, 8", true, {7, 8}},
        {"", false, {50, 0}},
        {"12", false, {50, 0}},
        {"x,3", false, {50, 0}},
        {"nan,1", false, {50, 0}},
        {"1e40,1", false, {50, 0}},
    };
    CBrickNormal brick;
    brick.SetBrickPosition(CFPoint(0, 0));              // its start: (34, 23)
    for (const auto& c : cases) {
        CBrickPlugInOrbit orbit;
        ASSERT_TRUE(ReadAsciiText(&orbit, std::string("CBrickPlugInOrbit\n{\n\tCenter Point=") + c.value + "\n}\n"));
        ASSERT_NE(orbit.GetCenter(), nullptr) << c.value;
        const CFPoint at = orbit.GetCenter()->GetPosition(&brick);
        // The expected value is the start (34, 23) plus the offset, so the old centre point is
        // read as relative to the brick's start.
        EXPECT_EQ(at, CFPoint(34 + c.at.x, 23 + c.at.y)) << c.value;
    }
}

// ---------------------------------------------------------------------------
// Editor overlays, on an 800 x 600 frame

class Overlays : public Movement {
protected:
    void SetUp() override {
        Movement::SetUp();
        m_Frame.Initialize(800, 600, 32);
    }
    // Paints every pixel an opaque grey of this level.
    void Fill(uint8_t level) {
        for (uint32_t y = 0; y < 600; ++y)
            for (uint32_t x = 0; x < 800; ++x) {
                Pixel32& p = Row<Pixel32>(m_Frame, y)[x];
                p.red = p.green = p.blue = level;
                p.alpha = 255;
            }
    }
    void Draw(CBrickBase* brick, bool selected) {
        CBrickBaseEditorDrawParams params = {&m_Frame, nullptr, 0, selected, 1, selected ? 255u : 0u};
        brick->EditorDrawPlugIns(&params);
    }
    // The pixel around (x, y) the drawing changed most from the background level.
    Pixel32 Probe(int x, int y, int radius, uint8_t level) {
        Pixel32 best = Row<Pixel32>(m_Frame, uint32_t(y))[x];
        // Starting below zero means the first pixel is always taken, even if nothing changed
        // anywhere.
        int most = -1;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const Pixel32 p = Row<Pixel32>(m_Frame, uint32_t(y + dy))[x + dx];
                const int change = std::abs(p.red - level) + std::abs(p.green - level) + std::abs(p.blue - level);
                if (change > most) {
                    most = change;
                    best = p;
                }
            }
        return best;
    }
    CFrame m_Frame;
};

enum CHue { kRed, kBlue, kGreen, kBlack, kNothing };

// On black the colour shows as itself, scaled by coverage: one channel leads, the other two are equal.
CHue HueOf(const Pixel32& p) {
    if (p.red == 0 && p.green == 0 && p.blue == 0)
        return kNothing;
    if (p.red > p.green && std::abs(p.green - p.blue) <= 1)
        return kRed;
    if (p.blue > p.red && std::abs(p.red - p.green) <= 1)
        return kBlue;
    if (p.green > p.red && std::abs(p.red - p.blue) <= 1)
        return kGreen;
    return kNothing;
}

TEST_F(Overlays, SelectedBricksShowTheirMovesInColourAndOthersInBlack) {
    // A glide from (100, 100) to (300, 100); a shuttle from (100, 300) to (300, 300);
    // a blend between (100, 500) and (300, 500) from (200, 470); an orbit round (600, 100).
    CBrickNormal* glider = Brick(100, 100);
    CBrickPlugInMoveToPoint* glide = new CBrickPlugInMoveToPoint;
    glide->SetEndPoint(Absolute(300, 100));
    glider->GetPlugIns()->AddPlugIn(glide);
    CBrickNormal* shuttler = Brick(150, 250);
    CBrickPlugInMoveBetweenPoints* shuttle = new CBrickPlugInMoveBetweenPoints;
    shuttle->SetPoints(Absolute(100, 300), Absolute(300, 300));
    shuttler->GetPlugIns()->AddPlugIn(shuttle);
    CBrickNormal* blender = Brick(200, 470);
    CBrickPlugInBlendPositions* blend = new CBrickPlugInBlendPositions;
    blend->SetPoints(Absolute(100, 500), Absolute(300, 500));
    Attach(blender, blend);
    CBrickNormal* orbiter = Brick(650, 100);
    CBrickPlugInOrbit* orbit = new CBrickPlugInOrbit;
    orbit->SetCenter(Absolute(600, 100));
    orbiter->GetPlugIns()->AddPlugIn(orbit);

    // selectedOnly marks marks that must be absent from an unselected drawing.
    struct CProbe { int x, y; CHue hue; bool selectedOnly = false; };
    const CProbe probes[] = {
        {100, 97, kRed},   {300, 97, kBlue},   {200, 100, kGreen},      // the glide
        {100, 297, kRed},  {300, 297, kBlue},  {200, 300, kGreen},      // the shuttle
        {100, 497, kRed, true}, {300, 497, kBlue, true}, {150, 500, kGreen, true},    // the blend's line,
        {200, 485, kGreen, true},                                                     // its way to the brick
        {600, 97, kGreen}, {600, 50, kGreen},  {550, 100, kGreen},      // the orbit's centre and circle
    };
    // Selected, on black.
    Fill(0);
    for (CBrickBase* brick : {static_cast<CBrickBase*>(glider), static_cast<CBrickBase*>(shuttler),
                              static_cast<CBrickBase*>(blender), static_cast<CBrickBase*>(orbiter)})
        Draw(brick, true);
    for (const CProbe& p : probes) {
        const Pixel32 px = Probe(p.x, p.y, 1, 0);
        EXPECT_EQ(HueOf(px), p.hue) << p.x << "," << p.y << ": " << int(px.red) << " " << int(px.green) << " "
                                    << int(px.blue);
    }
    // The middle of the glide's line, where coverage is fullest, must be pure green.
    const Pixel32 full = Probe(200, 100, 1, 0);         // the glide's line, at its fullest
    EXPECT_EQ(HueOf(full), kGreen);
    // Unselected, on white: black, so greys darker than the background; the blend draws nothing.
    Fill(255);
    for (CBrickBase* brick : {static_cast<CBrickBase*>(glider), static_cast<CBrickBase*>(shuttler),
                              static_cast<CBrickBase*>(blender), static_cast<CBrickBase*>(orbiter)})
        Draw(brick, false);
    for (const CProbe& p : probes) {
        const Pixel32 px = Probe(p.x, p.y, 1, 255);
        if (p.selectedOnly) {
            EXPECT_EQ(px.red, 255) << p.x << "," << p.y;
            continue;
        }
        // A black mark on white shows as an equal grey below 255.
        EXPECT_LT(px.red, 255) << p.x << "," << p.y;
        EXPECT_EQ(px.red, px.green) << p.x << "," << p.y;
        EXPECT_EQ(px.green, px.blue) << p.x << "," << p.y;
    }
}

TEST_F(Overlays, ASelectedWalkDrawsThePathItWillFollow) {
    Square(300, 300);
    CBrickNormal* brick = Brick(300, 300);
    CBrickPlugInMoveAlongPath* walk = new CBrickPlugInMoveAlongPath;
    walk->GetPath()->SetName("Square");
    walk->SetLoopType(CBrickPlugInMoveAlongPath::kBackAndForth);
    brick->GetPlugIns()->AddPlugIn(walk);
    Fill(0);
    Draw(brick, false);
    // An unselected walk draws nothing. Selected, the three edges in use are green, and the
    // closing edge at x 300 stays dark.
    EXPECT_EQ(HueOf(Probe(350, 300, 1, 0)), kNothing);  // only while selected
    Draw(brick, true);
    EXPECT_EQ(HueOf(Probe(350, 300, 1, 0)), kGreen);
    EXPECT_EQ(HueOf(Probe(400, 350, 1, 0)), kGreen);
    EXPECT_EQ(HueOf(Probe(350, 400, 1, 0)), kGreen);
    EXPECT_EQ(HueOf(Probe(300, 350, 1, 0)), kNothing);  // the closing edge is left out
}

// ---------------------------------------------------------------------------
// The sample round "Scripted" in a playfield, against the rules' arithmetic

CFPoint BlendPoints(const CFPoint& a, const CFPoint& b, float t) {
    return CFPoint(BlendValue(a.x, b.x, t), BlendValue(a.y, b.y, t));
}

// A shuttle's rules, from its ratio and offset at the restart.
struct CLegModel {
    CFPoint p1, p2, offset;
    float   seconds, stop, ease;
    float   legs = 0.0f, ratio, direction = 1.0f;
    CLegModel(CFPoint a, CFPoint b, float s, float st, float r, CFPoint o)
        : p1(a), p2(b), offset(o), seconds(s), stop(st), ease(20), ratio(r) {}
    void Step() {
        if (legs == -1.0f || (stop > 0 && legs >= stop))
            return;
        float step = kStep / seconds;
        legs += step;
        if (stop > 0 && legs >= stop)
            step -= legs - stop;
        // The ratio starts at the projection the restart found. For example, Shuttle Along starts
        // at 0.5, halfway between its two points.
        ratio += step * direction;
        if (ratio <= 0.0f)
            ratio = std::fmod(-ratio, 1.0f), direction = -direction;
        if (ratio >= 1.0f)
            ratio = 1.0f - std::fmod(ratio, 1.0f), direction = -direction;
    }
    CFPoint Point() const { return BlendPoints(p1, p2, Ease(ratio, ease)) + offset; }
};

class CScriptedRoundGame : public CRecordingGameServices {
public:
    // The same layout whatever round number is asked for.
    CBrickLayout* GetRound(uint32_t) override { return m_pRound; }
    CBrickLayout* m_pRound = nullptr;
};

class ScriptedRoundMoves : public Movement {
protected:
    void SetUp() override {
        Movement::SetUp();
        CPlayfieldGameServices::Install(&m_RoundGame);
        // The sample round from the round list. The test checks for null before starting a game.
        m_RoundGame.m_pRound = CRoundList::Instance().GetObject("Rounds/Scripted");
    }
    void TearDown() override {
        // The sprites and the brick layer are dropped here, before the base fixture's teardown
        // runs.
        m_Playfield.DestryAllSprites();
        m_Playfield.SetBrickLayer(nullptr);
        Movement::TearDown();
    }
    CBrickBase* Find(const char* name) {
        return m_Playfield.FindBrickByScriptingNameNoCache(CScriptReferenceToTarget(name));
    }
    // The brick's place in update order, or -1 if its sprite is not in the list.
    int ListIndex(const CBrickBase* brick) {
        int i = 0;
        for (CSprite* s = m_Playfield.GetBrickList()->GetFirst(); s; s = s->m_pNext, ++i)
            if (s == brick->GetOwnerSprite())
                return i;
        return -1;
    }
    CScriptedRoundGame m_RoundGame;
};

TEST_F(ScriptedRoundMoves, EveryMovingBrickFollowsItsRules) {
    ASSERT_NE(m_RoundGame.m_pRound, nullptr);
    m_Playfield.StartNewGame(0, 1, false, false, false, false);
    ASSERT_TRUE(m_Playfield.IsBrickLayerStillLaying());
    m_Playfield.GetBrickLayer()->Cancel();              // as Shoot does

    const char* names[] = {"Centre", "Anchor", "Glider", "Shuttle Along", "Shuttle In Sync", "Shuttle Once",
                           "Blender", "Looper", "Rocker", "Orbiter"};
    for (const char* name : names)
        ASSERT_NE(Find(name), nullptr) << name;
    CBrickBase* centre = Find("Centre");
    // A brick updated after the centre in a frame sees where the centre went in that frame.
    const bool centreFirst = ListIndex(centre) < ListIndex(Find("Orbiter"));
    ASSERT_EQ(centreFirst, ListIndex(centre) < ListIndex(Find("Blender")));

    // Sprite places as laid: layout position plus (34, 23).
    const CFPoint square(134, 273), anchor(334, 323);
    // Centre shuttles down 60 pixels with 2 s legs. Shuttle In Sync keeps a lead of 40 pixels.
    // Shuttle Once runs 1.5 s for a single leg.
    CLegModel centreModel(CFPoint(184, 323), CFPoint(184, 383), 2, 0, 0, CFPoint(0, 0));
    CLegModel along(CFPoint(334, 323), CFPoint(534, 323), 2, 0, 0.5f, CFPoint(0, 0));
    CLegModel inSync(CFPoint(394, 353), CFPoint(494, 353), 2, 0, 0, CFPoint(40, 0));
    CLegModel once(CFPoint(484, 383), CFPoint(584, 383), 1.5f, 1, 0, CFPoint(0, 0));
    // Looper starts 50 pixels into a 400-pixel loop. Rocker starts 250 into the 300 pixels of back
    // and forth.
    CWalkModel looper(CBrickPlugInMoveAlongPath::kLoopForward, 4, 0, 20, 50.0f / 400);
    CWalkModel rocker(CBrickPlugInMoveAlongPath::kBackAndForth, 3, 0, 20, 250.0f / 300);
    float glide = 0.0f, angle = 0.0f;
    // The blender's restart ratio along the 150-pixel line from the centre to the anchor.
    const float ratio = 80.0f / 150;                    // the blender between the centre and the anchor
    const CFPoint blendOffset(0, -20);

    CFPoint centreBefore = centreModel.Point();
    const uint32_t checks[] = {1, 60, 121, 240, 600};
    size_t next = 0;
    for (uint32_t frame = 1; frame <= 600; ++frame) {
        m_Playfield.Update(1.0f / 60.0f);
        // Taken before stepping: the centre's position at the start of this frame, which is what a
        // brick updated before it sees.
        centreBefore = centreModel.Point();
        centreModel.Step();
        const CFPoint hub = centreFirst ? centreModel.Point() : centreBefore;
        along.Step();
        inSync.Step();
        once.Step();
        looper.Step();
        rocker.Step();
        // The glider's default two-second glide.
        glide = std::fmin(glide + kStep / 2.0f, 1.0f);
        // Five seconds a turn, wrapped into [0, 2 pi) as the plug-in's angle is.
        angle += 6.2831855f * (kStep / 5.0f);
        if (angle >= 6.2831855f)
            angle -= 6.2831855f;
        if (frame != checks[next])
            continue;
        ++next;
        // The blend's offset turns with the line from the hub to the anchor.
        CFPoint turned = blendOffset;
        turned.Rotate((anchor - hub).GetAngle0To2PI());
        // The orbiter's radius, 60.
        CFPoint arm(60, 0);
        arm.Rotate(angle);
        const float e = Ease(glide, 20);
        // Tolerance 0 for the moves that land on whole pixels. The turned and walked positions
        // allow float error.
        const struct { const char* name; CFPoint at; float tolerance; } table[] = {
            {"Centre", centreModel.Point(), 0},
            {"Anchor", anchor, 0},
            {"Glider", {BlendValue(94, 294, e), 473}, 0},
            {"Shuttle Along", along.Point(), 0},
            {"Shuttle In Sync", inSync.Point(), 0},
            {"Shuttle Once", once.Point(), 0},
            {"Blender", BlendPoints(hub, anchor, ratio) + turned, 1e-3f},
            {"Looper", square + looper.Point(), 1e-3f},
            {"Rocker", square + rocker.Point(), 1e-3f},
            {"Orbiter", hub + arm, 1e-3f},
        };
        for (const auto& row : table) {
            const CFPoint at = At(Find(row.name));
            EXPECT_NEAR(at.x, row.at.x, row.tolerance) << row.name << " at frame " << frame;
            EXPECT_NEAR(at.y, row.at.y, row.tolerance) << row.name << " at frame " << frame;
        }
    }
    // All five check frames were reached.
    EXPECT_EQ(next, 5u);
    EXPECT_EQ(At(Find("Glider")), CFPoint(294, 473));
    // Shuttle Once stopped exactly at its point 2, and the glide reached its end.
    EXPECT_EQ(At(Find("Shuttle Once")), CFPoint(584, 383));
}

}  // namespace
