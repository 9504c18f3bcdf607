// The filter chain's rules for every type, the depth change, the error
// diffusion, the run-length filter, the subtract and best-palette filters.

#include "images/FrameFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "images/GamePalette.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/Palette.h"
#include "images/RLEStream.h"

#include "tests/common/FrameFixtures.h"
#include "tests/images/GreyGamePalette.h"

namespace {

// Walks from the node after the head, so the head itself never appears. The result lists each
// later node's type in chain order, and the tests compare it against sorted type numbers.
std::vector<int> Types(const CFrameFilter& chain) {
    std::vector<int> types;
    for (CFrameFilter* at = chain.GetNext(); at; at = at->GetNext())
        types.push_back(at->GetType());
    return types;
}

// Callers give red first, but the brace list fills Pixel32's members in their declared order:
// blue, green, red, alpha. That is also the byte order a 32-bit frame holds in memory.
Pixel32 P32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return Pixel32{ blue, green, red, alpha };
}

// Copies pixels.size() × 4 bytes straight into the buffer Initialize just set up. The vector must
// therefore hold width × height pixels laid out row after row.
void MakeFrame32(CFrame* frame, uint32_t width, uint32_t height, const std::vector<Pixel32>& pixels) {
    frame->Initialize(width, height, 32);
    memcpy(frame->GetBuffer(), pixels.data(), pixels.size() * 4);
}

// A raw view of the buffer. It only means pixels while the frame is still plain 32-bit, not after
// a depth change or run-length encoding.
Pixel32* Pixels32(const CFrame& frame) {
    return reinterpret_cast<Pixel32*>(frame.GetBuffer());
}

// Builds the expected 16-bit value by sending one opaque pixel, in memory byte order, through the
// same converter. Its two output bytes are read back as one word.
uint16_t Pack565(uint8_t red, uint8_t green, uint8_t blue) {
    const uint8_t in[4] = { blue, green, red, 255 };
    uint8_t out[2];
    CPixel32To16Color::Convert(in, out, nullptr);
    uint16_t value;
    memcpy(&value, out, 2);
    return value;
}

// One row of a stream decoded from its op bytes: per pixel, the payload bytes
// or nothing for a skip.
std::vector<std::vector<uint8_t>> DecodeRow(const uint8_t* block, const uint32_t* table, uint32_t y, uint32_t width,
                                            uint32_t pixelSize) {
    // Each row starts at byte offset table[y] inside block, and entries are pushed until the row
    // holds width pixels.
    std::vector<std::vector<uint8_t>> row;
    const uint8_t* at = block + table[y];
    while (row.size() < width) {
        const uint8_t op = *at++;
        // High bit set means a skip of op & 0x7F pixels, pushed as empty entries; for example,
        // 0x83 adds three.
        if (op & 0x80) {
            row.resize(row.size() + (op & 0x7F));
        } else if (op & 0x40) {
            for (uint32_t i = 0; i < (op & 0x3Fu); ++i, at += pixelSize)
                row.emplace_back(at, at + pixelSize);
        } else {
            for (uint32_t i = 0; i < op; ++i)
                row.emplace_back(at, at + pixelSize);
            at += pixelSize;
        }
    }
    return row;
}

} // namespace

// ---------------------------------------------------------------------------
// The chain

TEST(FrameFilterChainTest, EveryTypeFindsItsPlace) {
    // The depth node added below takes no depth argument, so the 16 it reports comes from this
    // default.
    DefaultDepth depth(16);
    CFrameFilter chain;
    // Nodes are kept sorted by type number whatever order they are added in, and adding a type
    // already present returns false.
    EXPECT_TRUE(chain.Add(CFrameFilter::kRemoveDeadAlpha));
    EXPECT_TRUE(chain.Add(CFrameFilter::kRLE));
    EXPECT_TRUE(chain.Add(CFrameFilter::kCropColor0));              // between 3 and 8
    EXPECT_FALSE(chain.Add(CFrameFilter::kCropColor0));
    EXPECT_EQ(Types(chain), (std::vector<int>{3, 6, 8}));
    EXPECT_FALSE(chain.Add(CFrameFilter::kRLEAlpha8));              // one run-length node, stored as 8
    EXPECT_TRUE(chain.Add(CFrameFilter::kChangeBitDepthDither));
    EXPECT_FALSE(chain.Add(CFrameFilter::kChangeBitDepth));         // one depth node, stored as 11
    // Lookup goes by the stored type, so the dither node answers to the plain depth type and not
    // to its own.
    EXPECT_TRUE(chain.CheckForFilter(CFrameFilter::kChangeBitDepth));
    EXPECT_FALSE(chain.CheckForFilter(CFrameFilter::kChangeBitDepthDither));
    EXPECT_TRUE(chain.Add(CFrameFilter::kCreateBestPalette));
    // The subtract type alone is refused, while a node built around another frame is accepted.
    EXPECT_FALSE(chain.Add(CFrameFilter::kSubtract));
    CFrame other;
    EXPECT_TRUE(chain.Add(new CFilterSubtract(&other)));
    EXPECT_EQ(Types(chain), (std::vector<int>{1, 3, 6, 8, 10, 11}));
    // The dither flag given at Add survives in the node. Its depth is the default 16, which is
    // also the depth the chain reports it will end at.
    const CFilterChangeBitDepth* node =
        static_cast<const CFilterChangeBitDepth*>(chain.GetpFilter(CFrameFilter::kChangeBitDepth));
    EXPECT_TRUE(node->GetDither());
    EXPECT_EQ(node->GetDepth(), 16u);
    EXPECT_EQ(chain.GetPostFilterDepth(), 16u);

    // Clones keep their settings.
    CFrameFilter copy;
    // Copy clones every node after the head into copy. The checks show that the type list, dither
    // flag, depth and run-length alpha type all carry over.
    chain.Copy(&copy);
    EXPECT_EQ(Types(copy), Types(chain));
    const CFilterChangeBitDepth* cloned =
        static_cast<const CFilterChangeBitDepth*>(copy.GetpFilter(CFrameFilter::kChangeBitDepth));
    EXPECT_TRUE(cloned->GetDither());
    EXPECT_EQ(cloned->GetDepth(), 16u);
    // The run-length node took the 8-bit alpha form because the chain ends at 16 bits here; the
    // next test's table covers each case.
    EXPECT_EQ(static_cast<const CFilterRLEColor0*>(copy.GetpFilter(CFrameFilter::kRLE))->GetAlphaType(),
              CFilterRLEColor0::kAlpha8Bit);
}

