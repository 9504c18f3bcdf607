/*
 * Shows still images full screen, one at a time. Show fades out the image already up, after
 * waiting out its minimum time, then takes the new reference. It copies the image when it must,
 * lays any overlay on it and fades it in. An image with palette data fades through the screen's
 * palette fades, and any other image through the screen's gamma fade, stepped by Update while the
 * slide is redrawn each frame. CWaitTimer objects nest through a static depth count, so only the
 * outermost wait or fade adds its time to sm_SecondsWaitedAndFaded.
 */
#include "framework/SlideShow.h"

#include <SDL.h>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "drawing/ScreenFrame.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "framework/EventPump.h"
#include "framework/GameBase.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/FrameList.h"
#include "drawing/FrameOverlayOptions.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "images/Palette.h"

namespace {

// Lengths of the gamma fade in seconds (kFadeHoldSeconds is passed as its hold time);
// kPaletteFadeMs is the palette fade length in milliseconds.
const float    kFadeInDownSeconds   = 1.0f;
const float    kFadeInUpSeconds     = 0.5f;
const float    kFadeOutSeconds      = 0.5f;
const float    kFadeHoldSeconds     = 5.0f;
const uint32_t kPaletteFadeMs       = 500;

// True only when an allocated palette holds data; this picks the palette fade over the gamma fade.
bool HasPalette(const CFrame* image) {
    const CPalette* palette = image->GetPaletteIfAllocated();
    return palette && palette->HasData();
}

// Seconds since *previous on the millisecond tick; *previous moves on to now.
float SecondsSince(uint32_t* previous) {
    // The unsigned difference survives the tick counter wrapping: previous 4294967000 and now 200
    // give 496 ms, so 0.496 seconds.
    const uint32_t now = GetSystemTickCount();
    const float seconds = float(now - *previous) * 0.001f;
    *previous = now;
    return seconds;
}

} // namespace

// ---------------------------------------------------------------------------
// CFrameReference

CFrameReference::~CFrameReference() {
    // Only an owned image is deleted; a reference made by Show(CFrame*) leaves the image to
    // whoever passed it.
    if (m_Owned)
        delete m_pFrame;
}

// ---------------------------------------------------------------------------
// CSlideShow

double CSlideShow::sm_SecondsWaitedAndFaded = 0.0;
uint32_t CSlideShow::sm_WaitDepth = 0;

// Only the outermost timer reads the counter, and an inner one stores 0 that is never used. For
// example, the timer in WaitForMinElapsTime runs inside FadeOutLast's: the depth goes from 1 to 2
// and back to 1, so nothing is added twice.
CSlideShow::CWaitTimer::CWaitTimer() : m_Start(sm_WaitDepth++ ? 0 : GetPerformanceCounter()) {}

CSlideShow::CWaitTimer::~CWaitTimer() {
    if (--sm_WaitDepth == 0)
        sm_SecondsWaitedAndFaded += double(GetPerformanceCounter() - m_Start) / double(GetPerformanceFrequency());
}

// A zero m_ShownTick makes the first WaitForMinElapsTime return without waiting.
CSlideShow::CSlideShow()
    : m_ShownTick(0), m_MinimumDisplayTime(3.0f), m_SourceRect(0, 0, 0, 0), m_DestinationRect(0, 0, 0, 0),
      m_pBlitType(nullptr), m_pCurrent(nullptr), m_FadeToGamePalette(0) {}

CSlideShow::~CSlideShow() {
    ReleaseCurrent();
}

void CSlideShow::ReleaseCurrent() {
    delete m_pCurrent;
    m_pCurrent = nullptr;
}

CFrame* CSlideShow::GetCurrentFrame() const {
    return m_pCurrent ? m_pCurrent->GetFrame() : nullptr;
}

// The whole target is erased first, so the screen outside the image stays blank.
void CSlideShow::Draw(CFrame* target) {
    target->Erase();
    CFrame* image = GetCurrentFrame();
    if (!image)
        return;
    CRect rect;
    image->GetClippingRect(&rect);
    // Integer division rounds toward zero, as the centring always has.
    const int32_t dx = (int32_t(target->GetWidth()) - int32_t(image->GetWidth())) / 2;
    const int32_t dy = (int32_t(target->GetHeight()) - int32_t(image->GetHeight())) / 2;
    // The fades read these stored rectangles and the blit type, so a palette fade redraws the
    // image where Draw placed it.
    m_SourceRect = rect;
    // The image's top-left corner goes to (dx, dy) wherever its hot spot lies.
    m_DestinationRect.SetRectXYWidthHeight(dx, dy, rect.Width(), rect.Height());
    m_pBlitType = &BlitNormal;
    // Blit gets copies, so whatever it does to its arguments leaves the stored rectangles as
    // computed.
    CRect source = m_SourceRect;
    CRect destination = m_DestinationRect;
    target->Blit(image, &source, &destination, m_pBlitType);
}

