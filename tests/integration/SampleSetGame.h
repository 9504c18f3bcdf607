#pragma once
// A test suite's game on the shipped data, with a player of its own and the
// sample round set active; each frame is played as the game plays it: the
// system's events, then the game object's step (controls, playfield, engine)
// and its own draw (background composite, playfield or demo, scoreboard, dirty
// rectangles to the screen).

#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "images/Frame.h"
#include "playfield/Playfield.h"
#include "shell/BackgroundDetail.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "tests/common/FrameClock.h"
#include "tests/integration/SampleRoundSet.h"
#include "tests/integration/ShippedGame.h"

namespace Integration {

// The frame's pixels, row by row (the padding between rows left out).
inline uint64_t HashOf(const CFrame& frame) {
    uint64_t hash = 1469598103934665603ull;
    const uint32_t rowBytes = frame.GetWidth() * (frame.GetBitDepth() / 8);
    for (uint32_t y = 0; y < frame.GetHeight(); ++y) {
        const uint8_t* row = frame.GetBuffer() + size_t(frame.GetYTable()[y]) * (frame.GetBitDepth() / 8);
        for (uint32_t i = 0; i < rowBytes; ++i)
            hash = (hash ^ row[i]) * 1099511628211ull;
    }
    return hash;
}

// The playfield's part of the frame (left of the scoreboard column): what a
// demo holds. The scoreboard's numbers and banner are the game's own drawing,
// which a replay does not repeat.
inline uint64_t PlayfieldHashOf(const CFrame& frame) {
    const uint32_t kPlayfieldWidth = 626;
    uint64_t hash = 1469598103934665603ull;
    const uint32_t bytes = frame.GetBitDepth() / 8;
    const uint32_t rowBytes = (frame.GetWidth() < kPlayfieldWidth ? frame.GetWidth() : kPlayfieldWidth) * bytes;
    for (uint32_t y = 0; y < frame.GetHeight(); ++y) {
        const uint8_t* row = frame.GetBuffer() + size_t(frame.GetYTable()[y]) * bytes;
        for (uint32_t i = 0; i < rowBytes; ++i)
            hash = (hash ^ row[i]) * 1099511628211ull;
    }
    return hash;
}

using ::CFrameClock;

class CSampleSetGame : public ::testing::Test {
protected:
    static void SetUpTestSuite()    { s_pGame = new CShippedGame; }
    static void TearDownTestSuite() { delete s_pGame; s_pGame = nullptr; }

    void SetUp() override {
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Integration");
        m_Stats.SetActiveRoundSetName("Sample Set");
        m_Set.Gather();
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set.m_Set);
        m_SavedDetail = GetBackgroundDetailLevel();
    }
    void TearDown() override {
        s_pGame->SetModeLimbo();
        SetBackgroundDetailLevel(m_SavedDetail);
        CStatsDisplayWindow::CloseOpen();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
    }

    // The round of the set whose name is given, or -1.
    int RoundNamed(const char* name) const {
        for (size_t i = 0; i < m_Set.m_Names.size(); ++i)
            if (m_Set.m_Names[i] == name)
                return int(i);
        return -1;
    }

    // A new game at the round, from fixed random sequences (the electric arcs'
    // generator is seeded by the demo recorder as a recording starts).
    static void StartAt(CPlayfield& playfield, uint32_t round) {
        NetRand.Seed(57);
        LocalRand.Seed(57);
        CRand::GetLocalRand().Seed(57);                // the flocks'
        playfield.StartNewGame(round, 1, false, false, false, false);
    }

    // One frame as the game plays it (the frame clock, where one runs, a frame
    // on): the game object in game mode steps the playfield itself.
    static void PlayFrame(CPlayfield& /*playfield*/) {
        if (!s_pGame->IsGameMode())
            s_pGame->StartNewGame(1, 0);                // without a playfield of its own: the mode alone
        CFrameClock::Advance();
        ProcessSystemEvents();
        s_pGame->Update(CShippedGame::kStep);
        s_pGame->Draw();
    }

    CStats                  m_Stats;
    CStats*                 m_pPreviousStats = nullptr;
    CSampleRoundSet         m_Set;
    CRoundSet*              m_pPreviousSet = nullptr;
    uint32_t                m_SavedDetail = 1;

    static inline CShippedGame* s_pGame = nullptr;
};

} // namespace Integration
