/*
 * Google Test checks of the screen singleton: its dirty-rectangle pool, gamma fades,
 * brightness-driven blit substitution, start-up video settings and the system surface printer.
 * Most tests reach the one CScreenFrame instance through OpenScreen, so each test inherits
 * whatever depth, pool and fade state the previous one left. Rectangles go in through the free
 * AddDirtyRect, are read back by index through HeldRects, and are emptied by Flip, which also
 * records how it presented the frame. Tests that write settings use a per-process settings file,
 * and DrawingWithoutAModeDoesNothing only runs in a process that never opened a mode.
 */
#include "drawing/ScreenFrame.h"
#include "drawing/SystemSurfacePrinter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "tests/common/PngWriter.h"
#include "tests/common/ProcessSettingsFile.h"
#include "tests/drawing/SpriteScene.h"

namespace {

// The default frame depth is set before the windowed switch so that the mode it opens is expected
// at that depth; a failed switch is only a non-fatal failure and the screen is still returned.
CScreenFrame* OpenScreen(uint32_t depth) {
    CFrame::SetDefaultGraphicBitDepth(depth);
    CScreenFrame* screen = CScreenFrame::Instance();
    EXPECT_TRUE(screen->SetFullScreen(false));
    return screen;
}

// Asks for indices from 0 upward until GetDirtyRect returns false, so the vector keeps the pool's
// own order.
std::vector<CRect> HeldRects() {
    std::vector<CRect> out;
    CRect r;
    for (uint32_t i = 0; CScreenFrame::GetDirtyRect(i, &r); ++i)
        out.push_back(r);
    return out;
}

void AddRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    const CRect rect(l, t, r, b);
    AddDirtyRect(&rect);
}

TEST(ScreenFrame, OpensAnEightHundredBySixHundredSurfaceAt16And32Bits) {
    // Settings of this process's own: the "Full Screen" it writes is never
    // another test program's at the same moment.
    CProcessSettingsFile settings("Screen Frame Test");
    // Holds only if no earlier test in this process opened a mode.
    EXPECT_FALSE(CScreenFrame::IsInitialized());
    for (uint32_t depth : {16u, 32u}) {
        SCOPED_TRACE(depth);
        CScreenFrame* screen = OpenScreen(depth);
        EXPECT_TRUE(CScreenFrame::IsInitialized());
        EXPECT_EQ(screen, CScreenFrame::Instance());
        EXPECT_FALSE(screen->GetFullScreen());
        EXPECT_EQ(screen->GetWidth(), 800u);
        EXPECT_EQ(screen->GetHeight(), 600u);
        EXPECT_EQ(screen->GetBitDepth(), depth);
        EXPECT_EQ(screen->Is565(), depth == 16);
        // The dummy driver gives a plain windowed surface: no back buffers, no pages, nothing in
        // video memory.
        EXPECT_EQ(screen->GetBackBufferCount(), 0u);
        EXPECT_FALSE(screen->IsInVideoMemory());
        EXPECT_EQ(screen->GetPageCount(), 0u);
        // The default of 7 means a 0 here shows the switch actually wrote the flag rather than the
        // key being absent.
        EXPECT_EQ(ReadINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), "Full Screen", 7), 0);
        EXPECT_EQ(screen->GetBuffer(), nullptr);
        // Locking twice and unlocking once shows the locks do not nest; the buffer is non-null
        // only while locked.
        screen->LockBits();
        screen->LockBits();
        ASSERT_TRUE(screen->IsLocked());
        ASSERT_NE(screen->GetBuffer(), nullptr);
        EXPECT_EQ(screen->GetBuffer(), static_cast<uint8_t*>(SDL_GetVideoSurface()->pixels));
        // The scan width may be wider than 800 when SDL pads the rows.
        EXPECT_GE(screen->GetScanWidth(), 800u);
        screen->UnlockBits();                   // one unlock ends both locks
        EXPECT_FALSE(screen->IsLocked());
        EXPECT_EQ(screen->GetBuffer(), nullptr);
        char caption[64] = {};
        char* title = nullptr;
        char* icon = nullptr;
        SDL_WM_GetCaption(&title, &icon);
        // Title and icon name are joined with "|" so a single comparison checks both.
        snprintf(caption, sizeof(caption), "%s|%s", title, icon);
        EXPECT_STREQ(caption, "Brixelon: Deep Realms|brixelon");
    }
    // Full screen under the dummy driver; the flag reaches the settings.
    CScreenFrame* screen = CScreenFrame::Instance();
    EXPECT_TRUE(screen->SetFullScreen(true));
    EXPECT_TRUE(screen->IsFullScreen());
    EXPECT_EQ(ReadINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), "Full Screen", 7), 1);
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    EXPECT_STREQ(driver, "dummy");
    uint32_t w = 640, h = 480, d = 16;
    // Only the success result is checked, not what is left in w, h and d.
    EXPECT_TRUE(screen->GetResolution(&w, &h, &d));
}

