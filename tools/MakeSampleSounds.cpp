// Writes the sample sound effects (data/Sounds) and music (data/Music) of the
// data folder by synthesis: plucks, chimes, sweeps, filtered noise and short
// songs, the same bytes on every run.
//   g++ -std=c++17 -O2 tools/MakeSampleSounds.cpp -o /tmp/make-sounds
//       $(pkg-config --cflags --libs vorbisenc vorbis ogg) && /tmp/make-sounds .
// run from the repository root (the argument is the root; the tests build it
// as "make_sounds"). Each effect is shaped to its event; the effects the game
// repeats while a state lasts (the ship's electric hums) and all the music
// loop without a seam. Each background theme's song comes in three mixes of
// one length and tempo (full, medium, ambient) for the music mixer; the menu
// theme's ambient mix is "Theme.ogg". The files cover 8- and 16-bit samples,
// mono and stereo, 22,050 and 44,100 Hz, one effect stored as Ogg Vorbis, one
// wave file with a "fact" chunk and one with an odd-length "LIST" chunk.

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace {

const double kPi = 3.14159265358979323846;

// One sound being made: float samples per channel in -1..1.
// A looped sound wraps what sounds past its end round to its start, so that
// it plays on without a seam when it is started again.
struct Sound {
    int                             rate;
    std::vector<std::vector<float>> channels;
    bool                            looped = false;

    Sound(int r, int channelCount, double seconds, bool loop = false)
        : rate(r), channels(size_t(channelCount), std::vector<float>(size_t(seconds * r + 0.5), 0.0f)),
          looped(loop) {}
    size_t Frames() const { return channels[0].size(); }
    // The frame an event's sample lands on, or Frames() when it falls past the end.
    size_t At(size_t frame) const { return looped ? frame % Frames() : std::min(frame, Frames()); }
};

// A small deterministic noise source (a 32-bit linear congruential generator).
struct Noise {
    uint32_t state = 0x2545F491u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(int32_t(state >> 8) - (1 << 23)) / float(1 << 23);
    }
};

// Attack and exponential decay; time in seconds.
double Envelope(double t, double attack, double decay) {
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A fundamental with its second and third harmonics, the brighter the louder
// they are: sin 2x = 2 sin x cos x and sin 3x = sin x (3 - 4 sin^2 x).
double Harmonics(double phase, double brightness) {
    const double s = std::sin(phase), c = std::cos(phase);
    return s + brightness * 2.0 * s * c + brightness * 0.4 * s * (3.0 - 4.0 * s * s);
}

// A tone with a few harmonics, placed at a pan (-1 left .. 1 right).
void AddTone(Sound& s, double start, double length, double frequency, double level, double attack, double decay,
             double pan = 0.0, double glide = 0.0, double brightness = 0.3) {
    const size_t first = size_t(start * s.rate);
    const size_t count = size_t(length * s.rate);
    double phase = 0.0;
    for (size_t i = 0; i < count && s.At(first + i) < s.Frames(); ++i) {
        const size_t at = s.At(first + i);
        const double t = double(i) / s.rate;
        const double f = glide != 0.0 ? frequency * std::pow(2.0, glide * t / length) : frequency;
        phase += 2.0 * kPi * f / s.rate;
        // A short fade at the end keeps the cut free of clicks; a tone that has
        // died away below the samples' finest step is not followed further.
        const double tail = std::min(1.0, (length - t) / 0.01);
        const double envelope = Envelope(t, attack, decay);
        if (t > attack && envelope < 1e-5)
            break;
        const double v = level * envelope * tail * Harmonics(phase, brightness);
        if (s.channels.size() == 1) {
            s.channels[0][at] += float(v);
        } else {
            s.channels[0][at] += float(v * std::sqrt(0.5 * (1.0 - pan)));
            s.channels[1][at] += float(v * std::sqrt(0.5 * (1.0 + pan)));
        }
    }
}

// Noise through a one-pole low-pass whose cut-off follows cutoff(t).
void AddNoise(Sound& s, double start, double length, double level, double attack, double decay,
              const std::function<double(double)>& cutoff, uint32_t seed) {
    Noise noise;
    noise.state ^= seed;
    const size_t first = size_t(start * s.rate);
    const size_t count = size_t(length * s.rate);
    double low = 0.0;
    for (size_t i = 0; i < count && s.At(first + i) < s.Frames(); ++i) {
        const double t = double(i) / s.rate;
        const double a = 1.0 - std::exp(-2.0 * kPi * cutoff(t) / s.rate);
        low += a * (noise.Next() - low);
        const double tail = std::min(1.0, (length - t) / 0.01);
        const float v = float(level * Envelope(t, attack, decay) * tail * low);
        for (auto& channel : s.channels)
            channel[s.At(first + i)] += v;
    }
}

// Scales the loudest sample to peak.
void Normalise(Sound& s, double peak) {
    float most = 0.0f;
    for (const auto& channel : s.channels)
        for (float v : channel)
            most = std::max(most, std::fabs(v));
    if (most > 0.0f)
        for (auto& channel : s.channels)
            for (float& v : channel)
                v = float(v * peak / most);
}

// A steady hiss for a looped sound: noise through a one-pole low-pass run round
// the loop twice, so that the filter's state at the end is the one it starts from.
void AddLoopBed(Sound& s, double level, double cutoff, uint32_t seed) {
    Noise noise;
    noise.state ^= seed;
    std::vector<double> white(s.Frames());
    for (double& v : white)
        v = noise.Next();
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / s.rate);
    double low = 0.0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < s.Frames(); ++i) {
            low += a * (white[i] - low);
            if (pass == 1)
                for (auto& channel : s.channels)
                    channel[i] += float(level * low);
        }
}

