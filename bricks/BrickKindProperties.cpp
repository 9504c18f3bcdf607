/*
 * Builders for the property descriptors of brick style sheets, plus small sprite helpers. Each
 * builder wraps one property constructor with the arguments that brick kinds share. List fields
 * store uint32_t indices into the sequence, sound, particle generator, style sheet or tutorial
 * lists, and there are builders for unsigned, float, localized text and index-array fields. The
 * outline helpers look up "Collision Poly" and "Grid Polygon" by name, so a style class must
 * register both before calling them. The sprite helpers do nothing on a null sprite, and they add
 * a first layer when a sprite has none.
 */
#include "bricks/BrickKindProperties.h"

#include <initializer_list>

#include "bricks/BrickServices.h"
#include "bricks/BrickStyleSheet.h"
#include "bricks/BrickStyleSheetArray.h"
#include "foundation/LocalizedText.h"
#include "foundation/Array.h"
#include "framework/GeometryProperty.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Polygon2D.h"
#include "framework/Sequence.h"
#include "objects/ArrayProperty.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/StringProperty.h"
#include "sound/SoundList.h"

namespace BrickKind {

namespace {
// These texts must match the registered property names exactly, because SetDefaultOutlines and
// ResetOutlines find the properties by them.
const char kCollisionPoly[] = "Collision Poly";
const char kGridPolygon[]   = "Grid Polygon";
}

CListProperty* ListIndex(const char* name, unsigned offset, CVirtualArray* list, const char* defaultName,
                         CProperty::CEditableFlag editable) {
    return new CListProperty(name, offset, sizeof(uint32_t), nullptr, list, editable, defaultName, nullptr, false);
}

CListProperty* SequenceIndex(const char* name, unsigned offset, const char* defaultName) {
    return ListIndex(name, offset, &DefaultSequenceList, defaultName);
}

CListProperty* SoundIndex(const char* name, unsigned offset, const char* defaultName) {
    return ListIndex(name, offset, &SoundList, defaultName);
}

CListProperty* ParticleGenIndex(const char* name, unsigned offset, const char* defaultName) {
    return ListIndex(name, offset, &ParticleGeneratorInfoList, defaultName);
}

CListProperty* BrickStyleIndex(const char* name, unsigned offset) {
    return ListIndex(name, offset, &CBrickStyleSheetArray::Instance(), nullptr);
}

CProperty* TutorialIndex(const char* name, unsigned offset) {
    return new CBrickServiceListProperty(name, offset, &CBrickServiceListProperty::TutorialList,
                                         CProperty::kEditable, nullptr);
}

// An editable uint32_t field with a units label; its 0, 0 arguments are passed through unchanged.
CProperty* NewUint(const char* name, const char* units, unsigned offset, uint32_t value) {
    return new CUintProperty(name, units, offset, sizeof(uint32_t), nullptr, CProperty::kEditable, value, nullptr, 0, 0);
}

// Unlike the other builders, this one lets the caller choose the range, step and editability.
CProperty* NewFloat(const char* name, const char* units, unsigned offset, float value, float minimum, float maximum,
                    float step, CProperty::CEditableFlag editable) {
    return new CTemplateValueProperty<float>(name, units, offset, sizeof(float), nullptr, editable, value, nullptr,
                                             minimum, maximum, step);
}

// A localized string field whose default is the given English text.
CProperty* NewText(const char* name, unsigned offset, const char* english) {
    return new CJStringProperty(name, offset, sizeof(CLocalizedStringProperty),
                                static_cast<CLocalizedStringProperty*>(nullptr), CProperty::kEditable, english, nullptr);
}

// Describes a CArrayPOD<unsigned int> member at offset through three parts: its count, capacity
// and items pointer. Each part sits at offset plus that part's own offset inside the array. Each
// element is described by a ListIndex at offset 0 within the element, indexing list.
CPropertyArrayProperty* IndexArray(const char* name, unsigned offset, const char* memberName, const char* elementName,
                                   CVirtualArray* list) {
    typedef CArrayPOD<unsigned int> CIndexes;
    return new CPropertyArrayProperty(name, unsigned(offset + CIndexes::CountOffset()), sizeof(uint32_t), nullptr,
                                      unsigned(offset + CIndexes::CapacityOffset()), sizeof(uint32_t), nullptr,
                                      unsigned(offset + CIndexes::ItemsOffset()), sizeof(unsigned int*), nullptr,
                                      offset, sizeof(CIndexes), nullptr, memberName, CIndexes::ContainsPOD(),
                                      ListIndex(elementName, 0, list, nullptr), CProperty::kEditable, nullptr);
}

// Corners run from (-halfWidth, -halfHeight) around the rectangle. For example, (16, 8) gives
// (-16,-8), (16,-8), (16,8), (-16,8).
CPolygon2D* NewRectangle(float halfWidth, float halfHeight) {
    const CFPoint corners[4] = {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight},
                                {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    return new CPolygon2D(4, corners);
}

// Both casts assume that the properties found under these names are CPolygon2DProperty.
void SetDefaultOutlines(CClassInfo* styleClass, CPolygon2D* collision, CPolygon2D* grid) {
    static_cast<CPolygon2DProperty*>(styleClass->FindProperty(kCollisionPoly))->SetDefault(collision);
    static_cast<CPolygon2DProperty*>(styleClass->FindProperty(kGridPolygon))->SetDefault(grid);
}

// Sets both outlines of style back to the class defaults, for example the ones installed by
// SetDefaultOutlines.
void ResetOutlines(CBrickStyleSheet* style, CClassInfo* styleClass) {
    for (const char* name : {kCollisionPoly, kGridPolygon})
        styleClass->FindProperty(name)->ResetToDefault(InstanceDataOf(style));
}

void PlayOn(CLayeredSprite* sprite, uint32_t sound) {
    if (sprite)
        sprite->PlaySound(sound);
}

CSpriteLayer* FirstLayer(CLayeredSprite* sprite) {
    if (!sprite)
        return nullptr;
    // Adding a layer when there is none means any non-null sprite yields a layer that a sequence
    // can be set on.
    return sprite->GetNumLayers() ? sprite->GetLayer(0) : sprite->AddLayer(nullptr);
}

// Unlike ShowSequence, this sets no frame.
void SwapSequence(CLayeredSprite* sprite, uint32_t sequence) {
    if (CSpriteLayer* layer = FirstLayer(sprite))
        layer->SetSequence(DefaultSequenceList.GetObject(sequence));
}

void ShowSequence(CLayeredSprite* sprite, uint32_t sequence, float frameOrRandom) {
    CSpriteLayer* layer = FirstLayer(sprite);
    if (!layer)
        return;
    layer->SetSequence(DefaultSequenceList.GetObject(sequence));
    // A negative value asks for a random frame, so -1 picks a random frame and 2.0 shows frame 2.
    if (frameOrRandom < 0.0f)
        layer->SetCurFrameToRandom();
    else
        layer->SetCurFrame(frameOrRandom);
}

} // namespace BrickKind
