// Fonts over the game's own TrueType face: glyph state, metrics, where each
// glyph of a printed line lands (read off a recording surface), word and
// margin wrapping with its cache, the settings, the sample fonts of the data
// folder and a printed page compared with its golden picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "images/FreeTypeInternal.h"
#include "tests/common/FakeSurface.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/images/FontFixture.h"

namespace {

// The destination rectangles of the blits a surface recorded, in order.
std::vector<CRect> Blits(const CFakeSurface& surface) {
    // sscanf returns 8 only for a blit record. Line, erase and other records are skipped, and the
    // rectangles keep the order they were recorded in.
    std::vector<CRect> rects;
    for (const std::string& call : surface.m_Calls) {
        CRect s, d;
        if (sscanf(call.c_str(), "Blit %d,%d,%d,%d to %d,%d,%d,%d", &s.left, &s.top, &s.right, &s.bottom, &d.left,
                   &d.top, &d.right, &d.bottom) == 8)
            rects.push_back(d);
    }
    return rects;
}

// At 2000 x 2000, none of the prints in these tests is clipped.
CFakeSurface Wide() {
    return CFakeSurface(0x40, 16, 2000, 2000);
}

// Any visible pixel's colour of a glyph, whatever form the glyph is kept in.
bool InkColour(const CFrame* glyph, CColor* out) {
    // Pixels are scanned in row order. The upper-left offset is added because PPoint takes
    // coordinates in the glyph's offset space. The first pixel with alpha above 128 and some
    // colour wins; a glyph with none gives false.
    for (uint32_t y = 0; y < glyph->GetHeight(); ++y)
        for (uint32_t x = 0; x < glyph->GetWidth(); ++x) {
            CColor c(0, 0, 0, 0);
            const int32_t sx = int32_t(x) + glyph->GetUpperLeftOffsetX(), sy = int32_t(y) + glyph->GetUpperLeftOffsetY();
            if (glyph->PPoint(sx, sy, &c) && c.GetAlpha() > 128 && (c.GetRed() | c.GetGreen() | c.GetBlue())) {
                *out = c;
                return true;
            }
        }
    return false;
}

} // namespace

class FontTest : public FontFixture {};

// ---------------------------------------------------------------------------
// Glyph state

TEST_F(FontTest, TheGlyphTableGrowsToTheCodeAskedForAndRefusesCodesBeyond16Bits) {
    CFont font;
    // The table starts at 256 entries and grows to code + 1 when a larger code is asked for.
    EXPECT_EQ(font.GetGlyphTableSize(), 256u);
    font.GetFrame(1000u);
    EXPECT_EQ(font.GetGlyphTableSize(), 1001u);
    EXPECT_NE(font.GetFrame(65u), nullptr);
    EXPECT_EQ(font.GetGlyphTableSize(), 1001u);             // never shrinks
    // 0xFFFFFFFF + 1 wraps to 0 in 32 bits, so this code is refused and the table is left as it
    // was.
    EXPECT_EQ(font.GetFrame(0xFFFFFFFFu), nullptr);         // would wrap the table's size to 0
    EXPECT_EQ(font.GetFrame(0x10000u), nullptr);            // the face takes 16-bit characters
    EXPECT_EQ(font.GetGlyphTableSize(), 1001u);
    EXPECT_EQ(font.GetFrame(static_cast<unsigned short>(65)), font.GetFrame('A'));
    // A signed char 0xE9 would be negative. It must act as code 233.
    EXPECT_EQ(font.GetFrame(static_cast<char>(0xE9)), font.GetFrame(0xE9u));   // a char is its unsigned byte
}

TEST_F(FontTest, GlyphsEndRunLengthEncodedAtTheDefaultDepthWithTheirOffset) {
    CFont font;
    CFrame* glyph = font.GetFrame('g');
    ASSERT_NE(glyph, nullptr);
    CFreeTypeInternal* face = font.GetFace()->GetInternal();
    // FreeType metrics are in 26.6 fixed point, so >> 6 gives whole pixels, and the descender is
    // negative. For example, descender -192 gives desc 3 and an expected offset of -2.
    const int desc = int((-face->GetFace()->size->metrics.descender) >> 6);
    EXPECT_EQ(glyph->GetUpperLeftOffsetY(), 1 - desc);
    EXPECT_TRUE(glyph->IsRunLength());
    EXPECT_EQ(glyph->GetFlags() & kFrameRLEMask, uint32_t(kFrameRLEAlpha));
    // The fixture's default depth is 16 bits, so glyphs are kept run-length encoded with alpha.
    EXPECT_EQ(glyph->GetBitDepth(), 16u);
}

TEST_F(FontTest, AllCapitalsShareOneGlyphForBothCases) {
    CFont font;
    font.SetGeneratedAllCaps(true);
    EXPECT_EQ(font.GetFrame('a'), font.GetFrame('A'));
    EXPECT_EQ(font.GetWidth("abc"), font.GetWidth("ABC"));
}

