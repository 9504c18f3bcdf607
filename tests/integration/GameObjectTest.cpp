// The game object on the shipped data as the program makes it: its modes and
// their transitions, the brick-pattern rounds behind the main menu, the engine
// messages it answers in every mode, the switch to the level editor and back, and the
// thumbnail a round played through it leaves in the round's file.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bricks/BrickLayout.h"
#include "bricks/RoundList.h"
#include "framework/EngineMessages.h"
#include "framework/Mouse.h"
#include "framework/SpriteList.h"
#include "objects/Message.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/EditorHooks.h"
#include "shell/MainMenu.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "tests/integration/CaseProgramFolder.h"
#include "tests/integration/SampleRoundSet.h"
#include "tests/integration/ShippedGame.h"
#include "tests/integration/ProgramGameSuite.h"
#include "windows/JWindow.h"
#include "windows/MessageBox.h"
#include "windows/Static.h"

using namespace Integration;

namespace {

const float kStep = 1.0f / 60.0f;

// Counts what the game asks of the level editor.
class CRecordingEditorHooks : public CEditorHooks {
public:
    // Each call only increments its counter. Tests read m_Activated to see whether the game opened
    // the level editor.
    void ActivateLevelEditor() override     { ++m_Activated; }
    void DeactivateLevelEditor() override   { ++m_Deactivated; }
    int m_Activated = 0;
    int m_Deactivated = 0;
};

std::string WithoutAmpersands(const char* text) {
    // A null pointer gives an empty string. "&Continue Playing" becomes "Continue Playing", so
    // button titles compare regardless of where the hot-key mark sits.
    std::string out;
    for (const char* c = text; c && *c; ++c)
        if (*c != '&')
            out += *c;
    return out;
}

uint32_t RoundIndex(const char* name) {
    // A missing name is recorded as a failure with EXPECT, not ASSERT, so the caller goes on. -1
    // converts to 4294967295, which matches no real round.
    const int index = CRoundList::Instance().Find(name);
    EXPECT_GE(index, 0) << name;
    return uint32_t(index);
}

// The statistics of a player of the test's own, the sample set active and the editor recorded.
class GameObjectTest : public CProgramGameSuite<CProgramGame> {
protected:
    // The sample set's rounds are the repository's: they are not pictured here.
    void SetUp() override {
        // The test's own statistics, the sample set and the recording editor are installed before
        // Enter, and each previous one is kept for TearDown.
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Modes");
        m_Set.Gather();
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set.m_Set);
        // Install returns the hooks it replaces.
        m_pPreviousHooks = CEditorHooks::Install(&m_Editor);
        Enter(CBrixelon::kModeLimbo);
    }
    void TearDown() override {
        // Menu and sprites are cleared, then the previous hooks, set and statistics are restored
        // in reverse order of SetUp. This happens before the fixture's members are destroyed.
        CBrixelonMainMenu::CloseIfOpen();
        s_pGame->SetModeLimbo();
        s_pGame->GetPlayfield()->DestryAllSprites();
        CEditorHooks::Install(m_pPreviousHooks);
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
    }

    // Each mode as the program enters it: a new game at round 0, the main menu, limbo.
    void Enter(int mode) {
        CBrixelonMainMenu::CloseIfOpen();
        if (CJWindow* root = s_pGame->GetRootJWindow())
            root->CloseAllChildren();                // a box left open by an earlier case
        // Every case starts from limbo, so the mode entered does not depend on the previous case.
        s_pGame->SetModeLimbo();
        if (mode == CBrixelon::kModeGame)
            s_pGame->StartNewGame(1, 0);
        else if (mode == CBrixelon::kModeMainMenu)
            s_pGame->ActivatMainMenu();
        ASSERT_EQ(s_pGame->GetMode(), mode);
    }
    // The background made whole, so that a later invalidation shows.
    static void SettleBackground() {
        // After a rebuild the invalid rectangle must be empty. A later non-empty one was then
        // caused by what the case did.
        s_pGame->MakeBackgroundCompositeFrame();
        ASSERT_EQ(s_pGame->GetInvalidBackground().right, s_pGame->GetInvalidBackground().left);
    }
    static bool BackgroundInvalid() {
        const CRect& r = s_pGame->GetInvalidBackground();
        // Non-empty means positive in both directions. A rectangle with left equal to right counts
        // as valid.
        return r.right > r.left && r.bottom > r.top;
    }

