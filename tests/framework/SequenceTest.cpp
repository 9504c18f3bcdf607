// Sequences: frame access, offsets and bounds, the settings file, binary data,
// building from a folder of images, the ".Sequence" cache and the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>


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
#include "tests/common/FrameClock.h"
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

// Wraps the bytes in a memory file buffer under an object stream opened for reading, so ReadBin
// sees them as it would a saved file.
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
    // BRIX_DATA_DIR, when set, replaces the data folder in the source tree.
    if (const char* data = getenv("BRIX_DATA_DIR"))
        return data;
    return std::string(BRIX_SOURCE_DIR) + "/data";
}

} // namespace

// Frame i is i + 1 pixels wide only so that the frames differ. The table gives fractions of the
// frame count, with 0.5 of 10 being frame 5. Position 1.0, -0.25, very large values, NaN and
// infinity all give the last frame, while -0.05 gives frame 0.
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
    // A frame that is not in the sequence answers index 0, the same as the first frame.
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
    // Without frames, the bounds keep their starting values: an inverted rectangle whose left is
    // greater than its right.
    EXPECT_EQ(bounds, CRect(99999, 999999, -999999, -999999));
    // Never read: the constructor's values, and no blit type for index -1.
    EXPECT_EQ(empty.GetFlags(), kSeqCenterHotSpot);
    EXPECT_EQ(empty.GetBlitType(), nullptr);
}

// The index is ((clock ms + low 15 bits of the phase) / 100) mod 8 at 10 frames a second. At
// 100000 ms, phase 100 gives 1001 mod 8 = 1. Phase 32768 + 200 keeps only 200 and gives 1002 mod 8
// = 2. After 300 more ms, phase 600 gives 1009 mod 8 = 1.
TEST(Sequence, AmbientIndexFollowsTheClockAndOnlyTheLowPhaseBits) {
    CFrameClock clock;                                  // held still at 100000 ms: frame 1000 at 10 per second
    // At 10 frames per second 100 ms of phase is one frame.
    EXPECT_EQ(GetAmbientAnimationFrameIndexX(10.0f, 8, 0), 0u);
    EXPECT_EQ(GetAmbientAnimationFrameIndexX(10.0f, 8, 100), 1u);
    EXPECT_EQ(GetAmbientAnimationFrameIndexX(10.0f, 8, 800), 0u);     // wraps after 800 ms
    EXPECT_EQ(GetAmbientAnimationFrameIndexX(10.0f, 8, 32768), 0u);   // 32768 has no low 15 bits
    EXPECT_EQ(GetAmbientAnimationFrameIndexX(10.0f, 8, 32768 + 200), 2u);
    CFrameClock::AdvanceMilliseconds(300);
    EXPECT_EQ(GetAmbientAnimationFrameIndexX(10.0f, 8, 0), 3u);       // the clock three frames on
    EXPECT_EQ(GetAmbientAnimationFrameIndexX(10.0f, 8, 600), 1u);
}

