/*
 * Builds the video options dialog: two solid pages of labels and read-only text, shown in a tab
 * control with a Done button placed below it. The brightness slider maps 1.0 to 1.5 onto 0 to 100.
 * Each move writes the value to the config file, applies it as the screen's gamma and sends a
 * message to the game. The pixel-format row exists only on 16-bit screens, so the Back Buffers
 * placement and UpdateColorFormat both test for it. Derived dialogs use the protected pointers and
 * re-place Done after adding their controls.
 */
#include "windows/VideoOptions.h"

#include <cstdio>

#include "foundation/LocalizedText.h"
#include "foundation/Settings.h"
#include "framework/EngineMessages.h"
#include "framework/GameBase.h"
#include "windows/Button.h"
#include "windows/Slider.h"
#include "windows/SolidWindow.h"
#include "windows/Static.h"
#include "windows/TabControl.h"

CTranslatedJString ConfigureVideoString("Configure Video");
CTranslatedJString GeneralString("General");
CTranslatedJString InfoString("Info");
CTranslatedJString BrightnessString("   Brightness:");
CTranslatedJString PixelFormatString("Pixel Format:");
CTranslatedJString BackBuffersString("Back Buffers:");
CTranslatedJString VideoMemoryString("In Video memory");
CTranslatedJString SystemMemoryString("In System memory");
CTranslatedJString DoneString(" Done ");
// Kept for the translators; no window shows them.
CTranslatedJString ColorsString("Colors:");
CTranslatedJString ResolutionString("Resolution:");
CTranslatedJString NumberOfColorsChangeString("Number of Colors Change");
CTranslatedJString NumberOfColorsChangeMessageString(
    "The change to the number of colors will not take\neffect until next time the game is restarted.");
CTranslatedJString FixColorsString("Fix Colors");

namespace {

enum : unsigned int { kBrightnessTop = 100, kRightJustified = 2 };

} // namespace

int CVideoOptions::BrightnessToSlider(float brightness) {
    // Example: 1.25 gives 0.25 x 100 x 2 = 50, and 1.5 gives 100. The int cast truncates toward
    // zero, so values just under 1.0 give 0 rather than -1.
    return int((brightness - 1.0f) * 100.0f * 2.0f);
}

// A brightness stored by hand outside 1.0 ... 1.5 shows at the slider's
// nearest end; the stored value stays until the slider moves.
unsigned int CVideoOptions::ShownSliderPosition(float brightness) {
    const int slider = BrightnessToSlider(brightness);
    // Example: 1.7 gives 140, shown as 100; 0.5 gives -100, shown as 0.
    return slider < 0 ? 0u : slider > int(kBrightnessTop) ? kBrightnessTop : unsigned(slider);
}

float CVideoOptions::SliderToBrightness(unsigned int slider) {
    // The inverse mapping: 50 gives 1.25 and 100 gives 1.5.
    return float(slider) * 0.005f + 1.0f;
}

