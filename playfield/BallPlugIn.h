#pragma once
// The base of ball plug-ins: a behaviour attached to one ball that changes
// its look and play. Prototypes are data in power-ups and bricks; every ball
// holds its own copies, at most one of each class.

#include <cstdint>

#include "objects/Object.h"

class CBallAI;

class CBallPlugIn : public CObject {
    DECLARE_CLASS_INFO(CBallPlugIn)
public:
                            CBallPlugIn() : m_pBall(nullptr), m_Level(1) { InitProperties(); }
                            ~CBallPlugIn() override     { FreeProperties(); }

    virtual void            AttachToBall(CBallAI* ball) { m_pBall = ball; }
    virtual void            IncrementLevel()            { ++m_Level; }
    uint32_t                GetLevel() const            { return m_Level; }
    CBallAI*                GetBall() const             { return m_pBall; }

protected:
    CBallAI*                m_pBall;                    // not owned: the ball's AI owns the plug-in
    uint32_t                m_Level;                    // 1 when attached; a repeat raises it
};
