/*
 * Every member an object exposes is described by a subclass of CProperty. The subclass finds the
 * member by byte offset and size, and must supply cloning, copying, resetting, text conversion and
 * binary read and write; it may override the other virtuals, whose defaults are noted beside them.
 * The free helpers turn an object's address into instance data and back without moving it, so
 * offsets count from the object's start. CAutoRegisterDynamicProperty does a dynamic registration
 * from a constructor.
 */
#pragma once
// Property descriptors: one per class and stored member, telling how that
// member is initialised, copied, compared, reset, written and read. Every
// value operation takes the instance data (the object's address, to which the
// descriptor adds its member offset, or a dynamic property's own value block).

#include <cstdint>

#include "foundation/JString.h"
#include "objects/ClassInfo.h"
#include "objects/PropertyEditorMakers.h"

// These are only declared, because each appears in this header only as a pointer or reference, so
// no definition is needed here.
class CClassInfo;
class CContextStack;
class CMessage;
class CNetworkMessageStream;
class CObject;
class CObjectEditor;
class CObjectStream;
class CPropertyTreeSearchCallBack;

// The address a descriptor works on; never defined, only pointed at.
class CInstanceData;

// The pointer value is not changed, so adding a descriptor's offset lands on the member inside the
// object; ObjectOf reverses this correctly only for instance data that really is an object's
// address.
inline CInstanceData*       InstanceDataOf(CObject* object)         { return reinterpret_cast<CInstanceData*>(object); }
inline const CInstanceData* InstanceDataOf(const CObject* object)   { return reinterpret_cast<const CInstanceData*>(object); }
// The object a member property's instance data belongs to (setters are called on it).
inline CObject*             ObjectOf(CInstanceData* data)           { return reinterpret_cast<CObject*>(data); }

class CProperty {
public:
    // kReadOnly is 3, which also has kEditable's bit set, so a test of that bit alone is true for
    // both; kNotEditable is the one value with the bit clear.
    enum CEditableFlag {
        kNotEditable = 0,                                   // no editor is created
        kEditable    = 1,
        kReadOnly    = 3                                    // shown, not changed
    };

                            CProperty();
                            // Member adds offset to the instance data to find the member; size is
                            // the member's byte count, which the allocation methods use for a
                            // dynamic value's block.
                            CProperty(const char* name, const char* units, unsigned offset, unsigned size,
                                      CEditableFlag editable);    // "Group/Name" sets the category
                            // Copy assignment is deleted, so the only way to duplicate a
                            // descriptor is construction, either directly or through a subclass's
                            // Clone.
                            CProperty(const CProperty& other);  // every field; Clone uses it
    CProperty&              operator=(const CProperty&) = delete;
    // The destructor is virtual, so a subclass's own parts are released when a descriptor is
    // deleted through a CProperty pointer.
    virtual                 ~CProperty();