// The run-length node's alpha form is fixed when it is added, from the depth the chain will end
// at. A depth node already in the chain wins, then the head depth from SetDepthToLoad, then the
// default. In these cases only 8 gives five levels; 16 and 24 give the 8-bit alpha form, and
// kRLEAlpha8 gives it even at 8.
TEST(FrameFilterChainTest, RunLengthAlphaTypeAndBlackBiasFollowThePostFilterDepth) {
    struct Case {
        const char* what;
        uint32_t defaultDepth;
        int32_t headDepth;                              // -1: not set
        bool depthNode;                                 // 11 added first, to the default depth
        CFrameFilter::FilterType requested;
        CFilterRLEColor0::ALPHA_TYPE expected;
    } cases[] = {
        { "head at 8", 16, 8, false, CFrameFilter::kRLE, CFilterRLEColor0::kFiveLevels },
        { "head at 16", 8, 16, false, CFrameFilter::kRLE, CFilterRLEColor0::kAlpha8Bit },
        { "default 8", 8, -1, false, CFrameFilter::kRLE, CFilterRLEColor0::kFiveLevels },
        { "default 24", 24, -1, false, CFrameFilter::kRLE, CFilterRLEColor0::kAlpha8Bit },
        { "depth node wins", 16, 8, true, CFrameFilter::kRLE, CFilterRLEColor0::kAlpha8Bit },
        { "9 always 8-bit alpha", 8, 8, false, CFrameFilter::kRLEAlpha8, CFilterRLEColor0::kAlpha8Bit },
    };
    // Each row builds a new chain and default depth, so nothing carries over between rows.
    for (const Case& c : cases) {
        DefaultDepth depth(c.defaultDepth);
        CFrameFilter chain;
        chain.SetDepthToLoad(c.headDepth);
        if (c.depthNode)
            chain.Add(CFrameFilter::kChangeBitDepth);
        ASSERT_TRUE(chain.Add(c.requested)) << c.what;
        // Looked up as kRLE even when kRLEAlpha8 was requested, since both share that stored type.
        const CFrameFilter* node = chain.GetpFilter(CFrameFilter::kRLE);
        ASSERT_NE(node, nullptr) << c.what;
        EXPECT_EQ(static_cast<const CFilterRLEColor0*>(node)->GetAlphaType(), c.expected) << c.what;
    }
    // With kBlackBias added after a depth node, kRemoveBlackBlending joins the chain for the
    // 16-bit target and not for the 8-bit one.
    for (uint32_t target : { 8u, 16u }) {
        DefaultDepth depth(target);
        CFrameFilter chain;
        chain.SetDepthToLoad(target == 8 ? 16 : 8);     // the depth node, not the head, decides
        chain.Add(CFrameFilter::kChangeBitDepth);
        chain.Add(CFrameFilter::kBlackBias);
        EXPECT_EQ(chain.CheckForFilter(CFrameFilter::kRemoveBlackBlending), target != 8) << target;
    }
}

// ---------------------------------------------------------------------------
// Depth change

TEST(ChangeBitDepthTest, PlainFramesToSixteenBitsInPlace) {
    // Every byte value in every channel, over more pixels than one packing
    // chunk, at an odd count: each pixel packed as the blit types round.
    CGamePaletteTables::BuildRoundingTables();        // the rounding tables, as at start-up
    // 19 × 29 gives 551 pixels, an odd count. Red i, green 7i + 3 and blue 13i + 5, taken mod 256,
    // each hit all 256 byte values, because 7 and 13 are odd and more than 256 consecutive i are
    // used.
    const uint32_t width = 19, height = 29;
    std::vector<Pixel32> pixels;
    for (uint32_t i = 0; i < width * height; ++i)
        pixels.push_back(P32(uint8_t(i), uint8_t(i * 7 + 3), uint8_t(i * 13 + 5), uint8_t(i * 3)));
    for (uint32_t source : { 24u, 32u }) {
        CFrame frame;
        MakeFrame32(&frame, width, height, pixels);
        frame.SetUpperLeftOffset(-3, 4);
        // The 24-bit source keeps the first three bytes of each Pixel32 (blue, green, red) and
        // drops alpha. The offset is set again after Initialize so both sources carry the same
        // one.
        if (source == 24) {
            frame.Initialize(width, height, 24);
            for (uint32_t i = 0; i < width * height; ++i)
                memcpy(frame.GetBuffer() + i * 3, &pixels[i], 3);
            frame.SetUpperLeftOffset(-3, 4);
        }
        CFilterChangeBitDepth change(false, 16);
        // Converts in place. The offset must survive, and each 16-bit value must equal the
        // rounding-table result for the pixel's colour, with alpha ignored.
        EXPECT_TRUE(change.ProcessFrame(&frame, nullptr));
        ASSERT_EQ(frame.GetBitDepth(), 16u) << source;
        EXPECT_EQ(frame.GetUpperLeftOffsetX(), -3);
        const uint16_t* out = reinterpret_cast<const uint16_t*>(frame.GetBuffer());
        for (uint32_t i = 0; i < width * height; ++i)
            ASSERT_EQ(out[i], CGamePaletteTables::RGBTo16Bit(pixels[i].red, pixels[i].green, pixels[i].blue))
                << source << " pixel " << i;
    }
}

