// A headless scene of the playfield's kinds of sprites: one-shot effects,
// layered movers with animated layers and random first frames, and timed
// sprites, in three lists, stepped for 600 updates. A run records its sync
// file and a second run is checked against it; a run with one velocity
// changed mismatches for good; and the last frame's draw blocks, recorded by
// the demo recorder and replayed from the saved file onto a second surface,
// give the live picture pixel for pixel.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <unistd.h>

#include "foundation/File.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteAI.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/DemoRecorder.h"
#include "playfield/SyncCheckManager.h"
#include "tests/common/FrameFixtures.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/SpriteFixtures.h"

using namespace SpriteFixtures;

namespace {

constexpr uint32_t kUpdates = 600;
// Each test process its own files: CTest runs the scene's tests side by side.
const std::string kSyncPath = std::string(BRIX_TEST_HOME) + "/scene-" + std::to_string(getpid()) + ".sync";
const std::string kDemoPath = std::string(BRIX_TEST_HOME) + "/scene-" + std::to_string(getpid()) + ".demo";

enum { kEffectSequence, kTimedSequence, kBodySequence, kShieldSequence };

// Keeps its sprite inside the picture by turning its velocity at the edges.
class CBounceAI : public CSpriteAI {
public:
    CBounceAI() : CSpriteAI(1, 1) {}
    void Update(CSprite* sprite, unsigned int a) override {
        CFPoint& p = sprite->m_Position;
        CFPoint& v = sprite->m_Velocity;
        if ((p.x < 30.0f && v.x < 0.0f) || (p.x > 770.0f && v.x > 0.0f))
            v.x = -v.x;
        if ((p.y < 30.0f && v.y < 0.0f) || (p.y > 570.0f && v.y > 0.0f))
            v.y = -v.y;
        UpdateNext(sprite, a);
    }
    void CheckSync2() override { CSpriteAI::CheckSync2(); }
};

// Steps every layer of a layered sprite: the body once through and again,
// the shield looping at its own rate.
class CLayerAnimatorAI : public CSpriteAI {
public:
    CLayerAnimatorAI() : CSpriteAI(1, 1) {}
    void Update(CSprite* sprite, unsigned int a) override {
        CLayeredSprite* layered = static_cast<CLayeredSprite*>(sprite);
        if (layered->GetLayer(0)->AdvanceFrame(0.04f))
            layered->GetLayer(0)->SetCurFrame(0.0f);
        layered->GetLayer(1)->AdvanceFrameLooped();
        UpdateNext(sprite, a);
    }
    void CheckSync2() override {
        CSpriteAI::CheckSync2();
    }
};

class CScene {
public:
    CScene() {
        NetRand.Seed(4321);
        for (uint32_t i = 0; i < 12; ++i) {
            CLayeredSprite* mover = new CLayeredSprite;
            mover->AddLayer(Sequence(kBodySequence))->SetCurFrameToRandom();
            CSpriteLayer* shield = mover->AddLayer(Sequence(kShieldSequence));
            shield->SetCurFrameToRandom();
            shield->m_Offset.Set(12, -10);
            mover->SetPosition(NetRand.Rand(60.0f, 740.0f), NetRand.Rand(60.0f, 540.0f));
            mover->m_Velocity.Set(NetRand.Rand(-3.0f, 3.0f), NetRand.Rand(-3.0f, 3.0f));
            mover->m_Damping = 1.0f;
            mover->AttachAI(new CLayerAnimatorAI);
            mover->AttachAI(new CBounceAI);
            m_Movers.Add(mover);
        }
    }

    static CSequence* Sequence(uint32_t i) { return DefaultSequenceList.GetObject(i); }

    void Step(uint32_t step) {
        if (step % 10 == 0) {
            CSprite* effect = new CSprite;
            effect->SetFrameSequence(Sequence(kEffectSequence));
            effect->SetPosition(NetRand.Rand(20.0f, 780.0f), NetRand.Rand(20.0f, 580.0f));
            effect->m_Velocity.Set(0.0f, -0.5f);
            effect->AttachAI(new CSpriteAIPlayAnimationOnce(0.25f));
            m_Effects.Add(effect);
        }
        if (step % 25 == 0) {
            CSprite* timed = new CSprite;
            timed->SetFrameSequence(Sequence(kTimedSequence));
            timed->SetPosition(NetRand.Rand(40.0f, 760.0f), NetRand.Rand(40.0f, 560.0f));
            timed->m_Velocity.Set(NetRand.Rand(-4.0f, 4.0f), NetRand.Rand(-4.0f, 4.0f));
            timed->m_Acceleration.Set(0.0f, 0.05f);
            timed->AttachAI(new CSpriteAIPlayAnimation(step % 50 ? 1.0f : -0.5f));
            timed->AttachAI(new CBounceAI);
            timed->SetTimeOut(&m_Timed, 40 + NetRand.Rand(80u));
        }
        m_Effects.Update();
        m_Movers.Update();
        m_Timed.Update();
        m_Effects.CheckSync2();
        m_Movers.CheckSync2();
        m_Timed.CheckSync2();
    }

    void Draw(CFrameInterface* surface) {
        m_Effects.Draw(surface);
        m_Movers.Draw(surface);
        m_Timed.Draw(surface);
    }

