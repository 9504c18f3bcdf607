// The short-lived sights of a round: one-shot effect sprites, bursts of sparks
// from particle generators, and the capsules broken bricks release. Every
// spawn is written to the demo stream while recording, and the stream's
// readers spawn it again on playback.

#include "playfield/Playfield.h"

#include "foundation/Rand.h"
#include "foundation/VirtualArray.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/DemoRecorder.h"
#include "playfield/EffectSpriteAI.h"
#include "playfield/PlayfieldServices.h"
#include "playfield/PowerUpTypeArray.h"

// Spawns the round's short-lived visuals: single animated effect sprites, particle bursts built
// from those sprites, and the capsules dropped by broken bricks. A burst first writes one compact
// block to the demo stream, then spawns each particle through the effect-sprite path with
// recordedByCaller set, so particles are never written one by one. The three block readers check
// everything they read, refuse the stream on bad data, and call the same spawn methods again.
// Particle draws come from NetRand while no demo is active and from a separately seeded generator
// during a demo. The static counter grows by one for each animated effect and is what thins out
// bursts on a crowded screen.
uint32_t CEffectSpriteAI::s_SpriteCount = 0;

void CEffectSpriteAI::Update(CSprite* sprite, unsigned int a) {
    // A sprite spawned while a list update is pending spends its first step frozen with its
    // animation unadvanced; the flag is cleared so this happens only once.
    if (m_HoldOneUpdate) {
        m_HoldOneUpdate = 0;
        sprite->m_Flags |= kSpriteFrozen;               // nor does it move in that step
        return;
    }
    // The frozen flag is cleared on every later step so that the held sprite moves again after its
    // one held step.
    sprite->m_Flags &= ~kSpriteFrozen;
    CSpriteAIPlayAnimationOnce::Update(sprite, a);
}

