// Transformed blits (CFrame::BlitX): the choice between the fast path and the
// rasterizer, culling, conversion of the source, mirroring, the drawn
// rectangle; and shape fills.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/BlitType.h"
#include "drawing/VectorShapes.h"
#include "images/Frame.h"
#include "images/MipMapFrameProperty.h"
#include "drawing/FrameTransform.h"
#include "tests/common/GoldenPicture.h"

namespace {

// An opaque sprite whose every pixel differs: blue x, green y, red a mix.
void MakeSprite(CFrame* sprite, uint32_t width, uint32_t height) {
    // The sprite is 32-bit, so each pixel takes four bytes, and the loop below finds pixel (x, y)
    // at byte (y * width + x) * 4.
    sprite->Initialize(width, height, 32);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = sprite->GetBuffer() + (y * width + x) * 4;
            // The three formulas keep every pixel distinct only for small sprites. At 16 x 16 the
            // blue byte runs 3..138 and the green byte 5..170, so no two pixels share both. Past
            // that the uint8_t casts wrap: x = 63 gives 570, stored as 58.
            p[0] = uint8_t(x * 9 + 3);
            p[1] = uint8_t(y * 11 + 5);
            p[2] = uint8_t(x * y + 7);
            // Full alpha makes the sprite opaque, which is what lets the fast-path check below
            // expect byte-exact copies.
            p[3] = 255;
        }
}

// Reads a 32-bit frame through its own row table rather than width arithmetic. The row entry plus
// x is a pixel index, and multiplying by 4 gives the byte offset. The cast to size_t comes before
// the multiply.
const uint8_t* At(const CFrame& frame, int x, int y) {
    return frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + uint32_t(x)) * 4;
}

// Copies width * height * 4 bytes, so this is only meaningful for 32-bit frames. Tests compare two
// such vectors to assert whole frames equal or unchanged.
std::vector<uint8_t> Pixels(const CFrame& frame) {
    return std::vector<uint8_t>(frame.GetBuffer(), frame.GetBuffer() + frame.GetWidth() * frame.GetHeight() * 4);
}

// One scale is used for both axes, and the pivot is (0, 0). So (x, y) is where the source's
// upper-left corner lands. With draw false, BlitX only computes m_DrawnRect.
CBlitXParams Params(const CFrameInterface* source, float x, float y, float rotation, float scale = 1.0f,
                    uint32_t mode = 0, bool draw = true, const CColor& colour = CFrameInterface::WHITE) {
    return CBlitXParams(source, x, y, rotation, scale, scale, colour, mode, 0.0f, 0.0f, draw);
}

} // namespace

// Each case checks the rectangle BlitX reports. At 0.3 degrees on whole pixels the rectangle is
// exactly the 16 x 16 sprite at (10, 20). At 0.6 degrees it grows by a pixel on three sides. At x
// = 10.5 it is 17 wide because the sprite straddles a pixel boundary. Scale 2 gives 32 x 32.
TEST(FrameBlitXTest, PathChoiceAndDrawnRectangle) {
    CFrame sprite;
    MakeSprite(&sprite, 16, 16);
    struct Case {
        const char* name;
        float       x, y, rotation, scale;
        CRect       drawn;
    } cases[] = {
        {"whole pixel, 0.3 degrees: fast", 10, 20, 0.3f, 1, CRect(10, 20, 26, 36)},
        {"0.6 degrees: transformed", 10, 20, 0.6f, 1, CRect(9, 20, 26, 37)},
        {"x = 10.5: transformed", 10.5f, 20, 0, 1, CRect(10, 20, 27, 36)},
        {"scale 2: transformed", 10, 20, 0, 2, CRect(10, 20, 42, 52)},
    };
    for (const Case& c : cases) {
        CFrame target;
        target.Initialize(64, 64, 32);
        CBlitXParams params = Params(&sprite, c.x, c.y, c.rotation, c.scale);
        EXPECT_EQ(target.BlitX(params), 1) << c.name;
        EXPECT_EQ(params.m_DrawnRect.left, c.drawn.left) << c.name;
        EXPECT_EQ(params.m_DrawnRect.top, c.drawn.top) << c.name;
        EXPECT_EQ(params.m_DrawnRect.right, c.drawn.right) << c.name;
        EXPECT_EQ(params.m_DrawnRect.bottom, c.drawn.bottom) << c.name;
    }
    // The fast path is an exact copy of an opaque sprite.
    CFrame target;
    target.Initialize(64, 64, 32);
    // Checking the opposite corners shows that 0.3 degrees is drawn as no turn: sprite (0, 0)
    // lands on (10, 20) and sprite (15, 15) lands on (25, 35).
    CBlitXParams fast = Params(&sprite, 10, 20, 0.3f);
    target.BlitX(fast);
    EXPECT_EQ(0, memcmp(At(target, 10, 20), At(sprite, 0, 0), 4));
    EXPECT_EQ(0, memcmp(At(target, 25, 35), At(sprite, 15, 15), 4));
}

