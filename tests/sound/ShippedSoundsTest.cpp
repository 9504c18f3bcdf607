// The shipped sounds and music of data/: every file decodes through the game's
// readers and is well levelled (heard, below full scale, centred, in a loudness
// band); every sound the game plays by name is there; looped sounds join
// without a click; the mixes of a song set share one length; the effects sound
// different from one another; and tools/MakeSampleSounds.cpp rebuilds the
// files, the same on every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/FileList.h"
#include "objects/FileListList.h"
#include "sound/SoundList.h"
#include "tests/common/SoundAnalysis.h"
#include "tests/foundation/TempFolder.h"
#include "tests/sound/SoundTestFiles.h"

namespace fs = std::filesystem;
using namespace SoundAnalysis;

namespace {

std::string DataFolder() {
    const char* data = getenv("BRIX_DATA_DIR");
    return data ? data : BRIX_SOURCE_DIR "/data";
}

// Every file below a folder, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                names.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// The shipped sound files as "Sounds/..." and "Music/..." names.
std::vector<std::string> ShippedFiles() {
    std::vector<std::string> names;
    for (const char* part : {"Sounds", "Music"})
        for (const std::string& name : FilesBelow(DataFolder() + "/" + part))
            names.push_back(std::string(part) + "/" + name);
    return names;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

// Effects that the game plays again and again while a state lasts, and the music,
// which the streams loop.
bool IsLooped(const std::string& name) {
    return StartsWith(name, "Music/") || name == "Sounds/Electric/Can Catch.wav" ||
           name == "Sounds/Electric/Hold.wav";
}

// The spectral centroid in Hz of the channels' sum: the power spectra of
// windows of 2,048 samples (Hann), added up.
double SpectralCentroid(const CDecoded& d) {
    const size_t n = 2048;
    std::vector<double> mono(std::max(d.Frames(), n), 0.0);
    for (const auto& channel : d.channels)
        for (size_t i = 0; i < channel.size(); ++i)
            mono[i] += channel[i];
    std::vector<double> power(n / 2, 0.0);
    std::vector<std::complex<double>> x(n);
    for (size_t start = 0; start + n <= mono.size(); start += n / 2) {
        for (size_t i = 0; i < n; ++i)
            x[i] = mono[start + i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n)));
        Fft(x);
        for (size_t k = 0; k < n / 2; ++k)
            power[k] += std::norm(x[k]);
    }
    double weighted = 0.0, total = 0.0;
    for (size_t k = 1; k < n / 2; ++k) {
        weighted += power[k] * double(k) * d.rate / double(n);
        total += power[k];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

} // namespace

TEST(ShippedSoundsTest, EverySoundDecodesIsHeardAndIsWellLevelled) {
    const std::vector<std::string> names = ShippedFiles();
    ASSERT_GT(names.size(), 30u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const CDecoded d = Decode(DataFolder() + "/" + name);
        ASSERT_TRUE(d.ok);
        ASSERT_GT(d.Frames(), d.rate / 50);                 // at least 20 ms
        EXPECT_TRUE(d.rate == 22050 || d.rate == 44100) << d.rate;
        float peak = 0.0f;
        double loudness = 0.0;
        for (const auto& channel : d.channels) {
            for (float v : channel)
                peak = std::max(peak, std::fabs(v));
            double sum = 0.0;
            for (float v : channel)
                sum += v;
            EXPECT_LT(std::fabs(sum / double(channel.size())), 0.01) << "offset from the centre line";
            loudness = std::max(loudness, Rms(channel, 0, channel.size()));
        }
        EXPECT_LT(peak, 0.95f) << "no headroom";
        EXPECT_GT(peak, 0.3f) << "too quiet";
        EXPECT_GT(loudness, 0.03) << "loudness";
        EXPECT_LT(loudness, 0.4) << "loudness";
    }
}

// By the list the game builds over "Sounds": the names the program plays and
// every sound named by the shipped objects (their "... Sound=" properties).
TEST(ShippedSoundsTest, EverySoundTheGamePlaysByNameIsShipped) {
    std::set<std::string> wanted = {
        "Ball In Play.wav", "Bounce.wav", "Brick Placed.WAV", "Brick Turned Off.wav", "Brick Turned On.wav",
        "Completed Game.wav", "Completed Ring Game.wav", "Default Spark.wav", "Electric/Can Catch.wav",
        "Electric/Catch.wav", "Electric/Hold.wav", "Game Over.WAV", "Level Ending Tune.WAV", "Lost Ball.WAV",
        "Multiply 8.wav", "Player Error.wav", "Pop Brick.wav", "Score.WAV", "Start Round.wav", "Thrust.wav",
        "Timeout.wav", "UI/Button Action.wav", "UI/Button Flip.wav", "UI/Button Switch.wav",
    };
    size_t named = 0;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(DataFolder() + "/Resources", error)) {
        if (!entry.is_regular_file() || entry.file_size() > (1u << 20))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // "<tabs><name> Sound=<file>" or "<tabs>Sound=<file>"
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t at = line.find("Sound=");
            if (at == std::string::npos || (at > 0 && line[at - 1] != ' ' && line[at - 1] != '\t'))
                continue;
            const std::string value = line.substr(at + 6);
            if (!value.empty() && value != "!None") {
                wanted.insert(value);
                ++named;
            }
        }
    }
    EXPECT_GT(named, 20u);

    const std::string data = DataFolder();
    char saved[sizeof(pDataDir)];
    strcpy(saved, pDataDir);
    ASSERT_LT(data.size(), sizeof(pDataDir));
    strcpy(pDataDir, data.c_str());
    ForgetFolderListings();
    {
        CSoundList list;
        list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
        for (const std::string& name : wanted)
            EXPECT_NE(list.Find(name.c_str()), -1) << name;
        CFileListList::Instance().RemoveAllLists();
    }
    strcpy(pDataDir, saved);
    ForgetFolderListings();
    // The music the game starts by name.
    for (const char* song : {"Intro.ogg", "Theme.ogg"})
        EXPECT_TRUE(fs::is_regular_file(DataFolder() + "/Music/" + song)) << song;
}

