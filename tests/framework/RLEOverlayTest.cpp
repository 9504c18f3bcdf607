/*
 * Tests a blit type that draws a source frame with an overlay sequence's frame laid over it and a
 * mask sequence's alpha limiting where it lands, and the play-once and loop frame picking it uses.
 * The first two tests drive the type's clock over a four-frame sequence at 10 frames a second, and
 * check how the sequence list indexes its entries. The fixture builds a 16-bit RLE alpha source
 * frame whose hot spot lies inside it. AddSequences makes mask and overlay entries 0 and 1 of
 * DefaultSequenceList, and TearDown empties that list. The composite test works out every
 * destination pixel by hand and compares the result with the real blit.
 */
#include "framework/RLEOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "drawing/BlendArithmetic.h"
#include "drawing/BlitTypes.h"
#include "drawing/RLEBlitters.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "tests/drawing/RLETestImages.h"

namespace {

// The RLE alpha blitter built from the 16-to-16 strip tables; SetUp asserts that the normal blit
// type resolves to this Blit for RLE alpha frames at 16 bits, so the reference below may assume
// that drawing path.
typedef CRLEAlphaToUncompressed<unsigned short, unsigned short, &CopyOpaqueStripFuncTable16To16,
                                &FillOpaqueStripFuncTable16To16, &CopyAlphaStripFuncTable16To16,
                                &FillAlphaStripFuncTable16To16, &CopyTranslucentOpaqueStripFuncTable16To16,
                                &FillTranslucentOpaqueStripFuncTable16To16, &CopyTranslucentAlphaStripFuncTable16To16,
                                &FillTranslucentAlphaStripFuncTable16To16, CGenericStrip>
    CAlpha16To16;

TEST(RLEOverlayFrames, PlayOnceStopsOnTheLastFrameAndLoopWraps) {
    CSequence sequence;
    for (int i = 0; i < 4; ++i)
        sequence.AddFrame(new CFrame);
    // Times add up across the steps (0, 0.25, 0.35, 0.45, 0.75, 10.75 s), and at 10 a second each
    // 0.1 s is one frame. At 0.45 s the position is 4.5 of 4 frames: play-once holds frame 3 and
    // reports finished, while loop wraps to 0. At 0.75 s loop shows 7 mod 4 = 3, and at 10.75 s it
    // shows 107 mod 4 = 3.
    sequence.SetFPS(10.0f);
    struct CStep { float time; uint32_t once; bool finished; uint32_t loop; };
    const CStep steps[] = {
        { 0.0f, 0, false, 0 }, { 0.25f, 2, false, 2 }, { 0.1f, 3, false, 3 },   // 0.35 s
        { 0.1f, 3, true, 0 },                                                // 0.45 s: past the end
        { 0.3f, 3, true, 3 },                                                // 0.75 s
        { 10.0f, 3, true, 3 },                                               // 107 frames in
    };
    // Two separate objects, because each Update advances only that object's own time; the frame is
    // then picked from the sequence passed in.
    CBlitNormalWithOverlayAndAlpha once(0, 0, 0, 0), loop(0, 0, 0, 0);
    for (const CStep& step : steps) {
        once.Update(step.time);
        loop.Update(step.time);
        EXPECT_EQ(step.once, once.GetCurrentFrame(CBlitNormalWithOverlayAndAlpha::kPlayOnce, &sequence))
            << "at " << once.GetTime();
        EXPECT_EQ(step.finished, once.IsFinished()) << "at " << once.GetTime();
        EXPECT_EQ(step.loop, loop.GetCurrentFrame(CBlitNormalWithOverlayAndAlpha::kLoop, &sequence))
            << "at " << loop.GetTime();
        EXPECT_FALSE(loop.IsFinished());
    }
    // A play type that is neither of the named ones answers frame 0, and so does a sequence
    // without frames, even for the play-once object whose time is past the end.
    EXPECT_EQ(0u, loop.GetCurrentFrame(CBlitNormalWithOverlayAndAlpha::PLAY_TYPE(2), &sequence));
    CSequence empty;
    EXPECT_EQ(0u, once.GetCurrentFrame(CBlitNormalWithOverlayAndAlpha::kPlayOnce, &empty));
}

// An empty list answers null. Once it holds entries, an index past the end answers entry 0, so
// index 7 of two entries gives the first.
TEST(RLEOverlayFrames, SequenceListAnswersItemZeroPastTheEnd) {
    CSequenceList list;
    EXPECT_EQ(nullptr, list.GetObject(0u));
    CSequence* first = new CSequence;
    CSequence* second = new CSequence;
    list.Add(first);
    list.Add(second);
    EXPECT_EQ(second, list.GetObject(1));
    EXPECT_EQ(first, list.GetObject(7));
    // A sequence without frames answers a null frame for index 0.
    EXPECT_EQ(nullptr, first->GetpFrame(0));
}

// A frame with colour, opaque and translucent pixels, its hot spot inside it;
// the overlay and mask sequences of one frame each.
class RLEOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        // Loads the palette with null arguments before any 16-bit colour conversion that the
        // reference uses.
        CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
        // Saves the global default depth so that TearDown can put it back; the last test changes
        // it.
        m_OldDepth = CFrame::GetDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(16);
        // The overlay is laid on with the normal type, which draws 8-bit-alpha frames this way.
        ASSERT_EQ(BlitNormal.FindBlitFunction(16, kFrameRLEAlpha, 16, 0), &CAlpha16To16::Blit);
        // Seed 21 must match the seed PixelAt is given for the source in the reference loop, or
        // the expected colours differ.
        MakeAlphaTestFrame(&m_Source, kWidth, kHeight, 16, 21);
        // The offset (-4, -3) puts the hot spot inside the 30 x 20 frame; the composite test's
        // area rectangle repeats these numbers.
        m_Source.SetUpperLeftOffset(-4, -3);
    }
    void TearDown() override {
        // Emptying the shared list lets the next AddSequences hand out indices 0 and 1 again.
        DefaultSequenceList.DeleteAll();
        CFrame::SetDefaultGraphicBitDepth(m_OldDepth);
    }
    // Sequence 0 the mask, sequence 1 the overlay.
    void AddSequences(CFrame* mask, CFrame* overlay) {
        CSequence* masks = new CSequence;
        masks->AddFrame(mask);
        CSequence* overlays = new CSequence;
        overlays->AddFrame(overlay);
        // The mask is added first, so it becomes index 0 and the overlay index 1, which is the
        // order the blit type is constructed with.
        DefaultSequenceList.Add(masks);
        DefaultSequenceList.Add(overlays);
    }

    static const uint32_t kWidth = 30, kHeight = 20;
    CFrame m_Source;
    uint32_t m_OldDepth = 8;
};