TEST(ScreenFrame, DirtyRectanglesAreSplitSortedAndBounded) {
    CScreenFrame* screen = OpenScreen(16);
    // Flipping first empties whatever an earlier test left in the pool.
    screen->Flip();
    AddRect(0, 0, 100, 100);
    // Overlaps the first square in 50..100; only the parts outside it are held, as a right strip
    // (100,50,150,100) and a bottom strip (50,100,150,150).
    AddRect(50, 50, 150, 150);
    AddRect(50, 50, 150, 150);                  // held once
    // Adds nothing, because every pixel of it is already covered.
    AddRect(0, 0, 100, 100);
    std::vector<CRect> held = HeldRects();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0], CRect(0, 0, 100, 100));
    EXPECT_EQ(held[1], CRect(100, 50, 150, 100));
    EXPECT_EQ(held[2], CRect(50, 100, 150, 150));
    EXPECT_TRUE(screen->Flip());
    EXPECT_EQ(CScreenFrame::GetLastPresentation(), CScreenFrame::kPresentedRects);
    EXPECT_EQ(CScreenFrame::GetLastPresentedRectCount(), 3u);
    EXPECT_EQ(CScreenFrame::GetDirtyRectCount(), 0u);
    // With the pool emptied by the previous Flip, nothing is presented.
    screen->Flip();
    EXPECT_EQ(CScreenFrame::GetLastPresentation(), CScreenFrame::kPresentedNothing);

    // Clipped to the surface; empty and outside rectangles are never held.
    AddRect(-10, -20, 10, 10);
    // Clipped to the 800 by 600 surface.
    AddRect(790, 590, 900, 900);
    // Starts past the right edge, so nothing remains after clipping.
    AddRect(900, 0, 950, 10);
    // Zero width; the next line has right less than left.
    AddRect(5, 300, 5, 400);
    AddRect(20, 300, 10, 400);
    held = HeldRects();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0], CRect(0, 0, 10, 10));
    EXPECT_EQ(held[1], CRect(790, 590, 800, 600));
    screen->Flip();

    // A full pool drops the surplus and presents the whole surface.
    for (int32_t i = 0; i < 100; ++i)
        AddRect((i % 10) * 20, (i / 10) * 20, (i % 10) * 20 + 10, (i / 10) * 20 + 10);
    // One hundred disjoint 10 by 10 squares on a 20-pixel grid, all held, filling the pool.
    EXPECT_EQ(CScreenFrame::GetDirtyRectCount(), 100u);
    AddRect(700, 500, 710, 510);
    // The 101st rectangle is dropped, and the next Flip presents the whole surface instead.
    EXPECT_EQ(CScreenFrame::GetDirtyRectCount(), 100u);
    screen->Flip();
    EXPECT_EQ(CScreenFrame::GetLastPresentation(), CScreenFrame::kPresentedWhole);
    AddRect(700, 500, 710, 510);
    // After that Flip the pool is empty again, so a single rectangle is held and presented on its
    // own.
    EXPECT_EQ(CScreenFrame::GetDirtyRectCount(), 1u);
    screen->Flip();
    EXPECT_EQ(CScreenFrame::GetLastPresentation(), CScreenFrame::kPresentedRects);

    // Opaque fills go to SDL and are recorded; the pixels land on the surface.
    const CRect box(10, 20, 30, 40);
    screen->FillBox(&box, CColor(255, 0, 0, 255));
    // FillBox records exactly its box as dirty.
    EXPECT_EQ(HeldRects(), std::vector<CRect>{box});
    screen->LockBits();
    const uint16_t* pixels = reinterpret_cast<const uint16_t*>(screen->GetBuffer());
    // Row 25, column 15 lies inside the box (10..30 by 20..40) and reads as full red in 5:6:5;
    // column 35 lies outside and is still black.
    EXPECT_EQ(pixels[screen->GetYTable()[25] + 15], 0xF800);
    EXPECT_EQ(pixels[screen->GetYTable()[25] + 35], 0);
    screen->UnlockBits();
    screen->Flip();
}