namespace {

const float kTwoPi                  = 6.2831855f;
const float kStepsPerSecond         = 1.0f / 60.0f;
// With the per-sprite rate below, a burst keeps 1 - (live - 500) * 0.002 of its particles; at 750
// live effects a 40-particle burst keeps 20.
const uint32_t kThinningStart       = 500;      // live effects before bursts thin out
const float kThinningPerSprite      = 0.002f;   // of a burst, per live effect above the start
const float kRandomFactorLow        = 0.75f;    // particle speed and animation speed vary by this
const float kRandomFactorHigh       = 1.25f;
const CFPoint kSmallBubbleRise(0.0f, -0.04f);
const CFPoint kLargeBubbleRise(0.0f, -0.066f);
// Brick bursts cover a rectangle of twice these sizes, 39.5 by 22 pixels, around the brick's
// position.
const float kBrickSparkHalfWidth    = 19.75f;
const float kBrickSparkHalfHeight   = 11.0f;
const uint32_t kPowerUpDraws        = 20;

// Demo block ranges.
const float kMostStreamSpeed        = 1000.0f;  // pixels per update, either way
// Readers reject a recorded animation speed above this or below zero.
const float kMostAnimationSpeed     = 100.0f;
const int kStreamMinCoordinate      = -110;
const int kStreamMaxCoordinate      = 910;
// The large spark block stores w and h as whole numbers, so a brick's half width of 19.75 plays
// back as 19.
const int kStreamMaxWidth           = 30;
const int kStreamMaxHeight          = 15;

// Each reader's name and argument are handed to the stream, which calls the function when a block
// of that kind is read back.
CBlockReaderFunction EffectBlockReader("!CPlayfield::SpawnAnimatedEffectSpriteFromStream", 3,
                                       &CPlayfield::SpawnAnimatedEffectSpriteFromStream);
CBlockReaderFunction SparksBlockReader("!CPlayfield::SpawnSparksFromStream", 3, &CPlayfield::SpawnSparksFromStream);
CBlockReaderFunction SmallSparksBlockReader("!CPlayfield::SpawnSparksFromStreamSmallFormat", 3,
                                            &CPlayfield::SpawnSparksFromStreamSmallFormat);

// Used for the presence flags that the writers store with WriteRaw(bool), and read back in the
// same order.
bool ReadBool(const CNetworkMessageStream* stream) {
    bool value = false;
    return stream->ReadRaw(&value);
}

// Positions in the stream: whole pixels a little beyond the screen.
void WritePosition(CNetworkMessageStream* stream, const CFPoint* position) {
    stream->WriteAsIntigerBits(position, kStreamMinCoordinate, kStreamMaxCoordinate, kStreamMinCoordinate,
                               kStreamMaxCoordinate);
}

// Velocities and accelerations of a playable effect: finite and modest.
bool Plausible(const CFPoint& v, float most) {
    // NaN fails every comparison, so a NaN component is rejected as well as an out-of-range one.
    return v.x >= -most && v.x <= most && v.y >= -most && v.y <= most;
}

CFPoint ReadPosition(const CNetworkMessageStream* stream) {
    CFPoint position;
    stream->ReadAsIntigerBits(&position, kStreamMinCoordinate, kStreamMaxCoordinate, kStreamMinCoordinate,
                              kStreamMaxCoordinate);
    return position;
}

// Without a brick layer there are no style sheets; the stream still names "none".
class CNoStyleSheets : public CSimpleVirtualArray {
public:
    // Index 0 is the only item, so block writers that pass style 0 for "no style" still have a
    // list to index.
    const char* GetString(uint32_t i) const override    { return i == 0 ? "!None" : nullptr; }
    CJString GetJString(uint32_t i) const override      { return CJString(GetString(i)); }
    uint32_t GetNumItems() const override               { return 1; }
};

// Falls back to the one-item list when the brick services have no list or an empty one, so writer
// and reader always translate against a list holding at least index 0.
CVirtualArray* StyleSheetList() {
    static CNoStyleSheets s_None;
    CVirtualArray* list = CPlayfieldBrickServices::Get()->GetStyleSheetList();
    return list && list->GetNumItems() ? list : &s_None;
}

// Returns null unless recording, which lets callers test and fetch the stream in one condition.
CNetworkMessageStream* RecordingStream() {
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    return recorder->IsRecording() ? recorder->GetStream() : nullptr;
}

// A direction in one byte: (direction + 2 pi) / 4 pi of the byte's range.
unsigned char DirectionToByte(float direction) {
    // Maps [-2 pi, 2 pi] onto 0..255 and clamps outside it; direction 0 gives 127.5, stored as
    // 127, which reads back as about -0.025 radians.
    const float scaled = (direction + kTwoPi) / (2.0f * kTwoPi) * 255.0f;
    return scaled <= 0.0f ? 0 : scaled >= 255.0f ? 255 : (unsigned char)scaled;
}

float DirectionFromByte(unsigned char value) {
    return float(value) / 255.0f * (2.0f * kTwoPi) - kTwoPi;
}

// The bubbles rise instead of flying straight. Their sequences are found by
// name, again only when the sequence list has changed.
class CBubbleSequences {
public:
    // Returns the rise for the two bubble sequences and null for every other sequence, so only
    // bubbles get an acceleration and therefore damping.
    const CFPoint* AccelerationOf(uint32_t sequence) {
        const uint32_t items = DefaultSequenceList.GetNumItems();
        // The starting count of -1 forces a lookup on the first call; a Find that fails leaves -1,
        // which no sequence index matches.
        if (items != m_ListItems) {
            m_ListItems = items;
            m_Small = DefaultSequenceList.Find("UnderwaterBlueSmall");
            m_Large = DefaultSequenceList.Find("UnderwaterBlueParticle");
        }
        if (int(sequence) == m_Small)
            return &kSmallBubbleRise;
        if (int(sequence) == m_Large)
            return &kLargeBubbleRise;
        return nullptr;
    }

private:
    uint32_t    m_ListItems = uint32_t(-1);
    int         m_Small = -1;
    int         m_Large = -1;
};

// Shared by every burst; its cached indices follow DefaultSequenceList.
CBubbleSequences s_Bubbles;

// The sequences of the burst being spawned; kept between bursts.
CArrayPOD<uint32_t> s_BurstSequences;

// The particles' own generator while a demo records or plays back. A demo's
// recording and its replay throw the same bursts in the same order, so seeded
// alike at both starts their particles fly and fade alike, however many draws
// the game logic made from NetRand in between (the replay makes none). Outside
// demos the bursts draw from NetRand, as the game always has.
const uint32_t kSparkSeed = 103;

// Seeded only the first time it is used, through the static initializer; SeedSparks can reseed it
// later.
CRand& SparkRand() {
    static CRand rand;
    static bool seeded = (rand.Seed(kSparkSeed), true);
    (void)seeded;
    return rand;
}

}  // namespace

