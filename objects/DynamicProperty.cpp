/*
 * Implements dynamic properties, which are values an object holds beyond its declared members. A
 * CDynamicPropertyRegistry lists descriptors; a registry that is not the global one also adds each
 * new descriptor to the global registry. A CDynamicPropertyManager owns one allocated value per
 * descriptor for one object. CDynamicPropertyProperty is the member whose slot holds a pointer to
 * that manager, which is null when the object has no values. Its text, binary and network routines
 * write the values as a counted block, and on reading they rebuild the manager by looking up each
 * name in the object's registry.
 */
#include "objects/DynamicProperty.h"

#include <cstdlib>
#include <strings.h>

#include "foundation/Platform.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

// ---------------------------------------------------------------------------
// CDynamicPropertyRegistry

bool CDynamicPropertyRegistry::s_GlobalRegistryWasDeleted = false;

// This function-local static is built on the first call and destroyed at exit, and its destructor
// sets s_GlobalRegistryWasDeleted.
CDynamicPropertyRegistry* CDynamicPropertyRegistry::GetGlobalInstance() {
    static CDynamicPropertyRegistry s_Global(true);
    return &s_Global;
}

CDynamicPropertyRegistry::~CDynamicPropertyRegistry() {
    // Only the global registry deletes its descriptors. Every descriptor registered elsewhere is
    // also put into the global registry, so each one is deleted once.
    if (!m_Global)
        return;
    for (CEntry& entry : m_Entries)
        delete entry.m_pProperty;
    m_Entries.RemoveAll();
    s_GlobalRegistryWasDeleted = true;
}

const char* CDynamicPropertyRegistry::GetString(uint32_t i) const {
    return i < m_Entries.GetCount() ? m_Entries[i].m_pProperty->GetName() : nullptr;
}

CJString CDynamicPropertyRegistry::GetJString(uint32_t i) const {
    return i < m_Entries.GetCount() ? m_Entries[i].m_pProperty->GetNameJ() : CJString();
}

// This registry does not check for duplicates. The global registry is added to only when the
// descriptor is absent, so a descriptor shared by several classes appears there once, with the
// options of the first class that registered it.
void CDynamicPropertyRegistry::RegisterProperty(CProperty* property, CDynamicPropertyOptions options) {
    m_Entries.Add(CEntry{property, options});
    if (!m_Global) {
        CDynamicPropertyRegistry* global = GetGlobalInstance();
        if (!global->IsProprtyRegistered(property))
            global->RegisterProperty(property, options);
    }
}

// Names are tried first through the inherited Find over GetString. Legacy names are compared,
// ignoring case, only when that fails, and the first match in registration order wins.
CProperty* CDynamicPropertyRegistry::FindPropertyByName(const char* name) const {
    const int found = Find(name);
    if (found != -1)
        return m_Entries[uint32_t(found)].m_pProperty;
    // A property without a legacy name must not answer to the empty name.
    for (const CEntry& entry : m_Entries) {
        const CJString& legacy = entry.m_pProperty->GetLegacyName();
        if (!legacy.IsEmpty() && strcasecmp(legacy.GetCharPtr(), name) == 0)
            return entry.m_pProperty;
    }
    return nullptr;
}

int CDynamicPropertyRegistry::FindProperty(const CProperty* property) const {
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        if (m_Entries[i].m_pProperty == property)
            return int(i);
    return -1;
}

// ---------------------------------------------------------------------------
// CDynamicPropertyManager

CDynamicPropertyManager::~CDynamicPropertyManager() {
    // Each removal frees the value through its descriptor before the entry is dropped.
    while (m_Entries.GetCount())
        RemoveProperty(m_Entries.GetCount() - 1);
    m_Entries.RemoveAll();
}

CInstanceData* CDynamicPropertyManager::FindProperty(const CProperty* property) const {
    const int i = FindPropertyIndex(property);
    return i == -1 ? nullptr : m_Entries[uint32_t(i)].m_pData;
}

CInstanceData* CDynamicPropertyManager::FindOrAddPropertyWithUninitializedValue(CObject* object, const CProperty* property) {
    if (CInstanceData* found = FindProperty(property))
        return found;
    return AddPropertyWithUninitializedValue(object, property);
}

