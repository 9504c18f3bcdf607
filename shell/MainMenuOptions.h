#pragma once
// The look of the main menu, one general object "Main Menu Options". So far it
// holds the channel logo, which the playfield draws into a background that
// shows no scoreboard: a picture the size of the filler frame, built once from
// the logo image beside the program ("ChannelM.jpg", centred) or, without one,
// the filler itself, with the overlay frame over it.

#include <cstdint>

#include "foundation/Point.h"
#include "objects/Object.h"

class CFrame;
class CFrameInterface;

class CMainMenuOptions : public CObject {
    DECLARE_CLASS_INFO(CMainMenuOptions)
public:
                            CMainMenuOptions()          { InitProperties(); ResetToDefault(); }
                            ~CMainMenuOptions() override;

    // The general object, found again only when the list has changed; null
    // without one, and then no logo is drawn.
    static CMainMenuOptions* Instance();

    void                    DrawChannelLogo(CFrameInterface* surface);  // built on the first call
    void                    LoadAndCropChannelLogo();   // builds the logo
    const CFrame*           GetChannelLogo() const      { return m_pChannelLogo; }     // null until built
    const CPoint&           GetChannelLogoPosition() const  { return m_ChannelLogoPosition; }

private:
    CPoint                  m_ChannelLogoPosition;      // "Channel Logo Position": the logo's hot spot
    unsigned int            m_ChannelLogoFiller;        // "Channel Logo Filler", in DefaultFrameList
    unsigned int            m_ChannelLogoOverlay;       // "Channel Logo Overlay", in DefaultFrameList
    CFrame*                 m_pChannelLogo = nullptr;   // owned
};
