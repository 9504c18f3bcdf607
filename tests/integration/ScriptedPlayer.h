#pragma once
// The scripted player of the integration tests, playing on what a player sees:
// the balls, the bricks and the falling capsules. The mouse goes where the
// ship should be: under the point where the ball that comes down first meets
// the ship's height (its path followed off the side walls and the ceiling),
// off-centre so that the shield sends the ball towards a brick that must go
// for the round to end, straight or off a side wall. The lowest bricks go
// first; when the ball keeps coming back without a brick gone, the player
// turns to another brick. A ball held on the ship is carried to the place its
// angle on the shield sends it from towards a brick, and launched there. A
// capsule about to reach the ship is fetched while the ball is far enough
// away (a rising one may come back off the lowest brick above it); a click
// every half second launches and fires; the brick layer is watched for a
// while and then cut short with the space bar; controls that a
// capsule reversed are seen in the ship's place and steered the other way.
// The mouse moves at most 40 pixels an update, as a hand moves it. Every move
// goes through SDL's queue, as the player's own does.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/EventPump.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/BallAI.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/PushedEvents.h"

namespace Integration {

// The lowest live sprite of the list, or null.
inline const CSprite* LowestOf(CSpriteList* list) {
    const CSprite* lowest = nullptr;
    for (CSprite* sprite = list->GetFirst(); sprite; sprite = sprite->m_pNext)
        if (!sprite->IsDead() && (!lowest || sprite->m_Position.y > lowest->m_Position.y))
            lowest = sprite;
    return lowest;
}

// The walls a ball's centre turns at: the playfield's edges less the ball's radius.
struct CBallWalls {
    float left, top, right;
};

inline CBallWalls WallsFor(const CPlayfield& playfield, const CSprite* ball) {
    const CBallAI* ai = ball ? static_cast<const CBallAI*>(ball->GetFirstAI()) : nullptr;
    const float r = ai ? ai->GetWallRadius() : 11.0f;
    return {11.0f + r, 10.0f + r, (playfield.GetShowScoreboard() ? 626.0f : 800.0f) - r};
}

// x folded into [left, right] as the side walls fold a path.
inline float FoldBetweenWalls(float x, const CBallWalls& walls) {
    const float width = walls.right - walls.left;
    x = std::fmod(x - walls.left, 2.0f * width);
    if (x < 0.0f)
        x += 2.0f * width;
    return walls.left + (x > width ? 2.0f * width - x : x);
}

// Where a ball meets the height y, and after how many updates: a falling ball
// straight down, a rising one after the ceiling; the side walls fold the path.
// Bricks on the way are not foreseen: the forecast is made again every update.
struct CLanding {
    float x = 0.0f;
    float updates = 1e9f;
};

inline CLanding LandingOf(const CPlayfield& playfield, const CSprite* ball, float y) {
    CLanding landing;
    const CFPoint& p = ball->m_Position;
    const CFPoint& v = ball->m_Velocity;
    const CBallWalls walls = WallsFor(playfield, ball);
    float fall;                                             // the vertical way to go
    if (v.y > 0.0f)
        fall = std::max(0.0f, y - p.y);
    else if (v.y < 0.0f)
        fall = (p.y - walls.top) + (y - walls.top);
    else
        return landing;
    const float vy = std::fabs(v.y);                        // pixels an update
    landing.x = FoldBetweenWalls(p.x + v.x * fall / vy, walls);
    landing.updates = fall / vy;
    return landing;
}

// The ball whose landing comes first, or null.
inline const CSprite* NextToLand(const CPlayfield& playfield, float y, CLanding* landing) {
    const CSprite* next = nullptr;
    for (CSprite* ball = playfield.GetBallList()->GetFirst(); ball; ball = ball->m_pNext) {
        if (ball->IsDead())
            continue;
        const CLanding l = LandingOf(playfield, ball, y);
        if (!next || l.updates < landing->updates) {
            next = ball;
            *landing = l;
        }
    }
    return next;
}

// The bricks that must go for the round to end; every live brick when the
// services tell none apart.
inline std::vector<const CSprite*> BricksToClear(CPlayfield& playfield) {
    std::vector<const CSprite*> all, needed;
    CPlayfieldBrickServices* services = CPlayfieldBrickServices::Get();
    for (CSprite* sprite = playfield.GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        if (sprite->IsDead())
            continue;
        all.push_back(sprite);
        CBrickBase* brick = services->GetBrick(sprite);
        if (brick && services->NeedToDestroyToWin(brick))
            needed.push_back(sprite);
    }
    return needed.empty() ? all : needed;
}

// The shield's angle (radians off straight up, positive to the right) that
// sends a ball leaving (x, y) towards (tx, ty), straight or off one side
// wall: the one nearest straight up.
inline float AngleTowards(float x, float y, float tx, float ty, const CBallWalls& walls) {
    float best = 0.0f;
    bool first = true;
    for (float image : {tx, 2.0f * walls.left - tx, 2.0f * walls.right - tx}) {
        const float a = std::atan2(image - x, std::max(1.0f, y - ty));
        if (first || std::fabs(a) < std::fabs(best))
            best = a;
        first = false;
    }
    return best;
}

// A brick the player may aim at, in the order of the player's choice.
struct CCandidate {
    const CSprite*  m_pBrick;
    bool            m_InReach;
    float           m_Y;
    uint32_t        m_Order;            // as the brick list holds them

