#pragma once
// A power-up plays two roles. As a type it is one object file of the power-up
// list: its class says what it does, its properties how it looks, sounds,
// scores and how often it drops. As a capsule it is a clone of a type, the AI
// of a layered sprite in the playfield's capsule list: it falls, and when the
// ship catches it, it activates: the standard feedback (name on the message
// board, points, sound, rising text) and then the kind's own effect. Types
// are also activated directly, without a capsule (a round's automatic
// power-ups, test codes).

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/LocalizedText.h"
#include "framework/SpriteAI.h"

class CBallAI;
class CFrameInterface;
class CLayeredSprite;
class CPlayerAI;
class CCodeTableList;

// Karma of a power-up, for the balance of a round's draw.
enum : uint32_t {
    kKarmaNeutral           = 0,
    kKarmaGood              = 1,
    kKarmaBad               = 2
};
extern CCodeTableList       KarmaTypeList;              // "Neutral Effect", "Good Effect", "Bad Effect"
extern CTranslatedJString   PowerUpString;              // "Power Up"

class CPowerUpBase : public CSpriteAI {
    DECLARE_CLASS_INFO(CPowerUpBase)
public:
    struct CActivateParams {
        CLayeredSprite*     m_pShip;                    // the player's ship; its first AI is the ship AI
        uint32_t            m_Quiet;                    // not 0: no feedback, only the effect
    };
    enum CActivateOption : uint32_t {
        kPlayActivationSound = 0,
        kPlayScoreSound     = 1                         // "Score.wav" in place of the activation sound
    };
    struct CEditorDrawParams {
        int                 m_X;
        int                 m_Y;
        CFrameInterface*    m_pSurface;
    };

                            CPowerUpBase();
                            ~CPowerUpBase() override    { FreeProperties(); }

    static const char*      GetSourceDataFileMask()     { return "PowerUp"; }

    // The capsule
    virtual void            Initialize(CLayeredSprite* sprite);     // becomes the sprite's AI and falls
    void                    Update(CSprite* sprite, unsigned int a) override;   // not passed on
    void                    CheckSync2() override       {}
    virtual void            HitPaddle(CLayeredSprite* ship);        // caught: tutorial, activation, gone
    virtual void            HitBall(CBallAI*)           {}
    virtual void            ActivatePowerup(CActivateParams* params);   // the standard feedback, then the kind's effect
    virtual void            EditorDraw(CEditorDrawParams* params);
    virtual uint32_t        GetKarmaType() const        { return m_KarmaType; }
    using CSpriteAI::EditorDraw;

    void                    StandardActivatePowerup(CActivateParams* params, CActivateOption option);
    CLayeredSprite*         GetSprite() const           { return m_pSprite; }

    // The type's settings
    const CJString&         GetName() const             { return m_Name.GetLocalString(); }
    using CObject::GetDescription;
    const CJString&         GetDescription() const      { return m_Description.GetLocalString(); }
    bool                    GetIsALevelBreaker() const  { return m_IsALevelBreaker; }
    uint32_t                GetPrimarySequence() const  { return m_PrimarySequence; }
    uint32_t                GetActivationSound() const  { return m_ActivationSound; }
    int                     GetCollectionScore() const  { return m_CollectionScore; }
    float                   GetDropSpeed() const        { return m_DropSpeed; }     // pixels per second
    bool                    GetCallInHUD() const        { return m_CallInHUD; }
    uint32_t                GetTutorial() const         { return m_Tutorial; }
    uint32_t                GetOccurrenceFrequencyWeighting() const { return m_Weighting; }

protected:
    static CPlayerAI*       GetShipAI(const CActivateParams* params);  // null without a ship

    CLayeredSprite*         m_pSprite;                  // the capsule; null for a type

private:
    CLocalizedStringProperty m_Name;                    // "Name"
    CLocalizedStringProperty m_Description;             // "Description"
    bool                    m_IsALevelBreaker;          // "Is A Level Breaker"
    CJString                m_ForceFeedbackEffectName;  // "Force Feedback Effect Name"
    unsigned int            m_PrimarySequence;          // "Primary Sequence", in DefaultSequenceList
    unsigned int            m_ActivationSound;          // "Activation Sound", in SoundList
    int                     m_CollectionScore;          // "Collection Score"
    unsigned int            m_KarmaType;                // "Karma Type"
    float                   m_DropSpeed;                // "Drop Speed", pixels per second
    bool                    m_CallInHUD;                // "Call a Power-up in HUD"
    unsigned int            m_Tutorial;                 // "Tutorial", 0 none
    unsigned int            m_Weighting;                // "Occurrence Frequency Weighting"
};
