// The window base: construction and the shared textures, the tree and its
// activation, opening behind modal windows, closing (also from inside a
// handler), titles and hot keys, notifications and values.

#include "windows/JWindow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "images/FrameList.h"
#include "tests/images/FontFixture.h"
#include "windows/SkinTheme.h"

namespace {

// Exercises the window base class with Google Test cases that build small window trees, act on
// them, and compare the results with tables of expected titles, orders, flags and numbers.
// CLoggingWindow appends short tokens to the shared g_Log string on update, activation and
// destruction, and Children renders a child list as concatenated titles, so most checks compare
// two strings. Tests that read g_Log clear it first and again at the end, because windows
// destroyed when a test's locals go out of scope still write to it. The fixture classes near the
// end restore the class-wide textures, frame lists and spacing default they change, so later tests
// see the defaults.
std::string g_Log;

// A window that logs its updates, activation changes and destruction by title.
class CLoggingWindow : public CJWindow {
public:
    // Passes no parent, so the window starts detached until a test hands it to AddChild.
    explicit CLoggingWindow(const char* title) : CJWindow(nullptr, title) {}
    // Logs "~title " in its own destructor body, which runs before the base destructor, so a
    // parent's token comes before those of its children, as in "~A ~b ~c ~d ".
    ~CLoggingWindow() override { g_Log += std::string("~") + GetTitleASCII() + " "; }
    // Logs before calling the base update, so a parent's token precedes its children's when the
    // update recurses, giving "uA ua1" rather than the reverse.
    void Update(float seconds) override {
        g_Log += std::string("u") + GetTitleASCII() + " ";
        CJWindow::Update(seconds);
    }
    // Writes "+title" on activation and "-title" on deactivation before the base handler runs, so
    // g_Log shows the order in which messages reach each window.
    void ActiveMessage(unsigned int active) override {
        g_Log += std::string(active ? "+" : "-") + GetTitleASCII() + " ";
        CJWindow::ActiveMessage(active);
    }
    // Records each notification as "childtitle:code", or "null" when no child is passed, then
    // returns whatever the base handler decides about passing it further up.
    bool ParentNotify(CJWindow* child, CNotifyMessage message) override {
        m_Notes.push_back(std::string(child ? child->GetTitleASCII() : "null") + ":" + std::to_string(message));
        return CJWindow::ParentNotify(child, message);
    }
    // Lets a test refuse a hot key per window; AutoAssignHotKeys skips a window whose flag is
    // false.
    bool GetWantsHotkey() override { return m_WantsHotKey; }

    // Notifications received from children, oldest first.
    std::vector<std::string> m_Notes;
    bool m_WantsHotKey = true;
};

// Titles of the children, front to back.
std::string Children(const CJWindow& window) {
    // Walks from the first child along the next-sibling links; with one-letter titles, "CAB" reads
    // as C in front, then A, then B, and an empty string means no children.
    std::string names;
    for (CJWindow* child = window.GetFirstChild(); child; child = child->GetNextSibling())
        names += child->GetTitleASCII();
    return names;
}

// A root that lies on the activation path, as the screen window does.
class CActiveRoot : public CJWindow {
public:
    // Activates itself before any child exists, so the first child added becomes the active one,
    // and takes an 800 by 600 rectangle for tests that check placement against it.
    CActiveRoot() : CJWindow(nullptr, "root") {
        ActiveMessage(1);
        CRect screen(0, 0, 800, 600);
        SetPos(&screen);
    }
};

// Allocates with new and gives the window to the parent; tests leave these to the tree unless they
// remove one first.
CLoggingWindow* AddNamed(CJWindow* parent, const char* title) {
    CLoggingWindow* window = new CLoggingWindow(title);
    parent->AddChild(window);
    return window;
}

} // namespace

// ---- Construction ----------------------------------------------------------------------------------

TEST(JWindow, ConstructionTakesThePartsOfTheParentButDoesNotJoinIt) {
    // A child built with a parent pointer copies the parent's look but stays out of the tree until
    // it is added.
    CJWindow parent(nullptr, "parent");
    EXPECT_EQ(parent.GetSkinTheme(), CJWindowClassicTheme::Instance());     // the first default theme
    EXPECT_EQ(CJWindow::s_DefaultSkinTheme, CJWindowClassicTheme::Instance());
    parent.SetTransparentBackgroundFlag(true);
    // Passing the parent here only copies settings: the child's parent stays null and the parent's
    // child count stays zero.
    CJWindow child(&parent, "child");
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(parent.GetNumChildren(), 0u);
    // Transparency set on the parent before construction is copied into the child.
    EXPECT_TRUE(child.GetTransparentBackgroundFlag());
    EXPECT_EQ(child.GetSkinTheme(), parent.GetSkinTheme());

    // Expected default colours as red, green and blue values; every one is checked to be fully
    // opaque.
    const struct { const char* name; CColor color; uint32_t r, g, b; } colours[] = {
        {"foreground", child.GetForegroundColor(), 186, 186, 186},
        {"background", child.GetBackgroundColor(), 0, 0, 0},
        {"shadow", child.GetShadowColor(), 96, 86, 79},
        {"select", child.GetSelectColor(), 101, 91, 85},
        {"has focus", child.GetHasFocusColor(), 0, 0, 0},
        {"highlight", child.GetHighlightColor(), 63, 154, 255},
    };
    for (const auto& c : colours) {
        EXPECT_EQ(c.color.GetRed(), c.r) << c.name;
        EXPECT_EQ(c.color.GetGreen(), c.g) << c.name;
        EXPECT_EQ(c.color.GetBlue(), c.b) << c.name;
        EXPECT_EQ(c.color.GetAlpha(), 255u) << c.name;
    }
    // Fresh windows are visible, enabled, inactive and untargetable, with full opacity, ampersand
    // parsing on, no hot key (index 255) and no scroll record.
    EXPECT_TRUE(child.IsVisible());
    EXPECT_TRUE(child.IsEnabled());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(child.IsTargetable());
    EXPECT_EQ(child.GetOpacity(), 1.0f);
    EXPECT_TRUE(child.GetTitleAmpersands());
    EXPECT_EQ(child.GetHotKeyIndex(), 255u);
    EXPECT_EQ(child.GetScrollData(), nullptr);
    // The settings file name is a fixed path relative to the working directory.
    EXPECT_EQ(CJWindow::INIFileName, std::string("./Brixelon Editor.ini"));

    // The translucent shading colours are set up by the first window.
    EXPECT_EQ(BrightenColor.GetAlpha(), 24u);
    // The brighten colours are white and the darken colours black; each extra variant has the
    // higher alpha, 24 against 48 and 128 against 160.
    EXPECT_EQ(ExtraBrightenColor.GetAlpha(), 48u);
    EXPECT_EQ(DarkenColor.GetAlpha(), 128u);
    EXPECT_EQ(ExtraDarkenColor.GetAlpha(), 160u);
    EXPECT_EQ(BrightenColor.GetRed(), 255u);
    EXPECT_EQ(DarkenColor.GetRed(), 0u);
}

