/*
 * Implements the root reflected class: nearly every generic operation walks the class info's
 * ordered property list and applies one property operation to this object's instance data. The
 * root class info is built lazily by SGetClassInfo and listed at start-up, together with a
 * "Comment" dynamic property registered on it. Dynamic values live in a manager that is allocated
 * on the first add and deleted with the object. Text reading skips unknown lines along with their
 * nested blocks, network deltas carry one flag per property before each changed value, and Copy
 * transfers only the properties two related classes share.
 */
#include "objects/Object.h"

#include <cstring>

#include "foundation/Platform.h"
#include "objects/CustomEditorMaker.h"
#include "objects/DynamicProperty.h"
#include "objects/NetworkMessageStream.h"
#include "objects/ObjectStream.h"
#include "objects/StringProperty.h"

namespace {

// Process-wide hook run by NotifyReadObject; while it is null, NotifyReadObject does nothing.
void (*s_NotifyReadObjectCallback)() = nullptr;

}  // namespace

// ---------------------------------------------------------------------------
// The root class's static family

CClassInfo* CObject::sm_pClassInfo = nullptr;

CClassInfo* CObject::SGetClassInfo() {
    // The new class info is not kept here: its constructor receives the address of sm_pClassInfo,
    // and the return reads that slot, so a later call finds it set and builds nothing.
    if (!sm_pClassInfo)
        new CNormalClassInfo(&sm_pClassInfo, "CObject", 0.0f, CClassInfo::NoBaseClass(), sizeof(CObject), true,
                             nullptr, nullptr, &CObject::AddProperties);
    return sm_pClassInfo;
}

void CObject::AddProperties() {
    // The root's only static property, located by the offset of the manager pointer; since
    // property lists start with the base's properties, every class inherits it. Being
    // kNotEditable, GetDescription passes over it and GetNumEditableProperties does not count it.
    AddProperty2(new CDynamicPropertyProperty("Dynamic Properties", offsetof(CObject, m_pDynamicPropertyManager),
                                              sizeof(CDynamicPropertyManager*), nullptr, CProperty::kNotEditable),
                 __FILE__, __LINE__);
}

void RegisterCObjectClassInfo() {
    // Calling SGetClassInfo here also creates the root class info if nothing has asked for it yet.
    GetClassInfoList().Add(CObject::SGetClassInfo(), 0);
}

namespace {

// Every object may carry a free comment, held in its own value block.
void RegisterCommentProperty() {
    // Offset 0 is relative to the dynamic value's own block, not to the object, because the value
    // is kept by the dynamic property manager.
    CObject::SGetClassInfo()->RegisterDynamicProperty(
        new CJStringProperty("Comment", 0, sizeof(CJString), static_cast<CJString*>(nullptr), CProperty::kEditable, "",
                             nullptr),
        0);
}

void RegisterCObjectAtStartUp() {
    RegisterCObjectClassInfo();
    RegisterCommentProperty();
}

// A namespace-scope static, so it is constructed during static initialisation with the
// registration function as its argument.
CKickStart AutoRegisterCObject(&RegisterCObjectAtStartUp);

}  // namespace

DEFINE_CLASS_INFO(CClassThatCanNotBeConstructedOrDerivedFrom, CObject, 0.0f, true)
void CClassThatCanNotBeConstructedOrDerivedFrom::AddProperties() {}

DEFINE_CLASS_INFO(CStringWrappedInAnObject, CObject, 1.0f, false)
void CStringWrappedInAnObject::AddProperties() {
    // With this single property, Copy, IsSame, ResetToDefault and the file readers and writers
    // treat the wrapped text like any other value.
    AddProperty2(new CJStringProperty("String", offsetof(CStringWrappedInAnObject, m_String), sizeof(CJString),
                                      static_cast<CJString*>(nullptr), CProperty::kEditable, "", nullptr),
                 __FILE__, __LINE__);
}

void CStringWrappedInAnObject::GetDescription(CJString& out, const char*) {
    // Replaces the generic class-name-plus-values form, so the description is the text alone, with
    // no trailing space.
    out = m_String;
}

// ---------------------------------------------------------------------------
// CObject

void CSubscriber::MessageFromPublisher(CObject*, const char*) {}

// While this constructor runs, virtual dispatch reaches CObject's GetClassInfo whatever the final
// class, so only the root's range is initialised here; each derived constructor calls
// InitProperties again for its own range.
CObject::CObject() : m_pDynamicPropertyManager(nullptr) {
    InitProperties();
}

CObject::~CObject() {
    // The pointer is nulled after the delete, so the root-level FreeProperties below, which
    // includes the property over this field, finds null rather than a deleted manager.
    delete m_pDynamicPropertyManager;
    m_pDynamicPropertyManager = nullptr;
    FreeProperties();
}

