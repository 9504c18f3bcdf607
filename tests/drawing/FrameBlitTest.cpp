// Frames blitting through blit types: the dispatch, clipping, and the copies
// made through BlitNormal.

#include "images/Frame.h"

#include <gtest/gtest.h>

#include <cstring>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "objects/DynamicProperty.h"
#include "objects/ObjectProperty.h"
#include "tests/drawing/RLETestImages.h"

namespace {

uint16_t* Pixel16(CFrame& frame, uint32_t x, uint32_t y) {
    return reinterpret_cast<uint16_t*>(frame.GetBuffer()) + frame.GetYTable()[y] + x;
}

// Copies rows of 16-bit pixels: a stand-in for the plain blitters, which also
// records the rectangles it was handed.
CRect g_LastSource, g_LastDest;
void CopyRows16(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest, const CRect* destRect,
                const CBlitType*) {
    g_LastSource = *sourceRect;
    g_LastDest = *destRect;
    for (int32_t y = 0; y < sourceRect->Height(); ++y)
        memcpy(reinterpret_cast<uint16_t*>(dest->GetBuffer()) + dest->GetYTable()[destRect->top + y] + destRect->left,
               reinterpret_cast<const uint16_t*>(source->GetBuffer()) + source->GetYTable()[sourceRect->top + y] +
                   sourceRect->left,
               size_t(sourceRect->Width()) * 2);
}

// Lends BlitNormal a plain 16-bit routine for one test and takes it back.
class FrameBlitTest : public testing::Test {
protected:
    void SetUp() override {
        m_Previous = BlitNormal.FindBlitFunction(16, 0, 16, 0);
        BlitNormal.RegisterBlitFunction(16, 0, 16, 0, &CopyRows16);
    }
    void TearDown() override { BlitNormal.RegisterBlitFunction(16, 0, 16, 0, m_Previous); }

    // 4 x 3, pixel (x, y) = 10 y + x + 1, alpha plane 100 + that.
    void MakeSource(CFrame& source) {
        source.Initialize(4, 3, 16);
        uint8_t* plane = source.AllocateAlphaPlane();
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 4; ++x) {
                *Pixel16(source, x, y) = uint16_t(10 * y + x + 1);
                plane[source.GetYTable()[y] + x] = uint8_t(100 + 10 * y + x + 1);
            }
        source.SetUpperLeftOffset(-1, -1);
    }

    CBlitFunction m_Previous = nullptr;
};

class CTestBlitType : public CBlitType {};

TEST(Frame, BlitAnswersZeroWhenTheBlitTypeHasNoRoutine) {
    CTestBlitType blitType;
    CFrame dest, source;
    dest.Initialize(10, 10, 16);
    source.Initialize(4, 4, 24);
    EXPECT_EQ(dest.Blit(&source, 0, 0, &blitType), 0);
    blitType.RegisterBlitFunction(24, 0, 16, 0, &CopyRows16);   // any routine: none draws here
    EXPECT_EQ(blitType.GetBlitFunction(&source, &dest), &CopyRows16);
    CFrame empty;
    EXPECT_EQ(empty.Blit(&source, 0, 0, &blitType), 0);
    EXPECT_EQ(dest.Blit(&source, 0, 0, static_cast<const CBlitType*>(nullptr)), 0);
}

TEST_F(FrameBlitTest, BlitHandsTheRoutineClippedRectanglesInPixelCoordinates) {
    CFrame source, dest;
    MakeSource(source);                              // covers (-1, -1) .. (3, 2)
    dest.Initialize(5, 5, 16);
    dest.SetUpperLeftOffset(10, 10);
    EXPECT_EQ(dest.Blit(&source, 10, 10, &BlitNormal), 1);   // source pixel (1, 1) lands on dest pixel (0, 0)
    EXPECT_EQ(g_LastSource, CRect(1, 1, 4, 3));
    EXPECT_EQ(g_LastDest, CRect(0, 0, 3, 2));
    EXPECT_EQ(*Pixel16(dest, 0, 0), 12);
    EXPECT_EQ(*Pixel16(dest, 2, 1), 24);
    EXPECT_EQ(dest.Blit(&source, 100, 100, &BlitNormal), 0);

    CRect tooLarge(-1, -1, 9, 9);                    // reaches past the source's pixels
    EXPECT_EQ(dest.Blit(&source, &tooLarge, 11, 11, &BlitNormal), 1);
    EXPECT_EQ(g_LastSource, CRect(0, 0, 4, 3));
    EXPECT_EQ(g_LastDest, CRect(0, 0, 4, 3));
}

