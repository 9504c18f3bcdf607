// Frame overlays: substitutions, the font a text overlay takes, wrapped lines
// justified one by one, null overlays skipped; the game's own overlay sets and
// bitmap fonts drawn onto its slide, and overlay sets of older editors read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/FontBitmap.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptions.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "images/FrameList.h"
#include "tests/common/FakeSurface.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/foundation/TempFolder.h"
#include "tests/images/FontFixture.h"

TEST(TextSubstitution, PairsApplyInOrderCaseSensitiveWithNumbersGrouped) {
    CTextSubstitutionList list;
    list.AddSubstitution("%s[first]", CJString("%s[second]"));
    list.AddSubstitution(CJString("%s[second]"), CJString("word"));
    list.AddSubstitution("%s[score]", 1234567);
    EXPECT_EQ(list.GetNumSubstitutions(), 3u);
    EXPECT_STREQ(list.ApplyToString("a %s[first] b").GetCharPtr(), "a word b");
    EXPECT_STREQ(list.ApplyToString("%s[score] points").GetCharPtr(), "1,234,567 points");
    EXPECT_STREQ(list.ApplyToString("%S[SCORE]").GetCharPtr(), "%S[SCORE]");
    EXPECT_STREQ(ReplaceTokenInString("x-y-x", "x", "z").GetCharPtr(), "z-y-z");
}

class FrameOverlayTest : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    }
};

TEST_F(FrameOverlayTest, TextFontZeroTakesTheSetsFontAnyOtherItsOwn) {
    const int small = FontList.Find("Fonts/Small"), large = FontList.Find("Fonts/Large");
    ASSERT_GT(small, 0);
    ASSERT_GT(large, 0);
    CFrameOverlayOptions options;
    options.m_TextFont = uint32_t(large);
    CFrameOverlayTextOverlay overlay;
    overlay.m_TextFont = 0;
    EXPECT_EQ(overlay.GetFont(&options), FontList.GetObject(uint32_t(large)));
    overlay.m_TextFont = uint32_t(small);
    EXPECT_EQ(overlay.GetFont(&options), FontList.GetObject(uint32_t(small)));
}

TEST_F(FrameOverlayTest, WrappedLinesAreJustifiedEachOnItsOwnAndNullOverlaysSkipped) {
    CFrameOverlayOptions options;
    options.m_TextFont = uint32_t(FontList.Find("Fonts/Default"));
    options.AddOverlay(nullptr);
    CFrameOverlayTextOverlay* text = new CFrameOverlayTextOverlay;
    text->m_TextString.GetModifiableEnglishString() = "%s[name] cleared every round of the set with a score of %s[n]";
    text->m_TextString.EnglishChanged_FixLocal();
    text->m_BoundsLeft = CPoint(10, 20);
    text->m_BoundsWidth = 150;
    text->m_Justification = kJustifyRight;
    options.AddOverlay(text);
    CTextSubstitutionList substitutions;
    substitutions.AddSubstitution("%s[name]", CJString("Player One"));
    substitutions.AddSubstitution("%s[n]", 1234567);
    CFakeSurface surface(0x40, 16, 800, 600);
    options.ApplyToFrame(&surface, &substitutions);
    std::map<int, int> rightByLine;
    for (const std::string& call : surface.m_Calls) {
        CRect s, d;
        if (sscanf(call.c_str(), "Blit %d,%d,%d,%d to %d,%d,%d,%d", &s.left, &s.top, &s.right, &s.bottom, &d.left,
                   &d.top, &d.right, &d.bottom) == 8)
            rightByLine[d.top] = std::max(rightByLine[d.top], d.right);
    }
    ASSERT_GE(rightByLine.size(), 3u);                      // the text wrapped
    for (const auto& line : rightByLine)
        EXPECT_EQ(line.second, 10 + 150) << "line at " << line.first;
}

