/*
 * Tests the 3D collision and bounds helpers: line segments, segment-against-sphere hits, clipping
 * to a plane, reflection, axis-aligned boxes and their transformed bounds, and a frustum's eight
 * vertices with their XY bounds. Each case builds its values directly and checks them with
 * ExpectNear, whose default tolerance is 1e-5.
 */
#include "foundation/Geometry3D.h"
#include "foundation/Matrix.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const CVector3D& v, float x, float y, float z, float tol = 1e-5f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// From (1,1,1) to (1,4,5) the delta is (0,3,4), so the length is 5 and the direction is
// (0,0.6,0.8). A zero-length segment gets length 0 and a zero direction.
TEST(Geometry3D, SegmentHasUnitDirection) {
    const CCollisionLineSegment3D s(CVector3D(1, 1, 1), CVector3D(1, 4, 5));
    EXPECT_EQ(s.m_Length, 5.0f);
    ExpectNear(s.m_Direction, 0, 0.6f, 0.8f);
    const CCollisionLineSegment3D empty(CVector3D(2, 2, 2), CVector3D(2, 2, 2));
    EXPECT_EQ(empty.m_Length, 0.0f);
    EXPECT_EQ(empty.m_Direction, CVector3D(0, 0, 0));
}

// t is a distance along the segment in world units and is checked only when hit is true.
struct SphereCase {
    CVector3D from, to;
    bool startInsideCounts;
    bool hitQuery;                                     // no outputs requested
    bool hit;                                          // with outputs
    float t;
    const char* what;
};

// The sphere has radius 2 around (10,0,0). A segment along x from 0 enters at x=8, so t is 8. One
// starting at 9 leaves at 12, so t is 3, unless startInsideCounts makes the start itself a hit at
// t 0. A segment wholly inside is a hit only when no outputs are asked for.
TEST(Geometry3D, LineAgainstSphere) {
    const CVector3D centre(10, 0, 0);
    const SphereCase cases[] = {
        {{0, 0, 0}, {20, 0, 0}, false, true, true, 8, "through the middle"},
        {{0, 3, 0}, {20, 3, 0}, false, false, false, 0, "passes above"},
        {{0, 0, 0}, {5, 0, 0}, false, false, false, 0, "stops short"},
        {{0, 0, 0}, {9, 0, 0}, false, true, true, 8, "ends inside"},
        {{9, 0, 0}, {30, 0, 0}, false, true, true, 3, "starts inside, leaves"},
        {{9, 0, 0}, {30, 0, 0}, true, true, true, 0, "starts inside and that counts"},
        {{9, 0, 0}, {11, 0, 0}, false, true, false, 0, "wholly inside"},
        {{20, 0, 0}, {40, 0, 0}, false, false, false, 0, "moving away"},
    };
    for (const SphereCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CCollisionLineSegment3D s(c.from, c.to);
        EXPECT_EQ(CMath3D::LineSphereIntersection(s, centre, 2, nullptr, nullptr, c.startInsideCounts),
                  c.hitQuery);
        float t = -1;
        // n starts at (9,9,9), so a reported hit must overwrite it with a unit normal.
        CVector3D n(9, 9, 9);
        EXPECT_EQ(CMath3D::LineSphereIntersection(s, centre, 2, &n, &t, c.startInsideCounts), c.hit);
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 1e-4f);
            EXPECT_NEAR(n.GetRadius(), 1.0f, 0.02f);
        }
    }
    // The normal points from the centre to the hit point.
    const CCollisionLineSegment3D s(CVector3D(0, 0, 0), CVector3D(20, 0, 0));
    CVector3D n;
    ASSERT_TRUE(CMath3D::LineSphereIntersection(s, centre, 2, &n, nullptr, false));
    ExpectNear(n, -1, 0, 0);
    // A start at the very centre still gets a unit normal.
    const CCollisionLineSegment3D fromCentre(centre, CVector3D(30, 0, 0));
    ASSERT_TRUE(CMath3D::LineSphereIntersection(fromCentre, centre, 2, &n, nullptr, true));
    // Tolerance 0: the normal must be exactly (1,0,0).
    ExpectNear(n, 1, 0, 0, 0);
}

