// The scroll bar: its thumb by range and track, the empty range, parts and
// cursors, arrows and paging held through the window test driver, the thumb
// dragged on a scrolled window's own bar, the wheel's direction, the bar fed
// from a window, cutting a rectangle clear of it, keeping to a linked parent,
// the image bar's layout, and its pictures under the shipped theme.

#include "windows/ScrollBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/Sequence.h"
#include "images/Frame.h"
#include "tests/windows/ControlFixture.h"
#include "windows/FrameWindow.h"

namespace {

class ScrollBarControl : public ControlFixture {
protected:
    // A vertical bar 15 x 250 at (20, 20) in the dialog: its track is 220 long.
    CJScrollBar* NewBar(CJScrollBar::COrientation orientation = CJScrollBar::kVertical) {
        CJScrollBar* bar = new CJScrollBar(m_pDialog, orientation);
        if (orientation == CJScrollBar::kVertical)
            bar->SetSize(15, 250);
        else
            bar->SetSize(250, 15);
        return Place(bar, 20, 20);
    }
    // The screen point at local (x, y) of a window.
    static CPoint At(const CJWindow* window, int x, int y) {
        return CPoint(window->GetScreenRect().left + x, window->GetScreenRect().top + y);
    }
    size_t Notices() const { return m_pDialog->m_Notices.size(); }
};

TEST_F(ScrollBarControl, TheThumbIsTheTracksShareOfTrackAndRangeAtLeast4) {
    struct Case {
        float min, max;
        int length;                                     // of the bar; the track is 30 shorter
        int thumb;
        float pixelsPerUnit;
    } const cases[] = {
        {0, 1000, 415, 107, (385.0f - 107.0f) / 1000.0f},   // 385 x 385 / 1385, truncated
        {0, 10, 130, 90, 1.0f},                              // 100 x 100 / 110
        {-50, 50, 130, 50, 0.5f},
        {0, 1000000, 130, 4, 96.0f / 1000000.0f},            // never under 4
        {0, 0, 130, 100, 0.0f},                              // nothing to travel: the whole track
        {5, 5, 415, 385, 0.0f},
        {10, 0, 130, 100, 0.0f},                             // reversed: as empty
        {0, 100, 33, 3, 0.0f},                               // a track under 4: filled, no travel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " ... " + std::to_string(c.max) + " on " + std::to_string(c.length));
        for (CJScrollBar::COrientation orientation : {CJScrollBar::kVertical, CJScrollBar::kHorizontal}) {
            CJScrollBar bar(m_pDialog, orientation);
            const bool vertical = orientation == CJScrollBar::kVertical;
            bar.SetSize(vertical ? 15 : c.length, vertical ? c.length : 15);
            bar.SetRange(c.min, c.max);
            const CRect& thumb = bar.GetThumbRect();
            EXPECT_EQ(vertical ? thumb.Height() : thumb.Width(), c.thumb);
            EXPECT_EQ(vertical ? thumb.top : thumb.left, 15 + int((bar.GetValue() - c.min) * c.pixelsPerUnit));
            EXPECT_FLOAT_EQ(bar.GetPixelsPerUnit(), c.pixelsPerUnit);
            EXPECT_EQ(bar.GetValue(), c.min > c.max ? c.min : (c.min > 0 ? c.min : 0.0f));
        }
    }
    // The defaults: 15 x 415 (track 385), 0 ... 1000, steps 1 and 10.
    CJScrollBar bar(m_pDialog, CJScrollBar::kVertical);
    EXPECT_EQ(std::string(bar.GetTitleASCII()), "~CJScrollBar");
    EXPECT_EQ(bar.GetWidth(), 15);
    EXPECT_EQ(bar.GetHeight(), 415);
    EXPECT_EQ(bar.GetThumbRect().Height(), 107);
    EXPECT_EQ(bar.GetSmallStep(), 1.0f);
    EXPECT_EQ(bar.GetPageStep(), 10.0f);
    bar.SetValue(500, kDoNotNotifyParent);
    EXPECT_EQ(bar.GetThumbRect().top, 15 + int(500 * (385.0f - 107.0f) / 1000.0f));
}

TEST_F(ScrollBarControl, AnEmptyRangeHoldsTheMinimumAgainstArrowsPagingDragsAndTheWheel) {
    CJScrollBar* bar = NewBar();
    bar->SetRange(0, 0);
    EXPECT_EQ(bar->GetThumbRect(), bar->GetTrackRect());
    EXPECT_EQ(bar->GetPixelsPerUnit(), 0.0f);

    // The thumb covers the track: a press there holds it, and a drag moves nothing.
    CPoint point = At(bar, 7, 100);
    EXPECT_TRUE(bar->MouseDown(kMouseButtonLeft, &point));
    EXPECT_EQ(bar->GetPressedPart(), uint32_t(CJScrollBar::kPartThumb));
    CPoint delta(0, 40);
    CSequence* cursor = nullptr;
    EXPECT_TRUE(bar->MouseMoved(&point, &delta, &cursor));
    EXPECT_EQ(bar->GetValue(), 0.0f);
    EXPECT_FALSE(std::isnan(bar->GetValue()));
    EXPECT_TRUE(bar->MouseUp(kMouseButtonLeft, &point));

    for (int y : {3, 246}) {                            // both arrows
        point = At(bar, 7, y);
        EXPECT_TRUE(bar->MouseDown(kMouseButtonLeft, &point));
        EXPECT_EQ(bar->GetValue(), 0.0f) << y;
        bar->MouseUp(kMouseButtonLeft, &point);
    }
    bar->SetPageStep(50);
    bar->MouseWheelMoved(-3, &point);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    bar->SetRange(7, 7);
    EXPECT_EQ(bar->GetValue(), 7.0f);
    bar->MouseWheelMoved(2, &point);
    EXPECT_EQ(bar->GetValue(), 7.0f);

    // With m_AutoShow the bar shows only while there is a range of 1 or more.
    bar->SetAutoShow(true);
    EXPECT_FALSE(bar->IsVisible());
    bar->SetRange(0, 0.5f);
    EXPECT_FALSE(bar->IsVisible());
    bar->SetRange(0, 1);
    EXPECT_TRUE(bar->IsVisible());
}

TEST_F(ScrollBarControl, EachPartHasItsCursorByOrientation) {
    struct Case {
        int along;                                      // pixels along the bar from its start
        uint32_t part;
        CJWindow::CMouseCursorType vertical, horizontal;
    } const cases[] = {
        {3, CJScrollBar::kPartUp, CJWindow::kCursorUnbound15, CJWindow::kCursorUnbound19},
        {246, CJScrollBar::kPartDown, CJWindow::kCursorUnbound17, CJWindow::kCursorUnbound21},
        {40, CJScrollBar::kPartThumb, CJWindow::kCursorCanMoveY, CJWindow::kCursorCanMoveX},
        {200, CJScrollBar::kPartPageDown, CJWindow::kCursorPageDown, CJWindow::kCursorPageRight},
        {20, CJScrollBar::kPartPageUp, CJWindow::kCursorPageUp, CJWindow::kCursorPageLeft},
    };
    for (CJScrollBar::COrientation orientation : {CJScrollBar::kVertical, CJScrollBar::kHorizontal}) {
        CJScrollBar* bar = NewBar(orientation);
        const bool vertical = orientation == CJScrollBar::kVertical;
        bar->SetRange(0, 100);
        bar->SetValue(20, kDoNotNotifyParent);          // thumb 151 long from 15 + int(20 x 0.69) = 28
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.along) + (vertical ? " vertical" : " horizontal"));
            const CPoint local = vertical ? CPoint(7, c.along) : CPoint(c.along, 7);
            EXPECT_EQ(bar->GetPartAtLocalPos(&local), c.part);
            EXPECT_EQ(bar->GetMouseCursor(&local), CJWindow::GetStandardCursor(vertical ? c.vertical : c.horizontal));
        }
        // The pointer over the bar shows them through the screen window.
        MoveTo(bar->GetScreenRect().left + (vertical ? 7 : 200), bar->GetScreenRect().top + (vertical ? 200 : 7));
        Tick();
        EXPECT_EQ(CMouse::Instance()->GetSequence(),
                  CJWindow::GetStandardCursor(vertical ? CJWindow::kCursorPageDown : CJWindow::kCursorPageRight));
        bar->Destroy();
    }
    // The unbound types show the normal cursor.
    EXPECT_EQ(CJWindow::GetStandardCursor(CJWindow::kCursorUnbound15), CJWindow::GetStandardCursor(CJWindow::kCursorNormal));
}