// A tone that sounds through the whole of a looped sound with a tremolo: its
// pitch and the tremolo's rate are moved to whole cycles of the loop, so the
// last sample leads into the first.
void AddLoopTone(Sound& s, double frequency, double level, double brightness, double tremolo, double depth,
                 double tremoloPhase, double pan = 0.0) {
    const double seconds = double(s.Frames()) / s.rate;
    const double f = std::max(1.0, std::round(frequency * seconds)) / seconds;
    const double w = std::round(tremolo * seconds) / seconds;
    for (size_t i = 0; i < s.Frames(); ++i) {
        const double t = double(i) / s.rate;
        const double phase = 2.0 * kPi * f * t;
        const double swell = 1.0 - depth * 0.5 * (1.0 + std::cos(2.0 * kPi * w * t + tremoloPhase));
        const double v = level * swell * Harmonics(phase, brightness);
        if (s.channels.size() == 1) {
            s.channels[0][i] += float(v);
        } else {
            s.channels[0][i] += float(v * std::sqrt(0.5 * (1.0 - pan)));
            s.channels[1][i] += float(v * std::sqrt(0.5 * (1.0 + pan)));
        }
    }
}

// Takes away the mean of each channel, so that no sound sits off the centre line.
void RemoveOffset(Sound& s) {
    for (auto& channel : s.channels) {
        double sum = 0.0;
        for (float v : channel)
            sum += v;
        const float mean = float(sum / double(channel.size()));
        for (float& v : channel)
            v -= mean;
    }
}

// ---------------------------------------------------------------- writers

void Put16(std::string& out, uint32_t v) { out.push_back(char(v & 0xFF)); out.push_back(char(v >> 8 & 0xFF)); }
void Put32(std::string& out, uint32_t v) { Put16(out, v & 0xFFFF); Put16(out, v >> 16); }

void Chunk(std::string& out, const char* tag, const std::string& body) {
    out.append(tag, 4);
    Put32(out, uint32_t(body.size()));
    out += body;
    if (body.size() & 1)
        out.push_back('\0');        // RIFF pads an odd chunk to an even length
}

enum Extra { kNoExtra, kFactChunk, kOddListChunk };

std::string WaveBytes(const Sound& s, int bits, Extra extra) {
    const uint32_t channels = uint32_t(s.channels.size());
    const uint32_t bytesPerSample = uint32_t(bits / 8);
    std::string format;
    Put16(format, 1);
    Put16(format, channels);
    Put32(format, uint32_t(s.rate));
    Put32(format, uint32_t(s.rate) * channels * bytesPerSample);
    Put16(format, channels * bytesPerSample);
    Put16(format, uint32_t(bits));
    std::string data;
    for (size_t i = 0; i < s.Frames(); ++i)
        for (const auto& channel : s.channels) {
            const double v = std::max(-1.0, std::min(1.0, double(channel[i])));
            if (bits == 8)
                data.push_back(char(uint8_t(std::lround(v * 127.0) + 128)));
            else
                Put16(data, uint32_t(uint16_t(int16_t(std::lround(v * 32767.0)))));
        }
    std::string body = "WAVE";
    if (extra == kOddListChunk) {
        // "INFO" and one name of 9 bytes: a chunk of 21 bytes, followed by its pad byte.
        std::string info = "INFOINAM";
        Put32(info, 9);
        info.append("Brixelon", 9);
        Chunk(body, "LIST", info);
    }
    Chunk(body, "fmt ", format);
    if (extra == kFactChunk) {
        std::string fact;
        Put32(fact, uint32_t(s.Frames()));
        Chunk(body, "fact", fact);
    }
    Chunk(body, "data", data);
    std::string out = "RIFF";
    Put32(out, uint32_t(body.size()));
    return out + body;
}