    CStats                  m_Stats;
    CStats*                 m_pPreviousStats = nullptr;
    CSampleRoundSet         m_Set;
    CRoundSet*              m_pPreviousSet = nullptr;
    CRecordingEditorHooks   m_Editor;
    CEditorHooks*           m_pPreviousHooks = nullptr;

};

TEST_F(GameObjectTest, TheMainMenuOpensOnceWithMainMenuStartPlayingBehindIt) {
    // Activating twice must reuse the live menu. The root's child count taken between the calls
    // shows no second window was opened.
    s_pGame->ActivatMainMenu();
    CBrixelonMainMenu* first = CBrixelonMainMenu::GetLive();
    ASSERT_NE(first, nullptr);
    CJWindow* root = s_pGame->GetRootJWindow();
    ASSERT_NE(root, nullptr);
    const uint32_t children = root->GetNumChildren();
    s_pGame->ActivatMainMenu();
    EXPECT_EQ(CBrixelonMainMenu::GetLive(), first) << "a second menu was made";
    EXPECT_EQ(root->GetNumChildren(), children) << "a second menu was opened";
    EXPECT_TRUE(s_pGame->IsInMainMenuMode());
    EXPECT_TRUE(s_pGame->IsMainMenuVisible());
    EXPECT_FALSE(s_pGame->IsGameMode());
    CPlayfield* playfield = s_pGame->GetPlayfield();
    // The menu plays the round named "Main Menu Start", which must have laid bricks.
    EXPECT_EQ(playfield->GetMenuRoundIndex(), RoundIndex("Main Menu Start"));
    EXPECT_GT(playfield->GetBrickList()->GetNum(), 0u) << "the menu round lays its bricks";
    // The round plays on behind the menu.
    const uint32_t before = s_pGame->GetUpdateCount();
    for (int i = 0; i < 10; ++i) {
        s_pGame->Update(kStep);
        s_pGame->Draw();
    }
    // Ten updates go through in the main menu, and the menu round is still the same afterwards.
    EXPECT_EQ(s_pGame->GetUpdateCount(), before + 10);
    EXPECT_EQ(playfield->GetMenuRoundIndex(), RoundIndex("Main Menu Start"));
    // Leaving for limbo closes nothing by itself; from a game the menu comes back.
    s_pGame->DeactivatMainMenu();
    EXPECT_TRUE(s_pGame->GetIsInLimboMode());
    // A second deactivation in limbo leaves the game in limbo.
    s_pGame->DeactivatMainMenu();
    EXPECT_TRUE(s_pGame->GetIsInLimboMode());
    Enter(CBrixelon::kModeGame);
    // From a game, deactivating the main menu leaves the game running.
    s_pGame->DeactivatMainMenu();
    EXPECT_TRUE(s_pGame->IsGameMode()) << "only the main menu goes to limbo";
}