// ---- The tree --------------------------------------------------------------------------------------

TEST(JWindow, AddChildAppendsAtTheBackAndAddChildAsFirstPutsInFront) {
    // A stack root destroys the children still attached to it when the test ends.
    CJWindow root(nullptr, "root");
    AddNamed(&root, "A");
    AddNamed(&root, "B");
    CLoggingWindow* c = new CLoggingWindow("C");
    // A and B were appended, so putting C first yields C, A, B.
    root.AddChildAsFirst(c);
    EXPECT_EQ(Children(root), "CAB");
    EXPECT_EQ(c->GetParent(), &root);
    EXPECT_EQ(root.GetLastChild()->GetTitleJ().Compare("B"), 0);
    EXPECT_EQ(root.GetFirstChild()->GetPrevSibling(), nullptr);
    EXPECT_EQ(root.GetLastChild()->GetNextSibling(), nullptr);
    root.RemoveChild(c);                                    // not deleted
    EXPECT_EQ(Children(root), "AB");
    EXPECT_EQ(c->GetParent(), nullptr);
    // RemoveChild returned ownership to the test, which therefore frees C itself.
    delete c;
}

TEST(JWindow, ActivatingAChildRotatesTheListKeepingItsCyclicOrder) {
    // Activating moves the target to the front and the windows that were ahead of it to the back
    // in the same cyclic order: activating C in ABCD gives CDAB, with A and B following D. Only
    // the old front window receives a deactivate message.
    const struct { const char* activate; const char* order; const char* messages; } cases[] = {
        {"C", "CDAB", "-A +C "},
        {"A", "ABCD", ""},                                  // already first: nothing
        {"D", "DABC", "-A +D "},
        {"B", "BCDA", "-A +B "},
    };
    for (const auto& c : cases) {
        // A fresh root per case, so each case starts from ABCD with A active.
        CActiveRoot root;
        for (const char* name : {"A", "B", "C", "D"})
            AddNamed(&root, name);
        EXPECT_TRUE(root.GetFirstChild()->IsActive());
        // Cleared after the adds so that only the messages caused by the activation are compared.
        g_Log.clear();
        CJWindow* target = root.FindChildNamed(c.activate);
        root.ActivateChild(target);
        EXPECT_EQ(Children(root), c.order) << c.activate;
        EXPECT_EQ(g_Log, c.messages) << c.activate;
        EXPECT_TRUE(target->IsActive());
        // Every window behind the target must have lost or never had the activation.
        for (CJWindow* w = target->GetNextSibling(); w; w = w->GetNextSibling())
            EXPECT_FALSE(w->IsActive()) << c.activate;
        // After the rotation, the list ends must still be terminated at both sides.
        EXPECT_EQ(root.GetLastChild()->GetNextSibling(), nullptr);
        EXPECT_EQ(root.GetFirstChild()->GetPrevSibling(), nullptr);
        g_Log.clear();
    }
}

TEST(JWindow, ActivationClimbsTheTreeAndRemovingTheActiveChildPassesItOn) {
    CActiveRoot root;
    CLoggingWindow* a = AddNamed(&root, "A");
    CLoggingWindow* b = AddNamed(&root, "B");
    CLoggingWindow* b1 = AddNamed(b, "b1");
    CLoggingWindow* b2 = AddNamed(b, "b2");
    EXPECT_TRUE(a->IsActive());
    EXPECT_FALSE(b1->IsActive());
    // B was not on the activation path, yet activating its child brings B to the front of the root
    // and activates it as well.
    b->ActivateChild(b2);                                   // B joins the path first
    EXPECT_EQ(Children(root), "BA");
    EXPECT_EQ(Children(*b), "b2b1");
    EXPECT_TRUE(b->IsActive());
    EXPECT_TRUE(b2->IsActive());
    EXPECT_FALSE(a->IsActive());
    g_Log.clear();
    // Removing the active front child of an active root hands the activation to the next sibling;
    // the removed subtree is then deactivated down to its active child.
    root.RemoveChild(b);
    EXPECT_EQ(g_Log, "+A -B -b2 ");                         // the new front first, then the removed one
    EXPECT_TRUE(a->IsActive());
    // B was detached by RemoveChild, so the test owns it and frees it.
    delete b;
}

