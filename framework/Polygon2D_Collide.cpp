// The swept polygon test: every vertex of the mover against the obstacle's
// edges, each edge a fat edge one unit thick with rounded ends, then the
// obstacle's vertices against the mover's edges with the move reversed. A
// contact is answered as the fraction of the move made before it, never as a
// penetration resolved afterwards. Nothing here allocates unless the
// collision recorder is on.

#include <algorithm>
#include <cmath>

#include "foundation/PerformanceMonitor.h"
#include "foundation/TableMath.h"
#include "framework/Polygon2D.h"
#include "framework/Polygon2D_Debug.h"

// Read only by IsTouching. When set, the bounds margin there grows from 1 to 4, and a last pass
// repeats the vertex-in-polygon tests with a nearness of 4.
bool CPolygon2D::s_CheckTooCloseWhenCheckingTouching = false;

namespace {

// The distance from an edge's segment at which a moving vertex is stopped. LineCollideFatEdge
// lifts the thick side by it and uses it as the radius of the rounded ends.
const float kFatEdgeWidth = 1.0f;
const float kReachMargin = 0.1f;                    // added to the reach and already-touching tests
// How far from an edge's segment any contact of a moving point can lie, with room for rounding.
const float kBand = kFatEdgeWidth + kReachMargin + 0.01f;

// Each monitor is a function-local static, built on its first call. The flag below makes those
// first calls happen during static initialisation.
CPerformanceMonitor& CollideMonitor() {
    static CPerformanceMonitor s_Monitor("Polygon2D_Collide", kPMonNotRecursive, 0.0f);
    return s_Monitor;
}
CPerformanceMonitor& CollideLineMonitor() {
    static CPerformanceMonitor s_Monitor("Polygon2D_CollideLine", kPMonNotRecursive, 0.0f);
    return s_Monitor;
}
CPerformanceMonitor& CollideCircleMonitor() {
    static CPerformanceMonitor s_Monitor("Polygon2D_CollideCircle", kPMonNotRecursive, 0.0f);
    return s_Monitor;
}
// Listed with the other monitors before the program starts.
const bool s_MonitorsListed = (CollideMonitor(), CollideLineMonitor(), CollideCircleMonitor(), true);

inline float Dot(const CFPoint& a, const CFPoint& b) {
    return a.x * b.x + a.y * b.y;
}

inline float LengthSquared(const CFPoint& v) {
    return v.x * v.x + v.y * v.y;
}

// The unit vector from a to b; (1, 0) when they coincide.
inline CFPoint UnitFromTo(const CFPoint& a, const CFPoint& b) {
    CFPoint d = b - a;
    const float length = sqrtf(LengthSquared(d));
    if (length == 0)
        return CFPoint(1, 0);
    return CFPoint(d.x / length, d.y / length);
}

}  // namespace

// ---------------------------------------------------------------------------
// The records

CCollideInputs::CCollideInputs()
    : m_Move(0, 0), m_Normal(0, 0), m_Length(0), m_Velocity(0, 0), m_Bounce(0), m_MinimumBounce(0), m_Friction(0),
      m_MinimumSlide(0) {}

// Delegating to the default constructor zeroes the extra data first. The bool from
// CalcNormalAndLength is dropped, so a zero move leaves a zero normal and length.
CCollideInputs::CCollideInputs(const CFPoint* from, const CFPoint* to) : CCollideInputs() {
    CalcNormalAndLength(from, to);
}

CCollideInputs::CCollideInputs(const CPoint* from, const CPoint* to) : CCollideInputs() {
    CalcNormalAndLength(from, to);
}

bool CCollideInputs::CalcNormalAndLength(const CFPoint* from, const CFPoint* to) {
    m_Move = *to - *from;
    return CalcNormalAndLengthInternal();
}

// The integer coordinates are subtracted as integers and only the difference is turned into float.
bool CCollideInputs::CalcNormalAndLength(const CPoint* from, const CPoint* to) {
    m_Move.Set(float(to->x - from->x), float(to->y - from->y));
    return CalcNormalAndLengthInternal();
}

bool CCollideInputs::CalcNormalAndLength(const CFPoint* move) {
    m_Move = *move;
    return CalcNormalAndLengthInternal();
}

// Normalises the move into m_Normal and keeps its length; for example, move (3, 4) gives length 5
// and normal (0.6, 0.8). A zero move returns false and leaves m_Normal at (0, 0) and m_Length at
// 0.
bool CCollideInputs::CalcNormalAndLengthInternal() {
    m_Normal = m_Move;
    m_Length = sqrtf(LengthSquared(m_Move));
    if (m_Length > 0) {
        m_Normal.x /= m_Length;
        m_Normal.y /= m_Length;
        return true;
    }
    return false;
}

void CCollideInputs::SetExtraData(const CFPoint& velocity, float bounce, float minimumBounce, float friction,
                                  float minimumSlide) {
    m_Velocity = velocity;
    m_Bounce = bounce;
    m_MinimumBounce = minimumBounce;
    m_Friction = friction;
    m_MinimumSlide = minimumSlide;
}

