// The window tree drawn as the screen window draws it every frame: 200 windows
// (20 panels of 160 x 150 covering an 800 x 600 32-bit frame, each with 9
// children), 5 of the children at opacity 0.5, each window filling its own
// rectangle. Tree/Draw is the toolkit's pass: a save and restore of the shared
// surface's offset and clip per window, an opacity layer per translucent one.
// SDL/Rects draws the same rectangles in the same order with SDL 1.2:
// SDL_FillRect for the opaque ones, a per-surface alpha blit (SDL_SetAlpha 128)
// of a filled surface for the translucent ones. Milliseconds per frame.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <vector>

#include "drawing/ProxyFrame.h"
#include "images/Frame.h"
#include "windows/JWindow.h"

namespace {

const int kPanelsAcross = 5, kPanelsDown = 4, kPanelWidth = 160, kPanelHeight = 150;
const int kChildWidth = 50, kChildHeight = 48;

// A window that fills itself, as every real window draws its background.
class CFilledWindow : public CJWindow {
public:
    CFilledWindow(CJWindow* parent, const CRect& pos, const CColor& fill) : CJWindow(parent), m_Fill(fill) {
        parent->AddChild(this, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        SetPos(&pos);
    }
    void Draw(COffsetClippedProxyFrame* frame) override {
        const CRect whole(0, 0, GetWidth(), GetHeight());
        frame->FillBox(&whole, m_Fill);
        CJWindow::Draw(frame);
    }
    const CColor& Fill() const { return m_Fill; }

private:
    CColor m_Fill;
};

struct CDrawnRect {
    CRect screen;
    CColor color;
    bool translucent;
};

// The tree, and the same rectangles in drawing order (back to front).
struct CScene {
    CScene() {
        const CRect whole(0, 0, 800, 600);
        screen.SetPos(&whole);
        screen.SetChildFlags(kPlaceNoGrow);
        int translucent = 0;
        for (int p = 0; p < kPanelsAcross * kPanelsDown; ++p) {
            const int px = (p % kPanelsAcross) * kPanelWidth, py = (p / kPanelsAcross) * kPanelHeight;
            const CColor panelColor(40 + p * 8, 60, 90, 255);
            CFilledWindow* panel =
                new CFilledWindow(&screen, CRect(px, py, px + kPanelWidth, py + kPanelHeight), panelColor);
            for (int c = 0; c < 9; ++c) {
                const int cx = 4 + (c % 3) * (kChildWidth + 3), cy = 4 + (c / 3) * (kChildHeight + 3);
                const CColor childColor(200, 40 + c * 20, 60 + p * 6, 255);
                CFilledWindow* child =
                    new CFilledWindow(panel, CRect(cx, cy, cx + kChildWidth, cy + kChildHeight), childColor);
                if (c == 4 && p % 4 == 0 && translucent < 5) {
                    child->SetOpacity(0.5f);
                    ++translucent;
                }
            }
        }
        // The drawing order of the tree: the back-most panel first, each panel before its children.
        for (CJWindow* panel = screen.GetLastChild(); panel; panel = panel->GetPrevSibling()) {
            rects.push_back({panel->GetScreenRect(), static_cast<CFilledWindow*>(panel)->Fill(), false});
            for (CJWindow* child = panel->GetLastChild(); child; child = child->GetPrevSibling())
                rects.push_back({child->GetScreenRect(), static_cast<CFilledWindow*>(child)->Fill(),
                                 child->GetOpacity() != 1.0f});
        }
    }
    CJWindow screen{nullptr, "screen"};
    std::vector<CDrawnRect> rects;
};

} // namespace

void TreeDraw(benchmark::State& state) {
    CScene scene;
    CFrame frame;
    frame.Initialize(800, 600, 32);
    COffsetClippedProxyFrame surface(&frame);
    for (auto _ : state) {
        scene.screen.SetupOffsetAndClipForDrawingThisWindow(&surface);
        scene.screen.Draw(&surface);
        benchmark::DoNotOptimize(frame.GetBuffer()[0]);
    }
    state.counters["windows"] = double(scene.rects.size());
}
BENCHMARK(TreeDraw)->Name("Tree/Draw")->Unit(benchmark::kMillisecond);

void SDLRects(benchmark::State& state) {
    CScene scene;
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    std::vector<SDL_Surface*> layers;
    for (const CDrawnRect& r : scene.rects) {
        if (!r.translucent)
            continue;
        SDL_Surface* layer =
            SDL_CreateRGBSurface(SDL_SWSURFACE, r.screen.Width(), r.screen.Height(), 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(layer, nullptr, SDL_MapRGB(layer->format, Uint8(r.color.GetRed()), Uint8(r.color.GetGreen()),
                                                Uint8(r.color.GetBlue())));
        SDL_SetAlpha(layer, SDL_SRCALPHA, 128);
        layers.push_back(layer);
    }
    for (auto _ : state) {
        size_t layer = 0;
        for (const CDrawnRect& r : scene.rects) {
            SDL_Rect to = {Sint16(r.screen.left), Sint16(r.screen.top), Uint16(r.screen.Width()),
                           Uint16(r.screen.Height())};
            if (r.translucent)
                SDL_BlitSurface(layers[layer++], nullptr, screen, &to);
            else
                SDL_FillRect(screen, &to, SDL_MapRGB(screen->format, Uint8(r.color.GetRed()),
                                                     Uint8(r.color.GetGreen()), Uint8(r.color.GetBlue())));
        }
        benchmark::DoNotOptimize(static_cast<Uint8*>(screen->pixels)[0]);
    }
    for (SDL_Surface* s : layers)
        SDL_FreeSurface(s);
    SDL_FreeSurface(screen);
    state.counters["windows"] = double(scene.rects.size());
}
BENCHMARK(SDLRects)->Name("SDL/Rects")->Unit(benchmark::kMillisecond);

// The same rectangles filled straight onto the frame, without the tree: what
// the toolkit's walk adds is Tree/Draw less this.
void FrameRects(benchmark::State& state) {
    CScene scene;
    CFrame frame;
    frame.Initialize(800, 600, 32);
    for (auto _ : state) {
        for (const CDrawnRect& r : scene.rects) {
            const CColor color(r.color.GetRed(), r.color.GetGreen(), r.color.GetBlue(), r.translucent ? 128 : 255);
            frame.FillBox(&r.screen, color);
        }
        benchmark::DoNotOptimize(frame.GetBuffer()[0]);
    }
    state.counters["windows"] = double(scene.rects.size());
}
BENCHMARK(FrameRects)->Name("Frame/Rects")->Unit(benchmark::kMillisecond);
