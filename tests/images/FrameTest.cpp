/*
 * Exercises CFrame, a pixel buffer whose rows are found through a table of per-row offsets counted
 * in pixels, together with its flags, shifts, upper-left offset, clipping rectangle and optional
 * palette. Most tests build a frame with Initialize or AttachBorrowedData and then read the state
 * back through getters. Pixel16 turns an (x, y) position into a 16-bit pixel address through that
 * row table. The palette test relies on the palette being a dynamic property that AllocatePalette
 * attaches and DeallocatePalette removes. The last static test sets the default depth back to 0 so
 * later tests read 8 again.
 */
#include "images/Frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "objects/DynamicProperty.h"
#include "objects/ObjectProperty.h"

namespace {

// Row offsets are added to a uint16_t pointer, so they count pixels, not bytes. For a 5-wide
// frame, (2, 3) is entry 15 plus 2, which is pixel 17 or byte 34.
uint16_t* Pixel16(CFrame& frame, uint32_t x, uint32_t y) {
    return reinterpret_cast<uint16_t*>(frame.GetBuffer()) + frame.GetYTable()[y] + x;
}



TEST(Frame, ANewFrameIsEmpty) {
    CFrame frame;
    EXPECT_EQ(frame.GetBuffer(), nullptr);
    EXPECT_EQ(frame.GetYTable(), nullptr);
    EXPECT_EQ(frame.GetBitDepth(), 0u);
    EXPECT_EQ(frame.GetFlags(), 0u);
    EXPECT_EQ(frame.GetScanWidth(), 0u);
    EXPECT_EQ(frame.GetPaletteIfAllocated(), nullptr);
    CRect clip;
    frame.GetClippingRect(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 0, 0));
}

TEST(Frame, SizesGiveScanLineTablesAndShifts) {
    // Each expected shift is the exponent of the largest power of two not above the size. For
    // example, 640 gives 512, so 9; 5 gives 4, so 2; 1 gives 0.
    struct Case { uint32_t width, height, depth; uint8_t shiftX, shiftY; uint32_t flags; };
    const Case cases[] = {
        { 1, 1, 8, 0, 0, kFrameDepth8 },
        { 640, 480, 16, 9, 8, kFrameDepth16 },
        { 3, 2, 24, 1, 1, kFrameDepth24 },
        { 1024, 5, 32, 10, 2, kFrameDepth32 },
    };
    for (const Case& c : cases) {
        CFrame frame;
        frame.Initialize(c.width, c.height, c.depth);
        EXPECT_EQ(frame.GetFlags(), c.flags);
        EXPECT_EQ(frame.GetBitDepth(), c.depth);
        EXPECT_EQ(frame.GetBytesPerPixel(), c.depth / 8);
        EXPECT_EQ(frame.GetShiftX(), c.shiftX) << c.width;
        EXPECT_EQ(frame.GetShiftY(), c.shiftY) << c.height;
        EXPECT_EQ(frame.GetScanWidth(), c.width);
        // The last row starts (height - 1) * width pixels in. For 640 by 480 that is 479 * 640 =
        // 306560.
        EXPECT_EQ(frame.GetYTable()[c.height - 1], (c.height - 1) * c.width);
        EXPECT_EQ(frame.GetYTable()[1], c.width);   // a one-row frame still has entry 1
        // The reported size is the object itself plus the tightly packed pixel bytes. For 640 by
        // 480 at 16 bits that is 614400 bytes more than the class size.
        EXPECT_EQ(frame.GetMemorySize(), CFrame::SGetClassInfo()->GetSize() + c.width * c.height * c.depth / 8);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(frame.GetBuffer()) % 64, 0u);    // pixels start on a cache line
    }
}

