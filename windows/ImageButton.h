#pragma once
// The button drawn wholly from up to four images chosen by its state: the
// press image while held under the mouse, flashed or checked, the hover image
// under the mouse, the disable image while disabled and the default image
// otherwise. A missing image falls back to the default one; with neither the
// button draws as a plain button. It shows no focus frame.

#include <cstdint>

#include "windows/Button.h"

class CJImageButton : public CJButton {
public:
    enum : uint32_t { kPressImage = 0, kHoverImage = 1, kDisableImage = 2, kDefaultImage = 3 };

    explicit                CJImageButton(const CJWindow* parent);
                            CJImageButton(const CJWindow* parent, const CJString& title, CJButton* group);
                            ~CJImageButton() override {}

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    void                    DrawFocusRect(COffsetClippedProxyFrame*, const CColor&) override {}

    virtual void            SelectImage(unsigned int index)     { m_ImageIndex = index; }
    virtual void            AdjustSize();               // the largest of the size and the four images
    virtual void            DrawButtonFrame(COffsetClippedProxyFrame* frame, CFrame* image, int x, int y);

    void                    ChooseImage();              // the image of the current state
    // Each stores its image and fits the size.
    void                    SetPressImage(CFrame* image)        { m_pPressImage = image; AdjustSize(); }
    void                    SetHoverImage(CFrame* image)        { m_pHoverImage = image; AdjustSize(); }
    void                    SetDisableImage(CFrame* image)      { m_pDisableImage = image; AdjustSize(); }
    void                    SetDefaultImage(CFrame* image)      { m_pDefaultImage = image; AdjustSize(); }
    CFrame*                 GetPressImage() const       { return m_pPressImage; }
    CFrame*                 GetHoverImage() const       { return m_pHoverImage; }
    CFrame*                 GetDisableImage() const     { return m_pDisableImage; }
    CFrame*                 GetDefaultImage() const     { return m_pDefaultImage; }
    uint32_t                GetImageIndex() const       { return m_ImageIndex; }
    CFrame*                 GetShownImage() const;      // what the next drawing shows; null: a plain button

private:
    void                    CommonStart();

    CFrame*                 m_pPressImage;              // not owned, each
    CFrame*                 m_pHoverImage;
    CFrame*                 m_pDisableImage;
    CFrame*                 m_pDefaultImage;
    uint32_t                m_ImageIndex;               // kPressImage ... kDefaultImage
};
