/*
 * Holds a polyline of float points with one derived edge record per consecutive pair, along with
 * whole-pixel bounds, a centre, and winding and concavity flags. Every edit that adds or moves
 * points ends in RecomputeDerived, which refreshes bounds, centre, edge lengths, normals and both
 * flags. A polygon is closed when its last point repeats its first, and the editing methods keep
 * that repeat in step. The static pCreateList is shared scratch space: assignment, reversal and
 * loading stage points there before rebuilding.
 */
#include "framework/Polygon2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/File.h"
#include "foundation/TableMath.h"

// Shared by every polygon: whatever one method stages here is overwritten by the next method that
// stages points.
CFPoint CPolygon2D::pCreateList[CPolygon2D::kMaxPoints] = {};

namespace {

// The record opens with this seven-byte tag, trailing zero included, followed by a version byte
// and a 32-bit count.
const char kPolyTag[7] = {'P', 'O', 'L', 'Y', '2', 'D', 0};
const int8_t kPolyVersion = 7;
// Bounds and sweeps are whole pixels: a damaged record's point far outside any
// playfield (or not a number) would overflow them, so such a record is refused.
const float kMostCoordinate = 1048576.0f;
const int32_t kMaxBound = 1 << 28;                  // bounds of points set by other ways are held to this
const float kPi = 3.1415927f;
const float kTwoPi = 6.2831855f;
const float kFarAway = 100000000.0f;                // squared distances this large never win a search

inline float Dot(const CFPoint& a, const CFPoint& b) {
    return a.x * b.x + a.y * b.y;
}

// The edge's unit direction, from its normal (dy, -dx) / |d|.
inline CFPoint Direction(const CPolygon2D::CEdge& edge) {
    // Turning the normal (dy, -dx)/|d| back a quarter turn gives (dx, dy)/|d|; a zero-length edge,
    // whose normal is (0, 1), gives (-1, 0).
    return CFPoint(-edge.normalY, edge.normalX);
}

}  // namespace

// An empty polygon owns no arrays, and capacity 0 makes the first Reserve allocate.
CPolygon2D::CPolygon2D()
    : m_pPoints(nullptr), m_pEdges(nullptr), m_Count(0), m_Bounds(0, 0, 0, 0), m_Flags(0), m_Center(0, 0),
      m_Capacity(0) {}

// Each point is appended, and one equal to the point before it is dropped; Close then repeats the
// first point unless the last point already equals it.
CPolygon2D::CPolygon2D(uint32_t count, const CFPoint* points) : CPolygon2D() {
    for (uint32_t i = 0; i < count; ++i)
        AddPoint(points[i].x, points[i].y, uint32_t(-1));
    Close();
}

// Copies the stored derived values and flags as they are, without recomputing them.
CPolygon2D::CPolygon2D(const CPolygon2D& other) : CPolygon2D() {
    Copy(&other);
}

CPolygon2D::CPolygon2D(const CPolygon2D* other) : CPolygon2D() {
    *this = *other;
}

// Rebuilds from the points alone: bounds, edges and the two derived flags are recomputed, and any
// other flag bits are not carried over, unlike Copy.
CPolygon2D& CPolygon2D::operator=(const CPolygon2D& other) {
    // Staged through the build list, so assigning a polygon to itself is safe.
    const uint32_t n = other.m_Count;
    for (uint32_t i = 0; i < n; ++i)
        pCreateList[i] = other.m_pPoints[i];
    BuildFromCreateList(n);
    return *this;
}

CPolygon2D::~CPolygon2D() {
    DeleteAllPoints();
}

// Existing points and edges survive the move. The edge array is one shorter than the point array
// because n points make n - 1 edges.
void CPolygon2D::Reserve(uint32_t count) {
    if (count <= m_Capacity)
        return;
    // Grown in steps, so a polygon built point by point is not copied at every point.
    uint32_t capacity = std::max(count, std::min<uint32_t>(m_Capacity * 2, kMaxPoints + 1));
    capacity = std::max<uint32_t>(capacity, 8);
    CFPoint* points = new CFPoint[capacity];
    if (m_Count)
        memcpy(points, m_pPoints, m_Count * sizeof(CFPoint));
    delete[] m_pPoints;
    m_pPoints = points;
    CEdge* edges = new CEdge[capacity - 1];
    if (m_Count > 1)
        memcpy(edges, m_pEdges, (m_Count - 1) * sizeof(CEdge));
    delete[] m_pEdges;
    m_pEdges = edges;
    m_Capacity = capacity;
}

