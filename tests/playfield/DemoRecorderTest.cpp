// The demo recorder: its states, saving and loading a demo, playing it back a
// frame at a time with the playfield's own blocks, and demo files that cannot
// be read: each stops the playback at once, runs the stopped command and
// leaves the recorder idle.

#include "playfield/DemoRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "drawing/DirtyRectFrame.h"
#include "foundation/File.h"
#include "foundation/Rand.h"
#include "foundation/VirtualArray.h"
#include "framework/Command.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/EffectSpriteAI.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/DemoBlocks.h"
#include "tests/common/ObjectText.h"
#include "tests/common/SpriteFixtures.h"

namespace {

// Counts how often it is executed. It is registered as the playback-stopped command, so a test can
// check that a playback ended exactly once. The counter it points at belongs to the fixture.
class CCountingCommand : public CCommand {
public:
    explicit CCountingCommand(int* count) : m_pCount(count) {}
    void Execute() override { ++*m_pCount; }
    int* m_pCount;
};

// The recorder is a single instance shared by every test, so SetUp registers the lists a replay
// names and TearDown must return the recorder to idle with an empty stream. Otherwise the next
// test would start mid-recording or replay stale blocks.
class DemoRecorderTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id goes into the file name so that test processes running side by side never
        // read or delete each other's demo file.
        m_Path = testing::TempDir() + "demo-" + std::to_string(getpid()) + ".Demo";
        // "!None" is added first so it takes the list's first slot. "Spark" has 4 frames and
        // "Three" has 3 frames of 6 x 6, which the bad-frame cases below depend on.
        DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(1, 1, 1), "!None");
        DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(4, 6, 6), "Spark");
        DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(3, 6, 6), "Three");
        // The "Sparks" generator gives each RecordFrame burst three Spark particles.
        ParticleGeneratorInfoList.AddObjectToList(NewGenerator(), "Sparks");
        m_pRecorder->SetPlaybackStoppedNotificaltionCommand(new CCountingCommand(&m_Stopped));
        m_Surface.Initialize(64, 64, 32);
    }
    void TearDown() override {
        // A test that failed part-way may leave the recorder recording, and the next test expects
        // it idle.
        if (m_pRecorder->GetState() != kDemoIdle)
            m_pRecorder->StopRecording();
        // The command is taken away before the playback is stopped, so stopping here in teardown
        // does not run the counting command.
        m_pRecorder->SetPlaybackStoppedNotificaltionCommand(nullptr);
        if (m_pRecorder->IsPlayingBack())
            m_pRecorder->StopPlayback();
        // The stream outlives the test along with the recorder, so its bytes are dropped here.
        m_pRecorder->GetStream()->Reset();
        // Sprites are destroyed before the sequence and generator lists are emptied, because the
        // sprites refer to those sequences. The effect count is a static and would otherwise carry
        // over to the next test.
        m_Playfield.DestryAllSprites();
        CEffectSpriteAI::s_SpriteCount = 0;
        ParticleGeneratorInfoList.RemoveAll();
        DefaultSequenceList.DeleteAll();
        std::remove(m_Path.c_str());
    }

    // Built from the same text format the game loads: three particles at 60 pixels per second, all
    // of kind "Spark".
    static CParticleGeneratorInfo* NewGenerator() {
        CParticleGeneratorInfo* generator = new CParticleGeneratorInfo;
        ReadAsciiText(generator, "CParticleGeneratorInfo\n{\n\tParticles=3\n\tVelocity=60\n\tParticle Types=Array\n"
                                 "\t{\n\t\tArray Count=1\n\t\tItem=CParticleType\n\t\t{\n\t\t\tParticle Type=Spark\n"
                                 "\t\t\tWeight=10\n\t\t}\n\t}\n}\n");
        return generator;
    }
    // One frame: an effect, a burst and the ball list drawn.
    void RecordFrame(float x) {
        // Each recorded frame spawns one effect and one three-particle burst, so a replayed frame
        // adds 4 front effects. It also draws the ball list, then closes the frame with
        // MarkEndOfFrame.
        const CFPoint at(x, 20.0f);
        m_Playfield.SpawnAnimatedEffectSprite(false, DefaultSequenceList.GetObject("Spark"), &at, nullptr, nullptr,
                                              nullptr, 0.0f);
        m_Playfield.SpawnSparks2(&at, kSparksDisc, 3.0f, 0.0f, 0.0f, ParticleGeneratorInfoList.GetObject("Sparks"),
                                 nullptr, nullptr);
        m_Playfield.DrawSpriteList(m_Playfield.GetBallList(), &m_Surface);
        m_pRecorder->MarkEndOfFrame();
    }
    // Overwrites the demo file with exactly these bytes, which lets tests hand-craft truncated or
    // random files.
    void WriteFile(const std::string& bytes) {
        std::ofstream(m_Path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    // Everything written to the recorder's stream so far, as raw bytes, for comparison with a
    // saved or appended file.
    std::string Recorded() const {
        CNetworkMessageStream* stream = m_pRecorder->GetStream();
        return std::string(reinterpret_cast<const char*>(stream->GetWriteBase()), stream->GetNumBytesWriten());
    }
    uint32_t Effects() const { return m_Playfield.GetFrontEffectsList()->GetNum(); }
    // Plays frames until the playback ends; answers how many frames it took.
    int PlayToTheEnd(int most = 20) {
        int frames = 0;
        while (m_pRecorder->IsPlayingBack() && frames < most) {
            m_pRecorder->MarkBeginingOfFrame();
            ++frames;
        }
        return frames;
    }

    CDemoRecorder*  m_pRecorder = CDemoRecorder::Instance();
    CPlayfield      m_Playfield;
    CFrame          m_Surface;
    std::string     m_Path;
    int             m_Stopped = 0;
};

}  // namespace

