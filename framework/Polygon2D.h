#pragma once
// The engine's 2D outline: up to 300 float points in local coordinates, an open
// polyline or (last point equal to the first) a closed polygon, with derived
// edge records, integer bounds, centre and shape flags that every change
// recomputes. A polygon never stores its position: every placed use passes one.
// Edge normals point out of a shape listed clockwise on the screen (y down);
// the swept collision test relies on that.
// (Polygon2D.cpp: points, queries and the POLY2D record; Polygon2D_Collide.cpp:
// the swept test and its helpers; Polygon2D_Draw.cpp: drawing and the
// collision recorder of Polygon2D_Debug.h.)

#include <cstdint>

#include "foundation/Point.h"

class CColor;
class CFile;
class CFrameInterface;

// One swept move: how the moving shape moves this step and how it bounces.
class CCollideInputs {
public:
                CCollideInputs();                                   // everything zero
                CCollideInputs(const CFPoint* from, const CFPoint* to);
                CCollideInputs(const CPoint* from, const CPoint* to);

    bool        CalcNormalAndLength(const CFPoint* from, const CFPoint* to);   // move = to - from
    bool        CalcNormalAndLength(const CPoint* from, const CPoint* to);
    bool        CalcNormalAndLength(const CFPoint* move);
    bool        CalcNormalAndLengthInternal();      // false for a zero move (normal stays zero)
    void        SetExtraData(const CFPoint& velocity, float bounce, float minimumBounce, float friction,
                             float minimumSlide);
    void        ExpandRectForCollision(CRect* rect) const;          // grown to cover the move

    CFPoint     m_Move;                             // inside a sprite-list pass: relative to the obstacle
    CFPoint     m_Normal;                           // unit direction of the move
    float       m_Length;
    CFPoint     m_Velocity;                         // pixels per step
    float       m_Bounce;                           // restitution along the contact normal
    float       m_MinimumBounce;                    // a reflected part this short is not applied
    float       m_Friction;                         // fraction of the sliding part removed
    float       m_MinimumSlide;                     // a sliding part this short stops
};

// The answer of swept tests: one record collects the earliest contact of
// several tests, since a test only replaces a contact with an earlier one.
class CCollideOutputs {
public:
                CCollideOutputs();                  // ratio 1 (no contact), vectors zero

    void        SetValidRatio(float ratio)          { m_Ratio = ratio; }
    bool        Validate() const                    { return m_Ratio >= 0 && m_Ratio <= 1; }
    void        Negate();                           // a result seen from the obstacle, turned round for the mover

    float       m_Ratio;                            // fraction of the move before contact; 0 or below: already touching
    CFPoint     m_MoveToContact;
    CFPoint     m_Normal;                           // unit, from the struck surface towards the mover
    CFPoint     m_ContactPoint;                     // on the mover at the moment of contact, world coordinates
    CFPoint     m_NewVelocity;                      // written by the sprite-list bounce loop
};

// A velocity (or the rest of a move) meeting a surface of unit normal n: moving away or
// along it, unchanged; otherwise the sliding part loses the friction and stops below
// minimumSlide, and the part into the surface is reflected times bounce unless that
// reflection is minimumBounce or shorter (then the velocity just slides).
template <class T>
inline void ApplyFrictionsAndBounce(T* v, const T& normal, float bounce, float minimumBounce, float friction,
                                    float minimumSlide) {
    const float d = v->x * normal.x + v->y * normal.y;
    if (d >= 0)
        return;
    const T across = normal * d;
    *v = (*v - across) * (1 - friction);
    if (v->x * v->x + v->y * v->y < minimumSlide * minimumSlide)
        v->Set(0, 0);
    const T back = across * bounce;
    if (back.x * back.x + back.y * back.y > minimumBounce * minimumBounce)
        *v -= back;
}

template <class T>
inline void ApplyFrictionsAndBounce(T* v, const T* normal, float bounce, float minimumBounce, float friction,
                                    float minimumSlide) {
    ApplyFrictionsAndBounce(v, *normal, bounce, minimumBounce, friction, minimumSlide);
}

