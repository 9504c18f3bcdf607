// Factories in a headless playfield over the shipped styles: a real ball's
// hit makes a brick that slides out in steps of 5 pixels, hits are absorbed
// while it slides, the stock runs out, a factory without a direction stays
// busy until its brick is gone, and a shutdown brick fuses every factory.

#include <gtest/gtest.h>

#include "bricks/BrickFactory.h"
#include "tests/common/BrickKindFixtures.h"
#include "tests/common/ObjectText.h"

using namespace BrickKindFixtures;

namespace {

// Each test places factories through Factory(), which sets Direction on the shared factory style
// just before placing, so a factory takes the direction in force when it is placed; TearDown
// unloads the styles so the edit does not outlive the test.
class BrickFactory : public BrickKindWorld {
protected:
    void SetUp() override {
        BrickKindWorld::SetUp();
        m_pStyle = TemplateSafeCast<CBrickStyleSheetFactory>(
            CBrickStyleSheetArray::Instance().GetObject(m_Data.Style("Common/Factory")));
        ASSERT_NE(m_pStyle, nullptr);
    }
    void TearDown() override {
        BrickKindWorld::TearDown();
        CBrickStyleSheetArray::Instance().UnloadAllItems();     // the file's own direction again
    }
    // direction is "x,y" text, as the style's Direction property reads it; every factory made here
    // generates Common/Normal.
    CBrickFactory* Factory(float x, float y, const char* direction) {
        SetPropertyText(m_pStyle, "Direction", direction);
        CBrickFactory* factory = At<CBrickFactory>("Common/Factory", x, y);
        factory->SetStyleSheetToGenerate(m_Data.Style("Common/Normal"));
        return factory;
    }
    // A hit coming down from the fixture's hitter; the tests read true as a hit that counted and
    // false as one absorbed.
    bool Hit(CBrickBase* brick)                     { return brick->WasHit(&m_Hitter, CFPoint(0, 1)); }

