// The music mixer over the data folder's song set, on the library's null
// output; the cross-fade clock is driven by hand.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "drawing/Font.h"
#include "foundation/FileEnum.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "sound/JukeBox.h"
#include "sound/MusicMixer.h"
#include "sound/SoundOpenAL.h"
#include "sound/SoundReader.h"
#include "sound/StreamSound.h"
#include "tests/sound/SoundTestFiles.h"

namespace {

// Waits on the refill thread: true once the condition holds, looked at under
// the streams' lock every few milliseconds, false after ten seconds.
template <class Condition>
bool WaitFor(Condition condition) {
    for (int i = 0; i < 2000; ++i) {
        CStreamSound::LockStreams();
        const bool holds = condition();
        CStreamSound::UnlockStreams();
        if (holds)
            return true;
        SDL_Delay(5);
    }
    return false;
}

} // namespace

class MusicMixerTest : public testing::Test {
protected:
    void SetUp() override {
        strcpy(m_SavedDataDir, pDataDir);
        const std::string data = SoundTestFiles::SampleSound("..");
        ASSERT_LT(data.size(), sizeof(pDataDir));
        strcpy(pDataDir, data.c_str());
        ForgetFolderListings();
        ASSERT_TRUE(RegisterOpenALDevice()->StartupSoundSystem());
        CFileEnumInputs inputs;
        inputs.SetFileLookInAndExtension("Music/", "wav");
        inputs.AppendAdditionalExtension("ogg");
        CJukeBox::Instance()->BuildFileList(&inputs);
        CJukeBox::Instance()->SetMusicVolume(-1000);
        m_Full = Song("Song Set Full Mix.ogg");
        m_Medium = Song("Song Set Medium Mix.ogg");
        m_Ambient = Song("Song Set Ambient Mix.ogg");
        m_Data.m_SecondsToSwitch = 5.0f;
        m_Data.m_FullMixSong = m_Full;
        m_Data.m_MedMixSong = m_Medium;
        m_Data.m_AmbientSong = m_Ambient;
    }
    void TearDown() override {
        RegisterOpenALDevice()->ShutdownSoundSystem();     // deletes the mixer and the jukebox
        EXPECT_EQ(g_pMusicMixer, nullptr);
        EXPECT_EQ(g_pJukeBox, nullptr);
        strcpy(pDataDir, m_SavedDataDir);
        ForgetFolderListings();
    }
    static uint32_t Song(const char* name) {
        const int index = CJukeBox::PlayList.Find(name);
        EXPECT_NE(index, -1) << name;
        return uint32_t(index);
    }
    // A mixer playing the full mix, with the songs of the set taken as known.
    CMusicMixer* StartAtFullMix() {
        CMusicMixer::SetStartupMixLevel(CMusicMixerData::kFullMix);
        CMusicMixer* mixer = CMusicMixer::Instance();
        mixer->SetMusicMixerData(&m_Data);
        CMusicMixer::SetStartupMixLevel(CMusicMixerData::kFullMix);   // clears the changed flags
        mixer->Update(0.0f);                                // nothing plays yet: the level starts
        EXPECT_TRUE(mixer->GetMainStream()->IsPlaying());
        return mixer;
    }

    char            m_SavedDataDir[sizeof(pDataDir)];
    CMusicMixerData m_Data;
    uint32_t        m_Full = 0, m_Medium = 0, m_Ambient = 0;
};

