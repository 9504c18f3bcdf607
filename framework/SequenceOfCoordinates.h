#pragma once
// One point per frame of a sequence, such as where the head of an animated arm
// is in each frame, so that game code can attach something to a moving part of
// an animation. Held by a sequence as the optional dynamic property "Sequence
// of Coordinates" and stored with its other settings in "Properties.txt".

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/Point.h"
#include "objects/Object.h"

class CPObjectProperty;
class CSequence;

class CSequenceOfCoordinates : public CObject {
    DECLARE_CLASS_INFO(CSequenceOfCoordinates)
public:
                            CSequenceOfCoordinates()    { InitProperties(); }
                            ~CSequenceOfCoordinates() override { FreeProperties(); }

    // The list of a sequence whose property is switched on, made empty on
    // first use; null while the property is off.
    static CSequenceOfCoordinates* GetSequenceOfCoordinates(CSequence* sequence);
    static CPObjectProperty* GetProperty();             // "Sequence of Coordinates", registered on CSequence

    uint32_t                GetCount() const            { return m_Coordinates.GetCount(); }
    bool                    HasCoordinate(uint32_t frame) const { return frame < m_Coordinates.GetCount(); }
    const CPoint&           GetCoordinate(uint32_t frame) const { return m_Coordinates[frame]; }  // below GetCount
    // Places frame's point relative to its hot spot; a frame past the end
    // first pads the list with (0, 0) up to frameCount entries.
    void                    SetCoordinate(uint32_t frame, const CPoint& point, uint32_t frameCount);

private:
    CArrayPOD<CPoint>       m_Coordinates;              // "Coordinates"
};
