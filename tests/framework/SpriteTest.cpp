// Sprites: the fixed step's motion and rounding, time-outs, freezing and a
// sprite deleted by its own AI; the AI chain; drawing, shadows and their
// flags; sync values; and the demo draw block, written and replayed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "foundation/TableMath.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteAI.h"
#include "framework/SpriteList.h"
#include "tests/common/FakeSurface.h"
#include "tests/common/SpriteFixtures.h"

using namespace SpriteFixtures;

namespace {

// An AI that counts what reaches it and passes updates on.
class CCountingAI : public CSpriteAI {
public:
    // The optional pointer lets a test count how many of these AIs get deleted; with none given,
    // the destructor touches nothing.
    explicit CCountingAI(int* deleted = nullptr) : CSpriteAI(1, 1), m_pDeleted(deleted) {}
    ~CCountingAI() override { if (m_pDeleted) ++*m_pDeleted; }

    // Counting first and then calling UpdateNext passes the update to the AIs later in the chain.
    // The chain test relies on this to see the third AI run through the first.
    void Update(CSprite* sprite, unsigned int a) override { ++m_Updates; UpdateNext(sprite, a); }
    // Draw and DrawShadow only count, so tests can tell whether the sprite reached its AIs even
    // when it blitted nothing.
    void Draw(CSprite*, CFrameInterface*) override        { ++m_Draws; }
    void DrawShadow(CSprite*, CFrameInterface*) override  { ++m_Shadows; }
    void CheckSync2() override                            { CSpriteAI::CheckSync2(); }

    int     m_Updates = 0;
    int     m_Draws = 0;
    int     m_Shadows = 0;
    int*    m_pDeleted;
};

// An AI of a class of its own, to be found and detached by class.
class CMarkerAI : public CSpriteAI {
    // Its own class info sets it apart from CCountingAI, so FindAttachedAIOfType and
    // DetachAIOfType can pick it out of a mixed chain.
    DECLARE_CLASS_INFO(CMarkerAI)
public:
    // InitProperties here is paired with FreeProperties in the destructor.
    explicit CMarkerAI(int* deleted) : CSpriteAI(1, 1), m_pDeleted(deleted) { InitProperties(); }
    ~CMarkerAI() override { ++*m_pDeleted; FreeProperties(); }
    // The destructor always increments through m_pDeleted, so the no-argument form points it at
    // the object's own m_Unused.
    CMarkerAI() : CMarkerAI(&m_Unused) {}

    // Records which sprite AttachAI announced itself to, so the chain test can check the message
    // arrived.
    void AttachedMessage(CSprite* sprite) override       { m_pAttachedTo = sprite; }
    void Update(CSprite* sprite, unsigned int a) override { UpdateNext(sprite, a); }
    void CheckSync2() override                            { CSpriteAI::CheckSync2(); }

    CSprite*    m_pAttachedTo = nullptr;
    int*        m_pDeleted;
    int         m_Unused = 0;
};

// An AI that destroys its own sprite through the list holding it.
class CSelfDestroyingAI : public CSpriteAI {
public:
    explicit CSelfDestroyingAI(CSpriteList* list) : CSpriteAI(1, 1), m_pList(list) {}
    // It calls no UpdateNext: once Destroy has run, the sprite and its chain are gone, and nothing
    // after this call may touch them.
    void Update(CSprite* sprite, unsigned int) override { m_pList->Destroy(sprite); }
    void CheckSync2() override {}

    CSpriteList* m_pList;
};

// A surface that records each blit with the blit type's name.
class CBlitLog : public CFakeSurface {
public:
    CBlitLog() : CFakeSurface(0x40, 16, 800, 600) {}
    // The blit type is told apart by comparing its address with the three known blit objects; any
    // other type logs "Other". Each rect is written as left,top,right,bottom, and returning 1
    // treats every blit as done.
    int Blit(const CFrameInterface*, CRect* s, CRect* d, const CBlitType* type) override {
        const char* name = type == &BlitTrans ? "Trans" : type == &BlitNormal ? "Normal"
                         : type == &BlitAsShadowBlit ? "Shadow" : "Other";
        Record(std::string(name) + " " + Rect(*s) + " at " + Rect(*d));
        return 1;
    }
};

struct SpriteTest : testing::Test {
    void SetUp() override {
        // Each test gets a fresh sequence. The draw test uses frames 0 to 2 and treats index 3 as
        // past its end.
        m_Sequence.reset(NewSequence(3, 8, 6));
    }
    std::unique_ptr<CSequence> m_Sequence;
};

} // namespace

