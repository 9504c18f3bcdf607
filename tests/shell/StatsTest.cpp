// The statistics file: written compressed, saved over a read-only file, and
// on the quit path only when the statistics were loaded; every record read
// back as written; the repairs of loading; players, rings, sums and bests.

#include "shell/Stats.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/File.h"
#include "framework/EventPump.h"
#include "shell/Tutorial.h"
#include "shell/TutorialArray.h"
#include "tests/common/ObjectText.h"
#include "tests/common/PushedEvents.h"
#include "tests/foundation/TempFolder.h"

// Gives these tests the WriteBytes, ReadBytes and OnDisk helpers they call unqualified; every test
// here names Stats.dat by a bare relative path.
class StatsTest : public TempFolderTest {};

TEST_F(StatsTest, TheFileIsACompressedObjectFileSavedEvenOverAReadOnlyOne) {
    CStats stats;
    WriteBytes("Stats.dat", "old");
    // Making the old file read-only means Save must replace a file it may not write into; the
    // ASSERT keeps the test from passing without that case.
    ASSERT_EQ(chmod("Stats.dat", 0444), 0);
    ASSERT_TRUE(stats.Save());
    const std::string saved = ReadBytes("Stats.dat");
    // If Save left an empty file, saved[0] is the string's terminating null, so the test fails
    // here instead of reading out of bounds.
    EXPECT_EQ(saved[0], 1);                             // a compression record
    EXPECT_TRUE(stats.Load());
    WriteBytes("Stats.dat", "CStats\r\n{\r\n\tCurrent Player=0\r\n}\r\n");   // a hand-edited plain file reads too
    EXPECT_TRUE(stats.Load());
    ASSERT_TRUE(stats.Save());                          // and is written back compressed
    EXPECT_EQ(ReadBytes("Stats.dat")[0], 1);
    EXPECT_FALSE(OnDisk("Stats.dat.damaged"));          // a readable file is never put aside
    unlink("Stats.dat");
    // The defaults after a failed Load are the ones the LoadingAlwaysLeavesACurrentPlayer cases
    // trace: the guest alone, as player 0.
    EXPECT_FALSE(stats.Load());                         // none: defaults
}

// Each pass is judged only by the child's exit code and by whether Stats.dat exists afterwards.
TEST_F(StatsTest, QuittingSavesOnlyStatisticsThatWereLoaded) {
    // The order matters: the pass that must leave no file runs first, since a Stats.dat written by
    // the loaded pass would stay in the folder and fail the other check.
    for (bool loaded : {false, true}) {
        EXPECT_EQ(ExitCodeOfQuittingChild([&] {
                      SDL_Init(SDL_INIT_VIDEO);
                      CStats::InstallSaveOnQuit();
                      if (loaded)
                          CStats::Instance();
                  }),
                  0);
        EXPECT_EQ(access("Stats.dat", F_OK) == 0, loaded);
    }
}

