// The image browser's grid scrolled as a designer scrolls it: 1,000 cells of
// 64 x 64 frame thumbnails (made once and kept in their bridges), captioned in
// the window font, in a 600 x 400 grid scrolled 12 pixels a frame (back to the
// top at the end). Grid/UpdateDraw is one frame of the toolkit: the grid's
// Update and the tree's Draw; the goal is at most 2 ms a frame, with the
// layout run only when invalidated (the "layouts" counter counts the frames
// that found it invalid: 0). SDL/Thumbnails blits the same visible thumbnails,
// as SDL 1.2 surfaces with per-pixel alpha, at the same places for the same
// scroll offsets, clipped to the same area: the ratio of the two is the
// measure. Milliseconds per frame.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "drawing/Font.h"
#include "drawing/ImageBrowserItemBridges.h"
#include "drawing/ProxyFrame.h"
#include "editors/DirectoryTree.h"
#include "editors/ImageBrowser.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "foundation/VirtualArray.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "windows/JWindow.h"

namespace {

const int kCells = 1000, kThumb = 64, kGridWidth = 600, kGridHeight = 400, kStep = 12;

// A thumbnail: a lit disc on a gradient, its corners clear.
void Paint(CFrame* frame, int seed) {
    frame->Initialize(kThumb, kThumb, 32);
    for (int y = 0; y < kThumb; ++y)
        for (int x = 0; x < kThumb; ++x) {
            const int dx = x - 32, dy = y - 32;
            const bool clear = dx * dx + dy * dy > 34 * 34;
            const CColor c(uint32_t(40 + (seed * 37 + x * 2) % 200), uint32_t(60 + (seed * 11 + y * 3) % 180),
                           uint32_t(90 + (seed * 5) % 160), clear ? 0u : 255u);
            frame->PSet(x, y, c);
        }
}

// The thumbnails' names, as an asset list of 1,000 items.
class CThumbNames : public CSimpleVirtualArray {
public:
    CThumbNames() {
        for (int i = 0; i < kCells; ++i) {
            char name[48];
            snprintf(name, sizeof(name), "Thumb %04d", i);
            m_Names[i] = CJString(name);
        }
    }
    const char* GetString(uint32_t i) const override { return i < uint32_t(kCells) ? m_Names[i].GetCharPtr() : nullptr; }
    CJString GetJString(uint32_t i) const override { return i < uint32_t(kCells) ? m_Names[i] : CJString(); }
    uint32_t GetNumItems() const override { return kCells; }
    bool ObjectIsLoaded(uint32_t) const override { return true; }
    CVirtualTree* GetVirtualTree() override { return m_pTree; }

