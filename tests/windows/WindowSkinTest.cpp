// Skin borders and window skins: which frames a border's texture may be, what
// a classic and an alpha border draw (checked against the rule's arithmetic),
// the skins' sizes, client tops and messages, and the opacity a disabled
// button leaves behind.

#include "windows/WindowSkin.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/RLEStream.h"
#include "objects/Message.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/ObjectText.h"
#include "tests/common/SkinArt.h"
#include "tests/common/WindowTestDriver.h"
#include "tests/images/FontFixture.h"
#include "windows/Button.h"
#include "windows/FrameWindow.h"
#include "windows/JWindow.h"
#include "windows/SkinBorder.h"
#include "windows/SkinTheme.h"
#include "windows/SkinThemeList.h"
#include "windows/Static.h"

namespace {

// Draws skins into a 32-bit canvas that starts filled with a magenta marker, then checks the
// pixels against arithmetic, against frames from the skin-art helpers, or against golden pictures.
// SkinTest points the global system font at its own font and sets the default bit depth to 32
// before each test, then puts the saved font back afterwards. ShippedSkin instead builds the frame
// and theme lists from the Resources data and empties them afterwards. Themes and borders made
// with the New... helpers are deleted by the test that made them. Any pixel whose red, green and
// blue still equal the marker was left undrawn.
const CColor kMarker(255, 0, 255, 255);

// A 32-bit picture filled with the marker, drawn through a surface in its own coordinates.
struct CCanvas {
    // The surface targets the frame itself, so a draw through m_Surface lands at the frame's own
    // coordinates, and any pixel it skips keeps the marker fill.
    CCanvas(int width, int height) {
        m_Frame.Initialize(uint32_t(width), uint32_t(height), 32);
        m_Frame.Fill(kMarker);
        m_Surface.SetTarget(&m_Frame);
    }
    Pixel32 At(int x, int y) { return SkinArt::At(m_Frame, x, y); }
    // Only red, green and blue are compared, so a draw that changed nothing but alpha still counts
    // as the marker.
    bool IsMarker(int x, int y) {
        const Pixel32 p = At(x, y);
        return p.red == 255 && p.green == 0 && p.blue == 255;
    }
    CFrame                   m_Frame;
    COffsetClippedProxyFrame m_Surface;
};

// Alpha is ignored, so an art pixel matches a drawn one whatever alpha each carries.
bool SameColour(const Pixel32& a, const Pixel32& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Half-open on both axes: CRect(4, 4, 36, 28) covers x 4 to 35 and y 4 to 27.
bool Inside(const CRect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// The indexes passed here come from GetSkinArt, which lists its pictures in DefaultFrameList.
CFrame* ArtFrame(unsigned int index) {
    return DefaultFrameList.GetObject(index);
}

class SkinTest : public FontFixture {
protected:
    // Sets the bit depth, swaps in m_Font and calls GetSkinArt before any test body runs. Windows
    // that size text through the global font then measure with m_Font, the same font the
    // expectations measure with.
    void SetUp() override {
        FontFixture::SetUp();
        CFrame::SetDefaultGraphicBitDepth(32);
        m_pSavedFont = CJWindow::pGlobalSystemFont;
        CJWindow::pGlobalSystemFont = &m_Font;
        GetSkinArt();
    }
    // Puts the saved font back before the base fixture tears down, so no later test sees a font
    // belonging to a finished fixture.
    void TearDown() override {
        CJWindow::pGlobalSystemFont = m_pSavedFont;
        FontFixture::TearDown();
    }

    // The font every text measurement in the expectations uses, installed as the global system
    // font for the test's length.
    CFont   m_Font;
    // Holds the global font found at SetUp, which TearDown restores.
    CFont*  m_pSavedFont = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------
// The power-of-two filter

TEST_F(SkinTest, OnlyPlainFramesWithPowerOfTwoSidesAreOfferedAsTextures) {
    struct CCase {
        const char* name;
        int width, height, depth;
        // The compress field picks the compressor that runs after filling.
        int compress;                   // 0 plain, 1 8-bit alpha run-length, 2 five-level run-length
        bool offered;
    };
    // 1 x 1 passes because 1 is two to the zeroth power, and the 16-bit frame shows that depth
    // does not matter. 60 and 30 are not powers of two. Both run-length frames are 64 x 32 and are
    // still refused.
    const CCase cases[] = {
        { "64 x 32", 64, 32, 32, 0, true },
        { "1 x 1", 1, 1, 32, 0, true },
        { "16-bit 32 x 64", 32, 64, 16, 0, true },
        { "60 x 32", 60, 32, 32, 0, false },
        { "64 x 30", 64, 30, 32, 0, false },
        { "64 x 32 with alpha runs", 64, 32, 32, 1, false },
        { "64 x 32 in five levels", 64, 32, 8, 2, false },
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFrame frame;
        frame.Initialize(uint32_t(c.width), uint32_t(c.height), uint32_t(c.depth));
        // Only 32-bit frames get pixels. The first four columns have alpha 0 and the rest 200, so
        // clear and partly opaque alpha are both present before compression.
        if (c.depth == 32)
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    SkinArt::Set(frame, x, y, 10, 20, 30, x < 4 ? 0 : 200);
        if (c.compress == 1)
            CCompress32As16Alpha::Compress(&frame);
        if (c.compress == 2)
            CCompress8::Compress(&frame);
        // Confirms the compressor really set a run-length flag, so a refusal below comes from the
        // compression and not from a frame that stayed plain.
        ASSERT_EQ((frame.GetFlags() & kFrameRLEMask) != 0, c.compress != 0);
        EXPECT_EQ(CFilterFrameListToOnlyPowerOfTwo::IsPowerOfTwoFrame(&frame), c.offered);
    }
    // A null frame is refused rather than offered.
    EXPECT_FALSE(CFilterFrameListToOnlyPowerOfTwo::IsPowerOfTwoFrame(nullptr));

    // Through the list the border's texture property offers.
    const CFilterFrameListToOnlyPowerOfTwo& filter = CSkinBorder::GetPowerOfTwoFilter();
    EXPECT_EQ(filter.GetList(), &DefaultFrameList);
    // The shared texture is offered, and the odd-sized one is not.
    EXPECT_TRUE(filter.ShouldItemBeIncluded(&DefaultFrameList, GetSkinArt().m_Texture));
    EXPECT_FALSE(filter.ShouldItemBeIncluded(&DefaultFrameList, GetSkinArt().m_OddTexture));
    // An index one past the last item names no frame and is not included.
    EXPECT_FALSE(filter.ShouldItemBeIncluded(&DefaultFrameList, DefaultFrameList.GetNumItems()));
    EXPECT_TRUE(filter.ShouldFolderBeIncluded(CJString("Skins")));
}

// ---------------------------------------------------------------------------
// Classic borders

TEST_F(SkinTest, AClassicBorderLeavesItsTextureMarginUntouched) {
    // The rect is 32 x 24. A margin of 20 gives the inner rect (24, 24, 16, 8), whose right lies
    // left of its left, so nothing is filled. A margin of 3 gives (7, 7, 33, 25).
    const CRect rect(4, 4, 36, 28);
    for (int margin : { 0, 3, 20 }) {
        SCOPED_TRACE(margin);
        CCanvas canvas(40, 32);
        CClassicSkinBorder border;
        border.SetTextureMargin(margin);
        border.SetBackgroundColor(CColor(200, 10, 20, 255));
        CJWindowAlphaTheme::DrawABorder(nullptr, &canvas.m_Surface, &rect, &border, true,
                                        CJWindowAlphaTheme::kTopRightNoCloseButton, false);
        const CRect inner(rect.left + margin, rect.top + margin, rect.right - margin, rect.bottom - margin);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) {
                // Inside alone would already be false for an inverted rect. The explicit size
                // guard makes the empty-margin case plain.
                const bool filled = inner.right > inner.left && inner.bottom > inner.top && Inside(inner, x, y);
                ASSERT_EQ(canvas.IsMarker(x, y), !filled) << x << "," << y;
                if (filled) {
                    // Only red is checked: 200 separates the background colour from both the
                    // marker's red and a black ground.
                    ASSERT_EQ(canvas.At(x, y).red, 200) << x << "," << y;
                }
            }
    }
}

TEST_F(SkinTest, AClassicBorderWithATextureTilesItInsideTheMargin) {
    // A margin of 2 on (2, 2, 38, 30) leaves (4, 4, 36, 28), which the loops below cover exactly.
    const CRect rect(2, 2, 38, 30);
    CCanvas canvas(40, 32);
    CClassicSkinBorder border;
    border.SetTextureMargin(2);
    border.SetBackgroundTextureIndex(GetSkinArt().m_Texture);
    CJWindowAlphaTheme::DrawABorder(nullptr, &canvas.m_Surface, &rect, &border, true,
                                    CJWindowAlphaTheme::kTopRightNoCloseButton, false);
    CFrame* texture = ArtFrame(GetSkinArt().m_Texture);
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 36; ++x)
            ASSERT_TRUE(SameColour(canvas.At(x, y), SkinArt::At(*texture, x & 31, y & 31))) << x << "," << y;
    // Both probes lie inside the rect but within its 2-pixel margin, so they must keep the marker.
    EXPECT_TRUE(canvas.IsMarker(3, 3));
    EXPECT_TRUE(canvas.IsMarker(36, 28));
}

TEST_F(SkinTest, AClassicBorderHighlightIsTwoRingsOfBevelLines) {
    // The rect is 20 x 12, so its last pixel is (21, 13).
    const CRect rect(2, 2, 22, 14);
    CCanvas canvas(24, 16);
    CClassicSkinBorder border;
    // Four distinct colours let each ring's light and dark lines be told apart by colour alone.
    const CColor topOuter(250, 0, 0, 255), topInner(0, 250, 0, 255), bottomInner(0, 0, 250, 255),
        bottomOuter(250, 250, 0, 255);
    border.SetBevelColors(topOuter, topInner, bottomInner, bottomOuter);
    CJWindowAlphaTheme::DrawABorder(nullptr, &canvas.m_Surface, &rect, &border, false,
                                    CJWindowAlphaTheme::kTopRightNoCloseButton, true);
    struct CProbe {
        int x, y;
        const CColor* colour;           // null: untouched
    };
    // The outer top row and left column own their shared corners (21, 2) and (2, 13). The outer
    // bottom and right lines start one pixel in, at (21, 3) and (3, 13). The inner ring repeats
    // this one pixel further in. (4, 4) and (12, 8) sit inside both rings and stay untouched, so a
    // highlight fills no interior.
    const CProbe probes[] = {
        { 2, 2, &topOuter }, { 21, 2, &topOuter }, { 2, 13, &topOuter },         // top row, left column
        { 21, 3, &bottomOuter }, { 21, 12, &bottomOuter }, { 21, 13, &bottomOuter }, { 3, 13, &bottomOuter },
        { 3, 3, &topInner }, { 20, 3, &topInner }, { 3, 12, &topInner },
        { 20, 4, &bottomInner }, { 20, 11, &bottomInner }, { 4, 12, &bottomInner }, { 20, 12, &bottomInner },
        { 4, 4, nullptr }, { 12, 8, nullptr }, { 1, 1, nullptr }, { 22, 14, nullptr },
    };
    for (const CProbe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
        if (!probe.colour) {
            EXPECT_TRUE(canvas.IsMarker(probe.x, probe.y));
            continue;
        }
        // Get32 turns the expected CColor into a Pixel32 so SameColour can compare it.
        EXPECT_TRUE(SameColour(canvas.At(probe.x, probe.y), probe.colour->Get32()));
    }
}

// ---------------------------------------------------------------------------
// Alpha borders

TEST_F(SkinTest, AnAlphaBorderWithoutTextureFillsItsColourAndWithOneTilesIt) {
    // The rect spans x 3 to 34 and y 5 to 26.
    const CRect rect(3, 5, 35, 27);
    {
        SCOPED_TRACE("no texture: white at alpha 24 over black");
        CCanvas canvas(40, 32);
        canvas.m_Frame.Fill(CColor(0, 0, 0, 255));
        CAlphaSkinBorder border;
        CJWindowAlphaTheme::DrawABorder(nullptr, &canvas.m_Surface, &rect, &border, true,
                                        CJWindowAlphaTheme::kTopRightNoCloseButton, false);
        // White at alpha 24 over black: 255 * 24 = 6120, and 6120 >> 8 = 23. The expectation
        // follows this shift, not a rounded 24.
        const uint8_t lit = uint8_t((255 * 24) >> 8);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) {
                // Outside the rect the black ground must stay exactly 0.
                const uint8_t expected = Inside(rect, x, y) ? lit : 0;
                const Pixel32 p = canvas.At(x, y);
                ASSERT_TRUE(p.red == expected && p.green == expected && p.blue == expected) << x << "," << y;
            }
    }
    {
        SCOPED_TRACE("a texture and no corners");
        CCanvas canvas(40, 32);
        CAlphaSkinBorder border;
        border.SetBackgroundTextureIndex(GetSkinArt().m_Texture);
        // With no corner pictures, the whole check below requires every pixel outside the rect to
        // keep the marker. A left offset of 2 therefore widens nothing.
        border.SetSideOffset(CAlphaSkinBorder::kLeft, 2);       // corners absent: the offsets do not apply
        CJWindowAlphaTheme::DrawABorder(nullptr, &canvas.m_Surface, &rect, &border, true,
                                        CJWindowAlphaTheme::kTopRightNoCloseButton, false);
        CFrame* texture = ArtFrame(GetSkinArt().m_Texture);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) {
                if (!Inside(rect, x, y)) {
                    ASSERT_TRUE(canvas.IsMarker(x, y)) << x << "," << y;
                    continue;
                }
                // Here too the tiling is keyed to canvas coordinates, although the rect starts at
                // (3, 5).
                ASSERT_TRUE(SameColour(canvas.At(x, y), SkinArt::At(*texture, x & 31, y & 31))) << x << "," << y;
            }
    }
}

