#pragma once
// Variable-length array members. CPropertyArrayProperty holds values of any
// property kind through an owned element descriptor; CObjectArrayProperty holds
// reflected objects of one class stored by value. Both keep the array in three
// members of the owner (count, optional capacity, storage pointer), which fit
// a CArrayBase or CList member, and both may name their elements after the
// items of a fixed list, making the array a table of one element per item.

#include <cstdint>

#include "foundation/Array.h"
#include "objects/ObjectProperty.h"
#include "objects/Property.h"

class CVirtualArray;

// An array of values described by an element descriptor, applied to each
// element with the element's address as instance data.
class CPropertyArrayProperty : public CProperty {
public:
                            CPropertyArrayProperty(const char* name, unsigned offset, unsigned size, unsigned int* count,
                                                   unsigned storageOffset, unsigned storageSize, void* storage,
                                                   CProperty* element, CEditableFlag editable, CVirtualArray* names);
                            CPropertyArrayProperty(const char* name, unsigned offset, unsigned size, unsigned int* count,
                                                   unsigned capacityOffset, unsigned capacitySize, unsigned int* capacity,
                                                   unsigned storageOffset, unsigned storageSize, void* storage,
                                                   unsigned memberOffset, unsigned memberSize, void* member,
                                                   const char* memberName, bool pooled, CProperty* element,
                                                   CEditableFlag editable, CVirtualArray* names);
    explicit                CPropertyArrayProperty(const CPropertyArrayProperty* other);   // clones the element
                            ~CPropertyArrayProperty() override;                 // deletes the element descriptor

