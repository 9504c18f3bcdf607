// Kept lines drawn again give the bytes and the dirty marks LineFloat gives:
// lines of every slope, at fractional places, clipped by the frame's edges,
// wide, in colours faint enough to skip pixels and strong enough to snap them,
// over a background that changes between draws (the kept results then no
// longer fit) and one that does not.

#include "drawing/KeptLines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "drawing/DirtyRectFrame.h"
#include "drawing/ProxyFrame.h"
#include "images/Frame.h"

namespace {

struct SLine {
    float   x1, y1, x2, y2;
    CColor  colour;
    float   width;
};

// Over and across each other, so pixels take several blends in order.
const SLine kLines[] = {
    {10.0f, 10.0f, 90.0f, 10.0f, CColor(0, 128, 0, 255), 1.0f},        // along a row, between two
    {10.0f, 10.0f, 10.0f, 60.0f, CColor(0, 255, 0, 255), 1.0f},        // down a column
    {12.3f, 8.7f, 77.9f, 55.1f, CColor(155, 0, 0, 255), 1.0f},         // a slope at fractions
    {80.5f, 5.5f, 20.5f, 50.5f, CColor(200, 200, 40, 255), 3.0f},      // wide, rising
    {-20.0f, 30.0f, 140.0f, 34.0f, CColor(40, 90, 250, 255), 2.0f},    // past both side edges
    {50.0f, -10.0f, 52.0f, 110.0f, CColor(250, 250, 250, 255), 1.5f},  // past the top and bottom
    {30.0f, 40.0f, 70.0f, 44.0f, CColor(255, 0, 255, 3), 4.0f},        // too faint to change a pixel
    {30.0f, 20.0f, 70.0f, 24.0f, CColor(255, 128, 0, 120), 6.0f},      // translucent
    {20.0f, 70.0f, 20.0f, 70.0f, CColor(0, 0, 255, 255), 1.0f},        // no length
};
const uint32_t kWidth = 100, kHeight = 80;

void Paint(CFrame* frame, uint32_t seed) {
    for (uint32_t y = 0; y < frame->GetHeight(); ++y)
        for (uint32_t x = 0; x < frame->GetWidth(); ++x) {
            uint8_t* p = frame->GetBuffer() + (size_t(y) * frame->GetScanWidth() + x) * 4;
            p[0] = uint8_t(x * 7 + seed);
            p[1] = uint8_t(y * 5 + seed * 3);
            p[2] = uint8_t((x ^ y) + seed);
            p[3] = uint8_t(x + y);
        }
}

std::string Difference(const CFrame& a, const CFrame& b) {
    for (uint32_t y = 0; y < b.GetHeight(); ++y)
        for (uint32_t x = 0; x < b.GetWidth(); ++x)
            if (memcmp(a.GetBuffer() + (size_t(y) * a.GetScanWidth() + x) * 4,
                       b.GetBuffer() + (size_t(y) * b.GetScanWidth() + x) * 4, 4) != 0)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

void KeepAll(CKeptLines* kept) {
    for (const SLine& line : kLines)
        kept->Add(line.x1, line.y1, line.x2, line.y2, line.colour, line.width, kWidth, kHeight);
}

void DrawAll(CFrameInterface* frame) {
    for (const SLine& line : kLines)
        frame->LineFloat(line.x1, line.y1, line.x2, line.y2, line.colour, line.width);
}

TEST(KeptLines, DrawnAgainTheyGiveLineFloatsBytesOverAnyBackground) {
    CKeptLines kept;
    KeepAll(&kept);
    ASSERT_EQ(kept.GetNumLines(), sizeof(kLines) / sizeof(kLines[0]));
    CFrame drawn, expected;
    drawn.Initialize(kWidth, kHeight, 32);
    expected.Initialize(kWidth, kHeight, 32);
    // The same background twice (the second draw writes the kept results), then others.
    struct Case {
        const char* name;
        uint32_t    seed;
        bool        blendsEveryPixel;
    };
    const Case cases[] = {{"first draw", 1, true}, {"the same background", 1, false},
                          {"another background", 2, true}, {"back to the first", 1, true}};
    for (const Case& c : cases) {
        Paint(&drawn, c.seed);
        Paint(&expected, c.seed);
        ASSERT_TRUE(kept.Draw(&drawn)) << c.name;
        DrawAll(&expected);
        EXPECT_EQ(Difference(drawn, expected), "") << c.name;
        EXPECT_GT(kept.GetNumPixels(), 0u);
        EXPECT_EQ(kept.GetNumBlended(), c.blendsEveryPixel ? kept.GetNumPixels() : 0u) << c.name;
    }
    // One pixel under the lines changed: that pixel alone is blended again.
    Paint(&drawn, 1);
    Paint(&expected, 1);
    kept.Draw(&drawn);
    Paint(&drawn, 1);
    drawn.GetBuffer()[(size_t(10) * drawn.GetScanWidth() + 40) * 4 + 1] ^= 0x55;
    expected.GetBuffer()[(size_t(10) * expected.GetScanWidth() + 40) * 4 + 1] ^= 0x55;
    ASSERT_TRUE(kept.Draw(&drawn));
    DrawAll(&expected);
    EXPECT_EQ(Difference(drawn, expected), "");
    EXPECT_EQ(kept.GetNumBlended(), 1u);
}

TEST(KeptLines, OnAGameBufferTheyMarkWhatLineFloatMarks) {
    CKeptLines kept;
    KeepAll(&kept);
    CDirtyRectFrame drawn, expected;
    for (CDirtyRectFrame* buffer : {&drawn, &expected}) {
        buffer->SetNumBuffers(1);
        buffer->Initialize(kWidth, kHeight, 32);
        Paint(buffer, 4);
        buffer->SetClean();
    }
    ASSERT_TRUE(kept.Draw(&drawn));
    DrawAll(&expected);
    EXPECT_EQ(Difference(drawn, expected), "");
    const CDirtyRects& a = drawn.GetChangedGrid(0);
    const CDirtyRects& b = expected.GetChangedGrid(0);
    ASSERT_EQ(a.IsAllDirty(), b.IsAllDirty());
    for (uint32_t y = 0; y < b.GetCellsDown(); ++y) {
        for (uint32_t x = 0; x < b.GetCellsAcross(); ++x) {
            ASSERT_EQ(a.IsDirty(x, y), b.IsDirty(x, y)) << x << ", " << y;
            if (b.IsDirty(x, y)) {
                EXPECT_EQ(memcmp(a.GetCell(x, y), b.GetCell(x, y), sizeof(CDirtyRects::CCellInfo)), 0)
                    << x << ", " << y;
            }
        }
    }
}

// Where the kept coverage would not give LineFloat's bytes, nothing is drawn and the caller is told.
TEST(KeptLines, SurfacesTheyCannotStandForAreRefused) {
    CKeptLines kept;
    KeepAll(&kept);
    CFrame other, shallow;
    other.Initialize(kWidth + 1, kHeight, 32);
    shallow.Initialize(kWidth, kHeight, 16);
    CProxyFrame proxy(&other);
    CDirtyRectFrame onlyIntoDirty;
    onlyIntoDirty.Initialize(kWidth, kHeight, 32);
    onlyIntoDirty.SetDrawingMode(CDirtyRectFrame::kOnlyIntoDirty);
    struct Case {
        const char*         name;
        CFrameInterface*    target;
    };
    for (const Case& c : {Case{"another size", &other}, Case{"16 bits", &shallow}, Case{"a proxy", &proxy},
                          Case{"a buffer drawing only into dirty cells", &onlyIntoDirty}, Case{"none", nullptr}}) {
        Paint(&other, 3);
        CFrame before;
        before.Initialize(kWidth + 1, kHeight, 32);
        Paint(&before, 3);
        EXPECT_FALSE(kept.Draw(c.target)) << c.name;
        EXPECT_EQ(Difference(other, before), "") << c.name;
    }
}

} // namespace
