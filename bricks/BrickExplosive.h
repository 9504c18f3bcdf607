#pragma once
// Bricks that act on their neighbours when destroyed: the exploder lights
// the fuse of every brick in an ellipse around it (a cluster goes off as a
// wave, one fuse a step), the concussion brick pushes them away, harder near
// the centre, and the on/off detonators are switched by hits; once every
// detonator of the round is on, all of them go off together, each perhaps
// blasting the bricks around it.

#include <cstdint>

#include "bricks/BrickDestructible.h"

// ---- Style sheets ------------------------------------------------------------------

class CBrickStyleSheetExploder : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetExploder)
public:
                        CBrickStyleSheetExploder()          { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetExploder() override { FreeProperties(); }

    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // type "Exploding"
    CClassInfo*         GetBrickClass() const override;

    float               GetExplosionXRadius() const         { return m_ExplosionXRadius; }
    float               GetExplosionYRadius() const         { return m_ExplosionYRadius; }
    float               GetExplosionDelay() const           { return m_ExplosionDelay; }

private:
    float               m_ExplosionXRadius;                 // "Explosion X Radius"
    float               m_ExplosionYRadius;                 // "Explosion Y Radius"
    float               m_ExplosionDelay;                   // "Explosion Delay"
};

class CBrickStyleSheetConcussion : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetConcussion)
public:
                        CBrickStyleSheetConcussion()        { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetConcussion() override { FreeProperties(); }

    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // type "Push Away"
    CClassInfo*         GetBrickClass() const override;

    float               GetConcussionXRadius() const        { return m_ConcussionXRadius; }
    float               GetConcussionYRadius() const        { return m_ConcussionYRadius; }
    float               GetForceAtWaveCenter() const        { return m_ForceAtWaveCenter; }
    float               GetForceAtWaveEdge() const          { return m_ForceAtWaveEdge; }
    float               GetConcussionDelay() const          { return m_ConcussionDelay; }

private:
    float               m_ConcussionXRadius;                // "Concussion X Radius"
    float               m_ConcussionYRadius;                // "Concussion Y Radius"
    float               m_ForceAtWaveCenter;                // "Force at Wave Center", pixels a step
    float               m_ForceAtWaveEdge;                  // "Force at Wave Edge"
    float               m_ConcussionDelay;                  // "Concussion Delay": the editor's preview only
};

class CBrickStyleSheetOnOff : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetOnOff)
public:
                        CBrickStyleSheetOnOff()             { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetOnOff() override   { FreeProperties(); }

    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // types "Off/On" and "On/Off"
    CClassInfo*         GetBrickClass() const override;

    uint32_t            GetActivatedSequence() const        { return m_ActivatedSequence; }
    uint32_t            GetActivatedSound() const           { return m_ActivatedSound; }
    uint32_t            GetDeactivatedSound() const         { return m_DeactivatedSound; }
    float               GetExplosionXRadius() const         { return m_ExplosionXRadius; }
    float               GetExplosionYRadius() const         { return m_ExplosionYRadius; }
    float               GetExplosionDelay() const           { return m_ExplosionDelay; }

private:
    uint32_t            m_ActivatedSequence;                // "Activated Sequence"
    uint32_t            m_ActivatedSound;                   // "Activated Sound"
    uint32_t            m_DeactivatedSound;                 // "Deactivated Sound"
    float               m_ExplosionXRadius;                 // "Explosion/X Radius"; 0: no blast
    float               m_ExplosionYRadius;                 // "Explosion/Y Radius"; 0: no blast
    float               m_ExplosionDelay;                   // "Explosion/Delay"; 0: at once
};

// ---- Bricks ------------------------------------------------------------------------

class CBrickExploder : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickExploder)
public:
                        CBrickExploder()                    { InitProperties(); }
                        ~CBrickExploder() override          { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override   { params->m_Refuse = 1; }
    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override       { return true; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                EditorDraw(CBrickBaseEditorDrawParams* params) override;    // the blast, growing
    void                WasHitByBrick(CBrickBase* other, const CFPoint& delta, bool shove) override;
    int                 DoDestroy(CDestroyParams* params) override;     // fuses the neighbours; 1
};

class CBrickConcussion : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickConcussion)
public:
                        CBrickConcussion()                  { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickConcussion() override        { FreeProperties(); }

    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override       { return true; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                EditorDraw(CBrickBaseEditorDrawParams* params) override;    // the wave, growing
    int                 DoDestroy(CDestroyParams* params) override;     // pushes the neighbours

    // Every other standing brick in the ellipse is pushed away from this one.
    void                PushNeighbors(float radiusX, float radiusY, float forceAtCenter, float forceAtEdge);
    float               GetForceMultiplier() const          { return m_ForceMultiplier; }
    void                SetForceMultiplier(float multiplier) { m_ForceMultiplier = multiplier; }

private:
    float               m_ForceMultiplier;                  // "Force Multiplier"
};

class CBrickOnOff : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickOnOff)
public:
                        CBrickOnOff() : m_Triggered(0)      { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickOnOff() override             { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override   { params->m_Refuse = 1; }
    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override       { return true; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;         // shows its state
    void                AboutToStartRound() override;       // a round whose detonators all start on loses them
    void                PullDateFromFloatingBrick(CFloatingBrick*) override {}
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& point) override;  // toggles; 1
    int                 DoDestroy(CDestroyParams* params) override;

    void                TriggerDetonator();
    static uint32_t     GetNumberOfInactiveDetonators();    // standing detonators that are off
    static void         DestroyActivatedDetonators();       // those on and not yet triggered

    bool                IsActivated() const                 { return m_Activated; }
    void                SetActivated(bool on)               { m_Activated = on; }
    bool                IsTriggered() const                 { return m_Triggered != 0; }

private:
    CBrickStyleSheetOnOff* GetOnOffStyle() const;
    void                ShowState();                        // the layer's sequence for the state

    bool                m_Activated;                        // "Activated"
    uint32_t            m_Triggered;                        // run time only
};
