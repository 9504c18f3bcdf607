#pragma once
// Object references: non-owning pointers between the objects of one file. Each
// object written with references on gets an identity, references are written
// as identities, and after a read every reference is patched to the object read
// under that identity. Also the registry of pointer variables to clear when an
// object is deleted.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/List.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/Property.h"

// The per-stream record of identities and references, for text and binary
// streams alike. Identities count up from 1 for each stream; they only have to
// be unique within one file, and 0 means no object.
class CReferencePatcher {
public:
    enum CMode {
        kModeText   = 0,
        kModeBinary = 1,
        kModeNone   = 2                                         // until the first placeholder or list read
    };

                            CReferencePatcher();
                            ~CReferencePatcher();
                            CReferencePatcher(const CReferencePatcher&) = delete;
    CReferencePatcher&      operator=(const CReferencePatcher&) = delete;

    void                    Init(CFile* file, unsigned int flags, CObjectStream::CReferenceOption option);
    void                    WriteReferencedObjectListPlaceHolderAscii();    // first call only
    void                    WriteReferencedObjectListPlaceHolderBinary();   // first call only
    void                    RecordAnObject(const CObject* object);          // written to this stream
    void                    RecordAReference(const CObject* object);        // references on, not null: once per identity
    uint32_t                GetIdentity(const CObject* object);             // 0 for null; a new one on first sight
    void                    ReadReferencedObjectListAscii(const char* value);   // value: the list's position
    void                    ReadReferencedObjectListBinary();
    void                    RecordNewAddress(uint32_t identity, CObject* object);
    // Stores the object read under identity into slot now, or at Close when it
    // comes later in the file (the slot holds null until then). An object not
    // of the slot's class (null: any) leaves the slot null.
    void                    FixAReference(uint32_t identity, const char* className, CObject** slot,
                                          const CClassInfo* slotClass = nullptr);
    CObject*                GetNewAddress(uint32_t identity) const;         // first match, or null
    void                    Close();                // reading: patches; writing: the reference list

    bool                    GetIsOpen() const                   { return m_IsOpen; }
    bool                    GetReferencesEnabled() const        { return m_ReferenceOption == CObjectStream::kReferencesOn; }
    CMode                   GetMode() const                     { return m_Mode; }
    uint32_t                GetNumPatches() const               { return m_PatchList.GetCount(); }
    void                    DiscardPatchesFrom(uint32_t count); // for a half-read object that is being deleted
    // Storage that holds slots still waiting for a later object moved while a
    // file was read (an array grew): the slots inside [from, from + bytes) follow
    // it to to; with to null they are forgotten (their elements were freed).
    static void             MovePendingSlots(const void* from, size_t bytes, void* to);
    uint32_t                GetNumReferencedIdentities() const  { return m_ReferencedIdentities.GetCount(); }
    uint32_t                GetReferencedIdentity(uint32_t i) const { return m_ReferencedIdentities[i]; }

private:
    struct CAddressOldNew {
        uint32_t            m_Identity;
        CObject*            m_pObject;
    };
    struct CPatchItem {
        uint32_t            m_Identity;
        bool                m_Resolved;
        CObject**           m_pSlot;
        const CClassInfo*   m_pSlotClass;
    };
    struct CIdentity {
        const CObject*      m_pObject;
        uint32_t            m_Identity;
        bool                m_Saved;                        // written to this stream
    };

    void                    LeavePendingChain();
    void                    WriteReferenceListAscii();
    void                    WriteReferenceListBinary();
    bool                    IsSavedIdentity(uint32_t identity) const;
    bool                    IsReferencedIdentity(uint32_t identity) const;
    CObject*                GetNewAddressOfClass(uint32_t identity, const CClassInfo* slotClass) const;

    bool                    m_IsOpen;
    uint32_t                m_ListPosition;                     // all bits set while unknown
    bool                    m_ListWasRead;
    CMode                   m_Mode;
    unsigned int            m_FileFlags;
    CFile*                  m_pFile;
    CObjectStream::CReferenceOption m_ReferenceOption;
    CList<CAddressOldNew>   m_AddressMap;
    CList<CPatchItem>       m_PatchList;
    CList<uint32_t>         m_ReferencedIdentities;
    CList<const CObject*>   m_SavedObjects;
    CList<CIdentity>        m_Identities;                       // writing: the identity given to each object
    uint32_t                m_NextIdentity;
    uint32_t                m_LastIdentityIndex;                // of the last identity asked for
    CReferencePatcher*      m_pNextPending;                     // in the chain of patchers with waiting slots
    bool                    m_InPendingChain;
};

// A non-owning pointer to another object of the same file.
class CPObjectReferenceProperty : public CProperty {
public:
    typedef void            (CObject::*CSetter)(CObject*);

                            CPObjectReferenceProperty(const char* name, unsigned offset, unsigned size, void* member,
                                                      CClassInfo* classInfo, CEditableFlag editable, CSetter setter);
    explicit                CPObjectReferenceProperty(const CPObjectReferenceProperty* other);

    CProperty*              Clone() const override              { return new CPObjectReferenceProperty(this); }
    CPropertyEditorKind     GetPropertyEditorKind() const override { return kPropertyEditorObjectReference; }
    bool                    CanBeUsedByDynamicProperties() const override { return true; }
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;   // the same object
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override;
    void                    Free(CInstanceData* data) const override;
    void                    ResetToDefault(CInstanceData* data) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;   // null
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;  // the class name
    void                    WriteAscii(const CInstanceData* data, CObjectStream* stream) const override;
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;  // u32 identity
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;  // count pointers
    void                    ArrayDealloc(CInstanceData* data) override;

    CClassInfo*             GetReferencedClassInfo() const      { return m_pClassInfo; }
    CObject*                GetValue(const CObject* object) const;      // its dynamic value, else null
    void                    SetValue(CObject* object, CObject* value) const;    // adds the dynamic value
    void                    SetInternalValue(CInstanceData* data, CObject* value) const;    // the setter, else a store

private:
    CObject*&               Slot(CInstanceData* data) const     { return Member<CObject*>(data); }
    CObject*                Slot(const CInstanceData* data) const { return Member<CObject*>(data); }

    CClassInfo*             m_pClassInfo;                       // offered by the editor; not checked
    CSetter                 m_Setter;
};

// The pointer variables to clear when the object carrying this array is
// deleted; lives in that object's dynamic property "PointerToBeNulledArray".
class CPointerToBeNulledArray : public CObject {
    DECLARE_CLASS_INFO(CPointerToBeNulledArray)
public:
                            CPointerToBeNulledArray()           { InitProperties(); }
                            ~CPointerToBeNulledArray() override;    // nulls every slot, last registered first

    void                    Add(CObject** slot)                 { m_Slots.Add(slot); }
    bool                    Remove(CObject** slot);             // the first occurrence
    uint32_t                GetCount() const                    { return m_Slots.GetCount(); }

private:
    CArrayPOD<CObject**>    m_Slots;
};

void    AddPointerToBeNulledWhenThisIsDeleted(CObject* object, CObject** slot);
void    RemovePointerToBeNulledWhenThisIsDeleted(CObject* object, CObject** slot);
