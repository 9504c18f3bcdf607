// Batch-mode drawing: a window drawn into a recording is played back in full
// only when its recording changed; a still window repairs only where the
// pointer or the tool tip lay over it, and with Shift held that region shows black.

#include "windows/BatchDraw.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "drawing/ProxyFrame.h"
#include "framework/Mouse.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "windows/JWindow.h"

namespace {

const CColor kMarker(255, 0, 255, 255);         // what the target held before the frame

// A window that fills itself with a colour and marks its title's length in a bar.
class CSwatchWindow : public CJWindow {
public:
    CSwatchWindow(const CJWindow* parent, const char* title) : CJWindow(parent, title) {}
    void Draw(COffsetClippedProxyFrame* frame) override {
        const CRect whole(0, 0, GetWidth(), GetHeight());
        frame->FillBox(&whole, m_Colour);
        const CRect bar(0, 0, int(GetTitleJ().GetLen()) * 2, 2);
        frame->FillBox(&bar, CColor(255, 255, 255, 255));
    }
    CColor m_Colour = CColor(0, 128, 255, 255);
};

// One draw of the window as its parent's child-drawing loop does it: the
// surface offset and clipped to the window, the manager around the drawing.
class BatchDrawTest : public testing::Test {
protected:
    void SetUp() override {
        m_Target.Initialize(64, 48, 32);
        m_pWindow = new CSwatchWindow(nullptr, "Still");
        m_pWindow->SetPos(&kWindowRect);
        m_pWindow->SetUseBatchModeDraw(true);
        g_EnableBatchedJWindowDrawsHack = true;
        SDL_SetModState(KMOD_NONE);
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        CBatchDrawManager::SetToolTipRectSource(nullptr);
        delete m_pWindow;
    }

    // Marker over the whole target, then one frame of the window.
    void DrawFrame() {
        m_Target.Fill(kMarker);
        COffsetClippedProxyFrame surface(&m_Target);
        surface.SetUpperLeftOffset(-kWindowRect.left, -kWindowRect.top);
        const CRect clip(0, 0, kWindowRect.Width(), kWindowRect.Height());
        surface.SetClippingRect(&clip);
        CBatchDrawManager* batch = BeginBatchedChildDraw(m_pWindow, &surface);
        ASSERT_NE(batch, nullptr);
        m_pWindow->Draw(&surface);
        batch->EndDraw(&surface);
        EXPECT_EQ(surface.GetTarget(), &m_Target);      // pointed back at the target
    }

    CColor Pixel(int x, int y) {
        CColor colour(0, 0, 0, 0);
        m_Target.PPoint(x, y, &colour);
        return colour;
    }
    bool IsMarker(int x, int y) {
        const CColor c = Pixel(x, y);
        return c.GetRed() == 255 && c.GetGreen() == 0 && c.GetBlue() == 255;
    }
    bool IsSwatch(int x, int y) {
        const CColor c = Pixel(x, y);
        return c.GetRed() == 0 && c.GetGreen() == 128 && c.GetBlue() == 255;
    }
    bool IsBlack(int x, int y) {
        const CColor c = Pixel(x, y);
        return c.GetRed() == 0 && c.GetGreen() == 0 && c.GetBlue() == 0;
    }

    static const CRect kWindowRect;
    CFrame          m_Target;
    CSwatchWindow*  m_pWindow = nullptr;
};

const CRect BatchDrawTest::kWindowRect(8, 8, 40, 32);

CRect g_ToolTip(0, 0, 0, 0);
bool ToolTipAt(CRect* out) {
    *out = g_ToolTip;
    return true;
}

} // namespace

