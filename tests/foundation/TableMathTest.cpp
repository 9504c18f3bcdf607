/*
 * Pins the table-driven math helpers down bit for bit where a table is the reference, and within a
 * tolerance elsewhere. Trigonometric results are compared against entries recomputed here, so an
 * angle's expected index says which entry it must read. The arctangent, square root, rounding, bit
 * counting, intersection and blending tests each run small case tables under SCOPED_TRACE. The
 * tests share no state.
 */
#include "foundation/TableMath.h"
#include "foundation/Point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

// The angle a trigonometric table entry stands for.
float EntryAngle(int i) {
    // Entry 4000 is pinned to kTwoPi itself. Every other entry is float(i) times the constant,
    // then doubled, all in float, so the bit comparisons hold only while this order of operations
    // is kept.
    return i == 4000 ? kTwoPi : 2.0f * (float(i) * 0.00078539824f);
}
// Each entry is computed in double and rounded to float once; the bit-exact checks below depend on
// this rounding path.
float SinEntry(int i) { return float(std::sin(double(EntryAngle(i)))); }
float CosEntry(int i) { return float(std::cos(double(EntryAngle(i)))); }
float TanEntry(int i) { return float(std::tan(double(EntryAngle(i)))); }

// Compares floats by bit pattern, so a one-ulp difference, or 0.0 against -0.0, fails the test.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct AngleIndexCase { float angle; int index; const char* what; };

// Each index is consistent with wrapping into [0, 2pi] and truncating by the step kTwoPi/4000. For
// example, -0.5 wraps to about 5.7832, which is 3681.6 steps, so entry 3681. Likewise 7.0 loses a
// turn to about 0.7168, which is 456.3 steps, so entry 456.
TEST(TableMath, AnglesReadTheirTableEntry) {
    const AngleIndexCase cases[] = {
        {0.0f, 0, "zero"},
        {kHalfPi, 1000, "float pi/2"},
        {kPi, 2000, "float pi"},
        {kTwoPi, 4000, "exactly 2pi has its own entry"},
        {-0.5f, 3681, "negative wraps a whole turn"},
        {kTwoPi - 0.5f, 3681, "same as -0.5"},
        {7.0f, 456, "above 2pi loses one turn"},
        {-kTwoPi * 3.0f - 1.0f, 3363, "several turns below"},
    };
    for (const AngleIndexCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Bits(MMSin(c.angle)), Bits(SinEntry(c.index)));
        EXPECT_EQ(Bits(MMCos(c.angle)), Bits(CosEntry(c.index)));
        EXPECT_EQ(Bits(MMTan(c.angle)), Bits(TanEntry(c.index)));
        // The sentinels show that MMSinCos writes both outputs.
        float s = -9.0f, co = -9.0f;
        MMSinCos(c.angle, &s, &co);
        EXPECT_EQ(Bits(s), Bits(SinEntry(c.index)));
        EXPECT_EQ(Bits(co), Bits(CosEntry(c.index)));
    }
    // Cosine at zero and sine at kHalfPi come out exactly 1, not merely close.
    EXPECT_EQ(MMCos(0.0f), 1.0f);
    EXPECT_EQ(MMSin(kHalfPi), 1.0f);
    // The two entries differ, so exactly 2pi is shown to read its own entry rather than the one
    // before it.
    EXPECT_NE(Bits(SinEntry(4000)), Bits(SinEntry(3999)));
}

TEST(TableMath, TrigStaysWithinOneTableStep) {
    // Truncating to a table step moves the angle by less than one step, and sine and cosine change
    // by at most that much because their slopes never exceed 1; the 1% slack absorbs float
    // rounding.
    const float step = kTwoPi / 4000.0f;
    for (float a = -20.0f; a < 20.0f; a += 0.0137f) {
        SCOPED_TRACE(a);
        EXPECT_NEAR(MMSin(a), std::sin(a), step * 1.01f);
        EXPECT_NEAR(MMCos(a), std::cos(a), step * 1.01f);
    }
}

