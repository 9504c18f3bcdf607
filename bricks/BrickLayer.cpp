#include "bricks/BrickLayer.h"

#include "playfield/Playfield.h"

void CBrickLayer::Cancel() {
    if (!m_Laying)
        return;
    m_Laying = false;
    FinishedLayingAllBricks();
}

void CBrickLayer::FinishedLayingAllBricks() {
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->DoneSpawningBricks();
}
