// The data folder's seaweed and smoke: the creature templates of the "Water"
// theme and of the smoke test theme load with their generated sequences, the
// themes list them as their generators, and the Water creatures, spawned from
// the theme as a theme spawns them and run for 600 game updates, draw the
// stored picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backgrounds/BackgroundDefinition.h"
#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickStyleSheetArray.h"
#include "backgrounds/MassParticle.h"
#include "backgrounds/SeaWeed.h"
#include "backgrounds/SmokeGenerator.h"
#include "foundation/File.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "objects/GeneralObjectArray.h"
#include "tests/common/FrameFixtures.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/MusicPlayList.h"
#include "tests/common/ObjectText.h"
#include "tests/common/PngWriter.h"
#include "tests/common/TestGame.h"

namespace {

std::string DataFolder() {
    if (const char* data = getenv("BRIX_DATA_DIR"))
        return data;
    return std::string(BRIX_SOURCE_DIR) + "/data";
}

// How a theme's generator spawns: Count clones of the template, each on a
// sprite of its own that demos do not record, in the front or back list.
struct CGeneratorRow {
    const char* templateName;
    uint32_t    count;
    bool        back;                                   // "Background Sprites"
};

// The "Water" theme's seaweed and smoke generators, first in the theme.
const CGeneratorRow kWaterGenerators[] = {
    {"Water/Kelp Tall", 1, true},
    {"Water/Kelp Medium", 1, true},
    {"Water/Kelp Short", 1, true},
    {"Water/Kelp Slender", 1, true},
    {"Water/Vent Smoke", 1, false},
};

// A game whose every fixed step updates the creatures' two lists.
class CAmbientGame : public CTestGame {
public:
    CAmbientGame() { SetUseRealTime(false); }
    ~CAmbientGame() override {
        m_Back.Destroy();
        m_Front.Destroy();
    }
    void Update(float seconds) override {
        CTestGame::Update(seconds);
        m_Back.Update();
        m_Front.Update();
    }
    void Draw() override {}

    // Every generator of the theme (of the first count): Count clones of its Type.
    void Spawn(const CBackgroundDefinition& theme, uint32_t generators = 0xFFFFFFFF) {
        for (const CBackgroundSpriteGenerator& generator : theme.GetSpriteGenerators()) {
            if (!generators--)
                break;
            ASSERT_NE(generator.GetType(), nullptr);
            for (uint32_t i = 0; i < generator.GetCount(); ++i) {
                CLayeredSprite* sprite = new CLayeredSprite;
                sprite->m_Flags |= kSpriteNotRecorded;
                sprite->AttachAI(static_cast<CSpriteAI*>(generator.GetType()->CloneObject(__FILE__, __LINE__)));
                (generator.GetLayer() == kLayerBackgroundSprites ? m_Back : m_Front).Add(sprite);
            }
        }
    }

    CSpriteList m_Back;
    CSpriteList m_Front;
};

// Each test runs in a game of its own over a copy of the data folder's
// ambient creatures and sequences, with sequences built for a 32-bit screen.
// The copy keeps the sequence cache a load writes out of the source tree and
// apart between test processes. The game is made first: it points the data
// path at its own folder and unloads every list when it goes. The lists
// register by name, as the game's own do, so there is one of each.
class AmbientSamples : public ::testing::Test {
protected:
    void SetUp() override {
        m_pGame = new CAmbientGame;
        m_pDepth.reset(new DefaultDepth(32));           // after the game, which sets the screen's
        strcpy(m_SavedDataDir, pDataDir);
        char pattern[] = "/tmp/brix-ambient-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Copy = pattern;
        const std::string data = DataFolder();
        for (const char* folder : {"Resources/-!None", "Resources/Sequences/-Sea Weed",
                                   "Resources/Sequences/-Smoke Puff", "Resources/Sequences/-Path Node",
                                   "Resources/Water", "Resources/Smoke Test"}) {
            std::error_code error;
            std::filesystem::create_directories(m_Copy + "/" + folder, error);
            std::filesystem::copy(data + "/" + folder, m_Copy + "/" + folder, std::filesystem::copy_options::recursive, error);
            ASSERT_FALSE(error) << folder << ": " << error.message();
        }
        std::filesystem::create_directories(m_Copy + "/Resources/Brick Style Sheets");
        // The themes name their songs: the music is linked, not copied.
        std::filesystem::create_directory_symlink(data + "/Music", m_Copy + "/Music");
        // The themes' empty images, and the style of the Water theme's path.
        for (const char* file : {"Resources/!None.TGA", "Resources/!None.txt",
                                 "Resources/Brick Style Sheets/!None.BrickStyleSheet",
                                 "Resources/Brick Style Sheets/Path Polygon.BrickStyleSheet"}) {
            std::error_code error;
            std::filesystem::copy(data + "/" + file, m_Copy + "/" + file, error);
            ASSERT_FALSE(error) << file << ": " << error.message();
        }
        ASSERT_LT(m_Copy.size(), sizeof(pDataDir));
        strcpy(pDataDir, m_Copy.c_str());
        ListTheMusicFolder();
        DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
        DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
        Templates().BuildObjectList("General Objects", "Resources", 0);
        CBrickStyleSheetArray::Instance().BuildObjectList("BrickStyleSheet", "Resources/Brick Style Sheets", 0);
        CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
        CSmokeGeneratorAI::s_NumActive = 0;
    }
    void TearDown() override {
        CBackgroundDefinitionList::Instance().UnloadAllItems();
        CBrickStyleSheetArray::Instance().UnloadAllItems();
        DefaultSequenceList.DeleteAll();
        DefaultFrameList.UnloadAllItems();
        m_pDepth.reset();
        delete m_pGame;
        strcpy(pDataDir, m_SavedDataDir);
        ListTheMusicFolder();
        std::error_code error;
        std::filesystem::remove_all(m_Copy, error);
    }

