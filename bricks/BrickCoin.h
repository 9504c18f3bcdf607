#pragma once
// Rings (called coins in code): collectable bricks that balls and shots pass
// through. The rings of a game are its currency: a fixed number is redeemed,
// one a step, for a spare ball, and collecting every ring of a round pays a
// bonus of further rings, counted up one a step. The rules are operations of
// the one shared style sheet; the counts live in the game's statistics (the
// purse "Coins Collected"), the playfield (the round's count) and the
// player's round-set record (the best count of each round). The counted
// steps run as commands of the timed command queue.

#include <cstdint>

#include "bricks/BrickBase.h"
#include "bricks/BrickStyleSheet.h"
#include "foundation/LocalizedText.h"

class CBrickStyleSheetCoin : public CBrickStyleSheet {
    DECLARE_CLASS_INFO(CBrickStyleSheetCoin)
public:
                        CBrickStyleSheetCoin();
                        ~CBrickStyleSheetCoin() override    { FreeProperties(); }

    CClassInfo*         GetBrickClass() const override;
    uint32_t            GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

    // The ring rules
    void                GiveCoin(const CFPoint& where);     // one ring collected at the point
    void                AwardBonusForCollectingAllCoinsOnLevel(const CFPoint& where);
    void                AddCoinFromBonus(const CFPoint& where);     // one step of the count-up
    void                RedeamCoinsForExtraLife(const CFPoint& where);  // starts a redemption when the purse holds enough
    void                RedeemACoin();                      // one step of the count-down
    void                AddExtraLife();                     // the end of a redemption
    void                DisplayRingMasterScreenIfAllRingsHaveBeenCollected();
    void                DisplayRingMasterScreen();

    // True while a redemption's spare ball is still to come; the purse pays
    // its rings one by one meanwhile, so no second redemption starts on them.
    static bool         IsRedemptionPending()               { return sm_PendingRedemptions != 0; }

    uint32_t            GetPickupSound() const              { return m_PickupSound; }
    uint32_t            GetPickupSeq() const                { return m_PickupSeq; }
    uint32_t            GetPickupParticleGen() const        { return m_PickupParticleGen; }
    uint32_t            GetCoinsPerLevel() const            { return m_CoinsPerLevel; }
    uint32_t            GetCoinsNeededForExtraLife() const  { return m_CoinsNeededForExtraLife; }

private:
    template <class TCommand> friend class CRingCommand;

    uint32_t            m_PrimarySequence;                  // "Primary Sequence"
    uint32_t            m_PickupSound;                      // "Pickup Sound"
    uint32_t            m_PickupParticleGen;                // "Pickup Particle Gen"
    uint32_t            m_PickupSeq;                        // "Pickup Seq"
    uint32_t            m_CoinsNeededForExtraLife;          // "Extra Life/Coins Needed For Extra Life"
    CLocalizedStringProperty m_ExtraLifeMessage1;           // "Extra Life/Extra Life Message 1"
    CLocalizedStringProperty m_ExtraLifeMessage2;           // "Extra Life/Extra Life Message 2"
    uint32_t            m_ExtraLifeSound;                   // "Extra Life/Extra Life Sound"
    uint32_t            m_ReceivedExtraLifeSound;           // "Extra Life/Received Extra Life Sound"
    uint32_t            m_EarnedExtraLifeTutorial;          // "Extra Life/Earned Extra Life Tutorial"
    float               m_TimeBetweenRedeemCoinsCountDown;  // "Extra Life/Time Between Redeem Coins Count Down"
    uint32_t            m_RedeemCoinsCountDownSound;        // "Extra Life/Redeem Coins Count Down Sound"
    uint32_t            m_CoinsPerLevel;                    // "Got All On Level/Coins Per Level"
    CLocalizedStringProperty m_GotAllCoinsOnLevelMessage1;  // "Got All On Level/Got All Coins On Level Message 1"
    CLocalizedStringProperty m_GotAllCoinsOnLevelMessage2;  // "Got All On Level/Got All Coins On Level Message 2"
    uint32_t            m_GotAllCoinsOnLevelSound;          // "Got All On Level/Got All Coins On Level Sound"
    uint32_t            m_GotAllCoinsBonusCoins;            // "Got All On Level/Got All Coins Bonus Coins"
    float               m_TimeBetweenBonusCoinCountUp;      // "Got All On Level/Time Between Bonus Coin Count Up"
    uint32_t            m_BonusCountUpSound;                // "Got All On Level/Bonus Count Up Sound"
    uint32_t            m_GotAllCoinsBonusPoints;           // "Got All On Level/Got All Coins Bonus Points"
    uint32_t            m_GotAllCoinsOnLevelTutorial;       // "Got All On Level/Got All Coins On Level Tutorial"

    static uint32_t     sm_PendingRedemptions;              // spare balls queued and not yet given
};

// One ring on the playfield: collected by a touch, refusing every other way of destruction.
class CBrickCoin : public CBrickBase {
    DECLARE_CLASS_INFO(CBrickCoin)
public:
                        CBrickCoin() : m_Collected(0)       { InitProperties(); }
                        ~CBrickCoin() override              { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override   { params->m_Refuse = 1; }
    const char*         GetFriendlyName() const override;
    bool                HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool                NeedToDestroyToWin() override       { return false; }
    bool                CollidesWithBricks() override       { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;         // the ring spins from a random frame
    void                UpdateBrick() override;
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& point) override;  // collects; 2
    int                 DoDestroy(CDestroyParams*) override { return m_Collected ? kDestroyed : kDestroyRefused; }

    bool                IsCollected() const                 { return m_Collected != 0; }

private:
    uint32_t            m_Collected;                        // run time only
};

// True when the current player has found every ring of every round of the
// active round set (a first round noted "No Rings" aside).
bool                    GetHaveAllRingsHaveBeenCollected();
