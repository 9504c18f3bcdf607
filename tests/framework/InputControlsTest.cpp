// The control configuration. (Named to run after the game base tests when the
// whole program runs in one process: those expect the first game of the run.)
#include "framework/ControlConfiguration.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/EventPump.h"
#include "framework/JoyStick.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "sound/SoundList.h"
#include "tests/common/FakeJoyStick.h"
#include "tests/common/TestGame.h"
#include "tests/sound/FakeSoundDevice.h"

namespace {

// The fake clock. Tests set or advance it by hand, so repeat intervals, lock-outs and reconnect
// delays depend only on the test's own arithmetic.
uint32_t g_Tick = 1000;
uint32_t FakeTick() { return g_Tick; }

std::vector<unsigned int> g_Told;                       // actions the change callback was told about
// Records each notice in order, so a test can compare the whole list of actions it was told about.
void RecordChange(CControlConfiguration*, unsigned int action) { g_Told.push_back(action); }

// Short names for the two actions CControlsGame defines, used by the game and session tests.
enum : unsigned int { kShoot = CControlsGame::kShoot, kTimeout = CControlsGame::kTimeout };

class Controls : public testing::Test {
protected:
    // Starts SDL with an 800×600 video mode and unicode key reporting, and swaps in the fake
    // clock, keeping the old one for TearDown. Each test gets a settings file named from the
    // process id and test name, so no test sees bindings stored by another.
    void SetUp() override {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
        SDL_EnableUNICODE(1);
        g_Tick = 1000;
        m_PreviousTick = SetTickSource(FakeTick);
        // A settings file of each test's own.
        const std::string ini = std::string("./Controls-") + std::to_string(getpid()) + "-" +
                                testing::UnitTest::GetInstance()->current_test_info()->name() + ".CFG";
        ConfigFile.SetFileName(ini.c_str());
        Reset();
        g_Told.clear();
    }
    // Restores the input state first, then the previous tick source, so the next test starts from
    // the same state.
    void TearDown() override {
        Reset();
        SetTickSource(m_PreviousTick);
    }
    // Pumps pending events, then clears keys, modifiers, mouse buttons and the wheel. The wheel
    // goes to zero by adding minus its current value. The pointer is placed at 400,300, the centre
    // of the 800×600 mode, which the cursor tests treat as the centre.
    static void Reset() {
        ProcessSystemEvents();
        CKeyboard::Instance()->FlushKeys(kFlushNoPump);
        SDL_SetModState(KMOD_NONE);
        CMouse* mouse = CMouse::Instance();
        mouse->SetButtons(0);
        mouse->AddWheel(-mouse->ReadZ());
        mouse->SetPosition(400, 300);
    }
    // Queues one key event for the next ProcessSystemEvents and fails the test if SDL refuses it.
    static void Key(uint8_t type, SDLKey sym, uint16_t unicode) {
        SDL_Event event = {};
        event.type = type;
        event.key.type = type;
        event.key.keysym.sym = sym;
        event.key.keysym.unicode = type == SDL_KEYDOWN ? unicode : 0;   // SDL reports characters with presses only
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }
    // Turns the mouse wheel one step up or down directly on the mouse object, without going
    // through SDL.
    static void Wheel(uint8_t button) {
        CMouse::Instance()->AddWheel(button == SDL_BUTTON_WHEELUP ? 1.0f : -1.0f);
    }
    // The caller owns the result. There are two actions: Shoot, with the given type and a 250 ms
    // repeat, and Timeout, which fires once. Changes are reported to RecordChange.
    static CControlConfiguration* MakeControls(bool settings, unsigned int player, unsigned int joystick,
                                               CActionType type = kActionOnce) {
        CControlConfiguration* controls = new CControlConfiguration(settings, player, joystick, 2);
        controls->DefineAction(0, "General", "Shoot", type, 250, 0, false);
        controls->DefineAction(1, "General", "Timeout", kActionOnce, 0, 0, false);
        controls->SetChangeNotificationCallback(RecordChange);
        return controls;
    }

