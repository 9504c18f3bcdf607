#pragma once
// A small 3-D kit: a line segment with unit direction, sphere and plane tests,
// reflection on a plane, an axis-aligned box, and an eight-cornered frustum
// that keeps its bounding box and covering integer rectangle up to date.

#include "foundation/Point.h"

class CMatrix4X4;

// A segment as start, unit direction and length; an empty one has a zero direction.
class CCollisionLineSegment3D {
public:
                CCollisionLineSegment3D(const CVector3D& start, const CVector3D& end);

    CVector3D   GetEnd() const                      { return m_Start + m_Direction * m_Length; }

    CVector3D   m_Start;
    CVector3D   m_Direction;
    float       m_Length;
};

class CMath3D {
public:
    // Optional outputs: normal (unit, from the centre to the hit) and t (distance along the segment).
    static bool LineSphereIntersection(const CCollisionLineSegment3D& segment, const CVector3D& centre,
                                       float radius, CVector3D* normal, float* t, bool startInsideCounts);
    // Plane: the points X with X . normal == d. 0 when the line is parallel to it.
    static int  ClipRayToPlane(const CVector3D& normal, float d, const CVector3D& from, const CVector3D& to,
                               CVector3D* point, float* t);
    // Keeps the part where X . normal - d >= 0; 0 when both ends lie behind.
    static int  ClipLineToPlane(const CVector3D& normal, float d, CVector3D* a, CVector3D* b);
    // v -= (1 + bounce)(v . normal) normal; optionally the squared normal speed.
    static void ReflectVector(CVector3D* v, const CVector3D& normal, float bounce, float* normalSpeedSquared);
};

// An axis-aligned box grown point by point; the first point sets both corners.
class CBox3D {
public:
                CBox3D();

    void        InitializeAsBoundingBox()           { m_HasBeenAddedTo = 0; } // forget all points
    bool        HasBeenAddedTo() const              { return m_HasBeenAddedTo != 0; }
    CVector3D   GetMinCorner() const                { return m_Min; }
    CVector3D   GetMaxCorner() const                { return m_Max; }

    void        AddPoint(const CVector3D& p);
    void        AddBox(const CBox3D& box);                    // its two corners
    void        ExpandToInclued(const CBox3D& box);           // its eight corners
    CVector3D   GetCorner(unsigned i) const;                  // bit 0 max x, bit 1 max y, bit 2 max z
    void        GetTransformedWorldSpaceBoundingBox(const CMatrix4X4& m, CBox3D* out) const;

private:
    CVector3D   m_Min;
    CVector3D   m_Max;
    uint32_t    m_HasBeenAddedTo;
};

// Eight vertices with their bounding box and the integer rectangle covering it in x and y.
class CFrustum3D {
public:
                CFrustum3D();                                 // all vertices at the origin

    void        SetVertex(unsigned i, const CVector3D& v);    // ignored for i > 7
    CVector3D   GetVertex(unsigned i) const;                  // the origin for i > 7
    void        GetMeanPosition(CVector3D* out) const;
    void        ScaleAboutMeanPosition(float s);
    void        Offset(const CVector3D& d);
    const CBox3D& GetBoundingBox() const            { return m_Box; }
    CRect       GetXYBounds() const                 { return m_XYBounds; }

private:
    void        Recompute();

    CVector3D   m_Vertices[8];
    CBox3D      m_Box;
    CRect       m_XYBounds;
};