namespace {

// The shipped "Welcome" tutorial's index in the tutorial list.
uint32_t WelcomeTutorial() {
    // Find gives a negative index when the name is missing; the EXPECT records that as a failure,
    // and 0 is returned so callers can still go on.
    const int index = CTutorialArray::Instance().Find("Welcome");
    EXPECT_GE(index, 0);
    return index < 0 ? 0 : uint32_t(index);
}

// Three players, the last the guest; the first with a record holding every
// kind of entry and a tutorial history over the shipped tutorial list.
void FillStats(CStats* stats) {
    // Each player added after the first goes just before the first, and the latest one added
    // becomes current: Anonymous Guest; then Diver, Guest; then Diver, Pilot, Guest.
    stats->AddPlayer("Anonymous Guest");
    CPlayerStats* diver = stats->AddPlayer("Diver");
    diver->m_ShipArt = "Hull Red";
    diver->m_LastSelectedDifficulty = kDifficultyHard;
    // Diver is the current player at this point, since it was added last, so the selected round
    // set lands in Diver's record.
    stats->SetRoundSetSelected("Kelp Realms");
    stats->AddPlayer("Pilot");
    // Adding Pilot made Pilot current; index 0 brings Diver back.
    stats->SelectCurrentPlayer(0);
    // The active round set is not saved, so it is named here only so that GetCurrentPlayerStats
    // finds Diver's Kelp Realms record.
    stats->SetActiveRoundSetName("Kelp Realms");
    CPlayerStatsForRoundSet* record = stats->GetCurrentPlayerStats();
    // The check point is set before the game-over count because a change of check point resets
    // that count to 0, as the rings test shows.
    record->SetLastSelectedCheckPoint(2);
    record->m_ConsecutiveGameOversOnSameCheckPoint = 3;
    record->m_LastSelectedStartingRound = 21;
    record->SetRoundWasCompleted(24);
    // Rings 5 on round 0 and 2 on round 3 give the total of 7 checked after reading.
    record->RecordRingsFound(0, 5);
    record->RecordRingsFound(3, 2);
    CSuspendedGameStats* suspended = new CSuspendedGameStats;
    suspended->ResetToDefault();
    suspended->m_EndingRoundNumber = 22;
    suspended->m_BallsLeft = 3;
    suspended->m_SecondsPlayed = 95.5f;
    suspended->m_StartTime = 133800000000000000LL;
    record->SetSuspendedGame(suspended);
    // The game pointer is taken before BeginNewGame and filled after it; the read-back checks of
    // 12500 points and the cheat flag depend on these figures reaching the history.
    for (uint32_t points : {12500u, 800u}) {
        CGameStats* game = stats->GetCurrentGameStats();
        stats->BeginNewGame();
        game->m_PointsScored = points;
        game->m_BricksDestroyed = points / 100;
        game->m_LevelOfDifficulty = kDifficultyHard;
        // Only the 800-point game cheats, so the career totals' flag after loading shows that one
        // cheating game marks the sum.
        game->m_UsedCheat = points < 1000;
        stats->CloseCurrentGameStats();
        stats->AddCurrentGameToCurrentPlayersGameHistory();
    }
    // Pilot gets a Standard record only, so after reading Pilot has exactly one round set.
    stats->GetPlayerStats(1)->GetStatsForRoundSet(CJString("Standard"))->RecordRingsFound(1, 4);
    // The tutorial history hangs off the current player, Diver, and appears in the file as that
    // player's dynamic property.
    CTutorialHistory::GetHistory(stats->GetCurrentPlayer())->AddToHistory(WelcomeTutorial());
}

// Points the data folder at the BRIX_DATA_DIR environment value so the shipped tutorial list can
// be read, then puts the old folder back.
class StatsFile : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        // The saved copy is sized by sizeof(pDataDir), which holds the whole path only while
        // pDataDir is a character array and not a pointer.
        std::strcpy(m_SavedDataDir, pDataDir);
        std::strcpy(pDataDir, std::getenv("BRIX_DATA_DIR"));
        // The tutorial list is built after the data folder is switched, since it is read from that
        // folder.
        CTutorialArray::Instance().BuildObjectList("Tutorial", "Resources", 0);
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the tutorials are unloaded while the data
        // folder still points at them.
        CTutorialArray::Instance().UnloadAllItems();
        std::strcpy(pDataDir, m_SavedDataDir);
        StatsTest::TearDown();
    }
    char m_SavedDataDir[sizeof(pDataDir)];
};

} // namespace