    // The fake joystick devices live for the whole test, so a test can press buttons or move the
    // stick between updates.
    CFakeJoyStickDevices    m_Devices;
    TickSource              m_PreviousTick = nullptr;
};

// ---------------------------------------------------------------------------
// One key-code space

TEST_F(Controls, TheDefaultShootFiresOnSpaceAndNotOnNine) {
    // The fake sound device must outlive the game built on the next line.
    CScopedFakeSoundDevice sound;
    CControlsGame game;
    CControlConfiguration* controls = game.GetPlayerControls(0);
    // For player 1 only space fires Shoot; 9 and keypad 5 do not.
    const struct { SDLKey sym; uint16_t unicode; bool shoot; } keys[] = {
        {SDLK_SPACE, ' ', true}, {SDLK_9, '9', false}, {SDLK_KP5, '5', false},
    };
    for (const auto& k : keys) {
        Key(SDL_KEYDOWN, k.sym, k.unicode);
        ProcessSystemEvents();
        controls->Update(false, false);
        EXPECT_EQ(controls->GetBit(kShoot), k.shoot) << k.unicode;
        Key(SDL_KEYUP, k.sym, 0);
        ProcessSystemEvents();
        // The clock moves 1 s before the update after each release, so every press starts clear of
        // the previous one's timing.
        g_Tick += 1000;
        controls->Update(false, false);
        // Checks the raw bits, so a released key is seen as off however the action's timing rules
        // treat it.
        EXPECT_FALSE(controls->GetRawBits().GetBit(kShoot)) << "released: " << k.unicode;
    }
    // Player 2's keypad 5 is its character; its Timeout is the left control key.
    CControlConfiguration* second = game.GetPlayerControls(1);
    // Both presses are queued before one pump, so a single update sees both keys held.
    Key(SDL_KEYDOWN, SDLK_KP5, '5');
    Key(SDL_KEYDOWN, SDLK_LCTRL, 0);
    ProcessSystemEvents();
    second->Update(false, false);
    EXPECT_TRUE(second->GetBit(kShoot));
    EXPECT_TRUE(second->GetBit(kTimeout));
    Key(SDL_KEYUP, SDLK_KP5, 0);
    Key(SDL_KEYUP, SDLK_LCTRL, 0);
    ProcessSystemEvents();
    // Keypad 5 is tracked under its character code '5', and left control under its engine code, so
    // both must read as released.
    EXPECT_FALSE(CKeyboard::Instance()->KeyIsDown('5'));
    EXPECT_FALSE(CKeyboard::Instance()->KeyIsDown(kKeyLeftControl));
}

TEST_F(Controls, ModifierKeysHaveEngineCodesNamesAndModifierStates) {
    const struct { SDLKey sym; unsigned int code; SDLMod mod; const char* name; } modifiers[] = {
        {SDLK_LSHIFT, kKeyLeftShift, KMOD_LSHIFT, "left shift"},
        {SDLK_RSHIFT, kKeyRightShift, KMOD_RSHIFT, "right shift"},
        {SDLK_LCTRL, kKeyLeftControl, KMOD_LCTRL, "left ctrl"},
        {SDLK_RCTRL, kKeyRightControl, KMOD_RCTRL, "right ctrl"},
        {SDLK_LALT, kKeyLeftAlt, KMOD_LALT, "left alt"},
        {SDLK_RALT, kKeyRightAlt, KMOD_RALT, "right alt"},
        {SDLK_LMETA, kKeyLeftMeta, KMOD_LMETA, "left meta"},
        {SDLK_RMETA, kKeyRightMeta, KMOD_RMETA, "right meta"},
    };
    // For each modifier, fixUpKey gives the engine code from the SDL symbol, and its name matches.
    // Whether it is down follows only SDL's modifier state.
    for (const auto& m : modifiers) {
        SDL_Event event = {};
        event.key.keysym.sym = m.sym;
        EXPECT_EQ(fixUpKey(event), m.code) << m.name;
        EXPECT_STREQ(CKeyboard::GetKeyName(m.code, kEngineKeyCodes), m.name);
        EXPECT_TRUE(CKeyboard::IsModifierKey(m.code, kEngineKeyCodes));
        SDL_SetModState(m.mod);
        EXPECT_TRUE(CKeyboard::ModifierKeyIsDown(m.code, kEngineKeyCodes)) << m.name;
        SDL_SetModState(KMOD_NONE);
        EXPECT_FALSE(CKeyboard::ModifierKeyIsDown(m.code, kEngineKeyCodes)) << m.name;
    }
    // A modifier code of 0 means none is required, so it always counts as down.
    EXPECT_TRUE(CKeyboard::ModifierKeyIsDown(0, kEngineKeyCodes));
    SDL_SetModState(KMOD_LCTRL);
    EXPECT_FALSE(CKeyboard::ModifierKeyIsDown(29, kEngineKeyCodes));     // F9 here, not a modifier
    EXPECT_TRUE(CKeyboard::ModifierKeyIsDown(29));                        // the scan code still works
    SDL_SetModState(KMOD_NONE);

    // Names are case-sensitive ('a' and 'A'), and control character 24 is named "x". Codes 0, 127
    // and 300 have no name.
    const struct { unsigned int code; const char* name; } names[] = {
        {kKeySpace, "space"}, {kKeyEscape, "escape"}, {kKeyDelete, "delete"}, {kKeyUp, "up"}, {kKeyF1, "f1"},
        {'a', "a"}, {'A', "A"}, {'5', "5"}, {24, "x"}, {9, "tab"}, {0xE9, "\xE9"}, {0, "No Key Mapping"},
        {300, "No Key Mapping"}, {127, "No Key Mapping"},
    };
    for (const auto& n : names)
        EXPECT_STREQ(CKeyboard::GetKeyName(n.code, kEngineKeyCodes), n.name) << n.code;
}

TEST_F(Controls, ACharacterKeyIsReleasedUnderTheCodeOfItsPress) {
    CKeyboard* keyboard = CKeyboard::Instance();
    // Character 24 is what SDL reports for x while control is held.
    Key(SDL_KEYDOWN, SDLK_x, 24);                       // with control held: a control character
    Key(SDL_KEYDOWN, SDLK_a, 'a');
    ProcessSystemEvents();
    // Clearing the was-pressed flags leaves only the held state for the checks below.
    keyboard->ClearAllKeyWasPressedFlags(kFlushNoPump);
    EXPECT_TRUE(keyboard->KeyIsDown(24));
    EXPECT_TRUE(keyboard->KeyIsDown('a'));
    Key(SDL_KEYUP, SDLK_x, 0);                          // released after control, without a character
    Key(SDL_KEYUP, SDLK_a, 0);
    ProcessSystemEvents();
    // The releases carry no character, yet code 24 is released. A release is matched to the code
    // its press was recorded under.
    EXPECT_FALSE(keyboard->KeyIsDown(24));
    EXPECT_FALSE(keyboard->KeyIsDown('a'));
}

// ---------------------------------------------------------------------------
// Repeats and lock-outs

TEST_F(Controls, RepeatOnceAndHeldActionsWithLockOuts) {
    struct CStep {
        uint32_t    ms;
        bool        down;
    };
    const struct {
        const char*             name;
        CActionType             type;
        uint32_t                repeatMs, lockOutMs, updateMs, endMs;
        std::vector<CStep>      keys;
        std::vector<uint32_t>   reported;               // update times with the bit set
    } cases[] = {
        {"repeat 250 ms held 1 s at 60 updates a second", kActionRepeat, 250, 0, 0, 1000,
         {{0, true}, {1000, false}}, {0, 250, 500, 750}},
        {"repeat 250 ms reports on the first update after each interval", kActionRepeat, 250, 0, 40, 1000,
         {{0, true}, {1000, false}}, {0, 280, 560, 840}},
        {"once held for many updates", kActionOnce, 0, 0, 40, 1000, {{0, true}}, {0}},
        {"held reports every update", kActionHeld, 0, 0, 100, 400, {{0, true}}, {0, 100, 200, 300, 400}},
        {"once pressed twice 100 ms apart with a 250 ms lock-out", kActionOnce, 0, 250, 50, 400,
         {{0, true}, {50, false}, {100, true}, {150, false}, {300, true}}, {0, 300}},
        {"held is never locked out", kActionHeld, 0, 250, 50, 200,
         {{0, true}, {50, false}, {100, true}}, {0, 100, 150, 200}},
    };
    for (const auto& c : cases) {
        // One action with no joystick (~0u). The action is rebuilt for every case, so no timing
        // state carries over.
        CControlConfiguration controls(false, 0, ~0u, 1);
        controls.DefineAction(0, "General", "Shoot", c.type, c.repeatMs, c.lockOutMs, false);
        // Binds the action to key 'a' only, with no modifier, joystick or mouse part.
        controls.SetActionConfig(0, 'a', 0, 0, 0);
        CKeyboard* keyboard = CKeyboard::Instance();
        keyboard->FlushKeys(kFlushNoPump);
        std::vector<uint32_t> reported;
        size_t next = 0;
        for (uint32_t n = 0;; ++n) {
            // Updates at 60 a second (integer milliseconds) or at the given step.
            const uint32_t ms = c.updateMs ? n * c.updateMs : n * 1000 / 60;
            if (ms > c.endMs)
                break;
            // Key steps due at or before this update's time are applied before it, so the update
            // sees them.
            while (next < c.keys.size() && c.keys[next].ms <= ms) {
                if (c.keys[next].down)
                    keyboard->SetKeyDown('a');
                else
                    keyboard->SetKeyUp('a');
                ++next;
            }
            // The clock offset is the same for every case, so all timing works from the scripted
            // milliseconds.
            g_Tick = 5000 + ms;
            controls.Update(false, false);
            if (controls.GetBit(0))
                reported.push_back(ms);
        }
        EXPECT_EQ(reported, c.reported) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Bindings

TEST_F(Controls, AnIdenticalBindingIsTakenFromItsOwnerWhoIsTold) {
    std::unique_ptr<CControlConfiguration> controls(MakeControls(false, 0, ~0u));
    const struct {
        const char*             name;
        CControlUserOptions     first, second;          // bound to action 0, then to action 1
        CControlUserOptions     firstAfter;
        std::vector<unsigned>   told;
    } cases[] = {
        {"the same joystick set", {0, 0, 3, 0}, {0, 0, 3, 0}, {0, 0, 0, 0}, {0}},
        {"an overlapping joystick set stays", {0, 0, 3, 0}, {0, 0, 1, 0}, {0, 0, 3, 0}, {}},
        {"the same key and modifier", {'a', kKeyLeftShift, 0, 1}, {'a', kKeyLeftShift, 0, 0}, {0, 0, 0, 1}, {0}},
        {"the same key with another modifier stays", {'a', kKeyLeftShift, 0, 0}, {'a', 0, 0, 0},
         {'a', kKeyLeftShift, 0, 0}, {}},
        {"the same mouse set", {'b', 0, 0, 4}, {'c', 0, 0, 4}, {'b', 0, 0, 0}, {0}},
    };
    for (const auto& c : cases) {
        // Action 1 is cleared first, so each case binds into an empty action. g_Told is cleared
        // after action 0 is bound, so only notices caused by the second binding count.
        controls->SetActionConfig(1, 0, 0, 0, 0);
        controls->SetActionConfig(0, c.first.m_Key, c.first.m_Modifier, c.first.m_JoyMask, c.first.m_MouseMask);
        g_Told.clear();
        controls->SetActionConfig(1, c.second.m_Key, c.second.m_Modifier, c.second.m_JoyMask, c.second.m_MouseMask);
        EXPECT_TRUE(controls->GetAction(0).m_Binding == c.firstAfter) << c.name;
        EXPECT_TRUE(controls->GetAction(1).m_Binding == c.second) << c.name;
        EXPECT_EQ(g_Told, c.told) << c.name;
    }
    // Clearing a bound action tells about the action itself.
    g_Told.clear();
    controls->SetActionConfig(1, 0, 0, 0, 0);
    EXPECT_EQ(g_Told, (std::vector<unsigned>{1}));
}

TEST_F(Controls, AMoreSpecificCombinationSuppressesTheSimplerOne) {
    std::unique_ptr<CControlConfiguration> controls(MakeControls(false, 0, 0));
    // Action 1 needs everything action 0 needs, plus modifier 'b' and button 1. That extra part
    // becomes action 0's exclusion: while it is held, action 0 stays off.
    controls->SetActionConfig(0, 'a', 0, 1u << 0, 0);
    controls->SetActionConfig(1, 'a', 'b', (1u << 0) | (1u << 1), 0);
    EXPECT_EQ(controls->GetAction(0).m_JoyExclusion, 1u << 1);
    EXPECT_EQ(controls->GetAction(0).m_ExclusionModifier, unsigned('b'));
    EXPECT_EQ(controls->GetAction(1).m_JoyExclusion, 0u);
    EXPECT_EQ(controls->GetAction(1).m_ExclusionModifier, 0u);
    controls->Update(false, false);                     // connects with nothing held
    CKeyboard* keyboard = CKeyboard::Instance();
    // Both buttons fire only action 1, and button 1 alone fires action 0. Button 2 alone satisfies
    // neither. Key a fires action 0, and a with b fires action 1.
    const struct { bool button1, button2, keyA, keyB, action0, action1; } cases[] = {
        {true, true, false, false, false, true},
        {true, false, false, false, true, false},
        {false, true, false, false, false, false},
        {false, false, true, false, true, false},
        {false, false, true, true, false, true},
    };
    for (const auto& c : cases) {
        m_Devices.Press(0, 0, c.button1);
        m_Devices.Press(0, 1, c.button2);
        // The keyboard is flushed each case, so only the keys the case lists are held.
        keyboard->FlushKeys(kFlushNoPump);
        if (c.keyA) keyboard->SetKeyDown('a');
        if (c.keyB) keyboard->SetKeyDown('b');
        g_Tick += 1000;
        controls->Update(false, false);
        EXPECT_EQ(controls->GetRawBits().GetBit(0), c.action0) << c.button1 << c.button2 << c.keyA << c.keyB;
        EXPECT_EQ(controls->GetRawBits().GetBit(1), c.action1) << c.button1 << c.button2 << c.keyA << c.keyB;
    }
    // A held action neither excludes by its own combination nor is excluded.
    controls->SetActionRepeateType(0, kActionHeld, 0, 0);
    // The exclusions are recalculated explicitly after the type change; both are then 0.
    controls->CalculateInterdependencies();
    EXPECT_EQ(controls->GetAction(0).m_JoyExclusion, 0u);
    EXPECT_EQ(controls->GetAction(0).m_ExclusionModifier, 0u);
}

// ---------------------------------------------------------------------------
// Capture

class Capture : public Controls {
protected:
    void SetUp() override {
        Controls::SetUp();
        // Sound files are found under the directory named by BRIX_DATA_DIR, split into its parent
        // and its last part.
        const std::filesystem::path data = std::getenv("BRIX_DATA_DIR");
        CFile::CloseDataPath();
        CFile::SetDataPathFrom(data.parent_path().c_str(), "", data.filename().c_str(), CFile::kDontUseDatFile);
        SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    }
    void TearDown() override {
        SoundList.FreeList();
        Controls::TearDown();
    }
    // Counts how many times the error sound has started, or -1 if that sound is not in the list.
    int ErrorSounds() {
        CSound* sound = SoundList.GetSound("Player Error.wav");
        return sound ? static_cast<CFakeSound*>(sound)->m_Starts : -1;
    }
    // One capture step after the pushed events.
    bool Step(CControlConfiguration* controls, unsigned int action, unsigned int* result) {
        ProcessSystemEvents();
        g_Tick += 16;
        return controls->CaptureActionConfig(action, result);
    }

    CScopedFakeSoundDevice  m_Sound;
};

TEST_F(Capture, AModifierHeldWithAKeyBindsThePair) {
    std::unique_ptr<CControlConfiguration> controls(MakeControls(true, 0, ~0u));
    // The old binding has key q, joystick mask 4 and mouse mask 1. The capture replaces only the
    // key and modifier.
    controls->SetActionConfig(0, 'q', 0, 4, 1);
    unsigned int result = 7;
    EXPECT_FALSE(Step(controls.get(), 0, &result));     // the capture starts
    EXPECT_TRUE(controls->IsCapturing());
    Key(SDL_KEYDOWN, SDLK_LCTRL, 0);
    EXPECT_FALSE(Step(controls.get(), 0, &result));
    Key(SDL_KEYDOWN, SDLK_x, 24);
    EXPECT_FALSE(Step(controls.get(), 0, &result));
    Key(SDL_KEYUP, SDLK_LCTRL, 0);
    // The capture waits until every captured key is released. Letting go of control alone does not
    // end it.
    EXPECT_FALSE(Step(controls.get(), 0, &result));     // x still held
    Key(SDL_KEYUP, SDLK_x, 0);
    EXPECT_TRUE(Step(controls.get(), 0, &result));
    // The result starts at 7, so 0 shows it was written when the capture bound keys.
    EXPECT_EQ(result, 0u);
    EXPECT_FALSE(controls->IsCapturing());
    EXPECT_TRUE(controls->GetAction(0).m_Binding == (CControlUserOptions{24, kKeyLeftControl, 4, 1}));
    CJString text;
    controls->GetActionText(0, text);
    // The key part reads modifier+key; the mouse part follows after ", ".
    EXPECT_STREQ(text.GetCharPtr(), "left ctrl+x, Mouse Button 1");
}

TEST_F(Capture, EscapeCancelsDeleteClearsAndRefusedInputsPlayTheErrorSound) {
    const CControlUserOptions bound = {'q', 0, 4, 0};
    struct CScript {
        const char*             name;
        CActionType             type;
        std::vector<SDLKey>     keys;                   // pressed and released one step each
        int                     wheel;                  // wheel steps before the last step
        bool                    ended;
        unsigned int            result;
        CControlUserOptions     binding;                // after the last step
        int                     errors;
        std::vector<unsigned>   told;
    };
    const CScript cases[] = {
        {"escape cancels", kActionOnce, {SDLK_ESCAPE}, 0, true, 1, bound, 0, {}},
        {"delete clears", kActionOnce, {SDLK_DELETE}, 0, true, 0, {0, 0, 0, 0}, 0, {0}},
        {"F1 is refused", kActionOnce, {SDLK_F1}, 0, false, 0, {0, 0, 0, 0}, 1, {}},
        {"F10 is refused, then a key binds", kActionOnce, {SDLK_F10, SDLK_k}, 0, true, 0, {'k', 0, 4, 0}, 1, {}},
        {"the wheel for a repeat action binds nothing", kActionRepeat, {}, 1, false, 0, {0, 0, 0, 0}, 1, {}},
        {"the wheel down for a once action", kActionOnce, {}, -1, true, 0, {'q', 0, 4, kMouseWheelDown}, 0, {}},
    };
    for (const CScript& c : cases) {
        std::unique_ptr<CControlConfiguration> controls(MakeControls(true, 0, ~0u, c.type));
        controls->SetActionConfig(0, bound.m_Key, bound.m_Modifier, bound.m_JoyMask, bound.m_MouseMask);
        g_Told.clear();
        // Taken per case, because the sound list and its start counts carry over between cases.
        const int errorsBefore = ErrorSounds();
        unsigned int result = 9;
        // This first step only starts the capture.
        bool ended = Step(controls.get(), 0, &result);
        for (SDLKey key : c.keys) {
            if (ended)
                break;
            // SDL symbols below 128 are passed as their own character; others carry none.
            Key(SDL_KEYDOWN, key, uint16_t(key < 128 ? key : 0));
            ended = Step(controls.get(), 0, &result);
            Key(SDL_KEYUP, key, 0);
            if (!ended)
                ended = Step(controls.get(), 0, &result);
        }
        if (c.wheel) {
            Wheel(c.wheel > 0 ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN);
            ended = Step(controls.get(), 0, &result);
            if (!ended)
                ended = Step(controls.get(), 0, &result);   // released: nothing turns any more
        }
        EXPECT_EQ(ended, c.ended) << c.name;
        EXPECT_EQ(controls->IsCapturing(), !c.ended) << c.name;
        if (c.ended) {
            EXPECT_EQ(result, c.result) << c.name;
        }
        EXPECT_TRUE(controls->GetAction(0).m_Binding == c.binding) << c.name;
        EXPECT_EQ(ErrorSounds() - errorsBefore, c.errors) << c.name;
        EXPECT_EQ(g_Told, c.told) << c.name;
        // Marks the error sound stopped, so the next case starts with it not playing.
        static_cast<CFakeSound*>(SoundList.GetSound("Player Error.wav"))->m_Playing = false;
    }
}

TEST_F(Capture, JoystickButtonsAreCollectedUntilAllAreReleased) {
    std::unique_ptr<CControlConfiguration> controls(MakeControls(false, 0, 0));
    controls->SetActionConfig(0, 'q', 0, 0, 0);
    // The first update connects the joystick while nothing is held.
    controls->Update(false, false);                     // connected, nothing held
    unsigned int result;
    EXPECT_FALSE(Step(controls.get(), 0, &result));
    m_Devices.Press(0, 1, true);
    m_Devices.SetStick(0, 32767, 0);                    // the stick is never captured
    EXPECT_FALSE(Step(controls.get(), 0, &result));
    m_Devices.Press(0, 3, true);
    EXPECT_FALSE(Step(controls.get(), 0, &result));
    m_Devices.Press(0, 1, false);
    EXPECT_FALSE(Step(controls.get(), 0, &result));
    m_Devices.Press(0, 3, false);
    EXPECT_TRUE(Step(controls.get(), 0, &result));
    // Both buttons, bits 1 and 3, are in the mask, although they were never down together at the
    // end. The key q is unchanged, and the stick left no trace.
    EXPECT_TRUE(controls->GetAction(0).m_Binding == (CControlUserOptions{'q', 0, (1u << 1) | (1u << 3), 0}));
}

// ---------------------------------------------------------------------------
// Virtual cursor

TEST_F(Controls, TheMouseDrivesTheCursorInsideTheCircleAndIsWarpedBack) {
    std::unique_ptr<CControlConfiguration> controls(MakeControls(true, 0, ~0u));
    // The cursor circle has a 200-pixel radius around 400,300. For 300,250 the offset -100,-50
    // gives -0.5,-0.25. For 400,900 the offset 0,600 clamps to 0,1 and the pointer is warped to
    // 400,500. For 600,500 the offset 200,200 scales to about 0.707 each way, with the pointer at
    // 541,441. For 700,700 the offset 300,400 becomes 1.5,2, normalised to 0.6,0.8, with the
    // pointer at 520,460.
    const struct { int x, y; float cursorX, cursorY; int pointerX, pointerY; } cases[] = {
        {600, 300, 1.0f, 0.0f, 600, 300},
        {700, 300, 1.0f, 0.0f, 600, 300},
        {300, 250, -0.5f, -0.25f, 300, 250},
        {400, 900, 0.0f, 1.0f, 400, 500},
        {600, 500, 0.70710677f, 0.70710677f, 541, 441},
        {700, 700, 0.6f, 0.8f, 520, 460},
    };
    for (const auto& c : cases) {
        CMouse::Instance()->SetPosition(unsigned(c.x), unsigned(c.y));
        g_Tick += 16;
        // Passing true asks for the virtual cursor on this update.
        controls->Update(true, false);
        EXPECT_FLOAT_EQ(controls->GetVCursor().x, c.cursorX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(controls->GetVCursor().y, c.cursorY) << c.x << "," << c.y;
        int x, y;
        CMouse::Instance()->Read(&x, &y);
        EXPECT_EQ(x, c.pointerX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.pointerY) << c.x << "," << c.y;
    }
    controls->Update(false, false);
    EXPECT_EQ(controls->GetVCursor(), CFPoint(0, 0));    // not asked for: no cursor
}

TEST_F(Controls, TheStickDrivesTheCursorAndSnapsBackOnceWhenLetGo) {
    // Player 2 uses joystick 0 and no mouse.
    std::unique_ptr<CControlConfiguration> controls(MakeControls(false, 1, 0));
    controls->Update(true, false);
    const struct { int16_t x, y; float cursorX, cursorY; } cases[] = {
        {16384, 0, 16384 / 32767.0f, 0},                // outside the centre box
        {3277, 0, 0, 0},                                // let go: back to the centre
        {-32768, -32768, -0.70710677f, -0.70710677f},    // inside the circle
        {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        m_Devices.SetStick(0, c.x, c.y);
        g_Tick += 16;
        controls->Update(true, false);
        EXPECT_FLOAT_EQ(controls->GetVCursor().x, c.cursorX) << c.x;
        EXPECT_FLOAT_EQ(controls->GetVCursor().y, c.cursorY) << c.x;
    }
    CFPoint up(0, -1);
    // The cursor angle is in radians. Straight up, 0,-1, gives minus a quarter turn.
    controls->SetNewVCursor(up);
    EXPECT_FLOAT_EQ(controls->GetVCursorAngle(), -1.5707964f);
}

// ---------------------------------------------------------------------------
// Settings

TEST_F(Controls, StoredValuesMustHoldFourNumbers) {
    // A valid value is exactly four comma-separated numbers, with spaces allowed around them. Each
    // must fit 32 bits, and negatives wrap: -1 reads as 0xFFFFFFFF. Values past 32 bits, extra or
    // missing fields, empty fields, other separators and trailing text are all refused.
    const struct { const char* text; bool read; CControlUserOptions binding; } cases[] = {
        {"57,0,1,1", true, {57, 0, 1, 1}},
        {" 32 , 502 ,3, 4", true, {32, 502, 3, 4}},
        {"-1,0,0,-2147483648", true, {0xFFFFFFFFu, 0, 0, 0x80000000u}},
        {"4294967295,0,0,0", true, {0xFFFFFFFFu, 0, 0, 0}},
        {"", false, {}}, {"1,2", false, {}}, {"1,2,3", false, {}}, {"a,b,c,d", false, {}},
        {"1,2,3,4,5", false, {}}, {"1,2,3,4x", false, {}}, {"1,,3,4", false, {}},
        {"4294967296,0,0,0", false, {}}, {"99999999999999999999999,0,0,0", false, {}},
        {"-2147483649,0,0,0", false, {}}, {"1;2;3;4", false, {}},
    };
    for (const auto& c : cases) {
        // On a refusal the binding must stay 7,7,7,7, the values it started with.
        CControlUserOptions binding = {7, 7, 7, 7};
        EXPECT_EQ(CControlConfiguration::ParseBinding(c.text, &binding), c.read) << c.text;
        const CControlUserOptions expected = c.read ? c.binding : CControlUserOptions{7, 7, 7, 7};
        EXPECT_TRUE(binding == expected) << c.text;
    }
    // Loaded: a malformed value leaves the game's default.
    std::unique_ptr<CControlConfiguration> controls(MakeControls(true, 0, ~0u));
    controls->SetActionConfig(0, kKeySpace, 0, 0, 0);
    controls->SetActionConfig(1, kKeyEscape, 0, 0, 0);
    // Player 1 with no joystick stores under this section. Shoot is given a malformed value.
    ConfigFile.WriteString("NO JOYSTICK Control Configuration", "General Shoot", "1,2");
    ConfigFile.WriteString("NO JOYSTICK Control Configuration", "General Timeout", "57,0,1,1");
    controls->Load();
    EXPECT_TRUE(controls->GetAction(0).m_Binding == (CControlUserOptions{kKeySpace, 0, 0, 0}));
    EXPECT_TRUE(controls->GetAction(1).m_Binding == (CControlUserOptions{57, 0, 1, 1}));
    // After Load the backup matches what was loaded.
    EXPECT_FALSE(controls->IsCurrentDifferentThanBackup());
}

TEST_F(Controls, SectionsKeysAndTheControllerChoice) {
    m_Devices.Device(0).m_pName = "Pad";
    // Player 1 has no prefix; later players get "Player N" joined directly to the joystick name or
    // "NO JOYSTICK". The stored controller choice reads 1 for joystick 0 and 0 for no joystick.
    const struct { unsigned int player, joystick; const char* section; const char* choiceKey; int choice; } cases[] = {
        {0, ~0u, "NO JOYSTICK Control Configuration", "Controler ID Number", 0},
        {1, 0, "Player 2Pad Control Configuration", "Player 2 Controler ID Number", 1},
        {2, ~0u, "Player 3NO JOYSTICK Control Configuration", "Player 3 Controler ID Number", 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CControlConfiguration> controls(MakeControls(true, c.player, c.joystick));
        CJString section;
        controls->GetCfgFileSectionName(section);
        EXPECT_STREQ(section.GetCharPtr(), c.section);
        EXPECT_EQ(ReadINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), c.choiceKey, -5), c.choice);
        controls->SetActionConfig(0, 'z', kKeyLeftShift, 1u << 31, 0);
        controls->Save();
        char value[64] = "";
        ReadINIString(ConfigFile.GetFileName(), c.section, "General Shoot", value, sizeof(value));
        // 'z' is 122 and left shift's code is 500. Mask bit 31 is written as a signed number.
        EXPECT_STREQ(value, "122,500,-2147483648,0");
        // The stored choice wins over the default on the next construction.
        controls->SetJoystickNumber(~0u);
        EXPECT_EQ(ReadINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), c.choiceKey, -5), 0);
        controls->SetJoystickNumber(0);
        // The new object asks for no joystick but gets 0, from the choice stored just before.
        std::unique_ptr<CControlConfiguration> again(MakeControls(true, c.player, ~0u));
        EXPECT_EQ(again->GetJoystickNumber(), 0u);
    }
    // Names above 255 are written in their hex form, and read back through it.
    std::unique_ptr<CControlConfiguration> controls(MakeControls(true, 0, ~0u));
    controls->SetJoystickNumber(~0u);                   // the loop above left a controller chosen
    CJString group("Gr");
    // A character above 255 in the group name makes the settings key use its hex-encoded form.
    group += (unsigned short)0x263A;
    controls->DefineAction(0, group, "Shoot", kActionOnce, 0, 0, false);
    controls->SetActionConfig(0, 'w', 0, 0, 0);
    controls->Save();
    CJString key(group);
    key += " Shoot";
    char value[64] = "";
    ReadINIString(ConfigFile.GetFileName(), "NO JOYSTICK Control Configuration", key.EncodeUnicodeAsHex().GetCharPtr(),
                  value, sizeof(value));
    EXPECT_STREQ(value, "119,0,0,0");
    EXPECT_EQ(std::string(key.EncodeUnicodeAsHex().GetCharPtr()).rfind("UNICODE-HEX<", 0), 0u);
    controls->SetActionConfig(0, 0, 0, 0, 0);
    // Load finds the binding only through the same encoded key, restoring 'w'.
    controls->Load();
    EXPECT_EQ(controls->GetAction(0).m_Binding.m_Key, unsigned('w'));
}

TEST_F(Controls, AControllerPluggedInLaterIsFoundAndItsBindingsLoaded) {
    // No device is present when the object is built, so the controller must be found later by
    // rescanning.
    CFakeJoyStickDevices devices(0);                    // nothing plugged in at start-up
    devices.Device(0).m_pName = "Late Pad";
    ConfigFile.WriteString("Player 2Late Pad Control Configuration", "General Shoot", "0,0,2,0");
    std::unique_ptr<CControlConfiguration> controls(MakeControls(true, 1, 0));
    controls->SetActionConfig(0, 'm', 0, 0, 0);
    EXPECT_FALSE(controls->GetJoystick()->IsConnected());
    controls->Update(false, false);                     // the first update reconnects
    EXPECT_EQ(devices.GetRescans(), 1);
    devices.Plug(1);
    // 1999 ms after the first rescan is too soon; the next rescan comes at 2000 ms.
    g_Tick += 1999;
    controls->UpdateAutoReconnectJoystick();
    EXPECT_EQ(devices.GetRescans(), 1);                 // not yet
    g_Tick += 1;
    controls->UpdateAutoReconnectJoystick();
    EXPECT_EQ(devices.GetRescans(), 2);
    EXPECT_TRUE(controls->GetJoystick()->IsConnected());
    EXPECT_STREQ(controls->GetJoystickName().GetCharPtr(), "Late Pad");
    // Connecting to the newly found controller loads the bindings stored under its section.
    EXPECT_TRUE(controls->GetAction(0).m_Binding == (CControlUserOptions{0, 0, 2, 0}));
    // The bindings of the controller before were saved under its section.
    char value[64] = "";
    ReadINIString(ConfigFile.GetFileName(), "Player 2 Control Configuration", "General Shoot", value, sizeof(value));
    // 109 is 'm', the binding set before the controller appeared.
    EXPECT_STREQ(value, "109,0,0,0");
    // With a device open the platform is not enumerated again.
    g_Tick += 2000;
    EXPECT_FALSE(controls->ReconnectJoystickAndReloadIfJoystickChanged());
    EXPECT_EQ(devices.GetRescans(), 2);
    EXPECT_EQ(devices.Device(0).m_OpenCount, 1);
    // Another controller under the same index switches sections.
    devices.Device(0).m_pName = "Other Pad";
    EXPECT_TRUE(controls->ReconnectJoystickAndReloadIfJoystickChanged());
    ReadINIString(ConfigFile.GetFileName(), "Player 2Late Pad Control Configuration", "General Shoot", value,
                  sizeof(value));
    EXPECT_STREQ(value, "0,0,2,0");
}

// ---------------------------------------------------------------------------
// Texts, copies and the demo form

TEST_F(Controls, ActionTextsNameEveryPartOfABinding) {
    std::unique_ptr<CControlConfiguration> controls(MakeControls(true, 0, 0));
    // Joystick buttons count from 1 (bit 0 is button 1), and later buttons are joined as "+Button
    // n". Both wheel parts are joined with no separator. Key, joystick and mouse parts are joined
    // with ", ". The "old" text is replaced, not appended to.
    const struct { CControlUserOptions binding; const char* text; } cases[] = {
        {{0, 0, 0, 0}, ""},
        {{kKeySpace, 0, 0, 0}, "space"},
        {{'x', kKeyLeftShift, 0, 0}, "left shift+x"},
        {{kKeyUp, 0, 0, 0}, "up"},
        {{0, 0, (1u << 0) | (1u << 2), 0}, "Joy Button 1+Button 3"},
        {{0, 0, 0, kMouseWheelDown}, "Wheel Down"},
        {{0, 0, 0, kMouseWheelUp}, "Wheel Up"},
        {{0, 0, 0, kMouseMiddle}, "Mouse Button 3"},
        {{0, 0, 0, kMouseLeft | kMouseRight}, "Mouse Button 1+Mouse Button 2"},
        {{0, 0, 0, kMouseLeft | kMouseWheelUp}, "Mouse Button 1+Wheel Up"},
        {{0, 0, 0, kMouseWheelDown | kMouseWheelUp}, "Wheel DownWheel Up"},
        {{kKeyEscape, 0, CJoyStick::kStickUp, kMouseLeft}, "escape, Joy Up, Mouse Button 1"},
    };
    for (const auto& c : cases) {
        controls->SetActionConfig(0, c.binding.m_Key, c.binding.m_Modifier, c.binding.m_JoyMask, c.binding.m_MouseMask);
        CJString text("old");
        controls->GetActionText(0, text);
        EXPECT_STREQ(text.GetCharPtr(), c.text);
    }
    // Without a joystick or the mouse those parts are not shown.
    std::unique_ptr<CControlConfiguration> second(MakeControls(false, 1, ~0u));
    second->SetActionConfig(0, 'k', 0, 1, 1);
    CJString text;
    second->GetActionText(0, text);
    EXPECT_STREQ(text.GetCharPtr(), "k");
}

TEST_F(Controls, DefaultAndBackupCopiesAndValidity) {
    std::unique_ptr<CControlConfiguration> controls(MakeControls(false, 0, ~0u));
    EXPECT_TRUE(controls->IsValid());
    controls->SetActionConfig(0, 'a', 0, 0, 0);
    controls->SaveCurrentConfigurationAsDefault();
    controls->SaveCurrentConfigurationAsBackup();
    controls->SetActionConfig(0, 'b', 0, 0, 0);
    EXPECT_TRUE(controls->IsCurrentDifferentThanBackup());
    // The returned array is the caller's and is freed with delete[].
    CControlActionConfiguration* copy = controls->GetConfiguration();
    EXPECT_TRUE(controls->IsConfigurationSameAsCurrent(copy));
    controls->ResetToBackup();
    EXPECT_EQ(controls->GetAction(0).m_Binding.m_Key, unsigned('a'));
    controls->SetConfiguration(copy);
    EXPECT_EQ(controls->GetAction(0).m_Binding.m_Key, unsigned('b'));
    controls->ResetToDefault();
    EXPECT_EQ(controls->GetAction(0).m_Binding.m_Key, unsigned('a'));
    delete[] copy;
    controls->ChangeActionDisplayName(0, "Fire!");
    EXPECT_STREQ(controls->GetActionDisplayName(0).GetCharPtr(), "Fire!");
    EXPECT_STREQ(controls->GetActionDisplayName(1).GetCharPtr(), "Timeout");
    // An empty action name makes the whole configuration invalid.
    controls->DefineAction(1, "General", "", kActionOnce, 0, 0, false);
    EXPECT_FALSE(controls->IsValid());
}

TEST_F(Controls, TheDemoFormKeepsTheBitsAndTheCursor) {
    // Bits set in a 40-action set, read into sets of fewer and more words.
    CControlConfiguration source(false, 0, ~0u, 40);
    source.SetActionConfig(3, 'a', 0, 0, 0);
    source.SetActionConfig(35, 'b', 0, 0, 0);
    CKeyboard::Instance()->SetKeyDown('a');
    CKeyboard::Instance()->SetKeyDown('b');
    CFPoint cursor(0.25f, -0.5f);
    source.Update(false, false);
    source.SetNewVCursor(cursor);
    CMemFileBuf* buffer = new CMemFileBuf;
    CFile out;
    out.Open(buffer, kFileWrite | kFileCreate);
    source.WriteCurrentInputToDemoFile(&out);
    // 40 actions need two 32-bit words of bits. With the 4 bytes before them and 8 bytes after,
    // the total is 4 + 8 + 8.
    ASSERT_EQ(buffer->GetLength(), 4u + 2 * 4 + 2 * 4);
    const std::vector<unsigned char> bytes(buffer->GetData(), buffer->GetData() + buffer->GetLength());

    // Reading into 20 actions keeps only bit 3, since 35 is out of range. Each target first sets
    // its own last bit, which the read clears, so the file's bits replace all the current bits.
    const struct { uint32_t actions; std::vector<uint32_t> set; } cases[] = {
        {40, {3, 35}}, {20, {3}}, {70, {3, 35}},
    };
    for (const auto& c : cases) {
        CControlConfiguration target(false, 0, ~0u, c.actions);
        target.SetActionConfig(c.actions - 1, 'z', 0, 0, 0);
        CKeyboard::Instance()->SetKeyDown('z');         // the last bit is set before reading
        target.Update(false, false);
        // The copy is heap-allocated so the memory buffer can be given it on the next lines.
        unsigned char* block = new unsigned char[bytes.size()];
        std::memcpy(block, bytes.data(), bytes.size());
        CFile in;
        in.Open(new CMemFileBuf(block, uint32_t(bytes.size()), true), kFileRead);
        target.UpdateFromDemoFile(&in);
        std::vector<uint32_t> set;
        for (uint32_t bit = 0; bit < c.actions; ++bit)
            if (target.GetBit(bit))
                set.push_back(bit);
        EXPECT_EQ(set, c.set) << c.actions;
        EXPECT_EQ(target.GetVCursor(), cursor) << c.actions;
    }
    // Held keys would otherwise carry over into later tests.
    CKeyboard::Instance()->FlushKeys(kFlushNoPump);
}

// ---------------------------------------------------------------------------
// A two-player session, saved, read back and replayed

// The scripted session: at each update number, what happens before it.
struct CSessionEvent {
    // At 60 updates a second, update 60 is 1 s and 12 updates are 200 ms.
    uint32_t    update;
    enum { kKeyDown, kKeyUp, kButtonDown, kButtonUp } kind;
    SDLKey      sym;
    uint16_t    unicode;
    int         button;
};

// Events must be sorted by update number, because RunSession walks them once in order.
const CSessionEvent kSession[] = {
    {60, CSessionEvent::kKeyDown, SDLK_SPACE, ' ', 0},              // player 1 shoots, held 1 s
    {120, CSessionEvent::kKeyUp, SDLK_SPACE, 0, 0},
    {200, CSessionEvent::kKeyDown, SDLK_ESCAPE, 27, 0},             // player 1's time-out, held
    {206, CSessionEvent::kKeyUp, SDLK_ESCAPE, 0, 0},
    {212, CSessionEvent::kKeyDown, SDLK_ESCAPE, 27, 0},             // again 200 ms later: locked out
    {218, CSessionEvent::kKeyUp, SDLK_ESCAPE, 0, 0},
    {300, CSessionEvent::kButtonDown, SDLK_UNKNOWN, 0, 0},          // player 2 shoots with button 1
    {400, CSessionEvent::kButtonUp, SDLK_UNKNOWN, 0, 0},
    {450, CSessionEvent::kButtonDown, SDLK_UNKNOWN, 0, 0},          // buttons 1 and 2: player 2's time-out only
    {450, CSessionEvent::kButtonDown, SDLK_UNKNOWN, 0, 1},
    {470, CSessionEvent::kButtonUp, SDLK_UNKNOWN, 0, 0},
    {470, CSessionEvent::kButtonUp, SDLK_UNKNOWN, 0, 1},
    {500, CSessionEvent::kKeyDown, SDLK_x, 'x', 0},                 // a key nobody uses, and player 2's
    {500, CSessionEvent::kKeyDown, SDLK_KP5, '5', 0},
    {510, CSessionEvent::kKeyUp, SDLK_x, 0, 0},
    {510, CSessionEvent::kKeyUp, SDLK_KP5, 0, 0},
};

// Runs the session for 10 s at 60 updates a second; the bits of players 1 and
// 2 per update, two bits each.
std::vector<uint8_t> RunSession(CControlsGame& game, CFakeJoyStickDevices& devices) {
    std::vector<uint8_t> bits;
    size_t next = 0;
    for (uint32_t n = 0; n < 600; ++n) {
        // Applies every event for update n before that update runs.
        for (; next < sizeof(kSession) / sizeof(kSession[0]) && kSession[next].update == n; ++next) {
            const CSessionEvent& e = kSession[next];
            if (e.kind == CSessionEvent::kButtonDown || e.kind == CSessionEvent::kButtonUp) {
                devices.Press(0, e.button, e.kind == CSessionEvent::kButtonDown);
                continue;
            }
            SDL_Event event = {};
            event.type = event.key.type = e.kind == CSessionEvent::kKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.keysym.sym = e.sym;
            event.key.keysym.unicode = e.unicode;
            SDL_PushEvent(&event);
        }
        // The same clock per update in both runs, so repeats and lock-outs land on the same
        // updates.
        g_Tick = 20000 + n * 1000 / 60;
        ProcessSystemEvents();
        game.Update(CTestGame::kStep);
        uint8_t word = 0;
        // Bit player×2+action: player 1 Shoot is 1 and Timeout 2; player 2 Shoot is 4 and Timeout
        // 8.
        for (unsigned int player = 0; player < 2; ++player)
            for (unsigned int action = 0; action < 2; ++action)
                if (game.GetPlayerControls(player)->GetBit(action))
                    word |= uint8_t(1u << (player * 2 + action));
        bits.push_back(word);
    }
    return bits;
}

TEST_F(Controls, ATwoPlayerSessionIsSavedReadBackAndReplayedBitForBit) {
    CScopedFakeSoundDevice sound;
    m_Devices.Device(0).m_pName = "Session Pad";
    std::vector<uint8_t> first;
    {
        CControlsGame game;
        CControlConfiguration* one = game.GetPlayerControls(0);
        CControlConfiguration* two = game.GetPlayerControls(1);
        two->SetJoystickNumber(0);
        // Player 2's Timeout needs buttons 0 and 1, which includes Shoot's button 0, so pressing
        // both fires only Timeout. Both players are saved before the run, so the replay can load
        // them.
        two->SetActionConfig(kShoot, '5', 0, 1u << 0, 0);
        two->SetActionConfig(kTimeout, kKeyLeftControl, 0, (1u << 0) | (1u << 1), 0);
        one->Save();
        two->Save();
        first = RunSession(game, m_Devices);
    }
    // The bits the rules give, per player and action.
    std::vector<uint8_t> expected(600, 0);
    // 15 updates are 250 ms (15×1000/60), so the repeats fall at 60, 75, 90 and 105. The release
    // at 120 stops them.
    for (uint32_t n : {60u, 75u, 90u, 105u})
        expected[n] |= 1;                               // player 1 Shoot: press, then every 250 ms
    expected[200] |= 2;                                 // player 1 Timeout: once, the second press locked out
    // Button 1 is held from update 300 to 400, giving reports at 300, 315, … 390.
    for (uint32_t n = 300; n < 400; n += 15)
        expected[n] |= 4;                               // player 2 Shoot on button 1
    expected[450] |= 8;                                 // player 2 Timeout on buttons 1 and 2; Shoot excluded
    expected[500] |= 4;                                 // player 2 Shoot on keypad 5; player 1 has no x
    for (uint32_t n = 0; n < 600; ++n)
        EXPECT_EQ(int(first[n]), int(expected[n])) << "update " << n;

    // Read back into fresh configurations without defaults: the same bits.
    CKeyboard::Instance()->FlushKeys(kFlushNoPump);
    CControlsGame replay;
    // Each binding is cleared before Load, so the replay's bindings come only from the saved
    // settings.
    for (unsigned int player = 0; player < 3; ++player) {
        CControlConfiguration* controls = replay.GetPlayerControls(player);
        controls->SetActionConfig(kShoot, 0, 0, 0, 0);
        controls->SetActionConfig(kTimeout, 0, 0, 0, 0);
        controls->Load();
    }
    EXPECT_STREQ(replay.GetPlayerControls(1)->GetJoystickName().GetCharPtr(), "Session Pad");
    EXPECT_EQ(RunSession(replay, m_Devices), first);
}

} // namespace
