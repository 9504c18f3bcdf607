#pragma once
// The ball plug-ins the ball's brick hit knows by class: fire and rail balls
// (whose whole behaviour lives in the ball), the acid ball, and the bomb ball
// that the ship detonates.

#include "playfield/BallPlugIn.h"

// Destroys the brick it hits and blasts its neighbours.
class CBallPlugInFireBall : public CBallPlugInType1 {
    DECLARE_CLASS_INFO(CBallPlugInFireBall)
public:
                            CBallPlugInFireBall()               { InitProperties(); }
                            ~CBallPlugInFireBall() override     { FreeProperties(); }

    bool                    GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
};

// Runs straight through every brick that is not an indestructible obstacle, destroying each.
class CBallPlugInRailBall : public CBallPlugInType1 {
    DECLARE_CLASS_INFO(CBallPlugInRailBall)
public:
                            CBallPlugInRailBall()               { InitProperties(); }
                            ~CBallPlugInRailBall() override     { FreeProperties(); }

    bool                    GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
    bool                    GetShouldPassThrough(CShouldPassThroughParams* params) override;
};

// Dissolves the bricks it touches.
class CBallPlugInAcidBall : public CBallPlugInType1 {
    DECLARE_CLASS_INFO(CBallPlugInAcidBall)
public:
                            CBallPlugInAcidBall()               { InitProperties(); }
                            ~CBallPlugInAcidBall() override     { FreeProperties(); }

    bool                    GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
    // The brick accepted the infection: it starts to dissolve.
    virtual void            AcidDestoyedBrick(CBrickBase* brick);
};

// Charged by the ship, detonated by the Shoot action; lives beside the art plug-ins.
class CBallPlugInBombBall : public CBallPlugIn {
    DECLARE_CLASS_INFO(CBallPlugInBombBall)
public:
                            CBallPlugInBombBall()               { InitProperties(); }
                            ~CBallPlugInBombBall() override     { FreeProperties(); }

    void                    Activate(CActivateParams*) override {}
};
