// Rounds in their themes: the sample round laid in a real playfield, a ball
// and bricks of every plain kind playing it out, themes found by folder, and
// what applying a theme spawns.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "backgrounds/BackgroundDefinition.h"
#include "backgrounds/BackgroundDefinitionList.h"
#include "backgrounds/SpriteAIBackground.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickLayout.h"
#include "bricks/RoundList.h"
#include "bricks/ScriptReferenceToTarget.h"
#include "foundation/File.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/DemoRecorder.h"
#include "tests/common/BrickFixtures.h"
#include "tests/common/ObjectText.h"
#include "tests/common/PlayfieldFixtures.h"

using namespace BrickFixtures;

// A creature that only counts its updates.
class CTestCreature : public CSpriteAIBackground {
    DECLARE_CLASS_INFO(CTestCreature)
public:
                        CTestCreature()                     { InitProperties(); }
                        ~CTestCreature() override           { FreeProperties(); }
    // Counts each update and then hands the update on through UpdateNext.
    void                Update(CSprite* sprite, unsigned int a) override { ++m_Updates; UpdateNext(sprite, a); }
    void                CheckSync2() override               {}
    uint32_t            m_Updates = 0;
};
// Registers the class by name under CSpriteAIBackground, so a theme's "Type=CTestCreature" block,
// as in kAquarium, can be read into one.
DEFINE_CLASS_INFO(CTestCreature, CSpriteAIBackground, 1.0f, false)
void CTestCreature::AddProperties() {}

