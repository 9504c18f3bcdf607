// Where windows lie: the three rectangles, the placement rules with their
// default offsets and flags, growing to fit up the tree, rows of siblings and
// positions saved in the editor's settings file and restored from it.

#include "windows/JWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "foundation/Settings.h"
#include "framework/Mouse.h"
#include "tests/common/WindowTestDriver.h"
#include "tests/images/FontFixture.h"

namespace {

// Arguments are left, top, right and bottom, so Rect(10, 20, 60, 40) is 50 wide and 20 tall at
// (10, 20); every expected rectangle below reads this way.
CRect Rect(int l, int t, int r, int b) { return CRect(l, t, r, b); }

// An 800 x 600 root standing in for the screen, and a parent window in it
// with a margin of 8 and a spacing of 4 pixels.
class Placement : public testing::Test {
protected:
    // Each test gets a fresh root of 800 x 600 with the parent 200 x 100 at (100, 50), so the
    // parent's rectangle is (100, 50, 300, 150) in the root's coordinates.
    void SetUp() override {
        CRect screen(0, 0, 800, 600);
        m_Root.SetPos(&screen);
        // Without this flag, adding the parent or opening a tall dialog could enlarge the root and
        // shift every expected screen rectangle.
        m_Root.SetChildFlags(kPlaceNoGrow);                 // the stand-in screen never grows
        m_pParent = new CJWindow(nullptr, "parent");
        m_pParent->SetMargin(8);
        m_pParent->SetSpacing(4);
        m_pParent->SetPosAndSize(100, 50, 200, 100);
        m_Root.AddChild(m_pParent);
    }

    // The window starts at (0, 0) with no parent; one that its rule never moves keeps that origin,
    // as the rule 28 case shows.
    CJWindow* Sized(int w, int h, const char* title = "") {
        CJWindow* window = new CJWindow(nullptr, title);
        window->SetSize(w, h);
        return window;
    }

    CJWindow  m_Root{nullptr, "root"};
    CJWindow* m_pParent = nullptr;
};

} // namespace

