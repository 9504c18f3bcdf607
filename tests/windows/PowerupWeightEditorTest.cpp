// The power-up weight view: the share arithmetic as a table, and the window
// over the shipped power-up types and a round: one row per type, every spin
// disabled, the spins' notices ignored, and its picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "bricks/BrickLayout.h"
#include "tests/common/BrickSampleLists.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Spin.h"
#include "windows/Static.h"
#include "windows/PowerupWeightEditor.h"

namespace {

// Table-driven test of CalculateShares. In the "halves round up" case, weights 1 and 2 over a
// total of 3 give 33.3 and 66.7, which become 33 and 67; both have karma 1, so good is 100.
TEST(PowerupWeightShares, SharesAndSummaryOfTheDivisor) {
    struct Case {
        const char* name;
        uint32_t    weights[4];
        uint32_t    karmas[4];
        uint32_t    total;                                  // types 1 and up
        int         shares[4];
        int         good, neutral, bad;
    } cases[] = {
        {"30 good, 10 neutral, 10 bad", {0, 30, 10, 10}, {0, 1, 0, 2}, 50, {0, 60, 20, 20}, 60, 20, 20},
        {"all 0: the divisor is 1", {0, 0, 0, 0}, {0, 1, 0, 2}, 0, {0, 0, 0, 0}, 0, 0, 0},
        {"type 0 counted in its karma, not the divisor", {10, 30, 10, 10}, {0, 1, 0, 2}, 50, {20, 60, 20, 20}, 60, 40, 20},
        {"halves round up", {0, 1, 2, 0}, {0, 1, 1, 0}, 3, {0, 33, 67, 0}, 100, 0, 0},
        {"a karma out of range is neutral", {0, 5, 5, 0}, {0, 7, 2, 0}, 10, {0, 50, 50, 0}, 0, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every output starts at -1, so any value CalculateShares leaves unwritten fails its
        // check.
        int shares[4] = {-1, -1, -1, -1}, good = -1, neutral = -1, bad = -1;
        CPowerupWeightEditor::CalculateShares(c.weights, c.karmas, 4, c.total, shares, &good, &neutral, &bad);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shares[i], c.shares[i]) << i;
        EXPECT_EQ(good, c.good);
        EXPECT_EQ(neutral, c.neutral);
        EXPECT_EQ(bad, c.bad);
    }
}

class PowerupWeights : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        BuildBrickSampleLists();
        m_pRound = new CBrickLayout;
        // The round starts from the default weights, so its total is above 0 in the tests below.
        m_pRound->ResetPowerUpWeightsToDefault();
    }
    void TearDown() override {
        // The windows are closed and given a tick before the round they were built over is
        // deleted.
        Screen()->CloseAllChildren();
        Tick();
        delete m_pRound;
        FreeBrickSampleLists();
        ControlFixture::TearDown();
    }
    CPowerupWeightEditor* Open() {
        CPowerupWeightEditor* view = new CPowerupWeightEditor(m_pDialog, m_pRound);
        // The editor opens centred over the screen, and one tick lets it lay itself out.
        Screen()->OpenWindow(view, kWinPosCentered);
        Tick();
        return view;
    }

    CBrickLayout* m_pRound = nullptr;
};

