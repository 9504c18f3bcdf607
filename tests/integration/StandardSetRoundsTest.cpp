// The rounds of the standard set ("Rounds/Deep Realms/"), as the level editor
// judges them: every round passes the ring counter with exactly five rings and
// the bad-bricks check (named, a thumbnail, no brick setting that spoils it);
// the last round has no rings beyond its five. The shipped standard set plays
// these rounds in order, sorts first and carries the trophy. Every brick lies inside the
// playfield, above the ship's run, and every round's thumbnail is a picture of
// its layout as it is now.
//
// The thumbnails are the game's own: with BRIX_UPDATE_THUMBNAILS=1 the game
// plays each round whose thumbnail is missing or older than its layout (as a
// round of the active set, in the program folder whose "Data" is the
// repository's data/) and its automatic capture writes the picture into the
// round's file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/RoundList.h"
#include "editors/RoundValidation.h"
#include "objects/ClassInfo.h"
#include "objects/Property.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/Stats.h"
#include "tests/integration/SampleRoundSet.h"
#include "tests/integration/ShippedGame.h"

using namespace Integration;

namespace {

// The layout's check sum when its thumbnail was taken, as the round file keeps it.
uint32_t CRCAtLastCapture(const CBrickLayout* round) {
    const CProperty* property = round->GetClassInfo()->FindProperty("CRCOfLayoutAtTimeOfLastCatupre");
    return property ? property->Member<uint32_t>(InstanceDataOf(round)) : 0;
}

bool ThumbnailIsCurrent(const CBrickLayout* round) {
    return round->GetCompressedThumbnailSize() != 0 && CRCAtLastCapture(round) == round->CaulculateCRCForBrickLayout();
}

// A brick's left edge lies 14 pixels right of its position and a brick is 40
// wide (the dense wall runs from the rock wall to the playfield's right wall at
// x 626); below y 485 runs the ship.
constexpr float kLeastX = -3.0f, kMostX = 626.0f - 14.0f - 40.0f, kLeastY = 10.0f, kMostY = 485.0f - 24.0f;

class StandardSetRounds : public ::testing::Test {
protected:
    static void SetUpTestSuite()    { s_pGame = new CShippedGame; }
    static void TearDownTestSuite() { delete s_pGame; s_pGame = nullptr; }

    static CShippedGame* s_pGame;
};

CShippedGame* StandardSetRounds::s_pGame = nullptr;

TEST_F(StandardSetRounds, EveryRoundPassesTheLevelEditorsChecksWithExactlyFiveRings) {
    CSampleRoundSet set;
    set.Gather(CSampleRoundSet::kDeepRealms);
    ASSERT_GE(set.m_Set.GetNumItems(), 30u);
    for (uint32_t r = 0; r < set.m_Set.GetNumItems(); ++r) {
        SCOPED_TRACE(set.m_Names[r]);
        CBrickLayout* round = set.m_Set.GetRound(r);
        CRingCounter rings;
        rings.Evaluate(round);
        EXPECT_TRUE(rings.GetResult()) << rings.GetText().GetCharPtr();
        EXPECT_EQ(rings.GetPlaced() + rings.GetGenerated(), 5u) << rings.GetText().GetCharPtr();
        EXPECT_EQ(rings.GetChangers(), 0u) << "a changer makes an unknown number of rings";
        if (r + 1 == set.m_Set.GetNumItems()) {
            EXPECT_FALSE(rings.GetHasMoreThan5Rings()) << "the last round has extra rings";
        }
        CBadBricksCounter bad;
        bad.Evaluate(round);
        EXPECT_TRUE(bad.GetResult()) << bad.GetText().GetCharPtr();
        EXPECT_TRUE(round->GetDisplayName().GetEnglishString().ContainsSomething());
    }
}

TEST_F(StandardSetRounds, EveryBrickLiesInsideThePlayfieldAboveTheShip) {
    CSampleRoundSet set;
    set.Gather(CSampleRoundSet::kDeepRealms);
    ASSERT_GE(set.m_Set.GetNumItems(), 30u);
    for (uint32_t r = 0; r < set.m_Set.GetNumItems(); ++r) {
        CBrickLayout* round = set.m_Set.GetRound(r);
        for (uint32_t b = 0; b < round->GetNumBricks(); ++b) {
            const CFPoint at = round->GetBrick(b)->GetBrickPosition();
            EXPECT_TRUE(at.x >= kLeastX && at.x <= kMostX && at.y >= kLeastY && at.y <= kMostY)
                << set.m_Names[r] << ": brick " << b << " at " << at.x << "," << at.y;
        }
    }
}

TEST_F(StandardSetRounds, EveryRoundsThumbnailIsAPictureOfItsLayoutAsItIs) {
    CSampleRoundSet set;
    set.Gather(CSampleRoundSet::kDeepRealms);
    ASSERT_GE(set.m_Set.GetNumItems(), 30u);
    for (uint32_t r = 0; r < set.m_Set.GetNumItems(); ++r) {
        CBrickLayout* round = set.m_Set.GetRound(r);
        EXPECT_TRUE(ThumbnailIsCurrent(round))
            << set.m_Names[r] << ": thumbnail of " << round->GetCompressedThumbnailSize() << " bytes, taken of layout "
            << CRCAtLastCapture(round) << ", layout now " << round->CaulculateCRCForBrickLayout()
            << " (BRIX_UPDATE_THUMBNAILS=1 takes it again)";
        EXPECT_TRUE(round->GetAutomaticThumbnail()) << set.m_Names[r] << ": the game would keep a stale picture";
    }
}

TEST_F(StandardSetRounds, TheStandardSetPlaysTheCampaignInOrderFirstInTheMenuWithTheTrophy) {
    CRoundSetList* sets = CRoundSetList::Instance();
    ASSERT_NE(sets, nullptr);
    const int index = sets->FindByFileName(CJString("Brixelon Deep Realms Standard"));
    ASSERT_GE(index, 0);
    CRoundSet* standard = sets->GetObject(uint32_t(index));
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->m_SortRank, 1);
    EXPECT_TRUE(standard->m_AwardTrophy);
    CSampleRoundSet campaign;
    campaign.Gather(CSampleRoundSet::kDeepRealms);
    ASSERT_EQ(standard->GetNumItems(), campaign.m_Set.GetNumItems());
    for (uint32_t r = 0; r < campaign.m_Set.GetNumItems(); ++r)
        EXPECT_EQ(standard->GetRound(r), campaign.m_Set.GetRound(r)) << "round " << r + 1 << ": " << campaign.m_Names[r];
    for (uint32_t s = 0; s < sets->GetNumItems(); ++s) {
        if (s != uint32_t(index) && sets->GetObject(s)) {
            EXPECT_GT(sets->GetObject(s)->m_SortRank, 1) << sets->GetString(s);
        }
    }
}

