/*
 * Round sets and the list that holds them. A CRoundSet carries the display name, author, sort
 * rank, trophy flag and image round as properties; CRoundSetSeparateFiles points at rounds of the
 * global round list by index, while CRoundSetUserMade holds its own brick layouts and frees them
 * on Delete. Active() returns the set held in s_pActive or else the player's selected entry of the
 * current CRoundSetList. Lists stack: each new list becomes the instance until it is destroyed.
 * When entries are enumerated, every user-made set is read at once, and one that fails to read is
 * removed and its file set aside.
 */
#include "shell/RoundSet.h"

#include <cstddef>
#include <cstring>

#include "bricks/BrickLayout.h"
#include "bricks/RoundList.h"
#include "foundation/DamagedFiles.h"
#include "foundation/EngineNotices.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/LocalizedText.h"
#include "objects/ArrayProperty.h"
#include "objects/Formula.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/MissingListNames.h"
#include "objects/ObjectProperty.h"
#include "objects/StringProperty.h"
#include "shell/RoundSetList.h"
#include "shell/Stats.h"

// Compared without case in several places, and replaced by its translation wherever GetName shows
// it.
const char kStandardRoundSetName[] = "Brixelon Deep Realms Standard";

CRoundSet* CRoundSet::s_pActive = nullptr;

namespace {

CTranslatedJString StandardNameString(kStandardRoundSetName, "the name of the round set that comes with the game");
// The first %s takes the set's name, the second the description of the missing names.
CTranslatedJString MissingNamesString("The round set \"%s\" names what this game does not have: %s. Its rounds "
                                      "do without them.",
                                      "a user-made round set names objects missing from the data: the set's name, "
                                      "then the names and their lists");

const char kTemplateRound[] = "Template";
const char kNoRings[] = "No Rings";
// Each round counts for this many rings in GetTotalRings.
const uint32_t kRingsPerRound = 5;

// The standard set's list index, looked up once.
int s_StandardIndex = -2;

// The choice of compressed user-made sets: -1 until asked.
int s_CompressUserMadeSets = -1;

// An editable string property that is not written to the text file while empty.
CProperty* NewText(const char* name, unsigned offset) {
    CProperty* text = new CJStringProperty(name, offset, sizeof(CJString), (CJString*)nullptr, CProperty::kEditable,
                                           "", nullptr);
    text->SetWriteToAsciiEvenWhenEmpty(false);
    return text;
}

// Copies the round named kTemplateRound from the round list; null when the list holds no object
// there.
CBrickLayout* CloneTemplateRound() {
    CRoundList& rounds = CRoundList::Instance();
    CBrickLayout* source = rounds.GetObject(uint32_t(rounds.FindNoFail(kTemplateRound)));
    CObject* copy = source ? source->CloneObject(__FILE__, __LINE__) : nullptr;
    return static_cast<CBrickLayout*>(copy);
}

} // namespace

// Sort Rank defaults to 100 and Award Trophy to false; PostReadCleanUp raises both for the
// standard set. The image round accepts 0 to 9999.
DEFINE_CLASS_INFO(CRoundSet, CObject, 1.0f, true)
void CRoundSet::AddProperties() {
    typedef CRoundSet C;
    AddProperty2(NewText("Display Name", offsetof(C, m_DisplayName)), __FILE__, __LINE__);
    AddProperty2(NewText("Author", offsetof(C, m_Author)), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Debug/Sort Rank", offsetof(C, m_SortRank), sizeof(int), nullptr,
                                  CProperty::kReadOnly, 100, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Debug/Award Trophy", offsetof(C, m_AwardTrophy), sizeof(bool), nullptr,
                                   CProperty::kReadOnly, false, nullptr), __FILE__, __LINE__);
    CUintProperty* image = new CUintProperty("Round To Get Image From", offsetof(C, m_RoundToGetImageFrom),
                                             sizeof(unsigned int), nullptr, CProperty::kEditable, 0, nullptr, 0, 9999);
    image->SetDisplayFormula(&Add1Formula);
    AddProperty2(image, __FILE__, __LINE__);
}