// Whatever order and sizes the rectangles come in (tall ones held before short
// ones below their tops, say), the held ones stay sorted by top, never overlap and
// cover exactly the pixels added.
TEST(ScreenFrame, HeldRectanglesCoverWhatWasAddedOnceEach) {
    CScreenFrame* screen = OpenScreen(16);
    screen->Flip();
    const int32_t kWide = 160, kHigh = 120;
    uint32_t seed = 12345;
    // A fixed-seed linear congruential generator, so every run sees the same rectangles;
    // next(below) returns 0 to below-1 and needs below to be positive.
    auto next = [&seed](int32_t below) {
        seed = seed * 1103515245u + 12345u;
        return int32_t((seed >> 16) % uint32_t(below));
    };
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<uint8_t> added(kWide * kHigh, 0);
        // Between 2 and 15 rectangles per trial.
        const int count = 2 + next(14);
        for (int i = 0; i < count; ++i) {
            // Left is at most 158 and top at most 118, so next(kWide - left) and next(kHigh - top)
            // always get a bound of at least 2.
            const int32_t left = next(kWide - 1), top = next(kHigh - 1);
            // Mostly short, now and then one nearly as tall as the area.
            const int32_t height = 1 + (next(4) == 0 ? next(kHigh - top) : next(12));
            // Right falls between left+1 and kWide, so every rectangle is at least one pixel wide.
            const int32_t right = left + 1 + next(kWide - left);
            // Tall rectangles are cut off at the bottom of the area.
            const int32_t bottom = top + height < kHigh ? top + height : kHigh;
            AddRect(left, top, right, bottom);
            for (int32_t y = top; y < bottom; ++y)
                for (int32_t x = left; x < right; ++x)
                    added[size_t(y * kWide + x)] = 1;
        }
        const std::vector<CRect> held = HeldRects();
        // Staying under the pool limit means nothing was dropped and the pool was not replaced by
        // a whole-surface presentation.
        ASSERT_LT(held.size(), size_t(CScreenFrame::kMaxDirtyRects));
        std::vector<uint8_t> covered(kWide * kHigh, 0);
        for (size_t i = 0; i < held.size(); ++i) {
            if (i) {
                EXPECT_LE(held[i - 1].top, held[i].top);
            }
            for (int32_t y = held[i].top; y < held[i].bottom; ++y)
                for (int32_t x = held[i].left; x < held[i].right; ++x)
                    ++covered[size_t(y * kWide + x)];
        }
        // Equality with the 0/1 map shows no pixel is held twice and no added pixel is missing.
        EXPECT_EQ(covered, added);
        screen->Flip();
    }
}

