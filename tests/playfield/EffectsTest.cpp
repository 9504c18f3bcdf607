// Sparks, effect sprites and capsule drops: how many particles a burst makes
// on a crowded screen, where they start and fly, what the demo stream keeps
// of them, and which power-up a broken brick drops.

#include "playfield/Playfield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/Rand.h"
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
#include "playfield/PowerUpKinds.h"
#include "playfield/PowerUpTypeArray.h"
#include "tests/common/ObjectText.h"
#include "tests/common/SpriteFixtures.h"

namespace {

// A generator of count particles of sequence 1 at 60 pixels per second.
std::string GeneratorText(uint32_t count, float cone) {
    // The cone angle is part of the text, so a zero cone can be asked for. The particle type is
    // given as sequence number 1.
    return "CParticleGeneratorInfo\n{\n\tParticles=" + std::to_string(count) + "\n\tVelocity=60\n\tCone Angle=" +
           std::to_string(cone) +
           "\n\tParticle Types=Array\n\t{\n\t\tArray Count=1\n"
           "\t\tItem=CParticleType\n\t\t{\n\t\t\tParticle Type=1\n\t\t\tWeight=10\n\t\t}\n\t}\n}\n";
}

// Bricks whose round has a weighted power-up table.
class CRoundTable : public CPlayfieldBrickServices {
public:
    // Power-up services whose table the test sets. GetPowerUp answers m_Types[r % m_Count] and
    // counts each call in m_Draws, so a test can see how many random draws a spawn made.
    uint32_t GetPowerUpWeightTotal(CBrickLayout*) override  { return m_Total; }
    uint32_t GetPowerUp(CBrickLayout*, uint32_t r) override {
        ++m_Draws;
        return m_Types[r % m_Count];
    }
    uint32_t GetAdditionalChanceOfConditionalExtraLife(CBrickLayout*) override { return m_ExtraLifeChance; }

    // Table entries are indexes into the power-up type array. Only the first m_Count are used.
    uint32_t m_Types[4] = {1, 1, 1, 1};
    uint32_t m_Count = 1;
    uint32_t m_Total = 10;
    uint32_t m_ExtraLifeChance = 0;
    uint32_t m_Draws = 0;
};

// The fixture installs its own round services and fixes the NetRand seed, so bursts and power-up
// draws repeat from run to run. TearDown puts the services and the static effect count back as
// they were.
class Effects : public testing::Test {
protected:
    void SetUp() override {
        m_SavedCount = CEffectSpriteAI::s_SpriteCount;
        // Slot 0 stands for no sequence. Generators name sequence 1, the 4-frame spark.
        DefaultSequenceList.Add(SpriteFixtures::NewSequence(1, 4, 4));      // 0: no sequence
        DefaultSequenceList.Add(SpriteFixtures::NewSequence(4, 6, 6));      // 1: the spark, 4 frames
        m_pSequence = DefaultSequenceList.GetObject(1u);
        // At 30 frames per second against 60 updates a second, a speed of 1 advances half a frame
        // per update. The cases below rely on this.
        m_pSequence->SetFPS(30.0f);
        m_PreviousBricks = CPlayfieldBrickServices::Install(&m_Round);
        NetRand.Seed(77);
    }
    // Sprites go before the types and sequences they point at are removed.
    void TearDown() override {
        m_Playfield.DestryAllSprites();
        CEffectSpriteAI::s_SpriteCount = m_SavedCount;
        CPlayfieldBrickServices::Install(m_PreviousBricks);
        CPowerUpTypeArray::Instance().RemoveAll();
        ParticleGeneratorInfoList.RemoveAll();
        DefaultSequenceList.DeleteAll();
    }