// ---------------------------------------------------------------------------
// The game's own overlay sets, fonts and frames, from a copy of the data
// folder (frames build into the copy's cache).

class OverlayPictureTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        const char* data = getenv("BRIX_DATA_DIR");
        const std::string source = std::string(data ? data : BRIX_SOURCE_DIR "/data") + "/Resources";
        std::filesystem::copy(source, "Resources", std::filesystem::copy_options::recursive);
        // The frames' options files name the game's stand-alone frame class, which
        // lives above this layer: here the frames load as plain frames.
        // A frame's options file carries its picture's name ("Fonts/Pixel.txt"
        // beside "Fonts/Pixel.TGA").
        std::vector<std::filesystem::path> options;
        for (const auto& entry : std::filesystem::recursive_directory_iterator("Resources")) {
            if (entry.path().extension() != ".txt")
                continue;
            for (const char* picture : {".TGA", ".tga", ".RLA", ".rla", ".JPG", ".jpg"})
                if (std::filesystem::exists(std::filesystem::path(entry.path()).replace_extension(picture)))
                    options.push_back(entry.path());
        }
        for (const auto& path : options)
            std::filesystem::remove(path);
        m_SavedDepth = CFrame::GetReferenceToDefaultGraphicBitDepth();
        CFreeTypeFontFace::BuildTrueTypeFontList();
        DefaultFrameList.SetStartingFrameFilter(CFrame::GetDefaultFilter());
    }

    void TearDown() override {
        FreeLists();
        DefaultFrameList.SetStartingFrameFilter(nullptr);
        CFrame::SetDefaultGraphicBitDepth(m_SavedDepth);
        TempFolderTest::TearDown();
    }

    // The lists as the game base builds them, at one default depth.
    void BuildLists(uint32_t depth) {
        FreeLists();
        CFrame::SetDefaultGraphicBitDepth(depth);
        DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
        FrameOverlayOptionsList.BuildObjectList("Frame Overlay Options", "Resources", 0);
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    }

    static void FreeLists() {
        FrameOverlayOptionsList.FreeList();
        FontList.FreeList();
        DefaultFrameList.FreeList();
    }

    // The slide the completed-game screen shows, at the default depth.
    static void RenderSlide(CFrame* picture, const CFrameOverlayOptions* set, CTextSubstitutionList* substitutions) {
        const CFrame* splash = DefaultFrameList.GetObject("Frames/Splash");
        picture->Initialize(splash->GetWidth(), splash->GetHeight(), CFrame::GetReferenceToDefaultGraphicBitDepth());
        picture->Blit(splash, -splash->GetUpperLeftOffsetX(), -splash->GetUpperLeftOffsetY(), &BlitNormal);
        set->ApplyToFrame(picture, substitutions);
    }

    uint32_t m_SavedDepth = 0;
};

TEST_F(OverlayPictureTest, TheGamesBitmapFontsCutTheirStripsAndFallBackToTheirFace) {
    BuildLists(16);
    struct CCase { const char* m_Font; unsigned m_Code; uint32_t m_Width; uint32_t m_Height; int32_t m_Pitch; };
    const CCase cases[] = {
        {"Fonts/Pixel", ' ', 5, 9, 8},                      // the first glyph leaves the marker column out
        {"Fonts/Pixel", 'A', 6, 9, 8},                      // the others take the marker before them
        {"Fonts/Pixel", '}', 6, 9, 8},
        {"Fonts/Digits", '0', 12, 16, 16},                  // 120 pixels over ten cells
        {"Fonts/Digits", '9', 12, 16, 16},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(std::string(test.m_Font) + " " + char(test.m_Code));
        CFont* font = FontList.GetObject(test.m_Font);
        ASSERT_EQ(font->GetClassInfo(), CFontBitmap::SGetClassInfo());
        const CFrame* glyph = font->GetFrame(test.m_Code);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->GetWidth(), test.m_Width);
        EXPECT_EQ(glyph->GetHeight(), test.m_Height);
        EXPECT_EQ(font->GetHeightBetweenBottomAndTopLine(), test.m_Pitch);
        EXPECT_EQ(font->GetFace(), nullptr);                // nothing asked of TrueType yet
    }
    CFont* pixel = FontList.GetObject("Fonts/Pixel");
    const CFrame* tilde = pixel->GetFrame(126u);            // past "Last ASCII"
    ASSERT_NE(tilde, nullptr);
    EXPECT_NE(pixel->GetFace(), nullptr);
    EXPECT_EQ(pixel->GetFrame('A')->GetWidth(), 6u);        // the cut glyphs stay
}