TEST(TableMath, NonFiniteAnglesReadEntryZero) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN, the infinities and angles too large to reduce all read entry zero: sine 0, cosine 1,
    // tangent 0.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                         inf, -inf, 1.0e20f, -1.0e20f, std::numeric_limits<float>::max(),
                         -std::numeric_limits<float>::max()};
    for (float a : bad) {
        SCOPED_TRACE(a);
        EXPECT_EQ(MMSin(a), 0.0f);
        EXPECT_EQ(MMCos(a), 1.0f);
        EXPECT_EQ(MMTan(a), 0.0f);
        float s = -9.0f, c = -9.0f;
        MMSinCos(a, &s, &c);
        EXPECT_EQ(s, 0.0f);
        EXPECT_EQ(c, 1.0f);
    }
    // Large but still reducible angles keep the wrapping arithmetic.
    EXPECT_NEAR(MMSin(1.0e6f), std::sin(1.0e6f), 0.1f);
}

TEST(TableMath, ATan2FixedCases) {
    // The diagonal expectations are built from this one value so they can be checked bit-exactly:
    // (1,1) must equal half pi minus it, and (-1,-1) minus half pi minus it.
    const float entry1000 = float(std::atan2(10.0, double((10.0f / 1000.0f) * 1000.0f)));
    // Two zero inputs give pi, the same as the negative x axis, not 0.
    EXPECT_EQ(MMATan2(0.0f, 0.0f), kPi);
    EXPECT_EQ(MMATan2(0.0f, -1.0f), kPi);
    EXPECT_EQ(MMATan2(0.0f, 1.0f), 0.0f);
    EXPECT_EQ(MMATan2(1.0f, 0.0f), kHalfPi);
    EXPECT_EQ(MMATan2(-1.0f, 0.0f), -kHalfPi);
    EXPECT_EQ(MMATan2(1.0f, 1.0f), kHalfPi - entry1000);
    EXPECT_EQ(MMATan2(-1.0f, -1.0f), -kHalfPi - entry1000);
    EXPECT_FLOAT_EQ(MMATan2(-1.0f, -1.0f), -2.3561945f);
}

struct QuadrantCase { float y, x; const char* what; };

TEST(TableMath, ATan2FollowsAtan2InEveryQuadrant) {
    const QuadrantCase cases[] = {
        {1, 3, "+x +y, x larger"},   {3, 1, "+x +y, y larger"},
        {-1, 3, "+x -y, x larger"},  {-3, 1, "+x -y, y larger"},
        {1, -3, "-x +y, x larger"},  {3, -1, "-x +y, y larger"},
        {-1, -3, "-x -y, x larger"}, {-3, -1, "-x -y, y larger"},
        {0.001f, 1000, "nearly +x"}, {-0.001f, -1000, "just below -x"},
    };
    for (const QuadrantCase& c : cases) {
        SCOPED_TRACE(c.what);
        const float a = MMATan2(c.y, c.x);
        // Results stay within 0.0006 of std::atan2 and inside (-pi, pi], allowing a 1e-6 margin at
        // the low end.
        EXPECT_NEAR(a, std::atan2(c.y, c.x), 0.0006f);
        EXPECT_GT(a, -kPi - 1e-6f);
        EXPECT_LE(a, kPi);
    }
    // Points on a radius-5 circle should give back their angle; t stops short of plus or minus pi,
    // so the expected value never wraps.
    for (float t = -3.1f; t < 3.1f; t += 0.01f)
        EXPECT_NEAR(MMATan2(std::sin(t) * 5.0f, std::cos(t) * 5.0f), t, 0.0006f) << t;
}

