// Window animators: slides of the parent at a constant speed, each axis
// limited on its own, rounding halves away from zero, a parent moved by other
// code put back on the path, and one flip sound on arrival.

#include "windows/WindowAnimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/EngineMessages.h"
#include "objects/GamePlugIn.h"

namespace {

// Records the sounds asked for through the plug-in manager.
class CSoundRecorder : public CGamePlugIn {
public:
    bool HandleMessage(CMessage* message) override {
        if (message->GetTypeID() != CPlaySoundMessage::MessageID)
            return false;
        m_Sounds.push_back(static_cast<CPlaySoundMessage*>(message)->GetSoundName().GetCharPtr());
        return true;
    }
    std::vector<std::string> m_Sounds;
};

struct CXY {
    int x, y;
    bool operator==(const CXY& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& out, const CXY& p) { return out << "(" << p.x << ", " << p.y << ")"; }

// A panel on a screen-sized root, with an animator added the way its
// creators add one: no placement, without growing the panel.
class WindowAnimator : public testing::Test {
protected:
    void SetUp() override {
        CRect screen(0, 0, 800, 600);
        m_Root.SetPos(&screen);
        NewPanel(100, 50);
    }

    // A fresh 200 x 120 panel in place of the one there was.
    void NewPanel(int x, int y) {
        if (m_pPanel)
            m_pPanel->Close();
        m_pPanel = new CJWindow(&m_Root, "panel");
        CRect panel(x, y, x + 200, y + 120);
        m_pPanel->SetPos(&panel);
        m_Root.AddChild(m_pPanel, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    }

    CJWindowSlideAnimator* AddAnimator(float speed = 400.0f) {
        CJWindowSlideAnimator* animator = new CJWindowSlideAnimator;
        animator->SetSpeed(speed);
        m_pPanel->AddChild(animator, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        return animator;
    }
    void MovePanelTo(int x, int y) { m_pPanel->SetXYPos(x, y); }
    CXY PanelAt() const { return {m_pPanel->GetPos().left, m_pPanel->GetPos().top}; }
    bool Animating() const { return m_pPanel->GetFirstChild() != nullptr; }

    // Updates the tree until the animator is gone (at most limit updates);
    // the panel's corner after each update.
    std::vector<CXY> Run(float seconds, int limit = 1000) {
        std::vector<CXY> path;
        while (Animating() && int(path.size()) < limit) {
            m_Root.Update(seconds);
            path.push_back(PanelAt());
        }
        return path;
    }

    CSoundRecorder m_Sounds;
    CJWindow m_Root{nullptr, "root"};
    CJWindow* m_pPanel = nullptr;
};

} // namespace

TEST_F(WindowAnimator, AnAnimatorIsAnUntitledInvisibleChildThatFollowsItsParent) {
    CJWindowSlideAnimator* animator = AddAnimator();
    EXPECT_STREQ(animator->GetTitleASCII(), "Animator");
    EXPECT_EQ(animator->GetSpeed(), 400.0f);
    EXPECT_EQ(animator->GetWidth(), 0);
    EXPECT_EQ(animator->GetHeight(), 0);
    EXPECT_EQ(m_pPanel->GetPos(), CRect(100, 50, 300, 170));   // the panel did not grow
    CFPoint at(-1.0f, -1.0f);
    animator->GetActorPos(&at);
    EXPECT_EQ(at, CFPoint(100.0f, 50.0f));
}

TEST_F(WindowAnimator, TwoHundredPixelsAtFourHundredASecondTakeHalfASecond) {
    CJWindowSlideAnimator* animator = AddAnimator();
    animator->SlideFromHereToDelta(200, 0);
    EXPECT_EQ(animator->GetTarget(), CFPoint(300.0f, 50.0f));
    std::vector<CXY> path;
    std::vector<size_t> soundsAfter;
    for (int update = 1; update <= 30; ++update) {
        m_Root.Update(1.0f / 60);
        path.push_back(PanelAt());
        soundsAfter.push_back(m_Sounds.m_Sounds.size());
    }
    for (int update = 1; update <= 30; ++update)            // 6 2/3 pixels an update, each rounded
        EXPECT_EQ(path[size_t(update - 1)], (CXY{100 + int(std::lround(update * 200.0 / 30)), 50})) << update;
    EXPECT_EQ(path[28], (CXY{293, 50}));                    // not there a frame early
    EXPECT_EQ(path[29], (CXY{300, 50}));                    // on the target after 0.5 s
    EXPECT_EQ(soundsAfter[29], 0u);
    ASSERT_TRUE(Animating());
    // The next update sees the arrival: the sound, and the animator closes.
    m_Root.Update(1.0f / 60);
    EXPECT_EQ(PanelAt(), (CXY{300, 50}));
    EXPECT_FALSE(Animating());
    for (int more = 0; more < 10; ++more)
        m_Root.Update(1.0f / 60);
    EXPECT_EQ(m_Sounds.m_Sounds, std::vector<std::string>{"UI/Button Flip.wav"});
    EXPECT_EQ(PanelAt(), (CXY{300, 50}));
}

TEST_F(WindowAnimator, EachSlideOperationSetsItsPathAndEndsOnTheTarget) {
    const struct {
        const char*       name;
        CXY               start;
        int               operation;                // 0 to here from a delta, 1 from here by a delta, 2 to a point
        int               a, b;
        float             speed, seconds;
        CXY               right;                            // the panel just after the operation
        std::vector<CXY>  path;                             // after each update, the arrival's included
    } cases[] = {
        {"from here by a delta, both axes at a whole step", {100, 50}, 1, 100, 30, 60.0f, 1.0f, {100, 50},
         {{160, 80}, {200, 80}, {200, 80}}},
        {"backwards by a delta", {100, 50}, 1, -100, -30, 60.0f, 1.0f, {100, 50}, {{40, 20}, {0, 20}, {0, 20}}},
        {"from here to a point", {100, 50}, 2, 10, 170, 50.0f, 1.0f, {100, 50},
         {{50, 100}, {10, 150}, {10, 170}, {10, 170}}},
        {"jumps by the delta and slides back", {100, 50}, 0, 0, -100, 80.0f, 0.5f, {100, -50},
         {{100, -10}, {100, 30}, {100, 50}, {100, 50}}},
        // Within a pixel of the target counts as there: the fourth update arrives.
        {"half pixels round away from zero", {0, 0}, 1, 2, -2, 1.0f, 0.5f, {0, 0},
         {{1, -1}, {1, -1}, {2, -2}, {2, -2}}},
        {"a slower axis arrives first", {-20, 30}, 2, 5, -70, 20.0f, 1.0f, {-20, 30},
         {{0, 10}, {5, -10}, {5, -30}, {5, -50}, {5, -70}, {5, -70}}},
    };
    for (const auto& c : cases) {
        NewPanel(c.start.x, c.start.y);
        CJWindowSlideAnimator* animator = AddAnimator(c.speed);
        switch (c.operation) {
        case 0: animator->SlideToHereFromDelta(c.a, c.b); break;
        case 1: animator->SlideFromHereToDelta(c.a, c.b); break;
        default: animator->SlideFromHereTo(c.a, c.b); break;
        }
        EXPECT_EQ(PanelAt(), c.right) << c.name;
        const size_t sounds = m_Sounds.m_Sounds.size();
        EXPECT_EQ(Run(c.seconds), c.path) << c.name;
        EXPECT_EQ(m_Sounds.m_Sounds.size(), sounds + 1) << c.name;
    }
}

TEST_F(WindowAnimator, ASlideToWhereTheParentIsFinishesInTheFirstUpdate) {
    for (int operation = 0; operation < 3; ++operation) {
        NewPanel(100, 50);
        CJWindowSlideAnimator* animator = AddAnimator();
        if (operation == 0)
            animator->SlideToHereFromDelta(0, 0);
        else if (operation == 1)
            animator->SlideFromHereToDelta(0, 0);
        else
            animator->SlideFromHereTo(100, 50);
        const size_t sounds = m_Sounds.m_Sounds.size();
        EXPECT_EQ(Run(1.0f / 60), std::vector<CXY>{(CXY{100, 50})}) << operation;
        EXPECT_EQ(m_Sounds.m_Sounds.size(), sounds + 1) << operation;
    }
}

TEST_F(WindowAnimator, AParentMovedDuringASlideIsPutBackOnThePath) {
    CJWindowSlideAnimator* animator = AddAnimator(60.0f);
    animator->SlideFromHereToDelta(120, 0);
    m_Root.Update(0.5f);
    EXPECT_EQ(PanelAt(), (CXY{130, 50}));
    MovePanelTo(500, 400);                                  // someone else drags the panel away
    m_Root.Update(0.5f);
    EXPECT_EQ(PanelAt(), (CXY{160, 50}));                   // one step further along the path
    EXPECT_EQ(animator->GetCurrent(), CFPoint(160.0f, 50.0f));
    MovePanelTo(0, 0);
    EXPECT_EQ(Run(0.5f), (std::vector<CXY>{{190, 50}, {220, 50}, {220, 50}}));
    EXPECT_EQ(m_Sounds.m_Sounds.size(), 1u);
}

TEST_F(WindowAnimator, ActorPositionsRoundHalvesAwayFromZero) {
    CJWindowSlideAnimator* animator = AddAnimator();
    const struct {
        CFPoint set;
        CXY     seen;
    } cases[] = {
        {{0.5f, -0.5f}, {1, -1}},   {{1.5f, -1.5f}, {2, -2}},   {{2.5f, -2.5f}, {3, -3}},
        {{0.49f, -0.49f}, {0, 0}},  {{10.51f, -3.2f}, {11, -3}}, {{-7.0f, 7.0f}, {-7, 7}},
    };
    for (const auto& c : cases) {
        animator->SetActorPos(&c.set);
        EXPECT_EQ(PanelAt(), c.seen) << c.set.x << ", " << c.set.y;
        EXPECT_EQ(m_pPanel->GetWidth(), 200);                // the size kept
        EXPECT_EQ(m_pPanel->GetHeight(), 120);
    }
}

TEST_F(WindowAnimator, DoneClosesTheAnimatorAndAParentClosedFirstTakesItAlong) {
    CJWindowSlideAnimator* animator = AddAnimator();
    animator->Done();
    EXPECT_FALSE(Animating());
    EXPECT_EQ(PanelAt(), (CXY{100, 50}));

    animator = AddAnimator();
    animator->SlideFromHereToDelta(300, 0);
    m_Root.Update(0.1f);
    EXPECT_EQ(PanelAt(), (CXY{140, 50}));
    m_pPanel->Close();                                      // the animator goes with it, silently
    m_pPanel = nullptr;
    EXPECT_EQ(m_Root.GetNumChildren(), 0u);
    for (int update = 0; update < 10; ++update)
        m_Root.Update(0.1f);
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());
}