    CSpriteList m_Effects, m_Movers, m_Timed;
};

struct SpriteSceneTest : testing::Test {
    void SetUp() override {
        DefaultSequenceList.DeleteAll();
        DefaultSequenceList.Add(NewRunLengthSequence(6, 10, 10, 11));
        DefaultSequenceList.Add(NewRunLengthSequence(3, 9, 9, 23));
        DefaultSequenceList.Add(NewRunLengthSequence(5, 20, 16, 37));
        DefaultSequenceList.Add(NewRunLengthSequence(4, 8, 8, 51));
        DefaultSequenceList.GetObject(kShieldSequence)->SetFPS(20.0f);
    }
    void TearDown() override {
        SyncCheckManager.WriteToFile(nullptr);
        DefaultSequenceList.DeleteAll();
    }

    // One whole run; changes one velocity before the update `changeAt` (never,
    // past the end). The mismatch flag at the end of the run.
    bool Run(bool record, uint32_t changeAt, bool* mismatchAfterChange = nullptr) {
        CFile file;
        EXPECT_TRUE(file.Open(kSyncPath.c_str(), (record ? kFileCreate | kFileWrite : kFileRead) | kFileNativePath));
        if (record)
            SyncCheckManager.WriteToFile(&file);
        else
            SyncCheckManager.ReadFromFile(&file);
        CScene scene;
        for (uint32_t step = 0; step < kUpdates; ++step) {
            if (step == changeAt)
                scene.m_Movers.GetSprite(5)->m_Velocity.x += 0.001f;
            scene.Step(step);
            if (step == changeAt && mismatchAfterChange)
                *mismatchAfterChange = SyncCheckManager.GetMismatch();
        }
        EXPECT_GT(scene.m_Effects.GetNum(), 0u);
        EXPECT_GT(scene.m_Timed.GetNum(), 0u);
        const bool mismatch = SyncCheckManager.GetMismatch();
        SyncCheckManager.WriteToFile(nullptr);
        return mismatch;
    }
};

} // namespace

TEST_F(SpriteSceneTest, TheSpritesAreRunLengthImagesAsTheGameBuildsThem) {
    for (uint32_t i = 0; i < DefaultSequenceList.GetCount(); ++i)
        EXPECT_EQ(DefaultSequenceList.GetObject(i)->GetpFrame(0)->GetFlags() & (kFrameRLEAlpha | kFrameDepth16),
                  uint32_t(kFrameRLEAlpha | kFrameDepth16)) << i;
}

TEST_F(SpriteSceneTest, ARunCheckedAgainstItsOwnSyncFileMatches) {
    Run(true, kUpdates);
    EXPECT_FALSE(Run(false, kUpdates));
}

TEST_F(SpriteSceneTest, OneChangedVelocityMismatchesForTheRestOfTheRun) {
    Run(true, kUpdates);
    bool atOnce = false;
    EXPECT_TRUE(Run(false, 300, &atOnce));              // never cleared
    EXPECT_TRUE(atOnce);                                // found in the very update
}

TEST_F(SpriteSceneTest, TheLastFrameReplayedFromItsDrawBlocksGivesTheLivePicture) {
    DefaultDepth depth(16);
    CScene scene;
    for (uint32_t step = 0; step < kUpdates; ++step)
        scene.Step(step);

    CFrame live, replayed;
    live.Initialize(800, 600, 16);
    replayed.Initialize(800, 600, 16);
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    recorder->StartRecording();
    ASSERT_TRUE(recorder->IsRecording());
    scene.Draw(&live);
    recorder->StopRecording();
    CNetworkMessageStream* stream = recorder->GetStream();
    ASSERT_GT(stream->GetNumBytesWriten(), 0u);
    {
        CFile demo;
        ASSERT_TRUE(demo.Open(kDemoPath.c_str(), kFileCreate | kFileWrite | kFileNativePath));
        demo.Write(stream->GetWriteBase(), stream->GetNumBytesWriten());
    }

    CFile demo;
    ASSERT_TRUE(demo.Open(kDemoPath.c_str(), kFileRead | kFileNativePath));
    recorder->StartPlayback(&replayed, &demo);
    EXPECT_EQ(recorder->GetState(), kDemoPlayingBack);
    uint32_t blocks = 0;
    while (stream->BlockReady()) {
        stream->ReadNextBlock();
        ++blocks;
    }
    recorder->StopPlayback();
    // The re-init block, then one per drawn sprite and layer.
    EXPECT_EQ(blocks, 1 + scene.m_Effects.GetNum() + 2 * scene.m_Movers.GetNum() + scene.m_Timed.GetNum());

    const uint32_t bytes = 800 * 2;
    uint32_t differing = 0, set = 0;
    for (uint32_t y = 0; y < 600; ++y) {
        const uint8_t* a = live.GetBuffer() + size_t(live.GetYTable()[y]) * 2;
        const uint8_t* b = replayed.GetBuffer() + size_t(replayed.GetYTable()[y]) * 2;
        for (uint32_t i = 0; i < bytes; ++i) {
            differing += a[i] != b[i];
            set += a[i] != 0;
        }
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(set, 10000u);
    EXPECT_EQ(CompareWithGolden(&live, "tests/playfield/golden/sprite_scene.png"), "");
}