CInstanceData* CDynamicPropertyManager::AddPropertyWithUninitializedValue(CObject*, const CProperty* property) {
    // Returns null rather than the existing value when the descriptor is already present, so each
    // descriptor has at most one value. FindOrAddPropertyWithUninitializedValue is the call that
    // returns either one.
    if (FindProperty(property))
        return nullptr;
    // The descriptor allocates the storage and Init prepares it without loading a default;
    // AddPropertyWithDefaultValue resets it afterwards.
    CInstanceData* data = const_cast<CProperty*>(property)->AllocInstance(__FILE__, __LINE__);
    property->Init(data);
    m_Entries.Add(CDynamicProperty{property, data});
    return data;
}

CInstanceData* CDynamicPropertyManager::AddPropertyWithDefaultValue(CObject* object, const CProperty* property) {
    CInstanceData* data = AddPropertyWithUninitializedValue(object, property);
    if (data)
        property->ResetToDefault(data);
    return data;
}

// Free releases what the value holds, and DeallocInstance then releases the storage. The entry
// itself stays in place for the caller to remove.
void CDynamicPropertyManager::FreeEntry(uint32_t i) {
    const CProperty* property = m_Entries[i].m_pProperty;
    property->Free(m_Entries[i].m_pData);
    const_cast<CProperty*>(property)->DeallocInstance(m_Entries[i].m_pData);
}

bool CDynamicPropertyManager::RemoveProperty(unsigned int index) {
    if (index >= m_Entries.GetCount())
        return false;
    FreeEntry(index);
    m_Entries.RemoveByIndex(index);
    return true;
}

bool CDynamicPropertyManager::RemoveProperty(const CProperty* property) {
    const int i = FindPropertyIndex(property);
    return i != -1 && RemoveProperty(unsigned(i));
}

bool CDynamicPropertyManager::RemoveProperty(CInstanceData* data) {
    const int i = FindPropertyIndex(data);
    return i != -1 && RemoveProperty(unsigned(i));
}

int CDynamicPropertyManager::FindPropertyIndex(const CProperty* property) const {
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        if (m_Entries[i].m_pProperty == property)
            return int(i);
    return -1;
}

int CDynamicPropertyManager::FindPropertyIndex(const CInstanceData* data) const {
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        if (m_Entries[i].m_pData == data)
            return int(i);
    return -1;
}

void CDynamicPropertyManager::CopyFrom(CObject* object, const CDynamicPropertyManager* other) {
    // The current values are freed first. Each of the other manager's values is then added anew
    // under the same descriptor and copied into, keeping its order.
    while (m_Entries.GetCount())
        RemoveProperty(m_Entries.GetCount() - 1);
    for (const CDynamicProperty& entry : other->m_Entries) {
        CInstanceData* data = AddPropertyWithUninitializedValue(object, entry.m_pProperty);
        entry.m_pProperty->Copy(data, entry.m_pData, entry.m_pProperty);
    }
}

bool CDynamicPropertyManager::IsSame(const CDynamicPropertyManager* other) const {
    // Order counts: the same values added in a different order compare as different.
    if (m_Entries.GetCount() != other->m_Entries.GetCount())
        return false;
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i) {
        const CDynamicProperty& a = m_Entries[i];
        const CDynamicProperty& b = other->m_Entries[i];
        if (a.m_pProperty != b.m_pProperty || !a.m_pProperty->IsSame(a.m_pData, b.m_pData, b.m_pProperty))
            return false;
    }
    return true;
}

void CDynamicPropertyManager::PostReadCleanUp(bool flag) {
    for (CDynamicProperty& entry : m_Entries)
        entry.m_pProperty->PostReadCleanUp(entry.m_pData, flag);
}

void CDynamicPropertyManager::PreloadNow() const {
    for (const CDynamicProperty& entry : m_Entries)
        entry.m_pProperty->PreloadNow(entry.m_pData);
}

void CDynamicPropertyManager::SearchPropertyTree(CPropertyTreeSearchCallBack* callback) {
    for (CDynamicProperty& entry : m_Entries)
        entry.m_pProperty->SearchPropertyTree(entry.m_pData, callback);
}

