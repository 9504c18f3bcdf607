#pragma once
// The root of every reflected data class. An object does everything generic
// (initialise, free, reset, copy, compare, describe, send deltas) through its
// class's ordered property list, and may carry dynamic properties.
// Sources: Object.cpp; ObjectStream.cpp (text files), BinaryObject.cpp (binary
// files), XmlExport.cpp (XML).

#include <cstddef>
#include <cstdint>

#include "foundation/MemoryPool.h"
#include "objects/ClassInfo.h"
#include "objects/Property.h"
#include "objects/Subscriber.h"

class CDynamicPropertyManager;
class CFileBuf;
class CGenericTypedCObjectPointer;
class CListPropertyABC;
class CNetworkMessageStream;
class CObjectEditor;
class CObjectStream;
class CPropertyTreeSearchCallBack;

class CObject : public CSubscriber {
public:
                            CObject();                          // initialises this level's properties
                            ~CObject() override;                // frees the dynamic values, then this level's
                            CObject(const CObject&) = delete;   // copy with Copy
    CObject&                operator=(const CObject&) = delete;

    static void*            operator new(size_t size)           { return CMemoryPoolArray::Instance()->Allocate(size); }
    static void             operator delete(void* p, size_t size) { CMemoryPoolArray::Instance()->Free(p, size); }

    // The static family of the root class (DECLARE_CLASS_INFO writes it for every other class).
    static CClassInfo*      SGetClassInfo();
    static void             AddProperties();
    static void             AddProperty2(CProperty* property, const char* file, int line)
                                { SGetClassInfo()->AddProperty2(property, file, line); }
    static CProperty*       GetLastProperty()                   { return SGetClassInfo()->GetLastProperty(); }
    static CClassInfo*      sm_pClassInfo;