// ---------------------------------------------------------------------------
// Editing

bool CPolygon2D::AddPoint(float x, float y, uint32_t after) {
    // A full polygon refuses new points and answers false.
    if (m_Count >= kMaxPoints)
        return false;
    uint32_t at = 0;
    if (m_Count) {
        // after is clamped to the last point, so uint32_t(-1) appends; the new point goes right
        // after follow.
        const uint32_t follow = after < m_Count - 1 ? after : m_Count - 1;
        // A point equal to the one it would follow is refused, which also makes Close a no-op on a
        // polygon that is already closed.
        if (m_pPoints[follow].x == x && m_pPoints[follow].y == y)
            return false;
        at = follow + 1;
    }
    Reserve(m_Count + 1);
    // Later points shift up one place; the edges are not shifted but recomputed entirely
    // afterwards.
    memmove(m_pPoints + at + 1, m_pPoints + at, (m_Count - at) * sizeof(CFPoint));
    m_pPoints[at].Set(x, y);
    ++m_Count;
    RecomputeDerived();
    return true;
}

// Appends a copy of the first point. On a closed polygon, or one with a single point, that copy
// equals the last point, so AddPoint refuses it.
void CPolygon2D::Close() {
    if (m_Count)
        AddPoint(m_pPoints[0].x, m_pPoints[0].y, uint32_t(-1));
}

void CPolygon2D::SetPoint(uint32_t i, float x, float y) {
    if (i >= m_Count)
        return;
    // Moving either end of a closed polygon moves the other end with it, so the repeat of the
    // first point stays.
    if (IsClosed()) {
        if (i == 0)
            m_pPoints[m_Count - 1].Set(x, y);
        else if (i == m_Count - 1)
            m_pPoints[0].Set(x, y);
    }
    m_pPoints[i].Set(x, y);
    RecomputeDerived();
}

void CPolygon2D::OffsetPoint(uint32_t i, float dx, float dy) {
    if (i < m_Count)
        SetPoint(i, m_pPoints[i].x + dx, m_pPoints[i].y + dy);
}

void CPolygon2D::OffsetPoint(uint32_t i, const CFPoint* d) {
    OffsetPoint(i, d->x, d->y);
}

void CPolygon2D::DeletePoint(uint32_t i) {
    if (i >= m_Count)
        return;
    const bool wasClosed = IsClosed();
    memmove(m_pPoints + i, m_pPoints + i + 1, (m_Count - i - 1) * sizeof(CFPoint));
    --m_Count;
    // Once the first point of a closed polygon is removed, the last point (the old first) is
    // replaced by the new first. Example: A B C A minus A gives B C A, then B C B.
    if (wasClosed && i == 0 && m_Count)
        m_pPoints[m_Count - 1] = m_pPoints[0];
    RecomputeDerived();
}

// Frees both arrays and zeroes count, capacity, bounds, flags and centre; the destructor, Copy,
// BuildFromCreateList and Load all start here.
void CPolygon2D::DeleteAllPoints() {
    delete[] m_pPoints;
    delete[] m_pEdges;
    m_pPoints = nullptr;
    m_pEdges = nullptr;
    m_Count = 0;
    m_Capacity = 0;
    m_Bounds.SetRect(0, 0, 0, 0);
    m_Flags = 0;
    m_Center.Set(0, 0);
}

void CPolygon2D::Offset(float dx, float dy) {
    for (uint32_t i = 0; i < m_Count; ++i) {
        m_pPoints[i].x += dx;
        m_pPoints[i].y += dy;
    }
    // A translation leaves edge lengths, normals and turning angles unchanged, so only bounds and
    // centre are recomputed.
    RecomputeBoundsAndCenter();
}

// Inserts (x, y) after the first edge that a circle of radius around it touches; if no edge is
// touched, nothing changes.
void CPolygon2D::SubdivideEdge(float x, float y, float radius) {
    if (m_Count < 2)
        return;
    const CFPoint p(x, y);
    for (uint32_t i = 0; i + 1 < m_Count; ++i) {
        const CFPoint direction = Direction(m_pEdges[i]);
        if (LineCircleIntersection(&m_pPoints[i], m_pEdges[i].length, &direction, &p, radius, nullptr, nullptr,
                                   nullptr)) {
            AddPoint(x, y, i);
            return;
        }
    }
}

