// The main menu left to itself under a real X server for 36,000 frames (ten
// minutes on the frame clock), started as the program starts: the pointer
// rests on another button every 10 s and clicks empty space every 2 s. Past
// the first 20,000 frames the resident memory stays within 1 MB, every
// pattern change finds the process holding the same descriptors, and each
// time a pattern comes back the pools hold the same pieces (the sound copies
// for overlapping plays counted apart) as the first time it began past that
// frame. The full hour is the release benchmark's (bench/shell_attract.cpp,
// "./brixelon.sh soak").

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/Rand.h"
#include "shell/Entry.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/AttractSoak.h"
#include "tests/integration/ShippedGame.h"

using namespace Integration;

namespace {

const uint64_t kFrames = 36000;
const uint64_t kSettledFrame = 20000;
const uint64_t kMostResidentSpread = 1024 * 1024;

// A shorter run by hand: BRIX_SOAK_FRAMES=<frames> (the checks of the
// settled memory then need more than 20,000).
uint64_t FramesToRun() {
    const char* frames = std::getenv("BRIX_SOAK_FRAMES");
    return frames && *frames ? std::strtoull(frames, nullptr, 10) : kFrames;
}

// AddressSanitizer keeps freed memory out of use for a while (its quarantine,
// 256 MB unless told), so a sanitized build's resident memory grows with every
// block freed until the quarantine is full. The run under Xvfb keeps a small
// one: the resident memory it samples is then the program's own.
class CSmallQuarantine {
public:
    CSmallQuarantine() {
        const char* options = std::getenv("ASAN_OPTIONS");
        m_Had = options != nullptr;
        m_Previous = options ? options : "";
        setenv("ASAN_OPTIONS", (m_Previous + (m_Previous.empty() ? "" : ":") + "quarantine_size_mb=4").c_str(), 1);
    }
    ~CSmallQuarantine() {
        if (m_Had)
            setenv("ASAN_OPTIONS", m_Previous.c_str(), 1);
        else
            unsetenv("ASAN_OPTIONS");
    }

private:
    bool        m_Had;
    std::string m_Previous;
};

TEST(AttractSoak, TheMainMenuLeftToItselfComesBackToTheSameMemoryDescriptorsAndPooledPieces) {
    if (!IsXvfbChild()) {
        CSmallQuarantine quarantine;
        const int status =
            RunTestUnderXvfb("AttractSoak.TheMainMenuLeftToItselfComesBackToTheSameMemoryDescriptorsAndPooledPieces");
        if (status == -1)
            GTEST_SKIP() << "xvfb-run is not installed: the soak needs a real window";
        EXPECT_EQ(status, 0);
        return;
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SetCurrentDirectoryToProgramDirectory();
    NetRand.Seed(0x5eed);
    LocalRand.Seed(0x10ca1);
    SetupGame();
    CBrixelon* game = pBrixelonTheGame;
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->IsInMainMenuMode());
    {
        CAttractSoak soak(game);
        ASSERT_TRUE(soak.HasPlaces()) << "the main menu's buttons and some empty space";
        const uint32_t updates = game->GetUpdateCount();
        const uint64_t frames = FramesToRun();
        const auto start = std::chrono::steady_clock::now();
        soak.Run(frames);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%llu frames in %.1f s\n%s", static_cast<unsigned long long>(frames), seconds,
                    soak.Table().c_str());
        EXPECT_EQ(game->GetUpdateCount() - updates, frames) << "one update a turn";
        EXPECT_TRUE(game->IsInMainMenuMode());
        EXPECT_NE(CBrixelonMainMenu::GetLive(), nullptr);
        // Every button rest changes the pattern; cleared patterns change it too.
        EXPECT_GE(soak.GetChanges().size(), frames / CAttractSoak::kButtonEvery);
        EXPECT_GT(soak.GetMostBalls(), 1u) << "clicks on empty space launch balls";
        EXPECT_LE(soak.GetMostBalls(), CBrixelonMainMenu::kMostBalls + 1) << "the ninth takes the oldest's place";
        EXPECT_EQ(soak.ChangesThatDiffer(kSettledFrame), "") << soak.ChangeTable();
        if (frames > kSettledFrame) {
            EXPECT_LE(soak.ResidentSpreadFrom(kSettledFrame), kMostResidentSpread);
        }
    }
    delete game;
    std::filesystem::current_path(previous);
}

} // namespace
