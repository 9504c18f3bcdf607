#pragma once

#include "framework/SpriteAI.h"

class CBallAI;
class CLayeredSprite;

// A power-up type: an object file of the power-up list, and, cloned onto a
// falling capsule, that capsule's AI. Only what the data files hold so far.
class CPowerUpBase : public CSpriteAI {
    DECLARE_CLASS_INFO(CPowerUpBase)
public:
                        CPowerUpBase() : CSpriteAI(1, 1)    { InitProperties(); }
                        ~CPowerUpBase() override            { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "PowerUp"; }

    struct CActivateParams {
        CLayeredSprite* m_pShip;                            // whose first AI is the ship's
        uint32_t        m_Quiet;                            // only the kind's effect, no feedback
    };

    bool                GetIsALevelBreaker() const          { return m_IsALevelBreaker; }
    uint32_t            GetOccurrenceFrequencyWeighting() const { return m_OccurrenceFrequencyWeighting; }
    virtual uint32_t    GetKarmaType() const                { return m_KarmaType; }   // 0 neutral, 1 good, 2 bad
    virtual void        ActivatePowerup(CActivateParams*)   {}
    int                 GetCollectionScore() const          { return m_CollectionScore; }

    void                Update(CSprite* sprite, unsigned int a) override    { UpdateNext(sprite, a); }
    void                CheckSync2() override               { CSpriteAI::CheckSync2(); }
    // The capsule touched the ship or a ball; the kinds of power-up answer.
    virtual void        HitPaddle(CSprite* /*ship*/)        {}
    virtual void        HitBall(CBallAI* /*ball*/)          {}

private:
    bool                m_IsALevelBreaker;                  // "Is A Level Breaker"
    int                 m_CollectionScore;                  // "Collection Score"
    uint32_t            m_KarmaType;                        // "Karma Type"
    uint32_t            m_OccurrenceFrequencyWeighting;     // "Occurrence Frequency Weighting"
};