    // Each generator is registered under a new name ("Gen0", "Gen1", ...), so several can exist in
    // one test. A text that fails to read is reported as a failure.
    CParticleGeneratorInfo* Generator(uint32_t count, float cone = CParticleGeneratorInfo::kFullCircle) {
        CParticleGeneratorInfo* generator = new CParticleGeneratorInfo;
        EXPECT_TRUE(ReadAsciiText(generator, GeneratorText(count, cone)));
        ParticleGeneratorInfoList.AddObjectToList(generator, ("Gen" + std::to_string(m_Generators++)).c_str());
        return generator;
    }
    uint32_t FrontCount() const { return m_Playfield.GetFrontEffectsList()->GetNum(); }

    CPlayfield              m_Playfield;
    CRoundTable             m_Round;
    CPlayfieldBrickServices* m_PreviousBricks = nullptr;
    CSequence*              m_pSequence = nullptr;
    uint32_t                m_SavedCount = 0;
    uint32_t                m_Generators = 0;
};

// The burst centre shared by the spark tests.
const CFPoint kCentre(300.0f, 200.0f);

}  // namespace

// ---------------------------------------------------------------------------
// Effect sprites

TEST_F(Effects, AnEffectPlaysItsSequenceOnceAtItsSpeedAndCountsWhileItLives) {
    // The count starts from zero here, so the checks below are absolute.
    CEffectSpriteAI::s_SpriteCount = 0;
    const CFPoint at(10.4f, -3.5f), velocity(1.0f, 2.0f), acceleration(0.0f, -0.5f);
    m_Playfield.SpawnAnimatedEffectSprite(false, m_pSequence, &at, nullptr, &velocity, &acceleration, 2.0f);
    ASSERT_EQ(FrontCount(), 1u);
    EXPECT_EQ(CEffectSpriteAI::s_SpriteCount, 1u);
    CSprite* sprite = m_Playfield.GetFrontEffectsList()->GetFirst();
    // The whole-pixel position of (10.4, -3.5) is (10, -4).
    EXPECT_EQ(sprite->m_IntPosition, CPoint(10, -4));
    EXPECT_EQ(sprite->m_Velocity, velocity);
    EXPECT_EQ(sprite->m_Acceleration, acceleration);
    EXPECT_EQ(sprite->m_Damping, 0.95f);
    // Outside a recording the spawned sprite is not marked as left out of the demo.
    EXPECT_EQ(sprite->m_Flags & kSpriteNotRecorded, 0u);
    // 30 frames per second at double speed: one frame per update, four frames.
    EXPECT_FLOAT_EQ(static_cast<CEffectSpriteAI*>(sprite->m_pFirstAI)->m_Speed, 1.0f);
    // Six updates are more than the four frames need. The loop stops as soon as the effect has
    // removed itself.
    for (int i = 0; i < 6 && FrontCount(); ++i)
        m_Playfield.GetFrontEffectsList()->Update();
    EXPECT_EQ(FrontCount(), 0u);
    // Removing the effect lowers the live count again.
    EXPECT_EQ(CEffectSpriteAI::s_SpriteCount, 0u);

    // At speed 0 the effect has no AI and stays.
    m_Playfield.SpawnAnimatedEffectSprite(false, m_pSequence, &at, m_Playfield.GetBackEffectsList(), nullptr, nullptr,
                                          0.0f);
    for (int i = 0; i < 10; ++i)
        m_Playfield.GetBackEffectsList()->Update();
    ASSERT_EQ(m_Playfield.GetBackEffectsList()->GetNum(), 1u);
    EXPECT_EQ(m_Playfield.GetBackEffectsList()->GetFirst()->m_pFirstAI, nullptr);
    EXPECT_EQ(CEffectSpriteAI::s_SpriteCount, 0u);
}

// ---------------------------------------------------------------------------
// Bursts

