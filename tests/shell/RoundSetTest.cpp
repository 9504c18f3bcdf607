// Round sets: the standard set chosen on first use, names, rings, the clean-up
// after reading, the rounds' operations of both kinds, and user-made sets
// written compressed unless the plain-text flag file was there at the first
// question of the run.

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "bricks/BrickLayout.h"
#include "foundation/EngineNotices.h"
#include "foundation/File.h"
#include "objects/ObjectSaveHooks.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/Stats.h"
#include "tests/shell/RoundSetFixture.h"

namespace {

std::string Names(CRoundSet* set) {
    std::string names;
    for (uint32_t i = 0; i < set->GetNumItems(); ++i)
        names += std::string(i ? "," : "") + set->GetRound(i)->GetDisplayName().c_str();
    return names;
}

std::string UserSet(const std::string& rounds, const char* extra = "") {
    return std::string("CRoundSetUserMade\r\n{\r\n") + extra + "\tRound List=Array\r\n\t{\r\n" + rounds +
           "\t}\r\n}\r\n";
}

std::string Embedded(const char* name, const char* author, const char* source) {
    return std::string("\t\tRound=CBrickLayout\r\n\t\t{\r\n\t\t\tDisplay Name=") + name + "\r\n\t\t\tAuthor=" + author +
           "\r\n\t\t\tSource=" + source + "\r\n\t\t}\r\n";
}

// Keeps the warnings shown to the player.
class CKeptNotices : public CEngineNotices {
public:
    CKeptNotices() : m_pPrevious(SetEngineNotices(this)) {}
    ~CKeptNotices() override { SetEngineNotices(m_pPrevious); }
    void ShowWarningMessage(const char* text) override { m_Warnings.push_back(text); }

    std::vector<std::string> m_Warnings;
    CEngineNotices*         m_pPrevious;
};

} // namespace

class RoundSetTest : public RoundSetFixture {};

TEST_F(RoundSetTest, AFirstRunSelectsTheStandardSetAndAGoneSetFallsBackToIt) {
    EXPECT_FALSE(m_Stats.GetCurrentPlayer()->m_ARoundSetHasBeenSelected);
    const uint32_t standard = IndexOf("Brixelon Deep Realms Standard");
    EXPECT_EQ(m_Stats.GetRoundSetSelected(), standard);
    EXPECT_TRUE(m_Stats.GetCurrentPlayer()->m_ARoundSetHasBeenSelected);
    EXPECT_STREQ(m_Stats.GetCurrentPlayer()->m_SelectedRoundSet.GetCharPtr(),
                 "Round Sets/Brixelon Deep Realms Standard");
    EXPECT_STREQ(m_Stats.GetActiveRoundSetName().GetCharPtr(), "Brixelon Deep Realms Standard");
    ASSERT_NE(CRoundSet::Active(), nullptr);
    EXPECT_EQ(CRoundSet::Active(), m_pSets->GetObject(standard));
    EXPECT_EQ(Names(CRoundSet::Active()), "Reef,Trench,Wreck");
    EXPECT_TRUE(CRoundSet::GetDoesActiveRoundSetHaveStandardName());
    EXPECT_TRUE(CRoundSet::IsTrophySetActive());

    const uint32_t kelp = IndexOf("Kelp");
    m_Stats.SetRoundSetSelected(kelp);
    EXPECT_EQ(m_Stats.GetRoundSetSelected(), kelp);
    EXPECT_EQ(CRoundSet::Active(), m_pSets->GetObject(kelp));
    EXPECT_FALSE(CRoundSet::GetDoesActiveRoundSetHaveStandardName());
    EXPECT_FALSE(CRoundSet::IsTrophySetActive());
    // The records follow the selection: the active set's is the one looked at.
    m_Stats.GetCurrentPlayerStats()->SetRoundWasCompleted(4);
    EXPECT_EQ(m_Stats.GetCurrentPlayer()->GetStatsForRoundSet(int(kelp))->m_HighestRoundCompleted, 4u);
    EXPECT_EQ(m_Stats.GetCurrentPlayer()->GetStatsForRoundSet(int(standard))->m_HighestRoundCompleted, 0u);
    EXPECT_STREQ(m_Stats.GetCurrentPlayer()->GetStatsForRoundSet(-1)->m_RoundSetName.GetCharPtr(), "Kelp");

    // A chosen set whose file is gone by the next run: the standard set again.
    m_Stats.SetRoundSetSelected("./Rounds/Lost Lagoon");
    EXPECT_EQ(m_Stats.GetRoundSetSelected(), standard);
}