TEST(FrameBlitXTest, RefusalsCullingAndComputingOnly) {
    CFrame sprite;
    MakeSprite(&sprite, 10, 10);
    CFrame target;
    target.Initialize(800, 600, 32);
    const std::vector<uint8_t> blank = Pixels(target);
    // Zero scale is refused outright and returns 0, unlike the culled cases, which return 1.
    CBlitXParams zero = Params(&sprite, 10, 10, 0, 0.0f);
    EXPECT_EQ(target.BlitX(zero), 0);
    CFrame visible;
    MakeSprite(&visible, 10, 10);
    // Drawing a frame onto itself is refused and returns 0.
    CBlitXParams self = Params(&visible, 10, 10, 0);
    EXPECT_EQ(visible.BlitX(self), 0);
    // At x = -500, a 10-pixel sprite lies wholly left of the 800-wide target. The call still
    // succeeds, and the preset 1,2,3,4 rectangle shows m_DrawnRect is overwritten with zero rather
    // than left alone.
    CBlitXParams culled = Params(&sprite, -500, 100, 10);
    culled.m_DrawnRect.SetRect(1, 2, 3, 4);
    EXPECT_EQ(target.BlitX(culled), 1);
    EXPECT_EQ(culled.m_DrawnRect, CRect(0, 0, 0, 0));
    // With draw false the turned rectangle is still measured, wider than the 10-pixel sprite at 10
    // degrees, yet no pixel changes.
    CBlitXParams computeOnly = Params(&sprite, 100, 100, 10, 1.0f, 0, false);
    target.BlitX(computeOnly);
    EXPECT_GT(computeOnly.m_DrawnRect.Width(), 10);
    EXPECT_EQ(Pixels(target), blank);
    // A sprite overlapping the left edge is drawn in part, and its reported rectangle is not
    // clipped to the target, so left stays negative.
    CBlitXParams nearEdge = Params(&sprite, -5, 100, 10);
    target.BlitX(nearEdge);
    EXPECT_NE(Pixels(target), blank);
    EXPECT_LT(nearEdge.m_DrawnRect.left, 0);
}

