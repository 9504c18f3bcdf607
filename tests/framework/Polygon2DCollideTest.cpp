// The swept polygon test and its helpers: the records, earliest-contact
// accumulation, the line and circle helpers, touching, the circle test, and a
// property check on random convex pairs against geometry written from scratch.

#include "framework/Polygon2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

// uint32_t(-1) wraps to the largest 32-bit value. Every AddPoint call in this file passes it as
// the index, so the points of a shape are added in the order they are listed.
const uint32_t kAppend = uint32_t(-1);

// Builds a polygon from the listed points in order and then closes it. Square gives (0,0),
// (side,0), (side,side), (0,side), which runs clockwise on a screen whose y axis points down.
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

// Builds inputs from a move alone. CalcNormalAndLength fills m_Move, m_Normal and m_Length, and no
// positions are set. The sweep tests only need the move because positions go to Collide
// separately.
CCollideInputs Moving(float x, float y) {
    CCollideInputs in;
    const CFPoint move(x, y);
    in.CalcNormalAndLength(&move);
    return in;
}

// ---------------------------------------------------------------------------
// The records

TEST(CollideRecords, InputsKeepTheMoveItsDirectionAndLength) {
    // The move is to − from = (3,4), so the length is 5 and the normal is (3/5, 4/5) = (0.6, 0.8).
    const CFPoint from(1, 2), to(4, 6);
    const CCollideInputs floats(&from, &to);
    EXPECT_EQ(floats.m_Move.x, 3.0f);
    EXPECT_EQ(floats.m_Length, 5.0f);
    EXPECT_EQ(floats.m_Normal.x, 0.6f);
    EXPECT_EQ(floats.m_Normal.y, 0.8f);
    // The integer constructor gives the same derivation: (5,5) to (5,-3) is a move of (0,-8), with
    // length 8 and normal (0,-1).
    const CPoint a(5, 5), b(5, -3);
    const CCollideInputs integers(&a, &b);
    EXPECT_EQ(integers.m_Move.y, -8.0f);
    EXPECT_EQ(integers.m_Normal.y, -1.0f);

    // A zero move makes CalcNormalAndLength return false. The length and normal stay zero instead
    // of coming from a division by zero.
    CCollideInputs still;
    const CFPoint zero(0, 0);
    EXPECT_FALSE(still.CalcNormalAndLength(&zero));
    EXPECT_EQ(still.m_Length, 0.0f);
    EXPECT_EQ(still.m_Normal.x, 0.0f);

    // Only three values are read back here: the velocity (2,3), the 0.25 as friction and the 0.5
    // as minimum slide. The 1 and the 0.1 are not checked.
    still.SetExtraData(CFPoint(2, 3), 1, 0.1f, 0.25f, 0.5f);
    EXPECT_EQ(still.m_Velocity.y, 3.0f);
    EXPECT_EQ(still.m_Friction, 0.25f);
    EXPECT_EQ(still.m_MinimumSlide, 0.5f);
}

TEST(CollideRecords, TheCollideRectCoversTheMove) {
    struct { float x, y; CRect grown; } cases[] = {
        {7.5f, 0, CRect(9, 20, 29, 32)},                // right by ceil(7.5 + 1), left by 1; y by 1 each way
        {-7.5f, 0, CRect(1, 20, 21, 32)},               // left by ceil(1 + 7.5)
        {0, -3, CRect(9, 17, 21, 32)},
        {3, 4, CRect(9, 20, 24, 36)},
    };
    const CPolygon2D square = Square(10);
    const CFPoint position(10.4f, 20.5f);               // bounds (10, 21)-(20, 31) placed and rounded
    // Each side of the placed bounds grows by one unit, and the side the move points toward grows
    // by ceil(1 + |move|) instead. For example, a move of (3,4) gives right 20 + ceil(1 + 3) = 24
    // and bottom 31 + ceil(1 + 4) = 36, while the left and top sides only lose 1.
    for (const auto& c : cases) {
        const CCollideInputs in = Moving(c.x, c.y);
        CRect rect;
        square.GetCollideRect(&position, &in, &rect);
        EXPECT_EQ(rect, c.grown) << c.x << "," << c.y;
    }
}

