/*
 * Tests the outline routines by recording the float lines they emit on a fake surface and checking
 * segment counts, endpoints and chaining. It also covers CShape2D's command and point lists, the
 * AGG rendering buffer kept as a frame property, and a drawn sheet compared byte for byte with a
 * stored picture. The rendering buffer cases check that the buffer follows the frame's pixels and
 * row table through re-initialising, re-attaching with another shape and having no pixels.
 */
#include "drawing/VectorShapes.h"

#include <gtest/gtest.h>
#include <agg_rendering_buffer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/ProxyFrame.h"
#include "images/Frame.h"
#include "objects/ObjectProperty.h"
#include "tests/common/FakeSurface.h"
#include "tests/common/PngWriter.h"

namespace {

// One recorded line: both endpoints in surface coordinates plus the width it was asked for.
struct CSegment {
    float x1, y1, x2, y2, width;
};

// Keeps every float line drawn on it.
class CSegmentSurface : public CFakeSurface {
public:
    CSegmentSurface() : CFakeSurface(0x80, 24, 400, 400) {}
    using CFakeSurface::LineFloat;
    // Records instead of drawing and drops the colour, so these tests see geometry only.
    void LineFloat(float x1, float y1, float x2, float y2, const CColor&, float width) override {
        m_Segments.push_back({ x1, y1, x2, y2, width });
    }
    std::vector<CSegment> m_Segments;
};

const CColor kWhite(255, 255, 255, 255);

TEST(VectorShapes, OutlineSegmentCounts) {
    // The expected counts fit the larger of radius and radius * aspect divided by 4, kept within
    // 10 to 25. For example, 60 / 4 = 15, and 10 * 8 = 80 gives 80 / 4 = 20.
    struct { float radius, aspect; size_t lines; } cases[] = {
        { 20.0f, 1.0f, 10 },        // 5, raised to 10
        { 60.0f, 1.0f, 15 },
        { 200.0f, 1.0f, 25 },       // 50, held at 25
        { 100.0f, 0.1f, 25 },       // the larger radius decides
        { 10.0f, 8.0f, 20 },        // vertical radius 80
        { 0.0f, 1.0f, 10 },
    };
    // A fresh surface per case, so counts never add up across cases.
    for (const auto& c : cases) {
        CSegmentSurface surface;
        DrawOval(&surface, CFPoint(100.0f, 100.0f), c.radius, c.aspect, kWhite);
        EXPECT_EQ(surface.m_Segments.size(), c.lines) << c.radius << " " << c.aspect;
    }
}

TEST(VectorShapes, CircleIsAClosedChainOfOnePixelLines) {
    CSegmentSurface surface;
    // Radius 60 gives 15 segments. The first starts at angle 0, centre x + 60 = 110, on the
    // centre's row.
    DrawCircle(&surface, CFPoint(50.0f, 60.0f), 60.0f, kWhite);
    const std::vector<CSegment>& s = surface.m_Segments;
    ASSERT_EQ(s.size(), 15u);
    EXPECT_NEAR(s[0].x1, 110.0f, 0.01f);
    EXPECT_NEAR(s[0].y1, 60.0f, 0.01f);
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].width, 1.0f);
        EXPECT_NEAR(std::hypot(s[i].x2 - 50.0f, s[i].y2 - 60.0f), 60.0f, 0.1f) << i;
        if (i) {
            // Exact equality: each segment must start on the very float its predecessor ended on.
            EXPECT_TRUE(s[i].x1 == s[i - 1].x2 && s[i].y1 == s[i - 1].y2) << i;
        }
    }
    // The chain closes within 0.05 of its start, not exactly.
    EXPECT_NEAR(s.back().x2, s[0].x1, 0.05f);
    EXPECT_NEAR(s.back().y2, s[0].y1, 0.05f);
}

TEST(VectorShapes, WedgeDrawsBothRadiiAroundTheArc) {
    CSegmentSurface surface;
    // A quarter turn with radius 60 and aspect 0.5 gives 17 lines. These are one line from the
    // centre out to (60, 0), 15 arc segments as for a radius of 60, and one line from the centre
    // to the arc's end, which the last arc segment also ends at.
    DrawWedge(&surface, CFPoint(0.0f, 0.0f), 60.0f, 0.5f, kWhite, 0.0f, 1.5707964f);
    const std::vector<CSegment>& s = surface.m_Segments;
    ASSERT_EQ(s.size(), 17u);
    EXPECT_EQ(s[0].x1, 0.0f);
    EXPECT_EQ(s[0].y1, 0.0f);
    EXPECT_NEAR(s[0].x2, 60.0f, 0.01f);
    EXPECT_NEAR(s[0].y2, 0.0f, 0.01f);
    EXPECT_EQ(s[16].x1, 0.0f);
    EXPECT_NEAR(s[16].x2, 0.0f, 0.1f);
    EXPECT_NEAR(s[16].y2, 30.0f, 0.05f);            // the vertical radius is radius * aspect
    EXPECT_EQ(s[16].x2, s[15].x2);
}