TEST(ScreenFrame, FadeTimeline) {
    CScreenFrame* screen = CScreenFrame::Instance();
    EXPECT_FALSE(screen->IsGammaFading());
    // The default hold is 5 s here.
    EXPECT_EQ(screen->GetHoldTime(), 5.0f);
    screen->SetGammaCorrection(-1.0f);
    // A negative brightness is stored as 0.
    EXPECT_EQ(screen->GetGammaCorrection(), 0.0f);
    screen->SetGammaCorrection(1.0f);
    // A 0.5 s fade, so each 0.125 s Update lowers the factor by 0.25; at brightness 1 the total
    // gamma equals the factor.
    screen->DoGammaFadeDown(0.5f, 2.0f, CScreenFrame::kFadeByUpdate);
    EXPECT_EQ(screen->GetFadeMode(), CScreenFrame::kFadingDown);
    for (float expected : {0.75f, 0.5f, 0.25f}) {
        screen->Update(0.125f);
        EXPECT_FLOAT_EQ(screen->GetFadeFactor(), expected);
        EXPECT_FLOAT_EQ(screen->GetScreenTotalGamma(), expected);
    }
    // The fourth step reaches 0 and the fade stops.
    screen->Update(0.125f);
    EXPECT_EQ(screen->GetFadeFactor(), 0.0f);
    EXPECT_FALSE(screen->IsGammaFading());
    // The hold counts from here: 2 s of black, then a fade up over 1 s.
    for (int i = 0; i < 16; ++i)
        screen->Update(0.125f);
    EXPECT_EQ(screen->GetFadeFactor(), 0.0f);
    EXPECT_FALSE(screen->IsGammaFading());
    // The next step starts the fade up; a factor of 0.125 after 0.125 s means it lasts 1 s.
    screen->Update(0.125f);
    EXPECT_EQ(screen->GetFadeMode(), CScreenFrame::kFadingUp);
    EXPECT_FLOAT_EQ(screen->GetFadeFactor(), 0.125f);
    // The hold passed to DoGammaFadeDown does not change the value GetHoldTime reports.
    EXPECT_EQ(screen->GetHoldTime(), 5.0f);
    for (int i = 0; i < 7; ++i)
        screen->Update(0.125f);
    EXPECT_EQ(screen->GetFadeFactor(), 1.0f);
    EXPECT_FALSE(screen->IsGammaFading());
    screen->Update(10.0f);                      // at full picture the hold does not run
    EXPECT_EQ(screen->GetFadeFactor(), 1.0f);

    // A blocking fade redraws the screen until it is over.
    OpenScreen(16);
    // A blocking fade returns only once the factor has reached 0.
    screen->DoGammaFadeDown(0.05f, 100.0f, CScreenFrame::kFadeBlocking);
    EXPECT_FALSE(screen->IsGammaFading());
    EXPECT_EQ(screen->GetFadeFactor(), 0.0f);
    screen->DoGammaFadeUp(0.05f, CScreenFrame::kFadeBlocking);
    EXPECT_EQ(screen->GetFadeFactor(), 1.0f);
}

// The correction the screen draws BlitNormal blits with at its total gamma:
// above 1 the excess times 128, below it the shortfall times 255.
int32_t CorrectionAt(float totalGamma) {
    // For example, 1.05 gives 0.05 × 128 = 6.4, so 6; 0.9 gives -12.8, then -0.1 × 255 = -25.5, so
    // -25; casts truncate toward zero.
    const float t = totalGamma - 1.0f;
    const int32_t g = int32_t(t * 128.0f);
    return g < 0 ? int32_t(t * 255.0f) : g;
}

