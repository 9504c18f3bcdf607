#include "framework/EventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/Platform.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "tests/common/PushedEvents.h"

namespace {

uint32_t g_Tick = 1000;
uint32_t FakeTick() { return g_Tick; }

class EventPump : public testing::Test {
protected:
    void SetUp() override {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
        SDL_EnableUNICODE(1);
        m_PreviousTick = SetTickSource(FakeTick);
        ProcessSystemEvents();
        CKeyboard::Instance()->FlushKeys(kFlushNoPump);
        SDL_SetModState(KMOD_NONE);
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        SetTickSource(m_PreviousTick);
    }
    static void Key(uint8_t type, SDLKey sym, uint16_t unicode, SDLMod mod = KMOD_NONE) {
        PushKey(type, sym, unicode, mod);
    }
    static void Button(uint8_t type, uint8_t button) { PushButton(type, button); }
    TickSource m_PreviousTick = nullptr;
};

TEST_F(EventPump, TypedKeysFillTheRingAndTheirCodesGoDown) {
    for (char c : std::string("Hello"))
        Key(SDL_KEYDOWN, SDLKey(c >= 'a' ? c : c + 32), uint16_t(c));
    for (SDLKey arrow : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT})
        Key(SDL_KEYDOWN, arrow, 0);
    ProcessSystemEvents();
    std::vector<unsigned> typed;
    while (unsigned c = CKeyboard::Instance()->GetAnAsciiChar())
        typed.push_back(c);
    EXPECT_EQ(typed, (std::vector<unsigned>{'H', 'e', 'l', 'l', 'o', 6, 10, 11, 12}));
    EXPECT_TRUE(CKeyboard::Instance()->KeyIsDown(kKeyUp));
    Key(SDL_KEYUP, SDLK_UP, 0);
    ProcessSystemEvents();
    EXPECT_FALSE(CKeyboard::Instance()->KeyIsDown(kKeyUp));

    const struct { SDLKey sym; uint16_t unicode; unsigned code; } codes[] = {
        {SDLK_KP_ENTER, 13, kKeyReturn}, {SDLK_DELETE, 127, kKeyDelete}, {SDLK_F2, 0, kKeyF2},
        {SDLK_F3, 0, 0}, {SDLK_F12, 0, 0}, {SDLK_a, 0xE9, 0xE9}, {SDLK_HOME, 0, kKeyHome},
    };
    for (const auto& c : codes) {
        SDL_Event event = {};
        event.key.keysym.sym = c.sym;
        event.key.keysym.unicode = c.unicode;
        EXPECT_EQ(fixUpKey(event), c.code) << c.sym;
    }
    EXPECT_EQ(ConvertKeyMods(KMOD_RSHIFT | KMOD_LCTRL | KMOD_CAPS), 0x200u | 0x2000 | 0x1000 | 0x400);
    EXPECT_EQ(ConvertKeyMods(KMOD_RALT | KMOD_RMETA | KMOD_RCTRL), 0x800u | 0x4000 | 0x100 | 0x1000 | 0x8000);
}

TEST_F(EventPump, HotKeysActAndTypeNothing) {
    // Control + g switches the grab (the dummy driver cannot grab, so only its
    // silence shows here).
    Key(SDL_KEYDOWN, SDLK_g, 7, KMOD_LCTRL);
    Key(SDL_KEYDOWN, SDLK_g, 7, KMOD_RCTRL);
    ProcessSystemEvents();
    EXPECT_EQ(CKeyboard::Instance()->GetAnAsciiChar(), 0u);
    EXPECT_FALSE(CKeyboard::Instance()->KeyIsDown('g'));

    // Wheel steps from the wheel buttons and from control + Up and Down: up
    // (away from the user) counts up, down counts down.
    CMouse* mouse = CMouse::Instance();
    mouse->ReadZDelta();
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN);
    Key(SDL_KEYDOWN, SDLK_UP, 0, KMOD_LCTRL);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP);
    Key(SDL_KEYDOWN, SDLK_DOWN, 0, KMOD_LCTRL);
    Key(SDL_KEYDOWN, SDLK_DOWN, 0, KMOD_LCTRL);
    ProcessSystemEvents();
    EXPECT_EQ(mouse->ReadZDelta(), -2 + 1 + 1 - 2);
    Key(SDL_KEYDOWN, SDLK_UP, 0, KMOD_LCTRL);
    ProcessSystemEvents();
    EXPECT_EQ(mouse->ReadZDelta(), 1);
    EXPECT_EQ(CKeyboard::Instance()->GetAnAsciiChar(), 0u);
}

