#pragma once
// Table-driven math for hot paths: sine, cosine and tangent to one step of
// 2pi/4000, arc tangent to a thousandth of the tangent, square roots to a 7-bit
// mantissa; the tables are built on first use. Beside them: float floor and
// ceiling, bit counting, 2-D segment and line intersection, easing, blending.

#include <cstdint>

template <class T> class CPoint2DTemplate;
typedef CPoint2DTemplate<float> CFPoint;

// Angles in radians. Out-of-turn angles are wrapped; NaN, infinite and
// absurdly large angles (magnitude 1e10 or more) read entry 0: sine 0,
// cosine 1, tangent 0.
float       MMSin(float angle);
float       MMCos(float angle);
float       MMTan(float angle);
void        MMSinCos(float angle, float* sine, float* cosine); // one index for both
float       MMATan2(float y, float x);                 // (-pi, pi]; (0, 0) gives pi; NaN in, NaN out
float       MMSqrt(float x);                           // 7-bit mantissa; x is 0 or positive and finite
const uint32_t* MMSqrtTable();                         // the built table MMSqrt reads, for MMSqrtFrom

// MMSqrt's bits from a table fetched once, for loops that take many roots
// (the call and its first-use check cost more than the root itself).
inline float MMSqrtFrom(const uint32_t* table, float x) {
    if (x == 0.0f)
        return 0.0f;
    const uint32_t bits = __builtin_bit_cast(uint32_t, x);
    const int32_t e = int32_t((bits >> 23) & 0xFFu) - 127;
    const uint32_t index = ((uint32_t(e) & 1u) << 7) | ((bits & 0x007FFFFFu) >> 16);
    const int32_t half = e >> 1;                       // arithmetic: rounds toward minus infinity
    return __builtin_bit_cast(float, (uint32_t(half + 127) << 23) | table[index]);
}

// Exact floor and ceiling for every float within 32 bits.
int32_t     MMFloorFloatToLong(float x);
float       MMFloor(float x);
int32_t     MMCeilFloatToLong(float x);
float       MMCeil(float x);

uint32_t    MMGetNumBitsUsed(uint32_t v);              // 0 for 0, 32 from 2^31 on
int32_t     GetShift(uint32_t v);                      // index of the highest set bit; -1 for 0

inline float FAbs(float v)                             { return __builtin_fabsf(v); }

enum CCalculateIntersectionPoint {
    kIntersectSegments = 0,                            // both segments as segments
    kIntersectLines    = 1                             // any other value: the infinite lines
};

// 0 no intersection, 1 point written, 2 parallel (|determinant| < 0.01, nothing written).
int         Intersect2D(float x1, float y1, float x2, float y2,
                        float x3, float y3, float x4, float y4,
                        float* x, float* y, CCalculateIntersectionPoint mode);
int         Intersect2DRay(float x1, float y1, float x2, float y2,
                           float x3, float y3, float x4, float y4,
                           float* x, float* y);        // infinite lines: 1 or 2
int         Intersect2DRay(float x1, float y1, float x2, float y2,
                           float* x, float* y,
                           float x3, float y3, float x4, float y4); // the same, outputs in the middle

float       PointDistToLine(CFPoint* p, CFPoint* a, CFPoint* b);   // a and b must differ
float       PointDistToLine(CFPoint* p, CFPoint* a, CFPoint* direction, float length);

float       GetBoundedAngle(float angle, float low, float high);   // moved by one turn into [low, high], else a bound
float       CalculatePointOnLine(float x1, float y1, float x2, float y2, float x);
float       CalculatePointOnMultiSegmentLine(float x1, float y1, float x2, float y2,
                                             float x3, float y3, float x);
float       EaseInOut(float t, float easeIn, float easeOut); // sine ease in over [0, easeIn], out over [easeOut, 1]
float       EaseInOut(float t, float ease);            // EaseInOut(t, ease, 1 - ease)
float       BlendValue(float a, float b, float t);     // a + (b - a) t rounded half away from zero
float       AdjustOldValueTowardNew(float oldValue, float newValue, float maxStep);
