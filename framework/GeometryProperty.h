#pragma once
// Geometry properties: the point properties of the object model and a polygon
// (CPolygon2D) member, "x, y, x, y, ..." in text and its POLY2D record in
// binary. None of them travels on the bit stream.

#include <cstdint>

#include "objects/PointProperty.h"
#include "objects/Property.h"

class CPolygon2D;

// A CPolygon2D member. Reading text replaces the points when the property has
// a default polygon and appends to them when it has none. Always written.
class CPolygon2DProperty : public CProperty {
public:
    typedef CPolygon2D      (CObject::*CSetter)(const CPolygon2D&);

                            CPolygon2DProperty(const char* name, unsigned offset, unsigned size, CPolygon2D*,
                                               CEditableFlag editable, CPolygon2D* defaultPolygon,
                                               CSetter setter);        // the setter is not kept
    explicit                CPolygon2DProperty(const CPolygon2DProperty* other);

    CProperty*              Clone() const override              { return new CPolygon2DProperty(this); }
    bool                    CanBeUsedByDynamicProperties() const override { return false; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;  // leaves out alone
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    void                    WriteAscii(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;  // empty polygons
    void                    ArrayDealloc(CInstanceData* data) override;

    const CPolygon2D*       GetDefault() const                  { return m_pDefault; }
    void                    SetDefault(CPolygon2D* polygon)     { m_pDefault = polygon; }  // a subclass's own
    static void             FormatPolygon(const CPolygon2D& polygon, CJString& out);  // "%g, %g" pairs

private:
    CPolygon2D*             m_pDefault;                         // not owned; may be null
};
