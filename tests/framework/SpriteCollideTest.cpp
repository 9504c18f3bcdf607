// Hit tests of sprites: pixel overlap at every depth (touching by one pixel,
// missing by one), rectangles, points, the flags that rule a sprite out,
// layered sprites' collidable layers, the circle-against-box test and the
// scratch images of the overlap test.

#include <gtest/gtest.h>

#include <memory>

#include "framework/LayeredSprite.h"
#include "framework/Polygon2D.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "tests/common/FrameFixtures.h"
#include "tests/common/SpriteFixtures.h"

using namespace SpriteFixtures;

namespace {

// 6 x 6 with its hot spot at the upper-left corner; columns 4 and 5 unset
// (at 32 bits they keep a colour under alpha 0, which is still unset).
CFrame* NewLeftSetFrame(uint32_t depth) {
    CFrame* frame = NewSolidFrame(6, 6, depth, 3);
    for (uint32_t y = 0; y < 6; ++y)
        for (uint32_t x = 4; x < 6; ++x) {
            uint8_t* p = frame->GetBuffer() + (size_t(frame->GetYTable()[y]) + x) * frame->GetBytesPerPixel();
            for (uint32_t b = 0; b < frame->GetBytesPerPixel(); ++b)
                p[b] = depth == 32 && b < 3 ? 0x55 : 0;
        }
    return frame;
}

struct CTwoSprites {
    explicit CTwoSprites(uint32_t depth) {
        left.AddFrame(NewLeftSetFrame(depth));
        right.AddFrame(NewSolidFrame(4, 4, depth, 9));
        a.SetFrameSequence(&left);
        b.SetFrameSequence(&right);
    }
    CSequence left, right;
    CSprite a, b;
};

} // namespace

TEST(SpriteCollide, PixelOverlapAtEveryDepth) {
    const struct { int32_t x; bool hit; } placements[] = {
        { 3, true },                                    // b's first column on a's last set column
        { 4, false },                                   // inside a's rectangle, on its unset columns: missing by one
        { 6, false },                                   // beside a
        { -3, true },                                   // b's last column on a's first
        { -4, false },
    };
    for (uint32_t depth : {8u, 16u, 24u, 32u}) {
        DefaultDepth scope(depth);
        CTwoSprites s(depth);
        for (const auto& p : placements) {
            s.b.SetPosition(float(p.x), 1.0f);
            EXPECT_EQ(s.a.Collide(&s.b), p.hit) << depth << " bits, x " << p.x;
            EXPECT_EQ(s.b.Collide(&s.a), p.hit) << depth << " bits, x " << p.x;
        }
    }
}

TEST(SpriteCollide, OnlyVisibleSolidLiveSpritesHit) {
    DefaultDepth scope(16);
    CTwoSprites s(16);
    s.b.SetPosition(2.0f, 2.0f);
    ASSERT_TRUE(s.a.Collide(&s.b));
    ASSERT_TRUE(s.a.CollideCircleWithRect(&s.b));
    const uint32_t ruledOut[] = { kSpriteSolid, kSpriteVisible, kSpriteDefaultFlags | kSpriteDestroy };
    for (uint32_t flags : ruledOut) {
        for (CSprite* changed : {&s.a, &s.b}) {
            changed->m_Flags = flags;
            EXPECT_FALSE(s.a.Collide(&s.b)) << flags;
            EXPECT_FALSE(s.a.CollideCircleWithRect(&s.b)) << flags;
            changed->m_Flags = kSpriteDefaultFlags;
        }
    }
    // Rectangles and points need only visibility and a collidable layer.
    const CRect inside(5, 5, 7, 7), beside(6, 0, 9, 3), edge(-3, -3, 0, 0);
    EXPECT_TRUE(s.a.Collide(&inside));
    EXPECT_FALSE(s.a.Collide(&beside));
    EXPECT_FALSE(s.a.Collide(&edge));                   // sharing a corner is not overlapping
    EXPECT_TRUE(s.a.Collide(3, 3));
    EXPECT_FALSE(s.a.Collide(4, 3));                    // an unset pixel
    s.a.m_Flags = kSpriteVisible;                       // the plain sprite's one layer is not collidable
    EXPECT_FALSE(s.a.Collide(&inside));
    EXPECT_FALSE(s.a.Collide(3, 3));
    s.a.m_Flags = kSpriteSolid;
    EXPECT_FALSE(s.a.Collide(&inside));
}

TEST(SpriteCollide, LayeredSpritesHitWithTheirCollidableLayersAtTheirOffsets) {
    DefaultDepth scope(16);
    std::unique_ptr<CSequence> body(new CSequence), block(new CSequence);
    body->AddFrame(NewSolidFrame(4, 4, 16, 5));
    block->AddFrame(NewSolidFrame(4, 4, 16, 6));
    CLayeredSprite layered;
    layered.AddLayer(body.get());
    CSpriteLayer* gun = layered.AddLayer(body.get());
    gun->m_Offset.Set(20, 0);
    CSprite target;
    target.SetFrameSequence(block.get());
    target.SetPosition(21.0f, 1.0f);
    EXPECT_TRUE(layered.Collide(&target));              // the gun layer, 20 to the right
    EXPECT_TRUE(target.Collide(&layered));
    EXPECT_TRUE(layered.Collide(22, 2));
    gun->m_Flags = kLayerDrawn;                         // no longer collidable
    EXPECT_FALSE(layered.Collide(&target));
    EXPECT_FALSE(target.Collide(&layered));
    EXPECT_FALSE(layered.Collide(22, 2));
    target.SetPosition(1.0f, 1.0f);
    EXPECT_TRUE(layered.Collide(&target));              // the body layer
}

