// Pop-ups and menus cover what lies under them. Each kind is opened over a
// dialog of controls on a backdrop of a test colour, and no pixel of that
// colour may show inside its rectangle: under the classic look with and
// without window textures and under the shipped "Brixelon" theme, with the
// pictures at the screen's depth and at 16 bits on a 32-bit screen, as the
// game loads them.

#include <gtest/gtest.h>

#include <string>

#include "images/FrameList.h"
#include "tests/windows/ListFixtures.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"
#include "windows/Menu.h"
#include "windows/PopUpListBox.h"

namespace {

// The four looks every test runs under. Each value indexes kLookNames, so the enum and that array
// must keep the same order.
enum CLook { kClassicBare, kClassicTextured16, kBrixelon32, kBrixelon16 };

// Suffixes for the test names, picked by INSTANTIATE_TEST_SUITE_P through the CLook value. For
// example, kBrixelon16 (value 3) names the run "BrixelonAt16Bits".
const char* const kLookNames[] = {"ClassicWithoutTextures", "ClassicTexturesAt16Bits", "BrixelonAt32Bits",
                                  "BrixelonAt16Bits"};

class PopUpOpacity : public ListFixture, public testing::WithParamInterface<CLook> {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        // A fatal failure in the base setup returns here, before the shared frame lists are saved
        // or changed.
        if (HasFatalFailure())
            return;
        // The window class's two shared frame lists are kept here so TearDown can hand them back,
        // because every look below replaces or clears them.
        m_pSavedElements = CJWindow::s_pFrameListWithUIElements;
        m_pSavedTextures = CJWindow::s_pFrameListWithUITextures;
        const CLook look = GetParam();
        if (look == kBrixelon32 || look == kBrixelon16) {
            CSkinTheme* theme = UseBrixelonTheme();
            ASSERT_NE(theme, nullptr);
            if (look == kBrixelon16) {
                // The theme's pictures again, now at 16 bits.
                CFrame::SetDefaultGraphicBitDepth(16);
                // The list is emptied after the depth changes, so the rebuild loads its pictures
                // again at 16 bits.
                DefaultFrameList.RemoveAll();
                DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
                CSkinThemeList& themes = CSkinThemeList::Instance();
                // The theme list is rebuilt after the frames and the theme is looked up by name
                // again, because the pointer from UseBrixelonTheme belongs to the list just
                // emptied.
                themes.RemoveAll();
                themes.BuildObjectList("Skin Themes", "Resources", 0);
                const int index = themes.Find("Brixelon");
                // Find's index must be at least 0 before it is turned into a uint32_t for
                // GetObject.
                ASSERT_GE(index, 0);
                theme = themes.GetObject(uint32_t(index));
            }
            m_pDialog->SetSkinTheme(theme);
        } else {
            if (look == kClassicTextured16) {
                // The depth is set before the texture list is built, so the textures load at 16
                // bits; only then are both lists handed to CJWindow.
                CFrame::SetDefaultGraphicBitDepth(16);
                UiTextureFrameList.BuildObjectList("User Interface Textures", "Interface/Textures", 0);
                CJWindow::SetFrameLists(&DefaultFrameList, &UiTextureFrameList);
            } else {
                CJWindow::SetFrameLists(nullptr, nullptr);
            }
            // The shared looks are cleared so that the throwaway window's constructor fetches them
            // again from the lists just set. The assertion checks that a background texture exists
            // under the textured look and under no other.
            CJWindow::ResetSharedLooksForTests();
            CJWindow refresh(nullptr);                  // the shared textures looked up again
            ASSERT_EQ(g_pBackgroundTextureFrame != nullptr, look == kClassicTextured16);
        }
        // Two buttons at y 60, just below the controls placed at y 20, so that each pop-up opens
        // over them.
        Place(new CJButton(m_pDialog, CJString("Done"), nullptr), 20, 60);
        Place(new CJButton(m_pDialog, CJString("Cancel"), nullptr), 120, 60);
    }
    void TearDown() override {
        // Teardown order: first the open windows close, then the saved lists come back, then the
        // looks are re-read from them in the inner block. The depth goes back to 32 only after
        // that, so later tests load at full depth.
        Screen()->CloseAllChildren();
        CJWindow::SetFrameLists(m_pSavedElements, m_pSavedTextures);
        CJWindow::ResetSharedLooksForTests();
        UiTextureFrameList.RemoveAll();
        {
            CJWindow refresh(nullptr);
        }
        CFrame::SetDefaultGraphicBitDepth(32);
        ListFixture::TearDown();
    }

