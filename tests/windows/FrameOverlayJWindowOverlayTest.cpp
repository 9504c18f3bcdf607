// The window overlay of a frame overlay set: its properties and defaults, and
// the themed empty window drawn at its place with its title substituted, made
// and gone within the draw.

#include <gtest/gtest.h>

#include "drawing/BlitTypes.h"
#include "drawing/FrameOverlayOptions.h"
#include "objects/ClassInfo.h"
#include "tests/windows/ControlFixture.h"
#include "windows/FrameOverlayJWindowOverlay.h"

namespace {

class WindowOverlays : public ControlFixture {};

TEST_F(WindowOverlays, PropertiesAndDefaults) {
    CFrameOverlayJWindowOverlay overlay;
    EXPECT_STREQ(overlay.GetClassInfo()->GetName(), "CFrameOverlayJWindowOverlay");
    EXPECT_EQ(overlay.m_SkinTheme, 0u);
    EXPECT_EQ(overlay.m_Position, CPoint(0, 0));
    EXPECT_EQ(overlay.m_Size, CPoint(100, 100));
    EXPECT_TRUE(overlay.m_Title.GetLocalString().IsEmpty());
    for (const char* name : {"Skin Theme", "Position", "Size", "Title"})
        EXPECT_NE(overlay.GetClassInfo()->FindProperty(name), nullptr) << name;
}

// Drawn over a plain picture: the window covers its rectangle and nothing
// outside it; the title's token is replaced; no window is left behind.
TEST_F(WindowOverlays, AThemedEmptyWindowIsDrawnAtItsPlace) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    CFrameOverlayJWindowOverlay overlay;
    overlay.m_SkinTheme = uint32_t(CSkinThemeList::Instance().Find("Brixelon"));
    overlay.m_Position = CPoint(30, 20);
    overlay.m_Size = CPoint(240, 120);
    overlay.m_Title.GetModifiableEnglishString() = CJString("Round %s[round]");
    overlay.m_Title.EnglishChanged_FixLocal();
    CTextSubstitutionList substitutions;
    substitutions.AddSubstitution("%s[round]", CJString("7"));
    CFrame picture;
    picture.Initialize(300, 160, 32);
    const CColor plain(200, 40, 40, 255);
    picture.Fill(plain);
    CFrameOverlayOverlay::CDrawParams params = {&picture, &substitutions, nullptr};
    const uint32_t children = Screen()->GetNumChildren();
    overlay.Draw(&params);
    EXPECT_EQ(Screen()->GetNumChildren(), children);
    CColor inside, outside;
    picture.PPoint(150, 80, &inside);
    picture.PPoint(10, 10, &outside);
    auto same = [](const CColor& a, const CColor& b) {
        return a.GetRed() == b.GetRed() && a.GetGreen() == b.GetGreen() && a.GetBlue() == b.GetBlue();
    };
    EXPECT_TRUE(same(outside, plain));
    EXPECT_FALSE(same(inside, plain));
    EXPECT_EQ(CompareWithGolden(&picture, "tests/windows/golden/frame_overlay_window_brixelon.png"), "");
}

} // namespace
