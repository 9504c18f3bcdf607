/*
 * Holds the behavior every property descriptor shares. It splits "group/name" into an editor
 * category and a file name, and it gives the default, mostly do-nothing, virtuals that subclasses
 * override. Text and XML output both get the value from the subclass's GetValueAsAscii. It
 * allocates raw blocks for single values and arrays, and it forwards dynamic-property calls to
 * CObject and CClassInfo.
 */
#include "objects/Property.h"

#include <cstdlib>
#include <cstring>

#include "foundation/TextHelpers.h"
#include "objects/DynamicProperty.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/PropertyEditorMakers.h"

CProperty::CProperty()
    : m_WriteToAsciiEvenWhenEmpty(true),
      m_OmitFromAsciiIfDefault(false),
      m_Offset(0),
      m_Size(0),
      m_WriteToAscii(true),
      m_WriteToBinary(true),
      m_NormalFiles(true),
      m_SaveGameFiles(true),
      m_DeclaredOffset(0),
      m_DeclaredSize(0),
      m_pTrackingFile(nullptr),
      m_TrackingLine(0),
      m_IsMemberOfCObject(true),
      m_Editable(kNotEditable),
      m_RegisteredForDynamicUse(false) {}

CProperty::CProperty(const char* name, const char* units, unsigned offset, unsigned size, CEditableFlag editable)
    : CProperty() {
    // Files hold only the name; the group before the first "/" is for the editor.
    const char* slash = name ? strchr(name, '/') : nullptr;
    // Only the first slash splits: "Display/Color" gives category "Display" and name "Color", and
    // "A/B/C" gives "A" and "B/C". Without a slash the category stays empty.
    if (slash) {
        m_Category.Set(name, uint32_t(slash - name));
        m_Name = slash + 1;
    } else {
        m_Name = name;
    }
    // The name as constructed is kept separately, apart from any later change to m_Name.
    m_ConstructedName = m_Name;
    m_Units = units;
    // The declared offset and size are kept next to the working ones; MoveProperty relies on the
    // declared size.
    m_Offset = m_DeclaredOffset = offset;
    m_Size = m_DeclaredSize = size;
    m_Editable = editable;
}

CProperty::CProperty(const CProperty& other)
    : m_WriteToAsciiEvenWhenEmpty(other.m_WriteToAsciiEvenWhenEmpty),
      m_OmitFromAsciiIfDefault(other.m_OmitFromAsciiIfDefault),
      m_Name(other.m_Name),
      m_Description(other.m_Description),
      m_Category(other.m_Category),
      m_Offset(other.m_Offset),
      m_Size(other.m_Size),
      m_WriteToAscii(other.m_WriteToAscii),
      m_WriteToBinary(other.m_WriteToBinary),
      m_NormalFiles(other.m_NormalFiles),
      m_SaveGameFiles(other.m_SaveGameFiles),
      m_DeclaredOffset(other.m_DeclaredOffset),
      m_DeclaredSize(other.m_DeclaredSize),
      m_ConstructedName(other.m_ConstructedName),
      m_pTrackingFile(other.m_pTrackingFile),
      m_TrackingLine(other.m_TrackingLine),
      m_IsMemberOfCObject(other.m_IsMemberOfCObject),
      m_Editable(other.m_Editable),
      m_LegacyName(other.m_LegacyName),
      m_Units(other.m_Units),
      m_RegisteredForDynamicUse(other.m_RegisteredForDynamicUse) {}

CProperty::~CProperty() {}

void CProperty::CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                             const char* label) const {
    MakePropertyEditor(GetPropertyEditorKind(), editor, data, this, parent, label);
}

CPropertyEditorKind CProperty::GetPropertyEditorKind() const { return kPropertyEditorNone; }
void CProperty::DoneCreatingEditors(CObjectEditor*, CInstanceData*) const {}
// The base treats every pair of values as equal and never as default, so a descriptor that
// overrides neither always has its value written.
bool CProperty::IsSame(const CInstanceData*, const CInstanceData*, const CProperty*) const { return true; }
void CProperty::Init(CInstanceData*) const {}
void CProperty::Free(CInstanceData*) const {}
void CProperty::PostReadCleanUp(CInstanceData*, bool) const {}

// The base ignores the name and the trailing number and simply parses the value.
void CProperty::SetValueFromAsciiWithName(CInstanceData* data, const char*, const char* value, CObjectStream* stream,
                                          uint32_t) const {
    SetValueFromAscii(data, value, stream);
}

bool CProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData*) const { return true; }
bool CProperty::GetHasDefaultValue(const CInstanceData*) const { return false; }

void CProperty::WriteAsciiNameEquals(const CInstanceData*, CObjectStream* stream) const {
    // The name and "=" are written without a line end, so the caller must follow them with
    // WriteAscii, which finishes the line with the value.
    stream->WriteString(m_Name);
    stream->WriteString("=");
}

