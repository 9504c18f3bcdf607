#include "framework/GameBase.h"

#include "foundation/JString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WarningGame : public CGameBase {
public:
    void ShowWarningMessage(const CJString& text) override { m_Warnings += std::string(text.GetCharPtr()) + "|"; }
    std::string m_Warnings;
};

TEST(GameBase, GameObjectIsReachableWhileItLives) {
    EXPECT_EQ(pTheGame, nullptr);
    {
        WarningGame game;
        EXPECT_EQ(pTheGame, &game);
        pTheGame->ChangedResolution();              // the base has nothing to redo
    }
    EXPECT_EQ(pTheGame, nullptr);
}

TEST(GameBase, WarningsGoToTheGameOrElseBecomeASystemMessage) {
    {
        WarningGame game;
        testing::internal::CaptureStdout();
        GlobalShowWarningMessage("reference not saved");
        GlobalShowWarningMessage("second");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(game.m_Warnings, "reference not saved|second|");
    }
    testing::internal::CaptureStdout();
    GlobalShowWarningMessage("no game yet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SYSTEM MESSAGE: Warning ... no game yet\n");
}

} // namespace