// A rectangle with no rows or no columns draws nothing and answers 0, also where
// it lies on the frame's last edge: the blitters look up its top row first (the
// row one past the last, before).
TEST(Frame, AnEmptyRectangleDrawsNothingAtAnyEdge) {
    CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
    CFrame plain, runs, five;
    plain.Initialize(4, 4, 16);
    memset(plain.GetBuffer(), 0x5A, 4 * 4 * 2);
    MakeAlphaTestFrame(&runs, 4, 4, 16, 3);
    MakeFiveLevelTestFrame(&five, 4, 4, 3, 0x1F);
    const CRect empties[][2] = {
        { CRect(0, 4, 4, 4), CRect(2, 8, 6, 8) },          // no rows, on the bottom edge
        { CRect(4, 0, 4, 4), CRect(8, 2, 8, 6) },          // no columns, on the right edge
        { CRect(0, 0, 0, 0), CRect(8, 8, 8, 8) },          // neither, in the corner
        { CRect(1, 2, 3, 2), CRect(3, 3, 5, 3) },          // no rows, inside
    };
    struct Pair { const CFrame* source; uint32_t depth; };
    const Pair pairs[] = { { &plain, 16 }, { &plain, 32 }, { &runs, 16 }, { &runs, 32 }, { &five, 8 }, { &five, 16 } };
    for (const Pair& pair : pairs) {
        for (const auto& e : empties) {
            SCOPED_TRACE(testing::Message() << pair.source->GetBitDepth() << " to " << pair.depth << " bits, at "
                                            << e[1].left << "," << e[1].top);
            CFrame dest;
            dest.Initialize(8, 8, pair.depth);
            const uint32_t bytes = 8 * 8 * pair.depth / 8;
            memset(dest.GetBuffer(), 0x11, bytes);
            CRect from = e[0], to = e[1];
            EXPECT_EQ(dest.Blit(pair.source, &from, &to, &BlitNormal), 0);
            for (uint32_t i = 0; i < bytes; ++i)
                ASSERT_EQ(dest.GetBuffer()[i], 0x11) << "byte " << i;
        }
    }
}

TEST_F(FrameBlitTest, InitializingFromARectangleCopiesPixelsAlphaAndPalette) {
    CFrame source;
    MakeSource(source);
    CPalette palette;
    palette.Allocate(kPaletteRGB);
    source.SetPalette(&palette);

    CFrame copy;
    copy.SetUpperLeftOffset(5, 5);
    const CRect rect(0, 0, 2, 2);                    // source pixels (1, 1) .. (2, 2)
    copy.Initialize(&source, &rect);
    EXPECT_EQ(copy.GetWidth(), 2u);
    EXPECT_EQ(copy.GetBitDepth(), 16u);
    EXPECT_EQ(copy.GetUpperLeftOffsetX(), 0);
    EXPECT_EQ(*Pixel16(copy, 0, 0), 12);
    EXPECT_EQ(*Pixel16(copy, 1, 1), 23);
    ASSERT_NE(copy.GetBuffer80(), nullptr);
    EXPECT_EQ(copy.GetBuffer80()[copy.GetYTable()[1] + 1], 123);
    ASSERT_NE(copy.GetPaletteIfAllocated(), nullptr);
    EXPECT_FALSE(*copy.GetPaletteIfAllocated() != palette);

    CFrame whole;
    whole.Initialize(&source);
    EXPECT_EQ(whole.GetUpperLeftOffsetX(), -1);
    EXPECT_EQ(whole.GetUpperLeftOffsetY(), -1);
    EXPECT_EQ(*Pixel16(whole, 3, 2), 24);
    EXPECT_EQ(whole.GetBuffer80()[whole.GetYTable()[2] + 3], 124);
}

TEST_F(FrameBlitTest, InitializingFromARectanglePastTheSourceCopiesOnlyWhatLiesOnIt) {
    CFrame source;
    MakeSource(source);
    CFrame copy;
    const CRect rect(1, -3, 5, 0);                   // source pixels x 2..3, rows 0..0
    copy.Initialize(&source, &rect);
    EXPECT_EQ(copy.GetWidth(), 4u);
    EXPECT_EQ(copy.GetHeight(), 3u);
    EXPECT_EQ(*Pixel16(copy, 0, 2), 3);
    EXPECT_EQ(*Pixel16(copy, 1, 2), 4);
    EXPECT_EQ(*Pixel16(copy, 2, 2), 0);
    EXPECT_EQ(*Pixel16(copy, 0, 1), 0);
    EXPECT_EQ(copy.GetBuffer80()[copy.GetYTable()[2] + 1], 104);
    EXPECT_EQ(copy.GetBuffer80()[copy.GetYTable()[2] + 2], 0);
}

} // namespace