TEST(Frame, AllocatingTheSameSizeAgainKeepsThePixelsAndAnythingElseClearsThem) {
    CFrame frame;
    frame.Initialize(5, 4, 16);
    *Pixel16(frame, 2, 3) = 0xBEEF;
    // The offset is set only to show that a same-size Initialize resets it to zero even though the
    // pixels survive.
    frame.SetUpperLeftOffset(-7, 9);
    frame.Initialize(5, 4, 16);
    EXPECT_EQ(*Pixel16(frame, 2, 3), 0xBEEF);
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), 0);
    EXPECT_EQ(frame.GetUpperLeftOffsetY(), 0);
    EXPECT_EQ(frame.AllocateBits(5, 4, 16), 5u);    // the scan width

    struct Case { uint32_t width, height, depth; };
    // Each change alters exactly one of width, height or depth, so each one alone is shown to
    // clear the buffer.
    const Case changes[] = { { 6, 4, 16 }, { 5, 3, 16 }, { 5, 4, 32 } };
    for (const Case& c : changes) {
        frame.Initialize(5, 4, 16);
        // The 0xAB fill makes any byte that survives the resize show up as nonzero.
        memset(frame.GetBuffer(), 0xAB, 5 * 4 * 2);
        frame.Initialize(c.width, c.height, c.depth);
        const uint8_t* bits = frame.GetBuffer();
        const uint32_t bytes = c.width * c.height * c.depth / 8;
        EXPECT_EQ(std::vector<uint8_t>(bits, bits + bytes), std::vector<uint8_t>(bytes, 0)) << c.width << c.height << c.depth;
    }
}

TEST(Frame, AnUnknownDepthLeavesNoPixels) {
    CFrame frame;
    frame.Initialize(4, 3, 12);
    EXPECT_EQ(frame.GetBuffer(), nullptr);
    // Depth 12 sets none of the depth flags, yet the width is kept and a row table of zero offsets
    // is still built.
    EXPECT_EQ(frame.GetFlags() & kFrameDepthMask, 0u);
    EXPECT_EQ(frame.GetWidth(), 4u);
    ASSERT_NE(frame.GetYTable(), nullptr);
    EXPECT_EQ(frame.GetYTable()[2], 0u);
    EXPECT_EQ(frame.AllocateBits(4, 3, 12), 0u);
}

TEST(Frame, SizesBeyondSixteenBitsAreRefusedNotTruncated) {
    CFrame frame;
    frame.Initialize(8, 8, 8);
    // 65536 is one past the largest 16-bit value. The call fails, the earlier 8 by 8 buffer is
    // released, and width, height and depth all return to 0.
    EXPECT_EQ(frame.AllocateBits(65536, 2, 8), 0u);
    EXPECT_EQ(frame.GetBuffer(), nullptr);
    EXPECT_EQ(frame.GetWidth(), 0u);
    EXPECT_EQ(frame.GetHeight(), 0u);
    EXPECT_EQ(frame.GetBitDepth(), 0u);
    frame.Initialize(3, 70000, 32);
    EXPECT_EQ(frame.GetBuffer(), nullptr);
    EXPECT_EQ(frame.GetHeight(), 0u);
    // 65535 is the largest accepted side.
    frame.Initialize(65535, 1, 8);
    EXPECT_NE(frame.GetBuffer(), nullptr);
    EXPECT_EQ(frame.GetWidth(), 65535u);
}

TEST(Frame, OffsetsOutsideSixteenBitsAreRefused) {
    CFrame frame;
    frame.Initialize(10, 10, 8);
    // Both values are the 16-bit limits. Adding 1 to y would give 32768, so the add fails and
    // leaves both offsets as they were.
    EXPECT_TRUE(frame.SetUpperLeftOffset(-32768, 32767));
    EXPECT_FALSE(frame.AddToUpperLeftOffset(0, 1));
    EXPECT_FALSE(frame.SetUpperLeftOffset(40000, 0));
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), -32768);
    EXPECT_EQ(frame.GetUpperLeftOffsetY(), 32767);
    EXPECT_TRUE(frame.SetUpperLeftOffset(-3, 4));
    EXPECT_TRUE(frame.AddToUpperLeftOffset(1, 1));
    CRect clip;
    frame.GetClippingRect(&clip);
    // The clip runs from the offset to the offset plus the size. (-3, 4) plus (1, 1) is (-2, 5),
    // and adding 10 by 10 gives (8, 15).
    EXPECT_EQ(clip, CRect(-2, 5, 8, 15));
}

