/*
 * Registers the saved, editable fields of the two legacy brick records, and defines the brick type
 * list and the global list of brick definitions. Each AddProperties call adds one descriptor per
 * field, built from a display name, the field's byte offset from offsetof and a default, so the
 * property code finds every member by offset. A list-typed field holds a uint32_t index into a
 * shared list: brick types, sequences, sounds, particle generators, power-up types or brick
 * definitions. Its default is given by item name, or left null.
 */
#include "bricks/BrickInfo.h"

#include <cstddef>

#include "bricks/BrickInfoList.h"
#include "foundation/VirtualArray.h"
#include "framework/GeometryProperty.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "playfield/PowerUpTypeArray.h"
#include "sound/SoundList.h"

namespace {

// Maps each CBrickInfoType code to the name "Brick Type" shows. The rows follow the enum's order,
// and the kBrickTypeCount row, which has no name, closes the table.
const CCodeStringTable BrickTypeTable[] = {
    {kBrickTypeNormal, "Normal", nullptr},
    {kBrickTypePowerUp, "Power Up", nullptr},
    {kBrickTypeObstacle, "Obstacle", nullptr},
    {kBrickTypeIndestructible, "Indestructible", nullptr},
    {kBrickTypeIndestructibleTop, "Indestructible Top", nullptr},
    {kBrickTypeIndestructibleBottom, "Indestructible Bottom", nullptr},
    {kBrickTypeExploding, "Exploding", nullptr},
    {kBrickType3Hit, "3 Hit", nullptr},
    {kBrickType3HitBottom, "3 Hit Bottom", nullptr},
    {kBrickType3HitTop, "3 Hit Top", nullptr},
    {kBrickTypeOffOn, "Off/On", nullptr},
    {kBrickTypeOnOff, "On/Off", nullptr},
    {kBrickTypeDetinator, "Detinator", nullptr},
    {kBrickTypePushAway, "Push Away", nullptr},
    {kBrickTypeNudgeUp, "Nudge Up", nullptr},
    {kBrickTypeNudgeDown, "Nudge Down", nullptr},
    {kBrickTypeNudgeLeft, "Nudge Left", nullptr},
    {kBrickTypeNudgeRight, "Nudge Right", nullptr},
    {kBrickTypeBrickShredder, "Brick Shredder", nullptr},
    {kBrickTypeTrappedBall, "Trapped Ball", nullptr},
    {kBrickTypeCount, nullptr, nullptr},
};

// Default collision outline: a rectangle centred on the origin, 31.5 wide and 17.5 high (half
// sizes 15.75 and 8.75). The polygon is built on the first call and kept in a static, so every
// call hands back the same object.
CPolygon2D* DefaultInfoPolygon() {
    static const CFPoint corners[4] = {{-15.75f, -8.75f}, {15.75f, -8.75f}, {15.75f, 8.75f}, {-15.75f, 8.75f}};
    static CPolygon2D* s_pPolygon = new CPolygon2D(4, corners);
    return s_pPolygon;
}

// Every list field in this file stores a uint32_t index, is editable, and names its default item
// by text.
CListProperty* NewList(const char* name, unsigned offset, CVirtualArray* list, const char* defaultName) {
    return new CListProperty(name, offset, sizeof(uint32_t), nullptr, list, CProperty::kEditable, defaultName, nullptr,
                             false);
}

} // namespace

// Wraps the table so that "Brick Type" can offer its names and store the matching codes.
CCodeTableList BrickTypeList(BrickTypeTable);
CBrickInfoList BrickInfoList;

