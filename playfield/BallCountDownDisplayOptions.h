#pragma once
// How the resume count-down shows over each ball: a picture behind the digits
// and the digits themselves, each placed by an offset from the ball's hot
// spot. One general object, "Ball Count Down Display Options".

#include <cstdint>

#include "objects/Object.h"

class CBallCountDownDisplayOptions : public CObject {
    DECLARE_CLASS_INFO(CBallCountDownDisplayOptions)
public:
                            CBallCountDownDisplayOptions()          { InitProperties(); }
                            ~CBallCountDownDisplayOptions() override { FreeProperties(); }

    // The general object, found by name once; the defaults when the data has none.
    static CBallCountDownDisplayOptions* Instance();

    uint32_t                GetFont() const             { return m_Font; }          // in FontList
    int                     GetFontX() const            { return m_FontX; }
    int                     GetFontY() const            { return m_FontY; }
    uint32_t                GetFrame() const            { return m_Frame; }         // in DefaultFrameList
    int                     GetFrameX() const           { return m_FrameX; }
    int                     GetFrameY() const           { return m_FrameY; }

private:
    unsigned int            m_Font;                     // "Font To Use"
    int                     m_FontX;                    // "Font X"
    int                     m_FontY;                    // "Font Y"
    unsigned int            m_Frame;                    // "Frame To Use"
    int                     m_FrameX;                   // "Frame X"
    int                     m_FrameY;                   // "Frame Y"
};

// The digit shown while count-down seconds are left: 3 from 2.001 up, 2 from
// 1.001, then 1; 0 when nothing is shown.
uint32_t                    BallCountDownDigit(float countDown);
