// Frame overlays: the game's "Completed Generic" set applied, with its
// substitutions, onto an 800 x 600 16-bit frame, once per slide in the game.
//
// Apply/Bitmap: the set as shipped, its texts in the bitmap font "Fonts/Pixel"
// (one score line in TrueType). Apply/TrueType: the same set with the TrueType
// font "Fonts/Medium" as the set's font. Glyphs are made on the first apply and
// kept, so each iteration is the substitution, wrapping and blits.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptions.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/FreeTypeFontFace.h"

namespace {

// A copy of the data folder's resources in a temporary folder, so that the
// frames build into the copy's cache; the lists as the game base builds them.
void Prepare() {
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    const char* data = getenv("BRIX_DATA_DIR");
    const std::string source = std::string(data ? data : BRIX_BENCH_DATA) + "/Resources";
    static char s_Folder[] = BRIX_BENCH_TMP "/brix-overlays-XXXXXX";
    if (!mkdtemp(s_Folder) || chdir(s_Folder) != 0)
        abort();
    atexit([] { std::filesystem::remove_all(s_Folder); });
    std::filesystem::copy(source, "Resources", std::filesystem::copy_options::recursive);
    strcpy(pDataDir, ".");
    ForgetFolderListings();
    CFrame::SetDefaultGraphicBitDepth(16);
    CFreeTypeFontFace::BuildTrueTypeFontList();
    DefaultFrameList.SetStartingFrameFilter(CFrame::GetDefaultFilter());
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    FrameOverlayOptionsList.BuildObjectList("Frame Overlay Options", "Resources", 0);
    FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
}

void Apply(benchmark::State& state, const char* font) {
    Prepare();
    CFrameOverlayOptions* set = FrameOverlayOptionsList.GetObject("Overlays/Completed Generic");
    const unsigned int shipped = set->m_TextFont;
    set->m_TextFont = uint32_t(FontList.FindNoFail(font));
    CTextSubstitutionList substitutions;
    substitutions.AddSubstitution("%s[playerName]", CJString("Player One"));
    substitutions.AddSubstitution("%s[score]", 1234567);
    substitutions.AddSubstitution("%s[roundPack]", CJString("Classic"));
    substitutions.AddSubstitution("%s[difficulty]", CJString("Normal"));
    CFrame target;
    target.Initialize(800, 600, 16);
    target.Erase();
    set->ApplyToFrame(&target, &substitutions);     // the glyphs, once
    for (auto _ : state) {
        set->ApplyToFrame(&target, &substitutions);
        benchmark::DoNotOptimize(target.GetBuffer());
    }
    set->m_TextFont = shipped;
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(Apply, Bitmap, "Fonts/Pixel")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Apply, TrueType, "Fonts/Medium")->Unit(benchmark::kMicrosecond);
