// One update of the players' controls as the game runs it: three
// configurations with two actions and a joystick each (fake devices, so that
// the figure is the engine's own work), the first also reading the mouse and
// driving the virtual cursor. A frame at 60 Hz lasts 16.7 ms; the goal is
// below 2 us for all three.
#include <SDL.h>
#include <cstdlib>
#include <string>

#include "foundation/Platform.h"
#include "framework/ControlConfiguration.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "tests/common/FakeJoyStick.h"

#include <benchmark/benchmark.h>

namespace {

// A private home: the configurations read and write their settings there.
__attribute__((constructor(101))) void HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    static char home[] = BRIX_BENCH_TMP "/brixelon-bench-XXXXXX";
    if (mkdtemp(home)) {
        setenv("HOME", home, 1);
        setenv("XDG_DATA_HOME", (std::string(home) + "/.local/share").c_str(), 1);
    }
}

uint32_t g_Tick = 1000;
uint32_t FakeTick() { return g_Tick; }

void BM_UpdateThreeConfigurations(benchmark::State& state) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
    CFakeJoyStickDevices devices(3);
    const TickSource previous = SetTickSource(FakeTick);
    CControlConfiguration* controls[3];
    for (unsigned int player = 0; player < 3; ++player) {
        controls[player] = new CControlConfiguration(player == 0, player, player, 2);
        controls[player]->DefineAction(0, "General", "Shoot", kActionRepeat, 250, 0, false);
        controls[player]->DefineAction(1, "General", "Timeout", kActionOnce, 0, 250, false);
        controls[player]->SetActionConfig(0, kKeySpace, 0, 1u << 0, kMouseLeft);
        controls[player]->SetActionConfig(1, kKeyEscape, 0, (1u << 0) | (1u << 1), 0);
    }
    CKeyboard* keyboard = CKeyboard::Instance();
    uint32_t n = 0;
    for (auto _ : state) {
        // Inputs change now and then, as in play.
        const bool pressed = (n & 31) < 12;
        devices.Press(n % 3, 0, pressed);
        devices.SetStick(n % 3, int16_t(pressed ? 20000 : 0), 0);
        if ((n & 63) == 0)
            keyboard->SetKeyDown(kKeySpace);
        else if ((n & 63) == 20)
            keyboard->SetKeyUp(kKeySpace);
        g_Tick += 16;
        for (CControlConfiguration* c : controls)
            c->Update(true, false);
        benchmark::DoNotOptimize(controls[0]->GetCurrentBits().GetWord(0));
        ++n;
    }
    for (CControlConfiguration* c : controls)
        delete c;
    SetTickSource(previous);
}
BENCHMARK(BM_UpdateThreeConfigurations);

} // namespace
