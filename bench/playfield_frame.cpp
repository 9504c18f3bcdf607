// One frame of a busy round at 800 x 600: the playfield's update, its bottom
// layers with shadows at the animated detail level, and its top layers, with
// 1000 live effects over 60 bricks, two balls and a shot. Measured as played,
// while a demo records it, and as a demo replays it (the recorded frame read
// back onto the game buffer, the lists still moving: a frame after the first,
// whose blocks name their lists and items once for the whole demo).
#include "playfield/Playfield.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "drawing/DirtyRectFrame.h"
#include "foundation/File.h"
#include "foundation/Rand.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/DemoRecorder.h"
#include "tests/common/SpriteFixtures.h"

namespace {

enum CFrameMode : int64_t { kPlayed = 0, kRecorded = 1, kReplayed = 2 };

const uint32_t kEffects = 1000;
const float kStep = 1.0f / 60.0f;

CSprite* NewSprite(CSequence* sequence, float x, float y, uint32_t flags = 0) {
    CSprite* sprite = new CSprite;
    sprite->SetFrameSequence(sequence);
    sprite->SetPosition(x, y);
    sprite->m_Flags |= flags;
    return sprite;
}

// A round's sprites over an opaque background with shadows on.
void FillRound(CPlayfield* playfield) {
    CSequence* spark = DefaultSequenceList.GetObject(1u);
    CSequence* brick = DefaultSequenceList.GetObject(2u);
    CSequence* ball = DefaultSequenceList.GetObject(3u);
    for (uint32_t i = 0; i < 60; ++i)
        playfield->GetBrickList()->Add(NewSprite(brick, 40.0f + 48.0f * float(i % 12), 40.0f + 24.0f * float(i / 12)));
    playfield->GetBallList()->Add(NewSprite(ball, 300.0f, 400.0f));
    playfield->GetBallList()->Add(NewSprite(ball, 200.0f, 300.0f));
    playfield->GetShotList()->Add(NewSprite(ball, 320.0f, 500.0f));
    // The effects as a recording spawns them: the replay throws them again itself.
    CRand rand;
    rand.Seed(46);
    for (uint32_t i = 0; i < kEffects; ++i)
        playfield->GetFrontEffectsList()->Add(NewSprite(spark, rand.Rand(20.0f, 600.0f), rand.Rand(20.0f, 580.0f),
                                                        kSpriteNotRecorded));
    CPlayfieldBackgroundArt art = playfield->GetBackgroundArt();
    art.m_DrawShadows = true;
    art.m_ShadowOffset = CPoint(6, 8);
    playfield->SetBackgroundArt(art);
}

void BM_PlayfieldFrame(benchmark::State& state) {
    const CFrameMode mode = CFrameMode(state.range(0));
    DefaultSequenceList.Add(SpriteFixtures::NewSequence(1, 4, 4));
    DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(4, 8, 8), "Spark");
    DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(1, 40, 20), "Brick");
    DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(1, 14, 14), "Ball");
    CPlayfield playfield;
    // A menu round: its plain sprites are no bricks to clear, so the round
    // neither completes nor ends the game while it is measured.
    playfield.SetMenuRoundIndex(0);
    FillRound(&playfield);
    CFrame background;
    background.Initialize(800, 600, 32);
    background.Fill(CColor(10, 30, 60, 255));
    CDirtyRectFrame buffer;
    buffer.Initialize(800, 600, 32);
    buffer.SetEraseFrame(&background);

    CDemoRecorder* recorder = CDemoRecorder::Instance();
    CNetworkMessageStream* stream = recorder->GetStream();
    const std::string demo = BRIX_BENCH_TMP "/brix-bench-frame-" + std::to_string(getpid()) + ".Demo";
    if (mode == kReplayed) {                            // two recorded frames, the second replayed each time
        recorder->StartRecording();
        for (int frame = 0; frame < 2; ++frame) {
            playfield.DrawBottom(&buffer, 2);
            playfield.DrawTop(&buffer);
            recorder->MarkEndOfFrame();
        }
        recorder->StopRecording();
        recorder->SaveRecording(demo.c_str(), kFileNativePath);
        // A replay starts from emptied lists: the round's sprites come back as
        // their draw blocks, and only the effects live in the lists again.
        playfield.GetBrickList()->Destroy();
        playfield.GetBallList()->Destroy();
        playfield.GetShotList()->Destroy();
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (mode == kRecorded) {
            recorder->StopRecording();
            recorder->StartRecording();                 // a frame's worth of stream each time
        } else if (mode == kReplayed) {
            CFile file;
            file.Open(demo.c_str(), kFileRead | kFileNativePath);
            recorder->StartPlaybackOntoBuffer(&buffer, &file);
            recorder->MarkBeginingOfFrame();            // the first frame names the lists and items once
        }
        state.ResumeTiming();
        playfield.Update(kStep);
        buffer.Erase();
        recorder->MarkBeginingOfFrame();
        if (mode != kReplayed) {
            playfield.DrawBottom(&buffer, 2);
            playfield.DrawTop(&buffer);
        }
        recorder->MarkEndOfFrame();
    }
    if (recorder->IsPlayingBack())
        recorder->StopPlayback();
    recorder->StopRecording();
    stream->Reset();
    std::remove(demo.c_str());
    state.counters["effects"] = double(playfield.GetFrontEffectsList()->GetNum());
    playfield.DestryAllSprites();
    DefaultSequenceList.DeleteAll();
}
BENCHMARK(BM_PlayfieldFrame)->ArgName("played_recorded_replayed")->Arg(kPlayed)->Arg(kRecorded)->Arg(kReplayed)
    ->Unit(benchmark::kMillisecond);

}  // namespace
