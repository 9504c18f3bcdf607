/*
 * Checks the integer and float rectangle, point and 3D vector helpers and the clamping helper
 * against hand-worked values, mostly from tables of cases looped under one assertion. Each TEST
 * builds its own values and compares results, so no state passes between tests. The only shared
 * pieces are the ExpectRect helper and the two angle constants.
 */
#include "foundation/Point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Compares each edge separately, so a failure names the edge that is wrong instead of reporting
// one unequal rectangle.
void ExpectRect(const CRect& r, int32_t l, int32_t t, int32_t rt, int32_t b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}

TEST(Rect, HalfOpenContainment) {
    const CRect r(0, 0, 10, 10);
    // Left and top are inclusive while right and bottom are exclusive, so (9,9) is inside but
    // (10,10), (10,5) and (5,10) are not.
    const struct { int32_t x, y; bool in; } cases[] = {
        {0, 0, true}, {9, 9, true}, {10, 10, false}, {10, 5, false}, {5, 10, false}, {-1, 5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.PtInRect(c.x, c.y), c.in) << c.x << "," << c.y;
        const CPoint p(c.x, c.y);
        EXPECT_EQ(r.PtInRect(&p), c.in);
    }
    // Against an integer rectangle, -0.5 becomes 0 and counts as inside, and 9.99 becomes 9; -1.0
    // stays -1 and is outside.
    const struct { float x, y; bool in; } fcases[] = {
        {-0.5f, -0.5f, true}, {9.99f, 9.99f, true}, {10.0f, 5.0f, false}, {-1.0f, 0.0f, false},
    };
    for (const auto& c : fcases) {
        const CFPoint p(c.x, c.y);
        EXPECT_EQ(r.PtInRect(&p), c.in) << c.x << "," << c.y; // truncation toward zero
    }
    const CFRect fr(0, 0, 10, 10);
    const CFPoint fp(-0.5f, 5.0f);
    EXPECT_FALSE(fr.PtInRect(&fp));                    // a float rectangle does not truncate
    EXPECT_FALSE(CRect(5, 5, 5, 9).PtInRect(5, 6));    // flat
    EXPECT_FALSE(CRect(9, 9, 0, 0).PtInRect(5, 5));    // inverted
}

// meet is what IntersectRect writes even when nothing overlaps: the larger left and top and the
// smaller right and bottom. For disjoint {0,0,10,10} and {20,20,30,30} that is {20,20,10,10}.
struct TouchCase { CRect a, b; bool touch; CRect meet; const char* what; };

TEST(Rect, IntersectAndTouch) {
    const TouchCase cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {10, 0, 10, 10}, "shared edge"},
        {{0, 0, 10, 10}, {9, 9, 20, 20}, true, {9, 9, 10, 10}, "one pixel overlap"},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, false, {20, 20, 10, 10}, "disjoint: inverted, not zeroed"},
        {{0, 0, 10, 10}, {10, 10, 20, 20}, false, {10, 10, 10, 10}, "corner only"},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}, "contained"},
        {{0, 0, 10, 10}, {2, 8, 4, 2}, false, {2, 8, 4, 2}, "inverted other touches nothing"},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Touching is checked both ways round, so it must be symmetric.
        EXPECT_EQ(c.a.IsTouching(&c.b), c.touch);
        EXPECT_EQ(c.b.IsTouching(&c.a), c.touch);
        // Prefilled with -1 so that an output left unwritten would not match meet.
        CRect out(-1, -1, -1, -1);
        EXPECT_EQ(out.IntersectRect(&c.a, &c.b), c.touch);
        EXPECT_EQ(out, c.meet);
        CRect self = c.a;                              // the result may be one of the inputs
        EXPECT_EQ(self.IntersectRect(&self, &c.b), c.touch);
        EXPECT_EQ(self, c.meet);
        self = c.b;
        // The second argument may alias the result too.
        EXPECT_EQ(self.IntersectRect(&c.a, &self), c.touch);
        EXPECT_EQ(self, c.meet);
    }
    // fa and fb share only the line x=1, so they do not touch; fc overlaps fa by a half-unit
    // square.
    const CFRect fa(0, 0, 1, 1), fb(1, 0, 2, 1), fc(0.5f, 0.5f, 2, 2);
    EXPECT_FALSE(fa.IsTouching(&fb));
    EXPECT_TRUE(fa.IsTouching(&fc));
}

