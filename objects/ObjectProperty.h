#pragma once
// Properties that hold reflected objects. CPObjectProperty describes an owned
// pointer to an object of a base class or any class derived from it, chosen at
// run time; the owner deletes the object, and the pointer may be null. It also
// serves as a dynamic property (a frame's "Palette" holder is one).
// Text holds the class name; nested object data and the binary form join it
// with the object file readers.

#include "objects/Property.h"

class CPObjectProperty : public CProperty {
public:
    typedef CObject*        (CObject::*CSetter)(CObject*);

                            CPObjectProperty(const char* name, unsigned offset, unsigned size, void* member,
                                             CClassInfo* baseClass, CEditableFlag editable, CClassInfo* defaultClass,
                                             CSetter setter);
    explicit                CPObjectProperty(const CPObjectProperty* other);

    CProperty*              Clone() const override              { return new CPObjectProperty(this); }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;  // a deep copy; no setter
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override;               // null
    void                    Free(CInstanceData* data) const override;               // deletes the object
    void                    ResetToDefault(CInstanceData* data) const override;     // a default-class object, or null
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;  // class name or ""
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;  // false: no binary form yet
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;         // false
    void                    PreloadNow(const CInstanceData* data) const override;
    void                    SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const override;

    // With a setter only the setter is called; without, the old object is deleted.
    void                    SetInternalValue(CInstanceData* data, CObject* value) const;

    // As a dynamic property of an object.
    CObject*                GetValue(const CObject* object) const;                  // null when not carried
    void                    SetValue(CObject* object, CObject* value) const;        // adds the property when needed
    CObject*                DetachValue(CObject* object) const;                     // the held object, not deleted

    CClassInfo*             GetBaseClass() const                { return m_pBaseClass; }
    CClassInfo*             GetDefaultClass() const             { return m_pDefaultClass; }
    void                    ShowDelete(bool show)               { m_ShowDelete = show; }
    void                    SetAllowClassChange(bool allow)     { m_AllowClassChange = allow; }
    void                    SetShowEditorInline(bool show)      { m_ShowEditorInline = show; }
    void                    SetWriteObjectHeaderAndFooter(bool write) { m_WriteObjectHeaderAndFooter = write; }
    bool                    GetShowDelete() const               { return m_ShowDelete; }
    bool                    GetAllowClassChange() const         { return m_AllowClassChange; }
    bool                    GetShowEditorInline() const         { return m_ShowEditorInline; }
    bool                    GetWriteObjectHeaderAndFooter() const { return m_WriteObjectHeaderAndFooter; }

private:
    CObject*&               Held(CInstanceData* data) const     { return Member<CObject*>(data); }
    CObject*                Held(const CInstanceData* data) const { return Member<CObject*>(data); }

    CClassInfo*             m_pBaseClass;
    CClassInfo*             m_pDefaultClass;                    // null: the default is no object
    CSetter                 m_Setter;
    bool                    m_ShowDelete;
    bool                    m_AllowClassChange;
    bool                    m_ShowEditorInline;
    bool                    m_WriteObjectHeaderAndFooter;
};