TEST_F(FontTest, SettingsThatShapeGlyphsRenderThemAgainButTheColourDoesNot) {
    CFont font;
    CFrame* white = font.GetFrame('A');
    ASSERT_NE(white, nullptr);
    // This is the width at the default size, compared after the size becomes 24.
    const uint32_t width12 = white->GetWidth();
    // The alpha of 80 given here is not kept. The stored colour reads back with alpha 255, as
    // checked below.
    font.SetGeneratedColor(CColor(255, 0, 0, 80));
    EXPECT_EQ(font.GetFrame('A'), white);                   // glyphs already made keep their colour
    CColor ink(0, 0, 0, 0);
    ASSERT_TRUE(InkColour(white, &ink));
    EXPECT_EQ(ink.GetGreen(), 255u);
    ASSERT_TRUE(InkColour(font.GetFrame('B'), &ink));       // later glyphs take the new one
    EXPECT_GT(ink.GetRed(), 200u);
    EXPECT_LT(ink.GetGreen(), 40u);
    EXPECT_EQ(font.GetGeneratedColor().GetAlpha(), 255u);   // glyphs are opaque in their colour

    struct CCase { const char* m_Property; const char* m_Value; };
    const CCase changes[] = { {"Point Size", "24"}, {"Font Family", "Bold.ttf"}, {"Generate All Caps", "1"} };
    // Before each change, GetFrame recreates the face and a glyph, so each flush can be seen.
    for (const CCase& change : changes) {
        SCOPED_TRACE(change.m_Property);
        ASSERT_NE(font.GetFrame('A'), nullptr);
        ASSERT_NE(font.GetFace(), nullptr);
        font.SetPropertyFromAscii(change.m_Property, change.m_Value, nullptr);
        EXPECT_EQ(font.GetFace(), nullptr);                 // flushed: face and glyphs go
    }
    EXPECT_EQ(font.GetPointSize(), 24.0f);
    // After the size goes from 12 to 24, the glyph is rendered again and is wider.
    EXPECT_GT(font.GetFrame('A')->GetWidth(), width12);
    CJString family;
    font.GetPropertyAsAscii(font.GetClassInfo()->FindProperty("Font Family", nullptr), family);
    EXPECT_STREQ(family.GetCharPtr(), "Bold.ttf");
}

TEST_F(FontTest, ScalingIsAlwaysFromTheSizeFirstScaled) {
    CFont font;
    // The factor always applies to the size held when scaling first happened (12). Two calls with
    // 2 give 24, not 48, and 0.5 then gives 6, not 12.
    EXPECT_EQ(font.SetScalingFactorForOutlines(2.0f), 24.0f);
    EXPECT_EQ(font.SetScalingFactorForOutlines(2.0f), 24.0f);
    EXPECT_EQ(font.GetPointSize(), 24.0f);
    EXPECT_EQ(font.SetScalingFactorForOutlines(0.5f), 6.0f);
    CJString text;
    font.GetPropertyAsAscii(font.GetClassInfo()->FindProperty("Point Size", nullptr), text);
    EXPECT_STREQ(text.GetCharPtr(), "6");
}

TEST_F(FontTest, PropertiesComeFromTextAndCopySettingsTakesSizeColourAndCapitals) {
    CFont font;
    CJString text("CFont\n{\n\tPoint Size=20\n\tGenerated Color=10,20,30,255\n\tGenerate All Caps=1\n"
                  "\tBlit Type=Normal\n}\n");
    EXPECT_EQ(font.BuildFromPropertiesText(&text), 1);
    EXPECT_EQ(font.GetPointSize(), 20.0f);
    EXPECT_TRUE(font.GetGeneratedAllCaps());
    EXPECT_EQ(font.GetGeneratedColor().GetBlue(), 30u);
    EXPECT_EQ(font.GetBlitType(), static_cast<CBlitType*>(&BlitNormal));
    CFont copy;
    copy.CopySettings(&font);
    EXPECT_EQ(copy.GetPointSize(), 20.0f);
    EXPECT_TRUE(copy.GetGeneratedAllCaps());
    EXPECT_EQ(copy.GetGeneratedColor().GetRed(), 10u);
    // Blit type is not among the copied settings, so the copy keeps its default of BlitTrans.
    EXPECT_EQ(copy.GetBlitType(), static_cast<CBlitType*>(&BlitTrans));    // not copied
}

// ---------------------------------------------------------------------------
// Metrics

TEST_F(FontTest, LinePitchIsAscenderPlusOneLessDescender) {
    CFont font;
    font.SetPointSize(20.0f);
    EXPECT_EQ(font.GetHeight(), 20u);
    font.SetPointSize(12.5f);
    // GetHeight is the point size rounded up, so 12.5 gives 13.
    EXPECT_EQ(font.GetHeight(), 13u);                       // rounded up
    const int32_t pitch = font.GetHeightBetweenBottomAndTopLine();
    const FT_Size_Metrics& metrics = font.GetFace()->GetInternal()->GetFace()->size->metrics;
    const int32_t asc = int32_t(metrics.ascender >> 6), desc = int32_t((-metrics.descender) >> 6);
    EXPECT_EQ(int32_t(font.GetHeightWithoutDecenders()), asc);
    // For example, ascender 10 and descender 3 give a pitch of 8.
    EXPECT_EQ(pitch, asc + 1 - desc);
    // GetHeightMultiLine adds the spacing after every line, the last included: two lines cost 2 x
    // (pitch + 2).
    EXPECT_EQ(font.GetHeightMultiLine("one\ntwo", 2), 2 * (pitch + 2));
    // The lowest inked row over a text: descenders reach lower than capitals.
    EXPECT_GT(font.GetHeight("gj"), font.GetHeight("AB"));
    EXPECT_LE(font.GetHeight("gj"), font.GetFrame('g')->GetHeight());
    // GetHeight(text) is the lowest inked row of the text, so an empty text gives 0.
    EXPECT_EQ(font.GetHeight(""), 0u);
}

