// A scripted session under the dummy video driver: every input arrives as the
// system delivers it, through SDL's queue and the event pump, and the session
// ends as the player's quit ends it, with the statistics written.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "framework/CheatManager.h"
#include "framework/Clipboard.h"
#include "framework/Command.h"
#include "framework/CommandQueue.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "objects/ObjectStream.h"
#include "shell/Stats.h"
#include "sound/SoundOpenAL.h"
#include "sound/StreamSound.h"
#include "tests/common/PushedEvents.h"
#include "tests/foundation/TempFolder.h"

namespace {

uint32_t g_Tick = 50000;
uint32_t FakeTick() { return g_Tick; }

int g_Cheats = 0;
void MoreLives() { ++g_Cheats; }

std::vector<int> g_Commands;

class CRecordCommand : public CCommand {
public:
    explicit CRecordCommand(int id) : m_Id(id) {}
    void Execute() override { g_Commands.push_back(m_Id); }

private:
    int m_Id;
};

std::string DataFolder() {
    if (const char* data = getenv("BRIX_DATA_DIR"))
        return data;
    return std::string(BRIX_SOURCE_DIR) + "/data";
}

// Types text as a player does: each character a key pressed and let go.
void Type(const std::string& text) {
    for (char c : text) {
        const bool upper = c >= 'A' && c <= 'Z';
        PushTyped(SDLKey(upper ? c + 32 : c), uint16_t(c), upper ? KMOD_LSHIFT : KMOD_NONE);
    }
}

std::vector<unsigned> TypedCharacters() {
    std::vector<unsigned> typed;
    while (unsigned c = CKeyboard::Instance()->GetAnAsciiChar())
        typed.push_back(c);
    return typed;
}

uint32_t Click(uint32_t after) {
    g_Tick += after;
    CMouse::Instance()->SetDoubleClicks(0);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    ProcessSystemEvents();
    return CMouse::Instance()->GetDoubleClicks();
}

class ScriptedSession : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        ASSERT_NE(SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE), nullptr);
        SDL_EnableUNICODE(1);
        m_PreviousTick = SetTickSource(FakeTick);
        ProcessSystemEvents();
        CKeyboard::Instance()->FlushKeys(kFlushNoPump);
        SDL_SetModState(KMOD_NONE);
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        SetTickSource(m_PreviousTick);
        TempFolderTest::TearDown();
    }
    TickSource m_PreviousTick = nullptr;
};

TEST_F(ScriptedSession, InputReachesTheEngineAndQuittingKeepsTheStatistics) {
    CKeyboard* keyboard = CKeyboard::Instance();
    CMouse* mouse = CMouse::Instance();

    // Typing fills the ring with characters and the arrows' codes.
    Type("Hello");
    for (SDLKey arrow : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT})
        PushTyped(arrow, 0);
    ProcessSystemEvents();
    EXPECT_EQ(TypedCharacters(), (std::vector<unsigned>{'H', 'e', 'l', 'l', 'o', 6, 10, 11, 12}));
    EXPECT_TRUE(keyboard->KeyIsDown('o'));              // pressed and let go: read once
    EXPECT_FALSE(keyboard->KeyIsDown('o'));

    // Control + g is the grab's hot key: it types nothing.
    PushTyped(SDLK_g, 7, KMOD_LCTRL);
    Type("!");
    ProcessSystemEvents();
    EXPECT_EQ(TypedCharacters(), std::vector<unsigned>{'!'});
    EXPECT_FALSE(keyboard->KeyWasPressed('g'));

    // Double clicks: within 300 ms of the previous press, and not twice running.
    const struct { uint32_t after; bool doubleClick; } clicks[] = {
        {5000, false}, {300, true}, {300, false}, {300, true}, {301, false}, {301, false},
    };
    for (const auto& c : clicks)
        EXPECT_EQ((Click(c.after) & 1) != 0, c.doubleClick) << &c - clicks;

    // Control + left stays the left button until its release, control let go or not.
    PushMotion(320, 200);
    ProcessSystemEvents();
    SDL_SetModState(KMOD_RCTRL);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 200);
    ProcessSystemEvents();
    EXPECT_EQ(mouse->ReadButtons(), 1u);
    EXPECT_EQ(mouse->GetPosition(), CPoint(320, 200));
    SDL_SetModState(KMOD_NONE);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 320, 200);
    ProcessSystemEvents();
    EXPECT_EQ(mouse->ReadButtons(), 0u);

    // The wheel and control + Up and Down add up.
    mouse->ReadZDelta();
    for (int i = 0; i < 3; ++i)
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP);
    PushTyped(SDLK_UP, 0, KMOD_LCTRL);
    PushTyped(SDLK_DOWN, 0, KMOD_RCTRL);
    PushTyped(SDLK_DOWN, 0, KMOD_RCTRL);
    ProcessSystemEvents();
    EXPECT_EQ(mouse->ReadZDelta(), -3 + 1 + 1 - 2);
    EXPECT_TRUE(TypedCharacters().empty());

    // A code typed in mixed case fires once; the characters still reach the ring.
    CheatManager->AddCheatCode("LIVES", MoreLives);
    CheatManager->EnableCheats();
    Type("LiVeS");
    ProcessSystemEvents();
    CheatManager->DisableCheats();
    EXPECT_EQ(g_Cheats, 1);
    EXPECT_EQ(TypedCharacters().size(), 5u);

    // Queued commands run on game time.
    CCommandQueue* queue = CCommandQueue::Instance();
    queue->Add(new CRecordCommand(1), 0.5f, 2);
    queue->Add(new CRecordCommand(2), 0.1f, 1);
    for (int step = 0; step < 60; ++step)
        queue->Update(1.0f / 60.0f);
    EXPECT_EQ(g_Commands, (std::vector<int>{2, 1, 1}));
    EXPECT_FALSE(queue->GetHasCommandsPending());

    // What was typed goes to the clipboard and comes back.
    Type("Brick");
    ProcessSystemEvents();
    CJString typed;
    for (unsigned c : TypedCharacters())
        typed += char(c);
    ASSERT_EQ(CClipboard::Instance()->SetText(typed), 0);
    CJString pasted;
    ASSERT_TRUE(CClipboard::Instance()->GetText(&pasted));
    EXPECT_STREQ(pasted.GetCharPtr(), "Brick");

    // Quitting with music playing: the stream is stopped and joined, the
    // statistics are written, and the process ends with code 0.
    EXPECT_EQ(ExitCodeOfQuittingChild([] {
                  CStats::InstallSaveOnQuit();
                  CStats::Instance();
                  RegisterOpenALDevice()->StartupSoundSystem();
                  CStreamSound* music = new CStreamSound;   // still playing when the player quits
                  if (!music->Play((DataFolder() + "/Music/Theme.ogg").c_str(), 0, true))
                      _exit(4);
              }),
              0);
    const std::string saved = ReadBytes("Stats.dat");
    ASSERT_NE(saved, "<missing>");
    EXPECT_EQ(saved[0], 1);                             // a compression record
    CStats read;
    EXPECT_TRUE(read.Load());
}

} // namespace