// A held set wins; otherwise the player's selected index picks from the list. Example: selected
// index 4 with 3 sets gives null, as does an empty list.
CRoundSet* CRoundSet::Active() {
    if (s_pActive)
        return s_pActive;
    CRoundSetList* list = CRoundSetList::Instance();
    if (!list->GetNumItems())
        return nullptr;                             // no sets read (yet)
    const uint32_t index = CStats::Instance()->GetRoundSetSelected();
    return index < list->GetNumItems() ? list->GetObject(index) : nullptr;
}

bool CRoundSet::IsTrophySetActive() {
    CRoundSet* set = Active();
    return set && set->m_AwardTrophy;
}

// A held set matches by either the translated or the plain standard name; otherwise the list index
// is searched once and cached, -2 meaning not yet searched and any negative result meaning not
// found.
bool CRoundSet::GetDoesActiveRoundSetHaveStandardName() {
    if (s_pActive)
        return s_pActive->GetName().CompareNoCase(StandardNameString) == 0 ||
               s_pActive->GetName().CompareNoCase(kStandardRoundSetName) == 0;
    CRoundSetList* list = CRoundSetList::Instance();
    if (s_StandardIndex == -2)
        s_StandardIndex = list->Find(kStandardRoundSetName);
    return s_StandardIndex >= 0 && uint32_t(s_StandardIndex) == CStats::Instance()->GetRoundSetSelected();
}

// Called when a list is destroyed, since the cached index belongs to that list.
void CRoundSet::ForgetStandardIndex() { s_StandardIndex = -2; }

// A set held active that is freed (its list unloaded or gone) is put away: the
// active set falls back to the player's choice in the list in use.
CRoundSet::~CRoundSet() {
    if (s_pActive == this)
        s_pActive = nullptr;
    FreeProperties();
}

// The result is a reference to m_ShownName, so the next call overwrites it. Order of choice: the
// display name, then the file name of the set's list entry, then m_HeldName for a set the list
// does not hold.
const CJString& CRoundSet::GetName() const {
    if (m_DisplayName.GetLen()) {
        m_ShownName = m_DisplayName;
    } else {
        CRoundSetList* list = CRoundSetList::Instance();
        const int index = list->GetObjectIndexU(this);
        // A set without a name of its own shows its file's name, which the disk holds in UTF-8.
        if (index >= 0)
            m_ShownName.SetFromUtf8(list->GetFileName(uint32_t(index)).GetCharPtr());
        else
            m_ShownName = m_HeldName;
    }
    // Example: a display name equal to kStandardRoundSetName comes back as its translation.
    m_ShownName.ReplaceAllStrings(kStandardRoundSetName, StandardNameString);
    return m_ShownName;
}

// Example: 20 rounds give 100 rings; if the first round's first note starts with "No Rings" in any
// case, 95. Only the first round is checked, and only its share is taken off.
uint32_t CRoundSet::GetTotalRings() {
    const uint32_t rounds = GetNumItems();
    if (!rounds)
        return 0;
    uint32_t total = kRingsPerRound * rounds;
    CBrickLayout* first = GetRound(0);
    if (first) {
        const CJString& note = first->GetNote(0);
        // sizeof counts the terminator, so length is 8; a shorter note is taken whole and cannot
        // match.
        const uint32_t length = sizeof(kNoRings) - 1;
        CJString start;
        start.Concatenate(note.GetCharPtr(), note.GetLen() < length ? note.GetLen() : length);
        if (start.CompareNoCase(kNoRings) == 0)
            total -= kRingsPerRound;
    }
    return total;
}

void CRoundSet::PostReadCleanUp(CGenericTypedCObjectPointer* owner) {
    // The standard set earns the trophy and gets rank 1 instead of the default 100, before the
    // base clean-up runs.
    if (GetName().CompareNoCase(kStandardRoundSetName) == 0) {
        m_AwardTrophy = true;
        m_SortRank = 1;
    }
    CObject::PostReadCleanUp(owner);
}

// ---- Sets of round files ---------------------------------------------------------------

