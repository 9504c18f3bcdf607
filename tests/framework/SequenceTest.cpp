// Sequences: frame access, offsets and bounds, the settings file, binary data,
// building from a folder of images, the ".Sequence" cache and the list.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "objects/ObjectStream.h"
#include "tests/foundation/TempFolder.h"
#include "tests/images/ImageBytes.h"
#include "tests/common/ObjectText.h"

using namespace ImageBytes;

namespace {

std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

CFrame* NewFrame(uint32_t width, uint32_t height, int x = 0, int y = 0) {
    CFrame* frame = new CFrame;
    frame->Initialize(width, height, 32);
    frame->SetUpperLeftOffset(x, y);
    return frame;
}

bool ReadBinary(CSequence* sequence, const std::string& bytes) {
    CMemFileBuf* buffer = new CMemFileBuf;
    unsigned char* copy = new unsigned char[bytes.size() + 1];
    memcpy(copy, bytes.data(), bytes.size());
    buffer->Open(copy, bytes.size());
    CObjectStream stream;
    stream.Open(buffer, kFileRead);
    return sequence->ReadBin(&stream);
}

std::string DataFolder() {
    if (const char* data = getenv("BRIX_DATA_DIR"))
        return data;
    return std::string(BRIX_SOURCE_DIR) + "/data";
}

} // namespace

TEST(Sequence, FrameAccessByIndexAndPosition) {
    CSequence sequence;
    for (uint32_t i = 0; i < 10; ++i)
        sequence.AddFrame(NewFrame(i + 1, 1));
    ASSERT_EQ(sequence.GetTotalFrames(), 10u);
    const struct { float position; uint32_t frame; } cases[] = {
        { 1.0f, 9 }, { -0.25f, 9 }, { 0.95f, 9 }, { 0.5f, 5 }, { 0.0f, 0 }, { 7.0f, 9 }, { -0.05f, 0 },
        { 1e20f, 9 }, { -1e20f, 9 }, { std::nanf(""), 9 }, { INFINITY, 9 },     // past any integer's range
    };
    for (const auto& c : cases)
        EXPECT_EQ(sequence.GetpFrameFloat(c.position), sequence.GetpFrame(c.frame)) << c.position;
    EXPECT_EQ(sequence.GetpFrame(10), nullptr);
    EXPECT_EQ(sequence.GetFrameIndex(sequence.GetpFrame(7)), 7u);
    CFrame stranger;
    EXPECT_EQ(sequence.GetFrameIndex(&stranger), 0u);
}

TEST(Sequence, WithoutFramesEverythingIsNull) {
    CSequence empty;
    EXPECT_EQ(empty.GetTotalFrames(), 0u);
    EXPECT_EQ(empty.GetpFrame(0), nullptr);
    EXPECT_EQ(empty.GetpFrameFloat(0.5f), nullptr);
    EXPECT_EQ(empty.GetpFrameAmbientAnimation(), nullptr);
    CRect bounds;
    empty.GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(99999, 999999, -999999, -999999));
    // Never read: the constructor's values, and no blit type for index -1.
    EXPECT_EQ(empty.GetFlags(), kSeqCenterHotSpot);
    EXPECT_EQ(empty.GetBlitType(), nullptr);
}

TEST(Sequence, AmbientIndexFollowsTheClockAndOnlyTheLowPhaseBits) {
    // At 10 frames per second 100 ms of phase is one frame; a retry covers a tick between calls.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const uint32_t a = GetAmbientAnimationFrameIndexX(10.0f, 8, 0);
        const uint32_t b = GetAmbientAnimationFrameIndexX(10.0f, 8, 100);
        const uint32_t c = GetAmbientAnimationFrameIndexX(10.0f, 8, 800);
        const uint32_t d = GetAmbientAnimationFrameIndexX(10.0f, 8, 32768);
        const uint32_t a2 = GetAmbientAnimationFrameIndexX(10.0f, 8, 0);
        if (a != a2)
            continue;
        EXPECT_LT(a, 8u);
        EXPECT_EQ(b, (a + 1) % 8);
        EXPECT_EQ(c, a);                                    // wraps after 800 ms
        EXPECT_EQ(d, a);                                    // 32768 has no low 15 bits
        return;
    }
    FAIL() << "the clock never held still";
}

