#include "shell/RoundSet.h"

#include <cstddef>

#include "objects/IntProperty.h"

CRoundSet* CRoundSet::s_pActive = nullptr;

namespace {
const char kStandardSetName[] = "Brixelon Deep Realms Standard";
}

DEFINE_CLASS_INFO(CRoundSet, CObject, 1.0f, true)
void CRoundSet::AddProperties() {
    AddProperty2(new CBoolProperty("Debug/Award Trophy", offsetof(CRoundSet, m_AwardTrophy), sizeof(bool), nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
}

bool CRoundSet::IsTrophySetActive() {
    return s_pActive && s_pActive->m_AwardTrophy;
}

bool CRoundSet::GetDoesActiveRoundSetHaveStandardName() {
    return s_pActive && s_pActive->m_Name.CompareNoCase(kStandardSetName) == 0;
}

DEFINE_CLASS_INFO(CRoundSetSeparateFiles, CRoundSet, 1.0f, false)
void CRoundSetSeparateFiles::AddProperties() {
}