TEST(JWindow, DeactivatingSendsAChildToTheBackWithoutMovingIt) {
    CActiveRoot root;
    CLoggingWindow* a = AddNamed(&root, "A");
    root.DeactivateChild(a);                                // the only child: nothing
    EXPECT_EQ(Children(root), "A");
    EXPECT_TRUE(a->IsActive());
    AddNamed(&root, "B");
    AddNamed(&root, "C");
    a->SetPosAndSize(700, 500, 200, 200);                  // beyond the root: adding it again must not grow the root
    // A goes from the front to the back, the next sibling B takes the activation, and A's
    // rectangle is kept as set although it lies outside the root.
    root.DeactivateChild(a);
    EXPECT_EQ(Children(root), "BCA");
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(root.GetFirstChild()->IsActive());
    // SetPosAndSize takes x, y, width and height, while CRect holds the right and bottom edges:
    // 700 + 200 gives 900 and 500 + 200 gives 700.
    EXPECT_EQ(a->GetPos(), CRect(700, 500, 900, 700));
    EXPECT_EQ(root.GetPos(), CRect(0, 0, 800, 600));
}

TEST(JWindow, ShowingWithActivationActivatesAndHidingPassesToTheNextSibling) {
    CActiveRoot root;
    CLoggingWindow* a = AddNamed(&root, "A");
    CLoggingWindow* b = AddNamed(&root, "B");
    AddNamed(&root, "C");
    // After a hide and a show that both move the activation, B ends in front, with C and A behind
    // it in rotated order.
    b->ShowWindow(0, kMoveActivation);
    b->ShowWindow(1, kMoveActivation);
    EXPECT_EQ(Children(root), "BCA");
    // Hiding with the activation kept leaves the order untouched.
    a->ShowWindow(0, kKeepActivation);
    EXPECT_EQ(Children(root), "BCA");
    b->ShowWindow(0, kMoveActivation);                      // hidden: the one behind it comes forward
    EXPECT_EQ(Children(root), "CAB");
    // The hidden B reports itself invisible when its ancestors are taken into account.
    EXPECT_FALSE(b->IsVisibleRecursive());
}

TEST(JWindow, TargetableSiblingsAreFoundBehindThenFromTheFront) {
    CActiveRoot root;
    CLoggingWindow* w[5];
    const char* names[5] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i)
        w[i] = AddNamed(&root, names[i]);
    // Only A, C and E are targetable, and E is hidden next, so the searches see A and C alone.
    w[0]->SetTargetable(true);
    w[2]->SetTargetable(true);
    w[4]->SetTargetable(true);
    w[4]->ShowWindow(0, kKeepActivation);                   // hidden ones are skipped
    EXPECT_EQ(w[0]->FindNextTargetableSibling(), w[2]);
    EXPECT_EQ(w[2]->FindNextTargetableSibling(), w[0]);     // wraps round to the front
    EXPECT_EQ(w[2]->FindPrevTargetableSibling(), w[0]);
    EXPECT_EQ(w[0]->FindPrevTargetableSibling(), w[2]);     // wraps round from the back
    // A start that is not targetable itself still finds the next targetable window behind it.
    EXPECT_EQ(w[1]->FindNextTargetableSibling(), w[2]);

    // ShowFocusRect is class-wide, so it is reset before each call to show what that call alone
    // does.
    CJWindow::ShowFocusRect = false;
    // From A at the front, the next targetable child is C, which is brought to the front.
    EXPECT_TRUE(root.ActivateNextTargetableChild());
    EXPECT_EQ(root.GetFirstChild(), w[2]);
    EXPECT_TRUE(CJWindow::ShowFocusRect);                   // keyboard navigation shows the frame

    CJWindow::ShowFocusRect = false;
    CJWindow lone(nullptr, "lone");
    // x comes first but is not targetable, so activating the first targetable child brings y
    // forward past it.
    lone.AddChild(new CJWindow(nullptr, "x"));
    CJWindow* target = new CJWindow(nullptr, "y");
    target->SetTargetable(true);
    lone.AddChild(target);
    lone.ActivateFirstTargetableChild();
    EXPECT_EQ(lone.GetFirstChild(), target);
    EXPECT_FALSE(CJWindow::ShowFocusRect);                  // without showing the frame
}

// ---- Opening ---------------------------------------------------------------------------------------

