// The desktop icon of the sample image tool ("--icons <folder>"): the same
// files on every run, each size a finished picture of its own (a tile with
// transparent corners and an opaque middle, many colours), and the pictures
// the package installs are the ones the tool draws today.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

// The five square sizes, in pixels, that the tool is expected to write as brixelon-<size>.png.
const uint32_t kSizes[] = {32, 48, 64, 128, 256};

// The whole file as raw bytes; a file that cannot be opened yields an empty string, which the
// tests below check for.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tool run as a child, no shell; its exit code.
int RunTool(const fs::path& folder) {
    const pid_t child = fork();
    if (child == 0) {
        execl(BRIX_MAKE_IMAGES, BRIX_MAKE_IMAGES, "--icons", folder.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails: the child leaves with 121, so the caller sees a non-zero
        // code rather than a second copy of the test running on.
        _exit(121);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and is reported as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct CRgbaPicture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Four bytes per pixel, row after row: at width 32, pixel (3, 2) starts at byte (2 * 32 + 3) *
    // 4 = 268.
    const uint8_t* At(uint32_t x, uint32_t y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

uint32_t Big32(const std::string& bytes, size_t at) {
    // Big-endian, as PNG stores its integers; each char goes through uint8_t first so that bytes
    // above 127 do not sign-extend.
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// The PNG Paeth predictor: whichever of left, above or upper-left lies nearest a + b - c, with
// ties going to a, then b; for a=10, b=20, c=15, p is 15 and c wins.
int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// An 8-bit RGBA PNG without interlacing, each chunk's CRC checked; false for anything else.
bool DecodePng(const std::string& bytes, CRgbaPicture* out) {
    if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return false;
    std::string packed;
    bool header = false, ended = false;
    // Each chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC, hence the 12 extra
    // bytes; reading stops at IEND.
    for (size_t at = 8; at + 12 <= bytes.size() && !ended;) {
        const uint32_t length = Big32(bytes, at);
        if (at + 12 + length > bytes.size())
            return false;
        const std::string type = bytes.substr(at + 4, 4);
        // The CRC covers the type and the data, not the length.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), uInt(length + 4));
        if (crc != Big32(bytes, at + 8 + length))
            return false;
        if (type == "IHDR") {
            out->width = Big32(bytes, at + 8);
            out->height = Big32(bytes, at + 12);
            // IHDR data starts at at+8: bit depth 8, colour type 6 (RGBA) and interlace 0 are the
            // only form accepted.
            header = bytes[at + 16] == 8 && bytes[at + 17] == 6 && bytes[at + 20] == 0;
        } else if (type == "IDAT") {
            // Image data may be split over several IDAT chunks, which together form one zlib
            // stream.
            packed += bytes.substr(at + 8, length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!header || !ended || !out->width || !out->height)
        return false;
    const size_t stride = size_t(out->width) * 4;
    // Each row carries one filter byte before its pixels: a 32-wide picture gives 129 bytes per
    // row.
    std::vector<uint8_t> raw((stride + 1) * out->height);
    uLongf rawLength = uLongf(raw.size());
    // Anything but exactly the expected number of bytes counts as a failed decode.
    if (uncompress(raw.data(), &rawLength, reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())) !=
            Z_OK ||
        rawLength != raw.size())
        return false;
    out->rgba.assign(stride * out->height, 0);
    for (uint32_t y = 0; y < out->height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* in = &raw[y * (stride + 1) + 1];
        uint8_t* row = &out->rgba[y * stride];
        const uint8_t* above = y ? &out->rgba[(y - 1) * stride] : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // a is the same channel one pixel to the left, b the byte above and c the one
            // above-left, each 0 beyond the picture's edge.
            const int a = i >= 4 ? row[i - 4] : 0, b = above ? above[i] : 0, c = above && i >= 4 ? above[i - 4] : 0;
            // Indexed by filter type: None, Sub, Up, Average (rounded down), Paeth.
            const int predictions[5] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
            if (filter > 4)
                return false;
            // The sum wraps modulo 256, as PNG's unfiltering requires.
            row[i] = uint8_t(in[i] + predictions[filter]);
        }
    }
    return true;
}

class IconTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps separate test processes apart, and clearing the folder first
        // removes leftovers from an earlier run.
        m_Folder = fs::temp_directory_path() / ("brixelon-icons-" + std::to_string(getpid()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder / "first");
        fs::create_directories(m_Folder / "second");
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    // Name(48) is "brixelon-48.png".
    static std::string Name(uint32_t size) { return "brixelon-" + std::to_string(size) + ".png"; }

    fs::path m_Folder;
};

TEST_F(IconTool, TwoRunsWriteTheSameFiles) {
    ASSERT_EQ(RunTool(m_Folder / "first"), 0);
    ASSERT_EQ(RunTool(m_Folder / "second"), 0);
    for (uint32_t size : kSizes) {
        const std::string first = ReadAll(m_Folder / "first" / Name(size));
        ASSERT_FALSE(first.empty()) << Name(size);
        EXPECT_TRUE(first == ReadAll(m_Folder / "second" / Name(size))) << Name(size) << " differs between runs";
    }
}

TEST_F(IconTool, EachSizeIsAPictureOfItsOwnWithTransparentCornersAndAnOpaqueMiddle) {
    ASSERT_EQ(RunTool(m_Folder / "first"), 0);
    std::set<std::vector<uint8_t>> shrunk;
    for (uint32_t size : kSizes) {
        SCOPED_TRACE(Name(size));
        CRgbaPicture picture;
        ASSERT_TRUE(DecodePng(ReadAll(m_Folder / "first" / Name(size)), &picture));
        ASSERT_EQ(picture.width, size);
        ASSERT_EQ(picture.height, size);
        // At size 32, last is 31 and middle is 16.
        const uint32_t last = size - 1, middle = size / 2;
        for (auto corner : {std::make_pair(0u, 0u), std::make_pair(last, 0u), std::make_pair(0u, last),
                            std::make_pair(last, last)})
            EXPECT_EQ(picture.At(corner.first, corner.second)[3], 0) << corner.first << "," << corner.second;
        uint32_t opaque = 0;
        std::set<uint32_t> colours;
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x) {
                const uint8_t* px = picture.At(x, y);
                opaque += px[3] == 255;
                if (px[3] == 255)
                    colours.insert(uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2]);
            }
        // At size 32, this checks rows 12 to 20 of column 16.
        for (uint32_t y = middle - size / 8; y <= middle + size / 8; ++y)
            EXPECT_EQ(picture.At(middle, y)[3], 255) << "middle column at " << y;
        // At size 32, more than 819 of the 1024 pixels must be fully opaque.
        EXPECT_GT(opaque, size * size * 4 / 5) << "the tile fills the icon but its corners";
        EXPECT_GE(colours.size(), 16u) << "a drawing, not a flat tile";
        // Drawn at its size: the 32 x 32 pictures of every size brought down
        // by sampling (not averaging) all differ, where scaling one picture
        // would give near copies.
        std::vector<uint8_t> sampled;
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 32; ++x) {
                // Nearest-pixel sampling: at size 256, sample x=1 reads pixel 8.
                const uint8_t* px = picture.At(x * size / 32, y * size / 32);
                sampled.insert(sampled.end(), px, px + 4);
            }
        shrunk.insert(sampled);
    }
    // Identical samples collapse into one entry of the set, so the count matches only when all
    // five sizes differ.
    EXPECT_EQ(shrunk.size(), std::size(kSizes));
}

TEST_F(IconTool, TheInstalledIconsAreTheOnesTheToolDraws) {
    ASSERT_EQ(RunTool(m_Folder / "first"), 0);
    for (uint32_t size : kSizes) {
        CRgbaPicture drawn, shipped;
        ASSERT_TRUE(DecodePng(ReadAll(m_Folder / "first" / Name(size)), &drawn)) << Name(size);
        ASSERT_TRUE(DecodePng(ReadAll(fs::path(BRIX_SOURCE_DIR) / "package" / "icons" / Name(size)), &shipped))
            << Name(size);
        // Decoded pixels are compared rather than file bytes, so a shipped file that holds the
        // same pixels under different compression still passes.
        EXPECT_TRUE(drawn.rgba == shipped.rgba) << "package/icons/" << Name(size)
                                                << " is not what the tool draws: run it with --icons package/icons";
    }
}

} // namespace
