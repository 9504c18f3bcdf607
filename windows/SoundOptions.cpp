/*
 * Builds the sound dialog: three rows of label, mute box and a slider of 3334 positions, then a
 * Done button. Starting values are read from the configuration file through the conversion
 * functions. ParentNotify applies each change to the sound device or jukebox singleton and writes
 * it back at once. After any box or slider change, UpdateControlStatesDueToMuteChange regreys the
 * sliders.
 */
#include "windows/SoundOptions.h"

#include "foundation/LocalizedText.h"
#include "foundation/Settings.h"
#include "sound/JukeBox.h"
#include "sound/SoundDevice.h"
#include "sound/SoundOptions.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/Slider.h"
#include "windows/Static.h"

CTranslatedJString SoundOptionsWindowTitle("Sound Options");
CTranslatedJString MasterVolumeSliderLabel("Master Volume");
CTranslatedJString MuteButtonLabel("Mute");
CTranslatedJString SoundEffectsVolumeSliderLabel("Sfx Volume", "sound effects volume");
CTranslatedJString MusicVolumeSliderLabel("Music Volume");
CTranslatedJString DoneButtonLabel("DONE");

namespace {

// kSliderTop is the highest slider position; sliders are made with kSliderTop + 1 positions, so
// they run from 0 to 3333.
enum : unsigned int { kSliderTop = 3333, kSliderWidth = 125 };

const char kMasterMute[] = "Master Mute";
const char kMasterVolume[] = "Master Volume";
const char kSFxVolume[] = "SFx Voume";          // spelled so in every configuration file
const char kSFxMute[] = "SFx Mute";
const char kMusicMute[] = "Music Mute";
const char kMusicVolume[] = "Music Volume";

// Both helpers work on the configuration file's current section; ReadInt returns value when the
// key is missing.
int ReadInt(const char* key, int value) {
    return ReadINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), key, value);
}

void WriteInt(const char* key, int value) {
    WriteINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), key, value);
}

// A value stored by hand may lie outside the slider; the thumb shows the
// nearest end, and the stored value stays as it is until the slider moves.
unsigned int ShownPosition(int slider) {
    // For example, -5 shows as 0 and 4000 shows as 3333.
    return slider < 0 ? 0u : slider > int(kSliderTop) ? kSliderTop : unsigned(slider);
}

void SetMasterVolume(int volume) {
    // Without a sound device the call does nothing.
    if (CSoundDevice* device = CSoundDevice::Instance())
        device->SetMasterVolume(volume);
}

void SetSFxRatio(float ratio) {
    if (CSoundDevice* device = CSoundDevice::Instance())
        device->SetSFxRatio(ratio);
}

} // namespace

