/*
 * Describes each reflected class (name, version, base, size and ordered property descriptors) and
 * keeps the registered descriptions in one global list that finds, creates and reports classes by
 * name. A CNormalClassInfo builds itself in a fixed order: it copies clones of its base's
 * properties, lets the class add its own, then folds its new property count and its base's version
 * into its version. Dynamic property registrations flow from a class down to every derived class,
 * both when they are registered and when a derived class attaches. Name lookups use a small
 * per-thread cache of recent hits first. Then comes a binary search if the list is sorted, or else
 * a case-blind scan, and finally legacy names.
 */
#include "objects/ClassInfo.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "foundation/File.h"
#include "foundation/LocalizedText.h"
#include "foundation/Platform.h"
#include "objects/DynamicProperty.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/Property.h"

// The caption of the fatal report of a class that cannot be created.
static CTranslatedJString FatalErrorCaption("FATAL ERROR!", "caption of fatal error messages");

// ---------------------------------------------------------------------------
// CClassInfo

CClassInfo::CClassInfo(const char* name, float version, CClassInfo* base, unsigned size)
    : m_pName(name),
      m_Version(version),
      m_TreatUnknownPropertyNamesAsErrors(false),
      m_pBase(nullptr),
      m_pDynamicProperties(new CDynamicPropertyRegistry(false)),
      m_PropertyCount(0),
      m_BasePropertyCount(0),
      m_Abstract(false),
      m_Size(size) {
    // A null base means the class derives from CObject's class info; the NoBaseClass() marker
    // makes a root with no base.
    if (base == nullptr)
        base = CObject::SGetClassInfo();
    else if (base == NoBaseClass())
        base = nullptr;
    m_pBase = base;
    if (m_pBase) {
        // Attaching to the base also registers on this class every dynamic property the base
        // already carries.
        m_pBase->AddDerivedClass(this);
        // A derived class starts in the group its base set for children.
        m_GroupToPutThisIn = m_pBase->m_GroupToPutChildrenIn;
        m_GroupToPutChildrenIn = m_GroupToPutThisIn;
    } else {
        m_GroupToPutThisIn = "Miscellaneous";
        SetRelativeGroupToPutChildrenIn("");
    }
}

// The class info owns its property descriptors and dynamic registry and deletes both; the global
// flag is set on every class info's destruction.
CClassInfo::~CClassInfo() {
    CDynamicPropertyRegistry::s_GlobalRegistryWasDeleted = true;
    for (CProperty* property : m_Properties)
        delete property;
    m_Properties.RemoveAll();
    delete m_pDynamicProperties;
}

const char* CClassInfo::GetString(uint32_t i) const {
    return i < m_PropertyCount ? m_Properties[i]->GetName() : nullptr;
}

CJString CClassInfo::GetJString(uint32_t i) const {
    return i < m_PropertyCount ? m_Properties[i]->GetNameJ() : CJString();
}

// Drops a leading 'C' only when an upper-case letter follows: "CWeapon" gives "Weapon", while
// "Cat" and "C" stay as they are.
const char* CClassInfo::GetNameNoC() const {
    if (m_pName[0] == 'C' && m_pName[1] >= 'A' && m_pName[1] <= 'Z')
        return m_pName + 1;
    return m_pName;
}

void CClassInfo::SetClassInfo(const char* name, float version) {
    m_pName = name;
    m_Version = version;
}

// Takes the friendly name if one is set, else the name without its C. The word is stripped as a
// suffix when it is one, else removed from within, and never when the name is exactly that word.
// Spaces are inserted only into a name taken from the class name. Example: "CDamageEffect" with
// "Effect" gives "Damage".
void CClassInfo::GetFriendlyName(CJString& out, const char* wordToRemove) const {
    out = m_FriendlyName;
    const bool fromName = out.IsEmpty();
    if (fromName)
        out = GetNameNoC();
    if (wordToRemove && out.Compare(wordToRemove) != 0) {
        if (!out.StripSufixIfPresent(wordToRemove))
            out.ReplaceString(wordToRemove, "");
    }
    if (fromName)
        InsertSpacesBeforeCapitalLetters(out);
}

