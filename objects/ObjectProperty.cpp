/*
 * Implements the two properties that hold reflected objects. CObjectProperty finds an embedded
 * child at the property's offset in the instance data and hands each operation to that child.
 * CPObjectProperty keeps an owned pointer: it makes objects by class name when reading ASCII,
 * binary or network data, notifies and then deletes an object it replaces, and sends stores
 * through an optional setter. Reads follow a fixed order: the object is reset, read inside a
 * CNestedSourceScope, then given PostReadCleanUp. The helpers above the classes build editor rows
 * for a child's editable properties, hand PostReadCleanUp a slot that accepts nothing, and add
 * ":name" to LastPropertyFileOpened for the length of a nested read.
 */
#include "objects/ObjectProperty.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "foundation/File.h"
#include "foundation/VirtualArray.h"     // LastPropertyFileOpened
#include "foundation/Platform.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/ObjectStream.h"

namespace {

// Extends the referencing source by ":" and a property name for one scope, so
// that a fatal report deep inside a nested object says where it sits. The name
// is cut back to its old length when the scope ends or a fatal error abandons
// it: every scope inside puts back what it changed, and the cut keeps the
// name's block, where a saved copy would copy the name for every object read.
class CNestedSourceScope {
public:
    // The old length is recorded before the text grows. For example, "a.txt" (length 5) read
    // through property "Mesh" becomes "a.txt:Mesh", and the end of the scope cuts it back to 5.
    explicit CNestedSourceScope(const CProperty* property)
        : m_Length(LastPropertyFileOpened.GetLen()), m_Release(Restore, this) {
        const CJString& name = property->GetNameJ();
        // When either text is Unicode, the name is added with Concatenate. The direct buffer write
        // below is used only when both are 8-bit.
        if (LastPropertyFileOpened.IsUnicode() || name.IsUnicode()) {
            LastPropertyFileOpened.Concatenate(":");
            LastPropertyFileOpened.Concatenate(name);
            return;
        }
        // 8-bit names go straight into the text's block, grown when it must be:
        // a history reads thousands of objects.
        const uint32_t n = uint32_t(strlen(name.GetCharPtr()));
        // The colon is written at index m_Length and the name follows it, with the name's
        // terminating zero copied too (n + 1 bytes). With m_Length 5 and n 4, the name fills
        // indices 6 to 9.
        char* text = LastPropertyFileOpened.GetBuffer(m_Length + 1 + n);
        text[m_Length] = ':';
        memcpy(text + m_Length + 1, name.GetCharPtr(), n + 1);
    }
    ~CNestedSourceScope() { Restore(this); }
    CNestedSourceScope(const CNestedSourceScope&) = delete;
    CNestedSourceScope& operator=(const CNestedSourceScope&) = delete;

private:
    // Shared by the destructor and the fatal-error release. It writes a zero at the old length
    // only when the text is still longer than that length.
    static void Restore(void* scope) {
        const uint32_t length = static_cast<CNestedSourceScope*>(scope)->m_Length;
        if (LastPropertyFileOpened.GetLen() > length)
            LastPropertyFileOpened.SetCharacter(length, 0);
    }

    // The length of the source text before this scope extended it.
    uint32_t            m_Length;
    // Declared after m_Length, so it is built after the length is known, because Restore reads
    // that length when a fatal error abandons the scope.
    CFatalErrorRelease  m_Release;
};

// The label of a child's property row: the parent's label, a space, the name.
CJString ChildLabel(const char* label, const CProperty* property) {
    // A null label counts as empty. Label "Light" with property "Color" gives "Light Color"; with
    // no label the result is just "Color".
    CJString text(label ? label : "");
    if (!text.IsEmpty())
        text.Concatenate(" ");
    text.Concatenate(property->GetName());
    return text;
}

// parent: the property whose page the rows join; null, each row's own.
void CreateChildEditors(CObjectEditor* editor, CObject* child, const char* label, const CProperty* parent = nullptr) {
    const CClassInfo* classInfo = child->GetClassInfo();
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        // Only kEditable properties get rows. With no parent given, each row is placed on its own
        // property's page.
        if (property->GetEditable() == CProperty::kEditable)
            property->CreateEditor(editor, InstanceDataOf(child), parent ? parent : property,
                                   ChildLabel(label, property).GetCharPtr());
    }
}

