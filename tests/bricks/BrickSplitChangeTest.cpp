// Splitters and change-area bricks in a headless playfield over the shipped
// styles: a splitter hit by a real ball gives way to its children (at once,
// or after its splitting animation), a change area hands its neighbours
// change plug-ins timed by their distance (or fuses), and a changed brick
// keeps its name, place and remaining plug-ins, the old one deleted by the
// list after its pass (checked under the address sanitizer).

#include <gtest/gtest.h>

#include "bricks/BrickSplitChange.h"
#include "bricks/BrickStarfish.h"
#include "tests/common/BrickKindFixtures.h"

using namespace BrickKindFixtures;

namespace {

class BrickSplitChange : public BrickKindWorld {
protected:
    // The base teardown runs first. Then the styles are reloaded, because the tests below edit the
    // shared splitter style in place (no splitting sequence, a drift, no children). Without the
    // reload, later tests would inherit those edits.
    void TearDown() override {
        BrickKindWorld::TearDown();
        CBrickStyleSheetArray::Instance().UnloadAllItems();     // the files' own values again
    }
    CBrickStyleSheetSplitN* SplitterStyle() {
        // Returns null when the named style is not a splitter style, which the callers assert
        // against.
        return TemplateSafeCast<CBrickStyleSheetSplitN>(
            CBrickStyleSheetArray::Instance().GetObject(m_Data.Style("Common/Splitter")));
    }
    // The live bricks of the list other than the one kept for the round.
    std::vector<CBrickBase*> Bricks() const {
        // The list is walked through m_pNext, so the result keeps list order. The tests rely on
        // that order when they read children[0] as the left child.
        std::vector<CBrickBase*> bricks;
        for (CSprite* s = m_Playfield.GetBrickList()->GetFirst(); s; s = s->m_pNext)
            if (!s->IsDead() && s->m_Position.x < 500 && TemplateSafeCast<CBrickBase>(s->GetFirstAI()))
                bricks.push_back(static_cast<CBrickBase*>(s->GetFirstAI()));
        return bricks;
    }
    // Walks the targets of the brick's root simultaneous plug-in and returns the nth
    // change-after-delay plug-in, counting from 0. nth is counted down only on matching targets,
    // so other plug-ins do not shift the count. Returns null when there are too few matches.
    static CBrickPlugInChangeSelfAfterDelay* ChangeOf(CBrickBase* brick, uint32_t nth = 0) {
        CBrickPlugInSimultaneous* root = brick->GetPlugIns();
        for (uint32_t i = 0; i < root->GetTotalNumberOfTargets(); ++i)
            if (CBrickPlugInChangeSelfAfterDelay* change = TemplateSafeCast<CBrickPlugInChangeSelfAfterDelay>(root->GetTarget(i)))
                if (nth-- == 0)
                    return change;
        return nullptr;
    }
};

// ---------------------------------------------------------------------------
// The splitter

TEST_F(BrickSplitChange, ASplitterWithoutAnAnimationGivesWayToItsChildrenInTheFrameItIsHit) {
    KeepTheRoundGoing();
    CBrickStyleSheetSplitN* style = SplitterStyle();
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->GetNumChildren(), 2u);
    // With the splitting sequence set to 0, the split happens in the same frame as the hit.
    style->SetSplittingSeq(0);
    // Only child 0 is given a drift, so the test can see its velocity and its later movement.
    style->GetChild(0)->SetDriftVelocity(CFPoint(-30, 0));
    CBrickSplitN* splitter = At<CBrickSplitN>("Common/Splitter", 300, 200);
    // A real ball starts 100 below the splitter and moves up at 6 per frame.
    Ball(300, 300, 0, -6);
    const std::vector<int> gone = FramesGone({splitter}, 60);
    // A positive entry means the splitter went within the 60 frames.
    ASSERT_GT(gone[0], 0);
    const std::vector<CBrickBase*> children = Bricks();
    ASSERT_EQ(children.size(), 2u);                         // in the same frame
    EXPECT_TRUE(children[0]->IsA(CBrickNormal::SGetClassInfo()));
    EXPECT_EQ(children[0]->GetOwnerSprite()->m_Position.x, 280.0f);     // 20 left
    EXPECT_EQ(children[0]->GetOwnerSprite()->m_Position.y, 200.0f);
    // The second child lies 20 to the right of the splitter's 300.
    EXPECT_EQ(children[1]->GetOwnerSprite()->m_Position.x, 320.0f);
    EXPECT_EQ(children[0]->GetVelocity().x, -30.0f);
    // One more frame at a drift of -30 must move child 0 left of 280.
    Run(1);
    EXPECT_LT(children[0]->GetOwnerSprite()->m_Position.x, 280.0f);     // drifting left
    EXPECT_EQ(m_Data.Starts("Pop Brick.wav"), 1);           // "Split Sound"
}

