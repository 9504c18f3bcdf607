#include "objects/ObjectProperty.h"

#include "objects/Object.h"

CPObjectProperty::CPObjectProperty(const char* name, unsigned offset, unsigned size, void*, CClassInfo* baseClass,
                                   CEditableFlag editable, CClassInfo* defaultClass, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable),
      m_pBaseClass(baseClass),
      m_pDefaultClass(defaultClass),
      m_Setter(setter),
      m_ShowDelete(true),
      m_AllowClassChange(true),
      m_ShowEditorInline(false),
      m_WriteObjectHeaderAndFooter(true) {}

CPObjectProperty::CPObjectProperty(const CPObjectProperty* other)
    : CProperty(*other),
      m_pBaseClass(other->m_pBaseClass),
      m_pDefaultClass(other->m_pDefaultClass),
      m_Setter(other->m_Setter),
      m_ShowDelete(other->m_ShowDelete),
      m_AllowClassChange(other->m_AllowClassChange),
      m_ShowEditorInline(other->m_ShowEditorInline),
      m_WriteObjectHeaderAndFooter(other->m_WriteObjectHeaderAndFooter) {}

void CPObjectProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                            const CProperty* sourceProperty) const {
    CObject* copy = nullptr;
    if (const CObject* held = sourceProperty->Member<CObject*>(source))
        copy = held->CloneObject(__FILE__, __LINE__);
    CObject*& slot = Held(destination);
    if (slot != copy)
        delete slot;
    slot = copy;
}

bool CPObjectProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    const CObject* first = Held(a);
    const CObject* second = other->Member<CObject*>(b);
    if (!first || !second)
        return first == second;
    return first->IsSame(second);
}

void CPObjectProperty::Init(CInstanceData* data) const {
    Held(data) = nullptr;
}

void CPObjectProperty::Free(CInstanceData* data) const {
    delete Held(data);
    Held(data) = nullptr;
}

void CPObjectProperty::ResetToDefault(CInstanceData* data) const {
    if (!m_pDefaultClass) {
        SetInternalValue(data, nullptr);
        return;
    }
    CObject* object = m_pDefaultClass->New(__FILE__, __LINE__);
    SetInternalValue(data, object);
    if (object)
        object->ResetToDefault();
}

bool CPObjectProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return !m_pDefaultClass && !Held(data);
}

bool CPObjectProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const {
    return GetWriteToAsciiEvenWhenEmpty() || Held(data);
}

void CPObjectProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    const CObject* held = Held(data);
    out = held ? held->GetClassInfo()->GetName() : "";
}

void CPObjectProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    CObject* object = nullptr;
    if (value && *value) {
        CClassInfo* classInfo = GetClassInfoList().Find(value, static_cast<int*>(nullptr));
        if (classInfo && !classInfo->IsAbstract() && classInfo->IsA(m_pBaseClass))
            object = classInfo->New(__FILE__, __LINE__);
    }
    SetInternalValue(data, object);
}

bool CPObjectProperty::WriteBin(const CInstanceData*, CObjectStream*) const {
    return false;
}

bool CPObjectProperty::ReadBin(CInstanceData*, CObjectStream*) const {
    return false;
}

void CPObjectProperty::PreloadNow(const CInstanceData* data) const {
    if (const CObject* held = Held(data))
        held->PreloadNow();
}

void CPObjectProperty::SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const {
    if (CObject* held = Held(data))
        held->SearchPropertyTree(callback);
}

void CPObjectProperty::SetInternalValue(CInstanceData* data, CObject* value) const {
    if (m_Setter) {
        (ObjectOf(data)->*m_Setter)(value);
        return;
    }
    CObject*& slot = Held(data);
    if (slot != value)
        delete slot;
    slot = value;
}

CObject* CPObjectProperty::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? Held(data) : nullptr;
}

void CPObjectProperty::SetValue(CObject* object, CObject* value) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (m_Setter) {
        (object->*m_Setter)(value);
        return;
    }
    CObject*& slot = Held(data);
    if (slot != value)
        delete slot;
    slot = value;
}

CObject* CPObjectProperty::DetachValue(CObject* object) const {
    CInstanceData* data = object->FindDynamicProperty(this);
    if (!data)
        return nullptr;
    CObject* held = Held(data);
    Held(data) = nullptr;
    return held;
}
