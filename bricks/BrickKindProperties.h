#pragma once
// The property makers the brick kinds share: list indexes into the sequence,
// sound and particle generator lists, sequence index arrays, and the two
// fixed outlines a kind may give its style sheet in place of the brick cell.

#include <cstdint>

#include "foundation/Point.h"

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