TEST_F(SkinTest, AnAlphaBorderShapesItsCornersAndReachesOutByItsSideOffsets) {
    // The window spans x 6 to 49 and y 6 to 39.
    const CRect rect(6, 6, 50, 40);
    CCanvas canvas(56, 46);
    // The heap border from the helper carries the corners and highlights of the test window
    // border, and the test deletes it at the end.
    CAlphaSkinBorder* border = NewTestWindowBorder();
    // Offsets of left 3, top 2, right 1 and bottom 4 predict the band limits probed below. The top
    // reaches y 6 - 2 = 4 but not 3. The left reaches x 3 but not 2. The right passes the last
    // column 49 to 50 but not 51. The bottom passes 39 to 43 but not 44.
    border->SetSideOffset(CAlphaSkinBorder::kLeft, 3);
    border->SetSideOffset(CAlphaSkinBorder::kTop, 2);
    border->SetSideOffset(CAlphaSkinBorder::kRight, 1);
    border->SetSideOffset(CAlphaSkinBorder::kBottom, 4);
    CJWindowAlphaTheme::DrawABorder(nullptr, &canvas.m_Surface, &rect, border, true,
                                    CJWindowAlphaTheme::kTopRightNoCloseButton, false);
    CFrame* texture = ArtFrame(GetSkinArt().m_Texture);
    auto textured = [&](int x, int y) { return SameColour(canvas.At(x, y), SkinArt::At(*texture, x & 31, y & 31)); };
    struct CProbe {
        const char* what;
        int x, y;
        bool textured;
    };
    // (4, 7) lies within the left offset's reach but beside the top-left corner, where no band
    // extends, so it stays the marker.
    const CProbe probes[] = {
        { "the top-left corner's clear tip", 6, 6, false },
        { "inside the top-left corner", 12, 12, true },
        { "the bottom-right corner's clear tip", 49, 39, false },
        { "inside the bottom-right corner", 44, 34, true },
        { "the top band", 20, 6, true },
        { "the top band beyond the top edge", 20, 4, true },
        { "above the top side offset", 20, 3, false },
        { "the middle band beyond the left edge", 3, 20, true },
        { "beyond the left side offset", 2, 20, false },
        { "the middle band beyond the right edge", 50, 20, true },
        { "beyond the right side offset", 51, 20, false },
        { "the bottom band beyond the bottom edge", 20, 43, true },
        { "beyond the bottom side offset", 20, 44, false },
        { "beside a corner, outside the window", 4, 7, false },
    };
    for (const CProbe& probe : probes) {
        SCOPED_TRACE(probe.what);
        EXPECT_EQ(textured(probe.x, probe.y), probe.textured);
        // An untextured probe must also be untouched, not drawn in some other colour.
        if (!probe.textured) {
            EXPECT_TRUE(canvas.IsMarker(probe.x, probe.y));
        }
    }
    // The corner masks keep their shape: drawing again gives the same picture.
    CCanvas again(56, 46);
    CJWindowAlphaTheme::DrawABorder(nullptr, &again.m_Surface, &rect, border, true,
                                    CJWindowAlphaTheme::kTopRightNoCloseButton, false);
    EXPECT_EQ(memcmp(canvas.m_Frame.GetBuffer(), again.m_Frame.GetBuffer(), size_t(56) * 46 * 4), 0);
    delete border;
}

