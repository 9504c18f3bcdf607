#include "framework/EventPump.h"

#include <SDL.h>
#include <unistd.h>

#include "drawing/ScreenFrame.h"
#include "foundation/Platform.h"
#include "framework/GameBase.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "sound/SoundDevice.h"
#include "sound/StreamSound.h"

namespace {

bool AppIsActive = true;
uint32_t leftClick = 0;
uint32_t rightClick = 0;
uint32_t lastLeftDown = 0;
uint32_t lastRightDown = 0;
bool fakedRightMouseButton = false;
CSaveOnQuit saveOnQuit = nullptr;

const uint32_t kDoubleClickTicks = 300;

struct CKeyCode {
    uint16_t    m_SDLKey;
    uint16_t    m_Code;
};

const CKeyCode kKeyCodes[] = {
    {SDLK_BACKSPACE, kKeyBackspace}, {SDLK_RETURN, kKeyReturn}, {SDLK_KP_ENTER, kKeyReturn},
    {SDLK_DELETE, kKeyDelete}, {SDLK_UP, kKeyUp}, {SDLK_DOWN, kKeyDown}, {SDLK_RIGHT, kKeyRight},
    {SDLK_LEFT, kKeyLeft}, {SDLK_INSERT, kKeyInsert}, {SDLK_HOME, kKeyHome}, {SDLK_END, kKeyEnd},
    {SDLK_PAGEUP, kKeyPageUp}, {SDLK_PAGEDOWN, kKeyPageDown}, {SDLK_F1, kKeyF1}, {SDLK_F2, kKeyF2},
    {SDLK_F4, kKeyF4}, {SDLK_F5, kKeyF5}, {SDLK_F6, kKeyF6}, {SDLK_F7, kKeyF7}, {SDLK_F8, kKeyF8},
    {SDLK_F9, kKeyF9}, {SDLK_F10, kKeyF10}, {SDLK_F11, kKeyF11},
};

void FocusChanged(const SDL_ActiveEvent& event) {
    if (!(event.state & SDL_APPINPUTFOCUS))
        return;
    bool active = event.gain != 0;
    if (CScreenFrame::IsInitialized() && CScreenFrame::Instance()->GetFullScreen())
        active = true;
    if (active == AppIsActive)
        return;
    AppIsActive = active;
    if (pTheGame) {
        pTheGame->SetApplicationActive(active);
        CKeyboard* keyboard = CKeyboard::Instance();
        keyboard->FlushKeys(kFlushNoPump);
        keyboard->ClearAllKeyWasPressedFlags(kFlushNoPump);
        keyboard->ClearAllStillKeyDownFlags(kFlushNoPump);
        CGameBase::ResetFrameRateCounters();
    }
    if (!active)
        CMouse::Instance()->UnlockFromWindow();
}

// The hot keys; true when the key was one (it goes no further).
bool HotKey(const SDL_keysym& key) {
    const bool control = (key.mod & KMOD_CTRL) != 0;
    if (control && key.sym == SDLK_g) {
        SDL_WM_GrabInput(SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_OFF ? SDL_GRAB_ON : SDL_GRAB_OFF);
        return true;
    }
    if ((key.mod & KMOD_ALT) && key.sym == SDLK_RETURN) {
        if (CScreenFrame::IsInitialized()) {
            CScreenFrame* screen = CScreenFrame::Instance();
            screen->SetFullScreen(!screen->GetFullScreen());
            if (pTheGame)
                pTheGame->ChangedResolution();
        }
        return true;
    }
    // The command key of the original platform is the control key here.
    if (control && key.sym == SDLK_q) {
        QuitGame();
        return true;
    }
    if (control && (key.sym == SDLK_DOWN || key.sym == SDLK_UP)) {
        CMouse::Instance()->AddWheel(key.sym == SDLK_UP ? 1.0f : -1.0f);
        return true;
    }
    return false;
}

// Counts a press towards a double click; the second within 300 ms sets the bit.
void CountClick(uint32_t* clicks, uint32_t* lastDown, uint32_t doubleClickBit) {
    const uint32_t now = GetSystemTickCount();
    CMouse* mouse = CMouse::Instance();
    if (now - *lastDown < kDoubleClickTicks + 1) {
        if (++*clicks > 1) {
            *clicks = 0;
            mouse->SetDoubleClicks(mouse->GetDoubleClicks() | doubleClickBit);
        }
    } else {
        *clicks = 1;
    }
    *lastDown = now;
}

void ButtonDown(const SDL_MouseButtonEvent& event) {
    CMouse* mouse = CMouse::Instance();
    uint8_t button = event.button;
    if (button == SDL_BUTTON_LEFT && (SDL_GetModState() & KMOD_CTRL)) {
        button = SDL_BUTTON_RIGHT;
        fakedRightMouseButton = true;
    }
    switch (button) {
    case SDL_BUTTON_LEFT:
        CountClick(&leftClick, &lastLeftDown, 1);
        mouse->SetButtons(mouse->ReadButtons() | 1);
        break;
    case SDL_BUTTON_RIGHT:
        CountClick(&rightClick, &lastRightDown, 2);
        mouse->SetButtons(mouse->ReadButtons() | 2);
        break;
    case SDL_BUTTON_MIDDLE:     mouse->SetButtons(mouse->ReadButtons() | 4); break;
    case SDL_BUTTON_WHEELUP:    mouse->AddWheel(-1.0f); break;
    case SDL_BUTTON_WHEELDOWN:  mouse->AddWheel(1.0f); break;
    default:                    break;
    }
}

void ButtonUp(const SDL_MouseButtonEvent& event) {
    CMouse* mouse = CMouse::Instance();
    uint8_t button = event.button;
    if (button == SDL_BUTTON_LEFT && fakedRightMouseButton) {
        button = SDL_BUTTON_RIGHT;
        fakedRightMouseButton = false;
    }
    const uint32_t bits[] = {0, 1, 4, 2};               // by SDL button: left, middle, right
    if (button >= 1 && button <= 3)
        mouse->SetButtons(mouse->ReadButtons() & ~bits[button]);
}

// Ends the process at once: exit() would run static destructors, tearing down
// pools and stream buffers under live refill threads. So the sounds stop and
// the refill threads are joined first, and what must be kept is saved here.
[[noreturn]] void Quit() {
    if (CSoundDevice* device = CSoundDevice::Instance())
        device->StopAllSounds();
    CStreamSound::StopAll();
    CGameBase::SetGameIsShuttingDown();
    if (saveOnQuit)
        saveOnQuit();
    SDL_Quit();
    _exit(0);
}

} // namespace