TEST_F(GameObjectTest, EveryMessageInEveryMode) {
    struct CCase {
        const char* m_Message;
        bool        m_Handled;
        bool        m_Invalidates;
        // Indexed by the mode itself, which holds only if the mode constants are 0, 1 and 2 in the
        // order game, main menu, limbo.
        int         m_ModeAfter[3];                 // from game, main menu, limbo
    };
    const int G = CBrixelon::kModeGame, M = CBrixelon::kModeMainMenu, L = CBrixelon::kModeLimbo;
    // Only "Stats Window Closing" changes a mode, and only from limbo, which it takes to the main
    // menu. The three window and gamma messages invalidate the background in every mode. The
    // unknown message is not handled and changes nothing.
    const CCase cases[] = {
        {"CChangedGammaMessage", true, true, {G, M, L}},
        {"Full Screen Window Open", true, true, {G, M, L}},
        {"Full Screen Window Not Open", true, true, {G, M, L}},
        {"Stats Window Closing", true, false, {G, M, M}},
        {"A Message Of Nobody's", false, false, {G, M, L}},
    };
    for (const CCase& c : cases)
        for (int mode : {G, M, L}) {
            SCOPED_TRACE(std::string(c.m_Message) + " in mode " + std::to_string(mode));
            Enter(mode);
            SettleBackground();
            std::unique_ptr<CMessage> message;
            // The gamma message carries a factor, 1.2 here; every other case is a plain message
            // made from its name.
            if (std::string(c.m_Message) == "CChangedGammaMessage")
                message.reset(new CChangedGammaMessage(1.2f));
            else
                message.reset(new CMessage(c.m_Message));
            EXPECT_EQ(s_pGame->HandleMessage(message.get()), c.m_Handled);
            EXPECT_EQ(s_pGame->GetMode(), c.m_ModeAfter[mode]);
            // The main menu opened from limbo invalidates the background itself.
            const bool opened = mode == L && c.m_ModeAfter[mode] == M;
            EXPECT_EQ(BackgroundInvalid(), c.m_Invalidates || opened);
            EXPECT_FALSE(s_pGame->GetIsAFullScreenWindowIsOpen()) << "the flag is never kept";
            // A live main menu exists exactly when the mode afterwards is the main menu.
            EXPECT_EQ(CBrixelonMainMenu::GetLive() != nullptr, c.m_ModeAfter[mode] == M);
        }
}

TEST_F(GameObjectTest, SwitchingToTheEditor) {
    // Set before the cases so the game started for the editor can be seen to take the player's
    // last difficulty, 2.
    m_Stats.GetCurrentPlayer()->m_LastSelectedDifficulty = 2;
    CPlayfield* playfield = s_pGame->GetPlayfield();
    struct CCase {
        const char* m_Name;
        int         m_Mode;
        bool        m_FromEditor;
        int32_t     m_Score;
        bool        m_Answer;
        int         m_Activated;                    // times the editor was opened
        int         m_ModeAfter;
    };
    const int G = CBrixelon::kModeGame, M = CBrixelon::kModeMainMenu, L = CBrixelon::kModeLimbo;
    // A game without points, or one started from the editor, switches at once and answers true. A
    // game with points answers true but only opens a confirmation box, so nothing is activated.
    // The main menu and limbo answer false yet start a game and open the editor.
    const CCase cases[] = {
        {"a game without points goes at once", G, false, 0, true, 1, G},
        {"a game from the editor goes at once", G, true, 700, true, 1, G},
        // The box "End Game Confirmation" asks first (answered below).
        {"a game with points asks first", G, false, 700, true, 0, G},
        {"the main menu starts a game for the editor", M, false, 0, false, 1, G},
        {"limbo starts a game for the editor", L, false, 0, false, 1, G},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        Enter(c.m_Mode);
        if (c.m_FromEditor)
            playfield->StartNewGame(0, 1, false, true, false, false);
        if (c.m_Score)
            playfield->AddToScore(c.m_Score);
        // Reset per case, so the expectation counts only this case's call.
        m_Editor.m_Activated = 0;
        EXPECT_EQ(s_pGame->DoConfirmSwitchToEditMode(), c.m_Answer);
        EXPECT_EQ(m_Editor.m_Activated, c.m_Activated);
        EXPECT_EQ(s_pGame->GetMode(), c.m_ModeAfter);
        if (c.m_Mode != G) {
            EXPECT_EQ(CBrixelonMainMenu::GetLive(), nullptr) << "the main menu is closed";
            // A game started for the editor is at round 0, has no menu round, and uses difficulty
            // 2.
            EXPECT_EQ(playfield->GetRoundNumber(), 0u);
            EXPECT_EQ(playfield->GetMenuRoundIndex(), CPlayfield::kNoRound);
            EXPECT_EQ(playfield->GetDifficultyType(), 2u) << "the player's last selected difficulty";
        } else {
            // In a game the score is untouched: 0 or 700 as the case added it.
            EXPECT_EQ(playfield->GetScore(), c.m_Score) << "the game goes on";
        }
    }
}

