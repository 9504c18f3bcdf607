// TrueType faces: glyph frames checked against what FreeType itself renders
// for the same face and size, the shared library, faces from archives and
// memory, and the fatal end of a file that is no font.

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/FileBuf.h"
#include "foundation/FileList.h"
#include "foundation/Platform.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "images/FreeTypeInternal.h"
#include "tests/foundation/ZipFixture.h"
#include "tests/images/FontFixture.h"

namespace {

// What a glyph frame must be, derived from FreeType's own bitmap and metrics.
struct CExpectedGlyph {
    // The frame width is the widest of the advance, the ink and 1.
    uint32_t    m_Width;
    uint32_t    m_Height;
    // The expected upper-left y offset is 1 minus the descender in whole pixels.
    int         m_OffsetY;
    uint64_t    m_AlphaSum;                     // coverage that lands inside the frame
    // This is the width of FreeType's rendered bitmap, which can exceed the advance.
    uint32_t    m_InkWidth;
    uint32_t    m_Advance;
};

// FreeType opened by the test on the same file, sized as the face sizes it.
class CReferenceFace {
public:
    // Each reference owns its own FreeType library, separate from the one the face under test
    // shares.
    CReferenceFace(const std::string& path, float pointSize) {
        EXPECT_EQ(FT_Init_FreeType(&m_Library), 0);
        EXPECT_EQ(FT_New_Face(m_Library, path.c_str(), 0, &m_Face), 0) << path;
        // FreeType sizes are 26.6 fixed point, so points are multiplied by 64. The width is set
        // one point (64) above the height, and 72 dpi makes points equal pixels.
        const FT_F26Dot6 size = FT_F26Dot6(pointSize * 64.0f);
        FT_Set_Char_Size(m_Face, size + 64, size, 72, 72);
    }
    ~CReferenceFace() {
        FT_Done_Face(m_Face);
        FT_Done_FreeType(m_Library);
    }

    // FT_LOAD_NO_BITMAP ignores embedded bitmaps so the outline is always rasterised, and
    // FT_LOAD_RENDER leaves an 8-bit coverage bitmap in the glyph slot.
    bool Render(unsigned long c) { return FT_Load_Char(m_Face, c, FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) == 0; }

    CExpectedGlyph Expect(unsigned long c) {
        CExpectedGlyph e{};
        EXPECT_TRUE(Render(c));
        const FT_GlyphSlot slot = m_Face->glyph;
        // Shifting right by 6 drops the 26.6 fraction. The descender is negative, so it is negated
        // to give a depth below the baseline.
        const int asc = int(m_Face->size->metrics.ascender >> 6);
        const int desc = int((-m_Face->size->metrics.descender) >> 6);
        e.m_Advance = uint32_t(slot->advance.x >> 6);
        e.m_InkWidth = slot->bitmap.width;
        e.m_Width = std::max(std::max(e.m_Advance, 1u), e.m_InkWidth);
        // A glyph with no rows, such as a space, still gets the full line height of ascender plus
        // descender, and never less than 1.
        e.m_Height = std::max(std::max(slot->bitmap.rows, 1u), uint32_t(asc + desc));
        e.m_OffsetY = 1 - desc;
        for (uint32_t row = 0; row < slot->bitmap.rows; ++row)
            for (uint32_t column = 0; column < slot->bitmap.width; ++column) {
                // The baseline sits at row asc, so bitmap_top above it puts bitmap row 0 at asc -
                // bitmap_top. Coverage falling outside the frame is left out of the sum.
                const int x = slot->bitmap_left + int(column), y = asc - slot->bitmap_top + int(row);
                if (x >= 0 && x < int(e.m_Width) && y >= 0 && y < int(e.m_Height))
                    e.m_AlphaSum += slot->bitmap.buffer[row * slot->bitmap.pitch + column];
            }
        return e;
    }

