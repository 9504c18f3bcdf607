#pragma once
// Polygon points in a form the object clipboard and object files hold: two
// parallel float arrays and whether they make a whole outline (paste replaces
// the edited polygon) or a selection of points (paste moves the selected ones).
// The polygon editors cut, copy and paste them.

#include <cstdint>

#include "objects/Object.h"

class CPolygonPoints : public CObject {
    DECLARE_CLASS_INFO(CPolygonPoints)
public:
                        CPolygonPoints()                    { InitProperties(); }
                        ~CPolygonPoints() override          { FreeProperties(); }

    uint32_t            GetNumPoints() const                { return m_XCount; }
    uint32_t            GetNumYs() const                    { return m_YCount; }   // a read file may differ
    float               GetX(uint32_t i) const              { return m_pXs[i]; }
    float               GetY(uint32_t i) const              { return m_pYs[i]; }
    void                SetPoints(const float* xs, const float* ys, uint32_t count);   // replaces both arrays
    bool                GetIsWhole() const                  { return m_IsWhole; }
    void                SetIsWhole(bool whole)              { m_IsWhole = whole; }

private:
    bool                m_IsWhole;                          // "IsWhole"
    unsigned int        m_XCount;                           // "Xs"
    float*              m_pXs;
    unsigned int        m_YCount;                           // "Ys", one per x
    float*              m_pYs;
};
