// The computed frame properties: highest alpha and the mip-map chain.

#include "images/MipMapFrameProperty.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/FileBuf.h"
#include "images/Frame.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectStream.h"

namespace {

// Every pixel opaque, colour from its position.
void MakeOpaque(CFrame* frame, uint32_t width, uint32_t height, uint32_t depth) {
    // Bytes per pixel is depth / 8, so byte 3 is an alpha channel only at 32 bits and is set to
    // 255 there; the colour bytes vary with the pixel index so that averaged blocks differ.
    frame->Initialize(width, height, depth);
    const uint32_t bytes = depth / 8;
    for (uint32_t i = 0; i < width * height; ++i)
        for (uint32_t c = 0; c < bytes; ++c)
            frame->GetBuffer()[i * bytes + c] = c == 3 ? 255 : uint8_t(i * 7 + c * 50);
}

} // namespace

// Only byte 3 of each 32-bit pixel counts: in the 3 x 2 frame, pixel 4 has 90 and pixel 1 has 17,
// so the highest is 90. The untouched frame expects 0, which relies on Initialize leaving its
// pixels zero. A 16-bit frame has no alpha byte and reports 255.
TEST(MaxAlphaFramePropertyTest, HighestAlphaOfThirtyTwoBitFramesElse255) {
    CFrame soft, clear, sixteen;
    soft.Initialize(3, 2, 32);
    soft.GetBuffer()[4 * 4 + 3] = 90;
    soft.GetBuffer()[1 * 4 + 3] = 17;
    clear.Initialize(4, 4, 32);
    sixteen.Initialize(2, 2, 16);
    EXPECT_EQ(CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(&soft)->GetMaxAlpha(), 90u);
    EXPECT_EQ(CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(&clear)->GetMaxAlpha(), 0u);
    EXPECT_EQ(CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(&sixteen)->GetMaxAlpha(), 255u);
    // Built once: a later change of the pixels is not seen.
    soft.GetBuffer()[3] = 200;
    EXPECT_EQ(CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(&soft)->GetMaxAlpha(), 90u);
}

TEST(MipMapFramePropertyTest, LevelsHalveUntilASizeIsOdd) {
    // Each row gives the expected width of all kLevels levels, so each vector needs at least
    // kLevels entries. 64 halves down to 1 and then repeats. 30 x 20 halves once to 15 x 10 and
    // stops because 15 is odd. 31 is odd from the start.
    const struct { uint32_t width, height; std::vector<uint32_t> widths; } cases[] = {
        { 64, 64, { 32, 16, 8, 4, 2, 1, 1, 1, 1, 1, 1, 1 } },
        { 30, 20, { 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15 } },
        { 31, 20, { 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31 } },  // each level the frame itself
    };
    for (const auto& c : cases) {
        CFrame frame;
        MakeOpaque(&frame, c.width, c.height, 32);
        const CMipMapFrameProperty* mip = CMipMapFrameProperty::GetMipMapFrameProperty(&frame);
        ASSERT_NE(mip, nullptr);
        for (uint32_t level = 0; level < CMipMapFrameProperty::kLevels; ++level) {
            EXPECT_EQ(mip->GetLevel(level)->GetWidth(), c.widths[level]) << c.width << " level " << level;
            // A level that does not shrink must be the same object as the one before it (for level
            // 0, the frame itself), not a new copy.
            const bool repeats = level ? mip->GetLevel(level) == mip->GetLevel(level - 1)
                                       : mip->GetLevel(0) == &frame;
            EXPECT_EQ(repeats, level ? c.widths[level] == c.widths[level - 1] : c.widths[0] == c.width);
        }
        EXPECT_EQ(mip, CMipMapFrameProperty::GetMipMapFrameProperty(&frame));   // built once
    }
}

