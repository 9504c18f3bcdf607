// Drawing outlines, and the collision recorder that draws the last swept tests.

#include <cmath>
#include <cstdio>

#include "drawing/Font.h"
#include "framework/GameBase.h"
#include "framework/Polygon2D.h"
#include "framework/Polygon2D_Debug.h"
#include "images/Color.h"
#include "images/FrameInterface.h"

// Off by default. Collide records only while it is set, and DrawDebug draws nothing without it.
bool CPolygon2D::s_DebugCollisions = false;

// Written round by NextHoldCollisionIndex, so the eleventh test overwrites slot 0.
CDebugHoldCollide   OldCollisions[CDebugHoldCollide::kRingSize];
uint32_t            NextHoldCollisionIndex = 0;
uint32_t            NumHoldCollisions = 0;
CDebugCollidePos    DebugCollidePos;

namespace {

inline int32_t Round(float v) {
    return int32_t(lroundf(v));                     // halves away from zero
}

// The font of the frame-rate line; none before the game has one.
CFont* StatisticsFont() {
    return pTheGame ? pTheGame->GetStatisticsFont() : nullptr;
}

}  // namespace

// A single point is drawn as a pixel inside a box reaching 5 units each way. Otherwise each of the
// m_Count - 1 edges is a line, minus the last skipLast of them: 5 points give 4 edges, skipLast 1
// draws 3, and skipLast 4 or more draws none. Edge numbers need both numbered and a statistics
// font.
void CPolygon2D::Draw(CFrameInterface* frame, float x, float y, const CColor& colour, bool numbered,
                      uint32_t skipLast) const {
    if (!m_Count)
        return;
    if (m_Count == 1) {
        const int32_t px = Round(m_pPoints[0].x + x), py = Round(m_pPoints[0].y + y);
        frame->PSet(px, py, colour);
        frame->Box(px - 5, py - 5, px + 5, py + 5, colour);
        return;
    }
    const uint32_t edges = m_Count - 1;
    const uint32_t drawn = skipLast < edges ? edges - skipLast : 0;
    for (uint32_t i = 0; i < drawn; ++i)
        frame->LineFloat(m_pPoints[i].x + x, m_pPoints[i].y + y, m_pPoints[i + 1].x + x, m_pPoints[i + 1].y + y,
                         colour, 1.0f);
    CFont* font = numbered ? StatisticsFont() : nullptr;
    if (!font)
        return;
    // Each number sits just outside its edge's start.
    const int32_t h = int32_t(font->GetHeight());
    const float half = float(h) * 0.5f;
    for (uint32_t i = 0; i < drawn; ++i) {
        // Offset by half the font height along the edge's normal, then raised by half the height
        // so the text centres on that spot.
        const int32_t nx = Round(m_pPoints[i].x + x + m_pEdges[i].normalX * half);
        const int32_t ny = Round(m_pPoints[i].y + y + m_pEdges[i].normalY * half - float(h / 2));
        font->Print(frame, nx, ny, int(i), kJustifyCenter);
    }
}

// ---------------------------------------------------------------------------
// The collision recorder

CDebugHoldCollide::CDebugHoldCollide()
    : m_PositionA(0, 0), m_StopPosition(0, 0), m_PositionB(0, 0), m_ContactPoint(0, 0), m_Move(0, 0), m_Normal(0, 0),
      m_Length(0), m_Result(false) {}

CDebugHoldCollide* CDebugHoldCollide::BeginRecording(const CPolygon2D* a, const CFPoint* posA, const CPolygon2D* b,
                                                     const CFPoint* posB, const CCollideInputs* in) {
    // The index advances past the slot being filled, so the next call takes the following slot. An
    // old record there is overwritten field by field, and m_Result stays false until EndRecording.
    CDebugHoldCollide& record = OldCollisions[NextHoldCollisionIndex];
    NextHoldCollisionIndex = (NextHoldCollisionIndex + 1) % kRingSize;
    ++NumHoldCollisions;
    record.m_PolygonA = *a;
    record.m_PositionA = *posA;
    record.m_PolygonB = *b;
    record.m_PositionB = *posB;
    record.m_Move = in->m_Move;
    record.m_Normal = in->m_Normal;
    record.m_Length = in->m_Length;
    record.m_Result = false;
    return &record;
}

void CDebugHoldCollide::EndRecording(bool hit, const CCollideOutputs* out) {
    m_Result = hit;
    if (!hit)
        return;
    // Only a hit sets the stop position and contact; a miss leaves the slot's old values, which
    // DrawDebug reads only for hits.
    m_StopPosition = m_PositionA + m_Move * out->m_Ratio;
    m_ContactPoint = out->m_ContactPoint;
    DebugCollidePos.AddPoint(&m_ContactPoint);
}

