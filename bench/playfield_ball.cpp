// The ball's own step: CBallAI::Update and its sprite's move, per ball, for a
// list of balls flying about the playfield and bouncing off its walls (the
// wall bounces, their speed gain and turns included; sparks make no particles
// here, as bursts are measured with the effects).
#include "playfield/BallAI.h"

#include <benchmark/benchmark.h>

#include "playfield/Playfield.h"
#include "tests/common/BallFixtures.h"

using namespace BallFixtures;

namespace {

void BM_BallUpdate(benchmark::State& state) {
    const int count = int(state.range(0));
    CBallArt art(0);
    CFakeTick tick;
    CPlayfield playfield;
    playfield.SetMenuRoundIndex(0);
    NetRand.Seed(11);
    for (int i = 0; i < count; ++i) {
        CFPoint v(5.416667f, 0.0f);
        v.Rotate(0.37f * float(i) + 0.2f);
        NewBall(playfield.GetBallList(), 40.0f + float(i * 37 % 560), 40.0f + float(i * 53 % 480), v.x, v.y);
    }
    CSpriteList* balls = playfield.GetBallList();
    for (auto _ : state) {
        // Kept in play at its first speed (every bounce gains a little): a ball
        // that falls out comes back in at the top.
        for (CSprite* ball = balls->GetFirst(); ball; ball = ball->m_pNext) {
            if (ball->m_Position.y > 600.0f) {
                ball->SetPosition(ball->m_Position.x, 40.0f);
                ball->m_Velocity.y = -ball->m_Velocity.y;
                ball->m_Velocity.Normalize();
                ball->m_Velocity *= 5.416667f;
            }
            ball->Update();
        }
        ++CFakeTick::Now();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.counters["ns_per_ball"] =
        benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BallUpdate)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
