#pragma once
// Test helper: a small textured-theme art set made in code and added to
// DefaultFrameList once per process (a grained texture, rounded corner alpha
// masks, lit top-left and shaded bottom-right highlight pieces, a close-button
// corner, a top decal), and a textured theme built over it: an alpha window
// border and classic button borders for the normal, hover and pressed looks.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "windows/SkinBorder.h"
#include "windows/SkinTheme.h"

struct CSkinArt {
    unsigned int    m_Texture;
    unsigned int    m_Corners[4];                           // by CAlphaSkinBorder::CCorner
    unsigned int    m_Highlights[CAlphaSkinBorder::kNumHighlights];
    unsigned int    m_SpecialTopRight;
    unsigned int    m_TopDecal;
    unsigned int    m_OddTexture;                           // 60 x 32: not a power of two
};

namespace SkinArt {

inline Pixel32& At(CFrame& frame, int x, int y) {
    return reinterpret_cast<Pixel32*>(frame.GetBuffer())[frame.GetYTable()[y] + uint32_t(x)];
}

inline void Set(CFrame& frame, int x, int y, int red, int green, int blue, int alpha) {
    Pixel32& p = At(frame, x, y);
    p.red = uint8_t(red);
    p.green = uint8_t(green);
    p.blue = uint8_t(blue);
    p.alpha = uint8_t(alpha);
}

inline CFrame* NewClear(int width, int height, int hotX, int hotY) {
    CFrame* frame = new CFrame;
    frame->Initialize(uint32_t(width), uint32_t(height), 32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Set(*frame, x, y, 0, 0, 0, 0);
    frame->SetUpperLeftOffset(hotX, hotY);
    return frame;
}

// Slate blue with a quiet diagonal grain.
inline CFrame* NewTexture(int width, int height) {
    CFrame* frame = NewClear(width, height, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int grain = ((x * 7 + y * 13) % 5) * 3 + (((x + y) % 8) == 0 ? 6 : 0);
            Set(*frame, x, y, 52 + grain, 64 + grain, 88 + grain, 255);
        }
    return frame;
}

// An 8 x 8 corner whose alpha is a quarter disc round (cx, cy), in pixel units.
inline CFrame* NewCornerMask(int hotX, int hotY, float cx, float cy) {
    CFrame* frame = NewClear(8, 8, hotX, hotY);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float cover = d <= 7.5f ? 1.0f : (d >= 8.5f ? 0.0f : 8.5f - d);
            Set(*frame, x, y, 255, 0, 255, int(cover * 255.0f + 0.5f));
        }
    return frame;
}

const int kLit[3] = { 226, 234, 246 };
const int kShade[3] = { 12, 16, 28 };

// A straight highlight piece, wholly lit or wholly shaded (edge pieces are tiled opaque).
inline CFrame* NewEdge(int width, int height, int hotX, int hotY, bool lit) {
    CFrame* frame = NewClear(width, height, hotX, hotY);
    const int* c = lit ? kLit : kShade;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Set(*frame, x, y, c[0], c[1], c[2], 255);
    return frame;
}

// An 8 x 8 corner highlight: a two-pixel arc round (cx, cy) following the
// corner masks' rounding, lit where it faces up or left, shaded elsewhere.
// A tint reddens it (the close-button corner).
inline CFrame* NewCornerHighlight(int hotX, int hotY, float cx, float cy, int tint = 0) {
    CFrame* frame = NewClear(8, 8, hotX, hotY);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 6.0f || d > 8.5f)
                continue;
            const bool lit = -dx - dy > 0.0f;
            const int* c = lit ? kLit : kShade;
            Set(*frame, x, y, c[0] + (lit ? 0 : tint), c[1] - (lit ? tint / 2 : 0), c[2] - (lit ? tint : 0), 255);
        }
    return frame;
}

// A rounded gold plate, 40 x 10, centred on its hot spot.
inline CFrame* NewDecal() {
    CFrame* frame = NewClear(40, 10, -20, -5);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool corner = (x < 2 || x >= 38) && (y < 2 || y >= 8);
            if (corner)
                continue;
            const bool rim = x == 0 || x == 39 || y == 0 || y == 9;
            Set(*frame, x, y, rim ? 120 : 182, rim ? 90 : 146, rim ? 30 : 64, 255);
        }
    return frame;
}

inline unsigned int Add(CFrame* frame, const char* name) {
    if (DefaultFrameList.GetNumItems() == 0)
        DefaultFrameList.AddObjectToList(NewClear(1, 1, 0, 0), "!None");
    return DefaultFrameList.AddObjectToList(frame, name);
}

} // namespace SkinArt

// Whether the list still holds the item of that name at that index.
inline bool HoldsSkinFrame(unsigned int index, const char* name) {
    if (index >= DefaultFrameList.GetNumItems())
        return false;
    const char* held = DefaultFrameList.GetString(index);
    return held && strcmp(held, name) == 0;
}