TEST(ScreenFrame, BrightnessAndFadeChooseTheGammaBlitTypes) {
    CScreenFrame* screen = OpenScreen(16);
    // An amount of -1 marks cases where plain BlitNormal is expected and no amount is checked; for
    // the decreased type the amount is the magnitude of the correction.
    struct Case { uint32_t depth; float brightness; const CBlitType* expected; int32_t amount; };
    const Case cases[] = {
        {16, 1.0f, &BlitNormal, -1},
        {16, 1.02f, &BlitNormal, -1},           // g = 2
        {16, 1.05f, &BlitNormalWithIncreasedGammaCorrection, 6},
        {16, 1.5f, &BlitNormalWithIncreasedGammaCorrection, 64},
        {16, 0.9f, &BlitNormalWithDecreasedGammaCorrection, 25},
        {16, 0.0f, &BlitNormalWithDecreasedGammaCorrection, 255},
        {16, 3.5f, &BlitNormalWithIncreasedGammaCorrection, 255},   // 320, clamped by the type
        {32, 1.05f, &BlitNormalWithIncreasedGammaCorrection, 6},    // deeper screens take the 5:6:5 family
        {32, 0.5f, &BlitNormalWithDecreasedGammaCorrection, 127},
        {32, 1.0f, &BlitNormal, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " bits, brightness " << c.brightness);
        OpenScreen(c.depth);
        screen->SetGammaCorrection(c.brightness);
        // Both types are reset to -1 so that a value left over from an earlier case cannot pass
        // the check.
        BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(-1);
        BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(-1);
        EXPECT_EQ(screen->GetSubstituteBlitType(&BlitNormal), c.expected);
        if (c.expected == &BlitNormalWithIncreasedGammaCorrection) {
            EXPECT_EQ(BlitNormalWithIncreasedGammaCorrection.GetGammaCorrection(), c.amount);
        }
        if (c.expected == &BlitNormalWithDecreasedGammaCorrection) {
            EXPECT_EQ(BlitNormalWithDecreasedGammaCorrection.GetGammaCorrection(), c.amount);
        }
        // BlitTrans is returned unchanged in every case.
        EXPECT_EQ(screen->GetSubstituteBlitType(&BlitTrans), &BlitTrans);
    }
    // A fade to black darkens through the same types.
    OpenScreen(16);
    screen->SetGammaCorrection(1.0f);
    screen->DoGammaFadeDown(1.0f, 1.0f, CScreenFrame::kFadeByUpdate);
    // A 1 s fade stepped 1 s reaches a factor of 0, giving a correction of -255.
    screen->Update(1.0f);
    EXPECT_EQ(screen->GetSubstituteBlitType(&BlitNormal), &BlitNormalWithDecreasedGammaCorrection);
    EXPECT_EQ(BlitNormalWithDecreasedGammaCorrection.GetGammaCorrection(), 255);
    screen->DoGammaFadeUp(0.5f, CScreenFrame::kFadeByUpdate);
    // A 0.5 s fade up stepped 1 s is complete, so plain BlitNormal comes back.
    screen->Update(1.0f);
    EXPECT_EQ(screen->GetSubstituteBlitType(&BlitNormal), &BlitNormal);
}

// A sprite of assorted colours, drawn onto the screen through BlitNormal at
// the screen's current brightness; every pixel is compared with the source
// pixel corrected by hand.
struct CChannels { uint32_t red, green, blue; };

CChannels Raised565(uint32_t v, int32_t g) {
    // The correction is spread over 5:6:5 channels: g>>3 for the five-bit red and blue, g>>2 for
    // the six-bit green, each capped at its channel's maximum; g = 64 adds 8, 16 and 8.
    const uint32_t five = uint32_t(g) >> 3, six = uint32_t(g) >> 2;
    auto up = [](uint32_t c, uint32_t step, uint32_t top) { return c + step < top ? c + step : top; };
    return { up(v >> 11, five, 31), up((v >> 5) & 63, six, 63), up(v & 31, five, 31) };
}

CChannels Lowered565(uint32_t v, int32_t g) {
    // Here g is the magnitude of a decrease, and each channel stops at 0; 76 takes off 9, 19 and
    // 9.
    const uint32_t five = uint32_t(g) >> 3, six = uint32_t(g) >> 2;
    auto down = [](uint32_t c, uint32_t step) { return c > step ? c - step : 0u; };
    return { down(v >> 11, five), down((v >> 5) & 63, six), down(v & 31, five) };
}

