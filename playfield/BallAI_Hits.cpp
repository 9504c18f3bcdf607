// The ball's contacts: the three walls, the after-bounce correction, the ship,
// bricks, shots that push it, and multiplying into several balls.

#include "playfield/BallAI.h"

#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "foundation/TableMath.h"
#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "playfield/BallPlugIn.h"
#include "playfield/BallPlugInKinds.h"
#include "playfield/Playfield.h"
#include "playfield/PlayerAI.h"
#include "playfield/PlayfieldServices.h"

namespace {

const float kPi                 = 3.141593f;
const float kTwoPi              = 6.283186f;
const float kTenDegrees         = 0.17453295f;
const float kSmallTurn          = 0.034906588f;     // 2 degrees, low in the playfield
const float kLargeTurn          = 0.13962635f;      // 8 degrees
const uint32_t kLowTurnDelay    = 8000;             // milliseconds nearly horizontal before a turn, low
// Low in the field (below kLowPlayfieldY) a ball must stay nearly level for 8 seconds before being
// turned 2 degrees per bounce; higher up it needs 2 seconds and turns 8 degrees.
const uint32_t kTurnDelay       = 2000;
const float kLowPlayfieldY      = 466.0f;
const float kTopWall            = 10.0f;
const float kLeftWall           = 11.0f;
const float kInside             = 0.1f;             // a pulled-in position clears the wall by this
const float kNormalStartSpeed   = 5.416667f;        // a resting ball multiplies upwards at this speed
const float kPushShare          = 0.6f;             // of a shot's velocity given to the ball it hits

CPlayfieldBrickServices* Bricks() { return CPlayfieldBrickServices::Get(); }

void PlaceAt(CSprite* sprite, const CFPoint& at) {
    sprite->SetPosition(at.x, at.y);
}

CPlayerAI* ShipOf(CLayeredSprite* ship) {
    // The ship's first AI is taken to be its player AI.
    return static_cast<CPlayerAI*>(ship->GetFirstAI());
}

}  // namespace

// ---- Walls ---------------------------------------------------------------------------

float CBallAI::GetRightWall() const {
    const CPlayfield* playfield = CPlayfield::Instance();
    // Without the scoreboard the field widens to 800; with it, or with no playfield, the wall is
    // at 626.
    return playfield && !playfield->GetShowScoreboard() ? 800.0f : 626.0f;
}

void CBallAI::BounceOffWalls(CLayeredSprite* ball) {
    const float r = GetWallRadius();
    CFPoint& v = ball->m_Velocity;
    // Each wall reflects only the component heading into it, so a ball already moving away is
    // never flipped back. The ball returns to its last position, pulled kInside clear if that too
    // was past the wall; for example, a normal ball with last y 20 goes to 21.1.
    if (ball->m_Position.y < kTopWall + r && v.y < 0.0f) {
        v.y = -v.y;
        CFPoint last = ball->GetLastPosition();
        if (last.y < kTopWall + r)
            last.y = kTopWall + r + kInside;
        ball->SetLastPosition(&last);
        PlaceAt(ball, last);
        WallBounced(ball, kPi * 0.5f);
    }
    // Leaving play marks the sprite dead and tells the plug-ins, but the side-wall checks below
    // still run.
    if (ball->m_Position.y > kOutOfPlayY) {
        ball->MarkDead();
        SendOutOfPlay();
    }
    if (ball->m_Position.x < kLeftWall + r && v.x < 0.0f) {
        v.x = -v.x;
        CFPoint last = ball->GetLastPosition();
        if (last.x < kLeftWall + r)
            last.x = kLeftWall + r + kInside;
        ball->SetLastPosition(&last);
        PlaceAt(ball, last);
        WallBounced(ball, 0.0f);
    }
    // For example, a normal ball with the scoreboard shown bounces once its x passes 615.
    const float right = GetRightWall() - r;
    if (ball->m_Position.x > right && v.x > 0.0f) {
        v.x = -v.x;
        CFPoint last = ball->GetLastPosition();
        if (last.x > right)
            last.x = right - kInside;
        ball->SetLastPosition(&last);
        PlaceAt(ball, last);
        WallBounced(ball, kPi);
    }
}