// An absolute group, which also becomes the children's group.
void CClassInfo::SetGroupToPutThisIn(const char* text) {
    m_GroupToPutThisIn = text;
    m_GroupToPutChildrenIn = text;
}

// Appends below the current group ("Items" with "Weapons" becomes "Items/Weapons") and resets the
// children's group to match.
void CClassInfo::SetRelativeGroupToPutThisIn(const char* text) {
    m_GroupToPutThisIn.AppendStringWithSeparatorIfNeeded("/", text);
    m_GroupToPutChildrenIn = m_GroupToPutThisIn;
}

void CClassInfo::SetGroupToPutChildrenIn(const char* text) {
    m_GroupToPutChildrenIn = text;
}

void CClassInfo::SetRelativeGroupToPutChildrenIn(const char* text) {
    m_GroupToPutChildrenIn = m_GroupToPutThisIn;
    m_GroupToPutChildrenIn.AppendStringWithSeparatorIfNeeded("/", text);
}

// The order of these calls is the property order that binary writing and reading walk, so
// inserting a property shifts every later record.
void CClassInfo::AddProperty2(CProperty* property, const char* file, int line) {
    property->SetMemoryTrackingParams(file, unsigned(line));
    m_Properties.Add(property);
    m_PropertyCount = m_Properties.GetCount();
}

CProperty* CClassInfo::GetLastProperty() const {
    return m_PropertyCount ? m_Properties[m_PropertyCount - 1] : nullptr;
}

namespace {

// Two short texts the same byte for byte; names are a few words, where a
// loop in place answers before a library call would have begun.
inline bool IsSameText(const char* a, const char* b) {
    // True only when both texts reach their terminator together.
    for (; *a == *b; ++a, ++b)
        if (!*a)
            return true;
    return false;
}

// A property's name against a name read from a file, ignoring case. Names are
// 8-bit almost always, and files spell them as declared: the exact comparison,
// much the cheaper, settles most lines before case is looked at.
inline bool IsNamed(const CJString& propertyName, const char* name) {
    // Unicode names go straight to the case-blind compare.
    if (!propertyName.IsUnicode()) {
        const char* own = propertyName.GetCharPtr();
        return IsSameText(own, name) || strcasecmp(own, name) == 0;
    }
    return propertyName.CompareNoCase(name) == 0;
}

}  // namespace

// A null name is searched as "". A null index is written to a local. The guess is shared by all
// classes and is reset to 0 when it exceeds this class's count. A match by guess or by scan moves
// the guess to the next property. A legacy-name match leaves the guess alone. Nothing found gives
// -1 and null.
CProperty* CClassInfo::FindProperty(const char* name, int* index) const {
    // Files list properties in declaration order, so one guess shared by every
    // class matches most lines with a single comparison.
    static uint32_t s_NextGuess = 0;
    int dummy;
    if (!index)
        index = &dummy;
    if (m_PropertyCount == 0) {
        *index = -1;
        return nullptr;
    }
    if (s_NextGuess >= m_PropertyCount)
        s_NextGuess = 0;
    if (!name)
        name = "";
    if (IsNamed(m_Properties[s_NextGuess]->GetNameJ(), name)) {
        *index = int(s_NextGuess);
        return m_Properties[s_NextGuess++];
    }
    for (uint32_t i = 0; i < m_PropertyCount; ++i) {
        if (IsNamed(m_Properties[i]->GetNameJ(), name)) {
            *index = int(i);
            s_NextGuess = i + 1;
            return m_Properties[i];
        }
    }
    for (uint32_t i = 0; i < m_PropertyCount; ++i) {
        const CJString& legacy = m_Properties[i]->GetLegacyName();
        if (!legacy.IsEmpty() && legacy.CompareNoCase(name) == 0) {
            *index = int(i);
            return m_Properties[i];
        }
    }
    *index = -1;
    return nullptr;
}

