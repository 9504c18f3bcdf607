// Brick scripts: the waits count the single-precision 1/60 themselves; the
// self-removal plug-ins destroy, destroy off screen or delete silently; the
// triggers run their actions on destruction, on hits (with the retrigger
// window) and at intervals; the actions run once, together, at random or in
// sequence, nest at most four deep and advance the sequences of named bricks.

#include "bricks/BrickPlugInScripting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bricks/Action.h"
#include "bricks/BrickDestructible.h"
#include "foundation/Rand.h"
#include "objects/Translator.h"
#include "bricks/BrickLayout.h"
#include "bricks/RoundList.h"
#include "tests/common/BrickFixtures.h"
#include "bricks/BrickLayer.h"
#include "tests/common/ObjectText.h"

using namespace BrickFixtures;

namespace {

// Records each run in a shared log under its tag; may run another action from inside.
std::vector<int>& Runs() {
    // A function-local static, so the log outlives actions that are deleted by their owners and is
    // shared by every test in this file; each test that reads it clears it first.
    static std::vector<int> runs;
    return runs;
}

// A test action that logs its tag, counts its own runs and can chain into another action. The loop
// test relies on CallExecute, rather than Execute, to stop a chain that leads back to itself after
// four runs.
class CCountAction : public CAction {
public:
    explicit CCountAction(int tag = 0) : m_Tag(tag) {}
    // Logs before chaining, so a nested run appears after its caller in the shared log.
    void Execute(CExecuteParams* params) override {
        Runs().push_back(m_Tag);
        ++m_Runs;
        if (m_pThen)
            m_pThen->CallExecute(params);
    }
    // Tells entries apart in the shared log. This matters when the action is owned and deleted by
    // a brick and m_Runs can no longer be read.
    int      m_Tag;
    // The per-instance count. It can only be read while the action is still alive.
    int      m_Runs = 0;
    // May point at the action itself. Nothing here deletes it.
    CAction* m_pThen = nullptr;                         // not owned
};

// Runs the action the given number of times, with freshly zeroed parameters each time, so no
// result carries over between runs.
void Execute(CAction* action, uint32_t times = 1) {
    for (uint32_t i = 0; i < times; ++i) {
        CAction::CExecuteParams params = {0};
        action->CallExecute(&params);
    }
}

// ---------------------------------------------------------------------------
// Waiting

TEST(BrickScripting, AWaitCountsTheStepItselfInSinglePrecision) {
    // The expected updates are not simply seconds times 60. Half a second ends on update 30, while
    // 1 s ends on 61 and 2 s on 121, so the cases pin the rounding of the float sum of 1/60 steps.
    // A zero wait ends on the first step.
    const struct { float seconds; uint32_t doneOn; } cases[] = {{2.0f, 121}, {1.0f, 61}, {0.5f, 30}, {0.0f, 1}};
    for (const auto& c : cases) {
        CBrickPlugInWaitXSeconds wait;
        wait.SetTimeToWait(c.seconds);
        Restart(&wait);
        // Starts at 1, so when the loop stops the value is the number of the Step call that first
        // returned true.
        uint32_t update = 1;
        // The 1000 cap keeps a wait that never ends from hanging the test. It then fails the
        // expectation with 1000.
        while (!Step(&wait) && update < 1000)
            ++update;
        EXPECT_EQ(update, c.doneOn) << c.seconds;
        EXPECT_TRUE(Step(&wait));                       // done until restarted
        Restart(&wait);
        // After a restart, only the zero wait is done on the very first step. Every other case
        // reports false again.
        EXPECT_EQ(Step(&wait), c.doneOn == 1);
    }
}

TEST(BrickScripting, OldFilesAndTheEditorNameTheWaits) {
    CBrickNormal brick;
    // The text names the wait by an older class name, CBrickPlugInWait. The expectations below
    // show that it is read as a CBrickPlugInWaitXSeconds with its time kept.
    ASSERT_TRUE(ReadAsciiText(&brick, "CBrickNormal\n{\n\tPlugIns=CBrickPlugInSimultaneous\n\t{\n"
                                      "\t\tSimultaneous PlugIns=Array\n\t\t{\n"
                                      "\t\t\tSimultaneous PlugIn=CBrickPlugInWait\n\t\t\t{\n\t\t\t\tTime To Wait=1.5\n\t\t\t}\n"
                                      "\t\t\tSimultaneous PlugIn=CBrickPlugInWaitForBrickToBeDestroyed\n\t\t\t{\n"
                                      "\t\t\t\tTrigger Brick Name=Gate\n\t\t\t}\n"
                                      "\t\t}\n\t}\n}\n"));
    // The simultaneous container read from the text exposes both nested plug-ins as targets 0 and
    // 1, in file order.
    ASSERT_EQ(brick.GetPlugIns()->GetTotalNumberOfTargets(), 2u);
    CBrickPlugInWaitXSeconds* wait = TemplateSafeCast<CBrickPlugInWaitXSeconds>(brick.GetPlugIns()->GetTarget(0));
    ASSERT_NE(wait, nullptr);
    CJString description;
    wait->GetDescription(description);
    EXPECT_STREQ(description.GetCharPtr(), "Wait 1.5 Seconds");
    CBrickPlugInWaitForBrickToBeDestroyed* forGate =
        TemplateSafeCast<CBrickPlugInWaitForBrickToBeDestroyed>(brick.GetPlugIns()->GetTarget(1));
    ASSERT_NE(forGate, nullptr);
    EXPECT_STREQ(forGate->GetTriggerBrick()->GetName().GetCharPtr(), "Gate");
    // Writing the brick back uses the current class name, not the one it was read with.
    const std::string text = AsciiText(brick);
    EXPECT_NE(text.find("CBrickPlugInWaitXSeconds"), std::string::npos) << text;

    CBrickPlugInTriggerActionEveryXSeconds every;
    // The default description shows a two-second wait.
    every.GetDescription(description);
    EXPECT_STREQ(description.GetCharPtr(), "Trigger Action Every 2 Sec.");
    // With no wait and a repeat limit, the description switches from a period to a count of runs.
    every.SetTimeToWait(0.0f);
    every.SetRepeatLimit(3);
    every.GetDescription(description);
    EXPECT_STREQ(description.GetCharPtr(), "Trigger Action 3 Times.");
}

// ---------------------------------------------------------------------------
// In a playfield

class BrickScript : public BrickWorld {
protected:
    // Places a red brick at the given point, names it for scripts and attaches its plug-in
    // container to it before any test adds plug-ins.
    CBrickNormal* Named(const char* name, float x = 100, float y = 100) {
        CBrickNormal* brick = Place<CBrickNormal>("Common/Normal", x, y);
        brick->SetScriptingName(name);
        brick->GetPlugIns()->AttachToBrick(brick);
        return brick;
    }
    // Updates only the brick list, not the whole playfield. This is the pass in which a destroyed
    // brick's sprite leaves the list.
    void Tick() { m_Playfield.GetBrickList()->Update(); }
};

// Refuses to be destroyed.
class CStubbornBrick : public CBrickNormal {
public:
    // Refuses every destruction request. The test below uses this to show that the destroyed
    // trigger depends on destruction actually happening.
    int DoDestroy(CDestroyParams*) override { return kDestroyRefused; }
};

TEST_F(BrickScript, AWaitForNamedBricksEndsTheUpdateAfterTheLastSpriteIsGone) {
    // The two names and the wait's name differ only in case. The expectations show that all three
    // match.
    CBrickNormal* first = Named("Gate", 100, 100);
    CBrickNormal* second = Named("gate", 200, 100);
    CBrickPlugInWaitForBrickToBeDestroyed wait;
    wait.GetTriggerBrick()->SetName("GATE");
    // Both named bricks stand, so the wait is not done.
    EXPECT_FALSE(Step(&wait));
    // Destroyed with no hitter and zero flags.
    CBrickBase::CDestroyParams destroy = {nullptr, 0};
    first->Destroy(&destroy);
    Tick();                                             // its sprite leaves the list
    EXPECT_FALSE(Step(&wait));                          // the other still stands
    second->Destroy(&destroy);
    EXPECT_FALSE(Step(&wait));                          // destroyed, but still in the list
    Tick();
    EXPECT_TRUE(Step(&wait));

    CBrickPlugInWaitForBrickToBeDestroyed unnamed;
    EXPECT_TRUE(Step(&unnamed));                        // an empty name: done at once
}

// Brick A destroys itself and brick B deletes itself, both on the first tick. The score and the
// count of destroyed bricks then separate the two kinds of removal.
TEST_F(BrickScript, SelfRemovalDestroysOrDeletes) {
    CBrickNormal* destroyed = Named("A");
    destroyed->GetPlugIns()->AddPlugIn(new CBrickPlugInDestroySelf);
    CBrickNormal* deleted = Named("B", 200, 100);
    CBrickPlugInTriggerActionWhenDestroyed* ears = new CBrickPlugInTriggerActionWhenDestroyed;
    // The destroyed trigger owns this action and goes away with brick B. That is why its runs are
    // checked through the shared log and not through m_Runs.
    CCountAction* heard = new CCountAction(7);          // the brick deletes it, so its runs go to the log
    ears->SetAction(heard);
    deleted->GetPlugIns()->AddPlugIn(ears);
    deleted->GetPlugIns()->AddPlugIn(new CBrickPlugInDeleteSelf);
    // Cleared here because the log is shared with earlier tests.
    Runs().clear();
    Tick();
    EXPECT_EQ(m_Game.m_Score, 10);                      // only the destroyed one scores
    EXPECT_EQ(m_Bricks.m_BricksDestroyed, 1);
    EXPECT_TRUE(Runs().empty());                        // deleted silently: no "BrickDestroyed"
    // The second tick removes both sprites from the list.
    Tick();
    EXPECT_EQ(LiveBricks(), 0u);
}

TEST_F(BrickScript, ARefusingBrickNeverRunsItsDestroyedAction) {
    // Attached by hand because this brick is not placed through Named.
    CStubbornBrick* brick = Place<CStubbornBrick>("Common/Normal", 100, 100);
    brick->GetPlugIns()->AttachToBrick(brick);
    CCountAction* action = new CCountAction;
    CBrickPlugInTriggerActionWhenDestroyed* trigger = new CBrickPlugInTriggerActionWhenDestroyed;
    trigger->SetAction(action);
    // Destroy-self is added before the trigger. Five ticks each ask for destruction, each is
    // refused, and so the trigger's action never runs.
    brick->GetPlugIns()->AddPlugIn(new CBrickPlugInDestroySelf);
    brick->GetPlugIns()->AddPlugIn(trigger);
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_FALSE(brick->IsDestroyed());
    EXPECT_EQ(action->m_Runs, 0);
}

TEST_F(BrickScript, OffScreenMeansOutsideTheField) {
    // The red brick's outline: the test reads it rather than assuming its size.
    CBrickNormal* probe = Named("probe", 300, 300);
    CRect bounds;
    // Measures the red brick's collision bounds at (300, 300). The offsets dx and dy from its
    // position to the bounds' top-left let each case place the outline's corner exactly.
    probe->GetOwnerSprite()->GetCollisionPolygon()->GetBounds(&probe->GetOwnerSprite()->m_Position, &bounds);
    const float dx = probe->GetOwnerSprite()->m_Position.x - float(bounds.left);
    const float dy = probe->GetOwnerSprite()->m_Position.y - float(bounds.top);
    // Clears the probe so that it cannot be found or counted by the cases.
    m_Playfield.GetBrickList()->Destroy();
    // The cases bracket the limits: a top edge at 600 or a left edge at 626 stays, and one unit
    // more is destroyed. For example, top 601 puts the position at 601 + dy.
    const struct { float left, top; bool destroyed; } cases[] = {
        {300, 600, false},                              // top exactly 600: still on screen
        {300, 601, true},
        {626, 300, false},                              // left 626: on screen
        {627, 300, true},                               // past the right edge
    };
    for (const auto& c : cases) {
        CBrickNormal* brick = Named("moving");
        brick->GetOwnerSprite()->SetPosition(c.left + dx, c.top + dy);
        // A stack plug-in attached straight to the brick, not added to its container, and stepped
        // once by hand.
        CBrickPlugInDestroySelfIfOffScreen plugIn;
        plugIn.AttachToBrick(brick);
        Step(&plugIn);
        EXPECT_EQ(brick->IsDestroyed(), c.destroyed) << c.left << ", " << c.top;
    }
}

TEST_F(BrickScript, AHitTriggersOnceInItsWindowAndTellsTheBrick) {
    // With a 0.5 s window, the hit at 0 triggers and the hits at 10 and 29 fall inside its window.
    // The window is shut at 30, so that hit triggers and opens a new window that swallows 31,
    // giving 2 runs. With no window, all three hits run, including the two at update 0.
    const struct { float seconds; std::vector<int> hitAt; int runs; } cases[] = {
        {0.5f, {0, 10, 29, 30, 31}, 2},                 // 30 updates after a trigger the window is shut
        {0.0f, {0, 0, 1}, 3},                           // every hit
    };
    for (const auto& c : cases) {
        CBrickNormal* brick = Named("switch");
        CListeningPlugIn* ears = new CListeningPlugIn;
        CCountAction* action = new CCountAction;
        CBrickPlugInTriggerActionWhenHit* trigger = new CBrickPlugInTriggerActionWhenHit;
        trigger->SetAction(action);
        trigger->SetRetriggerDisallowTime(c.seconds);
        brick->GetPlugIns()->AddPlugIn(trigger);
        brick->GetPlugIns()->AddPlugIn(ears);
        int update = 0;
        for (int at : c.hitAt) {
            // Only the trigger is stepped between hits, which advances its window. The brick list
            // is not ticked.
            for (; update < at; ++update)
                Step(trigger);
            CBrickHitByBallOrShotMessage hit(&m_Hitter);
            brick->HandleMessage(&hit);
            // The trigger runs its action but leaves the hit message marked unhandled.
            EXPECT_FALSE(hit.WasHandled());
        }
        EXPECT_EQ(action->m_Runs, c.runs) << c.seconds;
        // Each run also sends "Triggered" to the brick's plug-ins, which the listening plug-in
        // counts.
        EXPECT_EQ(ears->Count("Triggered"), c.runs) << c.seconds;
    }
    // Without an action nothing happens, not even "Triggered".
    CBrickNormal* brick = Named("quiet");
    CListeningPlugIn* ears = new CListeningPlugIn;
    brick->GetPlugIns()->AddPlugIn(new CBrickPlugInTriggerActionWhenHit);
    brick->GetPlugIns()->AddPlugIn(ears);
    CBrickHitByBallOrShotMessage hit(&m_Hitter);
    brick->HandleMessage(&hit);
    EXPECT_EQ(ears->Count("Triggered"), 0);
}

TEST(BrickScripting, EveryXSecondsRunsItsLimitThenReportsDone) {
    // A half-second wait runs at updates 30, 60 and 90. So 89 updates give 2 runs, and 90 give the
    // third, which reaches the limit of 3 and ends it. With no limit, 600 updates give 600 / 30 =
    // 20 runs and it is never done.
    const struct { float seconds; uint32_t limit; uint32_t updates; int runs; bool done; } cases[] = {
        {0.5f, 3, 89, 2, false},                        // runs at 30 and 60
        {0.5f, 3, 90, 3, true},                         // the third run ends it
        {0.0f, 4, 4, 4, true},                          // no wait: once per update
        {0.5f, CBrickPlugInTriggerActionEveryXSeconds::kUnlimited, 600, 20, false},
    };
    for (const auto& c : cases) {
        CBrickPlugInTriggerActionEveryXSeconds every;
        CCountAction* action = new CCountAction;
        every.SetAction(action);
        every.SetTimeToWait(c.seconds);
        every.SetRepeatLimit(c.limit);
        Restart(&every);
        bool done = false;
        for (uint32_t i = 0; i < c.updates; ++i)
            done = Step(&every);
        EXPECT_EQ(action->m_Runs, c.runs) << c.seconds << "/" << c.limit;
        EXPECT_EQ(done, c.done) << c.seconds << "/" << c.limit;
    }
    // Never restarted: done at once, and silent.
    CBrickPlugInTriggerActionEveryXSeconds fresh;
    CCountAction* action = new CCountAction;
    fresh.SetAction(action);
    fresh.SetTimeToWait(0.0f);
    // Without a Restart, the first step already reports done and the action never runs.
    EXPECT_TRUE(Step(&fresh));
    EXPECT_EQ(action->m_Runs, 0);
}

// ---------------------------------------------------------------------------
// Actions

TEST(Actions, ASequenceRunsOneActionPerExecutionAndThenFollowsWhenDone) {
    // Six executions of three entries. Repeating cycles back to entry 1, repeat-last keeps running
    // entry 3, and do-nothing stops after the third, so only three runs are logged.
    const struct { uint32_t whenDone; std::vector<int> order; } cases[] = {
        {CActionSequence::kRepeatSequence, {1, 2, 3, 1, 2, 3}},
        {CActionSequence::kRepeatLastAction, {1, 2, 3, 3, 3, 3}},
        {CActionSequence::kDoNothing, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        Runs().clear();
        CActionSequence sequence;
        sequence.SetWhenDone(c.whenDone);
        for (int tag = 1; tag <= 3; ++tag)
            sequence.AddAction(new CCountAction(tag));
        Execute(&sequence, 6);
        EXPECT_EQ(Runs(), c.order) << c.whenDone;
    }
    // An empty entry uses up an execution; an empty sequence does nothing.
    Runs().clear();
    // Execution 2 lands on the null entry and logs nothing. With no when-done setting, execution 3
    // is back at entry 1.
    CActionSequence gappy;
    gappy.AddAction(new CCountAction(1));
    gappy.AddAction(nullptr);
    Execute(&gappy, 3);
    EXPECT_EQ(Runs(), (std::vector<int>{1, 1}));
    CActionSequence empty;
    empty.SetWhenDone(CActionSequence::kRepeatLastAction);
    Execute(&empty, 2);
    // An empty sequence set to repeat its last action keeps its next index at 0 across executions.
    EXPECT_EQ(empty.GetNextActionIndex(), 0u);
}

TEST(Actions, AShuffledPassRunsEachOnceAndRepeatsFromTheSameGeneratorState) {
    std::vector<int> first;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Runs().clear();
        // The same seed on both attempts. The second log must match the first entry for entry.
        NetRand.Seed(4321);
        CActionShuffledSequence shuffled;
        for (int tag = 1; tag <= 5; ++tag)
            shuffled.AddAction(new CCountAction(tag));
        Execute(&shuffled, 10);
        for (int pass = 0; pass < 2; ++pass) {
            // Slices the log into passes of five executions. Each pass, once sorted, must hold
            // every tag exactly once.
            std::vector<int> ran(Runs().begin() + pass * 5, Runs().begin() + pass * 5 + 5);
            std::sort(ran.begin(), ran.end());
            EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5})) << pass;
        }
        if (attempt == 0)
            first = Runs();
        else
            EXPECT_EQ(Runs(), first);
    }
}

