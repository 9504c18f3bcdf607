// The jukebox over a "Music/" folder of its own, on the library's null output;
// time is handed to UpdateMusic, so fades are exact.

#include <gtest/gtest.h>

#include <string>

#include "foundation/FileEnum.h"
#include "foundation/PathUtils.h"
#include "sound/JukeBox.h"
#include "sound/SoundOpenAL.h"
#include "tests/foundation/TempFolder.h"
#include "tests/sound/SoundTestFiles.h"

using namespace SoundTestFiles;

namespace {

// Ramp16 is given bytes / 2, so with 16-bit values the data chunk is bytes long.
std::string Song(uint32_t bytes) {
    return Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16)) + Chunk("data", Ramp16(bytes / 2)));
}

} // namespace

// SetUp writes two playable WAV files, an Ogg copied from the samples and a file that has nothing
// after its RIFF tag. All four are in Music/ with a listed extension, so they all enter the play
// list, and the jukebox is built only after they exist.
class JukeBoxTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(RegisterOpenALDevice()->StartupSoundSystem());
        WriteBytes("Music/Alpha.wav", Song(400000));
        WriteBytes("Music/Beta.wav", Song(400000));
        WriteBytes("Music/Intro.ogg", ReadFile(SampleSound("Completed Game.ogg")));
        WriteBytes("Music/Broken.wav", "RIFF and nothing more");
        CFileEnumInputs inputs;
        inputs.SetFileLookInAndExtension("Music/", "wav");
        inputs.AppendAdditionalExtension("ogg");
        m_pJukeBox = new CJukeBox(&inputs, true);
    }
    void TearDown() override {
        // The jukebox is deleted before the sound system it plays through is shut down.
        delete m_pJukeBox;
        RegisterOpenALDevice()->ShutdownSoundSystem();
        TempFolderTest::TearDown();
    }
    std::string Playing() const {
        const char* current = CJukeBox::PlayList.GetCurrentFilePartialPathName();
        // An empty string stands for silence, whether nothing plays or no current name is set.
        return m_pJukeBox->IsPlaying() && current ? current : "";
    }

    CJukeBox* m_pJukeBox = nullptr;
};

// Each name is found as the song file it names, whichever of the two
// extensions it is asked by and in any case; names of no song are not found.
// The song expected is looked for in the list's own names, one by one.
TEST_F(JukeBoxTest, SongsAreFoundByEitherExtension) {
    const CSoundFileList& list = CJukeBox::PlayList;
    ASSERT_EQ(list.GetNumItems(), 4u);
    // A suffix match is used because the list's names may carry a folder before the file name.
    auto indexOf = [&](const std::string& file) {
        for (uint32_t i = 0; i < list.GetNumItems(); ++i) {
            const std::string name = list.GetString(i);
            if (name.size() >= file.size() && name.compare(name.size() - file.size(), file.size(), file) == 0)
                return int(i);
        }
        return -1;
    };
    // The legacy name is mapped to Beta.wav, so a request for the old name finds that song.
    CJukeBox::PlayList.AddRemapLegacyNameEntry("Old Theme.mp3", "Beta.wav");
    // The cases cover the other extension, any case and the legacy name. "Intro" without an
    // extension and the unknown "Gamma.wav" must not be found.
    const struct { const char* asked; const char* song; } cases[] = {
        { "Intro.wav", "Intro.ogg" },   { "intro.OGG", "Intro.ogg" }, { "Alpha.ogg", "Alpha.wav" },
        { "Alpha.wav", "Alpha.wav" },   { "BETA.wav", "Beta.wav" },   { "Broken.ogg", "Broken.wav" },
        { "Old Theme.mp3", "Beta.wav" }, { "Intro", nullptr },        { "Gamma.wav", nullptr },
    };
    for (const auto& c : cases) {
        const int expected = c.song ? indexOf(c.song) : -1;
        if (c.song) {
            ASSERT_NE(expected, -1) << c.song << " is not a song of the list";
        }
        EXPECT_EQ(list.Find(c.asked), expected) << c.asked;
    }
}

TEST_F(JukeBoxTest, PlayMusicStartsTheNamedSongAtTheNextCheckAndKeepsIt) {
    // PlayMusic only records the request; the song starts at the next CheckOnTheMusic.
    m_pJukeBox->PlayMusic("Intro.wav");                    // an Ogg file of that name serves
    EXPECT_FALSE(m_pJukeBox->IsPlaying());
    m_pJukeBox->CheckOnTheMusic();
    EXPECT_EQ(Playing(), "Intro.ogg");
    // An unchanged byte count after asking again shows that the playing song was not restarted.
    const uint32_t position = m_pJukeBox->GetRecord()->m_TotalBytes;
    m_pJukeBox->PlayMusic("intro.ogg");                    // the song that plays is not restarted
    m_pJukeBox->CheckOnTheMusic();
    EXPECT_EQ(Playing(), "Intro.ogg");
    EXPECT_EQ(m_pJukeBox->GetRecord()->m_TotalBytes, position);
    EXPECT_TRUE(m_pJukeBox->Play("Intro.ogg"));
    m_pJukeBox->PlayMusic("Alpha.wav");
    m_pJukeBox->CheckOnTheMusic();
    EXPECT_EQ(Playing(), "Alpha.wav");
}