// Alphas 255, 250 and 251 all count as opaque here, and the frame packs to 3 bytes per pixel in
// blue, green, red order. A single alpha of 249 in the next frame keeps it at 32 bits.
TEST(ChangeBitDepthTest, ThirtyTwoToTwentyFourOnlyWithoutTransparency) {
    CFrame opaque;
    MakeFrame32(&opaque, 3, 1, { P32(1, 2, 3, 255), P32(4, 5, 6, 250), P32(7, 8, 9, 251) });
    CFilterChangeBitDepth change(false, 24);
    EXPECT_TRUE(change.ProcessFrame(&opaque, nullptr));
    ASSERT_EQ(opaque.GetBitDepth(), 24u);
    const uint8_t packed[9] = { 3, 2, 1, 6, 5, 4, 9, 8, 7 };
    EXPECT_EQ(0, memcmp(opaque.GetBuffer(), packed, 9));

    CFrame soft;
    MakeFrame32(&soft, 3, 1, { P32(1, 2, 3, 255), P32(4, 5, 6, 249), P32(7, 8, 9, 251) });
    const uint32_t flags = soft.GetFlags();
    // Still returns true, but the flags and the 249 alpha stay as they were.
    EXPECT_TRUE(change.ProcessFrame(&soft, nullptr));
    EXPECT_EQ(soft.GetFlags(), flags);
    EXPECT_EQ(Pixels32(soft)[1].alpha, 249);

    CFrame empty;                                       // no pixels: only the depth flags
    CFilterChangeBitDepth to16(false, 16);
    EXPECT_TRUE(to16.ProcessFrame(&empty, nullptr));
    EXPECT_EQ(empty.GetBitDepth(), 16u);
}

// The assertion checks that no game palette is loaded. Without one, neither the plain nor the
// dithered 8-bit change touches the frame, and both report false, as does DitherFrameTo8.
TEST(ChangeBitDepthTest, EightBitTargetsWithoutAGamePaletteLeaveTheFrameAlone) {
    ASSERT_FALSE(CGamePaletteTables::GetGamePalette()->HasData());
    CFrame frame;
    MakeFrame32(&frame, 2, 1, { P32(100, 0, 0, 255), P32(0, 0, 100, 255) });
    for (bool dither : { false, true }) {
        CFilterChangeBitDepth change(dither, 8);
        EXPECT_FALSE(change.ProcessFrame(&frame, nullptr));
        EXPECT_EQ(frame.GetBitDepth(), 32u);
        EXPECT_EQ(Pixels32(frame)[0].red, 100);
    }
    EXPECT_FALSE(DitherFrameTo8(&frame));
    EXPECT_EQ(Pixels32(frame)[1].blue, 100);
}

TEST(ChangeBitDepthTest, DitheredSixteenBitsKeepGreenInSixtyThreeSteps) {
    // First pixel, no error carried: green 5 quantises to 4 (one 63rd of full
    // scale), 255 stays 255; red and blue go in 31 steps.
    const struct { uint8_t red, green, blue; uint8_t wanted[3]; } cases[] = {
        { 0, 5, 0, { 0, 4, 0 } },
        { 255, 255, 255, { 255, 255, 255 } },
        { 9, 0, 0, { 8, 0, 0 } },                       // trunc(9 / 255 x 31) = 1, which is 8 at 8 bits
        { 0, 0, 16, { 0, 0, 8 } },                      // 1.94 steps truncate to 1
        { 0, 16, 0, { 0, 12, 0 } },                     // 3.95 of 63 steps truncate to 3
    };
    for (const auto& c : cases) {
        Pixel32 pixel = P32(c.red, c.green, c.blue, 77);
        // A ditherer one pixel wide with no palettes. With a single pixel no earlier error exists,
        // so each channel is simply quantised.
        CErrorDifuseDither dither(1, 100.8f, nullptr, nullptr);
        DitherStripTo16(&pixel, 1, &dither);
        EXPECT_EQ(pixel.red, c.wanted[0]) << int(c.red);
        EXPECT_EQ(pixel.green, c.wanted[1]) << int(c.green);
        EXPECT_EQ(pixel.blue, c.wanted[2]) << int(c.blue);
        // Alpha passes through the strip untouched.
        EXPECT_EQ(pixel.alpha, 77);
    }
    // The same first pixel through the dithered depth change, packed.
    CFrame frame;
    MakeFrame32(&frame, 1, 1, { P32(0, 5, 0, 255) });
    // The dithered depth change gives the same first pixel as the strip, packed as the plain
    // 16-bit value of 0, 4, 0.
    CFilterChangeBitDepth change(true, 16);
    EXPECT_TRUE(change.ProcessFrame(&frame, nullptr));
    EXPECT_EQ(*reinterpret_cast<const uint16_t*>(frame.GetBuffer()), Pack565(0, 4, 0));
}