// The points are staged in reverse order and re-added one by one, recomputing the derived values
// each time. Flag bits other than concave and outward winding are kept.
void CPolygon2D::ReversePointOrder() {
    const uint32_t n = m_Count;
    for (uint32_t i = 0; i < n; ++i)
        pCreateList[i] = m_pPoints[n - 1 - i];
    const uint32_t userFlags = m_Flags & ~uint32_t(kFlagConcave | kFlagOutwardWinding);
    DeleteAllPoints();
    for (uint32_t i = 0; i < n; ++i)
        AddPoint(pCreateList[i].x, pCreateList[i].y, uint32_t(-1));
    m_Flags |= userFlags;
}

// Reversing the points negates every turn; here a positive sum is reversed, and a zero sum is left
// as it is.
void CPolygon2D::ForceClockwiseWinding() {
    if (GetSumOfAngles() > 0)
        ReversePointOrder();
}

void CPolygon2D::ForceCounterClockwiseWinding() {
    if (GetSumOfAngles() < 0)
        ReversePointOrder();
}

// Moves each edge out along its normal by distance and puts each shared vertex where the two moved
// edges meet. The polygon is taken as closed, so n counts distinct vertices and the indices wrap
// around.
void CPolygon2D::UniformExpand(float distance) {
    if (m_Count < 2)
        return;
    const uint32_t n = m_Count - 1;
    // Results go into a copy so that every offset edge is built from the original points.
    CPolygon2D work(*this);
    for (uint32_t i = 0; i < n; ++i) {
        // Example with 4 distinct points (m_Count 5): at i = 3, j is 0 and k is 1, so point 0
        // moves by edges 3 and 0, and SetPoint carries that move to the closing point.
        const uint32_t j = (i + 1) % n, k = (i + 2) % n;
        const CFPoint ni = GetNormal(i) * distance, nj = GetNormal(j) * distance;
        const CFPoint a1 = m_pPoints[i] + ni, a2 = m_pPoints[j] + ni;
        const CFPoint b1 = m_pPoints[j] + nj, b2 = m_pPoints[k] + nj;
        float x, y;
        // Only a return of 1 from Intersect2DRay moves the vertex; any other return leaves it
        // where it was.
        if (Intersect2DRay(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, &x, &y) == 1)
            work.SetPoint(j, x, y);
    }
    *this = work;
}

void CPolygon2D::Copy(const CPolygon2D* source) {
    // Self-copy returns early, because DeleteAllPoints would otherwise free the source's own
    // arrays first.
    if (source == this)
        return;
    DeleteAllPoints();
    if (source->m_Count) {
        Reserve(source->m_Count);
        memcpy(m_pPoints, source->m_pPoints, source->m_Count * sizeof(CFPoint));
        if (source->m_Count > 1)
            memcpy(m_pEdges, source->m_pEdges, (source->m_Count - 1) * sizeof(CEdge));
    }
    m_Count = source->m_Count;
    m_Bounds = source->m_Bounds;
    m_Flags = source->m_Flags;
    m_Center = source->m_Center;
}

void CPolygon2D::BuildFromCreateList(uint32_t n) {
    DeleteAllPoints();
    // More than kMaxPoints staged points are cut to kMaxPoints, and zero leaves the polygon empty.
    if (n > kMaxPoints)
        n = kMaxPoints;
    if (!n)
        return;
    Reserve(n);
    memcpy(m_pPoints, pCreateList, n * sizeof(CFPoint));
    m_Count = n;
    RecomputeDerived();
}

// Compares the points exactly and in order. Derived values and flags are not compared, and the
// same outline started at a different point compares unequal.
bool CPolygon2D::operator==(const CPolygon2D& other) const {
    if (m_Count != other.m_Count)
        return false;
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_pPoints[i].x != other.m_pPoints[i].x || m_pPoints[i].y != other.m_pPoints[i].y)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Derived values