// A theme file may hold any number for a margin or an offset; drawing keeps
// them to a screen's width, so the farthest numbers draw as the widest border.
TEST_F(SkinTest, BordersWithTheFarthestMarginsAndOffsetsDrawWithinTheirClip) {
    const CRect rect(6, 6, 50, 40);
    // INT_MAX, INT_MIN and one past kMaxBorderPixels all clamp to the same limit, as the getter
    // below shows.
    for (int pixels : { INT_MAX, INT_MIN, kMaxBorderPixels + 1 }) {
        SCOPED_TRACE(pixels);
        CAlphaSkinBorder* alpha = NewTestWindowBorder();
        for (uint32_t side = CAlphaSkinBorder::kLeft; side <= CAlphaSkinBorder::kBottom; ++side)
            alpha->SetSideOffset(CAlphaSkinBorder::CSide(side), pixels);
        alpha->SetTopOverlapAmmount(pixels);
        // Overlapping corners are turned on only in the positive runs, together with the widest
        // offsets.
        alpha->SetOverlapCorners(pixels > 0);
        // Positive values clamp to kMaxBorderPixels and negative ones to -kMaxBorderPixels. This
        // holds even for kMaxBorderPixels + 1, so a huge value draws like the widest legal border.
        EXPECT_EQ(alpha->GetSideOffset(CAlphaSkinBorder::kLeft), pixels > 0 ? kMaxBorderPixels : -kMaxBorderPixels);
        CCanvas canvas(56, 46);
        CJWindowAlphaTheme::DrawABorder(nullptr, &canvas.m_Surface, &rect, alpha, true,
                                        CJWindowAlphaTheme::kTopRightCloseButton, true);
        if (pixels > 0) {
            // Offsets reaching past the canvas: the texture fills beside the window.
            CFrame* texture = ArtFrame(GetSkinArt().m_Texture);
            // Texture coordinates equal canvas coordinates here because 1 & 31 = 1 and 20 & 31 =
            // 20.
            EXPECT_TRUE(SameColour(canvas.At(1, 20), SkinArt::At(*texture, 1, 20)));
        }
        delete alpha;

        CClassicSkinBorder classic;
        // The same extreme number reaches a classic border's margin.
        classic.SetTextureMargin(pixels);
        classic.SetBackgroundColor(CColor(200, 10, 20, 255));
        CCanvas classicCanvas(56, 46);
        CJWindowAlphaTheme::DrawABorder(nullptr, &classicCanvas.m_Surface, &rect, &classic, true,
                                        CJWindowAlphaTheme::kTopRightNoCloseButton, true);
        // A margin wider than the window leaves no background; one outside it
        // fills no further than the clip.
        if (pixels > 0)
            EXPECT_TRUE(classicCanvas.IsMarker(20, 20));
        else
            EXPECT_EQ(classicCanvas.At(20, 20).red, 200);
    }
}

