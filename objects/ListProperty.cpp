/*
 * Implements three property kinds whose stored value stands for a name. CListPropertyABC keeps an
 * unsigned index into a CVirtualArray, writes the indexed item's name to text and binary streams,
 * and sends the index itself over the network. CListProperty supplies a list pointer fixed at
 * construction, while CMemberListProperty finds the list inside the same instance data. Text input
 * runs through SetInternalValue, which tries a fixed series of lookups and then stores through
 * Store, so an owning class's setter sees it. CPClassInfoProperty stores a CClassInfo pointer,
 * saved and loaded by class name, with no setter.
 */
#include "objects/ListProperty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "foundation/LastFileScope.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"
#include "foundation/VirtualArray.h"
#include "objects/BitVectorProperty.h"
#include "objects/ClassInfo.h"
#include "objects/MissingListNames.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectFileArray.h"
#include "objects/ObjectStream.h"

namespace {

// A file string read whole into a CJString; false when its length runs past the data.
bool ReadName(CObjectStream* stream, CJString* name) {
    // Cleared first, so an ERANGE left by some earlier call is not taken as this read running past
    // the data.
    errno = 0;
    *stream >> *name;
    return errno != ERANGE;
}

}  // namespace

// ---------------------------------------------------------------------------
// CListPropertyABC

CListPropertyABC::CListPropertyABC(const char* name, unsigned offset, unsigned size, CEditableFlag editable,
                                   const char* defaultName, CSetter setter, bool rebuildEditorOnChange)
    : CProperty(name, nullptr, offset, size, editable),
      m_AcceptNumberAsIndex(false),
      m_UseDefaultWhenNameMissing(false),
      m_ShowEditAsset(true),
      m_ShowCreateNewAsset(true),
      m_FileNameOnly(false),
      m_EditorComboWidth(-1),
      m_AddUnknownNamesToList(false),
      m_pDefaultName(defaultName),
      m_RebuildEditorOnChange(rebuildEditorOnChange),
      m_Setter(setter),
      m_pListFilter(nullptr),
      m_pAutomaticValues(nullptr) {}

// The filter and automatic-value pointers are copied, not duplicated, so a clone shares them with
// the original.
CListPropertyABC::CListPropertyABC(const CListPropertyABC* other)
    : CProperty(*other),
      m_AcceptNumberAsIndex(other->m_AcceptNumberAsIndex),
      m_UseDefaultWhenNameMissing(other->m_UseDefaultWhenNameMissing),
      m_ShowEditAsset(other->m_ShowEditAsset),
      m_ShowCreateNewAsset(other->m_ShowCreateNewAsset),
      m_FileNameOnly(other->m_FileNameOnly),
      m_EditorComboWidth(other->m_EditorComboWidth),
      m_AddUnknownNamesToList(other->m_AddUnknownNamesToList),
      m_pDefaultName(other->m_pDefaultName),
      m_RebuildEditorOnChange(other->m_RebuildEditorOnChange),
      m_Setter(other->m_Setter),
      m_pListFilter(other->m_pListFilter),
      m_pAutomaticValues(other->m_pAutomaticValues) {}

// With a setter but no target from GetSetterTarget, the value still lands in the member, so a null
// target never drops a write.
void CListPropertyABC::Store(CInstanceData* data, unsigned int value) const {
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(value);
    else
        Member<unsigned int>(data) = value;
}

// Copies the index as a number, not by name, so it means the same item only when both ends use
// lists in the same order.
void CListPropertyABC::Copy(CInstanceData* destination, const CInstanceData* source,
                            const CProperty* sourceProperty) const {
    Store(destination, sourceProperty->Member<unsigned int>(source));
}

// Compares indices directly, without the setter, under the same same-order assumption as Copy.
bool CListPropertyABC::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    return Member<unsigned int>(a) == other->Member<unsigned int>(b);
}