// Each of the next three searches returns the first property, in property order, that qualifies.
CProperty* CClassInfo::FindPropertyContainingASubPropertyNamed(const char* name) const {
    for (CProperty* property : m_Properties)
        if (property->GetDoesPropertyContainASubPropertyNamed(name))
            return property;
    return nullptr;
}

CProperty* CClassInfo::FindPropertyByDataMemberOffset(unsigned offset) const {
    for (CProperty* property : m_Properties)
        if (property->GetOffset() == offset)
            return property;
    return nullptr;
}

// Strictly greater declared offset; of equal offsets the earlier property is kept.
CProperty* CClassInfo::FindPropertyWithSmallestOffsetGreaterThan(unsigned offset) const {
    CProperty* best = nullptr;
    for (CProperty* property : m_Properties) {
        const unsigned declared = property->GetDeclaredOffset();
        if (declared > offset && (!best || declared < best->GetDeclaredOffset()))
            best = property;
    }
    return best;
}

bool CClassInfo::IsLegacyNameForClass(const char* name) const {
    for (const char* legacy : m_LegacyNames)
        if (strcasecmp(legacy, name) == 0)
            return true;
    return false;
}

// Searches this class and each base up the chain, ignoring case.
bool CClassInfo::IsNameOfDeletedProperty(const char* name) const {
    for (const CClassInfo* c = this; c; c = c->m_pBase)
        for (const char* deleted : c->m_DeletedPropertyNames)
            if (strcasecmp(deleted, name) == 0)
                return true;
    return false;
}

// A null class is matched by every class; otherwise the walk starts at this class itself.
bool CClassInfo::IsA(const CClassInfo* classInfo) const {
    if (!classInfo)
        return true;
    for (const CClassInfo* c = this; c; c = c->m_pBase)
        if (c == classInfo)
            return true;
    return false;
}

// The class's index in the global list, cut to 8 bits. Index 300 gives 44, and a class not in the
// list (-1) gives 255. Sorting or removing classes changes the result.
uint32_t CClassInfo::GetSmallID() const {
    return uint32_t(GetClassInfoList().GetIndex(this)) & 0xFF;
}

void CClassInfo::AddDerivedClass(CClassInfo* derived) {
    m_DerivedClasses.Add(derived);
    for (uint32_t i = 0; i < m_pDynamicProperties->GetNumItems(); ++i)
        derived->RegisterDynamicProperty(m_pDynamicProperties->GetPropertyDescriptor(i), m_pDynamicProperties->GetOptions(i));
}

// Recurses into every descendant, so a property registered on a base reaches classes at any depth.
void CClassInfo::RegisterDynamicProperty(CProperty* property, CDynamicPropertyOptions options) {
    // A kind that cannot live in a separate value block (the manager's own
    // descriptor, for one) is never carried dynamically.
    if (!property->CanBeUsedByDynamicProperties())
        return;
    property->SetIsRegisteredForuseByDynamicProperties();
    m_pDynamicProperties->RegisterProperty(property, options);
    for (CClassInfo* derived : m_DerivedClasses)
        derived->RegisterDynamicProperty(property, options);
}

// Counts non-abstract descendants at every depth, not this class itself.
uint32_t CClassInfo::GetNumConcreteDerivedClasses() const {
    uint32_t n = 0;
    for (const CClassInfo* derived : m_DerivedClasses)
        n += (derived->m_Abstract ? 0 : 1) + derived->GetNumConcreteDerivedClasses();
    return n;
}

void CClassInfo::EnumConcreteDerivedClassInfosAndAddToArray(CArrayPOD<CClassInfo*>& array) const {
    for (CClassInfo* derived : m_DerivedClasses) {
        if (!derived->m_Abstract)
            array.Add(derived);
        derived->EnumConcreteDerivedClassInfosAndAddToArray(array);
    }
}

