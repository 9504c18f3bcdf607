#pragma once
// The property makers the brick kinds share. BrickKind: list indexes into the
// sequence, sound and particle generator lists, sequence index arrays, and the
// two fixed outlines a kind may give its style sheet in place of the brick
// cell (BrickKindProperties.cpp). BrickKindProperties: the inline makers of
// list indexes (brick styles, tutorials too) and plain numbers and texts.

#include <cstdint>

#include "bricks/BrickServices.h"
#include "bricks/BrickStyleSheetArray.h"
#include "foundation/LocalizedText.h"
#include "foundation/Point.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/StringProperty.h"
#include "sound/SoundList.h"

class CBrickStyleSheet;
class CClassInfo;
class CLayeredSprite;
class CListProperty;
class CPolygon2D;
class CProperty;
class CPropertyArrayProperty;
class CSpriteLayer;
class CVirtualArray;

namespace BrickKind {

CListProperty*          SequenceIndex(const char* name, unsigned offset, const char* defaultName = nullptr);
CListProperty*          SoundIndex(const char* name, unsigned offset, const char* defaultName = nullptr);
CListProperty*          ParticleGenIndex(const char* name, unsigned offset, const char* defaultName = nullptr);
// A CArrayPOD<unsigned int> at offset whose elements are indexes into list.
CPropertyArrayProperty* IndexArray(const char* name, unsigned offset, const char* memberName, const char* elementName,
                                   CVirtualArray* list);

// A closed rectangle from (-halfWidth, -halfHeight) to (halfWidth, halfHeight), made once per call site.
CPolygon2D*             NewRectangle(float halfWidth, float halfHeight);
// The style class's own defaults of "Collision Poly" and "Grid Polygon"; called from its AddProperties.
void                    SetDefaultOutlines(CClassInfo* styleClass, CPolygon2D* collision, CPolygon2D* grid);
// Gives a new style sheet the outlines its class defaults to.
void                    ResetOutlines(CBrickStyleSheet* style, CClassInfo* styleClass);

// Plays the sound (0: none) when the sprite exists.
void                    PlayOn(CLayeredSprite* sprite, uint32_t sound);
// The sprite's first layer shows the sequence, from frameOrRandom (< 0: a random frame).
void                    ShowSequence(CLayeredSprite* sprite, uint32_t sequence, float frameOrRandom);
// The first layer takes the sequence, at the same fraction of it.
void                    SwapSequence(CLayeredSprite* sprite, uint32_t sequence);
// The first layer, added when the sprite has none; null without a sprite.
CSpriteLayer*     FirstLayer(CLayeredSprite* sprite);

} // namespace BrickKind

namespace BrickKindProperties {

inline CListProperty* NewListIndex(const char* name, unsigned offset, CVirtualArray* list, const char* defaultName,
                                   CProperty::CEditableFlag editable = CProperty::kEditable) {
    return new CListProperty(name, offset, sizeof(uint32_t), nullptr, list, editable, defaultName, nullptr, false);
}
inline CListProperty* NewSequence(const char* name, unsigned offset, const char* defaultName = nullptr) {
    return NewListIndex(name, offset, &DefaultSequenceList, defaultName);
}
inline CListProperty* NewSound(const char* name, unsigned offset, const char* defaultName = nullptr) {
    return NewListIndex(name, offset, &SoundList, defaultName);
}
inline CListProperty* NewParticleGen(const char* name, unsigned offset, const char* defaultName = nullptr) {
    return NewListIndex(name, offset, &ParticleGeneratorInfoList, defaultName);
}
inline CListProperty* NewBrickStyle(const char* name, unsigned offset) {
    return NewListIndex(name, offset, &CBrickStyleSheetArray::Instance(), nullptr);
}
inline CProperty* NewTutorial(const char* name, unsigned offset) {
    return new CBrickServiceListProperty(name, offset, &CBrickServiceListProperty::TutorialList,
                                         CProperty::kEditable, nullptr);
}
// Numbers without limits unless given.
inline CUintProperty* NewUint(const char* name, const char* units, unsigned offset, uint32_t value) {
    return new CUintProperty(name, units, offset, sizeof(uint32_t), nullptr, CProperty::kEditable, value, nullptr, 0, 0);
}
inline CTemplateValueProperty<float>* NewFloat(const char* name, const char* units, unsigned offset, float value,
                                float minimum = 0.0f, float maximum = 0.0f, float step = 0.0f,
                                CProperty::CEditableFlag editable = CProperty::kEditable) {
    return new CTemplateValueProperty<float>(name, units, offset, sizeof(float), nullptr, editable, value, nullptr, minimum, maximum,
                              step);
}
inline CJStringProperty* NewText(const char* name, unsigned offset, const char* english) {
    return new CJStringProperty(name, offset, sizeof(CLocalizedStringProperty),
                                static_cast<CLocalizedStringProperty*>(nullptr), CProperty::kEditable, english, nullptr);
}

} // namespace BrickKindProperties