TEST(Actions, ARandomActionDrawsFromNetRandOnlyWithEntries) {
    CActionRandomAction none;
    NetRand.Seed(99);
    // With no entries, three executions must leave NetRand untouched. This is checked by comparing
    // its next draw with a fresh generator given the same seed.
    Execute(&none, 3);
    CRand untouched;
    untouched.Seed(99);
    EXPECT_EQ(NetRand.Rand(1000u), untouched.Rand(1000u));   // nothing was drawn
    Runs().clear();
    CActionRandomAction pick;
    pick.AddAction(new CCountAction(1));
    pick.AddAction(new CCountAction(2));
    // Each of the 40 executions runs exactly one entry, and both entries turn up at least once.
    Execute(&pick, 40);
    EXPECT_EQ(Runs().size(), 40u);
    EXPECT_NE(std::count(Runs().begin(), Runs().end(), 1), 0);
    EXPECT_NE(std::count(Runs().begin(), Runs().end(), 2), 0);
}

TEST(Actions, AnActionLeadingBackToItselfRunsAtMostFourDeep) {
    CCountAction loop;
    // Chains into itself, so the only thing that stops it is the depth limit in CallExecute.
    loop.m_pThen = &loop;
    Execute(&loop);
    EXPECT_EQ(loop.m_Runs, 4);
    // A second call gives four more runs, so the depth count is unwound after each outermost call.
    Execute(&loop);                                         // the depth came back down
    EXPECT_EQ(loop.m_Runs, 8);
}

