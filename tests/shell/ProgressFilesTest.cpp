// The files of the player's progress: "Stats.dat", the round-set summaries in
// "Roundsets.dat" and a player's own round set. A damaged file is kept aside,
// never overwritten; a failed write keeps the old file and tells the player
// once; a save killed at any moment leaves the old file or the new one.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/common/KilledSave.h"
#include "foundation/EngineNotices.h"
#include "foundation/File.h"
#include "objects/ObjectSaveHooks.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/RoundSetSummary.h"
#include "shell/Stats.h"
#include "tests/foundation/ChildProcess.h"
#include "tests/shell/RoundSetFixture.h"

namespace {

// Counts the warnings shown to the player.
class CCountingNotices : public CEngineNotices {
public:
    void ShowWarningMessage(const char* text) override {
        ++m_Warnings;
        m_Last = text;
    }
    void ShowDamagedFileMessage(const char*) override { ++m_DamagedFiles; }
    int         m_Warnings = 0;
    int         m_DamagedFiles = 0;                 // files set aside, told apart from the warnings
    std::string m_Last;
};

// Statistics of the given players, the guest last.
void MakePlayers(CStats* stats, int players) {
    stats->ResetToDefault();
    stats->AddPlayer("Anonymous Guest");
    for (int i = 0; i < players; ++i)
        stats->AddPlayer(("Player " + std::to_string(i)).c_str());
}

// The ways a good compressed file is broken.
std::string Broken(const std::string& good, int how) {
    std::string bad = good;
    switch (how) {
    case 0: return good.substr(0, 1);                                   // the record's mark only
    case 1: return good.substr(0, 9);                                   // sizes cut
    case 2: return good.substr(0, good.size() / 2);                     // data cut in half
    case 3: return good.substr(0, good.size() - 1);                     // the last byte missing
    case 4: bad[good.size() / 2] = char(bad[good.size() / 2] ^ 0x5A); return bad;   // a byte changed
    case 5: bad[5] = char(bad[5] + 7); return bad;                      // a wrong uncompressed size
    case 6: bad[1] = char(0xFF); bad[2] = char(0xFF); bad[3] = char(0xFF); bad[4] = char(0x7F); return bad;  // a huge size
    default: return std::string(good.size(), '\xEE');                  // not a record and not text
    }
}
const int kBreakings = 8;

} // namespace

class ProgressFilesTest : public RoundSetFixture {
protected:
    void SetUp() override {
        RoundSetFixture::SetUp();
        m_pPreviousNotices = SetEngineNotices(&m_Notices);
    }
    void TearDown() override {
        SetEngineNotices(m_pPreviousNotices);
        RoundSetFixture::TearDown();
    }
    CCountingNotices m_Notices;
    CEngineNotices*  m_pPreviousNotices = nullptr;
};

TEST_F(ProgressFilesTest, ADamagedStatisticsFileIsKeptAsideAndTheNextSaveLeavesIt) {
    CStats written;
    MakePlayers(&written, 3);
    ASSERT_TRUE(written.Save());
    const std::string good = ReadBytes("Stats.dat");
    ASSERT_EQ(good[0], 1);
    for (int how = 0; how < kBreakings; ++how) {
        unlink("Stats.dat.damaged");
        const std::string bad = Broken(good, how);
        WriteBytes("Stats.dat", bad);
        CStats read;
        EXPECT_FALSE(read.Load()) << how;
        EXPECT_EQ(read.GetNumPlayers(), 1u) << how;                    // the defaults: the guest alone
        EXPECT_EQ(ReadBytes("Stats.dat.damaged"), bad) << how;
        ASSERT_TRUE(read.Save());
        EXPECT_EQ(ReadBytes("Stats.dat.damaged"), bad) << how;         // never overwritten
        CStats again;
        EXPECT_TRUE(again.Load()) << how;
    }
    // A second damaged file finds the first one's name taken.
    WriteBytes("Stats.dat", "\x01garbage");
    CStats read;
    EXPECT_FALSE(read.Load());
    EXPECT_EQ(ReadBytes("Stats.dat.damaged.2"), "\x01garbage");
    EXPECT_EQ(m_Notices.m_Warnings, 0);
    EXPECT_EQ(m_Notices.m_DamagedFiles, kBreakings + 1);     // each file set aside is told once
}

TEST_F(ProgressFilesTest, ADamagedSummaryFileGivesAnEmptyCacheAndIsKeptAside) {
    CRoundSetInfoCache written;
    written.GetInfoForRoundSet(IndexOf("Kelp"));
    ASSERT_TRUE(written.Save());
    const std::string good = ReadBytes("Roundsets.dat");
    for (int how = 0; how < kBreakings; ++how) {
        unlink("Roundsets.dat.damaged");
        const std::string bad = Broken(good, how);
        WriteBytes("Roundsets.dat", bad);
        CRoundSetInfoCache read;
        EXPECT_FALSE(read.Load()) << how;
        EXPECT_EQ(read.GetNumItems(), 0u) << how;
        EXPECT_EQ(ReadBytes("Roundsets.dat.damaged"), bad) << how;
    }
}