DEFINE_CLASS_INFO(CRoundSetSeparateFiles, CRoundSet, 1.0f, false)
void CRoundSetSeparateFiles::AddProperties() {
    typedef CRoundSetSeparateFiles C;
    AddProperty2(NewArrayProperty<uint32_t>("Rounds/Round List", offsetof(C, m_RoundList), "m_RoundList",
                                            new CListProperty("Round", 0, sizeof(uint32_t), nullptr,
                                                              &CRoundList::Instance(), CProperty::kEditable, nullptr,
                                                              nullptr, false),
                                            CProperty::kEditable),
                 __FILE__, __LINE__);
}

// Held rounds, when there are any, replace the index list entirely.
uint32_t CRoundSetSeparateFiles::GetNumItems() const {
    return m_HeldRounds.GetCount() ? m_HeldRounds.GetCount() : m_RoundList.GetCount();
}

// Entries are indexes into CRoundList; an index past that list's end yields null rather than a
// round.
CBrickLayout* CRoundSetSeparateFiles::GetRound(uint32_t index) {
    if (m_HeldRounds.GetCount())
        return index < m_HeldRounds.GetCount() ? m_HeldRounds[index] : nullptr;
    if (index >= m_RoundList.GetCount())
        return nullptr;
    CRoundList& rounds = CRoundList::Instance();
    return m_RoundList[index] < rounds.GetNumItems() ? rounds.GetObject(m_RoundList[index]) : nullptr;
}

CObject* CRoundSetSeparateFiles::GetParentObjectForRound(uint32_t index) { return GetRound(index); }

// An out-of-range index on either side leaves the list unchanged.
void CRoundSetSeparateFiles::Swap(uint32_t a, uint32_t b) {
    if (a >= m_RoundList.GetCount() || b >= m_RoundList.GetCount())
        return;
    const uint32_t round = m_RoundList[a];
    m_RoundList[a] = m_RoundList[b];
    m_RoundList[b] = round;
}

// The passed layout is ignored: the new entry repeats the first one, appended when index is at or
// past the end.
void CRoundSetSeparateFiles::Insert(uint32_t index, CBrickLayout*) {
    if (!m_RoundList.GetCount())
        return;                                     // no first round to repeat
    const uint32_t first = m_RoundList[0];
    if (index >= m_RoundList.GetCount())
        m_RoundList.Add(first);
    else
        *m_RoundList.InsertAt(index) = first;
}

void CRoundSetSeparateFiles::Delete(uint32_t index) {
    if (index < m_RoundList.GetCount())
        m_RoundList.RemoveByIndex(index);
}

// ---- Sets made by the player ------------------------------------------------------------

DEFINE_CLASS_INFO(CRoundSetUserMade, CRoundSet, 1.0f, false)
void CRoundSetUserMade::AddProperties() {
    typedef CRoundSetUserMade C;
    AddProperty2(NewArrayProperty<CBrickLayout*>("Rounds/Round List", offsetof(C, m_RoundList), "m_RoundList",
                                                 new CPObjectProperty("Round", 0, sizeof(CObject*), nullptr,
                                                                      CBrickLayout::SGetClassInfo(),
                                                                      CProperty::kEditable, nullptr, nullptr),
                                                 CProperty::kEditable),
                 __FILE__, __LINE__);
}

// These layouts belong to the set: Delete frees them.
CBrickLayout* CRoundSetUserMade::GetRound(uint32_t index) {
    return index < m_RoundList.GetCount() ? m_RoundList[index] : nullptr;
}

void CRoundSetUserMade::Swap(uint32_t a, uint32_t b) {
    if (a >= m_RoundList.GetCount() || b >= m_RoundList.GetCount())
        return;
    CBrickLayout* round = m_RoundList[a];
    m_RoundList[a] = m_RoundList[b];
    m_RoundList[b] = round;
}

// A null round is replaced by a template copy; if there is no template, nothing is inserted.
void CRoundSetUserMade::Insert(uint32_t index, CBrickLayout* round) {
    if (!round)
        round = CloneTemplateRound();
    if (!round)
        return;
    if (index >= m_RoundList.GetCount())
        m_RoundList.Add(round);
    else
        *m_RoundList.InsertAt(index) = round;
}

void CRoundSetUserMade::Delete(uint32_t index) {
    if (index >= m_RoundList.GetCount())
        return;
    delete m_RoundList[index];
    m_RoundList.RemoveByIndex(index);
}

