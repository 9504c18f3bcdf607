#pragma once
// Tutorial pages, shown once to each player: the page, the history of the
// pages a player has seen, and how pages are shown.

#include "bricks/Action.h"
#include "foundation/Array.h"
#include "foundation/LocalizedText.h"
#include "objects/Object.h"

class CPObjectProperty;
class CSequence;

// One tutorial page: an optional animated picture over its text.
class CTutorial : public CObject {
    DECLARE_CLASS_INFO(CTutorial)
public:
                        CTutorial() : m_Art(0)              { InitProperties(); }
                        ~CTutorial() override               { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "Tutorial.txt"; }

    // Shows page index of the tutorial list to the current player, once per
    // player unless forced (or while shift is held); index 0 is none. False
    // when nothing is shown.
    static bool         Display(unsigned int index, bool force);
    // Opens the page's window under the options' skin theme, without the history.
    static void         DisplayX(CTutorial* tutorial);
    static unsigned int GetLastDisplayed()                  { return s_LastDisplayed; }  // 0 before the first

    unsigned int        GetArt() const                      { return m_Art; }      // 0: no picture
    const CJString&     GetText() const                     { return m_Text.GetLocalString(); }
    CSequence*          GetArtSequence() const;             // null without a picture
    void                SetArt(unsigned int index)          { m_Art = index; }
    void                SetText(const CJString& text)       { m_Text.GetModifiableEnglishString() = text;
                                                              m_Text.GetModifiableLocalString() = text; }

private:
    unsigned int        m_Art;                              // "Art", of DefaultSequenceList
    CLocalizedStringProperty m_Text;                        // "Text"

    static unsigned int s_LastDisplayed;
};

// How tutorial pages are shown; a general object named "Tutorial Display Options".
class CTutorialDisplayOptions : public CObject {
    DECLARE_CLASS_INFO(CTutorialDisplayOptions)
public:
                        CTutorialDisplayOptions()           { InitProperties(); ResetToDefault(); }
                        ~CTutorialDisplayOptions() override { FreeProperties(); }

    // The general object, found again only when the list has changed; the
    // defaults (one kept here) without one.
    static CTutorialDisplayOptions* Instance();

    unsigned int        GetSkinTheme() const                { return m_SkinTheme; }
    const CJString&     GetContinueText() const             { return m_ContinueText.GetLocalString(); }
    float               GetContinueDelay() const            { return m_ContinueDelay; }
    unsigned int        GetMaximumTextWidth() const         { return m_MaximumTextWidth; }
    unsigned int        GetHorizontalCenterPosition() const { return m_HorizontalCenterPosition; }
    unsigned int        GetVerticalCenterPosition() const   { return m_VerticalCenterPosition; }
    float               GetFadeInTime() const               { return m_FadeInTime; }
    unsigned int        GetOpenSound() const                { return m_OpenSound; }
    float               GetFadeOutTime() const              { return m_FadeOutTime; }
    unsigned int        GetCloseSound() const               { return m_CloseSound; }

    unsigned int        m_SkinTheme;                        // "JWindow Skin Theme"
    CLocalizedStringProperty m_ContinueText;                // "Continue Text"
    float               m_ContinueDelay;                    // "Continue Delay", seconds
    unsigned int        m_MaximumTextWidth;                 // "Maximum Text Width"
    unsigned int        m_HorizontalCenterPosition;         // "Horizontal Center Position"
    unsigned int        m_VerticalCenterPosition;           // "Vertical Center Position"
    float               m_FadeInTime;                       // "Fade In Time"
    unsigned int        m_OpenSound;                        // "Open Sound"
    float               m_FadeOutTime;                      // "Fade Out Time"
    unsigned int        m_CloseSound;                       // "Close Sound"
};

// A scripted action that shows a tutorial page once per player.
class CActionDisplayTutialPage : public CAction {
    DECLARE_CLASS_INFO(CActionDisplayTutialPage)
public:
                        CActionDisplayTutialPage() : m_Tutorial(0) { InitProperties(); }
                        ~CActionDisplayTutialPage() override { FreeProperties(); }

    void                Execute(CExecuteParams* params) override;
    void                SetTutorial(unsigned int index)     { m_Tutorial = index; }

private:
    unsigned int        m_Tutorial;                         // "Tutorial", of the tutorial list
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