TEST(Actions, ASimultaneousActionRunsAllAndDescribesItsEntries) {
    Runs().clear();
    CActionSimultaneousActions together;
    together.AddAction(new CCountAction(1));
    // The null entry is skipped, and the others run in list order.
    together.AddAction(nullptr);
    together.AddAction(new CCountAction(2));
    Execute(&together);
    EXPECT_EQ(Runs(), (std::vector<int>{1, 2}));
    CActionSimultaneousActions described;
    described.AddAction(new CActionPlaySound);
    described.AddAction(nullptr);
    CJString text;
    described.GetDescription(text);
    // With one real entry and one null entry, the description has parentheses but no comma. So the
    // null entry is not listed.
    EXPECT_EQ(std::string(text.GetCharPtr()).find(','), std::string::npos) << text.GetCharPtr();
    EXPECT_NE(std::string(text.GetCharPtr()).find('('), std::string::npos) << text.GetCharPtr();
    // Detaching leaves a null slot behind and hands the action to the caller, which deletes it.
    CAction* detached = together.DetachAction(0);
    EXPECT_EQ(together.GetAction(0), nullptr);
    delete detached;
}

TEST_F(BrickScript, AdvancingNamedSequencesReportsWhetherOneTookIt) {
    CBrickNormal* door = Named("Door");
    CBrickPlugInSequence* sequence = new CBrickPlugInSequence;
    sequence->AddStep(new CBrickPlugInWaitXSeconds);
    sequence->AddStep(new CBrickPlugInWaitXSeconds);
    door->GetPlugIns()->AddPlugIn(sequence);
    // This one's name also matches "DOOR" in any case, but it has no sequence, so it cannot take
    // the advance.
    Named("door", 200, 100);                            // no sequence: leaves it unhandled
    CAdvanceToNextItemInSequence advance;
    advance.GetTarget()->SetName("DOOR");
    CAction::CExecuteParams params = {0};
    // m_Result comes back as 1 because one matching brick, "Door", advanced its sequence from step
    // 0 to step 1.
    advance.CallExecute(&params);
    EXPECT_EQ(params.m_Result, 1u);
    EXPECT_EQ(sequence->GetCurrentStepIndex(), 1u);
    CAdvanceToNextItemInSequence nobody;
    nobody.GetTarget()->SetName("Window");
    // Reset before the call, so a result of 0 means no brick named Window took the advance.
    params.m_Result = 0;
    nobody.CallExecute(&params);
    EXPECT_EQ(params.m_Result, 0u);
}

