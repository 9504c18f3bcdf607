#pragma once

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "objects/Object.h"

class CBrickLayout;

// An ordered set of rounds that a game plays. Abstract: a set keeps its rounds
// in separate files or in its own file. One set is active: games play its
// rounds and the statistics keep their progress under its name.
class CRoundSet : public CObject {
    DECLARE_CLASS_INFO(CRoundSet)
public:
                        CRoundSet()                         { InitProperties(); }
                        ~CRoundSet() override               { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "BrixelonDR"; }

    static CRoundSet*   Active()                            { return s_pActive; }   // null before one is chosen
    static void         SetActive(CRoundSet* set)           { s_pActive = set; }
    static bool         IsTrophySetActive();                // "Debug/Award Trophy" of the active set
    static bool         GetDoesActiveRoundSetHaveStandardName();

    uint32_t            GetNumItems() const                 { return m_Rounds.GetCount(); }
    CBrickLayout*       GetRound(uint32_t index) const      { return index < m_Rounds.GetCount() ? m_Rounds[index] : nullptr; }
    void                AddRound(CBrickLayout* round)       { m_Rounds.Add(round); }   // not owned
    const CJString&     GetName() const                     { return m_Name; }
    void                SetName(const char* name)           { m_Name = name; }
    uint32_t            GetTotalRings() const               { return 5 * GetNumItems(); }  // five in every round

private:
    CJString            m_Name;                             // the list entry's file name
    CArrayPOD<CBrickLayout*> m_Rounds;                      // the layouts belong to their list
    bool                m_AwardTrophy;                      // "Debug/Award Trophy"

    static CRoundSet*   s_pActive;
};

// A set of round files.
class CRoundSetSeparateFiles : public CRoundSet {
    DECLARE_CLASS_INFO(CRoundSetSeparateFiles)
public:
                        CRoundSetSeparateFiles()            { InitProperties(); }
                        ~CRoundSetSeparateFiles() override  { FreeProperties(); }
};
