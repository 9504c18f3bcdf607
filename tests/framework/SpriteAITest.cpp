// The sprite AIs: the chain's defaults and the two animation AIs stepping a
// sprite's frame, looping or once, as tables of frames update by update.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteAI.h"
#include "tests/common/SpriteFixtures.h"

using namespace SpriteFixtures;

namespace {

// Expected state of the sprite after one update: its frame index, its fractional frame position
// and whether it reports itself dead.
struct Step {
    uint32_t frame;
    float position;
    bool dead;
};

// Runs updates of a sprite with a sequence of `frames` frames and the AI,
// from frame position `start`, and compares every step.
void ExpectSteps(CSpriteAI* ai, uint32_t frames, float start, const std::vector<Step>& steps) {
    // The sequence is declared before the sprite, so the sprite is destroyed first and never
    // outlives the frames it was given.
    std::unique_ptr<CSequence> sequence(NewSequence(frames, 2, 2));
    CSprite sprite;
    sprite.SetFrameSequence(sequence.get());
    sprite.m_FramePosition = start;
    // Each caller hands in an AI made with new; it is not deleted here.
    sprite.AttachAI(ai);
    // steps[i] is the state after i + 1 updates, which is the number each failure message names.
    for (size_t i = 0; i < steps.size(); ++i) {
        sprite.Update();
        EXPECT_EQ(sprite.m_FrameIndex, steps[i].frame) << "update " << i + 1;
        EXPECT_EQ(sprite.m_FramePosition, steps[i].position) << "update " << i + 1;
        EXPECT_EQ(sprite.IsDead(), steps[i].dead) << "update " << i + 1;
    }
}

// Counts its updates and passes each one on with UpdateNext, so a test can see that a call reached
// this link and went past it.
class CPassingAI : public CSpriteAI {
public:
    CPassingAI() : CSpriteAI(1, 1) {}
    void Update(CSprite* sprite, unsigned int a) override { ++m_Updates; UpdateNext(sprite, a); }
    // Re-declared under public so the test can start CheckSync2 on a plain stack object.
    void CheckSync2() override { CSpriteAI::CheckSync2(); }
    int m_Updates = 0;
};

} // namespace

// The frame index is the whole part of the position. At speed -0.5 from 0 the position goes to
// -0.5 and wraps by the 4 frames to 3.5, frame 3. At speed 1 over 3 frames, 3.0 wraps to 0.
TEST(SpriteAI, LoopingAnimationWrapsAtEitherEnd) {
    ExpectSteps(new CSpriteAIPlayAnimation(0.5f), 4, 0.0f, {
        {0, 0.5f, false}, {1, 1.0f, false}, {1, 1.5f, false}, {2, 2.0f, false},
        {2, 2.5f, false}, {3, 3.0f, false}, {3, 3.5f, false}, {0, 0.0f, false},     // 4.0 wraps to 0.0
    });
    ExpectSteps(new CSpriteAIPlayAnimation(-0.5f), 4, 0.0f, { {3, 3.5f, false}, {3, 3.0f, false} });
    ExpectSteps(new CSpriteAIPlayAnimation(1.0f), 3, 0.0f, {
        {1, 1.0f, false}, {2, 2.0f, false}, {0, 0.0f, false}, {1, 1.0f, false},
    });
}

// The frame and position go back to 0 when the sprite ends. At speed 1 over 3 frames the third
// update reaches 3.0, past the last frame, and marks the sprite dead.
TEST(SpriteAI, PlayOnceEndsTheSpriteWhenItRunsOut) {
    ExpectSteps(new CSpriteAIPlayAnimationOnce(1.0f), 3, 0.0f, { {1, 1.0f, false}, {2, 2.0f, false}, {0, 0.0f, true} });
    ExpectSteps(new CSpriteAIPlayAnimationOnce(0.5f), 2, 0.0f, {
        {0, 0.5f, false}, {1, 1.0f, false}, {1, 1.5f, false}, {0, 0.0f, true},
    });
    ExpectSteps(new CSpriteAIPlayAnimationOnce(-0.5f), 2, 0.0f, { {0, 0.0f, true} });    // below 0: ended too
}

// m_WholeFrames is 1 only for a speed of exactly 1.0; near misses either side and 2.0 all give 0.
TEST(SpriteAI, OnlyExactlyOneSelectsWholeFrames) {
    const struct { float speed; uint32_t whole; } cases[] = { {1.0f, 1}, {0.9999f, 0}, {1.0001f, 0}, {2.0f, 0} };
    for (const auto& c : cases) {
        EXPECT_EQ(CSpriteAIPlayAnimation(c.speed).m_WholeFrames, c.whole) << c.speed;
        EXPECT_EQ(CSpriteAIPlayAnimationOnce(c.speed).m_WholeFrames, c.whole) << c.speed;
    }
    // 0.9999 steps by fractions: three updates are still frame 2, at 2.9997.
    ExpectSteps(new CSpriteAIPlayAnimation(0.9999f), 4, 0.0f, {
        {0, 0.9999f, false}, {1, 0.9999f + 0.9999f, false}, {2, 0.9999f + 0.9999f + 0.9999f, false},
    });
}

// With an empty sequence the animation leaves the counters at 5 and 0.25 and does not end the
// sprite, yet the AI after it in the chain is still updated once.
TEST(SpriteAI, WithoutFramesTheCountersStayAndTheNextAIStillUpdates) {
    CSequence empty;
    CSprite sprite;
    sprite.SetFrameSequence(&empty);
    sprite.m_FramePosition = 0.25f;
    sprite.m_FrameIndex = 5;
    CPassingAI* next = new CPassingAI;
    sprite.AttachAI(new CSpriteAIPlayAnimationOnce(1.0f));
    sprite.AttachAI(next);
    sprite.Update();
    EXPECT_EQ(sprite.m_FrameIndex, 5u);
    EXPECT_EQ(sprite.m_FramePosition, 0.25f);
    EXPECT_FALSE(sprite.IsDead());
    EXPECT_EQ(next->m_Updates, 1);
}

TEST(SpriteAI, TheBaseClassIsReflectedAbstractAndPassesQuestionsOn) {
    CClassInfo* info = CSpriteAI::SGetClassInfo();
    EXPECT_STREQ(info->GetName(), "CSpriteAI");
    EXPECT_TRUE(info->IsAbstract());
    // The abstract class gives no object from its factory.
    EXPECT_EQ(CSpriteAI::SNewObject(__FILE__, __LINE__), nullptr);
    CSpriteAIPlayAnimation animation(0.5f);
    EXPECT_EQ(animation.GetClassInfo(), info);          // no class of its own

    CSprite a, b;
    CPassingAI first;
    // At the end of the chain the defaults answer false and a null polygon.
    EXPECT_FALSE(first.GetIsPassable(&a, &b, nullptr));     // no next AI
    EXPECT_EQ(first.GetCollisionPolygon(&a), nullptr);
    // kept collects the values reported while it lives; the chain runs first, then once, then the
    // looping animation, and the values arrive in that order.
    CKeptSyncValues kept;
    CSpriteAIPlayAnimationOnce* once = new CSpriteAIPlayAnimationOnce(0.75f);
    once->SetNextAI(new CSpriteAIPlayAnimation(0.25f));
    first.SetNextAI(once);
    first.CheckSync2();                                 // passed on: each animation's speed
    EXPECT_EQ(kept.m_Floats, std::vector<float>({0.75f, 0.25f}));
}