TEST_F(Effects, ACrowdedScreenThinsBurstsAndStopsThemFromAThousand) {
    // The cases pair live effects and requested particles with particles made. Up to 500 live, all
    // are made. At 750, 4 become 2. At 900, 10 become 2. At 999 and beyond, none are made.
    const struct { uint32_t live, particles, made; } cases[] = {
        {0, 4, 4}, {500, 4, 4}, {750, 4, 2}, {900, 10, 2}, {999, 4, 0}, {1000, 4, 0}, {5000, 32, 0},
    };
    CParticleGeneratorInfo* generators[2] = {Generator(4), Generator(10)};
    CParticleGeneratorInfo* big = Generator(32);
    for (const auto& c : cases) {
        m_Playfield.DestryAllSprites();
        CEffectSpriteAI::s_SpriteCount = c.live;
        // The generator with the requested particle count is chosen for each case.
        CParticleGeneratorInfo* generator = c.particles == 4 ? generators[0] : c.particles == 10 ? generators[1] : big;
        m_Playfield.SpawnSparks2(&kCentre, kSparksDisc, 5.0f, 0.0f, 0.0f, generator, nullptr, nullptr);
        EXPECT_EQ(FrontCount(), c.made) << c.live << " live, " << c.particles << " particles";
    }
    // A single effect is made however crowded the screen.
    m_Playfield.DestryAllSprites();
    // At 1000 live effects a burst would make nothing, yet CreateExplosion still adds its one
    // effect and raises the count to 1001.
    CEffectSpriteAI::s_SpriteCount = 1000;
    CLayeredSprite at;
    m_Playfield.CreateExplosion(&at, m_pSequence);
    EXPECT_EQ(FrontCount(), 1u);
    EXPECT_EQ(CEffectSpriteAI::s_SpriteCount, 1001u);
}

TEST_F(Effects, AConeOfZeroFliesAlongTheDirectionAndAFullConeAwayFromTheCentre) {
    const float direction = 1.0f;
    // Direction 1 is in radians. The zero cone goes to the front list and the full cone to the
    // middle list, so both can be checked from one test.
    m_Playfield.SpawnSparks2(&kCentre, kSparksDisc, 8.0f, 0.0f, direction, Generator(12, 0.0f), nullptr, nullptr);
    m_Playfield.SpawnSparks2(&kCentre, kSparksDisc, 8.0f, 0.0f, direction, Generator(12), nullptr,
                             m_Playfield.GetMiddleEffectsList());
    ASSERT_EQ(FrontCount(), 12u);
    ASSERT_EQ(m_Playfield.GetMiddleEffectsList()->GetNum(), 12u);
    for (CSprite* s = m_Playfield.GetFrontEffectsList()->GetFirst(); s; s = s->m_pNext) {
        // 60 pixels per second is 1 pixel per update. Each particle's speed lies within a quarter
        // of that, between 0.75 and 1.25.
        const float speed = s->m_Velocity.GetLength();
        EXPECT_GE(speed, 0.75f - 1e-4f);
        EXPECT_LE(speed, 1.25f + 1e-4f);
        // With a zero cone, every velocity points along (cos 1, sin 1).
        EXPECT_NEAR(s->m_Velocity.x / speed, std::cos(direction), 2e-3f);
        EXPECT_NEAR(s->m_Velocity.y / speed, std::sin(direction), 2e-3f);
        // m_Speed times 60 / 30 gives frames played per animation frame. It is also spread between
        // 0.75 and 1.25.
        const float animation = static_cast<CEffectSpriteAI*>(s->m_pFirstAI)->m_Speed * 60.0f / 30.0f;
        EXPECT_GE(animation, 0.75f - 1e-4f);
        EXPECT_LE(animation, 1.25f + 1e-4f);
    }
    for (CSprite* s = m_Playfield.GetMiddleEffectsList()->GetFirst(); s; s = s->m_pNext) {
        // Particles start inside the disc of radius 8 around the centre.
        CFPoint out(s->m_Position.x - kCentre.x, s->m_Position.y - kCentre.y);
        EXPECT_LE(out.GetLength(), 8.0f + 1e-3f);
        // Next to the centre the outward direction is undefined, so such particles are skipped.
        if (out.GetLength() < 0.01f)
            continue;
        // Parallel to the way out from the centre.
        EXPECT_NEAR(out.x * s->m_Velocity.y - out.y * s->m_Velocity.x, 0.0f, 2e-3f * out.GetLength());
        EXPECT_GT(out.x * s->m_Velocity.x + out.y * s->m_Velocity.y, 0.0f);
    }
}

