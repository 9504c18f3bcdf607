// Images built through the filter chain, drawn: the default chain at every
// screen depth against the plain picture, the 8-bit paths over a game palette,
// and the filtered 8-bit scaling that ends in the dithered depth change.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "drawing/ScaleBlitters.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/RLEStream.h"
#include "tests/common/FrameFixtures.h"
#include "tests/common/PngWriter.h"
#include "tests/images/GreyGamePalette.h"

namespace {

// A 48 x 40 sprite: a disc with a soft edge ten pixels wide over a clear
// border, colours running across it, premultiplied as a renderer leaves them.
void MakeSoftSprite(CFrame* sprite) {
    // The disc centre (23.5, 19.5) lies between pixels, so the disc is symmetric in the 48 x 40
    // grid. The offset of -24, -20 makes a blit at a point put the sprite's upper-left corner 24
    // left and 20 above it, as the px, py mapping in the test below assumes.
    const uint32_t width = 48, height = 40;
    sprite->Initialize(width, height, 32);
    sprite->SetUpperLeftOffset(-24, -20);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const float dx = float(x) - 23.5f, dy = float(y) - 19.5f;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Coverage ramps from 1 at distance 7 or less to 0 at distance 17 or more. For
            // example, distance 12 gives 0.5 and alpha 128. The corner at distance about 30.5
            // clamps to 0, which leaves the border clear.
            float coverage = (17.0f - distance) / 10.0f;
            coverage = coverage < 0 ? 0 : coverage > 1 ? 1 : coverage;
            uint8_t* pixel = sprite->GetBuffer() + (y * width + x) * 4;
            const uint32_t alpha = uint32_t(coverage * 255.0f + 0.5f);
            // Bytes are stored blue, green, red, alpha, which is the order ReadRGB reads back. The
            // largest bases are 228, 200 and 209, so no channel overflows before it is scaled by
            // alpha/255 into premultiplied form.
            pixel[0] = uint8_t((40 + x * 4) * alpha / 255);
            pixel[1] = uint8_t((200 - y * 3) * alpha / 255);
            pixel[2] = uint8_t((90 + (x * y) % 120) * alpha / 255);
            pixel[3] = uint8_t(alpha);
        }
    }
}

// A gradient of red 30..93 and blue 140..85 makes each pixel's background distinct. That is what
// the partial-pixel check compares against.
void FillBackground(CFrame* frame) {
    for (uint32_t y = 0; y < frame->GetHeight(); ++y)
        for (uint32_t x = 0; x < frame->GetWidth(); ++x)
            frame->PSet(int32_t(x), int32_t(y), CColor(30 + x, 60, 140 - y, 255));
}

// Red, green, blue of a pixel of a plain frame of any depth above 8, as 8-bit values.
void ReadRGB(const CFrame& frame, uint32_t x, uint32_t y, int rgb[3]) {
    // The YTable gives a row's start in pixels, so it is multiplied with x by the bytes per pixel.
    const uint8_t* at = frame.GetBuffer() + (frame.GetYTable()[y] + x) * frame.GetBytesPerPixel();
    // A 16-bit result is left in its own 5-, 6- and 5-bit field ranges, not widened to 8 bits. The
    // 16-bit tolerances in the test below are therefore counted in those steps.
    if (frame.GetBitDepth() == 16) {
        uint16_t p;
        memcpy(&p, at, 2);
        rgb[0] = int(p >> 11);                          // in 5:6:5 steps
        rgb[1] = int((p >> 5) & 63);
        rgb[2] = int(p & 31);
        return;
    }
    // At 24 and 32 bits the first three bytes are blue, green, red. Any fourth byte is ignored.
    rgb[0] = at[2];
    rgb[1] = at[1];
    rgb[2] = at[0];
}

} // namespace