TEST(VectorShapes, ArrowShaftAndHead) {
    CSegmentSurface surface;
    // At angle 0 the shaft runs 30 units from (10, 20) to (40, 20). The two head lines end 10
    // units from the tip at 2.5307276 radians either side of the shaft's direction, so they mirror
    // each other about the shaft.
    DrawArrow(&surface, CFPoint(10.0f, 20.0f), 0.0f, 1.0f, kWhite);
    const std::vector<CSegment>& s = surface.m_Segments;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].x1, 10.0f);
    EXPECT_NEAR(s[0].x2, 40.0f, 0.01f);
    EXPECT_NEAR(s[0].y2, 20.0f, 0.01f);
    const float hx = 40.0f + 10.0f * std::cos(2.5307276f), hy = 10.0f * std::sin(2.5307276f);
    EXPECT_NEAR(s[1].x2, hx, 0.02f);
    EXPECT_NEAR(s[2].x2, hx, 0.02f);
    EXPECT_NEAR(std::fabs(s[1].y2 - 20.0f), hy, 0.02f);
    EXPECT_NEAR(s[1].y2 - 20.0f, -(s[2].y2 - 20.0f), 0.02f);

    // Pointing down with a flattened aspect.
    CSegmentSurface down;
    // Angle pi/2 points along +y. Aspect 0.5 shortens the 30-unit shaft to 15.
    DrawArrow(&down, CFPoint(0.0f, 0.0f), 1.5707964f, 0.5f, kWhite);
    EXPECT_NEAR(down.m_Segments[0].x2, 0.0f, 0.05f);
    EXPECT_NEAR(down.m_Segments[0].y2, 15.0f, 0.05f);
}

TEST(VectorShapes, ShapeCommandsAndPoints) {
    Marvokine::CShape2D shape(Marvokine::CShape2D::kNonZero, 10);
    shape.MoveTo(1.0f, 2.0f);
    shape.LineTo(CFPoint(3.0f, 4.0f));
    shape.QuadCurveTo(5.0f, 6.0f, 7.0f, 8.0f);
    shape.MoveTo(CFPoint(9.0f, 9.0f));
    shape.CubicCurveTo(1.0f, 1.0f, 2.0f, 2.0f, 3.0f, 3.0f);
    // The close returns to (1, 2), where the path began, not to (9, 9), where its last sub-path
    // began.
    shape.Close();                                  // back to the path's very first point
    // Recorded codes are 0 for move, 1 for line, 2 for quadratic and 3 for cubic, and the close
    // shows up as a line. Points are 1 + 1 + 2 + 1 + 3 + 1 = 9, with the quadratic's control point
    // at index 2.
    const unsigned int commands[] = { 0, 1, 2, 0, 3, 1 };
    ASSERT_EQ(shape.GetNumCommands(), 6u);
    EXPECT_EQ(memcmp(shape.GetCommands(), commands, sizeof(commands)), 0);
    ASSERT_EQ(shape.GetNumPoints(), 9u);
    EXPECT_EQ(shape.GetPoints()[2], CFPoint(5.0f, 6.0f));
    EXPECT_EQ(shape.GetPoints()[8], CFPoint(1.0f, 2.0f));

    Marvokine::CShape2D copy(Marvokine::CShape2D::kEvenOdd, 0);
    copy.LineTo(0.0f, 0.0f);
    // Copy replaces the earlier LineTo and the even-odd rule rather than appending to them.
    copy.Copy(shape);
    EXPECT_EQ(copy.GetWindingRule(), Marvokine::CShape2D::kNonZero);
    ASSERT_EQ(copy.GetNumPoints(), 9u);
    EXPECT_EQ(memcmp(copy.GetPoints(), shape.GetPoints(), 9 * sizeof(CFPoint)), 0);

    copy.Empty();
    EXPECT_EQ(copy.GetNumPoints(), 0u);
    EXPECT_EQ(copy.GetNumCommands(), 0u);
    // With no points recorded, Close adds no command.
    copy.Close();                                   // nothing to return to
    EXPECT_EQ(copy.GetNumCommands(), 0u);
}

