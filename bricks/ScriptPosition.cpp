/*
 * Registers the stored properties of three script position kinds and computes where each lies when
 * a brick's script asks. A relative point is the asking brick's starting place plus an offset, an
 * absolute point is its stored point, and a named-object position searches the playfield on each
 * call, falling back on the last sprite position it found.
 */
#include "bricks/ScriptPosition.h"

#include <cstddef>

#include "bricks/BrickBase.h"
#include "framework/Sprite.h"
#include "objects/ClassInfo.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"
#include "playfield/Playfield.h"

DEFINE_CLASS_INFO(CScriptPosition, CObject, 1.0f, true)
void CScriptPosition::AddProperties() {}

// ---- Relative to where the brick was laid -------------------------------------------------

DEFINE_CLASS_INFO(CScriptPositionPointRelativeToBrickStartingPosition, CScriptPosition, 1.0f, false)
void CScriptPositionPointRelativeToBrickStartingPosition::AddProperties() {
    AddProperty2(new CFPointProperty("Position", offsetof(CScriptPositionPointRelativeToBrickStartingPosition, m_Position),
                                     sizeof(CFPoint), nullptr, CProperty::kEditable, 0.0f, 0.0f, nullptr),
                 __FILE__, __LINE__);
    SetClassLegacyName("CScriptedPosition");
    SGetClassInfo()->SetFriendlyName("Relative Point");
}

CScriptPositionPointRelativeToBrickStartingPosition::CScriptPositionPointRelativeToBrickStartingPosition(float x,
                                                                                                         float y) {
    InitProperties();
    // The reset must come before the assignment, or the default "Position" would overwrite the
    // given point.
    ResetToDefault();
    m_Position = CFPoint(x, y);
}

void CScriptPositionPointRelativeToBrickStartingPosition::AdjustRelativePosition(const CFPoint* delta) {
    // Offsets add component by component: an offset of (10, 5) moved by (-3, 2) becomes (7, 7).
    m_Position.x += delta->x;
    m_Position.y += delta->y;
}

CFPoint CScriptPositionPointRelativeToBrickStartingPosition::GetPosition(CBrickBase* brick) {
    // Without a brick the offset alone is returned; a brick laid at (100, 40) with offset (10, -5)
    // gives (110, 35).
    const CFPoint start = brick ? brick->GetStartPositionInScreenSpace() : CFPoint(0.0f, 0.0f);
    return CFPoint(start.x + m_Position.x, start.y + m_Position.y);
}

// ---- Fixed -----------------------------------------------------------------------------------

DEFINE_CLASS_INFO(CScriptPositionAbsolutePoint, CScriptPosition, 1.0f, false)
void CScriptPositionAbsolutePoint::AddProperties() {
    AddProperty2(new CFPointProperty("Position", offsetof(CScriptPositionAbsolutePoint, m_Position), sizeof(CFPoint),
                                     nullptr, CProperty::kEditable, 0.0f, 0.0f, nullptr),
                 __FILE__, __LINE__);
}

// ---- Following a named brick -----------------------------------------------------------------

DEFINE_CLASS_INFO(CScriptPositionNamedObject, CScriptPosition, 1.0f, false)
void CScriptPositionNamedObject::AddProperties() {
    // This kind stores a name reference, not a point, under the same "Position" key as the other
    // kinds.
    AddProperty2(new CObjectProperty("Position", offsetof(CScriptPositionNamedObject, m_Target),
                                     sizeof(CScriptReferenceToTarget), nullptr,
                                     CScriptReferenceToTarget::SGetClassInfo(), CProperty::kEditable),
                 __FILE__, __LINE__);
    SetClassLegacyName("CScriptPositionNammedObject");
}

CFPoint CScriptPositionNamedObject::GetPosition(CBrickBase*) {
    CPlayfield* playfield = CPlayfield::Instance();
    // The asking brick is unused; if any lookup step fails, the previous result stands, which is
    // (-1, -1) from construction until a sprite is first found.
    CBrickBase* followed = playfield ? playfield->FindBrickByScriptingName(m_Target) : nullptr;
    if (CSprite* sprite = followed ? followed->GetOwnerSprite() : nullptr)
        m_LastKnownPosition = sprite->m_Position;
    return m_LastKnownPosition;
}

void CScriptPositionNamedObject::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) {
    // Older text files give the target as "Position Name", matched ignoring case; every other
    // property goes to the base reader.
    if (CJString(name).CompareNoCase(CJString("Position Name")) == 0) {
        m_Target.SetName(value);
        return;
    }
    CScriptPosition::ReadCustomPropertyAscii(name, value, stream);
}
