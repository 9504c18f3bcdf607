#include "playfield/PowerUpTypeArray.h"

#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"

CPowerUpTypeArray& CPowerUpTypeArray::Instance() {
    static CPowerUpTypeArray s_List("PowerUp", "Resources/Power Ups");
    return s_List;
}

// Items were renamed; data written before still names them the old way.
void CPowerUpTypeArray::AddLegacyNames() {
    static const char* const kNames[][2] = {
        {"No Power-Up", "!None"},
    };
    for (const auto& names : kNames)
        if (Find(CJString(names[1])) >= 0)
            AddRemapLegacyNameEntry(names[0], names[1]);
}

CJString CPowerUpTypeArray::GetDisplayString(uint32_t i) const {
    const CPowerUpBase* type = i < GetNumItems() ? Mutable()->GetObject(i) : nullptr;
    if (type && !type->GetName().IsEmpty())
        return type->GetName();
    return GetJString(i);
}

// Found by name again only when the list has changed.
int CPowerUpTypeArray::GetExtraBallIndex() {
    const uint32_t items = GetNumItems();
    if (items != m_ExtraBallItems) {
        m_ExtraBallItems = items;
        m_ExtraBallIndex = Find("Extra Ball");
    }
    return m_ExtraBallIndex;
}

void CPowerUpTypeArray::ActivateCheat(uint32_t i) {
    CPlayfield* playfield = CPlayfield::Instance();
    CSprite* ship = playfield ? playfield->GetShipList()->GetFirst() : nullptr;
    // Between games and in the menus there is no ship to give it to.
    if (!ship || i >= GetNumItems())
        return;
    CPowerUpBase::CActivateParams params = {static_cast<CLayeredSprite*>(ship), 0};
    GetObject(i)->ActivatePowerup(&params);
}