// Row table of a frame whose pixel block the test controls.
class CBorrowedPixels {
public:
    // Each row entry is y * width, a pixel offset. For example, width 4 puts row 1 at pixel 4, 12
    // bytes into a 24-bit block. The table never has fewer than two entries.
    CBorrowedPixels(uint32_t width, uint32_t height) : m_Rows(height < 2 ? 2 : height) {
        for (uint32_t y = 0; y < m_Rows.size(); ++y)
            m_Rows[y] = y * width;
        m_Width = width;
        m_Height = height;
    }
    void AttachTo(CFrame* frame, uint8_t* pixels) {
        frame->AttachBorrowedData(pixels, m_Rows.data(), m_Width, m_Height, 0x80);
    }
    std::vector<uint32_t> m_Rows;
    uint32_t m_Width, m_Height;
};

TEST(VectorShapes, RenderingBufferFollowsTheFramesPixels) {
    CFrame frame;
    frame.Initialize(8, 6, 24);
    // The 24-bit frame has 3 bytes per pixel, so row 5 starts at its Y-table offset times 3.
    CAggRenderingBufferFrameProperty* first = CAggRenderingBufferFrameProperty::GetAggRenderingBufferFrameProperty(&frame);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRenderingBuffer()->buf(), frame.GetBuffer());
    EXPECT_EQ(first->GetRenderingBuffer()->row_ptr(5), frame.GetBuffer() + frame.GetYTable()[5] * 3);
    // A second lookup returns the property already attached to the frame, not a new one.
    EXPECT_EQ(CAggRenderingBufferFrameProperty::GetAggRenderingBufferFrameProperty(&frame), first);

    // Pixels moved to a new block.
    frame.Initialize(20, 10, 24);
    // Same property object after the frame got a new block, but its rows and height follow the new
    // 20 by 10 shape.
    CAggRenderingBufferFrameProperty* again = CAggRenderingBufferFrameProperty::GetAggRenderingBufferFrameProperty(&frame);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetRenderingBuffer()->row_ptr(9), frame.GetBuffer() + frame.GetYTable()[9] * 3);
    EXPECT_EQ(again->GetRenderingBuffer()->height(), 10u);

    // The same block re-made with another shape: the rows follow the new shape.
    std::vector<uint8_t> block(48 * 3);
    // Both shapes cover 48 pixels, so one 144-byte block serves both.
    CBorrowedPixels tall(4, 12), wide(12, 4);
    CFrame borrowed;
    tall.AttachTo(&borrowed, block.data());
    CAggRowBuffer* rows = CAggRenderingBufferFrameProperty::GetAggRenderingBufferFrameProperty(&borrowed)->GetRenderingBuffer();
    EXPECT_EQ(rows->row_ptr(1), block.data() + 12);
    // The block address is unchanged, so only the new 12 by 4 shape moves row 1, from byte 12 to
    // byte 36.
    wide.AttachTo(&borrowed, block.data());
    rows = CAggRenderingBufferFrameProperty::GetAggRenderingBufferFrameProperty(&borrowed)->GetRenderingBuffer();
    EXPECT_EQ(rows->width(), 12u);
    EXPECT_EQ(rows->height(), 4u);
    EXPECT_EQ(rows->row_ptr(1), block.data() + 36);

    // No pixels: an unattached buffer.
    CFrame empty;
    // A frame without pixels still gets a property, but its buffer is null with zero rows.
    rows = CAggRenderingBufferFrameProperty::GetAggRenderingBufferFrameProperty(&empty)->GetRenderingBuffer();
    EXPECT_EQ(rows->buf(), nullptr);
    EXPECT_EQ(rows->height(), 0u);

    // The property is never written to ascii or binary files and is registered for frames.
    const CPObjectProperty* property = CAggRenderingBufferFrameProperty::GetProperty();
    EXPECT_STREQ(property->GetName(), "Agg Rendering Buffer Frame Property");
    EXPECT_FALSE(property->GetWriteToAsciiFiles());
    EXPECT_FALSE(property->GetWriteToBinaryFiles());
    EXPECT_TRUE(property->IsRegisteredForUseOn(CFrame::SGetClassInfo()));
}

