// Window drawing and scrolling: the tree drawn back to front through one
// offset-clipped surface, translucent windows whose opacities multiply, the
// first-drawn notice, focus frames, titles (glyphs, justification, hot-key
// underline, the disabled look and the blit types' opacities it puts back), the
// bevel, scroll offsets with their clamping, the automatic scroll bars, and a
// test dialog drawn at 32 and 16 bits and compared with its golden pictures.

#include "windows/JWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "drawing/ProxyFrame.h"
#include "drawing/ScreenFrame.h"
#include "images/Frame.h"
#include "tests/common/FakeSurface.h"
#include "foundation/LevelEditorHook.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/WindowTestDriver.h"
#include "tests/common/XvfbWindow.h"
#include "tests/images/FontFixture.h"
#include "windows/ScrollBar.h"

namespace {

// A font whose height without descenders is set by the test; it draws no glyphs.
class CSizedFont : public CFont {
public:
    // Only the height is set, and the bevel test derives its ring count from it: a height of 12
    // gives 12 / 5 = 2 rings.
    explicit CSizedFont(uint32_t height) { m_HeightWithoutDecenders = height; }
};

// A window that fills its whole content with a colour, may bevel itself and
// print its title, and counts its first-drawn notices.
class CPanel : public CJWindow {
public:
    // The panel attaches itself to the parent before taking its position, so the parent is
    // dereferenced and must not be null. The tests delete only the top panel of each subtree they
    // build.
    CPanel(CJWindow* parent, const char* title, const CRect& pos, const CColor& fill)
        : CJWindow(parent, title), m_Fill(fill) {
        parent->AddChild(this, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        SetPos(&pos);
    }

    // The fill comes first, then the bevel and then the title over it, and last the base drawing,
    // under which the tree test sees the children appear above this fill.
    void Draw(COffsetClippedProxyFrame* frame) override {
        // The fill covers the whole virtual content from the content origin, so a scrolled panel
        // shows its colour wherever it is scrolled to.
        CRect content(0, 0, GetVirtualWidth(), GetVirtualHeight());
        // A fill with zero alpha is skipped, which is how a panel made with CColor(0, 0, 0, 0)
        // draws nothing of its own.
        if (m_Fill.GetAlpha())
            frame->FillBox(&content, m_Fill);
        if (m_Bevel >= 0) {
            // The bevel rectangle is the part that shows, the scroll offset plus the window's
            // size, so the bevel stays on the window's edges rather than on the content's.
            CRect whole(GetScrollX(), GetScrollY(), GetScrollX() + GetWidth(), GetScrollY() + GetHeight());
            // The side mask of 15 asks for all four sides; the mask test below shows 1 | 4 giving
            // the left and right sides and 2 | 8 the top and bottom.
            Box3DShade(GetFont(), frame, &whole, GetHighlightColor(), GetShadowColor(),
                       CBox3DShadeDirection(m_Bevel), 15, m_Intensity);
        }
        // The title is drawn at m_TitleX, m_TitleY in content coordinates with the chosen
        // justification.
        if (m_DrawTitle)
            DrawTitle(frame, m_TitleX, m_TitleY, m_Justification);
        CJWindow::Draw(frame);
    }

    // Only a notice with no child counts, that is, one about this panel itself; the base handler
    // still sees every message.
    bool ParentNotify(CJWindow* child, CNotifyMessage message) override {
        if (message == kNotifyFirstDrawn && !child)
            ++m_FirstDrawnNotices;
        return CJWindow::ParentNotify(child, message);
    }

    // The colour filled over the whole content; an alpha of zero leaves the panel transparent.
    CColor m_Fill;
    int m_Bevel = -1;                                   // -1 none, else the direction
    // The shade intensity passed to the bevel; the bevel mask test shows the strong one using
    // higher alphas.
    CShadeIntensity m_Intensity = kShadeNormal;
    bool m_DrawTitle = false;
    int m_TitleX = 4;
    int m_TitleY = 4;
    unsigned int m_Justification = kJustifyLeft;
    // Counts the first-drawn notices this panel got about itself; the tests expect exactly one
    // however often the tree is drawn.
    int m_FirstDrawnNotices = 0;
};

// Opaque colour from three channels.
CColor Rgb(uint32_t r, uint32_t g, uint32_t b) { return CColor(r, g, b, 255); }

// Reads one pixel through PPoint into a colour that starts as transparent black.
CColor Pixel(const CFrame& frame, int x, int y) {
    CColor c(0, 0, 0, 0);
    frame.PPoint(x, y, &c);
    return c;
}

// The whole tree drawn as the screen window draws it: one offset-clipped
// surface over the frame, set to the root's coordinates.
void DrawTree(CJWindow* root, CFrame* frame) {
    // A single surface serves the whole tree, and each window sets its own offset and clip on it
    // while drawing.
    COffsetClippedProxyFrame surface(frame);
    // The root's offset and clip must be in place before Draw, as the screen window does it.
    root->SetupOffsetAndClipForDrawingThisWindow(&surface);
    root->Draw(&surface);
}

// A 32 x 32 tile: diagonal brushed bands, for the textures behind bars.
void MakeTexture(CFrame* tile, uint32_t depth) {
    // The tile takes the depth of the picture it goes into, so a 16-bit dialog tiles a 16-bit
    // texture.
    tile->Initialize(32, 32, depth);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The grey runs from 70 to 109 and repeats every 8 steps along the diagonal: at x 3, y
            // 4 it is 70 + 35 % 40 = 105, giving (105, 105, 117).
            const uint32_t v = 70 + uint32_t(((x + y) * 5) % 40);
            tile->PSet(x, y, Rgb(v, v, v + 12));
        }
}

// A root standing in for the screen and the shared looks the first window sets up.
class WindowDrawing : public FontFixture {
protected:
    // The test font and the focus-frame flag are globals, so both are saved and replaced here and
    // put back in TearDown. Focus frames start off, so only tests that switch them on see them.
    void SetUp() override {
        FontFixture::SetUp();
        m_SavedFont = CJWindow::pGlobalSystemFont;
        CJWindow::pGlobalSystemFont = &m_Font;
        m_SavedShowFocus = CJWindow::ShowFocusRect;
        CJWindow::ShowFocusRect = false;
        const CRect screen(0, 0, 800, 600);
        m_Screen.SetPos(&screen);
        m_pRoot = new CPanel(&m_Screen, "root", CRect(0, 0, 200, 200), Rgb(0, 0, 0));
    }
    // The root goes first, while the test font is still installed; then the globals are put back
    // in the reverse order of SetUp.
    void TearDown() override {
        delete m_pRoot;
        CJWindow::pGlobalSystemFont = m_SavedFont;
        CJWindow::ShowFocusRect = m_SavedShowFocus;
        FontFixture::TearDown();
    }

    // A 12-pixel font that draws nothing. It is declared before the screen, so it is destroyed
    // after the screen.
    CSizedFont m_Font{12};
    CFont* m_SavedFont = nullptr;
    bool m_SavedShowFocus = false;
    // A parentless window standing in for the screen window, with the root as its child.
    CJWindow m_Screen{nullptr, "screen"};
    CPanel* m_pRoot = nullptr;
};

} // namespace

// ---- The tree ------------------------------------------------------------------------------------