    // The tree drawn over the test colour; the pixels of that colour inside a window.
    int BackdropInside(const CJWindow* window) {
        // The whole frame is filled with opaque magenta and the tree is drawn over it. Only red,
        // green and blue are compared, so alpha plays no part.
        CRect whole(0, 0, kWidth, kHeight);
        Frame()->FillBox(&whole, CColor(255, 0, 255, 255));
        Screen()->Draw();
        const CRect& r = window->GetScreenRect();
        // An empty rectangle would count 0 pixels and pass for nothing, hence both sizes must be
        // positive.
        EXPECT_GT(r.Width(), 0);
        EXPECT_GT(r.Height(), 0);
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                CColor c;
                Frame()->PPoint(x, y, &c);
                count += c.GetRed() == 255 && c.GetGreen() == 0 && c.GetBlue() == 255;
            }
        return count;
    }
    // The menu holds an item, a separator and a disabled item, so each kind of row is drawn over
    // the backdrop.
    CJPullDownMenu* NewMenu(const CJWindow* parent) {
        CJPullDownMenu* menu = new CJPullDownMenu(parent);
        menu->AddItem(new CJTextMenuItem(menu, "Select All Points", nullptr, 0));
        menu->AddSeparator();
        CJTextMenuItem* greyed = new CJTextMenuItem(menu, "Flip Horizontally", nullptr, 0);
        greyed->SetEnabled(false);
        menu->AddItem(greyed);
        return menu;
    }

    CFrameList* m_pSavedElements = nullptr;
    CFrameList* m_pSavedTextures = nullptr;
};

TEST_P(PopUpOpacity, AComboBoxsListCoversTheButtonsUnderIt) {
    CTestList list({"Amber", "Blue", "Green", "Red", "Teal", "Violet"});
    CJComboBox* combo = Place(new CJComboBox(m_pDialog, &list, 60, nullptr), 20, 20);
    // The list is checked only after one Tick has let the pop-up open.
    combo->PopUp();
    Tick();
    ASSERT_NE(combo->GetPopUpList(), nullptr);
    EXPECT_EQ(BackdropInside(combo->GetPopUpList()), 0);
}

TEST_P(PopUpOpacity, APopUpMenusListCoversTheButtonsUnderIt) {
    CTestList list({"Common", "Deep Water", "Night Sky"});
    CJPopUpMenu* chooser = Place(new CJPopUpMenu(m_pDialog, &list, 60, nullptr), 20, 20);
    chooser->PopUp();
    Tick();
    ASSERT_NE(chooser->GetPopUpList(), nullptr);
    EXPECT_EQ(BackdropInside(chooser->GetPopUpList()), 0);
}

TEST_P(PopUpOpacity, APullDownMenuOpenedAtThePointerCoversTheButtonsUnderIt) {
    CJPullDownMenu* menu = NewMenu(m_pDialog);
    // The pointer is moved and given a tick first, so kWinPosAtMouse opens the menu at (112, 150),
    // over the dialog.
    MoveTo(112, 150);
    Tick();
    Screen()->OpenWindow(menu, kWinPosAtMouse);
    Tick();
    // Being the screen's first child shows that the menu really opened.
    ASSERT_EQ(Screen()->GetFirstChild(), menu);
    EXPECT_EQ(BackdropInside(menu), 0);
}

TEST_P(PopUpOpacity, AMenuBarAndItsOpenMenuCoverTheButtonsUnderThem) {
    CJMenuBar* bar = new CJMenuBar(m_pDialog);
    CJTextMenuItem* file = new CJTextMenuItem(bar, "File", nullptr, 0);
    CJPullDownMenu* menu = NewMenu(m_pDialog);
    // Executing the "File" item opens the sub-menu set here. The test then checks both the bar and
    // the opened menu.
    file->SetSubMenu(menu, false);
    bar->AddItem(file);
    bar->AddItem(new CJTextMenuItem(bar, "Edit", nullptr, 0));
    Place(bar, 20, 40);
    file->Execute();
    Tick();
    ASSERT_EQ(Screen()->GetFirstChild(), menu);
    EXPECT_EQ(BackdropInside(bar), 0);
    EXPECT_EQ(BackdropInside(menu), 0);
}

INSTANTIATE_TEST_SUITE_P(Looks, PopUpOpacity,
                         testing::Values(kClassicBare, kClassicTextured16, kBrixelon32, kBrixelon16),
                         [](const testing::TestParamInfo<CLook>& info) { return std::string(kLookNames[info.param]); });

} // namespace