TEST_F(FontTest, ControlCodesBelow20HaveNoWidthAndDrawNothing) {
    CFont font;
    // Codes 1 and 0x13 add no width. The count of 2 measures only the first two characters.
    EXPECT_EQ(font.GetWidth("a\x01\x13" "b"), font.GetWidth("ab"));
    EXPECT_EQ(font.GetWidth("abc", 2), font.GetWidth("ab"));
    const unsigned short wide[] = { 'a', 0x2, 0x416, 0 };
    // In the wide string, 0x2 is skipped and 0x416 is measured by its own glyph.
    EXPECT_EQ(font.GetWidth(CJString(wide)), font.GetWidth('a') + font.GetWidth(0x416u));
    EXPECT_EQ(font.GetCharacter(19), nullptr);
    // The multi-line width is that of the widest line.
    EXPECT_EQ(font.GetWidthMultiLine("i\nWWW\nii"), font.GetWidth("WWW"));
    CFakeSurface surface = Wide();
    font.Print(&surface, 10, 10, "a\x01" "b", kJustifyLeft, 0);
    font.Print(&surface, 10, 40, CJString(wide), kJustifyLeft, 0);
    const std::vector<CRect> blits = Blits(surface);
    // There are four blits: "a" and "b" from the first print, and 'a' and 0x416 from the second.
    // Control codes draw nothing.
    ASSERT_EQ(blits.size(), 4u);
    EXPECT_EQ(blits[1].left, 10 + int(font.GetWidth('a')));   // b follows a directly
    // Codes 0x14 and 0x1F are not counted as visible, which leaves only "ab".
    EXPECT_EQ(StrLenOfVisibleChars(CJString("\x14" "ab\x1F")), 2u);
}

TEST_F(FontTest, FixedAdvanceCentresEachGlyphInItsCellRoundingTowardZero) {
    CFont font;
    // A cell wider and a cell narrower than the glyph, each by an odd amount.
    const char* const candidates = "ilj.,:;!|'1tfrIJ";
    // The search looks for a glyph whose width differs from 'W's by an odd amount, so that halving
    // the difference must round.
    unsigned narrowCell = 0, glyph = 'W';
    for (const char* c = candidates; *c && !narrowCell; ++c)
        if ((int(font.GetWidth('W')) - int(font.GetWidth(unsigned(*c)))) % 2)
            narrowCell = unsigned(*c);
    ASSERT_NE(narrowCell, 0u) << "no narrow glyph an odd width away from 'W'";
    const int wide = int(font.GetWidth('W')), narrow = int(font.GetWidth(narrowCell));
    struct CCase { unsigned m_Cell; unsigned m_Glyph; int m_Shift; };
    // The shift is (cell - glyph) / 2 with C++ division, which truncates toward zero. With 'W' 11
    // and 'i' 4 wide, a difference of 7 gives +3, and -7 gives -3 rather than -4.
    const CCase cases[] = {
        { 'W', narrowCell, (wide - narrow - 1) / 2 },           // positive: down
        { narrowCell, glyph, -((wide - narrow - 1) / 2) },      // negative: up, toward zero
    };
    for (const CCase& test : cases) {
        CFakeSurface surface = Wide();
        const char text[] = { char(test.m_Glyph), char(test.m_Glyph), 0 };
        // The last argument names the glyph whose width is the fixed advance. The second glyph
        // lands one cell width after the first.
        font.Print(&surface, 100, 0, text, kJustifyLeft, test.m_Cell);
        const std::vector<CRect> blits = Blits(surface);
        ASSERT_EQ(blits.size(), 2u);
        const int cell = int(font.GetWidth(test.m_Cell));
        EXPECT_EQ(blits[0].left, 100 + test.m_Shift) << "cell '" << char(test.m_Cell) << "'";
        EXPECT_EQ(blits[1].left, 100 + cell + test.m_Shift);
    }
}