// "Splash" with "Completed Generic" applied, as the completed-game screen shows
// it. The bitmap-font texts and the image are compared with golden pictures;
// the one TrueType text ("Score: ...") depends on FreeType's rasteriser and is
// checked by where its ink lies, then left out of the golden comparison.
TEST_F(OverlayPictureTest, TheCompletedGameSlideMatchesItsGoldenPictures) {
    for (uint32_t depth : {16u, 32u}) {
        SCOPED_TRACE(depth);
        BuildLists(depth);
        CFrameOverlayOptions* set = FrameOverlayOptionsList.GetObject("Overlays/Completed Generic");
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->GetTextFont(), FontList.GetObject("Fonts/Pixel"));
        CTextSubstitutionList substitutions;
        substitutions.AddSubstitution("%s[playerName]", CJString("Player One"));
        substitutions.AddSubstitution("%s[score]", 1234567);
        substitutions.AddSubstitution("%s[roundPack]", CJString("Classic"));
        substitutions.AddSubstitution("%s[difficulty]", CJString("Normal"));

        CFrame full, bitmapOnly;
        RenderSlide(&full, set, &substitutions);
        // The TrueType overlay is the set's only text in a font other than the set's.
        uint32_t trueType = set->GetNumOverlays();
        for (uint32_t i = 0; i < set->GetNumOverlays(); ++i)
            if (set->GetOverlay(i)->GetClassInfo() == CFrameOverlayTextOverlay::SGetClassInfo() &&
                static_cast<CFrameOverlayTextOverlay*>(set->GetOverlay(i))->GetFont(set) != set->GetTextFont())
                trueType = i;
        ASSERT_LT(trueType, set->GetNumOverlays());
        CFrameOverlayTextOverlay* scoreLine = static_cast<CFrameOverlayTextOverlay*>(set->GetOverlay(trueType));
        set->m_ListOfOverlays[trueType] = nullptr;          // skipped while drawing
        RenderSlide(&bitmapOnly, set, &substitutions);
        set->m_ListOfOverlays[trueType] = scoreLine;

        // The TrueType text's ink: inside its bounds, right-justified to left + width.
        const std::vector<unsigned char> a = FrameToRGBA(&full), b = FrameToRGBA(&bitmapOnly);
        ASSERT_EQ(a.size(), b.size());
        const int width = int(full.GetWidth());
        CRect ink(width, int(full.GetHeight()), -1, -1);
        for (size_t i = 0; i < a.size(); i += 4)
            if (memcmp(&a[i], &b[i], 4) != 0) {
                const int x = int(i / 4) % width, y = int(i / 4) / width;
                ink = CRect(std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                            std::max(ink.bottom, y + 1));
            }
        const CPoint at = scoreLine->m_BoundsLeft;
        const int right = at.x + int(scoreLine->m_BoundsWidth);
        const int pitch = scoreLine->GetFont(set)->GetHeightBetweenBottomAndTopLine();
        ASSERT_LT(ink.left, ink.right) << "the TrueType text drew nothing";
        EXPECT_GE(ink.left, right - 120);                   // "Score: 1,234,567" at 10 points
        EXPECT_LE(ink.right, right);
        EXPECT_GE(ink.right, right - 3);                    // only the last glyph's side bearing
        EXPECT_GE(ink.top, at.y - 2);
        EXPECT_LE(ink.bottom, at.y + pitch + 2);

        const std::string name = "overlay_completed_" + std::to_string(depth);
        WriteTestPicture(&full, name.c_str());
        EXPECT_EQ(CompareWithGolden(&bitmapOnly, ("tests/drawing/golden/" + name + ".png").c_str()), "") << name;
    }
}

