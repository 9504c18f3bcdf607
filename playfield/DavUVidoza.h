#pragma once
// The scoreboard's message board: up to ten centred lines in three font sizes,
// or a picture above them, shown for a time, fading out over its last half
// second and optionally blinking. The game object owns the one board, updates
// it every step and draws it with the scoreboard; the rest of the game reaches
// it through Instance(), which is null until the board exists.

#include <cstdint>

#include "foundation/JString.h"

class CFont;
class CFrame;
class CFrameInterface;

class CDavUVidoza {
public:
    enum CFontSize : uint32_t { kSmall = 0, kMedium = 1, kLarge = 2 };   // any other size is medium
    static constexpr uint32_t kMaxLines = 10;

                            CDavUVidoza(CFont* small, CFont* medium, CFont* large, int x, int y, int width,
                                        int height);    // shows the start-up line; installed as Instance() when none is
                            ~CDavUVidoza();
                            CDavUVidoza(const CDavUVidoza&) = delete;
    CDavUVidoza&            operator=(const CDavUVidoza&) = delete;

    static CDavUVidoza*     Instance()                  { return s_pInstance; }
    int32_t                 GetLeft() const             { return m_Left; }
    // Where the lines' top stands: they are centred in the board's height.
    int32_t                 GetTextTop() const          { return m_Top + ((m_Bottom - m_Top) - int32_t(m_UsedHeight)) / 2; }

    void                    Set(const CJString* text, CFontSize size, float duration, bool blink);
    void                    Set(CFrameInterface* picture, float duration, bool blink);
    void                    Clear();                    // lines and picture; duration and blinking stay
    void                    AddLine(const CJString* text, CFontSize size);  // word-wrapped to the board's width
    void                    AddBlankLine();
    void                    AddLineNoWrap(const CJString* text, uint32_t length, CFont* font);  // dropped when it does not fit
    void                    SetDuration(float seconds)  { m_Duration = seconds; }
    void                    ExtandDuration(float seconds);  // only ever longer
    void                    Update(float dt);
    void                    Draw(CFrame* target);

    // What the board shows.
    uint32_t                GetLineCount() const        { return m_LineCount; }
    const CJString&         GetLine(uint32_t i) const   { return m_Lines[i]; }
    CFont*                  GetLineFont(uint32_t i) const { return m_pLineFonts[i]; }
    CFrameInterface*        GetPicture() const          { return m_pPicture; }
    float                   GetDuration() const         { return m_Duration; }
    uint32_t                GetUsedHeight() const       { return m_UsedHeight; }
    bool                    IsBlinking() const          { return m_Blinking != 0; }
    float                   GetBlinkTime() const        { return m_BlinkTime; }
    float                   GetDrawnOpacity() const     { return m_DrawnOpacity; }  // of the latest Draw
    CFont*                  GetFont(CFontSize size) const;

private:
    static float            BlinkOpacity(float blinkTime);

    int32_t                 m_Left, m_Top;
    int32_t                 m_Right, m_Bottom;          // left + width, top + height
    CFrameInterface*        m_pPicture;                 // not owned; null for none
    CJString                m_Lines[kMaxLines];
    CFont*                  m_pLineFonts[kMaxLines];
    uint32_t                m_LineCount;
    CFont*                  m_pSmallFont;               // not owned, the three
    CFont*                  m_pMediumFont;
    CFont*                  m_pLargeFont;
    float                   m_Duration;                 // seconds left; 0 stays until replaced
    uint32_t                m_UsedHeight;               // the lines' font heights
    uint32_t                m_Blinking;
    float                   m_BlinkTime;                // seconds into the 1.5 s cycle
    float                   m_DrawnOpacity;

    static CDavUVidoza*     s_pInstance;
};