TEST(JWindow, AWindowOpenedRespectingModalsGoesDirectlyBehindThem) {
    CActiveRoot root;
    CLoggingWindow* plain = AddNamed(&root, "W");
    CLoggingWindow* m1 = new CLoggingWindow("1");
    CLoggingWindow* m2 = new CLoggingWindow("2");
    // The modal is placed in the parent of the window opening it, the root here.
    plain->OpenModalWindow(m1, kWinPosKeep);                // opened in the window's parent
    plain->OpenModalWindow(m2, kWinPosKeep);
    // Each modal goes to the front, so the one opened second leads: 2, 1, W.
    EXPECT_EQ(Children(root), "21W");
    EXPECT_TRUE(m2->GetModalFlag());

    // N is placed directly behind the front group of modals and ahead of W.
    plain->OpenWindowRespectingModals(new CLoggingWindow("N"), kWinPosKeep);
    EXPECT_EQ(Children(root), "21NW");
    EXPECT_TRUE(m2->IsActive());                            // the front modal keeps the activation
    EXPECT_EQ(m2->GetParent(), &root);

    CLoggingWindow* m3 = new CLoggingWindow("3");
    // With the modal flag set before opening, the respecting call places it ahead of the existing
    // modals.
    m3->SetModalFlag(true);
    root.OpenWindowRespectingModals(m3, kWinPosKeep);       // a modal window goes in front of everything
    EXPECT_EQ(Children(root), "321NW");
    root.OpenWindow(new CLoggingWindow("P"), kWinPosKeep);  // a plain open covers even the modals
    EXPECT_EQ(Children(root), "P321NW");
    // The root reports that modals are among its children.
    EXPECT_TRUE(root.GetHasModalChild());
}

// ---- Closing ---------------------------------------------------------------------------------------

TEST(JWindow, AMarkedWindowClosesAfterItsChildrenAndItsSiblingsStillUpdate) {
    g_Log.clear();
    {
        CJWindow root(nullptr, "root");
        CLoggingWindow* a = AddNamed(&root, "A");
        AddNamed(a, "a1");
        AddNamed(&root, "B");
        // MarkForClose only flags A; the close itself happens during the root's next Update.
        a->MarkForClose();
        // One frame at sixty frames a second.
        root.Update(1.0f / 60.0f);
        EXPECT_EQ(g_Log, "uA ua1 ~A ~a1 uB ");              // children first, then the close, then the rest
        EXPECT_EQ(Children(root), "B");
        // Cleared inside the block, so the last check sees only what the root's destructor adds.
        g_Log.clear();
    }
    // Leaving the block destroys the root, which destroys its remaining child B.
    EXPECT_EQ(g_Log, "~B ");
}

TEST(JWindow, DestroyingAWindowDestroysItsChildrenDepthFirst) {
    g_Log.clear();
    CJWindow root(nullptr, "root");
    CLoggingWindow* a = AddNamed(&root, "A");
    CLoggingWindow* b = AddNamed(a, "b");
    AddNamed(b, "c");
    AddNamed(a, "d");
    AddNamed(&root, "E");
    // Destroy frees A and its whole subtree at once and unlinks A from the root; b's subtree is
    // logged before its sibling d.
    a->Destroy();
    EXPECT_EQ(g_Log, "~A ~b ~c ~d ");
    EXPECT_EQ(Children(root), "E");
    g_Log.clear();
}

// A close button: its handler closes its own dialog and the window behind the
// dialog, then still reads its own state, as handlers up the stack do.
class CClosingButton : public CJWindow {
public:
    explicit CClosingButton(const char* title) : CJWindow(nullptr, title) {}
    ~CClosingButton() override { g_Log += std::string("~") + GetTitleASCII() + " "; }
    // Closes the dialog that contains the button, then the dialog's parent, then the dialog again,
    // and afterwards still writes m_Presses and reads its own title; the test calls it inside open
    // CDeferredFreeScope objects, so none of these windows is freed yet.
    bool Press() {
        // Both pointers are read before any close, because a close unlinks the dialog from its
        // parent at once.
        CJWindow* dialog = GetParent();
        CJWindow* owner = dialog->GetParent();
        dialog->Close();                                    // its parent: this button goes with it
        owner->Close();                                     // and the window that opened it
        dialog->Close();                                    // a second close of a closed window changes nothing
        m_Presses++;
        // True only when the title still reads "close", showing the button's memory was not yet
        // released.
        return GetTitleJ().Compare("close") == 0;
    }
    int m_Presses = 0;
};

TEST(JWindow, AHandlerMayCloseItsOwnWindowAndItsParentWhileTheScreenUpdates) {
    g_Log.clear();
    CJWindow root(nullptr, "root");
    CLoggingWindow* owner = AddNamed(&root, "owner");
    CLoggingWindow* dialog = AddNamed(owner, "dialog");
    CClosingButton* button = new CClosingButton("close");
    dialog->AddChild(button);
    AddNamed(&root, "other");
    {
        CJWindow::CDeferredFreeScope update;                // as the screen window's update holds
        // A nested scope frees nothing when it ends; the check after the block shows that freeing
        // waits for the outermost scope.
        CJWindow::CDeferredFreeScope nested;
        EXPECT_TRUE(button->Press());                       // reads its own memory after the closes
        EXPECT_EQ(button->m_Presses, 1);
        EXPECT_EQ(Children(root), "other");                 // unlinked at once
        EXPECT_EQ(owner->GetParent(), nullptr);
        // A closed window stays allocated, flagged as pending free, until the scopes end.
        EXPECT_TRUE(owner->IsPendingFree());
        EXPECT_EQ(g_Log, "");                               // nothing freed yet
    }
    EXPECT_EQ(g_Log, "~owner ~dialog ~close ");             // freed when the outermost scope ends
    g_Log.clear();
    // With both scopes ended, freeing is no longer deferred.
    EXPECT_FALSE(CJWindow::IsFreeDeferred());
    CLoggingWindow* later = AddNamed(&root, "later");
    later->Close();                                         // no scope: at once
    EXPECT_EQ(g_Log, "~later ");
    g_Log.clear();
}

namespace {
// Titles handed to the gone hook, in the order reported.
std::vector<std::string> g_Gone;
// Has the hook's signature and reads each window's title as it is reported.
void RememberGone(CJWindow* window) { g_Gone.push_back(window->GetTitleASCII()); }
}

