#pragma once
// The bricks that act on the balls meeting them instead of breaking: the ball
// deflector, an obstacle balls bounce off that only sounds (and destroys
// bricks shoved into it); the speed changer, which balls pass through and
// which gives each a decaying speed boost, once per cool-down; and the
// teleporter, whose entrances send balls and shots to a random exit of their
// group, offset and velocity kept. None of them breaks, is needed to win or
// can be infected by acid.

#include <cstdint>

#include "bricks/BrickBase.h"
#include "bricks/BrickStyleSheet.h"
#include "foundation/JString.h"

class CCodeTableList;

extern CCodeTableList       TeleporterTypeArray;        // "Entrance", "Exit"

// ---- Style sheets ------------------------------------------------------------------

class CBrickStyleSheetBallDeflector : public CBrickStyleSheet {
    DECLARE_CLASS_INFO(CBrickStyleSheetBallDeflector)
public:
                        CBrickStyleSheetBallDeflector()             { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetBallDeflector() override   { FreeProperties(); }
    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // type "Obstacle"
    CClassInfo*         GetBrickClass() const override;
    uint32_t            GetPrimarySequenceIndex() const override    { return m_PrimarySequence; }

    uint32_t            GetIndestructibleSound() const              { return m_IndestructibleSound; }

private:
    uint32_t            m_PrimarySequence;                  // "Primary Sequence"
    uint32_t            m_IndestructibleSound;              // "Indestructible Sound"
};

class CBrickStyleSheetSpeedChange : public CBrickStyleSheet {
    DECLARE_CLASS_INFO(CBrickStyleSheetSpeedChange)
public:
                        CBrickStyleSheetSpeedChange();      // the changer's narrow outlines
                        ~CBrickStyleSheetSpeedChange() override     { FreeProperties(); }
    CClassInfo*         GetBrickClass() const override;
    uint32_t            GetPrimarySequenceIndex() const override    { return m_PrimarySequence; }

    uint32_t            GetSound() const                            { return m_Sound; }
    float               GetMultiplier() const                       { return m_Multiplier; }
    uint32_t            GetBallParticleGen() const                  { return m_BallParticleGen; }
    uint32_t            GetActivationParticleGen() const            { return m_ActivationParticleGen; }

private:
    uint32_t            m_PrimarySequence;                  // "Primary Sequence"
    uint32_t            m_Sound;                            // "Speed Change/Sound"
    float               m_Multiplier;                       // "Speed Change/Multiplier"
    uint32_t            m_BallParticleGen;                  // "Speed Change/Particle Gen To Give To Ball"
    uint32_t            m_ActivationParticleGen;            // "Particles/Activation Particle Gen"
};

class CBrickStyleSheetTeleporter : public CBrickStyleSheet {
    DECLARE_CLASS_INFO(CBrickStyleSheetTeleporter)
public:
    enum : uint32_t { kEntrance = 0, kExit = 1 };

                        CBrickStyleSheetTeleporter();       // the teleporter's narrow outlines
                        ~CBrickStyleSheetTeleporter() override      { FreeProperties(); }
    CClassInfo*         GetBrickClass() const override;
    uint32_t            GetPrimarySequenceIndex() const override    { return m_PrimarySequence; }

    uint32_t            GetType() const                             { return m_Type; }
    const CJString&     GetGroupName() const                        { return m_GroupName; }
    uint32_t            GetActivatedSequence() const                { return m_ActivatedSequence; }
    uint32_t            GetTeleportSound() const                    { return m_TeleportSound; }

private:
    uint32_t            m_Type;                             // "Type"
    CJString            m_GroupName;                        // "Teleporter Group Name"
    uint32_t            m_PrimarySequence;                  // "Primary Sequence"
    uint32_t            m_ActivatedSequence;                // "Activated Sequence"
    uint32_t            m_TeleportSound;                    // "Teleport Sound"
    [[maybe_unused]] uint32_t m_TeleportParticleGen;        // "Teleport Particle Gen"
};

// ---- Bricks ------------------------------------------------------------------------

class CBrickBallDeflector : public CBrickBase {
    DECLARE_CLASS_INFO(CBrickBallDeflector)
public:
                        CBrickBallDeflector()                       { InitProperties(); }
                        ~CBrickBallDeflector() override             { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override   { params->m_Refuse = 1; }
    const char*         GetFriendlyName() const override;
    bool                IsAnIndestructibleObstacle() override       { return true; }
    bool                ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool                HitterShouldPass(const CHitterOfBricks*) override { return false; }
    bool                NeedToDestroyToWin() override               { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;
    void                UpdateBrick() override;
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) override;  // a sound; 0
    bool                CollidesWithBricks() override               { return true; }
    void                WasHitByBrick(CBrickBase* pusher, const CFPoint& delta, bool shove) override;
    int                 DoDestroy(CDestroyParams*) override         { return kDestroyRefused; }
};

// Frames of boost for a "Speed Boost Time": whole seconds times 60, at least 1 and at most 3600.
uint32_t                    SpeedBoostFrames(float seconds);

class CBrickSpeedChange : public CBrickBase {
    DECLARE_CLASS_INFO(CBrickSpeedChange)
public:
    static constexpr uint32_t kCoolDownFrames = 21;

                        CBrickSpeedChange() : m_CoolDown(0)         { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickSpeedChange() override               { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override   { params->m_Refuse = 1; }
    const char*         GetFriendlyName() const override;
    bool                ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool                HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool                NeedToDestroyToWin() override               { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;
    void                UpdateBrick() override;             // the cool-down, the animation
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) override;  // boosts balls; 0
    bool                CollidesWithBricks() override               { return false; }
    int                 DoDestroy(CDestroyParams*) override         { return kDestroyRefused; }

    uint32_t            GetCoolDown() const                         { return m_CoolDown; }
    float               GetSpeedBoostTime() const                   { return m_SpeedBoostTime; }
    void                SetSpeedBoostTime(float seconds)            { m_SpeedBoostTime = seconds; }

private:
    float               m_SpeedBoostTime;                   // "Speed Boost Time", seconds
    uint32_t            m_CoolDown;                         // frames until it boosts again
};

class CBrickTeleporter : public CBrickBase {
    DECLARE_CLASS_INFO(CBrickTeleporter)
public:
                        CBrickTeleporter() : m_Activated(0)         { InitProperties(); }
                        ~CBrickTeleporter() override                { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override   { params->m_Refuse = 1; }
    const char*         GetFriendlyName() const override;
    bool                HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool                NeedToDestroyToWin() override               { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;
    void                UpdateBrick() override;             // one pass of the arrival animation, else looping
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) override;  // sends it on; 0
    bool                CollidesWithBricks() override               { return false; }
    int                 DoDestroy(CDestroyParams*) override         { return kDestroyRefused; }

    void                Activate();                         // something arrived: the arrival animation, from its start
    CSprite*            FindMatchingExit() const;           // a random exit of the group, in brick list order; null
    static CBrickTeleporter* FindAnyExit();                 // a random exit of any group; null
    bool                IsActivated() const                         { return m_Activated != 0; }
    const CBrickStyleSheetTeleporter* GetStyle() const;

private:
    uint32_t            m_Activated;
};
