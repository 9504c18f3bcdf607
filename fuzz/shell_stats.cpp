// "Stats.dat" from outside: the input is the file in the working folder (the
// preferences folder), as it stands when the first byte is even, inside a
// compression record written by the file layer when it is odd. The statistics
// are loaded as the program loads them, with the two repairs; then, for every
// player, the records of each round set of the list and of the active set are
// looked at, rings asked for at the rounds around the end of each record's
// array, every score of the histories ranked on each difficulty, and the
// statistics window's pages (the players and the high-score lists) built.
// What was read is saved as the game saves it and read back with every
// player, record and game; saved and read once more, it writes the same text.
//
// The round-set list is the sample data's, in a scratch copy, so the standard
// set a first selection falls back to is there.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "drawing/FontList.h"
#include "foundation/FileBuf.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzRefusal.h"
#include "fuzz/FuzzWorkFolder.h"
#include "objects/ObjectStream.h"
#include "shell/RoundSetList.h"
#include "shell/Stats.h"
#include "shell/StatsDisplayWindow.h"
#include "windows/JWindow.h"

namespace {

const size_t kMaxFile = 0x10000;                        // a longer file adds nothing new
const uint32_t kMostPlayersLookedAt = 64;               // each player costs the same: more add nothing new
const uint32_t kMostRecordsLookedAt = 64;

// Reachable from here while the file is read, so a refusal abandons nothing.
CStats* g_pStats = nullptr;
CStats* g_pReadBack = nullptr;
CStatsDisplayWindow* g_pWindow = nullptr;
CRoundSetList* g_pSets = nullptr;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Both objects' texts as the file holds them, without the compression record.
bool SameText(const CStats* a, const CStats* b) {
    CMemFileBuf* x = new CMemFileBuf;
    CMemFileBuf* y = new CMemFileBuf;
    CObjectStream first, second;
    first.Open(x, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    second.Open(y, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    a->WriteAscii(&first, true);
    b->WriteAscii(&second, true);
    first.Flush();
    second.Flush();
    return x->GetLength() == y->GetLength() && std::memcmp(x->GetData(), y->GetData(), x->GetLength()) == 0;
}

void LookAtRecord(CPlayerStatsForRoundSet* record) {
    const uint32_t count = record->m_MostRingsFoundEachRound.GetCount();
    Require(record->GetTotalRingsFound() <= uint64_t(count) * CPlayerStatsForRoundSet::kRingsPerRound);
    const uint32_t rounds[] = {0, count - 1, count, count + 1, 0x7FFFFFFFu, 0xFFFFFFFFu};
    for (uint32_t round : rounds) {
        const uint32_t rings = record->GetMostRingsFound(round);
        Require(round < count || rings == 0);
        Require(record->GetFoundAllRings(round) == (rings >= CPlayerStatsForRoundSet::kRingsPerRound));
        volatile bool completed = record->GetWasRoundCompleted(round);
        (void)completed;
    }
    record->RecordRingsFound(count, 1);                 // one round past the end
    Require(record->m_MostRingsFoundEachRound.GetCount() == count + 1);
    for (uint32_t g = 0; g < record->GetNumGamesPlayed(); ++g) {
        const CGameStats* game = record->GetGamePlayed(g);
        Require(game != nullptr);
        volatile uint32_t better = record->GetNumberOfScoresBetterThan(game->m_PointsScored, game->m_LevelOfDifficulty);
        (void)better;
        volatile uint32_t text = game->GetStartingRoundNumberAsString().GetLen() +
                                 game->GetEndingRoundNumberAsString().GetLen();
        (void)text;
    }
    Require(record->GetNumberOfScoresBetterThan(0xFFFFFFFFu, kDifficultyNormal) == 0);
}

// The scores of every history ranked against every player's, on each difficulty.
void RankScores(CStats* stats) {
    const uint32_t players = stats->GetNumPlayers() < kMostPlayersLookedAt ? stats->GetNumPlayers()
                                                                            : kMostPlayersLookedAt;
    for (uint32_t p = 0; p < players; ++p) {
        CPlayerStatsForRoundSet* record = stats->GetPlayerStats(p)->GetStatsForRoundSet(-1);
        for (uint32_t g = 0; g < record->GetNumGamesPlayed() && g < kMostRecordsLookedAt; ++g)
            for (uint32_t difficulty = 0; difficulty <= kDifficultyInsane + 1; ++difficulty) {
                const uint32_t points = record->GetGamePlayed(g)->m_PointsScored;
                const uint32_t better = stats->GetNumberOfScoresBetterThan(points, difficulty);
                Require(better <= stats->GetNumberOfScoresBetterThan(points ? points - 1 : 0, difficulty));
                volatile const char* name = CStats::GetDifficultyName(difficulty).GetCharPtr();
                (void)name;
            }
    }
}

// The statistics window over the players' active-set records: the players'
// page holds a line per player, the high-score page one per game played.
void BuildPages(CStats* stats, const uint8_t* data, size_t size) {
    uint32_t games = 0;
    for (uint32_t p = 0; p < stats->GetNumPlayers(); ++p)
        games += stats->GetPlayerStats(p)->GetStatsForRoundSet(-1)->GetNumGamesPlayed();
    CPlayerStatsForRoundSet* current = stats->GetCurrentPlayerStats();
    CGameStats* entry = current->GetNumGamesPlayed() ? current->GetGamePlayed(current->GetNumGamesPlayed() - 1)
                                                     : nullptr;
    const int32_t difficulty = entry ? int32_t(entry->m_LevelOfDifficulty) : -1;
    const CJString text("Your score of 1,000 ranks number 1 in the high scores list.");
    g_pWindow = new CStatsDisplayWindow(nullptr, difficulty, entry, entry ? &text : nullptr);
    Require(g_pWindow->GetPage(0)->GetNumLines() == stats->GetNumPlayers());
    Require(g_pWindow->GetPage(1)->GetNumLines() == games);
    for (uint32_t i = 0; i < CStatsDisplayWindow::kPageCount; ++i) {
        const CStatsListWindow* page = g_pWindow->GetPage(i);
        for (uint32_t line = 0; line < page->GetNumLines(); ++line)
            Require(page->GetLineData(line) < stats->GetNumPlayers());
    }
    (void)data;
    (void)size;
    delete g_pWindow;
    g_pWindow = nullptr;
}

void ReadStats(const uint8_t* data, size_t size) {
    BrixFuzz::EnterWorkFolder();
    BrixFuzz::RemoveWorkFiles("", "Stats.dat");
    Require(BrixFuzz::WriteWorkFile("Stats.dat", data + 1, size - 1, data[0] & 1));
    g_pStats = new CStats;
    g_pStats->Load();
    Require(g_pStats->GetNumPlayers() >= 1);
    Require(g_pStats->GetCurrentPlayerIndex() < g_pStats->GetNumPlayers());
    CStats::Replace(g_pStats);

    const uint32_t players = g_pStats->GetNumPlayers() < kMostPlayersLookedAt ? g_pStats->GetNumPlayers()
                                                                               : kMostPlayersLookedAt;
    for (uint32_t p = 0; p < players; ++p) {
        CPlayerStats* player = g_pStats->GetPlayerStats(p);
        Require(player != nullptr);
        g_pStats->SelectCurrentPlayer(p);
        for (uint32_t set = 0; set < g_pSets->GetNumItems(); ++set)
            Require(player->GetStatsForRoundSet(int(set)) != nullptr);
        Require(player->GetStatsForRoundSet(-1) == g_pStats->GetCurrentPlayerStats());
        for (uint32_t r = 0; r < player->GetNumRoundSets() && r < kMostRecordsLookedAt; ++r)
            LookAtRecord(player->m_StatsForRoundSets[r]);
    }
    g_pStats->SelectCurrentPlayer(0);
    RankScores(g_pStats);
    BuildPages(g_pStats, data, size);

    // Saved as the game saves it and read back: every player, record and game
    // is there again. A text left empty whose default is not ("Ship Art=") is
    // written as no line and so reads back as its default: from then on a save
    // read back is the same.
    Require(g_pStats->Save());
    g_pReadBack = new CStats;
    Require(g_pReadBack->Load());
    Require(g_pReadBack->GetNumPlayers() == g_pStats->GetNumPlayers());
    for (uint32_t p = 0; p < g_pStats->GetNumPlayers(); ++p) {
        const CPlayerStats* saved = g_pStats->GetPlayerStats(p);
        const CPlayerStats* read = g_pReadBack->GetPlayerStats(p);
        Require(read->GetNumRoundSets() == saved->GetNumRoundSets());
        for (uint32_t r = 0; r < saved->GetNumRoundSets(); ++r)
            Require(read->m_StatsForRoundSets[r]->GetNumGamesPlayed() ==
                    saved->m_StatsForRoundSets[r]->GetNumGamesPlayed());
    }
    Require(g_pReadBack->Save());
    CStats::Replace(g_pReadBack);
    delete g_pStats;
    g_pStats = g_pReadBack;
    g_pReadBack = new CStats;
    Require(g_pReadBack->Load());
    Require(SameText(g_pStats, g_pReadBack));
}

void Clean() {
    CStats::Replace(nullptr);
    delete g_pWindow;
    g_pWindow = nullptr;
    delete g_pStats;
    g_pStats = nullptr;
    delete g_pReadBack;
    g_pReadBack = nullptr;
    BrixFuzz::LeaveWorkFolder();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!BrixFuzz::MakeScratchDataFolderNamed("brix-fuzz-stats", true) ||
        !BrixFuzz::MakeWorkFolder("brix-fuzz-stats-work"))
        std::abort();
    FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    const int medium = FontList.Find("Fonts/Medium");
    if (medium >= 0)
        CJWindow::pGlobalSystemFont = FontList.GetObject(uint32_t(medium));
    g_pSets = new CRoundSetList;
    g_pSets->BuildObjectList("Round Sets", "Resources", 0);
    g_pSets->DoDelayedSetupNowIfNotDoneAlready();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxFile)
        return 0;
    BrixFuzz::RunPlayerFile([&] { ReadStats(data, size); }, Clean);
    return 0;
}