TEST(SpriteCollide, TheCircleTestUsesRadius8AgainstA32By18Box) {
    CSprite ball, ship;
    ship.SetPosition(100.0f, 100.0f);
    const struct { float x, y; bool hit; } cases[] = {
        { 100.0f, 100.0f, true }, { 124.0f, 100.0f, true }, { 124.01f, 100.0f, false },
        { 76.0f, 117.0f, true }, { 100.0f, 117.01f, false }, { 100.0f, 83.0f, true }, { 100.0f, 82.99f, false },
    };
    for (const auto& c : cases) {
        ball.SetPosition(c.x, c.y);
        EXPECT_EQ(ball.CollideCircleWithRect(&ship), c.hit) << c.x << "," << c.y;
    }
}

TEST(SpriteCollide, RunLengthImagesAreComparedThroughTheScratchImagesAlike) {
    // The same discs plain and run-length, read in place or drawn into scratch
    // images first, in all four pairings: the same answers.
    DefaultDepth scope(16);
    std::unique_ptr<CSequence> packed(NewRunLengthSequence(1, 12, 12, 4));
    std::unique_ptr<CFrame> plain(NewDiscFrame(12, 12, 16, 4));
    const CFrame* kinds[] = { plain.get(), packed->GetpFrame(0) };
    ASSERT_TRUE(kinds[1]->IsRunLength());
    const struct { int32_t dx, dy; bool hit; } placements[] = {
        { 11, 0, true }, { 9, 9, false }, { 8, 8, true }, { 10, 6, false }, { 10, 5, true }, { 0, -11, true },
    };
    for (const auto& p : placements)
        for (const CFrame* a : kinds)
            for (const CFrame* b : kinds) {
                CRect boundsA, boundsB, overlap;
                a->GetClippingRect(&boundsA);
                b->GetClippingRect(&boundsB);
                boundsB.OffsetRect(p.dx, p.dy);
                ASSERT_TRUE(overlap.IntersectRect(&boundsA, &boundsB));
                CRect inB(overlap);
                inB.OffsetRect(-p.dx, -p.dy);
                EXPECT_EQ(CSprite::CollideOnBits(a, &overlap, b, &inB), p.hit)
                    << p.dx << "," << p.dy << (a->IsRunLength() ? " packed" : " plain")
                    << (b->IsRunLength() ? " with packed" : " with plain");
            }
}

TEST(SpriteCollide, TheScratchImagesOnlyGrow) {
    DefaultDepth scope(16);
    std::unique_ptr<CSequence> frames(NewRunLengthSequence(1, 40, 30, 1));
    std::unique_ptr<CSequence> smallFrames(NewRunLengthSequence(1, 3, 3, 2));
    const CFrame* big = frames->GetpFrame(0);
    const CFrame* small = smallFrames->GetpFrame(0);
    CRect bigArea, smallArea;
    big->GetClippingRect(&bigArea);
    small->GetClippingRect(&smallArea);
    EXPECT_TRUE(CSprite::CollideOnBits(big, &bigArea, big, &bigArea));
    EXPECT_TRUE(CSprite::CollideOnBits(small, &smallArea, small, &smallArea));
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_GE(CSprite::GetCollideScratchImage(i)->GetWidth(), 40u);
        EXPECT_GE(CSprite::GetCollideScratchImage(i)->GetHeight(), 30u);
    }
    EXPECT_FALSE(CSprite::CollideOnBits(nullptr, &smallArea, small, &smallArea));
    const CRect outside(50, 50, 53, 53);                // past the image: nothing to compare
    EXPECT_FALSE(CSprite::CollideOnBits(small, &outside, small, &smallArea));
}

TEST(SpriteCollide, SweptPassesStartFromTheLastPositionAndTakeTheBouncedVelocity) {
    CSprite plain;
    plain.SetPosition(10.0f, 20.0f);
    plain.m_Velocity.Set(3.0f, 4.0f);
    CLayeredSprite layered;
    layered.SetPosition(10.0f, 20.0f);
    layered.m_Velocity.Set(3.0f, 4.0f);
    layered.Update();                                   // from (10, 20) to (12.85, 23.8)
    const struct { CSprite* sprite; CFPoint move; float length; } cases[] = {
        { &plain, {0.0f, 0.0f}, 0.0f },                 // its last position is its position
        { &layered, {3.0f * 0.95f, 4.0f * 0.95f}, 5.0f * 0.95f },
    };
    for (const auto& c : cases) {
        CCollideInputs inputs;
        c.sprite->InitCollide(&inputs);
        EXPECT_NEAR(inputs.m_Move.x, c.move.x, 1e-5f);
        EXPECT_NEAR(inputs.m_Move.y, c.move.y, 1e-5f);
        EXPECT_NEAR(inputs.m_Length, c.length, 1e-5f);
        EXPECT_EQ(inputs.m_Velocity, c.sprite->m_Velocity);
        EXPECT_EQ(inputs.m_Bounce, 1.0f);
        EXPECT_EQ(inputs.m_MinimumBounce, 0.1f);
        EXPECT_EQ(inputs.m_Friction, 0.0f);
        EXPECT_EQ(inputs.m_MinimumSlide, 0.1f);

        CCollideOutputs outputs;
        outputs.m_NewVelocity.Set(-1.0f, 2.0f);
        const CFPoint position = c.sprite->m_Position;
        c.sprite->ApplyCollision(&outputs);
        EXPECT_EQ(c.sprite->m_Velocity, CFPoint(-1.0f, 2.0f));
        EXPECT_EQ(c.sprite->m_Position, position);      // left to the pass
    }
}
