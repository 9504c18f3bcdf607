/*
 * Turns pointers between objects of one file into numeric identities on write and back into
 * pointers on read, and keeps per-object lists of pointer variables to clear on deletion. When
 * writing, a stream's CReferencePatcher hands out identities and notes saved objects and
 * referenced identities. It first writes a placeholder for the list position, then at Close
 * appends the list and overwrites the placeholder with its position. When reading, the list is
 * read first so RecordNewAddress keeps only referenced identities; FixAReference fills slots at
 * once or queues them, and Close fills the queued ones. CPObjectReferenceProperty drives these
 * calls for one pointer member.
 */
#include "objects/ObjectReference.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "foundation/EngineNotices.h"
#include "objects/DynamicProperty.h"

namespace {

const char     kListLocationName[]      = "Referenced Object List Location";
const char     kListHeader[]            = "Referenced Objects";
const uint32_t kPlaceHolderAscii        = 0x00420042;   // as wide as any position, so patching moves no byte
const uint32_t kPlaceHolderBinary       = 42;
const uint32_t kBinaryListMarker        = 0x12345678;
// Marks m_ListPosition as not yet known; both list writers skip the patch-back while it holds this
// value.
const uint32_t kUnknownPosition         = 0xFFFFFFFFu;
// Longest header line ReadReferencedObjectListAscii can compare; its buffer is one byte larger for
// the terminator.
const uint32_t kMaxListLine             = 200;
// A damaged count must not reserve memory the file cannot fill.
const uint32_t kMaxReservedIdentities   = 4096;

}  // namespace

// ---------------------------------------------------------------------------
// CReferencePatcher

CReferencePatcher::CReferencePatcher()
    : m_IsOpen(false),
      m_ListPosition(kUnknownPosition),
      m_ListWasRead(false),
      m_Mode(kModeNone),
      m_FileFlags(0),
      m_pFile(nullptr),
      m_ReferenceOption(CObjectStream::kReferencesOff),
      m_NextIdentity(1),
      m_LastIdentityIndex(0),
      m_pNextPending(nullptr),
      m_InPendingChain(false) {}

namespace {

// Every patcher holding slots that wait for a later object; nested reads (an
// item loaded from its own file while another file is read) make it a chain.
CReferencePatcher* s_pFirstPending = nullptr;

}  // namespace

// Leaving the chain here keeps MovePendingSlots from walking a destroyed patcher when Close was
// never called.
CReferencePatcher::~CReferencePatcher() {
    LeavePendingChain();
}

void CReferencePatcher::LeavePendingChain() {
    if (!m_InPendingChain)
        return;
    // Walks by the address of each link, so the head and an inner link are unlinked the same way.
    for (CReferencePatcher** link = &s_pFirstPending; *link; link = &(*link)->m_pNextPending)
        if (*link == this) {
            *link = m_pNextPending;
            break;
        }
    m_InPendingChain = false;
}

void CReferencePatcher::MovePendingSlots(const void* from, size_t bytes, void* to) {
    const char* begin = static_cast<const char*>(from);
    for (CReferencePatcher* patcher = s_pFirstPending; patcher; patcher = patcher->m_pNextPending)
        for (CPatchItem& item : patcher->m_PatchList) {
            const char* slot = reinterpret_cast<const char*>(item.m_pSlot);
            // Only unresolved slots inside the half-open range move: with from 0x1000 and bytes
            // 16, a slot at 0x1008 goes to to+8, while one at 0x1010 is left alone.
            if (item.m_Resolved || slot < begin || slot >= begin + bytes)
                continue;
            // With to null the item is marked resolved, so Close never writes through a slot whose
            // storage was freed.
            if (to)
                item.m_pSlot = reinterpret_cast<CObject**>(static_cast<char*>(to) + (slot - begin));
            else
                item.m_Resolved = true;
        }
}

// Resets only the per-file state; identities, referenced and saved lists, the address map and the
// patch queue are left as they are.
void CReferencePatcher::Init(CFile* file, unsigned int flags, CObjectStream::CReferenceOption option) {
    m_IsOpen = true;
    m_ListPosition = kUnknownPosition;
    m_ListWasRead = false;
    m_pFile = file;
    m_FileFlags = flags;
    m_ReferenceOption = option;
}