TEST_F(EventPump, TwoClicksWithin300MillisecondsMakeADoubleClick) {
    CMouse* mouse = CMouse::Instance();
    const struct { uint32_t after; bool doubleClick; } clicks[] = {
        {10000, false}, {300, true},                    // second within 300 ms
        {300, false}, {300, true},                      // the third starts over, the fourth doubles
        {301, false}, {301, false},                     // 301 ms apart: never
    };
    for (const auto& c : clicks) {
        g_Tick += c.after;
        mouse->SetDoubleClicks(0);
        Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        ProcessSystemEvents();
        EXPECT_EQ((mouse->GetDoubleClicks() & 1) != 0, c.doubleClick) << &c - clicks;
    }
    // Control + left stays the left button, with control held for whoever reads it.
    SDL_SetModState(KMOD_LCTRL);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    ProcessSystemEvents();
    EXPECT_EQ(mouse->ReadButtons(), 1u);
    EXPECT_TRUE(CKeyboard::CommandKeyIsDown());
    SDL_SetModState(KMOD_NONE);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    ProcessSystemEvents();
    EXPECT_EQ(mouse->ReadButtons(), 1u | 4);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
    ProcessSystemEvents();
    EXPECT_EQ(mouse->ReadButtons(), 0u);
}

// A press let go within one drain leaves the button up but is kept as a press
// until a reader takes it, once; wheel turns are no presses.
TEST_F(EventPump, APressLetGoWithinOneDrainIsKeptUntilTaken) {
    CMouse* mouse = CMouse::Instance();
    mouse->TakeButtonPresses();
    const struct { uint8_t sdl; uint32_t bit; } buttons[] = {
        {SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 4}, {8, 8}, {SDL_BUTTON_WHEELUP, 0},
    };
    for (const auto& b : buttons) {
        g_Tick += 1000;
        Button(SDL_MOUSEBUTTONDOWN, b.sdl);
        Button(SDL_MOUSEBUTTONUP, b.sdl);
        ProcessSystemEvents();
        EXPECT_EQ(mouse->ReadButtons(), 0u) << int(b.sdl);
        EXPECT_EQ(mouse->TakeButtonPresses(), b.bit) << int(b.sdl);
        EXPECT_EQ(mouse->TakeButtonPresses(), 0u) << int(b.sdl);
    }
    mouse->ReadZDelta();
    mouse->SetDoubleClicks(0);
    // Held across drains: pressed once, and still down.
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    ProcessSystemEvents();
    ProcessSystemEvents();
    EXPECT_EQ(mouse->TakeButtonPresses(), 1u);
    EXPECT_EQ(mouse->ReadButtons(), 1u);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    ProcessSystemEvents();
    EXPECT_EQ(mouse->TakeButtonPresses(), 0u);
    EXPECT_EQ(mouse->ReadButtons(), 0u);
}

// Ctrl is the command key: a printable key typed with it gives its own
// character, where SDL gives a control character; other keys are unchanged.
TEST_F(EventPump, APrintableKeyWithCtrlTypesItsOwnCharacter) {
    const struct { SDLKey sym; uint16_t unicode; SDLMod mod; unsigned typed; } keys[] = {
        {SDLK_e, 5, KMOD_LCTRL, 'e'},                   // not 5, the Home key
        {SDLK_3, 27, KMOD_RCTRL, '3'},                  // not Escape
        {SDLK_c, 3, KMOD_LCTRL, 'c'},
        {SDLK_v, 22, SDLMod(KMOD_LCTRL | KMOD_LSHIFT), 'V'},
        {SDLK_2, 0, KMOD_LCTRL, '2'},                   // SDL types nothing for some
        {SDLK_e, 5, KMOD_NONE, 5},                      // without Ctrl the character stands
        {SDLK_e, 'e', KMOD_LALT, 'e'},
        {SDLK_7, '{', SDLMod(KMOD_LCTRL | KMOD_RALT), '{'},   // a real character typed with Ctrl stays
        {SDLK_HOME, 0, KMOD_LCTRL, kKeyHome},
        {SDLK_RETURN, 13, KMOD_LCTRL, kKeyReturn},
        {SDLK_WORLD_22, 0xF6, KMOD_NONE, 0xF6},         // a Latin-1 letter's own key
        {SDLK_UNKNOWN, 0x141, KMOD_NONE, 0x141},        // a letter past Latin-1, typed whole
    };
    for (const auto& k : keys) {
        Key(SDL_KEYDOWN, k.sym, k.unicode, k.mod);
        ProcessSystemEvents();
        EXPECT_EQ(CKeyboard::Instance()->GetAnAsciiChar(), k.typed) << &k - keys;
        EXPECT_EQ(CKeyboard::Instance()->GetAnAsciiChar(), 0u);
        EXPECT_TRUE(CKeyboard::Instance()->KeyIsDown(k.typed)) << &k - keys;
        Key(SDL_KEYUP, k.sym, 0, KMOD_NONE);
        ProcessSystemEvents();
        EXPECT_FALSE(CKeyboard::Instance()->KeyIsDown(k.typed)) << &k - keys;
    }
}

