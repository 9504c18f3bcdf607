// A list box of 10,000 items on an 800 x 600 32-bit surface: scrolling one
// line per drawn frame (the smooth scroll moving, only the visible lines
// drawn; beside each frame one memcpy of a whole 800 x 600 x 32 screen is
// timed in the same run, and the counter memcpy_ratio, the median frame over
// the median copy, is meant to stay at most 1), rebuilding the lines from the source,
// sorting them with the list's comparison (held against std::sort of the same
// texts with the same comparison: at most 1.5 times) and a type-ahead search
// that finds its text near the end.
#include <benchmark/benchmark.h>

#include "bench/common/BenchTiming.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "foundation/VirtualArray.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "windows/JWindow.h"
#include "windows/ListBox.h"

namespace {

const int kWidth = 800, kHeight = 600;
const uint32_t kItems = 10000;

// Item texts in a scrambled order, so that sorting has work to do.
class CBenchList : public CVirtualArray {
public:
    CBenchList() {
        for (uint32_t i = 0; i < kItems; ++i) {
            char text[48];
            snprintf(text, sizeof(text), "entry %05u of the list", (i * 7919u) % kItems);
            m_Texts.push_back(CJString(text));
        }
    }
    const char* GetString(uint32_t i) const override { return i < kItems ? m_Texts[i].GetCharPtr() : nullptr; }
    CJString GetJString(uint32_t i) const override { return m_Texts[i]; }
    uint32_t GetNumItems() const override { return kItems; }
    int Find(const char*, uint32_t) const override { return -1; }
    int Find(const CJString&, uint32_t) const override { return -1; }

    std::vector<CJString> m_Texts;
};

struct CListScene {
    CListScene() {
        strcpy(pDataDir, BRIX_BENCH_DATA);
        ForgetFolderListings();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFreeTypeFontFace::BuildTrueTypeFontList();
        CJWindow::pGlobalSystemFont = &m_Font;
        m_pRoot = new CJWindow(nullptr);
        m_pRoot->SetPosAndSize(0, 0, kWidth, kHeight);
        m_pList = new CJListBox(m_pRoot, &m_Items, nullptr, 200, CJListBox::kSorted);
        m_pRoot->AddChild(m_pList, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        m_pList->SetXYPos(20, 20);
        m_pList->SetHeightInItems(30);
        m_pRoot->ActiveMessage(1);
        m_Target.Initialize(kWidth, kHeight, 32);
    }
    void Draw() {
        COffsetClippedProxyFrame surface(&m_Target);
        m_pRoot->SetupOffsetAndClipForDrawingThisWindow(&surface);
        m_pRoot->Draw(&surface);
    }

    CFont       m_Font;
    CBenchList  m_Items;
    CJWindow*   m_pRoot;
    CJListBox*  m_pList;
    CFrame      m_Target;
};

CListScene& Scene() {
    static CListScene* scene = new CListScene;             // lives to the end: the pools outlive statics
    return *scene;
}

void BM_ScrollOneLinePerFrame(benchmark::State& state) {
    CListScene& scene = Scene();
    CJListBox* list = scene.m_pList;
    list->SetVScrollOffsetPixels(0);
    scene.Draw();                                           // glyphs made before the timing
    const long line = list->GetItemHeight();
    const long most = long(list->GetMaxVScrollOffset());
    CScreenCopyBeside frames;
    uint32_t moved = 0;
    for (auto _ : state) {
        const BenchClock::time_point start = BenchClock::now();
        long next = long(list->GetTargetVScrollOffset()) + line;
        if (next > most)
            next = 0;
        list->SetDesiredVScrollOffsetPixels(next);
        scene.Draw();
        benchmark::DoNotOptimize(scene.m_Target.GetBuffer());
        state.SetIterationTime(frames.Frame(start));
        moved += list->GetVScrollOffset() != 0;
    }
    if (moved == 0)
        state.SkipWithError("the list did not scroll");
    frames.Report(state, "frame_median_us");
}
BENCHMARK(BM_ScrollOneLinePerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RebuildTheLines(benchmark::State& state) {
    CListScene& scene = Scene();
    for (auto _ : state) {
        scene.m_pList->SetDataSource(&scene.m_Items, nullptr);
        benchmark::DoNotOptimize(scene.m_pList->GetNumLines());
    }
    if (scene.m_pList->GetNumLines() != kItems)
        state.SkipWithError("the lines were not all made");
}
BENCHMARK(BM_RebuildTheLines)->Unit(benchmark::kMillisecond);

void BM_SortTheLines(benchmark::State& state) {
    CListScene& scene = Scene();
    CJListBox* list = scene.m_pList;
    for (auto _ : state) {
        state.PauseTiming();
        list->SetSortOption(CJListBox::kKeepSourceOrder);
        list->SetDataSource(&scene.m_Items, nullptr);       // the source's scrambled order
        list->SetSortOption(CJListBox::kSorted);
        state.ResumeTiming();
        list->Sort(0, list->GetNumLines());
    }
    if (list->GetItemText(0).Compare("entry 00000 of the list") != 0)
        state.SkipWithError("the lines were not sorted");
}
BENCHMARK(BM_SortTheLines)->Unit(benchmark::kMillisecond);

// The same texts asked of the same source and compared the same way, by std::sort.
void BM_StdSortOfTheSameTexts(benchmark::State& state) {
    CListScene& scene = Scene();
    CVirtualTree* source = scene.m_pList->GetDataSource();
    std::vector<void*> nodes;
    for (auto _ : state) {
        state.PauseTiming();
        nodes.clear();
        for (uint32_t i = 0; i < kItems; ++i)
            nodes.push_back(CVirtualTreeToVirtualArrayBridge::ItemNode(i));
        state.ResumeTiming();
        std::sort(nodes.begin(), nodes.end(), [source](void* a, void* b) {
            CJString textA = source->GetNodeDisplayText(a), textB = source->GetNodeDisplayText(b);
            textA.LTrim();
            textB.LTrim();
            return textA.Compare(textB) < 0;
        });
        benchmark::DoNotOptimize(nodes.data());
    }
}
BENCHMARK(BM_StdSortOfTheSameTexts)->Unit(benchmark::kMillisecond);

void BM_TypeAheadSearch(benchmark::State& state) {
    CListScene& scene = Scene();
    CJListBox* list = scene.m_pList;
    list->SetDataSource(&scene.m_Items, nullptr);
    for (auto _ : state) {
        list->ResetTypedCharsString();
        list->HandleTypingInList('e');                      // every line: no search time to speak of
        list->ResetTypedCharsString();
        for (const char* c = "99"; *c; ++c)
            list->HandleTypingInList(unsigned(*c));         // inside the texts, near the end
        benchmark::DoNotOptimize(list->GetSelectedLine());
    }
    if (list->GetCurSelString().FindString("99") < 0)
        state.SkipWithError("the typed text was not found");
}
BENCHMARK(BM_TypeAheadSearch)->Unit(benchmark::kMicrosecond);

} // namespace