// The art, added on the first call and again whenever the list was emptied or rebuilt since.
inline const CSkinArt& GetSkinArt() {
    static CSkinArt art;
    static bool made = false;
    if (made && HoldsSkinFrame(art.m_Texture, "Skin Test/Texture") &&
        HoldsSkinFrame(art.m_TopDecal, "Skin Test/Top Decal"))
        return art;
    made = true;
    using namespace SkinArt;
    typedef CAlphaSkinBorder B;
    art.m_Texture = Add(NewTexture(32, 32), "Skin Test/Texture");
    art.m_OddTexture = Add(NewTexture(60, 32), "Skin Test/Odd Texture");
    art.m_Corners[B::kTopLeft] = Add(NewCornerMask(0, 0, 8.0f, 8.0f), "Skin Test/Top Left Alpha");
    art.m_Corners[B::kTopRight] = Add(NewCornerMask(-8, 0, 0.0f, 8.0f), "Skin Test/Top Right Alpha");
    art.m_Corners[B::kBottomLeft] = Add(NewCornerMask(0, -8, 8.0f, 0.0f), "Skin Test/Bottom Left Alpha");
    art.m_Corners[B::kBottomRight] = Add(NewCornerMask(-8, -8, 0.0f, 0.0f), "Skin Test/Bottom Right Alpha");
    art.m_Highlights[B::kTopLeftHighlight] = Add(NewCornerHighlight(0, 0, 8.0f, 8.0f), "Skin Test/Top Left Highlight");
    art.m_Highlights[B::kTopCenterHighlight] = Add(NewEdge(4, 2, 0, 0, true), "Skin Test/Top Center Highlight");
    art.m_Highlights[B::kTopRightHighlight] = Add(NewCornerHighlight(-8, 0, 0.0f, 8.0f),
                                                  "Skin Test/Top Right Highlight");
    art.m_Highlights[B::kCenterLeftHighlight] = Add(NewEdge(2, 4, 0, 0, true), "Skin Test/Center Left Highlight");
    // The right band reaches one pixel left of its piece: one column makes two.
    art.m_Highlights[B::kCenterRightHighlight] = Add(NewEdge(1, 4, -1, 0, false), "Skin Test/Center Right Highlight");
    art.m_Highlights[B::kBottomLeftHighlight] = Add(NewCornerHighlight(0, -8, 8.0f, 0.0f),
                                                    "Skin Test/Bottom Left Highlight");
    art.m_Highlights[B::kBottomCenterHighlight] = Add(NewEdge(4, 2, 0, -2, false), "Skin Test/Bottom Center Highlight");
    art.m_Highlights[B::kBottomRightHighlight] = Add(NewCornerHighlight(-8, -8, 0.0f, 0.0f),
                                                     "Skin Test/Bottom Right Highlight");
    art.m_SpecialTopRight = Add(NewCornerHighlight(-8, 0, 0.0f, 8.0f, 160), "Skin Test/Close Corner Highlight");
    art.m_TopDecal = Add(NewDecal(), "Skin Test/Top Decal");
    return art;
}

// The window border of the test theme: texture, corners, highlights and the decal.
inline CAlphaSkinBorder* NewTestWindowBorder() {
    const CSkinArt& art = GetSkinArt();
    CAlphaSkinBorder* border = new CAlphaSkinBorder;
    border->SetBackgroundTextureIndex(art.m_Texture);
    for (uint32_t corner = 0; corner < 4; ++corner)
        border->SetCornerAlphaIndex(CAlphaSkinBorder::CCorner(corner), art.m_Corners[corner]);
    for (uint32_t piece = 0; piece < CAlphaSkinBorder::kNumHighlights; ++piece)
        border->SetHighlightIndex(CAlphaSkinBorder::CHighlight(piece), art.m_Highlights[piece]);
    border->SetSpecialTopRightHighlightIndex(art.m_SpecialTopRight);
    border->SetDecalIndex(CAlphaSkinBorder::kTopCenterDecal, art.m_TopDecal);
    return border;
}

inline CClassicSkinBorder* NewTestButtonBorder(const CColor& fill, const CColor& top, const CColor& bottom) {
    CClassicSkinBorder* border = new CClassicSkinBorder;
    border->SetBackgroundColor(fill);
    border->SetBevelColors(top, top, bottom, bottom);
    return border;
}

// A textured theme over the test art; the caller owns it.
inline CJWindowAlphaTheme* NewTestAlphaTheme() {
    CJWindowAlphaTheme* theme = new CJWindowAlphaTheme;
    CAlphaSkinData* options = theme->GetOptions();
    options->SetWindowBorder(NewTestWindowBorder());
    options->SetButtonBorder(NewTestButtonBorder(CColor(70, 92, 128, 255), CColor(255, 255, 255, 96),
                                                 CColor(0, 0, 0, 140)));
    options->SetHoverButtonBorder(NewTestButtonBorder(CColor(96, 132, 184, 255), CColor(255, 255, 255, 160),
                                                      CColor(0, 0, 0, 140)));
    options->SetPressedButtonBorder(NewTestButtonBorder(CColor(40, 54, 80, 255), CColor(0, 0, 0, 140),
                                                        CColor(255, 255, 255, 96)));
    return theme;
}