TEST(CollideRecords, OutputsStartWithoutContactAndNegateOntoTheMover) {
    CCollideOutputs out;
    // A fresh record holds ratio 1, meaning no contact along the whole move. Validate accepts it,
    // and it rejects ratios below 0 or above 1.
    EXPECT_EQ(out.m_Ratio, 1.0f);
    EXPECT_TRUE(out.Validate());
    out.SetValidRatio(-0.5f);
    EXPECT_FALSE(out.Validate());
    out.SetValidRatio(1.5f);
    EXPECT_FALSE(out.Validate());

    out.m_MoveToContact.Set(0, -4);
    out.m_Normal.Set(0, 1);
    out.m_ContactPoint.Set(5, 11);
    // Negate flips the move and the normal. The contact point is shifted by the negated move and
    // the negated normal, so only its y changes here, because both x parts are zero.
    out.Negate();
    EXPECT_EQ(out.m_MoveToContact.y, 4.0f);
    EXPECT_EQ(out.m_Normal.y, -1.0f);
    EXPECT_EQ(out.m_ContactPoint.x, 5.0f);
    EXPECT_EQ(out.m_ContactPoint.y, 14.0f);         // 11 + 4 - 1
}

// ---------------------------------------------------------------------------
// The swept test

TEST(SweptCollide, OneRecordCollectsTheEarliestContactWhateverTheOrder) {
    const CPolygon2D square = Square(10);
    const CFPoint origin(0, 0), near(15, 0), far(25, 0);
    const CCollideInputs in = Moving(30, 0);
    // The obstacle at x 15 leaves a gap of 5, and the stop lands one unit short: (5 − 1) / 30 =
    // 4/30. The obstacle at x 25 would give 14/30. Collide returns true only when it improves on
    // the ratio already in out. So the far obstacle tested second reports false, and the near one
    // tested second reports true.
    for (bool nearFirst : {true, false}) {
        CCollideOutputs out;
        const CFPoint* first = nearFirst ? &near : &far;
        const CFPoint* second = nearFirst ? &far : &near;
        EXPECT_TRUE(square.Collide(&origin, &square, first, &in, &out));
        EXPECT_EQ(square.Collide(&origin, &square, second, &in, &out), !nearFirst);
        EXPECT_FLOAT_EQ(out.m_Ratio, 4.0f / 30) << nearFirst;
        EXPECT_EQ(out.m_MoveToContact.x, 30 * out.m_Ratio);
    }
}

TEST(SweptCollide, ShapesOutOfReachOrWithoutEdgesLeaveTheOutputsAlone) {
    const CPolygon2D square = Square(10);
    CPolygon2D point;
    point.AddPoint(5, 5, kAppend);
    const CPolygon2D empty;
    const CFPoint origin(0, 0), beside(0, 30), ahead(15, 0);
    const CCollideInputs right = Moving(20, 0), still = Moving(0, 0);
    struct { const char* name; const CPolygon2D* a; const CFPoint* posB; const CPolygon2D* b; const CCollideInputs* in; } cases[] = {
        {"out of the swept bounds", &square, &beside, &square, &right},
        {"a mover without points", &empty, &ahead, &square, &right},
        {"an obstacle of one point", &square, &ahead, &point, &right},
        {"no move: no edge faces it", &square, &ahead, &square, &still},
        {"moving away", &square, &beside, &square, &right},
    };
    // The record is preset to ratio 0.75 and normal (3,3), so any write by Collide would show up
    // as a changed value, not just a false return.
    for (const auto& c : cases) {
        CCollideOutputs out;
        out.m_Ratio = 0.75f;
        out.m_Normal.Set(3, 3);
        EXPECT_FALSE(c.a->Collide(&origin, c.b, c.posB, c.in, &out)) << c.name;
        EXPECT_EQ(out.m_Ratio, 0.75f) << c.name;
        EXPECT_EQ(out.m_Normal.x, 3.0f) << c.name;
    }
}