CClassInfo* CObject::GetClassInfo() const {
    return SGetClassInfo();
}

void CObject::NewCustomEditor(CObjectEditor* editor) {
    // The panes the editors make for this class, when they installed any.
    if (const CCustomEditorMaker maker = FindCustomEditorMaker(this))
        maker(this, editor);
}
void CObject::EditorDoneAttaching(CObjectEditor*) {}
void CObject::EditorDoneEditing() {}
const char* CObject::GetLegacyName() const { return nullptr; }

void CObject::PreloadNow() const {
    // Each property is asked in list order, base properties first, to preload its value in this
    // object.
    const CClassInfo* classInfo = GetClassInfo();
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i)
        classInfo->GetProperty(i)->PreloadNow(InstanceDataOf(this));
}

void CObject::SearchPropertyTree(CPropertyTreeSearchCallBack* callback) {
    // Visits this object first, then every property with this object set as the current parent.
    // The caller's parent is saved and restored afterwards, so each nested object reports its
    // direct owner and the caller's parent survives the recursion.
    callback->ProcessObject(this);
    CObject* parent = callback->GetCurrentParent();
    callback->SetCurrentParent(this);
    const CClassInfo* classInfo = GetClassInfo();
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i)
        classInfo->GetProperty(i)->SearchPropertyTree(InstanceDataOf(this), callback);
    callback->SetCurrentParent(parent);
}

uint32_t CObject::GetAdditionalWriteAsciiFileFlags() const { return 0; }
void CObject::WriteCustomPropertiesAscii(CObjectStream*) const {}
bool CObject::GetIndentAsciiFiles() const { return true; }
bool CObject::GetShouldEnableReferencesWhenSaving() const { return false; }
bool CObject::GetSupressDefaultValuesInASCIIFiles() const { return false; }
void CObject::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) {
    // A value no text file carries (the pointers to clear) is not taken from one.
    CProperty* dynamic = GetDynamicPropertyRegistry()->FindPropertyByName(name);
    // Lookup goes through the class's dynamic registry by name. Properties flagged not to be
    // written to text files, and the values "" or "0", all fall through to SkipNestedAsciiBlock,
    // which leaves the stream untouched unless a block follows.
    if (dynamic && dynamic->GetWriteToAsciiFiles()) {
        if (value[0] && strcmp(value, "0") != 0) {
            dynamic->SetValueFromAscii(FindOrAddDynamicPropertyWithUninitializedValue(dynamic), value, stream);
            return;
        }
    }
    SkipNestedAsciiBlock(stream);
}

void CObject::SkipNestedAsciiBlock(CObjectStream* stream) {
    // Remembered so that a single-line value with no block after it can be undone: the stream
    // seeks back, and the next line is parsed normally.
    const int32_t start = stream->GetPosition();
    CJString line;
    if (!stream->ReadLineSkippingBlankLines(&line))
        return;
    line.LTrim();
    // A property line has the form name = value, so a line such as "CLight" that starts with 'C'
    // and has no '=' is taken as the class line that opens a nested object.
    if (line.GetCharElse0(0) == 'C' && line.FindCharacter('=') == -1) {
        // A class-name line: the object's block follows it.
        if (!stream->ReadLineSkippingBlankLines(&line))
            return;
        line.LTrim();
    }
    if (line.GetCharElse0(0) != '{') {
        // Not a block: the rewind also returns the class-name line consumed above to the stream.
        stream->SeekAbsolute(start);
        return;
    }
    // Counts braces by the first character of each trimmed line. For "{", "{", "}", "}", depth
    // goes 1, 2, 1, 0, and the loop stops right after the matching close. If the stream ends
    // first, the loop stops with the block unclosed.
    int depth = 1;
    while (depth > 0 && stream->ReadLine(&line)) {
        line.LTrim();
        if (line.GetCharElse0(0) == '{')
            ++depth;
        else if (line.GetCharElse0(0) == '}')
            --depth;
    }
}

void CObject::WriteCustomPropertiesXML(CObjectStream*) const {}
void CObject::WriteCustomPropertiesBin(CObjectStream*) const {}
bool CObject::ReadCustomPropertiesBin(CObjectStream*) { return true; }
void CObject::WriteDeltasToNetwork(CNetworkMessageStream* stream, const CObject* previous) const {
    // ReadDeltasFromNetwork reads these flags back in the same order with no count or class id, so
    // sender and receiver must agree on the class and its property list.
    const CClassInfo* classInfo = GetClassInfo();
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        // previous must be of this class: its instance data is read with this class's property
        // offsets.
        const bool unchanged = previous && property->IsSame(InstanceDataOf(this), InstanceDataOf(previous), property);
        stream->WriteRaw(unchanged);
        if (!unchanged)
            property->WriteDeltasToNetwork(InstanceDataOf(this), stream, previous ? InstanceDataOf(previous) : nullptr);
    }
}

