#pragma once
// The bricks that move when hit, always shoving through the brick base's
// movement (walls destroy shoved bricks). The nudge is pushed a fixed distance
// by every hit, at most 5 pixels an axis a frame, and never breaks from hits.
// The rail sets off in the direction its style chooses and never stops,
// smashing (or shoving) what it meets, until something destroys it. The
// magnet is switched on and off by hits; switched on while another waits,
// the two fly together (same group) or apart, destroying what they touch,
// and two magnets that meet destroy each other.

#include <cstdint>

#include "bricks/BrickDestructible.h"
#include "foundation/JString.h"

class CCodeTableList;

extern CCodeTableList       RailDirectionTypeList;      // "Move Left" .. "Move In Direction Art Is Facing"

// ---- Style sheets ------------------------------------------------------------------

class CBrickStyleSheetNudge : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetNudge)
public:
                        CBrickStyleSheetNudge()                     { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetNudge() override           { FreeProperties(); }
    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // the four "Nudge" types
    CClassInfo*         GetBrickClass() const override;

    uint32_t            GetNudgeSound() const                       { return m_NudgeSound; }
    const CPoint&       GetMovement() const                         { return m_Movement; }

private:
    uint32_t            m_NudgeSound;                       // "Nudge Sound"
    CPoint              m_Movement;                         // "Movement", pixels per hit
};

class CBrickStyleSheetRail : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetRail)
public:
    enum CMoveDirection : uint32_t {
        kMoveLeft = 0, kMoveRight, kMoveUp, kMoveDown, kMoveBySideHit, kMoveByCollisionNormal, kMoveAsArtFaces
    };

                        CBrickStyleSheetRail()                      { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetRail() override            { FreeProperties(); }
    CClassInfo*         GetBrickClass() const override;

    uint32_t            GetMovingParticleGen() const                { return m_MovingParticleGen; }
    uint32_t            GetMovingSequence() const                   { return m_MovingSequence; }
    uint32_t            GetStartMoveSound() const                   { return m_StartMoveSound; }
    uint32_t            GetMoveDirection() const                    { return m_MoveDirection; }
    bool                GetShoveBricks() const                      { return m_ShoveBricks; }

private:
    uint32_t            m_MovingParticleGen;                // "Particles/Moving Particle Gen"
    uint32_t            m_MovingSequence;                   // "Moving Sequence"
    uint32_t            m_StartMoveSound;                   // "Start Move Sound"
    uint32_t            m_MoveDirection;                    // "Move Direction"
    bool                m_ShoveBricks;                      // "Shove Bricks (Not Destroy)"
};

class CBrickStyleSheetMagnetic : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetMagnetic)
public:
                        CBrickStyleSheetMagnetic()                  { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetMagnetic() override        { FreeProperties(); }
    CClassInfo*         GetBrickClass() const override;

    uint32_t            GetActivatedSequence() const                { return m_ActivatedSequence; }
    uint32_t            GetActivatedSound() const                   { return m_ActivatedSound; }
    uint32_t            GetStartAttractingSound() const             { return m_StartAttractingSound; }
    uint32_t            GetAttractingSequence() const               { return m_AttractingSequence; }
    uint32_t            GetStartRepellingSound() const              { return m_StartRepellingSound; }
    uint32_t            GetRepellingSequence() const                { return m_RepellingSequence; }
    uint32_t            GetMovingParticleGen() const                { return m_MovingParticleGen; }
    uint32_t            GetDeactivatedSound() const                 { return m_DeactivatedSound; }
    const CJString&     GetGroupName() const                        { return m_GroupName; }

private:
    uint32_t            m_ActivatedSequence;                // "Activated Sequence"
    uint32_t            m_ActivatedSound;                   // "Activated Sound"
    uint32_t            m_StartAttractingSound;             // "Start Attracting Sound"
    uint32_t            m_AttractingSequence;               // "Attracting Sequence"
    uint32_t            m_StartRepellingSound;              // "Start Repelling Sound"
    uint32_t            m_RepellingSequence;                // "Repelling Sequence"
    uint32_t            m_MovingParticleGen;                // "Particles/Moving Particle Gen"
    uint32_t            m_DeactivatedSound;                 // "Deactivated Sound"
    CJString            m_GroupName;                        // "Magnetic Group Name"
};

