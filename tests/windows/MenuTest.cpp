// Menus: items sized to their titles and pictures, separators, hot-key texts,
// pull-down menus and bars laid out, sub-menus opening on the press beside
// (or left of, or above) their item, choosing items with the mouse, Return
// and hot keys (also inside closed sub-menus), commands that cannot run,
// Escape closing one level and a press outside closing the chain, enabled
// states refreshed on activation, commands that destroy the menus, and the
// open chain's picture under the shipped theme; a session over a dialog with
// a menu bar and a tab control, also in a real window under Xvfb.

#include "windows/Menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "drawing/Font.h"
#include "drawing/ScreenFrame.h"
#include "tests/common/GoldenPicture.h"
#include "tests/windows/RealWindowPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/windows/ControlFixture.h"
#include "windows/TabControl.h"
#include "windows/WindowCommands.h"

namespace {

struct CRunLog {
    int runs = 0;
    bool can = true;
};

// Counts its runs; says whether it can run from the log, with or without
// telling that it has a test.
class CLogCommand : public CCommand {
public:
    CLogCommand(CRunLog* log, bool hasTest) : m_pLog(log), m_HasTest(hasTest) {}
    void Execute() override { ++m_pLog->runs; }
    bool GetCanExecute() override { return m_pLog->can; }
    bool GetHasCanExecuteFunction() const override { return m_HasTest; }

private:
    CRunLog* m_pLog;
    bool m_HasTest;
};

class CCallCommand : public CCommand {
public:
    explicit CCallCommand(std::function<void()> call) : m_Call(std::move(call)) {}
    void Execute() override { m_Call(); }

private:
    std::function<void()> m_Call;
};

// A pull-down menu that says when it is freed.
class CTrackedMenu : public CJPullDownMenu {
public:
    CTrackedMenu(const CJWindow* parent, bool* gone) : CJPullDownMenu(parent), m_pGone(gone) { *gone = false; }
    ~CTrackedMenu() override { *m_pGone = true; }

private:
    bool* m_pGone;
};

class MenuFixture : public ControlFixture {
protected:
    // The toolkit's space around text set as the game sets it, whichever
    // window of the process came first; put back after.
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_SavedSpace = CJWindow::s_SpacePixelsAroundText;
        m_pDialog->SetSpaceAroundText(2);
    }
    void TearDown() override {
        ControlFixture::TearDown();
        CJWindow::s_SpacePixelsAroundText = m_SavedSpace;
    }
    int8_t m_SavedSpace = -1;

