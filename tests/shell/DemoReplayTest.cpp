// A round played headless by the game object while a demo records, the demo
// saved as a file and replayed from it onto a fresh game buffer: every replayed
// frame is the live one, bit for bit. The recording is told each frame's start
// and end by the game object's draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickPlayfieldServices.h"
#include "drawing/DirtyRectFrame.h"
#include "drawing/ScreenFrame.h"
#include "foundation/File.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/SpriteList.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/BallAI.h"
#include "playfield/DemoRecorder.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "shell/BackgroundDetail.h"
#include "shell/Brixelon.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "sound/SoundList.h"
#include "tests/common/BrickLayerFixtures.h"
#include "tests/common/LinkedGameData.h"
#include "tests/common/PlayfieldFixtures.h"
#include "tests/common/PngWriter.h"

namespace {

const float kStep = 1.0f / 60.0f;
const int kFrames = 300;

// The game buffer's playfield pixels, row by row (the padding between rows
// left out): the scoreboard column's numbers are the game's own drawing, which
// a demo does not hold.
uint64_t HashOf(const CFrame& frame) {
    const uint32_t kPlayfieldWidth = 626;
    uint64_t hash = 1469598103934665603ull;
    const uint32_t rowBytes = (frame.GetWidth() < kPlayfieldWidth ? frame.GetWidth() : kPlayfieldWidth) * 4;
    for (uint32_t y = 0; y < frame.GetHeight(); ++y) {
        const uint8_t* row = frame.GetBuffer() + size_t(frame.GetYTable()[y]) * 4;
        for (uint32_t i = 0; i < rowBytes; ++i)
            hash = (hash ^ row[i]) * 1099511628211ull;
    }
    return hash;
}

// A brick of the round that must be destroyed.
class CReplayBrick : public CBrickBase {
public:
    bool NeedToDestroyToWin() override  { return true; }
};

// Lays a row of bricks in the sample data's bar art and one out of the balls'
// reach that keeps the round going, then the round's theme.
class CReplayLayer : public CInstantBrickLayer {
public:
    void StartLayingBricks(CBrickLayout* layout) override {
        CSpriteList* bricks = CPlayfield::Instance()->GetBrickList();
        const int bar = DefaultSequenceList.Find("Brick Layer/Bar");
        for (int i = 0; i < 6; ++i) {
            PlayfieldFixtures::CBoxSprite* brick =
                new PlayfieldFixtures::CBoxSprite(120.0f + 70.0f * float(i), 90.0f, 12, nullptr);
            brick->AttachAI(new CReplayBrick);
            if (bar >= 0)
                brick->AddLayer(DefaultSequenceList.GetObject(uint32_t(bar)));
            bricks->Add(brick);
        }
        PlayfieldFixtures::CBoxSprite* keeper = new PlayfieldFixtures::CBoxSprite(760.0f, 20.0f, 4, nullptr);
        keeper->AttachAI(new CReplayBrick);
        bricks->Add(keeper);
        CBrickLayout::ApplyBackgroundTheme(layout->GetBackgroundType(), false);    // as a laid round does
        CInstantBrickLayer::StartLayingBricks(layout);
    }
};

// A game of one round on the sample data's ship, balls, capsules and sparks.
class DemoReplay : public testing::Test {
protected:
    void SetUp() override {
        m_Path = testing::TempDir() + "Demo-" + std::to_string(getpid()) + ".Demo";
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Diver");
        m_Set.SetName("Brixelon Deep Realms Standard");
        m_Set.AddRound(&m_Round);
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set);
        SetBrickLayerForPlayfield(&m_Layer);
        if (!ParticleGeneratorInfoList.GetNumItems())
            ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
        for (uint32_t i = 0; i < ParticleGeneratorInfoList.GetNumItems(); ++i)
            m_Particles.push_back(ParticleGeneratorInfoList.GetObject(i)->GetParticles());
    }
    void TearDown() override {
        CDemoRecorder* recorder = CDemoRecorder::Instance();
        recorder->StopRecording();
        if (recorder->IsPlayingBack())
            recorder->StopPlayback();
        recorder->GetStream()->Reset();
        m_Playfield.DestryAllSprites();
        SetSparks(true);
        SetBrickLayerForPlayfield(nullptr);
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        std::remove(m_Path.c_str());
    }

    // The sample generators as they are, or making no particles.
    void SetSparks(bool on) {
        for (uint32_t i = 0; i < m_Particles.size(); ++i)
            ParticleGeneratorInfoList.GetObject(i)->SetParticles(on ? m_Particles[i] : 0);
    }

