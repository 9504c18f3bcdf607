#pragma once
// The main menu: the full-screen page the player sees after start-up and comes
// back to after a game, with the playfield playing a brick-pattern round behind
// it. It draws only its buttons and turns the page into a small toy, the hover
// game: resting the pointer on a button for a tenth of a second asks the game
// object for another brick pattern named after that button, a left click on
// empty space launches a ball from a teleporter exit of the pattern towards the
// click, and invisible hot areas from "Main Menu Options" fire power-ups. One
// lives at a time; the game object creates and opens it when it enters
// main-menu mode and it is closed by its buttons or by CloseIfOpen.

#include "foundation/JString.h"
#include "foundation/Array.h"
#include "windows/Button.h"
#include "windows/MenuWindow.h"

class CMainMenuPowerupButton;

// A push button that draws nothing and that the arrow keys skip; it still
// hit-tests and runs its command or tells its parent when clicked.
class CInvisableButton : public CJButton {
public:
                            CInvisableButton(const CJWindow* parent, const char* title);

    void                    Draw(COffsetClippedProxyFrame*) override  {}
    void                    DrawFocusRect(COffsetClippedProxyFrame*, const CColor&) override  {}
};

class CBrixelonMainMenu : public CMenuWindow {
public:
    static constexpr int    kWidth = 800, kHeight = 600;
    static constexpr float  kStartUpDelay = 0.1f;       // the pointer's first button is ignored this long
    static constexpr float  kHoverTrigger = 0.1f;       // rest on a button this long to change the pattern
    static constexpr float  kBallSpeed = 5.4166667f;    // pixels per step: 325 per second
    static constexpr uint32_t kMostBalls = 8;

                            CBrixelonMainMenu();
    explicit                CBrixelonMainMenu(CJWindow* parent);
                            ~CBrixelonMainMenu() override;

    static CBrixelonMainMenu* Create();                 // a new menu under the options' theme, not yet opened
    static void             CloseIfOpen();              // closes the live menu, if there is one
    static CBrixelonMainMenu* GetLive()                 { return s_pLive; }   // null when none

    void                    Update(float seconds) override;     // nothing at all while not active
    void                    Draw(COffsetClippedProxyFrame* frame) override;  // the children only
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;
    int                     GetOrigonTop() const override       { return 0; }  // no title band

    void                    ActivatePowerup(CMainMenuPowerupButton* definition);
    void                    LaunchBall(const CPoint& point);    // menu coordinates
    void                    UpdateHoverGame(float seconds);
    const char*             GetPatternName(const CJWindow* child) const;    // null: the child has none

    CJButton*               GetPlayButton() const       { return m_pPlayButton; }
    CJButton*               GetHighScoresButton() const { return m_pHighScoresButton; }
    CJButton*               GetOtherGamesButton() const { return m_pOtherGamesButton; }   // null without an address
    CJButton*               GetEditButton() const       { return m_pEditButton; }         // null with other games
    CJButton*               GetOptionsButton() const    { return m_pOptionsButton; }
    CJButton*               GetExitButton() const       { return m_pExitButton; }
    CJButton*               GetLogoButton() const       { return m_pLogoButton; }
    uint32_t                GetNumPowerupButtons() const    { return m_PowerupButtons.GetCount(); }
    CJButton*               GetPowerupButton(uint32_t index) const  { return m_PowerupButtons[index]; }
    const CJString&         GetOtherGamesAddress() const    { return m_OtherGamesAddress; }
    CJWindow*               GetHoveredWindow() const    { return m_pHoveredWindow; }
    float                   GetHoverTime() const        { return m_HoverTime; }
    float                   GetStartUpDelay() const     { return m_StartUpDelay; }

private:
    void                    CommonConstructor();
    CJButton*               AddMenuButton(const CJString& title, unsigned int hotKey);

    CJButton*               m_pPlayButton;
    CJButton*               m_pHighScoresButton;
    CJButton*               m_pOtherGamesButton;
    CJButton*               m_pEditButton;
    CJButton*               m_pOptionsButton;
    CJButton*               m_pExitButton;
    CJButton*               m_pLogoButton;
    CArrayPOD<CJButton*>    m_PowerupButtons;           // children; only referred to here
    CJWindow*               m_pHoveredWindow;           // the child under the pointer at the last step
    float                   m_HoverTime;
    float                   m_StartUpDelay;
    CJString                m_OtherGamesAddress;        // empty when none

    static CBrixelonMainMenu* s_pLive;
};
