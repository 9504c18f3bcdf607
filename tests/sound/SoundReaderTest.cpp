// Sound readers: the choice by content, the wave chunk walk on good and
// damaged files, Ogg decoding through the file callbacks (holes included),
// the ring reads with their blend, and the pools the readers draw on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "sound/SoundReader.h"
#include "tests/foundation/TempFolder.h"
#include "tests/sound/SoundTestFiles.h"

using namespace SoundTestFiles;

namespace {

// Lets a Reader own what CSoundReader::Open returns; a refused file gives null, which tests as
// false.
struct ReaderDeleter {
    void operator()(CSoundReader* reader) const { delete reader; }
};
using Reader = std::unique_ptr<CSoundReader, ReaderDeleter>;

// Opens bytes held in memory under a chosen name. The name's extension lets tests show that
// content, not the name, picks the reader.
Reader OpenBytes(const std::string& bytes, const char* name = "test.wav") {
    return Reader(CSoundReader::Open(MemoryFileName(bytes, name).GetCharPtr(), 0));
}

// The string is sized to GetSize and then cut to what Read returns, so a short read shows as a
// shorter string.
std::string ReadAll(CSoundReader* reader) {
    std::string out(reader->GetSize(), '\0');
    out.resize(reader->Read(reinterpret_cast<unsigned char*>(&out[0]), uint32_t(out.size())));
    return out;
}

// The Ogg pages of a stream: offset and length of each.
std::vector<std::pair<size_t, size_t>> OggPages(const std::string& bytes) {
    std::vector<std::pair<size_t, size_t>> pages;
    size_t at = 0;
    while (at + 27 <= bytes.size() && !bytes.compare(at, 4, "OggS")) {
        const size_t segments = uint8_t(bytes[at + 26]);
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; ++i)
            length += uint8_t(bytes[at + 27 + i]);
        pages.push_back({at, length});
        at += length;
    }
    return pages;
}

// The granule position is the 8 bytes at offset 6 of a page header: the number of samples per
// channel decoded by the end of that page.
int64_t Granule(const std::string& bytes, size_t page) {
    int64_t g = 0;
    memcpy(&g, bytes.data() + page + 6, 8);
    return g;
}

const std::string kFormat16Stereo = Chunk("fmt ", FormatBody(1, 2, 44100, 16));
const std::string kSamples = Ramp16(8, 100);

} // namespace

class SoundReaderTest : public TempFolderTest {};

// Chunks may come in any order, with others between them. The LIST chunks have odd lengths, so the
// walk must handle RIFF's pad byte after an odd-sized chunk.
TEST_F(SoundReaderTest, WaveFilesOpenWhateverTheirChunkOrder) {
    std::string fact;
    Put32(fact, 4);
    std::string extensible = FormatBody(1, 1, 22050, 8);
    extensible += std::string(4, '\0');                    // an 18-byte chunk with its extra size, and more
    struct Case {
        const char*     name;
        std::string     file;
        uint32_t        channels, rate, bits;
    } cases[] = {
        {"plain", Riff(kFormat16Stereo + Chunk("data", kSamples)), 2, 44100, 16},
        {"fact between the chunks", Riff(kFormat16Stereo + Chunk("fact", fact) + Chunk("data", kSamples)), 2, 44100, 16},
        {"data before fmt", Riff(Chunk("data", kSamples) + kFormat16Stereo), 2, 44100, 16},
        {"odd LIST before fmt", Riff(Chunk("LIST", "INFOodd") + kFormat16Stereo + Chunk("data", kSamples)), 2, 44100, 16},
        {"odd LIST between", Riff(kFormat16Stereo + Chunk("LIST", "INFOabcde") + Chunk("data", kSamples)), 2, 44100, 16},
        {"longer fmt chunk", Riff(Chunk("fmt ", extensible) + Chunk("data", kSamples)), 1, 22050, 8},
    };
    for (const Case& c : cases) {
        Reader reader = OpenBytes(c.file);
        ASSERT_TRUE(reader) << c.name;
        CWaveFormatEx format;
        reader->GetFormat(&format);
        EXPECT_EQ(format.m_FormatTag, 1u) << c.name;
        EXPECT_EQ(format.m_Channels, c.channels) << c.name;
        EXPECT_EQ(format.m_SamplesPerSec, c.rate) << c.name;
        EXPECT_EQ(format.m_BitsPerSample, c.bits) << c.name;
        // Even the longer fmt chunk reports no extra bytes.
        EXPECT_EQ(format.m_ExtraSize, 0u) << c.name;
        EXPECT_EQ(reader->GetSize(), kSamples.size()) << c.name;
        EXPECT_EQ(ReadAll(reader.get()), kSamples) << c.name;
    }
}

