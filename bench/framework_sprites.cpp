// Sprites. The pixel overlap test of a 24 x 24 ball frame against a 64 x 32
// oval brick frame, plain as a 32-bit screen draws them, at 16 and 32 bits, against SDL 1.2 doing the same: both areas
// blitted into cleared scratch surfaces (colour key 0 at 16 bits, the source's
// alpha at 32, as the game's transparent blit treats them), then the same
// compare loop. One case overlaps a set pixel at once (a hit); in the other the
// ball's clear corner meets the brick's (10 x 10 pixels, a miss, every pixel
// compared). Then a list of
// 1000 play-once sprites updated and drawn, and an update pass in which all
// 1000 die next to one in which none does. The last benchmark, Ratios, reports
// Brixelon's time over SDL's and the dying pass over the living one.
#include <benchmark/benchmark.h>
#include <SDL.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteAI.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "tests/common/SpriteFixtures.h"

using namespace SpriteFixtures;

namespace {

std::map<std::string, double>& Times() {
    static std::map<std::string, double> times;
    return times;
}

template <class F>
void Timed(benchmark::State& state, const std::string& key, F body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations())
        Times()[key] = seconds / double(state.iterations());
}

// ---- Pixel overlap -------------------------------------------------------------------

struct COverlapCase {
    const char* name;
    uint32_t    depth;
    bool        runLength;                              // Brixelon's frames as a 16-bit screen's sprites
    CRect       ballArea;                               // in the ball's pixels
    CRect       brickArea;                              // the same size, in the brick's pixels
};

const COverlapCase kOverlapCases[] = {
    { "16_hit", 16, false, CRect(0, 4, 24, 24), CRect(20, 6, 44, 26) },
    { "16_miss", 16, false, CRect(14, 14, 24, 24), CRect(0, 0, 10, 10) },
    { "32_hit", 32, false, CRect(0, 4, 24, 24), CRect(20, 6, 44, 26) },
    { "32_miss", 32, false, CRect(14, 14, 24, 24), CRect(0, 0, 10, 10) },
    { "16_hit_runlength", 16, true, CRect(0, 4, 24, 24), CRect(20, 6, 44, 26) },
    { "16_miss_runlength", 16, true, CRect(14, 14, 24, 24), CRect(0, 0, 10, 10) },
};

// Run-length frames are made from 32-bit ones, as the game builds its sprites.
struct CFrames {
    CFrames(uint32_t depth, bool runLength)
        : ball(NewDiscFrame(24, 24, runLength ? 32 : depth, 5)), brick(NewDiscFrame(64, 32, runLength ? 32 : depth, 9)) {
        for (CFrame* frame : { ball.get(), brick.get() }) {
            if (runLength) {
                CFrameFilter chain;
                chain.Add(CFrameFilter::kChangeBitDepth);
                chain.Add(CFrameFilter::kRLE);
                chain.Filter(frame);
            }
            frame->SetUpperLeftOffset(0, 0);
        }
    }
    std::unique_ptr<CFrame> ball, brick;
};

void Brixelon(benchmark::State& state, const COverlapCase& c) {
    const uint32_t saved = CFrame::GetDefaultGraphicBitDepth();
    CFrame::SetDefaultGraphicBitDepth(c.depth);
    CFrames frames(c.depth, c.runLength);
    bool hit = false;
    Timed(state, std::string(c.name) + "/brixelon", [&] {
        hit = CSprite::CollideOnBits(frames.ball.get(), &c.ballArea, frames.brick.get(), &c.brickArea);
        benchmark::DoNotOptimize(hit);
    });
    state.counters["hit"] = hit;
    CFrame::SetDefaultGraphicBitDepth(saved);
}

SDL_Surface* SurfaceOf(const CFrame& frame) {
    const bool wide = frame.GetBitDepth() == 32;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, int(frame.GetWidth()), int(frame.GetHeight()),
                                                int(frame.GetBitDepth()), wide ? 0xFF0000 : 0xF800,
                                                wide ? 0xFF00 : 0x7E0, wide ? 0xFF : 0x1F, wide ? 0xFF000000 : 0);
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
        memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch,
               frame.GetBuffer() + size_t(frame.GetYTable()[y]) * frame.GetBytesPerPixel(),
               size_t(frame.GetWidth()) * frame.GetBytesPerPixel());
    if (wide)
        SDL_SetAlpha(surface, SDL_SRCALPHA, 255);
    else
        SDL_SetColorKey(surface, SDL_SRCCOLORKEY, 0);
    return surface;
}

template <class Pixel>
bool CompareLoop(const SDL_Surface* a, const SDL_Surface* b, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const Pixel* rowA = reinterpret_cast<const Pixel*>(static_cast<const uint8_t*>(a->pixels) + size_t(y) * a->pitch);
        const Pixel* rowB = reinterpret_cast<const Pixel*>(static_cast<const uint8_t*>(b->pixels) + size_t(y) * b->pitch);
        for (int x = 0; x < width; ++x)
            if (rowA[x] != 0 && rowB[x] != 0)
                return true;
    }
    return false;
}