// ---- Effect sprites ----------------------------------------------------------------

CSprite* CPlayfield::SpawnAnimatedEffectSprite(bool recordedByCaller, CSequence* sequence, const CFPoint* position,
                                               CSpriteList* list, const CFPoint* velocity,
                                               const CFPoint* acceleration, float animationSpeed) {
    // A null sequence spawns nothing and writes nothing to the stream.
    if (!sequence)
        return nullptr;
    if (!list)
        list = m_pFrontEffectsList;
    CSprite* sprite = new CSprite;
    // While recording, every sprite made here is flagged as not recorded, but a block is written
    // only when the caller has not written one and the sequence has an index in
    // DefaultSequenceList.
    if (CNetworkMessageStream* stream = RecordingStream()) {
        // Playback spawns the effect itself, so the sprite's own draws are not written.
        sprite->m_Flags |= kSpriteNotRecorded;
        const int index = DefaultSequenceList.GetObjectIndexU(sequence);
        if (!recordedByCaller && index >= 0) {
            const uint32_t number = GetSpriteListNumber(list);
            stream->WriteBlockBegin(&EffectBlockReader, CNetworkMessageStream::kDeliveryUnguaranteed);
            stream->WriteTranslatableListIndexBits(uint32_t(index), &DefaultSequenceList);
            // Higher list numbers are written as kFrontEffects so the value fits the
            // 0..kFrontEffects range the reader expects.
            stream->WriteIntAsBits(int(number > kFrontEffects ? kFrontEffects : number), 0, int(kFrontEffects));
            // The three presence flags come before the position and the optional values, the same
            // order that SpawnAnimatedEffectSpriteFromStream reads them in; changing one side
            // alone misreads every later field.
            stream->WriteRaw(velocity != nullptr);
            stream->WriteRaw(acceleration != nullptr);
            stream->WriteRaw(animationSpeed != 1.0f);
            WritePosition(stream, position);
            if (velocity)
                stream->WriteRaw(velocity);
            if (acceleration)
                stream->WriteRaw(acceleration);
            if (animationSpeed != 1.0f)
                stream->WriteRaw(animationSpeed);
        }
    }
    sprite->SetPosition(position->x, position->y);
    if (velocity)
        sprite->m_Velocity = *velocity;
    if (acceleration) {
        sprite->m_Acceleration = *acceleration;
        // Damping is applied only to sprites that are given an acceleration; plain velocity
        // effects keep their speed.
        sprite->m_Damping = 0.95f;
    }
    sprite->SetFrameSequence(sequence);
    sprite->m_FrameIndex = 0;
    sprite->SetBlitType(sequence->GetBlitType());
    // Speed 0 keeps the effect until its list is emptied.
    if (animationSpeed != 0.0f) {
        // The rate is frames per step: a 30 fps sequence at speed 1 advances 30 * 1 / 60 = 0.5
        // frames each step.
        CEffectSpriteAI* effect = new CEffectSpriteAI(sequence->GetFPS() * animationSpeed * kStepsPerSecond);
        if (m_ListsUpdatePending)
            effect->HoldOneUpdate();
        sprite->AttachAI(effect);
        // Only animated effects are counted, so speed-0 effects never thin out bursts.
        ++CEffectSpriteAI::s_SpriteCount;
    }
    list->Add(sprite);
    return sprite;
}