TEST_F(StatsFile, EveryRecordIsReadBackAsWritten) {
    // At least three tutorials are needed so that both indices 1 and 2 exist for the last
    // HasBeenDisplayed check.
    ASSERT_GE(CTutorialArray::Instance().GetNumItems(), 3u);
    CStats written;
    FillStats(&written);
    ASSERT_TRUE(written.Save());
    CStats read;
    ASSERT_TRUE(read.Load());
    const std::string text = AsciiText(written);
    EXPECT_EQ(AsciiText(read), text);
    // Two checks: the text form of both objects must match, and IsSame must agree.
    EXPECT_TRUE(read.IsSame(&written));

    // The file's shape: the records nest under the names they are kept by, in order.
    const char* const lines[] = {
        "CStats\r\n{\r\n\tPlayers=Array\r\n",
        "\t\tPlayer=CPlayerStats\r\n",
        "Tutorial History=CTutorialHistory\r\n",                     // the player's dynamic property
        "Has Been Displayed=Tutorials/Welcome\r\n",
        "\t\t\tName=Diver\r\n\t\t\tShip Art=Hull Red\r\n\t\t\tLast Selected Difficulty=2\r\n",
        "\t\t\t\tRound Set=CPlayerStatsForRoundSet\r\n",
        "Suspended Game=CSuspendedGameStats\r\n",
        "Career Totals=CGameStats\r\n",
        "Career Best=CGameStats\r\n",
        "All Games Played=Array\r\n",
        "Game Stats=CGameStats\r\n",
        "Most Rings Found Each Round=Array\r\n",
        "Most Rings Found=5\r\n",
        "Selected Round Set=Kelp Realms\r\n",
        "\tCurrent Player=0\r\n\tProgram Launches Since Version Check=3\r\n\tAll Players Totals=CGameStats\r\n",
        "\tAll Players Best=CGameStats\r\n",
        "\tCurrent Game=CGameStats\r\n",
    };
    // Each line is searched for from where the previous one started, so the list must follow the
    // file's order; at is not moved past the match.
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        at = found;
    }

    read.SetActiveRoundSetName("Kelp Realms");                      // the round set in play is not in the file
    CPlayerStatsForRoundSet* record = read.GetCurrentPlayerStats();
    ASSERT_NE(record->m_pSuspendedGame, nullptr);
    EXPECT_EQ(record->m_pSuspendedGame->m_BallsLeft, 3u);
    EXPECT_EQ(record->m_pSuspendedGame->m_StartTime, 133800000000000000LL);
    ASSERT_EQ(record->GetNumGamesPlayed(), 2u);
    EXPECT_EQ(record->GetGamePlayed(0)->m_PointsScored, 12500u);
    // Of the Hard games, 12500 and 800, only 12500 beats 800, giving 1.
    EXPECT_EQ(record->GetNumberOfScoresBetterThan(800, kDifficultyHard), 1u);
    EXPECT_EQ(record->GetTotalRingsFound(), 7u);
    // 12500 + 800 = 13300 points over the 2 games FillStats played.
    EXPECT_EQ(record->m_CareerTotals.m_PointsScored, 13300u);
    EXPECT_EQ(record->m_CareerTotals.m_GamesFinished, 2u);
    EXPECT_TRUE(record->m_CareerTotals.m_UsedCheat);
    // The all-players best keeps the highest points, 12500, while its games-finished count adds up
    // to 2, as SetBest does in SumsAndBestsFollowTheirOwnRules.
    EXPECT_EQ(read.GetAllPlayersBest().m_PointsScored, 12500u);
    EXPECT_EQ(read.GetAllPlayersBest().m_GamesFinished, 2u);
    // The players come back in the saved order, the guest last.
    EXPECT_STREQ(read.GetPlayerStats(0)->m_Name.GetCharPtr(), "Diver");
    EXPECT_STREQ(read.GetPlayerStats(1)->m_Name.GetCharPtr(), "Pilot");
    EXPECT_STREQ(read.GetPlayerStats(2)->m_Name.GetCharPtr(), "Anonymous Guest");
    EXPECT_EQ(read.GetPlayerStats(1)->GetNumRoundSets(), 1u);
    const uint32_t welcome = WelcomeTutorial();
    EXPECT_TRUE(CTutorialHistory::GetHistory(read.GetCurrentPlayer())->HasBeenDisplayed(welcome));
    // Checks an index other than Welcome's: 2 when Welcome is 1, else 1.
    EXPECT_FALSE(CTutorialHistory::GetHistory(read.GetCurrentPlayer())->HasBeenDisplayed(welcome == 1 ? 2 : 1));
}

