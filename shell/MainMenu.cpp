// The main menu page: 800 x 600, drawing only its children, so that the round
// playing behind it shows through.

#include "shell/MainMenu.h"

CBrixelonMainMenu* CBrixelonMainMenu::s_pLive = nullptr;

CBrixelonMainMenu::CBrixelonMainMenu() : CJWindow(nullptr, "Main Menu") {
    CommonConstructor();
}

CBrixelonMainMenu::CBrixelonMainMenu(CJWindow* parent) : CJWindow(parent, "Main Menu") {
    CommonConstructor();
}

CBrixelonMainMenu::~CBrixelonMainMenu() {
    if (s_pLive == this)
        s_pLive = nullptr;
}

void CBrixelonMainMenu::CommonConstructor() {
    s_pLive = this;
    SetPosAndSize(0, 0, kWidth, kHeight);
    SetTransparentBackgroundFlag(true);             // the round behind shows through
}

CBrixelonMainMenu* CBrixelonMainMenu::Create() {
    return new CBrixelonMainMenu;
}

void CBrixelonMainMenu::CloseIfOpen() {
    // No longer the live menu even while its freeing is deferred to the end of an update.
    CBrixelonMainMenu* menu = s_pLive;
    s_pLive = nullptr;
    if (menu)
        menu->Close();
}
