// Movement plug-ins at play: the brick list's update for one frame with 500
// red bricks of the shipped style, each walking along one of ten curved
// paths of 20 points (50 bricks a path, spread along it, half of them looping
// and half going back and forth), so every frame each brick finds its path
// by name and asks it for a point on its spline. The goal is under 0.5 ms a
// frame (3 % of the 1/60 s frame). The counter "allocations_per_step" counts
// the operator-new calls of a steady frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/BrickBenchData.h"
#include "bench/CountingNew.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickPathPolygon.h"
#include "bricks/BrickPlayfieldServices.h"
#include "bricks/BrickPlugInMovement.h"
#include "bricks/BrickStyleSheetArray.h"
#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"

namespace {

void AddToList(CPlayfield* playfield, CBrickBase* brick) {
    CLayeredSprite* sprite = new CLayeredSprite;
    brick->Initialize(sprite);
    playfield->GetBrickList()->Add(sprite);
}

// A wavy ring of 20 points round a centre, closed, as a curved path.
CBrickPathPolygon* AddPath(CPlayfield* playfield, int index) {
    static const uint32_t style = uint32_t(CBrickStyleSheetArray::Instance().Find("Path Polygon"));
    CBrickPathPolygon* path = new CBrickPathPolygon;
    path->ResetToDefault();
    path->UseThisStyleSheet(style);
    path->SetBrickPosition(CFPoint(80.0f + float(index % 5) * 110.0f, 100.0f + float(index / 5) * 250.0f));
    char name[32];
    snprintf(name, sizeof(name), "Path %d", index);
    path->SetScriptingName(name);
    for (int i = 0; i < 19; ++i) {
        const float angle = float(i) * 6.2831855f / 19.0f;
        const float radius = 50.0f + 12.0f * std::sin(angle * 3.0f);
        path->GetPolygon().AddPoint(radius * std::cos(angle), radius * std::sin(angle), uint32_t(-1));
    }
    path->GetPolygon().Close();
    path->SetCurvedPath(true);
    AddToList(playfield, path);
    return path;
}

void BM_BricksAlongCurvedPaths(benchmark::State& state) {
    MountBrickSampleData();
    InstallBrickPlayfieldServices();
    const int count = int(state.range(0)), paths = 10;
    CPlayfield playfield;
    std::vector<CBrickPathPolygon*> rings;
    for (int i = 0; i < paths; ++i)
        rings.push_back(AddPath(&playfield, i));
    CBrickNormal* first = nullptr;
    for (int i = 0; i < count; ++i) {
        CBrickPathPolygon* ring = rings[size_t(i % paths)];
        CFPoint at;
        ring->GetPointOnPolygon(float(i / paths) / float(count / paths), false, &at);
        CBrickNormal* brick = NewNormalBrick(CFPoint(at.x - CBrickBase::kSpriteOffsetX, at.y - CBrickBase::kSpriteOffsetY));
        CBrickPlugInMoveAlongPath* walk = new CBrickPlugInMoveAlongPath;
        walk->ResetToDefault();
        walk->GetPath()->SetName(ring->GetScriptingName().GetCharPtr());
        walk->SetTimeToCompleteOneLoop(4.0f + float(i % 7));
        walk->SetLoopType(i % 2 ? CBrickPlugInMoveAlongPath::kBackAndForth : CBrickPlugInMoveAlongPath::kLoopForward);
        brick->GetPlugIns()->AddPlugIn(walk);
        AddToList(&playfield, brick);
        if (!first)
            first = brick;
    }
    for (int warm = 0; warm < 60; ++warm)
        playfield.GetBrickList()->Update();
    const CFPoint start = first->GetOwnerSprite()->m_Position;
    const uint64_t before = g_News;
    for (auto _ : state)
        playfield.GetBrickList()->Update();
    if (first->GetOwnerSprite()->m_Position == start)
        state.SkipWithError("the bricks did not move");
    state.counters["allocations_per_step"] =
        benchmark::Counter(double(g_News - before) / double(state.iterations()));
    state.counters["live_bricks"] = double(playfield.GetBrickList()->GetNum());
}
BENCHMARK(BM_BricksAlongCurvedPaths)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
