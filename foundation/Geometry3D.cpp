/*
 * Collision and clipping tests on 3D segments, spheres and planes, with axis-aligned boxes and an
 * eight-vertex frustum. A CCollisionLineSegment3D stores a unit direction and a length, so sphere
 * hits report t as a distance along the segment. CBox3D grows point by point from its first point.
 * Each frustum mutator calls Recompute to keep the box and the integer XY bounds in step with the
 * vertices.
 */
#include "foundation/Geometry3D.h"

#include "foundation/Matrix.h"
#include "foundation/TableMath.h"

CCollisionLineSegment3D::CCollisionLineSegment3D(const CVector3D& start, const CVector3D& end)
    : m_Start(start), m_Direction(end - start), m_Length(0.0f) {
    m_Length = m_Direction.GetRadius();
    // A zero-length segment keeps a zero direction instead of dividing by zero.
    if (m_Length != 0.0f) {
        m_Direction.x = m_Direction.x / m_Length;
        m_Direction.y = m_Direction.y / m_Length;
        m_Direction.z = m_Direction.z / m_Length;
    } else {
        m_Direction.Zero();
    }
}

namespace {

// The unit vector from centre to p; left unscaled when p is the centre.
CVector3D UnitFrom(const CVector3D& centre, const CVector3D& p) {
    CVector3D n = p - centre;
    const float length = MMSqrt(n.GetLengthSquared());
    if (length != 0.0f)
        n *= 1.0f / length;
    return n;
}

} // namespace

bool CMath3D::LineSphereIntersection(const CCollisionLineSegment3D& segment, const CVector3D& centre,
                                     float radius, CVector3D* normal, float* t, bool startInsideCounts) {
    const CVector3D v = centre - segment.m_Start;
    // proj is the distance along the segment to the point nearest the centre.
    const float proj = v.Dot(segment.m_Direction);
    const float r2 = radius * radius;
    const float length = segment.m_Length;
    const bool wantOutput = normal != nullptr || t != nullptr;

    // Slab test: the sphere lies wholly before the start or past the end. Example: with length 10
    // and radius 2, proj -3 is rejected and proj 11 goes on.
    if (proj <= -radius || proj >= length + radius)
        return false;

    const float v2 = v.GetLengthSquared();
    const bool startInside = v2 < r2;
    if (startInside) {
        if (!wantOutput)
            return true;
        // A start inside reports t 0 and the outward normal at the start. It falls back to +x when
        // the start is the exact centre. Otherwise the exit point is searched for below.
        if (startInsideCounts) {
            if (t)
                *t = 0.0f;
            if (normal) {
                *normal = UnitFrom(centre, segment.m_Start);
                if (*normal == CVector3D(0.0f, 0.0f, 0.0f))
                    normal->Set(1.0f, 0.0f, 0.0f);
            }
            return true;
        }
    }

    if (length == 0.0f)
        return false;

    const bool endInside = (segment.GetEnd() - centre).GetLengthSquared() < r2;
    if (endInside && !wantOutput)
        return true;
    // The nearest line point lies off the segment and both ends are outside, so the segment
    // misses.
    if (!(proj >= 0.0f && proj < length) && !startInside && !endInside)
        return false;
    // Both ends are inside, so the surface is never crossed.
    if (startInside && endInside)
        return false;

    // d2 is the squared distance from the centre to the line, by Pythagoras.
    const float d2 = v2 - proj * proj;
    if (d2 >= r2)
        return false;
    if (!wantOutput)
        return true;

    // h is the half chord. When the entry lies behind the start, the exit is used. Example: proj
    // 5, r 2, d2 3 gives h 1 and hit 4; proj 1, d2 0 gives -1, so the exit at 3 is used.
    const float h = MMSqrt(r2 - d2);
    float hit = proj - h;
    if (hit < 0.0f)
        hit = proj + h;
    if (t)
        *t = hit;
    if (normal)
        *normal = UnitFrom(centre, segment.m_Start + segment.m_Direction * hit);
    return true;
}

int CMath3D::ClipRayToPlane(const CVector3D& normal, float d, const CVector3D& from, const CVector3D& to,
                            CVector3D* point, float* t) {
    const CVector3D dir = to - from;
    const float den = dir.Dot(normal);
    if (den == 0.0f)
        return 0;
    // The plane is normal·x = d, and along is the fraction of from-to, not limited to 0..1.
    // Example: normal +z, d 2, from z 0, to z 4 gives 0.5 and z 2. A parallel line returns 0 and
    // leaves point unwritten.
    const float along = (d - from.Dot(normal)) / den;
    *point = from + dir * along;
    if (t)
        *t = along;
    return 1;
}