TEST_F(BrickSplitChange, ASplittingAnimationPlaysOutBeforeTheChildrenCome) {
    KeepTheRoundGoing();
    KeepABallInPlay();
    CBrickSplitN* splitter = At<CBrickSplitN>("Common/Splitter", 300, 200);
    // The hit comes from the fixture's hitter rather than a ball, and it only starts the splitting
    // state; the brick is not yet destroyed.
    EXPECT_TRUE(splitter->WasHit(&m_Hitter, CFPoint(0, 1)));
    EXPECT_EQ(splitter->GetState(), uint32_t(CBrickSplitN::kSplitting));
    EXPECT_FALSE(splitter->IsDestroyed());
    // The parameters are a null first field and 0 for m_NoEffects.
    CBrickBase::CDestroyParams params = {nullptr, 0};
    EXPECT_FALSE(splitter->Destroy(&params));               // blasts and hits wait too
    const CSequence* splitting = DefaultSequenceList.GetObject("Sequences/Splitting");
    // The sequence only has to exist. The frame count expected below comes from its 4 frames at 12
    // a second: 60 × 4 / 12 = 20 updates, with a tolerance of 5.
    ASSERT_NE(splitting, nullptr);
    int frames = 0;
    // The 600-frame bound makes a splitter stuck in kSplitting fail the check instead of hanging
    // the test.
    while (splitter->GetState() == CBrickSplitN::kSplitting && frames < 600) {
        Run(1);
        ++frames;
    }
    // 4 frames at 12 a second: a third of a second, the last frame reached at 15 updates.
    EXPECT_NEAR(frames, 60 * 4 / 12, 5);
    EXPECT_EQ(Bricks().size(), 1u);                         // ready, not yet split
    // The children arrive one update after the state leaves kSplitting, not in the same update.
    Run(1);
    EXPECT_EQ(Bricks().size(), 2u);
}

TEST_F(BrickSplitChange, ASplitterWithoutChildrenSimplyGoes) {
    KeepTheRoundGoing();
    KeepABallInPlay();
    CBrickStyleSheetSplitN* style = SplitterStyle();
    style->SetSplittingSeq(0);
    // With no animation and no children, the hit destroys the splitter at once and nothing takes
    // its place.
    style->DestroyAllChildren();
    CBrickSplitN* splitter = At<CBrickSplitN>("Common/Splitter", 300, 200);
    EXPECT_TRUE(splitter->WasHit(&m_Hitter, CFPoint(0, 1)));
    EXPECT_TRUE(splitter->IsDestroyed());
    Run(1);
    EXPECT_TRUE(Bricks().empty());
}

TEST_F(BrickSplitChange, TheSplitterStyleHasItsOwnOutlines) {
    // A default-constructed style does not depend on the loaded files. Its grid is an 80 × 80
    // square around the origin and it has no children.
    CBrickStyleSheetSplitN fresh;
    const CFPoint origin(0, 0);
    CRect bounds;
    fresh.GetCollisionPolygon().GetBounds(&origin, &bounds);
    EXPECT_EQ(bounds, CRect(-40, -22, 40, 22));             // 39.5 rounded away from zero
    fresh.GetGridPolygon().GetBounds(&origin, &bounds);
    EXPECT_EQ(bounds, CRect(-40, -40, 40, 40));
    EXPECT_EQ(fresh.GetNumChildren(), 0u);
}

// ---------------------------------------------------------------------------
// The change-area brick

