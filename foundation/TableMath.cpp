/*
 * Serves sine, cosine and tangent from 4001-entry tables indexed by the wrapped angle, arc tangent
 * from a 1001-entry table of atan(i/1000), and square roots from a 256-entry table of mantissa
 * bits. Each entry point that reads a table holds a function-local static CGuaranteeInited, so the
 * first call into any of them builds every table, and the shared Initialized flag stops later
 * guards from building them again. TrigIndex is the one path from an angle to a table slot. The
 * rest is plain float arithmetic: exact floor and ceiling, bit counts, segment and line
 * intersection by Cramer's rule, easing and blending.
 */
#include "foundation/TableMath.h"

#include "foundation/Point.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr float kTwoPi          = 6.2831855f;
constexpr float kPi             = 3.1415927f;
constexpr float kHalfPi         = 1.5707964f;
constexpr float kTurnsPerRadian = 0.15915494f;
constexpr float kIndexPerRadian = 636.61975f;          // 4000 / 2pi
constexpr int   kTrigEntries    = 4001;                // entry 4000 is exactly 2pi
constexpr int   kATanEntries    = 1001;

// Beyond this a whole-turn count no longer fits 32 bits, and a float angle
// is coarser than a turn anyway.
constexpr float kLargestReducibleAngle = 1.0e10f;

// Entry i holds the function at i * 2pi / 4000, so angle * kIndexPerRadian, truncated, is the slot
// to read.
float    pSinTBL[kTrigEntries];
float    pCosTBL[kTrigEntries];
float    pTanTBL[kTrigEntries];
float    pATanTBL[kATanEntries];
uint32_t pSqrtTBL[256];                                // mantissa bits 16..22 in place

void CreateTrigTables() {
    for (int i = 0; i < kTrigEntries; ++i) {
        // 0.00078539824 is pi/4000, so twice it is one step of the table; the last entry is set
        // from kTwoPi itself instead of 4000 accumulated steps.
        const float a = i == kTrigEntries - 1 ? kTwoPi : 2.0f * (float(i) * 0.00078539824f);
        pSinTBL[i] = float(std::sin(double(a)));
        pCosTBL[i] = float(std::cos(double(a)));
        pTanTBL[i] = float(std::tan(double(a)));
    }
    pATanTBL[0] = 0.0f;
    for (int i = 1; i < kATanEntries; ++i) {
        // x is 10000/i, so atan2(10, x) is atan(i/1000): entry 500 holds atan(0.5), about 0.4636,
        // and entry 1000 holds pi/4.
        const float x = (10.0f / float(i)) * 1000.0f;
        pATanTBL[i] = float(std::atan2(10.0, double(x)));
    }
}

uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float BitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The index is the top 7 mantissa bits; the lower half holds the mantissa bits of sqrt(1 + i/128)
// for an even exponent, the upper half those of sqrt(2(1 + i/128)) for an odd one. Both roots lie
// in [1, 2), so only mantissa bits are kept. For x = 2 (exponent 1, mantissa 0), MMSqrtFrom reads
// entry 128, the bits of sqrt 2 cut to 7 bits, under exponent 0.
void BuildSqrtTable() {
    for (uint32_t i = 0; i < 128; ++i) {
        const float m = BitsFloat(0x3F800000u | (i << 16)); // 1 + i/128
        pSqrtTBL[i]       = FloatBits(std::sqrt(m)) & 0x007F0000u;
        pSqrtTBL[128 + i] = FloatBits(std::sqrt(2.0f * m)) & 0x007F0000u;
    }
}

// Constructed once per entry point, because each holds its own static; Initialized is shared by
// all of them, so the tables are built on whichever first call comes first and never rebuilt.
class CGuaranteeInited {
public:
    CGuaranteeInited() {
        static int Initialized = 0;
        if (Initialized == 0) {
            CreateTrigTables();
            BuildSqrtTable();
            Initialized = 1;
        }
    }
};

