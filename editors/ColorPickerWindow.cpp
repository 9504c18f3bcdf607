/*
 * Picks a colour in HSL and renders the choice. The gradient control draws every hue (left to
 * right, 0 to 360 degrees) and saturation (top to bottom, 0 to 1) at one brightness into an image
 * it owns, and turns left drags into picks. The window lays out three numbers, the gradient, a
 * brightness slider and a swatch. A drag flows from the gradient through NotifyParent to the
 * window's ParentNotify, which updates the numbers, fills the swatch, writes the bound colour and
 * runs the pick command. The slider only re-renders the gradient and its number. GetColor always
 * reads the gradient's stored hue, saturation and brightness, never the swatch.
 */
#include "editors/ColorPickerWindow.h"

#include "drawing/BlitTypes.h"
#include "drawing/ProxyFrame.h"
#include "foundation/JString.h"
#include "framework/Command.h"
#include "images/Frame.h"
#include "images/Palette.h"
#include "windows/Slider.h"
#include "windows/Static.h"

namespace {

// The key under which LoadPosition restores the window's saved place.
const char kSettingsName[] = "ColorPickerWindow";

// A channel of 0 ... 1 as a byte, truncated. Single precision leaves a channel
// of 1 a hair short at some saturations (L + S - L * S), so a value within a
// thousandth of the next step counts as that step: white stays 255, 127.5
// still gives 127. Rounding past either end is pinned.
inline uint8_t ChannelByte(float value) {
    const float scaled = value * 255.0f + (1.0f / 1024.0f);
    // The negated test also sends zero, negatives and NaN to 0.
    if (!(scaled > 0.0f))
        return 0;
    // The cast truncates, so 254.7 gives 254; only 255 and above are pinned.
    return scaled >= 255.0f ? uint8_t(255) : uint8_t(scaled);
}

// A centred number showing "0", as wide as three digits and a space, so
// that the three numbers stand apart whatever they show.
CJStatic* NewNumber(const CJWindow* parent) {
    CJStatic* number = new CJStatic(parent, "000 ");
    // The title changes but the width measured from "000 " stays.
    number->SetTitleWithoutResizing(CJString("0"));
    number->SetJustification(1);
    return number;
}

// Truncates toward zero, so 0.5 * 255 = 127.5 shows "127".
CJString WholeNumber(float value) {
    CJString text;
    text << int(value);
    return text;
}

} // namespace

// ---- The gradient ---------------------------------------------------------------------------------

CHueGradientControl::CHueGradientControl(const CJWindow* parent)
    : CJWindow(parent, "~CHueGradientControl"),
      m_pImage(new CFrame),
      m_Hue(0.0f),
      m_Saturation(0.0f),
      m_Brightness(0.5f),
      m_ShowGradient(true) {
    // The image must exist at its full size before the first render; the initial 0.5 brightness
    // gives the full colours.
    m_pImage->Initialize(kWidth, kHeight, CFrame::GetDefaultGraphicBitDepth());
    RenderColorSelectionFrame();
    SetSize(kWidth, kHeight);
}

CHueGradientControl::~CHueGradientControl() {
    delete m_pImage;
}

void CHueGradientControl::SetValue(float hue, float saturation) {
    m_Hue = hue;
    m_Saturation = saturation;
}

void CHueGradientControl::SetBrightnessValue(float brightness) {
    // Equal brightness skips re-rendering all 256 x 128 pixels.
    if (brightness == m_Brightness)
        return;
    m_Brightness = brightness;
    RenderColorSelectionFrame();
}

