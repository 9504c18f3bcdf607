// One world step of the playfield at two loads: a round's 200 bricks with one
// ball, and the same with 100 balls, 20 shots and 1000 effect sprites. The
// sprites are boxes that overlap by a box test, so the counters give the
// overlap tests and the swept moves a step asks for; the balls are real balls
// on such boxes, and the share of the step their own updates take is counted.
#include "playfield/Playfield.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include "bricks/BrickBase.h"
#include "tests/common/BallFixtures.h"
#include "tests/common/PlayfieldFixtures.h"

using namespace PlayfieldFixtures;
using namespace BallFixtures;

namespace {

uint64_t g_OverlapTests = 0;
uint64_t g_Sweeps = 0;

class CCountingBox : public CBoxSprite {
public:
    using CBoxSprite::CBoxSprite;
    bool Collide(CSprite* other) override       { ++g_OverlapTests; return CBoxSprite::Collide(other); }
    CFPoint GetLastPosition() const override    { ++g_Sweeps; return CBoxSprite::GetLastPosition(); }
};

// Bricks the round needs destroyed, so that it never completes and the balls keep moving.
class CWallBrick : public CBrickBase {
public:
    bool NeedToDestroyToWin() override          { return true; }
};

class CQuietShotAI : public CShotAI {
public:
    void HitBrick(CBrickBase*) override {}
    void HitBall(CBallAI*) override {}
};

class CQuietPlayerAI : public CPlayerAI {
public:
    void Update(CSprite* sprite, unsigned int a) override { UpdateNext(sprite, a); }
};

CCountingBox* AddBox(CSpriteList* list, float x, float y, float hx, float hy, CSpriteAI* ai, float vx = 0,
                     float vy = 0) {
    CCountingBox* sprite = new CCountingBox(x, y, hx, ai, vx, vy);
    sprite->Resize(hx, hy);
    list->Add(sprite);
    return sprite;
}

// The time the balls' own updates take, read around the ball list's update pass.
double g_BallSeconds = 0;
class CTimedBallAI : public CBallAI {
public:
    void Update(CSprite* sprite, unsigned int a) override {
        const auto start = std::chrono::steady_clock::now();
        CBallAI::Update(sprite, a);
        g_BallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

void BM_PlayfieldUpdate(benchmark::State& state) {
    const int balls = int(state.range(1)), shots = int(state.range(2)), effects = int(state.range(3));
    CBallArt art(0);
    CFakeTick tick;
    CPlayfield playfield;
    playfield.SetMenuRoundIndex(0);
    CSpriteList* bricks = playfield.GetBrickList();
    AddBox(bricks, 5, 300, 6, 300, new CWallBrick);
    AddBox(bricks, 632, 300, 6, 300, new CWallBrick);
    AddBox(bricks, 320, 4, 320, 6, new CWallBrick);
    AddBox(bricks, 320, 596, 320, 4, new CWallBrick);
    for (int i = 0; i < int(state.range(0)) - 4; ++i)
        AddBox(bricks, 60.0f + float(i % 20) * 27.0f, 60.0f + float(i / 20) * 18.0f, 10, 6, new CWallBrick);
    for (int i = 0; i < balls; ++i) {
        CTimedBallAI* ai = new CTimedBallAI;
        CCountingBox* ball = AddBox(playfield.GetBallList(), 100.0f + float(i % 50) * 9.0f,
                                    400.0f + float(i / 50) * 40.0f, 3, 3, nullptr);
        ai->Initialize(ball, nullptr, false);
        ball->m_Velocity.Set(3.0f - float(i % 7), -4.0f);
    }
    AddBox(playfield.GetShipList(), 320, 560, 40, 8, new CQuietPlayerAI);
    for (int i = 0; i < shots; ++i)
        AddBox(playfield.GetShotList(), 100.0f + float(i) * 20.0f, 500, 2, 4, new CQuietShotAI);
    for (int i = 0; i < effects; ++i)
        AddBox(playfield.GetFrontEffectsList(), float(i % 600), float(i % 500), 2, 2, nullptr);
    g_OverlapTests = g_Sweeps = 0;
    g_BallSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        playfield.Update(1.0f / 60);
        ++CFakeTick::Now();
    }
    if (playfield.IsRoundComplete() || playfield.IsGameOverPending())
        state.SkipWithError("the round ended: the step measured is not a playing one");
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["ball_share_percent"] = benchmark::Counter(total > 0 ? 100.0 * g_BallSeconds / total : 0.0);
    state.counters["overlap_tests_per_step"] = benchmark::Counter(double(g_OverlapTests) / double(state.iterations()));
    state.counters["sweeps_per_step"] = benchmark::Counter(double(g_Sweeps) / double(state.iterations()));
}
BENCHMARK(BM_PlayfieldUpdate)->Args({200, 1, 0, 0})->Args({200, 100, 20, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace
