// The asset dependency finders over the game's own data folder, with the
// object lists the game builds at start-up: the backward search ("who uses
// this sequence?") loads and walks every object of every list; the first run
// reports the loading with it, the later runs the walk alone. The forward
// search walks one round. Counters: lists searched, objects walked, hits.
//
// The data folder is BRIX_DATA_DIR, else the repository's data/ three folders
// above the program (build/<name>/bench/bench_editors_assetdeps).
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bench/BenchDataFolder.h"
#include "bricks/BrickInfoList.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "editors/AssetDependencyBrowser.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/FreeTypeFontFace.h"
#include "objects/FileListList.h"
#include "objects/GeneralObjectArray.h"
#include "playfield/PowerUpTypeArray.h"
#include "shell/TutorialArray.h"
#include "sound/SoundList.h"
#include "windows/SkinThemeList.h"

namespace {

// The lists as the game builds them, once.
struct CGameLists {
    CGameLists() {
        const std::string data = BenchDataFolder();
        // pDataDir is set and old folder listings are dropped before any build, so every list
        // below reads the bench data folder.
        strcpy(pDataDir, data.c_str());
        ForgetFolderListings();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFreeTypeFontFace::BuildTrueTypeFontList();
        DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
        FrameOverlayOptionsList.BuildObjectList("Frame Overlay Options", "Resources", 0);
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
        SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
        CGeneralObjectArray::Instance().BuildObjectList("General Objects", "Resources", 0);
        CPowerUpTypeArray::Instance().BuildObjectList("PowerUp", "Resources/Power Ups", 0);
        CBrickStyleSheetArray::Instance().BuildObjectList("BrickStyleSheet", "Resources/Brick Style Sheets", 0);
        DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
        BrickInfoList.BuildObjectList("Brick Info", "Resources", 0);
        CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
        CRoundList::Instance().BuildObjectList("Rounds", "Resources", 0);
        CSkinThemeList::Instance().BuildObjectList("Skin Themes", "Resources", 0);
        ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
        CTutorialArray::Instance().BuildObjectList("Tutorial", "Resources", 0);
        // The backward search's target is the sequence named Ball; if Find returns a negative
        // index, it is index 1 when the list has more than one item, else 0.
        m_Target = DefaultSequenceList.Find("Ball");
        if (m_Target < 0)
            m_Target = DefaultSequenceList.GetNumItems() > 1 ? 1 : 0;
    }

    // Lists that hold objects, and their objects.
    static void Count(benchmark::State& state) {
        // Counts only lists that report ContainsCObjects, skipping null entries; objects is the
        // sum of their item counts, recorded as plain values, not rates.
        CFileListList& registry = CFileListList::Instance();
        double lists = 0, objects = 0;
        for (uint32_t i = 0; i < registry.GetNumItems(); ++i)
            if (CObjectFileArray* list = registry.GetListAt(i))
                if (list->ContainsCObjects()) {
                    ++lists;
                    objects += list->GetNumItems();
                }
        state.counters["lists"] = lists;
        state.counters["objects"] = objects;
    }

    int m_Target;
};

// Every benchmark calls this first; the first call builds all the lists, and later calls share
// them along with whatever earlier runs have loaded into them.
CGameLists& Lists() {
    static CGameLists* lists = new CGameLists;          // lives to the end: the pools outlive statics
    return *lists;
}

void BM_BackwardSearchLoadingEverything(benchmark::State& state) {
    CGameLists& lists = Lists();
    CAssetDependencyFinder finder;
    for (auto _ : state)
        finder.FindAllReferencesTo(&DefaultSequenceList, unsigned(lists.m_Target));
    CGameLists::Count(state);
    state.counters["hits"] = finder.GetNumReferences();
}
// One iteration only, so the time is the loading pass alone; a second pass would time only the
// walk, as BM_BackwardSearchInMemory does.
BENCHMARK(BM_BackwardSearchLoadingEverything)->Iterations(1)->Unit(benchmark::kMillisecond);

// The asset used most often, by a forward search of every object in memory.
CAssetForwardDependencyFinder::CItem MostUsedAsset() {
    // Tallies hits per asset over every object of every object list, in the parallel arrays seen
    // and uses, found by linear search; if no object references anything, the initial best is
    // returned.
    CFileListList& registry = CFileListList::Instance();
    CAssetForwardDependencyFinder forward;
    CAssetForwardDependencyFinder::CItem best = {0, &DefaultSequenceList};
    uint32_t bestUses = 0;
    CArrayPOD<CAssetForwardDependencyFinder::CItem> seen;
    CArrayPOD<uint32_t> uses;
    for (uint32_t r = 0; r < registry.GetNumItems(); ++r) {
        CObjectFileArray* list = registry.GetListAt(r);
        if (!list || !list->ContainsCObjects())
            continue;
        for (uint32_t i = 0; i < list->GetNumItems(); ++i) {
            forward.FindAllAssetReferencesIn(list->GetCObject(i));
            for (uint32_t h = 0; h < forward.GetNumReferences(); ++h) {
                const CAssetForwardDependencyFinder::CItem& hit = forward.GetReference(h);
                uint32_t at = 0;
                while (at < seen.GetCount() && (seen[at].m_pList != hit.m_pList || seen[at].m_Index != hit.m_Index))
                    ++at;
                // A new asset is appended to both arrays together, so seen[at] and uses[at] stay
                // paired.
                if (at == seen.GetCount()) {
                    seen.Add(hit);
                    uses.Add(0u);
                }
                // Strictly greater, so on a tie the asset that reached the count first stays best:
                // if A reaches 3 uses and B later reaches 3, A is kept.
                if (++uses[at] > bestUses) {
                    bestUses = uses[at];
                    best = hit;
                }
            }
        }
    }
    return best;
}

void BM_BackwardSearchInMemory(benchmark::State& state) {
    Lists();
    CAssetDependencyFinder finder;
    // An untimed pass for sequence 0 loads every object first, so the timed passes below walk
    // memory only.
    finder.FindAllReferencesTo(&DefaultSequenceList, 0);      // everything loaded
    // The timed search is for the asset found referenced most often.
    const CAssetForwardDependencyFinder::CItem target = MostUsedAsset();
    for (auto _ : state)
        finder.FindAllReferencesTo(target.m_pList, target.m_Index);
    // Names the target as list name, colon, item string.
    state.SetLabel((std::string(target.m_pList->GetListName().GetCharPtr()) + ": " +
                    target.m_pList->GetString(target.m_Index)).c_str());
    CGameLists::Count(state);
    state.counters["hits"] = finder.GetNumReferences();
}
BENCHMARK(BM_BackwardSearchInMemory)->Unit(benchmark::kMillisecond);

void BM_ForwardSearchOfEveryRound(benchmark::State& state) {
    Lists();
    CRoundList& rounds = CRoundList::Instance();
    CAssetForwardDependencyFinder finder;
    double hits = 0;
    for (auto _ : state) {
        // Reset on each iteration, so the counter reports one pass's hits over all rounds rather
        // than a running total.
        hits = 0;
        for (uint32_t i = 0; i < rounds.GetNumItems(); ++i) {
            finder.FindAllAssetReferencesIn(rounds.GetCObject(i));
            hits += finder.GetNumReferences();
        }
    }
    // Both counters, rounds and the hits summed over them, come from the last pass.
    state.counters["rounds"] = rounds.GetNumItems();
    state.counters["hits"] = hits;
}
BENCHMARK(BM_ForwardSearchOfEveryRound)->Unit(benchmark::kMillisecond);

} // namespace