TEST(SweptCollide, TrailingVerticesAndBackFacingEdgesAreLeftOut) {
    // A thin wall behind the mover's trailing face: moving right, nothing is hit.
    const CPolygon2D square = Square(10);
    const CPolygon2D wall = Closed({{0, 0}, {2, 0}, {2, 10}, {0, 10}});
    const CFPoint origin(0, 0), behind(-2.5f, 0);
    const CCollideInputs right = Moving(5, 0);
    CCollideOutputs out;
    // The wall spans x -2.5 to -0.5, behind the mover's left face, and the move points right. The
    // wall's facing edge points away from the move, so nothing lies ahead.
    EXPECT_FALSE(square.Collide(&origin, &wall, &behind, &right, &out));
    // Moving left, the same wall half a unit away stops it at once.
    const CCollideInputs left = Moving(-5, 0);
    EXPECT_TRUE(square.Collide(&origin, &wall, &behind, &left, &out));
    // Moving left, the mover starts half a unit from the wall, inside the contact distance. A
    // negative ratio comes back, and the normal (1,0) points against the move.
    EXPECT_FLOAT_EQ(out.m_Ratio, -0.5f);
    EXPECT_EQ(out.m_Normal.x, 1.0f);
}

// Refuses contacts left of a given x.
class CRightOfOnly : public CPolygon2D::CCheckIntersectionCallback {
public:
    explicit CRightOfOnly(float x) : m_X(x) {}
    // Counts every contact offered and accepts only those at or right of m_X. This lets a test see
    // both whether the check was asked and what a refusal does.
    bool CheckIntersection(const CFPoint* contact) override { ++m_Calls; return contact->x >= m_X; }
    float m_X;
    int m_Calls = 0;
};

TEST(SweptCollide, CollideLineAsksTheCheckAndCanTestEveryEdge) {
    const CPolygon2D square = Square(10);
    const CFPoint origin(0, 0), vertex(-5, 5);
    const CCollideInputs right = Moving(20, 0);
    CCollideOutputs out;
    CRightOfOnly refuse(0);
    // The vertex reaches the square's left face after travelling 5. The contact it offers lies
    // left of x 0, so CRightOfOnly(0) refuses it and the ratio stays 1. With -10 the contact is
    // accepted: (5 − 1) / 20 = 0.2.
    EXPECT_FALSE(square.CollideLine(&origin, &vertex, &right, &out, CPolygon2D::kFacingEdgesOnly, &refuse));
    EXPECT_EQ(refuse.m_Calls, 1);
    EXPECT_EQ(out.m_Ratio, 1.0f);
    CRightOfOnly accept(-10);
    EXPECT_TRUE(square.CollideLine(&origin, &vertex, &right, &out, CPolygon2D::kFacingEdgesOnly, &accept));
    EXPECT_FLOAT_EQ(out.m_Ratio, 0.2f);

    // From inside, only a test of every edge finds the far side.
    const CFPoint inside(5, 5);
    CCollideOutputs facing, every;
    // A vertex inside the square is already past the left face, which is the only face the move
    // points into. Only kAllEdges tests the right face at x 10, and its normal (1,0) is what gets
    // reported.
    EXPECT_FALSE(square.CollideLine(&origin, &inside, &right, &facing, CPolygon2D::kFacingEdgesOnly, nullptr));
    EXPECT_TRUE(square.CollideLine(&origin, &inside, &right, &every, CPolygon2D::kAllEdges, nullptr));
    EXPECT_EQ(every.m_Normal.x, 1.0f);
}

