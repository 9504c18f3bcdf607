#include "framework/GameBase.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "drawing/ScreenFrame.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/Command.h"
#include "framework/EngineMessages.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/SlideShow.h"
#include "drawing/Font.h"
#include "images/FreeTypeFontFace.h"
#include "foundation/File.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "objects/FileListList.h"
#include "sound/SoundList.h"
#include "foundation/File.h"
#include "tests/sound/FakeSoundDevice.h"
#include "tests/common/TestGame.h"
#include "tests/images/ImageBytes.h"

namespace {

// The loop runs on a fake performance counter at 42,000 counts a second: a
// step of 1/60 s is 700 counts and 1/35 s is 1200, both exact.
const int64_t kHz = 42000;
const int64_t kStepTicks = 700;
int64_t g_Counter = 0;
int64_t FakeCounter() { return g_Counter; }

float Seconds(int64_t ticks) { return float(double(ticks) / double(kHz)); }

// Records its steps and frames; each update may take some counter time.
class CLoopGame : public CTestGame {
public:
    void Update(float seconds) override {
        SetStartUpdateMark();
        m_Steps.push_back(seconds);
        g_Counter += m_WorkTicks;
        if (m_SendTyped) {
            CCharacterTypedMessage message('a' + m_Steps.size() % 26);
            CGamePlugInManager::Instance()->HandleMessage(&message);
        }
        CGameBase::Update(seconds);
    }
    void Draw() override {
        SetStartDrawMark();
        ++m_Draws;
        CGameBase::Draw();
    }
    bool CharTyped(unsigned int character) override {
        m_Typed.push_back(character);
        return character == 'y';
    }
    bool GetIgnoreOptionalPauseRequests() override { return m_IgnoreOptionalPauses; }
    void ShowWarningMessage(const CJString& text) override { m_Warnings += std::string(text.GetCharPtr()) + "|"; }