// The subtract filter takes frame after frame of a sequence; one frame too
// few is a data error that ends the program.
TEST(SequenceDeathTest, SubtractingASequenceTakesItsFramesInTurn) {
    CSequence mask;
    for (uint8_t alpha : { 40, 90 }) {
        CFrame* frame = NewFrame(1, 1);
        // Byte 3 of the single 32-bit pixel is the alpha that the subtract filter works on.
        frame->GetBuffer()[3] = alpha;
        mask.AddFrame(frame);
    }
    CFrameFilter chain;
    chain.Add(new CFilterSubtract(&mask));
    // Each call takes the next mask frame: 200 - 40 = 160, then 200 - 90 = 110.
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
    // The third call has no mask frame left, so the program ends with code 255 and this message.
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
    // Frame 0 covers (-5, -3) to (5, 3) and frame 1 covers (-2, -6) to (2, 6), so their union is
    // (-5, -6) to (5, 6). The null frame added next is left out of the bounds.
    sequence.AddFrame(NewFrame(10, 6, -5, -3));
    sequence.AddFrame(NewFrame(4, 12, -2, -6));
    sequence.AddFrame(nullptr);
    CRect before;
    sequence.GetBoundingRect(&before);
    EXPECT_EQ(before, CRect(-5, -6, 5, 6));
    // An X offset of 5 moves every frame's upper-left x by -5: -5 becomes -10 and -2 becomes -7.
    sequence.SetXOffset(5);
    EXPECT_EQ(sequence.GetpFrame(0)->GetUpperLeftOffsetX(), -10);
    EXPECT_EQ(sequence.GetpFrame(1)->GetUpperLeftOffsetX(), -7);
    CRect moved;
    sequence.GetBoundingRect(&moved);
    EXPECT_EQ(moved, CRect(-10, -6, 0, 6));
    sequence.SetYOffset(-2);
    EXPECT_EQ(sequence.GetpFrame(1)->GetUpperLeftOffsetY(), -4);
    // Offsets are measured from the frames as first added, not added up: setting 0 gives back the
    // first bounds and positions.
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
    // A 100-pixel strip cut into 3 gives frames 33 pixels wide, and column 0 of frame i is strip
    // column i × 33, whose red is i × 33.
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
    // The stored rate is 24, but the playing rate is 24 / 2 = 12 because of Use Every=2.
    EXPECT_FLOAT_EQ(sequence.GetFPS(), 12.0f);
    EXPECT_EQ(sequence.GetBlitType(), &BlitNormal);
    EXPECT_EQ(sequence.GetXOffset(), 3);
    EXPECT_EQ(sequence.GetUseEveryXFrames(), 2u);
    EXPECT_TRUE(sequence.GetAlwaysIncludeLastFrame());
    EXPECT_EQ(sequence.GetFlags(), (kSeqDefaultFlags & ~kSeqDoDither) | kSeqLossLess);
    EXPECT_EQ(sequence.GetJPEGQuality(), 55u);

    // Writing back must keep each value read, and also writes the default "Crop Clor 0" line
    // spelled as it stands.
    const std::string text = AsciiText(sequence);
    for (const char* line : { "Frames Per Second=24", "Blit Type=Normal", "X Offset=3", "Use Every=2",
                              "Do Dither=0", "Loss Less 2=1", "JPEG Quality 2=55", "Crop Clor 0=1" })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // No line may be written without a name before its "=".
    EXPECT_EQ(text.find("=\n"), std::string::npos) << "an unnamed value was written:\n" << text;
    CSequence again;
    ASSERT_TRUE(ReadAsciiText(&again, text));
    EXPECT_TRUE(again.IsSame(&sequence));

    // A read starts from the defaults; "Load Black Bias" picks the black-bias blit; 0 is ignored.
    CSequence defaults;
    // A read begins from the defaults, so this object's flags, blit type, quality and rate are the
    // defaults; a Black Bias value of 0 changes nothing.
    ASSERT_TRUE(ReadAsciiText(&defaults, "CSequence\n{\n\tLoad Black Bias=0\n}\n"));
    EXPECT_EQ(defaults.GetFlags(), kSeqDefaultFlags);
    EXPECT_EQ(defaults.GetBlitType(), &BlitTrans);
    EXPECT_EQ(defaults.GetJPEGQuality(), 80u);
    EXPECT_FLOAT_EQ(defaults.GetFPS(), 15.0f);
    // Reading again into the same object with a value of 1 switches the blit type to the
    // black-bias blit.
    ASSERT_TRUE(ReadAsciiText(&defaults, "CSequence\n{\n\tLoad Black Bias=1\n}\n"));
    EXPECT_EQ(defaults.GetBlitType(), &BlackBiasBlit);
}