// The box asked over a game with points: "&Continue Playing" keeps the game, "&Edit" opens the editor.
TEST_F(GameObjectTest, TheEndGameBoxKeepsTheGameOrOpensTheEditor) {
    CJWindow* root = s_pGame->GetRootJWindow();
    ASSERT_NE(root, nullptr);
    const struct { const char* m_Button; int m_Activated; } cases[] = {{"&Continue Playing", 0}, {"&Edit", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Button);
        Enter(CBrixelon::kModeGame);
        s_pGame->GetPlayfield()->AddToScore(900);
        m_Editor.m_Activated = 0;
        EXPECT_TRUE(s_pGame->DoConfirmSwitchToEditMode());
        // The box is taken as the root's first child. Enter closed everything else, so it is the
        // only window.
        CJMessageBox* box = static_cast<CJMessageBox*>(root->GetFirstChild());
        ASSERT_NE(box, nullptr);
        ASSERT_STREQ(box->GetTitleASCII(), "End Game Confirmation");
        EXPECT_TRUE(box->GetModalFlag());
        // The text is searched for exactly as the program writes it.
        EXPECT_NE(std::string(box->GetTextWindow()->GetTitleASCII()).find("swith to edit mode"), std::string::npos);
        EXPECT_EQ(m_Editor.m_Activated, 0) << "nothing happens before the answer";
        CJWindow* button = nullptr;
        // Titles keep their hot-key letter apart from the "&".
        for (CJWindow* child = box->GetFirstChild(); child; child = child->GetNextSibling())
            if (WithoutAmpersands(child->GetTitleASCII()) == WithoutAmpersands(c.m_Button))
                button = child;
        ASSERT_NE(button, nullptr);
        // Pressing the button only marks the box for closing. The answer takes effect during the
        // updates that follow.
        EXPECT_TRUE(button->ActivatedByShortcutMessage());
        for (int i = 0; i < 3; ++i)
            s_pGame->Update(kStep);                 // a box marked for close goes at an update
        EXPECT_EQ(m_Editor.m_Activated, c.m_Activated);
        EXPECT_NE(root->GetFirstChild(), box) << "the box stays open";
        EXPECT_TRUE(s_pGame->IsGameMode());
        // Either answer keeps the game and its 900 points; only "&Edit" opens the editor, once.
        EXPECT_EQ(s_pGame->GetPlayfield()->GetScore(), 900);
    }
}

TEST_F(GameObjectTest, ATestGameFromTheEditorGoesBackToItWhenItEnds) {
    CPlayfield* playfield = s_pGame->GetPlayfield();
    const struct { const char* m_Name; bool m_FromEditor; int m_Reopened; } cases[] = {
        {"a test game from the editor", true, 1},
        {"a player's game", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Name);
        Enter(CBrixelon::kModeGame);
        playfield->StartNewGame(0, 1, false, c.m_FromEditor, false, false);
        m_Editor.m_Activated = 0;
        // GetIsSuspendAllowedNow must be true while the game runs and false once it is over.
        EXPECT_TRUE(GetIsSuspendAllowedNow());
        // An immediate game over reopens the editor once, but only for a game started from it.
        playfield->SetStateGameOver(CPlayfield::kEndAtOnce);
        EXPECT_EQ(m_Editor.m_Activated, c.m_Reopened);
        EXPECT_FALSE(GetIsSuspendAllowedNow()) << "a game that is over cannot be suspended";
    }
}