    std::vector<float>      m_Steps;
    std::vector<unsigned>   m_Typed;
    uint32_t                m_Draws = 0;
    int64_t                 m_WorkTicks = 0;
    bool                    m_SendTyped = false;
    bool                    m_IgnoreOptionalPauses = false;
    std::string             m_Warnings;
};

class GameBase : public testing::Test {
protected:
    // Each test program keeps its settings in a preferences folder of its own,
    // so that programs running side by side do not see each other's. (The
    // folder is fixed once it is first used.)
    static void SetUpTestSuite() {
        static std::string s_Folder;
        if (!s_Folder.empty())
            return;
        s_Folder = std::string(BRIX_TEST_HOME) + "/game-base-" + std::to_string(getpid());
        setenv("XDG_DATA_HOME", s_Folder.c_str(), 1);
        atexit([] { std::filesystem::remove_all(s_Folder); });
    }
    void SetUp() override {
        HalSetCommandLine("");
        g_Counter = 10 * kHz;
        SetPerformanceCounterSource(FakeCounter, kHz);
        CPerformanceMonitor::s_SomethingIsEnabled = 0;
    }
    void TearDown() override {
        CPerformanceMonitor::s_SomethingIsEnabled = 0;
        SetPerformanceCounterSource(nullptr);
    }
    // One turn of the program's entry loop.
    static void Turn(CGameBase* game) {
        CPerformanceMonitor::BeginEverything();
        ProcessSystemEvents();
        game->UpdateInternal();
        CPerformanceMonitor::EndEverything();
    }
};

// ---------------------------------------------------------------------------
// Start-up and shut-down

// Counts every message it is offered.
class CCountingPlugIn : public CGamePlugIn {
public:
    bool HandleMessage(CMessage* message) override {
        if (message->GetTypeID() == CCharacterTypedMessage::MessageID)
            ++m_Typed;
        return false;
    }
    uint32_t m_Typed = 0;
};

TEST_F(GameBase, StartUpRegistersTheGameFirstThenItsThreeHandlersAndShutDownUndoesIt) {
    const uint32_t before = CGamePlugInManager::Instance()->GetNumPlugIns();
    EXPECT_EQ(pTheGame, nullptr);
    {
        CLoopGame game;
        EXPECT_EQ(pTheGame, &game);
        EXPECT_EQ(CGamePlugInManager::Instance()->GetNumPlugIns(), before + 4);
        EXPECT_FALSE(CGameBase::GetGameIsShuttingDown());
        EXPECT_TRUE(CScreenFrame::IsInitialized());
        // The working folder is now the preferences folder, and the settings
        // file is named after the program in the writable program folder.
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
        EXPECT_EQ(std::string(here), std::string(std::getenv("XDG_DATA_HOME")) + "/Brixelon");
        EXPECT_STREQ(ConfigFile.GetFileName(), "./Brixelon Deep Realms.CFG");

        // Each message reaches its handler; the game itself answers none of them.
        struct { CMessage* message; bool answered; } cases[] = {
            {new CCharacterTypedMessage('y'), true},    // CharTyped's answer
            {new CCharacterTypedMessage('n'), false},
            {new CPlaySoundMessage("Click.wav"), true},
            {new CDoIdleProcessingMessage(), true},
            {new CChangedGammaMessage(1.2f), false},
            {new CChangedAntiAliasingMessage(), false},
        };
        for (auto& c : cases) {
            SCOPED_TRACE(CMessage::GetMessageTypeName(c.message->GetTypeID()));
            EXPECT_EQ(CGamePlugInManager::Instance()->HandleMessage(c.message), c.answered);
            delete c.message;
        }
        EXPECT_EQ(game.m_Typed, (std::vector<unsigned>{'y', 'n'}));
    }
    EXPECT_EQ(pTheGame, nullptr);
    EXPECT_EQ(CGamePlugInManager::Instance()->GetNumPlugIns(), before);
    EXPECT_TRUE(CGameBase::GetGameIsShuttingDown());     // and it stays set
}

TEST_F(GameBase, StartUpSeedsTheRandomGeneratorAndReadsTheDisplaySettings) {
    srand(0x8787);
    const int first = rand();
    const char* ini = "./Brixelon Deep Realms.CFG";
    struct { const char* fps; const char* overlays; bool showFps; bool showOverlays; } cases[] = {
        {nullptr, nullptr, false, true},                // the defaults
        {"1", "0", true, false},
        {"0", "7", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps ? c.fps : "unset");
        ChdirToPrefPath();
        if (!c.fps)
            std::filesystem::remove_all("INI");         // no settings at all
        if (c.fps) {
            WriteINIString(ini, "Options", "Display FPS", c.fps);
            WriteINIString(ini, "Options", "Show Overlays In Editor", c.overlays);
        }
        CLoopGame game;
        EXPECT_EQ(rand(), first);
        EXPECT_EQ(game.GetShowFrameRate(), c.showFps);
        EXPECT_EQ(game.GetShowOverlaysInEditor(), c.showOverlays);
    }
    // Switching the line writes the setting at once.
    CLoopGame game;
    game.SetShowFrameRate(false);
    EXPECT_EQ(ReadINIInt(ini, "Options", "Display FPS", 7), 0);
    game.SetShowFrameRate(true);
    EXPECT_EQ(ReadINIInt(ini, "Options", "Display FPS", 7), 1);
}

TEST_F(GameBase, StartUpBuildsTheFrameOverlaySetAndFontListsInThatOrder) {
    CLoopGame game;
    CFileListList& lists = CFileListList::Instance();
    const int frames = lists.GetListIndex(&DefaultFrameList);
    const int overlays = lists.GetListIndex(&FrameOverlayOptionsList);
    const int fonts = lists.GetListIndex(&FontList);
    ASSERT_GE(frames, 0);
    EXPECT_GT(overlays, frames);                        // overlay sets name frames
    EXPECT_GT(fonts, overlays);
    EXPECT_STREQ(lists.GetString(uint32_t(overlays)), "Frame Overlay Options");
    EXPECT_STREQ(lists.GetString(uint32_t(fonts)), "Fonts");
}

TEST_F(GameBase, LossLessImagesAndTheImageCacheFollowTheSwitchesAndArtistFile) {
    struct { const char* commandLine; bool artistFile; bool lossLess; bool compression; } cases[] = {
        {"", false, false, true},
        {"/NoJPEG", false, true, true},
        {"", true, true, true},                         // the file in the preferences folder does the same
        {"/NoCompression", false, false, false},
        {"/NoJPEG /NoCompression", false, true, false},
    };
    // The artist's file goes into a preferences folder of this process's own:
    // a game another test program starts meanwhile would take it for its own
    // and build its images lossless into the image cache the programs share.
    ChdirToPrefPath();
    const std::string shared = GPrefPath;
    const std::string own = shared + "/artist-" + std::to_string(getpid());
    std::filesystem::create_directories(own);
    snprintf(GPrefPath, sizeof GPrefPath, "%s", own.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.commandLine) + (c.artistFile ? " + Artist.txt" : ""));
        CFrame::SetForceLossLess(false);
        CFrame::SetDoCompression(true);
        HalSetCommandLine(c.commandLine);
        ChdirToPrefPath();
        if (c.artistFile)
            fclose(fopen("Artist.txt", "w"));
        {
            CLoopGame game;
            EXPECT_EQ(CFrame::GetForceLossLess(), c.lossLess);
            EXPECT_EQ(CFrame::GetDoCompression(), c.compression);
        }
        remove("Artist.txt");
    }
    snprintf(GPrefPath, sizeof GPrefPath, "%s", shared.c_str());
    ChdirToPrefPath();
    std::filesystem::remove_all(own);
    CFrame::SetForceLossLess(false);
    CFrame::SetDoCompression(true);
}

TEST_F(GameBase, DiskIsWritableLeavesNoTestFileBehind) {
    ChdirToPrefPath();
    EXPECT_TRUE(CGameBase::DiskIsWritable());
    EXPECT_FALSE(FileExists("TestSave.dat"));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    ASSERT_EQ(chdir("/proc"), 0);                       // takes no files, not even from root
    EXPECT_FALSE(CGameBase::DiskIsWritable());
    ASSERT_EQ(chdir(here), 0);
}

TEST_F(GameBase, WarningsAndErrorsGoToTheGameOrElseBecomeSystemMessages) {
    {
        CLoopGame game;
        testing::internal::CaptureStdout();
        GlobalShowWarningMessage("reference not saved");
        GlobalShowWarningMessage("second");
        GlobalShowErrorMessage("dropped by the base");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(game.m_Warnings, "reference not saved|second|");
    }
    testing::internal::CaptureStdout();
    GlobalShowWarningMessage("no game yet");
    GlobalShowErrorMessage("still none");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "SYSTEM MESSAGE: Warning ... no game yet\nSYSTEM MESSAGE: Error ... still none\n");
}

// ---------------------------------------------------------------------------
// Sound

class CRecordingSoundDevice : public CFakeSoundDevice {
public:
    bool StartupSoundSystem() override {
        ++m_Startups;
        return CFakeSoundDevice::StartupSoundSystem();
    }
    void ShutdownSoundSystem() override {
        ++m_FullShutdowns;
        CSoundDevice::ShutdownSoundSystem();
    }
    int m_Startups = 0;
    int m_FullShutdowns = 0;
};