CSoundOptions::CSoundOptions(const CJWindow* parent)
    : CMenuWindow(parent, CJString(SoundOptionsWindowTitle)) {
    const CJString mute(MuteButtonLabel);

    m_pMasterLabel = new CJStatic(this, CJString(MasterVolumeSliderLabel));
    AddChild(m_pMasterLabel, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pMasterMute = new CJCheckBox(this, mute, nullptr);
    AddChild(m_pMasterMute, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // keyStep 0 gives (3334 + 10) / 20 = 167 positions per key press.
    m_pMasterSlider = new CJSlider(this, kSliderTop + 1, 0);
    AddChild(m_pMasterSlider, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // kDoNotNotifyParent keeps loading from reaching ParentNotify, which would write the file and
    // unmute the row.
    m_pMasterSlider->SetValue(ShownPosition(MasterVolumeToSlider(ReadInt(kMasterVolume, 3333))),
                              kDoNotNotifyParent);
    // Any nonzero stored value counts as muted.
    m_pMasterMute->SetValue(ReadInt(kMasterMute, 0) ? 1u : 0u);

    m_pSFxLabel = new CJStatic(this, CJString(SoundEffectsVolumeSliderLabel));
    AddChild(m_pSFxLabel, kWinPosBelowRightAligned, m_pMasterLabel, kNoCoordinate, kNoCoordinate, 0);
    m_pSFxMute = new CJCheckBox(this, mute, nullptr);
    AddChild(m_pSFxMute, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pSFxSlider = new CJSlider(this, kSliderTop + 1, 0);
    AddChild(m_pSFxSlider, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // Sound effects are stored as a float ratio, default 1.0, and converted to a slider position.
    const float ratio = ReadINIFloat(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), kSFxVolume, 1.0f);
    m_pSFxSlider->SetValue(ShownPosition(SFxRatioToSlider(ratio)), kDoNotNotifyParent);
    m_pSFxMute->SetValue(ReadInt(kSFxMute, 0) ? 1u : 0u);

    m_pMusicLabel = new CJStatic(this, CJString(MusicVolumeSliderLabel));
    AddChild(m_pMusicLabel, kWinPosBelowRightAligned, m_pSFxLabel, kNoCoordinate, kNoCoordinate, 0);
    m_pMusicMute = new CJCheckBox(this, mute, nullptr);
    AddChild(m_pMusicMute, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    m_pMusicSlider = new CJSlider(this, kSliderTop + 1, 0);
    AddChild(m_pMusicSlider, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // Music is stored as a volume, default -1112, and converted to a slider position.
    m_pMusicSlider->SetValue(ShownPosition(MusicVolumeToSlider(ReadInt(kMusicVolume, -1112))), kDoNotNotifyParent);
    m_pMusicMute->SetValue(ReadInt(kMusicMute, 0) ? 1u : 0u);

    // Each caption on its row's line: a label prints its text its space around
    // text and one pixel below its top, a box its caption where it says, so each
    // box stands where the two lines meet rather than level with its label's top.
    const struct {
        CJStatic*   m_pLabel;
        CJCheckBox* m_pBox;
    } rows[] = {{m_pMasterLabel, m_pMasterMute}, {m_pSFxLabel, m_pSFxMute}, {m_pMusicLabel, m_pMusicMute}};
    // Places each box so its caption's top matches the label's text line. For example, label top
    // 10 and space 3 put the text at 14; a caption top of 2 puts the box at 12.
    for (const auto& row : rows)
        row.m_pBox->SetYPos(row.m_pLabel->GetPos().top + row.m_pLabel->GetSpaceAroundText() + 1 -
                            row.m_pBox->GetCaptionTop());

    // Only the master slider is fitted: GrowToFit widens the dialog for it, and the other two copy
    // its width so the rows line up.
    m_pMasterSlider->SetWidth(kSliderWidth);
    GrowToFit(m_pMasterSlider, kNoCoordinate);
    m_pSFxSlider->SetWidth(m_pMasterSlider->GetWidth());
    m_pMusicSlider->SetWidth(m_pMasterSlider->GetWidth());

    m_pDoneButton = new CJButton(this, CJString(DoneButtonLabel), nullptr);
    // Done is centred below the last row, 8 further down.
    AddChild(m_pDoneButton, kWinPosBelowPreviousCentered, nullptr, 0, 8, 0);
    SetDefaultButton(m_pDoneButton);
    SetCancelButton(m_pDoneButton);
    AutoAssignHotKeys();
    // Must follow the boxes' SetValue calls so the loaded mute states grey the right sliders.
    UpdateControlStatesDueToMuteChange();
    ActivateChild(m_pDoneButton);                       // Return presses the front-most control: Done

}

CSoundOptions::~CSoundOptions() {}

void CSoundOptions::UpdateControlStatesDueToMuteChange() {
    // Greying is only a look; a greyed slider still takes input.
    m_pMasterSlider->SetLooksDisabled(m_pMasterMute->GetValue() != 0);
    m_pSFxSlider->SetLooksDisabled(m_pSFxMute->GetValue() != 0);
    m_pMusicSlider->SetLooksDisabled(m_pMusicMute->GetValue() != 0);
}

void CSoundOptions::FixOkButtonPosition(CJWindow* window) {
    m_pDoneButton->Position(kWinPosBelowCentered, window, kNoCoordinate, kNoCoordinate, 0);
}

void CSoundOptions::ApplyMuteStates() {
    // A muted row uses a fixed value in place of its slider's.
    SetMasterVolume(m_pMasterMute->GetValue() ? -10000 : SliderToMasterVolume(int(m_pMasterSlider->GetValue())));
    SetSFxRatio(m_pSFxMute->GetValue() ? 0.0f : SliderToSFxRatio(int(m_pSFxSlider->GetValue())));
    CJukeBox::Instance()->SetMusicVolume(m_pMusicMute->GetValue() ? -3333
                                                                  : SliderToMusicVolume(int(m_pMusicSlider->GetValue())));
}

bool CSoundOptions::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message == kNotifyActivated) {
        // Returns at once without the base, because Close ends the dialog.
        if (child == m_pDoneButton) {
            Close();                                    // nothing of the dialog is touched after
            return true;
        }
        // Children other than the three boxes get a null key and fall through to the base
        // unchanged.
        const char* key = child == m_pMasterMute ? kMasterMute
                        : child == m_pSFxMute    ? kSFxMute
                        : child == m_pMusicMute  ? kMusicMute : nullptr;
        if (key) {
            // Stores 1 or 0, then reapplies all three volumes so the change is heard at once.
            WriteInt(key, static_cast<CJCheckBox*>(child)->GetValue() ? 1 : 0);
            ApplyMuteStates();
            UpdateControlStatesDueToMuteChange();
        }
    } else if (message == kNotifyValueChanged) {
        if (child == m_pMasterSlider) {
            // Moving a slider applies its volume, stores it and clears that row's mute in both the
            // file and the box.
            const int slider = int(m_pMasterSlider->GetValue());
            SetMasterVolume(SliderToMasterVolume(slider));
            WriteInt(kMasterVolume, slider);
            WriteInt(kMasterMute, 0);
            m_pMasterMute->SetValue(0u);
            UpdateControlStatesDueToMuteChange();
        } else if (child == m_pSFxSlider) {
            // The ratio, not the slider position, is applied and stored.
            const float ratio = SliderToSFxRatio(int(m_pSFxSlider->GetValue()));
            SetSFxRatio(ratio);
            WriteINIFloat(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), kSFxVolume, ratio);
            WriteInt(kSFxMute, 0);
            m_pSFxMute->SetValue(0u);
            UpdateControlStatesDueToMuteChange();
        } else if (child == m_pMusicSlider) {
            // The converted volume, not the slider position, is stored.
            const int volume = SliderToMusicVolume(int(m_pMusicSlider->GetValue()));
            CJukeBox* jukeBox = CJukeBox::Instance();
            jukeBox->SetMusicVolume(volume);
            WriteInt(kMusicVolume, volume);
            WriteInt(kMusicMute, 0);
            m_pMusicMute->SetValue(0u);
            UpdateControlStatesDueToMuteChange();
            jukeBox->SetVolume(volume);
            jukeBox->CheckOnTheMusic();
        }
    }
    // Every message except Done's activation also reaches the base.
    return CMenuWindow::ParentNotify(child, message);
}