// Wraps the angle into [0, 2pi] and answers its table index, 0 to 4000.
inline int32_t TrigIndex(float a) {
    // A negative angle is lifted by one turn more than the floor of its turn count, so it ends
    // non-negative: -7 gives k = 1 and -7 + 2 * 2pi, about 5.566.
    if (a < 0.0f) {
        if (a > -kLargestReducibleAngle) {
            const int32_t k = MMFloorFloatToLong(a * -kTurnsPerRadian);
            a = a + (float(k) * kTwoPi + kTwoPi);
        } else {
            a = 0.0f;                                  // -inf or beyond any meaning
        }
    } else if (a > kTwoPi) {
        if (a < kLargestReducibleAngle) {
            const int32_t k = MMFloorFloatToLong(a * kTurnsPerRadian);
            a = a - float(k) * kTwoPi;
        } else {
            a = 0.0f;                                  // +inf or beyond any meaning
        }
    } else if (!(a >= 0.0f)) {
        return 0;                                      // NaN
    }
    // Rounding in the reduction can leave the angle a hair outside [0, 2pi]; the clamp keeps the
    // index within 0..4000.
    if (a < 0.0f)
        a = 0.0f;
    else if (a > kTwoPi)
        a = kTwoPi;
    // Truncates: -1 wraps to about 5.2832 and reads entry 3363.
    return int32_t(a * kIndexPerRadian);
}

} // namespace

float MMSin(float angle) {
    static CGuaranteeInited guard;
    return pSinTBL[TrigIndex(angle)];
}

float MMCos(float angle) {
    static CGuaranteeInited guard;
    return pCosTBL[TrigIndex(angle)];
}

float MMTan(float angle) {
    static CGuaranteeInited guard;
    return pTanTBL[TrigIndex(angle)];
}

void MMSinCos(float angle, float* sine, float* cosine) {
    static CGuaranteeInited guard;
    const int32_t i = TrigIndex(angle);
    *sine = pSinTBL[i];
    *cosine = pCosTBL[i];
}

float MMATan2(float y, float x) {
    static CGuaranteeInited guard;
    // Axis cases bypass the table; x at or below 0 with y = 0 answers pi.
    if (y == 0.0f)
        return x > 0.0f ? 0.0f : kPi;
    if (x == 0.0f)
        return y > 0.0f ? kHalfPi : -kHalfPi;
    const float ax = FAbs(x);
    const float ay = FAbs(y);
    const bool xLarger = ax > ay;
    // The smaller magnitude over the larger keeps the ratio in [0, 1], the range of the table; y =
    // 1, x = 2 gives 0.5.
    float r = xLarger ? ay / ax : ax / ay;
    if (!(r <= 1.0f)) {
        // Only NaN gets here: a NaN input, or both infinite (the diagonal).
        if (x != x || y != y)
            return x + y;
        r = 1.0f;
    }
    // Rounds to the nearest thousandth: r = 0.5 reads entry 500, t about 0.4636.
    const float t = pATanTBL[int32_t(r * 1000.0f + 0.5f)];
    // t is the angle against the larger axis; when y is larger the angle from the x axis is pi/2 -
    // t, and the signs of x and y then choose the quadrant.
    if (x > 0.0f) {
        if (y > 0.0f)
            return xLarger ? t : kHalfPi - t;
        return xLarger ? -t : t - kHalfPi;
    }
    if (y > 0.0f)
        return xLarger ? kPi - t : kHalfPi + t;
    return xLarger ? t - kPi : -kHalfPi - t;
}

float MMSqrt(float x) {
    static CGuaranteeInited guard;
    return MMSqrtFrom(pSqrtTBL, x);
}

const uint32_t* MMSqrtTable() {
    static CGuaranteeInited guard;
    return pSqrtTBL;
}

