// CGameBase: starting, ticking and stopping the sound, and the sound messages.
#include "framework/GameBase.h"

#include "framework/EngineMessages.h"
#include "framework/EventPump.h"
#include "sound/JukeBox.h"
#include "sound/SoundDevice.h"
#include "sound/SoundList.h"
#include "sound/SoundOptions.h"

// Under a null or missing output the device answers false; the game runs on
// silent, so the answer is not looked at.
void CGameBase::StartSound(const char* startUpMusic, bool checkMusicNow) {
    if (CSoundDevice* device = CSoundDevice::Instance())
        device->StartupSoundSystem();
    InitSoundOptions();
    CJukeBox* jukeBox = CJukeBox::Instance();
    if (startUpMusic && *startUpMusic && CJukeBox::PlayList.Find(startUpMusic, kArrayAbsent) >= 0) {
        jukeBox->PlayMusic(startUpMusic);
        if (checkMusicNow) {
            jukeBox->CheckOnTheMusic();
            ProcessSystemEvents();
        }
    }
}

void CGameBase::UpdateSound(float dt) {
    if (CSoundDevice* device = CSoundDevice::Instance())
        device->IncrementTicCounter();
    if (g_pJukeBox)
        g_pJukeBox->UpdateMusic(dt);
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

bool CGameBase::DoIdleProcessingMessageFunction(CMessage*) {
    if (g_pJukeBox)
        g_pJukeBox->CheckOnTheMusic();
    return true;
}

bool CGameBase::PlaySoundMessageHandlerFunction(CMessage* message) {
    SoundList.Play(static_cast<CPlaySoundMessage*>(message)->GetSoundName().GetCharPtr());
    return true;
}
