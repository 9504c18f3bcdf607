// What the drawing layer installs below itself at start-up.

#include <gtest/gtest.h>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "drawing/LineDrawing.h"
#include "foundation/Platform.h"
#include "images/Frame.h"
#include "images/FrameBlitHooks.h"

namespace {

TEST(DrawingSeams, FramesBlitAndDrawLinesThroughTheBlitTypes) {
    const CFrameBlitHooks& hooks = GetFrameBlitHooks();
    EXPECT_EQ(hooks.m_pCopyBlitType, &BlitNormal);
    EXPECT_EQ(hooks.m_pDrawAALine, &RenderAALine);
    CFrame source, destination;
    source.Initialize(4, 4, 16);
    destination.Initialize(4, 4, 16);
    // ASSERT stops the test here if the hook is null, so the call on the next line never runs
    // through a null function pointer.
    ASSERT_NE(hooks.m_pGetBlitFunction, nullptr);
    EXPECT_EQ(hooks.m_pGetBlitFunction(&BlitNormal, &source, &destination),
              BlitNormal.GetBlitFunction(&source, &destination));
    EXPECT_TRUE(hooks.m_pClipsToSource(&BlitNormal));
}

TEST(DrawingSeams, ProgressTextsGoToTheLoadingPrinter) {
    // Installing null hands back the sink that was there, which proves one was installed at
    // start-up. Putting it back leaves later progress output going where it went before.
    const CProgressPrintSink installed = SetProgressPrintSink(nullptr);
    EXPECT_NE(installed, nullptr);
    SetProgressPrintSink(installed);
    PrintProgress("Loading lists");                 // accepted; this printer shows nothing
}

} // namespace
