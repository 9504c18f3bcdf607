#pragma once
// The base of ball plug-ins: a behaviour attached to one ball that changes
// its look and play. Prototypes are data in power-ups and bricks; every ball
// holds its own copies, at most one of each class.

#include "objects/Object.h"

class CBallAI;

class CBallPlugIn : public CObject {
    DECLARE_CLASS_INFO(CBallPlugIn)
public:
    struct CActivateParams {};
    struct CIncrementLevelParams {};

                            CBallPlugIn() : m_pBall(nullptr)    { InitProperties(); }
                            ~CBallPlugIn() override             { FreeProperties(); }

    virtual void            AttachToBall(CBallAI* ball)         { m_pBall = ball; }
    virtual void            IncrementLevel(CIncrementLevelParams*) {}  // a plug-in of the same class came again
    virtual void            Activate(CActivateParams*) = 0;     // every kind defines it
    CBallAI*                GetBall() const                     { return m_pBall; }

protected:
    CBallAI*                m_pBall;                            // not owned: the ball's AI owns the plug-in
};