    CVirtualTree* m_pTree = nullptr;

private:
    CJString m_Names[kCells];
};

CFrame* g_pThumbs = nullptr;                        // the scene's, made once

// The thumbnails' bridge factory: each bridge shows the thumbnail kept for its item.
CImageBrowserItemBridge* ThumbFactory(CVirtualTree* tree, unsigned int index) {
    return new CFrameImageBrowserItemBridge(tree, index, &g_pThumbs[index]);
}

struct CGridScene {
    CGridScene() {
        strcpy(pDataDir, BRIX_BENCH_DATA);
        ForgetFolderListings();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFreeTypeFontFace::BuildTrueTypeFontList();
        CJWindow::pGlobalSystemFont = &m_Font;
        m_pTree = new CDirectoryTree(&m_Names);
        m_Names.m_pTree = m_pTree;
        for (int i = 0; i < kCells; ++i)
            Paint(&m_Thumbs[i], i);
        g_pThumbs = m_Thumbs;
        m_pRoot = new CJWindow(nullptr);
        m_pRoot->SetPosAndSize(0, 0, 800, 600);
        m_pGrid = new CImageBrowser(m_pRoot);
        m_pRoot->AddChild(m_pGrid, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        m_pGrid->SetPosAndSize(100, 100, kGridWidth, kGridHeight);
        m_pGrid->SetDataSource(&m_Names);
        m_pGrid->AddAllItemsInTreeNode(ThumbFactory, m_pTree, m_pTree->GetRootNode(), false);
        m_pGrid->CalculateLayout();
        m_Target.Initialize(800, 600, 32);
        m_Range = m_pGrid->GetScrollData()->m_VirtualHeight - m_pGrid->GetClientHeight();
    }
    int Offset(int frame) const { return (frame * kStep) % (m_Range > 0 ? m_Range : 1); }

    CFont           m_Font;
    CThumbNames     m_Names;
    CDirectoryTree* m_pTree;
    CFrame          m_Thumbs[kCells];
    CJWindow*       m_pRoot;
    CImageBrowser*  m_pGrid;
    CFrame          m_Target;
    int             m_Range;
};

CGridScene& Scene() {
    static CGridScene* scene = new CGridScene;      // lives to the end: the pools outlive statics
    return *scene;
}

} // namespace

void GridUpdateDraw(benchmark::State& state) {
    CGridScene& scene = Scene();
    COffsetClippedProxyFrame surface(&scene.m_Target);
    int frame = 0, layouts = 0;
    for (auto _ : state) {
        scene.m_pGrid->SetYScrollOffset(scene.Offset(frame++));
        scene.m_pGrid->Update(1.0f / 60.0f);
        layouts += scene.m_pGrid->IsLayoutValid() ? 0 : 1;
        scene.m_pRoot->SetupOffsetAndClipForDrawingThisWindow(&surface);
        scene.m_pRoot->Draw(&surface);
        benchmark::DoNotOptimize(scene.m_Target.GetBuffer()[0]);
    }
    state.counters["cells"] = kCells;
    state.counters["layouts"] = layouts;
}
BENCHMARK(GridUpdateDraw)->Name("Grid/UpdateDraw")->Unit(benchmark::kMillisecond);

void SDLThumbnails(benchmark::State& state) {
    CGridScene& scene = Scene();
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    std::vector<SDL_Surface*> thumbs;
    for (int i = 0; i < kCells; ++i) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, kThumb, kThumb, 32, 0xFF0000, 0xFF00,
                                              0xFF, 0xFF000000);
        for (int y = 0; y < kThumb; ++y)
            for (int x = 0; x < kThumb; ++x) {
                CColor c;
                scene.m_Thumbs[i].PPoint(x, y, &c);
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    SDL_MapRGBA(s->format, Uint8(c.GetRed()), Uint8(c.GetGreen()), Uint8(c.GetBlue()),
                                Uint8(c.GetAlpha()));
            }
        thumbs.push_back(s);
    }
    const CRect& area = scene.m_pGrid->GetScreenRect();
    SDL_Rect clip = {Sint16(area.left + 2), Sint16(area.top + 2), Uint16(scene.m_pGrid->GetClientWidth() - 4),
                     Uint16(scene.m_pGrid->GetClientHeight() - 4)};
    SDL_SetClipRect(screen, &clip);
    int frame = 0;
    long blits = 0;
    for (auto _ : state) {
        const int offset = scene.Offset(frame++);
        for (uint32_t i = 0; i < scene.m_pGrid->GetNumItems(); ++i) {
            const CImageBrowserItem* cell = scene.m_pGrid->GetItem(i);
            const int top = area.top + cell->m_Rect.top - offset, left = area.left + cell->m_Rect.left;
            if (top + cell->m_Rect.Height() <= clip.y || top >= clip.y + clip.h)
                continue;
            SDL_Rect to = {Sint16(left + cell->m_HotSpotX), Sint16(top + cell->m_HotSpotY + int(cell->m_ExtraHeight)),
                           kThumb, kThumb};
            SDL_BlitSurface(thumbs[i], nullptr, screen, &to);
            ++blits;
        }
        benchmark::DoNotOptimize(static_cast<Uint8*>(screen->pixels)[0]);
    }
    for (SDL_Surface* s : thumbs)
        SDL_FreeSurface(s);
    SDL_FreeSurface(screen);
    state.counters["blits/frame"] = frame ? double(blits) / frame : 0.0;
}
BENCHMARK(SDLThumbnails)->Name("SDL/Thumbnails")->Unit(benchmark::kMillisecond);
