// The tab control: pages added under the tab row, the tabs' rectangles and
// their even overlap in a narrow control, clicks searching the tabs from the
// last, Ctrl+Tab and Ctrl+Shift+Tab wrapping with the switch sound, silent
// switching, a control without tabs, growing to the pages, the opacity put
// back after the other tabs are drawn, and its picture under the shipped theme.

#include "windows/TabControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "tests/common/PngWriter.h"
#include "tests/windows/ControlFixture.h"

namespace {

// Fixture for each tab control test: it sets the dialog's space around text to 2 and keeps the
// earlier value of the shared static to put back at teardown. Its helpers work out the expected
// tab row height and tab widths from the font and that space, and drive the mouse and keyboard in
// the control's coordinates.
class TabControlFixture : public ControlFixture {
protected:
    // The toolkit's space around text set as the game sets it, whichever
    // window of the process came first; put back after.
    void SetUp() override {
        ControlFixture::SetUp();
        // If the base setup has already failed fatally, stop before the dialog is used or the
        // static is saved.
        if (HasFatalFailure())
            return;
        // The space is a static of the toolkit, so changing it through the dialog reaches every
        // window; keep the value found so TearDown can restore it.
        m_SavedSpace = CJWindow::s_SpacePixelsAroundText;
        m_pDialog->SetSpaceAroundText(2);
    }
    void TearDown() override {
        // The base teardown runs first, so the windows are gone before the shared space changes
        // back.
        ControlFixture::TearDown();
        CJWindow::s_SpacePixelsAroundText = m_SavedSpace;
    }
    int8_t m_SavedSpace = -1;

    // A control of pages with these titles, each w x h, in the dialog at (20, 20).
    CJTabControl* NewTabs(std::vector<const char*> titles, bool tabs = true, int w = 300, int h = 120) {
        CJTabControl* control = new CJTabControl(m_pDialog);
        control->SetHasTabButtons(tabs);
        for (const char* title : titles) {
            CJWindow* page = new CJWindow(control, title);
            page->SetSize(w, h);
            control->AddPage(page);
        }
        return Place(control, 20, 20);
    }
    // Reads the space from a short-lived window made in the dialog, so it reports what a new
    // window there takes.
    int Space() { return CJWindow(m_pDialog).GetSpaceAroundText(); }
    // The expected tab row height is the font's line height plus the space on both sides plus 2.
    // For example, a 10-pixel font with space 2 gives 10 + 4 + 2 = 16.
    int RowHeight() { return Font()->GetHeightBetweenBottomAndTopLine() + 2 * Space() + 2; }
    // The expected width of one tab is the title's text width plus the space on both sides plus 2.
    // For example, a 40-pixel title gives 46.
    int TabWidth(const char* title) { return int(Font()->GetWidth(title)) + 2 * Space() + 2; }
    // A click at (x, y) in the control's own coordinates.
    void ClickAt(CJTabControl* control, int x, int y) {
        // Adds the control's screen origin, so cases can use tab rectangles as they are.
        Click(kMouseButtonLeft, control->GetScreenRect().left + x, control->GetScreenRect().top + y);
    }
    // Types the key and ticks once so it is handled. Then it holds no modifiers, so Ctrl or Shift
    // from one step does not leak into the next.
    void Key(SDLKey sym, uint16_t unicode, SDLMod mod) {
        Type(sym, unicode, mod);
        Tick();
        Hold(KMOD_NONE);
    }
    // The expected sound list for n page switches: one switch sound for each.
    std::vector<std::string> Switches(size_t n) { return std::vector<std::string>(n, "UI/Button Switch.wav"); }
};

TEST_F(TabControlFixture, PagesLieUnderTheTabRowAndTheLastAddedIsShown) {
    CJTabControl* control = NewTabs({"General", "Keys", "Sound"});
    EXPECT_EQ(std::string(control->GetTitleASCII()), "~CJTabControl");
    EXPECT_TRUE(control->IsTargetable());
    EXPECT_EQ(control->GetMargin(), 0);
    ASSERT_EQ(control->GetPageCount(), 3u);
    // The last page added is current, and it is the only one visible.
    EXPECT_EQ(control->GetCurrentPage(), 2u);
    EXPECT_EQ(control->GetTabRowHeight(), uint32_t(RowHeight()));
    const char* const titles[] = {"General", "Keys", "Sound"};
    // Tabs that fit lie end to end from x = 0, so each one's left edge is the previous one's right
    // edge.
    int x = 0;
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(titles[i]);
        CJWindow* page = control->GetPage(i);
        EXPECT_EQ(page->IsVisible(), i == 2);
        EXPECT_EQ(page->GetParent(), control);
        EXPECT_EQ(page->GetPos().top, RowHeight());
        EXPECT_EQ(page->GetPos().left, 0);
        EXPECT_EQ(control->FindPageNamed(titles[i]), page);
        EXPECT_EQ(control->FindPageNamed(CJString(titles[i])), page);
        const CRect& tab = control->GetTabRect(i);
        EXPECT_EQ(tab.left, x);
        EXPECT_EQ(tab.top, 0);
        EXPECT_EQ(tab.right, x + TabWidth(titles[i]));
        EXPECT_EQ(tab.bottom, RowHeight());
        x = tab.right;
    }
    EXPECT_EQ(control->FindPageNamed("Video"), nullptr);
    // The three tabs fit in 300 pixels, so none overlap.
    EXPECT_EQ(control->GetTabOverlap(), 0u);
    EXPECT_EQ(control->GetWidth(), 300);
    EXPECT_EQ(control->GetHeight(), RowHeight() + 120);
    // With the last page current there is a previous page but no next one, even though Ctrl+Tab
    // wraps.
    EXPECT_TRUE(control->CanActivatePrevPage());
    EXPECT_FALSE(control->CanActivateNextPage());

