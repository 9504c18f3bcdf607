// The entry, the crash handler, the start-up sequence and the main loop.

#include "shell/Entry.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "drawing/FontBitmap.h"
#include "foundation/FileBuf.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/Platform.h"
#include "framework/EventPump.h"
#include "framework/SlideShow.h"
#include "shell/Brixelon.h"
#include "shell/EditorHooks.h"
#include "shell/RoundSetSummary.h"
#include "shell/Stats.h"

CSlideShow* pSplashScreenSlideShow = nullptr;

namespace {

const int kCrashExitCode = 42;
const int kCrashSignals[] = {SIGSEGV, SIGILL, SIGBUS};

void InstallCrashCatcher() {
    struct sigaction action = {};
    action.sa_handler = CrashCatcher;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signal : kCrashSignals)
        sigaction(signal, &action, nullptr);
}

// A quit event saves what the game keeps, from the start.
void InstallSaveGameOnQuit() {
    InstallSaveOnQuit(SaveGameOnQuit);
}
CKickStart s_InstallSaveGameOnQuitAtStartUp(InstallSaveGameOnQuit);

} // namespace

const char* GetProductName() {
    return "Brixelon";
}

void SaveGameOnQuit() {
    CEditorHooks::Get()->CloseAllEditors();
    if (CStats::IsLoaded())
        CStats::Instance()->Save();
    CRoundSetInfoCache::SaveIfLoaded();
}

void CrashCatcher(int) {
    // Nothing is shut down, printed or saved: the statistics stay as last saved.
    static int s_Entered = 0;
    if (++s_Entered == 1)
        _exit(kCrashExitCode);
}

void SetupGame() {
    // Bitmap fonts are read before anything else names their class.
    CFontBitmap::SGetClassInfo();
    pSplashScreenSlideShow = new CSlideShow;
    CBrixelon* game = new CBrixelon(pSplashScreenSlideShow);
    CEditorHooks::Get()->LoadSettings();
    game->LoadGameData(pSplashScreenSlideShow);
    // A complete load without play: the data loads. The game goes first, so
    // that the sound device is closed before the process's own clean-up (the
    // audio library's exit handler asserts over a device still open).
    if (HalGetCommandLineIsOptionPresent("/exit")) {
        delete game;
        exit(0);
    }
    game->ActivatMainMenu();
}

void RunMainLoopTurn() {
    CPerformanceMonitor::BeginEverything();
    ProcessSystemEvents();
    if (pBrixelonTheGame)
        pBrixelonTheGame->UpdateInternal();
    CPerformanceMonitor::EndEverything();
}

int SDL_main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "ERROR: SDL_Init() failed: %s\n", SDL_GetError());
        return 1;
    }
    InstallCrashCatcher();
    SetFatalExitHandler(EndProcessAtOnce);
    SetCurrentDirectoryToProgramDirectory();
    CFileBuf::LoadOrderLogBeginLoadSession("Setup Game");
    SetupGame();
    CFileBuf::LoadOrderLogEndSession();
    // Nothing here waits for the display, so the loop sleeps until the next
    // update is due rather than holding a whole core.
    for (;;) {
        RunMainLoopTurn();
        if (pBrixelonTheGame)
            pBrixelonTheGame->WaitForNextUpdate();
    }
}