void CObject::ReadDeltasFromNetwork(const CNetworkMessageStream* stream) {
    // Mirrors WriteDeltasToNetwork flag for flag. An unchanged property is not touched, so this
    // object must already hold the state the sender's previous object had.
    const CClassInfo* classInfo = GetClassInfo();
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        bool unchanged = false;
        stream->ReadRaw(&unchanged);
        if (!unchanged)
            classInfo->GetProperty(i)->ReadDeltasFromNetwork(InstanceDataOf(this), stream);
    }
}

void CObject::PreReadCleanUp() {}
void CObject::PostReadCleanUp(CGenericTypedCObjectPointer*) {}
bool CObject::PostReadCleanUp() { return false; }
int CObject::SetParent(CObject*) { return 0; }

void CObject::ResetToDefault() {
    const CClassInfo* classInfo = GetClassInfo();
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i)
        classInfo->GetProperty(i)->ResetToDefault(InstanceDataOf(this));
}

void CObject::Copy(const CObject* source) {
    // Copying onto itself would free the values it is about to read.
    if (!source || source == this)
        return;
    const CClassInfo* mine = GetClassInfo();
    const CClassInfo* theirs = source->GetClassInfo();
    // Climbs the source's ancestry until one class is an ancestor of the other. For example,
    // copying a CB into a CA, where CB derives from CA, stops at once; for two siblings under CA,
    // theirs climbs to CA.
    while (theirs && !mine->IsA(theirs) && !theirs->IsA(mine))
        theirs = theirs->GetpBaseClassClassInfo();
    // Classes whose only common ancestor is the root are unrelated: copying
    // would keep nothing but reset the whole destination.
    if (!theirs || !theirs->GetpBaseClassClassInfo())
        return;

    // Property lists begin with the base's properties, so the first n are common.
    const uint32_t count = mine->GetPropertyCount();
    // n is the smaller count. If the destination has 5 properties and the common class has 3,
    // indexes 0 to 2 are copied and 3 to 4 are reset. A source with more properties has its extras
    // ignored.
    const uint32_t n = theirs->GetPropertyCount() < count ? theirs->GetPropertyCount() : count;
    for (uint32_t i = 0; i < n; ++i) {
        const CProperty* property = mine->GetProperty(i);
        // The destination's property object is applied to both instance datas, which relies on the
        // shared prefix having the same offsets in both classes.
        property->Copy(InstanceDataOf(this), InstanceDataOf(source), property);
    }
    for (uint32_t i = n; i < count; ++i)
        mine->GetProperty(i)->ResetToDefault(InstanceDataOf(this));
}

uint32_t CObject::GetMemorySize() const {
    // The class's static size only; dynamic values and memory the properties own are not counted.
    return GetClassInfo()->GetSize();
}

// Produces the friendly class name and a space, then the values of the first two properties not
// flagged kNotEditable, each followed by a space; for example "Lamp 3 red ".
void CObject::GetDescription(CJString& out, const char* wordToRemove) {
    const CClassInfo* classInfo = GetClassInfo();
    classInfo->GetFriendlyName(out, wordToRemove);
    out += ' ';
    uint32_t shown = 0;
    for (uint32_t i = 0; i < classInfo->GetPropertyCount() && shown < 2; ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (property->GetEditable() == CProperty::kNotEditable)
            continue;
        CJString value;
        property->GetValueAsAscii(InstanceDataOf(this), value);
        out += value;
        out += ' ';
        ++shown;
    }
}

void CObject::InitProperties() {
    // While a level's constructor runs, the object's class is that level's, so
    // each level initialises exactly the properties it adds.
    const CClassInfo* classInfo = GetClassInfo();
    // Starting at the base count keeps each level from initialising properties that a base
    // constructor has already initialised.
    for (uint32_t i = classInfo->GetBasePropertyCount(); i < classInfo->GetPropertyCount(); ++i)
        classInfo->GetProperty(i)->Init(InstanceDataOf(this));
}

void CObject::FreeProperties() {
    const CClassInfo* classInfo = GetClassInfo();
    // Frees the same range as InitProperties. Derived destructors run first, so each level frees
    // its own properties before its base frees the earlier ones.
    for (uint32_t i = classInfo->GetBasePropertyCount(); i < classInfo->GetPropertyCount(); ++i)
        classInfo->GetProperty(i)->Free(InstanceDataOf(this));
}

CObject* CObject::NewObject(const char* file, unsigned line) const {
    // Goes through the class info, so the result is of this object's most-derived class, or null
    // when creation fails.
    return GetClassInfo()->New(file, line);
}

CObject* CObject::CloneObject(const char* file, unsigned line) const {
    CObject* clone = NewObject(file, line);
    // Source and clone have the same class, so Copy finds equal property counts, copies every
    // property and resets none.
    if (clone)
        clone->Copy(this);
    return clone;
}

