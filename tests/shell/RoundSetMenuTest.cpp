// The round-set menu and the new-set dialog over the shipped round sets and a
// player's own sets in "./Rounds/", driven by pushed input: the lines and
// their order, where a choice goes, deleting, the web button, and making a
// new set.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/RoundList.h"
#include "foundation/Compression.h"
#include "foundation/EngineNotices.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "framework/Command.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/RoundSetMenu.h"
#include "shell/RoundSetSummary.h"
#include "shell/Stats.h"
#include "tests/common/BrickSampleLists.h"
#include "tests/common/GoldenPicture.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/ListBox.h"
#include "windows/ListHeader.h"
#include "windows/MessageBox.h"
#include "windows/Static.h"

namespace {

// The theme and frame lists emptied by the fixture are read again on next use.
void RearmSharedLists() {
    CSkinThemeList::Instance().BuildObjectList(nullptr, "Resources", 0);
    DefaultFrameList.BuildObjectList(nullptr, "Resources", 0);
}

// Page makers handed to CSelectRoundSetMenu in SetUp: each opens a plain CMenuWindow titled "New
// Game" or "Resume Game", so tests can find the next page by its title with IsOpen instead of
// building the real pages.
CMenuWindow* MakeNewGameMenu(const CJWindow* parent) { return new CMenuWindow(parent, "New Game"); }
CMenuWindow* MakeResumeGameMenu(const CJWindow* parent) { return new CMenuWindow(parent, "Resume Game"); }

// Counts its runs.
class CCountingCommand : public CCommand {
public:
    // Holds a pointer to a counter the test owns; the counter must outlive the command, since
    // Execute writes through it.
    explicit CCountingCommand(int* runs) : m_pRuns(runs) {}
    // Each run adds one, so a test can assert that the menu ran the command exactly once.
    void Execute() override { ++*m_pRuns; }
    int* m_pRuns;
};

// A player's set file with one round, its display name filled in by snprintf at %s; the file name
// and display name differ ("Lagoon" against "My Lagoon"), so tests can tell a lookup by entry from
// the line the menu shows.
const char kUserSet[] = "CRoundSetUserMade\r\n{\r\n\tDisplay Name=%s\r\n\tRound List=Array\r\n\t{\r\n"
                        "\t\tRound=CBrickLayout\r\n\t\t{\r\n\t\t\tDisplay Name=One\r\n\t\t}\r\n\t}\r\n}\r\n";

// Runs each test in a fresh temporary folder made the working directory, holding one player's set
// "Lagoon", the sample brick lists and background definitions, with the fixture's own statistics,
// summary cache and page makers swapped in for the shared ones; TearDown swaps each back and
// removes the folder.
class RoundSetMenuTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        // After a fatal failure in the base SetUp there is no screen to build on, so the rest is
        // skipped.
        if (HasFatalFailure())
            return;
        // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array, not a
        // string literal.
        char pattern[] = "/tmp/brix-roundsets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        // Kept so TearDown can return there; a path longer than the buffer makes getcwd fail and
        // the assertion stop SetUp.
        char previous[4096];
        ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
        m_Previous = previous;
        // From here on every relative path the tests use ("Rounds/...", "Stats.dat",
        // "Roundsets.dat") lands inside the temporary folder.
        ASSERT_EQ(chdir(m_Root.c_str()), 0);
        // Listings cached for the previous folder would otherwise hide this one's files; they are
        // dropped again after every write.
        ForgetFolderListings();
        // Written before the sets are built, so "./Rounds/Lagoon" is among the sets BuildSets
        // finds.
        WriteUserSet("Lagoon", "My Lagoon");
        BuildBrickSampleLists();                            // the "Template" round and what it names
        CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
        ForgetUserMadeSetsCompressionChoice();
        ForgetReportedFailedSave();
        // Replace and the makers' setters return what they displaced; those values are kept so
        // TearDown can put them back.
        m_PreviousNewGameMaker = CSelectRoundSetMenu::SetNewGameMenuMaker(MakeNewGameMenu);
        m_PreviousResumeMaker = CSelectRoundSetMenu::SetResumeGameMenuMaker(MakeResumeGameMenu);
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_pPreviousCache = CRoundSetInfoCache::Replace(&m_Cache);
        // Loaded only after the swap, so reading and any later saving go through the fixture's own
        // statistics.
        m_Stats.Load();
        // Built last, once the cache it resets is the fixture's.
        BuildSets("Resources");
    }
    void TearDown() override {
        // Windows are closed and a tick lets the closing finish before the set list they read from
        // is deleted.
        Screen()->CloseAllChildren();
        Tick();
        delete m_pSets;
        // Restored in the reverse of SetUp's order.
        CRoundSetInfoCache::Replace(m_pPreviousCache);
        CStats::Replace(m_pPreviousStats);
        CSelectRoundSetMenu::SetNewGameMenuMaker(m_PreviousNewGameMaker);     // the pages' own makers again
        CSelectRoundSetMenu::SetResumeGameMenuMaker(m_PreviousResumeMaker);
        CRoundList::Instance().RemoveAll();
        CBackgroundDefinitionList::Instance().UnloadAllItems();
        FreeBrickSampleLists();
        CGeneralObjectArray::Instance().RemoveAll();        // later tests add their own general objects
        ForgetUserMadeSetsCompressionChoice();
        // EXPECT rather than ASSERT, so a failure here still lets the folder be removed and the
        // base TearDown run.
        EXPECT_EQ(chdir(m_Previous.c_str()), 0);
        ForgetFolderListings();
        // The single quotes keep the shell from splitting the path at any space.
        const std::string command = "rm -rf '" + m_Root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
        ControlFixture::TearDown();
        // Runs after the base TearDown, so the theme and frame lists are read again only once it
        // has emptied them.
        RearmSharedLists();
    }

    // The ASSERT inside only returns from this function, so a failed open stops writing but not
    // the caller.
    static void WriteUserSet(const char* file, const char* name) {
        CFile::CreateFolderRecursive("./Rounds", kFileNativePath);
        char text[512];
        // The display name goes in at the %s; text past 512 bytes would be cut, which the short
        // names used here never reach.
        snprintf(text, sizeof(text), kUserSet, name);
        FILE* f = fopen((std::string("Rounds/") + file + ".BrixelonDR").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs(text, f);
        fclose(f);
        // So the next listing of "./Rounds" sees the file just written.
        ForgetFolderListings();
    }

    // The sets under that folder of the data and the player's own.
    void BuildSets(const char* root) {
        // Deleting the null pointer on the first call does nothing; the summaries are emptied with
        // each build, so a test that builds from another root starts with none.
        delete m_pSets;
        m_Cache.ResetToDefault();
        m_pSets = new CRoundSetList;
        // The root decides which shipped sets appear: "Resources" gives four, while the player's
        // sets in "./Rounds" are found whatever the root, as the one-set case in the choice test
        // shows.
        m_pSets->BuildObjectList("Round Sets", root, 0);
    }

    // withNew asks for the page with a New button; the tick lets the page lay out and fill its
    // list before a test reads it.
    CSelectRoundSetMenu* Open(bool withNew = false) {
        CSelectRoundSetMenu* menu = new CSelectRoundSetMenu(Screen(), withNew);
        Screen()->OpenWindow(menu, kWinPosCentered);
        Tick();
        return menu;
    }

    // A line is tab-separated text: the set's name, its number of rounds and the completed column,
    // as in "Classic\t4\t3".
    static std::string Line(CSelectRoundSetMenu* menu, uint32_t line) {
        return menu->GetList()->GetItemText(line).GetCharPtr();
    }
    // Every line ends with "\n", the last as well, so a whole listing can be compared as one
    // string.
    static std::string Lines(CSelectRoundSetMenu* menu) {
        std::string lines;
        for (uint32_t i = 0; i < menu->GetList()->GetNumLines(); ++i)
            lines += Line(menu, i) + "\n";
        return lines;
    }
    // Maps a set's entry to its index in the set list and that index to its row through the menu's
    // items; the row is selected without telling the parent, so nothing opens until a key or
    // button acts.
    void Select(CSelectRoundSetMenu* menu, const char* entry) {
        const int item = menu->GetItems().Find(unsigned(m_pSets->FindNoFail(entry)));
        ASSERT_GE(item, 0) << entry;
        menu->GetList()->SetCurSel(uintptr_t(item), kDoNotNotifyParent);
    }
    // Clicks the middle of the button's screen rectangle, then ticks so the click has taken effect
    // before the test looks.
    void Press(CJWindow* button) {
        const CRect& at = button->GetScreenRect();
        Click(kMouseButtonLeft, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
        Tick();
    }
    // Found by title; a cast of null stays null, so ASSERT_NE on the result checks that the box is
    // open.
    CJMessageBox* Box(const char* title) {
        return static_cast<CJMessageBox*>(Screen()->FindChildNamed(title));
    }
    // The box's text, its wrapping undone.
    static std::string BoxText(CJMessageBox* box) {
        // The box wraps its text with line breaks; each break becomes a space, so "cannot
        // be\ndeleted." reads "cannot be deleted." and whole sentences compare.
        std::string text = box->GetTextWindow()->GetTitleJ().GetCharPtr();
        for (char& c : text)
            if (c == '\n' || c == '\r')
                c = ' ';
        return text;
    }
    bool IsOpen(const char* title) { return Screen()->FindChildNamed(title) != nullptr; }
    // Relative to the working folder, which in these tests is the temporary root.
    static bool OnDiskHere(const char* name) { return access(name, F_OK) == 0; }

    std::string         m_Root, m_Previous;
    CRoundSetList*      m_pSets = nullptr;
    CStats              m_Stats;
    CStats*             m_pPreviousStats = nullptr;
    CRoundSetInfoCache  m_Cache;
    CRoundSetInfoCache* m_pPreviousCache = nullptr;
    CSelectRoundSetMenu::CPageMaker m_PreviousNewGameMaker = nullptr;
    CSelectRoundSetMenu::CPageMaker m_PreviousResumeMaker = nullptr;
};

} // namespace