// A set of the list held active goes when the list frees it: the active set falls back
// to the player's choice in the list in use, and a set held outside any list stays.
TEST_F(RoundSetTest, ASetHeldActiveIsPutAwayWhenItsListFreesIt) {
    const uint32_t kelp = IndexOf("Kelp");
    CRoundSet::SetActive(m_pSets->GetObject(kelp));
    EXPECT_EQ(CRoundSet::Active(), m_pSets->GetObject(kelp));
    Rebuild();                                          // the held set's list is freed
    const uint32_t standard = IndexOf("Brixelon Deep Realms Standard");
    ASSERT_NE(CRoundSet::Active(), nullptr);
    EXPECT_EQ(CRoundSet::Active(), m_pSets->GetObject(standard));
    EXPECT_STREQ(CRoundSet::Active()->GetName().GetCharPtr(), "Brixelon Deep Realms Standard");
    // Unloaded with the list's other sets, as at the game's freeing of its data.
    CRoundSet::SetActive(m_pSets->GetObject(kelp));
    m_pSets->UnloadAllItems();
    EXPECT_EQ(m_pSets->GetLoadedObject(kelp), nullptr);
    ASSERT_NE(CRoundSet::Active(), nullptr);
    EXPECT_EQ(CRoundSet::Active(), m_pSets->GetObject(standard));

    CRoundSetSeparateFiles held;
    CRoundSet::SetActive(&held);
    Rebuild();
    EXPECT_EQ(CRoundSet::Active(), &held);
    CRoundSet::SetActive(nullptr);
}

TEST_F(RoundSetTest, AFirstRunWithoutTheStandardSetEndsTheProgramNamingIt) {
    unlink("Resources/Round Sets/Brixelon Deep Realms Standard.BrixelonDR");
    ForgetFolderListings();
    Rebuild();
    EXPECT_EXIT(m_Stats.GetRoundSetSelected(), testing::ExitedWithCode(255), "Brixelon Deep Realms Standard");
    // Without the standard set the banner's question is simply no.
    m_Stats.SetRoundSetSelected(IndexOf("Kelp"));
    EXPECT_FALSE(CRoundSet::GetDoesActiveRoundSetHaveStandardName());
}

TEST_F(RoundSetTest, NamesComeFromTheDisplayNameElseTheFile) {
    EXPECT_STREQ(m_pSets->GetObject(IndexOf("Kelp"))->GetName().GetCharPtr(), "Kelp Forest");
    EXPECT_STREQ(m_pSets->GetObject(IndexOf("Brixelon Deep Realms Standard"))->GetName().GetCharPtr(),
                 "Brixelon Deep Realms Standard");
    CRoundSetSeparateFiles held;                            // outside the list: its own name, else none
    EXPECT_STREQ(held.GetName().GetCharPtr(), "");
    held.SetName("Coral");
    EXPECT_STREQ(held.GetName().GetCharPtr(), "Coral");
    held.m_DisplayName = "The Brixelon Deep Realms Standard Remix";
    EXPECT_STREQ(held.GetName().GetCharPtr(), "The Brixelon Deep Realms Standard Remix");
}