void CPolygon2D::RecomputeBoundsAndCenter() {
    if (!m_Count) {
        m_Center.Set(0, 0);                         // an empty polygon keeps its bounds
        return;
    }
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (uint32_t i = 0; i < m_Count; ++i) {
        const CFPoint& p = m_pPoints[i];
        // Bounds take the floor of the least and the ceiling of the greatest coordinate, so every
        // point lies inside them.
        left = std::min(left, MMFloorFloatToLong(p.x));
        top = std::min(top, MMFloorFloatToLong(p.y));
        right = std::max(right, MMCeilFloatToLong(p.x));
        bottom = std::max(bottom, MMCeilFloatToLong(p.y));
    }
    // A point far beyond any screen (a damaged file) is held to a range whose
    // width and height, and the bounds moved by a screen, are still whole numbers.
    left = std::min(std::max(left, -kMaxBound), kMaxBound);
    top = std::min(std::max(top, -kMaxBound), kMaxBound);
    right = std::min(std::max(right, -kMaxBound), kMaxBound);
    bottom = std::min(std::max(bottom, -kMaxBound), kMaxBound);
    // A zero width or height is widened to 1. Example: points all at x = 3 give left 3 and right
    // 4.
    if (right == left)
        right = left + 1;
    if (bottom == top)
        bottom = top + 1;
    m_Bounds.SetRect(left, top, right, bottom);

    // The last point never counts towards the centre once there are two:
    // a closed polygon would weigh its first point twice.
    const uint32_t n = m_Count >= 2 ? m_Count - 1 : m_Count;
    float sx = 0, sy = 0;
    for (uint32_t i = 0; i < n; ++i) {
        sx += m_pPoints[i].x;
        sy += m_pPoints[i].y;
    }
    m_Center.Set(sx / float(n), sy / float(n));
    // Shapes drawn symmetric about x = 0 come out exactly centred.
    if (m_Center.x > -0.05f && m_Center.x < 0.05f)
        m_Center.x = 0;
}

void CPolygon2D::RecomputeDerived() {
    RecomputeBoundsAndCenter();
    // Edge i joins point i to point i + 1, and its normal is (dy, -dx) divided by the length. A
    // zero-length edge gets length 0 and normal (0, 1) instead of a division by zero.
    for (uint32_t i = 0; i + 1 < m_Count; ++i) {
        const float dx = m_pPoints[i + 1].x - m_pPoints[i].x;
        const float dy = m_pPoints[i + 1].y - m_pPoints[i].y;
        const float length = sqrtf(dx * dx + dy * dy);
        CEdge& edge = m_pEdges[i];
        edge.length = length;
        if (length == 0) {
            edge.normalX = 0;
            edge.normalY = 1;
        } else {
            edge.normalX = dy / length;
            edge.normalY = -dx / length;
        }
    }
    float sum;
    bool concave;
    SumTurningAngles(&sum, &concave);
    // Outward winding is set when the turns add up to within 2 of a full positive turn; a sum near
    // minus a full turn leaves it clear.
    SetFlag(kFlagOutwardWinding, FAbs(sum - kTwoPi) < 2.0f);
    SetFlag(kFlagConcave, concave);
}

// Each edge's turn from the previous edge's normal (edge 0 follows the last edge).
void CPolygon2D::SumTurningAngles(float* sum, bool* concave) const {
    *sum = 0;
    *concave = false;
    if (m_Count < 2)
        return;
    const uint32_t edges = m_Count - 1;
    bool left = false, right = false;
    // Starting from the last edge's normal makes the turn into edge 0 part of the sum, as if the
    // outline were closed.
    CFPoint previous = GetNormal(edges - 1);
    for (uint32_t i = 0; i < edges; ++i) {
        const CFPoint normal = GetNormal(i);
        const float turn = previous.GetDeltaAngle(normal);
        *sum += turn;
        // A zero turn counts on the right side, so straight joins among left turns make the
        // polygon read as concave.
        if (turn > 0)
            left = true;
        else
            right = true;
        previous = normal;
    }
    *concave = left && right;
}

// Closed means at least two points with the last exactly equal to the first.
bool CPolygon2D::IsClosed() const {
    return m_Count >= 2 && m_pPoints[m_Count - 1] == m_pPoints[0];
}

float CPolygon2D::GetSumOfAngles() const {
    float sum;
    bool concave;
    SumTurningAngles(&sum, &concave);
    return sum;
}