TEST_F(MusicMixerTest, ACrossFadeBlendsTheNewMixInStepAndPromotesItAtTheSwitchTime) {
    CMusicMixer* mixer = StartAtFullMix();
    CStreamSound* main = mixer->GetMainStream();
    EXPECT_EQ(main->GetVolume(), -1000);                    // the jukebox's music volume
    // The full mix has played on past what was queued at its start.
    ASSERT_TRUE(WaitFor([&] { return main->GetRecord()->m_pReader->GetPosition() > COpenALStreamSound::kDataBytes; }));
    ASSERT_TRUE(mixer->SwitchToTrack(CMusicMixerData::kMediumMix));
    EXPECT_EQ(mixer->GetSwitchTimer(), 0.0f);
    EXPECT_EQ(mixer->GetCurTrak(), CMusicMixerData::kMediumMix);
    mixer->Update(1.0f);
    mixer->Update(1.0f);
    EXPECT_FLOAT_EQ(main->GetRecord()->m_SecondRatio, 0.8f);

    // The refill thread has read the medium mix from the full mix's position.
    ASSERT_TRUE(WaitFor([&] {
        const COpenALStreamSound* record = main->GetRecord();
        return record->m_pSecondReader && record->m_SecondSynchronised && record->m_pSecondReader->GetPosition() > 0;
    }));
    CStreamSound::LockStreams();
    const COpenALStreamSound* r = main->GetRecord();
    ASSERT_NE(r->m_pSecondReader, nullptr);
    EXPECT_TRUE(r->m_SecondSynchronised);
    EXPECT_GT(r->m_pReader->GetPosition(), 0u);
    EXPECT_EQ(r->m_pSecondReader->GetPosition(), r->m_pReader->GetPosition());
    CSoundReader* medium = r->m_pSecondReader;
    CStreamSound::UnlockStreams();

    mixer->Update(1.0f);
    mixer->Update(1.0f);
    EXPECT_NE(main->GetRecord()->m_pSecondReader, nullptr);
    mixer->Update(1.0f);                                    // the timer reaches 5 s
    EXPECT_EQ(main->GetRecord()->m_pSecondReader, nullptr);
    EXPECT_EQ(main->GetRecord()->m_pReader, medium);
    EXPECT_FALSE(mixer->SwitchToTrack(CMusicMixerData::kMediumMix));   // nothing to do
}

TEST_F(MusicMixerTest, RequestsDuringACrossFadeAreQueued) {
    CMusicMixer* mixer = StartAtFullMix();
    ASSERT_TRUE(mixer->SwitchToTrack(CMusicMixerData::kAmbient));
    EXPECT_TRUE(mixer->SwitchToTrack(CMusicMixerData::kFullMix));
    EXPECT_EQ(mixer->GetCurTrak(), CMusicMixerData::kAmbient);
    EXPECT_EQ(mixer->GetQueuedTrack(), CMusicMixerData::kFullMix);
    for (int i = 0; i < 5; ++i)
        mixer->Update(1.0f);
    EXPECT_EQ(mixer->GetCurTrak(), CMusicMixerData::kAmbient);
    mixer->Update(0.1f);                                    // the cross-fade back starts
    EXPECT_EQ(mixer->GetCurTrak(), CMusicMixerData::kFullMix);
    EXPECT_EQ(mixer->GetSwitchTimer(), 0.0f);
}

// A level given another song is blended in from that song's start, not from
// where the playing mix stands: once the refill thread has read both, the new
// song has been read exactly as far as the mix has moved since the switch.
TEST_F(MusicMixerTest, AChangedSongStartsFromItsBeginning) {
    CMusicMixer* mixer = StartAtFullMix();
    CStreamSound* main = mixer->GetMainStream();
    ASSERT_TRUE(WaitFor([&] { return main->GetRecord()->m_pReader->GetPosition() > COpenALStreamSound::kDataBytes; }));
    mixer->SetTrackToSongIndex(CMusicMixerData::kMediumMix, Song("Theme.ogg"));
    CStreamSound::LockStreams();                            // no refill between the reading and the switch
    const uint32_t atSwitch = main->GetRecord()->m_pReader->GetPosition();
    ASSERT_TRUE(mixer->SwitchToTrack(CMusicMixerData::kMediumMix));
    CStreamSound::UnlockStreams();
    EXPECT_TRUE(main->GetRecord()->m_SecondIndependent);
    ASSERT_TRUE(WaitFor([&] {
        const COpenALStreamSound* record = main->GetRecord();
        return record->m_pSecondReader && record->m_pSecondReader->GetPosition() > 0;
    }));
    CStreamSound::LockStreams();
    const uint32_t mixPosition = main->GetRecord()->m_pReader->GetPosition();
    const uint32_t songPosition = main->GetRecord()->m_pSecondReader->GetPosition();
    CStreamSound::UnlockStreams();
    EXPECT_GT(atSwitch, 0u);
    EXPECT_EQ(songPosition, mixPosition - atSwitch);
    EXPECT_LT(songPosition, mixPosition);
    mixer->SetTrackToSongIndex(CMusicMixerData::kAmbient, m_Ambient);      // unchanged
    mixer->SetTrackToSongIndex(CMusicMixerData::kNoLevel, 0);              // not a level: nothing
    EXPECT_EQ(mixer->GetSongIndexFromTrackIndex(CMusicMixerData::kNoLevel), 0u);
}