// A long-used installation's file: every game's figures spread over their
// whole ranges (any finite seconds, times before and after 1601, a cheat now
// and then), suspended games, rings, and names that need care in a text line.
// Loading it and saving again writes the same bytes.
TEST_F(StatsTest, ALongHistoryIsSavedAgainByteForByte) {
    CStats written;
    const char* const names[] = {"Anonymous Guest", "Ann=Lee", "  Two Blanks", "Zo\xEB", "Tab\tInside", "Equals=="};
    for (const char* name : names)
        written.AddPlayer(name);
    CJString wide("UNICODE-HEX<263A0041>");
    wide.DecodeHexUnicode();
    // Index 0 is Ann=Lee, the first added after the guest; the guest stays last and keeps its
    // name.
    written.GetPlayerStats(0)->m_Name = wide;                       // a name of 16-bit text
    // rand_r with a fixed seed gives the same figures on every run and touches no shared rand
    // state.
    unsigned int seed = 106;
    for (uint32_t p = 0; p < written.GetNumPlayers(); ++p) {
        written.SelectCurrentPlayer(p);
        for (const char* set : {"Brixelon Deep Realms Standard", "Kelp Realms"}) {
            written.SetActiveRoundSetName(CJString(set));
            CPlayerStatsForRoundSet* record = written.GetCurrentPlayerStats();
            for (uint32_t g = 0; g < 150; ++g) {
                CGameStats game;
                // Two games in three start at round 0; the rest, whose first draw is divisible by
                // 3, take a second draw from 0 to 119.
                game.m_StartingRoundNumber = uint32_t(rand_r(&seed)) % 3 ? 0 : uint32_t(rand_r(&seed)) % 120;
                game.m_EndingRoundNumber = uint32_t(rand_r(&seed)) % 120;
                game.m_BricksDestroyed = uint32_t(rand_r(&seed));
                // Unsigned multiplication wraps modulo 2^32, which is well defined, so large draws
                // still give a valid value.
                game.m_PointsScored = uint32_t(rand_r(&seed)) * 3u;     // past 2^31 too
                uint32_t bits;
                // One draw shifted left by one, XORed with another, can set every bit including
                // the sign; an exponent field of all ones would be infinity or NaN, so those are
                // drawn again.
                do
                    bits = uint32_t(rand_r(&seed)) << 1 ^ uint32_t(rand_r(&seed));
                while (((bits >> 23) & 0xFF) == 0xFF);                  // any finite float
                // memcpy moves the bits into the float without breaking aliasing rules.
                memcpy(&game.m_SecondsPlayed, &bits, sizeof(bits));
                // One time in five, when the draw is divisible by 5, the time is made negative.
                game.m_StartTime = (long long)(uint64_t(rand_r(&seed)) << 33 ^ uint64_t(rand_r(&seed)) << 2) *
                                   (rand_r(&seed) % 5 ? 1 : -1);
                game.m_EndTime = game.m_StartTime + rand_r(&seed);
                game.m_LevelOfDifficulty = uint32_t(rand_r(&seed)) % 4;
                game.m_UsedCheat = rand_r(&seed) % 7 == 0;
                game.m_GamesFinished = 1;
                record->AddToHistory(game);
                // Rounds g % 40 cover rounds 0 to 39 several times over 150 games, so later,
                // smaller counts meet the kept best; counts run from 0 to 5.
                record->RecordRingsFound(g % 40, uint32_t(rand_r(&seed)) % 6);
            }
            // Only odd-numbered players get a suspended game, in each of their two round sets.
            if (p % 2) {
                CSuspendedGameStats* suspended = new CSuspendedGameStats;
                suspended->ResetToDefault();
                suspended->m_EndingRoundNumber = p;
                suspended->m_BallsLeft = p + 1;
                suspended->m_SecondsPlayed = 0.1f * float(p);
                record->SetSuspendedGame(suspended);
            }
            record->SetLastSelectedCheckPoint(p);
            record->SetRoundWasCompleted(p * 3);
        }
    }
    // A current player other than 0 is saved so that the index itself must round-trip.
    written.SelectCurrentPlayer(2);
    ASSERT_TRUE(written.Save());
    const std::string file = ReadBytes("Stats.dat");
    ASSERT_GT(file.size(), 9u);

    CStats read;
    ASSERT_TRUE(read.Load());
    EXPECT_TRUE(read.IsSame(&written));
    ASSERT_TRUE(read.Save());
    // The compressed bytes themselves must match, so the saved form, compression included, must
    // depend only on the data.
    EXPECT_TRUE(ReadBytes("Stats.dat") == file) << "the statistics were saved differently after loading";
    EXPECT_EQ(AsciiText(read), AsciiText(written));
}