TEST(Rect, Growing) {
    CRect r(0, 0, 0, 0);
    const CRect five(5, 5, 8, 8);
    r.GrowToIncludeSupportEmpty(&five);
    ExpectRect(r, 5, 5, 8, 8);
    r.GrowToIncludeSupportEmpty(&five);                // no longer empty: union
    ExpectRect(r, 5, 5, 8, 8);
    const CRect zero(0, 0, 0, 0);
    r.GrowToIncludeSupportEmpty(&zero);                // an all-zero other pulls toward the origin
    ExpectRect(r, 0, 0, 8, 8);

    r.Set(0, 0, 0, 0);
    // Plain GrowToInclude treats the zero rectangle as real, so the union keeps the origin corner.
    r.GrowToInclude(&five);
    ExpectRect(r, 0, 0, 8, 8);
    // {0,0,0,1} is not all zero, so SupportEmpty also forms a union here.
    r.Set(0, 0, 0, 1);
    r.GrowToIncludeSupportEmpty(&five);
    ExpectRect(r, 0, 0, 8, 8);

    r.Set(0, 0, 10, 10);
    // The point becomes an edge value: right goes 10 to 15 and top goes 0 to -3.
    r.GrowToInclude(15, -3);
    ExpectRect(r, 0, -3, 15, 10);
    EXPECT_FALSE(r.PtInRect(15, -3));                  // the point lands on the exclusive edge
    EXPECT_TRUE(r.PtInRect(14, -3));
}

TEST(Rect, SizesAndOffsets) {
    CRect r;
    // Right and bottom are x+width and y+height: 10+30=40 and 20+40=60.
    r.SetRectXYWidthHeight(10, 20, 30, 40);
    ExpectRect(r, 10, 20, 40, 60);
    EXPECT_EQ(r.Width(), 30);
    EXPECT_EQ(r.Height(), 40);
    r.OffsetRect(-5, 5);
    ExpectRect(r, 5, 25, 35, 65);
    // Each edge moves outward by its amount, and a negative amount shrinks the rectangle: 5-2=3,
    // 25+3=28, 35+2=37, 65-3=62.
    r.InflateRect(2, -3);
    ExpectRect(r, 3, 28, 37, 62);
    r.InflateRect(1);
    ExpectRect(r, 2, 27, 38, 63);
    // Left and top stay put: right is 2+4=6 and bottom is 27+6=33.
    r.SetSize(4, 6);
    ExpectRect(r, 2, 27, 6, 33);
    // Width is right minus left with no absolute value, so an inverted rectangle gives 4-10=-6.
    EXPECT_EQ(CRect(10, 0, 4, 5).Width(), -6);
    EXPECT_TRUE(CRect(1, 2, 3, 4) == CRect(1, 2, 3, 4));
    EXPECT_TRUE(CRect(1, 2, 3, 4) != CRect(1, 2, 3, 5));
}

TEST(Rect, ReferencePoints) {
    const CRect r(0, 0, 11, 7);
    // Indices run row by row (top, middle, bottom), each row left, center, right. The center is
    // integer halves: 11/2=5 and 7/2=3.
    const CPoint expected[9] = {{0, 0}, {5, 0}, {11, 0}, {0, 3}, {5, 3}, {11, 3}, {0, 7}, {5, 7}, {11, 7}};
    for (int i = 0; i < 9; ++i) {
        CPoint p(-100, -100);
        r.GetPointRelativeToBoundingBox(CPointRelativeToBoundingBox(i), &p);
        EXPECT_EQ(p, expected[i]) << i;
    }
    CPoint p(-100, -100);
    CRect(-5, -5, 0, 0).GetPointRelativeToBoundingBox(kCenter, &p);
    EXPECT_EQ(p, CPoint(-2, -2));                      // halves round toward zero
    CRect(-3, -3, 0, 0).GetPointRelativeToBoundingBox(kCenter, &p);
    EXPECT_EQ(p, CPoint(-1, -1));
    p.Set(42, 43);
    // Index 9 is outside the nine positions and leaves p untouched.
    r.GetPointRelativeToBoundingBox(CPointRelativeToBoundingBox(9), &p);
    EXPECT_EQ(p, CPoint(42, 43));
}

TEST(FPoint, AnglesInOneTurn) {
    // The angle is measured from +x toward +y in [0, 2pi), and the origin gives 0.
    const struct { float x, y, angle; } cases[] = {
        {1, 0, 0}, {0, 1, kPi / 2}, {-1, 0, kPi}, {0, -1, 4.712389f}, {0, 0, 0}, {1, 1, kPi / 4},
    };
    for (const auto& c : cases) {
        const CFPoint p(c.x, c.y);
        EXPECT_FLOAT_EQ(p.GetAngle0To2PI(), c.angle) << c.x << "," << c.y;
        // The fast version is skipped at the origin because it answers pi there.
        if (c.x != 0 || c.y != 0) {
            EXPECT_NEAR(p.GetAngle0To2PIFast(), c.angle, 0.001f) << c.x << "," << c.y;
        }
    }
    EXPECT_EQ(CFPoint(0, 0).GetAngle0To2PIFast(), kPi); // the table arc tangent answers pi there
    const CFPoint justBelow(1.0f, -1.0e-9f);           // rounds onto 2pi, must come back to 0
    EXPECT_EQ(justBelow.GetAngle0To2PI(), 0.0f);
    // A point slightly below the x axis stays strictly under 2pi.
    EXPECT_LT(CFPoint(1.0f, -1.0e-3f).GetAngle0To2PI(), kTwoPi);
}