    // Resized, the pages fill it below the tabs.
    control->SetSize(360, 200);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(control->GetPage(i)->GetWidth(), 360);
        EXPECT_EQ(control->GetPage(i)->GetHeight(), 200 - RowHeight());
    }
}

TEST_F(TabControlFixture, PagesAreAsWideAsTheWidestAndGrowUpContainsThemAll) {
    CJTabControl* control = new CJTabControl(m_pDialog);
    const int widths[] = {120, 260, 80};
    for (int w : widths) {
        CJWindow* page = new CJWindow(control, "Page");
        page->SetSize(w, 50);
        control->AddPage(page);
    }
    // Every page takes the widest page's width, 260, even the 80-pixel one.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(control->GetPage(i)->GetWidth(), 260);
    control->GetPage(1)->SetSize(260, 300);
    // GrowUp fits the control to its tallest page, 300, plus the tab row.
    control->GrowUp();
    EXPECT_EQ(control->GetHeight(), RowHeight() + 300);
    EXPECT_EQ(control->GetWidth(), 260);
    delete control;
}

TEST_F(TabControlFixture, TabsWiderThanTheControlOverlapEvenlyAndTheLastEndsAtTheRightEdge) {
    const std::vector<const char*> titles = {"General", "Keys and buttons", "Sound", "Video options"};
    // natural[i] is tab i's left edge when nothing overlaps; total is the full row width.
    int natural[4], total = 0;
    for (int i = 0; i < 4; ++i) {
        natural[i] = total;
        total += TabWidth(titles[size_t(i)]);
    }
    struct Case {
        int width;                                      // the control's; relative to the row for the last ones
        uint32_t pages;
    } const cases[] = {
        {total + 50, 4}, {total, 4}, {total - 1, 4}, {total - 3, 4}, {total - 100, 4}, {total / 2, 4}, {60, 4},
        {40, 1}, {TabWidth("General") + TabWidth("Keys and buttons") - 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, " + std::to_string(c.pages) + " pages");
        CJTabControl* control = NewTabs(std::vector<const char*>(titles.begin(), titles.begin() + c.pages));
        control->SetSize(c.width, 150);
        int row = 0;
        for (uint32_t i = 0; i < c.pages; ++i)
            row += TabWidth(titles[i]);
        // The pixels by which the tabs overrun the control. A single tab never overlaps, however
        // wide it is.
        const int excess = row - c.width;
        const bool crowded = excess > 0 && c.pages > 1;
        // The reported overlap is the excess divided among the gaps, rounded down. For example,
        // total - 3 with 4 tabs gives 3 / 3 = 1, and total - 1 gives 1 / 3 = 0.
        EXPECT_EQ(control->GetTabOverlap(), crowded ? uint32_t(excess / int(c.pages - 1)) : 0u);
        for (uint32_t i = 0; i < c.pages; ++i) {
            const CRect& tab = control->GetTabRect(i);
            // Tab i moves left by excess * i / (pages - 1), so the moves spread evenly and the
            // last tab moves by the whole excess. For total - 1 the shifts are 0, 0, 0 and 1, even
            // though the overlap reads 0.
            const int shift = crowded ? excess * int(i) / int(c.pages - 1) : 0;
            EXPECT_EQ(tab.left, natural[i] - shift) << "tab " << i;
            EXPECT_EQ(tab.Width(), TabWidth(titles[i])) << "tab " << i;
        }
        if (crowded) {
            // Because the last tab moves by the whole excess, it ends exactly at the control's
            // right edge.
            EXPECT_EQ(control->GetTabRect(c.pages - 1).right, c.width);
        }
        // Each case's control leaves the dialog before it is deleted, so the next case places its
        // own control alone.
        m_pDialog->RemoveChild(control);
        delete control;
    }
}

TEST_F(TabControlFixture, AClickPicksTheLastTabUnderItWithTheSwitchSound) {
    CJTabControl* control = NewTabs({"General", "Keys and buttons", "Sound", "Video options"});
    int row = 0;
    for (const char* t : {"General", "Keys and buttons", "Sound", "Video options"})
        row += TabWidth(t);
    // An excess of 60 shared by 3 gaps gives exactly 20 pixels of overlap, which the assertion
    // below checks.
    control->SetSize(row - 60, 150);                    // 20 pixels between each pair
    ASSERT_EQ(control->GetTabOverlap(), 20u);
    const int y = RowHeight() / 2;
    struct Case {
        int x;
        uint32_t page;
        size_t sounds;
    } const cases[] = {
        {control->GetTabRect(0).left + 2, 0, 1},
        {control->GetTabRect(1).left + 2, 1, 1},        // over the end of tab 0: the later one
        {control->GetTabRect(0).right - 2, 1, 0},       // the same place: already current, silent
        {control->GetTabRect(0).right - 25, 0, 1},      // tab 0's own part
        {control->GetTabRect(3).right - 2, 3, 1},
        {control->GetTabRect(3).left + 1, 3, 0},
        {control->GetTabRect(2).left + 1, 2, 1},
    };
    // Sounds are cleared before each click. A click on a tab that is already current switches
    // nothing and stays silent, and exactly one page is visible after each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        m_Sounds.m_Sounds.clear();
        ClickAt(control, c.x, y);
        EXPECT_EQ(control->GetCurrentPage(), c.page);
        EXPECT_EQ(m_Sounds.m_Sounds, Switches(c.sounds));
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(control->GetPage(i)->IsVisible(), i == c.page);
    }
    // Below the row, or with another button, the tabs stay.
    m_Sounds.m_Sounds.clear();
    // A left click under the tab row, and a right click on a tab, both leave page 2 current from
    // the last case, and neither plays a sound.
    ClickAt(control, control->GetTabRect(0).left + 2, RowHeight() + 10);
    Click(kMouseButtonRight, control->GetScreenRect().left + control->GetTabRect(0).left + 2,
          control->GetScreenRect().top + y);
    EXPECT_EQ(control->GetCurrentPage(), 2u);
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());
}

