/*
 * Checks quantize, which reduces a histogram of 64 × 64 × 64 colour cells to at most a wanted
 * number of colours, written three bytes each, along with the CColorHistogram and CPalette code
 * built on it. The fixture fills cells directly by their coordinates, and Quantize reads back only
 * the count quantize reports, with a sentinel byte after them to catch overruns. Expected colours
 * are cell coordinates times 4. Later tests count a two-colour 24-bit frame and check the palette
 * GenerateFromColorHistogram makes from it, including which entries stay untouched.
 */
#include "images/ColorQuantizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "images/Frame.h"
#include "images/Palette.h"

namespace {

typedef std::array<int, 3> Triple;

class Quantizer : public testing::Test {
protected:
    void Count(int i, int j, int k, uint32_t n) {
        // The cell index is (i × 64 + j) × 64 + k, with each coordinate from 0 to 63 and k varying
        // fastest.
        m_Histogram->GetCounts()[(i * 64 + j) * 64 + k] += n;
    }
    // The colours quantize writes when asked for wanted.
    std::vector<Triple> Quantize(int wanted) {
        // There is one spare entry beyond wanted, filled with 0xEE, and the count starts at -1 so
        // an unset count is not mistaken for a real one.
        std::vector<unsigned char> map(size_t(wanted) * 3 + 3, 0xEE);
        int count = -1;
        EXPECT_EQ(quantize(m_Histogram->GetCounts(), wanted, map.data(), &count), 0);
        EXPECT_EQ(map[size_t(count) * 3], 0xEE) << "wrote past its count";
        std::vector<Triple> colours;
        for (int n = 0; n < count; ++n)
            colours.push_back({map[n * 3], map[n * 3 + 1], map[n * 3 + 2]});
        return colours;
    }