// Draws placed out of all reach, or by values that are not numbers, draw
// nothing and report nothing drawn (they handed the rasterizer and the drawn
// rectangle coordinates past any integer's range before).
TEST(FrameBlitXTest, DrawsOutOfAllReachOrNotANumberAreCulled) {
    CFrame sprite;
    MakeSprite(&sprite, 10, 10);
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case {
        const char* name;
        float       x, y, rotation, scaleX, scaleY, pivotX, pivotY;
    } cases[] = {
        {"pivot 2e37, scaled", 20, 20, 0, 1.5f, 1.5f, 2e37f, 0},
        {"pivot -1e9, turned", 20, 20, 30, 1, 1, 0, -1e9f},
        {"x 1e30, whole", 1e30f, 20, 0, 1, 1, 0, 0},
        {"y -3e9, whole", 20, -3e9f, 0, 1, 1, 0, 0},
        {"x not a number", nan, 20, 0, 1, 1, 0, 0},
        {"y not a number, scaled", 20, nan, 0, 2, 2, 0, 0},
        {"pivot not a number, turned", 20, 20, 45, 1, 1, nan, 0},
        {"infinite scale", 20, 20, 0, inf, 1, 0, 0},
        {"scale 1e7", 20, 20, 0, 1e7f, 1e7f, 0, 0},
        {"x infinite", inf, 20, 10, 1, 1, 0, 0},
        {"scale 1e-30, turned", 20, 20, 30, 1e-30f, 1e-30f, 0, 0},
        {"thinner than a 256th across", 7.5f, 20, 93, 2e-10f, 16384, 0, 0},
        {"thinner than a 256th down", 30, 20, 0, 3, 1e-4f, 0, 0},
    };
    for (const Case& c : cases) {
        for (uint32_t depth : {16u, 32u}) {
            CFrame target;
            target.Initialize(64, 48, depth);
            // The snapshot size is width * height * depth / 8: 6144 bytes at 16 bits and 12288 at
            // 32.
            const std::vector<uint8_t> blank(target.GetBuffer(), target.GetBuffer() + 64 * 48 * depth / 8);
            // Both measuring and drawing must report an empty rectangle. The buffer is compared
            // only once, after both passes.
            for (bool draw : {false, true}) {
                CBlitXParams params(&sprite, c.x, c.y, c.rotation, c.scaleX, c.scaleY, CFrameInterface::WHITE, 0,
                                    c.pivotX, c.pivotY, draw);
                // Presetting a non-empty rectangle proves the zero result is written by BlitX, not
                // merely left over.
                params.m_DrawnRect.SetRect(1, 2, 3, 4);
                EXPECT_EQ(target.BlitX(params), 1) << c.name;
                EXPECT_EQ(params.m_DrawnRect, CRect(0, 0, 0, 0)) << c.name << (draw ? ", drawn" : ", measured");
            }
            EXPECT_EQ(std::vector<uint8_t>(target.GetBuffer(), target.GetBuffer() + 64 * 48 * depth / 8), blank)
                << c.name << " onto " << depth << " bits";
        }
    }
}

// The rasterizer writes 32-bit rows: a turned or scaled draw onto a frame of
// another depth is measured but leaves its pixels as they were (it wrote 32-bit
// pixels over the shorter rows, past the end of the frame, before).
TEST(FrameBlitXTest, ATransformedDrawOntoAnotherDepthIsMeasuredButNotDrawn) {
    CFrame sprite;
    MakeSprite(&sprite, 10, 10);
    for (uint32_t depth : {8u, 16u, 24u}) {
        CFrame target;
        target.Initialize(64, 48, depth);
        // Filling with 0x3C makes untouched bytes recognisable, so any write of zeros would also
        // show.
        memset(target.GetBuffer(), 0x3C, 64 * 48 * depth / 8);
        const std::vector<uint8_t> before(target.GetBuffer(), target.GetBuffer() + 64 * 48 * depth / 8);
        // The 10 x 10 sprite is scaled to 60 x 15 and turned 37.5 degrees, which forces the
        // rasterizer rather than the fast path.
        CBlitXParams params(&sprite, 30, 20, 37.5f, 6.0f, 1.5f, CFrameInterface::WHITE, 0, 0, 0, true);
        EXPECT_EQ(target.BlitX(params), 1) << depth;
        EXPECT_GT(params.m_DrawnRect.Width(), 50) << depth;   // 60 x 15 turned: 58
        EXPECT_EQ(std::vector<uint8_t>(target.GetBuffer(), target.GetBuffer() + 64 * 48 * depth / 8), before)
            << depth;
    }
}

