#include "shell/RoundSet.h"

#include <cstddef>


CRoundSet* CRoundSet::s_pActive = nullptr;

namespace {
const char kStandardSetName[] = "Brixelon Deep Realms Standard";
}

DEFINE_CLASS_INFO(CRoundSet, CObject, 1.0f, true)
void CRoundSet::AddProperties() {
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
