// Frame overlays: substitutions, the font a text overlay takes, wrapped lines
// justified one by one, and null overlays skipped.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptions.h"
#include "tests/common/FakeSurface.h"
#include "tests/images/FontFixture.h"

TEST(TextSubstitution, PairsApplyInOrderCaseSensitiveWithNumbersGrouped) {
    CTextSubstitutionList list;
    list.AddSubstitution("%s[first]", CJString("%s[second]"));
    list.AddSubstitution(CJString("%s[second]"), CJString("word"));
    list.AddSubstitution("%s[score]", 1234567);
    EXPECT_EQ(list.GetNumSubstitutions(), 3u);
    EXPECT_STREQ(list.ApplyToString("a %s[first] b").GetCharPtr(), "a word b");
    EXPECT_STREQ(list.ApplyToString("%s[score] points").GetCharPtr(), "1,234,567 points");
    EXPECT_STREQ(list.ApplyToString("%S[SCORE]").GetCharPtr(), "%S[SCORE]");
    EXPECT_STREQ(ReplaceTokenInString("x-y-x", "x", "z").GetCharPtr(), "z-y-z");
}

class FrameOverlayTest : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    }
};

TEST_F(FrameOverlayTest, TextFontZeroTakesTheSetsFontAnyOtherItsOwn) {
    const int small = FontList.Find("Fonts/Small"), large = FontList.Find("Fonts/Large");
    ASSERT_GT(small, 0);
    ASSERT_GT(large, 0);
    CFrameOverlayOptions options;
    options.m_TextFont = uint32_t(large);
    CFrameOverlayTextOverlay overlay;
    overlay.m_TextFont = 0;
    EXPECT_EQ(overlay.GetFont(&options), FontList.GetObject(uint32_t(large)));
    overlay.m_TextFont = uint32_t(small);
    EXPECT_EQ(overlay.GetFont(&options), FontList.GetObject(uint32_t(small)));
}

TEST_F(FrameOverlayTest, WrappedLinesAreJustifiedEachOnItsOwnAndNullOverlaysSkipped) {
    CFrameOverlayOptions options;
    options.m_TextFont = uint32_t(FontList.Find("Fonts/Default"));
    options.AddOverlay(nullptr);
    CFrameOverlayTextOverlay* text = new CFrameOverlayTextOverlay;
    text->m_TextString.GetModifiableEnglishString() = "%s[name] cleared every round of the set with a score of %s[n]";
    text->m_TextString.EnglishChanged_FixLocal();
    text->m_BoundsLeft = CPoint(10, 20);
    text->m_BoundsWidth = 150;
    text->m_Justification = kJustifyRight;
    options.AddOverlay(text);
    CTextSubstitutionList substitutions;
    substitutions.AddSubstitution("%s[name]", CJString("Player One"));
    substitutions.AddSubstitution("%s[n]", 1234567);
    CFakeSurface surface(0x40, 16, 800, 600);
    options.ApplyToFrame(&surface, &substitutions);
    std::map<int, int> rightByLine;
    for (const std::string& call : surface.m_Calls) {
        CRect s, d;
        if (sscanf(call.c_str(), "Blit %d,%d,%d,%d to %d,%d,%d,%d", &s.left, &s.top, &s.right, &s.bottom, &d.left,
                   &d.top, &d.right, &d.bottom) == 8)
            rightByLine[d.top] = std::max(rightByLine[d.top], d.right);
    }
    ASSERT_GE(rightByLine.size(), 3u);                      // the text wrapped
    for (const auto& line : rightByLine)
        EXPECT_EQ(line.second, 10 + 150) << "line at " << line.first;
}
