/*
 * Binds a CPolygon2D member of an object to the property system: it copies between instances,
 * resets to a default polygon, writes text as comma-separated coordinate pairs and binary through
 * the polygon's own Save and Load. Each accessor reaches the member at the property's offset
 * inside the instance data through Member<CPolygon2D>.
 */
#include "framework/GeometryProperty.h"

#include <cstdio>
#include <cstring>

#include "framework/Polygon2D.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

// ---------------------------------------------------------------------------
// CPolygon2DProperty

CPolygon2DProperty::CPolygon2DProperty(const char* name, unsigned offset, unsigned size, CPolygon2D*,
                                       CEditableFlag editable, CPolygon2D* defaultPolygon, CSetter)
    : CProperty(name, nullptr, offset, size, editable), m_pDefault(defaultPolygon) {}

CPolygon2DProperty::CPolygon2DProperty(const CPolygon2DProperty* other)
    : CProperty(*other), m_pDefault(other->m_pDefault) {}

void CPolygon2DProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                              const CProperty* sourceProperty) const {
    // The source member is found through the source's own property, so the two instances need not
    // hold the polygon at the same offset.
    Member<CPolygon2D>(destination).Copy(&sourceProperty->Member<CPolygon2D>(source));
}

void CPolygon2DProperty::ResetToDefault(CInstanceData* data) const {
    CPolygon2D& polygon = Member<CPolygon2D>(data);
    // Cleared first, so with no default the member ends up empty instead of keeping its old
    // points.
    polygon.DeleteAllPoints();
    if (m_pDefault)
        polygon.Copy(m_pDefault);
}

void CPolygon2DProperty::GetValueAsAscii(const CInstanceData*, CJString&) const {}

// Pairs are joined with ", " and have no trailing separator: points (1, 2) and (3.5, 4) give "1,
// 2, 3.5, 4". An empty polygon gives an empty string.
void CPolygon2DProperty::FormatPolygon(const CPolygon2D& polygon, CJString& out) {
    out.Empty();
    const uint32_t count = polygon.GetNumPoints();
    for (uint32_t i = 0; i < count; ++i) {
        const CFPoint& p = polygon.GetPoint(i);
        out.AppendFormat(i + 1 < count ? "%g, %g, " : "%g, %g", double(p.x), double(p.y));
    }
}

void CPolygon2DProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    CPolygon2D& polygon = Member<CPolygon2D>(data);
    if (m_pDefault)
        polygon.DeleteAllPoints();
    if (*value) {
        const char* p = value;
        // Each pass reads one pair, then skips past two commas to reach the next pair. For "1, 2,
        // 3, 4" the second pass starts at " 3, 4", reads it, finds no second comma after it and
        // stops; a trailing comma with nothing after it also ends the loop.
        for (;;) {
            float x, y;
            if (sscanf(p, "%f, %f", &x, &y) != 2)
                break;
            polygon.AddPoint(x, y, uint32_t(-1));
            const char* comma = strchr(p, ',');
            comma = comma ? strchr(comma + 1, ',') : nullptr;
            if (!comma || !comma[1])
                break;
            p = comma + 1;
        }
    }
    // A lone point from text holding an exponent is what older writers made of
    // an empty polygon; it is not kept.
    if (polygon.GetNumPoints() == 1 && strchr(value, 'e'))
        polygon.DeleteAllPoints();
}

void CPolygon2DProperty::WriteAscii(const CInstanceData* data, CObjectStream* stream) const {
    CJString text;
    FormatPolygon(Member<CPolygon2D>(data), text);
    stream->WriteLine(text);
}

bool CPolygon2DProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    return Member<CPolygon2D>(data).Save(stream);
}

bool CPolygon2DProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    return Member<CPolygon2D>(data).Load(stream);
}

// Memory from here must go back through ArrayDealloc, whose delete[] matches this array new.
CInstanceData* CPolygon2DProperty::ArrayAlloc(uint32_t count, const char*, unsigned) {
    return reinterpret_cast<CInstanceData*>(new CPolygon2D[count]);
}

void CPolygon2DProperty::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<CPolygon2D*>(data);
}