TEST(Sequence, NativeDataMaskByDepth) {
    const bool compression = CFrame::GetDoCompression();
    const uint32_t depth = CFrame::GetDefaultGraphicBitDepth();
    // With compression off, the mask depends on the default depth, and depth 15 has none. With
    // compression on, the mask is "SEQUENCE" whatever the depth. Both globals are put back at the
    // end.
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
        // Fixes the default depth at 32 for the file tests; the bit-depth check on cached frames
        // expects 32.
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
            // Two-digit numbered names keep image i in position i when the folder is sorted.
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
    // A 0 x 0 frame is written as a single byte and reads back as a missing frame.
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
    // Writes 0x7FFFFFFF over bytes 8 to 11 in host byte order; the read must refuse this count
    // rather than try to hold that many frames.
    huge.replace(8, 4, reinterpret_cast<const char*>(&count), 4);
    CSequence damaged;
    EXPECT_FALSE(ReadBinary(&damaged, huge));
    EXPECT_EQ(damaged.GetTotalFrames(), 0u);
}

TEST_F(SequenceFiles, BuiltOnFirstLoadReadFromTheCacheAfterwardsRebuiltWhenASourceIsNewer) {
    WriteImages("Resources/Sequences/-Spark", 4);
    CSequenceList list;
    // The folder "-Spark" becomes the item "Sequences/Spark". It stays unloaded, and no settings
    // file exists, until GetObject loads it.
    list.BuildObjectList("Sequences", "Resources", 0);
    ASSERT_EQ(list.GetNumItems(), 1u);
    EXPECT_STREQ(list.GetString(0), "Sequences/Spark");
    EXPECT_FALSE(list.ObjectIsLoaded(0));
    EXPECT_FALSE(OnDisk("Resources/Sequences/-Spark/Properties.txt"));
    // The first load builds from the images, writes the default settings file and writes the
    // ".Sequence" cache under Cache/.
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
    // With the images gone, a new list must read all four frames from the cache, and the cache
    // bytes stay unchanged.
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

// Two programs sharing a cache may build one sequence at the same moment: the
// one that finds the other writing the cache file has the frames the cache
// gives everyone else, not the images as it read them.
TEST_F(SequenceFiles, ABuildWhoseCacheIsBeingWrittenElsewhereHasTheFramesTheCacheWouldGive) {
    for (uint32_t i = 0; i < 3; ++i) {
        char name[64];
        snprintf(name, sizeof(name), "Resources/Sequences/-Glow/Frame%02u.TGA", i);
        // 32-bit images with alpha, whose alphas the cache quantises; the pixels as first read
        // from the images therefore differ from the pixels read from the cache.
        WriteBytes(name, AsString(MakeTGA(MakePicture(9 + i, 6, i), 32, false, false)));   // alphas the cache quantises
    }
    // Joins each frame's rows, finding each row's start through the Y table at 4 bytes a pixel.
    auto pixels = [](CSequence* sequence) {
        std::string all;
        for (uint32_t i = 0; sequence && i < sequence->GetTotalFrames(); ++i)
            if (const CFrame* frame = sequence->GetpFrame(i))
                for (uint32_t y = 0; y < frame->GetHeight(); ++y)
                    all.append(reinterpret_cast<const char*>(frame->GetBuffer()) + size_t(frame->GetYTable()[y]) * 4,
                               frame->GetWidth() * 4);
        return all;
    };
    CSequenceList first;
    first.BuildObjectList("Sequences", "Resources", 0);
    const std::string cached = pixels(first.GetObject("Sequences/Glow"));
    ASSERT_FALSE(cached.empty());
    // Removing the cache makes the second list build from the images again.
    ASSERT_TRUE(std::filesystem::remove("Cache/Resources/Sequences/Glow.Sequence"));

    // Another writer holds the cache file's temporary.
    const int other = open("Cache/Resources/Sequences/.Glow.Sequence.saving", O_RDWR | O_CREAT, 0666);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    CSequenceList second;
    second.BuildObjectList("Sequences", "Resources", 0);
    const std::string built = pixels(second.GetObject("Sequences/Glow"));
    close(other);
    // The second build leaves no cache file, yet its frames must equal what the first build got
    // from the cache.
    EXPECT_FALSE(OnDisk("Cache/Resources/Sequences/Glow.Sequence"));
    EXPECT_TRUE(built == cached) << "the frames as built differ from the cache's";
}

TEST_F(SequenceFiles, FrameSkippingPicksImagesBeforeReadingThem) {
    // With Use Every 3, 10 images keep 0, 3, 6, 9, and image 9 is already the last. 9 images keep
    // 0, 3, 6, and with the last-frame option they also keep 8. With Use Every 2, 10 images with
    // the option keep 0 to 8 in steps of 2 plus 9.
    const struct { uint32_t images, every; bool last; std::vector<uint32_t> kept; } cases[] = {
        { 10, 3, false, { 0, 3, 6, 9 } }, { 10, 3, true, { 0, 3, 6, 9 } }, { 9, 3, false, { 0, 3, 6 } },
        { 9, 3, true, { 0, 3, 6, 8 } },   { 10, 2, true, { 0, 2, 4, 6, 8, 9 } }, { 3, 1, true, { 0, 1, 2 } },
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case has its own folder, so its images and cache do not meet another case's.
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
    // Sorted without regard to case the order is a, B, bb, c; bb fails to read and leaves a
    // missing frame of width 0.
    EXPECT_EQ(Widths(&sequence), (std::vector<uint32_t>{ 4, 5, 0, 6 }));

    // Nothing loads: the cache holds only its text, and reads back as that many missing frames.
    WriteBytes("Resources/-Bad/x.TGA", "broken");
    WriteBytes("Resources/-Bad/y.TGA", "broken");
    CSequence bad;
    ASSERT_TRUE(bad.LoadIfFailBuildNative("Resources", "Bad", nullptr));
    // When every image fails, the build still succeeds with two missing frames, and the cache
    // alone reads back as that frame count.
    EXPECT_EQ(Widths(&bad), (std::vector<uint32_t>{ 0, 0 }));
    CSequence cached;
    ASSERT_TRUE(cached.LoadACompressedSequence("Resources", "Bad"));
    EXPECT_EQ(cached.GetTotalFrames(), 2u);

    // A folder without images builds nothing and has nothing to load.
    std::filesystem::create_directories("Resources/-Empty");
    CSequence empty;
    // A folder with no images fails to build and leaves the sequence without frames.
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
    // LoadIfFailBuildNative finds the cache unreadable and rebuilds from the three images.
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
    // Use Every is already 1 here, so the call neither writes the removed settings file nor
    // reloads.
    walk->EditorSetUseEveryXFrames(1);                      // unchanged: no save, no rebuild
    EXPECT_FALSE(OnDisk("Resources/Sequences/-Walk/Properties.txt"));
    EXPECT_EQ(walk->GetTotalFrames(), 6u);
    // A changed value writes the settings file and rebuilds: every second of 6 images keeps widths
    // 4, 6 and 8.
    walk->EditorSetUseEveryXFrames(2);
    EXPECT_NE(ReadBytes("Resources/Sequences/-Walk/Properties.txt").find("Use Every=2"), std::string::npos);
    EXPECT_EQ(Widths(walk), (std::vector<uint32_t>{ 4, 6, 8 }));
    walk->EditorSetCropColor0(0);
    EXPECT_NE(ReadBytes("Resources/Sequences/-Walk/Properties.txt").find("Crop Clor 0=0"), std::string::npos);
    EXPECT_EQ(walk->GetFlags() & kSeqCropColor0, 0u);
}

TEST_F(SequenceFiles, ListItemsFromFoldersOrFromTheCacheAlone) {
    WriteImages("Resources/Fx/-Spark", 2);
    // The folders "Fx/-Spark" and "fx/-spark" differ only in case and become one item, so the list
    // holds 2 items. Which spelling is shown is not fixed, hence the case-blind comparison.
    WriteImages("Resources/fx/-spark", 3);
    WriteImages("Resources/Fx/Inner/-Smoke", 1);
    {
        CSequenceList list;
        list.BuildObjectList("Sequences", "Resources", 0);
        ASSERT_EQ(list.GetNumItems(), 2u);
        // "Fx/Inner/Smoke" sorts before "Fx/Spark".
        EXPECT_STREQ(list.GetString(0), "Fx/Inner/Smoke");
        EXPECT_STRCASEEQ(list.GetString(1), "Fx/Spark");
        list.ForceLoadAllNow();
        // GetObjectIndexU answers -1 for null.
        EXPECT_EQ(list.GetObjectIndexU(list.GetObject(1u)), 1);
        EXPECT_EQ(list.GetObjectIndexU(nullptr), -1);
    }
    // With the source folders gone, a new list is built from the cache files alone, and its
    // settings also come from there.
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
    // The trailing dot of the name is dropped, and a settings file is written holding the default
    // rate of 15.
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
    // Copies the data folder so that building writes its cache under the temporary folder.
    std::filesystem::copy(sequences, "Resources/Sequences", std::filesystem::copy_options::recursive);
    const std::string settings = ReadBytes("Resources/Sequences/-Spark/Properties.txt");
    CSequenceList list;
    list.BuildObjectList("Sequences", "Resources", 0);
    ASSERT_GE(list.GetNumItems(), 1u);
    for (uint32_t i = 0; i < list.GetNumItems(); ++i) {
        CSequence* sequence = list.GetObject(i);
        ASSERT_NE(sequence, nullptr) << list.GetString(i);
        EXPECT_GE(sequence->GetTotalFrames(), 1u) << list.GetString(i);     // a cursor is one still frame
        for (uint32_t f = 0; f < sequence->GetTotalFrames(); ++f)
            EXPECT_NE(sequence->GetpFrame(f), nullptr) << list.GetString(i) << " frame " << f;
    }
    CSequence* spark = list.GetObject("Sequences/Spark");
    EXPECT_FLOAT_EQ(spark->GetFPS(), 20.0f);
    // The Spark settings file is only read, so its bytes stay as copied.
    EXPECT_EQ(ReadBytes("Resources/Sequences/-Spark/Properties.txt"), settings);  // read, not rewritten
}

// ---------------------------------------------------------------------------
// Export as a movie

namespace {

// Reads a BMP's headers and its four corner pixels with python3's standard
// library alone: "width height bits compression" and then each corner as
// "red,green,blue", top left, top right, bottom left, bottom right.
const char kBMPReader[] = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:2] == b'BM', 'not a bitmap'
offset, = struct.unpack_from('<I', data, 10)
width, height, planes, bits, compression = struct.unpack_from('<iiHHI', data, 18)
row = (width * bits // 8 + 3) // 4 * 4
def pixel(x, y):
    at = offset + (abs(height) - 1 - y if height > 0 else y) * row + x * 3
    b, g, r = data[at:at + 3]
    return '%d,%d,%d' % (r, g, b)
w, h = width, abs(height)
print(width, height, bits, compression, pixel(0, 0), pixel(w - 1, 0), pixel(0, h - 1), pixel(w - 1, h - 1))
)";

// What the outside reader says of a file, or the reason it could not say.
std::string ReadWithPython(const std::string& path) {
    // The script is written into the current folder, which is the temporary folder.
    const std::string script = "bmp-reader.py";
    FILE* f = fopen(script.c_str(), "w");
    if (!f)
        return "no script";
    fputs(kBMPReader, f);
    fclose(f);
    // 2>&1 sends python's errors into the returned text, so a failed EXPECT shows why.
    FILE* pipe = popen(("python3 " + script + " '" + path + "' 2>&1").c_str(), "r");
    if (!pipe)
        return "python3 did not start";
    std::string out;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), pipe))
        out += buffer;
    pclose(pipe);
    // Trailing line ends are dropped so the output can be compared with a one-line string.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// Reads 4 bytes at an offset as a little-endian unsigned value, as RIFF stores them.
