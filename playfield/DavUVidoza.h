#pragma once
// The scoreboard's message board: a few centred lines of text shown for a
// while. This holds the lines and their time; drawing comes with the
// scoreboard.

#include <cstdint>

#include "foundation/JString.h"

enum CFontSize : uint32_t {
    kBoardFontSmall         = 0,
    kBoardFontMedium        = 1,
    kBoardFontLarge         = 2
};

class CDavUVidoza {
public:
    static constexpr uint32_t kMaxLines = 10;

                            CDavUVidoza();              // installed as Instance() when none is
                            ~CDavUVidoza();
                            CDavUVidoza(const CDavUVidoza&) = delete;
    CDavUVidoza&            operator=(const CDavUVidoza&) = delete;

    static CDavUVidoza*     Instance()                  { return s_pInstance; }     // never creates one

    void                    Set(const CJString* text, CFontSize size, float duration, bool blink);
    void                    AddLine(const CJString* text, CFontSize size);          // an empty text adds nothing
    void                    Clear();
    void                    SetDuration(float seconds)  { m_Duration = seconds; }

    uint32_t                GetNumLines() const         { return m_NumLines; }
    const CJString&         GetLine(uint32_t i) const   { return m_Lines[i]; }
    CFontSize               GetLineSize(uint32_t i) const { return m_Sizes[i]; }
    float                   GetDuration() const         { return m_Duration; }
    bool                    IsBlinking() const          { return m_Blinking != 0; }

private:
    static CDavUVidoza*     s_pInstance;

    CJString                m_Lines[kMaxLines];
    CFontSize               m_Sizes[kMaxLines];
    uint32_t                m_NumLines;
    float                   m_Duration;                 // seconds; 0 stays until replaced
    uint32_t                m_Blinking;
};
