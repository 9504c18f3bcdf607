#pragma once
// Check boxes: a small sunken box with a cross, the title to its right with a
// clear gap and its capitals centred on the box, optionally bound to a boolean
// of its owner (read when made, written on each press). In a ring they act as
// radio buttons: a checked member stays checked when clicked. The image check
// box draws its box, cross and background from up to seven images, its title
// beside them as beside a drawn box.

#include <cstdint>

#include "windows/Button.h"

class CJCheckBox : public CJButton {
public:
    explicit                CJCheckBox(const CJWindow* parent);
                            CJCheckBox(const CJWindow* parent, const char* title, CJButton* group);
                            CJCheckBox(const CJWindow* parent, const CJString& title, CJButton* group);
                            CJCheckBox(const CJWindow* parent, const CJString& title, bool* boundValue,
                                       CJButton* group);
                            ~CJCheckBox() override {}

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    void                    SetTitle(const CJString& title) override;   // and sized again
    void                    Pressed() override;
    void                    PlayPressedSound() override;    // "UI/Button Switch.wav"
    bool                    IsAToggle() const override  { return true; }

    virtual void            DrawDownButton(COffsetClippedProxyFrame* frame, long x, long y);
    virtual void            DrawHoverButton(COffsetClippedProxyFrame* frame, long x, long y);
    virtual void            DrawUpButton(COffsetClippedProxyFrame* frame, long x, long y);
    virtual void            DrawCheckIndicator(COffsetClippedProxyFrame* frame, long x, long y);
    virtual void            DrawBackground(COffsetClippedProxyFrame* frame);    // the title

    uint32_t                GetBoxSize() const          { return m_BoxSize; }
    bool*                   GetBoundValue() const       { return m_pBoundValue; }
    int                     GetBoxTop() const           { return m_BoxTop; }
    int                     GetCaptionLeft() const      { return m_CaptionLeft; }
    int                     GetCaptionTop() const       { return m_CaptionTop; }    // where the title is printed

protected:
    void                    Construct(bool* boundValue);
    void                    FitToTitle(int boxWidth, int boxHeight);
    void                    DrawPlainBox(COffsetClippedProxyFrame* frame, long x, long y);

    bool*                   m_pBoundValue;              // not owned; may be null
    uint32_t                m_BoxSize;                  // the box's side in pixels
    int                     m_BoxTop;                   // the box's and the title's places in the control
    int                     m_CaptionLeft;
    int                     m_CaptionTop;
};

class CJImageCheckBox : public CJCheckBox {
public:
    explicit                CJImageCheckBox(const CJWindow* parent);
                            CJImageCheckBox(const CJWindow* parent, const CJString& title, CJButton* group);
                            ~CJImageCheckBox() override {}

    void                    DrawDownButton(COffsetClippedProxyFrame* frame, long x, long y) override;
    void                    DrawHoverButton(COffsetClippedProxyFrame* frame, long x, long y) override;
    void                    DrawUpButton(COffsetClippedProxyFrame* frame, long x, long y) override;
    void                    DrawCheckIndicator(COffsetClippedProxyFrame* frame, long x, long y) override;
    void                    DrawBackground(COffsetClippedProxyFrame* frame) override;
    virtual void            AdjustSize();               // the box from the largest image, the title beside

    // Each of the first five stores its image and fits the size; the backgrounds only store.
    void                    SetPressImage(CFrame* image)        { m_pPressImage = image; AdjustSize(); }
    void                    SetHoverImage(CFrame* image)        { m_pHoverImage = image; AdjustSize(); }
    void                    SetDisableImage(CFrame* image)      { m_pDisableImage = image; AdjustSize(); }
    void                    SetDefaultImage(CFrame* image)      { m_pDefaultImage = image; AdjustSize(); }
    void                    SetCheckImage(CFrame* image)        { m_pCheckImage = image; AdjustSize(); }
    void                    SetBackgroundDefaultImage(CFrame* image)    { m_pBackgroundDefaultImage = image; }
    void                    SetBackgroundPressImage(CFrame* image)      { m_pBackgroundPressImage = image; }

private:
    void                    ClearImages();

    CFrame*                 m_pPressImage;              // not owned, each
    CFrame*                 m_pHoverImage;
    CFrame*                 m_pDisableImage;
    CFrame*                 m_pDefaultImage;
    CFrame*                 m_pCheckImage;
    CFrame*                 m_pBackgroundDefaultImage;
    CFrame*                 m_pBackgroundPressImage;
};