CVideoOptions::CVideoOptions(const CJWindow* parent)
    : CMenuWindow(parent, CJString(ConfigureVideoString)),
      m_pBrightnessLabel(nullptr), m_pBrightnessSlider(nullptr), m_pTabControl(nullptr), m_pGeneralPage(nullptr),
      m_pInfoPage(nullptr), m_pBackBuffersLabel(nullptr), m_pBackBuffersText(nullptr), m_pPixelFormatLabel(nullptr),
      m_pPixelFormatText(nullptr), m_pDoneButton(nullptr) {
    // The single screen frame supplies the gamma, the bit depth, the back-buffer count and the
    // memory kind read below.
    CScreenFrame* screen = CScreenFrame::Instance();

    m_pGeneralPage = new CJSolidWindow(this, CJString(GeneralString));
    m_pInfoPage = new CJSolidWindow(this, CJString(InfoString));

    m_pBrightnessLabel = new CJStatic(this, CJString(BrightnessString));
    m_pGeneralPage->AddChild(m_pBrightnessLabel, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pBrightnessLabel->SetJustification(kRightJustified);
    m_pBrightnessSlider = new CJSlider(this, kBrightnessTop + 1, 0);
    m_pGeneralPage->AddChild(m_pBrightnessSlider, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // kDoNotNotifyParent keeps this first position from reaching ParentNotify, so opening the
    // dialog does not write the brightness back or change the gamma.
    m_pBrightnessSlider->SetValue(ShownSliderPosition(screen->GetGammaCorrection()), kDoNotNotifyParent);

    if (screen->GetBitDepth() == 16) {
        m_pPixelFormatLabel = new CJStatic(this, CJString(PixelFormatString));
        m_pInfoPage->AddChild(m_pPixelFormatLabel, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
        m_pPixelFormatLabel->SetJustification(kRightJustified);
        m_pPixelFormatText = new CJStatic(this, "xxxxxxxxx");     // sizes the text for the longest form
        m_pInfoPage->AddChild(m_pPixelFormatText, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
        // Replaces the placeholder text, which has already sized the control, with the real
        // format.
        UpdateColorFormat();
    }

    m_pBrightnessSlider->SetWidth(m_pBrightnessLabel->GetWidth());

    m_pBackBuffersLabel = new CJStatic(this, CJString(BackBuffersString));
    // When the pixel-format row exists, Back Buffers goes under its label, right-aligned with it;
    // otherwise it starts the Info page at the top-left.
    if (m_pPixelFormatLabel)
        m_pInfoPage->AddChild(m_pBackBuffersLabel, kWinPosBelowRightAligned, m_pPixelFormatLabel, kNoCoordinate,
                              kNoCoordinate, 0);
    else
        m_pInfoPage->AddChild(m_pBackBuffersLabel, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pBackBuffersLabel->SetJustification(kRightJustified);

    char count[16];
    // Example: two buffers in video memory read "2 In Video memory". Any unsigned count plus the
    // space and terminator fits in the 16 bytes.
    snprintf(count, sizeof(count), "%u ", unsigned(screen->GetBackBufferCount()));
    CJString buffers(count);
    buffers += screen->IsInVideoMemory() ? CJString(VideoMemoryString) : CJString(SystemMemoryString);
    m_pBackBuffersText = new CJStatic(this, buffers);
    m_pInfoPage->AddChild(m_pBackBuffersText, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);

    m_pTabControl = new CJTabControl(this);
    m_pInfoPage->AutoAssignHotKeys();
    // AddPage makes each new page current, so Info is current after these two calls;
    // ActivatePage(0) brings General back silently.
    m_pTabControl->AddPage(m_pGeneralPage);
    m_pTabControl->AddPage(m_pInfoPage);
    m_pTabControl->ActivatePage(0);
    AddChild(m_pTabControl, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);

    m_pDoneButton = new CJButton(this, CJString(DoneString), nullptr);
    // Previous here means the tab control, the child added last, so Done sits centred below it.
    AddChild(m_pDoneButton, kWinPosBelowPreviousCentered, nullptr, 0, 6, 0);
    // Done is both the default and the cancel button, so Enter and Escape both reach ParentNotify
    // as its activation.
    SetDefaultButton(m_pDoneButton);
    SetCancelButton(m_pDoneButton);
    AutoAssignHotKeys();
}

CVideoOptions::~CVideoOptions() {}

void CVideoOptions::UpdateColorFormat() {
    // The pointer is null unless the screen was 16-bit at construction; the call then does
    // nothing.
    if (!m_pPixelFormatText)
        return;
    CJString text(CScreenFrame::Instance()->Is565() ? "565" : "555");
    // Example: a 565 screen with a nonzero "Use Legacy Color Mode" shows "565 Legacy Mode". A
    // missing key reads as 0.
    if (ReadINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), "Use Legacy Color Mode", 0))
        text += CJString(" Legacy Mode");
    m_pPixelFormatText->SetTitleJ(text);
}

void CVideoOptions::FixOkButtonPosition() {
    // Done's place was computed once, in the constructor. Controls added to a page later can
    // change the tab control's size, so Done is placed below it again.
    m_pDoneButton->Position(kWinPosBelowCentered, m_pTabControl, kNoCoordinate, kNoCoordinate, 0);
}

bool CVideoOptions::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Closing returns at once, without passing the activation to the base handler.
    if (message == kNotifyActivated && child == m_pDoneButton) {
        Close();                                        // nothing of the page is touched after
        return true;
    }
    // The slider value is mapped back to a brightness, stored under "Screen Brightness", applied
    // as the screen gamma and sent to the game when one exists. The message still goes on to the
    // base handler below.
    if (message == kNotifyValueChanged && child == m_pBrightnessSlider) {
        const float brightness = SliderToBrightness(m_pBrightnessSlider->GetValue());
        WriteINIFloat(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), "Screen Brightness", brightness);
        CScreenFrame::Instance()->SetGammaCorrection(brightness);
        CChangedGammaMessage changed(brightness);
        if (pTheGame)
            pTheGame->HandleMessage(&changed);
    }
    return CMenuWindow::ParentNotify(child, message);
}
