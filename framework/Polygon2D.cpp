#include "framework/Polygon2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/File.h"

CFPoint CPolygon2D::pCreateList[CPolygon2D::kMaxPoints] = {};

namespace {

const char kPolyTag[7] = {'P', 'O', 'L', 'Y', '2', 'D', 0};
const int8_t kPolyVersion = 7;

}  // namespace

CPolygon2D::CPolygon2D()
    : m_pPoints(nullptr), m_pEdges(nullptr), m_Count(0), m_Bounds(0, 0, 0, 0), m_Flags(0), m_Center(0, 0),
      m_Capacity(0) {}

CPolygon2D::CPolygon2D(const CPolygon2D& other) : CPolygon2D() {
    *this = other;
}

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

void CPolygon2D::Reserve(uint32_t count) {
    if (count <= m_Capacity)
        return;
    CFPoint* points = new CFPoint[count];
    if (m_Count)
        memcpy(points, m_pPoints, m_Count * sizeof(CFPoint));
    delete[] m_pPoints;
    m_pPoints = points;
    delete[] m_pEdges;
    m_pEdges = count > 1 ? new CEdge[count - 1] : nullptr;
    m_Capacity = count;
}

bool CPolygon2D::AddPoint(float x, float y, uint32_t after) {
    if (m_Count >= kMaxPoints)
        return false;
    uint32_t at = 0;
    if (m_Count) {
        const uint32_t follow = after < m_Count - 1 ? after : m_Count - 1;
        if (m_pPoints[follow].x == x && m_pPoints[follow].y == y)
            return false;
        at = follow + 1;
    }
    Reserve(m_Count + 1);
    memmove(m_pPoints + at + 1, m_pPoints + at, (m_Count - at) * sizeof(CFPoint));
    m_pPoints[at].Set(x, y);
    ++m_Count;
    RecomputeDerived();
    return true;
}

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

void CPolygon2D::Copy(const CPolygon2D* source) {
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
    if (n > kMaxPoints)
        n = kMaxPoints;
    if (!n)
        return;
    Reserve(n);
    memcpy(m_pPoints, pCreateList, n * sizeof(CFPoint));
    m_Count = n;
    RecomputeDerived();
}

bool CPolygon2D::operator==(const CPolygon2D& other) const {
    if (m_Count != other.m_Count)
        return false;
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_pPoints[i].x != other.m_pPoints[i].x || m_pPoints[i].y != other.m_pPoints[i].y)
            return false;
    return true;
}

void CPolygon2D::RecomputeDerived() {
    if (!m_Count)
        return;                                     // an empty polygon keeps its bounds
    int32_t left = 9999999, top = 9999999, right = -9999999, bottom = -9999999;
    for (uint32_t i = 0; i < m_Count; ++i) {
        const CFPoint& p = m_pPoints[i];
        left = std::min(left, int32_t(floorf(p.x)));
        top = std::min(top, int32_t(floorf(p.y)));
        right = std::max(right, int32_t(ceilf(p.x)));
        bottom = std::max(bottom, int32_t(ceilf(p.y)));
    }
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
    if (m_Center.x > -0.05f && m_Center.x < 0.05f)
        m_Center.x = 0;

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
}

bool CPolygon2D::Save(CFile* file) const {
    unsigned char header[12];
    memcpy(header, kPolyTag, sizeof(kPolyTag));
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
    if (file->Read(pCreateList, count * sizeof(CFPoint)) != count * sizeof(CFPoint))
        return false;
    BuildFromCreateList(count);
    return true;
}
