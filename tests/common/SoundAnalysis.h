#pragma once
// Test helper: what tests measure of sounds. A file decoded by the game's own
// sound readers into samples per channel, the level of a stretch of samples
// and a radix-2 Fourier transform, shared by the checks of the shipped sounds
// and of what a played session writes.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sound/SoundReader.h"

namespace SoundAnalysis {

// A sound as the game's reader gives it: samples per channel in -1..1.
struct CDecoded {
    bool                            ok = false;
    uint32_t                        rate = 0;
    std::vector<std::vector<float>> channels;

    size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
    // The channels summed, full scale 1 each.
    std::vector<float> Mono() const {
        std::vector<float> mono(Frames(), 0.0f);
        for (const auto& channel : channels)
            for (size_t i = 0; i < channel.size(); ++i)
                mono[i] += channel[i];
        return mono;
    }
};

// 8- or 16-bit samples through the readers the game opens sounds with; not ok for anything else.
inline CDecoded Decode(const std::string& path) {
    CDecoded out;
    std::unique_ptr<CSoundReader> reader(CSoundReader::Open(path.c_str(), 0));
    if (!reader)
        return out;
    const CWaveFormatEx* format = reader->GetPFormat();
    const uint32_t channels = format->m_Channels, bits = format->m_BitsPerSample;
    std::vector<unsigned char> bytes(reader->GetSize());
    bytes.resize(reader->Read(bytes.data(), uint32_t(bytes.size())));
    const size_t frameBytes = size_t(channels) * bits / 8;
    if (!channels || (bits != 8 && bits != 16) || bytes.size() < frameBytes)
        return out;
    out.rate = format->m_SamplesPerSec;
    out.channels.assign(channels, std::vector<float>(bytes.size() / frameBytes));
    for (size_t i = 0; i < out.Frames(); ++i)
        for (uint32_t c = 0; c < channels; ++c) {
            const unsigned char* at = bytes.data() + i * frameBytes + c * bits / 8;
            out.channels[c][i] = bits == 8 ? (float(at[0]) - 128.0f) / 128.0f
                                           : float(int16_t(uint16_t(at[0] | at[1] << 8))) / 32768.0f;
        }
    out.ok = true;
    return out;
}

// The root mean square of the samples [from, to), to kept to the samples there are.
inline double Rms(const std::vector<float>& v, size_t from, size_t to) {
    to = std::min(to, v.size());
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(v[i]) * v[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// In place, the length a power of two; the inverse without the 1/n.
inline void Fft(std::vector<std::complex<double>>& a, bool inverse = false) {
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
        const std::complex<double> step = std::polar(1.0, 2.0 * M_PI / double(length) * (inverse ? 1.0 : -1.0));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

} // namespace SoundAnalysis
