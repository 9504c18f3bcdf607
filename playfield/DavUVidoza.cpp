/*
 * Runs the scoreboard's message board. Set, Clear and AddLine fill it with up to kMaxLines
 * trimmed, word-wrapped lines or a picture. Update counts the display time down and empties the
 * board when the time runs out. Draw centres the content in the board's rectangle. It works out
 * one opacity from the time left and the blink phase and lends it to the shared blit types for the
 * length of the draw. Lines that would pass the count or the board's height are dropped, not
 * squeezed in.
 */
#include "playfield/DavUVidoza.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "foundation/LocalizedText.h"
#include "images/Frame.h"

CDavUVidoza* CDavUVidoza::s_pInstance = nullptr;

CTranslatedJString DavUVidozaStartupString("Dav-U-Vidoza BIOS v4.31", "Dav-U-Vidoza startup message");

namespace {
// How long the start-up message stays; Update counts it down.
const float kStartupSeconds = 4.0f;
const float kFadeSeconds    = 0.5f;             // the message fades out over its last half second
const float kFrameSeconds   = 1.0f / 60.0f;     // the blink advances by a frame per drawn frame
const float kBlinkCycle     = 1.5f;             // shown 0.75 s, fading 0.25 s, hidden 0.5 s
const float kBlinkShown     = 0.75f;
const float kBlinkFade      = 0.25f;

// The blit types the board's picture and fonts draw with share its opacity.
CBlitType* const kSharedBlitTypes[] = {&BlitTrans, &BlitNormal, &BlackBiasBlit};

// Draw sets this before it draws and sets 1 again at its end, so only the board's own drawing is
// faded.
void SetSharedOpacity(float opacity) {
    for (CBlitType* type : kSharedBlitTypes)
        type->SetOpacity(opacity);
}

bool IsWhiteSpace(unsigned short c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

CDavUVidoza::CDavUVidoza(CFont* small, CFont* medium, CFont* large, int x, int y, int width, int height)
    : m_Left(x), m_Top(y), m_Right(x + width), m_Bottom(y + height), m_pPicture(nullptr), m_pLineFonts(),
      m_LineCount(0), m_pSmallFont(small), m_pMediumFont(medium), m_pLargeFont(large), m_Duration(0.0f),
      m_UsedHeight(0), m_Blinking(0), m_BlinkTime(0.0f), m_DrawnOpacity(1.0f) {
    if (!s_pInstance)
        s_pInstance = this;
    Set(&DavUVidozaStartupString, kMedium, kStartupSeconds, false);
}

CDavUVidoza::~CDavUVidoza() {
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CFont* CDavUVidoza::GetFont(CFontSize size) const {
    // Any value other than small or large, 7 for example, picks the medium font.
    return size == kSmall ? m_pSmallFont : size == kLarge ? m_pLargeFont : m_pMediumFont;
}

// Blinking restarts from its shown phase. Clear keeps the duration, so the new one is written
// after the content.
void CDavUVidoza::Set(const CJString* text, CFontSize size, float duration, bool blink) {
    m_Blinking = blink;
    m_BlinkTime = 0.0f;
    Clear();
    AddLine(text, size);
    m_Duration = duration;
}

// Same order as the text form: Clear leaves the duration alone, so it is set last.
void CDavUVidoza::Set(CFrameInterface* picture, float duration, bool blink) {
    m_Blinking = blink;
    m_BlinkTime = 0.0f;
    Clear();
    m_pPicture = picture;
    m_Duration = duration;
}

void CDavUVidoza::Clear() {
    m_LineCount = 0;
    m_UsedHeight = 0;
    m_pPicture = nullptr;
}

void CDavUVidoza::AddLine(const CJString* text, CFontSize size) {
    CFont* font = GetFont(size);
    if (!text || !font)
        return;
    CJString trimmed(*text);
    trimmed.LTrim();
    trimmed.RTrim();
    const uint32_t width = uint32_t(m_Right - m_Left);
    const uint32_t length = trimmed.GetLen();
    uint32_t p = 0;
    // Also stops at an embedded zero character. Each pass skips leading blanks, asks the font how
    // many characters of the rest fit the board's width, and stores that many as one line.
    while (p < length && trimmed[p] != 0) {
        while (p < length && IsWhiteSpace(trimmed[p]))
            ++p;
        if (p >= length)
            break;
        const CJString rest = trimmed.Mid(p);
        const uint32_t n = font->WrapToBuffer(&rest, width, nullptr, true);
        if (n == 0)
            break;                              // not one character fits: the rest would never move on
        AddLineNoWrap(&rest, n, font);
        // Goes on after the characters just stored; the blanks between wrapped pieces are skipped
        // at the top of the loop.
        p += n;
    }
}

void CDavUVidoza::AddBlankLine() {
    const CJString blank(" ");
    // A single space in the small font, so a blank line costs the small font's height; once
    // trimmed, it is stored empty.
    AddLineNoWrap(&blank, 1, m_pSmallFont);
}

void CDavUVidoza::AddLineNoWrap(const CJString* text, uint32_t length, CFont* font) {
    if (!font || m_LineCount >= kMaxLines)
        return;
    const uint32_t height = font->GetHeight();
    // Example: a 100-pixel-high board with 20-pixel fonts takes five lines, and a sixth is
    // silently dropped.
    if (m_UsedHeight + height > uint32_t(m_Bottom - m_Top))
        return;
    CJString line;
    line.Set(*text, length);
    line.LTrim();
    line.RTrim();
    m_Lines[m_LineCount] = line;
    m_pLineFonts[m_LineCount] = font;
    ++m_LineCount;
    m_UsedHeight += height;
}

void CDavUVidoza::ExtandDuration(float seconds) {
    if (seconds > m_Duration)
        m_Duration = seconds;
}

void CDavUVidoza::Update(float dt) {
    // A duration of zero or less is not counted down, so the content stays until something
    // replaces it.
    if (m_Duration <= 0.0f)
        return;
    m_Duration -= dt;
    // Only a duration that falls below zero empties the board; zero is written back so that later
    // updates return early.
    if (m_Duration < 0.0f) {
        Clear();
        m_Duration = 0.0f;
    }
}

float CDavUVidoza::BlinkOpacity(float blinkTime) {
    if (blinkTime <= kBlinkShown)
        return 1.0f;
    const float t = blinkTime - kBlinkShown;
    // Example: 0.875 s into the cycle gives t = 0.125 and opacity 0.5; past 1.0 s the board is
    // hidden until the cycle wraps.
    return t <= kBlinkFade ? (kBlinkFade - t) / kBlinkFade : 0.0f;
}

void CDavUVidoza::Draw(CFrame* target) {
    // In the last half second the opacity falls in a straight line: 0.25 s left gives 0.5.
    float opacity = m_Duration > 0.0f && m_Duration <= kFadeSeconds ? 2.0f * m_Duration : 1.0f;
    if (m_Blinking) {
        // The blink advances once per drawn frame, not with Update's dt. Past the shown phase, its
        // opacity replaces the fade rather than multiplying it.
        m_BlinkTime += kFrameSeconds;
        if (m_BlinkTime > kBlinkCycle)
            m_BlinkTime -= kBlinkCycle;
        if (m_BlinkTime > kBlinkShown)
            opacity = BlinkOpacity(m_BlinkTime);
    }
    m_DrawnOpacity = opacity;
    // With no target the blink still advances and the opacity is still recorded.
    if (!target)
        return;
    SetSharedOpacity(opacity);
    const int centreX = m_Left + (m_Right - m_Left) / 2;
    int y = GetTextTop();
    // The picture is centred on the text top, and the lines begin half its height lower; its
    // height is not counted in m_UsedHeight.
    if (m_pPicture) {
        const int width = int(m_pPicture->GetWidth()), height = int(m_pPicture->GetHeight());
        target->Blit(m_pPicture, centreX - width / 2, y - height / 2, &BlitNormal);
        y += height / 2;
    }
    for (uint32_t i = 0; i < m_LineCount; ++i) {
        m_pLineFonts[i]->Print(target, centreX, y, m_Lines[i], kJustifyCenter);
        y += int(m_pLineFonts[i]->GetHeight());
    }
    SetSharedOpacity(1.0f);
}