    // The round laid, one ball launched from the ship, a second flying and a
    // capsule falling; lives enough that the game does not end.
    void StartRound() {
        NetRand.Seed(46);
        LocalRand.Seed(46);
        m_Playfield.StartNewGame(0, 1, false, false, false, false);
        m_Playfield.Update(kStep);
        m_Playfield.SetNumLivesLeft(50);
        CLayeredSprite* ship = static_cast<CLayeredSprite*>(m_Playfield.GetShipList()->GetFirst());
        ASSERT_NE(ship, nullptr);
        static_cast<CPlayerAI*>(ship->m_pFirstAI)->LanunchBall(ship);
        CSprite* second = m_Playfield.SpawnNewBall()->GetOwnerSprite();
        second->SetPosition(200.0f, 300.0f);
        second->m_Velocity = CFPoint(3.0f, -4.0f);
        CLayeredSprite at;
        at.SetPosition(320.0f, 120.0f);
        m_Playfield.SpawnPowerUp(&at, 0, true, CArrayPOD<uint32_t>());
        ASSERT_EQ(m_Playfield.GetBallList()->GetNum(), 2u);
        ASSERT_EQ(m_Playfield.GetCapsuleList()->GetNum(), 1u);
    }

    struct CRun {
        std::vector<uint64_t> m_Hashes;                 // of each drawn frame
        std::vector<uint32_t> m_Effects;                // the front effects after each frame
        std::vector<uint32_t> m_Syncs;                  // the game's random draws after each frame
        std::vector<uint32_t> m_Sounds;                 // each sound started, in order
        uint32_t              m_MostCreatures = 0;      // in the back list
    };

    // Frames as the game plays them: an update, then the draw. A replay runs
    // until the demo ends.
    static std::vector<uint32_t>*& Heard() { static std::vector<uint32_t>* heard = nullptr; return heard; }
    static void Hear(uint32_t index) {
        if (Heard())
            Heard()->push_back(index);
    }
    CRun PlayFrames(int most) {
        CRun run;
        Heard() = &run.m_Sounds;
        CSoundList::CPlayWatcher previous = CSoundList::SetPlayWatcher(&Hear);
        CDemoRecorder* recorder = CDemoRecorder::Instance();
        const bool replaying = recorder->IsPlayingBack();
        for (int frame = 0; frame < most && (!replaying || recorder->IsPlayingBack()); ++frame) {
            m_Playfield.Update(kStep);
            m_Game.Draw();
            run.m_Hashes.push_back(HashOf(*m_Game.GetpGameBufferFrame()));
            run.m_Effects.push_back(m_Playfield.GetFrontEffectsList()->GetNum());
            run.m_Syncs.push_back(NetRand.GetSync());
            run.m_MostCreatures = std::max(run.m_MostCreatures, m_Playfield.GetBackEffectsList()->GetNum());
        }
        CSoundList::SetPlayWatcher(previous);
        Heard() = nullptr;
        return run;
    }

    // The recording starts with the round's frames, or before the game starts
    // (so that it holds the round's theme).
    CRun RecordRound(bool withTheStart = false) {
        CDemoRecorder* recorder = CDemoRecorder::Instance();
        if (withTheStart)
            recorder->StartRecording();
        StartRound();
        recorder->StartRecording();
        CRun live = PlayFrames(kFrames);
        recorder->StopRecording();
        recorder->SaveRecording(m_Path.c_str(), kFileNativePath);
        return live;
    }

    // The saved demo onto a fresh game buffer, from an emptied playfield.
    CRun Replay() {
        m_Game.SetBufferSize(800, 600);
        CFile demo;
        EXPECT_TRUE(demo.Open(m_Path.c_str(), kFileRead | kFileNativePath));
        m_Game.StartDemoPlayback(&demo);
        EXPECT_EQ(m_Playfield.GetBallList()->GetNum(), 0u);
        CRun replayed = PlayFrames(kFrames + 10);
        EXPECT_EQ(CDemoRecorder::Instance()->GetState(), kDemoIdle);
        return replayed;
    }

    CBrixelon               m_Game;
    CLinkedGameData         m_Data;
    CStats                  m_Stats;
    CStats*                 m_pPreviousStats = nullptr;
    CBrickLayout            m_Round;
    CRoundSetSeparateFiles  m_Set;
    CRoundSet*              m_pPreviousSet = nullptr;
    CReplayLayer            m_Layer;
    CPlayfield&             m_Playfield = *m_Game.GetPlayfield();   // the game's own
    std::string             m_Path;
    std::vector<uint32_t>   m_Particles;                // each sample generator's own count
};

// Pixels whose colour differs between two 32-bit frames of the same size.
uint32_t DifferingPixels(const CFrame& a, const CFrame& b) {
    uint32_t differing = 0;
    for (uint32_t y = 0; y < a.GetHeight(); ++y) {
        const uint8_t* left = a.GetBuffer() + size_t(a.GetYTable()[y]) * 4;
        const uint8_t* right = b.GetBuffer() + size_t(b.GetYTable()[y]) * 4;
        for (uint32_t x = 0; x < a.GetWidth() * 4; x += 4)
            differing += left[x] != right[x] || left[x + 1] != right[x + 1] || left[x + 2] != right[x + 2];
    }
    return differing;
}