TEST(TableMath, ATan2NonFiniteInputsStayInsideTheTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN in either input comes out as NaN, while infinities give finite angles near the usual
    // atan2 limits.
    EXPECT_TRUE(std::isnan(MMATan2(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(MMATan2(1.0f, nan)));
    EXPECT_TRUE(std::isnan(MMATan2(nan, nan)));
    EXPECT_NEAR(MMATan2(inf, inf), kPi / 4, 0.001f);
    EXPECT_NEAR(MMATan2(-inf, -inf), -3 * kPi / 4, 0.001f);
    EXPECT_NEAR(MMATan2(1.0f, inf), 0.0f, 1e-6f);
    EXPECT_NEAR(MMATan2(inf, -1.0f), kHalfPi, 1e-6f);
}

TEST(TableMath, SqrtKeepsSevenMantissaBits) {
    EXPECT_EQ(MMSqrt(0.0f), 0.0f);
    EXPECT_EQ(MMSqrt(1.0f), 1.0f);
    EXPECT_EQ(MMSqrt(0.25f), 0.5f);
    EXPECT_EQ(MMSqrt(4.0f), 2.0f);
    // sqrt(2) comes out as 1.4140625, which is 181/128, and sqrt(8) is exactly twice that because
    // only the exponent changes.
    EXPECT_EQ(MMSqrt(2.0f), 1.4140625f);
    EXPECT_EQ(MMSqrt(8.0f), 2.0f * 1.4140625f);
    for (float x = 1.0e-6f; x < 1.0e7f; x *= 1.37f) {
        SCOPED_TRACE(x);
        const float r = MMSqrt(x);
        // The low 16 of the 23 mantissa bits are zero in every result, leaving seven.
        EXPECT_EQ(Bits(r) & 0xFFFFu, 0u);
        // Input and output both lose their low mantissa bits, so it only ever errs low.
        EXPECT_LE(r, std::sqrt(x));
        EXPECT_GT(r, std::sqrt(x) * (1.0f - 1.0f / 64.0f));
    }
}

struct RoundCase { float x; int32_t floor, ceil; };

// A value a damaged file gives (infinite, not a number, past 32 bits) saturates
// as the processor's conversion does, rather than being undefined.
TEST(TableMath, FloorAndCeilingSaturateOutOfRange) {
    // NaN saturates to INT32_MIN for both helpers. 2^31 is just out of range and gives INT32_MAX,
    // while -2^31 is exactly representable and stays INT32_MIN.
    const RoundCase cases[] = {
        {INFINITY, INT32_MAX, INT32_MAX}, {-INFINITY, INT32_MIN, INT32_MIN}, {NAN, INT32_MIN, INT32_MIN},
        {3.0e9f, INT32_MAX, INT32_MAX}, {-3.0e9f, INT32_MIN, INT32_MIN}, {2147483648.0f, INT32_MAX, INT32_MAX},
        {-2147483648.0f, INT32_MIN, INT32_MIN},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(MMFloorFloatToLong(c.x), c.floor);
        EXPECT_EQ(MMCeilFloatToLong(c.x), c.ceil);
    }
}

TEST(TableMath, FloorAndCeiling) {
    // 0.49999997 is the largest float below one half, and adding 0.5 to it rounds to 1.0 in float,
    // so a floor that adds one half would return 1 here. -2147483520 is the float nearest
    // INT32_MIN and still converts exactly.
    const RoundCase cases[] = {
        {-2.5f, -3, -2}, {2.5f, 2, 3}, {0.0f, 0, 0}, {-0.0f, 0, 0}, {3.0f, 3, 3}, {-3.0f, -3, -3},
        {0.49999997f, 0, 1}, {-0.49999997f, -1, 0}, {1.0e-7f, 0, 1}, {-1.0e-7f, -1, 0},
        {1.5f, 1, 2}, {-1.5f, -2, -1}, {-2147483520.0f, -2147483520, -2147483520},
        // Odd whole numbers where x + 0.5 is not representable.
        {8388609.0f, 8388609, 8388609}, {-8388609.0f, -8388609, -8388609},
        {16777215.0f, 16777215, 16777215}, {-16777215.0f, -16777215, -16777215},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(MMFloorFloatToLong(c.x), c.floor);
        EXPECT_EQ(MMCeilFloatToLong(c.x), c.ceil);
        // The float versions must match the integer ones in every case, including -0.0, which
        // compares equal to 0.0.
        EXPECT_EQ(MMFloor(c.x), float(c.floor));
        EXPECT_EQ(MMCeil(c.x), float(c.ceil));
    }
}

TEST(TableMath, BitCounting) {
    // The bit count is the position of the highest set bit plus one, so 0 needs none and 256 needs
    // 9. GetShift is one less, giving -1 for 0.
    const struct { uint32_t v; uint32_t bits; } cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {255, 8}, {256, 9}, {0x7FFFFFFFu, 31}, {0x80000000u, 32},
        {0xFFFFFFFFu, 32},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MMGetNumBitsUsed(c.v), c.bits) << c.v;
        EXPECT_EQ(GetShift(c.v), int32_t(c.bits) - 1) << c.v;
    }
}