// ---- Bricks ------------------------------------------------------------------------

class CBrickNudge : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickNudge)
public:
                        CBrickNudge()                               { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickNudge() override                     { FreeProperties(); }

    void                Update(CSprite* sprite, unsigned int time) override;    // one step of the push first
    const char*         GetFriendlyName() const override;
    bool                CanBeMovedByPlugIns() const override        { return m_LeftOver.x == 0.0f && m_LeftOver.y == 0.0f; }
    bool                NeedToDestroyToWin() override               { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) override;  // pushed; 1

    bool                DoNudgeByPixels(float dx, float dy);        // ignored while a push is under way
    const CFPoint&      GetLeftOver() const                         { return m_LeftOver; }

private:
    CFPoint             m_LeftOver;                         // "Debug/Nudge Movement Left Over"
};

class CBrickRail : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickRail)
public:
    static constexpr float kCellWidth  = 39.5f;             // one brick cell, pixels
    static constexpr float kCellHeight = 22.0f;

                        CBrickRail() : m_Moving(0), m_RailVelocity(0.0f, 0.0f) { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickRail() override                      { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override;  // sets off upward; the acid still takes it
    void                EditorDraw(CBrickBaseEditorDrawParams* params) override;   // and its direction arrows
    const char*         GetFriendlyName() const override;
    bool                CanBeMovedByPlugIns() const override        { return !m_Moving; }
    bool                NeedToDestroyToWin() override               { return true; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;
    void                UpdateBrick() override;
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) override;  // launched; 0
    void                WasHitByBrick(CBrickBase* pusher, const CFPoint& delta, bool shove) override;
    void                HitAnotherBrick(CBrickBase* other, CFPoint* allowed, bool shove) override;
    void                FuseExpired() override;             // not while moving

    void                LaunchRail(const CFPoint& normal);  // again on every hit: a new direction, art and sound
    bool                IsMoving() const                            { return m_Moving != 0; }
    const CFPoint&      GetRailVelocity() const                     { return m_RailVelocity; }
    float               GetMoveSpeed() const                        { return m_MoveSpeed; }
    void                SetMoveSpeed(float cellsPerStep)            { m_MoveSpeed = cellsPerStep; }

private:
    const CBrickStyleSheetRail* GetRailStyle() const;

    float               m_MoveSpeed;                        // "Move Speed", brick cells per step
    uint32_t            m_Moving;                           // never cleared once launched
    CFPoint             m_RailVelocity;                     // pixels per step
};

class CBrickMagnetic : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickMagnetic)
public:
    enum CState : uint32_t { kOff = 0, kWaiting = 1, kAttracting = 2, kRepelling = 3 };

                        CBrickMagnetic() : m_State(kOff), m_MagnetVelocity(0.0f, 0.0f) { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickMagnetic() override                  { FreeProperties(); }

    const char*         GetFriendlyName() const override;
    bool                CanBeMovedByPlugIns() const override        { return m_State == kOff || m_State == kWaiting; }
    bool                NeedToDestroyToWin() override               { return true; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;
    void                UpdateBrick() override;
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) override;
    void                WasHitByBrick(CBrickBase* pusher, const CFPoint& delta, bool shove) override;
    void                HitAnotherBrick(CBrickBase* other, CFPoint* allowed, bool shove) override;
    void                FuseExpired() override;             // not while flying
    int                 DoDestroy(CDestroyParams*) override         { return kDestroyed; }  // silently

    void                LaunchMagnetic(CState state, const CFPoint& target);
    CBrickMagnetic*     GetActiveMagneticBrick();           // the first other magnet waiting; null
    uint32_t            GetNumberOfRemainingMagneticBricks() const; // itself and destroyed ones still listed included
    CState              GetState() const                            { return m_State; }
    void                SetMoveSpeed(float pixelsPerSecond)         { m_MoveSpeed = pixelsPerSecond; }
    const CFPoint&      GetMagnetVelocity() const                   { return m_MagnetVelocity; }

private:
    const CBrickStyleSheetMagnetic* GetMagnetStyle() const;

    float               m_MoveSpeed;                        // "Move Speed", pixels per second
    bool                m_Activated;                        // "Activated": on at round start
    CState              m_State;
    CFPoint             m_MagnetVelocity;                   // pixels per step
};