bool CPolygon2D::CalculateIsConcave() const {
    float sum;
    bool concave;
    SumTurningAngles(&sum, &concave);
    return concave;
}

// ---------------------------------------------------------------------------
// Queries

namespace {

// The quadrant of p around (x, y), counted anticlockwise as seen with y up.
inline int Quadrant(const CFPoint& p, float x, float y) {
    // A point on the vertical line through (x, y) falls in quadrant 1 or 2, and one on the
    // horizontal line falls in quadrant 2 or 3.
    if (p.x > x)
        return p.y > y ? 0 : 3;
    return p.y > y ? 1 : 2;
}

}  // namespace

bool CPolygon2D::PointInPoly(float x, float y) const {
    if (m_Count < 2)
        return false;
    // Nothing outside the whole-pixel bounds can be inside the polygon.
    if (x < float(m_Bounds.left) || x > float(m_Bounds.right) || y < float(m_Bounds.top) ||
        y > float(m_Bounds.bottom))
        return false;
    // The winding number in quarter turns: the point is inside when the outline goes once round it.
    int sum = 0;
    // Each edge adds the quarter turns its end point makes around (x, y): plus or minus 1 for a
    // neighbouring quadrant, 0 for the same quadrant.
    int previous = Quadrant(m_pPoints[0], x, y);
    for (uint32_t i = 1; i < m_Count; ++i) {
        const CFPoint& a = m_pPoints[i - 1];
        const CFPoint& b = m_pPoints[i];
        const int quadrant = Quadrant(b, x, y);
        int delta = quadrant - previous;
        switch (delta) {
            // A step between quadrants 0 and 3 crosses where the count wraps, so it is one quarter
            // turn the other way.
            case 3:
                delta = -1;
                break;
            case -3:
                delta = 1;
                break;
            case 2:
            case -2:
                // Diagonal step: which side of the point the edge passes decides the way round.
                if (b.x - (b.y - y) * (a.x - b.x) / (a.y - b.y) > x)
                    delta = -delta;
                break;
            default:
                break;
        }
        sum += delta;
        previous = quadrant;
    }
    // A full turn either way, 4 or -4, means inside, and 0 means outside, so the answer does not
    // depend on the winding.
    return sum == 4 || sum == -4;
}

// True when the point is inside or within radius of some edge; the bounds, widened by radius,
// reject far points first.
bool CPolygon2D::PointInPoly(float x, float y, float radius) const {
    if (m_Count < 2)
        return false;
    if (x < float(m_Bounds.left) - radius || x > float(m_Bounds.right) + radius ||
        y < float(m_Bounds.top) - radius || y > float(m_Bounds.bottom) + radius)
        return false;
    const CFPoint p(x, y);
    return PointInPoly(x, y) || FindClosestLine(&p, radius, nullptr, uint32_t(-1), nullptr) != -1;
}

// Answers the first point in storage order that lies strictly closer than radius, or -1 when none
// does.
int32_t CPolygon2D::GetTouchingPointIndex(float x, float y, float radius) const {
    const float limit = radius * radius;
    for (uint32_t i = 0; i < m_Count; ++i) {
        const float dx = m_pPoints[i].x - x, dy = m_pPoints[i].y - y;
        if (dx * dx + dy * dy < limit)
            return int32_t(i);
    }
    return -1;
}

// skip leaves one index out of the search; squaredDistance is written only when some point lies
// nearer than kFarAway.
int32_t CPolygon2D::FindClosestPoint(const CFPoint* p, float* squaredDistance, uint32_t skip) const {
    int32_t best = -1;
    float bestDistance = kFarAway;
    const uint32_t n = GetNumVertices();
    for (uint32_t i = 0; i < n; ++i) {
        if (i == skip)
            continue;
        const float dx = m_pPoints[i].x - p->x, dy = m_pPoints[i].y - p->y;
        const float d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = int32_t(i);
        }
    }
    if (best != -1 && squaredDistance)
        *squaredDistance = bestDistance;
    return best;
}