// A theme may name one picture both as a border's texture and as one of its
// corners: the corner is then drawn as the picture is, and the picture is left
// as it was, however far from the texture's origin the window stands.
TEST_F(SkinTest, ACornerThatIsAlsoTheBorderTextureIsDrawnAsItIs) {
    using namespace SkinArt;
    // Opaque but for its tip, with colours that change along both sides, so
    // any tiling of the picture into itself would show.
    CFrame* corner = NewClear(8, 8, 0, 0);
    // The colours vary along both axes, and alpha is 0 only where x + y < 2, that is (0, 0), (1,
    // 0) and (0, 1).
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            Set(*corner, x, y, 20 + 30 * x, 20 + 28 * y, 90 + 10 * (x ^ y), x + y < 2 ? 0 : 255);
    const unsigned int index = Add(corner, "Skin Test/Corner That Is The Texture");
    // Snapshots the picture's 8 * 8 * 4 = 256 bytes, so any drawing that writes into the shared
    // picture shows up afterwards.
    const std::string before(reinterpret_cast<const char*>(corner->GetBuffer()), size_t(8) * 8 * 4);
    CAlphaSkinBorder border;
    border.SetBackgroundTextureIndex(index);
    border.SetCornerAlphaIndex(CAlphaSkinBorder::kTopLeft, index);
    // One rect sits at the texture origin and two are offset from it. The corner must come out the
    // same wherever the window stands.
    const CRect rects[] = {CRect(5, 3, 37, 29), CRect(0, 0, 32, 26), CRect(13, 7, 39, 31)};
    for (const CRect& rect : rects) {
        // Labels each pass by left * 100 + top, for example 503 for the first rect.
        SCOPED_TRACE(rect.left * 100 + rect.top);
        CCanvas canvas(40, 32);
        // A black ground makes the corner's clear tip show as black.
        canvas.m_Frame.Fill(CColor(0, 0, 0, 255));
        CJWindowAlphaTheme::DrawABorder(nullptr, &canvas.m_Surface, &rect, &border, true,
                                        CJWindowAlphaTheme::kTopRightNoCloseButton, false);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(corner->GetBuffer()), before.size()), before);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const Pixel32 drawn = canvas.At(rect.left + x, rect.top + y);
                // Where the corner is clear, nothing is drawn, so the black ground shows through.
                if (x + y < 2) {
                    ASSERT_TRUE(drawn.red == 0 && drawn.green == 0 && drawn.blue == 0) << x << "," << y;
                    continue;
                }
                // The rest matches the corner picture at the corner's own coordinates, whatever
                // the rect's offset, so no tiling of the texture into the corner shows.
                ASSERT_TRUE(SameColour(drawn, SkinArt::At(*corner, x, y))) << x << "," << y;
            }
    }
}

TEST_F(SkinTest, WithoutTheTopLeftHighlightAnAlphaBorderDrawsNoHighlightsAndNoDecals) {
    // The rect is 64 x 48, so the top's middle is at x 8 + 32 = 40.
    const CRect rect(8, 8, 72, 56);
    for (bool topLeft : { true, false }) {
        SCOPED_TRACE(topLeft ? "top-left highlight set" : "no top-left highlight");
        CCanvas canvas(80, 64);
        CAlphaSkinBorder* border = NewTestWindowBorder();
        if (!topLeft)
            border->SetHighlightIndex(CAlphaSkinBorder::kTopLeftHighlight, 0);
        CJWindowAlphaTheme::DrawABorder(nullptr, &canvas.m_Surface, &rect, border, false,
                                        CJWindowAlphaTheme::kTopRightCloseButton, true);
        int changed = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 80; ++x)
                changed += canvas.IsMarker(x, y) ? 0 : 1;
        if (topLeft) {
            EXPECT_GT(changed, 0);
            EXPECT_FALSE(canvas.IsMarker(8 + 32, 8));               // the decal at the top's middle
            EXPECT_FALSE(canvas.IsMarker(10, 10));                  // the top-left piece
        } else {
            // Clearing just the top-left highlight leaves the whole canvas untouched, though the
            // other pieces are still set.
            EXPECT_EQ(changed, 0);
        }
        delete border;
    }
}