TEST_F(ScrollBarControl, ArrowsStepAndAHeldTrackPagesUntilTheThumbIsUnderThePointer) {
    CJScrollBar* bar = NewBar();
    bar->SetRange(0, 200);                              // thumb 115, 0.525 pixels a unit
    const int x = bar->GetScreenRect().left + 7, top = bar->GetScreenRect().top;

    Click(kMouseButtonLeft, x, top + 245);              // the down arrow
    EXPECT_EQ(bar->GetValue(), 1.0f);
    Click(kMouseButtonLeft, x, top + 245);
    Click(kMouseButtonLeft, x, top + 4);                // the up arrow
    EXPECT_EQ(bar->GetValue(), 1.0f);
    EXPECT_EQ(Notices(), 3u);
    EXPECT_EQ(bar->GetPressedPart(), uint32_t(CJScrollBar::kPartNone));
    bar->SetValue(0, kDoNotNotifyParent);

    // Held below the thumb: one page at once, the next after 0.5 s, then every 0.03 s.
    Wait(350);
    Press(kMouseButtonLeft, x, top + 200);
    Tick();
    EXPECT_EQ(bar->GetValue(), 10.0f);
    EXPECT_EQ(bar->GetPressedPart(), uint32_t(CJScrollBar::kPartPageDown));
    const uint32_t pressed = Now();
    while (Now() - pressed < 480)
        Tick();
    EXPECT_EQ(bar->GetValue(), 10.0f);
    while (Now() - pressed < 2000)
        Tick();
    // 140 is the first value whose thumb (88 ... 203) holds the pointer at 200.
    EXPECT_EQ(bar->GetValue(), 140.0f);
    EXPECT_EQ(bar->GetThumbRect().top, 15 + int(140 * 0.525f));
    EXPECT_EQ(bar->GetPressedPart(), uint32_t(CJScrollBar::kPartThumb));
    EXPECT_EQ(Notices(), 3u + 14u);
    Release(kMouseButtonLeft, x, top + 200);
    Tick();
    EXPECT_EQ(bar->GetPressedPart(), uint32_t(CJScrollBar::kPartNone));

    // Held above the thumb, pointer moved off the track onto an arrow: paging stops there.
    Wait(350);
    Press(kMouseButtonLeft, x, top + 30);
    Tick();
    EXPECT_EQ(bar->GetValue(), 130.0f);
    MoveTo(x, top + 3);
    const uint32_t again = Now();
    while (Now() - again < 1000)
        Tick();
    EXPECT_EQ(bar->GetValue(), 130.0f);
    Release(kMouseButtonLeft, x, top + 3);
    Tick();

    // Other buttons are taken and do nothing.
    Click(kMouseButtonRight, x, top + 245);
    EXPECT_EQ(bar->GetValue(), 130.0f);
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());
}

