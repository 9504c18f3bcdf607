// The round checks over rounds built here from the shipped style sheets and
// brick kinds: one table of broken rounds, each with the ring counter's and
// the bad-brick counter's verdict and exact text.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bricks/BrickBallMakers.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickExplosive.h"
#include "bricks/BrickFactory.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickPathPolygon.h"
#include "bricks/BrickPlugInMovement.h"
#include "bricks/BrickSplitChange.h"
#include "bricks/BrickStarfish.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/ScriptPosition.h"
#include "editors/RoundValidation.h"
#include "framework/Polygon2D.h"
#include "objects/ClassInfo.h"
#include "tests/common/BrickSampleData.h"
#include "tests/common/ObjectText.h"

namespace {

// A round of the given English name, with a few bytes of thumbnail or none.
CBrickLayout* NewRound(const char* name, bool thumbnail = true) {
    // The round is built by reading ASCII text, not by setting fields: a CBrickLayout block with a
    // Display Name line and, when thumbnail is true, a Compressed Thumbnail entry of four bytes.
    // Passing false is how the table produces "Thumbnail image missing".
    CBrickLayout* round = new CBrickLayout;
    std::string text = std::string("CBrickLayout\r\n{\r\n\tDisplay Name=") + name + "\r\n";
    if (thumbnail)
        text += "\tCompressed Thumbnail=4 bytes of binary in ASCII esc\r\n\t{\r\n\t\tJPEG\r\n\t}\r\n";
    text += "}\r\n";
    // A parse failure is only recorded as a test failure. The round is still returned and
    // evaluated.
    EXPECT_TRUE(ReadAsciiText(round, text));
    return round;
}

// The builders are public because the table's lambdas are not members: each lambda gets the
// fixture as a parameter and calls through it.
class RoundValidation : public ::testing::Test {
public:                                                 // the table's builders call these
    // A brick of the style's kind, bound to it, at (x, y) of the layout, added to the round.
    CBrickBase* Add(CBrickLayout* round, const char* style, float x = 100.0f, float y = 100.0f) {
        // m_Data turns the style name into an index into the shared style-sheet array. The brick's
        // class comes from that sheet, so "Common/Factory" yields a brick the table can cast to
        // CBrickFactory, and "Common/Exploder" one it can cast to CBrickBasicDestructible.
        const uint32_t index = m_Data.Style(style);
        CBrickStyleSheet* sheet = CBrickStyleSheetArray::Instance().GetObject(index);
        EXPECT_NE(sheet, nullptr) << style;
        CBrickBase* brick = static_cast<CBrickBase*>(sheet->GetBrickClass()->New(__FILE__, __LINE__));
        // The brick must accept the sheet it was made from. A refusal is recorded, and the brick
        // is still positioned and added.
        EXPECT_TRUE(brick->UseThisStyleSheet(index)) << style;
        brick->SetBrickPosition(CFPoint(x, y));
        // The tests delete only the round at the end of each case, never the brick returned here.
        round->AddBrick(brick);
        return brick;
    }
    // Places count "Coin" bricks 40 units apart along y = 50. With count 5 they sit at x = 0, 40,
    // 80, 120 and 160, and each is a placed ring for the ring counter.
    void Rings(CBrickLayout* round, int count) {
        for (int i = 0; i < count; ++i)
            Add(round, "Coin", 40.0f * float(i), 50.0f);
    }
    CBrickBase* Changer(CBrickLayout* round, const char* target) {
        CBrickBase* changer = Add(round, "Common/Change Area");
        changer->SetPropertyFromAscii("Change To Brick Style", target, nullptr);
        return changer;
    }
    // An exploder or floating ball low on the playfield.
    void Low(CBrickLayout* round, const char* style, float y, bool spawned, bool breaksOnShip) {
        CBrickBasicDestructible* brick = static_cast<CBrickBasicDestructible*>(Add(round, style, 300.0f, y));
        brick->SetSpawnedByBrickLayer(spawned);
        brick->SetShouldBeDestroyedIfHitByPlayerShip(breaksOnShip);
    }
    // Each call also adds a "Common/Normal" brick to carry the plug-in, which produces no finding
    // by itself. The type and image pair decides the appearance finding, and kActualStarfish ones
    // are counted against the goals.
    void Starfish(CBrickLayout* round, uint32_t type, const char* image) {
        CBrickPlugInStarFish* starfish = new CBrickPlugInStarFish;
        starfish->SetType(type);
        starfish->SetPropertyFromAscii("Image", image, nullptr);
        Add(round, "Common/Normal")->GetPlugIns()->AddPlugIn(starfish);
    }