TEST_F(BatchDrawTest, AStillWindowIsDrawnInFullOnceAndThenOnlyWhereTheToolTipLay) {
    g_ToolTip.SetRect(30, 20, 50, 30);                  // over the window's lower right
    CBatchDrawManager::SetToolTipRectSource(&ToolTipAt);
    DrawFrame();
    CBatchDrawManager* batch = m_pWindow->GetBatchDrawManager();
    EXPECT_FALSE(batch->GetLastDrawWasUnchanged());
    EXPECT_TRUE(IsSwatch(10, 10));
    EXPECT_TRUE(IsSwatch(35, 25));
    EXPECT_TRUE(IsMarker(4, 4));                        // nothing outside the window
    EXPECT_EQ(batch->GetDirtyRect(), g_ToolTip);

    g_ToolTip.SetRect(0, 0, 4, 4);                      // moved off the window
    DrawFrame();
    EXPECT_TRUE(batch->GetLastDrawWasUnchanged());
    EXPECT_EQ(batch->GetFullPlaybacks(), 1u);
    EXPECT_TRUE(IsMarker(10, 10));                      // the rest keeps last frame's picture
    EXPECT_TRUE(IsSwatch(35, 25));                      // the tool tip's place is repaired
    EXPECT_TRUE(IsSwatch(30, 20));
    EXPECT_TRUE(IsMarker(29, 20));
    EXPECT_TRUE(IsMarker(45, 25));                      // inside the tool tip, outside the window
    EXPECT_TRUE(batch->GetDirtyRect().Width() <= 0);    // nothing lies over the window now

    DrawFrame();
    EXPECT_TRUE(IsMarker(35, 25));                      // nothing left to repair
}

TEST_F(BatchDrawTest, WhereThePointerLayOverTheWindowIsRepairedNextFrame) {
    CSequence cursor;
    CFrame* arrow = new CFrame;
    arrow->Initialize(6, 5, 32);
    cursor.AddFrame(arrow);
    CMouse* mouse = CMouse::Instance();
    CSequence* const previous = mouse->SetSequence(&cursor);
    const bool wasVisible = mouse->SetIsVisible(true);
    mouse->SystemReportCurrentXY(12, 10);               // the arrow covers (12, 10) - (18, 15)
    DrawFrame();
    EXPECT_EQ(m_pWindow->GetBatchDrawManager()->GetDirtyRect(), CRect(12, 10, 18, 15));
    mouse->SystemReportCurrentXY(60, 40);               // away from the window
    DrawFrame();
    EXPECT_TRUE(IsSwatch(12, 10));
    EXPECT_TRUE(IsSwatch(17, 14));
    EXPECT_TRUE(IsMarker(18, 14));
    EXPECT_TRUE(IsMarker(20, 20));
    EXPECT_TRUE(m_pWindow->GetBatchDrawManager()->GetDirtyRect().Width() <= 0);
    mouse->SetIsVisible(wasVisible);
    mouse->SetSequence(previous);
}

TEST_F(BatchDrawTest, AnyChangeInWhatTheWindowDrawsReplaysItInFull) {
    struct CChange {
        const char* name;
        void (*apply)(CSwatchWindow* window);
    };
    const CChange changes[] = {
        { "a new title", [](CSwatchWindow* w) { w->SetTitle(CJString("Changed")); } },
        { "another colour", [](CSwatchWindow* w) { w->m_Colour = CColor(0, 128, 254, 255); } },
        { "a flush of cached windows", [](CSwatchWindow*) { CBatchDrawManager::FlushAllCachedWindows(); } },
    };
    for (const CChange& change : changes) {
        SCOPED_TRACE(change.name);
        DrawFrame();
        DrawFrame();
        CBatchDrawManager* batch = m_pWindow->GetBatchDrawManager();
        ASSERT_TRUE(batch->GetLastDrawWasUnchanged());
        const uint32_t before = batch->GetFullPlaybacks();
        change.apply(m_pWindow);
        DrawFrame();
        EXPECT_FALSE(batch->GetLastDrawWasUnchanged());
        EXPECT_EQ(batch->GetFullPlaybacks(), before + 1);
        EXPECT_FALSE(IsMarker(10, 10));
        EXPECT_FALSE(IsMarker(39, 31));
    }
}

TEST_F(BatchDrawTest, WithShiftHeldTheRegionThatWouldBeRepairedShowsBlack) {
    const CRect over(12, 12, 20, 18);
    for (SDLMod shift : { KMOD_LSHIFT, KMOD_RSHIFT }) {
        DrawFrame();
        m_pWindow->GetBatchDrawManager()->AddToDirtyRect(over);
        SDL_SetModState(shift);
        DrawFrame();
        SDL_SetModState(KMOD_NONE);
        EXPECT_TRUE(IsBlack(12, 12));
        EXPECT_TRUE(IsBlack(19, 17));
        EXPECT_TRUE(IsMarker(20, 18));
        EXPECT_TRUE(IsMarker(11, 12));
        EXPECT_TRUE(IsMarker(30, 25));
    }
    // Without Shift the same region is played back from the recording.
    DrawFrame();
    m_pWindow->GetBatchDrawManager()->AddToDirtyRect(over);
    DrawFrame();
    EXPECT_TRUE(IsSwatch(12, 12));
    EXPECT_TRUE(IsMarker(30, 25));
}

