// Every page, dialog, menu and pop-up of the program opened over the shipped
// "Brixelon" skin in an 800 x 600 screen, each held to the layout rules
// (LayoutCheck.h): the main menu and each shell page, each options dialog
// (the user manual opens in the desktop's browser, not in the game),
// the statistics tabs, the pause page, each editor window, every menu of the
// palette and of the object editor, and each combo's pop-up. The test prints
// every page it visited and every offence by page and window, and fails on any
// offence that is not listed below as intended, with its reason.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/RoundList.h"
#include "editors/BrickToolPalette.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectEditor.h"
#include "editors/RoundSetEditor.h"
#include "framework/EventPump.h"
#include "shell/Brixelon.h"
#include "shell/MainMenu.h"
#include "shell/OptionsMenu.h"
#include "shell/PauseMenu.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetMenu.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "tests/common/FrameClock.h"
#include "tests/common/ProcessWindowPlaces.h"
#include "tests/common/PushedEvents.h"
#include "tests/integration/CaseProgramFolder.h"
#include "tests/integration/LayoutCheck.h"
#include "tests/integration/ShippedGame.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"
#include "windows/ListBox.h"
#include "windows/Menu.h"
#include "windows/PopUpListBox.h"
#include "windows/TabControl.h"

using namespace Integration;
using Layout::SOffence;

namespace {

const float kStep = 1.0f / 60.0f;
const char kCopy[] = "Rounds/Layout Set/First Light";

// An offence as the tables name it: the page, the window (as printed) and the rule.
struct SListed {
    const char* m_Page;
    const char* m_Window;
    const char* m_Rule;
    const char* m_Reason;
};

// Offences kept on purpose.
const SListed kIntended[] = {
    // A frame window's resize grip stands in its bottom-right corner over the client area: the
    // corner of the object editor's tab control under it is border only, and the grip must
    // stay where the hand finds it.
    {"Object Editor on a brick", "Editor > First Light : CBrickNormal > ~CJTabControl", "overlap",
     "the grip in the corner"},
    {"Object Editor on a brick / General", "Editor > First Light : CBrickNormal > ~CJTabControl", "overlap",
     "the grip in the corner"},
    {"Object Editor on a brick / Debug", "Editor > First Light : CBrickNormal > ~CJTabControl", "overlap",
     "the grip in the corner"},
    {"Object Editor on the round", "Editor > First Light : CBrickLayout > ~CJTabControl", "overlap",
     "the grip in the corner"},
    // A point row's spins tuck against their "X:" and "Y:" texts by a fifth of the font's
    // height, over the texts' blank margin only; centred on the page's first row, a spin,
    // taller than the row, has its top border line at the page's edge.
    {"Object Editor on a brick / Debug", "Editor > First Light : CBrickNormal > ~CJTabControl > Debug > 140",
     "overlap", "a spin tucked against its text"},
    {"Object Editor on a brick / Debug", "Editor > First Light : CBrickNormal > ~CJTabControl > Debug > Y:",
     "overlap", "a spin tucked against its text"},
    {"Object Editor on a brick / Debug", "Editor > First Light : CBrickNormal > ~CJTabControl > Debug > 140",
     "outside parent", "the first row's spin border"},
    {"Object Editor on a brick / Debug", "Editor > First Light : CBrickNormal > ~CJTabControl > Debug > 120",
     "outside parent", "the first row's spin border"},
};

bool Matches(const SListed& listed, const SOffence& offence) {
    return listed.m_Page[0] && offence.m_Page == listed.m_Page && offence.m_Window == listed.m_Window &&
           offence.m_Rule == listed.m_Rule;
}

class EveryPageLayout : public ::testing::Test {
protected:
    void SetUp() override {
        m_pFolder.reset(new CCaseProgramFolder("every-page-layout", {"Rounds", "Round Sets"}));
        m_pFolder->CopyResource("Rounds/Sample Set/01 First Light.Brixelon", std::string(kCopy) + ".Brixelon");
        m_pFolder->WriteStandardRoundSet({kCopy});
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.GetCurrentPlayer();
        m_Stats.AddPlayer("Marina");
        m_pGame.reset(new CProgramGame(m_pFolder->Folder()));
        m_pPlaces.reset(new CProcessWindowPlaces("Every Page Layout"));
        const int index = CRoundList::Instance().Find(kCopy);
        ASSERT_GE(index, 0);
        m_pRound = CRoundList::Instance().GetObject(uint32_t(index));
        m_Set.AddRound(m_pRound);
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set);
        SDL_SetModState(KMOD_NONE);
        m_ShowedFocus = CJWindow::ShowFocusRect;
        CJWindow::ShowFocusRect = false;
    }
    void TearDown() override {
        CBrickLayoutEditorWindow::Deactivate();
        CStatsDisplayWindow::CloseOpen();
        m_pGame.reset();
        m_pPlaces.reset();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        m_pFolder.reset();
        SDL_SetModState(KMOD_NONE);
        CJWindow::ShowFocusRect = m_ShowedFocus;
    }

