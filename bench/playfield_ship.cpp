// One frame of the player's ship with the ball catcher on: its update (steering
// from the mouse, shield, bank, thrusters with their sparks) and its electric
// arcs drawn onto an 800 x 600 16-bit frame, with a ball in the catcher's reach
// (arcs to the ball) and without (one arc across the field). The frame budget
// is 0.3 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "drawing/ScreenFrame.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "framework/ControlConfiguration.h"
#include "framework/LayeredSprite.h"
#include "framework/Mouse.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "playfield/BallAI.h"
#include "sound/SoundDevice.h"
#include "sound/SoundList.h"

namespace {

const int s_Headless = setenv("SDL_VIDEODRIVER", "dummy", 0) + setenv("ALSOFT_DRIVERS", "null", 0);

// A temporary data folder linking the data folder's resources and sounds, so
// that the sequences build their caches there; the lists the ship names.
void Prepare() {
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    const char* data = getenv("BRIX_DATA_DIR");
    const std::filesystem::path source = data ? data : BRIX_BENCH_DATA;
    static char s_Folder[] = BRIX_BENCH_TMP "/brix-ship-XXXXXX";
    if (!mkdtemp(s_Folder) || chdir(s_Folder) != 0)
        abort();
    atexit([] { std::filesystem::remove_all(s_Folder); });
    std::filesystem::create_directory_symlink(source / "Resources", "Resources");
    std::filesystem::create_directory_symlink(source / "Sounds", "Sounds");
    strcpy(pDataDir, ".");
    ForgetFolderListings();
    CFrame::SetDefaultGraphicBitDepth(16);
    CSoundDevice::Instance()->StartupSoundSystem();     // the null output: the electric loops play silently
    atexit([] { CSoundDevice::Instance()->ShutdownSoundSystem(); });
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
    if (!CScreenFrame::Instance()->SetFullScreen(false))
        abort();
}

void ShipFrame(benchmark::State& state, bool ballNear) {
    Prepare();
    CPlayfield playfield;
    CControlConfiguration controls(false, 0, ~0u, 2);
    CLayeredSprite* ship = new CLayeredSprite;
    ship->SetPosition(320.0f, 560.0f);
    ship->m_Flags = kSpriteDefaultFlags;
    CPlayerAI* player = new CPlayerAI(ship, &controls, uint32_t(DefaultSequenceList.FindNoFail("Ships/Standard")));
    ship->AttachAI(player);
    playfield.GetShipList()->Add(ship);
    player->EnableBallCatcher(ship);
    CLayeredSprite* ball = new CLayeredSprite;
    ball->m_Flags = kSpriteDefaultFlags;
    ball->AttachAI(new CBallAI);
    playfield.GetBallList()->Add(ball);

    CFrame target;
    target.Initialize(800, 600, 16);
    target.Erase();
    int step = 0;
    for (auto _ : state) {
        // The mouse sweeps back and forth, so the thrusters burn and the shield trails.
        const int x = 250 + (step % 60 < 30 ? step % 30 : 30 - step % 30) * 10;
        CMouse::Instance()->SystemReportCurrentXY(x, 300);
        ship->Update();
        ball->SetPosition(ship->m_Position.x + (ballNear ? 30.0f : 300.0f), ship->m_Position.y - 50.0f);
        player->Draw(ship, &target);
        // The sparks live in the middle effects; the game's list update removes spent ones.
        if (++step % 30 == 0)
            playfield.GetMiddleEffectsList()->Destroy();
        benchmark::DoNotOptimize(target.GetBuffer());
    }
    playfield.DestryAllSprites();
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK_CAPTURE(ShipFrame, BallInReach, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShipFrame, NoBallInReach, false)->Unit(benchmark::kMicrosecond);