class CPolygon2D {
public:
    enum : uint32_t {
        kMaxPoints          = 300,
        kFlagConcave        = 1,
        kFlagOutwardWinding = 2                     // turning angles sum to +2 pi: normals point outwards
    };
    enum CCollideOptions : uint32_t {
        kFacingEdgesOnly    = 0,
        kAllEdges           = 1
    };
    // Which way round a circle is walked from its starting angle.
    enum CRotationDirectionFilter : uint32_t {
        kEitherDirection    = 0,
        kIncreasingAngle    = 1,                    // travel (-sin, cos)
        kDecreasingAngle    = 2                     // travel (sin, -cos)
    };

    // One record per edge i, joining point i to point i + 1.
    struct CEdge {
        float               normalX;
        float               normalY;
        float               length;
    };

    // Decides whether a contact found by CollideLine counts.
    class CCheckIntersectionCallback {
    public:
        virtual bool        CheckIntersection(const CFPoint* contact) = 0;   // false: ignore the contact
        virtual             ~CCheckIntersectionCallback() {}
    };

                            CPolygon2D();
                            CPolygon2D(uint32_t count, const CFPoint* points);  // appended one by one, then closed
                            CPolygon2D(const CPolygon2D& other);        // exact copy, nothing recomputed
    explicit                CPolygon2D(const CPolygon2D* other);        // rebuilt from its points
    CPolygon2D&             operator=(const CPolygon2D& other);         // rebuilt through the build list; safe on itself
                            ~CPolygon2D();

    // Editing; each recomputes the derived values before it returns.
    bool                    AddPoint(float x, float y, uint32_t after);  // after -1 appends; false when refused
    void                    Close();                                    // appends the first point unless closed
    void                    SetPoint(uint32_t i, float x, float y);     // a closed polygon stays closed
    void                    OffsetPoint(uint32_t i, float dx, float dy);
    void                    OffsetPoint(uint32_t i, const CFPoint* d);
    void                    DeletePoint(uint32_t i);                    // deleting point 0 keeps a polygon closed
    void                    DeleteAllPoints();
    void                    Offset(float dx, float dy);                 // bounds and centre only: edges do not change
    void                    SubdivideEdge(float x, float y, float radius);  // into the first edge that close
    void                    ReversePointOrder();
    void                    ForceClockwiseWinding();                    // reversed when the angles sum above 0
    void                    ForceCounterClockwiseWinding();             // reversed when they sum below 0
    void                    UniformExpand(float distance);              // every edge moved out along its normal
    void                    OrInFlags(uint32_t bits)                    { m_Flags |= bits; }
    void                    ClearFlags(uint32_t bits)                   { m_Flags &= ~bits; }
    void                    SetFlag(uint32_t bits, bool on)             { on ? OrInFlags(bits) : ClearFlags(bits); }
    void                    Copy(const CPolygon2D* source);             // exact deep copy, nothing recomputed
    void                    BuildFromCreateList(uint32_t n);            // the first n points of pCreateList
    bool                    operator==(const CPolygon2D& other) const;  // same points exactly

    // Queries. Points are local; indices -1 mean none.
    bool                    IsClosed() const;
    float                   GetSumOfAngles() const;                     // +2 pi clockwise on the screen
    bool                    CalculateIsConcave() const;                 // a turn of 0 counts as turning back
    bool                    PointInPoly(float x, float y) const;
    bool                    PointInPoly(float x, float y, float radius) const;   // inside or within radius of an edge
    int32_t                 GetTouchingPointIndex(float x, float y, float radius) const;
    int32_t                 FindClosestPoint(const CFPoint* p, float* squaredDistance, uint32_t skip) const;
    int32_t                 FindClosestLine(const CFPoint* p, float radius, float* distance, uint32_t edgeCount,
                                            float* along) const;            // edgeCount -1: all edges
    bool                    FindDistanceToPointFromStart(const CFPoint* p, float radius, float* alongOutline,
                                                         float* alongEdge) const;
    float                   GetCircumference(uint32_t edges) const;     // 0: all edges
    float                   GetSideLength(uint32_t i) const             { return m_pEdges[i].length; }
    void                    GetPointOnLine(uint32_t i, float distance, CFPoint* out) const;
    bool                    GetCenterPoint(CFPoint* out) const          { *out = m_Center; return true; }
    float                   GetAverageRadius() const;
    CRect                   GetBounds(const CFPoint& position) const;   // placed, rounded half away from zero
    void                    GetBounds(const CFPoint* position, CRect* out) const;
    // The crossing of the edges with a circle (local centre) nearest to startAngle, no farther than
    // the angular distance to the angle *angle holds on entry; *angle and *point receive the winner.
    bool                    FindCircleIntersectionNearestToStartingAngle(const CFPoint& centre, float radius,
                                                                         float startAngle, CFPoint* point,
                                                                         float* angle,
                                                                         CRotationDirectionFilter filter) const;
    static float            GetAngularDistanceForDirection(float a, float b, CRotationDirectionFilter filter);

