#pragma once
// The scripted player of the integration tests: the mouse goes where the ship
// should be (under the lowest ball, off-centre so that the ball leaves the
// shield towards one brick after another, or under a falling capsule while the
// ball is on its way up), a click every half second launches and fires, and the
// brick layer is watched for a while and then cut short with the space bar.
// Every move goes through SDL's queue, as the player's own does.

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

// Where the ship meets a falling ball: its path followed down to the ship's
// height, off the side walls; and the ship's place under it that sends the ball
// back towards the brick whose turn it is (a new one every two seconds, so that
// no brick is left out by a path that repeats itself).
inline float AimedShipX(CPlayfield& playfield, const CSprite* ball, int update) {
    const CSprite* ship = playfield.GetShipList()->GetFirst();
    if (!ship || ball->m_Velocity.y <= 0.0f || ball->m_Position.y < 300.0f)
        return ball->m_Position.x;
    const float meetY = ship->m_Position.y - 12.0f;
    const float left = 19.0f, right = 618.0f, width = right - left;
    float x = ball->m_Position.x + ball->m_Velocity.x * (meetY - ball->m_Position.y) / ball->m_Velocity.y;
    x = std::fmod(x - left, 2.0f * width);
    if (x < 0.0f)
        x += 2.0f * width;
    x = left + (x > width ? 2.0f * width - x : x);
    std::vector<const CSprite*> bricks;
    for (CSprite* brick = playfield.GetBrickList()->GetFirst(); brick; brick = brick->m_pNext)
        if (!brick->IsDead() && brick->m_Position.y < meetY - 100.0f)
            bricks.push_back(brick);
    if (bricks.empty())
        return x;
    const CSprite* target = bricks[size_t(update / 120) % bricks.size()];
    // Aimed no further than a sixth of the way to the shield's edge, so the ball is never missed.
    const float angle = std::clamp(std::atan2(target->m_Position.x - x, meetY - target->m_Position.y), -0.2f, 0.2f);
    return x - angle / CBallAI::kPaddleRadiansPerPixel;
}

// The events of one update; with loseTheBall the ship goes as far from the ball as it can.
inline void Steer(CPlayfield& playfield, int update, bool loseTheBall) {
    float x = 320.0f;
    const CSprite* ball = LowestOf(playfield.GetBallList());
    const CSprite* capsule = LowestOf(playfield.GetCapsuleList());
    if (ball)
        x = AimedShipX(playfield, ball, update);
    // A ball held on the ship (20 pixels right of its centre) is launched from the middle.
    if (ball && ball->m_Velocity.x == 0.0f && ball->m_Velocity.y == 0.0f)
        x = 300.0f;
    // A ball on its way up leaves time to fetch a capsule.
    if (capsule && (!ball || (ball->m_Velocity.y < 0.0f && ball->m_Position.y < 380.0f)))
        x = capsule->m_Position.x;
    if (loseTheBall && ball)
        x = ball->m_Position.x < 320.0f ? 600.0f : 40.0f;
    const float u = (x - float(CPlayerAI::kSteeringLeft)) / float(CPlayerAI::kSteeringRange);
    PushMotion(uint16_t(std::clamp(u, 0.0f, 1.0f) * 799.0f), 500);
    // The game object hands a typed space to the playfield; that object is the shell's.
    if (playfield.IsBrickLayerStillLaying() && update % 90 == 89)
        playfield.CharTyped(kKeySpace);
    if (update % 30 == 0)
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 500);
    else if (update % 30 == 2)
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 500);
}

} // namespace Integration
