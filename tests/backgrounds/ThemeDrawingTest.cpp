// A theme on the screen: which layers are static, and the "Water" theme
// applied to the sample round, its creatures run for five seconds and one
// frame drawn as the game draws it, at the animated and the still detail level.

#include <gtest/gtest.h>

#include "backgrounds/BackgroundDefinition.h"
#include "backgrounds/BackgroundDefinitionList.h"
#include "backgrounds/DriftingCreatures.h"
#include "bricks/BrickBase.h"
#include "bricks/BrickPathPolygon.h"
#include "bricks/ScriptReferenceToTarget.h"
#include "framework/LayeredSprite.h"
#include "framework/Polygon2D.h"
#include "bricks/BrickLayout.h"
#include "bricks/RoundList.h"
#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "tests/backgrounds/AmbientFixtures.h"
#include "tests/common/BrickFixtures.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/ObjectText.h"
#include "tests/common/PngWriter.h"

using namespace BrickFixtures;

namespace {

// Borrows the sequence-list fixture so this test can add named sequences to DefaultSequenceList
// that the themes below then refer to.
class ThemeLayers : public AmbientFixtures::SequenceListTest {};

TEST_F(ThemeLayers, AMidgroundIsStaticWithOneFrameAndTheScoreboardShown) {
    // The two sequences differ only in their first argument. The cases below expect "Still" to
    // allow a static midground and "Moving" not to.
    DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(1, 8, 8), "Sequences/Still");
    DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(2, 8, 8), "Sequences/Moving");
    // As traced through the five cases, a midground is static only when there is none, or when it
    // is the still sequence and the scoreboard is shown. The foreground is static exactly when the
    // scoreboard is shown, and the second foreground is static in every case.
    struct { const char* midground; bool scoreboard; bool midgroundStatic, foregroundStatic; } cases[] = {
        {nullptr, true, true, true},
        {nullptr, false, true, false},
        {"Sequences/Still", true, true, true},
        {"Sequences/Moving", true, false, true},
        {"Sequences/Still", false, false, false},
    };
    for (const auto& c : cases) {
        CBackgroundDefinition theme;
        // With no midground, the line is left out of the text entirely rather than written with an
        // empty value.
        const std::string midground = c.midground ? std::string("\tMidground Image=") + c.midground + "\r\n" : "";
        const std::string text = "CBackgroundDefinition\r\n{\r\n" + midground + "\tShow Scoreboard=" +
                                 (c.scoreboard ? "1" : "0") + "\r\n}\r\n";
        ASSERT_TRUE(ReadAsciiText(&theme, text));
        // Streaming the theme text names the failing case, since the cases carry no names of their
        // own.
        EXPECT_EQ(theme.GetMidGroundSequenceCanBeDirtyRectOptimized(), c.midgroundStatic) << text;
        EXPECT_EQ(theme.GetForegroundSequenceCanBeDirtyRectOptimized(), c.foregroundStatic) << text;
        EXPECT_TRUE(theme.GetForeground2SequenceCanBeDirtyRectOptimized()) << text;
    }
}

// A clock that never advances, so every run picks the same clock-driven frames and the drawn
// picture can match the stored one.
uint32_t FixedTick() { return 123456; }

class WaterTheme : public BrickWorld {
protected:
    void SetUp() override {
        // The background definitions are built before the brick world is set up and unloaded only
        // after it is torn down, so they exist for the whole of the world's life.
        CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
        BrickWorld::SetUp();
        // SetTickSource hands back the source it replaces. It is kept here so that TearDown can
        // put it back before the world goes.
        m_PreviousTicks = SetTickSource(&FixedTick);   // the midground's frame follows the clock
    }
    void TearDown() override {
        SetTickSource(m_PreviousTicks);
        BrickWorld::TearDown();
        CBackgroundDefinitionList::Instance().UnloadAllItems();
    }