// Names must differ ignoring case, though empty names are exempt. Two properties may share an
// offset only if the first allows it, or if both bit masks are nonzero and disjoint. Two masks of
// 0xFFFF at one offset overlap and fail, and a mask of 0 claims the whole word.
bool CClassInfo::IsValid() const {
    for (uint32_t i = 0; i < m_PropertyCount; ++i) {
        const CProperty* a = m_Properties[i];
        for (uint32_t j = i + 1; j < m_PropertyCount; ++j) {
            const CProperty* b = m_Properties[j];
            if (!a->GetNameJ().IsEmpty() && a->GetNameJ().CompareNoCase(b->GetNameJ()) == 0)
                return false;
            if (!a->GetAllowDuplicateOffsets() && a->GetOffset() == b->GetOffset()) {
                const uint32_t ma = a->GetBitMask();
                const uint32_t mb = b->GetBitMask();
                if (ma == 0 || mb == 0 || (ma & mb) != 0)
                    return false;
            }
        }
    }
    return true;
}

// Clones, so this class owns its own copies, which its destructor deletes. Base properties keep
// the same indices here as in the base.
void CClassInfo::CopyBaseClassProperties() {
    if (!m_pBase)
        return;
    const uint32_t n = m_pBase->m_PropertyCount;
    m_Properties.GrowToSize(n);
    for (uint32_t i = 0; i < n; ++i)
        m_Properties.Add(m_pBase->m_Properties[i]->Clone());
    m_BasePropertyCount = m_PropertyCount = n;
}

// Own version 1 with 3 inherited and 5 total properties gives 1 + 7*2 = 15. A base at version 10
// then makes it 3*10 + 15 = 45.
void CClassInfo::FinalizeClassinfoContruction() {
    // Binary data refuses any other version, so a property added or removed
    // anywhere in the ancestry changes every class below it.
    m_Version = m_Version + 7.0f * float(m_PropertyCount - m_BasePropertyCount);
    if (m_pBase)
        m_Version = 3.0f * m_pBase->m_Version + m_Version;
}

// ---------------------------------------------------------------------------
// CNormalClassInfo

CNormalClassInfo::CNormalClassInfo(CClassInfo** self, const char* name, float version, CClassInfo* base,
                                   unsigned size, bool abstract, CNewObjectFunction newFunction,
                                   CArrayNewObjectFunction arrayNewFunction, CAddPropertiesFunction addProperties)
    : CClassInfo(name, version, base, size), m_SNew(newFunction), m_SArrayNewObject(arrayNewFunction) {
    *self = this;
    // *self is set before addProperties runs, so that code can reach this object through it.
    // Finalizing must come last, as the version depends on the final property count.
    SetAbstract(abstract);
    CopyBaseClassProperties();
    if (addProperties)
        addProperties();
    FinalizeClassinfoContruction();
}

// Null when the class has no creation function.
CObject* CNormalClassInfo::New(const char* file, unsigned line) {
    return m_SNew ? m_SNew(file, line) : nullptr;
}

CObject* CNormalClassInfo::ArrayNew(unsigned count, const char* file, unsigned line) {
    return m_SArrayNewObject ? m_SArrayNewObject(count, file, line) : nullptr;
}

// ---------------------------------------------------------------------------
// CClassInfoList

CClassInfoList& GetClassInfoList() {
    // Built on first call, so class infos registering from static initializers in any order find
    // the list already constructed.
    static CClassInfoList s_List;
    return s_List;
}

// The list owns its class infos and deletes them.
CClassInfoList::~CClassInfoList() {
    for (uint32_t i = 0; i < m_Count; ++i)
        delete m_ClassInfos[i];
    m_ClassInfos.RemoveAll();
    m_Count = 0;
}