TEST_F(RoundSetMenuTest, EverySetIsListedWithItsRoundsAndProgressTheStandardSetSelected) {
    // Marking round index 2 complete for Classic is what makes its line show 3 in the completed
    // column below.
    m_Stats.GetCurrentPlayer()->GetStatsForRoundSet(m_pSets->FindNoFail("Classic"))->SetRoundWasCompleted(2);
    CSelectRoundSetMenu* menu = Open();
    EXPECT_STREQ(menu->GetTitleASCII(), "Select Round Set");
    // Opened without withNew, the page has no New button.
    EXPECT_EQ(menu->GetNewButton(), nullptr);
    // The standard set first by its rank; the others by name. Nothing completed shows 1.
    EXPECT_EQ(Lines(menu), "Brixelon Deep Realms Standard\t30\t1\n"
                           "Classic\t4\t3\n"
                           "My Lagoon\t1\t1\n"
                           "Sample Set\t12\t1\n"
                           "Workshop Sample\t12\t1\n");
    // No choice was stored for the player, so the page selects the standard set.
    EXPECT_EQ(menu->GetSelectedSet(), m_pSets->FindNoFail("Brixelon Deep Realms Standard"));
    EXPECT_TRUE(OnDiskHere("Roundsets.dat"));               // the summaries saved once filled
    EXPECT_EQ(menu->GetHeader()->GetNumColumns(), 3u);
    EXPECT_STREQ(menu->GetHeader()->GetColumnName(2).GetCharPtr(), "Completed");

    // Rank 1 stays first whichever column sorts, in either direction.
    for (uint32_t column = 0; column < 3; ++column)
        for (int turn = 0; turn < 2; ++turn) {
            const CRect& header = menu->GetHeader()->GetScreenRect();
            // Ten pixels past the column's left edge, so the click lands inside that column's
            // heading rather than on a border.
            const int x = header.left + menu->GetHeader()->GetColumnX(column) + 10;
            Click(kMouseButtonLeft, x, (header.top + header.bottom) / 2);
            Tick();
            // rfind with position 0 only matches at the start, so this checks that the first line
            // begins with the standard set's name.
            EXPECT_EQ(Line(menu, 0).rfind("Brixelon Deep Realms Standard", 0), 0u) << column << " " << turn;
        }
}