// Screen rectangle is the position plus the parent's screen origin (100, 50); visible rectangle is
// that clipped to (100, 50, 300, 150); clip rectangle is the visible one moved back by the child's
// own screen origin, so "over the top left" gives screen (95, 40, 115, 60), visible (100, 50, 115,
// 60) and clip (5, 10, 20, 20).
TEST_F(Placement, SetPosKeepsTheScreenVisibleAndClipRectangles) {
    CJWindow* child = Sized(0, 0);
    // kWinPosKeep leaves the child where it is and kPlaceNoGrow keeps the parent's size, so each
    // SetPos alone decides the rectangles.
    m_pParent->AddChild(child, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    const struct { const char* name; CRect pos, screen, visible, clip; } cases[] = {
        {"inside", Rect(10, 20, 60, 40), Rect(110, 70, 160, 90), Rect(110, 70, 160, 90), Rect(0, 0, 50, 20)},
        {"over the right edge", Rect(180, 90, 240, 130), Rect(280, 140, 340, 180), Rect(280, 140, 300, 150),
         Rect(0, 0, 20, 10)},
        {"over the top left", Rect(-5, -10, 15, 10), Rect(95, 40, 115, 60), Rect(100, 50, 115, 60), Rect(5, 10, 20, 20)},
        {"wholly outside", Rect(300, 0, 320, 20), Rect(400, 50, 420, 70), Rect(0, 0, 0, 0), Rect(-400, -50, -400, -50)},
    };
    // When nothing shows, the visible rectangle collapses to (0, 0, 0, 0), and moving it back by
    // the screen origin (400, 50) gives the negative clip (-400, -50, -400, -50).
    for (const auto& c : cases) {
        child->SetPos(&c.pos);
        EXPECT_EQ(child->GetPos(), c.pos) << c.name;
        EXPECT_EQ(child->GetScreenRect(), c.screen) << c.name;
        EXPECT_EQ(child->GetVisibleScreenRect(), c.visible) << c.name;
        EXPECT_EQ(child->GetClipRect(), c.clip) << c.name;
        EXPECT_EQ(child->GetVirtualWidth(), c.pos.Width()) << c.name;
    }
    // Moving the parent moves the child's screen rectangles with it.
    CJWindow* grandchild = Sized(10, 10);
    child->SetPosAndSize(10, 20, 50, 20);
    child->AddChild(grandchild, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    // Only the parent moves; the child and grandchild screen rectangles follow without being set
    // again, the child's origin going from (110, 70) to (10, 20).
    m_pParent->SetXYPos(0, 0);
    EXPECT_EQ(child->GetScreenRect(), Rect(10, 20, 60, 40));
    EXPECT_EQ(grandchild->GetScreenRect(), Rect(10, 20, 20, 30));
}

// With margin 8, spacing 4, R at (40, 30, 70, 50) and W 20 x 10: rule 2 counts x from the right,
// 200 - 6 - 20 = 174; rule 4 also counts y from the bottom, 100 - 7 - 10 = 83; rule 7 puts W under
// R at 50 + 4 = 54; rule 20 ends W 2 left of R, left 40 - 2 - 20 = 18; rule 24 centres W over R,
// left 55 - 10 = 45, bottom 30 - 3 = 27.
TEST_F(Placement, RulesPlaceFromTheParentTheReferenceOrThePreviousSibling) {
    // Each case adds a 30 x 20 reference R at (40, 30) without growing, then the
    // 20 x 10 window W by the rule; offsets are pixels where given.
    const struct { const char* name; uint32_t rule; int x, y; unsigned flags; bool relative; CRect expected; } cases[] = {
        {"1, defaults: the parent's margin", 1, kNoCoordinate, kNoCoordinate, 0, false, Rect(8, 8, 28, 18)},
        {"1, offsets in pixels", 1, 3, 5, kPlacePixels, false, Rect(3, 5, 23, 15)},
        {"2", 2, 6, 7, kPlacePixels, false, Rect(174, 7, 194, 17)},
        {"4", 4, 6, 7, kPlacePixels, false, Rect(174, 83, 194, 93)},
        {"23", 23, 6, 7, kPlacePixels, false, Rect(6, 83, 26, 93)},
        {"5 kept inside", 5, 500, -20, kPlacePixels | kPlaceKeepInside, false, Rect(180, 0, 200, 10)},
        {"7, default spacing", 7, kNoCoordinate, kNoCoordinate, 0, true, Rect(40, 54, 60, 64)},
        {"8 below the previous", 8, kNoCoordinate, 2, kPlacePixels, false, Rect(40, 52, 60, 62)},
        {"9, no default x, spacing y", 9, kNoCoordinate, kNoCoordinate, 0, true, Rect(50, 54, 70, 64)},
        {"11", 11, 0, 0, kPlacePixels, true, Rect(90, 50, 110, 60)},
        {"14 right of the previous", 14, 2, 0, kPlacePixels, false, Rect(72, 30, 92, 40)},
        {"15 centred on R", 15, 2, 0, kPlacePixels, true, Rect(72, 35, 92, 45)},
        {"17 bottoms aligned", 17, 2, 0, kPlacePixels, true, Rect(72, 40, 92, 50)},
        {"20 left of R", 20, 2, 0, kPlacePixels, true, Rect(18, 30, 38, 40)},
        {"24 above R", 24, 0, 3, kPlacePixels, true, Rect(45, 17, 65, 27)},
        {"27 centred on the previous", 27, 0, 0, kPlacePixels, false, Rect(45, 35, 65, 45)},
        {"28 places nothing", 28, 0, 0, kPlacePixels, false, Rect(0, 0, 20, 10)},
    };
    // Offsets without kPlacePixels count in font units, so each case with explicit numbers passes
    // it; kNoCoordinate takes the default margin or spacing. Case 5 shows kPlaceKeepInside pulling
    // x = 500 back to 200 - 20 = 180 and y = -20 up to 0.
    for (const auto& c : cases) {
        // Closing all children makes R the previous sibling again, which rules 8, 14 and 27
        // measure from when no reference is passed; resetting the size keeps the edge-based rules
        // counting from 200 x 100.
        m_pParent->CloseAllChildren();
        m_pParent->SetPosAndSize(100, 50, 200, 100);
        CJWindow* reference = Sized(30, 20, "R");
        reference->SetXYPos(40, 30);
        m_pParent->AddChild(reference, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
        CJWindow* window = Sized(20, 10, "W");
        // The reference is passed only for relative cases, and kPlaceNoGrow is added to every case
        // so no rule changes the parent's size.
        m_pParent->AddChild(window, CWinPosType(c.rule), c.relative ? reference : nullptr, c.x, c.y,
                            c.flags | kPlaceNoGrow);
        EXPECT_EQ(window->GetPos(), c.expected) << c.name;
    }
}

// Shrinking the parent to 10 x 10 first makes growth visible: the 50 x 30 child at the margin (8,
// 8) ends at (58, 38), so the parent becomes 58 + 8 = 66 wide and 38 + 8 = 46 tall.
TEST_F(Placement, RuleOneGrowsTheParentToTheChildPlusItsMargin) {
    m_pParent->SetSize(10, 10);
    CJWindow* child = Sized(50, 30);
    m_pParent->AddChild(child, kWinPosTopLeft);
    EXPECT_EQ(child->GetPos(), Rect(8, 8, 58, 38));
    EXPECT_EQ(m_pParent->GetPos(), Rect(100, 50, 166, 96));  // right and bottom plus the margin of 8
    CJWindow* flush = Sized(80, 10);
    // kPlaceGrowNoMargin still grows the parent, but only to the child's own edges: 8 + 80 = 88
    // wide and 42 + 10 = 52 tall, the top being 38 + 4 = 42.
    m_pParent->AddChild(flush, kWinPosBelowPrevious, nullptr, kNoCoordinate, kNoCoordinate, kPlaceGrowNoMargin);
    EXPECT_EQ(flush->GetPos(), Rect(8, 42, 88, 52));        // below the previous, spaced by 4
    EXPECT_EQ(m_pParent->GetPos(), Rect(100, 50, 188, 102));    // to its right and bottom: no margin
}

// The first window has no previous sibling, so rule 8 falls back to the margin (8, 8); each later
// one starts at the bottom of the one above plus the spacing, 20 + 4 = 24, then 36 + 4 = 40.
TEST_F(Placement, RuleEightStartsAtRuleOneAndThenStacksDownwards) {
    CJWindow* windows[3];
    for (CJWindow*& w : windows) {
        w = Sized(40, 12);
        m_pParent->AddChild(w, kWinPosBelowPrevious);
    }
    EXPECT_EQ(windows[0]->GetPos(), Rect(8, 8, 48, 20));
    EXPECT_EQ(windows[1]->GetPos(), Rect(8, 24, 48, 36));
    EXPECT_EQ(windows[2]->GetPos(), Rect(8, 40, 48, 52));
}

// Centring halves the free space of the 800 x 600 root with integer division, (800 - 301) / 2 =
// 249 and (600 - 201) / 2 = 199; a 700-tall dialog cannot fit, so its bottom goes to 600 and its
// top to -100, x still (800 - 200) / 2 = 300.
TEST_F(Placement, RuleSixCentresInTheVisibleAreaAndBottomAlignsWhatIsTooTall) {
    const struct { const char* name; int w, h; CRect expected; } cases[] = {
        {"fits", 300, 200, Rect(250, 200, 550, 400)},
        {"odd sizes halve toward zero", 301, 201, Rect(249, 199, 550, 400)},
        {"taller than the screen", 200, 700, Rect(300, -100, 500, 600)},    // its bottom on the screen's
    };
    for (const auto& c : cases) {
        CJWindow* dialog = Sized(c.w, c.h);
        m_Root.OpenModalWindow(dialog, kWinPosCentered);
        EXPECT_EQ(dialog->GetPos(), c.expected) << c.name;
        // The root keeps its size even for the too-tall dialog because of the kPlaceNoGrow set on
        // it in SetUp.
        EXPECT_EQ(m_Root.GetPos(), Rect(0, 0, 800, 600)) << c.name;
        dialog->Close();
    }
}

// The pop-up opens with its left at the pointer and its top one row below it; where 80 x 50 would
// pass the right edge its right is put at the pointer, 790 - 80 = 710, and past the bottom its
// bottom is put one row below the pointer, 591 - 50 = 541.
TEST_F(Placement, APopUpAtTheMouseFlipsWhereTheScreenHasNoRoom) {
    const struct { const char* name; int mx, my; CRect expected; } cases[] = {
        {"room on every side", 100, 100, Rect(100, 101, 180, 151)},
        {"bottom-right corner: up and left", 790, 590, Rect(710, 541, 790, 591)},
        {"right edge only", 790, 100, Rect(710, 101, 790, 151)},
    };
    CMouse* mouse = CMouse::Instance();
    // The mouse is one shared instance, so its position is saved here and put back at the end for
    // the tests that follow.
    const CPoint saved = mouse->GetPosition();
    for (const auto& c : cases) {
        mouse->SetPosition(unsigned(c.mx), unsigned(c.my));
        CJWindow* popUp = Sized(80, 50);
        m_Root.OpenWindow(popUp, kWinPosAtMouse);
        EXPECT_EQ(popUp->GetPos(), c.expected) << c.name;
        EXPECT_EQ(mouse->GetPosition(), CPoint(c.mx, c.my)) << c.name;     // nothing limited it
        popUp->Close();
    }
    // Inside a parent too small for it, the pop-up is held inside and the pointer follows.
    mouse->SetPosition(150, 60);
    CJWindow* popUp = Sized(80, 50);
    // In the 200 x 100 parent the pop-up is held against the far corner, 200 - 80 = 120 and 100 -
    // 50 = 50, and the pointer is set to (120, 49), one row above the pop-up's top-left in the
    // parent's numbers.
    m_pParent->AddChild(popUp, kWinPosAtMouse, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    EXPECT_EQ(popUp->GetPos(), Rect(120, 50, 200, 100));
    EXPECT_EQ(mouse->GetPosition(), CPoint(120, 49));
    mouse->SetPosition(unsigned(saved.x), unsigned(saved.y));
}

// GrowToFit enlarges the window it is called on, then each parent in turn with that parent's own
// margin, until one whose child flags include kPlaceNoGrow; kPlaceNoGrow given to AddChild, as for
// middle, does not stop the climb.
TEST_F(Placement, GrowingClimbsUntilAParentRefusesChildGrowth) {
    CJWindow* middle = Sized(20, 20);
    m_pParent->AddChild(middle, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    CJWindow* inner = Sized(10, 10);
    middle->AddChild(inner, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    inner->SetSize(300, 150);
    middle->GrowToFit(inner, 0);                            // no margin inside, the own margins above
    EXPECT_EQ(middle->GetPos(), Rect(0, 0, 300, 150));
    // The parent, margin 8, grows to 300 + 8 = 308 wide and 150 + 8 = 158 tall.
    EXPECT_EQ(m_pParent->GetPos(), Rect(100, 50, 408, 208));
    EXPECT_EQ(m_Root.GetPos(), Rect(0, 0, 800, 600));       // its own parent refuses: the root stays

    // Middle still widens to 400, but the climb now stops below the parent, which keeps its 408.
    m_pParent->SetChildFlags(kPlaceNoGrow);                 // now the parent refuses its children's growth
    inner->SetSize(400, 150);
    middle->GrowToFit(inner, 0);
    EXPECT_EQ(middle->GetPos(), Rect(0, 0, 400, 150));
    EXPECT_EQ(m_pParent->GetPos(), Rect(100, 50, 408, 208));
}

TEST_F(Placement, RowsArePaddedStretchedAndArranged) {
    CJWindow* row[3];
    for (int i = 0; i < 3; ++i) {
        row[i] = Sized(20, 10);
        row[i]->SetXYPos(i * 30, 5);
        m_pParent->AddChild(row[i], kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    }
    // The span from 0 to 80 needs 10 more to reach 90; it is shared 3, 3 and 4, the remainder
    // going to the last, and each window is moved right by what those before it gained, giving
    // lefts 0, 33 and 66.
    row[0]->PadRowToWidth(row[2], 90);                      // 10 more over three
    const CRect padded[3] = {Rect(0, 5, 23, 15), Rect(33, 5, 56, 15), Rect(66, 5, 90, 15)};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row[i]->GetPos(), padded[i]) << i;
    row[0]->PadRowToWidth(row[2], 90);                      // already wide enough: nothing
    EXPECT_EQ(row[2]->GetPos(), padded[2]);

    // Widths 30, 24 and 23 are raised to the widest, 30; left keeps the lefts, right moves each
    // left by its whole gain (30 - 6 = 24, 60 - 7 = 53), centre by half the gain rounded down (30
    // - 3 = 27, 60 - 3 = 57).
    const struct { CJustification justification; int lefts[3]; } stretches[] = {
        {kJustifyLeft, {0, 30, 60}}, {kJustifyCenter, {0, 27, 57}}, {kJustifyRight, {0, 24, 53}}};
    for (const auto& s : stretches) {
        row[0]->SetPosAndSize(0, 5, 30, 10);
        row[1]->SetPosAndSize(30, 5, 24, 10);
        row[2]->SetPosAndSize(60, 5, 23, 10);
        row[0]->StretchAllToWidestWidth(row[2], s.justification);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(row[i]->GetWidth(), 30) << s.justification << " " << i;
            EXPECT_EQ(row[i]->GetPos().left, s.lefts[i]) << s.justification << " " << i;
        }
    }

    // Buttons centred along the bottom: (200 - 10 - (30 * 3 + 5 * 2)) / 2 + 10 = 55.
    m_pParent->ArrangeDialogButtons(row[0], row[2], 10, true, false, 5);
    // Each row's bottom sits at the parent's height less its margin, 100 - 8 = 92, so its top is
    // 82; each left is the one before plus 30 and the gap of 5.
    const int lefts[3] = {55, 90, 125};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row[i]->GetPos(), Rect(lefts[i], 82, lefts[i] + 30, 92)) << i;
    // With -999 as the spacing the parent's own 4 is used: (200 - 0 - (30 * 3 + 4 * 2)) / 2 + 0 =
    // 51, then 51 + 30 + 4 = 85.
    m_pParent->ArrangeDialogButtons(row[0], row[2], 0, false, false, -999);     // the own spacing, tops kept
    EXPECT_EQ(row[0]->GetPos().left, 51);
    EXPECT_EQ(row[1]->GetPos().left, 85);
    EXPECT_EQ(row[0]->GetPos().top, 82);
}

TEST_F(Placement, MovingWithinTheParent) {
    CJWindow* w = Sized(50, 20);
    m_pParent->AddChild(w, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    // Centring uses the parent's full 200 x 100, margin ignored: (200 - 50) / 2 = 75 and (100 -
    // 20) / 2 = 40.
    w->CenterHorizontally();
    w->CenterVertically();
    EXPECT_EQ(w->GetPos(), Rect(75, 40, 125, 60));
    w->MoveToLeftEdgeOfParent();
    EXPECT_EQ(w->GetPos().left, 8);
    // Both edge moves keep the margin: left at 8, right at 200 - 8 - 50 = 142.
    w->MoveToRightEdgeOfParent();
    EXPECT_EQ(w->GetPos().left, 142);
    w->PinWidth(60u);                                       // only ever narrows
    EXPECT_EQ(w->GetWidth(), 50);
    w->PinWidth(30u);
    EXPECT_EQ(w->GetWidth(), 30);
    EXPECT_EQ(w->GetClientWidth(), 30);
    EXPECT_EQ(m_pParent->GetWidthTo(m_pParent), 200);
}

// ---- Saved positions ------------------------------------------------------------------------------------

namespace {

// Each test's sections are its own, so runs never see each other's values.
class SavedPositions : public Placement {
protected:
    // Writes a full saved record for one section, in the keys LoadPosition reads; Transparent
    // Window is written as 0 every time.
    void Write(const char* section, int x, int y, int w, int h, int shown) {
        WriteINIInt(CJWindow::INIFileName, section, "Position X", x);
        WriteINIInt(CJWindow::INIFileName, section, "Position Y", y);
        WriteINIInt(CJWindow::INIFileName, section, "Width", w);
        WriteINIInt(CJWindow::INIFileName, section, "Height", h);
        WriteINIInt(CJWindow::INIFileName, section, "Show Window", shown);
        WriteINIInt(CJWindow::INIFileName, section, "Transparent Window", 0);
    }
    // -12345 comes back for an absent key, telling "never written" apart from any saved position.
    static int Read(const char* section, const char* key) {
        return ReadINIInt(CJWindow::INIFileName, section, key, -12345);
    }
};

} // namespace

// A saved 100 x 50 window is pulled back wholly inside the 800 x 600 root: x 5000 becomes 800 -
// 100 = 700, y 4000 becomes 600 - 50 = 550 and negatives become 0, while a position already inside
// is kept.
TEST_F(SavedPositions, ASavedPositionOutsideTheParentIsPulledBack) {
    const struct { const char* section; int x, y; CRect expected; } cases[] = {
        {"Placement Test Far Right", 5000, 20, Rect(700, 20, 800, 70)},
        {"Placement Test Far Below", 30, 4000, Rect(30, 550, 130, 600)},
        {"Placement Test Far Left", -3000, -2000, Rect(0, 0, 100, 50)},
        {"Placement Test Inside", 250, 260, Rect(250, 260, 350, 310)},
    };
    for (const auto& c : cases) {
        Write(c.section, c.x, c.y, 100, 50, 1);
        CJWindow* window = Sized(10, 10, c.section);
        m_Root.AddChild(window, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
        // The size argument true lets the saved 100 x 50 replace the 10 x 10 from Sized, and Show
        // Window 1 makes it visible.
        window->LoadPosition(nullptr, true);                // the title names the section
        EXPECT_EQ(window->GetPos(), c.expected) << c.section;
        EXPECT_TRUE(window->IsVisible());
        window->Close();
    }
}

// All three read one section; a window restored onto a rectangle a sibling already holds is moved
// 10 right and 10 down from the window before it.
TEST_F(SavedPositions, TwoWindowsRestoredToOneRectangleEndTenPixelsApart) {
    Write("Placement Test Twin", 300, 200, 120, 80, 1);
    CJWindow* first = Sized(10, 10, "Placement Test Twin");
    CJWindow* second = Sized(10, 10, "Placement Test Twin");
    CJWindow* third = Sized(10, 10, "Placement Test Twin");
    for (CJWindow* w : {first, second, third}) {
        m_Root.AddChild(w, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
        w->LoadPosition(nullptr, true);
    }
    EXPECT_EQ(first->GetPos(), Rect(300, 200, 420, 280));
    EXPECT_EQ(second->GetPos(), Rect(310, 210, 430, 290));
    EXPECT_EQ(third->GetPos(), Rect(320, 220, 440, 300));
}

// Destroy writes the position, size and shown state under the section taken when loading, and the
// slash stays part of that one section name.
TEST_F(SavedPositions, AWindowSavesItsPlaceWhenDestroyedAndATitleWithASlashReadsBack) {
    const char* const title = "Placement Test Levels/Sets";
    {
        CJWindow* window = Sized(10, 10, title);
        m_Root.AddChild(window, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
        window->LoadPosition(nullptr, true);
        window->SetPosAndSize(123, 45, 210, 160);
        window->ShowWindow(0, kKeepActivation);
        window->SetTitleASCII("Renamed");                   // the section was taken when loading
        window->Destroy();
    }
    EXPECT_EQ(Read(title, "Position X"), 123);
    EXPECT_EQ(Read(title, "Position Y"), 45);
    EXPECT_EQ(Read(title, "Width"), 210);
    EXPECT_EQ(Read(title, "Height"), 160);
    EXPECT_EQ(Read(title, "Show Window"), 0);
    EXPECT_EQ(Read("Placement Test Levels", "Position X"), -12345);   // the slash opened no section

    CJWindow* again = Sized(10, 10, title);
    m_Root.AddChild(again, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    again->LoadPosition(nullptr, true);
    // The saved (123, 45) with 210 x 160 gives (123, 45, 333, 205), and Show Window 0 keeps it
    // hidden.
    EXPECT_EQ(again->GetPos(), Rect(123, 45, 333, 205));
    EXPECT_FALSE(again->IsVisible());

    CJWindow* small = Sized(40, 30, "x");                   // without the size only the place is kept
    m_Root.AddChild(small, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    // The section given here is read instead of the title "x"; with size false the 40 x 30 stays
    // and only the place moves.
    small->LoadPosition(title, false);
    EXPECT_EQ(small->GetPos(), Rect(123, 45, 163, 75));
}

// ---- Font units ----------------------------------------------------------------------------------------

class PlacementInFontUnits : public FontFixture {};

// The unit is the default font's height without descenders divided by 5, truncated; with that font
// as the global system font a new window's margin and spacing are 4 units, and offsets without
// kPlacePixels are multiplied by the unit.
TEST_F(PlacementInFontUnits, OffsetsCountInFifthsOfTheFontHeightAndMarginsDefaultToFourOfThem) {
    FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    CFont* font = FontList.GetObject("Fonts/Default");
    ASSERT_NE(font, nullptr);
    const int unit = int(font->GetHeightWithoutDecenders() / 5);
    ASSERT_GT(unit, 0);
    // The global font is put back afterwards for later tests; the inner block closes first, so the
    // parent is destroyed while this font is still set.
    CFont* const savedFont = CJWindow::pGlobalSystemFont;
    CJWindow::pGlobalSystemFont = font;
    {
        CJWindow parent(nullptr, "parent");
        EXPECT_EQ(parent.GetMargin(), unit * 4);
        EXPECT_EQ(parent.GetSpacing(), unit * 4);
        EXPECT_EQ(parent.GetFontUnit(), unit);
        CJWindow* child = new CJWindow(nullptr, "child");
        child->SetSize(10, 10);
        // Flags 0 carries no kPlacePixels, so 2 and 3 are units and the child lands at (2 * unit,
        // 3 * unit).
        parent.AddChild(child, kWinPosTopLeft, nullptr, 2, 3, 0);
        EXPECT_EQ(child->GetPos(), CRect(2 * unit, 3 * unit, 2 * unit + 10, 3 * unit + 10));
        parent.GrowToFit(child, 1);                         // a margin argument counts in units too
        // The expected width is the child's right edge, 2 * unit + 10, plus the 4-unit default
        // margin.
        EXPECT_EQ(parent.GetWidth(), 2 * unit + 10 + unit * 4);
    }
    CJWindow::pGlobalSystemFont = savedFont;
    FontList.FreeList();
}

// ---- Under the screen window ------------------------------------------------------------------------

class PlacementOnTheScreen : public WindowTestDriver {};

// With no parent the screen is the limit: 5000 and -3000 pull back to 700 and 0, -3000 and 4000 to
// 0 and 550; a window with part still on screen, here 40 columns and 20 rows, stays where it was
// saved.
TEST_F(PlacementOnTheScreen, AWindowWithoutAParentIsKeptOnTheScreen) {
    const struct { const char* section; int x, y; CRect expected; } cases[] = {
        {"Placement Test Root Far", 5000, -3000, CRect(700, 0, 800, 50)},
        {"Placement Test Root Near", -3000, 4000, CRect(0, 550, 100, 600)},
        {"Placement Test Root Partly Out", -60, 580, CRect(-60, 580, 40, 630)},   // something still shows
    };
    for (const auto& c : cases) {
        WriteINIInt(CJWindow::INIFileName, c.section, "Position X", c.x);
        WriteINIInt(CJWindow::INIFileName, c.section, "Position Y", c.y);
        WriteINIInt(CJWindow::INIFileName, c.section, "Width", 100);
        WriteINIInt(CJWindow::INIFileName, c.section, "Height", 50);
        WriteINIInt(CJWindow::INIFileName, c.section, "Show Window", 1);
        CJWindow window(nullptr, c.section);
        window.LoadPosition(nullptr, true);
        EXPECT_EQ(window.GetPos(), c.expected) << c.section;
    }
}

TEST_F(PlacementOnTheScreen, APopUpInADialogFlipsAtTheScreensEdgeNotTheDialogs) {
    CJWindow* dialog = new CJWindow(Screen(), "dialog");
    // The dialog covers the whole 800 x 600 screen from its origin.
    dialog->SetPosAndSize(0, 0, 800, 600);
    Screen()->AddChild(dialog);
    MoveTo(700, 300);
    Tick();
    CJWindow* popUp = new CJWindow(dialog, "pop-up");
    popUp->SetSize(80, 50);
    dialog->AddChild(popUp, kWinPosAtMouse, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    EXPECT_EQ(popUp->GetPos(), CRect(700, 301, 780, 351));     // 100 pixels of screen: room enough
    MoveTo(760, 580);
    Tick();
    CJWindow* low = new CJWindow(dialog, "low");
    low->SetSize(80, 50);
    dialog->AddChild(low, kWinPosAtMouse, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    // At (760, 580) the 80 x 50 pop-up would pass both edges: its right goes to the pointer, left
    // 760 - 80 = 680, and its bottom one row below it, 581, top 531.
    EXPECT_EQ(low->GetPos(), CRect(680, 531, 760, 581));
}
