// The player selection and the player editor: a button per player and "New
// Player" up to the limit, the way on to the new game or the resume page, a
// blank name refused, a new player saved before the guest and current, the
// ship choice stepping over the selectable ships only, and the tutorial reset.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bricks/BrickLayout.h"
#include "foundation/PathUtils.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "playfield/PlayerAI.h"
#include "shell/NewGameMenu.h"
#include "shell/PlayerEditWindow.h"
#include "shell/PlayerSelectWindow.h"
#include "shell/ResumeGameMenu.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "shell/Tutorial.h"
#include "tests/common/KilledSave.h"
#include "tests/common/LinkedGameData.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/ListBox.h"
#include "windows/SpriteWindow.h"

namespace {

// The window driver in a working folder of its own (where "Stats.dat" is
// written), with the shipped sequences and the "Brixelon" look.
class PlayerWindowsTest : public ControlFixture {
protected:
    // The working folder is changed only after the temporary one exists, and the stats and round
    // set are swapped last; TearDown undoes these steps in reverse.
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pDialog->Close();
        m_pDialog = nullptr;
        Tick();
        UseBrixelonTheme();
        m_pData = new CLinkedGameData;
        // mkdtemp fills in the XXXXXX in place. A failed assert leaves m_Folder and m_OldFolder
        // empty, and TearDown checks for that before using them.
        char pattern[] = "/tmp/brix-players-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_OldFolder = std::filesystem::current_path();
        // Stats.dat is written to the current folder, so each test starts with none, and any file
        // a test writes is removed along with the folder.
        std::filesystem::current_path(m_Folder);
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_pPreviousSet = CRoundSet::Active();
        m_Set.Insert(0, new CBrickLayout);
        CRoundSet::SetActive(&m_Set);
    }
    void TearDown() override {
        Screen()->CloseAllChildren();
        Tick();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        if (!m_OldFolder.empty())
            std::filesystem::current_path(m_OldFolder);
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
        // m_pData may already be null if a test deleted it; delete on null does nothing.
        delete m_pData;
        ControlFixture::TearDown();
    }

    // The guest and then the named players before it, the last named current.
    void MakePlayers(uint32_t named) {
        // For example, with named = 2 the list ends as Player 0, Player 1, then the guest at index
        // 2, with index 1 current; named = 0 leaves only the guest.
        m_Stats.ResetToDefault();
        m_Stats.AddPlayer("Anonymous Guest");
        for (uint32_t i = 0; i < named; ++i)
            m_Stats.AddPlayer(("Player " + std::to_string(i)).c_str());
    }
    // Opens the page centred and ticks once to lay it out; returning the page's own type spares
    // the caller a cast.
    template <class T>
    T* Open(T* page) {
        Screen()->OpenWindow(page, kWinPosCentered);
        Tick();
        return page;
    }
    CJWindow* Front() { return Screen()->GetFirstChild(); }
    // A null window reads as "(none)", so a missing page shows up as a failed comparison instead
    // of a crash.
    static std::string Title(const CJWindow* window) { return window ? window->GetTitleJ().GetCharPtr() : "(none)"; }
    void TypeText(const std::string& text) {
        for (char c : text) {
            // An upper-case letter is typed as its lower-case key, with left Shift held, carrying
            // the upper-case character. For example, 'M' (77) goes as key 109 with character 77.
            // Hold(KMOD_NONE) releases the modifier afterwards.
            const bool upper = c >= 'A' && c <= 'Z';
            Type(SDLKey(upper ? c + 32 : c), uint16_t(c), upper ? KMOD_LSHIFT : KMOD_NONE);
            Tick();
        }
        Hold(KMOD_NONE);
    }
    // Collects, in list order, the indices into the default sequence list whose names contain
    // "Selectable Player Ships/".
    static std::vector<uint32_t> SelectableShips() {
        std::vector<uint32_t> ships;
        for (uint32_t i = 0; i < DefaultSequenceList.GetNumItems(); ++i)
            if (std::string(DefaultSequenceList.GetString(i)).find("Selectable Player Ships/") != std::string::npos)
                ships.push_back(i);
        return ships;
    }

