/*
 * Pins the behaviour of CMatrix4X4 through its builders, products, inverses and vector transforms.
 * Vectors are rows multiplied on the left, so elements 12 to 14 hold the translation, rows 0 to 2
 * are the axes, and in a product the left matrix acts first. Each builder used here writes the
 * whole matrix, so no check depends on what an earlier call left behind. Small helpers build an
 * identity, transform a copy of a vector and compare its three components within a tolerance.
 */
#include "foundation/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr float kHalfPi = 1.5707964f;

CMatrix4X4 Identity() {
    CMatrix4X4 m;
    m.Identity();
    return m;
}

// v is taken by value, so the caller's vector is left as it was and the transformed copy comes
// back.
CVector3D Transformed(const CMatrix4X4& m, CVector3D v) {
    m.TransformVector(&v);
    return v;
}

// A tolerance of 0 demands exact equality; the default absorbs the float rounding of kHalfPi,
// which is not exactly a quarter turn.
void ExpectNear(const CVector3D& v, float x, float y, float z, float tol = 1e-5f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

TEST(Matrix4X4, BasicBuilders) {
    CMatrix4X4 m;
    m.Translate(1, 2, 3);
    ExpectNear(Transformed(m, CVector3D(10, 20, 30)), 11, 22, 33, 0);
    // With these calls, a pure translation and an all-zero matrix fail ValidateMatrix, while a
    // pure scale and the identity pass.
    EXPECT_FALSE(m.ValidateMatrix());
    // Scale replaces the translation rather than composing with it: (1,1,1) comes out as (2,3,4)
    // with no +1, +2, +3 added.
    m.Scale(2, 3, 4);
    ExpectNear(Transformed(m, CVector3D(1, 1, 1)), 2, 3, 4, 0);
    EXPECT_TRUE(m.ValidateMatrix());
    m.Zero();
    EXPECT_FALSE(m.ValidateMatrix());
    for (float e : m.m)
        EXPECT_EQ(e, 0.0f);
    EXPECT_TRUE(Identity().ValidateMatrix());
}

TEST(Matrix4X4, SingleAxisRotationsTurnTheNextAxisIn) {
    CMatrix4X4 m;
    // Each Rotate call rebuilds the matrix, so every check sees one rotation at a time and the
    // zero-angle call below lands exactly on the identity.
    m.Rotate(2u, kHalfPi);
    ExpectNear(Transformed(m, CVector3D(1, 0, 0)), 0, 1, 0);
    m.Rotate(0u, kHalfPi);
    ExpectNear(Transformed(m, CVector3D(0, 1, 0)), 0, 0, 1);
    m.Rotate(1u, kHalfPi);
    ExpectNear(Transformed(m, CVector3D(0, 0, 1)), 1, 0, 0);
    m.Rotate(1u, 0.0f);                                // exactly 0: exact identity
    EXPECT_TRUE(m.Equals(Identity(), 0.0f));

    // Any other axis only resets the last row.
    float e[16];
    for (int i = 0; i < 16; ++i)
        e[i] = float(i + 1);
    m.SetElements(e);
    // Axis 7 is outside 0 to 2: elements 0 to 11 keep the values 1 to 12 set above, element 12
    // becomes 0 and element 15 becomes 1.
    m.Rotate(7u, 1.0f);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(m.m[i], e[i]) << i;
    EXPECT_EQ(m.m[12], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
}

TEST(Matrix4X4, AxisFormTurnsTheOtherWay) {
    CMatrix4X4 axisForm, single;
    // The axis-angle form turns the opposite way to the indexed form: a quarter turn about +z
    // sends x to -y, which matches Rotate(2u, -kHalfPi).
    axisForm.Rotate(CVector3D(0, 0, 1), kHalfPi);
    ExpectNear(Transformed(axisForm, CVector3D(1, 0, 0)), 0, -1, 0);
    single.Rotate(2u, -kHalfPi);
    EXPECT_TRUE(axisForm.Equals(single, 1e-6f));
    single.Rotate(2u, kHalfPi);
    // The two quarter turns differ by a half turn, so some element differs by far more than 0.5.
    EXPECT_FALSE(axisForm.Equals(single, 0.5f));

    // The axis need not be a unit vector; x and y axes match their single forms too.
    axisForm.Rotate(CVector3D(5, 0, 0), 0.7f);
    single.Rotate(0u, -0.7f);
    EXPECT_TRUE(axisForm.Equals(single, 1e-6f));
    // A negative axis flips the turn again: about -y by 0.7 equals the indexed form by +0.7,
    // whereas +x needed -0.7.
    axisForm.Rotate(CVector3D(0, -3, 0), 0.7f);
    single.Rotate(1u, 0.7f);
    EXPECT_TRUE(axisForm.Equals(single, 1e-6f));
}

TEST(Matrix4X4, ProductAppliesLeftFirst) {
    CMatrix4X4 t, r, tr, rt;
    t.Translate(1, 0, 0);
    r.Rotate(2u, kHalfPi);
    tr.Multiply(t, r);                                 // translate, then rotate
    rt.Multiply(r, t);                                 // rotate, then translate
    // Worked case: t moves the origin to (1,0,0), then a quarter turn about z takes it to (0,1,0);
    // in rt the rotation leaves the origin fixed and t then gives (1,0,0).
    ExpectNear(Transformed(tr, CVector3D(0, 0, 0)), 0, 1, 0);
    ExpectNear(Transformed(rt, CVector3D(0, 0, 0)), 1, 0, 0);
    CMatrix4X4 inPlace = t;
    // The one-argument Multiply post-multiplies: this becomes this times r, bit for bit the same
    // as tr.
    inPlace.Multiply(r);
    EXPECT_TRUE(inPlace.Equals(tr, 0.0f));
    inPlace = t;
    inPlace.Multiply(inPlace, r);                      // this may be an operand
    EXPECT_TRUE(inPlace.Equals(tr, 0.0f));
}

TEST(Matrix4X4, PreparedInverseUndoesPreparedMatrix) {
    const float cases[][6] = {
        {0, 0, 0, 0, 0, 0}, {10, -20, 30, 0.3f, -1.2f, 2.5f}, {-500, 7, 0.5f, 3.1f, 0.01f, -6.0f},
        {1, 2, 3, kHalfPi, kHalfPi, kHalfPi},
    };
    for (const auto& c : cases) {
        CMatrix4X4 m, inv, product;
        m.PrepareMatrix(c[0], c[1], c[2], c[3], c[4], c[5], 9, 9, 9);
        // Negating all six inputs gives the inverse of the prepared matrix, checked both ways
        // round within 2e-4 for zero, small, large and quarter-turn inputs.
        inv.PrepareInvMatrix(-c[0], -c[1], -c[2], -c[3], -c[4], -c[5], 9, 9, 9);
        product.Multiply(m, inv);
        EXPECT_TRUE(product.Equals(Identity(), 2e-4f)) << c[0] << " " << c[3];
        product.Multiply(inv, m);
        EXPECT_TRUE(product.Equals(Identity(), 2e-4f));

        const CVector3D t(c[0], c[1], c[2]), r(c[3], c[4], c[5]), s(1, 1, 1);
        CMatrix4X4 viaVectors;
        // The vector overloads with a unit scale vector must give exactly the matrix that the
        // float form gives when called as above.
        viaVectors.PrepareMatrix(&t, &r, &s);
        EXPECT_TRUE(viaVectors.Equals(m, 0.0f));
        const CVector3D nt = -t, nr = -r;
        viaVectors.PrepareInvMatrix(&nt, &nr, &s);
        EXPECT_TRUE(viaVectors.Equals(inv, 0.0f));
    }
    // The rotations come first, the translation last.
    CMatrix4X4 m;
    m.PrepareMatrix(5, 0, 0, 0, 0, kHalfPi, 1, 1, 1);
    // Worked case: x = (1,0,0) is first turned a quarter about z to (0,1,0) and only then moved by
    // (5,0,0), giving (5,1,0).
    ExpectNear(Transformed(m, CVector3D(1, 0, 0)), 5, 1, 0);
}

TEST(Matrix4X4, InverseTimesMatrixIsIdentity) {
    CMatrix4X4 translation, inv, expected;
    translation.Translate(1, 2, 3);
    inv.GetInverse(translation);
    expected.Translate(-1, -2, -3);
    EXPECT_TRUE(inv.Equals(expected, 1e-6f));

    std::mt19937 gen(1234);
    std::uniform_real_distribution<float> any(-10.0f, 10.0f);
    for (int round = 0; round < 50; ++round) {
        CMatrix4X4 m, i, product;
        // Seed 1234 makes the 50 matrices the same on every run.
        for (float& e : m.m)
            e = any(gen);
        for (int d = 0; d < 4; ++d)
            m.m[5 * d] += 40.0f;                       // well away from singular
        // GetInverse reports success with 1.
        EXPECT_EQ(i.GetInverse(m), 1);
        product.Multiply(m, i);
        EXPECT_TRUE(product.Equals(Identity(), 1e-4f)) << round;
        product.Multiply(i, m);
        EXPECT_TRUE(product.Equals(Identity(), 1e-4f)) << round;
        CMatrix4X4 self = m;
        // The no-argument form inverts in place and must match the two-argument result exactly.
        self.GetInverse();
        EXPECT_TRUE(self.Equals(i, 0.0f));
    }
    CMatrix4X4 singular;
    singular.Zero();
    EXPECT_EQ(singular.GetInverse(), 1);               // not detected
    // The inversion still writes a result, and its entries come out non-finite rather than as the
    // zeros that went in.
    EXPECT_FALSE(std::isfinite(singular.m[0]));
}

TEST(Matrix4X4, TransposeIsFullAndSelfInverse) {
    CMatrix4X4 m, original;
    for (int i = 0; i < 16; ++i)
        m.m[i] = float(i);
    original = m;
    // All sixteen elements are transposed, including the fourth row and column.
    m.Transpose3X3();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[4 * r + c], original.m[4 * c + r]);
    m.Transpose3X3();
    EXPECT_TRUE(m.Equals(original, 0.0f));
    // On this matrix Orthogonalize leaves every element exactly as it was.
    m.Orthogonalize();
    EXPECT_TRUE(m.Equals(original, 0.0f));
}

TEST(Matrix4X4, EqualsToleranceIsInclusive) {
    CMatrix4X4 a = Identity(), b = Identity();
    EXPECT_TRUE(a.Equals(b, 0.0f));
    b.m[7] = 0.5f;
    EXPECT_FALSE(a.Equals(b, 0.0f));
    // The comparison is inclusive: a difference of exactly 0.5 passes at tolerance 0.5 and fails
    // at 0.49.
    EXPECT_TRUE(a.Equals(b, 0.5f));
    EXPECT_FALSE(a.Equals(b, 0.49f));
}

TEST(Matrix4X4, VectorTransforms) {
    CMatrix4X4 m;
    m.SetElements(1, 2, 3, 4,
                  5, 6, 7, 8,
                  9, 10, 11, 12,
                  13, 14, 15, 16);
    CVector3D out;
    m.TransformVector(&out, CVector3D(1, 1, 1));
    // Worked numbers: each output sums one column over all four rows, e.g. 1+5+9+13 = 28, because
    // w is taken as 1 and row 3 is the translation.
    ExpectNear(out, 28, 32, 36, 0);                    // rows summed plus translation row
    m.TransformVector3X3(&out, CVector3D(1, 1, 1));
    // The 3X3 form leaves out row 3: 1+5+9 = 15.
    ExpectNear(out, 15, 18, 21, 0);
    CVector3D v(1, 0, 0);
    m.TransformVector3X3(&v);
    ExpectNear(v, 1, 2, 3, 0);
    float four[4] = {1, 0, 0, 2};
    // The four-element form uses w as given: 1 times row 0 plus 2 times row 3 gives 1+26 = 27
    // through 4+32 = 36.
    m.TransformVector(four);
    EXPECT_EQ(four[0], 27.0f);
    EXPECT_EQ(four[1], 30.0f);
    EXPECT_EQ(four[2], 33.0f);
    EXPECT_EQ(four[3], 36.0f);
    // The axis getters return the first three elements of rows 0, 1 and 2.
    m.GetXAxisVector(&v);
    ExpectNear(v, 1, 2, 3, 0);
    m.GetYAxisVector(&v);
    ExpectNear(v, 5, 6, 7, 0);
    m.GetZAxisVector(&v);
    ExpectNear(v, 9, 10, 11, 0);
    EXPECT_EQ(m.GetElements()[15], 16.0f);
}

} // namespace

// Runs the class's own static self-test five times; each run must return 0.
TEST(Matrix4X4, SelfExerciseBringsEveryRoundTripBack) {
    for (int run = 0; run < 5; ++run)
        EXPECT_EQ(CMatrix4X4::UnitTest(), 0) << run;
}