void CProperty::WriteAscii(const CInstanceData* data, CObjectStream* stream) const {
    // The stream's own text keeps its block from value to value; it starts
    // empty, as a new string would, for the kinds that write nothing.
    CJString& value = stream->GetValueText();
    if (value.IsUnicode())
        value.Empty();
    else
        value.EmptyContentsButPreserveBuffer();
    // The value is appended to a text that has just been emptied, so nothing from the previous
    // property leaks into this one.
    GetValueAsAscii(data, value);
    stream->WriteLineUnicodeEnabled(&value);
}

void CProperty::WriteXML(const CInstanceData* data, CObjectStream* stream) const {
    // The name is turned into a legal XML name first, since a property name may contain characters
    // an element name cannot. The closing tag ends the line.
    const CJString name = ConvertToLegalXmlName(m_Name);
    CJString tag;
    MakeXmlOpeningTag(&tag, name);
    stream->WriteString(tag);
    WriteXMLDataBetweenTags(data, stream);
    MakeXmlClosingTag(&tag, name);
    stream->WriteLine(tag);
}

void CProperty::WriteXMLDataBetweenTags(const CInstanceData* data, CObjectStream* stream) const {
    // Values are free text: an unescaped "<" or "&" would break the document.
    CJString value;
    GetValueAsAscii(data, value);
    stream->WriteString(EscapeXmlText(value));
}
void CProperty::WriteDeltasToNetwork(const CInstanceData*, CNetworkMessageStream*, const CInstanceData*) const {}
void CProperty::ReadDeltasFromNetwork(CInstanceData*, const CNetworkMessageStream*) const {}
uint32_t CProperty::GetBitMask() const { return 0; }
bool CProperty::GetAllowDuplicateOffsets() const { return false; }
bool CProperty::IsValid(CClassInfo*) const { return true; }
bool CProperty::GetDoesPropertyContainASubPropertyNamed(const char*) const { return false; }
void CProperty::PreloadNow(const CInstanceData*) const {}
void CProperty::SearchPropertyTree(CInstanceData*, CPropertyTreeSearchCallBack*) const {}
bool CProperty::HandleMessage(CInstanceData*, CContextStack*, CMessage*) { return false; }

CInstanceData* CProperty::AllocInstance(const char*, unsigned) {
    // The value sits at the member offset inside the block, so a descriptor
    // declared over a class member still fits; never a zero-byte request.
    const size_t bytes = size_t(m_Offset) + m_Size;
    // calloc zero-fills the block, and the value occupies bytes offset to offset+size-1; for
    // offset 12 and size 8 that is 20 bytes, with the value at bytes 12 to 19.
    return static_cast<CInstanceData*>(calloc(bytes ? bytes : 1, 1));
}

void CProperty::DeallocInstance(CInstanceData* data) {
    free(data);
}

CInstanceData* CProperty::ArrayAlloc(uint32_t count, const char*, unsigned) {
    // Unlike AllocInstance, this block is not zeroed and has no offset, just count slots of m_Size
    // bytes; a count of 0 still allocates 1 byte.
    const size_t bytes = size_t(count) * m_Size;
    return static_cast<CInstanceData*>(malloc(bytes ? bytes : 1));
}

void CProperty::ArrayDealloc(CInstanceData* data) {
    free(data);
}

void CProperty::MoveProperty(CInstanceData* destination, const CInstanceData* source) {
    // The declared size is used rather than m_Size, and memmove tolerates overlapping blocks.
    memmove(destination, source, m_DeclaredSize);
}

void CProperty::SetFileFlags(bool text, bool binary, bool normalFiles, bool saveGameFiles) {
    m_WriteToAscii = text;
    m_WriteToBinary = binary;
    m_NormalFiles = normalFiles;
    m_SaveGameFiles = saveGameFiles;
}

CObject* CProperty::GetSetterTarget(CInstanceData* data) const {
    // Setters run only for a declared member of the CObject that owns data; dynamic-use
    // descriptors and non-CObject members get a direct write.
    if (!m_IsMemberOfCObject || m_RegisteredForDynamicUse)
        return nullptr;
    return ObjectOf(data);
}

CInstanceData* CProperty::AddUninitializedValueTo(CObject* object) const {
    return object->AddWithUninitializedValue(this);
}

CInstanceData* CProperty::AddDefaultValueTo(CObject* object) const {
    return object->AddWithDefaultValue(this);
}

bool CProperty::RemoveFrom(CObject* object) const {
    return object->Remove(this);
}

bool CProperty::IsOn(const CObject* object) const {
    return object->HasA(this);
}

void CProperty::RegisterForUseOn(CClassInfo* classInfo, CDynamicPropertyOptions options) {
    classInfo->RegisterDynamicProperty(this, options);
}

bool CProperty::IsRegisteredForUseOn(const CClassInfo* classInfo) const {
    return classInfo->GetDynamicPropertyRegistry()->IsProprtyRegistered(this);
}

CAutoRegisterDynamicProperty::CAutoRegisterDynamicProperty(CProperty* property, CClassInfo* classInfo,
                                                           CDynamicPropertyOptions options, const char* description) {
    // Registration happens in the constructor, so merely defining this object registers the
    // property. The description is set only when one is given.
    classInfo->RegisterDynamicProperty(property, options);
    if (description)
        property->SetDescription(description);
}
