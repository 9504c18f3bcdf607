#include "playfield/PowerUpBase.h"

#include <cstddef>

#include "objects/IntProperty.h"

DEFINE_CLASS_INFO(CPowerUpBase, CSpriteAI, 0.0f, false)
void CPowerUpBase::AddProperties() {
    AddProperty2(new CBoolProperty("Is A Level Breaker", offsetof(CPowerUpBase, m_IsALevelBreaker), sizeof(bool), (bool*)nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Collection Score", offsetof(CPowerUpBase, m_CollectionScore), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 100, nullptr, 0, 0), __FILE__, __LINE__);
}