TEST_F(DemoRecorderTest, RecordingStartsOnceAndIsSavedOnlyWhenIdle) {
    m_pRecorder->StartRecording();
    // The bytes written by the first start are the baseline that a repeated start must leave
    // unchanged.
    const uint32_t afterReInit = m_pRecorder->GetStream()->GetNumBytesWriten();
    m_pRecorder->StartRecording();                                  // a second start writes nothing more
    EXPECT_EQ(m_pRecorder->GetStream()->GetNumBytesWriten(), afterReInit);
    RecordFrame(10.0f);
    // Saving is refused while the state is not idle, so no file may appear yet.
    m_pRecorder->SaveRecording(m_Path.c_str(), kFileNativePath);    // still recording: nothing is saved
    EXPECT_FALSE(std::ifstream(m_Path).good());
    m_pRecorder->StopRecording();
    EXPECT_EQ(m_pRecorder->GetState(), kDemoIdle);
    m_pRecorder->SaveRecording(m_Path.c_str(), kFileNativePath);
    std::ifstream saved(m_Path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // The saved file is the stream's bytes and nothing more.
    EXPECT_EQ(bytes, Recorded());
    m_pRecorder->SaveRecording(nullptr, 0);                         // no path: nothing
    // Opening fails, so the state stays idle and no playback starts.
    m_pRecorder->StartPlayback(&m_Surface, "/no/such/folder/Demo.Demo", kFileNativePath);
    EXPECT_EQ(m_pRecorder->GetState(), kDemoIdle);                  // a file that does not open changes nothing
}

TEST_F(DemoRecorderTest, PlaybackPerformsOneFrameAtATimeThenStopsAtTheEnd) {
    m_pRecorder->StartRecording();
    // NetRand gets the same seed before recording and before playback, so random draws made during
    // replay follow the same sequence as live.
    NetRand.Seed(3);
    RecordFrame(10.0f);
    RecordFrame(30.0f);
    m_pRecorder->StopRecording();
    m_pRecorder->SaveRecording(m_Path.c_str(), kFileNativePath);
    // The live sprites are cleared so that every effect counted below comes from the replay.
    m_Playfield.DestryAllSprites();

    m_pRecorder->StartPlayback(&m_Surface, m_Path.c_str(), kFileNativePath);
    ASSERT_TRUE(m_pRecorder->IsPlayingBack());
    m_pRecorder->StartRecording();                                  // not while playing back
    EXPECT_TRUE(m_pRecorder->IsPlayingBack());
    NetRand.Seed(3);
    m_pRecorder->MarkBeginingOfFrame();
    // A replayed frame adds 4 effects. The first effect keeps its recorded position (10, 20).
    EXPECT_EQ(Effects(), 4u);                                       // the effect and its three sparks
    EXPECT_EQ(m_Playfield.GetFrontEffectsList()->GetFirst()->m_Position, CFPoint(10.0f, 20.0f));
    EXPECT_TRUE(m_pRecorder->IsPlayingBack());
    m_pRecorder->MarkBeginingOfFrame();
    // The second frame brings the total to 8, and since it is the last frame the playback ends
    // inside this call. The stopped command runs once.
    EXPECT_EQ(Effects(), 8u);
    EXPECT_EQ(m_pRecorder->GetState(), kDemoIdle);                  // the last frame ended the demo
    EXPECT_EQ(m_Stopped, 1);
}

TEST_F(DemoRecorderTest, AnAppendedFileLeavesOutItsLeadBehindUnreadData) {
    m_pRecorder->StartRecording();
    RecordFrame(10.0f);
    m_pRecorder->StopRecording();
    const std::string first = Recorded();
    m_pRecorder->SaveRecording(m_Path.c_str(), kFileNativePath);
    m_pRecorder->StartPlayback(&m_Surface, m_Path.c_str(), kFileNativePath);
    // The file is rewritten as the 8 bytes "LEADtail" while the first demo is still unread in the
    // stream.
    WriteFile("LEADtail");
    // With unread data pending, only the bytes after the first four are added, so the stream gains
    // "tail".
    m_pRecorder->AppendToPlayback(m_Path.c_str(), kFileNativePath);
    EXPECT_EQ(Recorded(), first + "tail");
    // Once everything is read, an appended file is taken whole.
    m_pRecorder->GetStream()->ResetRead();
    while (m_pRecorder->GetStream()->BlockReady())
        m_pRecorder->GetStream()->VirtualRead(1);
    m_pRecorder->AppendToPlayback(m_Path.c_str(), kFileNativePath);
    EXPECT_EQ(Recorded(), first + "tail" + "LEADtail");
}

TEST_F(DemoRecorderTest, TheGameBuffersClipIsSetAsItWasLive) {
    CDirtyRectFrame buffer;
    buffer.Initialize(800, 600, 16);
    m_pRecorder->StartRecording();
    // While recording, clipping set for the game (true) narrows the buffer to (11, 10, 626, 600).
    // The false call restores the full 800 x 600.
    m_Playfield.AdjustClippingRect(&buffer, true);
    CRect clip;
    buffer.GetClippingRect(&clip);
    EXPECT_EQ(clip, CRect(11, 10, 626, 600));
    m_pRecorder->MarkEndOfFrame();
    m_Playfield.AdjustClippingRect(&buffer, false);
    m_pRecorder->MarkEndOfFrame();
    m_pRecorder->StopRecording();
    buffer.GetClippingRect(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 800, 600));

    m_pRecorder->SaveRecording(m_Path.c_str(), kFileNativePath);
    CFile file;
    ASSERT_TRUE(file.Open(m_Path.c_str(), kFileRead | kFileNativePath));
    // The playback reads from a file already opened by the caller and draws onto this buffer
    // instead of a surface.
    m_pRecorder->StartPlaybackOntoBuffer(&buffer, &file);
    EXPECT_EQ(m_pRecorder->GetPlaybackBuffer(), &buffer);
    // Each replayed frame sets the clip exactly as its live frame did, first narrowed and then
    // full again.
    m_pRecorder->MarkBeginingOfFrame();
    buffer.GetClippingRect(&clip);
    EXPECT_EQ(clip, CRect(11, 10, 626, 600));
    m_pRecorder->MarkBeginingOfFrame();
    buffer.GetClippingRect(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 800, 600));
}

