#pragma once
// The destructible bricks: an animated brick that breaks with a sound, an
// explosion sequence and particles. The abstract pair CBrickBasicDestructible
// (brick) and CBrickStyleSheetBasicDestructible (style) hold that behaviour;
// the plain kinds built on it are the normal brick, the optional brick (not
// needed to finish a round), the nearly indestructible brick (absorbs 24 hits,
// breaks on the 25th) and the shredder (as tough, and it destroys bricks shoved
// into it).

#include <cstdint>

#include "bricks/BrickBase.h"
#include "bricks/BrickStyleSheet.h"
#include "bricks/ObjectDefaults.h"

// ---- Style sheets ------------------------------------------------------------------

class CBrickStyleSheetBasicDestructible : public CBrickStyleSheet {
    DECLARE_CLASS_INFO(CBrickStyleSheetBasicDestructible)
public:
                        CBrickStyleSheetBasicDestructible()         { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetBasicDestructible() override { FreeProperties(); }

    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // the common fields; false
    uint32_t            GetPrimarySequenceIndex() const override    { return m_PrimarySequence; }

    uint32_t            GetDestroyedSeq() const                     { return m_DestroyedSeq; }
    uint32_t            GetDestroyedSound() const                   { return m_DestroyedSound; }
    uint32_t            GetBreakParticleGen() const                 { return m_BreakParticleGen; }

private:
    uint32_t            m_PrimarySequence;                  // "Primary Sequence"
    uint32_t            m_DestroyedSeq;                     // "Destroyed Seq"
    uint32_t            m_DestroyedSound;                   // "Destroyed Sound"
    uint32_t            m_BreakParticleGen;                 // "Particles/Break Particle Gen"
};

class CBrickStyleSheetNormal : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetNormal)
public:
                        CBrickStyleSheetNormal()                    { InitProperties(); }
                        ~CBrickStyleSheetNormal() override          { FreeProperties(); }
    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // type "Normal"
    CClassInfo*         GetBrickClass() const override;
};

class CBrickStyleSheetOptional : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetOptional)
public:
                        CBrickStyleSheetOptional()                  { InitProperties(); }
                        ~CBrickStyleSheetOptional() override        { FreeProperties(); }
    CClassInfo*         GetBrickClass() const override;
};

// The style of the nearly indestructible brick.
class CBrickStyleSheetNearlyIndestructible : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetNearlyIndestructible)
public:
                        CBrickStyleSheetNearlyIndestructible()      { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetNearlyIndestructible() override { FreeProperties(); }
    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // type "Indestructible"
    CClassInfo*         GetBrickClass() const override;

    uint32_t            GetIndestructibleSound() const              { return m_IndestructibleSound; }

private:
    uint32_t            m_IndestructibleSound;              // "Indestructible Sound"
};

class CBrickStyleSheetShredder : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetShredder)
public:
                        CBrickStyleSheetShredder()                  { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetShredder() override        { FreeProperties(); }
    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // type "Brick Shredder"
    CClassInfo*         GetBrickClass() const override;

    uint32_t            GetIndestructibleSound() const              { return m_IndestructibleSound; }

private:
    uint32_t            m_IndestructibleSound;              // "Indestructible Sound"
};

// ---- Bricks ------------------------------------------------------------------------

class CBrickBasicDestructible : public CBrickBase {
    DECLARE_CLASS_INFO(CBrickBasicDestructible)
public:
                        CBrickBasicDestructible()                   { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickBasicDestructible() override         { FreeProperties(); }

    bool                CanBeChangedToDifferentTypeByChangerBricks() override { return true; }
    bool                ShouldBeDestroyedIfHitByPlayerShip() override { return m_ShouldBeDestroyedIfHitByPlayerShip; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;         // the primary sequence from a random frame
    void                UpdateBrick() override;             // the animation loops
    int                 DoDestroy(CDestroyParams* params) override;     // sound, explosion, particles; 0

    CBrickStyleSheetBasicDestructible* GetStyle() const;    // null without one of the right class
    void                SetShouldBeDestroyedIfHitByPlayerShip(bool destroyed) { m_ShouldBeDestroyedIfHitByPlayerShip = destroyed; }

private:
    bool                m_ShouldBeDestroyedIfHitByPlayerShip;   // "Should Be Destroyed If Hit By Player Ship"
};

class CBrickNormal : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickNormal)
public:
                        CBrickNormal()                              { InitProperties(); }
                        ~CBrickNormal() override                    { FreeProperties(); }

    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override               { return true; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
};

class CBrickOptional : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickOptional)
public:
                        CBrickOptional()                            { InitProperties(); }
                        ~CBrickOptional() override                  { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override   { params->m_Refuse = 1; }
    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override               { return false; }
    bool                ShouldBeDestroyedIfHitByPlayerShip() override { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
};

// Absorbs 24 hits with its "Indestructible Sound"; the 25th breaks it.
class CBrickNearlyIndestructible : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickNearlyIndestructible)
public:
    static constexpr uint32_t kHitsAbsorbed = 24;

                        CBrickNearlyIndestructible() : m_HitCount(0) { InitProperties(); }
                        ~CBrickNearlyIndestructible() override      { FreeProperties(); }

    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override               { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& point) override;

    uint32_t            GetHitCount() const                         { return m_HitCount; }

private:
    uint32_t            m_HitCount;                         // run time only
};

// As tough as the nearly indestructible brick; a brick shoved into it is destroyed.
class CBrickShredder : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickShredder)
public:
                        CBrickShredder() : m_HitCount(0)            { InitProperties(); }
                        ~CBrickShredder() override                  { FreeProperties(); }

    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override               { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& point) override;
    void                WasHitByBrick(CBrickBase* other, const CFPoint& delta, bool shove) override;

    uint32_t            GetHitCount() const                         { return m_HitCount; }

private:
    uint32_t            m_HitCount;                         // run time only
};