void CHueGradientControl::RenderColorSelectionFrame() {
    const uint32_t width = m_pImage->GetWidth(), height = m_pImage->GetHeight();
    if (!width || !height)
        return;
    const uint32_t depth = m_pImage->GetBitDepth();
    // Steps of 1/(n-1) let the last column reach exactly 360 degrees and the last row saturation
    // 1: x = 255 gives 255/255 * 360. A single column or row gets step 0.
    const float hueStep = width > 1 ? 1.0f / float(width - 1) : 0.0f;
    const float saturationStep = height > 1 ? 1.0f / float(height - 1) : 0.0f;
    for (uint32_t y = 0; y < height; ++y) {
        const float saturation = float(y) * saturationStep;
        // Row y starts at its Y-table entry, counted in pixels, times the bytes per pixel.
        uint8_t* row = m_pImage->GetBuffer() + m_pImage->GetYTable()[y] * m_pImage->GetBytesPerPixel();
        for (uint32_t x = 0; x < width; ++x) {
            const float hue = float(x) * hueStep * 360.0f;
            float red, green, blue;
            HSL_to_RGB(hue, saturation, m_Brightness, &red, &green, &blue);
            const uint8_t r = ChannelByte(red), g = ChannelByte(green), b = ChannelByte(blue);
            // 32- and 24-bit pixels are written straight into the buffer, 32-bit ones fully
            // opaque. Other depths go through PSet.
            switch (depth) {
            case 32: {
                Pixel32* pixel = reinterpret_cast<Pixel32*>(row) + x;
                pixel->blue = b;
                pixel->green = g;
                pixel->red = r;
                pixel->alpha = 255;
                break;
            }
            case 24: {
                Pixel24* pixel = reinterpret_cast<Pixel24*>(row) + x;
                pixel->blue = b;
                pixel->green = g;
                pixel->red = r;
                break;
            }
            default:
                // 16 and 8 bits: the colour's own conversion (a palette search at 8).
                m_pImage->PSet(int32_t(x), int32_t(y), CColor(r, g, b, 255));
                break;
            }
        }
    }
    // The pixels were written through the raw buffer, so the frame is told its data changed.
    m_pImage->NoteDataChanged();
}

void CHueGradientControl::Draw(COffsetClippedProxyFrame* frame) {
    if (m_ShowGradient) {
        CRect source(0, 0, int32_t(m_pImage->GetWidth()), int32_t(m_pImage->GetHeight()));
        CRect target = source;
        // Source and target are the same rectangle, so the image is drawn unscaled at the
        // control's origin. The box comes after it, on top.
        frame->Blit(m_pImage, &source, &target, &BlitNormal);
    }
    frame->Box(0, 0, GetWidth(), GetHeight(), GetShadowColor());
}

bool CHueGradientControl::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    // Only left-button drags inside the control's screen rectangle pick. Everything else goes to
    // the base class.
    if (!(buttons & (1u << kMouseButtonLeft)) || !m_ScreenRect.PtInRect(position))
        return CJWindow::MouseDragged(position, delta, buttons, cursor);
    // Hue is measured against the full width and saturation against the full height: 128 px right
    // of the left edge of 256 gives 180 degrees, and 64 px down of 128 gives 0.5.
    const float hue = float(position->x - m_ScreenRect.left) / float(GetWidth()) * 360.0f;
    const float saturation = float(position->y - m_ScreenRect.top) / float(GetHeight());
    SetValue(hue, saturation);
    // The new values are stored first, so the parent reads them through the getters.
    NotifyParent(kNotifyValueChanged);
    // The caller may pass no cursor slot.
    if (cursor)
        *cursor = GetStandardCursor(kCursorMoving);
    return true;
}

CSequence* CHueGradientControl::GetMouseCursor(const CPoint*) {
    return GetStandardCursor(kCursorSetXY);
}

// ---- The swatch -----------------------------------------------------------------------------------

CSelectedColorControl::CSelectedColorControl(const CJWindow* parent)
    : CJWindow(parent, "~CSelectedColorControl"), m_Color(255, 255, 255, 255) {
    SetSize(20, 20);
}

void CSelectedColorControl::Draw(COffsetClippedProxyFrame* frame) {
    CRect whole(0, 0, GetWidth(), GetHeight());
    frame->FillBox(&whole, m_Color);
    frame->Box(&whole, GetShadowColor());
}

// ---- The window -----------------------------------------------------------------------------------