TEST_F(StatsTest, LoadingAlwaysLeavesACurrentPlayer) {
    // Each case gives the file, or none, the player count and current index expected after
    // loading, and the first player's name.
    const struct { const char* name; const char* file; uint32_t players, current; const char* first; } cases[] = {
        {"no file: the guest", nullptr, 1, 0, "Anonymous Guest"},
        {"no players: the guest", "CStats\r\n{\r\n\tCurrent Player=4\r\n}\r\n", 1, 0, "Anonymous Guest"},
        {"current past the players: the last",
         "CStats\r\n{\r\n\tPlayers=Array\r\n\t{\r\n\t\tItem Count=3\r\n"
         "\t\tPlayer=CPlayerStats\r\n\t\t{\r\n\t\t\tName=A\r\n\t\t}\r\n"
         "\t\tPlayer=CPlayerStats\r\n\t\t{\r\n\t\t\tName=B\r\n\t\t}\r\n"
         "\t\tPlayer=CPlayerStats\r\n\t\t{\r\n\t\t\tName=Guest\r\n\t\t}\r\n"
         "\t}\r\n\tCurrent Player=7\r\n}\r\n", 3, 2, "A"},
    };
    for (const auto& c : cases) {
        unlink("Stats.dat");
        if (c.file)
            WriteBytes("Stats.dat", c.file);                    // plain text, as a hand edit leaves it
        CStats stats;
        // Load reports true whenever a file was read, even when it had to repair it.
        EXPECT_EQ(stats.Load(), c.file != nullptr) << c.name;
        ASSERT_EQ(stats.GetNumPlayers(), c.players) << c.name;
        EXPECT_EQ(stats.GetCurrentPlayerIndex(), c.current) << c.name;
        EXPECT_STREQ(stats.GetPlayerStats(0)->m_Name.GetCharPtr(), c.first) << c.name;
        // Every case leaves the first player on Normal, whether it was made as the guest or read
        // without a difficulty.
        EXPECT_EQ(stats.GetPlayerStats(0)->m_LastSelectedDifficulty, uint32_t(kDifficultyNormal)) << c.name;
    }
}

