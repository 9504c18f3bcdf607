/*
 * Checks CJoyStick against the fake device set CFakeJoyStickDevices, with a fake millisecond clock
 * put in through SetTickSource for each test and taken out after it. Each test builds a CJoyStick
 * on an index and changes the fake's buttons, hat, axes, names or device count. It then polls
 * GetState or GetStateWithRepeats and compares the returned bit mask and the axis values. The
 * shared rules are these: inputs held at the first poll after connecting stay hidden until they
 * are let go, and a stick resting in one place reads as centred after a delay. Repeat bits follow
 * a fixed timing, and missing devices read neutral. One test moves the pointer through a real SDL
 * video mode, and the last one checks how the SDL joystick subsystem starts.
 */
#include "framework/JoyStick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/Platform.h"
#include "framework/Mouse.h"
#include "tests/common/FakeJoyStick.h"

namespace {

// The fake clock in milliseconds, which the tests set before each poll so the idle and repeat
// timings are fixed. SetUp puts it back to 1000 for every test.
uint32_t g_Tick = 1000;
uint32_t FakeTick() { return g_Tick; }

class JoyStick : public testing::Test {
protected:
    void SetUp() override {
        g_Tick = 1000;
        // SetTickSource returns the source it replaces, and TearDown puts that one back; without
        // this, later tests would keep reading the fake clock.
        m_PreviousTick = SetTickSource(FakeTick);
    }
    void TearDown() override { SetTickSource(m_PreviousTick); }

