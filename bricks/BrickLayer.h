#pragma once
// Lays a round's bricks over the updates after a round starts. This base lays
// them all at once; the animated layer of the game derives from it.

class CBrickLayout;
class CFrameInterface;

class CBrickLayer {
public:
    virtual             ~CBrickLayer() {}

    virtual void        StartLayingBricks(CBrickLayout* layout)     { (void)layout; m_Laying = false; }
    virtual void        Update()                                    {}
    virtual void        Draw(CFrameInterface*)                      {}
    virtual bool        IsStillLaying()                             { return m_Laying; }
    virtual void        Cancel()                                    { m_Laying = false; }  // the rest at once

protected:
    bool                m_Laying = false;
};
