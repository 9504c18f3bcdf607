// The scoreboard's layouts: every property with its stored name and default,
// in file order; the general object "UI Layout" found once by name, and the
// shipped file read back as written.

#include "shell/ScoreBoardLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "objects/ClassInfo.h"
#include "objects/Property.h"
#include "tests/common/ObjectText.h"
#include "tests/shell/ScoreboardFixtures.h"

namespace {

// Each property's stored name and its default as the text form writes it.
struct CPropertyDefault {
    const char* name;
    const char* value;
};

void ExpectProperties(CObject& object, const CPropertyDefault* expected, size_t count) {
    CClassInfo* info = object.GetClassInfo();
    // The class's own properties follow those of CObject.
    const uint32_t first = info->GetBasePropertyCount();
    ASSERT_EQ(info->GetPropertyCount() - first, count) << info->GetName();
    for (size_t i = 0; i < count; ++i) {
        CProperty* property = info->GetProperty(first + uint32_t(i));
        EXPECT_STREQ(property->GetName(), expected[i].name) << "property " << i;
        if (!expected[i].value)
            continue;
        CJString value;
        property->GetValueAsAscii(InstanceDataOf(&object), value);
        EXPECT_STREQ(value.GetCharPtr(), expected[i].value) << expected[i].name;
    }
}

TEST(ScoreBoardLayout, EveryPropertyInFileOrderWithItsDefault) {
    CScoreBoardLayout layout;
    const CPropertyDefault expected[] = {
        {"Time Label", "Time"}, {"Time Label Position", "780,191"}, {"Time Position", "780,201"},
        {"Score Label", "Score"}, {"Score Label Position", "780,230"}, {"Score Position", "780,240"},
        {"Speed Label", "Speed"}, {"Speed Label Position", "780,270"}, {"Speed Position", "780,280"},
        {"Balls Label", "Spare Orbs"}, {"Balls Label Position", "780,309"}, {"Balls Position", "780,319"},
        {"Coins Label", "Rings"}, {"Coins Label Position", "780,348"}, {"Coins Position", "780,358"},
        {"Coins On Level Label", ""}, {"Coins OnLevel Label Position", "680,348"},
        {"Coins On Level Format", "%d[PickedUpCount]/5"}, {"Coins On Level Position", "680,358"},
        {"Round Name Print Position", "664,380"}, {"Round Name Box Position", "661,360"},
        {"Round Name Box Size", "119,60"},
        {"Numbers Font", nullptr}, {"Label Font", nullptr}, {"Highlighted Numbers Font", nullptr},
        {"Level Name Font", nullptr}, {"Number Changed Effect", nullptr},
        {"Numbers Flash Duration", "2.5"}, {"Changed Effect Offset", "-15,8"},
    };
    ExpectProperties(layout, expected, sizeof(expected) / sizeof(expected[0]));
    EXPECT_EQ(layout.m_NumbersFont, 0u);
    EXPECT_EQ(layout.m_NumberChangedEffect, 0u);
    EXPECT_STREQ(layout.m_BallsLabel.GetEnglishString().GetCharPtr(), "Spare Orbs");
    EXPECT_STREQ(layout.m_BallsLabel.c_str(), "Spare Orbs");    // the local text follows
}

TEST(ScoreBoardLayout, TheBoxAndTheBoardDefaults) {
    CScoreBoardAdvertisementLayout box;
    const CPropertyDefault boxExpected[] = {{"Position", "649,16"}, {"Size", "144,146"}};
    ExpectProperties(box, boxExpected, 2);
    CDavUVidozaLayout board;
    const CPropertyDefault boardExpected[] = {{"Position", "648,418"}, {"Size", "143,166"}};
    ExpectProperties(board, boardExpected, 2);
    CUILayout ui;
    const CPropertyDefault uiExpected[] = {{"ScoreBoard Layout", nullptr}, {"Advertisement Layout", nullptr},
                                           {"Dav-U-Vidoza", nullptr}};
    ExpectProperties(ui, uiExpected, 3);
    ASSERT_NE(ui.m_pScoreBoard, nullptr);
    ASSERT_NE(ui.m_pAdvertisement, nullptr);
    ASSERT_NE(ui.m_pDavUVidoza, nullptr);
    EXPECT_EQ(ui.m_pAdvertisement->m_Position, CPoint(649, 16));
}

// A file naming a few values keeps the defaults of the rest, the stored
// names read back, and a layout left out is made with its defaults.
TEST(ScoreBoardLayout, AFileOverridesSomeValuesAndTheRestStayDefault) {
    CUILayout ui;
    ASSERT_TRUE(ReadAsciiText(&ui, "CUILayout\n{\n"
                                   "\tScoreBoard Layout=CScoreBoardLayout\n\t{\n"
                                   "\t\tBalls Label=Lives\n"
                                   "\t\tCoins OnLevel Label Position=600,300\n"
                                   "\t\tNumbers Flash Duration=1.25\n"
                                   "\t}\n"
                                   "\tDav-U-Vidoza=CDavUVidozaLayout\n\t{\n\t\tSize=100,50\n\t}\n"
                                   "}\n"));
    ASSERT_NE(ui.m_pScoreBoard, nullptr);
    EXPECT_STREQ(ui.m_pScoreBoard->m_BallsLabel.c_str(), "Lives");
    EXPECT_EQ(ui.m_pScoreBoard->m_CoinsOnLevelLabelPosition, CPoint(600, 300));
    EXPECT_FLOAT_EQ(ui.m_pScoreBoard->m_NumbersFlashDuration, 1.25f);
    EXPECT_EQ(ui.m_pScoreBoard->m_ScorePosition, CPoint(780, 240));
    EXPECT_EQ(ui.m_pDavUVidoza->m_Size, CPoint(100, 50));
    EXPECT_EQ(ui.m_pDavUVidoza->m_Position, CPoint(648, 418));
    // Written out and read into a fresh one, it is the same.
    CUILayout again;
    ASSERT_TRUE(ReadAsciiText(&again, AsciiText(ui)));
    EXPECT_STREQ(again.m_pScoreBoard->m_BallsLabel.c_str(), "Lives");
    EXPECT_EQ(again.m_pScoreBoard->m_CoinsOnLevelLabelPosition, CPoint(600, 300));
    EXPECT_EQ(again.m_pDavUVidoza->m_Size, CPoint(100, 50));
}

// The general object is looked up once: each Instance answers its layouts.
TEST(ScoreBoardLayout, InstancesAnswerTheGeneralObjectsLayouts) {
    CScoreboardData data;
    CUILayout& ui = CUILayout::Instance();
    EXPECT_EQ(&CScoreBoardLayout::Instance(), ui.m_pScoreBoard);
    EXPECT_EQ(&CScoreBoardAdvertisementLayout::Instance(), ui.m_pAdvertisement);
    EXPECT_EQ(&CDavUVidozaLayout::Instance(), ui.m_pDavUVidoza);
    EXPECT_EQ(&CUILayout::Instance(), &ui);
    EXPECT_EQ(CScoreBoardLayout::Instance().GetHighlightedNumbersFont(), FontList.GetObject(1u));
    EXPECT_EQ(CScoreBoardLayout::Instance().GetNumberChangedEffect(), nullptr);     // no sequences
}

TEST(ScoreBoardLayoutDeathTest, AMissingUILayoutIsTheListsNotFoundReport) {
    CUILayout::ForgetLookUp();
    EXPECT_EXIT(CUILayout::Instance(), testing::ExitedWithCode(255), "UI Layout");
}

} // namespace