// The rewritten scale is the scale times the level's reduction, 2 for level 0 and doubling after
// that. The level chosen is the deepest whose rewritten scale stays at or below 1. Tracing 0.1:
// level 0 gives 0.2, level 1 gives 0.4, level 2 gives 0.8, and level 3 would give 1.6, so level 2
// is chosen. A scale of 0.6 would become 1.2 at level 0, so the frame itself is used.
TEST(MipMapFramePropertyTest, ScalesPickALevelAndAreRewrittenForIt) {
    CFrame frame;
    MakeOpaque(&frame, 64, 64, 32);
    const CMipMapFrameProperty* mip = CMipMapFrameProperty::GetMipMapFrameProperty(&frame);
    const struct { float scale; int level; float rewritten; } cases[] = {
        { 0.6f, -1, 0.6f }, { 0.5f, 0, 1.0f }, { 0.3f, 0, 0.6f }, { 0.1f, 2, 0.8f },
        { 0.001f, 5, 0.064f },                          // the 1 x 1 level repeats from 6 on
    };
    for (const auto& c : cases) {
        // The vertical scale is half the horizontal one and must be rewritten by the same factor.
        float sx = c.scale, sy = c.scale / 2;
        const CFrameInterface* chosen = mip->GetMipMapFrame(&sx, &sy);
        EXPECT_EQ(chosen, c.level < 0 ? &frame : mip->GetLevel(uint32_t(c.level))) << c.scale;
        EXPECT_FLOAT_EQ(sx, c.rewritten) << c.scale;
        EXPECT_FLOAT_EQ(sy, c.rewritten / 2) << c.scale;
    }
    // An odd-sized frame has no smaller level, so it is returned as is and the scale is left
    // unchanged.
    CFrame odd;
    MakeOpaque(&odd, 31, 20, 32);
    float sx = 0.1f, sy = 0.1f;
    EXPECT_EQ(CMipMapFrameProperty::GetMipMapFrameProperty(&odd)->GetMipMapFrame(&sx, &sy), &odd);
    EXPECT_FLOAT_EQ(sx, 0.1f);
}

