#include "framework/EventPump.h"

#include <SDL.h>
#include <unistd.h>

#include "drawing/ScreenFrame.h"
#include "foundation/Platform.h"
#include "framework/GameBase.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "sound/SoundDevice.h"

namespace {

bool AppIsActive = true;
uint32_t leftClick = 0;
uint32_t rightClick = 0;
uint32_t lastLeftDown = 0;
uint32_t lastRightDown = 0;
bool fakedRightMouseButton = false;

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
    {SDLK_LSHIFT, kKeyLeftShift}, {SDLK_RSHIFT, kKeyRightShift}, {SDLK_LCTRL, kKeyLeftControl},
    {SDLK_RCTRL, kKeyRightControl}, {SDLK_LALT, kKeyLeftAlt}, {SDLK_RALT, kKeyRightAlt},
    {SDLK_LMETA, kKeyLeftMeta}, {SDLK_RMETA, kKeyRightMeta},
};

// The code each key went down with. SDL reports no character with a key's
// release, so a character key is released under the code of its press.
uint16_t s_DownCodes[SDLK_LAST];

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

// Ends the process at once without running static destructors, which would
// tear down pools and stream buffers under live refill threads.
[[noreturn]] void Quit() {
    if (CSoundDevice* device = CSoundDevice::Instance())
        device->StopAllSounds();
    CGameBase::SetGameIsShuttingDown();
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

unsigned int SDLKeyOfKeyCode(unsigned int code) {
    for (const CKeyCode& key : kKeyCodes)
        if (key.m_Code == code)
            return key.m_SDLKey;
    return 0;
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
                if (event.key.keysym.sym < SDLK_LAST)
                    s_DownCodes[event.key.keysym.sym] = uint16_t(code < 0xFFFF ? code : 0);
                CKeyboard::Instance()->SetKeyDown(code);
            }
            break;
        case SDL_KEYUP: {
            unsigned int code = fixUpKey(event);
            if (event.key.keysym.sym < SDLK_LAST) {
                uint16_t& downCode = s_DownCodes[event.key.keysym.sym];
                if (downCode != 0)
                    code = downCode;
                downCode = 0;
            }
            CKeyboard::Instance()->SetKeyUp(code);
            break;
        }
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
