/*
 * Implements a button drawn from one of four images chosen by its state. ChooseImage maps enabled,
 * flash, hover, hold and value to an index. GetShownImage turns that index into an image, falling
 * back to the default one. Draw blits the chosen image centred and then draws the children, or
 * draws a plain button when there is no image. Each image setter calls AdjustSize, which makes the
 * button at least as large as its biggest image.
 */
#include "windows/ImageButton.h"

#include "drawing/BlitTypes.h"
#include "drawing/ProxyFrame.h"
#include "images/Frame.h"

CJImageButton::CJImageButton(const CJWindow* parent) : CJButton(parent) {
    CommonStart();
}

CJImageButton::CJImageButton(const CJWindow* parent, const CJString& title, CJButton* group)
    : CJButton(parent, title, group) {
    CommonStart();
}

void CJImageButton::CommonStart() {
    m_pPressImage = m_pHoverImage = m_pDisableImage = m_pDefaultImage = nullptr;
    m_ImageIndex = kDefaultImage;
    // Starting at 0 x 0 lets AdjustSize grow the button to exactly the size of the images set
    // later.
    SetSize(0, 0);
    SelectImage(kDefaultImage);
}

// The order of the checks decides which image wins. Disabled beats a flash, and a flash beats
// hover. A checked button (m_Value) shows the press image hovered or not. A flash lasts one choice
// only, since it is cleared as it is taken.
void CJImageButton::ChooseImage() {
    uint32_t index;
    if (!IsEnabledRecursive()) {
        m_PressedFlash = 0;
        index = kDisableImage;
    } else if (m_PressedFlash) {
        m_PressedFlash = 0;
        index = kPressImage;
    } else if (!m_MouseOver) {
        index = m_Value ? kPressImage : kDefaultImage;
    } else if (m_MouseButtonHeld) {
        index = kPressImage;
    } else {
        index = m_Value ? kPressImage : kHoverImage;
    }
    if (index != m_ImageIndex)
        SelectImage(index);
}

CFrame* CJImageButton::GetShownImage() const {
    CFrame* const images[4] = {m_pPressImage, m_pHoverImage, m_pDisableImage, m_pDefaultImage};
    // An index outside the four gives null, and a null slot falls back to the default image.
    CFrame* image = m_ImageIndex < 4 ? images[m_ImageIndex] : nullptr;
    return image ? image : m_pDefaultImage;
}

void CJImageButton::Draw(COffsetClippedProxyFrame* frame) {
    ChooseImage();
    CFrame* image = GetShownImage();
    if (!image) {
        CJButton::Draw(frame);
        return;
    }
    // The image is centred, e.g. a 20 x 20 image in a 30 x 24 button is drawn at (5, 2).
    DrawButtonFrame(frame, image, (GetWidth() - int(image->GetWidth())) / 2,
                    (GetHeight() - int(image->GetHeight())) / 2);
    CJWindow::Draw(frame);
}

void CJImageButton::DrawButtonFrame(COffsetClippedProxyFrame* frame, CFrame* image, int x, int y) {
    static_cast<CFrameInterface*>(frame)->Blit(image, x, y, &BlitNormal);
}

void CJImageButton::AdjustSize() {
    int width = GetWidth(), height = GetHeight();
    CFrame* const images[4] = {m_pPressImage, m_pHoverImage, m_pDisableImage, m_pDefaultImage};
    for (CFrame* image : images) {
        if (!image)
            continue;
        if (int(image->GetWidth()) > width)
            width = int(image->GetWidth());
        if (int(image->GetHeight()) > height)
            height = int(image->GetHeight());
    }
    // After a resize the index points at the default image again.
    m_ImageIndex = kDefaultImage;
    SetSize(width, height);
}