void CSlideShow::DrawToScreenAndFlip() {
    CScreenFrame* screen = CScreenFrame::Instance();
    // The front page plus every back buffer: with one back buffer the slide is drawn and flipped
    // twice, so each buffer holds it.
    const uint32_t pages = screen->GetBackBufferCount() + 1;
    for (uint32_t page = 0; page < pages; ++page) {
        screen->LockBits();
        Draw(screen);
        screen->UnlockBits();
        screen->Flip();
    }
    // One drawn frame is counted however many pages were flipped.
    if (pTheGame)
        pTheGame->AdvanceDrawCount();
}

void CSlideShow::Show(CFrame* image, const CFrameOverlayOptions* overlay, CTextSubstitutionList* substitutions) {
    Show(new CFrameReference(image, false), overlay, substitutions);
}

void CSlideShow::Show(CFrameReference* reference, const CFrameOverlayOptions* overlay,
                      CTextSubstitutionList* substitutions) {
    if (!reference)
        return;
    CFrame* image = reference->GetFrame();
    // The reference is deleted, and with it an owned image; nothing is faded, and the current
    // image stays up.
    if (!image || !image->GetBuffer()) {
        delete reference;
        return;
    }
    FadeOutLast();
    m_pCurrent = reference;

    // An overlay never draws into an image others share, and the screen is
    // always given plain pixels at its own depth.
    const uint32_t depth = CFrame::GetDefaultGraphicBitDepth();
    // A run-length image is always copied. With an overlay, an image is also copied when the
    // reference does not own it or its depth differs from the default.
    const bool needsCopy = image->IsRunLength() ||
                           (overlay && (!reference->IsOwned() || image->GetBitDepth() != depth));
    if (needsCopy) {
        // The clone is re-initialized at the default depth with the same hot spot offset, and the
        // pixels are blitted across. If the clone fails, the original is shown as it is.
        if (CFrame* copy = TemplateSafeCast<CFrame>(image->CloneObject(__FILE__, __LINE__))) {
            copy->Initialize(image->GetWidth(), image->GetHeight(), depth);
            copy->SetUpperLeftOffset(image->GetUpperLeftOffsetX(), image->GetUpperLeftOffsetY());
            copy->Blit(image, 0, 0, &BlitNormal);
            // Deleting the original reference frees the original image only if that reference
            // owned it.
            m_pCurrent = new CFrameReference(copy, true);
            delete reference;
            image = copy;
        }
    }
    if (overlay)
        overlay->ApplyToFrame(image, substitutions);
    FadeIn();
}

void CSlideShow::FadeIn() {
    const CWaitTimer timer;
    CFrame* image = GetCurrentFrame();
    CScreenFrame* screen = CScreenFrame::Instance();
    // Gamma route for images without palette data.
    if (!HasPalette(image)) {
        // Through the screen's own fade: SDL's gamma ramp does nothing on most
        // displays, so the screen scales what BlitNormal draws instead.
        screen->DoGammaFadeDown(kFadeInDownSeconds, kFadeHoldSeconds, CScreenFrame::kFadeByUpdate);
        // Advances the screen's fade by the whole fade-down time at once, so the fade-up below
        // starts from the end of the fade-down.
        screen->Update(kFadeInDownSeconds);
        screen->DoGammaFadeUp(kFadeInUpSeconds, CScreenFrame::kFadeByUpdate);
        uint32_t previous = GetSystemTickCount();
        uint32_t frame = previous;
        // Each pass draws, then advances the fade by the real time elapsed; RestAfterFrame paces
        // only the passes that do not finish it.
        while (screen->GetFadeFactor() < 1.0f) {
            DrawToScreenAndFlip();
            screen->Update(SecondsSince(&previous));
            if (screen->GetFadeFactor() < 1.0f)
                RestAfterFrame(&frame);
        }
        // Draws once more at full brightness.
        DrawToScreenAndFlip();
        return;
    }
    DrawToScreenAndFlip();
    // With SetFadeToGamePalette on, the fade ends on the game palette instead of the image's own.
    CPalette* target = m_FadeToGamePalette ? CBlitType::GetGamePalette() : image->GetPaletteIfAllocated();
    screen->FadeToPalette(image, &m_SourceRect, &m_DestinationRect, m_pBlitType, target, kPaletteFadeMs, true);
}