TEST_F(TabControlFixture, CtrlTabWrapsBothWaysWithTheSoundAndTheOwnerSwitchesSilently) {
    CJTabControl* control = NewTabs({"General", "Keys", "Sound"});
    struct Step {
        SDLMod mod;
        uint32_t page;
    } const steps[] = {
        {KMOD_LCTRL, 0}, {KMOD_RCTRL, 1}, {KMOD_LCTRL, 2}, {SDLMod(KMOD_LCTRL | KMOD_LSHIFT), 1},
        {SDLMod(KMOD_RCTRL | KMOD_RSHIFT), 0}, {SDLMod(KMOD_LCTRL | KMOD_RSHIFT), 2},
    };
    for (const Step& s : steps) {
        Key(SDLK_TAB, 9, s.mod);
        EXPECT_EQ(control->GetCurrentPage(), s.page);
    }
    // Each of the six key switches played the switch sound once.
    EXPECT_EQ(m_Sounds.m_Sounds, Switches(6));
    // Tab alone moves nothing here.
    Key(SDLK_TAB, 9, KMOD_NONE);
    EXPECT_EQ(control->GetCurrentPage(), 2u);

    m_Sounds.m_Sounds.clear();
    // The Normal calls, ActivatePage with its default argument and ActivatePageP all switch
    // without a sound; the check after them finds the list still empty.
    control->ActivateNextPageNormal();
    EXPECT_EQ(control->GetCurrentPage(), 0u);
    control->ActivatePrevPageNormal();
    EXPECT_EQ(control->GetCurrentPage(), 2u);
    control->ActivatePage(1);
    EXPECT_EQ(control->GetCurrentPage(), 1u);
    control->ActivatePageP(control->GetPage(0));
    EXPECT_EQ(control->GetCurrentPage(), 0u);
    EXPECT_TRUE(control->GetPage(0)->IsActive());
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());
    // The current page again: nothing, no sound.
    control->ActivatePage(0, false);
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());
    // Passed false, the next-page call still plays one switch sound and shows page 1 in place of
    // page 0.
    control->ActivateNextPage(false);
    EXPECT_EQ(m_Sounds.m_Sounds, Switches(1));
    EXPECT_TRUE(control->GetPage(1)->IsVisible());
    EXPECT_FALSE(control->GetPage(0)->IsVisible());
}