// The threshold is worked as the strongest alpha times the colour's alpha, divided by 256. An
// opaque image gives 255 * 8 / 256 = 7 (skipped) and 255 * 10 / 256 = 9 (drawn). The alpha-20
// image gives 20 * 115 / 256 = 8 (skipped) and 20 * 116 / 256 = 9 (drawn). The clear image gives
// 0.
TEST(FrameBlitXTest, AnImageTheColourFadesBelowVisibilityIsSkipped) {
    CFrame faint, clear;
    MakeSprite(&faint, 8, 8);
    MakeSprite(&clear, 8, 8);
    // The loop covers 64 pixels, the whole 8 x 8 sprite. It sets only the alpha byte of each.
    for (uint32_t i = 0; i < 64; ++i) {
        faint.GetBuffer()[i * 4 + 3] = 20;
        clear.GetBuffer()[i * 4 + 3] = 0;
    }
    // Skipped when the strongest alpha times the colour's alpha, over 256, is below 9.
    const struct {
        const char*     name;
        const CFrame*   source;
        uint32_t        alpha;
        float           rotation;
        bool            drawn;
    } cases[] = {
        {"opaque image, alpha 8", nullptr, 8, 0, false},
        {"opaque image, alpha 10", nullptr, 10, 0, true},
        {"alpha 20 image, alpha 115", &faint, 115, 0, false},
        {"alpha 20 image, alpha 116", &faint, 116, 30, true},
        {"clear image, opaque white", &clear, 255, 30, false},
    };
    CFrame opaque;
    MakeSprite(&opaque, 8, 8);
    for (const auto& c : cases) {
        CFrame target;
        target.Initialize(32, 32, 32);
        const std::vector<uint8_t> blank = Pixels(target);
        // A null source in the table stands for the opaque sprite. Cases turned by 30 degrees show
        // the same skip on the rasterizer path, since unturned whole-pixel draws take the fast
        // path.
        CBlitXParams params = Params(c.source ? c.source : &opaque, 10, 10, c.rotation, 1.0f, 0, true,
                                     CColor(255, 255, 255, c.alpha));
        params.m_DrawnRect.SetRect(1, 2, 3, 4);
        EXPECT_EQ(target.BlitX(params), 1) << c.name;
        if (c.drawn) {
            EXPECT_NE(params.m_DrawnRect, CRect(0, 0, 0, 0)) << c.name;
        } else {
            EXPECT_EQ(params.m_DrawnRect, CRect(0, 0, 0, 0)) << c.name;
            EXPECT_EQ(Pixels(target), blank) << c.name;
        }
    }
}

TEST(FrameBlitXTest, ReductionsDrawTheHalfSizeCopyAboutTheSamePivot) {
    CFrame sprite;
    MakeSprite(&sprite, 64, 64);
    CFrame viaBlitX, direct;
    viaBlitX.Initialize(100, 100, 32);
    direct.Initialize(100, 100, 32);
    // A quarter of the size is the second half-size copy at full scale.
    CBlitXParams params(&sprite, 40, 40, 0, 0.25f, 0.25f, CFrameInterface::WHITE, 0, 32, 32, true);
    EXPECT_EQ(viaBlitX.BlitX(params), 1);
    EXPECT_EQ(params.m_DrawnRect, CRect(32, 32, 48, 48));      // the pivot, the image's centre, on (40, 40)
    // Mip level 1 is 16 pixels wide. Drawing it at scale 1 about its own centre (8, 8) must give
    // byte-identical pixels, showing that BlitX sampled this level.
    const CFrameInterface* level = CMipMapFrameProperty::GetMipMapFrameProperty(&sprite)->GetLevel(1);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetWidth(), 16u);
    CRect drawn;
    DrawImage(&direct, level, 40, 40, 8, 8, 1, 1, 0, CFrameInterface::WHITE.Get32(), false, &drawn, true);
    EXPECT_EQ(Pixels(viaBlitX), Pixels(direct));
    // Above half the size the image itself is sampled.
    CFrame half, whole;
    half.Initialize(100, 100, 32);
    whole.Initialize(100, 100, 32);
    // At 0.75 the image is 48 x 48 about (40, 40), giving 16..64. It matches a direct draw of the
    // full image with pivot (32, 32).
    CBlitXParams larger(&sprite, 40, 40, 0, 0.75f, 0.75f, CFrameInterface::WHITE, 0, 32, 32, true);
    half.BlitX(larger);
    EXPECT_EQ(larger.m_DrawnRect, CRect(16, 16, 64, 64));
    DrawImage(&whole, &sprite, 40, 40, 32, 32, 0.75f, 0.75f, 0, CFrameInterface::WHITE.Get32(), false, &drawn, true);
    EXPECT_EQ(Pixels(half), Pixels(whole));
}

