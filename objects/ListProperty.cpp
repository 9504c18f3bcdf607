#include "objects/ListProperty.h"

#include "foundation/JString.h"
#include "foundation/VirtualArray.h"

CListProperty::CListProperty(const char* name, unsigned offset, unsigned size, CEditableFlag editable,
                             CListGetter list, const char* defaultName, CSetter setter)
    : CUintProperty(name, offset, size, nullptr, editable, 0xFFFFFFFFu, setter, 0, 0),
      m_GetList(list),
      m_pDefaultName(defaultName) {}

CListProperty::CListProperty(const CListProperty* other)
    : CUintProperty(other), m_GetList(other->m_GetList), m_pDefaultName(other->m_pDefaultName) {}

unsigned int CListProperty::GetDefaultIndex() const {
    // Looked up each time: the list may be filled after the classes register.
    const CVirtualArray* list = GetList();
    const int found = list && m_pDefaultName ? list->Find(m_pDefaultName) : -1;
    return found < 0 ? 0xFFFFFFFFu : unsigned(found);
}

void CListProperty::ResetToDefault(CInstanceData* data) const {
    Member<unsigned int>(data) = GetDefaultIndex();
}

void CListProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    const unsigned int value = Member<unsigned int>(data);
    const CVirtualArray* list = GetList();
    if (list && value < list->GetNumItems()) {
        out = list->GetJString(value);
        return;
    }
    CUintProperty::GetValueAsAscii(data, out);
}

void CListProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const {
    const CVirtualArray* list = GetList();
    const int found = list && value ? list->Find(value) : -1;
    if (found < 0) {
        CUintProperty::SetValueFromAscii(data, value, stream);
        return;
    }
    CJString number;
    number.Format("%u", unsigned(found));
    CUintProperty::SetValueFromAscii(data, number.GetCharPtr(), stream);
}

bool CListProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return Member<unsigned int>(data) == GetDefaultIndex();
}
