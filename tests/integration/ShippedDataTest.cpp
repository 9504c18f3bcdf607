// The shipped data against what the code asks of it: with the game started on
// data/ as the program starts it, every name the code looks up is an item of
// its list, every list property's default names an item of its list, and every
// item of every object list loads. A miss is named with its list.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickInfoList.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "images/FrameList.h"
#include "objects/GeneralObjectArray.h"
#include "objects/ListProperty.h"
#include "objects/Object.h"
#include "playfield/PowerUpTypeArray.h"
#include "shell/Credits.h"
#include "shell/TutorialArray.h"
#include "sound/SoundList.h"
#include "tests/integration/ShippedGame.h"

using namespace Integration;

namespace {

// One list of the game by the name it is built under.
struct CNamedList {
    const char*         m_Name;
    CVirtualArray*      m_pList;
};

// Every name the code looks up, by list; a missing fatal one ends the program.
struct CLookUp {
    const char*         m_List;
    const char*         m_Name;
    const char*         m_Who;
};
const CLookUp kLookUps[] = {
    // Fatal when absent
    {"Particle Generators", "Ship Thruster", "the ship's thrusters"},
    {"Sounds", "Electric/Can Catch.wav", "the ship's catch loop"},
    {"Sounds", "Electric/Hold.wav", "the ship's hold loop"},
    {"General Objects", "Brick Layer", "the playfield's brick layer"},
    {"General Objects", "Ball Count Down Display Options", "the count-down over the balls"},
    {"General Objects", "Power Up Text Display Options", "the rising power-up names"},
    {"PowerUp", "Extra Ball", "a round's extra-life chance"},
    {"Sequences", "Brick Layer/Left Gears", "the brick layer"},
    {"Sequences", "Brick Layer/Right Gears", "the brick layer"},
    {"Sequences", "Brick Layer/Bar", "the brick layer"},
    {"Sequences", "Brick Layer/Carriage", "the brick layer"},
    {"Sequences", "Ball", "the ball"},
    {"Sequences", "Small Ball", "the small ball"},
    {"Sequences", "KZ Small Shield", "the ship's shield, size 0"},
    {"Sequences", "KZ Small Shield 2", "the ship's shield, size 1"},
    {"Sequences", "KZ Normal Shield", "the ship's shield, size 2"},
    {"Sequences", "KZ Long Shield", "the ship's shield, size 3"},
    {"Sequences", "KZ Biggest Shield", "the ship's shield, size 4"},
    {"Sequences", "Player Parts/Thrust Left", "the ship's left thruster"},
    {"Sequences", "Player Parts/Thrust Right", "the ship's right thruster"},
    {"Sequences", "KZ Small Guns Recoil Left", "the ship's gun recoil"},
    {"Sequences", "KZ Small Guns", "the ship's guns"},
    // Shown or played when present
    {"Frames", "Frames/Game Over", "the game-over picture"},
    {"Frames", "Completed Game", "the completed-game screen of a trophy set"},
    {"Frames", "Splash", "the completed-game screen and the start-up splash"},
    {"Frames", "Large Folder", "a round's missing thumbnail"},
    {"Frames", "Parent Folder", "the image browser's way up to the folder above"},
    {"Fonts", "Small Gold", "the image browser's captions"},
    {"Fonts", "Character Dialog", "the image browser's placeholders"},
    {"Fonts", "Med Gold", "the image browser's placeholders without Character Dialog"},
    {"Frame Overlay Options", "Completed Game", "the completed-game texts of a trophy set"},
    {"Frame Overlay Options", "Completed Generic", "the completed-game texts"},
    {"Frame Overlay Options", "Splash", "the start-up splash's texts"},
    {"Frames", "CompanyLogo", "the company splash at start-up"},
    {"Frame Overlay Options", "CompanyLogo", "the company splash's line"},
    {"Sequences", "Small Gore", "a lost ball's remains"},
    {"Sequences", "UnderwaterBlueSmall", "the small underwater sparks"},
    {"Sequences", "UnderwaterBlueParticle", "the underwater sparks"},
    {"Sequences", "Default Player Ship", "a new player's ship art"},
    {"Sequences", "Selectable Player Ships/Silver Player Ship", "the player editor's ships"},
    {"Sequences", "Selectable Player Ships/Blue Stripe Player Ship", "the player editor's ships"},
    {"Sequences", "Selectable Player Ships/Purple and Yellow Player Ship", "the player editor's ships"},
    {"PowerUp", "!None", "no power-up"},
    {"PowerUp", "Bomb Ball", "the ship's bomb charger"},
    {"General Objects", "Product Info", "the standard round set's name"},
    {"General Objects", "Tutorial Display Options", "the tutorials"},
    {"Sounds", "Electric/Catch.wav", "a caught ball"},
    {"Sounds", "Thrust.wav", "the ship's thrusters"},
    {"Sounds", "Bounce.wav", "a ball's bounce"},
    {"Sounds", "Score.wav", "points"},
    {"Sounds", "Multiply 8.wav", "the ball splitter"},
    {"Sounds", "Default Spark.wav", "sparks"},
    {"Sounds", "Start Round.wav", "a new round"},
    {"Sounds", "Ball In Play.wav", "a new ball"},
    {"Sounds", "Lost Ball.wav", "a lost ball"},
    {"Sounds", "Game Over.wav", "the game's end"},
    {"Sounds", "Level Ending Tune.wav", "a completed round"},
    {"Sounds", "Completed Game.wav", "the completed game"},
    {"Sounds", "Brick Placed.wav", "the brick layer"},
    {"Sounds", "Pop Brick.wav", "a destroyed brick"},
    {"Sounds", "Player Error.wav", "a refused control"},
    {"Rounds", "Main Menu Start", "the round behind the main menu as it opens"},
    {"Rounds", "Rounds/Main Menu Brick Patterns/Start", "the main menu's play button"},
    {"Rounds", "Rounds/Main Menu Brick Patterns/Score", "the main menu's high-scores button"},
    {"Rounds", "Rounds/Main Menu Brick Patterns/Options", "the main menu's options button"},
    {"Rounds", "Rounds/Main Menu Brick Patterns/Exit", "the main menu's exit button"},
    {"Rounds", "Rounds/Main Menu Brick Patterns/Other Games", "the main menu's editor button"},
    {"Rounds", "Rounds/Main Menu Brick Patterns/Marvokine", "the main menu's logo"},
    {"Sequences", "Locked Checkpoint", "the new game page's locked checkpoints"},
    {"Sequences", "Coin", "the new game page's collected rings"},
    {"Background Definition", "Backgrounds/Menu", "the main menu's rounds"},
    {"General Objects", "Main Menu Options", "the main menu"},
    {"General Objects", "UI Layout", "the scoreboard's layout"},
    {"Frames", "Score Board Frame", "the scoreboard's frame"},
    {"General Objects", "Loading Feedback Display Options", "the loading animation"},
    {"Sequences", "Loading Feedback", "the loading animation"},
    {"Fonts", "Small Blue", "the message board's small lines and the windows' system font"},
    {"Fonts", "Davuvidoza", "the message board's medium lines"},
    {"Fonts", "OCR Monospaced Numbers", "the message board's large lines and the root window"},
    {"Skin Themes", "Brixelon", "every window's default theme"},
    {"Tutorial", "Welcome", "the first page a new player reads"},
    {"Sequences", "Tutorial Welcome", "the welcome page's picture"},
    {"Sounds", "UI/Button Flip.wav", "a tutorial page opening"},
    {"Sequences", "MouseCursor", "the mouse cursor"},
    {"Sequences", "Text Cursor", "a window's cursor"},
    {"Sequences", "Set X Cursor", "a window's cursor"},
    {"Sequences", "Set Y Cursor", "a window's cursor"},
    {"Sequences", "Set XY Cursor", "a window's cursor"},
    {"Sequences", "Can Move Cursor", "a window's cursor"},
    {"Sequences", "Moving Cursor", "a window's cursor"},
    {"Sequences", "Can Move X Cursor", "a window's cursor"},
    {"Sequences", "Moving X Cursor", "a window's cursor"},
    {"Sequences", "Can Move Y Cursor", "a window's cursor"},
    {"Sequences", "Moving Y Cursor", "a window's cursor"},
    {"Sequences", "Can Resize Cursor", "a window's cursor"},
    {"Sequences", "Resizing Cursor", "a window's cursor"},
    {"Sequences", "Can Resize Other Cursor", "a window's cursor"},
    {"Sequences", "Resizing Other Cursor", "a window's cursor"},
    {"Sequences", "Page Up Cursor", "a window's cursor"},
    {"Sequences", "Page Down Cursor", "a window's cursor"},
    {"Sequences", "Page Left Cursor", "a window's cursor"},
    {"Sequences", "Page Right Cursor", "a window's cursor"},
    {"Sequences", "Add Point", "the polygon editor's cursor"},
    {"Sequences", "New Polygon", "the polygon editor's cursor"},
    {"Sequences", "Delete", "the polygon editor's cursor"},
};

// The default names of the list properties met while walking objects.
class CDefaultNames : public CPropertyTreeSearchCallBack {
public:
    void ProcessObject(CObject*) override {}
    void ProcessListIndexProperty(unsigned, const CListPropertyABC* property, const CInstanceData* data) override {
        const char* name = property->GetDefaultName();
        if (!name || !*name)
            return;
        const CVirtualArray* list = property->GetList(data);
        if (list && list->GetNumItems() && list->Find(name) < 0)
            m_Missing.insert(std::string(property->GetName()) + " defaults to \"" + name + "\", not in the \"" +
                             list->GetListName().GetCharPtr() + "\" list");
    }
    std::set<std::string> m_Missing;
};

class ShippedData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_DataFiles = DataFiles();
        s_pGame = new CShippedGame;
    }
    static void TearDownTestSuite() { delete s_pGame; s_pGame = nullptr; }

    // Every object-file list the game builds, and the sound list.
    static std::vector<CNamedList> Lists() {
        return {
            {"Frames", &DefaultFrameList},
            {"Frame Overlay Options", &FrameOverlayOptionsList},
            {"Fonts", &FontList},
            {"Sounds", &SoundList},
            {"PowerUp", &CPowerUpTypeArray::Instance()},
            {"BrickStyleSheet", &CBrickStyleSheetArray::Instance()},
            {"Sequences", &DefaultSequenceList},
            {"Brick Info", &BrickInfoList},
            {"Background Definition", &CBackgroundDefinitionList::Instance()},
            {"Rounds", &CRoundList::Instance()},
            {"Skin Themes", &s_pGame->SkinThemes()},
            {"Round Sets", &s_pGame->RoundSets()},
            {"Particle Generators", &ParticleGeneratorInfoList},
            {"General Objects", &CGeneralObjectArray::Instance()},
            {"Tutorial", &CTutorialArray::Instance()},
        };
    }
    static CVirtualArray* ListNamed(const char* name) {
        for (const CNamedList& list : Lists())
            if (std::string(list.m_Name) == name)
                return list.m_pList;
        return nullptr;
    }

    // The data folder's files and their sizes, its built caches left out.
    static std::map<std::string, uintmax_t> DataFiles() {
        std::map<std::string, uintmax_t> files;
        const std::string data = std::string(BRIX_SOURCE_DIR) + "/data/";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
            if (entry.is_regular_file() && entry.path().string().compare(0, data.size() + 6, data + "Cache/") != 0)
                files[entry.path().string()] = entry.file_size();
        return files;
    }

    static CShippedGame* s_pGame;
    static std::map<std::string, uintmax_t> s_DataFiles;
};