// A frame's pixel at surface coordinate (x, y), transparent off the frame.
Pixel32 PixelAt(uint32_t seed, const CFrame& frame, int32_t x, int32_t y, bool solid) {
    // Turns a position relative to the hot spot into a pixel index by taking off the upper-left
    // offset. For the source at (-4, -3), position (0, 0) is pixel (4, 3).
    const int32_t px = x - frame.GetUpperLeftOffsetX(), py = y - frame.GetUpperLeftOffsetY();
    if (px < 0 || py < 0 || px >= int32_t(frame.GetWidth()) || py >= int32_t(frame.GetHeight()))
        return Pixel32{ 0, 0, 0, 0 };
    return solid ? Pixel32{ 0, 0, 0, 255 } : AlphaTestPixel(seed, frame.GetWidth(), px, py);
}
// Keeps only the low 16 bits of the packed 565 colour.
uint32_t To16(const Pixel32& p) { return CBlitType::RGBTo16Bit(p.red, p.green, p.blue) & 0xFFFF; }

struct COverlayCase {
    const char* name;
    int32_t     maskWidth, maskHeight;
    bool        solidMask;                              // alpha 255 everywhere, else the test pattern
    // Where the mask's and overlay's hot spots sit relative to the source's hot spot; the
    // reference subtracts them from source coordinates.
    int32_t     ox, oy;
    CRect       clip;                                   // destination clipping, surface coordinates
    bool        drawsSomething;
};