// A sheet of lines and outlines on a 24-bit frame, compared byte for byte
// with the stored picture. BRIX_UPDATE_GOLDEN=1 writes a missing one.
std::vector<uint8_t> DrawTestSheet(CFrame* frame) {
    // 160 by 120 at 24 bits, with a background whose first byte grows with y and third byte with
    // x. This way a line on a wrong pixel changes bytes that differ from their neighbours.
    const uint32_t width = 160, height = 120;
    frame->Initialize(width, height, 24);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Byte address of a pixel: its row's Y-table offset plus x, times 3 bytes.
            uint8_t* p = frame->GetBuffer() + (frame->GetYTable()[y] + x) * 3;
            p[0] = uint8_t(40 + y / 4);
            p[1] = 30;
            p[2] = uint8_t(20 + x / 8);
        }
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 0.5235988 radians make a full turn of spokes of length 34. The second
        // colour component steps by 20, from 0 to 220.
        const float a = float(i) * 0.5235988f;
        frame->LineFloat(40.0f, 40.0f, 40.0f + 34.0f * std::cos(a), 40.0f + 34.0f * std::sin(a),
                         CColor(255, uint32_t(i * 20), 60, 255), 1.0f);
    }
    DrawCircle(frame, CFPoint(110.0f, 40.0f), 30.0f, CColor(255, 255, 255, 255));
    DrawCircle(frame, CFPoint(110.0f, 40.0f), 12.5f, CColor(0, 255, 0, 255));
    DrawOval(frame, CFPoint(40.0f, 95.0f), 36.0f, 0.4f, CColor(0, 200, 255, 255));
    DrawWedge(frame, CFPoint(110.0f, 100.0f), 18.0f, 1.0f, CColor(255, 200, 0, 255), 3.1415927f, 4.712389f);
    DrawArc(frame, CFPoint(110.0f, 100.0f), 24.0f, 0.75f, CColor(200, 0, 255, 255), 0.0f, 2.0f, false);
    DrawArrow(frame, CFPoint(125.0f, 90.0f), -0.7f, 1.0f, CColor(255, 255, 0, 255));
    // Through a window proxy: moved and cut at its edge.
    COffsetClippedProxyFrame window(frame);
    window.SetUpperLeftOffset(-140, -5);
    const CRect area(0, 0, 18, 30);
    window.SetClippingRect(&area);
    DrawCircle(&window, CFPoint(9.0f, 15.0f), 14.0f, CColor(255, 128, 128, 255));
    const uint8_t* p = frame->GetBuffer();
    // Copies scan width rather than width per row, so any row padding is part of the comparison.
    return std::vector<uint8_t>(p, p + size_t(frame->GetScanWidth()) * height * 3);
}

TEST(VectorShapes, TestSheetMatchesGoldenPicture) {
    CFrame frame;
    const std::vector<uint8_t> pixels = DrawTestSheet(&frame);
    // Saved for inspection whether or not the comparison passes.
    WriteTestPicture(&frame, "drawing_lines_sheet");

    const std::string golden = std::string(BRIX_SOURCE_DIR) + "/tests/drawing/golden/lines_sheet.rgb24";
    std::vector<uint8_t> stored;
    // Reads the whole stored file byte by byte.
    if (FILE* f = fopen(golden.c_str(), "rb")) {
        int c;
        while ((c = fgetc(f)) != EOF)
            stored.push_back(uint8_t(c));
        fclose(f);
    } else {
        // A missing picture fails the test unless the variable is exactly "1". In that case the
        // raw bytes and a PNG are written, and the run compares the sheet with itself.
        const char* update = getenv("BRIX_UPDATE_GOLDEN");
        ASSERT_TRUE(update && strcmp(update, "1") == 0)
            << "no golden picture " << golden << "; run once with BRIX_UPDATE_GOLDEN=1 to store it";
        FILE* out = fopen(golden.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        fwrite(pixels.data(), 1, pixels.size(), out);
        fclose(out);
        WritePng(&frame, (std::string(BRIX_SOURCE_DIR) + "/tests/drawing/golden/lines_sheet.png").c_str());
        stored = pixels;
    }
    // A size mismatch stops here, before the loop could index past the shorter vector.
    ASSERT_EQ(stored.size(), pixels.size());
    size_t differing = 0;
    // Counts every differing byte rather than stopping at the first one.
    for (size_t i = 0; i < pixels.size(); ++i)
        differing += stored[i] != pixels[i];
    EXPECT_EQ(differing, 0u) << "see test-pictures/drawing_lines_sheet.png";
}

} // namespace