TEST_F(SoundReaderTest, DamagedOrUnplayableWaveFilesAreRefused) {
    const std::string good = Riff(kFormat16Stereo + Chunk("data", kSamples));
    std::string hugeRiff = good;
    // The RIFF size becomes 0xFFFFFFFF, far beyond the bytes present.
    hugeRiff[4] = hugeRiff[5] = hugeRiff[6] = hugeRiff[7] = char(0xFF);
    struct Case {
        const char*     name;
        std::string     file;
    } cases[] = {
        {"no fmt", Riff(Chunk("data", kSamples))},
        {"no data", Riff(kFormat16Stereo)},
        {"ADPCM tag 2", Riff(Chunk("fmt ", FormatBody(2, 1, 22050, 4)) + Chunk("data", kSamples))},
        {"24-bit", Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 24)) + Chunk("data", kSamples))},
        {"32-bit", Riff(Chunk("fmt ", FormatBody(1, 1, 44100, 32)) + Chunk("data", kSamples))},
        {"three channels", Riff(Chunk("fmt ", FormatBody(1, 3, 44100, 16)) + Chunk("data", kSamples))},
        {"no channels", Riff(Chunk("fmt ", FormatBody(1, 0, 44100, 16)) + Chunk("data", kSamples))},
        {"cut inside the first chunk header", good.substr(0, 16)},
        {"only the RIFF header", good.substr(0, 12)},
        {"RIFF size beyond the file, chunks missing", hugeRiff.substr(0, 12 + 24 + 4)},
        {"empty", ""},
    };
    // Only PCM (tag 1) with 8 or 16 bits and one or two channels is accepted. A file cut anywhere
    // in its headers, or missing fmt or data, is refused.
    for (const Case& c : cases)
        EXPECT_FALSE(OpenBytes(c.file)) << c.name;
}

TEST_F(SoundReaderTest, AWaveDataLengthBeyondTheFileIsCutToTheBytesThere) {
    // The data chunk claims 0x7FFFFFF0 bytes, but only kSamples follow it, so the size is cut to
    // those bytes.
    const std::string file = Riff(kFormat16Stereo + Chunk("data", kSamples, false, 0x7FFFFFF0));
    Reader reader = OpenBytes(file);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetSize(), kSamples.size());
    EXPECT_EQ(ReadAll(reader.get()), kSamples);
}

TEST_F(SoundReaderTest, TheReaderIsChosenByContentNotByName) {
    const std::string ogg = ReadFile(SampleSound("Completed Game.ogg"));
    ASSERT_FALSE(ogg.empty());
    const std::string wave = Riff(kFormat16Stereo + Chunk("data", kSamples));
    ASSERT_TRUE(WriteFile("ogg inside.wav", ogg));
    ASSERT_TRUE(WriteFile("wave inside.ogg", wave));

    Reader fromWav(CSoundReader::Open((m_Root + "/ogg inside.wav").c_str(), 0));
    ASSERT_TRUE(fromWav);
    // 176400 is 44100 frames × 2 channels × 2 bytes.
    EXPECT_EQ(fromWav->GetSize(), 176400u);                 // one second of decoded 16-bit stereo
    EXPECT_EQ(fromWav->GetPFormat()->m_SamplesPerSec, 44100u);
    Reader fromOgg(CSoundReader::Open((m_Root + "/wave inside.ogg").c_str(), 0));
    ASSERT_TRUE(fromOgg);
    EXPECT_EQ(ReadAll(fromOgg.get()), kSamples);
    EXPECT_FALSE(CSoundReader::Open((m_Root + "/absent.wav").c_str(), 0));
}

