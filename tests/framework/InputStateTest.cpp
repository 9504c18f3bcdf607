#include "framework/Keyboard.h"
#include "framework/Mouse.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Keyboard

std::vector<std::string> g_Hooks;

bool RecordingHook(unsigned long data, unsigned int code) {
    g_Hooks.push_back(std::to_string(data) + ":" + std::to_string(code));
    return data == 1;                                   // hook 1 consumes
}

class Keyboard : public testing::Test {
protected:
    void SetUp() override {
        SDL_Init(SDL_INIT_VIDEO);                       // key names come with the video
        CKeyboard::Instance()->FlushKeys(kFlushNoPump);
        CKeyboard::DisableSCKeyWasPressed(false);
        g_Hooks.clear();
    }
};

TEST_F(Keyboard, AKeyPressedAndReleasedBetweenPollsReadsOnce) {
    CKeyboard* keyboard = CKeyboard::Instance();
    keyboard->SetKeyDown('a');
    keyboard->SetKeyUp('a');
    EXPECT_TRUE(keyboard->KeyIsDown('a'));              // the pressed flag
    EXPECT_FALSE(keyboard->KeyIsDown('a'));
    keyboard->SetKeyDown('b');                          // held: down every time, pressed once
    EXPECT_TRUE(keyboard->KeyWasPressed('b'));
    EXPECT_FALSE(keyboard->KeyWasPressed('b'));
    EXPECT_TRUE(keyboard->KeyIsDown('b'));
    keyboard->SetKeyDown('b');                          // a repeat presses it again
    EXPECT_TRUE(keyboard->KeyWasPressed('b'));
    // Out of range codes are ignored and answer false.
    keyboard->SetKeyDown(512);
    keyboard->FakeKeyPress(600);
    EXPECT_FALSE(keyboard->KeyIsDown(512));
    EXPECT_FALSE(keyboard->KeyWasPressed(600));
    // Any key: the first code, consuming as it goes; the skipped one is consumed too.
    keyboard->SetKeyUp('b');
    keyboard->FakeKeyPress(20);
    keyboard->FakeKeyPress(30);
    EXPECT_EQ(keyboard->AnyKeyWasPressedExcept(20), 30u);
    EXPECT_EQ(keyboard->AnyKeyWasPressed(), 0u);
}

TEST_F(Keyboard, ModifiersAndTheDisableSwitchHoldThePressedFlagForLater) {
    CKeyboard* keyboard = CKeyboard::Instance();
    keyboard->SetKeyDown('s');
    SDL_SetModState(KMOD_NONE);
    EXPECT_FALSE(keyboard->KeyWasPressed('s', 29));     // left control required, not down
    SDL_SetModState(KMOD_LCTRL);
    EXPECT_TRUE(CKeyboard::AnyModifierKeyIsDown());
    EXPECT_TRUE(keyboard->KeyWasPressed('s', 29, 0, 0));
    SDL_SetModState(KMOD_NONE);
    const struct { unsigned int scanCode; SDLMod mod; bool down; } modifiers[] = {
        {0, KMOD_NONE, true}, {42, KMOD_LSHIFT, true}, {54, KMOD_RSHIFT, true}, {285, KMOD_RCTRL, true},
        {56, KMOD_LMETA, true}, {312, KMOD_RMETA, true}, {42, KMOD_RSHIFT, false}, {30, KMOD_LCTRL, false},
    };
    for (const auto& m : modifiers) {
        SDL_SetModState(m.mod);
        EXPECT_EQ(CKeyboard::ModifierKeyIsDown(m.scanCode), m.down) << m.scanCode;
    }
    SDL_SetModState(KMOD_NONE);

    EXPECT_FALSE(CKeyboard::DisableSCKeyWasPressed(true));
    keyboard->SetKeyDown('d');
    EXPECT_FALSE(keyboard->KeyIsDown('d'));
    EXPECT_FALSE(keyboard->KeyWasPressed('d'));
    EXPECT_TRUE(CKeyboard::DisableSCKeyWasPressed(false));
    EXPECT_TRUE(keyboard->KeyWasPressed('d'));          // kept while switched off
}

TEST_F(Keyboard, TheRingKeepsNineCharactersAndDropsTheOldest) {
    CKeyboard* keyboard = CKeyboard::Instance();
    for (char c : std::string("0123456789"))
        keyboard->PutInAsciiBuffer(c);
    keyboard->PutInAsciiBuffer(0);                      // ignored
    std::string read;
    while (unsigned int c = keyboard->GetAnAsciiChar())
        read += char(c);
    EXPECT_EQ(read, "123456789");
    keyboard->PutInAsciiBuffer(0x1E9);                  // only the low byte is kept
    EXPECT_EQ(keyboard->GetAnAsciiChar(), 0xE9u);
}

