#pragma once
// The page of one completed checkpoint group: a picture button per round of
// the group, five to a row, and a click starts the game at that round. The
// round's name shows in a label below the pictures while the pointer rests on
// its button.

#include <cstdint>

#include "foundation/Array.h"
#include "windows/MenuWindow.h"

class CJButton;
class CJStatic;
class CJStaticBox;

class CSelectRoundInGroupMenu : public CMenuWindow {
public:
    static constexpr uint32_t kButtonsPerRow = 5;

    // Rounds first to last (0-based, inclusive) of the active round set; last
    // is lowered to the set's last round.
                            CSelectRoundInGroupMenu(const CJWindow* parent, uint32_t first, uint32_t last);
                            ~CSelectRoundInGroupMenu() override;    // the screen's tips float again

    void                    DoStartGame(uint32_t round);

    uint32_t                GetNumRoundButtons() const  { return m_RoundButtons.GetCount(); }
    CJButton*               GetRoundButton(uint32_t i) const    { return m_RoundButtons[i]; }
    CJStatic*               GetToolTipLabel() const     { return m_pToolTipLabel; }
    CJWindow*               GetHolder() const           { return m_pHolder; }
    uint32_t                GetFirstRound() const       { return m_FirstRound; }
    uint32_t                GetLastRound() const        { return m_LastRound; }

private:
    CArrayPOD<CJButton*>    m_RoundButtons;             // in round order
    CJStatic*               m_pStartAtLabel;
    CJStatic*               m_pToolTipLabel;            // the screen window shows tips in it
    uint32_t                m_FirstRound;
    uint32_t                m_LastRound;                // inclusive
    CJWindow*               m_pHolder;                  // "~StartingLevelButtonHolder"
    CJStaticBox*            m_pBox;
};
