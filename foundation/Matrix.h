#pragma once
// A 4x4 single-precision transform for 3-D points. Points are row vectors
// multiplied from the left, so the translation lies in m[12..14], rows 0..2
// are the images of the x, y and z axes, and a product A.B applies A first.

#include "foundation/Point.h"

class CMatrix4X4 {
public:
    void        Zero();
    void        Identity();
    void        Translate(float x, float y, float z);         // identity plus translation
    void        Translate(const CVector3D& t);
    void        Scale(float x, float y, float z);
    void        Rotate(unsigned axis, float angle);           // 0 x, 1 y, 2 z; other axes set the last row only
    void        Rotate(const CVector3D& axis, float angle);   // turns the opposite way to the single-axis form

    // this = Rx.Ry.Rz.T; the scale is accepted and not used.
    void        PrepareMatrix(float tx, float ty, float tz, float rx, float ry, float rz,
                              float sx, float sy, float sz);
    void        PrepareMatrix(const CVector3D* t, const CVector3D* r, const CVector3D* s);
    // this = T.Rz.Ry.Rx with the values as given: pass the negated ones for the inverse.
    void        PrepareInvMatrix(float tx, float ty, float tz, float rx, float ry, float rz,
                                 float sx, float sy, float sz);
    void        PrepareInvMatrix(const CVector3D* t, const CVector3D* r, const CVector3D* s);

    void        Multiply(const CMatrix4X4& a, const CMatrix4X4& b); // this = a.b (fused multiply-adds)
    void        Multiply(const CMatrix4X4& b);                // this = this.b
    int         GetInverse(const CMatrix4X4& m);              // Cramer's rule; singular m is not detected; answers 1
    int         GetInverse();
    void        Transpose3X3();                               // despite the name, the full 4x4 transpose
    void        Orthogonalize()                     {}        // leaves the matrix unchanged
    bool        Equals(const CMatrix4X4& other, float tolerance) const;
    bool        ValidateMatrix() const;                       // no translation and m[15] == 1

    void        TransformVector(CVector3D* v) const;          // a point: 3x3 part plus translation
    void        TransformVector(CVector3D* out, const CVector3D& in) const;
    void        TransformVector3X3(CVector3D* v) const;       // a direction: 3x3 part only
    void        TransformVector3X3(CVector3D* out, const CVector3D& in) const;
    void        TransformVector(float* v) const;              // four-component row vector, in place

    void        GetXAxisVector(CVector3D* out) const { out->Set(m[0], m[1], m[2]); }
    void        GetYAxisVector(CVector3D* out) const { out->Set(m[4], m[5], m[6]); }
    void        GetZAxisVector(CVector3D* out) const { out->Set(m[8], m[9], m[10]); }

    void        SetElements(const float* sixteen);
    void        SetElements(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7,
                            float e8, float e9, float e10, float e11, float e12, float e13, float e14, float e15);
    float*      GetElements()                       { return m; }
    const float* GetElements() const                { return m; }
    void        Debug() const                       {}

    // Self-exercise run once at start-up: a random chain of transforms and the
    // prepared, inverted and prepared-inverse round trips on vectors. Answers
    // how many round trips missed their vector (0 when all came back).
    static int  UnitTest();

    float       m[16];                                        // m[4 * row + column]
};
