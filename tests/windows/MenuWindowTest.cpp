// Menu pages: their keys, and the chains of pages hidden behind the visible
// one, walked back at their old places or dropped, closed at once or at the
// next update, with and without a parent to come back to.

#include "windows/MenuWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/windows/TopLevelFixture.h"
#include "windows/Button.h"
#include "windows/Static.h"

namespace {

// Pages built through this type take a flag, and the tests read that flag as proof that the page
// has been deleted.
typedef CNotedWindow<CMenuWindow> CNotedPage;

class MenuPages : public TopLevelFixture {
protected:
    // A page at (left, top) whose Escape presses its close button.
    CMenuWindow* MakePage(const char* title, int left, int top, bool* gone = nullptr) {
        // A flag pointer gives a noted page and null gives a plain one, so only the pages whose
        // deletion a test checks carry a flag.
        CMenuWindow* page = gone ? new CNotedPage(gone, Screen(), CJString(title))
                                 : new CMenuWindow(Screen(), CJString(title));
        // Width and height are fixed at 220 by 140, so a page at 40,50 covers CRect(40, 50, 260,
        // 190), as the tests check later.
        page->SetPosAndSize(left, top, 220, 140);
        // The close button has to exist before the next line asks GetCloseButton for it.
        page->AddCloseButton();
        page->SetCancelButton(page->GetCloseButton());
        return page;
    }
    // Only the screen's direct children are walked, so a hidden page, which has been taken out of
    // the tree, reads as absent.
    bool InTree(const CJWindow* window) const {
        for (CJWindow* w = m_pScreen->GetFirstChild(); w; w = w->GetNextSibling())
            if (w == window)
                return true;
        return false;
    }
    void SetUp() override {
        TopLevelFixture::SetUp();
        // The screen pointer is only filled after the base setup, so InTree must not be used
        // before SetUp has run.
        m_pScreen = Screen();
    }
    void Escape() {
        // The Tick after the key gives the update a chance to finish any close that the key only
        // marked, before the test checks the result.
        Type(SDLK_ESCAPE, 27);
        Tick();
    }
    CJWindow* m_pScreen = nullptr;
};

// A -> B -> C, each hiding the one before; closing C shows B, closing B shows
// A, each where it was and in front.
TEST_F(MenuPages, HiddenPagesComeBackOneByOneAtTheirPlaces) {
    CMenuWindow* a = MakePage("A", 40, 50);
    Screen()->AddChild(a);
    // Both properties hold as soon as the page is built, before any other page is opened from it.
    EXPECT_FALSE(a->GetMovable());
    EXPECT_TRUE(a->IsMenuWindowHack());
    CMenuWindow* b = MakePage("B", 300, 120);
    // With false, B keeps the place MakePage gave it, and A leaves the screen, loses its parent
    // and is hidden, while B records it.
    a->HideThisAndOpen(b, false);
    EXPECT_FALSE(InTree(a));
    EXPECT_FALSE(a->IsVisible());
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(Screen()->GetFirstChild(), b);
    EXPECT_EQ(b->GetHiddenWindow(), a);
    EXPECT_EQ(b->GetPos(), CRect(300, 120, 520, 260));
    // Each page built with a flag, as C is here, is one whose deletion the test checks by reading
    // that flag.
    bool cGone = false;
    CMenuWindow* c = MakePage("C", 0, 0, &cGone);
    b->HideThisAndOpen(c, true);
    EXPECT_EQ(Screen()->GetFirstChild(), c);
    // The chain keeps every hidden page out of the tree, so with three pages open only C is a
    // child of the screen.
    EXPECT_EQ(Screen()->GetNumChildren(), 1u);
    // With true, C is placed by HideThisAndOpen instead of at the 0,0 that MakePage gave it.
    EXPECT_EQ(c->GetPos(), CRect(290, 230, 510, 370));      // centred
    EXPECT_EQ(c->GetHiddenWindow(), b);

    // Pages cannot be dragged.
    Drag(400, 300, 450, 340);
    // The drag began at 400,300, inside C's 290..510 by 230..370, so a movable page would have
    // shifted by 50,40.
    EXPECT_EQ(c->GetPos(), CRect(290, 230, 510, 370));

    // Escape presses C's close button, which MakePage made its cancel button; C is deleted and B
    // comes back.
    Escape();
    EXPECT_TRUE(cGone);
    EXPECT_EQ(Screen()->GetFirstChild(), b);
    EXPECT_TRUE(b->IsVisible());
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(b->GetPos(), CRect(300, 120, 520, 260));
    // B still holds A, so the second Escape has a page to bring back.
    EXPECT_EQ(b->GetHiddenWindow(), a);
    EXPECT_FALSE(InTree(a));

    Escape();
    EXPECT_EQ(Screen()->GetFirstChild(), a);
    EXPECT_EQ(Screen()->GetNumChildren(), 1u);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(a->IsActive());
    EXPECT_EQ(a->GetPos(), CRect(40, 50, 260, 190));
}

// The modal flag goes on to the next page.
TEST_F(MenuPages, TheNextPageIsModalWhenTheHiddenOneWas) {
    CMenuWindow* a = MakePage("A", 40, 50);
    a->SetModalFlag(true);
    Screen()->AddChild(a);
    CMenuWindow* b = MakePage("B", 300, 120);
    // A was made modal before hiding, so B, opened from it, takes the flag.
    a->HideThisAndOpen(b, false);
    EXPECT_TRUE(b->GetModalFlag());
}

// CloseThisAndOpen with a page hands the hidden page on; with any other
// window it drops it. The marked forms do the same at the next update.
TEST_F(MenuPages, ClosingIntoTheNextPageHandsOnOrDropsTheHiddenOne) {
    // Each case picks a page or a plain frame window as the next one, and the immediate or the
    // marked form of the call.
    struct CCase {
        const char* m_Name;
        bool        m_NextIsPage;
        bool        m_Marked;
    };
    const CCase cases[] = {
        {"close into a page", true, false},
        {"mark into a page", true, true},
        {"close into a window", false, false},
        {"mark into a window", false, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        bool aGone = false, bGone = false;
        CMenuWindow* a = MakePage("A", 40, 50, &aGone);
        Screen()->AddChild(a);
        CMenuWindow* b = MakePage("B", 300, 120, &bGone);
        a->HideThisAndOpen(b, false);
        CJWindow* next;
        if (c.m_NextIsPage) {
            CMenuWindow* page = MakePage("C", 100, 100);
            next = page;
            if (c.m_Marked)
                b->MarkForCloseThisAndOpen(page, false);
            else
                b->CloseThisAndOpen(page, false);
            // A page as the target takes over B's hidden A, whether the call was marked or not.
            EXPECT_EQ(page->GetHiddenWindow(), a);
        } else {
            CJFrameWindow* window = new CJFrameWindow(Screen(), CJString("Plain"));
            window->SetPosAndSize(100, 100, 200, 100);
            next = window;
            if (c.m_Marked)
                b->MarkForCloseThisAndOpen(window, false);
            else
                b->CloseThisAndOpen(window, false);
            // A non-page target cannot hold A, so A is deleted at once, even with the marked form,
            // before any Tick.
            EXPECT_TRUE(aGone);
        }
        EXPECT_EQ(Screen()->GetFirstChild(), next);
        // The immediate form deletes B at once; the marked form leaves B alive until the Tick
        // below.
        EXPECT_EQ(bGone, !c.m_Marked);
        Tick();
        EXPECT_TRUE(bGone);
        EXPECT_EQ(Screen()->GetFirstChild(), next);
        // Only the next window stays on the screen; A is hidden in one branch and gone in the
        // other.
        EXPECT_EQ(Screen()->GetNumChildren(), 1u);
        // Closing the next one shows A again, where it was, when it was handed on.
        next->Close();
        if (c.m_NextIsPage) {
            EXPECT_EQ(Screen()->GetFirstChild(), a);
            EXPECT_TRUE(a->IsVisible());
            EXPECT_EQ(a->GetPos(), CRect(40, 50, 260, 190));
            // A is closed by hand only here, since in the other branch it was already deleted.
            a->Close();
        } else {
            EXPECT_EQ(Screen()->GetFirstChild(), nullptr);
        }
        EXPECT_TRUE(aGone);
    }
}

// Dropping the chain below the top of three pages deletes both hidden pages;
// so does closing with them; a page without a parent deletes its hidden one.
TEST_F(MenuPages, DroppedChainsAndPagesWithoutParentsDeleteTheirHiddenPages) {
    // Case 0 drops the chain and then closes C, case 1 closes C with its chain, and case 2 deletes
    // C after taking it off the screen.
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        bool aGone = false, bGone = false, cGone = false;
        CMenuWindow* a = MakePage("A", 40, 50, &aGone);
        Screen()->AddChild(a);
        CMenuWindow* b = MakePage("B", 300, 120, &bGone);
        a->HideThisAndOpen(b, false);
        CMenuWindow* c = MakePage("C", 100, 100, &cGone);
        b->HideThisAndOpen(c, false);
        if (how == 0) {
            // Dropping the chain deletes A and B at once and clears C's link, so the later Close
            // has nothing to show again.
            c->DoNotShowThePreviusWindowWhenThisOneCloses();
            EXPECT_TRUE(aGone);
            EXPECT_TRUE(bGone);
            EXPECT_EQ(c->GetHiddenWindow(), nullptr);
            c->Close();
        } else if (how == 1) {
            c->CloseThisAndAllHiddenWindows();
        } else {
            // With no parent left, deleting C also deletes its hidden B, and A goes with it, as
            // the checks below require.
            Screen()->RemoveChild(c);                   // its parent is gone
            delete c;
        }
        EXPECT_TRUE(aGone);
        EXPECT_TRUE(bGone);
        EXPECT_TRUE(cGone);
        EXPECT_EQ(Screen()->GetFirstChild(), nullptr);
    }
}

// A page closed from inside its own update, with the freeing deferred,
// still gives its hidden page back to the parent it had.
TEST_F(MenuPages, APageClosedDuringAnUpdateStillShowsItsHiddenPage) {
    CMenuWindow* a = MakePage("A", 40, 50);
    Screen()->AddChild(a);
    CMenuWindow* b = MakePage("B", 300, 120);
    a->HideThisAndOpen(b, false);
    // MarkForClose only marks B; the Tick does the closing, and A still comes back to the screen.
    b->MarkForClose();
    Tick();
    EXPECT_EQ(Screen()->GetFirstChild(), a);
    EXPECT_TRUE(a->IsVisible());
}

// The page's keys after its children refused them.
TEST_F(MenuPages, KeysMoveTheTargetAndPressTheDefaultAndCancelButtons) {
    enum CFront { kStatic, kButton, kNothing };
    struct CCase {
        const char*  m_Name;
        unsigned int m_Key;
        CFront       m_Front;
        bool         m_Default, m_Cancel;
        bool         m_Taken;
        // Expected run counts for the default button, the cancel button and the front child.
        int          m_DefaultRuns, m_CancelRuns, m_FrontRuns;
    };
    const CCase cases[] = {
        {"Return over a static", 13, kStatic, true, true, true, 1, 0, 0},
        {"Return over a button", 13, kButton, true, true, true, 0, 0, 1},
        {"Return without a default", 13, kStatic, false, true, false, 0, 0, 0},
        {"Return on an empty page", 13, kNothing, true, true, false, 0, 0, 0},
        {"Escape", 27, kStatic, true, true, true, 0, 1, 0},
        {"Escape without a cancel", 27, kStatic, true, false, false, 0, 0, 0},
        {"250", 250, kButton, true, true, true, 1, 0, 0},
        {"250 without a default", 250, kButton, false, true, false, 0, 0, 0},
        {"another key", 'q', kStatic, true, true, false, 0, 0, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CMenuWindow* page = new CMenuWindow(Screen(), "Options");
        page->SetPosAndSize(100, 100, 300, 200);
        Screen()->AddChild(page);
        int defaults = 0, cancels = 0, fronts = 0;
        if (c.m_Front != kNothing) {
            CJButton* ok = new CJButton(page, "OK", nullptr);
            ok->SetCommand(new CRunCountCommand(&defaults));
            page->AddChild(ok, kWinPosTopLeft);
            CJButton* cancel = new CJButton(page, "Cancel", nullptr);
            cancel->SetCommand(new CRunCountCommand(&cancels));
            page->AddChild(cancel, kWinPosRightOfPrevious);
            if (c.m_Default)
                page->SetDefaultButton(ok);
            if (c.m_Cancel)
                page->SetCancelButton(cancel);
            // AddChildAsFirst makes the static or the extra button the page's first child, which
            // is the target the keys act on.
            if (c.m_Front == kStatic) {
                page->AddChildAsFirst(new CJStatic(page, "Sound volume"), kWinPosBelowPrevious);
            } else {
                CJButton* front = new CJButton(page, "Front", nullptr);
                front->SetCommand(new CRunCountCommand(&fronts));
                page->AddChildAsFirst(front, kWinPosBelowPrevious);
            }
        } else {
            // This is why the empty page case expects Return to be refused even though a default
            // is set.
            page->SetDefaultButton(page);               // never reached: there is no child
        }
        // KeyDown returns whether the page took the key. Return over a button runs that button,
        // not the default. Key 250 runs the default even over a button.
        EXPECT_EQ(page->KeyDown(c.m_Key), c.m_Taken);
        EXPECT_EQ(defaults, c.m_DefaultRuns);
        EXPECT_EQ(cancels, c.m_CancelRuns);
        EXPECT_EQ(fronts, c.m_FrontRuns);
        // Each case closes its page, so the next case starts with an empty screen.
        page->Close();
    }
}

TEST_F(MenuPages, ArrowKeysWalkTheTargetableControls) {
    CMenuWindow* page = new CMenuWindow(Screen(), "Options");
    page->SetPosAndSize(100, 100, 300, 200);
    Screen()->AddChild(page);
    CJButton* first = new CJButton(page, "First", nullptr);
    page->AddChild(first, kWinPosTopLeft);
    page->AddChild(new CJStatic(page, "Label"), kWinPosBelowPrevious);
    CJButton* second = new CJButton(page, "Second", nullptr);
    page->AddChild(second, kWinPosBelowPrevious);
    // AddChild appends, so the first button added is the first child, the target at the start.
    ASSERT_EQ(page->GetFirstChild(), first);
    struct CStep {
        unsigned int key;
        CJWindow*    front;
    };
    // Traced from First: 10 goes to Second, 10 again back to First, 12 to Second, 6 to First, and
    // 11 to Second then First. The static label is never the target.
    const CStep steps[] = {{10, second}, {10, first}, {12, second}, {6, first}, {11, second}, {11, first}};
    for (const CStep& s : steps) {
        SCOPED_TRACE(s.key);
        // Every arrow key is taken, even when it wraps around past the ends.
        EXPECT_TRUE(page->KeyDown(s.key));
        EXPECT_EQ(page->GetFirstChild(), s.front);
    }
}

} // namespace

// Escape that nothing on a window took closes it when it has a close box, as a
TEST_F(MenuPages, EscapeClosesEveryWindowWithAnEnabledCloseBox) {
    enum CKind { kMenuPage, kDialog };
    struct CCase {
        const char* m_Name;
        CKind       m_Kind;
        bool        m_CloseBox, m_BoxEnabled, m_CancelButton, m_Modal;
        bool        m_Closed;
        int         m_CancelRuns;
    };
    // A cancel button wins over the close box and runs its command without closing. A disabled or
    // missing close box leaves the window open. Modal or not makes no difference.
    const CCase cases[] = {
        {"menu page with only a close box", kMenuPage, true, true, false, false, true, 0},
        {"modal menu page with only a close box", kMenuPage, true, true, false, true, true, 0},
        {"menu page with a cancel button", kMenuPage, true, true, true, false, false, 1},
        {"menu page with a disabled close box", kMenuPage, true, false, false, false, false, 0},
        {"menu page without a close box", kMenuPage, false, false, false, false, false, 0},
        {"dialog with a close box", kDialog, true, true, false, false, true, 0},
        {"modal dialog with a close box", kDialog, true, true, false, true, true, 0},
        {"dialog with a disabled close box", kDialog, true, false, false, false, false, 0},
        {"dialog without a close box", kDialog, false, false, false, false, false, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        bool backGone = false, gone = false;
        // A page behind, as the editor or the main menu behind a page: it stays.
        CMenuWindow* back = new CNotedPage(&backGone, Screen(), CJString("Behind"));
        back->SetPosAndSize(20, 20, 400, 300);
        back->AddCloseButton();
        // kWinPosKeep keeps the position that SetPosAndSize gave.
        Screen()->OpenWindow(back, kWinPosKeep);
        CJFrameWindow* window = nullptr;
        int cancels = 0;
        if (c.m_Kind == kMenuPage) {
            CMenuWindow* page = new CNotedPage(&gone, Screen(), CJString("Front"));
            if (c.m_CancelButton) {
                CJButton* cancel = new CJButton(page, "Cancel", nullptr);
                cancel->SetCommand(new CRunCountCommand(&cancels));
                page->AddChild(cancel, kWinPosTopLeft);
                page->SetCancelButton(cancel);
            }
            window = page;
        } else {
            window = new CNotedWindow<CJFrameWindow>(&gone, Screen(), CJString("Front"));
        }
        window->SetPosAndSize(200, 150, 300, 200);
        if (c.m_CloseBox) {
            window->AddCloseButton();
            // The box is built in every case that has one, and only its enabled state differs
            // between them.
            window->GetCloseButton()->SetEnabled(c.m_BoxEnabled);
        }
        if (c.m_Modal)
            Screen()->OpenModalWindow(window, kWinPosKeep);
        else
            Screen()->OpenWindow(window, kWinPosKeep);
        // The Tick lets the open finish, so the assert sees the front window in place.
        Tick();
        ASSERT_EQ(Screen()->GetFirstChild(), window);
        Escape();
        EXPECT_EQ(gone, c.m_Closed);
        // Escape reaches only the front window; the page behind is never closed by it.
        EXPECT_FALSE(backGone);
        EXPECT_EQ(cancels, c.m_CancelRuns);
        // Windows that Escape left open are closed here, so every case ends with an empty screen.
        if (!gone)
            window->Close();
        back->Close();
        // The Tick before the check means it holds whether Close frees the page at once or at the
        // next update.
        Tick();
        EXPECT_TRUE(backGone);
    }
}