TEST_F(ScrollBarControl, DraggingTheThumbOfAWindowsBarScrollsItByWholePixelsKeepingTheFraction) {
    CJWindow* view = new CJWindow(m_pDialog, "View");
    view->SetPosAndSize(20, 20, 200, 200);
    m_pDialog->AddChild(view, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    view->SetAutoScrollBarsEnabled(true);
    view->SetVirtualSize(185, 1000);                    // no wider than beside the bar
    EXPECT_EQ(view->GetHorizontalScrollBar(), nullptr);
    CJScrollBar* bar = view->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetLinkedWindow(), view);
    EXPECT_EQ(bar->GetMaxValue(), 800.0f);
    EXPECT_EQ(bar->GetThumbRect().Height(), 170 * 170 / 970);
    const float perUnit = (170.0f - 29.0f) / 800.0f;
    EXPECT_FLOAT_EQ(bar->GetPixelsPerUnit(), perUnit);

    const int x = bar->GetScreenRect().left + 7, y = bar->GetScreenRect().top + 25;
    Wait(350);
    Press(kMouseButtonLeft, x, y);
    Tick();
    EXPECT_EQ(bar->GetPressedPart(), uint32_t(CJScrollBar::kPartThumb));
    EXPECT_EQ(view->GetScrollY(), 0);
    MoveTo(x, y + 10);
    Tick();
    EXPECT_FLOAT_EQ(bar->GetValue(), 10.0f / perUnit);
    EXPECT_NE(bar->GetValue(), std::floor(bar->GetValue()));   // the fraction kept
    EXPECT_EQ(view->GetScrollY(), int(10.0f / perUnit));
    EXPECT_EQ(CMouse::Instance()->GetSequence(), CJWindow::GetStandardCursor(CJWindow::kCursorMovingY));
    MoveTo(x + 30, y + 20);                             // off the bar sideways: still the drag
    Tick();
    EXPECT_FLOAT_EQ(bar->GetValue(), 20.0f / perUnit);
    EXPECT_EQ(view->GetScrollY(), int(bar->GetValue()));
    // The bar stays where it stands on the screen while the window scrolls under it.
    EXPECT_EQ(bar->GetScreenRect().top, view->GetScreenRect().top);
    EXPECT_EQ(bar->GetPos().top, view->GetScrollY());
    MoveTo(x, y + 400);                                 // past the end: pinned
    Tick();
    EXPECT_EQ(bar->GetValue(), 800.0f);
    EXPECT_EQ(view->GetScrollY(), 800);
    Release(kMouseButtonLeft, x, y + 400);
    Tick();
    EXPECT_EQ(bar->GetPressedPart(), uint32_t(CJScrollBar::kPartNone));
    // Each change reached the dialog through the view.
    EXPECT_EQ(m_pDialog->m_Notices, std::vector<std::string>(3, "~CJScrollBar"));
}

