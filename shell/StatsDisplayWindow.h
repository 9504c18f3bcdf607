#pragma once
// The statistics window: tabbed pages of the players of this installation and
// of the high-score lists of the active round set, one for all difficulties
// and one per difficulty. Opened for browsing (difficulty -1, no game), or at
// game over with the finished game, whose line is then selected on its
// difficulty's page under the verdict on the score. A page's lines are
// tab-separated columns; the list boxes, header and buttons that show them
// come with the rest of the toolkit.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "windows/JWindow.h"

class CGameStats;

// One page: its lines, the line selected (-1 none) and a message under the list.
class CStatsListWindow : public CJWindow {
public:
                        CStatsListWindow(CJWindow* parent, const char* title) : CJWindow(parent, title) {}

    virtual void        FillList() = 0;
    uint32_t            GetNumLines() const             { return m_Lines.GetCount(); }
    const CJString&     GetLine(uint32_t i) const       { return m_Lines[i]; }
    uint32_t            GetLineData(uint32_t i) const   { return m_LineData[i]; }  // the player's index
    int32_t             GetSelectedLine() const         { return m_SelectedLine; }
    const CJString&     GetMessage() const              { return m_Message; }

protected:
    void                AddLine(const CJString& line, uint32_t player);

    CArrayNonPOD<CJString> m_Lines;
    CArrayPOD<uint32_t> m_LineData;
    int32_t             m_SelectedLine = -1;
    CJString            m_Message;
};

// Every player with their career in the active round set.
class CPlayerListWindow : public CStatsListWindow {
public:
    explicit            CPlayerListWindow(CJWindow* parent);
    void                FillList() override;
};

// The games of every player's history in the active round set, of one
// difficulty or (-1) of all.
class CHighScoreListWindow : public CStatsListWindow {
public:
                        CHighScoreListWindow(CJWindow* parent, int32_t difficulty, const char* title,
                                             const CGameStats* finished, const CJString* message,
                                             int32_t finishedDifficulty);
    void                FillList() override;

private:
    int32_t             m_Difficulty;
    const CGameStats*   m_pFinished;
};

class CStatsDisplayWindow : public CJWindow {
public:
    static constexpr uint32_t kPageCount = 6;           // players, all difficulties, then one per difficulty

                        CStatsDisplayWindow(CJWindow* parent, int32_t difficulty, CGameStats* entry,
                                            const CJString* text);

    static void         Open(CStatsDisplayWindow* window);  // owned from now on; closes the one open
    static CStatsDisplayWindow* GetOpen()               { return s_pOpen; }     // null when none
    static void         CloseOpen()                     { Open(nullptr); }
    bool                Close() override;               // and no longer the open one

    int32_t             GetDifficulty() const           { return m_Difficulty; }   // -1 when browsing
    CGameStats*         GetEntry() const                { return m_pEntry; }    // the history entry, or null
    const CJString&     GetText() const                 { return m_Text; }
    CStatsListWindow*   GetPage(uint32_t i) const       { return m_pPages[i]; }
    uint32_t            GetActivePage() const           { return m_ActivePage; }

private:
    int32_t             m_Difficulty;
    CGameStats*         m_pEntry;                       // not owned: the player's history holds it
    CJString            m_Text;
    CStatsListWindow*   m_pPages[kPageCount];           // children
    uint32_t            m_ActivePage;

    static CStatsDisplayWindow* s_pOpen;
};
