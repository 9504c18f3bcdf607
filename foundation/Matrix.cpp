/*
 * Implements the CMatrix4X4 transforms: building them (zero, identity, translation, scale,
 * rotations), composing them with Multiply, inverting them by cofactors, and applying them to
 * points, directions and four-component vectors. Every builder overwrites the whole matrix, except
 * Rotate with an axis above 2, which leaves the upper 3x3 alone. PrepareMatrix and
 * PrepareInvMatrix chain single-axis rotations and a translation through Multiply, so their order
 * decides which transform applies first. UnitTest checks these pieces against one another by
 * sending vectors through random chains and round trips, and counts the misses.
 */
#include "foundation/Matrix.h"

#include "foundation/Platform.h"
#include "foundation/Rand.h"

#include <cmath>
#include <cstring>

void CMatrix4X4::Zero() {
    for (float& e : m)
        e = 0.0f;
}

void CMatrix4X4::Identity() {
    Zero();
    // The diagonal of a 4x4 in m[4 * row + column] sits at 4 * i + i, which gives 0, 5, 10 and 15.
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Identity comes first, so any rotation held before is lost. The offset goes in row 3 because a
// point is the row vector (x, y, z, 1), whose last component picks up m[12..14].
void CMatrix4X4::Translate(float x, float y, float z) {
    Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void CMatrix4X4::Translate(const CVector3D& t) {
    Translate(t.x, t.y, t.z);
}

// Only the diagonal is set, so no translation remains from earlier contents.
void CMatrix4X4::Scale(float x, float y, float z) {
    Zero();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    m[15] = 1.0f;
}

void CMatrix4X4::Rotate(unsigned axis, float angle) {
    // A zero angle skips the trigonometry and keeps s = 0 and c = 1 exactly, so axes 0..2 give an
    // exact identity.
    float s = 0.0f, c = 1.0f;
    if (angle != 0.0f) {
        s = float(std::sin(double(angle)));
        c = float(std::cos(double(angle)));
    }
    switch (axis) {
    case 0:
        SetElements(1, 0, 0, 0,
                    0, c, s, 0,
                    0, -s, c, 0,
                    0, 0, 0, 1);
        return;
    case 1:
        SetElements(c, 0, -s, 0,
                    0, 1, 0, 0,
                    s, 0, c, 0,
                    0, 0, 0, 1);
        return;
    // Example: angle pi/2 gives c about 0 and s = 1, so row 0 is (0, 1, 0, 0) and the point (1, 0,
    // 0) goes to (0, 1, 0).
    case 2:
        SetElements(c, s, 0, 0,
                    -s, c, 0, 0,
                    0, 0, 1, 0,
                    0, 0, 0, 1);
        return;
    // Only the last row is written here: the upper 3x3 and m[3], m[7], m[11] keep whatever they
    // held.
    default:
        m[12] = m[13] = m[14] = 0.0f;
        m[15] = 1.0f;
        return;
    }
}

void CMatrix4X4::Rotate(const CVector3D& axis, float angle) {
    float x = axis.x, y = axis.y, z = axis.z;
    const float length = axis.GetRadius();
    // A zero-length axis is used as it is. That leaves c on the diagonal of the 3x3 and zeros
    // elsewhere.
    if (length != 0.0f) {
        x = x / length;
        y = y / length;
        z = z / length;
    }
    const float s = float(std::sin(double(angle)));
    const float c = float(std::cos(double(angle)));
    const float t = 1.0f - c;
    // Rotation about a unit axis. Example: axis (0, 0, 2) normalises to (0, 0, 1), row 0 becomes
    // (c, -s, 0, 0), and (1, 0, 0) maps to (c, -s, 0).
    SetElements(t * x * x + c,     t * x * y - s * z, t * x * z + s * y, 0,
                t * x * y + s * z, t * y * y + c,     t * y * z - s * x, 0,
                t * x * z - s * y, t * y * z + s * x, t * z * z + c,     0,
                0, 0, 0, 1);
}

void CMatrix4X4::PrepareMatrix(float tx, float ty, float tz, float rx, float ry, float rz,
                               float, float, float) {
    // Rotate on axes 0..2 and Translate each write all 16 elements, so reusing step carries
    // nothing over from one use to the next. The three scale arguments are unnamed and never read.
    CMatrix4X4 r, step;
    r.Rotate(0u, rx);
    step.Rotate(1u, ry);
    r.Multiply(step);
    step.Rotate(2u, rz);
    r.Multiply(step);
    step.Translate(tx, ty, tz);
    // With row vectors the left factor applies first: a point is turned about x, then y, then z,
    // and is translated last. The old contents of this are not read.
    Multiply(r, step);
}

void CMatrix4X4::PrepareMatrix(const CVector3D* t, const CVector3D* r, const CVector3D* s) {
    PrepareMatrix(t->x, t->y, t->z, r->x, r->y, r->z, s->x, s->y, s->z);
}

void CMatrix4X4::PrepareInvMatrix(float tx, float ty, float tz, float rx, float ry, float rz,
                                  float, float, float) {
    // The reverse of PrepareMatrix: translate, then z, y and x. Since R(-a) undoes R(a), passing
    // negated values gives the inverse of PrepareMatrix's product.
    CMatrix4X4 r, step;
    r.Translate(tx, ty, tz);
    step.Rotate(2u, rz);
    r.Multiply(step);
    step.Rotate(1u, ry);
    r.Multiply(step);
    step.Rotate(0u, rx);
    Multiply(r, step);
}

void CMatrix4X4::PrepareInvMatrix(const CVector3D* t, const CVector3D* r, const CVector3D* s) {
    PrepareInvMatrix(t->x, t->y, t->z, r->x, r->y, r->z, s->x, s->y, s->z);
}

void CMatrix4X4::Multiply(const CMatrix4X4& a, const CMatrix4X4& b) {
    float out[16];
    // Entry (r, c) is row r of a dotted with column c of b.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum = std::fmaf(a.m[4 * r + k], b.m[4 * k + c], sum);
            out[4 * r + c] = sum;
        }
    }
    std::memcpy(m, out, sizeof m);                     // this may be a or b
}