TEST_F(ScrollBarControl, TheWheelTurnedUpMovesTowardTheStartTwelveSmallStepsANotch) {
    CJScrollBar* bar = NewBar();
    bar->SetRange(0, 1000);
    bar->SetValue(500, kDoNotNotifyParent);
    MoveTo(bar->GetScreenRect().left + 7, bar->GetScreenRect().top + 100);
    Tick();
    Wheel(true);                                        // up, away from the user
    Tick();
    EXPECT_EQ(bar->GetValue(), 488.0f);
    Wheel(false);
    Wheel(false);
    Tick();
    EXPECT_EQ(bar->GetValue(), 512.0f);
    bar->SetSmallStep(10);
    Wheel(true);
    Tick();
    EXPECT_EQ(bar->GetValue(), 392.0f);
    EXPECT_EQ(Notices(), 3u);

    // A scrolled window under the pointer scrolls up with it too.
    CJWindow* view = new CJWindow(m_pDialog, "View");
    view->SetPosAndSize(100, 20, 200, 200);
    m_pDialog->AddChild(view, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    view->SetAutoScrollBarsEnabled(true);
    view->SetVirtualSize(0, 1000);
    view->SetYScrollOffset(300);
    m_pDialog->ActivateChild(view);                     // the free bar no longer the active one
    MoveTo(view->GetScreenRect().left + 50, view->GetScreenRect().top + 50);
    Tick();
    Wheel(true);
    Tick();
    EXPECT_EQ(view->GetScrollY(), 180);
    Wheel(false);
    Tick();
    EXPECT_EQ(view->GetScrollY(), 300);
}

TEST_F(ScrollBarControl, AWindowWhoseContentFitsGivesAnEmptyRangeAndValue0InBothDirections) {
    struct Case {
        CJScrollBar::COrientation orientation;
        int virtualWidth, virtualHeight, scrollX, scrollY;
        float max, value, pageStep, smallStep;
        size_t notices;
    } const cases[] = {
        {CJScrollBar::kVertical, 0, 100, 0, 0, 0, 0, 10, 1, 1},       // shorter content: emptied, told
        {CJScrollBar::kHorizontal, 100, 0, 0, 0, 0, 0, 10, 1, 1},     // narrower content: the same
        {CJScrollBar::kVertical, 0, 600, 0, 250, 400, 250, 200, 10, 0},
        {CJScrollBar::kHorizontal, 700, 0, 120, 0, 500, 120, 200, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.virtualWidth) + " x " + std::to_string(c.virtualHeight));
        m_pDialog->m_Notices.clear();
        CJWindow view(nullptr, "View");
        view.SetPosAndSize(0, 0, 200, 200);
        view.SetVirtualSize(c.virtualWidth, c.virtualHeight);
        view.SetScrollOffset(c.scrollX, c.scrollY);
        CJScrollBar* bar = NewBar(c.orientation);
        bar->SetRange(0, 1000);
        bar->SetValue(30, kDoNotNotifyParent);
        bar->SetFromWindow(&view);
        EXPECT_EQ(bar->GetMinValue(), 0.0f);
        EXPECT_EQ(bar->GetMaxValue(), c.max);
        EXPECT_EQ(bar->GetValue(), c.value);
        EXPECT_EQ(bar->GetPageStep(), c.pageStep);
        EXPECT_EQ(bar->GetSmallStep(), c.smallStep);
        EXPECT_EQ(Notices(), c.notices);
        bar->Destroy();
    }
}