// One row per type with the round's weight and share; every spin disabled
// after the first calculation; the summary in its words.
TEST_F(PowerupWeights, OneRowPerTypeWithTheRoundsWeightsAndShares) {
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    ASSERT_GT(types.GetNumItems(), 3u);
    CPowerupWeightEditor* view = Open();
    EXPECT_STREQ(view->GetTitleASCII(), "Power Up Weights");
    EXPECT_TRUE(view->GetModalFlag());
    ASSERT_EQ(view->GetNumRows(), types.GetNumItems());
    const uint32_t total = m_pRound->GetPowerUpWeightTotal();
    ASSERT_GT(total, 0u);
    int good = 0, neutral = 0, bad = 0;
    for (uint32_t i = 0; i < view->GetNumRows(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(view->GetNameLabel(i)->GetTitleASCII(), types.GetString(i));
        EXPECT_EQ(view->GetSpin(i)->GetIntValue(), int(m_pRound->GetPowerUpWeight(i)));
        EXPECT_FALSE(view->GetSpin(i)->IsEnabled());
        // The share is rounded half up. For example, a weight of 7 in a total of 45 gives 15.56 +
        // 0.5, which truncates to 16.
        const int share = int(float(m_pRound->GetPowerUpWeight(i)) * 100.0f / float(total) + 0.5f);
        EXPECT_EQ(std::string(view->GetShareLabel(i)->GetTitleASCII()), std::to_string(share) + "%");
        const uint32_t karma = types.GetObject(i)->GetKarmaType();
        (karma == 1 ? good : karma == 2 ? bad : neutral) += int(m_pRound->GetPowerUpWeight(i));
        if (i % 14 != 0) {                                  // rows run down in columns of 14
            EXPECT_GT(view->GetNameLabel(i)->GetPos().top, view->GetNameLabel(i - 1)->GetPos().top);
        } else if (i > 0) {
            EXPECT_EQ(view->GetNameLabel(i)->GetPos().top, view->GetNameLabel(0)->GetPos().top);
            EXPECT_GE(view->GetNameLabel(i)->GetPos().left, view->GetShareLabel(i - 14)->GetPos().right);
        }
        EXPECT_EQ(view->GetNameLabel(i)->GetWidth(), view->GetNameLabel(0)->GetWidth());
    }
    char summary[64];
    // The expected summary is built with the editor's own Share function over the three karma
    // sums.
    snprintf(summary, sizeof(summary), "Good %d%% - %d%% - %d%% Bad", CPowerupWeightEditor::Share(uint32_t(good), total),
             CPowerupWeightEditor::Share(uint32_t(neutral), total), CPowerupWeightEditor::Share(uint32_t(bad), total));
    EXPECT_STREQ(view->GetSummaryLabel()->GetTitleASCII(), summary);
    EXPECT_LE(view->GetPos().bottom, 600);                  // on the screen
    // Row 13 ends the first column, so the summary must sit below it.
    EXPECT_GT(view->GetSummaryLabel()->GetPos().top, view->GetNameLabel(13)->GetPos().bottom);
}

// A spin's value-changed notice is taken and goes no further; other notices
// reach the frame window.
TEST_F(PowerupWeights, ASpinsNoticeIsIgnored) {
    CPowerupWeightEditor* view = Open();
    const std::string before = view->GetShareLabel(1)->GetTitleASCII();
    // The spin is set to 99 and its notice is sent by hand. ParentNotify returning true means the
    // view took the notice.
    view->GetSpin(1)->SetValue(99);
    EXPECT_TRUE(view->ParentNotify(view->GetSpin(1), kNotifyValueChanged));
    EXPECT_EQ(view->GetShareLabel(1)->GetTitleASCII(), before);     // the round's weight, not the typed one
    // A fresh calculation puts the round's weight back into the spin, overwriting the 99.
    view->CalculatePercents(true);
    EXPECT_EQ(view->GetSpin(1)->GetIntValue(), int(m_pRound->GetPowerUpWeight(1)));
}

// By eye, under the shipped theme.
TEST_F(PowerupWeights, ThePictureUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    // The dialog is hidden so it is not part of the compared picture.
    m_pDialog->ShowWindow(false, kKeepActivation);
    CPowerupWeightEditor* view = Open();
    view->SetXYPos(40, 20);
    Tick();
    Draw();
    const CRect& at = view->GetScreenRect();
    // A 10-pixel margin is cut around the editor. The test expects CompareWithGolden to return an
    // empty string.
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 10, at.top - 10, at.Width() + 20, at.Height() + 20),
                                "tests/windows/golden/powerup_weights_brixelon.png"), "");
}

} // namespace