void Sdl(benchmark::State& state, const COverlapCase& c) {
    CFrames frames(c.depth, false);
    SDL_Surface* ball = SurfaceOf(*frames.ball);
    SDL_Surface* brick = SurfaceOf(*frames.brick);
    // Scratch surfaces as large as the game's pixel test keeps its own.
    SDL_Surface* holdA = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 32, int(c.depth), ball->format->Rmask,
                                              ball->format->Gmask, ball->format->Bmask, ball->format->Amask);
    SDL_Surface* holdB = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 32, int(c.depth), ball->format->Rmask,
                                              ball->format->Gmask, ball->format->Bmask, ball->format->Amask);
    SDL_SetAlpha(holdA, 0, 255);
    SDL_SetAlpha(holdB, 0, 255);
    const int width = c.ballArea.Width(), height = c.ballArea.Height();
    SDL_Rect areaA = { Sint16(c.ballArea.left), Sint16(c.ballArea.top), Uint16(width), Uint16(height) };
    SDL_Rect areaB = { Sint16(c.brickArea.left), Sint16(c.brickArea.top), Uint16(width), Uint16(height) };
    bool hit = false;
    Timed(state, std::string(c.name) + "/sdl", [&] {
        SDL_Rect clear = { 0, 0, Uint16(width), Uint16(height) };
        SDL_FillRect(holdA, &clear, 0);
        SDL_FillRect(holdB, &clear, 0);
        SDL_Rect toA = { 0, 0, 0, 0 }, toB = { 0, 0, 0, 0 };
        SDL_Rect fromA = areaA, fromB = areaB;
        SDL_BlitSurface(ball, &fromA, holdA, &toA);
        SDL_BlitSurface(brick, &fromB, holdB, &toB);
        hit = c.depth == 16 ? CompareLoop<uint16_t>(holdA, holdB, width, height)
                            : CompareLoop<uint32_t>(holdA, holdB, width, height);
        benchmark::DoNotOptimize(hit);
    });
    state.counters["hit"] = hit;
    for (SDL_Surface* s : { ball, brick, holdA, holdB })
        SDL_FreeSurface(s);
}

// ---- Sprite lists --------------------------------------------------------------------

constexpr uint32_t kSprites = 1000;

struct CSpriteWorld {
    CSpriteWorld() : sequence(NewRunLengthSequence(8, 24, 24, 3)) {
        CFrame::SetDefaultGraphicBitDepth(16);
        surface.Initialize(800, 600, 16);
    }
    void Fill(CSpriteList* list, bool dead) {
        for (uint32_t i = 0; i < kSprites; ++i) {
            CSprite* sprite = new CSprite;
            sprite->SetFrameSequence(sequence.get());
            sprite->SetPosition(float((i * 37) % 780 + 10), float((i * 53) % 580 + 10));
            sprite->m_Velocity.Set(0.25f, -0.25f);
            // Slow enough that no sprite reaches its end while timed.
            sprite->AttachAI(new CSpriteAIPlayAnimationOnce(0.0001f));
            if (dead)
                sprite->MarkDead();
            list->Add(sprite);
        }
    }
    std::unique_ptr<CSequence> sequence;
    CFrame surface;
};

void UpdateAndDraw(benchmark::State& state) {
    CSpriteWorld world;
    CSpriteList list;
    world.Fill(&list, false);
    Timed(state, "sprites/update_and_draw", [&] {
        list.Update();
        list.Draw(&world.surface);
        benchmark::ClobberMemory();
    });
    state.counters["sprites"] = double(list.GetNum());
}

void PassWithoutDeaths(benchmark::State& state) {
    CSpriteWorld world;
    CSpriteList list;
    world.Fill(&list, false);
    Timed(state, "sprites/pass_living", [&] {
        list.Update();
        benchmark::ClobberMemory();
    });
}

// Each pass deletes all 1000: the list is filled again, untimed, before it.
void PassWhereAllDie(benchmark::State& state) {
    CSpriteWorld world;
    CSpriteList list;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        world.Fill(&list, true);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        list.Update();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::ClobberMemory();
    }
    if (state.iterations())
        Times()["sprites/pass_dying"] = seconds / double(state.iterations());
    state.counters["left"] = double(list.GetNum());
}

void Ratios(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Times().size());
    for (const COverlapCase& c : kOverlapCases) {
        const double own = Times()[std::string(c.name) + "/brixelon"];
        // The run-length frames are compared with SDL's plain surfaces of the same pictures.
        const std::string plain = std::string(c.name).substr(0, std::string(c.name).find("_runlength"));
        const double sdl = Times()[plain + "/sdl"];
        state.counters[std::string("x_sdl_") + c.name] = sdl > 0.0 ? own / sdl : 0.0;
    }
    const double living = Times()["sprites/pass_living"];
    state.counters["x_dying_over_living"] = living > 0.0 ? Times()["sprites/pass_dying"] / living : 0.0;
}

int RegisterAll() {
    for (const COverlapCase& c : kOverlapCases) {
        benchmark::RegisterBenchmark((std::string("CollideOnBits/") + c.name + "/brixelon").c_str(), Brixelon, c);
        if (!c.runLength)
            benchmark::RegisterBenchmark((std::string("CollideOnBits/") + c.name + "/sdl").c_str(), Sdl, c);
    }
    benchmark::RegisterBenchmark("Sprites/update_and_draw_1000", UpdateAndDraw);
    benchmark::RegisterBenchmark("Sprites/pass_living_1000", PassWithoutDeaths);
    benchmark::RegisterBenchmark("Sprites/pass_all_dying_1000", PassWhereAllDie);
    benchmark::RegisterBenchmark("Ratios", Ratios)->Iterations(1);
    return 0;
}

const int s_Registered = RegisterAll();

} // namespace