void CReferencePatcher::WriteReferencedObjectListPlaceHolderAscii() {
    // Only the first placeholder counts: the mode is set once, so a later call of either kind
    // writes nothing.
    if (m_Mode != kModeNone)
        return;
    m_Mode = kModeText;
    // The position of the placeholder line itself, which WriteReferenceListAscii seeks back to.
    m_ListPosition = uint32_t(m_pFile->GetPosition());
    CJString line;
    // 0x%08X pads to eight hex digits, so the placeholder and any later 32-bit position take the
    // same number of bytes.
    line.Format("%s=0x%08X", kListLocationName, kPlaceHolderAscii);
    m_pFile->WriteLine(line);
}

void CReferencePatcher::WriteReferencedObjectListPlaceHolderBinary() {
    if (m_Mode != kModeNone)
        return;
    m_Mode = kModeBinary;
    // A u32 placeholder, so WriteReferenceListBinary can overwrite exactly this field with the
    // real position.
    m_ListPosition = uint32_t(m_pFile->GetPosition());
    *m_pFile << kPlaceHolderBinary;
}

void CReferencePatcher::RecordAnObject(const CObject* object) {
    if (!object)
        return;
    m_SavedObjects.Add(object);
    GetIdentity(object);
    // GetIdentity left m_LastIdentityIndex on this object's entry, found or newly added, so the
    // flag lands on the right one without a second search.
    m_Identities[m_LastIdentityIndex].m_Saved = true;
}

uint32_t CReferencePatcher::GetIdentity(const CObject* object) {
    if (!object)
        return 0;
    // Newest first: an object's identity is mostly asked for right after it got one.
    for (uint32_t i = m_Identities.GetCount(); i-- > 0;) {
        if (m_Identities[i].m_pObject == object) {
            m_LastIdentityIndex = i;
            return m_Identities[i].m_Identity;
        }
    }
    // Identities start at 1 in the constructor, so 0 stays free for null; the first three objects
    // seen get 1, 2 and 3.
    const uint32_t identity = m_NextIdentity++;
    m_LastIdentityIndex = m_Identities.Add(CIdentity{object, identity, false});
    return identity;
}

void CReferencePatcher::RecordAReference(const CObject* object) {
    if (!GetReferencesEnabled() || !object)
        return;
    const uint32_t identity = GetIdentity(object);
    // Keeps each identity once, in first-reference order, which is the order the list is later
    // written in.
    if (m_ReferencedIdentities.IsNotInArray(identity))
        m_ReferencedIdentities.Add(identity);
}

// Linear search; an identity never handed out reads as not saved.
bool CReferencePatcher::IsSavedIdentity(uint32_t identity) const {
    for (const CIdentity& known : m_Identities)
        if (known.m_Identity == identity)
            return known.m_Saved;
    return false;
}

bool CReferencePatcher::IsReferencedIdentity(uint32_t identity) const {
    return m_ReferencedIdentities.IsInArray(identity);
}

void CReferencePatcher::ReadReferencedObjectListAscii(const char* value) {
    if (m_ListWasRead || !m_pFile)
        return;
    m_Mode = kModeText;
    // Base 0 accepts the 0x-prefixed hex that the placeholder line holds.
    const uint32_t position = uint32_t(strtoul(value, nullptr, 0));
    // The read position just after the location line; it is restored at the end whatever the list
    // holds.
    const int32_t back = m_pFile->GetPosition();
    m_ListPosition = uint32_t(back);
    // A position at or past the end of the file leaves m_ListWasRead false, so RecordNewAddress
    // then maps every identity.
    if (position < m_pFile->GetLength() && m_pFile->SeekAbsolute(int(position))) {
        char header[kMaxListLine + 1];
        // Leading blanks are skipped and case is ignored when the line is matched against
        // kListHeader.
        if (m_pFile->ReadLineIntoFixedSizeBuffer(header, sizeof(header))) {
            const char* text = header;
            while (*text == ' ' || *text == '\t')
                ++text;
            if (!strcasecmp(text, kListHeader)) {
                m_ListWasRead = true;
                CJString line;
                m_pFile->ReadLine(&line);                       // the "{"
                m_pFile->ReadLine(&line);
                // The count only sizes the reservation; the loop below reads identities until the
                // closing brace whatever the count says.
                const long count = strtol(line.GetCharPtr(), nullptr, 10);
                m_ReferencedIdentities.RemoveAll();
                // A count of 100000 reserves just 4096 entries; the list still grows past that if
                // more lines follow.
                if (count > 0)
                    m_ReferencedIdentities.GrowToSize(uint32_t(count) < kMaxReservedIdentities
                                                          ? uint32_t(count) : kMaxReservedIdentities);
                while (m_pFile->ReadLine(&line)) {
                    line.LTrim();
                    if (line.GetCharElse0(0) == '}')
                        break;
                    char* end = nullptr;
                    const uint32_t identity = uint32_t(strtoul(line.GetCharPtr(), &end, 0));
                    // The error line after an identity of an object that was not saved holds no number.
                    if (end != line.GetCharPtr())
                        m_ReferencedIdentities.Add(identity);
                }
            }
        }
    }
    m_pFile->SeekAbsolute(back);
}