// Tries these in order: exact name, adding the name when allowed, the text as an index, the
// default when allowed, a spared missing name, then FindNoFail. With list a, b, c and numbers
// accepted, "2" finds nothing by name and atoi gives 2 < 3, so the index is 2. "7" fails the range
// test and falls through.
void CListPropertyABC::SetInternalValue(CInstanceData* data, const char* text) const {
    // Null or blank text stores index 0 through the setter, skipping every lookup.
    if (!text || IsAllWhiteSpace(text)) {
        Store(data, 0);
        return;
    }
    // Adds ":" and this property's name to LastPropertyFileOpened, the string FindClassNoFail
    // below puts in its error text, so a failing lookup can name the property.
    CLastFileScope scope;
    LastPropertyFileOpened.Concatenate(":");
    LastPropertyFileOpened.Concatenate(GetName());

    CVirtualArray* list = GetList(data);
    int index = list->Find(text);
    // Add's result becomes the index, so the later fallbacks run only if it too gives -1.
    if (index == -1 && m_AddUnknownNamesToList)
        index = list->Add(text);
    if (index == -1 && m_AcceptNumberAsIndex) {
        // atoi reads text without a number as 0, so only "0" itself names item 0.
        const int number = atoi(text);
        if ((number != 0 || strcmp(text, "0") == 0) && number >= 0 && uint32_t(number) < list->GetNumItems())
            index = number;
    }
    // A missing name takes the default name's index, found with FindNoFail, or item 0 when there
    // is no default name.
    if (index == -1 && m_UseDefaultWhenNameMissing)
        index = HasDefaultName() ? list->FindNoFail(m_pDefaultName) : 0;
    // Runs only when NoteIfSpared accepts the missing text; the default is looked up with Find, so
    // an absent default also ends at item 0.
    if (index == -1 && CMissingListNames::NoteIfSpared(list, text)) {
        // A player's own file: the value reads as empty, never ending the program.
        index = HasDefaultName() ? list->Find(m_pDefaultName) : 0;
        if (index == -1)
            index = 0;
    }
    // Reached only when no rule above matched and the text is already known to be absent, so what
    // follows is FindNoFail's handling of a missing name.
    if (index == -1)
        index = list->FindNoFail(text);
    Store(data, unsigned(index));
}

// Looks up this object in m_pAutomaticValues and takes the string at that position. When the list
// has an item of that name, its index is written straight to the member without the setter; any
// failed step leaves the value as it was.
void CListPropertyABC::SetAutomaticValue(CInstanceData* data) const {
    if (!m_pAutomaticValues)
        return;
    const int own = m_pAutomaticValues->GetObjectIndexForPObject(ObjectOf(data));
    if (own < 0 || uint32_t(own) >= m_pAutomaticValues->GetNumItems())
        return;
    const char* name = m_pAutomaticValues->GetString(uint32_t(own));
    if (!name)
        return;
    const int index = GetList(data)->Find(name);
    if (index != -1)
        Member<unsigned int>(data) = unsigned(index);
}

// Uses Find, not FindNoFail, so an absent default name gives -1 rather than stopping.
int CListPropertyABC::GetIndexForDefaultValue(const CInstanceData* data) const {
    if (!HasDefaultName())
        return 0;
    return GetList(data)->Find(m_pDefaultName);
}

// With a default name, the value passes through SetInternalValue, so every text rule and the
// setter apply; without one, 0 is written directly.
void CListPropertyABC::ResetToDefault(CInstanceData* data) const {
    if (!HasDefaultName()) {
        Member<unsigned int>(data) = 0;
        return;
    }
    CLastFileScope scope;
    // Replaces, rather than extends, the file-name string with ListInSourceValue before the
    // lookup.
    LastPropertyFileOpened = ListInSourceValue;
    SetInternalValue(data, m_pDefaultName);
}

// Uses FindNoFail where GetIndexForDefaultValue uses Find, so here an absent default name goes to
// FindNoFail's handling.
bool CListPropertyABC::GetHasDefaultValue(const CInstanceData* data) const {
    if (!HasDefaultName())
        return Member<unsigned int>(data) == 0;
    CLastFileScope scope;
    LastPropertyFileOpened = ListInSourceValue;
    return Member<unsigned int>(data) == unsigned(GetList(data)->FindNoFail(m_pDefaultName));
}

// Writes when the index differs from the default's; at the default, only
// GetWriteToAsciiEvenWhenEmpty decides.
bool CListPropertyABC::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const {
    if (Member<unsigned int>(data) != unsigned(GetIndexForDefaultValue(data)))
        return true;
    return GetWriteToAsciiEvenWhenEmpty();
}