    CJTextMenuItem* AddText(CJMenu* menu, const char* title, CCommand* command = nullptr, unsigned key = 0) {
        CJTextMenuItem* item = new CJTextMenuItem(menu, title, command, key);
        menu->AddItem(item);
        return item;
    }
    CJTextMenuItem* AddSub(CJMenu* menu, const char* title, CJMenu* subMenu, bool arrow = true) {
        CJTextMenuItem* item = AddText(menu, title);
        item->SetSubMenu(subMenu, arrow);
        return item;
    }
    // A pull-down menu of the given titles, its theme from the dialog.
    CJPullDownMenu* NewMenu(std::initializer_list<const char*> titles) {
        CJPullDownMenu* menu = new CJPullDownMenu(m_pDialog);
        for (const char* title : titles)
            AddText(menu, title);
        return menu;
    }
    // Opened on the screen with its top-left corner at (x, y).
    template <class M>
    M* OpenAt(M* menu, int x, int y) {
        Screen()->AddChildAsFirst(menu, kWinPosTopLeft, nullptr, x, y, kPlacePixels | kPlaceNoGrow);
        return menu;
    }
    static CPoint Middle(const CJWindow* window) {
        const CRect& r = window->GetScreenRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickOn(const CJWindow* window) {
        const CPoint p = Middle(window);
        Click(kMouseButtonLeft, p.x, p.y);
    }
    void Key(SDLKey sym, uint16_t unicode, SDLMod mod = KMOD_NONE) {
        Type(sym, unicode, mod);
        Tick();
        Hold(KMOD_NONE);
    }
    static bool InTree(const CJWindow* window) { return window->GetParent() != nullptr; }
    uint32_t ScreenChildren() { return Screen()->GetNumChildren(); }
    int Space() { return CJWindow(m_pDialog).GetSpaceAroundText(); }
    int Line() { return Font()->GetHeightBetweenBottomAndTopLine(); }
};

// ---- Layout ---------------------------------------------------------------------------------------------

TEST_F(MenuFixture, ItemsFitTheirTitlesAndPicturesAndStackAsWideAsTheWidest) {
    const int space = Space(), line = Line();
    CJTextMenuItem text(m_pDialog, "Open level", nullptr, 0);
    EXPECT_EQ(text.GetWidth(), int(Font()->GetWidth("Open level")) + 2 * space);
    EXPECT_EQ(text.GetHeight(), line + 2 * space);
    EXPECT_TRUE(text.IsTargetable());
    EXPECT_TRUE(text.GetWantMouseMoveWhenDisabled());

    // The picture counts as 32 x 32 whatever its size.
    CFrame small, large;
    small.Initialize(16, 16, 32);
    large.Initialize(48, 40, 32);
    for (CFrame* picture : {&small, &large}) {
        CJImageMenuItem item(m_pDialog, picture, "Brick", nullptr);
        EXPECT_EQ(item.GetWidth(), int(Font()->GetWidth("Brick")) + 3 * space + 32);
        EXPECT_EQ(item.GetHeight(), (line > 32 ? line : 32) + 2 * space);
    }
    CJImageMenuItem bare(m_pDialog, nullptr, "Brick", nullptr);
    EXPECT_EQ(bare.GetWidth(), int(Font()->GetWidth("Brick")) + 3 * space);
    EXPECT_EQ(bare.GetHeight(), line + 2 * space);
    CSeparatorMenuItem separator;
    EXPECT_EQ(separator.GetWidth(), 1);
    EXPECT_EQ(separator.GetHeight(), 4);
    EXPECT_FALSE(separator.IsEnabled());
    EXPECT_FALSE(separator.IsTargetable());

    CJPullDownMenu* menu = NewMenu({"Cut"});
    AddText(menu, "Select every brick of the round");
    menu->AddSeparator();
    menu->AddItem(new CJImageMenuItem(menu, &small, "Paint", nullptr));
    EXPECT_EQ(std::string(menu->GetTitleASCII()), "Menu");
    EXPECT_EQ(menu->GetMargin(), 2);
    EXPECT_EQ(menu->GetSpacing(), 0);
    EXPECT_EQ(menu->GetSpaceAroundText(), 0);
    EXPECT_EQ(Space(), space);                          // later windows keep the toolkit's space
    EXPECT_TRUE(menu->GetModalFlag());
    ASSERT_EQ(menu->GetNumItems(), 4u);
    int widest = 0, top = 2;
    for (CJWindow* item = menu->GetFirstChild(); item; item = item->GetNextSibling())
        widest = std::max(widest, item->GetWidth());
    EXPECT_EQ(widest, int(Font()->GetWidth("Select every brick of the round")) + 2 * space);
    for (CJWindow* item = menu->GetFirstChild(); item; item = item->GetNextSibling()) {
        SCOPED_TRACE(item->GetTitleASCII());
        EXPECT_EQ(item->GetPos().left, 2);
        EXPECT_EQ(item->GetPos().top, top);
        EXPECT_EQ(item->GetWidth(), widest);
        top = item->GetPos().bottom;
    }
    EXPECT_EQ(menu->GetWidth(), widest + 4);
    EXPECT_EQ(menu->GetHeight(), top + 2);

    // A bar lines its items up and leaves their widths.
    CJMenuBar* bar = new CJMenuBar(m_pDialog);
    CJTextMenuItem* file = AddText(bar, "File");
    CJTextMenuItem* edit = AddText(bar, "Edit everything");
    EXPECT_EQ(file->GetPos().left, 2);
    EXPECT_EQ(edit->GetPos().left, file->GetPos().right);
    EXPECT_EQ(edit->GetPos().top, file->GetPos().top);
    EXPECT_NE(file->GetWidth(), edit->GetWidth());
    EXPECT_FALSE(bar->Close());                         // a bar never closes
    EXPECT_FALSE(bar->CloseAll());
    delete bar;
    delete menu;
}

TEST_F(MenuFixture, ASeparatorIsNeverFirstNorTwiceInARow) {
    // 'I' an item, 'S' a separator asked for; what the menu holds after.
    struct Case {
        const char* asked;
        const char* held;
    } const cases[] = {
        {"S", ""}, {"SS", ""}, {"SI", "I"}, {"IS", "IS"}, {"ISS", "IS"}, {"ISSI", "ISI"},
        {"ISISS", "ISIS"}, {"IISSSI", "IISI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        CJPullDownMenu* menu = new CJPullDownMenu(m_pDialog);
        for (const char* p = c.asked; *p; ++p)
            if (*p == 'S')
                menu->AddSeparator();
            else
                AddText(menu, "Item");
        std::string held;
        for (CJWindow* item = menu->GetFirstChild(); item; item = item->GetNextSibling())
            held += static_cast<CJMenuItem*>(item)->IsSeparator() ? 'S' : 'I';
        EXPECT_EQ(held, c.held);
        delete menu;
    }
}

TEST_F(MenuFixture, AHotKeyMissingFromTheTitleIsShownAsTypedWithCtrl) {
    struct Case {
        const char* title;
        unsigned key;
        const char* shown;
        unsigned index, length;
        int hotKey;
    } const cases[] = {
        {"&Save", 0, "Save", 0, 1, 'S'},
        {"Save", 's', "Save", 0, 1, 'S'},
        {"Open", 'P', "Open", 1, 1, 'P'},
        {"Quit", 'x', "Quit (Ctrl+X)", 11, 1, 'X'},
        {"Remove", 17, "Remove (Ctrl+Delete)", 13, 6, 17},
        {"Plain", 0, "Plain", 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CJTextMenuItem item(m_pDialog, c.title, nullptr, c.key);
        EXPECT_EQ(std::string(item.GetTitleASCII()), c.shown);
        EXPECT_EQ(item.GetHotKeyIndex(), c.index);
        if (c.index != 255) {
            EXPECT_EQ(item.GetHotKeyLength(), c.length);
        }
        EXPECT_EQ(item.GetHotKey(), c.hotKey);
        EXPECT_EQ(item.GetWidth(), int(Font()->GetWidth(c.shown)) + 2 * Space());
    }
}

// ---- Sub-menus ------------------------------------------------------------------------------------------

TEST_F(MenuFixture, ASubMenuOpensOnThePressBesideItsItemOrLeftAndUpNearTheEdges) {
    struct Case {
        const char* name;
        bool right, bottom;                             // the menu near the screen's right or bottom edge
    } const cases[] = {
        {"room everywhere", false, false}, {"near the right", true, false},
        {"near the bottom", false, true}, {"in the corner", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJPullDownMenu* sub = NewMenu({"Left", "Centre", "Right", "Justified"});
        CJPullDownMenu* menu = NewMenu({"Cut", "Copy"});
        CJTextMenuItem* align = AddSub(menu, "Align", sub);
        const int x = c.right ? 800 - menu->GetWidth() - 10 : 40;
        const int y = c.bottom ? 600 - menu->GetHeight() - 4 : 40;
        OpenAt(menu, x, y);
        Draw();
        const CRect item = align->GetScreenRect();

        const CPoint p = Middle(align);
        Wait(350);
        Press(kMouseButtonLeft, p.x, p.y);
        Tick();
        ASSERT_EQ(Screen()->GetFirstChild(), sub);      // open at the press
        EXPECT_EQ(align->GetOpenSubMenu(), sub);
        EXPECT_EQ(align->GetSubMenu(), nullptr);
        EXPECT_EQ(sub->GetOpeningItem(), align);
        EXPECT_TRUE(sub->IsActive());
        EXPECT_FALSE(menu->IsActive());
        Release(kMouseButtonLeft, p.x, p.y);
        Tick();
        EXPECT_EQ(Screen()->GetFirstChild(), sub);      // the release changes nothing

        const CRect& at = sub->GetScreenRect();
        const int left = c.right ? item.right - (sub->GetWidth() + menu->GetWidth()) : item.right;
        EXPECT_EQ(at.left, left);
        if (c.bottom) {
            EXPECT_EQ(at.bottom, item.bottom);
        } else {
            EXPECT_EQ(at.top, item.top);
        }
        EXPECT_LE(at.right, 800);
        EXPECT_LE(at.bottom, 600);
        menu->Close();                                  // the open sub-menu stays on its own
        EXPECT_EQ(sub->GetOpeningItem(), nullptr);
        sub->Close();
    }
}

TEST_F(MenuFixture, EscapeClosesOneLevelAndAPressOutsideClosesTheWholeChain) {
    bool topGone = false;
    CJPullDownMenu* recent = NewMenu({"One", "Two"});
    CJPullDownMenu* file = NewMenu({"New"});
    CJTextMenuItem* recentItem = AddSub(file, "Recent", recent);
    CTrackedMenu* top = new CTrackedMenu(m_pDialog, &topGone);
    AddText(top, "Undo");
    CJTextMenuItem* fileItem = AddSub(top, "File", file);
    OpenAt(top, 60, 60);
    const uint32_t before = ScreenChildren();
    Draw();
    ClickOn(fileItem);
    Draw();
    ClickOn(recentItem);
    ASSERT_EQ(Screen()->GetFirstChild(), recent);
    EXPECT_EQ(ScreenChildren(), before + 2);

    Key(SDLK_ESCAPE, 27);
    EXPECT_FALSE(InTree(recent));
    EXPECT_EQ(recentItem->GetSubMenu(), recent);        // back with its item
    EXPECT_EQ(recent->GetOpeningItem(), nullptr);
    EXPECT_EQ(Screen()->GetFirstChild(), file);
    EXPECT_TRUE(file->IsActive());
    Key(SDLK_ESCAPE, 27);
    EXPECT_FALSE(InTree(file));
    EXPECT_EQ(fileItem->GetSubMenu(), file);
    EXPECT_EQ(Screen()->GetFirstChild(), top);
    EXPECT_FALSE(topGone);

    // Opened again, a press on nothing closes every menu.
    Draw();
    ClickOn(fileItem);
    Draw();
    ClickOn(recentItem);
    ASSERT_EQ(Screen()->GetFirstChild(), recent);
    Click(kMouseButtonLeft, 780, 580);
    EXPECT_TRUE(topGone);
    EXPECT_EQ(ScreenChildren(), before - 1);
    EXPECT_EQ(Screen()->GetFirstChild(), m_pDialog);
}

TEST_F(MenuFixture, EscapeOnATopMenuClosesIt) {
    bool gone = false;
    CTrackedMenu* top = new CTrackedMenu(m_pDialog, &gone);
    AddText(top, "Undo");
    MoveTo(300, 200);
    Tick();
    Screen()->OpenWindow(top, kWinPosAtMouse);
    EXPECT_EQ(top->GetScreenRect().left, 300);
    EXPECT_EQ(top->GetScreenRect().top, 201);
    Key(SDLK_ESCAPE, 27);
    EXPECT_TRUE(gone);
}

// ---- Choosing -----------------------------------------------------------------------------------------

TEST_F(MenuFixture, AnItemRunsOnlyWhenItsCommandCanRunAndTheMenusCloseEitherWay) {
    enum How { kClick, kReturn, kHotKey, kCtrlHotKey };
    struct Case {
        How how;
        bool can;
        int runs;
    } const cases[] = {
        {kClick, true, 1}, {kClick, false, 0}, {kReturn, true, 1}, {kReturn, false, 0},
        {kHotKey, true, 1}, {kHotKey, false, 0}, {kCtrlHotKey, true, 1}, {kCtrlHotKey, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.how)) + (c.can ? " can" : " cannot"));
        CRunLog log;
        bool gone = false;
        CJPullDownMenu* sub = new CJPullDownMenu(m_pDialog);
        // The command has no test the menu could read: it is asked when chosen.
        CJTextMenuItem* go = AddText(sub, "Run", new CLogCommand(&log, false), 'r');
        AddText(sub, "Stay");
        CTrackedMenu* top = new CTrackedMenu(m_pDialog, &gone);
        CJTextMenuItem* more = AddSub(top, "More", sub);
        const uint32_t before = ScreenChildren();
        OpenAt(top, 200, 150);
        Draw();
        ClickOn(more);
        ASSERT_EQ(Screen()->GetFirstChild(), sub);
        Draw();
        log.can = c.can;
        switch (c.how) {
        case kClick:        ClickOn(go); break;
        case kReturn:       Key(SDLK_RETURN, 13); break;        // "Run" is the first: the active one
        case kHotKey:       Key(SDLK_r, 'r'); break;
        case kCtrlHotKey:   Key(SDLK_r, 'r', KMOD_LCTRL); break;
        }
        EXPECT_EQ(log.runs, c.runs);
        EXPECT_TRUE(gone);
        EXPECT_EQ(ScreenChildren(), before);
        EXPECT_EQ(Screen()->GetFirstChild(), m_pDialog);
        EXPECT_TRUE(m_pDialog->IsActive());
    }
}

TEST_F(MenuFixture, ItemsTakeTheirEnabledStateFromTheirCommandsWhenTheMenuIsActivated) {
    CRunLog yes, no, untested;
    no.can = false;
    untested.can = false;
    CJPullDownMenu* menu = new CJPullDownMenu(m_pDialog);
    CJTextMenuItem* a = AddText(menu, "Yes", new CLogCommand(&yes, true));
    CJTextMenuItem* b = AddText(menu, "No", new CLogCommand(&no, true));
    CJTextMenuItem* c = AddText(menu, "Untested", new CLogCommand(&untested, false));
    b->SetEnabled(true);
    c->SetEnabled(true);
    OpenAt(menu, 100, 100);
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_TRUE(c->IsEnabled());                        // without a test the flag stays
    // Activated again after a change: the states follow.
    yes.can = false;
    no.can = true;
    menu->ActiveMessage(0);
    menu->ActiveMessage(1);
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_TRUE(b->IsEnabled());
    // A disabled item is not chosen by a click.
    yes.can = false;
    Draw();
    ClickOn(a);
    EXPECT_EQ(yes.runs, 0);
    EXPECT_EQ(Screen()->GetFirstChild(), menu);
    menu->Close();
}

TEST_F(MenuFixture, UpAndDownMoveBetweenItemsSkippingSeparatorsAndTheMouseLeadsTheKeyboard) {
    CJPullDownMenu* menu = NewMenu({"One", "Two"});
    menu->AddSeparator();
    AddText(menu, "Three");
    OpenAt(menu, 100, 100);
    Draw();
    auto active = [&] { return std::string(menu->GetFirstChild()->GetTitleASCII()); };
    EXPECT_EQ(active(), "One");
    // The pointer rests on "One": the screen window's question after every
    // key does not take the choice back.
    const CPoint one = Middle(menu->FindChildNamed("One"));
    MoveTo(one.x, one.y);
    Tick();
    const char* const downs[] = {"Two", "Three", "One", "Two"};
    for (const char* expected : downs) {
        Key(SDLK_DOWN, 0);
        EXPECT_EQ(active(), expected);
    }
    const char* const ups[] = {"One", "Three", "Two"};
    for (const char* expected : ups) {
        Key(SDLK_UP, 0);
        EXPECT_EQ(active(), expected);
    }
    // The pointer over an item makes it the hovered, active one.
    CJWindow* three = menu->FindChildNamed("Three");
    const CPoint p = Middle(three);
    MoveTo(p.x, p.y);
    Tick();
    EXPECT_EQ(active(), "Three");
    EXPECT_TRUE(static_cast<CJMenuItem*>(three)->IsHovered());
    MoveTo(5, 5);
    Tick();
    EXPECT_FALSE(static_cast<CJMenuItem*>(three)->IsHovered());
    menu->Close();
}

// ---- Menu bars ------------------------------------------------------------------------------------------

class MenuBarFixture : public MenuFixture {
protected:
    // A bar at the dialog's top: "File" (a sub-menu with "New", "Save" on
    // Ctrl+S and "Recent" with a sub-menu of its own) and "Edit".
    void BuildBar() {
        m_pBar = new CJMenuBar(m_pDialog);
        m_pRecent = NewMenu({"Level 1", "Level 2"});
        m_pFileMenu = new CJPullDownMenu(m_pDialog);
        AddText(m_pFileMenu, "New", new CLogCommand(&m_New, true));
        AddText(m_pFileMenu, "Save", new CLogCommand(&m_Save, true), 's');
        m_pFileMenu->AddSeparator();
        m_pRecentItem = AddSub(m_pFileMenu, "Recent", m_pRecent);
        m_pFile = AddSub(m_pBar, "File", m_pFileMenu, false);
        m_pEdit = AddText(m_pBar, "Edit", new CLogCommand(&m_EditRuns, false));
        m_pDialog->AddChild(m_pBar, kWinPosTopLeft, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        m_pDialog->ActivateChild(m_pBar);
    }
    CJMenuBar* m_pBar = nullptr;
    CJPullDownMenu* m_pFileMenu = nullptr;
    CJPullDownMenu* m_pRecent = nullptr;
    CJTextMenuItem* m_pFile = nullptr;
    CJTextMenuItem* m_pEdit = nullptr;
    CJTextMenuItem* m_pRecentItem = nullptr;
    CRunLog m_New, m_Save, m_EditRuns;
};

TEST_F(MenuBarFixture, ABarsSubMenuOpensBelowItAndChoosingStopsClosingAtTheBar) {
    BuildBar();
    Draw();
    ClickOn(m_pFile);
    ASSERT_EQ(Screen()->GetFirstChild(), m_pFileMenu);
    EXPECT_EQ(m_pFileMenu->GetScreenRect().left, m_pFile->GetScreenRect().left);
    EXPECT_EQ(m_pFileMenu->GetScreenRect().top, m_pFile->GetScreenRect().bottom);
    Draw();
    ClickOn(m_pFileMenu->FindChildNamed("New"));
    EXPECT_EQ(m_New.runs, 1);
    EXPECT_FALSE(InTree(m_pFileMenu));
    EXPECT_EQ(m_pFile->GetSubMenu(), m_pFileMenu);
    EXPECT_EQ(m_pBar->GetParent(), m_pDialog);          // the bar stays
    // Opened again after being hidden by the choice, it shows.
    Draw();
    ClickOn(m_pFile);
    ASSERT_EQ(Screen()->GetFirstChild(), m_pFileMenu);
    EXPECT_TRUE(m_pFileMenu->IsVisible());
    Key(SDLK_ESCAPE, 27);
    EXPECT_FALSE(InTree(m_pFileMenu));

    // Near the bottom of the root the sub-menu opens above the bar.
    m_pDialog->SetPosAndSize(100, 600 - 30, 500, 30);
    Draw();
    ClickOn(m_pFile);
    ASSERT_EQ(Screen()->GetFirstChild(), m_pFileMenu);
    EXPECT_EQ(m_pFileMenu->GetScreenRect().bottom, m_pFile->GetScreenRect().top);
    Key(SDLK_ESCAPE, 27);
}

TEST_F(MenuBarFixture, LeftAndRightMoveAlongTheBarAndReturnRunsTheActiveItem) {
    BuildBar();
    auto active = [&] { return std::string(m_pBar->GetFirstChild()->GetTitleASCII()); };
    EXPECT_EQ(active(), "File");
    Key(SDLK_RIGHT, 0);
    EXPECT_EQ(active(), "Edit");
    Key(SDLK_RIGHT, 0);
    EXPECT_EQ(active(), "File");
    Key(SDLK_LEFT, 0);
    EXPECT_EQ(active(), "Edit");
    Key(SDLK_RETURN, 13);
    EXPECT_EQ(m_EditRuns.runs, 1);
    Key(SDLK_LEFT, 0);
    Key(SDLK_RETURN, 13);
    EXPECT_EQ(Screen()->GetFirstChild(), m_pFileMenu);
    Key(SDLK_ESCAPE, 27);
    EXPECT_EQ(m_pFile->GetSubMenu(), m_pFileMenu);
}

TEST_F(MenuBarFixture, AHotKeyReachesAnItemInsideAClosedSubMenu) {
    BuildBar();
    m_Save.can = false;                                 // refreshed by the key: disabled, an error sound
    Key(SDLK_s, 's', KMOD_LCTRL);
    EXPECT_EQ(m_Save.runs, 0);
    EXPECT_EQ(m_Sounds.Errors(), 1u);
    m_Save.can = true;
    Key(SDLK_s, 's', KMOD_LCTRL);
    EXPECT_EQ(m_Save.runs, 1);
    EXPECT_EQ(m_pFile->GetSubMenu(), m_pFileMenu);      // it never opened
    EXPECT_FALSE(InTree(m_pFileMenu));
    // Shown again when it opens after its item hid it.
    Draw();
    ClickOn(m_pFile);
    EXPECT_TRUE(m_pFileMenu->IsVisible());
    Key(SDLK_ESCAPE, 27);

    // The hot key of a sub-menu item inside a closed menu has nowhere to
    // open it: the sub-menu stays with its item.
    m_pRecentItem->SetHotKeyIfCharacterIsInTitle('R');
    ASSERT_EQ(m_pRecentItem->GetHotKey(), 'R');
    Key(SDLK_r, 'r', KMOD_LCTRL);
    EXPECT_EQ(m_pRecentItem->GetSubMenu(), m_pRecent);
    EXPECT_EQ(m_pRecentItem->GetOpenSubMenu(), nullptr);
    EXPECT_EQ(m_pRecent->GetOpeningItem(), nullptr);
    EXPECT_FALSE(InTree(m_pRecent));
}

// What a command may do to the menus that run it: the frees wait until the
// item is done (AddressSanitizer watches).
TEST_F(MenuBarFixture, CommandsThatDestroyTheirMenusRunClean) {
    enum What { kCloseTopMenu, kDeleteTopMenuItem, kCloseDialogWithBar, kCloseEverything };
    for (What what : {kCloseTopMenu, kDeleteTopMenuItem, kCloseDialogWithBar, kCloseEverything}) {
        SCOPED_TRACE(int(what));
        if (!m_pDialog)
            m_pDialog = NewDialog(Screen());
        int runs = 0;
        bool gone = false;
        CJWindow* dialog = m_pDialog;
        CTrackedMenu* sub = new CTrackedMenu(m_pDialog, &gone);
        CJTextMenuItem* go = nullptr;
        CJTextMenuItem* opener = nullptr;
        CCallCommand* command = new CCallCommand([&] {
            ++runs;
            switch (what) {
            case kCloseTopMenu:         sub->Close(); break;             // gives it back early
            case kDeleteTopMenuItem:    opener->Destroy(); break;        // the item holding the menu
            case kCloseDialogWithBar:   dialog->Close(); break;
            case kCloseEverything:      Screen()->CloseAllChildren(); break;
            }
        });
        go = AddText(sub, "Go", command);
        CJMenuBar* bar = new CJMenuBar(m_pDialog);
        opener = AddSub(bar, "Menu", sub, false);
        m_pDialog->AddChild(bar, kWinPosTopLeft, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        m_pDialog->ActivateChild(bar);
        Draw();
        ClickOn(opener);
        ASSERT_EQ(Screen()->GetFirstChild(), sub);
        Draw();
        ClickOn(go);
        EXPECT_EQ(runs, 1);
        switch (what) {
        case kCloseTopMenu:
            EXPECT_FALSE(gone);
            EXPECT_EQ(opener->GetSubMenu(), sub);
            break;
        case kDeleteTopMenuItem:
            EXPECT_TRUE(gone);                          // the item took its sub-menu along
            break;
        case kCloseDialogWithBar:
        case kCloseEverything:
            EXPECT_TRUE(gone);
            m_pDialog = nullptr;
            break;
        }
        Tick();
        Draw();
    }
}

// ---- Pictures -------------------------------------------------------------------------------------------

TEST_F(MenuFixture, TheOpenChainUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    CFrame brick;
    brick.Initialize(24, 24, 32);
    const CRect face(0, 0, 24, 24), shine(3, 3, 21, 9);
    brick.FillBox(&face, CColor(200, 70, 40, 255));
    brick.FillBox(&shine, CColor(250, 170, 120, 255));

    CJMenuBar* bar = new CJMenuBar(m_pDialog);
    CJPullDownMenu* edit = new CJPullDownMenu(m_pDialog);
    CJPullDownMenu* arrange = NewMenu({"To Front", "To Back"});
    AddText(edit, "Undo", nullptr, 'z');
    AddText(edit, "&Copy");
    CRunLog off;
    off.can = false;
    AddText(edit, "Paste", new CLogCommand(&off, true), 'v');
    edit->AddSeparator();
    edit->AddItem(new CJImageMenuItem(edit, &brick, "Brick", nullptr));
    CJTextMenuItem* arrangeItem = AddSub(edit, "Arrange", arrange);
    AddText(bar, "File");
    CJTextMenuItem* editItem = AddSub(bar, "Edit", edit, false);
    m_pDialog->AddChild(bar, kWinPosTopLeft, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pDialog->ActivateChild(bar);
    Draw();
    ClickOn(editItem);
    Draw();
    ClickOn(arrangeItem);
    CJMenuItem* toBack = static_cast<CJMenuItem*>(arrange->FindChildNamed("To Back"));
    const CPoint p = Middle(toBack);
    MoveTo(p.x, p.y);
    Tick();
    EXPECT_TRUE(toBack->IsHovered());
    EXPECT_TRUE(toBack->IsActive());
    Draw();
    // The hovered item is darkened: its background is darker than its neighbour's.
    auto darkness = [&](const CJWindow* item) {
        const CRect& r = item->GetScreenRect();
        CFrame* cut = Cut(r.left, r.top, r.Width(), r.Height());
        int64_t sum = 0;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x) {
                CColor c;
                cut->PPoint(x, y, &c);
                sum += c.GetRed() + c.GetGreen() + c.GetBlue();
            }
        return sum / (r.Width() * r.Height());
    };
    const int64_t front = darkness(arrange->FindChildNamed("To Front")), back = darkness(toBack);
    EXPECT_LT(back * 10, front * 9) << back << " " << front;
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(100, 100, 360, 220), "tests/windows/golden/menu_chain_brixelon.png"), "");
}

// ---- The session ----------------------------------------------------------------------------------------

// A dialog near the screen's right edge with a menu bar and a tab control;
// the menus' commands tell the dialog through the tab control.
class MenuSession : public MenuFixture {
protected:
    void Build() {
        m_pDialog->SetPosAndSize(420, 120, 370, 260);
        m_pTabs = new CJTabControl(m_pDialog);
        const char* const titles[] = {"General", "Keys", "Sound"};
        for (const char* title : titles) {
            CJWindow* page = new CJWindow(m_pTabs, title);
            page->SetSize(340, 150);
            m_pTabs->AddPage(page);
        }
        m_pBar = new CJMenuBar(m_pDialog);
        AddText(m_pBar, "File");
        m_pView = new CJPullDownMenu(m_pDialog);
        m_pZoom = new CJPullDownMenu(m_pDialog);
        AddText(m_pZoom, "Zoom In", new CParentNotifyCommand(m_pDialog, m_pTabs, kNotifyValueChanged), 'i');
        AddText(m_pZoom, "Zoom Out", new CParentNotifyCommand(m_pDialog, m_pTabs, kNotifyValueChanged), 'o');
        AddText(m_pView, "Show the grid of bricks");
        m_pZoomItem = AddSub(m_pView, "Zoom", m_pZoom);
        m_pViewItem = AddSub(m_pBar, "View options", m_pView, false);
        m_pDialog->AddChild(m_pBar, kWinPosTopLeft, nullptr, 200, 0, kPlacePixels | kPlaceNoGrow);
        m_pDialog->AddChild(m_pTabs, kWinPosTopLeft, nullptr, 10, 40, kPlacePixels | kPlaceNoGrow);
        m_pDialog->ActivateChild(m_pBar);
    }
    // Opens View, then Zoom with the mouse; true when the chain is open.
    void OpenChain() {
        Draw();
        ClickOn(m_pViewItem);
        ASSERT_EQ(Screen()->GetFirstChild(), m_pView);
        Draw();
        ClickOn(m_pZoomItem);
        ASSERT_EQ(Screen()->GetFirstChild(), m_pZoom);
    }
    // The whole session; the notices and states asserted on the way.
    void Run() {
        Build();
        OpenChain();
        if (HasFatalFailure())
            return;
        // No room on the right: Zoom opens left of View.
        EXPECT_EQ(m_pZoom->GetScreenRect().left,
                  m_pZoomItem->GetScreenRect().right - (m_pZoom->GetWidth() + m_pView->GetWidth()));
        EXPECT_LT(m_pZoom->GetScreenRect().right, m_pView->GetScreenRect().right);
        EXPECT_LE(m_pView->GetScreenRect().right, 800);
        Draw();
        Key(SDLK_o, 'o');                               // "Zoom Out" by its hot key
        EXPECT_EQ(m_pDialog->m_Notices, std::vector<std::string>{"~CJTabControl"});
        EXPECT_FALSE(InTree(m_pZoom));
        EXPECT_FALSE(InTree(m_pView));
        EXPECT_EQ(m_pViewItem->GetSubMenu(), m_pView);
        EXPECT_EQ(m_pZoomItem->GetSubMenu(), m_pZoom);

        // Ctrl+Tab through the pages, wrapping, each with the switch sound.
        m_pDialog->ActivateChild(m_pTabs);
        m_Sounds.m_Sounds.clear();
        EXPECT_EQ(m_pTabs->GetCurrentPage(), 2u);
        Key(SDLK_TAB, 9, KMOD_LCTRL);
        EXPECT_EQ(m_pTabs->GetCurrentPage(), 0u);
        Key(SDLK_TAB, 9, KMOD_LCTRL);
        EXPECT_EQ(m_pTabs->GetCurrentPage(), 1u);
        Key(SDLK_TAB, 9, KMOD_LCTRL);
        Key(SDLK_TAB, 9, KMOD_LCTRL);
        EXPECT_EQ(m_pTabs->GetCurrentPage(), 0u);
        Key(SDLK_TAB, 9, SDLMod(KMOD_LCTRL | KMOD_LSHIFT));
        EXPECT_EQ(m_pTabs->GetCurrentPage(), 2u);
        EXPECT_EQ(m_Sounds.m_Sounds, std::vector<std::string>(5, "UI/Button Switch.wav"));
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(m_pTabs->GetPage(i)->IsVisible(), i == 2);

        // The chain opened once more for the picture, the pointer on "Zoom In".
        OpenChain();
        const CPoint p = Middle(m_pZoom->FindChildNamed("Zoom In"));
        MoveTo(p.x, p.y);
        Tick();
    }
    CJTabControl* m_pTabs = nullptr;
    CJMenuBar* m_pBar = nullptr;
    CJPullDownMenu* m_pView = nullptr;
    CJPullDownMenu* m_pZoom = nullptr;
    CJTextMenuItem* m_pViewItem = nullptr;
    CJTextMenuItem* m_pZoomItem = nullptr;
};

TEST_F(MenuSession, ASubMenuNearTheRightEdgeAHotKeyAndCtrlTabThroughTheTabs) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    Run();
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(400, 100, 400, 300), "tests/windows/golden/menu_session_brixelon.png"), "");
}