// Red 100 is 12.16 of 31 steps; 12 steps reads back as 99 and 13 as 107, the only two values
// allowed. An average of exactly 100 needs 8 of the 64 pixels at 107. The bound of 1 admits 0 to
// 16 such pixels, and the check on high rules out 0, so the carried error must lift some pixels.
TEST(ChangeBitDepthTest, DiffusionCarriesTheErrorToTheNextPixelAndTheRowBelow) {
    // Mid grey in 31 steps loses a fraction of a step per pixel; the error
    // brings a later pixel up a level, so the row averages the grey.
    const uint32_t width = 16, height = 4;
    std::vector<Pixel32> grey(width * height, P32(100, 100, 100, 255));
    CFrame frame;
    MakeFrame32(&frame, width, height, grey);
    // DitherFrameTo16 leaves the frame as 32-bit pixels holding quantised channels, which is why
    // they are read back through Pixels32.
    ASSERT_TRUE(DitherFrameTo16(&frame));
    double sum = 0;
    int low = 0, high = 0;
    for (uint32_t i = 0; i < width * height; ++i) {
        sum += Pixels32(frame)[i].red;
        low += Pixels32(frame)[i].red == 99;            // 12 / 31
        high += Pixels32(frame)[i].red == 107;          // 13 / 31
    }
    EXPECT_EQ(low + high, int(width * height));
    EXPECT_GT(high, 0);
    EXPECT_NEAR(sum / (width * height), 100.0, 1.0);
}

TEST(ErrorDiffusionTest, AFarChoiceIsRequantisedFromTheGivenColour) {
    // A palette of black and white only: grey 153 quantises to white, whose
    // error pulls the next pixel to black, 1.04 from its own grey; at strength
    // 0.5 that pixel is quantised again without the error, giving white.
    CPalette palette;
    // Every entry starts black and only index 2 is white. The check below therefore maps index 2
    // to white and any other index to black.
    palette.Allocate(kPaletteRGB);
    memset(palette.GetData(), 0, 768);
    palette.SetColorIndex(2, 255, 255, 255);
    const struct { float strength; uint32_t wanted[3]; } cases[] = {
        { 0.5f, { 2, 2, 2 } },
        { 100.8f, { 2, 1, 2 } },                        // never retried: plain diffusion
    };
    for (const auto& c : cases) {
        CErrorDifuseDither dither(3, c.strength, &palette, &palette);
        for (uint32_t i = 0; i < 3; ++i) {
            // 0.6 of full scale is 153 of 255, the grey the comment above works with.
            const uint32_t index = dither.Dither(0.6f, 0.6f, 0.6f);
            EXPECT_EQ(index == 2 ? 2u : 1u, c.wanted[i]) << c.strength << " pixel " << i;
        }
    }
    // History indices wrap modulo one more than the first constructor argument: 5 stays 5, 6
    // becomes 0 and 10 becomes 4.
    CErrorDifuseDither history(5, 0.5f, nullptr, nullptr);
    EXPECT_EQ(history.GetHistoryindex(5), 5u);
    EXPECT_EQ(history.GetHistoryindex(6), 0u);
    EXPECT_EQ(history.GetHistoryindex(10), 4u);
}

// ---------------------------------------------------------------------------
// Run-length filter

class RLEFilterTest : public testing::Test {
protected:
    // A test below turns run-length encoding off for every frame. Restoring it here keeps a failed
    // assertion from leaving it off for later tests.
    void TearDown() override { CFilterRLEColor0::GlobalEnableRLE(true); }
};

// Each pixel's red equals its alpha and its blue is 2. A kept pixel can then be checked for its
// own colour, while a dropped one must be zero in every channel.
TEST_F(RLEFilterTest, SetAlphaBitsSplitsAtTheBoundsGiven) {
    // One pixel per alpha; each bound pair keeps (low, high].
    const uint8_t alphas[] = { 255, 251, 250, 230, 229, 179, 178, 128, 127, 77, 76, 26, 25, 6, 5, 0 };
    std::vector<Pixel32> pixels;
    for (uint8_t a : alphas)
        pixels.push_back(P32(a, 1, 2, a));
    CFrame frame;
    MakeFrame32(&frame, uint32_t(pixels.size()), 1, pixels);
    const struct { uint32_t low, high; std::vector<int> kept; } cases[] = {
        { 229, 255, { 255, 251, 250, 230 } },           // five levels: the frame
        { 178, 229, { 229, 179 } },                     // layer 80
        { 127, 178, { 178, 128 } },                     // layer 60
        { 76, 127, { 127, 77 } },                       // layer 40
        { 25, 76, { 76, 26 } },                         // layer 20; 25 dropped
        { 250, 300, { 255, 251 } },                     // 8-bit alpha: the frame; high capped
        { 5, 250, { 250, 230, 229, 179, 178, 128, 127, 77, 76, 26, 25, 6 } },  // its layer; 5 dropped
    };
    for (const auto& c : cases) {
        CFrame layer;
        // The layer is a frame of the same width holding only the pixels whose alpha lies in the
        // range; every other pixel becomes zero.
        CFilterRLEColor0::SetAlphaBits(&layer, &frame, c.low, c.high);
        ASSERT_EQ(layer.GetWidth(), frame.GetWidth());
        std::vector<int> kept;
        for (uint32_t i = 0; i < layer.GetWidth(); ++i) {
            const Pixel32 p = Pixels32(layer)[i];
            if (p.alpha) {
                kept.push_back(p.alpha);
                EXPECT_EQ(p.red, p.alpha);
                EXPECT_EQ(p.blue, 2);
            } else {
                EXPECT_EQ(p.red | p.green | p.blue, 0);
            }
        }
        // In the first row, 229 is the low bound and is dropped while 255 at the top is kept; a
        // high of 300 behaves like 255.
        EXPECT_EQ(kept, c.kept) << c.low << ".." << c.high;
    }
}