// A null list, an index at or past the item count, or a null item string gives empty text;
// m_FileNameOnly keeps only the file name of a path.
void CListPropertyABC::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    const CVirtualArray* list = GetList(data);
    const unsigned int value = Member<unsigned int>(data);
    const char* name = (list && value < list->GetNumItems()) ? list->GetString(value) : nullptr;
    if (!name) {
        out.Empty();
        return;
    }
    out = m_FileNameOnly ? GetFileNameFromPathName(name) : name;
}

// Automatic values apply only while reading from a stream, and only when the text left the index
// at 0.
void CListPropertyABC::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const {
    SetInternalValue(data, value);
    if (stream && m_pAutomaticValues && Member<unsigned int>(data) == 0)
        SetAutomaticValue(data);
}

// An index past the list's end is written as an empty string, so the reader always gets a name,
// never a number.
bool CListPropertyABC::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    const CVirtualArray* list = GetList(data);
    const unsigned int value = Member<unsigned int>(data);
    const char* name = value < list->GetNumItems() ? list->GetString(value) : nullptr;
    *stream << (name ? name : "");
    return true;
}

// Only exact lookup and, when allowed, Add run here; the number, default and spared fallbacks of
// SetInternalValue do not, and the result goes to the member without the setter.
bool CListPropertyABC::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    CJString name;
    if (!ReadName(stream, &name))
        return false;
    CVirtualArray* list = GetList(data);
    int index = list->Find(name);
    if (index == -1 && m_AddUnknownNamesToList)
        index = list->Add(name);
    Member<unsigned int>(data) = unsigned(index);
    return true;
}

// The previous value is ignored; each call writes the current index in full.
void CListPropertyABC::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                            const CInstanceData*) const {
    stream->WriteTranslatableListIndexBits(Member<unsigned int>(data), GetList(data));
}

void CListPropertyABC::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    // Writes the member directly; the setter does not see network values.
    Member<unsigned int>(data) = stream->ReadAndTranslateListIndexBits(GetList(data));
}

// Preloads only an index that lies inside the list.
void CListPropertyABC::PreloadNow(const CInstanceData* data) const {
    const CVirtualArray* list = GetList(data);
    const unsigned int value = Member<unsigned int>(data);
    if (value < list->GetNumItems())
        list->PreloadItemNow(value);
}

void CListPropertyABC::SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const {
    callback->ProcessListIndexProperty(Member<unsigned int>(data), this, data);
}

// new unsigned int[count] leaves the elements uninitialised; the file and line arguments are not
// used.
CInstanceData* CListPropertyABC::ArrayAlloc(uint32_t count, const char*, unsigned) {
    return reinterpret_cast<CInstanceData*>(new unsigned int[count]);
}

void CListPropertyABC::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<unsigned int*>(data);
}

// A dynamic entry on the object wins; without one, the default index is worked out against the
// object's own instance data.
unsigned int CListPropertyABC::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    if (data)
        return Member<unsigned int>(data);
    return unsigned(GetIndexForDefaultValue(InstanceDataOf(object)));
}

// The entry is found or added first, even with a setter; in that case the value goes to the setter
// on object, and this function does not write the entry itself.
void CListPropertyABC::SetValue(CObject* object, unsigned int value) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (m_Setter)
        (object->*m_Setter)(value);
    else
        Member<unsigned int>(data) = value;
}

// ---------------------------------------------------------------------------
// CListProperty and CMemberListProperty

CListProperty::CListProperty(const char* name, unsigned offset, unsigned size, unsigned int*, CVirtualArray* list,
                             CEditableFlag editable, const char* defaultName, CSetter setter,
                             bool rebuildEditorOnChange)
    : CListPropertyABC(name, offset, size, editable, defaultName, setter, rebuildEditorOnChange), m_pList(list) {}

CListProperty::CListProperty(const CListProperty* other) : CListPropertyABC(other), m_pList(other->m_pList) {}