TEST_F(GameObjectTest, AnotherWindowInFrontKeepsTheEditorClosed) {
    CJWindow* root = s_pGame->GetRootJWindow();
    ASSERT_NE(root, nullptr) << "the game has a root window to open one in";
    Enter(CBrixelon::kModeMainMenu);
    // A plain window opened in front of the main menu makes it the root's first child.
    CJWindow* dialog = new CJWindow(nullptr, "In Front");
    s_pGame->OpenWindow(dialog, true);
    ASSERT_EQ(root->GetFirstChild(), dialog);
    // With it in front the switch is refused, the editor stays closed, and the main menu stays.
    EXPECT_FALSE(s_pGame->DoConfirmSwitchToEditMode());
    EXPECT_EQ(m_Editor.m_Activated, 0);
    EXPECT_TRUE(s_pGame->IsInMainMenuMode());
    dialog->Close();
}

// The main menu's rounds over round lists of each case's own.
struct CMenuCase {
    // Shown in failures only through the test names.
    const char*                 m_Name;
    // Each name becomes a copy of the shipped "Start" pattern in the menu patterns folder.
    std::vector<std::string>    m_Patterns;     // copies of the shipped "Start" under these names
    bool                        m_MenuStart;    // "Main Menu Start" is there
};

class MenuRounds : public ::testing::Test {
protected:
    void Make(const CMenuCase& c) {
        // A counter shared by every case in the process gives each case a folder name of its own.
        static int s_Made = 0;
        // These resources are left out of the copy and supplied per case below.
        std::set<std::string> leftOut = {"Rounds", "Round Sets", "Main Menu Start.Brixelon"};
        // With neither patterns nor the menu start round, the template round is left out too, so
        // the round list is empty, as the last test requires.
        if (c.m_Patterns.empty() && !c.m_MenuStart)
            leftOut.insert("Template.Brixelon");        // the new sets' first round is a round as well
        m_Folder.reset(new CCaseProgramFolder("menu-rounds-" + std::to_string(++s_Made), leftOut));
        std::filesystem::create_directories(m_Folder->Resources() / "Rounds");
        // An empty standard set is written so the set does not list rounds the case lacks.
        m_Folder->WriteStandardRoundSet({});            // the shipped one lists rounds the case lacks
        for (const std::string& name : c.m_Patterns)
            m_Folder->CopyResource("Rounds/Main Menu Brick Patterns/Start.Brixelon",
                                   "Rounds/Main Menu Brick Patterns/" + name + ".Brixelon");
        if (c.m_MenuStart)
            m_Folder->CopyResource("Main Menu Start.Brixelon", "Main Menu Start.Brixelon");
        m_pGame.reset(new CProgramGame(m_Folder->Folder()));
    }
    void TearDown() override {
        CBrixelonMainMenu::CloseIfOpen();
        // The game is released before the folder it was made on.
        m_pGame.reset();
        m_Folder.reset();
    }
    uint32_t Playing() const { return m_pGame->GetPlayfield()->GetMenuRoundIndex(); }

    std::unique_ptr<CCaseProgramFolder> m_Folder;
    std::unique_ptr<CProgramGame>       m_pGame;
};

TEST_F(MenuRounds, WithoutPatternsTheMenuAlwaysPlaysMainMenuStart) {
    // No pattern rounds: every request, named, unnamed or unknown, plays "Main Menu Start", and no
    // menu rounds are collected.
    Make({"no patterns", {}, true});
    m_pGame->ActivatMainMenu();
    const uint32_t start = RoundIndex("Main Menu Start");
    EXPECT_EQ(Playing(), start);
    for (const char* name : {(const char*)nullptr, "Start", "Score"}) {
        m_pGame->ChangeMenuAnimation(name);
        EXPECT_EQ(Playing(), start) << (name ? name : "any pattern");
    }
    EXPECT_EQ(m_pGame->GetMenuRounds().GetCount(), 0u);
}