TEST(Actions, ActionsTravelInTheirPlugInsFile) {
    CBrickPlugInTriggerActionEveryXSeconds every;
    CActionSequence* sequence = new CActionSequence;
    sequence->SetWhenDone(CActionSequence::kDoNothing);
    CAdvanceToNextItemInSequence* advance = new CAdvanceToNextItemInSequence;
    advance->GetTarget()->SetName("Gate");
    sequence->AddAction(advance);
    sequence->AddAction(new CActionPlaySound);
    every.SetAction(sequence);
    // A repeat limit of 0 is written as "Unlimited".
    every.SetRepeatLimit(0);
    const std::string text = AsciiText(every);
    EXPECT_NE(text.find("Repeat Limit=Unlimited"), std::string::npos) << text;
    CBrickPlugInTriggerActionEveryXSeconds copy;
    ASSERT_TRUE(ReadAsciiText(&copy, text));
    // Reading the text and writing it again must give identical text. The checks after this find
    // the nested sequence's when-done setting and its child's target name in that text.
    EXPECT_EQ(AsciiText(copy), text);
    EXPECT_NE(text.find("When Done=Do Nothing"), std::string::npos) << text;
    EXPECT_NE(text.find("Name=Gate"), std::string::npos) << text;
}

// Every translator that offers itself for the object, with its text.
std::vector<std::pair<CTranslator*, std::string>> Offers(const CObject* object) {
    // Walks the global translator chain and keeps each translator whose CanTranslate returns text
    // for the object, together with that text.
    std::vector<std::pair<CTranslator*, std::string>> offers;
    for (CTranslator* t = CTranslator::GetpFirstTranslator(); t; t = t->GetNextTranslator())
        if (const char* text = t->CanTranslate(object, nullptr))
            offers.push_back({t, text});
    return offers;
}