// A loop's last sample leads into its first no more steeply than its samples
// lead into one another, and its level runs on through the join.
TEST(ShippedSoundsTest, LoopedSoundsJoinWithoutAClick) {
    size_t loops = 0;
    for (const std::string& name : ShippedFiles()) {
        if (!IsLooped(name))
            continue;
        SCOPED_TRACE(name);
        ++loops;
        const CDecoded d = Decode(DataFolder() + "/" + name);
        ASSERT_TRUE(d.ok);
        const size_t n = d.Frames(), edge = d.rate / 50;    // 20 ms
        for (const auto& v : d.channels) {
            float largest = 0.0f;
            for (size_t i = 1; i < n; ++i)
                largest = std::max(largest, std::fabs(v[i] - v[i - 1]));
            EXPECT_LE(std::fabs(v[0] - v[n - 1]), largest);
            // A held effect keeps its level through the join (music may start on a beat).
            const double end = Rms(v, n - edge, n), start = Rms(v, 0, edge);
            if (StartsWith(name, "Sounds/")) {
                EXPECT_LT(std::max(end, start), 2.0 * std::min(end, start)) << end << " then " << start;
            }
        }
    }
    EXPECT_GE(loops, 10u);
}

// "<set> Full Mix", "<set> Medium Mix" and "<set> Ambient Mix" (or "<set>", the
// menu's theme) are three mixes of one song: of one format and one length.
TEST(ShippedSoundsTest, TheMixesOfASongSetHaveOneLength) {
    const std::string music = DataFolder() + "/Music/";
    size_t sets = 0;
    for (const std::string& name : FilesBelow(music)) {
        const size_t at = name.find(" Full Mix.ogg");
        if (at == std::string::npos)
            continue;
        const std::string set = name.substr(0, at);
        SCOPED_TRACE(set);
        ++sets;
        const std::string ambient =
            fs::exists(music + set + " Ambient Mix.ogg") ? set + " Ambient Mix.ogg" : set + ".ogg";
        const CDecoded full = Decode(music + name);
        ASSERT_TRUE(full.ok);
        for (const std::string& other : {set + " Medium Mix.ogg", ambient}) {
            const CDecoded d = Decode(music + other);
            ASSERT_TRUE(d.ok) << other;
            EXPECT_EQ(d.rate, full.rate) << other;
            EXPECT_EQ(d.channels.size(), full.channels.size()) << other;
            EXPECT_EQ(d.Frames(), full.Frames()) << other;
        }
    }
    EXPECT_GE(sets, 4u);
}