TEST_F(MenuRounds, TheOnlyPatternPlayingFallsBackToMainMenuStartAfterTwoTries) {
    Make({"one pattern", {"Start"}, true});
    m_pGame->ActivatMainMenu();
    const uint32_t start = RoundIndex("Main Menu Start");
    const uint32_t pattern = RoundIndex("Rounds/Main Menu Brick Patterns/Start");
    // With one pattern, successive unnamed requests alternate between the pattern and "Main Menu
    // Start", starting with the pattern.
    const uint32_t expected[] = {pattern, start, pattern, start};
    for (uint32_t round : expected) {
        m_pGame->ChangeMenuAnimation(nullptr);
        EXPECT_EQ(Playing(), round);
    }
}

TEST_F(MenuRounds, ANameIsMatchedIgnoringCaseAndOtherwiseMainMenuStartPlays) {
    // Names are matched regardless of case. Asking for the pattern already playing, or for one
    // that does not exist, plays "Main Menu Start" instead.
    Make({"three patterns", {"Start", "Score", "Options"}, true});
    m_pGame->ActivatMainMenu();
    const struct { const char* m_Asked; const char* m_Played; } table[] = {
        {"sCoRe", "Rounds/Main Menu Brick Patterns/Score"},
        {"OPTIONS", "Rounds/Main Menu Brick Patterns/Options"},
        {"start", "Rounds/Main Menu Brick Patterns/Start"},
        {"Start", "Main Menu Start"},           // the only match plays already
        {"Exit", "Main Menu Start"},            // no such pattern
    };
    for (const auto& row : table) {
        m_pGame->ChangeMenuAnimation(row.m_Asked);
        EXPECT_EQ(Playing(), RoundIndex(row.m_Played)) << row.m_Asked;
    }
    // Outside the main menu nothing changes.
    m_pGame->SetModeLimbo();
    m_pGame->ChangeMenuAnimation("Score");
    EXPECT_EQ(Playing(), RoundIndex("Main Menu Start"));
}

TEST_F(MenuRounds, EachPassOverThePatternsTakesEveryOneOnceThenReshuffles) {
    Make({"four patterns", {"A", "B", "C", "D"}, true});
    m_pGame->BuildArrayOfMenuRounds();
    // Building the list directly collects exactly the four copied patterns.
    ASSERT_EQ(m_pGame->GetMenuRounds().GetCount(), 4u);
    std::set<uint32_t> expected;
    for (const char* name : {"A", "B", "C", "D"})
        expected.insert(RoundIndex((std::string("Rounds/Main Menu Brick Patterns/") + name).c_str()));
    // Each pass of four takes every pattern once. Sets are compared, so the order within a pass is
    // not checked.
    for (int pass = 0; pass < 3; ++pass) {
        std::set<uint32_t> taken;
        for (int i = 0; i < 4; ++i)
            taken.insert(m_pGame->GetNextMenuRound());
        EXPECT_EQ(taken, expected) << "pass " << pass;
    }
}

TEST_F(MenuRounds, AnEmptyRoundListPlaysNoRoundAndTheGameGoesOn) {
    Make({"no rounds", {}, false});
    // The empty folder must leave the round list with no rounds.
    ASSERT_EQ(CRoundList::Instance().GetNumItems(), 0u);
    m_pGame->ActivatMainMenu();
    EXPECT_TRUE(m_pGame->IsInMainMenuMode());
    // In the main menu with no rounds, kNoRound is playing, and requests keep it so.
    EXPECT_EQ(Playing(), CPlayfield::kNoRound);
    m_pGame->ChangeMenuAnimation(nullptr);
    EXPECT_EQ(Playing(), CPlayfield::kNoRound);
    for (int i = 0; i < 10; ++i) {
        m_pGame->Update(kStep);
        m_pGame->Draw();
    }
    // Ten frames later the game is still running and no bricks have been laid.
    EXPECT_EQ(m_pGame->GetPlayfield()->GetBrickList()->GetNum(), 0u);
}