    // Lines of width 1 through the placed points; numbered prints each edge's index in the
    // game's statistics font just outside its start; skipLast leaves the last edges out.
    void                    Draw(CFrameInterface* frame, float x, float y, const CColor& colour, bool numbered,
                                 uint32_t skipLast) const;

    bool                    Save(CFile* file) const;                    // the POLY2D record
    bool                    Load(CFile* file);                          // false and empty for a bad or short record

    // Swept collision: this polygon (A) at posA moving by in's move against B resting at posB.
    bool                    Collide(const CFPoint* posA, const CPolygon2D* B, const CFPoint* posB,
                                    const CCollideInputs* in, CCollideOutputs* out) const;
    // Collide's answer alone, without seeking the earliest contact once one is found.
    bool                    CollideAny(const CFPoint* posA, const CPolygon2D* B, const CFPoint* posB,
                                       const CCollideInputs* in) const;
    bool                    CollidePolyPoints(const CFPoint* posA, const CPolygon2D* B, const CFPoint* posB,
                                              const CCollideInputs* in, CCollideOutputs* out) const;   // A's vertices only
    bool                    CollideLine(const CFPoint* posB, const CFPoint* vertex, const CCollideInputs* in,
                                        CCollideOutputs* out, CCollideOptions options,
                                        CCheckIntersectionCallback* check) const;   // one world point against this
    bool                    BoundsTouching(const CFPoint* posA, const CPolygon2D* B, const CFPoint* posB,
                                           const CFPoint* move, int32_t margin) const;
    bool                    IsTouching(const CFPoint* posA, const CPolygon2D* B, const CFPoint* posB) const;
    void                    GetCollideRect(const CFPoint* position, const CCollideInputs* in, CRect* out) const;
    bool                    CollideCircle(const CFPoint* posPolygon, const CFPoint* centre, float radius,
                                          const CCollideInputs* in, CCollideOutputs* out) const;
    static void             EnableTooCloseTouchingTest()                { s_CheckTooCloseWhenCheckingTouching = true; }
    static void             DisableTooCloseTouchingTest()               { s_CheckTooCloseWhenCheckingTouching = false; }

    // The collision recorder (Polygon2D_Debug.h).
    static void             DrawDebug(CFrameInterface* frame);          // nothing while recording is off
    static void             DumpDebug();                                // the ring of tests shown empty

    uint32_t                GetNumPoints() const                { return m_Count; }
    const CFPoint&          GetPoint(uint32_t i) const          { return m_pPoints[i]; }
    const CEdge&            GetEdge(uint32_t i) const           { return m_pEdges[i]; }     // i < count - 1
    CFPoint                 GetNormal(uint32_t i) const         { return CFPoint(m_pEdges[i].normalX, m_pEdges[i].normalY); }
    const CRect&            GetBoundsRect() const               { return m_Bounds; }
    const CFPoint&          GetCenter() const                   { return m_Center; }
    uint32_t                GetFlags() const                    { return m_Flags; }

    static CFPoint          pCreateList[kMaxPoints];                    // shared staging list
    static bool             s_DebugCollisions;                          // every Collide is recorded
    static bool             s_CheckTooCloseWhenCheckingTouching;

private:
    void                    RecomputeBoundsAndCenter();
    void                    RecomputeDerived();                         // bounds, centre, edges, flags 1 and 2
    void                    SumTurningAngles(float* sum, bool* concave) const;
    void                    Reserve(uint32_t count);
    uint32_t                GetNumVertices() const              { return IsClosed() ? m_Count - 1 : m_Count; }

    CFPoint*                m_pPoints;
    CEdge*                  m_pEdges;
    uint32_t                m_Count;
    CRect                   m_Bounds;
    uint32_t                m_Flags;
    CFPoint                 m_Center;
    uint32_t                m_Capacity;                                 // points allocated
};