TEST_F(RoundSetMenuTest, AChoiceGoesOnToTheNewGameOrResumeMenuOrClosesWithOneSet) {
    const struct { const char* name; const char* set; bool suspended; const char* opens; } cases[] = {
        {"two or more sets", "Classic", false, "New Game"},
        {"a suspended game", "Classic", true, "Resume Game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayerStatsForRoundSet* record = m_Stats.GetCurrentPlayer()->GetStatsForRoundSet(m_pSets->FindNoFail(c.set));
        // Setting null in the first case clears any suspended game, so only the second case takes
        // the resume path.
        record->SetSuspendedGame(c.suspended ? new CSuspendedGameStats : nullptr);
        CSelectRoundSetMenu* menu = Open();
        Select(menu, c.set);
        // Enter on the focused list chooses the selected row.
        Type(SDLK_RETURN, '\r');                            // Enter on the list
        // Two ticks, so both the choice and the page it opens have run before the checks.
        Tick(2);
        EXPECT_EQ(m_Stats.GetRoundSetSelected(), uint32_t(m_pSets->FindNoFail(c.set)));
        EXPECT_TRUE(IsOpen(c.opens));
        EXPECT_FALSE(menu->IsVisible());                    // hidden behind the next page
        // Each case closes every window, so the next Open starts with the page alone.
        Screen()->CloseAllChildren();
        Tick();
    }

    // A command to run instead: the page closes after it.
    int runs = 0;
    CSelectRoundSetMenu* menu = Open();
    menu->SetRoundChangedCommand(new CCountingCommand(&runs));
    Select(menu, "Sample Set");
    Press(menu->GetSelectButton());
    // The command ran during Press's tick, before the page has closed.
    EXPECT_EQ(runs, 1);
    Tick();
    EXPECT_FALSE(IsOpen("Select Round Set"));
    EXPECT_FALSE(IsOpen("New Game"));

    // Only the player's own set: the choice just closes the page.
    BuildSets("Resources/Backgrounds");
    ASSERT_EQ(m_pSets->GetNumItems(), 1u);
    // Stored first, so the page opens with Lagoon already chosen.
    m_Stats.SetRoundSetSelected("./Rounds/Lagoon");
    menu = Open();
    Select(menu, "./Rounds/Lagoon");
    Press(menu->GetSelectButton());
    Tick();
    EXPECT_FALSE(IsOpen("Select Round Set"));
    EXPECT_FALSE(IsOpen("New Game"));
}

// By keyboard alone the page is left as it is entered: Escape closes it and
// the page it hid comes back, with the list or a button in front.
TEST_F(RoundSetMenuTest, EscapeLeavesThePageForTheOneItHid) {
    for (bool onButton : {false, true}) {
        SCOPED_TRACE(onButton ? "a button in front" : "the list in front");
        CMenuWindow* before = new CMenuWindow(Screen(), "Select Player");
        Screen()->OpenWindow(before, kWinPosCentered);
        CSelectRoundSetMenu* menu = new CSelectRoundSetMenu(Screen(), true);
        // The player page is hidden behind the set page, which is what Escape has to bring back.
        before->HideThisAndOpen(menu, true);
        Tick();
        if (onButton)
            menu->ActivateChild(menu->GetSelectButton());
        Type(SDLK_ESCAPE, 27);
        Tick(2);
        EXPECT_FALSE(IsOpen("Select Round Set"));
        EXPECT_TRUE(IsOpen("Select Player"));
        EXPECT_TRUE(before->IsVisible());
        Screen()->CloseAllChildren();
        Tick();
    }
}

TEST_F(RoundSetMenuTest, DeletingAPlayersSetResetsEveryPlayerWhoChoseItOnlyTheirOwnSetsGo) {
    // Each player's choice is stored for the current player, which after AddPlayer is the one just
    // added, so both players end up choosing Lagoon.
    m_Stats.AddPlayer("Diver");
    m_Stats.SetRoundSetSelected("./Rounds/Lagoon");
    m_Stats.AddPlayer("Pilot");
    m_Stats.SetRoundSetSelected("./Rounds/Lagoon");         // current: Pilot
    CSelectRoundSetMenu* menu = Open();
    EXPECT_EQ(menu->GetSelectedSet(), m_pSets->FindNoFail("./Rounds/Lagoon"));

    Select(menu, "Classic");                                // a shipped set is refused
    Press(menu->GetDeleteButton());
    CJMessageBox* refused = Box("Delete");
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(BoxText(refused), "The Classic level set cannot be deleted.");
    // Escape closes the refusal box, leaving the page for the next step.
    Type(SDLK_ESCAPE, 27);
    Tick(2);

    Select(menu, "./Rounds/Lagoon");
    Press(menu->GetDeleteButton());
    CJMessageBox* question = Box("Delete Confirmation");
    ASSERT_NE(question, nullptr);
    EXPECT_NE(BoxText(question).find("the \"Lagoon\" round set?"), std::string::npos);
    EXPECT_NE(BoxText(question).find("All the rounds in Lagoon will be erased."), std::string::npos);
    // The confirming button inside the question box is found by its title.
    CJWindow* remove = question->FindChildNamed("Delete");
    ASSERT_NE(remove, nullptr);
    Press(remove);
    Tick(2);
    EXPECT_FALSE(OnDiskHere("Rounds/Lagoon.BrixelonDR"));
    EXPECT_EQ(Lines(menu).find("My Lagoon"), std::string::npos);
    const uint32_t standard = uint32_t(m_pSets->FindNoFail("Brixelon Deep Realms Standard"));
    // Each player is made current in turn, since the selected set is read for the current player.
    for (uint32_t player = 0; player < m_Stats.GetNumPlayers(); ++player) {
        m_Stats.SelectCurrentPlayer(player);
        EXPECT_EQ(m_Stats.GetRoundSetSelected(), standard) << player;
    }
    // The page moves its own selection to the standard set as well.
    EXPECT_EQ(menu->GetSelectedSet(), int(standard));
    EXPECT_TRUE(OnDiskHere("Stats.dat"));                   // the players' new choices saved
}

TEST_F(RoundSetMenuTest, TheWebButtonWithoutAnAddressShowsItsToolTip) {
    CSelectRoundSetMenu* menu = Open();
    // With no web address built in, the button explains itself with its tool tip in a box.
    ASSERT_TRUE(menu->GetWebAddress().IsEmpty());           // none is built in
    Press(menu->GetWebButton());
    CJMessageBox* box = Box("Download");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), "Click here to go to our web site and download additional round sets.");
}