const char* CClassInfoList::GetString(uint32_t i) const {
    return i < m_Count ? m_ClassInfos[i]->GetName() : nullptr;
}

CJString CClassInfoList::GetJString(uint32_t i) const {
    return CJString(GetString(i));
}

// Takes the class info out of the list without deleting it.
void CClassInfoList::Remove(uint32_t i) {
    if (!m_ClassInfos.RemoveByIndex(i))
        return;
    m_Count = m_ClassInfos.GetCount();
    if (m_Count == 0)
        m_ClassInfos.RemoveAll();
}

namespace {

// The last few classes found by name. Reading a file names
// the same few classes over and over (a history of thousands of games), and
// the scan of every class with its case-blind compare was most of the read.
// An entry proves itself: it holds only while the list still has that very
// class at that index; a class replaced, removed or moved fails the check.
struct CClassNameHit {
    // A cached hit is the class and the index it held when found.
    const CClassInfo*   m_pClass;
    uint32_t            m_Index;
};
const uint32_t kClassNameHits = 4;
// Each thread has its own entries, so one thread's lookups never displace another's.
thread_local CClassNameHit t_ClassNameHits[kClassNameHits];
thread_local uint32_t t_NextClassNameHit = 0;
thread_local uint32_t t_LastClassNameHit = 0;          // the entry that answered last

// A hit counts only while the list still holds that very class at that index.
bool HitHolds(const CClassNameHit& hit, const CArrayPOD<CClassInfo*>& classes, uint32_t count) {
    return hit.m_pClass && hit.m_Index < count && classes[hit.m_Index] == hit.m_pClass;
}

// Entries are overwritten in a ring of four, so a fifth distinct class replaces the oldest.
void RememberClassNameHit(CClassInfo* classInfo, uint32_t index) {
    t_ClassNameHits[t_NextClassNameHit] = {classInfo, index};
    t_LastClassNameHit = t_NextClassNameHit;
    t_NextClassNameHit = (t_NextClassNameHit + 1) % kClassNameHits;
}

} // namespace

// The cache is tried first with an exact, case-sensitive name. A sorted list is then binary
// searched, and a result is cached only when it matches case for case. An unsorted list tries the
// cache ignoring case and then scans every class. Legacy names come last, and there the last
// matching class wins as well.
CClassInfo* CClassInfoList::FindExactOrLegacy(const char* name, int* index) const {
    int found = -1;
    // A file names the same few classes over and over: one spelt exactly as a
    // class found lately is that class, without a search. The one found last
    // is looked at first, as a history names one class thousands of times.
    const CClassNameHit& last = t_ClassNameHits[t_LastClassNameHit];
    if (HitHolds(last, m_ClassInfos, m_Count) && strcmp(last.m_pClass->GetName(), name) == 0)
        found = int(last.m_Index);
    for (uint32_t i = 0; found == -1 && i < kClassNameHits; ++i) {
        const CClassNameHit& hit = t_ClassNameHits[i];
        if (HitHolds(hit, m_ClassInfos, m_Count) && strcmp(hit.m_pClass->GetName(), name) == 0) {
            found = int(hit.m_Index);
            t_LastClassNameHit = i;
        }
    }
    if (found == -1 && IsSorted()) {
        found = FindBinSearchOnly(name, kArrayAbsent);
        if (found != -1 && strcmp(m_ClassInfos[uint32_t(found)]->GetName(), name) == 0)
            RememberClassNameHit(m_ClassInfos[uint32_t(found)], uint32_t(found));
    } else if (found == -1) {
        for (const CClassNameHit& hit : t_ClassNameHits)
            if (hit.m_pClass && hit.m_Index < m_Count && m_ClassInfos[hit.m_Index] == hit.m_pClass &&
                strcasecmp(hit.m_pClass->GetName(), name) == 0) {
                found = int(hit.m_Index);
                break;
            }
        if (found == -1) {
            for (uint32_t i = 0; i < m_Count; ++i)
                if (strcasecmp(m_ClassInfos[i]->GetName(), name) == 0)
                    found = int(i);     // the last one added wins
            if (found != -1)
                RememberClassNameHit(m_ClassInfos[uint32_t(found)], uint32_t(found));
        }
    }
    if (found == -1) {
        for (uint32_t i = 0; i < m_Count; ++i)
            if (m_ClassInfos[i]->IsLegacyNameForClass(name))
                found = int(i);
    }
    if (index)
        *index = found;
    return found == -1 ? nullptr : m_ClassInfos[uint32_t(found)];
}