TEST_F(RoundSetTest, RingsAreFiveARoundLessFiveForANoRingsFirstRound) {
    const struct { const char* note; uint32_t rounds; uint32_t rings; } cases[] = {
        {"Bricks along the reef", 3, 15},
        {"No Rings", 3, 10},
        {"no rings here, only steel", 2, 5},
        {"NO RINGS!", 1, 0},
        {"No Ring", 2, 10},                                 // shorter than the words: counted
        {"Some No Rings", 2, 10},                           // only at the start
        {"", 0, 0},                                         // an empty set
    };
    for (const auto& c : cases) {
        CRoundSetUserMade set;
        set.ResetToDefault();
        for (uint32_t i = 0; i < c.rounds; ++i) {
            CBrickLayout* round = new CBrickLayout;
            round->ResetToDefault();
            round->SetNote(0, i == 0 ? c.note : "No Rings");
            set.Insert(i, round);
        }
        EXPECT_EQ(set.GetTotalRings(), c.rings) << c.note;
    }
}

TEST_F(RoundSetTest, ReadingGivesUnnamedRoundsTheirSourceAndTheStandardNameItsRankAndTrophy) {
    WriteBytes("Rounds/Lagoon.BrixelonDR",
               UserSet(Embedded("One", "Ann", "") + Embedded("Two", "Bo", "Kept/7") + Embedded("Three", "Bo", "")));
    WriteBytes("Rounds/Empty.BrixelonDR", UserSet(""));
    // The standard name in other case, whatever the file says of rank and trophy.
    WriteBytes("Rounds/brixelon DEEP realms standard.BrixelonDR",
               UserSet(Embedded("One", "Ann", ""), "\tSort Rank=50\r\n\tAward Trophy=0\r\n"));
    WriteBytes("Rounds/Other.BrixelonDR",
               UserSet(Embedded("One", "Ann", ""), "\tSort Rank=50\r\n\tAward Trophy=0\r\n"));
    Rebuild();
    CRoundSet* lagoon = m_pSets->GetObject(IndexOf("./Rounds/Lagoon"));
    ASSERT_EQ(lagoon->GetNumItems(), 3u);
    EXPECT_STREQ(lagoon->GetRound(0)->GetSource().GetCharPtr(), "Ann/Lagoon/1");
    EXPECT_STREQ(lagoon->GetRound(1)->GetSource().GetCharPtr(), "Kept/7");
    EXPECT_STREQ(lagoon->GetRound(2)->GetSource().GetCharPtr(), "Ann/Lagoon/3");
    EXPECT_EQ(lagoon->GetParentObjectForRound(2), lagoon);
    EXPECT_LT(m_pSets->Find("./Rounds/Empty"), 0);             // a set of no round is set aside, not listed

    CRoundSet* cased = m_pSets->GetObject(IndexOf("./Rounds/brixelon DEEP realms standard"));
    EXPECT_EQ(cased->m_SortRank, 1);
    EXPECT_TRUE(cased->m_AwardTrophy);
    CRoundSet* other = m_pSets->GetObject(IndexOf("./Rounds/Other"));
    EXPECT_EQ(other->m_SortRank, 50);
    EXPECT_FALSE(other->m_AwardTrophy);
    EXPECT_EQ(m_pSets->GetObject(IndexOf("Kelp"))->m_SortRank, 50);
    EXPECT_EQ(m_pSets->GetObject(IndexOf("Brixelon Deep Realms Standard"))->m_SortRank, 1);
}

// A user-made set handed around damaged: an entry without its round, or fewer
// entries than the count, leaves no empty place among the rounds; the rounds
// there keep their order and get their sources by their new places.
TEST_F(RoundSetTest, AUserMadeSetsEmptyPlacesAreDroppedWhenItIsRead) {
    const std::string rounds = "\t\tItem Count=5\r\n\t\tRound=\r\n" + Embedded("One", "Ann", "") +
                               "\t\tRound=\r\n" + Embedded("Two", "Bo", "");
    WriteBytes("Rounds/Torn.BrixelonDR", UserSet(rounds));
    Rebuild();
    CRoundSet* torn = m_pSets->GetObject(IndexOf("./Rounds/Torn"));
    ASSERT_NE(torn, nullptr);
    ASSERT_EQ(torn->GetNumItems(), 2u);
    EXPECT_EQ(Names(torn), "One,Two");
    EXPECT_STREQ(torn->GetRound(0)->GetSource().GetCharPtr(), "Ann/Torn/1");
    EXPECT_STREQ(torn->GetRound(1)->GetSource().GetCharPtr(), "Ann/Torn/2");
    EXPECT_EQ(torn->GetTotalRings(), 10u);
}

