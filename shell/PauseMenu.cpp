// CBrixelonPauseMenu: the page over a paused game.

#include "shell/PauseMenu.h"

#include "foundation/LocalizedText.h"
#include "framework/Command.h"
#include "playfield/DavUVidoza.h"
#include "windows/Button.h"

namespace {

CTranslatedJString PauseString("Pause");
CTranslatedJString TimeoutString("Timeout");
CTranslatedJString ContinueString("&Continue");

const int kLeft = 280, kTop = 200;                      // its own place, over the playfield
const int kButtonWidth = 160, kButtonHeight = 32;
const float kBoardSeconds = 999.0f;

} // namespace

uint32_t CBrixelonPauseMenu::s_NumOpen = 0;

CBrixelonPauseMenu::CBrixelonPauseMenu(const CJWindow* parent)
    : CMenuWindow(parent, &PauseString), m_pContinue(nullptr) {
    ++s_NumOpen;
    SetPosAndSize(kLeft, kTop, kWidth, kHeight);
    m_pContinue = new CJButton(this, &ContinueString, nullptr);
    const int x = (kWidth - kButtonWidth) / 2;
    m_pContinue->SetPosAndSize(x, kHeight - kButtonHeight - 24, kButtonWidth, kButtonHeight);
    m_pContinue->SetCommand(new CObjectFunctionCommand<CBrixelonPauseMenu>(this, &CBrixelonPauseMenu::Continue));
    SetDefaultButton(m_pContinue);
    SetCancelButton(m_pContinue);
    if (CDavUVidoza* board = CDavUVidoza::Instance())
        board->Set(&TimeoutString, CDavUVidoza::kLarge, kBoardSeconds, true);
}

CBrixelonPauseMenu::~CBrixelonPauseMenu() {
    --s_NumOpen;
    if (CDavUVidoza* board = CDavUVidoza::Instance())
        board->Clear();
}

void CBrixelonPauseMenu::Continue() {
    Close();
}