TEST_F(RoundSetMenuTest, ANewSetHasTenOpenRoundsUnderItsTrimmedNameAndTakenNamesAreRefused) {
    CSelectRoundSetMenu* menu = Open(true);
    ASSERT_NE(menu->GetNewButton(), nullptr);
    const struct { const char* typed; const char* error; } refused[] = {
        {"   ", "You must specify a file name."},
        {"Lagoon", "Can not create file.  File with same name already exists."},
        {"classic", "Can not create file.  File with same name already exists."},   // another folder, same key
    };
    for (const auto& c : refused) {
        Press(menu->GetNewButton());
        CNewRoundSetDialog* dialog = static_cast<CNewRoundSetDialog*>(Screen()->FindChildNamed("New Round Set"));
        ASSERT_NE(dialog, nullptr) << c.typed;
        // SetTitle puts the text in directly, past the typing filter, so names the filter would
        // let through can be tested at the save step.
        dialog->GetNameEdit()->SetTitle(CJString(c.typed));
        Press(dialog->GetSaveButton());
        CJMessageBox* box = Box("Error");
        ASSERT_NE(box, nullptr) << c.typed;
        EXPECT_EQ(BoxText(box), c.error) << c.typed;
        EXPECT_TRUE(IsOpen("New Round Set")) << c.typed;     // the dialog stays
        // The box is closed before the dialog, and two ticks let both go before the next round of
        // the loop.
        box->Close();
        dialog->Close();
        Tick(2);
    }

    Press(menu->GetNewButton());
    CNewRoundSetDialog* dialog = static_cast<CNewRoundSetDialog*>(Screen()->FindChildNamed("New Round Set"));
    ASSERT_NE(dialog, nullptr);
    // Each character is typed as a key; of these, only "a" and "b" are accepted.
    for (const char* typed : {"a", "/", ":", "*", "?", "|", "b"})
        Type(SDLKey(typed[0]), uint16_t(typed[0]));
    Tick();
    EXPECT_STREQ(dialog->GetNameEdit()->GetTitleJ().GetCharPtr(), "ab");   // refused characters never enter
    // The spaces around the name are trimmed, so the file is "Rounds/Reef Run.BrixelonDR".
    dialog->GetNameEdit()->SetTitle(CJString("  Reef Run  "));
    Type(SDLK_RETURN, '\r');
    Tick(2);
    EXPECT_FALSE(IsOpen("New Round Set"));
    ASSERT_TRUE(OnDiskHere("Rounds/Reef Run.BrixelonDR"));
    const int index = m_pSets->Find("./Rounds/Reef Run");
    ASSERT_GE(index, 0);
    CRoundSet* made = m_pSets->GetObject(uint32_t(index));
    // Ten rounds, the first taken from the "Template" round.
    EXPECT_EQ(made->GetNumItems(), 10u);
    EXPECT_STREQ(made->GetRound(0)->GetDisplayName().c_str(), "Template");
    CPlayerStatsForRoundSet* record = m_Stats.GetCurrentPlayer()->GetStatsForRoundSet(index);
    // All ten rounds of the new set count as completed, which is why its line reads "Reef
    // Run\t10\t10".
    for (uint32_t round = 0; round < 10; ++round)
        EXPECT_TRUE(record->GetWasRoundCompleted(round)) << round;
    EXPECT_TRUE(OnDiskHere("Stats.dat"));
    EXPECT_NE(Lines(menu).find("Reef Run\t10\t10"), std::string::npos);
    // Making a set lists it but leaves the player's choice where it was.
    EXPECT_EQ(menu->GetSelectedSet(), m_pSets->FindNoFail("Brixelon Deep Realms Standard"));  // listed, not chosen
}