// The result codes as these cases use them are 0 for no crossing, 1 for a crossing, and 2 for
// parallel or collinear.
struct IntersectCase {
    float p[8];
    int segment;                                       // result in segment mode
    int line;                                          // result as infinite lines
    float x, y;                                        // crossing when 1
    const char* what;
};

TEST(TableMath, SegmentAndLineIntersection) {
    // The two modes differ when the crossing lies outside a segment (0 against 1), and for the
    // first nearly parallel pair, which only line mode treats as parallel.
    const IntersectCase cases[] = {
        {{0, 0, 10, 10, 0, 10, 10, 0}, 1, 1, 5, 5, "crossing diagonals"},
        {{0, 0, 10, 0, 10, -5, 10, 5}, 1, 1, 10, 0, "touching at an end point"},
        {{0, 0, 10, 0, 5, 0, 5, 10}, 1, 1, 5, 0, "T at the start of the second"},
        {{0, 0, 10, 0, 0, 5, 10, 5}, 0, 2, 0, 0, "parallel on different lines"},
        {{0, 0, 10, 0, 5, 0, 15, 0}, 2, 2, 0, 0, "collinear and overlapping"},
        {{0, 0, 10, 0, 20, -5, 20, 5}, 0, 1, 20, 0, "lines cross beyond the first segment"},
        {{0, 0, 10, 10, 6, 4, 9, 1}, 0, 1, 5, 5, "bounding boxes overlap, segments miss"},
        {{0, 0, 1, 0, 0, 0.001f, 1, 0.005f}, 0, 2, 0, 0, "nearly parallel, apart in y"},
        {{0, 0, 1, 0, 0, -0.001f, 1, 0.003f}, 2, 2, 0, 0, "nearly parallel and crossing"},
    };
    for (const IntersectCase& c : cases) {
        SCOPED_TRACE(c.what);
        const float* p = c.p;
        // The -99 sentinels reveal whether the output pointers were written.
        float x = -99, y = -99;
        EXPECT_EQ(Intersect2D(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], &x, &y, kIntersectSegments),
                  c.segment);
        if (c.segment == 1) {
            EXPECT_FLOAT_EQ(x, c.x);
            EXPECT_FLOAT_EQ(y, c.y);
        } else {
            EXPECT_EQ(x, -99);                          // nothing written
        }
        x = y = -99;
        EXPECT_EQ(Intersect2DRay(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], &x, &y), c.line);
        if (c.line == 1) {
            EXPECT_NEAR(x, c.x, 1e-4f);
            EXPECT_NEAR(y, c.y, 1e-4f);
        }
        float x2 = -99, y2 = -99;
        // The overload that takes the outputs between the two segments must give the same code and
        // bit-identical coordinates.
        EXPECT_EQ(Intersect2DRay(p[0], p[1], p[2], p[3], &x2, &y2, p[4], p[5], p[6], p[7]), c.line);
        EXPECT_EQ(x2, x);
        EXPECT_EQ(y2, y);
    }
}

TEST(TableMath, PointDistanceToLine) {
    // (3,4) is 4 above the x axis, and (0,5) is 5/sqrt(2) from the line y = x.
    CFPoint p(3, 4), a(0, 0), b(10, 0);
    EXPECT_FLOAT_EQ(PointDistToLine(&p, &a, &b), 4.0f);
    CFPoint q(0, 5), c(-1, -1), d(1, 1);
    EXPECT_FLOAT_EQ(PointDistToLine(&q, &c, &d), 5.0f / std::sqrt(2.0f));
    CFPoint dir(1, 0);
    EXPECT_FLOAT_EQ(PointDistToLine(&p, &a, &dir, 1.0f), 4.0f);
    CFPoint far(-30, -2);
    EXPECT_FLOAT_EQ(PointDistToLine(&far, &a, &b), 2.0f); // the line, not the segment
}