    // m_Data maps style names to sheet indices, for Add and for the factory lambdas that choose
    // what a factory generates.
    CBrickSampleData m_Data;
};

// One row of the table: a name for the trace, then a builder returning a new round that the loop
// deletes. The rest is the ring counter's expected pass, text and more-than-five flag, then the
// bad-brick counter's pass and text. An empty bricks text means no finding.
struct CCase {
    const char*                          m_Name;
    std::function<CBrickLayout*(RoundValidation*)> m_Build;
    bool                                 m_RingsPass;
    const char*                          m_RingsText;
    bool                                 m_MoreThan5;
    bool                                 m_BricksPass;
    const char*                          m_BricksText;
};

} // namespace

TEST_F(RoundValidation, BrokenRoundsReportTheirFindingsInOrder) {
    // The loop passes t into each builder, so the lambdas need no captures.
    RoundValidation* t = this;
    const std::vector<CCase> cases = {
        {"two rings show just the digit",
         [](RoundValidation* t) { CBrickLayout* r = NewRound("Reef"); t->Rings(r, 2); return r; },
         false, "2", false, true, ""},
        {"four rings are too few",
         [](RoundValidation* t) { CBrickLayout* r = NewRound("Reef"); t->Rings(r, 4); return r; },
         false, "4", false, true, ""},
        {"five rings pass but are not more than five",
         [](RoundValidation* t) { CBrickLayout* r = NewRound("Reef"); t->Rings(r, 5); return r; },
         true, "5", false, true, ""},
        {"six rings are more than five",
         [](RoundValidation* t) { CBrickLayout* r = NewRound("Reef"); t->Rings(r, 6); return r; },
         true, "6", true, true, ""},
        {"one changer counts as more than five",
         [](RoundValidation* t) { CBrickLayout* r = NewRound("Reef"); t->Changer(r, "Coin"); return r; },
         true, "0 + ??? made by 1 changers", true, true, ""},
        {"placed, generated and changer rings run together",
         [](RoundValidation* t) {
             CBrickLayout* r = NewRound("Reef");
             t->Rings(r, 5);
             CBrickFactory* factory = static_cast<CBrickFactory*>(t->Add(r, "Common/Factory"));
             factory->SetStyleSheetToGenerate(t->m_Data.Style("Coin"));
             factory->SetStock(2);
             t->Changer(r, "Coin");
             return r;
         },
         true, "7(5 placed + 2 generated) + ??? made by 1 changers", true, true, ""},
        {"a stock as large as a file holds adds up without wrapping round to a few rings",
         [](RoundValidation* t) {
             // Three placed rings and two factories each holding 4294967295. The expected text
             // keeps generated at 4294967295 rather than their sum, and the total 3 + 4294967295 =
             // 4294967298 is past 32 bits instead of wrapping to a small count.
             CBrickLayout* r = NewRound("Reef");
             t->Rings(r, 3);
             for (int i = 0; i < 2; ++i) {
                 CBrickFactory* factory = static_cast<CBrickFactory*>(t->Add(r, "Common/Factory"));
                 factory->SetStyleSheetToGenerate(t->m_Data.Style("Coin"));
                 factory->SetStock(4294967295u);
             }
             return r;
         },
         true, "4294967298(3 placed + 4294967295 generated)", true, true, ""},
        {"a factory of other bricks makes no rings",
         [](RoundValidation* t) {
             // Only a factory generating the "Coin" style adds rings. A stock of 9 "Common/Normal"
             // bricks leaves the count at 0, so the ring check fails.
             CBrickLayout* r = NewRound("Reef");
             CBrickFactory* factory = static_cast<CBrickFactory*>(t->Add(r, "Common/Factory"));
             factory->SetStyleSheetToGenerate(t->m_Data.Style("Common/Normal"));
             factory->SetStock(9);
             return r;
         },
         false, "0", false, true, ""},
        {"only an exploder below 485 that the layer spawns and the ship breaks",
         [](RoundValidation* t) {
             // Of the four exploders, only the one at 485.5 that is both spawned by the layer and
             // broken by the ship counts, giving ":1". The one at exactly 485.0 does not count.
             CBrickLayout* r = NewRound("Reef");
             t->Low(r, "Common/Exploder", 485.0f, true, true);
             t->Low(r, "Common/Exploder", 485.5f, true, true);
             t->Low(r, "Common/Exploder", 485.5f, false, true);
             t->Low(r, "Common/Exploder", 485.5f, true, false);
             return r;
         },
         false, "0", false, false, "Collidable exploders near bottom:1"},
        {"a floating ball likewise",
         [](RoundValidation* t) {
             // The ball at 485.0 and the unspawned ball at 520 are not counted, leaving only the
             // spawned, ship-breakable ball at 520.
             CBrickLayout* r = NewRound("Reef");
             t->Low(r, "Common/Floating Ball", 485.0f, true, true);
             t->Low(r, "Common/Floating Ball", 520.0f, true, true);
             t->Low(r, "Common/Floating Ball", 520.0f, false, true);
             return r;
         },
         false, "0", false, false, "Collidable balls near bottom:1"},
        {"the unnamed round in any letter case",
         [](RoundValidation*) { return NewRound("UNNAMED round"); },
         false, "0", false, false, "Unnamed Round"},
        {"unnamed and without a thumbnail",
         [](RoundValidation*) { return NewRound("Unnamed Round", false); },
         false, "0", false, false, "Unnamed Round,Thumbnail image missing"},
        {"two starfish for three goals",
         [](RoundValidation* t) {
             // Three goals against two kActualStarfish plug-ins produce "Only 2 starfish for 3
             // goals". The two extra Normal bricks add nothing.
             CBrickLayout* r = NewRound("Reef");
             for (int i = 0; i < 3; ++i)
                 t->Add(r, "Common/Starfish Goal");
             t->Starfish(r, CBrickPlugInStarFish::kActualStarfish, "Sequences/Starfish1");
             t->Starfish(r, CBrickPlugInStarFish::kActualStarfish, "Sequences/Starfish1");
             return r;
         },
         false, "0", false, false, "Only 2 starfish for 3 goals"},
        {"a change area to no style",
         [](RoundValidation* t) { CBrickLayout* r = NewRound("Reef"); t->Changer(r, "!None"); return r; },
         false, "0", false, false, "change to invisible:1"},
        {"a change of self to no style at the root is allowed there",
         [](RoundValidation* t) {
             CBrickLayout* r = NewRound("Reef");
             // Attached directly to the brick's plug-ins, the change of self gives only "change
             // self to invisible:1", with no "Illegal change self" entry.
             t->Add(r, "Common/Normal")->GetPlugIns()->AddPlugIn(CBrickPlugInChangeSelfAfterDelay::Create(1.0f, 0));
             return r;
         },
         false, "0", false, false, "change self to invisible:1"},
        {"a nested change of self is counted twice",
         [](RoundValidation* t) {
             CBrickLayout* r = NewRound("Reef");
             // The same change of self placed as a step of a sequence is reported under both
             // entries, one each.
             CBrickPlugInSequence* nest = new CBrickPlugInSequence;
             nest->AddStep(CBrickPlugInChangeSelfAfterDelay::Create(1.0f, 0));
             t->Add(r, "Common/Normal")->GetPlugIns()->AddPlugIn(nest);
             return r;
         },
         false, "0", false, false, "change self to invisible:1,Illegal change self:1"},
        {"a path of one point is a bad reference, an unknown name is not",
         [](RoundValidation* t) {
             // The path named "Short Path" gets a one-point collision polygon.
             CBrickLayout* r = NewRound("Reef");
             CBrickBase* path = t->Add(r, "Path Polygon");
             path->SetScriptingName("Short Path");
             CPolygon2D onePoint;
             onePoint.AddPoint(0.0f, 0.0f, uint32_t(-1));
             path->SetCollisionPolygon(&onePoint);
             // Two walkers name paths. Only the one naming the one-point path is counted;
             // "Nowhere", which names no brick, is not a finding.
             for (const char* name : {"Short Path", "Nowhere"}) {
                 CBrickPlugInMoveAlongPath* walk = new CBrickPlugInMoveAlongPath;
                 walk->GetPath()->SetName(name);
                 t->Add(r, "Common/Normal")->GetPlugIns()->AddPlugIn(walk);
             }
             return r;
         },
         false, "0", false, false, "Bad Path Reference:1"},
        {"a blend between a named and an unnamed position",
         [](RoundValidation* t) {
             CBrickLayout* r = NewRound("Reef");
             // A named position blended with a brick-relative one is counted. The second blend,
             // with two named positions, is not, so the count is 1.
             CBrickPlugInBlendPositions* half = new CBrickPlugInBlendPositions;
             half->SetPoints(new CScriptPositionNamedObject, new CScriptPositionPointRelativeToBrickStartingPosition);
             t->Add(r, "Common/Normal")->GetPlugIns()->AddPlugIn(half);
             CBrickPlugInBlendPositions* both = new CBrickPlugInBlendPositions;
             both->SetPoints(new CScriptPositionNamedObject, new CScriptPositionNamedObject);
             t->Add(r, "Common/Normal")->GetPlugIns()->AddPlugIn(both);
             return r;
         },
         false, "0", false, false, "Mismatched blend position:1"},
        {"starfish pictures that do not match their type",
         [](RoundValidation* t) {
             CBrickLayout* r = NewRound("Reef");
             // Both are kJustAnEffect. Only the "Sequences/Starfish1" image is counted as
             // mismatched, which agrees with the fixed-order test, where that pair alone produces
             // the finding.
             t->Starfish(r, CBrickPlugInStarFish::kJustAnEffect, "Sequences/Starfish1");
             t->Starfish(r, CBrickPlugInStarFish::kJustAnEffect, "Sequences/Spark");
             return r;
         },
         false, "0", false, false, "Starfish Appearance Not Matching Behavior:1"},
        {"a clean round",
         [](RoundValidation* t) {
             // Five rings pass the ring check without exceeding five, and one goal with one actual
             // starfish leaves no bad-brick finding.
             CBrickLayout* r = NewRound("Reef");
             t->Rings(r, 5);
             t->Add(r, "Common/Normal");
             t->Add(r, "Common/Starfish Goal");
             t->Starfish(r, CBrickPlugInStarFish::kActualStarfish, "Sequences/Starfish1");
             return r;
         },
         true, "5", false, true, ""},
    };
    // Each case gets new counters and its own round. SCOPED_TRACE puts the case's name on any
    // failure inside the loop.
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CBrickLayout* round = c.m_Build(t);
        CRingCounter rings;
        rings.Evaluate(round);
        EXPECT_EQ(rings.GetResult(), c.m_RingsPass);
        EXPECT_STREQ(rings.GetText().GetCharPtr(), c.m_RingsText);
        EXPECT_EQ(rings.GetHasMoreThan5Rings(), c.m_MoreThan5);
        CBadBricksCounter bad;
        bad.Evaluate(round);
        EXPECT_EQ(bad.GetResult(), c.m_BricksPass);
        EXPECT_STREQ(bad.GetText().GetCharPtr(), c.m_BricksText);
        // Deleting the round here means the next case builds from nothing.
        delete round;
    }
}

