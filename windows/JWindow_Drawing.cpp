// How windows draw and scroll: the tree drawn back to front every frame, each
// window through the one offset-clipped surface set to its own coordinates and
// visible rectangle, translucent windows through an opacity layer; titles, the
// focus frame, the toolkit's bevel, scroll offsets and the automatic scroll bars.

#include "windows/JWindow.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "images/Frame.h"
#include "windows/BatchDraw.h"
#include "windows/ScrollBar.h"
#include "windows/SkinTheme.h"

namespace {

const int32_t kBarThickness = CJScrollBar::kThickness;

} // namespace

// ---- The tree --------------------------------------------------------------------------------------

void CJWindow::Draw(COffsetClippedProxyFrame* frame) {
    // Children are painted in two passes, ordinary ones first and always-on-top ones second, so
    // every always-on-top child lands over every ordinary sibling whatever their order in the
    // list.
    DrawChildren(frame, false);
    DrawChildren(frame, true);
    // The corner square exists only while both bars are present; with one bar or none there is
    // nothing between them to fill.
    if (!GetVerticalScrollBar() || !GetHorizontalScrollBar())
        return;
    // The square between the two bars stays with them while the content scrolls.
    CRect corner(GetOrigonLeft() + GetClientWidth(), GetOrigonTop() + GetClientHeight(), GetWidth(), GetHeight());
    // The corner is built in unscrolled window coordinates, from the client area's right and
    // bottom edges out to the full width and height. It is then shifted by the scroll because this
    // window's drawing offset subtracts the scroll, so only a scrolled rectangle lands on the
    // fixed spot beside the bars.
    corner.OffsetRect(GetScrollX(), GetScrollY());
    // Passing false leaves the corner undrawn when no background texture is available, instead of
    // filling it with the background colour.
    TileCurrentBackground(frame, corner, corner, false);
}

void CJWindow::DrawChildren(COffsetClippedProxyFrame* frame, bool alwaysOnTop) {
    // The walk runs from the last child to the first, so the first child, which input treats as
    // front-most, is painted last and ends up on top.
    for (CJWindow* child = m_pLastChild; child; child = child->m_pPrevSibling) {
        // m_AlwaysOnTop is reduced to a bool first, so any nonzero value counts as on top.
        if ((child->m_AlwaysOnTop != 0) != alwaysOnTop)
            continue;
        // The first-drawn notice comes before the visibility test, so a hidden or fully clipped
        // child still hears it the first time a pass reaches it, and only once.
        if (!child->m_FirstDrawn) {
            child->m_FirstDrawn = true;
            child->ParentNotify(nullptr, kNotifyFirstDrawn);
        }
        // SetPos sets the visible rectangle to all zeros when the child shows nowhere inside its
        // parent, so a right or bottom edge at or below zero means there is nothing to draw.
        if (!child->IsVisible() || child->m_VisibleScreenRect.right <= 0 || child->m_VisibleScreenRect.bottom <= 0)
            continue;
        // The offset and clip are captured here and restored at the end of the loop body, so the
        // next sibling starts from the same state even though the child and the focus frame change
        // it.
        const CSavedOffsetAndClip saved(frame);
        child->SetupOffsetAndClipForDrawingThisWindow(frame);
        // Any batch is ended only after the child and its opacity layer are finished, so it covers
        // everything the child drew.
        CBatchDrawManager* const batch = BeginBatchedChildDraw(child, frame);  // null unless batched
        // The comparison is exact: any opacity other than exactly 1.0 goes through a layer, even a
        // value very close to 1.
        if (child->m_Opacity != 1.0f) {
            // The layer fades whatever the child and its children draw; a
            // translucent grandchild's layer stacks on this one.
            CFrameInterface* const target = frame->GetTarget();
            // The layer wraps the current target, and the current target may itself be an outer
            // layer, which is why fades multiply down the tree.
            COpacityProxyFrame layer(target, child->m_Opacity);
            frame->SetTarget(&layer);
            child->SetupOffsetAndClipForDrawingThisWindow(frame);   // a new target resets the clip
            child->Draw(frame);
            // The original target is put back before the batch ends and before the focus frame is
            // drawn, so neither of those is faded.
            frame->SetTarget(target);
        } else {
            child->Draw(frame);
        }
        if (batch)
            batch->EndDraw(frame);
        // A child gets a frame only if it is targetable or always framed. A targetable child that
        // is not active, or is active while ShowFocusRect is off, gets none unless it is also
        // always framed.
        if (child->m_Targetable || child->m_AlwaysFramed) {
            if (child->m_Active && ShowFocusRect) {
                // The focus frame lies one pixel outside the child's m_Pos, which is in this
                // window's coordinates. For that reason this window's offset and clip are set
                // here, not the child's, whose clip would cut the frame off.
                SetupOffsetAndClipForDrawingThisWindow(frame);
                // The active, focused child is framed in the shadow colour; an always-framed child
                // that is not showing focus is framed in m_HasFocusColor below.
                child->DrawFocusRect(frame, m_ShadowColor);
            } else if (child->m_AlwaysFramed) {
                SetupOffsetAndClipForDrawingThisWindow(frame);
                child->DrawFocusRect(frame, m_HasFocusColor);
            }
        }
        saved.Restore();
    }
}