    std::unique_ptr<CColorHistogram> m_Histogram{new CColorHistogram};
};

TEST_F(Quantizer, OneColourGivesOneEntry) {
    Count(5, 6, 7, 40);
    // Cell (5, 6, 7) comes out as (20, 24, 28), each coordinate times 4.
    EXPECT_EQ(Quantize(254), (std::vector<Triple>{{20, 24, 28}}));
}

TEST_F(Quantizer, TwoColoursGiveExactlyTwoEntriesAtTheirCells) {
    Count(0, 10, 20, 3);
    Count(63, 10, 20, 1);
    EXPECT_EQ(Quantize(254), (std::vector<Triple>{{0, 40, 80}, {252, 40, 80}}));
}

TEST_F(Quantizer, TheMeanRoundsHalfUpInCellUnits) {
    Count(10, 0, 0, 1);
    Count(11, 0, 0, 1);
    // Equal counts at cells 10 and 11 average to 10.5 cells, which comes out as 10.5 × 4 = 42.
    EXPECT_EQ(Quantize(1), (std::vector<Triple>{{42, 0, 0}}));
}

TEST_F(Quantizer, EqualCutCostsSplitAtTheLowerPosition) {
    // Cutting after cell 0 or after cell 1 both cost 0 once truncated.
    Count(0, 0, 0, 1);
    Count(1, 0, 0, 1);
    Count(2, 0, 0, 1);
    // The cut falls after cell 0, giving {0} and {1, 2}. The second group's mean, 1.5 cells,
    // becomes 6.
    EXPECT_EQ(Quantize(2), (std::vector<Triple>{{0, 0, 0}, {6, 0, 0}}));
}

TEST_F(Quantizer, EqualCostsOnTwoAxesSplitAlongTheFirst) {
    // A square in the i-k plane: either cut costs the same.
    Count(0, 0, 0, 1);
    Count(0, 0, 10, 1);
    Count(10, 0, 0, 1);
    Count(10, 0, 10, 1);
    // The split is along i, the first axis. Each half averages k = 5, which becomes 20.
    EXPECT_EQ(Quantize(2), (std::vector<Triple>{{0, 0, 20}, {40, 0, 20}}));
}

TEST_F(Quantizer, EveryColourOfAFewIsFoundAndFewerAreAsked) {
    std::vector<Triple> cells = {{1, 2, 3}, {60, 5, 9}, {30, 30, 30}, {7, 50, 40}, {44, 11, 62}, {20, 63, 0},
                                 {0, 0, 63}, {55, 40, 20}};
    for (size_t n = 0; n < cells.size(); ++n)
        Count(cells[n][0], cells[n][1], cells[n][2], uint32_t(n + 1) * 7);
    std::vector<Triple> expected;
    for (const Triple& c : cells)
        expected.push_back({c[0] * 4, c[1] * 4, c[2] * 4});
    std::vector<Triple> found = Quantize(254);
    // Sorting both lists makes the check independent of output order.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);

    EXPECT_EQ(Quantize(5).size(), 5u);
}

TEST_F(Quantizer, AnEmptyHistogramOrNoColoursWantedGivesNothing) {
    EXPECT_TRUE(Quantize(254).empty());
    Count(1, 1, 1, 1);
    unsigned char map[3] = {9, 9, 9};
    int count = -1;
    // Wanting no colours reports a count of 0 and leaves the map's bytes at 9.
    EXPECT_EQ(quantize(m_Histogram->GetCounts(), 0, map, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(map[0], 9);
}

// A 24-bit frame of two colours, blue-green-red bytes per pixel.
void MakeTwoColourFrame(CFrame* frame) {
    frame->Initialize(5, 3, 24);
    uint8_t* pixel = frame->GetBuffer();
    for (int n = 0; n < 15; ++n, pixel += 3) {
        // Columns 0 and 1 are pure blue and columns 2 to 4 are blue 8, green 100, red 200, giving
        // 6 and 9 pixels.
        const bool left = n % 5 < 2;
        pixel[0] = left ? 255 : 8;                  // blue
        pixel[1] = left ? 0 : 100;                  // green
        pixel[2] = left ? 0 : 200;                  // red
    }
}

TEST_F(Quantizer, ABestPaletteOfATwoColourImage) {
    CFrame frame;
    MakeTwoColourFrame(&frame);
    m_Histogram->Add(&frame);
    CPalette palette;
    // The palette is built from entry 1. Entry 0 and the unused entries read black, and entry 255
    // reads white.
    ASSERT_EQ(palette.GenerateFromColorHistogram(m_Histogram.get(), 1, 254), 0);
    ASSERT_EQ(palette.GetKind(), kPaletteRGB);
    struct Entry {
        uint32_t index, red, green, blue;
    } entries[] = {
        {0, 0, 0, 0},
        {1, 200, 100, 8},                           // the lower blue cell comes first
        {2, 0, 0, 252},
        {3, 0, 0, 0},
        {254, 0, 0, 0},
        {255, 255, 255, 255},
    };
    for (const Entry& e : entries) {
        uint32_t r, g, b;
        palette.GetRGB(e.index, &r, &g, &b);
        EXPECT_EQ(r, e.red) << e.index;
        EXPECT_EQ(g, e.green) << e.index;
        EXPECT_EQ(b, e.blue) << e.index;
    }
    // The image's colours find their entries.
    EXPECT_EQ(palette.GetColorIndex(200, 100, 8, 1, 255), 1u);
    EXPECT_EQ(palette.GetColorIndex(0, 0, 255, 1, 255), 2u);
}

TEST_F(Quantizer, AHistogramCountsOnlyPlain24BitFrames) {
    CFrame frame;
    MakeTwoColourFrame(&frame);
    m_Histogram->Add(&frame);
    m_Histogram->Add(&frame);
    // Each byte is divided by 4, with blue as i, green as j and red as k: blue 255 goes to cell
    // 63, and (8, 100, 200) goes to (2, 25, 50). The two Adds double the counts to 12 and 18.
    EXPECT_EQ(m_Histogram->GetCounts()[(63 * 64 + 0) * 64 + 0], 12u);
    EXPECT_EQ(m_Histogram->GetCounts()[(2 * 64 + 25) * 64 + 50], 18u);

    CFrame small;
    // Neither this 16-bit frame nor the uninitialised one below adds any count after Zero.
    small.Initialize(4, 4, 16);                     // 32 bytes: read as 24-bit it would overrun
    m_Histogram->Zero();
    m_Histogram->Add(&small);
    CFrame none;
    m_Histogram->Add(&none);
    uint64_t total = 0;
    for (uint32_t i = 0; i < CColorHistogram::kCells; ++i)
        total += m_Histogram->GetCounts()[i];
    EXPECT_EQ(total, 0u);
}

TEST_F(Quantizer, ABestPaletteNeverWritesPastItsLastEntry) {
    for (int i = 0; i < 64; i += 2)
        Count(i, i, 63 - i, 1);
    CPalette palette;
    ASSERT_EQ(palette.GenerateFromColorHistogram(m_Histogram.get(), 250, 254), 0);
    uint32_t r, g, b;
    // Entry 249, just below the first index passed, stays all zero.
    palette.GetRGB(249, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0u);
    palette.GetRGB(255, &r, &g, &b);                // the sixth colour took entry 255
    EXPECT_FALSE(r == 255 && g == 255 && b == 255);
}

} // namespace
