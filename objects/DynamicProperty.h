#pragma once
// Dynamic properties: values an object carries only when it has one, without a
// member in its class. A descriptor is registered for use on a class (and so on
// every class below it); each object keeps the values it carries in a manager.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/MemoryPool.h"
#include "foundation/VirtualArray.h"
#include "objects/Property.h"

// The dynamic properties registered on one class, or, for the global
// registry, every one registered anywhere (the global one owns them).
class CDynamicPropertyRegistry : public CSimpleVirtualArray {
public:
    explicit                CDynamicPropertyRegistry(bool global) : m_Global(global) {}
                            ~CDynamicPropertyRegistry() override;   // the global one deletes its properties

    static CDynamicPropertyRegistry* GetGlobalInstance();       // created on first use
    static bool             s_GlobalRegistryWasDeleted;

    const char*             GetString(uint32_t i) const override;   // property name; null past the end
    CJString                GetJString(uint32_t i) const override;
    uint32_t                GetNumItems() const override        { return m_Entries.GetCount(); }

    void                    RegisterProperty(CProperty* property, CDynamicPropertyOptions options);
    CProperty*              FindPropertyByName(const char* name) const;    // name, then legacy name
    int                     FindProperty(const CProperty* property) const;  // by pointer; -1 when absent
    bool                    IsProprtyRegistered(const CProperty* property) const { return FindProperty(property) != -1; }
    CProperty*              GetPropertyDescriptor(uint32_t i) const { return m_Entries[i].m_pProperty; }
    CDynamicPropertyOptions GetOptions(uint32_t i) const        { return m_Entries[i].m_Options; }

private:
    struct CEntry {
        CProperty*              m_pProperty;
        CDynamicPropertyOptions m_Options;
    };

    CArrayPOD<CEntry>       m_Entries;
    bool                    m_Global;
};

// The dynamic values one object carries, in the order added; owns the value blocks.
class CDynamicPropertyManager : public CPooledClassBase {
public:
                            CDynamicPropertyManager() {}
                            ~CDynamicPropertyManager();         // frees every value
                            CDynamicPropertyManager(const CDynamicPropertyManager&) = delete;
    CDynamicPropertyManager& operator=(const CDynamicPropertyManager&) = delete;

    CInstanceData*          FindProperty(const CProperty* property) const;
    CInstanceData*          FindOrAddPropertyWithUninitializedValue(CObject* object, const CProperty* property);
    CInstanceData*          AddPropertyWithUninitializedValue(CObject* object, const CProperty* property);  // null when carried
    CInstanceData*          AddPropertyWithDefaultValue(CObject* object, const CProperty* property);        // null when carried
    bool                    RemoveProperty(const CProperty* property);
    bool                    RemoveProperty(CInstanceData* data);
    bool                    RemoveProperty(unsigned int index);
    uint32_t                GetCount() const                    { return m_Entries.GetCount(); }
    const CProperty*        GetPropertyInfo(uint32_t i) const   { return m_Entries[i].m_pProperty; }
    CInstanceData*          GetPropertyInstanceData(uint32_t i) const { return m_Entries[i].m_pData; }
    int                     FindPropertyIndex(const CProperty* property) const;
    int                     FindPropertyIndex(const CInstanceData* data) const;
    void                    CopyFrom(CObject* object, const CDynamicPropertyManager* other);
    bool                    IsSame(const CDynamicPropertyManager* other) const;    // same properties, same order, same values
    void                    PostReadCleanUp(bool flag);
    void                    PreloadNow() const;
    void                    SearchPropertyTree(CPropertyTreeSearchCallBack* callback);

private:
    struct CDynamicProperty {
        const CProperty*    m_pProperty;                        // not owned
        CInstanceData*      m_pData;                            // owned: AllocInstance's block
    };

    void                    FreeEntry(uint32_t i);

    CArrayPOD<CDynamicProperty> m_Entries;
};

// The descriptor over CObject's manager pointer: "Dynamic Properties".
class CDynamicPropertyProperty : public CProperty {
public:
                            CDynamicPropertyProperty(const char* name, unsigned offset, unsigned size,
                                                     CDynamicPropertyManager** member, CEditableFlag editable);
    explicit                CDynamicPropertyProperty(const CDynamicPropertyProperty* other) : CProperty(*other) {}

    CProperty*              Clone() const override              { return new CDynamicPropertyProperty(this); }
    bool                    CanBeUsedByDynamicProperties() const override { return false; }
    void                    CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                                         const char* label) const override;
    void                    Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const override;
    bool                    IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const override;
    void                    Init(CInstanceData* data) const override;
    void                    Free(CInstanceData* data) const override;
    void                    ResetToDefault(CInstanceData* data) const override;
    void                    PostReadCleanUp(CInstanceData* data, bool flag) const override;
    void                    GetValueAsAscii(const CInstanceData* data, CJString& out) const override;   // the count; "" for none
    void                    SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const override;  // "n", then a block
    void                    WriteAsciiNameEquals(const CInstanceData* data, CObjectStream* stream) const override;  // none when nothing is written
    void                    WriteAscii(const CInstanceData* data, CObjectStream* stream) const override;     // "n", then a block
    bool                    GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const override;
    bool                    GetHasDefaultValue(const CInstanceData* data) const override;
    bool                    WriteBin(const CInstanceData* data, CObjectStream* stream) const override;
    bool                    ReadBin(CInstanceData* data, CObjectStream* stream) const override;
    void                    WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const override;
    void                    ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const override;
    void                    PreloadNow(const CInstanceData* data) const override;
    void                    SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const override;
    CInstanceData*          ArrayAlloc(uint32_t count, const char* file, unsigned line) override;
    void                    ArrayDealloc(CInstanceData* data) override;

private:
    CDynamicPropertyManager*& Manager(CInstanceData* data) const { return Member<CDynamicPropertyManager*>(data); }
    CDynamicPropertyManager*  Manager(const CInstanceData* data) const { return Member<CDynamicPropertyManager*>(data); }
};