TEST(Actions, TranslatorsConvertActionsAndKeepTheirChildren) {
    CActionSequence* sequence = new CActionSequence;
    sequence->AddAction(new CActionPlaySound);
    sequence->AddAction(new CActionSimultaneousActions);
    std::vector<std::string> texts;
    CTranslator* toRandom = nullptr;
    for (const auto& offer : Offers(sequence)) {
        texts.push_back(offer.second);
        if (offer.second == "ActionRandomAction")
            toRandom = offer.first;
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Simultaneous Actions"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ActionShuffledSequence"), texts.end());
    // The sequence is not offered a translation to its own class.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "ActionSequence"), texts.end());     // it is one already
    ASSERT_NE(toRandom, nullptr);
    // Translating to a random action keeps both children, with their classes, in their original
    // order.
    CActionRandomAction* random = TemplateSafeCast<CActionRandomAction>(toRandom->DoTranslate(sequence));
    ASSERT_NE(random, nullptr);
    ASSERT_EQ(random->GetNumActions(), 2u);
    EXPECT_NE(TemplateSafeCast<CActionPlaySound>(random->GetAction(0)), nullptr);
    EXPECT_NE(TemplateSafeCast<CActionSimultaneousActions>(random->GetAction(1)), nullptr);
    delete random;
}

