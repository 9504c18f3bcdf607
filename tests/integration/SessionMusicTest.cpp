// What a player hears of the played session: the in-process session driver
// plays the mouse road of tests/integration/PlayerSession.h in a real window
// under Xvfb, from the program's start to its main menu, which the player
// listens to for four seconds, then Play, a new player, the round set and the
// first checkpoint, and the first round laid and played until bricks fall,
// all written by OpenAL Soft's wave-file output. The turns keep pace with the
// wall clock, since the output is written as it plays. The file is heard in
// the menu and in the round, the menu's part holds the menu's theme
// ("Theme.ogg") and the round's part one of the mixes its theme names, while
// a song nobody asked for is not heard, nor the start-up song once the menu's
// theme has taken over from it. OpenAL picks its output once per process, so
// the session runs in the run under Xvfb with the wave output chosen in its
// environment; it notes when the menu and the round began and which songs
// the round's theme names.

#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backgrounds/BackgroundDefinition.h"
#include "foundation/Platform.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "sound/JukeBox.h"
#include "sound/MusicMixer.h"
#include "sound/SoundOpenAL.h"
#include "tests/common/FrameClock.h"
#include "tests/common/SoundAnalysis.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/PlayerSession.h"
#include "tests/integration/SessionDriver.h"
#include "tests/integration/SessionPlayer.h"

using namespace Integration;
using namespace SoundAnalysis;

namespace {

const char kWaveVariable[] = "BRIX_SESSION_WAVE";
const int kRate = 44100;                // the output's, as the configuration asks
const int kDecimation = 2;              // the compared signals, at 22,050 samples a second

std::string SongPath(uint32_t song) {
    if (song >= CJukeBox::PlayList.GetNumItems())
        return "";
    return CJukeBox::PlayList.GetFilePartialPathName(song);
}

// ---------------------------------------------------------------- the session (run under Xvfb)

// The game base's performance counter, on the driver's frame clock, waits for
// the wall clock to catch up with it: each turn is played no sooner than a
// person would see it, so the wave output's seconds are the session's.
class CWallClockPace {
public:
    CWallClockPace() : m_pFrameCounter(SetPerformanceCounterSource(&Counter, 1000000)) {
        s_Start = std::chrono::steady_clock::now();
        s_FirstCount = CFrameClock::Counter();
    }
    ~CWallClockPace() { SetPerformanceCounterSource(m_pFrameCounter, 1000000); }
    CWallClockPace(const CWallClockPace&) = delete;
    CWallClockPace& operator=(const CWallClockPace&) = delete;

private:
    static int64_t Counter() {
        const int64_t count = CFrameClock::Counter();
        std::this_thread::sleep_until(s_Start + std::chrono::microseconds(count - s_FirstCount));
        return count;
    }

    PerformanceCounterSource                            m_pFrameCounter;
    static inline std::chrono::steady_clock::time_point s_Start;
    static inline int64_t                               s_FirstCount = 0;
};

// Seconds of output the game's sound device has mixed: where its wave file is
// now. Negative without an open device.
double OutputSeconds() {
    ALCdevice* device = RegisterOpenALDevice()->GetALDevice();
    auto getClock = device ? reinterpret_cast<void (*)(ALCdevice*, ALCenum, ALCsizei, ALCint64SOFT*)>(
                                 alcGetProcAddress(device, "alcGetInteger64vSOFT"))
                           : nullptr;
    ALCint64SOFT clock = 0;
    if (!getClock)
        return -1.0;
    getClock(device, ALC_DEVICE_CLOCK_SOFT, 1, &clock);
    return double(clock) / 1e9;
}

// The session's part, and the notes for the outer run: the seconds of output
// at which the menu, the round and the session's end came, the song the menu
// played and the round theme's three songs.
void PlaySession(const std::string& wave) {
    using PlayerSession::kMouseSession;
    const size_t checkpoint = SessionStepIndex(kMouseSession, "Checkpoint 1");
    const size_t bricksFall = SessionStepIndex(kMouseSession, "Play until bricks fall");
    ASSERT_LT(checkpoint, bricksFall);
    ASSERT_LT(bricksFall, std::size(kMouseSession));

    CSessionDriver driver;
    CSessionPlayer player(driver, false);
    CWallClockPace pace;
    ASSERT_TRUE(player.Start());
    const double menuStart = OutputSeconds();
    ASSERT_GE(menuStart, 0.0) << "no sound output";
    driver.Turn(240);                                       // the player listens to the menu
    const std::string menuSong =
        SongPath(CMusicMixer::Instance()->GetSongIndexFromTrackIndex(CMusicMixerData::kAmbient));
    ASSERT_TRUE(player.PlaySteps(kMouseSession, checkpoint + 1));
    const double roundStart = OutputSeconds();
    const CBackgroundDefinition* theme = CSessionDriver::Game()->GetPlayfield()->GetBackground();
    ASSERT_NE(theme, nullptr);
    const CMusicMixerData* tracks = theme->GetMusicTracks();
    ASSERT_NE(tracks, nullptr) << "the round's theme names no music";
    ASSERT_TRUE(player.PlaySteps(kMouseSession + checkpoint + 1, bricksFall - checkpoint));
    std::ofstream notes(wave + ".txt");
    notes << menuStart << "\n" << menuSong << "\n" << roundStart << "\n" << OutputSeconds() << "\n"
          << SongPath(tracks->m_FullMixSong) << "\n" << SongPath(tracks->m_MedMixSong) << "\n"
          << SongPath(tracks->m_AmbientSong) << "\n";
}

// ---------------------------------------------------------------- the hearing (parent run)

uint32_t Get32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

// The 16-bit samples of a wave file, both channels summed, full scale 1 each.
bool ReadWave(const std::string& bytes, uint32_t* rate, std::vector<float>* mono) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE"))
        return false;
    uint32_t channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t length = Get32(bytes, at + 4);
        const std::string tag = bytes.substr(at, 4);
        if (tag == "fmt " && length >= 16) {
            channels = uint8_t(bytes[at + 10]) | uint8_t(bytes[at + 11]) << 8;
            *rate = Get32(bytes, at + 12);
            bits = uint8_t(bytes[at + 22]) | uint8_t(bytes[at + 23]) << 8;
        } else if (tag == "data") {
            if (bits != 16 || channels == 0)
                return false;
            const size_t end = std::min(bytes.size(), at + 8 + size_t(length));
            for (size_t f = at + 8; f + 2 * channels <= end; f += 2 * channels) {
                float sum = 0.0f;
                for (uint32_t c = 0; c < channels; ++c)
                    sum += float(int16_t(uint8_t(bytes[f + 2 * c]) | uint8_t(bytes[f + 2 * c + 1]) << 8)) / 32768.0f;
                mono->push_back(sum);
            }
            return true;
        }
        at += 8 + length + (length & 1);
    }
    return false;
}