TEST_F(WindowDrawing, OpacitiesMultiplyDownTheTree) {
    // The expected green is 255 times the product of the two opacities, rounded: 255 x 0.5 = 127.5
    // gives 128, x 0.25 = 63.75 gives 64, and x 0.05 = 12.75 gives 13.
    const struct { const char* name; float outer, inner; int expected; } cases[] = {
        {"both opaque", 1.0f, 1.0f, 255},
        {"outer half", 0.5f, 1.0f, 128},
        {"inner half", 1.0f, 0.5f, 128},
        {"half inside half: a quarter", 0.5f, 0.5f, 64},
        {"a tenth inside half", 0.5f, 0.1f, 13},
    };
    // Both depths run every case, because translucent blending is done per depth.
    for (uint32_t depth : {32u, 16u}) {
        for (const auto& c : cases) {
            // The outer panel's fill has zero alpha, so all that shows is the inner white panel
            // seen through both opacities.
            CPanel* outer = new CPanel(m_pRoot, "outer", CRect(10, 10, 110, 110), CColor(0, 0, 0, 0));
            CPanel* inner = new CPanel(outer, "inner", CRect(10, 10, 60, 60), Rgb(255, 255, 255));
            outer->SetOpacity(c.outer);
            inner->SetOpacity(c.inner);
            CFrame frame;
            frame.Initialize(200, 200, depth);
            // The shared translucent blit type's opacity is read before drawing, so the test can
            // check that drawing leaves it unchanged.
            const float trans = BlitTrans.GetOpacity();
            DrawTree(m_pRoot, &frame);
            // 16-bit pixels keep fewer bits per channel, so the tolerance widens from 1 to 8.
            const int tolerance = depth == 16 ? 8 : 1;
            // Screen (30, 30) lies inside the inner panel, which runs from 20 to 70 once both
            // offsets of 10 are added.
            EXPECT_NEAR(int(Pixel(frame, 30, 30).GetGreen()), c.expected, tolerance) << c.name << " at " << depth;
            EXPECT_EQ(Pixel(frame, 15, 15).GetGreen(), 0u) << c.name;      // the outer one draws nothing itself
            EXPECT_EQ(BlitTrans.GetOpacity(), trans) << c.name;
            // Each round deletes the outer panel, so the next case starts with a bare root.
            delete outer;
        }
    }
}

// On screen the parent runs from 20 to 120. The always-on-top child covers 20 to 70, the back
// child 30 to 80, and the front child starts at 40 and would reach 220 but for the parent's clip.
TEST_F(WindowDrawing, ChildrenDrawBackToFrontWithAlwaysOnTopLastAndOnlyInsideTheirParent) {
    CPanel* parent = new CPanel(m_pRoot, "parent", CRect(20, 20, 120, 120), Rgb(0, 0, 80));
    CPanel* top = new CPanel(parent, "top", CRect(0, 0, 50, 50), Rgb(255, 0, 0));
    top->SetAlwaysOnTopFlag(true);
    // Panels may be left undeleted here, since TearDown deletes the root.
    new CPanel(parent, "back", CRect(10, 10, 60, 60), Rgb(0, 255, 0));    // added last: the back-most
    CPanel* front = new CPanel(parent, "front", CRect(20, 20, 200, 70), Rgb(0, 0, 255));
    // The front child was added before the back one, which is the back-most, so activating it is
    // what brings it forward.
    parent->ActivateChild(front);
    CFrame frame;
    frame.Initialize(200, 200, 32);
    DrawTree(m_pRoot, &frame);
    // Each probe is a screen point with the colour expected there. For example (130, 85) lies
    // inside the front child's rectangle but past the parent's right edge at 120, so the black
    // root shows.
    const struct { int x, y; uint32_t r, g, b; const char* why; } probes[] = {
        {25, 25, 255, 0, 0, "always on top over everything"},
        {75, 75, 0, 0, 255, "the front child over the back one"},
        {35, 75, 0, 255, 0, "the back child where nothing covers it"},
        {110, 85, 0, 0, 255, "inside the parent"},
        {130, 85, 0, 0, 0, "clipped at the parent's right edge"},
        {100, 110, 0, 0, 80, "the parent's own fill"},
    };
    for (const auto& p : probes) {
        const CColor c = Pixel(frame, p.x, p.y);
        EXPECT_EQ(c.GetRed(), p.r) << p.why;
        EXPECT_EQ(c.GetGreen(), p.g) << p.why;
        EXPECT_EQ(c.GetBlue(), p.b) << p.why;
    }
}

// The view is 100 pixels high over 400 of content. The yellow child starts at content y 200, out
// of sight, and the magenta one is hidden.
TEST_F(WindowDrawing, WindowsOutOfSightAreNotDrawnButHearOnceThatTheyWereFirstDrawn) {
    CPanel* view = new CPanel(m_pRoot, "view", CRect(10, 10, 110, 110), Rgb(0, 0, 60));
    view->SetVirtualSize(100, 400);
    CPanel* below = new CPanel(view, "below", CRect(0, 200, 100, 250), Rgb(255, 255, 0));
    CPanel* hidden = new CPanel(view, "hidden", CRect(0, 0, 50, 50), Rgb(255, 0, 255));
    // The window is hidden without changing which window is active.
    hidden->ShowWindow(0, kKeepActivation);
    CFrame frame;
    frame.Initialize(200, 200, 32);
    // Three passes show that the first-drawn notice comes only once, even for windows that are
    // never painted.
    for (int pass = 0; pass < 3; ++pass)
        DrawTree(m_pRoot, &frame);
    EXPECT_EQ(below->m_FirstDrawnNotices, 1);
    EXPECT_EQ(hidden->m_FirstDrawnNotices, 1);
    EXPECT_TRUE(below->GetFirstDrawn());
    // Every ninth row down the view's column must still be the view's own dark blue, so neither
    // child was painted.
    for (int y = 10; y < 110; y += 9)
        ASSERT_EQ(Pixel(frame, 50, y).GetBlue(), 60u) << y;   // neither shows

    view->SetYScrollOffset(180);                        // the window scrolls into sight
    DrawTree(m_pRoot, &frame);
    EXPECT_EQ(Pixel(frame, 50, 40).GetRed(), 255u);     // content y 200 at screen 10 + 200 - 180
    EXPECT_EQ(Pixel(frame, 50, 40).GetBlue(), 0u);
    // Screen y 29 is content y 199, one row above the yellow child, so the view's fill shows.
    EXPECT_EQ(Pixel(frame, 50, 29).GetBlue(), 60u);
    EXPECT_EQ(below->m_FirstDrawnNotices, 1);
}

// On screen the target covers 30..70 by 30..50 and the always-framed panel covers 110..150 by
// 30..50. The probes sit one pixel outside their edges, where a frame would be drawn.
TEST_F(WindowDrawing, FocusFramesUseTheParentsShadowColourWhileShownAndItsHasFocusColourWhenAlwaysFramed) {
    CPanel* parent = new CPanel(m_pRoot, "parent", CRect(10, 10, 190, 190), Rgb(0, 0, 0));
    // The shadow colour's red of 200 and the has-focus colour's green of 220 are what the probes
    // look for.
    parent->SetShadowColor(200, 100, 50);
    parent->SetHasFocusColor(20, 220, 120);
    CPanel* framed = new CPanel(parent, "framed", CRect(100, 20, 140, 40), Rgb(90, 90, 90));
    framed->SetAlwaysFramed(true);
    CPanel* target = new CPanel(parent, "target", CRect(20, 20, 60, 40), Rgb(90, 90, 90));
    target->SetTargetable(true);
    // The tree must be active before the target can become the active child that the assert
    // checks.
    m_pRoot->ActiveMessage(1);
    parent->ActivateChild(target);
    ASSERT_TRUE(target->IsActive());

    // With focus frames off the target's border shows the parent's black, a red of 0, but the
    // always-framed panel is framed either way.
    const struct { bool show; uint32_t targetRed, framedGreen; const char* name; } cases[] = {
        {false, 0, 220, "focus frames off: only the always-framed window"},
        {true, 200, 220, "focus frames on: the active target in the shadow colour"},
    };
    for (const auto& c : cases) {
        CJWindow::ShowFocusRect = c.show;
        CFrame frame;
        frame.Initialize(200, 200, 32);
        DrawTree(m_pRoot, &frame);
        // One pixel outside the child on each side, in screen coordinates.
        EXPECT_EQ(Pixel(frame, 29, 40).GetRed(), c.targetRed) << c.name;
        EXPECT_EQ(Pixel(frame, 70, 40).GetRed(), c.targetRed) << c.name;
        EXPECT_EQ(Pixel(frame, 40, 50).GetRed(), c.targetRed) << c.name;
        EXPECT_EQ(Pixel(frame, 40, 29).GetRed(), c.targetRed) << c.name;
        EXPECT_EQ(Pixel(frame, 109, 40).GetGreen(), c.framedGreen) << c.name;
        EXPECT_EQ(Pixel(frame, 130, 50).GetGreen(), c.framedGreen) << c.name;
        // Screen (40, 40) is inside the target, whose grey fill the frame must not cover.
        EXPECT_EQ(Pixel(frame, 40, 40).GetRed(), 90u) << c.name;    // the child itself untouched
    }
}

