#pragma once
// Properties that hold reflected objects. CObjectProperty describes a member
// object embedded by value, its class fixed when the code is built; the
// parent's files hold the child's block inline. CPObjectProperty describes an
// owned pointer to an object of a base class or any class derived from it,
// chosen at run time: files name the class, the owner deletes the object, and
// the pointer may be null. It also serves as a dynamic property.

#include "objects/Property.h"

class CObject;

class CObjectProperty : public CProperty {
public:
                            CObjectProperty(const char* name, unsigned offset, unsigned size, CObject* member,
                                            CClassInfo* memberClass, CEditableFlag editable);
                            CObjectProperty(const char* name, unsigned offset, unsigned size, CObject* member,
                                            CEditableFlag editable);          // no class: no arrays
    explicit                CObjectProperty(const CObjectProperty* other);

    CProperty*              Clone() const override              { return new CObjectProperty(this); }
    bool                    CanBeUsedByDynamicProperties() const override { return false; }
    void                    CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                                         const char* label) const override;     // the child's editable properties
    void                    DoneCreatingEditors(CObjectEditor* editor, CInstanceData* data) const override;
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    PostReadCleanUp(CInstanceData* data, bool flag) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;  // ""
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    void                    WriteAscii(const CInstanceData* data, CObjectStream* stream) const override;  // class line, block
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    PreloadNow(const CInstanceData* data) const override;
    void                    SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;  // constructed children
    void                    ArrayDealloc(CInstanceData* data) override;     // destroyed, then freed

    CClassInfo*             GetMemberClass() const              { return m_pMemberClass; }

private:
    CObject*                Child(CInstanceData* data) const    { return &Member<CObject>(data); }
    const CObject*          Child(const CInstanceData* data) const { return &Member<CObject>(data); }

    CClassInfo*             m_pMemberClass;                     // null without a class
};

class CPObjectProperty : public CProperty {
public:
    typedef CObject*        (CObject::*CSetter)(CObject*);

                            CPObjectProperty(const char* name, unsigned offset, unsigned size, void* member,
                                             CClassInfo* baseClass, CEditableFlag editable, CClassInfo* defaultClass,
                                             CSetter setter);
    explicit                CPObjectProperty(const CPObjectProperty* other);

    CProperty*              Clone() const override              { return new CPObjectProperty(this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorObject; }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                                         const char* label) const override;     // inline: the object's properties
    void                    DoneCreatingEditors(CObjectEditor* editor, CInstanceData* data) const override;
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;  // a deep copy; no setter
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override;               // null
    void                    Free(CInstanceData* data) const override;               // deletes the object
    void                    ResetToDefault(CInstanceData* data) const override;     // a default-class object, or null
    void                    PostReadCleanUp(CInstanceData* data, bool flag) const override;  // the object may replace itself
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;  // class name or ""
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    // A line name other than the property's own: the object was written without header and footer.
    void                    SetValueFromAsciiWithName(CInstanceData* data, const char* name, const char* value,
                                                      CObjectStream* stream, uint32_t linePosition) const override;
    void                    WriteAsciiNameEquals(const CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteAscii(const CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteXMLDataBetweenTags(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;  // class name, data
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;         // always a new object
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    bool                    GetDoesPropertyContainASubPropertyNamed(const char* name) const override;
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
    CClassInfo*             FindClassForText(const char* name) const;               // fatal when unfit

    CClassInfo*             m_pBaseClass;
    CClassInfo*             m_pDefaultClass;                    // null: the default is no object
    CSetter                 m_Setter;
    bool                    m_ShowDelete;
    bool                    m_AllowClassChange;
    bool                    m_ShowEditorInline;
    bool                    m_WriteObjectHeaderAndFooter;
};
