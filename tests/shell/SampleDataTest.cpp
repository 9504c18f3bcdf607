// The game's own data folder, mounted as the data folder: every item of every
// object-file list loads, and reading leaves the files as they are.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "backgrounds/BackgroundDefinitionList.h"
#include "backgrounds/PowerUpText.h"
#include "bricks/BrickInfoList.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "framework/Sequence.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "images/FrameList.h"
#include "objects/GeneralObjectArray.h"
#include "objects/ProgramInfo.h"
#include "playfield/BallCountDownDisplayOptions.h"
#include "playfield/PowerUpKinds.h"
#include "playfield/PowerUpTypeArray.h"
#include "shell/RoundSetList.h"
#include "shell/TutorialArray.h"
#include "sound/SoundList.h"
#include "tests/foundation/TempFolder.h"
#include "tests/sound/FakeSoundDevice.h"
#include "windows/SkinThemeList.h"

namespace {

// Uses the BRIX_DATA_DIR environment variable when it is set, else the data folder beside the
// sources; a variable set but empty gives an empty path, which the directory check at the start of
// the test rejects.
std::string DataFolder() {
    if (const char* data = getenv("BRIX_DATA_DIR"))
        return data;
    return std::string(BRIX_SOURCE_DIR) + "/data";
}

// Maps each regular file's full path to all of its bytes, read in binary so that line endings
// compare exactly; any path beginning with the folder's Cache/ prefix is skipped, so building
// image caches while loading does not count as a change.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    // The image caches are built products, which the repository ignores.
    const std::string cache = folder + "/Cache/";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().string().compare(0, cache.size(), cache) != 0)
            files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(std::ifstream(entry.path(), std::ios::binary).rdbuf()), {});
    return files;
}

} // namespace

class SampleDataTest : public TempFolderTest {};

