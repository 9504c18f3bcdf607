#include "drawing/ScreenFrame.h"
#include "drawing/SystemSurfacePrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenFrame, NotInitializedUntilAModeIsSetUpAndKeepsTheFullScreenFlag) {
    EXPECT_FALSE(CScreenFrame::IsInitialized());
    CScreenFrame* screen = CScreenFrame::Instance();
    EXPECT_EQ(screen, CScreenFrame::Instance());
    EXPECT_FALSE(screen->GetFullScreen());
    EXPECT_TRUE(screen->SetFullScreen(true));
    EXPECT_TRUE(screen->GetFullScreen());
    EXPECT_TRUE(screen->IsFullScreen());
    CScreenFrameSetInited();
    EXPECT_TRUE(CScreenFrame::IsInitialized());
    screen->SetFullScreen(false);
    EXPECT_FALSE(screen->GetFullScreen());
}

TEST(SystemSurfacePrinter, ProgressLinesShowNothing) {
    CSystemSurfacePrinter* printer = CSystemSurfacePrinter::Instance();
    EXPECT_EQ(printer, CSystemSurfacePrinter::Instance());
    testing::internal::CaptureStdout();
    EXPECT_EQ(printer->Print("Mounting Data.zip", true, 0), 0);
    EXPECT_EQ(printer->Print("Building lists"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
