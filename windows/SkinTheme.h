#pragma once

#include "objects/Object.h"

// A skin theme: how the windows of the toolkit are drawn. Abstract; the
// classic theme draws plain windows.
class CSkinTheme : public CObject {
    DECLARE_CLASS_INFO(CSkinTheme)
public:
                        CSkinTheme()                        { InitProperties(); }
                        ~CSkinTheme() override              { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "JWindowSkin"; }
};

// The plain window look; it has no settings.
class CJWindowClassicTheme : public CSkinTheme {
    DECLARE_CLASS_INFO(CJWindowClassicTheme)
public:
                        CJWindowClassicTheme()              { InitProperties(); }
                        ~CJWindowClassicTheme() override    { FreeProperties(); }
};