TEST_F(EventPump, TheCommandKeyIsEitherCtrlAndTheScanCodes56And312AreAlt) {
    const struct { SDLMod mod; bool command, left, right; } states[] = {
        {KMOD_NONE, false, false, false}, {KMOD_LCTRL, true, false, false}, {KMOD_RCTRL, true, false, false},
        {KMOD_LALT, false, true, false},  {KMOD_RALT, false, false, true},  {KMOD_LMETA, false, false, false},
    };
    for (const auto& s : states) {
        SDL_SetModState(s.mod);
        EXPECT_EQ(CKeyboard::CommandKeyIsDown(), s.command) << s.mod;
        EXPECT_EQ(CKeyboard::ModifierKeyIsDown(56), s.left) << s.mod;
        EXPECT_EQ(CKeyboard::ModifierKeyIsDown(312), s.right) << s.mod;
    }
}

// A typed-character hook that pumps the events itself on the first character,
// as a handler that waits for input does.
std::string g_HookSaw;
bool g_HookPumps = false;
bool PumpingHook(unsigned long, unsigned int c) {
    if (!g_HookPumps)
        return false;
    g_HookSaw += char(c);
    if (g_HookSaw.size() == 1)
        ProcessSystemEvents();
    return false;
}

TEST_F(EventPump, APumpFromInsideAHandlerGoesOnInTheQueuesOrder) {
    static bool s_Installed = false;                    // hooks stay for the whole run
    if (!s_Installed) {
        CKeyboard::Instance()->InstallAsciiCharHook(PumpingHook, 0);
        s_Installed = true;
    }
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789";   // more than one batch
    for (char c : typed)
        Key(SDL_KEYDOWN, SDLKey(c), uint16_t(c));
    g_HookSaw.clear();
    g_HookPumps = true;
    ProcessSystemEvents();
    g_HookPumps = false;
    EXPECT_EQ(g_HookSaw, typed);
    for (char c : typed)
        EXPECT_TRUE(CKeyboard::Instance()->KeyWasPressed(uint8_t(c))) << c;
    CKeyboard::Instance()->ClearAsciiCharBuffer(kFlushNoPump);
}

// The layers above keep their state through the seam; the saver leaves a
// mark that the parent looks for.
std::string g_SaveMark;
void MarkingSaver() {
    if (FILE* mark = fopen(g_SaveMark.c_str(), "w"))
        fclose(mark);
}

TEST_F(EventPump, AQuitEventSavesThroughTheSeamAndEndsTheProcessWithCodeZero) {
    char folder[] = "/tmp/brix-quit-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    g_SaveMark = std::string(folder) + "/saved";
    const struct { CSaveOnQuit saver; bool saved; } cases[] = {
        {nullptr, false},                               // nothing installed: nothing kept
        {MarkingSaver, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExitCodeOfQuittingChild([&] { InstallSaveOnQuit(c.saver); }), 0);
        EXPECT_EQ(access(g_SaveMark.c_str(), F_OK) == 0, c.saved);
        unlink(g_SaveMark.c_str());
    }
    rmdir(folder);
    EXPECT_EQ(InstallSaveOnQuit(nullptr), nullptr);     // the parent's seam untouched
}

} // namespace
