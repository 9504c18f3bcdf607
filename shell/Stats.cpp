/*
 * Keeps the game's statistics as a tree of reflected objects: CStats holds the players, each
 * player holds a record per round set, and each record holds the game history, career totals and
 * bests, a suspended game and the rings found per round. The properties registered in the
 * AddProperties methods drive reading and writing of Stats.dat. Instance builds the statistics in
 * static storage, loads them once and registers an exit hook that saves and destroys them. Closing
 * a game folds it into the player's and everyone's totals and bests, and a replacement set through
 * Replace takes over what Instance returns.
 */
#include "shell/Stats.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "foundation/DamagedFiles.h"
#include "foundation/File.h"
#include "foundation/LocalizedText.h"
#include "foundation/PathUtils.h"
#include "framework/EventPump.h"
#include "objects/ArrayProperty.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/ProgramInfo.h"
#include "objects/StringProperty.h"
#include "foundation/EngineNotices.h"
#include "shell/RoundSetList.h"
#include "shell/RoundSetSummary.h"

int PointsDisplayMultiplier = 1;

namespace {

typedef CTemplateValueProperty<float> CFloatProperty;
typedef CTemplateValueProperty<long long, CStringSLongLongConverter> CTimeProperty;

CTranslatedJString EasyString("Easy", "a level of difficulty");
CTranslatedJString NormalString("Normal", "a level of difficulty");
CTranslatedJString HardString("Hard", "a level of difficulty");
CTranslatedJString InsaneString("Insane", "a level of difficulty");
CTranslatedJString GuestString("Anonymous Guest", "the player of a first run");
CTranslatedJString FailedSaveString("Your progress could not be saved in \"%s\": the disk may be full or the folder "
                                    "may not be writable.  The last saved copy is kept.",
                                    "a file of the player's progress could not be written");

// Set by the first failed-save warning, so later failures stay silent until
// ForgetReportedFailedSave clears it.
bool s_ToldFailedSave = false;

// Indexed by difficulty number; this order defines the numbers used by GetDifficultyName and
// GetDifficultyNumber.
const CJString* const kDifficultyNames[] = {&EasyString, &NormalString, &HardString, &InsaneString};
const uint32_t kDifficultyCount = sizeof(kDifficultyNames) / sizeof(kDifficultyNames[0]);

// An editable unsigned counter of a record, 0 by default unless a default is given.
CProperty* NewUint(const char* name, unsigned offset, unsigned int defaultValue = 0) {
    return new CUintProperty(name, offset, sizeof(unsigned int), nullptr, CProperty::kEditable, defaultValue,
                             nullptr, 0, 0);
}

// An empty text, an empty array and an absent record write no line.
CProperty* NewText(const char* name, unsigned offset, const char* defaultText) {
    CProperty* text = new CJStringProperty(name, offset, sizeof(CJString), (CJString*)nullptr, CProperty::kEditable,
                                           defaultText, nullptr);
    text->SetWriteToAsciiEvenWhenEmpty(false);
    return text;
}

template <class T>
CProperty* NewArray(const char* name, unsigned offset, const char* member, CProperty* element) {
    CProperty* array = NewArrayProperty<T>(name, offset, member, element, CProperty::kEditable);
    array->SetWriteToAsciiEvenWhenEmpty(false);
    return array;
}

CProperty* NewBool(const char* name, unsigned offset) {
    return new CBoolProperty(name, offset, sizeof(bool), nullptr, CProperty::kEditable, false, nullptr);
}

// A record held by value.
CProperty* NewEmbedded(const char* name, unsigned offset, CClassInfo* classInfo) {
    // The size is always sizeof(CGameStats), which suits every embedded record registered here,
    // since each of them is a CGameStats.
    return new CObjectProperty(name, offset, sizeof(CGameStats), nullptr, classInfo, CProperty::kEditable);
}

// A record held by pointer and owned; as an array element the offset is 0.
CProperty* NewOwned(const char* name, unsigned offset, CClassInfo* classInfo) {
    CProperty* owned = new CPObjectProperty(name, offset, sizeof(CObject*), nullptr, classInfo, CProperty::kEditable,
                                            nullptr, nullptr);
    owned->SetWriteToAsciiEvenWhenEmpty(false);
    return owned;
}

template <class T>
void Larger(T* into, T value) {
    if (value > *into)
        *into = value;
}

} // namespace

