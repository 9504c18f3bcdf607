#pragma once

#include "objects/Object.h"

// One tutorial page.
class CTutorial : public CObject {
    DECLARE_CLASS_INFO(CTutorial)
public:
                        CTutorial()                         { InitProperties(); }
                        ~CTutorial() override               { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "Tutorial.txt"; }

    // Shows page index of the tutorial list to the current player, once per
    // player unless forced; index 0 is none. False when nothing is shown.
    static bool         Display(unsigned int index, bool force);
    static unsigned int GetLastDisplayed()                  { return s_LastDisplayed; }  // 0 before the first

private:
    static unsigned int s_LastDisplayed;
};

// How tutorial pages are shown; a general object named "Tutorial Display Options".
class CTutorialDisplayOptions : public CObject {
    DECLARE_CLASS_INFO(CTutorialDisplayOptions)
public:
                        CTutorialDisplayOptions()           { InitProperties(); }
                        ~CTutorialDisplayOptions() override { FreeProperties(); }

    unsigned int        GetMaximumTextWidth() const         { return m_MaximumTextWidth; }
    unsigned int        GetHorizontalCenterPosition() const { return m_HorizontalCenterPosition; }
    unsigned int        GetVerticalCenterPosition() const   { return m_VerticalCenterPosition; }

private:
    unsigned int        m_MaximumTextWidth;                 // "Maximum Text Width"
    unsigned int        m_HorizontalCenterPosition;         // "Horizontal Center Position"
    unsigned int        m_VerticalCenterPosition;           // "Vertical Center Position"
};
