/*
 * Checks drawn frames and kept PNG files against golden PNGs stored under the source folder.
 * ReadTestPng decodes only the narrow PNG form that WritePng produces. Every comparison reads
 * stored files through ReadTestPng and live frames through FrameToRGBA. Each comparing function
 * returns an empty string on a match and otherwise a message naming the mismatch, so a test can
 * assert on emptiness and print the text. CompareWithGolden can also create a missing golden, or
 * keep the differing drawing for inspection.
 */
#include "tests/common/GoldenPicture.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "images/FrameInterface.h"
#include "tests/common/PngWriter.h"

namespace {

uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

} // namespace

// Loads the whole file first, then walks its chunks; the outputs are only meaningful when it
// returns true.
bool ReadTestPng(const char* path, unsigned* width, unsigned* height, std::vector<unsigned char>* rgba) {
    std::vector<unsigned char> file;
    if (FILE* f = fopen(path, "rb")) {
        unsigned char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
            file.insert(file.end(), buffer, buffer + n);
        fclose(f);
    } else {
        return false;
    }
    static const unsigned char kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (file.size() < 8 || memcmp(file.data(), kSignature, 8) != 0)
        return false;
    std::vector<unsigned char> packed;
    *width = *height = 0;
    // Each chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, so it
    // takes 12 bytes plus the length; the 13-byte IHDR at offset 8 ends at 33, where the next
    // chunk starts. Fewer than 12 bytes left end the walk, and chunk types other than IHDR and
    // IDAT are skipped.
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = BigEndian(&file[at]);
        // Written as a subtraction because the loop condition already guarantees at + 12 fits, so
        // a huge length cannot wrap the sum.
        if (length > file.size() - at - 12)
            return false;
        const unsigned char* type = &file[at + 4];
        const unsigned char* data = &file[at + 8];
        if (!memcmp(type, "IHDR", 4)) {
            // Accepts only bit depth 8, colour type 6 (RGBA) and no interlace, the header WritePng
            // writes.
            if (length != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0)
                return false;
            *width = BigEndian(data);
            *height = BigEndian(data + 4);
        } else if (!memcmp(type, "IDAT", 4)) {
            // IDAT payloads are joined because one zlib stream may be split across several of
            // them.
            packed.insert(packed.end(), data, data + length);
        }
        at += 12 + length;
    }
    // A file without an IHDR leaves both sizes zero and is refused here; the 4096 cap bounds the
    // buffer allocated next.
    if (!*width || !*height || *width > 4096 || *height > 4096)
        return false;
    const size_t rowBytes = size_t(*width) * 4;
    // Each row holds a filter byte plus four bytes per pixel, so 3 x 2 pixels need 2 * 13 = 26
    // bytes, and the inflated data must fill exactly that.
    std::vector<unsigned char> raw(size_t(*height) * (rowBytes + 1));
    uLongf rawSize = uLongf(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())) != Z_OK || rawSize != raw.size())
        return false;
    rgba->clear();
    // Strips the filter byte of each row, leaving width * height * 4 bytes in row order.
    for (unsigned y = 0; y < *height; ++y) {
        const unsigned char* row = &raw[y * (rowBytes + 1)];
        if (row[0] != 0)
            return false;                                   // a filter WritePng never uses
        rgba->insert(rgba->end(), row + 1, row + 1 + rowBytes);
    }
    return true;
}

// Compares every byte of the frame against the golden, alpha included. A missing or unreadable
// golden is written in its place only when BRIX_UPDATE_GOLDEN is exactly "1", and that run passes.
std::string CompareWithGolden(const CFrameInterface* frame, const char* goldenPath) {
    const std::string path = std::string(BRIX_SOURCE_DIR) + "/" + goldenPath;
    const std::vector<unsigned char> pixels = FrameToRGBA(frame);
    unsigned width = 0, height = 0;
    std::vector<unsigned char> stored;
    if (!ReadTestPng(path.c_str(), &width, &height, &stored)) {
        const char* update = getenv("BRIX_UPDATE_GOLDEN");
        if (!update || strcmp(update, "1") != 0)
            return "no golden picture " + path + "; run once with BRIX_UPDATE_GOLDEN=1 to store it";
        if (!WritePng(frame, path.c_str()))
            return "cannot write " + path;
        return std::string();
    }
    if (width != frame->GetWidth() || height != frame->GetHeight())
        return "golden picture is " + std::to_string(width) + " x " + std::to_string(height);
    size_t differing = 0, first = 0;
    // !differing++ is true only for the first mismatch, so first keeps that pixel's index while
    // differing counts them all.
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (memcmp(&pixels[i], &stored[i], 4) != 0 && !differing++)
            first = i / 4;
    if (!differing)
        return std::string();
    // The picture drawn is kept beside the test home, named after the golden, for
    // a look at what changed (a flake leaves nothing else behind).
    std::string kept = std::string(BRIX_TEST_HOME) + "/differing-" + std::to_string(getpid()) + "-";
    // Slashes in the golden path become underscores so the kept file lands directly in the test
    // home; a/b.png becomes differing-<pid>-a_b.png, and the process id keeps runs of different
    // processes apart.
    for (const char* c = goldenPath; *c; ++c)
        kept += (*c == '/') ? '_' : *c;
    const bool written = WritePng(frame, kept.c_str());
    // The index converts back to a position by the width: with width 10, pixel 23 is (3, 2). A
    // failed write only drops the path from the message.
    return std::to_string(differing) + " pixels differ, the first at (" + std::to_string(first % width) + ", " +
           std::to_string(first / width) + ")" + (written ? "; drawn: " + kept : std::string());
}

