#pragma once
// The page that asks who is playing: a button per player of the statistics and
// "New Player". A chosen player becomes the current one and the way goes on
// to the round-set menu (several sets), the resume page (a suspended game) or
// the new game menu.

#include <cstdint>

#include "foundation/Array.h"
#include "windows/MenuWindow.h"

class CJButton;

class CPlayerSelectWindow : public CMenuWindow {
public:
    static constexpr int        kPlayerButtonWidth = 230;
    static constexpr uint32_t   kMostPlayersForANewOne = 12;   // "New Player" greys out beyond

    explicit                CPlayerSelectWindow(const CJWindow* parent);

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    CJButton*               GetNewPlayerButton() const  { return m_pNewPlayer; }
    uint32_t                GetNumPlayerButtons() const { return m_PlayerButtons.GetCount(); }
    CJButton*               GetPlayerButton(uint32_t i) const   { return m_PlayerButtons[i]; }

private:
    void                    PlayerChosen(uint32_t player);

    CJButton*               m_pNewPlayer;
    CArrayPOD<CJButton*>    m_PlayerButtons;            // in player order
};