TEST_F(RLEFilterTest, SixteenBitTargetGetsTheEightBitAlphaForm) {
    DefaultDepth depth(16);
    // Row 0: opaque, partial, dead, clear; row 1 clear.
    CFrame frame;
    // Alpha 255 goes to the base stream and alpha 100 to the partial layer. Alpha 5 is dropped
    // along with the clear pixels.
    MakeFrame32(&frame, 4, 2, { P32(255, 0, 0, 255), P32(0, 255, 0, 100), P32(9, 9, 9, 5), P32(0, 0, 0, 0),
                                P32(0, 0, 0, 0), P32(0, 0, 0, 0), P32(0, 0, 0, 0), P32(0, 0, 0, 0) });
    frame.SetUpperLeftOffset(-7, -9);
    CFrameFilter chain;
    chain.Add(CFrameFilter::kChangeBitDepth);
    chain.Add(CFrameFilter::kRLE);
    // The 16-bit target gets a base stream plus an 80 colour layer and a 60 alpha layer, with no
    // 40 or 20 layers.
    EXPECT_TRUE(chain.Filter(&frame));
    ASSERT_EQ(frame.GetFlags() & (kFrameRLEMask | kFrameDepthMask), kFrameRLEAlpha | kFrameDepth16);
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), -7);
    EXPECT_EQ(frame.GetUpperLeftOffsetY(), -9);
    EXPECT_TRUE(IsValidRunLengthFrame(&frame));
    // GetPixel takes the block, row table, width, x and y. The base holds the opaque red at x 0
    // and nothing at x 1; that partial pixel's colour sits in the 80 layer and its alpha of 100 in
    // the 60 layer.
    EXPECT_EQ((CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(frame.GetBuffer(), frame.GetYTable(), 4, 0, 0)),
              Pack565(255, 0, 0));
    EXPECT_EQ((CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(frame.GetBuffer(), frame.GetYTable(), 4, 1, 0)), 0u);
    EXPECT_EQ((CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(frame.GetBuffer80(), frame.GetYTable80(), 4, 1, 0)),
              Pack565(0, 255, 0));
    EXPECT_EQ((CGetRLEAlphaPixel<uint16_t>::GetPixel(frame.GetBuffer80(), frame.GetYTable80(), frame.GetBuffer60(),
                                                     frame.GetYTable60(), 4, 1, 0)),
              100u);
    // The alpha-5 pixel at x 2 is in no layer.
    EXPECT_EQ((CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(frame.GetBuffer80(), frame.GetYTable80(), 4, 2, 0)), 0u);
    EXPECT_EQ(frame.GetBuffer40(), nullptr);
    EXPECT_EQ(frame.GetBuffer20(), nullptr);

    // A 24-bit frame for a 16-bit target takes the same form whatever its alpha type.
    CFrame wide;
    // Byte 3 is the first byte (blue) of pixel 1, so only that pixel carries colour: 0, 0, 200.
    wide.Initialize(3, 1, 24);
    wide.GetBuffer()[3] = 200;
    CFilterRLEColor0 fiveLevels(CFilterRLEColor0::kFiveLevels);
    CFrameFilter head;
    // The run-length node is forced to five levels and added before the depth node, yet the frame
    // still ends in the 8-bit alpha form at 16 bits.
    head.Add(new CFilterRLEColor0(CFilterRLEColor0::kFiveLevels));
    head.Add(new CFilterChangeBitDepth(false, 16));
    EXPECT_TRUE(head.Filter(&wide));
    EXPECT_EQ(wide.GetFlags() & (kFrameRLEMask | kFrameDepthMask), kFrameRLEAlpha | kFrameDepth16);
    EXPECT_EQ((CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(wide.GetBuffer(), wide.GetYTable(), 3, 1, 0)),
              Pack565(0, 0, 200));
    EXPECT_EQ((CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(wide.GetBuffer(), wide.GetYTable(), 3, 0, 0)), 0u);
}

TEST_F(RLEFilterTest, TwentyFourBitPayloadsForA24BitRunLengthFrame) {
    DefaultDepth depth(16);
    CFrame frame;
    MakeFrame32(&frame, 3, 1, { P32(10, 20, 30, 255), P32(40, 50, 60, 128), P32(0, 0, 0, 0) });
    CFrameFilter encode;
    // The run-length node is taken from a chain whose depth node targets 16 bits, then run on its
    // own. This leaves 32-bit payloads for the depth changes that follow.
    encode.Add(new CFilterRLEColor0(CFilterRLEColor0::kAlpha8Bit));
    encode.Add(new CFilterChangeBitDepth(false, 16));
    CFilterRLEColor0* rle = static_cast<CFilterRLEColor0*>(encode.GetpFilter(CFrameFilter::kRLE));
    ASSERT_TRUE(rle->ProcessFrame(&frame, nullptr));   // still 32-bit payloads
    CFilterChangeBitDepth to24(false, 24);
    // Changing an encoded frame to 24 bits rewrites every stream's payloads to three bytes.
    // DecodeRow reads them in blue, green, red order: pixel 0 from the base stream, pixel 1 from
    // the 80 layer.
    EXPECT_TRUE(to24.ProcessFrame(&frame, nullptr));
    ASSERT_EQ(frame.GetBitDepth(), 24u);
    EXPECT_EQ(DecodeRow(frame.GetBuffer(), frame.GetYTable(), 0, 3, 3)[0], (std::vector<uint8_t>{30, 20, 10}));
    EXPECT_EQ(DecodeRow(frame.GetBuffer80(), frame.GetYTable80(), 0, 3, 3)[1], (std::vector<uint8_t>{60, 50, 40}));
    EXPECT_EQ(frame.GetBuffer60()[frame.GetYTable60()[0]], 128);   // bare alpha
    // On to 16 bits: the colour streams convert, the bare alpha layer stays.
    CFilterChangeBitDepth to16(false, 16);
    // A second change, from 24 to 16, converts the colour streams again, while the 60 layer still
    // yields alpha 128.
    EXPECT_TRUE(to16.ProcessFrame(&frame, nullptr));
    EXPECT_EQ(frame.GetBitDepth(), 16u);
    EXPECT_EQ((CGetRLEAlphaPixel<uint16_t>::GetPixel(frame.GetBuffer80(), frame.GetYTable80(), frame.GetBuffer60(),
                                                     frame.GetYTable60(), 3, 1, 0)),
              128u);
    EXPECT_EQ((CGetRLEPixel<uint16_t, GetPixel16>::GetPixel(frame.GetBuffer80(), frame.GetYTable80(), 3, 1, 0)),
              Pack565(40, 50, 60));
}