CSprite* CPlayfield::SpawnAnimatedEffectSprite(bool recordedByCaller, CSequence* sequence, const CSprite* at,
                                               CSpriteList* list, const CFPoint* velocity,
                                               const CFPoint* acceleration, float animationSpeed) {
    return SpawnAnimatedEffectSprite(recordedByCaller, sequence, &at->m_Position, list, velocity, acceleration,
                              animationSpeed);
}

void CPlayfield::CreateExplosion(const CSprite* at, CSequence* sequence) {
    SpawnAnimatedEffectSprite(false, sequence, at, nullptr, nullptr, nullptr, 1.0f);
}

// All fields are read before anything is checked, so a refused block has still used its full
// length of the stream.
void CPlayfield::SpawnAnimatedEffectSpriteFromStream(const CNetworkMessageStream* stream) {
    CPlayfield* playfield = Instance();
    const uint32_t sequence = stream->ReadAndTranslateListIndexBits(&DefaultSequenceList);
    const uint32_t number = uint32_t(stream->ReadIntAsBits(0, int(kFrontEffects)));
    const bool hasVelocity = ReadBool(stream);
    const bool hasAcceleration = ReadBool(stream);
    const bool hasSpeed = ReadBool(stream);
    const CFPoint position = ReadPosition(stream);
    CFPoint velocity(0.0f, 0.0f), acceleration(0.0f, 0.0f);
    float speed = 1.0f;
    if (hasVelocity)
        stream->ReadRaw(&velocity);
    if (hasAcceleration)
        stream->ReadRaw(&acceleration);
    if (hasSpeed)
        stream->ReadRaw(&speed);
    // A demo file may hold anything: the list must be an effect list, the
    // sequence one of the list's, the numbers such as a spawn uses.
    if (stream->IsRefused() || number > kFrontEffects || sequence >= DefaultSequenceList.GetNumItems() ||
        !Plausible(velocity, kMostStreamSpeed) || !Plausible(acceleration, kMostStreamSpeed) ||
        !(speed >= 0.0f && speed <= kMostAnimationSpeed)) {
        stream->Refuse();
        return;
    }
    // Validation comes first, so bad data refuses the stream even when there is no playfield to
    // spawn into.
    if (!playfield)
        return;
    playfield->SpawnAnimatedEffectSprite(false, DefaultSequenceList.GetObject(sequence), &position,
                                         playfield->ListOfNumber(number), hasVelocity ? &velocity : nullptr,
                                         hasAcceleration ? &acceleration : nullptr, speed);
}

// ---- Sparks ------------------------------------------------------------------------