TEST(TableMath, BoundedAngle) {
    // An angle outside [low, high] gets one turn added or removed; if that still misses, a bound
    // is returned. Thus -0.1 plus a turn overshoots 1 and gives 0, while 3.0 minus a turn
    // undershoots 0 and gives 1.
    const struct { float angle, low, high, result; const char* what; } cases[] = {
        {-0.1f, 0, 1, 0, "plus a turn lands above high"},
        {0.5f, 0, 1, 0.5f, "inside"},
        {-0.1f, 0, kTwoPi, -0.1f + kTwoPi, "plus a turn fits"},
        {7.0f, 0, kTwoPi, 7.0f - kTwoPi, "minus a turn fits"},
        {3.0f, 0, 1, 1, "minus a turn lands below low"},
        {1.0f, 0, 1, 1, "high itself"},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GetBoundedAngle(c.angle, c.low, c.high), c.result) << c.what;
}

TEST(TableMath, PointOnLines) {
    // Interpolates y at x on the line through both points, so x 5 on a line from (0,0) to (10,20)
    // gives 10.
    EXPECT_FLOAT_EQ(CalculatePointOnLine(0, 0, 10, 20, 5), 10);
    EXPECT_FLOAT_EQ(CalculatePointOnLine(0, 0, 10, 20, 15), 30);  // extrapolates
    EXPECT_FLOAT_EQ(CalculatePointOnLine(3, 7, 3, 20, 5), 7);     // vertical: y1
    EXPECT_FLOAT_EQ(CalculatePointOnLine(0, 7, 10, 7, 5), 7);     // flat: y1
    // The three points make two segments, rising then falling, so x 15 on the falling one gives 5.
    EXPECT_FLOAT_EQ(CalculatePointOnMultiSegmentLine(0, 0, 10, 10, 20, 0, 5), 5);
    EXPECT_FLOAT_EQ(CalculatePointOnMultiSegmentLine(0, 0, 10, 10, 20, 0, 10), 10);
    EXPECT_FLOAT_EQ(CalculatePointOnMultiSegmentLine(0, 0, 10, 10, 20, 0, 15), 5);
}

TEST(TableMath, EaseInOutRunsFromZeroToOne) {
    EXPECT_NEAR(EaseInOut(0.0f, 0.3f, 0.7f), 0.0f, 1e-6f);
    EXPECT_NEAR(EaseInOut(1.0f, 0.3f, 0.7f), 1.0f, 1e-6f);
    EXPECT_NEAR(EaseInOut(0.5f, 0.3f, 0.7f), 0.5f, 1e-6f); // symmetric ease
    EXPECT_FLOAT_EQ(EaseInOut(0.37f, 0.0f, 1.0f), 0.37f);  // no easing: linear
    float previous = -1.0f;
    // The curve never decreases across steps of 0.01.
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        const float v = EaseInOut(t, 0.25f, 0.6f);
        EXPECT_GE(v, previous) << t;
        previous = v;
        // The one-argument form matches one minus its value as the second point, so 0.2 pairs with
        // 0.8.
        EXPECT_EQ(EaseInOut(t, 0.2f), EaseInOut(t, 0.2f, 0.8f));
    }
    EXPECT_LT(EaseInOut(0.1f, 0.3f, 0.7f), 0.1f);            // slow start
}

TEST(TableMath, BlendAndAdjust) {
    // Blends are rounded half away from zero: 2.5 gives 3, -2.5 gives -3, and 2.4 gives 2.
    EXPECT_EQ(BlendValue(0, 10, 0.25f), 3.0f);
    EXPECT_EQ(BlendValue(0, -10, 0.25f), -3.0f);
    EXPECT_EQ(BlendValue(0, 10, 0.24f), 2.0f);
    EXPECT_EQ(BlendValue(4, 4, 0.9f), 4.0f);
    // The old value moves by at most the step, here 3, and lands on the new value when that is
    // closer.
    EXPECT_EQ(AdjustOldValueTowardNew(0, 10, 3), 3.0f);
    EXPECT_EQ(AdjustOldValueTowardNew(0, -10, 3), -3.0f);
    EXPECT_EQ(AdjustOldValueTowardNew(5, 6, 3), 6.0f);
    EXPECT_EQ(FAbs(-2.5f), 2.5f);
}

} // namespace