TEST(JWindow, EveryDestroyedWindowIsReportedToTheInstalledHook) {
    g_Gone.clear();
    // The replaced hook is kept so it can be put back at the end and later tests see it.
    const CJWindow::CWindowGoneHook previous = CJWindow::SetWindowGoneHook(RememberGone);
    {
        CJWindow root(nullptr, "root");
        CJWindow* a = new CJWindow(nullptr, "a");
        root.AddChild(a);
        a->AddChild(new CJWindow(nullptr, "b"));
        // Closing a reports a before its child b.
        a->Close();
        EXPECT_EQ(g_Gone, (std::vector<std::string>{"a", "b"}));
    }
    // The root is reported when its stack scope ends.
    EXPECT_EQ(g_Gone, (std::vector<std::string>{"a", "b", "root"}));
    CJWindow::SetWindowGoneHook(previous);
}

// ---- Titles and hot keys ----------------------------------------------------------------------------

TEST(JWindow, SetTitleTakesTheFirstAmpersandAsTheHotKeyAndASecondAsTheEndOfARange) {
    // Each row gives the input, whether ampersands are parsed, the stored title, the hot-key index
    // and length, and the key. With parsing on, "Save &As" drops the mark and index 5 points at A
    // in "Save As"; a second ampersand closes a range, so "&Open& file" marks the four characters
    // of Open with no key.
    const struct { const char* text; bool ampersands; const char* title; uint32_t index, length; int key; } cases[] = {
        {"Save &As", true, "Save As", 5, 1, 'A'},
        {"&Open& file", true, "Open file", 0, 4, 0},       // a marked range without a key
        {"Save &As", false, "Save &As", 255, 0, 0},         // ampersands off: stored unchanged
        {"e&xit", true, "exit", 1, 1, 'X'},                 // the key upper-case
        {"&\x01" "Bold", true, "Bold", 0, 1, 'B'},          // a code 1 after the mark goes too
        {"Plain", true, "Plain", 255, 0, 0},
        {"", true, "", 255, 0, 0},
        {"Ends&", true, "Ends", 255, 0, 0},                 // nothing follows the mark
    };
    for (const auto& c : cases) {
        // Each case starts from a title that already has a hot key, so cases without a mark show
        // that setting the title resets the index to 255.
        CJWindow window(nullptr, "Old &Title");
        window.SetTitleAmpersands(c.ampersands);
        window.SetTitleJ(CJString(c.text));
        EXPECT_STREQ(window.GetTitleASCII(), c.title) << c.text;
        EXPECT_EQ(window.GetHotKeyIndex(), c.index) << c.text;
        EXPECT_EQ(window.GetHotKeyLength(), c.length) << c.text;
        EXPECT_EQ(window.GetHotKey(), c.key) << c.text;
    }
    CJWindow window(nullptr, "&Start");                     // the constructor's title goes the same way
    EXPECT_STREQ(window.GetTitleASCII(), "Start");
    EXPECT_EQ(window.GetHotKey(), 'S');
}

TEST(JWindow, HotKeysAreMarkedInTheTitleOrAddedToItWithTheKeysName) {
    enum Setter { kAdd, kIfInTitle };
    // kAdd marks the key if it occurs in the title and otherwise appends the key's name in
    // parentheses as the marked range: per the table, "Remove" with key 17 becomes "Remove
    // (Delete)", index 8 and length 6. kIfInTitle marks only a character already present and
    // leaves alone a window that already has a hot key.
    const struct { const char* title; Setter setter; unsigned key; const char* after; uint32_t index, length; int hotKey; } cases[] = {
        {"Remove", kAdd, 17, "Remove (Delete)", 8, 6, 17},
        {"Open", kAdd, 'p', "Open", 1, 1, 'P'},             // found in the title, lower case
        {"Open", kAdd, 'x', "Open (X)", 6, 1, 'X'},
        {"Go", kAdd, 5, "Go (Home)", 4, 4, 5},
        {"Next", kAdd, 15, "Next (Page Down)", 6, 9, 15},
        {"Run", kAdd, 21, "Run (F7)", 5, 2, 21},
        {"&Save", kAdd, 'v', "Save", 0, 1, 'V'},            // an existing index stays, the key changes
        {"Cancel", kIfInTitle, 'n', "Cancel", 2, 1, 'N'},
        {"Cancel", kIfInTitle, 'z', "Cancel", 255, 0, 0},   // not in the title: nothing
        {"&Save", kIfInTitle, 'v', "Save", 0, 1, 'S'},      // already has one: nothing
    };
    for (const auto& c : cases) {
        CJWindow window(nullptr, c.title);
        if (c.setter == kAdd)
            window.SetHotKeyAddCharacterToTitleIfNotInTitleAlready(c.key);
        else
            window.SetHotKeyIfCharacterIsInTitle(c.key);
        EXPECT_STREQ(window.GetTitleASCII(), c.after) << c.title << " " << c.key;
        EXPECT_EQ(window.GetHotKeyIndex(), c.index) << c.title << " " << c.key;
        EXPECT_EQ(window.GetHotKeyLength(), c.length) << c.title << " " << c.key;
        EXPECT_EQ(window.GetHotKey(), c.hotKey) << c.title << " " << c.key;
    }
    CJWindow window(nullptr, "&Quit");
    // Clearing leaves no key and index 255; SetHotKey then stores the key upper-cased.
    window.ClearHotKey();
    EXPECT_EQ(window.GetHotKey(), 0);
    EXPECT_EQ(window.GetHotKeyIndex(), 255u);
    window.SetHotKey('q');
    EXPECT_EQ(window.GetHotKey(), 'Q');
}