// Of the list arguments, only listOffset is kept; the size and array pointer are not stored.
CMemberListProperty::CMemberListProperty(const char* name, unsigned offset, unsigned size, unsigned int*,
                                         unsigned listOffset, unsigned, CVirtualArray*, CEditableFlag editable,
                                         const char* defaultName, CSetter setter, bool rebuildEditorOnChange)
    : CListPropertyABC(name, offset, size, editable, defaultName, setter, rebuildEditorOnChange),
      m_ListOffset(listOffset) {}

CMemberListProperty::CMemberListProperty(const CMemberListProperty* other)
    : CListPropertyABC(other), m_ListOffset(other->m_ListOffset) {}

// The list is an object inside the same instance data: with data at address A and m_ListOffset 16,
// the list is at A + 16. const is cast away so const callers still get the mutable pointer that
// Find and Add use.
CVirtualArray* CMemberListProperty::GetList(const CInstanceData* data) const {
    const char* base = reinterpret_cast<const char*>(data) + m_ListOffset;
    return const_cast<CVirtualArray*>(reinterpret_cast<const CVirtualArray*>(base));
}

// ---------------------------------------------------------------------------
// CPClassInfoProperty

CPClassInfoProperty::CPClassInfoProperty(const char* name, unsigned offset, unsigned size, CClassInfo**,
                                         CClassInfo* baseClass, CEditableFlag editable, CClassInfo* defaultClass)
    : CProperty(name, nullptr, offset, size, editable), m_pBaseClass(baseClass), m_pDefaultClass(defaultClass) {}

CPClassInfoProperty::CPClassInfoProperty(const CPClassInfoProperty* other)
    : CProperty(*other), m_pBaseClass(other->m_pBaseClass), m_pDefaultClass(other->m_pDefaultClass) {}

// Looks the name up in the global class list; FatalError is the last statement, with no return
// after it, so a result comes back only for a found class.
CClassInfo* CPClassInfoProperty::FindClassNoFail(const char* name) const {
    if (CClassInfo* found = GetClassInfoList().Find(name, nullptr))
        return found;
    CJString text;
    text.Format("Tried to use an unknown class \"%s\" for a \"%s\". Last file opened = \"%s\"", name, GetName(),
                LastPropertyFileOpened.GetCharPtr());
    FatalError("Fatal Not Found Error", text);
}

void CPClassInfoProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                               const CProperty* sourceProperty) const {
    Member<CClassInfo*>(destination) = sourceProperty->Member<CClassInfo*>(source);
}

// Init gives null, not m_pDefaultClass; only ResetToDefault and GetValue use the default class.
void CPClassInfoProperty::Init(CInstanceData* data) const {
    Member<CClassInfo*>(data) = nullptr;
}

void CPClassInfoProperty::ResetToDefault(CInstanceData* data) const {
    Member<CClassInfo*>(data) = m_pDefaultClass;
}

void CPClassInfoProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    const CClassInfo* value = Member<CClassInfo*>(data);
    if (value)
        out = value->GetName();
    else
        out.Empty();
}

// Null or empty text stores null; any other text must name a known class, or FindClassNoFail
// raises its fatal error.
void CPClassInfoProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    Member<CClassInfo*>(data) = (!value || !*value) ? nullptr : FindClassNoFail(value);
}

bool CPClassInfoProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    const CClassInfo* value = Member<CClassInfo*>(data);
    *stream << (value ? value->GetName() : "");
    return true;
}

// Mirrors SetValueFromAscii: an empty name reads as null, and any other must be a known class.
bool CPClassInfoProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    CJString name;
    if (!ReadName(stream, &name))
        return false;
    Member<CClassInfo*>(data) = name.IsEmpty() ? nullptr : FindClassNoFail(name.GetCharPtr());
    return true;
}

CInstanceData* CPClassInfoProperty::ArrayAlloc(uint32_t count, const char*, unsigned) {
    return reinterpret_cast<CInstanceData*>(new CClassInfo*[count]);
}

void CPClassInfoProperty::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<CClassInfo**>(data);
}

// Without a dynamic entry, the default class is returned, even though Init would leave a new
// member null.
CClassInfo* CPClassInfoProperty::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? Member<CClassInfo*>(data) : m_pDefaultClass;
}

// This kind has no setter, so the value is written into the dynamic entry directly.
void CPClassInfoProperty::SetValue(CObject* object, CClassInfo* value) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    Member<CClassInfo*>(data) = value;
}
