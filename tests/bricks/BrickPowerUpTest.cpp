// What the power-ups and the effects ask of the real bricks: the safety bumper
// rises as a brick of the shipped style, a breaking brick's sparks are of its
// style's kinds and come back from the demo stream as such, and a capsule is
// drawn from a round's weights.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bricks/BrickDestructible.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/SpriteList.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/DemoRecorder.h"
#include "playfield/EffectSpriteAI.h"
#include "playfield/PlayfieldServices.h"
#include "playfield/PowerUpBase.h"
#include "playfield/PowerUpTypeArray.h"
#include "tests/common/BrickFixtures.h"

using namespace BrickFixtures;

namespace {

class BrickPowerUps : public BrickWorld {
protected:
    // The sequences of the front effects, in list order.
    std::vector<CSequence*> Sparks() const {
        std::vector<CSequence*> sequences;
        for (CSprite* s = m_Playfield.GetFrontEffectsList()->GetFirst(); s; s = s->m_pNext)
            sequences.push_back(s->m_pSequence);
        return sequences;
    }
};

TEST_F(BrickPowerUps, TheSafetyBumperRisesAsABrickOfItsStyleBelowTheMiddle) {
    CPowerUpBase* bumper = CPowerUpTypeArray::Instance().GetObject("Safety Bumper");
    ASSERT_NE(bumper, nullptr);
    CPowerUpBase::CActivateParams params = {nullptr, 1};
    bumper->ActivatePowerup(&params);
    ASSERT_EQ(m_Playfield.GetBrickList()->GetNum(), 1u);
    CSprite* sprite = m_Playfield.GetBrickList()->GetFirst();
    const CBrickBase* brick = CPlayfieldBrickServices::Get()->GetBrick(sprite);
    ASSERT_NE(brick, nullptr);
    EXPECT_TRUE(brick->IsA(CBrickOptional::SGetClassInfo()));
    EXPECT_EQ(brick->GetStyleSheetIndex(), m_Data.Style("Common/Optional"));
    EXPECT_EQ(sprite->m_Position, CFPoint(318.0f, 595.0f));
}

TEST_F(BrickPowerUps, AStylesSparksAreItsOwnKindsLiveAndReplayed) {
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    const uint32_t red = m_Data.Style("Common/Normal");
    const CParticleTypesList* kinds = bricks->GetBreakParticleTypes(red);
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds, &CBrickStyleSheetArray::Instance().GetObject(red)->GetBreakParticleTypes());
    EXPECT_EQ(bricks->FindStyleOfBreakParticleTypes(kinds), red);
    EXPECT_EQ(bricks->FindStyleOfBreakParticleTypes(nullptr), 0u);
    EXPECT_EQ(bricks->GetBreakParticleTypes(0), nullptr);

    // "Sparks" throws "Sequences/Spark" of its own; the red style throws small sparks as well.
    CParticleGeneratorInfo* sparks = ParticleGeneratorInfoList.GetObject("Sparks");
    ASSERT_NE(sparks, nullptr);
    CLayeredSprite at;
    at.SetPosition(200.0f, 100.0f);
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    recorder->StartRecording();
    NetRand.Seed(5);
    m_Playfield.SpawnBrickSparks(&at, sparks, kinds);
    recorder->StopRecording();
    const std::vector<CSequence*> live = Sparks();
    ASSERT_FALSE(live.empty());
    CSequence* small = DefaultSequenceList.GetObject("Sequences/Spark Small");
    EXPECT_NE(std::find(live.begin(), live.end(), small), live.end());

    // Playback spawns the same burst from the stream's block.
    m_Playfield.GetFrontEffectsList()->Destroy();
    CNetworkMessageStream* stream = recorder->GetStream();
    stream->ResetRead();
    stream->ReInitRemapManager();
    NetRand.Seed(5);
    while (stream->BlockReady())
        stream->ReadNextBlock();
    EXPECT_EQ(Sparks(), live);
    stream->Reset();
    m_Playfield.DestryAllSprites();
    CEffectSpriteAI::s_SpriteCount = 0;
}

TEST_F(BrickPowerUps, ACapsuleIsDrawnFromTheRoundsWeights) {
    CBrickLayout* round = CRoundList::Instance().GetObject("Rounds/Sample Round");
    ASSERT_NE(round, nullptr);
    round->ResetPowerUpWeightsToDefault();
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    EXPECT_EQ(bricks->GetPowerUpWeightTotal(round), round->GetPowerUpWeightTotal());
    EXPECT_EQ(bricks->GetPowerUp(round, 0), round->GetPowerUp(0));
    EXPECT_EQ(bricks->GetPowerUpWeightTotal(nullptr), 0u);
    m_Playfield.SetMenuRoundIndex(uint32_t(CRoundList::Instance().Find("Rounds/Sample Round")));
    CLayeredSprite at;
    at.SetPosition(300.0f, 200.0f);
    CArrayPOD<uint32_t> none;
    NetRand.Seed(11);
    CLayeredSprite* capsule = m_Playfield.SpawnPowerUp(&at, 0, false, none);
    ASSERT_NE(capsule, nullptr);
    const CPowerUpBase* kind = static_cast<const CPowerUpBase*>(capsule->m_pFirstAI);
    ASSERT_NE(kind, nullptr);
    EXPECT_NE(kind->GetOccurrenceFrequencyWeighting(), 0u);     // "Big Gun" and "!None" are never drawn
    EXPECT_EQ(capsule->m_Position, at.m_Position);
}

}  // namespace
