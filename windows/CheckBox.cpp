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
    SetAlwaysFramed(false);
    CFont* font = GetFont();
    m_BoxSize = font ? font->GetHeightWithoutDecenders() + 2 : 2;
    FitToTitle(int(m_BoxSize), int(m_BoxSize));
    if (m_pBoundValue)
        SetValue(*m_pBoundValue ? 1u : 0u);
}

// The box left of the title: as wide as both and one more, as high as the
// taller of the box and a line.
void CJCheckBox::FitToTitle(int boxWidth, int boxHeight) {
    CFont* font = GetFont();
    if (!font)
        return;
    const int title = int(m_Title.IsEmpty() ? font->GetWidth("XXX") : font->GetWidth(m_Title));
    const int line = font->GetHeightBetweenBottomAndTopLine() + 2;
    SetSize(title + boxWidth + 1, boxHeight > line ? boxHeight : line);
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
        DrawDownButton(frame, 0, 0);
    } else if (m_Value) {
        DrawDownButton(frame, 0, 0);
        DrawCheckIndicator(frame, 0, 0);
    } else if (m_MouseOver) {
        DrawHoverButton(frame, 0, 0);
    } else {
        DrawUpButton(frame, 0, 0);
    }
    m_PressedFlash = 0;
    CJWindow::Draw(frame);
}

void CJCheckBox::DrawBackground(COffsetClippedProxyFrame* frame) {
    DrawTitle(frame, int(m_BoxSize), 1, kJustifyLeft);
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
    CFont* font = GetFont();
    const int title = font ? int(m_Title.IsEmpty() ? font->GetWidth("XXX") : font->GetWidth(m_Title)) : 0;
    SetSize(width + title + 1, height);
}
