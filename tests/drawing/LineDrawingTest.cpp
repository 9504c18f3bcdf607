#include "drawing/LineDrawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "images/Frame.h"

namespace {

// A plain frame filled with one byte value, read back pixel by pixel.
class CLineFrame {
public:
    CLineFrame(uint32_t depth, uint32_t width = 16, uint32_t height = 16, uint8_t fill = 0) {
        m_Frame.Initialize(width, height, depth);
        memset(m_Frame.GetBuffer(), fill, size_t(m_Frame.GetScanWidth()) * height * (depth / 8));
    }
    const uint8_t* Byte(int x, int y) const {
        return m_Frame.GetBuffer() + (m_Frame.GetYTable()[y] + x) * m_Frame.GetBytesPerPixel();
    }
    uint16_t Pixel16(int x, int y) const {
        uint16_t v;
        memcpy(&v, Byte(x, y), 2);
        return v;
    }
    std::vector<uint8_t> Bytes() const {
        const uint8_t* p = m_Frame.GetBuffer();
        return std::vector<uint8_t>(p, p + m_Frame.GetScanWidth() * m_Frame.GetHeight() * m_Frame.GetBytesPerPixel());
    }
    // Pixels whose bytes differ from the fill value.
    int CountChanged(uint8_t fill) const {
        int n = 0;
        const uint32_t bpp = m_Frame.GetBytesPerPixel();
        for (uint32_t y = 0; y < m_Frame.GetHeight(); ++y)
            for (uint32_t x = 0; x < m_Frame.GetWidth(); ++x)
                for (uint32_t b = 0; b < bpp; ++b)
                    if (Byte(int(x), int(y))[b] != fill) {
                        ++n;
                        break;
                    }
        return n;
    }

    CFrame m_Frame;
};

const CColor kWhite(255, 255, 255, 255);

// Channel weights of the depth mixers: each row a pixel after one line.
struct CWeightCase {
    const char* name;
    float       y;                  // of a horizontal line from x 2 to x 9
    int         row;
    uint8_t     expected;           // every colour channel of the 24-bit pixel
};

TEST(LineDrawing, HorizontalLineWeightsOn24Bit) {
    const CWeightCase cases[] = {
        { "whole y: full weight gives 254", 5.0f, 5, 254 },
        { "whole y: the row below keeps its pixels", 5.0f, 6, 0 },
        { "half y: upper row weight 127", 5.5f, 5, 126 },
        { "half y: lower row weight 128", 5.5f, 6, 127 },
        { "quarter y: upper row weight 191", 5.25f, 5, 190 },
        { "quarter y: lower row weight 64", 5.25f, 6, 63 },
    };
    for (const CWeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLineFrame frame(24);
        RenderAALine(&frame.m_Frame, 2.0f, c.y, 9.0f, c.y, kWhite);
        for (int x = 2; x <= 9; ++x)
            for (int b = 0; b < 3; ++b)
                EXPECT_EQ(frame.Byte(x, c.row)[b], c.expected) << "x " << x;
        EXPECT_EQ(frame.Byte(1, c.row)[0], 0);
        EXPECT_EQ(frame.Byte(10, c.row)[0], 0);
    }
}

TEST(LineDrawing, MixesTowardTheColourOn24BitBackground) {
    CLineFrame frame(24, 16, 16, 100);
    const CColor dark(0, 10, 200, 255);
    RenderAALine(&frame.m_Frame, 1.0f, 3.0f, 12.0f, 3.0f, dark);
    const uint8_t* p = frame.Byte(4, 3);
    EXPECT_EQ(p[0], 100 + 255 * (200 - 100) / 256);   // blue
    EXPECT_EQ(p[1], 100 + 255 * (10 - 100) / 256);    // green, toward zero
    EXPECT_EQ(p[2], 100 + 255 * (0 - 100) / 256);     // red
}

TEST(LineDrawing, WeightsOn16Bit) {
    CLineFrame frame(16);
    RenderAALine(&frame.m_Frame, 0.0f, 4.0f, 15.0f, 4.0f, kWhite);
    // Red and blue reach 30 of 31, green 62 of 63.
    const uint16_t full = uint16_t((30 << 11) | (62 << 5) | 30);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(frame.Pixel16(x, 4), full) << x;
        EXPECT_EQ(frame.Pixel16(x, 5), 0) << x;
    }

    // Moving down from white rounds toward minus infinity: red 15 * -31 / 32 =
    // -14.5 gives -15, green 31 * -63 / 64 = -30.5 gives -31.
    CLineFrame white(16, 16, 16, 0xFF);
    const CColor black(0, 0, 0, 255);
    RenderAALine(&white.m_Frame, 0.0f, 4.5f, 15.0f, 4.5f, black);
    const uint16_t upper = white.Pixel16(3, 4);
    EXPECT_EQ(upper >> 11, 31 - 15);
    EXPECT_EQ((upper >> 5) & 63, 63 - 31);
    EXPECT_EQ(upper & 31, 31 - 15);
}

