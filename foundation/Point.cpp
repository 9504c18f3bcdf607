#include "foundation/Point.h"

#include "foundation/TableMath.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi    = 3.1415927f;

// The sum stays single precision; only the root is taken in double.
inline float RootOf(float sum) {
    return float(std::sqrt(double(sum)));
}

// Brings an angle from atan2 into [0, 2pi); rounding can land a tiny negative
// angle on 2pi itself, which becomes 0.
inline float WrapAngle0To2PI(float a) {
    if (a < 0.0f)
        a = a + kTwoPi;
    if (a - kTwoPi >= 0.0f)
        a = a - kTwoPi;
    return a;
}

} // namespace

template <>
float CPoint2DTemplate<float>::GetLength() const {
    return RootOf(x * x + y * y);
}

template <>
void CPoint2DTemplate<float>::Normalize() {
    const float length = GetLength();
    if (length != 0.0f) {
        const float r = 1.0f / length;
        x *= r;
        y *= r;
    }
}

template <>
float CPoint2DTemplate<float>::NormalizeAndReturnLength() {
    const float length = GetLength();
    if (length != 0.0f) {
        const float r = 1.0f / length;
        x *= r;
        y *= r;
    }
    return length;
}

template <>
float CPoint2DTemplate<float>::GetAngle0To2PI() const {
    return WrapAngle0To2PI(float(std::atan2(double(y), double(x))));
}

template <>
float CPoint2DTemplate<float>::GetAngle0To2PIFast() const {
    return WrapAngle0To2PI(MMATan2(y, x));
}

template <>
float CPoint2DTemplate<float>::GetDeltaAngle(const CPoint2DTemplate<float>& other) const {
    float d = other.GetAngle0To2PI() - GetAngle0To2PI();
    if (d > kPi)
        d = d - kTwoPi;
    if (d < -kPi)
        d = d + kTwoPi;
    return d;
}

template <>
void CPoint2DTemplate<float>::Rotate(float angle) {
    // The tables are read at -angle; with x' = xc + ys this turns +x toward +y.
    float s, c;
    MMSinCos(-angle, &s, &c);
    const float nx = x * c + y * s;
    const float ny = y * c - x * s;
    x = nx;
    y = ny;
}

template <>
void CPoint2DTemplate<float>::GetPerpendicularNormal(const CPoint2DTemplate<float>& v) {
    const float length = RootOf(v.x * v.x + v.y * v.y);
    if (length == 0.0f) {
        x = 0.0f;
        y = 1.0f;
        return;
    }
    const float r = 1.0f / length;
    const float px = v.y;
    const float py = -v.x;
    x = px * r;
    y = py * r;
}

template <>
float CVector3DTemplate<float>::GetRadius() const {
    return RootOf(x * x + y * y + z * z);
}