TEST(Actions, TheTwoSingleActionOffersEachKeepTheirOwnText) {
    // Offered side by side for a one-entry composite: each reads its own text.
    CActionRandomAction one;
    one.AddAction(new CActionPlaySound);
    std::string wrap, single;
    for (const auto& offer : Offers(&one)) {
        if (offer.first == &ActionToMultiActionTranslator)
            wrap = offer.second;
        if (offer.first == &MultiActionToActionTranslator)
            single = offer.second;
    }
    // The wrapping offer's text names the composite's class and adds ", ..." for the rest.
    EXPECT_EQ(wrap, "Simultaneous Actions(ActionRandomAction, ...)");
    EXPECT_EQ(single.compare(0, 7, "Single "), 0) << single;
    EXPECT_NE(single.find("action"), std::string::npos) << single;

    CActionSequence* wrapped = new CActionSequence;
    // Wrapping puts the given sequence in slot 0 of a new simultaneous composite.
    CActionSimultaneousActions* made =
        TemplateSafeCast<CActionSimultaneousActions>(ActionToMultiActionTranslator.DoTranslate(wrapped));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetAction(0), wrapped);
    // Unwrapping gives back the very object that was wrapped, and the test then deletes it.
    CAction* taken = static_cast<CAction*>(MultiActionToActionTranslator.DoTranslate(made));
    EXPECT_EQ(taken, wrapped);
    delete taken;
    CActionSimultaneousActions empty;
    // An empty composite still gets an offer, with the plain text "Single Action".
    EXPECT_STREQ(MultiActionToActionTranslator.CanTranslate(&empty, nullptr), "Single Action");
}