// Demo files that cannot be read: each ends the playback at its first bad block.
// A list number past its range and a frame field of another width cannot be
// read as such (a ranged number is read inside its range, the frame field as
// wide as the replay's sequence needs); they show as set bits where the
// writer pads, or as a frame past the sequence's end.
TEST_F(DemoRecorderTest, AnUnreadableDemoStopsThePlaybackSafely) {
    // Names unknown to the lists, written into blocks so that lookups on replay fail.
    DemoBlocks::CUnknownNames strange;
    struct CCase {
        const char* name;
        void (*write)(CNetworkMessageStream* stream, CVirtualArray* strange);
    } cases[] = {
        {"unknown sequence name", [](CNetworkMessageStream* stream, CVirtualArray* names) {
             DemoBlocks::EffectNamed(stream, 1, names);
         }},
        {"unknown generator name", [](CNetworkMessageStream* stream, CVirtualArray* names) {
             DemoBlocks::SparksNamed(stream, 1, names);
         }},
        {"list number 12", [](CNetworkMessageStream* stream, CVirtualArray*) {
             DemoBlocks::DrawListNumbered(stream, 12);
         }},
        {"frame field wider than the sequence's", [](CNetworkMessageStream* stream, CVirtualArray*) {
             // "Spark" has 4 frames, so its field is 2 bits wide. Here 45 is written in 6 bits.
             DemoBlocks::SpriteFrame(stream, 1, &DefaultSequenceList, 45, 6);     // "Spark": 4 frames, 2 bits
         }},
        {"frame past the sequence's end", [](CNetworkMessageStream* stream, CVirtualArray*) {
             // The value 3 fits the 2-bit field, but "Three" only has frames 0 to 2.
             DemoBlocks::SpriteFrame(stream, 2, &DefaultSequenceList, 3, 2);      // "Three": frames 0 to 2
         }},
        {"effect speed not a number", [](CNetworkMessageStream* stream, CVirtualArray*) {
             DemoBlocks::EffectWithSpeed(stream, 1, &DefaultSequenceList, std::nanf(""));
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is reset for each case, so each case's single stop is checked on its own.
        m_Stopped = 0;
        // A good frame that names nothing, so that the bad block is the first to name its lists.
        m_pRecorder->StartRecording();
        // This first frame only draws the ball list, so it names no sequence or generator before
        // the bad block does.
        m_Playfield.DrawSpriteList(m_Playfield.GetBallList(), &m_Surface);
        m_pRecorder->MarkEndOfFrame();
        // The bad block is written straight into the stream between two end-of-frame marks, so it
        // forms the second frame of the demo.
        c.write(m_pRecorder->GetStream(), &strange);
        m_pRecorder->MarkEndOfFrame();
        // This good frame after the bad block must never play. The expectation of 0 effects shows
        // the playback stopped before reaching it.
        RecordFrame(20.0f);
        m_pRecorder->StopRecording();
        m_pRecorder->SaveRecording(m_Path.c_str(), kFileNativePath);
        m_Playfield.DestryAllSprites();
        m_pRecorder->StartPlayback(&m_Surface, m_Path.c_str(), kFileNativePath);
        // PlayToTheEnd returns 2: the good frame, then the bad block, which stops the playback.
        EXPECT_EQ(PlayToTheEnd(), 2);                               // the good frame, then the bad block
        EXPECT_EQ(m_pRecorder->GetState(), kDemoIdle);
        EXPECT_EQ(m_Stopped, 1);
        EXPECT_EQ(Effects(), 0u);                                   // nothing from the bad block on
        m_Playfield.DestryAllSprites();
    }
}

TEST_F(DemoRecorderTest, TruncatedAndRandomDemosEndWithoutHarm) {
    m_pRecorder->StartRecording();
    RecordFrame(10.0f);
    RecordFrame(20.0f);
    m_pRecorder->StopRecording();
    const std::string whole = Recorded();
    std::string noise(300, '\0');
    uint32_t seed = 12345;
    for (char& c : noise) {
        // A fixed-seed linear congruential generator makes the same 300 bytes of noise on every
        // run.
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    // The cases are half the demo, all but its last byte, noise, one lone byte and an empty file.
    // Each must end in idle with exactly one stop.
    const std::string files[] = {whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1), noise,
                                 std::string("\x01", 1), std::string()};
    for (const std::string& bytes : files) {
        m_Stopped = 0;
        WriteFile(bytes);
        m_pRecorder->StartPlayback(&m_Surface, m_Path.c_str(), kFileNativePath);
        // The higher cap of 200 leaves room for random bytes that happen to parse as many frames.
        PlayToTheEnd(200);
        EXPECT_EQ(m_pRecorder->GetState(), kDemoIdle) << bytes.size();
        EXPECT_EQ(m_Stopped, 1);
        m_Playfield.DestryAllSprites();
    }
}

namespace {
// Services whose background detail level the test sets directly. 2 is the level at which the
// midground is drawn.
class CDetailOption : public CPlayfieldGameServices {
public:
    uint32_t GetBackgroundDetailLevel() override { return m_Detail; }
    uint32_t m_Detail = 2;
};

// Counts nonzero bytes row by row, 4 bytes per pixel. The y table's row offsets are in pixels,
// hence the multiplication by 4.
uint32_t SetBytes(const CFrame& frame) {
    uint32_t set = 0;
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (uint32_t x = 0; x < frame.GetWidth() * 4; ++x)
            set += frame.GetBuffer()[size_t(frame.GetYTable()[y]) * 4 + x] != 0;
    return set;
}
}  // namespace

TEST_F(DemoRecorderTest, TheMidGroundIsDrawnOnlyAtTheHighestDetailAndAgainOnPlayback) {
    CDetailOption detail;
    // The previous services are kept so they can be installed again at the end.
    CPlayfieldGameServices* previous = CPlayfieldGameServices::Install(&detail);
    CSequence* midground = new CSequence;
    midground->AddFrame(SpriteFixtures::NewSolidFrame(64, 64, 32, 7));
    m_Playfield.SetMidgroundSequence(midground);
    m_pRecorder->StartRecording();
    // At detail 1 nothing reaches the surface while recording. The frame is still marked.
    detail.m_Detail = 1;
    m_Playfield.DrawMidLayer(&m_Surface, nullptr);
    EXPECT_EQ(SetBytes(m_Surface), 0u);
    m_pRecorder->MarkEndOfFrame();
    detail.m_Detail = 2;
    m_Playfield.DrawMidLayer(&m_Surface, nullptr);
    EXPECT_GT(SetBytes(m_Surface), 0u);
    m_pRecorder->MarkEndOfFrame();
    m_pRecorder->StopRecording();

    CFrame replayed;
    replayed.Initialize(64, 64, 32);
    m_pRecorder->SaveRecording(m_Path.c_str(), kFileNativePath);
    m_pRecorder->StartPlayback(&replayed, m_Path.c_str(), kFileNativePath);
    m_pRecorder->MarkBeginingOfFrame();                 // the block is there; detail 2 draws it now
    EXPECT_GT(SetBytes(replayed), 0u);
    // The sequence is detached from the playfield before it is deleted.
    m_Playfield.SetMidgroundSequence(nullptr);
    delete midground;
    CPlayfieldGameServices::Install(previous);
}