    CProperty*              Clone() const override              { return new CPropertyArrayProperty(this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorArray; }
    // The array rows come from the editors, which install their maker here.
    void                    CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                                         const char* label) const override;
    static CPropertyEditorMaker sm_pArrayEditorMaker;          // null: the kind's maker
    bool                    CanBeUsedByDynamicProperties() const override { return false; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override;               // empty
    void                    Free(CInstanceData* data) const override;               // every element, then the storage
    void                    ResetToDefault(CInstanceData* data) const override;     // empty, or one per named item
    void                    PostReadCleanUp(CInstanceData* data, bool flag) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;   // count 0
    bool                    GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;  // the count
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    void                    SetValueFromAsciiWithName(CInstanceData* data, const char* name, const char* value,
                                                      CObjectStream* stream, uint32_t linePosition) const override;
    void                    WriteAsciiNameEquals(const CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteAscii(const CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteXML(const CInstanceData* data, CObjectStream* stream) const override;  // one per element
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;  // exact capacity
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    bool                    IsValid(CClassInfo* classInfo) const override;
    bool                    GetDoesPropertyContainASubPropertyNamed(const char* name) const override;
    void                    PreloadNow(const CInstanceData* data) const override;
    void                    SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;  // fatal: no arrays of arrays
    void                    ArrayDealloc(CInstanceData* data) override;
    virtual void            SetValueFromDisplayAscii(CInstanceData* data, const char* text) const;  // a count

    CInstanceData*          AddItem(CInstanceData* data) const;                     // appended, default value
    void                    RemoveItem(CInstanceData* data, uint32_t index) const;
    void                    SetCount(CInstanceData* data, uint32_t count, uint32_t insertAt = kArrayAbsent,
                                     bool exactCapacity = false) const;
    uint32_t                GetCount(const CInstanceData* data) const           { return Member<unsigned int>(data); }
    uint32_t                GetCapacity(const CInstanceData* data) const;       // without a capacity member: the count up to a power of two
    CInstanceData*          GetElement(const CInstanceData* data, uint32_t i) const;

    CProperty*              GetElementProperty() const          { return m_pElement; }
    CVirtualArray*          GetItemNames() const                { return m_pNames; }
    bool                    GetCountEditable() const            { return m_CountEditable; }
    void                    SetWriteArrayCountToTextFiles(bool b) { m_WriteCount = b; }
    void                    SetWriteArrayHeaderAndFooter(bool b) { m_WriteHeaderAndFooter = b; }
    void                    SetAsciiSeparatorBeforeEachItem(const char* line) { m_pSeparator = line; }

private:
    char*&                  Storage(CInstanceData* data) const;
    char*                   Storage(const CInstanceData* data) const;
    char*                   NewStorage(uint32_t capacity) const;
    void                    DeleteStorage(char* storage, uint32_t capacity) const;
    void                    ReadBlock(CInstanceData* data, CObjectStream* stream) const;    // after "Array"
    bool                    IsOwnLineName(const char* name) const;
    bool                    IsElementLineName(const char* name) const;

    unsigned                m_CapacityOffset;                   // 0: no capacity member
    unsigned                m_CapacitySize;
    unsigned                m_StorageOffset;
    unsigned                m_StorageSize;
    CProperty*              m_pElement;                         // owned
    unsigned                m_ElementSize;
    CVirtualArray*          m_pNames;                           // not owned; null: a plain array
    bool                    m_Pooled;                           // storage from the size-class pools
    bool                    m_WriteCount;
    bool                    m_WriteHeaderAndFooter;
    const char*             m_pSeparator;                       // a line before each item; null for none
    bool                    m_CountEditable;
};

// An array of reflected objects of one class, stored contiguously by value;
// every slot up to the capacity holds a live object.
class CObjectArrayProperty : public CProperty {
public:
                            CObjectArrayProperty(const char* name, unsigned offset, unsigned size, unsigned int* count,
                                                 unsigned storageOffset, unsigned storageSize, void* storage,
                                                 CClassInfo* elementClass, CEditableFlag editable, CVirtualArray* names);
                            CObjectArrayProperty(const char* name, unsigned offset, unsigned size, unsigned int* count,
                                                 unsigned capacityOffset, unsigned capacitySize, unsigned int* capacity,
                                                 unsigned storageOffset, unsigned storageSize, void* storage,
                                                 unsigned memberOffset, unsigned memberSize, void* member,
                                                 const char* memberName, bool pooled, CClassInfo* elementClass,
                                                 CEditableFlag editable, CVirtualArray* names);
    explicit                CObjectArrayProperty(const CObjectArrayProperty* other);

    CProperty*              Clone() const override              { return new CObjectArrayProperty(this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorArray; }
    // The array rows come from the editors, which install their maker here.
    void                    CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                                         const char* label) const override;
    static CPropertyEditorMaker sm_pArrayEditorMaker;          // null: the kind's maker
    bool                    CanBeUsedByDynamicProperties() const override { return false; }
    void                    DoneCreatingEditors(CObjectEditor* editor, CInstanceData* data) const override;
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override;
    void                    Free(CInstanceData* data) const override;
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    PostReadCleanUp(CInstanceData* data, bool flag) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;   // count 0
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;  // the count
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    void                    WriteAscii(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    PreloadNow(const CInstanceData* data) const override;
    void                    SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;  // fatal: no arrays of arrays
    void                    ArrayDealloc(CInstanceData* data) override;
    virtual void            SetValueFromDisplayAscii(CInstanceData* data, const char* text) const;  // a count

    CObject*                AddItem(CInstanceData* data, uint32_t index) const;     // inserted at min(index, count)
    void                    RemoveItem(CInstanceData* data, uint32_t index) const;
    void                    SetCount(CInstanceData* data, uint32_t count, uint32_t insertAt = kArrayAbsent) const;
    uint32_t                GetCount(const CInstanceData* data) const           { return Member<unsigned int>(data); }
    uint32_t                GetCapacity(const CInstanceData* data) const;
    CObject*                GetElement(const CInstanceData* data, uint32_t i) const;

    CClassInfo*             GetElementClass() const             { return m_pElementClass; }
    CVirtualArray*          GetItemNames() const                { return m_pNames; }
    bool                    GetCountEditable() const            { return m_CountEditable; }

private:
    char*&                  Storage(CInstanceData* data) const;
    char*                   Storage(const CInstanceData* data) const;
    void                    SetCapacityMember(CInstanceData* data, uint32_t capacity) const;
    void                    Rebuild(CInstanceData* data, uint32_t count) const;    // count fresh default objects
    void                    ReadBlock(CInstanceData* data, CObjectStream* stream) const;
    CObject*                ObjectAt(char* storage, uint32_t i) const;

    unsigned                m_CapacityOffset;                   // 0: no capacity member
    unsigned                m_CapacitySize;
    unsigned                m_StorageOffset;
    unsigned                m_StorageSize;
    CClassInfo*             m_pElementClass;
    unsigned                m_ElementSize;
    CVirtualArray*          m_pNames;                           // not owned
    bool                    m_CountEditable;
    mutable CObjectProperty m_Allocator;                        // makes and destroys the storage
};

// The descriptor of a CArrayPOD<CElement> member at the offset, its elements
// described by the element descriptor (owned from now on).
template <class CElement>
CPropertyArrayProperty* NewArrayProperty(const char* name, unsigned member, const char* memberName, CProperty* element,
                                         CProperty::CEditableFlag editable) {
    typedef CArrayPOD<CElement> CArray;
    return new CPropertyArrayProperty(name, unsigned(member + CArray::CountOffset()), sizeof(uint32_t), nullptr,
                                      unsigned(member + CArray::CapacityOffset()), sizeof(uint32_t), nullptr,
                                      unsigned(member + CArray::ItemsOffset()), sizeof(CElement*), nullptr, member,
                                      sizeof(CArray), nullptr, memberName, CArray::ContainsPOD(), element, editable,
                                      nullptr);
}
