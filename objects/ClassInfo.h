#pragma once
// The run-time class registry. Every reflected class describes itself by one
// class info (name, version, base, size, abstract flag, creation functions and
// its ordered property descriptors); all class infos live in one registry that
// finds classes by name and creates objects by class name.

#include <cstdint>
#include <type_traits>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/VirtualArray.h"
#include "foundation/VirtualTree.h"

class CDynamicPropertyRegistry;
class CObject;
class CProperty;

typedef CObject* (*CNewObjectFunction)(const char* file, unsigned line);
typedef CObject* (*CArrayNewObjectFunction)(unsigned count, const char* file, unsigned line);
typedef void     (*CAddPropertiesFunction)();
typedef uint32_t CDynamicPropertyOptions;                  // 0 offered for adding, 1 offered disabled, else hidden

// The description of one reflected class; as a list, its items are its properties.
class CClassInfo : public CSimpleVirtualArray {
public:
    // base: null derives from CObject; NoBaseClass() only for the root class.
                            CClassInfo(const char* name, float version, CClassInfo* base, unsigned size);
                            ~CClassInfo() override;

    static CClassInfo*      NoBaseClass()                       { return reinterpret_cast<CClassInfo*>(~uintptr_t(0)); }

    const char*             GetString(uint32_t i) const override;       // property name; null past the end
    CJString                GetJString(uint32_t i) const override;
    uint32_t                GetNumItems() const override            { return m_PropertyCount; }

    virtual CObject*        New(const char* file, unsigned line) = 0;
    virtual CObject*        ArrayNew(unsigned count, const char* file, unsigned line) = 0;

    const char*             GetName() const                     { return m_pName; }
    const char*             GetNameNoC() const;                 // "CObject" gives "Object"; "Cannon" stays
    float                   GetVersion() const                  { return m_Version; }
    unsigned                GetSize() const                     { return m_Size; }
    bool                    IsAbstract() const                  { return m_Abstract; }
    void                    SetClassInfo(const char* name, float version);
    void                    SetClassDescription(const char* text) { m_Description = text; }
    const CJString&         GetClassDescription() const         { return m_Description; }
    void                    SetFriendlyName(const char* text)   { m_FriendlyName = text; }
    void                    GetFriendlyName(CJString& out, const char* wordToRemove = nullptr) const;

    void                    SetGroupToPutThisIn(const char* text);      // and the children's group
    void                    SetRelativeGroupToPutThisIn(const char* text);
    void                    SetGroupToPutChildrenIn(const char* text);
    void                    SetRelativeGroupToPutChildrenIn(const char* text);
    CJString                GetGroupToPutThisIn() const         { return m_GroupToPutThisIn; }
    CJString                GetGroupToPutChildrenIn() const     { return m_GroupToPutChildrenIn; }

    void                    AddProperty2(CProperty* property, const char* file, int line);  // takes ownership
    CProperty*              GetLastProperty() const;            // null when there is none
    CProperty*              GetProperty(uint32_t i) const       { return m_Properties[i]; }    // i unchecked
    uint32_t                GetPropertyCount() const            { return m_PropertyCount; }
    uint32_t                GetBasePropertyCount() const        { return m_BasePropertyCount; }
    CProperty*              FindProperty(const char* name, int* index = nullptr) const;  // ignoring case, then legacy names
    CProperty*              FindPropertyContainingASubPropertyNamed(const char* name) const;
    CProperty*              FindPropertyByDataMemberOffset(unsigned offset) const;
    CProperty*              FindPropertyWithSmallestOffsetGreaterThan(unsigned offset) const;
    bool                    AreAllMemberVariablesDeclaredAsProperties() const { return true; }
    void                    SetTreatUnknownPropertyNamesAsErrors(bool b) { m_TreatUnknownPropertyNamesAsErrors = b; }
    bool                    GetTreatUnknownPropertyNamesAsErrors() const { return m_TreatUnknownPropertyNamesAsErrors; }

    void                    SetClassLegacyName(const char* name) { m_LegacyNames.Add(name); }   // not copied
    bool                    IsLegacyNameForClass(const char* name) const;       // ignoring case
    void                    AddDeletedPropertyName(const char* name) { m_DeletedPropertyNames.Add(name); }
    bool                    IsNameOfDeletedProperty(const char* name) const;    // this class or a base

    bool                    IsA(const CClassInfo* classInfo) const;     // self or a base; null: true
    uint32_t                GetSmallID() const;                 // registry index, low 8 bits
    CClassInfo*             GetpBaseClassClassInfo() const      { return m_pBase; }
    uint32_t                GetNumDerivedClasses() const        { return m_DerivedClasses.GetCount(); }
    CClassInfo*             GetDerivedClass(uint32_t i) const   { return m_DerivedClasses[i]; }

