/*
 * Keeps one timed text centred over the game and draws it on a translucent box. SetText stores the
 * text, its time and the asked height, and Layout wraps it to the display area's width and places
 * its rectangle. Update counts the time down and clears the text once it passes zero. Draw fills
 * the box and prints the lines, fading both over the last half second.
 */
#include "windows/OverlayText.h"

#include "drawing/BlitType.h"
#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "images/FrameInterface.h"

namespace {

const char* const kFontName = "Fonts/Big White";       // the font list keeps the folder in its names
const float kDefaultSeconds = 4.0f;
const float kFadeSeconds = 0.5f;
const int kLineSpacing = 2;
const int kBoxMargin = 5;
const uint32_t kBoxAlpha = 128;

CFont* FindOverlayFont() {
    const int found = FontList.Find(kFontName);
    return found >= 0 ? FontList.GetObject(uint32_t(found)) : nullptr;
}

} // namespace

COverlayText::COverlayText()
    : m_pFont(nullptr), m_TimeLeft(0.0f), m_DisplayArea(0, 0, 0, 0), m_TextRect(0, 0, 0, 0),
      m_BackgroundColor(0, 0, 0, kBoxAlpha), m_AskedY(-1) {}

COverlayText* COverlayText::Instance() {
    static COverlayText s_Overlay;
    // The font is looked up again on every call, so a font added to the list after the first call
    // is still found.
    s_Overlay.SetFont(FindOverlayFont());
    return &s_Overlay;
}

void COverlayText::SetText(const CJString* text, float seconds, int y) {
    if (!text || text->IsAllWhiteSpace()) {
        Clear();
        return;
    }
    // -1 picks the default of 4 seconds; any other value, zero included, is used as given.
    m_TimeLeft = seconds == -1.0f ? kDefaultSeconds : seconds;
    m_AskedY = y;
    Layout(*text, y);
}

void COverlayText::Layout(const CJString& text, int y) {
    const int areaWidth = m_DisplayArea.Width();
    // Before any area is known the text is kept as given: the first draw lays
    // it out again in the area it takes from its target.
    if (m_pFont && areaWidth > 0)
        m_Text = m_pFont->InsertNewLineCharsToWrapToBuffer(text, unsigned(areaWidth));
    else
        m_Text = text;
    const int height = m_pFont ? m_pFont->GetHeightMultiLine(m_Text, kLineSpacing) : 0;
    const int width = m_pFont ? int(m_pFont->GetWidthMultiLine(m_Text)) : 0;
    // Example: in an area 480 high, y -1 becomes 240, and a text 40 high then starts 220 below the
    // area's top.
    if (y == -1)
        y = m_DisplayArea.Height() / 2;
    m_TextRect.top = m_DisplayArea.top + y - height / 2;
    m_TextRect.bottom = m_TextRect.top + height;
    m_TextRect.left = m_DisplayArea.left + (areaWidth - width) / 2;
    m_TextRect.right = m_TextRect.left + width;
}

void COverlayText::Clear() {
    m_Text.Empty();
    m_TimeLeft = 0.0f;
}

void COverlayText::Update(float elapsed) {
    m_TimeLeft -= elapsed;
    if (m_TimeLeft < 0.0f)
        Clear();
}

float COverlayText::GetStrength() const {
    // Example: with 0.25 seconds left the strength is 0.5, and the box alpha of 128 becomes 64.
    return m_TimeLeft < kFadeSeconds ? 2.0f * m_TimeLeft : 1.0f;
}

uint32_t COverlayText::GetBoxAlpha() const {
    if (m_TimeLeft <= 0.0f)
        return 0;
    return uint32_t(float(m_BackgroundColor.GetAlpha()) * GetStrength());
}

void COverlayText::Draw(CFrameInterface* target) {
    if (!m_pFont || m_TimeLeft <= 0.0f || !target)
        return;
    // A zero-width area means none has been set; the clipping rectangle is taken instead, and the
    // stored text is laid out again at the asked height.
    if (m_DisplayArea.right == m_DisplayArea.left) {
        target->GetClippingRect(&m_DisplayArea);
        if (m_Text.ContainsSomething())
            Layout(m_Text, m_AskedY);
    }
    // While fading the glyphs fade with the box. The blit type is shared with
    // every other drawing, so the opacity found is put back afterwards.
    CBlitType* const blitType = m_pFont->GetBlitType();
    const bool fading = m_TimeLeft < kFadeSeconds;
    const float foundOpacity = blitType ? blitType->GetOpacity() : 1.0f;
    if (fading && blitType)
        blitType->SetOpacity(GetStrength());

    CRect box = m_TextRect;
    box.InflateRect(kBoxMargin);
    const CColor fill(m_BackgroundColor.GetRed(), m_BackgroundColor.GetGreen(), m_BackgroundColor.GetBlue(),
                      GetBoxAlpha());
    target->FillBox(&box, fill);
    m_pFont->PrintMultiLine(target, (m_TextRect.left + m_TextRect.right) / 2, m_TextRect.top, m_Text, kLineSpacing,
                            kJustifyCenter);

    if (fading && blitType)
        blitType->SetOpacity(foundOpacity);
}