// Grows the rect toward the move by the move's extent plus one, rounded up, and by one on the
// other side. Example: length 10 and normal (0.6, -0.8) add 7 to the right, 1 to the left, 9 to
// the top and 1 to the bottom. A zero move widens each side by 1.
void CCollideInputs::ExpandRectForCollision(CRect* rect) const {
    if (m_Normal.x > 0) {
        rect->right += MMCeilFloatToLong(m_Length * m_Normal.x + 1);
        rect->left -= 1;
    } else {
        rect->left -= MMCeilFloatToLong(1 - m_Length * m_Normal.x);
        rect->right += 1;
    }
    if (m_Normal.y > 0) {
        rect->bottom += MMCeilFloatToLong(m_Length * m_Normal.y + 1);
        rect->top -= 1;
    } else {
        rect->top -= MMCeilFloatToLong(1 - m_Length * m_Normal.y);
        rect->bottom += 1;
    }
}

// The ratio starts at 1, the whole move, so a contact replaces it only if it comes before the end
// of the move.
CCollideOutputs::CCollideOutputs()
    : m_Ratio(1.0f), m_MoveToContact(0, 0), m_Normal(0, 0), m_ContactPoint(0, 0), m_NewVelocity(0, 0) {}

// Turns an answer found with the roles swapped, B's vertices moving by the reversed move against
// A's edges, back into A's frame. The move and the normal flip so they describe A's motion.
void CCollideOutputs::Negate() {
    m_MoveToContact = -m_MoveToContact;
    m_Normal = -m_Normal;
    // The obstacle's vertex stood a fat edge's width off the mover's face: step
    // back along the move and across the width onto the face.
    m_ContactPoint += m_MoveToContact;
    m_ContactPoint += m_Normal;
}

// ---------------------------------------------------------------------------
// Small geometry

bool LineCircleIntersectionFastAndLoose(const CFPoint* start, float length, const CFPoint* direction,
                                        const CFPoint* centre, float radius) {
    // A loose capsule test for a unit direction. The centre's projection must lie within radius of
    // the segment's extent, and its distance from the infinite line must be under radius. The ends
    // are squared off: with start (0,0), length 10, direction (1,0) and radius 2, centre (11.8,
    // 1.8) passes although it is 2.55 from the end.
    const CFPoint v = *centre - *start;
    const float p = Dot(v, *direction);
    return -radius < p && p < length + radius && radius * radius > LengthSquared(v) - p * p;
}

// An exact test of a segment with a unit direction against a circle, answered for the nearest part
// of the segment. That is the middle when the projection lies in [0, length), else the start, else
// the end. It outputs the unit normal from that nearest point toward the centre, the distance, and
// the position along the segment. With no normal pointer, a middle hit returns at once.
bool LineCircleIntersection(const CFPoint* start, float length, const CFPoint* direction, const CFPoint* centre,
                            float radius, CFPoint* normal, float* distance, float* along) {
    const CFPoint v = *centre - *start;
    const float p = Dot(v, *direction);
    const float v2 = LengthSquared(v);
    const float r2 = radius * radius;
    if (p <= -radius || p >= length + radius || r2 <= v2 - p * p)
        return false;
    if (p >= 0 && p < length) {
        if (!normal)
            return true;
        const CFPoint q = *start + *direction * p;
        if (along)
            *along = p;
        // 0.0001 is a squared distance, so centres within 0.01 of the line take the other branch,
        // where the direction toward the centre would be unreliable.
        if (v2 - p * p > 0.0001f) {
            *normal = UnitFromTo(q, *centre);
            if (distance)
                *distance = sqrtf(LengthSquared(*centre - q));
        } else {
            // The centre lies on the line: the side the normal of the segment gives.
            if (distance)
                *distance = 0;
            if (direction->x == 0 && direction->y == 0)
                normal->Set(0, 1);
            else
                normal->Set(direction->y, -direction->x);
        }
        return true;
    }
    // Outside the middle, the start is tried before the end. Each answers with along set to its
    // own position on the segment.
    if (v2 < r2) {
        if (normal)
            *normal = UnitFromTo(*start, *centre);
        if (distance)
            *distance = sqrtf(v2);
        if (along)
            *along = 0;
        return true;
    }
    const CFPoint end = *start + *direction * length;
    const float e2 = LengthSquared(*centre - end);
    if (e2 >= r2)
        return false;
    if (normal)
        *normal = UnitFromTo(end, *centre);
    if (distance)
        *distance = sqrtf(e2);
    if (along)
        *along = length;
    return true;
}