TEST_F(Keyboard, HooksSeeEventsFirstAndMayConsumeThem) {
    CKeyboard* keyboard = CKeyboard::Instance();
    static bool s_Installed = false;                    // hooks stay for the whole run
    if (!s_Installed) {
        keyboard->InstallAsciiCharHook(RecordingHook, 0);
        keyboard->InstallAsciiCharHook(RecordingHook, 1);
        keyboard->InstallAsciiCharHook(RecordingHook, 2);
        keyboard->InstallScanCodeKeyDownHook(RecordingHook, 1);
        keyboard->InstallScanCodeKeyUpHook(RecordingHook, 0);
        s_Installed = true;
    }
    keyboard->PutInAsciiBuffer('x');                    // consumed by hook 1: hook 2 never sees it
    EXPECT_EQ(keyboard->GetAnAsciiChar(), 0u);
    keyboard->SetKeyDown('k');                          // consumed, yet down and pressed
    keyboard->SetKeyDown('k');                          // held: no second hook call
    keyboard->SetKeyUp('k');
    keyboard->SetKeyUp('k');                            // not down: no hook
    EXPECT_TRUE(keyboard->KeyWasPressed('k'));
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"0:120", "1:120", "1:107", "0:107"}));
}

TEST_F(Keyboard, KeyNamesComeFromTheScanCodeTable) {
    const struct { unsigned int scanCode; const char* name; } cases[] = {
        {30, "a"}, {1, "escape"}, {328, "up"}, {57, "space"}, {97, "No Key Mapping"}, {0, "No Key Mapping"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CKeyboard::GetKeyName(c.scanCode), c.name) << c.scanCode;
    EXPECT_EQ(HAL_GetRepeateDelay(), 0.5f);
    EXPECT_EQ(HAL_GetRepeateInterval(), 0.03f);
}

// ---------------------------------------------------------------------------
// Mouse

TEST(Mouse, TheWheelKeepsItsFractionAndDoubleClicksClearTheirButton) {
    CMouse* mouse = CMouse::Instance();
    const struct { float wheel; int delta; float kept; } cases[] = {
        {2.5f, 2, 0.5f}, {-1.5f, -1, -0.5f}, {0.75f, 0, 0.75f},
    };
    for (const auto& c : cases) {
        mouse->AddWheel(c.wheel);
        EXPECT_EQ(mouse->ReadZ(), int(c.wheel));
        EXPECT_EQ(mouse->ReadZDelta(), c.delta) << c.wheel;
        mouse->AddWheel(-c.kept);                       // only the fraction was left
        EXPECT_EQ(mouse->ReadZDelta(), 0);
        mouse->AddWheel(c.kept < 0 ? -1.0f : 1.0f);
        EXPECT_EQ(mouse->ReadZDelta(), c.kept < 0 ? -1 : 1);
    }
    mouse->SetButtons(1 | 2);
    mouse->SetDoubleClicks(1);
    EXPECT_FALSE(mouse->CheckAndClearDoubleClick(2));
    EXPECT_TRUE(mouse->CheckAndClearDoubleClick(1));
    EXPECT_FALSE(mouse->CheckAndClearDoubleClick(1));
    EXPECT_EQ(mouse->ReadButtons(), 2u);
    mouse->SetButtons(0);
}

TEST(Mouse, TheSystemCursorShowsOnlyWhileTheSystemOwnsThePointerOrTheGameHasNone) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetVideoMode(64, 64, 16, SDL_SWSURFACE);
    CMouse* mouse = CMouse::Instance();
    const struct { bool hasCursor; bool systemUse; bool show; int cursor; } cases[] = {
        {true, false, true, SDL_DISABLE},               // the game draws its own
        {false, false, true, SDL_ENABLE},               // nothing of its own to draw
        {true, true, true, SDL_ENABLE},
        {true, false, false, SDL_DISABLE},
        {true, true, false, SDL_ENABLE},                // hidden, but the system owns it
    };
    for (const auto& c : cases) {
        mouse->SetHasCursor(c.hasCursor);
        if (c.systemUse)
            mouse->LockSystemUse();
        else
            mouse->UnlockSystemUse();
        if (c.show)
            mouse->Show();
        else
            mouse->Hide();
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), c.cursor) << &c - cases;
        EXPECT_EQ(mouse->GetIsVisible(), c.show);
    }
    mouse->UnlockSystemUse();
    // A grab counts the movement reported since it began.
    mouse->SystemReportCurrentXY(100, 100);
    mouse->LockToWindow();
    EXPECT_TRUE(mouse->IsLockedToWindow());
    mouse->SystemReportCurrentXY(110, 95);
    mouse->SystemReportCurrentXY(105, 90);
    int dx = 0, dy = 0;
    mouse->GetDeltaSinceLock(&dx, &dy);
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, -10);
    mouse->LockSystemUse();                             // giving the pointer away ends the grab
    EXPECT_FALSE(mouse->IsLockedToWindow());
    mouse->UnlockSystemUse();
}

} // namespace
