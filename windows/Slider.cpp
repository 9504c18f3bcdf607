/*
 * Draws and drives a horizontal slider whose value maps linearly onto the thumb's left edge across
 * the width not taken by the thumb. A left-button drag inverts the same mapping. Keys, the wheel
 * and drags all end in SetValue, which tells the parent only when the value really changes. Draw
 * runs inside a scope object that swaps shared blit opacities and shading colours for the greyed
 * look and puts them back when Draw returns.
 */
#include "windows/Slider.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "framework/EventPump.h"
#include "images/Frame.h"

namespace {

// The disabled look for one drawing: lighter blits and fainter shading, the
// values found put back at the end.
class CDisabledLookScope {
public:
    // Saves the current opacities of BlitTrans and BlackBiasBlit and the four shading colours
    // before overwriting them. An inactive scope reads and writes nothing.
    explicit CDisabledLookScope(bool disabled) : m_Active(disabled) {
        if (!m_Active)
            return;
        m_Trans = BlitTrans.GetOpacity();
        m_BlackBias = BlackBiasBlit.GetOpacity();
        m_Colors[0] = BrightenColor;
        m_Colors[1] = ExtraBrightenColor;
        m_Colors[2] = DarkenColor;
        m_Colors[3] = ExtraDarkenColor;
        BlitTrans.SetOpacity(0.4f);
        BlackBiasBlit.SetOpacity(0.6f);
        BrightenColor = CColor(255, 255, 255, 12);
        ExtraBrightenColor = CColor(255, 255, 255, 24);
        DarkenColor = CColor(0, 0, 0, 64);
        ExtraDarkenColor = CColor(0, 0, 0, 80);
    }
    // Restores on every way out of the owning block, including Draw's early return when there is
    // no font. Copying is deleted so the saved values are written back exactly once.
    ~CDisabledLookScope() {
        if (!m_Active)
            return;
        BlitTrans.SetOpacity(m_Trans);
        BlackBiasBlit.SetOpacity(m_BlackBias);
        BrightenColor = m_Colors[0];
        ExtraBrightenColor = m_Colors[1];
        DarkenColor = m_Colors[2];
        ExtraDarkenColor = m_Colors[3];
    }
    CDisabledLookScope(const CDisabledLookScope&) = delete;
    CDisabledLookScope& operator=(const CDisabledLookScope&) = delete;

private:
    bool m_Active;
    float m_Trans = 1.0f;
    float m_BlackBias = 1.0f;
    CColor m_Colors[4];
};

} // namespace

// Members start at zero before SetRange runs. The size is unit = height without descenders / 5,
// width = title width (or the width of twelve X's when the title is empty) + 4 units + 2. For
// example, unit 2 and a title 60 wide give 70.
CJSlider::CJSlider(const CJWindow* parent, unsigned int count, unsigned int keyStep)
    : CJWindow(parent, "~CJSlider"), m_LooksDisabled(0), m_Value(0), m_Count(0), m_KeyStep(1) {
    SetTargetable(true);
    SetRange(count, keyStep);
    if (CFont* font = GetFont()) {
        const int unit = int(font->GetHeightWithoutDecenders() / 5);
        const int titleWidth = int(font->GetWidth(m_Title.IsEmpty() ? CJString("XXXXXXXXXXXX") : m_Title));
        SetSize(titleWidth + unit * 4 + 2, font->GetHeightBetweenBottomAndTopLine() + unit * 4 + 2);
    }
}

CJSlider::~CJSlider() {}

// The value is left as it is, so a value past the new count stays until the next move. For
// example, count 3334 with keyStep 0 gives (3344) / 20 = 167, and count 5 gives 0, raised to 1.
void CJSlider::SetRange(unsigned int count, unsigned int keyStep) {
    m_Count = count;
    if (keyStep == 0) {
        keyStep = (count + 10) / 20;
        if (keyStep < 1)
            keyStep = 1;
    }
    m_KeyStep = keyStep;
}

// The value is stored even when unchanged; the parent is told only when it changed and the caller
// asked for it.
void CJSlider::SetValue(unsigned int value, CNotifyParentOption option) {
    const bool changed = value != m_Value;
    m_Value = value;
    if (changed && option == kNotifyParentOfChange)
        NotifyParent(kNotifyValueChanged);
}

int CJSlider::GetThumbWidth() const {
    CFont* const font = GetFont();
    return font ? font->GetHeightBetweenBottomAndTopLine() + 1 : 1;
}

void CJSlider::GetThumbRect(CRect* out, const CRect* area) const {
    const int width = GetThumbWidth();
    int64_t x = 0;
    if (m_Count > 1) {
        const int64_t last = int64_t(m_Count) - 1;
        // Rounds value * travel / last to the nearest pixel, in 64 bits because value times width
        // can pass 32 bits. For example, count 3334, area 125 wide and thumb 13 give travel 112;
        // value 3333 gives (373296 + 1666) / 3333 = 112. A count of 0 or 1 keeps the thumb at the
        // left edge.
        x = (int64_t(m_Value) * (area->Width() - width) + last / 2) / last;
    }
    out->left = area->left + int32_t(x);
    out->right = out->left + width;
    out->top = area->top;
    out->bottom = area->bottom;
}

// ---- Input ----------------------------------------------------------------------------------------

