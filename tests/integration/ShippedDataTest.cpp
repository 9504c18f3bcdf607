// The shipped data against what the code asks of it: with the game started on
// data/ as the program starts it, every name the code looks up is an item of
// its list, every list property's default names an item of its list, and every
// item of every object list loads. A miss is named with its list.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
#include "shell/PlayerEditWindow.h"
#include "shell/ScoreboardAdvertisement.h"
#include "shell/TutorialArray.h"
#include "sound/SoundList.h"
#include "tests/integration/ShippedGame.h"
#include "windows/ScreenWindow.h"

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
    {"Sequences", "Selectable Player Ships/Black and White Player Ship", "the player editor's ships and Number8's new name"},
    {"Sequences", "Selectable Player Ships/Emerald Player Ship", "the player editor's ships"},
    {"Fonts", "Big White", "the timed text overlays"},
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

// Where item 0 of a list stands for none (a tutorial, a power-up, a style,
// a particle generator, a picture), the list's first item is its "!None"
// entry, so no real item sits at 0 where asking for it shows nothing.
TEST_F(ShippedData, EveryListWhoseFirstItemMeansNoneBeginsWithItsNoneEntry) {
    for (const char* name : {"Tutorial", "PowerUp", "BrickStyleSheet", "Particle Generators", "Frames", "Sequences"}) {
        const CVirtualArray* list = ListNamed(name);
        ASSERT_NE(list, nullptr) << name;
        ASSERT_GE(list->GetNumItems(), 2u) << name;
        const std::string first = list->GetString(0);
        EXPECT_EQ(first.substr(first.rfind('/') + 1), "!None") << "the \"" << name << "\" list begins with " << first;
    }
}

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
        if (text.StripPrefixIfPresent("FRAME:")) {
            EXPECT_GE(DefaultFrameList.Find(text), 0) << "the credits' picture \"" << text.GetCharPtr() << "\"";
        }
}

// The fonts the shell names by name, each of them a face that draws: a
// printable letter has a picture and a width.
TEST_F(ShippedData, TheShellsNamedFontsDraw) {
    for (const char* name : {"Big White", "Small Blue", "Davuvidoza", "OCR Monospaced Numbers", "Med Gold", "Small Gold",
                             "Character Dialog"}) {
        SCOPED_TRACE(name);
        const int index = FontList.Find(name);
        ASSERT_GE(index, 0);
        CFont* font = FontList.GetObject(uint32_t(index));
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->GetCharacter('A'), nullptr);
        EXPECT_GT(font->GetWidth('A'), 0u);
        EXPECT_GT(font->GetWidth("Round 12"), font->GetWidth("Round"));
    }
}

// The message board's and the root window's numbers stand in columns: every
// digit of "OCR Monospaced Numbers" advances as far as "0" does, so a
// changing score never shifts the figures beside it.
TEST_F(ShippedData, TheMonospacedNumbersFontsDigitsShareOneAdvance) {
    const int index = FontList.Find("OCR Monospaced Numbers");
    ASSERT_GE(index, 0);
    CFont* font = FontList.GetObject(uint32_t(index));
    ASSERT_NE(font, nullptr);
    const uint32_t advance = font->GetWidth('0');
    EXPECT_GT(advance, 0u);
    for (char digit = '0'; digit <= '9'; ++digit) {
        EXPECT_NE(font->GetCharacter(uint8_t(digit)), nullptr) << digit;
        EXPECT_EQ(font->GetWidth(uint8_t(digit)), advance) << "'" << digit << "' advances otherwise than '0'";
    }
    EXPECT_EQ(font->GetWidth("1111"), font->GetWidth("8888"));
}

// Every standard cursor the windows bind at start-up is a sequence of the
// shipped data: none falls back to the list's first item.
TEST_F(ShippedData, EveryStandardCursorIsASequenceOfTheData) {
    uint32_t named = 0;
    for (uint32_t type = 0; type < CJWindow::kStandardCursorCount; ++type) {
        const char* name = CScreenWindow::GetStandardCursorName(CJWindow::CMouseCursorType(type));
        if (!name)
            continue;
        ++named;
        EXPECT_GE(DefaultSequenceList.Find(name), 0) << "cursor " << type << ", \"" << name << "\"";
    }
    EXPECT_GE(named, 1u);
}

