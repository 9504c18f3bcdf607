#pragma once
// The timed text shown over the game: one text at a time, for a number of
// seconds (negative: until replaced).

#include "foundation/JString.h"

class COverlayText {
public:
    static COverlayText* Instance();                    // made on first use

    void                SetText(const CJString* text, float seconds, int flags);
    const CJString&     GetText() const                 { return m_Text; }
    float               GetSecondsLeft() const          { return m_SecondsLeft; }
    int                 GetFlags() const                { return m_Flags; }

private:
    CJString            m_Text;
    float               m_SecondsLeft = 0.0f;
    int                 m_Flags = 0;
};
