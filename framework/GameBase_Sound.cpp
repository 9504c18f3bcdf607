// CGameBase: starting, ticking and stopping the sound, and the sound messages.
#include "framework/GameBase.h"

#include "framework/EngineMessages.h"
#include "framework/EventPump.h"

void CGameBase::StartSound(const char*, bool checkMusicNow) {
    if (checkMusicNow)
        ProcessSystemEvents();
}

void CGameBase::UpdateSound(float) {}

void CGameBase::StopSound(bool) {}

void CGameBase::LoadGameData(CSlideShow*) {}

bool CGameBase::DoIdleProcessingMessageFunction(CMessage*) { return true; }

bool CGameBase::PlaySoundMessageHandlerFunction(CMessage*) { return true; }
