#pragma once
// The video options page "Configure Video": a "General" tab with the screen
// brightness slider and an "Info" tab with the pixel format (16-bit screens
// only) and the back buffers, and " Done " below, which Enter and Escape
// press. A moved slider sets and stores the brightness at once. The game's
// own page derives from it, adds controls to the General page and then calls
// FixOkButtonPosition. The start-up settings and the resolution operations of
// the drawing layer (CVideoSettings) are offered here under this class's name.

#include <cstdint>

#include "drawing/ScreenFrame.h"
#include "windows/MenuWindow.h"

class CJButton;
class CJSlider;
class CJSolidWindow;
class CJStatic;
class CJTabControl;

class CVideoOptions : public CMenuWindow {
public:
    explicit                CVideoOptions(const CJWindow* parent);
                            ~CVideoOptions() override;

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    void                    UpdateColorFormat();        // "565" or "555", and " Legacy Mode"
    void                    FixOkButtonPosition();      // Done below the tab control again

    // The slider's position for a brightness, and back: 1.0 ... 1.5 onto 0 ... 100.
    static int              BrightnessToSlider(float brightness);  // truncated; not clamped
    static unsigned int     ShownSliderPosition(float brightness); // clamped to the slider's ends
    static float            SliderToBrightness(unsigned int slider);

    // The drawing layer's start-up settings and resolution operations.
    static void             Init(uint32_t width, uint32_t height, uint32_t depth)
                                { CVideoSettings::Init(width, height, depth); }
    static bool             SetResolution(uint32_t width, uint32_t height, uint32_t depth)
                                { return CVideoSettings::SetResolution(width, height, depth); }
    static void             ChangeResolution(uint32_t width, uint32_t height)
                                { CVideoSettings::ChangeResolution(width, height); }
    static void             IncreaseResolution()        { CVideoSettings::IncreaseResolution(); }
    static void             DecreaseResolution()        { CVideoSettings::DecreaseResolution(); }
    static void             Force640x480()              { CVideoSettings::Force640x480(); }
    static inline uint32_t& DesiredBitDepth = CVideoSettings::DesiredBitDepth;

    CJStatic*               GetBrightnessLabel() const  { return m_pBrightnessLabel; }
    CJSlider*               GetBrightnessSlider() const { return m_pBrightnessSlider; }
    CJTabControl*           GetTabControl() const       { return m_pTabControl; }
    CJSolidWindow*          GetGeneralPage() const      { return m_pGeneralPage; }
    CJSolidWindow*          GetInfoPage() const         { return m_pInfoPage; }
    CJStatic*               GetBackBuffersLabel() const { return m_pBackBuffersLabel; }
    CJStatic*               GetBackBuffersText() const  { return m_pBackBuffersText; }
    CJStatic*               GetPixelFormatLabel() const { return m_pPixelFormatLabel; }   // null but at 16 bits
    CJStatic*               GetPixelFormatText() const  { return m_pPixelFormatText; }
    CJButton*               GetDoneButton() const       { return m_pDoneButton; }

protected:
    CJStatic*               m_pBrightnessLabel;         // children of the window tree, each
    CJSlider*               m_pBrightnessSlider;
    CJTabControl*           m_pTabControl;
    CJSolidWindow*          m_pGeneralPage;
    CJSolidWindow*          m_pInfoPage;
    CJStatic*               m_pBackBuffersLabel;
    CJStatic*               m_pBackBuffersText;
    CJStatic*               m_pPixelFormatLabel;        // 16-bit screens only
    CJStatic*               m_pPixelFormatText;
    CJButton*               m_pDoneButton;
};