TEST_F(RoundSetTest, RoundsAreInsertedSwappedAndDeletedInBothKinds) {
    // A set of round files repeats its first round; the layout given is not used.
    CRoundSet* shipped = m_pSets->GetObject(IndexOf("Kelp"));
    EXPECT_EQ(Names(shipped), "Wreck,Reef");
    const struct { const char* step; uint32_t a, b; const char* after; } files[] = {
        {"insert", 1, 0, "Wreck,Wreck,Reef"},
        {"insert", 99, 0, "Wreck,Wreck,Reef,Wreck"},        // past the end: appended
        {"swap", 2, 3, "Wreck,Wreck,Wreck,Reef"},
        {"swap", 0, 9, "Wreck,Wreck,Wreck,Reef"},           // past the end: nothing
        {"delete", 0, 0, "Wreck,Wreck,Reef"},
        {"delete", 3, 0, "Wreck,Wreck,Reef"},               // past the end: nothing
    };
    for (const auto& c : files) {
        const std::string step = c.step;
        if (step == "insert")
            shipped->Insert(c.a, nullptr);
        else if (step == "swap")
            shipped->Swap(c.a, c.b);
        else
            shipped->Delete(c.a);
        EXPECT_EQ(Names(shipped), c.after) << c.step << " " << c.a;
    }
    EXPECT_EQ(shipped->GetParentObjectForRound(2), shipped->GetRound(2));
    EXPECT_EQ(shipped->GetRound(3), nullptr);
    CRoundSetSeparateFiles empty;                           // no first round to repeat: nothing
    empty.Insert(0, nullptr);
    EXPECT_EQ(empty.GetNumItems(), 0u);

    // A user-made set owns its rounds; null inserts a copy of "Template".
    CRoundSetUserMade made;
    made.ResetToDefault();
    made.CreateStartingTemplate();
    ASSERT_EQ(made.GetNumItems(), 10u);
    EXPECT_NE(made.GetRound(0), made.GetRound(1));
    EXPECT_NE(made.GetRound(0), CRoundList::Instance().GetObject(uint32_t(CRoundList::Instance().Find("Template"))));
    CBrickLayout* mine = new CBrickLayout;
    mine->ResetToDefault();
    mine->SetDisplayName("Mine");
    made.Insert(1, mine);
    made.Insert(50, nullptr);
    EXPECT_EQ(made.GetNumItems(), 12u);
    EXPECT_EQ(made.GetRound(1), mine);
    made.Swap(0, 1);
    EXPECT_EQ(made.GetRound(0), mine);
    made.Delete(12);                                        // past the end: nothing
    EXPECT_EQ(made.GetNumItems(), 12u);
    made.Delete(0);
    EXPECT_EQ(made.GetNumItems(), 11u);
    EXPECT_EQ(Names(&made).find("Mine"), std::string::npos);
}