// An unknown name without a leading 'C' is tried again with one, so "Weapon" finds "CWeapon".
// "Cannon" is never retried as "CCannon".
CClassInfo* CClassInfoList::Find(const char* name, int* index) const {
    if (!name)
        name = "";
    CClassInfo* found = FindExactOrLegacy(name, index);
    if (found || name[0] == 'C')
        return found;
    CJString withC("C");
    withC += name;
    return FindExactOrLegacy(withC.GetCharPtr(), index);
}

// The hint is ignored; the result is the index, or -1.
int CClassInfoList::Find(const char* name, uint32_t) const {
    int index;
    Find(name, &index);
    return index;
}

// Converted to ASCII first, since lookups compare narrow names.
int CClassInfoList::Find(const CJString& name, uint32_t hint) const {
    CJString narrow(name);
    narrow.ConvertToASCII();
    return Find(narrow.GetCharPtr(), hint);
}

int CClassInfoList::FindNoFail(const char* name, uint32_t hint) const {
    return Find(name, hint);
}

// A class whose name is already found (ignoring case, by legacy name, or with a C prefix) replaces
// the old one only with a strictly higher version. Equal versions leave the list unchanged and
// return false. The replaced class info is not deleted here. Any addition marks the list unsorted.
bool CClassInfoList::Add(CClassInfo* classInfo, uint32_t) {
    int index;
    if (CClassInfo* found = Find(classInfo->GetName(), &index)) {
        if (!(classInfo->GetVersion() > found->GetVersion()))
            return false;
        Remove(uint32_t(index));
    }
    m_ClassInfos.GrowToSize(m_Count + 1);
    m_ClassInfos.Add(classInfo);
    m_Count = m_ClassInfos.GetCount();
    SetSorted(false);
    return true;
}

bool CClassInfoList::Add(uint32_t (*countFunction)(), CClassInfo* (*getFunction)(uint32_t), uint32_t flags) {
    bool any = false;
    const uint32_t n = countFunction();
    for (uint32_t i = 0; i < n; ++i)
        any = Add(getFunction(i), flags) || any;
    return any;
}

int CClassInfoList::GetIndex(const CClassInfo* classInfo) const {
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_ClassInfos[i] == classInfo)
            return int(i);
    return -1;
}

CClassInfo* CClassInfoList::GetClassInfo3(uint32_t i) const {
    return i < m_Count ? m_ClassInfos[i] : nullptr;
}

void CClassInfoList::GetFriendlyName(uint32_t i, CJString& out, const char* wordToRemove) const {
    if (CClassInfo* classInfo = GetClassInfo3(i))
        classInfo->GetFriendlyName(out, wordToRemove);
    else
        out.Empty();
}

CObject* CClassInfoList::New(uint32_t index, const char* file, unsigned line) {
    CClassInfo* classInfo = GetClassInfo3(index);
    return classInfo ? classInfo->New(file, line) : nullptr;
}

