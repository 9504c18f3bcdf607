// Skin theme files (".JWindowSkin") from outside, text or binary (see
// fuzz/FuzzObjectFile.h), read into an alpha theme and then used as the
// windows use it: a new window and a child are set up by it, and a frame window
// with a close button, a button and a static text is drawn with it into an
// off-screen 800 x 600 frame, active with its button pressed and inactive with
// its button under the mouse. Whatever size, margin, spacing, font or frame the
// file gives must be drawn safely. The fonts and frames it names are the sample
// data's, in a scratch copy, with the lists built as at start-up.

#include <cstdint>
#include <cstdlib>

#include "drawing/FontList.h"
#include "drawing/ProxyFrame.h"
#include "foundation/JString.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzObjectFile.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "windows/Button.h"
#include "windows/FrameWindow.h"
#include "windows/JWindow.h"
#include "windows/SkinTheme.h"
#include "windows/Static.h"

namespace {

const int kWidth = 800, kHeight = 600;
// The windows' root: the part of the frame they are drawn into, past its middle.
const int kRootLeft = 300, kRootTop = 220, kRootWidth = 460, kRootHeight = 330;

CFrame* g_pPicture = nullptr;                           // the off-screen frame drawn into
CJWindow* g_pRoot = nullptr;                            // the windows of the last input, until the next

void Require(bool condition) {
    if (!condition)
        std::abort();
}

void Forget() {
    delete g_pRoot;
    g_pRoot = nullptr;
}

void DrawWith(CJWindowAlphaTheme* theme, bool active, int look) {
    g_pRoot = new CJWindow(nullptr);
    g_pRoot->SetSkinTheme(theme);
    g_pRoot->SetPosAndSize(kRootLeft, kRootTop, kRootWidth, kRootHeight);
    CJWindow child(g_pRoot);
    theme->InitializeNewWindow(&child, g_pRoot);
    theme->InitializeNewWindow(&child, nullptr);
    volatile int sum = child.GetMargin();
    (void)sum;
    CJFrameWindow* window = new CJFrameWindow(g_pRoot, CJString("Deep Sea"));
    window->SetPosAndSize(20, 16, 300 + look * 60, 200 + look * 50);
    g_pRoot->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    window->SetActiveFlag(active);
    window->AddCloseButton();
    CJButton* button = new CJButton(window, "Dive", nullptr);
    window->AddChild(button, kWinPosClientOffset, nullptr, 16, 8, kPlacePixels | kPlaceNoGrow);
    button->SetMouseOver(look != 0);
    button->SetMouseButtonHeld(look == 2);
    CJStatic* text = new CJStatic(window, "Bricks: 12");
    window->AddChild(text, kWinPosBelow, button, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    theme->GetBackgroundFrame(window);

    COffsetClippedProxyFrame surface(g_pPicture);
    g_pRoot->SetupOffsetAndClipForDrawingThisWindow(&surface);
    g_pRoot->Draw(&surface);
    Forget();
}

void Check(CJWindowAlphaTheme* theme) {
    Require(theme->GetOptions() != nullptr);
    Forget();
    DrawWith(theme, true, 2);                           // active, its button pressed
    DrawWith(theme, false, 1);                          // inactive, its button under the mouse
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!BrixFuzz::UseScratchDataFolder("/tmp/brix-fuzz-themes-XXXXXX", 32))
        return 0;
    FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    const int medium = FontList.Find("Fonts/Medium");
    if (medium >= 0)
        CJWindow::pGlobalSystemFont = FontList.GetObject(uint32_t(medium));
    delete new CJWindow(nullptr);                       // the first window sets the shared textures up
    g_pPicture = new CFrame;
    g_pPicture->Initialize(kWidth, kHeight, 32);
    g_pPicture->Fill(CColor(0, 0, 0, 255));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return BrixFuzz::RunObjectFileHarness<CJWindowAlphaTheme>(data, size, Check);
}
