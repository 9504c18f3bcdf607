#pragma once
// A working folder holding a small round list and round-set list written by
// hand: three rounds, the "Template" round, the standard set and a second
// shipped set, with statistics of their own answering for the game's. Tests
// add user-made sets in "./Rounds/".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bricks/RoundList.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/Stats.h"
#include "tests/foundation/TempFolder.h"

class RoundSetFixture : public TempFolderTest {
protected:
    static std::string Round(const char* name, const char* author, const char* note, const char* source = "") {
        return std::string("CBrickLayout\r\n{\r\n\tDisplay Name=") + name + "\r\n\tAuthor=" + author +
               "\r\n\tNote 1=" + note + "\r\n\tSource=" + source + "\r\n}\r\n";
    }

    // A set of round files; names are round list entries.
    static std::string ShippedSet(const std::vector<std::string>& rounds, const char* extra = "") {
        std::string text = std::string("CRoundSetSeparateFiles\r\n{\r\n") + extra + "\tRound List=Array\r\n\t{\r\n";
        if (rounds.size() >= 2)
            text += "\t\tItem Count=" + std::to_string(rounds.size()) + "\r\n";
        for (const std::string& round : rounds)
            text += "\t\tRound=" + round + "\r\n";
        return text + "\t}\r\n}\r\n";
    }

    void SetUp() override {
        TempFolderTest::SetUp();
        WriteBytes("Resources/Rounds/Reef.Brixelon", Round("Reef", "Ann", "Bricks along the reef"));
        WriteBytes("Resources/Rounds/Trench.Brixelon", Round("Trench", "Ann", "no rings here, only steel"));
        WriteBytes("Resources/Rounds/Wreck.Brixelon", Round("Wreck", "Bo", "A sunken ship"));
        WriteBytes("Resources/Template.Brixelon", Round("Template", "Brixelon", "The first round of a new set"));
        WriteBytes("Resources/Round Sets/Brixelon Deep Realms Standard.BrixelonDR",
                   ShippedSet({"Rounds/Reef", "Rounds/Trench", "Rounds/Wreck"}, "\tAuthor=Brixelon\r\n"));
        WriteBytes("Resources/Round Sets/Kelp.BrixelonDR",
                   ShippedSet({"Rounds/Wreck", "Rounds/Reef"}, "\tDisplay Name=Kelp Forest\r\n\tSort Rank=50\r\n"));
        CRoundList::Instance().BuildObjectList("Rounds", "Resources", 0);
        ForgetUserMadeSetsCompressionChoice();
        ForgetReportedFailedSave();
        m_pSets = new CRoundSetList;
        m_pSets->BuildObjectList("Round Sets", "Resources", 0);
        m_Stats.Load();
        m_pPreviousStats = CStats::Replace(&m_Stats);
    }

    void TearDown() override {
        CStats::Replace(m_pPreviousStats);
        delete m_pSets;
        CRoundList::Instance().RemoveAll();
        ForgetUserMadeSetsCompressionChoice();
        ForgetReportedFailedSave();
        TempFolderTest::TearDown();
    }

    // Lists the sets again, as a new run would find them.
    void Rebuild() {
        delete m_pSets;
        m_pSets = new CRoundSetList;
        m_pSets->BuildObjectList("Round Sets", "Resources", 0);
    }

    uint32_t IndexOf(const char* name) const { return uint32_t(m_pSets->FindNoFail(name)); }

    CRoundSetList*  m_pSets = nullptr;
    CStats          m_Stats;
    CStats*         m_pPreviousStats = nullptr;
};
