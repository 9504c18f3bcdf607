// The game's two actions and their default bindings per player slot, loaded
// over by what the settings hold; the first player's configuration is the
// window toolkit's.

#include "shell/GameControls.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/ControlConfiguration.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "tests/common/PushedEvents.h"
#include "windows/JWindow.h"

namespace {

uint32_t g_Tick = 1000;
uint32_t FakeTick() { return g_Tick; }

class GameControls : public testing::Test {
protected:
    void SetUp() override {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
        SDL_EnableUNICODE(1);
        m_PreviousTick = SetTickSource(FakeTick);
        // Empty settings of each test's own.
        m_Settings = std::string("./GameControls-") + std::to_string(getpid()) + "-" +
                     testing::UnitTest::GetInstance()->current_test_info()->name() + ".CFG";
        std::remove(m_Settings.c_str());
        ConfigFile.SetFileName(m_Settings.c_str());
        Reset();
    }
    void TearDown() override {
        Reset();
        CJWindow::SetupConfigControl(nullptr, 0, 0);
        SetTickSource(m_PreviousTick);
        std::remove(m_Settings.c_str());
    }
    static void Reset() {
        ProcessSystemEvents();
        CKeyboard::Instance()->FlushKeys(kFlushNoPump);
        CMouse::Instance()->SetButtons(0);
    }
    // The bits of one update after the events pushed so far, then everything let go.
    static void Step(CControlConfiguration* controls) {
        ProcessSystemEvents();
        g_Tick += 1000;
        controls->Update(false, false);
    }