    virtual CProperty*      Clone() const = 0;
    virtual bool            CanBeUsedByDynamicProperties() const = 0;
    virtual void            CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                                         const char* label) const;                      // the kind's maker
    virtual void            DoneCreatingEditors(CObjectEditor* editor, CInstanceData* data) const;   // nothing
    // sourceProperty is the descriptor the source data belongs to; it is a separate parameter, so
    // it need not be this descriptor.
    virtual void            Copy(CInstanceData* destination, const CInstanceData* source,
                                 const CProperty* sourceProperty) const = 0;
    // The default true makes any two values of a kind without an override compare as equal.
    virtual bool            IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const;  // true
    // Init and Free do nothing by default, so a kind whose value keeps nothing outside its own
    // bytes needs neither of them.
    virtual void            Init(CInstanceData* data) const;                            // nothing
    virtual void            Free(CInstanceData* data) const;                            // nothing
    virtual void            ResetToDefault(CInstanceData* data) const = 0;
    virtual void            PostReadCleanUp(CInstanceData* data, bool flag) const;      // nothing
    virtual void            GetValueAsAscii(const CInstanceData* data, CJString& out) const = 0;
    virtual void            SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const = 0;
    virtual void            SetValueFromAsciiWithName(CInstanceData* data, const char* name, const char* value,
                                                      CObjectStream* stream, uint32_t linePosition) const;
    // Together with GetHasDefaultValue's false, this default means a kind without overrides always
    // asks to be written and never counts as holding its default.
    virtual bool            GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const;   // true
    virtual bool            GetHasDefaultValue(const CInstanceData* data) const;        // false
    virtual void            WriteAsciiNameEquals(const CInstanceData* data, CObjectStream* stream) const;  // "name="
    virtual void            WriteAscii(const CInstanceData* data, CObjectStream* stream) const;    // the value, line end
    virtual void            WriteXML(const CInstanceData* data, CObjectStream* stream) const;      // one element line
    virtual void            WriteXMLDataBetweenTags(const CInstanceData* data, CObjectStream* stream) const;   // the escaped value
    // WriteBin and ReadBin report whether the value went to or came from the stream; every kind
    // must supply both.
    virtual bool            WriteBin(const CInstanceData* data, CObjectStream* stream) const = 0;
    virtual bool            ReadBin(CInstanceData* data, CObjectStream* stream) const = 0;
    // previous is the instance data sent last time, so an override can compare against it and send
    // only what changed.
    virtual void            WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                 const CInstanceData* previous) const;  // nothing
    virtual void            ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const;
    virtual uint32_t        GetBitMask() const;                                         // 0
    virtual bool            GetAllowDuplicateOffsets() const;                           // false
    virtual bool            IsValid(CClassInfo* classInfo) const;                       // true
    virtual bool            GetDoesPropertyContainASubPropertyNamed(const char* name) const;    // false
    virtual void            PreloadNow(const CInstanceData* data) const;                // nothing
    virtual void            SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const;
    // This method is not const, unlike the value operations, so handling a message may change the
    // descriptor itself.
    virtual bool            HandleMessage(CInstanceData* data, CContextStack* context, CMessage* message);  // false
    virtual CInstanceData*  AllocInstance(const char* file, unsigned line);             // size bytes, general heap
    virtual void            DeallocInstance(CInstanceData* data);
    virtual CInstanceData*  ArrayAlloc(uint32_t count, const char* file, unsigned line);    // count × size bytes
    virtual void            ArrayDealloc(CInstanceData* data);                          // nothing for null
    // The move is a byte copy that runs no constructor or destructor, so it fits only kinds whose
    // bytes can be moved to a new address as they are.
    virtual void            MoveProperty(CInstanceData* destination, const CInstanceData* source);  // raw bytes
    // CreateEditor's default goes through this kind's maker, and the none kind never has a maker,
    // so by default no editor row is made.
    virtual CPropertyEditorKind GetPropertyEditorKind() const;                          // none

    const char*             GetName() const                         { return m_Name.GetCharPtr(); }
    const CJString&         GetNameJ() const                        { return m_Name; }
    void                    SetName(const char* name)               { m_Name = name; }
    // This is the name of the whole member that a part descriptor belongs to, as given to
    // SetDeclaredMember.
    const CJString&         GetConstructedName() const              { return m_ConstructedName; }
    void                    SetDescription(const char* text)        { m_Description = text; }
    void                    SetDescription(const CJString& text)    { m_Description = text; }
    const CJString&         GetDescription() const                  { return m_Description; }
    void                    SetCatagory(const char* text)           { m_Category = text; }
    const CJString&         GetCatagory() const                     { return m_Category; }
    void                    SetUnitsName(const char* text)          { m_Units = text; }
    const CJString&         GetUnitsName() const                    { return m_Units; }
    void                    SetLegacyName(const char* text)         { m_LegacyName = text; }
    const CJString&         GetLegacyName() const                   { return m_LegacyName; }
    void                    SetWriteToAsciiEvenWhenEmpty(bool b)    { m_WriteToAsciiEvenWhenEmpty = b; }
    bool                    GetWriteToAsciiEvenWhenEmpty() const    { return m_WriteToAsciiEvenWhenEmpty; }
    void                    SetOmmitFromAsciiFileIfDefaultValue(bool b) { m_OmitFromAsciiIfDefault = b; }
    bool                    GetOmmitFromAsciiFileIfDefaultValue() const { return m_OmitFromAsciiIfDefault; }
    // These are four separate switches: text and binary choose the formats, and normalFiles and
    // saveGameFiles the kinds of file; each is read back by its own getter below.
    void                    SetFileFlags(bool text, bool binary, bool normalFiles, bool saveGameFiles);
    bool                    GetWriteToAsciiFiles() const            { return m_WriteToAscii; }
    bool                    GetWriteToBinaryFiles() const           { return m_WriteToBinary; }
    bool                    GetWriteToNormalFiles() const           { return m_NormalFiles; }
    bool                    GetWriteToSaveGameFiles() const         { return m_SaveGameFiles; }
    void                    SetPropertyIsAMemberOfACObject(bool b)  { m_IsMemberOfCObject = b; }
    bool                    GetPropertyIsAMemberOfACObject() const  { return m_IsMemberOfCObject; }
    // Nothing here clears this flag once it is set.
    void                    SetIsRegisteredForuseByDynamicProperties() { m_RegisteredForDynamicUse = true; }
    bool                    GetIsRegisteredForuseByDynamicProperties() const { return m_RegisteredForDynamicUse; }
    // The file pointer is stored, not copied, so the text it points at must outlive the
    // descriptor, as __FILE__ literals do.
    void                    SetMemoryTrackingParams(const char* file, unsigned line) { m_pTrackingFile = file; m_TrackingLine = line; }
    CEditableFlag           GetEditable() const                     { return m_Editable; }
    void                    SetEditable(CEditableFlag editable)     { m_Editable = editable; }
    // GetOffset and GetSize describe the bytes this descriptor works on; the declared pair
    // describes the whole member they belong to, once SetDeclaredMember has set them.
    unsigned                GetOffset() const                       { return m_Offset; }
    unsigned                GetSize() const                         { return m_Size; }
    unsigned                GetDeclaredOffset() const               { return m_DeclaredOffset; }
    unsigned                GetDeclaredSize() const                 { return m_DeclaredSize; }

    // The member this descriptor describes inside the instance data.
    template <class T> T&       Member(CInstanceData* data) const
                                { return *reinterpret_cast<T*>(reinterpret_cast<char*>(data) + m_Offset); }
    // Example: with m_Offset 12, Member<float>(data) is the float whose first byte lies 12 bytes
    // past data; sizeof(T) is not compared with m_Size.
    template <class T> const T& Member(const CInstanceData* data) const
                                { return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(data) + m_Offset); }

    // The object a setter is called on: only a member of an object has one; a
    // dynamic value's own block or an array element is written directly.
    CObject*                GetSetterTarget(CInstanceData* data) const;

    CInstanceData*          AddUninitializedValueTo(CObject* object) const;
    CInstanceData*          AddDefaultValueTo(CObject* object) const;
    bool                    RemoveFrom(CObject* object) const;
    bool                    IsOn(const CObject* object) const;
    void                    RegisterForUseOn(CClassInfo* classInfo, CDynamicPropertyOptions options);
    bool                    IsRegisteredForUseOn(const CClassInfo* classInfo) const;