CColorPickerWindow::CColorPickerWindow(const CJWindow* parent)
    : CJFrameWindow(parent, CJString("Color")),
      m_pHueNumber(nullptr),
      m_pSaturationNumber(nullptr),
      m_pBrightnessNumber(nullptr),
      m_pBrightnessSlider(nullptr),
      m_pGradient(nullptr),
      m_pSwatch(nullptr),
      m_pBoundColor(nullptr),
      m_pPickCommand(nullptr) {
    AddCloseButton();

    m_pHueNumber = NewNumber(this);
    AddChild(m_pHueNumber, kWinPosTopLeft);
    m_pSaturationNumber = NewNumber(this);
    AddChild(m_pSaturationNumber, kWinPosRightOfPrevious);
    m_pBrightnessNumber = NewNumber(this);
    AddChild(m_pBrightnessNumber, kWinPosRightOfPrevious);

    m_pGradient = new CHueGradientControl(this);
    AddChild(m_pGradient, kWinPosBelow, m_pHueNumber);

    // One position more than the steps, so that both 0 and full brightness can be reached.
    m_pBrightnessSlider = new CJSlider(this, kBrightnessSteps + 1, 0);
    // Position 64 of 128 matches the gradient's starting brightness of 0.5. It is set silently so
    // that ParentNotify does not run before the window is complete.
    m_pBrightnessSlider->SetValue(kBrightnessSteps / 2, kDoNotNotifyParent);
    AddChild(m_pBrightnessSlider, kWinPosBelowPrevious);

    m_pSwatch = new CSelectedColorControl(this);
    AddChild(m_pSwatch, kWinPosRightOf, m_pGradient);
    // At hue 0, saturation 0 and brightness 0.5 the HSL colour is a grey of 0.5, so the swatch
    // starts at 127 in each channel.
    m_pSwatch->SetColor(GetColor());

    CJStatic* drag = new CJStatic(this, "Drag ");
    AddChild(drag, kWinPosBelow, m_pBrightnessSlider);

    // Only the hue number gives up the centred justification that NewNumber set.
    m_pHueNumber->SetJustification(0);
    // The brightness number shows the slider's brightness from the start.
    m_pBrightnessNumber->SetTitle(WholeNumber(m_pGradient->GetBrightnessValue() * 255.0f));

    // Starts flush with the right edge of a 640-pixel width. A saved position, if any, then
    // replaces this.
    SetXYPos(640 - GetWidth(), 0);
    LoadPosition(kSettingsName, false);
}

CColorPickerWindow::~CColorPickerWindow() {
    delete m_pPickCommand;
}

void CColorPickerWindow::SetPickCommand(CCommand* command) {
    // Handing in the same pointer again keeps it. Handing in null deletes the current command.
    if (command != m_pPickCommand)
        delete m_pPickCommand;
    m_pPickCommand = command;
}

CColor CColorPickerWindow::GetColor() const {
    float red, green, blue;
    HSL_to_RGB(m_pGradient->GetHueValue(), m_pGradient->GetSaturationValue(), m_pGradient->GetBrightnessValue(),
               &red, &green, &blue);
    return CColor(ChannelByte(red), ChannelByte(green), ChannelByte(blue), 255);
}

void CColorPickerWindow::SetColor(const CColor& colour) {
    m_pSwatch->SetColor(colour);
}

// The gradient keeps its own values; only the swatch shows the bound colour. A null pointer
// unbinds, and then picks reach only the swatch and the command.
void CColorPickerWindow::BindToData(CColor* colour) {
    m_pBoundColor = colour;
    if (colour)
        SetColor(*colour);
}

void CColorPickerWindow::SetValue(float hue, float saturation) {
    m_pHueNumber->SetTitle(WholeNumber(hue));
    // Saturation is shown on a 0 to 255 scale and hue in whole degrees.
    m_pSaturationNumber->SetTitle(WholeNumber(saturation * 255.0f));
    m_pGradient->SetValue(hue, saturation);
}

void CColorPickerWindow::SetBrightnessValue(float brightness) {
    m_pGradient->SetBrightnessValue(brightness);
    m_pBrightnessNumber->SetTitle(WholeNumber(brightness * 255.0f));
}

bool CColorPickerWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message == kNotifyValueChanged && child) {
        if (child == m_pGradient) {
            SetValue(m_pGradient->GetHueValue(), m_pGradient->GetSaturationValue());
            const CColor colour = GetColor();
            m_pSwatch->SetColor(colour);
            if (m_pBoundColor)
                *m_pBoundColor = colour;
            if (m_pPickCommand)
                m_pPickCommand->Execute();
        } else if (child == m_pBrightnessSlider) {
            // The slider's position over 128: 64 gives 0.5 and 128 gives 1. The swatch and the
            // bound colour are left as they were.
            SetBrightnessValue(float(m_pBrightnessSlider->GetValue()) * (1.0f / float(kBrightnessSteps)));
        }
    }
    // Every message, handled or not, also reaches the frame window.
    return CJFrameWindow::ParentNotify(child, message);
}
