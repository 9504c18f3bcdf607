/*
 * A horizontal gauge window that stores a value, its position scaled into its range, and a caption
 * built from a format. SetValue recomputes the scaled value and the caption; Draw paints the fill,
 * a sunken bevel, then the caption. Init sizes the window from its font, so both constructors set
 * the range before calling it.
 */
#include "windows/ProgressBar.h"

#include <cmath>

#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"

namespace {

// Halves away from zero, held to the 32-bit range; not a number counts as 0.
int32_t RoundToInt(float value) {
    // Only NaN compares unequal to itself.
    if (!(value == value))
        return 0;
    // Rounding in double keeps the limits exact for the clamping checks below; 2.5 gives 3 and
    // -2.5 gives -3.
    const double rounded = std::round(double(value));
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return int32_t(rounded);
}

} // namespace

CJProgressBar::CJProgressBar(const CJWindow* parent, float maxValue)
    : CJWindow(parent, "~CJProgressBar"), m_Value(0.0f), m_UnitValue(0.0f), m_MinValue(0.0f), m_MaxValue(0.0f) {
    // SetRange must come before Init, because Init's SetValue(m_MinValue) scales against the
    // range.
    SetRange(0.0f, maxValue);
    Init();
}

CJProgressBar::CJProgressBar(const CJWindow* parent, float minValue, float maxValue)
    : CJWindow(parent, "~CJProgressBar"), m_Value(0.0f), m_UnitValue(0.0f), m_MinValue(0.0f), m_MaxValue(0.0f) {
    SetRange(minValue, maxValue);
    Init();
}

CJProgressBar::~CJProgressBar() {}

void CJProgressBar::Init() {
    if (CFont* font = GetFont()) {
        // One unit is a fifth of the font height. The window is twelve X's wide plus four units
        // and 2 pixels, and a line tall plus four units and 2 pixels.
        const int unit = int(font->GetHeightWithoutDecenders() / 5);
        SetSize(int(font->GetWidth("XXXXXXXXXXXX")) + unit * 4 + 2,
                font->GetHeightBetweenBottomAndTopLine() + unit * 4 + 2);
    }
    SetValue(m_MinValue);
}

float CJProgressBar::ScaleToUnitValue(float value) const {
    if (m_MaxValue == m_MinValue)
        return value >= m_MaxValue ? 1.0f : 0.0f;       // an empty range is either reached or not
    return (value - m_MinValue) / (m_MaxValue - m_MinValue);
}

void CJProgressBar::SetValue(float value) {
    m_Value = value;
    m_UnitValue = ScaleToUnitValue(value);
    if (m_TitleFormat.IsEmpty())
        return;
    CJString title = m_TitleFormat;
    // With the format "%g / %g", value 3 and maximum 10, the first %g takes 3 and the second takes
    // 10.
    if (title.FindString("%g") >= 0) {
        title.ReplaceFloat(value, 0, 0, 0);
        if (title.FindString("%g") >= 0)
            title.ReplaceFloat(m_MaxValue, 0, 0, 0);
    }
    if (title.FindString("%d") >= 0) {
        // Whole numbers are rounded half away from zero, so a value of 2.5 shows as 3.
        title.ReplaceDecimal(RoundToInt(value), 0, 0);
        if (title.FindString("%d") >= 0)
            title.ReplaceDecimal(RoundToInt(m_MaxValue), 0, 0);
    }
    SetTitle(title);
}

int CJProgressBar::GetFillWidth(int innerWidth) const {
    if (innerWidth <= 0)
        return 0;
    // With an inner width of 100 and a unit value of 0.375, the fill is 37.5 pixels, truncated to
    // 37. Unit values above 1 are clamped to the full width.
    const float filled = float(innerWidth) * m_UnitValue;
    if (!(filled > 0.0f))                               // below the range, or not a number
        return 0;
    if (filled >= float(innerWidth))
        return innerWidth;
    return int(filled);
}

void CJProgressBar::Draw(COffsetClippedProxyFrame* frame) {
    CFont* const font = GetFont();
    if (!font)
        return;
    const int width = GetWidth(), height = GetHeight();
    // The box is inset by two font units top and bottom, the same units Init added to the height.
    const int margin = 2 * int(font->GetHeightWithoutDecenders() / 5);
    const CRect box(0, margin + 1, width, height - margin - 1);
    CRect inner = box;
    inner.InflateRect(-1);
    const CRect fill(inner.left, inner.top, inner.left + GetFillWidth(inner.Width()), inner.bottom);
    // The fill is painted first so that the bevel and the caption draw over it.
    frame->FillBox(&fill, m_SelectColor);
    Box3DShade(font, frame, &box, m_HighlightColor, m_ShadowColor, kShadeSunk, 15, kShadeStrong);
    if (!m_Title.IsEmpty())
        DrawTitle(frame, width / 2, (height - font->GetHeightBetweenBottomAndTopLine()) / 2, 1);
}