// Mirrors CreateChildEditors: the child is told first, then each editable property that got a row.
void ChildDoneCreatingEditors(CObjectEditor* editor, CObject* child) {
    child->EditorDoneAttaching(editor);
    const CClassInfo* classInfo = child->GetClassInfo();
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (property->GetEditable() == CProperty::kEditable)
            property->DoneCreatingEditors(editor, InstanceDataOf(child));
    }
}

// An embedded child may not be replaced: the slot it is offered accepts nothing.
void PostReadCleanUpWithoutReplacement(CObject* object, bool flag) {
    if (!flag) {
        object->PostReadCleanUp(static_cast<CGenericTypedCObjectPointer*>(nullptr));
        return;
    }
    // With flag set, the child still receives a slot, but that slot is typed to a class that
    // cannot be made and it holds null.
    CClassThatCanNotBeConstructedOrDerivedFrom* nothing = nullptr;
    CTypedCObjectPointer<CClassThatCanNotBeConstructedOrDerivedFrom> slot(nothing);
    object->PostReadCleanUp(&slot);
}

// Arrays of children come from the class's array creator (new T[count]), which
// keeps the count in a word in front of the first element.
const size_t kArrayCookie = sizeof(size_t);

}  // namespace

// ---------------------------------------------------------------------------
// CObjectProperty

CObjectProperty::CObjectProperty(const char* name, unsigned offset, unsigned size, CObject*,
                                 CClassInfo* memberClass, CEditableFlag editable)
    : CProperty(name, nullptr, offset, size, editable), m_pMemberClass(memberClass) {}

// Leaves m_pMemberClass null, so ArrayAlloc answers null for this property.
CObjectProperty::CObjectProperty(const char* name, unsigned offset, unsigned size, CObject*, CEditableFlag editable)
    : CProperty(name, nullptr, offset, size, editable), m_pMemberClass(nullptr) {}

CObjectProperty::CObjectProperty(const CObjectProperty* other)
    : CProperty(*other), m_pMemberClass(other->m_pMemberClass) {}

// The parent argument is ignored, so each of the child's rows stands on its own property's page.
void CObjectProperty::CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty*,
                                   const char* label) const {
    CreateChildEditors(editor, Child(data), label);
}

void CObjectProperty::DoneCreatingEditors(CObjectEditor* editor, CInstanceData* data) const {
    ChildDoneCreatingEditors(editor, Child(data));
}

// The source child is found through sourceProperty's offset, so the two instances do not need to
// share a layout.
void CObjectProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                           const CProperty* sourceProperty) const {
    Child(destination)->Copy(&sourceProperty->Member<CObject>(source));
}

bool CObjectProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    return Child(a)->IsSame(&other->Member<CObject>(b));
}

void CObjectProperty::ResetToDefault(CInstanceData* data) const {
    Child(data)->ResetToDefault();
}

void CObjectProperty::PostReadCleanUp(CInstanceData* data, bool flag) const {
    PostReadCleanUpWithoutReplacement(Child(data), flag);
}

bool CObjectProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return Child(data)->GetAllPropertiesHaveDefaultValue();
}

// An embedded child has no one-line text; it is written as a block instead.
void CObjectProperty::GetValueAsAscii(const CInstanceData*, CJString& out) const {
    out.Empty();
}

// The text of the value is ignored and the child reads its own block. With a null stream nothing
// happens.
void CObjectProperty::SetValueFromAscii(CInstanceData* data, const char*, CObjectStream* stream) const {
    if (stream)
        Child(data)->ReadAscii(stream);
}

void CObjectProperty::WriteAscii(const CInstanceData* data, CObjectStream* stream) const {
    Child(data)->WriteAscii(stream, true);
}

// Reports success whatever the child wrote.
bool CObjectProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    Child(data)->WriteBin(stream);
    return true;
}