void CPlayfield::SpawnSparks2(const CFPoint* centre, CSpawnSparksShape shape, float w, float h, float direction,
                              CParticleGeneratorInfo* generator, const CParticleTypesList* types,
                              CSpriteList* list) {
    if (!generator)
        return;
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    // A disc burst with no height and no break-particle types uses the small block; any other
    // burst whose generator is listed uses the large one, and an unlisted generator writes
    // nothing.
    if (CNetworkMessageStream* stream = RecordingStream()) {
        const int index = ParticleGeneratorInfoList.GetObjectIndexU(generator);
        if (index >= 0 && shape == kSparksDisc && h == 0.0f && !types) {
            stream->WriteBlockBegin(&SmallSparksBlockReader, CNetworkMessageStream::kDeliveryUnguaranteed);
            stream->WriteTranslatableListIndexBits(uint32_t(index), &ParticleGeneratorInfoList);
            // The small block holds either the radius or the direction, never both; the reader
            // leaves the missing one at zero.
            stream->WriteRaw(w != 0.0f);
            if (w != 0.0f)
                stream->WriteIntAsBits(int(w), 0, kStreamMaxWidth);
            else
                stream->WriteRaw(DirectionToByte(direction));
            WritePosition(stream, centre);
        } else if (index >= 0) {
            stream->WriteBlockBegin(&SparksBlockReader, CNetworkMessageStream::kDeliveryUnguaranteed);
            stream->WriteTranslatableListIndexBits(uint32_t(index), &ParticleGeneratorInfoList);
            // The large block always names kFrontEffects, whatever list was passed in, and
            // playback hands that number to ListOfNumber.
            stream->WriteIntAsBits(int(kFrontEffects), 0, int(kFrontEffects));
            // Style 0 stands for "no types of its own" on both sides; the reader then falls back
            // to the generator's types.
            stream->WriteTranslatableListIndexBits(types ? bricks->FindStyleOfBreakParticleTypes(types) : 0,
                                                   StyleSheetList());
            stream->WriteIntAsBits(int(w), 0, kStreamMaxWidth);
            stream->WriteIntAsBits(int(h), 0, kStreamMaxHeight);
            stream->WriteRaw(DirectionToByte(direction));
            WritePosition(stream, centre);
        }
    }

    // The stream block above must be written before this substitution, so that a null types is
    // still written as style 0.
    if (!types)
        types = &generator->GetParticleTypes();
    uint32_t count = generator->GetParticles();
    const float speed = generator->GetVelocityPerUpdate();
    // A crowded screen gets thinner bursts, and none from 1000 live effects on.
    if (CEffectSpriteAI::s_SpriteCount > kThinningStart) {
        const float thinned =
            float(count) * (1.0f - float(CEffectSpriteAI::s_SpriteCount - kThinningStart) * kThinningPerSprite);
        if (thinned <= 0.0f)
            return;
        // Rounded to nearest; 40 * 0.5 = 20.0 gives 20.
        count = uint32_t(thinned + 0.5f);
    }
    if (!count)
        return;
    // The buffer only ever grows, so it can be reused between bursts; ChooseBurstSequences may
    // fill fewer than count, and the loop uses what it returns.
    s_BurstSequences.GrowToSize(count);
    const uint32_t made = types->ChooseBurstSequences(count, s_BurstSequences.GetItems());

    const float cone = generator->GetConeAngle();
    const bool allAround = generator->IsAllAround();
    // The number and order of draws per particle matter for replay: one for the animation, two for
    // the start, then two for a cone velocity, one for an all-around velocity, or none when the
    // generator's speed is zero.
    CRand& rand = CDemoRecorder::Instance()->GetState() == kDemoIdle ? NetRand : SparkRand();
    for (uint32_t i = 0; i < made; ++i) {
        const uint32_t sequence = s_BurstSequences.GetItems()[i];
        const float animation = rand.Rand(kRandomFactorLow, kRandomFactorHigh);
        CFPoint start;
        if (shape == kSparksRectangle) {
            start.x = rand.Rand(-w, w);
            start.y = rand.Rand(-h, h);
        } else {
            // A random distance up to w at a random angle; with w 0 every particle starts at the
            // centre.
            start = CFPoint(rand.Rand(0.0f, w), 0.0f);
            start.Rotate(rand.Rand(0.0f, kTwoPi));
        }
        start.x += centre->x;
        start.y += centre->y;
        CFPoint velocity(0.0f, 0.0f);
        if (speed != 0.0f) {
            const float v = speed * rand.Rand(kRandomFactorLow, kRandomFactorHigh);
            if (!allAround) {
                velocity = CFPoint(v, 0.0f);
                // Spreads the velocity evenly over direction +/- cone/2; a cone of 1 radian around
                // direction 0 gives angles in [-0.5, 0.5].
                velocity.Rotate(direction + rand.Rand(0.0f, cone) - cone * 0.5f);
            } else {
                // All-around bursts fly outwards along the line from the centre to each particle's
                // start.
                velocity = CFPoint(start.x - centre->x, start.y - centre->y);
                velocity.Normalize();
                velocity.x *= v;
                velocity.y *= v;
            }
        }
        // Passing true keeps each particle out of the stream, since the burst's block already
        // describes it.
        SpawnAnimatedEffectSprite(true, DefaultSequenceList.GetObject(sequence), &start, list, &velocity,
                                  s_Bubbles.AccelerationOf(sequence), animation);
    }
}