TEST(JWindow, AHotKeyPastThe255thCharacterIsNoHotKey) {
    // A prefix of 260 characters puts every candidate position beyond 255, the value that means no
    // hot key.
    const std::string prefix(260, '.');
    // Setter 0 relies on the mark parsed by the constructor, 1 appends a key name, and 2 searches
    // the title.
    const struct { const char* name; std::string title; int setter; } cases[] = {
        {"marked", prefix + "&Go", 0},
        {"added", prefix, 1},
        {"found", prefix + "Go", 2},
    };
    for (const auto& c : cases) {
        CJWindow window(nullptr, c.title.c_str());
        if (c.setter == 1)
            window.SetHotKeyAddCharacterToTitleIfNotInTitleAlready('G');
        if (c.setter == 2)
            window.SetHotKeyIfCharacterIsInTitle('g');
        EXPECT_EQ(window.GetHotKeyIndex(), 255u) << c.name;      // not 260 cut to 4
        EXPECT_EQ(window.GetHotKeyLength(), 0u) << c.name;
        EXPECT_EQ(window.GetHotKey(), 0) << c.name;
    }
    CJWindow marked(nullptr, (prefix + "&Go").c_str());
    EXPECT_EQ(std::string(marked.GetTitleASCII()), prefix + "Go");  // the mark still leaves the title
    CJWindow added(nullptr, prefix.c_str());
    added.SetHotKeyAddCharacterToTitleIfNotInTitleAlready('G');
    // The appended name still goes into the title even though it gets no index.
    EXPECT_EQ(std::string(added.GetTitleASCII()), prefix + " (G)");

    CJWindow parent(nullptr, "parent");
    // The title is 260 spaces and then Q; spaces are not taken as keys, so Q at position 260 is
    // the first candidate.
    CLoggingWindow* child = AddNamed(&parent, (std::string(260, ' ') + "Q").c_str());
    parent.AutoAssignHotKeys();                             // the first free character lies too far in
    EXPECT_EQ(child->GetHotKey(), 0);
    EXPECT_EQ(child->GetHotKeyIndex(), 255u);
}

TEST(JWindow, AutoAssignedHotKeysTakeEachChildsFirstFreeCharacter) {
    CJWindow parent(nullptr, "parent");
    CLoggingWindow* open = AddNamed(&parent, "Open");
    CLoggingWindow* options = AddNamed(&parent, "Options");
    CLoggingWindow* spaced = AddNamed(&parent, " o p quit");
    CLoggingWindow* keeps = AddNamed(&parent, "&Keep");
    CLoggingWindow* shy = AddNamed(&parent, "Shy");
    shy->m_WantsHotKey = false;
    CLoggingWindow* empty = AddNamed(&parent, "");
    CLoggingWindow* used = AddNamed(&parent, "OPQK");
    // Children are served front to back, each taking the first character of its title not yet used
    // by an earlier one.
    parent.AutoAssignHotKeys();
    // Open gets O; Options skips the used O and gets P at index 1; " o p quit" passes spaces and
    // the used o and p to reach q at index 5; &Keep keeps its marked K; Shy refuses the key; the
    // empty title has nothing; and OPQK finds every letter taken.
    const struct { CLoggingWindow* window; int key; uint32_t index; } expected[] = {
        {open, 'O', 0}, {options, 'P', 1}, {spaced, 'Q', 5}, {keeps, 'K', 0}, {shy, 0, 255}, {empty, 0, 255},
        {used, 0, 255},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(e.window->GetHotKey(), e.key) << e.window->GetTitleASCII();
        EXPECT_EQ(e.window->GetHotKeyIndex(), e.index) << e.window->GetTitleASCII();
    }
    // Checks the keys now held by the parent's children.
    EXPECT_TRUE(parent.IsHotKeyUsed('Q'));
    EXPECT_FALSE(parent.IsHotKeyUsed('Z'));
}

// ---- Notifications and values -------------------------------------------------------------------------

TEST(JWindow, NotificationsClimbUnchangedExceptFirstDrawn) {
    CLoggingWindow top("top");
    CLoggingWindow* middle = AddNamed(&top, "middle");
    CLoggingWindow* button = AddNamed(middle, "button");
    // These three notifications carry codes 0, 1 and 2 in the order sent, as the recorded notes
    // show.
    button->NotifyParent(kNotifyActivated);
    button->NotifyParent(kNotifyValueChanged);
    button->NotifyParent(kNotifyFirstDrawn);
    // The direct parent records all three, but the root only the first two, so the first-drawn
    // notice goes no higher than the parent; notices that do climb keep the button as their child.
    EXPECT_EQ(middle->m_Notes, (std::vector<std::string>{"button:0", "button:1", "button:2"}));
    EXPECT_EQ(top.m_Notes, (std::vector<std::string>{"button:0", "button:1"}));
    EXPECT_FALSE(top.NotifyParent(kNotifyActivated));      // nothing above the root
}