// Averages of kDecimation samples, less the one before: what is compared is
// the music's changes, its noises and overtones, which differ from song to
// song more than the long tones of its chords do, at a half of the cost.
std::vector<float> Decimated(const std::vector<float>& in) {
    std::vector<float> out(in.size() / kDecimation);
    float previous = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0.0f;
        for (int k = 0; k < kDecimation; ++k)
            sum += in[i * kDecimation + k];
        out[i] = sum / kDecimation - previous;
        previous = sum / kDecimation;
    }
    return out;
}

// The best normalised correlation of the excerpt with the signal, for the
// excerpt starting anywhere in [first, last) (seconds of the decimated signal).
double BestMatch(const std::vector<float>& signal, const std::vector<float>& excerpt, double first, double last) {
    const double rate = double(kRate) / kDecimation;
    const size_t m = excerpt.size();
    if (m == 0 || signal.size() < m)
        return 0.0;
    size_t n = 1;
    while (n < signal.size() + m)
        n <<= 1;
    std::vector<std::complex<double>> a(n), b(n);
    for (size_t i = 0; i < signal.size(); ++i)
        a[i] = signal[i];
    double excerptPower = 0.0;
    for (size_t i = 0; i < m; ++i) {
        b[i] = excerpt[i];
        excerptPower += double(excerpt[i]) * excerpt[i];
    }
    Fft(a, false);
    Fft(b, false);
    for (size_t i = 0; i < n; ++i)
        a[i] *= std::conj(b[i]);
    Fft(a, true);                                           // a[lag] = n x the sum of signal[lag + i] x excerpt[i]
    std::vector<double> power(signal.size() + 1, 0.0);      // running sums of the signal's squares
    for (size_t i = 0; i < signal.size(); ++i)
        power[i + 1] = power[i] + double(signal[i]) * signal[i];
    const size_t from = size_t(std::max(0.0, first * rate));
    const size_t to = std::min(signal.size() - m + 1, size_t(std::max(0.0, last * rate)));
    double best = 0.0;
    for (size_t lag = from; lag < to; ++lag) {
        const double p = power[lag + m] - power[lag];
        if (p > 1e-9 && excerptPower > 1e-9)
            best = std::max(best, a[lag].real() / double(n) / std::sqrt(p * excerptPower));
    }
    return best;
}

// Some seconds of a song from the given second, decimated.
std::vector<float> Excerpt(const std::string& name, double at, double seconds) {
    const CDecoded song = Decode(std::string(BRIX_SOURCE_DIR) + "/data/Music/" + name);
    EXPECT_TRUE(song.ok) << name;
    EXPECT_EQ(song.rate, uint32_t(kRate)) << name;
    const std::vector<float> mono = song.Mono();
    const size_t first = size_t(at * kRate), count = size_t(seconds * kRate);
    if (mono.size() < first + count)
        return {};
    return Decimated(std::vector<float>(mono.begin() + long(first), mono.begin() + long(first + count)));
}

} // namespace

