// The game's typed test codes, typed as key presses through the event pump in
// mixed case, each with its effect on the play, the display or the player's
// progress, its line on the message board and its sound.

#include "shell/Cheats.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bricks/BrickLayout.h"
#include "bricks/BrickPlayfieldServices.h"
#include "drawing/Font.h"
#include "framework/CheatManager.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "playfield/PlayerAI.h"
#include "shell/RoundSet.h"
#include "shell/ScoreboardAdvertisement.h"
#include "shell/Stats.h"
#include "sound/SoundList.h"
#include "tests/common/BrickLayerFixtures.h"
#include "tests/common/LinkedGameData.h"
#include "tests/common/PlayfieldFixtures.h"
#include "tests/common/PushedEvents.h"
#include "tests/images/FontFixture.h"
#include "tests/shell/ScoreboardFixtures.h"

using namespace PlayfieldFixtures;

namespace {

// Holds the name of each sound played, in order. SetUp installs RecordPlay as the play watcher,
// and NewWorld clears the list, so a case counts only what its own code played.
std::vector<std::string> g_Played;
// Turns the played index into its name through SoundList, so the checks can compare file names.
void RecordPlay(uint32_t index) { g_Played.push_back(SoundList.GetString(index)); }

// The fixture's m_Game is of this type, and the frame-rate case reads and resets its
// show-frame-rate flag.
class CCheatGame : public CPlayfieldGame {
public:
    bool IsGameMode() const override { return true; }
};

// A game in play on a round set of the given size: statistics with one
// player, the board, the advertisement box with two pictures.
class CCheatWorld {
public:
    // Stats and round set are swapped in with the previous ones kept for the destructor, and both
    // are in place before StartNewGame starts one player at startRound. The one update of 1/60 s
    // follows it. The board gets the same font for all three sizes.
    CCheatWorld(uint32_t rounds, uint32_t startRound, CFont* font)
        : m_Rounds(rounds), m_Board(font, font, font, 630, 100, 300, 200) {
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Tester");
        m_Stats.SetActiveRoundSetName("Test Set");
        m_Set.SetName("Test Set");
        // m_Set keeps the addresses of m_Rounds' elements, so m_Rounds must never be resized after
        // this loop.
        for (CBrickLayout& round : m_Rounds)
            m_Set.AddRound(&round);
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set);
        SetBrickLayerForPlayfield(&m_Layer);
        m_Playfield.StartNewGame(startRound, 1, false, false, false, false);
        m_Playfield.Update(1.0f / 60.0f);
    }
    // Undoes the constructor's global changes in reverse order, putting back the stats and round
    // set that were active before.
    ~CCheatWorld() {
        SetBrickLayerForPlayfield(nullptr);
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
    }
    // Null once the ball list is empty; BallCodesWithoutAFreeBall relies on this.
    CSprite* Ball() const               { return m_Playfield.GetBallList()->GetFirst(); }
    CSprite* Ship() const               { return m_Playfield.GetShipList()->GetFirst(); }
    // Takes the ship's first AI to be its player AI.
    CPlayerAI* ShipAI() const           { return static_cast<CPlayerAI*>(Ship()->m_pFirstAI); }
    // The ship lets go of its resting ball, and the velocity is then fixed at (3, -4). Its length
    // is 5, the size of the x velocity the sideways cases expect.
    void LaunchBall() {
        ShipAI()->LanunchBall(static_cast<CLayeredSprite*>(Ship()));
        Ball()->m_Velocity = CFPoint(3.0f, -4.0f);
    }
    // Joins wrapped lines with single spaces, so a message is compared as one string; an empty
    // board gives "".
    std::string BoardText() const {
        std::string text;
        for (uint32_t i = 0; i < m_Board.GetLineCount(); ++i)
            text += (i ? " " : "") + std::string(m_Board.GetLine(i).GetCharPtr());     // wrapped lines joined
        return text;
    }
    CPlayerStatsForRoundSet* Progress() { return m_Stats.GetCurrentPlayerStats(); }

    CStats                  m_Stats;
    CStats*                 m_pPreviousStats;
    std::vector<CBrickLayout> m_Rounds;
    CRoundSetSeparateFiles  m_Set;
    CRoundSet*              m_pPreviousSet;
    CInstantBrickLayer      m_Layer;
    CPlayfield              m_Playfield;
    CDavUVidoza             m_Board;
};