// Loads every list from the real data with the data folder pointed at it, checks a sample of
// values, frees the global lists, then compares a second snapshot with the first, so a load that
// writes back, adds or removes any file fails the test.
TEST_F(SampleDataTest, EveryItemOfEveryListLoadsAndNoFileChanges) {
    const std::string data = DataFolder();
    ASSERT_TRUE(std::filesystem::is_directory(data)) << data;
    // pDataDir is a fixed character array; the strict less-than leaves room for the terminator
    // that strcpy writes.
    ASSERT_LT(data.size(), sizeof(pDataDir));
    strcpy(pDataDir, data.c_str());
    const std::map<std::string, std::string> before = Snapshot(data);

    // One list to check: the name of its object files, the root folder or folders searched
    // (several joined by '|'), and the list that is built and loaded.
    struct CListCase {
        const char*         m_Name;
        const char*         m_Root;
        CObjectFileArray*   m_pList;
    };
    CGeneralObjectArray general;
    CPowerUpTypeArray powerUps;
    CBrickStyleSheetArray styles;
    CBrickInfoList bricks;
    CRoundList& rounds = CRoundList::Instance();     // the round sets name rounds of the game's list
    CRoundSetList roundSets;
    CBackgroundDefinitionList backgrounds;
    CParticleGeneratorInfoList& particles = ParticleGeneratorInfoList;
    CSkinThemeList& skins = CSkinThemeList::Instance();   // the menu options name a theme of the game's list
    CTutorialArray tutorials;
    CFontList fonts;
    CFrameOverlayOptionsList overlays;
    // The loop handles these in array order, so each list is built and fully loaded before the
    // next; rounds therefore load before the round sets that name them.
    const CListCase lists[] = {
        {"Skin Themes", "Resources", &skins},         // before the objects naming a theme, as at start-up
        {"General Objects", "Resources", &general},
        {"Particle Generators", "Resources/Particles", &particles},
        {"PowerUp", "Resources/Power Ups", &powerUps},
        {"BrickStyleSheet", "Resources/Brick Style Sheets", &styles},
        {"Brick Info", "Resources", &bricks},
        {"Rounds", "Resources", &rounds},
        {"Round Sets", "Resources", &roundSets},
        {"Background Definition", "Resources", &backgrounds},
        {"Tutorial", "Resources", &tutorials},
        {"Fonts", "Resources|Fonts", &fonts},
        {"Frame Overlay Options", "Resources", &overlays},
    };
    // Overlay sets and bitmap fonts name frames and fonts of the game's own lists.
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    // The global font list is built as well as the local one, because the overlay's text font is
    // compared below with an object of FontList, not of fonts.
    FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    // Particle kinds name the sequences they play; brick styles and legacy bricks
    // name sounds and the game's particle generators; guns name the sounds they
    // fire with and the sparks of split balls; rounds name the game's styles and
    // power-ups.
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    // The fake device stays alive to the end of the test, covering the sound list's build here and
    // its FreeList below.
    CScopedFakeSoundDevice device;
    // Only .wav and .ogg files under Sounds are listed, and names keep their extension, as the
    // lookup of "Pop Brick.wav" below shows.
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
    // These global Instance lists are built apart from the local lists of the same kind in the
    // array; the loop checks the local ones, while checks such as the yellow brick style's
    // background set read through the global ones.
    CPowerUpTypeArray::Instance().BuildObjectList("PowerUp", "Resources/Power Ups", 0);
    CBrickStyleSheetArray::Instance().BuildObjectList("BrickStyleSheet", "Resources/Brick Style Sheets", 0);
    CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
    CTutorialArray::Instance().BuildObjectList("Tutorial", "Resources", 0);
    // Each list must have at least one item, every item must load, and each loaded object's class
    // must be the list's class or derive from it; the name of a failing item is printed with the
    // failure.
    for (const CListCase& c : lists) {
        c.m_pList->BuildObjectList(c.m_Name, c.m_Root, 0);
        EXPECT_GE(c.m_pList->GetNumItems(), 1u) << c.m_Name;
        for (uint32_t i = 0; i < c.m_pList->GetNumItems(); ++i) {
            EXPECT_NE(c.m_pList->LoadItem(i), nullptr) << c.m_Name << ": " << c.m_pList->GetString(i);
            EXPECT_EQ(c.m_pList->GetCObject(i)->GetClassInfo()->IsA(c.m_pList->GetClassInfo()), true) << c.m_Name;
        }
    }

    // Added only after loading, the legacy names make "No Power-Up" find the very object listed as
    // "!None".
    powerUps.AddLegacyNames();
    EXPECT_EQ(powerUps.GetObject("No Power-Up"), powerUps.GetObject("!None"));
    EXPECT_EQ(powerUps.GetObject("!None")->GetCollectionScore(), 0);
    EXPECT_EQ(bricks.GetObject("Bricks/Normal")->GetScoreValue(), 3);
    EXPECT_TRUE(backgrounds.GetObject("Skies/Blue")->GetDrawShadows());
    EXPECT_EQ(particles.GetObject("Sparks")->GetParticles(), 12u);
    EXPECT_EQ(particles.GetObject("Ball Hit Brick")->GetParticleTypes().GetCount(), 3u);
    EXPECT_EQ(styles.GetObject("Coin")->GetBreakParticleTypes().GetTotalWeight(), 30u);
    EXPECT_STREQ(fonts.GetString(0), "Fonts/Big White");
    const CFrameOverlayOptions* completed = overlays.GetObject("Overlays/Completed Generic");
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->GetTextFont(), FontList.GetObject("Fonts/Pixel"));
    const CTutorialDisplayOptions* display =
        TemplateSafeCast<CTutorialDisplayOptions>(general.GetObject("Tutorial Display Options"));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetMaximumTextWidth(), 480u);
    const CProductInfo* product = TemplateSafeCast<CProductInfo>(general.GetObject("Product Info"));
    ASSERT_NE(product, nullptr);
    EXPECT_STREQ(product->GetDefaultLevelName().GetCharPtr(), "Brixelon Deep Realms Standard");

    const CBrickLayout* sample = rounds.GetObject("Rounds/Sample Round");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->GetNumBricks(), 40u);
    // A round stores its background as an index into the background list, so it is compared with
    // the list's Find result cast to the same unsigned type.
    EXPECT_EQ(sample->GetBackgroundType(), uint32_t(backgrounds.Find("Backgrounds/Common")));
    EXPECT_EQ(styles.GetObject("Common/Shredder")->GetScore(), 50);
    EXPECT_EQ(CBrickStyleSheetArray::Instance().GetObject("Yellow/Normal")->GetBackgroundSet(),
              uint32_t(CBackgroundDefinitionList::Instance().Find("Water/Deep Water")));
    EXPECT_EQ(powerUps.GetObject("Extra Ball")->GetOccurrenceFrequencyWeighting(), 20u);
    EXPECT_TRUE(powerUps.GetObject("Fire Ball")->GetIsALevelBreaker());
    EXPECT_EQ(particles.GetObject("!None")->GetParticles(), 0u);
    EXPECT_GE(DefaultFrameList.Find("Large Folder"), 0);
    EXPECT_GE(DefaultFrameList.Find("Frames/Game Over"), 0);
    EXPECT_GE(SoundList.Find("Pop Brick.wav"), 0);

    const CPowerUpBomb* bomb = TemplateSafeCast<CPowerUpBomb>(powerUps.GetObject("Bomb"));
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetDestroyedByBallScore(), 1000);
    EXPECT_EQ(powerUps.GetObject("Extra Ball")->GetKarmaType(), uint32_t(kKarmaGood));
    EXPECT_STREQ(powerUps.GetDisplayString(uint32_t(powerUps.Find("Split Ball"))).GetCharPtr(), "Split Ball");
    EXPECT_STREQ(DefaultSequenceList.GetString(powerUps.GetObject("Slow")->GetPrimarySequence()), "Capsules/Slow");
    const CPowerUpTextDisplayOptions* text =
        TemplateSafeCast<CPowerUpTextDisplayOptions>(general.GetObject("Power Up Text Display Options"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetDisplayTime(), 2.0f);
    const CBallCountDownDisplayOptions* countDown =
        TemplateSafeCast<CBallCountDownDisplayOptions>(general.GetObject("Ball Count Down Display Options"));
    ASSERT_NE(countDown, nullptr);
    EXPECT_STREQ(FontList.GetString(countDown->GetFont()), "Fonts/Digits");
    EXPECT_STREQ(DefaultFrameList.GetString(countDown->GetFrame()), "Frames/Glow");
    EXPECT_EQ(countDown->GetFrameX(), -12);

    // The global lists built for this test outlive it, so their items are unloaded and the sound,
    // particle and sequence lists freed here; the local lists go when the test's scope ends, after
    // the comparison.
    CTutorialArray::Instance().UnloadAllItems();
    skins.UnloadAllItems();
    CBackgroundDefinitionList::Instance().UnloadAllItems();
    CBrickStyleSheetArray::Instance().UnloadAllItems();
    CPowerUpTypeArray::Instance().UnloadAllItems();
    ParticleGeneratorInfoList.UnloadAllItems();
    SoundList.FreeList();
    ParticleGeneratorInfoList.FreeList();
    DefaultSequenceList.DeleteAll();
    // Equal maps mean the same set of paths with the same bytes in each, outside the image caches.
    EXPECT_EQ(Snapshot(data), before);
}
