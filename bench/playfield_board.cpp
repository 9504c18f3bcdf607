// The message board's draw of a full message: ten lines in the three fonts,
// printed into the game buffer every frame, opaque, fading and blinking.
#include "playfield/DavUVidoza.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "drawing/Font.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"

namespace {

void UseGameData() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const char* data = getenv("BRIX_DATA_DIR");
    const std::string folder = data ? data : std::string(BRIX_BENCH_DATA);
    strncpy(pDataDir, folder.c_str(), 255);
    ForgetFolderListings();
    CFrame::SetDefaultGraphicBitDepth(16);
    CFreeTypeFontFace::BuildTrueTypeFontList();
}

// state.range(0): 0 opaque, 1 fading, 2 blinking.
void BM_BoardDrawTenLines(benchmark::State& state) {
    UseGameData();
    CFont small, medium, large;
    small.SetPointSize(10);
    medium.SetPointSize(14);
    large.SetPointSize(24);
    CDavUVidoza board(&small, &medium, &large, 630, 100, 160, 400);
    const CJString title("Round Complete");
    board.Set(&title, CDavUVidoza::kLarge, state.range(0) == 1 ? 0.4f : 0.0f, state.range(0) == 2);
    const char* const lines[] = {"First Reef", "Begin", "1,000 Points", "No Ship Bonus", "3,000 Points",
                                 "Bonus Points", "500 Points", "500 Points", "1,000 Points"};
    for (const char* line : lines) {
        const CJString text(line);
        board.AddLine(&text, CDavUVidoza::kSmall);
    }
    CFrame buffer;
    buffer.Initialize(800, 600, 16);
    board.Draw(&buffer);                                // the glyphs are rendered once, before timing
    for (auto _ : state)
        board.Draw(&buffer);
    state.counters["lines"] = board.GetLineCount();
}
BENCHMARK(BM_BoardDrawTenLines)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