// Each test builds its worlds through NewWorld and types codes through Type, with the sounds
// counted by Sounds.
class CheatsTest : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        // Video and Unicode are turned on so the pushed key events carry their characters to the
        // cheat manager.
        SDL_Init(SDL_INIT_VIDEO);
        SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
        SDL_EnableUNICODE(1);
        m_pData.reset(new CLinkedGameData);
        m_pFont.reset(new CFont);
        m_pFont->SetPointSize(12);
        RegisterBrixelonCheatCodes();
        m_PreviousWatcher = CSoundList::SetPlayWatcher(RecordPlay);
        // The three display globals are set to known values here and again in TearDown, because
        // several codes change them and they outlive a test.
        PointsDisplayMultiplier = 1;
        ShowBallSpeed = false;
        g_AllowShowDirtyRects = false;
        CFrame::SetDefaultGraphicBitDepth(32);
        // Both advertisement pictures are registered before the box is made, and the flip case
        // expects the box to move from the first to the second.
        DefaultFrameList.AddObjectToList(new CFrame, "Frames/Advertisement One");
        DefaultFrameList.AddObjectToList(new CFrame, "Frames/Advertisement Two");
        m_pBox.reset(new CScoreboardAdvertisement);
    }
    void TearDown() override {
        // The box goes before the pictures it may use are removed.
        m_pBox.reset();
        DefaultFrameList.RemoveAll();
        CSoundList::SetPlayWatcher(m_PreviousWatcher);
        PointsDisplayMultiplier = 1;
        ShowBallSpeed = false;
        g_AllowShowDirtyRects = false;
        m_pFont.reset();
        m_pData.reset();
        FontFixture::TearDown();
    }
    // The code as key presses, its letters alternately in capitals and small
    // letters, after a space that puts every code back to its start.
    static void Type(const char* code) {
        // The space puts every code back to its start, so the letters that follow always begin a
        // fresh code.
        PushTyped(SDLK_SPACE, ' ');
        bool upper = true;
        for (const char* c = code; *c; ++c, upper = !upper) {
            const char typed = char(upper ? toupper(*c) : tolower(*c));
            // Only letters map correctly: for 'T', tolower gives 't', 't' - 'a' is 19, and SDLK_a
            // + 19 is SDLK_t.
            const SDLKey sym = SDLKey(SDLK_a + (tolower(*c) - 'a'));
            PushTyped(sym, uint16_t(typed), upper ? KMOD_LSHIFT : KMOD_NONE);
        }
        // Pumps the queued presses to the cheat manager. The character buffer is then emptied
        // without pumping again, so the letters do not carry over into the next Type.
        ProcessSystemEvents();
        CKeyboard::Instance()->ClearAsciiCharBuffer(kFlushNoPump);
    }
    CCheatWorld* NewWorld(uint32_t rounds, uint32_t startRound = 0) {
        // The old world is destroyed first, so it puts back the original stats and round set
        // before the new one records them as previous. Otherwise the new world would later restore
        // the freed world's objects.
        m_pWorld.reset();
        m_pWorld.reset(new CCheatWorld(rounds, startRound, m_pFont.get()));
        // Cleared after construction, so sounds played while the game starts are not counted.
        g_Played.clear();
        return m_pWorld.get();
    }
    // Counts only plays of "Score.wav"; other sounds do not affect the tallies.
    int Sounds() const {
        int score = 0;
        for (const std::string& name : g_Played)
            score += name == "Score.wav";
        return score;
    }

    CScoreboardData                     m_Layout;       // the box's position
    CCheatGame                          m_Game;
    std::unique_ptr<CLinkedGameData>    m_pData;
    std::unique_ptr<CFont>              m_pFont;
    std::unique_ptr<CScoreboardAdvertisement> m_pBox;
    std::unique_ptr<CCheatWorld>        m_pWorld;
    CSoundList::CPlayWatcher            m_PreviousWatcher = nullptr;
};