    void                    RegisterDynamicProperty(CProperty* property, CDynamicPropertyOptions options);
    CDynamicPropertyRegistry* GetDynamicPropertyRegistry() const { return m_pDynamicProperties; }

    uint32_t                GetNumConcreteDerivedClasses() const;       // over the whole subtree
    void                    EnumConcreteDerivedClassInfosAndAddToArray(CArrayPOD<CClassInfo*>& array) const;  // depth first
    bool                    IsValid() const;                    // no duplicate names, no clashing offsets

protected:
    void                    SetAbstract(bool abstract)          { m_Abstract = abstract; }
    void                    CopyBaseClassProperties();
    void                    FinalizeClassinfoContruction();     // the effective version

private:
    void                    AddDerivedClass(CClassInfo* derived);

    CArrayPOD<CProperty*>   m_Properties;                       // base's clones first; owned
    const char*             m_pName;                            // a literal of the class
    CJString                m_FriendlyName;
    float                   m_Version;                          // declared, then effective
    CJString                m_Description;
    CJString                m_GroupToPutThisIn;
    CJString                m_GroupToPutChildrenIn;
    bool                    m_TreatUnknownPropertyNamesAsErrors;
    CClassInfo*             m_pBase;                            // null only for the root
    CArrayPOD<CClassInfo*>  m_DerivedClasses;                   // in registration order
    CDynamicPropertyRegistry* m_pDynamicProperties;             // owned
    uint32_t                m_PropertyCount;
    uint32_t                m_BasePropertyCount;
    bool                    m_Abstract;
    unsigned                m_Size;
    CArrayPOD<const char*>  m_LegacyNames;
    CArrayPOD<const char*>  m_DeletedPropertyNames;
};

// The class info of every ordinary class: creation through two plain functions.
class CNormalClassInfo : public CClassInfo {
public:
    // Stores itself into *self before the class's properties are added, so
    // AddProperties can reach it through the class's SGetClassInfo.
                            CNormalClassInfo(CClassInfo** self, const char* name, float version, CClassInfo* base,
                                             unsigned size, bool abstract, CNewObjectFunction newFunction,
                                             CArrayNewObjectFunction arrayNewFunction, CAddPropertiesFunction addProperties);

    CObject*                New(const char* file, unsigned line) override;       // null without a function
    CObject*                ArrayNew(unsigned count, const char* file, unsigned line) override;

private:
    CNewObjectFunction      m_SNew;
    CArrayNewObjectFunction m_SArrayNewObject;
};

// The one registry of all classes.
class CClassInfoList : public CSimpleVirtualArray {
public:
                            CClassInfoList() {}
                            ~CClassInfoList() override;         // deletes every class info it holds

    const char*             GetString(uint32_t i) const override;       // class name; null past the end
    CJString                GetJString(uint32_t i) const override;
    uint32_t                GetNumItems() const override        { return m_Count; }
    void                    Remove(uint32_t i) override;        // does not delete the class info
    using CSimpleVirtualArray::Find;
    using CSimpleVirtualArray::FindNoFail;
    int                     Find(const char* name, uint32_t hint = kArrayAbsent) const override;   // the registry's rules
    int                     Find(const CJString& name, uint32_t hint = kArrayAbsent) const override;
    int                     FindNoFail(const char* name, uint32_t hint = kArrayAbsent) const override;  // never fatal

    using CSimpleVirtualArray::Add;
    bool                    Add(CClassInfo* classInfo, uint32_t flags);     // false when not newer
    bool                    Add(uint32_t (*countFunction)(), CClassInfo* (*getFunction)(uint32_t), uint32_t flags);
    CClassInfo*             Find(const char* name, int* index) const;       // index may be null
    CClassInfo*             FindNoFail(const char* name, int* index) const  { return Find(name, index); }
    int                     GetIndex(const CClassInfo* classInfo) const;
    CClassInfo*             GetClassInfo3(uint32_t i) const;    // null past the end
    const char*             GetName(uint32_t i) const           { return GetString(i); }
    void                    GetFriendlyName(uint32_t i, CJString& out, const char* wordToRemove = nullptr) const;
    CObject*                New(const char* name, const char* file, unsigned line);  // fatal for unknown or abstract
    CObject*                New(uint32_t index, const char* file, unsigned line);    // null past the end
    CClassInfo*             FindFirstClassThatIsA(const CClassInfo* base) const;
    CClassInfo*             FindNextClassThatIsA(const CClassInfo* base, const CClassInfo* previous) const;
    uint32_t                GetNumUserDefinedClasses() const    { return 0; }
    void                    Sort();                             // by full name ignoring case; Find then halves
    void                    GenerateReport() const;             // "Class List.txt" in the working folder
    CJString                GetReportText() const;                  // the class tree, one "\r\n" line per class

private:
    CClassInfo*             FindExactOrLegacy(const char* name, int* index) const;