// The geometry under the swept test. Directions are unit vectors.
bool        LineCircleIntersectionFastAndLoose(const CFPoint* start, float length, const CFPoint* direction,
                                               const CFPoint* centre, float radius);   // the capsule, loosely
bool        LineCircleIntersection(const CFPoint* start, float length, const CFPoint* direction,
                                   const CFPoint* centre, float radius, CFPoint* normal, float* distance,
                                   float* along);          // outputs optional; normal from the segment to the centre
// Point P moving by M (unit D, length L) against the segment E0-E1 (unit T, length EL, unit
// normal N) thickened to width w; *r holds the best ratio so far and is lowered on a contact.
bool        LineCollideFatEdge(const CFPoint* P, const CFPoint* D, float L, const CFPoint* M, const CFPoint* E0,
                               const CFPoint* E1, float w, const CFPoint* N, const CFPoint* T, float EL, float* r,
                               CFPoint* m, CFPoint* n);
float       Intersect(const CFPoint* centre, float radius, const CFPoint* origin, const CFPoint* direction);  // 0: none
int         SolveQuadric(const float* c, float* roots);     // t^2 + c[1] t + c[0] = 0; the number of roots
float       ClosestIntersection(const float* roots, int n); // the smallest; 0 for none
inline bool IsZero(float v)                                 { return v > -0.00001f && v < 0.00001f; }
// 0 apart, 1 crossing (*ratio along the first segment), 2 parallel and overlapping.
int         GetClipRatio(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                         float* ratio);
bool        CircleCollideEdge(const CFPoint* centre, float radius, float tolerance, const CFPoint* edgeStart,
                              const CFPoint* normal, const CFPoint* direction, float length, const CFPoint* move,
                              CCollideOutputs* out);
bool        CircleCollidePoint(const CFPoint* centre, float radius, float tolerance, const CFPoint* vertex,
                               const CFPoint* move, CCollideOutputs* out);

// Options of pathing-aware collision; nothing in the game creates one.
class CCollideProcessingState {
public:
    enum CCollisionStartHeight : uint32_t { kStartOnGround = 0 };

                CCollideProcessingState();

    float       GetAndResetPathingCostMultiplyer() const;           // and back to 1
    void        ResetPathingCostMultiplyer() const                  { m_PathingCostMultiplier = 1.0f; }
    void        SetMaxPathingCostMultiplyer(float value) const;     // keeps the larger
    void        SetRadiusOfDestPos(float radius)                    { m_RadiusOfDestPos = radius; }
    float       GetRadiusOfDestPos() const                          { return m_RadiusOfDestPos; }
    void        SetYToXAspectRatioOfDestPosRadius(float ratio)      { m_YToXAspectRatio = ratio; }
    float       GetYToXAspectRatioOfDestPosRadius() const           { return m_YToXAspectRatio; }
    void        SetCollisionStartHeight(CCollisionStartHeight h)    { m_CollisionStartHeight = h; }
    CCollisionStartHeight GetCollisionStartHeight() const           { return m_CollisionStartHeight; }
    void        SetDoNotAllowCollisionProcessing()                  { m_AllowCollisionProcessing = false; }
    bool        GetAllowCollisionProcessing() const                 { return m_AllowCollisionProcessing; }
    void        SetCheckingIsEverPotentialyPassable()               { m_CheckingIsEverPotentiallyPassable = true; }
    bool        GetCheckingIsEverPotentialyPassable() const         { return m_CheckingIsEverPotentiallyPassable; }
    void        SetIsPathPlanning(bool on)                          { m_IsPathPlanning = on; }
    bool        GetIsPathPlanning() const                           { return m_IsPathPlanning; }
    void        SetTryingToFindOpenPosition(bool on)                { m_TryingToFindOpenPosition = on; }
    bool        GetTryingToFindOpenPosition() const                 { return m_TryingToFindOpenPosition; }

private:
    mutable float           m_PathingCostMultiplier;
    float                   m_RadiusOfDestPos;
    float                   m_YToXAspectRatio;
    CCollisionStartHeight   m_CollisionStartHeight;
    bool                    m_AllowCollisionProcessing;
    bool                    m_CheckingIsEverPotentiallyPassable;
    bool                    m_IsPathPlanning;
    bool                    m_TryingToFindOpenPosition;
};