// No two effects share a colour: their spectral centroids lie apart.
TEST(ShippedSoundsTest, TheEffectsSoundDifferentFromOneAnother) {
    std::vector<std::pair<double, std::string>> centroids;
    for (const std::string& name : ShippedFiles())
        if (StartsWith(name, "Sounds/")) {
            const CDecoded d = Decode(DataFolder() + "/" + name);
            ASSERT_TRUE(d.ok) << name;
            centroids.emplace_back(SpectralCentroid(d), name);
        }
    std::sort(centroids.begin(), centroids.end());
    for (size_t i = 1; i < centroids.size(); ++i)
        EXPECT_GT(centroids[i].first, 1.02 * centroids[i - 1].first)
            << centroids[i - 1].second << " (" << centroids[i - 1].first << " Hz) and " << centroids[i].second
            << " (" << centroids[i].first << " Hz)";
}

// Two runs of the tool into fresh folders give the same bytes, and what they
// give is what data/ holds: wave files byte for byte, Ogg files by their
// decoded samples (another build of the encoder may place its bits otherwise).
class SoundToolTest : public TempFolderTest {};

TEST_F(SoundToolTest, TheToolRebuildsTheShippedSoundsTheSameOnEveryRun) {
    int status[2] = {-1, -1};
    {
        std::thread runs[2];
        for (int r = 0; r < 2; ++r) {
            fs::create_directories(m_Root + "/run" + std::to_string(r));
            const std::string command =
                std::string("\"") + BRIX_MAKE_SOUNDS + "\" \"" + m_Root + "/run" + std::to_string(r) + "\"";
            runs[r] = std::thread([command, &status, r] { status[r] = system(command.c_str()); });
        }
        for (std::thread& run : runs)
            run.join();
    }
    ASSERT_EQ(status[0], 0);
    ASSERT_EQ(status[1], 0);
    const std::string first = m_Root + "/run0/data", second = m_Root + "/run1/data";
    const std::vector<std::string> made = FilesBelow(first);
    ASSERT_EQ(made, FilesBelow(second));
    std::vector<std::string> shipped = ShippedFiles();
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(made, shipped) << "data/ holds a sound the tool does not make, or misses one it makes";
    for (const std::string& name : made) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadBytes(first + "/" + name);
        EXPECT_TRUE(bytes == ReadBytes(second + "/" + name)) << "the runs differ";
        const std::string inData = ReadBytes(DataFolder() + "/" + name);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") != 0) {
            EXPECT_TRUE(bytes == inData) << "data/ holds other bytes";
            continue;
        }
        if (bytes == inData)
            continue;
        const CDecoded a = Decode(first + "/" + name), b = Decode(DataFolder() + "/" + name);
        ASSERT_TRUE(a.ok && b.ok);
        ASSERT_EQ(a.rate, b.rate);
        ASSERT_EQ(a.channels.size(), b.channels.size());
        ASSERT_EQ(a.Frames(), b.Frames());
        for (size_t c = 0; c < a.channels.size(); ++c) {
            double difference = 0.0;
            for (size_t i = 0; i < a.Frames(); ++i)
                difference += double(a.channels[c][i] - b.channels[c][i]) * (a.channels[c][i] - b.channels[c][i]);
            EXPECT_LT(std::sqrt(difference / double(a.Frames())), 0.01) << "channel " << c;
        }
    }
}