protected:
    // A descriptor of part of a larger member (an array's count) names that whole member.
    void                    SetDeclaredMember(unsigned offset, unsigned size, const char* name)
                            { m_DeclaredOffset = offset; m_DeclaredSize = size; m_ConstructedName = name; }

private:
    bool                    m_WriteToAsciiEvenWhenEmpty;
    bool                    m_OmitFromAsciiIfDefault;
    CJString                m_Name;
    CJString                m_Description;
    CJString                m_Category;
    // Member adds this to the instance data address to find the value.
    unsigned                m_Offset;
    unsigned                m_Size;
    bool                    m_WriteToAscii;
    bool                    m_WriteToBinary;
    bool                    m_NormalFiles;
    bool                    m_SaveGameFiles;
    // For a part descriptor, such as an array's count, this is the offset of the whole member;
    // SetDeclaredMember sets it with m_DeclaredSize and m_ConstructedName.
    unsigned                m_DeclaredOffset;
    unsigned                m_DeclaredSize;
    CJString                m_ConstructedName;
    // This is the pointer as it was given to SetMemoryTrackingParams; the string is not owned.
    const char*             m_pTrackingFile;
    unsigned                m_TrackingLine;
    bool                    m_IsMemberOfCObject;
    // Either of the two editable values shows an editor; only kEditable allows changes.
    CEditableFlag           m_Editable;
    CJString                m_LegacyName;
    CJString                m_Units;
    bool                    m_RegisteredForDynamicUse;
};

// Registers a property for dynamic use on a class before the entry function runs.
class CAutoRegisterDynamicProperty {
public:
                            // Meant for a static object: the constructor does the registration
                            // while static objects are built, and the class keeps no state of its
                            // own.
                            CAutoRegisterDynamicProperty(CProperty* property, CClassInfo* classInfo,
                                                         CDynamicPropertyOptions options, const char* description);
};
