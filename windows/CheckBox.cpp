#include "windows/CheckBox.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "images/Frame.h"

namespace {

inline CFrameInterface* Surface(CFrameInterface* frame) { return frame; }

// The faded look of a disabled check box: the two blit types its title and
// images go through are lowered and each gets back what it had.
class CFadedBlits {
public:
    explicit CFadedBlits(bool fade) : m_Fade(fade) {
        if (!m_Fade)
            return;
        m_Trans = BlitTrans.GetOpacity();
        m_BlackBias = BlackBiasBlit.GetOpacity();
        BlitTrans.SetOpacity(0.4f);
        BlackBiasBlit.SetOpacity(0.6f);
    }
    ~CFadedBlits() {
        if (!m_Fade)
            return;
        BlitTrans.SetOpacity(m_Trans);
        BlackBiasBlit.SetOpacity(m_BlackBias);
    }
    CFadedBlits(const CFadedBlits&) = delete;
    CFadedBlits& operator=(const CFadedBlits&) = delete;

private:
    bool    m_Fade;
    float   m_Trans = 1.0f;
    float   m_BlackBias = 1.0f;
};

// The rows a character's ink covers, from the top line a text is printed at;
// false where the font draws no ink for it.
bool InkRows(CFont* font, unsigned int c, int* top, int* bottom) {
    CFrame* glyph = font->GetCharacter(c);
    if (!glyph)
        return false;
    // The scan takes pixel coordinates only with the offset at (0, 0).
    const int offsetX = glyph->GetUpperLeftOffsetX(), offsetY = glyph->GetUpperLeftOffsetY();
    glyph->SetUpperLeftOffset(0, 0);
    CRect ink;
    glyph->GetNot0Rect(&ink);
    glyph->SetUpperLeftOffset(offsetX, offsetY);
    if (ink.Height() <= 0)
        return false;
    *top = offsetY + ink.top;
    *bottom = offsetY + ink.bottom;
    return true;
}

} // namespace

// ---- The check box ---------------------------------------------------------------------------------

CJCheckBox::CJCheckBox(const CJWindow* parent) : CJButton(parent) {
    Construct(nullptr);
}

CJCheckBox::CJCheckBox(const CJWindow* parent, const char* title, CJButton* group) : CJButton(parent, title, group) {
    Construct(nullptr);
}

CJCheckBox::CJCheckBox(const CJWindow* parent, const CJString& title, CJButton* group)
    : CJButton(parent, title, group) {
    Construct(nullptr);
}

CJCheckBox::CJCheckBox(const CJWindow* parent, const CJString& title, bool* boundValue, CJButton* group)
    : CJButton(parent, title, group) {
    Construct(boundValue);
}

void CJCheckBox::Construct(bool* boundValue) {
    m_pBoundValue = boundValue;
    m_BoxTop = 0;
    m_CaptionLeft = 0;
    m_CaptionTop = 1;
    SetAlwaysFramed(false);
    CFont* font = GetFont();
    m_BoxSize = font ? font->GetHeightWithoutDecenders() + 2 : 2;
    FitToTitle(int(m_BoxSize), int(m_BoxSize));
    if (m_pBoundValue)
        SetValue(*m_pBoundValue ? 1u : 0u);
}

// The box left of the title, a third of its side apart (never under three
// pixels), so the caption never touches it; the title's capitals centred on the
// box (its small letters and descenders hang from the same line), whichever of
// the two then reaches higher standing at the top. As wide as box, gap and
// title; as high as the lower of the box's bottom and the line's, a descender's
// reach below the line counted, with one pixel to spare.
void CJCheckBox::FitToTitle(int boxWidth, int boxHeight) {
    CFont* font = GetFont();
    if (!font)
        return;
    const int title = int(m_Title.IsEmpty() ? font->GetWidth("XXX") : font->GetWidth(m_Title));
    int line = font->GetHeightBetweenBottomAndTopLine();
    int capitalTop = 0, capitalBottom = int(font->GetHeightWithoutDecenders());
    InkRows(font, 'H', &capitalTop, &capitalBottom);
    int descenderTop = 0, descenderBottom = 0;
    if (InkRows(font, 'g', &descenderTop, &descenderBottom) && descenderBottom > line)
        line = descenderBottom;
    const int gap = boxWidth / 3 > 3 ? boxWidth / 3 : 3;
    // Where the title is printed, from the box's top.
    const int fromBox = (boxHeight - (capitalBottom - capitalTop)) / 2 - capitalTop;
    m_BoxTop = fromBox < 0 ? -fromBox : 0;
    m_CaptionTop = m_BoxTop + fromBox;
    m_CaptionLeft = boxWidth + gap;
    const int boxBottom = m_BoxTop + boxHeight, lineBottom = m_CaptionTop + line + 1;
    SetSize(m_CaptionLeft + title, boxBottom > lineBottom ? boxBottom : lineBottom);
}

void CJCheckBox::SetTitle(const CJString& title) {
    CJWindow::SetTitle(title);
    FitToTitle(int(m_BoxSize), int(m_BoxSize));
}

void CJCheckBox::Pressed() {
    if (m_Value && m_pNextInGroup)
        return;                                         // a ring keeps its checked member
    const bool checked = m_Value == 0;
    PlayPressedSound();
    if (m_pBoundValue)
        *m_pBoundValue = checked;
    SetValue(checked ? 1u : 0u);
    PressedSilent();
}

