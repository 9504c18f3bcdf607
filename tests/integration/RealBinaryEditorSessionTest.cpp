// The level editor of the installed game used through a real X server by
// xdotool, over two starts on one preferences folder, at the places and with
// the pictures of the in-process editor session (tests/integration/EditorSession.h):
//  1. main menu -> Level Editor -> the editor's tutorial page, closed by a
//     click -> File (the menu as the in-process run draws it) ->
//     Select/Create Round Set -> New -> the
//     set's name typed -> Save (the set's file appears) -> its line -> Select ->
//     a palette style -> a brick inserted at the pointer -> Escape (the round
//     saves) -> main menu -> Exit, which ends the program with 0;
//  2. Level Editor (no tutorial page: the player has seen it) -> the set
//     chosen again -> a second brick -> the window manager's close request
//     with the editor open, which ends it with 0.
// The set's file (written as plain text) then holds both bricks, and nothing
// is written under the install prefix. Each step waits on a page's static controls as the
// in-process run draws them, on a file or on the program's end, never on a
// fixed time, and fails naming itself with a screenshot kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/XvfbWindow.h"
#include "tests/integration/EditorSession.h"
#include "tests/integration/InstalledGame.h"
#include "tests/integration/PlayerSession.h"
#include "tests/integration/RealBinaryDriver.h"

using namespace EditorSession;
using namespace Integration;

namespace {

const int kStepSeconds = 60;

// The main menu's buttons, as the in-process session draws them.
CPageRegion MainMenu() {
    const PlayerSession::SPagePicture* picture = PlayerSession::PictureAfter("Start");
    const PlayerSession::SArea& area = picture->m_Controls;
    return CPageRegion{picture->m_Golden, CRect(area.m_Left, area.m_Top, area.m_Right, area.m_Bottom)};
}
// The palette's menu bar over the round the editor opens on.
const CPageRegion kEditor = {kEditorPicture, CRect(547, 18, 795, 38)};
// The editor's tutorial page: its text and, shown once input counts, its continue line;
// the player clicks on its text to close it.
const CPageRegion kEditorTutorial = {kEditorTutorialPicture, CRect(70, 220, 540, 380)};
const int16_t kTutorialClickX = 300, kTutorialClickY = 300;
// The round-set menu's column header.
const CPageRegion kRoundSetMenu = {kRoundSetMenuPicture, CRect(150, 192, 640, 210)};
// The new-set dialog's name row and buttons.
const CPageRegion kNewSetDialog = {kNewSetPicture, CRect(192, 290, 610, 348)};
// The palette's File menu, open over the editor.
const CPageRegion kFileMenuShown = {kFileMenuPicture, CRect(kFileMenuLeft, kFileMenuTop, kFileMenuRight, kFileMenuBottom)};
// The palette's name of the new set's first round.
const CPageRegion kNewSetsRound = {kEditorPicture, CRect(549, 80, 700, 100)};

// The bricks of the round the set's file holds: the count of its brick array.
int BricksInTheSetsFile(const CInstalledGame& game) {
    const std::string text = ReadAll(game.Preferences() / kSetFile);
    const std::string key = "Bricks=Array";
    const size_t bricks = text.find(key);
    const size_t count = bricks == std::string::npos ? bricks : text.find("Item Count=", bricks);
    return count == std::string::npos ? -1 : std::atoi(text.c_str() + count + 11);
}

class CRealEditorPlayer {
public:
    CRealEditorPlayer(CInstalledGame* game, CXServer* server) : m_Driver(game, server), m_pServer(server) {}

    bool HasXdotool() const { return m_Driver.HasXdotool(); }