bool CObjectProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    return Child(data)->ReadBin(stream);
}

void CObjectProperty::PreloadNow(const CInstanceData* data) const {
    Child(data)->PreloadNow();
}

void CObjectProperty::SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const {
    Child(data)->SearchPropertyTree(callback);
}

// ArrayNew constructs count children; the first element's address is returned as instance data.
CInstanceData* CObjectProperty::ArrayAlloc(uint32_t count, const char* file, unsigned line) {
    if (!m_pMemberClass)
        return nullptr;
    return InstanceDataOf(m_pMemberClass->ArrayNew(count, file, line));
}

// Undoes ArrayAlloc by hand. The count is read from the word just before the first element. For 3
// children of size 48, destructors run at offsets 96, 48 and 0, and then the block starting
// sizeof(size_t) bytes before the first element is freed.
void CObjectProperty::ArrayDealloc(CInstanceData* data) {
    if (!data)
        return;
    char* first = reinterpret_cast<char*>(data);
    char* block = first - kArrayCookie;
    const size_t count = *reinterpret_cast<size_t*>(block);
    // This size must be the element size ArrayNew used; otherwise the offsets miss the objects.
    const size_t stride = m_pMemberClass->GetSize();
    // Elements go in reverse order, as delete[] would take them.
    for (size_t i = count; i-- > 0;)
        reinterpret_cast<CObject*>(first + i * stride)->~CObject();
    ::operator delete[](block);
}

// ---------------------------------------------------------------------------
// CPObjectProperty

CPObjectProperty::CPObjectProperty(const char* name, unsigned offset, unsigned size, void*, CClassInfo* baseClass,
                                   CEditableFlag editable, CClassInfo* defaultClass, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable),
      m_pBaseClass(baseClass),
      m_pDefaultClass(defaultClass),
      m_Setter(setter),
      m_ShowDelete(true),
      m_AllowClassChange(true),
      m_ShowEditorInline(false),
      m_WriteObjectHeaderAndFooter(true) {}

// Copies the setter and all four display and write flags along with the classes.
CPObjectProperty::CPObjectProperty(const CPObjectProperty* other)
    : CProperty(*other),
      m_pBaseClass(other->m_pBaseClass),
      m_pDefaultClass(other->m_pDefaultClass),
      m_Setter(other->m_Setter),
      m_ShowDelete(other->m_ShowDelete),
      m_AllowClassChange(other->m_AllowClassChange),
      m_ShowEditorInline(other->m_ShowEditorInline),
      m_WriteObjectHeaderAndFooter(other->m_WriteObjectHeaderAndFooter) {}

void CPObjectProperty::CreateEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* parent,
                                    const char* label) const {
    // The class chooser's row first; inline, the held object's own rows follow it.
    CProperty::CreateEditor(editor, data, parent, label);
    if (!m_ShowEditorInline)
        return;
    // The held object's rows stand on the page of its class row.
    if (CObject* held = Held(data))
        CreateChildEditors(editor, held, label, parent);
}

void CPObjectProperty::DoneCreatingEditors(CObjectEditor* editor, CInstanceData* data) const {
    if (!m_ShowEditorInline)
        return;
    if (CObject* held = Held(data))
        ChildDoneCreatingEditors(editor, held);
}

// Makes a deep copy: the source's object is cloned (null stays null), and the destination's old
// object is notified and deleted directly, without calling any setter.
void CPObjectProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                            const CProperty* sourceProperty) const {
    CObject* copy = nullptr;
    if (const CObject* held = sourceProperty->Member<CObject*>(source))
        copy = held->CloneObject(__FILE__, __LINE__);
    CObject*& slot = Held(destination);
    // The pointers can only be equal when both are null, since the clone is always new.
    if (slot != copy) {
        NotifyObjectDeleted(slot);
        delete slot;
    }
    slot = copy;
}

// Two nulls count as the same; a null against an object does not; otherwise the objects compare
// themselves.
bool CPObjectProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    const CObject* first = Held(a);
    const CObject* second = other->Member<CObject*>(b);
    if (!first || !second)
        return first == second;
    return first->IsSame(second);
}

