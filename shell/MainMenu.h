#pragma once
// The main menu: the full-screen page the player sees after start-up and comes
// back to after a game, with the playfield playing a brick-pattern round behind
// it. One lives at a time; the game object creates and opens it when it enters
// main-menu mode and it is closed by its buttons or by CloseIfOpen.

#include "windows/JWindow.h"

class CBrixelonMainMenu : public CJWindow {
public:
    static constexpr int kWidth = 800, kHeight = 600;

                            CBrixelonMainMenu();
    explicit                CBrixelonMainMenu(CJWindow* parent);
                            ~CBrixelonMainMenu() override;

    static CBrixelonMainMenu* Create();                 // a new menu, not yet opened
    static void             CloseIfOpen();              // closes the live menu, if there is one
    static CBrixelonMainMenu* GetLive()                 { return s_pLive; }   // null when none

private:
    void                    CommonConstructor();

    static CBrixelonMainMenu* s_pLive;
};