TEST_F(RLEFilterTest, DeepTargetsKeepThePlainFrameWithAllItsAlpha) {
    // At 24 and 32 bits the chain does not run-length encode. The 200, 6 and 0 alphas keep the
    // frame at 32 bits even for the 24-bit target, with no layers and every byte unchanged.
    for (uint32_t target : { 24u, 32u }) {
        DefaultDepth depth(target);
        const std::vector<Pixel32> pixels = { P32(1, 2, 3, 255), P32(4, 5, 6, 200), P32(7, 8, 9, 6),
                                              P32(0, 0, 0, 0) };
        CFrame frame;
        MakeFrame32(&frame, 2, 2, pixels);
        CFrameFilter chain;
        chain.Add(CFrameFilter::kChangeBitDepthDither);
        chain.Add(CFrameFilter::kRLE);
        EXPECT_TRUE(chain.Filter(&frame)) << target;
        EXPECT_EQ(frame.GetFlags() & (kFrameRLEMask | kFrameDepthMask), kFrameDepth32) << target;
        EXPECT_EQ(frame.GetBuffer80(), nullptr);
        EXPECT_EQ(frame.GetBuffer60(), nullptr);
        EXPECT_EQ(0, memcmp(frame.GetBuffer(), pixels.data(), 16)) << target;

        // Byte 0 is pixel 0's blue and stays 9 whichever depth the frame ends at.
        CFrame wide;                                    // 24-bit: widened, then packed back at 24
        wide.Initialize(2, 1, 24);
        wide.GetBuffer()[0] = 9;
        EXPECT_TRUE(chain.Filter(&wide)) << target;
        EXPECT_EQ(wide.GetBitDepth(), target) << target;
        EXPECT_FALSE(wide.IsRunLength());
        EXPECT_EQ(wide.GetBuffer()[0], 9);
    }
}

TEST_F(RLEFilterTest, SwitchedOffEmptyOrEncodedFrames) {
    DefaultDepth depth(16);
    CFilterRLEColor0 rle(CFilterRLEColor0::kAlpha8Bit);
    CFrame frame;
    MakeFrame32(&frame, 2, 1, { P32(1, 2, 3, 255), P32(0, 0, 0, 0) });
    // With encoding off globally, the chain still changes the depth but leaves the frame plain.
    CFilterRLEColor0::GlobalEnableRLE(false);
    CFrameFilter chain;
    chain.Add(CFrameFilter::kChangeBitDepth);
    chain.Add(CFrameFilter::kRLE);
    EXPECT_TRUE(chain.Filter(&frame));
    EXPECT_FALSE(frame.IsRunLength());
    EXPECT_EQ(frame.GetBitDepth(), 16u);
    CFilterRLEColor0::GlobalEnableRLE(true);
    CFrame empty;
    // An empty frame counts as done. A plain 16-bit frame is encoded whole, and a frame already
    // encoded is refused.
    EXPECT_TRUE(rle.ProcessFrame(&empty, nullptr));
    EXPECT_TRUE(rle.ProcessFrame(&frame, nullptr));     // a plain 16-bit frame: encoded whole
    EXPECT_TRUE(frame.IsRunLength());
    EXPECT_FALSE(rle.ProcessFrame(&frame, nullptr));    // already encoded
    // Eight-bit targets need the game palette: without one nothing changes.
    CFrame soft;
    MakeFrame32(&soft, 2, 1, { P32(1, 2, 3, 255), P32(4, 5, 6, 100) });
    CFilterRLEColor0 five(CFilterRLEColor0::kFiveLevels);
    EXPECT_FALSE(five.Do32BitCompress5LevelAlpha(&soft));
    EXPECT_FALSE(soft.IsRunLength());
    EXPECT_EQ(Pixels32(soft)[1].alpha, 100);
}

// The one-pass split against the split made step by step from the public
// pieces: the same blocks, tables, flags and bytes saved, over random frames
// of runs (long ones, clear colour under zero alpha, every alpha class).
class RLESplitTest : public GreyGamePalette {
protected:
    // The minimum fill size is a global setting. It is saved here and put back in TearDown because
    // the test below changes it.
    void SetUp() override {
        GreyGamePalette::SetUp();
        m_MinFill = CFilterRLEColor0::GetMinFillSize();
    }
    void TearDown() override {
        CFilterRLEColor0::SetMinFillSize(m_MinFill);
        GreyGamePalette::TearDown();
    }

    // Pixels come in runs. Seven times in eight the colour is one of three fixed colours, two of
    // them one step apart in every channel; otherwise it is a random red and green over blue 7.
    // Alpha 0 still carries colour.
    static std::vector<Pixel32> RandomPixels(uint32_t width, uint32_t height, std::mt19937& random) {
        const Pixel32 colours[3] = { P32(255, 255, 255, 0), P32(40, 90, 200, 0), P32(41, 91, 201, 0) };
        const uint8_t alphaLow[4] = { 0, 1, 6, 251 }, alphaHigh[4] = { 0, 5, 250, 255 };
        std::vector<Pixel32> pixels;
        while (pixels.size() < size_t(width) * height) {
            // kind picks one alpha class that lines up with the split bounds used below: 0, 1 to
            // 5, 6 to 250, or 251 to 255.
            const uint32_t kind = random() % 4;
            Pixel32 p = random() % 8 ? colours[random() % 3] : P32(uint8_t(random()), uint8_t(random()), 7, 0);
            // Two runs in three last 1 to 6 pixels; the rest last up to 140, more than the 127
            // pixels one op of DecodeRow's format can cover.
            const uint32_t run = random() % 3 ? 1 + random() % 6 : 1 + random() % 140;
            // Half the runs keep one alpha for all their pixels; the other half draw a fresh alpha
            // per pixel within the same class.
            const bool oneAlpha = random() % 2;
            p.alpha = uint8_t(alphaLow[kind] + random() % (alphaHigh[kind] - alphaLow[kind] + 1));
            for (uint32_t i = 0; i < run; ++i) {
                if (!oneAlpha)
                    p.alpha = uint8_t(alphaLow[kind] + random() % (alphaHigh[kind] - alphaLow[kind] + 1));
                pixels.push_back(p);
            }
        }
        // The last run may overrun the frame, so the vector is cut to exactly width × height.
        pixels.resize(size_t(width) * height);
        return pixels;
    }