TEST(JWindow, ValuesAreTheTitleAsNumbers) {
    CJWindow window(nullptr, "");
    // SetValue writes the number as the title text and GetIntValue parses it back.
    window.SetValue(-42);
    EXPECT_STREQ(window.GetTitleASCII(), "-42");
    EXPECT_EQ(window.GetIntValue(), -42);
    window.SetFloatValue(2.5f);
    EXPECT_FLOAT_EQ(window.GetFloatValue(), 2.5f);
    window.SetTitleFromSingleChar('x');
    EXPECT_STREQ(window.GetTitleASCII(), "x");
    window.SetTitleBlank();
    EXPECT_STREQ(window.GetTitleASCII(), "");
    EXPECT_EQ(window.SetTitle("ignored"), 0);               // the 8-bit hook changes nothing
    EXPECT_STREQ(window.GetTitleASCII(), "");
    // Parsing takes the leading number, so "12 apples" gives 12.
    window.SetTitleASCII("12 apples");
    EXPECT_EQ(window.GetIntValue(), 12);
}

TEST(JWindow, FlagsReachTheDescendantsAndOpacityMultiplies) {
    CJWindow root(nullptr, "root");
    CJWindow* a = new CJWindow(nullptr, "a");
    root.AddChild(a);
    CJWindow* b = new CJWindow(nullptr, "b");
    a->AddChild(b);
    // A flag set on the root reaches the grandchild b.
    root.SetTransparentBackgroundFlag(true);
    EXPECT_TRUE(b->GetTransparentBackgroundFlag());
    root.SetOpacity(0.5f);
    a->SetOpacity(0.5f);
    // Opacity multiplies along the path to the root: 0.5 for root times 0.5 for a times b's own
    // 1.0 gives 0.25.
    EXPECT_FLOAT_EQ(b->GetOpacityRecursive(), 0.25f);
    root.SetEnabled(false);
    EXPECT_FALSE(a->IsEnabledRecursive());
    EXPECT_TRUE(b->IsEnabledRecursive());                   // one level only
    EXPECT_EQ(root.FindChildNamed("a"), a);
    EXPECT_EQ(root.FindChildNamed("b"), nullptr);           // direct children only
    EXPECT_EQ(b->GetRootParent(), &root);
    EXPECT_EQ(b->GetScreenWindow(), nullptr);               // the root is no screen window
}