// Solves x^2 + c[1] x + c[0] = 0 by completing the square, giving -p plus or minus sqrt(p^2 -
// c[0]) with p = c[1] / 2. A discriminant that IsZero counts as one double root. Example: c = {-3,
// 2} gives p = 1 and d = 4, so the roots are 1 and -3.
int SolveQuadric(const float* c, float* roots) {
    const float p = c[1] / 2;
    const float d = p * p - c[0];
    if (IsZero(d)) {
        roots[0] = roots[1] = -p;
        return 1;
    }
    if (d < 0)
        return 0;
    const float s = sqrtf(d);
    roots[0] = s - p;
    roots[1] = -s - p;
    return 2;
}

// Returns the smaller root whether or not it is negative; callers screen negatives themselves.
// With no roots it returns 0.
float ClosestIntersection(const float* roots, int n) {
    if (n == 0)
        return 0;
    float best = roots[0];
    for (int i = 1; i < n; ++i)
        best = std::min(best, roots[i]);
    return best;
}

// Finds the distance from origin along direction at which the line first meets the circle, by
// solving |v + t direction|^2 = radius^2. The leading coefficient is taken as 1, so direction is
// expected to be a unit vector. A line that misses gives 0.
float Intersect(const CFPoint* centre, float radius, const CFPoint* origin, const CFPoint* direction) {
    const CFPoint v = *origin - *centre;
    const float c[2] = {LengthSquared(v) - radius * radius, 2 * Dot(*direction, v)};
    float roots[2];
    const int n = SolveQuadric(c, roots);
    return ClosestIntersection(roots, n);
}

// Intersects segment (x1,y1)-(x2,y2) with (x3,y3)-(x4,y4) by Cramer's rule: a/d is the fraction
// along the first segment and b/d the fraction along the second, both kept in [0, 1] whatever d's
// sign. It returns 0 for no meeting, 2 for near-parallel segments that pass the range checks
// (ratio untouched), and 1 with the ratio set. Example: (0,0)-(10,0) against (4,-1)-(4,1) gives d
// = 20, a = 8, ratio 0.4.
int GetClipRatio(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* ratio) {
    // Bounding intervals first; touching ends still overlap.
    if (std::max(x1, x2) < std::min(x3, x4) || std::max(x3, x4) < std::min(x1, x2))
        return 0;
    if (std::max(y1, y2) < std::min(y3, y4) || std::max(y3, y4) < std::min(y1, y2))
        return 0;
    const float ax = x2 - x1, ay = y2 - y1;
    const float bx = x3 - x4, by = y3 - y4;
    const float cx = x1 - x3, cy = y1 - y3;
    const float d = ay * bx - ax * by;
    const float a = by * cx - bx * cy;
    const float b = ax * cy - ay * cx;
    if (d > 0) {
        if (a < 0 || a > d || b < 0 || b > d)
            return 0;
    } else if (a < d || a > 0 || b < d || b > 0) {
        return 0;
    }
    if (d > -0.0001f && d < 0.0001f)
        return 2;
    *ratio = a / d;
    return 1;
}