// ---------------------------------------------------------------------------
// CDynamicPropertyProperty

CDynamicPropertyProperty::CDynamicPropertyProperty(const char* name, unsigned offset, unsigned size,
                                                   CDynamicPropertyManager**, CEditableFlag editable)
    : CProperty(name, nullptr, offset, size, editable) {}

void CDynamicPropertyProperty::CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty*,
                                            const char*) const {
    CDynamicPropertyManager* manager = Manager(data);
    if (!manager)
        return;
    for (uint32_t i = 0; i < manager->GetCount(); ++i) {
        const CProperty* property = manager->GetPropertyInfo(i);
        // Only values whose descriptor is kEditable get an editor, and each is labelled with its
        // descriptor's name.
        if (property->GetEditable() == kEditable)
            property->CreateEditor(editor, manager->GetPropertyInstanceData(i), property, property->GetName());
    }
}

void CDynamicPropertyProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                                    const CProperty* sourceProperty) const {
    const CDynamicPropertyManager* from =
        sourceProperty->Member<CDynamicPropertyManager*>(source);
    CDynamicPropertyManager*& to = Manager(destination);
    // The destination's manager is always deleted. A new one is made only when the source has one,
    // so an empty source manager gives an empty manager, not null.
    delete to;
    to = nullptr;
    if (from) {
        to = new CDynamicPropertyManager;
        to->CopyFrom(ObjectOf(destination), from);
    }
}

bool CDynamicPropertyProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    const CDynamicPropertyManager* ma = Manager(a);
    const CDynamicPropertyManager* mb = other->Member<CDynamicPropertyManager*>(b);
    // Two null managers are the same. A null manager and a present one differ, even when the
    // present one is empty.
    if (!ma || !mb)
        return ma == mb;
    return ma->IsSame(mb);
}

void CDynamicPropertyProperty::Init(CInstanceData* data) const {
    // Writes null over whatever the slot holds, so it is meant for fresh storage; Free is the call
    // that deletes a manager.
    Manager(data) = nullptr;
}

void CDynamicPropertyProperty::Free(CInstanceData* data) const {
    delete Manager(data);
    Manager(data) = nullptr;
}

void CDynamicPropertyProperty::ResetToDefault(CInstanceData* data) const {
    // The default is no manager at all.
    Free(data);
}

void CDynamicPropertyProperty::PostReadCleanUp(CInstanceData* data, bool flag) const {
    if (CDynamicPropertyManager* manager = Manager(data))
        manager->PostReadCleanUp(flag);
}

void CDynamicPropertyProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    const CDynamicPropertyManager* manager = Manager(data);
    // The text form is the value count: three values give "3", and none gives an empty string.
    if (manager && manager->GetCount())
        out.Format("%d", int(manager->GetCount()));
    else
        out.Empty();
}

bool CDynamicPropertyProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const {
    const CDynamicPropertyManager* manager = Manager(data);
    return manager && manager->GetCount() != 0;
}

bool CDynamicPropertyProperty::GetHasDefaultValue(const CInstanceData* data) const {
    const CDynamicPropertyManager* manager = Manager(data);
    // An empty manager counts as the default, just like a null one.
    return !manager || manager->GetCount() == 0;
}

void CDynamicPropertyProperty::PreloadNow(const CInstanceData* data) const {
    if (const CDynamicPropertyManager* manager = Manager(data))
        manager->PreloadNow();
}

void CDynamicPropertyProperty::SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const {
    if (CDynamicPropertyManager* manager = Manager(data))
        manager->SearchPropertyTree(callback);
}

CInstanceData* CDynamicPropertyProperty::ArrayAlloc(uint32_t count, const char*, unsigned) {
    // A zero count is allocated as one slot.
    return reinterpret_cast<CInstanceData*>(new CDynamicPropertyManager*[count ? count : 1]);
}

void CDynamicPropertyProperty::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<CDynamicPropertyManager**>(data);
}

void CDynamicPropertyProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const {
    Free(data);
    // The text value is the count line. A count of 0, or text that atoi reads as 0, means no block
    // follows and leaves the slot null. Any other number is used only as that signal.
    if (atoi(value) == 0)
        return;                                     // no block follows
    CObject* object = ObjectOf(data);
    Manager(data) = new CDynamicPropertyManager;
    // A refusal inside a value's own read jumps past these lines and names.
    CJString line;
    const CFatalErrorRelease forgetLine(CFatalErrorRelease::ForgetText, &line);
    // The first line is taken to be the opening brace and is not checked.
    stream->ReadLine(&line);                        // the "{"
    while (stream->ReadLine(&line)) {
        line.LTrim();
        // A line that starts with } after its leading spaces ends the block. Empty lines and lines
        // without = are skipped.
        if (line.GetCharElse0(0) == '}')
            break;
        const int32_t equals = line.FindCharacter('=');
        if (line.IsEmpty() || equals == -1)
            continue;
        // The text before the first = is the name and the rest is the value, so "Speed=4" gives
        // "Speed" and "4".
        CJString name = line.Mid(0, uint32_t(equals));
        CJString text = line.Mid(uint32_t(equals) + 1);
        const CFatalErrorRelease forgetName(CFatalErrorRelease::ForgetText, &name);
        const CFatalErrorRelease forgetText(CFatalErrorRelease::ForgetText, &text);
        CProperty* property = object->GetDynamicPropertyRegistry()->FindPropertyByName(name.GetCharPtr());
        // A known descriptor that accepts text gets its value created if absent and then read
        // into. Any other name is handed to the object's ReadCustomPropertyAscii.
        if (property && property->GetWriteToAsciiFiles())
            property->SetValueFromAscii(object->FindOrAddDynamicPropertyWithUninitializedValue(property),
                                        text.GetCharPtr(), stream);
        else
            object->ReadCustomPropertyAscii(name.GetCharPtr(), text.GetCharPtr(), stream);
    }
}

// Whether one value goes into this text stream: a value the stream leaves out
// (computed data, a save-game-only value, an empty text, a default with
// references on) is neither written nor counted.
static bool IsDynamicValueWrittenToAscii(const CProperty* property, const CInstanceData* value,
                                         const CObjectStream* stream) {
    if (!property->GetWriteToAsciiFiles())
        return false;
    // Save-game streams check the save-game flag, and every other stream checks the normal-files
    // flag.
    if (stream->GetIsSaveGameFile() ? !property->GetWriteToSaveGameFiles() : !property->GetWriteToNormalFiles())
        return false;
    if (property->GetNameJ().IsEmpty() || !property->GetHasAValueThatShouldBeWrittenToAscii(value))
        return false;
    return !(stream->GetAreReferencesEnabled() && property->GetHasDefaultValue(value));
}

static uint32_t CountDynamicValuesWrittenToAscii(const CDynamicPropertyManager* manager, const CObjectStream* stream) {
    uint32_t count = 0;
    // A null manager counts as zero.
    for (uint32_t i = 0; manager && i < manager->GetCount(); ++i)
        count += IsDynamicValueWrittenToAscii(manager->GetPropertyInfo(i), manager->GetPropertyInstanceData(i), stream)
                     ? 1 : 0;
    return count;
}

// An object whose every value is left out of this stream writes no line at
// all: an empty block would read back as no values, and the object saved again
// would no longer write it.
static bool HoldsOnlyValuesLeftOut(const CDynamicPropertyManager* manager, const CObjectStream* stream) {
    // A null or empty manager does not count as holding only left-out values: WriteAscii writes
    // "0" for it, so its name must be written.
    return manager && manager->GetCount() != 0 && CountDynamicValuesWrittenToAscii(manager, stream) == 0;
}

void CDynamicPropertyProperty::WriteAsciiNameEquals(const CInstanceData* data, CObjectStream* stream) const {
    // This pairs with WriteAscii's early return when nothing is written, so neither the name nor a
    // value appears.
    if (!HoldsOnlyValuesLeftOut(Manager(data), stream))
        CProperty::WriteAsciiNameEquals(data, stream);
}

