// Bitmap fonts: glyphs cut from strips in both layouts, the fall-back to the
// TrueType face, and the data folder's own strips as the frame list builds them.

#include <gtest/gtest.h>

#include "drawing/FontBitmap.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/FrameList.h"
#include "images/ImageFileHandler.h"
#include "tests/foundation/TempFolder.h"
#include "tests/images/FontFixture.h"

namespace {

// A 32-bit strip, transparent, for the tests to mark up.
void MakeStrip(CFrame* strip, uint32_t width, uint32_t height) {
    strip->Initialize(width, height, 32);
    strip->Erase();
}

void Mark(CFrame* strip, int32_t x, int32_t y) {
    strip->PSet(x, y, CColor(255, 255, 255, 255));
}

} // namespace

class FontBitmapTest : public FontFixture {};

TEST_F(FontBitmapTest, FixedLayoutCutsEqualCellsAndLeavesTheRestUnused) {
    struct CCase { uint32_t m_Width; uint32_t m_Cell; };
    const CCase cases[] = { {940, 10}, {944, 10} };         // 944: four columns unused
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.m_Width);
        CFrame strip;
        MakeStrip(&strip, test.m_Width, 12);
        Mark(&strip, int32_t(test.m_Width) - 1, 5);         // ink in the unused columns
        CFontBitmap font;
        font.SetFixedWidth(true);
        EXPECT_EQ(font.BuildFromFrame(&strip), 1);
        for (uint32_t c = 32; c <= 125; ++c) {
            ASSERT_NE(font.GetFrame(c), nullptr) << c;
            EXPECT_EQ(font.GetFrame(c)->GetWidth(), test.m_Cell) << c;
            EXPECT_EQ(font.GetFrame(c)->GetHeight(), 12u);
        }
        EXPECT_EQ(font.GetHeightWithoutDecenders(), 12u);
        EXPECT_EQ(font.GetFrame(125u)->HasBitsSet() || font.GetFrame(125u)->IsRunLength(), true);
    }
}

// A binary font object carries its range unchecked: a last character past a
// byte's range is cut to 255 rather than cutting billions of glyphs.
TEST_F(FontBitmapTest, RangeBeyondAByteIsCutTo255) {
    CFrame strip;
    MakeStrip(&strip, 40, 6);
    CFontBitmap font;
    font.SetFixedWidth(true);
    font.SetCharacterRange(250, 0xC8D3FFFFu);
    EXPECT_EQ(font.BuildFromFrame(&strip), 1);
    EXPECT_EQ(font.GetLastCharacter(), 255u);
    for (uint32_t c = 250; c <= 255; ++c)
        ASSERT_NE(font.GetFrame(c), nullptr) << c;
}

TEST_F(FontBitmapTest, MarkerLayoutCutsBetweenMarkersAndSetsTheLinePitch) {
    // Three characters 'A'..'C': top line row 2, baseline row 9, glyph markers
    // in the bottom row at columns 5, 9 and 16.
    CFrame strip;
    MakeStrip(&strip, 20, 14);
    Mark(&strip, 0, 2);
    Mark(&strip, 0, 9);
    for (int32_t x : {5, 9, 16})
        Mark(&strip, x, 13);
    CFontBitmap font;
    font.SetCharacterRange('A', 'C');
    font.BuildFromFrame(&strip);
    struct CCase { unsigned m_Code; uint32_t m_Width; };
    // The first glyph leaves column 0 out; later ones take the marker column before them.
    const CCase cases[] = { {'A', 4}, {'B', 4}, {'C', 7} };
    for (const CCase& test : cases) {
        SCOPED_TRACE(char(test.m_Code));
        const CFrame* glyph = font.GetFrame(test.m_Code);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->GetWidth(), test.m_Width);
        EXPECT_EQ(glyph->GetHeight(), 13u);                 // one row less than the strip
        EXPECT_EQ(glyph->GetUpperLeftOffsetY(), -2);
    }
    EXPECT_EQ(font.GetHeightWithoutDecenders(), 9u);
    EXPECT_EQ(font.GetHeightBetweenBottomAndTopLine(), 9 - 2);
}

TEST_F(FontBitmapTest, AStripWithTooFewMarkersRunsToItsEdgeThenGivesBlankGlyphs) {
    CFrame strip;
    MakeStrip(&strip, 30, 8);
    Mark(&strip, 0, 0);
    Mark(&strip, 0, 6);
    Mark(&strip, 10, 7);                                    // one marker for four characters
    CFontBitmap font;
    font.SetCharacterRange('a', 'd');
    font.BuildFromFrame(&strip);
    EXPECT_EQ(font.GetFrame('a')->GetWidth(), 9u);
    EXPECT_EQ(font.GetFrame('b')->GetWidth(), 20u);         // to the right edge
    EXPECT_EQ(font.GetFrame('c')->GetWidth(), 30u / 4u);    // blank cells
    EXPECT_FALSE(font.GetFrame('c')->IsRunLength());
    EXPECT_EQ(font.GetFrame('d')->GetWidth(), 30u / 4u);
}