void CBallAI::WallBounced(CLayeredSprite* ball, float sparkAngle) {
    // A trapped ball bounces silently. The spark angle points away from the wall: π/2 (down) from
    // the top, 0 (right) from the left wall, π (left) from the right wall.
    if (!m_Trapped)
        ball->PlaySound("Bounce.wav");
    Sparks("Ball Hit Wall", "Ball Hit Wall Small", true, sparkAngle, GetWallRadius());
    AdjustBallAfterBouce(true);
}

// ---- After a bounce ------------------------------------------------------------------

void CBallAI::AdjustBallAfterBouce(bool randomize) {
    // Set even when there is no owner sprite.
    m_BouncedSinceLaunch = true;
    if (!m_pOwnerSprite)
        return;
    CFPoint& v = m_pOwnerSprite->m_Velocity;
    if (randomize) {
        // When Rand(10u) returns 3, the velocity is also turned by a random angle within ±10
        // degrees.
        if (NetRand.Rand(10u) == 3)
            v.Rotate(NetRand.Rand(-kTenDegrees, kTenDegrees));
        // A ball that keeps flying nearly level is turned away from the level
        // a little on each bounce once it has done so for too long.
        const float a = v.GetAngle0To2PIFast();
        // Nearly level means within 10 degrees of straight right (wrapping at 2π) or straight
        // left.
        const bool right = a < kTenDegrees || a > kTwoPi - kTenDegrees;
        const bool left = FAbs(a - kPi) < kTenDegrees;
        if (right || left) {
            const uint32_t now = GetSystemTickCount();
            // The first nearly-level bounce's tick is kept until a bounce that is not nearly level
            // resets it to 0.
            if (m_NearlyHorizontalSince == 0)
                m_NearlyHorizontalSince = now;
            const bool low = m_pOwnerSprite->m_Position.y > kLowPlayfieldY;
            const uint32_t limit = low ? kLowTurnDelay : kTurnDelay;
            const float turn = low ? kSmallTurn : kLargeTurn;
            // Unsigned subtraction keeps this difference right across a tick-counter wrap.
            if (now - m_NearlyHorizontalSince > limit) {
                const bool up = v.y < 0.0f;
                // Turns away from level: moving right and up (angle just below 2π) turns by −turn,
                // further up; right and down turns by +turn, further down; leftward motion mirrors
                // this.
                v.Rotate(right == up ? -turn : turn);
            }
        } else {
            m_NearlyHorizontalSince = 0;
        }
    }
    // Trapped balls gain no speed on a bounce.
    if (m_Trapped)
        return;
    const CPlayfield* playfield = CPlayfield::Instance();
    const float increase = GetBounceSpeedIncrease(playfield ? playfield->GetDifficultyType() : 1);
    const float length = v.GetLength();
    // The increase is added to the length, not multiplied: at difficulty 1, 5.416667 becomes
    // 5.429167. A zero velocity is left alone to avoid dividing by zero.
    if (length != 0.0f)
        v *= (length + increase) / length;
}

// ---- The ship ------------------------------------------------------------------------

float CBallAI::GetAngleToBounceOffPaddle(CLayeredSprite* ship) const {
    const CPlayerAI* player = ShipOf(ship);
    const float paddle = player ? player->GetPaddleXPos(ship) : ship->m_Position.x;
    // Pixels from the paddle centre times kPaddleRadiansPerPixel: 31 pixels right gives about 0.39
    // radians. Without a player AI the ship's own x is used.
    return (m_pOwnerSprite->m_Position.x - paddle) * kPaddleRadiansPerPixel;
}

float CBallAI::SetVelocityFromPaddle(CLayeredSprite* ship) {
    const float a = GetAngleToBounceOffPaddle(ship);
    // Starts straight up at the cruising speed, not the current length; a positive angle (ball
    // right of centre) turns it rightwards.
    CFPoint v(0.0f, -m_Speed);
    v.Rotate(a);
    m_pOwnerSprite->m_Velocity = v;
    return a;
}