// At each depth the full default chain's result is blitted beside a picture that only had the
// three source-side steps. The two must match exactly at 24 and 32 bits, and within dithering
// limits at 16.
TEST(FilterChainDrawing, TheDefaultChainDrawsLikeThePlainPictureAtEveryDepth) {
    for (uint32_t depth : { 16u, 24u, 32u }) {
        DefaultDepth screen(depth);
        CFrame sprite;
        MakeSoftSprite(&sprite);
        CFrame built, plain;
        // Both copies start from the same sprite, so any difference between them comes only from
        // the filters.
        built.Initialize(&sprite);
        plain.Initialize(&sprite);
        CFrameFilter chain;
        CFrame::GetDefaultFilter()->Copy(&chain);
        EXPECT_TRUE(chain.Filter(&built)) << depth;
        CFrameFilter source;
        // The plain picture gets only these three steps and stays 32-bit, as asserted. It is the
        // reference drawn straight from the picture.
        source.Add(CFrameFilter::kRemoveDeadAlpha);
        source.Add(CFrameFilter::kCropColor0);
        source.Add(CFrameFilter::kRemoveBlackBlending);
        EXPECT_TRUE(source.Filter(&plain)) << depth;
        ASSERT_EQ(plain.GetBitDepth(), 32u);
        // Only at 16 bits does the default chain end run-length encoded. At 24 and 32 bits it
        // leaves a plain frame.
        EXPECT_EQ(built.IsRunLength(), depth == 16) << depth;

        CFrame drawn, expected, background;
        for (CFrame* buffer : { &drawn, &expected, &background }) {
            buffer->Initialize(64, 56, depth);
            FillBackground(buffer);
        }
        // Both pictures are drawn at the same point with BlitTrans over identical backgrounds. The
        // third buffer keeps the untouched background for comparison.
        ASSERT_TRUE(drawn.Blit(&built, 32, 28, &BlitTrans)) << depth;
        ASSERT_TRUE(expected.Blit(&plain, 32, 28, &BlitTrans)) << depth;
        const std::string name = "FilterChainDefault" + std::to_string(depth);
        WriteTestPicture(&drawn, name.c_str());
        WriteTestPicture(&expected, (name + "Plain").c_str());

        double error = 0;
        int worst = 0, partial = 0;
        for (uint32_t y = 0; y < 56; ++y) {
            for (uint32_t x = 0; x < 64; ++x) {
                int a[3], b[3], c[3];
                ReadRGB(drawn, x, y, a);
                ReadRGB(expected, x, y, b);
                ReadRGB(background, x, y, c);
                for (int k = 0; k < 3; ++k) {
                    const int difference = std::abs(a[k] - b[k]);
                    worst = difference > worst ? difference : worst;
                    error += difference;
                }
                // Every partly transparent pixel of the picture shows on the screen.
                const int px = int(x) - 32 - plain.GetUpperLeftOffsetX(), py = int(y) - 28 - plain.GetUpperLeftOffsetY();
                // Alpha comes from byte 3 of the 32-bit reference. Pixels with alpha 6..250 count
                // as partly transparent; near-clear and near-opaque ones are left out.
                if (depth != 16 && px >= 0 && py >= 0 && px < int(plain.GetWidth()) && py < int(plain.GetHeight())) {
                    const uint8_t alpha = plain.GetBuffer()[(plain.GetYTable()[py] + uint32_t(px)) * 4 + 3];
                    if (alpha > 5 && alpha <= 250) {
                        ++partial;
                        EXPECT_TRUE(a[0] != c[0] || a[1] != c[1] || a[2] != c[2]) << depth << " at " << x << "," << y;
                    }
                }
            }
        }
        // 64 x 56 x 3 = 10752 channel samples make up the mean. At 24 and 32 bits the match must
        // be exact. More than 100 partial pixels shows that the soft edge was actually exercised.
        if (depth == 16) {
            EXPECT_LE(worst, 2) << "dithering moves a channel by at most two steps";
            EXPECT_LT(error / (64.0 * 56.0 * 3.0), 0.5) << "mean error per channel, in steps";
        } else {
            EXPECT_EQ(worst, 0) << depth;
            EXPECT_GT(partial, 100) << depth;
        }
    }
}