TEST_F(Effects, BallSparksFromTheEdgeStartAtOnePointAndBrickSparksOverTheBrick) {
    // With edge set, radius 8 and angle 0, every spark starts at the single point (92, 100), 8
    // pixels along x from the ball at (100, 100).
    CLayeredSprite ball;
    ball.SetPosition(100.0f, 100.0f);
    m_Playfield.SpawnBallSparks2(&ball, 8, true, 0.0f, Generator(6));
    ASSERT_EQ(FrontCount(), 6u);
    for (CSprite* s = m_Playfield.GetFrontEffectsList()->GetFirst(); s; s = s->m_pNext)
        EXPECT_EQ(s->m_Position, CFPoint(92.0f, 100.0f));

    m_Playfield.DestryAllSprites();
    // Brick sparks are spread within 19.75 of the brick in x and 11 in y.
    m_Playfield.SpawnBrickSparks(&ball, Generator(40), nullptr);
    ASSERT_EQ(FrontCount(), 40u);
    for (CSprite* s = m_Playfield.GetFrontEffectsList()->GetFirst(); s; s = s->m_pNext) {
        EXPECT_LE(std::fabs(s->m_Position.x - 100.0f), 19.75f);
        EXPECT_LE(std::fabs(s->m_Position.y - 100.0f), 11.0f);
    }
}

TEST_F(Effects, BubblesRiseAndOtherParticlesFlyStraight) {
    DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(2, 4, 4), "UnderwaterBlueSmall");
    DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(2, 8, 8), "UnderwaterBlueParticle");
    const struct { const char* kind; CFPoint rise; float damping; } cases[] = {
        {"UnderwaterBlueSmall", CFPoint(0.0f, -0.04f), 0.95f},
        {"UnderwaterBlueParticle", CFPoint(0.0f, -0.066f), 0.95f},
    };
    for (const auto& c : cases) {
        m_Playfield.DestryAllSprites();
        // No particle count is given in this text, yet four particles are made. Only the kind is
        // set.
        CParticleGeneratorInfo* generator = new CParticleGeneratorInfo;
        ASSERT_TRUE(ReadAsciiText(generator, std::string("CParticleGeneratorInfo\n{\n\tParticle Types=Array\n\t{\n") +
                                                 "\t\tArray Count=1\n\t\tItem=CParticleType\n\t\t{\n\t\t\tParticle Type=" +
                                                 c.kind + "\n\t\t}\n\t}\n}\n"));
        ParticleGeneratorInfoList.AddObjectToList(generator, c.kind);
        m_Playfield.SpawnSparks2(&kCentre, kSparksDisc, 4.0f, 0.0f, 0.0f, generator, nullptr, nullptr);
        ASSERT_EQ(FrontCount(), 4u) << c.kind;
        for (CSprite* s = m_Playfield.GetFrontEffectsList()->GetFirst(); s; s = s->m_pNext) {
            // The two bubble kinds rise with their own upward accelerations of 0.04 and 0.066 per
            // update, and keep damping 0.95.
            EXPECT_EQ(s->m_Acceleration, c.rise) << c.kind;
            EXPECT_EQ(s->m_Damping, c.damping);
        }
    }
    m_Playfield.DestryAllSprites();
    // A particle kind with no bubble name gets no acceleration.
    m_Playfield.SpawnSparks2(&kCentre, kSparksDisc, 4.0f, 0.0f, 0.0f, Generator(3), nullptr, nullptr);
    for (CSprite* s = m_Playfield.GetFrontEffectsList()->GetFirst(); s; s = s->m_pNext)
        EXPECT_EQ(s->m_Acceleration, CFPoint(0.0f, 0.0f));
}

