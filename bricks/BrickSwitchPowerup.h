#pragma once
// Two bricks that tie bricks to the rest of the game. The switch is an
// obstacle that plays its switching animation and sound whenever a
// "Triggered" message reaches it (its trigger plug-ins send one when a hit
// runs their action); a hit that triggers nothing plays its indestructible
// sound. The power-up brick is a destructible brick that drops one power-up
// when destroyed, or 20 frames after acid infects it: one of its forced
// power-ups, or else the round's weighted draw without its black list (and
// without level breakers when it bans them).

#include <cstdint>

#include "bricks/BrickDestructible.h"
#include "foundation/Array.h"

class CBrickStyleSheetSwitch : public CBrickStyleSheet {
    DECLARE_CLASS_INFO(CBrickStyleSheetSwitch)
public:
                        CBrickStyleSheetSwitch()                    { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetSwitch() override          { FreeProperties(); }
    CClassInfo*         GetBrickClass() const override;
    uint32_t            GetPrimarySequenceIndex() const override    { return m_IdleSequence; }

    uint32_t            GetSwitchingSequence() const                { return m_SwitchingSequence; }
    uint32_t            GetSwitchingSound() const                   { return m_SwitchingSound; }
    uint32_t            GetIndestructibleSound() const              { return m_IndestructibleSound; }

private:
    uint32_t            m_IdleSequence;                     // "Idle Sequence"
    uint32_t            m_SwitchingSequence;                // "Switching Sequence"
    uint32_t            m_SwitchingSound;                   // "Switching Sound"
    uint32_t            m_IndestructibleSound;              // "Indestructible Sound"
};

class CBrickStyleSheetPowerup : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetPowerup)
public:
                        CBrickStyleSheetPowerup()                   { InitProperties(); }
                        ~CBrickStyleSheetPowerup() override         { FreeProperties(); }
    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // type "Power Up"
    CClassInfo*         GetBrickClass() const override;
};

class CBrickSwitch : public CBrickBase {
    DECLARE_CLASS_INFO(CBrickSwitch)
public:
                        CBrickSwitch() : m_Switching(0), m_Triggered(0) { InitProperties(); }
                        ~CBrickSwitch() override                    { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override   { params->m_Refuse = 1; }
    void                HandleMessage(CMessage* message) override;  // "Triggered" switches it
    const char*         GetFriendlyName() const override;
    bool                IsAnIndestructibleObstacle() override       { return true; }
    bool                ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool                HitterShouldPass(const CHitterOfBricks*) override { return false; }
    bool                NeedToDestroyToWin() override               { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;
    void                UpdateBrick() override;
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) override;  // 0
    bool                CollidesWithBricks() override               { return true; }
    void                WasHitByBrick(CBrickBase* pusher, const CFPoint& delta, bool shove) override;
    int                 DoDestroy(CDestroyParams*) override         { return kDestroyRefused; }

    bool                IsSwitching() const                         { return m_Switching != 0; }

private:
    const CBrickStyleSheetSwitch* GetSwitchStyle() const;

    uint32_t            m_Switching;                        // the switching sequence plays
    uint32_t            m_Triggered;                        // a trigger arrived since the last hit
};

class CBrickPowerup : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickPowerup)
public:
    static constexpr uint32_t kInfectedDropFrames = 20;

                        CBrickPowerup() : m_Spawned(0), m_InfectionCountDown(0) { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickPowerup() override                   { FreeProperties(); }

    // "Which Power-up" of old text files names a forced power-up.
    void                ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;
    void                AboutToInfect(CInfectParams* params) override;  // accepted; the drop comes 20 frames on
    void                PullDateFromFloatingBrick(CFloatingBrick* floating) override;
    void                EditorDraw(CBrickBaseEditorDrawParams* params) override;
    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override               { return true; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                UpdateBrick() override;
    int                 DoDestroy(CDestroyParams* params) override; // the effects and the drop

    void                SpawnPowerup();                     // once in the brick's life
    CArrayPOD<unsigned int>& GetForcedPowerUps()                    { return m_PowerUpWhiteList; }
    CArrayPOD<unsigned int>& GetDisallowedPowerUps()                { return m_PowerUpBlackList; }
    bool                GetDisallowLevelBreakers() const            { return m_DisallowLevelBreakers; }
    void                SetDisallowLevelBreakers(bool disallow)     { m_DisallowLevelBreakers = disallow; }
    bool                HasSpawned() const                          { return m_Spawned != 0; }

private:
    CArrayPOD<unsigned int> m_PowerUpWhiteList;             // "Forced Power-Ups"
    bool                m_DisallowLevelBreakers;            // "Power-Ups/Disallowed Level Breakers"
    CArrayPOD<unsigned int> m_PowerUpBlackList;             // "Power-Ups/Disallowed Power-Ups"
    uint32_t            m_Spawned;
    uint32_t            m_InfectionCountDown;               // frames until an infected brick drops
};
