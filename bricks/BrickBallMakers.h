#pragma once
// The bricks that put balls into play. A ball factory sends a ball out through
// its far side at each hit, playing its generating animation (hits during it
// are absorbed), until its stock is spent and the last hit destroys it. A
// floating ball is a ball held in a bubble: any destruction lets it out, along
// the line of the ball that hit it or straight up. A trapped ball is only a
// marker in the round: when the round starts it becomes a small, harmless
// ball that the ship frees by catching it.

#include <cstdint>

#include "bricks/BrickDestructible.h"

// ---- Style sheets ------------------------------------------------------------------

class CBrickStyleSheetBallFactory : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetBallFactory)
public:
                        CBrickStyleSheetBallFactory()               { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetBallFactory() override     { FreeProperties(); }
    CClassInfo*         GetBrickClass() const override;

    uint32_t            GetNumberOfBallsToGenerate() const          { return m_NumberOfBallsToGenerate; }
    uint32_t            GetGenerateSound() const                    { return m_GenerateSound; }
    uint32_t            GetGenerateSeq() const                      { return m_GenerateSeq; }

private:
    uint32_t            m_NumberOfBallsToGenerate;          // "Number of Balls to Generate"
    uint32_t            m_GenerateSound;                    // "Generate Sound"
    uint32_t            m_GenerateSeq;                      // "Generate Seq"
};

class CBrickStyleSheetFloatingBall : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetFloatingBall)
public:
                        CBrickStyleSheetFloatingBall()              { InitProperties(); }
                        ~CBrickStyleSheetFloatingBall() override    { FreeProperties(); }
    CClassInfo*         GetBrickClass() const override;
};

class CBrickStyleSheetTrappedBall : public CBrickStyleSheet {
    DECLARE_CLASS_INFO(CBrickStyleSheetTrappedBall)
public:
                        CBrickStyleSheetTrappedBall();      // the marker's own small outlines
                        ~CBrickStyleSheetTrappedBall() override     { FreeProperties(); }
    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // type "Trapped Ball"
    CClassInfo*         GetBrickClass() const override;
    uint32_t            GetPrimarySequenceIndex() const override    { return m_EditorSequence; }

private:
    uint32_t            m_EditorSequence;                   // "Editor Sequence"
};

// ---- Bricks ------------------------------------------------------------------------

class CBrickBallFactory : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickBallFactory)
public:
                        CBrickBallFactory() : m_Remaining(0), m_Generating(0) { InitProperties(); }
                        ~CBrickBallFactory() override               { FreeProperties(); }

    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override               { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;         // the stock from the style
    void                UpdateBrick() override;             // the generating animation, then the primary one
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) override;

    // A new ball leaves along -normal at the hitting ball's (or the first ball's) speed; straight up without one.
    void                GenerateBall(CHitterOfBricks* hitter, const CFPoint& normal);
    uint32_t            GetRemaining() const                        { return m_Remaining; }
    bool                IsGenerating() const                        { return m_Generating != 0; }

private:
    uint32_t            m_Remaining;                        // balls still to make; wraps below 0
    uint32_t            m_Generating;
};

class CBrickFloatingBall : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickFloatingBall)
public:
                        CBrickFloatingBall() : m_ReleaseVelocity(0.0f, 0.0f) { InitProperties(); }
                        ~CBrickFloatingBall() override              { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override   { params->m_Refuse = 1; }
    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override               { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) override;
    int                 DoDestroy(CDestroyParams* params) override; // the effects, then the released ball

    const CFPoint&      GetReleaseVelocity() const                  { return m_ReleaseVelocity; }

private:
    CFPoint             m_ReleaseVelocity;                  // pixels per step; (0, 0): straight up
};

class CBrickTrappedBall : public CBrickBase {
    DECLARE_CLASS_INFO(CBrickTrappedBall)
public:
                        CBrickTrappedBall()                         { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickTrappedBall() override               { FreeProperties(); }

    const char*         GetFriendlyName() const override;
    void                AboutToStartRound() override;       // the marker becomes a trapped ball
    bool                HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool                NeedToDestroyToWin() override               { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;         // the marker's art
    bool                CollidesWithBricks() override               { return false; }

    float               GetStartingAngle() const                    { return m_StartingAngle; }
    int                 GetStartingSpeed() const                    { return m_StartingSpeed; }
    void                SetStart(float degrees, int pixelsPerSecond) { m_StartingAngle = degrees; m_StartingSpeed = pixelsPerSecond; }

private:
    float               m_StartingAngle;                    // "Starting Angle", degrees
    int                 m_StartingSpeed;                    // "Starting Speed", pixels per second
};
