#pragma once

#include "foundation/LocalizedText.h"
#include "objects/Object.h"

class CSprite;

// One round: the layout of its bricks and its settings.
class CBrickLayout : public CObject {
    DECLARE_CLASS_INFO(CBrickLayout)
public:
                        CBrickLayout()                      { InitProperties(); }
                        ~CBrickLayout() override            { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "Brixelon"; }

    const CLocalizedStringProperty& GetDisplayName() const  { return m_DisplayName; }
    void                SetDisplayName(const char* english);
    void                GivePlayerAutomaticPowerUps(CSprite* ship);    // the round's automatic power-ups, quiet

private:
    CLocalizedStringProperty m_DisplayName;                 // "Display Name"
};

// Whether the ring bricks have counted every ring of the current round.
bool                    GetHaveAllRingsHaveBeenCollected();