TEST_F(SoundReaderTest, OggDecodesToLittleEndian16BitPCM) {
    Reader reader(CSoundReader::Open(SampleSound("Completed Game.ogg").c_str(), 0));
    ASSERT_TRUE(reader);
    const CWaveFormatEx* format = reader->GetPFormat();
    EXPECT_EQ(format->m_Channels, 2u);
    EXPECT_EQ(format->m_BitsPerSample, 16u);
    // The block align of 4 is 2 channels × 2 bytes, and 44100 × 4 = 176400 bytes a second.
    EXPECT_EQ(format->m_BlockAlign, 4u);
    EXPECT_EQ(format->m_AvgBytesPerSec, 176400u);
    EXPECT_FLOAT_EQ(reader->GetNumSeconds(), 1.0f);
    const std::string pcm = ReadAll(reader.get());
    EXPECT_EQ(pcm.size(), 176400u);
    EXPECT_EQ(reader->GetPosition(), 176400u);
    int peak = 0;
    for (size_t i = 0; i + 1 < pcm.size(); i += 2)
        peak = std::max(peak, std::abs(int(int16_t(uint8_t(pcm[i]) | uint8_t(pcm[i + 1]) << 8))));
    EXPECT_GT(peak, 10000);                                 // the fanfare, not silence

    // Seeking by bytes lands on the same samples.
    reader->Seek(88200);
    EXPECT_EQ(reader->GetPosition(), 88200u);
    std::string half(1000, '\0');
    ASSERT_EQ(reader->Read(reinterpret_cast<unsigned char*>(&half[0]), 1000), 1000u);
    EXPECT_EQ(half, pcm.substr(88200, 1000));
}

TEST_F(SoundReaderTest, AnOggStreamWithAPageCutOutYieldsTheSamplesAroundTheHole) {
    const std::string ogg = ReadFile(SampleSound("Completed Game.ogg"));
    const auto pages = OggPages(ogg);
    ASSERT_GE(pages.size(), 5u);
    Reader whole = OpenBytes(ogg, "whole.ogg");
    ASSERT_TRUE(whole);
    const std::string full = ReadAll(whole.get());

    // Cut an audio page from the middle: the reader steps over the hole.
    const size_t cut = pages.size() / 2 + 1;
    ASSERT_LT(cut, pages.size() - 1);
    // Granules count stereo frames, so × 4 gives bytes. before is the decoded length up to the
    // page ahead of the hole, and after is the length up to the cut page.
    const uint64_t before = uint64_t(Granule(ogg, pages[cut - 1].first)) * 4;
    const uint64_t after = uint64_t(Granule(ogg, pages[cut].first)) * 4;
    std::string holed = ogg;
    holed.erase(pages[cut].first, pages[cut].second);
    Reader reader = OpenBytes(holed, "holed.ogg");
    ASSERT_TRUE(reader);
    const std::string got = ReadAll(reader.get());
    ASSERT_GT(before, 4096u);
    // Output matches the whole stream up to 4096 bytes short of the hole.
    EXPECT_EQ(got.substr(0, before - 4096), full.substr(0, before - 4096));
    // More than the samples before the hole came out: decoding went on after it.
    EXPECT_GT(got.size(), before + 4096);
    // The output is shorter than the whole stream by at least half of the span that was lost.
    EXPECT_LT(got.size(), full.size() - (after - before) / 2);
}

TEST_F(SoundReaderTest, DamagedOggStreamsAreRefusedOrEndEarly) {
    const std::string ogg = ReadFile(SampleSound("Completed Game.ogg"));
    const auto pages = OggPages(ogg);
    ASSERT_GE(pages.size(), 3u);
    // The first page alone holds only headers, so there is nothing to decode.
    EXPECT_FALSE(OpenBytes(ogg.substr(0, pages[0].second), "headers only.ogg"));
    EXPECT_FALSE(OpenBytes(std::string(4000, 'x'), "noise.ogg"));
    std::string badHeader = ogg;
    badHeader[pages[0].first + 40] ^= 0x55;                 // inside the identification header
    EXPECT_FALSE(OpenBytes(badHeader, "bad header.ogg"));
}

TEST_F(SoundReaderTest, RawFilesAre16BitMonoAt22050) {
    ASSERT_TRUE(WriteFile("raw.pcm", kSamples));
    CFile* file = new CFile;
    ASSERT_TRUE(file->Open((m_Root + "/raw.pcm").c_str(), kFileRead));
    CRawSoundReader reader;
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.GetSize(), kSamples.size());
    // Raw data is taken as 16-bit mono at 22050, so 22050 × 2 = 44100 bytes a second.
    EXPECT_EQ(reader.GetPFormat()->m_SamplesPerSec, 22050u);
    EXPECT_EQ(reader.GetPFormat()->m_Channels, 1u);
    EXPECT_EQ(reader.GetPFormat()->m_AvgBytesPerSec, 44100u);
    EXPECT_EQ(ReadAll(&reader), kSamples);
}

