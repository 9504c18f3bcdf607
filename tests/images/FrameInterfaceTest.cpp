/*
 * Tests the clipping helpers and the drawing methods of CFrameInterface using CFakeSurface, which
 * records each primitive it receives as one text line in m_Calls. Rectangle and line clipping run
 * through tables of cases against a fixed clip rectangle, each case checking the result and the
 * values written back. Drawing tests compare the recorded call list after each call, clearing it
 * between groups so each expectation sees only its own calls. Parameter structs and class info are
 * checked field by field.
 */
#include "images/FrameInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "images/Frame.h"
#include "tests/common/FakeSurface.h"

namespace {

using Calls = std::vector<std::string>;

// Per the table, ClipRect returns 0 only when clamping moved a side past its opposite. In
// (10,-20,20,-5) the top moves to 0, which is past the bottom at -5. The last case is already
// inverted but lies inside the clip, so nothing moves and the result stays 1.
TEST(FrameInterface, ClipRectMovesEachSideAndStopsWhenEmpty) {
    const CRect clip(0, 0, 100, 50);
    struct Case { CRect in; int result; CRect out; };
    const Case cases[] = {
        { CRect(10, 10, 20, 20),    1, CRect(10, 10, 20, 20) },
        { CRect(-5, -5, 20, 60),    1, CRect(0, 0, 20, 50) },
        { CRect(90, 40, 120, 70),   1, CRect(90, 40, 100, 50) },
        { CRect(10, -20, 20, -5),   0, CRect(10, 0, 20, -5) },      // top moved past the bottom
        { CRect(10, 60, 20, 70),    0, CRect(10, 60, 20, 50) },
        { CRect(-30, 10, -10, 20),  0, CRect(0, 10, -10, 20) },
        { CRect(30, 10, 20, 20),    1, CRect(30, 10, 20, 20) },     // empty but never moved
    };
    for (const Case& c : cases) {
        CRect rect = c.in;
        EXPECT_EQ(CFrameInterface::ClipRect(&clip, &rect), c.result) << CFakeSurface::Rect(c.in);
        EXPECT_EQ(rect, c.out) << CFakeSurface::Rect(c.in);
    }
}

// Trimming the destination trims the source by the same amount. In the first case the
// destination's left moves from -5 to 0, so the source's left moves from 0 to 5. In the second, 10
// columns and 5 rows are cut, so the source ends at 10,5.
TEST(FrameInterface, ClipRectsMovesTheSourceWithTheDestination) {
    const CRect clip(0, 0, 100, 50);
    struct Case { CRect source, dest; int result; CRect sourceOut, destOut; };
    const Case cases[] = {
        { CRect(0, 0, 20, 10), CRect(-5, 5, 15, 15),   1, CRect(5, 0, 20, 10), CRect(0, 5, 15, 15) },
        { CRect(0, 0, 20, 10), CRect(90, 45, 110, 55), 1, CRect(0, 0, 10, 5),  CRect(90, 45, 100, 50) },
        { CRect(3, 4, 23, 14), CRect(10, -2, 30, 8),   1, CRect(3, 6, 23, 14), CRect(10, 0, 30, 8) },
        { CRect(0, 0, 20, 10), CRect(200, 5, 220, 15), 0, CRect(0, 0, 0, 10),  CRect(200, 5, 100, 15) },
    };
    for (const Case& c : cases) {
        CRect source = c.source, dest = c.dest;
        EXPECT_EQ(CFrameInterface::ClipRects(&clip, &source, &dest), c.result) << CFakeSurface::Rect(c.dest);
        // A rejected pair keeps partly clipped values, so the outputs and the equal sizes are
        // compared only when the clip succeeds.
        if (c.result) {
            EXPECT_EQ(source, c.sourceOut) << CFakeSurface::Rect(c.dest);
            EXPECT_EQ(dest, c.destOut) << CFakeSurface::Rect(c.dest);
            EXPECT_EQ(source.Width(), dest.Width());
            EXPECT_EQ(source.Height(), dest.Height());
        }
    }
}

// The clip is half open: right 100 keeps columns up to 99. In the case y = 0.5x + 25, x = 99 gives
// 74.5, and the expected 74 is truncated. In the last case the two x values are 2^31 apart, which
// does not fit in int32_t, yet the expected crossing is still y = 50.
TEST(FrameInterface, IntegerLinesAreClippedToTheRectangle) {
    const CRect clip(0, 0, 100, 100);
    struct Case { int32_t x1, y1, x2, y2; bool result; int32_t ox1, oy1, ox2, oy2; };
    const Case cases[] = {
        { 10, 10, 90, 90,     true,  10, 10, 90, 90 },      // inside: untouched
        { -20, 5, -10, 80,    false, -20, 5, -10, 80 },     // both left: rejected, untouched
        { -50, -50, 150, 150, true,  0, 0, 99, 99 },        // diagonal through both corners
        { 50, -10, 50, 200,   true,  50, 0, 50, 99 },       // vertical
        { -10, 30, 300, 30,   true,  0, 30, 99, 30 },       // horizontal
        { 50, 50, 150, 100,   true,  50, 50, 99, 74 },      // one end out to the right: y = 0.5x + 25
        { 50, 50, -50, 0,     true,  50, 50, 0, 25 },
        { -10, 50, 50, -10,   true,  0, 40, 40, 0 },        // cuts the corner inside
        { -30, 10, 10, -30,   false, -30, 10, 10, -30 },    // passes outside the corner
        { -1073741824, 40, 1073741824, 60, true, 0, 50, 99, 50 },   // ends a whole integer range apart
    };
    for (const Case& c : cases) {
        int32_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(CFrameInterface::ClipLine(&clip, &x1, &y1, &x2, &y2), c.result) << c.x1 << "," << c.y1;
        EXPECT_EQ(x1, c.ox1) << c.x1 << "," << c.y1;
        EXPECT_EQ(y1, c.oy1) << c.x1 << "," << c.y1;
        EXPECT_EQ(x2, c.ox2) << c.x1 << "," << c.y1;
        EXPECT_EQ(y2, c.oy2) << c.x1 << "," << c.y1;
    }
}

// The float overload keeps fractional crossings but still stops at right - 1, as the integer one
// does.
TEST(FrameInterface, FloatLinesKeepTheirFractions) {
    const CFRect clip(0, 0, 10, 10);
    float x1 = -2, y1 = 1, x2 = 2, y2 = 3;              // y = 0.5x + 2
    EXPECT_TRUE(CFrameInterface::ClipLine(&clip, &x1, &y1, &x2, &y2));
    EXPECT_FLOAT_EQ(x1, 0.0f);
    EXPECT_FLOAT_EQ(y1, 2.0f);
    EXPECT_FLOAT_EQ(x2, 2.0f);
    EXPECT_FLOAT_EQ(y2, 3.0f);

    // At x = 9, y = 5 + (9 - 5) * 3 / 8 = 6.5.
    x1 = 5; y1 = 5; x2 = 13; y2 = 8;                    // leaves at right - 1 = 9
    EXPECT_TRUE(CFrameInterface::ClipLine(&clip, &x1, &y1, &x2, &y2));
    EXPECT_FLOAT_EQ(x2, 9.0f);
    EXPECT_FLOAT_EQ(y2, 6.5f);

    // Both ends lie right of the clip, so the line is rejected and x1 keeps its value.
    x1 = 11; y1 = 1; x2 = 12; y2 = 9;
    EXPECT_FALSE(CFrameInterface::ClipLine(&clip, &x1, &y1, &x2, &y2));
    EXPECT_EQ(x1, 11.0f);
}

// The source's offsets place its top left at the point plus the offsets. For the point (5,7) and
// offsets (-2,-3), the 4x4 source lands on 3,4 to 7,8. A clip with right 5 cuts both rectangles by
// two columns. A disjoint clip returns 0 and records nothing. The form with a source rectangle
// places that rectangle at the point without applying the offsets.
TEST(FrameInterface, BlitFormsPutTheSourceHotSpotOnThePoint) {
    CFakeSurface dest;
    CFakeSurface source(0x40, 16, 4, 4);
    source.m_OffsetX = -2;
    source.m_OffsetY = -3;
    EXPECT_EQ(dest.Blit(&source, 5, 7, nullptr), 1);
    CRect clip(0, 0, 5, 100);
    EXPECT_EQ(dest.Blit(&source, 5, 7, &clip, nullptr), 1);
    CRect far(50, 50, 60, 60);
    EXPECT_EQ(dest.Blit(&source, 5, 7, &far, nullptr), 0);
    CRect part(0, 0, 2, 1);
    EXPECT_EQ(dest.Blit(&source, &part, 10, 20, nullptr), 1);
    EXPECT_EQ(dest.m_Calls, (Calls{ "Blit -2,-3,2,1 to 3,4,7,8",
                                    "Blit -2,-3,0,1 to 3,4,5,8",
                                    "Blit 0,0,2,1 to 10,20,12,21" }));
}

// Box orders its corners, so (10,10,5,5) covers 5..10. It fills four one-pixel strips: top,
// bottom, left, right.
TEST(FrameInterface, BoxesOrderTheirCornersAndDrawFourSides) {
    CFakeSurface surface;
    const CColor red(255, 0, 0, 255);
    surface.Box(10, 10, 5, 5, red);
    EXPECT_EQ(surface.m_Calls, (Calls{ "FillBox 5,5,10,6 #ff0000", "FillBox 5,9,10,10 #ff0000",
                                       "FillBox 5,5,6,10 #ff0000", "FillBox 9,5,10,10 #ff0000" }));
    surface.m_Calls.clear();
    const CRect rect(0, 0, 4, 3);
    // The shaded box draws its lines to right - 1 and bottom - 1 inclusive. The top and left use
    // the first colour; the bottom and right use the second.
    surface.Box3DShade(&rect, CFrameInterface::WHITE, CFrameInterface::BLACK);
    EXPECT_EQ(surface.m_Calls, (Calls{ "Line 0,0-3,0 #ffffff", "Line 0,2-3,2 #000000",
                                       "Line 0,0-0,2 #ffffff", "Line 3,0-3,2 #000000" }));
    surface.m_Calls.clear();
    // This call has its left past its right, and no call is recorded for it; the ordered call is
    // forwarded unchanged.
    surface.TransBox(5, 5, 4, 9, nullptr);
    surface.TransBox(1, 2, 3, 4, nullptr);
    surface.Erase(1, 2, 3, 4);
    EXPECT_EQ(surface.m_Calls, (Calls{ "TransBox 1,2,3,4", "Erase 1,2,3,4" }));
}

// Row i of n gets the share i/n of the way from the start colour. With two rows, row 1 is half:
// 255 / 2 = 127.5 gives 0x80, 100 / 2 = 50 gives 0x32, and 10 / 2 = 5 gives 0x05.
TEST(FrameInterface, GradientsStepFromTheStartColourOneShareAtATime) {
    CFakeSurface surface;
    const CColor from(0, 0, 0, 255), to(255, 100, 10, 255);
    const CRect twoRows(0, 0, 4, 2);
    surface.FillBoxVertGradient(&twoRows, from, to);
    EXPECT_EQ(surface.m_Calls, (Calls{ "Line 0,0-3,0 #000000", "Line 0,1-3,1 #803205" }));  // 127.5 rounds up

    surface.m_Calls.clear();
    const CRect oneRow(2, 7, 5, 8), none(2, 7, 5, 7);
    // A one-row box draws only its start colour. A box with no height records nothing.
    surface.FillBoxVertGradient(&oneRow, to, from);
    surface.FillBoxVertGradient(&none, from, to);
    EXPECT_EQ(surface.m_Calls, (Calls{ "Line 2,7-4,7 #ff640a" }));

    surface.m_Calls.clear();
    const CRect columns(0, 0, 4, 3);
    // Four columns step by quarters and never reach the end colour. Red goes 0, 10, 20, 30; blue
    // goes 100, 75, 50, 25.
    surface.FillBoxHorizontalGradient(&columns, CColor(0, 0, 100, 255), CColor(40, 0, 0, 255));
    EXPECT_EQ(surface.m_Calls, (Calls{ "Line 0,0-0,2 #000064", "Line 1,0-1,2 #0a004b",
                                       "Line 2,0-2,2 #140032", "Line 3,0-3,2 #1e0019" }));
}

// With offset -1, the 6x4 source's rectangle spans x 9 to 15 and y 20 to 24. The outline is drawn
// along those edges.
TEST(FrameInterface, OutlineOfAPlainSourceIsItsRectangle) {
    CFakeSurface surface, source(0x40, 16, 6, 4);
    source.m_OffsetX = -1;
    surface.DrawOutLine(&source, 10, 20, CFrameInterface::WHITE);
    EXPECT_EQ(surface.m_Calls, (Calls{ "Line 9,20-15,20 #ffffff", "Line 15,20-15,24 #ffffff",
                                       "Line 9,24-15,24 #ffffff", "Line 9,20-9,24 #ffffff" }));
}

TEST(FrameInterface, OutlineOfARunLengthSourceFollowsItsRowEdges) {
    // Three rows of six 8-bit pixels: "..XX..", ".XXXXX", "......".
    std::vector<uint8_t> block = { 0, 0, 0, 0,
                                   0x82, 2, 7, 0x82,
                                   0x81, 0x45, 1, 2, 3, 4, 5,
                                   0x86 };
    const uint32_t length = uint32_t(block.size());
    // The block's first four bytes receive its total length. The table gives each row's start
    // offset into the block.
    memcpy(block.data(), &length, 4);
    uint32_t table[3] = { 4, 8, 15 };
    CFrame source;
    source.AttachBorrowedData(block.data(), table, 6, 3, kFrameRLE5Level | kFrameDepth8);
    CFakeSurface surface;
    surface.DrawOutLine(&source, 10, 20, CFrameInterface::WHITE);
    // Lines and pixels follow the rows' edges: row 0 covers 12..13. Row 1 widens to 11..15, so
    // extra top segments and side pixels mark the step. The last line closes the bottom under row
    // 1.
    EXPECT_EQ(surface.m_Calls, (Calls{ "Line 12,20-13,20 #ffffff",
                                       "Line 11,20-12,20 #ffffff", "PSet 11,21 #ffffff",
                                       "Line 13,20-15,20 #ffffff", "PSet 15,21 #ffffff",
                                       "Line 11,22-15,22 #ffffff" }));
}

TEST(FrameInterface, ShapeParametersStartWhiteAndBlitParametersKeepTheirOrder) {
    const CShape2DRenderParams shape;
    EXPECT_EQ(CFakeSurface::Colour(shape.m_Color), "#ffffff");
    EXPECT_EQ(shape.m_Color.GetAlpha(), 255u);
    EXPECT_EQ(shape.m_Mode, 0u);
    CFakeSurface source;
    // The read-back values of rotation 30, scale y 5 and pivot y 7 fix the constructor's argument
    // order. The mirror flag becomes mode 2, and NOTHING has alpha 0.
    const CBlitXParams params(&source, 1, 2, 30, 4, 5, CFrameInterface::NOTHING, CBlitXParams::kMirrorX, 6, 7, false);
    EXPECT_EQ(params.m_pSource, &source);
    EXPECT_EQ(params.m_Rotation, 30.0f);
    EXPECT_EQ(params.m_ScaleY, 5.0f);
    EXPECT_EQ(params.m_PivotY, 7.0f);
    EXPECT_EQ(params.m_Mode, 2u);
    EXPECT_EQ(params.m_Draw, 0u);
    EXPECT_EQ(params.m_Color.GetAlpha(), 0u);
    const CBlitXParams copy = params;
    EXPECT_EQ(copy.m_X, 1.0f);
}

TEST(FrameInterface, TheSurfaceClassIsAbstractAndNamed) {
    CClassInfo* info = CFrameInterface::SGetClassInfo();
    EXPECT_STREQ(info->GetName(), "CFrameInterface");
    EXPECT_TRUE(info->IsAbstract());
    // An abstract class's info creates no instance.
    EXPECT_EQ(info->New(__FILE__, __LINE__), nullptr);
    CFakeSurface surface;
    EXPECT_EQ(surface.GetFinalTarget(), &surface);
    EXPECT_FALSE(surface.HasPalette());
    EXPECT_EQ(surface.GetMipMap(0), nullptr);
    CRect rect(1, 2, 3, 4);
    // GetBoundingRect reports no bounds and leaves the rectangle as it was.
    EXPECT_FALSE(surface.GetBoundingRect(&rect));
    EXPECT_EQ(rect, CRect(1, 2, 3, 4));
    surface.m_Width = 10;
    surface.m_OffsetX = -4;
    // Width 10 with origin offset -4 gives 10 - 4 = 6 right of the origin and 4 left of it.
    EXPECT_EQ(surface.GetWidthRightOfOrigin(), 6);
    EXPECT_EQ(surface.GetWidthLeftOfOrigin(), 4);
}

} // namespace