    CArrayPOD<CClassInfo*>  m_ClassInfos;
    uint32_t                m_Count = 0;
};

CClassInfoList&             GetClassInfoList();                 // created on first use
void                        RegisterCObjectClassInfo();
void                        InsertSpacesBeforeCapitalLetters(CJString& string);
int                         ClassNameCompare(CClassInfo** a, CClassInfo** b);       // names without "C", ignoring case
int                         CompairClassInfoName(CClassInfo** a, CClassInfo** b);   // full names, ignoring case

// Registers a class before the program's entry function runs.
class CAutoRegisterClassInfo {
public:
    explicit                CAutoRegisterClassInfo(CClassInfo* (*getClassInfo)());
};

// The class hierarchy as a tree for class pickers; nodes are class infos.
class CClassInfoTree : public CVirtualTree {
public:
                            CClassInfoTree(CClassInfoList* list, CClassInfo* root = nullptr) : m_pList(list), m_pRoot(root) {}

    void*                   GetRootNode() override              { return m_pRoot; }
    void*                   GetParentNode(void* node) override;
    CJString                GetNodeText(void* node) override;   // "All Classes" for the null root
    uint32_t                GetNumChildren(void* node) override;
    void*                   GetChild(void* node, uint32_t i) override;  // null past the end

private:
    CClassInfoList*         m_pList;
    CClassInfo*             m_pRoot;                            // null: the whole hierarchy
};

// ---------------------------------------------------------------------------
// The static family every reflected class carries. In the class body:
//     DECLARE_CLASS_INFO(CBrick)
// and in its source (abstract: the class can never be created by name):
//     DEFINE_CLASS_INFO(CBrick, CBrickBase, 1.0f, false)
//     void CBrick::AddProperties() { AddProperty2(new CIntProperty(...), __FILE__, __LINE__); ... }
// Constructors call InitProperties() and destructors FreeProperties().
// SNewObject is the typed maker callers may name; the class list keeps SNew,
// so a class local to one source file may never call it.

#define DECLARE_CLASS_INFO(T)                                                                     \
public:                                                                                           \
    static CClassInfo*  SGetClassInfo();                                                          \
    static CObject*     SNew(const char* file, unsigned line);                                    \
    [[maybe_unused]] static CObject* SNewObject(const char* file, unsigned line);                 \
    static CObject*     SArrayNewObject(unsigned count, const char* file, unsigned line);         \
    static void         AddProperties();                                                          \
    static void         AddProperty2(CProperty* property, const char* file, int line)             \
                            { SGetClassInfo()->AddProperty2(property, file, line); }              \
    static CProperty*   GetLastProperty()           { return SGetClassInfo()->GetLastProperty(); } \
    static void         SetClassLegacyName(const char* name) { SGetClassInfo()->SetClassLegacyName(name); } \
    CClassInfo*         GetClassInfo() const override { return SGetClassInfo(); }                 \
    static CClassInfo*  sm_pClassInfo;                                                            \
private:

// Creation of one object or an array of them; null for abstract classes.
template <class T, bool Abstract>
CObject* ClassInfoNew() {
    if constexpr (Abstract || std::is_abstract<T>::value)
        return nullptr;
    else
        return new T;
}

template <class T, bool Abstract>
CObject* ClassInfoArrayNew(unsigned count) {
    if constexpr (Abstract || std::is_abstract<T>::value) {
        (void)count;
        return nullptr;
    } else {
        return new T[count];        // the count word sits in front of the objects
    }
}

#define DEFINE_CLASS_INFO(T, Base, version, abstract)                                             \
    CClassInfo* T::sm_pClassInfo = nullptr;                                                       \
    CClassInfo* T::SGetClassInfo() {                                                              \
        if (!sm_pClassInfo)                                                                       \
            new CNormalClassInfo(&sm_pClassInfo, #T, version, Base::SGetClassInfo(), sizeof(T),   \
                                 abstract, &T::SNew, &T::SArrayNewObject, &T::AddProperties);     \
        return sm_pClassInfo;                                                                     \
    }                                                                                             \
    CObject* T::SNew(const char*, unsigned)         { return ClassInfoNew<T, abstract>(); }       \
    CObject* T::SNewObject(const char*, unsigned)   { return ClassInfoNew<T, abstract>(); }       \
    CObject* T::SArrayNewObject(unsigned count, const char*, unsigned)                            \
                                                    { return ClassInfoArrayNew<T, abstract>(count); } \
    static CAutoRegisterClassInfo s_AutoRegisterClassInfo_##T(&T::SGetClassInfo);
