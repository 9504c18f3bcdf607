#pragma once
// The collision recorder, a developer aid: while CPolygon2D::s_DebugCollisions
// is on, every swept test lands in a ring of the last 10 tests and every
// contact point in a ring of 200 distinct points, and CPolygon2D::DrawDebug
// draws both over the playfield. Nothing turns it on in the game, so it costs
// one test of a flag per swept test. Process-wide, main thread only.

#include <cstdint>

#include "foundation/Point.h"
#include "framework/Polygon2D.h"

class CColor;
class CFrameInterface;

// One recorded swept test: A moving, B the obstacle.
class CDebugHoldCollide {
public:
    enum : uint32_t { kRingSize = 10 };

                CDebugHoldCollide();                // empty polygons, zero vectors

    // The next slot of the ring, filled with the test's question.
    static CDebugHoldCollide* BeginRecording(const CPolygon2D* a, const CFPoint* posA, const CPolygon2D* b,
                                             const CFPoint* posB, const CCollideInputs* in);
    void        EndRecording(bool hit, const CCollideOutputs* out);    // the answer; a contact point joins the ring

    CPolygon2D  m_PolygonA;
    CFPoint     m_PositionA;
    CFPoint     m_StopPosition;                     // position A + move x ratio of a contact
    CPolygon2D  m_PolygonB;
    CFPoint     m_PositionB;
    CFPoint     m_ContactPoint;
    CFPoint     m_Move;
    CFPoint     m_Normal;                           // the move's unit direction
    float       m_Length;
    bool        m_Result;
};

// The ring of recent contact points, each stored once.
class CDebugCollidePos {
public:
    enum : uint32_t { kRingSize = 200 };

                CDebugCollidePos();
    void        AddPoint(const CFPoint* p);         // rounded; nothing when already held

    CPoint      m_Points[kRingSize];
    uint32_t    m_WriteIndex;
};

extern CDebugHoldCollide    OldCollisions[CDebugHoldCollide::kRingSize];
extern uint32_t             NextHoldCollisionIndex;
extern uint32_t             NumHoldCollisions;          // tests recorded so far, not capped
extern CDebugCollidePos     DebugCollidePos;

// Hit: red value, green value / 8; otherwise green value, blue value / 8; opaque.
void        GetColor(CColor* colour, uint32_t value, bool hit);
// Centred on the polygon's centre plus position in the game's statistics font.
void        PrintOnPoly(CFrameInterface* frame, const CPolygon2D* polygon, const CFPoint* position, const char* text);
void        PrintOnPoly(CFrameInterface* frame, const CPolygon2D* polygon, const CFPoint* position, int number);
