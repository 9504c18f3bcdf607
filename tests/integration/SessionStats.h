#pragma once
// What a played session leaves in "Stats.dat": the player it made, current,
// with the one game it played, finished. Read with the game's own statistics
// from the preferences folder the session played in.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/Stats.h"

namespace Integration {

// The file in the preferences folder holds the player named so, current,
// with one finished game of some points; those points in *points.
inline void ExpectOneFinishedGame(const std::string& preferences, const char* name, uint32_t* points) {
    *points = 0;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(preferences);
    CStats written;
    const bool loaded = written.Load();
    std::filesystem::current_path(previous);
    ASSERT_TRUE(loaded) << "no statistics in " << preferences;
    ASSERT_GT(written.GetNumPlayers(), written.GetCurrentPlayerIndex());
    const CPlayerStats* player = written.GetPlayerStats(written.GetCurrentPlayerIndex());
    EXPECT_STREQ(player->m_Name.GetCharPtr(), name) << "the new player is current";
    std::vector<const CGameStats*> games;
    for (uint32_t set = 0; set < player->GetNumRoundSets(); ++set)
        for (uint32_t game = 0; game < player->m_StatsForRoundSets[set]->GetNumGamesPlayed(); ++game)
            games.push_back(player->m_StatsForRoundSets[set]->GetGamePlayed(game));
    ASSERT_EQ(games.size(), 1u) << "one game in the player's history";
    EXPECT_TRUE(games[0]->IsGameClosed());
    EXPECT_GT(games[0]->m_PointsScored, 0u);
    *points = games[0]->m_PointsScored;
}

} // namespace Integration