// ---------------------------------------------------------------------------
// The sample round "Scripted" in a playfield

class CScriptedRoundGame : public CRecordingGameServices {
public:
    // Hands out the same round for any index. It is null until SetUp sets it.
    CBrickLayout* GetRound(uint32_t) override { return m_pRound; }
    CBrickLayout* m_pRound = nullptr;
};

class ScriptedRound : public BrickScript {
protected:
    void SetUp() override {
        BrickScript::SetUp();
        // Installed after the base SetUp, and the round is set after that, so the game's layer
        // asks these services for the round.
        CPlayfieldGameServices::Install(&m_RoundGame);
        m_RoundGame.m_pRound = CRoundList::Instance().GetObject("Rounds/Scripted");
    }
    // The game's layer spawns the round; cancelled at once, as Shoot does.
    void Start() {
        // Starts a new game. The test then asserts that the round's layer is still laying bricks,
        // and cancels it.
        m_Playfield.StartNewGame(0, 1, false, false, false, false);
        ASSERT_TRUE(m_Playfield.IsBrickLayerStillLaying());
        m_Playfield.GetBrickLayer()->Cancel();
    }
    void TearDown() override {
        m_Playfield.DestryAllSprites();
        // The layer is cleared after the sprites are destroyed and before the base teardown.
        m_Playfield.SetBrickLayer(nullptr);
        BrickScript::TearDown();
    }
    CBrickBase* Find(const char* name) {
        return m_Playfield.FindBrickByScriptingNameNoCache(CScriptReferenceToTarget(name));
    }
    CBrickPlugInSequence* SequenceOf(CBrickBase* brick) {
        // Takes the first plug-in target as the brick's sequence. The result is null if that
        // target is not a sequence.
        return TemplateSafeCast<CBrickPlugInSequence>(brick->GetPlugIns()->GetTarget(0));
    }
    CScriptedRoundGame  m_RoundGame;
};