uint32_t LE32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

} // namespace

// A three-frame sequence exported on a green ground: frames 4 x 8, 6 x 6 and
// 8 x 4 with centred hot spots span (-4, -4) to (4, 4), so every picture is
// 8 x 8 and no frame reaches its corners. The pictures, numbered in four
// digits, are read back by python3; the movie beside them is checked chunk by
// chunk against them.
TEST_F(SequenceFiles, ExportedAsNumberedPicturesAndAnUncompressedMovie) {
    // With centred hot spots these frames span (-2, -4) to (2, 4), (-3, -3) to (3, 3) and (-4, -2)
    // to (4, 2). Their union is 8 x 8, and each frame's corners stay uncovered.
    const uint32_t sizes[3][2] = { { 4, 8 }, { 6, 6 }, { 8, 4 } };
    for (uint32_t i = 0; i < 3; ++i)
        WriteBytes("Resources/Sequences/-Walk/Walk" + std::to_string(i) + ".TGA",
                   AsString(MakeTGA(MakePicture(sizes[i][0], sizes[i][1], 40 * i), 24, false, false)));
    WriteSettings("Resources/Sequences/-Walk", "\tFrames Per Second=12\n");
    CSequenceList list;
    list.BuildObjectList("Sequences", "Resources", 0);
    CSequence* walk = list.GetObject("Sequences/Walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->GetTotalFrames(), 3u);
    // The bounds from the frames themselves: the picture size expected.
    int32_t left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
    for (uint32_t i = 0; i < 3; ++i) {
        const CFrame* frame = walk->GetpFrame(i);
        ASSERT_NE(frame, nullptr);
        left = std::min(left, frame->GetUpperLeftOffsetX());
        top = std::min(top, frame->GetUpperLeftOffsetY());
        right = std::max(right, frame->GetUpperLeftOffsetX() + int32_t(frame->GetWidth()));
        bottom = std::max(bottom, frame->GetUpperLeftOffsetY() + int32_t(frame->GetHeight()));
    }
    ASSERT_EQ(right - left, 8);
    ASSERT_EQ(bottom - top, 8);

    // The background colour is shared by every export; it is set back to black afterwards for the
    // other tests.
    CSequence::SetAVIBackgroundColor(CColor(10, 200, 30, 255));
    CJString output;
    EXPECT_EQ(walk->SaveToAVI(&output), CSequence::kAVIWritten);
    // The output folder mirrors the source folder under AVIs/.
    EXPECT_STREQ(output.GetCharPtr(), "AVIs/Resources/Sequences/-Walk");
    CSequence::SetAVIBackgroundColor(CColor(0, 0, 0, 255));
    const std::string folder = "AVIs/Resources/Sequences/-Walk/";
    const std::string green = "10,200,30";
    std::string frameData[3];
    for (uint32_t i = 0; i < 3; ++i) {
        char name[16];
        snprintf(name, sizeof(name), "%04u.BMP", i);
        ASSERT_TRUE(OnDisk(folder + name)) << name;
        EXPECT_EQ(ReadWithPython(folder + name),
                  "8 8 24 0 " + green + " " + green + " " + green + " " + green) << name;
        // The frame itself lies on the ground where its rectangle says: the
        // middle of each picture is the frame's, not the ground.
        const std::string bmp = ReadBytes(folder + name);
        // A 54-byte header plus 8 rows of 8 × 3 = 24 bytes; 24 is already a multiple of 4, so rows
        // carry no padding.
        ASSERT_EQ(bmp.size(), 54u + 8 * 24);
        frameData[i] = bmp.substr(54);
        // Rows are stored bottom up, so picture row 4 is stored row 8 - 1 - 4 = 3, and pixel 4
        // starts 12 bytes in. Bytes are blue, green, red, so 30, 200, 10 is the ground colour.
        const size_t middle = size_t(8 - 1 - 4) * 24 + 4 * 3;
        EXPECT_FALSE(uint8_t(frameData[i][middle]) == 30 && uint8_t(frameData[i][middle + 1]) == 200 &&
                     uint8_t(frameData[i][middle + 2]) == 10) << name << ": the frame is missing";
    }
    // Only the three frames are written, so there is no fourth picture.
    EXPECT_FALSE(OnDisk(folder + "0003.BMP"));

    const std::string avi = ReadBytes(folder + "-Walk.avi");
    ASSERT_GT(avi.size(), 12u);
    EXPECT_EQ(avi.substr(0, 4), "RIFF");
    // The RIFF size counts everything after its own 8-byte header.
    EXPECT_EQ(LE32(avi, 4), avi.size() - 8);
    EXPECT_EQ(avi.substr(8, 4), "AVI ");
    // The main header.
    const size_t avih = avi.find("avih");
    ASSERT_NE(avih, std::string::npos);
    EXPECT_EQ(LE32(avi, avih + 4), 56u);
    // 1000000 / 12 = 83333 microseconds a frame.
    EXPECT_EQ(LE32(avi, avih + 8), 1000000u / 12);         // microseconds a frame
    EXPECT_EQ(LE32(avi, avih + 24), 3u);                   // frames
    EXPECT_EQ(LE32(avi, avih + 32), 1u);                   // streams
    EXPECT_EQ(LE32(avi, avih + 40), 8u);                   // width
    EXPECT_EQ(LE32(avi, avih + 44), 8u);                   // height
    // The stream header: uncompressed pictures at 12 a second, three of them.
    const size_t strh = avi.find("strh");
    ASSERT_NE(strh, std::string::npos);
    EXPECT_EQ(avi.substr(strh + 8, 4), "vids");
    EXPECT_EQ(LE32(avi, strh + 28), 1u);                   // scale
    EXPECT_EQ(LE32(avi, strh + 32), 12u);                  // rate
    EXPECT_EQ(LE32(avi, strh + 40), 3u);                   // length
    const size_t strf = avi.find("strf");
    ASSERT_NE(strf, std::string::npos);
    EXPECT_EQ(LE32(avi, strf + 12), 8u);
    EXPECT_EQ(LE32(avi, strf + 16), 8u);
    EXPECT_EQ(uint8_t(avi[strf + 22]), 24u);               // bits a pixel
    EXPECT_EQ(LE32(avi, strf + 24), 0u);                   // uncompressed
    // The frames, each the rows of its picture, and the index of them.
    const size_t movi = avi.find("movi");
    ASSERT_NE(movi, std::string::npos);
    // Chunks start just after the "movi" code; each has an 8-byte header, and its data is exactly
    // that frame's BMP pixel rows.
    size_t at = movi + 4;
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(avi.substr(at, 4), "00db") << i;
        ASSERT_EQ(LE32(avi, at + 4), frameData[i].size()) << i;
        EXPECT_EQ(avi.substr(at + 8, frameData[i].size()), frameData[i]) << "frame " << i;
        at += 8 + frameData[i].size();
    }
    ASSERT_EQ(avi.substr(at, 4), "idx1");
    EXPECT_EQ(LE32(avi, at + 4), 3u * 16);
    for (uint32_t i = 0; i < 3; ++i) {
        const size_t entry = at + 8 + i * 16;
        EXPECT_EQ(avi.substr(entry, 4), "00db");
        // Index offsets count from the "movi" code, and every frame is 192 bytes, so entry i is at
        // 4 + i × 200.
        EXPECT_EQ(LE32(avi, entry + 8), uint32_t(4 + i * (8 + frameData[0].size())));   // from "movi"
        EXPECT_EQ(LE32(avi, entry + 12), frameData[i].size());
    }
    // The index is the last thing in the file.
    EXPECT_EQ(at + 8 + 3 * 16, avi.size());
}

