// The sound options dialog driven through the window test driver: the stored
// settings shown on opening, a moved slider applied, written and unmuting, a
// mute box applied and written, Done on Enter and Escape, and its picture.

#include <gtest/gtest.h>

#include "sound/JukeBox.h"
#include "tests/sound/FakeSoundDevice.h"
#include "tests/windows/OptionsFixture.h"
#include "tests/windows/WindowInk.h"
#include "windows/CheckBox.h"
#include "windows/Slider.h"
#include "windows/SoundOptions.h"
#include "windows/Static.h"

namespace {

class SoundOptionsDialog : public OptionsFixture {
protected:
    void TearDown() override {
        OptionsFixture::TearDown();
        CJukeBox::ShutDownJukeBoxCallback();
    }

    CSoundOptions* Open() {
        CSoundOptions* dialog = new CSoundOptions(m_pDialog);
        Screen()->OpenWindow(dialog, kWinPosCentered);
        Tick();
        return dialog;
    }
    void ClickBox(CJCheckBox* box) {
        const CRect& at = box->GetScreenRect();
        Click(kMouseButtonLeft, at.left + 4, (at.top + at.bottom) / 2);
    }
    bool IsOpen() { return OptionsFixture::IsOpen("Sound Options"); }

    CScopedFakeSoundDevice m_Device;
};

// What the dialog shows on opening from what is stored; a value stored by
// hand outside a slider's range shows at the slider's end and stays stored.
TEST_F(SoundOptionsDialog, OpeningShowsTheStoredSettings) {
    struct Case {
        const char* name;
        int         master, masterMute;
        float       ratio;
        int         sfxMute, music, musicMute;
        unsigned    masterSlider, sfxSlider, musicSlider;
    } cases[] = {
        {"stored values", 2000, 0, 0.75f, 1, -1112, 0, 2000, 1666, 2221},
        {"ends", 0, 1, 1.0f, 0, 0, 1, 0, 3333, 3333},
        {"outside the ranges", 5000, 0, 0.2f, 0, -5000, 0, 3333, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteINIInt(File(), Section(), "Master Volume", c.master);
        WriteINIInt(File(), Section(), "Master Mute", c.masterMute);
        WriteINIFloat(File(), Section(), "SFx Voume", c.ratio);
        WriteINIInt(File(), Section(), "SFx Mute", c.sfxMute);
        WriteINIInt(File(), Section(), "Music Volume", c.music);
        WriteINIInt(File(), Section(), "Music Mute", c.musicMute);
        CSoundOptions* dialog = Open();
        EXPECT_STREQ(dialog->GetTitleASCII(), "Sound Options");
        EXPECT_EQ(dialog->GetMasterSlider()->GetValue(), c.masterSlider);
        EXPECT_EQ(dialog->GetSFxSlider()->GetValue(), c.sfxSlider);
        EXPECT_EQ(dialog->GetMusicSlider()->GetValue(), c.musicSlider);
        EXPECT_EQ(dialog->GetMasterMute()->GetValue(), unsigned(c.masterMute));
        EXPECT_EQ(dialog->GetSFxMute()->GetValue(), unsigned(c.sfxMute));
        EXPECT_EQ(dialog->GetMusicMute()->GetValue(), unsigned(c.musicMute));
        EXPECT_EQ(dialog->GetMasterSlider()->GetLooksDisabled(), c.masterMute != 0);
        EXPECT_EQ(dialog->GetSFxSlider()->GetLooksDisabled(), c.sfxMute != 0);
        EXPECT_EQ(dialog->GetMusicSlider()->GetLooksDisabled(), c.musicMute != 0);
        EXPECT_EQ(dialog->GetSFxSlider()->GetWidth(), dialog->GetMasterSlider()->GetWidth());
        EXPECT_EQ(dialog->GetMusicSlider()->GetWidth(), dialog->GetMasterSlider()->GetWidth());
        EXPECT_EQ(Int("Master Volume"), c.master);              // opening writes nothing
        EXPECT_EQ(Float("SFx Voume"), c.ratio);
        EXPECT_EQ(Int("Music Volume"), c.music);
        dialog->Close();
        Tick();
    }
}

// A slider moved while its box is checked: the volume applied and written,
// the box unchecked and its key written 0, the slider no longer greyed.
TEST_F(SoundOptionsDialog, AMovedSliderAppliesWritesAndUnmutes) {
    struct Case {
        const char* name;
        bool        right;
        int         masterVolume, storedMaster;
        float       ratio;
        int         musicVolume;
    } cases[] = {
        {"left ends", false, -3333, 0, 0.5f, -3333},
        {"right ends", true, 0, 3333, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {"Master Mute", "SFx Mute", "Music Mute"})
            WriteINIInt(File(), Section(), key, 1);
        WriteINIInt(File(), Section(), "Master Volume", 1000);
        WriteINIFloat(File(), Section(), "SFx Voume", 0.7f);
        WriteINIInt(File(), Section(), "Music Volume", -2000);
        CSoundOptions* dialog = Open();

        ClickEnd(dialog->GetMasterSlider(), c.right);
        EXPECT_EQ(m_Device.GetMasterVolume(), c.masterVolume);
        EXPECT_EQ(Int("Master Volume"), c.storedMaster);
        EXPECT_EQ(Int("Master Mute"), 0);
        EXPECT_EQ(dialog->GetMasterMute()->GetValue(), 0u);
        EXPECT_FALSE(dialog->GetMasterSlider()->GetLooksDisabled());

        ClickEnd(dialog->GetSFxSlider(), c.right);
        EXPECT_FLOAT_EQ(m_Device.GetSFxRatio(), c.ratio);
        EXPECT_NEAR(Float("SFx Voume"), c.ratio, 1e-5f);
        EXPECT_EQ(Int("SFx Mute"), 0);
        EXPECT_EQ(dialog->GetSFxMute()->GetValue(), 0u);
        EXPECT_FALSE(dialog->GetSFxSlider()->GetLooksDisabled());

        ClickEnd(dialog->GetMusicSlider(), c.right);
        EXPECT_EQ(CJukeBox::Instance()->GetMusicVolume(), c.musicVolume);
        EXPECT_EQ(Int("Music Volume"), c.musicVolume);
        EXPECT_EQ(Int("Music Mute"), 0);
        EXPECT_EQ(dialog->GetMusicMute()->GetValue(), 0u);
        EXPECT_FALSE(dialog->GetMusicSlider()->GetLooksDisabled());
        dialog->Close();
        Tick();
    }
}

// A mute box checked silences its volume and greys its slider; unchecked,
// the slider's volume comes back. Each click writes the box's key.
TEST_F(SoundOptionsDialog, AMuteBoxAppliesAndWritesItsKey) {
    WriteINIInt(File(), Section(), "Master Volume", 3000);
    WriteINIFloat(File(), Section(), "SFx Voume", 0.75f);
    WriteINIInt(File(), Section(), "Music Volume", -500);
    CSoundOptions* dialog = Open();
    struct Row {
        const char* key;
        CJCheckBox* box;
        CJSlider*   slider;
    } rows[] = {
        {"Master Mute", dialog->GetMasterMute(), dialog->GetMasterSlider()},
        {"SFx Mute", dialog->GetSFxMute(), dialog->GetSFxSlider()},
        {"Music Mute", dialog->GetMusicMute(), dialog->GetMusicSlider()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        ClickBox(row.box);
        EXPECT_EQ(row.box->GetValue(), 1u);
        EXPECT_EQ(Int(row.key), 1);
        EXPECT_TRUE(row.slider->GetLooksDisabled());
    }
    EXPECT_EQ(m_Device.GetMasterVolume(), -10000);
    EXPECT_EQ(m_Device.GetSFxRatio(), 0.0f);
    EXPECT_EQ(CJukeBox::Instance()->GetMusicVolume(), -3333);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        ClickBox(row.box);
        EXPECT_EQ(row.box->GetValue(), 0u);
        EXPECT_EQ(Int(row.key), 0);
        EXPECT_FALSE(row.slider->GetLooksDisabled());
    }
    EXPECT_EQ(m_Device.GetMasterVolume(), -333);
    EXPECT_NEAR(m_Device.GetSFxRatio(), 0.75f, 2e-4f);          // slider 1666
    EXPECT_EQ(CJukeBox::Instance()->GetMusicVolume(), -500);
    EXPECT_EQ(Int("Master Volume"), 3000);                  // a box writes only its own key
}

// Enter and Escape both press Done, which closes the dialog.
TEST_F(SoundOptionsDialog, EnterAndEscapePressDone) {
    for (SDLKey key : {SDLK_RETURN, SDLK_ESCAPE}) {
        CSoundOptions* dialog = Open();
        EXPECT_EQ(dialog->GetDefaultButton(), dialog->GetDoneButton());
        EXPECT_EQ(dialog->GetCancelButton(), dialog->GetDoneButton());
        EXPECT_STREQ(dialog->GetDoneButton()->GetTitleASCII(), "DONE");
        ASSERT_TRUE(IsOpen());
        EXPECT_EQ(dialog->GetFirstChild(), dialog->GetDoneButton());  // the keyboard's first target
        Type(key, key == SDLK_RETURN ? 13 : 27);
        Tick(2);
        EXPECT_FALSE(IsOpen()) << key;
    }
}

// A mute box clicked last has the focus; Enter still presses Done and the
// box keeps what the click gave it.
TEST_F(SoundOptionsDialog, EnterWithAMuteBoxFocusedPressesDoneAndLeavesTheBox) {
    CSoundOptions* dialog = Open();
    CJCheckBox* box = dialog->GetMasterMute();
    ClickBox(box);
    ASSERT_EQ(dialog->GetFirstChild(), box);
    ASSERT_EQ(box->GetValue(), 1u);
    Type(SDLK_RETURN, 13);
    Tick(2);
    EXPECT_FALSE(IsOpen()) << "Enter finishes the dialog";
    EXPECT_EQ(Int("Master Mute"), 1) << "the box was not flipped back";
}

// As drawn, in the test theme and in the shipped "Brixelon" one, each "Mute"
// caption stands on its row's line: its letters end on the row its label's
// letters end on (the same font's baseline), and the box lies within the
// label's height, clear of the rows above and below.
TEST_F(SoundOptionsDialog, EachMuteCaptionStandsOnItsRowsLine) {
    CSkinTheme* plain = m_pDialog->GetSkinTheme();
    CSkinTheme* brixelon = UseBrixelonTheme();
    ASSERT_NE(brixelon, nullptr);
    for (CSkinTheme* theme : {plain, brixelon}) {
        SCOPED_TRACE(theme == brixelon ? "Brixelon theme" : "test theme");
        m_pDialog->SetSkinTheme(theme);
        CSoundOptions* dialog = Open();
        const struct {
            const char*       name;
            CJStatic*         label;
            CJCheckBox*       box;
        } rows[] = {{"master", dialog->GetMasterLabel(), dialog->GetMasterMute()},
                    {"effects", dialog->GetSFxLabel(), dialog->GetSFxMute()},
                    {"music", dialog->GetMusicLabel(), dialog->GetMusicMute()}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            const CRect text = FirstInkBand(row.label, 0, row.label->GetWidth());
            const CRect caption = FirstInkBand(row.box, int(row.box->GetBoxSize()), row.box->GetWidth());
            ASSERT_GT(text.Height(), 0);
            ASSERT_GT(caption.Height(), 0);
            EXPECT_EQ(row.box->GetPos().top + caption.bottom, row.label->GetPos().top + text.bottom)
                << "the caption's letters end on the label's line";
            EXPECT_GE(row.box->GetPos().top + row.box->GetBoxTop(), row.label->GetPos().top);
            EXPECT_LE(row.box->GetPos().top + row.box->GetBoxTop() + int(row.box->GetBoxSize()),
                      row.label->GetPos().bottom);
        }
        dialog->Close();
        Tick();
    }
    m_pDialog->SetSkinTheme(plain);
}

// By eye, under the shipped theme: three rows of label, box and slider, the
// sound effects muted and greyed, Done below.
TEST_F(SoundOptionsDialog, ThePictureUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    m_pDialog->ShowWindow(false, kKeepActivation);
    WriteINIInt(File(), Section(), "SFx Mute", 1);
    WriteINIInt(File(), Section(), "Music Volume", -1112);
    CSoundOptions* dialog = Open();
    dialog->SetXYPos(100, 100);
    Tick();
    Draw();
    const CRect& at = dialog->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 10, at.top - 10, at.Width() + 20, at.Height() + 20),
                                "tests/windows/golden/sound_options_brixelon.png"), "");
}

} // namespace
