#include "bricks/BrickLayout.h"

#include <cstddef>

#include "objects/StringProperty.h"
#include "playfield/Playfield.h"

namespace {
const uint32_t kRingsPerRound = 5;
}

DEFINE_CLASS_INFO(CBrickLayout, CObject, 1.0f, false)
void CBrickLayout::AddProperties() {
    AddProperty2(new CJStringProperty("Display Name", offsetof(CBrickLayout, m_DisplayName),
                                      sizeof(CLocalizedStringProperty), (CLocalizedStringProperty*)nullptr,
                                      CProperty::kEditable, "", nullptr), __FILE__, __LINE__);
}

void CBrickLayout::SetDisplayName(const char* english) {
    m_DisplayName.GetModifiableEnglishString() = english;
    m_DisplayName.EnglishChanged_FixLocal();
}

void CBrickLayout::GivePlayerAutomaticPowerUps(CSprite*) {
    // No power-up type is automatic until the round lists its power-ups.
}

bool GetHaveAllRingsHaveBeenCollected() {
    const CPlayfield* playfield = CPlayfield::Instance();
    return playfield && playfield->GetRingsThisRound() >= kRingsPerRound;
}