TEST(SessionMusic, AMenuToRoundSessionIsHeardWithTheMenuThemeAndTheRoundsMusic) {
    if (IsXvfbChild()) {
        const char* wave = getenv(kWaveVariable);
        ASSERT_NE(wave, nullptr);
        PlaySession(wave);
        return;
    }
    char folder[] = "/tmp/brix-session-sound-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string wave = std::string(folder) + "/session.wav", conf = std::string(folder) + "/alsoft.conf";
    {
        std::ofstream out(conf);
        out << "[general]\ndrivers = wave\nfrequency = " << kRate << "\nchannels = stereo\nsample-type = int16\n\n"
            << "[wave]\nfile = " << wave << "\n";
    }
    int status = 0;
    {
        // The run under Xvfb takes the wave output from its environment.
        CSessionHome home;
        const std::string drivers = getenv("ALSOFT_DRIVERS") ? getenv("ALSOFT_DRIVERS") : "";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv(kWaveVariable, wave.c_str(), 1);
        status = home.RunUnderXvfb("SessionMusic.AMenuToRoundSessionIsHeardWithTheMenuThemeAndTheRoundsMusic");
        unsetenv(kWaveVariable);
        unsetenv("ALSOFT_CONF");
        setenv("ALSOFT_DRIVERS", drivers.c_str(), 1);
    }
    std::error_code ignored;
    if (status == -1) {
        std::filesystem::remove_all(folder, ignored);
        GTEST_SKIP() << "xvfb-run is not installed: the session does not run";
    }
    ASSERT_EQ(status, 0) << "the session's run failed";

    std::ifstream notesFile(wave + ".txt");
    double menuStart = 0, roundStart = 0, end = 0;
    std::string menuSong, roundSongs[3];
    notesFile >> menuStart;
    notesFile.ignore();
    std::getline(notesFile, menuSong);
    notesFile >> roundStart >> end;
    notesFile.ignore();
    for (std::string& song : roundSongs)
        std::getline(notesFile, song);
    ASSERT_TRUE(notesFile) << "the session left no notes";
    EXPECT_EQ(menuSong, "Theme.ogg");
    for (const std::string& song : roundSongs)
        EXPECT_FALSE(song.empty());

    std::ifstream in(wave, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint32_t rate = 0;
    std::vector<float> heard;
    ASSERT_TRUE(ReadWave(bytes, &rate, &heard)) << "no 16-bit wave file written";
    ASSERT_EQ(rate, uint32_t(kRate));
    const double length = double(heard.size()) / kRate;
    EXPECT_GE(length, end - 0.5) << "the file is shorter than the session";
    // Not silent, in the menu and in the round.
    EXPECT_GT(Rms(heard, size_t(menuStart * kRate), size_t(roundStart * kRate)), 0.01) << "silent in the menu";
    EXPECT_GT(Rms(heard, size_t(roundStart * kRate), size_t(end * kRate)), 0.01) << "silent in the round";

    const std::vector<float> signal = Decimated(heard);
    // The menu's theme began with the sound, under the start-up song, as the
    // start-up runs through its waits at once: two seconds of it lie wholly in
    // the menu's part, wherever the song had got to by then.
    double menuMatch = 0.0;
    for (double at = 0.5; at < roundStart; at += 1.0)
        menuMatch = std::max(menuMatch, BestMatch(signal, Excerpt("Theme.ogg", at, 2.0), menuStart, roundStart - 2.0));
    double roundMatch = 0.0;
    for (const std::string& song : roundSongs)
        roundMatch = std::max(roundMatch, BestMatch(signal, Excerpt(song, 0.25, 2.0), roundStart, length));
    // A song of the shipped music that nothing plays in this session: another theme's.
    std::string unplayed;
    for (const char* song : {"Blue Sky Full Mix.ogg", "Deep Water Full Mix.ogg"})
        if (std::find(std::begin(roundSongs), std::end(roundSongs), song) == std::end(roundSongs) && unplayed.empty())
            unplayed = song;
    const double unplayedMatch = BestMatch(signal, Excerpt(unplayed, 0.25, 2.0), 0.0, length);
    // The start-up song, which the game base asks the jukebox for, fades out as the menu's theme takes over.
    const double introMatch = BestMatch(signal, Excerpt("Intro.ogg", 3.5, 2.0), roundStart, length);
    printf("session %.1f s, the menu from %.1f s, the round from %.1f s on %s: the menu's theme matches %.2f (the start-up song in the round %.2f), "
           "the round's music %.2f, %s %.2f\n", length, menuStart, roundStart, roundSongs[0].c_str(), menuMatch, introMatch,
           roundMatch, unplayed.c_str(), unplayedMatch);
    EXPECT_LT(introMatch, 0.4) << "the start-up song still plays in the round";
    EXPECT_GT(menuMatch, 0.5) << "the menu's theme is not heard";
    EXPECT_GT(roundMatch, 0.5) << "the round's music is not heard";
    EXPECT_LT(unplayedMatch, 0.35) << "a song nobody asked for matches as well";
    EXPECT_GT(std::min(menuMatch, roundMatch), unplayedMatch + 0.2);

    std::filesystem::remove_all(folder, ignored);
}
