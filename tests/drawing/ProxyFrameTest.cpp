/*
 * Checks the proxy frames that stand in for a drawing surface and pass each call on to a target.
 * One kind moves coordinates by an offset, one clips to a rectangle, one does both, and one fades
 * alpha by an opacity. The targets are CFakeSurface objects that log each call as a string in
 * m_Calls, so the tests compare the exact calls and coordinates that reach them. Later tests chain
 * proxies, match an anti-aliased line against drawing straight on a frame, and create a proxy by
 * class name.
 */
#include "drawing/ProxyFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drawing/BlitType.h"
#include "drawing/LineDrawing.h"
#include "images/Frame.h"
#include "tests/common/FakeSurface.h"

namespace {

typedef std::vector<std::string> Calls;

// A recording target that also notes the alpha of colours and the opacity a
// blit type carries while a blit reaches it.
class CAlphaSurface : public CFakeSurface {
public:
    CAlphaSurface() : CFakeSurface(0x80, 24, 200, 200) {}
    using CFakeSurface::Blit;
    int Blit(const CFrameInterface* s, CRect* sr, CRect* dr, const CBlitType* type) override {
        // The opacity is read while the proxy's Blit is still running, before the proxy can put
        // the blit type's value back.
        m_BlitOpacity = type->GetOpacity();
        return CFakeSurface::Blit(s, sr, dr, type);
    }
    void PSet(int32_t x, int32_t y, const CColor& c) override {
        m_Alphas.push_back(c.GetAlpha());
        CFakeSurface::PSet(x, y, c);
    }
    void FillBox(const CRect* r, const CColor& c) override {
        m_Alphas.push_back(c.GetAlpha());
        CFakeSurface::FillBox(r, c);
    }
    // Stays -1 until a blit arrives.
    float                   m_BlitOpacity = -1.0f;
    std::vector<uint32_t>   m_Alphas;
};

class CTestBlitType : public CBlitType {};

const CColor kRed(255, 0, 0, 255);

CRect Clip(const CFrameInterface& surface) {
    CRect r;
    surface.GetClippingRect(&r);
    return r;
}

TEST(ProxyFrame, OffsetClippedPlacesAndDropsPoints) {
    CFakeSurface target(0x80, 24, 200, 200);
    COffsetClippedProxyFrame proxy(&target);
    // Target coordinates are proxy coordinates minus the offset, so proxy (0, 0) lands on target
    // (100, 50). The window is half-open and holds x 0 to 19 and y 0 to 9.
    proxy.SetUpperLeftOffset(-100, -50);
    const CRect window(0, 0, 20, 10);
    proxy.SetClippingRect(&window);

    proxy.PSet(0, 0, kRed);         // left and top edges are inside
    proxy.PSet(20, 0, kRed);        // right edge is outside
    proxy.PSet(0, 10, kRed);        // bottom edge is outside
    proxy.PSet(-1, 5, kRed);
    proxy.PSet(19, 9, kRed);
    EXPECT_EQ(target.m_Calls, (Calls{ "PSet 100,50 #ff0000", "PSet 119,59 #ff0000" }));
    EXPECT_EQ(Clip(proxy), window);
    EXPECT_EQ(proxy.GetWidth(), 20u);
    EXPECT_EQ(proxy.GetHeight(), 10u);

    // Lines and boxes are moved, then clipped to the window; the caller's box stays.
    target.m_Calls.clear();
    // The line from x -5 to 40 is cut to 0..19, then moved to 100..119. The box 15,5,30,30 is cut
    // to 15,5,20,10, then moved by 100, 50.
    proxy.Line(-5, 2, 40, 2, kRed);
    CRect box(15, 5, 30, 30);
    proxy.FillBox(&box, kRed);
    EXPECT_EQ(box, CRect(15, 5, 30, 30));
    EXPECT_EQ(target.m_Calls, (Calls{ "Line 100,52-119,52 #ff0000", "FillBox 115,55,120,60 #ff0000" }));

    // A blit leaves both caller rectangles moved and clipped.
    target.m_Calls.clear();
    CRect source(0, 0, 30, 30), dest(10, 0, 40, 30);
    // Destination 10,0,40,30 is cut to 10,0,20,10, and the source loses the same 20 columns and 20
    // rows, giving 0,0,10,10. Blit returns 1 when something is drawn and 0, with no call to the
    // target, when nothing is.
    EXPECT_EQ(proxy.Blit(&target, &source, &dest, nullptr), 1);
    EXPECT_EQ(dest, CRect(110, 50, 120, 60));
    EXPECT_EQ(source, CRect(0, 0, 10, 10));
    CRect away(0, 0, 5, 5), farAway(50, 50, 55, 55);
    EXPECT_EQ(proxy.Blit(&target, &away, &farAway, nullptr), 0);
    EXPECT_EQ(target.m_Calls.size(), 1u);
}

TEST(ProxyFrame, OffsetClippedKeepsTheClipWhereTheOffsetThenInForcePutIt) {
    CFakeSurface target(0x80, 24, 200, 200);
    COffsetClippedProxyFrame proxy(&target);
    const CRect window(0, 0, 20, 10);
    proxy.SetClippingRect(&window);                 // stored with offset (0, 0)
    proxy.SetUpperLeftOffset(-100, -50);
    proxy.PSet(0, 0, kRed);                         // target (100, 50): outside the stored clip
    proxy.PSet(-100, -50, kRed);                    // target (0, 0)
    EXPECT_EQ(target.m_Calls, (Calls{ "PSet 0,0 #ff0000" }));
    // The stored clip is target 0,0,20,10; seen through offset -100,-50 it reads -100,-50,-80,-40.
    EXPECT_EQ(Clip(proxy), CRect(-100, -50, -80, -40));

    // A clip that misses the target's area drops everything and reports zero size.
    const CRect outside(500, 500, 600, 600);
    // Under the offset this window is target x 600 to 700 and y 550 to 650, wholly past the 200 by
    // 200 target.
    proxy.SetClippingRect(&outside);
    target.m_Calls.clear();
    proxy.PSet(500, 500, kRed);
    proxy.Line(400, 550, 700, 550, kRed);
    const CRect seen = Clip(proxy);
    EXPECT_EQ(seen.Width(), 0);
    EXPECT_EQ(seen.Height(), 0);
    EXPECT_TRUE(target.m_Calls.empty());

    // Re-aiming takes the new target's clip.
    proxy.SetTarget(&target);
    // SetTarget replaces the clip with the target's whole 200 by 200 area, shown through the
    // offset still in force.
    EXPECT_EQ(Clip(proxy), CRect(-100, -50, 100, 150));
}

TEST(ProxyFrame, UpperLeftOffsets) {
    CFakeSurface target;
    target.m_OffsetX = -16;
    COffsetClippedProxyFrame clipped(&target);
    // The clipped proxy reports its offset added to the target's, 10 + -16 = -6, while the plain
    // proxy reports only its own 10.
    clipped.SetUpperLeftOffset(10, 0);
    COffsetProxyFrame plain(&target, 10, 0);
    EXPECT_EQ(clipped.GetUpperLeftOffsetX(), -6);
    EXPECT_EQ(plain.GetUpperLeftOffsetX(), 10);
    EXPECT_EQ(Clip(plain), CRect(-6, 0, 2, 8));
}

TEST(ProxyFrame, OffsetProxyMovesEveryCoordinate) {
    CFakeSurface target(0x80, 24, 100, 100);
    CPoint offset(5, -3);
    // The offset (5, -3) is subtracted: (10, 10) becomes (5, 13) and the box 0,0,4,4 becomes
    // -5,3,-1,7. TransBox, Erase and Blit are moved the same way.
    COffsetProxyFrame proxy(&target, &offset);
    proxy.PSet(10, 10, kRed);
    proxy.Line(0, 0, 1, 1, kRed);
    CRect box(0, 0, 4, 4);
    proxy.TransBox(&box, nullptr);
    proxy.Erase(&box);
    CRect source(0, 0, 4, 4);
    proxy.Blit(&target, &source, &box, nullptr);
    EXPECT_EQ(box, CRect(-5, 3, -1, 7));             // a blit's destination stays moved
    EXPECT_EQ(target.m_Calls, (Calls{ "PSet 5,13 #ff0000", "Line -5,3--4,4 #ff0000", "TransBox -5,3,-1,7",
                                      "Erase -5,3,-1,7", "Blit 0,0,4,4 to -5,3,-1,7" }));
}

TEST(ProxyFrame, ClippedProxyClipsToItsRectangle) {
    CFakeSurface target(0x80, 24, 100, 100);
    const CRect area(10, 10, 20, 20);
    CClippedProxyFrame proxy;
    proxy.SetTarget(&target, &area);
    proxy.PSet(10, 10, kRed);
    proxy.PSet(20, 15, kRed);
    proxy.Line(0, 15, 50, 15, kRed);
    proxy.Line(0, 0, 5, 5, kRed);
    CRect box(0, 0, 15, 15);
    proxy.FillBox(&box, kRed);
    EXPECT_EQ(box, CRect(0, 0, 15, 15));
    EXPECT_EQ(target.m_Calls, (Calls{ "PSet 10,10 #ff0000", "Line 10,15-19,15 #ff0000",
                                      "FillBox 10,10,15,15 #ff0000" }));
    EXPECT_EQ(proxy.GetWidth(), 10u);

    const CRect empty(30, 30, 30, 30), inverted(40, 40, 30, 30);
    // An empty or inverted clip reports zero width and height.
    proxy.SetClippingRect(&empty);
    EXPECT_EQ(proxy.GetWidth(), 0u);
    EXPECT_EQ(proxy.GetHeight(), 0u);
    proxy.SetClippingRect(&inverted);
    EXPECT_EQ(proxy.GetWidth(), 0u);

    // Fill and rectangle erase of the interface pass through untouched.
    target.m_Calls.clear();
    proxy.Fill(kRed);
    const CRect whole(0, 0, 100, 100);
    proxy.Erase(&whole);
    EXPECT_EQ(target.m_Calls, (Calls{ "Fill #ff0000", "Erase 0,0,100,100" }));
}

TEST(ProxyFrame, OpacityFadesColoursAndRestoresTheBlitType) {
    CAlphaSurface target;
    COpacityProxyFrame proxy(&target, 0.5f);
    // At opacity 0.5, alpha 255 becomes 128, 100 becomes 50 and 1 stays 1; red, green and blue
    // pass through unchanged.
    proxy.PSet(0, 0, CColor(10, 20, 30, 255));
    proxy.PSet(0, 0, CColor(10, 20, 30, 1));
    const CRect box(0, 0, 2, 2);
    proxy.FillBox(&box, CColor(10, 20, 30, 100));
    EXPECT_EQ(target.m_Alphas, (std::vector<uint32_t>{ 128, 1, 50 }));
    EXPECT_EQ(target.m_Calls[0], "PSet 0,0 #0a141e");  // red, green and blue unchanged

    CTestBlitType type;
    type.SetOpacity(0.8f);
    const uint32_t row = type.GetOpacity255();
    CRect source(0, 0, 4, 4), dest(0, 0, 4, 4);
    // During the blit the target sees the product 0.8 * 0.5 = 0.4. Afterwards both the type's
    // float opacity and its 0-255 value are as they were.
    EXPECT_EQ(proxy.Blit(&target, &source, &dest, &type), 1);
    EXPECT_FLOAT_EQ(target.m_BlitOpacity, 0.4f);
    EXPECT_FLOAT_EQ(type.GetOpacity(), 0.8f);
    EXPECT_EQ(type.GetOpacity255(), row);

    // Opacity 1 changes nothing; opacity 0 lets nothing through.
    proxy.SetOpacity(1.0f);
    target.m_Alphas.clear();
    proxy.PSet(0, 0, CColor(1, 2, 3, 77));
    EXPECT_EQ(target.m_Alphas, (std::vector<uint32_t>{ 77 }));
    proxy.SetOpacity(0.0f);
    target.m_Calls.clear();
    proxy.PSet(0, 0, kRed);
    proxy.Line(0, 0, 3, 3, kRed);
    // Opacity 0 drops points and lines, and Blit returns 0 without calling the target.
    EXPECT_EQ(proxy.Blit(&target, &source, &dest, &type), 0);
    EXPECT_TRUE(target.m_Calls.empty());
    EXPECT_FLOAT_EQ(type.GetOpacity(), 0.8f);

    // Above 1 the alpha is held at 255 rather than wrapping.
    proxy.SetOpacity(2.0f);
    // 200 * 2 = 400 does not fit a byte, so FadeAlpha holds the result at 255.
    EXPECT_EQ(proxy.FadeAlpha(200), 255u);
}

TEST(ProxyFrame, ChainsReachTheFinalSurface) {
    CFrame frame;
    frame.Initialize(8, 8, 24);
    frame.AllocatePalette();
    ASSERT_NE(frame.GetPaletteIfAllocated(), nullptr);
    // The chain is window, then opacity, then offset, then frame. GetFinalTarget walks down to the
    // frame, but the frame's palette does not show through. The memory size is the frame's plus
    // 12, and GetBuffer gives the frame's buffer.
    COffsetProxyFrame offset(&frame, 1, 1);
    COpacityProxyFrame opacity(&offset, 0.5f);
    COffsetClippedProxyFrame window(&opacity);
    EXPECT_EQ(window.GetFinalTarget(), &frame);
    EXPECT_EQ(window.GetPaletteIfAllocated(), nullptr);
    EXPECT_FALSE(window.HasPalette());
    EXPECT_EQ(window.GetMemorySize(), frame.GetMemorySize() + 12);
    EXPECT_EQ(window.GetBuffer(), frame.GetBuffer());
}

TEST(ProxyFrame, LineThroughAPlainProxyMatchesTheTarget) {
    CFrame direct, target;
    direct.Initialize(24, 24, 16);
    target.Initialize(24, 24, 16);
    const CColor colour(200, 120, 40, 255);
    RenderAALine(&direct, 2.5f, 3.0f, 20.0f, 17.25f, colour);
    CProxyFrame proxy(&target);
    // LineFloat at width 1 through a plain CProxyFrame must give the same bytes as RenderAALine on
    // a frame directly, compared over all 24 rows of two-byte pixels.
    proxy.LineFloat(2.5f, 3.0f, 20.0f, 17.25f, colour, 1.0f);
    EXPECT_EQ(memcmp(direct.GetBuffer(), target.GetBuffer(), size_t(direct.GetScanWidth()) * 24 * 2), 0);
}

TEST(ProxyFrame, RegisteredAndCreatableByName) {
    // The proxy is built through its class info and starts with no target; it is deleted through
    // its CObject pointer.
    CObject* made = COffsetClippedProxyFrame::SGetClassInfo()->New(__FILE__, __LINE__);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsA(CProxyFrame::SGetClassInfo()));
    EXPECT_EQ(static_cast<CProxyFrame*>(made)->GetTarget(), nullptr);
    delete made;
}

} // namespace