// Seeding alike at the start of recording and of playback makes the replayed bursts draw the same
// values.
void CPlayfield::SeedSparks(uint32_t seed) {
    SparkRand().Seed(seed);
}

void CPlayfield::SpawnBallSparks2(const CSprite* ball, int radius, bool fromEdge, float direction,
                                  CParticleGeneratorInfo* generator) {
    if (fromEdge) {
        CLayeredSprite::PlaySound("Default Spark.wav");
        // Places the burst radius pixels from the ball's centre on the side opposite to direction;
        // with w and h both 0 it is written as a small block that carries the direction.
        CFPoint edge(-float(radius), 0.0f);
        edge.Rotate(direction);
        edge.x += ball->m_Position.x;
        edge.y += ball->m_Position.y;
        SpawnSparks2(&edge, kSparksDisc, 0.0f, 0.0f, direction, generator, nullptr, m_pFrontEffectsList);
    } else {
        // Sparks spread over the ball's disc; this small block carries the radius and not the
        // direction, so playback uses direction 0.
        SpawnSparks2(&ball->m_Position, kSparksDisc, float(radius), 0.0f, direction, generator, nullptr,
                     m_pFrontEffectsList);
    }
}

void CPlayfield::SpawnBrickSparks(const CSprite* brick, CParticleGeneratorInfo* generator,
                                  const CParticleTypesList* types) {
    // A style without break particle kinds of its own throws the generator's.
    if (types && !types->GetTotalWeight())
        types = nullptr;
    SpawnSparks2(&brick->m_Position, kSparksRectangle, kBrickSparkHalfWidth, kBrickSparkHalfHeight, 0.0f, generator,
                 types, m_pFrontEffectsList);
}

void CPlayfield::SpawnRectSparks2(const CFPoint* centre, float w, float h, float direction,
                                  CParticleGeneratorInfo* generator, CSpriteList* list) {
    SpawnSparks2(centre, kSparksRectangle, w, h, direction, generator, nullptr, list);
}

void CPlayfield::SpawnSparksFromStream(const CNetworkMessageStream* stream) {
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    const uint32_t generator = stream->ReadAndTranslateListIndexBits(&ParticleGeneratorInfoList);
    const uint32_t number = uint32_t(stream->ReadIntAsBits(0, int(kFrontEffects)));
    const uint32_t style = stream->ReadAndTranslateListIndexBits(StyleSheetList());
    const float w = float(stream->ReadIntAsBits(0, kStreamMaxWidth));
    const float h = float(stream->ReadIntAsBits(0, kStreamMaxHeight));
    unsigned char direction = 0;
    stream->ReadRaw(&direction);
    const CFPoint centre = ReadPosition(stream);
    CPlayfield* playfield = Instance();
    const CParticleTypesList* types = style ? bricks->GetBreakParticleTypes(style) : nullptr;
    // A non-zero style that the brick services cannot resolve refuses the stream, as does a list
    // number or generator index out of range.
    if (stream->IsRefused() || number > kFrontEffects || generator >= ParticleGeneratorInfoList.GetNumItems() ||
        (style && !types)) {
        stream->Refuse();
        return;
    }
    if (!playfield)
        return;
    playfield->SpawnSparks2(&centre, kSparksRectangle, w, h, DirectionFromByte(direction),
                            ParticleGeneratorInfoList.GetObject(generator), types,
                            playfield->ListOfNumber(number));
}

