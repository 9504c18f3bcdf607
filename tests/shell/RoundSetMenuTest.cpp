// The round-set menu and the new-set dialog over the shipped round sets and a
// player's own sets in "./Rounds/", driven by pushed input: the lines and
// their order, where a choice goes, deleting, the web button, and making a
// new set.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/RoundList.h"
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

CMenuWindow* MakeNewGameMenu(const CJWindow* parent) { return new CMenuWindow(parent, "New Game"); }
CMenuWindow* MakeResumeGameMenu(const CJWindow* parent) { return new CMenuWindow(parent, "Resume Game"); }

// Counts its runs.
class CCountingCommand : public CCommand {
public:
    explicit CCountingCommand(int* runs) : m_pRuns(runs) {}
    void Execute() override { ++*m_pRuns; }
    int* m_pRuns;
};

const char kUserSet[] = "CRoundSetUserMade\r\n{\r\n\tDisplay Name=%s\r\n\tRound List=Array\r\n\t{\r\n"
                        "\t\tRound=CBrickLayout\r\n\t\t{\r\n\t\t\tDisplay Name=One\r\n\t\t}\r\n\t}\r\n}\r\n";

class RoundSetMenuTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        char pattern[] = "/tmp/brix-roundsets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        char previous[4096];
        ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
        m_Previous = previous;
        ASSERT_EQ(chdir(m_Root.c_str()), 0);
        ForgetFolderListings();
        WriteUserSet("Lagoon", "My Lagoon");
        BuildBrickSampleLists();                            // the "Template" round and what it names
        CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
        ForgetUserMadeSetsCompressionChoice();
        ForgetReportedFailedSave();
        m_PreviousNewGameMaker = CSelectRoundSetMenu::SetNewGameMenuMaker(MakeNewGameMenu);
        m_PreviousResumeMaker = CSelectRoundSetMenu::SetResumeGameMenuMaker(MakeResumeGameMenu);
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_pPreviousCache = CRoundSetInfoCache::Replace(&m_Cache);
        m_Stats.Load();
        BuildSets("Resources");
    }
    void TearDown() override {
        Screen()->CloseAllChildren();
        Tick();
        delete m_pSets;
        CRoundSetInfoCache::Replace(m_pPreviousCache);
        CStats::Replace(m_pPreviousStats);
        CSelectRoundSetMenu::SetNewGameMenuMaker(m_PreviousNewGameMaker);     // the pages' own makers again
        CSelectRoundSetMenu::SetResumeGameMenuMaker(m_PreviousResumeMaker);
        CRoundList::Instance().RemoveAll();
        CBackgroundDefinitionList::Instance().UnloadAllItems();
        FreeBrickSampleLists();
        CGeneralObjectArray::Instance().RemoveAll();        // later tests add their own general objects
        ForgetUserMadeSetsCompressionChoice();
        EXPECT_EQ(chdir(m_Previous.c_str()), 0);
        ForgetFolderListings();
        const std::string command = "rm -rf '" + m_Root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
        ControlFixture::TearDown();
        RearmSharedLists();
    }

    static void WriteUserSet(const char* file, const char* name) {
        CFile::CreateFolderRecursive("./Rounds", kFileNativePath);
        char text[512];
        snprintf(text, sizeof(text), kUserSet, name);
        FILE* f = fopen((std::string("Rounds/") + file + ".BrixelonDR").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs(text, f);
        fclose(f);
        ForgetFolderListings();
    }

    // The sets under that folder of the data and the player's own.
    void BuildSets(const char* root) {
        delete m_pSets;
        m_Cache.ResetToDefault();
        m_pSets = new CRoundSetList;
        m_pSets->BuildObjectList("Round Sets", root, 0);
    }

    CSelectRoundSetMenu* Open(bool withNew = false) {
        CSelectRoundSetMenu* menu = new CSelectRoundSetMenu(Screen(), withNew);
        Screen()->OpenWindow(menu, kWinPosCentered);
        Tick();
        return menu;
    }

    static std::string Line(CSelectRoundSetMenu* menu, uint32_t line) {
        return menu->GetList()->GetItemText(line).GetCharPtr();
    }
    static std::string Lines(CSelectRoundSetMenu* menu) {
        std::string lines;
        for (uint32_t i = 0; i < menu->GetList()->GetNumLines(); ++i)
            lines += Line(menu, i) + "\n";
        return lines;
    }
    void Select(CSelectRoundSetMenu* menu, const char* entry) {
        const int item = menu->GetItems().Find(unsigned(m_pSets->FindNoFail(entry)));
        ASSERT_GE(item, 0) << entry;
        menu->GetList()->SetCurSel(uintptr_t(item), kDoNotNotifyParent);
    }
    void Press(CJWindow* button) {
        const CRect& at = button->GetScreenRect();
        Click(kMouseButtonLeft, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
        Tick();
    }
    CJMessageBox* Box(const char* title) {
        return static_cast<CJMessageBox*>(Screen()->FindChildNamed(title));
    }
    // The box's text, its wrapping undone.
    static std::string BoxText(CJMessageBox* box) {
        std::string text = box->GetTextWindow()->GetTitleJ().GetCharPtr();
        for (char& c : text)
            if (c == '\n' || c == '\r')
                c = ' ';
        return text;
    }
    bool IsOpen(const char* title) { return Screen()->FindChildNamed(title) != nullptr; }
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
    m_Stats.GetCurrentPlayer()->GetStatsForRoundSet(m_pSets->FindNoFail("Classic"))->SetRoundWasCompleted(2);
    CSelectRoundSetMenu* menu = Open();
    EXPECT_STREQ(menu->GetTitleASCII(), "Select Round Set");
    EXPECT_EQ(menu->GetNewButton(), nullptr);
    // The standard set first by its rank; the others by name. Nothing completed shows 1.
    EXPECT_EQ(Lines(menu), "Brixelon Deep Realms Standard\t30\t1\n"
                           "Classic\t4\t3\n"
                           "My Lagoon\t1\t1\n"
                           "Sample Set\t12\t1\n"
                           "Workshop Sample\t12\t1\n");
    EXPECT_EQ(menu->GetSelectedSet(), m_pSets->FindNoFail("Brixelon Deep Realms Standard"));
    EXPECT_TRUE(OnDiskHere("Roundsets.dat"));               // the summaries saved once filled
    EXPECT_EQ(menu->GetHeader()->GetNumColumns(), 3u);
    EXPECT_STREQ(menu->GetHeader()->GetColumnName(2).GetCharPtr(), "Completed");

    // Rank 1 stays first whichever column sorts, in either direction.
    for (uint32_t column = 0; column < 3; ++column)
        for (int turn = 0; turn < 2; ++turn) {
            const CRect& header = menu->GetHeader()->GetScreenRect();
            const int x = header.left + menu->GetHeader()->GetColumnX(column) + 10;
            Click(kMouseButtonLeft, x, (header.top + header.bottom) / 2);
            Tick();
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
        record->SetSuspendedGame(c.suspended ? new CSuspendedGameStats : nullptr);
        CSelectRoundSetMenu* menu = Open();
        Select(menu, c.set);
        Type(SDLK_RETURN, '\r');                            // Enter on the list
        Tick(2);
        EXPECT_EQ(m_Stats.GetRoundSetSelected(), uint32_t(m_pSets->FindNoFail(c.set)));
        EXPECT_TRUE(IsOpen(c.opens));
        EXPECT_FALSE(menu->IsVisible());                    // hidden behind the next page
        Screen()->CloseAllChildren();
        Tick();
    }

    // A command to run instead: the page closes after it.
    int runs = 0;
    CSelectRoundSetMenu* menu = Open();
    menu->SetRoundChangedCommand(new CCountingCommand(&runs));
    Select(menu, "Sample Set");
    Press(menu->GetSelectButton());
    EXPECT_EQ(runs, 1);
    Tick();
    EXPECT_FALSE(IsOpen("Select Round Set"));
    EXPECT_FALSE(IsOpen("New Game"));

    // Only the player's own set: the choice just closes the page.
    BuildSets("Resources/Backgrounds");
    ASSERT_EQ(m_pSets->GetNumItems(), 1u);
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
    Type(SDLK_ESCAPE, 27);
    Tick(2);

    Select(menu, "./Rounds/Lagoon");
    Press(menu->GetDeleteButton());
    CJMessageBox* question = Box("Delete Confirmation");
    ASSERT_NE(question, nullptr);
    EXPECT_NE(BoxText(question).find("the \"Lagoon\" round set?"), std::string::npos);
    EXPECT_NE(BoxText(question).find("All the rounds in Lagoon will be erased."), std::string::npos);
    CJWindow* remove = question->FindChildNamed("Delete");
    ASSERT_NE(remove, nullptr);
    Press(remove);
    Tick(2);
    EXPECT_FALSE(OnDiskHere("Rounds/Lagoon.BrixelonDR"));
    EXPECT_EQ(Lines(menu).find("My Lagoon"), std::string::npos);
    const uint32_t standard = uint32_t(m_pSets->FindNoFail("Brixelon Deep Realms Standard"));
    for (uint32_t player = 0; player < m_Stats.GetNumPlayers(); ++player) {
        m_Stats.SelectCurrentPlayer(player);
        EXPECT_EQ(m_Stats.GetRoundSetSelected(), standard) << player;
    }
    EXPECT_EQ(menu->GetSelectedSet(), int(standard));
    EXPECT_TRUE(OnDiskHere("Stats.dat"));                   // the players' new choices saved
}

TEST_F(RoundSetMenuTest, TheWebButtonWithoutAnAddressShowsItsToolTip) {
    CSelectRoundSetMenu* menu = Open();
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
        dialog->GetNameEdit()->SetTitle(CJString(c.typed));
        Press(dialog->GetSaveButton());
        CJMessageBox* box = Box("Error");
        ASSERT_NE(box, nullptr) << c.typed;
        EXPECT_EQ(BoxText(box), c.error) << c.typed;
        EXPECT_TRUE(IsOpen("New Round Set")) << c.typed;     // the dialog stays
        box->Close();
        dialog->Close();
        Tick(2);
    }

    Press(menu->GetNewButton());
    CNewRoundSetDialog* dialog = static_cast<CNewRoundSetDialog*>(Screen()->FindChildNamed("New Round Set"));
    ASSERT_NE(dialog, nullptr);
    for (const char* typed : {"a", "/", ":", "*", "?", "|", "b"})
        Type(SDLKey(typed[0]), uint16_t(typed[0]));
    Tick();
    EXPECT_STREQ(dialog->GetNameEdit()->GetTitleJ().GetCharPtr(), "ab");   // refused characters never enter
    dialog->GetNameEdit()->SetTitle(CJString("  Reef Run  "));
    Type(SDLK_RETURN, '\r');
    Tick(2);
    EXPECT_FALSE(IsOpen("New Round Set"));
    ASSERT_TRUE(OnDiskHere("Rounds/Reef Run.BrixelonDR"));
    const int index = m_pSets->Find("./Rounds/Reef Run");
    ASSERT_GE(index, 0);
    CRoundSet* made = m_pSets->GetObject(uint32_t(index));
    EXPECT_EQ(made->GetNumItems(), 10u);
    EXPECT_STREQ(made->GetRound(0)->GetDisplayName().c_str(), "Template");
    CPlayerStatsForRoundSet* record = m_Stats.GetCurrentPlayer()->GetStatsForRoundSet(index);
    for (uint32_t round = 0; round < 10; ++round)
        EXPECT_TRUE(record->GetWasRoundCompleted(round)) << round;
    EXPECT_TRUE(OnDiskHere("Stats.dat"));
    EXPECT_NE(Lines(menu).find("Reef Run\t10\t10"), std::string::npos);
    EXPECT_EQ(menu->GetSelectedSet(), m_pSets->FindNoFail("Brixelon Deep Realms Standard"));  // listed, not chosen
}

// By eye, under the shipped theme: the header over five sets, the standard set
// selected, and the buttons in a row below.
TEST_F(RoundSetMenuTest, ThePictureUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->ShowWindow(false, kKeepActivation);
    Screen()->SetSkinTheme(theme);
    MoveTo(1, 1);                                           // no button under the pointer
    CSelectRoundSetMenu* menu = Open(true);
    menu->SetXYPos(40, 40);
    Tick(3);
    Draw();
    const CRect& at = menu->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 10, at.top - 10, at.Width() + 20, at.Height() + 20),
                                "tests/shell/golden/round_set_menu_brixelon.png"), "");
}