// The texture pointers are globals, saved here and put back at the end.
TEST_F(WindowDrawing, TheCurrentBackgroundIsTheActiveOrInactiveTexture) {
    CFrame active, inactive;
    active.Initialize(4, 4, 32);
    inactive.Initialize(4, 4, 32);
    CFrame* const savedActive = g_pBackgroundTextureFrame;
    CFrame* const savedInactive = g_pInactiveBackgroundTextureFrame;
    g_pBackgroundTextureFrame = &active;
    g_pInactiveBackgroundTextureFrame = &inactive;
    CPanel* child = new CPanel(m_pRoot, "child", CRect(0, 0, 10, 10), Rgb(0, 0, 0));
    // Before anything is active the child gets the inactive texture.
    EXPECT_EQ(child->GetCurrentBackground(), &inactive);
    // Activating the screen makes the whole chain active, so the child is now on an active solid
    // window and gets the active texture.
    m_Screen.ActiveMessage(1);
    EXPECT_TRUE(child->IsOnActiveSolidWindow());
    EXPECT_EQ(child->GetCurrentBackground(), &active);
    g_pBackgroundTextureFrame = savedActive;
    g_pInactiveBackgroundTextureFrame = savedInactive;
}

// ---- Titles --------------------------------------------------------------------------------------

// Records what reaches the surface, with the alpha of every fill.
class CAlphaSurface : public CFakeSurface {
public:
    // A 32-bit fake surface of 400 x 200.
    CAlphaSurface() : CFakeSurface(0x40, 32, 400, 200) {}
    using CFakeSurface::FillBox;
    void FillBox(const CRect* r, const CColor& c) override {
        // The fill is recorded with its alpha, which the base record leaves out, since translucent
        // shades differ only in alpha.
        Record("FillBox " + Rect(*r) + " " + Colour(c) + " a" + std::to_string(c.GetAlpha()));
    }
    // Glyph blits draw nothing; only each blit type's opacity is kept, in call order.
    int Blit(const CFrameInterface*, CRect*, CRect*, const CBlitType* type) override {
        m_BlitOpacities.push_back(type->GetOpacity());
        return 1;
    }
    std::vector<float> m_BlitOpacities;
};

TEST_F(WindowDrawing, GlyphTitlesAreDrawnAsPointsAndLinesInTheHighlightColour) {
    // Each glyph title becomes points or lines centred on the anchor: the two arrows are a
    // four-point column at x 50 from y 18 to 21 plus a pair of points to either side, and the
    // cross is two diagonal lines. An empty title draws nothing.
    const struct { const char* title; std::vector<std::string> calls; } cases[] = {
        {"/\\", {"PSet 50,18 #3f9aff", "PSet 50,19 #3f9aff", "PSet 50,20 #3f9aff", "PSet 50,21 #3f9aff",
                 "PSet 49,19 #3f9aff", "PSet 51,19 #3f9aff"}},
        {"\\/", {"PSet 50,18 #3f9aff", "PSet 50,19 #3f9aff", "PSet 50,20 #3f9aff", "PSet 50,21 #3f9aff",
                 "PSet 49,20 #3f9aff", "PSet 51,20 #3f9aff"}},
        {"><", {"Line 47,18-51,22 #3f9aff", "Line 51,18-47,22 #3f9aff"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        CPanel* window = new CPanel(m_pRoot, "", CRect(0, 0, 100, 40), Rgb(0, 0, 0));
        // Ampersand handling is switched off before the title is set, as the dialog's glyph panels
        // also do.
        window->SetTitleAmpersands(false);
        window->SetTitleASCII(c.title);
        CAlphaSurface surface;
        COffsetClippedProxyFrame frame(&surface);
        window->SetupOffsetAndClipForDrawingThisWindow(&frame);
        // The anchor is (50, 20) with centre justification, which is where the recorded points
        // gather.
        window->DrawTitle(&frame, 50, 20, kJustifyCenter);
        EXPECT_EQ(surface.m_Calls, c.calls) << c.title;
        delete window;
    }
}

// These tests need real glyph widths, so the default font is loaded from the resources. Its glyphs
// are blitted through BlitTrans, whose opacity the tests then watch.
class WindowTitles : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
        m_pFont = FontList.GetObject("Fonts/Default");
        ASSERT_NE(m_pFont, nullptr);
        m_SavedFont = CJWindow::pGlobalSystemFont;
        CJWindow::pGlobalSystemFont = m_pFont;
        // Both opacities and the font's blit type are saved, because title drawing changes them
        // while it runs.
        m_SavedTrans = BlitTrans.GetOpacity();
        m_SavedBias = BlackBiasBlit.GetOpacity();
        m_SavedFontBlit = m_pFont->GetBlitType();
        m_pFont->SetBlitType(&BlitTrans);
    }
    // The font's blit type is restored only when the font was loaded; a failed assert in SetUp
    // leaves the pointer null.
    void TearDown() override {
        BlitTrans.SetOpacity(m_SavedTrans);
        BlackBiasBlit.SetOpacity(m_SavedBias);
        if (m_pFont)
            m_pFont->SetBlitType(m_SavedFontBlit);
        CJWindow::pGlobalSystemFont = m_SavedFont;
        FontList.FreeList();
        FontFixture::TearDown();
    }

    CFont* m_pFont = nullptr;
    CFont* m_SavedFont = nullptr;
    CBlitType* m_SavedFontBlit = nullptr;
    float m_SavedTrans = 1.0f;
    float m_SavedBias = 1.0f;
};

TEST_F(WindowTitles, TheHotKeyIsUnderlinedOnlyWhileTheTitleLooksNormalAndTheOpacitiesComeBack) {
    // The disabled look blits glyphs at 0.4 opacity and draws no underline, whether the window
    // itself or only its parent is disabled; the enabled look keeps the opacity of 0.7 set below.
    const struct { const char* name; bool enabledParent, enabled; bool underline; float glyphOpacity; } cases[] = {
        {"enabled", true, true, true, 0.7f},
        {"disabled", true, false, false, 0.4f},
        {"in a disabled parent", false, true, false, 0.4f},
    };
    for (const auto& c : cases) {
        CJWindow parent(nullptr, "parent");
        CRect rect(0, 0, 300, 100);
        parent.SetPos(&rect);
        // The ampersand marks the A as the hot key, and the title reads "Save As".
        CJWindow* window = new CJWindow(&parent, "Save &As");
        parent.AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        window->SetPos(&rect);
        parent.SetEnabled(c.enabledParent);
        window->SetEnabled(c.enabled);
        // Both opacities start at 0.7 rather than 1, so code that restored a fixed 1.0 instead of
        // the value it found would fail the checks below.
        BlitTrans.SetOpacity(0.7f);
        BlackBiasBlit.SetOpacity(0.7f);
        CAlphaSurface surface;
        COffsetClippedProxyFrame frame(&surface);
        window->SetupOffsetAndClipForDrawingThisWindow(&frame);
        window->DrawTitle(&frame, 10, 20, kJustifyLeft);

        EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 0.7f) << c.name;    // put back as found, never 1.0
        EXPECT_FLOAT_EQ(BlackBiasBlit.GetOpacity(), 0.7f) << c.name;
        ASSERT_FALSE(surface.m_BlitOpacities.empty()) << c.name;
        // The first glyph's blit carries the opacity the look chose.
        EXPECT_FLOAT_EQ(surface.m_BlitOpacities[0], c.glyphOpacity) << c.name;
        std::vector<std::string> fills;
        // The underline is the only fill the title draws, so every recorded FillBox is collected.
        for (const std::string& call : surface.m_Calls)
            if (call.rfind("FillBox", 0) == 0)
                fills.push_back(call);
        if (!c.underline) {
            EXPECT_TRUE(fills.empty()) << c.name;
            continue;
        }
        // Under the A of "Save As": after the width of "Save ", the A's width less 2,
        // at the line pitch plus half the space round text, alpha 255 x 0.7.
        const int before = int(m_pFont->GetWidth("Save ")), key = int(m_pFont->GetWidth('A'));
        // The underline sits below the text: the font's line pitch plus half the space around
        // text, measured down from the anchor y of 20.
        const int y = 20 + m_pFont->GetHeightBetweenBottomAndTopLine() + window->GetSpaceAroundText() / 2;
        // The underline is one pixel high, starting one pixel into the A's cell and ending one
        // pixel short of it.
        const CRect expected(10 + before + 1, y, 10 + before + 1 + key - 2, y + 1);
        ASSERT_EQ(fills.size(), 1u) << c.name;
        // The alpha is 255 x 0.7 = 178.5, recorded as 178, and the colour is the one the glyph
        // titles use.
        EXPECT_EQ(fills[0], "FillBox " + CFakeSurface::Rect(expected) + " #3f9aff a178") << c.name;
    }
}