bool CJSlider::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    // Only a left-button drag moves the thumb; anything else goes to the base.
    if (!(buttons & (1u << kMouseButtonLeft)))
        return CJWindow::MouseDragged(position, delta, buttons, cursor);
    if (cursor)
        *cursor = GetStandardCursor(kCursorMovingX);
    const int64_t thumb = GetThumbWidth();
    // The position is made local through m_ScreenRect, and the thumb's centre follows the pointer.
    // For example, thumb 13, travel 112, last 3333 and x 62 give (56 * 3333 + 56) / 112 = 1667.
    const int64_t x = position->x - m_ScreenRect.left;
    const int64_t travel = GetWidth() - thumb;
    const int64_t last = m_Count > 0 ? int64_t(m_Count) - 1 : 0;
    // A slider no wider than its thumb has nowhere to go: the first position.
    int64_t value = travel > 0 ? ((x - thumb / 2) * last + travel / 2) / travel : 0;
    // Pointer positions past either end clamp to the first or last position.
    if (value < 0)
        value = 0;
    if (value > last)
        value = last;
    SetValue(unsigned(value), kNotifyParentOfChange);
    return true;
}

bool CJSlider::KeyDown(unsigned int key) {
    // The base gets the key first; only the keys it leaves reach the slider.
    if (CJWindow::KeyDown(key))
        return true;
    const unsigned int last = m_Count > 0 ? m_Count - 1 : 0;
    unsigned int value;
    switch (key) {
    // Stops at 0 rather than wrapping below zero.
    case kKeyLeft:      value = m_Value > m_KeyStep ? m_Value - m_KeyStep : 0; break;
    // Tested so the unsigned sum never passes last. For example, last 3333, step 167 and value
    // 3200 leave 133 < 167, so the value becomes 3333. A value already past last also becomes
    // last.
    case kKeyRight:     value = m_Value >= last || last - m_Value < m_KeyStep ? last : m_Value + m_KeyStep; break;
    case kKeyHome:      value = 0; break;
    case kKeyEnd:       value = last; break;
    default:            return false;
    }
    SetValue(value, kNotifyParentOfChange);
    return true;
}

bool CJSlider::MouseWheelMoved(int delta, CPoint*) {
    // A delta of 0 or below counts as Left. The key still goes through KeyDown, so the base may
    // take it first.
    return KeyDown(delta < 1 ? kKeyLeft : kKeyRight);
}

// Positions are local. The thumb offers a move cursor, the rest of the slider a set cursor, and
// outside that the base decides.
CSequence* CJSlider::GetMouseCursor(const CPoint* position) {
    const CRect whole(0, 0, GetWidth(), GetHeight());
    CRect thumb;
    GetThumbRect(&thumb, &whole);
    if (thumb.PtInRect(position))
        return GetStandardCursor(kCursorCanMoveX);
    if (whole.PtInRect(position))
        return GetStandardCursor(kCursorSetX);
    return CJWindow::GetMouseCursor(position);
}

// ---- Drawing --------------------------------------------------------------------------------------

void CJSlider::DrawFocusRect(COffsetClippedProxyFrame* frame, const CColor& color) {
    // Drawn in the parent's coordinates, like every focus frame.
    const CRect whole(0, 0, GetWidth(), GetHeight());
    CRect thumb;
    GetThumbRect(&thumb, &whole);
    // One pixel round the thumb on each side, then shifted by m_Pos into the parent's coordinates.
    CRect box(thumb.left - 1, thumb.top - 1, thumb.left + GetThumbWidth() + 1, thumb.bottom + 1);
    box.OffsetRect(m_Pos.left, m_Pos.top);
    frame->Box(&box, color);
}

void CJSlider::Draw(COffsetClippedProxyFrame* frame) {
    // The slider looks enabled only when it is not marked disabled and it and every ancestor are
    // enabled.
    bool enabled = !GetLooksDisabled();
    for (const CJWindow* window = this; window; window = window->GetParent())
        enabled = enabled && window->IsEnabled();
    // Declared before any drawing so every fill below sees the swapped values until Draw returns.
    const CDisabledLookScope look(!enabled);

    CFont* const font = GetFont();
    if (!font)
        return;
    const int width = GetWidth(), height = GetHeight();
    // The groove is inset 2 units + 1 from top and bottom. For example, unit 2 and height 20 give
    // rows 5 to 15.
    const int unit = int(font->GetHeightWithoutDecenders() / 5);
    const int margin = 2 * unit;
    const CRect groove(0, margin + 1, width, height - margin - 1);
    Box3DShade(font, frame, &groove, m_HighlightColor, m_ShadowColor, kShadeSunk, 15, kShadeStrong);

    // A dark line at mid-height with a light line below it, each one pixel high and inset one unit
    // at the sides. An 8-bit frame uses translation tables; others fill with the current, possibly
    // swapped, colours.
    const CRect dark(unit, height / 2, width - unit + 1, height / 2 + 1);
    const CRect light(unit, height / 2 + 1, width - unit + 1, height / 2 + 2);
    if (frame->GetBitDepth() == 8) {
        frame->TransBox(&dark, &DarkenTable);
        frame->TransBox(&light, &BrightenTable);
    } else {
        frame->FillBox(&dark, ExtraDarkenColor);
        frame->FillBox(&light, ExtraBrightenColor);
    }

    const CRect whole(0, 0, width, height);
    CRect thumb;
    GetThumbRect(&thumb, &whole);
    // Covers the groove line under the thumb with the background unless the background is
    // transparent.
    if (!GetTransparentBackgroundFlag())
        TileCurrentBackground(frame, thumb, thumb, false);
    Box3DShade(font, frame, &thumb, m_HighlightColor, m_ShadowColor, kShadeRaised, 15, kShadeStrong);
}
