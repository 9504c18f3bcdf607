#pragma once
// Round sets: the ordered rounds a game plays from the first to the last. Sets
// that come with the game name round files of the round list; sets the player
// makes carry their rounds in their own file in "./Rounds/" of the working
// folder. Every set of both kinds is an entry of the round-set list; the
// current player's choice is the active set.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "objects/Object.h"

class CBrickLayout;
class CMissingListNames;

extern const char kStandardRoundSetName[];              // "Brixelon Deep Realms Standard"

class CRoundSet : public CObject {
    DECLARE_CLASS_INFO(CRoundSet)
public:
                        CRoundSet()                         { InitProperties(); }
                        ~CRoundSet() override;              // put away when held active

    static const char*  GetSourceDataFileMask()             { return "BrixelonDR"; }
    static const char*  GetSaveExtension()                  { return "BrixelonDR"; }

    // The current player's selected set of the round-set list, loaded on first
    // use. A set put in place with SetActive (a tool's or a test's set held in
    // memory) is answered instead while it stays there.
    static CRoundSet*   Active();
    static void         SetActive(CRoundSet* set)           { s_pActive = set; }
    static bool         IsTrophySetActive();                // "Award Trophy" of the active set
    static bool         GetDoesActiveRoundSetHaveStandardName();
    static void         ForgetStandardIndex();              // the next question looks the standard set up again

    // The rounds; indexes are 0-based.
    virtual uint32_t    GetNumItems() const = 0;
    virtual CBrickLayout* GetRound(uint32_t index) = 0;     // null past the end
    virtual CObject*    GetParentObjectForRound(uint32_t index) = 0;    // the object whose file holds the round
    virtual void        Swap(uint32_t a, uint32_t b) = 0;
    virtual void        Insert(uint32_t index, CBrickLayout* round) = 0;    // past the end: appended
    virtual void        Delete(uint32_t index) = 0;         // past the end: nothing

    // "Display Name", else the file name of the set's list entry; the standard
    // name translated.
    const CJString&     GetName() const;                    // kept until the next call
    uint32_t            GetTotalRings();                    // five a round, less five for a "No Rings" first round
    void                PostReadCleanUp(CGenericTypedCObjectPointer* owner) override;  // the standard set's rank
    using CObject::PostReadCleanUp;

    void                SetName(const char* name)           { m_HeldName = name; }  // a set held outside the list
    bool                IsDeleted() const                   { return m_Deleted; }
    void                SetDeleted(bool deleted)            { m_Deleted = deleted; }

    CJString            m_DisplayName;                      // "Display Name"
    CJString            m_Author;                           // "Author"
    int                 m_SortRank;                         // "Debug/Sort Rank", lower first
    bool                m_AwardTrophy;                      // "Debug/Award Trophy"
    uint32_t            m_RoundToGetImageFrom;              // "Round To Get Image From", 0-based

private:
    CJString            m_HeldName;                         // the name of a set that is not in the list
    mutable CJString    m_ShownName;                        // GetName's answer
    bool                m_Deleted = false;                  // its file was deleted this run

    static CRoundSet*   s_pActive;
};

// A set of round files of the round list.
class CRoundSetSeparateFiles : public CRoundSet {
    DECLARE_CLASS_INFO(CRoundSetSeparateFiles)
public:
                        CRoundSetSeparateFiles()            { InitProperties(); }
                        ~CRoundSetSeparateFiles() override  { FreeProperties(); }

    uint32_t            GetNumItems() const override;
    CBrickLayout*       GetRound(uint32_t index) override;  // null past the end
    CObject*            GetParentObjectForRound(uint32_t index) override;
    void                Swap(uint32_t a, uint32_t b) override;
    void                Insert(uint32_t index, CBrickLayout* round) override;  // repeats the first round; nothing when empty
    void                Delete(uint32_t index) override;

    // Rounds held in memory by whoever built the set, played in place of the
    // listed ones; not owned and never written.
    void                AddRound(CBrickLayout* round)       { m_HeldRounds.Add(round); }

    CArrayPOD<uint32_t> m_RoundList;                        // "Rounds/Round List", round list indexes

private:
    CArrayPOD<CBrickLayout*> m_HeldRounds;
};

// A set whose rounds live in its own file.
class CRoundSetUserMade : public CRoundSet {
    DECLARE_CLASS_INFO(CRoundSetUserMade)
public:
    static constexpr uint32_t kStartingRounds = 10;

                        CRoundSetUserMade()                 { InitProperties(); }
                        ~CRoundSetUserMade() override;

    uint32_t            GetNumItems() const override        { return m_RoundList.GetCount(); }
    CBrickLayout*       GetRound(uint32_t index) override;  // null past the end
    CObject*            GetParentObjectForRound(uint32_t) override { return this; }
    void                Swap(uint32_t a, uint32_t b) override;
    void                Insert(uint32_t index, CBrickLayout* round) override;  // owned; null: a "Template" copy
    void                Delete(uint32_t index) override;
    void                CreateStartingTemplate();           // ten copies of "Template"
    uint32_t            GetAdditionalWriteAsciiFileFlags() const override;
    // A set is a player's or designer's own file: what its rounds name that
    // this game lacks is left out while it is read, and reported once read.
    void                PreReadCleanUp() override;
    void                PostReadCleanUp(CGenericTypedCObjectPointer* owner) override;  // unnamed rounds' source
    using CObject::PostReadCleanUp;

    CArrayPOD<CBrickLayout*> m_RoundList;                   // "Rounds/Round List", owned

private:
    CMissingListNames*  m_pMissingNames = nullptr;          // while the set is read
};

// Whether user-made sets are written compressed: decided at the first question
// of a run by the absence of "Plain Text Roundsets.txt" in the working folder.
bool GetShouldUserMadeSetsBeCompressed();
void ForgetUserMadeSetsCompressionChoice();                 // the next question decides again