// The window has no parent and is anchored at x 150. Left justification starts the ink there,
// centre starts it half the title's width earlier, and right ends it at 150.
TEST_F(WindowTitles, JustificationMovesTheTitleLeftByHalfOrAllOfItsWidth) {
    CJWindow window(nullptr, "Wide title");
    CRect rect(0, 0, 300, 100);
    window.SetPos(&rect);
    const int width = int(m_pFont->GetWidth("Wide title"));
    const struct { unsigned int justification; int left; } cases[] = {
        {kJustifyLeft, 150}, {kJustifyCenter, 150 - width / 2}, {kJustifyRight, 150 - width},
    };
    for (const auto& c : cases) {
        CFrame frame;
        frame.Initialize(300, 100, 32);
        COffsetClippedProxyFrame surface(&frame);
        window.SetupOffsetAndClipForDrawingThisWindow(&surface);
        window.DrawTitle(&surface, 150, 40, c.justification);
        // The bounds start past any column, so a title that drew no ink leaves them there and
        // fails both checks.
        int leftmost = 300, rightmost = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x)
                if (Pixel(frame, x, y).GetRed() > 60) {
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                }
        EXPECT_NEAR(leftmost, c.left, 2) << c.justification;
        EXPECT_NEAR(rightmost, c.left + width, 3) << c.justification;
    }
}

// ---- The bevel -----------------------------------------------------------------------------------

TEST_F(WindowDrawing, TheBevelIsAFifthOfTheFontHeightWideAndNothingUnderFivePixels) {
    // The ring count is the font height divided by 5 and truncated: 12 gives 2, 5 gives 1, 15
    // gives 3, and 4 or 1 give none.
    const struct { uint32_t fontHeight; int rings; } cases[] = {{12, 2}, {4, 0}, {5, 1}, {15, 3}, {1, 0}};
    for (uint32_t depth : {32u, 16u})
        for (const auto& c : cases)
            for (CBox3DShadeDirection direction : {kShadeRaised, kShadeSunk}) {
                CSizedFont font(c.fontHeight);
                CFrame frame;
                frame.Initialize(40, 40, depth);
                // A mid grey of 100 lets both a lightened and a darkened ring show against it.
                frame.Fill(Rgb(100, 100, 100));
                COffsetClippedProxyFrame surface(&frame);
                const CRect rect(5, 5, 35, 35);
                Box3DShade(&font, &surface, &rect, Rgb(0, 0, 0), Rgb(0, 0, 0), direction, 15, kShadeNormal);
                for (int i = 0; i < 6; ++i) {
                    // Ring i is column 5 + i from the left and column 34 - i from the right,
                    // because the rectangle's right edge at 35 is exclusive.
                    const bool inRing = i < c.rings;
                    const int left = int(Pixel(frame, 5 + i, 20).GetGreen());
                    const int right = int(Pixel(frame, 34 - i, 20).GetGreen());
                    const bool lighter = direction == kShadeRaised;
                    if (!inRing) {
                        EXPECT_NEAR(left, 100, 4) << c.fontHeight << " ring " << i;
                        EXPECT_NEAR(right, 100, 4) << c.fontHeight << " ring " << i;
                    } else {
                        // A raised bevel lightens the left ring and darkens the right one, and a
                        // sunk bevel does the reverse.
                        EXPECT_EQ(left > 104, lighter) << c.fontHeight << " ring " << i << " at " << depth;
                        EXPECT_EQ(right > 104, !lighter) << c.fontHeight << " ring " << i << " at " << depth;
                        EXPECT_EQ(left < 96, !lighter) << c.fontHeight << " ring " << i;
                    }
                }
                EXPECT_NEAR(int(Pixel(frame, 4, 20).GetGreen()), 100, 4);  // never outside the rectangle
            }
}

TEST_F(WindowDrawing, TheBevelShadesSidesByMaskAndRemapsThroughTablesOnlyOnEightBitSurfaces) {
    // A height of 5 gives one ring, so each side is a single one-pixel fill.
    CSizedFont font(5);
    const CRect rect(0, 0, 10, 8);
    const struct { uint32_t depth; unsigned int sides; CShadeIntensity intensity; std::vector<std::string> calls; }
        // At 32 and 16 bits each side is a translucent fill: alpha 24 on the top and left and 128
        // on the right and bottom, or 48 and 160 when strong. At 8 bits the sides become TransBox
        // calls. The top and left run the full length, while the right and bottom leave out the
        // corners they share.
        cases[] = {
            {32, 15, kShadeNormal, {"FillBox 0,0,10,1 a24", "FillBox 0,0,1,8 a24", "FillBox 9,1,10,7 a128",
                                    "FillBox 1,7,10,8 a128"}},
            {16, 2 | 8, kShadeStrong, {"FillBox 0,0,10,1 a48", "FillBox 1,7,10,8 a160"}},
            {16, 1 | 4, kShadeNormal, {"FillBox 0,0,1,8 a24", "FillBox 9,1,10,7 a128"}},
            {8, 15, kShadeNormal, {"TransBox 0,0,10,1", "TransBox 0,0,1,8", "TransBox 9,1,10,7",
                                   "TransBox 1,7,10,8"}},
        };
    for (const auto& c : cases) {
        CFakeSurface surface(0x40, c.depth, 64, 64);
        COffsetClippedProxyFrame frame(&surface);
        Box3DShade(&font, &frame, &rect, Rgb(0, 0, 0), Rgb(0, 0, 0), kShadeRaised, c.sides, c.intensity);
        std::vector<std::string> calls;
        // Each recorded fill is cut at its colour, since both colours passed in are black.
        for (std::string call : surface.m_Calls) {
            if (call.rfind("FillBox", 0) == 0) {    // the colour's alpha is what tells the shades apart
                call = call.substr(0, call.find(" #"));
            }
            calls.push_back(call);
        }
        // The fake surface records no alpha: rebuild the expectation without it, check alpha apart.
        std::vector<std::string> expected;
        // The TransBox entries contain no " a", so find returns npos and the substring keeps the
        // whole entry.
        for (std::string call : c.calls)
            expected.push_back(call.substr(0, call.find(" a")));
        EXPECT_EQ(calls, expected) << c.depth << " " << c.sides;
    }
    // The alphas of the four shades.
    for (const auto& c : cases) {
        // 8-bit cases are skipped because TransBox entries carry no alpha.
        if (c.depth == 8)
            continue;
        CAlphaSurface surface;
        COffsetClippedProxyFrame frame(&surface);
        Box3DShade(&font, &frame, &rect, Rgb(0, 0, 0), Rgb(0, 0, 0), kShadeRaised, c.sides, c.intensity);
        ASSERT_EQ(surface.m_Calls.size(), c.calls.size());
        for (size_t i = 0; i < c.calls.size(); ++i) {
            // The expected suffix, such as " a24", must appear in the matching recorded call.
            const std::string alpha = c.calls[i].substr(c.calls[i].find(" a"));
            EXPECT_NE(surface.m_Calls[i].find(alpha), std::string::npos) << surface.m_Calls[i];
        }
    }
    // An empty rectangle draws nothing.
    const CRect empty(5, 5, 5, 5);
    CFakeSurface deep(0x40, 32, 64, 64);
    COffsetClippedProxyFrame deepFrame(&deep);
    // A rectangle of zero width and height draws nothing at all, not even a degenerate fill.
    Box3DShade(&font, &deepFrame, &empty, Rgb(0, 0, 0), Rgb(0, 0, 0), kShadeSunk, 15, kShadeNormal);
    EXPECT_TRUE(deep.m_Calls.empty());
}