TEST_F(SkinTest, TheSpecialTopRightHighlightGoesWithACloseButtonWhenItIsSet) {
    const CRect rect(0, 0, 96, 40);                     // wide enough to keep the decal clear of the corner
    // The ordinary top-right piece and the special one both come from the skin art.
    CFrame* ordinary = ArtFrame(GetSkinArt().m_Highlights[CAlphaSkinBorder::kTopRightHighlight]);
    CFrame* special = ArtFrame(GetSkinArt().m_SpecialTopRight);
    struct CCase {
        const char* name;
        CJWindowAlphaTheme::CTopRightCornerOption corner;
        bool specialSet;
        CFrame* shown;
    };
    // Only the close-button option together with a set special index shows the special piece. Any
    // other pairing falls back to the ordinary one.
    const CCase cases[] = {
        { "close button, special set", CJWindowAlphaTheme::kTopRightCloseButton, true, special },
        { "no close button, special set", CJWindowAlphaTheme::kTopRightNoCloseButton, true, ordinary },
        { "close button, no special", CJWindowAlphaTheme::kTopRightCloseButton, false, ordinary },
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCanvas canvas(96, 40);
        CAlphaSkinBorder* border = NewTestWindowBorder();
        if (!c.specialSet)
            border->SetSpecialTopRightHighlightIndex(0);
        CJWindowAlphaTheme::DrawABorder(nullptr, &canvas.m_Surface, &rect, border, false, c.corner, true);
        // The piece's arc, just inside the top-right corner.
        EXPECT_TRUE(SameColour(canvas.At(95, 4), SkinArt::At(*c.shown, 7, 4)));
        EXPECT_TRUE(SameColour(canvas.At(90, 1), SkinArt::At(*c.shown, 2, 1)));
        delete border;
    }
    // The two pieces differ at the probed pixel, so the cases above really tell which piece was
    // drawn.
    EXPECT_FALSE(SameColour(SkinArt::At(*ordinary, 2, 1), SkinArt::At(*special, 2, 1)));
}

TEST_F(SkinTest, AnAlphaBorderReadsItsFieldsAndTheOldTitlePlateName) {
    CAlphaSkinBorder border;
    // The old key Title Plate is read into the top centre decal.
    ASSERT_TRUE(ReadAsciiText(&border, "CAlphaSkinBorder\n{\n"
                                       "\tBackground Texture=Skin Test/Texture\n"
                                       "\tTop Side Offset=4\n"
                                       "\tOverlap Corners=1\n"
                                       "\tTitle Plate=Skin Test/Top Decal\n"
                                       "}\n"));
    EXPECT_EQ(border.GetBackgroundTextureIndex(), GetSkinArt().m_Texture);
    EXPECT_EQ(border.GetSideOffset(CAlphaSkinBorder::kTop), 4);
    EXPECT_TRUE(border.GetOverlapCorners());
    EXPECT_EQ(border.GetDecalIndex(CAlphaSkinBorder::kTopCenterDecal), GetSkinArt().m_TopDecal);
    const std::string text = AsciiText(border);
    EXPECT_NE(text.find("Top Center Decal=Skin Test/Top Decal"), std::string::npos) << text;
    // Written text uses only the current key, so the old name does not come back on a save.
    EXPECT_EQ(text.find("Title Plate"), std::string::npos);

    CClassicSkinBorder classic;
    // A fresh classic border's defaults: no margin, a bottom outer colour of red 0 at alpha 128,
    // and a background at alpha 24.
    const Pixel32 colour = classic.GetBottomOuterColor().Get32();
    EXPECT_EQ(classic.GetTextureMargin(), 0);
    EXPECT_TRUE(colour.red == 0 && colour.alpha == 128);
    EXPECT_EQ(classic.GetBackgroundColor().GetAlpha(), 24u);
}

// ---------------------------------------------------------------------------
// Skins

TEST_F(SkinTest, AFrameSkinsClientAreaStartsBelowItsTitleLine) {
    // The alpha theme is shared by every case and deleted at the end.
    CJWindowAlphaTheme* alpha = NewTestAlphaTheme();
    CJWindow root(nullptr);
    root.SetSkinTheme(alpha);
    const int h = int(m_Font.GetHeightWithoutDecenders());
    // The computed top, with integer division by 5. For h = 12 it is 12 + 8 + 2 = 22; for h = 10
    // it is 10 + 8 + 2 = 20.
    const int computed = h + (h / 5) * 4 + 2;
    struct CCase {
        const char* name;
        bool classic;
        const char* title;
        int offset;
        int top;
    };
    // An offset of -1 asks for the computed top, 0 puts the client at the very top, and any other
    // value is taken as given. An empty title gives 0 whatever the offset, and the classic skin
    // ignores the offset.
    const CCase cases[] = {
        { "classic, no title", true, "", -1, 0 },
        { "classic, a title", true, "Title", -1, computed },
        { "alpha, no title", false, "", 30, 0 },
        { "alpha, computed", false, "Title", -1, computed },
        { "alpha, at the very top", false, "Title", 0, 0 },
        { "alpha, given", false, "Title", 30, 30 },
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The option changes on the shared theme before each window is made, since the window
        // reads its top at construction or later.
        alpha->GetOptions()->SetWindowContentsOffsetWhenTitlePresent(c.offset);
        CJWindow classicRoot(nullptr);
        // A fresh classic root is made for each case, beside the shared alpha root.
        classicRoot.SetSkinTheme(CJWindowClassicTheme::Instance());
        CJFrameWindow window(c.classic ? &classicRoot : &root, CJString(c.title));
        EXPECT_EQ(window.GetOrigonTop(), c.top);
    }
    delete alpha;
}

TEST_F(SkinTest, OnlyATexturedButtonTakesTheRemoveButtonBorderMessage) {
    CJWindowAlphaTheme* alpha = NewTestAlphaTheme();
    CJWindow alphaRoot(nullptr), classicRoot(nullptr);
    alphaRoot.SetSkinTheme(alpha);
    classicRoot.SetSkinTheme(CJWindowClassicTheme::Instance());
    CJButton textured(&alphaRoot, "Go", nullptr), classic(&classicRoot, "Go", nullptr);
    CMessage other("Some Other Message");
    // A message of any other type is declined and leaves the background flag as it was.
    EXPECT_FALSE(textured.HandleSkinMessage(&other));
    EXPECT_FALSE(textured.GetTransparentBackgroundFlag());
    CMessage remove("Remove Button Border");
    // Building the message from its name gives the registered type ID.
    EXPECT_EQ(remove.GetTypeID(), s_RemoveButtonBorderMessageID);
    EXPECT_TRUE(textured.HandleSkinMessage(&remove));
    EXPECT_TRUE(textured.GetTransparentBackgroundFlag());
    // The cast depends on a textured button on an alpha root getting the alpha button skin.
    EXPECT_TRUE(static_cast<CJWindowAlphaButtonSkin*>(textured.GetSkin())->GetBorderRemoved());
    // The classic button declines the same message and stays opaque.
    EXPECT_FALSE(classic.HandleSkinMessage(&remove));
    EXPECT_FALSE(classic.GetTransparentBackgroundFlag());
    EXPECT_FALSE(textured.GetAlwaysFramed());              // textured buttons show no focus frame
    EXPECT_TRUE(classic.GetAlwaysFramed());
    delete alpha;
}