TEST_F(ScrollBarControl, ARectangleIsCutClearOfTheBarAcrossIt) {
    CJScrollBar* vertical = NewBar();                   // screen x 120 ... 135, y 120 ... 370
    CJScrollBar* horizontal = NewBar(CJScrollBar::kHorizontal);
    horizontal->SetPosAndSize(20, 300, 250, 15);        // screen x 120 ... 370, y 400 ... 415
    struct Case {
        bool vertical;
        CRect rect;
        bool cut;
        CRect after;
    } const cases[] = {
        {true, CRect(0, 0, 10, 10), false, CRect(0, 0, 10, 10)},           // apart
        {true, CRect(25, 30, 80, 60), true, CRect(36, 30, 80, 60)},        // left edge on the bar
        {true, CRect(0, 30, 30, 60), true, CRect(0, 30, 19, 60)},          // right edge on it
        {true, CRect(25, 30, 30, 60), true, CRect(30, 30, 30, 60)},        // inside: nothing left
        {true, CRect(0, 30, 80, 60), false, CRect(0, 30, 80, 60)},         // across: no edge on it
        {false, CRect(30, 305, 80, 330), true, CRect(30, 316, 80, 330)},   // top on the bar
        {false, CRect(30, 280, 80, 302), true, CRect(30, 280, 80, 299)},   // bottom on it
        {false, CRect(30, 250, 80, 290), false, CRect(30, 250, 80, 290)},
    };
    const CPoint origin(100, 100);                      // the rectangles count from the dialog
    for (const Case& c : cases) {
        CRect rect = c.rect;
        SCOPED_TRACE(std::to_string(rect.left) + "," + std::to_string(rect.top));
        EXPECT_EQ((c.vertical ? vertical : horizontal)->ClipScrollBarFromRect(rect, origin), c.cut);
        EXPECT_EQ(rect, c.after);
    }
}