TEST(SoundBlendTest, Blend16BitAudioMovesTheDestinationTowardsTheSource) {
    struct Case {
        int16_t destination, source;
        float   ratio;
        int16_t expected;
    } cases[] = {
        {1000, -1000, 0.5f, 0},
        {-32768, -32768, 0.5f, -32767},
        {32767, 32767, 0.0f, 32767},
        {1000, -1000, 1.0f, 1000},                          // ratio 1 keeps the destination
        {1000, -1000, 0.0f, -1000},                         // ratio 0 gives the source
        {0, 101, 0.5f, 50},                                 // truncated toward zero
        {0, -101, 0.5f, -50},
        {-32768, 0, 1.0f, -32767},                          // always within -32767..32767
    };
    // The result is d + (1 - ratio) × (s - d), truncated toward zero and clamped to ±32767. For
    // example, 0 and 101 at 0.5 give 50.5, which becomes 50; and -32768 with itself clamps to
    // -32767.
    for (const Case& c : cases) {
        int16_t d = c.destination;
        CSoundReader::Blend16BitAudio(&d, &c.source, 1, c.ratio);
        EXPECT_EQ(d, c.expected) << c.destination << " " << c.source << " " << c.ratio;
        // Reference: the rule in single precision with one rounding.
        const float exact = fmaf(1.0f - c.ratio, float(c.source - c.destination), float(c.destination));
        EXPECT_EQ(int(d), std::max(-32767, std::min(32767, int(exact))));
    }
}

TEST_F(SoundReaderTest, RingReadsFillBothPiecesAndBlendOnlyWhatWasRead) {
    const std::string samples = Ramp16(100, 1);
    const std::string file = Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16)) + Chunk("data", samples));
    Reader reader = OpenBytes(file);
    ASSERT_TRUE(reader);
    unsigned char first[60], second[60];
    // The ramp is 100 samples, or 200 bytes. Both pieces fill, and then 20 more bytes are read,
    // leaving 60 bytes.
    EXPECT_EQ(reader->RingBufferRead(first, 60, second, 60), 120u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(first), 60), samples.substr(0, 60));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(second), 60), samples.substr(60, 60));
    EXPECT_EQ(reader->RingBufferRead(first, 20, nullptr, 0), 20u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(first), 20), samples.substr(120, 20));

    // 60 bytes are left: the first piece takes them all, the second keeps its samples.
    int16_t a[30], b[30];
    for (int i = 0; i < 30; ++i)
        a[i] = b[i] = 1000;
    EXPECT_EQ(reader->RingBufferReadAndBlend(reinterpret_cast<unsigned char*>(a), 60,
                                             reinterpret_cast<unsigned char*>(b), 60, 0.0f), 60u);
    // Ratio 0 replaces the destination with the source. The last 30 samples are indexes 70 to 99,
    // with values 71 to 100.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(a[i], int16_t(71 + i)) << i;
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(b[i], 1000) << i;
}

TEST(SoundReaderPoolTest, PoolsStartWithThreeFreeBlocksAndGrowWhenAllAreTaken) {
    CStreamRingBufferList& pool = CStreamRingBufferList::Instance();
    const uint32_t blocks = pool.GetNumBlocks();
    EXPECT_GE(blocks, 3u);
    ASSERT_EQ(pool.GetNumFree(), blocks);
    std::vector<unsigned char*> taken;
    // Taking one block more than the pool holds makes it grow by exactly one block.
    for (uint32_t i = 0; i <= blocks; ++i)
        taken.push_back(pool.TakeBuffer());
    EXPECT_EQ(pool.GetNumBlocks(), blocks + 1);
    EXPECT_EQ(pool.GetNumFree(), 0u);
    taken.back()[CStreamRingBufferList::kBufferSize - 1] = 1;   // a whole 100,000-byte block
    for (unsigned char* buffer : taken)
        pool.GiveBack(buffer);
    // Once every block is given back, all of them, including the new one, count as free.
    EXPECT_EQ(pool.GetNumFree(), blocks + 1);
    EXPECT_GE(CVorbisFileList::Instance().GetNumBlocks(), 3u);
}