    // The sample round in the Water theme at a detail level, its creatures run
    // for 300 game updates, and the frame the game would show.
    void PlayAndDraw(uint32_t detail, CDirtyRectFrame* buffer) {
        // All three generators get fixed seeds. Creature placement, the playfield's own draws and
        // the bricks' glints then repeat exactly, which the comparison with the stored picture
        // depends on.
        LocalRand.Seed(20261215);
        CRand::GetLocalRand().Seed(53);
        NetRand.Seed(49);                                // the bricks start their glints at random frames
        m_Bricks.m_DetailLevel = detail;
        CBrickLayout* round = CRoundList::Instance().GetObject("Rounds/Sample Round");
        // The round's own background type is swapped for Water only while its bricks spawn, then
        // restored, so the shared round list is left as it was for other tests.
        const uint32_t saved = round->GetBackgroundType();
        const int water = CBackgroundDefinitionList::Instance().Find("Water/Deep Water");
        // Find gives a negative index when no definition has that name, so the cast to uint32_t
        // below is only reached for a real theme.
        ASSERT_GE(water, 0);
        round->SetBackgroundType(uint32_t(water));
        round->SpawnAllBricks(false);
        round->SetBackgroundType(saved);
        for (int update = 0; update < 300; ++update) {
            m_Playfield.GetBackEffectsList()->Update();
            m_Playfield.GetFrontEffectsList()->Update();
        }
        m_Background.Initialize(800, 600, 32);
        const CRect whole(0, 0, 800, 600);
        m_Background.FillBox(&whole, CColor(0, 0, 0, 255));      // opaque, so the picture shows as the screen would
        // Spawning the round marks the composite background stale. Building it at this detail
        // level clears the flag, which the next line checks.
        ASSERT_TRUE(m_Playfield.GetBackgroundNeedsRebuilding());
        m_Playfield.MakeBackgroundCompositeFrame(&m_Background, detail);
        EXPECT_FALSE(m_Playfield.GetBackgroundNeedsRebuilding());
        buffer->Initialize(800, 600, 32);
        // The buffer erases to the composite background, so DrawBottom paints the creatures and
        // bricks over the finished background layers.
        buffer->SetEraseFrame(&m_Background);
        buffer->Erase();
        m_Playfield.DrawBottom(buffer, detail);
    }

    CFrame              m_Background;
    TickSource          m_PreviousTicks = nullptr;
};

TEST_F(WaterTheme, AtTheAnimatedLevelEveryLayerAndCreatureShows) {
    CDirtyRectFrame buffer;
    PlayAndDraw(2, &buffer);
    // The expected count is kept as a sum of six groups, 39 sprites in all, so a change to one
    // group stands out.
    EXPECT_EQ(m_Playfield.GetBackEffectsList()->GetNum(), 4u + 3u + 24u + 5u + 1u + 2u);
    EXPECT_EQ(m_Playfield.GetFrontEffectsList()->GetNum(), 1u);
    // The picture is written out before the comparison, so it can be inspected when the comparison
    // fails. CompareWithGolden returns an empty string on a match.
    WriteTestPicture(&buffer, "backgrounds_water_theme_animated");
    EXPECT_EQ(CompareWithGolden(&buffer, "tests/backgrounds/golden/water_theme_animated.png"), "")
        << "see test-pictures/backgrounds_water_theme_animated.png";
}

TEST_F(WaterTheme, AtTheStillLevelNoCreatureAndNoMidgroundShows) {
    CDirtyRectFrame still;
    PlayAndDraw(1, &still);
    // At the still level no creature is made at all, behind or in front.
    EXPECT_EQ(m_Playfield.GetBackEffectsList()->GetNum(), 0u);
    EXPECT_EQ(m_Playfield.GetFrontEffectsList()->GetNum(), 0u);
    WriteTestPicture(&still, "backgrounds_water_theme_still");
    EXPECT_EQ(CompareWithGolden(&still, "tests/backgrounds/golden/water_theme_still.png"), "")
        << "see test-pictures/backgrounds_water_theme_still.png";
}

TEST_F(WaterTheme, TheCreaturesLeaveTheRecordedRandomStreamAlone) {
    // A demo recorded at one detail level and played at another must see the
    // same draws from the playfield's generator: the creatures exist only at
    // level 2 and draw from LocalRand alone.
    uint32_t draws[3] = {0, 0, 0};
    // NetRand gets the same seed at every level while LocalRand gets a different one (3, 2, 1).
    // Only creatures drawing from NetRand could therefore make the three recorded values differ.
    for (uint32_t detail : {2u, 1u, 0u}) {
        NetRand.Seed(7);
        LocalRand.Seed(detail + 1);
        m_Bricks.m_DetailLevel = detail;
        CBrickLayout* round = CRoundList::Instance().GetObject("Rounds/Sample Round");
        const uint32_t saved = round->GetBackgroundType();
        round->SetBackgroundType(uint32_t(CBackgroundDefinitionList::Instance().Find("Water/Deep Water")));
        round->SpawnAllBricks(false);
        round->SetBackgroundType(saved);
        for (int update = 0; update < 120; ++update) {
            m_Playfield.GetBackEffectsList()->Update();
            m_Playfield.GetFrontEffectsList()->Update();
        }
        // Creatures exist only at level 2, which shows the comparison below covers a case with
        // creatures and cases without.
        EXPECT_EQ(m_Playfield.GetBackEffectsList()->GetNum() > 0, detail == 2);
        draws[detail] = NetRand.GetSync();
        // Clearing every sprite stops one level's creatures and bricks from running into the next
        // level's updates.
        m_Playfield.DestryAllSprites();
    }
    EXPECT_EQ(draws[2], draws[1]);
    EXPECT_EQ(draws[1], draws[0]);
}