    // Lives for the whole test, so every CJoyStick made in the test sees changes to it at its next
    // poll.
    CFakeJoyStickDevices    m_Devices;
    TickSource              m_PreviousTick = nullptr;
};

TEST_F(JoyStick, AnInputHeldWhileTheDeviceConnectsIsReportedOnlyAfterItsRelease) {
    m_Devices.Press(0, 0, true);
    m_Devices.Device(0).m_Hat = SDL_HAT_UP;
    CJoyStick joystick(0);
    ASSERT_TRUE(joystick.IsConnected());
    // Button 0 and the hat were already held at this first poll, so both are hidden and the state
    // is 0.
    EXPECT_EQ(joystick.GetState(), 0u);
    m_Devices.Press(0, 2, true);                        // pressed after the first poll: reported at once
    EXPECT_EQ(joystick.GetState(), 1u << 2);
    EXPECT_EQ(joystick.GetState(), 1u << 2);
    m_Devices.Press(0, 0, false);
    m_Devices.Device(0).m_Hat = 0;
    // Button 0 and the hat are released here, which clears their guard; they are still not shown
    // because they are up.
    EXPECT_EQ(joystick.GetState(), 1u << 2);
    m_Devices.Press(0, 0, true);
    m_Devices.Device(0).m_Hat = SDL_HAT_UP;
    // Pressed again after a release, button 0 and the hat are now reported together with button 2.
    EXPECT_EQ(joystick.GetState(), (1u << 0) | (1u << 2) | CJoyStick::kHatUp);
    // Asking an open device again keeps what is held; connecting again arms the guard again.
    m_Devices.Device(0).m_pName = "Renamed Pad";
    ASSERT_TRUE(joystick.Reconnect());
    EXPECT_STREQ(joystick.GetNameJ().GetCharPtr(), "Renamed Pad");
    EXPECT_EQ(joystick.GetState(), (1u << 0) | (1u << 2) | CJoyStick::kHatUp);
    ASSERT_TRUE(joystick.Connect(0));
    // Connect arms the guard again, so buttons 0 and 2 and the hat, all still held, are hidden and
    // the state is 0.
    EXPECT_EQ(joystick.GetState(), 0u);
    // An index without a device is connected by a later reconnect once it has one.
    CJoyStick later(1);
    // Index 1 has no device yet, so Reconnect fails. After Plug(2) and Rescan there are two
    // devices, and the same object connects to the second one.
    EXPECT_FALSE(later.Reconnect());
    m_Devices.Plug(2);
    m_Devices.Rescan();
    EXPECT_TRUE(later.Reconnect());
    EXPECT_TRUE(later.IsConnected());
}

// The stick's x position at each tick, and what GetState reads.
struct CIdleStep {
    // The fake clock value set before the poll.
    uint32_t    tick;
    // The raw SDL axis value given to the fake stick.
    int16_t     rawX;
    // The GetX value expected after the poll.
    float       x;
    bool        right;                                  // the stick-right bit; guarded while held from the first poll
};

TEST_F(JoyStick, AStickAtRestCountsAsCentredAfterThirtySeconds) {
    // The raw values are fractions of 32767; for example 3277 / 32767 ≈ 0.10001 and 7864 / 32767 ≈
    // 0.24. In the first case the stick rests at 0.1 from tick 1002, still reads at 31002 (30000
    // ms later) and reads 0 from 31003. At 40000, 0.4 differs from 0.1 by only 0.3, so it still
    // reads 0; 0.5 differs by 0.4 and is read again. In the second case the rest point 0.6 comes
    // from the first poll, and 0.3 stays inside 0.6 ± 0.35 while 0.24 falls outside it.
    const int16_t k01 = 3277, k05 = 16384, k04 = 13107, k06 = 19660, k03 = 9830, k024 = 7864;
    const struct {
        const char*             name;
        std::vector<CIdleStep>  steps;
    } cases[] = {
        {"resting at 0.1 after a move reads 0.1 for 30 s, then 0 until it moves by more than 0.35",
         {{1000, 0, 0.0f, false}, {1001, k05, k05 / 32767.0f, true}, {1002, k01, k01 / 32767.0f, true},
          {31002, k01, k01 / 32767.0f, true}, {31003, k01, 0.0f, false}, {40000, k04, 0.0f, false},
          {40001, k05, k05 / 32767.0f, true}}},
        {"held at 0.6 from the first poll reads 0 from the next millisecond until it leaves 0.25..0.95",
         {{1000, k06, k06 / 32767.0f, false}, {1000, k06, k06 / 32767.0f, false}, {1001, k06, 0.0f, false},
          {2000, k03, 0.0f, false}, {2001, k024, k024 / 32767.0f, true}}},
    };
    for (const auto& c : cases) {
        // A fresh joystick for each case starts the idle and guard state over.
        CJoyStick joystick(0);
        for (const CIdleStep& step : c.steps) {
            g_Tick = step.tick;
            m_Devices.SetStick(0, step.rawX, 0);
            const uint32_t state = joystick.GetState();
            // Exact float equality holds because the expected values use raw / 32767.0f, the scale
            // the axes test confirms for positive raw values.
            EXPECT_EQ(joystick.GetX(), step.x) << c.name << " at " << step.tick;
            EXPECT_EQ((state & CJoyStick::kStickRight) != 0, step.right) << c.name << " at " << step.tick;
        }
    }
}

TEST_F(JoyStick, RepeatButtonsFireOnThePressAfter200MsAndThenEvery30Ms) {
    CJoyStick joystick(0);
    // The first poll sees nothing held, so buttons pressed afterwards are reported at once.
    joystick.GetStateWithRepeats(0, 0);                 // arms the guard with everything released
    // Bit 0 is passed as the repeating button and bit 1 as the once-only button; bit 2 is in
    // neither mask.
    const uint32_t repeat = 1u << 0, once = 1u << 1, plain = 1u << 2;
    for (int button : {0, 1, 2})
        m_Devices.Press(0, button, true);
    std::vector<uint32_t> repeats, onces, plains;
    // Polls every millisecond from 5000 to 5300 with all three buttons held, 301 polls in all.
    for (uint32_t ms = 0; ms <= 300; ++ms) {
        g_Tick = 5000 + ms;
        const uint32_t bits = joystick.GetStateWithRepeats(once, repeat);
        if (bits & repeat) repeats.push_back(ms);
        if (bits & once) onces.push_back(ms);
        if (bits & plain) plains.push_back(ms);
    }
    // The repeat bit is set on the press, then 200 ms later, then every 30 ms: 230, 260, 290. The
    // once bit is set only on the press, and the plain bit on every poll.
    EXPECT_EQ(repeats, (std::vector<uint32_t>{0, 200, 230, 260, 290}));
    EXPECT_EQ(onces, (std::vector<uint32_t>{0}));
    EXPECT_EQ(plains.size(), 301u);
    // Let go and pressed again: the delay starts over.
    m_Devices.Press(0, 0, false);
    g_Tick = 6000;
    EXPECT_EQ(joystick.GetStateWithRepeats(once, repeat) & repeat, 0u);
    m_Devices.Press(0, 0, true);
    g_Tick = 6010;
    EXPECT_EQ(joystick.GetStateWithRepeats(once, repeat) & repeat, repeat);
    g_Tick = 6209;
    // 6209 is 199 ms after the new press at 6010, so there is no repeat yet; at 6210 the full 200
    // ms has passed.
    EXPECT_EQ(joystick.GetStateWithRepeats(once, repeat) & repeat, 0u);
    g_Tick = 6210;
    EXPECT_EQ(joystick.GetStateWithRepeats(once, repeat) & repeat, repeat);
}

TEST_F(JoyStick, TheHatSetsOneBitAndDiagonalsCountAsLeftOrRight) {
    const struct { uint8_t hat; uint32_t bit; } cases[] = {
        {SDL_HAT_CENTERED, 0}, {SDL_HAT_UP, CJoyStick::kHatUp}, {SDL_HAT_DOWN, CJoyStick::kHatDown},
        {SDL_HAT_LEFT, CJoyStick::kHatLeft}, {SDL_HAT_RIGHT, CJoyStick::kHatRight},
        {SDL_HAT_RIGHTUP, CJoyStick::kHatRight}, {SDL_HAT_RIGHTDOWN, CJoyStick::kHatRight},
        {SDL_HAT_LEFTUP, CJoyStick::kHatLeft}, {SDL_HAT_LEFTDOWN, CJoyStick::kHatLeft},
    };
    CJoyStick joystick(0);
    // The first poll sees the hat centred, so the hat is not guarded afterwards.
    joystick.GetState();
    for (const auto& c : cases) {
        m_Devices.Device(0).m_Hat = c.hat;
        EXPECT_EQ(joystick.GetState(), c.bit) << int(c.hat);
    }
    // With a hat count of 0, the hat position is not read at all.
    m_Devices.Device(0).m_Hats = 0;                     // a device without a hat ignores it
    m_Devices.Device(0).m_Hat = SDL_HAT_UP;
    EXPECT_EQ(joystick.GetState(), 0u);
}

TEST_F(JoyStick, AxesMapTheFullRangeExactlyAndByTheirCount) {
    const struct { int16_t raw; float value; } scale[] = {
        {-32768, -1.0f}, {32767, 1.0f}, {0, 0.0f}, {-16384, -0.5f}, {1, 1.0f / 32767.0f},
    };
    for (const auto& s : scale)
        EXPECT_EQ(sdlAxisToFloat(s.raw), s.value) << s.raw;

    CFakeJoyStickDevices::CDevice& device = m_Devices.Device(0);
    // The axes alternate between minimum and maximum. Axes 2 and 3 read 0 at -32768 and 1 at
    // 32767, so they span 0..1. An axis beyond the device's count reads 0 for x and y and 0.5 for
    // axes 2 and 3. A y of +1 sets kStickDown. A count of 6 gives the same results as 4.
    const int16_t raw[4] = {-32768, 32767, -32768, 32767};
    const struct { int axes; float x, y, axis2, axis3; uint32_t stick; } counts[] = {
        {0, 0, 0, 0.5f, 0.5f, 0},
        {1, -1, 0, 0.5f, 0.5f, CJoyStick::kStickLeft},
        {2, -1, 1, 0.5f, 0.5f, CJoyStick::kStickLeft | CJoyStick::kStickDown},
        {3, -1, 1, 0.0f, 0.5f, CJoyStick::kStickLeft | CJoyStick::kStickDown},
        {4, -1, 1, 0.0f, 1.0f, CJoyStick::kStickLeft | CJoyStick::kStickDown},
        {6, -1, 1, 0.0f, 1.0f, CJoyStick::kStickLeft | CJoyStick::kStickDown},
    };
    for (const auto& c : counts) {
        device.m_Axes = c.axes;
        // Zeroes all axes so the first poll sees the stick centred.
        std::memset(device.m_Axis, 0, sizeof(device.m_Axis));
        CJoyStick joystick(0);
        joystick.GetState();                            // centred at the first poll: not guarded
        std::memcpy(device.m_Axis, raw, sizeof(raw));
        const uint32_t state = joystick.GetState();
        EXPECT_EQ(joystick.GetX(), c.x) << c.axes;
        EXPECT_EQ(joystick.GetY(), c.y) << c.axes;
        EXPECT_EQ(joystick.GetAxis2(), c.axis2) << c.axes;
        EXPECT_EQ(joystick.GetAxis3(), c.axis3) << c.axes;
        EXPECT_EQ(state & CJoyStick::kStickBits, c.stick) << c.axes;
    }
}

TEST_F(JoyStick, AnIndexWithoutADeviceReadsNeutral) {
    // Index 1 is listed but cannot be opened. After Plug(2) there is no device at index 2, nor at
    // 7.
    m_Devices.Device(1).m_CanOpen = false;
    m_Devices.Plug(2);
    m_Devices.Rescan();
    for (unsigned int index : {1u, 2u, 7u}) {
        CJoyStick joystick(index);
        EXPECT_FALSE(joystick.IsConnected()) << index;
        EXPECT_EQ(joystick.GetState(), 0u);
        EXPECT_EQ(joystick.GetX(), 0.0f);
        EXPECT_EQ(joystick.GetAxis2(), 0.5f);
        EXPECT_STREQ(joystick.GetNameJ().GetCharPtr(), "");
    }
    // None of the joysticks above opened a device.
    EXPECT_EQ(CJoyStick::GetOpenDeviceCount(), 0u);
    {
        CJoyStick joystick(0);
        EXPECT_EQ(CJoyStick::GetOpenDeviceCount(), 1u);
        EXPECT_EQ(m_Devices.Device(0).m_OpenCount, 1);
        joystick.Connect(0);                            // the device held before is closed
        EXPECT_EQ(m_Devices.Device(0).m_OpenCount, 1);
    }
    // The destructor closes the device it holds, so both the fake's count and the global count
    // drop back to 0.
    EXPECT_EQ(m_Devices.Device(0).m_OpenCount, 0);
    EXPECT_EQ(CJoyStick::GetOpenDeviceCount(), 0u);
}

TEST_F(JoyStick, DevicesAndInputsHaveReadableNames) {
    m_Devices.Plug(3);
    m_Devices.Rescan();
    m_Devices.Device(0).m_pName = "Gamepad Pro";
    m_Devices.Device(1).m_pName = nullptr;
    m_Devices.Device(2).m_pName = " \t ";
    // A null name is listed as "Nameless Joystick" but connects as "Unknown Joystick". A name of
    // only blanks is listed as it is, yet also connects as "Unknown Joystick". Index 3 is past the
    // three plugged devices: GetDeviceName returns false and leaves the string untouched.
    const struct { unsigned int index; bool listed; const char* listName; const char* connectName; } devices[] = {
        {0, true, "Gamepad Pro", "Gamepad Pro"},
        {1, true, "Nameless Joystick", "Unknown Joystick"},
        {2, true, " \t ", "Unknown Joystick"},
        {3, false, "unchanged", ""},
    };
    EXPECT_EQ(CJoyStick::GetNumDevices(), 3u);
    for (const auto& d : devices) {
        CJString name("unchanged");
        EXPECT_EQ(CJoyStick::GetDeviceName(d.index, name), d.listed) << d.index;
        EXPECT_EQ(CJoyStick::DeviceIsConnected(d.index), d.listed) << d.index;
        EXPECT_STREQ(name.GetCharPtr(), d.listName) << d.index;
        CJoyStick joystick(d.index);
        EXPECT_STREQ(joystick.GetNameJ().GetCharPtr(), d.connectName) << d.index;
    }

    // The text starts with "Joy " and joins parts with "+". Buttons come first and are numbered
    // from 1, so bit 23 gives "Button 24". A zero mask replaces the old text with "".
    const struct { uint32_t mask; const char* text; } masks[] = {
        {0, ""},
        {1u << 0, "Joy Button 1"},
        {(1u << 0) | (1u << 2), "Joy Button 1+Button 3"},
        {CJoyStick::kStickUp, "Joy Up"},
        {(1u << 23) | CJoyStick::kHatLeft | CJoyStick::kHatDown | CJoyStick::kStickLeft | CJoyStick::kStickDown,
         "Joy Button 24+Hat Left+Hat Down+Left+Down"},
        {CJoyStick::kHatRight | CJoyStick::kHatUp | CJoyStick::kStickRight, "Joy Hat Right+Hat Up+Right"},
    };
    for (const auto& m : masks) {
        CJString text("old");
        CJoyStick::GetButtonNameFromBitMask(m.mask, text);
        EXPECT_STREQ(text.GetCharPtr(), m.text) << m.mask;
    }
    CJString name("replaced");
    // GetButtonName also numbers from 1 and replaces the string's old contents.
    CJoyStick::GetButtonName(4, name);
    EXPECT_STREQ(name.GetCharPtr(), "Button 5");
}

TEST_F(JoyStick, TheStickPlacesThePointerAndLeavesItJustOutsideTheCentreOnRelease) {
    SDL_Init(SDL_INIT_VIDEO);
    // CMouse reads and places the pointer in a real SDL video surface, so an 800 x 600 mode is set
    // first.
    SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
    CMouse* mouse = CMouse::Instance();
    CJoyStick joystick(0);
    const CPoint centre(400, 300);
    bool driven = true;
    int x, y;

    joystick.GetState();                                // the stick centred: nothing happens
    // With the stick centred the pointer is not driven, and the flag is cleared even though it
    // started true.
    joystick.MoveMouseWithJoystick(&centre, 200, &driven);
    EXPECT_FALSE(driven);

    g_Tick = 2000;
    m_Devices.SetStick(0, 16384, -32768);               // (0.5, -1): moved, not idle
    joystick.GetState();
    // The pointer is placed at the centre plus the stick vector times the radius, 200.
    joystick.MoveMouseWithJoystick(&centre, 200, &driven);
    mouse->Read(&x, &y);
    EXPECT_EQ(x, 400 + 100);                            // 0.50002 x 200 rounds to 100
    EXPECT_EQ(y, 300 - 200);

    // On release the pointer keeps the direction of the last moved reading instead of going back
    // to the centre.
    m_Devices.SetStick(0, 0, 0);
    joystick.GetState();
    joystick.MoveMouseWithJoystick(&centre, 200, &driven);
    mouse->Read(&x, &y);
    EXPECT_EQ(x, 400 + 13);                             // 0.15 x (0.447, -0.894) x 200 = (13.4, -26.8)
    EXPECT_EQ(y, 300 - 27);
    EXPECT_TRUE(driven);
    // The stick stays centred and the pointer has not moved, so the pointer still counts as driven
    // by the stick.
    joystick.MoveMouseWithJoystick(&centre, 200, &driven);
    EXPECT_TRUE(driven);                                // still where the stick left it

    mouse->SetPosition(50, 60);                         // the user takes the mouse
    // A pointer moved some other way is no longer driven and is left where it is.
    joystick.MoveMouseWithJoystick(&centre, 200, &driven);
    EXPECT_FALSE(driven);
    mouse->Read(&x, &y);
    EXPECT_EQ(x, 50);
}

TEST(JoyStickSDL, TheSubsystemStartsOnFirstUseWithItsEventsOff) {
    // Shuts down the joystick subsystem so that joyGetNumDevs has to start it again.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    const unsigned int count = joyGetNumDevs();
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_EQ(SDL_JoystickEventState(SDL_QUERY), SDL_IGNORE);
    EXPECT_EQ(count, unsigned(SDL_NumJoysticks()));
    // An index equal to the device count has no device.
    CJoyStick missing(count);
    EXPECT_FALSE(missing.IsConnected());
    EXPECT_EQ(missing.GetState(), 0u);
    GetJoyStickDevices()->Rescan();                     // enumerates again with nothing open
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_EQ(SDL_JoystickEventState(SDL_QUERY), SDL_IGNORE);
}

} // namespace