// Truncate, then step by one. Rounding half away from zero before the step
// would be one off for odd whole numbers from 2^23 to 2^24, where x + 0.5
// rounds to the next even number; truncation is exact for every float.
int32_t MMFloorFloatToLong(float x) {
    // Out of range, the processor's conversion saturates (NaN to the lowest).
    if (!(x >= -2147483648.0f))
        return INT32_MIN;
    if (x >= 2147483648.0f)
        return INT32_MAX;
    const int32_t n = int32_t(x);
    // Truncation moves toward zero, so negative non-integers need one step down: -1.5 truncates to
    // -1, which is above -1.5, giving -2; 2.5 gives 2.
    return float(n) > x ? n - 1 : n;
}

float MMFloor(float x) {
    return float(MMFloorFloatToLong(x));
}

int32_t MMCeilFloatToLong(float x) {
    if (!(x >= -2147483648.0f))
        return INT32_MIN;
    if (x >= 2147483648.0f)
        return INT32_MAX;
    const int32_t n = int32_t(x);
    // The mirror of floor: 1.5 truncates to 1, below 1.5, giving 2; -1.5 gives -1.
    return float(n) < x ? n + 1 : n;
}

float MMCeil(float x) {
    return float(MMCeilFloatToLong(x));
}

uint32_t MMGetNumBitsUsed(uint32_t v) {
    // __builtin_clz is undefined for 0, hence the test; 5 has 29 leading zeros, giving 3.
    return v == 0 ? 0 : 32 - uint32_t(__builtin_clz(v));
}

int32_t GetShift(uint32_t v) {
    return int32_t(MMGetNumBitsUsed(v)) - 1;
}

int Intersect2D(float x1, float y1, float x2, float y2,
                float x3, float y3, float x4, float y4,
                float* x, float* y, CCalculateIntersectionPoint mode) {
    // With b = p3 - p4 and c = p1 - p3, d/f is the parameter along the first segment (0 at p1, 1
    // at p2) and e/f the parameter along the second (0 at p3, 1 at p4).
    const float ax = x2 - x1, ay = y2 - y1;
    const float bx = x3 - x4, by = y3 - y4;
    const bool segments = mode == kIntersectSegments;

    if (segments) {
        // Cheap rejection on the bounding intervals; touching ends still overlap.
        float lo1 = x1, hi1 = x2, lo2 = x3, hi2 = x4;
        if (lo1 > hi1) swap(lo1, hi1);
        if (lo2 > hi2) swap(lo2, hi2);
        if (hi1 < lo2 || hi2 < lo1)
            return 0;
        lo1 = y1; hi1 = y2; lo2 = y3; hi2 = y4;
        if (lo1 > hi1) swap(lo1, hi1);
        if (lo2 > hi2) swap(lo2, hi2);
        if (hi1 < lo2 || hi2 < lo1)
            return 0;
    }

    const float cx = x1 - x3, cy = y1 - y3;
    const float f = ay * bx - ax * by;
    const float d = by * cx - bx * cy;
    const float e = ax * cy - ay * cx;

    // Both parameters must lie in [0, 1]; comparing d and e with f on f's side tests that without
    // dividing. Example: (0,0)-(2,2) against (0,2)-(2,0) gives f = -8, d = -4, e = -4, so both are
    // 0.5 and the point written is (1, 1).
    if (segments) {
        if (f > 0.0f) {
            if (d < 0.0f || d > f || e < 0.0f || e > f)
                return 0;
        } else {
            if (d > 0.0f || d < f || e > 0.0f || e < f)
                return 0;
        }
    }

    // The threshold is absolute, not relative to the segment lengths; collinear segments, with d
    // and e both 0, pass the test above and end here.
    if (f > -0.01f && f < 0.01f)
        return 2;

    const float along = d * (1.0f / f);
    *x = std::fmaf(ax, along, x1);
    *y = std::fmaf(ay, along, y1);
    return 1;
}