// Not a check: the game takes the thumbnails the rounds lack, when asked to;
// with BRIX_UPDATE_THUMBNAILS=all it takes every round's again, as after a
// theme's pictures have changed under unchanged layouts.
TEST(StandardSetThumbnails, TheGameTakesTheThumbnailOfEachRoundThatLacksOneWhenAsked) {
    const char* update = getenv("BRIX_UPDATE_THUMBNAILS");
    const bool all = update && std::string(update) == "all";
    if (!update || (std::string(update) != "1" && !all))
        GTEST_SKIP() << "BRIX_UPDATE_THUMBNAILS=1 takes the standard set's missing thumbnails, =all every one";
    CStats stats;
    CStats* previousStats = CStats::Replace(&stats);
    stats.AddPlayer("Thumbnails");
    {
        CProgramGame game;
        CRoundSet* previousSet = CRoundSet::Active();
        {
            CSampleRoundSet rounds;
            rounds.Gather(CSampleRoundSet::kDeepRealms);
            ASSERT_GE(rounds.m_Set.GetNumItems(), 30u);
            for (uint32_t r = 0; r < rounds.m_Set.GetNumItems(); ++r) {
                CBrickLayout* round = rounds.m_Set.GetRound(r);
                if (all) {
                    const CProperty* crc = round->GetClassInfo()->FindProperty("CRCOfLayoutAtTimeOfLastCatupre");
                    ASSERT_NE(crc, nullptr);
                    crc->Member<uint32_t>(InstanceDataOf(round)) = ~round->CaulculateCRCForBrickLayout();
                }
                if (ThumbnailIsCurrent(round))
                    continue;
                CRoundSetSeparateFiles one;
                one.AddRound(round);
                CRoundSet::SetActive(&one);
                game.StartNewGame(1, 0);
                for (int frame = 0; frame < 20000 && !ThumbnailIsCurrent(round); ++frame) {
                    game.Update(CShippedGame::kStep);
                    game.Draw();
                }
                EXPECT_TRUE(ThumbnailIsCurrent(round)) << rounds.m_Names[r];
                game.SetModeLimbo();
                game.GetPlayfield()->DestryAllSprites();
                CRoundSet::SetActive(previousSet);
            }
        }
    }
    CStats::Replace(previousStats);
}

} // namespace