unsigned int fixUpKey(const SDL_Event& event) {
    for (const CKeyCode& key : kKeyCodes)
        if (key.m_SDLKey == event.key.keysym.sym)
            return key.m_Code;
    return event.key.keysym.unicode;
}

unsigned int ConvertKeyMods(unsigned int sdl) {
    unsigned int mods = 0;
    if (sdl & (KMOD_LSHIFT | KMOD_RSHIFT))  mods |= 0x200;
    if (sdl & KMOD_RSHIFT)                  mods |= 0x2000;
    if (sdl & (KMOD_LMETA | KMOD_RMETA))    mods |= 0x100;
    if (sdl & (KMOD_LALT | KMOD_RALT))      mods |= 0x800;
    if (sdl & KMOD_RALT)                    mods |= 0x4000;
    if (sdl & (KMOD_LCTRL | KMOD_RCTRL))    mods |= 0x1000;
    if (sdl & KMOD_RCTRL)                   mods |= 0x8000;
    if (sdl & KMOD_CAPS)                    mods |= 0x400;
    return mods;
}

bool GetAppIsActive() { return AppIsActive; }

CSaveOnQuit InstallSaveOnQuit(CSaveOnQuit save) {
    const CSaveOnQuit previous = saveOnQuit;
    saveOnQuit = save;
    return previous;
}

void ProcessSystemEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_ACTIVEEVENT:
            FocusChanged(event.active);
            break;
        case SDL_KEYDOWN:
            if (!HotKey(event.key.keysym)) {
                const unsigned int code = fixUpKey(event);
                if (code >= 1 && code <= 255)
                    CKeyboard::Instance()->PutInAsciiBuffer(code);
                CKeyboard::Instance()->SetKeyDown(code);
            }
            break;
        case SDL_KEYUP:
            CKeyboard::Instance()->SetKeyUp(fixUpKey(event));
            break;
        case SDL_MOUSEMOTION:
            CMouse::Instance()->SystemReportCurrentXY(event.motion.x, event.motion.y);
            CMouse::Instance()->UnlockSystemUse();
            break;
        case SDL_MOUSEBUTTONDOWN:
            ButtonDown(event.button);
            break;
        case SDL_MOUSEBUTTONUP:
            ButtonUp(event.button);
            break;
        case SDL_QUIT:
            Quit();
        default:
            break;
        }
    }
    // In the background with a window open, the loop need not spin.
    if (!AppIsActive && pTheGame && pTheGame->WindowIsOpen(kAnyWindowOpen))
        SDL_Delay(50);
}