// On a 32-bit surface the transparent blit changes nothing where a glyph's
// alpha is 0, so a print blits only each glyph's inked part: the surface must
// end as it ends when every glyph is blitted whole, at full and at lowered
// opacity, and where the clip cuts glyphs on every side.
TEST_F(FontTest, PrintsOnThirtyTwoBitsLeaveWhatWholeGlyphsLeave) {
    // At 32 bits glyphs stay plain frames, so they can be blitted whole by hand.
    CFrame::SetDefaultGraphicBitDepth(32);
    CFont font;
    const char text[] = "Wide brick jig @%& Qy_|";
    struct CCase { const char* m_Name; int m_X, m_Y; float m_Opacity; } const cases[] = {
        { "inside", 4, 6, 1.0f },
        { "faded", 4, 6, 0.4f },
        { "cut on the left and at the top", -9, -5, 1.0f },
        { "cut on the right and at the bottom", 120, 14, 1.0f },
    };
    const float saved = BlitTrans.GetOpacity();
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.m_Name);
        CFrame printed, whole, untouched;
        for (CFrame* frame : { &printed, &whole, &untouched }) {
            // All three frames get the same byte pattern, which varies with x, y and channel, so
            // any write shows.
            frame->Initialize(160, 24, 32);
            for (uint32_t y = 0; y < 24; ++y)
                for (uint32_t x = 0; x < 160; ++x) {
                    uint8_t* p = frame->GetBuffer() + (size_t(frame->GetYTable()[y]) + x) * 4;
                    for (uint32_t k = 0; k < 4; ++k)
                        p[k] = uint8_t(x * 7 + y * 29 + k * 83);
                }
        }
        // The opacity is set on the shared BlitTrans for both the print and the hand blits, then
        // restored.
        BlitTrans.SetOpacity(test.m_Opacity);
        font.Print(&printed, test.m_X, test.m_Y, text);
        // The pen advances by each glyph's full width, which is where Print is expected to place
        // them.
        int pen = test.m_X;
        for (const char* c = text; *c; ++c) {
            CFrame* glyph = font.GetFrame(*c);
            ASSERT_NE(glyph, nullptr);
            ASSERT_FALSE(glyph->IsRunLength());
            whole.Blit(glyph, pen, test.m_Y, &BlitTrans);
            pen += int(glyph->GetWidth());
        }
        BlitTrans.SetOpacity(saved);
        // The byte count reaches the end of the last row, so the whole buffers are compared.
        const size_t bytes = size_t(printed.GetYTable()[23] + 160) * 4;
        EXPECT_EQ(memcmp(printed.GetBuffer(), whole.GetBuffer(), bytes), 0);
        // In the cut cases too, some part of the text must land on the frame.
        EXPECT_NE(memcmp(printed.GetBuffer(), untouched.GetBuffer(), bytes), 0);   // the text is there
    }
}

TEST_F(FontTest, JustificationPlacesTheTextAgainstX) {
    CFont font;
    const int cell = int(font.GetWidth('0'));
    const int width = int(font.GetWidth("Score"));
    struct CCase { CJustification m_Justification; const char* m_Text; unsigned m_Fixed; int m_Left; };
    const CCase cases[] = {
        { kJustifyLeft, "Score", 0, 300 },
        { kJustifyCenter, "Score", 0, 300 - width / 2 },
        { kJustifyRight, "Score", 0, 300 - width },
        { kJustifyRight, "123", '0', 300 - 3 * cell },
        // 20..31 are drawn but do not count as visible for the fixed width.
        { kJustifyRight, "\x14" "12", '0', 300 - 2 * cell },
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.m_Text);
        CFakeSurface surface = Wide();
        font.Print(&surface, 300, 50, test.m_Text, test.m_Justification, test.m_Fixed);
        const std::vector<CRect> blits = Blits(surface);
        // There is one blit per character, "\x14" included, since codes from 20 up are drawn.
        ASSERT_EQ(blits.size(), strlen(test.m_Text));
        const int first = int(font.GetWidth(unsigned(static_cast<unsigned char>(test.m_Text[0]))));
        // With a fixed advance, the first glyph sits centred in its cell, offset by (cell - width)
        // / 2.
        const int shift = test.m_Fixed ? (cell - first) / 2 : 0;
        EXPECT_EQ(blits[0].left, test.m_Left + shift);
        // A glyph's top is the print y plus its upper-left y offset.
        EXPECT_EQ(blits[0].top, 50 + font.GetFrame(unsigned(static_cast<unsigned char>(test.m_Text[0])))
                                         ->GetUpperLeftOffsetY());
        if (test.m_Justification == kJustifyRight && !test.m_Fixed) {
            EXPECT_EQ(blits.back().right, 300);             // a right-justified text ends at x
        }
    }
    CFakeSurface numbers = Wide();
    // -1234 prints five glyphs, the minus sign included. Right justification ends the last one at
    // x 40.
    font.Print(&numbers, 40, 0, -1234, kJustifyRight);
    ASSERT_EQ(Blits(numbers).size(), 5u);
    EXPECT_EQ(Blits(numbers).back().right, 40);
}