    bool operator<(const CCandidate& other) const {
        if (m_InReach != other.m_InReach)
            return m_InReach;
        if (m_Y != other.m_Y)
            return m_Y > other.m_Y;
        return m_Order < other.m_Order;
    }
};

class CScriptedPlayer {
public:
    // The widest angle aimed: a sixth of the way to the shield's edge's, so the ball is never missed.
    static constexpr float kWidestAim = 0.2f;
    // Ball returns to the ship without a brick gone before the player turns to another brick.
    static constexpr int kReturnsBeforeTurning = 3;
    // The farthest the ship is moved in one update, in pixels.
    static constexpr float kFarthestMove = 40.0f;

    // The events of one update; with loseTheBall the ship goes as far from the ball as it can.
    void Steer(CPlayfield& playfield, int update, bool loseTheBall) {
        const CSprite* ship = playfield.GetShipList()->GetFirst();
        float x = 320.0f;
        if (ship)
            x = ShipPlace(playfield, ship, update);
        const CSprite* ball = LowestOf(playfield.GetBallList());
        if (loseTheBall && ball)
            x = ball->m_Position.x < 320.0f ? 600.0f : 40.0f;
        // A hand moves the mouse so far in a sixtieth of a second.
        if (m_LastX >= 0.0f)
            x = std::clamp(x, m_LastX - kFarthestMove, m_LastX + kFarthestMove);
        m_LastX = x;
        float u = (x - float(CPlayerAI::kSteeringLeft)) / float(CPlayerAI::kSteeringRange);
        u = std::clamp(u, 0.0f, 1.0f);
        SeeReversal(ship);
        m_Pointed = u;
        PushMotion(uint16_t((m_Reversed ? 1.0f - u : u) * 799.0f), 500);
        // The game object hands a typed space to the playfield; that object is the shell's.
        if (playfield.IsBrickLayerStillLaying() && update % 90 == 89)
            playfield.CharTyped(kKeySpace);
        // A held ball is launched once the ship has carried it to its place.
        if (update % 30 == 0 && !m_OnTheWay)
            PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 500);
        else if (update % 30 == 2)
            PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 500);
    }

    uint32_t Turns() const { return m_Turn; }     // times the player turned to another brick