// An array cut short (fewer entries than its count) or an entry without its
// record leaves empty places in what was read: loading drops them and keeps
// every player, record and game that is there.
TEST_F(StatsTest, EmptyPlacesADamagedFileLeavesAreDropped) {
    // Ann has a round-set array counting 2 with one record, and a games array counting 3 holding
    // one empty entry and one game of 900 points.
    const std::string player = "\t\tPlayer=CPlayerStats\r\n\t\t{\r\n\t\t\tName=Ann\r\n"
                               "\t\t\tStats For Round Sets=Array\r\n\t\t\t{\r\n\t\t\t\tItem Count=2\r\n"
                               "\t\t\t\tRound Set=CPlayerStatsForRoundSet\r\n\t\t\t\t{\r\n"
                               "\t\t\t\t\tRound Set Name=Kelp Realms\r\n"
                               "\t\t\t\t\tAll Games Played=Array\r\n\t\t\t\t\t{\r\n\t\t\t\t\t\tItem Count=3\r\n"
                               "\t\t\t\t\t\tGame Stats=\r\n"
                               "\t\t\t\t\t\tGame Stats=CGameStats\r\n\t\t\t\t\t\t{\r\n"
                               "\t\t\t\t\t\t\tPoints Scored=900\r\n\t\t\t\t\t\t}\r\n"
                               "\t\t\t\t\t}\r\n\t\t\t\t}\r\n\t\t\t}\r\n\t\t}\r\n";
    const std::string guest = "\t\tPlayer=CPlayerStats\r\n\t\t{\r\n\t\t\tName=Guest\r\n\t\t}\r\n";
    // The third case reads no player at all, so loading adds the guest, leaving 1.
    const struct { const char* name; std::string players; uint32_t count; } cases[] = {
        {"fewer players than the count", "\t\tItem Count=4\r\n" + player + guest, 2},
        {"a player without a record", "\t\tItem Count=3\r\n\t\tPlayer=\r\n" + player + guest, 2},
        {"no player at all", "\t\tItem Count=2\r\n\t\tPlayer=\r\n", 1},
    };
    for (const auto& c : cases) {
        // Current Player is 1 in every case; with only the guest left it must be brought within
        // range, as the check below tests.
        WriteBytes("Stats.dat", "CStats\r\n{\r\n\tPlayers=Array\r\n\t{\r\n" + c.players +
                                    "\t}\r\n\tCurrent Player=1\r\n}\r\n");
        CStats stats;
        EXPECT_TRUE(stats.Load()) << c.name;
        ASSERT_EQ(stats.GetNumPlayers(), c.count) << c.name;
        for (uint32_t i = 0; i < stats.GetNumPlayers(); ++i) {
            CPlayerStats* read = stats.GetPlayerStats(i);
            ASSERT_NE(read, nullptr) << c.name;
            for (uint32_t r = 0; r < read->GetNumRoundSets(); ++r) {
                ASSERT_NE(read->m_StatsForRoundSets[r], nullptr) << c.name;
                for (uint32_t g = 0; g < read->m_StatsForRoundSets[r]->GetNumGamesPlayed(); ++g)
                    ASSERT_NE(read->m_StatsForRoundSets[r]->GetGamePlayed(g), nullptr) << c.name;
            }
        }
        EXPECT_LT(stats.GetCurrentPlayerIndex(), stats.GetNumPlayers()) << c.name;
        if (c.count == 2) {
            CPlayerStats* ann = stats.GetPlayerStats(0);
            EXPECT_STREQ(ann->m_Name.GetCharPtr(), "Ann") << c.name;
            EXPECT_STREQ(stats.GetPlayerStats(1)->m_Name.GetCharPtr(), "Guest") << c.name;
            CPlayerStatsForRoundSet* record = ann->GetStatsForRoundSet(CJString("Kelp Realms"));
            // The round-set array counted 2 and the games 3; only the one record and its 900-point
            // game survive.
            EXPECT_EQ(ann->GetNumRoundSets(), 1u) << c.name;
            ASSERT_EQ(record->GetNumGamesPlayed(), 1u) << c.name;
            EXPECT_EQ(record->GetGamePlayed(0)->m_PointsScored, 900u) << c.name;
        }
    }
}

TEST(Stats, PlayersAreAddedBeforeTheGuestAndDeletingKeepsTheCurrentOne) {
    CStats stats;
    stats.AddPlayer("A");
    stats.AddPlayer("Guest");                                   // before A: A is now the last
    stats.AddPlayer("B");
    auto names = [&] {
        std::string all;
        for (uint32_t i = 0; i < stats.GetNumPlayers(); ++i)
            all += std::string(i ? "," : "") + stats.GetPlayerStats(i)->m_Name.GetCharPtr();
        return all;
    };
    // Traced: A; then Guest, A; then Guest, B, A, with B current as the latest added.
    EXPECT_EQ(names(), "Guest,B,A");
    EXPECT_STREQ(stats.GetCurrentPlayer()->m_Name.GetCharPtr(), "B");
    const struct { uint32_t current, deleted, after; } cases[] = {
        {1, 1, 0},                                              // the current one: the first becomes current
        {2, 0, 1},                                              // one before it: the same player stays current
        {0, 2, 0},                                              // one after it: nothing moves
    };
    for (const auto& c : cases) {
        // P, Q, R end up as Q, R, P, the first added staying last.
        CStats table;
        for (const char* name : {"P", "Q", "R"})
            table.AddPlayer(name);
        table.SelectCurrentPlayer(c.current);
        const CJString kept = table.GetPlayerStats(c.current)->m_Name;
        table.DeletePlayerStats(c.deleted);
        EXPECT_EQ(table.GetNumPlayers(), 2u);
        EXPECT_EQ(table.GetCurrentPlayerIndex(), c.after) << c.current << " " << c.deleted;
        // A deleted current player has no name left to compare, so only the other cases check it.
        if (c.deleted != c.current) {
            EXPECT_STREQ(table.GetCurrentPlayer()->m_Name.GetCharPtr(), kept.GetCharPtr());
        }
    }
}

