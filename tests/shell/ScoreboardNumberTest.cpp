// Scoreboard numbers: a change plays the effect beside the number, then the
// number blinks in the highlight font in 16-frame halves until the flash
// duration has passed.

#include "shell/ScoreboardNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "images/Frame.h"
#include "tests/images/FontFixture.h"
#include "tests/shell/ScoreboardFixtures.h"

namespace {

class ScoreboardNumberTest : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        m_pData.reset(new CScoreboardData);
        m_Target.Initialize(200, 100, 32);
    }
    void TearDown() override {
        m_pData.reset();
        FontFixture::TearDown();
    }
    // Whether each of the next frames drew in the highlight font, from the number's own answer.
    std::vector<bool> Frames(CScoreboardNumber* number, int count) {
        std::vector<bool> lit;
        for (int i = 0; i < count; ++i) {
            lit.push_back(number->IsHighlighted());
            number->Draw(&m_Target, CPoint(150, 40), 12);
        }
        return lit;
    }
    // Rows with ink in the number's column.
    int InkedRows() const {
        int rows = 0;
        for (int y = 0; y < int(m_Target.GetHeight()); ++y)
            for (int x = 100; x < 150; ++x)
                if (m_Target.GetBuffer()[(size_t(m_Target.GetYTable()[y]) + size_t(x)) * 4 + 1]) {
                    ++rows;
                    break;
                }
        return rows;
    }

    std::unique_ptr<CScoreboardData> m_pData;
    CFrame m_Target;
};

// Frames counted from the change (the effect missing, so it ends at once):
// lit during 16-31, 48-63, 80-95, 112-127 and 144-150, idle from 151.
TEST_F(ScoreboardNumberTest, TheDefaultFlashBlinksInSixteenFrameHalvesForOneHundredFiftyFrames) {
    EXPECT_FLOAT_EQ(m_pData->Layout().m_NumbersFlashDuration, 2.5f);
    CScoreboardNumber number = {CScoreboardNumber::kIdle, -1.0f, false};
    number.NumberChanged();
    const std::vector<bool> lit = Frames(&number, 160);
    for (int frame = 0; frame < 160; ++frame) {
        const bool expected = frame <= 150 && (frame / 16) % 2 == 1;
        EXPECT_EQ(lit[size_t(frame)], expected) << "frame " << frame;
    }
    EXPECT_TRUE(number.IsIdle());
}

TEST_F(ScoreboardNumberTest, FlashFramesAreTheDurationTimesSixtyRoundedHalfAwayFromZero) {
    const struct { float seconds; uint32_t frames; } cases[] = {
        {2.5f, 150}, {0.0f, 0}, {0.0083333f, 0}, {0.0084f, 1}, {0.275f, 17}, {-0.5f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetScoreboardNumberFlashFrames(c.seconds), c.frames) << c.seconds;
}

TEST_F(ScoreboardNumberTest, AZeroFlashDurationCountsOneFrameAndNeverBlinks) {
    m_pData->Layout().m_NumbersFlashDuration = 0.0f;
    CScoreboardNumber number = {CScoreboardNumber::kIdle, -1.0f, false};
    number.NumberChanged();
    EXPECT_FALSE(number.IsIdle());
    number.Draw(&m_Target, CPoint(150, 40), 7);
    EXPECT_TRUE(number.IsIdle());
    for (bool lit : Frames(&number, 40))
        EXPECT_FALSE(lit);
}

// The highlight font is the one printed: the large font's digits stand taller.
TEST_F(ScoreboardNumberTest, TheHighlightFontPrintsWhileLit) {
    CScoreboardNumber number = {CScoreboardNumber::kIdle, -1.0f, false};
    number.Draw(&m_Target, CPoint(150, 40), 88);
    const int plain = InkedRows();
    number.NumberChanged();
    Frames(&number, 16);
    m_Target.FillBox(0, 0, 200, 100, CColor(0, 0, 0, 255));
    ASSERT_TRUE(number.IsHighlighted());
    number.Draw(&m_Target, CPoint(150, 40), 88);
    EXPECT_GT(InkedRows(), plain + 4);
    EXPECT_GT(plain, 3);
}

// The effect's frames (8 x 8, two frames a second's thirtieth each) at the
// number's position plus the offset; the text stays in the numbers font while
// it plays. A second change during it restarts the counter at once and the
// effect once the first has ended.
TEST_F(ScoreboardNumberTest, TheEffectPlaysAtTheOffsetAndASecondChangeReplaysItAfter) {
    const CColor colours[] = {CColor(255, 0, 0, 255), CColor(0, 0, 255, 255)};
    m_pData->AddEffect(colours, 2, 30.0f);              // half a frame per drawn frame: four frames
    const CPoint at(150, 40);
    const CPoint offset = m_pData->Layout().m_ChangedEffectOffset;
    ASSERT_EQ(offset, CPoint(-15, 8));
    auto colourAt = [&]() {
        const unsigned char* px =
            m_Target.GetBuffer() + (size_t(m_Target.GetYTable()[at.y + offset.y + 4]) + size_t(at.x + offset.x + 4)) * 4;
        return uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
    };
    CScoreboardNumber number = {CScoreboardNumber::kIdle, -1.0f, false};
    number.NumberChanged();
    const uint32_t expected[] = {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};
    for (int frame = 0; frame < 4; ++frame) {
        m_Target.FillBox(0, 0, 200, 100, CColor(0, 0, 0, 255));
        EXPECT_TRUE(number.IsEffectPlaying()) << frame;
        EXPECT_FALSE(number.IsHighlighted()) << frame;
        number.Draw(&m_Target, at, 5);
        EXPECT_EQ(colourAt(), expected[frame]) << "frame " << frame;
        if (frame == 1)
            number.NumberChanged();                     // during the effect: pending
    }
    EXPECT_EQ(number.m_Counter, 2u);                    // counted again from the second change
    EXPECT_TRUE(number.m_Pending);
    // The fifth draw ends the first effect; the next starts the pending one.
    m_Target.FillBox(0, 0, 200, 100, CColor(0, 0, 0, 255));
    number.Draw(&m_Target, at, 5);
    EXPECT_FALSE(number.IsEffectPlaying());
    EXPECT_EQ(colourAt(), 0u);
    number.Draw(&m_Target, at, 5);
    EXPECT_TRUE(number.IsEffectPlaying());
    EXPECT_FALSE(number.m_Pending);
    EXPECT_EQ(colourAt(), 0xFF0000u);
}

// Missing effect sequence: the effect ends at the first draw, and a change while idle starts it afresh.
TEST_F(ScoreboardNumberTest, AMissingEffectEndsAtOnce) {
    CScoreboardNumber number = {CScoreboardNumber::kIdle, -1.0f, false};
    number.NumberChanged();
    EXPECT_TRUE(number.IsEffectPlaying());
    EXPECT_EQ(number.m_Counter, 0u);
    number.Draw(&m_Target, CPoint(150, 40), 3);
    EXPECT_FALSE(number.IsEffectPlaying());
    EXPECT_FALSE(number.m_Pending);
}

} // namespace