    static const CBackgroundDefinition& Theme(const char* name) {
        static const CBackgroundDefinition none;
        const CBackgroundDefinition* theme = CBackgroundDefinitionList::Instance().GetObject(name);
        EXPECT_NE(theme, nullptr) << name;
        return theme ? *theme : none;
    }

    static CGeneralObjectArray& Templates() {
        static CGeneralObjectArray templates;
        return templates;
    }

    std::unique_ptr<DefaultDepth> m_pDepth;
    CAmbientGame*       m_pGame = nullptr;
    char                m_SavedDataDir[sizeof(pDataDir)];
    std::string         m_Copy;
};

TEST_F(AmbientSamples, TheWaterCreaturesLoadWithTheirSequences) {
    const CSequence* weed = DefaultSequenceList.GetObject("Sequences/Sea Weed");
    ASSERT_NE(weed, nullptr);
    EXPECT_EQ(weed->GetTotalFrames(), 16u);
    const CSequence* puff = DefaultSequenceList.GetObject("Sequences/Smoke Puff");
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->GetTotalFrames(), 8u);
    EXPECT_EQ(puff->GetFPS(), 16.0f);

    // Several strands, each of its own length and piece count.
    struct { const char* name; uint32_t pieces; float length; } strands[] = {
        {"Water/Kelp Tall", 14, 12.0f}, {"Water/Kelp Medium", 10, 10.0f},
        {"Water/Kelp Short", 7, 8.0f}, {"Water/Kelp Slender", 12, 9.0f},
    };
    for (const auto& s : strands) {
        CSeaWeedAI* ai = TemplateSafeCast<CSeaWeedAI>(Templates().GetObject(s.name));
        ASSERT_NE(ai, nullptr) << s.name;
        CSeaWeed& seaWeed = ai->GetSeaWeed();
        EXPECT_EQ(seaWeed.GetNumPieces(), s.pieces) << s.name;
        EXPECT_EQ(seaWeed.GetLength(), s.length) << s.name;
        EXPECT_EQ(DefaultSequenceList.GetObject(seaWeed.GetSequenceIndex()), weed) << s.name;
        EXPECT_EQ(seaWeed.GetPhysics()->GetNumParticles(), s.pieces) << s.name;  // built from what was read
        EXPECT_EQ(seaWeed.GetPhysics()->GetParticle(0).m_Position.y, 598.0f) << s.name;
    }
    for (const char* name : {"Water/Vent Smoke", "Smoke Test/Chimney Smoke"}) {
        CSmokeGeneratorAI* smoke = TemplateSafeCast<CSmokeGeneratorAI>(Templates().GetObject(name));
        ASSERT_NE(smoke, nullptr) << name;
        CSmokeGeneratorCollection& collection = smoke->GetCollection();
        ASSERT_EQ(collection.GetNumGenerators(), 2u) << name;
        for (uint32_t i = 0; i < 2; ++i) {
            ASSERT_NE(collection.GetGenerator(i), nullptr) << name;
            EXPECT_EQ(collection.GetGenerator(i)->GetPlayableSequence(), puff) << name;
        }
    }
}