TEST_F(FontTest, UnderlineRunsUnderTheJustifiedTextAndEraseClearsItsBox) {
    CFont font;
    const int width = int(font.GetWidth("Menu"));
    CFakeSurface surface = Wide();
    font.TurnOnUnderlining();
    font.Print(&surface, 200, 30, "Menu", kJustifyCenter, 0);
    font.Print(&surface, 200, 60, "", kJustifyCenter, 0);
    font.TurnOffUnderlining();
    font.Print(&surface, 200, 90, "Menu", kJustifyCenter, 0);
    const int left = 200 - width / 2;
    // The underline lies GetHeight below the print y, spans the centred text's width and is white.
    // It is recorded before the glyph blits.
    const int under = 30 + int(font.GetHeight());
    const std::string line = "Line " + std::to_string(left) + "," + std::to_string(under) + "-" +
                             std::to_string(left + width) + "," + std::to_string(under) + " #ffffff";
    ASSERT_FALSE(surface.m_Calls.empty());
    EXPECT_EQ(surface.m_Calls[0], line);
    int lines = 0;
    for (const std::string& call : surface.m_Calls)
        lines += call.rfind("Line", 0) == 0;
    // The empty text and the print after underlining is turned off draw no line.
    EXPECT_EQ(lines, 1);
    CFakeSurface erased = Wide();
    font.Erase(&erased, 200, 30, "Menu", kJustifyRight);
    font.Erase(&erased, 200, 30, 77, kJustifyLeft);
    ASSERT_EQ(erased.m_Calls.size(), 2u);
    // A right-justified erase covers the box from x - width to x, one GetHeight tall. The number
    // 77 is erased rightward from x.
    EXPECT_EQ(erased.m_Calls[0], "Erase " + CFakeSurface::Rect(CRect(200 - width, 30, 200, 30 + int(font.GetHeight()))));
    EXPECT_EQ(erased.m_Calls[1],
              "Erase " + CFakeSurface::Rect(CRect(200, 30, 200 + int(font.GetWidth("77")), 30 + int(font.GetHeight()))));
}

TEST_F(FontTest, PrintMultiLineStepsOneLinePitchPerPieceBlankOnesIncluded) {
    CFont font;
    const int pitch = font.GetHeightBetweenBottomAndTopLine();
    CFakeSurface surface = Wide();
    int after = 0;
    // The pieces are "A", "" and "B". The trailing line feed adds none, and the blank piece still
    // takes a pitch plus the spacing.
    EXPECT_EQ(font.PrintMultiLine(&surface, 5, 100, "A\n\nB\n", 3, kJustifyLeft, &after), 3);
    EXPECT_EQ(after, 100 + 3 * (pitch + 3));
    const std::vector<CRect> blits = Blits(surface);
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[1].top - blits[0].top, 2 * (pitch + 3));
}

// ---------------------------------------------------------------------------
// Wrapping

TEST_F(FontTest, WrapToBufferTakesWholeWordsThatLeaveTheLineNarrowerThanTheWidth) {
    // WrapToBuffer returns the characters consumed and appends the line to what the buffer already
    // holds. That is why each expected line follows "[".
    CFont font;
    auto w = [&](const char* text) { return font.GetWidth(text); };
    struct CCase {
        const char* m_Name;
        const char* m_Text;
        uint32_t    m_Width;
        bool        m_BreakWords;
        uint32_t    m_Consumed;
        const char* m_Line;
    };
    // A line must be strictly narrower than the width: w("abcd") fails and w("abcd") + 1 fits. A
    // word takes its space with it, so "ab " consumes 3, yet the line holds "ab". A consumed line
    // feed is not copied.
    const CCase cases[] = {
        { "room for the first word and its space", "ab cd", w("ab ") + 1, false, 3, "ab" },
        { "both words", "ab cd", w("ab cd") + 1, false, 5, "ab cd" },
        { "a word exactly the width does not fit", "abcd", w("abcd"), false, 0, "" },
        { "one pixel more and it does", "abcd", w("abcd") + 1, false, 4, "abcd" },
        { "a final line feed adds no width", "ab\ncd", w("ab") + 1, false, 3, "ab" },
        { "a line feed ends the line", "ab\ncd ef", 1000, false, 3, "ab" },
        { "a long word is cut when words may break", "abcdef", w("abc") + 1, true, 3, "abc" },
        { "and left whole when they may not", "abcdef", w("abc") + 1, false, 0, "" },
        { "the cut stays inside the first word", "ab cdefgh", w("ab") + 1, true, 2, "ab" },
        { "too narrow for one character", "abc", 1, true, 0, "" },
        { "empty", "", 100, true, 0, "" },
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.m_Name);
        const CJString text(test.m_Text);
        CJString line("[");
        EXPECT_EQ(font.WrapToBuffer(&text, test.m_Width, &line, test.m_BreakWords), test.m_Consumed);
        EXPECT_EQ(std::string(line.GetCharPtr()), std::string("[") + test.m_Line);
        EXPECT_EQ(font.WrapToBuffer(&text, test.m_Width, nullptr, test.m_BreakWords), test.m_Consumed);
    }
}

