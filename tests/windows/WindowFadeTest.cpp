// Window fades: the parent's opacity stepped by rate x elapsed from wherever it
// stands, kept within 0 .. 1, a fade up that ends on time only, fades down
// that end on reaching 0 or on time, the variant that closes its parent (and
// itself with it), and a fade on a real screen drawing its window through the
// opacity layer.

#include "windows/WindowFade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/ProxyFrame.h"
#include "tests/common/WindowTestDriver.h"

namespace {

enum CFadeKind { kUp, kDown, kDownThenClose };

const char* KindName(CFadeKind kind) {
    return kind == kUp ? "up" : kind == kDown ? "down" : "down then close";
}

CJWindow* NewFade(CFadeKind kind, float duration) {
    switch (kind) {
    case kUp:   return new CFadeUpOpacity(duration);
    case kDown: return new CFadeDownOpacity(duration);
    default:    return new CFadeDownOpacityThenClose(duration);
    }
}

// Notes its own destruction in a flag the test keeps.
class CNotingWindow : public CJWindow {
public:
    CNotingWindow(CJWindow* parent, bool* gone) : CJWindow(parent, "faded"), m_pGone(gone) { *gone = false; }
    ~CNotingWindow() override { *m_pGone = true; }

private:
    bool* m_pGone;
};

// A panel on a root, with a fade added the way its users add one.
class WindowFade : public testing::Test {
protected:
    void SetUp() override {
        CRect screen(0, 0, 800, 600);
        m_Root.SetPos(&screen);
    }
    void TearDown() override {
        if (!m_PanelGone)
            m_pPanel->Close();
    }

