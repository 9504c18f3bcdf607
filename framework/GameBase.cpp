#include "framework/GameBase.h"

#include "foundation/JString.h"
#include "foundation/Platform.h"

CGameBase* pTheGame = nullptr;

CGameBase::CGameBase() { pTheGame = this; }

CGameBase::~CGameBase() {
    if (pTheGame == this)
        pTheGame = nullptr;
}

void CGameBase::ChangedResolution() {}

void CGameBase::ShowWarningMessage(const char* text) { ShowWarningMessage(CJString(text)); }

void CGameBase::ShowWarningMessage(const CJString&) {}

void GlobalShowWarningMessage(const char* text) {
    if (pTheGame)
        pTheGame->ShowWarningMessage(text);
    else
        ShowSystemMessage("Warning", text);
}
