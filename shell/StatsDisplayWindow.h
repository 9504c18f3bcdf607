#pragma once
// The statistics window: a full-screen page of tabs, the players of this
// installation and the high-score lists of the active round set, one for all
// difficulties and one per difficulty. Opened for browsing (difficulty -1, no
// game), or at game over with the finished game, whose line is then selected
// on its difficulty's page under the verdict on the score. Each page is a
// sorting list under a header; its lines are tab-separated columns.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/TypedDynamicList.h"
#include "windows/ListBox.h"
#include "windows/MenuWindow.h"
#include "windows/SolidWindow.h"

class CGameStats;
class CJButton;
class CJHeader;
class CJStatic;
class CJTabControl;

// One page: a header, a list of the lines and their players.
class CStatsListWindow : public CJSolidWindow {
public:
    enum : int { kListWidth = 690, kListHeight = 360 };

                        CStatsListWindow(const CJWindow* parent, const CJString& title);
                        ~CStatsListWindow() override {}

    virtual void        AddColumns() = 0;
    virtual void        FillList() = 0;
    void                ActiveMessage(unsigned int active) override;    // refilled when a player changed since

    // A player was edited, added or deleted: each page fills its lines
    // again the next time it is shown.
    static void         PlayersChanged()                { ++s_PlayersChanged; }
    bool                GetNeedsRefresh() const         { return m_FilledAt != s_PlayersChanged; }

    // The lines in the order they were made; the list shows them sorted.
    uint32_t            GetNumLines() const             { return m_Items.GetNumItems(); }
    CJString            GetLine(uint32_t i) const       { return m_Items.GetJString(i); }
    uint32_t            GetLineData(uint32_t i) const   { return m_Items.GetData(i); }  // the player's index
    int32_t             GetSelectedLine() const         { return m_SelectedLine; }     // the finished game's; -1 none
    const CJString&     GetMessage() const              { return m_Message; }
    CJHeader*           GetHeader() const               { return m_pHeader; }
    CJListBox*          GetList() const                 { return m_pList; }
    int                 GetSelectedPlayer() const;      // the list's selected line's player; -1 none

protected:
    void                Build(CListItemCompareFunction compare);    // header, columns, lines and list
    void                AddLine(const CJString& line, uint32_t player)  { m_Items.Add(line, player); }
    void                Refill();                       // the lines made again; the finished game kept selected

    CJHeader*           m_pHeader;
    CJListBox*          m_pList;
    CTypedDynamicList<unsigned> m_Items;                // the rows; data: the player's index
    int32_t             m_SelectedLine = -1;
    CJString            m_Message;
    uint32_t            m_FilledAt = s_PlayersChanged;  // the change count the lines were made at

    static uint32_t     s_PlayersChanged;
};

// Every player with their career in the active round set; the guest, always
// last, can be neither edited nor deleted here.
class CPlayerListWindow : public CStatsListWindow {
public:
    // The player editor, installed by the page that owns it.
    typedef CJWindow*   (*CPlayerEditorMaker)(const CJWindow* parent, uint32_t player);
    static void         SetPlayerEditorMaker(CPlayerEditorMaker maker) { s_PlayerEditor = maker; }

    explicit            CPlayerListWindow(const CJWindow* parent);

    void                AddColumns() override;
    void                FillList() override;
    bool                ParentNotify(CJWindow* child, CNotifyMessage message) override;
    void                Update(float seconds) override; // Edit and Delete enabled only for a player's line
    void                DoDelete();

    CJButton*           GetEditButton() const           { return m_pEdit; }
    CJButton*           GetDeleteButton() const         { return m_pDelete; }

private:
    bool                SelectedIsEditable() const;     // a line selected, not the guest's

    CJButton*           m_pEdit;
    CJButton*           m_pDelete;

    static CPlayerEditorMaker s_PlayerEditor;
};

// The games of every player's history in the active round set, of one
// difficulty or (-1) of all.
class CHighScoreListWindow : public CStatsListWindow {
public:
                        CHighScoreListWindow(const CJWindow* parent, int32_t difficulty, const char* title,
                                             const CGameStats* finished, const CJString* message,
                                             int32_t finishedDifficulty);

    void                AddColumns() override;
    void                FillList() override;
    // The list's order: names ignoring case, difficulties by their number,
    // the rest as whole numbers.
    static int          SortColumns(int column, const CJString& a, const CJString& b, CVirtualTree* source,
                                    void* nodeA, void* nodeB);

private:
    int32_t             m_Difficulty;
    const CGameStats*   m_pFinished;                    // the finished game when it is of this page
    CJStatic*           m_pMessageText = nullptr;
};

class CStatsDisplayWindow : public CMenuWindow {
public:
    static constexpr uint32_t kPageCount = 6;           // players, all difficulties, then one per difficulty
    enum : int { kTop = 60 };

                        CStatsDisplayWindow(CJWindow* parent, int32_t difficulty, CGameStats* entry,
                                            const CJString* text);
                        ~CStatsDisplayWindow() override;    // no full-screen window any more

    // Opens the window on the screen (kept here when there is none) in place
    // of the one open.
    static void         Open(CStatsDisplayWindow* window);
    static CStatsDisplayWindow* GetOpen()               { return s_pOpen; }     // null when none
    static void         CloseOpen()                     { Open(nullptr); }
    bool                Close() override;               // tells the game object first
    bool                ParentNotify(CJWindow* child, CNotifyMessage message) override;

    int32_t             GetDifficulty() const           { return m_Difficulty; }   // -1 when browsing
    CGameStats*         GetEntry() const                { return m_pEntry; }    // the history entry, or null
    const CJString&     GetText() const                 { return m_Text; }
    CStatsListWindow*   GetPage(uint32_t i) const       { return m_pPages[i]; }
    uint32_t            GetActivePage() const;
    CJTabControl*       GetTabs() const                 { return m_pTabs; }
    CJButton*           GetCloseButton() const          { return m_pClose; }

private:
    int32_t             m_Difficulty;
    CGameStats*         m_pEntry;                       // not owned: the player's history holds it
    CJString            m_Text;
    CJTabControl*       m_pTabs;
    CStatsListWindow*   m_pPages[kPageCount];           // the tabs' pages
    CJButton*           m_pClose;

    static CStatsDisplayWindow* s_pOpen;
};
