#pragma once
// A brick layer for tests that need the laying to start and stop on cue: it
// lays nothing, and finishes (starting the round) at its first update or when
// cancelled.

#include "bricks/BrickLayer.h"
#include "playfield/Playfield.h"

class CInstantBrickLayer : public CBrickLayer {
public:
    void StartLayingBricks(CBrickLayout*) override  { m_Laying = true; }
    void Update() override                          { if (m_Laying) Cancel(); }
    void Draw(CFrameInterface*) override            {}
    bool IsStillLaying() override                   { return m_Laying; }
    void Cancel() override {
        if (!m_Laying)
            return;
        m_Laying = false;
        if (CPlayfield* playfield = CPlayfield::Instance())
            playfield->DoneSpawningBricks();
    }

protected:
    bool m_Laying = false;
};