TEST_F(ScriptedRound, AHitOpensTheDoorAndTheWatcherFollows) {
    ASSERT_NE(m_RoundGame.m_pRound, nullptr);
    Start();
    // The first update finishes the cancelled laying.
    m_Playfield.Update(1.0f / 60.0f);
    ASSERT_FALSE(m_Playfield.IsBrickLayerStillLaying());
    // The path and the marker were there from the start, without art.
    CBrickBase* path = Find("Square Path");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(static_cast<CLayeredSprite*>(path->GetOwnerSprite())->GetNumLayers(), 0u);
    ASSERT_NE(Find("Centre"), nullptr);
    // Door and Watcher are only looked up after one more update.
    m_Playfield.Update(1.0f / 60.0f);
    CBrickBase* door = Find("Door");
    CBrickBase* watcher = Find("Watcher");
    ASSERT_NE(door, nullptr);
    ASSERT_NE(watcher, nullptr);
    CBrickPlugInSequence* doorSteps = SequenceOf(door);
    ASSERT_NE(doorSteps, nullptr);
    ASSERT_NE(SequenceOf(watcher), nullptr);
    const int scoreBefore = m_RoundGame.m_Score;
    EXPECT_EQ(doorSteps->GetCurrentStepIndex(), 0u);
    // The hit advances the door's sequence at once and starts Bounce.wav once.
    EXPECT_TRUE(Find("Switch")->WasHit(&m_Hitter, CFPoint(0, 1)));   // what a ball's hit does
    EXPECT_EQ(doorSteps->GetCurrentStepIndex(), 1u);    // on the hit itself
    EXPECT_EQ(m_Data.Starts("Bounce.wav"), 1);
    // After the hit, update by update: the door is deleted, the watcher's wait ends
    // the update after its sprite has left the list, then the watcher destroys itself.
    // Step: the watcher's sequence step, -1 once it is destroyed (its sprite goes in the same pass).
    const struct { bool doorThere; int watcherStep; } table[] = {
        {false, 0},                                     // the door deleted itself; the wait still saw it
        {false, 1},                                     // the wait saw it gone: on to destroying itself
        {false, -1},                                    // destroyed, with its score
    };
    // Three updates, each checked against the table for whether the door is present and which step
    // the watcher is on.
    for (size_t update = 0; update < 3; ++update) {
        m_Playfield.Update(1.0f / 60.0f);
        EXPECT_EQ(Find("Door") != nullptr, table[update].doorThere) << update;
        CBrickBase* now = Find("Watcher");
        EXPECT_EQ(now ? int(SequenceOf(now)->GetCurrentStepIndex()) : -1, table[update].watcherStep) << update;
    }
    // The watcher's self-destruction adds to the score, but the deleted door adds nothing.
    EXPECT_EQ(m_RoundGame.m_Score - scoreBefore, 20);   // the switch's and the watcher's; the deleted door none
}

TEST_F(ScriptedRound, TheTickerPlaysItsSoundThreeTimes) {
    Start();
    int starts = 0;
    // 300 updates is five seconds at 1/60.
    for (int update = 0; update < 300; ++update) {
        m_Playfield.Update(1.0f / 60.0f);
        // Finishing each new start before the next update means every later start is counted
        // against a sound that is no longer playing.
        if (m_Data.Starts("Score.wav") > starts) {
            starts = m_Data.Starts("Score.wav");
            m_Data.Finish("Score.wav");
        }
    }
    EXPECT_EQ(starts, 3);
}

}  // namespace
