#pragma once
// The sound settings: three volumes with their mute switches, the limit on
// simultaneous sounds and the stereo flag, kept in the game's configuration
// file and applied at start-up. The slider scales are the options dialog's:
// every slider runs from 0 to 3333.

// Applies the stored settings to the sound device and the jukebox; repairs
// out-of-range "SFx Voume" and "Sounds Mixing Channels" and writes them back.
void    InitSoundOptions();

// Conversions between the stored values and the sliders.
int     MasterVolumeToSlider(int storedMasterVolume);  // "Master Volume" is already the slider value
int     SFxRatioToSlider(float ratio);                  // (ratio - 0.5) x 6666, truncated
int     MusicVolumeToSlider(int musicVolume);           // volume + 3333
int     SliderToMasterVolume(int slider);               // slider - 3333
float   SliderToSFxRatio(int slider);                   // slider x 0.000150015 + 0.5
int     SliderToMusicVolume(int slider);                // slider - 3333
