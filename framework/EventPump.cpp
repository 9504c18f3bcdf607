#include "framework/EventPump.h"

#include <SDL.h>
#include <cstdio>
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
CSaveOnQuit saveOnQuit = nullptr;

const uint32_t kDoubleClickTicks = 300;

struct CKeyCode {
    uint16_t    m_SDLKey;
    uint16_t    m_Code;
};

constexpr CKeyCode kKeyCodes[] = {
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

// The table above by SDL key, 0 for keys that give their character; every
// key event passes through it, so it is one look-up rather than a search.
struct CKeyCodeLookup {
    uint16_t    m_Codes[SDLK_LAST];
    constexpr CKeyCodeLookup() : m_Codes() {
        for (const CKeyCode& key : kKeyCodes)
            m_Codes[key.m_SDLKey] = key.m_Code;
    }
};

constexpr CKeyCodeLookup kKeyCodeLookup;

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

// SDL's events carry no time, so a press is timed when the pump takes it. All
// events of one drain were queued before it began, so one reading of the tick,
// taken at the first press, times them all as well as a reading each would.
class CDrainClock {
public:
    uint32_t    Now() {
        if (!m_Read) {
            m_Tick = GetSystemTickCount();
            m_Read = true;
        }
        return m_Tick;
    }

private:
    uint32_t    m_Tick = 0;
    bool        m_Read = false;
};

// Counts a press towards a double click; the second within 300 ms sets the bit.
void CountClick(CMouse* mouse, uint32_t now, uint32_t* clicks, uint32_t* lastDown, uint32_t doubleClickBit) {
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

enum : uint8_t { kSDLBackButton = 8 };
enum : uint32_t { kBackButtonBit = 1u << 3 };         // the windows' button index 3

// Every mouse here has a right button: a left press with Ctrl held stays a
// left press, and whoever cares reads Ctrl.
void ButtonDown(CMouse* mouse, CDrainClock* clock, const SDL_MouseButtonEvent& event) {
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        CountClick(mouse, clock->Now(), &leftClick, &lastLeftDown, 1);
        mouse->PressButtons(1);
        break;
    case SDL_BUTTON_RIGHT:
        CountClick(mouse, clock->Now(), &rightClick, &lastRightDown, 2);
        mouse->PressButtons(2);
        break;
    case SDL_BUTTON_MIDDLE:     mouse->PressButtons(4); break;
    // Turned up (away from the user) is a step up, as control + Up.
    case SDL_BUTTON_WHEELUP:    mouse->AddWheel(1.0f); break;
    case SDL_BUTTON_WHEELDOWN:  mouse->AddWheel(-1.0f); break;
    // The side button X calls Back is SDL's 8 (6 and 7 are the horizontal
    // wheel); the windows know it as their fourth button.
    case kSDLBackButton:        mouse->PressButtons(kBackButtonBit); break;
    default:                    break;
    }
}

void ButtonUp(CMouse* mouse, const SDL_MouseButtonEvent& event) {
    const uint8_t button = event.button;
    static const uint32_t kBits[] = {0, 1, 4, 2};       // by SDL button: left, middle, right
    if (button >= 1 && button <= 3)
        mouse->SetButtons(mouse->ReadButtons() & ~kBits[button]);
    else if (button == kSDLBackButton)
        mouse->SetButtons(mouse->ReadButtons() & ~kBackButtonBit);
}

// exit() would run static destructors, tearing down pools and stream buffers
// under live refill threads, and the audio library's own exit handler asserts
// over a device still open. So the sounds stop and the refill threads are
// joined, what must be kept is saved, and what was printed is flushed before
// the process ends at once.
[[noreturn]] void EndProcess(int code, CSaveOnQuit save) {
    if (CSoundDevice* device = CSoundDevice::Instance())
        device->StopAllSounds();
    CStreamSound::StopAll();
    CGameBase::SetGameIsShuttingDown();
    if (save)
        save();
    SDL_Quit();
    std::fflush(nullptr);
    _exit(code);
}

[[noreturn]] void Quit() { EndProcess(0, saveOnQuit); }

} // namespace

void EndProcessAtOnce(int code) { EndProcess(code, nullptr); }

unsigned int fixUpKey(const SDL_Event& event) {
    const unsigned int sym = event.key.keysym.sym;
    const unsigned int code = sym < SDLK_LAST ? kKeyCodeLookup.m_Codes[sym] : 0;
    if (code)
        return code;
    const unsigned int unicode = event.key.keysym.unicode;
    // With Ctrl held SDL types a control character (Ctrl+E is 5, the Home key
    // here; Ctrl+3 is Escape). Ctrl is the command key, so a printable key
    // gives its own character and the command key is read beside it.
    if ((event.key.keysym.mod & KMOD_CTRL) && sym > 32 && sym < 127 && (unicode < 32 || unicode == 127)) {
        if (sym >= 'a' && sym <= 'z' && (event.key.keysym.mod & KMOD_SHIFT))
            return sym - 'a' + 'A';
        return sym;
    }
    return unicode;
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

CSaveOnQuit InstallSaveOnQuit(CSaveOnQuit save) {
    const CSaveOnQuit previous = saveOnQuit;
    saveOnQuit = save;
    return previous;
}

void ProcessSystemEvents() {
    // Events are taken from SDL's queue a batch at a time: one pump of the
    // system and one lock of the queue serve many events. The batch is shared,
    // so a call made from inside an event's handling (a hook that flushes the
    // keyboard) goes on with the same batch and the order stays the queue's.
    static SDL_Event s_Batch[16];
    static int s_Count = 0;
    static int s_Next = 0;
    CKeyboard* keyboard = nullptr;
    CMouse* mouse = nullptr;
    CDrainClock clock;
    for (;;) {
        if (s_Next == s_Count) {
            SDL_PumpEvents();
            s_Next = 0;
            s_Count = SDL_PeepEvents(s_Batch, int(sizeof(s_Batch) / sizeof(s_Batch[0])), SDL_GETEVENT,
                                     SDL_ALLEVENTS);
            if (s_Count <= 0) {
                s_Count = 0;
                break;
            }
        }
        if (!keyboard) {
            keyboard = CKeyboard::Instance();
            mouse = CMouse::Instance();
        }
        const SDL_Event event = s_Batch[s_Next++];     // a copy: a nested call may refill the batch
        switch (event.type) {
        case SDL_ACTIVEEVENT:
            FocusChanged(event.active);
            break;
        case SDL_KEYDOWN:
            if (!HotKey(event.key.keysym)) {
                const unsigned int code = fixUpKey(event);
                // A key of the table types its code when it has one below 256; any other
                // key types its character, however wide (a name may hold any letter).
                const bool tableKey = event.key.keysym.sym < SDLK_LAST && kKeyCodeLookup.m_Codes[event.key.keysym.sym];
                if (code >= 1 && (code <= 255 || (!tableKey && code <= 0xFFFF)))
                    keyboard->PutInAsciiBuffer(code);
                if (event.key.keysym.sym < SDLK_LAST)
                    s_DownCodes[event.key.keysym.sym] = uint16_t(code < 0xFFFF ? code : 0);
                keyboard->SetKeyDown(code);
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
            keyboard->SetKeyUp(code);
            break;
        }
        case SDL_MOUSEMOTION:
            mouse->SystemReportCurrentXY(event.motion.x, event.motion.y);
            mouse->UnlockSystemUse();
            break;
        case SDL_MOUSEBUTTONDOWN:
            ButtonDown(mouse, &clock, event.button);
            break;
        case SDL_MOUSEBUTTONUP:
            ButtonUp(mouse, event.button);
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
