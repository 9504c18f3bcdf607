/*
 * Scrolls the credits of a text file upward through a window. CCredits reads the file into lines,
 * each with its height: comment lines are skipped, FRAME: lines become pictures from the default
 * frame list, and all other lines become text. Draw places the lines by the performance-counter
 * time since the start, fades them near the top and bottom, and restarts once the last line has
 * left. CJCreditsControl owns a CCredits and draws it inset inside a sunk bevel, with its own
 * offset and clip. CCreditsWindow puts that control above a Done button that closes the window.
 */
#include "shell/Credits.h"

#include <cmath>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "foundation/File.h"
#include "foundation/LocalizedText.h"
#include "foundation/Platform.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "windows/Button.h"

namespace {

CTranslatedJString CreditsTitle("Credits", "the credits page's title");
CTranslatedJString DoneTitle(" DONE ", "closes the credits page");

const char kCommentPrefix[] = "//";
const char kFramePrefix[] = "FRAME:";
const float kScrollPixelsPerSecond = 20.0f;
const int32_t kLineGap = 2;                             // pixels between lines
const int32_t kControlWidthUnits = 320;
const int32_t kControlHeightUnits = 200;
const int32_t kControlInset = 2;                        // pixels between the bevel and the scroll
const int kDoneButtonGapUnits = 8;
const uint32_t kUnderlineLevel = 156;                   // the red or green of a heading's underline

bool BeginsWith(const CJString& text, const char* prefix) {
    // An empty prefix matches any text.
    for (uint32_t i = 0; prefix[i]; ++i)
        if (text.GetCharElse0(i) != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

double Now() {
    // The counter's ticks are not seconds; m_Speed is in pixels per tick to match.
    return double(GetPerformanceCounter());
}

} // namespace

// ---- CCredits ------------------------------------------------------------------------------------------

CCredits::CCredits(const char* fileName, CFont* font) : m_StartTime(0.0), m_pFont(font), m_Speed(0.0f) {
    // The speed must be set before Restart, which divides by it.
    SetScrollSpeed2(kScrollPixelsPerSecond);
    ReadFile(fileName);
    Restart();
}

void CCredits::ReadFile(const char* fileName) {
    CFile file;
    if (!fileName || !file.Open(fileName, kFileRead))
        return;
    // Without a font, text lines have height 0 and take up only the line gap.
    const uint32_t fontHeight = m_pFont ? m_pFont->GetHeight() : 0;
    CJString line;
    while (file.ReadLine(&line)) {
        if (BeginsWith(line, kCommentPrefix))
            continue;
        if (BeginsWith(line, kFramePrefix)) {
            // sizeof counts the terminator, so this skips exactly the six characters of "FRAME:".
            const CJString name = line.Mid(sizeof(kFramePrefix) - 1);
            const int found = DefaultFrameList.Find(name);
            CFrame* frame = found >= 0 ? DefaultFrameList.GetObject(uint32_t(found)) : nullptr;
            if (frame) {
                m_Lines.Add(CCreditLine(name, frame, frame->GetHeight()));
                continue;
            }
            m_Lines.Add(CCreditLine(name, nullptr, fontHeight));   // an unknown picture shows its name
            continue;
        }
        m_Lines.Add(CCreditLine(line, nullptr, fontHeight));
    }
}

void CCredits::SetScrollSpeed2(float pixelsPerSecond) {
    // Pixels per second become pixels per tick. With 1,000,000 ticks a second, 20 becomes 0.00002.
    m_Speed = pixelsPerSecond / float(GetPerformanceFrequency());
}

void CCredits::Restart() {
    // Without lines there is no first line to bring in: the scroll simply starts now.
    if (!m_Lines.GetCount() || m_Speed <= 0.0f) {
        m_StartTime = Now();
        return;
    }
    // The start is set back by the first line's height in ticks, so that line starts with its
    // bottom at the surface's bottom. A 16-pixel line then starts at y = height - 16.
    m_StartTime = Now() - double(m_Lines[0].GetHeight()) / double(m_Speed);
}

float CCredits::GetLineOpacity(int32_t y, int32_t bottom, int32_t height) {
    float opacity = 1.0f;
    // Lines fade across the top and bottom eighths of the height. With height 200, y = 10 gives
    // 10/25 = 0.4, and a bottom of 190 gives 1 - 15/25 = 0.4.
    if (y < height / 8)
        opacity = float(y) / (float(height) * 0.125f);
    else if (bottom > 7 * height / 8)
        opacity = 1.0f - (float(bottom) - 0.875f * float(height)) / (0.125f * float(height));
    // Negative results come out as 0 here, and so would a NaN.
    if (!(opacity > 0.0f))
        return 0.0f;
    return opacity > 1.0f ? 1.0f : opacity;
}

void CCredits::Draw(CFrameInterface* surface, const CRect*) {
    const uint32_t count = m_Lines.GetCount();
    if (!count || !surface)
        return;
    const int32_t width = int32_t(surface->GetWidth()), height = int32_t(surface->GetHeight());
    const int32_t cx = width / 2;
    // The scroll distance is rounded to the nearest whole pixel.
    const double offset = std::floor((Now() - m_StartTime) * double(m_Speed) + 0.5);
    int32_t y = height - int32_t(offset);
    // The fades are set on the two blit types the font and the pictures use;
    // whatever they held before comes back afterwards.
    const CBlitOpacityScope trans(&BlitTrans, 1.0f);
    const CBlitOpacityScope blackBias(&BlackBiasBlit, 1.0f);
    for (uint32_t i = 0; i < count; ++i) {
        // Lines lie in order downward, so once one starts below the surface, so does every later
        // one.
        if (y > height)
            return;                                     // this line and every later one are still below
        const CCreditLine& line = m_Lines[i];
        const int32_t bottom = y + int32_t(line.GetHeight());
        if (bottom >= 0) {
            const float opacity = GetLineOpacity(y, bottom, height);
            BlitTrans.SetOpacity(opacity);
            BlackBiasBlit.SetOpacity(opacity);
            if (CFrame* frame = line.GetFrame())
                surface->Blit(frame, cx - int32_t(frame->GetWidth()) / 2, y, &BlitTrans);
            else
                DrawTextLine(surface, line.GetText(), cx, y, opacity);
        } else if (i + 1 == count) {
            Restart();                                  // the last line has left the top
        }
        // The next line starts below this one plus the gap. This step runs for lines off the top
        // as well, so positions stay consistent.
        y = bottom + kLineGap;
    }
}

void CCredits::DrawTextLine(CFrameInterface* surface, const CJString& text, int32_t cx, int32_t y, float opacity) {
    if (!m_pFont)
        return;
    // The search for '~' starts at position 1, so a leading '~' does not split the line. The part
    // before the split is right-justified up to the centre and the rest is left-justified from it.
    const int32_t columns = text.FindCharacter('~', 1);
    if (columns > 0) {
        m_pFont->Print(surface, cx, y, text.Mid(0, uint32_t(columns)), kJustifyRight);
        m_pFont->Print(surface, cx, y, text.Mid(uint32_t(columns)), kJustifyLeft);
        return;
    }
    const unsigned short first = text.GetCharElse0(0);
    // A leading '_' marks a heading with a red underline and '+' one with a green underline; the
    // marker itself is not printed.
    if (first != '_' && first != '+') {
        m_pFont->Print(surface, cx, y, text, kJustifyCenter);
        return;
    }
    const CJString heading = text.Mid(1);
    m_pFont->Print(surface, cx, y, heading, kJustifyCenter);
    const int32_t halfWidth = int32_t(m_pFont->GetWidth(heading)) / 2;
    const int32_t lineY = y + m_pFont->GetHeightBetweenBottomAndTopLine();
    // The underline is one pixel high, one pixel below the font's line, and as wide as the
    // heading, centred.
    const CRect underline(cx - halfWidth, lineY + 1, cx + halfWidth + 1, lineY + 2);
    uint32_t level = kUnderlineLevel, alpha = BlitTrans.GetOpacity255();
    if (surface->GetBitDepth() == 8) {
        // A palette surface has no alpha: the fade darkens the colour instead.
        alpha = 255;
        level = uint32_t(std::lround(double(kUnderlineLevel) * double(opacity)));
    }
    const CColor colour = first == '_' ? CColor(level, 0, 0, alpha) : CColor(0, level, 0, alpha);
    surface->FillBox(&underline, colour);
}

// ---- CJCreditsControl ----------------------------------------------------------------------------------

CJCreditsControl::CJCreditsControl(const CJWindow* parent, bool framed, const char* fileName)
    : CJWindow(parent, "~CJCreditsControl"), m_pCredits(nullptr), m_Framed(framed) {
    // With no font of its own, the control uses its parent's font, which it then passes to the
    // credits.
    if (!GetFont() && parent)
        SetFont(parent->GetFont());
    m_pCredits = new CCredits(fileName, GetFont());
    const int unit = GetFontUnit();
    // The size is in font units, so it grows with the font.
    SetSize(kControlWidthUnits * unit, kControlHeightUnits * unit);
}

CJCreditsControl::~CJCreditsControl() {
    delete m_pCredits;
}

void CJCreditsControl::Draw(COffsetClippedProxyFrame* frame) {
    if (m_Framed) {
        const CRect whole(0, 0, GetWidth(), GetHeight());
        Box3DShade(GetFont(), frame, &whole, m_HighlightColor, m_ShadowColor, kShadeSunk, 15, kShadeNormal);
    }
    CRect area;
    // When the inset leaves no area, nothing more is drawn.
    if (!DeflateClipRect(kControlInset, kControlInset, &area, frame))
        return;
    const CSavedOffsetAndClip saved(frame);
    // The offset is shifted so that (0, 0) is the top left of the inset area, and the clip is
    // limited to that area.
    frame->SetUpperLeftOffset(saved.GetOffsetX() - area.left, saved.GetOffsetY() - area.top);
    const CRect inside(0, 0, area.Width(), area.Height());
    frame->SetClippingRect(&inside);
    if (m_Framed)
        frame->FillBox(&inside, m_BackgroundColor);
    m_pCredits->Draw(frame, &inside);
}

// ---- CCreditsWindow ------------------------------------------------------------------------------------

CCreditsWindow::CCreditsWindow(const CJWindow* parent, const char* fileName)
    : CMenuWindow(parent, CJString(CreditsTitle)), m_pCreditsControl(nullptr), m_pDoneButton(nullptr) {
    m_pCreditsControl = new CJCreditsControl(this, true, fileName);
    AddChild(m_pCreditsControl, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    const CJString done(DoneTitle);
    m_pDoneButton = new CJButton(this, &done, nullptr);
    AddChild(m_pDoneButton, kWinPosBelowPreviousCentered, nullptr, kNoCoordinate, kDoneButtonGapUnits, 0);
    ActivateChild(m_pDoneButton);
    SetDefaultButton(m_pDoneButton);
    SetCancelButton(m_pDoneButton);
    CJWindow::ShowFocusRect = false;                    // no focus frames on any window from now on
}

bool CCreditsWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Activating Done closes the window; every other notice goes to the menu window.
    if (child && child == m_pDoneButton && message == kNotifyActivated) {
        Close();
        return true;
    }
    return CMenuWindow::ParentNotify(child, message);
}