TEST_F(FontTest, WrappingHelpersSplitTextTheSameWay) {
    CFont font;
    const int pitch = font.GetHeightBetweenBottomAndTopLine();
    // A word carries its space: "cd " must fit, not "cd".
    const uint32_t width = font.GetWidth("ab cd ") + 1;
    // "ab cd " fits the width but "ab cd ef " does not, so the break comes before "ef".
    EXPECT_STREQ(font.InsertNewLineCharsToWrapToBuffer("ab cd ef gh", width).GetCharPtr(), "ab cd\nef gh");
    EXPECT_STREQ(font.InsertNewLineCharsToWrapToBuffer("ab\ncd", 1000).GetCharPtr(), "ab\ncd");
    EXPECT_EQ(font.NumStringsIfWrapped("ab cd ef gh", width), 2u);
    EXPECT_EQ(font.NumStringsIfWrapped("", width), 0u);
    // Without a surface the height is still returned. The lines "ab cd", "ef gh" and "ij" make 3 x
    // (pitch + 1).
    EXPECT_EQ(font.PrintWrap(nullptr, 0, 0, "ab cd ef gh ij", width, 1, kJustifyLeft), 3 * (pitch + 1));
    // A long word is cut between characters.
    EXPECT_EQ(font.PrintWrap(nullptr, 0, 0, "abcdefgh", font.GetWidth("abcd") + 1, 0, kJustifyLeft), 2 * pitch);

    // An indent for the first line only, then the full width.
    CFakeSurface surface = Wide();
    const int indent = int(font.GetWidth("ab "));
    // Only the first line is narrowed by the indent, which leaves room for "ab" but not "cd". 'c',
    // the third blit, starts the full-width second line at x 10.
    const int height = font.PrintWrapIndented(&surface, 10, 0, "ab cd ab cd", width, uint32_t(indent), 1, 0,
                                              kJustifyLeft);
    const std::vector<CRect> blits = Blits(surface);
    ASSERT_FALSE(blits.empty());
    EXPECT_EQ(blits[0].left, 10 + indent);
    // The returned height, less one pitch, is the distance from the first line's glyphs to the
    // last line's.
    EXPECT_EQ(blits.back().top - blits[0].top, height - pitch);
    EXPECT_EQ(blits[2].left, 10);                           // "ab" alone fitted the indented line
}

TEST_F(FontTest, MarginWrappingLeavesANarrowerFirstLineEmptyForALongWord) {
    CFont font;
    const uint32_t word = font.GetWidth("abcdefgh");
    // The following lines hold the word; the first line, 10 pixels narrower, does not.
    const uint32_t width = word + 1;
    uint32_t maxEdge = 0, lastEdge = 0;
    // The first line has a left margin of 10 and the following lines have none. The word fits only
    // the following lines, so the first line stays empty and two lines result.
    EXPECT_EQ(font.GetNumLinesWrappedWithMargins("abcdefgh", width, 0, kJustifyLeft, 10, 0, kJustifyLeft, 0, 0,
                                                 &maxEdge, &lastEdge), 2);
    EXPECT_EQ(lastEdge, word);
    EXPECT_EQ(maxEdge, word);
    CFakeSurface surface = Wide();
    int y = 40;
    EXPECT_EQ(font.PrintWrappedWithMargins(&surface, 0, &y, "abcdefgh", width, 2, kJustifyLeft, 10, 0, kJustifyLeft,
                                           0, 0), 2);
    const int pitch = font.GetHeightBetweenBottomAndTopLine();
    // Two lines, each a pitch plus the spacing of 2, advance the y passed in.
    EXPECT_EQ(y, 40 + 2 * (pitch + 2));
    const std::vector<CRect> blits = Blits(surface);
    // All eight letters are drawn, the first of them on the second line.
    ASSERT_EQ(blits.size(), 8u);
    EXPECT_EQ(blits[0].top, 40 + pitch + 2 + font.GetFrame('a')->GetUpperLeftOffsetY());   // on the second line
    // With equal widths the same word is cut instead.
    EXPECT_GT(font.GetNumLinesWrappedWithMargins("abcdefgh", width - 10, 0, kJustifyLeft, 0, 0, kJustifyLeft, 0, 0,
                                                 nullptr, nullptr), 1);
}

TEST_F(FontTest, MarginWrappingPlacesEachLineByItsJustificationWithinItsMargins) {
    CFont font;
    const uint32_t width = 300;
    struct CCase { CJustification m_Justification; uint32_t m_Left; uint32_t m_Right; };
    const CCase cases[] = { {kJustifyLeft, 20, 30}, {kJustifyCenter, 20, 30}, {kJustifyRight, 20, 30} };
    for (const CCase& test : cases) {
        SCOPED_TRACE(int(test.m_Justification));
        // With a width of 300 and margins of 20 and 30, 250 pixels remain. If "Hello" were 40
        // wide, the centred edge would be 20 + (250 + 40) / 2 = 165 and the right-justified edge
        // 270.
        const uint32_t available = width - test.m_Left - test.m_Right;
        const uint32_t line = font.GetWidth("Hello");
        const uint32_t expectedEdge = test.m_Justification == kJustifyCenter  ? test.m_Left + (available + line) / 2
                                      : test.m_Justification == kJustifyRight ? test.m_Left + available
                                                                              : test.m_Left + line;
        uint32_t maxEdge = 0, lastEdge = 0;
        EXPECT_EQ(font.GetNumLinesWrappedWithMargins("Hello", width, 0, test.m_Justification, test.m_Left,
                                                     test.m_Right, kJustifyLeft, 0, 0, &maxEdge, &lastEdge), 1);
        EXPECT_EQ(lastEdge, expectedEdge);
        CFakeSurface surface = Wide();
        EXPECT_EQ(font.PrintMultiLineWrappedWithMargins(&surface, 50, 0, "Hello", width, 0, test.m_Justification,
                                                        test.m_Left, test.m_Right, kJustifyLeft, 0, 0), 1);
        const std::vector<CRect> blits = Blits(surface);
        ASSERT_EQ(blits.size(), 5u);
        if (test.m_Justification == kJustifyRight) {
            // The blits are offset by the print x of 50.
            EXPECT_EQ(blits.back().right, int(50 + expectedEdge));
        }
        if (test.m_Justification == kJustifyLeft) {
            EXPECT_EQ(blits[0].left, int(50 + test.m_Left));
        }
    }
}