void CReferencePatcher::ReadReferencedObjectListBinary() {
    if (m_ListWasRead || !m_pFile)
        return;
    m_Mode = kModeBinary;
    uint32_t position = kUnknownPosition;
    *m_pFile >> position;
    // Reading the position field leaves the stream just after it, which is where reading resumes
    // once the list is taken in.
    const int32_t back = m_pFile->GetPosition();
    m_ListPosition = uint32_t(back);
    if (position < m_pFile->GetLength() && m_pFile->SeekAbsolute(int(position))) {
        uint32_t marker = 0;
        uint32_t count = 0;
        *m_pFile >> marker >> count;
        m_ListWasRead = true;
        m_ReferencedIdentities.RemoveAll();
        // Never more identities than the bytes left can hold.
        const uint32_t room = m_pFile->GetBytesLeft() / 4;
        // With 40 bytes left after the count, at most 10 identities are read even if the count
        // field says a million.
        if (count > room)
            count = room;
        m_ReferencedIdentities.GrowToSize(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t identity = 0;
            *m_pFile >> identity;
            m_ReferencedIdentities.Add(identity);
        }
    }
    m_pFile->SeekAbsolute(back);
}

void CReferencePatcher::RecordNewAddress(uint32_t identity, CObject* object) {
    if (!GetReferencesEnabled())
        return;
    // Once a list was read, only identities something refers to are mapped, which keeps the linear
    // search in GetNewAddress short.
    if (m_ListWasRead && !IsReferencedIdentity(identity))
        return;
    // Duplicates are not checked; GetNewAddress returns the first entry added for an identity.
    m_AddressMap.Add(CAddressOldNew{identity, object});
}

CObject* CReferencePatcher::GetNewAddress(uint32_t identity) const {
    for (const CAddressOldNew& entry : m_AddressMap)
        if (entry.m_Identity == identity)
            return entry.m_pObject;
    return nullptr;
}

// A file may give any identity to any reference; an object of another class
// stored in a typed slot would be used as that class.
CObject* CReferencePatcher::GetNewAddressOfClass(uint32_t identity, const CClassInfo* slotClass) const {
    CObject* object = GetNewAddress(identity);
    // A null slotClass accepts any object; a class mismatch yields null rather than a wrongly
    // typed pointer.
    return object && slotClass && !object->IsA(slotClass) ? nullptr : object;
}

void CReferencePatcher::FixAReference(uint32_t identity, const char*, CObject** slot, const CClassInfo* slotClass) {
    if (!slot)
        return;
    // Identity 0 is what a null pointer is written as, and with references off no slot is ever
    // resolved.
    if (identity == 0 || !GetReferencesEnabled()) {
        *slot = nullptr;
        return;
    }
    if (GetNewAddress(identity)) {
        *slot = GetNewAddressOfClass(identity, slotClass);
        return;
    }
    // The object comes later in the file. Until Close the slot holds null, never
    // the raw identity, so nothing that looks at it early can follow a false pointer.
    *slot = nullptr;
    m_PatchList.Add(CPatchItem{identity, false, slot, slotClass});
    // Joins the static chain once, at its head, so MovePendingSlots can reach this patcher's slots
    // while the read goes on.
    if (!m_InPendingChain) {
        m_pNextPending = s_pFirstPending;
        s_pFirstPending = this;
        m_InPendingChain = true;
    }
}

// Drops the newest patches until count remain; a caller that took GetNumPatches before reading an
// object can pass it here so slots in that object are never written at Close.
void CReferencePatcher::DiscardPatchesFrom(uint32_t count) {
    while (m_PatchList.GetCount() > count)
        m_PatchList.RemoveByIndex(m_PatchList.GetCount() - 1);
}