// Stores null without deleting anything, because the slot holds no object yet.
void CPObjectProperty::Init(CInstanceData* data) const {
    Held(data) = nullptr;
}

// Observers are notified before the delete, and the slot is left null afterwards.
void CPObjectProperty::Free(CInstanceData* data) const {
    CObject*& slot = Held(data);
    NotifyObjectDeleted(slot);
    delete slot;
    slot = nullptr;
}

void CPObjectProperty::ResetToDefault(CInstanceData* data) const {
    // With no default class the value goes through SetInternalValue, so a setter, if any, receives
    // the null.
    if (!m_pDefaultClass) {
        SetInternalValue(data, nullptr);
        return;
    }
    CObject* object = m_pDefaultClass->New(__FILE__, __LINE__);
    SetInternalValue(data, object);
    // New can answer null, so ResetToDefault is called only on an object that was made.
    if (object)
        object->ResetToDefault();
}

void CPObjectProperty::PostReadCleanUp(CInstanceData* data, bool flag) const {
    CObject*& slot = Held(data);
    if (!slot)
        return;
    // With flag clear no slot is offered. With flag set, the pointer wraps the slot itself and the
    // base class.
    if (!flag) {
        slot->PostReadCleanUp(static_cast<CGenericTypedCObjectPointer*>(nullptr));
        return;
    }
    CUntypedCObjectPointer pointer(slot, m_pBaseClass);
    slot->PostReadCleanUp(&pointer);
}

bool CPObjectProperty::GetHasDefaultValue(const CInstanceData* data) const {
    // Counts as default only when there is no default class and nothing is held; an object equal
    // to a fresh default-class object does not count.
    return !m_pDefaultClass && !Held(data);
}

bool CPObjectProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const {
    // An empty slot is still written when GetWriteToAsciiEvenWhenEmpty asks for it.
    return GetWriteToAsciiEvenWhenEmpty() || Held(data);
}

void CPObjectProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    const CObject* held = Held(data);
    out = held ? held->GetClassInfo()->GetName() : "";
}

void CPObjectProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const {
    // Without a line name the value is always treated as a headered class line, so the line
    // position is never used.
    SetValueFromAsciiWithName(data, nullptr, value, stream, 0xFFFFFFFFu);
}

// Each of the three unfit cases (unknown class, class outside the base class, abstract class) ends
// in FatalError with a message naming the class, the property and the last file opened.
CClassInfo* CPObjectProperty::FindClassForText(const char* name) const {
    CClassInfo* classInfo = GetClassInfoList().Find(name, static_cast<int*>(nullptr));
    const char* base = m_pBaseClass->GetName();
    const char* source = LastPropertyFileOpened.GetCharPtr();
    CJString text;
    if (!classInfo)
        text.Format("Tried to use an unknown class \"%s\" for a \"%s\" (%s). Last file opened = \"%s\"",
                    name, GetName(), base, source);
    else if (!classInfo->IsA(m_pBaseClass))
        text.Format("Tried to use a %s for a %s when a %s is expected. Last file opened = \"%s\"",
                    classInfo->GetName(), GetName(), base, source);
    else if (classInfo->IsAbstract())
        text.Format("Tried to use the abstract class \"%s\" for a \"%s\" (%s). Last file opened = \"%s\"",
                    classInfo->GetName(), GetName(), base, source);
    else
        return classInfo;
    FatalError("Invalid class type", text);
}