TEST(SweptCollide, TouchingByVertexCrossingAndTheTooCloseOption) {
    const CPolygon2D square = Square(10);
    // The bar spans x -2 to 14 at y 4 to 6. None of its corners lie in the square and none of the
    // square's corners lie in it, so only the edge-crossing test can find this contact.
    const CPolygon2D cross = Closed({{-2, 4}, {14, 4}, {14, 6}, {-2, 6}});  // crosses without a vertex inside
    const CFPoint origin(0, 0);
    struct { const char* name; const CPolygon2D* b; CFPoint posB; bool touching; bool tooClose; } cases[] = {
        {"a vertex inside", &square, {5, 5}, true, true},
        {"edges crossing, no vertex inside", &cross, {0, 0}, true, true},
        {"two units apart", &square, {12, 0}, false, true},
        {"four and a half apart", &square, {14.5f, 0}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(square.IsTouching(&origin, c.b, &c.posB), c.touching) << c.name;
        // The too-close option is static state shared by every polygon. It is switched off again
        // inside each loop pass so later cases and tests run without it.
        CPolygon2D::EnableTooCloseTouchingTest();
        EXPECT_EQ(square.IsTouching(&origin, c.b, &c.posB), c.tooClose) << c.name;
        CPolygon2D::DisableTooCloseTouchingTest();
    }
    // A null obstacle, or a mover with no points, reports no touch rather than testing anything.
    EXPECT_FALSE(square.IsTouching(&origin, nullptr, &origin));
    EXPECT_FALSE(CPolygon2D().IsTouching(&origin, &square, &origin));
}

// ---------------------------------------------------------------------------
// Helpers

TEST(CollideHelpers, LineCircleIntersection) {
    const CFPoint start(0, 0), right(1, 0);
    // The segment runs from (0,0) along (1,0) for length 10. The normal points from the nearest
    // point of the segment toward the centre. "along" is that nearest point's distance from the
    // start, clamped to 0 and 10. For example, (10.6,-0.8) is √(0.36 + 0.64) = 1 from the end
    // (10,0), which is exactly the radius. A centre on the line gets the normal (0,-1).
    struct { const char* name; CFPoint centre; float radius; bool hit; CFPoint normal; float distance; float along; } cases[] = {
        {"beside the segment", {4, 0.5f}, 1, true, {0, 1}, 0.5f, 4},
        {"on the line", {4, 0}, 1, true, {0, -1}, 0, 4},
        {"beyond the start", {-0.6f, 0.8f}, 1.5f, true, {-0.6f, 0.8f}, 1, 0},
        {"beyond the end", {10.6f, -0.8f}, 1.5f, true, {0.6f, -0.8f}, 1, 10},
        {"out of reach beside", {4, 2}, 1, false, {0, 0}, 0, 0},
        {"out of reach beyond the end", {11.1f, 0}, 1, false, {0, 0}, 0, 0},
        {"near the end's corner but out of its circle", {10.8f, 0.8f}, 1, false, {0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        CFPoint normal(0, 0);
        float distance = 0, along = 0;
        EXPECT_EQ(LineCircleIntersection(&start, 10, &right, &c.centre, c.radius, &normal, &distance, &along), c.hit)
            << c.name;
        if (!c.hit)
            continue;
        EXPECT_NEAR(normal.x, c.normal.x, 1e-6f) << c.name;
        EXPECT_NEAR(normal.y, c.normal.y, 1e-6f) << c.name;
        EXPECT_NEAR(distance, c.distance, 1e-6f) << c.name;
        EXPECT_EQ(along, c.along) << c.name;
    }
    // Without outputs inside the span nothing is written.
    const CFPoint beside(4, 0.5f);
    // With null outputs the test still answers, and it writes nothing.
    EXPECT_TRUE(LineCircleIntersection(&start, 10, &right, &beside, 1, nullptr, nullptr, nullptr));
    // The loose test takes the corners of the capsule's box.
    const CFPoint corner(10.8f, 0.8f);
    // The corner point is √(0.64 + 0.64) ≈ 1.13 from the end, so the exact test misses it. It
    // still lies in the box [-1,11] × [-1,1], which the loose test accepts. The point (11,0) sits
    // exactly on that box's edge, and the loose test reports false there.
    EXPECT_TRUE(LineCircleIntersectionFastAndLoose(&start, 10, &right, &corner, 1));
    const CFPoint past(11, 0);
    EXPECT_FALSE(LineCircleIntersectionFastAndLoose(&start, 10, &right, &past, 1));
}

TEST(CollideHelpers, CircleDistancesAndRoots) {
    const CFPoint centre(10, 0), origin(0, 0), right(1, 0), up(0, -1);
    // A ray from the origin along +x meets the circle of radius 2 around (10,0) at 10 − 2 = 8. A
    // ray along -y never reaches it, and the result is 0.
    EXPECT_EQ(Intersect(&centre, 2, &origin, &right), 8.0f);
    EXPECT_EQ(Intersect(&centre, 2, &origin, &up), 0.0f);   // never meets it
    const float roots[3] = {4, -2, 3};
    // Of the three roots this returns -2. With a count of 1 only the first root is looked at, and
    // with none the result is 0.
    EXPECT_EQ(ClosestIntersection(roots, 3), -2.0f);
    EXPECT_EQ(ClosestIntersection(roots, 1), 4.0f);
    EXPECT_EQ(ClosestIntersection(roots, 0), 0.0f);
    const float two[2] = {-3, 2};                       // t^2 + 2t - 3: 1 and -3
    float out[2];
    // Roots are -1 ± √(1 + 3), and the larger one, 1, comes first in out.
    EXPECT_EQ(SolveQuadric(two, out), 2);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -3.0f);
    EXPECT_TRUE(IsZero(0.000009f));
    EXPECT_FALSE(IsZero(-0.00001f));

    // The ratio starts at -1, so its final value of 1 shows that the touching case wrote where on
    // the first segment the end (10,0) is met.
    float ratio = -1;
    struct { float s[8]; int result; } clips[] = {
        {{0, 0, 10, 0, 3, 1, 3, 5}, 0},                 // apart on y
        {{0, 0, 10, 10, 0, 10, 4, 6}, 0},               // boxes overlap, segments do not
        {{0, 0, 10, 0, 10, -5, 10, 5}, 1},              // touching the end
    };
    for (const auto& c : clips)
        EXPECT_EQ(GetClipRatio(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7], &ratio), c.result);
    EXPECT_EQ(ratio, 1.0f);
}

TEST(CollideHelpers, FatEdgeFindsTheSideTheEndsAndWhatAlreadyTouches) {
    // The edge runs from (0,10) down to (0,0) with outward normal (-1,0). The 1 argument is the
    // width: in the first case the side is reached at x -1, so (5 − 1) / 10 = 0.4.
    const CFPoint e0(0, 10), e1(0, 0), normal(-1, 0), along(0, -1);
    struct { const char* name; CFPoint p; CFPoint move; bool hit; float r; CFPoint n; } cases[] = {
        {"the thick side", {-5, 5}, {10, 0}, true, 0.4f, {-1, 0}},
        {"the rounded end", {-5, 10.5f}, {10, 0}, true, (5 - sqrtf(0.75f)) / 10, {-sqrtf(0.75f), 0.5f}},
        {"already within the width", {-0.25f, 5}, {10, 0}, true, -0.75f, {-1, 0}},
        {"just past the width and margin", {-1.2f, 5}, {0, 5}, false, 1, {0, 0}},
        {"out of reach", {-20, 5}, {10, 0}, false, 1, {0, 0}},
    };
    for (const auto& c : cases) {
        const CCollideInputs in = Moving(c.move.x, c.move.y);
        // r starts at 1 and the normal at zero, so a miss can be seen to leave both unchanged.
        float r = 1;
        CFPoint m(0, 0), n(0, 0);
        EXPECT_EQ(LineCollideFatEdge(&c.p, &in.m_Normal, in.m_Length, &in.m_Move, &e0, &e1, 1, &normal, &along, 10,
                                     &r, &m, &n), c.hit) << c.name;
        EXPECT_NEAR(r, c.r, 1e-6f) << c.name;
        EXPECT_NEAR(n.x, c.n.x, 1e-6f) << c.name;
        EXPECT_NEAR(n.y, c.n.y, 1e-6f) << c.name;
        if (c.hit) {
            // The move to contact is scaled by the ratio clamped at zero, so a start already
            // within the width yields no backward move.
            EXPECT_NEAR(m.x, std::max(c.r, 0.0f) * c.move.x, 1e-5f) << c.name;
        }
    }
}

TEST(CollideHelpers, CircleAgainstAPolygon) {
    const CPolygon2D square = Square(10);
    const CFPoint origin(0, 0);
    struct { const char* name; CFPoint centre; CFPoint move; bool hit; float ratio; CFPoint normal; CFPoint contact; } cases[] = {
        {"onto the left edge", {-10, 5}, {10, 0}, true, 0.8f, {-1, 0}, {-2, 5}},
        {"onto the top-left corner", {-5, -1.2f}, {10, 0}, true, 0.34f, {-0.8f, -0.6f}, {-1.6f, -1.2f}},
        {"resting on the left edge", {-1.95f, 5}, {1, 0}, true, 0, {-1, 0}, {-2.1f, 5}},
        {"moving away", {-10, 5}, {-10, 0}, false, 1, {0, 0}, {0, 0}},
        {"passing above", {-10, -5}, {30, 0}, false, 1, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        const CCollideInputs in = Moving(c.move.x, c.move.y);
        CCollideOutputs out;
        // The circle has radius 2. For a hit, the contact point is the centre at the ratio: -10 +
        // 0.8 × 10 = -2 for the left edge. For the corner it is -5 + 0.34 × 10 = -1.6, which is
        // two units from (0,0) along (-0.8,-0.6). Passing above, the circle's lowest point stays
        // at y -3.
        EXPECT_EQ(square.CollideCircle(&origin, &c.centre, 2, &in, &out), c.hit) << c.name;
        EXPECT_NEAR(out.m_Ratio, c.ratio, 1e-5f) << c.name;
        EXPECT_NEAR(out.m_Normal.x, c.normal.x, 1e-5f) << c.name;
        EXPECT_NEAR(out.m_Normal.y, c.normal.y, 1e-5f) << c.name;
        EXPECT_NEAR(out.m_ContactPoint.x, c.contact.x, 1e-5f) << c.name;
        EXPECT_NEAR(out.m_ContactPoint.y, c.contact.y, 1e-5f) << c.name;
    }
}

// With a sprite's defaults (bounce 1, minimum bounce 0.1, friction 0, minimum slide 0.1) unless given.
TEST(CollideHelpers, FrictionsAndBounceAtAContact) {
    struct { const char* name; CFPoint v; CFPoint normal; float bounce, friction; CFPoint after; } cases[] = {
        {"head on: mirrored", {6, 0}, {-1, 0}, 1, 0, {-6, 0}},
        {"at an angle: mirrored about the surface", {3, 4}, {0, -1}, 1, 0, {3, -4}},
        {"moving away: unchanged", {-2, 1}, {-1, 0}, 1, 0, {-2, 1}},
        {"along the surface: unchanged", {0, 5}, {-1, 0}, 1, 0, {0, 5}},
        {"a normal part of 0.1 is absorbed: it slides", {5, 0.1f}, {0, -1}, 1, 0, {5, 0}},
        {"a slide below 0.1 stops, the bounce stays", {0.05f, 2}, {0, -1}, 1, 0, {0, -2}},
        {"half friction and half bounce", {4, 3}, {0, -1}, 0.5f, 0.5f, {2, -1.5f}},
    };
    for (const auto& c : cases) {
        CFPoint v = c.v;
        // The velocity splits into a part along the normal and a part along the surface. In the
        // half case, the normal part 3 bounces to -1.5 and the surface part 4 keeps half, 2. A
        // normal part of 0.1 becomes 0, and a slide of 0.05 drops to 0. The pointer form of the
        // normal must give the same result.
        ApplyFrictionsAndBounce(&v, c.normal, c.bounce, 0.1f, c.friction, 0.1f);
        EXPECT_NEAR(v.x, c.after.x, 1e-6f) << c.name;
        EXPECT_NEAR(v.y, c.after.y, 1e-6f) << c.name;
        CFPoint byPointer = c.v;
        ApplyFrictionsAndBounce(&byPointer, &c.normal, c.bounce, 0.1f, c.friction, 0.1f);
        EXPECT_EQ(byPointer, v) << c.name;
    }
}

TEST(CollideHelpers, ProcessingStateOptions) {
    CCollideProcessingState state;
    EXPECT_EQ(state.GetAndResetPathingCostMultiplyer(), 1.0f);
    const CCollideProcessingState& readOnly = state;
    // The setters work through a const reference, and the multiplier keeps the largest value set:
    // 3 survives a later 2. Each get hands back that value and returns it to 1, and
    // ResetPathingCostMultiplyer drops a pending 5.
    readOnly.SetMaxPathingCostMultiplyer(3);
    readOnly.SetMaxPathingCostMultiplyer(2);
    EXPECT_EQ(readOnly.GetAndResetPathingCostMultiplyer(), 3.0f);
    EXPECT_EQ(readOnly.GetAndResetPathingCostMultiplyer(), 1.0f);
    readOnly.SetMaxPathingCostMultiplyer(5);
    readOnly.ResetPathingCostMultiplyer();
    EXPECT_EQ(readOnly.GetAndResetPathingCostMultiplyer(), 1.0f);
    EXPECT_EQ(state.GetYToXAspectRatioOfDestPosRadius(), 1.0f);
    EXPECT_EQ(state.GetRadiusOfDestPos(), 0.0f);
    EXPECT_TRUE(state.GetAllowCollisionProcessing());
    state.SetDoNotAllowCollisionProcessing();
    EXPECT_FALSE(state.GetAllowCollisionProcessing());
    EXPECT_FALSE(state.GetCheckingIsEverPotentialyPassable());
    state.SetCheckingIsEverPotentialyPassable();
    EXPECT_TRUE(state.GetCheckingIsEverPotentialyPassable());
    state.SetIsPathPlanning(true);
    state.SetTryingToFindOpenPosition(true);
    EXPECT_TRUE(state.GetIsPathPlanning() && state.GetTryingToFindOpenPosition());
}

// ---------------------------------------------------------------------------
// Random convex pairs: wherever a sweep stops, the shapes stay at least one
// unit apart. The distances are measured in double precision from scratch.

struct CShape {
    // The points are held separately so the distance code below can read them in double precision,
    // independent of the polygon's own storage.
    std::vector<CFPoint> points;                    // distinct vertices, clockwise on the screen
    CPolygon2D polygon;
};

// Mostly small outlines like the game's; one in five has up to 80 corners, more
// edges facing a move than the sweep places ahead of time.
CShape RandomConvex(std::mt19937& random) {
    std::uniform_int_distribution<int> count(3, 12), many(40, 80);
    std::uniform_real_distribution<float> radius(4, 30), unit(0, 1);
    // Each angle sits at its even share plus a jitter of up to ±0.1875 of a share. Angles
    // therefore keep increasing, and points placed on an ellipse squashed in y by 0.5 to 1.5 stay
    // convex and in order.
    const int n = unit(random) < 0.2f ? many(random) : count(random);
    // Sorted angles with gaps of at least a quarter of an even share keep edges long.
    std::vector<float> angles;
    const float share = 6.2831855f / float(n);
    const float start = unit(random) * share;
    for (int i = 0; i < n; ++i)
        angles.push_back(start + share * (float(i) + 0.375f * (unit(random) - 0.5f)));
    const float r = radius(random), squash = 0.5f + unit(random);
    CShape shape;
    for (float a : angles)
        shape.points.push_back(CFPoint(r * cosf(a), r * squash * sinf(a)));
    for (const CFPoint& p : shape.points)
        shape.polygon.AddPoint(p.x, p.y, kAppend);
    shape.polygon.Close();
    return shape;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    // The point is projected onto the line and the parameter is clamped to [0,1], so beyond an end
    // the distance is measured to that end.
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

bool InsideConvex(double px, double py, const CShape& s, CFPoint at) {
    const size_t n = s.points.size();
    for (size_t i = 0; i < n; ++i) {
        const CFPoint& a = s.points[i];
        const CFPoint& b = s.points[(i + 1) % n];
        const double ax = a.x + at.x, ay = a.y + at.y;
        // The cross product of the edge with the point must be strictly positive for every edge of
        // the shape's order. A point on an edge counts as outside.
        if ((double(b.x) - a.x) * (py - ay) - (double(b.y) - a.y) * (px - ax) <= 0)
            return false;
    }
    return true;
}

// The smallest distance from a vertex of one to an edge of the other; -1 when they overlap.
double Separation(const CShape& a, CFPoint atA, const CShape& b, CFPoint atB) {
    double best = 1e30;
    // The first pass takes a's vertices against b's edges and the second swaps them. A vertex
    // found inside the other shape ends the search with -1.
    for (int pass = 0; pass < 2; ++pass) {
        const CShape& v = pass ? b : a;
        const CShape& e = pass ? a : b;
        const CFPoint atV = pass ? atB : atA, atE = pass ? atA : atB;
        for (const CFPoint& p : v.points) {
            const double px = double(p.x) + atV.x, py = double(p.y) + atV.y;
            if (InsideConvex(px, py, e, atE))
                return -1;
            for (size_t i = 0; i < e.points.size(); ++i) {
                const CFPoint& s0 = e.points[i];
                const CFPoint& s1 = e.points[(i + 1) % e.points.size()];
                best = std::min(best, SegmentDistance(px, py, double(s0.x) + atE.x, double(s0.y) + atE.y,
                                                      double(s1.x) + atE.x, double(s1.y) + atE.y));
            }
        }
    }
    return best;
}

TEST(SweptCollide, RandomConvexPairsNeverEndInsideTheFatEdges) {
    // A fixed seed makes every run draw the same shapes, so a failure can be reproduced.
    std::mt19937 random(0x5EED);
    std::uniform_real_distribution<float> place(-80, 80), shift(-60, 60);
    int contacts = 0, tried = 0;
    while (tried < 3000) {
        const CShape a = RandomConvex(random), b = RandomConvex(random);
        const CFPoint posA(place(random), place(random)), posB(place(random), place(random));
        const CFPoint move(shift(random), shift(random));
        // Pairs that start closer than 1.5 are drawn again and do not count toward the 3000.
        if (Separation(a, posA, b, posB) < 1.5)
            continue;                                   // only pairs that start well apart
        ++tried;
        // Both orders: A moving at B, then B moving at A the other way.
        for (int order = 0; order < 2; ++order) {
            const CShape& mover = order ? b : a;
            const CShape& obstacle = order ? a : b;
            const CFPoint from = order ? posB : posA, at = order ? posA : posB;
            // The reversed order gives B the opposite move, which is the same relative motion seen
            // from the other shape.
            const CFPoint step = order ? -move : move;
            const CCollideInputs in = Moving(step.x, step.y);
            CCollideOutputs out;
            const bool hit = mover.polygon.Collide(&from, &obstacle.polygon, &at, &in, &out);
            // Out-of-range ratios are clamped before the stop is placed, and a miss takes the
            // whole move. The check is that the resting place keeps the unit gap, with 0.999
            // allowing for float error.
            const float ratio = hit ? std::min(1.0f, std::max(0.0f, out.m_Ratio)) : 1.0f;
            const CFPoint stop = from + step * ratio;
            const double gap = Separation(mover, stop, obstacle, at);
            EXPECT_GE(gap, 0.999) << "pair " << tried << " order " << order << " ratio " << out.m_Ratio;
            if (hit) {
                ++contacts;
                EXPECT_GE(out.m_Ratio, 0.0f);
                EXPECT_NEAR(std::hypot(out.m_Normal.x, out.m_Normal.y), 1.0, 1e-5);
                EXPECT_LT(out.m_Normal.x * step.x + out.m_Normal.y * step.y, 0.0f);   // against the move
            }
            // Stopping at the first failure keeps one bad draw from flooding the log.
            if (HasFailure())
                return;
        }
    }
    // The count shows that enough of the random pairs actually met, so the gap checks covered real
    // contacts.
    EXPECT_GT(contacts, 300);                           // the pairs really meet
}

}  // namespace
