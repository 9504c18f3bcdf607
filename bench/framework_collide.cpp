// The swept polygon test of a ball against a brick, beside Box2D's shape cast
// between the same two shapes. The ball is the game's 12-point outline (11
// corners and the closing point), the brick a 64 x 24 rectangle of 5 points.
// Box2D sweeps the ball with a radius of one unit, the width of the engine's
// fat edges, so both stop the ball one unit short of the brick.
#include "framework/Polygon2D.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>

#include <cmath>

namespace {

constexpr int kBallCorners = 11;
constexpr float kBallRadius = 8.0f;

struct CScene {
    CPolygon2D  ball;
    CPolygon2D  brick;
    b2Vec2      ballCorners[kBallCorners];
    b2Vec2      brickCorners[4];
    CScene() {
        for (int i = 0; i < kBallCorners; ++i) {
            const float a = 6.2831855f * float(i) / kBallCorners;
            const float x = kBallRadius * cosf(a), y = kBallRadius * sinf(a);
            ball.AddPoint(x, y, uint32_t(-1));
            ballCorners[i].Set(x, y);
        }
        ball.Close();
        const float corners[4][2] = {{0, 0}, {64, 0}, {64, 24}, {0, 24}};
        for (int i = 0; i < 4; ++i) {
            brick.AddPoint(corners[i][0], corners[i][1], uint32_t(-1));
            brickCorners[i].Set(corners[i][0], corners[i][1]);
        }
        brick.Close();
    }
};

const CScene& Scene() {
    static const CScene scene;
    return scene;
}

// The brick sits at (200, 100). A hit runs into its left face; a miss passes
// its top left corner two units clear, so the swept bounds overlap and every
// edge test runs.
struct CCase {
    CFPoint start;
    CFPoint move;
};
const CCase kHit = {{170, 112}, {30, 6}};
const CCase kMiss = {{180, 115}, {20, -40}};
const CFPoint kBrickAt(200, 100);

void Engine(benchmark::State& state, const CCase& c, bool expected) {
    const CScene& scene = Scene();
    CCollideInputs in;
    in.CalcNormalAndLength(&c.move);
    bool hit = false;
    for (auto _ : state) {
        CCollideOutputs out;
        hit = scene.ball.Collide(&c.start, &scene.brick, &kBrickAt, &in, &out);
        benchmark::DoNotOptimize(out);
    }
    if (hit != expected)
        state.SkipWithError("the sweep gave the wrong answer");
}

void Box2D(benchmark::State& state, const CCase& c, bool expected) {
    const CScene& scene = Scene();
    b2ShapeCastInput input;
    input.proxyA.Set(scene.brickCorners, 4, 0.0f);
    input.proxyB.Set(scene.ballCorners, kBallCorners, 1.0f);
    input.transformA.Set(b2Vec2(kBrickAt.x, kBrickAt.y), 0.0f);
    input.transformB.Set(b2Vec2(c.start.x, c.start.y), 0.0f);
    input.translationB.Set(c.move.x, c.move.y);
    bool hit = false;
    for (auto _ : state) {
        b2ShapeCastOutput output;
        hit = b2ShapeCast(&output, &input);
        benchmark::DoNotOptimize(output);
    }
    if (hit != expected)
        state.SkipWithError("the cast gave the wrong answer");
}

void BM_SweptCollide_Hit(benchmark::State& state)   { Engine(state, kHit, true); }
void BM_SweptCollide_Miss(benchmark::State& state)  { Engine(state, kMiss, false); }
void BM_Box2DShapeCast_Hit(benchmark::State& state) { Box2D(state, kHit, true); }
void BM_Box2DShapeCast_Miss(benchmark::State& state) { Box2D(state, kMiss, false); }

BENCHMARK(BM_SweptCollide_Hit);
BENCHMARK(BM_Box2DShapeCast_Hit);
BENCHMARK(BM_SweptCollide_Miss);
BENCHMARK(BM_Box2DShapeCast_Miss);

}  // namespace