void CheckCorrectedPixels(CScreenFrame* screen, uint32_t depth) {
    const uint32_t w = 16, h = 4;
    CFrame sprite;
    sprite.Initialize(w, h, depth);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t i = y * w + x;
            uint8_t* p = sprite.GetBuffer() + size_t(sprite.GetYTable()[y] + x) * (depth / 8);
            if (depth == 16) {
                // A pattern that varies with each pixel's index, so that the channels differ
                // across the sprite.
                const uint16_t v = uint16_t(i * 4099u + 0x0821u * (i & 3));
                memcpy(p, &v, 2);
            } else {
                p[0] = uint8_t(i * 17);         // blue, green, red, alpha
                p[1] = uint8_t(255 - i * 9);
                p[2] = uint8_t(i * 29 + 3);
                p[3] = uint8_t(i * 7);
            }
        }
    }
    // The expected correction is recomputed from the screen's current total gamma; zero is
    // rejected because it would only test a plain copy.
    const int32_t g = CorrectionAt(screen->GetScreenTotalGamma());
    ASSERT_NE(g, 0);
    // Blit returns 1 when it draws; compare 0 when no mode is open.
    EXPECT_EQ(screen->Blit(&sprite, 0, 0, &BlitNormal), 1);
    screen->LockBits();
    ASSERT_NE(screen->GetBuffer(), nullptr);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y << ", correction " << g);
            const uint8_t* s = sprite.GetBuffer() + size_t(sprite.GetYTable()[y] + x) * (depth / 8);
            const uint8_t* d = screen->GetBuffer() + size_t(screen->GetYTable()[y] + x) * (depth / 8);
            if (depth == 16) {
                uint16_t v, got;
                memcpy(&v, s, 2);
                memcpy(&got, d, 2);
                // A negative g selects the lowered form and is passed as its magnitude.
                const CChannels c = g > 0 ? Raised565(v, g) : Lowered565(v, -g);
                EXPECT_EQ(got, uint16_t((c.red << 11) | (c.green << 5) | c.blue));
            } else {
                // Added to each channel and limited to 255, or multiplied by the
                // remaining share in 256ths; the alpha is not kept.
                for (uint32_t k = 0; k < 3; ++k) {
                    // For example, with g = -76 a channel of 200 becomes 200 × 179 >> 8 = 139.
                    const uint32_t expected = g > 0 ? (s[k] + uint32_t(g) < 255 ? s[k] + uint32_t(g) : 255)
                                                    : (s[k] * (255u - uint32_t(-g))) >> 8;
                    EXPECT_EQ(d[k], expected) << "channel " << k;
                }
                EXPECT_EQ(d[3], 0);
            }
        }
    }
    screen->UnlockBits();
}

TEST(ScreenFrame, BrightnessAndAFadeStepCorrectEveryPixel) {
    for (uint32_t depth : {16u, 32u}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        CScreenFrame* screen = OpenScreen(depth);
        ASSERT_EQ(screen->GetBitDepth(), depth);
        // Through CorrectionAt, 0.5 × 128 = 64.
        screen->SetGammaCorrection(1.5f);       // an increase of 64
        CheckCorrectedPixels(screen, depth);
        screen->SetGammaCorrection(1.0f);
        screen->DoGammaFadeDown(1.0f, 1.0f, CScreenFrame::kFadeByUpdate);
        // A factor of 0.7 gives t = -0.3: -38.4 is negative, so -0.3 × 255 = -76.5, truncated to
        // -76.
        screen->Update(0.3f);                   // 30 % of the way down: a decrease of 76
        CheckCorrectedPixels(screen, depth);
        // A fast fade up restores the full picture before the next depth.
        screen->DoGammaFadeUp(0.01f, CScreenFrame::kFadeByUpdate);
        screen->Update(1.0f);
        EXPECT_FALSE(screen->IsGammaFading());
    }
}

