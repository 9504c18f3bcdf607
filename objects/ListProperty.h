#pragma once
// Properties that refer to items of named lists and to classes. A list
// property's member is an unsigned int item index (-1 for none) but files hold
// the item's name, so a list may grow, shrink or be re-sorted without breaking
// the files that refer to it. A class property's member is a CClassInfo*,
// held in files as the class name.

#include <cstdint>

#include "objects/Property.h"

class CListFilter;
class CObjectFileArray;
class CVirtualArray;

// The list property kinds' common part; the list comes from the derived kind.
class CListPropertyABC : public CProperty {
public:
    typedef unsigned int    (CObject::*CSetter)(unsigned int);

                            CListPropertyABC(const char* name, unsigned offset, unsigned size, CEditableFlag editable,
                                             const char* defaultName, CSetter setter, bool rebuildEditorOnChange);
    explicit                CListPropertyABC(const CListPropertyABC* other);

    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorList; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;  // through the setter
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    ResetToDefault(CInstanceData* data) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;  // "" past the list
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;  // the item's name
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;         // -1 when unknown
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;  // a list index
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    void                    PreloadNow(const CInstanceData* data) const override;
    void                    SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;  // 4-byte values
    void                    ArrayDealloc(CInstanceData* data) override;

    virtual CVirtualArray*  GetList(const CInstanceData* data) const = 0;
    virtual const CListFilter* GetListFilter() const            { return m_pListFilter; }

    void                    SetInternalValue(CInstanceData* data, const char* text) const;  // resolved; fatal when unknown
    void                    SetIndexValue(CInstanceData* data, unsigned int index) const { Store(data, index); }  // the setter, else the member
    void                    SetAutomaticValue(CInstanceData* data) const;   // the item named like the object read
    int                     GetIndexForDefaultValue(const CInstanceData* data) const;   // -1: default not in the list

    // As a dynamic property of an object.
    unsigned int            GetValue(const CObject* object) const;  // the default item when not carried
    void                    SetValue(CObject* object, unsigned int value) const;

    const char*             GetDefaultName() const              { return m_pDefaultName; }
    bool                    GetRebuildEditorOnChange() const    { return m_RebuildEditorOnChange; }
    void                    SetListFilter(const CListFilter* filter) { m_pListFilter = filter; }
    void                    SetFileArrayToGetDefaultValueFrom(CObjectFileArray* list) { m_pAutomaticValues = list; }
    CObjectFileArray*       GetFileArrayToGetDefaultValueFrom() const { return m_pAutomaticValues; }

    // Options set directly by the class that registers the property.
    bool                    m_AcceptNumberAsIndex;              // off
    bool                    m_UseDefaultWhenNameMissing;        // off
    bool                    m_ShowEditAsset;                    // on
    bool                    m_ShowCreateNewAsset;               // on
    bool                    m_FileNameOnly;                     // text keeps the part after the last "/" or "\"
    int                     m_EditorComboWidth;                 // -1: the editor's default
    bool                    m_AddUnknownNamesToList;            // off

private:
    void                    Store(CInstanceData* data, unsigned int value) const;   // setter, or the member
    bool                    HasDefaultName() const              { return m_pDefaultName && *m_pDefaultName; }

    const char*             m_pDefaultName;                     // not copied; null or "": index 0
    bool                    m_RebuildEditorOnChange;
    CSetter                 m_Setter;
    const CListFilter*      m_pListFilter;
    CObjectFileArray*       m_pAutomaticValues;
};

// A list property whose list is given with the property.
class CListProperty : public CListPropertyABC {
public:
                            CListProperty(const char* name, unsigned offset, unsigned size, unsigned int* member,
                                          CVirtualArray* list, CEditableFlag editable, const char* defaultName,
                                          CSetter setter, bool rebuildEditorOnChange);
    explicit                CListProperty(const CListProperty* other);

    CProperty*              Clone() const override              { return new CListProperty(this); }
    CVirtualArray*          GetList(const CInstanceData*) const override { return m_pList; }

    CVirtualArray*          GetList() const                     { return m_pList; }
    void                    SetList(CVirtualArray* list)        { m_pList = list; }

private:
    CVirtualArray*          m_pList;                            // not owned
};

// A list property whose list is another member of the same object.
class CMemberListProperty : public CListPropertyABC {
public:
                            CMemberListProperty(const char* name, unsigned offset, unsigned size, unsigned int* member,
                                                unsigned listOffset, unsigned listSize, CVirtualArray* listMember,
                                                CEditableFlag editable, const char* defaultName, CSetter setter,
                                                bool rebuildEditorOnChange);
    explicit                CMemberListProperty(const CMemberListProperty* other);

    CProperty*              Clone() const override              { return new CMemberListProperty(this); }
    CVirtualArray*          GetList(const CInstanceData* data) const override;

private:
    unsigned                m_ListOffset;
};

// A CClassInfo* member (null for none), held in files as the class name.
class CPClassInfoProperty : public CProperty {
public:
                            CPClassInfoProperty(const char* name, unsigned offset, unsigned size, CClassInfo** member,
                                                CClassInfo* baseClass, CEditableFlag editable, CClassInfo* defaultClass);
    explicit                CPClassInfoProperty(const CPClassInfoProperty* other);

    CProperty*              Clone() const override              { return new CPClassInfoProperty(this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorClassInfo; }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    void                    Init(CInstanceData* data) const override;               // null
    void                    ResetToDefault(CInstanceData* data) const override;     // the default class
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;  // "" for null
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;  // false when cut short
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;
    void                    ArrayDealloc(CInstanceData* data) override;

    void                    SetInternalValue(CInstanceData* data, CClassInfo* value) const  { Member<CClassInfo*>(data) = value; }
    CClassInfo*             GetValue(const CObject* object) const;  // the default class when not carried
    void                    SetValue(CObject* object, CClassInfo* value) const;

    CClassInfo*             GetBaseClass() const                { return m_pBaseClass; }
    CClassInfo*             GetDefaultClass() const             { return m_pDefaultClass; }

private:
    CClassInfo*             FindClassNoFail(const char* name) const;    // fatal for an unknown class

    CClassInfo*             m_pBaseClass;
    CClassInfo*             m_pDefaultClass;                    // may be null
};
