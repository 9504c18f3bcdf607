#pragma once
// Small sound files made byte by byte for the tests, and the sample folder.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/FileBuf.h"
#include "foundation/JString.h"

namespace SoundTestFiles {

inline void Put16(std::string& out, uint32_t v) { out.push_back(char(v & 0xFF)); out.push_back(char(v >> 8 & 0xFF)); }
inline void Put32(std::string& out, uint32_t v) { Put16(out, v & 0xFFFF); Put16(out, v >> 16); }
inline uint32_t Get32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

// A chunk as RIFF stores it; pad adds the byte after an odd length.
inline std::string Chunk(const char* tag, const std::string& body, bool pad = true, int64_t length = -1) {
    std::string out(tag, 4);
    Put32(out, length < 0 ? uint32_t(body.size()) : uint32_t(length));
    out += body;
    if (pad && body.size() % 2)
        out.push_back('\0');
    return out;
}

inline std::string FormatBody(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits) {
    std::string f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * channels * bits / 8);
    Put16(f, channels * bits / 8);
    Put16(f, bits);
    return f;
}

// "RIFF", the size of what follows, "WAVE", then the chunks.
inline std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    Put32(out, uint32_t(chunks.size() + 4));
    return out + "WAVE" + chunks;
}

// 16-bit samples, little-endian, counting up from first.
inline std::string Ramp16(uint32_t samples, int first = 0) {
    std::string out;
    for (uint32_t i = 0; i < samples; ++i)
        Put16(out, uint32_t(uint16_t(int16_t(first + int(i)))));
    return out;
}

inline std::string ReadFile(const std::string& path) {
    std::string bytes;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char block[65536];
        size_t n;
        while ((n = fread(block, 1, sizeof block, f)) > 0)
            bytes.append(block, n);
        fclose(f);
    }
    return bytes;
}

inline bool WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

// A pseudo file name over a copy of the bytes; opening it hands the buffer to the file.
inline CJString MemoryFileName(const std::string& bytes, const char* name) {
    unsigned char* copy = new unsigned char[bytes.size() ? bytes.size() : 1];
    std::copy(bytes.begin(), bytes.end(), copy);
    return CFileBuf::GetFileBufAsFileName(new CMemFileBuf(copy, bytes.size(), true), name);
}

// The sample sounds of the data folder, as an absolute path.
inline std::string SampleSound(const std::string& name) {
    const char* data = getenv("BRIX_DATA_DIR");
    return std::string(data ? data : BRIX_SOURCE_DIR "/data") + "/Sounds/" + name;
}

} // namespace SoundTestFiles