TEST_F(BrickSplitChange, NeighboursChangeLaterTheFurtherTheyLie) {
    KeepTheRoundGoing();
    CBrickChangeArea* area = At<CBrickChangeArea>("Common/Change Area", 300, 200);
    // The "Indestructible" style yields a CBrickNearlyIndestructible brick, as checked at the end.
    area->SetChangeToBrickStyle(m_Data.Style("Common/Indestructible"));
    CBrickBase* at30 = At<CBrickNormal>("Common/Normal", 330, 200);
    CBrickBase* at60 = At<CBrickNormal>("Common/Normal", 300, 140);
    // At30 is 30 away, at60 is 60 away and at61 is 61 away. The reach includes 60 but not 61, and
    // the splitter 30 away is passed over by kind, not by distance.
    CBrickBase* at61 = At<CBrickNormal>("Common/Normal", 239, 200);
    CBrickBase* splitter = At<CBrickSplitN>("Common/Splitter", 270, 200);     // never changed
    Ball(300, 300, 0, -6);
    const std::vector<int> gone = FramesGone({area}, 60);
    ASSERT_GT(gone[0], 0);
    ASSERT_NE(ChangeOf(at30), nullptr);
    EXPECT_EQ(ChangeOf(at30)->GetUpdatesUntilChange(), 8u);     // 0.125 s: 7.5 rounded
    ASSERT_NE(ChangeOf(at60), nullptr);
    // Twice the distance gives twice the delay: 0.25 s, which is 15 updates.
    EXPECT_EQ(ChangeOf(at60)->GetUpdatesUntilChange(), 15u);
    EXPECT_EQ(ChangeOf(at61), nullptr);
    EXPECT_EQ(ChangeOf(splitter), nullptr);
    // The position is kept because the change replaces the brick object, so the new brick can only
    // be found by its place.
    const CFPoint place = at30->GetOwnerSprite()->m_Position;
    // Eight updates reach the first change, which is due after 8.
    Run(8);
    std::vector<CBrickBase*> changed;
    for (CSprite* s = m_Playfield.GetBrickList()->GetFirst(); s; s = s->m_pNext)
        if (s->m_Position.x == place.x && s->m_Position.y == place.y && !s->IsDead())
            changed.push_back(static_cast<CBrickBase*>(s->GetFirstAI()));
    // Exactly one live sprite at that place means the old brick is dead and its replacement is in
    // the list.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(changed[0]->IsA(CBrickNearlyIndestructible::SGetClassInfo()));
}

TEST_F(BrickSplitChange, WithoutATargetStyleTheNeighboursAreFusedInAWave) {
    CBrickChangeArea* area = At<CBrickChangeArea>("Common/Change Area", 300, 200);
    CBrickBase* at30 = At<CBrickNormal>("Common/Normal", 330, 200);
    CBrickBase* at60 = At<CBrickNormal>("Common/Normal", 300, 140);
    CBrickBase* centre = At<CBrickNormal>("Common/Normal", 300, 200);
    // m_NoEffects is passed as 1 to show that Destroy clears it.
    CBrickBase::CDestroyParams params = {nullptr, 1};
    EXPECT_TRUE(area->Destroy(&params));
    EXPECT_EQ(params.m_NoEffects, 0u);                      // the effects always play
    // The fuse truncates 7.5 to 7, where the change plug-in above rounds the same delay to 8.
    EXPECT_EQ(at30->GetFuse(), 7u);                         // 0.125 s, truncated
    EXPECT_EQ(at60->GetFuse(), 15u);
    // The brick at distance 0 still gets the minimum fuse rather than none.
    EXPECT_EQ(centre->GetFuse(), 1u);                       // at least one frame
    // Without a target style, neighbours get only fuses and no change plug-in.
    EXPECT_EQ(ChangeOf(at30), nullptr);
}