TEST_F(SkinTest, ButtonsFitTheirTitleWithTwiceTheSpaceAroundTextAndTwoPixels) {
    CJWindowAlphaTheme* alpha = NewTestAlphaTheme();
    CJWindow alphaRoot(nullptr), classicRoot(nullptr);
    alphaRoot.SetSkinTheme(alpha);
    classicRoot.SetSkinTheme(CJWindowClassicTheme::Instance());
    CJButton textured(&alphaRoot, "Press Me", nullptr), classic(&classicRoot, "Press Me", nullptr);
    CJButton empty(&classicRoot, "", nullptr);
    const CJString title("Press Me");
    const int ts = textured.GetSpaceAroundText(), cs = classic.GetSpaceAroundText();
    // Both skins add twice the space around text plus 2 to the title's size. The textured skin
    // measures with the wrapped multi-line width, the classic one with the plain width. A 40-pixel
    // title with space 4 gives 40 + 8 + 2 = 50.
    EXPECT_EQ(textured.GetWidth(),
              int(m_Font.GetMaxWidthMultiLineWrappedWithMargins(title, 9999999, 2, kJustifyLeft, 0, 0, kJustifyLeft,
                                                                0, 0)) + 2 * ts + 2);
    EXPECT_EQ(textured.GetHeight(), m_Font.GetHeightMultiLine(title, 2) + 2 * ts + 2);
    EXPECT_EQ(classic.GetWidth(), int(m_Font.GetWidth(title)) + 2 * cs + 2);
    EXPECT_EQ(classic.GetHeight(), m_Font.GetHeightBetweenBottomAndTopLine() + 2 * cs + 2);
    // An empty title is sized as if it read XXX.
    EXPECT_EQ(empty.GetWidth(), int(m_Font.GetWidth("XXX")) + 2 * empty.GetSpaceAroundText() + 2);
    delete alpha;
}

// A disabled button lowers its blit type's opacity for its image and puts back
// what it found, so a button inside a dimmed window stays dimmed.
TEST_F(SkinTest, ADisabledButtonPutsBackTheOpacityItFound) {
    CJWindowAlphaTheme* alpha = NewTestAlphaTheme();
    // An opaque white 8 x 8 image, so any blending shows as grey over black.
    CFrame* white = SkinArt::NewClear(8, 8, 0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SkinArt::Set(*white, x, y, 255, 255, 255, 255);
    struct CCase {
        const char* name;
        bool classic;
        CBlitType* blit;
        // The textured skin blits through BlitTrans and the classic one through BlitNormal.
        bool blends;                    // plain 32-bit copies through BlitNormal take no opacity
    };
    const CCase cases[] = { { "textured", false, &BlitTrans, true }, { "classic", true, &BlitNormal, false } };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CJWindow root(nullptr);
        // The cast gives both arms of the conditional one type.
        root.SetSkinTheme(c.classic ? static_cast<CSkinTheme*>(CJWindowClassicTheme::Instance()) : alpha);
        CJButton button(&root, "", nullptr);
        button.SetImagePointers(white, nullptr, nullptr, nullptr, false);
        button.SetEnabled(false);
        button.SetTransparentBackgroundFlag(true);
        const CRect pos(0, 0, 20, 20);
        button.SetPos(&pos);
        CCanvas canvas(20, 20);
        canvas.m_Frame.Fill(CColor(0, 0, 0, 255));
        // Opacity set on the shared blit type before drawing stands in for the surrounding window,
        // and it must be unchanged once the button has drawn.
        c.blit->SetOpacity(0.5f);                           // the dimmed window around it
        button.GetSkin()->Draw(&canvas.m_Surface);
        EXPECT_FLOAT_EQ(c.blit->GetOpacity(), 0.5f);
        // Resets the shared blit type so the next case and later tests start fully opaque.
        c.blit->SetOpacity(1.0f);
        if (!c.blends)
            continue;
        const int s = button.GetSpaceAroundText();
        // s + 3 lies within the image, which starts at the space around text.
        const Pixel32 p = canvas.At(s + 3, s + 3);
        // About 102 means the disabled image drew at 0.4 alone. The 0.5 already set on the blit
        // type was replaced, not multiplied in, which would give about 51.
        EXPECT_NEAR(p.red, 255 * 0.4, 3);                   // the disabled look's own opacity
        // White over black blends every channel alike, so red equal to blue shows a grey result.
        EXPECT_EQ(p.red, p.blue);
    }
    delete white;
    delete alpha;
}

// ---------------------------------------------------------------------------
// The looks, by eye: one framed window with a button under each theme

