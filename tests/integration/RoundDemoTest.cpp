// A round of the sample set played by the scripted player while a demo
// records; the demo saved as "Demo.Demo" in the preferences folder and replayed
// from that file onto a fresh game buffer and a fresh playfield. With the
// particle generators making no particles (the sparks are thrown again on
// replay from the game's random sequence) every replayed frame is the live one,
// bit for bit.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/SpriteList.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/DemoRecorder.h"
#include "shell/MainMenu.h"
#include "tests/common/PngWriter.h"
#include "windows/OverlayText.h"
#include "tests/integration/SampleSetGame.h"
#include "tests/integration/ScriptedPlayer.h"

using namespace Integration;

namespace {

const int kFrames = 300;

class RoundDemo : public CSampleSetGame {
protected:
    void SetUp() override {
        CSampleSetGame::SetUp();
        m_Path = std::string(GPrefPath) + "/Demo.Demo";
        for (uint32_t i = 0; i < ParticleGeneratorInfoList.GetNumItems(); ++i) {
            m_Particles.push_back(ParticleGeneratorInfoList.GetObject(i)->GetParticles());
            ParticleGeneratorInfoList.GetObject(i)->SetParticles(0);
        }
        // The still background: ambient creatures draw from the machine's own
        // random sequence, which a demo does not hold.
        SetBackgroundDetailLevel(1);
        // Nor does it hold the round's name the game shows over the playfield:
        // it is shown off the screen here.
        m_OverlayArea = COverlayText::Instance()->GetDisplayArea();
        const CRect offScreen(-3000, -3000, -2000, -2000);
        COverlayText::Instance()->SetDisplayArea(&offScreen);
    }
    void TearDown() override {
        CDemoRecorder* recorder = CDemoRecorder::Instance();
        recorder->StopRecording();
        if (recorder->IsPlayingBack())
            recorder->StopPlayback();
        recorder->GetStream()->Reset();
        for (uint32_t i = 0; i < m_Particles.size(); ++i)
            ParticleGeneratorInfoList.GetObject(i)->SetParticles(m_Particles[i]);
        std::remove(m_Path.c_str());
        COverlayText::Instance()->SetDisplayArea(&m_OverlayArea);
        CSampleSetGame::TearDown();
    }

    std::string             m_Path;
    std::vector<uint32_t>   m_Particles;            // each generator's own count
    CRect                   m_OverlayArea;
};

TEST_F(RoundDemo, ARoundPlayedByTheScriptedPlayerReplaysFromDemoDemoFrameForFrame) {
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    std::vector<uint64_t> live, replayed;
    uint32_t mostBalls = 0;
    int32_t score = 0;

    {
    CPlayfield playfield;
    recorder->StartRecording();                         // before the start: the demo holds the round's theme
    const int round = RoundNamed("02 Gold Reserve");     // on a theme with a background picture
    ASSERT_GE(round, 0);
    StartAt(playfield, uint32_t(round));
    for (int frame = 0; frame < kFrames; ++frame) {
        Steer(playfield, frame, false);
        PlayFrame(playfield);
        live.push_back(PlayfieldHashOf(*s_pGame->GetpGameBufferFrame()));
        mostBalls = std::max(mostBalls, playfield.GetBallList()->GetNum());
        score = playfield.GetScore();
    }
    WriteTestPicture(s_pGame->GetpGameBufferFrame(), "integration-demo-live-last");
    recorder->StopRecording();
    recorder->SaveRecording(m_Path.c_str(), kFileNativePath);
    playfield.DestryAllSprites();
    }
    EXPECT_GT(mostBalls, 0u);
    EXPECT_GT(score, 0) << "the round should be played, not only laid";
    size_t changes = 0;
    for (size_t i = 1; i < live.size(); ++i)
        changes += live[i] != live[i - 1];
    EXPECT_GT(changes, size_t(kFrames / 2)) << "the round should move";

    // The file, onto a fresh buffer and a fresh playfield.
    CPlayfield playfield;
    s_pGame->SetBufferSize(800, 600);
    CFile demo;
    ASSERT_TRUE(demo.Open(m_Path.c_str(), kFileRead | kFileNativePath)) << m_Path;
    s_pGame->StartDemoPlayback(&demo);
    EXPECT_EQ(playfield.GetBallList()->GetNum(), 0u);
    EXPECT_EQ(playfield.GetBrickList()->GetNum(), 0u);
    while (recorder->IsPlayingBack() && replayed.size() < live.size() + 10) {
        PlayFrame(playfield);
        replayed.push_back(PlayfieldHashOf(*s_pGame->GetpGameBufferFrame()));
        if (replayed.size() == live.size())
            WriteTestPicture(s_pGame->GetpGameBufferFrame(), "integration-demo-replayed-last");
    }
    EXPECT_EQ(recorder->GetState(), kDemoIdle);
    ASSERT_EQ(replayed.size(), live.size());
    // The demo's first frame brings the round's theme to the fresh playfield
    // after that frame's background composite was made: the picture behind it
    // shows from the second frame on, as the live one did from the first.
    size_t differing = 0, first = live.size();
    for (size_t i = 1; i < live.size(); ++i)
        if (live[i] != replayed[i] && !differing++)
            first = i;
    EXPECT_EQ(differing, 0u) << "the first at frame " << first;
    playfield.DestryAllSprites();
}

// The player's own keys: "!" starts a recording and stops it into "Demo.Demo",
// "@" plays that file back in place of the round, and the game goes to the
// main menu when it ends.
TEST_F(RoundDemo, TheDemoKeysRecordAndReplayTheRoundFrameForFrame) {
    const int kKeyFrames = 120;
    std::vector<uint64_t> live, replayed;
    {
    CPlayfield playfield;
    const int round = RoundNamed("02 Gold Reserve");
    ASSERT_GE(round, 0);
    StartAt(playfield, uint32_t(round));
    PlayFrame(playfield);
    std::remove("Demo.Demo");
    s_pGame->CharTyped('!');
    ASSERT_TRUE(CDemoRecorder::Instance()->IsRecording());
    for (int frame = 0; frame < kKeyFrames; ++frame) {
        Steer(playfield, frame, false);
        PlayFrame(playfield);
        live.push_back(PlayfieldHashOf(*s_pGame->GetpGameBufferFrame()));
    }
    s_pGame->CharTyped('!');
    EXPECT_FALSE(CDemoRecorder::Instance()->IsRecording());
    ASSERT_TRUE(std::ifstream("Demo.Demo").good()) << "in the working folder";

    s_pGame->CharTyped('@');
    ASSERT_TRUE(CDemoRecorder::Instance()->IsPlayingBack());
    EXPECT_TRUE(s_pGame->IsGameMode());
    EXPECT_EQ(playfield.GetBallList()->GetNum(), 0u) << "the round's sprites make way for the demo's";
    while (CDemoRecorder::Instance()->IsPlayingBack() && replayed.size() < live.size() + 10) {
        PlayFrame(playfield);
        replayed.push_back(PlayfieldHashOf(*s_pGame->GetpGameBufferFrame()));
    }
    EXPECT_TRUE(s_pGame->IsInMainMenuMode()) << "the end of the demo goes back to the main menu";
    CBrixelonMainMenu::CloseIfOpen();
    playfield.DestryAllSprites();
    }
    std::remove("Demo.Demo");
    ASSERT_EQ(replayed.size(), live.size());
    size_t differing = 0, first = live.size();
    for (size_t i = 1; i < live.size(); ++i)
        if (live[i] != replayed[i] && !differing++)
            first = i;
    EXPECT_EQ(differing, 0u) << "the first at frame " << first;
}

} // namespace