    std::string m_Settings;
    TickSource  m_PreviousTick = nullptr;
};

TEST_F(GameControls, TheTwoActionsFireOncePerPressInTheGeneralGroup) {
    std::unique_ptr<CControlConfiguration> controls(CreateABrixelonConfigControl(0));
    ASSERT_EQ(controls->GetNumActions(), 2u);
    const char* const names[] = {"Shoot", "Timeout"};
    for (unsigned int action = 0; action < 2; ++action) {
        const CControlActionConfiguration& a = controls->GetAction(action);
        EXPECT_STREQ(a.m_Name.GetCharPtr(), names[action]);
        EXPECT_STREQ(a.m_GroupName.GetCharPtr(), "General");
        EXPECT_EQ(a.m_RepeatType, kActionOnce) << names[action];
        EXPECT_EQ(a.m_RepeatMs, 250u) << names[action];
        EXPECT_EQ(a.m_LockOutMs, 0u) << names[action];
        EXPECT_FALSE(a.m_Flag) << names[action];
    }
    EXPECT_EQ(kBrixelonShootAction, 0u);
    EXPECT_EQ(kBrixelonTimeoutAction, 1u);
}

// Each slot's table row, in the event pump's key codes.
TEST_F(GameControls, EachSlotGetsItsDefaultBindings) {
    const struct {
        unsigned int player;
        CControlUserOptions shoot, timeout;
    } slots[] = {
        {0, {kKeySpace, 0, 1, kMouseLeft}, {kKeyEscape, 0, 2, kMouseRight}},
        {1, {'5', 0, 1, 0}, {0, 0, 0, 0}},
        {2, {kKeyLeftControl, 0, 1, 0}, {0, 0, 0, 0}},
        {3, {0, 0, 0, 0}, {0, 0, 0, 0}},                // past the table: nothing bound
    };
    for (const auto& slot : slots) {
        std::unique_ptr<CControlConfiguration> controls(CreateABrixelonConfigControl(slot.player));
        EXPECT_TRUE(controls->GetAction(kBrixelonShootAction).m_Binding == slot.shoot) << "slot " << slot.player;
        EXPECT_TRUE(controls->GetAction(kBrixelonTimeoutAction).m_Binding == slot.timeout) << "slot " << slot.player;
        // The defaults are what a reset goes back to.
        controls->SetActionConfig(kBrixelonShootAction, 'q', 0, 0, 0);
        controls->ResetToDefault();
        EXPECT_TRUE(controls->GetAction(kBrixelonShootAction).m_Binding == slot.shoot) << "slot " << slot.player;
    }
}

// With empty settings the first player shoots with the left button and the
// space bar and pauses with the right button and Escape.
TEST_F(GameControls, TheFirstPlayerShootsAndPausesWithTheDefaultInputs) {
    std::unique_ptr<CControlConfiguration> controls(CreateABrixelonConfigControl(0));
    const struct {
        const char* name;
        bool        key;                                // else a mouse button
        SDLKey      sym;
        uint16_t    unicode;
        uint8_t     button;
        bool        shoot, timeout;
    } inputs[] = {
        {"space", true, SDLK_SPACE, ' ', 0, true, false},
        {"escape", true, SDLK_ESCAPE, 27, 0, false, true},
        {"left button", false, SDLK_UNKNOWN, 0, SDL_BUTTON_LEFT, true, false},
        {"right button", false, SDLK_UNKNOWN, 0, SDL_BUTTON_RIGHT, false, true},
        {"return", true, SDLK_RETURN, 13, 0, false, false},
    };
    for (const auto& in : inputs) {
        if (in.key)
            PushKey(SDL_KEYDOWN, in.sym, in.unicode);
        else
            PushButton(SDL_MOUSEBUTTONDOWN, in.button, 100, 100);
        Step(controls.get());
        EXPECT_EQ(controls->GetBit(kBrixelonShootAction), in.shoot) << in.name;
        EXPECT_EQ(controls->GetBit(kBrixelonTimeoutAction), in.timeout) << in.name;
        // Held on, it does not fire again: once per press.
        Step(controls.get());
        EXPECT_FALSE(controls->GetBit(kBrixelonShootAction)) << in.name << " held";
        EXPECT_FALSE(controls->GetBit(kBrixelonTimeoutAction)) << in.name << " held";
        if (in.key)
            PushKey(SDL_KEYUP, in.sym, 0);
        else
            PushButton(SDL_MOUSEBUTTONUP, in.button, 100, 100);
        Step(controls.get());
    }
}

TEST_F(GameControls, TheFirstPlayersConfigurationIsTheToolkitsWithTimeoutPausing) {
    CJWindow::SetupConfigControl(nullptr, 0, 0);
    std::unique_ptr<CControlConfiguration> second(CreateABrixelonConfigControl(1));
    EXPECT_EQ(CJWindow::m_pConfigControl, nullptr);
    std::unique_ptr<CControlConfiguration> first(CreateABrixelonConfigControl(0));
    EXPECT_EQ(CJWindow::m_pConfigControl, first.get());
    EXPECT_EQ(CJWindow::m_ConfigControlPauseAction, 1u);
    EXPECT_EQ(CJWindow::m_ConfigControlPrimaryAction, 0u);
}

// A binding changed in the controls dialog and saved is what a configuration
// made afresh from the same settings binds; its defaults stay the table's.
TEST_F(GameControls, ASavedBindingSurvivesANewConfiguration) {
    for (unsigned int player = 0; player < 3; ++player) {
        {
            std::unique_ptr<CControlConfiguration> controls(CreateABrixelonConfigControl(player));
            controls->SetActionConfig(kBrixelonTimeoutAction, 'p', 0, 0, 0);
            controls->Save();
        }
        std::unique_ptr<CControlConfiguration> again(CreateABrixelonConfigControl(player));
        EXPECT_EQ(again->GetAction(kBrixelonTimeoutAction).m_Binding.m_Key, unsigned('p')) << "slot " << player;
        again->ResetToDefault();
        EXPECT_NE(again->GetAction(kBrixelonTimeoutAction).m_Binding.m_Key, unsigned('p')) << "slot " << player;
    }
}

} // namespace
