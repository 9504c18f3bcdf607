#pragma once
// Legacy brick definitions: before style sheets a brick's look was a brick
// definition (CBrickInfo, "Brick" files, one of twenty fixed types) and a
// round placed floating bricks (CFloatingBrick) that pointed at definitions.
// Both stay readable; style sheets fill themselves from a definition
// (CBrickStyleSheet::ConvertFromBrickInfo) and bricks from a floating brick
// (CBrickBase::PullDateFromFloatingBrick).

#include <cstdint>

#include "foundation/Point.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/Polygon2D.h"
#include "objects/Object.h"
#include "bricks/ObjectDefaults.h"

class CCodeTableList;

// The twenty types of "Brick Type", by code.
enum CBrickInfoType : uint32_t {
    kBrickTypeNormal = 0, kBrickTypePowerUp, kBrickTypeObstacle, kBrickTypeIndestructible,
    kBrickTypeIndestructibleTop, kBrickTypeIndestructibleBottom, kBrickTypeExploding, kBrickType3Hit,
    kBrickType3HitBottom, kBrickType3HitTop, kBrickTypeOffOn, kBrickTypeOnOff, kBrickTypeDetinator,
    kBrickTypePushAway, kBrickTypeNudgeUp, kBrickTypeNudgeDown, kBrickTypeNudgeLeft, kBrickTypeNudgeRight,
    kBrickTypeBrickShredder, kBrickTypeTrappedBall, kBrickTypeCount
};
extern CCodeTableList       BrickTypeList;

class CBrickInfo : public CObject {
    DECLARE_CLASS_INFO(CBrickInfo)
public:
                        CBrickInfo()                        { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickInfo() override              { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "Brick"; }
    static const char*  GetNativeDataFileMask()             { return "xxx"; }

    uint32_t            GetBrickType() const                { return m_BrickType; }
    uint32_t            GetPrimarySequence() const          { return m_PrimarySequence; }
    uint32_t            GetSequence2() const                { return m_Sequence2; }
    uint32_t            GetSequence3() const                { return m_Sequence3; }
    uint32_t            GetDestroyedSeq() const             { return m_DestroyedSeq; }
    uint32_t            GetDestroyedSound() const           { return m_DestroyedSound; }
    uint32_t            GetIndestructibleSound() const      { return m_IndestructibleSound; }
    uint32_t            GetDamagedSound() const             { return m_DamagedSound; }
    int                 GetScoreValue() const               { return m_ScoreValue; }
    uint32_t            GetBreakParticleGen() const         { return m_BreakParticleGen; }
    const CParticleTypesList& GetBreakParticleTypes() const { return m_BreakParticleTypes; }
    const CPolygon2D&   GetCollisionPolygon() const         { return m_CollisionPolygon; }

private:
    uint32_t            m_BrickType;                        // "Brick Type"
    uint32_t            m_PrimarySequence;                  // "Primary Sequence"
    uint32_t            m_Sequence2;                        // "Sequence 2"
    uint32_t            m_Sequence3;                        // "Sequence 3"
    uint32_t            m_DestroyedSeq;                     // "Destroyed Seq"
    uint32_t            m_DestroyedSound;                   // "Destroyed Sound"
    uint32_t            m_IndestructibleSound;              // "Indestructible Sound"
    uint32_t            m_DamagedSound;                     // "Damaged Sound"
    int                 m_ScoreValue;                       // "Score Value"
    uint32_t            m_BreakParticleGen;                 // "Particles/Break Particle Gen"
    CParticleTypesList  m_BreakParticleTypes;               // "Particles/Break Particle Types"
    CPolygon2D          m_CollisionPolygon;                 // "Collision Polygon"
};

// A brick of a legacy round, pointing at definitions.
class CFloatingBrick : public CObject {
    DECLARE_CLASS_INFO(CFloatingBrick)
public:
                        CFloatingBrick()                    { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CFloatingBrick() override          { FreeProperties(); }

    void                GetPosition(CFPoint* out) const;    // the screen position: the layout's plus (34, 23)
    uint32_t            GetForcePowerUp() const             { return m_ForcePowerUp; }

private:
    float               m_PositionX;                        // "Position X"
    float               m_PositionY;                        // "Position Y"
    [[maybe_unused]] float m_Speed;                         // "Movement/Speed"
    [[maybe_unused]] bool m_CanMoveThroughOtherBricks;      // "Movement/Can Move Through Other Bricks"
    [[maybe_unused]] float m_Range1;                        // "Movement/Range 1"
    [[maybe_unused]] float m_Range2;                        // "Movement/Range 2"
    [[maybe_unused]] float m_Direction;                     // "Movement/Direction"
    [[maybe_unused]] uint32_t m_PaletteIndex;               // "Palette Index"
    [[maybe_unused]] uint32_t m_ChangeFrom;                 // "Changing/Brick To Change From"
    [[maybe_unused]] uint32_t m_ChangeTo;                   // "Changing/Brick To Change To"
    [[maybe_unused]] uint32_t m_LookLike;                   // "Changing/Brick To Look Like"
    uint32_t            m_ForcePowerUp;                     // "Force Power-up"
};
