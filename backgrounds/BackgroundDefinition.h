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

private:
    bool                m_DrawShadows;                      // "Draw Shadows"
};