// Tests at most edgeCount edges from the first and keeps the one whose circle test reports the
// smallest distance. along is written even when nothing is found, and is then 0.
int32_t CPolygon2D::FindClosestLine(const CFPoint* p, float radius, float* distance, uint32_t edgeCount,
                                    float* along) const {
    int32_t best = -1;
    float bestDistance = kFarAway, bestAlong = 0;
    if (m_Count >= 2) {
        const uint32_t edges = std::min(edgeCount, m_Count - 1);
        for (uint32_t i = 0; i < edges; ++i) {
            const CFPoint direction = Direction(m_pEdges[i]);
            CFPoint normal;
            float d, a = 0;
            if (LineCircleIntersection(&m_pPoints[i], m_pEdges[i].length, &direction, p, radius, &normal, &d, &a) &&
                d < bestDistance) {
                bestDistance = d;
                bestAlong = a;
                best = int32_t(i);
            }
        }
    }
    if (best != -1 && distance)
        *distance = bestDistance;
    if (along)
        *along = bestAlong;
    return best;
}

// The outline distance is the sum of the lengths of every edge before the nearest one, plus the
// position along that edge.
bool CPolygon2D::FindDistanceToPointFromStart(const CFPoint* p, float radius, float* alongOutline,
                                              float* alongEdge) const {
    float along;
    const int32_t edge = FindClosestLine(p, radius, nullptr, uint32_t(-1), &along);
    if (edge == -1)
        return false;
    float before = 0;
    for (int32_t i = 0; i < edge; ++i)
        before += m_pEdges[i].length;
    *alongOutline = before + along;
    if (alongEdge)
        *alongEdge = along;
    return true;
}

// An edges value of 0, or more edges than there are, means all of them; for a closed polygon that
// is the perimeter.
float CPolygon2D::GetCircumference(uint32_t edges) const {
    if (m_Count < 2)
        return 0;
    if (edges == 0 || edges > m_Count - 1)
        edges = m_Count - 1;
    float sum = 0;
    for (uint32_t i = 0; i < edges; ++i)
        sum += m_pEdges[i].length;
    return sum;
}

// i must name an edge, that is, be below m_Count - 1. distance runs from the edge's start and is
// not clamped, so values outside 0 to the length extend along the line.
void CPolygon2D::GetPointOnLine(uint32_t i, float distance, CFPoint* out) const {
    const CFPoint& a = m_pPoints[i];
    const float length = m_pEdges[i].length;
    if (length == 0) {                              // a zero-length edge has its one point
        *out = a;
        return;
    }
    const CFPoint& b = m_pPoints[i + 1];
    out->Set(a.x + (b.x - a.x) * distance / length, a.y + (b.y - a.y) * distance / length);
}

// Half the mean of width and height, (w + h) / 4. Example: bounds 10 by 6 give 4.
float CPolygon2D::GetAverageRadius() const {
    return float((m_Bounds.right - m_Bounds.left) + (m_Bounds.bottom - m_Bounds.top)) * 0.25f;
}

CRect CPolygon2D::GetBounds(const CFPoint& position) const {
    CRect r;
    GetBounds(&position, &r);
    return r;
}

// The bounds are moved by position and each side is rounded to a whole pixel.
void CPolygon2D::GetBounds(const CFPoint* position, CRect* out) const {
    out->SetRect(int32_t(lroundf(float(m_Bounds.left) + position->x)), int32_t(lroundf(float(m_Bounds.top) + position->y)),
                 int32_t(lroundf(float(m_Bounds.right) + position->x)),
                 int32_t(lroundf(float(m_Bounds.bottom) + position->y)));
}

// d is first brought into [-pi, pi], and a filter then turns it until it has the sign asked for,
// giving how far to turn from a to reach b. Example: a = 1, b = 0.5 gives 0.5 when decreasing and
// 2 pi - 0.5 when increasing. Equal angles give a full turn under either filter.
float CPolygon2D::GetAngularDistanceForDirection(float a, float b, CRotationDirectionFilter filter) {
    float d = a - b;
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    if (filter == kIncreasingAngle) {
        while (d >= 0)
            d -= kTwoPi;
    } else if (filter == kDecreasingAngle) {
        while (d <= 0)
            d += kTwoPi;
    }
    return FAbs(d);
}