TEST_F(RLEOverlay, CompositeMatchesTheLayeredReference) {
    // Each case's mask rectangle, in source hot-spot coordinates, runs from (ox - 1, oy - 2) with
    // the mask's size. For example, 14 x 9 at (3, 2) covers (2, 0) to (16, 9), which lies inside
    // the source's (-4, -3) to (26, 17). At (40, 40) the mask lies past the source's right edge,
    // so the clamped overlap is empty and nothing is drawn.
    const COverlayCase cases[] = {
        { "mask covers the source", 60, 40, true, -10, -10, CRect(0, 0, 60, 44), true },
        { "overlap inside the source", 14, 9, false, 3, 2, CRect(0, 0, 60, 44), true },
        { "overlap at the right bottom", 40, 30, false, 9, 6, CRect(0, 0, 60, 44), true },
        { "destination clipped", 14, 9, false, 3, 2, CRect(20, 17, 27, 40), true },
        { "mask outside the source", 10, 10, false, 40, 40, CRect(0, 0, 60, 44), false },
    };
    const int32_t px = 17, py = 13;                      // where the source's hot spot is drawn
    for (const COverlayCase& c : cases) {
        CFrame* mask = new CFrame;
        const uint32_t maskSeed = 31;
        MakeAlphaFrameFrom(mask, uint32_t(c.maskWidth), uint32_t(c.maskHeight), 16, [&](int32_t x, int32_t y) {
            return c.solidMask ? Pixel32{ 1, 2, 3, 255 } : AlphaTestPixel(maskSeed, uint32_t(c.maskWidth), x, y);
        });
        // This offset of (-1, -2) is why the overlap rectangle starts at ox - 1 and oy - 2.
        mask->SetUpperLeftOffset(-1, -2);
        CFrame* overlay = new CFrame;
        MakeAlphaTestFrame(overlay, 12, 10, 16, 41);
        overlay->SetUpperLeftOffset(-2, -1);
        AddSequences(mask, overlay);
        CBlitNormalWithOverlayAndAlpha type(0, 1, c.ox, c.oy);

        CFrame destination, expected;
        destination.Initialize(60, 44, 16);
        expected.Initialize(60, 44, 16);
        // Both frames get the same noise seed, so every pixel the blit must leave alone has to
        // compare equal.
        FillNoise(&destination, 5);
        FillNoise(&expected, 5);
        destination.Blit(&m_Source, px, py, &c.clip, &type);

        // The overlap in the source's coordinates.
        CRect overlap(c.ox - 1, c.oy - 2, c.ox - 1 + c.maskWidth, c.oy - 2 + c.maskHeight);
        // The source frame's rectangle relative to its hot spot; the overlap is clamped to it
        // because nothing is drawn outside the source.
        const CRect area(-4, -3, -4 + int32_t(kWidth), -3 + int32_t(kHeight));
        overlap.left = std::max(overlap.left, area.left);
        overlap.top = std::max(overlap.top, area.top);
        overlap.right = std::min(overlap.right, area.right);
        overlap.bottom = std::min(overlap.bottom, area.bottom);
        uint32_t drawn = 0;
        // Only pixels inside the clip rectangle can change. Subtracting the draw point (17, 13)
        // turns surface coordinates into source hot-spot coordinates.
        for (int32_t y = c.clip.top; y < c.clip.bottom; ++y) {
            for (int32_t x = c.clip.left; x < c.clip.right; ++x) {
                const int32_t hx = x - px, hy = y - py;
                if (hx < overlap.left || hx >= overlap.right || hy < overlap.top || hy >= overlap.bottom)
                    continue;
                const Pixel32 s = PixelAt(21, m_Source, hx, hy, false);
                // A transparent source pixel contributes colour 0 before the overlay is laid on.
                uint32_t colour = s.alpha ? To16(s) : 0;
                const Pixel32 o = PixelAt(41, *overlay, hx - c.ox, hy - c.oy, false);
                // Overlay alpha 255 replaces the colour, any other nonzero alpha mixes toward the
                // overlay, and alpha 0 leaves the colour as it was.
                if (o.alpha == 255)
                    colour = To16(o);
                else if (o.alpha)
                    colour = Mix565(colour, To16(o), o.alpha);
                const Pixel32 m = c.solidMask ? PixelAt(0, *mask, hx - c.ox, hy - c.oy, true)
                                              : PixelAt(maskSeed, *mask, hx - c.ox, hy - c.oy, false);
                // The pixel is drawn with the smaller of the source's and the mask's alpha, so
                // either one can hide it.
                const uint32_t a = std::min(s.alpha, m.alpha);
                // The Y table gives the start of row y counted in pixels; times 2 bytes for a
                // 16-bit pixel.
                uint8_t* d = expected.GetBuffer() + (expected.GetYTable()[y] + uint32_t(x)) * 2;
                StorePixel16(d, Mix565(LoadPixel16(d), colour, a));
                drawn += a != 0;
            }
        }
        // Checks that the reference itself reaches a pixel with nonzero alpha exactly when the
        // case expects it, so the comparison is not trivially met by the drawing cases.
        EXPECT_EQ(c.drawsSomething, drawn > 0) << c.name;
        EXPECT_EQ(0u, ComparePixels(expected, destination)) << c.name;
        // Empties the list so that the next case's mask and overlay again get indices 0 and 1.
        DefaultSequenceList.DeleteAll();
    }
}

// Work frames compose at 16 bits only: at any other default depth nothing is drawn.
TEST_F(RLEOverlay, OtherDefaultDepthsDrawNothing) {
    CFrame* mask = new CFrame;
    MakeAlphaTestFrame(mask, 20, 20, 16, 3);
    CFrame* overlay = new CFrame;
    MakeAlphaTestFrame(overlay, 8, 8, 16, 4);
    AddSequences(mask, overlay);
    // The depth is changed only after the frames were built at 16 bits; TearDown puts it back.
    CFrame::SetDefaultGraphicBitDepth(32);
    CBlitNormalWithOverlayAndAlpha type(0, 1, 0, 0);
    CFrame destination, untouched;
    destination.Initialize(40, 30, 16);
    untouched.Initialize(40, 30, 16);
    FillNoise(&destination, 8);
    FillNoise(&untouched, 8);
    destination.Blit(&m_Source, 10, 10, &type);
    // Nothing drawn means the destination still equals its copy filled with the same noise.
    EXPECT_EQ(0u, ComparePixels(untouched, destination));
}

}  // namespace
