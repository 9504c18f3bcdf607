/*
 * Keeps an optional list of points, one per frame, attached to a sequence through a dynamic object
 * property. A static registration object creates that property before start-up, so any
 * Properties.txt read later can contain it. GetSequenceOfCoordinates finds the list on a sequence
 * or creates and attaches an empty one on first use. SetCoordinate grows the list on demand so
 * that any frame index can be written.
 */
#include "framework/SequenceOfCoordinates.h"

#include <cstddef>

#include "framework/GeometryProperty.h"
#include "framework/Sequence.h"
#include "objects/ArrayProperty.h"
#include "objects/ObjectProperty.h"

namespace {

// Registered before start-up, so that "Properties.txt" files read at any time know it.
struct CRegisterCoordinatesProperty {
    // The registration is done by calling GetProperty, whose first call creates the property and
    // registers it.
    CRegisterCoordinatesProperty() { CSequenceOfCoordinates::GetProperty(); }
} s_RegisterCoordinatesProperty;

} // namespace

DEFINE_CLASS_INFO(CSequenceOfCoordinates, CObject, 0.0f, false)
void CSequenceOfCoordinates::AddProperties() {
    typedef CArrayPOD<CPoint> CPoints;
    const unsigned points = offsetof(CSequenceOfCoordinates, m_Coordinates);
    // The array property reaches the count, capacity and item pointer inside the CArrayPOD through
    // their offsets from the member, and each item is edited as a point.
    AddProperty2(new CPropertyArrayProperty("Coordinates", unsigned(points + CPoints::CountOffset()), sizeof(uint32_t),
                                            nullptr, unsigned(points + CPoints::CapacityOffset()), sizeof(uint32_t),
                                            nullptr, unsigned(points + CPoints::ItemsOffset()), sizeof(CPoint*),
                                            nullptr, points, sizeof(CPoints), nullptr, "m_Coordinates",
                                            CPoints::ContainsPOD(),
                                            new CPointProperty("Coordinate", 0, sizeof(CPoint), nullptr,
                                                               CProperty::kEditable, 0, 0, nullptr),
                                            CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

CPObjectProperty* CSequenceOfCoordinates::GetProperty() {
    // The static initialiser runs only once, so the property is created and registered for
    // sequences once, whichever caller reaches it first.
    static CPObjectProperty* s_Property = [] {
        // Registered properties belong to the dynamic property registry.
        CPObjectProperty* property = new CPObjectProperty("Sequence of Coordinates", 0, sizeof(CObject*), nullptr,
                                                          CSequenceOfCoordinates::SGetClassInfo(),
                                                          CProperty::kEditable, nullptr, nullptr);
        property->RegisterForUseOn(CSequence::SGetClassInfo(), 0);
        return property;
    }();
    return s_Property;
}

CSequenceOfCoordinates* CSequenceOfCoordinates::GetSequenceOfCoordinates(CSequence* sequence) {
    CPObjectProperty* property = GetProperty();
    // Null is returned for a null sequence or one that does not carry the property, so callers
    // such as Draw and MouseDown must check the result.
    if (!sequence || !property->IsOn(sequence))
        return nullptr;
    if (CObject* held = property->GetValue(sequence))
        return TemplateSafeCast<CSequenceOfCoordinates>(held);
    // The first request creates an empty list and stores it on the sequence, so later requests get
    // that same object.
    CSequenceOfCoordinates* coordinates = new CSequenceOfCoordinates;
    coordinates->ResetToDefault();
    property->SetValue(sequence, coordinates);
    return coordinates;
}

void CSequenceOfCoordinates::SetCoordinate(uint32_t frame, const CPoint& point, uint32_t frameCount) {
    if (frame >= m_Coordinates.GetCount()) {
        // The list grows to the frame count, or to frame + 1 when that is larger, and new entries
        // are (0, 0): an empty list given frame 3 and 10 frames ends with 10 entries, and with 0
        // frames it ends with 4.
        const uint32_t count = frameCount > frame ? frameCount : frame + 1;
        const CPoint origin(0, 0);
        while (m_Coordinates.GetCount() < count)
            m_Coordinates.Add(origin);
    }
    m_Coordinates[frame] = point;
}