    virtual CClassInfo*     GetClassInfo() const;
    virtual void            NewCustomEditor(CObjectEditor* editor);         // the page a maker installed for the class
    virtual void            EditorDoneAttaching(CObjectEditor* editor);     // nothing
    virtual void            EditorDoneEditing();                            // nothing
    virtual const char*     GetLegacyName() const;                          // null
    virtual void            PreloadNow() const;
    virtual void            SearchPropertyTree(CPropertyTreeSearchCallBack* callback);
    virtual uint32_t        GetAdditionalWriteAsciiFileFlags() const;       // 0
    virtual void            WriteCustomPropertiesAscii(CObjectStream* stream) const;    // nothing
    virtual bool            GetIndentAsciiFiles() const;                    // true
    virtual bool            GetShouldEnableReferencesWhenSaving() const;    // false
    virtual bool            GetSupressDefaultValuesInASCIIFiles() const;    // false
    // A text line whose name is not a property: a registered dynamic property
    // takes it, anything else is skipped together with its nested block.
    virtual void            ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream);
    virtual void            WriteCustomPropertiesXML(CObjectStream* stream) const;      // nothing
    virtual void            WriteCustomPropertiesBin(CObjectStream* stream) const;      // nothing
    virtual bool            ReadCustomPropertiesBin(CObjectStream* stream);             // true
    // Per property one bit "unchanged since previous", then the changed ones'
    // deltas; without a previous object everything is sent.
    virtual void            WriteDeltasToNetwork(CNetworkMessageStream* stream, const CObject* previous) const;
    virtual void            ReadDeltasFromNetwork(const CNetworkMessageStream* stream);
    virtual void            PreReadCleanUp();                               // nothing
    virtual void            PostReadCleanUp(CGenericTypedCObjectPointer* owner);    // nothing
    virtual void            ResetToDefault();                   // every property, in order
    virtual void            Copy(const CObject* source);        // the common part; the rest reset
    virtual uint32_t        GetMemorySize() const;              // the class's size
    virtual void            GetDescription(CJString& out, const char* wordToRemove = nullptr);
    virtual int             SetParent(CObject* parent);         // nothing; 0
    virtual bool            PostReadCleanUp();                  // false

    void                    InitProperties();                   // Init of this level's own properties
    void                    FreeProperties();                   // Free of the same range
    CObject*                NewObject(const char* file, unsigned line) const;   // a default object of this class
    CObject*                CloneObject(const char* file, unsigned line) const; // null when creation fails
    bool                    IsA(const CClassInfo* classInfo) const  { return GetClassInfo()->IsA(classInfo); }
    uint32_t                GetSmallID() const                  { return GetClassInfo()->GetSmallID(); }
    CDynamicPropertyRegistry* GetDynamicPropertyRegistry() const { return GetClassInfo()->GetDynamicPropertyRegistry(); }
    bool                    IsSame(const CObject* other) const; // same class, every property the same
    bool                    GetAllPropertiesHaveDefaultValue() const;
    uint32_t                GetNumProperties() const            { return GetClassInfo()->GetPropertyCount(); }
    uint32_t                GetNumEditableProperties() const;   // editable flag exactly 1
    void                    GetPropertyAsAscii(const CProperty* property, CJString& out, bool append = false) const;
    void                    SetPropertyFromAscii(const CProperty* property, const char* value, CObjectStream* stream);
    void                    SetPropertyFromAscii(const CProperty* property, const char* name, const char* value,
                                                 CObjectStream* stream, uint32_t position);
    void                    SetPropertyFromAscii(const char* name, const char* value, CObjectStream* stream);

    // Binary object data (BinaryObject.cpp): format version 27, the class's
    // effective version, then each binary property's value. Data is read only by
    // a program of the same versions; damaged or truncated data gives false.
    void                    WriteBin(CObjectStream* stream) const;
    bool                    ReadBin(CObjectStream* stream);     // no reset first: properties not read keep their values
    // XML export (XmlExport.cpp), write-only: one element per object, one per property.
    void                    WriteXML(CObjectStream* stream) const;
    bool                    WriteXML(const char* file, uint32_t flags) const;   // true when the file is current

    CInstanceData*          AddWithUninitializedValue(const CProperty* property);  // null when carried already
    CInstanceData*          AddWithDefaultValue(const CProperty* property);        // null when carried already
    CInstanceData*          FindOrAddDynamicPropertyWithUninitializedValue(const CProperty* property);
    bool                    Remove(const CProperty* property);  // false without it
    bool                    Remove(CInstanceData* data);
    CInstanceData*          FindDynamicProperty(const CProperty* property) const;
    bool                    HasA(const CProperty* property) const { return FindDynamicProperty(property) != nullptr; }
    CDynamicPropertyManager* GetDynamicPropertyManager() const  { return m_pDynamicPropertyManager; }

    // Text object files. Saving writes into memory first and replaces the file
    // only when its bytes change (always, for classes that save with references).
    bool                    WriteAscii(const char* file, uint32_t flags) const;    // false when not writable
    void                    WriteAscii(CObjectStream* stream, bool header) const;
    bool                    ReadAscii(const char* file, uint32_t flags);    // references off; reset when unopenable
    bool                    ReadAscii(CObjectStream* stream);   // reset, parse, then PostReadCleanUp on success
    bool                    ReadAsciiNoReset(CObjectStream* stream, bool inlineBlock);  // the block parser
    // The object of a file, of the class its first line names; null when it
    // cannot be opened or read. out sees the object while it is read.
    static CObject*         NewAndLoad(const CJString* file, uint32_t flags, bool resave, CObject** out, bool references);
    static CObject*         NewAndLoad(CFileBuf* buffer, uint32_t flags, CObject** out, bool references);
    static CObject*         NewFromAsciiFile(CObjectStream* stream);    // class line, then the block; null on failure
    // The text form with header and references on, in a block the caller frees with delete[].
    unsigned char*          WriteToFlatMemoryBlock(uint32_t* length) const;
    static CObject*         NewFromFlatMemoryBlock(const unsigned char* data, uint32_t length);
    static CClassInfo*      GetClassInfoFromFlatMemoryBlock(const unsigned char* data, uint32_t length);

    static void             SetNotifyReadObjectCallback(void (*callback)());
    static bool             IsNotifyReadObjectCallbackInstalled();
    static void             NotifyReadObject();                 // called as each object read begins

    static constexpr size_t DynamicPropertyManagerOffset()     { return offsetof(CObject, m_pDynamicPropertyManager); }

private:
    CDynamicPropertyManager* EnsureDynamicPropertyManager();
    static void             SkipNestedAsciiBlock(CObjectStream* stream);

    CDynamicPropertyManager* m_pDynamicPropertyManager;         // null until the first dynamic value; owned
};

// Down-casts through the class registry: null when the object is not a T.
template <class T>
T* TemplateSafeCast(CObject* object, T* = nullptr) {
    return object && object->IsA(T::SGetClassInfo()) ? static_cast<T*>(object) : nullptr;
}

template <class T>
const T* TemplateSafeCast(const CObject* object, const T* = nullptr) {
    return object && object->IsA(T::SGetClassInfo()) ? static_cast<const T*>(object) : nullptr;
}