DEFINE_CLASS_INFO(CMarkerAI, CSpriteAI, 1.0f, false)
void CMarkerAI::AddProperties() {}

TEST(Sprite, ConstructedWithTheDefaults) {
    CSprite sprite;
    // As SmallHelpers shows, clearing solid and visible from these flags leaves no bit set, so 3
    // is exactly those two bits.
    EXPECT_EQ(sprite.m_Flags, 3u);
    EXPECT_EQ(sprite.m_Damping, 0.95f);
    EXPECT_EQ(sprite.m_pBlitType, &BlitTrans);
    EXPECT_EQ(sprite.m_pNext, nullptr);
    EXPECT_EQ(sprite.m_pPrev, nullptr);
    EXPECT_EQ(sprite.m_TimeOut, 0u);
    EXPECT_EQ(sprite.GetCurFrame(), nullptr);
    EXPECT_EQ(sprite.GetNumLayers(), 1u);
    EXPECT_EQ(CSprite::s_GlobalShadowOffset, CPoint(10, 10));
    // The rect is filled with nonzero values first, so the zeros prove that GetBoundingRect wrote
    // every side even with no frame.
    CRect bounds(1, 2, 3, 4);
    sprite.GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(0, 0, 0, 0));
}

// Update adds acceleration to velocity, multiplies by damping, adds velocity to position, then
// rounds. For the third case, velocity becomes (1, 2), damped by 0.5 to (0.5, 1), and lands the
// sprite at (0.5, 1), which rounds to (1, 1). The fourth case shows 2.5 and -2.5 going to 3 and
// -3, while 0.49 stays at 0.
TEST(Sprite, OneStepAddsAccelerationThenDampsThenMovesAndRoundsHalfAwayFromZero) {
    const struct {
        CFPoint position, velocity, acceleration;
        float damping;
        CFPoint newPosition, newVelocity;
        CPoint rounded;
    } cases[] = {
        { {-1.0f, 1.0f}, {1.5f, -1.5f}, {0, 0}, 1.0f, {0.5f, -0.5f}, {1.5f, -1.5f}, {1, -1} },
        // 1.5 damped by 0.95 is 1.425; the sprite moves from -1 to 0.425.
        { {-1.0f, 1.0f}, {1.5f, -1.5f}, {0, 0}, 0.95f, {0.425f, -0.425f}, {1.425f, -1.425f}, {0, 0} },
        { {0, 0}, {0, 0}, {1.0f, 2.0f}, 0.5f, {0.5f, 1.0f}, {0.5f, 1.0f}, {1, 1} },
        { {2.0f, -2.0f}, {0.5f, -0.5f}, {0, 0}, 1.0f, {2.5f, -2.5f}, {0.5f, -0.5f}, {3, -3} },
        { {0, 0}, {0.49f, -0.49f}, {0, 0}, 1.0f, {0.49f, -0.49f}, {0.49f, -0.49f}, {0, 0} },
    };
    for (const auto& c : cases) {
        CSprite sprite;
        sprite.m_Position = c.position;
        sprite.m_Velocity = c.velocity;
        sprite.m_Acceleration = c.acceleration;
        sprite.m_Damping = c.damping;
        CFPoint predicted;
        // The prediction is taken before Update and must match where Update actually lands, within
        // 1e-6.
        sprite.GetNextPosition(&predicted);
        sprite.Update();
        // Worked out in decimals: equal to within a few units of the last place.
        EXPECT_FLOAT_EQ(sprite.m_Velocity.x, c.newVelocity.x) << c.newPosition.x;
        EXPECT_FLOAT_EQ(sprite.m_Velocity.y, c.newVelocity.y) << c.newPosition.x;
        EXPECT_FLOAT_EQ(sprite.m_Position.x, c.newPosition.x) << c.newPosition.x;
        EXPECT_FLOAT_EQ(sprite.m_Position.y, c.newPosition.y) << c.newPosition.x;
        EXPECT_EQ(sprite.m_IntPosition, c.rounded) << c.newPosition.x;
        EXPECT_NEAR(predicted.x, c.newPosition.x, 1e-6f);
        EXPECT_NEAR(predicted.y, c.newPosition.y, 1e-6f);
    }
}