// The movie's rate is the sequence's whole frames a second over its "Use
// Every", at least 1: a sequence of no rate, or of less than one frame a
// second, plays at 1.
TEST_F(SequenceFiles, TheMovieRateIsTheWholeFramesASecondAndAtLeastOne) {
    // 7.9 gives its whole part 7. 15 with Use Every 2 gives 7.5, of which 7 is kept. 0 and 0.5
    // both become the minimum of 1.
    const struct { const char* settings; uint32_t rate; } cases[] = {
        { "\tFrames Per Second=12\n", 12 },
        { "\tFrames Per Second=7.9\n", 7 },
        { "\tFrames Per Second=15\n\tUse Every=2\n", 7 },
        { "\tFrames Per Second=0\n", 1 },
        { "\tFrames Per Second=0.5\n", 1 },
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "Rate" + std::to_string(n++);
        const std::string source = "Resources/Sequences/-" + name;
        WriteImages(source, 2);
        WriteSettings(source, c.settings);
        CSequenceList list;
        list.BuildObjectList("Sequences", "Resources", 0);
        CSequence* sequence = list.GetObject(("Sequences/" + name).c_str());
        ASSERT_NE(sequence, nullptr) << c.settings;
        ASSERT_GT(sequence->GetTotalFrames(), 0u) << c.settings;
        sequence->SaveToAVI();
        const std::string avi = ReadBytes("AVIs/Resources/Sequences/-" + name + "/-" + name + ".avi");
        const size_t strh = avi.find("strh");
        ASSERT_NE(strh, std::string::npos) << c.settings;
        EXPECT_EQ(LE32(avi, strh + 32), c.rate) << c.settings;
        // The main header's microseconds a frame are 1000000 divided by the same whole rate.
        EXPECT_EQ(LE32(avi, avi.find("avih") + 8), 1000000u / c.rate) << c.settings;
    }
}