// The subtract filter takes frame after frame of a sequence; one frame too
// few is a data error that ends the program.
TEST(SequenceDeathTest, SubtractingASequenceTakesItsFramesInTurn) {
    CSequence mask;
    for (uint8_t alpha : { 40, 90 }) {
        CFrame* frame = NewFrame(1, 1);
        frame->GetBuffer()[3] = alpha;
        mask.AddFrame(frame);
    }
    CFrameFilter chain;
    chain.Add(new CFilterSubtract(&mask));
    for (uint8_t expected : { 160, 110 }) {
        CFrame frame;
        frame.Initialize(1, 1, 32);
        frame.GetBuffer()[3] = 200;
        EXPECT_TRUE(chain.Filter(&frame));
        EXPECT_EQ(frame.GetBuffer()[3], expected);
    }
    CFrame third;
    third.Initialize(1, 1, 32);
    third.GetBuffer()[3] = 200;
    EXPECT_EXIT(chain.Filter(&third), testing::ExitedWithCode(255),
                "There were less frames is the sequence you were subtracting than in the sequence you were "
                "subtracting from.");
    CSequence empty;                                    // nothing to subtract: the frame is kept
    CFrameFilter none;
    none.Add(new CFilterSubtract(&empty));
    EXPECT_TRUE(none.Filter(&third));
    EXPECT_EQ(third.GetBuffer()[3], 200);
}

TEST(Sequence, OffsetsMoveFramesAndBoundsAndComeBackExactly) {
    CSequence sequence;
    sequence.AddFrame(NewFrame(10, 6, -5, -3));
    sequence.AddFrame(NewFrame(4, 12, -2, -6));
    sequence.AddFrame(nullptr);
    CRect before;
    sequence.GetBoundingRect(&before);
    EXPECT_EQ(before, CRect(-5, -6, 5, 6));
    sequence.SetXOffset(5);
    EXPECT_EQ(sequence.GetpFrame(0)->GetUpperLeftOffsetX(), -10);
    EXPECT_EQ(sequence.GetpFrame(1)->GetUpperLeftOffsetX(), -7);
    CRect moved;
    sequence.GetBoundingRect(&moved);
    EXPECT_EQ(moved, CRect(-10, -6, 0, 6));
    sequence.SetYOffset(-2);
    EXPECT_EQ(sequence.GetpFrame(1)->GetUpperLeftOffsetY(), -4);
    sequence.SetXOffset(0);
    sequence.SetYOffset(0);
    CRect back;
    sequence.GetBoundingRect(&back);
    EXPECT_EQ(back, before);
    EXPECT_EQ(sequence.GetpFrame(0)->GetUpperLeftOffsetX(), -5);
}