int Intersect2DRay(float x1, float y1, float x2, float y2,
                   float x3, float y3, float x4, float y4,
                   float* x, float* y) {
    return Intersect2D(x1, y1, x2, y2, x3, y3, x4, y4, x, y, kIntersectLines);
}

int Intersect2DRay(float x1, float y1, float x2, float y2,
                   float* x, float* y,
                   float x3, float y3, float x4, float y4) {
    return Intersect2D(x1, y1, x2, y2, x3, y3, x4, y4, x, y, kIntersectLines);
}

float PointDistToLine(CFPoint* p, CFPoint* a, CFPoint* b) {
    const float dx = a->x - b->x;
    const float dy = a->y - b->y;
    const float length = float(std::sqrt(double(dx * dx + dy * dy)));
    // The 2-D cross product of b - a with p - a is the parallelogram area; dividing by the base
    // length leaves the height.
    return FAbs(dx * (p->y - a->y) - dy * (p->x - a->x)) / length;
}

float PointDistToLine(CFPoint* p, CFPoint* a, CFPoint* direction, float length) {
    // The result is the distance only when length is the length of direction itself.
    return FAbs(direction->x * (p->y - a->y) - direction->y * (p->x - a->x)) / length;
}

float GetBoundedAngle(float angle, float low, float high) {
    // At most one turn is added or taken away. With low 0 and high pi, 7 becomes about 0.717; -1
    // becomes about 5.283, still above high, so it is replaced by low.
    if (angle < low) {
        angle += kTwoPi;
        if (angle < low || !(angle < high))
            angle = low;
    }
    if (angle <= high)
        return angle;
    angle -= kTwoPi;
    if (angle < low || !(angle < high))
        return high;
    return angle;
}

float CalculatePointOnLine(float x1, float y1, float x2, float y2, float x) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    // A zero dx or dy answers y1; otherwise the line is extended past its ends: (0,0)-(2,4) at x =
    // 1 gives 2.
    if (dx == 0.0f || dy == 0.0f)
        return y1;
    return y1 + (x - x1) / dx * dy;
}

float CalculatePointOnMultiSegmentLine(float x1, float y1, float x2, float y2,
                                       float x3, float y3, float x) {
    // Points beyond x2 use the second segment, the rest, even those left of x1, the first.
    if (x > x2)
        return CalculatePointOnLine(x2, y2, x3, y3, x);
    return CalculatePointOnLine(x1, y1, x2, y2, x);
}

float EaseInOut(float t, float a, float b) {
    const float c = 0.31830987f;                       // 1/pi
    const float p = 2.0f * a * c;
    const float q = 2.0f * (1.0f - b) * c;
    float s;
    // Each sine part has slope 1 where it meets the linear middle (p * pi / 2a is 1), so speed
    // never jumps; dividing by the total makes t = 1 give 1. With 0.25 and 0.75, p = q, about
    // 0.159, the total is about 0.818, and t = 0.5 gives 0.409 / 0.818 = 0.5.
    if (t < a)
        s = p * (MMSin(t / a * kHalfPi - kHalfPi) + 1.0f);
    else if (t > b)
        s = p + (b - a) + q * MMSin((t - b) / (1.0f - b) * kHalfPi);
    else
        s = p + t - a;
    return s / (p + (b - a) + q);
}

float EaseInOut(float t, float ease) {
    return EaseInOut(t, ease, 1.0f - ease);
}

float BlendValue(float a, float b, float t) {
    const float v = a + (b - a) * t;
    // 0 to 3 at 0.5 gives 1.5, rounded to 2; -1.5 gives -2.
    return std::trunc(v >= 0.0f ? v + 0.5f : v - 0.5f);
}

float AdjustOldValueTowardNew(float oldValue, float newValue, float maxStep) {
    return oldValue + PinValue(newValue - oldValue, -maxStep, maxStep);
}