void CBallAI::HitPaddle(CLayeredSprite* ball, CLayeredSprite* ship) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (m_Trapped) {
        // The ship frees a trapped ball: a new normal ball takes its place in play.
        m_Trapped = false;
        CLayeredSprite* freed = new CLayeredSprite;
        freed->m_Position = ball->m_Position;
        freed->m_IntPosition = ball->m_IntPosition;
        CFPoint v = ball->m_Velocity;
        if (playfield) {
            CSprite* first = playfield->GetBallList()->GetFirst();
            // The lead ball is the first sprite in the ball list, and its first AI is read as a
            // CBallAI. Its speed is copied only if it is above 0.1.
            const CBallAI* lead = first ? static_cast<const CBallAI*>(first->GetFirstAI()) : nullptr;
            if (lead && lead->GetSpeed() > 0.1f) {
                v.Normalize();
                v *= lead->GetSpeed();
            }
        }
        CBallAI* ai = new CBallAI;
        // Initialize gives the start speed by difficulty, but the velocity set next is what
        // CalculateBallSpeed adopts on the following update.
        ai->Initialize(freed, nullptr, false);
        freed->m_Velocity = v;
        if (playfield)
            playfield->GetBallList()->Add(freed);
        else
            delete freed;
        ball->MarkDead();
        return;
    }
    // Only a ball moving down bounces, so contact on consecutive updates does not flip a ball
    // already heading up.
    if (ball->m_Velocity.y <= 0.0f)
        return;
    CPlayerAI* player = ShipOf(ship);
    const float dx = ball->m_Position.x - (player ? player->GetPaddleXPos(ship) : ship->m_Position.x);
    // The angle π/4 points down-right and 3π/4 down-left; a ball exactly over the centre (dx = 0)
    // goes left.
    if (ball->m_Position.y > kLowerPaddleY) {
        // Met at the ship's side: away and down at 45 degrees, at the same speed.
        CFPoint v(ball->m_Velocity.GetLength(), 0.0f);
        v.Rotate(dx > 0.0f ? kPi * 0.25f : kPi * 0.75f);
        ball->m_Velocity = v;
    } else {
        const float a = SetVelocityFromPaddle(ship);
        // Moving back to the last position lifts the ball off the ship. The spark angle a − π/2 is
        // −π/2, straight up, for a central hit.
        PlaceAt(ball, ball->GetLastPosition());
        Sparks("Ball Hit Ship", "Ball Hit Ship Small", true, a - kPi * 0.5f, GetWallRadius());
        // No random turn here, but the speed gain still applies.
        AdjustBallAfterBouce(false);
        if (player)
            player->ShieldWasHitByBall(ship, ball);
    }
    // Plays for both side and top hits, but not for a ball already heading up or a trapped ball
    // being freed.
    ball->PlaySound("Bounce.wav");
}

// ---- Bricks --------------------------------------------------------------------------

void CBallAI::HitBrick(CLayeredSprite*, CLayeredSprite* brickSprite, bool passedThrough, const CFPoint& normal) {
    // Passing through a brick is not a bounce: no turn and no speed gain.
    if (!passedThrough)
        AdjustBallAfterBouce(true);
    if (m_Trapped)
        return;                                 // a trapped ball bounces off bricks unharmed
    CPlayfieldBrickServices* bricks = Bricks();
    CBrickBase* brick = bricks->GetBrick(brickSprite);
    if (!brick)
        return;
    CBallPlugIn* fire = HasPlugIn(CBallPlugInFireBall::SGetClassInfo());
    CBallPlugIn* rail = HasPlugIn(CBallPlugInRailBall::SGetClassInfo());
    CBallPlugInAcidBall* acid = nullptr;
    // The search runs from the end, so the latest acid plug-in added is the one used; fire and
    // rail take the first one found.
    for (uint32_t i = m_PlugIns.GetCount(); i-- > 0 && !acid;)
        if (m_PlugIns[i]->IsA(CBallPlugInAcidBall::SGetClassInfo()))
            acid = static_cast<CBallPlugInAcidBall*>(m_PlugIns[i]);

    bool gone = false;
    if (acid) {
        // If the infection check leaves the brick destroyed, it counts as gone. If it does not
        // refuse, the acid plug-in dissolves the brick. A refused, standing brick falls through to
        // normal handling.
        const bool refused = bricks->AboutToInfect(brick, this);
        if (bricks->IsDestroyed(brick)) {
            gone = true;
        } else if (!refused) {
            acid->AcidDestoyedBrick(brick);
            gone = true;                        // dissolving: gone as far as the plug-ins care
        }
    }
    if (!gone) {
        // A rail ball destroys the brick first; a fire ball then also goes through
        // DestroyAndExplodeNeighbors, and without fire WasHit is still called.
        if (rail)
            bricks->Destroy(brick, this);
        if (fire)
            bricks->DestroyAndExplodeNeighbors(brick, m_Small ? 0.75f : 1.1f, 0.0f);
        else
            bricks->WasHit(brick, this, normal);
        // The brick services decide whether it fell, so a brick that survives a hit produces
        // sparks instead.
        gone = bricks->IsDestroyed(brick);
    }
    if (gone) {
        CBallPlugIn::CDestroyedBrickParams params = {brick};
        // Plug-ins are told in the order added.
        for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
            m_PlugIns[i]->BallDestroyedBrick(&params);
    } else {
        Sparks("Ball Hit Brick", "Ball Hit Brick Small", true, normal.GetAngle0To2PIFast(), GetWallRadius());
    }
}

