#pragma once
// The player's ship: the AI of one layered sprite in the playfield's ship list.
// Every update it puts the ship where the mouse or the stick points, banks the
// hull, lets the shield trail and spring back, fires the thrusters with their
// sparks, carries a caught ball and fires on "Shoot"; the fitted accessory
// (a gun) is updated with it. When drawn it adds electric arcs: the links
// between hull and shield, the ball catcher's field and the bomb charger's
// arcs. Created without controls it is a preview ship that only rocks.
//
// Sources: PlayerAI.cpp (steering, shield, catching, firing);
// PlayerAI_Drawing.cpp (the electric arcs and their demo block).

#include <cstdint>

#include "foundation/Point.h"
#include "framework/SpriteAI.h"

class CBallAI;
class CColor;
class CControlConfiguration;
class CFrameInterface;
class CLayeredSprite;
class CNetworkMessageStream;
class CPowerUpBombBall;
class CShipAccessory;
class CSound;

// The layers of the ship sprite.
enum CPlayerShipLayers : uint32_t {
    kShipHull = 0, kShipShield, kShipThrustLeft, kShipThrustRight, kShipLeftGun, kShipRightGun, kShipTopGun,
    kShipLayerCount
};

enum CShipResetType : uint32_t {
    kShipResetNewBall   = 0,                            // a new ball or a new round
    kShipResetNormal    = 1                             // back to the normal ship
};

class CPlayerAI : public CSpriteAI {
public:
    static constexpr float  ShieldBumpDistanceNormal    = 3.5f;
    static constexpr float  ShieldBumpDistanceSmall     = 1.5f;
    static constexpr float  MaxShildBumpedBackDistance  = 10.0f;
    static constexpr float  ShildRecoverFromBumpSpeed   = 1.0f / 6.0f;     // pixels per update
    static constexpr float  SecondsPerCycle             = 4.0f;            // the preview ship's rocking
    static constexpr float  kBankStep                   = 0.058333337f;    // per update of movement
    static constexpr float  kBankRelax                  = 1.0f / 120.0f;
    static constexpr uint32_t kDefaultShieldSize        = 2;
    static constexpr uint32_t kMaxShieldSize            = 4;
    static constexpr int32_t  kSteeringRange            = 567;             // x from 35 to 602
    static constexpr int32_t  kSteeringLeft             = 35;

                            CPlayerAI(CLayeredSprite* ship, CControlConfiguration* controls, unsigned int shipSequence);
                            ~CPlayerAI() override;      // the accessory and the private loops too

    static CPlayerAI*       Active();                   // the first ship's AI; null without a ship

    void                    Update(CSprite* sprite, unsigned int a) override;
    void                    Draw(CSprite* sprite, CFrameInterface* target) override;   // the electric arcs
    void                    CheckSync2() override       {}

    void                    ChangeShip(unsigned int shipSequence);
    void                    ResetShip(CLayeredSprite* ship, CShipResetType type);

    // Steering
    float                   GetPaddleXPos(CLayeredSprite* ship) const;     // the shield's x
    void                    MoveToPosition(CLayeredSprite* ship, float x);
    void                    SetReversedControls(bool reversed)  { m_ReversedControls = reversed; }
    bool                    GetReversedControls() const { return m_ReversedControls != 0; }
    static bool             IsBallInPlay(const CSprite* ball);  // in the ball list and not dead
    CControlConfiguration*  GetControls() const         { return m_pControls; }   // null for a preview ship

    // Shield; a new size shows from the next update.
    void                    ExpandShield(CLayeredSprite* ship);
    void                    ShrinkShield(CLayeredSprite* ship);
    void                    DefaultShield(CLayeredSprite* ship);
    uint32_t                GetShieldSize() const       { return m_ShieldSize; }
    void                    ShieldWasHitByBall(CLayeredSprite* ship, CLayeredSprite* ball);
    CFPoint                 GetShieldPosition(const CLayeredSprite* ship) const;
    float                   GetBank() const             { return m_Bank; }

    // Catching and launching
    void                    EnableBallCatcher(CLayeredSprite*)  { m_BallCatcherOn = 1; }
    void                    DisableBallCatcher(CLayeredSprite*) { m_BallCatcherOn = 0; }
    bool                    IsBallCatcherOn() const     { return m_BallCatcherOn != 0; }
    virtual bool            TryToCatchBall(CSprite* ship, CSprite* ball);  // true when the ball was caught now
    void                    CatchBall(CLayeredSprite* ship, CLayeredSprite* ball, bool onLaunchPosition);
    void                    LanunchBall(CLayeredSprite* ship);
    bool                    IsHoldingBall(const CSprite* ball) const;
    CLayeredSprite*         GetCaughtBall() const       { return m_pCaughtBall; }
    CFPoint                 GetCaughtBallOffset() const { return m_CaughtBallOffset; }

