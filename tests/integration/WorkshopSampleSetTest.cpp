// The sample of a set a designer makes in the game, "Workshop Sample": a
// user-made set shipped among the round sets, read through the game's own
// round-set list. It holds twelve rounds of its own, each as the level editor
// wants a round (five rings, nothing the bad-bricks check finds), the last
// without extra rings; the round-set editor lists them with no errors; and
// reading it leaves its file as it was (it holds what a save would write).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "bricks/BrickLayout.h"
#include "editors/RoundSetEditor.h"
#include "editors/RoundValidation.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "tests/editors/RoundSetEditorRows.h"
#include "tests/integration/ShippedGame.h"
#include "windows/ListBox.h"

using namespace Integration;

namespace {

const char kWorkshopSet[] = "Workshop Sample";
const std::string kWorkshopFile = std::string(BRIX_SOURCE_DIR) + "/data/Resources/Round Sets/Workshop Sample.BrixelonDR";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WorkshopSampleSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Before = ReadAll(kWorkshopFile);
        s_pGame = new CShippedGame;
    }
    static void TearDownTestSuite() {
        delete s_pGame;
        s_pGame = nullptr;
    }

    // The set as the game's list reads it.
    static CRoundSetUserMade* Workshop() {
        CRoundSetList* sets = CRoundSetList::Instance();
        const int index = sets->FindByFileName(CJString(kWorkshopSet));
        if (index < 0)
            return nullptr;
        return TemplateSafeCast<CRoundSetUserMade>(sets->GetObject(uint32_t(index)));
    }

    static CShippedGame* s_pGame;
    static std::string   s_Before;
};

CShippedGame* WorkshopSampleSet::s_pGame = nullptr;
std::string WorkshopSampleSet::s_Before;

TEST_F(WorkshopSampleSet, IsAUserMadeSetOfTwelveDistinctRoundsThatPassTheLevelEditorsChecks) {
    CRoundSetUserMade* set = Workshop();
    ASSERT_NE(set, nullptr) << "no user-made set \"" << kWorkshopSet << "\" among the round sets";
    EXPECT_STREQ(set->GetName().GetCharPtr(), kWorkshopSet);
    ASSERT_EQ(set->GetNumItems(), 12u);
    EXPECT_EQ(set->GetTotalRings(), 60u);
    std::set<std::string> names;
    for (uint32_t r = 0; r < set->GetNumItems(); ++r) {
        CBrickLayout* round = set->GetRound(r);
        ASSERT_NE(round, nullptr);
        const std::string name = round->GetDisplayName().GetEnglishString().GetCharPtr();
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "a round twice";
        EXPECT_EQ(set->GetParentObjectForRound(r), set);
        EXPECT_EQ(std::string(round->GetSource().GetCharPtr()), "Brixelon/Workshop Sample/" + std::to_string(r + 1));
        CRingCounter rings;
        rings.Evaluate(round);
        EXPECT_TRUE(rings.GetResult()) << rings.GetText().GetCharPtr();
        EXPECT_EQ(rings.GetPlaced() + rings.GetGenerated(), 5u) << rings.GetText().GetCharPtr();
        if (r + 1 == set->GetNumItems()) {
            EXPECT_FALSE(rings.GetHasMoreThan5Rings()) << "the last round has extra rings";
        }
        CBadBricksCounter bad;
        bad.Evaluate(round);
        EXPECT_TRUE(bad.GetResult()) << bad.GetText().GetCharPtr();
    }
    // Read through the list, which writes a designer's changed file back: nothing changed.
    EXPECT_TRUE(ReadAll(kWorkshopFile) == s_Before) << "reading the set rewrote its file";
}

TEST_F(WorkshopSampleSet, TheRoundSetEditorListsItsRoundsWithoutErrors) {
    CRoundSetUserMade* set = Workshop();
    ASSERT_NE(set, nullptr);
    CCountedSaves::Count(set);                          // its saves are counted, never written into data/
    CRoundSet* previous = CRoundSet::Active();
    CRoundSet::SetActive(set);
    CRoundSetEditorWindow* window = new CRoundSetEditorWindow(nullptr);
    const CTypedDynamicList<unsigned int>& rows = window->GetRows();
    ASSERT_EQ(rows.GetNumItems(), 12u);
    for (uint32_t i = 0; i < rows.GetNumItems(); ++i) {
        const CJString& row = rows.GetJString(i);
        SCOPED_TRACE(row.GetCharPtr());
        EXPECT_EQ(Column(row, 0), std::to_string(i + 1));
        EXPECT_EQ(Column(row, 2), set->GetRound(i)->GetDisplayName().GetEnglishString().GetCharPtr());
        EXPECT_EQ(Column(row, 4), "none");
    }
    EXPECT_EQ(window->GetList()->GetNumLines(), 12u);
    delete window;                                      // saves the set: counted, not written
    EXPECT_EQ(CCountedSaves::Saves(), 1);
    CRoundSet::SetActive(previous);
    CCountedSaves::Stop();
    EXPECT_TRUE(ReadAll(kWorkshopFile) == s_Before);
}

} // namespace