void CJWindow::SetupOffsetAndClipForDrawingThisWindow(COffsetClippedProxyFrame* frame) {
    // The offset and m_ClipRect use the same conversion, scroll minus screen position, which
    // SetPos applies when it builds m_ClipRect. Drawing coordinates and the clip therefore always
    // agree.
    frame->SetUpperLeftOffset(GetScrollX() - m_ScreenRect.left, GetScrollY() - m_ScreenRect.top);
    frame->SetClippingRect(&m_ClipRect);
}

void CJWindow::DrawFocusRect(COffsetClippedProxyFrame* frame, const CColor& color) {
    // m_Pos is in the parent's coordinates, so the caller must already have set the parent's
    // offset, as DrawChildren does. Inflating by one puts the box just outside the window: a
    // position of (10,10,50,30) gives a box of (9,9,51,31).
    CRect rect = m_Pos;
    rect.InflateRect(1);
    frame->Box(&rect, color);
}

// The fast wrapping blitter is used only when it has a function for this texture and the surface's
// final target. A null surface, or a pairing it cannot handle, falls back to the slow wrapping
// blit.
const CBlitType* WindowTextureTiler(const CFrameInterface* texture, CFrameInterface* surface) {
    CFrameInterface* const target = surface ? surface->GetFinalTarget() : nullptr;
    if (target && BlitNormalWrap.GetBlitFunction(texture, target))
        return &BlitNormalWrap;
    return &BlitNormalWrapSlow;
}

void CJWindow::TileCurrentBackground(COffsetClippedProxyFrame* frame, const CRect& source, const CRect& dest,
                                     bool fillWhenNone) {
    // An empty or inverted destination draws nothing, whatever fillWhenNone says.
    if (dest.right <= dest.left || dest.bottom <= dest.top)
        return;
    // Background choice follows GetCurrentBackground, which tries the skin theme first; a null
    // result is handled just below.
    CFrame* const background = GetCurrentBackground();
    if (!background) {
        if (fillWhenNone) {
            CRect area = dest;
            frame->FillBox(&area, m_BackgroundColor);
        }
        return;
    }
    // Both rectangles are copied because Blit and FillBox take non-const pointers.
    CRect from = source, to = dest;
    // The source rectangle picks where in the texture the tiling starts, so a scrolled source
    // keeps the pattern moving with the content.
    frame->Blit(background, &from, &to, WindowTextureTiler(background, frame));
}

CFrame* CJWindow::GetCurrentBackground() {
    // A theme that offers no frame for this window falls through to the shared textures, chosen by
    // whether the window sits on the active solid window.
    if (m_pSkinTheme)
        if (CFrame* frame = m_pSkinTheme->GetBackgroundFrame(this))
            return frame;
    return IsOnActiveSolidWindow() ? g_pBackgroundTextureFrame : g_pInactiveBackgroundTextureFrame;
}

// ---- Titles ----------------------------------------------------------------------------------------