// Velocity 1 with damping 1 makes position.x count the movement steps exactly. The counter reaches
// n + 1 on the update that finds the time-out spent, and that update does nothing but mark the
// sprite dead.
TEST(Sprite, ATimeOutOfNRunsNUpdatesAndMarksTheSpriteDeadInTheNext) {
    for (uint32_t n : {1u, 3u}) {
        CSprite sprite;
        CCountingAI* ai = new CCountingAI;
        sprite.AttachAI(ai);
        sprite.m_Velocity.Set(1.0f, 0.0f);
        sprite.m_Damping = 1.0f;
        sprite.SetTimeOut(n);
        for (uint32_t i = 0; i < n; ++i)
            sprite.Update();
        EXPECT_FALSE(sprite.IsDead());
        EXPECT_EQ(ai->m_Updates, int(n));
        EXPECT_EQ(sprite.m_Position.x, float(n));
        sprite.Update();
        EXPECT_TRUE(sprite.IsDead());
        EXPECT_EQ(ai->m_Updates, int(n));               // neither the AIs nor the movement ran
        EXPECT_EQ(sprite.m_Position.x, float(n));
        EXPECT_EQ(sprite.m_TimeOutCounter, n + 1);
        // The global for the sprite being updated is cleared even on the path that ends in death.
        EXPECT_EQ(g_pSpriteBeingUpdated, nullptr);
    }
}

// Frozen skips damping as well as movement, since velocity is unchanged, but the play-animation AI
// still moves the frame index from 0 to 1.
TEST_F(SpriteTest, AFrozenSpriteKeepsItsPlaceButItsAIsStillAnimateIt) {
    CSprite sprite;
    sprite.SetFrameSequence(m_Sequence.get());
    sprite.AttachAI(new CSpriteAIPlayAnimation(1.0f));
    sprite.m_Velocity.Set(2.0f, 3.0f);
    sprite.m_Flags |= kSpriteFrozen;
    sprite.Update();
    EXPECT_EQ(sprite.m_Position, CFPoint(0.0f, 0.0f));
    EXPECT_EQ(sprite.m_Velocity, CFPoint(2.0f, 3.0f));
    EXPECT_EQ(sprite.m_FrameIndex, 1u);
}

TEST(Sprite, AnAIMayDeleteItsOwnSpriteDuringTheUpdate) {
    CSpriteList list;
    // The sprite is on the heap because the list owns it and Destroy frees it from inside Update.
    CSprite* sprite = new CSprite;
    list.Add(sprite);
    sprite->AttachAI(new CSelfDestroyingAI(&list));
    sprite->Update();                                   // the sanitizer sees any touch of the freed sprite
    EXPECT_EQ(list.GetNum(), 0u);
    EXPECT_EQ(g_pSpriteBeingUpdated, nullptr);
}

// AttachAI appends, so the chain is first, second, third in attach order.
TEST(Sprite, AIsJoinAtTheEndAndDetachingTheMiddleOneKeepsTheOthersLinked) {
    int deleted = 0;
    CSprite* sprite = new CSprite;
    CCountingAI* first = new CCountingAI(&deleted);
    CMarkerAI* second = new CMarkerAI(&deleted);
    CCountingAI* third = new CCountingAI(&deleted);
    for (CSpriteAI* ai : {static_cast<CSpriteAI*>(first), static_cast<CSpriteAI*>(second),
                          static_cast<CSpriteAI*>(third)})
        sprite->AttachAI(ai);
    EXPECT_EQ(second->m_pAttachedTo, sprite);
    EXPECT_EQ(first->GetNextAI(), second);
    // The search returns the earliest matching AI, so first answers for CSpriteAI's class even
    // though others follow.
    EXPECT_EQ(sprite->FindAttachedAIOfType(CSpriteAI::SGetClassInfo()), first);
    EXPECT_EQ(sprite->FindAttachedAIOfType(CMarkerAI::SGetClassInfo()), second);
    EXPECT_EQ(sprite->FindAttachedAIOfType(CSequence::SGetClassInfo()), nullptr);

    EXPECT_EQ(sprite->DetachAIOfType(CSequence::SGetClassInfo()), nullptr);    // no match: unchanged
    CSpriteAI* detached = sprite->DetachAIOfType(CMarkerAI::SGetClassInfo());
    EXPECT_EQ(detached, second);
    // Detaching clears the AI's own next link. Deleting it then frees only itself, so the count
    // below is 1 and third survives.
    EXPECT_EQ(second->GetNextAI(), nullptr);            // cut from the AIs behind it
    EXPECT_EQ(first->GetNextAI(), third);
    delete detached;                                    // deletes nothing the sprite still owns
    EXPECT_EQ(deleted, 1);

    sprite->Update();
    EXPECT_EQ(first->m_Updates, 1);
    EXPECT_EQ(third->m_Updates, 1);                     // the chain passes updates on
    // The sprite deletes first, and third with it, bringing the count to 3 with second counted
    // earlier.
    delete sprite;                                      // the rest of the chain goes with it
    EXPECT_EQ(deleted, 3);
}

