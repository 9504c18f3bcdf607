// The skin theme preview: the example window and its four controls, rebuilt
// only when a quarter of a second of updates has passed, bounds grown by 50
// on every side, drawn at a place without staying in the window tree, and the
// shipped theme's picture.

#include <gtest/gtest.h>

#include "tests/windows/ControlFixture.h"
#include "windows/FrameWindow.h"
#include "windows/SkinThemeBrowserItem.h"
#include "windows/SkinThemeList.h"

namespace {

class ThemePreviews : public ControlFixture {
protected:
    unsigned int Brixelon() {
        UseBrixelonTheme();
        return unsigned(CSkinThemeList::Instance().Find("Brixelon"));
    }
};

TEST_F(ThemePreviews, TheExampleWindowHoldsFourControls) {
    const unsigned int brixelon = Brixelon();
    CSkinThemeBrowserItem item(nullptr, brixelon);
    CJFrameWindow* example = item.GetExampleWindow();
    ASSERT_NE(example, nullptr);
    EXPECT_STREQ(example->GetTitleASCII(), "Window");
    EXPECT_EQ(example->GetParent(), nullptr);
    for (const char* title : {"Button", "Check Box", "Static Text"})
        EXPECT_NE(example->FindChildNamed(title), nullptr) << title;
    EXPECT_EQ(example->GetNumChildren(), 4u + (example->GetCloseButton() ? 1u : 0u));
    EXPECT_EQ(example->GetSkinTheme(), CSkinThemeList::Instance().GetObject(brixelon));
    EXPECT_FLOAT_EQ(item.GetCountdown(), 0.25f);
}

// Rebuilt only once the countdown of 0.25 s has run out.
TEST_F(ThemePreviews, RebuiltOnlyAfterAQuarterOfASecond) {
    CSkinThemeBrowserItem item(nullptr, Brixelon());
    struct Step {
        float   seconds;
        bool    rebuilt;
    } steps[] = {{0.1f, false}, {0.1f, false}, {0.1f, true}, {0.25f, true}, {0.0f, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        item.GetExampleWindow()->SetTitleASCII("Marked");       // a rebuilt window has its own title again
        item.Update(step.seconds);
        EXPECT_EQ(std::string(item.GetExampleWindow()->GetTitleASCII()) == "Window", step.rebuilt);
    }
}

TEST_F(ThemePreviews, TheBoundsAreTheWindowGrownBy50) {
    CSkinThemeBrowserItem item(nullptr, Brixelon());
    item.GetExampleWindow()->SetSize(200, 120);
    CRect bounds;
    item.GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(-50, -50, 250, 170));
}

// Drawn at a place twice without an update: the same window, out of the
// tree again after each draw; the picture under the shipped theme.
TEST_F(ThemePreviews, DrawnAtItsPlaceWithoutStayingInTheTree) {
    CSkinThemeBrowserItem item(nullptr, Brixelon());
    CJFrameWindow* example = item.GetExampleWindow();
    const uint32_t children = Screen()->GetNumChildren();
    CFrame picture;
    picture.Initialize(uint32_t(example->GetWidth() + 100), uint32_t(example->GetHeight() + 100), 32);
    const CColor plain(24, 28, 36, 255);
    for (int i = 0; i < 2; ++i) {
        picture.Fill(plain);
        CPoint at(50, 50);
        item.Draw(&picture, &at);
        EXPECT_EQ(item.GetExampleWindow(), example);
        EXPECT_EQ(example->GetParent(), nullptr);
        EXPECT_EQ(Screen()->GetNumChildren(), children);
    }
    CColor corner, inside;
    picture.PPoint(20, 20, &corner);
    picture.PPoint(50 + example->GetWidth() / 2, 50 + example->GetHeight() / 2, &inside);
    EXPECT_EQ(corner.GetRed(), 24u);
    EXPECT_FALSE(inside.GetRed() == 24u && inside.GetGreen() == 28u && inside.GetBlue() == 36u);
    EXPECT_EQ(CompareWithGolden(&picture, "tests/windows/golden/theme_preview_brixelon.png"), "");
}

// The theme list answers the preview for its nodes.
TEST_F(ThemePreviews, TheThemeListAnswersItsFactory) {
    const CImageBrowserItemBridgeFactory factory = &SkinThemeToImageBrowserBridgeFactory;
    EXPECT_EQ(CSkinThemeList::Instance().GetImageBrowserBridgeFactory(), factory);
}

} // namespace