// The grey game palette, and the 8-bit scaling hook put back after each test.
class GreyPaletteFilters : public GreyGamePalette {
protected:
    // The hook saved when the fixture was built goes back after the base class's teardown. Tests
    // that swap the 8-bit scaling function then leave no trace.
    void TearDown() override {
        GreyGamePalette::TearDown();
        SetFilterScaleChangeTo8Bit(m_Hook);
    }

    // This is captured at construction, before the test body can change the hook.
    CFilterScaleChangeTo8BitFunction m_Hook = GetFilterScaleChangeTo8Bit();
};

TEST_F(GreyPaletteFilters, FiveLevelSplitPutsEachAlphaInItsLayer) {
    DefaultDepth screen(8);
    // Column k holds grey 100 at alpha[k]; the layer each lands in, 0 for the
    // frame itself, -1 for dropped.
    const struct { uint8_t alpha; int layer; } cases[] = {
        { 255, 0 }, { 230, 0 }, { 229, 0x80 }, { 179, 0x80 }, { 178, 0x60 }, { 128, 0x60 },
        { 127, 0x40 }, { 77, 0x40 }, { 76, 0x20 }, { 26, 0x20 }, { 25, -1 }, { 0, -1 },
    };
    // There is one column per case. The table's thresholds are: 230 and up stays in the frame,
    // 179..229 goes to the 0x80 layer, 128..178 to 0x60, 77..127 to 0x40, 26..76 to 0x20, and 25
    // or less is dropped.
    const uint32_t width = sizeof(cases) / sizeof(cases[0]);
    CFrame frame;
    frame.Initialize(width, 1, 32);
    for (uint32_t x = 0; x < width; ++x) {
        uint8_t* pixel = frame.GetBuffer() + x * 4;
        // Every column is grey 100. The grey palette is expected to give an index within 8 of 100,
        // as checked below.
        pixel[0] = pixel[1] = pixel[2] = 100;
        pixel[3] = cases[x].alpha;
    }
    CFrameFilter chain;
    // With an 8-bit default depth, the depth change followed by run-length encoding gives the
    // five-level form asserted next.
    chain.Add(CFrameFilter::kChangeBitDepth);
    chain.Add(CFrameFilter::kRLE);
    EXPECT_TRUE(chain.Filter(&frame));
    ASSERT_EQ(frame.GetFlags() & (kFrameRLEMask | kFrameDepthMask), kFrameRLE5Level | kFrameDepth8);
    const struct { int name; const uint8_t* block; const uint32_t* table; } layers[] = {
        { 0, frame.GetBuffer(), frame.GetYTable() },       { 0x80, frame.GetBuffer80(), frame.GetYTable80() },
        { 0x60, frame.GetBuffer60(), frame.GetYTable60() }, { 0x40, frame.GetBuffer40(), frame.GetYTable40() },
        { 0x20, frame.GetBuffer20(), frame.GetYTable20() },
    };
    for (uint32_t x = 0; x < width; ++x) {
        for (const auto& layer : layers) {
            ASSERT_NE(layer.block, nullptr) << layer.name;
            // A layer that does not hold the column reads back as index 0. Each column must
            // therefore show in exactly one layer.
            const uint32_t index = CGetRLEPixel<uint8_t, GetPixel8>::GetPixel(layer.block, layer.table, width, x, 0);
            if (layer.name == cases[x].layer)
                EXPECT_NEAR(int(index), 100, 8) << "alpha " << int(cases[x].alpha);
            else
                EXPECT_EQ(index, 0u) << "alpha " << int(cases[x].alpha) << " layer " << layer.name;
        }
    }
}

