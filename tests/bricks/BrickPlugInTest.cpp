// The plug-in root: composites visit their children in order, re-reading the
// count, skipping empty entries, sharing one parameter record; a child that
// removes its brick ends the walk; the root's list operations; the tree in files.

#include "bricks/BrickPlugIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bricks/BrickDestructible.h"
#include "tests/common/ObjectText.h"

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class CLogPlugIn : public CBrickPlugIn {
public:
    explicit CLogPlugIn(const char* tag, bool done = false, bool destroys = false)
        : m_Tag(tag), m_Done(done), m_Destroys(destroys) {}
    void HandleMessage(CMessage*) override                 { Log().push_back(m_Tag + ":message"); }
    void Update(CUpdateParams* params) override {
        Log().push_back(m_Tag + ":update" + (params->m_Done ? "(done)" : ""));
        if (m_Done)
            params->m_Done = 1;
    }
    void RestartFromBegining(CRestartParams*) override     { Log().push_back(m_Tag + ":restart"); }
    void DoSelfDestructiveBehavior(CSelfDestructiveParams* params) override {
        Log().push_back(m_Tag + ":self");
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
    CLeavingPlugIn(CBrickPlugInSimultaneous* block) : CLogPlugIn("leaver"), m_pBlock(block) {}
    void Update(CUpdateParams* params) override {
        CLogPlugIn::Update(params);
        m_pBlock->DetachPlugIns(this);
    }
    CBrickPlugInSimultaneous* m_pBlock;
};

TEST(BrickPlugIns, ABlockVisitsItsChildrenInOrderWithOneRecord) {
    Log().clear();
    CBrickPlugInSimultaneous root;
    root.AddPlugIn(new CLogPlugIn("a"));
    root.AddPlugIn(nullptr);                            // skipped everywhere
    root.AddPlugIn(new CLogPlugIn("b", true));
    root.AddPlugIn(new CLogPlugIn("c"));
    CBrickPlugIn::CUpdateParams update = {1.0f / 60.0f, 0};
    root.Update(&update);
    EXPECT_EQ(update.m_Done, 1u);                       // a finished child's flag comes back up
    CBrickPlugIn::CRestartParams restart;
    root.RestartFromBegining(&restart);
    CMessage message("Triggered");
    root.HandleMessage(&message);
    CBrickPlugIn::CDrawParams draw = {nullptr};
    root.Draw(&draw);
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
    CBrickPlugIn::CSelfDestructiveParams params = {0};
    root.DoSelfDestructiveBehavior(&params);
    EXPECT_EQ(params.m_Destroyed, 1u);
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:self", "b:self"}));
}

TEST(BrickPlugIns, AChildLeavingDuringTheWalkIsNeverOverrun) {
    Log().clear();
    CBrickPlugInSimultaneous root;
    CLeavingPlugIn* leaver = new CLeavingPlugIn(&root);
    root.AddPlugIn(new CLogPlugIn("a"));
    root.AddPlugIn(leaver);
    CBrickPlugIn::CUpdateParams update = {1.0f / 60.0f, 0};
    root.Update(&update);
    EXPECT_EQ(root.GetTotalNumberOfTargets(), 1u);
    EXPECT_EQ(Log(), (std::vector<std::string>{"a:update", "leaver:update"}));
    delete leaver;                                      // detached, not destroyed: its own to free
    root.DetachPlugIns(leaver);                         // not among them: nothing changes
    EXPECT_EQ(root.GetTotalNumberOfTargets(), 1u);
}

TEST(BrickPlugIns, TheRootAttachesNewPlugInsToItsBrick) {
    CBrickNormal brick;
    brick.GetPlugIns()->AttachToBrick(&brick);
    CLogPlugIn* plugIn = new CLogPlugIn("a");
    brick.GetPlugIns()->AddPlugIn(plugIn);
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
    root.ReplaceAllPlugIns(block);                      // the block itself is gone
    ASSERT_EQ(root.GetTotalNumberOfTargets(), 2u);
    EXPECT_EQ(root.GetTarget(0), a);
    EXPECT_EQ(root.GetTarget(1), b);
    CLogPlugIn* single = new CLogPlugIn("single");
    root.ReplaceAllPlugIns(single);
    ASSERT_EQ(root.GetTotalNumberOfTargets(), 1u);
    EXPECT_EQ(root.GetTarget(0), single);
    root.ReplaceAllPlugIns(nullptr);
    ASSERT_EQ(root.GetTotalNumberOfTargets(), 1u);      // one empty entry, skipped by every walk
    EXPECT_EQ(root.GetTarget(0), nullptr);
    CBrickPlugIn::CUpdateParams update = {1.0f / 60.0f, 0};
    root.Update(&update);
}

TEST(BrickPlugIns, ABricksTreeTravelsInItsRoundFile) {
    CBrickNormal brick;
    CBrickPlugInSimultaneous* outer = new CBrickPlugInSimultaneous;
    outer->AddPlugIn(new CBrickPlugInSimultaneous);
    brick.GetPlugIns()->AddPlugIn(outer);
    brick.SetScriptingName("Gate");
    const std::string text = AsciiText(brick);
    EXPECT_NE(text.find("PlugIns"), std::string::npos);
    CBrickNormal copy;
    ASSERT_TRUE(ReadAsciiText(&copy, text));
    EXPECT_TRUE(copy.IsSame(&brick)) << text << AsciiText(copy);
    ASSERT_EQ(copy.GetPlugIns()->GetTotalNumberOfTargets(), 1u);
    CBrickPlugInSimultaneous* read = TemplateSafeCast<CBrickPlugInSimultaneous>(copy.GetPlugIns()->GetTarget(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTotalNumberOfTargets(), 1u);
    // A brick without plug-ins, named nothing and laid by the layer writes none of the three.
    const std::string plain = AsciiText(CBrickNormal());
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
    for (const auto& c : cases)
        EXPECT_STREQ(CMessage::GetMessageTypeName(c.id), c.name);
    CBrickHitByBallOrShotMessage hit(nullptr);
    EXPECT_TRUE(hit.IsType("CBrickHitByBallOrShotMessage"));
}

}  // namespace
