#include "shell/StatsDisplayWindow.h"

CStatsDisplayWindow* CStatsDisplayWindow::s_pOpen = nullptr;

CStatsDisplayWindow::CStatsDisplayWindow(const CJWindow*, uint32_t difficulty, CGameStats* entry,
                                         const CJString* text)
    : m_Difficulty(difficulty), m_pEntry(entry), m_Text(text ? *text : CJString()) {}

void CStatsDisplayWindow::Open(CStatsDisplayWindow* window) {
    if (s_pOpen != window)
        delete s_pOpen;
    s_pOpen = window;
}