int g_PreShutdownCalls = 0;
void CountPreShutdown() { ++g_PreShutdownCalls; }

TEST_F(GameBase, SoundStartsTicksEveryStepPlaysByNameAndShutsDownInTwoParts) {
    CRecordingSoundDevice device;
    CSoundDevice* saved = CSoundDevice::Instance();
    CSoundDevice::RegisterDevice(&device);
    device.AddPreShutdownCallback(CountPreShutdown);
    g_PreShutdownCalls = 0;
    {
        CLoopGame game;
        EXPECT_EQ(device.m_Startups, 1);
        const uint32_t tick = device.GetTicCounter();
        game.UpdateInternal();                          // the first turn's five steps
        EXPECT_EQ(device.GetTicCounter(), tick + 5);

        // The sound list of the sample data.
        const std::filesystem::path data = std::getenv("BRIX_DATA_DIR");
        CFile::CloseDataPath();
        CFile::SetDataPathFrom(data.parent_path().c_str(), "", data.filename().c_str(), CFile::kDontUseDatFile);
        game.LoadGameData(nullptr);
        ASSERT_GT(SoundList.GetNumItems(), 0u);
        struct { const char* name; int starts; } cases[] = {
            {"Bounce.wav", 1},
            {"Bounce.ogg", 2},                          // either extension finds it
            {"No Such Sound.wav", 2},                   // answered all the same
        };
        for (const auto& c : cases) {
            static_cast<CFakeSound*>(SoundList.GetSound("Bounce.wav"))->m_Playing = false;  // the last play ended
            CPlaySoundMessage message(c.name);
            EXPECT_TRUE(CGamePlugInManager::Instance()->HandleMessage(&message)) << c.name;
            EXPECT_EQ(static_cast<CFakeSound*>(SoundList.GetSound("Bounce.wav"))->m_Starts, c.starts) << c.name;
        }
        EXPECT_EQ(g_PreShutdownCalls, 0);
        EXPECT_EQ(device.m_FullShutdowns, 0);
    }
    EXPECT_EQ(g_PreShutdownCalls, 1);                   // by the first, device-only part
    EXPECT_EQ(device.m_FullShutdowns, 1);
    SoundList.FreeList();
    CSoundDevice::RegisterDevice(saved);
}

// ---------------------------------------------------------------------------
// The loop

TEST_F(GameBase, UpdateInternalTurnsElapsedTimeIntoFixedSteps) {
    const float kStep = CTestGame::kStep;
    const float k005 = Seconds(2100) - kStep - kStep;   // 0.05 s: two steps, just under one carried
    struct {
        const char* name;
        int64_t     ticks;                              // counter advance before the turn
        bool        realTime;
        bool        profiling;
        uint32_t    updates;
        uint32_t    draws;
        float       carry;                              // below 0: only a rounding residue
        float       lastStep;
    } cases[] = {
        {"first turn: cut to the catch-up limit", 0, true, false, 5, 1, -1.0f, 0.0f},
        {"no real time: one step whatever the clock", kHz, false, false, 1, 1, 0.0f, kStep},
        {"half a step: nothing, carried", 350, true, false, 0, 0, Seconds(350), 0.0f},
        {"the other half completes it", 350, true, false, 1, 1, 0.0f, Seconds(350) + Seconds(350)},
        {"exactly one step", kStepTicks, true, false, 1, 1, 0.0f, kStep},
        {"0.05 s", 2100, true, false, 2, 1, k005, kStep},
        {"the carry is completed next turn", 1, true, false, 1, 1, (Seconds(1) + k005) - kStep, kStep},
        {"0.04 s", 1680, true, false, 2, 1, ((Seconds(1680) + ((Seconds(1) + k005) - kStep)) - kStep) - kStep, kStep},
        {"a one-second stall", kHz, true, false, 5, 1, -1.0f, kStep},
        {"profiling, no time passed", 0, true, true, 1, 1, 0.0f, kStep},
        {"profiling, a stall", kHz, true, true, 1, 1, 0.0f, kStep},
    };
    CLoopGame game;
    uint32_t updates = 0;
    double simulated = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPerformanceMonitor::s_SomethingIsEnabled = c.profiling;
        game.SetUseRealTime(c.realTime);
        g_Counter += c.ticks;
        const uint32_t draws = game.m_Draws;
        const float due = game.UpdateInternal();
        EXPECT_EQ(game.GetUpdateCount() - updates, c.updates);
        EXPECT_EQ(game.m_Draws - draws, c.draws);
        EXPECT_EQ(game.GetDrawCount(), game.m_Draws);
        if (c.carry >= 0.0f) {
            EXPECT_EQ(game.GetCarriedTime(), c.carry);
        } else {                                        // only a rounding residue of the cut
            EXPECT_GE(game.GetCarriedTime(), 0.0f);
            EXPECT_LT(game.GetCarriedTime(), 1e-8f);
        }
        EXPECT_EQ(due, kStep - game.GetCarriedTime());
        for (uint32_t i = updates; i < game.GetUpdateCount(); ++i) {
            simulated += game.m_Steps[i];
            if (i + 1 < game.GetUpdateCount()) {
                EXPECT_EQ(game.m_Steps[i], kStep) << "step " << i;
            }
        }
        if (c.updates && c.lastStep > 0.0f) {
            EXPECT_EQ(game.m_Steps.back(), c.lastStep);
        }
        EXPECT_EQ(game.GetSimulatedTime(), simulated);
        updates = game.GetUpdateCount();
    }
}

