#pragma once
// Lays a round's bricks over the updates after a round starts, and tells the
// playfield when the last one is down. This base lays them all at the first
// update; the animated layer of the game derives from it.

class CBrickLayout;
class CFrameInterface;

class CBrickLayer {
public:
    virtual             ~CBrickLayer() {}

    virtual void        StartLayingBricks(CBrickLayout* layout)     { (void)layout; m_Laying = true; }
    virtual void        Update()                                    { if (m_Laying) Cancel(); }
    virtual void        Draw(CFrameInterface*)                      {}
    virtual bool        IsStillLaying()                             { return m_Laying; }
    virtual void        Cancel();                                   // the rest at once

protected:
    virtual void        FinishedLayingAllBricks();                  // the playfield's DoneSpawningBricks

    bool                m_Laying = false;
};