TEST_F(Effects, AGeneratorWithoutKindsOrWithKindsWithoutSequencesMakesNothing) {
    CParticleGeneratorInfo* empty = new CParticleGeneratorInfo;
    ParticleGeneratorInfoList.AddObjectToList(empty, "Empty");
    // A generator with no particle kinds makes nothing.
    m_Playfield.SpawnSparks2(&kCentre, kSparksDisc, 5.0f, 0.0f, 0.0f, empty, nullptr, nullptr);
    CParticleGeneratorInfo* none = new CParticleGeneratorInfo;
    // A generator whose only kind is sequence 0, the empty slot, also makes nothing.
    ASSERT_TRUE(ReadAsciiText(none, "CParticleGeneratorInfo\n{\n\tParticle Types=Array\n\t{\n\t\tArray Count=1\n"
                                    "\t\tItem=CParticleType\n\t\t{\n\t\t\tParticle Type=0\n\t\t}\n\t}\n}\n"));
    ParticleGeneratorInfoList.AddObjectToList(none, "None");
    m_Playfield.SpawnSparks2(&kCentre, kSparksDisc, 5.0f, 0.0f, 0.0f, none, nullptr, nullptr);
    EXPECT_EQ(FrontCount(), 0u);
}

// ---------------------------------------------------------------------------
// The demo stream

TEST_F(Effects, RecordedEffectsAndBurstsAreSpawnedAgainOnPlayback) {
    CParticleGeneratorInfo* generator = Generator(3);
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    // While recording, each spawn is written to the stream as its own block, and the spawned
    // sprites are marked so they write no draws.
    recorder->StartRecording();
    const CFPoint at(40.0f, 50.0f), velocity(1.5f, -2.0f);
    m_Playfield.SpawnAnimatedEffectSprite(false, m_pSequence, &at, m_Playfield.GetMiddleEffectsList(), &velocity,
                                          nullptr, 1.0f);
    // This effect at speed 0.5 goes to the front list. The one above, at speed 1, goes to the
    // middle list with its velocity.
    m_Playfield.SpawnAnimatedEffectSprite(false, m_pSequence, &at, nullptr, nullptr, nullptr, 0.5f);
    m_Playfield.SpawnSparks2(&kCentre, kSparksDisc, 0.0f, 0.0f, 1.0f, generator, nullptr, nullptr);   // small form
    m_Playfield.SpawnRectSparks2(&kCentre, 80.0f, 40.0f, 0.0f, generator, nullptr);                   // full form
    recorder->StopRecording();
    // Live, the spawned sprites write no draws of their own.
    for (CSprite* s = m_Playfield.GetFrontEffectsList()->GetFirst(); s; s = s->m_pNext)
        EXPECT_NE(s->m_Flags & kSpriteNotRecorded, 0u);
    // Front list total: the half-speed effect, 3 disc sparks and 3 rectangle sparks. The middle
    // list holds the other effect.
    EXPECT_EQ(FrontCount(), 7u);

    CNetworkMessageStream* stream = recorder->GetStream();
    std::string bytes(reinterpret_cast<const char*>(stream->GetWriteBase()), stream->GetNumBytesWriten());
    m_Playfield.DestryAllSprites();
    // The read position is rewound and the remapping set back before reading, so the replay reads
    // the stream from its start.
    stream->ResetRead();
    stream->ReInitRemapManager();
    uint32_t blocks = 0;
    while (stream->BlockReady()) {
        stream->ReadNextBlock();
        ++blocks;
    }
    // Each spawn block read spawns its sprites again.
    EXPECT_EQ(blocks, 5u);                              // the re-init block and four spawns
    ASSERT_EQ(m_Playfield.GetMiddleEffectsList()->GetNum(), 1u);
    const CSprite* middle = m_Playfield.GetMiddleEffectsList()->GetFirst();
    EXPECT_EQ(middle->m_Position, at);
    EXPECT_EQ(middle->m_Velocity, velocity);
    // Speed 1 at 30 frames per second over 60 updates is 0.5. Likewise speed 0.5 gives 0.25 below.
    EXPECT_FLOAT_EQ(static_cast<CEffectSpriteAI*>(middle->m_pFirstAI)->m_Speed, 0.5f);
    ASSERT_EQ(FrontCount(), 7u);
    const CSprite* halfSpeed = m_Playfield.GetFrontEffectsList()->GetFirst();
    EXPECT_FLOAT_EQ(static_cast<CEffectSpriteAI*>(halfSpeed->m_pFirstAI)->m_Speed, 0.25f);
    // The rectangle replays clamped to 30 x 15.
    for (const CSprite* s = halfSpeed->m_pNext->m_pNext->m_pNext->m_pNext; s; s = s->m_pNext) {
        EXPECT_LE(std::fabs(s->m_Position.x - kCentre.x), 30.0f);
        EXPECT_LE(std::fabs(s->m_Position.y - kCentre.y), 15.0f);
    }
    // The stream belongs to the shared recorder, so it is emptied for later tests.
    stream->Reset();
}