    CJWindow* Root() const { return m_pGame->GetRootJWindow(); }
    CJWindow* Front() const { return Root() ? Root()->GetFirstChild() : nullptr; }
    CBrickLayoutEditorWindow* Editor() const { return CBrickLayoutEditorWindow::pBrickLayoutEditorWindow; }

    // Frames as the program runs them.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            CFrameClock::Advance();
            ProcessSystemEvents();
            m_pGame->Update(kStep);
            m_pGame->Draw();
        }
    }
    void Key(SDLKey sym, uint16_t unicode = 0, SDLMod mod = KMOD_NONE) {
        SDL_SetModState(mod);
        PushTyped(sym, unicode, mod);
        Frame(2);
        SDL_SetModState(KMOD_NONE);
    }
    void Click(const CJWindow* window) {
        const CRect& at = window->GetVisibleScreenRect();
        const uint16_t x = uint16_t((at.left + at.right) / 2), y = uint16_t((at.top + at.bottom) / 2);
        CFrameClock::AdvanceMilliseconds(400);
        PushMotion(x, y);
        Frame();
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        Frame();
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
        Frame(2);
    }

    // The visible window titled so (without '&' marks, padding kept off) at any depth below, or null.
    static CJWindow* Find(const CJWindow* below, const std::string& title) {
        if (!below)
            return nullptr;
        for (CJWindow* child = below->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (!child->IsVisible())
                continue;
            std::string shown = Layout::Shown(child->GetTitleJ());
            const size_t first = shown.find_first_not_of(' '), last = shown.find_last_not_of(' ');
            shown = first == std::string::npos ? std::string() : shown.substr(first, last - first + 1);
            if (shown == title)
                return child;
            if (CJWindow* deeper = Find(child, title))
                return deeper;
        }
        return nullptr;
    }
    // A button pressed as the screen's update presses it; the front page afterwards.
    CJWindow* Press(const CJWindow* below, const std::string& title, int frames = 30) {
        CJWindow* button = Find(below, title);
        EXPECT_NE(button, nullptr) << "no \"" << title << "\" under " << Layout::NameOf(below);
        if (!button)
            return nullptr;
        {
            CJWindow::CDeferredFreeScope update;
            static_cast<CJButton*>(button)->Pressed();
        }
        Frame(frames);
        return Front();
    }
    CJWindow* PressButton(CJButton* button, int frames = 30) {
        EXPECT_NE(button, nullptr);
        if (!button)
            return nullptr;
        {
            CJWindow::CDeferredFreeScope update;
            button->Pressed();
        }
        Frame(frames);
        return Front();
    }
    void CloseFront(int frames = 30) {
        if (CJWindow* front = Front()) {
            CJWindow::CDeferredFreeScope update;
            front->Close();
        }
        Frame(frames);
    }
    static void CloseWindow(CJWindow* window) {
        CJWindow::CDeferredFreeScope update;
        window->Close();
    }

    // The page checked whole, then each of its combos' pop-ups opened, checked and closed.
    void Visit(const std::string& page, CJWindow* window) {
        EXPECT_NE(window, nullptr) << page;
        if (!window) {
            m_Check.NotePage(page + " (not reached)");
            return;
        }
        m_Check.CheckWindow(page, window);
        std::vector<CJComboBox*> combos;
        FindCombos(window, &combos);
        for (CJComboBox* combo : combos) {
            std::string name = page + ": pop-up of " + Layout::NameOf(combo);
            const std::string label = LabelOf(combo);
            if (!label.empty())
                name += " (" + label + ")";
            combo->PopUp();
            Frame(2);
            CJWindow* popUp = combo->GetPopUpList();
            EXPECT_NE(popUp, nullptr) << name;
            if (!popUp)
                continue;
            m_Check.CheckWindow(name, popUp);
            m_Check.CheckPopUpBackdrop(name, popUp, PictureName(name).c_str());
            m_Check.CheckInFront(name, popUp, window);
            combo->ClosePopUp(false);
            Frame(2);
        }
    }
    // The title of the nearest sibling left of the window on its row, as the
    // person reads the control's name; "" with none.
    static std::string LabelOf(const CJWindow* window) {
        const CRect& at = window->GetPos();
        const CJWindow* best = nullptr;
        for (CJWindow* w = window->GetParent()->GetFirstChild(); w; w = w->GetNextSibling()) {
            const CRect& r = w->GetPos();
            if (w == window || !w->IsVisible() || w->GetTitleJ().IsEmpty() || r.right > at.left ||
                r.bottom <= at.top || r.top >= at.bottom)
                continue;
            if (!best || r.right > best->GetPos().right)
                best = w;
        }
        return best ? Layout::Shown(best->GetTitleJ()) : std::string();
    }
    // A combo is the window whose down button carries the down triangle.
    static void FindCombos(CJWindow* window, std::vector<CJComboBox*>* combos) {
        for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (!child->IsVisible())
                continue;
            bool combo = false;
            for (CJWindow* part = child->GetFirstChild(); part && !combo; part = part->GetNextSibling())
                combo = part->GetTitleJ().GetLen() == 1 && part->GetTitleJ()[0] == 0x25BC &&
                        part->GetParent() == child && child->GetNumChildren() == 2;
            if (combo)
                combos->push_back(static_cast<CJComboBox*>(child));
            else
                FindCombos(child, combos);
        }
    }
    static std::string PictureName(const std::string& page) {
        std::string name = "layout";
        for (char c : page)
            name += (std::isalnum(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : '-');
        return name;
    }

    // Every pull-down of the menu bar opened by a click on its title, checked over the test colour
    // and in front of the window it opened from, and closed again by Escape.
    void VisitMenus(const std::string& page, CJMenuBar* bar, const CJWindow* owner) {
        ASSERT_NE(bar, nullptr) << page;
        std::vector<CJWindow*> items;
        for (CJWindow* item = bar->GetLastChild(); item; item = item->GetPrevSibling())
            items.push_back(item);
        for (CJWindow* item : items) {
            const std::string name = page + ": " + Layout::Shown(item->GetTitleJ()) + " menu";
            CJWindow* before = Root()->GetFirstChild();
            Click(item);
            CJWindow* menu = Root()->GetFirstChild();
            EXPECT_NE(menu, before) << name << " opens";
            if (menu == before) {
                m_Check.NotePage(name + " (not opened)");
                continue;
            }
            m_Check.CheckWindow(name, menu);
            m_Check.CheckPopUpBackdrop(name, menu, PictureName(name).c_str());
            m_Check.CheckInFront(name, menu, owner);
            Key(SDLK_ESCAPE, 27);
            if (Root()->GetFirstChild() == menu)
                CloseWindow(menu);
            Frame(2);
        }
    }

    // The statistics window, page after page.
    void VisitStatistics(const std::string& page) {
        CStatsDisplayWindow* stats = CStatsDisplayWindow::GetOpen();
        ASSERT_NE(stats, nullptr) << page;
        CJTabControl* tabs = stats->GetTabs();
        for (uint32_t i = 0; i < tabs->GetPageCount(); ++i) {
            tabs->ActivatePage(i);
            Frame(4);
            if (CJListBox* list = stats->GetPage(i) ? stats->GetPage(i)->GetList() : nullptr)
                if (list->GetHeader())
                    m_Check.CheckHeader(list->GetHeader());
            Visit(page + " / " + Layout::Shown(tabs->GetPage(i)->GetTitleJ()), stats);
        }
    }

    // The level editor from a game (F6), its palette and menus, and every window it opens.
    void VisitTheEditor() {
        // The pages first, front to back: each gives back the page it hid, the main menu last.
        for (int i = 0; i < 8 && Front() && Front() != CBrixelonMainMenu::GetLive(); ++i)
            CloseWindow(Front());
        CBrixelonMainMenu::CloseIfOpen();
        Root()->CloseAllChildren();
        Frame(2);
        m_pGame->StartNewGame(1, 0);
        Frame(3);
        // The pause page over the game, left by Escape.
        Key(SDLK_ESCAPE, 27);
        Frame(30);
        EXPECT_GT(CBrixelonPauseMenu::GetNumOpen(), 0u);
        Visit("Pause Menu", CBrixelonPauseMenu::GetNumOpen() ? Front() : nullptr);
        Key(SDLK_ESCAPE, 27);
        Frame(30);
        Key(SDLK_F6);
        ASSERT_NE(Editor(), nullptr) << "F6 from a game opens the level editor";
        Frame(30);
        // The player's first visit: the editor's tutorial page stands over it, and
        // a key once its delay has passed closes it.
        ASSERT_NE(Front(), static_cast<CJWindow*>(Editor())) << "the editor's tutorial page opens over it";
        Frame(60);
        Visit("Editor Tutorial", Front());
        Key(SDLK_SPACE, ' ');
        Frame(30);
        ASSERT_EQ(Front(), static_cast<CJWindow*>(Editor())) << "a key closed the editor's tutorial page";
        CJBrickToolPalette* palette = Editor()->GetPalette();
        ASSERT_NE(palette, nullptr);
        for (uint32_t i = 0; i < palette->GetNumStyleButtons(); ++i)
            m_Check.ShowsImageNotTitle(palette->GetStyleButton(i));
        Visit("Level Editor", Editor());
        VisitMenus("Brick Tool Palette", palette->GetMenuBar(), palette);

        // The object editor on a brick, its menus, then on the round.
        CBrickLayout* round = CBrickLayoutEditorWindow::GetEditedRound();
        ASSERT_NE(round, nullptr);
        ASSERT_GT(round->GetNumBricks(), 0u);
        Editor()->SelectBrick(round->GetBrick(0), kSelectBrickReplace);
        Frame(2);
        Editor()->EditBrickProperties();
        Frame(30);
        CObjectEditor* objects = CObjectEditor::m_pGlobalObjectEditor;
        Visit("Object Editor on a brick", objects);
        m_Check.CheckInFront("Object Editor on a brick", objects, palette);
        if (objects) {
            if (CJTabControl* tabs = objects->GetTabControl())
                for (uint32_t i = 0; i < tabs->GetPageCount(); ++i) {
                    tabs->ActivatePage(i);
                    Frame(3);
                    Visit("Object Editor on a brick / " + Layout::Shown(tabs->GetPage(i)->GetTitleJ()), objects);
                }
            VisitMenus("Object Editor", objects->GetMenuBar(), objects);
        }
        Editor()->CloseObjectPropertyEditor();
        Frame(3);
        palette->DoOpenLevelProperties();
        Frame(30);
        Visit("Object Editor on the round", CObjectEditor::m_pGlobalObjectEditor);
        m_Check.CheckInFront("Object Editor on the round", CObjectEditor::m_pGlobalObjectEditor, palette);
        Editor()->CloseObjectPropertyEditor();
        Frame(3);

        // The windows the palette opens, each in front of it.
        struct SOpened {
            const char* m_Page;
            std::function<void()> m_Open;
        };
        const SOpened opened[] = {
            {"Power-Up Weights", [&] { palette->DoOpenPowerupsWindow(); }},
            {"Image Browser", [&] { palette->DoOpenImageBrowser(); }},
            {"List Browser", [&] { palette->DoOpenListBrowser(); }},
            {"Asset Dependency Browser", [&] { palette->DoOpenAssetDependencyBrowser(); }},
            {"Round Set Editor", [&] { Editor()->DoEditRoundSet(); }},
            {"Select Round Set (editor)", [&] { Editor()->DoSelectRoundSet(); }},
        };
        for (const SOpened& open : opened) {
            std::set<CJWindow*> before;
            for (CJWindow* w = Root()->GetFirstChild(); w; w = w->GetNextSibling())
                before.insert(w);
            for (CJWindow* w = Editor()->GetFirstChild(); w; w = w->GetNextSibling())
                before.insert(w);
            open.m_Open();
            Frame(30);
            CJWindow* window = nullptr;
            for (CJWindow* w = Root()->GetFirstChild(); w && !window; w = w->GetNextSibling())
                if (!before.count(w))
                    window = w;
            for (CJWindow* w = Editor()->GetFirstChild(); w && !window; w = w->GetNextSibling())
                if (!before.count(w))
                    window = w;
            if (!window) {
                m_Check.NotePage(std::string(open.m_Page) + " (not opened)");
                continue;
            }
            if (std::string(open.m_Page) == "Round Set Editor")
                if (CJHeader* header = static_cast<CRoundSetEditorWindow*>(window)->GetHeader())
                    m_Check.CheckHeader(header);
            if (std::string(open.m_Page) == "Select Round Set (editor)")
                if (CJListBox* list = static_cast<CSelectRoundSetMenu*>(window)->GetList())
                    if (list->GetHeader())
                        m_Check.CheckHeader(list->GetHeader());
            Visit(open.m_Page, window);
            m_Check.CheckInFront(open.m_Page, window, palette);
            CloseWindow(window);
            Frame(10);
        }
    }

    // The shell's pages from the main menu on.
    void VisitTheShell() {
        m_pGame->ActivatMainMenu();
        Frame(60);
        CJWindow* menu = Front();
        ASSERT_NE(menu, nullptr);
        Visit("Main Menu", menu);

        CJWindow* options = PressButton(CBrixelonMainMenu::GetLive()->GetOptionsButton());
        Visit("Options", options);
        ASSERT_NE(options, nullptr);
        auto optionsPage = [&] { return static_cast<CBrixelonOptionsMenu*>(options); };
        const struct {
            const char* m_Page;
            std::function<CJButton*()> m_Button;
        } dialogs[] = {
            {"Configure Sound", [&] { return optionsPage()->GetSoundButton(); }},
            {"Configure Video", [&] { return optionsPage()->GetVideoButton(); }},
            {"Configure Controls", [&] { return optionsPage()->GetControlsButton(); }},
            {"Credits", [&] { return optionsPage()->GetCreditsButton(); }},
        };
        for (const auto& dialog : dialogs) {
            CJWindow* opened = PressButton(dialog.m_Button());
            Visit(dialog.m_Page, opened);
            CloseFront();
            if (Front() != options) {
                ADD_FAILURE() << "the options page is not back after " << dialog.m_Page << ": "
                              << (Front() ? Layout::NameOf(Front()) : std::string("nothing"));
                return;
            }
        }
        PressButton(optionsPage()->GetHighScoresButton());
        VisitStatistics("Statistics");
        CStatsDisplayWindow::CloseOpen();
        Frame(30);
        PressButton(optionsPage()->GetDoneButton());

        menu = CBrixelonMainMenu::GetLive();
        ASSERT_NE(menu, nullptr);
        CJWindow* players = PressButton(CBrixelonMainMenu::GetLive()->GetPlayButton());
        Visit("Select Player", players);
        CJWindow* newPlayer = Press(players, "New Player");
        Visit("New Player", newPlayer);
        CloseFront();
        if (CBrixelonMainMenu::GetLive() && Front() == CBrixelonMainMenu::GetLive())
            players = PressButton(CBrixelonMainMenu::GetLive()->GetPlayButton());
        // The player chosen: with a set in play, its new game page (the round-set page is
        // visited from the editor's File menu below).
        Press(players, "Marina", 60);
        CJWindow* next = Front();
        ASSERT_NE(next, nullptr);
        Visit(Layout::Shown(next->GetTitleJ()), next);
    }

    CFrameClock                         m_Clock;
    std::unique_ptr<CCaseProgramFolder> m_pFolder;
    std::unique_ptr<CProgramGame>       m_pGame;
    std::unique_ptr<CProcessWindowPlaces> m_pPlaces;
    CStats                              m_Stats;
    CStats*                             m_pPreviousStats = nullptr;
    CRoundSetSeparateFiles              m_Set;
    CRoundSet*                          m_pPreviousSet = nullptr;
    CBrickLayout*                       m_pRound = nullptr;
    bool                                m_ShowedFocus = true;
    Layout::CLayoutCheck                m_Check;
};

