#pragma once
// Source image files made byte by byte, independent of the readers under test:
// TGA (plain or run-length, 24 or 32 bits, either origin) and RLA (8-bit colour
// and matte, optional extra channels). Shared by the tests and the sample tool.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ImageBytes {

typedef std::vector<uint8_t> Bytes;

// A picture in row order from the top: blue, green, red, alpha per pixel.
struct Picture {
    uint32_t    width = 0;
    uint32_t    height = 0;
    Bytes       bgra;
    const uint8_t* At(uint32_t x, uint32_t y) const { return &bgra[(size_t(y) * width + x) * 4]; }
};

inline Picture MakePicture(uint32_t width, uint32_t height, uint32_t seed) {
    Picture p;
    p.width = width;
    p.height = height;
    p.bgra.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* px = &p.bgra[(size_t(y) * width + x) * 4];
            // Runs along x so that run-length packets of both kinds appear.
            px[0] = uint8_t((x / 3) * 40 + seed);
            px[1] = uint8_t(y * 30 + seed * 3);
            px[2] = uint8_t((x + y) * 7 + 1);
            px[3] = uint8_t(x < 2 ? 0 : 64 * (x % 4) + 63);
        }
    return p;
}

inline void Put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Run-length packets in the simplest valid way: runs of two or more equal
// pixels as run packets, everything else as raw packets, never across a line.
inline void EncodeTGALine(Bytes& out, const uint8_t* line, uint32_t width, uint32_t bytes) {
    uint32_t x = 0;
    while (x < width) {
        uint32_t run = 1;
        while (x + run < width && run < 128 && !memcmp(line + x * bytes, line + (x + run) * bytes, bytes))
            ++run;
        if (run >= 2) {
            out.push_back(uint8_t(0x80 | (run - 1)));
            out.insert(out.end(), line + x * bytes, line + (x + 1) * bytes);
            x += run;
            continue;
        }
        uint32_t raw = 1;
        while (x + raw < width && raw < 128 &&
               (x + raw + 1 >= width || memcmp(line + (x + raw) * bytes, line + (x + raw + 1) * bytes, bytes)))
            ++raw;
        out.push_back(uint8_t(raw - 1));
        out.insert(out.end(), line + x * bytes, line + (x + raw) * bytes);
        x += raw;
    }
}

inline Bytes MakeTGA(const Picture& p, uint32_t bits, bool runLength, bool topOrigin, const std::string& id = "") {
    Bytes out;
    out.push_back(uint8_t(id.size()));
    out.push_back(0);
    out.push_back(runLength ? 10 : 2);
    Put16(out, 0);
    Put16(out, 0);
    out.push_back(0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, p.width);
    Put16(out, p.height);
    out.push_back(uint8_t(bits));
    out.push_back(uint8_t((topOrigin ? 0x20 : 0) | (bits == 32 ? 8 : 0)));
    out.insert(out.end(), id.begin(), id.end());
    const uint32_t bytes = bits / 8;
    for (uint32_t r = 0; r < p.height; ++r) {
        const uint32_t y = topOrigin ? r : p.height - 1 - r;
        Bytes line;
        for (uint32_t x = 0; x < p.width; ++x)
            line.insert(line.end(), p.At(x, y), p.At(x, y) + bytes);
        if (runLength)
            EncodeTGALine(out, line.data(), p.width, bytes);
        else
            out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// RLA: big-endian; 740-byte header, a table of line offsets (bottom line first),
// then per line the red, green, blue, matte planes and each extra channel.
inline void PutBE16(Bytes& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v >> 8);
    out[at + 1] = uint8_t(v);
}

inline void PutBE32(Bytes& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v >> 24);
    out[at + 1] = uint8_t(v >> 16);
    out[at + 2] = uint8_t(v >> 8);
    out[at + 3] = uint8_t(v);
}

// One byte plane: a literal packet per up to 128 bytes, a run packet for runs.
inline void EncodeRLAPlane(Bytes& out, const Bytes& plane) {
    Bytes data;
    size_t x = 0;
    while (x < plane.size()) {
        size_t run = 1;
        while (x + run < plane.size() && run < 128 && plane[x + run] == plane[x])
            ++run;
        if (run >= 3) {
            data.push_back(uint8_t(run - 1));
            data.push_back(plane[x]);
            x += run;
            continue;
        }
        size_t literal = 1;
        while (x + literal < plane.size() && literal < 128)
            ++literal;
        data.push_back(uint8_t(-int(literal)));
        data.insert(data.end(), plane.begin() + long(x), plane.begin() + long(x + literal));
        x += literal;
    }
    const size_t at = out.size();
    out.resize(at + 2);
    PutBE16(out, at, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// channels: the header text's letters after "("; each extra channel's pixels
// hold value(x, y) for every byte plane of it (all planes equal).
inline Bytes MakeRLA(const Picture& p, const std::string& channels = "", uint32_t bitsPerChannel = 8,
                     uint32_t (*value)(uint32_t x, uint32_t y) = nullptr) {
    static const char kLetters[] = "ZEOUNRCBIGTVW";
    static const uint32_t kBytes[] = { 4, 1, 2, 8, 4, 4, 1, 3, 2, 3, 3, 8, 3 };
    Bytes out(740, 0);
    PutBE16(out, 8, 0);
    PutBE16(out, 10, p.width - 1);
    PutBE16(out, 12, 0);
    PutBE16(out, 14, p.height - 1);
    const std::string text = "rgba (" + channels;
    memcpy(&out[400], text.data(), text.size() < 64 ? text.size() : 64);
    PutBE16(out, 658, bitsPerChannel);
    const size_t table = out.size();
    out.resize(table + size_t(p.height) * 4);
    for (uint32_t line = 0; line < p.height; ++line) {
        const uint32_t y = p.height - 1 - line;             // bottom line first
        PutBE32(out, table + size_t(line) * 4, uint32_t(out.size()));
        static const int kChannelByte[4] = { 2, 1, 0, 3 };  // red, green, blue, matte
        for (int c = 0; c < 4; ++c) {
            Bytes plane;
            for (uint32_t x = 0; x < p.width; ++x)
                plane.push_back(p.At(x, y)[kChannelByte[c]]);
            EncodeRLAPlane(out, plane);
        }
        for (int bit = 0; bit < 13; ++bit) {
            if (channels.find(kLetters[bit]) == std::string::npos)
                continue;
            for (uint32_t b = 0; b < kBytes[bit]; ++b) {
                Bytes plane;
                for (uint32_t x = 0; x < p.width; ++x) {
                    const uint32_t v = value ? value(x, y) : x;
                    // Most significant plane first, of a value of up to four bytes.
                    const uint32_t shift = (kBytes[bit] - 1 - b) * 8;
                    plane.push_back(shift < 32 ? uint8_t(v >> shift) : 0);
                }
                EncodeRLAPlane(out, plane);
            }
        }
    }
    return out;
}

} // namespace ImageBytes