TEST_F(GameBase, TwoUpdatesPerDrawRunOneStepATurnAndDrawEverySecondTurn) {
    CLoopGame game;
    game.UpdateInternal();                              // the first turn's five steps
    const float residue = game.GetCarriedTime();
    // Two updates per draw: one update a turn, a draw every second turn.
    game.SetUpdatesPerDraw(2);
    const uint32_t draws = game.m_Draws;
    g_Counter += 2100;
    game.UpdateInternal();
    EXPECT_EQ(game.GetUpdateCount(), 6u);
    EXPECT_EQ(game.m_Draws, draws);
    EXPECT_EQ(game.GetCarriedTime(), (Seconds(2100) + residue) - CTestGame::kStep);
    game.UpdateInternal();
    EXPECT_EQ(game.GetUpdateCount(), 7u);
    EXPECT_EQ(game.m_Draws, draws + 1);
}

TEST_F(GameBase, SixHundredTurnsOfTheEntryLoop) {
    CLoopGame game;
    CCountingPlugIn listener;
    game.m_SendTyped = true;
    // Every turn one step of time, every hundredth a one-second stall; each turn
    // also finds an event waiting.
    for (int turn = 0; turn < 600; ++turn) {
        g_Counter += turn % 100 == 0 && turn ? kHz : kStepTicks;
        SDL_Event event = {};
        event.type = SDL_USEREVENT;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        Turn(&game);
    }
    // The first turn and the five stalls run five steps each, the others one.
    const uint32_t updates = 5 + 5 * 5 + 594;
    EXPECT_EQ(game.GetUpdateCount(), updates);
    EXPECT_EQ(game.GetDrawCount(), 600u);
    EXPECT_NEAR(game.GetSimulatedTime(), updates * double(CTestGame::kStep), 1e-6);
    EXPECT_EQ(listener.m_Typed, updates);               // every message reached both plug-ins
    EXPECT_EQ(game.m_Typed.size(), updates);
    SDL_Event event;
    EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0);  // the pump drained the queue
}

// The entry loop's rests on the fake counter: a sleep moves the counter on by
// what was slept, at least a count, as a real sleep always takes some time.
std::vector<int64_t> g_Slept;
void FakeSleep(double seconds) {
    const int64_t ticks = std::max<int64_t>(1, std::llround(seconds * double(kHz)));
    g_Slept.push_back(ticks);
    g_Counter += ticks;
}

TEST_F(GameBase, TheEntryLoopSleepsAFramesLeftoverTimeAndStillUpdatesSixtyTimesASecond) {
    const struct {
        int64_t work;                                   // counts each update takes
        int64_t slept;                                  // counts slept between two updates
    } cases[] = {
        {0, kStepTicks},
        {210, kStepTicks - 210},                        // 5 ms of work
        {690, 10},                                      // less than the margin left
        {kStepTicks, 0},                                // no time to spare: no sleep at all
    };
    const Sleeper previous = SetSleeper(FakeSleep);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        CLoopGame game;
        // The first turn's catch-up without work, so that the loop starts level.
        Turn(&game);
        game.WaitForNextUpdate();
        game.m_WorkTicks = c.work;
        // Turns as the entry runs them, each followed by its rest, until 61
        // have updated: a second of frames between the first and the last.
        struct STurn {
            int64_t     at;                             // the counter when the turn began
            int64_t     slept;                          // slept since the turn before that updated
            uint32_t    updates;
            uint32_t    draws;
        };
        std::vector<STurn> frames;
        int64_t slept = 0;
        int turns = 0;
        while (frames.size() < 61 && turns < 1000) {
            const uint32_t updates = game.GetUpdateCount(), draws = game.m_Draws;
            const int64_t at = g_Counter;
            Turn(&game);
            ++turns;
            if (game.GetUpdateCount() != updates) {
                frames.push_back({at, slept, game.GetUpdateCount() - updates, game.m_Draws - draws});
                slept = 0;
            }
            g_Slept.clear();
            game.WaitForNextUpdate();
            for (int64_t ticks : g_Slept)
                slept += ticks;
        }
        ASSERT_EQ(frames.size(), 61u);
        // Sixty updates in a second of the clock, one and a frame every
        // sixtieth, with the frame's leftover time slept before each.
        EXPECT_EQ(frames.back().at - frames.front().at, kHz);
        for (size_t i = 0; i < frames.size(); ++i) {
            if (i) {
                EXPECT_EQ(frames[i].at - frames[i - 1].at, kStepTicks) << "frame " << i;
                EXPECT_EQ(frames[i].slept, c.slept) << "frame " << i;
            }
            EXPECT_EQ(frames[i].updates, 1u) << "frame " << i;
            EXPECT_EQ(frames[i].draws, 1u) << "frame " << i;
        }
        // No spinning: a long rest and the rest of the margin a frame at most.
        EXPECT_LE(turns, 2 * 61);
        for (float step : game.m_Steps)
            EXPECT_EQ(step, CTestGame::kStep);
    }
    SetSleeper(previous);
}

// ---------------------------------------------------------------------------
// Scheduled commands

std::vector<std::string> g_Log;

class CLogCommand : public CCommand {
public:
    CLogCommand(const char* name, CGameBase* game, CCommand* next) : m_Name(name), m_pGame(game), m_pNext(next) {}
    ~CLogCommand() override {
        g_Log.push_back("~" + m_Name);
        delete m_pNext;
    }
    void Execute() override {
        g_Log.push_back(m_Name);
        if (m_pNext)                                    // hands the next one on for the same pass
            m_pGame->ScheduleCommandToExecuteOnceBeforeNextUpdate(m_pNext);
        m_pNext = nullptr;
    }

private:
    std::string m_Name;
    CGameBase*  m_pGame;
    CCommand*   m_pNext;
};