void CMatrix4X4::Multiply(const CMatrix4X4& b) {
    // this = this.b, so b's transform applies after the one already held.
    const CMatrix4X4 a = *this;
    Multiply(a, b);
}

int CMatrix4X4::GetInverse(const CMatrix4X4& source) {
    float src[16], tmp[12], dst[16];
    // Cofactors taken on the transpose come out as the adjugate, already in the layout of the
    // inverse, so no transpose is needed at the end.
    for (int i = 0; i < 4; ++i) {                      // transpose into the work array
        src[i]      = source.m[i * 4];
        src[i + 4]  = source.m[i * 4 + 1];
        src[i + 8]  = source.m[i * 4 + 2];
        src[i + 12] = source.m[i * 4 + 3];
    }

    // Pair products of the lower two rows, then the cofactors of the upper two.
    tmp[0]  = src[10] * src[15];
    tmp[1]  = src[11] * src[14];
    tmp[2]  = src[9]  * src[15];
    tmp[3]  = src[11] * src[13];
    tmp[4]  = src[9]  * src[14];
    tmp[5]  = src[10] * src[13];
    tmp[6]  = src[8]  * src[15];
    tmp[7]  = src[11] * src[12];
    tmp[8]  = src[8]  * src[14];
    tmp[9]  = src[10] * src[12];
    tmp[10] = src[8]  * src[13];
    tmp[11] = src[9]  * src[12];

    dst[0]  = tmp[0] * src[5] + tmp[3] * src[6] + tmp[4]  * src[7];
    dst[0] -= tmp[1] * src[5] + tmp[2] * src[6] + tmp[5]  * src[7];
    dst[1]  = tmp[1] * src[4] + tmp[6] * src[6] + tmp[9]  * src[7];
    dst[1] -= tmp[0] * src[4] + tmp[7] * src[6] + tmp[8]  * src[7];
    dst[2]  = tmp[2] * src[4] + tmp[7] * src[5] + tmp[10] * src[7];
    dst[2] -= tmp[3] * src[4] + tmp[6] * src[5] + tmp[11] * src[7];
    dst[3]  = tmp[5] * src[4] + tmp[8] * src[5] + tmp[11] * src[6];
    dst[3] -= tmp[4] * src[4] + tmp[9] * src[5] + tmp[10] * src[6];
    dst[4]  = tmp[1] * src[1] + tmp[2] * src[2] + tmp[5]  * src[3];
    dst[4] -= tmp[0] * src[1] + tmp[3] * src[2] + tmp[4]  * src[3];
    dst[5]  = tmp[0] * src[0] + tmp[7] * src[2] + tmp[8]  * src[3];
    dst[5] -= tmp[1] * src[0] + tmp[6] * src[2] + tmp[9]  * src[3];
    dst[6]  = tmp[3] * src[0] + tmp[6] * src[1] + tmp[11] * src[3];
    dst[6] -= tmp[2] * src[0] + tmp[7] * src[1] + tmp[10] * src[3];
    dst[7]  = tmp[4] * src[0] + tmp[9] * src[1] + tmp[10] * src[2];
    dst[7] -= tmp[5] * src[0] + tmp[8] * src[1] + tmp[11] * src[2];

    // Pair products of the upper two rows, then the cofactors of the lower two.
    tmp[0]  = src[2] * src[7];
    tmp[1]  = src[3] * src[6];
    tmp[2]  = src[1] * src[7];
    tmp[3]  = src[3] * src[5];
    tmp[4]  = src[1] * src[6];
    tmp[5]  = src[2] * src[5];
    tmp[6]  = src[0] * src[7];
    tmp[7]  = src[3] * src[4];
    tmp[8]  = src[0] * src[6];
    tmp[9]  = src[2] * src[4];
    tmp[10] = src[0] * src[5];
    tmp[11] = src[1] * src[4];

    dst[8]   = tmp[0]  * src[13] + tmp[3]  * src[14] + tmp[4]  * src[15];
    dst[8]  -= tmp[1]  * src[13] + tmp[2]  * src[14] + tmp[5]  * src[15];
    dst[9]   = tmp[1]  * src[12] + tmp[6]  * src[14] + tmp[9]  * src[15];
    dst[9]  -= tmp[0]  * src[12] + tmp[7]  * src[14] + tmp[8]  * src[15];
    dst[10]  = tmp[2]  * src[12] + tmp[7]  * src[13] + tmp[10] * src[15];
    dst[10] -= tmp[3]  * src[12] + tmp[6]  * src[13] + tmp[11] * src[15];
    dst[11]  = tmp[5]  * src[12] + tmp[8]  * src[13] + tmp[11] * src[14];
    dst[11] -= tmp[4]  * src[12] + tmp[9]  * src[13] + tmp[10] * src[14];
    dst[12]  = tmp[2]  * src[10] + tmp[5]  * src[11] + tmp[1]  * src[9];
    dst[12] -= tmp[4]  * src[11] + tmp[0]  * src[9]  + tmp[3]  * src[10];
    dst[13]  = tmp[8]  * src[11] + tmp[0]  * src[8]  + tmp[7]  * src[10];
    dst[13] -= tmp[6]  * src[10] + tmp[9]  * src[11] + tmp[1]  * src[8];
    dst[14]  = tmp[6]  * src[9]  + tmp[11] * src[11] + tmp[3]  * src[8];
    dst[14] -= tmp[10] * src[11] + tmp[2]  * src[8]  + tmp[7]  * src[9];
    dst[15]  = tmp[10] * src[10] + tmp[4]  * src[8]  + tmp[9]  * src[9];
    dst[15] -= tmp[8]  * src[9]  + tmp[11] * src[10] + tmp[5]  * src[8];

    // Expansion along the first row of src, using the cofactors just found. For the identity,
    // tmp[0] = 1, dst[0] = 1 and det = 1.
    const float det = src[0] * dst[0] + src[1] * dst[1] + src[2] * dst[2] + src[3] * dst[3];
    // When det is 0, r is infinity and the result holds infinities or NaNs; the method still
    // answers 1.
    const float r = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        m[i] = dst[i] * r;                             // source may be this: read it all first
    return 1;
}

