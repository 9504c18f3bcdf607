// The textured theme's borders: a border record's background (tiled texture,
// alpha-shaped corners, or a plain fill) and its highlight (a bevel, or
// highlight pieces along the edges with decals), drawn in a window's own
// coordinates.

#include <cstring>

#include "drawing/BlitTypes.h"
#include "drawing/ProxyFrame.h"
#include "images/Frame.h"
#include "windows/JWindow.h"
#include "windows/SkinBorder.h"
#include "windows/SkinTheme.h"

namespace {

// The surface with every overload of the drawing calls in view.
inline CFrameInterface* Surface(CFrameInterface* frame) { return frame; }

// A piece's rectangle relative to the point it is drawn at (its hot spot); an
// absent piece is an empty rectangle at that point.
CRect PieceRect(const CFrameInterface* piece) {
    // An absent piece gives (0, 0, 0, 0), so a band bounded by a missing corner reaches the
    // rectangle's edge. A 16 by 8 piece with upper-left offset (-4, -2) gives (-4, -2, 12, 6).
    if (!piece)
        return CRect(0, 0, 0, 0);
    const int32_t x = piece->GetUpperLeftOffsetX(), y = piece->GetUpperLeftOffsetY();
    return CRect(x, y, x + int32_t(piece->GetWidth()), y + int32_t(piece->GetHeight()));
}

bool IsEmpty(const CRect& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

const CBlitType* TilerFor(const CFrameInterface* texture, CFrameInterface* destination) {
    return WindowTextureTiler(texture, destination);
}

// Tiles the texture over a rectangle of the surface, the pattern anchored at the surface's (0, 0).
void TileTexture(COffsetClippedProxyFrame* frame, CFrameInterface* texture, const CRect& area) {
    if (IsEmpty(area))
        return;
    // Source and destination are the same rectangle, so the texture is read at the surface's own
    // coordinates and separate bands continue one pattern.
    CRect source = area, destination = area;
    Surface(frame)->Blit(texture, &source, &destination, TilerFor(texture, frame));
}

// Tiles a highlight along a band, the piece's own pixel (0, 0) at the band's corner.
void TileHighlight(COffsetClippedProxyFrame* frame, CFrameInterface* piece, const CRect& band) {
    if (!piece || IsEmpty(band))
        return;
    // The source is the band's size in the piece's coordinates, starting at its upper-left offset;
    // the wrapping blit repeats the piece along a band longer than it.
    CRect source(0, 0, band.Width(), band.Height());
    source.OffsetRect(piece->GetUpperLeftOffsetX(), piece->GetUpperLeftOffsetY());
    CRect destination = band;
    Surface(frame)->Blit(piece, &source, &destination, &BlitNormalWrapSlow);
}

// Restricts a surface to the window's parent's whole rectangle for one scope,
// so that a border may reach beyond its window; the clip is put back after.
class CParentClipScope {
public:
    CParentClipScope(CJWindow* window, COffsetClippedProxyFrame* frame) : m_pFrame(frame) {
        // The clip is saved before any early return, so a window without a parent gets back the
        // clip it had.
        frame->GetClippingRect(&m_Saved);
        const CJWindow* parent = window ? window->GetParent() : nullptr;
        if (!parent)
            return;
        // The part of the parent that shows, in the window's own (scrolled) coordinates.
        CRect clip = parent->GetVisibleScreenRect();
        const CRect& screen = window->GetScreenRect();
        // Screen to window coordinates: subtract the window's screen origin, add its scroll. A
        // parent showing (100, 50, 400, 300), the window at (120, 70) scrolled by (0, 10), gives
        // (-20, -10, 280, 240).
        clip.OffsetRect(window->GetScrollX() - screen.left, window->GetScrollY() - screen.top);
        frame->SetClippingRect(&clip);
    }
    ~CParentClipScope() { m_pFrame->SetClippingRect(&m_Saved); }
    CParentClipScope(const CParentClipScope&) = delete;
    CParentClipScope& operator=(const CParentClipScope&) = delete;

private:
    COffsetClippedProxyFrame* m_pFrame;
    CRect                     m_Saved;
};

// Tiles the texture into a plain 32-bit frame's colour channels only, so its
// alpha channel keeps the shape it carries.
void TileIntoColorKeepingAlpha(CFrame* shape, CFrameInterface* texture, CRect* source, CRect* destination) {
    const uint32_t width = shape->GetWidth(), height = shape->GetHeight();
    // Pixels are four bytes with alpha last and the Y table gives each row's first pixel, so row
    // offset 64 and x = 5 is alpha byte 279; one byte per pixel saves the alpha that the blit
    // overwrites.
    uint8_t* alpha = new uint8_t[size_t(width) * height];
    uint8_t* bits = shape->GetBuffer();
    const uint32_t* rows = shape->GetYTable();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            alpha[size_t(y) * width + x] = bits[(size_t(rows[y]) + x) * 4 + 3];
    shape->Blit(texture, source, destination, TilerFor(texture, shape));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            bits[(size_t(rows[y]) + x) * 4 + 3] = alpha[size_t(y) * width + x];
    delete[] alpha;
}

} // namespace

void CJWindowAlphaTheme::DrawABorder(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                                     const CSkinBorder* border, bool drawBackground, CTopRightCornerOption corner,
                                     bool drawHighlight) {
    // A null border draws nothing. The window's extra background goes after the theme's and before
    // the highlight, which lies on top of both.
    if (!border)
        return;
    if (drawBackground) {
        DrawAnAlphaBackground(window, frame, rect, border);
        if (window)
            window->DrawExtraBackground(frame);
    }
    if (drawHighlight)
        DrawABorderHighlight(window, frame, rect, border, corner);
}

void CJWindowAlphaTheme::DrawAnAlphaBackground(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                                               const CSkinBorder* border) {
    CFrame* texture = border->GetBackgroundTexture();
    if (const CClassicSkinBorder* classic = TemplateSafeCast<CClassicSkinBorder>(border)) {
        // Classic borders are inset by their texture margin on every side: margin 3 on (0, 0, 20,
        // 10) leaves (3, 3, 17, 7). This path keeps the window's own clip.
        CRect inner = *rect;
        const int32_t margin = classic->GetTextureMargin();
        inner.left += margin;
        inner.top += margin;
        inner.right -= margin;
        inner.bottom -= margin;
        if (IsEmpty(inner))
            return;
        if (texture)
            TileTexture(frame, texture, inner);
        else
            Surface(frame)->FillBox(&inner, border->GetBackgroundColor());
        return;
    }

    // Alpha backgrounds may reach beyond the rectangle through corner hot spots and side offsets,
    // hence the parent's clip until the function returns.
    CParentClipScope clip(window, frame);
    const CAlphaSkinBorder* alpha = TemplateSafeCast<CAlphaSkinBorder>(border);
    // Without a texture the whole rectangle is filled and the corner shapes go unused.
    if (!texture) {
        Surface(frame)->FillBox(rect, border->GetBackgroundColor());
        return;
    }
    if (!alpha || !alpha->HasAnyCornerAlpha()) {
        TileTexture(frame, texture, *rect);
        return;
    }

    // Corner shapes sit at their corner of the rectangle, the right ones at l + w and the bottom
    // ones at t + h, placed by their own hot spots.
    const int32_t l = rect->left, t = rect->top, w = rect->Width(), h = rect->Height();
    CFrame* const topLeft = alpha->GetCornerAlpha(CAlphaSkinBorder::kTopLeft);
    CFrame* const topRight = alpha->GetCornerAlpha(CAlphaSkinBorder::kTopRight);
    CFrame* const bottomLeft = alpha->GetCornerAlpha(CAlphaSkinBorder::kBottomLeft);
    CFrame* const bottomRight = alpha->GetCornerAlpha(CAlphaSkinBorder::kBottomRight);
    if (topLeft)
        DrawAnAlphaFrameWithTextureBackground(window, frame, l, t, topLeft, texture);
    if (topRight)
        DrawAnAlphaFrameWithTextureBackground(window, frame, l + w, t, topRight, texture);
    if (bottomLeft)
        DrawAnAlphaFrameWithTextureBackground(window, frame, l, t + h, bottomLeft, texture);
    if (bottomRight)
        DrawAnAlphaFrameWithTextureBackground(window, frame, l + w, t + h, bottomRight, texture);

    const CRect tl = PieceRect(topLeft), tr = PieceRect(topRight);
    const CRect bl = PieceRect(bottomLeft), br = PieceRect(bottomRight);
    // The middle band runs from below the taller top corner to above the taller bottom corner,
    // clamped to the rectangle: with h = 100, top corners ending at 12 and 10 and bottom corners
    // starting at -12 and -8, it spans 12 to 88.
    int32_t middleTop = tl.bottom > tr.bottom ? tl.bottom : tr.bottom;
    if (middleTop < 0)
        middleTop = 0;
    int32_t lowestTop = bl.top < br.top ? bl.top : br.top;
    if (lowestTop > 0)
        lowestTop = 0;
    const int32_t middleBottom = h + lowestTop;
    // Bands are relative to the rectangle's top-left: the middle one widened by the left and right
    // side offsets, the top and bottom ones between the corner shapes and out to their side
    // offsets. A top-left ending at x = 12 and a top-right starting at -12 give a top band from 12
    // to w - 12.
    const CRect bands[3] = {
        CRect(-alpha->GetSideOffset(CAlphaSkinBorder::kLeft), middleTop,
              w + alpha->GetSideOffset(CAlphaSkinBorder::kRight), middleBottom),
        CRect(tl.right, -alpha->GetSideOffset(CAlphaSkinBorder::kTop), w + tr.left, middleTop),
        CRect(bl.right, middleBottom, w + br.left, h + alpha->GetSideOffset(CAlphaSkinBorder::kBottom)),
    };
    for (const CRect& band : bands) {
        // A band is empty where corners meet or overlap.
        if (IsEmpty(band))
            continue;
        CRect area = band;
        area.OffsetRect(l, t);
        TileTexture(frame, texture, area);
    }
}

void CJWindowAlphaTheme::DrawAnAlphaFrameWithTextureBackground(CJWindow*, COffsetClippedProxyFrame* frame, int x,
                                                               int y, CFrameInterface* alphaFrame,
                                                               CFrameInterface* texture) {
    if (!alphaFrame)
        return;
    // A piece named as its own texture already carries its colours; tiling it
    // into itself would read the rows it is writing.
    if (texture && texture != alphaFrame) {
        // The texture is read at the surface spot the piece will cover, matching TileTexture's
        // surface-anchored pattern so corners join the bands. This overwrites the piece's own
        // pixels, hence NoteDataChanged.
        CRect shape = PieceRect(alphaFrame);
        CRect source = shape;
        source.OffsetRect(x, y);
        const uint32_t flags = alphaFrame->GetFlags();
        CFrame* plain = TemplateSafeCast<CFrame>(alphaFrame);
        // Only an unpacked 32-bit CFrame takes the copy that keeps its alpha; other frames take
        // the tiler's blit directly.
        if (plain && (flags & kFrameDepth32) && !(flags & kFrameRLEMask))
            TileIntoColorKeepingAlpha(plain, texture, &source, &shape);
        else
            alphaFrame->Blit(texture, &source, &shape, TilerFor(texture, alphaFrame));
        alphaFrame->NoteDataChanged();
    }
    // With no texture, or with itself as texture, the piece is drawn with its own colours.
    Surface(frame)->Blit(alphaFrame, x, y, &BlitTrans);
}

void CJWindowAlphaTheme::DrawABorderHighlight(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                                              const CSkinBorder* border, CTopRightCornerOption corner) {
    const int32_t l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    // Two one-pixel rings, outer then inner; top and left edges take the top colour, right and
    // bottom the bottom colour. On (0, 0, 10, 6) the outer ring's top-right and bottom-left pixels
    // stay top colour, and a ring with no room ends the loop.
    if (const CClassicSkinBorder* classic = TemplateSafeCast<CClassicSkinBorder>(border)) {
        const CColor* const topColors[2] = { &classic->GetTopOuterColor(), &classic->GetTopInnerColor() };
        const CColor* const bottomColors[2] = { &classic->GetBottomOuterColor(), &classic->GetBottomInnerColor() };
        for (int32_t ring = 0; ring < 2; ++ring) {
            const int32_t rl = l + ring, rt = t + ring, rr = r - ring, rb = b - ring;
            if (rr <= rl || rb <= rt)
                break;
            Surface(frame)->FillBox(rl, rt, rr, rt + 1, *topColors[ring]);
            Surface(frame)->FillBox(rl, rt, rl + 1, rb, *topColors[ring]);
            Surface(frame)->FillBox(rr - 1, rt + 1, rr, rb - 1, *bottomColors[ring]);
            Surface(frame)->FillBox(rl + 1, rb - 1, rr, rb, *bottomColors[ring]);
        }
        return;
    }
    const CAlphaSkinBorder* alpha = TemplateSafeCast<CAlphaSkinBorder>(border);
    if (!alpha)
        return;
    CFrame* const topLeft = alpha->GetHighlight(CAlphaSkinBorder::kTopLeftHighlight);
    // Without a top-left piece the border has no highlight at all.
    if (!topLeft)
        return;

    CParentClipScope clip(window, frame);
    CFrame* topRight = alpha->GetHighlight(CAlphaSkinBorder::kTopRightHighlight);
    // The special piece replaces the normal one only when a close button is asked for and the
    // border has one.
    if (corner == kTopRightCloseButton && alpha->GetSpecialTopRightHighlight())
        topRight = alpha->GetSpecialTopRightHighlight();
    CFrame* const topCenter = alpha->GetHighlight(CAlphaSkinBorder::kTopCenterHighlight);
    CFrame* const centerLeft = alpha->GetHighlight(CAlphaSkinBorder::kCenterLeftHighlight);
    CFrame* const centerRight = alpha->GetHighlight(CAlphaSkinBorder::kCenterRightHighlight);
    CFrame* const bottomLeft = alpha->GetHighlight(CAlphaSkinBorder::kBottomLeftHighlight);
    CFrame* const bottomCenter = alpha->GetHighlight(CAlphaSkinBorder::kBottomCenterHighlight);
    CFrame* const bottomRight = alpha->GetHighlight(CAlphaSkinBorder::kBottomRightHighlight);
    const CRect tl = PieceRect(topLeft), tr = PieceRect(topRight);
    const CRect bl = PieceRect(bottomLeft), br = PieceRect(bottomRight);
    const bool overlap = alpha->GetOverlapCorners();
    const int32_t k = alpha->GetTopOverlapAmmount();
    const int32_t w = r - l, h = b - t;

    // Edges go before corners and decals, which are drawn over them. Without overlap each edge
    // starts one pixel inside the near corner; the top edge also widens by k each way. With w =
    // 100, a top-left ending at 10, a top-right starting at -10 and k = 2, it spans l + 7 to l +
    // 92.
    if (topCenter) {
        const CRect piece = PieceRect(topCenter);
        TileHighlight(frame, topCenter, CRect(l + (overlap ? -k : tl.right - k - 1), t + piece.top,
                                              l + (overlap ? w + k : w + tr.left + k), t + piece.bottom));
    }
    if (bottomCenter) {
        const CRect piece = PieceRect(bottomCenter);
        TileHighlight(frame, bottomCenter, CRect(l + (overlap ? 0 : bl.right - 1), b + piece.top,
                                                 l + (overlap ? w : w + br.left), b + piece.bottom));
    }
    if (centerLeft) {
        const CRect piece = PieceRect(centerLeft);
        TileHighlight(frame, centerLeft, CRect(l + piece.left, t + (overlap ? 0 : tl.bottom - 1),
                                               l + piece.right, t + (overlap ? h : h + bl.top)));
    }
    if (centerRight) {
        const CRect piece = PieceRect(centerRight);
        // The right edge sits one pixel left of where its offsets put it.
        TileHighlight(frame, centerRight, CRect(r + piece.left - 1, t + (overlap ? 0 : tr.bottom - 1),
                                                r + piece.right, t + (overlap ? h : h + br.top)));
    }

    Surface(frame)->Blit(topLeft, l, t, &BlitTrans);
    if (topRight)
        Surface(frame)->Blit(topRight, r, t, &BlitTrans);
    if (bottomLeft)
        Surface(frame)->Blit(bottomLeft, l, b, &BlitTrans);
    if (bottomRight)
        Surface(frame)->Blit(bottomRight, r, b, &BlitTrans);

    // Decals sit at the middle of their side by their hot spot; w = 101 puts the top one at l +
    // 50.
    if (CFrame* decal = alpha->GetDecal(CAlphaSkinBorder::kTopCenterDecal))
        Surface(frame)->Blit(decal, l + w / 2, t, &BlitTrans);
    if (CFrame* decal = alpha->GetDecal(CAlphaSkinBorder::kBottomCenterDecal))
        Surface(frame)->Blit(decal, l + w / 2, b, &BlitTrans);
    if (CFrame* decal = alpha->GetDecal(CAlphaSkinBorder::kLeftCenterDecal))
        Surface(frame)->Blit(decal, l, t + h / 2, &BlitTrans);
    if (CFrame* decal = alpha->GetDecal(CAlphaSkinBorder::kRightCenterDecal))
        Surface(frame)->Blit(decal, r, t + h / 2, &BlitTrans);
}
