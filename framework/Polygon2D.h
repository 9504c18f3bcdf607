#pragma once
// The engine's 2D outline: up to 300 float points in local coordinates, an open
// polyline or (last point equal to the first) a closed polygon, with derived
// edge records, integer bounds and centre that every change recomputes.

#include <cstdint>

#include "foundation/Point.h"

class CFile;

class CPolygon2D {
public:
    enum : uint32_t { kMaxPoints = 300 };

    // One record per edge i, joining point i to point i + 1.
    struct CEdge {
        float               normalX;
        float               normalY;
        float               length;
    };

                            CPolygon2D();
                            CPolygon2D(const CPolygon2D& other);        // through the build list
    CPolygon2D&             operator=(const CPolygon2D& other);         // through the build list; safe on itself
                            ~CPolygon2D();

    bool                    AddPoint(float x, float y, uint32_t after);  // after -1 appends; false when refused
    void                    DeleteAllPoints();
    void                    Copy(const CPolygon2D* source);             // exact deep copy, nothing recomputed
    void                    BuildFromCreateList(uint32_t n);            // the first n points of pCreateList
    bool                    operator==(const CPolygon2D& other) const;

    bool                    Save(CFile* file) const;                    // the POLY2D record
    bool                    Load(CFile* file);                          // false and empty for a bad or short record

    uint32_t                GetNumPoints() const                { return m_Count; }
    const CFPoint&          GetPoint(uint32_t i) const          { return m_pPoints[i]; }
    const CEdge&            GetEdge(uint32_t i) const           { return m_pEdges[i]; }     // i < count - 1
    const CRect&            GetBoundsRect() const               { return m_Bounds; }
    const CFPoint&          GetCenter() const                   { return m_Center; }
    uint32_t                GetFlags() const                    { return m_Flags; }

    static CFPoint          pCreateList[kMaxPoints];                    // shared staging list

private:
    void                    RecomputeDerived();                         // bounds, centre, edges
    void                    Reserve(uint32_t count);

    CFPoint*                m_pPoints;
    CEdge*                  m_pEdges;
    uint32_t                m_Count;
    CRect                   m_Bounds;
    uint32_t                m_Flags;
    CFPoint                 m_Center;
    uint32_t                m_Capacity;                                 // points allocated
};
