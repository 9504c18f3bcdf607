#include "shell/StatsDisplayWindow.h"

#include "foundation/LocalizedText.h"
#include "shell/Stats.h"

namespace {

CTranslatedJString StatisticsString("Statistics");
CTranslatedJString PlayersString("Players");
CTranslatedJString HighScoresString("High Scores");

// A 0-based round as the playfield shows it.
void AppendRound(CJString* line, uint32_t round) {
    line->AppendFormat("\t%u", round + 1);
}

void AppendTime(CJString* line, float seconds) {
    CJString time;
    time.FormatTimeHMS(seconds);
    *line += "\t";
    *line += time;
}

void AppendPoints(CJString* line, uint32_t points) {
    CJString number;
    number.FormatNumber(int32_t(points));
    *line += "\t";
    *line += number;
}

} // namespace

void CStatsListWindow::AddLine(const CJString& line, uint32_t player) {
    m_Lines.Add(line);
    m_LineData.Add(player);
}

// ---- The players -------------------------------------------------------------------------

CPlayerListWindow::CPlayerListWindow(CJWindow* parent) : CStatsListWindow(parent, PlayersString.GetCharPtr()) {
    FillList();
}

void CPlayerListWindow::FillList() {
    CStats* stats = CStats::Instance();
    for (uint32_t i = 0; i < stats->GetNumPlayers(); ++i) {
        CPlayerStats* player = stats->GetPlayerStats(i);
        const CPlayerStatsForRoundSet* record = player->GetStatsForRoundSet(stats->GetActiveRoundSetName());
        CJString line = player->m_Name;
        line.AppendFormat("\t%u", record->m_CareerTotals.m_GamesFinished);
        AppendTime(&line, record->m_CareerTotals.m_SecondsPlayed);
        AppendRound(&line, record->m_CareerBest.m_EndingRoundNumber);
        line.AppendFormat("\t%u", record->GetTotalRingsFound());
        AppendPoints(&line, record->m_CareerBest.m_PointsScored);
        AddLine(line, i);
    }
}

// ---- The high scores ------------------------------------------------------------------------

CHighScoreListWindow::CHighScoreListWindow(CJWindow* parent, int32_t difficulty, const char* title,
                                           const CGameStats* finished, const CJString* message,
                                           int32_t finishedDifficulty)
    : CStatsListWindow(parent, difficulty < 0 ? title : CStats::GetDifficultyName(uint32_t(difficulty)).GetCharPtr()),
      m_Difficulty(difficulty), m_pFinished(finishedDifficulty == difficulty ? finished : nullptr) {
    FillList();
    // The verdict stands under the finished game's own difficulty only.
    if (message && finishedDifficulty == difficulty)
        m_Message = *message;
}

void CHighScoreListWindow::FillList() {
    CStats* stats = CStats::Instance();
    for (uint32_t i = 0; i < stats->GetNumPlayers(); ++i) {
        CPlayerStats* player = stats->GetPlayerStats(i);
        const CPlayerStatsForRoundSet* record = player->GetStatsForRoundSet(stats->GetActiveRoundSetName());
        for (uint32_t g = 0; g < record->GetNumGamesPlayed(); ++g) {
            const CGameStats* game = record->GetGamePlayed(g);
            if (m_Difficulty >= 0 && game->m_LevelOfDifficulty != uint32_t(m_Difficulty))
                continue;
            if (game == m_pFinished)
                m_SelectedLine = int32_t(GetNumLines());
            CJString line = player->m_Name;
            AppendPoints(&line, game->m_PointsScored);
            line += "\t";
            line += CStats::GetDifficultyName(game->m_LevelOfDifficulty);
            AppendTime(&line, game->m_SecondsPlayed);
            AppendRound(&line, game->m_StartingRoundNumber);
            AppendRound(&line, game->m_EndingRoundNumber);
            AddLine(line, i);
        }
    }
}

// ---- The window ----------------------------------------------------------------------------

CStatsDisplayWindow* CStatsDisplayWindow::s_pOpen = nullptr;

CStatsDisplayWindow::CStatsDisplayWindow(CJWindow* parent, int32_t difficulty, CGameStats* entry,
                                         const CJString* text)
    : CJWindow(parent, StatisticsString.GetCharPtr()), m_Difficulty(difficulty), m_pEntry(entry),
      m_Text(text ? *text : CJString()), m_ActivePage(difficulty < 0 ? 0 : uint32_t(difficulty) + 2) {
    m_pPages[0] = new CPlayerListWindow(this);
    m_pPages[1] = new CHighScoreListWindow(this, -1, HighScoresString.GetCharPtr(), entry, text, difficulty);
    for (int32_t level = 0; level < int32_t(kPageCount) - 2; ++level)
        m_pPages[level + 2] = new CHighScoreListWindow(this, level, nullptr, entry, text, difficulty);
    for (uint32_t i = 0; i < kPageCount; ++i)
        AddChild(m_pPages[i]);                          // in page order, the first in front
}

void CStatsDisplayWindow::Open(CStatsDisplayWindow* window) {
    if (s_pOpen != window)
        delete s_pOpen;
    s_pOpen = window;
}

bool CStatsDisplayWindow::Close() {
    if (s_pOpen == this)
        s_pOpen = nullptr;
    return CJWindow::Close();
}