// Each 2 x 2 block becomes one pixel per channel: (10 + 11 + 11 + 11 + 2) >> 2 is 11, where
// truncation would give 10. Channel c is offset by c * 50 so that channels cannot mix unnoticed.
TEST(MipMapFramePropertyTest, DownSampleAveragesBlocksAndHalvesTheOffset) {
    for (uint32_t depth : { 24u, 32u }) {
        CFrame source;
        source.Initialize(2, 2, depth);
        const uint32_t bytes = depth / 8;
        const uint8_t values[4] = { 10, 11, 11, 11 };   // rounded mean 11, truncated mean 10
        for (uint32_t p = 0; p < 4; ++p)
            for (uint32_t c = 0; c < bytes; ++c)
                source.GetBuffer()[p * bytes + c] = uint8_t(values[p] + c * 50);
        source.SetUpperLeftOffset(-5, -7);
        CFrame half;
        ASSERT_TRUE(CMipMapFrameProperty::DownSample2X(&half, &source)) << depth;
        EXPECT_EQ(half.GetBitDepth(), depth);
        EXPECT_EQ(half.GetWidth(), 1u);
        for (uint32_t c = 0; c < bytes; ++c)
            EXPECT_EQ(half.GetBuffer()[c], 11 + c * 50) << c;
        // The offset is halved toward zero, -5 to -2 and -7 to -3, where an arithmetic shift would
        // give -3 and -4.
        EXPECT_EQ(half.GetUpperLeftOffsetX(), -2);
        EXPECT_EQ(half.GetUpperLeftOffsetY(), -3);
    }
    // A row wide enough for the four-at-a-time path and its tail, every byte checked.
    for (uint32_t depth : { 24u, 32u }) {
        // A width of 22 gives 11 output pixels per row. The fill formula keeps neighbouring bytes
        // from forming a regular pattern.
        const uint32_t width = 22, height = 4, bytes = depth / 8;
        CFrame source, half;
        source.Initialize(width, height, depth);
        for (uint32_t i = 0; i < width * height * bytes; ++i)
            source.GetBuffer()[i] = uint8_t(i * 97 + (i >> 3) * 31);
        ASSERT_TRUE(CMipMapFrameProperty::DownSample2X(&half, &source));
        for (uint32_t y = 0; y < height / 2; ++y)
            for (uint32_t x = 0; x < width / 2; ++x)
                for (uint32_t c = 0; c < bytes; ++c) {
                    auto at = [&](uint32_t sx, uint32_t sy) {
                        return uint32_t(source.GetBuffer()[(sy * width + sx) * bytes + c]);
                    };
                    // Adding 2 before the shift rounds the four-pixel mean half up, matching the
                    // first case.
                    const uint32_t want = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                           at(2 * x + 1, 2 * y + 1) + 2) >> 2;
                    ASSERT_EQ(half.GetBuffer()[(y * (width / 2) + x) * bytes + c], want)
                        << depth << " " << x << "," << y << " byte " << c;
                }
    }
    // 16-bit and 8-bit sources are refused, and so is a 1 x 1 source, which has no 2 x 2 block.
    CFrame sixteen, eight, one, result;
    sixteen.Initialize(4, 4, 16);
    eight.Initialize(4, 4, 8);
    one.Initialize(1, 1, 32);
    EXPECT_FALSE(CMipMapFrameProperty::DownSample2X(&result, &sixteen));
    EXPECT_FALSE(CMipMapFrameProperty::DownSample2X(&result, &eight));
    EXPECT_FALSE(CMipMapFrameProperty::DownSample2X(&result, &one));
    CFrame sixteenLevels;                               // no levels for other depths
    sixteenLevels.Initialize(8, 8, 16);
    EXPECT_EQ(CMipMapFrameProperty::GetMipMapFrameProperty(&sixteenLevels)->GetLevel(0), &sixteenLevels);
}

// Only the lower right 4 x 4 quarter has non-zero alpha.
TEST(MipMapFramePropertyTest, LevelsAreCroppedAndNeverWritten) {
    CFrame frame;
    frame.Initialize(8, 8, 32);
    for (uint32_t y = 4; y < 8; ++y)                    // visible only in the lower right quarter
        for (uint32_t x = 4; x < 8; ++x)
            frame.GetBuffer()[(y * 8 + x) * 4 + 3] = 255;
    const CMipMapFrameProperty* mip = CMipMapFrameProperty::GetMipMapFrameProperty(&frame);
    EXPECT_EQ(frame.GetWidth(), 4u);                    // the frame itself is cropped too
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), 4);
    EXPECT_EQ(mip->GetLevel(0)->GetWidth(), 2u);
    // Level 0 is the cropped 4 x 4 frame halved, and its offset of 2 is the frame's offset of 4
    // halved.
    EXPECT_EQ(mip->GetLevel(0)->GetUpperLeftOffsetX(), 2);
    // Builds the max-alpha property as well, so that both computed properties are attached when
    // the frame is written.
    CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(&frame);

    // Both properties' names are searched for in the written bytes; finding neither shows that
    // computed properties are not serialized.
    CObjectStream stream;
    CMemFileBuf* buffer = new CMemFileBuf;
    stream.Open(buffer, kFileWrite | kFileCreate);
    frame.WriteBin(&stream);
    const std::string bytes(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength());
    EXPECT_EQ(bytes.find("Mip"), std::string::npos);
    EXPECT_EQ(bytes.find("Max Alpha"), std::string::npos);

    // After removal, the descriptor reports the property as no longer on the frame.
    CMipMapFrameProperty::RemoveMipMapFrameProperty(&frame);
    EXPECT_FALSE(CMipMapFrameProperty::GetPropertyDescriptor()->IsOn(&frame));
}