bool CObject::IsSame(const CObject* other) const {
    // Requires the identical class info, so a derived object never equals a base object, even when
    // all shared properties match.
    if (!other || other->GetClassInfo() != GetClassInfo())
        return false;
    const CClassInfo* classInfo = GetClassInfo();
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (!property->IsSame(InstanceDataOf(this), InstanceDataOf(other), property))
            return false;
    }
    return true;
}

bool CObject::GetAllPropertiesHaveDefaultValue() const {
    const CClassInfo* classInfo = GetClassInfo();
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i)
        if (!classInfo->GetProperty(i)->GetHasDefaultValue(InstanceDataOf(this)))
            return false;
    return true;
}

uint32_t CObject::GetNumEditableProperties() const {
    const CClassInfo* classInfo = GetClassInfo();
    uint32_t n = 0;
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i)
        if (classInfo->GetProperty(i)->GetEditable() == CProperty::kEditable)
            ++n;
    return n;
}

void CObject::GetPropertyAsAscii(const CProperty* property, CJString& out, bool append) const {
    // Without append the property writes straight into out; with append the value goes through a
    // temporary and is added, so text already in out is kept.
    if (!append) {
        property->GetValueAsAscii(InstanceDataOf(this), out);
        return;
    }
    CJString value;
    property->GetValueAsAscii(InstanceDataOf(this), value);
    out += value;
}

void CObject::SetPropertyFromAscii(const CProperty* property, const char* value, CObjectStream* stream) {
    property->SetValueFromAscii(InstanceDataOf(this), value, stream);
}

void CObject::SetPropertyFromAscii(const CProperty* property, const char* name, const char* value,
                                   CObjectStream* stream, uint32_t position) {
    property->SetValueFromAsciiWithName(InstanceDataOf(this), name, value, stream, position);
}

void CObject::SetPropertyFromAscii(const char* name, const char* value, CObjectStream* stream) {
    // An unknown name does nothing.
    if (const CProperty* property = GetClassInfo()->FindProperty(name, nullptr))
        SetPropertyFromAscii(property, value, stream);
}

CDynamicPropertyManager* CObject::EnsureDynamicPropertyManager() {
    // Made on the first dynamic add, so objects without dynamic values carry only a null pointer;
    // the destructor deletes the manager.
    if (!m_pDynamicPropertyManager)
        m_pDynamicPropertyManager = new CDynamicPropertyManager;
    return m_pDynamicPropertyManager;
}

CInstanceData* CObject::AddWithUninitializedValue(const CProperty* property) {
    return EnsureDynamicPropertyManager()->AddPropertyWithUninitializedValue(this, property);
}

CInstanceData* CObject::AddWithDefaultValue(const CProperty* property) {
    return EnsureDynamicPropertyManager()->AddPropertyWithDefaultValue(this, property);
}

CInstanceData* CObject::FindOrAddDynamicPropertyWithUninitializedValue(const CProperty* property) {
    // Used by ReadCustomPropertyAscii, so reading the same name twice reuses one value instead of
    // adding a second.
    return EnsureDynamicPropertyManager()->FindOrAddPropertyWithUninitializedValue(this, property);
}

bool CObject::Remove(const CProperty* property) {
    // Without a manager nothing is carried, so removal answers false without creating a manager.
    return m_pDynamicPropertyManager && m_pDynamicPropertyManager->RemoveProperty(property);
}

bool CObject::Remove(CInstanceData* data) {
    return m_pDynamicPropertyManager && m_pDynamicPropertyManager->RemoveProperty(data);
}

CInstanceData* CObject::FindDynamicProperty(const CProperty* property) const {
    return m_pDynamicPropertyManager ? m_pDynamicPropertyManager->FindProperty(property) : nullptr;
}

void CObject::SetNotifyReadObjectCallback(void (*callback)()) {
    // One hook shared by all objects; passing null uninstalls it.
    s_NotifyReadObjectCallback = callback;
}

bool CObject::IsNotifyReadObjectCallbackInstalled() {
    return s_NotifyReadObjectCallback != nullptr;
}

void CObject::NotifyReadObject() {
    if (s_NotifyReadObjectCallback)
        s_NotifyReadObjectCallback();
}

// ---------------------------------------------------------------------------
// Typed pointers and tree searches

void CUntypedCObjectPointer::SetValue(CObject* object) {
    // An object outside the base class stores null instead of keeping the old value, so a rejected
    // set also clears the slot.
    m_Slot = object && object->IsA(m_pBase) ? object : nullptr;
}

void CPropertyTreeSearchCallBack::ProcessListIndexProperty(unsigned, const CListPropertyABC*, const CInstanceData*) {}