// Appends kStartingRounds template copies; each one that cannot be cloned is skipped.
void CRoundSetUserMade::CreateStartingTemplate() {
    for (uint32_t i = 0; i < kStartingRounds; ++i)
        Insert(m_RoundList.GetCount(), nullptr);
}

uint32_t CRoundSetUserMade::GetAdditionalWriteAsciiFileFlags() const {
    return GetShouldUserMadeSetsBeCompressed() ? uint32_t(kFileCompressed) : 0u;
}

CRoundSetUserMade::~CRoundSetUserMade() {
    delete m_pMissingNames;
    FreeProperties();
}

// Each read gets a fresh collector of missing names; PostReadCleanUp reports and frees it.
void CRoundSetUserMade::PreReadCleanUp() {
    delete m_pMissingNames;
    m_pMissingNames = new CMissingListNames;
    CRoundSet::PreReadCleanUp();
}

void CRoundSetUserMade::PostReadCleanUp(CGenericTypedCObjectPointer* owner) {
    if (m_pMissingNames) {
        // Nothing is shown when the read found no missing names.
        if (m_pMissingNames->GetCount()) {
            CJString text;
            text.Format(MissingNamesString.GetCharPtr(), GetName().GetCharPtr(),
                        m_pMissingNames->Describe().GetCharPtr());
            GetEngineNotices()->ShowWarningMessage(text.GetCharPtr());
        }
        delete m_pMissingNames;
        m_pMissingNames = nullptr;
    }
    // A damaged list (an entry without its round, fewer entries than its
    // count) leaves empty places: no round to play there.
    for (uint32_t i = m_RoundList.GetCount(); i-- > 0;)
        if (!m_RoundList[i])
            m_RoundList.RemoveByIndex(i);
    // Rounds without a source are named "author/set name/n", with the author taken from the first
    // round and n counting from 1: author A in set S gives its third round "A/S/3". Empty places
    // were removed just above, so m_RoundList[0] is not null here.
    if (m_RoundList.GetCount()) {
        CJString prefix(m_RoundList[0]->GetAuthor());
        prefix += "/";
        prefix += GetName();
        prefix += "/";
        for (uint32_t i = 0; i < m_RoundList.GetCount(); ++i) {
            if (m_RoundList[i]->GetSource().GetLen())
                continue;
            CJString source;
            source.Format("%s%u", prefix.GetCharPtr(), i + 1);
            m_RoundList[i]->SetSource(source.GetCharPtr());
        }
    }
    // Runs last, so the standard-name check sees the cleaned list.
    CRoundSet::PostReadCleanUp(owner);
}

// Decided once and cached: the file "Plain Text Roundsets.txt" in the native path means plain
// text, its absence compressed. ForgetUserMadeSetsCompressionChoice makes the next call look
// again.
bool GetShouldUserMadeSetsBeCompressed() {
    if (s_CompressUserMadeSets < 0)
        s_CompressUserMadeSets = CFile::Exists("Plain Text Roundsets.txt", kFileNativePath) ? 0 : 1;
    return s_CompressUserMadeSets == 1;
}

void ForgetUserMadeSetsCompressionChoice() { s_CompressUserMadeSets = -1; }

// ---- The list ---------------------------------------------------------------------------

namespace {
CRoundSetList* s_pInstance = nullptr;
}

// Each new list becomes the instance and remembers the one before, which returns when it is
// destroyed.
CRoundSetList::CRoundSetList() : m_pPrevious(s_pInstance) { s_pInstance = this; }

CRoundSetList::~CRoundSetList() {
    // A list destroyed out of stack order leaves the instance alone.
    if (s_pInstance == this)
        s_pInstance = m_pPrevious;
    CRoundSet::ForgetStandardIndex();
}

// With no list built, one empty list is made once and kept; later calls return it again.
CRoundSetList* CRoundSetList::Instance() {
    if (s_pInstance)
        return s_pInstance;
    static CRoundSetList* s_pUnbuilt = nullptr;
    if (!s_pUnbuilt) {
        s_pUnbuilt = new CRoundSetList;             // lives to the end of the program
        s_pInstance = s_pUnbuilt;
    }
    return s_pUnbuilt;
}