// A name past ASCII, Latin-1 or wider, is the set file's name in UTF-8; the
// list shows it as typed, and the same name again is taken.
TEST_F(RoundSetMenuTest, ANewSetNamedPastASCIIIsAFileNamedInUtf8ListedAsTyped) {
    CSelectRoundSetMenu* menu = Open(true);
    const struct { const char* name; std::vector<unsigned short> typed; const char* file; } cases[] = {
        {"Latin-1", {'Z', 'o', 0xEB, ' ', 0xD8, 'r', 's', 't', 'e', 'd'}, "Zo\xC3\xAB \xC3\x98rsted"},
        {"past Latin-1", {0x141, 0xF3, 'd', 0x17A, ' ', 0x661F}, "\xC5\x81\xC3\xB3" "d\xC5\xBA \xE6\x98\x9F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned short> units = c.typed;
        // CJString reads up to a zero unit, so one is appended to end the text.
        units.push_back(0);
        const CJString typed(units.data());
        // The second pass types the same name again, which must now be refused as taken.
        for (bool again : {false, true}) {
            Press(menu->GetNewButton());
            CNewRoundSetDialog* dialog = static_cast<CNewRoundSetDialog*>(Screen()->FindChildNamed("New Round Set"));
            ASSERT_NE(dialog, nullptr);
            dialog->GetNameEdit()->SetTitle(typed);
            Press(dialog->GetSaveButton());
            if (again) {
                CJMessageBox* box = Box("Error");
                ASSERT_NE(box, nullptr) << "the name is taken";
                EXPECT_EQ(BoxText(box), "Can not create file.  File with same name already exists.");
                box->Close();
                dialog->Close();
                Tick(2);
                continue;
            }
            EXPECT_FALSE(IsOpen("New Round Set"));
            EXPECT_TRUE(OnDiskHere((std::string("Rounds/") + c.file + ".BrixelonDR").c_str()));
            // The set is looked up by its UTF-8 file name, the bytes written in the case table.
            const int set = m_pSets->FindByFileName(CJString(c.file));
            ASSERT_GE(set, 0);
            EXPECT_EQ(m_pSets->GetObject(uint32_t(set))->GetName().Compare(typed), 0) << "the set's name is the text";
            const int item = menu->GetItems().Find(unsigned(set));
            ASSERT_GE(item, 0) << "listed";
            const CJString line(menu->GetItems().GetJString(uint32_t(item)));
            // The first typed.GetLen() characters must equal the name, and the very next one must
            // be the tab before the round count.
            EXPECT_EQ(line.Mid(0, typed.GetLen()).Compare(typed), 0) << "the line starts with the name as typed";
            EXPECT_EQ(line.GetCharacter(typed.GetLen()), '\t');
        }
    }
}

// By eye, under the shipped theme: the header over five sets, the standard set
// selected, and the buttons in a row below.
TEST_F(RoundSetMenuTest, ThePictureUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    // The fixture's own dialog is hidden so it doesn't show in the picture.
    m_pDialog->ShowWindow(false, kKeepActivation);
    Screen()->SetSkinTheme(theme);
    // With the pointer in the corner, no button is drawn in its hover look.
    MoveTo(1, 1);                                           // no button under the pointer
    CSelectRoundSetMenu* menu = Open(true);
    // A fixed position, so the cut-out matches the golden picture whatever the screen size.
    menu->SetXYPos(40, 40);
    Tick(3);
    Draw();
    const CRect& at = menu->GetScreenRect();
    // Cuts out the menu with a ten-pixel margin on each side; an empty string from the comparison
    // means the pictures match.
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 10, at.top - 10, at.Width() + 20, at.Height() + 20),
                                "tests/shell/golden/round_set_menu_brixelon.png"), "");
}