DEFINE_CLASS_INFO(CBrickInfo, CObject, 1.0f, false)
void CBrickInfo::AddProperties() {
    // "Normal" is the default, so a definition that sets no type reads as kBrickTypeNormal.
    AddProperty2(NewList("Brick Type", offsetof(CBrickInfo, m_BrickType), &BrickTypeList, "Normal"), __FILE__, __LINE__);
    AddProperty2(NewList("Primary Sequence", offsetof(CBrickInfo, m_PrimarySequence), &DefaultSequenceList, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(NewList("Sequence 2", offsetof(CBrickInfo, m_Sequence2), &DefaultSequenceList, "!None"),
                 __FILE__, __LINE__);
    AddProperty2(NewList("Sequence 3", offsetof(CBrickInfo, m_Sequence3), &DefaultSequenceList, "!None"),
                 __FILE__, __LINE__);
    AddProperty2(NewList("Destroyed Seq", offsetof(CBrickInfo, m_DestroyedSeq), &DefaultSequenceList, "!None"),
                 __FILE__, __LINE__);
    AddProperty2(NewList("Destroyed Sound", offsetof(CBrickInfo, m_DestroyedSound), &SoundList, "Pop Brick.wav"),
                 __FILE__, __LINE__);
    AddProperty2(NewList("Indestructible Sound", offsetof(CBrickInfo, m_IndestructibleSound), &SoundList, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(NewList("Damaged Sound", offsetof(CBrickInfo, m_DamagedSound), &SoundList, nullptr),
                 __FILE__, __LINE__);
    // Score Value defaults to 3 and is stored as a plain int.
    AddProperty2(new CIntProperty("Score Value", offsetof(CBrickInfo, m_ScoreValue), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 3, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(NewList("Particles/Break Particle Gen", offsetof(CBrickInfo, m_BreakParticleGen),
                         &ParticleGeneratorInfoList, "!None"),
                 __FILE__, __LINE__);
    AddProperty2(NewParticleTypesProperty("Particles/Break Particle Types", offsetof(CBrickInfo, m_BreakParticleTypes),
                                          "m_BreakParticleTypes"),
                 __FILE__, __LINE__);
    // The outline cannot be edited, and every definition starts from the one shared rectangle of
    // DefaultInfoPolygon.
    AddProperty2(new CPolygon2DProperty("Collision Polygon", offsetof(CBrickInfo, m_CollisionPolygon),
                                        sizeof(CPolygon2D), nullptr, CProperty::kNotEditable, DefaultInfoPolygon(),
                                        nullptr),
                 __FILE__, __LINE__);
}

// ---- Floating bricks ---------------------------------------------------------------

namespace {
// A float property whose text form goes through CStringFloatConverter.
typedef CTemplateValueProperty<float, CStringFloatConverter> CFloatValueProperty;

// Minimum and maximum default to 0 and the step is always 0. Only "Movement/Speed" passes an
// explicit range, 0 to 999999.
CFloatValueProperty* NewFloat(const char* name, unsigned offset, float defaultValue, float minimum = 0.0f,
                              float maximum = 0.0f) {
    return new CFloatValueProperty(name, offset, sizeof(float), nullptr, CProperty::kEditable, defaultValue, nullptr,
                                   minimum, maximum, 0.0f);
}
}

DEFINE_CLASS_INFO(CFloatingBrick, CObject, 1.0f, false)
void CFloatingBrick::AddProperties() {
    AddProperty2(NewFloat("Position X", offsetof(CFloatingBrick, m_PositionX), 0.0f), __FILE__, __LINE__);
    AddProperty2(NewFloat("Position Y", offsetof(CFloatingBrick, m_PositionY), 0.0f), __FILE__, __LINE__);
    // Stores an index into the power-up type array; there is no default item.
    AddProperty2(NewList("Force Power-up", offsetof(CFloatingBrick, m_ForcePowerUp), &CPowerUpTypeArray::Instance(),
                         nullptr),
                 __FILE__, __LINE__);
    AddProperty2(NewFloat("Movement/Speed", offsetof(CFloatingBrick, m_Speed), 20.0f, 0.0f, 999999.0f),
                 __FILE__, __LINE__);
    AddProperty2(NewFloat("Movement/Range 1", offsetof(CFloatingBrick, m_Range1), 0.0f), __FILE__, __LINE__);
    AddProperty2(NewFloat("Movement/Range 2", offsetof(CFloatingBrick, m_Range2), 0.0f), __FILE__, __LINE__);
    AddProperty2(NewFloat("Movement/Direction", offsetof(CFloatingBrick, m_Direction), 0.0f), __FILE__, __LINE__);
    // GetLastProperty is the property just added, so this call must stay directly after
    // "Movement/Direction" for its units to read "Deg".
    GetLastProperty()->SetUnitsName("Deg");
    AddProperty2(new CBoolProperty("Movement/Can Move Through Other Bricks",
                                   offsetof(CFloatingBrick, m_CanMoveThroughOtherBricks), sizeof(bool), nullptr,
                                   CProperty::kEditable, true, nullptr),
                 __FILE__, __LINE__);
    // Palette Index cannot be edited and defaults to 1.
    AddProperty2(new CUintProperty("Palette Index", offsetof(CFloatingBrick, m_PaletteIndex), sizeof(uint32_t),
                                   nullptr, CProperty::kNotEditable, 1, nullptr, 0, 0),
                 __FILE__, __LINE__);
    // The three "Changing" fields index BrickInfoList, the global list of definitions defined
    // above.
    AddProperty2(NewList("Changing/Brick To Change From", offsetof(CFloatingBrick, m_ChangeFrom), &BrickInfoList,
                         nullptr),
                 __FILE__, __LINE__);
    AddProperty2(NewList("Changing/Brick To Change To", offsetof(CFloatingBrick, m_ChangeTo), &BrickInfoList, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(NewList("Changing/Brick To Look Like", offsetof(CFloatingBrick, m_LookLike), &BrickInfoList,
                         nullptr),
                 __FILE__, __LINE__);
}

// Shifts the layout position by a fixed (34, 23). For example, a brick at (100, 50) reports (134,
// 73).
void CFloatingBrick::GetPosition(CFPoint* out) const {
    *out = CFPoint(m_PositionX + 34.0f, m_PositionY + 23.0f);
}