bool CBallAI::GetIsPassable(const CSprite* self, const CSprite* other, const CCollideInputs* inputs) const {
    CBallPlugIn::CShouldPassThroughParams params = {other, inputs};
    // A plug-in asking to pass decides first; then a brick decides through the brick services;
    // anything else goes to the base class.
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        if (m_PlugIns[i]->GetShouldPassThrough(&params))
            return true;
    CPlayfieldBrickServices* bricks = Bricks();
    if (CBrickBase* brick = bricks->GetBrick(const_cast<CSprite*>(other)))
        return bricks->HitterShouldPass(brick, this);
    return CHitterOfBricks::GetIsPassable(self, other, inputs);
}

// ---- Shots and multiplying -----------------------------------------------------------

void CBallAI::HitByObject(CSprite* other) {
    if (!m_pOwnerSprite)
        return;
    CFPoint& v = m_pOwnerSprite->m_Velocity;
    const float speed = v.GetLength();
    // Only the direction changes: a ball at (0, −5) hit by a shot at (0, −10) sums to (0, −11) and
    // is scaled back to length 5.
    v += other->m_Velocity * kPushShare;
    // The sparks fly on the side the push came from.
    Sparks("Ball Hit Wall", "Ball Hit Wall Small", true, other->m_Velocity.GetAngle0To2PIFast(), GetWallRadius());
    v.Normalize();
    v *= speed;
}

void CBallAI::Multiply(unsigned int count, unsigned int particleGenerator, unsigned int particleFrames) {
    CPlayfield* playfield = CPlayfield::Instance();
    // Adds nothing once 100 balls are in play or the round is complete; a count of 0 or 1 adds
    // none either.
    if (!playfield || !m_pOwnerSprite || playfield->GetBallList()->GetNum() >= kMostBalls ||
        playfield->IsRoundComplete())
        return;
    CFPoint d = m_pOwnerSprite->m_Velocity;
    // A nearly resting ball multiplies upward at the normal start speed.
    if (d.GetLength() < 0.1f)
        d.Set(0.0f, -kNormalStartSpeed);
    for (uint32_t i = 1; i < count; ++i) {
        CLayeredSprite* sprite = new CLayeredSprite;
        sprite->m_Position = m_pOwnerSprite->m_Position;
        sprite->m_IntPosition = m_pOwnerSprite->m_IntPosition;
        sprite->SetLastPosition(&m_pOwnerSprite->m_Position);
        CFPoint v = d;
        // Copies spread evenly around the full turn: with count 3 the copies leave at 120 and 240
        // degrees, while the original keeps its heading.
        v.Rotate(float(i) * kTwoPi / float(count));
        sprite->m_Velocity = v;
        CBallAI* ai = new CBallAI;
        // Each copy clones this ball's plug-ins and takes its size; the velocity set above
        // survives Initialize.
        ai->Initialize(sprite, &m_PlugIns, m_Small);
        if (particleFrames)
            ai->SetTemporaryParticles(particleGenerator, particleFrames);
        playfield->GetBallList()->Add(sprite);
    }
    // The original gets the same temporary particles as its copies.
    if (particleFrames)
        SetTemporaryParticles(particleGenerator, particleFrames);
}