// An overlay set saved by an older editor: its text overlays name their bounds
// "Text HotSpot Coordinates" and "Text Wrapping Width". They are read into the
// current members and written back under the current names.
TEST_F(OverlayPictureTest, AnOverlaySetReadsItsLegacyNamesAndSavesTheCurrentOnes) {
    BuildLists(16);
    const char* legacy =
        "CFrameOverlayOptions\r\n{\r\n"
        "\tText Font=Fonts/Pixel\r\n"
        "\tText Overlays=Array\r\n\t{\r\n"
        "\t\tItem Count=2\r\n"
        "\t\tArray Item=CFrameOverlayTextOverlay\r\n\t\t{\r\n"
        "\t\t\tText String=Old words\r\n"
        "\t\t\tText Font=Fonts/Small\r\n"
        "\t\t\tText HotSpot Coordinates=12,34\r\n"
        "\t\t\tText Wrapping Width=222\r\n"
        "\t\t\tJustification=Justify Right\r\n"
        "\t\t}\r\n"
        "\t\tArray Item=CFrameOverlayFrameOverlay\r\n\t\t{\r\n"
        "\t\t\tImage=Frames/Ball\r\n"
        "\t\t\tPosition=5,6\r\n"
        "\t\t}\r\n"
        "\t}\r\n}\r\n";
    {
        std::ofstream file("Old.FOO", std::ios::binary);
        file << legacy;
    }
    CFrameOverlayOptions set;
    ASSERT_TRUE(set.ReadAscii("Old.FOO", 0));
    ASSERT_EQ(set.GetNumOverlays(), 2u);
    auto check = [](const CFrameOverlayOptions& read) {
        EXPECT_EQ(read.GetTextFont(), FontList.GetObject("Fonts/Pixel"));
        const CFrameOverlayTextOverlay* text = static_cast<const CFrameOverlayTextOverlay*>(read.GetOverlay(0));
        ASSERT_EQ(text->GetClassInfo(), CFrameOverlayTextOverlay::SGetClassInfo());
        EXPECT_STREQ(text->m_TextString.GetLocalString().GetCharPtr(), "Old words");
        EXPECT_EQ(text->m_TextFont, uint32_t(FontList.Find("Fonts/Small")));
        EXPECT_EQ(text->m_BoundsLeft, CPoint(12, 34));
        EXPECT_EQ(text->m_BoundsWidth, 222u);
        EXPECT_EQ(text->m_PixelsBetweenLines, 2u);          // not in the file: the default
        EXPECT_EQ(text->m_Justification, uint32_t(kJustifyRight));
        const CFrameOverlayFrameOverlay* image = static_cast<const CFrameOverlayFrameOverlay*>(read.GetOverlay(1));
        ASSERT_EQ(image->GetClassInfo(), CFrameOverlayFrameOverlay::SGetClassInfo());
        EXPECT_EQ(image->m_Image, uint32_t(DefaultFrameList.Find("Frames/Ball")));
        EXPECT_EQ(image->m_Position, CPoint(5, 6));
    };
    check(set);

    ASSERT_TRUE(set.WriteAscii("New.FOO", 0));
    std::ifstream file("New.FOO", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("Text Bounds Left=12,34"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Text Bounds Width=222"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("HotSpot"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Wrapping"), std::string::npos) << saved;
    CFrameOverlayOptions again;
    ASSERT_TRUE(again.ReadAscii("New.FOO", 0));
    check(again);
}