TEST(FrameBlitXTest, ASixteenBitSourceIsConvertedInPlaceKeepingItsOffset) {
    CFrame source;
    source.Initialize(8, 4, 16);
    source.Fill(CColor(255, 0, 0, 255));
    source.SetUpperLeftOffset(-3, -2);
    CFrame target;
    target.Initialize(32, 32, 32);
    // BlitX converts the 16-bit source to 32 bits in place, so the source object itself changes
    // depth.
    CBlitXParams params = Params(&source, 10, 10, 0);
    EXPECT_EQ(target.BlitX(params), 1);
    EXPECT_EQ(source.GetBitDepth(), 32u);
    EXPECT_EQ(source.GetUpperLeftOffsetX(), -3);
    EXPECT_EQ(source.GetUpperLeftOffsetY(), -2);
    // The upper-left offset shifts the draw: 10 - 3 = 7 and 10 - 2 = 8, plus the 8 x 4 size, gives
    // 15 and 12.
    EXPECT_EQ(params.m_DrawnRect, CRect(7, 8, 15, 12));
    EXPECT_EQ(At(target, 7, 8)[2], 255);
}

TEST(FrameBlitXTest, MirroringAndQuarterTurnsMoveEveryPixelWhereIndexArithmeticSays) {
    CFrame sprite;
    MakeSprite(&sprite, 16, 16);
    // Mode 2 about the pivot (0, 0): column x lands at 39 - x.
    CFrame mirrored;
    mirrored.Initialize(64, 64, 32);
    // With pivot (0, 0) at x = 40, mirroring puts the sprite in columns 24..39, so column 0 lands
    // at 39 and column 15 at 24.
    CBlitXParams mirror = Params(&sprite, 40, 20, 0, 1.0f, CBlitXParams::kMirrorX);
    mirrored.BlitX(mirror);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(0, memcmp(At(mirrored, 39 - x, 20 + y), At(sprite, x, y), 4)) << x << " " << y;
    // A quarter turn about the centre with nearest sampling: (x, y) lands at
    // (57 - y, 42 + x); the one-pixel edge is left to the anti-aliasing.
    CFrame turned;
    turned.Initialize(100, 100, 32);
    // Pixel centre (x + 0.5, y + 0.5) minus the pivot (8, 8), turned a quarter with y down,
    // becomes (7.5 - y, x - 7.5). Adding (50, 50) gives (57.5 - y, 42.5 + x), which is pixel (57 -
    // y, 42 + x).
    CBlitXParams quarter(&sprite, 50, 50, 90, 1, 1, CFrameInterface::WHITE, 0, 8, 8, true);
    turned.BlitX(quarter);
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            ASSERT_EQ(0, memcmp(At(turned, 57 - y, 42 + x), At(sprite, x, y), 4)) << x << " " << y;
}

TEST(FrameBlitXTest, WhiteAtHalfAlphaOnTheFastPathIsHalfOpacityWithoutTint) {
    CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);    // the opacity tables, as at start-up
    CFrame sprite;
    sprite.Initialize(4, 4, 32);
    // CColor takes red first, stored in byte 2, so the bytes checked below are red 200, green 100
    // and blue 40.
    sprite.Fill(CColor(200, 100, 40, 255));
    CFrame target;
    target.Initialize(8, 8, 32);
    CBlitXParams params = Params(&sprite, 2, 2, 0, 1.0f, 0, true, CColor(255, 255, 255, 128));
    target.BlitX(params);
    const uint8_t* p = At(target, 3, 3);
    // Over the black target, half opacity halves each channel: 200 to 100, 100 to 50, 40 to 20,
    // within rounding.
    EXPECT_NEAR(p[2], 100, 2);
    EXPECT_NEAR(p[1], 50, 2);
    EXPECT_NEAR(p[0], 20, 2);
    // The 4 x 4 sprite at (2, 2) covers 2..5, so (0, 0) stays black.
    EXPECT_EQ(At(target, 0, 0)[2], 0);
}