TEST_F(AmbientSamples, TheThemesListTheirCreatureTemplates) {
    struct { const char* theme; std::vector<CGeneratorRow> rows; } themes[] = {
        {"Water/Deep Water", {std::begin(kWaterGenerators), std::end(kWaterGenerators)}},
        {"Smoke Test/Chimney Smoke Test", {{"Smoke Test/Chimney Smoke", 5, true}}},
    };
    for (const auto& t : themes) {
        const CBackgroundSpriteGeneratorList& generators = Theme(t.theme).GetSpriteGenerators();
        ASSERT_GE(generators.GetCount(), t.rows.size()) << t.theme;
        for (uint32_t i = 0; i < t.rows.size(); ++i) {
            const CGeneratorRow& row = t.rows[i];
            const CObject* creature = Templates().GetObject(row.templateName);
            ASSERT_NE(creature, nullptr) << row.templateName;
            ASSERT_NE(generators[i].GetType(), nullptr) << t.theme << " " << i;
            EXPECT_EQ(AsciiText(*generators[i].GetType()), AsciiText(*creature)) << row.templateName;
            EXPECT_EQ(generators[i].GetCount(), row.count) << row.templateName;
            EXPECT_EQ(generators[i].GetLayer(), row.back ? kLayerBackgroundSprites : kLayerForegroundSprites)
                << row.templateName;
        }
    }
}

TEST_F(AmbientSamples, TheSmokeTestThemesFifthCreatureStaysInactive) {
    LocalRand.Seed(1234);
    {
        CAmbientGame& game = *m_pGame;
        game.Spawn(Theme("Smoke Test/Chimney Smoke Test"));
        ASSERT_EQ(game.m_Back.GetNum(), 5u);
        EXPECT_EQ(CSmokeGeneratorAI::s_NumActive, 4);
        for (int turn = 0; turn < 90; ++turn)
            game.UpdateInternal();
        for (uint32_t i = 0; i < 5; ++i) {
            CSmokeGeneratorAI* ai = static_cast<CSmokeGeneratorAI*>(game.m_Back.GetSprite(i)->GetFirstAI());
            EXPECT_EQ(ai->IsActive(), i < 4) << i;
            EXPECT_EQ(ai->GetCollection().GetGenerator(0)->GetNumPuffs() > 0, i < 4) << i;
        }
        game.m_Back.Destroy();
    }
    EXPECT_EQ(CSmokeGeneratorAI::s_NumActive, 0);
}

// The Water theme at detail level 2: its seaweed and smoke spawned, 600 game
// updates of tide and current, then one frame over a plain water backdrop.
TEST_F(AmbientSamples, TheWaterThemeAfterTenSeconds) {
    LocalRand.Seed(20261214);
    CAmbientGame& game = *m_pGame;
    game.Spawn(Theme("Water/Deep Water"), std::size(kWaterGenerators));     // its seaweed and smoke only
    ASSERT_EQ(game.m_Back.GetNum(), 4u);
    for (int turn = 0; turn < 600; ++turn)
        game.UpdateInternal();
    EXPECT_NEAR(game.GetSimulatedTime(), 10.0, 1e-3);

    CFrame picture;
    picture.Initialize(800, 600, 32);
    for (int32_t y = 0; y < 600; y += 4) {
        const CRect band(0, y, 800, y + 4);
        picture.FillBox(&band, CColor(10, uint32_t(60 + y / 8), uint32_t(110 + y / 10), 255));
    }
    game.m_Back.Draw(&picture);
    game.m_Front.Draw(&picture);
    WriteTestPicture(&picture, "backgrounds_water_ambient");
    EXPECT_EQ(CompareWithGolden(&picture, "tests/backgrounds/golden/water_ambient.png"), "")
        << "see test-pictures/backgrounds_water_ambient.png";

    // The strands sway but keep their shape: every segment near its rest length.
    for (uint32_t i = 0; i < 4; ++i) {
        CSeaWeedAI* ai = static_cast<CSeaWeedAI*>(game.m_Back.GetSprite(i)->GetFirstAI());
        const CAutoMassParticleSystem* physics = ai->GetSeaWeed().GetPhysics();
        for (uint32_t p = 1; p < physics->GetNumParticles(); ++p) {
            const CFPoint d = physics->GetParticle(p).m_Position - physics->GetParticle(p - 1).m_Position;
            EXPECT_NEAR(d.GetLength(), ai->GetSeaWeed().GetLength(), 0.5f) << i << " " << p;
        }
    }
}

}  // namespace