TEST_F(ProgressFilesTest, AFailedWriteKeepsTheOldFileAndTellsThePlayerOnce) {
    CStats stats;
    MakePlayers(&stats, 2);
    ASSERT_TRUE(stats.Save());
    CRoundSetInfoCache cache;
    cache.GetInfoForRoundSet(IndexOf("Kelp"));
    ASSERT_TRUE(cache.Save());
    const std::string oldStats = ReadBytes("Stats.dat");
    const std::string oldCache = ReadBytes("Roundsets.dat");
    // A full disk: many more players and sets than the room left.
    MakePlayers(&stats, 300);
    for (int i = 0; i < 300; ++i) {
        CRoundSetInfoCacheItem* item = cache.GetInfoForRoundSet(IndexOf("Kelp"));
        item->m_DisplayName = std::string(200, char('a' + i % 26)).c_str();
        CRoundSetInfoCacheItem* more = new CRoundSetInfoCacheItem;
        more->ResetToDefault();
        more->m_FileName = ("Set " + std::to_string(i)).c_str();
        cache.m_RoundSets.Add(more);
    }
    const int result = RunInChild([&] {
        LimitFileSize(oldStats.size() + oldCache.size() + 64);
        int failures = 0;
        failures += stats.Save() ? 0 : 1;
        failures += cache.Save() ? 0 : 1;
        failures += stats.Save() ? 0 : 1;
        return failures * 10 + m_Notices.m_Warnings;
    });
    EXPECT_EQ(result, 31);                                  // three failures, one warning
    EXPECT_EQ(ReadBytes("Stats.dat"), oldStats);
    EXPECT_EQ(ReadBytes("Roundsets.dat"), oldCache);
    CStats read;
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.GetNumPlayers(), 3u);
}

// A player's own set grown past the room left on the disk: its save fails and
// the set's file stays as it was.
TEST_F(ProgressFilesTest, AFailedWriteOfAPlayersSetKeepsItsOldFile) {
    ASSERT_TRUE(CFile::CreateFolderRecursive("./Rounds", kFileNativePath));
    CRoundSetUserMade* set = new CRoundSetUserMade;
    set->ResetToDefault();
    set->CreateStartingTemplate();
    m_pSets->AddObjectToList(set, "./Rounds/Mine");
    ASSERT_TRUE(SaveObjectProperties(set));
    const std::string old = ReadBytes("Rounds/Mine.BrixelonDR");
    ASSERT_FALSE(old.empty());
    const int result = RunInChild([&] {
        for (uint32_t i = 0; i < 40; ++i)
            set->Insert(set->GetNumItems(), nullptr);
        set->m_Author = std::string(5000, 'w').c_str();
        LimitFileSize(old.size() + 16);
        return SaveObjectProperties(set) ? 1 : 0;
    });
    EXPECT_EQ(result, 0);                                   // the save said it failed
    EXPECT_EQ(ReadBytes("Rounds/Mine.BrixelonDR"), old);
    CRoundSetUserMade read;
    ASSERT_TRUE(read.ReadAscii("Rounds/Mine.BrixelonDR", kFileCompressed | kFileNativePath));
    EXPECT_EQ(read.GetNumItems(), CRoundSetUserMade::kStartingRounds);
}