TEST(Frame, DeallocatingClearsDepthAndRunLengthBitsOnly) {
    CFrame frame;
    frame.Initialize(4, 4, 24);
    frame.SetUpperLeftOffset(2, 3);
    frame.DeallocateBits();
    EXPECT_EQ(frame.GetBuffer(), nullptr);
    EXPECT_EQ(frame.GetYTable(), nullptr);
    EXPECT_EQ(frame.GetFlags(), 0u);
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), 2);
    EXPECT_EQ(frame.GetShiftX(), 2);                 // shifts stay until the next SetStates
}

// The frame is on the heap so that it can be deleted while the lent pixels and table are still
// alive, which lets the test check afterwards that they were not written.
TEST(Frame, BorrowedDataIsNeverFreedButThePaletteIs) {
    std::vector<uint8_t> pixels(6 * 2, 0x11);
    uint32_t table[2] = { 0, 6 };
    CFrame* frame = new CFrame;
    frame->AttachBorrowedData(pixels.data(), table, 6, 2, kFrameDepth8 | 0x1000);
    EXPECT_TRUE(frame->IsBorrowed());
    EXPECT_EQ(frame->GetScanWidth(), 6u);
    // The shift comes from the lent width 6, and the largest power of two not above 6 is 4, so the
    // shift is 2.
    EXPECT_EQ(frame->GetShiftX(), 2);
    frame->CompactMemory();
    EXPECT_EQ(frame->GetBuffer(), pixels.data());
    frame->AllocatePalette();
    frame->Initialize(6, 2, 8);                       // new pixels of its own, the lent ones untouched
    EXPECT_NE(frame->GetBuffer(), pixels.data());
    EXPECT_FALSE(frame->IsBorrowed());
    EXPECT_EQ(frame->GetBuffer()[0], 0);
    frame->AttachBorrowedData(pixels.data(), table, 6, 2, kFrameDepth8);
    delete frame;                                     // a leak of the palette would fail the run
    EXPECT_EQ(pixels[5], 0x11);
    EXPECT_EQ(table[1], 6u);
}

TEST(Frame, RunLengthFramesCountTheirBlocks) {
    // The first byte of each block, 12 and 6, equals that block's length. The expected memory size
    // adds both counts plus 4 * 2 to the class size.
    std::vector<uint8_t> main = { 12, 0, 0, 0, 0x84, 0x84, 0x84, 0x84, 0, 0, 0, 0 };
    std::vector<uint8_t> layer = { 6, 0, 0, 0, 0x84, 0x84 };
    uint32_t table[2] = { 4, 5 };
    CFrame frame;
    frame.AttachBorrowedData(main.data(), table, 4, 2, kFrameRLEAlpha | kFrameDepth16);
    frame.AttachBorrowedLayer(0x80, layer.data(), table);
    EXPECT_TRUE(frame.IsRunLength());
    EXPECT_EQ(frame.GetMemorySize(), CFrame::SGetClassInfo()->GetSize() + 12 + 6 + 4 * 2);
}

TEST(Frame, CompactingAPlainFrameKeepsItsPixels) {
    CFrame frame;
    frame.Initialize(3, 3, 32);
    // 3 by 3 pixels at 4 bytes each is 36 bytes, so index 35 is the last byte of the buffer.
    frame.GetBuffer()[35] = 77;
    frame.CompactMemory();
    EXPECT_EQ(frame.GetBuffer()[35], 77);
}

