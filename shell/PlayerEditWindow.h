#pragma once
// The player editor: the name, the ship (one of the sequences kept under
// "Selectable Player Ships", shown as a live rocking ship) and, for an
// existing player, a button that restarts the tutorials. Opened to create a
// player from the player selection, or to edit one from the player list.

#include <cstdint>

#include "foundation/JString.h"
#include "windows/MenuWindow.h"

class CJButton;
class CJEdit;
class CJStatic;
class CPlayerStats;
class CSpriteWindow;

class CPlayerEditWindow : public CMenuWindow {
public:
    static constexpr int    kNameWidth = 200;
    static constexpr const char* kSelectableShips = "/Selectable Player Ships/";

    // A null player: a new player is made, and belongs to the window until saved.
                            CPlayerEditWindow(const CJWindow* parent, const CJString& title, CPlayerStats* player);
                            ~CPlayerEditWindow() override;  // an unsaved new player with it

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    // The next selectable ship, step +1 or -1, wrapping round the sequence
    // list; the choice stays when no sequence is selectable.
    void                    ChangeShip(int step);
    void                    RefreshShip();              // the ship view shows the chosen ship afresh
    bool                    Save();                     // the name and ship into the statistics; false: not written
    void                    Done();                     // back to the selection for a new player, else closed
    bool                    SaveIfNamed();              // false: the name is blank, the player told

    static bool             IsSelectableShip(uint32_t sequence);   // under "Selectable Player Ships", any case
    // The next selectable sequence from this one in the step's direction,
    // wrapping; this one when the list holds none.
    static uint32_t         FindSelectableShip(uint32_t from, int step);

    uint32_t                GetShip() const             { return m_Ship; }
    CPlayerStats*           GetPlayer() const           { return m_pPlayer; }
    bool                    IsNewPlayer() const         { return m_NewPlayer; }
    CSpriteWindow*          GetShipView() const         { return m_pShipView; }
    CJButton*               GetPreviousShipButton() const   { return m_pPreviousShip; }
    CJButton*               GetNextShipButton() const   { return m_pNextShip; }
    CJEdit*                 GetNameEdit() const         { return m_pNameEdit; }
    CJButton*               GetResetTutorialButton() const  { return m_pResetTutorial; }
    CJButton*               GetSaveButton() const       { return m_pSave; }
    CJButton*               GetCancelButton() const     { return m_pCancel; }

private:
    CSpriteWindow*          m_pShipView;
    CJButton*               m_pPreviousShip;            // "<"
    CJButton*               m_pNextShip;                // ">"
    CJStatic*               m_pNameLabel;
    CJEdit*                 m_pNameEdit;
    CJButton*               m_pResetTutorial;           // null for a new player
    CJButton*               m_pSave;
    CJButton*               m_pCancel;
    uint32_t                m_Ship;                     // index in the default sequence list
    CPlayerStats*           m_pPlayer;
    bool                    m_OwnsPlayer;               // a new player not yet handed to the statistics
    bool                    m_NewPlayer;
};