namespace {

// Saves in a child over and over until killed at a random moment; the file
// then reads as one of the versions saved. Some of the kills fall inside a
// save's writing.
template <class Save, class Check>
void KillDuringSaves(const char* what, const char* file, Save save, Check check) {
    unsigned int seed = 87;
    int inside = 0;
    KillFellInsideTheSave(file);                        // none left from before
    for (int kill = 0; kill < 100; ++kill) {
        fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 0;; ++round)
                if (!save(round))
                    _exit(3);
        }
        // Every other kill is aimed at a save, the rest fall anywhere in the loop.
        if (kill % 2) {
            EXPECT_TRUE(WaitUntilASaveBegins(file)) << what << ": no save began";
        }
        usleep(useconds_t(rand_r(&seed) % (kill % 2 ? 200 : 3000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << what << ": the child stopped by itself, code " << WEXITSTATUS(status);
        inside += KillFellInsideTheSave(file);
        ASSERT_TRUE(check()) << what << ": kill " << kill;
    }
    EXPECT_GT(inside, 0) << what << ": no kill fell inside a save";
}

} // namespace

class ProgressFilesKillTest : public ProgressFilesTest {};

TEST_F(ProgressFilesKillTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    CStats stats;
    MakePlayers(&stats, 1);
    ASSERT_TRUE(stats.Save());
    KillDuringSaves("Stats.dat", "Stats.dat",
                    [&](int round) {
                        MakePlayers(&stats, 1 + round % 13);
                        return stats.Save();
                    },
                    [&] {
                        CStats read;
                        return read.Load() && read.GetNumPlayers() >= 2 && read.GetNumPlayers() <= 14;
                    });

    CRoundSetInfoCache cache;
    cache.GetInfoForRoundSet(IndexOf("Kelp"));
    ASSERT_TRUE(cache.Save());
    KillDuringSaves("Roundsets.dat", "Roundsets.dat",
                    [&](int round) {
                        cache.GetInfoForRoundSet(IndexOf("Kelp"))->m_TotalRoundsInSet = uint32_t(round);
                        return cache.Save();
                    },
                    [&] {
                        CRoundSetInfoCache read;
                        return read.Load() && read.GetNumItems() == 1;
                    });

    ASSERT_TRUE(CFile::CreateFolderRecursive("./Rounds", kFileNativePath));
    CRoundSetUserMade* set = new CRoundSetUserMade;
    set->ResetToDefault();
    set->CreateStartingTemplate();
    m_pSets->AddObjectToList(set, "./Rounds/Mine");
    ASSERT_TRUE(SaveObjectProperties(set));
    KillDuringSaves("a player's set", "Rounds/Mine.BrixelonDR",
                    [&](int round) {
                        set->m_Author = ("Author " + std::to_string(round)).c_str();
                        return SaveObjectProperties(set);
                    },
                    [&] {
                        CRoundSetUserMade read;
                        return read.ReadAscii("Rounds/Mine.BrixelonDR", kFileCompressed | kFileNativePath) &&
                               read.GetNumItems() == CRoundSetUserMade::kStartingRounds;
                    });
}

// ---- The round-set summaries ---------------------------------------------------------------

TEST_F(ProgressFilesTest, AFirstRunLoadsEverySetOnceAndTheNextRunReadsNoSet) {
    WriteBytes("Rounds/Lagoon.BrixelonDR", "CRoundSetUserMade\r\n{\r\n\tDisplay Name=Lagoon\r\n\tRound List=Array\r\n"
                                           "\t{\r\n\t\tRound=CBrickLayout\r\n\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n");
    Rebuild();
    {
        CRoundSetInfoCache cache;
        EXPECT_FALSE(cache.Load());                         // no file: empty
        for (uint32_t i = 0; i < m_pSets->GetNumItems(); ++i)
            cache.GetInfoForRoundSet(i);
        for (uint32_t i = 0; i < m_pSets->GetNumItems(); ++i)
            EXPECT_TRUE(m_pSets->ObjectIsLoaded(i)) << i;
        ASSERT_TRUE(cache.Save());
    }
    Rebuild();                                              // the next run
    CRoundSetInfoCache cache;
    ASSERT_TRUE(cache.Load());
    const struct { const char* set; const char* name; int rank; uint32_t rounds; } cases[] = {
        {"Brixelon Deep Realms Standard", "Brixelon Deep Realms Standard", 1, 3},
        {"Kelp", "Kelp Forest", 50, 2},
        {"./Rounds/Lagoon", "Lagoon", 100, 1},
    };
    for (const auto& c : cases) {
        const CRoundSetInfoCacheItem* item = cache.GetInfoForRoundSet(IndexOf(c.set));
        EXPECT_STREQ(item->m_DisplayName.GetCharPtr(), c.name) << c.set;
        EXPECT_EQ(item->m_SortRank, c.rank) << c.set;
        EXPECT_EQ(item->m_TotalRoundsInSet, c.rounds) << c.set;
    }
    // The player's own sets are read as they are listed, to find a damaged one; no shipped set is read.
    for (uint32_t i = 0; i < m_pSets->GetNumItems(); ++i)
        EXPECT_EQ(m_pSets->ObjectIsLoaded(i), m_pSets->IsUserMade(i)) << i;
    EXPECT_EQ(cache.GetNumItems(), 3u);

    // A name changed outside the game shows once the set is loaded again.
    WriteBytes("Resources/Round Sets/Kelp.BrixelonDR", ShippedSet({"Rounds/Wreck"}, "\tDisplay Name=Kelp Again\r\n"));
    ForgetFolderListings();
    const uint32_t kelp = IndexOf("Kelp");
    EXPECT_STREQ(cache.GetInfoForRoundSet(kelp)->m_DisplayName.GetCharPtr(), "Kelp Forest");
    m_pSets->GetObject(kelp);
    EXPECT_STREQ(cache.GetInfoForRoundSet(kelp)->m_DisplayName.GetCharPtr(), "Kelp Again");
    EXPECT_EQ(cache.GetInfoForRoundSet(kelp)->m_TotalRoundsInSet, 1u);
}

TEST_F(ProgressFilesTest, SetsOfTheSameFileNameShareOneSummary) {
    WriteBytes("Rounds/Kelp.BrixelonDR", "CRoundSetUserMade\r\n{\r\n\tDisplay Name=My Kelp\r\n\tRound List=Array\r\n"
                                         "\t{\r\n\t\tRound=CBrickLayout\r\n\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n");
    Rebuild();
    CRoundSetInfoCache cache;
    CRoundSetInfoCacheItem* mine = cache.GetInfoForRoundSet(IndexOf("./Rounds/Kelp"));
    EXPECT_EQ(cache.GetInfoForRoundSet(IndexOf("Round Sets/Kelp")), mine);
    EXPECT_EQ(cache.GetNumItems(), 1u);
    EXPECT_EQ(cache.GetInfoForRoundSet(CJString("KELP")), mine);
}