// A round of the active set played through the game object leaves its
// thumbnail in the round's object and its file.
TEST(GameObjectThumbnail, PlayingARoundCapturesItsThumbnailIntoTheRound) {
    // The sample round is copied under a new name, and that name is the only round in the standard
    // set, so the file written back is this round's.
    CCaseProgramFolder folder("thumbnail-round", {"Rounds", "Round Sets"});
    folder.CopyResource("Rounds/Sample Set/01 First Light.Brixelon", "Rounds/Thumbnail Set/First Light.Brixelon");
    folder.WriteStandardRoundSet({"Rounds/Thumbnail Set/First Light"});
    CStats stats;
    CStats* previousStats = CStats::Replace(&stats);
    stats.AddPlayer("Thumbnails");
    {
        CProgramGame game(folder.Folder());
        CRoundList& rounds = CRoundList::Instance();
        const int index = rounds.Find("Rounds/Thumbnail Set/First Light");
        ASSERT_GE(index, 0);
        CBrickLayout* round = rounds.GetObject(uint32_t(index));
        // The round starts without a thumbnail, so a non-zero size later was captured by this
        // game.
        ASSERT_EQ(round->GetCompressedThumbnailSize(), 0u);
        CRoundSetSeparateFiles set;
        set.AddRound(round);
        CRoundSet* previousSet = CRoundSet::Active();
        CRoundSet::SetActive(&set);
        game.StartNewGame(1, 0);
        // Runs up to 1800 frames, thirty seconds of game time, stopping as soon as a thumbnail
        // appears.
        for (int frame = 0; frame < 1800 && !round->GetCompressedThumbnailSize(); ++frame) {
            game.Update(kStep);
            game.Draw();
        }
        CPlayfield* playfield = game.GetPlayfield();
        EXPECT_GT(round->GetCompressedThumbnailSize(), 0u)
            << "no thumbnail after the round was laid: mode " << game.GetMode() << ", round "
            << playfield->GetRoundNumber() << ", bricks " << playfield->GetBrickList()->GetNum() << ", laying "
            << playfield->IsBrickLayerStillLaying() << ", pending " << playfield->GetCaptureThumbnailPending()
            << ", updates " << game.GetUpdateCount();
        const std::string saved = folder.ReadResource("Rounds/Thumbnail Set/First Light.Brixelon");
        // The file must hold a non-empty thumbnail entry: present, and not the zero-byte form.
        EXPECT_EQ(saved.find("Compressed Thumbnail=0 bytes"), std::string::npos) << "the file keeps no thumbnail";
        EXPECT_NE(saved.find("Compressed Thumbnail="), std::string::npos);
        game.GetPlayfield()->DestryAllSprites();
        CRoundSet::SetActive(previousSet);
    }
    CStats::Replace(previousStats);
}

} // namespace

// A game hands the toolkit its system font and its cursors, all of its own
// lists, which go with it: a game gone leaves none of them behind, so a screen
// made after it (which reads the system font first) and the pointer never
// reach freed ones.
TEST(GameObjectLifetime, AGameGoneLeavesTheToolkitNoneOfItsFontsOrCursors) {
    {
        // The game lives in an inner block. While it exists, the toolkit has a system font, a
        // normal cursor and a mouse sequence.
        CShippedGame game;
        ASSERT_NE(CJWindow::pGlobalSystemFont, nullptr);
        ASSERT_NE(CJWindow::StandardMouseCursor[CJWindow::kCursorNormal], nullptr);
        ASSERT_NE(CMouse::Instance()->GetSequence(), nullptr);
    }
    EXPECT_EQ(CJWindow::pGlobalSystemFont, nullptr);
    // Every standard cursor type must be null again once the game is gone.
    for (uint32_t type = 0; type < CJWindow::kStandardCursorCount; ++type)
        EXPECT_EQ(CJWindow::StandardMouseCursor[type], nullptr) << "cursor " << type;
    EXPECT_EQ(CMouse::Instance()->GetSequence(), nullptr);
}
