#pragma once
// Property makers shared by the brick kinds' classes: the list indexes
// (sequences, sounds, particle generators, brick styles, tutorials) and the
// plain numbers and texts their style sheets and bricks register.

#include <cstdint>

#include "bricks/BrickServices.h"
#include "bricks/BrickStyleSheetArray.h"
#include "foundation/LocalizedText.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/StringProperty.h"
#include "sound/SoundList.h"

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
