#pragma once
// What the brick kinds share: the makers of their properties (list indexes
// into the sequence, sound, particle generator, brick style and tutorial
// lists, index arrays, plain numbers and texts), the two fixed outlines a kind
// may give its style sheet in place of the brick cell, and the few things a
// kind does to its sprite.

#include <cstdint>

#include "objects/Property.h"

class CBrickStyleSheet;
class CClassInfo;
class CLayeredSprite;
class CListProperty;
class CPolygon2D;
class CPropertyArrayProperty;
class CSpriteLayer;
class CVirtualArray;

namespace BrickKind {

// An index into list, stored as a uint32_t at offset.
CListProperty*          ListIndex(const char* name, unsigned offset, CVirtualArray* list, const char* defaultName,
                                  CProperty::CEditableFlag editable = CProperty::kEditable);
CListProperty*          SequenceIndex(const char* name, unsigned offset, const char* defaultName = nullptr);
CListProperty*          SoundIndex(const char* name, unsigned offset, const char* defaultName = nullptr);
CListProperty*          ParticleGenIndex(const char* name, unsigned offset, const char* defaultName = nullptr);
CListProperty*          BrickStyleIndex(const char* name, unsigned offset);
CProperty*              TutorialIndex(const char* name, unsigned offset);
// A CArrayPOD<unsigned int> at offset whose elements are indexes into list.
CPropertyArrayProperty* IndexArray(const char* name, unsigned offset, const char* memberName, const char* elementName,
                                   CVirtualArray* list);
// Numbers without limits unless given, and a localised text.
CProperty*              NewUint(const char* name, const char* units, unsigned offset, uint32_t value);
CProperty*              NewFloat(const char* name, const char* units, unsigned offset, float value,
                                 float minimum = 0.0f, float maximum = 0.0f, float step = 0.0f,
                                 CProperty::CEditableFlag editable = CProperty::kEditable);
CProperty*              NewText(const char* name, unsigned offset, const char* english);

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
CSpriteLayer*           FirstLayer(CLayeredSprite* sprite);

} // namespace BrickKind