void CPObjectProperty::SetValueFromAsciiWithName(CInstanceData* data, const char* name, const char* value,
                                                 CObjectStream* stream, uint32_t linePosition) const {
    // Example: for property "Shape", a line named "Radius", when there is no legacy name "Radius",
    // is headerless, meaning the line is the object's own first property. A null or empty name, or
    // a case-insensitive match with the property's name or its legacy name, means a headered class
    // line.
    const bool headerless = name && *name && GetNameJ().CompareNoCase(name) != 0 &&
                            (GetLegacyName().IsEmpty() || GetLegacyName().CompareNoCase(name) != 0);
    CObject* object = Held(data);
    if (!headerless) {
        // A headered line with an empty value removes the held object.
        if (!value || !*value) {
            SetInternalValue(data, nullptr);
            return;
        }
        // The same class keeps its object, so that pointers to it stay valid.
        if (!object || CJString(object->GetClassInfo()->GetName()).CompareNoCase(value) != 0) {
            CClassInfo* classInfo = FindClassForText(value);
            object = classInfo->New(__FILE__, __LINE__);
            SetInternalValue(data, object);
        }
    } else if (!object) {
        // A headerless line with nothing held makes an object of the base class itself.
        object = m_pBaseClass->New(__FILE__, __LINE__);
        if (!object)
            return;                                     // an abstract base has no headerless form
        SetInternalValue(data, object);
        object->ResetToDefault();
    }
    // With no stream, only the object's class has been settled.
    if (!object || !stream)
        return;

    // A kept object is cleaned and reset too, so none of its old values survive the read.
    object->PreReadCleanUp();
    object->ResetToDefault();
    {
        CNestedSourceScope scope(this);
        if (headerless) {
            // The stream is rewound to linePosition, so the line already taken as a name is read
            // again as part of the object.
            stream->SeekAbsolute(int32_t(linePosition));
            object->ReadAsciiNoReset(stream, true);
        } else {
            object->ReadAsciiNoReset(stream, false);
        }
    }
    // The flag is true only when the stream has references disabled.
    PostReadCleanUp(data, !stream->GetAreReferencesEnabled());
}

void CPObjectProperty::WriteAsciiNameEquals(const CInstanceData* data, CObjectStream* stream) const {
    // Without header and footer no "name =" line is written; the object's own lines take its
    // place, and SetValueFromAsciiWithName recognises them by their names.
    if (m_WriteObjectHeaderAndFooter)
        CProperty::WriteAsciiNameEquals(data, stream);
}

void CPObjectProperty::WriteAscii(const CInstanceData* data, CObjectStream* stream) const {
    if (const CObject* held = Held(data))
        held->WriteAscii(stream, m_WriteObjectHeaderAndFooter);
    else
        stream->WriteLine("");
}

void CPObjectProperty::WriteXMLDataBetweenTags(const CInstanceData* data, CObjectStream* stream) const {
    if (const CObject* held = Held(data))
        held->WriteXML(stream);
}

bool CPObjectProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    const CObject* held = Held(data);
    // An empty class name marks a null slot; ReadBin answers true for it and holds nothing.
    if (!held) {
        *stream << "";
        return true;
    }
    *stream << held->GetClassInfo()->GetName();
    held->WriteBin(stream);
    return true;
}

bool CPObjectProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    // The old object goes first, so every early return leaves the slot null.
    SetInternalValue(data, nullptr);
    // The name's length is checked against what the file still holds, so a
    // damaged length can neither overrun a buffer nor read past the end.
    CJString className;
    *stream >> className;
    if (stream->GetReadFellShort())
        return false;
    if (className.IsEmpty())
        return true;
    // An unknown class name ends in FatalError, which leaves this frame unwound.
    const CFatalErrorRelease forgetName(CFatalErrorRelease::ForgetText, &className);
    CObject* object = GetClassInfoList().New(className.GetCharPtr(), __FILE__, __LINE__);
    // A class outside the base class would be used through the wrong type.
    if (!object->IsA(m_pBaseClass)) {
        // The object was never stored, so it is deleted without notifying anyone.
        delete object;
        return false;
    }
    // The object is stored before its data is read; ReadBin's result is passed on to the caller.
    SetInternalValue(data, object);
    CNestedSourceScope scope(this);
    return object->ReadBin(stream);
}