size_t Differing(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        differing += a[i] != b[i];
    return differing;
}

}  // namespace

TEST_F(DemoReplay, WithoutParticlesEveryReplayedFrameIsTheLiveOneBitForBit) {
    SetSparks(false);
    const CRun live = RecordRound();
    WriteTestPicture(m_Game.GetpGameBufferFrame(), "shell_demo_last_frame");
    EXPECT_GT(Differing(live.m_Hashes, std::vector<uint64_t>(live.m_Hashes.size(), live.m_Hashes.front())), 100u)
        << "the round should move";
    const CRun replayed = Replay();
    ASSERT_EQ(replayed.m_Hashes.size(), live.m_Hashes.size());
    EXPECT_EQ(Differing(live.m_Hashes, replayed.m_Hashes), 0u);
    // What was heard is heard again, in the same order.
    EXPECT_FALSE(live.m_Sounds.empty()) << "the round should be heard";
    EXPECT_EQ(replayed.m_Sounds, live.m_Sounds);
}

// The sparks are thrown again on replay from the particles' own random
// sequence, which the recording and the replay start alike: whatever the
// game's NetRand holds, every particle lives as long as it did live, so each
// replayed frame has the live frame's effects, and two replays are one.
TEST_F(DemoReplay, WithSparksTwoReplaysAgreeAndEachFrameHasTheLiveEffects) {
    const CRun live = RecordRound();
    const CRun first = (NetRand.Seed(7), Replay());
    const CRun second = (NetRand.Seed(8), Replay());
    ASSERT_EQ(first.m_Hashes.size(), live.m_Hashes.size());
    EXPECT_EQ(Differing(first.m_Hashes, second.m_Hashes), 0u);
    EXPECT_EQ(first.m_Effects, second.m_Effects);
    EXPECT_EQ(first.m_Effects, live.m_Effects);
    size_t bursts = 0;                                  // frames whose sparks appear from none
    for (size_t i = 1; i < live.m_Effects.size(); ++i)
        bursts += !live.m_Effects[i - 1] && live.m_Effects[i];
    EXPECT_GT(bursts, 2u) << "the balls should throw sparks";
}

// Ambient creatures live at the highest detail level only and draw from
// LocalRand alone: a demo recorded among them replays at another level with the
// same draws from the game's random sequence.
TEST_F(DemoReplay, ADemoRecordedAmongCreaturesReplaysWithTheSameDrawsWithoutThem) {
    CBackgroundDefinitionList& themes = CBackgroundDefinitionList::Instance();
    themes.BuildObjectList("Background Definition", "Resources", 0);
    const int water = themes.Find("Water/Deep Water");
    ASSERT_GE(water, 0);
    m_Round.SetBackgroundType(uint32_t(water));
    const uint32_t savedDetail = GetBackgroundDetailLevel();
    SetBackgroundDetailLevel(2);
    const CRun live = RecordRound(true);
    EXPECT_GT(live.m_MostCreatures, 20u);

    CRun replays[2];
    for (uint32_t detail : {2u, 1u}) {
        SetBackgroundDetailLevel(detail);
        NetRand.Seed(7);
        replays[2 - detail] = Replay();
    }
    EXPECT_GT(replays[0].m_MostCreatures, 20u);
    EXPECT_EQ(replays[1].m_MostCreatures, 0u);
    ASSERT_EQ(replays[0].m_Syncs.size(), live.m_Syncs.size());
    EXPECT_EQ(replays[0].m_Syncs, replays[1].m_Syncs);
    SetBackgroundDetailLevel(savedDetail);
    m_Playfield.DestryAllSprites();
    themes.UnloadAllItems();
}

// The screen, one page without back buffers, shows the game buffer after every
// frame: where a ball or a capsule was drawn and has moved on since, the
// screen shows the background again, not the sprite of a frame or two before.
TEST_F(DemoReplay, AfterEveryFrameTheScreenShowsTheGameBuffer) {
    CScreenFrame* screen = CScreenFrame::Instance();
    uint32_t width = 800, height = 600, depth = 32;
    ASSERT_TRUE(screen->SetResolution(&width, &height, &depth, 32));
    ASSERT_EQ(screen->GetBitDepth(), 32u);
    ASSERT_EQ(screen->GetBackBufferCount(), 0u);
    SetSparks(false);
    StartRound();
    uint32_t framesWithDifferences = 0, worst = 0;
    for (int frame = 0; frame < 90; ++frame) {
        m_Playfield.Update(kStep);
        m_Game.Draw();
        screen->LockBits();
        const uint32_t differing = DifferingPixels(*screen, *m_Game.GetpGameBufferFrame());
        screen->UnlockBits();
        framesWithDifferences += differing != 0;
        worst = std::max(worst, differing);
    }
    EXPECT_EQ(framesWithDifferences, 0u) << "at worst " << worst << " pixels differ";
}