TEST(Stats, RingsAreKeptPerRoundAndCountAtMostFiveEach) {
    CPlayerStatsForRoundSet record;
    // Recording round 4 makes room for rounds 0 to 4; the four earlier rounds read 0.
    record.RecordRingsFound(4, 3);
    ASSERT_EQ(record.m_MostRingsFoundEachRound.GetCount(), 5u);
    for (uint32_t round = 0; round < 4; ++round)
        EXPECT_EQ(record.GetMostRingsFound(round), 0u);
    EXPECT_EQ(record.GetMostRingsFound(4), 3u);
    record.RecordRingsFound(4, 1);                              // the best stays
    EXPECT_EQ(record.GetMostRingsFound(4), 3u);
    // A round beyond the kept entries reads as 0.
    EXPECT_EQ(record.GetMostRingsFound(40), 0u);
    EXPECT_FALSE(record.GetFoundAllRings(4));

    CPlayerStatsForRoundSet capped;
    // 7 is kept as 5, so the total is 5 + 2 = 7, and round 0 counts as all found.
    capped.RecordRingsFound(0, 7);
    capped.RecordRingsFound(1, 2);
    EXPECT_EQ(capped.GetTotalRingsFound(), 7u);
    EXPECT_TRUE(capped.GetFoundAllRings(0));

    capped.SetLastSelectedCheckPoint(0);                        // unchanged: the count stays
    capped.m_ConsecutiveGameOversOnSameCheckPoint = 4;
    // Setting the same check point again keeps the count of 4; only a different one resets it.
    capped.SetLastSelectedCheckPoint(0);
    EXPECT_EQ(capped.m_ConsecutiveGameOversOnSameCheckPoint, 4u);
    capped.SetLastSelectedCheckPoint(1);
    EXPECT_EQ(capped.m_ConsecutiveGameOversOnSameCheckPoint, 0u);
}

TEST(Stats, SumsAndBestsFollowTheirOwnRules) {
    CGameStats a, b;
    a.m_StartingRoundNumber = 3;    b.m_StartingRoundNumber = 9;
    a.m_EndingRoundNumber = 12;     b.m_EndingRoundNumber = 7;
    a.m_PointsScored = 500;         b.m_PointsScored = 900;
    a.m_BallsLost = 4;              b.m_BallsLost = 1;
    a.m_SecondsPlayed = 60.0f;      b.m_SecondsPlayed = 30.5f;
    a.m_LevelOfDifficulty = 1;      b.m_LevelOfDifficulty = 3;
    b.m_UsedCheat = true;
    a.m_StartTime = 111;            b.m_StartTime = 222;
    a.m_GamesFinished = 1;          b.m_GamesFinished = 1;
    CGameStats sum, best;
    sum.Copy(&a);
    best.Copy(&a);
    sum.Add(b);
    best.SetBest(b);
    const struct { const char* field; uint64_t sum, best; } cases[] = {
        {"Starting Round Number", sum.m_StartingRoundNumber, best.m_StartingRoundNumber},
        {"Ending Round Number", sum.m_EndingRoundNumber, best.m_EndingRoundNumber},
        {"Points Scored", sum.m_PointsScored, best.m_PointsScored},
        {"Balls Lost", sum.m_BallsLost, best.m_BallsLost},
        {"Seconds Played x2", uint64_t(sum.m_SecondsPlayed * 2), uint64_t(best.m_SecondsPlayed * 2)},
        {"Level Of Difficulty", sum.m_LevelOfDifficulty, best.m_LevelOfDifficulty},
        {"Used Cheat", sum.m_UsedCheat, best.m_UsedCheat},
        {"Start Time", uint64_t(sum.m_StartTime), uint64_t(best.m_StartTime)},
        {"Games Finished", sum.m_GamesFinished, best.m_GamesFinished},
    };
    // Worked from a and b: starting rounds 3 and 9 give 0 both ways; ending rounds 12 and 7 give
    // 12; points 1400 summed, 900 best; balls lost 5 and 4; seconds 90.5 and 60 doubled to 181 and
    // 120; difficulty 0 summed, 3 best; start time stays a's 111; games 1 + 1 = 2 in both.
    const uint64_t expected[][2] = {{0, 0}, {12, 12}, {1400, 900}, {5, 4}, {181, 120}, {0, 3}, {1, 1}, {111, 111}, {2, 2}};
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        EXPECT_EQ(cases[i].sum, expected[i][0]) << cases[i].field;
        EXPECT_EQ(cases[i].best, expected[i][1]) << cases[i].field;
    }
    // The stored ending round 12 is shown one higher, as 13.
    EXPECT_STREQ(a.GetEndingRoundNumberAsString().GetCharPtr(), "13");
    EXPECT_EQ(CStats::GetDifficultyNumber(CStats::GetDifficultyName(kDifficultyInsane)), uint32_t(kDifficultyInsane));
    // A name in another case does not match, and the lookup falls back to Normal.
    EXPECT_EQ(CStats::GetDifficultyNumber(CJString("insane")), uint32_t(kDifficultyNormal));  // case counts

    CPlayerStatsForRoundSet record;                             // equal points are not better
    a.m_LevelOfDifficulty = b.m_LevelOfDifficulty = 2;
    b.m_PointsScored = a.m_PointsScored;
    record.AddToHistory(a);
    record.AddToHistory(b);
    // Both games are 500 points on difficulty 2: neither beats 500, both beat 499, and none is on
    // difficulty 1.
    EXPECT_EQ(record.GetNumberOfScoresBetterThan(500, 2), 0u);
    EXPECT_EQ(record.GetNumberOfScoresBetterThan(499, 2), 2u);
    EXPECT_EQ(record.GetNumberOfScoresBetterThan(499, 1), 0u);
}