TEST_F(WaterTheme, DebrisStartsInsideTheBrickItIsConfinedTo) {
    CBrickLayout* round = CRoundList::Instance().GetObject("Rounds/Sample Round");
    round->SpawnAllBricks(false);
    CBrickBase* brick = m_Playfield.FindBrickByScriptingNameNoCache(CScriptReferenceToTarget("Brick#136"));
    ASSERT_NE(brick, nullptr);
    const CPolygon2D* polygon = brick->GetCollisionPolygon(nullptr);
    ASSERT_NE(polygon, nullptr);
    const CFPoint origin = brick->GetStartPositionInScreenSpace();
    CRect bounds;
    // The bounds are the polygon placed at the brick's start position, in screen space like the
    // sprite positions checked below.
    polygon->GetBounds(&origin, &bounds);
    LocalRand.Seed(3);
    // The lower-case name is expected to confine just as the exact one does. "Nowhere" finds no
    // brick at all.
    for (const char* path : {"Brick#136", "brick#136", "Nowhere"}) {
        for (int i = 0; i < 20; ++i) {
            CLayeredSprite sprite;
            CRandomDebrisAI* debris = new CRandomDebrisAI;
            debris->GetPathToConfineTo().SetName(path);
            sprite.AttachAI(debris);
            // The position is read straight after attaching, so the debris AI has already placed
            // the sprite by then.
            const CPoint at = sprite.m_IntPosition;
            if (path[0] == 'N') {                       // no such brick: anywhere in the playfield area
                // With no brick to confine to, the debris may start anywhere from 0 to 626 across
                // and 0 to 480 down.
                EXPECT_TRUE(at.x >= 0 && at.x <= 626 && at.y >= 0 && at.y <= 480) << at.x << "," << at.y;
                continue;
            }
            EXPECT_TRUE(at.x >= bounds.left && at.x <= bounds.right && at.y >= bounds.top && at.y <= bounds.bottom)
                << path << " " << at.x << "," << at.y;
            // PointInPoly takes polygon-local coordinates, so the brick's origin is subtracted
            // from the screen position first.
            EXPECT_TRUE(polygon->PointInPoly(float(at.x) - origin.x, float(at.y) - origin.y))
                << path << " " << at.x << "," << at.y;
        }
    }
}

}  // namespace

namespace {

// The Water theme lays its "Kelp Bed" path in every round, and its drifting
// leaves start inside it.
TEST_F(WaterTheme, TheLeavesStartInTheThemesKelpBed) {
    const CBackgroundDefinition* water =
        CBackgroundDefinitionList::Instance().GetObject(uint32_t(CBackgroundDefinitionList::Instance().Find("Water/Deep Water")));
    // The Water theme lays exactly one brick in every round: the "Kelp Bed" path found below.
    ASSERT_EQ(water->GetNumEveryLevelBricks(), 1u);
    LocalRand.Seed(11);
    m_Bricks.m_DetailLevel = 2;
    CBrickLayout* round = CRoundList::Instance().GetObject("Rounds/Sample Round");
    const uint32_t saved = round->GetBackgroundType();
    round->SetBackgroundType(uint32_t(CBackgroundDefinitionList::Instance().Find("Water/Deep Water")));
    round->SpawnAllBricks(false);
    round->SetBackgroundType(saved);
    CBrickBase* bed = m_Playfield.FindBrickByScriptingNameNoCache(CScriptReferenceToTarget("Kelp Bed"));
    ASSERT_NE(bed, nullptr);
    EXPECT_TRUE(bed->IsA(CBrickPathPolygon::SGetClassInfo()));
    const CPolygon2D* polygon = bed->GetCollisionPolygon(nullptr);
    ASSERT_NE(polygon, nullptr);
    const CFPoint origin = bed->GetStartPositionInScreenSpace();
    uint32_t leaves = 0;
    // Walks the back effects list by m_pNext and counts only the sprites whose first AI is debris.
    // Other creatures, and sprites without an AI, are skipped.
    for (CSprite* sprite = m_Playfield.GetBackEffectsList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        if (!sprite->m_pFirstAI || !sprite->m_pFirstAI->IsA(CRandomDebrisAI::SGetClassInfo()))
            continue;
        ++leaves;
        const CPoint at = sprite->m_IntPosition;
        EXPECT_TRUE(polygon->PointInPoly(float(at.x) - origin.x, float(at.y) - origin.y)) << at.x << "," << at.y;
    }
    // The Water theme yields five leaves with this seed. Each one was checked above to lie inside
    // the bed.
    EXPECT_EQ(leaves, 5u);
}

}  // namespace
