#pragma once
// The behaviour of one ball, the AI of a layered sprite in the playfield's
// ball list (or, small and harmless, in the trapped-ball list). Stepped before
// its sprite moves, it bounces off the three walls, leaves play at the bottom,
// keeps its cruising speed (a little faster on every bounce, set by the
// difficulty), and answers the playfield's brick and ship contacts. Its
// plug-ins turn it into a fire, acid, rail, bomb or laser ball; it can
// multiply itself into several balls.
//
// Speeds are pixels per update, angles radians; Rotate(a) turns +x toward +y,
// clockwise on the screen.
// Sources: BallAI.cpp (set-up, plug-ins, the step, speed); BallAI_Hits.cpp
// (walls, bounces, ship, bricks, multiplying).

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/Point.h"
#include "framework/LayeredSprite.h"     // the owner sprite is returned as one
#include "playfield/HitterOfBricks.h"

class CBallPlugIn;
class CClassInfo;
class CCollideInputs;
class CFrameInterface;
class CMessage;
class CParticleGeneratorInfo;
class CPolygon2D;

class CBallAI : public CHitterOfBricks {
    DECLARE_CLASS_INFO(CBallAI)
public:
    static constexpr float  kOutOfPlayY         = 620.0f;   // a centre below this leaves play
    static constexpr float  kLowerPaddleY       = 546.0f;   // below this the ship sends the ball down at 45 degrees
    static constexpr float  kPaddleRadiansPerPixel = 0.012667714f;  // pi/4 at 62 pixels off the paddle centre
    static constexpr float  kMostAdjustableSpeed = 25.0f;   // AdjustSpeed leaves faster balls alone
    static constexpr uint32_t kMostBalls        = 100;      // Multiply adds none from here

                            CBallAI();
                            ~CBallAI() override;        // the plug-ins, last first

    // Sprite AI and hitter
    bool                    GetIsPassable(const CSprite* self, const CSprite* other,
                                          const CCollideInputs* inputs) const override;
    void                    Update(CSprite* sprite, unsigned int a) override;
    void                    Draw(CSprite* sprite, CFrameInterface* surface) override;  // the plug-ins' only
    void                    CheckSync2() override       {}
    CPolygon2D*             GetCollisionPolygon(CSprite* sprite) override;  // shared, small or normal
    float                   GetHitterStrength() const override;     // 0.5 small without a one-hit plug-in
    CLayeredSprite*         GetOwnerSprite() const override         { return m_pOwnerSprite; }

    // Takes the sprite: speed by difficulty, art, clones of plugIns (may be null).
    virtual void            Initialize(CLayeredSprite* sprite, const CArrayPOD<CBallPlugIn*>* plugIns, bool small);
    virtual void            HandleMessage(CMessage* message);       // to every plug-in in order

    // Queries
    float                   GetSpeed() const            { return m_Speed; }
    void                    SetSpeed(float speed)       { m_Speed = speed; }   // bricks that slow or spawn balls
    bool                    IsSmall() const             { return m_Small; }
    bool                    IsStopped() const           { return m_Stopped; }
    void                    SetStopped(bool stopped)    { m_Stopped = stopped; }
    bool                    GetBouncedSinceLaunch() const { return m_BouncedSinceLaunch; }
    void                    SetBouncedSinceLaunch(bool bounced) { m_BouncedSinceLaunch = bounced; }
    bool                    IsTrapped() const           { return m_Trapped; }
    void                    SetTrapped(bool trapped)    { m_Trapped = trapped; }
    float                   GetCurrentCoreRadius() const { return m_Small ? 3.0f : 8.0f; }
    float                   GetWallRadius() const       { return m_Small ? 3.0f : 11.0f; }
    void                    GetPlayfieldClippingRectForBallPosition(CFRect* out) const;    // right 626 - R always
    bool                    GetCanDestoyAnyDestructibleBrickInSingleHit() const;
    bool                    IsSpecialBall2() const;     // a plug-in, or small
    int32_t                 GetBoostFramesLeft() const  { return m_BoostFramesLeft; }
    float                   GetBoostMultiplier() const  { return m_BoostMultiplier; }
    uint32_t                GetNearlyHorizontalSince() const { return m_NearlyHorizontalSince; }

    static CPolygon2D*      GetNormalBallPolygon();     // 12 points, radius 9
    static CPolygon2D*      GetSmallBallPolygon();      // 8 points, radius 3
    static float            GetStartSpeed(uint32_t difficulty);     // pixels per update
    static float            GetBounceSpeedIncrease(uint32_t difficulty);

    // Plug-ins, owned
    void                    AddPlugIn(CBallPlugIn* plugIn);
    CBallPlugIn*            HasPlugIn(const CClassInfo* kind) const;   // the first that is one; null for none
    void                    RemovePlugIn(CBallPlugIn* plugIn);          // ignored when not held
    uint32_t                GetNumPlugIns() const       { return m_PlugIns.GetCount(); }
    CBallPlugIn*            GetPlugIn(uint32_t i) const { return m_PlugIns[i]; }
    const CArrayPOD<CBallPlugIn*>& GetPlugIns() const   { return m_PlugIns; }
    void                    DisableSpecialMode2();      // normal size, no plug-ins
    void                    EnableSmallMode();
    void                    ReselectPropertSpriteArt();
    void                    UpdatePlugIns();

    // Motion and speed
    void                    GiveSpeedBoost(float multiplier, unsigned int frames);  // decays linearly
    void                    AdjustSpeed(float factor);
    void                    AdjustBallAfterBouce(bool randomize);
    float                   SetVelocityFromPaddle(CLayeredSprite* ship);            // the angle from straight up
    float                   GetAngleToBounceOffPaddle(CLayeredSprite* ship) const;
    void                    Multiply(unsigned int count, unsigned int particleGenerator, unsigned int particleFrames);
    void                    SetTemporaryParticles(unsigned int particleGenerator, unsigned int frames);

    // Contacts
    // Called by the playfield's passes; virtual so that a stand-in ball can answer instead.
    virtual void            HitBrick(CLayeredSprite* ball, CLayeredSprite* brick, bool passedThrough,
                                     const CFPoint& normal);
    virtual void            HitPaddle(CLayeredSprite* ball, CLayeredSprite* ship);
    void                    HitByObject(CSprite* other);

private:
    void                    CalculateBallSpeed(CSprite* sprite);
    void                    BounceOffWalls(CLayeredSprite* sprite);
    void                    WallBounced(CLayeredSprite* sprite, float sparkAngle);
    void                    SendOutOfPlay();
    void                    Sparks(const char* normal, const char* small, bool fromEdge, float angle, float radius);
    float                   GetRightWall() const;       // of the current background's layout

    CLayeredSprite*         m_pOwnerSprite;             // not owned: the sprite owns this AI
    float                   m_Speed;                    // the cruising speed
    bool                    m_Small;
    bool                    m_Stopped;                  // the round is complete and the balls halted
    bool                    m_BouncedSinceLaunch;
    bool                    m_Trapped;                  // in the trapped-ball list
    uint32_t                m_NearlyHorizontalSince;    // system tick; 0 while not nearly horizontal
    int32_t                 m_BoostFramesLeft;
    int32_t                 m_BoostFramesTotal;
    float                   m_BoostMultiplier;          // 1.0 without a boost
    int32_t                 m_TemporaryParticleFramesLeft;
    uint32_t                m_TemporaryParticleGenerator;
    CArrayPOD<CBallPlugIn*> m_PlugIns;                  // owned, in the order added
};
