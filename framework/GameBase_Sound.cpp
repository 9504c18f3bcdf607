// CGameBase: starting, ticking and stopping the sound, and the sound messages.
#include "framework/GameBase.h"

#include "framework/EngineMessages.h"
#include "framework/EventPump.h"
#include "sound/SoundDevice.h"
#include "sound/SoundList.h"

// Under a null or missing output the device answers false; the game runs on
// silent, so the answer is not looked at.
void CGameBase::StartSound(const char*, bool checkMusicNow) {
    if (CSoundDevice* device = CSoundDevice::Instance())
        device->StartupSoundSystem();
    if (checkMusicNow)
        ProcessSystemEvents();
}

void CGameBase::UpdateSound(float) {
    if (CSoundDevice* device = CSoundDevice::Instance())
        device->IncrementTicCounter();
}

// First only the device's own part (its pre-shutdown callbacks) while the data
// is still mounted; the whole device, through its own class, once the lists are gone.
void CGameBase::StopSound(bool wholeDevice) {
    CSoundDevice* device = CSoundDevice::Instance();
    if (!device)
        return;
    if (wholeDevice)
        device->ShutdownSoundSystem();
    else
        device->CSoundDevice::ShutdownSoundSystem();
}

void CGameBase::LoadGameData(CSlideShow*) {
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
}

bool CGameBase::DoIdleProcessingMessageFunction(CMessage*) { return true; }

bool CGameBase::PlaySoundMessageHandlerFunction(CMessage* message) {
    SoundList.Play(static_cast<CPlaySoundMessage*>(message)->GetSoundName().GetCharPtr());
    return true;
}