class MenuSessionUnderXvfb : public MenuSession {};

TEST_F(MenuSessionUnderXvfb, TheSessionShowsInARealWindow) {
    BRIX_RUN_UNDER_XVFB("MenuSessionUnderXvfb.*");
    CFrame::SetDefaultGraphicBitDepth(16);
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    SDL_EnableUNICODE(1);
    Screen()->SetDestFrame(screen);
    // The theme's pictures at the screen's depth, as the game loads them.
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    CFrame::SetDefaultGraphicBitDepth(16);
    DefaultFrameList.RemoveAll();
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    CSkinThemeList& themes = CSkinThemeList::Instance();
    themes.RemoveAll();
    themes.BuildObjectList("Skin Themes", "Resources", 0);
    const int index = themes.Find("Brixelon");
    ASSERT_GE(index, 0);
    m_pDialog->SetSkinTheme(themes.GetObject(uint32_t(index)));
    Run();
    CFrame* texture = m_pZoom->GetCurrentBackground();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetBitDepth(), 16u);

    CRect whole(0, 0, int(screen->GetWidth()), int(screen->GetHeight()));
    screen->FillBox(&whole, CColor(24, 28, 36, 255));
    Screen()->Draw();
    screen->Flip();
    CFrame window;
    ASSERT_TRUE(GrabScreenWindow(&window));
    EXPECT_NE(WriteTestPicture(&window, "xvfb-menu-session"), "");
    // The window shows what the tree draws off the screen.
    CFrame drawn;
    DrawOffTheScreen(Screen(), CColor(24, 28, 36, 255), &drawn);
    EXPECT_EQ(CompareFrames(&drawn, &window, kRealWindowTolerance), "");
    // The open sub-menu shows on the screen: more than its background and bevel.
    const CRect& at = m_pZoom->GetScreenRect();
    std::set<uint32_t> colours;
    for (int y = at.top; y < at.bottom; ++y)
        for (int x = at.left; x < at.right; ++x) {
            CColor c;
            window.PPoint(x, y, &c);
            colours.insert(c.GetRed() << 16 | c.GetGreen() << 8 | c.GetBlue());
        }
    EXPECT_GT(colours.size(), 4u);
    Screen()->SetDestFrame(Frame());
}

} // namespace