// An unknown or abstract name ends in FatalError. Its message quotes the last property file
// opened, or says the source is unknown.
CObject* CClassInfoList::New(const char* name, const char* file, unsigned line) {
    int index;
    CClassInfo* classInfo = Find(name, &index);
    if (classInfo && !classInfo->IsAbstract())
        return New(uint32_t(index), file, line);

    const char* where = LastPropertyFileOpened.GetCharPtr();
    CJString text;
    if (!classInfo)
        text.Format("Tried to use a class named \"%s\" but there is no class with that name.", name);
    else
        text.Format("Tried to use a class named \"%s\" but that class is an Abstract Base Class (ABC) and can not be used.", name);
    if (!LastPropertyFileOpened.IsEmpty())
        text.AppendFormat("  The bad class name is used in the file \"%s\"", where);
    else
        text.Concatenate("  Problem originates in an unknown location.");
    text.AppendFormat("\r\n\r\nMost likely \"%s\" was changed to use a feature of a newer version of the program than this one."
                      "  Get the newest build of the program and try again.  If no build new enough exists yet, make a new"
                      " build, or undo the changes made to \"%s\" until such a build exists.", where, where);
    text.AppendFormat("\r\n\r\nThis error could also mean that you (or some one else) manually edited \"%s\" and accidentally"
                      " typed \"%s\" when you ment to type something else.", where, name);
    text.AppendFormat("\r\n\r\nAnother possibility is that someone may have copied \"%s\" from another game but it's use of"
                      " \"%s\" makes it incompatible with this game.  For example, you can't copy an Inventory Item"
                      " Definition from Orvanth Expedition and use it in Mib", where, name);
    text.Concatenate("\r\n\r\nFinally, if this project is using the Marvokine libs and the class in question is not referenced"
                     " anywhere in the code then it will not be linked in. This can be fixed by adding a SGetClassInfo()"
                     " call on that class at some point in the application.");
    CJString caption(FatalErrorCaption);
    caption.ConvertToASCII();
    FatalError(caption.GetCharPtr(), text);
}

// The base itself is skipped; classes come in list order.
CClassInfo* CClassInfoList::FindFirstClassThatIsA(const CClassInfo* base) const {
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_ClassInfos[i] != base && m_ClassInfos[i]->IsA(base))
            return m_ClassInfos[i];
    return nullptr;
}

// Resumes after previous's index; a previous not in the list ends the walk with null.
CClassInfo* CClassInfoList::FindNextClassThatIsA(const CClassInfo* base, const CClassInfo* previous) const {
    const int start = GetIndex(previous);
    if (start == -1)
        return nullptr;
    for (uint32_t i = uint32_t(start) + 1; i < m_Count; ++i)
        if (m_ClassInfos[i] != base && m_ClassInfos[i]->IsA(base))
            return m_ClassInfos[i];
    return nullptr;
}

// Sorts by full name, ignoring case, and marks the list sorted so that FindExactOrLegacy can
// binary search. Any Add clears the mark.
void CClassInfoList::Sort() {
    if (m_Count >= 2)
        m_ClassInfos.QSort(CompairClassInfoName);
    SetSorted(true);
}

namespace {

// One class's line and those of its descendants; continuation holds the cells
// that the lines below this class inherit from its ancestors.
void AppendReportLines(CJString& out, const CArrayPOD<CClassInfo*>& sorted, const CClassInfo* node,
                       const CJString& prefix, const CJString& continuation) {
    // Each line is the name without C and the size, flagged when abstract.
    out += prefix;
    out.AppendFormat("%s %u", node->GetNameNoC(), node->GetSize());
    if (node->IsAbstract())
        out += " [Abstract Class]";
    out += "\r\n";

    // Children are collected in sorted order, one scan of the whole list per node, and the
    // recursion goes as deep as the hierarchy.
    CArrayPOD<CClassInfo*> children;
    for (CClassInfo* c : sorted)
        if (c->GetpBaseClassClassInfo() == node)
            children.Add(c);
    for (uint32_t i = 0; i < children.GetCount(); ++i) {
        // The last child gets its own joint and a blank continuation, so no line below it
        // continues this branch.
        const bool last = i + 1 == children.GetCount();
        CJString childPrefix(continuation);
        childPrefix += last ? "\xC0\xC4" : "\xC3\xC4";
        CJString childContinuation(continuation);
        childContinuation += last ? "  " : "\xB3 ";
        AppendReportLines(out, sorted, children[i], childPrefix, childContinuation);
    }
}

}  // namespace