// Only the file part of the entry's path, without its folders.
CJString CRoundSetList::GetFileName(uint32_t i) const {
    CJString file;
    CJString::SplitPathName(GetJString(i), nullptr, &file);
    return file;
}

// Never loads: null for an index out of range or an entry not yet read.
CRoundSet* CRoundSetList::GetLoadedObject(uint32_t i) const {
    return i < GetNumItems() && ObjectIsLoaded(i) ? m_Items[i]->m_pObject : nullptr;
}

// Returns the first entry whose file name matches in any case, or -1.
int CRoundSetList::FindByFileName(const CJString& fileName) const {
    for (uint32_t i = 0; i < GetNumItems(); ++i)
        if (GetFileName(i).CompareNoCase(fileName) == 0)
            return int(i);
    return -1;
}

// An entry is user-made when its path starts with kUserFolder, in any case.
bool CRoundSetList::IsUserMade(uint32_t i) const {
    const uint32_t length = uint32_t(std::strlen(kUserFolder));
    return i < GetNumItems() && GetJString(i).Mid(0, length).CompareNoCase(kUserFolder) == 0;
}

namespace {

CTranslatedJString SetLeftOutString("The game goes on without this round set.",
                                    "what the game did when one of the player's round sets could not be read");

// Passed through the void* context so LoadUserMadeSet knows which entry to read.
struct CUserMadeSetRead {
    CRoundSetList*  m_pList;
    uint32_t        m_Index;
};

void LoadUserMadeSet(void* context) {
    CUserMadeSetRead* read = static_cast<CUserMadeSetRead*>(context);
    // GetObject reads the entry as a side effect; the result itself is not needed.
    read->m_pList->GetObject(read->m_Index);
}

} // namespace

// Returns true and keeps the set when it has at least one round and a name; otherwise the entry is
// unloaded, its file restored to the bytes it had before the read if they changed, and the file
// set aside. The caller removes the entry on false.
bool CRoundSetList::ReadUserMadeSet(uint32_t i) {
    if (i >= GetNumItems())
        return false;
    CItem* item = m_Items[i];
    CJString path;
    GetPropertyFilePathNameForItem(i, &path);
    // A set read is written back in its normal form: what is set aside must be
    // the player's file as it was.
    CMemFileBuf* before = CFileBuf::NewReadWhole(path.GetCharPtr(), kFileRead | kFileNativePath);
    CUserMadeSetRead read = {this, i};
    // A false result means the read was refused partway.
    if (!RunWithRefusalsReturned(LoadUserMadeSet, &read)) {
        // The refused read left its entry marked as being read, and may have
        // shown the list what it had made so far: that goes.
        item->m_Loading = 0;
        UnloadItem(i);
    }
    CRoundSet* set = item->m_pObject;
    if (set && set->GetNumItems() && !set->GetName().IsEmpty()) {
        delete before;
        return true;
    }
    UnloadItem(i);
    if (before) {
        CMemFileBuf* now = CFileBuf::NewReadWhole(path.GetCharPtr(), kFileRead | kFileNativePath);
        // Written back only when the file is gone or differs in length or bytes; if it could not
        // be read before, nothing is restored.
        if (!now || now->GetLength() != before->GetLength() ||
            std::memcmp(now->GetData(), before->GetData(), before->GetLength()) != 0)
            CFile::Save(path.GetCharPtr(), before->GetData(), before->GetLength());
        delete now;
        delete before;
    }
    // A leading "./" is dropped before the path is handed on.
    if (path.Mid(0, 2).Compare("./") == 0)
        path = path.Mid(2);
    SetAsideDamagedFile(path.GetCharPtr(), SetLeftOutString.GetCharPtr());
    return false;
}

// Walks from the end so that removing an entry does not shift those still to visit. Sets of round
// files are kept without being read.
void CRoundSetList::ItemsEnumerated() {
    for (uint32_t i = m_Items.GetCount(); i-- > 0;) {
        if (!IsUserMade(i) || ReadUserMadeSet(i))
            continue;
        delete m_Items[i];
        m_Items.RemoveByIndex(i);
    }
}
