// Frames without the drawing layer: no blit type can serve them, so a blit
// draws nothing and answers 0, and no line is drawn.

#include "images/FrameBlitHooks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "images/Color.h"
#include "images/Frame.h"

namespace {

TEST(FrameBlitHooks, WithoutTheDrawingLayerBlitsAndLinesDrawNothing) {
    const CFrameBlitHooks& hooks = GetFrameBlitHooks();
    EXPECT_EQ(hooks.m_pGetBlitFunction, nullptr);
    EXPECT_EQ(hooks.m_pCopyBlitType, nullptr);
    EXPECT_EQ(hooks.m_pDrawAALine, nullptr);

    CFrame source, destination;
    source.Initialize(4, 4, 16);
    source.Fill(CColor(255, 255, 255, 255));
    destination.Initialize(4, 4, 16);
    destination.Erase();
    EXPECT_EQ(destination.Blit(&source, 0, 0, hooks.m_pCopyBlitType), 0);
    destination.LineFloat(0.0f, 0.0f, 3.0f, 3.0f, CColor(255, 255, 255, 255), 1.0f);
    const uint8_t* bits = destination.GetBuffer();
    for (uint32_t i = 0; i < 4 * 4 * 2; ++i)
        EXPECT_EQ(bits[i], 0) << i;
}

} // namespace