// *angle is read as well as written: intersections farther round from startAngle than the angle
// passed in are ignored, and ties go to the later edge.
bool CPolygon2D::FindCircleIntersectionNearestToStartingAngle(const CFPoint& centre, float radius, float startAngle,
                                                              CFPoint* point, float* angle,
                                                              CRotationDirectionFilter filter) const {
    if (m_Count < 2)
        return false;
    // If a square around the circle misses the bounds, the circle cannot meet any edge.
    const int32_t r = MMCeilFloatToLong(radius);
    const CRect square(MMFloorFloatToLong(centre.x) - r, MMFloorFloatToLong(centre.y) - r,
                       MMCeilFloatToLong(centre.x) + r, MMCeilFloatToLong(centre.y) + r);
    if (!square.IsTouching(&m_Bounds))
        return false;
    float best = GetAngularDistanceForDirection(startAngle, *angle, filter);
    bool found = false;
    float bestAngle = 0;
    CFPoint bestPoint(0, 0);
    for (uint32_t i = 0; i + 1 < m_Count; ++i) {
        const CFPoint& s = m_pPoints[i];
        const CFPoint t = Direction(m_pEdges[i]);
        const CFPoint sc = s - centre;
        // Points s + t u at distance radius from centre solve a u^2 + b u + c = 0; t is a unit
        // vector, so a is 1 up to rounding.
        const float a = Dot(t, t);
        const float b = 2 * Dot(sc, t);
        const float c = Dot(sc, sc) - radius * radius;
        const float disc = b * b - 4 * a * c;
        if (disc < 0)
            continue;
        const float root = sqrtf(disc);
        const float roots[2] = {(-b + root) / (2 * a), (-b - root) / (2 * a)};
        for (float u : roots) {
            // Only roots on the edge itself, from 0 to its length, count.
            if (u < 0 || u > m_pEdges[i].length)
                continue;
            const CFPoint q = sc + t * u;
            const float theta = q.GetAngle0To2PI();
            // With a direction given, an edge whose normal points along the way the angle travels
            // at that point is skipped.
            if (filter != kEitherDirection) {
                const float sine = sinf(theta), cosine = cosf(theta);
                const CFPoint travel = filter == kIncreasingAngle ? CFPoint(-sine, cosine) : CFPoint(sine, -cosine);
                if (Dot(GetNormal(i), travel) > 0)
                    continue;
            }
            const float distance = GetAngularDistanceForDirection(startAngle, theta, filter);
            if (distance <= best) {
                best = distance;
                bestAngle = theta;
                bestPoint = s + t * u;
                found = true;
            }
        }
    }
    if (!found)
        return false;
    *angle = bestAngle;
    if (point)
        *point = bestPoint;
    return true;
}

// ---------------------------------------------------------------------------
// The POLY2D record

bool CPolygon2D::Save(CFile* file) const {
    unsigned char header[12];
    memcpy(header, kPolyTag, sizeof(kPolyTag));
    // The version byte follows the tag, and the count is copied in host byte order, which is how
    // Load reads it back.
    header[7] = uint8_t(kPolyVersion);
    const uint32_t count = m_Count;
    memcpy(header + 8, &count, 4);
    file->Write(header, sizeof(header));
    for (uint32_t i = 0; i < m_Count; ++i) {
        *file << m_pPoints[i].x;
        *file << m_pPoints[i].y;
    }
    return true;
}

bool CPolygon2D::Load(CFile* file) {
    DeleteAllPoints();
    unsigned char header[12];
    // A short header, a wrong tag or a wrong version fails and leaves the polygon empty.
    if (file->Read(header, sizeof(header)) != sizeof(header))
        return false;
    if (memcmp(header, kPolyTag, sizeof(kPolyTag)) != 0 || int8_t(header[7]) != kPolyVersion)
        return false;
    uint32_t count;
    memcpy(&count, header + 8, 4);
    // Nothing writes more than a polygon can hold; a larger count is a damaged record.
    if (count > kMaxPoints)
        return false;
    if (!count)
        return true;
    // The points are read straight into the shared staging list.
    if (file->Read(pCreateList, count * sizeof(CFPoint)) != count * sizeof(CFPoint))
        return false;
    // The test is written so that a NaN, which fails every comparison, is refused just like a
    // coordinate beyond kMostCoordinate.
    for (uint32_t i = 0; i < count; ++i)
        if (!(std::fabs(pCreateList[i].x) <= kMostCoordinate && std::fabs(pCreateList[i].y) <= kMostCoordinate))
            return false;
    BuildFromCreateList(count);
    return true;
}