// Sweeps point P by move M (unit direction D, length L) against fat edge E0-E1, with width w,
// normal N, unit direction T and length EL. *r carries in the earliest ratio so far and is lowered
// only by an earlier contact, which also sets m to the move to that contact and n to the normal
// there. The already-touching case can set *r to a depth between -w and 0.
bool LineCollideFatEdge(const CFPoint* P, const CFPoint* D, float L, const CFPoint* M, const CFPoint* E0,
                        const CFPoint* E1, float w, const CFPoint* N, const CFPoint* T, float EL, float* r,
                        CFPoint* m, CFPoint* n) {
    // Most edges are out of reach of the whole move.
    if (!LineCircleIntersectionFastAndLoose(E0, EL, T, P, L + w + kReachMargin))
        return false;

    // Already within the edge's width and moving in: stopped where it stands.
    CFPoint normal;
    float distance;
    if (LineCircleIntersection(E0, EL, T, P, w + kReachMargin, &normal, &distance, nullptr)) {
        // depth is how far inside the width the point already sits: 0 at a distance of w or more
        // (the margin zone), and -0.4 at distance 0.6. A point moving away, where Dot(D, normal)
        // >= 0, is not stopped, so it can slide off.
        const float depth = std::min(distance, w) - w;
        if (depth < *r && Dot(*D, normal) < 0) {
            *r = depth;
            m->Set(0, 0);
            *n = normal;
            return true;
        }
    }

    // Crossing the thick side.
    if (*r > 0) {
        // The side is the segment lifted by w along N. Only a crossing with a clip ratio below *r
        // counts; a parallel move (result 2) falls through to the ends.
        const CFPoint a = *E0 + *N * w, b = *E1 + *N * w;
        float c;
        if (GetClipRatio(P->x, P->y, P->x + M->x, P->y + M->y, a.x, a.y, b.x, b.y, &c) == 1 && c < *r) {
            *r = c;
            *m = *M * c;
            *n = *N;
            return true;
        }
    }

    // The rounded ends.
    const CFPoint* corner;
    // Only the first end whose circle the move path meets is swept, E0 before E1.
    if (LineCircleIntersection(P, L, D, E0, w, nullptr, nullptr, nullptr))
        corner = E0;
    else if (LineCircleIntersection(P, L, D, E1, w, nullptr, nullptr, nullptr))
        corner = E1;
    else
        return false;
    // t is a distance along D, so t / L turns it into a fraction of the move. A t of 0 or less,
    // which includes a missed line, gives no contact here. The normal points from the corner to
    // where the point stops.
    const float t = Intersect(corner, w, P, D);
    if (t > 0) {
        const float c = std::max(t / L, 0.0f);
        if (c < *r) {
            *r = c;
            *m = *M * c;
            *n = UnitFromTo(*corner, *P + *m);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// The swept test

bool CPolygon2D::BoundsTouching(const CFPoint* posA, const CPolygon2D* B, const CFPoint* posB, const CFPoint* move,
                                int32_t margin) const {
    // s and e are A's offset from B at the start and end of the move. A's bounds are stretched
    // over both, rounded outward and widened by margin, then overlapped strictly with B's bounds,
    // so rects that only share an edge do not touch. Example: A bounds 0..10, s.x = 0, e.x = 5.5
    // and margin 1 give -1..17 in x.
    const CFPoint s = *posA - *posB;
    const CFPoint e = *posA + *move - *posB;
    const int32_t left = m_Bounds.left + std::min(MMFloorFloatToLong(s.x), MMFloorFloatToLong(e.x)) - margin;
    const int32_t top = m_Bounds.top + std::min(MMFloorFloatToLong(s.y), MMFloorFloatToLong(e.y)) - margin;
    const int32_t right = m_Bounds.right + std::max(MMCeilFloatToLong(s.x), MMCeilFloatToLong(e.x)) + margin;
    const int32_t bottom = m_Bounds.bottom + std::max(MMCeilFloatToLong(s.y), MMCeilFloatToLong(e.y)) + margin;
    const CRect& b = B->m_Bounds;
    return std::max(left, b.left) < std::min(right, b.right) && std::max(top, b.top) < std::min(bottom, b.bottom);
}

// A's vertices sweep against B's facing edges first. The same out is then passed to B's vertices
// sweeping by the reversed move against A, so that pass replaces the answer only with an earlier
// contact. B needs at least two points to have an edge; A needs only one.
bool CPolygon2D::Collide(const CFPoint* posA, const CPolygon2D* B, const CFPoint* posB, const CCollideInputs* in,
                         CCollideOutputs* out) const {
    CMonitorScope scope(CollideMonitor());
    CDebugHoldCollide* record = s_DebugCollisions ? CDebugHoldCollide::BeginRecording(this, posA, B, posB, in) : nullptr;
    bool hit = false;
    if (m_Count && B->m_Count >= 2 && BoundsTouching(posA, B, posB, &in->m_Move, 1)) {
        hit = CollidePolyPoints(posA, B, posB, in, out);
        // A vertex already within an edge's width has its answer; otherwise the
        // obstacle's vertices may meet the mover's faces earlier.
        if (!hit || out->m_MoveToContact.x != 0 || out->m_MoveToContact.y != 0) {
            CCollideInputs reversed = *in;
            reversed.m_Move = -in->m_Move;
            reversed.m_Normal = -in->m_Normal;
            // Only a reverse pass that improved out is negated. An answer left from the first pass
            // stays in A's frame.
            if (B->CollidePolyPoints(posB, this, posA, &reversed, out)) {
                hit = true;
                out->Negate();
            }
        }
    }
    if (record)
        record->EndRecording(hit, out);
    return hit;
}

// Answers yes or no only. A contact in either pass ends the test, so the two passes are never
// compared.
bool CPolygon2D::CollideAny(const CFPoint* posA, const CPolygon2D* B, const CFPoint* posB,
                            const CCollideInputs* in) const {
    CCollideOutputs out;
    if (s_DebugCollisions)
        return Collide(posA, B, posB, in, &out);    // the recorder keeps the whole answer
    CMonitorScope scope(CollideMonitor());
    if (!m_Count || B->m_Count < 2 || !BoundsTouching(posA, B, posB, &in->m_Move, 1))
        return false;
    // Collide turns the sweep round only to find an earlier contact than A's vertices did.
    if (CollidePolyPoints(posA, B, posB, in, &out))
        return true;
    CCollideInputs reversed = *in;
    reversed.m_Move = -in->m_Move;
    reversed.m_Normal = -in->m_Normal;
    return B->CollidePolyPoints(posB, this, posA, &reversed, &out);
}

namespace {

// One edge placed in the world, with what every vertex tested against it shares.
struct CPlacedEdge {
    // Both ends are in world space. moveAcross and moveAlong give a vertex's height and along-edge
    // position after the move with one add each.
    CFPoint     e0;
    CFPoint     e1;
    CFPoint     normal;
    // The normal turned a quarter. CollideVertexWithEdge measures positions along it from e0 and
    // takes e1 to lie at length.
    CFPoint     direction;
    float       length;
    float       moveAcross;                         // the move along the normal
    float       moveAlong;                          // and along the edge
};

// Edge j runs from point j to point j + 1. Both points are moved into world space by position, and
// the move is projected once for every vertex tested against this edge.
inline void PlaceEdge(const CFPoint* points, const CPolygon2D::CEdge& edge, uint32_t j, const CFPoint* position,
                      const CCollideInputs* in, CPlacedEdge* out) {
    out->e0 = points[j] + *position;
    out->e1 = points[j + 1] + *position;
    out->normal.Set(edge.normalX, edge.normalY);
    out->direction.Set(-edge.normalY, edge.normalX);
    out->length = edge.length;
    out->moveAcross = Dot(in->m_Move, out->normal);
    out->moveAlong = Dot(in->m_Move, out->direction);
}

// One moving point against one fat edge; the earliest contact so far goes into out.
inline bool CollideVertexWithEdge(const CFPoint* vertex, const CCollideInputs* in, CCollideOutputs* out,
                                  const CPlacedEdge& e, CPolygon2D::CCheckIntersectionCallback* check) {
    // Every contact lies within the fat edge's reach of the segment: a path that stays
    // wholly above, below or beside that band cannot touch it, and most pairs end here.
    const CFPoint offset = *vertex - e.e0;
    // h is the height over the edge's line before and after the move. kBand is 1.11: the width 1,
    // plus margin 0.1, plus 0.01.
    const float h0 = Dot(offset, e.normal), h1 = h0 + e.moveAcross;
    if (std::min(h0, h1) > kBand || std::max(h0, h1) < -kBand)
        return false;
    // Coming from above, the path reaches the band no earlier than any contact it could make:
    // when that is not before the earliest contact found so far, this pair cannot win.
    if (h0 > kBand && h0 - kBand >= out->m_Ratio * (h0 - h1))
        return false;
    // t is the position along the edge from e0; the band extends the segment by kBand at each end
    // as well.
    const float t0 = Dot(offset, e.direction), t1 = t0 + e.moveAlong;
    if (std::min(t0, t1) > e.length + kBand || std::max(t0, t1) < -kBand)
        return false;
    // Where the path runs inside the band, it must also come beside the segment.
    if (h1 != h0) {
        // enterAt and leaveAt are the fractions of the move at which h crosses +kBand and -kBand.
        // Clipped to [0, 1], they bound the part of the path inside the band, and a and b are its
        // along-edge positions. Example: h0 = 3, h1 = -1, t0 = 0, t1 = 40 and length 10 put the
        // path inside the band from 0.4725 on, at 18.9 to 40, beyond 11.11, so the pair is
        // rejected. A move parallel to the edge skips this check.
        const float enterAt = (kBand - h0) / (h1 - h0), leaveAt = (-kBand - h0) / (h1 - h0);
        const float from = std::max(std::min(enterAt, leaveAt), 0.0f), to = std::min(std::max(enterAt, leaveAt), 1.0f);
        const float a = t0 + (t1 - t0) * from, b = t0 + (t1 - t0) * to;
        if (std::min(a, b) > e.length + kBand || std::max(a, b) < -kBand)
            return false;
    }
    // r starts at the best ratio so far, so LineCollideFatEdge reports only an earlier contact.
    float r = out->m_Ratio;
    CFPoint m, n;
    if (!LineCollideFatEdge(vertex, &in->m_Normal, in->m_Length, &in->m_Move, &e.e0, &e.e1, kFatEdgeWidth, &e.normal,
                            &e.direction, e.length, &r, &m, &n) ||
        r >= out->m_Ratio)
        return false;
    const CFPoint contact = *vertex + m;
    // The callback can veto a contact by the point where the vertex stops; after a veto, out is
    // left as it was.
    if (check && !check->CheckIntersection(&contact))
        return false;
    out->m_Ratio = r;
    out->m_MoveToContact = m;
    out->m_Normal = n;
    out->m_ContactPoint = contact;
    return true;
}

// Obstacles with up to this many edges facing the motion have them placed once per sweep.
const uint32_t kStagedEdges = 32;

}  // namespace

// Sweeps this polygon's leading vertices by in->m_Move against B's edges that face the motion,
// keeping in out the earliest contact over all pairs. It returns true only if some pair lowered
// out->m_Ratio. Up to 32 facing edges are placed once on the stack. With more, each vertex goes
// through B->CollideLine, which places the facing edges again for that vertex.
bool CPolygon2D::CollidePolyPoints(const CFPoint* posA, const CPolygon2D* B, const CFPoint* posB,
                                   const CCollideInputs* in, CCollideOutputs* out) const {
    if (B->m_Count < 2)
        return false;
    // The edges of B that face the motion, placed once for every vertex.
    CPlacedEdge staged[kStagedEdges];
    uint32_t facing = 0;
    bool allStaged = true;
    for (uint32_t j = 0; j + 1 < B->m_Count; ++j) {
        const CEdge& edge = B->m_pEdges[j];
        // An edge faces the motion when its normal opposes the move; for example, move (1, 0)
        // against normal (-1, 0). Edges parallel to the move are left out.
        if (in->m_Normal.x * edge.normalX + in->m_Normal.y * edge.normalY >= 0)
            continue;
        if (facing == kStagedEdges) {
            allStaged = false;
            break;
        }
        PlaceEdge(B->m_pPoints, edge, j, posB, in, &staged[facing++]);
    }
    if (!facing)
        return false;

    // When closed, the last point is not visited; vertex 0 instead takes the final edge as its
    // second neighbour.
    const bool closed = IsClosed();
    const uint32_t n = closed ? m_Count - 1 : m_Count;
    const bool hasEdges = m_Count >= 2;
    // Used only when hasEdges is true, where it is the index of the final edge.
    const uint32_t lastEdge = m_Count - 2;
    // B's edges lie inside its bounds: a vertex whose path stays farther than the
    // fat edge's reach from them cannot touch any of them.
    const CRect& bounds = B->m_Bounds;
    // B's bounds in world space, grown by kBand on every side; each vertex's swept box is compared
    // against them.
    const float left = float(bounds.left) + posB->x - kBand, right = float(bounds.right) + posB->x + kBand;
    const float top = float(bounds.top) + posB->y - kBand, bottom = float(bounds.bottom) + posB->y + kBand;
    const float moveLeft = std::min(in->m_Move.x, 0.0f), moveRight = std::max(in->m_Move.x, 0.0f);
    const float moveUp = std::min(in->m_Move.y, 0.0f), moveDown = std::max(in->m_Move.y, 0.0f);
    bool hit = false;
    for (uint32_t i = 0; i < n; ++i) {
        if (hasEdges) {
            // A vertex both of whose edges face away from the motion trails the shape.
            uint32_t e1, e2;
            // Vertex i sits between edges i - 1 and i. The first and last vertices of an open
            // polyline have only one edge, which is used twice.
            if (i == 0) {
                e1 = 0;
                e2 = closed ? lastEdge : 0;
            } else if (i > lastEdge) {
                e1 = e2 = lastEdge;                 // the far end of an open polyline
            } else {
                e1 = i - 1;
                e2 = i;
            }
            const CEdge& a = m_pEdges[e1];
            const CEdge& b = m_pEdges[e2];
            if (in->m_Normal.x * a.normalX + in->m_Normal.y * a.normalY < 0 &&
                in->m_Normal.x * b.normalX + in->m_Normal.y * b.normalY < 0)
                continue;
        }
        const CFPoint p = *posA + m_pPoints[i];
        // The box from the vertex's start to its end must reach B's widened bounds.
        if (p.x + moveRight < left || p.x + moveLeft > right || p.y + moveDown < top || p.y + moveUp > bottom)
            continue;
        if (!allStaged) {
            // kFacingEdgesOnly repeats the facing filter applied to the staged edges.
            if (B->CollideLine(posB, &p, in, out, kFacingEdgesOnly, nullptr))
                hit = true;
            continue;
        }
        for (uint32_t k = 0; k < facing; ++k)
            if (CollideVertexWithEdge(&p, in, out, staged[k], nullptr))
                hit = true;
    }
    return hit;
}

bool CPolygon2D::CollideLine(const CFPoint* posB, const CFPoint* vertex, const CCollideInputs* in,
                             CCollideOutputs* out, CCollideOptions options, CCheckIntersectionCallback* check) const {
    CMonitorScope scope(CollideLineMonitor());
    bool hit = false;
    // Edge j joins points j and j + 1, so m_Count points give m_Count - 1 edges, and fewer than
    // two give none. With kAllEdges, edges the move runs away from or along are tried as well.
    for (uint32_t j = 0; j + 1 < m_Count; ++j) {
        const CEdge& edge = m_pEdges[j];
        if (options != kAllEdges && in->m_Normal.x * edge.normalX + in->m_Normal.y * edge.normalY >= 0)
            continue;                               // the edge does not face the motion
        CPlacedEdge placed;
        PlaceEdge(m_pPoints, edge, j, posB, in, &placed);
        if (CollideVertexWithEdge(vertex, in, out, placed, check))
            hit = true;
    }
    return hit;
}

bool CPolygon2D::IsTouching(const CFPoint* posA, const CPolygon2D* B, const CFPoint* posB) const {
    // A null or empty B, or an empty A, never touches.
    if (!m_Count || !B || !B->m_Count)
        return false;
    // extra raises the bounds margin from 1 to 4 and, in the last pass, sets the nearness passed
    // to PointInPoly.
    const float extra = s_CheckTooCloseWhenCheckingTouching ? 3.0f : 0.0f;
    const CFPoint still(0, 0);
    if (!BoundsTouching(posA, B, posB, &still, MMCeilFloatToLong(extra + 1.0f)))
        return false;

    // Points of one polygon are moved into the other's local frame by aToB, so PointInPoly needs
    // no positions.
    const CFPoint aToB = *posA - *posB;             // A's local points into B's
    const uint32_t na = GetNumVertices(), nb = B->GetNumVertices();
    for (uint32_t i = 0; i < na; ++i)
        if (B->PointInPoly(m_pPoints[i].x + aToB.x, m_pPoints[i].y + aToB.y))
            return true;
    for (uint32_t i = 0; i < nb; ++i)
        if (PointInPoly(B->m_pPoints[i].x - aToB.x, B->m_pPoints[i].y - aToB.y))
            return true;

    // Any edge of A crossing any edge of B counts. Equal start points are checked first, on their
    // own.
    for (uint32_t i = 0; i + 1 < m_Count; ++i) {
        const CFPoint a0 = m_pPoints[i] + *posA, a1 = m_pPoints[i + 1] + *posA;
        for (uint32_t j = 0; j + 1 < B->m_Count; ++j) {
            const CFPoint b0 = B->m_pPoints[j] + *posB, b1 = B->m_pPoints[j + 1] + *posB;
            if (a0 == b0)
                return true;
            float x, y;
            if (Intersect2D(a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y, &x, &y, kIntersectSegments) == 1)
                return true;
        }
    }

    // Runs only after every exact test has failed, so from here nearness alone decides.
    if (s_CheckTooCloseWhenCheckingTouching) {
        const float nearBy = extra + 1.0f;
        for (uint32_t i = 0; i < na; ++i)
            if (B->PointInPoly(m_pPoints[i].x + aToB.x, m_pPoints[i].y + aToB.y, nearBy))
                return true;
        for (uint32_t i = 0; i < nb; ++i)
            if (PointInPoly(B->m_pPoints[i].x - aToB.x, B->m_pPoints[i].y - aToB.y, nearBy))
                return true;
    }
    return false;
}

// The polygon's bounds at position, then grown over the move by ExpandRectForCollision.
void CPolygon2D::GetCollideRect(const CFPoint* position, const CCollideInputs* in, CRect* out) const {
    GetBounds(position, out);
    in->ExpandRectForCollision(out);
}

// ---------------------------------------------------------------------------
// A circle against a polygon

bool CircleCollideEdge(const CFPoint* centre, float radius, float tolerance, const CFPoint* edgeStart,
                       const CFPoint* normal, const CFPoint* direction, float length, const CFPoint* move,
                       CCollideOutputs* out) {
    // Only a move into the edge (mn < 0) with the centre on the normal's side (h > 0) is tested. t
    // is the fraction of the move at which the centre's height falls to radius; for example, h =
    // 5, radius 2 and mn = -6 give t = 0.5. The contact counts only if the centre's projection at
    // that time lies on the segment.
    const float mn = Dot(*move, *normal);
    if (mn >= 0)
        return false;
    const CFPoint offset = *centre - *edgeStart;
    const float h = Dot(offset, *normal);           // height of the centre over the edge's line
    if (h <= 0)
        return false;
    const float t = (radius - h) / mn;
    if (t >= out->m_Ratio)
        return false;
    const float projection = Dot(offset + *move * t, *direction);
    if (projection < 0 || projection > length)
        return false;
    // For circles, m_ContactPoint is where the centre stops, not a point on the edge.
    if (t > 0) {
        out->m_Ratio = t;
        out->m_MoveToContact = *move * t;
        out->m_Normal = *normal;
        out->m_ContactPoint = *centre + out->m_MoveToContact;
        return true;
    }
    // t <= 0 means the centre already sits within radius of the line. Within tolerance of radius,
    // it is a resting contact at ratio 0: the centre is placed radius + tolerance off the line,
    // and MoveToContact reaches that spot. Deeper overlap gives no contact.
    if (FAbs(h - radius) <= tolerance) {
        out->m_Ratio = 0;
        out->m_Normal = *normal;
        out->m_ContactPoint = *edgeStart + *direction * projection + *normal * (radius + tolerance);
        out->m_MoveToContact = out->m_ContactPoint - *centre;
        return true;
    }
    return false;
}

bool CircleCollidePoint(const CFPoint* centre, float radius, float tolerance, const CFPoint* vertex,
                        const CFPoint* move, CCollideOutputs* out) {
    // v points from the vertex to the centre. A move that does not close on the vertex is never
    // tested.
    const CFPoint v = *centre - *vertex;
    if (Dot(*move, v) >= 0)
        return false;
    const float v2 = LengthSquared(v);
    // Rejects vertices beyond radius + tolerance + move length; tolerance is added once more to
    // the squared bound as slack.
    const float reach = radius + tolerance + sqrtf(LengthSquared(*move));
    if (v2 > reach * reach + tolerance)
        return false;
    const float inner = radius - tolerance, outer = radius + tolerance;
    // A centre already within tolerance of radius from the vertex is a resting contact at ratio 0.
    // It is set radius + tolerance from the vertex, along the line from the vertex to the centre.
    if (inner * inner <= v2 && v2 <= outer * outer) {
        out->m_Ratio = 0;
        out->m_Normal = UnitFromTo(*vertex, *centre);
        out->m_ContactPoint = *vertex + out->m_Normal * outer;
        out->m_MoveToContact = out->m_ContactPoint - *centre;
        return true;
    }
    // |v + t move|^2 = radius^2, divided through by |move|^2.
    const float mm = LengthSquared(*move);
    const float c[2] = {(v2 - radius * radius) / mm, 2 * Dot(v, *move) / mm};
    float roots[2];
    const int n = SolveQuadric(c, roots);
    if (!n)
        return false;
    // A centre deeper than radius - tolerance gives c[0] < 0, so one root is negative and one
    // positive. The smaller, negative root is picked, and the pair is rejected.
    const float t = ClosestIntersection(roots, n);
    if (t < 0 || t >= out->m_Ratio)
        return false;
    out->m_Ratio = t;
    out->m_MoveToContact = *move * t;
    out->m_ContactPoint = *centre + out->m_MoveToContact;
    // The normal points from the vertex to the centre at contact.
    out->m_Normal = UnitFromTo(CFPoint(0, 0), v + out->m_MoveToContact);
    return true;
}

bool CPolygon2D::CollideCircle(const CFPoint* posPolygon, const CFPoint* centre, float radius,
                               const CCollideInputs* in, CCollideOutputs* out) const {
    CMonitorScope scope(CollideCircleMonitor());
    // The circle's swept box, grown by radius plus 0.2, must touch the polygon's bounds in world
    // space.
    const float grow = radius + 0.2f;
    const CFPoint end = *centre + in->m_Move;
    const CFRect swept(std::min(centre->x, end.x) - grow, std::min(centre->y, end.y) - grow,
                       std::max(centre->x, end.x) + grow, std::max(centre->y, end.y) + grow);
    const CFRect bounds(float(m_Bounds.left) + posPolygon->x, float(m_Bounds.top) + posPolygon->y,
                        float(m_Bounds.right) + posPolygon->x, float(m_Bounds.bottom) + posPolygon->y);
    if (!swept.IsTouching(&bounds))
        return false;

    const float tolerance = 0.1f;
    bool hit = false;
    // Every edge is tried; CircleCollideEdge itself drops edges the move does not run into.
    for (uint32_t j = 0; j + 1 < m_Count; ++j) {
        const CFPoint start = m_pPoints[j] + *posPolygon;
        const CFPoint normal = GetNormal(j);
        const CFPoint direction(-normal.y, normal.x);
        if (CircleCollideEdge(centre, radius, tolerance, &start, &normal, &direction, m_pEdges[j].length, &in->m_Move,
                              out))
            hit = true;
    }
    const bool closed = IsClosed();
    const uint32_t n = GetNumVertices();
    for (uint32_t i = 0; i < n; ++i) {
        // A single point has no edge normals, so it takes (0, -1) and (0, 1). It is tested for any
        // move with a vertical part; a purely horizontal move skips it.
        CFPoint n1(0, -1), n2(0, 1);
        if (m_Count >= 2) {
            const uint32_t lastEdge = m_Count - 2;
            if (i == 0) {
                n1 = GetNormal(0);
                n2 = GetNormal(closed ? lastEdge : 0);
            } else if (i > lastEdge) {
                n1 = n2 = GetNormal(lastEdge);
            } else {
                n1 = GetNormal(i - 1);
                n2 = GetNormal(i);
            }
        }
        // A vertex is tried when either of its edges has a normal opposing the move.
        if (Dot(in->m_Move, n1) < 0 || Dot(in->m_Move, n2) < 0) {
            const CFPoint vertex = m_pPoints[i] + *posPolygon;
            if (CircleCollidePoint(centre, radius, tolerance, &vertex, &in->m_Move, out))
                hit = true;
        }
    }
    return hit;
}

// ---------------------------------------------------------------------------

CCollideProcessingState::CCollideProcessingState()
    : m_PathingCostMultiplier(1.0f), m_RadiusOfDestPos(0), m_YToXAspectRatio(1.0f),
      m_CollisionStartHeight(kStartOnGround), m_AllowCollisionProcessing(true),
      m_CheckingIsEverPotentiallyPassable(false), m_IsPathPlanning(false), m_TryingToFindOpenPosition(false) {}

// Reads and clears in one call, leaving the multiplier at 1 for the next query. The field changes
// inside a const method, so it must be declared mutable.
float CCollideProcessingState::GetAndResetPathingCostMultiplyer() const {
    const float value = m_PathingCostMultiplier;
    m_PathingCostMultiplier = 1.0f;
    return value;
}

// Keeps the largest value set since the last reset: 1, then 3, then 2 leaves 3. Values below 1
// never lower it from the reset value.
void CCollideProcessingState::SetMaxPathingCostMultiplyer(float value) const {
    m_PathingCostMultiplier = std::max(m_PathingCostMultiplier, value);
}