TEST_F(GameBase, ScheduledCommandsRunOnceBeforeTheNextUpdateWithThoseTheyAdd) {
    g_Log.clear();
    {
        CLoopGame game;
        game.ScheduleCommandToExecuteOnceBeforeNextUpdate(
            new CLogCommand("a", &game, new CLogCommand("c", &game, nullptr)));
        game.ScheduleCommandToExecuteOnceBeforeNextUpdate(new CLogCommand("b", &game, nullptr));
        game.Update(CTestGame::kStep);
        EXPECT_EQ(g_Log, (std::vector<std::string>{"a", "~a", "b", "~b", "c", "~c"}));
        game.Update(CTestGame::kStep);                  // each ran once
        EXPECT_EQ(g_Log.size(), 6u);
        game.ScheduleCommandToExecuteOnceBeforeNextUpdate(new CLogCommand("left", &game, nullptr));
    }
    EXPECT_EQ(g_Log.back(), "~left");                   // still queued at the end: deleted unrun
    EXPECT_EQ(g_Log.size(), 7u);
}

// ---------------------------------------------------------------------------
// Pauses and focus

TEST_F(GameBase, PauseRequestsCount) {
    enum Op { kPauseOptional, kPauseCompulsory, kResumeOptional, kResumeCompulsory };
    struct { std::vector<Op> ops; bool ignoreOptional; bool paused; } cases[] = {
        {{}, false, false},
        {{kPauseOptional, kPauseOptional, kResumeOptional}, false, true},
        {{kPauseOptional, kPauseOptional, kResumeOptional}, true, false},
        {{kPauseOptional, kResumeOptional}, false, false},
        {{kPauseCompulsory}, true, true},               // compulsory beats the ignore flag
        {{kPauseCompulsory, kPauseOptional, kResumeCompulsory}, false, true},
        {{kPauseCompulsory, kResumeCompulsory}, false, false},
        {{kResumeOptional, kPauseOptional}, false, false},  // a stray resume is counted too
    };
    CLoopGame game;
    for (const auto& c : cases) {
        CLoopGame* g = &game;
        for (Op op : c.ops) {
            switch (op) {
            case kPauseOptional:    g->PauseGame(true); break;
            case kPauseCompulsory:  g->PauseGame(false); break;
            case kResumeOptional:   g->ResumeGame(true); break;
            case kResumeCompulsory: g->ResumeGame(false); break;
            }
        }
        g->m_IgnoreOptionalPauses = c.ignoreOptional;
        EXPECT_EQ(g->IsGamePaused(), c.paused) << &c - cases;
        // Undo this case's requests for the next.
        for (auto op = c.ops.rbegin(); op != c.ops.rend(); ++op) {
            switch (*op) {
            case kPauseOptional:    g->ResumeGame(true); break;
            case kPauseCompulsory:  g->ResumeGame(false); break;
            case kResumeOptional:   g->PauseGame(true); break;
            case kResumeCompulsory: g->PauseGame(false); break;
            }
        }
    }
}

TEST_F(GameBase, ApplicationActivityFlushesTheKeysAndHandsThePointerOver) {
    CLoopGame game;
    CKeyboard* keyboard = CKeyboard::Instance();
    CMouse* mouse = CMouse::Instance();
    keyboard->SetKeyDown('k');
    keyboard->PutInAsciiBuffer('k');
    EXPECT_FALSE(game.SetApplicationActive(true));      // unchanged: nothing flushed
    EXPECT_TRUE(keyboard->KeyIsDown('k'));
    EXPECT_FALSE(mouse->GetSystemUse());

    EXPECT_TRUE(game.SetApplicationActive(false));
    EXPECT_FALSE(game.GetApplicationActive());
    EXPECT_FALSE(keyboard->KeyIsDown('k'));
    EXPECT_EQ(keyboard->GetAnAsciiChar(), 0u);
    EXPECT_TRUE(mouse->GetSystemUse());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);   // the system's cursor while in the background

    EXPECT_TRUE(game.SetApplicationActive(true));
    EXPECT_FALSE(mouse->GetSystemUse());
}

// ---------------------------------------------------------------------------
// The root window through the toolkit's services

class CFakeToolkit : public CWindowToolkitServices {
public:
    void SetSystemFontAndFrameLists(CFont* font, CFrameList* first, CFrameList* second) override {
        m_pFont = font;
        m_pLists[0] = first;
        m_pLists[1] = second;
    }
    CJWindow* CreateScreenWindow(CFrameInterface*, CFont*) override {
        ++m_Created;
        return reinterpret_cast<CJWindow*>(&m_Root);
    }
    void DestroyWindow(CJWindow* window) override { m_Log += window == Root() ? "destroy|" : "?|"; }
    void UpdateWindow(CJWindow*, float seconds) override { m_Log += "update " + std::to_string(seconds) + "|"; }
    void DrawWindow(CJWindow*) override { m_Log += "draw|"; }
    bool HasChild(const CJWindow*) override { return m_HasChild; }
    bool GetFrontChildOpacity(const CJWindow*, float* opacity) override {
        *opacity = m_Opacity;
        return m_HasChild;
    }
    void OpenWindow(CJWindow* parent, CJWindow* window, uint32_t placement) override {
        m_Log += std::string(parent == Root() && window == Child() ? "open " : "? ") + std::to_string(placement) + "|";
    }
    CJWindow* Root() { return reinterpret_cast<CJWindow*>(&m_Root); }
    CJWindow* Child() { return reinterpret_cast<CJWindow*>(&m_Child); }