TEST_F(FontBitmapTest, SettersLeaveCutGlyphsAndOtherCodesComeFromTheFace) {
    CFrame strip;
    MakeStrip(&strip, 940, 10);
    CFontBitmap font;
    font.SetFixedWidth(true);
    font.BuildFromFrame(&strip);
    CFrame* a = font.GetFrame('a');
    font.SetPointSize(30.0f);
    font.SetGeneratedAllCaps(false);
    EXPECT_EQ(font.GetFrame('a'), a);                       // cut glyphs are never discarded
    const CFrame* tilde = font.GetFrame(126u);              // past the strip: TrueType
    ASSERT_NE(tilde, nullptr);
    EXPECT_NE(font.GetFace(), nullptr);
    EXPECT_NE(tilde->GetWidth(), 10u);
}

// The game's own strips, as a frame list builds them (cropped, depth changed,
// run-length encoded), cut as from the plain pictures. The strips are copied so
// that their built data go to the copy's cache.
class FontBitmapStripTest : public TempFolderTest {
protected:
    void SetUp() override {
        // A font's "Font Family" finds its entry in the game's TrueType list.
        char saved[sizeof(pDataDir)];
        strcpy(saved, pDataDir);
        const std::string data = getenv("BRIX_DATA_DIR") ? getenv("BRIX_DATA_DIR") : BRIX_SOURCE_DIR "/data";
        strcpy(pDataDir, data.c_str());
        ForgetFolderListings();
        CFreeTypeFontFace::BuildTrueTypeFontList();
        strcpy(pDataDir, saved);
        TempFolderTest::SetUp();
    }
};

TEST_F(FontBitmapStripTest, TheDataFolderStripsCutAlikeFromTheListAndFromThePlainPicture) {
    const std::string data = getenv("BRIX_DATA_DIR") ? getenv("BRIX_DATA_DIR") : BRIX_SOURCE_DIR "/data";
    std::filesystem::create_directories("Resources/Fonts");
    for (const char* name : {"Pixel.TGA", "Digits.TGA"})
        std::filesystem::copy(data + "/Resources/Fonts/" + name, std::string("Resources/Fonts/") + name);
    const uint32_t savedDepth = CFrame::GetReferenceToDefaultGraphicBitDepth();
    CFrame::SetDefaultGraphicBitDepth(16);
    CFrameList frames;
    frames.SetStartingFrameFilter(CFrame::GetDefaultFilter());   // the game's own chain
    frames.BuildObjectList("Frames", "Resources", 0);
    struct CCase { const char* m_Strip; uint32_t m_First; uint32_t m_Last; bool m_Fixed; };
    const CCase cases[] = { {"Fonts/Pixel", 32, 125, false}, {"Fonts/Digits", 48, 57, true} };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.m_Strip);
        const int index = frames.Find(test.m_Strip);
        ASSERT_NE(index, -1);
        const CFrame* built = frames.GetObject(uint32_t(index));
        ASSERT_NE(built, nullptr);
        EXPECT_TRUE(built->IsRunLength());
        CFrame plain;
        CFile file;
        const std::string path = std::string("Resources/") + test.m_Strip + ".TGA";
        ASSERT_TRUE(file.Open(path.c_str(), kFileRead));
        std::string bytes(file.GetLength(), '\0');
        ASSERT_EQ(file.Read(&bytes[0], uint32_t(bytes.size())), bytes.size());
        CTGAFileIO reader;
        ASSERT_TRUE(reader.ReadBitsFromBuffer(&plain, reinterpret_cast<const uint8_t*>(bytes.data()),
                                              uint32_t(bytes.size()), path.c_str(), 32));
        ASSERT_EQ(plain.GetBitDepth(), 32u);
        CFontBitmap fromList, fromPicture;
        for (CFontBitmap* font : {&fromList, &fromPicture}) {
            font->SetCharacterRange(test.m_First, test.m_Last);
            font->SetFixedWidth(test.m_Fixed);
        }
        fromList.BuildFromFrame(built);
        fromPicture.BuildFromFrame(&plain);
        for (uint32_t c = test.m_First; c <= test.m_Last; ++c) {
            EXPECT_EQ(fromList.GetFrame(c)->GetWidth(), fromPicture.GetFrame(c)->GetWidth()) << c;
            EXPECT_EQ(fromList.GetFrame(c)->GetHeight(), fromPicture.GetFrame(c)->GetHeight()) << c;
        }
        EXPECT_EQ(fromList.GetHeightBetweenBottomAndTopLine(), fromPicture.GetHeightBetweenBottomAndTopLine());
    }
    CFrame::SetDefaultGraphicBitDepth(savedDepth);
}