    CLinkedGameData*    m_pData = nullptr;
    std::filesystem::path m_Folder, m_OldFolder;
    CStats              m_Stats;
    CStats*             m_pPreviousStats = nullptr;
    CRoundSetUserMade   m_Set;
    CRoundSet*          m_pPreviousSet = nullptr;
};

}  // namespace

// ---- The player selection -------------------------------------------------------------------

TEST_F(PlayerWindowsTest, NewPlayerIsOfferedUpToTwelvePlayersAndTheCurrentPlayerIsTheDefault) {
    struct Case { uint32_t players; bool newPlayerEnabled; };
    // Each count includes the guest, since MakePlayers(c - 1) adds c - 1 named players to it; 0
    // means no player at all. New Player stays enabled up to 12 players and greys out from 13.
    const Case cases[] = {{0, true}, {1, true}, {12, true}, {13, false}, {14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players");
        m_Stats.ResetToDefault();
        if (c.players)
            MakePlayers(c.players - 1);
        CPlayerSelectWindow* page = Open(new CPlayerSelectWindow(Screen()));
        ASSERT_EQ(page->GetNumPlayerButtons(), c.players);
        EXPECT_EQ(page->GetNewPlayerButton()->IsEnabled(), c.newPlayerEnabled);
        EXPECT_TRUE(CJWindow::ShowFocusRect);
        const CRect newPlayer = page->GetNewPlayerButton()->GetPos();
        // left + right equals the page width when the button is centred. The 1 of slack covers an
        // odd pixel: a 100-wide button at 100 in a 301-wide page gives 300.
        EXPECT_LE(std::abs(newPlayer.left + newPlayer.right - page->GetWidth()), 1) << "centred";
        if (!c.players) {
            // With no players there is no default button, and New Player sits below the close
            // button.
            EXPECT_EQ(page->GetDefaultButton(), nullptr);
            EXPECT_GE(newPlayer.top, page->GetCloseButton()->GetPos().bottom);
        } else {
            for (uint32_t i = 0; i < c.players; ++i) {
                EXPECT_EQ(page->GetPlayerButton(i)->GetWidth(), CPlayerSelectWindow::kPlayerButtonWidth);
                EXPECT_EQ(Title(page->GetPlayerButton(i)), m_Stats.GetPlayerStats(i)->m_Name.GetCharPtr());
                if (i) {
                    EXPECT_GT(page->GetPlayerButton(i)->GetPos().top, page->GetPlayerButton(i - 1)->GetPos().bottom - 1);
                }
            }
            CJButton* current = page->GetPlayerButton(m_Stats.GetCurrentPlayerIndex());
            EXPECT_EQ(page->GetDefaultButton(), current);
            EXPECT_TRUE(current->IsActive());
            const int unit = page->GetNewPlayerButton()->GetFontUnit();
            // Otherwise New Player sits exactly six font units below the last player button.
            EXPECT_EQ(newPlayer.top, page->GetPlayerButton(c.players - 1)->GetPos().bottom + 6 * unit);
        }
        page->Close();
        Tick();
    }
}

TEST_F(PlayerWindowsTest, AChosenPlayerBecomesCurrentAndGoesOnToTheResumePageOrTheNewGameMenu) {
    CRoundSetList sets;                                         // no list of sets to choose from first
    // Constructing the list makes it the instance, which the assert checks before any press.
    ASSERT_EQ(CRoundSetList::Instance(), &sets);
    for (bool suspended : {false, true}) {
        SCOPED_TRACE(suspended ? "a suspended game" : "no suspended game");
        MakePlayers(2);                                         // Player 1 current
        if (suspended) {
            // The suspended game is given to player 0 by making that player current, then current
            // goes back to 1, so only the press below can make player 0 current.
            m_Stats.SelectCurrentPlayer(0);
            m_Stats.GetCurrentPlayerStats()->SetSuspendedGame(new CSuspendedGameStats);
            m_Stats.SelectCurrentPlayer(1);
        }
        CPlayerSelectWindow* page = Open(new CPlayerSelectWindow(Screen()));
        page->GetPlayerButton(0)->Pressed();
        Tick();
        EXPECT_EQ(m_Stats.GetCurrentPlayerIndex(), 0u);
        CMenuWindow* next = static_cast<CMenuWindow*>(Front());
        ASSERT_NE(next, nullptr);
        // The next page hides the selection page, and its title shows whether it is the resume
        // page or the new game options.
        EXPECT_EQ(next->GetHiddenWindow(), page);
        EXPECT_EQ(Title(next), suspended ? "Resume Game" : "New Game Options");
        Screen()->CloseAllChildren();
        Tick();
    }
}

// ---- The player editor ----------------------------------------------------------------------

TEST_F(PlayerWindowsTest, ANewPlayerIsSavedBeforeTheGuestAsTheCurrentPlayerAndListedOnTheSelection) {
    MakePlayers(1);
    CPlayerEditWindow* editor = Open(new CPlayerEditWindow(Screen(), CJString("New Player"), nullptr));
    EXPECT_TRUE(editor->IsNewPlayer());
    EXPECT_EQ(editor->GetResetTutorialButton(), nullptr);
    EXPECT_TRUE(editor->GetNameEdit()->IsActive());
    // A new player (null stats) gets no reset tutorial button, a focused name edit and Save as the
    // default. Its cancel button is the base menu's own.
    EXPECT_EQ(editor->GetDefaultButton(), editor->GetSaveButton());
    EXPECT_EQ(editor->GetCancelButton(), static_cast<CMenuWindow*>(editor)->GetCancelButton());
    EXPECT_EQ(editor->GetNameEdit()->GetWidth(), CPlayerEditWindow::kNameWidth);
    EXPECT_EQ(editor->GetSaveButton()->GetWidth(), editor->GetCancelButton()->GetWidth());
    EXPECT_EQ(editor->GetPreviousShipButton()->GetPos().bottom, editor->GetShipView()->GetPos().bottom);
    EXPECT_EQ(editor->GetNextShipButton()->GetPos().bottom, editor->GetShipView()->GetPos().bottom);
    // right < left + 1 means the previous-ship button ends at or before the view's left edge; the
    // next check mirrors this on the right.
    EXPECT_LT(editor->GetPreviousShipButton()->GetPos().right, editor->GetShipView()->GetPos().left + 1);
    EXPECT_GT(editor->GetNextShipButton()->GetPos().left, editor->GetShipView()->GetPos().right - 1);

    TypeText("Marina");
    // Return presses Save, and two ticks let the save and the reopening of the selection run.
    // Marina lands at index 1, ahead of the guest, and becomes current.
    Type(SDLK_RETURN, '\r');
    Tick(2);
    ASSERT_EQ(m_Stats.GetNumPlayers(), 3u);
    EXPECT_STREQ(m_Stats.GetPlayerStats(1)->m_Name.GetCharPtr(), "Marina");
    EXPECT_STREQ(m_Stats.GetPlayerStats(2)->m_Name.GetCharPtr(), "Anonymous Guest");
    EXPECT_EQ(m_Stats.GetCurrentPlayerIndex(), 1u);

    CStats written;
    // A fresh CStats loads Stats.dat from the temporary folder, showing the save reached the disk
    // with the same order and current player.
    ASSERT_TRUE(written.Load()) << "\"Stats.dat\" written";
    ASSERT_EQ(written.GetNumPlayers(), 3u);
    EXPECT_STREQ(written.GetPlayerStats(1)->m_Name.GetCharPtr(), "Marina");
    EXPECT_EQ(written.GetCurrentPlayerIndex(), 1u);

    CPlayerSelectWindow* selection = static_cast<CPlayerSelectWindow*>(Front());
    ASSERT_EQ(Title(selection), "Select Player") << "the selection opens again";
    ASSERT_EQ(selection->GetNumPlayerButtons(), 3u);
    EXPECT_EQ(Title(selection->GetPlayerButton(1)), "Marina");
    EXPECT_EQ(selection->GetDefaultButton(), selection->GetPlayerButton(1));
}

TEST_F(PlayerWindowsTest, ABlankNameIsRefusedWithTheMessageAndNothingIsSaved) {
    MakePlayers(1);
    // An empty name, spaces only, and spaces around a tab are each refused.
    for (const char* name : {"", "   ", " \t "}) {
        SCOPED_TRACE(std::string("name \"") + name + "\"");
        CPlayerEditWindow* editor = Open(new CPlayerEditWindow(Screen(), CJString("New Player"), nullptr));
        editor->GetNameEdit()->SetTitle(CJString(name));
        editor->GetSaveButton()->Pressed();
        Tick();
        EXPECT_EQ(Title(Front()), "Incomplete Player");
        EXPECT_EQ(m_Stats.GetNumPlayers(), 2u);
        // The temporary folder started with no Stats.dat, so its absence shows nothing was saved.
        EXPECT_FALSE(std::filesystem::exists("Stats.dat"));
        EXPECT_EQ(editor->GetFirstChild(), editor->GetNameEdit()) << "the name in front again";
        EXPECT_NE(Screen()->FindChildNamed("New Player"), nullptr) << "the editor stays";
        Screen()->CloseAllChildren();
        Tick();
    }
}

TEST_F(PlayerWindowsTest, CancelDiscardsANewPlayerAndEscapeClosesAnEditOfAnExistingOne) {
    MakePlayers(1);
    CPlayerEditWindow* editor = Open(new CPlayerEditWindow(Screen(), CJString("New Player"), nullptr));
    editor->GetNameEdit()->SetTitle(CJString("Ghost"));
    // Cancel on a new player adds nobody and returns to the selection page.
    editor->GetCancelButton()->Pressed();
    Tick();
    EXPECT_EQ(m_Stats.GetNumPlayers(), 2u);
    EXPECT_EQ(Title(Front()), "Select Player");
    Screen()->CloseAllChildren();
    Tick();

    Open(new CPlayerEditWindow(Screen(), CJString("Edit Player"), m_Stats.GetPlayerStats(0)));
    // Escape on an edit of an existing player closes the editor with no page behind it, and the
    // name stays "Player 0".
    Type(SDLK_ESCAPE, 27);
    Tick(2);
    EXPECT_EQ(Front(), nullptr) << "an edit goes back where it came from";
    EXPECT_STREQ(m_Stats.GetPlayerStats(0)->m_Name.GetCharPtr(), "Player 0");
}

TEST_F(PlayerWindowsTest, ResetTutorialGreysOutOnceUsed) {
    MakePlayers(2);
    CPlayerStats* player = m_Stats.GetPlayerStats(0);
    // One tutorial history entry gives the reset button something to clear.
    CTutorialHistory::GetHistory(player)->AddToHistory(3);
    CPlayerEditWindow* editor = Open(new CPlayerEditWindow(Screen(), CJString("Edit Player"), player));
    ASSERT_NE(editor->GetResetTutorialButton(), nullptr);
    EXPECT_TRUE(editor->GetResetTutorialButton()->IsEnabled());
    for (const CJWindow* centred : {static_cast<CJWindow*>(editor->GetResetTutorialButton()),
                                    static_cast<CJWindow*>(editor->GetShipView())}) {
        const CRect at = centred->GetPos();
        // Each is centred within one pixel, by the same left + right test used on the selection
        // page.
        EXPECT_LE(std::abs(at.left + at.right - editor->GetWidth()), 1) << Title(centred) << " centred";
    }
    editor->GetResetTutorialButton()->Pressed();
    Tick();
    EXPECT_FALSE(CTutorialHistory::GetHistory(player)->ContainsSomething());
    EXPECT_FALSE(editor->GetResetTutorialButton()->IsEnabled());
    editor->Close();
    Tick();

    CPlayerEditWindow* fresh = Open(new CPlayerEditWindow(Screen(), CJString("Edit Player"), m_Stats.GetPlayerStats(1)));
    ASSERT_NE(fresh->GetResetTutorialButton(), nullptr);
    // Player 1 has no history, so the button is shown but disabled from the start.
    EXPECT_FALSE(fresh->GetResetTutorialButton()->IsEnabled()) << "nothing to reset";
}

TEST_F(PlayerWindowsTest, TheShipButtonsStepOverTheSelectableShipsOnlyAndWrap) {
    const std::vector<uint32_t> ships = SelectableShips();
    ASSERT_GE(ships.size(), 2u) << "the shipped data offers a choice of ships";
    MakePlayers(1);
    CPlayerStats* player = m_Stats.GetPlayerStats(0);
    // m_ShipArt holds a sequence name, which the editor maps to that sequence's index.
    player->m_ShipArt = DefaultSequenceList.GetString(ships.back());
    CPlayerEditWindow* editor = Open(new CPlayerEditWindow(Screen(), CJString("Edit Player"), player));
    ASSERT_EQ(editor->GetShip(), ships.back());
    CSprite* shown = editor->GetShipView()->GetSprite();

    editor->GetNextShipButton()->Pressed();
    Tick();
    EXPECT_EQ(editor->GetShip(), ships.front()) << "\">\" on the last wraps to the first";
    EXPECT_NE(editor->GetShipView()->GetSprite(), shown) << "the view shows the new ship";
    // Each Next press steps through the ships in order. For example, with three ships a, b and c,
    // the start c goes to a, then b, then c. One Previous then gives b, which is the ship saved.
    for (size_t i = 1; i < ships.size(); ++i) {
        editor->GetNextShipButton()->Pressed();
        Tick();
        EXPECT_EQ(editor->GetShip(), ships[i]);
    }
    editor->GetPreviousShipButton()->Pressed();
    Tick();
    EXPECT_EQ(editor->GetShip(), ships[ships.size() - 2]);

    editor->GetSaveButton()->Pressed();
    Tick();
    EXPECT_STREQ(player->m_ShipArt.GetCharPtr(), DefaultSequenceList.GetString(ships[ships.size() - 2]));
}

TEST_F(PlayerWindowsTest, AListWithoutASelectableShipLeavesTheChoiceAsItIs) {
    // A data folder with the standard hull and the default art only.
    const std::filesystem::path root = m_Folder / "data";
    std::filesystem::create_directories(root / "Resources");
    // Only the shipped "Ships" and "-Default Player Ship" folders are linked in. This gives the
    // sequence list two items and no selectable ship.
    const std::filesystem::path shipped = std::filesystem::path(BRIX_SOURCE_DIR) / "data" / "Resources";
    std::filesystem::create_directory_symlink(shipped / "Ships", root / "Resources" / "Ships");
    std::filesystem::create_directory_symlink(shipped / "-Default Player Ship", root / "Resources" / "-Default Player Ship");
    // The linked game data is freed before pDataDir is repointed, and m_pData is left null for
    // TearDown.
    delete m_pData;
    m_pData = nullptr;
    // pDataDir is copied into a buffer of its own size and restored at the end. Folder listings
    // are forgotten both times, so the lists rescan the changed folder.
    char saved[sizeof(pDataDir)];
    strcpy(saved, pDataDir);
    strcpy(pDataDir, root.c_str());
    ForgetFolderListings();
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    EXPECT_EQ(DefaultSequenceList.GetNumItems(), 2u);
    // With nothing selectable, FindSelectableShip returns its start index unchanged, for either
    // start and in either direction.
    for (int step : {+1, -1})
        for (uint32_t from : {0u, 1u})
            EXPECT_EQ(CPlayerEditWindow::FindSelectableShip(from, step), from) << from << " step " << step;
    DefaultSequenceList.DeleteAll();
    strcpy(pDataDir, saved);
    ForgetFolderListings();
}

// A name typed with letters past ASCII (Latin-1 ones and wider ones) is the
// name "Stats.dat" holds, letter for letter.
TEST_F(PlayerWindowsTest, ANameTypedWithLettersPastASCIIIsTheNameStatsDatHolds) {
    MakePlayers(1);
    CPlayerEditWindow* editor = Open(new CPlayerEditWindow(Screen(), CJString("New Player"), nullptr));
    ASSERT_TRUE(editor->GetNameEdit()->IsActive());
    const std::vector<uint16_t> name = {'j', 0xF6, 'r', 'g', ' ', 0xC5, 'r', 'e', ' ', 0x0141, 0x20AC};
    for (uint16_t c : name) {
        // A letter of the keyboard's Latin-1 row has a key of its own; a wider one only its character.
        const SDLKey key = c < 128 ? SDLKey(c) : c >= 160 && c < 256 ? SDLKey(SDLK_WORLD_0 + (c - 160)) : SDLK_UNKNOWN;
        // Below 128 the key is the character itself. Characters 160 to 255 map to SDLK_WORLD_0 +
        // (c - 160), so 0xF6 gives SDLK_WORLD_0 + 86 and 0xC5 gives + 37. 0x0141 and 0x20AC go
        // with SDLK_UNKNOWN and the character only.
        Type(key, c);
        Tick();
    }
    Type(SDLK_RETURN, '\r');
    Tick(2);
    CStats written;
    ASSERT_TRUE(written.Load()) << "\"Stats.dat\" written";
    ASSERT_EQ(written.GetNumPlayers(), 3u);
    const CJString& stored = written.GetPlayerStats(1)->m_Name;
    std::vector<uint16_t> letters;
    // The stored name is read back one 16-bit character at a time and must equal the typed
    // sequence exactly.
    for (uint32_t i = 0; i < stored.GetLen(); ++i)
        letters.push_back(stored.GetCharacter(i));
    EXPECT_EQ(letters, name);
}

// ---- A save killed at any moment ----------------------------------------------------------------

TEST_F(PlayerWindowsTest, APlayerSaveKilledAtAnyMomentLeavesTheOldOrTheNewStatistics) {
    MakePlayers(1);
    // A Stats.dat holding the two players is on disk before any kill.
    ASSERT_TRUE(m_Stats.Save());
    CPlayerEditWindow* editor = Open(new CPlayerEditWindow(Screen(), CJString("New Player"), nullptr));
    unsigned int seed = 86;
    int inside = 0;
    KillFellInsideTheSave("Stats.dat");                 // none left from before
    for (int kill = 0; kill < 100; ++kill) {
        // Output buffers are flushed so the child does not write the parent's pending output a
        // second time.
        fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child has its own copy of the editor and stats. It renames and saves forever,
        // leaving with code 3 only if a save fails; _exit skips the parent's exit handlers.
        if (child == 0) {
            for (int round = 0;; ++round) {
                editor->GetNameEdit()->SetTitle(CJString(("Diver " + std::to_string(round)).c_str()));
                if (!editor->Save())
                    _exit(3);
            }
        }
        // Every other kill is aimed at a save, the rest fall anywhere in the loop.
        if (kill % 2) {
            EXPECT_TRUE(WaitUntilASaveBegins("Stats.dat")) << "no save began";
        }
        // rand_r with the fixed seed 86 gives the same delays on every run. Odd kills wait under
        // 200 microseconds after a save began; even kills wait under 3000 and may land anywhere.
        usleep(useconds_t(rand_r(&seed) % (kill % 2 ? 200 : 3000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child not stopped by the signal exited on its own, for example with code 3 after a
        // failed save.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, code " << WEXITSTATUS(status);
        inside += KillFellInsideTheSave("Stats.dat");
        CStats read;
        ASSERT_TRUE(read.Load()) << "kill " << kill;
        // The parent's own stats never change, so the file holds either the two players saved
        // before, or three with a "Diver" name at index 1. A damaged copy must never appear.
        ASSERT_TRUE(read.GetNumPlayers() == 2 || read.GetNumPlayers() == 3) << "kill " << kill;
        if (read.GetNumPlayers() == 3) {
            EXPECT_EQ(std::string(read.GetPlayerStats(1)->m_Name.GetCharPtr()).rfind("Diver ", 0), 0u) << kill;
        }
        EXPECT_FALSE(std::filesystem::exists("Stats.dat.damaged")) << "kill " << kill;
    }
    // At least one of the hundred kills must have landed inside a save for the check above to have
    // covered that case.
    EXPECT_GT(inside, 0) << "no kill fell inside a save";
}

// ---- The picture ----------------------------------------------------------------------------------

TEST_F(PlayerWindowsTest, TheEditorDrawsTheNameTheShipAndItsButtonsUnderTheBrixelonTheme) {
    MakePlayers(1);
    CPlayerStats* player = m_Stats.GetPlayerStats(0);
    player->m_Name = "Marina";
    player->m_ShipArt = "Selectable Player Ships/Purple and Yellow Player Ship";
    // A tutorial history entry enables the reset button, so the picture shows it active.
    CTutorialHistory::GetHistory(player)->AddToHistory(1);
    CPlayerEditWindow* editor = Open(new CPlayerEditWindow(Screen(), CJString("Edit Player"), player));
    ASSERT_TRUE(CPlayerEditWindow::IsSelectableShip(editor->GetShip()));
    MoveTo(5, 5);
    Tick(2);
    // The caret phase and the pointer position are fixed so the picture is the same on every run.
    CaretPhase(false);
    // The preview ships rock together and the shield's glint runs from a
    // random frame; the picture holds the level ship at the glint's start.
    CLayeredSprite* ship = static_cast<CLayeredSprite*>(editor->GetShipView()->GetSprite());
    for (uint32_t layer = 0; layer < ship->GetNumLayers(); ++layer)
        ship->GetLayer(layer)->SetCurFrame(layer == kShipHull ? 0.5f : 0.0f);
    SeedElectricityArcs(126);                           // the arcs between hull and shield
    Draw();
    const CRect& r = editor->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(r.left, r.top, r.Width(), r.Height()), "tests/shell/golden/player_editor_brixelon.png"),
              "");
}

// ---- From the player list --------------------------------------------------------------------------

TEST_F(PlayerWindowsTest, ThePlayerListEditsAPlayerInTheEditorAndTheNewNameIsSaved) {
    MakePlayers(2);
    CPlayerListWindow* list = Open(new CPlayerListWindow(Screen()));
    // Lines are selected one by one, without notifying the list window, until one maps to player
    // 0; the loop does not assume which line that is. The assert catches a list without player 0.
    for (uint32_t line = 0; line < m_Stats.GetNumPlayers() && list->GetSelectedPlayer() != 0; ++line)
        list->GetList()->SetCurSel(line, kDoNotNotifyParent);
    ASSERT_EQ(list->GetSelectedPlayer(), 0);
    list->GetEditButton()->Pressed();
    Tick();
    CPlayerEditWindow* editor = static_cast<CPlayerEditWindow*>(Front());
    ASSERT_EQ(Title(editor), "Edit Player");
    // Edit opens a modal editor on player 0's own stats, not as a new player, holding the current
    // name.
    EXPECT_TRUE(editor->GetModalFlag());
    EXPECT_EQ(editor->GetPlayer(), m_Stats.GetPlayerStats(0));
    EXPECT_FALSE(editor->IsNewPlayer());
    EXPECT_STREQ(editor->GetNameEdit()->GetTitleJ().GetCharPtr(), "Player 0");
    editor->GetNameEdit()->SetTitle(CJString("Captain"));
    editor->GetSaveButton()->Pressed();
    Tick(2);
    // After Save and two ticks the editor closes back to the list. Player 0 is saved as "Captain",
    // and the count stays 3.
    EXPECT_EQ(Front(), list) << "the editor closed back to the list";
    EXPECT_EQ(m_Stats.GetNumPlayers(), 3u);
    CStats written;
    ASSERT_TRUE(written.Load());
    EXPECT_STREQ(written.GetPlayerStats(0)->m_Name.GetCharPtr(), "Captain");
}