TEST_F(SpriteTest, DrawBlitsTheFrameAtTheRoundedPositionAndShadowsAtTheGlobalOffset) {
    CSprite sprite;
    sprite.SetFrameSequence(m_Sequence.get());
    // (100.4, 50.6) rounds to (100, 51). Taking away the hot spot (5, 4) gives the top left (95,
    // 47), and adding the 10 x 8 size gives (105, 55). The source rect is given relative to the
    // hot spot.
    sprite.SetPosition(100.4f, 50.6f);
    sprite.m_FrameIndex = 1;                            // 10 x 8, hot spot (5, 4)
    CCountingAI* ai = new CCountingAI;
    sprite.AttachAI(ai);
    CBlitLog surface;
    sprite.Draw(&surface);
    // The shadow uses the same rects moved by the global offset (10, 10): 95 + 10 = 105 and 47 +
    // 10 = 57.
    sprite.DrawShadow(&surface);
    const std::vector<std::string> expected = {
        "Trans -5,-4,5,4 at 95,47,105,55",
        "Shadow -5,-4,5,4 at 105,57,115,65",
    };
    EXPECT_EQ(surface.m_Calls, expected);
    EXPECT_EQ(ai->m_Draws, 1);
    EXPECT_EQ(ai->m_Shadows, 1);

    // Without the visible bit, neither the blit nor the AI runs. A frame index past the sequence's
    // end blits nothing, but both AI calls still happen.
    const struct { uint32_t flags; uint32_t frame; size_t blits; int aiDraws; int aiShadows; } cases[] = {
        { kSpriteSolid, 0, 0, 0, 0 },                               // invisible: nothing, not even the AI
        { kSpriteVisible | kSpriteNoShadow, 0, 1, 1, 0 },           // drawn, no shadow
        { kSpriteVisible, 3, 0, 1, 1 },                             // frame past the end: only the AI
    };
    for (const auto& c : cases) {
        CBlitLog log;
        sprite.m_Flags = c.flags;
        sprite.m_FrameIndex = c.frame;
        // The counters are reset for each case; the log is new each time.
        ai->m_Draws = ai->m_Shadows = 0;
        sprite.Draw(&log);
        sprite.DrawShadow(&log);
        EXPECT_EQ(log.m_Calls.size(), c.blits) << c.flags;
        EXPECT_EQ(ai->m_Draws, c.aiDraws) << c.flags;
        EXPECT_EQ(ai->m_Shadows, c.aiShadows) << c.flags;
    }
}

// The kinds read as seven floats (frame position, velocity, acceleration, position), two ints (the
// rounded position), damping, three unsigned values (flags, time-out, counter) and then the AI's
// own float. Flags of 11 are the defaults plus the frozen bit.
TEST(Sprite, SyncChecksTheStateInItsOrderAndQuickCheckSumsIt) {
    CSprite sprite;
    sprite.m_FramePosition = 0.5f;
    sprite.m_Velocity.Set(1.0f, 2.0f);
    sprite.m_Acceleration.Set(3.0f, 4.0f);
    sprite.SetPosition(5.0f, 6.0f);
    sprite.m_FrameIndex = 77;                           // not checked
    sprite.m_Flags = kSpriteDefaultFlags | kSpriteFrozen;
    sprite.SetTimeOut(9);
    sprite.m_TimeOutCounter = 2;
    sprite.AttachAI(new CSpriteAIPlayAnimation(0.25f));
    // Constructing kept makes it the installed sink; the next test shows Install handing it back.
    CKeptSyncValues kept;
    sprite.CheckSync2();
    EXPECT_EQ(kept.m_Kinds, "fffffffiifuuuf");
    const std::vector<float> expected = {0.5f, 1, 2, 3, 4, 5, 6, 5, 6, 0.95f, 11, 9, 2, 0.25f};
    EXPECT_EQ(kept.m_Floats, expected);
    // The same values summed, with the frozen flag left out.
    EXPECT_FLOAT_EQ(sprite.QuickCheck(), 0.5f + 1 + 2 + 3 + 4 + 5 + 6 + 5 + 6 + 0.95f + 3 + 9 + 2);
}