    // Split by SetAlphaBits, each part encoded alone, the partial layer copied as the alpha layer.
    static void EncodeStepByStep(CFrame* frame, uint32_t target) {
        // The frame keeps alpha above 250 and the partial layer keeps 6 to 250; alpha of 5 or less
        // is dropped. Each compressor must report 1.
        CFrame partial;
        CFilterRLEColor0::SetAlphaBits(&partial, frame, 5, 250);
        CFilterRLEColor0::SetAlphaBits(frame, frame, 250, 255);
        ASSERT_EQ(target == 16 ? CCompress32As16::Compress(frame) : CCompress32As8::Compress(frame), 1);
        // A frame with no partial pixels gets no layers at all.
        if (!partial.HasBitsSet())
            return;
        CFrame alphas;
        // The alpha layer starts as a full copy of the partial layer, since range 0 to 255 keeps
        // every non-zero alpha. Both layers are then compressed with the same alpha compressor.
        CFilterRLEColor0::SetAlphaBits(&alphas, &partial, 0, 255);
        for (CFrame* layer : { &partial, &alphas })
            ASSERT_EQ(target == 16 ? CCompress32As16Alpha::Compress(layer) : CCompress32As8Alpha::Compress(layer), 1);
        // Each compressed block and its row table go to the frame under tags 0x80 and 0x60, and
        // the temporary is detached from its data right after.
        ASSERT_TRUE(frame->AttachLayer(0x80, partial.GetBuffer(), partial.GetYTable()));
        partial.DetachPixelData();
        ASSERT_TRUE(frame->AttachLayer(0x60, alphas.GetBuffer(), alphas.GetYTable()));
        alphas.DetachPixelData();
    }

    // Compares only the run-length and depth flag bits. Then, for each of the five blocks (base,
    // 20, 40, 60 and 80), both frames must have it or both must lack it.
    static void ExpectSameFrames(const CFrame& got, const CFrame& expected, const char* what) {
        ASSERT_EQ(got.GetFlags() & (kFrameRLEMask | kFrameDepthMask),
                  expected.GetFlags() & (kFrameRLEMask | kFrameDepthMask)) << what;
        const uint8_t* gotBlocks[5] = { got.GetBuffer(), got.GetBuffer20(), got.GetBuffer40(), got.GetBuffer60(),
                                        got.GetBuffer80() };
        const uint8_t* expectedBlocks[5] = { expected.GetBuffer(), expected.GetBuffer20(), expected.GetBuffer40(),
                                             expected.GetBuffer60(), expected.GetBuffer80() };
        const uint32_t* gotTables[5] = { got.GetYTable(), got.GetYTable20(), got.GetYTable40(), got.GetYTable60(),
                                         got.GetYTable80() };
        const uint32_t* expectedTables[5] = { expected.GetYTable(), expected.GetYTable20(), expected.GetYTable40(),
                                              expected.GetYTable60(), expected.GetYTable80() };
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(gotBlocks[i] == nullptr, expectedBlocks[i] == nullptr) << what << " layer " << i;
            if (!gotBlocks[i])
                continue;
            uint32_t length, gotLength;
            // A block's first four bytes give its length, so equal lengths let the whole block be
            // compared byte for byte. Row tables are compared over height entries.
            memcpy(&length, expectedBlocks[i], 4);
            memcpy(&gotLength, gotBlocks[i], 4);
            ASSERT_EQ(gotLength, length) << what << " layer " << i;
            EXPECT_EQ(0, memcmp(gotBlocks[i], expectedBlocks[i], length)) << what << " layer " << i;
            EXPECT_EQ(std::vector<uint32_t>(gotTables[i], gotTables[i] + expected.GetHeight()),
                      std::vector<uint32_t>(expectedTables[i], expectedTables[i] + expected.GetHeight()))
                << what << " layer " << i;
        }
    }

    // Overwritten in SetUp with the value in force before the test.
    uint32_t m_MinFill = 8;
};