TEST_F(FontTest, TheFourMultiLineQueriesShareOneCachedComputation) {
    CFont font;
    const int pitch = font.GetHeightBetweenBottomAndTopLine();
    const uint32_t width = font.GetWidth("one two ") + 1;
    CJString text("one two three\n\nfour");
    auto lines = [&] { return font.GetNumLinesMultiLineWrappedWithMargins(text, width, 2, kJustifyLeft, 0, 0,
                                                                          kJustifyLeft, 0, 0); };
    // The lines are "one two", "three" and "four". The empty piece between them adds nothing.
    EXPECT_EQ(lines(), 3u);                                 // the empty piece adds no line
    const uint32_t misses = font.GetWrapCacheMisses();
    // Unlike GetHeightMultiLine, spacing is counted only between lines here: 3 pitches plus 2 x 2.
    EXPECT_EQ(font.GetHeightMultiLineWrappedWithMargins(text, width, 2, kJustifyLeft, 0, 0, kJustifyLeft, 0, 0),
              3 * pitch + 2 * 2);
    EXPECT_EQ(font.GetMaxWidthMultiLineWrappedWithMargins(text, width, 2, kJustifyLeft, 0, 0, kJustifyLeft, 0, 0),
              font.GetWidth("one two"));
    EXPECT_EQ(font.GetLastLineWidthMultiLineWrappedWithMargins(text, width, 2, kJustifyLeft, 0, 0, kJustifyLeft, 0, 0),
              font.GetWidth("four"));
    // Four queries with identical arguments are answered without a further miss.
    EXPECT_EQ(font.GetWrapCacheMisses(), misses);           // answered from the cache
    // The CJString object is the same one, so the cache must notice the changed contents, not just
    // the address.
    text = "one two three four five six seven";             // the same address, a changed text
    const int changed = font.GetNumLinesWrappedWithMargins(text, width, 2, kJustifyLeft, 0, 0, kJustifyLeft, 0, 0,
                                                           nullptr, nullptr);
    EXPECT_GT(changed, 3);
    EXPECT_EQ(lines(), uint32_t(changed));
    // The single-text query and the multi-line count on the changed text cost one miss between
    // them.
    EXPECT_EQ(font.GetWrapCacheMisses(), misses + 1);
    EXPECT_EQ(font.GetNumLinesMultiLineWrappedWithMargins(text, width, 3, kJustifyLeft, 0, 0, kJustifyLeft, 0, 0),
              uint32_t(changed));
    EXPECT_EQ(font.GetWrapCacheMisses(), misses + 2);       // another spacing is another query
    // An empty text: no line, height minus one spacing.
    EXPECT_EQ(font.GetNumLinesMultiLineWrappedWithMargins("", width, 5, kJustifyLeft, 0, 0, kJustifyLeft, 0, 0), 0u);
    // Zero lines still subtract one spacing, giving -5.
    EXPECT_EQ(font.GetHeightMultiLineWrappedWithMargins("", width, 5, kJustifyLeft, 0, 0, kJustifyLeft, 0, 0), -5);
}

// ---------------------------------------------------------------------------
// Data and pictures

TEST_F(FontTest, TheSampleFontsOfTheDataFolderLoadWithTheirSizes) {
    CFontList fonts;
    fonts.BuildObjectList("Fonts", "Resources|Fonts", 0);
    struct CCase { const char* m_Name; float m_Size; };
    const CCase cases[] = { {"Fonts/Default", 12.0f}, {"Fonts/Small", 10.0f}, {"Fonts/Medium", 14.0f},
                            {"Fonts/Large", 20.0f} };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.m_Name);
        const int index = fonts.Find(test.m_Name);
        ASSERT_NE(index, -1);
        CFont* font = fonts.GetObject(uint32_t(index));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetPointSize(), test.m_Size);
        EXPECT_GT(font->GetWidth("Score"), 0u);
    }
}

