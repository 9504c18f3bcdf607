// What a player hears of a short session: the program on its shipped data,
// its main menu for a while, then Play, the player, the round set and the
// first checkpoint, and the first round being laid and played, all written by
// OpenAL Soft's wave-file output. The file is not silent, the menu's part holds
// the menu's theme ("Theme.ogg") and the round's part one of the mixes its
// theme names, while a song nobody asked for is not heard, nor the start-up
// song once the menu's theme has taken over from it. OpenAL picks its
// output once per process, so the session runs in a child run of this test
// program with the wave output chosen in its environment; the child notes
// when the round began and which songs its theme names.

#include <gtest/gtest.h>

#include <sys/wait.h>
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
#include "framework/EventPump.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/MainMenu.h"
#include "shell/NewGameMenu.h"
#include "shell/PlayerSelectWindow.h"
#include "shell/RoundSetMenu.h"
#include "shell/Stats.h"
#include "sound/JukeBox.h"
#include "sound/MusicMixer.h"
#include "sound/SoundReader.h"
#include "tests/integration/ShippedGame.h"
#include "windows/Button.h"

using namespace Integration;

namespace {

const char kWaveVariable[] = "BRIX_SESSION_WAVE";
const int kRate = 44100;                // the output's, as the configuration asks
const int kDecimation = 2;              // the compared signals, at 22,050 samples a second

std::string SongPath(uint32_t song) {
    if (song >= CJukeBox::PlayList.GetNumItems())
        return "";
    return CJukeBox::PlayList.GetFilePartialPathName(song);
}

// ---------------------------------------------------------------- the session (child run)

// The game steps at a sixtieth of a second, held to the wall clock, since the
// output is written as it is played.
class CPacedSession {
public:
    explicit CPacedSession(CBrixelon* game) : m_pGame(game), m_Start(std::chrono::steady_clock::now()) {}

    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            m_pGame->Update(CShippedGame::kStep);
            ++m_Steps;
            std::this_thread::sleep_until(m_Start + std::chrono::microseconds(m_Steps * 16667));
        }
    }

private:
    CBrixelon*                              m_pGame;
    std::chrono::steady_clock::time_point   m_Start;
    int64_t                                 m_Steps = 0;
};

CJWindow* Front(CBrixelon* game) {
    CJWindow* root = game->GetRootJWindow();
    return root ? root->GetFirstChild() : nullptr;
}

// The child's part: the session, and the notes for the parent. Any failure
// here fails the child run, which the parent reports.
void PlaySession(const std::string& wave) {
    const auto opened = std::chrono::steady_clock::now();   // the output starts with the game's sound
    CNoThumbnailBrickServices noThumbnails;
    CProgramGame game;
    CStats stats;
    CStats* previousStats = CStats::Replace(&stats);
    stats.AddPlayer("Listener");
    const auto seconds = [&opened] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    };

    CPacedSession session(&game);
    game.SetModeLimbo();
    game.ActivatMainMenu();
    CBrixelonMainMenu* menu = CBrixelonMainMenu::GetLive();
    ASSERT_NE(menu, nullptr);
    const double menuStart = seconds();
    session.Run(150);
    const std::string menuSong = SongPath(CMusicMixer::Instance()->GetSongIndexFromTrackIndex(CMusicMixerData::kAmbient));

    menu->GetPlayButton()->Pressed();
    session.Run(2);
    CJWindow* front = Front(&game);
    ASSERT_NE(front, nullptr);
    ASSERT_STREQ(front->GetTitleJ().GetCharPtr(), "Select Player");
    static_cast<CPlayerSelectWindow*>(front)->GetPlayerButton(0)->Pressed();
    session.Run(2);
    front = Front(&game);
    ASSERT_NE(front, nullptr);
    if (strcmp(front->GetTitleJ().GetCharPtr(), "Select Round Set") == 0) {
        static_cast<CSelectRoundSetMenu*>(front)->GetSelectButton()->Pressed();
        session.Run(2);
        front = Front(&game);
        ASSERT_NE(front, nullptr);
    }
    ASSERT_STREQ(front->GetTitleJ().GetCharPtr(), "New Game Options");
    static_cast<CNewGameMenu*>(front)->GetCheckpointButton(0)->Pressed();
    session.Run(1);
    ASSERT_EQ(game.GetMode(), CBrixelon::kModeGame);
    const double roundStart = seconds();
    const CBackgroundDefinition* theme = game.GetPlayfield()->GetBackground();
    ASSERT_NE(theme, nullptr);
    const CMusicMixerData* tracks = theme->GetMusicTracks();
    ASSERT_NE(tracks, nullptr) << "the round's theme names no music";
    // The player watches the bricks fall for a second, then cuts the laying short.
    session.Run(60);
    game.CharTyped(kKeySpace);
    session.Run(420);
    const double end = seconds();

    std::ofstream notes(wave + ".txt");
    notes << menuStart << "\n" << menuSong << "\n" << roundStart << "\n" << end << "\n"
          << SongPath(tracks->m_FullMixSong) << "\n" << SongPath(tracks->m_MedMixSong) << "\n"
          << SongPath(tracks->m_AmbientSong) << "\n";
    CStats::Replace(previousStats);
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

