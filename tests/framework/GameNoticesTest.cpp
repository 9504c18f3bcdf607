/*
 * Tests check that notices raised through GetEngineNotices reach a live game object, and that
 * OpenDocument leaves full screen before it opens a document. CountingGame overrides two notice
 * hooks, counting resolution changes and collecting warning texts. The second test checks that the
 * game hears of a resolution change only when the mode actually changed, and that the document
 * still opens once no game exists.
 */
#include "framework/GameBase.h"

#include "drawing/ScreenFrame.h"
#include "foundation/EngineNotices.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "tests/common/TestGame.h"
#include "tests/foundation/PlatformFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace PlatformFixtures;

class CountingGame : public CTestGame {
public:
    void ChangedResolution() override { ++m_Changes; }
    // Each warning is followed by "|", so one string shows both the order and the number of
    // warnings received.
    void ShowWarningMessage(const CJString& text) override { m_Warnings += std::string(text.GetCharPtr()) + "|"; }
    int m_Changes = 0;
    std::string m_Warnings;
};

TEST(GameNotices, TheLowerLayersNoticesReachTheGameObject) {
    CountingGame game;
    GetEngineNotices()->ChangedResolution();
    GetEngineNotices()->ShowWarningMessage("reference not saved");
    EXPECT_EQ(game.m_Changes, 1);
    EXPECT_EQ(game.m_Warnings, "reference not saved|");
}

TEST_F(DocumentOpener, FullScreenIsLeftFirstAndTheGameIsTold) {
    CScreenFrameSetInited();
    CScreenFrame* screen = CScreenFrame::Instance();
    {
        // The game lives only in this block, so the calls after it check the path where no game is
        // left to tell.
        CountingGame game;
        screen->SetFullScreen(true);
        OpenDocument("readme.htm");
        EXPECT_FALSE(screen->GetFullScreen());
        EXPECT_EQ(game.m_Changes, 1);
        OpenDocument("readme.htm");                 // already windowed: nothing to tell
        EXPECT_EQ(game.m_Changes, 1);
        EXPECT_EQ(Arguments().size(), 1u);          // each call started the opener
        EXPECT_EQ(Arguments().size(), 1u);
    }
    // Full screen is set again so that the last call has a mode to leave, this time with nobody to
    // notify.
    screen->SetFullScreen(true);
    OpenDocument("readme.htm");                     // no game object yet
    EXPECT_FALSE(screen->GetFullScreen());
    EXPECT_EQ(Arguments().size(), 1u);
}

} // namespace