TEST(JWindow, PointQueriesFindTheFrontVisibleChild) {
    CJWindow root(nullptr, "root");
    CRect screen(0, 0, 400, 300);
    // The root covers 400 by 300, so points beyond that fall outside it.
    root.SetPos(&screen);
    CJWindow* front = new CJWindow(nullptr, "front");
    // front covers 50 to 149 in each direction and back covers 100 to 199, overlapping from 100 to
    // 149.
    front->SetPosAndSize(50, 50, 100, 100);
    root.AddChild(front, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    CJWindow* back = new CJWindow(nullptr, "back");
    back->SetPosAndSize(100, 100, 100, 100);
    root.AddChild(back, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    // rootOnly is true only where a point is inside the root and on no child, such as 10,10; at
    // 450,10 the point lies outside the root, so it is false as well.
    const struct { int x, y; const char* hit; bool rootOnly; } cases[] = {
        {120, 120, "front", false},                         // where both lie: the front one
        {180, 180, "back", false},
        {149, 149, "front", false},
        {150, 150, "back", false},                          // right and bottom edges are outside
        {10, 10, nullptr, true},
        {450, 10, nullptr, false},                          // outside the root too
    };
    for (const auto& c : cases) {
        const CPoint p(c.x, c.y);
        CJWindow* hit = root.GetChildAtPoint(&p);
        EXPECT_STREQ(hit ? hit->GetTitleASCII() : nullptr, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(root.PointIsInWindowButNotInChild(&p), c.rootOnly) << c.x << "," << c.y;
    }
    // With front hidden, the overlapping point 120,120 now falls to back.
    front->ShowWindow(0, kKeepActivation);                  // hidden children are not hit
    const CPoint p(120, 120);
    EXPECT_EQ(root.GetChildAtPoint(&p), back);
    const CRect backOnScreen = back->GetScreenRect();
    EXPECT_TRUE(root.HasChildAtScreenPos(&backOnScreen, nullptr));
    // back is found at its own screen rectangle unless it is the window passed as the exception.
    EXPECT_FALSE(root.HasChildAtScreenPos(&backOnScreen, back));  // the excepted window is skipped
}

TEST(JWindow, TheScrollRecordLivesOnlyWhileAFieldIsSet) {
    CJWindow window(nullptr, "scrolled");
    // Before any record exists, the scroll offset reads as zero.
    EXPECT_EQ(window.GetScrollX(), 0);
    window.ReleaseScrollDataIfUnused();
    EXPECT_EQ(window.GetScrollData(), nullptr);
    // The first call creates the record and later calls return that same record.
    CJWindow::CScrollableWindowData* data = window.ObtainScrollData();
    EXPECT_EQ(window.ObtainScrollData(), data);             // one record
    EXPECT_TRUE(data->IsUnused());
    // One nonzero field is enough to keep the record when a release is asked for.
    data->m_VirtualHeight = 500;
    window.ReleaseScrollDataIfUnused();
    ASSERT_EQ(window.GetScrollData(), data);                // a field is set: kept
    data->m_VirtualHeight = 0;
    // With every field back to zero, the release frees the record and the pointer reads null.
    window.ReleaseScrollDataIfUnused();
    EXPECT_EQ(window.GetScrollData(), nullptr);
    window.ObtainScrollData()->m_ScrollY = 7;               // freed with the window
}

// ---- The user-interface textures -------------------------------------------------------------------------

class WindowTextures : public FontFixture {
protected:
    // Frees the texture list, detaches the frame lists, resets the shared looks and builds one
    // window, so the looks are set up again without textures for the tests that follow.
    void TearDown() override {
        UiTextureFrameList.FreeList();
        CJWindow::SetFrameLists(nullptr, nullptr);
        CJWindow::ResetSharedLooksForTests();
        CJWindow restore(nullptr);                          // the shared looks without textures again
        FontFixture::TearDown();
    }
};

TEST_F(WindowTextures, TheFirstWindowFindsTheFourTexturesAndKeepsThemLoaded) {
    // Loads the frames of the interface texture folder into the list that windows take their
    // textures from.
    UiTextureFrameList.BuildObjectList("Textures", "Interface|Textures", 0);
    CJWindow::SetFrameLists(nullptr, &UiTextureFrameList);
    // Resetting makes the next window constructed set the shared looks up again from this list.
    CJWindow::ResetSharedLooksForTests();
    // The first window after the reset looks up the four frames by name and marks each to stay
    // loaded.
    CJWindow window(nullptr, "first");
    const struct { const char* name; CFrame* frame; } textures[] = {
        {"Window Texture", g_pBackgroundTextureFrame},
        {"Window Title Tile", g_pTitleBackgroundTextureFrame},
        {"Inactive Window Texture", g_pInactiveBackgroundTextureFrame},
        {"Inactive Window Title Tile", g_pInactiveTitleBackgroundTextureFrame},
    };
    for (const auto& t : textures) {
        const int index = UiTextureFrameList.Find(t.name);
        ASSERT_GE(index, 0) << t.name;
        EXPECT_EQ(t.frame, UiTextureFrameList.GetObject(uint32_t(index))) << t.name;
        EXPECT_TRUE(UiTextureFrameList.GetAlwaysKeepLoadedFlag(uint32_t(index))) << t.name;
    }
    CJWindow second(nullptr, "second");                     // set up once only
    EXPECT_EQ(g_pBackgroundTextureFrame, textures[0].frame);
}

TEST_F(WindowTextures, MissingInactiveTexturesFallBackToTheActiveOnes) {
    // A data folder holding the active textures only.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brix-window-textures";
    // Cleared first, so files left from an earlier run cannot supply the inactive textures.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Interface" / "Textures");
    for (const char* name : {"Window Texture.TGA", "Window Texture.txt", "Window Title Tile.TGA",
                             "Window Title Tile.txt"})
        std::filesystem::copy_file(DataFolder() + "/Interface/Textures/" + name, folder / "Interface" / "Textures" / name);
    // The data folder is pointed at the temporary copy, and cached folder listings are dropped so
    // the list is built from it.
    strcpy(pDataDir, folder.c_str());
    ForgetFolderListings();
    UiTextureFrameList.BuildObjectList("Textures", "Interface|Textures", 0);
    CJWindow::SetFrameLists(nullptr, &UiTextureFrameList);
    CJWindow::ResetSharedLooksForTests();
    CJWindow window(nullptr, "first");
    ASSERT_NE(g_pBackgroundTextureFrame, nullptr);
    ASSERT_NE(g_pTitleBackgroundTextureFrame, nullptr);
    // With the inactive textures absent, the inactive pointers are set to the active frames rather
    // than left null.
    EXPECT_EQ(g_pInactiveBackgroundTextureFrame, g_pBackgroundTextureFrame);
    EXPECT_EQ(g_pInactiveTitleBackgroundTextureFrame, g_pTitleBackgroundTextureFrame);
    // The list is freed before the folder holding its files is removed.
    UiTextureFrameList.FreeList();
    std::filesystem::remove_all(folder);
}

// The space round texts comes in units of the font from theme files; values
// far outside what its fields keep are held to their ends, never wrapped.
class WindowSpacing : public FontFixture {
protected:
    void TearDown() override {
        // SetSpaceAroundText changes this class-wide value, so it is restored for later tests.
        CJWindow::s_SpacePixelsAroundText = m_SavedDefault;
        FontList.FreeList();
        FontFixture::TearDown();
    }
    // Captured when the fixture is constructed, before the test body changes the value.
    int8_t m_SavedDefault = CJWindow::s_SpacePixelsAroundText;
};

TEST_F(WindowSpacing, TheSpaceAroundTextIsHeldToWhatItsFieldsKeep) {
    FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    CJWindow window(nullptr);
    window.SetFont(FontList.GetObject("Fonts/Default"));
    ASSERT_NE(window.GetFont(), nullptr);
    // One unit is a fifth of the font's height without descenders, truncated to an integer.
    const int unit = int(window.GetFont()->GetHeightWithoutDecenders() / 5);
    ASSERT_GT(unit, 0);
    // The window's field is held between 0 and 255 and the class-wide value between 0 and 127:
    // negative units give 0, 200 units already exceed both limits with this font, and INT_MAX and
    // INT_MIN are clamped instead of wrapping to the opposite sign.
    const struct { int units; int window; int later; } cases[] = {
        {2, 2 * unit, 2 * unit},
        {0, 0, 0},
        {-3, 0, 0},
        {200, 255, 127},
        {INT_MAX, 255, 127},
        {INT_MIN, 0, 0},
    };
    for (const auto& c : cases) {
        window.SetSpaceAroundText(c.units);
        EXPECT_EQ(window.GetSpaceAroundText(), c.window) << c.units;
        EXPECT_EQ(CJWindow::s_SpacePixelsAroundText, c.later) << c.units;
    }
}