// ---- The player's damaged files --------------------------------------------------------------

namespace {

// Keeps every damaged-file message told to the player.
class CDamagedFileNotices : public CEngineNotices {
public:
    // Each message is kept in the order it was told, so a test can count them and search their
    // text.
    void ShowDamagedFileMessage(const char* text) override { m_Messages.push_back(text); }
    std::vector<std::string> m_Messages;
};

enum CDamage { kGarbage, kCutQuarter, kCutHalf, kCutThreeQuarters, kUnknownClass, kHugeCount, kLyingRecord };
const struct { CDamage how; const char* name; } kDamages[] = {
    {kGarbage, "garbage bytes"},
    {kCutQuarter, "cut at a quarter"},
    {kCutHalf, "cut at half"},
    {kCutThreeQuarters, "cut at three quarters"},
    {kUnknownClass, "an unknown class"},
    {kHugeCount, "a count of 99,999,999 and nothing after"},
    {kLyingRecord, "a compression record whose length lies"},
};

// A missing file reads as an empty string rather than failing.
std::string ReadWhole(const char* name) {
    std::string bytes;
    if (FILE* f = fopen(name, "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        fclose(f);
    }
    return bytes;
}

// The ASSERT returns from this function only; the folder listings are dropped so the new file is
// seen.
void WriteWhole(const char* name, const std::string& bytes) {
    FILE* f = fopen(name, "wb");
    ASSERT_NE(f, nullptr) << name;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    ForgetFolderListings();
}

// The text inside a compression record as the system's compressor writes it.
std::string Compressed(const std::string& text) {
    // The compressor writes into a memory buffer reached through a CFile; the bytes are copied out
    // before the file is closed.
    CMemFileBuf* buffer = new CMemFileBuf;
    CFile file;
    file.Open(buffer, kFileWrite);
    CZLibCompressor compressor;
    // Level 6; a return of 1 is taken as success.
    EXPECT_EQ(compressor.CompressAndWrite(&file, reinterpret_cast<const unsigned char*>(text.data()), text.size(), 6), 1);
    std::string record(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength());
    file.Close();
    return record;
}

// A good file (its text, and the class name one of its objects names) broken so.
std::string Damaged(const std::string& text, const char* innerClass, CDamage how) {
    switch (how) {
    case kGarbage: {
        // Bytes of the same length as the good file, from a fixed starting state, so every run
        // writes the same garbage; each byte is the state's top eight bits.
        std::string bytes(text.size(), '\0');
        uint32_t state = 0x2545F491u;
        for (char& c : bytes) {
            state = state * 1103515245u + 12345u;
            c = char(state >> 24);
        }
        return bytes;
    }
    // For a 100-byte file the three cuts keep 25, 50 and 75 bytes.
    case kCutQuarter: return text.substr(0, text.size() / 4);
    case kCutHalf: return text.substr(0, text.size() / 2);
    case kCutThreeQuarters: return text.substr(0, text.size() * 3 / 4);
    case kUnknownClass: {
        std::string bad = text;
        const std::string name(innerClass);
        // Every occurrence of the class name is replaced; the EXPECT below checks there was at
        // least one.
        for (size_t at = bad.find(name); at != std::string::npos; at = bad.find(name, at + 1))
            bad.replace(at, name.size(), "CNoClassOfThisName");
        EXPECT_NE(bad, text) << innerClass;
        return bad;
    }
    case kHugeCount: {
        // Keeps the text up to the first count, then ends with "Item Count=99999999" and nothing
        // after, so a reader that trusts the count finds no items to read.
        const size_t at = text.find("Item Count=");
        EXPECT_NE(at, std::string::npos) << "the good file holds no count";
        return text.substr(0, at) + "Item Count=99999999";
    }
    case kLyingRecord: {
        std::string record = Compressed(text);
        // For a 300-byte record the claimed length is 1300, well past what the file holds.
        const uint32_t claimed = uint32_t(record.size()) + 1000;    // more than the file holds
        // The four bytes after the first are overwritten with the claimed length, lowest byte
        // first.
        for (int i = 0; i < 4; ++i)
            record[1 + i] = char(claimed >> (8 * i));
        return record;
    }
    }
    return text;
}

// A player's set of two rounds under the display name "Reef Run"; written as
// "Rounds/Reef.BrixelonDR", it would be listed as "Reef Run\t2\t1".
const char kTwoRoundSet[] = "CRoundSetUserMade\r\n{\r\n\tDisplay Name=Reef Run\r\n\tRound List=Array\r\n\t{\r\n"
                            "\t\tItem Count=2\r\n"
                            "\t\tRound=CBrickLayout\r\n\t\t{\r\n\t\t\tDisplay Name=One\r\n\t\t}\r\n"
                            "\t\tRound=CBrickLayout\r\n\t\t{\r\n\t\t\tDisplay Name=Two\r\n\t\t}\r\n\t}\r\n}\r\n";

} // namespace

// Each kind of the player's files, broken each way: the page still opens with
// every other set, the file is kept beside under its ".damaged" name exactly
// as it was, the player is told once naming it, and the next start tells nothing.
TEST_F(RoundSetMenuTest, ADamagedFileOfThePlayersIsSetAsideTheGameGoesOnWithoutItAndThePlayerIsToldOnce) {
    CDamagedFileNotices notices;
    CEngineNotices* previousNotices = SetEngineNotices(&notices);

    // The good files, as plain text.
    CStats players;
    // Three players written out as text give a good statistics file to break.
    players.ResetToDefault();
    players.AddPlayer("Anonymous Guest");
    players.AddPlayer("Ann");
    players.AddPlayer("Bo");
    ASSERT_TRUE(players.WriteAscii("Stats.dat", kFileNativePath));
    const std::string statsText = ReadWhole("Stats.dat");
    // Filling summaries for two sets gives the written cache file objects of the class the
    // unknown-class damage renames.
    m_Cache.GetInfoForRoundSet(uint32_t(m_pSets->FindNoFail("Classic")));
    m_Cache.GetInfoForRoundSet(uint32_t(m_pSets->FindNoFail("Sample Set")));
    ASSERT_TRUE(m_Cache.WriteAscii("Roundsets.dat", kFileNativePath));
    const std::string cacheText = ReadWhole("Roundsets.dat");
    // Removed so each case below starts with only its one damaged file on disk.
    unlink("Stats.dat");
    unlink("Roundsets.dat");

    const struct {
        const char* file;
        const std::string text;
        const char* innerClass;
        const char* left;                       // a line of the page that goes with the file
    } kinds[] = {
        {"Rounds/Reef.BrixelonDR", kTwoRoundSet, "CBrickLayout", "Reef Run\t2\t1"},
        {"Roundsets.dat", cacheText, "CRoundSetInfoCacheItem", nullptr},
        {"Stats.dat", statsText, "CPlayerStats", nullptr},
    };
    for (const auto& kind : kinds) {
        for (const auto& damage : kDamages) {
            SCOPED_TRACE(std::string(kind.file) + ", " + damage.name);
            const std::string bad = Damaged(kind.text, kind.innerClass, damage.how);
            WriteWhole(kind.file, bad);
            notices.m_Messages.clear();

            // The start: statistics, summaries, the list of sets; then the page.
            ASSERT_FALSE(m_Stats.Load());
            EXPECT_EQ(m_Stats.GetNumPlayers(), 1u);         // none but the guest
            // Whichever way Load turns out, a failed load must leave no summary behind.
            const bool cacheRead = m_Cache.Load();
            BuildSets("Resources");
            if (!cacheRead) {
                EXPECT_EQ(m_Cache.GetNumItems(), 0u);
            }
            // The Reef set is never listed: either its file is the damaged one, or it was moved
            // aside in an earlier case.
            EXPECT_LT(m_pSets->Find("./Rounds/Reef"), 0);
            CSelectRoundSetMenu* menu = Open();
            const std::string lines = Lines(menu);
            EXPECT_NE(lines.find("My Lagoon\t1\t1\n"), std::string::npos) << lines;
            // Classic shows 1 because the fresh statistics hold no completed round.
            EXPECT_NE(lines.find("Classic\t4\t1\n"), std::string::npos) << lines;
            if (kind.left) {
                EXPECT_EQ(lines.find(kind.left), std::string::npos) << lines;
            }
            Screen()->CloseAllChildren();
            Tick();

            const std::string aside = std::string(kind.file) + ".damaged";
            // The file set aside holds exactly the damaged bytes.
            EXPECT_EQ(ReadWhole(aside.c_str()), bad);
            ASSERT_EQ(notices.m_Messages.size(), 1u);
            EXPECT_NE(notices.m_Messages[0].find("\"" + std::string(kind.file) + "\""), std::string::npos)
                << notices.m_Messages[0];
            EXPECT_NE(notices.m_Messages[0].find("\"" + aside + "\""), std::string::npos) << notices.m_Messages[0];

            // The next start meets nothing damaged.
            notices.m_Messages.clear();
            m_Stats.Load();
            m_Cache.Load();
            BuildSets("Resources");
            // Building and deleting a page with no parent runs what the page reads on opening,
            // without showing anything.
            delete new CSelectRoundSetMenu(nullptr, false);
            EXPECT_TRUE(notices.m_Messages.empty()) << notices.m_Messages[0];
            // The set-aside file and both data files are removed, so the next case starts clean.
            unlink(aside.c_str());
            unlink("Stats.dat");
            unlink("Roundsets.dat");
        }
    }
    // The previous notices are restored, so later tests report to them again.
    SetEngineNotices(previousNotices);
}

// A player's set that reads but holds no round is no set to play: set aside as well.
TEST_F(RoundSetMenuTest, APlayersSetOfNoRoundIsSetAsideAndNotListed) {
    CDamagedFileNotices notices;
    CEngineNotices* previousNotices = SetEngineNotices(&notices);
    // It reads as a set but has no round list.
    const std::string empty = "CRoundSetUserMade\r\n{\r\n\tDisplay Name=Empty\r\n}\r\n";
    WriteWhole("Rounds/Empty.BrixelonDR", empty);
    BuildSets("Resources");
    EXPECT_LT(m_pSets->Find("./Rounds/Empty"), 0);
    EXPECT_GE(m_pSets->Find("./Rounds/Lagoon"), 0);
    // The empty set is set aside just as a damaged file would be, byte for byte.
    EXPECT_EQ(ReadWhole("Rounds/Empty.BrixelonDR.damaged"), empty);
    ASSERT_EQ(notices.m_Messages.size(), 1u);
    EXPECT_NE(notices.m_Messages[0].find("\"Rounds/Empty.BrixelonDR\""), std::string::npos) << notices.m_Messages[0];
    SetEngineNotices(previousNotices);
}
