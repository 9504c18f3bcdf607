/*
 * Registers a reference's one editable "Name" property, edited through the brick-picking string
 * property, and tests bricks against that name.
 */
#include "bricks/ScriptReferenceToTarget.h"

#include <cstddef>

#include "bricks/BrickBase.h"

const char CScriptTargetProperty::PickButtonLabel[] = "Pick";
const char CScriptTargetProperty::QuantityFormat[]  = "(Qty %d)";
const char CScriptTargetProperty::SelectLayerPartWindowTitle[] = "Select Layer Part";

DEFINE_CLASS_INFO(CScriptReferenceToTarget, CObject, 1.0f, false)
void CScriptReferenceToTarget::AddProperties() {
    AddProperty2(new CScriptTargetProperty("Name", offsetof(CScriptReferenceToTarget, m_Name), sizeof(CJString),
                                           CProperty::kEditable, ""),
                 __FILE__, __LINE__);
}

bool CScriptReferenceToTarget::CheckForMatch(const CBrickBase* brick) const {
    // A null brick or an unset name never matches; otherwise case is ignored, so "Wall" matches
    // "WALL".
    return brick && !m_Name.IsEmpty() && brick->GetScriptingName().CompareNoCase(m_Name) == 0;
}