TEST_F(RLESplitTest, OnePassMakesWhatTheStepsMakeAtEightAndSixteenBits) {
    DefaultDepth depth(16);
    // A fixed seed makes the random frames identical on every run.
    std::mt19937 random(29);
    const uint32_t sizes[][2] = { { 1, 1 }, { 3, 2 }, { 70, 3 }, { 200, 4 }, { 130, 6 }, { 25, 29 } };
    // Min fills of 63 and 64 sit on each side of the 63-pixel limit of one literal or repeat op in
    // DecodeRow's format. Widths of 70, 130 and 200 let rows run past that limit and past the 127
    // of one skip.
    for (uint32_t minFill : { 1u, 2u, 8u, 63u, 64u }) {
        CFilterRLEColor0::SetMinFillSize(minFill);
        for (const auto& size : sizes) {
            for (int round = 0; round < 4; ++round) {
                const std::vector<Pixel32> pixels = RandomPixels(size[0], size[1], random);
                for (uint32_t target : { 8u, 16u }) {
                    CFrame expected, got;
                    MakeFrame32(&expected, size[0], size[1], pixels);
                    MakeFrame32(&got, size[0], size[1], pixels);
                    // BytesSaved is a running global count. The step-by-step encoding adds
                    // savedExpected, and the one-pass split must then add the same amount again.
                    const uint32_t before = CFilterRLEColor0::BytesSaved;
                    EncodeStepByStep(&expected, target);
                    const uint32_t savedExpected = CFilterRLEColor0::BytesSaved - before;
                    // The one-pass split takes the same bounds, 5 and 250, as the step-by-step
                    // version.
                    ASSERT_TRUE(EncodeAlphaSplit32(&got, target, 5, 250));
                    EXPECT_EQ(CFilterRLEColor0::BytesSaved - before - savedExpected, savedExpected);
                    ExpectSameFrames(got, expected, "32-bit streams");
                }
                // The chain at 16 bits writes 16-bit streams at once.
                CFrame expected, got;
                // The step-by-step frame is encoded with 32-bit payloads, then converted to 16
                // bits and compacted. The chain must reach the same bytes directly.
                MakeFrame32(&expected, size[0], size[1], pixels);
                MakeFrame32(&got, size[0], size[1], pixels);
                const uint32_t before = CFilterRLEColor0::BytesSaved;
                EncodeStepByStep(&expected, 16);
                CFilterChangeBitDepth(false, 16).ProcessFrame(&expected, nullptr);
                expected.CompactMemory();
                const uint32_t savedExpected = CFilterRLEColor0::BytesSaved - before;
                CFrameFilter chain;
                chain.Add(CFrameFilter::kChangeBitDepth);
                chain.Add(CFrameFilter::kRLE);
                ASSERT_TRUE(chain.Filter(&got));
                EXPECT_EQ(CFilterRLEColor0::BytesSaved - before - savedExpected, savedExpected);
                ExpectSameFrames(got, expected, "16-bit streams");
                EXPECT_TRUE(IsValidRunLengthFrame(&got));
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Subtract and best palette

TEST(SubtractFilterTest, AlphaDropsByTheOtherImagesAlphaWhereItLies) {
    // The frame sits at x offset -1, so its pixels lie at coordinates -1, 0 and 1. The other
    // frame, at 0 and 1, overlaps only the last two.
    CFrame frame;
    MakeFrame32(&frame, 3, 1, { P32(9, 9, 9, 200), P32(9, 9, 9, 50), P32(9, 9, 9, 255) });
    frame.SetUpperLeftOffset(-1, 0);
    CFrame other;                                       // covers frame coordinates 0 and 1 only
    MakeFrame32(&other, 2, 1, { P32(0, 0, 0, 80), P32(0, 0, 0, 120) });
    CFrameFilter chain;
    chain.Add(new CFilterSubtract(&other));
    EXPECT_TRUE(chain.Filter(&frame));
    ASSERT_EQ(frame.GetWidth(), 3u);
    EXPECT_EQ(Pixels32(frame)[0].alpha, 200);           // outside the other image
    EXPECT_EQ(Pixels32(frame)[1].alpha, 0);             // max(0, 50 - 80)
    // 255 minus 120 is 135, and the colour channels are not touched.
    EXPECT_EQ(Pixels32(frame)[2].alpha, 135);
    EXPECT_EQ(Pixels32(frame)[2].red, 9);

    // Copy clones the subtract node. The frame is rebuilt from the same pixels and offset and must
    // come out the same.
    CFrameFilter copy;                                  // a clone subtracts the same image
    chain.Copy(&copy);
    MakeFrame32(&frame, 3, 1, { P32(9, 9, 9, 200), P32(9, 9, 9, 50), P32(9, 9, 9, 255) });
    frame.SetUpperLeftOffset(-1, 0);
    EXPECT_TRUE(copy.Filter(&frame));
    EXPECT_EQ(Pixels32(frame)[2].alpha, 135);
}

TEST(BestPaletteFilterTest, TwoColoursAndTheFixedEnds) {
    CFrame frame;
    frame.Initialize(4, 1, 24);
    // In a 24-bit frame the bytes run blue, green, red. So 252, 0, 0 is pure blue 0x0000FC and 0,
    // 0, 252 is pure red 0xFC0000, two pixels of each.
    const uint8_t pixels[12] = { 252, 0, 0, 252, 0, 0, 0, 0, 252, 0, 0, 252 };
    memcpy(frame.GetBuffer(), pixels, 12);
    CFrameFilter chain;
    chain.Add(CFrameFilter::kCreateBestPalette);
    EXPECT_TRUE(chain.Filter(&frame));
    const CPalette* palette = frame.GetPaletteIfAllocated();
    ASSERT_NE(palette, nullptr);
    uint32_t r, g, b;
    // Entry 0 must be black and entry 255 white, 765 being 3 × 255. Among entries 1 to 254,
    // exactly the two frame colours may be non-black.
    palette->GetRGB(0, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0u);
    palette->GetRGB(255, &r, &g, &b);
    EXPECT_EQ(r + g + b, 765u);
    std::vector<uint32_t> found;
    for (uint32_t i = 1; i < 255; ++i) {
        palette->GetRGB(i, &r, &g, &b);
        if (r || g || b)
            found.push_back((r << 16) | (g << 8) | b);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<uint32_t>{ 0x0000FC, 0xFC0000 }));
    CFrame thirtyTwo;
    thirtyTwo.Initialize(2, 2, 32);
    // The best-palette filter refuses a 32-bit frame and returns false.
    EXPECT_FALSE(chain.Filter(&thirtyTwo));
}