// With normal up and distance 2, the plane is z=2. It cuts (0,0,0)→(4,0,8) a quarter of the way
// along, at (1,0,2) with t 0.25. A ray that stays at z=0 never reaches it and returns 0.
TEST(Geometry3D, PlaneClipping) {
    const CVector3D up(0, 0, 1);
    CVector3D p;
    float t = -1;
    EXPECT_EQ(CMath3D::ClipRayToPlane(up, 2, CVector3D(0, 0, 0), CVector3D(4, 0, 8), &p, &t), 1);
    ExpectNear(p, 1, 0, 2);
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_EQ(CMath3D::ClipRayToPlane(up, 2, CVector3D(0, 0, 0), CVector3D(4, 0, 0), &p, &t), 0);

    // Whichever end lies below z=1 is moved onto the plane, and the end above is kept, in either
    // order. A line wholly below returns 0, and an end lying on the plane, like (3,0,1), stays
    // where it is.
    CVector3D a(0, 0, 5), b(0, 0, -5);
    EXPECT_EQ(CMath3D::ClipLineToPlane(up, 1, &a, &b), 1);
    ExpectNear(a, 0, 0, 5);
    ExpectNear(b, 0, 0, 1);
    a.Set(0, 0, -5);
    b.Set(0, 0, 5);
    EXPECT_EQ(CMath3D::ClipLineToPlane(up, 1, &a, &b), 1);
    ExpectNear(a, 0, 0, 1);
    ExpectNear(b, 0, 0, 5);
    a.Set(0, 0, 0);
    b.Set(3, 0, 0.5f);
    EXPECT_EQ(CMath3D::ClipLineToPlane(up, 1, &a, &b), 0);
    a.Set(0, 0, 2);
    b.Set(3, 0, 1);
    EXPECT_EQ(CMath3D::ClipLineToPlane(up, 1, &a, &b), 1);
    ExpectNear(b, 3, 0, 1);
}

// Bounce 1 flips the part along the normal, turning (3,-4,0) into (3,4,0), and speed2 comes back
// as 16, that part squared. Bounce 0 removes the part along the normal.
TEST(Geometry3D, Reflection) {
    CVector3D v(3, -4, 0);
    float speed2 = -1;
    CMath3D::ReflectVector(&v, CVector3D(0, 1, 0), 1.0f, &speed2);
    ExpectNear(v, 3, 4, 0);
    EXPECT_FLOAT_EQ(speed2, 16.0f);
    v.Set(3, -4, 0);
    CMath3D::ReflectVector(&v, CVector3D(0, 1, 0), 0.0f, nullptr);
    ExpectNear(v, 3, 0, 0);                            // no bounce: slides along the plane
}

// The first point becomes both corners, and later points widen the box per axis. In GetCorner, bit
// 0 picks max x, bit 1 max y and bit 2 max z, so corner 5 is (5,5,6): max x and z, min y.
TEST(Geometry3D, BoxGrowsFromItsFirstPoint) {
    CBox3D box;
    EXPECT_FALSE(box.HasBeenAddedTo());
    box.AddPoint(CVector3D(5, 5, 5));                  // the origin of a new box is not kept
    EXPECT_TRUE(box.HasBeenAddedTo());
    ExpectNear(box.GetMinCorner(), 5, 5, 5, 0);
    box.AddPoint(CVector3D(-1, 7, 6));
    ExpectNear(box.GetMinCorner(), -1, 5, 5, 0);
    ExpectNear(box.GetMaxCorner(), 5, 7, 6, 0);
    ExpectNear(box.GetCorner(0), -1, 5, 5, 0);
    ExpectNear(box.GetCorner(5), 5, 5, 6, 0);
    ExpectNear(box.GetCorner(7), 5, 7, 6, 0);

    CBox3D other;
    other.AddPoint(CVector3D(10, 0, 0));
    // AddBox widens a box already started at (10,0,0), and ExpandToInclued on an empty box copies
    // the other box's corners.
    other.AddBox(box);
    ExpectNear(other.GetMinCorner(), -1, 0, 0, 0);
    ExpectNear(other.GetMaxCorner(), 10, 7, 6, 0);
    CBox3D third;
    third.ExpandToInclued(box);
    ExpectNear(third.GetMinCorner(), -1, 5, 5, 0);
    ExpectNear(third.GetMaxCorner(), 5, 7, 6, 0);
    // Resets the box to empty, so the next point replaces both corners.
    third.InitializeAsBoundingBox();
    EXPECT_FALSE(third.HasBeenAddedTo());
    third.AddPoint(CVector3D(1, 1, 1));
    ExpectNear(third.GetMaxCorner(), 1, 1, 1, 0);
}

