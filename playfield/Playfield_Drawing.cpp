// What the playfield draws over its lists and the scoreboard.

#include "playfield/Playfield.h"

#include "playfield/PlayfieldServices.h"

void CPlayfield::DrawTop(CFrameInterface* surface) {
    // The brick layer's machine goes over everything else of this pass.
    if (m_pBrickLayer)
        CPlayfieldBrickServices::Get()->DrawLayer(m_pBrickLayer, surface);
}
