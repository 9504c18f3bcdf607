/*
 * Registers the reflected properties of CPolygonPoints (two float arrays, each with its own count,
 * and a bool) by field offset, so object streams can read and write them. SetPoints fills both
 * arrays through those array properties, so storage and counts stay under property control.
 */
#include "framework/PolygonPoints.h"

#include <cstddef>

#include "objects/ArrayProperty.h"
#include "objects/ClassInfo.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"

typedef CTemplateValueProperty<float> CFloatProperty;

DEFINE_CLASS_INFO(CPolygonPoints, CObject, 1.0f, false)

void CPolygonPoints::AddProperties() {
    // The array property finds its count in m_XCount and its storage in m_pXs by offset; the
    // element property describes one float at offset 0 within each element.
    AddProperty2(new CPropertyArrayProperty("Xs", offsetof(CPolygonPoints, m_XCount), sizeof(unsigned int), nullptr,
                                            offsetof(CPolygonPoints, m_pXs), sizeof(float*), nullptr,
                                            new CFloatProperty("X", 0, sizeof(float), nullptr, CProperty::kEditable,
                                                               0.0f, nullptr, 0.0f, 0.0f, 0.0f),
                                            CProperty::kEditable, nullptr), __FILE__, __LINE__);
    // Ys keeps its own count in m_YCount, so a read file can give the two arrays different
    // lengths.
    AddProperty2(new CPropertyArrayProperty("Ys", offsetof(CPolygonPoints, m_YCount), sizeof(unsigned int), nullptr,
                                            offsetof(CPolygonPoints, m_pYs), sizeof(float*), nullptr,
                                            new CFloatProperty("Y", 0, sizeof(float), nullptr, CProperty::kEditable,
                                                               0.0f, nullptr, 0.0f, 0.0f, 0.0f),
                                            CProperty::kEditable, nullptr), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("IsWhole", offsetof(CPolygonPoints, m_IsWhole), sizeof(bool), nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
}

// xs and ys must each hold at least count values; with count 0 the copy loop does nothing.
void CPolygonPoints::SetPoints(const float* xs, const float* ys, uint32_t count) {
    // The arrays' storage belongs to their properties: sized through them.
    CInstanceData* data = InstanceDataOf(this);
    // Both resizes must come before the loop, because the loop writes into the storage that
    // SetCount provides.
    static_cast<CPropertyArrayProperty*>(SGetClassInfo()->FindProperty("Xs"))->SetCount(data, count);
    static_cast<CPropertyArrayProperty*>(SGetClassInfo()->FindProperty("Ys"))->SetCount(data, count);
    for (uint32_t i = 0; i < count; ++i) {
        m_pXs[i] = xs[i];
        m_pYs[i] = ys[i];
    }
}