// With the sink taken away, a sprite's check reaches no one, nor does its
// AI's, and changes nothing of the sprite; put back, the sink hears them all.
TEST(Sprite, WithoutASinkCheckedValuesAreIgnored) {
    CKeptSyncValues kept;
    CSprite sprite;
    sprite.SetPosition(5.0f, 6.0f);
    sprite.m_Velocity.Set(1.0f, 2.0f);
    sprite.AttachAI(new CSpriteAIPlayAnimation(0.25f));
    const float before = sprite.QuickCheck();
    // Install returns the sink it replaces, which is put back before the last check.
    CSyncCheckSink* installed = CSyncCheckSink::Install(nullptr);
    ASSERT_EQ(installed, &kept);
    ASSERT_EQ(CSyncCheckSink::Get(), nullptr);
    sprite.CheckSync2();
    CSyncCheckSink::Install(installed);
    EXPECT_EQ(kept.m_Kinds, "");
    EXPECT_TRUE(kept.m_Floats.empty());
    EXPECT_EQ(sprite.QuickCheck(), before);
    EXPECT_EQ(sprite.m_Position, CFPoint(5.0f, 6.0f));
    sprite.CheckSync2();                                // the sprite's thirteen, then its AI's one
    EXPECT_EQ(kept.m_Kinds, "fffffffiifuuuf");
}

TEST(Sprite, SmallHelpers) {
    CSprite a, b;
    a.SetPosition(1.0f, 2.0f);
    b.SetPosition(4.0f, 6.0f);
    // The squared distance from (1, 2) to (4, 6) is 3² + 4² = 25.
    EXPECT_EQ(a.GetDistSqrdTo(&b), 25.0f);
    // As this test shows, SetAcceleration(0, 2) yields about (2, 0), not (0, 2).
    a.SetAcceleration(0.0f, 2.0f);
    EXPECT_NEAR(a.m_Acceleration.x, 2.0f, 1e-3f);
    EXPECT_NEAR(a.m_Acceleration.y, 0.0f, 1e-3f);
    // A sprite that has never been updated reports its current position as its last one.
    EXPECT_EQ(a.GetLastPosition(), a.m_Position);
    // Passable: not solid; solid with no AI answers false.
    EXPECT_FALSE(a.GetIsPassable(&b, nullptr));
    a.m_Flags &= ~kSpriteSolid;
    EXPECT_TRUE(a.GetIsPassable(&b, nullptr));
    EXPECT_EQ(a.GetCollisionPolygon(), nullptr);
    a.SetVisible(false);
    a.SetSuppressShadow(true);
    // Only the no-shadow bit is left, because solid was cleared and SetVisible(false) removed the
    // visible bit.
    EXPECT_EQ(a.m_Flags, uint32_t(kSpriteNoShadow));
    CFPoint touching;
    EXPECT_FALSE(a.GetRandomTouchingPos(&touching));   // no frame
    const CFRect box(0, 0, 10, 10);
    // The box runs from 0 to 10 and the radius is 8. The cases fit a test of the centre against
    // the box grown by 8 on each side, edges included: -8 and 18 hit, while -8.01 and 18.01 miss.
    const struct { CFPoint centre; bool hit; } circles[] = {
        { {-8.0f, 5.0f}, true }, { {-8.01f, 5.0f}, false }, { {18.0f, 18.0f}, true }, { {5.0f, 18.01f}, false },
    };
    for (const auto& c : circles)
        EXPECT_EQ(CollideCircleWithRect(&c.centre, 8.0f, &box), c.hit) << c.centre.x << "," << c.centre.y;
}

// ---- Demo draw blocks --------------------------------------------------------------