CShippedGame* ShippedData::s_pGame = nullptr;
std::map<std::string, uintmax_t> ShippedData::s_DataFiles;

TEST_F(ShippedData, EveryNameTheCodeLooksUpIsAnItemOfItsList) {
    for (const CLookUp& look : kLookUps) {
        const CVirtualArray* list = ListNamed(look.m_List);
        ASSERT_NE(list, nullptr) << look.m_List;
        EXPECT_GE(list->Find(look.m_Name), 0)
            << "\"" << look.m_Name << "\" (" << look.m_Who << ") is not in the \"" << look.m_List << "\" list";
    }
}

TEST_F(ShippedData, EveryItemOfEveryObjectListLoadsAndItsListPropertiesDefaultsExist) {
    CDefaultNames defaults;
    for (const CNamedList& named : Lists()) {
        CVirtualArray* list = named.m_pList;
        EXPECT_GE(list->GetNumItems(), 1u) << "the \"" << named.m_Name << "\" list is empty";
        if (list == &SoundList)
            continue;
        CObjectFileArray* objects = static_cast<CObjectFileArray*>(list);
        for (uint32_t i = 0; i < objects->GetNumItems(); ++i) {
            // The bitmap fonts' strips are read by the fonts themselves, whose own layer
            // knows no frame settings file; loaded as frames they would get one beside them.
            if (list == &DefaultFrameList && std::string(objects->GetString(i)).rfind("Fonts/", 0) == 0)
                continue;
            CObject* object = objects->LoadItem(i);
            // The frame list's "!None" stands for no picture: it loads as none.
            const bool none = list == &DefaultFrameList && std::string(objects->GetString(i)) == "!None";
            EXPECT_EQ(object != nullptr, !none) << named.m_Name << ": " << objects->GetString(i) << " does not load";
            if (object)
                object->SearchPropertyTree(&defaults);
        }
    }
    for (const std::string& missing : defaults.m_Missing)
        ADD_FAILURE() << missing;
    // Loading wrote nothing into the data folder: every picture has its settings.
    const std::map<std::string, uintmax_t> after = DataFiles();
    for (const auto& file : after) {
        auto before = s_DataFiles.find(file.first);
        EXPECT_TRUE(before != s_DataFiles.end() && before->second == file.second)
            << "loading wrote " << file.first << ": its list lacks the file's settings or rewrote them";
    }
    EXPECT_EQ(after.size(), s_DataFiles.size());
}

// The shipped credits: every picture line names a frame of the list, and the
// file has a picture line and headings of both underline colours.
TEST_F(ShippedData, TheCreditsNamePicturesOfTheFrameListAndUseBothHeadings) {
    CCredits credits("Credits.txt", FontList.GetObject(0u));
    ASSERT_GT(credits.GetNumLines(), 0u) << "no \"Credits.txt\" in the data folder";
    uint32_t pictures = 0, red = 0, green = 0;
    for (uint32_t i = 0; i < credits.GetNumLines(); ++i) {
        const CCreditLine& line = credits.GetLine(i);
        pictures += line.GetFrame() != nullptr;
        red += line.GetText().GetCharElse0(0) == '_';
        green += line.GetText().GetCharElse0(0) == '+';
    }
    EXPECT_GE(pictures, 1u);
    EXPECT_GE(red, 1u);
    EXPECT_GE(green, 1u);
    CFile file;
    ASSERT_TRUE(file.Open("Credits.txt", kFileRead));
    CJString text;
    while (file.ReadLine(&text))
        if (text.StripPrefixIfPresent("FRAME:"))
            EXPECT_GE(DefaultFrameList.Find(text), 0) << "the credits' picture \"" << text.GetCharPtr() << "\"";
}

} // namespace