// The player editor's ship choice, stepped forward from the first ship, goes
// round every ship of the selectable folder, each with its nine banked
// frames, and comes back to where it started.
TEST_F(ShippedData, ThePlayerEditorOffersEveryShippedShip) {
    const char* const ships[] = {"Silver Player Ship", "Blue Stripe Player Ship", "Purple and Yellow Player Ship",
                                 "Black and White Player Ship", "Emerald Player Ship"};
    const uint32_t first = CPlayerEditWindow::FindSelectableShip(0, 1);
    ASSERT_TRUE(CPlayerEditWindow::IsSelectableShip(first));
    std::set<std::string> offered;
    uint32_t ship = first;
    do {
        offered.insert(std::string(DefaultSequenceList.GetString(ship)));
        ship = CPlayerEditWindow::FindSelectableShip(ship, 1);
    } while (ship != first && offered.size() < 100);
    EXPECT_EQ(ship, first);
    for (const char* name : ships) {
        const std::string path = std::string("Selectable Player Ships/") + name;
        EXPECT_EQ(offered.count(path), 1u) << path << " is not offered";
        const int index = DefaultSequenceList.Find(path.c_str());
        ASSERT_GE(index, 0) << path;
        const CSequence* sequence = DefaultSequenceList.GetObject(uint32_t(index));
        ASSERT_NE(sequence, nullptr) << path;
        EXPECT_EQ(sequence->GetTotalFrames(), 9u) << path;
    }
    EXPECT_GE(offered.size(), sizeof(ships) / sizeof(ships[0]));
    // A player saved with a ship's earlier name flies the ship it became.
    const char* const earlier[][2] = {
        {"Player Ship/Selectable Player Ships/Number8", "Selectable Player Ships/Black and White Player Ship"},
        {"Player Ship/Selectable Player Ships/Flame Player Ship", "Selectable Player Ships/Purple and Yellow Player Ship"},
        {"Player Ship/Selectable Player Ships/number26", "Selectable Player Ships/Blue Stripe Player Ship"},
        {"Player Ship/Selectable Player Ships/translucent", "Selectable Player Ships/Silver Player Ship"},
    };
    for (const auto& names : earlier) {
        const int now = DefaultSequenceList.Find(names[1]);
        EXPECT_GE(now, 0) << names[1];
        EXPECT_EQ(DefaultSequenceList.Find(names[0]), now) << names[0];
    }
}

// The advertisement box turns through the data's posters: the sample poster
// and the game tips, each the box's own size so that none is cut or framed in
// black, and each different from the others.
TEST_F(ShippedData, TheAdvertisementBoxTurnsThroughTheTipsAtItsOwnSize) {
    std::set<std::string> names;
    std::vector<const CFrame*> posters;
    for (uint32_t i = 0; i < DefaultFrameList.GetNumItems(); ++i) {
        const std::string name = DefaultFrameList.GetString(i);
        if (name.find("Advertisement") == std::string::npos)
            continue;
        names.insert(name.substr(name.rfind('/') + 1));
        const CFrame* frame = DefaultFrameList.GetObject(i);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->GetWidth(), CScoreboardAdvertisement::kWidth) << name;
        EXPECT_EQ(frame->GetHeight(), CScoreboardAdvertisement::kHeight) << name;
        posters.push_back(frame);
    }
    for (const char* tip : {"Advertisement Deep Realms", "Advertisement Tip Capsules", "Advertisement Tip Rings",
                            "Advertisement Tip Checkpoints", "Advertisement Tip Level Editor", "Advertisement Tip Pause"})
        EXPECT_EQ(names.count(tip), 1u) << tip;
    CScoreboardAdvertisement box;
    EXPECT_EQ(box.GetNumImages(), posters.size());
    // Each picture of the box is a poster of its own.
    for (uint32_t a = 0; a < box.GetNumImages(); ++a)
        for (uint32_t b = a + 1; b < box.GetNumImages(); ++b) {
            const CFrame& first = *box.GetImage(a);
            const CFrame& second = *box.GetImage(b);
            bool differ = false;
            for (int32_t y = 0; y < int32_t(first.GetHeight()) && !differ; ++y)
                differ = memcmp(first.GetBuffer() + size_t(first.GetYTable()[y]) * (first.GetBitDepth() / 8),
                                second.GetBuffer() + size_t(second.GetYTable()[y]) * (second.GetBitDepth() / 8),
                                first.GetWidth() * (first.GetBitDepth() / 8)) != 0;
            EXPECT_TRUE(differ) << "pictures " << a << " and " << b << " are the same";
        }
}

} // namespace