std::string OggBytes(const Sound& s, uint32_t serial, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, long(s.channels.size()), s.rate, quality);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "Brixelon MakeSampleSounds");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, int(serial));

    std::string out;
    auto flush = [&](bool force) {
        ogg_page page;
        // Pages of about 1.5 KB: a stream reader meets many of them.
        while (force ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout_fill(&stream, &page, 1500)) {
            out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
        }
    };
    ogg_packet header, commentPacket, codebook;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    flush(true);

    const size_t step = 1024;
    for (size_t done = 0;; done += step) {
        // The last call writes no samples: it marks the end of the stream.
        const size_t n = done < s.Frames() ? std::min(step, s.Frames() - done) : 0;
        if (n) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t c = 0; c < s.channels.size(); ++c)
                memcpy(buffer[c], s.channels[c].data() + done, n * sizeof(float));
        }
        vorbis_analysis_wrote(&dsp, int(n));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                flush(false);
            }
        }
        if (!n)
            break;
    }
    flush(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool Write(const std::string& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

// Equal-tempered pitch of a note counted in semitones from A4.
double Note(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

// ---------------------------------------------------------------- the effects

Sound Bounce() {            // a short wooden pluck with a falling pitch
    Sound s(22050, 1, 0.15);
    AddTone(s, 0.0, 0.15, Note(3), 1.0, 0.002, 0.04, 0.0, -0.5, 0.5);
    AddNoise(s, 0.0, 0.02, 0.4, 0.001, 0.005, [](double) { return 3000.0; }, 1);
    Normalise(s, 0.8);
    return s;
}

Sound PopBrick() {          // a bright pop with a puff of grit: a brick breaking
    Sound s(22050, 1, 0.2);
    AddTone(s, 0.0, 0.12, Note(12), 1.0, 0.001, 0.03, 0.0, -0.2, 0.2);
    AddTone(s, 0.0, 0.08, Note(19), 0.5, 0.001, 0.02, 0.0, -0.2, 0.2);
    AddNoise(s, 0.0, 0.15, 0.5, 0.001, 0.04, [](double t) { return 4000.0 - 15000.0 * t; }, 7);
    Normalise(s, 0.85);
    return s;
}

Sound BrickPlaced() {       // the plotter's stamp: a short thump under a mechanical click
    Sound s(22050, 1, 0.18);
    AddTone(s, 0.0, 0.16, Note(-10), 1.0, 0.001, 0.05, 0.0, -0.3, 0.1);
    AddTone(s, 0.0, 0.05, Note(24), 0.35, 0.001, 0.01, 0.0, 0.0, 0.5);
    AddNoise(s, 0.0, 0.03, 0.4, 0.001, 0.008, [](double) { return 2500.0; }, 11);
    Normalise(s, 0.8);
    return s;
}

Sound Indestructible() {    // a dull metallic clank that does not break
    Sound s(22050, 1, 0.25);
    AddTone(s, 0.0, 0.25, Note(-14), 1.0, 0.001, 0.08, 0.0, -0.1, 0.1);
    AddTone(s, 0.0, 0.2, Note(-14) * 2.76, 0.4, 0.001, 0.05, 0.0, -0.1, 0.1);
    Normalise(s, 0.8);
    return s;
}

Sound Thrust() {            // a soft engine whoosh
    Sound s(22050, 1, 0.5);
    AddNoise(s, 0.0, 0.5, 1.0, 0.08, 0.3, [](double t) { return 400.0 + 1200.0 * t; }, 2);
    AddTone(s, 0.0, 0.5, 55.0, 0.3, 0.08, 0.3, 0.0, 0.2, 0.6);
    Normalise(s, 0.6);
    return s;
}

Sound CanCatch() {          // a light electric shimmer, looped while the catcher is ready
    Sound s(22050, 1, 0.6, true);
    const int notes[] = {12, 16, 19};
    for (int i = 0; i < 3; ++i)
        AddLoopTone(s, Note(notes[i]), 0.4, 0.8, 5.0 + 3.0 * i, 0.8, 2.1 * i);
    AddLoopBed(s, 0.2, 3000.0, 37);
    RemoveOffset(s);
    Normalise(s, 0.6);
    return s;
}

Sound Hold() {              // a steady hum with a slow throb, looped while a ball is held
    Sound s(22050, 1, 1.0, true);
    AddLoopTone(s, 110.0, 0.7, 0.9, 2.0, 0.3, 0.0);
    AddLoopTone(s, 110.0 * 1.5, 0.2, 0.2, 3.0, 0.5, 1.0);
    RemoveOffset(s);
    Normalise(s, 0.5);
    return s;
}

Sound Catch() {             // a zap that locks on
    Sound s(44100, 1, 0.25);
    AddTone(s, 0.0, 0.25, Note(-5), 0.8, 0.002, 0.1, 0.0, 1.0, 0.9);
    AddNoise(s, 0.0, 0.08, 0.5, 0.001, 0.03, [](double) { return 6000.0; }, 3);
    Normalise(s, 0.7);
    return s;
}

Sound LaserShot() {         // a bright zap that drops an octave
    Sound s(22050, 1, 0.12);
    AddTone(s, 0.0, 0.12, Note(19), 1.0, 0.001, 0.05, 0.0, -1.0, 0.9);
    AddNoise(s, 0.0, 0.015, 0.3, 0.001, 0.006, [](double) { return 5000.0; }, 3);
    Normalise(s, 0.7);
    return s;
}

Sound StartRound() {        // a rising major arpeggio, left to right
    Sound s(44100, 2, 0.8);
    const int notes[] = {0, 4, 7, 12};
    for (int i = 0; i < 4; ++i)
        AddTone(s, i * 0.12, 0.8 - i * 0.12, Note(notes[i]), 0.6, 0.004, 0.25, -0.6 + 0.4 * i);
    Normalise(s, 0.75);
    return s;
}

Sound BallInPlay() {        // a quick blip
    Sound s(22050, 2, 0.2);
    AddTone(s, 0.0, 0.2, Note(13), 0.8, 0.003, 0.06, 0.0, 0.3);
    Normalise(s, 0.7);
    return s;
}

Sound LostBall() {          // three falling tones
    Sound s(22050, 1, 0.9);
    const int notes[] = {7, 3, -2};
    for (int i = 0; i < 3; ++i)
        AddTone(s, i * 0.25, 0.9 - i * 0.25, Note(notes[i]), 0.6, 0.005, 0.18, 0.0, -0.1);
    Normalise(s, 0.75);
    return s;
}

Sound GameOver() {          // a slow minor descent
    Sound s(22050, 2, 1.8);
    const int notes[] = {0, -2, -4, -9};
    for (int i = 0; i < 4; ++i)
        AddTone(s, i * 0.35, 1.8 - i * 0.35, Note(notes[i] - 12), 0.6, 0.01, 0.4, i % 2 ? 0.3 : -0.3);
    Normalise(s, 0.75);
    return s;
}

Sound LevelEndingTune() {   // a short cheerful tune
    Sound s(44100, 2, 2.0);
    const int notes[] = {0, 4, 7, 4, 9, 7, 12};
    for (int i = 0; i < 7; ++i)
        AddTone(s, i * 0.2, 2.0 - i * 0.2, Note(notes[i]), 0.5, 0.004, 0.2, i % 2 ? 0.4 : -0.4);
    AddTone(s, 1.4, 0.6, Note(-12), 0.4, 0.01, 0.4);
    Normalise(s, 0.75);
    return s;
}

Sound Score() {             // points: a quick rising figure of bells, ringing on for a second
    Sound s(44100, 2, 1.0);
    const int notes[] = {10, 14, 17, 22};
    for (int i = 0; i < 4; ++i) {
        AddTone(s, i * 0.06, 1.0 - i * 0.06, Note(notes[i]), 0.5, 0.002, 0.12 + 0.06 * i, -0.3 + 0.2 * i, 0.0, 0.1);
        AddTone(s, i * 0.06, 0.5, Note(notes[i]) * 2.76, 0.15, 0.002, 0.06, 0.3 - 0.2 * i, 0.0, 0.0);
    }
    Normalise(s, 0.7);
    return s;
}

Sound BrickTurnedOn() {     // a switch clicks and a tone rises
    Sound s(22050, 1, 0.25);
    AddTone(s, 0.0, 0.03, Note(24), 0.5, 0.001, 0.01, 0.0, 0.0, 0.6);
    AddTone(s, 0.02, 0.22, Note(9), 0.7, 0.003, 0.1, 0.0, 0.5, 0.3);
    Normalise(s, 0.7);
    return s;
}

Sound BrickTurnedOff() {    // a switch clicks and a tone falls
    Sound s(22050, 1, 0.25);
    AddTone(s, 0.0, 0.03, Note(24), 0.5, 0.001, 0.01, 0.0, 0.0, 0.6);
    AddTone(s, 0.02, 0.22, Note(2), 0.7, 0.003, 0.1, 0.0, -0.5, 0.3);
    Normalise(s, 0.7);
    return s;
}

Sound CompletedRingGame() { // a fanfare of rising fifths with bells over it
    Sound s(44100, 2, 2.5);
    const int notes[] = {0, 7, 12, 19, 24};
    for (int i = 0; i < 5; ++i) {
        AddTone(s, i * 0.25, 2.5 - i * 0.25, Note(notes[i] - 10), 0.5, 0.004, 0.5, i % 2 ? 0.4 : -0.4);
        AddTone(s, i * 0.25, 1.0, Note(notes[i] + 14) * 2.76, 0.15, 0.002, 0.15, i % 2 ? -0.3 : 0.3, 0.0, 0.0);
    }
    Normalise(s, 0.75);
    return s;
}

Sound DefaultSpark() {      // a crackle
    Sound s(22050, 1, 0.1);
    AddNoise(s, 0.0, 0.1, 1.0, 0.001, 0.025, [](double t) { return 8000.0 - 50000.0 * t; }, 4);
    Normalise(s, 0.6);
    return s;
}

Sound PlayerError() {       // two low buzzing beeps
    Sound s(22050, 1, 0.35);
    AddTone(s, 0.0, 0.12, Note(-17), 0.7, 0.003, 1.0, 0.0, 0.0, 1.0);
    AddTone(s, 0.18, 0.14, Note(-17), 0.7, 0.003, 1.0, 0.0, 0.0, 1.0);
    Normalise(s, 0.6);
    return s;
}

Sound Multiply() {          // sparkles across the field
    Sound s(44100, 2, 0.6);
    const int notes[] = {12, 19, 16, 24, 21, 28};
    for (int i = 0; i < 6; ++i)
        AddTone(s, i * 0.06, 0.6 - i * 0.06, Note(notes[i]), 0.4, 0.002, 0.12, -0.8 + 0.32 * i, 0.0, 0.1);
    Normalise(s, 0.7);
    return s;
}

Sound Timeout() {           // the game stops: a two-note chord winding down like a tape halting
    Sound s(22050, 2, 0.45);
    AddTone(s, 0.0, 0.45, Note(-7), 0.6, 0.003, 0.2, -0.3, -1.0, 0.4);
    AddTone(s, 0.0, 0.45, Note(0), 0.45, 0.003, 0.2, 0.3, -1.0, 0.4);
    AddNoise(s, 0.0, 0.04, 0.3, 0.001, 0.01, [](double) { return 1500.0; }, 41);
    Normalise(s, 0.65);
    return s;
}

Sound CompletedGame() {     // a one-second fanfare chord
    Sound s(44100, 2, 1.0);
    const int notes[] = {-12, -5, 0, 4, 7};
    for (int i = 0; i < 5; ++i)
        AddTone(s, i * 0.03, 1.0 - i * 0.03, Note(notes[i]), 0.4, 0.01, 0.5, -0.5 + 0.25 * i, 0.0, 0.5);
    Normalise(s, 0.75);
    return s;
}

Sound Dissolve() {          // an acid fizz: hissing bubbles that die away
    Sound s(22050, 1, 0.6);
    AddNoise(s, 0.0, 0.6, 1.0, 0.01, 0.25, [](double t) { return 7000.0 - 6000.0 * t; }, 11);
    for (int i = 0; i < 5; ++i)
        AddTone(s, 0.05 + i * 0.09, 0.06, Note(24 + (i * 5) % 7), 0.25, 0.002, 0.02, 0.0, 0.6, 0.0);
    Normalise(s, 0.6);
    return s;
}

Sound BallLaser() {         // a thin high zap, shorter than the gun's
    Sound s(22050, 1, 0.08);
    AddTone(s, 0.0, 0.08, Note(28), 1.0, 0.001, 0.03, 0.0, -1.5, 0.6);
    Normalise(s, 0.6);
    return s;
}

Sound BombBlast() {         // a deep boom with rumbling debris
    Sound s(22050, 1, 0.9);
    AddTone(s, 0.0, 0.9, 55.0, 1.0, 0.003, 0.25, 0.0, -1.0, 0.8);
    AddNoise(s, 0.0, 0.9, 0.9, 0.002, 0.3, [](double t) { return 2500.0 * std::exp(-4.0 * t) + 200.0; }, 13);
    Normalise(s, 0.85);
    return s;
}

Sound StingerLaunch() {     // a rising hiss as the missile leaves the barrel
    Sound s(22050, 1, 0.35);
    AddNoise(s, 0.0, 0.35, 1.0, 0.02, 0.15, [](double t) { return 1500.0 + 9000.0 * t; }, 17);
    AddTone(s, 0.0, 0.2, Note(-5), 0.3, 0.005, 0.08, 0.0, 1.0, 0.2);
    Normalise(s, 0.6);
    return s;
}

Sound ButtonFlip() {        // a soft swish that lands on a light wooden click: a panel sliding home
    Sound s(22050, 1, 0.18);
    AddNoise(s, 0.0, 0.1, 0.7, 0.04, 0.05, [](double t) { return 600.0 + 40000.0 * t; }, 19);
    AddTone(s, 0.08, 0.1, Note(12), 0.8, 0.001, 0.02, 0.0, -0.3, 0.4);
    AddTone(s, 0.08, 0.06, Note(22), 0.3, 0.001, 0.012, 0.0, 0.0, 0.2);
    Normalise(s, 0.7);
    return s;
}

Sound ButtonAction() {      // a crisp, short click: a push button going down and up
    Sound s(22050, 1, 0.07);
    AddNoise(s, 0.0, 0.02, 1.0, 0.0005, 0.004, [](double) { return 9000.0; }, 23);
    AddTone(s, 0.0, 0.05, Note(17), 0.6, 0.0005, 0.012, 0.0, -0.2, 0.5);
    AddTone(s, 0.035, 0.03, Note(20), 0.3, 0.0005, 0.008, 0.0, 0.0, 0.3);
    Normalise(s, 0.6);
    return s;
}

Sound ButtonSwitch() {      // a two-step toggle snap, lower and softer than the push button's click
    Sound s(22050, 1, 0.09);
    AddNoise(s, 0.0, 0.015, 0.8, 0.0005, 0.004, [](double) { return 2500.0; }, 29);
    AddTone(s, 0.0, 0.04, Note(3), 0.7, 0.0005, 0.01, 0.0, 0.0, 0.6);
    AddNoise(s, 0.045, 0.015, 0.6, 0.0005, 0.004, [](double) { return 3500.0; }, 31);
    AddTone(s, 0.045, 0.04, Note(10), 0.5, 0.0005, 0.01, 0.0, 0.0, 0.6);
    Normalise(s, 0.6);
    return s;
}

// The clicks of the window toolkit's buttons, check boxes and radio buttons.
bool WriteButtonClicks(const std::string& folder) {
    bool ok = Write(folder + "/UI/Button Action.wav", WaveBytes(ButtonAction(), 16, kNoExtra));
    ok &= Write(folder + "/UI/Button Switch.wav", WaveBytes(ButtonSwitch(), 16, kNoExtra));
    return ok;
}

// ---------------------------------------------------------------- the music

// A song of bars of four beats over the progression I-vi-IV-V: a soft pad,
// a bass on every beat and a lead on the mix's own pitch, so that a listener
// (or a test) can tell the mixes of one song set apart. It loops: the notes of
// the last bar ring on into the first.
Sound Song(int rate, double seconds, double beat, double lead, double leadLevel, double bassLevel, double padLevel,
           uint32_t seed) {
    Sound s(rate, 2, seconds, true);
    const int roots[] = {0, -3, -7, -5};
    const int beats = int(seconds / beat);
    for (int b = 0; b < beats; ++b) {
        const double t = b * beat;
        const int root = roots[(b / 4) % 4];
        if (b % 4 == 0)
            for (int third : {0, 4, 7})
                AddTone(s, t, 4 * beat, Note(root + third - 12), padLevel, 0.2, 3.0, third == 4 ? 0.4 : -0.3, 0.0,
                        0.1);
        AddTone(s, t, beat, Note(root - 24), bassLevel, 0.005, 0.2, 0.0, 0.0, 0.5);
        if (leadLevel > 0.0)
            AddTone(s, t, beat, lead, leadLevel, 0.01, 0.25, b % 2 ? 0.3 : -0.3, 0.0, 0.05);
    }
    AddLoopBed(s, 0.02, 500.0, seed);
    RemoveOffset(s);
    Normalise(s, 0.7);
    return s;
}

// ---------------------------------------------------------------- the themes' songs

// A theme's song: eight bars of four beats, a chord to a bar and a tune in
// quavers. Each background theme plays it in three mixes of one length and
// tempo, so the music mixer's cross-fades stay on the beat: the full mix has
// drums, bass, arpeggio, pad and tune; the medium mix a lighter beat, the bass
// and the tune softly; the ambient mix the pad, a bell on each bar's first note
// and a breath of air.
const int kRest = -99;      // a quaver of silence
const int kHeld = -98;      // the note before sounds on for another quaver

struct Tune {
    const char* name;       // "<name> Full Mix.ogg" ...
    double      beat;       // seconds
    int         roots[8];   // each bar's chord root, semitones from A4
    bool        minor[8];
    int         notes[64];  // the tune, a quaver each
    double      brightness; // the tune's harmonics
    uint32_t    seed;
};

enum Mix { kFullMix, kMediumMix, kAmbientMix };

Sound ThemeSong(const Tune& tune, Mix mix) {
    const double beat = tune.beat, quaver = beat / 2.0;
    Sound s(44100, 2, 32 * beat, true);
    const double padLevel[] = {0.22, 0.3, 0.45};
    for (int bar = 0; bar < 8; ++bar) {
        const double t = bar * 4 * beat;
        const int root = tune.roots[bar];
        const int third = tune.minor[bar] ? 3 : 4;
        // The pad swells into each chord and overlaps the next a little.
        for (int step : {0, third, 7, 12})
            AddTone(s, t, 4 * beat + 0.4, Note(root + step - 12), padLevel[mix], 0.6 * beat, 6.0 * beat,
                    step == third ? 0.5 : step == 7 ? -0.5 : 0.0, 0.0, 0.15);
        if (mix == kAmbientMix)
            continue;
        // Bass: on one and three, with a quaver before three in the full mix.
        for (int b : {0, 2})
            AddTone(s, t + b * beat, beat * 1.5, Note(root - 24), 0.55, 0.005, 0.35 * beat, 0.0, 0.0, 0.6);
        if (mix == kFullMix) {
            AddTone(s, t + 1.5 * beat, quaver, Note(root - 12), 0.35, 0.005, 0.2 * beat, 0.0, 0.0, 0.6);
            // Arpeggio of the chord an octave up, left and right.
            const int arp[] = {0, third, 7, 12, 7, third, 0, 7};
            for (int q = 0; q < 8; ++q)
                AddTone(s, t + q * quaver, quaver * 1.5, Note(root + arp[q]), 0.12, 0.004, 0.3 * beat,
                        q % 2 ? 0.6 : -0.6, 0.0, 0.4);
        }
        // Drums: a kick and a snare in the full mix, hats in both.
        for (int b = 0; b < 4; ++b) {
            const double at = t + b * beat;
            if (mix == kFullMix && b % 2 == 0)
                AddTone(s, at, 0.25, 70.0, 0.9, 0.002, 0.07, 0.0, -1.2, 0.2);
            if (mix == kMediumMix && b == 0)
                AddTone(s, at, 0.2, 70.0, 0.5, 0.002, 0.05, 0.0, -1.2, 0.2);
            if (mix == kFullMix && b % 2 == 1) {
                AddNoise(s, at, 0.18, 0.6, 0.001, 0.05, [](double) { return 3500.0; },
                         tune.seed + uint32_t(bar * 4 + b));
                AddTone(s, at, 0.1, 190.0, 0.3, 0.001, 0.03, 0.0, -0.3, 0.2);
            }
        }
        for (int q = 0; q < 8; ++q)
            if (mix == kFullMix || q % 2 == 1)
                AddNoise(s, t + q * quaver, 0.05, mix == kFullMix ? (q % 2 ? 0.25 : 0.15) : 0.18, 0.001, 0.012,
                         [](double) { return 9000.0; }, tune.seed * 7 + uint32_t(bar * 8 + q));
    }
    // The tune.
    const double leadLevel[] = {0.5, 0.32, 0.0};
    for (int q = 0; q < 64; ++q) {
        const int note = tune.notes[q];
        if (note == kRest || note == kHeld)
            continue;
        int length = 1;
        while (q + length < 64 && tune.notes[q + length] == kHeld)
            ++length;
        const double t = q * quaver;
        if (mix == kAmbientMix) {
            if (q % 8 == 0)     // a bell on the first note of each bar
                AddTone(s, t, 4 * beat, Note(note), 0.3, 0.003, 1.5 * beat, q % 16 ? 0.4 : -0.4, 0.0, 0.05);
            continue;
        }
        AddTone(s, t, length * quaver + 0.25, Note(note), leadLevel[mix], 0.01, 0.4 * length * quaver + 0.1,
                q % 16 < 8 ? -0.15 : 0.15, 0.0, mix == kFullMix ? tune.brightness : 0.1);
    }
    if (mix == kAmbientMix)
        AddLoopBed(s, 0.06, 400.0, tune.seed);
    RemoveOffset(s);
    Normalise(s, 0.7);
    return s;
}

const int R = kRest, H = kHeld;

// The menu's theme (C major): its ambient mix is "Theme.ogg", the menu music.
const Tune kMenuTune = {
    "Theme", 0.5,
    {-9, -12, -4, -2, -9, -12, -7, -2},
    {false, true, false, false, false, true, true, false},
    {3, H, 7, 10, 12, H, 10, 7,     7, H, 3, 0, 3, H, R, R,
     8, H, 12, H, 15, 12, 10, 8,    7, H, 5, H, 2, R, R, R,
     3, 7, 10, 15, 14, 15, 12, 10,  12, H, 7, H, 3, 5, 7, H,
     5, H, 8, 12, 10, 8, 5, H,      2, H, 5, 7, 10, H, R, R},
    0.3, 0x5448454Du};

// Deep water (D minor, slow): long notes over a dark pad.
const Tune kWaterTune = {
    "Deep Water", 0.6,
    {-7, -11, -9, -12, -7, -14, -11, -12},
    {true, false, false, true, true, true, false, false},
    {12, H, H, 10, 8, H, 7, H,      5, H, H, H, 1, H, 3, 5,
     7, H, H, 3, 10, H, 7, H,       3, H, 0, H, R, R, R, R,
     12, H, H, 10, 12, H, 15, H,    13, H, H, 12, 10, H, 8, H,
     8, H, 10, H, 13, H, 12, 10,    4, H, H, H, 7, H, R, R},
    0.05, 0x57415452u};

// Blue skies (G major, quick): a bright, skipping tune.
const Tune kSkyTune = {
    "Blue Sky", 0.42,
    {-14, -7, -17, -9, -14, -7, -9, -7},
    {false, false, true, false, false, false, false, false},
    {5, 7, 10, H, 5, H, 2, H,       9, H, 5, 0, 5, H, R, R,
     7, 10, 14, H, 12, 10, 7, H,    3, 7, 10, H, 12, H, R, R,
     10, H, 14, 10, 5, H, 7, 10,    12, H, 9, 5, 0, H, 5, H,
     7, H, 3, 7, 10, 12, 10, 7,     9, H, H, H, 5, H, R, R},
    0.6, 0x534B5953u};

} // namespace

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : ".";
    const std::string folder = root + "/data/Sounds";
    mkdir((root + "/data").c_str(), 0755);
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/Electric").c_str(), 0755);
    mkdir((folder + "/Guns").c_str(), 0755);
    mkdir((folder + "/Special Balls").c_str(), 0755);
    mkdir((folder + "/UI").c_str(), 0755);

    struct Effect {
        const char* name;
        Sound       (*make)();
        int         bits;
        Extra       extra;
    };
    const Effect effects[] = {
        {"Bounce.wav", Bounce, 16, kNoExtra},
        {"Thrust.wav", Thrust, 8, kNoExtra},
        {"Electric/Can Catch.wav", CanCatch, 16, kNoExtra},
        {"Electric/Hold.wav", Hold, 16, kNoExtra},
        {"Electric/Catch.wav", Catch, 16, kNoExtra},
        {"Guns/Laser Shot.wav", LaserShot, 16, kNoExtra},
        {"Start Round.wav", StartRound, 16, kNoExtra},
        {"Ball In Play.wav", BallInPlay, 8, kNoExtra},
        {"Lost Ball.wav", LostBall, 16, kNoExtra},
        {"Game Over.wav", GameOver, 16, kNoExtra},
        {"Level Ending Tune.wav", LevelEndingTune, 16, kNoExtra},
        {"Score.wav", Score, 16, kNoExtra},
        {"Default Spark.wav", DefaultSpark, 8, kOddListChunk},
        {"Player Error.wav", PlayerError, 16, kFactChunk},
        {"Multiply 8.wav", Multiply, 16, kNoExtra},
        {"Timeout.wav", Timeout, 16, kNoExtra},
        {"Pop Brick.wav", PopBrick, 16, kNoExtra},
        {"Indestructible.wav", Indestructible, 16, kNoExtra},
        {"Special Balls/Dissolve.wav", Dissolve, 16, kNoExtra},
        {"Special Balls/Ball Laser.wav", BallLaser, 16, kNoExtra},
        {"Special Balls/Bomb Blast.wav", BombBlast, 16, kNoExtra},
        {"Guns/Stinger Launch.wav", StingerLaunch, 16, kNoExtra},
        {"Brick Placed.wav", BrickPlaced, 16, kNoExtra},
        {"Brick Turned On.wav", BrickTurnedOn, 16, kNoExtra},
        {"Brick Turned Off.wav", BrickTurnedOff, 16, kNoExtra},
        {"Completed Ring Game.wav", CompletedRingGame, 16, kNoExtra},
        {"UI/Button Flip.wav", ButtonFlip, 16, kNoExtra},
    };
    bool ok = true;
    for (const Effect& effect : effects)
        ok &= Write(folder + "/" + effect.name, WaveBytes(effect.make(), effect.bits, effect.extra));
    ok &= Write(folder + "/Completed Game.ogg", OggBytes(CompletedGame(), 0x42524958u, 0.5f));
    ok &= WriteButtonClicks(folder);

    // The music: the game asks for "Intro.wav", and the Ogg file serves it.
    const std::string music = root + "/data/Music";
    mkdir(music.c_str(), 0755);
    struct Piece {
        const char* name;
        int         rate;
        double      seconds, beat, lead, leadLevel, bassLevel, padLevel;
    };
    const Piece pieces[] = {
        {"Intro.ogg", 44100, 8.0, 0.5, Note(7), 0.5, 0.4, 0.3},
        // The plain themes' song set: three mixes of the same length and beat, each led by its own pitch.
        {"Song Set Full Mix.ogg", 44100, 16.0, 0.5, 880.0, 0.6, 0.5, 0.3},
        {"Song Set Medium Mix.ogg", 44100, 16.0, 0.5, 660.0, 0.5, 0.3, 0.3},
        {"Song Set Ambient Mix.ogg", 44100, 16.0, 0.5, 440.0, 0.3, 0.0, 0.5},
        {"Low Rate Song.ogg", 22050, 10.0, 0.4, Note(2), 0.4, 0.4, 0.3},
    };
    uint32_t serial = 0x4D555349u;
    for (const Piece& p : pieces) {
        const Sound song = Song(p.rate, p.seconds, p.beat, p.lead, p.leadLevel, p.bassLevel, p.padLevel, serial);
        ok &= Write(music + "/" + p.name, OggBytes(song, serial, 0.5f));
        ++serial;
    }
    // The themes' songs, at a lower bit rate: the repository carries them.
    for (const Tune* tune : {&kMenuTune, &kWaterTune, &kSkyTune}) {
        const std::string name = tune->name;
        const bool menu = tune == &kMenuTune;
        ok &= Write(music + "/" + name + " Full Mix.ogg", OggBytes(ThemeSong(*tune, kFullMix), serial++, 0.0f));
        ok &= Write(music + "/" + name + " Medium Mix.ogg", OggBytes(ThemeSong(*tune, kMediumMix), serial++, 0.0f));
        ok &= Write(music + "/" + (menu ? name + ".ogg" : name + " Ambient Mix.ogg"),
                    OggBytes(ThemeSong(*tune, kAmbientMix), serial++, 0.0f));
    }
    return ok ? 0 : 1;
}