TEST_F(TabControlFixture, WithoutTabsThePagesStartAtTheTopAndOnlyTheOwnerSwitches) {
    CJTabControl* control = NewTabs({"General", "Keys"}, false);
    EXPECT_FALSE(control->GetHasTabButtons());
    // With no tab buttons the row has no height, so the pages start at the top and the control is
    // exactly the page height.
    EXPECT_EQ(control->GetTabRowHeight(), 0u);
    EXPECT_EQ(control->GetPage(0)->GetPos().top, 0);
    EXPECT_EQ(control->GetHeight(), 120);
    // With no tabs, a click near the corner and Ctrl+Tab both leave page 1 current and play no
    // sound.
    ClickAt(control, 3, 3);
    Key(SDLK_TAB, 9, KMOD_LCTRL);
    EXPECT_EQ(control->GetCurrentPage(), 1u);
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());
    control->SetSize(200, 90);
    // The pages take the control's whole height, because no tab row is subtracted.
    EXPECT_EQ(control->GetPage(0)->GetHeight(), 90);
    control->ActivatePage(0);
    EXPECT_EQ(control->GetCurrentPage(), 0u);
}

// Drawing the other tabs fainter puts back the opacity it found, whatever it
// was; the fainter look shows.
TEST_F(TabControlFixture, DrawingTheOtherTabsPutsBackTheOpacityItFound) {
    CJTabControl* control = NewTabs({"General", "Keys"});
    // The opacity found is saved and set back after the check, so later drawing starts from it.
    const float found = BlitTrans.GetOpacity();
    BlitTrans.SetOpacity(0.75f);
    Draw();
    EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 0.75f);
    BlitTrans.SetOpacity(found);

    // The same title as current and as another tab: the other one is fainter.
    auto brightest = [&](uint32_t tab) {
        const CRect r = control->GetTabRect(tab);
        CFrame* cut = Cut(control->GetScreenRect().left + r.left, control->GetScreenRect().top + r.top, r.Width(),
                          r.Height());
        int best = 0;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x) {
                CColor c;
                cut->PPoint(x, y, &c);
                best = std::max(best, int(c.GetRed() + c.GetGreen() + c.GetBlue()));
            }
        return best;
    };
    Draw();
    // Tab 1 is current here. After page 0 is activated it is drawn as another tab, and its
    // brightest pixel should come out dimmer.
    const int currentText = brightest(1);
    control->ActivatePage(0);
    Draw();
    EXPECT_LT(brightest(1), currentText);
}

TEST_F(TabControlFixture, LooksUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    struct Row {
        std::vector<const char*> titles;
        int width;
        uint32_t current;
    } const rows[] = {
        {{"General", "Keys", "Sound"}, 440, 1},
        {{"General", "Keys and buttons", "Sound and music", "Video options"}, 300, 2},
        {{"General", "Keys and buttons", "Sound and music", "Video options"}, 300, 0},
    };
    // The controls are stacked from y = 10, each placed 14 pixels below the one before; y ends
    // under the last one.
    int y = 10;
    for (const Row& r : rows) {
        CJTabControl* control = new CJTabControl(m_pDialog);
        for (const char* title : r.titles) {
            CJWindow* page = new CJWindow(control, title);
            page->SetSize(r.width, 40);
            control->AddPage(page);
        }
        // Placed in pixels with no growing, then sized to the row's width and to the tab row plus
        // the 40-pixel pages.
        m_pDialog->AddChild(control, kWinPosTopLeft, nullptr, 10, y, kPlacePixels | kPlaceNoGrow);
        control->SetSize(r.width, RowHeight() + 40);
        control->ActivatePage(r.current);
        y += control->GetHeight() + 14;
    }
    Draw();
    // The cut starts at the dialog's top left. An empty result from the comparison counts as
    // matching the stored picture.
    EXPECT_EQ(CompareWithGolden(Cut(100, 100, 460, y + 4), "tests/windows/golden/tab_control_brixelon.png"), "");
}

} // namespace