TEST_F(GreyPaletteFilters, EightBitConversionsFindTheNearestGrey) {
    DefaultDepth screen(8);
    for (bool dither : { false, true }) {
        CFrame frame;
        frame.Initialize(16, 2, 32);
        // memset sets all four bytes, alpha included, to i*8, so pixel 0 is fully clear. That is
        // why the check starts at 1.
        for (uint32_t i = 0; i < 32; ++i)
            memset(frame.GetBuffer() + i * 4, int(i * 8), 4);
        // The depth-change filter runs on its own, without a chain, for each dither setting.
        CFilterChangeBitDepth change(dither, 8);
        EXPECT_TRUE(change.ProcessFrame(&frame, nullptr));
        ASSERT_EQ(frame.GetBitDepth(), 8u);
        for (uint32_t i = 1; i < 32; ++i) {
            const int index = frame.GetBuffer()[i];
            EXPECT_NE(index, 0) << i;                   // index 0 is never chosen
            // Dithering may move an index further from the grey, so it gets 12 rather than 8.
            EXPECT_NEAR(index, int(i * 8), dither ? 12 : 8) << i << (dither ? " dithered" : "");
        }
    }
    // The 8-bit alpha kind for an 8-bit target: opaque part and one partial layer.
    CFrame soft;
    soft.Initialize(3, 1, 32);
    // The three pixels are opaque grey 50, grey 200 at alpha 100, and grey 9 at alpha 5.
    const uint8_t pixels[12] = { 50, 50, 50, 255, 200, 200, 200, 100, 9, 9, 9, 5 };
    memcpy(soft.GetBuffer(), pixels, 12);
    CFrameFilter chain;
    chain.Add(CFrameFilter::kChangeBitDepth);
    chain.Add(CFrameFilter::kRLEAlpha8);
    // The run-length step is fetched through the kRLE slot. Its 8-bit-alpha compression is called
    // directly on the still 32-bit frame.
    CFilterRLEColor0* rle = static_cast<CFilterRLEColor0*>(chain.GetpFilter(CFrameFilter::kRLE));
    EXPECT_TRUE(rle->Do32BitCompress8BitAlpha(&soft));
    EXPECT_EQ(soft.GetFlags() & kFrameRLEMask, kFrameRLEAlpha);
    EXPECT_NE(soft.GetBuffer80(), nullptr);
    EXPECT_NE(soft.GetBuffer60(), nullptr);
}

// A uniform index-100 source is scaled from 10 x 10 into the 5 x 5 area 1..5. Filtered scaling
// must land near 100 inside that area and leave every other pixel at 0.
TEST_F(GreyPaletteFilters, FilteredEightBitScalingDithersOntoTheGamePalette) {
    ASSERT_NE(GetFilterScaleChangeTo8Bit(), nullptr);   // installed without anyone asking
    CFrame source, dest;
    source.Initialize(10, 10, 8);
    memset(source.GetBuffer(), 100, 100);
    dest.Initialize(8, 8, 8);
    const CRect from(0, 0, 10, 10), to(1, 1, 6, 6);
    // GetBlitFunction picks the function for this source and destination pair. It is then called
    // with both rectangles.
    BlitFilterScale.GetBlitFunction(&source, &dest)(&source, &from, &dest, &to, &BlitFilterScale);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            const int index = dest.GetBuffer()[dest.GetYTable()[y] + x];
            if (x >= 1 && x < 6 && y >= 1 && y < 6)
                EXPECT_NEAR(index, 100, 8) << x << "," << y;
            else
                EXPECT_EQ(index, 0) << x << "," << y;
        }
    // Without a game palette the picture cannot become 8-bit: nothing is drawn.
    CBlitType::GetGamePalette()->Deallocate();
    // The tables are rebuilt after the palette is freed, so the blit sees no game palette.
    CBlitType::BuildGamePaletteTables();
    CFrame clear;
    clear.Initialize(8, 8, 8);
    BlitFilterScale.GetBlitFunction(&source, &clear)(&source, &from, &clear, &to, &BlitFilterScale);
    for (uint32_t i = 0; i < 64; ++i)
        EXPECT_EQ(clear.GetBuffer()[i], 0) << i;
}