void CJWindow::DrawTitle(COffsetClippedProxyFrame* frame, int x, int y, unsigned int justification) {
    // A window draws dimmed when it or any ancestor is disabled, or when it only looks disabled.
    const bool looksNormal = IsEnabledRecursive() && !GetLooksDisabled();
    // Both opacity scopes take effect only when the title does not look normal (the third
    // argument). They are held for the whole call, so the arrow glyphs, underline and text below
    // are all drawn under them.
    const CBlitOpacityScope trans(&BlitTrans, 0.4f, !looksNormal);
    const CBlitOpacityScope blackBias(&BlackBiasBlit, 0.6f, !looksNormal);

    const uint32_t length = m_Title.GetLen();
    // An empty title draws nothing, not even an underline.
    if (length == 0)
        return;
    // A two-character title of one of these pairs is drawn as a small pixel glyph in the highlight
    // colour instead of as text, and font and justification are ignored.
    if (length == 2) {
        const unsigned short a = m_Title[0], b = m_Title[1];
        if (a == '/' && b == '\\') {                   // up arrow
            // The stem is the column x from y-2 to y+1. The two side pixels sit one row below its
            // tip, at y-1, so the point faces up.
            const int32_t points[6][2] = {{x, y - 2}, {x, y - 1}, {x, y}, {x, y + 1}, {x - 1, y - 1}, {x + 1, y - 1}};
            for (const auto& p : points)
                frame->PSet(p[0], p[1], m_HighlightColor);
            return;
        }
        if (a == '\\' && b == '/') {                   // down arrow
            // Same stem as the up arrow, but the side pixels sit at y, lower down, so the shape
            // reads as pointing down.
            const int32_t points[6][2] = {{x, y - 2}, {x, y - 1}, {x, y}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
            for (const auto& p : points)
                frame->PSet(p[0], p[1], m_HighlightColor);
            return;
        }
        if (a == '>' && b == '<') {                    // a cross
            // Two five-pixel diagonals spanning x-3 to x+1 and y-2 to y+2 cross at (x-1, y).
            frame->Line(x - 3, y - 2, x + 1, y + 2, m_HighlightColor);
            frame->Line(x + 1, y - 2, x - 3, y + 2, m_HighlightColor);
            return;
        }
    }
    CFont* const font = m_pFont;
    // Without a font no text or underline is drawn, though the glyph titles above still work.
    if (!font)
        return;
    // Centring halves the multi-line width, while right justification subtracts the single-line
    // width; x is then the left edge for everything below.
    if (justification == kJustifyCenter)
        x -= int(font->GetWidthMultiLine(m_Title) / 2);
    else if (justification == kJustifyRight)
        x -= int(font->GetWidth(m_Title));

    // A hot key index of 255 means no hot key; the underline is also left off while the title is
    // dimmed.
    if (m_HotKeyIndex != 255 && looksNormal) {
        // The width of the characters before the hot key gives the underline's start; keyWidth
        // adds up the marked characters themselves.
        const int32_t before = int32_t(font->GetWidth(m_Title, m_HotKeyIndex));
        int32_t keyWidth = 0;
        // The loop stops at the end of the title, so a hot key length reaching past the last
        // character is cut short.
        for (uint32_t i = m_HotKeyIndex; i < uint32_t(m_HotKeyIndex) + m_HotKeyLength && i < length; ++i)
            keyWidth += int32_t(font->GetWidth(static_cast<unsigned int>(m_Title[i])));
        // The underline sits half the text spacing below the font's bottom line, clamped to the
        // window's last row so it never falls outside.
        int32_t underlineY = y + font->GetHeightBetweenBottomAndTopLine() + m_SpaceAroundText / 2;
        if (underlineY > GetHeight() - 1)
            underlineY = GetHeight() - 1;
        // The underline starts one pixel in and ends two pixels short of the marked characters.
        // With x 5, before 20 and keyWidth 8, the box runs from 26 to 32.
        const int32_t left = x + before + 1;
        const CRect underline(left, underlineY, left + keyWidth - 2, underlineY + 1);
        // The alpha follows BlitTrans's current opacity scaled to 0–255, so an opacity of 1.0
        // gives a fully opaque underline of 255.
        const uint32_t alpha = uint32_t(255.0f * BlitTrans.GetOpacity());
        const CColor color(m_HighlightColor.GetRed(), m_HighlightColor.GetGreen(), m_HighlightColor.GetBlue(), alpha);
        frame->FillBox(&underline, color);
    }
    // Left justification here because x has already been moved for centre or right.
    font->PrintMultiLine(frame, x, y, m_Title, 0, kJustifyLeft);
}

// ---- Clipping --------------------------------------------------------------------------------------

// The client area inset by dx, dy and cut to what shows, in the window's own
// scrolled coordinates.
bool CJWindow::DeflateClipRect(int dx, int dy, CRect* out, COffsetClippedProxyFrame*) {
    // These are the screen coordinates of the client area's top-left, past the origin inset.
    const int32_t left = m_ScreenRect.left + GetOrigonLeft(), top = m_ScreenRect.top + GetOrigonTop();
    // The inset applies to both sides, so a 100-pixel-wide client with dx 4 yields 92 pixels.
    CRect rect(left + dx, top + dy, left + GetClientWidth() - dx, top + GetClientHeight() - dy);
    // The result is false when the inset rectangle misses the visible area or shrinks to nothing,
    // and out is then left untouched.
    if (!CFrameInterface::ClipRect(&m_VisibleScreenRect, &rect) || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    // The rectangle is converted into the same scrolled drawing coordinates as m_ClipRect and the
    // offset from SetupOffsetAndClipForDrawingThisWindow.
    rect.OffsetRect(GetScrollX() - m_ScreenRect.left, GetScrollY() - m_ScreenRect.top);
    *out = rect;
    return true;
}

// ---- The bevel -------------------------------------------------------------------------------------

void Box3DShade(CFont* font, COffsetClippedProxyFrame* frame, const CRect* rect, const CColor&, const CColor&,
                CBox3DShadeDirection direction, unsigned int sides, CShadeIntensity intensity) {
    if (!font)
        return;
    // Bevel thickness is a fifth of the font height without descenders: a height of 15 gives three
    // rings, and any height under 5 gives zero and draws nothing.
    const int32_t width = int32_t(font->GetHeightWithoutDecenders() / 5);
    if (width == 0)
        return;
    const bool strong = intensity == kShadeStrong;
    const bool raised = direction != kShadeSunk;
    // On 8-bit surfaces the bevel shades through palette tables with TransBox; other depths fill
    // with colours. The empty-rectangle check applies only to the colour path, and the ring loop's
    // size test stops the palette path.
    const bool palette = frame->GetBitDepth() == 8;
    if (!palette && (rect->Width() <= 0 || rect->Height() <= 0))
        return;
    // A strong intensity picks the extra-bright and extra-dark variants.
    const CColor& light = strong ? ExtraBrightenColor : BrightenColor;
    const CColor& dark = strong ? ExtraDarkenColor : DarkenColor;
    CPalette* const lightTable = strong ? &ExtraBrightenTable : &BrightenTable;
    CPalette* const darkTable = strong ? &ExtraDarkenTable : &DarkenTable;
    // A raised bevel lights the top and left edges and darkens the bottom and right; any direction
    // other than sunk counts as raised.
    const CColor& topLeft = raised ? light : dark;
    const CColor& bottomRight = raised ? dark : light;
    CPalette* const topLeftTable = raised ? lightTable : darkTable;
    CPalette* const bottomRightTable = raised ? darkTable : lightTable;

    auto shade = [&](int32_t l, int32_t t, int32_t r, int32_t b, bool upper) {
        const CRect box(l, t, r, b);
        if (palette)
            frame->TransBox(&box, upper ? topLeftTable : bottomRightTable);
        else
            frame->FillBox(&box, upper ? topLeft : bottomRight);
    };
    // Each ring is one pixel further inside the rectangle than the one before.
    for (int32_t i = 0; i < width; ++i) {
        const int32_t l = rect->left + i, t = rect->top + i, r = rect->right - i, b = rect->bottom - i;
        // Rings stop once fewer than three pixels remain across or down, so small rectangles get
        // thinner bevels.
        if (r - l < 3 || b - t < 3)
            break;
        // The sides mask uses 1 for left, 2 for top, 4 for right and 8 for bottom. The top and
        // left edges run full length, while right and bottom skip the pixels those edges already
        // cover.
        if (sides & 2)
            shade(l, t, r, t + 1, true);
        if (sides & 1)
            shade(l, t, l + 1, b, true);
        if (sides & 4)
            shade(r - 1, t + 1, r, b - 1, false);
        if (sides & 8)
            shade(l + 1, b - 1, r, b, false);
    }
}

// ---- Scrolling -------------------------------------------------------------------------------------

void CJWindow::SetScrollOffset(int x, int y) {
    // ObtainScrollData provides the scroll record and ReleaseScrollDataIfUnused is called
    // afterwards. Every scroll setter here uses this same pairing.
    CScrollableWindowData* const data = ObtainScrollData();
    // A virtual size of zero means no limit on that axis. Otherwise the offset is held so the
    // client area ends at the virtual edge: virtual 300, client 200 and x 150 give 100.
    if (data->m_VirtualWidth && x + GetClientWidth() > data->m_VirtualWidth)
        x = data->m_VirtualWidth - GetClientWidth();
    if (data->m_VirtualHeight && y + GetClientHeight() > data->m_VirtualHeight)
        y = data->m_VirtualHeight - GetClientHeight();
    // Negative offsets become zero after the upper clamp, so content smaller than the client area
    // always ends up at offset zero.
    data->m_ScrollX = x < 0 ? 0 : x;
    data->m_ScrollY = y < 0 ? 0 : y;
    ReleaseScrollDataIfUnused();
    const CRect pos = m_Pos;
    // Setting the same position again recomputes the screen and clip rectangles, the automatic
    // bars and every child for the new offset.
    SetPos(&pos);
}

void CJWindow::SetXScrollOffset(int x) {
    // Only a real change is applied, which avoids the full relayout that SetScrollOffset triggers.
    if (x != GetScrollX())
        SetScrollOffset(x, GetScrollY());
}

void CJWindow::SetYScrollOffset(int y) {
    if (y != GetScrollY())
        SetScrollOffset(GetScrollX(), y);
}

void CJWindow::AddScrollOffset(int dx, int dy) {
    SetScrollOffset(GetScrollX() + dx, GetScrollY() + dy);
}

void CJWindow::ScrollIntoView(int x, int y) {
    // A point becomes a zero-size rectangle at that spot.
    const CRect rect(x, y, x, y);
    ScrollIntoView(&rect);
}

void CJWindow::ScrollIntoView(const CPoint* point) {
    ScrollIntoView(point->x, point->y);
}

void CJWindow::ScrollIntoView(const CRect* rect) {
    // Only the vertical offset is adjusted; a rectangle off to the side does not scroll
    // horizontally.
    if (rect->top < GetScrollY())
        SetYScrollOffset(rect->top);
    const int32_t height = GetHeight();
    // The full window height is used rather than the client height. Scrolling also happens when
    // the view runs past the virtual height. For example, a bottom of 500 with height 200 asks for
    // 300, and SetScrollOffset then clamps it.
    if (rect->bottom > GetScrollY() + height || GetScrollY() + height > GetVirtualHeight())
        SetYScrollOffset(rect->bottom - height);
}

void CJWindow::SetVirtualSize(int width, int height) {
    CScrollableWindowData* const data = ObtainScrollData();
    // The change test avoids a relayout when the same size is set again.
    const bool changed = data->m_VirtualWidth != width || data->m_VirtualHeight != height;
    data->m_VirtualWidth = width;
    data->m_VirtualHeight = height;
    ReleaseScrollDataIfUnused();
    if (changed) {
        const CRect pos = m_Pos;
        SetPos(&pos);
    }
}

void CJWindow::SetAutoScrollBarsEnabled(bool enabled) {
    CScrollableWindowData* const data = ObtainScrollData();
    // The flag is stored before any bars are removed, so UpdateAutoScrollBars is no longer run
    // from SetPos while they go.
    data->m_AutoScrollBarsEnabled = enabled ? 1 : 0;
    if (!enabled) {
        // Each bar leaves this window's scroll data as it leaves the tree.
        while (CJScrollBar* bar = m_pScrollData->m_pVerticalScrollBar ? m_pScrollData->m_pVerticalScrollBar
                                                                     : m_pScrollData->m_pHorizontalScrollBar) {
            // The slot is cleared before Destroy, so the scroll data never points at a bar that is
            // being destroyed. The loop takes the vertical bar first and ends when both slots are
            // empty.
            if (bar == m_pScrollData->m_pVerticalScrollBar)
                m_pScrollData->m_pVerticalScrollBar = nullptr;
            else
                m_pScrollData->m_pHorizontalScrollBar = nullptr;
            bar->Destroy();
        }
    }
    ReleaseScrollDataIfUnused();
}

void CJWindow::UpdateAutoScrollBars() {
    const int32_t w = GetWidth(), h = GetHeight();
    const int32_t virtualWidth = GetVirtualWidth(), virtualHeight = GetVirtualHeight();
    // A vertical bar is needed when the content is taller than the window. It is also needed when
    // the content would fit only without a horizontal bar that is needed anyway, because that bar
    // takes kBarThickness off the height.
    const bool needVertical = h < virtualHeight || (h < virtualHeight + kBarThickness && w < virtualWidth);
    // Once a vertical bar is needed, the usable width shrinks by its thickness, so the horizontal
    // test gets that much tighter.
    const bool needHorizontal = needVertical ? w < virtualWidth + kBarThickness : w < virtualWidth;
    // A bar is shown only when the window is large enough for it: with both bars, more than twice
    // the thickness across and four times along, otherwise more than once across and three times
    // along.
    const bool showVertical =
        needVertical && (needHorizontal ? w > 2 * kBarThickness && h > 4 * kBarThickness
                                        : w > kBarThickness && h > 3 * kBarThickness);
    const bool showHorizontal =
        needHorizontal && (needVertical ? h > 2 * kBarThickness && w > 4 * kBarThickness
                                        : h > kBarThickness && w > 3 * kBarThickness);

    // Bars come and go; a bar read afresh each time, as making one may scroll this window.
    bool scrollReset = false;
    // The vertical bar is handled first and then the horizontal one.
    for (int vertical = 1; vertical >= 0; --vertical) {
        const bool show = vertical ? showVertical : showHorizontal;
        CScrollableWindowData* const data = ObtainScrollData();
        CJScrollBar*& slot = vertical ? data->m_pVerticalScrollBar : data->m_pHorizontalScrollBar;
        if (show && !slot) {
            CJScrollBar* const bar =
                new CJScrollBar(this, vertical ? CJScrollBar::kVertical : CJScrollBar::kHorizontal);
            // The slot is filled before AddChild, so client-size queries made while the bar is
            // added already count it. The placement flags stop this window from growing to fit its
            // own bar.
            slot = bar;
            AddChild(bar, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow | kPlaceGrowNoMargin);
            bar->SetLinkedWindow(this);
            bar->SetFromWindow(this);
        } else if (!show && slot) {
            CJScrollBar* const bar = slot;
            slot = nullptr;
            bar->Destroy();
            // Removing a bar also zeroes the offset on that axis, since there is no longer a bar
            // to scroll it; a nonzero offset forces the relayout at the end.
            int32_t& offset = vertical ? m_pScrollData->m_ScrollY : m_pScrollData->m_ScrollX;
            if (offset) {
                offset = 0;
                scrollReset = true;
            }
        }
    }

    const int32_t sx = GetScrollX(), sy = GetScrollY();
    CJScrollBar* const vertical = GetVerticalScrollBar();
    CJScrollBar* const horizontal = GetHorizontalScrollBar();
    if (vertical) {
        // The vertical bar hugs the right edge from the origin top down, and stops short of the
        // corner when a horizontal bar exists. It is shifted by the scroll because children are
        // placed in scrolled coordinates and must not move with the content.
        CRect place(w - kBarThickness, GetOrigonTop(), w, horizontal ? h - kBarThickness : h);
        place.OffsetRect(sx, sy);
        // Position and range are set only when they differ, since each set causes work that would
        // otherwise repeat on every SetPos.
        if (place != vertical->GetPos())
            vertical->SetPos(&place);
        // The range is how far the content overflows the client area, and never below zero:
        // virtual height 500 with a client height of 185 gives 315.
        const float range = float(virtualHeight - GetClientHeight() > 0 ? virtualHeight - GetClientHeight() : 0);
        if (vertical->GetMaxValue() != range || vertical->GetMinValue() != 0.0f)
            vertical->SetRange(0.0f, range);
        // Compared in whole pixels: a dragged bar keeps the fraction of its value.
        if (int32_t(vertical->GetValue()) != sy)
            vertical->SetValue(float(sy), kNotifyParentOfChange);
    }
    // Bars and offsets are read again here because SetValue above notifies this window, which may
    // change the scroll or the bars.
    if (CJScrollBar* const bar = GetHorizontalScrollBar()) {
        CRect place(GetOrigonLeft(), h - kBarThickness, GetVerticalScrollBar() ? w - kBarThickness : w, h);
        place.OffsetRect(GetScrollX(), GetScrollY());
        if (place != bar->GetPos())
            bar->SetPos(&place);
        const float range = float(virtualWidth - GetClientWidth() > 0 ? virtualWidth - GetClientWidth() : 0);
        if (bar->GetMaxValue() != range || bar->GetMinValue() != 0.0f)
            bar->SetRange(0.0f, range);
        if (int32_t(bar->GetValue()) != GetScrollX())
            bar->SetValue(float(GetScrollX()), kNotifyParentOfChange);
    }
    ReleaseScrollDataIfUnused();
    // SetPos runs UpdateAutoScrollBars again while automatic bars are enabled, so the zeroed
    // offset reaches the bars and the children.
    if (scrollReset) {
        const CRect pos = m_Pos;
        SetPos(&pos);
    }
}