TEST_F(ScrollBarControl, ABarLinkedToItsParentKeepsToTheParentsClientEdgeAsItScrolls) {
    CJWindow* view = new CJWindow(m_pDialog, "View");
    view->SetPosAndSize(20, 20, 200, 150);
    m_pDialog->AddChild(view, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    CJScrollBar* bar = new CJScrollBar(view, CJScrollBar::kVertical);
    bar->SetLinkedWindow(view);
    view->AddChild(bar, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_EQ(bar->GetPos(), CRect(185, 0, 200, 150));  // along the right edge, the whole height
    EXPECT_EQ(bar->GetTrackRect(), CRect(0, 15, 15, 135));
    view->SetVirtualSize(0, 600);
    bar->SetFromWindow(view);
    bar->SetValue(100, kNotifyParentOfChange);
    EXPECT_EQ(view->GetScrollY(), 100);
    EXPECT_EQ(bar->GetPos(), CRect(185, 100, 200, 250));
    EXPECT_EQ(bar->GetScreenRect().top, view->GetScreenRect().top);

    CJScrollBar* across = new CJScrollBar(view, CJScrollBar::kHorizontal);
    across->SetLinkedWindow(view);
    view->AddChild(across, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_EQ(across->GetPos(), CRect(0, 235, 200, 250));
    // A free bar, linked elsewhere, stands where it is put.
    CJScrollBar* free = new CJScrollBar(view, CJScrollBar::kVertical);
    const CRect place(10, 10, 25, 90);
    free->SetPos(&place);
    view->AddChild(free, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_EQ(free->GetPos(), place);
}

TEST_F(ScrollBarControl, TheImageBarLaysItsPartsOutByItsArrowImages) {
    CFrame up, down, thumb;
    up.Initialize(12, 9, 32);
    down.Initialize(12, 11, 32);
    thumb.Initialize(12, 12, 32);
    for (CJScrollBar::COrientation orientation : {CJScrollBar::kVertical, CJScrollBar::kHorizontal}) {
        const bool vertical = orientation == CJScrollBar::kVertical;
        CJImageScrollBar bar(m_pDialog, orientation);
        bar.SetSize(vertical ? 12 : 200, vertical ? 200 : 12);
        EXPECT_EQ(bar.GetTrackRect(), vertical ? CRect(0, 12, 12, 188) : CRect(12, 0, 188, 12));   // plain
        bar.SetUpButtonFrames(&up, nullptr);
        EXPECT_EQ(bar.GetTrackRect(), vertical ? CRect(0, 12, 12, 188) : CRect(12, 0, 188, 12));   // one is not enough
        bar.SetDownButtonFrames(&down, nullptr);
        bar.SetThumbFrame(&thumb);
        EXPECT_EQ(bar.GetUpButtonRect(), CRect(0, 0, 12, 9));
        EXPECT_EQ(bar.GetDownButtonRect(), vertical ? CRect(0, 189, 12, 200) : CRect(188, 1, 200, 12));
        EXPECT_EQ(bar.GetTrackRect(), vertical ? CRect(0, 9, 12, 189) : CRect(12, 0, 188, 12));
        const int length = vertical ? 180 : 176;
        EXPECT_EQ(vertical ? bar.GetThumbRect().Height() : bar.GetThumbRect().Width(), length * length / (length + 1000));
        EXPECT_FALSE(bar.GetDrawBoarder());
        bar.SetDrawBoarder(CColor(255, 0, 0, 255));
        EXPECT_TRUE(bar.GetDrawBoarder());
    }
}

TEST_F(ScrollBarControl, LooksUnderTheBrixelonThemeAtTheEndsAndMid) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    CJFrameWindow* window = new CJFrameWindow(m_pDialog, CJString("Scroll bars"));
    window->SetPosAndSize(0, 0, 300, 200);
    m_pDialog->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    m_pDialog->ActivateChild(window);
    window->SetActiveFlag(true);
    const float values[] = {0.0f, 500.0f, 1000.0f};
    for (int i = 0; i < 3; ++i) {
        CJScrollBar* vertical = new CJScrollBar(window, CJScrollBar::kVertical);
        vertical->SetSize(15, 150);
        window->AddChild(vertical, kWinPosClientOffset, nullptr, 12 + 25 * i, 8, kPlacePixels | kPlaceNoGrow);
        vertical->SetValue(values[i], kDoNotNotifyParent);
        CJScrollBar* horizontal = new CJScrollBar(window, CJScrollBar::kHorizontal);
        horizontal->SetSize(190, 15);
        horizontal->SetRange(0, 100);
        window->AddChild(horizontal, kWinPosClientOffset, nullptr, 95, 8 + 30 * i, kPlacePixels | kPlaceNoGrow);
        horizontal->SetValue(values[i] / 10.0f, kDoNotNotifyParent);
    }
    // One held on its down arrow: the arrow sunk.
    CJScrollBar* held = new CJScrollBar(window, CJScrollBar::kHorizontal);
    held->SetSize(190, 15);
    held->SetRange(0, 10);
    window->AddChild(held, kWinPosClientOffset, nullptr, 95, 98, kPlacePixels | kPlaceNoGrow);
    CPoint arrow(held->GetScreenRect().right - 5, held->GetScreenRect().top + 5);
    held->MouseDown(kMouseButtonLeft, &arrow);
    EXPECT_EQ(held->GetValue(), 1.0f);
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(100, 100, 300, 200), "tests/windows/golden/scroll_bars_brixelon.png"), "");
    held->MouseUp(kMouseButtonLeft, &arrow);
}

// An arrow picture 16 x 12: a triangle pointing up or down over a plate.
void PaintArrow(CFrame* frame, bool up, const CColor& plate, const CColor& arrow) {
    frame->Initialize(16, 12, 32);
    CRect whole(0, 0, 16, 12);
    frame->FillBox(&whole, plate);
    for (int row = 0; row < 6; ++row) {
        const int y = up ? 3 + row : 8 - row;
        CRect line(7 - row, y, 9 + row, y + 1);
        frame->FillBox(&line, arrow);
    }
}

TEST_F(ScrollBarControl, TheImageBarDrawsItsPicturesPressedArrowAndBorder) {
    CFrame up, upPressed, down, thumb;
    PaintArrow(&up, true, CColor(60, 90, 140, 255), CColor(240, 220, 120, 255));
    PaintArrow(&upPressed, true, CColor(30, 45, 70, 255), CColor(255, 255, 255, 255));
    PaintArrow(&down, false, CColor(60, 90, 140, 255), CColor(240, 220, 120, 255));
    thumb.Initialize(16, 6, 32);
    CRect stripe(0, 0, 16, 3);
    thumb.FillBox(&stripe, CColor(200, 120, 60, 255));
    stripe.OffsetRect(0, 3);
    thumb.FillBox(&stripe, CColor(150, 80, 40, 255));

    m_pDialog->SetTransparentBackgroundFlag(true);
    CJImageScrollBar* bars[2] = {};
    for (int i = 0; i < 2; ++i) {
        CJImageScrollBar* bar = new CJImageScrollBar(m_pDialog, CJScrollBar::kVertical);
        bar->SetUpButtonFrames(&up, &upPressed);
        bar->SetDownButtonFrames(&down, nullptr);   // pressed, it shows its normal picture
        bar->SetThumbFrame(&thumb);
        bar->SetSize(16, 160);
        bar->SetRange(0, 100);
        bar->SetValue(50, kDoNotNotifyParent);
        m_pDialog->AddChild(bar, kWinPosTopLeft, nullptr, 10 + 30 * i, 10, kPlacePixels | kPlaceNoGrow);
        bars[i] = bar;
    }
    bars[1]->SetDrawBoarder(CColor(255, 0, 0, 255));
    EXPECT_EQ(bars[0]->GetTrackRect(), CRect(0, 12, 16, 148));
    EXPECT_EQ(bars[0]->GetThumbRect().Height(), 136 * 136 / 236);
    CPoint point(bars[1]->GetScreenRect().left + 8, bars[1]->GetScreenRect().top + 5);
    bars[1]->MouseDown(kMouseButtonLeft, &point);       // the up arrow held: its pressed picture
    EXPECT_EQ(bars[1]->GetValue(), 49.0f);
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(100, 100, 70, 180), "tests/windows/golden/image_scroll_bars.png"), "");
    bars[1]->MouseUp(kMouseButtonLeft, &point);
}

} // namespace