TEST_F(RoundValidation, FindingsComeInTheirFixedOrder) {
    // The findings are added in a different order from the one the text lists. For example, the
    // change area comes last here but is reported first, and the name and thumbnail findings from
    // NewRound land in the middle.
    CBrickLayout* round = NewRound("unnamed ROUND", false);
    Starfish(round, CBrickPlugInStarFish::kJustAnEffect, "Sequences/Starfish1");
    Add(round, "Common/Starfish Goal");
    Low(round, "Common/Floating Ball", 500.0f, true, true);
    Low(round, "Common/Exploder", 500.0f, true, true);
    Changer(round, "!None");
    CBrickPlugInBlendPositions* half = new CBrickPlugInBlendPositions;
    // A named position paired with nullptr also counts as a mismatched blend.
    half->SetPoints(new CScriptPositionNamedObject, nullptr);
    Add(round, "Common/Normal")->GetPlugIns()->AddPlugIn(half);
    CBadBricksCounter bad;
    bad.Evaluate(round);
    EXPECT_FALSE(bad.GetResult());
    // Every finding is joined with a comma and no trailing separator, and each kind appears once
    // with its count.
    EXPECT_STREQ(bad.GetText().GetCharPtr(),
                 "change to invisible:1,Collidable exploders near bottom:1,Collidable balls near bottom:1,"
                 "Only 0 starfish for 1 goals,Unnamed Round,Thumbnail image missing,Mismatched blend position:1,"
                 "Starfish Appearance Not Matching Behavior:1");
    delete round;
}

TEST_F(RoundValidation, AnEvaluationStartsAfresh) {
    CBrickLayout* broken = NewRound("Unnamed Round", false);
    Rings(broken, 6);
    CBrickLayout* clean = NewRound("Reef");
    Rings(clean, 2);
    CRingCounter rings;
    CBadBricksCounter bad;
    // Both counters first see the round with six rings, an unnamed name and no thumbnail, then the
    // clean one. The results must show only the second round: "2", not more than five, and no
    // bad-brick text.
    rings.Evaluate(broken);
    bad.Evaluate(broken);
    rings.Evaluate(clean);
    bad.Evaluate(clean);
    EXPECT_STREQ(rings.GetText().GetCharPtr(), "2");
    EXPECT_FALSE(rings.GetHasMoreThan5Rings());
    EXPECT_TRUE(bad.GetResult());
    EXPECT_STREQ(bad.GetText().GetCharPtr(), "");
    delete broken;
    delete clean;
}
