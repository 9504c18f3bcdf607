// Fish, plankton, debris and the interval animation: where each starts, how it
// moves and where it re-enters, the random draws it makes (LocalRand only, so
// a demo never sees them), and a missing sequence.

#include "backgrounds/DriftingCreatures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "tests/backgrounds/AmbientFixtures.h"
#include "tests/common/ObjectText.h"

using namespace AmbientFixtures;

namespace {

// Fixture that adds two four-frame sequences before each test and keeps their list indices, so
// creature text can name them as Left Sequence and Right Sequence.
class DriftingCreatures : public SequenceListTest {
protected:
    void SetUp() override {
        // The base fixture's setup runs before the two sequences are added on top of it.
        SequenceListTest::SetUp();
        m_Left = AddNamed("Sequences/Test Left");
        m_Right = AddNamed("Sequences/Test Right");
    }
    // 4 frames at 8 per second, under a name creature files can give.
    static uint32_t AddNamed(const char* name) {
        CSequence* sequence = SpriteFixtures::NewSequence(4, 8, 8);
        sequence->SetFPS(8.0f);
        // The index the list returns is stored by SetUp and turned back into the name by Name()
        // when building property text.
        return DefaultSequenceList.AddObjectToList(sequence, name);
    }

    // A creature read from its text form, attached to a sprite of its own.
    template <class T>
    T* Attach(CLayeredSprite& sprite, const std::string& properties) {
        T* ai = new T;
        // The text form is the class name from its class info and then the property lines in
        // braces, for example "CFishAI\n{\nMinimum Speed=30\n}\n". EXPECT_TRUE is used rather than
        // ASSERT_TRUE because gtest's ASSERT macros can only be used in functions returning void,
        // and this one returns T*.
        EXPECT_TRUE(ReadAsciiText(ai, std::string(T::SGetClassInfo()->GetName()) + "\n{\n" + properties + "}\n"));
        // The creature is read first and attached second, so by the time a test looks at the
        // sprite its property values are already set.
        sprite.AttachAI(ai);
        return ai;
    }
    std::string Sequences() const {
        // Produces two property lines naming the two sequences, which every fish needs.
        return "Left Sequence=" + Name(m_Left) + "\nRight Sequence=" + Name(m_Right) + "\n";
    }
    static std::string Name(uint32_t index) { return DefaultSequenceList.GetJString(index).GetCharPtr(); }