// Small blocks always play back as discs with no height into the front effects list.
void CPlayfield::SpawnSparksFromStreamSmallFormat(const CNetworkMessageStream* stream) {
    const uint32_t generator = stream->ReadAndTranslateListIndexBits(&ParticleGeneratorInfoList);
    float radius = 0.0f, direction = 0.0f;
    if (ReadBool(stream)) {
        radius = float(stream->ReadIntAsBits(0, kStreamMaxWidth));
    } else {
        unsigned char value = 0;
        stream->ReadRaw(&value);
        direction = DirectionFromByte(value);
    }
    const CFPoint centre = ReadPosition(stream);
    CPlayfield* playfield = Instance();
    if (stream->IsRefused() || generator >= ParticleGeneratorInfoList.GetNumItems()) {
        stream->Refuse();
        return;
    }
    if (!playfield)
        return;
    playfield->SpawnSparks2(&centre, kSparksDisc, radius, 0.0f, direction,
                            ParticleGeneratorInfoList.GetObject(generator), nullptr, playfield->m_pFrontEffectsList);
}

// ---- Capsules ----------------------------------------------------------------------

uint32_t CPlayfield::DrawPowerUpType(bool excludeLevelBreakers, const CArrayPOD<uint32_t>& excluded) const {
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    CBrickLayout* round = GetBrickLayout();
    const int extraBall = types.GetExtraBallIndex();
    // Any non-zero additional chance counts as conditional.
    const bool extraLifeIsConditional = bricks->GetAdditionalChanceOfConditionalExtraLife(round) != 0;
    const uint32_t total = bricks->GetPowerUpWeightTotal(round);
    uint32_t type = 0;
    // Up to kPowerUpDraws weighted draws; each rejected draw tries again, and all draws use
    // NetRand.
    for (uint32_t draw = 0; draw < kPowerUpDraws; ++draw) {
        type = bricks->GetPowerUp(round, NetRand.Rand(total));
        // The bounds check keeps GetObject away from types beyond the array; such a type is not
        // rejected by this test.
        if (excludeLevelBreakers && type < types.GetNumItems() && types.GetObject(type)->GetIsALevelBreaker())
            continue;
        if (excluded.IsInArray(type))
            continue;
        // An extra ball is refused under a conditional extra life when one is already falling or
        // the player has more than two lives left.
        if (extraBall >= 0 && type == uint32_t(extraBall) && extraLifeIsConditional &&
            (PowerupIsInMidAir(types.GetObject(type)->GetClassInfo()) || m_LivesLeft > 2))
            continue;
        return type;
    }
    // After the last draw the last one is taken anyway.
    return type;
}

CLayeredSprite* CPlayfield::SpawnPowerUp(CLayeredSprite* at, uint32_t type, bool excludeLevelBreakers,
                                         const CArrayPOD<uint32_t>& excluded) {
    CLayeredSprite* sprite = new CLayeredSprite;
    sprite->m_IntPosition = at->m_IntPosition;
    sprite->m_Position = at->m_Position;
    // The capsule sprite is added to the list before its type is chosen, so it is there even when
    // no type can be made.
    m_pCapsuleList->Add(sprite);
    // Type 0 asks for a random draw, so type 0 itself is never requested directly.
    if (type == 0)
        type = DrawPowerUpType(excludeLevelBreakers, excluded);
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    // An empty type array gives no kind, which leaves the sprite to be marked dead below.
    CPowerUpBase* kind = types.GetNumItems() ? types.GetObject(type) : nullptr;
    CObject* capsule = kind ? kind->CloneObject(__FILE__, __LINE__) : nullptr;
    if (capsule)
        static_cast<CPowerUpBase*>(capsule)->Initialize(sprite);
    else
        sprite->MarkDead();             // no type to drop: the empty capsule goes with the next pass
    return sprite;
}
