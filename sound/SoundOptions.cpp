/*
 * Reads the sound settings from the game's configuration file and pushes them to the sound device
 * and the jukebox at start-up. It writes back the two settings it repairs, and converts between
 * stored values and the options sliders.
 */
#include "sound/SoundOptions.h"

#include "foundation/Settings.h"
#include "sound/JukeBox.h"
#include "sound/SoundDevice.h"

namespace {

const char kMasterMute[] = "Master Mute";
const char kMasterVolume[] = "Master Volume";
const char kSFxVolume[] = "SFx Voume";          // spelled so in every configuration file
const char kSFxMute[] = "SFx Mute";
const char kMixingChannels[] = "Sounds Mixing Channels";
const char kStereo[] = "Stereo Sounds";
const char kMusicMute[] = "Music Mute";
const char kMusicVolume[] = "Music Volume";

// Each read falls back to the given value when the key is absent.
int ReadInt(const char* key, int value) {
    return ReadINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), key, value);
}

float ReadFloat(const char* key, float value) {
    return ReadINIFloat(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), key, value);
}

} // namespace

void InitSoundOptions() {
    const char* file = ConfigFile.GetFileName();
    const char* section = ConfigFile.GetSectionName();
    CSoundDevice* device = CSoundDevice::Instance();

    // Muting gives -10000. Otherwise the stored 0..3333 slider is shifted down, so 3333 gives 0
    // and 0 gives -3333.
    const int master = ReadInt(kMasterMute, 0) ? -10000 : ReadInt(kMasterVolume, 3333) - 3333;

    float ratio = ReadFloat(kSFxVolume, 1.0f);
    // A stored ratio of 0.3 becomes 0.5 and 1.4 becomes 1.0, and the repaired value is saved.
    if (ratio < 0.5f || ratio > 1.0f) {
        ratio = ratio < 0.5f ? 0.5f : 1.0f;
        WriteINIFloat(file, section, kSFxVolume, ratio);
    }
    // Muting zeroes only the applied ratio; the stored ratio is kept.
    if (ReadInt(kSFxMute, 0))
        ratio = 0.0f;

    int channels = ReadInt(kMixingChannels, 32);
    // Only 32 and 5 are accepted; any other count is reset to 32 and saved.
    if (channels != 32 && channels != 5) {
        channels = 32;
        WriteINIInt(file, section, kMixingChannels, channels);
    }
    const bool stereo = ReadInt(kStereo, 1) != 0;
    // Without a device the repairs above are still written and the music volume is still set.
    if (device) {
        device->SetMasterVolume(master);
        device->SetSFxRatio(ratio);
        device->SetMaxSimultaneousSounds(unsigned(channels));
        device->SetMasterStereo(stereo);
    }

    CJukeBox::Instance()->SetMusicVolume(ReadInt(kMusicMute, 0) ? -3333 : ReadInt(kMusicVolume, -1112));
}

int MasterVolumeToSlider(int storedMasterVolume) { return storedMasterVolume; }
// A ratio of 1.0 gives 3333 and 0.5 gives 0.
int SFxRatioToSlider(float ratio) { return int((ratio - 0.5f) * 6666.0f); }
int MusicVolumeToSlider(int musicVolume) { return musicVolume + 3333; }
int SliderToMasterVolume(int slider) { return slider - 3333; }
// The inverse of SFxRatioToSlider: 3333 x 0.000150015 is about 0.5, so slider 3333 gives a ratio
// of about 1.0.
float SliderToSFxRatio(int slider) { return float(slider) * 0.000150015f + 0.5f; }
int SliderToMusicVolume(int slider) { return slider - 3333; }