TEST(LineDrawing, AlphaScalesTheWeightOn32Bit) {
    CLineFrame frame(32);
    RenderAALine(&frame.m_Frame, 0.0f, 2.0f, 15.0f, 2.0f, CColor(255, 255, 255, 128));
    RenderAALine(&frame.m_Frame, 0.0f, 8.0f, 15.0f, 8.0f, CColor(255, 255, 255, 0));
    RenderAALine(&frame.m_Frame, 0.0f, 11.0f, 15.0f, 11.0f, kWhite);
    EXPECT_EQ(frame.Byte(5, 2)[0], 127);                // (128 * 255) >> 8 = 127
    EXPECT_EQ(frame.Byte(5, 2)[2], 127);
    EXPECT_EQ(frame.Byte(5, 2)[3], 0);                  // the alpha byte is kept
    EXPECT_EQ(frame.Byte(5, 8)[0], 0);                  // alpha 0 leaves the pixels
    EXPECT_EQ(frame.Byte(5, 11)[1], 254);               // alpha 255 reaches 254 of 255
}

TEST(LineDrawing, ZeroLengthLineWritesTwoStackedPixels) {
    CLineFrame frame(24);
    RenderAALine(&frame.m_Frame, 6.0f, 4.5f, 6.0f, 4.5f, kWhite);
    EXPECT_EQ(frame.CountChanged(0), 2);
    EXPECT_EQ(frame.Byte(6, 4)[0], 126);
    EXPECT_EQ(frame.Byte(6, 5)[0], 127);

    CLineFrame whole(16);
    RenderAALine(&whole.m_Frame, 6.0f, 4.0f, 6.0f, 4.0f, kWhite);
    EXPECT_EQ(whole.CountChanged(0), 1);                // the lower pixel takes weight 0
    EXPECT_NE(whole.Pixel16(6, 4), 0);
}

TEST(LineDrawing, DiagonalRunsOneStepPerColumn) {
    CLineFrame frame(24);
    RenderAALine(&frame.m_Frame, 9.0f, 9.0f, 1.0f, 1.0f, kWhite);   // drawn backwards
    EXPECT_EQ(frame.CountChanged(0), 9);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(frame.Byte(i, i)[0], 254) << i;
}

TEST(LineDrawing, SteepLineMixesNeighbouringColumns) {
    CLineFrame frame(24);
    RenderAALine(&frame.m_Frame, 4.5f, 1.0f, 4.5f, 10.0f, kWhite);
    for (int y = 1; y <= 10; ++y) {
        EXPECT_EQ(frame.Byte(4, y)[0], 126) << y;
        EXPECT_EQ(frame.Byte(5, y)[0], 127) << y;
    }
    EXPECT_EQ(frame.CountChanged(0), 20);
}

TEST(LineDrawing, EdgesAndClippingNeverWriteOutside) {
    // Lines along the last row and column: their second pixels fall outside
    // and must be dropped (ASan catches the last row; the column would wrap).
    CLineFrame frame(24, 16, 16, 0);
    RenderAALine(&frame.m_Frame, 0.0f, 15.5f, 15.0f, 15.5f, kWhite);
    RenderAALine(&frame.m_Frame, 15.5f, 0.0f, 15.5f, 14.0f, kWhite);
    EXPECT_EQ(frame.Byte(0, 1)[0], 0);                  // where column 16 of row 0 would wrap
    EXPECT_EQ(frame.Byte(3, 15)[0], 126);

    // A long line is clipped to the frame; one wholly outside draws nothing.
    CLineFrame clipped(24);
    RenderAALine(&clipped.m_Frame, -40.0f, 7.0f, 60.0f, 7.0f, kWhite);
    EXPECT_EQ(clipped.CountChanged(0), 16);
    RenderAALine(&clipped.m_Frame, -40.0f, -7.0f, 60.0f, -7.0f, kWhite);
    RenderAALine(&clipped.m_Frame, 1e9f, 1e9f, 2e9f, -3e9f, kWhite);
    EXPECT_EQ(clipped.CountChanged(0), 16);
}

TEST(LineDrawing, UpperLeftOffsetMovesTheLine) {
    CLineFrame frame(24);
    ASSERT_TRUE(frame.m_Frame.SetUpperLeftOffset(-4, -3));
    RenderAALine(&frame.m_Frame, 0.0f, 0.0f, 2.0f, 0.0f, kWhite);
    EXPECT_EQ(frame.Byte(4, 3)[0], 254);
    EXPECT_EQ(frame.Byte(6, 3)[0], 254);
    EXPECT_EQ(frame.CountChanged(0), 3);
}

TEST(LineDrawing, FrameLineFloatIsOnePixelBelow32BitsAndThickAt32) {
    CLineFrame direct(16), through(16);
    RenderAALine(&direct.m_Frame, 1.25f, 2.0f, 13.0f, 11.5f, kWhite);
    through.m_Frame.LineFloat(1.25f, 2.0f, 13.0f, 11.5f, kWhite, 3.0f);
    EXPECT_EQ(direct.Bytes(), through.Bytes());

    // Width 4 about y = 6: rows 4 to 7 covered whole, x from 2 to 13.
    CLineFrame deep(32);
    deep.m_Frame.LineFloat(2.0f, 6.0f, 13.0f, 6.0f, kWhite, 4.0f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = y >= 4 && y < 8 && x >= 2 && x < 13;
            const bool outside = y < 3 || y > 8 || x < 1 || x > 13;
            if (inside) {
                EXPECT_EQ(deep.Byte(x, y)[0], 255) << x << " " << y;
            }
            if (outside) {
                EXPECT_EQ(deep.Byte(x, y)[0], 0) << x << " " << y;
            }
        }
    EXPECT_EQ(deep.Byte(5, 5)[3], 255);                 // an opaque fill copies alpha too
}

} // namespace
