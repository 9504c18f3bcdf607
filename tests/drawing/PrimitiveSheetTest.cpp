// The primitives of frames at every depth on one picture, gathered by blits.

#include <gtest/gtest.h>

#include <cstring>

#include "drawing/BlitType.h"
#include "images/Frame.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/images/GreyGamePalette.h"

namespace {

CColor Indexed(uint32_t index) {
    CColor c(0, 0, 0, 255);
    c.SetFromIndex(index);
    return c;
}

// ---------------------------------------------------------------------------
// The test sheet: every primitive at every depth, gathered onto one 24-bit
// picture and compared with the stored golden picture.

class CSheetBlitType : public CBlitType {};

// Copies 24-bit rows: the test's own routine for the blit dispatch.
void CopyRows24(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* dest, const CRect* destRect,
                const CBlitType*) {
    for (int32_t y = 0; y < sourceRect->Height(); ++y)
        memcpy(dest->GetBuffer() + (size_t(dest->GetYTable()[destRect->top + y]) + destRect->left) * 3,
               source->GetBuffer() + (size_t(source->GetYTable()[sourceRect->top + y]) + sourceRect->left) * 3,
               size_t(sourceRect->Width()) * 3);
}

// Copies a panel onto the sheet through PPoint and PSet, alpha dropped.
void Paste(CFrame* sheet, const CFrame& panel, int32_t x, int32_t y) {
    CColor c(0, 0, 0, 0);
    for (uint32_t py = 0; py < panel.GetHeight(); ++py)
        for (uint32_t px = 0; px < panel.GetWidth(); ++px) {
            panel.PPoint(panel.GetUpperLeftOffsetX() + int32_t(px), panel.GetUpperLeftOffsetY() + int32_t(py), &c);
            sheet->PSet(x + int32_t(px), y + int32_t(py), CColor(c.GetRed(), c.GetGreen(), c.GetBlue(), 255));
        }
}

// Primitives every depth shares: a fill, boxes (one inverted, one translucent),
// a fan of lines, dots and an erased corner.
void DrawCommon(CFrame* panel, const CColor& ground, const CColor& box, const CColor& line, const CColor& dot,
                const CColor& glass) {
    panel->Fill(ground);
    panel->FillBox(3, 3, 15, 12, box);
    const CRect inverted(30, 20, 18, 4);
    panel->FillBox(&inverted, box);
    panel->FillBox(8, 8, 26, 18, glass);
    for (int32_t i = 0; i <= 28; i += 4)
        panel->Line(0, 31, i, 20, line);
    panel->Line(31, 0, 20, 31, line);
    for (int32_t i = 0; i < 8; ++i)
        panel->PSet(2 + 3 * i, 1, dot);
    panel->Erase(26, 26, 40, 40);
}

void DrawPrimitiveSheet(CFrame* sheet) {
    sheet->Initialize(100, 68, 24);
    sheet->Fill(CColor(40, 40, 60, 255));

    // 24-bit directly on the sheet, then a palette box darkening part of it.
    CFrame* p24 = sheet;
    p24->SetUpperLeftOffset(-2, -2);
    DrawCommon(p24, CColor(90, 60, 30, 255), CColor(0, 200, 90, 255), CColor(255, 255, 0, 255),
               CColor(255, 255, 255, 255), CColor(255, 0, 0, 255));
    CPalette darken;
    darken.Allocate(kPaletteIndexLookup);
    darken.GetData()[128] = 64;
    p24->TransBox(0, 20, 14, 30, &darken);
    p24->SetUpperLeftOffset(0, 0);

    CFrame p16;
    p16.Initialize(32, 32, 16);
    DrawCommon(&p16, CColor(30, 60, 120, 255), CColor(240, 240, 240, 255), CColor(255, 128, 0, 255),
               CColor(0, 0, 0, 255), CColor(255, 0, 0, 100));
    CPalette brighten;
    brighten.Allocate(kPaletteIndexLookup);
    brighten.GetData()[128] = 255;
    p16.TransBox(0, 20, 14, 30, &brighten);
    Paste(sheet, p16, 34, 0);

    CFrame p32;
    p32.Initialize(32, 32, 32);
    DrawCommon(&p32, CColor(120, 30, 90, 255), CColor(0, 255, 255, 250), CColor(255, 255, 255, 128),
               CColor(255, 255, 0, 255), CColor(255, 255, 0, 100));
    p32.FillBox(0, 20, 14, 30, CColor(0, 0, 0, 5));   // too faint: nothing
    Paste(sheet, p32, 68, 0);

    CFrame p8;
    p8.Initialize(32, 32, 8);
    p8.SetUpperLeftOffset(-16, -16);
    p8.Fill8(40);
    p8.FillBox8(-13, -13, -1, -4, 220);
    p8.FillBox(14, 4, 2, -12, Indexed(150));
    for (int32_t i = 0; i <= 28; i += 4)
        p8.Line(-16, 15, i - 16, 4, Indexed(255));
    for (int32_t i = 0; i < 8; ++i) {
        p8.PSet8(3 * i - 14, -15, 250);
        p8.POr8(3 * i - 14, -14, 0x80);
    }
    CPalette invert;
    invert.Allocate(kPaletteIndexLookup);
    for (uint32_t i = 0; i < 256; ++i)
        invert.GetData()[i] = uint8_t(255 - i);
    p8.TransBox(-16, 4, -2, 14, &invert);
    p8.Erase(10, 10, 20, 20);
    Paste(sheet, p8, 0, 34);

    // The used area of a 32-bit shape, outlined.
    CFrame shape;
    shape.Initialize(32, 32, 32);
    shape.FillBox(9, 6, 14, 24, CColor(255, 200, 0, 255));
    shape.FillBox(14, 12, 25, 16, CColor(255, 100, 0, 200));
    shape.FillBox(0, 0, 32, 32, CColor(0, 0, 0, 0));  // below the threshold: no change
    CRect used;
    shape.GetNot0Rect(&used);
    Paste(sheet, shape, 34, 34);
    used.OffsetRect(34, 34);
    sheet->Box(used.left - 1, used.top - 1, used.right, used.bottom, CColor(255, 255, 255, 255));

    // A blit through the dispatch, clipped at the sheet's right and bottom edges.
    CFrame tile;
    tile.Initialize(16, 16, 24);
    tile.Fill(CColor(200, 0, 200, 255));
    tile.FillBox(4, 4, 12, 12, CColor(0, 0, 0, 255));
    tile.SetUpperLeftOffset(-8, -8);
    CSheetBlitType blitType;
    blitType.RegisterBlitFunction(24, 0, 24, 0, &CopyRows24);
    sheet->Blit(&tile, 76, 46, &blitType);
    sheet->Blit(&tile, 96, 64, &blitType);
}

TEST_F(GreyGamePalette, TheTestSheetMatchesTheGoldenPicture) {
    CFrame sheet;
    DrawPrimitiveSheet(&sheet);
    WriteTestPicture(&sheet, "images_primitives_sheet");
    EXPECT_EQ(CompareWithGolden(&sheet, "tests/images/golden/primitives_sheet.png"), "")
        << "see test-pictures/images_primitives_sheet.png";
}

} // namespace
