// The plug-in root: composites visit their children in order, re-reading the
// count, skipping empty entries, sharing one parameter record; a child that
// removes its brick ends the walk; the root's list operations; the tree in
// files. Sequences: one step at a time, the done flag, the advance message.

#include "bricks/BrickPlugIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bricks/BrickDestructible.h"
#include "tests/common/BrickFixtures.h"
#include "tests/common/ObjectText.h"

using BrickFixtures::Restart;
using BrickFixtures::Step;

namespace {

// One record shared by every test plug-in. The static lives across tests, so each test that
// compares the record clears it first. Tests that never read it may leave entries behind.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Logs each callback as "tag:event". It can also set the done flag of the update record, or the
// destroyed flag of the self-destructive record, to show how a composite passes one record down
// its children.
class CLogPlugIn : public CBrickPlugIn {
public:
    explicit CLogPlugIn(const char* tag, bool done = false, bool destroys = false)
        : m_Tag(tag), m_Done(done), m_Destroys(destroys) {}
    void HandleMessage(CMessage*) override                 { Log().push_back(m_Tag + ":message"); }
    void Update(CUpdateParams* params) override {
        // The "(done)" suffix records that the flag was already set before this child ran. That is
        // how the tests show the update record is shared rather than fresh per child.
        Log().push_back(m_Tag + ":update" + (params->m_Done ? "(done)" : ""));
        // The flag is only ever set here, never cleared. Once one child sets it, every later
        // sibling sees it set.
        if (m_Done)
            params->m_Done = 1;
    }
    void RestartFromBegining(CRestartParams*) override     { Log().push_back(m_Tag + ":restart"); }
    void DoSelfDestructiveBehavior(CSelfDestructiveParams* params) override {
        Log().push_back(m_Tag + ":self");
        // Setting m_Destroyed tells the walking composite that the brick is gone; the test below
        // expects it to visit no further children.
        if (m_Destroys)
            params->m_Destroyed = 1;
    }
    void Draw(CDrawParams*) override                       { Log().push_back(m_Tag + ":draw"); }
    std::string m_Tag;
    bool        m_Done;
    bool        m_Destroys;
};

// Takes itself out of its block while it is visited.
class CLeavingPlugIn : public CLogPlugIn {
public:
    // m_pBlock is not owned. The plug-in detaches itself from that block in the middle of the
    // block's own Update walk.
    CLeavingPlugIn(CBrickPlugInSimultaneous* block) : CLogPlugIn("leaver"), m_pBlock(block) {}
    void Update(CUpdateParams* params) override {
        CLogPlugIn::Update(params);
        // This shrinks the block's list while the block is still iterating over it. The block must
        // re-read its count after each child to avoid reading past the end.
        m_pBlock->DetachPlugIns(this);
    }
    CBrickPlugInSimultaneous* m_pBlock;
};

TEST(BrickPlugIns, ABlockVisitsItsChildrenInOrderWithOneRecord) {
    Log().clear();
    CBrickPlugInSimultaneous root;
    root.AddPlugIn(new CLogPlugIn("a"));
    // A null entry still takes a slot in the list, but no walk calls anything on it.
    root.AddPlugIn(nullptr);                            // skipped everywhere
    root.AddPlugIn(new CLogPlugIn("b", true));
    root.AddPlugIn(new CLogPlugIn("c"));
    // Aggregate order is a step of one sixtieth, then the done flag starting at 0.
    CBrickPlugIn::CUpdateParams update = {1.0f / 60.0f, 0};
    root.Update(&update);
    // b sets the flag, c receives it already set, and the same record comes back to the caller
    // with the flag still 1.
    EXPECT_EQ(update.m_Done, 1u);                       // a finished child's flag comes back up
    CBrickPlugIn::CRestartParams restart;
    root.RestartFromBegining(&restart);
    CMessage message("Triggered");
    root.HandleMessage(&message);
    CBrickPlugIn::CDrawParams draw = {nullptr};
    root.Draw(&draw);
    // Each operation finishes its whole walk over a, b and c before the next call starts, and the
    // null entry never appears.
    const std::vector<std::string> expected = {
        "a:update", "b:update", "c:update(done)", "a:restart", "b:restart", "c:restart",
        "a:message", "b:message", "c:message", "a:draw", "b:draw", "c:draw",
    };
    EXPECT_EQ(Log(), expected);
}

TEST(BrickPlugIns, TheWalkStopsAtTheChildThatTookItsBrickAway) {
    Log().clear();
    CBrickPlugInSimultaneous root;
    root.AddPlugIn(new CLogPlugIn("a"));
    root.AddPlugIn(new CLogPlugIn("b", false, true));
    root.AddPlugIn(new CLogPlugIn("c"));
    // The flag starts at 0, so only b can raise it.
    CBrickPlugIn::CSelfDestructiveParams params = {0};
    root.DoSelfDestructiveBehavior(&params);
    EXPECT_EQ(params.m_Destroyed, 1u);
    // c is never visited because b marked the brick destroyed.
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:self", "b:self"}));
}

TEST(BrickPlugIns, AChildLeavingDuringTheWalkIsNeverOverrun) {
    Log().clear();
    CBrickPlugInSimultaneous root;
    // The leaver is created before being added so the test keeps a pointer to it after it detaches
    // itself.
    CLeavingPlugIn* leaver = new CLeavingPlugIn(&root);
    root.AddPlugIn(new CLogPlugIn("a"));
    root.AddPlugIn(leaver);
    CBrickPlugIn::CUpdateParams update = {1.0f / 60.0f, 0};
    root.Update(&update);
    // Only the leaver was removed; a remains. The walk ended after the leaver without overrunning
    // the shortened list.
    EXPECT_EQ(root.GetTotalNumberOfTargets(), 1u);
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:update", "leaver:update"}));
    delete leaver;                                      // detached, not destroyed: its own to free
    root.DetachPlugIns(leaver);                         // not among them: nothing changes
    EXPECT_EQ(root.GetTotalNumberOfTargets(), 1u);
}

TEST(BrickPlugIns, TheRootAttachesNewPlugInsToItsBrick) {
    CBrickNormal brick;
    // The root is attached first, so later additions can be handed the same brick.
    brick.GetPlugIns()->AttachToBrick(&brick);
    CLogPlugIn* plugIn = new CLogPlugIn("a");
    brick.GetPlugIns()->AddPlugIn(plugIn);
    // AddPlugIn on an attached root passes its brick on to the new plug-in.
    EXPECT_EQ(plugIn->GetBrick(), &brick);
}

TEST(BrickPlugIns, ReplacingAllTakesOverABlocksChildrenOrOnePlugIn) {
    CBrickPlugInSimultaneous root;
    root.AddPlugIn(new CLogPlugIn("old"));
    CBrickPlugInSimultaneous* block = new CBrickPlugInSimultaneous;
    CLogPlugIn* a = new CLogPlugIn("a");
    CLogPlugIn* b = new CLogPlugIn("b");
    block->AddPlugIn(a);
    block->AddPlugIn(b);
    // The block's two children move into the root in their order, replacing "old".
    root.ReplaceAllPlugIns(block);                      // the block itself is gone
    ASSERT_EQ(root.GetTotalNumberOfTargets(), 2u);
    EXPECT_EQ(root.GetTarget(0), a);
    EXPECT_EQ(root.GetTarget(1), b);
    CLogPlugIn* single = new CLogPlugIn("single");
    root.ReplaceAllPlugIns(single);
    ASSERT_EQ(root.GetTotalNumberOfTargets(), 1u);
    EXPECT_EQ(root.GetTarget(0), single);
    // Replacing with null does not empty the list; it leaves a single null entry.
    root.ReplaceAllPlugIns(nullptr);
    ASSERT_EQ(root.GetTotalNumberOfTargets(), 1u);      // one empty entry, skipped by every walk
    EXPECT_EQ(root.GetTarget(0), nullptr);
    CBrickPlugIn::CUpdateParams update = {1.0f / 60.0f, 0};
    // Runs over that null entry without calling anything, and must not fail.
    root.Update(&update);
}

TEST(BrickPlugIns, ABricksTreeTravelsInItsRoundFile) {
    CBrickNormal brick;
    CBrickPlugInSimultaneous* outer = new CBrickPlugInSimultaneous;
    outer->AddPlugIn(new CBrickPlugInSimultaneous);
    brick.GetPlugIns()->AddPlugIn(outer);
    brick.SetScriptingName("Gate");
    // The brick with a nested block inside a block is written to text, then read back into a fresh
    // brick and compared.
    const std::string text = AsciiText(brick);
    EXPECT_NE(text.find("PlugIns"), std::string::npos);
    CBrickNormal copy;
    ASSERT_TRUE(ReadAsciiText(&copy, text));
    // On failure, both texts are printed for comparison.
    EXPECT_TRUE(copy.IsSame(&brick)) << text << AsciiText(copy);
    ASSERT_EQ(copy.GetPlugIns()->GetTotalNumberOfTargets(), 1u);
    CBrickPlugInSimultaneous* read = TemplateSafeCast<CBrickPlugInSimultaneous>(copy.GetPlugIns()->GetTarget(0));
    ASSERT_NE(read, nullptr);
    // The nested inner block survives the round trip as the outer block's single child.
    EXPECT_EQ(read->GetTotalNumberOfTargets(), 1u);
    // A brick without plug-ins, named nothing and laid by the layer writes none of the three.
    const std::string plain = AsciiText(CBrickNormal());
    // With no plug-ins, the "PlugIns" key is left out entirely rather than written empty.
    EXPECT_EQ(plain.find("PlugIns"), std::string::npos);
    EXPECT_EQ(plain.find("Spawned by Brick Layer"), std::string::npos);
    EXPECT_EQ(plain.find("Should Be Destroyed"), std::string::npos);
}

TEST(BrickPlugIns, TheMessageNamesHaveTheirIds) {
    const struct { uint32_t id; const char* name; } cases[] = {
        {CBrickHitByBallOrShotMessage::MessageID, "CBrickHitByBallOrShotMessage"},
        {s_BrickDestroyedMessageID, "BrickDestroyed"},
        {s_TriggeredMessageID, "Triggered"},
        {AdvanceToNextItemInSequenceMessageID, "AdvanceToNextItemInSequence"},
        {s_BallOutOfPlayMessageID, "BallOutOfPlay"},
    };
    // Each id must map back to its registered name.
    for (const auto& c : cases)
        EXPECT_STREQ(CMessage::GetMessageTypeName(c.id), c.name);
    // A null argument is enough here, because only the type name is checked.
    CBrickHitByBallOrShotMessage hit(nullptr);
    EXPECT_TRUE(hit.IsType("CBrickHitByBallOrShotMessage"));
}

// Done from its n-th update since its last restart on, as a finished wait stays done.
class CCountdownPlugIn : public CBrickPlugIn {
public:
    // m_Updates is the update count at which the step reports done.
    CCountdownPlugIn(const char* tag, uint32_t updates) : m_Tag(tag), m_Updates(updates) {}
    void Update(CUpdateParams* params) override {
        Log().push_back(m_Tag + ":update");
        // Pre-increment: with m_Updates of 2, the first update gives a count of 1, which is not
        // done, and the second gives 2, which is done. Later updates keep counting past the
        // threshold, so the step stays done.
        if (++m_Count >= m_Updates)
            params->m_Done = 1;
    }
    // Resetting the count means the step needs its full number of updates again after each
    // restart.
    void RestartFromBegining(CRestartParams*) override { Log().push_back(m_Tag + ":restart"); m_Count = 0; }
    std::string m_Tag;
    uint32_t    m_Updates;
    uint32_t    m_Count = 0;
};

TEST(BrickPlugInSequence, StepsRunOneAtATimeAndTheNextStartsInTheFollowingUpdate) {
    Log().clear();
    CBrickPlugInSequence sequence;
    sequence.SetWhenDone(CBrickPlugInSequence::kStop);
    sequence.AddStep(new CCountdownPlugIn("a", 2));
    sequence.AddStep(nullptr);                          // an empty step waits for an advance
    sequence.AddStep(new CCountdownPlugIn("c", 1));
    // The restart reaches only step 0. Later steps are restarted when they first come up.
    Restart(&sequence);
    EXPECT_FALSE(Step(&sequence));
    EXPECT_FALSE(Step(&sequence));                      // a is done: the flag is the sequence's own
    EXPECT_EQ(sequence.GetCurrentStepIndex(), 1u);
    // The null step logs nothing and never finishes by itself; it only moves on with an advance.
    EXPECT_FALSE(Step(&sequence));
    CMessage advance("AdvanceToNextItemInSequence");
    sequence.HandleMessage(&advance);
    EXPECT_TRUE(advance.WasHandled());
    EXPECT_EQ(sequence.GetCurrentStepIndex(), 2u);
    // The advance did not run c. c is restarted and then updated in this update, finishes at once,
    // and being last under kStop makes the sequence report done.
    EXPECT_TRUE(Step(&sequence));                       // c finished the last step: done from now on
    EXPECT_TRUE(Step(&sequence));
    // The index sits one past the last step, and later updates call no step, as the log shows.
    EXPECT_EQ(sequence.GetCurrentStepIndex(), 3u);
    const std::vector<std::string> expected = {
        "a:restart",                                    // only step 0 at the restart
        "a:update", "a:update", "c:restart", "c:update",
    };
    EXPECT_EQ(Log(), expected);
}

TEST(BrickPlugInSequence, WhenDoneDecidesWhetherItEverReportsDone) {
    // With two one-update steps under kStop: the first update finishes step 0 without reporting
    // done, and the second finishes the last step, reporting done from then on. Under
    // kRepeatSequence the index wraps, so the sequence never reports done.
    const struct { uint32_t whenDone; uint32_t steps; std::vector<bool> done; } cases[] = {
        {CBrickPlugInSequence::kStop, 0, {true, true, true}},              // nothing to run: done at once
        {CBrickPlugInSequence::kRepeatSequence, 0, {true, true, true}},
        {CBrickPlugInSequence::kStop, 2, {false, true, true, true}},
        {CBrickPlugInSequence::kRepeatSequence, 2, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        CBrickPlugInSequence sequence;
        sequence.SetWhenDone(c.whenDone);
        for (uint32_t i = 0; i < c.steps; ++i)
            sequence.AddStep(new CCountdownPlugIn("s", 1));
        Restart(&sequence);
        for (size_t update = 0; update < c.done.size(); ++update)
            EXPECT_EQ(Step(&sequence), c.done[update]) << c.whenDone << "/" << c.steps << " update " << update;
    }
}

TEST(BrickPlugInSequence, ABlockAsAStepEndsWithItsShortestChild) {
    Log().clear();
    CBrickPlugInSequence sequence;
    CBrickPlugInSimultaneous* block = new CBrickPlugInSimultaneous;
    // Both children share the block's one record, so the first child to set the flag ends the
    // block as a step.
    block->AddPlugIn(new CCountdownPlugIn("one second", 60));
    block->AddPlugIn(new CCountdownPlugIn("two seconds", 120));
    sequence.AddStep(block);
    sequence.AddStep(new CCountdownPlugIn("next", 1000));
    Restart(&sequence);
    uint32_t updates = 0;
    // The cap of 200 only stops the loop if the step never ends. The expected count of 60 shows
    // the 120-update child is cut short.
    while (sequence.GetCurrentStepIndex() == 0 && updates < 200) {
        Step(&sequence);
        ++updates;
    }
    EXPECT_EQ(updates, 60u);
}

TEST(BrickPlugInSequence, AFinishedSiblingsFlagDrivesALaterSequenceEveryUpdate) {
    // The flag is shared down the block: a sequence after a child that stays
    // done takes that flag for its own and advances on every update.
    CBrickPlugInSimultaneous block;
    // After its first update this child sets the flag on every update. The sequence added after it
    // receives the flag already set.
    block.AddPlugIn(new CCountdownPlugIn("finished", 1));
    CBrickPlugInSequence* sequence = new CBrickPlugInSequence;
    for (int i = 0; i < 3; ++i)
        sequence->AddStep(new CCountdownPlugIn("long", 1000));
    block.AddPlugIn(sequence);
    Restart(&block);
    // Each update moves the sequence one step, from 0 to 1 to 2 and back to 0, even though every
    // step needs 1000 updates. The return to 0 shows the default does not stop.
    const uint32_t expected[] = {1, 2, 0, 1};
    for (uint32_t index : expected) {
        Step(&block);
        EXPECT_EQ(sequence->GetCurrentStepIndex(), index);
    }
}

TEST(BrickPlugInSequence, OneAdvanceMovesTheInnermostSequenceOnly) {
    CBrickPlugInSequence outer;
    CBrickPlugInSequence* inner = new CBrickPlugInSequence;
    inner->AddStep(new CCountdownPlugIn("i0", 1000));
    inner->AddStep(new CCountdownPlugIn("i1", 1000));
    outer.AddStep(inner);
    outer.AddStep(new CCountdownPlugIn("o1", 1000));
    Restart(&outer);
    CMessage advance("AdvanceToNextItemInSequence");
    // The message is passed to the running inner sequence, which takes it and advances, so the
    // outer index stays at 0.
    outer.HandleMessage(&advance);
    EXPECT_TRUE(advance.WasHandled());
    EXPECT_EQ(inner->GetCurrentStepIndex(), 1u);
    EXPECT_EQ(outer.GetCurrentStepIndex(), 0u);
    CMessage other("Triggered");
    outer.HandleMessage(&other);                        // no advance, not handled
    EXPECT_FALSE(other.WasHandled());
    EXPECT_EQ(inner->GetCurrentStepIndex(), 1u);

    // A stopped sequence still takes the advance, pushing the index further past the end.
    CBrickPlugInSequence stopped;
    stopped.SetWhenDone(CBrickPlugInSequence::kStop);
    stopped.AddStep(new CCountdownPlugIn("only", 1));
    Restart(&stopped);
    // The only step finishes, so the index moves past the end to 1 and the sequence reports done.
    EXPECT_TRUE(Step(&stopped));
    CMessage late("AdvanceToNextItemInSequence");
    stopped.HandleMessage(&late);
    EXPECT_TRUE(late.WasHandled());
    // The advance is still counted: 1 becomes 2, and the sequence stays done.
    EXPECT_EQ(stopped.GetCurrentStepIndex(), 2u);
    EXPECT_TRUE(Step(&stopped));
}

TEST(BrickPlugInSequence, ASequenceTravelsInItsRoundFile) {
    CBrickNormal brick;
    CBrickPlugInSequence* sequence = new CBrickPlugInSequence;
    sequence->SetWhenDone(CBrickPlugInSequence::kStop);
    sequence->AddStep(new CBrickPlugInSimultaneous);
    sequence->AddStep(nullptr);
    brick.GetPlugIns()->AddPlugIn(sequence);
    const std::string text = AsciiText(brick);
    // The option is written by its name, not by number.
    EXPECT_NE(text.find("When Done=Stop"), std::string::npos) << text;
    EXPECT_EQ(text.find("Current Step Index"), std::string::npos) << text;  // at its default
    CBrickNormal copy;
    ASSERT_TRUE(ReadAsciiText(&copy, text));
    CBrickPlugInSequence* read = TemplateSafeCast<CBrickPlugInSequence>(copy.GetPlugIns()->GetTarget(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetWhenDone(), uint32_t(CBrickPlugInSequence::kStop));
    // The null step survives the round trip as an entry of its own.
    EXPECT_EQ(read->GetTotalNumberOfTargets(), 2u);
    // Writing the copy gives exactly the same text, so nothing is added or reordered by reading.
    EXPECT_EQ(AsciiText(copy), text);
    EXPECT_EQ(DoneOptionsArray.GetNumItems(), 2u);
    EXPECT_STREQ(DoneOptionsArray.GetString(0), "Repeat Sequence");
}

}  // namespace