TEST(FrameShapeTest, ShapesFillTheirInsideAndAnEmptyShapeDrawsNothing) {
    CFrame target;
    target.Initialize(20, 20, 32);
    Marvokine::CShape2D empty(Marvokine::CShape2D::kNonZero, 4);
    CShape2DRenderParams params;
    // A shape with no path draws nothing, returns 0, and leaves an empty rectangle.
    EXPECT_EQ(target.RenderShape2D(&empty, params), 0);
    EXPECT_EQ(params.m_DrawnRect, CRect(0, 0, 0, 0));
    Marvokine::CShape2D square(Marvokine::CShape2D::kNonZero, 4);
    square.MoveTo(2, 3);
    square.LineTo(10, 3);
    square.LineTo(10, 9.5f);
    square.LineTo(2, 9.5f);
    square.Close();
    params.m_Color.SetFast(10, 200, 30, 255);
    params.m_Mode = 1;                                  // additive
    EXPECT_EQ(target.RenderShape2D(&square, params), 1);
    // The bottom edge at 9.5 rounds the rectangle up to 10, while the right edge at 10 is
    // exclusive.
    EXPECT_EQ(params.m_DrawnRect, CRect(2, 3, 10, 10));
    // Full coverage with alpha 255 scales green by 65025 / 65536: 200 * 65025 >> 16 = 198.
    EXPECT_EQ(At(target, 5, 5)[1], (200 * 65025) >> 16);
    EXPECT_EQ(At(target, 5, 5)[3], 0);                  // additive keeps alpha
    // Row 9 is covered from 9 to 9.5, so coverage is 128: 200 * 255 * 128 >> 16 = 99.
    EXPECT_EQ(At(target, 5, 9)[1], (200 * 255 * 128 >> 16));   // half-covered last row
    // Column 11 lies beyond the right edge at 10 and is untouched.
    EXPECT_EQ(At(target, 11, 5)[1], 0);
}

namespace {

// A 64 x 64 sprite: a soft-edged disc with a cross and a corner mark, so that
// turns and mirrors show.
void MakeSoftSprite(CFrame* sprite) {
    sprite->Initialize(64, 64, 32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = sprite->GetBuffer() + (y * 64 + x) * 4;
            // The distance from the centre 31.5 is divided by the radius 31.5, so d is 1 on the
            // disc's rim.
            const float dx = float(x) - 31.5f, dy = float(y) - 31.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / 31.5f;
            // Alpha is full inside d = 0.75 and falls linearly to zero at the rim. For example, d
            // = 0.875 gives (1 - 0.875) * 4 = 0.5, stored as 127.
            const float alpha = d >= 1.0f ? 0.0f : d < 0.75f ? 1.0f : (1.0f - d) * 4.0f;
            const bool cross = (x >= 29 && x < 35) || (y >= 29 && y < 35);
            // The mark covers 9..23 on both axes and forces alpha 255. Its corner near (9, 9) lies
            // just outside the disc, so it shows even where the disc is clear.
            const bool mark = x < 24 && y < 24 && x > 8 && y > 8;
            p[0] = uint8_t(cross ? 40 : 60 + x * 3);
            p[1] = uint8_t(cross ? 40 : mark ? 240 : 80 + y * 2);
            p[2] = uint8_t(cross ? 250 : 200);
            p[3] = uint8_t(mark ? 255.0f : alpha * 255.0f);
        }
}

} // namespace