void CDynamicPropertyProperty::WriteAscii(const CInstanceData* data, CObjectStream* stream) const {
    const CDynamicPropertyManager* manager = Manager(data);
    // Both a missing manager and an empty one write "0", which SetValueFromAscii reads back as no
    // block.
    if (!manager || manager->GetCount() == 0) {
        stream->WriteLine("0");
        return;
    }
    // The count is that of the values written, so the block reads back to
    // what it says and a saved object saved again writes the same text.
    const uint32_t written = CountDynamicValuesWrittenToAscii(manager, stream);
    if (written == 0)
        return;                                     // nor was the name written
    CJString count;
    count.Format("%d", int(written));
    stream->WriteLine(count);
    stream->WriteLine("{");
    stream->Indent();
    // The loop uses the same filter as the count, so the block holds exactly that many entries.
    // For example, five values of which two are computed write 3.
    for (uint32_t i = 0; i < manager->GetCount(); ++i) {
        const CProperty* property = manager->GetPropertyInfo(i);
        const CInstanceData* value = manager->GetPropertyInstanceData(i);
        if (!IsDynamicValueWrittenToAscii(property, value, stream))
            continue;
        property->WriteAsciiNameEquals(value, stream);
        property->WriteAscii(value, stream);
    }
    stream->Exdent();
    stream->WriteLine("}");
}

// A value whose descriptor keeps it out of binary data (computed data) is not
// written, as a member property with that flag is not.
static bool IsDynamicValueWrittenToBinary(const CProperty* property, const CObjectStream* stream) {
    if (!property->GetWriteToBinaryFiles())
        return false;
    // Here, references being on selects the save-game flag, whereas the text filter asks the
    // stream whether it is a save-game file.
    return stream->GetAreReferencesEnabled() ? property->GetWriteToSaveGameFiles()
                                             : property->GetWriteToNormalFiles();
}

bool CDynamicPropertyProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    const CDynamicPropertyManager* manager = Manager(data);
    const uint32_t all = manager ? manager->GetCount() : 0;
    uint32_t count = 0;
    for (uint32_t i = 0; i < all; ++i)
        count += IsDynamicValueWrittenToBinary(manager->GetPropertyInfo(i), stream) ? 1 : 0;
    *stream << count;
    for (uint32_t i = 0; i < all; ++i) {
        const CProperty* property = manager->GetPropertyInfo(i);
        if (!IsDynamicValueWrittenToBinary(property, stream))
            continue;
        *stream << property->GetName();
        if (!property->WriteBin(manager->GetPropertyInstanceData(i), stream))
            return false;
    }
    return true;
}

bool CDynamicPropertyProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    // Any existing manager is deleted first, so a failed read leaves either null or a partly
    // filled manager.
    Free(data);
    uint32_t count = 0;
    *stream >> count;
    if (stream->GetReadFellShort())
        return false;
    if (count == 0)
        return true;
    // Every entry holds at least its name's length: a larger count is a lie.
    if (count > stream->GetBytesLeft() / 4)
        return false;
    CObject* object = ObjectOf(data);
    Manager(data) = new CDynamicPropertyManager;
    for (uint32_t i = 0; i < count; ++i) {
        CJString name;
        const CFatalErrorRelease forgetName(CFatalErrorRelease::ForgetText, &name);
        *stream >> name;
        if (stream->GetReadFellShort())
            return false;
        CProperty* property = object->GetDynamicPropertyRegistry()->FindPropertyByName(name.GetCharPtr());
        // An unknown name fails the whole read, because no length is stored for the value that
        // follows and it cannot be skipped.
        if (!property)
            return false;
        if (!property->ReadBin(object->FindOrAddDynamicPropertyWithUninitializedValue(property), stream) ||
            stream->GetReadFellShort())
            return false;
    }
    return true;
}

void CDynamicPropertyProperty::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                                    const CInstanceData*) const {
    // Dynamic values themselves are not sent, only whether there are any.
    stream->WriteRaw(Manager(data) != nullptr);
}

// Only presence is received. A present flag creates an empty manager when there is none and keeps
// existing values, and an absent flag frees the manager.
void CDynamicPropertyProperty::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    bool present = false;
    stream->ReadRaw(&present);
    if (!present)
        Free(data);
    else if (!Manager(data))
        Manager(data) = new CDynamicPropertyManager;
}
