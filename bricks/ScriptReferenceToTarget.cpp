#include "bricks/ScriptReferenceToTarget.h"

#include "bricks/BrickBase.h"

bool CScriptReferenceToTarget::CheckForMatch(const CBrickBase* brick) const {
    return brick && !m_Name.IsEmpty() && brick->GetScriptingName().CompareNoCase(m_Name) == 0;
}