TEST_F(RoundSetTest, UserMadeSetsAreCompressedUnlessTheFlagFileWasThereAtTheFirstQuestion) {
    ASSERT_TRUE(CFile::CreateFolderRecursive("./Rounds", kFileNativePath));
    for (bool flagFirst : {false, true}) {
        ForgetUserMadeSetsCompressionChoice();
        unlink("Plain Text Roundsets.txt");
        if (flagFirst)
            WriteBytes("Plain Text Roundsets.txt", "");
        CRoundSetUserMade* set = new CRoundSetUserMade;
        set->ResetToDefault();
        set->m_Author = "Ann";
        set->CreateStartingTemplate();
        const std::string name = flagFirst ? "./Rounds/Plain" : "./Rounds/Packed";
        m_pSets->AddObjectToList(set, name.c_str());
        ASSERT_TRUE(SaveObjectProperties(set)) << name;
        const std::string file = name.substr(2) + ".BrixelonDR";
        const std::string bytes = ReadBytes(file);
        EXPECT_EQ(bytes[0] == 1, !flagFirst) << file;       // a compression record
        if (flagFirst) {
            EXPECT_EQ(bytes.compare(0, 19, "CRoundSetUserMade\r\n"), 0);
        }
        // The flag file appearing later in the run changes nothing.
        WriteBytes("Plain Text Roundsets.txt", "");
        ASSERT_TRUE(SaveObjectProperties(set));
        EXPECT_EQ(ReadBytes(file)[0] == 1, !flagFirst) << file;
    }
    Rebuild();                                              // both read back, rounds and all
    for (const char* name : {"./Rounds/Packed", "./Rounds/Plain"}) {
        CRoundSet* read = m_pSets->GetObject(IndexOf(name));
        ASSERT_NE(read, nullptr) << name;
        EXPECT_EQ(read->GetClassInfo(), CRoundSetUserMade::SGetClassInfo());
        EXPECT_STREQ(read->m_Author.GetCharPtr(), "Ann");
        ASSERT_EQ(read->GetNumItems(), 10u) << name;
        EXPECT_STREQ(read->GetRound(9)->GetDisplayName().c_str(), "Template");
    }
}

// A user-made set is a player's or designer's own file, made with another
// installation's data perhaps: what its rounds name that this game lacks is
// left out with a warning, never ending the program, and the file keeps the
// names (it is not written back on reading). The game's own sets stay strict.
TEST_F(RoundSetTest, AUserMadeSetNamingWhatTheGameLacksLoadsWithAWarningAndKeepsItsFile) {
    const std::string borrowed = "\t\tRound=CBrickLayout\r\n\t\t{\r\n\t\t\tDisplay Name=Borrowed\r\n"
                                 "\t\t\tAuthor=Ann\r\n\t\t\tAutomatic Power Ups=Array\r\n\t\t\t{\r\n"
                                 "\t\t\t\tItem Count=2\r\n\t\t\t\tAutomatic=Big Gun\r\n"
                                 "\t\t\t\tAutomatic=Big Gun\r\n\t\t\t}\r\n\t\t}\r\n";
    const std::string text = UserSet("\t\tItem Count=2\r\n" + borrowed + Embedded("Own", "Ann", ""),
                                     "\tDisplay Name=Lagoon\r\n");
    WriteBytes("Rounds/Lagoon.BrixelonDR", text);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run ? "read again in a new run" : "first read");
        Rebuild();
        CKeptNotices notices;
        CRoundSet* set = m_pSets->GetObject(IndexOf("./Rounds/Lagoon"));
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(Names(set), "Borrowed,Own");
        ASSERT_EQ(notices.m_Warnings.size(), 1u);
        EXPECT_EQ(notices.m_Warnings[0], "The round set \"Lagoon\" names what this game does not have: \"Big Gun\" "
                                         "(PowerUp). Its rounds do without them.");
        EXPECT_EQ(ReadBytes("Rounds/Lagoon.BrixelonDR"), text);    // neither compressed nor stripped
    }

    // A set without such names is read without a word (the player's sets are
    // all read as they are listed: the one with such names goes first).
    std::remove("Rounds/Lagoon.BrixelonDR");
    WriteBytes("Rounds/Plain.BrixelonDR", UserSet(Embedded("Own", "Ann", "")));
    Rebuild();
    CKeptNotices notices;
    ASSERT_NE(m_pSets->GetObject(IndexOf("./Rounds/Plain")), nullptr);
    EXPECT_TRUE(notices.m_Warnings.empty());

    // A set of the game's round files still needs every one of them.
    WriteBytes("Resources/Round Sets/Gone.BrixelonDR", ShippedSet({"Rounds/Reef", "Rounds/Gone"}));
    ForgetFolderListings();
    Rebuild();
    EXPECT_EXIT(m_pSets->GetObject(IndexOf("Round Sets/Gone")), testing::ExitedWithCode(255), "Rounds/Gone");
}