TEST(Sequence, InitializeCutsAStripIntoEqualFrames) {
    CFrame strip;
    strip.Initialize(100, 7, 32);
    for (uint32_t x = 0; x < 100; ++x)
        strip.PSet(int32_t(x), 3, CColor(uint8_t(x), 10, 20, 255));
    CSequence sequence;
    sequence.Initialize(&strip, 3, 0, 0);
    ASSERT_EQ(sequence.GetTotalFrames(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(sequence.GetpFrame(i)->GetWidth(), 33u);
        ASSERT_EQ(sequence.GetpFrame(i)->GetHeight(), 7u);
        CColor colour;
        sequence.GetpFrame(i)->PPoint(0, 3, &colour);
        EXPECT_EQ(colour.GetRed(), i * 33) << i;
    }
}

TEST(Sequence, SettingsFileReadAndWritten) {
    CSequence sequence;
    ASSERT_TRUE(ReadAsciiText(&sequence, "CSequence\n{\n\tFrames Per Second=24\n\tBlit Type=Normal\n\tX Offset=3\n"
                                    "\tUse Every=2\n\tAlways Include Last Frame=1\n\tDo Dither=0\n\tLoss Less 2=1\n"
                                    "\tJPEG Quality 2=55\n\tQuality=7\n\tDither=1\n}\n"));
    EXPECT_FLOAT_EQ(sequence.GetStoredFPS(), 24.0f);
    EXPECT_FLOAT_EQ(sequence.GetFPS(), 12.0f);
    EXPECT_EQ(sequence.GetBlitType(), &BlitNormal);
    EXPECT_EQ(sequence.GetXOffset(), 3);
    EXPECT_EQ(sequence.GetUseEveryXFrames(), 2u);
    EXPECT_TRUE(sequence.GetAlwaysIncludeLastFrame());
    EXPECT_EQ(sequence.GetFlags(), (kSeqDefaultFlags & ~kSeqDoDither) | kSeqLossLess);
    EXPECT_EQ(sequence.GetJPEGQuality(), 55u);

    const std::string text = AsciiText(sequence);
    for (const char* line : { "Frames Per Second=24", "Blit Type=Normal", "X Offset=3", "Use Every=2",
                              "Do Dither=0", "Loss Less 2=1", "JPEG Quality 2=55", "Crop Clor 0=1" })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("=\n"), std::string::npos) << "an unnamed value was written:\n" << text;
    CSequence again;
    ASSERT_TRUE(ReadAsciiText(&again, text));
    EXPECT_TRUE(again.IsSame(&sequence));

    // A read starts from the defaults; "Load Black Bias" picks the black-bias blit; 0 is ignored.
    CSequence defaults;
    ASSERT_TRUE(ReadAsciiText(&defaults, "CSequence\n{\n\tLoad Black Bias=0\n}\n"));
    EXPECT_EQ(defaults.GetFlags(), kSeqDefaultFlags);
    EXPECT_EQ(defaults.GetBlitType(), &BlitTrans);
    EXPECT_EQ(defaults.GetJPEGQuality(), 80u);
    EXPECT_FLOAT_EQ(defaults.GetFPS(), 15.0f);
    ASSERT_TRUE(ReadAsciiText(&defaults, "CSequence\n{\n\tLoad Black Bias=1\n}\n"));
    EXPECT_EQ(defaults.GetBlitType(), &BlackBiasBlit);
}

TEST(Sequence, NativeDataMaskByDepth) {
    const bool compression = CFrame::GetDoCompression();
    const uint32_t depth = CFrame::GetDefaultGraphicBitDepth();
    CFrame::SetDoCompression(false);
    const struct { uint32_t depth; const char* mask; } cases[] = {
        { 8, "seq" }, { 16, "seq16" }, { 24, "seq24" }, { 32, "seq32" }, { 15, nullptr },
    };
    for (const auto& c : cases) {
        CFrame::SetDefaultGraphicBitDepth(c.depth);
        if (c.mask)
            EXPECT_STREQ(CSequence::GetNativeDataFileMask(), c.mask) << c.depth;
        else
            EXPECT_EQ(CSequence::GetNativeDataFileMask(), nullptr) << c.depth;
    }
    CFrame::SetDoCompression(true);
    EXPECT_STREQ(CSequence::GetNativeDataFileMask(), "SEQUENCE");
    CFrame::SetDoCompression(compression);
    CFrame::SetDefaultGraphicBitDepth(depth);
}

class SequenceFiles : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        m_Depth = CFrame::GetDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
    }
    void TearDown() override {
        CFrame::SetDefaultGraphicBitDepth(m_Depth);
        TempFolderTest::TearDown();
    }
    // Opaque images whose widths tell them apart: image i is 4 + i pixels wide.
    static void WriteImages(const std::string& folder, uint32_t count, uint32_t height = 5) {
        for (uint32_t i = 0; i < count; ++i) {
            char name[32];
            snprintf(name, sizeof(name), "/Frame%02u.TGA", i);
            WriteBytes(folder + name, AsString(MakeTGA(MakePicture(4 + i, height, i), 24, false, false)));
        }
    }
    static void WriteSettings(const std::string& folder, const std::string& lines) {
        WriteBytes(folder + "/Properties.txt", "CSequence\n{\n" + lines + "}\n");
    }
    static std::vector<uint32_t> Widths(const CSequence* sequence) {
        std::vector<uint32_t> widths;
        for (uint32_t i = 0; i < sequence->GetTotalFrames(); ++i)
            widths.push_back(sequence->GetpFrame(i) ? sequence->GetpFrame(i)->GetWidth() : 0);
        return widths;
    }
    // Pushes a file's time into the future, so that it counts as newer than anything written now.
    static void Touch(const std::string& name, int seconds) {
        namespace fs = std::filesystem;
        fs::last_write_time(name, fs::file_time_type::clock::now() + std::chrono::seconds(seconds));
    }

    uint32_t m_Depth = 8;
};

