#pragma once

#include "objects/Object.h"

// A font: a TrueType face at a size and colour, printing text onto images.
class CFont : public CObject {
    DECLARE_CLASS_INFO(CFont)
public:
                        CFont()                             { InitProperties(); }
                        ~CFont() override                   { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "FONT.TXT"; }
};