    FT_Face Face() const { return m_Face; }

private:
    FT_Library  m_Library = nullptr;
    FT_Face     m_Face = nullptr;
};

// Walks each row through the row table and reads only width pixels, so any space past the width is
// never counted.
uint64_t AlphaSum(const CFrame& frame) {
    uint64_t sum = 0;
    for (uint32_t y = 0; y < frame.GetHeight(); ++y) {
        const Pixel32* row = reinterpret_cast<const Pixel32*>(frame.GetBuffer()) + frame.GetYTable()[y];
        for (uint32_t x = 0; x < frame.GetWidth(); ++x)
            sum += row[x].alpha;
    }
    return sum;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* const kDefaultFont = "Resources/!default.ttf";

} // namespace

class FreeTypeFontFaceTest : public FontFixture {};

TEST_F(FreeTypeFontFaceTest, GlyphFramesAreWhatFreeTypeRendersForTheFace) {
    for (float size : {12.0f, 24.0f}) {
        CReferenceFace reference(DataPath(kDefaultFont), size);
        CFreeTypeFontFace face(kDefaultFont, size);
        // Each point size builds a fresh reference and face, so the ascender starts at 0 again for
        // every size.
        EXPECT_EQ(face.GetAscenderHeight(), 0);                 // known once a glyph is copied
        for (unsigned short c : {'A', 'g', 'W', 'j', ' '}) {
            SCOPED_TRACE(testing::Message() << "'" << char(c) << "' at " << size << " pt");
            const CExpectedGlyph expected = reference.Expect(c);
            CColor colour(200, 100, 50, 255);
            CFrame frame;
            ASSERT_TRUE(face.Generate32BitCharFrame(&frame, c, colour));
            EXPECT_EQ(frame.GetBitDepth(), 32u);
            EXPECT_EQ(frame.GetWidth(), expected.m_Width);
            EXPECT_EQ(frame.GetHeight(), expected.m_Height);
            EXPECT_EQ(frame.GetUpperLeftOffsetX(), 0);
            EXPECT_EQ(frame.GetUpperLeftOffsetY(), expected.m_OffsetY);
            EXPECT_EQ(AlphaSum(frame), expected.m_AlphaSum);
            EXPECT_EQ(face.GetAscenderHeight(), int32_t(reference.Face()->size->metrics.ascender >> 6));
            // Inked pixels carry the colour; coverage is the alpha alone.
            if (c != ' ') {
                // Finds the pixel with the most coverage, the first one on ties. Its colour
                // channels must equal the requested colour, meaning coverage goes into alpha alone
                // and the colour is not scaled.
                const Pixel32* pixels = reinterpret_cast<const Pixel32*>(frame.GetBuffer());
                const Pixel32* inked = pixels;
                for (uint32_t i = 0; i < frame.GetWidth() * frame.GetHeight(); ++i)
                    if (pixels[i].alpha > inked->alpha)
                        inked = &pixels[i];
                EXPECT_GT(inked->alpha, 0);
                EXPECT_EQ(inked->red, 200);
                EXPECT_EQ(inked->green, 100);
                EXPECT_EQ(inked->blue, 50);
            } else {
                EXPECT_EQ(expected.m_AlphaSum, 0u);             // a space is fully transparent
                EXPECT_EQ(frame.GetWidth(), expected.m_Advance);
            }
        }
    }
}

TEST_F(FreeTypeFontFaceTest, InkWiderThanTheAdvanceWidensTheFrame) {
    CReferenceFace reference(DataPath(kDefaultFont), 12.0f);
    unsigned long wide = 0;
    // Searches code points 33 up to 0x2FFF for the first glyph the face maps (index 0 means none)
    // whose bitmap is wider than its whole-pixel advance.
    for (unsigned long c = 33; c < 0x3000 && !wide; ++c)
        if (FT_Get_Char_Index(reference.Face(), c) && reference.Render(c) &&
            reference.Face()->glyph->bitmap.width > uint32_t(reference.Face()->glyph->advance.x >> 6))
            wide = c;
    ASSERT_NE(wide, 0u) << "the face has no glyph whose ink overhangs its advance";
    const CExpectedGlyph expected = reference.Expect(wide);
    CFreeTypeFontFace face(kDefaultFont, 12.0f);
    CColor colour(255, 255, 255, 255);
    CFrame frame;
    ASSERT_TRUE(face.Generate32BitCharFrame(&frame, static_cast<unsigned short>(wide), colour));
    EXPECT_GT(frame.GetWidth(), expected.m_Advance) << "U+" << std::hex << wide;
    // The frame takes the ink width here, as the widest of the three candidates.
    EXPECT_EQ(frame.GetWidth(), expected.m_InkWidth);
    EXPECT_EQ(AlphaSum(frame), expected.m_AlphaSum);
}

TEST_F(FreeTypeFontFaceTest, FacesShareOneLibraryWhileAnyIsOpen) {
    // Earlier tests must have closed every face, since the shared library exists only while the
    // count is above zero.
    ASSERT_EQ(CFreeTypeFontFace::GetTotalFacesOpen(), 0u);
    EXPECT_EQ(CFreeTypeFontFace::GetLibraryHandle(), nullptr);
    CFreeTypeFontFace* first = new CFreeTypeFontFace(kDefaultFont, 12.0f);
    const void* library = CFreeTypeFontFace::GetLibraryHandle();
    ASSERT_NE(library, nullptr);
    CFreeTypeFontFace* second = new CFreeTypeFontFace("Resources/Bold.ttf", 20.0f);
    EXPECT_EQ(CFreeTypeFontFace::GetLibraryHandle(), library);
    EXPECT_EQ(CFreeTypeFontFace::GetTotalFacesOpen(), 2u);
    // Deleting one of two faces keeps the same library handle; it is released only when the last
    // face goes.
    delete first;
    EXPECT_EQ(CFreeTypeFontFace::GetLibraryHandle(), library);
    EXPECT_EQ(CFreeTypeFontFace::GetTotalFacesOpen(), 1u);
    CColor colour(255, 255, 255, 255);
    CFrame frame;
    EXPECT_TRUE(second->Generate32BitCharFrame(&frame, 'B', colour));   // still usable
    delete second;
    EXPECT_EQ(CFreeTypeFontFace::GetTotalFacesOpen(), 0u);
    EXPECT_EQ(CFreeTypeFontFace::GetLibraryHandle(), nullptr);
}

TEST_F(FreeTypeFontFaceTest, TheListHoldsTheTrueTypeFilesOfResources) {
    const CFileNameArray* list = CFreeTypeFontFace::GetTrueTypeFontList();
    // Entries are found by bare file name, and every listed entry must also exist for reading.
    EXPECT_NE(list->Find("!default.ttf"), -1);
    EXPECT_NE(list->Find("Bold.ttf"), -1);
    for (uint32_t i = 0; i < list->GetNumItems(); ++i)
        EXPECT_TRUE(CFile::Exists(list->GetFileNameCharPtr(i), kFileRead)) << list->GetFileNameCharPtr(i);
}

TEST_F(FreeTypeFontFaceTest, AFaceOverAFileInMemoryRendersAsFromDisk) {
    const std::string bytes = FileBytes(DataPath(kDefaultFont));
    ASSERT_FALSE(bytes.empty());
    // The bytes are copied into a new[] array and handed to the buffer with true.
    unsigned char* data = new unsigned char[bytes.size()];
    memcpy(data, bytes.data(), bytes.size());
    CFreeTypeFontFace fromMemory(new CMemFileBuf(data, bytes.size(), true), "memory", 14.0f);
    CFreeTypeFontFace fromDisk(kDefaultFont, 14.0f);
    CColor colour(255, 255, 255, 255);
    CFrame a, b;
    // Both faces use the same file contents at the same size, so the glyphs must match in width
    // and total coverage.
    ASSERT_TRUE(fromMemory.Generate32BitCharFrame(&a, 'Q', colour));
    ASSERT_TRUE(fromDisk.Generate32BitCharFrame(&b, 'Q', colour));
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(AlphaSum(a), AlphaSum(b));
}

// The fuzzing seed's one-square face with its units per em cut from 1000 to
// 16: its square is 50 ems across and its lines 62 ems high. Such a face asked
// for bitmaps and frames of gigabytes at large sizes; now each of its glyphs
// is refused like a glyph FreeType cannot render.
TEST_F(FreeTypeFontFaceTest, AGlyphManyEmsAcrossIsRefused) {
    // The lead byte is removed before the TrueType data is parsed.
    const std::string seed = FileBytes(BRIX_SOURCE_DIR "/fuzz/corpus/images_truetype/square-40pt");
    ASSERT_GT(seed.size(), 13u);
    const std::string font = seed.substr(1);                    // the lead byte is the harness's point size
    size_t head = 0;
    // The table directory follows the 12-byte offset table, one 16-byte record per table: a 4-byte
    // tag, checksum, offset and length. The offset at bytes 8 to 11 is read big-endian.
    for (size_t entry = 12; entry + 16 <= font.size() && !head; entry += 16)
        if (!font.compare(entry, 4, "head"))
            head = size_t(uint8_t(font[entry + 8])) << 24 | size_t(uint8_t(font[entry + 9])) << 16 |
                   size_t(uint8_t(font[entry + 10])) << 8 | uint8_t(font[entry + 11]);
    // A head of 0 means no head record was found. The 20-byte bound makes sure units per em, at
    // bytes 18 and 19 of the head table, lies within the file.
    ASSERT_TRUE(head && head + 20 <= font.size());
    ASSERT_EQ(uint8_t(font[head + 18]) << 8 | uint8_t(font[head + 19]), 1000);
    CColor colour(255, 255, 255, 255);
    // 1000 is the seed's own value and must render. 16 makes every glyph far larger, and both the
    // letter and the space must be refused.
    for (const uint16_t unitsPerEm : { 1000, 16 }) {
        std::string bytes = font;
        bytes[head + 18] = char(unitsPerEm >> 8);
        bytes[head + 19] = char(unitsPerEm & 0xFF);
        unsigned char* data = new unsigned char[bytes.size()];
        memcpy(data, bytes.data(), bytes.size());
        CFreeTypeFontFace face(new CMemFileBuf(data, bytes.size(), true), "square", 60.0f);
        for (const unsigned short c : { 'A', ' ' }) {
            CFrame frame;
            const bool rendered = face.Generate32BitCharFrame(&frame, c, colour);
            EXPECT_EQ(rendered, unitsPerEm == 1000) << unitsPerEm << " " << char(c);
            if (rendered)
                EXPECT_LT(frame.GetWidth() * frame.GetHeight(), 200u * 200u);
            else
                EXPECT_EQ(frame.GetWidth(), 0u);                // untouched
        }
    }
}

// A file that is there but no font, or a font that is not there, ends the program.
TEST_F(FreeTypeFontFaceTest, AFileThatIsNoFontEndsTheProgram) {
    // The threadsafe style re-runs the test binary for each death test instead of forking the
    // current process.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    const std::string folder = testing::TempDir() + "brix-notafont";
    std::filesystem::create_directories(folder + "/Resources");
    std::ofstream(folder + "/Resources/Notes.ttf") << "these are notes, not outlines\n";
    // The data folder is pointed at the temporary tree, and the cached folder listing is dropped
    // so the new file is seen.
    strcpy(pDataDir, folder.c_str());
    ForgetFolderListings();
    // The exit must use code 1, and the message must name the path and an error code. ".*" skips
    // whatever comes before "FATAL ERROR".
    EXPECT_EXIT(CFreeTypeFontFace("Resources/Notes.ttf", 12.0f), testing::ExitedWithCode(1),
                "FATAL ERROR.*Resources/Notes.ttf is not a font file or could not be opened\n  error = 0x0000");
    EXPECT_EXIT(CFreeTypeFontFace("Resources/Missing.ttf", 12.0f), testing::ExitedWithCode(1),
                "Resources/Missing.ttf is not a font file or could not be opened");
    std::filesystem::remove_all(folder);
}

namespace {

std::jmp_buf g_Refused;

// Stands in for the fatal-exit handler. It returns control to the setjmp point instead of ending
// the process.
[[noreturn]] void JumpBack(int) {
    std::longjmp(g_Refused, 1);
}

} // namespace

// A caller that carries on after the refusal (the fatal-exit handler returns to
// it) inherits nothing: the face made for the file is gone with the refusal, and
// the library is open only while a face is (the leak check at exit sees the rest).
TEST_F(FreeTypeFontFaceTest, ARefusedFileLeavesNoFaceBehind) {
    const std::string folder = testing::TempDir() + "brix-notafont-heap";
    std::filesystem::create_directories(folder + "/Resources");
    std::ofstream(folder + "/Resources/Notes.ttf") << "these are notes, not outlines\n";
    strcpy(pDataDir, folder.c_str());
    ForgetFolderListings();
    const uint32_t open = CFreeTypeFontFace::GetTotalFacesOpen();
    for (const char* name : {"Resources/Notes.ttf", "Resources/Missing.ttf"}) {
        // The pointer is volatile because it is read after longjmp in the function that called
        // setjmp. A non-volatile local changed there would have an indeterminate value.
        CFreeTypeFontFace* volatile face = nullptr;
        // The previous handler is restored on both the refused and the returning paths, so later
        // tests again exit on fatal errors.
        const FatalExitHandler previous = SetFatalExitHandler(JumpBack);
        // setjmp returns 0 on the first pass and the nonzero value from longjmp when the handler
        // jumps back.
        const bool refused = setjmp(g_Refused) != 0;
        if (!refused)
            face = CFreeTypeFontFace::New(name, 12.0f);
        SetFatalExitHandler(previous);
        EXPECT_TRUE(refused) << name;
        EXPECT_EQ(face, nullptr) << name;
        // Counting faces before and after shows that the refused construction left no face counted
        // as open.
        EXPECT_EQ(CFreeTypeFontFace::GetTotalFacesOpen(), open) << name;
    }
    std::filesystem::remove_all(folder);
}

class FreeTypeFaceInArchiveTest : public ZipFixture {};

TEST_F(FreeTypeFaceInArchiveTest, AFaceReadFromAMountedArchiveWorks) {
    // The source font is read from the folder named by BRIX_DATA_DIR when it is set, otherwise
    // from the source tree's data folder.
    const std::string source = std::string(getenv("BRIX_DATA_DIR") ? getenv("BRIX_DATA_DIR")
                                                                   : BRIX_SOURCE_DIR "/data") + "/Resources/Bold.ttf";
    const std::string bytes = FileBytes(source);
    ASSERT_FALSE(bytes.empty());
    MakeZip("fonts.zip", "stage", {{"Resources/Zipped.ttf", bytes}});
    // The staging copy is removed so the font can be found only inside the archive.
    std::filesystem::remove_all(m_Root + "/stage");
    ASSERT_TRUE(CZipArchiveTree::GetpZipArchiveTree()->AddArchiveToTree(
        AbsolutePath("fonts.zip").c_str(), CZipArchiveTree::kNewTree, CZipArchive::kReadOnly, "", false,
        kFileNativePath));
    // Set before the lookup below, which must find the file inside an archive.
    UsingZipFile = 1;
    ASSERT_TRUE(CFile::IsFileInAnArchive("Resources/Zipped.ttf", kFileRead));
    CFreeTypeFontFace face("Resources/Zipped.ttf", 16.0f);
    // The reference opens the original file on disk, so the comparison checks that reading through
    // the archive changes nothing.
    CReferenceFace reference(source, 16.0f);
    const CExpectedGlyph expected = reference.Expect('R');
    CColor colour(255, 255, 255, 255);
    CFrame frame;
    ASSERT_TRUE(face.Generate32BitCharFrame(&frame, 'R', colour));
    EXPECT_EQ(frame.GetWidth(), expected.m_Width);
    EXPECT_EQ(AlphaSum(frame), expected.m_AlphaSum);
}