// The box (0,0,0)-(2,1,1) gets a quarter turn about axis 2, which maps x in [0,2] to y in [0,2]
// and y in [0,1] to x in [-1,0]. The 10 on x then moves that to [9,10]. The in-place call gives
// the same result.
TEST(Geometry3D, TransformedBoundingBox) {
    CBox3D box;
    box.AddPoint(CVector3D(0, 0, 0));
    box.AddPoint(CVector3D(2, 1, 1));
    CMatrix4X4 m, r, t;
    r.Rotate(2u, 1.5707964f);
    t.Translate(10, 0, 0);
    m.Multiply(r, t);
    CBox3D out;
    box.GetTransformedWorldSpaceBoundingBox(m, &out);
    ExpectNear(out.GetMinCorner(), 9, 0, 0);
    ExpectNear(out.GetMaxCorner(), 10, 2, 1);
    box.GetTransformedWorldSpaceBoundingBox(m, &box);  // in place
    ExpectNear(box.GetMaxCorner(), 10, 2, 1);
}

// A new frustum has empty bounds. XY bounds round the float extents outward to whole numbers: x
// from -1.5 to 3.5 gives -2 to 4, and y from -0.25 to 2 gives -1 to 2.
TEST(Geometry3D, FrustumKeepsItsBounds) {
    CFrustum3D f;
    EXPECT_EQ(f.GetXYBounds(), CRect(0, 0, 0, 0));
    for (unsigned i = 0; i < 8; ++i)
        f.SetVertex(i, CVector3D((i & 1) ? 3.5f : -1.5f, (i & 2) ? 2.0f : -0.25f, float(i)));
    EXPECT_EQ(f.GetXYBounds(), CRect(-2, -1, 4, 2));
    CVector3D mean;
    f.GetMeanPosition(&mean);
    // The mean averages the eight vertices: x (-1.5+3.5)/2 = 1, y (-0.25+2)/2 = 0.875, z (0+…+7)/8
    // = 3.5.
    ExpectNear(mean, 1.0f, 0.875f, 3.5f);
    f.ScaleAboutMeanPosition(2.0f);
    // Vertex 1, (3.5,-0.25,1), doubles its offset from the mean to (6,-1.375,-1.5). The bounds
    // follow: y now runs from -1.375 to 3.125, which rounds to -2 and 4.
    ExpectNear(f.GetVertex(1), 6.0f, -1.375f, -1.5f);
    EXPECT_EQ(f.GetXYBounds(), CRect(-4, -2, 6, 4));
    f.Offset(CVector3D(10, 10, 0));
    EXPECT_EQ(f.GetXYBounds(), CRect(6, 8, 16, 14));
    f.SetVertex(8, CVector3D(1000, 1000, 1000));       // no such vertex: ignored
    EXPECT_EQ(f.GetXYBounds(), CRect(6, 8, 16, 14));
    // An out-of-range index reads back as the zero vector.
    EXPECT_EQ(f.GetVertex(8), CVector3D(0, 0, 0));
}

} // namespace
