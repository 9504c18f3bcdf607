#pragma once
// The body shared by the round-set harnesses: the input is one round-set file
// (".BrixelonDR") of the round-set list, as it stands when the first byte is
// even, inside a compression record written by the file layer when it is odd,
// read by the list as the game reads it on first use. A set that reads is then
// used as the game uses it: its name (the standard set's rank and trophy),
// rings, every round, the new game menu built over it as the active set (one
// checkpoint button per ten rounds, open after the round before), then its
// rounds swapped, inserted and deleted at the edges; then it is saved through
// the list and read back, and both must write the same text (and give the
// same summary, where the harness makes one).
//
// The data folder is a scratch copy of the sample data with the lists the
// rounds read built as at start-up, less one round file the round list still
// names; the working folder (the preferences
// folder, holding "./Rounds/") is a scratch folder of the harness's own.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "drawing/FontList.h"
#include "foundation/FileBuf.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzRefusal.h"
#include "fuzz/FuzzWorkFolder.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/ObjectStream.h"
#include "shell/NewGameMenu.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/Stats.h"
#include "shell/TutorialArray.h"
#include "tests/common/BrickSampleLists.h"
#include "windows/JWindow.h"

namespace BrixFuzz {

const size_t kMaxRoundSetFile = 0x10000;                // a longer file adds nothing new
const uint32_t kMostRoundsForTheMenu = 40;              // each further checkpoint adds nothing new
const char kGoneRound[] = "Resources/Rounds/Sample Set/05 Clockwork.Brixelon";

// The game's list of sets, which the harness can also tell that a read of an
// entry was refused part way: the program it would have ended never minds
// that the entry stays marked as being read, and the next input's read of it
// would be refused as one that re-enters itself. The entry is marked unread
// again, so UnloadItem frees what the refused read had made, as the list's
// own end would; the data folder is not listed again.
class CFuzzRoundSetList : public CRoundSetList {
public:
    void ForgetRefusedRead(uint32_t i) {
        if (i < m_Items.GetCount())
            m_Items[i]->m_Loading = 0;
    }
};

struct CRoundSetHarness {
    CFuzzRoundSetList* m_pSets = nullptr;
    CStats*         m_pStats = nullptr;
    std::string     m_File;                             // the input's file, from the working folder
    std::string     m_Entry;                            // its name in the list
    uint32_t        m_Index = 0;                        // its entry in the list
    bool            m_PlayerFile = false;               // a set of the player's "./Rounds/", read as the game reads those
    CNewGameMenu*   m_pMenu = nullptr;                  // reachable while it is built
    uint32_t        m_RecordsKept = 0;                  // the current player's records of sets before any input
    std::string     m_Written;                          // the text of the set saved
    std::string     m_ReadBack;                         // the text of the set read back
    std::string     m_Summary;                          // what the harness says of the set saved
    std::string     m_SummaryReadBack;                  // and of the set read back
};

inline CRoundSetHarness& RoundSetHarness() {
    static CRoundSetHarness s_Harness;
    return s_Harness;
}

// A check of what the harness holds; a failure names the caller's line (seen when
// the harness is run by hand on the input: the fuzzing runs close standard error).
inline void RequireRoundSet(bool condition, int line = __builtin_LINE(), const char* file = __builtin_FILE()) {
    if (!condition) {
        std::fprintf(stderr, "%s:%d: check failed\n", file, line);
        std::abort();
    }
}

// The list of sets, made again, with the input's file among them; the working
// folder entered. False when the input's entry is not there.
inline bool ListRoundSets() {
    CRoundSetHarness& h = RoundSetHarness();
    delete h.m_pSets;
    h.m_pSets = new CFuzzRoundSetList;
    h.m_pSets->BuildObjectList("Round Sets", "Resources", 0);
    h.m_pSets->DoDelayedSetupNowIfNotDoneAlready();
    const int index = h.m_pSets->Find(h.m_Entry.c_str());
    h.m_Index = index >= 0 ? uint32_t(index) : 0;
    return index >= 0;
}

// The lists, the list of sets with the input's file among them (entry is its
// name in the list, file its path from the data folder or, for a user-made
// set in "Rounds/", from the working folder), and a first run's statistics.
inline bool SetUpRoundSetHarness(const char* name, const char* entry, const char* file, bool inDataFolder) {
    static const char* const kFolders[] = {"Rounds", nullptr};
    if (!MakeScratchDataFolderNamed(name, true) ||
        !MakeWorkFolder((std::string(name) + "-work").c_str(), kFolders))
        return false;
    CRoundSetHarness& h = RoundSetHarness();
    h.m_File = inDataFolder ? std::string(ScratchFolder()) + "/" + file : std::string(file);
    h.m_PlayerFile = !inDataFolder;
    CFrame::SetDefaultGraphicBitDepth(32);
    BuildBrickSampleLists();
    CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
    CTutorialArray::Instance().BuildObjectList("Tutorial", "Resources", 0);     // the shipped rounds' tutorial pages
    CBrickStyleSheetArray::Instance().ForceLoadAllNow();
    // A round the list names whose file has gone since the list was made.
    CRoundList::Instance().DoDelayedSetupNowIfNotDoneAlready();
    std::remove((std::string(ScratchFolder()) + "/" + kGoneRound).c_str());
    FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    const int medium = FontList.Find("Fonts/Medium");
    if (medium >= 0)
        CJWindow::pGlobalSystemFont = FontList.GetObject(uint32_t(medium));
    delete new CJWindow(nullptr);                       // the first window sets the shared textures up

    EnterWorkFolder();
    // A set of one round: the list leaves out a player's set that holds none.
    const uint8_t placeholder[] = "CRoundSetUserMade\r\n{\r\nRound List=Array\r\n{\r\nRound=CBrickLayout\r\n{\r\n}\r\n}\r\n}\r\n";
    h.m_Entry = entry;
    bool ok = WriteWorkFile(h.m_File.c_str(), placeholder, sizeof placeholder - 1, false) && ListRoundSets();
    h.m_pStats = new CStats;
    h.m_pStats->Load();
    CStats::Replace(h.m_pStats);
    h.m_RecordsKept = h.m_pStats->GetCurrentPlayer()->GetNumRoundSets();
    LeaveWorkFolder();
    return ok;
}

// The current player's records of sets back to those the statistics gave:
// each input's set would leave one behind, and every input after it would
// search through them all.
inline void ForgetInputRecords() {
    CRoundSetHarness& h = RoundSetHarness();
    CArrayPOD<CPlayerStatsForRoundSet*>& records = h.m_pStats->GetCurrentPlayer()->m_StatsForRoundSets;
    while (records.GetCount() > h.m_RecordsKept)
        records.DestroyByIndex(records.GetCount() - 1);
}

// The object's text as its file holds it, without the compression record.
inline void TextOfRoundSet(const CObject* object, std::string* text) {
    CMemFileBuf* buffer = new CMemFileBuf;
    CObjectStream out;
    out.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    object->WriteAscii(&out, true);
    out.Flush();
    text->assign(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength());
}

inline void CheckNameAndRings(CRoundSet* set) {
    {   // the name goes before the rounds are read: a refusal there skips this frame's destructors
        const CJString name = set->GetName();
        RequireRoundSet(!name.IsEmpty());
        if (name.CompareNoCase(kStandardRoundSetName) == 0)
            RequireRoundSet(set->m_AwardTrophy && set->m_SortRank == 1);
    }
    const uint32_t rounds = set->GetNumItems();
    const uint64_t rings = set->GetTotalRings();
    RequireRoundSet(rings <= uint64_t(rounds) * 5 && rings + 5 >= uint64_t(rounds) * 5);
    for (uint32_t i = 0; i < rounds; ++i) {
        CBrickLayout* round = set->GetRound(i);
        CObject* parent = set->GetParentObjectForRound(i);
        RequireRoundSet(!round || parent);
    }
    RequireRoundSet(set->GetRound(rounds) == nullptr);
}

// The new game menu over the set as the active one, for the current player's
// record of it: a checkpoint per ten rounds, the first always open and each
// other open once the round before it was completed.
inline void BuildNewGameMenu(CRoundSet* set) {
    CRoundSetHarness& h = RoundSetHarness();
    const uint32_t rounds = set->GetNumItems();
    if (rounds > kMostRoundsForTheMenu)
        return;
    CRoundSet::SetActive(set);
    h.m_pStats->SetActiveRoundSetName(set->GetName());
    CPlayerStatsForRoundSet* record = h.m_pStats->GetCurrentPlayerStats();
    record->m_HighestRoundCompleted = rounds > 10 ? 9u : 0u;
    record->RecordRingsFound(0, 5);
    h.m_pMenu = new CNewGameMenu(nullptr);
    const uint32_t checkpoints = (rounds + CNewGameMenu::kRoundsPerCheckpoint - 1) / CNewGameMenu::kRoundsPerCheckpoint;
    RequireRoundSet(h.m_pMenu->GetNumCheckpoints() == checkpoints);
    for (uint32_t g = 0; g < checkpoints; ++g)
        RequireRoundSet(CNewGameMenu::CheckpointEnabled(g) == (g <= 1 && (g == 0 || rounds > 10)));
    delete h.m_pMenu;
    h.m_pMenu = nullptr;
    CRoundSet::SetActive(nullptr);
    h.m_pStats->SetActiveRoundSetName(CJString());
    ForgetInputRecords();
}

// What Insert takes: a user-made set a round of its own (its first round's
// copy, or none for a "Template" copy), a set of round files nothing.
inline CBrickLayout* NewRoundFor(CRoundSet* set) {
    if (!TemplateSafeCast<CRoundSetUserMade>(set) || !set->GetRound(0))
        return nullptr;
    return static_cast<CBrickLayout*>(set->GetRound(0)->CloneObject(__FILE__, __LINE__));
}

// Swaps, inserts and deletes at the edges.
inline void EditRounds(CRoundSet* set) {
    const uint32_t rounds = set->GetNumItems();
    set->Swap(0, rounds ? rounds - 1 : 0);
    set->Swap(rounds, 0);
    set->Swap(0xFFFFFFFFu, 0xFFFFFFFFu);
    const uint32_t before = set->GetNumItems();
    set->Insert(before + 5, NewRoundFor(set));             // past the end: appended
    const uint32_t appended = set->GetNumItems();
    RequireRoundSet(appended == before || appended == before + 1);
    set->Insert(0, NewRoundFor(set));
    set->Delete(set->GetNumItems());                    // past the end: nothing
    set->Delete(0xFFFFFFFFu);
    RequireRoundSet(set->GetNumItems() >= appended);
    if (set->GetNumItems())
        set->Delete(set->GetNumItems() - 1);
    if (set->GetNumItems())
        set->Delete(0);
}

// One input: read through the list, used, edited, saved and read back. check
// is the harness's own look at the set as it was read.
// summary, where the harness gives one, is what the set must still say once
// it is read back (the editors' texts of its rounds, say).
inline void RunRoundSetInput(const uint8_t* data, size_t size, void (*check)(CRoundSet*),
                             void (*summary)(CRoundSet*, std::string*)) {
    CRoundSetHarness& h = RoundSetHarness();
    EnterWorkFolder();
    RequireRoundSet(WriteWorkFile(h.m_File.c_str(), data + 1, size - 1, data[0] & 1));
    // A player's set is read as the game reads it: one it cannot read is set
    // aside (and goes, for the next input's file to take its place).
    if (h.m_PlayerFile && !h.m_pSets->ReadUserMadeSet(h.m_Index)) {
        RequireRoundSet(!h.m_pSets->ObjectIsLoaded(h.m_Index) && !h.m_pSets->ObjectIsLoading(h.m_Index));
        RemoveWorkFiles("Rounds", "Fuzz Made.BrixelonDR.damaged");
        return;
    }
    CRoundSet* set = h.m_pSets->GetObject(h.m_Index);
    if (!set)
        return;
    CheckNameAndRings(set);
    check(set);
    BuildNewGameMenu(set);
    EditRounds(set);
    CheckNameAndRings(set);

    // Saved as the game saves a set, and read back the same.
    RequireRoundSet(SaveObjectProperties(set));
    TextOfRoundSet(set, &h.m_Written);
    if (summary)
        summary(set, &h.m_Summary);
    const CClassInfo* kind = set->GetClassInfo();
    h.m_pSets->UnloadItem(h.m_Index);
    RequireRoundSet(!h.m_PlayerFile || h.m_pSets->ReadUserMadeSet(h.m_Index));     // what the game saved reads back
    CRoundSet* again = h.m_pSets->GetObject(h.m_Index);
    RequireRoundSet(again != nullptr && again->GetClassInfo() == kind);
    TextOfRoundSet(again, &h.m_ReadBack);
    RequireRoundSet(h.m_Written == h.m_ReadBack);
    if (summary) {
        summary(again, &h.m_SummaryReadBack);
        RequireRoundSet(h.m_Summary == h.m_SummaryReadBack);
    }
}

inline void CleanRoundSetInput() {
    CRoundSetHarness& h = RoundSetHarness();
    delete h.m_pMenu;
    h.m_pMenu = nullptr;
    CRoundSet::SetActive(nullptr);
    h.m_pStats->SetActiveRoundSetName(CJString());
    ForgetInputRecords();
    // A refused read leaves its entry marked as being read: it is marked
    // unread, and what the read had made goes with the unload.
    if (h.m_pSets->ObjectIsLoading(h.m_Index))
        h.m_pSets->ForgetRefusedRead(h.m_Index);
    h.m_pSets->UnloadItem(h.m_Index);
    LeaveWorkFolder();
}

inline int RunRoundSetHarness(const uint8_t* data, size_t size, void (*check)(CRoundSet*),
                              void (*summary)(CRoundSet*, std::string*) = nullptr) {
    if (size < 1 || size > kMaxRoundSetFile)
        return 0;
    if (RoundSetHarness().m_PlayerFile)
        RunPlayerFile([&] { RunRoundSetInput(data, size, check, summary); }, CleanRoundSetInput);
    else
        RunRefusable([&] { RunRoundSetInput(data, size, check, summary); }, CleanRoundSetInput);
    return 0;
}

} // namespace BrixFuzz
