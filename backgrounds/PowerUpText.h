#pragma once
// The name of a collected power-up rising from where it was caught and fading
// out. The text is a plain sprite in the playfield's front effects list; how
// it looks and moves is one general object, "Power Up Text Display Options".
// While several texts live, the older ones hurry to go.

#include <cstdint>

#include "backgrounds/SpriteAIBackground.h"
#include "foundation/JString.h"
#include "foundation/Point.h"
#include "objects/Object.h"

class CPowerUpTextDisplayOptions : public CObject {
    DECLARE_CLASS_INFO(CPowerUpTextDisplayOptions)
public:
                            CPowerUpTextDisplayOptions()        { InitProperties(); }
                            ~CPowerUpTextDisplayOptions() override { FreeProperties(); }

    // The general object, found by name once; the defaults when the data has none.
    static CPowerUpTextDisplayOptions* Instance();

    uint32_t                GetFont() const                     { return m_Font; }
    float                   GetDisplayTime() const              { return m_DisplayTime; }     // seconds
    float                   GetRemainOpaque() const             { return m_RemainOpaque; }    // percent
    float                   GetSpeed() const                    { return m_Speed; }           // pixels per second
    float                   GetSpeedIncreasePerMultipleItems() const { return m_SpeedIncrease; }
    int                     GetMaxHeightToDrawAt() const        { return m_MaxHeight; }

private:
    unsigned int            m_Font;                     // "Font To Print With", in FontList
    float                   m_DisplayTime;              // "Display Time"
    float                   m_RemainOpaque;             // "Remain Opaque"
    float                   m_Speed;                    // "Speed"
    float                   m_SpeedIncrease;            // "Speed Increase Per Multiple Items"
    int                     m_MaxHeight;                // "Max Height To Draw At"
};

class CPrintPowerUpTextAI : public CSpriteAIBackground {
    DECLARE_CLASS_INFO(CPrintPowerUpTextAI)
public:
                            CPrintPowerUpTextAI()       : CPrintPowerUpTextAI(CJString()) {}
    explicit                CPrintPowerUpTextAI(const CJString& text);

    // A text sprite at position, appended to the playfield's front effects.
    static void             SpawnPowerUpText(const CFPoint& position, const CJString& text);

    void                    AttachedMessage(CSprite* sprite) override;
    void                    Update(CSprite* sprite, unsigned int a) override;   // not passed on
    void                    Draw(CSprite* sprite, CFrameInterface* surface) override;
    void                    CheckSync2() override       {}

    const CJString&         GetText() const             { return m_Text; }
    float                   GetTimeLeft() const         { return m_TimeLeft; }
    float                   GetOpacity() const;         // 1 while opaque, then down to 0
    // Where a text of that size is printed (centred) for a sprite at the point, kept inside clip.
    CPoint                  GetTextPosition(const CPoint& at, int width, int height, const CRect& clip) const;
    uint32_t                GetNumber() const           { return m_Number; }

    static uint32_t         s_NumCreatedSoFar;          // never reset

private:
    CJString                m_Text;
    float                   m_TimeLeft;                 // seconds
    uint32_t                m_Number;                   // s_NumCreatedSoFar when made
};