// For callers that know the class: no test.
template <class T>
T* TemplateSafeCastNoFail(CObject* object, T* = nullptr)                { return static_cast<T*>(object); }

template <class T>
const T* TemplateSafeCastNoFail(const CObject* object, const T* = nullptr) { return static_cast<const T*>(object); }

// A class no object can be: the type of a typed pointer that accepts nothing.
class CClassThatCanNotBeConstructedOrDerivedFrom : public CObject {
    DECLARE_CLASS_INFO(CClassThatCanNotBeConstructedOrDerivedFrom)
public:
                            CClassThatCanNotBeConstructedOrDerivedFrom() { InitProperties(); }
                            ~CClassThatCanNotBeConstructedOrDerivedFrom() override { FreeProperties(); }
};

// One text where an object is expected: the object clipboard carries plain text so.
class CStringWrappedInAnObject : public CObject {
    DECLARE_CLASS_INFO(CStringWrappedInAnObject)
public:
                            CStringWrappedInAnObject()          { InitProperties(); }
                            ~CStringWrappedInAnObject() override { FreeProperties(); }

    void                    GetDescription(CJString& out, const char* wordToRemove = nullptr) override;  // the text
    const CJString&         GetString() const                   { return m_String; }
    void                    SetString(const CJString& text)     { m_String = text; }

private:
    CJString                m_String;                           // "String"
};

// A slot holding an object restricted to a base class.
class CGenericTypedCObjectPointer {
public:
    virtual                 ~CGenericTypedCObjectPointer() {}
    virtual void            SetValue(CObject* object) = 0;      // null when the object does not fit
    virtual CObject*        GetValue() const = 0;
    virtual CClassInfo*     GetBaseClassInfo() const = 0;
};

template <class T>
class CTypedCObjectPointer : public CGenericTypedCObjectPointer {
public:
    explicit                CTypedCObjectPointer(T*& slot) : m_Slot(slot) {}

    void                    SetValue(CObject* object) override  { m_Slot = TemplateSafeCast<T>(object); }
    CObject*                GetValue() const override           { return m_Slot; }
    CClassInfo*             GetBaseClassInfo() const override   { return T::SGetClassInfo(); }

private:
    T*&                     m_Slot;
};

class CUntypedCObjectPointer : public CGenericTypedCObjectPointer {
public:
                            CUntypedCObjectPointer(CObject*& slot, CClassInfo* base) : m_Slot(slot), m_pBase(base) {}

    void                    SetValue(CObject* object) override;
    CObject*                GetValue() const override           { return m_Slot; }
    CClassInfo*             GetBaseClassInfo() const override   { return m_pBase; }

private:
    CObject*&               m_Slot;
    CClassInfo*             m_pBase;
};

// A visitor over an object and the objects its properties hold.
class CPropertyTreeSearchCallBack {
public:
    virtual                 ~CPropertyTreeSearchCallBack() {}
    virtual void            ProcessObject(CObject* object) = 0;
    virtual void            ProcessListIndexProperty(unsigned index, const CListPropertyABC* property,
                                                     const CInstanceData* data);   // nothing

    CObject*                GetCurrentParent() const            { return m_pCurrentParent; }
    void                    SetCurrentParent(CObject* parent)   { m_pCurrentParent = parent; }

private:
    CObject*                m_pCurrentParent = nullptr;
};

// Calls a member function of a target with every visited object.
template <class T>
class CPropertyTreeSearchCallBackObjectFunction : public CPropertyTreeSearchCallBack {
public:
    typedef void            (T::*Function)(CObject*);
                            CPropertyTreeSearchCallBackObjectFunction(T* target, Function function)
                                : m_pTarget(target), m_Function(function) {}

    void                    ProcessObject(CObject* object) override { (m_pTarget->*m_Function)(object); }

private:
    T*                      m_pTarget;
    Function                m_Function;
};

// Calls a member function of every visited object that is a T, with one parameter.
template <class T, class P>
class CPropertyTreeSearchCallFoundObjectFunctionParam : public CPropertyTreeSearchCallBack {
public:
    typedef void            (T::*Function)(P);
                            CPropertyTreeSearchCallFoundObjectFunctionParam(Function function, P param)
                                : m_Function(function), m_Param(param) {}

    void                    ProcessObject(CObject* object) override
                            {
                                if (T* found = TemplateSafeCast<T>(object))
                                    (found->*m_Function)(m_Param);
                            }

private:
    Function                m_Function;
    P                       m_Param;
};