TEST_F(BrickSplitChange, AChangeAreaLooksLikeItsTarget) {
    CBrickChangeArea* area = At<CBrickChangeArea>("Common/Change Area", 300, 200);
    CLayeredSprite* sprite = static_cast<CLayeredSprite*>(area->GetOwnerSprite());
    ASSERT_EQ(sprite->GetNumLayers(), 2u);                  // its look and its overlay
    EXPECT_EQ(sprite->GetLayer(1)->m_pSequence, DefaultSequenceList.GetObject("Sequences/Change Overlay"));
    // The placed area is cleared so that only the hand-built one remains.
    m_Playfield.DestryAllSprites();
    CBrickChangeArea* dressed = new CBrickChangeArea;
    ASSERT_TRUE(dressed->UseThisStyleSheet(m_Data.Style("Common/Change Area")));
    // The target style is set before Initialize, which is the order under which layer 0 must show
    // the target's steel sequence.
    dressed->SetChangeToBrickStyle(m_Data.Style("Common/Indestructible"));
    CLayeredSprite* look = new CLayeredSprite;
    dressed->Initialize(look);
    m_Playfield.GetBrickList()->Add(look);
    EXPECT_EQ(look->GetLayer(0)->m_pSequence, DefaultSequenceList.GetObject("Sequences/Brick Steel"));
}

// The changes are due at 5 and 10 updates (5/60 s and 10/60 s). The first turns the brick to steel
// and the second turns it back to red.
TEST_F(BrickSplitChange, AChangedBrickKeepsItsNameAndRemainingPlugIns) {
    KeepTheRoundGoing();
    KeepABallInPlay();
    CBrickBase* brick = At<CBrickNormal>("Common/Normal", 300, 200);
    brick->SetScriptingName("Gate");
    CBrickPlugInStarFish* starfish = new CBrickPlugInStarFish;
    starfish->ResetToDefault();
    starfish->SetType(CBrickPlugInStarFish::kJustAnEffect);
    brick->GetPlugIns()->AddPlugIn(starfish);
    const uint32_t steel = m_Data.Style("Common/Indestructible");
    const uint32_t red = m_Data.Style("Common/Normal");
    brick->GetPlugIns()->AddPlugIn(CBrickPlugInChangeSelfAfterDelay::Create(5.0f / 60.0f, steel));
    brick->GetPlugIns()->AddPlugIn(CBrickPlugInChangeSelfAfterDelay::Create(10.0f / 60.0f, red));
    const CFPoint position = brick->GetBrickPosition();
    // Finds the live brick at x 300, whichever object currently holds that place.
    auto current = [this]() -> CBrickBase* {
        for (CSprite* s = m_Playfield.GetBrickList()->GetFirst(); s; s = s->m_pNext)
            if (s->m_Position.x == 300 && !s->IsDead())
                return static_cast<CBrickBase*>(s->GetFirstAI());
        return nullptr;
    };
    // Six updates pass the first change at 5 but not the second at 10.
    Run(6);
    CBrickBase* first = current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsA(CBrickNearlyIndestructible::SGetClassInfo()));
    EXPECT_STREQ(first->GetScriptingName().GetCharPtr(), "Gate");
    EXPECT_EQ(first->GetBrickPosition().x, position.x);
    EXPECT_EQ(first->GetOwnerSprite()->m_Position.y, 200.0f);
    EXPECT_EQ(first->GetPlugIns()->GetTotalNumberOfTargets(), 2u);  // the starfish and the second change
    EXPECT_NE(TemplateSafeCast<CBrickPlugInStarFish>(first->GetPlugIns()->GetTarget(0)), nullptr);
    ASSERT_NE(ChangeOf(first), nullptr);
    // The starfish now reports the new brick as its owner, so the plug-ins were moved over, not
    // left on the old brick.
    EXPECT_EQ(first->GetPlugIns()->GetTarget(0)->GetBrick(), first);   // attached to the new brick
    // Twelve updates in all pass the second change at 10.
    Run(6);                                                 // the second change, still pending, fires later
    CBrickBase* second = current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->IsA(CBrickNormal::SGetClassInfo()));
    EXPECT_FALSE(second->IsA(CBrickNearlyIndestructible::SGetClassInfo()));
    EXPECT_STREQ(second->GetScriptingName().GetCharPtr(), "Gate");
    // Only the starfish remains, because each change plug-in is used up when it fires.
    EXPECT_EQ(second->GetPlugIns()->GetTotalNumberOfTargets(), 1u);
    // A count of 2 means neither replaced brick is still in the list.
    EXPECT_EQ(m_Playfield.GetBrickList()->GetNum(), 2u);    // the old ones deleted by the list
}
}  // namespace