// Draws the scene for 60 frames onto the screen and compares the surface with
// a full redraw of the last frame.
void CheckSceneOnScreen(uint32_t depth, const char* pictureName) {
    CScreenFrame* screen = OpenScreen(depth);
    ASSERT_EQ(screen->GetBitDepth(), depth);
    SpriteScene::CScene scene(depth, 40);
    uint32_t framesByRects = 0;
    for (uint32_t f = 0; f < 60; ++f) {
        scene.DrawFrame(f, screen);
        screen->Flip();
        // At least one frame must be presented through rectangles, not only through the
        // whole-surface fallback.
        framesByRects += CScreenFrame::GetLastPresentation() == CScreenFrame::kPresentedRects;
    }
    EXPECT_GT(framesByRects, 0u);
    CFrame reference;
    reference.Initialize(800, 600, depth);
    // Frame 59 is the last one drawn in the loop.
    scene.DrawFull(59, &reference);
    screen->LockBits();
    ASSERT_NE(screen->GetBuffer(), nullptr);
    // Only the 800 visible pixels of each row are compared, never any padding; YTable gives row
    // starts in pixels, hence the multiply by bytes per pixel.
    const uint32_t rowBytes = 800 * depth / 8;
    uint32_t differingRows = 0;
    for (uint32_t y = 0; y < 600; ++y)
        differingRows += memcmp(screen->GetBuffer() + size_t(screen->GetYTable()[y]) * (depth / 8),
                                reference.GetBuffer() + size_t(reference.GetYTable()[y]) * (depth / 8), rowBytes) != 0;
    EXPECT_EQ(differingRows, 0u);
    // Written while still locked, since the buffer exists only then.
    WriteTestPicture(screen, pictureName);
    screen->UnlockBits();
}

TEST(ScreenFrame, SixtyFramesThroughDirtyRectanglesMatchAFullRedraw) {
    CheckSceneOnScreen(16, "screen-scene-16");
    CheckSceneOnScreen(32, "screen-scene-32");
}

TEST(ScreenFrame, DrawingWithoutAModeDoesNothing) {
    // A mode once set stays for the process's life; CTest runs each test alone.
    if (CScreenFrame::IsInitialized())
        GTEST_SKIP() << "an earlier test of this process opened a video mode";
    CScreenFrame* screen = CScreenFrame::Instance();
    CFrame sprite;
    sprite.Initialize(8, 8, 16);
    // With no mode open, Blit draws nothing and returns 0.
    EXPECT_EQ(screen->Blit(&sprite, 0, 0, &BlitNormal), 0);
    const CRect box(0, 0, 4, 4);
    screen->FillBox(&box, CColor(1, 2, 3, 255));
    screen->LockBits();
    // LockBits has no surface to lock, so the screen stays unlocked.
    EXPECT_FALSE(screen->IsLocked());
    EXPECT_TRUE(screen->Flip());
    // The FillBox above recorded no rectangle.
    EXPECT_EQ(CScreenFrame::GetDirtyRectCount(), 0u);
}