    int         m_Root = 0;
    int         m_Child = 0;
    CFont*      m_pFont = nullptr;
    CFrameList* m_pLists[2] = {nullptr, nullptr};
    int         m_Created = 0;
    bool        m_HasChild = false;
    float       m_Opacity = 0.0f;
    std::string m_Log;
};

TEST_F(GameBase, TheRootWindowComesFromTheToolkitAndAnswersWhatIsOpen) {
    CFont font;
    {
        CLoopGame game;                                 // no toolkit: no root, nothing open
        game.InitializeJWindowingServices(CScreenFrame::Instance(), nullptr, nullptr, &font, nullptr);
        EXPECT_EQ(game.GetRootJWindow(), nullptr);
        EXPECT_EQ(game.GetStatisticsFont(), &font);
        EXPECT_FALSE(game.WindowIsOpen(kAnyWindowOpen));
        game.OpenWindow(nullptr, true);
        game.Update(CTestGame::kStep);
    }
    CFakeToolkit toolkit;
    CWindowToolkitServices* previous = CWindowToolkitServices::Install(&toolkit);
    {
        CLoopGame game;
        CFont statistics;
        game.InitializeJWindowingServices(CScreenFrame::Instance(), nullptr, nullptr, &font, &statistics);
        EXPECT_EQ(toolkit.m_pFont, &font);
        EXPECT_EQ(game.GetStatisticsFont(), &statistics);
        EXPECT_EQ(game.GetRootJWindow(), toolkit.Root());
        struct { bool hasChild; float opacity; bool any; bool opaque; } cases[] = {
            {false, 1.0f, false, false},
            {true, 0.333f, true, false},
            {true, 0.334f, true, true},
            {true, 1.0f, true, true},
        };
        for (const auto& c : cases) {
            toolkit.m_HasChild = c.hasChild;
            toolkit.m_Opacity = c.opacity;
            EXPECT_EQ(game.WindowIsOpen(kAnyWindowOpen), c.any) << c.opacity;
            EXPECT_EQ(game.WindowIsOpen(kOpaqueWindowOpen), c.opaque) << c.opacity;
            EXPECT_FALSE(game.WindowIsOpen(CWindowType(2)));
        }
        game.OpenWindow(toolkit.Child(), true);
        game.OpenWindow(toolkit.Child(), false);
        game.Update(0.5f);
        game.DrawJWindows();
        EXPECT_EQ(toolkit.m_Log, "open 6|open 0|update 0.500000|draw|");
        toolkit.m_Log.clear();
    }
    EXPECT_EQ(toolkit.m_Log, "destroy|");
    EXPECT_EQ(toolkit.m_Created, 1);
    CWindowToolkitServices::Install(previous);
}

// The system font a game hands the toolkit is one of its own lists' fonts,
// which go with the game: a game gone leaves the toolkit no font, and the
// windows made after it (a new screen reads the system font first) never
// reach a freed one. The frame lists, lists that outlive the game, stay.
TEST_F(GameBase, AGameGoneTakesItsSystemFontBackFromTheToolkit) {
    CFakeToolkit toolkit;
    CWindowToolkitServices* previous = CWindowToolkitServices::Install(&toolkit);
    CFrameList elements, textures;
    CFont other;
    {
        CLoopGame game;
        CFont font;
        game.InitializeJWindowingServices(nullptr, &elements, &textures, &font, nullptr);
        EXPECT_EQ(toolkit.m_pFont, &font);
    }
    EXPECT_EQ(toolkit.m_pFont, nullptr);
    EXPECT_EQ(toolkit.m_pLists[0], &elements);
    EXPECT_EQ(toolkit.m_pLists[1], &textures);
    {
        toolkit.m_pFont = &other;                       // set by someone else, not by this game
        CLoopGame game;
    }
    EXPECT_EQ(toolkit.m_pFont, &other);
    CWindowToolkitServices::Install(previous);
}

// ---------------------------------------------------------------------------
// The frame-rate line

// The statistics font is the game's own TrueType face, read from the data folder.
class CDataFolderFont {
public:
    CDataFolderFont() {
        strcpy(m_SavedDataDir, pDataDir);
        const char* data = getenv("BRIX_DATA_DIR");
        const std::string folder = data ? std::string(data) : std::string(BRIX_SOURCE_DIR) + "/data";
        strcpy(pDataDir, folder.c_str());
        ForgetFolderListings();
        CFreeTypeFontFace::BuildTrueTypeFontList();
    }
    ~CDataFolderFont() {
        m_Font.FlushCachedData();
        strcpy(pDataDir, m_SavedDataDir);
        ForgetFolderListings();
    }
    CFont   m_Font;
private:
    char    m_SavedDataDir[256];
};

uint32_t ScreenPixel(int x, int y, uint8_t* r, uint8_t* g, uint8_t* b) {
    SDL_Surface* surface = SDL_GetVideoSurface();
    SDL_LockSurface(surface);
    const uint32_t pixel = *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4);
    SDL_GetRGB(pixel, surface->format, r, g, b);
    SDL_UnlockSurface(surface);
    return pixel;
}