    void NewPanel(float opacity) {
        if (m_pPanel && !m_PanelGone)
            m_pPanel->Close();
        m_pPanel = new CNotingWindow(&m_Root, &m_PanelGone);
        CRect at(100, 50, 300, 170);
        m_pPanel->SetPos(&at);
        m_Root.AddChild(m_pPanel, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        m_pPanel->SetOpacity(opacity);
    }
    CJWindow* AddFade(CFadeKind kind, float duration) {
        CJWindow* fade = NewFade(kind, duration);
        m_pPanel->AddChild(fade, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        return fade;
    }
    bool Fading() const { return !m_PanelGone && m_pPanel->GetFirstChild() != nullptr; }

    CJWindow m_Root{nullptr, "root"};
    CJWindow* m_pPanel = nullptr;
    bool m_PanelGone = true;
};

} // namespace

TEST_F(WindowFade, EachFadeStartsWithItsDurationAndRateAndHasNoParentYet) {
    CFadeUpOpacity up(0.5f);
    CFadeDownOpacity down(2.0f);
    CFadeDownOpacityThenClose close(0.25f);
    EXPECT_EQ(up.GetParent(), nullptr);
    EXPECT_FLOAT_EQ(up.GetRate(), 2.0f);
    EXPECT_FLOAT_EQ(up.GetTimeLeft(), 0.5f);
    EXPECT_FLOAT_EQ(down.GetRate(), -0.5f);
    EXPECT_FLOAT_EQ(down.GetTimeLeft(), 2.0f);
    EXPECT_FLOAT_EQ(close.GetRate(), -4.0f);
    EXPECT_FLOAT_EQ(close.GetTimeLeft(), 0.25f);
    EXPECT_EQ(up.GetWidth(), 0);                        // nothing to see or to hit
    EXPECT_EQ(up.GetHeight(), 0);
}

// Steps are binary fractions, so the times and opacities are exact.
TEST_F(WindowFade, TheParentsOpacityFollowsTheFadeAndTheFadeEndsOnTime) {
    const struct {
        const char*         name;
        CFadeKind           kind;
        float               start, duration, step;
        std::vector<float>  opacities;                  // after each update
        int                 fadeGoneAfter;              // updates; the fade's window removed
        bool                panelClosed;                // at that update
    } cases[] = {
        {"a half-second fade up from 0 reaches 1 and removes itself", kUp, 0.0f, 0.5f, 0.125f,
         {0.25f, 0.5f, 0.75f, 1.0f}, 4, false},
        {"a fade up reaching 1 early stays until its time is over", kUp, 0.5f, 0.5f, 0.125f,
         {0.75f, 1.0f, 1.0f, 1.0f}, 4, false},
        {"a fade up of an opaque window only waits", kUp, 1.0f, 0.25f, 0.125f, {1.0f, 1.0f}, 2, false},
        {"a fade down from 0.5 over 1 s reaches 0 after 0.5 s and ends there", kDown, 0.5f, 1.0f, 0.125f,
         {0.375f, 0.25f, 0.125f, 0.0f}, 4, false},
        {"a fade down of a whole second", kDown, 1.0f, 1.0f, 0.25f, {0.75f, 0.5f, 0.25f, 0.0f}, 4, false},
        {"the closing fade down from 0.5 closes its window at 0", kDownThenClose, 0.5f, 1.0f, 0.125f,
         {0.375f, 0.25f, 0.125f, 0.0f}, 4, true},
        {"the closing fade down closes its window on time", kDownThenClose, 1.0f, 0.5f, 0.25f,
         {0.5f, 0.0f}, 2, true},
        {"an overshooting step up stops at 1", kUp, 0.0f, 0.5f, 0.375f, {0.75f, 1.0f}, 2, false},
        {"an overshooting step down stops at 0", kDown, 1.0f, 0.5f, 0.375f, {0.25f, 0.0f}, 2, false},
        {"a closing fade down overshooting 0 stops there", kDownThenClose, 0.75f, 0.5f, 0.5f, {0.0f}, 1, true},
    };
    for (const auto& c : cases) {
        NewPanel(c.start);
        AddFade(c.kind, c.duration);
        std::vector<float> seen;
        int updates = 0;
        while (Fading() && updates < 100) {
            m_Root.Update(c.step);
            ++updates;
            seen.push_back(m_PanelGone ? -1.0f : m_pPanel->GetOpacity());
            if (m_PanelGone)
                break;
        }
        EXPECT_EQ(updates, c.fadeGoneAfter) << c.name;
        EXPECT_EQ(m_PanelGone, c.panelClosed) << c.name;
        if (!c.panelClosed)
            EXPECT_EQ(seen, c.opacities) << c.name;
        else                                            // the last opacity is that of a closed window
            EXPECT_EQ(std::vector<float>(seen.begin(), seen.end() - 1),
                      std::vector<float>(c.opacities.begin(), c.opacities.end() - 1)) << c.name;
    }
}

TEST_F(WindowFade, AFadeStartsFromTheOpacityItFindsAtEachUpdate) {
    NewPanel(0.0f);
    AddFade(kUp, 1.0f);
    m_Root.Update(0.25f);
    EXPECT_EQ(m_pPanel->GetOpacity(), 0.25f);
    m_pPanel->SetOpacity(0.625f);                       // someone else moves it on
    m_Root.Update(0.25f);
    EXPECT_EQ(m_pPanel->GetOpacity(), 0.875f);
    m_Root.Update(0.25f);
    EXPECT_EQ(m_pPanel->GetOpacity(), 1.0f);
    EXPECT_TRUE(Fading());                              // a quarter second still to go
    m_Root.Update(0.25f);
    EXPECT_FALSE(Fading());
    EXPECT_FALSE(m_PanelGone);
}

TEST_F(WindowFade, OpacitiesOutsideTheRangeAreBroughtBackIntoIt) {
    const struct {
        CFadeKind kind;
        float     start, expected;
    } cases[] = {
        {kUp, 1.5f, 1.0f}, {kUp, -0.5f, 0.0f}, {kDown, 2.0f, 1.0f}, {kDown, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        NewPanel(c.start);
        AddFade(c.kind, 4.0f);
        m_Root.Update(0.5f);                            // a step of 0.125 either way
        EXPECT_EQ(m_pPanel->GetOpacity(), c.expected) << KindName(c.kind) << " from " << c.start;
    }
}

TEST_F(WindowFade, AWindowClosedDuringAFadeTakesTheFadeAlong) {
    for (CFadeKind kind : {kUp, kDown, kDownThenClose}) {
        NewPanel(0.5f);
        AddFade(kind, 1.0f);
        m_Root.Update(0.25f);
        m_pPanel->Close();
        EXPECT_TRUE(m_PanelGone) << KindName(kind);
        EXPECT_EQ(m_Root.GetNumChildren(), 0u) << KindName(kind);
        m_Root.Update(0.25f);                           // nothing left to touch freed memory
    }
}

TEST_F(WindowFade, AFadeWithoutParentOnlyCountsItsTime) {
    for (CFadeKind kind : {kUp, kDown, kDownThenClose}) {
        CJWindow* fade = NewFade(kind, 0.5f);
        fade->Update(0.25f);
        EXPECT_FALSE(fade->IsMarkedForClose()) << KindName(kind);
        EXPECT_EQ(fade->GetParent(), nullptr) << KindName(kind);
        delete fade;
    }
}

// ---- On the screen --------------------------------------------------------------------------------

namespace {

// A window filling itself with one colour.
class CFilledWindow : public CJWindow {
public:
    CFilledWindow(CJWindow* parent, const CColor& fill) : CJWindow(parent, "filled"), m_Fill(fill) {}
    void Draw(COffsetClippedProxyFrame* frame) override {
        CRect all(0, 0, GetWidth(), GetHeight());
        frame->FillBox(&all, m_Fill);
        CJWindow::Draw(frame);
    }

private:
    CColor m_Fill;
};

class WindowFadeOnScreen : public WindowTestDriver {
protected:
    CJWindow* OpenFilled(bool* gone) {
        CNotingWindow* panel = new CNotingWindow(Screen(), gone);
        CRect at(200, 150, 400, 300);
        panel->SetPos(&at);
        Screen()->AddChild(panel, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        CJWindow* fill = new CFilledWindow(panel, CColor(240, 120, 40, 255));
        CRect all(0, 0, 200, 150);
        fill->SetPos(&all);
        panel->AddChild(fill, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        return panel;
    }
    // The red of the middle of the panel as drawn over the driver's background (24).
    uint32_t RedInTheMiddle() {
        Draw();
        CColor seen;
        Frame()->PPoint(300, 225, &seen);
        return seen.GetRed();
    }
};

} // namespace

TEST_F(WindowFadeOnScreen, AHalfSecondFadeUpShowsTheWindowThroughItsLayerAndRemovesItself) {
    bool gone = false;
    CJWindow* panel = OpenFilled(&gone);
    panel->SetOpacity(0.0f);
    CJWindow* fade = new CFadeUpOpacity(0.5f);
    panel->AddChild(fade, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    EXPECT_EQ(RedInTheMiddle(), 24u);                   // not there yet
    Tick(15);                                           // a quarter of a second
    EXPECT_NEAR(panel->GetOpacity(), 0.5f, 1e-4f);
    const uint32_t half = RedInTheMiddle();
    EXPECT_NEAR(double(half), 24 + (240 - 24) * 0.5, 3.0);
    Tick(14);
    EXPECT_LT(panel->GetOpacity(), 1.0f);
    EXPECT_EQ(panel->GetLastChild(), fade);             // a sixtieth of a second to go
    int frames = 0;
    while (panel->GetLastChild() == fade && frames < 3) {
        Tick();
        ++frames;
    }
    EXPECT_LE(frames, 2);                               // 0.5 s in frames of 1/60 s, give or take rounding
    EXPECT_EQ(panel->GetNumChildren(), 1u);
    EXPECT_EQ(panel->GetOpacity(), 1.0f);
    EXPECT_EQ(RedInTheMiddle(), 240u);
    EXPECT_FALSE(gone);
}

TEST_F(WindowFadeOnScreen, AClosingFadeDownClosesItsWindowInsideTheScreensUpdate) {
    bool gone = false;
    CJWindow* panel = OpenFilled(&gone);
    panel->SetOpacity(0.5f);
    panel->AddChild(new CFadeDownOpacityThenClose(1.0f), kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate,
                    kPlaceNoGrow);
    Tick(15);
    ASSERT_FALSE(gone);
    EXPECT_NEAR(panel->GetOpacity(), 0.25f, 1e-4f);
    int frames = 0;
    while (!gone && frames < 30) {
        Tick();
        ++frames;
    }
    EXPECT_TRUE(gone);
    EXPECT_GE(frames, 14);                              // at 0.5 s, give or take a frame of rounding
    EXPECT_LE(frames, 16);
    EXPECT_EQ(Screen()->GetNumChildren(), 0u);
    EXPECT_EQ(RedInTheMiddle(), 24u);
    Tick(3);
}