int CMatrix4X4::GetInverse() {
    const CMatrix4X4 source = *this;
    return GetInverse(source);
}

void CMatrix4X4::Transpose3X3() {
    for (int r = 0; r < 4; ++r) {
        // c starts at r + 1, so each off-diagonal pair is swapped once. Row 3 takes part too:
        // m[12] and m[3] trade places, moving the translation into column 3.
        for (int c = r + 1; c < 4; ++c) {
            const float t = m[4 * r + c];
            m[4 * r + c] = m[4 * c + r];
            m[4 * c + r] = t;
        }
    }
}

bool CMatrix4X4::Equals(const CMatrix4X4& other, float tolerance) const {
    for (int i = 0; i < 16; ++i) {
        // The band is inclusive. Written as a negated test, a NaN on either side also fails.
        if (!(m[i] >= other.m[i] - tolerance && m[i] <= other.m[i] + tolerance))
            return false;
    }
    return true;
}

bool CMatrix4X4::ValidateMatrix() const {
    // Only the last row is checked; the upper 3x3 can hold anything.
    return m[12] == 0.0f && m[13] == 0.0f && m[14] == 0.0f && m[15] == 1.0f;
}

void CMatrix4X4::TransformVector(CVector3D* out, const CVector3D& in) const {
    const float x = in.x, y = in.y, z = in.z;          // out may be &in
    // The point is (x, y, z, 1) times m, with the w column (m[3], m[7], m[11], m[15]) dropped.
    // Example: after Translate(10, 0, 0), the point (1, 2, 3) becomes (11, 2, 3).
    out->x = x * m[0] + y * m[4] + z * m[8]  + m[12];
    out->y = x * m[1] + y * m[5] + z * m[9]  + m[13];
    out->z = x * m[2] + y * m[6] + z * m[10] + m[14];
}

