#pragma once
// Border records of the textured theme: what a border looks like, stored in
// theme files as owned objects. A plain border has a background texture or
// colour; the classic border adds a two-pixel bevel; the alpha border adds
// alpha-shaped corners, highlight pieces tiled along the edges and decals.
// Frame choices are indices into DefaultFrameList, 0 (the list's "!None"
// item) for none. The alpha theme draws them (SkinTheme_Borders.cpp).

#include <cstdint>

#include "images/Color.h"
#include "objects/ListFilter.h"
#include "objects/Object.h"

class CFrame;

// Offers only frames that tile: plain images whose sides are powers of two.
class CFilterFrameListToOnlyPowerOfTwo : public CListFilter {
public:
    explicit            CFilterFrameListToOnlyPowerOfTwo(CVirtualArray* list) : m_pList(list) {}

    bool                ShouldItemBeIncluded(CVirtualArray* list, unsigned int index) const override;
    CVirtualArray*      GetList() const                     { return m_pList; }

    static bool         IsPowerOfTwoFrame(const CFrame* frame);     // false for null and run-length frames

private:
    CVirtualArray*      m_pList;                            // not owned
};

// The frame of DefaultFrameList at index; null for none (0) and past the list.
CFrame*                 GetSkinFrame(unsigned int index);

// A border's margins and offsets as drawing uses them: a theme file may hold
// any number, but no border reaches further than a screen is wide, and kept to
// that the sums with window coordinates stay well inside an int.
const int               kMaxBorderPixels = 4096;
inline int              ClampBorderPixels(int pixels) {
    return pixels < -kMaxBorderPixels ? -kMaxBorderPixels : pixels > kMaxBorderPixels ? kMaxBorderPixels : pixels;
}

class CSkinBorder : public CObject {
    DECLARE_CLASS_INFO(CSkinBorder)
public:
                        CSkinBorder();
                        ~CSkinBorder() override             { FreeProperties(); }

    CFrame*             GetBackgroundTexture() const        { return GetSkinFrame(m_BackgroundTexture); }
    const CColor&       GetBackgroundColor() const          { return m_BackgroundColor; }
    unsigned int        GetBackgroundTextureIndex() const   { return m_BackgroundTexture; }
    void                SetBackgroundTextureIndex(unsigned int index) { m_BackgroundTexture = index; }
    void                SetBackgroundColor(const CColor& colour) { m_BackgroundColor = colour; }

    // The one filter of every border's "Texture/Background Texture".
    static const CFilterFrameListToOnlyPowerOfTwo& GetPowerOfTwoFilter();

private:
    unsigned int        m_BackgroundTexture;                // "Texture/Background Texture"
    CColor              m_BackgroundColor;                  // "Background Color", white at alpha 24
};

// A two-pixel bevel round a background inset by a margin.
class CClassicSkinBorder : public CSkinBorder {
    DECLARE_CLASS_INFO(CClassicSkinBorder)
public:
                        CClassicSkinBorder();
                        ~CClassicSkinBorder() override      { FreeProperties(); }

    int                 GetTextureMargin() const            { return ClampBorderPixels(m_TextureMargin); }
    const CColor&       GetTopOuterColor() const            { return m_TopOuterColor; }
    const CColor&       GetTopInnerColor() const            { return m_TopInnerColor; }
    const CColor&       GetBottomInnerColor() const         { return m_BottomInnerColor; }
    const CColor&       GetBottomOuterColor() const         { return m_BottomOuterColor; }
    void                SetTextureMargin(int margin)        { m_TextureMargin = margin; }
    void                SetBevelColors(const CColor& topOuter, const CColor& topInner, const CColor& bottomInner,
                                       const CColor& bottomOuter);

private:
    int                 m_TextureMargin;                    // "Texture Margin", pixels
    CColor              m_TopOuterColor;                    // top row and left column
    CColor              m_TopInnerColor;                    // the same, one pixel inside
    CColor              m_BottomInnerColor;                 // right column and bottom row, one pixel inside
    CColor              m_BottomOuterColor;
};

// Alpha-shaped corners over the tiled texture, highlights and decals.
class CAlphaSkinBorder : public CSkinBorder {
    DECLARE_CLASS_INFO(CAlphaSkinBorder)
public:
    enum CCorner : uint32_t { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };
    enum CSide : uint32_t { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };
    enum CHighlight : uint32_t {
        kTopLeftHighlight = 0, kTopCenterHighlight, kTopRightHighlight, kCenterLeftHighlight,
        kCenterRightHighlight, kBottomLeftHighlight, kBottomCenterHighlight, kBottomRightHighlight,
        kNumHighlights
    };
    enum CDecal : uint32_t { kTopCenterDecal = 0, kBottomCenterDecal, kLeftCenterDecal, kRightCenterDecal, kNumDecals };

                        CAlphaSkinBorder();
                        ~CAlphaSkinBorder() override        { FreeProperties(); }

    CFrame*             GetCornerAlpha(CCorner corner) const    { return GetSkinFrame(m_CornerAlpha[corner]); }
    int                 GetSideOffset(CSide side) const         { return ClampBorderPixels(m_SideOffset[side]); }
    CFrame*             GetHighlight(CHighlight piece) const    { return GetSkinFrame(m_Highlight[piece]); }
    bool                GetOverlapCorners() const               { return m_OverlapCorners; }
    int                 GetTopOverlapAmmount() const            { return ClampBorderPixels(m_TopOverlapAmmount); }
    CFrame*             GetSpecialTopRightHighlight() const     { return GetSkinFrame(m_SpecialTopRightHighlight); }
    CFrame*             GetDecal(CDecal decal) const            { return GetSkinFrame(m_Decal[decal]); }
    bool                HasAnyCornerAlpha() const;

    // Index setters, for tools and tests that build borders without a file.
    void                SetCornerAlphaIndex(CCorner corner, unsigned int index) { m_CornerAlpha[corner] = index; }
    void                SetSideOffset(CSide side, int offset)   { m_SideOffset[side] = offset; }
    void                SetHighlightIndex(CHighlight piece, unsigned int index) { m_Highlight[piece] = index; }
    void                SetOverlapCorners(bool overlap)         { m_OverlapCorners = overlap; }
    void                SetTopOverlapAmmount(int amount)        { m_TopOverlapAmmount = amount; }
    void                SetSpecialTopRightHighlightIndex(unsigned int index) { m_SpecialTopRightHighlight = index; }
    void                SetDecalIndex(CDecal decal, unsigned int index) { m_Decal[decal] = index; }
    unsigned int        GetDecalIndex(CDecal decal) const       { return m_Decal[decal]; }

private:
    unsigned int        m_CornerAlpha[4];                   // "Texture/... Alpha", by CCorner
    int                 m_SideOffset[4];                    // "Texture/... Side Offset", by CSide
    unsigned int        m_Highlight[kNumHighlights];        // "Frame/... Highlight"
    bool                m_OverlapCorners;                   // "Frame/Overlap Corners"
    int                 m_TopOverlapAmmount;                // "Frame/Top Overlap Ammount"
    unsigned int        m_SpecialTopRightHighlight;         // "Frame/Special Top Right Highlight"
    unsigned int        m_Decal[kNumDecals];                // "Decals/..."; the top one was "Title Plate"
};
