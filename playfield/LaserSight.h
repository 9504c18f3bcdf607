#pragma once
// The laser sight: a ball plug-in that only draws. When the ball comes down
// within range of the ship, a thin line runs from the ball along its path,
// mirrored off the side walls, to the bottom of the playfield; while the ball
// rests on the ship it shows the launch direction up to the top wall. Bricks
// are not taken into account. It combines with every other plug-in.

#include "images/Color.h"
#include "playfield/BallPlugIn.h"

template <class T> class CPoint2DTemplate;
typedef CPoint2DTemplate<float> CFPoint;

class CPowerUpLaserSight : public CBallPlugIn {
    DECLARE_CLASS_INFO(CPowerUpLaserSight)
public:
    static constexpr int    kBounces        = 5;        // so at most six segments
    static constexpr float  kSegmentLength  = 600.0f;

                            CPowerUpLaserSight();
                            ~CPowerUpLaserSight() override { FreeProperties(); }

    void                    Activate(CActivateParams*) override {}
    void                    Draw(CDrawParams* params) override;

    virtual void            DrawSightGoingDown(CDrawParams* params, const CFPoint& start, const CFPoint& direction,
                                               int bouncesLeft);
    virtual void            DrawSightGoingUp(CDrawParams* params, const CFPoint& start, const CFPoint& direction,
                                             int bouncesLeft);

    void                    SetOnRange(float pixels)    { m_OnRange = pixels; }

private:
    // One clipped segment drawn; false when nothing of it lies inside. end: where it stopped.
    bool                    DrawSegment(CDrawParams* params, const CFPoint& start, const CFPoint& direction,
                                        CFPoint* end, float* top, float* bottom);

    float                   m_OnRange;                  // "OnRange", pixels above the ship
    CColor                  m_LaserColor;               // "Laser Color"
};
