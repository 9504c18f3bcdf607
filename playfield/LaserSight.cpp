/*
 * Draws the laser sight for its ball. Draw decides whether a sight is shown and which way it runs.
 * The two recursive tracers each draw one clipped segment through DrawSegment, then mirror the
 * direction's x at a side wall. They repeat until the path reaches the bottom or top edge or the
 * bounces run out. The walls are the edges of the ball's playfield clipping rectangle.
 */
#include "playfield/LaserSight.h"

#include <cstddef>

#include "foundation/Point.h"
#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "images/ColorProperty.h"
#include "images/FrameInterface.h"
#include "objects/FloatProperty.h"
#include "playfield/BallAI.h"
#include "playfield/Playfield.h"

DEFINE_CLASS_INFO(CPowerUpLaserSight, CBallPlugIn, 0.0f, false)
void CPowerUpLaserSight::AddProperties() {
    typedef CPowerUpLaserSight C;
    // OnRange defaults to 500 pixels and Laser Color to 255, 100, 100, fully opaque; both can be
    // edited.
    AddProperty2(new CTemplateValueProperty<float>("OnRange", "Pixels", offsetof(C, m_OnRange), sizeof(float), nullptr,
                                                   CProperty::kEditable, 500.0f, nullptr, 0.0f, 0.0f, 0.0f),
                 __FILE__, __LINE__);
    AddProperty2(new CColorProperty("Laser Color", offsetof(C, m_LaserColor), sizeof(CColor), nullptr,
                                    CProperty::kEditable, 255, 100, 100, 255, nullptr),
                 __FILE__, __LINE__);
}

CPowerUpLaserSight::CPowerUpLaserSight() {
    InitProperties();
    m_LaserColor.SetAccurate(255, 100, 100, 255);     // the colour property leaves its member alone
}

void CPowerUpLaserSight::Draw(CDrawParams* params) {
    CLayeredSprite* ball = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    CPlayfield* playfield = CPlayfield::Instance();
    // Only a ball moving down or at rest, with velocity y not below zero, gets a sight.
    if (!ball || !playfield || ball->m_Velocity.y < 0.0f)
        return;
    CSprite* ship = playfield->GetShipList()->GetFirst();
    // Example: with the ship at y 700, the ball at 250 and a range of 500, the gap of 450 is under
    // the range, so the sight shows.
    if (!ship || ship->m_Position.y - ball->m_Position.y >= m_OnRange)
        return;
    const CFPoint start = ball->m_Position;
    if (ball->m_Velocity.x == 0.0f && ball->m_Velocity.y == 0.0f) {
        // Held on the ship: where the launch would send it.
        CFPoint direction(0.0f, -1.0f);
        // Straight up, turned by the angle the ball would take bouncing off the ship.
        direction.Rotate(m_pBall->GetAngleToBounceOffPaddle(static_cast<CLayeredSprite*>(ship)));
        DrawSightGoingUp(params, start, direction, kBounces);
    } else {
        CFPoint direction = ball->m_Velocity;
        direction.Normalize();
        DrawSightGoingDown(params, start, direction, kBounces);
    }
}

bool CPowerUpLaserSight::DrawSegment(CDrawParams* params, const CFPoint& start, const CFPoint& direction, CFPoint* end,
                                     float* top, float* bottom) {
    CFRect clip;
    m_pBall->GetPlayfieldClippingRectForBallPosition(&clip);
    *top = clip.top;
    *bottom = clip.bottom;
    float x1 = start.x, y1 = start.y;
    // A 600-pixel line, cut by the clip; nothing is drawn and false comes back when none of it
    // lies inside.
    float x2 = start.x + kSegmentLength * direction.x, y2 = start.y + kSegmentLength * direction.y;
    if (!CFrameInterface::ClipLine(&clip, &x1, &y1, &x2, &y2))
        return false;
    params->m_pSurface->LineFloat(x1, y1, x2, y2, m_LaserColor, 1.0f);
    end->Set(x2, y2);
    return true;
}

void CPowerUpLaserSight::DrawSightGoingDown(CDrawParams* params, const CFPoint& start, const CFPoint& direction,
                                            int bouncesLeft) {
    CFPoint end;
    float top, bottom;
    if (!DrawSegment(params, start, direction, &end, &top, &bottom))
        return;
    // Short of the bottom the path met a side wall.
    if (end.y < bottom - 1.0f && bouncesLeft != 0)
        DrawSightGoingDown(params, end, CFPoint(-direction.x, direction.y), bouncesLeft - 1);
}

void CPowerUpLaserSight::DrawSightGoingUp(CDrawParams* params, const CFPoint& start, const CFPoint& direction,
                                          int bouncesLeft) {
    CFPoint end;
    float top, bottom;
    if (!DrawSegment(params, start, direction, &end, &top, &bottom))
        return;
    // Short of the top, the upward path met a side wall.
    if (end.y > top + 1.0f && bouncesLeft != 0)
        DrawSightGoingUp(params, end, CFPoint(-direction.x, direction.y), bouncesLeft - 1);
}
