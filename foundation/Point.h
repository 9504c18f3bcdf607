#pragma once
// Geometry value types: integer and float points (float points double as 2-D
// vectors), half-open rectangles, 3-D float vectors, and the clamp PinValue.
// All are plain values: no virtuals, no ownership, copied by value.

#include <cstdint>

// Clamp; the low test comes first, so a NaN float value gives high.
template <class T>
inline T PinValue(T value, T low, T high) {
    if (value < low)
        return low;
    if (value <= high)
        return value;
    return high;
}

template <class T>
inline void swap(T& a, T& b) {
    T t = a;
    a = b;
    b = t;
}

// A 2-D point; the float instance is also the 2-D vector of sprite motion.
// Angles are radians, 0 along +x and pi/2 along +y.
template <class T>
class CPoint2DTemplate {
public:
                CPoint2DTemplate() = default;                 // uninitialised, like a C struct
                CPoint2DTemplate(T ax, T ay) : x(ax), y(ay) {}

    void        Set(T ax, T ay)                     { x = ax; y = ay; }
    void        Minus(const CPoint2DTemplate& a, const CPoint2DTemplate& b) { x = a.x - b.x; y = a.y - b.y; }
    void        Minus(const CPoint2DTemplate* a, const CPoint2DTemplate* b) { x = a->x - b->x; y = a->y - b->y; }

    // Float instance only (defined in Point.cpp).
    float       GetLength() const;                            // sqrt taken in double precision
    void        Normalize();                                  // a zero vector stays unchanged
    float       NormalizeAndReturnLength();                   // length before; 0 for the zero vector
    float       GetAngle0To2PI() const;                       // [0, 2pi) from the C library's atan2
    float       GetAngle0To2PIFast() const;                   // the same from the atan table
    float       GetDeltaAngle(const CPoint2DTemplate& other) const; // signed turn to other, [-pi, pi]
    void        Rotate(float angle);                          // table sine and cosine; +x turns toward +y
    void        GetPerpendicularNormal(const CPoint2DTemplate& v); // unit (v.y, -v.x); (0, 1) for zero v

    bool        operator==(const CPoint2DTemplate& o) const   { return x == o.x && y == o.y; }
    bool        operator!=(const CPoint2DTemplate& o) const   { return x != o.x || y != o.y; }
    CPoint2DTemplate operator+(const CPoint2DTemplate& o) const { return CPoint2DTemplate(x + o.x, y + o.y); }
    CPoint2DTemplate operator-(const CPoint2DTemplate& o) const { return CPoint2DTemplate(x - o.x, y - o.y); }
    CPoint2DTemplate operator-() const                        { return CPoint2DTemplate(-x, -y); }
    CPoint2DTemplate operator*(T s) const                     { return CPoint2DTemplate(x * s, y * s); }
    CPoint2DTemplate& operator+=(const CPoint2DTemplate& o)   { x += o.x; y += o.y; return *this; }
    CPoint2DTemplate& operator-=(const CPoint2DTemplate& o)   { x -= o.x; y -= o.y; return *this; }
    CPoint2DTemplate& operator*=(T s)                         { x *= s; y *= s; return *this; }

    T           x;
    T           y;
};

template <> float CPoint2DTemplate<float>::GetLength() const;
template <> void  CPoint2DTemplate<float>::Normalize();
template <> float CPoint2DTemplate<float>::NormalizeAndReturnLength();
template <> float CPoint2DTemplate<float>::GetAngle0To2PI() const;
template <> float CPoint2DTemplate<float>::GetAngle0To2PIFast() const;
template <> float CPoint2DTemplate<float>::GetDeltaAngle(const CPoint2DTemplate<float>& other) const;
template <> void  CPoint2DTemplate<float>::Rotate(float angle);
template <> void  CPoint2DTemplate<float>::GetPerpendicularNormal(const CPoint2DTemplate<float>& v);

typedef CPoint2DTemplate<int32_t> CPoint;
typedef CPoint2DTemplate<float>   CFPoint;

// The nine reference points of a rectangle, row by row.
enum CPointRelativeToBoundingBox {
    kTopLeft = 0, kTopCenter, kTopRight,
    kMiddleLeft, kCenter, kMiddleRight,
    kBottomLeft, kBottomCenter, kBottomRight
};