TEST_F(SequenceFiles, BinaryDataRoundTripWithMissingAndEmptyFrames) {
    CSequence sequence;
    ASSERT_TRUE(ReadAsciiText(&sequence, "CSequence\n{\n\tFrames Per Second=12\n}\n"));
    CFrame* first = NewFrame(6, 4, -3, -2);
    first->PSet(1, 1, CColor(200, 100, 50, 255));
    sequence.AddFrame(first);
    sequence.AddFrame(nullptr);
    sequence.AddFrame(NewFrame(0, 0));
    sequence.AddFrame(NewFrame(2, 9, 1, 1));
    ASSERT_TRUE(sequence.Save("Seq.bin"));
    const std::string bytes = ReadBytes("Seq.bin");

    CSequence back;
    ASSERT_TRUE(ReadBinary(&back, bytes));
    ASSERT_EQ(back.GetTotalFrames(), 4u);
    EXPECT_FLOAT_EQ(back.GetFPS(), 12.0f);
    ASSERT_NE(back.GetpFrame(0), nullptr);
    EXPECT_EQ(back.GetpFrame(1), nullptr);
    EXPECT_EQ(back.GetpFrame(2), nullptr);                  // width 0: only its byte 0 was written
    ASSERT_NE(back.GetpFrame(3), nullptr);
    EXPECT_EQ(back.GetpFrame(0)->GetUpperLeftOffsetX(), -3);
    CColor colour;
    back.GetpFrame(0)->PPoint(1, 1, &colour);      // both relative to the hot spot
    EXPECT_EQ(colour.GetRed(), 200);
    CRect a, b;
    sequence.GetBoundingRect(&a);
    back.GetBoundingRect(&b);
    EXPECT_EQ(a, b);

    // Damage: every truncation, and a frame count no data could hold, are refused without frames.
    for (size_t length : { size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 1 }) {
        CSequence damaged;
        EXPECT_FALSE(ReadBinary(&damaged, bytes.substr(0, length))) << length;
        EXPECT_EQ(damaged.GetTotalFrames(), 0u) << length;
    }
    CSequence reference;
    ASSERT_TRUE(ReadAsciiText(&reference, "CSequence\n{\n\tFrames Per Second=12\n}\n"));
    reference.AddFrame(NewFrame(1, 1));
    ASSERT_TRUE(reference.Save("One.bin"));
    std::string huge = ReadBytes("One.bin");
    // The frame count is the first value after the two version fields.
    const uint32_t count = 0x7FFFFFFF;
    huge.replace(8, 4, reinterpret_cast<const char*>(&count), 4);
    CSequence damaged;
    EXPECT_FALSE(ReadBinary(&damaged, huge));
    EXPECT_EQ(damaged.GetTotalFrames(), 0u);
}