// A song decoded by the game's own reader, both channels summed.
bool DecodeSong(const std::string& name, uint32_t* rate, std::vector<float>* mono) {
    const std::string path = std::string(BRIX_SOURCE_DIR) + "/data/Music/" + name;
    CSoundReader* reader = CSoundReader::Open(path.c_str(), 0x410);
    if (!reader)
        return false;
    CWaveFormatEx format;
    reader->GetFormat(&format);
    *rate = format.m_SamplesPerSec;
    const uint32_t channels = format.m_Channels;
    std::vector<unsigned char> buffer(65536);
    uint32_t got;
    while ((got = reader->Read(buffer.data(), uint32_t(buffer.size()))) > 0)
        for (uint32_t at = 0; at + 2 * channels <= got; at += 2 * channels) {
            float sum = 0.0f;
            for (uint32_t c = 0; c < channels; ++c)
                sum += float(int16_t(buffer[at + 2 * c] | buffer[at + 2 * c + 1] << 8)) / 32768.0f;
            mono->push_back(sum);
        }
    delete reader;
    return format.m_BitsPerSample == 16 && !mono->empty();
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

// In place, the length a power of two; inverse without the 1/n.
void Fft(std::vector<std::complex<double>>& a, bool inverse) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = 2.0 * 3.14159265358979323846 / double(length) * (inverse ? 1.0 : -1.0);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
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
    uint32_t rate = 0;
    std::vector<float> song;
    EXPECT_TRUE(DecodeSong(name, &rate, &song)) << name;
    EXPECT_EQ(rate, uint32_t(kRate)) << name;
    const size_t first = size_t(at * kRate), count = size_t(seconds * kRate);
    if (song.size() < first + count)
        return {};
    return Decimated(std::vector<float>(song.begin() + long(first), song.begin() + long(first + count)));
}

double Rms(const std::vector<float>& s, size_t first, size_t last) {
    double sum = 0.0;
    last = std::min(last, s.size());
    for (size_t i = first; i < last; ++i)
        sum += double(s[i]) * s[i];
    return last > first ? std::sqrt(sum / double(last - first)) : 0.0;
}

} // namespace

TEST(SessionMusic, AMenuToRoundSessionIsHeardWithTheMenuThemeAndTheRoundsMusic) {
    if (const char* wave = getenv(kWaveVariable)) {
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
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv(kWaveVariable, wave.c_str(), 1);
        const std::string filter = "--gtest_filter=SessionMusic.AMenuToRoundSessionIsHeardWithTheMenuThemeAndTheRoundsMusic";
        execl("/proc/self/exe", "integration_tests", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session's run failed: " << status;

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
    EXPECT_GT(Rms(heard, size_t(menuStart * kRate), size_t(roundStart * kRate)), 0.01);
    EXPECT_GT(Rms(heard, size_t(roundStart * kRate), heard.size()), 0.01);

    const std::vector<float> signal = Decimated(heard);
    const double menuMatch = BestMatch(signal, Excerpt("Theme.ogg", 0.5, 2.0), 0.0, roundStart);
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
    printf("session %.1f s, the round from %.1f s on %s: the menu's theme matches %.2f (the start-up song in the round %.2f), "
           "the round's music %.2f, %s %.2f\n", length, roundStart, roundSongs[0].c_str(), menuMatch, introMatch,
           roundMatch, unplayed.c_str(), unplayedMatch);
    EXPECT_LT(introMatch, 0.4) << "the start-up song still plays in the round";
    EXPECT_GT(menuMatch, 0.5) << "the menu's theme is not heard";
    EXPECT_GT(roundMatch, 0.5) << "the round's music is not heard";
    EXPECT_LT(unplayedMatch, 0.35) << "a song nobody asked for matches as well";
    EXPECT_GT(std::min(menuMatch, roundMatch), unplayedMatch + 0.2);

    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