TEST(FPoint, DeltaAngleIsTheShortTurn) {
    // GetDeltaAngle is the signed turn from this direction to the argument: east to south is
    // -pi/2. Opposite directions give +pi exactly.
    const CFPoint east(1, 0), south(0, -1), west(-1, 0);
    EXPECT_FLOAT_EQ(east.GetDeltaAngle(south), -kPi / 2);
    EXPECT_FLOAT_EQ(south.GetDeltaAngle(east), kPi / 2);
    EXPECT_EQ(east.GetDeltaAngle(west), kPi);
}

TEST(FPoint, LengthsAndNormals) {
    CFPoint p(3, 4);
    EXPECT_EQ(p.GetLength(), 5.0f);
    p.Normalize();
    EXPECT_FLOAT_EQ(p.x, 0.6f);
    EXPECT_FLOAT_EQ(p.y, 0.8f);
    p.Set(3, 4);
    EXPECT_EQ(p.NormalizeAndReturnLength(), 5.0f);
    EXPECT_FLOAT_EQ(p.GetLength(), 1.0f);
    // A zero vector reports length 0 and stays zero.
    CFPoint zero(0, 0);
    EXPECT_EQ(zero.NormalizeAndReturnLength(), 0.0f);
    zero.Normalize();
    EXPECT_EQ(zero, CFPoint(0, 0));

    CFPoint n(9, 9);
    // The old contents of n are overwritten. For (3,4) the result is (4,-3)/5 = (0.8,-0.6), and a
    // zero input gives (0,1).
    n.GetPerpendicularNormal(CFPoint(3, 4));
    EXPECT_FLOAT_EQ(n.x, 0.8f);
    EXPECT_FLOAT_EQ(n.y, -0.6f);
    n.GetPerpendicularNormal(CFPoint(0, 0));
    EXPECT_EQ(n, CFPoint(0, 1));

    CFPoint d;
    // Minus stores first minus second: (5-2, 7-10).
    d.Minus(CFPoint(5, 7), CFPoint(2, 10));
    EXPECT_EQ(d, CFPoint(3, -3));
    CPoint di;
    const CPoint a(5, 7), b(2, 10);
    di.Minus(&a, &b);
    EXPECT_EQ(di, CPoint(3, -3));
    EXPECT_EQ(a - b, CPoint(3, -3));
}

TEST(FPoint, RotateTurnsXTowardY) {
    // Angles beyond plus or minus 2pi are included, and results are matched against the exact
    // rotation matrix within 0.01 with y=-1.
    for (float angle = -7.0f; angle < 7.0f; angle += 0.173f) {
        CFPoint p(2.0f, -1.0f);
        p.Rotate(angle);
        const float c = std::cos(angle), s = std::sin(angle);
        EXPECT_NEAR(p.x, 2.0f * c + 1.0f * s, 0.01f) << angle;
        EXPECT_NEAR(p.y, 2.0f * s - 1.0f * c, 0.01f) << angle;
    }
    CFPoint q(1, 0);
    q.Rotate(kPi / 2);
    // The tolerance on x is looser than the one on y.
    EXPECT_NEAR(q.x, 0.0f, 0.002f);
    EXPECT_NEAR(q.y, 1.0f, 1e-5f);
    q.Set(1, 2);
    q.Rotate(std::numeric_limits<float>::quiet_NaN()); // table entry 0: no turn, no stray read
    EXPECT_EQ(q, CFPoint(1, 2));
}

TEST(Vector3D, RadiusAndZero) {
    CVector3D v(2, 3, 6);
    // 2,3,6 is an exact Pythagorean triple, so the radius is exactly 7.
    EXPECT_EQ(v.GetRadius(), 7.0f);
    v.Zero();
    EXPECT_EQ(v, CVector3D(0, 0, 0));
}

TEST(PinValue, ClampsLowFirst) {
    // Argument order is value, low, high.
    EXPECT_EQ(PinValue(5, 0, 3), 3);
    EXPECT_EQ(PinValue(-1, 0, 3), 0);
    EXPECT_EQ(PinValue(2, 3, 1), 3);                   // low > high: low wins below it
    EXPECT_EQ(PinValue(2, 0, 3), 2);
    EXPECT_EQ(PinValue<unsigned>(0xFFFFFFFFu, 0u, 10u), 10u);
    // NaN comes back as high.
    EXPECT_EQ(PinValue(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(PinValue(0.5f, 0.0f, 1.0f), 0.5f);
    int32_t a = 1, b = 2;
    swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

} // namespace