TEST_F(FontTest, ShowPaletteDrawsTheSwatchesAndThePrintedValuesOfTheSelection) {
    CFrame sheet;
    sheet.Initialize(256, 280, 32);
    CPalette palette;
    palette.Allocate(kPaletteRGB);
    for (uint32_t i = 0; i < 256; ++i) {
        // Each entry is stored blue, green, red, so entry i reads as red 77, green 255 - i, blue
        // i.
        palette.GetData()[i * 3] = uint8_t(i);              // blue
        palette.GetData()[i * 3 + 1] = uint8_t(255 - i);    // green
        palette.GetData()[i * 3 + 2] = 77;                  // red
    }
    sheet.SetPalette(&palette);
    CFont font;
    sheet.ShowPalette(18, &font);
    CColor c(0, 0, 0, 0);
    // The swatches are 16 x 16 and 16 to a row, so row 5, column 3 is entry 83. The point is the
    // swatch's centre.
    sheet.PPoint(16 * 3 + 8, 16 * 5 + 8, &c);               // entry 83
    EXPECT_EQ(c.GetRed(), 77u);
    EXPECT_EQ(c.GetGreen(), 255u - 83u);
    EXPECT_EQ(c.GetBlue(), 83u);
    // Entry 18 is row 1, column 2, covering x 32..47 and y 16..31. The white frame runs from (31,
    // 15) to (47, 31), and (48, 32) shows a swatch again.
    sheet.PPoint(16 * 2 - 1, 16 - 1, &c);                   // the frame around entry 18
    EXPECT_EQ(c.GetRed() + c.GetGreen() + c.GetBlue(), 3u * 255u);
    sheet.PPoint(16 * 2 + 15, 16 + 15, &c);                 // right and bottom edges exclusive
    EXPECT_EQ(c.GetRed() + c.GetGreen() + c.GetBlue(), 3u * 255u);
    sheet.PPoint(16 * 2 + 16, 16 + 16, &c);
    EXPECT_EQ(c.GetRed(), 77u);

    // The line below the swatches is the font's print of the selection.
    CFrame expected;
    expected.Initialize(256, 24, 32);
    // Entry 18 reads red 77, green 255 - 18 = 237 and blue 18. The text is drawn below the 256
    // swatch rows.
    font.Print(&expected, 0, 0, "I:18, R:77, G:237, B:18", kJustifyLeft, 0);
    uint32_t differing = 0, inked = 0;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            const uint32_t a = sheet.PPoint(x, 256 + y), b = expected.PPoint(x, y);
            differing += a != b;
            inked += b != 0;
        }
    EXPECT_GT(inked, 50u);
    EXPECT_EQ(differing, 0u);
}

// A page of the game's printing at three sizes on 16- and 32-bit buffers. The
// picture depends on FreeType's rasteriser, so it is pinned to Debian's release.
TEST_F(FontTest, APrintedPageMatchesItsGoldenPicture) {
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library library = nullptr;
    // Only the library's version is read; the library is then released.
    FT_Init_FreeType(&library);
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    if (major != 2 || minor != 12 || patch != 1)
        GTEST_SKIP() << "the golden picture was rendered by FreeType 2.12.1; this is " << major << "." << minor << "."
                     << patch;

    const char* const paragraphs =
        "Left: the ball bounces off the ship and breaks the bricks above, one row after another, until the round "
        "is clear.\n"
        "Centre: rings and power-ups fall from broken bricks; catch them with the ship before they leave the "
        "playfield.\n"
        "Right: every round set keeps its own high scores, checkpoints and statistics for each player.";
    for (uint32_t depth : {16u, 32u}) {
        CFrame page;
        page.Initialize(520, 440, depth);
        page.Fill(CColor(24, 32, 64, 255));
        int y = 8;
        for (float size : {12.0f, 14.0f, 20.0f}) {
            CFont font;
            font.SetPointSize(size);
            font.SetGeneratedColor(CColor(255, 240, 200, 255));
            const int pitch = font.GetHeightBetweenBottomAndTopLine();
            // Three paragraphs, each first line narrower and indented.
            const CJString text(paragraphs);
            int top = y;
            CJString piece;
            for (int i = 0, start = 0; i < 3; ++i) {
                const int end = text.FindCharacter('\n', uint32_t(start));
                // The last paragraph has no line feed after it, so the largest length is passed to
                // run the piece to the end.
                piece = text.Mid(uint32_t(start), end < 0 ? 0xFFFFFFFFu : uint32_t(end - start));
                // The paragraph index serves as the justification, for the first line and for the
                // following lines.
                const CJustification justification = CJustification(i);
                // Lines are 500 wide at x 8 with a spacing of 3. The first line of each paragraph
                // has a left margin of 24.
                const int lines = font.PrintMultiLineWrappedWithMargins(&page, 8, top, piece, 500, 3, justification,
                                                                        24, 0, justification, 0, 0);
                // top moves down by the lines printed, each a pitch plus the spacing of 3.
                top += lines * (pitch + 3);
                start = end + 1;
            }
            font.TurnOnUnderlining();
            font.Print(&page, 8, top, "Underlined: Options", kJustifyLeft, 0);
            font.TurnOffUnderlining();
            // Digits in '0'-wide cells are right-justified against x 508 on the underlined line's
            // row.
            font.Print(&page, 508, top, "0123456789", kJustifyRight, '0');
            // Each size starts one pitch plus 8 below the previous block.
            y = top + pitch + 8;
        }
        const std::string name = "font_page_" + std::to_string(depth);
        WriteTestPicture(&page, name.c_str());
        // An empty string means that the page matched its golden picture.
        EXPECT_EQ(CompareWithGolden(&page, ("tests/drawing/golden/" + name + ".png").c_str()), "") << name;
    }
}