void CReferencePatcher::Close() {
    if (!m_IsOpen)
        return;
    if (GetReferencesEnabled() && m_pFile) {
        // Reading: each queued slot still unresolved gets the object mapped under its identity, or
        // null when none was read or its class does not match.
        if (m_FileFlags & kFileRead) {
            for (CPatchItem& item : m_PatchList) {
                if (item.m_Resolved)
                    continue;
                *item.m_pSlot = GetNewAddressOfClass(item.m_Identity, item.m_pSlotClass);
                item.m_Resolved = true;
            }
            m_PatchList.RemoveAll();
        } else if (m_Mode == kModeText) {
            WriteReferenceListAscii();
        } else if (m_Mode == kModeBinary) {
            WriteReferenceListBinary();
        }
    }
    // The queue is cleared on every path, so leaving the chain afterwards strands no waiting slot.
    m_PatchList.RemoveAll();
    LeavePendingChain();
    m_IsOpen = false;
}

void CReferencePatcher::WriteReferenceListAscii() {
    const uint32_t listPosition = uint32_t(m_pFile->GetPosition());
    m_pFile->WriteLine(kListHeader);
    m_pFile->WriteLine("{");
    m_pFile->Indent();
    CJString line;
    line.Format("%d", int(m_ReferencedIdentities.GetCount()));
    m_pFile->WriteLine(line);
    // An error line follows each unsaved identity but only one notice is shown per list; the
    // reader skips those lines since they hold no number.
    bool warned = false;
    for (uint32_t identity : m_ReferencedIdentities) {
        line.Format("0x%08X", identity);
        m_pFile->WriteLine(line);
        if (IsSavedIdentity(identity))
            continue;
        m_pFile->WriteLine("Error=/\\is referenced but not saved in this file/\\");
        if (warned)
            continue;
        warned = true;
        CJString text("***Programming Error*** #294 Saving a reference to something that is not saved in this file."
                      "  This will not work properly when this file is loaded.  ");
        const char* name = m_pFile->GetFileName();
        if (name && name[0])
            text.AppendFormat("Have a programmer find the reference in the file \"%s\"", name);
        GetEngineNotices()->ShowWarningMessage(text.GetCharPtr());
    }
    m_pFile->Exdent();
    m_pFile->WriteLine("}");

    const int32_t end = m_pFile->GetPosition();
    // Overwrites the placeholder in place with the list's position; both are ten characters and
    // WriteString adds no line end, so no later byte moves.
    if (m_ListPosition != kUnknownPosition && m_pFile->SeekAbsolute(int(m_ListPosition))) {
        line.Format("%s=0x%08X", kListLocationName, listPosition);
        m_pFile->WriteString(line);
        m_pFile->SeekAbsolute(end);
    }
}

void CReferencePatcher::WriteReferenceListBinary() {
    // The list is laid out as marker, count, then one u32 per identity, the order
    // ReadReferencedObjectListBinary expects.
    const uint32_t listPosition = uint32_t(m_pFile->GetPosition());
    *m_pFile << kBinaryListMarker << m_ReferencedIdentities.GetCount();
    for (uint32_t identity : m_ReferencedIdentities)
        *m_pFile << identity;
    const int32_t end = m_pFile->GetPosition();
    // Replaces the u32 placeholder with the list position, then returns to the end of the file.
    if (m_ListPosition != kUnknownPosition && m_pFile->SeekAbsolute(int(m_ListPosition))) {
        *m_pFile << listPosition;
        m_pFile->SeekAbsolute(end);
    }
}

// ---------------------------------------------------------------------------
// CPObjectReferenceProperty

CPObjectReferenceProperty::CPObjectReferenceProperty(const char* name, unsigned offset, unsigned size, void*,
                                                     CClassInfo* classInfo, CEditableFlag editable, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable), m_pClassInfo(classInfo), m_Setter(setter) {}

CPObjectReferenceProperty::CPObjectReferenceProperty(const CPObjectReferenceProperty* other)
    : CProperty(*other), m_pClassInfo(other->m_pClassInfo), m_Setter(other->m_Setter) {}

void CPObjectReferenceProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                                     const CProperty* sourceProperty) const {
    // Copies the pointer only, so both instances refer to the same object; nothing is cloned.
    Slot(destination) = sourceProperty->Member<CObject*>(source);
}

bool CPObjectReferenceProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    // Equal only when both point at the very same object.
    return Slot(a) == other->Member<CObject*>(b);
}

