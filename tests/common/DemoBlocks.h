#pragma once
// Demo blocks written by hand as the playfield and its sprites write them, with
// what a playback must refuse in them: a name its lists do not hold, a number
// past its range, a field of another width, a speed that is not a number. The
// demo recorder's tests and the fuzz seed tool write their bad demos with these.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/JString.h"
#include "foundation/Point.h"
#include "foundation/VirtualArray.h"
#include "objects/NetworkMessageStream.h"

namespace DemoBlocks {

// The block's reader by its registered name; null when none is registered.
inline CBlockReaderObject* Reader(const char* name) {
    CArrayPOD<CBlockReaderObject*>* readers = CBlockReaderObject::GetListOfAllBlockReaders();
    for (uint32_t i = 0; i < readers->GetCount(); ++i)
        if (!strcmp((*readers)[i]->GetName(), name))
            return (*readers)[i];
    return nullptr;
}

// Whether every reader the writers below name is registered.
inline bool ReadersRegistered() {
    return Reader("!CPlayfield::DrawSpriteListFromStream") &&
           Reader("!CPlayfield::SpawnAnimatedEffectSpriteFromStream") &&
           Reader("!CPlayfield::SpawnSparksFromStreamSmallFormat") && Reader("!CSprite::DrawFromStream");
}

// A list that names what the game's lists do not hold: item 1 is unknown.
class CUnknownNames : public CSimpleVirtualArray {
public:
    const char* GetString(uint32_t i) const override    { return i == 0 ? "!None" : "No Such Item"; }
    CJString    GetJString(uint32_t i) const override   { return CJString(GetString(i)); }
    uint32_t    GetNumItems() const override            { return 2; }
};

// The sprite block's position range and the effect block's, as they are written.
const int32_t kSpriteMin = -190;
const int32_t kSpriteMax = 830;
const int32_t kEffectMin = -110;
const int32_t kEffectMax = 910;

// A draw-list block with the list number written four bits wide (the playfield has nine).
inline void DrawListNumbered(CNetworkMessageStream* stream, int number) {
    stream->WriteBlockBegin(Reader("!CPlayfield::DrawSpriteListFromStream"),
                            CNetworkMessageStream::kDeliveryUnguaranteed);
    stream->WriteIntAsBits(number, 0, 15);
}

// An effect block that names item `item` of `names` as its sequence, and no more.
inline void EffectNamed(CNetworkMessageStream* stream, uint32_t item, CVirtualArray* names) {
    stream->WriteBlockBegin(Reader("!CPlayfield::SpawnAnimatedEffectSpriteFromStream"),
                            CNetworkMessageStream::kDeliveryUnguaranteed);
    stream->WriteTranslatableListIndexBits(item, names);
}

// A sparks block that names item `item` of `names` as its generator, and no more.
inline void SparksNamed(CNetworkMessageStream* stream, uint32_t item, CVirtualArray* names) {
    stream->WriteBlockBegin(Reader("!CPlayfield::SpawnSparksFromStreamSmallFormat"),
                            CNetworkMessageStream::kDeliveryUnguaranteed);
    stream->WriteTranslatableListIndexBits(item, names);
}

// A sprite drawn at (20, 20) from item `sequence` of `sequences`, its frame
// field written `bits` wide whatever the sequence needs.
inline void SpriteFrame(CNetworkMessageStream* stream, uint32_t sequence, CVirtualArray* sequences, uint32_t frame,
                        uint32_t bits) {
    stream->WriteBlockBegin(Reader("!CSprite::DrawFromStream"), CNetworkMessageStream::kDeliveryUnguaranteed);
    stream->WriteTranslatableListIndexBits(sequence, sequences);
    stream->WriteIntAsBits(20, kSpriteMin, kSpriteMax);
    stream->WriteIntAsBits(20, kSpriteMin, kSpriteMax);
    stream->WriteBits(frame, bits);
}

// A whole effect block at (5, 5), of item `sequence` of `sequences` on the
// front list, with the given speed.
inline void EffectWithSpeed(CNetworkMessageStream* stream, uint32_t sequence, CVirtualArray* sequences, float speed) {
    EffectNamed(stream, sequence, sequences);
    stream->WriteIntAsBits(2, 0, 2);
    stream->WriteRaw(false);
    stream->WriteRaw(false);
    stream->WriteRaw(true);
    const CFPoint at(5.0f, 5.0f);
    stream->WriteAsIntigerBits(&at, kEffectMin, kEffectMax, kEffectMin, kEffectMax);
    stream->WriteRaw(speed);
}

} // namespace DemoBlocks
