#pragma once
// The colour picker: a small framed window titled "Color" in which a colour is
// picked by hue (left to right) and saturation (top to bottom) in a gradient
// at the brightness of a slider (HSL lightness, 0.5 giving the full colours),
// with the three numbers above and a swatch of the pick beside. The colour row
// opens it modal, bound to the colour being edited: every pick in the gradient
// is written straight into that colour; the slider alone writes nothing.

#include "images/Color.h"
#include "windows/FrameWindow.h"
#include "windows/JWindow.h"

class CCommand;
class CFrame;
class CJSlider;
class CJStatic;

// Every hue and saturation at one brightness, as a 256 x 128 image at the
// default graphic depth; a left drag inside picks the point under the pointer
// and tells the parent (value changed).
class CHueGradientControl : public CJWindow {
public:
    enum : int { kWidth = 256, kHeight = 128 };

    explicit                CHueGradientControl(const CJWindow* parent);   // rendered at brightness 0.5
                            ~CHueGradientControl() override;            // the image with it

    void                    Draw(COffsetClippedProxyFrame* frame) override;     // the image, boxed in the shadow colour
    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;  // left, inside: a pick
    CSequence*              GetMouseCursor(const CPoint* position) override;    // "Set XY Cursor"

    using CJWindow::SetValue;
    void                    SetValue(float hue, float saturation);      // stored; the image is kept
    void                    SetBrightnessValue(float brightness);       // rendered again only when it changed
    float                   GetHueValue() const         { return m_Hue; }           // degrees, 0 ... 360
    float                   GetSaturationValue() const  { return m_Saturation; }    // 0 ... 1
    float                   GetBrightnessValue() const  { return m_Brightness; }    // 0 ... 1
    void                    RenderColorSelectionFrame();

    const CFrame*           GetImage() const            { return m_pImage; }
    bool                    GetShowGradient() const     { return m_ShowGradient; }
    void                    SetShowGradient(bool show)  { m_ShowGradient = show; }

private:
    CFrame*                 m_pImage;                   // owned
    float                   m_Hue;
    float                   m_Saturation;
    float                   m_Brightness;
    bool                    m_ShowGradient;
};

// The picked colour, filled and boxed in the window's shadow colour.
class CSelectedColorControl : public CJWindow {
public:
    explicit                CSelectedColorControl(const CJWindow* parent);  // white, 20 x 20

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    void                    SetColor(const CColor& colour)      { m_Color = colour; }
    const CColor&           GetColor() const                    { return m_Color; }

private:
    CColor                  m_Color;
};

class CColorPickerWindow : public CJFrameWindow {
public:
    enum : unsigned int { kBrightnessSteps = 128 };     // the slider's positions 0 ... 128, 64 the middle

    explicit                CColorPickerWindow(const CJWindow* parent);
                            ~CColorPickerWindow() override;     // the pick command with it

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    CColor                  GetColor() const;           // of the gradient's hue, saturation, brightness; alpha 255
    void                    SetColor(const CColor& colour);     // the swatch only
    void                    BindToData(CColor* colour);         // not owned; shown in the swatch
    void                    SetPickCommand(CCommand* command);  // owned; run after each pick is written
    using CJFrameWindow::SetValue;
    void                    SetValue(float hue, float saturation);      // the gradient and the two numbers
    void                    SetBrightnessValue(float brightness);       // the gradient and its number

    CColor*                 GetBoundColor() const               { return m_pBoundColor; }
    CSelectedColorControl*  GetSwatch() const                   { return m_pSwatch; }
    CHueGradientControl*    GetGradient() const                 { return m_pGradient; }
    CJSlider*               GetBrightnessSlider() const         { return m_pBrightnessSlider; }
    CJStatic*               GetHueNumber() const                { return m_pHueNumber; }
    CJStatic*               GetSaturationNumber() const         { return m_pSaturationNumber; }
    CJStatic*               GetBrightnessNumber() const         { return m_pBrightnessNumber; }

private:
    CJStatic*               m_pHueNumber;
    CJStatic*               m_pSaturationNumber;
    CJStatic*               m_pBrightnessNumber;
    CJSlider*               m_pBrightnessSlider;
    CHueGradientControl*    m_pGradient;
    CSelectedColorControl*  m_pSwatch;
    CColor*                 m_pBoundColor;              // may be null
    CCommand*               m_pPickCommand;             // owned; may be null
};