namespace {

// One cell holds one scene, and the sheets put these cells side by side.
const int kCellWidth = 200, kCellHeight = 124;

// The classic look's window textures, made here so the pictures do not follow the data folder.
struct CClassicTextures {
    CClassicTextures() {
        delete new CJWindow(nullptr);                   // the first window sets the shared textures up: before ours
        m_pWindow = SkinArt::NewTexture(32, 32);
        m_pTitle = SkinArt::NewClear(16, 16, 0, 0);
        m_pInactiveTitle = SkinArt::NewClear(16, 16, 0, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                SkinArt::Set(*m_pTitle, x, y, 40 + y * 4, 70 + y * 5, 140 + y * 5, 255);
                SkinArt::Set(*m_pInactiveTitle, x, y, 70 + y * 2, 70 + y * 2, 76 + y * 2, 255);
            }
        // Saves all four shared texture pointers so the destructor can restore them for later
        // tests.
        m_Saved[0] = g_pBackgroundTextureFrame;
        m_Saved[1] = g_pTitleBackgroundTextureFrame;
        m_Saved[2] = g_pInactiveBackgroundTextureFrame;
        m_Saved[3] = g_pInactiveTitleBackgroundTextureFrame;
        // Active and inactive windows share one background texture, and only the title textures
        // differ.
        g_pBackgroundTextureFrame = g_pInactiveBackgroundTextureFrame = m_pWindow;
        g_pTitleBackgroundTextureFrame = m_pTitle;
        g_pInactiveTitleBackgroundTextureFrame = m_pInactiveTitle;
    }
    // Restores the pointers before deleting the frames, so the globals never point at freed
    // pictures.
    ~CClassicTextures() {
        g_pBackgroundTextureFrame = m_Saved[0];
        g_pTitleBackgroundTextureFrame = m_Saved[1];
        g_pInactiveBackgroundTextureFrame = m_Saved[2];
        g_pInactiveTitleBackgroundTextureFrame = m_Saved[3];
        delete m_pWindow;
        delete m_pTitle;
        delete m_pInactiveTitle;
    }
    CFrame* m_pWindow;
    CFrame* m_pTitle;
    CFrame* m_pInactiveTitle;
    CFrame* m_Saved[4];
};

// Hover sets mouse-over, and pressed sets both mouse-over and the held button.
enum CButtonLook { kButtonNormal, kButtonHover, kButtonPressed };

// One frame window "Skins" with a button "Press", drawn from a root of the
// cell's size into a 32-bit picture over a dark ground.
void DrawScene(CSkinTheme* theme, bool active, bool closeButton, CButtonLook look, CFrame* picture) {
    CJWindow* root = new CJWindow(nullptr);
    root->SetSkinTheme(theme);
    root->SetPosAndSize(0, 0, kCellWidth, kCellHeight);
    CJFrameWindow* window = new CJFrameWindow(root, CJString("Skins"));
    // The window at (14, 18) and 172 x 96 ends at x 186 and y 114, inside the 200 x 124 cell.
    window->SetPosAndSize(14, 18, 172, 96);
    root->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    window->SetActiveFlag(active);
    if (closeButton)
        window->AddCloseButton();
    CJButton* button = new CJButton(window, "Press", nullptr);
    // The button sits 16 pixels right of and 8 pixels below the window's client origin.
    window->AddChild(button, kWinPosClientOffset, nullptr, 16, 8, kPlacePixels | kPlaceNoGrow);
    button->SetMouseOver(look != kButtonNormal);
    button->SetMouseButtonHeld(look == kButtonPressed);

    // Every scene starts on the same dark ground, so differences come only from the skin.
    picture->Initialize(kCellWidth, kCellHeight, 32);
    picture->Fill(CColor(104, 110, 118, 255));
    COffsetClippedProxyFrame surface(picture);
    // The root's offset and clip are set on the surface before it draws.
    root->SetupOffsetAndClipForDrawingThisWindow(&surface);
    root->Draw(&surface);
    delete root;
}

// Cells side by side, in rows of columns.
void Compose(CFrame* cells, int count, int columns, CFrame* out) {
    // Rows round up: 4 cells in 2 columns make 2 rows, and 3 in 3 make 1.
    const int rows = (count + columns - 1) / columns;
    out->Initialize(uint32_t(kCellWidth * columns), uint32_t(kCellHeight * rows), 32);
    out->Fill(CColor(0, 0, 0, 255));
    for (int i = 0; i < count; ++i)
        out->Blit(&cells[i], (i % columns) * kCellWidth, (i / columns) * kCellHeight, &BlitNormal);
}

} // namespace

TEST_F(SkinTest, AFramedWindowWithAButtonLooksAsItsThemeSays) {
    CClassicTextures textures;
    CJWindowAlphaTheme* alpha = NewTestAlphaTheme();
    struct CTheme {
        const char* name;
        CSkinTheme* theme;
    };
    const CTheme themes[] = { { "classic", CJWindowClassicTheme::Instance() }, { "alpha", alpha } };
    for (const CTheme& t : themes) {
        SCOPED_TRACE(t.name);
        // Active, then inactive; without, then with a close button.
        CFrame windows[4];
        // i < 2 picks the active pair and i & 1 adds the close button. The order is active
        // without, active with, inactive without, inactive with.
        for (int i = 0; i < 4; ++i)
            DrawScene(t.theme, i < 2, (i & 1) != 0, kButtonNormal, &windows[i]);
        CFrame sheet;
        Compose(windows, 4, 2, &sheet);
        const std::string golden = std::string("tests/windows/golden/skins_") + t.name + "_frames.png";
        // An empty string from the golden comparison means the sheet matched.
        EXPECT_EQ(CompareWithGolden(&sheet, golden.c_str()), "");

        // The button normal, under the mouse and pressed: each look its own border.
        CFrame looks[3];
        for (int i = 0; i < 3; ++i)
            DrawScene(t.theme, true, true, CButtonLook(i), &looks[i]);
        CFrame row;
        Compose(looks, 3, 3, &row);
        const std::string buttons = std::string("tests/windows/golden/skins_") + t.name + "_buttons.png";
        EXPECT_EQ(CompareWithGolden(&row, buttons.c_str()), "");
        // The classic look has no hover border; the textured one has all three.
        const size_t bytes = size_t(kCellWidth) * kCellHeight * 4;
        // Normal and hover differ only under the alpha theme, and under the classic theme they are
        // byte-identical.
        EXPECT_EQ(memcmp(looks[0].GetBuffer(), looks[1].GetBuffer(), bytes) != 0, t.theme == alpha);
        // Pressed differs from both normal and hover under either theme.
        EXPECT_NE(memcmp(looks[0].GetBuffer(), looks[2].GetBuffer(), bytes), 0);
        EXPECT_NE(memcmp(looks[1].GetBuffer(), looks[2].GetBuffer(), bytes), 0);
    }
    delete alpha;
}

// ---------------------------------------------------------------------------
// The shipped theme on the screen window

namespace {

// The game's data folder with its frames, fonts and theme files, as the game loads them.
class ShippedSkin : public WindowTestDriver {
protected:
    void SetUp() override {
        WindowTestDriver::SetUp();
        // Saves the bit depth so TearDown can restore it after the 32-bit run.
        m_SavedDepth = CFrame::GetReferenceToDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
        DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
        // Emptying the theme list before building it leaves only the themes read from Resources.
        CSkinThemeList::Instance().RemoveAll();
        CSkinThemeList::Instance().BuildObjectList("Skin Themes", "Resources", 0);
    }
    // The driver tears down first, then both lists are emptied and the depth restored.
    void TearDown() override {
        WindowTestDriver::TearDown();
        CSkinThemeList::Instance().RemoveAll();
        DefaultFrameList.RemoveAll();
        CFrame::SetDefaultGraphicBitDepth(m_SavedDepth);
    }
    uint32_t m_SavedDepth = 0;
};

} // namespace