// A half-open rectangle: left <= x < right, top <= y < bottom. Nothing ever
// normalises it; an inverted or flat rectangle holds no point. U is unused.
template <class T, class U>
class CRectTemplate {
public:
                CRectTemplate() = default;                    // uninitialised, like a C struct
                CRectTemplate(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    void        SetRect(T l, T t, T r, T b)         { left = l; top = t; right = r; bottom = b; }
    void        Set(T l, T t, T r, T b)             { SetRect(l, t, r, b); }
    void        SetRectXYWidthHeight(T x, T y, T w, T h) { SetRect(x, y, x + w, y + h); }
    void        SetWidth(T w)                       { right = left + w; }
    void        SetHeight(T h)                      { bottom = top + h; }
    void        SetSize(T w, T h)                   { SetWidth(w); SetHeight(h); }
    T           Width() const                       { return right - left; }   // not clamped at 0
    T           Height() const                      { return bottom - top; }

    void        OffsetRect(T dx, T dy)              { left += dx; right += dx; top += dy; bottom += dy; }
    void        InflateRect(T dx, T dy)             { left -= dx; top -= dy; right += dx; bottom += dy; }
    void        InflateRect(T d)                    { InflateRect(d, d); }

    void        GrowToInclude(T x, T y);                      // the point ends at most on an edge
    void        GrowToInclude(const CRectTemplate* other);    // bounding union; no rectangle is empty
    void        GrowToIncludeSupportEmpty(const CRectTemplate* other); // all-zero this becomes other
    bool        IsTouching(const CRectTemplate* other) const; // shared area, not just an edge
    bool        IntersectRect(const CRectTemplate* a, const CRectTemplate* b); // always written; true when non-empty

    bool        PtInRect(T x, T y) const            { return left <= x && x < right && top <= y && y < bottom; }
    template <class P>
    bool        PtInRect(const CPoint2DTemplate<P>* p) const { return PtInRect(T(p->x), T(p->y)); } // float to integer truncates
    void        GetPointRelativeToBoundingBox(CPointRelativeToBoundingBox where, CPoint2DTemplate<T>* out) const;

    bool        operator==(const CRectTemplate& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool        operator!=(const CRectTemplate& o) const { return !(*this == o); }

    T           left;
    T           top;
    T           right;                                        // exclusive
    T           bottom;                                       // exclusive
};

typedef CRectTemplate<int32_t, uint32_t> CRect;
typedef CRectTemplate<float, float>      CFRect;

// A 3-D float vector for the 3-D helpers and the 4x4 matrix.
template <class T>
class CVector3DTemplate {
public:
                CVector3DTemplate() = default;                // uninitialised, like a C struct
                CVector3DTemplate(T ax, T ay, T az) : x(ax), y(ay), z(az) {}

    void        Set(T ax, T ay, T az)               { x = ax; y = ay; z = az; }
    void        Zero()                              { x = y = z = 0; }
    float       GetRadius() const;                            // length, sqrt in double precision
    T           Dot(const CVector3DTemplate& o) const { return x * o.x + y * o.y + z * o.z; }
    T           GetLengthSquared() const            { return x * x + y * y + z * z; }

    bool        operator==(const CVector3DTemplate& o) const  { return x == o.x && y == o.y && z == o.z; }
    bool        operator!=(const CVector3DTemplate& o) const  { return !(*this == o); }
    CVector3DTemplate operator+(const CVector3DTemplate& o) const { return CVector3DTemplate(x + o.x, y + o.y, z + o.z); }
    CVector3DTemplate operator-(const CVector3DTemplate& o) const { return CVector3DTemplate(x - o.x, y - o.y, z - o.z); }
    CVector3DTemplate operator-() const                       { return CVector3DTemplate(-x, -y, -z); }
    CVector3DTemplate operator*(T s) const                    { return CVector3DTemplate(x * s, y * s, z * s); }
    CVector3DTemplate& operator+=(const CVector3DTemplate& o) { x += o.x; y += o.y; z += o.z; return *this; }
    CVector3DTemplate& operator-=(const CVector3DTemplate& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    CVector3DTemplate& operator*=(T s)                        { x *= s; y *= s; z *= s; return *this; }

    T           x;
    T           y;
    T           z;
};

template <> float CVector3DTemplate<float>::GetRadius() const;

typedef CVector3DTemplate<float> CVector3D;

// ---------------------------------------------------------------------------

template <class T, class U>
void CRectTemplate<T, U>::GrowToInclude(T x, T y) {
    if (x < left)   left = x;
    if (y < top)    top = y;
    if (x > right)  right = x;
    if (y > bottom) bottom = y;
}

template <class T, class U>
void CRectTemplate<T, U>::GrowToInclude(const CRectTemplate* other) {
    if (other->left < left)     left = other->left;
    if (other->top < top)       top = other->top;
    if (other->right > right)   right = other->right;
    if (other->bottom > bottom) bottom = other->bottom;
}

template <class T, class U>
void CRectTemplate<T, U>::GrowToIncludeSupportEmpty(const CRectTemplate* other) {
    if (left == 0 && top == 0 && right == 0 && bottom == 0)
        *this = *other;
    else
        GrowToInclude(other);
}

template <class T, class U>
bool CRectTemplate<T, U>::IsTouching(const CRectTemplate* o) const {
    const T l = left > o->left ? left : o->left;
    const T r = right < o->right ? right : o->right;
    const T t = top > o->top ? top : o->top;
    const T b = bottom < o->bottom ? bottom : o->bottom;
    return l < r && t < b;
}

template <class T, class U>
bool CRectTemplate<T, U>::IntersectRect(const CRectTemplate* a, const CRectTemplate* b) {
    // Read both before writing: this may be a or b.
    const T l = a->left > b->left ? a->left : b->left;
    const T t = a->top > b->top ? a->top : b->top;
    const T r = a->right < b->right ? a->right : b->right;
    const T bt = a->bottom < b->bottom ? a->bottom : b->bottom;
    SetRect(l, t, r, bt);
    return l < r && t < bt;
}

template <class T, class U>
void CRectTemplate<T, U>::GetPointRelativeToBoundingBox(CPointRelativeToBoundingBox where,
                                                        CPoint2DTemplate<T>* out) const {
    const unsigned w = unsigned(where);
    if (w > 8)
        return;
    const unsigned column = w % 3;
    const unsigned row = w / 3;
    out->x = column == 0 ? left : column == 1 ? T((left + right) / 2) : right;
    out->y = row == 0 ? top : row == 1 ? T((top + bottom) / 2) : bottom;
}
