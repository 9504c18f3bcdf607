#pragma once
// Four simple ambient creatures a background theme spawns: fish that swim
// across the playfield, plankton that drifts slowly right and down, debris that
// floats in a random direction and re-enters from the opposite edge, and a
// still animation that plays at intervals. The sprite draws the creature's one
// sequence layer; the AIs only place it, give it its velocity and step its
// frame. They exist only at the highest detail level and demos do not record
// them, so every random draw comes from LocalRand, never from NetRand. A
// creature whose sequence is missing gets no layer and draws nothing.

#include <cstdint>

#include "backgrounds/SpriteAIBackground.h"
#include "bricks/ScriptReferenceToTarget.h"
#include "foundation/Point.h"

class CLayeredSprite;
class CSequence;
class CSpriteLayer;

// Speeds are edited in pixels per second; a sprite moves by its velocity once
// per game update of 1/60 s.
constexpr float kAmbientSecondsPerUpdate = 0.016666668f;

class CFishAI : public CSpriteAIBackground {
    DECLARE_CLASS_INFO(CFishAI)
public:
    static constexpr float kLeftLimit  = -100.0f;       // beyond these a fish starts a new pass
    static constexpr float kRightLimit = 726.0f;

                        CFishAI();
                        ~CFishAI() override             { FreeProperties(); }

    void                AttachedMessage(CSprite* sprite) override;
    void                Update(CSprite* sprite, unsigned int a) override;
    void                CheckSync2() override           {}
    // A new pass from a random side at a random height and speed; the first
    // placement (randomX) spreads the fish over the whole screen instead.
    virtual void        SetPosition(CLayeredSprite* sprite, bool randomX);

private:
    CSequence*          m_pLeftSequence;                // resolved when attached
    CSequence*          m_pRightSequence;
    uint32_t            m_LeftSequence;                 // "Left Sequence"
    uint32_t            m_RightSequence;                // "Right Sequence"
    float               m_MinimumSpeed;                 // "Minimum Speed", pixels per second
    float               m_MaximumSpeed;                 // "Maximum Speed"
    float               m_MinDistanceFromBottom;        // "Min Distance From Bottom"
};

class CPlanktonAI : public CSpriteAIBackground {
    DECLARE_CLASS_INFO(CPlanktonAI)
public:
                        CPlanktonAI()                   { InitProperties(); ResetToDefault(); }
                        ~CPlanktonAI() override         { FreeProperties(); }

    void                AttachedMessage(CSprite* sprite) override;
    void                Update(CSprite* sprite, unsigned int a) override;  // wraps at the right and bottom only
    void                CheckSync2() override           {}

private:
    uint32_t            m_Sequence;                     // "Sequence"
    float               m_MinSpeed;                     // "Min Speed", each component, pixels per second
    float               m_MaxSpeed;                     // "Max Speed"
};

class CRandomDebrisAI : public CSpriteAIBackground {
    DECLARE_CLASS_INFO(CRandomDebrisAI)
public:
                        CRandomDebrisAI()               { InitProperties(); ResetToDefault(); }
                        ~CRandomDebrisAI() override     { FreeProperties(); }

    // First placement inside the named brick's polygon (100 tries, then one
    // untested point of its bounds); anywhere in the playfield without one.
    void                AttachedMessage(CSprite* sprite) override;
    void                Update(CSprite* sprite, unsigned int a) override;  // re-enters from the opposite edge
    void                CheckSync2() override           {}
    void                NewDirectionAndSpeed(CLayeredSprite* sprite);

    CScriptReferenceToTarget& GetPathToConfineTo()      { return m_PathToConfineTo; }

private:
    uint32_t            m_Sequence;                     // "Sequence"
    CScriptReferenceToTarget m_PathToConfineTo;         // "Path To Confine To"
    float               m_MinSpeed;                     // "Min Speed", pixels per second
    float               m_MaxSpeed;                     // "Max Speed"
    float               m_MinAngle;                     // "Min Angle", radians
    float               m_MaxAngle;                     // "Max Angle"
};

class CAnimateAtInterval : public CSpriteAIBackground {
    DECLARE_CLASS_INFO(CAnimateAtInterval)
public:
                        CAnimateAtInterval();
                        ~CAnimateAtInterval() override  { FreeProperties(); }

    void                AttachedMessage(CSprite* sprite) override;
    void                Update(CSprite* sprite, unsigned int a) override;  // count down, then play once
    void                CheckSync2() override           {}

    float               GetTimeUntilNextAnimation() const { return m_TimeUntilNextAnimation; }

private:
    uint32_t            m_Sequence;                     // "Sequence"
    CPoint              m_Position;                     // "Position"
    float               m_TimeBetweenAnimations;        // "Time Between Animations", seconds
    float               m_TimeVariation;                // "Time Variation": spread of each pause
    float               m_TimeUntilNextAnimation;       // "Time Until Next Animation": the countdown
};