// The bits written are: present; then same-class; then is-base; then, for any other class, its
// list index; then the data. For example, if the previous object was a CFoo and the current one is
// a CBar, the bits are 1, 0, 0, then CBar's index, then CBar's full state, with no previous to
// compare against.
void CPObjectProperty::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                            const CInstanceData* previous) const {
    const CObject* held = Held(data);
    stream->WriteRaw(held != nullptr);
    if (!held)
        return;
    const CObject* before = previous ? Held(previous) : nullptr;
    const CClassInfo* classInfo = held->GetClassInfo();
    const bool sameClass = before && before->GetClassInfo() == classInfo;
    stream->WriteRaw(sameClass);
    if (sameClass) {
        held->WriteDeltasToNetwork(stream, before);
        return;
    }
    const bool isBase = classInfo == m_pBaseClass;
    stream->WriteRaw(isBase);
    if (!isBase)
        stream->WriteTranslatableListIndexBits(uint32_t(GetClassInfoList().GetIndex(classInfo)), &GetClassInfoList());
    held->WriteDeltasToNetwork(stream, nullptr);
}

// Reads the bits in the same order WriteDeltasToNetwork writes them. Same-class deltas are applied
// only when an object is already held.
void CPObjectProperty::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    bool present = false;
    stream->ReadRaw(&present);
    if (!present) {
        SetInternalValue(data, nullptr);
        return;
    }
    bool sameClass = false;
    stream->ReadRaw(&sameClass);
    if (sameClass) {
        if (CObject* held = Held(data))
            held->ReadDeltasFromNetwork(stream);
        return;
    }
    bool isBase = false;
    stream->ReadRaw(&isBase);
    CClassInfo* classInfo = isBase ? m_pBaseClass
                                   : GetClassInfoList().GetClassInfo3(stream->ReadAndTranslateListIndexBits(&GetClassInfoList()));
    // A class this side cannot make, or one outside the base class, cannot be held.
    CObject* object = classInfo && classInfo->IsA(m_pBaseClass) ? classInfo->New(__FILE__, __LINE__) : nullptr;
    // When no object could be made, the slot is cleared and the object's data is not read.
    SetInternalValue(data, object);
    if (object)
        object->ReadDeltasFromNetwork(stream);
}

bool CPObjectProperty::GetDoesPropertyContainASubPropertyNamed(const char* name) const {
    // The first property of every class is its dynamic properties; the second
    // is the first line an object writes.
    if (!m_pBaseClass || m_pBaseClass->GetPropertyCount() < 2)
        return false;
    // Case-insensitive match against the second property of the base class.
    return m_pBaseClass->GetProperty(1)->GetNameJ().CompareNoCase(name) == 0;
}

void CPObjectProperty::PreloadNow(const CInstanceData* data) const {
    if (const CObject* held = Held(data))
        held->PreloadNow();
}

void CPObjectProperty::SearchPropertyTree(CInstanceData* data, CPropertyTreeSearchCallBack* callback) const {
    if (CObject* held = Held(data))
        held->SearchPropertyTree(callback);
}

// The setter is used only when GetSetterTarget finds an object, and its return value is ignored.
// Storing the pointer that is already held keeps that object alive.
void CPObjectProperty::SetInternalValue(CInstanceData* data, CObject* value) const {
    CObject* target = GetSetterTarget(data);
    if (m_Setter && target) {
        (target->*m_Setter)(value);
        return;
    }
    CObject*& slot = Held(data);
    if (slot != value) {
        NotifyObjectDeleted(slot);
        delete slot;
    }
    slot = value;
}

CObject* CPObjectProperty::GetValue(const CObject* object) const {
    // Null when the object does not carry this dynamic property.
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? Held(data) : nullptr;
}

void CPObjectProperty::SetValue(CObject* object, CObject* value) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);     // Init: null
    // Here the setter is called on the object that was passed in, not on the one GetSetterTarget
    // would find.
    if (m_Setter) {
        (object->*m_Setter)(value);
        return;
    }
    SetInternalValue(data, value);
}

// Clears the slot without notifying anyone or deleting the object; the caller takes ownership, and
// the dynamic property stays with a null value.
CObject* CPObjectProperty::DetachValue(CObject* object) const {
    CInstanceData* data = object->FindDynamicProperty(this);
    if (!data)
        return nullptr;
    CObject* held = Held(data);
    Held(data) = nullptr;
    return held;
}
