#include "shell/Stats.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#include "foundation/File.h"
#include "foundation/LocalizedText.h"
#include "foundation/PathUtils.h"
#include "framework/EventPump.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/StringProperty.h"

int PointsDisplayMultiplier = 1;

namespace {

typedef CTemplateValueProperty<float> CFloatProperty;
typedef CTemplateValueProperty<long long, CStringSLongLongConverter> CTimeProperty;

CTranslatedJString EasyString("Easy", "a level of difficulty");
CTranslatedJString NormalString("Normal", "a level of difficulty");
CTranslatedJString HardString("Hard", "a level of difficulty");
CTranslatedJString InsaneString("Insane", "a level of difficulty");

CProperty* NewUint(const char* name, unsigned offset, unsigned int defaultValue = 0) {
    return new CUintProperty(name, offset, sizeof(unsigned int), nullptr, CProperty::kEditable, defaultValue,
                             nullptr, 0, 0);
}

CProperty* NewText(const char* name, unsigned offset, const char* defaultText) {
    return new CJStringProperty(name, offset, sizeof(CJString), (CJString*)nullptr, CProperty::kEditable,
                                defaultText, nullptr);
}

} // namespace

// ---- One game's figures --------------------------------------------------------------

DEFINE_CLASS_INFO(CGameStats, CObject, 1.0f, false)
void CGameStats::AddProperties() {
    AddProperty2(NewUint("Starting Round Number", offsetof(CGameStats, m_StartingRoundNumber)), __FILE__, __LINE__);
    AddProperty2(NewUint("Ending Round Number", offsetof(CGameStats, m_EndingRoundNumber)), __FILE__, __LINE__);
    AddProperty2(NewUint("Bricks Destroyed", offsetof(CGameStats, m_BricksDestroyed)), __FILE__, __LINE__);
    AddProperty2(NewUint("Coins Collected", offsetof(CGameStats, m_CoinsCollected)), __FILE__, __LINE__);
    AddProperty2(NewUint("Balls Lost", offsetof(CGameStats, m_BallsLost)), __FILE__, __LINE__);
    AddProperty2(NewUint("Points Scored", offsetof(CGameStats, m_PointsScored)), __FILE__, __LINE__);
    AddProperty2(new CFloatProperty("Seconds Played", offsetof(CGameStats, m_SecondsPlayed), sizeof(float), nullptr,
                                    CProperty::kEditable, 0.0f, nullptr, 0.0f, 0.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CTimeProperty("Start Time", offsetof(CGameStats, m_StartTime), sizeof(long long), nullptr,
                                   CProperty::kEditable, 0, nullptr, 0, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CTimeProperty("End Time", offsetof(CGameStats, m_EndTime), sizeof(long long), nullptr,
                                   CProperty::kEditable, 0, nullptr, 0, 0, 0), __FILE__, __LINE__);
    AddProperty2(NewUint("Level Of Difficulty", offsetof(CGameStats, m_LevelOfDifficulty)),
                 __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Used Cheat", offsetof(CGameStats, m_UsedCheat), sizeof(bool), nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    AddProperty2(NewUint("Games Finished", offsetof(CGameStats, m_GamesFinished)), __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CSuspendedGameStats, CGameStats, 1.0f, false)
void CSuspendedGameStats::AddProperties() {
    AddProperty2(NewUint("Balls Left", offsetof(CSuspendedGameStats, m_BallsLeft)), __FILE__, __LINE__);
}

// ---- A player's progress in a round set ------------------------------------------------

DEFINE_CLASS_INFO(CPlayerStatsForRoundSet, CObject, 1.0f, false)
void CPlayerStatsForRoundSet::AddProperties() {
    AddProperty2(NewText("Round Set Name", offsetof(CPlayerStatsForRoundSet, m_RoundSetName), ""), __FILE__, __LINE__);
    AddProperty2(NewUint("Consecutive Game Overs On Same Check Point",
                         offsetof(CPlayerStatsForRoundSet, m_ConsecutiveGameOversOnSameCheckPoint)), __FILE__, __LINE__);
    AddProperty2(new CObjectProperty("Career Totals", offsetof(CPlayerStatsForRoundSet, m_CareerTotals),
                                     sizeof(CGameStats), nullptr, CGameStats::SGetClassInfo(), CProperty::kEditable),
                 __FILE__, __LINE__);
    AddProperty2(new CObjectProperty("Career Best", offsetof(CPlayerStatsForRoundSet, m_CareerBest),
                                     sizeof(CGameStats), nullptr, CGameStats::SGetClassInfo(), CProperty::kEditable),
                 __FILE__, __LINE__);
    AddProperty2(NewUint("Highest Round Completed", offsetof(CPlayerStatsForRoundSet, m_HighestRoundCompleted)),
                 __FILE__, __LINE__);
    AddProperty2(NewUint("Last Selected Check Point", offsetof(CPlayerStatsForRoundSet, m_LastSelectedCheckPoint)),
                 __FILE__, __LINE__);
    AddProperty2(NewUint("Total Rings Found", offsetof(CPlayerStatsForRoundSet, m_TotalRingsFound)),
                 __FILE__, __LINE__);
}

CPlayerStatsForRoundSet::~CPlayerStatsForRoundSet() {
    SetSuspendedGame(nullptr);
    for (uint32_t i = 0; i < m_History.GetCount(); ++i)
        delete m_History[i];
    FreeProperties();
}

bool CPlayerStatsForRoundSet::GetWasRoundCompleted(uint32_t round) const {
    const uint32_t word = round / 32;
    return word < m_CompletedRounds.GetCount() && (m_CompletedRounds[word] >> (round % 32) & 1);
}

void CPlayerStatsForRoundSet::SetRoundWasCompleted(uint32_t round) {
    while (m_CompletedRounds.GetCount() <= round / 32)
        m_CompletedRounds.Add(0);
    m_CompletedRounds[round / 32] |= 1u << (round % 32);
    if (round > m_HighestRoundCompleted)
        m_HighestRoundCompleted = round;
}

uint32_t CPlayerStatsForRoundSet::GetNumberOfScoresBetterThan(uint32_t points, uint32_t difficulty) const {
    uint32_t better = 0;
    for (uint32_t i = 0; i < m_History.GetCount(); ++i)
        if (m_History[i]->m_LevelOfDifficulty == difficulty && m_History[i]->m_PointsScored > points)
            ++better;
    return better;
}

CGameStats* CPlayerStatsForRoundSet::AddToHistory(const CGameStats& game) {
    CGameStats* entry = new CGameStats;
    entry->Copy(&game);
    m_History.Add(entry);
    return entry;
}

void CPlayerStatsForRoundSet::SetSuspendedGame(CSuspendedGameStats* game) {
    if (m_pSuspendedGame != game)
        delete m_pSuspendedGame;
    m_pSuspendedGame = game;
}

// ---- A player ----------------------------------------------------------------------------

DEFINE_CLASS_INFO(CPlayerStats, CObject, 1.0f, false)
void CPlayerStats::AddProperties() {
    AddProperty2(NewText("Name", offsetof(CPlayerStats, m_Name), ""), __FILE__, __LINE__);
    AddProperty2(NewText("Ship Art", offsetof(CPlayerStats, m_ShipArt), "Default Player Ship"), __FILE__, __LINE__);
    AddProperty2(NewUint("Last Selected Difficulty", offsetof(CPlayerStats, m_LastSelectedDifficulty),
                         kDifficultyNormal), __FILE__, __LINE__);
}

CPlayerStats::~CPlayerStats() {
    for (uint32_t i = 0; i < m_RoundSets.GetCount(); ++i)
        delete m_RoundSets[i];
    FreeProperties();
}

bool CPlayerStats::MarkTutorialSeen(uint32_t index) {
    for (uint32_t i = 0; i < m_TutorialsSeen.GetCount(); ++i)
        if (m_TutorialsSeen[i] == index)
            return false;
    m_TutorialsSeen.Add(index);
    return true;
}

CPlayerStatsForRoundSet* CPlayerStats::GetStatsForRoundSet(const CJString& name) {
    for (uint32_t i = 0; i < m_RoundSets.GetCount(); ++i)
        if (m_RoundSets[i]->m_RoundSetName.CompareNoCase(name) == 0)
            return m_RoundSets[i];
    CPlayerStatsForRoundSet* stats = new CPlayerStatsForRoundSet;
    stats->m_pSuspendedGame = nullptr;
    stats->m_RoundSetName = name;
    m_RoundSets.Add(stats);
    return stats;
}

// ---- The statistics ------------------------------------------------------------------------

DEFINE_CLASS_INFO(CStats, CObject, 1.0f, false)
void CStats::AddProperties() {
    AddProperty2(NewUint("Current Player", offsetof(CStats, m_CurrentPlayer)), __FILE__, __LINE__);
    AddProperty2(new CObjectProperty("Current Game", offsetof(CStats, m_CurrentGame), sizeof(CGameStats), nullptr,
                                     CGameStats::SGetClassInfo(), CProperty::kEditable), __FILE__, __LINE__);
}

namespace {

const char kStatsFile[] = "Stats.dat";
const uint32_t kWriteFlags = kFileCompressed | kFileNativePath;
const uint32_t kReadFlags = kWriteFlags | kFileReadIntoMemory;

// The statistics live in static storage and are destroyed by an exit hook
// after their last save, never by a static destructor.
alignas(CStats) unsigned char s_Storage[sizeof(CStats)];
CStats* s_pStats = nullptr;
CStats* s_pReplacement = nullptr;

void SaveAndDestroy() {
    s_pStats->Save();
    s_pStats->~CStats();
    s_pStats = nullptr;
}

void SaveIfLoaded() {
    if (CStats::IsLoaded())
        CStats::Instance()->Save();
}

} // namespace

CStats::CStats() {
    InitProperties();
}

CStats::~CStats() {
    for (uint32_t i = 0; i < m_Players.GetCount(); ++i)
        delete m_Players[i];
    FreeProperties();
}

CStats* CStats::Instance() {
    if (s_pReplacement)
        return s_pReplacement;
    if (!s_pStats) {
        s_pStats = ::new (s_Storage) CStats;
        s_pStats->Load();
        atexit(SaveAndDestroy);
    }
    return s_pStats;
}

bool CStats::IsLoaded() { return s_pReplacement || s_pStats; }

CStats* CStats::Replace(CStats* stats) {
    CStats* previous = s_pReplacement;
    s_pReplacement = stats;
    return previous;
}

bool CStats::Load() { return ReadAscii(kStatsFile, kReadFlags); }

bool CStats::Save() const {
    if (DoesFileHaveReadOnlyAttribute(kStatsFile))
        SetFileReadOnlyAttribute(kStatsFile, false);
    return WriteAscii(kStatsFile, kWriteFlags);
}

void CStats::InstallSaveOnQuit() { ::InstallSaveOnQuit(SaveIfLoaded); }

void CStats::BeginNewGame() {
    m_CurrentGame.ResetToDefault();
}

void CStats::CloseCurrentGameStats() {
    CGameStats& game = m_CurrentGame;
    CPlayerStatsForRoundSet* stats = GetCurrentPlayerStats();
    CGameStats& totals = stats->m_CareerTotals;
    totals.m_BricksDestroyed += game.m_BricksDestroyed;
    totals.m_BallsLost += game.m_BallsLost;
    totals.m_PointsScored += game.m_PointsScored;
    totals.m_SecondsPlayed += game.m_SecondsPlayed;
    totals.m_GamesFinished += 1;
    CGameStats& best = stats->m_CareerBest;
    if (game.m_PointsScored > best.m_PointsScored)
        best.m_PointsScored = game.m_PointsScored;
    if (game.m_SecondsPlayed > best.m_SecondsPlayed)
        best.m_SecondsPlayed = game.m_SecondsPlayed;
    if (game.m_BricksDestroyed > best.m_BricksDestroyed)
        best.m_BricksDestroyed = game.m_BricksDestroyed;
}

CGameStats* CStats::AddCurrentGameToCurrentPlayersGameHistory() {
    return GetCurrentPlayerStats()->AddToHistory(m_CurrentGame);
}

uint32_t CStats::GetNumberOfScoresBetterThan(uint32_t points, uint32_t difficulty) {
    uint32_t better = 0;
    for (uint32_t i = 0; i < m_Players.GetCount(); ++i)
        better += m_Players[i]->GetStatsForRoundSet(m_ActiveRoundSetName)->GetNumberOfScoresBetterThan(points, difficulty);
    return better;
}

CPlayerStats* CStats::GetCurrentPlayer() {
    if (m_Players.GetCount() == 0)
        AddPlayer("Player");
    return m_Players[m_CurrentPlayer < m_Players.GetCount() ? m_CurrentPlayer : 0];
}

CPlayerStatsForRoundSet* CStats::GetCurrentPlayerStats() {
    return GetCurrentPlayer()->GetStatsForRoundSet(m_ActiveRoundSetName);
}

CPlayerStats* CStats::AddPlayer(const char* name) {
    CPlayerStats* player = new CPlayerStats;
    player->m_Name = name;
    m_CurrentPlayer = m_Players.GetCount();
    m_Players.Add(player);
    return player;
}

const CJString& CStats::GetDifficultyName(uint32_t difficulty) {
    static const CJString* const names[] = {&EasyString, &NormalString, &HardString, &InsaneString};
    return *names[difficulty < 4 ? difficulty : kDifficultyNormal];
}