namespace {

// The game's ball, counting the bricks it hits.
class CHittingBall : public CBallAI {
public:
    // The game's ball handles the hit first, so the bounce, score and sound are those of play; the
    // count only adds to them.
    void HitBrick(CLayeredSprite* ball, CLayeredSprite* brick, bool passedThrough, const CFPoint& normal) override {
        CBallAI::HitBrick(ball, brick, passedThrough, normal);
        ++m_Hits;
    }
    int         m_Hits = 0;
};

class BrickRound : public BrickWorld {
protected:
    // The themes are loaded before the brick world is set up and unloaded only after it is torn
    // down, so they outlast everything the world makes.
    void SetUp() override {
        CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
        BrickWorld::SetUp();
    }
    void TearDown() override {
        BrickWorld::TearDown();
        CBackgroundDefinitionList::Instance().UnloadAllItems();
    }
    // Lays every brick of the sample round into the playfield and answers the round, so a test can
    // change it.
    CBrickLayout* Spawn() {
        CBrickLayout* round = CRoundList::Instance().GetObject("Rounds/Sample Round");
        round->SpawnAllBricks(false);
        return round;
    }
    // Searches the playfield's bricks by scripting name without a cache. This lets a brick made by
    // a later Spawn be found, as the steel test does after respawning.
    CBrickBase* Named(const char* name) {
        return m_Playfield.FindBrickByScriptingNameNoCache(CScriptReferenceToTarget(name));
    }
    // The theme's index in the list, the same number style sheets answer from GetBackgroundSet. A
    // name that is not found fails the test.
    uint32_t Theme(const char* name) {
        const int index = CBackgroundDefinitionList::Instance().Find(name);
        EXPECT_GE(index, 0) << name;
        return uint32_t(index);
    }
};

// ---------------------------------------------------------------------------
// Playing the sample round

TEST_F(BrickRound, ABallBreaksANormalBrickInOneHit) {
    // Runs once as an ordinary round and once as menu round 0. Each pass spawns the round afresh
    // and destroys every sprite at its end, so the second pass starts from an empty playfield.
    for (bool menu : {false, true}) {
        m_Playfield.SetMenuRoundIndex(menu ? 0 : CPlayfield::kNoRound);
        Spawn();
        ASSERT_EQ(LiveBricks(), 40u);
        CBrickBase* target = Named("Brick#136");            // red, in the bottom row, its sprite at (294, 129)
        ASSERT_NE(target, nullptr);
        CHittingBall* ai = new CHittingBall;
        PlayfieldFixtures::CBoxSprite* ball =
            new PlayfieldFixtures::CBoxSprite(294.0f, 200.0f, 4.0f, ai, 0.0f, -5.0f);
        m_Playfield.GetBallList()->Add(ball);
        for (int step = 0; step < 20 && !target->IsDestroyed(); ++step)
            m_Playfield.Update(1.0f / 60.0f);
        EXPECT_TRUE(target->IsDestroyed()) << menu;
        EXPECT_EQ(ai->m_Hits, 1) << menu;
        EXPECT_GT(ball->m_Velocity.y, 0.0f) << menu;        // bounced back down
        // One more update lets the destroyed brick leave the live count: it drops from 40 to 39
        // only after this step.
        m_Playfield.Update(1.0f / 60.0f);
        EXPECT_EQ(LiveBricks(), 39u) << menu;
        EXPECT_EQ(m_Game.m_Score, 10) << menu;              // scored once, and not in the menu round
        EXPECT_EQ(m_Bricks.m_BricksDestroyed, 1) << menu;
        EXPECT_EQ(m_Data.Starts("Pop Brick.wav"), menu ? 2 : 1);
        m_Data.Finish("Pop Brick.wav");
        m_Playfield.DestryAllSprites();
    }
}

TEST_F(BrickRound, SteelAbsorbsTwentyFourHitsAndBreaksOnTheTwentyFifth) {
    Spawn();
    CBrickBase* steel = Named("Brick#125");
    ASSERT_TRUE(steel->IsA(CBrickNearlyIndestructible::SGetClassInfo()));
    // Each of the first 24 hits answers false, plays the steel sound and scores nothing. The 25th
    // hit answers true, destroys the brick and scores 50 with one pop.
    for (int hit = 1; hit <= 24; ++hit) {
        EXPECT_FALSE(steel->WasHit(&m_Hitter, CFPoint(0, 1))) << hit;
        m_Data.Finish("Indestructible.wav");
    }
    EXPECT_FALSE(steel->IsDestroyed());
    EXPECT_EQ(m_Data.Starts("Indestructible.wav"), 24);
    EXPECT_EQ(m_Game.m_ScoreCalls, 0);
    EXPECT_TRUE(steel->WasHit(&m_Hitter, CFPoint(0, 1)));
    EXPECT_TRUE(steel->IsDestroyed());
    EXPECT_EQ(m_Game.m_Score, 50);
    EXPECT_EQ(m_Data.Starts("Pop Brick.wav"), 1);
    // A new round starts the count afresh.
    Spawn();
    // Named finds the newly spawned brick by its name, and its hit count has started again from 0.
    CBrickNearlyIndestructible* again = static_cast<CBrickNearlyIndestructible*>(Named("Brick#125"));
    EXPECT_EQ(again->GetHitCount(), 0u);
}

TEST_F(BrickRound, AShredderDestroysWhatIsShovedIntoItNotWhatDrifts) {
    Spawn();
    CBrickBase* shredder = Named("Brick#131");              // bottom left
    ASSERT_TRUE(shredder->IsA(CBrickShredder::SGetClassInfo()));
    CBrickBase* above = Named("Brick#121");                 // the red brick just above it
    // A downward velocity of 2 carries the brick toward the shredder over 10 updates, yet it is
    // not destroyed and nothing is scored.
    above->AddVelocity(CFPoint(0.0f, 2.0f));
    for (int step = 0; step < 10; ++step)
        m_Playfield.Update(1.0f / 60.0f);
    EXPECT_FALSE(above->IsDestroyed());                     // drifting in: kept
    EXPECT_EQ(m_Game.m_ScoreCalls, 0);
    // Moving the same brick by 2 through ApplyMovement counts as a shove. It is destroyed at once
    // and scores 10, and the shredder itself stays.
    above->ApplyMovement(CFPoint(0.0f, 2.0f), true, true, nullptr);
    EXPECT_TRUE(above->IsDestroyed());                      // shoved in: shredded and scored
    EXPECT_FALSE(shredder->IsDestroyed());
    EXPECT_EQ(m_Bricks.m_BricksDestroyed, 1);
    EXPECT_EQ(m_Game.m_Score, 10);
}

TEST_F(BrickRound, ARoundIsCompleteWithOnlyBricksNotNeededToWinLeft) {
    m_Playfield.SetNumLivesLeft(3);                         // no ball in play: a life, not the game, is lost
    Spawn();
    CBrickNormal* last = nullptr;
    for (CSprite* sprite = m_Playfield.GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext)
        if (CBrickNormal* normal = TemplateSafeCast<CBrickNormal>(sprite->m_pFirstAI)) {
            if (last) {
                CBrickBase::CDestroyParams params = {nullptr, 1};
                last->Destroy(&params);
            }
            last = normal;
        }
    m_Playfield.Update(1.0f / 60.0f);
    EXPECT_FALSE(m_Playfield.IsRoundComplete());
    CBrickBase::CDestroyParams params = {nullptr, 1};
    last->Destroy(&params);
    m_Playfield.Update(1.0f / 60.0f);
    EXPECT_TRUE(m_Playfield.IsRoundComplete());
    EXPECT_EQ(LiveBricks(), 5u);                            // two gold, two steel, the shredder
}

// ---------------------------------------------------------------------------
// Themes

TEST_F(BrickRound, ThemesNameTheFoldersTheirStylesLieIn) {
    // A theme's background file name is the last part of its item name. Its brick folder is chosen
    // from the folder part of the name, and the cases below pin that choice for each folder.
    CBackgroundDefinitionList& themes = CBackgroundDefinitionList::Instance();
    const CBackgroundDefinition* common = themes.GetObject("Backgrounds/Common");
    EXPECT_STREQ(common->GetBrickFolderName().GetCharPtr(), "Backgrounds");
    EXPECT_STREQ(common->GetBackgroundFileName().GetCharPtr(), "Common");
    const CBackgroundDefinition* water = themes.GetObject("Water/Deep Water");
    EXPECT_STREQ(water->GetBrickFolderName().GetCharPtr(), "Yellow");
    EXPECT_STREQ(water->GetBackgroundFileName().GetCharPtr(), "Deep Water");
    const struct { const char* item; const char* folder; const char* file; } cases[] = {
        {"Cosmos/Nebula", "Red", "Nebula"}, {"space/Stars", "Chrome Blue", "Stars"},
        {"Old/Tech/Lab", "Purple Bricks", "Lab"}, {"Swamp/Bog", "Swamp", "Bog"}, {"Lonely", "", "Lonely"},
    };
    for (const auto& c : cases) {
        CBackgroundDefinition* theme = new CBackgroundDefinition;
        // Each theme is added to the list before the folder is chosen, since the choice reads the
        // name the theme has in the list.
        themes.AddObjectToList(theme, c.item);
        theme->AutoSelectBrickFolderName();
        EXPECT_STREQ(theme->GetBrickFolderName().GetCharPtr(), c.folder) << c.item;
        EXPECT_STREQ(theme->GetBackgroundFileName().GetCharPtr(), c.file) << c.item;
    }
    CBackgroundDefinition stray;                            // not in the list: no names
    stray.AutoSelectBrickFolderName();
    EXPECT_TRUE(stray.GetBrickFolderName().IsEmpty());

    // Style sheets name their theme by list index: Common styles answer Backgrounds/Common, Yellow
    // styles answer Water/Deep Water, and a style with no folder answers 0.
    CBrickStyleSheetArray& styles = CBrickStyleSheetArray::Instance();
    EXPECT_EQ(styles.GetObject(m_Data.Style("Common/Normal"))->GetBackgroundSet(), Theme("Backgrounds/Common"));
    EXPECT_EQ(styles.GetObject(m_Data.Style("Yellow/Normal"))->GetBackgroundSet(), Theme("Water/Deep Water"));
    EXPECT_EQ(styles.GetObject(m_Data.Style("Coin"))->GetBackgroundSet(), 0u);    // no folder
}

// A theme with the scoreboard off and three generators: five creatures in the background sprites,
// two with no layer given, which land in the front effects list, and one with no type, which
// spawns nothing. It also adds one optional brick to every round at (300,300).
const char kAquarium[] =
    "CBackgroundDefinition\r\n{\r\n"
    "\tShow Scoreboard=0\r\n"
    "\tSprite Generators=Array\r\n\t{\r\n\t\tArray Count=3\r\n"
    "\t\tArray Item=CBackgroundSpriteGenerator\r\n\t\t{\r\n\t\t\tType=CTestCreature\r\n\t\t\t{\r\n\t\t\t}\r\n"
    "\t\t\tCount=5\r\n\t\t\tLayer=Background Sprites\r\n\t\t}\r\n"
    "\t\tArray Item=CBackgroundSpriteGenerator\r\n\t\t{\r\n\t\t\tType=CTestCreature\r\n\t\t\t{\r\n\t\t\t}\r\n"
    "\t\t\tCount=2\r\n\t\t}\r\n"
    "\t\tArray Item=CBackgroundSpriteGenerator\r\n\t\t{\r\n\t\t\tCount=4\r\n\t\t}\r\n"      // no type: nothing
    "\t}\r\n"
    "\tEvery Level Brick=Array\r\n\t{\r\n"
    "\t\tEvery Level Brick=CBrickOptional\r\n\t\t{\r\n\t\t\tBrick Position=300,300\r\n"
    "\t\t\tStyle Sheet=Common/Optional\r\n\t\t}\r\n\t}\r\n"
    "}\r\n";

TEST_F(BrickRound, ATheme_sCreaturesComeOnlyAtTheHighestDetail) {
    CBackgroundDefinition* aquarium = new CBackgroundDefinition;
    ASSERT_TRUE(ReadAsciiText(aquarium, kAquarium));
    ASSERT_EQ(aquarium->GetSpriteGenerators().GetCount(), 3u);
    ASSERT_EQ(aquarium->GetNumEveryLevelBricks(), 1u);
    // The theme goes into the list so the round can name it by index. The round's own type is
    // saved here and put back at the end.
    const uint32_t index = CBackgroundDefinitionList::Instance().AddObjectToList(aquarium, "Test/Aquarium");
    CBrickLayout* round = CRoundList::Instance().GetObject("Rounds/Sample Round");
    const uint32_t saved = round->GetBackgroundType();
    round->SetBackgroundType(index);
    // At both detail levels the theme is applied with its scoreboard setting, full-screen clip and
    // extra brick, giving 40 plus 1 bricks. The 5 back and 2 front creatures appear only at detail
    // 2.
    for (uint32_t detail : {1u, 2u}) {
        m_Bricks.m_DetailLevel = detail;
        round->SpawnAllBricks(true);
        EXPECT_EQ(m_Playfield.GetBackground(), aquarium);
        EXPECT_FALSE(m_Playfield.GetShowScoreboard());
        EXPECT_EQ(m_Playfield.GetClipRect(), CRect(0, 0, 800, 600));
        CSpriteList* bricks = m_Playfield.GetBrickList();
        ASSERT_EQ(bricks->GetNum(), 41u);                   // the round's, then the theme's
        EXPECT_TRUE(bricks->GetLast()->m_pFirstAI->IsA(CBrickOptional::SGetClassInfo()));
        EXPECT_FALSE(bricks->GetLast()->m_Flags & kSpriteVisible);
        EXPECT_EQ(m_Playfield.GetBackEffectsList()->GetNum(), detail == 2 ? 5u : 0u);
        EXPECT_EQ(m_Playfield.GetFrontEffectsList()->GetNum(), detail == 2 ? 2u : 0u);
        for (CSprite* creature = m_Playfield.GetBackEffectsList()->GetFirst(); creature; creature = creature->m_pNext) {
            EXPECT_TRUE(creature->m_Flags & kSpriteNotRecorded);
            // Each sprite holds its own clone of the generator's type, never the template object
            // itself.
            EXPECT_NE(creature->m_pFirstAI, aquarium->GetSpriteGenerators()[0].GetType());   // a clone each
        }
    }
    // One update of the back list reaches the first creature once.
    m_Playfield.GetBackEffectsList()->Update();
    EXPECT_EQ(static_cast<CTestCreature*>(m_Playfield.GetBackEffectsList()->GetFirst()->m_pFirstAI)->m_Updates, 1u);
    // The editor's refresh is art only.
    round->SpawnAllBricksForEditing(true);
    // The editor's refresh adds no every-level brick and no creatures, which leaves the round's 40
    // bricks.
    EXPECT_EQ(m_Playfield.GetBrickList()->GetNum(), 40u);
    EXPECT_EQ(m_Playfield.GetBackEffectsList()->GetNum(), 0u);
    // The round's bricks sit on the playfield's sprites, first on first. Detaching them before
    // DestryAllSprites lets the sprites go while the round keeps its 40 bricks.
    EXPECT_EQ(round->GetBrick(0)->GetOwnerSprite(), m_Playfield.GetBrickList()->GetFirst());
    round->DetachBrickBaseAIFromAllSprites();
    EXPECT_EQ(round->GetBrick(0)->GetOwnerSprite(), nullptr);
    m_Playfield.DestryAllSprites();                        // the round's own bricks live on
    EXPECT_EQ(round->GetNumBricks(), 40u);
    round->SetBackgroundType(saved);
    CRoundList::Instance().UnloadAllItems();
}

TEST_F(BrickRound, ADemoRecordsTheThemeAndPlaysItBack) {
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    CNetworkMessageStream* stream = recorder->GetStream();
    // The Water theme is applied before recording, so the recording holds only the switch to
    // Common, and the stream must grow by it.
    CBrickLayout::ApplyBackgroundTheme(Theme("Water/Deep Water"), false);
    recorder->StartRecording();
    const uint32_t before = stream->GetNumBytesWriten();
    CBrickLayout::ApplyBackgroundTheme(Theme("Backgrounds/Common"), false);
    recorder->StopRecording();
    EXPECT_GT(stream->GetNumBytesWriten(), before);
    // The demo file is named by process id, so test processes running at once write separate
    // files.
    const std::string path = std::string(BRIX_TEST_HOME) + "/Theme-" + std::to_string(getpid()) + ".Demo";
    {
        CFile demo;
        ASSERT_TRUE(demo.Open(path.c_str(), kFileCreate | kFileWrite | kFileNativePath));
        demo.Write(stream->GetWriteBase(), stream->GetNumBytesWriten());
    }
    // A stray brick sprite and the Water theme are put back first, so the playback is seen to
    // clear the playfield and apply Common.
    m_Playfield.GetBrickList()->Add(new CLayeredSprite);
    CBrickLayout::ApplyBackgroundTheme(Theme("Water/Deep Water"), false);
    CFile demo;
    ASSERT_TRUE(demo.Open(path.c_str(), kFileRead | kFileNativePath));
    recorder->StartPlayback(nullptr, &demo);
    uint32_t blocks = 0;
    // Reads every block the demo has ready, which replays what was recorded.
    while (stream->BlockReady()) {
        stream->ReadNextBlock();
        ++blocks;
    }
    recorder->StopPlayback();
    EXPECT_EQ(blocks, 2u);                                  // the re-init block and the theme's
    EXPECT_EQ(m_Playfield.GetBackground(), CBackgroundDefinitionList::Instance().GetObject("Backgrounds/Common"));
    EXPECT_EQ(m_Playfield.GetBrickList()->GetNum(), 0u);    // playback starts from an empty playfield
}

}  // namespace
