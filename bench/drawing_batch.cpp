// The recording proxy over one window's drawing per frame: a face, a frame of
// lines, 40 icons and a row of points recorded, compared with the previous
// frame's batch, and played onto a 32-bit frame; against the same calls drawn
// directly.

#include <benchmark/benchmark.h>

#include "drawing/BlitTypes.h"
#include "drawing/ProxyFrame.h"
#include "foundation/FileBuf.h"
#include "images/Frame.h"

namespace {

struct CWindowScene {
    CFrame  m_Target;
    CFrame  m_Icon;

    CWindowScene() {
        m_Target.Initialize(400, 300, 32);
        m_Icon.Initialize(16, 16, 32);
        m_Icon.Fill(CColor(200, 120, 40, 255));
    }

    void Draw(CFrameInterface* surface) {
        const CRect face(0, 0, 400, 300);
        surface->FillBox(&face, CColor(60, 60, 70, 255));
        for (int32_t i = 0; i < 8; ++i)
            surface->Line(0, i * 37, 399, i * 37, CColor(90, 90, 110, 255));
        CRect source(0, 0, 16, 16);
        for (int32_t i = 0; i < 40; ++i) {
            CRect dest(8 + (i % 10) * 38, 12 + (i / 10) * 70, 24 + (i % 10) * 38, 28 + (i / 10) * 70);
            surface->Blit(&m_Icon, &source, &dest, &BlitNormal);
        }
        for (int32_t x = 0; x < 400; x += 4)
            surface->PSet(x, 290, CColor(255, 255, 255, 255));
    }
};

void DirectDrawing(benchmark::State& state) {
    CWindowScene scene;
    for (auto _ : state) {
        scene.Draw(&scene.m_Target);
        benchmark::DoNotOptimize(scene.m_Target.GetBuffer());
    }
}

// A window redrawn into a batch and compared with the last one; played back
// onto the target too when play is set (the drawing changed).
void RecordAndCompare(benchmark::State& state, bool play) {
    CWindowScene scene;
    CBatchedProxyFrame previous(&scene.m_Target), current(&scene.m_Target);
    scene.Draw(&previous);
    previous.TerminateBatch();
    for (auto _ : state) {
        current.DeleteBatch();
        scene.Draw(&current);
        current.TerminateBatch();
        benchmark::DoNotOptimize(current.GetBatch()->IsTheSameAs(previous.GetBatch()));
        if (play) {
            current.PlayBackBatch();
            benchmark::DoNotOptimize(scene.m_Target.GetBuffer());
        }
    }
    state.counters["batch_bytes"] = double(current.GetBatch()->GetLength());
}

} // namespace

BENCHMARK(DirectDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RecordAndCompare, AndPlay, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RecordAndCompare, Only, false)->Unit(benchmark::kMicrosecond);