// Each case runs on a fresh world and checks its effect, its count of "Score.wav" plays and, when
// a message is expected, how the board shows it.
TEST_F(CheatsTest, EachCodeRunsItsProcedure) {
    struct CCase {
        const char* name;
        const char* code;
        uint32_t rounds, startRound;
        bool launch;                                    // the ball in play, else on the ship
        std::function<void(CCheatWorld&)> check;
        int sounds;
        bool message;                                   // a line of the code's own on the board
    };
    const CCase cases[] = {
        {"reverse controls", "TrickMirrorV", 3, 0, false, [](CCheatWorld& w) {
             EXPECT_TRUE(w.ShipAI()->GetReversedControls());
             EXPECT_EQ(w.BoardText(), "Controls reversed");
         }, 1, true},
        {"flip the advertisement", "wobzek", 3, 0, false, [this](CCheatWorld&) {
             EXPECT_EQ(m_pBox->GetCurrent(), 1u);
             EXPECT_EQ(m_pBox->GetTransition(), 1.0f);
         }, 1, false},
        {"ball to the right", "probeeasts", 3, 0, true, [](CCheatWorld& w) {
             EXPECT_FLOAT_EQ(w.Ball()->m_Velocity.x, 5.0f);
             EXPECT_FLOAT_EQ(w.Ball()->m_Velocity.y, 0.02f);
             EXPECT_TRUE(w.m_Stats.GetCurrentGameStats()->m_UsedCheat);
         }, 1, false},
        {"ball to the left", "probewest", 3, 0, true, [](CCheatWorld& w) {
             EXPECT_FLOAT_EQ(w.Ball()->m_Velocity.x, -5.0f);
             EXPECT_FLOAT_EQ(w.Ball()->m_Velocity.y, 0.02f);
             EXPECT_TRUE(w.m_Stats.GetCurrentGameStats()->m_UsedCheat);
         }, 1, false},
        {"crazy score", "Fudgeplex", 3, 0, false, [](CCheatWorld& w) {
             EXPECT_EQ(PointsDisplayMultiplier, 57);
             EXPECT_EQ(w.BoardText(), "Crazy points display");
         }, 1, true},
        {"frame rate", "viewRTQ", 3, 0, false, [this](CCheatWorld&) {
             EXPECT_TRUE(m_Game.GetShowFrameRate());
             m_Game.SetShowFrameRate(false);
         }, 1, false},
        {"ball speed", "viewKMT", 3, 0, false, [](CCheatWorld& w) {
             EXPECT_TRUE(ShowBallSpeed);
             EXPECT_EQ(w.BoardText(), "Ball speed display activated");
         }, 1, true},
        {"dirty rectangles", "smudgebox", 3, 0, false, [](CCheatWorld& w) {
             EXPECT_TRUE(g_AllowShowDirtyRects);
             EXPECT_EQ(w.BoardText(), "Direct rect display enabled. Press = to show");
         }, 1, true},
        {"next round", "ProbeLeap", 3, 0, false, [](CCheatWorld& w) {
             EXPECT_EQ(w.m_Playfield.GetRoundNumber(), 1u);
             EXPECT_TRUE(w.m_Stats.GetCurrentGameStats()->m_UsedCheat);
         }, 1, false},
        {"next round on the last round only sounds", "ProbeLeap", 3, 2, false, [](CCheatWorld& w) {
             EXPECT_EQ(w.m_Playfield.GetRoundNumber(), 2u);
             EXPECT_FALSE(w.m_Stats.GetCurrentGameStats()->m_UsedCheat);
         }, 1, false},
        {"all checkpoints", "ProbeOpenEvery", 3, 0, false, [](CCheatWorld& w) {
             EXPECT_EQ(w.Progress()->m_HighestRoundCompleted, 999u);
             EXPECT_EQ(w.BoardText(), "All Checkpoints Unlocked");
         }, 1, true},
        {"last checkpoints of 25 rounds", "ProbeOpenNewest", 25, 0, false, [](CCheatWorld& w) {
             EXPECT_TRUE(w.Progress()->GetWasRoundCompleted(23));
             EXPECT_FALSE(w.Progress()->GetWasRoundCompleted(24));
             EXPECT_EQ(w.BoardText(), "Last Checkpoints Unlocked");
         }, 1, true},
        {"last checkpoints of one round records nothing", "ProbeOpenNewest", 1, 0, false, [](CCheatWorld& w) {
             EXPECT_EQ(w.Progress()->m_HighestRoundCompleted, 0u);
             EXPECT_EQ(w.BoardText(), "Last Checkpoints Unlocked");
         }, 1, true},
        {"all rings of 5 rounds", "ProbeFetchOrb", 5, 0, false, [](CCheatWorld& w) {
             const uint32_t expected[] = {0, 0, 5, 5, 5, 0};
             for (uint32_t round = 0; round < 6; ++round)
                 EXPECT_EQ(w.Progress()->GetMostRingsFound(round), expected[round]) << "round " << round;
             EXPECT_EQ(w.BoardText(), "All but 2 ring collected");
         }, 1, true},
        {"all rings of 2 rounds records nothing", "ProbeFetchOrb", 2, 0, false, [](CCheatWorld& w) {
             EXPECT_EQ(w.Progress()->GetTotalRingsFound(), 0u);
             EXPECT_EQ(w.BoardText(), "All but 2 ring collected");
         }, 1, true},
        {"kill the ball in play", "HaltUsNil", 3, 0, true, [](CCheatWorld& w) {
             EXPECT_EQ(w.Ball()->m_Position, CFPoint(320.0f, 600.0f));
             EXPECT_EQ(w.Ball()->m_IntPosition, CPoint(320, 600));
         }, 0, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCheatWorld* world = NewWorld(c.rounds, c.startRound);
        ASSERT_NE(world->Ball(), nullptr);
        if (c.launch)
            world->LaunchBall();
        // The board and the cheat mark are reset after any launch, so only the typed code can set
        // them.
        world->m_Board.Clear();
        world->m_Stats.GetCurrentGameStats()->m_UsedCheat = false;
        Type(c.code);
        c.check(*world);
        EXPECT_EQ(Sounds(), c.sounds);
        if (c.message) {
            // A code's own message stays 4 seconds, does not blink and uses the medium font.
            EXPECT_EQ(world->m_Board.GetDuration(), 4.0f);
            EXPECT_FALSE(world->m_Board.IsBlinking());
            EXPECT_EQ(world->m_Board.GetLineFont(0), world->m_Board.GetFont(CDavUVidoza::kMedium));
        }
    }
}

// Typing a code a second time, in any mix of case, turns its effect back off. The four typings
// give four "Score.wav" plays.
TEST_F(CheatsTest, CrazyScoreTwiceAndBallSpeedTwiceGoBack) {
    CCheatWorld* world = NewWorld(3);
    Type("fudgeplex");
    Type("FUDGEPLEX");
    EXPECT_EQ(PointsDisplayMultiplier, 1);
    EXPECT_EQ(world->BoardText(), "Normal points display");
    Type("viewkmt");
    // Cleared between the two ball-speed codes, so the empty text shows that turning it off writes
    // nothing.
    world->m_Board.Clear();
    Type("VIEWkmt");
    EXPECT_FALSE(ShowBallSpeed);
    EXPECT_EQ(world->BoardText(), "");                  // turning it off says nothing
    EXPECT_EQ(Sounds(), 4);
}

// With no ball in play the sideways codes only mark the game and sound; the
// kill code leaves a ball resting on the ship where it is.
TEST_F(CheatsTest, BallCodesWithoutAFreeBall) {
    CCheatWorld* world = NewWorld(3);
    // The ball is still resting on the ship, and the kill code leaves it where it is and plays
    // nothing.
    const CFPoint held = world->Ball()->m_Position;
    Type("HaltUsNil");
    EXPECT_EQ(world->Ball()->m_Position, held);
    EXPECT_EQ(Sounds(), 0);
    world->LaunchBall();
    // With the ball list empty, the sideways codes have no ball to steer. They still set the cheat
    // mark and play one sound each, which gives the 2 checked below.
    world->m_Playfield.GetBallList()->Destroy();
    ASSERT_EQ(world->Ball(), nullptr);
    for (const char* code : {"probeeasts", "probewest"}) {
        world->m_Stats.GetCurrentGameStats()->m_UsedCheat = false;
        Type(code);
        EXPECT_TRUE(world->m_Stats.GetCurrentGameStats()->m_UsedCheat) << code;
    }
    EXPECT_EQ(Sounds(), 2);
    // With no ball at all, the kill code adds no sound.
    Type("HaltUsNil");
    EXPECT_EQ(Sounds(), 2);
}

// The display key the message names is the one the dirty-rectangle display reads.
TEST(CheatsKey, TheDirtyRectangleKeyIsTheEqualsKey) {
    // Maps the equals key with its '=' character through fixUpKey. The expected 61 is the ASCII
    // value of '='.
    SDL_Event event = {};
    event.key.keysym.sym = SDLK_EQUALS;
    event.key.keysym.unicode = '=';
    EXPECT_EQ(fixUpKey(event), unsigned(kShowDirtyRectsKey));
    EXPECT_EQ(kShowDirtyRectsKey, 61u);
}

} // namespace