    // Bomb balls
    void                    EnableBombBall(unsigned int powerUpIndex)   { m_BombBallPowerUp = int32_t(powerUpIndex); }
    void                    DisableBombBall()           { m_BombBallPowerUp = -1; }
    int32_t                 GetBombBallPowerUp() const  { return m_BombBallPowerUp; }
    CPowerUpBombBall*       GetBombBallCharger() const; // the fitted charger's power-up type; null for none
    bool                    BlowUpBombBall();           // true when a ball detonated

    // Starfish waiting to be attached to a ball again
    void                    FlushStarfishRespawnQueue() { m_StarfishRespawnQueue = 0; }
    void                    AddLostStarfishToRespawnQueue() { ++m_StarfishRespawnQueue; }
    uint32_t                GetStarfishRespawnQueue() const { return m_StarfishRespawnQueue; }

    // Weapons
    void                    Fire(CLayeredSprite* ship);
    void                    SetAccessory(CShipAccessory* accessory);   // owned; the previous one destroyed
    CShipAccessory*         GetAccessory() const        { return m_pAccessory; }

    // The electric loops, for what the catcher sounds like now.
    CSound*                 GetCanCatchLoop() const     { return m_pCanCatchLoop; }
    CSound*                 GetHoldLoop() const         { return m_pHoldLoop; }

    static uint32_t         ShieldLinkageAnchorX(uint32_t shieldSize);

protected:
    // A ship AI for a sprite that brings its own art: no layers, no loops, no controls.
                            CPlayerAI();

private:
    void                    AdvanceFrames(CLayeredSprite* ship);
    void                    AdvanceShieldFrames(CLayeredSprite* ship);
    void                    ShowThruster(CLayeredSprite* ship, CPlayerShipLayers layer);
    void                    SpawnThrusterSparks(const CFPoint& at, float speed, float direction);
    void                    PlaceCaughtBall(CLayeredSprite* ship);
    void                    SetShieldOffset(CLayeredSprite* ship, float x, float y);
    void                    DrawCatcher(CLayeredSprite* ship, CFrameInterface* target);
    void                    DrawBombBall(CLayeredSprite* ship, CFrameInterface* target);
    void                    DrawShieldLinkage(CLayeredSprite* ship, CFrameInterface* target);

    CLayeredSprite*         m_pShip;                    // not owned
    CControlConfiguration*  m_pControls;                // not owned; null for a preview ship
    float                   m_LastX;                    // -1: none yet
    uint32_t                m_ShieldSize;               // 0 .. 4
    float                   m_Bank;                     // 0 .. 1, 0.5 level
    uint32_t                m_ReversedControls;
    uint32_t                m_BallCatcherOn;
    int32_t                 m_BombBallPowerUp;          // index of its power-up type; -1 none
    CLayeredSprite*         m_pCaughtBall;              // not owned: in the ball list
    CFPoint                 m_CaughtBallOffset;         // from the shield's position
    CShipAccessory*         m_pAccessory;               // owned
    uint32_t                m_StarfishRespawnQueue;
    CSound*                 m_pCanCatchLoop;            // private looped copies from the sound list
    CSound*                 m_pHoldLoop;
    float                   m_PreviousX;                // the x at the end of the previous AdvanceFrames
    bool                    m_HasPreviousX;
};

// Electric arcs: bolts of recursive midpoint displacement from one point to
// another, drawn with a generator of their own so that drawing never disturbs
// the game's random sequence. While a demo records, each call is written as a
// block; the demo recorder seeds the arcs alike when it starts recording and
// when it starts playing back.
void                        DrawElecticity(CFrameInterface* target, CFPoint* from, CFPoint* to, const CColor& colour,
                                           unsigned int bolts);
void                        DrawSegment(CFrameInterface* target, CFPoint* from, CFPoint* to, CFPoint* normal,
                                        float length, const CColor& colour);
void                        DrawElecticityFromStream(const CNetworkMessageStream* stream);
void                        SeedElectricityArcs(uint32_t seed);