// The property never owns its object, so initialising, freeing and resetting only clear the
// pointer.
void CPObjectReferenceProperty::Init(CInstanceData* data) const { Slot(data) = nullptr; }
void CPObjectReferenceProperty::Free(CInstanceData* data) const { Slot(data) = nullptr; }
void CPObjectReferenceProperty::ResetToDefault(CInstanceData* data) const { Slot(data) = nullptr; }

bool CPObjectReferenceProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return Slot(data) == nullptr;
}

// Shows only the class name, not the identity or description; null gives an empty string.
void CPObjectReferenceProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    const CObject* object = Slot(data);
    if (object)
        out = object->GetClassInfo()->GetName();
    else
        out.Empty();
}

void CPObjectReferenceProperty::WriteAscii(const CInstanceData* data, CObjectStream* stream) const {
    CObject* object = Slot(data);
    CReferencePatcher* patcher = stream->GetReferencePatcher();
    patcher->RecordAReference(object);
    // RecordAReference ignores null itself; a null pointer is written as an empty line.
    if (!object) {
        stream->WriteLine("");
        return;
    }
    CJString description;
    object->GetDescription(description);
    CJString line;
    // Identity 5 of a class named Light gives 0x00000005 (Light) [ followed by the description and
    // a closing bracket.
    line.Format("0x%08X (%s) [", patcher->GetIdentity(object), object->GetClassInfo()->GetName());
    line += description;
    line += "]";
    stream->WriteLineUnicodeEnabled(&line);
}

void CPObjectReferenceProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const {
    CJString className;
    // The class name is taken from between the first '(' and the next ')': 0x00000005 (Light) [x]
    // gives Light.
    if (const char* open = strchr(value, '(')) {
        const char* close = strchr(open + 1, ')');
        if (close)
            className.Set(open + 1, uint32_t(close - open - 1));
    }
    char* end = nullptr;
    // An empty line, as written for null, parses no digits, so end equals value and the slot is
    // cleared.
    const uint32_t identity = uint32_t(strtoul(value, &end, 0));
    if (end == value || !stream) {
        SetInternalValue(data, nullptr);
        return;
    }
    // The slot's address is passed, so the patcher can fill it now or at Close.
    stream->GetReferencePatcher()->FixAReference(identity, className.GetCharPtr(), &Slot(data), m_pClassInfo);
}

bool CPObjectReferenceProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    CObject* object = Slot(data);
    CReferencePatcher* patcher = stream->GetReferencePatcher();
    // Null writes identity 0, which ReadBin turns back into null through FixAReference.
    patcher->RecordAReference(object);
    *stream << patcher->GetIdentity(object);
    return true;
}

bool CPObjectReferenceProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    uint32_t identity = 0;
    *stream >> identity;
    stream->GetReferencePatcher()->FixAReference(identity, nullptr, &Slot(data), m_pClassInfo);
    return true;
}

CInstanceData* CPObjectReferenceProperty::ArrayAlloc(uint32_t count, const char*, unsigned) {
    // calloc zero-fills, so each pointer starts null; a count of 0 still asks for one element.
    return static_cast<CInstanceData*>(calloc(count ? count : 1, sizeof(CObject*)));
}

void CPObjectReferenceProperty::ArrayDealloc(CInstanceData* data) {
    free(data);
}

CObject* CPObjectReferenceProperty::GetValue(const CObject* object) const {
    // Only the dynamic value block is consulted; an object without one reads as null.
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? Slot(data) : nullptr;
}

void CPObjectReferenceProperty::SetValue(CObject* object, CObject* value) const {
    // With a setter the value goes through the object's setter; otherwise it is stored in the
    // dynamic block found or added here.
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (m_Setter)
        (object->*m_Setter)(value);
    else
        Slot(data) = value;
}

void CPObjectReferenceProperty::SetInternalValue(CInstanceData* data, CObject* value) const {
    // Only a member of an object has a setter to call; a dynamic value's block does not.
    if (m_Setter && GetPropertyIsAMemberOfACObject() && !GetIsRegisteredForuseByDynamicProperties())
        (ObjectOf(data)->*m_Setter)(value);
    else
        Slot(data) = value;
}

// ---------------------------------------------------------------------------
// CPointerToBeNulledArray and the dynamic property that holds it

DEFINE_CLASS_INFO(CPointerToBeNulledArray, CObject, 0.0f, false)
void CPointerToBeNulledArray::AddProperties() {}

