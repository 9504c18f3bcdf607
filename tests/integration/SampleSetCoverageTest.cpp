// The sample round set and the standard set (the rounds of "Deep Realms") each
// use every kind the game has: every brick kind, brick plug-in and scripted
// action in their rounds; every power-up in the draw of their rounds, with
// every power-up kind, ball plug-in and gun behind them; every ambient creature
// generator in the themes of their rounds. The kinds are read from the class
// registry, so a kind added to the game and to no round of a set is named.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "backgrounds/BackgroundDefinitionList.h"
#include "backgrounds/SpriteAIBackground.h"
#include "bricks/Action.h"
#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickPlugIn.h"
#include "objects/ClassInfo.h"
#include "objects/ListProperty.h"
#include "playfield/BallPlugIn.h"
#include "playfield/PowerUpBase.h"
#include "playfield/PowerUpTypeArray.h"
#include "playfield/ShipAccessory.h"
#include "tests/integration/SampleRoundSet.h"
#include "tests/integration/ShippedGame.h"

using namespace Integration;

namespace {

// The classes of every object met in a tree, and the power-ups it gives at a round's start.
class CClassesUsed : public CPropertyTreeSearchCallBack {
public:
    void ProcessObject(CObject* object) override { m_Names.insert(object->GetClassInfo()->GetName()); }
    void ProcessListIndexProperty(unsigned index, const CListPropertyABC* property, const CInstanceData* data) override {
        const CVirtualArray* list = property->GetList(data);
        if (list == &CPowerUpTypeArray::Instance() && std::string(property->GetName()).find("Automatic") != std::string::npos &&
            index < list->GetNumItems())
            m_Automatic.insert(list->GetString(index));
    }
    std::set<std::string> m_Names;
    std::set<std::string> m_Automatic;
};

// Every class of the family that can be made.
std::set<std::string> KindsOf(const CClassInfo* base) {
    std::set<std::string> kinds;
    const CClassInfoList& classes = GetClassInfoList();
    for (uint32_t i = 0; i < classes.GetNumItems(); ++i) {
        const CClassInfo* info = classes.GetClassInfo3(i);
        if (info && !info->IsAbstract() && info->IsA(base))
            kinds.insert(info->GetName());
    }
    return kinds;
}

class SampleSetCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite()    { s_pGame = new CShippedGame; }
    static void TearDownTestSuite() { delete s_pGame; s_pGame = nullptr; }

    static CShippedGame* s_pGame;
};

CShippedGame* SampleSetCoverage::s_pGame = nullptr;

// The set of the folder's rounds uses every kind; a miss names the kind and the set.
void ExpectEveryKindUsed(const char* folder, uint32_t leastRounds, uint32_t leastBricksInTheDensest) {
    CSampleRoundSet set;
    set.Gather(folder);
    ASSERT_GE(set.m_Set.GetNumItems(), leastRounds) << folder;
    CClassesUsed rounds, powerUps, themes;
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    std::set<std::string> drawn;                    // the power-ups a round may release
    uint32_t densest = 0;
    for (uint32_t r = 0; r < set.m_Set.GetNumItems(); ++r) {
        CBrickLayout* round = set.m_Set.GetRound(r);
        round->SearchPropertyTree(&rounds);
        densest = std::max(densest, round->GetNumBricks());
        round->ResetPowerUpWeightsToDefault();
        for (uint32_t t = 1; t < types.GetNumItems(); ++t)
            if (round->GetPowerUpWeight(t) > 0)
                drawn.insert(types.GetString(t));
        if (CBackgroundDefinition* theme = CBackgroundDefinitionList::Instance().GetObject(round->GetBackgroundType()))
            theme->SearchPropertyTree(&themes);
    }
    EXPECT_GE(densest, leastBricksInTheDensest) << "no dense round in " << folder;
    drawn.insert(rounds.m_Automatic.begin(), rounds.m_Automatic.end());
    for (uint32_t t = 1; t < types.GetNumItems(); ++t) {
        EXPECT_TRUE(drawn.count(types.GetString(t)))
            << "power-up \"" << types.GetString(t) << "\" is in the draw of no round of " << folder;
        if (drawn.count(types.GetString(t)))
            types.GetObject(t)->SearchPropertyTree(&powerUps);
    }

    // What puts each family into play, and the kinds that come into play only by another's doing.
    struct CFamily {
        const char*             m_Family;
        const CClassInfo*       m_pBase;
        const CClassesUsed*     m_pUsedBy;
        std::set<std::string>   m_ByOthers;
    };
    const CFamily families[] = {
        {"brick kind", CBrickBase::SGetClassInfo(), &rounds, {}},
        // The acid ball puts its plug-in on the bricks it infects; a change area on the bricks it changes.
        {"brick plug-in", CBrickPlugIn::SGetClassInfo(), &rounds, {"CBrickPlugAcid", "CBrickPlugInChangeSelfAfterDelay"}},
        {"scripted action", CAction::SGetClassInfo(), &rounds, {}},
        // The "!None" item is a plain power-up base: no power-up.
        {"power-up kind", CPowerUpBase::SGetClassInfo(), &powerUps, {"CPowerUpBase"}},
        // The special balls' common base is no ball of its own; a starfish brick gives the ball its starfish.
        {"ball plug-in", CBallPlugIn::SGetClassInfo(), &powerUps, {"CBallPlugInType1", "CBallPlugInStarFish"}},
        {"gun", CShipAccessory::SGetClassInfo(), &powerUps, {}},
        // The rising power-up names are the power-ups' own, not a theme's.
        {"ambient creature generator", CSpriteAIBackground::SGetClassInfo(), &themes, {"CPrintPowerUpTextAI"}},
    };
    for (const CFamily& family : families) {
        std::string covered;
        for (const std::string& kind : KindsOf(family.m_pBase)) {
            if (family.m_ByOthers.count(kind))
                continue;
            if (family.m_pUsedBy->m_Names.count(kind))
                covered += " " + kind;
            else
                ADD_FAILURE() << "the " << family.m_Family << " " << kind << " is used by no round of " << folder;
        }
        printf("%s %s:%s\n", folder, family.m_Family, covered.c_str());
    }
}

TEST_F(SampleSetCoverage, EveryKindOfTheGameIsUsedByTheSampleRounds) {
    ExpectEveryKindUsed(CSampleRoundSet::kFolder, 10, 300);
}

TEST_F(SampleSetCoverage, EveryKindOfTheGameIsUsedByTheStandardSetsRounds) {
    ExpectEveryKindUsed(CSampleRoundSet::kDeepRealms, 30, 200);
}

} // namespace