TEST_F(EveryPageLayout, EveryPageDialogMenuAndPopUpLiesWholeAndOnTop) {
    VisitTheShell();
    VisitTheEditor();

    std::printf("Pages visited (%zu):\n", m_Check.Pages().size());
    for (const std::string& page : m_Check.Pages())
        std::printf("  %s\n", page.c_str());
    std::vector<bool> usedIntended(std::size(kIntended));
    std::string unlisted;
    std::printf("Offences (%zu):\n", m_Check.Offences().size());
    for (const SOffence& offence : m_Check.Offences()) {
        const char* mark = "";
        for (size_t i = 0; i < std::size(kIntended); ++i)
            if (Matches(kIntended[i], offence)) {
                usedIntended[i] = true;
                mark = "  [intended]";
            }
        const std::string line = "  " + offence.m_Page + " | " + offence.m_Window + " | " + offence.m_Rule + ": " +
                                 offence.m_Detail;
        std::printf("%s%s\n", line.c_str(), mark);
        if (!*mark)
            unlisted += line + "\n";
    }
    EXPECT_EQ(unlisted, "") << "offences not listed as intended";
    for (size_t i = 0; i < std::size(kIntended); ++i)
        EXPECT_TRUE(!kIntended[i].m_Page[0] || usedIntended[i])
            << "listed as intended but not seen: " << kIntended[i].m_Page << " | " << kIntended[i].m_Window;
}

} // namespace