TEST(Frame, ThePaletteIsTheDynamicPropertyPalette) {
    CPObjectProperty* property = CFrame::GetPaletteProperty();
    EXPECT_STREQ(property->GetName(), "Palette");
    EXPECT_EQ(CFrame::SGetClassInfo()->GetDynamicPropertyRegistry()->FindPropertyByName("Palette"), property);
    EXPECT_TRUE(property->IsRegisteredForUseOn(CFrame::SGetClassInfo()));

    CFrame frame;
    EXPECT_FALSE(property->IsOn(&frame));
    CPaletteHolder* holder = frame.AllocatePalette();
    EXPECT_TRUE(property->IsOn(&frame));
    // A second AllocatePalette returns the holder that already exists rather than making another.
    EXPECT_EQ(frame.AllocatePalette(), holder);
    EXPECT_EQ(frame.GetPaletteIfAllocated(), holder->GetPalette());
    EXPECT_FALSE(frame.HasPalette());                 // the surface default is kept

    CPalette palette;
    palette.Allocate(kPaletteRGB);
    palette.SetColorIndex(4, 1, 2, 3);
    frame.SetPalette(&palette);
    // SetPalette copies the entries; the next check shows they end up in storage separate from the
    // source.
    EXPECT_FALSE(*frame.GetPaletteIfAllocated() != palette);
    EXPECT_NE(frame.GetPaletteIfAllocated()->GetData(), palette.GetData());

    CFrame other;
    other.Initialize(1, 1, 8);
    // The source frame has a palette but no pixels, and the copy still carries the palette across.
    other.CopyBitsAndPalette(&frame);
    ASSERT_NE(other.GetPaletteIfAllocated(), nullptr);
    EXPECT_FALSE(*other.GetPaletteIfAllocated() != palette);

    frame.DeallocatePalette();
    EXPECT_FALSE(property->IsOn(&frame));
    EXPECT_EQ(frame.GetPaletteIfAllocated(), nullptr);
}

TEST(Frame, AFrameIsCreatedByItsClassName) {
    // The class is looked up by name in the global class list; the file and line are passed to
    // New.
    CObject* object = GetClassInfoList().New("CFrame", __FILE__, __LINE__);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(TemplateSafeCast<CFrame>(object), nullptr);
    EXPECT_NE(TemplateSafeCast<CFrameInterface>(object), nullptr);
    EXPECT_EQ(CFrame::SGetClassInfo()->GetpBaseClassClassInfo(), CFrameInterface::SGetClassInfo());
    delete object;
}

TEST(Frame, TheDefaultGraphicDepthReadsEightUntilSet) {
    EXPECT_EQ(CFrame::GetDefaultGraphicBitDepth(), 8u);
    CFrame::SetDefaultGraphicBitDepth(16);
    EXPECT_EQ(CFrame::GetDefaultGraphicBitDepth(), 16u);
    // Writing 0 through the reference puts the static back in its unset state, which reads as 8.
    // This keeps the changed default from reaching later tests.
    CFrame::GetReferenceToDefaultGraphicBitDepth() = 0;
    EXPECT_EQ(CFrame::GetDefaultGraphicBitDepth(), 8u);
    EXPECT_TRUE(CFrame::GetDoCompression());
    EXPECT_FALSE(CFrame::GetForceLossLess());
    EXPECT_EQ(CFrame::GetSingleFrameLossyQuality0To100(), 65u);
}

TEST(Frame, ErasingARectangleClipsItToTheFrame) {
    CFrame frame;
    frame.Initialize(4, 3, 16);
    // With offset (-1, -1), frame coordinate c lands on pixel c + 1.
    frame.SetUpperLeftOffset(-1, -1);
    memset(frame.GetBuffer(), 0xFF, 4 * 3 * 2);
    // Mapped through the offset, x runs from -4 to 2 and is clipped to 0, and y runs from 1 to 11
    // and is clipped to the 3 rows, with the right and bottom edges exclusive.
    const CRect rect(-5, 0, 1, 10);                   // pixels x 0..1, rows 1..2
    frame.Erase(&rect);
    EXPECT_EQ(*Pixel16(frame, 0, 0), 0xFFFF);
    EXPECT_EQ(*Pixel16(frame, 1, 1), 0);
    EXPECT_EQ(*Pixel16(frame, 0, 2), 0);
    EXPECT_EQ(*Pixel16(frame, 2, 2), 0xFFFF);
    // Erase with no rectangle clears every pixel.
    frame.Erase();
    EXPECT_EQ(*Pixel16(frame, 3, 0), 0);
}



} // namespace