// The high-score rank counts every player's better games of the difficulty in
// the active round set; the personal rank only the current player's.
TEST(Stats, TheRankCountsEveryPlayersBetterGamesOfTheDifficultyInTheActiveSet) {
    CStats stats;
    stats.AddPlayer("A");
    stats.AddPlayer("B");
    // Every game below goes into the active round set except the one placed in another set on
    // purpose.
    const CJString set = stats.GetActiveRoundSetName();
    auto play = [&](uint32_t player, uint32_t points, uint32_t difficulty) {
        CGameStats game;
        game.m_PointsScored = points;
        game.m_LevelOfDifficulty = difficulty;
        stats.GetPlayerStats(player)->GetStatsForRoundSet(set)->AddToHistory(game);
    };
    play(0, 900, 2);
    play(1, 800, 2);
    play(1, 700, 2);                                            // equal to the score: not better
    play(1, 5000, 1);                                           // another difficulty
    CGameStats elsewhere;                                       // another round set
    elsewhere.m_PointsScored = 9999;
    elsewhere.m_LevelOfDifficulty = 2;
    stats.GetPlayerStats(0)->GetStatsForRoundSet(CJString("Some Other Set"))->AddToHistory(elsewhere);
    // Traced for 850: only A's 900 beats it, so rank 2; A's own rank is 2, B's 1 since 800 does
    // not beat 850. The 9999 elsewhere and the 5000 on difficulty 1 never count.
    const struct { uint32_t points, rank, personalOfA, personalOfB; } cases[] = {
        {700, 3, 2, 2},
        {850, 2, 2, 1},
        {1000, 1, 1, 1},
    };
    for (const auto& c : cases) {
        // Adding 1 turns the count of better games into a rank.
        EXPECT_EQ(stats.GetNumberOfScoresBetterThan(c.points, 2) + 1, c.rank) << c.points;
        EXPECT_EQ(stats.GetPlayerStats(0)->GetStatsForRoundSet(set)->GetNumberOfScoresBetterThan(c.points, 2) + 1,
                  c.personalOfA) << c.points;
        EXPECT_EQ(stats.GetPlayerStats(1)->GetStatsForRoundSet(set)->GetNumberOfScoresBetterThan(c.points, 2) + 1,
                  c.personalOfB) << c.points;
    }
}