// ---- Scrolling -----------------------------------------------------------------------------------

TEST_F(WindowDrawing, ScrollOffsetsAreClampedToTheContentAndNeverNegative) {
    // The window is 100 x 100, so the largest offsets are the virtual size less that: 300 - 100 =
    // 200 across and 400 - 100 = 300 down. Content smaller than the window allows no scrolling,
    // and with no virtual size the offsets are not clamped.
    CPanel* window = new CPanel(m_pRoot, "w", CRect(0, 0, 100, 100), Rgb(0, 0, 0));
    const struct { const char* name; int vw, vh; int x, y; int expectX, expectY; } cases[] = {
        {"inside the content", 300, 400, 50, 120, 50, 120},
        {"past the end", 300, 400, 500, 500, 200, 300},
        {"negative", 300, 400, -20, -1, 0, 0},
        {"content smaller than the window", 60, 80, 30, 30, 0, 0},
        {"content smaller, far out", 60, 80, 1000, 1000, 0, 0},
        {"no virtual size", 0, 0, 40, 50, 40, 50},
    };
    for (const auto& c : cases) {
        window->SetVirtualSize(c.vw, c.vh);
        window->SetScrollOffset(c.x, c.y);
        EXPECT_EQ(window->GetScrollX(), c.expectX) << c.name;
        EXPECT_EQ(window->GetScrollY(), c.expectY) << c.name;
        window->SetScrollOffset(0, 0);
        // Adding to a zero offset clamps just as setting does; only Y is checked here.
        window->AddScrollOffset(c.x, c.y);
        EXPECT_EQ(window->GetScrollY(), c.expectY) << c.name << " (added)";
    }
    window->SetVirtualSize(0, 0);
    window->SetScrollOffset(0, 0);
    EXPECT_EQ(window->GetScrollData(), nullptr);        // every field back to zero: the record goes
}

TEST_F(WindowDrawing, ScrollingMovesTheDescendantsRectangles) {
    CPanel* window = new CPanel(m_pRoot, "w", CRect(10, 10, 110, 110), Rgb(0, 0, 0));
    // The content is 500 high, so an offset of 100 is within the 400 allowed.
    window->SetVirtualSize(100, 500);
    CPanel* child = new CPanel(window, "c", CRect(0, 150, 50, 170), Rgb(0, 0, 0));
    CPanel* grandchild = new CPanel(child, "g", CRect(5, 5, 10, 10), Rgb(0, 0, 0));
    window->SetYScrollOffset(100);
    // The child's content y of 150 shows at 10 + 150 - 100 = 60 on screen, and the grandchild
    // moves with it.
    EXPECT_EQ(child->GetScreenRect(), CRect(10, 60, 60, 80));
    EXPECT_EQ(grandchild->GetScreenRect(), CRect(15, 65, 20, 70));
    // The clip rectangle is in the window's content coordinates: the 100-pixel band that starts at
    // the scroll offset.
    EXPECT_EQ(window->GetClipRect(), CRect(0, 100, 100, 200));
}

TEST_F(WindowDrawing, ScrollIntoViewScrollsVerticallyOnly) {
    CPanel* window = new CPanel(m_pRoot, "w", CRect(0, 0, 100, 100), Rgb(0, 0, 0));
    window->SetVirtualSize(300, 500);
    // Only as much scrolling as needed: a rectangle above the view goes to the top, for example
    // 40, and one below goes to the bottom, for example 230 - 100 = 130. A rectangle past the end
    // is held at 500 - 100 = 400. X never moves, even for a rectangle at x 250.
    const struct { const char* name; int startY; CRect rect; int expectY; } cases[] = {
        {"already showing", 50, CRect(0, 60, 10, 120), 50},
        {"above", 200, CRect(0, 40, 10, 60), 40},
        {"below", 0, CRect(250, 180, 260, 230), 130},
        {"a point below", 0, CRect(10, 150, 10, 150), 50},
        {"below the end", 0, CRect(0, 600, 10, 650), 400},
    };
    for (const auto& c : cases) {
        window->SetScrollOffset(0, c.startY);
        window->ScrollIntoView(&c.rect);
        EXPECT_EQ(window->GetScrollY(), c.expectY) << c.name;
        EXPECT_EQ(window->GetScrollX(), 0) << c.name;
    }
    window->SetScrollOffset(0, 0);
    // A point behaves like an empty rectangle, so 170 - 100 = 70 brings it to the bottom edge.
    const CPoint point(0, 170);
    window->ScrollIntoView(&point);
    EXPECT_EQ(window->GetScrollY(), 70);
}