void CJCheckBox::PlayPressedSound() { PlayButtonSwitchSound(); }

void CJCheckBox::Draw(COffsetClippedProxyFrame* frame) {
    if (m_pImage || m_pPressedImage || m_pFrameImage) {
        CJButton::Draw(frame);
        return;
    }
    const CFadedBlits faded(!IsEnabledRecursive());
    DrawBackground(frame);
    if (m_MouseButtonHeld && m_MouseOver) {
        DrawDownButton(frame, 0, m_BoxTop);
    } else if (m_Value) {
        DrawDownButton(frame, 0, m_BoxTop);
        DrawCheckIndicator(frame, 0, m_BoxTop);
    } else if (m_MouseOver) {
        DrawHoverButton(frame, 0, m_BoxTop);
    } else {
        DrawUpButton(frame, 0, m_BoxTop);
    }
    m_PressedFlash = 0;
    CJWindow::Draw(frame);
}

void CJCheckBox::DrawBackground(COffsetClippedProxyFrame* frame) {
    DrawTitle(frame, m_CaptionLeft, m_CaptionTop, kJustifyLeft);
}

void CJCheckBox::DrawPlainBox(COffsetClippedProxyFrame* frame, long x, long y) {
    const int32_t left = static_cast<int32_t>(x), top = static_cast<int32_t>(y), side = static_cast<int32_t>(m_BoxSize);
    const CRect box(left, top, left + side, top + side);
    Box3DShade(GetFont(), frame, &box, m_HighlightColor, m_ShadowColor, kShadeSunk, 15, kShadeStrong);
}

void CJCheckBox::DrawDownButton(COffsetClippedProxyFrame* frame, long x, long y) { DrawPlainBox(frame, x, y); }
void CJCheckBox::DrawUpButton(COffsetClippedProxyFrame* frame, long x, long y) { DrawPlainBox(frame, x, y); }
void CJCheckBox::DrawHoverButton(COffsetClippedProxyFrame* frame, long x, long y) { DrawUpButton(frame, x, y); }

void CJCheckBox::DrawCheckIndicator(COffsetClippedProxyFrame* frame, long x, long y) {
    const int32_t size = int32_t(m_BoxSize);
    const int32_t left = int32_t(x), top = int32_t(y);
    frame->Line(left + 1, top + 1, left + size - 2, top + size - 2, m_ForegroundColor);
    frame->Line(left + size - 2, top + 1, left + 1, top + size - 2, m_ForegroundColor);
}

// ---- The image check box ---------------------------------------------------------------------------

CJImageCheckBox::CJImageCheckBox(const CJWindow* parent) : CJCheckBox(parent) {
    ClearImages();
}

CJImageCheckBox::CJImageCheckBox(const CJWindow* parent, const CJString& title, CJButton* group)
    : CJCheckBox(parent, title, group) {
    ClearImages();
}

void CJImageCheckBox::ClearImages() {
    m_pPressImage = m_pHoverImage = m_pDisableImage = m_pDefaultImage = m_pCheckImage = nullptr;
    m_pBackgroundDefaultImage = m_pBackgroundPressImage = nullptr;
}

void CJImageCheckBox::DrawDownButton(COffsetClippedProxyFrame* frame, long x, long y) {
    if (m_pPressImage)
        Surface(frame)->Blit(m_pPressImage, int32_t(x), int32_t(y), &BlitTrans);
    else
        DrawPlainBox(frame, x, y);
}

void CJImageCheckBox::DrawUpButton(COffsetClippedProxyFrame* frame, long x, long y) {
    if (m_pDefaultImage)
        Surface(frame)->Blit(m_pDefaultImage, int32_t(x), int32_t(y), &BlitTrans);
    else
        DrawPlainBox(frame, x, y);
}

void CJImageCheckBox::DrawHoverButton(COffsetClippedProxyFrame* frame, long x, long y) {
    if (m_pHoverImage)
        Surface(frame)->Blit(m_pHoverImage, int32_t(x), int32_t(y), &BlitTrans);
    else
        DrawUpButton(frame, x, y);
}

void CJImageCheckBox::DrawCheckIndicator(COffsetClippedProxyFrame* frame, long x, long y) {
    if (m_pCheckImage)
        Surface(frame)->Blit(m_pCheckImage, int32_t(x), int32_t(y), &BlitTrans);
    else
        CJCheckBox::DrawCheckIndicator(frame, x, y);
}

void CJImageCheckBox::DrawBackground(COffsetClippedProxyFrame* frame) {
    if (m_pBackgroundDefaultImage) {
        CFrame* background = m_Value && m_pBackgroundPressImage ? m_pBackgroundPressImage : m_pBackgroundDefaultImage;
        Surface(frame)->Blit(background, 0, 0, &BlitTrans);
    }
    CJCheckBox::DrawBackground(frame);
}

void CJImageCheckBox::AdjustSize() {
    int width = 0, height = 0;
    CFrame* const images[5] = {m_pPressImage, m_pHoverImage, m_pDisableImage, m_pDefaultImage, m_pCheckImage};
    for (CFrame* image : images) {
        if (!image)
            continue;
        if (int(image->GetWidth()) > width)
            width = int(image->GetWidth());
        if (int(image->GetHeight()) > height)
            height = int(image->GetHeight());
    }
    m_BoxSize = uint32_t(width);
    // The title beside the largest image as beside a drawn box.
    FitToTitle(width, height);
}