CDebugCollidePos::CDebugCollidePos() : m_WriteIndex(0) {
    for (CPoint& p : m_Points)
        p.Set(0, 0);
}

void CDebugCollidePos::AddPoint(const CFPoint* p) {
    // Duplicates are found by scanning all 200 slots. Unwritten slots hold (0, 0), so a point
    // rounding to the origin counts as held while any such slot remains.
    const CPoint rounded(Round(p->x), Round(p->y));
    for (const CPoint& held : m_Points)
        if (held == rounded)
            return;
    m_Points[m_WriteIndex] = rounded;
    m_WriteIndex = (m_WriteIndex + 1) % kRingSize;
}

void GetColor(CColor* colour, uint32_t value, bool hit) {
    // Value 255 gives (255, 31, 0) for a hit and (0, 255, 31) otherwise; value / 8 uses integer
    // division.
    if (hit)
        *colour = CColor(value, value / 8, 0, 255);
    else
        *colour = CColor(0, value, value / 8, 255);
}

void PrintOnPoly(CFrameInterface* frame, const CPolygon2D* polygon, const CFPoint* position, const char* text) {
    CFont* font = StatisticsFont();
    if (!font)
        return;
    const CFPoint& centre = polygon->GetCenter();
    const int32_t x = Round(centre.x + position->x);
    // Raised by half the font height so the text centres on the point.
    const int32_t y = Round(centre.y + position->y) - int32_t(font->GetHeight()) / 2;
    font->Print(frame, x, y, text, kJustifyCenter);
}

void PrintOnPoly(CFrameInterface* frame, const CPolygon2D* polygon, const CFPoint* position, int number) {
    char text[16];
    // 16 bytes hold any 32-bit int with its sign and terminator.
    snprintf(text, sizeof(text), "%d", number);
    PrintOnPoly(frame, polygon, position, text);
}

void CPolygon2D::DumpDebug() {
    // Only the counters reset. Slot data stay, but DrawDebug shows none until new tests refill
    // from slot 0.
    NumHoldCollisions = 0;
    NextHoldCollisionIndex = 0;
}

void CPolygon2D::DrawDebug(CFrameInterface* frame) {
    if (!s_DebugCollisions)
        return;
    // Before ten tests, only the written slots are shown. The label k is the slot index, not the
    // order of recording.
    const uint32_t shown = NumHoldCollisions < CDebugHoldCollide::kRingSize ? NumHoldCollisions
                                                                           : uint32_t(CDebugHoldCollide::kRingSize);
    for (uint32_t k = 0; k < shown; ++k) {
        const CDebugHoldCollide& r = OldCollisions[k];
        CColor c(0, 0, 0, 255);
        GetColor(&c, 255, r.m_Result);
        // A is drawn where the full move would have left it, red for a hit and green for a miss.
        const CFPoint moved = r.m_PositionA + r.m_Move;
        r.m_PolygonA.Draw(frame, moved.x, moved.y, c, false, 0);
        if (r.m_Result) {
            PrintOnPoly(frame, &r.m_PolygonA, &moved, int(k));
            r.m_PolygonA.Draw(frame, r.m_StopPosition.x, r.m_StopPosition.y, c, false, 0);
            PrintOnPoly(frame, &r.m_PolygonA, &r.m_StopPosition, int(k));
            const CFPoint& p = r.m_ContactPoint;
            // A cross 20 units wide marks the contact.
            frame->LineFloat(p.x - 10, p.y - 10, p.x + 10, p.y + 10, c, 1.0f);
            frame->LineFloat(p.x + 10, p.y - 10, p.x - 10, p.y + 10, c, 1.0f);
            if (r.m_PolygonA.GetNumPoints()) {
                // The move is drawn from A's first point.
                const CFPoint from = r.m_PolygonA.GetPoint(0) + r.m_PositionA;
                const CFPoint to = from + r.m_Move;
                frame->LineFloat(from.x, from.y, to.x, to.y, c, 1.0f);
            }
        }
        // B, and A at its start, carry edge numbers only for hits; A at its start is always drawn
        // in white.
        r.m_PolygonB.Draw(frame, r.m_PositionB.x, r.m_PositionB.y, c, r.m_Result, 0);
        PrintOnPoly(frame, &r.m_PolygonB, &r.m_PositionB, int(k));
        r.m_PolygonA.Draw(frame, r.m_PositionA.x, r.m_PositionA.y, CFrameInterface::WHITE, r.m_Result, 0);
    }
    const CColor spot(255, 25, 25, 255);
    // Each of the 200 slots is plotted, written or not.
    for (const CPoint& p : DebugCollidePos.m_Points)
        frame->PSet(p.x, p.y, spot);
}