// ---------------------------------------------------------------------------
// Capsules

namespace {

// Makes a new object of the given class and reads the properties into it. Any text that fails to
// read fails the test.
CPowerUpBase* NewType(CClassInfo* kind, const std::string& properties) {
    CPowerUpBase* type = static_cast<CPowerUpBase*>(kind->New(__FILE__, __LINE__));
    EXPECT_TRUE(ReadAsciiText(type, std::string(kind->GetName()) + "\n{\n" + properties + "}\n"));
    return type;
}

}  // namespace

TEST_F(Effects, ACapsuleIsACloneOfItsTypeFallingAtTheDropSpeed) {
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    // "!None" takes slot 0, so "Slow" is type 1.
    types.AddObjectToList(NewType(CPowerUpBase::SGetClassInfo(), ""), "!None");
    CPowerUpBase* slow = NewType(CPowerUpSlow::SGetClassInfo(), "\tDrop Speed=120\n\tPrimary Sequence=1\n");
    types.AddObjectToList(slow, "Slow");
    CLayeredSprite brick;
    brick.SetPosition(200.0f, 590.0f);
    CArrayPOD<uint32_t> none;
    // Type 1 is asked for directly, so no random draw is made.
    CLayeredSprite* capsule = m_Playfield.SpawnPowerUp(&brick, 1, false, none);
    ASSERT_EQ(m_Playfield.GetCapsuleList()->GetFirst(), capsule);
    CPowerUpBase* ai = static_cast<CPowerUpBase*>(capsule->m_pFirstAI);
    ASSERT_NE(ai, nullptr);
    // The capsule's AI is a new object of the Slow class, not the registered type itself.
    EXPECT_NE(ai, slow);
    EXPECT_EQ(ai->GetClassInfo(), CPowerUpSlow::SGetClassInfo());
    EXPECT_EQ(ai->GetSprite(), capsule);
    // Primary Sequence=1 gives the capsule the spark sequence as its first layer.
    EXPECT_EQ(capsule->GetLayer(0)->m_pSequence, m_pSequence);
    EXPECT_EQ(capsule->m_Position, CFPoint(200.0f, 590.0f));
    // 120 pixels per second: 2 per update; found past y 600 it is gone after that pass.
    for (int i = 0; i < 6; ++i)
        m_Playfield.GetCapsuleList()->Update();
    ASSERT_EQ(m_Playfield.GetCapsuleList()->GetNum(), 1u);
    // 120 pixels per second is 2 per update. Six updates take it from 590 to 602, yet it is still
    // listed.
    EXPECT_FLOAT_EQ(capsule->m_Position.y, 602.0f);
    m_Playfield.GetCapsuleList()->Update();
    EXPECT_EQ(m_Playfield.GetCapsuleList()->GetNum(), 0u);
}