    CBrickStyleSheetFactory* m_pStyle = nullptr;
};

TEST_F(BrickFactory, ABallsHitMakesABrickThatSlidesOutInStepsOfFivePixels) {
    KeepTheRoundGoing();
    CBrickFactory* factory = Factory(200, 200, "1,0");
    ASSERT_NE(factory->GetTemplate(), nullptr);
    EXPECT_TRUE(factory->GetTemplate()->IsA(CBrickNormal::SGetClassInfo()));
    // The ball rises into the factory at (200, 200); the loop waits up to 60 frames for the brick
    // to appear.
    Ball(200, 300, 0, -6);
    CBrickBase* made = nullptr;
    for (int frame = 0; frame < 60 && !made; ++frame) {
        Run(1);
        made = factory->GetBrickBeingGenerated();
    }
    ASSERT_NE(made, nullptr);
    // The stock starts at 20 and the made brick takes one.
    EXPECT_EQ(factory->GetStock(), 19u);
    EXPECT_EQ(m_Playfield.GetBrickList()->GetFirst(), made->GetOwnerSprite());    // made at the head of the list
    EXPECT_EQ(made->GetOwnerSprite()->m_Position.x, 200.0f);
    // It has a whole grid cell, 40, to travel in direction (1, 0).
    EXPECT_EQ(factory->GetMovementLeftOver().x, 40.0f);     // both grids 40 wide
    // At five pixels a frame, eight updates cover the 40, and the factory stops being busy on the
    // eighth.
    for (int step = 1; step <= 8; ++step) {
        Run(1);
        EXPECT_EQ(made->GetOwnerSprite()->m_Position.x, 200.0f + 5.0f * float(step)) << "step " << step;
        EXPECT_EQ(made->GetOwnerSprite()->m_Position.y, 200.0f);
        EXPECT_EQ(factory->IsBusyGeneratingABrick(), step < 8) << "step " << step;
    }
    // Five more frames leave it at 240: the movement stops once the left-over is spent.
    Run(5);
    EXPECT_EQ(made->GetOwnerSprite()->m_Position.x, 240.0f);
    EXPECT_EQ(factory->GetOwnerSprite()->m_Position.x, 200.0f);     // back after every step
    EXPECT_EQ(m_Data.Starts("Brick Placed.wav"), 1);        // "Generate Sound"
}

TEST_F(BrickFactory, TheStockRunsOutAndTheNextHitDestroysTheFactory) {
    KeepTheRoundGoing();
    KeepABallInPlay();
    CBrickFactory* factory = Factory(60, 300, "0,1");
    uint32_t made = 0;
    for (int hit = 1; hit <= 20; ++hit) {
        EXPECT_TRUE(Hit(factory)) << hit;
        EXPECT_TRUE(factory->IsBusyGeneratingABrick()) << hit;
        EXPECT_FALSE(Hit(factory)) << hit;                  // absorbed while the brick slides out
        // Counts the hits after which the stock stood at exactly 20 − hit, so a total of 20 means
        // each hit took exactly one.
        made += factory->GetStock() == uint32_t(20 - hit);
        Run(6);                                             // 24 pixels down, 5 a frame
        EXPECT_FALSE(factory->IsBusyGeneratingABrick()) << hit;
    }
    EXPECT_EQ(made, 20u);
    EXPECT_EQ(factory->GetStock(), 0u);
    EXPECT_FALSE(factory->IsDestroyed());
    EXPECT_TRUE(Hit(factory));                              // the 21st
    EXPECT_TRUE(factory->IsDestroyed());
}

TEST_F(BrickFactory, WithoutADirectionTheFactoryIsBusyUntilItsBrickIsGone) {
    KeepTheRoundGoing();
    KeepABallInPlay();
    // Direction 0,0 gives the made brick nowhere to move.
    CBrickFactory* factory = Factory(300, 200, "0,0");
    EXPECT_TRUE(Hit(factory));
    CBrickBase* made = factory->GetBrickBeingGenerated();
    ASSERT_NE(made, nullptr);
    Run(30);
    EXPECT_EQ(made->GetOwnerSprite()->m_Position.x, 300.0f);    // on top of the factory
    EXPECT_TRUE(factory->IsBusyGeneratingABrick());
    EXPECT_FALSE(Hit(factory));
    EXPECT_EQ(factory->GetStock(), 19u);
    CBrickBase::CDestroyParams params = {nullptr, 0};
    made->Destroy(&params);
    EXPECT_TRUE(factory->IsBusyGeneratingABrick());         // until the list deletes it
    Run(1);
    // Freed by that update, the factory takes the next hit and makes a second brick, leaving a
    // stock of 18.
    EXPECT_FALSE(factory->IsBusyGeneratingABrick());
    EXPECT_TRUE(Hit(factory));
    EXPECT_EQ(factory->GetStock(), 18u);
}

TEST_F(BrickFactory, AFactoryWithNoStockIsDestroyedByItsFirstHit) {
    CBrickFactory* factory = Factory(300, 200, "1,0");
    // With a stock of 0 there is nothing to make, so the first hit destroys the factory instead.
    factory->SetStock(0);
    EXPECT_TRUE(Hit(factory));
    EXPECT_TRUE(factory->IsDestroyed());
}

TEST_F(BrickFactory, AShutdownBrickFusesEveryFactory) {
    KeepTheRoundGoing();
    KeepABallInPlay();
    // Three factories far apart, another shutdown brick and a normal bystander: the shutdown
    // reaches bricks by their kind, not by distance.
    CBrickFactory* factories[3] = {Factory(100, 100, "1,0"), Factory(200, 300, "1,0"), Factory(400, 100, "1,0")};
    CBrickFactoryShutdown* other = At<CBrickFactoryShutdown>("Common/Factory Shutdown", 500, 300);
    CBrickBase* bystander = At<CBrickNormal>("Common/Normal", 300, 400);
    CBrickFactoryShutdown* shutdown = At<CBrickFactoryShutdown>("Common/Factory Shutdown", 300, 200);
    CBrickBase::CDestroyParams params = {nullptr, 0};
    EXPECT_TRUE(shutdown->Destroy(&params));
    for (CBrickFactory* factory : factories)
        EXPECT_EQ(factory->GetFuse(), 6u);                  // 0.1 s
    // The other shutdown brick is fused as well.
    EXPECT_EQ(other->GetFuse(), 6u);
    EXPECT_EQ(bystander->GetFuse(), 0u);
    const std::vector<int> gone = FramesGone({factories[0], factories[1], factories[2], other}, 20);
    // All four go on the same frame, 6 after the shutdown.
    for (int frame : gone)
        EXPECT_EQ(frame, 6);
}

TEST_F(BrickFactory, AFactoryReadWithoutAStyleTakesItsTemplates) {
    CBrickFactory factory;
    // A factory read from text carries a template brick but no style to generate.
    ASSERT_TRUE(ReadAsciiText(&factory, "CBrickFactory\n{\n\tGenerate Brick Details=CBrickNormal\n\t{\n"
                                        "\t\tStyle Sheet=Common/Normal\n\t}\n}\n"));
    ASSERT_NE(factory.GetTemplate(), nullptr);
    // PostReadCleanUp takes the style to generate from the template's style sheet.
    factory.PostReadCleanUp(nullptr);
    EXPECT_EQ(factory.GetStyleToGenerate(), m_Data.Style("Common/Normal"));
    // A style of another kind makes a template of that kind, keeping what the two share.
    factory.GetTemplate()->SetScriptingName("Gate");
    // Switching to the exploder style rebuilds the template as CBrickExploder, and the scripting
    // name set on the old template carries over.
    factory.SetStyleSheetToGenerate(m_Data.Style("Common/Exploder"));
    ASSERT_NE(factory.GetTemplate(), nullptr);
    EXPECT_STREQ(factory.GetTemplate()->GetClassInfo()->GetName(), "CBrickExploder");
    EXPECT_STREQ(factory.GetTemplate()->GetScriptingName().GetCharPtr(), "Gate");
    EXPECT_EQ(factory.GetTemplate()->GetStyleSheetIndex(), m_Data.Style("Common/Exploder"));
}

}  // namespace