TEST_F(JukeBoxTest, FadeToASongMovesTheVolumeDownThenStartsItAtTheJukeboxVolume) {
    m_pJukeBox->SetMusicVolume(0);
    m_pJukeBox->PlayMusic("Alpha.wav");
    m_pJukeBox->CheckOnTheMusic();
    ASSERT_EQ(Playing(), "Alpha.wav");
    // Time reaches the fade only through UpdateMusic. After 1 of the 2 s, the volume is halfway
    // from 0 toward -3333. At 2 s Beta starts at the jukebox volume of 0 and the fade is over.
    m_pJukeBox->FadeMusicTo(2.0f, "Beta.wav");
    m_pJukeBox->UpdateMusic(1.0f);
    EXPECT_EQ(m_pJukeBox->GetVolume(), -1667);             // half of -3333, half away from zero
    EXPECT_EQ(Playing(), "Alpha.wav");
    m_pJukeBox->UpdateMusic(1.0f);
    EXPECT_EQ(Playing(), "Beta.wav");
    EXPECT_EQ(m_pJukeBox->GetVolume(), 0);
    EXPECT_FALSE(m_pJukeBox->GetFading());
}

TEST_F(JukeBoxTest, StopMusicAtOnceOrAfterAFade) {
    m_pJukeBox->SetMusicVolume(-500);
    m_pJukeBox->PlayMusic("Alpha.wav");
    m_pJukeBox->CheckOnTheMusic();
    ASSERT_TRUE(m_pJukeBox->IsPlaying());
    EXPECT_EQ(m_pJukeBox->GetVolume(), -500);
    m_pJukeBox->StopMusic(0.0f);
    EXPECT_FALSE(m_pJukeBox->IsPlaying());
    // A stop with no fade takes effect at once, and a later update does not start the music again.
    m_pJukeBox->UpdateMusic(1.0f);
    EXPECT_FALSE(m_pJukeBox->IsPlaying());                 // the music stays off

    m_pJukeBox->PlayMusic("Beta.wav");
    // UpdateMusic also starts a requested song, as CheckOnTheMusic does.
    m_pJukeBox->UpdateMusic(0.1f);
    ASSERT_EQ(Playing(), "Beta.wav");
    m_pJukeBox->StopMusic(3.0f);
    m_pJukeBox->UpdateMusic(1.5f);
    EXPECT_TRUE(m_pJukeBox->IsPlaying());
    // Halfway through the 3 s fade the volume has dropped by half of 3333, rounded to 1667, below
    // the starting -500.
    EXPECT_EQ(m_pJukeBox->GetVolume(), -500 - 1667);
    m_pJukeBox->UpdateMusic(1.5f);
    EXPECT_FALSE(m_pJukeBox->IsPlaying());
    EXPECT_FALSE(m_pJukeBox->GetMusicOn());
}

TEST_F(JukeBoxTest, SilentVolumesAndUnplayableSongsStopTheMusic) {
    m_pJukeBox->PlayMusic("Alpha.wav");
    m_pJukeBox->CheckOnTheMusic();
    ASSERT_TRUE(m_pJukeBox->IsPlaying());
    // -3333 counts as silent, so the next check stops the music.
    m_pJukeBox->SetMusicVolume(-3333);
    m_pJukeBox->CheckOnTheMusic();
    EXPECT_FALSE(m_pJukeBox->IsPlaying());

    m_pJukeBox->SetMusicVolume(-1000);
    m_pJukeBox->PlayMusic("Broken.wav");
    m_pJukeBox->CheckOnTheMusic();
    EXPECT_FALSE(m_pJukeBox->IsPlaying());
    // The broken file fails to play, and the music volume then reads -3333, so later checks stay
    // silent.
    EXPECT_EQ(m_pJukeBox->GetMusicVolume(), -3333);        // no later check tries again
}

TEST_F(JukeBoxTest, LongNamesAreCutAndTheCallbackNamesTheNextSong) {
    const std::string longName(1000, 'x');
    m_pJukeBox->PlayMusic(longName.c_str());
    // The request keeps only the first 254 characters of a longer name.
    EXPECT_EQ(std::string(m_pJukeBox->GetRequestedSong()), longName.substr(0, 254));
    static const char* next = "Beta.wav";
    m_pJukeBox->SetNextSongCallback([] { return next; });
    // With no name given, the callback picks the song that the next check starts.
    m_pJukeBox->PlayMusic(static_cast<const char*>(nullptr));
    m_pJukeBox->CheckOnTheMusic();
    EXPECT_EQ(Playing(), "Beta.wav");
}
