#include "bricks/ScriptReferenceToTarget.h"

#include <cstddef>

#include "bricks/BrickBase.h"
#include "objects/StringProperty.h"

DEFINE_CLASS_INFO(CScriptReferenceToTarget, CObject, 1.0f, false)
void CScriptReferenceToTarget::AddProperties() {
    AddProperty2(new CJStringProperty("Name", offsetof(CScriptReferenceToTarget, m_Name), sizeof(CJString),
                                      static_cast<CJString*>(nullptr), CProperty::kEditable, "", nullptr),
                 __FILE__, __LINE__);
}

bool CScriptReferenceToTarget::CheckForMatch(const CBrickBase* brick) const {
    return brick && !m_Name.IsEmpty() && brick->GetScriptingName().CompareNoCase(m_Name) == 0;
}