TEST_F(BatchDrawTest, WithBatchingSwitchedOffOrNoManagerTheWindowDrawsAsUsual) {
    // Switched off while the window draws: the recording is shown whole and the surface handed back.
    DrawFrame();
    m_Target.Fill(kMarker);
    {
        COffsetClippedProxyFrame surface(&m_Target);
        surface.SetUpperLeftOffset(-kWindowRect.left, -kWindowRect.top);
        CBatchDrawManager* batch = BeginBatchedChildDraw(m_pWindow, &surface);
        ASSERT_NE(batch, nullptr);
        m_pWindow->Draw(&surface);
        g_EnableBatchedJWindowDrawsHack = false;
        batch->EndDraw(&surface);
        EXPECT_EQ(surface.GetTarget(), &m_Target);
        EXPECT_TRUE(IsSwatch(10, 10));
        g_EnableBatchedJWindowDrawsHack = true;
    }

    COffsetClippedProxyFrame surface(&m_Target);
    g_EnableBatchedJWindowDrawsHack = false;
    EXPECT_EQ(BeginBatchedChildDraw(m_pWindow, &surface), nullptr);
    g_EnableBatchedJWindowDrawsHack = true;
    m_pWindow->SetUseBatchModeDraw(false);
    EXPECT_EQ(m_pWindow->GetBatchDrawManager(), nullptr);
    EXPECT_EQ(BeginBatchedChildDraw(m_pWindow, &surface), nullptr);
    EXPECT_EQ(surface.GetTarget(), &m_Target);
}

TEST(BatchDrawMonitors, TheRepairAndTheFlushHaveTheirMonitors) {
    EXPECT_STREQ(EreasingMouse_PMonInstance.GetName(), "EreasingMouse");
    EXPECT_FLOAT_EQ(EreasingMouse_PMonInstance.GetDisplayScale(), 2.0f);
    EXPECT_STREQ(FlushAllCachedWindows_PMonInstance.GetName(), "FlushAllCachedWindows");
    EXPECT_FLOAT_EQ(FlushAllCachedWindows_PMonInstance.GetDisplayScale(), 0.1f);
}

// The same through a parent's child-drawing loop: the batched child is
// redirected and replayed there, its unbatched sibling draws as usual.
TEST(BatchDrawTree, AParentDrawsItsBatchedChildThroughTheRecording) {
    CFrame target;
    target.Initialize(64, 48, 32);
    CJWindow* root = new CJWindow(nullptr);
    root->SetPosAndSize(0, 0, 64, 48);
    CSwatchWindow* batched = new CSwatchWindow(root, "Batched");
    batched->SetPosAndSize(4, 4, 24, 20);
    root->AddChild(batched, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    CSwatchWindow* plain = new CSwatchWindow(root, "Plain");
    plain->SetPosAndSize(36, 4, 24, 20);
    root->AddChild(plain, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    batched->SetUseBatchModeDraw(true);
    auto drawFrame = [&]() {
        target.Fill(kMarker);
        COffsetClippedProxyFrame surface(&target);
        root->SetupOffsetAndClipForDrawingThisWindow(&surface);
        root->Draw(&surface);
        EXPECT_EQ(surface.GetTarget(), &target);
    };
    auto isMarker = [&](int x, int y) {
        CColor c(0, 0, 0, 0);
        target.PPoint(x, y, &c);
        return c.GetRed() == 255 && c.GetGreen() == 0 && c.GetBlue() == 255;
    };
    drawFrame();
    EXPECT_FALSE(isMarker(10, 10));
    EXPECT_FALSE(isMarker(40, 10));
    drawFrame();
    EXPECT_TRUE(batched->GetBatchDrawManager()->GetLastDrawWasUnchanged());
    EXPECT_TRUE(isMarker(10, 10));                      // left as the last frame drew it
    EXPECT_FALSE(isMarker(40, 10));                     // drawn every frame
    batched->m_Colour = CColor(10, 200, 10, 255);
    drawFrame();
    EXPECT_FALSE(isMarker(10, 10));
    delete root;
}