void CMatrix4X4::TransformVector(CVector3D* v) const {
    TransformVector(v, *v);
}

void CMatrix4X4::TransformVector3X3(CVector3D* out, const CVector3D& in) const {
    const float x = in.x, y = in.y, z = in.z;
    // The input is read as (x, y, z, 0), so row 3 (the translation) adds nothing.
    out->x = x * m[0] + y * m[4] + z * m[8];
    out->y = x * m[1] + y * m[5] + z * m[9];
    out->z = x * m[2] + y * m[6] + z * m[10];
}

void CMatrix4X4::TransformVector3X3(CVector3D* v) const {
    TransformVector3X3(v, *v);
}

void CMatrix4X4::TransformVector(float* v) const {
    // The components are copied first because the loop overwrites v while later columns still need
    // the old values.
    const float a0 = v[0], a1 = v[1], a2 = v[2], a3 = v[3];
    for (int c = 0; c < 4; ++c)
        v[c] = a0 * m[c] + a1 * m[4 + c] + a2 * m[8 + c] + a3 * m[12 + c];
}

void CMatrix4X4::SetElements(const float* sixteen) {
    // The 16 floats are row-major, element 4 * row + column.
    std::memcpy(m, sixteen, sizeof m);
}

void CMatrix4X4::SetElements(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7,
                             float e8, float e9, float e10, float e11, float e12, float e13, float e14,
                             float e15) {
    const float e[16] = {e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15};
    SetElements(e);
}

// ---------------------------------------------------------------------------
// Self-exercise

namespace {

const float kTwoPi = 6.28318530718f;

// A round trip misses when it lands farther off than float rounding of values of that size allows.
bool CameBack(const CVector3D& result, const CVector3D& expected, float scale) {
    // An absolute slack of 1e-3 plus 2e-5 per unit of scale. Example: a scale of 30000 allows
    // 0.601 per component.
    const float tolerance = 1e-3f + 2e-5f * scale;
    return std::fabs(result.x - expected.x) <= tolerance && std::fabs(result.y - expected.y) <= tolerance &&
           std::fabs(result.z - expected.z) <= tolerance;
}

float Magnitude(const CVector3D& v) {
    // The sum of absolute components serves as the size measure that widens the tolerance.
    return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
}

// Prepared matrix, its inverse by Cramer's rule and the prepared inverse must each bring v back.
int CountMissedRoundTrips(const CVector3D& t, const CVector3D& r, const CVector3D& v) {
    // one goes to the unused scale arguments. The negated t and r make PrepareInvMatrix build the
    // inverse of m.
    const CVector3D one(1, 1, 1), nt(-t.x, -t.y, -t.z), nr(-r.x, -r.y, -r.z);
    CMatrix4X4 m, inverse, prepared;
    m.PrepareMatrix(&t, &r, &one);
    inverse.GetInverse(m);
    prepared.PrepareInvMatrix(&nt, &nr, &one);
    CVector3D there, back;
    m.TransformVector(&there, v);
    // Errors grow with both the vector and the translation, so both feed the tolerance. The
    // function answers 0, 1 or 2.
    const float scale = Magnitude(v) + Magnitude(t);
    int missed = 0;
    inverse.TransformVector(&back, there);
    missed += !CameBack(back, v, scale);
    prepared.TransformVector(&back, there);
    missed += !CameBack(back, v, scale);
    return missed;
}

void Matrix4x4UnitTest() {
    // The count of misses from UnitTest is discarded here.
    CMatrix4X4::UnitTest();
}

} // namespace