TEST_F(GameBase, TheFrameRateBoxAppearsAfterThirtyFramesInTheColourOfThePotentialRate) {
    struct { int64_t workTicks; float potential; uint8_t red; uint8_t blue; } cases[] = {
        {1050, 40.0f, 0, 1},                            // fast enough: the near-black box
        {1200, 35.0f, 127, 0},                          // (40 - 35) x 255 / 10, truncated
        {1405, 42000.0f / 1405, 255, 0},                // below 30: fully red
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.potential);
        CLoopGame game;
        CVideoSettings::SetResolution(800, 600, 32);
        ASSERT_EQ(SDL_GetVideoSurface()->format->BitsPerPixel, 32);
        CDataFolderFont statistics;
        CFont& font = statistics.m_Font;
        game.InitializeJWindowingServices(nullptr, nullptr, nullptr, &font, nullptr);
        const int height = int(font.GetHeight());
        const int advance = int(font.GetWidth('X'));
        ASSERT_GT(height, 0);
        ASSERT_GT(advance, 0);
        game.SetShowFrameRate(true);
        game.m_WorkTicks = c.workTicks;
        // The actual rate needs a first frame to start from, then thirty more.
        // The box's top left corner lies in its margin of three character cells.
        uint8_t r, g, b;
        while (game.m_Draws < 31) {
            ASSERT_EQ(ScreenPixel(400, 10 + height / 2, &r, &g, &b) & 0xFFFFFF, 0u) << "drawn after " << game.m_Draws;
            g_Counter += kStepTicks;
            Turn(&game);
        }
        // The box: one line tall from y 10, centred on x 400, in the colour of the potential rate.
        int left = 0;
        while (left < 400 && !(ScreenPixel(left, 10, &r, &g, &b) & 0xFFFFFF))
            ++left;
        ScreenPixel(left, 10, &r, &g, &b);
        EXPECT_EQ(int(r), c.red);
        EXPECT_EQ(int(g), 0);
        EXPECT_EQ(int(b), c.blue);
        ScreenPixel(left + 1, 10 + height - 1, &r, &g, &b);
        EXPECT_EQ(int(r), c.red);
        EXPECT_EQ(ScreenPixel(left + 1, 10 + height, &r, &g, &b) & 0xFFFFFF, 0u);
        EXPECT_EQ(ScreenPixel(left, 9, &r, &g, &b) & 0xFFFFFF, 0u);
        const int half = 400 - left;
        EXPECT_EQ(ScreenPixel(400 + half - 1, 10, &r, &g, &b) & 0xFFFFFF, ScreenPixel(left, 10, &r, &g, &b) & 0xFFFFFF);
        EXPECT_EQ(ScreenPixel(400 + half, 10, &r, &g, &b) & 0xFFFFFF, 0u);
        // The text "U:%3.1f D:%3.1f P:%3.1f A:%3.1f FPS" plus six cells fills the box's width.
        char potential[16];
        snprintf(potential, sizeof(potential), "%3.1f", c.potential);
        const int minimumText = int(std::strlen("U:0.0 D:0.0 P: A:0.0 FPS") + std::strlen(potential));
        EXPECT_GE(2 * half, (minimumText + 6) * advance - 1);
        // Ink inside the box: some pixel of its middle row differs from the box colour.
        const uint32_t boxColour = ScreenPixel(left, 10, &r, &g, &b) & 0xFFFFFF;
        bool inked = false;
        for (int x = left + 3 * advance; x < 400 + half - 3 * advance && !inked; ++x)
            inked = (ScreenPixel(x, 10 + height / 2, &r, &g, &b) & 0xFFFFFF) != boxColour;
        EXPECT_TRUE(inked);
        // Cleared for the next case.
        CScreenFrame::Instance()->CLS();
    }
}

} // namespace

TEST_F(GameBase, EachScreenfulTheSlideShowDrawsCountsAsADrawnFrame) {
    CLoopGame game;
    CSlideShow show;
    const uint32_t before = game.GetDrawCount();
    show.DrawToScreenAndFlip();
    show.DrawToScreenAndFlip();
    EXPECT_EQ(game.GetDrawCount(), before + 2);
    EXPECT_EQ(game.m_Draws, 0u);                        // the game itself drew nothing
}

// ---------------------------------------------------------------------------
// The company splash and frames shown between the game's modes