// Three framed windows under "Brixelon", their buttons normal, under the mouse
// and pressed, each with its close button.
TEST_F(ShippedSkin, BrixelonFramesAWindowAndItsButtonInEachLook) {
    {
        // The windows are made under the specifier and then added to the screen. The specifier's
        // scope ends before drawing.
        CThemeSpecifier brixelon("Brixelon");
        for (int i = 0; i < 3; ++i) {
            CJFrameWindow* window = new CJFrameWindow(&brixelon, CJString("Deep Sea"));
            // Windows 232 wide step by 256, so they span 24 to 255, 280 to 511 and 536 to 767.
            window->SetPosAndSize(24 + i * 256, 36, 232, 150);
            Screen()->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
            window->AddCloseButton();
            CJButton* button = new CJButton(window, "Dive", nullptr);
            window->AddChild(button, kWinPosClientOffset, nullptr, 20, 12, kPlacePixels | kPlaceNoGrow);
            // Window 0 shows normal, 1 hover and 2 pressed.
            button->SetMouseOver(i > 0);
            button->SetMouseButtonHeld(i == 2);
        }
    }
    Draw();
    // Only the top 210 rows, which hold the three windows, are compared.
    const CRect shown(0, 0, kWidth, 210);
    CFrame picture;
    picture.Initialize(Frame(), &shown);
    EXPECT_EQ(CompareWithGolden(&picture, "tests/windows/golden/skins_brixelon.png"), "");
}

// The pointer itself over the button and then holding it down, under the
// classic look and under "Brixelon": each look drawn as the button shows it.
// Under "Brixelon" the three looks together make the picture of the same
// windows whose buttons were told their state; the classic looks have their
// own pictures.
TEST_F(ShippedSkin, ThePointerOverAndHoldingAButtonDrawsItsHoverAndPressedBorders) {
    struct CTheme {
        const char* name;
        bool        brixelon;
    };
    // The classic pass parents its windows on the screen, the other through the Brixelon
    // specifier.
    const CTheme themes[] = { { "classic", false }, { "brixelon", true } };
    const char* const states[] = { "normal", "hover", "pressed" };
    for (const CTheme& t : themes) {
        SCOPED_TRACE(t.name);
        CJFrameWindow* windows[3] = {};
        CJButton* buttons[3] = {};
        {
            CThemeSpecifier brixelon("Brixelon");
            for (int i = 0; i < 3; ++i) {
                windows[i] = new CJFrameWindow(t.brixelon ? static_cast<CJWindow*>(&brixelon) : Screen(),
                                               CJString("Deep Sea"));
                windows[i]->SetPosAndSize(24 + i * 256, 36, 232, 150);
                Screen()->AddChild(windows[i], kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
                windows[i]->AddCloseButton();
                buttons[i] = new CJButton(windows[i], "Dive", nullptr);
                windows[i]->AddChild(buttons[i], kWinPosClientOffset, nullptr, 20, 12, kPlacePixels | kPlaceNoGrow);
            }
        }
        // Window i shows look i: the pointer away from every window, over the
        // second button, then pressed on the third.
        CFrame cells[3];
        CRect borders[3];
        // The away rect's centre works out as (400 + 401) / 2 = 400.
        const CRect away(400, 400, 401, 401);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(states[i]);
            const CRect& r = i == 0 ? away : buttons[i]->GetScreenRect();
            const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            Wait(350);
            // Only the third window is pressed; the others get just a move.
            if (i == 2)
                Press(kMouseButtonLeft, x, y);
            else
                MoveTo(x, y);
            Tick();
            // Each step checks only its own button's state.
            EXPECT_EQ(buttons[i]->IsMouseOver(), i > 0);
            EXPECT_EQ(buttons[i]->IsMouseButtonHeld(), i == 2);
            Draw();
            // Each cell covers that window's 256 columns, and the last one runs to the screen's
            // width.
            const CRect cell(i * 256, 0, i == 2 ? int(kWidth) : (i + 1) * 256, 210);
            cells[i].Initialize(Frame(), &cell);
            // Records the button's screen rect for cutting out the button later.
            borders[i] = buttons[i]->GetScreenRect();
        }
        // The same button drawn in each look: compare the button's own pixels.
        CFrame looks[3];
        for (int i = 0; i < 3; ++i) {
            CRect at = borders[i];
            // Shifts the rect from screen x into its cell's coordinates by subtracting that cell's
            // left, i * 256.
            at.left -= i * 256;
            at.right -= i * 256;
            looks[i].Initialize(&cells[i], &at);
        }
        // The byte count comes from the first look, so the widths are asserted equal before any
        // memcmp.
        const size_t bytes = size_t(looks[0].GetWidth()) * looks[0].GetHeight() * 4;
        ASSERT_EQ(looks[0].GetWidth(), looks[1].GetWidth());
        ASSERT_EQ(looks[0].GetWidth(), looks[2].GetWidth());
        // Hover changes the button's pixels only under Brixelon, and the classic look has no hover
        // border.
        EXPECT_EQ(memcmp(looks[0].GetBuffer(), looks[1].GetBuffer(), bytes) != 0, t.brixelon);
        EXPECT_NE(memcmp(looks[0].GetBuffer(), looks[2].GetBuffer(), bytes), 0);
        EXPECT_NE(memcmp(looks[1].GetBuffer(), looks[2].GetBuffer(), bytes), 0);

        if (t.brixelon) {
            CFrame picture;
            picture.Initialize(kWidth, 210, 32);
            for (int i = 0; i < 3; ++i)
                picture.Blit(&cells[i], i * 256, 0, &BlitNormal);
            // The pointer-driven cells must reproduce the same golden picture as the earlier test,
            // where the buttons were told their state.
            EXPECT_EQ(CompareWithGolden(&picture, "tests/windows/golden/skins_brixelon.png"), "");
        } else {
            for (int i = 0; i < 3; ++i) {
                const std::string golden = std::string("tests/windows/golden/skins_driven_") + t.name + "_" +
                                           states[i] + ".png";
                EXPECT_EQ(CompareWithGolden(&cells[i], golden.c_str()), "") << states[i];
            }
        }

        // Releasing away from every button clears the held state before the windows close.
        Release(kMouseButtonLeft, 400, 400);
        Tick();
        EXPECT_FALSE(buttons[2]->IsMouseButtonHeld());
        // Closes every window, then ticks so the closes take effect before the next theme's pass.
        for (CJFrameWindow* window : windows)
            window->Close();
        Tick();
    }
}