TEST_F(SequenceFiles, BuiltOnFirstLoadReadFromTheCacheAfterwardsRebuiltWhenASourceIsNewer) {
    WriteImages("Resources/Sequences/-Spark", 4);
    CSequenceList list;
    list.BuildObjectList("Sequences", "Resources", 0);
    ASSERT_EQ(list.GetNumItems(), 1u);
    EXPECT_STREQ(list.GetString(0), "Sequences/Spark");
    EXPECT_FALSE(list.ObjectIsLoaded(0));
    EXPECT_FALSE(OnDisk("Resources/Sequences/-Spark/Properties.txt"));
    CSequence* spark = list.GetObject("Sequences/Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(Widths(spark), (std::vector<uint32_t>{ 4, 5, 6, 7 }));
    EXPECT_TRUE(OnDisk("Resources/Sequences/-Spark/Properties.txt"));   // the defaults, written while building
    EXPECT_NE(ReadBytes("Resources/Sequences/-Spark/Properties.txt").find("Blit Type=Transparent Mask"),
              std::string::npos);
    ASSERT_TRUE(OnDisk("Cache/Resources/Sequences/Spark.Sequence"));
    CJString path;
    list.GetPropertyFilePathNameForItem(0, &path);
    EXPECT_STREQ(path.GetCharPtr(), "Resources/Sequences/-Spark/Properties.txt");
    // Centred hot spots of the whole image; the frames are the cache's, at the default depth.
    EXPECT_EQ(spark->GetpFrame(2)->GetUpperLeftOffsetX(), -3);
    EXPECT_EQ(spark->GetpFrame(2)->GetBitDepth(), 32u);

    // Without its images the sequence comes from the cache alone.
    const std::string cache = ReadBytes("Cache/Resources/Sequences/Spark.Sequence");
    for (uint32_t i = 0; i < 4; ++i)
        std::filesystem::remove("Resources/Sequences/-Spark/Frame0" + std::to_string(i) + ".TGA");
    {
        CSequenceList again;
        again.BuildObjectList("Sequences", "Resources", 0);
        EXPECT_EQ(Widths(again.GetObject(0u)), (std::vector<uint32_t>{ 4, 5, 6, 7 }));
    }
    EXPECT_EQ(ReadBytes("Cache/Resources/Sequences/Spark.Sequence"), cache);

    // A newer source rebuilds.
    WriteImages("Resources/Sequences/-Spark", 2);
    Touch("Resources/Sequences/-Spark/Frame01.TGA", 30);
    CSequenceList rebuilt;
    rebuilt.BuildObjectList("Sequences", "Resources", 0);
    EXPECT_EQ(Widths(rebuilt.GetObject(0u)), (std::vector<uint32_t>{ 4, 5 }));
    EXPECT_NE(ReadBytes("Cache/Resources/Sequences/Spark.Sequence"), cache);
}

TEST_F(SequenceFiles, FrameSkippingPicksImagesBeforeReadingThem) {
    const struct { uint32_t images, every; bool last; std::vector<uint32_t> kept; } cases[] = {
        { 10, 3, false, { 0, 3, 6, 9 } }, { 10, 3, true, { 0, 3, 6, 9 } }, { 9, 3, false, { 0, 3, 6 } },
        { 9, 3, true, { 0, 3, 6, 8 } },   { 10, 2, true, { 0, 2, 4, 6, 8, 9 } }, { 3, 1, true, { 0, 1, 2 } },
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string folder = "Resources/Case" + std::to_string(n) + "/-Run";
        WriteImages(folder, c.images);
        WriteSettings(folder, "\tUse Every=" + std::to_string(c.every) + "\n\tAlways Include Last Frame=" +
                                  (c.last ? "1" : "0") + "\n");
        CSequence sequence;
        ASSERT_TRUE(sequence.LoadFromImagesAndSaveNative(("Resources/Case" + std::to_string(n)).c_str(), "Run",
                                                          nullptr));
        std::vector<uint32_t> widths;
        for (uint32_t k : c.kept)
            widths.push_back(4 + k);
        EXPECT_EQ(Widths(&sequence), widths) << c.images << " every " << c.every;
        ++n;
    }
}

TEST_F(SequenceFiles, ImagesSortIgnoringCaseAndFailedImagesLeaveGaps) {
    WriteBytes("Resources/-Abc/c.TGA", AsString(MakeTGA(MakePicture(6, 2, 1), 24, false, false)));
    WriteBytes("Resources/-Abc/B.TGA", AsString(MakeTGA(MakePicture(5, 2, 1), 24, false, false)));
    WriteBytes("Resources/-Abc/a.TGA", AsString(MakeTGA(MakePicture(4, 2, 1), 24, false, false)));
    WriteBytes("Resources/-Abc/bb.TGA", "not an image");
    CSequence sequence;
    ASSERT_TRUE(sequence.LoadIfFailBuildNative("Resources", "Abc", nullptr));
    EXPECT_EQ(Widths(&sequence), (std::vector<uint32_t>{ 4, 5, 0, 6 }));

    // Nothing loads: the cache holds only its text, and reads back as that many missing frames.
    WriteBytes("Resources/-Bad/x.TGA", "broken");
    WriteBytes("Resources/-Bad/y.TGA", "broken");
    CSequence bad;
    ASSERT_TRUE(bad.LoadIfFailBuildNative("Resources", "Bad", nullptr));
    EXPECT_EQ(Widths(&bad), (std::vector<uint32_t>{ 0, 0 }));
    CSequence cached;
    ASSERT_TRUE(cached.LoadACompressedSequence("Resources", "Bad"));
    EXPECT_EQ(cached.GetTotalFrames(), 2u);

    // A folder without images builds nothing and has nothing to load.
    std::filesystem::create_directories("Resources/-Empty");
    CSequence empty;
    EXPECT_FALSE(empty.LoadIfFailBuildNative("Resources", "Empty", nullptr));
    EXPECT_EQ(empty.GetTotalFrames(), 0u);
}

TEST_F(SequenceFiles, DamagedCacheIsRefusedAndRebuiltFromTheImages) {
    WriteImages("Resources/-Fx", 3);
    CSequence built;
    ASSERT_TRUE(built.LoadIfFailBuildNative("Resources", "Fx", nullptr));
    const std::string cache = ReadBytes("Cache/Resources/Fx.Sequence");
    const struct { const char* what; std::string bytes; } damage[] = {
        { "empty", "" },
        { "cut in the record", cache.substr(0, 12) },
        { "not a record", std::string(40, '\x07') },
        { "flipped compressed byte", [&] { std::string b = cache; b[20] = char(b[20] ^ 0x55); return b; }() },
    };
    for (const auto& d : damage) {
        WriteBytes("Cache/Resources/Fx.Sequence", d.bytes);
        CSequence sequence;
        EXPECT_FALSE(sequence.LoadACompressedSequence("Resources", "Fx")) << d.what;
        EXPECT_EQ(sequence.GetTotalFrames(), 0u) << d.what;
    }
    // A cut packed image keeps the stored count with missing frames.
    WriteBytes("Cache/Resources/Fx.Sequence", cache.substr(0, cache.size() - 30));
    CSequence cut;
    ASSERT_TRUE(cut.LoadACompressedSequence("Resources", "Fx"));
    EXPECT_EQ(Widths(&cut), (std::vector<uint32_t>{ 0, 0, 0 }));
    // The loader falls back on the images.
    WriteBytes("Cache/Resources/Fx.Sequence", "garbage");
    CSequence rebuilt;
    ASSERT_TRUE(rebuilt.LoadIfFailBuildNative("Resources", "Fx", nullptr));
    EXPECT_EQ(Widths(&rebuilt), (std::vector<uint32_t>{ 4, 5, 6 }));
}

TEST_F(SequenceFiles, EditingAnOptionSavesAndRebuildsUnlessUnchanged) {
    WriteImages("Resources/Sequences/-Walk", 6);
    CSequenceList list;
    list.BuildObjectList("Sequences", "Resources", 0);
    CSequence* walk = list.GetObject(0u);
    ASSERT_EQ(walk->GetTotalFrames(), 6u);
    const std::string settings = ReadBytes("Resources/Sequences/-Walk/Properties.txt");
    std::filesystem::remove("Resources/Sequences/-Walk/Properties.txt");
    walk->EditorSetUseEveryXFrames(1);                      // unchanged: no save, no rebuild
    EXPECT_FALSE(OnDisk("Resources/Sequences/-Walk/Properties.txt"));
    EXPECT_EQ(walk->GetTotalFrames(), 6u);
    walk->EditorSetUseEveryXFrames(2);
    EXPECT_NE(ReadBytes("Resources/Sequences/-Walk/Properties.txt").find("Use Every=2"), std::string::npos);
    EXPECT_EQ(Widths(walk), (std::vector<uint32_t>{ 4, 6, 8 }));
    walk->EditorSetCropColor0(0);
    EXPECT_NE(ReadBytes("Resources/Sequences/-Walk/Properties.txt").find("Crop Clor 0=0"), std::string::npos);
    EXPECT_EQ(walk->GetFlags() & kSeqCropColor0, 0u);
}

TEST_F(SequenceFiles, ListItemsFromFoldersOrFromTheCacheAlone) {
    WriteImages("Resources/Fx/-Spark", 2);
    WriteImages("Resources/fx/-spark", 3);
    WriteImages("Resources/Fx/Inner/-Smoke", 1);
    {
        CSequenceList list;
        list.BuildObjectList("Sequences", "Resources", 0);
        ASSERT_EQ(list.GetNumItems(), 2u);
        EXPECT_STREQ(list.GetString(0), "Fx/Inner/Smoke");
        EXPECT_STRCASEEQ(list.GetString(1), "Fx/Spark");
        list.ForceLoadAllNow();
        EXPECT_EQ(list.GetObjectIndexU(list.GetObject(1u)), 1);
        EXPECT_EQ(list.GetObjectIndexU(nullptr), -1);
    }
    std::filesystem::remove_all("Resources");
    std::filesystem::create_directories("Resources");
    CSequenceList cached;
    cached.BuildObjectList("Sequences", "Resources", 0);
    ASSERT_EQ(cached.GetNumItems(), 2u);
    EXPECT_STREQ(cached.GetString(0), "Fx/Inner/Smoke");
    EXPECT_EQ(Widths(cached.GetObject(0u)), (std::vector<uint32_t>{ 4 }));
    EXPECT_FALSE(OnDisk("Resources/Fx/Inner/-Smoke/Properties.txt"));   // settings came from the cache
}

TEST_F(SequenceFiles, AddedItemLosesItsDotAndGetsItsSettingsFile) {
    std::filesystem::create_directories("Resources");
    CSequenceList list;
    list.BuildObjectList("Sequences", "Resources", 0);
    EXPECT_EQ(list.AlocateAndSetNewFileOptions(), nullptr);
    const int index = list.Add(CJString("Sequences/Fresh."));
    ASSERT_GE(index, 0);
    EXPECT_STREQ(list.GetString(uint32_t(index)), "Sequences/Fresh");
    const std::string text = ReadBytes("Resources/Sequences/-Fresh/Properties.txt");
    EXPECT_NE(text.find("Frames Per Second=15"), std::string::npos) << text;
}

// The game's own sequences, copied so that their built data go to the copy's cache.
TEST_F(SequenceFiles, EverySequenceOfTheDataFolderLoads) {
    const std::string sequences = DataFolder() + "/Resources/Sequences";
    ASSERT_TRUE(std::filesystem::is_directory(sequences)) << sequences;
    std::filesystem::create_directories("Resources");
    std::filesystem::copy(sequences, "Resources/Sequences", std::filesystem::copy_options::recursive);
    const std::string settings = ReadBytes("Resources/Sequences/-Spark/Properties.txt");
    CSequenceList list;
    list.BuildObjectList("Sequences", "Resources", 0);
    ASSERT_GE(list.GetNumItems(), 1u);
    for (uint32_t i = 0; i < list.GetNumItems(); ++i) {
        CSequence* sequence = list.GetObject(i);
        ASSERT_NE(sequence, nullptr) << list.GetString(i);
        EXPECT_GT(sequence->GetTotalFrames(), 1u) << list.GetString(i);
        for (uint32_t f = 0; f < sequence->GetTotalFrames(); ++f)
            EXPECT_NE(sequence->GetpFrame(f), nullptr) << list.GetString(i) << " frame " << f;
    }
    CSequence* spark = list.GetObject("Sequences/Spark");
    EXPECT_FLOAT_EQ(spark->GetFPS(), 20.0f);
    EXPECT_EQ(ReadBytes("Resources/Sequences/-Spark/Properties.txt"), settings);  // read, not rewritten
}