// ---- One game's figures --------------------------------------------------------------

DEFINE_CLASS_INFO(CGameStats, CObject, 1.0f, false)
void CGameStats::AddProperties() {
    typedef CGameStats C;
    // The quoted names are the keys written to and read from the file.
    AddProperty2(NewUint("Starting Round Number", offsetof(C, m_StartingRoundNumber)), __FILE__, __LINE__);
    AddProperty2(NewUint("Ending Round Number", offsetof(C, m_EndingRoundNumber)), __FILE__, __LINE__);
    AddProperty2(NewUint("Bricks Destroyed", offsetof(C, m_BricksDestroyed)), __FILE__, __LINE__);
    AddProperty2(NewUint("Coins Collected", offsetof(C, m_CoinsCollected)), __FILE__, __LINE__);
    AddProperty2(NewUint("Balls Lost", offsetof(C, m_BallsLost)), __FILE__, __LINE__);
    AddProperty2(NewUint("Points Scored", offsetof(C, m_PointsScored)), __FILE__, __LINE__);
    AddProperty2(new CFloatProperty("Seconds Played", offsetof(C, m_SecondsPlayed), sizeof(float), nullptr,
                                    CProperty::kEditable, 0.0f, nullptr, 0.0f, 0.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CTimeProperty("Start Time", offsetof(C, m_StartTime), sizeof(long long), nullptr,
                                   CProperty::kEditable, 0, nullptr, 0, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CTimeProperty("End Time", offsetof(C, m_EndTime), sizeof(long long), nullptr,
                                   CProperty::kEditable, 0, nullptr, 0, 0, 0), __FILE__, __LINE__);
    AddProperty2(NewUint("Level Of Difficulty", offsetof(C, m_LevelOfDifficulty)), __FILE__, __LINE__);
    AddProperty2(NewBool("Used Cheat", offsetof(C, m_UsedCheat)), __FILE__, __LINE__);
    AddProperty2(NewUint("Games Finished", offsetof(C, m_GamesFinished)), __FILE__, __LINE__);
}

// Folds one closed game into running totals: the counts and seconds add up, the ending round keeps
// its maximum and the cheat flag stays set once set. The starting round and difficulty are zeroed,
// as totals span many games.
void CGameStats::Add(const CGameStats& game) {
    m_StartingRoundNumber = 0;
    Larger(&m_EndingRoundNumber, game.m_EndingRoundNumber);
    m_BricksDestroyed += game.m_BricksDestroyed;
    m_CoinsCollected += game.m_CoinsCollected;
    m_BallsLost += game.m_BallsLost;
    m_PointsScored += game.m_PointsScored;
    m_SecondsPlayed += game.m_SecondsPlayed;
    m_LevelOfDifficulty = 0;
    m_UsedCheat = m_UsedCheat || game.m_UsedCheat;
    m_GamesFinished += game.m_GamesFinished;
}

// Like Add, but each figure keeps its maximum, so the bests may come from different games; for
// example, 500 points in one game and 800 in another keep 800. Games finished still adds up.
void CGameStats::SetBest(const CGameStats& game) {
    m_StartingRoundNumber = 0;
    Larger(&m_EndingRoundNumber, game.m_EndingRoundNumber);
    Larger(&m_BricksDestroyed, game.m_BricksDestroyed);
    Larger(&m_CoinsCollected, game.m_CoinsCollected);
    Larger(&m_BallsLost, game.m_BallsLost);
    Larger(&m_PointsScored, game.m_PointsScored);
    Larger(&m_SecondsPlayed, game.m_SecondsPlayed);
    Larger(&m_LevelOfDifficulty, game.m_LevelOfDifficulty);
    m_UsedCheat = m_UsedCheat || game.m_UsedCheat;
    m_GamesFinished += game.m_GamesFinished;
}

CJString CGameStats::GetStartingRoundNumberAsString() const {
    CJString text;
    // Stored from zero, shown from one: round 0 prints as "1".
    text.Format("%u", m_StartingRoundNumber + 1);
    return text;
}

CJString CGameStats::GetEndingRoundNumberAsString() const {
    CJString text;
    text.Format("%u", m_EndingRoundNumber + 1);
    return text;
}

DEFINE_CLASS_INFO(CSuspendedGameStats, CGameStats, 1.0f, false)
void CSuspendedGameStats::AddProperties() {
    // The lives left at the round's start, which ResumeSuspendedGame hands back to the playfield.
    AddProperty2(NewUint("Balls Left", offsetof(CSuspendedGameStats, m_BallsLeft)), __FILE__, __LINE__);
}

// ---- A player's record for a round set ---------------------------------------------------

DEFINE_CLASS_INFO(CPlayerStatsForRoundSet, CObject, 1.0f, false)
void CPlayerStatsForRoundSet::AddProperties() {
    typedef CPlayerStatsForRoundSet C;
    AddProperty2(NewText("Round Set Name", offsetof(C, m_RoundSetName), ""), __FILE__, __LINE__);
    AddProperty2(NewUint("Last Selected Check Point", offsetof(C, m_LastSelectedCheckPoint)), __FILE__, __LINE__);
    AddProperty2(NewUint("Consecutive Game Overs On Same Check Point",
                         offsetof(C, m_ConsecutiveGameOversOnSameCheckPoint)), __FILE__, __LINE__);
    AddProperty2(NewUint("Last Selected Starting Round", offsetof(C, m_LastSelectedStartingRound)),
                 __FILE__, __LINE__);
    AddProperty2(NewOwned("Suspended Game", offsetof(C, m_pSuspendedGame), CSuspendedGameStats::SGetClassInfo()),
                 __FILE__, __LINE__);
    AddProperty2(NewEmbedded("Career Totals", offsetof(C, m_CareerTotals), CGameStats::SGetClassInfo()),
                 __FILE__, __LINE__);
    AddProperty2(NewEmbedded("Career Best", offsetof(C, m_CareerBest), CGameStats::SGetClassInfo()),
                 __FILE__, __LINE__);
    // The element property uses offset 0 because each element is addressed on its own.
    AddProperty2(NewArray<CGameStats*>("All Games Played", offsetof(C, m_AllGamesPlayed), "m_AllGamesPlayed",
                                       NewOwned("Game Stats", 0, CGameStats::SGetClassInfo())),
                 __FILE__, __LINE__);
    AddProperty2(NewUint("Highest Round Completed", offsetof(C, m_HighestRoundCompleted)), __FILE__, __LINE__);
    AddProperty2(NewArray<uint32_t>("Most Rings Found Each Round", offsetof(C, m_MostRingsFoundEachRound),
                                    "m_MostRingsFoundEachRound", NewUint("Most Rings Found", 0)),
                 __FILE__, __LINE__);
}

// Choosing the same checkpoint again keeps the game-over streak; choosing a different one restarts
// it at 0.
void CPlayerStatsForRoundSet::SetLastSelectedCheckPoint(uint32_t checkPoint) {
    if (checkPoint == m_LastSelectedCheckPoint)
        return;
    m_LastSelectedCheckPoint = checkPoint;
    m_ConsecutiveGameOversOnSameCheckPoint = 0;
}

void CPlayerStatsForRoundSet::SetRoundWasCompleted(uint32_t round) {
    // Keeps the highest round number completed, so completing an earlier round changes nothing.
    Larger(&m_HighestRoundCompleted, round);
}

void CPlayerStatsForRoundSet::RecordRingsFound(uint32_t round, uint32_t rings) {
    // Grows the array with zeros up to the round; for example, round 5 on a 3-entry array adds
    // entries 3, 4 and 5.
    while (m_MostRingsFoundEachRound.GetCount() <= round)
        m_MostRingsFoundEachRound.Add(0);
    Larger(&m_MostRingsFoundEachRound[round], rings);
}

uint32_t CPlayerStatsForRoundSet::GetMostRingsFound(uint32_t round) const {
    return round < m_MostRingsFoundEachRound.GetCount() ? m_MostRingsFoundEachRound[round] : 0;
}

uint32_t CPlayerStatsForRoundSet::GetTotalRingsFound() const {
    uint32_t total = 0;
    for (uint32_t i = 0; i < m_MostRingsFoundEachRound.GetCount(); ++i)
        total += m_MostRingsFoundEachRound[i] < kRingsPerRound ? m_MostRingsFoundEachRound[i] : kRingsPerRound;
    return total;
}

uint32_t CPlayerStatsForRoundSet::GetNumberOfScoresBetterThan(uint32_t points, uint32_t difficulty) const {
    uint32_t better = 0;
    // Counts only strictly more points at the same difficulty; ties do not count.
    for (uint32_t i = 0; i < m_AllGamesPlayed.GetCount(); ++i)
        if (m_AllGamesPlayed[i]->m_LevelOfDifficulty == difficulty && m_AllGamesPlayed[i]->m_PointsScored > points)
            ++better;
    return better;
}

CGameStats* CPlayerStatsForRoundSet::AddToHistory(const CGameStats& game) {
    // A copy goes into the history, and the caller gets that copy back.
    CGameStats* entry = new CGameStats;
    entry->Copy(&game);
    m_AllGamesPlayed.Add(entry);
    return entry;
}

void CPlayerStatsForRoundSet::SetSuspendedGame(CSuspendedGameStats* game) {
    // Setting the same record again keeps it; otherwise the old one is deleted first, so any
    // pointer to it held elsewhere is left dangling.
    if (m_pSuspendedGame != game)
        delete m_pSuspendedGame;
    m_pSuspendedGame = game;
}

// ---- A player ----------------------------------------------------------------------------

DEFINE_CLASS_INFO(CPlayerStats, CObject, 1.0f, false)
void CPlayerStats::AddProperties() {
    typedef CPlayerStats C;
    AddProperty2(NewText("Name", offsetof(C, m_Name), ""), __FILE__, __LINE__);
    AddProperty2(NewText("Ship Art", offsetof(C, m_ShipArt), "Default Player Ship"), __FILE__, __LINE__);
    AddProperty2(NewUint("Last Selected Difficulty", offsetof(C, m_LastSelectedDifficulty), kDifficultyNormal),
                 __FILE__, __LINE__);
    AddProperty2(NewArray<CPlayerStatsForRoundSet*>("Stats For Round Sets", offsetof(C, m_StatsForRoundSets),
                                                    "m_StatsForRoundSets",
                                                    NewOwned("Round Set", 0, CPlayerStatsForRoundSet::SGetClassInfo())),
                 __FILE__, __LINE__);
    AddProperty2(NewText("Selected Round Set", offsetof(C, m_SelectedRoundSet), ""), __FILE__, __LINE__);
    GetLastProperty()->SetLegacyName("Round Set");
    AddProperty2(NewBool("A RoundSet Has Been Selected", offsetof(C, m_ARoundSetHasBeenSelected)), __FILE__, __LINE__);
}

CPlayerStatsForRoundSet* CPlayerStats::GetStatsForRoundSet(int roundSet) {
    // A negative index means the active round set; otherwise the list's file name at that index is
    // the key.
    if (roundSet < 0)
        return GetStatsForRoundSet(CStats::Instance()->GetActiveRoundSetName());
    return GetStatsForRoundSet(CRoundSetList::Instance()->GetFileName(uint32_t(roundSet)));
}

CPlayerStatsForRoundSet* CPlayerStats::GetStatsForRoundSet(const CJString& name) {
    // Matched without regard to case. An unknown name creates, stores and returns an empty record,
    // so this never returns null.
    for (uint32_t i = 0; i < m_StatsForRoundSets.GetCount(); ++i)
        if (m_StatsForRoundSets[i]->m_RoundSetName.CompareNoCase(name) == 0)
            return m_StatsForRoundSets[i];
    CPlayerStatsForRoundSet* stats = new CPlayerStatsForRoundSet;
    stats->ResetToDefault();
    stats->m_RoundSetName = name;
    m_StatsForRoundSets.Add(stats);
    return stats;
}

// ---- The statistics ------------------------------------------------------------------------

DEFINE_CLASS_INFO(CStats, CObject, 1.0f, false)
void CStats::AddProperties() {
    typedef CStats C;
    AddProperty2(NewArray<CPlayerStats*>("Players", offsetof(C, m_Players), "m_Players",
                                                 NewOwned("Player", 0, CPlayerStats::SGetClassInfo())),
                 __FILE__, __LINE__);
    AddProperty2(NewUint("Current Player", offsetof(C, m_CurrentPlayer)), __FILE__, __LINE__);
    AddProperty2(NewUint("Program Launches Since Version Check", offsetof(C, m_ProgramLaunchesSinceVersionCheck), 3),
                 __FILE__, __LINE__);
    AddProperty2(NewEmbedded("All Players Totals", offsetof(C, m_AllPlayersTotals), CGameStats::SGetClassInfo()),
                 __FILE__, __LINE__);
    AddProperty2(NewEmbedded("All Players Best", offsetof(C, m_AllPlayersBest), CGameStats::SGetClassInfo()),
                 __FILE__, __LINE__);
    AddProperty2(NewEmbedded("Current Game", offsetof(C, m_CurrentGame), CGameStats::SGetClassInfo()),
                 __FILE__, __LINE__);
}

namespace {

const char kStatsFile[] = "Stats.dat";
const uint32_t kWriteFlags = kFileCompressed | kFileNativePath;
const uint32_t kReadFlags = kWriteFlags | kFileReadIntoMemory;

// The statistics live in static storage and are destroyed by an exit hook
// after their last save, never by a static destructor.
alignas(CStats) unsigned char s_Storage[sizeof(CStats)];
// Null until Instance first builds the statistics, and again after SaveAndDestroy.
CStats* s_pStats = nullptr;
// Set through Replace; while it is set, Instance returns it and the stored statistics are neither
// built nor loaded.
CStats* s_pReplacement = nullptr;

// Runs at exit: it saves, then calls the destructor by hand because placement new built the
// object, and clears the pointer so that IsLoaded reads false.
void SaveAndDestroy() {
    s_pStats->Save();
    s_pStats->~CStats();
    s_pStats = nullptr;
}

// The save-on-quit hook saves only statistics already built, so quitting never triggers a load;
// the round-set cache saves the same way.
void SaveIfLoaded() {
    if (CStats::IsLoaded())
        CStats::Instance()->Save();
    CRoundSetInfoCache::SaveIfLoaded();
}

} // namespace

CStats* CStats::Instance() {
    if (s_pReplacement)
        return s_pReplacement;
    if (!s_pStats) {
        // Placement new into the static storage, then Load; the exit hook is registered only on
        // this first build.
        s_pStats = ::new (s_Storage) CStats;
        s_pStats->Load();
        atexit(SaveAndDestroy);
    }
    return s_pStats;
}

// True when either a replacement or built statistics exist, without building any.
bool CStats::IsLoaded() { return s_pReplacement || s_pStats; }

// Returns the previous replacement so that a caller can put it back; passing null makes Instance
// fall back to the stored statistics.
CStats* CStats::Replace(CStats* stats) {
    CStats* previous = s_pReplacement;
    s_pReplacement = stats;
    return previous;
}

namespace {

CTranslatedJString StatsSetAsideString("The players and their records start afresh.",
                                       "what the game did when the statistics file could not be read");

struct CStatsRead {
    CStats*     m_pStats;
    bool        m_Read;
};

// Runs the read under RunWithRefusalsReturned; m_Read carries ReadAscii's result back out.
void ReadStatsFile(void* context) {
    CStatsRead* read = static_cast<CStatsRead*>(context);
    read->m_Read = read->m_pStats->ReadAscii(kStatsFile, kReadFlags);
}

} // namespace

bool CStats::Load() {
    // The player's own file: one that cannot be read is set aside and the
    // statistics start from their defaults.
    CStatsRead read = {this, false};
    const bool exists = CFile::Exists(kStatsFile, kFileNativePath);
    // Any of three failures leads to defaults: no file, a refused run or a failed read. Only a
    // file that exists is set aside.
    if (!exists || !RunWithRefusalsReturned(ReadStatsFile, &read) || !read.m_Read) {
        if (exists)
            SetAsideDamagedFile(kStatsFile, StatsSetAsideString.GetCharPtr());
        ResetToDefault();
    }
    // Also false when no file existed, even though the defaults are in place.
    const bool ok = read.m_Read;
    DropEmptyEntries();
    MakeGuestWhenNoPlayers();
    // Keeps the current player in range; MakeGuestWhenNoPlayers has just made sure there is at
    // least one player, so the count minus one cannot wrap.
    if (m_CurrentPlayer >= m_Players.GetCount())
        m_CurrentPlayer = m_Players.GetCount() - 1;
    return ok;
}

bool CStats::Save() const {
    // A read-only file is made writable first so that the write can replace it.
    if (DoesFileHaveReadOnlyAttribute(kStatsFile))
        SetFileReadOnlyAttribute(kStatsFile, false);
    const bool written = WriteAscii(kStatsFile, kWriteFlags);
    if (!written)
        ReportFailedSave(kStatsFile);
    return written;
}

void ReportFailedSave(const char* file) {
    // Only the first failure warns; the file name fills the text's %s.
    if (s_ToldFailedSave)
        return;
    s_ToldFailedSave = true;
    CJString text(FailedSaveString);
    text.ReplaceString(file);
    GetEngineNotices()->ShowWarningMessage(text.GetCharPtr());
}

void ForgetReportedFailedSave() { s_ToldFailedSave = false; }

void CStats::InstallSaveOnQuit() { ::InstallSaveOnQuit(SaveIfLoaded); }

namespace {

// A damaged array (an entry without its object, fewer entries than its count)
// leaves empty places: they hold nothing that could be kept.
template <class T>
void DropEmpty(CArrayPOD<T*>* entries) {
    // Walks backward so that removing an entry does not shift the entries still to be checked.
    for (uint32_t i = entries->GetCount(); i-- > 0;)
        if (!(*entries)[i])
            entries->RemoveByIndex(i);
}

} // namespace

void CStats::DropEmptyEntries() {
    // Players are cleaned first so the inner loops never dereference an empty player slot, and
    // round-set records before their histories.
    DropEmpty(&m_Players);
    for (uint32_t p = 0; p < m_Players.GetCount(); ++p) {
        CPlayerStats* player = m_Players[p];
        DropEmpty(&player->m_StatsForRoundSets);
        for (uint32_t r = 0; r < player->m_StatsForRoundSets.GetCount(); ++r)
            DropEmpty(&player->m_StatsForRoundSets[r]->m_AllGamesPlayed);
    }
}

void CStats::MakeGuestWhenNoPlayers() {
    if (m_Players.GetCount() != 0)
        return;
    CPlayerStats* guest = new CPlayerStats;
    guest->ResetToDefault();
    guest->m_Name = GuestString;
    m_Players.Add(guest);
    m_CurrentPlayer = 0;
}

void CStats::BeginNewGame() {
    // Back to the record's defaults; this is the record the playfield's counters write into.
    m_CurrentGame.ResetToDefault();
}

void CStats::CloseCurrentGameStats() {
    // After ClosedGame, the game is folded into the current player's totals and bests for the
    // active round set and into everyone's, then saved. Calling it twice for one game counts that
    // game twice.
    CPlayerStatsForRoundSet* record = GetCurrentPlayerStats();
    m_CurrentGame.ClosedGame();
    record->m_CareerTotals.Add(m_CurrentGame);
    record->m_CareerBest.SetBest(m_CurrentGame);
    m_AllPlayersTotals.Add(m_CurrentGame);
    m_AllPlayersBest.SetBest(m_CurrentGame);
    Save();
}

CGameStats* CStats::AddCurrentGameToCurrentPlayersGameHistory() {
    return GetCurrentPlayerStats()->AddToHistory(m_CurrentGame);
}

uint32_t CStats::GetNumberOfScoresBetterThan(uint32_t points, uint32_t difficulty) {
    // The key is computed once, and each player's record for it is looked up, which creates empty
    // records for players who have none.
    const CJString key = GetActiveRoundSetName();
    uint32_t better = 0;
    for (uint32_t i = 0; i < m_Players.GetCount(); ++i)
        better += m_Players[i]->GetStatsForRoundSet(key)->GetNumberOfScoresBetterThan(points, difficulty);
    return better;
}

CPlayerStats* CStats::GetCurrentPlayer() {
    // Never fails: a guest is made when there are no players, and an out-of-range current index
    // falls back to player 0.
    MakeGuestWhenNoPlayers();
    return m_Players[m_CurrentPlayer < m_Players.GetCount() ? m_CurrentPlayer : 0];
}

CPlayerStatsForRoundSet* CStats::GetCurrentPlayerStats() {
    return GetCurrentPlayer()->GetStatsForRoundSet(GetActiveRoundSetName());
}

// The first player goes at index 0. Otherwise the new player is inserted before the last one and
// becomes current: with 3 players it lands at index 2, and the former third player moves to 3.
void CStats::AddPlayer(CPlayerStats* player) {
    if (m_Players.GetCount() == 0) {
        m_Players.Add(player);
        m_CurrentPlayer = 0;
        return;
    }
    m_CurrentPlayer = m_Players.GetCount() - 1;
    *m_Players.InsertAt(m_CurrentPlayer) = player;
}

CPlayerStats* CStats::AddPlayer(const char* name) {
    CPlayerStats* player = new CPlayerStats;
    player->ResetToDefault();
    player->m_Name = name;
    AddPlayer(player);
    return player;
}

void CStats::DeletePlayerStats(uint32_t index) {
    if (index >= m_Players.GetCount())
        return;
    // After deleting, the index still points at the same player when the current one came after
    // the removed one; removing the current player makes player 0 current.
    delete m_Players[index];
    m_Players.RemoveByIndex(index);
    if (m_CurrentPlayer == index)
        m_CurrentPlayer = 0;
    else if (m_CurrentPlayer > index)
        --m_CurrentPlayer;
}

uint32_t CStats::GetRoundSetSelected() {
    CPlayerStats* player = GetCurrentPlayer();
    CRoundSetList* list = CRoundSetList::Instance();
    // The saved name is used only once a set has been chosen; Find gives a negative index for a
    // name no longer in the list.
    int index = player->m_ARoundSetHasBeenSelected ? list->Find(player->m_SelectedRoundSet) : -1;
    if (index < 0) {
        // A first choice, or a set gone since it was chosen: the standard set.
        index = list->FindNoFail(CProductInfo::Instance().GetDefaultLevelName());
        // The standard set becomes the stored choice, so later calls find it directly.
        player->m_SelectedRoundSet = list->GetJString(uint32_t(index));
        player->m_ARoundSetHasBeenSelected = true;
    }
    return uint32_t(index);
}

void CStats::SetRoundSetSelected(uint32_t index) {
    SetRoundSetSelected(CRoundSetList::Instance()->GetJString(index).GetCharPtr());
}

void CStats::SetRoundSetSelected(const char* name) {
    CPlayerStats* player = GetCurrentPlayer();
    player->m_SelectedRoundSet = name;
    player->m_ARoundSetHasBeenSelected = true;
}

CJString CStats::GetActiveRoundSetName() {
    // A set active name wins; with none and an empty round-set list the empty name is returned,
    // and otherwise the selected set's file name.
    if (m_ActiveRoundSetName.GetLen() || !CRoundSetList::Instance()->GetNumItems())
        return m_ActiveRoundSetName;
    return CRoundSetList::Instance()->GetFileName(GetRoundSetSelected());
}

const CJString& CStats::GetDifficultyName(uint32_t difficulty) {
    // A difficulty out of range reads as Normal instead of indexing past the array.
    return *kDifficultyNames[difficulty < kDifficultyCount ? difficulty : kDifficultyNormal];
}

uint32_t CStats::GetDifficultyNumber(const CJString& name) {
    // An exact compare against the translated names; an unknown name gives Normal.
    for (uint32_t i = 0; i < kDifficultyCount; ++i)
        if (name.Compare(*kDifficultyNames[i]) == 0)
            return i;
    return kDifficultyNormal;
}