// A sequence without frames, though it has its settings file, writes nothing.
TEST_F(SequenceFiles, ASequenceWithoutFramesExportsNothing) {
    // A settings file with no images yields a sequence without frames, and exporting it creates
    // not even the AVIs folder.
    WriteSettings("Resources/Sequences/-Empty", "\tFrames Per Second=12\n");
    CSequenceList list;
    list.BuildObjectList("Sequences", "Resources", 0);
    CSequence* empty = list.GetObject("Sequences/Empty");
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->GetTotalFrames(), 0u);
    EXPECT_EQ(empty->SaveToAVI(), CSequence::kAVINoFrames);
    EXPECT_FALSE(OnDisk("AVIs"));
}

// A folder that takes the first picture and refuses the second (a folder
// stands where it would go): the export answers that it was not written and
// takes back the picture it did write; no movie is left.
TEST_F(SequenceFiles, AnExportRefusedPartWayLeavesNoneOfItsFiles) {
    WriteImages("Resources/Sequences/-Walk", 3);
    WriteSettings("Resources/Sequences/-Walk", "\tFrames Per Second=12\n");
    const std::string folder = "AVIs/Resources/Sequences/-Walk/";
    // A folder named 0001.BMP stands where the second picture would go, so the export fails after
    // writing 0000.BMP.
    std::filesystem::create_directories(folder + "0001.BMP");
    CSequenceList list;
    list.BuildObjectList("Sequences", "Resources", 0);
    CSequence* walk = list.GetObject("Sequences/Walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->GetTotalFrames(), 3u);
    EXPECT_EQ(walk->SaveToAVI(), CSequence::kAVINotWritten);
    // The picture already written is removed again, and no later picture or movie is written.
    EXPECT_FALSE(OnDisk(folder + "0000.BMP"));
    EXPECT_FALSE(OnDisk(folder + "0002.BMP"));
    EXPECT_FALSE(OnDisk(folder + "-Walk.avi"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "0001.BMP")) << "what was there before stays";
}
