#pragma once

#include "objects/Object.h"

// A background theme: the layers behind the playfield and their settings.
class CBackgroundDefinition : public CObject {
    DECLARE_CLASS_INFO(CBackgroundDefinition)
public:
                        CBackgroundDefinition()             { InitProperties(); }
                        ~CBackgroundDefinition() override   { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "Background"; }

    bool                GetDrawShadows() const              { return m_DrawShadows; }
    // Off, the playfield takes the whole screen and the ball's right wall moves from x 626 to 800.
    bool                GetShowScoreboard() const           { return m_ShowScoreboard; }

private:
    bool                m_DrawShadows;                      // "Draw Shadows"
    bool                m_ShowScoreboard;                   // "Layers/Show Scoreboard"
};