TEST_F(WindowDrawing, TheClipRectangleIsTheClientAreaInsetAndCutToWhatShows) {
    CPanel* parent = new CPanel(m_pRoot, "p", CRect(10, 10, 110, 110), Rgb(0, 0, 0));
    CPanel* window = new CPanel(parent, "w", CRect(20, 20, 80, 60), Rgb(0, 0, 0));
    // The window is 60 x 40. The inset applies only at the window's own edges: where the parent
    // cuts the window, the cut edge is the limit, as in 30 on the right rather than 28. An inset
    // that leaves nothing, or a window outside the parent, returns false.
    const struct { const char* name; CRect pos; int scrollY; int dx, dy; bool result; CRect out; } cases[] = {
        {"whole", CRect(20, 20, 80, 60), 0, 2, 3, true, CRect(2, 3, 58, 37)},
        {"scrolled", CRect(20, 20, 80, 60), 10, 2, 3, true, CRect(2, 13, 58, 47)},
        {"cut at the parent's top", CRect(20, -20, 80, 20), 0, 2, 3, true, CRect(2, 20, 58, 37)},
        {"cut at the parent's right", CRect(70, 20, 130, 60), 0, 2, 3, true, CRect(2, 3, 30, 37)},
        {"inset to nothing", CRect(20, 20, 80, 60), 0, 30, 3, false, CRect(0, 0, 0, 0)},
        {"inset past itself", CRect(20, 20, 80, 60), 0, 2, 25, false, CRect(0, 0, 0, 0)},
        {"outside the parent", CRect(200, 20, 260, 60), 0, 0, 0, false, CRect(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        // A virtual size is set only for the scrolled case, since otherwise the offset of 10 would
        // be clamped to 0; 200 - 40 leaves room for it.
        window->SetVirtualSize(0, c.scrollY ? 200 : 0);
        window->SetPos(&c.pos);
        window->SetScrollOffset(0, c.scrollY);
        // The output is checked only when the call returns true.
        CRect out(0, 0, 0, 0);
        EXPECT_EQ(window->DeflateClipRect(c.dx, c.dy, &out, nullptr), c.result) << c.name;
        if (c.result) {
            EXPECT_EQ(out, c.out) << c.name;
        }
    }
}

// ---- Automatic scroll bars -----------------------------------------------------------------------

TEST_F(WindowDrawing, AutomaticScrollBarsAppearByTheTableOfSizes) {
    // The bars are 15 thick. A vertical bar is needed when the content is taller than the window,
    // and it then narrows the client area, so 190 across no longer fits in 185 and a horizontal
    // bar follows. The table puts the cut-off for a vertical bar between heights 45 and 46.
    const struct { const char* name; int w, h, vw, vh; bool vertical, horizontal; } cases[] = {
        {"40 x 100 with larger content: vertical only", 40, 100, 200, 300, true, false},
        {"content fits", 200, 200, 100, 100, false, false},
        {"wider content only", 200, 200, 400, 100, false, true},
        {"taller content only", 200, 200, 100, 400, true, false},
        {"both", 200, 200, 400, 400, true, true},
        {"taller and the bar makes it too narrow", 200, 200, 190, 400, true, true},
        {"wider within a bar's thickness of fitting", 200, 200, 400, 190, true, true},
        {"too low for a vertical bar", 200, 45, 100, 400, false, false},
        {"just high enough", 200, 46, 100, 400, true, false},
        {"too narrow for a horizontal bar", 45, 200, 400, 100, false, false},
        {"both needed, too low for either", 200, 30, 400, 400, false, false},
        {"both needed, narrow: the horizontal goes", 60, 200, 400, 400, true, false},
        {"no virtual size", 200, 200, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        CPanel* window = new CPanel(m_pRoot, "w", CRect(0, 0, c.w, c.h), Rgb(0, 0, 0));
        window->SetVirtualSize(c.vw, c.vh);
        window->SetAutoScrollBarsEnabled(true);
        // Update is what brings the bars here, after the size has been set.
        window->Update(0.0f);
        CJScrollBar* vertical = window->GetVerticalScrollBar();
        CJScrollBar* horizontal = window->GetHorizontalScrollBar();
        EXPECT_EQ(vertical != nullptr, c.vertical) << c.name;
        EXPECT_EQ(horizontal != nullptr, c.horizontal) << c.name;
        if (vertical) {
            EXPECT_EQ(vertical->GetParent(), window) << c.name;
            // The vertical bar lies along the right edge and stops 15 short of the bottom when
            // there is a horizontal bar, leaving the corner to neither.
            EXPECT_EQ(vertical->GetPos(), CRect(c.w - 15, 0, c.w, horizontal ? c.h - 15 : c.h)) << c.name;
            // The bar's range runs up to the content height less the client height: in the first
            // case 300 - 100 = 200.
            EXPECT_EQ(vertical->GetMaxValue(), float(c.vh - window->GetClientHeight())) << c.name;
            EXPECT_EQ(window->GetClientWidth(), c.w - 15) << c.name;
            EXPECT_TRUE(vertical->IsVertical());
        }
        if (horizontal) {
            EXPECT_EQ(horizontal->GetPos(), CRect(0, c.h - 15, vertical ? c.w - 15 : c.w, c.h)) << c.name;
            EXPECT_EQ(horizontal->GetMaxValue(), float(c.vw - window->GetClientWidth())) << c.name;
        }
        delete window;
    }
}

// The window is 100 x 100. A content width of 85 just fits beside a 15-pixel bar, so only the
// vertical bar comes, with a range of 400 - 100 = 300.
TEST_F(WindowDrawing, ScrollBarsFollowAndDriveTheScrollOffsetAndGoWhenNoLongerNeeded) {
    CPanel* window = new CPanel(m_pRoot, "w", CRect(10, 10, 110, 110), Rgb(0, 0, 0));
    window->SetAutoScrollBarsEnabled(true);
    EXPECT_EQ(window->GetVerticalScrollBar(), nullptr);     // nothing to scroll yet
    // Here setting the virtual size alone makes the bar, without an Update.
    window->SetVirtualSize(85, 400);
    CJScrollBar* bar = window->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(window->GetHorizontalScrollBar(), nullptr);
    EXPECT_EQ(bar->GetLinkedWindow(), window);
    EXPECT_EQ(bar->GetMaxValue(), 300.0f);

    window->SetYScrollOffset(120);                          // the window moves the bar
    EXPECT_EQ(bar->GetValue(), 120.0f);
    EXPECT_EQ(bar->GetPos(), CRect(85, 120, 100, 220));     // in the scrolled coordinates: it stays put
    // On screen the bar stays at the window's right edge, 95 to 110.
    EXPECT_EQ(bar->GetScreenRect(), CRect(95, 10, 110, 110));

    bar->SetValue(250.5f, kNotifyParentOfChange);           // the bar moves the window by whole pixels
    // The offset takes the whole-pixel part of the value, while the bar keeps the fraction.
    EXPECT_EQ(window->GetScrollY(), 250);
    EXPECT_EQ(bar->GetValue(), 250.5f);

    CPoint at(50, 50);
    bar->MouseWheelMoved(1, &at);                           // a notch up: 12 small steps of 10 back
    EXPECT_EQ(window->GetScrollY(), 130);
    // Five notches down would be 130 + 600 = 730, held at the 300 maximum.
    bar->MouseWheelMoved(-5, &at);
    EXPECT_EQ(window->GetScrollY(), 300);                   // held at the end

    window->SetVirtualSize(85, 90);                         // fits again: the bar goes, the offset resets
    EXPECT_EQ(window->GetVerticalScrollBar(), nullptr);
    EXPECT_EQ(window->GetScrollY(), 0);
    // The bar was the window's only child, so deleting it leaves none.
    EXPECT_EQ(window->GetNumChildren(), 0u);

    window->SetVirtualSize(300, 300);
    EXPECT_NE(window->GetVerticalScrollBar(), nullptr);
    EXPECT_NE(window->GetHorizontalScrollBar(), nullptr);
    // Switching off deletes the bars even though the content still needs them.
    window->SetAutoScrollBarsEnabled(false);                // switching off deletes both bars
    EXPECT_EQ(window->GetVerticalScrollBar(), nullptr);
    EXPECT_EQ(window->GetHorizontalScrollBar(), nullptr);
    EXPECT_EQ(window->GetNumChildren(), 0u);
}

// The corner lies at 85..100 in the window, 95..110 on screen. The texture is tiled from the
// content origin, so the corner shows the tile at its content position, scroll included.
TEST_F(WindowDrawing, TheCornerBetweenTwoBarsIsTiledWithTheBackgroundAndStaysWithTheBars) {
    CFrame texture;
    MakeTexture(&texture, 32);
    CPanel* window = new CPanel(m_pRoot, "w", CRect(10, 10, 110, 110), Rgb(0, 0, 0));
    window->SetVirtualSize(300, 300);
    window->SetAutoScrollBarsEnabled(true);
    window->Update(0.0f);
    ASSERT_NE(window->GetHorizontalScrollBar(), nullptr);
    CFrame* const saved = g_pInactiveBackgroundTextureFrame;
    g_pInactiveBackgroundTextureFrame = &texture;       // nothing here is active
    // Two offsets show that the corner's texture follows the scroll offset rather than staying
    // fixed.
    for (int scrollY : {0, 50}) {
        window->SetScrollOffset(0, scrollY);
        CFrame frame;
        frame.Initialize(200, 200, 32);
        DrawTree(m_pRoot, &frame);
        // Samples at 0, 7 and 14 each way cover the corner. For example, scrolled 50 with j 7, the
        // texture row is (85 + 7 + 50) % 32 = 14.
        for (int j = 0; j < 15; j += 7)
            for (int i = 0; i < 15; i += 7) {
                // Screen (95 + i, 95 + j) is the window's (85 + i, 85 + j + scroll): the tile there.
                const CColor expected = Pixel(texture, (85 + i) % 32, (85 + j + scrollY) % 32);
                const CColor got = Pixel(frame, 95 + i, 95 + j);
                EXPECT_EQ(got.GetRed(), expected.GetRed()) << i << "," << j << " scrolled " << scrollY;
                EXPECT_EQ(got.GetBlue(), expected.GetBlue()) << i << "," << j << " scrolled " << scrollY;
            }
    }
    g_pInactiveBackgroundTextureFrame = saved;
}

TEST(ScrollBar, RangeValueAndThumb) {
    // A bar without a parent takes a default size of 15 x 415. The track lies between two 15-pixel
    // arrow areas and is 385 long.
    CJScrollBar bar(nullptr, CJScrollBar::kVertical);
    EXPECT_EQ(bar.GetPos(), CRect(0, 0, 15, 415));
    EXPECT_EQ(bar.GetTrackRect(), CRect(0, 15, 15, 400));
    EXPECT_EQ(bar.GetThumbRect().Height(), 107);            // 385 x 385 / 1385, truncated
    // Values are clamped to the range: 150 becomes 100, 5 becomes the minimum of 10, and an empty
    // range 0..0 holds it at 0.
    const struct { float min, max, value, expected; } cases[] = {
        {0, 100, 50, 50}, {0, 100, 150, 100}, {10, 100, 5, 10}, {0, 0, 5, 0},
    };
    for (const auto& c : cases) {
        bar.SetRange(c.min, c.max);
        bar.SetValue(c.value, kDoNotNotifyParent);
        EXPECT_EQ(bar.GetValue(), c.expected) << c.max;
    }
    // The last case left the range empty, 0 to 0.
    EXPECT_EQ(bar.GetThumbRect(), bar.GetTrackRect());     // an empty range: the thumb fills the track
    CJScrollBar horizontal(nullptr, CJScrollBar::kHorizontal);
    EXPECT_EQ(horizontal.GetPos(), CRect(0, 0, 415, 15));
    EXPECT_EQ(horizontal.GetTrackRect(), CRect(15, 0, 400, 15));
}

// ---- The test dialog -----------------------------------------------------------------------------

namespace {

// Everything this file draws, on one 800 x 600 picture.
class CTestDialog {
public:
    // tabbed: the focus frame is left to a Tab typed by the test.
    CTestDialog(CJWindow* screen, uint32_t depth, bool tabbed = false) {
        // The space around text is a shared global, fixed at 4 here so the pictures do not depend
        // on which window came first. The old value was already saved by the member initializer,
        // which runs before this body.
        CJWindow::s_SpacePixelsAroundText = 4;          // whatever window came first in this run
        MakeTexture(&m_Texture, depth);
        m_pRoot = new CPanel(screen, "root", CRect(0, 0, 800, 600), Rgb(24, 30, 44));
        // A checkerboard behind everything, so translucency shows.
        for (int y = 0; y < 600; y += 40)
            for (int x = (y / 40) % 2 * 40; x < 800; x += 80)
                new CPanel(m_pRoot, "", CRect(x, y, x + 40, y + 40), Rgb(44, 52, 70));
        // The dialog is 720 x 540, and its title is centred at 360, halfway across.
        m_pDialog = Panel(m_pRoot, "Test dialog", CRect(40, 30, 760, 570), Rgb(70, 74, 82));
        m_pDialog->m_Bevel = kShadeRaised;
        m_pDialog->m_DrawTitle = true;
        m_pDialog->m_TitleX = 360;
        m_pDialog->m_Justification = kJustifyCenter;

        // Translucency: half inside half.
        CPanel* half = Panel(m_pDialog, "Half", CRect(20, 40, 260, 240), Rgb(220, 60, 40));
        half->SetOpacity(0.5f);
        half->m_DrawTitle = true;
        CPanel* quarter = Panel(half, "Quarter", CRect(40, 60, 200, 170), Rgb(250, 250, 250));
        quarter->SetOpacity(0.5f);
        quarter->m_DrawTitle = true;

        // A scrolled child with automatic bars over a grid of tiles.
        m_pScrolled = Panel(m_pDialog, "", CRect(290, 40, 510, 240), Rgb(30, 34, 40));
        m_pScrolled->SetVirtualSize(400, 520);
        m_pScrolled->SetAutoScrollBarsEnabled(true);
        m_pScrolled->Update(0.0f);                      // the bars first: the tiles go behind them
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 6; ++col) {
                CJString name;
                // Names run from "R0A" to "R7F": the row digit, then the column letter.
                name << "R" << char('0' + row) << char('A' + col);
                // The tiles are 56 pixels square on a 64-pixel pitch with an 8-pixel margin; the
                // last column ends at 384 and the last row at 512, inside the content.
                CPanel* tile = Panel(m_pScrolled, name.GetCharPtr(), CRect(8 + col * 64, 8 + row * 64,
                                                                           64 + col * 64, 64 + row * 64),
                                     Rgb(60 + 24 * col, 70 + 20 * row, 160 - 12 * row));
                tile->m_DrawTitle = true;
                // Raised and sunk bevels alternate like a checkerboard.
                tile->m_Bevel = (row + col) % 2 ? kShadeRaised : kShadeSunk;
            }

        // Titles: a disabled one with a hot key beside an enabled one, justification.
        CPanel* enabled = Panel(m_pDialog, "&Enabled with hot key", CRect(540, 40, 700, 70), Rgb(50, 54, 62));
        enabled->m_DrawTitle = true;
        CPanel* disabled = Panel(m_pDialog, "&Disabled with hot key", CRect(540, 80, 700, 110), Rgb(50, 54, 62));
        disabled->m_DrawTitle = true;
        disabled->SetEnabled(false);
        const char* const names[3] = {"Left", "Centre", "Right"};
        for (int j = 0; j < 3; ++j) {
            CPanel* line = Panel(m_pDialog, names[j], CRect(540, 120 + 30 * j, 700, 146 + 30 * j), Rgb(50, 54, 62));
            line->m_DrawTitle = true;
            line->m_Justification = unsigned(j);
            // The anchors are 4 from the left, the centre at 80, and 4 from the right edge at 160.
            line->m_TitleX = j == 0 ? 4 : j == 1 ? 80 : 156;
        }

        // The glyph titles.
        const char* const glyphs[3] = {"/\\", "\\/", "><"};
        for (int g = 0; g < 3; ++g) {
            // The glyph panels are 20 pixels square with the glyph centred at 10, 10.
            CPanel* glyph = Panel(m_pDialog, glyphs[g], CRect(540 + 30 * g, 220, 560 + 30 * g, 240), Rgb(40, 44, 52));
            glyph->SetTitleAmpersands(false);
            glyph->SetTitleASCII(glyphs[g]);
            glyph->m_DrawTitle = true;
            glyph->m_TitleX = 10;
            glyph->m_TitleY = 10;
            glyph->m_Bevel = kShadeRaised;
        }

        // Bevels: raised and sunk, both intensities.
        const char* const bevels[4] = {"Raised", "Sunk", "Raised strong", "Sunk strong"};
        for (int b = 0; b < 4; ++b) {
            // The bevel panels are 150 x 60 on a 170-pixel pitch, with the title centred at 75.
            CPanel* bevel = Panel(m_pDialog, bevels[b], CRect(20 + 170 * b, 270, 170 + 170 * b, 330), Rgb(96, 100, 110));
            bevel->m_Bevel = b % 2 ? kShadeSunk : kShadeRaised;
            bevel->m_Intensity = b >= 2 ? kShadeStrong : kShadeNormal;
            bevel->m_DrawTitle = true;
            bevel->m_TitleX = 75;
            bevel->m_TitleY = 20;
            bevel->m_Justification = kJustifyCenter;
        }

        // Targetable controls and an always-framed one; Tab gives the focus frame.
        m_pDialog->SetShadowColor(255, 210, 80);
        m_pDialog->SetHasFocusColor(120, 200, 255);
        for (int t = 0; t < 3; ++t) {
            // Panel 0 is "First", 1 is "Second" and 2 is "Framed".
            CPanel* control = Panel(m_pDialog, t == 2 ? "Framed" : t ? "Second" : "First",
                                    CRect(20 + 150 * t, 360, 150 + 150 * t, 390), Rgb(60, 64, 72));
            control->m_DrawTitle = true;
            control->m_TitleX = 8;
            control->m_TitleY = 6;
            if (t < 2)
                control->SetTargetable(true);
            else
                control->SetAlwaysFramed(true);
        }
        // The screen, root and dialog are activated in turn so the dialog lies on the active chain
        // and the active texture applies.
        screen->ActiveMessage(1);
        screen->ActivateChild(m_pRoot);
        m_pRoot->ActivateChild(m_pDialog);
        if (!tabbed)
            m_pDialog->ActivateNextTargetableChild();   // as Tab does: the focus frame shows

        // A window scrolled wholly out of sight.
        m_pGone = Panel(m_pScrolled, "gone", CRect(0, 600, 50, 650), Rgb(255, 0, 255));
    }

    ~CTestDialog() {
        // The root and every panel under it are deleted before the shared looks are put back.
        delete m_pRoot;
        CJWindow::s_SpacePixelsAroundText = m_SavedSpace;
        g_pBackgroundTextureFrame = m_pSavedTexture;
        g_pInactiveBackgroundTextureFrame = m_pSavedInactive;
    }

    // The textures are set after the first window set up the shared looks.
    void SetTextures() {
        g_pBackgroundTextureFrame = &m_Texture;
        g_pInactiveBackgroundTextureFrame = &m_Texture;
    }
    void Draw(CFrame* frame) {
        SetTextures();
        // Black is filled first, so the picture holds nothing left from the previous draw.
        frame->Fill(Rgb(0, 0, 0));
        DrawTree(m_pRoot, frame);
    }

    static CPanel* Panel(CJWindow* parent, const char* title, const CRect& pos, const CColor& fill) {
        return new CPanel(parent, title, pos, fill);
    }

    CFrame m_Texture;
    // These member initializers run before the constructor body, so they capture the globals
    // before the constructor changes them.
    int8_t m_SavedSpace = CJWindow::s_SpacePixelsAroundText;
    CFrame* m_pSavedTexture = g_pBackgroundTextureFrame;
    CFrame* m_pSavedInactive = g_pInactiveBackgroundTextureFrame;
    CPanel* m_pRoot = nullptr;
    CPanel* m_pDialog = nullptr;
    CPanel* m_pScrolled = nullptr;
    CPanel* m_pGone = nullptr;
};

} // namespace

// Each depth builds its own screen and dialog. CompareWithGolden returns an empty string on a
// match.
TEST_F(WindowTitles, TheTestDialogMatchesItsGoldenPicturesAtBothDepths) {
    // The focus-frame flag is saved here and put back after both depths.
    const bool savedShow = CJWindow::ShowFocusRect;
    for (uint32_t depth : {32u, 16u}) {
        CJWindow screen(nullptr, "screen");
        CRect whole(0, 0, 800, 600);
        screen.SetPos(&whole);
        CTestDialog dialog(&screen, depth);
        CFrame frame;
        frame.Initialize(800, 600, depth);
        dialog.Draw(&frame);
        const std::string name = "tests/windows/golden/test_dialog_" + std::to_string(depth) + ".png";
        EXPECT_EQ(CompareWithGolden(&frame, name.c_str()), "");
        EXPECT_EQ(dialog.m_pGone->m_FirstDrawnNotices, 1);

        // A wheel notch down over the scrolled child's bar scrolls it by 120 pixels.
        CJScrollBar* bar = dialog.m_pScrolled->GetVerticalScrollBar();
        ASSERT_NE(bar, nullptr);
        // The point lies 5 pixels into the bar, 50 down from its top.
        CPoint at(bar->GetScreenRect().left + 5, bar->GetScreenRect().top + 50);
        // One notch down is 12 steps of 10, scrolling to 120.
        bar->MouseWheelMoved(-1, &at);
        EXPECT_EQ(dialog.m_pScrolled->GetScrollY(), 120);
        dialog.Draw(&frame);
        const std::string scrolled = "tests/windows/golden/test_dialog_scrolled_" + std::to_string(depth) + ".png";
        EXPECT_EQ(CompareWithGolden(&frame, scrolled.c_str()), "");
        // The second draw, after scrolling, sends no second notice.
        EXPECT_EQ(dialog.m_pGone->m_FirstDrawnNotices, 1);
    }
    CJWindow::ShowFocusRect = savedShow;
}

// The same dialog in the screen window of the test driver: Tab typed in the
// level editor brings the focus frame, a wheel notch over the scrolled child
// scrolls it, and the screen window's pictures are the ones drawn above.
namespace {

// The hook reports the editor open only around the Tab, so the key is handled as in the level
// editor.
bool g_EditorOpen = false;
bool EditorOpen() { return g_EditorOpen; }

class WindowDrawingDriven : public WindowTestDriver {};

} // namespace

TEST_F(WindowDrawingDriven, TabAndTheWheelReachTheTestDialogInTheScreenWindow) {
    // The previous hook is returned, kept, and put back at the end.
    const CLevelEditorActiveHook saved = SetLevelEditorActiveHook(EditorOpen);
    const CBlitType* const savedFontBlit = Font()->GetBlitType();
    Font()->SetBlitType(&BlitTrans);
    Screen()->SetFont(Font());                          // the theme gives new windows their parent's font
    const uint32_t savedDepth = CFrame::GetReferenceToDefaultGraphicBitDepth();
    CFrame::SetDefaultGraphicBitDepth(16);              // glyphs made as in the pictures above
    // Glyphs cached at the old depth are remade.
    Font()->FlushCachedData();
    {
        // With tabbed set, no focus frame is given, so the Tab alone must bring it.
        CTestDialog dialog(Screen(), 32, true);
        dialog.SetTextures();
        EXPECT_FALSE(CJWindow::ShowFocusRect);
        g_EditorOpen = true;
        // The key goes in with its character code, 9 for Tab.
        Type(SDLK_TAB, 9);
        Tick();
        g_EditorOpen = false;
        EXPECT_TRUE(CJWindow::ShowFocusRect);
        Draw();
        EXPECT_EQ(CompareWithGolden(Frame(), "tests/windows/golden/test_dialog_32.png"), "");

        // Over a tile of the scrolled child; the wheel turned down scrolls down, up back.
        const CRect& view = dialog.m_pScrolled->GetVisibleScreenRect();
        // The pointer goes 30 pixels into the view, over a tile, so the wheel reaches the scrolled
        // child through the tiles.
        MoveTo(view.left + 30, view.top + 30);
        Tick();
        // A wheel notch down scrolls 120, and a notch up brings it back to 0.
        Wheel(false);
        Tick();
        EXPECT_EQ(dialog.m_pScrolled->GetScrollY(), 120);
        Draw();
        EXPECT_EQ(CompareWithGolden(Frame(), "tests/windows/golden/test_dialog_scrolled_32.png"), "");
        Wheel(true);
        Tick();
        EXPECT_EQ(dialog.m_pScrolled->GetScrollY(), 0);
    }
    // The saved blit type is const, so the cast is needed to hand it back to the setter.
    Font()->SetBlitType(const_cast<CBlitType*>(savedFontBlit));
    CFrame::SetDefaultGraphicBitDepth(savedDepth);
    Font()->FlushCachedData();
    SetLevelEditorActiveHook(saved);
}

// The test dialog in a real window: drawn by the screen window into the 16-bit
// screen, flipped, read back from the X server and compared with the 16-bit
// picture above, each channel within 15: one 5-bit step of the screen's own
// blending plus what the server loses widening 5:6:5 pixels by shifts;
// the screenshot is kept.
class WindowDrawingUnderXvfb : public WindowTestDriver {};

TEST_F(WindowDrawingUnderXvfb, TheTestDialogShowsInARealWindow) {
    BRIX_RUN_UNDER_XVFB("WindowDrawingUnderXvfb.*");
    CFrame::SetDefaultGraphicBitDepth(16);             // the game's screen
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    // The screen window draws into the real screen until the last line points it back at the test
    // frame.
    Screen()->SetDestFrame(screen);
    Screen()->SetFont(Font());
    Font()->FlushCachedData();
    Font()->SetBlitType(&BlitTrans);
    {
        CTestDialog dialog(Screen(), 16);
        dialog.SetTextures();
        CRect whole(0, 0, int(screen->GetWidth()), int(screen->GetHeight()));
        // The whole screen is filled before drawing, so nothing left from before shows around the
        // dialog.
        screen->FillBox(&whole, CColor(24, 28, 36, 255));
        Screen()->Draw();
        screen->Flip();
        CFrame window;
        ASSERT_TRUE(GrabScreenWindow(&window));
        // Writing the screenshot must return a non-empty result.
        EXPECT_NE(WriteTestPicture(&window, "xvfb-window-test-dialog"), "");

        unsigned width = 0, height = 0;
        std::vector<unsigned char> golden;
        // The golden picture is read as four bytes per pixel, red, green and blue first.
        ASSERT_TRUE(ReadTestPng(BRIX_SOURCE_DIR "/tests/windows/golden/test_dialog_16.png", &width, &height,
                                &golden));
        ASSERT_EQ(width, window.GetWidth());
        ASSERT_EQ(height, window.GetHeight());
        int differing = 0;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x) {
                CColor c(0, 0, 0, 0);
                window.PPoint(int(x), int(y), &c);
                // Pixel (2, 1) in an 800-wide picture starts at byte (800 + 2) x 4 = 3208.
                const unsigned char* g = &golden[(size_t(y) * width + x) * 4];
                if (std::abs(int(c.GetRed()) - g[0]) > 15 || std::abs(int(c.GetGreen()) - g[1]) > 15 ||
                    std::abs(int(c.GetBlue()) - g[2]) > 15) {
                    // Only the first differing pixel is reported; the rest are only counted.
                    if (!differing)
                        ADD_FAILURE() << x << "," << y << ": " << c.GetRed() << " " << c.GetGreen() << " "
                                      << c.GetBlue() << " against " << int(g[0]) << " " << int(g[1]) << " "
                                      << int(g[2]);
                    ++differing;
                }
            }
        EXPECT_EQ(differing, 0);
    }
    // The screen window is pointed back at the test frame so later tests do not draw into the real
    // screen.
    Screen()->SetDestFrame(Frame());
}