TEST_F(Effects, TheRandomDrawRejectsLevelBreakersExcludedTypesAndAConditionalExtraBall) {
    // Slots: 0 none, 1 a level breaker, 2 extra ball, 3 slow.
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    types.AddObjectToList(NewType(CPowerUpBase::SGetClassInfo(), ""), "!None");
    types.AddObjectToList(NewType(CPowerUpBase::SGetClassInfo(), "\tIs A Level Breaker=1\n"), "Breaker");
    types.AddObjectToList(NewType(CPowerUpExtraBall::SGetClassInfo(), ""), "Extra Ball");
    types.AddObjectToList(NewType(CPowerUpSlow::SGetClassInfo(), ""), "Slow");
    CLayeredSprite brick;
    CArrayPOD<uint32_t> none, slowExcluded;
    // Excluding index 3 rejects a drawn Slow.
    slowExcluded.Add(3);
    struct CCase {
        uint32_t table[4]; uint32_t count; bool noBreakers; bool excludeSlow; uint32_t chance; uint32_t lives;
        uint32_t dropped; uint32_t draws;
    };
    const CCase cases[] = {
        {{1}, 1, false, false, 0, 3, 1, 1},                 // the first draw is taken
        {{1}, 1, true, false, 0, 3, 1, 20},                 // only breakers: the last of 20 draws
        {{1, 3}, 2, true, false, 0, 3, 3, 0},               // a breaker is drawn again
        {{3, 1}, 2, false, true, 0, 3, 1, 0},               // an excluded type is drawn again
        {{2, 3}, 2, false, false, 1, 3, 3, 0},              // extra ball with more than 2 lives left
        {{2, 3}, 2, false, false, 1, 2, 2, 0},              // not with 2
        {{2, 3}, 2, false, false, 0, 5, 2, 0},              // nor when the round gives no extra chance
    };
    for (const CCase& c : cases) {
        for (uint32_t i = 0; i < 4; ++i)
            m_Round.m_Types[i] = c.table[i];
        m_Round.m_Count = c.count;
        // The weight total is the same for every case. Which type is drawn comes only from the
        // table entries that r selects.
        m_Round.m_Total = 1000;
        m_Round.m_ExtraLifeChance = c.chance;
        m_Round.m_Draws = 0;
        m_Playfield.SetNumLivesLeft(c.lives);
        // Type 0 asks for a random draw from the round's table.
        CLayeredSprite* capsule = m_Playfield.SpawnPowerUp(&brick, 0, c.noBreakers, c.excludeSlow ? slowExcluded : none);
        EXPECT_EQ(static_cast<CPowerUpBase*>(capsule->m_pFirstAI)->GetClassInfo(),
                  types.GetObject(c.dropped)->GetClassInfo()) << c.table[0] << " " << c.count;
        // Draw counts are checked only where a case states them. The other cases are checked by
        // the type dropped.
        if (c.draws) {
            EXPECT_EQ(m_Round.m_Draws, c.draws);
        }
        m_Playfield.DestryAllSprites();
    }
    // An extra ball already falling makes a conditional one a rejected draw.
    m_Round.m_Types[0] = 2;
    m_Round.m_Count = 1;
    m_Round.m_ExtraLifeChance = 1;
    m_Playfield.SetNumLivesLeft(1);
    // Type 2 is spawned directly and is still falling when the next draw is made.
    m_Playfield.SpawnPowerUp(&brick, 2, false, none);
    m_Round.m_Draws = 0;
    m_Playfield.SpawnPowerUp(&brick, 0, false, none);
    // Each draw of the conditional extra ball is rejected, so the spawn uses all 20 draws, the
    // same cap seen when only breakers could be drawn.
    EXPECT_EQ(m_Round.m_Draws, 20u);
}
