#include "playfield/PowerUpBase.h"

#include <cstddef>

#include "foundation/VirtualArray.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"

namespace {
const CCodeStringTable KarmaTypeTable[] = {
    {0, "Neutral Effect", nullptr},
    {1, "Good Effect", nullptr},
    {2, "Bad Effect", nullptr},
    {3, nullptr, nullptr},
};
}

CCodeTableList KarmaTypeList(KarmaTypeTable);

DEFINE_CLASS_INFO(CPowerUpBase, CSpriteAI, 0.0f, false)
void CPowerUpBase::AddProperties() {
    AddProperty2(new CBoolProperty("Is A Level Breaker", offsetof(CPowerUpBase, m_IsALevelBreaker), sizeof(bool), (bool*)nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Collection Score", offsetof(CPowerUpBase, m_CollectionScore), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 100, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Karma Type", offsetof(CPowerUpBase, m_KarmaType), sizeof(uint32_t), nullptr,
                                   &KarmaTypeList, CProperty::kEditable, nullptr, nullptr, false), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Occurrence Frequency Weighting", offsetof(CPowerUpBase, m_OccurrenceFrequencyWeighting),
                                   sizeof(uint32_t), nullptr, CProperty::kEditable, 10, nullptr, 0, 0), __FILE__, __LINE__);
}