private:
    // Where the ship should be this update.
    float ShipPlace(CPlayfield& playfield, const CSprite* ship, int update) {
        const float meetY = ship->m_Position.y - 12.0f;
        CLanding landing;
        const CSprite* ball = NextToLand(playfield, meetY, &landing);
        const std::vector<const CSprite*> bricks = BricksToClear(playfield);
        CountReturns(ball, bricks.size());
        // A ball held on the ship leaves it at the angle of its place on the shield: the ship
        // carries it to where that angle sends it towards the bricks.
        // The place is chosen once a hold, while the ship stands still: a held ball
        // follows the ship a step late, so its angle is only right then.
        if (ball && ball->m_Velocity.x == 0.0f && ball->m_Velocity.y == 0.0f) {
            if (ball != m_pHeld) {
                m_LaunchX = LaunchPlace(playfield, ship, ball, bricks);
                m_HeldUpdates = 0;
            }
            m_pHeld = ball;
            // Near enough, or half a second on the way: the next click launches it.
            m_OnTheWay = std::fabs(ship->m_Position.x - m_LaunchX) > 3.0f && ++m_HeldUpdates < 30;
            return m_LaunchX;
        }
        m_pHeld = nullptr;
        m_OnTheWay = false;
        // A capsule about to reach the ship is fetched while the ball is far enough away.
        const CSprite* capsule = LowestOf(playfield.GetCapsuleList());
        if (capsule && capsule->m_Position.y > meetY - 40.0f && capsule->m_Position.y < meetY + 10.0f &&
            (!ball || SoonestReturn(playfield, ball, meetY, landing) > 12.0f))
            return capsule->m_Position.x;
        if (!ball)
            return ship->m_Position.x;
        const float aim = AimAt(playfield, ball, landing.x, meetY, bricks, update);
        // The ship's centre under the landing point, less the shield's own place on the ship.
        const CPlayerAI* player = static_cast<const CPlayerAI*>(ship->GetFirstAI());
        const float shield = player ? player->GetPaddleXPos(static_cast<CLayeredSprite*>(const_cast<CSprite*>(ship))) -
                                          ship->m_Position.x
                                    : 0.0f;
        return landing.x - aim / CBallAI::kPaddleRadiansPerPixel - shield;
    }

    // The updates before the ball can be back at the ship's height: a rising
    // ball may turn at the lowest brick above it instead of at the ceiling.
    static float SoonestReturn(CPlayfield& playfield, const CSprite* ball, float meetY, const CLanding& landing) {
        const CFPoint& p = ball->m_Position;
        const float vy = std::fabs(ball->m_Velocity.y);
        if (ball->m_Velocity.y >= 0.0f || vy == 0.0f)
            return landing.updates;
        float turn = -1.0f;                                 // the lowest brick's bottom above the ball
        for (CSprite* brick = playfield.GetBrickList()->GetFirst(); brick; brick = brick->m_pNext)
            if (!brick->IsDead() && brick->m_Position.y + 12.0f < p.y)
                turn = std::max(turn, brick->m_Position.y + 12.0f);
        if (turn < 0.0f)
            return landing.updates;
        return std::min(landing.updates, ((p.y - turn) + (meetY - turn)) / vy);
    }

    // Where the ship launches a held ball from: its angle, fixed by its place on
    // the shield, sent up from a point under a brick to clear (the next one on
    // each turn), folded off the side walls; the middle when no brick is above.
    float LaunchPlace(CPlayfield& playfield, const CSprite* ship, const CSprite* ball,
                      const std::vector<const CSprite*>& bricks) {
        const CBallWalls walls = WallsFor(playfield, ball);
        std::vector<CCandidate> above;
        for (const CSprite* brick : bricks)
            if (brick->m_Position.y < ball->m_Position.y - 25.0f)
                above.push_back({brick, true, brick->m_Position.y, uint32_t(above.size())});
        if (above.empty())
            return 300.0f;
        std::sort(above.begin(), above.end());
        const CSprite* target = above[m_Turn % above.size()].m_pBrick;
        const CPlayerAI* player = static_cast<const CPlayerAI*>(ship->GetFirstAI());
        const float paddle = player ? player->GetPaddleXPos(static_cast<CLayeredSprite*>(const_cast<CSprite*>(ship)))
                                    : ship->m_Position.x;
        const float angle = (ball->m_Position.x - paddle) * CBallAI::kPaddleRadiansPerPixel;
        const float rise = ball->m_Position.y - target->m_Position.y;
        // The launch point that reaches the brick: straight, or its images beyond the side walls.
        const float reach = std::tan(angle) * rise;
        const float low = float(CPlayerAI::kSteeringLeft), high = low + float(CPlayerAI::kSteeringRange);
        const float offset = ball->m_Position.x - ship->m_Position.x;
        float best = 300.0f, bestDistance = 1e9f;
        for (float image : {target->m_Position.x, 2.0f * walls.left - target->m_Position.x,
                            2.0f * walls.right - target->m_Position.x}) {
            const float shipX = image - reach - offset;
            const float distance = shipX < low ? low - shipX : shipX > high ? shipX - high : 0.0f;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = std::clamp(shipX, low, high);
            }
        }
        return best;
    }

    // The angle to send the ball at from (x, meetY).
    float AimAt(CPlayfield& playfield, const CSprite* ball, float x, float meetY,
                const std::vector<const CSprite*>& bricks, int update) {
        const CBallWalls walls = WallsFor(playfield, ball);
        // Those within reach of the aim first, the lowest first; the player's turn picks among them.
        std::vector<CCandidate> above;
        for (const CSprite* brick : bricks)
            if (brick->m_Position.y < meetY - 25.0f) {
                const float a = AngleTowards(x, meetY, brick->m_Position.x, brick->m_Position.y, walls);
                above.push_back({brick, std::fabs(a) <= kWidestAim, brick->m_Position.y, uint32_t(above.size())});
            }
        if (above.empty())
            return 0.0f;
        std::sort(above.begin(), above.end());
        const CSprite* target = above[m_Turn % above.size()].m_pBrick;
        float a = AngleTowards(x, meetY, target->m_Position.x, target->m_Position.y, walls);
        // After a turn the aim wanders a little, so that no path repeats itself for long.
        if (m_Turn)
            a += 0.03f * float(int(m_Turn % 5) - 2) + 0.01f * float((update / 240) % 3 - 1);
        return std::clamp(a, -kWidestAim, kWidestAim);
    }

    // A ball that turned from falling to rising near the ship came back from
    // it; without a brick gone over a few of these, the next brick's turn.
    void CountReturns(const CSprite* ball, size_t bricks) {
        if (bricks < m_BricksLeft || m_BricksLeft == 0) {
            m_BricksLeft = uint32_t(bricks);
            m_Returns = 0;
        }
        const bool falling = ball && ball->m_Velocity.y > 0.0f;
        if (m_WasFalling && ball && ball->m_Velocity.y <= 0.0f && ball->m_Position.y > 480.0f &&
            ++m_Returns >= kReturnsBeforeTurning) {
            ++m_Turn;
            m_Returns = 0;
        }
        m_WasFalling = falling;
    }

    // The ship stands where the mouse pointed, or mirrored across the steering
    // range when the controls are reversed.
    void SeeReversal(const CSprite* ship) {
        if (!ship || m_Pointed < 0.0f || std::fabs(m_Pointed - 0.5f) < 0.1f)
            return;
        const float range = float(CPlayerAI::kSteeringRange), left = float(CPlayerAI::kSteeringLeft);
        const float shown = m_Reversed ? 1.0f - m_Pointed : m_Pointed;
        const float straight = left + shown * range, mirrored = left + (1.0f - shown) * range;
        const float x = ship->m_Position.x;
        if (std::fabs(x - mirrored) < 3.0f && std::fabs(x - straight) > 10.0f)
            m_Reversed = !m_Reversed;
    }

    float       m_LastX = -1.0f;            // the ship's place asked for last
    bool        m_OnTheWay = false;         // the ship carries a held ball to its launch place
    int         m_HeldUpdates = 0;          // since the ball was caught
    const CSprite* m_pHeld = nullptr;       // the ball held on the ship, while one is
    float       m_LaunchX = 300.0f;         // where the ship launches it from
    float       m_Pointed = -1.0f;          // the last place asked for, 0 .. 1 of the steering range
    bool        m_Reversed = false;
    bool        m_WasFalling = false;
    uint32_t    m_BricksLeft = 0;
    uint32_t    m_Returns = 0;
    uint32_t    m_Turn = 0;
};

// The events of one update by a player who starts afresh at update 0.
inline void Steer(CPlayfield& playfield, int update, bool loseTheBall) {
    static CScriptedPlayer player;
    if (update == 0)
        player = CScriptedPlayer();
    player.Steer(playfield, update, loseTheBall);
}

} // namespace Integration