int CMath3D::ClipLineToPlane(const CVector3D& normal, float d, CVector3D* a, CVector3D* b) {
    const float da = a->Dot(normal) - d;
    const float db = b->Dot(normal) - d;
    // The side kept is normal·x >= d.
    if (da >= 0.0f && db >= 0.0f)
        return 1;
    if (da < 0.0f && db < 0.0f)
        return 0;
    // The signs differ here, so the ray's denominator is nonzero and the clip always writes
    // crossing.
    CVector3D crossing;
    if (da >= 0.0f) {
        ClipRayToPlane(normal, d, *a, *b, &crossing, nullptr);
        *b = crossing;
    } else {
        ClipRayToPlane(normal, d, *b, *a, &crossing, nullptr);
        *a = crossing;
    }
    return 1;
}

void CMath3D::ReflectVector(CVector3D* v, const CVector3D& normal, float bounce, float* normalSpeedSquared) {
    const float speed = v->Dot(normal);
    if (normalSpeedSquared)
        *normalSpeedSquared = (normal * speed).GetLengthSquared();
    // For a unit normal, bounce 1 mirrors the velocity and bounce 0 removes the normal part.
    // Example: v (0,-3,0), normal +y, bounce 0.5 gives (0,1.5,0).
    const float k = (1.0f + bounce) * speed;
    *v -= normal * k;
}

CBox3D::CBox3D() : m_Min(0.0f, 0.0f, 0.0f), m_Max(0.0f, 0.0f, 0.0f), m_HasBeenAddedTo(0) {}

void CBox3D::AddPoint(const CVector3D& p) {
    // The first point sets both corners, so the box does not grow from the origin.
    if (!m_HasBeenAddedTo) {
        m_Min = p;
        m_Max = p;
        m_HasBeenAddedTo = 1;
        return;
    }
    if (p.x < m_Min.x) m_Min.x = p.x;
    if (p.y < m_Min.y) m_Min.y = p.y;
    if (p.z < m_Min.z) m_Min.z = p.z;
    if (p.x > m_Max.x) m_Max.x = p.x;
    if (p.y > m_Max.y) m_Max.y = p.y;
    if (p.z > m_Max.z) m_Max.z = p.z;
}

void CBox3D::AddBox(const CBox3D& box) {
    AddPoint(box.m_Min);
    AddPoint(box.m_Max);
}

void CBox3D::ExpandToInclued(const CBox3D& box) {
    for (unsigned i = 0; i < 8; ++i)
        AddPoint(box.GetCorner(i));
}

CVector3D CBox3D::GetCorner(unsigned i) const {
    // Bit 0 picks x, bit 1 picks y and bit 2 picks z. Corner 0 is the minimum, 7 is the maximum,
    // and 5 is (max.x, min.y, max.z).
    return CVector3D((i & 1) ? m_Max.x : m_Min.x,
                     (i & 2) ? m_Max.y : m_Min.y,
                     (i & 4) ? m_Max.z : m_Min.z);
}

void CBox3D::GetTransformedWorldSpaceBoundingBox(const CMatrix4X4& m, CBox3D* out) const {
    CBox3D box;
    // All eight corners are transformed because after rotation any of them can be extreme.
    for (unsigned i = 0; i < 8; ++i) {
        CVector3D corner = GetCorner(i);
        m.TransformVector(&corner);
        box.AddPoint(corner);
    }
    *out = box;                                        // out may be this
}

CFrustum3D::CFrustum3D() {
    for (CVector3D& v : m_Vertices)
        v.Zero();
    // Recompute runs so that the box and bounds are set even before any vertex is.
    Recompute();
}

void CFrustum3D::SetVertex(unsigned i, const CVector3D& v) {
    // Indices past 7 are ignored.
    if (i > 7)
        return;
    m_Vertices[i] = v;
    Recompute();
}

CVector3D CFrustum3D::GetVertex(unsigned i) const {
    return i > 7 ? CVector3D(0.0f, 0.0f, 0.0f) : m_Vertices[i];
}

void CFrustum3D::GetMeanPosition(CVector3D* out) const {
    CVector3D sum(0.0f, 0.0f, 0.0f);
    for (const CVector3D& v : m_Vertices)
        sum += v;
    *out = sum * 0.125f;
}

void CFrustum3D::ScaleAboutMeanPosition(float s) {
    CVector3D mean;
    GetMeanPosition(&mean);
    for (CVector3D& v : m_Vertices)
        v = mean + (v - mean) * s;
    Recompute();
}

void CFrustum3D::Offset(const CVector3D& d) {
    for (CVector3D& v : m_Vertices)
        v += d;
    Recompute();
}

void CFrustum3D::Recompute() {
    m_Box.InitializeAsBoundingBox();
    for (const CVector3D& v : m_Vertices)
        m_Box.AddPoint(v);
    const CVector3D lo = m_Box.GetMinCorner();
    const CVector3D hi = m_Box.GetMaxCorner();
    // The minimum is floored and the maximum ceiled, so the integer rectangle covers the extent.
    // Example: x from -1.5 to 2.2 gives -2 to 3.
    m_XYBounds.SetRect(MMFloorFloatToLong(lo.x), MMFloorFloatToLong(lo.y),
                       MMCeilFloatToLong(hi.x), MMCeilFloatToLong(hi.y));
}