    // Started without switches up to the main menu, then Level Editor: the editor in front.
    // On the player's first visit the editor's tutorial page comes first, closed by a click.
    std::string StartIntoTheEditor(bool firstVisit) {
        m_Driver.Start();
        std::string failed = m_Driver.WaitForWindow("The window", kWindowName, kLoadSeconds);
        if (failed.empty())
            failed = m_Driver.RestPointer("The pointer rests");
        if (failed.empty())
            failed = m_Driver.WaitForPage("The main menu", MainMenu(), kLoadSeconds);
        if (failed.empty())
            failed = Click("Level Editor", kLevelEditor.m_X, kLevelEditor.m_Y);
        if (failed.empty() && firstVisit)
            failed = WaitForPage("The editor's tutorial page", kEditorTutorial);
        if (failed.empty() && firstVisit)
            failed = Click("The page closed", kTutorialClickX, kTutorialClickY);
        if (failed.empty())
            failed = WaitForPage("The editor", kEditor);
        return failed;
    }
    // File -> Select/Create Round Set: the round-set menu; the File menu on the way shown as
    // the in-process run draws it, when asked.
    std::string OpenTheRoundSetMenu(bool fileMenuPicture = false) {
        std::string failed = Click("File", kFileMenu.m_X, kFileMenu.m_Y);
        if (failed.empty() && fileMenuPicture)
            failed = WaitForPage("The File menu", kFileMenuShown);
        if (failed.empty())
            failed = Click("Select/Create Round Set", kSelectCreate.m_X, kSelectCreate.m_Y);
        if (failed.empty())
            failed = WaitForPage("The round-set menu", kRoundSetMenu);
        return failed;
    }
    // New, the name typed, Save: the set's file is written.
    std::string MakeTheSet() {
        std::string failed = Click("New", kNewSet.m_X, kNewSet.m_Y);
        if (failed.empty())
            failed = WaitForPage("The new-set dialog", kNewSetDialog);
        if (failed.empty())
            failed = m_Driver.Type("The set's name", kSetName);
        if (failed.empty())
            failed = Click("Save the set", kSaveSet.m_X, kSaveSet.m_Y);
        if (failed.empty())
            failed = m_Driver.WaitForPreferencesFile("The set's file", kSetFile, kStepSeconds);
        return failed;
    }
    // The set's line, Select: the editor on the set's first round.
    std::string ChooseTheSet() {
        std::string failed = Click("The set's line", kSetLineX, kSetLineY);
        if (failed.empty())
            failed = Click("Select", kSelectSet.m_X, kSelectSet.m_Y);
        if (failed.empty())
            failed = WaitForPage("The set's first round", kNewSetsRound);
        return failed;
    }
    // A style of the palette, the pointer where the brick goes, Insert.
    std::string InsertBrick(int16_t styleX, int16_t styleY, int16_t x, int16_t y) {
        std::string failed = Click("The style", styleX, styleY);
        if (failed.empty())
            failed = m_Driver.MovePointer("The pointer where the brick goes", x, y);
        if (failed.empty())
            failed = m_Driver.Key("Insert the brick", "Insert");
        return failed;
    }
    // Escape: the main menu; then Exit.
    std::string LeaveAndExit(int* code) {
        std::string failed = m_Driver.Key("Escape from the editor", "Escape");
        if (failed.empty())
            failed = m_Driver.RestPointer("The pointer rests");
        if (failed.empty())
            failed = m_Driver.WaitForPage("The main menu again", MainMenu(), kStepSeconds);
        if (failed.empty())
            failed = m_Driver.Click("Exit", kExit.m_X, kExit.m_Y);
        if (failed.empty())
            failed = m_Driver.WaitForExit("The program ends", kStepSeconds, code);
        return failed;
    }
    // The window manager's close request with the editor open.
    std::string CloseTheWindow(int* code) {
        const Window window = m_pServer->FindWindow(kWindowName);
        if (!window)
            return "The close request: no window";
        m_pServer->RequestClose(window);
        return m_Driver.WaitForExit("The program ends on the close request", kStepSeconds, code);
    }

private:
    std::string Click(const char* step, int x, int y) { return m_Driver.Click(step, x, y); }
    // The page's controls shown, the pointer resting off them.
    std::string WaitForPage(const char* step, const CPageRegion& page) {
        const std::string failed = m_Driver.RestPointer(step);
        return failed.empty() ? m_Driver.WaitForPage(step, page, kStepSeconds) : failed;
    }

    CRealBinaryDriver   m_Driver;
    CXServer*           m_pServer;
};

TEST(RealBinaryEditorSession, ABrickInsertedInANewSetIsSavedByEscapeAndByTheWindowsCloseRequest) {
    BRIX_RUN_UNDER_XVFB("RealBinaryEditorSession.ABrickInsertedInANewSetIsSavedByEscapeAndByTheWindowsCloseRequest");
    CInstalledGame game("real-binary-editor-session");
    ASSERT_EQ(game.InstallReadOnlyAndMove(), 0) << ReadAll(game.Root() / "logs" / "install.txt");
    const auto tree = Snapshot(game.Prefix());
    CXServer server;
    ASSERT_TRUE(server.IsOpen()) << "no connection to the X server";
    // The player's sets written as plain text, so that their bricks can be counted here (the
    // in-process session reads back the compressed sets the game writes by default).
    std::filesystem::create_directories(game.Preferences());
    std::filesystem::permissions(game.Preferences(), std::filesystem::perms::owner_all);
    std::ofstream(game.Preferences() / "Plain Text Roundsets.txt") << "\n";
    int bricks = -1;
    {
        CRealEditorPlayer player(&game, &server);
        if (!player.HasXdotool())
            GTEST_SKIP() << "xdotool is not installed: nothing can play the installed game";
        ASSERT_EQ(player.StartIntoTheEditor(true), "");
        ASSERT_EQ(player.OpenTheRoundSetMenu(true), "");
        ASSERT_EQ(player.MakeTheSet(), "");
        bricks = BricksInTheSetsFile(game);
        ASSERT_GT(bricks, 0) << "the new set's first round is written with the template's bricks";
        ASSERT_EQ(player.ChooseTheSet(), "");
        ASSERT_EQ(player.InsertBrick(kFirstStyleX, kFirstStyleY, kFirstX, kFirstY), "");
        int code = -1;
        ASSERT_EQ(player.LeaveAndExit(&code), "");
        EXPECT_EQ(code, 0) << game.Printed();
        EXPECT_EQ(BricksInTheSetsFile(game), bricks + 1) << "Escape saved the round with its new brick";
    }
    {
        CRealEditorPlayer player(&game, &server);
        ASSERT_EQ(player.StartIntoTheEditor(false), "");
        ASSERT_EQ(player.OpenTheRoundSetMenu(), "");
        ASSERT_EQ(player.ChooseTheSet(), "");
        ASSERT_EQ(player.InsertBrick(kSecondStyleX, kSecondStyleY, kSecondX, kSecondY), "");
        int code = -1;
        ASSERT_EQ(player.CloseTheWindow(&code), "");
        EXPECT_EQ(code, 0) << game.Printed();
        EXPECT_EQ(BricksInTheSetsFile(game), bricks + 2) << "the close request saved the round with its second brick";
    }
    EXPECT_EQ(Differences(tree, Snapshot(game.Prefix())), "") << "the program wrote into its installed tree";
}

} // namespace