TEST_F(MusicMixerTest, AMixedInSongHoldsRequestsUntilItEnds) {
    CMusicMixer* mixer = StartAtFullMix();
    mixer->MixInSongAndPlayAmbientTrack(Song("Intro.ogg"));
    EXPECT_TRUE(mixer->GetMixedInStream()->IsPlaying());
    EXPECT_EQ(mixer->GetCurTrak(), CMusicMixerData::kAmbient);
    for (int i = 0; i < 6; ++i)
        mixer->Update(1.0f);                                // the cross-fade to the ambient mix ends
    mixer->SwitchToTrack(CMusicMixerData::kMediumMix);    // held: the ambient mix stays
    EXPECT_EQ(mixer->GetPendingTrack(), CMusicMixerData::kMediumMix);
    mixer->SwitchToTrack(CMusicMixerData::kFullMix);
    EXPECT_EQ(mixer->GetPendingTrack(), CMusicMixerData::kFullMix);
    EXPECT_EQ(mixer->GetCurTrak(), CMusicMixerData::kAmbient);

    mixer->RevertFromMixedInSong(2.0f);                     // a 1 s fade-out, whatever was asked
    mixer->Update(0.5f);
    EXPECT_EQ(mixer->GetMixedInStream()->GetVolume(), -1000 - 1167);
    mixer->Update(0.6f);
    EXPECT_FALSE(mixer->GetMixedInStream()->IsPlaying());
    mixer->Update(0.1f);
    EXPECT_EQ(mixer->GetCurTrak(), CMusicMixerData::kFullMix);
    EXPECT_EQ(mixer->GetPendingTrack(), CMusicMixerData::kNoLevel);

    CJString lines[10];
    EXPECT_EQ(mixer->GetDebugInfoLines(lines, 10), 10u);
    EXPECT_STREQ(lines[1].GetCharPtr(), "Full: Song Set Full Mix.ogg");
}

TEST_F(MusicMixerTest, TheDebugDisplayPrintsItsLinesOneFontHeightApart) {
    CFreeTypeFontFace::BuildTrueTypeFontList();
    CMusicMixer* mixer = StartAtFullMix();
    ASSERT_TRUE(mixer->SwitchToTrack(CMusicMixerData::kMediumMix));
    mixer->Update(1.0f);
    CJString lines[10];
    ASSERT_EQ(mixer->GetDebugInfoLines(lines, 10), 10u);
    EXPECT_STREQ(lines[2].GetCharPtr(), "Medium: Song Set Medium Mix.ogg");
    EXPECT_STREQ(lines[7].GetCharPtr(), "Seconds Passed: 1.000000");

    CFont font;
    CFrame shown, expected;
    shown.Initialize(420, 300, 32);
    expected.Initialize(420, 300, 32);
    const size_t bytes = size_t(shown.GetScanWidth()) * shown.GetHeight() * 4;
    const std::vector<uint8_t> blank(shown.GetBuffer(), shown.GetBuffer() + bytes);
    mixer->DrawDebugInfo(&shown, nullptr, 8, 6);                    // no font: nothing
    EXPECT_EQ(0, memcmp(shown.GetBuffer(), blank.data(), bytes));
    mixer->DrawDebugInfo(&shown, &font, 8, 6);
    for (int i = 0; i < 10; ++i)
        font.Print(&expected, 8, 6 + i * int(font.GetHeight()), lines[i]);
    EXPECT_NE(0, memcmp(shown.GetBuffer(), blank.data(), bytes));
    EXPECT_EQ(0, memcmp(shown.GetBuffer(), expected.GetBuffer(), bytes));
}
