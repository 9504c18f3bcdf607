#pragma once
// Tutorial pages, shown once to each player: the page, the history of the
// pages a player has seen, and how pages are shown.

#include "foundation/Array.h"
#include "objects/Object.h"

class CPObjectProperty;

// One tutorial page.
class CTutorial : public CObject {
    DECLARE_CLASS_INFO(CTutorial)
public:
                        CTutorial()                         { InitProperties(); }
                        ~CTutorial() override               { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "Tutorial.txt"; }

    // Shows page index of the tutorial list to the current player, once per
    // player unless forced (or while shift is held); index 0 is none. False
    // when nothing is shown.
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

// The pages one player has seen: the player's dynamic property "Tutorial
// History", kept with the player in the statistics file.
class CTutorialHistory : public CObject {
    DECLARE_CLASS_INFO(CTutorialHistory)
public:
                        CTutorialHistory()                  { InitProperties(); }
                        ~CTutorialHistory() override        { FreeProperties(); }

    static CPObjectProperty* GetProperty();                 // "Tutorial History", on every reflected class
    static CTutorialHistory* GetHistory(CObject* player);   // an empty one is attached when there is none

    bool                HasBeenDisplayed(unsigned int index) const;     // never while a shift key is held
    void                AddToHistory(unsigned int index);   // once
    void                Reset()                             { m_TutorialIndexesHaveBeenDisplayed.RemoveAll(); }
    bool                ContainsSomething() const           { return m_TutorialIndexesHaveBeenDisplayed.GetCount() != 0; }

private:
    CArrayPOD<uint32_t> m_TutorialIndexesHaveBeenDisplayed; // "Have Been Displayed", tutorial list indexes
};