CPointerToBeNulledArray::~CPointerToBeNulledArray() {
    // Clears every registered pointer, newest first; a slot registered twice is cleared twice.
    for (uint32_t i = m_Slots.GetCount(); i-- > 0;)
        *m_Slots[i] = nullptr;
    m_Slots.RemoveAll();
    FreeProperties();
}

bool CPointerToBeNulledArray::Remove(CObject** slot) {
    const uint32_t i = m_Slots.Find(slot);
    // False when the slot was never registered; of duplicate registrations only the first is
    // removed.
    return i != kArrayAbsent && m_Slots.RemoveByIndex(i);
}

namespace {

// Owns the array of one object. The registrations belong to that object alone:
// they are never copied to another object nor written to any file.
class CPointerToBeNulledArrayProperty : public CProperty {
public:
    CPointerToBeNulledArrayProperty()
        : CProperty("PointerToBeNulledArray", nullptr, 0, sizeof(CPointerToBeNulledArray*), kNotEditable) {
        // With every file flag off, the registrations are never read from or written to a file.
        SetFileFlags(false, false, false, false);
    }
    explicit CPointerToBeNulledArrayProperty(const CPointerToBeNulledArrayProperty* other) : CProperty(*other) {}

    CProperty*  Clone() const override                          { return new CPointerToBeNulledArrayProperty(this); }
    bool        CanBeUsedByDynamicProperties() const override  { return true; }
    // Copy frees the destination's array instead of copying, so a copy has no registrations and
    // the destination's own registered pointers are nulled.
    void        Copy(CInstanceData* d, const CInstanceData*, const CProperty*) const override { Free(d); }
    bool        IsSame(const CInstanceData*, const CInstanceData*, const CProperty*) const override { return true; }
    void        Init(CInstanceData* d) const override           { Array(d) = nullptr; }
    // Deleting the array runs its destructor, which nulls every registered pointer.
    void        Free(CInstanceData* d) const override           { delete Array(d); Array(d) = nullptr; }
    void        ResetToDefault(CInstanceData* d) const override { Free(d); }
    bool        GetHasDefaultValue(const CInstanceData*) const override { return true; }
    bool        GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData*) const override { return false; }
    void        GetValueAsAscii(const CInstanceData*, CJString& out) const override { out.Empty(); }
    void        SetValueFromAscii(CInstanceData*, const char*, CObjectStream*) const override {}
    bool        WriteBin(const CInstanceData*, CObjectStream*) const override { return true; }
    bool        ReadBin(CInstanceData*, CObjectStream*) const override { return true; }

    // The instance block holds one pointer to the array, the size given in the constructor.
    static CPointerToBeNulledArray*& Array(CInstanceData* d)   { return *reinterpret_cast<CPointerToBeNulledArray**>(d); }
};

CProperty* PointerToBeNulledArrayProperty() {
    // A function-local static: the lambda runs once, creating the property and registering it with
    // CObject's class info.
    static CProperty* s_Property = [] {
        CProperty* property = new CPointerToBeNulledArrayProperty;
        CObject::SGetClassInfo()->RegisterDynamicProperty(property, 1);
        return property;
    }();
    return s_Property;
}

// Built during static initialisation, so registration happens at start-up even if nothing else
// calls PointerToBeNulledArrayProperty.
struct CRegisterPointerToBeNulledArrayAtStartUp {
    CRegisterPointerToBeNulledArrayAtStartUp() { PointerToBeNulledArrayProperty(); }
} s_RegisterPointerToBeNulledArrayAtStartUp;

}  // namespace

void AddPointerToBeNulledWhenThisIsDeleted(CObject* object, CObject** slot) {
    if (!object || !slot)
        return;
    // The array is created on the first registration; adding the same slot twice keeps it twice.
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(PointerToBeNulledArrayProperty());
    CPointerToBeNulledArray*& array = CPointerToBeNulledArrayProperty::Array(data);
    if (!array)
        array = new CPointerToBeNulledArray;
    array->Add(slot);
}

void RemovePointerToBeNulledWhenThisIsDeleted(CObject* object, CObject** slot) {
    if (!object)
        return;
    // Looks up without adding, so removing from an object with no registrations allocates nothing.
    CInstanceData* data = object->FindDynamicProperty(PointerToBeNulledArrayProperty());
    if (data && CPointerToBeNulledArrayProperty::Array(data))
        CPointerToBeNulledArrayProperty::Array(data)->Remove(slot);
}