// Unlike CompareWithGolden, this compares only red, green and blue and ignores alpha. With
// tolerance 2, a channel of 100 against 103 counts the pixel as differing.
std::string CompareFrames(const CFrameInterface* expected, const CFrameInterface* drawn, int tolerance) {
    if (expected->GetWidth() != drawn->GetWidth() || expected->GetHeight() != drawn->GetHeight())
        return "the pictures are " + std::to_string(expected->GetWidth()) + " x " +
               std::to_string(expected->GetHeight()) + " and " + std::to_string(drawn->GetWidth()) + " x " +
               std::to_string(drawn->GetHeight());
    const std::vector<unsigned char> a = FrameToRGBA(expected), b = FrameToRGBA(drawn);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        bool same = true;
        for (int c = 0; c < 3; ++c)
            same = same && std::abs(int(a[i + c]) - int(b[i + c])) <= tolerance;
        if (!same && !differing++)
            first = i / 4;
    }
    if (!differing)
        return std::string();
    const uint32_t width = expected->GetWidth();
    return std::to_string(differing) + " pixels differ, the first at (" + std::to_string(first % width) + ", " +
           std::to_string(first / width) + ")";
}

namespace {

// The picture path is used as given, while the golden is looked up under BRIX_SOURCE_DIR; the
// first file that fails to read decides the message.
std::string ReadBoth(const std::string& picturePath, const char* goldenPath, unsigned* pw, unsigned* ph,
                     std::vector<unsigned char>* picture, unsigned* gw, unsigned* gh, std::vector<unsigned char>* golden) {
    if (!ReadTestPng(picturePath.c_str(), pw, ph, picture))
        return "no picture " + picturePath;
    const std::string path = std::string(BRIX_SOURCE_DIR) + "/" + goldenPath;
    if (!ReadTestPng(path.c_str(), gw, gh, golden))
        return "no golden picture " + path;
    return std::string();
}

} // namespace

std::string ComparePictureWithGolden(const std::string& picturePath, const char* goldenPath) {
    unsigned pw = 0, ph = 0, gw = 0, gh = 0;
    std::vector<unsigned char> picture, golden;
    const std::string missing = ReadBoth(picturePath, goldenPath, &pw, &ph, &picture, &gw, &gh, &golden);
    if (!missing.empty())
        return missing;
    if (pw != gw || ph != gh)
        return picturePath + " is " + std::to_string(pw) + " x " + std::to_string(ph) + ", the golden " +
               std::to_string(gw) + " x " + std::to_string(gh);
    size_t differing = 0;
    for (size_t i = 0; i < picture.size(); i += 4)
        differing += memcmp(&picture[i], &golden[i], 3) != 0;
    return differing ? std::to_string(differing) + " pixels of " + picturePath + " differ" : std::string();
}

// Slides the golden over every position where it fits wholly inside the picture and compares
// colours only, ignoring alpha; the first full match ends the search.
std::string FindGoldenInPicture(const std::string& picturePath, const char* goldenPath) {
    unsigned pw = 0, ph = 0, gw = 0, gh = 0;
    std::vector<unsigned char> picture, golden;
    const std::string missing = ReadBoth(picturePath, goldenPath, &pw, &ph, &picture, &gw, &gh, &golden);
    if (!missing.empty())
        return missing;
    if (gw == 0 || gh == 0 || gw > pw || gh > ph)
        return "the golden does not fit in " + picturePath;
    // Top-left corners run while the golden still fits, so a 5 x 4 picture and a 2 x 2 golden give
    // 4 x 3 = 12 positions.
    for (unsigned y = 0; y + gh <= ph; ++y)
        for (unsigned x = 0; x + gw <= pw; ++x) {
            bool same = true;
            // Both loops stop at the first differing pixel; indices are row-major with four bytes
            // per pixel, offset by the corner in the picture.
            for (unsigned row = 0; row < gh && same; ++row)
                for (unsigned column = 0; column < gw && same; ++column)
                    same = memcmp(&picture[(size_t(y + row) * pw + x + column) * 4],
                                  &golden[(size_t(row) * gw + column) * 4], 3) == 0;
            if (same)
                return std::string();
        }
    return std::string(goldenPath) + " is nowhere in " + picturePath;
}