namespace {

struct DrawBlockTest : testing::Test {
    void SetUp() override {
        // The list is emptied, then filled with sequences of 1, 2, 10 and 17 frames at indexes 0
        // to 3. TearDown empties it again so no other test sees them.
        DefaultSequenceList.DeleteAll();
        for (uint32_t frames : {1u, 2u, 10u, 17u})
            DefaultSequenceList.Add(NewSequence(frames, 4, 4));
    }
    void TearDown() override { DefaultSequenceList.DeleteAll(); }

    CSequence* Sequence(uint32_t i) { return DefaultSequenceList.GetObject(i); }

    CTestDemoHost m_Host;
};

} // namespace

TEST_F(DrawBlockTest, TheFrameTakesTheBitsOfTheLastIndexAndPositionsAreClamped) {
    // After the reader id, the block holds the sequence's list index, then x and y each clamped to
    // -190..830, then the frame in as many bits as the last frame index needs. So 10 frames (last
    // index 9) take 4 bits, 17 frames (index 16) take 5, and 1 frame (index 0) writes no frame at
    // all. In the last case, -500 becomes -190 and 900 becomes 830.
    const struct { uint32_t sequence; uint32_t frame; int32_t x, y; uint32_t bits; int32_t readX, readY; } cases[] = {
        { 2, 9, 10, 20, 4, 10, 20 },                    // 10 frames: 4 bits
        { 1, 1, 0, 0, 1, 0, 0 },                        // 2 frames: 1 bit
        { 3, 16, 0, 0, 5, 0, 0 },                       // 17 frames: 5 bits
        { 0, 0, -500, 900, 0, -190, 830 },              // 1 frame: none; clamped
    };
    for (const auto& c : cases) {
        CNetworkMessageStream& stream = m_Host.m_Stream;
        // Each case starts from an empty stream and a freshly initialised remap table.
        stream.Reset();
        stream.ReInitRemapManager();
        CSprite::DrawToStream(&stream, c.sequence, c.frame, c.x, c.y);
        // Reading the marker back intact after the block proves the block wrote exactly the fields
        // read here, no more and no fewer.
        stream.WriteBits(0xA5, 8);                      // a marker right behind the block
        EXPECT_EQ(stream.GetBlockReader(stream.GetBlockReaderFromStream())->GetName(),
                  std::string("!CSprite::DrawFromStream"));
        EXPECT_EQ(stream.ReadAndTranslateListIndexBits(&DefaultSequenceList), c.sequence);
        EXPECT_EQ(stream.ReadIntAsBits(-190, 830), c.readX);
        EXPECT_EQ(stream.ReadIntAsBits(-190, 830), c.readY);
        if (c.bits) {
            EXPECT_EQ(stream.ReadBits(c.bits), c.frame);
        }
        EXPECT_EQ(stream.ReadBits(8), 0xA5u) << c.sequence;
        EXPECT_EQ(MMGetNumBitsUsed(Sequence(c.sequence)->GetTotalFrames() - 1), c.bits);
    }
}

TEST_F(DrawBlockTest, RecordedDrawsReplayAtTheSamePlaceWithTheSpritesOwnBlit) {
    CBlitLog live, replay;
    CSprite recorded, hidden, unlisted;
    recorded.SetFrameSequence(Sequence(2));
    recorded.m_FrameIndex = 7;
    recorded.SetPosition(300.0f, 200.0f);
    hidden.SetFrameSequence(Sequence(2));
    // This sprite is drawn live but asks not to be recorded.
    hidden.m_Flags |= kSpriteNotRecorded;
    // This sequence is not in DefaultSequenceList, so the stream has no index to name it by.
    std::unique_ptr<CSequence> stranger(NewSequence(2, 4, 4));
    unlisted.SetFrameSequence(stranger.get());

    m_Host.m_Recording = true;
    m_Host.m_Stream.ReInitRemapManager();
    recorded.Draw(&live);
    hidden.Draw(&live);                                 // drawn, not recorded
    unlisted.Draw(&live);                               // drawn; a replay could not name it
    m_Host.m_Recording = false;
    EXPECT_EQ(live.m_Calls.size(), 3u);

    m_Host.m_pSurface = &replay;
    // Of the three live draws, only the recorded sprite's block replays.
    EXPECT_EQ(m_Host.ReplayAll(), 1u);
    ASSERT_EQ(replay.m_Calls.size(), 1u);
    // The replayed blit matches the live one exactly, in type, source and destination.
    EXPECT_EQ(replay.m_Calls[0], live.m_Calls[0]);      // a sprite draws with BlitTrans until told otherwise
}