// Sorts a copy by name without C and starts a tree at each class with no base. A class appears
// only beneath a base that is itself in the list.
CJString CClassInfoList::GetReportText() const {
    CArrayPOD<CClassInfo*> sorted;
    sorted.Set(m_ClassInfos.GetItems(), m_Count);
    if (sorted.GetCount() >= 2)
        sorted.QSort(ClassNameCompare);
    CJString out;
    for (CClassInfo* c : sorted)
        if (!c->GetpBaseClassClassInfo())
            AppendReportLines(out, sorted, c, CJString(), CJString());
    return out;
}

// Nothing is written if the file cannot be opened. Every line of the report ends in "\r\n", so
// each is found and written without it.
void CClassInfoList::GenerateReport() const {
    CFile file;
    if (!file.Open("Class List.txt", kFileWrite | kFileCreate | kFileNativePath))
        return;
    const CJString text = GetReportText();
    uint32_t start = 0;
    for (int32_t end; (end = text.FindString("\r\n", start)) != -1; start = uint32_t(end) + 2)
        file.WriteLine(text.Mid(start, uint32_t(end) - start));
    file.Close();
}

// ---------------------------------------------------------------------------
// Module functions

void InsertSpacesBeforeCapitalLetters(CJString& string) {
    // A space goes before each upper-case letter except the first, so "DamageEffect" gives "Damage
    // Effect" and "HUDItem" gives "H U D Item". Strings shorter than two characters are untouched.
    const uint32_t n = string.GetLen();
    if (n < 2)
        return;
    CJString out;
    out += char(string.GetChar(0));
    for (uint32_t i = 1; i < n; ++i) {
        const char c = string.GetChar(i);
        if (c >= 'A' && c <= 'Z')
            out += ' ';
        out += c;
    }
    string = out;
}

// Orders by name without C, as the report shows.
int ClassNameCompare(CClassInfo** a, CClassInfo** b) {
    return strcasecmp((*a)->GetNameNoC(), (*b)->GetNameNoC());
}

// Orders by full name, the order binary search relies on.
int CompairClassInfoName(CClassInfo** a, CClassInfo** b) {
    return strcasecmp((*a)->GetName(), (*b)->GetName());
}

// Registers at construction; Add may still refuse a class whose version is not higher.
CAutoRegisterClassInfo::CAutoRegisterClassInfo(CClassInfo* (*getClassInfo)()) {
    GetClassInfoList().Add(getClassInfo(), 0);
}

// ---------------------------------------------------------------------------
// CClassInfoTree

void* CClassInfoTree::GetParentNode(void* node) {
    // A null node is the root, "All Classes", and its children are the classes with no base.
    return node ? static_cast<CClassInfo*>(node)->GetpBaseClassClassInfo() : nullptr;
}

CJString CClassInfoTree::GetNodeText(void* node) {
    return node ? CJString(static_cast<CClassInfo*>(node)->GetNameNoC()) : CJString("All Classes");
}

// Scans the whole list on every call.
uint32_t CClassInfoTree::GetNumChildren(void* node) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < m_pList->GetNumItems(); ++i)
        if (m_pList->GetClassInfo3(i)->GetpBaseClassClassInfo() == node)
            ++n;
    return n;
}

void* CClassInfoTree::GetChild(void* node, uint32_t index) {
    for (uint32_t i = 0; i < m_pList->GetNumItems(); ++i) {
        CClassInfo* c = m_pList->GetClassInfo3(i);
        // The index counts down across matching children, so the one at that position in list
        // order is returned.
        if (c->GetpBaseClassClassInfo() == node && index-- == 0)
            return c;
    }
    return nullptr;
}