TEST(FrameBlitXTest, SpriteSheetMatchesGoldenPicture) {
    CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
    CFrame sheet;
    sheet.Initialize(800, 600, 32);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            uint8_t* p = sheet.GetBuffer() + (y * 800 + x) * 4;
            // The background ramps blue from 40 to 139 down the sheet and green from 30 to 129
            // across it, so translucent and additive draws show against varied colours.
            p[0] = uint8_t(40 + y / 6);
            p[1] = uint8_t(30 + x / 8);
            p[2] = 50;
            p[3] = 255;
        }
    CFrame sprite;
    MakeSoftSprite(&sprite);
    struct Draw {
        float       x, y, rotation, scaleX, scaleY;
        uint32_t    mode;
        CColor      colour;
        uint32_t    filtering;
    } draws[] = {
        {60, 60, 0, 1, 1, 0, CFrameInterface::WHITE, 0},
        {160, 60, 30, 1, 1, 0, CFrameInterface::WHITE, 0},
        {260, 60, 45, 1, 1, 0, CFrameInterface::WHITE, 0},
        {360, 60, 90, 1, 1, 0, CFrameInterface::WHITE, 0},
        {460, 60, 30, 1, 1, 0, CFrameInterface::WHITE, 1},
        {560, 60, 45, 1, 1, 0, CFrameInterface::WHITE, 1},
        {60, 180, 0, 0.25f, 0.25f, 0, CFrameInterface::WHITE, 0},
        {130, 180, 0, 0.5f, 0.5f, 0, CFrameInterface::WHITE, 1},
        {260, 200, 15, 2, 2, 0, CFrameInterface::WHITE, 1},
        {420, 180, 0, 1, 1, CBlitXParams::kMirrorX, CFrameInterface::WHITE, 0},
        {520, 180, 0, 1, 1, CBlitXParams::kMirrorY, CFrameInterface::WHITE, 0},
        {620, 180, 20, 1, 1, 0, CColor(255, 120, 40, 128), 0},
        {720, 180, 20, 1, 1, CBlitXParams::kAdditive, CColor(255, 255, 255, 255), 1},
        {60, 320, 0, 1, 1, 0, CColor(255, 255, 255, 128), 0},
        {160, 320, 0, 1, 1, CBlitXParams::kAdditive, CColor(120, 200, 255, 255), 0},
        {260, 320, 0, 1, 1, 0, CColor(60, 255, 60, 255), 0},
        {360.5f, 320.5f, 0, 1.5f, 0.75f, 0, CFrameInterface::WHITE, 1},
    };
    for (const Draw& d : draws) {
        // The filtering global is set per draw. It is reset to 0 after the loop, so the lines, the
        // star and later code are not left filtering.
        g_RenderWithFiltering = d.filtering;
        // The pivot (32, 32) is the sprite's centre, so each table entry's x and y say where that
        // centre lands.
        CBlitXParams params(&sprite, d.x, d.y, d.rotation, d.scaleX, d.scaleY, d.colour, d.mode, 32, 32, true);
        sheet.BlitX(params);
    }
    g_RenderWithFiltering = 0;
    // Eight lines are drawn, widths 1 to 8, each lower and steeper than the last.
    for (int w = 1; w <= 8; ++w)
        sheet.LineFloat(480.0f, 280.0f + w * 14.0f, 780.0f, 300.0f + w * 18.0f, CColor(255, 240, 80, 255), float(w));
    Marvokine::CShape2D star(Marvokine::CShape2D::kNonZero, 12);
    for (int i = 0; i < 10; ++i) {
        // Ten points are spaced by a tenth of a turn, 0.62831855 radians. They alternate between
        // radius 80 (even i) and 30 (odd i) about (200, 500), starting straight up, which traces a
        // five-pointed star.
        const float angle = float(i) * 0.62831855f;
        const float radius = i % 2 ? 30.0f : 80.0f;
        const float x = 200.0f + radius * std::sin(angle), y = 500.0f - radius * std::cos(angle);
        if (i == 0)
            star.MoveTo(x, y);
        else
            star.LineTo(x, y);
    }
    star.Close();
    CShape2DRenderParams fill;
    fill.m_Color.SetFast(80, 220, 255, 200);
    // Like the square above, a non-empty shape returns 1.
    EXPECT_EQ(sheet.RenderShape2D(&star, fill), 1);
    // The screen never shows the game buffer's alpha (translucent blits rewrite
    // it), so the picture pins the colours: alpha is made opaque first.
    for (uint32_t i = 0; i < 800 * 600; ++i)
        sheet.GetBuffer()[i * 4 + 3] = 255;
    // An empty string from CompareWithGolden means the sheet matched the stored picture.
    EXPECT_EQ(CompareWithGolden(&sheet, "tests/drawing/golden/transform_sheet.png"), "");
}
