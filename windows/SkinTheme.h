#pragma once

#include "objects/Object.h"

class CFrame;
class CJWindow;

// A skin theme: how the windows of the toolkit are drawn. Abstract; the
// classic theme draws plain windows.
class CSkinTheme : public CObject {
    DECLARE_CLASS_INFO(CSkinTheme)
public:
                        CSkinTheme()                        { InitProperties(); }
                        ~CSkinTheme() override              { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "JWindowSkin"; }

    // Gives a window under construction its theme-dependent settings;
    // parent may be null.
    virtual void        InitializeNewWindow(CJWindow* window, const CJWindow* parent) = 0;
    // The texture drawn behind the window, or null.
    virtual CFrame*     GetBackgroundFrame(CJWindow* window);
};

// The plain window look; it has no settings.
class CJWindowClassicTheme : public CSkinTheme {
    DECLARE_CLASS_INFO(CJWindowClassicTheme)
public:
                        CJWindowClassicTheme()              { InitProperties(); }
                        ~CJWindowClassicTheme() override    { FreeProperties(); }

    static CJWindowClassicTheme* Instance();

    void                InitializeNewWindow(CJWindow* window, const CJWindow* parent) override;
};