int CMatrix4X4::UnitTest() {
    CRand rand;
    int missed = 0;

    // A chain of transforms: the product must move a vector as the steps do one by one.
    CMatrix4X4 product;
    // The chain starts from identity, so the product equals the steps alone.
    product.Identity();
    CVector3D start(rand.Rand(-100.0f, 100.0f), rand.Rand(-100.0f, 100.0f), rand.Rand(-100.0f, 100.0f));
    CVector3D stepped = start;
    float scale = Magnitude(start);
    const uint32_t steps = 4 + rand.Rand(10u);
    for (uint32_t i = 0; i < steps; ++i) {
        CMatrix4X4 step;
        // Each step is either a large translation or a single-axis rotation of at least 0.01
        // radian.
        if (rand.Rand(2u)) {
            const CVector3D t(rand.Rand(-10000.0f, 10000.0f), rand.Rand(-10000.0f, 10000.0f),
                              rand.Rand(-10000.0f, 10000.0f));
            step.Translate(t);
            scale += Magnitude(t);
        } else {
            step.Identity();
            step.Rotate(rand.Rand(3u), rand.Rand(0.01f, kTwoPi));
        }
        // product = product.step applies the steps in the order they were made, matching how
        // stepped is moved one step at a time.
        product.Multiply(step);
        step.TransformVector(&stepped);
    }
    CVector3D moved;
    product.TransformVector(&moved, start);
    // Every translation adds to scale, since the rounding error of the product grows with the
    // distances moved.
    missed += !CameBack(moved, stepped, scale);

    // Each row holds a translation, Euler angles in radians and a test vector. The rows cover
    // zero, quarter, half and full turns, as well as large and tiny offsets.
    static const float kFixed[14][9] = {
        // translation,          rotation,                  vector
        { 0, 0, 0,              0, 0, 0,                   1, 2, 3 },
        { 10, 0, 0,             0, 0, 0,                   0, 0, 0 },
        { 0, -20, 0,            0, 0, 0,                   5, 5, 5 },
        { 0, 0, 30,             0, 0, 0,                   -1, 0, 1 },
        { 0, 0, 0,              1.5707963f, 0, 0,          0, 1, 0 },
        { 0, 0, 0,              0, 1.5707963f, 0,          1, 0, 0 },
        { 0, 0, 0,              0, 0, 1.5707963f,          1, 0, 0 },
        { 0, 0, 0,              3.1415927f, 3.1415927f, 0, 1, 1, 1 },
        { 100, 200, 300,        0.3f, -1.2f, 2.5f,         -7, 8, -9 },
        { -500, 7, 0.5f,        3.1f, 0.01f, -6.0f,        10, 20, 30 },
        { 10000, -10000, 10000, 0.01f, 0.01f, 0.01f,       1, -1, 1 },
        { 1, 2, 3,              6.2831853f, 0, 0,          4, 5, 6 },
        { -3, -2, -1,           -0.7f, 0.7f, -0.7f,        0.5f, 0.25f, 0.125f },
        { 0.001f, 0.002f, 0,    2, 4, 6,                   1000, -1000, 0 },
    };
    // Each row can add up to two misses: the Cramer inverse and the prepared inverse.
    for (const auto& c : kFixed)
        missed += CountMissedRoundTrips(CVector3D(c[0], c[1], c[2]), CVector3D(c[3], c[4], c[5]),
                                        CVector3D(c[6], c[7], c[8]));
    // 100 random cases drawn within the bounds passed to rand.Rand.
    for (int i = 0; i < 100; ++i) {
        const CVector3D t(rand.Rand(-10000.0f, 10000.0f), rand.Rand(-10000.0f, 10000.0f), rand.Rand(-10000.0f, 10000.0f));
        const CVector3D r(rand.Rand(0.0f, kTwoPi), rand.Rand(0.0f, kTwoPi), rand.Rand(0.0f, kTwoPi));
        const CVector3D v(rand.Rand(-1000.0f, 1000.0f), rand.Rand(-1000.0f, 1000.0f), rand.Rand(-1000.0f, 1000.0f));
        missed += CountMissedRoundTrips(t, r, v);
    }
    // At most 229: 1 for the chain, plus 2 for each of the 14 fixed rows and 100 random cases.
    return missed;
}

namespace {
// The object is built with the wrapper's address, so the count UnitTest returns is not kept here.
CKickStart KickStartMatrix4x4UnitTest(&Matrix4x4UnitTest);
}
