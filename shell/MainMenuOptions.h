#pragma once
// The look of the main menu, one general object "Main Menu Options": the skin
// theme of the page, where its button column stands, the button texts, whether
// the buttons share one width, the invisible power-up hot areas of the hover
// game, and the channel logo, which the playfield draws into a background that
// shows no scoreboard: a picture the size of the filler frame, built once from
// the logo image beside the program ("ChannelM.jpg", centred) or, without one,
// the filler itself, with the overlay frame over it.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/LocalizedText.h"
#include "foundation/Point.h"
#include "objects/Object.h"

class CFrame;
class CFrameInterface;

// One invisible hot area of the main menu that fires a power-up when clicked.
class CMainMenuPowerupButton : public CObject {
    DECLARE_CLASS_INFO(CMainMenuPowerupButton)
public:
                            CMainMenuPowerupButton()    { InitProperties(); ResetToDefault(); }
                            ~CMainMenuPowerupButton() override  { FreeProperties(); }

    unsigned int            m_PowerUp;                  // "Power-up", in the power-up type list
    CPoint                  m_Position;                 // "Position": top-left, pixels from the menu's client origin
    CPoint                  m_Size;                     // "Size": width and height in pixels
};

class CMainMenuOptions : public CObject {
    DECLARE_CLASS_INFO(CMainMenuOptions)
public:
    typedef CArrayPOD<CMainMenuPowerupButton*> CPowerupButtons;

                            CMainMenuOptions()          { InitProperties(); ResetToDefault(); }
                            ~CMainMenuOptions() override;

    // The general object, found again only when the list has changed; null
    // without one, and then no logo is drawn and the menu takes the defaults.
    static CMainMenuOptions* Instance();

    void                    DrawChannelLogo(CFrameInterface* surface);  // built on the first call
    void                    LoadAndCropChannelLogo();   // builds the logo
    const CFrame*           GetChannelLogo() const      { return m_pChannelLogo; }     // null until built
    const CPoint&           GetChannelLogoPosition() const  { return m_ChannelLogoPosition; }

    unsigned int            GetSkinTheme() const        { return m_SkinTheme; }
    const CPoint&           GetFirstButtonPosition() const  { return m_FirstButtonPosition; }
    int                     GetSpaceBetweenButtons() const  { return m_SpaceBetweenButtons; }
    // The button texts, translated.
    const CJString&         GetPlayGameText() const     { return m_PlayGame.GetLocalString(); }
    const CJString&         GetOtherGamesText() const   { return m_OtherGames.GetLocalString(); }
    const CJString&         GetHighScoresText() const   { return m_HighScores.GetLocalString(); }
    const CJString&         GetOptionsText() const      { return m_Options.GetLocalString(); }
    const CJString&         GetExitText() const         { return m_Exit.GetLocalString(); }
    bool                    GetStretchAllButtonsToWidestWidth() const   { return m_StretchAllButtonsToWidestWidth; }
    uint32_t                GetNumPowerupButtons() const    { return m_PowerupButtons.GetCount(); }
    CMainMenuPowerupButton* GetPowerupButton(uint32_t index) const  { return m_PowerupButtons[index]; }

private:
    unsigned int            m_SkinTheme;                // "JWindow Skin Theme", in the skin theme list
    CPoint                  m_FirstButtonPosition;      // "First Button Position": its x centres the column
    int                     m_SpaceBetweenButtons;      // "Space Between Buttons": kept, the layout uses units
    CLocalizedStringProperty m_PlayGame;                // "Play Game"
    CLocalizedStringProperty m_OtherGames;              // "Other Games"
    CLocalizedStringProperty m_HighScores;              // "High Scores"
    CLocalizedStringProperty m_Options;                 // "Options"
    CLocalizedStringProperty m_Exit;                    // "Exit"
    bool                    m_StretchAllButtonsToWidestWidth;   // "Stretch All Buttons To Widest Width"
    CPoint                  m_ChannelLogoPosition;      // "Channel Logo Position": the logo's hot spot
    unsigned int            m_ChannelLogoFiller;        // "Channel Logo Filler", in DefaultFrameList
    unsigned int            m_ChannelLogoOverlay;       // "Channel Logo Overlay", in DefaultFrameList
    CPowerupButtons         m_PowerupButtons;           // "Power-up/Power-up Buttons", owned
    CFrame*                 m_pChannelLogo = nullptr;   // owned
};