void CSlideShow::FadeOutLast() {
    const CWaitTimer timer;
    // The previous image stays up for its minimum time before fading.
    WaitForMinElapsTime();
    CScreenFrame* screen = CScreenFrame::Instance();
    CFrame* image = GetCurrentFrame();
    // With nothing shown, the palette fade to black runs without an image.
    if (!image) {
        screen->FadeToBlack(nullptr, &m_SourceRect, &m_DestinationRect, m_pBlitType, kPaletteFadeMs);
    } else if (!HasPalette(image)) {
        screen->DoGammaFadeDown(kFadeOutSeconds, kFadeHoldSeconds, CScreenFrame::kFadeByUpdate);
        uint32_t previous = GetSystemTickCount();
        uint32_t frame = previous;
        while (screen->GetFadeFactor() > 0.0f) {
            // Here the fade is advanced before drawing, so the last pass is drawn at factor 0.
            screen->Update(SecondsSince(&previous));
            DrawToScreenAndFlip();
            if (screen->GetFadeFactor() > 0.0f)
                RestAfterFrame(&frame);
        }
        DrawToScreenAndFlip();
    } else {
        screen->FadeToBlack(image, &m_SourceRect, &m_DestinationRect, m_pBlitType, kPaletteFadeMs);
    }
    // Frees the reference only after its image has faded.
    ReleaseCurrent();
}

void CSlideShow::WaitForMinElapsTime() {
    const CWaitTimer timer;
    // No one can look at a screen that was never opened (a headless run), nor
    // press a key to end the wait.
    if (!CScreenFrame::IsInitialized()) {
        // Still restarts the display time, so later waits count from here.
        m_ShownTick = GetSystemTickCount();
        return;
    }
    CKeyboard* keyboard = CKeyboard::Instance();
    CMouse* mouse = CMouse::Instance();
    // Discards key presses made before the wait, so they cannot cut it short.
    keyboard->FlushKeys(kFlushPumpEventsFirst);
    uint32_t now = GetSystemTickCount();
    uint32_t held = mouse->ReadButtons();
    // Example: the default 3.0 seconds gives 3000 ms.
    const uint32_t minimum = uint32_t(m_MinimumDisplayTime * 1000.0f);
    if (m_ShownTick && now - m_ShownTick < minimum) {
        for (;;) {
            ProcessSystemEvents();
            now = GetSystemTickCount();
            if (keyboard->AnyKeyWasPressed()) {
                keyboard->FlushKeys(kFlushPumpEventsFirst);
                break;
            }
            const uint32_t buttons = mouse->ReadButtons();
            // A button released drops out of held, so pressing it again counts as new. With left
            // held (held = 1), a release clears held, and the next press gives buttons & ~held = 1
            // and ends the wait.
            held &= buttons;
            // Buttons held since before the wait do not end it; a new press does.
            if ((buttons & ~held) || now - m_ShownTick >= minimum)
                break;
            SleepSeconds(0.001);
        }
    }
    keyboard->FlushKeys(kFlushPumpEventsFirst);
    // The tick at which the wait ended starts the next image's minimum time.
    m_ShownTick = now;
}

bool CSlideShow::Show24BitFrame(const char* folder, const char* name, const CFrameOverlayOptions* overlay) {
    CFrameFilter chain;
    // Loads the image through a filter that changes its bit depth with dithering.
    chain.Add(CFrameFilter::kChangeBitDepthDither);
    CFrame* image = CFrame::NewAndLoadAndBuildIfRequired(folder, name, &chain, true, 0, CFrame::SGetClassInfo());
    if (!image)
        return false;
    Show(new CFrameReference(image, true), overlay, nullptr);
    return true;
}

// Matches names case-insensitively as substrings. Each match is shown in turn with the overlay
// options of the same name, and the list keeps ownership. The last one shown stays up.
void CSlideShow::ShowAllImagesInFolder(const char* text) {
    const uint32_t count = DefaultFrameList.GetNumItems();
    for (uint32_t i = 0; i < count; ++i) {
        const CJString name = DefaultFrameList.GetJString(i);
        if (name.FindStringNoCase(text) == -1)
            continue;
        const int overlay = FrameOverlayOptionsList.Find(name);
        const CFrameOverlayOptions* options =
            overlay == -1 ? nullptr : FrameOverlayOptionsList.GetObject(uint32_t(overlay));
        Show(DefaultFrameList.GetObject(i), options, nullptr);
    }
}

void ShowImage(CFrame* image) {
    // The local show is destroyed on return, which frees only the unowned reference, so the image
    // stays on screen.
    CSlideShow show;
    show.SetFadeToGamePalette(true);
    show.Show(image, nullptr, nullptr);
}