TEST(VideoSettings, StartUpSettingsAndTheBitDepthSwitch) {
    CProcessSettingsFile settings("Video Settings Test");
    const char* ini = ConfigFile.GetFileName();
    const char* section = ConfigFile.GetSectionName();
    WriteINIInt(ini, section, "Screen Bit Depth", 24);
    WriteINIInt(ini, section, "Full Screen", 0);
    WriteINIFloat(ini, section, "Screen Brightness", 1.25f);
    WriteINIInt(ini, section, "Screen Width", 1024);
    WriteINIInt(ini, section, "Screen Height", 700);
    // The command line asks for 32 bits and a width of 640, against the 24 and 1024 in the
    // settings.
    HalSetCommandLine("/ScreenBitDepth 32 /ScreenWidth 640");
    CVideoSettings::Init(0, 0, 0);
    CScreenFrame* screen = CScreenFrame::Instance();
    // The command line's depth wins over the 24 in the settings.
    EXPECT_EQ(CVideoSettings::DesiredBitDepth, 32u);
    EXPECT_EQ(CFrame::GetDefaultGraphicBitDepth(), 32u);
    EXPECT_EQ(screen->GetBitDepth(), 16u);      // the first mode is always 16 bits
    // The width is 800 despite both the settings' 1024 and the command line's 640.
    EXPECT_EQ(screen->GetWidth(), 800u);
    EXPECT_FALSE(screen->GetFullScreen());
    EXPECT_FLOAT_EQ(screen->GetGammaCorrection(), 1.25f);
    EXPECT_EQ(ReadINIInt(ini, section, "Screen Width", 0), 1024);   // kept, decides nothing
    EXPECT_EQ(ReadINIInt(ini, section, "Screen Height", 0), 700);

    // Later switches open at the desired depth.
    EXPECT_TRUE(screen->SetFullScreen(false));
    // A later switch opens at the desired 32 bits.
    EXPECT_EQ(screen->GetBitDepth(), 32u);
    CVideoSettings::Force640x480();
    EXPECT_EQ(screen->GetWidth(), 640u);
    // Force640x480 switches the mode and writes the new width back to the settings.
    EXPECT_EQ(ReadINIInt(ini, section, "Screen Width", 0), 640);
    // Overwriting with 5 makes it visible whether the second call writes anything.
    WriteINIInt(ini, section, "Screen Width", 5);
    CVideoSettings::Force640x480();              // already 640 x 480: nothing written
    EXPECT_EQ(ReadINIInt(ini, section, "Screen Width", 0), 5);
    // The command line is cleared so later tests in this process do not inherit it.
    HalSetCommandLine("");
}

TEST(VideoSettingsDeathTest, NoVideoModeEndsTheProgramWithAMessage) {
    // The threadsafe style runs the death test in a fresh run of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            CVideoSettings::Init(0, 0, 0);
        },
        testing::ExitedWithCode(255), "Couldn't set resolution");
}

TEST(SystemSurfacePrinter, ProgressLinesShowNothingAndTheIndentStaysOnTheSurface) {
    CSystemSurfacePrinter* printer = CSystemSurfacePrinter::Instance();
    EXPECT_EQ(printer, CSystemSurfacePrinter::Instance());
    // The printer starts disabled in this process.
    EXPECT_FALSE(printer->IsEnabled());
    printer->Indent();
    EXPECT_EQ(printer->GetIndent(), 0u);        // disabled: unchanged
    testing::internal::CaptureStdout();
    EXPECT_EQ(printer->Print("Mounting Data.zip", true, 0), 0);
    EXPECT_EQ(printer->Print("Building lists", false, -14), 0);
    // While disabled, both prints return 0 and write nothing to standard output.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    printer->SetSurfaceWidthAndHeightAndEnable(25, 10);
    EXPECT_TRUE(printer->IsEnabled());
    EXPECT_EQ(printer->GetSurfaceWidth(), 25u);
    EXPECT_EQ(printer->GetSurfaceHeight(), 10u);
    printer->SetIndent(20);
    printer->Indent();
    // From 20, Indent lands on 25, the surface width.
    EXPECT_EQ(printer->GetIndent(), 25u);
    for (uint32_t expected : {15u, 5u, 0u, 0u}) {
        printer->Exdent();
        // Each Exdent takes off up to 10 and stops at 0.
        EXPECT_EQ(printer->GetIndent(), expected);
    }
    printer->Disable();
    printer->SetIndent(7);
    printer->Exdent();
    // SetIndent still works while disabled, but Exdent leaves the indent unchanged.
    EXPECT_EQ(printer->GetIndent(), 7u);
    // Re-enabled so the printer is left enabled for the rest of the process.
    printer->Enable();
}

} // namespace