    uint32_t m_Left = 0, m_Right = 0;
};

TEST_F(DriftingCreatures, AFishStartsBeyondAnEdgeAndSwimsAcross) {
    // The draws in order: offset, height, side, then the speed.
    bool seen[2] = {false, false};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        CLayeredSprite sprite;
        // Each seed gives a different set of draws, and the loop of 40 seeds is there to reach
        // both sides.
        LocalRand.Seed(seed);
        CFishAI* fish = Attach<CFishAI>(sprite, Sequences() + "Minimum Speed=30\nMaximum Speed=60\n");
        CRand expected;
        // The copy starts from LocalRand's current state, so it replays exactly the draws that
        // SetPosition is about to make, in the same order.
        expected.Seed(&LocalRand);
        fish->SetPosition(&sprite, false);
        const float offset = expected.Rand(-160.0f, -30.0f);
        const float y = expected.Rand(40.0f, 500.0f);
        // A draw above 4 places the fish on the right.
        const bool fromRight = expected.Rand(10u) > 4;
        const float speed = expected.Rand(30.0f, 60.0f);
        seen[fromRight] = true;
        EXPECT_EQ(sprite.m_Position.y, y) << seed;
        // The offset lies in [-160, -30]. From the left it is the x itself; from the right it is
        // mirrored as 626 - offset, which gives [656, 786]. For example, an offset of -50 gives x
        // -50 on the left and 676 on the right.
        EXPECT_EQ(sprite.m_Position.x, fromRight ? 626.0f - offset : offset) << seed;
        if (fromRight) {
            EXPECT_GE(sprite.m_Position.x, 656.0f) << seed;
            EXPECT_LE(sprite.m_Position.x, 786.0f) << seed;
        } else {
            EXPECT_GE(sprite.m_Position.x, -160.0f) << seed;
            EXPECT_LE(sprite.m_Position.x, -30.0f) << seed;
        }
        // The speed is per second, so it is scaled to one update and points left for a fish that
        // starts on the right.
        EXPECT_EQ(sprite.m_Velocity.x, speed * kAmbientSecondsPerUpdate * (fromRight ? -1.0f : 1.0f)) << seed;
        EXPECT_EQ(sprite.m_Velocity.y, 0.0f) << seed;
        // A fish that swims left shows the left sequence, and one that swims right shows the right
        // sequence.
        EXPECT_EQ(sprite.GetLayer(0)->m_pSequence, DefaultSequenceList.GetObject(fromRight ? m_Left : m_Right)) << seed;
        EXPECT_EQ(sprite.m_Damping, 1.0f) << seed;
    }
    // If either side never appears across the 40 seeds, the side draw is not reaching the
    // placement.
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(DriftingCreatures, FishSwimBetweenTheirHeightsAndStartOverPastTheLimits) {
    LocalRand.Seed(7);
    for (int i = 0; i < 200; ++i) {
        CLayeredSprite sprite;
        // The fish are placed one after another from a single seed, so each one takes the next
        // draws.
        Attach<CFishAI>(sprite, Sequences() + "Min Distance From Bottom=100\n");
        EXPECT_GE(sprite.m_Position.y, 40.0f);
        EXPECT_LE(sprite.m_Position.y, 500.0f);
        EXPECT_GE(sprite.m_Position.x, -100.0f);        // the first placement spreads them over the screen
        EXPECT_LE(sprite.m_Position.x, 726.0f);
    }
    // The limits are x 726 and x -100. Only a fish strictly beyond a limit is placed again; one
    // sitting exactly on it keeps swimming.
    struct { const char* name; float x; bool placedAgain; } cases[] = {
        {"at the right limit", 726.0f, false}, {"past the right limit", 726.5f, true},
        {"at the left limit", -100.0f, false}, {"past the left limit", -100.5f, true},
    };
    for (const auto& c : cases) {
        CLayeredSprite sprite;
        Attach<CFishAI>(sprite, Sequences());
        sprite.SetPosition(c.x, 321.0f);
        // With zero velocity the sprite's own move leaves x unchanged, so any change to the
        // position can only come from a new placement.
        sprite.m_Velocity.Set(0.0f, 0.0f);
        sprite.Update();
        // A placement draws a new height, so it is expected to move y away from 321 as well as x.
        EXPECT_EQ(sprite.m_Position.y != 321.0f, c.placedAgain) << c.name;
        EXPECT_EQ(sprite.m_Position.x != c.x, c.placedAgain) << c.name;
        if (c.placedAgain) {
            // A fish placed again starts off the screen, outside [0, 626], and is given a speed.
            EXPECT_TRUE(sprite.m_Position.x < 0.0f || sprite.m_Position.x > 626.0f) << c.name;
            EXPECT_NE(sprite.m_Velocity.x, 0.0f) << c.name;
        }
    }
}

TEST_F(DriftingCreatures, PlanktonDriftsAndWrapsAtTheRightAndBottomOnly) {
    // Plankton takes a single Sequence property rather than a left and a right.
    const std::string sequence = "Sequence=" + Name(m_Left) + "\n";
    LocalRand.Seed(3);
    {
        CLayeredSprite sprite;
        Attach<CPlanktonAI>(sprite, sequence + "Min Speed=0\nMax Speed=0\n");
        const CFPoint start = sprite.m_Position;
        EXPECT_GE(start.x, 0.0f);
        EXPECT_LE(start.x, 626.0f);
        EXPECT_GE(start.y, 0.0f);
        EXPECT_LE(start.y, 480.0f);
        for (int i = 0; i < 100; ++i)
            sprite.Update();
        EXPECT_EQ(sprite.m_Position.x, start.x);        // no speed: never moves, never wraps
        EXPECT_EQ(sprite.m_Position.y, start.y);
    }
    // Plankton at x past 626 wraps to x 0, and plankton at y past 480 wraps to y 0. Positions left
    // of 0 or above 0 are left as they are.
    struct { const char* name; CFPoint at; bool xWraps, yWraps; } cases[] = {
        {"past the right edge", {626.5f, 100.0f}, true, false},
        {"past the bottom", {100.0f, 480.5f}, false, true},
        {"past the left edge stays", {-50.0f, 100.0f}, false, false},
        {"above the top stays", {100.0f, -50.0f}, false, false},
    };
    for (const auto& c : cases) {
        CLayeredSprite sprite;
        Attach<CPlanktonAI>(sprite, sequence + "Min Speed=0\nMax Speed=0\n");
        sprite.SetPosition(c.at.x, c.at.y);
        // With zero speed, this update can only change the position through a wrap.
        sprite.Update();
        if (c.xWraps) {
            EXPECT_EQ(sprite.m_Position.x, 0.0f) << c.name;
        }
        if (c.yWraps) {
            EXPECT_EQ(sprite.m_Position.y, 0.0f) << c.name;
        }
        if (!c.xWraps && !c.yWraps) {
            EXPECT_EQ(sprite.m_Position.x, c.at.x) << c.name;
            EXPECT_EQ(sprite.m_Position.y, c.at.y) << c.name;
        }
    }
}

TEST_F(DriftingCreatures, DebrisReEntersFromTheOppositeEdge) {
    const std::string properties = "Sequence=" + Name(m_Left) + "\nMin Speed=60\nMax Speed=60\n";
    // Because NaN is never equal to itself, the c.x == c.x and c.y == c.y checks further down skip
    // the axis that is drawn anew.
    struct { const char* name; CFPoint at; float x, y; } cases[] = {     // NaN: anywhere on that axis
        {"at x -100 stays", {-100.0f, 200.0f}, -100.0f, 200.0f},
        {"at x -100.5 jumps right", {-100.5f, 200.0f}, 726.0f, NAN},
        {"past x 726 jumps left", {726.5f, 200.0f}, -100.0f, NAN},
        {"below y 580 jumps to the top", {300.0f, 580.5f}, NAN, -100.0f},
        {"above y -100 jumps to the bottom", {300.0f, -100.5f}, NAN, 580.0f},
        {"inside stays", {300.0f, 200.0f}, 300.0f, 200.0f},
    };
    // The seed is set once before the loop, so each case's debris starts from different draws.
    LocalRand.Seed(11);
    for (const auto& c : cases) {
        CLayeredSprite sprite;
        Attach<CRandomDebrisAI>(sprite, properties);
        EXPECT_GE(sprite.m_Position.x, 0.0f) << c.name;    // no path brick: anywhere in the playfield area
        EXPECT_LE(sprite.m_Position.x, 626.0f) << c.name;
        EXPECT_LE(sprite.m_Position.y, 480.0f) << c.name;
        // With Min Speed and Max Speed both 60, the starting velocity has a length close to 1.
        EXPECT_NEAR(sprite.m_Velocity.GetLength(), 1.0f, 1e-3f) << c.name;
        sprite.SetPosition(c.at.x, c.at.y);
        const CFPoint velocity = sprite.m_Velocity;
        sprite.GetFirstAI()->Update(&sprite, 0);         // the AI alone: the sprite's own move would blur it
        // This check is false only for NaN, which marks an axis that is not checked.
        if (c.x == c.x) {
            EXPECT_EQ(sprite.m_Position.x, c.x) << c.name;
        }
        if (c.y == c.y) {
            EXPECT_EQ(sprite.m_Position.y, c.y) << c.name;
        }
        // A jump also redraws the velocity, while debris that stays keeps its velocity. So the
        // velocity changes exactly when the position was moved.
        const bool moved = c.x != c.at.x || c.y != c.at.y;
        EXPECT_EQ(sprite.m_Velocity.x != velocity.x || sprite.m_Velocity.y != velocity.y, moved) << c.name;
    }
}

TEST_F(DriftingCreatures, AnIntervalAnimationPlaysThenWaits) {
    // The creature is fixed at (120, 340) and waits 5 seconds between plays.
    const std::string properties = "Sequence=" + Name(m_Left) + "\nPosition=120,340\nTime Between Animations=5\n";
    CLayeredSprite sprite;
    LocalRand.Seed(5);
    CAnimateAtInterval* ai = Attach<CAnimateAtInterval>(sprite, properties);
    EXPECT_EQ(sprite.m_IntPosition, CPoint(120, 340));
    EXPECT_EQ(ai->GetTimeUntilNextAnimation(), 0.0f);   // variation 0
    CSpriteLayer* layer = sprite.GetLayer(0);
    // 4 frames at 8 per second: a play lasts half a second, 30 updates.
    std::vector<int> playing;
    // The 700 updates cover the first play, a gap of about 300 updates and the start of a second
    // play.
    for (int update = 1; update <= 700; ++update) {
        const float before = layer->m_FramePosition;
        sprite.Update();
        // An update counts as playing whenever the layer's frame position moved during it.
        if (layer->m_FramePosition != before)
            playing.push_back(update);
    }
    ASSERT_FALSE(playing.empty());
    EXPECT_EQ(playing.front(), 2);                      // the first play starts on the second update
    EXPECT_EQ(sprite.m_IntPosition, CPoint(120, 340));  // it never moves
    // The gap between the end of the first play and the start of the next is about 5 s.
    int endOfFirst = playing.front();
    size_t i = 1;
    // This walks the run of consecutive updates that make up the first play. When it stops, i
    // points to the first update of the next play.
    while (i < playing.size() && playing[i] == playing[i - 1] + 1)
        endOfFirst = playing[i++];
    ASSERT_LT(i, playing.size());
    // 30 updates per half second is 60 per second, so a 5 second wait is 300 updates, with 2
    // updates of slack.
    EXPECT_NEAR(playing[i] - endOfFirst, 300, 2);
}

TEST_F(DriftingCreatures, EveryDrawComesFromLocalRandAndAMissingSequenceDrawsNothing) {
    // Each kind has one property text with a sequence and one without. The fish's text with a
    // sequence is filled in just below.
    struct { const char* name; std::string withArt, withoutArt; } kinds[] = {
        {"fish", "", ""},
        {"plankton", "Sequence=" + Name(m_Left) + "\nMax Speed=50\n", "Max Speed=50\n"},
        {"debris", "Sequence=" + Name(m_Left) + "\nMax Speed=50\n", "Max Speed=50\n"},
        {"interval", "Sequence=" + Name(m_Left) + "\nTime Variation=0.5\nTime Between Animations=0.1\n",
         "Time Variation=0.5\nTime Between Animations=0.1\n"},
    };
    kinds[0].withArt = Sequences();
    // The NetRand count is taken before any creature is built, so the final check proves that none
    // of them drew from it.
    const uint32_t netDraws = NetRand.GetSync();
    LocalRand.Seed(9);
    for (const auto& kind : kinds) {
        for (const bool art : {true, false}) {
            const std::string& properties = art ? kind.withArt : kind.withoutArt;
            CLayeredSprite sprite;
            // Comparing LocalRand's count before and after Attach proves that every kind draws at
            // least once when it is placed.
            const uint32_t localDraws = LocalRand.GetSync();
            // The kinds are told apart by the first letter of their names.
            switch (kind.name[0]) {
                case 'f': Attach<CFishAI>(sprite, properties); break;
                case 'p': Attach<CPlanktonAI>(sprite, properties); break;
                case 'd': Attach<CRandomDebrisAI>(sprite, properties); break;
                default:  Attach<CAnimateAtInterval>(sprite, properties); break;
            }
            EXPECT_GT(LocalRand.GetSync(), localDraws) << kind.name;
            EXPECT_EQ(sprite.GetNumLayers(), art ? 1u : 0u) << kind.name << " " << art;
            // 1000 updates is long enough for the interval animation, with 0.1 s between plays, to
            // play several times.
            for (int i = 0; i < 1000; ++i)
                sprite.Update();
            CRecordingSurface surface(DefaultSequenceList.GetObject(m_Left));
            sprite.Draw(&surface);
            // Only a creature with a sequence puts anything on the surface.
            EXPECT_EQ(surface.m_Drawn.empty(), !art) << kind.name << " " << art;
        }
    }
    EXPECT_EQ(NetRand.GetSync(), netDraws);
}

TEST_F(DriftingCreatures, PropertiesReadAndWriteUnderTheirNames) {
    CRandomDebrisAI debris;
    // The path is a nested object that holds only the name of its target.
    ASSERT_TRUE(ReadAsciiText(&debris, "CRandomDebrisAI\n{\nPath To Confine To=CScriptReferenceToTarget\n{\n"
                                       "Name=Kelp Bed\n}\nMin Angle=1\nMax Angle=2\n}\n"));
    EXPECT_STREQ(debris.GetPathToConfineTo().GetName().GetCharPtr(), "Kelp Bed");
    const std::string text = AsciiText(debris);
    // Writing the object back keeps the path's name.
    EXPECT_NE(text.find("Name=Kelp Bed"), std::string::npos) << text;
    // No Max Speed is read here, so a Max Speed value starting with 5 can only come from the value
    // the object already had. The search matches any value that begins with 5.
    EXPECT_NE(text.find("Max Speed=5"), std::string::npos) << text;
}

}  // namespace