namespace {

// The slide show's fades and waits on a clock that moves on by 10 ms a reading.
uint32_t g_SplashTick = 5000;
uint32_t SplashTick() { return g_SplashTick += 10; }

// A data folder of its own, the working folder while it lives, with a
// "CompanyLogo" frame (a dark 40 x 20 picture, not run-length encoded), a white
// 4 x 4 "Dot" frame and the overlay set "CompanyLogo" that lays the dot on the
// logo at (10, 8); the frame and overlay lists are built from it.
class CSplashData {
public:
    CSplashData() : m_Previous(std::filesystem::current_path()) {
        char pattern[] = "/tmp/brix-splash-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        std::filesystem::current_path(m_Folder);
        strcpy(m_SavedDataDir, pDataDir);
        strcpy(pDataDir, ".");
        ForgetFolderListings();
        ImageBytes::Picture logo = ImageBytes::MakePicture(40, 20, 0);
        for (size_t i = 0; i < logo.bgra.size(); i += 4) {
            logo.bgra[i] = logo.bgra[i + 1] = logo.bgra[i + 2] = 20;
            logo.bgra[i + 3] = 255;
        }
        ImageBytes::Picture dot = ImageBytes::MakePicture(4, 4, 0);
        for (size_t i = 0; i < dot.bgra.size(); ++i)
            dot.bgra[i] = 255;
        Write("Resources/Frames/CompanyLogo.TGA", ImageBytes::MakeTGA(logo, 24, true, true));
        Write("Resources/Frames/CompanyLogo.txt",
              "CStandAloneFrame\n{\n\tRun Length Encode=0\n\tCrop Color 0=0\n\tCenter Hot Spot=0\n}\n");
        Write("Resources/Frames/Dot.TGA", ImageBytes::MakeTGA(dot, 32, true, true));
        Write("Resources/Frames/Dot.txt",
              "CStandAloneFrame\n{\n\tRun Length Encode=0\n\tCrop Color 0=0\n\tCenter Hot Spot=0\n}\n");
        Write("Resources/Overlays/CompanyLogo.FOO",
              "CFrameOverlayOptions\n{\n\tText Overlays=Array\n\t{\n\t\tItem Count=1\n"
              "\t\tArray Item=CFrameOverlayFrameOverlay\n\t\t{\n\t\t\tImage=Frames/Dot\n\t\t\tPosition=10,8\n\t\t}\n\t}\n}\n");
        DefaultFrameList.BuildObjectList(nullptr, "Resources", 0);
        FrameOverlayOptionsList.BuildObjectList(nullptr, "Resources", 0);
    }
    ~CSplashData() {
        DefaultFrameList.FreeList();
        FrameOverlayOptionsList.FreeList();
        strcpy(pDataDir, m_SavedDataDir);
        std::filesystem::current_path(m_Previous);
        ForgetFolderListings();
        std::filesystem::remove_all(m_Folder);
    }

private:
    static void Write(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(name).parent_path());
        FILE* f = fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    static void Write(const std::string& name, const ImageBytes::Bytes& bytes) {
        Write(name, std::string(bytes.begin(), bytes.end()));
    }

    std::filesystem::path   m_Previous;
    std::string             m_Folder;
    char                    m_SavedDataDir[sizeof(pDataDir)];
};

} // namespace

// The splash of start-up and ShowMovieOrFrame, by name: shown when there is a
// slide show and the frame list holds the name, the splash with the overlay
// set of the same name drawn into a copy; skipped quietly without the frame
// or the slide show, and under "/SkipMovies". Whether a frame was noted as
// shown is checked after each.
TEST_F(GameBase, FramesShownByNameAndTheSplashNoteWhetherAFrameWasShown) {
    const TickSource previous = SetTickSource(SplashTick);
    CLoopGame game;
    CSplashData data;
    CFrame* logo = DefaultFrameList.GetObject("CompanyLogo");
    ASSERT_NE(logo, nullptr);
    ASSERT_FALSE(logo->IsRunLength());
    enum Shown { kNothing, kTheFrame, kTheFrameWithTheDot };
    const struct { const char* name; bool splash; const char* frame; bool slideShow; const char* commandLine;
                   Shown shown; } cases[] = {
        { "the splash", true, "CompanyLogo", true, "", kTheFrameWithTheDot },
        { "a splash the frame list lacks", true, "No Such Logo", true, "", kNothing },
        { "a splash without a slide show", true, "CompanyLogo", false, "", kNothing },
        { "a splash with movies skipped", true, "CompanyLogo", true, "/SkipMovies", kNothing },
        { "a frame", false, "CompanyLogo", true, "", kTheFrame },
        { "a frame without a slide show", false, "CompanyLogo", false, "", kNothing },
        { "a frame with movies skipped", false, "CompanyLogo", true, "/SkipMovies", kNothing },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HalSetCommandLine(c.commandLine);
        LastMovieOrFrameWasFrame = false;
        CSlideShow show;
        CSlideShow* target = c.slideShow ? &show : nullptr;
        if (c.splash)
            EXPECT_EQ(CGameBase::ShowSplashFrame(c.frame, target), c.shown != kNothing);
        else
            CGameBase::ShowMovieOrFrame(c.frame, target, nullptr, 0);
        EXPECT_EQ(LastMovieOrFrameWasFrame, c.shown != kNothing);
        CFrame* shown = show.GetCurrentFrame();
        switch (c.shown) {
        case kNothing:
            EXPECT_EQ(shown, nullptr);
            break;
        case kTheFrame:
            EXPECT_EQ(shown, logo);                     // the list's own, untouched
            break;
        case kTheFrameWithTheDot: {
            ASSERT_NE(shown, nullptr);
            EXPECT_NE(shown, logo);                     // the overlay drew into a copy
            ASSERT_EQ(shown->GetWidth(), 40u);
            // The dot where the overlay set puts it, the logo's own pixels elsewhere.
            uint32_t white = 0, dark = 0;
            for (int32_t y = 0; y < 20; ++y)
                for (int32_t x = 0; x < 40; ++x) {
                    CColor colour;
                    shown->PPoint(x, y, &colour);
                    const bool inDot = x >= 10 && x < 14 && y >= 8 && y < 12;
                    if (inDot && colour.GetRed() > 200 && colour.GetGreen() > 200 && colour.GetBlue() > 200)
                        ++white;
                    if (!inDot && colour.GetRed() < 40 && colour.GetGreen() < 40 && colour.GetBlue() < 40)
                        ++dark;
                }
            EXPECT_EQ(white, 16u);
            EXPECT_EQ(dark, 40u * 20u - 16u);
            break;
        }
        }
    }
    HalSetCommandLine("");
    SetTickSource(previous);
}

// A frame asked for by name that the frame list lacks ends the program with
// the lookup's report.
TEST_F(GameBase, AFrameShownByANameTheListLacksEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT({
        CLoopGame game;
        CSplashData data;
        CSlideShow show;
        CGameBase::ShowMovieOrFrame("No Such Logo", &show, nullptr, 0);
        _exit(0);
    }, testing::ExitedWithCode(255), "No Such Logo");
}
