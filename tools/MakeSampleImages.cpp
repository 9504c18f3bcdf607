// Writes the sample source images of the data folder and the seeds of the
// image fuzz harnesses, byte by byte (no engine code involved); the JPEG sample
// goes through libjpeg's own stdio destination at fixed settings:
//   g++ -std=c++17 -I. tools/MakeSampleImages.cpp -ljpeg -lz -o /tmp/make-images && /tmp/make-images .
// run from the repository root (the argument is the root). The desktop icon's
// PNG files (package/icons/brixelon-<size>.png) are written too; with
// "--icons <folder>" only they are written, into that folder.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <sys/stat.h>
#include <zlib.h>

#include "tests/images/ImageBytes.h"

using namespace ImageBytes;

namespace {

bool Write(const std::string& path, const Bytes& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

// A soft disc: opaque in the middle, fading at the rim, transparent outside.
Picture Disc(uint32_t size, uint8_t blue, uint8_t green, uint8_t red) {
    Picture p;
    p.width = p.height = size;
    p.bgra.assign(size_t(size) * size * 4, 0);
    const float centre = (float(size) - 1.0f) * 0.5f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = float(x) - centre, dy = float(y) - centre;
            const float d = (dx * dx + dy * dy) / (centre * centre);
            if (d >= 1.0f)
                continue;
            uint8_t* px = &p.bgra[(size_t(y) * size + x) * 4];
            const float light = 1.0f - 0.5f * d;
            px[0] = uint8_t(float(blue) * light);
            px[1] = uint8_t(float(green) * light);
            px[2] = uint8_t(float(red) * light);
            px[3] = d < 0.7f ? 255 : uint8_t(255.0f * (1.0f - d) / 0.3f);
        }
    return p;
}

// A bar with a dark frame and a lighter top edge, fully opaque.
Picture Bar(uint32_t width, uint32_t height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.bgra.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* px = &p.bgra[(size_t(y) * width + x) * 4];
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            px[0] = edge ? 40 : uint8_t(200 - y * 8);
            px[1] = edge ? 40 : uint8_t(160 - y * 6);
            px[2] = edge ? 60 : 90;
            px[3] = 255;
        }
    return p;
}

// A 5 x 7 pixel font for codes 32..125, one row a byte, bit 4 the left column.
const uint8_t kPixelFont[94][7] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},   // ' '
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04},   // '!'
    {0x0A, 0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00},   // '"'
    {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A},   // '#'
    {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04},   // '$'
    {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03},   // '%'
    {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D},   // '&'
    {0x0C, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00},   // "'"
    {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02},   // '('
    {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08},   // ')'
    {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00},   // '*'
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00},   // '+'
    {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08},   // ','
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},   // '-'
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},   // '.'
    {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00},   // '/'
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},   // '0'
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},   // '1'
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},   // '2'
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},   // '3'
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},   // '4'
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},   // '5'
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},   // '6'
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},   // '7'
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},   // '8'
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},   // '9'
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00},   // ':'
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08},   // ';'
    {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02},   // '<'
    {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00},   // '='
    {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08},   // '>'
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04},   // '?'
    {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E},   // '@'
    {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11},   // 'A'
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},   // 'B'
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},   // 'C'
    {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},   // 'D'
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},   // 'E'
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},   // 'F'
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F},   // 'G'
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},   // 'H'
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},   // 'I'
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},   // 'J'
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11},   // 'K'
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},   // 'L'
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11},   // 'M'
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},   // 'N'
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},   // 'O'
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},   // 'P'
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D},   // 'Q'
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},   // 'R'
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},   // 'S'
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},   // 'T'
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},   // 'U'
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},   // 'V'
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A},   // 'W'
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},   // 'X'
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04},   // 'Y'
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},   // 'Z'
    {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E},   // '['
    {0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00},   // '\\'
    {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E},   // ']'
    {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00},   // '^'
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F},   // '_'
    {0x08, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00},   // '`'
    {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F},   // 'a'
    {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E},   // 'b'
    {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E},   // 'c'
    {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F},   // 'd'
    {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E},   // 'e'
    {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08},   // 'f'
    {0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E},   // 'g'
    {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11},   // 'h'
    {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E},   // 'i'
    {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C},   // 'j'
    {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12},   // 'k'
    {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},   // 'l'
    {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11},   // 'm'
    {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11},   // 'n'
    {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E},   // 'o'
    {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10},   // 'p'
    {0x00, 0x00, 0x0D, 0x13, 0x0F, 0x01, 0x01},   // 'q'
    {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10},   // 'r'
    {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E},   // 's'
    {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06},   // 't'
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D},   // 'u'
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04},   // 'v'
    {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A},   // 'w'
    {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11},   // 'x'
    {0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E},   // 'y'
    {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F},   // 'z'
    {0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02},   // '{'
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},   // '|'
    {0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08},   // '}'
};

// A pixel outside the picture is dropped: shapes near an edge are cut by it.
void Put(Picture* p, uint32_t x, uint32_t y, uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha = 255) {
    if (x >= p->width || y >= p->height)
        return;
    uint8_t* px = &p->bgra[(size_t(y) * p->width + x) * 4];
    px[0] = blue;
    px[1] = green;
    px[2] = red;
    px[3] = alpha;
}

Picture Blank(uint32_t width, uint32_t height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.bgra.assign(size_t(width) * height * 4, 0);
    return p;
}

// The marker-layout strip of the pixel font: column 0 marks the top line (row 0)
// and the baseline (row 8); the bottom row marks the column right of each glyph.
// Each glyph is 5 columns; with the marker column before it, 6 wide in print.
Picture PixelFontStrip() {
    Picture p = Blank(1 + 6 * 94, 10);
    Put(&p, 0, 0, 0, 0, 255);
    Put(&p, 0, 8, 0, 0, 255);
    for (uint32_t k = 0; k < 94; ++k) {
        for (uint32_t row = 0; row < 7; ++row)
            for (uint32_t column = 0; column < 5; ++column)
                if (kPixelFont[k][row] & (0x10 >> column))
                    Put(&p, 1 + 6 * k + column, 1 + row, 255, 255, 255);
        Put(&p, 6 * (k + 1), 9, 0, 0, 255);
    }
    return p;
}

// The fixed-layout digits 0..9: the pixel font's digits doubled, in 12-pixel cells.
Picture DigitStrip() {
    Picture p = Blank(120, 16);
    for (uint32_t d = 0; d < 10; ++d)
        for (uint32_t row = 0; row < 14; ++row)
            for (uint32_t column = 0; column < 10; ++column)
                if (kPixelFont['0' - 32 + d][row / 2] & (0x10 >> (column / 2)))
                    Put(&p, 12 * d + 1 + column, 1 + row, 60, 200, 255);
    // Two faint corner pixels, so that cropping the transparent border keeps the cells.
    Put(&p, 0, 0, 60, 200, 255, 16);
    Put(&p, 119, 15, 60, 200, 255, 16);
    return p;
}

// "GAME OVER" in the pixel font at four times its size, warm red over a dark
// drop shadow, on a transparent ground.
Picture GameOver() {
    const char text[] = "GAME OVER";
    const uint32_t scale = 4, shadow = 2, cell = 6 * scale;
    Picture p = Blank(uint32_t(sizeof text - 1) * cell + shadow, 7 * scale + shadow);
    for (uint32_t pass = 0; pass < 2; ++pass) {
        const uint32_t offset = pass == 0 ? shadow : 0;
        for (uint32_t k = 0; text[k]; ++k)
            for (uint32_t y = 0; y < 7 * scale; ++y)
                for (uint32_t x = 0; x < 5 * scale; ++x)
                    if (kPixelFont[text[k] - 32][y / scale] & (0x10 >> (x / scale))) {
                        const uint8_t shade = uint8_t(255 - 6 * y);    // darker towards the foot
                        if (pass == 0)
                            Put(&p, k * cell + x + offset, y + offset, 20, 10, 10);
                        else
                            Put(&p, k * cell + x, y, 40, uint8_t(shade / 4), shade);
                    }
    }
    return p;
}

// The channel logo's plate, 128 x 56: a deep-sea gradient with "BRIXELON" in
// the pixel font; the logo image beside the program, when there is one, takes
// its place.
Picture ChannelLogoFiller() {
    const uint32_t width = 128, height = 56;
    Picture p = Blank(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            Put(&p, x, y, uint8_t(120 + y * 2), uint8_t(50 + y), uint8_t(10 + x / 8));
    const char text[] = "BRIXELON";
    const uint32_t scale = 2, cell = 6 * scale;
    const uint32_t left = (width - (uint32_t(sizeof text - 1) * cell - scale)) / 2, top = (height - 7 * scale) / 2;
    for (uint32_t k = 0; text[k]; ++k)
        for (uint32_t y = 0; y < 7 * scale; ++y)
            for (uint32_t x = 0; x < 5 * scale; ++x)
                if (kPixelFont[text[k] - 32][y / scale] & (0x10 >> (x / scale)))
                    Put(&p, left + k * cell + x, top + y, 200, uint8_t(230 - 4 * y), 250);
    return p;
}

// Its overlay: a bevelled rim two pixels wide, clear inside.
Picture ChannelLogoOverlay() {
    const uint32_t width = 128, height = 56;
    Picture p = Blank(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t edge = std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
            if (edge < 2) {
                const uint8_t light = (x < 2 || y < 2) ? 240 : 90;
                Put(&p, x, y, light, light, light);
            }
        }
    return p;
}

// A backdrop of sky and bricks for slides.
Picture Backdrop(uint32_t width, uint32_t height, uint8_t hue) {
    Picture p = Blank(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const bool brick = y >= height - 48 && ((x + (y / 12 % 2) * 16) % 32 != 0) && y % 12 != 0;
            if (brick)
                Put(&p, x, y, uint8_t(40 + hue / 4), uint8_t(60 + (y % 12) * 6), uint8_t(150 + hue / 2));
            else
                Put(&p, x, y, uint8_t(120 + y * 100 / height), uint8_t(hue / 2 + y * 60 / height), uint8_t(20 + hue / 3));
        }
    return p;
}

// The title logo: a dusk gradient, three rows of bricks with mortar, a ball.
// Red, green, blue per pixel, rows from the top.
Bytes Logo(uint32_t width, uint32_t height) {
    Bytes rgb(size_t(width) * height * 3);
    static const uint8_t kBricks[3][3] = {{220, 70, 60}, {240, 180, 50}, {70, 160, 220}};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* px = &rgb[(size_t(y) * width + x) * 3];
            px[0] = uint8_t(30 + y * 60 / height);
            px[1] = uint8_t(20 + y * 40 / height);
            px[2] = uint8_t(90 + y * 100 / height);
            const uint32_t row = (y - 12) / 14;
            if (y >= 12 && row < 3) {
                const uint32_t shift = (row & 1) * 14;
                const bool mortar = (y - 12) % 14 < 2 || (x + shift) % 28 < 2;
                for (int c = 0; c < 3; ++c)
                    px[c] = mortar ? 200 : uint8_t(kBricks[row][c] - ((x + shift) % 28) * 2);
            }
            const float dx = float(x) - float(width) * 0.5f, dy = float(y) - float(height) - 2.0f + 22.0f;
            const float d = (dx * dx + dy * dy) / 100.0f;
            if (d < 1.0f)
                px[0] = px[1] = px[2] = uint8_t(255.0f - 80.0f * d);
        }
    return rgb;
}

bool WriteJPEG(const std::string& path, const Bytes& rgb, uint32_t width, uint32_t height, int quality) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        JSAMPROW row = const_cast<uint8_t*>(&rgb[size_t(info.next_scanline) * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return fclose(f) == 0;
}

// The spark sequences of the particle generators, the "Small Gore" burst of a
// ball or bonus brick removed at the end of a round, and the empty "!None"
// sequence that holds index 0 of the sequence list ("no sequence").
bool WriteParticleSequences(const std::string& root) {
    const std::string resources = root + "/data/Resources/";
    Picture empty;
    empty.width = empty.height = 1;
    empty.bgra.assign(4, 0);
    // "!None" leads the frame and sequence lists: their item 0 stands for no picture.
    bool ok = Write(resources + "-!None/None00.TGA", MakeTGA(empty, 32, true, false)) &&
              Write(resources + "!None.TGA", MakeTGA(empty, 32, true, false));
    struct CSparkKind { const char* folder; uint32_t frames, size, grow; uint8_t blue, green, red, cool; };
    static const CSparkKind kinds[] = {
        {"Sequences/-Spark Small/", 4, 4, 2, 200, 255, 255, 40},    // white-yellow specks
        {"Sequences/-Spark Blue/", 6, 6, 3, 255, 200, 90, 25},      // blue-cyan, cooling toward deep blue
        {"Sequences/-Flame/", 6, 10, 2, 40, 170, 255, 28},          // orange, cooling toward red
        {"-Small Gore/", 6, 8, 4, 40, 60, 230, 30},                 // red, swelling as it darkens
    };
    for (const CSparkKind& kind : kinds)
        for (uint32_t i = 0; ok && i < kind.frames; ++i) {
            char name[32];
            snprintf(name, sizeof(name), "Frame%02u.TGA", i);
            const uint8_t fade = uint8_t(kind.cool * i);
            ok = Write(resources + kind.folder + name,
                       MakeTGA(Disc(kind.size + kind.grow * i, kind.blue, uint8_t(kind.green - fade / 2),
                                    uint8_t(kind.red - fade / 4)), 32, true, false));
        }
    return ok;
}

// The ball's sequences: a steel-blue sphere whose highlight circles it as it
// rolls, 18 pixels across (the collision circle has radius 9), and the small
// ball, 6 pixels across, a plain bright disc that pulses.
Picture BallFrame(uint32_t size, float highlightAngle) {
    Picture p;
    p.width = p.height = size;
    p.bgra.assign(size_t(size) * size * 4, 0);
    const float centre = (float(size) - 1.0f) * 0.5f;
    const float hx = centre + std::cos(highlightAngle) * centre * 0.4f;
    const float hy = centre + std::sin(highlightAngle) * centre * 0.4f - centre * 0.2f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = float(x) - centre, dy = float(y) - centre;
            const float d = (dx * dx + dy * dy) / ((centre + 0.5f) * (centre + 0.5f));
            if (d >= 1.0f)
                continue;
            const float sx = float(x) - hx, sy = float(y) - hy;
            const float shine = std::exp(-(sx * sx + sy * sy) / (centre * 0.8f));
            const float shade = 1.0f - 0.55f * d;
            uint8_t* px = &p.bgra[(size_t(y) * size + x) * 4];
            px[0] = uint8_t(std::min(255.0f, 210.0f * shade + 60.0f * shine));
            px[1] = uint8_t(std::min(255.0f, 170.0f * shade + 85.0f * shine));
            px[2] = uint8_t(std::min(255.0f, 140.0f * shade + 115.0f * shine));
            px[3] = d < 0.8f ? 255 : uint8_t(255.0f * (1.0f - d) / 0.2f);
        }
    return p;
}

// A frond of seaweed turned to one of 16 directions: a leaf from the hot spot
// (the frame's centre) along the direction, so that a strand of them joins
// up, darker at the rim and along its middle vein. The strand's direction
// picks the frame whose sixteenth of the turn contains it, so each frond is
// drawn at the middle of its sixteenth. Alpha is straight (not blended with black).
Picture Frond(uint32_t index) {
    const uint32_t size = 32;
    Picture p;
    p.width = p.height = size;
    p.bgra.assign(size_t(size) * size * 4, 0);
    const float angle = (float(index) + 0.5f) * 6.2831855f / 16.0f;
    const float ux = cosf(angle), uy = sinf(angle);
    const float centre = float(size) * 0.5f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - centre, dy = float(y) + 0.5f - centre;
            const float along = dx * ux + dy * uy - 6.0f;      // from the leaf's middle
            const float across = -dx * uy + dy * ux;
            const float d = (along * along) / (9.5f * 9.5f) + (across * across) / (4.4f * 4.4f);
            if (d >= 1.0f)
                continue;
            const float vein = fabsf(across) < 0.6f ? 0.75f : 1.0f;
            const float light = (1.0f - 0.45f * d) * vein;
            uint8_t* px = &p.bgra[(size_t(y) * size + x) * 4];
            px[0] = uint8_t(40.0f * light);
            px[1] = uint8_t((140.0f + 50.0f * (along + 9.5f) / 19.0f) * light);
            px[2] = uint8_t(60.0f * light);
            px[3] = d < 0.75f ? 255 : uint8_t(255.0f * (1.0f - d) / 0.25f);
        }
    return p;
}

const char kBallProperties[] =
    "CSequence\r\n{\r\n\tFrames Per Second=12\r\n\tBlit Type=Transparent Mask\r\n\tX Offset=0\r\n"
    "\tY Offset=0\r\n\tUse Every=1\r\n\tAlways Include Last Frame=0\r\n\tCenter Hot Spot=1\r\n"
    "\tBlended With Black=1\r\n\tCrop Clor 0=1\r\n\tUse 8 Bit Alpha=0\r\n\tRun Length Encode=1\r\n"
    "\tDo Dither=1\r\n\tLoss Less 2=0\r\n\tJPEG Quality 2=80\r\n}\r\n";

bool WriteBallSequences(const std::string& root) {
    const std::string resources = root + "/data/Resources/";
    bool ok = true;
    for (uint32_t i = 0; ok && i < 8; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "Ball%02u.TGA", i);
        ok = Write(resources + "-Ball/" + name, MakeTGA(BallFrame(18, 0.7853982f * float(i)), 32, true, false));
    }
    for (uint32_t i = 0; ok && i < 4; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "Small Ball%02u.TGA", i);
        const uint8_t glow = uint8_t(200 + 15 * (i < 2 ? i : 4 - i));
        ok = Write(resources + "-Small Ball/" + name, MakeTGA(Disc(6, 120, glow, 255), 32, true, false));
    }
    const Bytes properties(kBallProperties, kBallProperties + sizeof(kBallProperties) - 1);
    return ok && Write(resources + "-Ball/Properties.txt", properties) &&
           Write(resources + "-Small Ball/Properties.txt", properties);
}

// A puff of smoke at age i of count: a soft grey disc that swells and thins out.
Picture Puff(uint32_t i, uint32_t count) {
    const uint32_t size = 14 + 4 * i;
    Picture p;
    p.width = p.height = size;
    p.bgra.assign(size_t(size) * size * 4, 0);
    const float centre = (float(size) - 1.0f) * 0.5f;
    const float opacity = 0.75f * (1.0f - float(i) / float(count));
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = float(x) - centre, dy = float(y) - centre;
            const float d = (dx * dx + dy * dy) / (centre * centre);
            if (d >= 1.0f)
                continue;
            uint8_t* px = &p.bgra[(size_t(y) * size + x) * 4];
            const uint8_t grey = uint8_t(200 - 8 * i + 30.0f * (1.0f - d));
            px[0] = px[1] = px[2] = grey;
            px[3] = uint8_t(255.0f * opacity * (1.0f - d) * (1.0f - d));
        }
    return p;
}

// The ambient creatures' sequences: the seaweed's 16 fronds and the smoke's 8 puffs.
bool WriteAmbientSequences(const std::string& root) {
    const std::string sequences = root + "/data/Resources/Sequences/";
    bool ok = true;
    for (uint32_t i = 0; ok && i < 16; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "Frond%02u.TGA", i);
        ok = Write(sequences + "-Sea Weed/" + name, MakeTGA(Frond(i), 32, true, false));
    }
    for (uint32_t i = 0; ok && i < 8; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "Puff%02u.TGA", i);
        ok = Write(sequences + "-Smoke Puff/" + name, MakeTGA(Puff(i, 8), 32, true, false));
    }
    return ok;
}

// ---- The "Water" theme ----------------------------------------------------------------
// A deep-water backdrop, rocks in front of it, a frame of kelp and bubbles in
// front of everything, and the theme's creatures: fish both ways, plankton,
// drifting leaves, a vent that bubbles now and then and a school of minnows.

void MakeFolders(const std::string& path);

// Written with the line ends the game writes; straight (not black-blended) 8-bit alpha.
const char kAmbientProperties[] =
    "CSequence\r\n{\r\n\tFrames Per Second=%d\r\n\tBlit Type=Transparent Mask\r\n\tX Offset=0\r\n\tY Offset=0\r\n"
    "\tUse Every=1\r\n\tAlways Include Last Frame=0\r\n\tCenter Hot Spot=%d\r\n\tBlended With Black=0\r\n"
    "\tCrop Clor 0=0\r\n\tUse 8 Bit Alpha=1\r\n\tRun Length Encode=1\r\n\tDo Dither=1\r\n\tLoss Less 2=0\r\n"
    "\tJPEG Quality 2=80\r\n}\r\n";
const char kThemeFrameProperties[] =
    "CStandAloneFrame\r\n{\r\n\tRun Length Encode=%d\r\n\tRLE All Copy=0\r\n\tCrop Color 0=0\r\n\tDo Dither=1\r\n"
    "\tChange Bit Depth=1\r\n\tLoss Less 2=0\r\n\tJPEG Quality 2=80\r\n\tCenter Hot Spot=0\r\n"
    "\tBlended With Black=%d\r\n\tLoad Black Biased=0\r\n\tBlit Type=Transparent Mask\r\n}\r\n";

// A sequence's folder: its frames as run-length TGA files and its "Properties.txt".
bool WriteSequenceFolder(const std::string& folder, const std::vector<Picture>& frames, const char* properties) {
    MakeFolders(folder);
    bool ok = true;
    for (size_t i = 0; ok && i < frames.size(); ++i) {
        char name[32];
        snprintf(name, sizeof(name), "Frame%02u.TGA", unsigned(i));
        ok = Write(folder + name, MakeTGA(frames[i], 32, true, false));
    }
    return ok && Write(folder + "Properties.txt", Bytes(properties, properties + strlen(properties)));
}

bool WriteAmbientSequence(const std::string& folder, const std::vector<Picture>& frames, int fps, bool centred) {
    char properties[600];
    snprintf(properties, sizeof(properties), kAmbientProperties, fps, centred ? 1 : 0);
    return WriteSequenceFolder(folder, frames, properties);
}

bool WriteThemeFrame(const std::string& path, const Picture& picture, bool opaque) {
    char properties[600];
    snprintf(properties, sizeof(properties), kThemeFrameProperties, 1, opaque ? 1 : 0);
    return Write(path + ".TGA", MakeTGA(picture, 32, true, false)) &&
           Write(path + ".txt", Bytes(properties, properties + strlen(properties)));
}

// Over the pixel at (x, y): colour c with coverage a (0..1), straight alpha.
void Over(Picture* p, int x, int y, float b, float g, float r, float a) {
    if (x < 0 || y < 0 || uint32_t(x) >= p->width || uint32_t(y) >= p->height || a <= 0.0f)
        return;
    uint8_t* px = &p->bgra[(size_t(y) * p->width + uint32_t(x)) * 4];
    const float old = px[3] / 255.0f, out = a + old * (1.0f - a);
    const float mix[3] = {b, g, r};
    for (int i = 0; i < 3; ++i)
        px[i] = uint8_t(std::min(255.0f, (mix[i] * a + px[i] * old * (1.0f - a)) / out + 0.5f));
    px[3] = uint8_t(out * 255.0f + 0.5f);
}

// Deep water: a gradient from dark teal to ink with three shafts of light from
// the surface and a rippled sand floor in the gloom, dark enough that the ball
// and the ships stand out at least 3:1 on luminance; colours in steps so that
// rows run-length encode.
Picture WaterBackdrop() {
    Picture p = Blank(800, 600);
    for (uint32_t y = 0; y < 600; ++y)
        for (uint32_t x = 0; x < 800; ++x) {
            const float depth = float(y) / 600.0f;
            float r = 6.0f + 14.0f * (1.0f - depth), g = 28.0f + 52.0f * (1.0f - depth), b = 48.0f + 52.0f * (1.0f - depth);
            static const float kShafts[][2] = {{140.0f, 60.0f}, {380.0f, 90.0f}, {560.0f, 50.0f}};
            for (const auto& shaft : kShafts) {
                const float centre = shaft[0] + 0.35f * float(y), half = shaft[1] * (0.4f + depth);
                const float d = fabsf(float(x) - centre) / half;
                if (d < 1.0f) {
                    const float light = 16.0f * (1.0f - d) * (1.0f - depth);
                    r += light * 0.6f, g += light, b += light * 0.9f;
                }
            }
            const float floor = 540.0f + 10.0f * sinf(float(x) * 0.02f) + 5.0f * sinf(float(x) * 0.071f);
            if (float(y) > floor) {
                const float ripple = 0.5f + 0.5f * sinf(float(x) * 0.15f + float(y) * 0.6f);
                r = 40.0f + 12.0f * ripple, g = 36.0f + 10.0f * ripple, b = 26.0f + 6.0f * ripple;
            }
            const auto step = [](float v) { return uint8_t(std::min(255.0f, float(int(v) & ~3))); };
            Put(&p, x, y, step(b), step(g), step(r));
        }
    return p;
}

// Rocks standing on the floor left and right, their tops caught by light that
// shifts between the two frames.
std::vector<Picture> RockFrames() {
    std::vector<Picture> frames;
    struct CRock { float x, y, rx, ry; };
    static const CRock kRocks[] = {{40, 590, 70, 46}, {120, 596, 50, 30}, {560, 592, 64, 40}, {610, 598, 40, 24}};
    for (uint32_t f = 0; f < 2; ++f) {
        Picture p = Blank(800, 600);
        for (const CRock& rock : kRocks)
            for (int y = int(rock.y - rock.ry); y < 600; ++y)
                for (int x = int(rock.x - rock.rx); x <= int(rock.x + rock.rx); ++x) {
                    const float dx = (float(x) - rock.x) / rock.rx, dy = (float(y) - rock.y) / rock.ry;
                    const float d = dx * dx + dy * dy;
                    if (d >= 1.0f)
                        continue;
                    const float lit = std::max(0.0f, -dy) * (f ? 0.5f + 0.5f * dx : 0.5f - 0.5f * dx);
                    const float shade = 60.0f + 70.0f * lit;
                    Over(&p, x, y, shade * 0.9f, shade, shade * 0.8f, d > 0.9f ? (1.0f - d) * 10.0f : 1.0f);
                }
        frames.push_back(p);
    }
    return frames;
}

// In front of everything: a wall of dark rock with kelp clinging to it along
// the playfield's left edge, 26 pixels wide and fully opaque (a foreground
// image is copied, not blended), drawn at the screen's top-left corner.
Picture WaterForeground() {
    Picture p = Blank(26, 600);
    for (uint32_t y = 0; y < 600; ++y)
        for (uint32_t x = 0; x < 26; ++x) {
            const float grain = 0.5f + 0.25f * sinf(float(y) * 0.21f + float(x) * 0.9f) +
                                0.25f * sinf(float(y) * 0.047f - float(x) * 0.3f);
            float r = 34.0f + 26.0f * grain, g = 44.0f + 28.0f * grain, b = 52.0f + 26.0f * grain;
            const float edge = float(x) / 25.0f;                // lit from the open water on the right
            r += 30.0f * edge * edge, g += 36.0f * edge * edge, b += 34.0f * edge * edge;
            const float blade = fabsf(float(x) - (13.0f + 6.0f * sinf(float(y) * 0.035f)));
            if (blade < 2.5f && y > 200) {
                const float leaf = 1.0f - blade / 2.5f;
                r = r * (1.0f - leaf) + 30.0f * leaf, g = g * (1.0f - leaf) + 110.0f * leaf, b = b * (1.0f - leaf) + 40.0f * leaf;
            }
            Put(&p, x, y, uint8_t(b), uint8_t(g), uint8_t(r));
        }
    return p;
}

// A fish of 28 x 14 facing right (or left), its tail beating over four frames.
std::vector<Picture> FishFrames(bool left) {
    std::vector<Picture> frames;
    for (uint32_t f = 0; f < 4; ++f) {
        Picture p = Blank(28, 14);
        const float beat = sinf(float(f) * 1.5707964f) * 2.5f;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 28; ++x) {
                const int fx = left ? 27 - x : x;
                const float bx = (float(fx) - 15.0f) / 11.0f, by = (float(y) - 7.0f) / 5.0f;
                const bool body = bx * bx + by * by < 1.0f;
                const float tailY = float(y) - 7.0f - beat * (4.0f - float(fx)) / 4.0f;
                const bool tail = fx < 5 && fabsf(tailY) < float(5 - fx) * 1.2f + 1.0f;
                if (!body && !tail)
                    continue;
                const bool eye = (fx - 22) * (fx - 22) + (y - 6) * (y - 6) <= 1;
                const bool stripe = body && (fx == 11 || fx == 12 || fx == 17);
                if (eye)
                    Put(&p, uint32_t(x), uint32_t(y), 20, 20, 20);
                else if (stripe)
                    Put(&p, uint32_t(x), uint32_t(y), 230, 240, 250);
                else
                    Put(&p, uint32_t(x), uint32_t(y), uint8_t(30 + 6 * y), uint8_t(120 + 5 * (14 - y)), 250);
            }
        frames.push_back(p);
    }
    return frames;
}

// A speck of plankton that glows and dims.
std::vector<Picture> PlanktonFrames() {
    std::vector<Picture> frames;
    for (uint32_t f = 0; f < 4; ++f) {
        Picture p = Blank(7, 7);
        const float glow = 0.45f + 0.55f * sinf(float(f) * 0.7853982f + 0.3f);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                const float d = hypotf(float(x) - 3.0f, float(y) - 3.0f) / 3.5f;
                if (d < 1.0f)
                    Over(&p, x, y, 220, 255, 200, glow * (1.0f - d));
            }
        frames.push_back(p);
    }
    return frames;
}

// A drifting leaf turning end over end through eight frames.
std::vector<Picture> LeafFrames() {
    std::vector<Picture> frames;
    for (uint32_t f = 0; f < 8; ++f) {
        Picture p = Blank(14, 14);
        const float a = float(f) * 0.7853982f * 0.5f, ux = cosf(a), uy = sinf(a);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) {
                const float dx = float(x) - 6.5f, dy = float(y) - 6.5f;
                const float along = dx * ux + dy * uy, across = -dx * uy + dy * ux;
                const float d = along * along / 36.0f + across * across / 6.0f;
                if (d < 1.0f)
                    Over(&p, x, y, 30, 90.0f + 40.0f * (1.0f - d), 110, 0.9f);
            }
        frames.push_back(p);
    }
    return frames;
}

// A vent on the floor that lets out a rising string of bubbles: 24 x 96, the
// bubbles climbing over 16 frames (the hot spot is the top-left corner).
std::vector<Picture> VentFrames() {
    std::vector<Picture> frames;
    for (uint32_t f = 0; f < 16; ++f) {
        Picture p = Blank(24, 96);
        for (int y = 84; y < 96; ++y)                       // the vent's cone
            for (int x = 0; x < 24; ++x)
                if (fabsf(float(x) - 11.5f) < 3.0f + float(y - 84) * 0.7f)
                    Over(&p, x, y, 60, 70, 90, 1.0f);
        for (uint32_t b = 0; b < 4; ++b) {
            const int age = int(f) - int(b) * 3;
            if (age < 0 || age > 11)
                continue;
            const float cy = 82.0f - float(age) * 7.0f, cx = 11.5f + 3.0f * sinf(float(age) * 0.9f + float(b));
            const float r = 1.5f + float(age) * 0.2f;
            for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
                for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
                    const float d = hypotf(float(x) - cx, float(y) - cy) / r;
                    if (d < 1.0f)
                        Over(&p, x, y, 255, 245, 220, d > 0.55f ? 0.85f : 0.3f);
                }
        }
        frames.push_back(p);
    }
    return frames;
}

// A minnow of 14 x 14 turned to one of 36 directions (frame 0 faces +x, the
// next ones turn toward +y), drawn around the centre.
std::vector<Picture> MinnowFrames() {
    std::vector<Picture> frames;
    for (uint32_t f = 0; f < 36; ++f) {
        Picture p = Blank(14, 14);
        const float a = float(f) * 6.2831855f / 36.0f, ux = cosf(a), uy = sinf(a);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) {
                const float dx = float(x) - 6.5f, dy = float(y) - 6.5f;
                const float along = dx * ux + dy * uy, across = -dx * uy + dy * ux;
                const float body = along * along / 30.0f + across * across / 3.0f;
                const bool tail = along < -4.0f && along > -6.5f && fabsf(across) < (-4.0f - along) + 0.7f;
                if (body < 1.0f || tail)
                    Over(&p, x, y, 200, 205, 190, body < 1.0f ? 1.0f - 0.4f * body : 0.8f);
            }
        frames.push_back(p);
    }
    return frames;
}

// A clear evening: deep blue overhead paling towards a violet haze, the
// moon's glow to the upper right, moonlit clouds shaded underneath and two
// ridges of hills dark along the floor; dark enough that the ball and the
// ships stand out at least 3:1 on luminance; colours in steps so that rows
// run-length encode.
Picture SkyBackdrop() {
    const auto step = [](float v) { return uint8_t(std::min(255.0f, float(int(v) & ~3))); };
    Picture p = Blank(800, 600);
    for (uint32_t y = 0; y < 600; ++y)
        for (uint32_t x = 0; x < 800; ++x) {
            const float t = std::min(1.0f, float(y) / 520.0f);
            float r = 16.0f + 60.0f * t * t, g = 24.0f + 40.0f * t * t, b = 64.0f + 44.0f * t;
            const float dx = float(x) - 560.0f, dy = float(y) - 100.0f;
            const float moon = std::max(0.0f, 1.0f - sqrtf(dx * dx + dy * dy) / 220.0f);
            r += 40.0f * moon * moon, g += 44.0f * moon * moon, b += 52.0f * moon * moon;
            Put(&p, x, y, step(b), step(g), step(r));
        }
    // Each cloud a cluster of puffs: centre x, y, radius.
    struct CPuff { float x, y, r; };
    static const CPuff kPuffs[] = {
        {90, 150, 34},  {130, 132, 44}, {178, 146, 36}, {212, 160, 24},
        {330, 260, 26}, {362, 244, 36}, {402, 252, 30}, {436, 266, 20},
        {470, 96, 22},  {500, 84, 30},  {534, 92, 24},
        {150, 392, 22}, {180, 380, 30}, {214, 388, 26}, {244, 398, 16},
        {540, 360, 30}, {584, 342, 42}, {632, 356, 34}, {670, 372, 22},
        {700, 180, 26}, {736, 168, 34}, {772, 182, 24},
    };
    for (const CPuff& puff : kPuffs)
        for (int y = int(puff.y - puff.r) - 1; y <= int(puff.y + puff.r) + 1; ++y)
            for (int x = int(puff.x - puff.r) - 1; x <= int(puff.x + puff.r) + 1; ++x) {
                const float ddx = float(x) - puff.x, ddy = float(y) - puff.y;
                const float d = sqrtf(ddx * ddx + ddy * ddy) / puff.r;
                if (d >= 1.0f)
                    continue;
                const float below = std::max(0.0f, ddy / puff.r);          // grey underneath
                const float white = 112.0f - 40.0f * below * below;
                Over(&p, x, y, white + 16.0f, white, white - 6.0f - 10.0f * below,
                     std::min(1.0f, (1.0f - d) * 4.0f) * 0.9f);
            }
    for (uint32_t x = 0; x < 800; ++x) {
        const float far = 508.0f + 18.0f * sinf(float(x) * 0.011f + 0.7f) + 7.0f * sinf(float(x) * 0.043f);
        const float near = 548.0f + 14.0f * sinf(float(x) * 0.008f + 2.1f) + 5.0f * sinf(float(x) * 0.057f);
        for (uint32_t y = 0; y < 600; ++y) {
            if (float(y) > near) {
                const float shade = std::min(1.0f, (float(y) - near) / 40.0f);
                Put(&p, x, y, step(22.0f - 6.0f * shade), step(44.0f - 12.0f * shade), step(26.0f - 8.0f * shade));
            } else if (float(y) > far) {
                Put(&p, x, y, 44, 52, 40);
            }
        }
    }
    return p;
}

// The plain theme: a slate wall, darker towards its edges, with a faint
// diamond lattice; quiet behind bricks of any colour.
Picture SlateBackdrop() {
    Picture p = Blank(800, 600);
    for (uint32_t y = 0; y < 600; ++y)
        for (uint32_t x = 0; x < 800; ++x) {
            const float dx = (float(x) - 318.0f) / 420.0f, dy = (float(y) - 300.0f) / 360.0f;
            const float light = std::max(0.0f, 1.0f - 0.8f * (dx * dx + dy * dy));
            float r = 18.0f + 22.0f * light, g = 22.0f + 24.0f * light, b = 32.0f + 32.0f * light;
            if ((x + y) % 48 < 2 || (x + 48 * 16 - y) % 48 < 2)
                r += 8.0f, g += 9.0f, b += 12.0f;
            const auto step = [](float v) { return uint8_t(std::min(255.0f, float(int(v) & ~1))); };
            Put(&p, x, y, step(b), step(g), step(r));
        }
    return p;
}

// The backdrops of the sky and plain themes.
bool WriteThemeBackdrops(const std::string& root) {
    const std::string resources = root + "/data/Resources/";
    MakeFolders(resources + "Skies/");
    MakeFolders(resources + "Backgrounds/");
    return WriteThemeFrame(resources + "Skies/Blue Sky Backdrop", SkyBackdrop(), true) &&
           WriteThemeFrame(resources + "Backgrounds/Slate Backdrop", SlateBackdrop(), true);
}

bool WriteWaterTheme(const std::string& root) {
    const std::string water = root + "/data/Resources/Water/";
    MakeFolders(water);
    return WriteThemeFrame(water + "Deep Water Backdrop", WaterBackdrop(), true) &&
           WriteThemeFrame(water + "Deep Water Rock Wall", WaterForeground(), true) &&
           WriteAmbientSequence(water + "-Deep Water Rocks/", RockFrames(), 1, false) &&
           WriteAmbientSequence(water + "-Fish Left/", FishFrames(true), 8, true) &&
           WriteAmbientSequence(water + "-Fish Right/", FishFrames(false), 8, true) &&
           WriteAmbientSequence(water + "-Plankton/", PlanktonFrames(), 4, true) &&
           WriteAmbientSequence(water + "-Drifting Leaf/", LeafFrames(), 6, true) &&
           WriteAmbientSequence(water + "-Bubbling Vent/", VentFrames(), 12, false) &&
           WriteAmbientSequence(water + "-Minnow/", MinnowFrames(), 10, true);
}
const char kCapsuleProperties[] =
    "CSequence\r\n{\r\n\tFrames Per Second=12\r\n\tBlit Type=Transparent Mask\r\n\tX Offset=0\r\n\tY Offset=0\r\n"
    "\tUse Every=1\r\n\tAlways Include Last Frame=0\r\n\tCenter Hot Spot=1\r\n\tBlended With Black=1\r\n"
    "\tCrop Clor 0=1\r\n\tUse 8 Bit Alpha=0\r\n\tRun Length Encode=1\r\n\tDo Dither=1\r\n\tLoss Less 2=0\r\n"
    "\tJPEG Quality 2=80\r\n}\r\n";

// The falling power-up capsules: a pill in its karma's colour with the kind's
// letter from the pixel font, and a light band sweeping across it.
bool WriteCapsuleSequences(const std::string& root) {
    struct CCapsule { const char* name; char letter; uint8_t blue, green, red; };
    static const CCapsule capsules[] = {
        {"Slow", 'S', 60, 170, 60},          {"Fast", 'F', 60, 60, 200},      {"Split Ball", 'M', 60, 170, 60},
        {"Extra Ball", '+', 40, 200, 230},   {"Shrink", '<', 60, 60, 200},    {"Expand", '>', 60, 170, 60},
        {"Catcher", 'C', 60, 170, 60},       {"Normal Ball", 'N', 170, 120, 60}, {"Normal Ship", 'R', 170, 120, 60},
        {"Small Ball", 's', 60, 60, 200},    {"Big Gun", 'G', 60, 170, 60},   {"Bumper", 'B', 60, 170, 60},
        {"Bomb", '!', 40, 40, 40},           {"Fire Ball", '*', 40, 120, 230}, {"Ball Splitter", 'X', 170, 120, 60},
        {"Acid Ball", 'A', 60, 170, 60},     {"Rail Ball", 'I', 60, 170, 60}, {"Converter Ball", 'V', 60, 170, 60},
        {"Laser Ball", 'Z', 60, 170, 60},    {"Laser Sight", 'T', 60, 170, 60}, {"Bomb Ball", 'O', 60, 170, 60},
        {"Stinger Missiles", 'H', 60, 170, 60},
    };
    const uint32_t width = 28, height = 14, frames = 8;
    bool ok = true;
    for (const CCapsule& c : capsules)
        for (uint32_t f = 0; ok && f < frames; ++f) {
            Picture p = Blank(width, height);
            const float r = float(height) * 0.5f;
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x) {
                    // Inside the pill: the rectangle between two half discs.
                    const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                    const float nx = cx < r ? r : cx > float(width) - r ? float(width) - r : cx;
                    const float d = ((cx - nx) * (cx - nx) + (cy - r) * (cy - r)) / (r * r);
                    if (d > 1.0f)
                        continue;
                    // Lit from above, with the band passing over it frame by frame.
                    float light = 1.1f - 0.5f * (cy / float(height));
                    const float band = float(x) + float(y) * 0.5f - float(f) * 5.0f + 6.0f;
                    if (band >= 0.0f && band < 4.0f)
                        light += 0.5f;
                    const bool rim = d > 0.75f;
                    auto shade = [&](uint8_t v) {
                        const float s = float(v) * (rim ? 0.6f : light);
                        return uint8_t(s > 255.0f ? 255.0f : s);
                    };
                    Put(&p, x, y, shade(c.blue), shade(c.green), shade(c.red));
                }
            const uint8_t* glyph = kPixelFont[c.letter - 32];
            for (uint32_t row = 0; row < 7; ++row)
                for (uint32_t column = 0; column < 5; ++column)
                    if (glyph[row] & (0x10 >> column))
                        Put(&p, (width - 5) / 2 + column, (height - 7) / 2 + row, 255, 255, 255);
            char name[32];
            snprintf(name, sizeof(name), "/Frame%02u.TGA", f);
            const std::string folder = root + "/data/Resources/Capsules/-" + c.name;
            MakeFolders(folder + "/");
            ok = Write(folder + name, MakeTGA(p, 32, true, false));
            // The properties the game writes for a new sequence, so that loading it changes nothing.
            if (ok && f == 0)
                ok = Write(folder + "/Properties.txt", Bytes(kCapsuleProperties, kCapsuleProperties + strlen(kCapsuleProperties)));
        }
    return ok;
}

// The two splash screens of the slide show, 640 x 480: a dusk gradient row by
// row with flat bricks over it, so that the run-length TGA stays small.
Picture Splash(uint32_t variant) {
    Picture p;
    p.width = 640;
    p.height = 480;
    p.bgra.resize(size_t(p.width) * p.height * 4);
    static const uint8_t kBricks[4][3] = {{60, 70, 220}, {50, 180, 240}, {220, 160, 70}, {120, 200, 90}};
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = 0; x < p.width; ++x) {
            uint8_t* px = &p.bgra[(size_t(y) * p.width + x) * 4];
            px[0] = uint8_t(variant ? 40 + y / 4 : 90 + y / 6);
            px[1] = uint8_t(variant ? 20 + y / 8 : 30 + y / 10);
            px[2] = uint8_t(variant ? 60 + y / 5 : 20 + y / 12);
            px[3] = 255;
            // Rows of bricks, 64 x 24 with 4-pixel mortar, staggered.
            const uint32_t top = variant ? 300 : 80;
            if (y >= top && y < top + 4 * 28) {
                const uint32_t row = (y - top) / 28;
                const uint32_t shift = (row & 1) * 32 + variant * 16;
                const bool mortar = (y - top) % 28 >= 24 || (x + shift) % 68 >= 64;
                if (!mortar && x >= 32 && x < 608)
                    for (int c = 0; c < 3; ++c)
                        px[c] = kBricks[(row + variant + (x + shift) / 68) % 4][c];
            }
            // The ball.
            const int dx = int(x) - (variant ? 460 : 180), dy = int(y) - (variant ? 200 : 330);
            if (dx * dx + dy * dy < 18 * 18)
                px[0] = px[1] = px[2] = 235;
        }
    return p;
}

bool WriteSplashFrames(const std::string& root) {
    const std::string frames = root + "/data/Resources/Frames/";
    return Write(frames + "Splash 1.TGA", MakeTGA(Splash(0), 24, true, true)) &&
           Write(frames + "Splash 2.TGA", MakeTGA(Splash(1), 24, true, true));
}

// A brick of 40 x 22: a bevelled face in one colour, lit from the top left; a
// diagonal glint runs across it over the frames.
Picture Brick(uint8_t blue, uint8_t green, uint8_t red, uint32_t frame, uint32_t frames) {
    Picture p = Blank(40, 22);
    const uint32_t glint = frame * (40 + 22) / frames;
    for (uint32_t y = 0; y < 22; ++y)
        for (uint32_t x = 0; x < 40; ++x) {
            float light = 0.8f;
            if (x < 2 || y < 2)
                light = 1.15f;                          // the lit bevel
            else if (x >= 38 || y >= 20)
                light = 0.5f;                           // the shaded bevel
            if (x + y >= glint && x + y < glint + 4)
                light += 0.3f;
            auto shade = [light](uint8_t c) { const float v = float(c) * light; return uint8_t(v > 255.0f ? 255.0f : v); };
            Put(&p, x, y, shade(blue), shade(green), shade(red));
        }
    return p;
}

// The shredder: a dark steel brick with teeth along its top and bottom edges.
Picture Shredder(uint32_t frame) {
    Picture p = Brick(90, 90, 100, 0, 1);
    for (uint32_t x = 0; x < 40; ++x) {
        const bool tooth = (x + frame * 2) % 8 < 4;
        for (uint32_t y : {2u, 3u, 18u, 19u})
            if (tooth)
                Put(&p, x, y, 230, 230, 240);
    }
    return p;
}

// A ring of debris that grows and fades: a brick breaking.
Picture Pop(uint32_t frame) {
    const uint32_t size = 24 + 8 * frame;
    Picture p = Blank(size, size);
    const float centre = (float(size) - 1.0f) * 0.5f;
    const float inner = centre * 0.6f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = float(x) - centre, dy = float(y) - centre;
            const float d = dx * dx + dy * dy;
            if (d > centre * centre || d < inner * inner || (x / 3 + y / 3) % 2)
                continue;
            Put(&p, x, y, 80, uint8_t(200 - 30 * frame), 255, uint8_t(255 - 50 * frame));
        }
    return p;
}

// The "Large Folder" picture: a folder of 105 x 80 that stands in for a missing thumbnail.
Picture LargeFolder() {
    Picture p = Blank(105, 80);
    for (uint32_t y = 8; y < 76; ++y)
        for (uint32_t x = 6; x < 99; ++x) {
            const bool tab = y < 16 && (x < 14 || x > 44);
            if (tab)
                continue;
            const bool edge = x == 6 || x == 98 || y == 8 || y == 75 || (y == 16 && x > 44);
            if (edge)
                Put(&p, x, y, 20, 90, 150);
            else
                Put(&p, x, y, uint8_t(60 + y / 2), uint8_t(170 + y / 3), uint8_t(230 - y / 4));
        }
    return p;
}

// The "Parent Folder" picture: the large folder with a white arrow pointing up
// on its face, the image browser's way back to the folder above.
Picture ParentFolder() {
    Picture p = LargeFolder();
    for (uint32_t y = 26; y < 68; ++y)
        for (uint32_t x = 30; x < 76; ++x) {
            const int dx = int(x) - 52;                 // the arrow's axis at x 52
            const bool head = y < 48 && uint32_t(dx < 0 ? -dx : dx) <= (y - 26);   // widening downwards
            const bool shaft = y >= 48 && dx >= -6 && dx <= 6;
            if (!head && !shaft)
                continue;
            const bool rim = (head && uint32_t(dx < 0 ? -dx : dx) == (y - 26)) || (head && y == 47 && (dx < -6 || dx > 6)) ||
                             (shaft && (dx == -6 || dx == 6 || y == 67));
            if (rim)
                Put(&p, x, y, 20, 90, 150);
            else
                Put(&p, x, y, 250, 250, 245);
        }
    return p;
}

bool WriteBrickSequences(const std::string& root) {
    const std::string sequences = root + "/data/Resources/Sequences/";
    struct CBrickArt { const char* folder; uint8_t blue, green, red; };
    static const CBrickArt kBricks[] = {
        {"-Brick Red/", 60, 60, 220},
        {"-Brick Gold/", 40, 190, 240},
        {"-Brick Steel/", 170, 160, 150},
        {"-Brick Yellow/", 60, 230, 250},
    };
    bool ok = true;
    for (const CBrickArt& art : kBricks)
        for (uint32_t i = 0; ok && i < 4; ++i) {
            char name[32];
            snprintf(name, sizeof(name), "Frame%02u.TGA", i);
            ok = Write(sequences + art.folder + name, MakeTGA(Brick(art.blue, art.green, art.red, i, 4), 32, true, false));
        }
    for (uint32_t i = 0; ok && i < 4; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "Frame%02u.TGA", i);
        ok = Write(sequences + "-Shredder/" + name, MakeTGA(Shredder(i), 32, true, false)) &&
             Write(sequences + "-Brick Pop/" + name, MakeTGA(Pop(i), 32, true, false));
    }
    return ok && Write(root + "/data/Resources/Frames/Large Folder.TGA", MakeTGA(LargeFolder(), 32, true, true));
}

// ---- The player's ship ---------------------------------------------------------------
// Every ship part is drawn in a 40-pixel-high cell centred on the ship's
// position, so that the parts line up when their hot spots are centred: the
// shield's bar rides at the top (rows 4..11), the hull below it, the thruster
// flames at its lower corners.

// Written with the line ends the game writes, so loading them never re-saves them.
const char kShipPartProperties[] =
    "CSequence\r\n{\r\n\tFrames Per Second=%d\r\n\tBlit Type=Transparent Mask\r\n\tX Offset=0\r\n\tY Offset=0\r\n"
    "\tUse Every=1\r\n\tAlways Include Last Frame=0\r\n\tCenter Hot Spot=1\r\n\tBlended With Black=1\r\n"
    "\tCrop Clor 0=0\r\n\tUse 8 Bit Alpha=0\r\n\tRun Length Encode=1\r\n\tDo Dither=1\r\n\tLoss Less 2=0\r\n"
    "\tJPEG Quality 2=80\r\n}\r\n";

// Makes every missing folder of the path (which ends in "/").
void MakeFolders(const std::string& path) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
}

bool WriteSequence(const std::string& folder, const std::vector<Picture>& frames, int fps) {
    char properties[512];
    snprintf(properties, sizeof(properties), kShipPartProperties, fps);
    return WriteSequenceFolder(folder, frames, properties);
}

// The hull, banked from fully left (frame 0) to fully right: a dark keel with a
// cockpit that slides toward the side the ship leans to.
std::vector<Picture> HullFrames() {
    std::vector<Picture> frames;
    const uint32_t w = 64, h = 40, count = 9;
    for (uint32_t f = 0; f < count; ++f) {
        Picture p = Blank(w, h);
        const int lean = int(f) - int(count / 2);                   // -4 .. 4
        for (uint32_t y = 14; y < 34; ++y) {
            const int half = 26 - int(y - 14) / 2;                  // a wedge narrowing downwards
            for (int x = 32 - half; x < 32 + half; ++x) {
                const bool rim = x == 32 - half || x == 32 + half - 1 || y == 14 || y == 33;
                const int shade = 120 + lean * int(x - 32) / 2;
                Put(&p, uint32_t(x), y, rim ? 40 : uint8_t(shade + 60), rim ? 40 : uint8_t(shade / 2 + 40),
                    rim ? 60 : uint8_t(shade / 3 + 30));
            }
        }
        for (int dy = -3; dy <= 3; ++dy)                            // the cockpit
            for (int dx = -5; dx <= 5; ++dx)
                if (dx * dx * 9 + dy * dy * 25 <= 225)
                    Put(&p, uint32_t(32 + lean * 2 + dx), uint32_t(21 + dy), 250, 230, 120);
        frames.push_back(p);
    }
    return frames;
}

// A shield bar of the given half-width: a glowing blue rod whose highlight
// runs along it over four frames.
std::vector<Picture> ShieldFrames(uint32_t half) {
    std::vector<Picture> frames;
    const uint32_t w = 2 * half + 8, h = 40;
    for (uint32_t f = 0; f < 4; ++f) {
        Picture p = Blank(w, h);
        for (uint32_t y = 4; y < 12; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const int dx = int(x) - int(w / 2), dy = int(y) - 8;
                const float edge = float(dx * dx) / float((w / 2) * (w / 2)) + float(dy * dy) / 20.0f;
                if (edge > 1.0f)
                    continue;
                const bool glint = (x + w - f * w / 4) % w < w / 8;
                Put(&p, x, y, 255, glint ? 255 : uint8_t(170 - dy * 10), glint ? 230 : uint8_t(110 - dy * 8));
            }
        frames.push_back(p);
    }
    return frames;
}

// A thruster flame under one corner of the hull, flaring up and dying away.
std::vector<Picture> ThrustFrames(int side) {
    std::vector<Picture> frames;
    const uint32_t w = 64, h = 40;
    static const uint32_t kLength[] = {3, 6, 8, 7, 5, 3};
    for (uint32_t length : kLength) {
        Picture p = Blank(w, h);
        const int cx = 32 + side * 17;
        for (uint32_t y = 0; y < length; ++y)
            for (int dx = -2; dx <= 2; ++dx)
                if (uint32_t(dx * dx) * length <= (length - y) * 4)
                    Put(&p, uint32_t(cx + dx), 32 + y, uint8_t(60 + y * 10), uint8_t(200 - y * 18), 255);
        frames.push_back(p);
    }
    return frames;
}

// Gun barrels on both sides of the hull (frame = bank), with or without the top gun.
std::vector<Picture> GunFrames(bool top) {
    std::vector<Picture> frames;
    const uint32_t w = 80, h = 40;
    for (uint32_t f = 0; f < 9; ++f) {
        Picture p = Blank(w, h);
        const int lean = int(f) - 4;
        for (int side = -1; side <= 1; side += 2)
            for (uint32_t y = 14; y < 26; ++y)
                for (int dx = -2; dx <= 2; ++dx)
                    Put(&p, uint32_t(40 + side * 33 + dx + lean / 2), y, 150, 150, uint8_t(dx == 0 ? 220 : 170));
        if (top)
            for (uint32_t y = 8; y < 16; ++y)
                for (int dx = -1; dx <= 1; ++dx)
                    Put(&p, uint32_t(40 + dx + lean), y, 120, 200, 200);
        frames.push_back(p);
    }
    return frames;
}

// A laser bolt: a short bright streak.
std::vector<Picture> LaserShotFrames() {
    Picture p = Blank(4, 14);
    for (uint32_t y = 0; y < 14; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            Put(&p, x, y, uint8_t(x == 1 || x == 2 ? 255 : 120), 255, uint8_t(x == 1 || x == 2 ? 255 : 80));
    return {p};
}

bool WriteShipSequences(const std::string& root) {
    const std::string resources = root + "/data/Resources/";
    struct CShield { const char* folder; uint32_t half; };
    static const CShield shields[] = {
        {"-KZ Small Shield/", 15}, {"-KZ Small Shield 2/", 22}, {"-KZ Normal Shield/", 18},
        {"-KZ Long Shield/", 23}, {"-KZ Biggest Shield/", 35},
    };
    bool ok = WriteSequence(resources + "Ships/-Standard/", HullFrames(), 20);
    for (const CShield& shield : shields)
        ok = ok && WriteSequence(resources + shield.folder, ShieldFrames(shield.half), 12);
    return ok && WriteSequence(resources + "Player Parts/-Thrust Left/", ThrustFrames(-1), 30) &&
           WriteSequence(resources + "Player Parts/-Thrust Right/", ThrustFrames(1), 30) &&
           WriteSequence(resources + "-KZ Small Guns Recoil Left/", GunFrames(false), 20) &&
           WriteSequence(resources + "-KZ Small Guns/", GunFrames(true), 20) &&
           WriteSequence(resources + "Shots/-Laser/", LaserShotFrames(), 20);
}

// ---- The brick layers -----------------------------------------------------------------
// The plotter's four pieces are all drawn at the bar's centre (x 320) with
// their hot spots centred, so the gears sit at the two ends of their 640-wide
// frames; the carriage is drawn at its own place on the bar.

// A toothed wheel of the given radius turned by angle, centred at (cx, cy).
void DrawGear(Picture* p, float cx, float cy, float radius, float angle, uint8_t blue, uint8_t green, uint8_t red) {
    const int reach = int(radius) + 4;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = int(cx) + dx, y = int(cy) + dy;
            if (x < 0 || y < 0 || x >= int(p->width) || y >= int(p->height))
                continue;
            const float r = std::sqrt(float(dx * dx + dy * dy));
            const float a = std::atan2(float(dy), float(dx)) - angle;
            const bool tooth = std::cos(a * 8.0f) > 0.3f && r < radius + 3.5f;
            if (r >= radius && !tooth)
                continue;
            if (r < radius * 0.25f)
                Put(p, uint32_t(x), uint32_t(y), 40, 40, 50);                  // the axle
            else if (std::cos(a * 4.0f) > 0.85f && r < radius * 0.8f)
                Put(p, uint32_t(x), uint32_t(y), uint8_t(blue / 2), uint8_t(green / 2), uint8_t(red / 2));  // spokes
            else {
                const float light = 1.0f - 0.35f * r / (radius + 4.0f);
                Put(p, uint32_t(x), uint32_t(y), uint8_t(blue * light), uint8_t(green * light), uint8_t(red * light));
            }
        }
}

std::vector<Picture> GearFrames(uint32_t width, uint32_t height, float cx, float radius, uint8_t blue, uint8_t green,
                                uint8_t red) {
    std::vector<Picture> frames;
    const uint32_t count = 8;
    for (uint32_t f = 0; f < count; ++f) {
        Picture p = Blank(width, height);
        // One frame turns the wheel a sixty-fourth: eight frames move it a tooth.
        DrawGear(&p, cx, float(height) * 0.5f, radius, float(f) * 0.09817477f, blue, green, red);
        frames.push_back(p);
    }
    return frames;
}

// The bar between the gears: a steel girder with rivets.
Picture Girder() {
    Picture p = Blank(640, 40);
    for (uint32_t y = 16; y < 25; ++y)
        for (uint32_t x = 20; x < 620; ++x) {
            const bool rim = y == 16 || y == 24;
            const bool rivet = (x % 24 == 0) && y == 20;
            const uint8_t shade = uint8_t(150 + (y - 16) * 8);
            Put(&p, x, y, rim ? 70 : rivet ? 230 : shade, rim ? 70 : rivet ? 230 : uint8_t(shade - 20),
                rim ? 80 : rivet ? 230 : uint8_t(shade - 40));
        }
    return p;
}

// The carriage on the bar: a block whose plotting nozzle reaches down and
// glows as the frames go on (frame 0 folded up, the last frame plotting).
std::vector<Picture> CarriageFrames() {
    std::vector<Picture> frames;
    const uint32_t count = 8;
    for (uint32_t f = 0; f < count; ++f) {
        Picture p = Blank(48, 48);
        for (uint32_t y = 12; y < 28; ++y)
            for (uint32_t x = 8; x < 40; ++x) {
                const bool rim = x == 8 || x == 39 || y == 12 || y == 27;
                Put(&p, x, y, rim ? 30 : 60, rim ? 60 : uint8_t(120 + y), rim ? 90 : uint8_t(200 + y / 2));
            }
        const uint32_t nozzle = 2 + f * 2;
        for (uint32_t y = 28; y < 28 + nozzle; ++y)
            for (uint32_t x = 21; x < 27; ++x)
                Put(&p, x, y, 160, 160, 170);
        if (f + 1 == count)                                        // the spark of a plotted brick
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (dx * dx + dy * dy <= 9)
                        Put(&p, uint32_t(24 + dx), uint32_t(28 + nozzle + 2 + dy), 200, 255, 255);
        frames.push_back(p);
    }
    return frames;
}

// The arms' art is drawn from its top-left corner (no centred hot spot): the
// gear turns at (16, 40) and the arm's shoulder rides on it; each arm frame
// reaches out to a head whose place the coordinate list gives, the first half
// of the frames bent up (for the upper bricks), the second half bent down.
const uint32_t  kArmFrames      = 16;
const int       kArmShoulderX   = 16;
const int       kArmShoulderY   = 40;

void ArmHead(uint32_t frame, int* x, int* y) {
    const uint32_t half = kArmFrames / 2;
    const uint32_t step = frame % half;
    *x = 56 + int(step) * 580 / int(half - 1);
    *y = kArmShoulderY + (frame < half ? -24 : 24);
}

std::vector<Picture> ArmFrames() {
    std::vector<Picture> frames;
    for (uint32_t f = 0; f < kArmFrames; ++f) {
        Picture p = Blank(640, 80);
        int hx, hy;
        ArmHead(f, &hx, &hy);
        const float length = std::sqrt(float((hx - kArmShoulderX) * (hx - kArmShoulderX) +
                                             (hy - kArmShoulderY) * (hy - kArmShoulderY)));
        const float ux = float(hx - kArmShoulderX) / length, uy = float(hy - kArmShoulderY) / length;
        for (uint32_t y = 0; y < p.height; ++y)
            for (uint32_t x = 0; x < p.width; ++x) {
                const float dx = float(x) - float(kArmShoulderX), dy = float(y) - float(kArmShoulderY);
                const float along = dx * ux + dy * uy, across = std::fabs(-dx * uy + dy * ux);
                if (along < 0.0f || along > length || across > 3.5f)
                    continue;
                const bool stripe = int(along) % 30 < 15;
                Put(&p, x, y, stripe ? 60 : 40, stripe ? 170 : 120, stripe ? 230 : 200);
            }
        for (int dy = -5; dy <= 5; ++dy)                           // the claw holding the brick
            for (int dx = -5; dx <= 5; ++dx)
                if (dx * dx + dy * dy <= 25 && hx + dx >= 0 && hx + dx < 640)
                    Put(&p, uint32_t(hx + dx), uint32_t(hy + dy), 90, 90, 100);
        frames.push_back(p);
    }
    return frames;
}

// Written as the game writes them (dynamic properties first), so loading never re-saves them.
const char kBrickLayerProperties[] =
    "CSequence\r\n{\r\n%s\tFrames Per Second=%d\r\n\tBlit Type=Transparent Mask\r\n\tX Offset=0\r\n\tY Offset=0\r\n"
    "\tUse Every=1\r\n\tAlways Include Last Frame=0\r\n\tCenter Hot Spot=%d\r\n\tBlended With Black=1\r\n"
    "\tCrop Clor 0=0\r\n\tUse 8 Bit Alpha=0\r\n\tRun Length Encode=1\r\n\tDo Dither=1\r\n\tLoss Less 2=0\r\n"
    "\tJPEG Quality 2=80\r\n}\r\n";

bool WriteLayerSequence(const std::string& folder, const std::vector<Picture>& frames, int fps, bool centred,
                        const std::string& extra = std::string()) {
    char properties[4096];
    snprintf(properties, sizeof(properties), kBrickLayerProperties, extra.c_str(), fps, centred ? 1 : 0);
    return WriteSequenceFolder(folder, frames, properties);
}

bool WriteBrickLayerSequences(const std::string& root) {
    const std::string layer = root + "/data/Resources/Brick Layer/";
    std::string heads = "\tDynamic Properties=1\r\n\t{\r\n\t\tSequence of Coordinates=CSequenceOfCoordinates\r\n"
                        "\t\t{\r\n\t\t\tCoordinates=Array\r\n\t\t\t{\r\n";
    heads += "\t\t\t\tItem Count=" + std::to_string(kArmFrames) + "\r\n";
    for (uint32_t f = 0; f < kArmFrames; ++f) {
        int x, y;
        ArmHead(f, &x, &y);
        heads += "\t\t\t\tCoordinate=" + std::to_string(x) + "," + std::to_string(y) + "\r\n";
    }
    heads += "\t\t\t}\r\n\t\t}\r\n\t}\r\n";
    return WriteLayerSequence(layer + "-Left Gears/", GearFrames(640, 40, 20.0f, 14.0f, 80, 150, 210), 12, true) &&
           WriteLayerSequence(layer + "-Right Gears/", GearFrames(640, 40, 620.0f, 14.0f, 80, 150, 210), 12, true) &&
           WriteLayerSequence(layer + "-Bar/", {Girder()}, 12, true) &&
           WriteLayerSequence(layer + "-Carriage/", CarriageFrames(), 16, true) &&
           WriteLayerSequence(layer + "-Arm Gear/", GearFrames(48, 80, 16.0f, 12.0f, 70, 140, 200), 12, false) &&
           WriteLayerSequence(layer + "-Arm/", ArmFrames(), 12, false, heads);
}

// ---- The special balls, their effects and the stinger missile ------------------------

// A shaded ball of the colour (blue, green, red) whose highlight turns with the frame.
Picture TintedBall(uint32_t size, float highlightAngle, float blue, float green, float red) {
    Picture p = BallFrame(size, highlightAngle);
    for (size_t i = 0; i < p.bgra.size(); i += 4) {
        const float light = float(p.bgra[i + 2]) / 255.0f;     // the plain ball's red is its brightness
        p.bgra[i + 0] = uint8_t(std::min(255.0f, blue * light));
        p.bgra[i + 1] = uint8_t(std::min(255.0f, green * light));
        p.bgra[i + 2] = uint8_t(std::min(255.0f, red * light));
    }
    return p;
}

std::vector<Picture> BallArt(uint32_t size, uint32_t count, float blue, float green, float red) {
    std::vector<Picture> frames;
    for (uint32_t i = 0; i < count; ++i)
        frames.push_back(TintedBall(size, 6.283185f * float(i) / float(count), blue, green, red));
    return frames;
}

// A ring of the radius and width, its brightness 0..1, in a square frame of the size.
Picture Ring(uint32_t size, float radius, float width, float brightness, uint8_t blue, uint8_t green, uint8_t red) {
    Picture p = Blank(size, size);
    const float centre = (float(size) - 1.0f) * 0.5f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) - centre, float(y) - centre);
            const float edge = 1.0f - std::fabs(d - radius) / width;
            if (edge <= 0.0f)
                continue;
            Put(&p, x, y, blue, green, red, uint8_t(255.0f * std::min(1.0f, edge * brightness)));
        }
    return p;
}

// A bolt from the centre along the angle (y grows downwards), length and half-thickness in pixels.
Picture Bolt(uint32_t size, float angle, float length, float half, uint8_t blue, uint8_t green, uint8_t red) {
    Picture p = Blank(size, size);
    const float centre = (float(size) - 1.0f) * 0.5f;
    const float ux = std::cos(angle), uy = std::sin(angle);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = float(x) - centre, dy = float(y) - centre;
            const float along = dx * ux + dy * uy, across = std::fabs(-dx * uy + dy * ux);
            if (along < -length * 0.5f || along > length * 0.5f || across > half)
                continue;
            const float core = 1.0f - across / (half + 0.5f);
            Put(&p, x, y, uint8_t(blue * core + 255 * (1 - core) * 0.2f), uint8_t(green * core),
                uint8_t(std::min(255.0f, red * core + 80 * (1 - core))), uint8_t(255.0f * std::min(1.0f, core * 2.0f)));
        }
    return p;
}

// The acid's mask: opaque where the brick still stands, with a ragged hole
// that grows from the contact point until nothing is left; and the green rim
// of the hole drawn over it.
std::vector<Picture> AcidFrames(bool rim) {
    std::vector<Picture> frames;
    const uint32_t size = 96, count = 10;
    const float centre = (float(size) - 1.0f) * 0.5f;
    for (uint32_t f = 0; f < count; ++f) {
        Picture p = Blank(size, size);
        const float radius = 68.0f * float(f) / float(count - 1);
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x) {
                const float dx = float(x) - centre, dy = float(y) - centre;
                const float ragged = radius + 3.0f * std::sin(std::atan2(dy, dx) * 7.0f + float(f));
                const float d = std::hypot(dx, dy) - ragged;
                if (rim) {
                    if (std::fabs(d) < 3.0f && radius > 0.0f)
                        Put(&p, x, y, 40, 230, 120, uint8_t(255.0f * (1.0f - std::fabs(d) / 3.0f)));
                } else if (d > 0.0f) {
                    Put(&p, x, y, 255, 255, 255, uint8_t(std::min(255.0f, 255.0f * d / 2.0f)));
                }
            }
        frames.push_back(p);
    }
    return frames;
}

std::vector<Picture> RingFrames(uint32_t size, float radius, float width, uint32_t count, float low, uint8_t blue,
                                uint8_t green, uint8_t red) {
    std::vector<Picture> frames;
    for (uint32_t i = 0; i < count; ++i) {
        const float pulse = low + (1.0f - low) * 0.5f * (1.0f + std::cos(6.283185f * float(i) / float(count)));
        frames.push_back(Ring(size, radius, width, pulse, blue, green, red));
    }
    return frames;
}

// The bomb's blast: a fireball that swells, yellows and fades.
std::vector<Picture> BlastFrames() {
    std::vector<Picture> frames;
    const uint32_t count = 10;
    for (uint32_t i = 0; i < count; ++i) {
        const float t = float(i) / float(count - 1);
        Picture p = Disc(uint32_t(24 + 72 * t), uint8_t(40 + 60 * t), uint8_t(120 + 100 * t), 255);
        for (size_t k = 3; k < p.bgra.size(); k += 4)
            p.bgra[k] = uint8_t(float(p.bgra[k]) * (1.0f - 0.8f * t));
        frames.push_back(p);
    }
    return frames;
}

// Spokes of a wheel turned by the frame: the converter's overlay.
std::vector<Picture> ConverterFrames() {
    std::vector<Picture> frames;
    for (uint32_t i = 0; i < 8; ++i) {
        Picture p = Ring(26, 11.0f, 1.5f, 1.0f, 255, 220, 80);
        for (int spoke = 0; spoke < 3; ++spoke) {
            const Picture bolt = Bolt(26, 0.2617994f * float(i) + 2.094395f * float(spoke), 10.0f, 0.8f, 255, 240, 160);
            for (size_t k = 0; k < p.bgra.size(); k += 4)
                if (bolt.bgra[k + 3] > p.bgra[k + 3])
                    std::copy(bolt.bgra.begin() + long(k), bolt.bgra.begin() + long(k) + 4, p.bgra.begin() + long(k));
        }
        frames.push_back(p);
    }
    return frames;
}

// Frames of a shot turned all the way round: frame k of n points along the
// angle first + k * step (radians, y down).
std::vector<Picture> TurnedShot(uint32_t size, float first, float step, uint32_t count, float length, float half,
                                uint8_t blue, uint8_t green, uint8_t red) {
    std::vector<Picture> frames;
    for (uint32_t k = 0; k < count; ++k)
        frames.push_back(Bolt(size, first + step * float(k), length, half, blue, green, red));
    return frames;
}

bool WriteSpecialBallSequences(const std::string& root) {
    const std::string balls = root + "/data/Resources/Special Balls/";
    const float kTurn = 6.283185f;
    // The ball laser's shot shows frame position 1 - angle / 2pi: frame k of 16 points along (1 - k / 15) turns.
    return WriteSequence(balls + "-Acid Ball/", BallArt(18, 8, 90, 255, 120), 12) &&
           WriteSequence(balls + "-Acid Ball Small/", BallArt(6, 4, 90, 255, 120), 12) &&
           WriteSequence(balls + "-Fire Ball/", BallArt(18, 8, 60, 170, 255), 12) &&
           WriteSequence(balls + "-Fire Ball Small/", BallArt(6, 4, 60, 170, 255), 12) &&
           WriteSequence(balls + "-Rail Ball/", BallArt(18, 8, 255, 200, 170), 12) &&
           WriteSequence(balls + "-Rail Ball Small/", BallArt(6, 4, 255, 200, 170), 12) &&
           WriteSequence(balls + "-Laser Ball/", BallArt(18, 8, 120, 120, 255), 12) &&
           WriteSequence(balls + "-Laser Ball Small/", BallArt(6, 4, 120, 120, 255), 12) &&
           WriteSequence(balls + "-Acid Mask/", AcidFrames(false), 20) &&
           WriteSequence(balls + "-Acid Overlay/", AcidFrames(true), 20) &&
           WriteSequence(balls + "-Laser Ball Shot/", TurnedShot(16, kTurn, -kTurn / 15.0f, 16, 12, 1.2f, 160, 160, 255), 1) &&
           WriteSequence(balls + "-Bomb Idle/", RingFrames(26, 11.0f, 1.5f, 1, 0.35f, 80, 80, 200), 1) &&
           WriteSequence(balls + "-Bomb Charged/", RingFrames(26, 11.0f, 2.0f, 8, 0.4f, 60, 90, 255), 16) &&
           WriteSequence(balls + "-Bomb Blast/", BlastFrames(), 30) &&
           WriteSequence(balls + "-Bomb Charger/", RingFrames(14, 5.0f, 1.5f, 6, 0.3f, 90, 110, 255), 12) &&
           WriteSequence(balls + "-Converter/", ConverterFrames(), 16) &&
           WriteSequence(root + "/data/Resources/Shots/-Stinger Missile/",
                         TurnedShot(16, 0.0f, kTurn / 16.0f, 16, 11, 1.6f, 200, 230, 255), 1);
}

// ---- Script-only bricks ------------------------------------------------------------------
// Shown only in the level editor and in test games with markers shown: a
// crosshair in a ring for position markers, a diamond node for path polygons.

Picture MarkerFrame(uint32_t frame) {
    Picture p = Blank(24, 24);
    const float pulse = 8.5f + 1.5f * float(frame % 2);
    for (uint32_t y = 0; y < 24; ++y)
        for (uint32_t x = 0; x < 24; ++x) {
            const float dx = float(x) - 11.5f, dy = float(y) - 11.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool ring = std::fabs(r - pulse) < 1.0f;
            const bool cross = (std::fabs(dx) < 1.0f || std::fabs(dy) < 1.0f) && r < 11.0f;
            if (ring || cross)
                Put(&p, x, y, 60, 230, 255);
        }
    return p;
}

Picture PathNode(uint32_t frame) {
    Picture p = Blank(16, 16);
    const int rim = frame ? 9 : 11;                                 // the core swells and shrinks
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) {
            const int d = std::abs(int(x) * 2 - 15) + std::abs(int(y) * 2 - 15);
            if (d <= 15)
                Put(&p, x, y, 255, uint8_t(d > rim ? 255 : 200), uint8_t(d > rim ? 200 : 60));
        }
    return p;
}

bool WriteScriptBrickSequences(const std::string& root) {
    const std::string sequences = root + "/data/Resources/Sequences/";
    return WriteLayerSequence(sequences + "-Position Marker/", {MarkerFrame(0), MarkerFrame(1)}, 4, true) &&
           WriteLayerSequence(sequences + "-Path Node/", {PathNode(0), PathNode(1)}, 4, true);
}

// ---- The bricks that act on their neighbours, rings and starfish -----------------------

// A five-pointed star of radius r in a square of size, turned by angle (radians),
// orange with a darker rim and a light centre: pixels whose angle-dependent
// radius (the star's outline) reaches them are filled.
Picture Star(uint32_t size, float r, float angle, uint8_t blue, uint8_t green, uint8_t red) {
    Picture p = Blank(size, size);
    const float centre = (float(size) - 1.0f) * 0.5f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = float(x) - centre, dy = float(y) - centre;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The outline swings between the tips (r) and the valleys (0.45 r) five times a turn.
            const float a = std::atan2(dy, dx) - angle;
            const float reach = r * (0.45f + 0.55f * std::pow(0.5f + 0.5f * std::cos(5.0f * a), 2.0f));
            if (d > reach)
                continue;
            const float light = d < r * 0.25f ? 1.2f : d > reach - 1.5f ? 0.6f : 1.0f;
            auto shade = [light](uint8_t c) { const float v = float(c) * light; return uint8_t(v > 255.0f ? 255.0f : v); };
            Put(&p, x, y, shade(blue), shade(green), shade(red));
        }
    return p;
}

// A golden ring of 24 x 22 seen turning: its width shrinks and grows over the frames.
Picture Ring(uint32_t frame, uint32_t frames) {
    Picture p = Blank(24, 22);
    const float turn = std::fabs(std::cos(3.14159265f * float(frame) / float(frames)));
    const float rx = 1.0f + 10.0f * turn, ry = 10.0f;
    for (uint32_t y = 0; y < 22; ++y)
        for (uint32_t x = 0; x < 24; ++x) {
            const float dx = (float(x) - 11.5f) / rx, dy = (float(y) - 10.5f) / ry;
            const float d = dx * dx + dy * dy;
            const float inner = turn > 0.3f ? 0.45f : 0.0f;
            if (d > 1.0f || d < inner)
                continue;
            const uint8_t glow = uint8_t(180 + 70 * (1.0f - d));
            Put(&p, x, y, 40, uint8_t(glow * 0.85f), glow);
        }
    return p;
}

// A brick with a mark drawn over its face by the given rule.
template <class TMark>
Picture MarkedBrick(uint8_t blue, uint8_t green, uint8_t red, uint32_t frame, uint32_t frames, TMark mark) {
    Picture p = Brick(blue, green, red, frame, frames);
    for (uint32_t y = 3; y < 19; ++y)
        for (uint32_t x = 3; x < 37; ++x) {
            uint8_t b, g, r;
            if (mark(x, y, &b, &g, &r))
                Put(&p, x, y, b, g, r);
        }
    return p;
}

bool WriteChainBrickSequences(const std::string& root) {
    const std::string sequences = root + "/data/Resources/Sequences/";
    std::vector<Picture> ring, exploder, concussion, off, on, factory, busy, shutdown, overlay, splitter, splitting,
        goal, starfish;
    for (uint32_t i = 0; i < 8; ++i)
        ring.push_back(Ring(i, 8));
    for (uint32_t i = 0; i < 4; ++i) {
        // The exploder: a bomb whose fuse spark flickers.
        exploder.push_back(MarkedBrick(40, 40, 200, i, 4, [i](uint32_t x, uint32_t y, uint8_t* b, uint8_t* g, uint8_t* r) {
            const int dx = int(x) - 20, dy = int(y) - 12;
            if (dx * dx + dy * dy <= 30) { *b = *g = *r = 30; return true; }
            if (x >= 23 && x <= 25 && y >= 4 && y <= 6 && (i % 2 == 0 || x == 24)) { *b = 60; *g = 220; *r = 255; return true; }
            return false;
        }));
        // The concussion brick: rings spreading from its centre.
        concussion.push_back(MarkedBrick(200, 120, 60, i, 4, [i](uint32_t x, uint32_t y, uint8_t* b, uint8_t* g, uint8_t* r) {
            const int dx = int(x) - 20, dy = (int(y) - 11) * 2;
            const int d = int(std::sqrt(float(dx * dx + dy * dy)));
            if ((d + 4 - int(i) * 2) % 8 == 0) { *b = 255; *g = 230; *r = 200; return true; }
            return false;
        }));
        // The detonators: a lamp, dark red when off, bright green and pulsing when on.
        auto lamp = [](bool lit, uint32_t pulse) {
            return [lit, pulse](uint32_t x, uint32_t y, uint8_t* b, uint8_t* g, uint8_t* r) {
                const int dx = int(x) - 20, dy = int(y) - 11;
                if (dx * dx + dy * dy > 20)
                    return false;
                *b = 30;
                *g = lit ? uint8_t(180 + 20 * pulse) : 20;
                *r = lit ? 40 : 110;
                return true;
            };
        };
        off.push_back(MarkedBrick(110, 110, 110, i, 4, lamp(false, 0)));
        on.push_back(MarkedBrick(140, 140, 140, i, 4, lamp(true, i % 2)));
        // The factory: a door that stays shut, and opens and closes while it makes a brick.
        auto door = [](uint32_t open) {
            return [open](uint32_t x, uint32_t y, uint8_t* b, uint8_t* g, uint8_t* r) {
                if (y < 6 || x < 12 || x > 27)
                    return false;
                const bool gap = x >= 20 - open && x < 20 + open;
                *b = gap ? 20 : 60; *g = gap ? 20 : 90; *r = gap ? 20 : 110;
                return true;
            };
        };
        factory.push_back(MarkedBrick(120, 150, 170, i, 4, door(0)));
        busy.push_back(MarkedBrick(120, 150, 170, i, 4, door(i < 2 ? 3 * (i + 1) : 3 * (4 - i))));
        // The shutdown brick: yellow and black stripes.
        shutdown.push_back(MarkedBrick(30, 200, 240, i, 4, [](uint32_t x, uint32_t y, uint8_t* b, uint8_t* g, uint8_t* r) {
            if ((x + y) % 8 >= 4) { *b = *g = *r = 25; return true; }
            return false;
        }));
        // The change area's overlay: sparkles that move across it.
        Picture sparkle = Blank(40, 22);
        for (uint32_t k = 0; k < 6; ++k)
            Put(&sparkle, (k * 7 + i * 3) % 38 + 1, (k * 5 + i * 2) % 20 + 1, 255, 255, 255, 220);
        overlay.push_back(sparkle);
        // The splitter: a purple brick with a crack; the splitting animation widens the crack.
        splitter.push_back(MarkedBrick(170, 60, 130, i, 4, [](uint32_t x, uint32_t y, uint8_t* b, uint8_t* g, uint8_t* r) {
            if (x == 19 + (y % 3 == 0)) { *b = 60; *g = 20; *r = 50; return true; }
            return false;
        }));
        splitting.push_back(MarkedBrick(170, 60, 130, 0, 4, [i](uint32_t x, uint32_t, uint8_t* b, uint8_t* g, uint8_t* r) {
            if (x + 1 >= 20 - i && x <= 20 + i) { *b = 20; *g = 10; *r = 20; return true; }
            return false;
        }));
        // The starfish goal: sand with the outline of a star in its middle.
        goal.push_back(MarkedBrick(120, 190, 220, i, 4, [](uint32_t x, uint32_t y, uint8_t* b, uint8_t* g, uint8_t* r) {
            const float dx = float(x) - 19.5f, dy = float(y) - 10.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float reach = 7.5f * (0.45f + 0.55f * std::pow(0.5f + 0.5f * std::cos(5.0f * std::atan2(dy, dx)), 2.0f));
            if (std::fabs(d - reach) < 0.8f) { *b = 40; *g = 90; *r = 200; return true; }
            return false;
        }));
    }
    std::vector<Picture> overlayBall, overlaySmall;
    for (uint32_t i = 0; i < 8; ++i) {
        const float sway = 0.25f * std::sin(6.2831853f * float(i) / 8.0f);
        starfish.push_back(Star(20, 9.5f, sway, 60, 130, 250));
        overlayBall.push_back(Star(14, 6.5f, sway, 60, 150, 255));
        overlaySmall.push_back(Star(6, 2.9f, sway, 60, 150, 255));
    }
    return WriteSequence(sequences + "-Ring/", ring, 16) && WriteSequence(sequences + "-Exploder/", exploder, 8) &&
           WriteSequence(sequences + "-Concussion/", concussion, 8) &&
           WriteSequence(sequences + "-Detonator Off/", off, 4) && WriteSequence(sequences + "-Detonator On/", on, 8) &&
           WriteSequence(sequences + "-Factory/", factory, 4) && WriteSequence(sequences + "-Factory Busy/", busy, 12) &&
           WriteSequence(sequences + "-Factory Shutdown/", shutdown, 4) &&
           WriteSequence(sequences + "-Change Overlay/", overlay, 8) &&
           WriteSequence(sequences + "-Splitter/", splitter, 4) && WriteSequence(sequences + "-Splitting/", splitting, 12) &&
           WriteSequence(sequences + "-Starfish Goal/", goal, 4) && WriteSequence(sequences + "-Starfish1/", starfish, 8) &&
           WriteSequence(sequences + "-Starfish Ball Overlay/", overlayBall, 8) &&
           WriteSequence(sequences + "-Starfish overlay small/", overlaySmall, 8) &&
           Write(root + "/data/Resources/Frames/Completed Ring Game.TGA", MakeTGA(Backdrop(320, 200, 130), 24, true, true));
}

// ---- Mechanism bricks ------------------------------------------------------------------
// The bricks that make balls, steer them, move, carry armour, switch or hold a
// power-up: a face in the kind's colour (the common brick's, or a 22 x 22
// token) with the kind's motif drawn over it, animated over a few frames.

enum CMotif { kMotifBall, kMotifGrow, kMotifBubble, kMotifCage, kMotifChevrons, kMotifArrows, kMotifSwirl,
              kMotifFlash, kMotifPush, kMotifRails, kMotifSparks, kMotifPoles, kMotifPlate, kMotifCrack1,
              kMotifCrack2, kMotifLever, kMotifLeverIdle, kMotifStar };

// A filled disc of radius r at (cx, cy), blended over what is there.
void DiscAt(Picture* p, float cx, float cy, float r, uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha = 255) {
    for (uint32_t y = 0; y < p->height; ++y)
        for (uint32_t x = 0; x < p->width; ++x) {
            const float dx = float(x) - cx, dy = float(y) - cy;
            if (dx * dx + dy * dy <= r * r)
                Put(p, x, y, blue, green, red, alpha);
        }
}

Picture Token(uint8_t blue, uint8_t green, uint8_t red) {
    Picture p = Blank(22, 22);
    DiscAt(&p, 10.5f, 10.5f, 10.5f, blue, green, red);
    return p;
}

Picture MechanismFrame(CMotif motif, uint8_t blue, uint8_t green, uint8_t red, uint32_t frame, uint32_t frames) {
    const bool token = motif == kMotifBubble || motif == kMotifCage || motif == kMotifArrows || motif == kMotifSwirl ||
                       motif == kMotifFlash;
    Picture p = token ? Token(blue, green, red) : Brick(blue, green, red, frame, frames);
    const float t = float(frame) / float(frames);
    const float cx = (float(p.width) - 1.0f) * 0.5f, cy = (float(p.height) - 1.0f) * 0.5f;
    switch (motif) {
    case kMotifBall:    DiscAt(&p, cx, cy, 5.0f, 250, 230, 200); break;
    case kMotifGrow:    DiscAt(&p, cx, cy, 3.0f + 6.0f * t, 255, 255, 230); break;
    case kMotifBubble:  DiscAt(&p, cx, cy, 4.0f, 250, 230, 200); DiscAt(&p, cx - 4.0f, cy - 5.0f + t, 1.5f, 255, 255, 255); break;
    case kMotifCage:
        DiscAt(&p, cx, cy, 3.0f, 250, 230, 200);
        for (uint32_t y = 2; y < 20; ++y)
            for (uint32_t x = 3 + frame; x < 20; x += 5)
                Put(&p, x, y, 60, 60, 70);
        break;
    case kMotifChevrons:
        for (uint32_t x = 0; x < 40; ++x) {
            const uint32_t y = 6 + (x + frame * 3) % 10;
            Put(&p, x, y, 240, 240, 250);
        }
        break;
    case kMotifArrows:
        for (int i = 0; i < 3; ++i) {
            const int y0 = 16 - ((i * 6 + int(frame) * 2) % 16);
            for (int d = 0; d < 5; ++d) {
                Put(&p, uint32_t(10 - d), uint32_t(std::max(0, y0 + d)), 80, 255, 255);
                Put(&p, uint32_t(11 + d), uint32_t(std::max(0, y0 + d)), 80, 255, 255);
            }
        }
        break;
    case kMotifSwirl:
    case kMotifFlash:
        for (int i = 0; i < 24; ++i) {
            const float a = float(i) * 0.5f + t * 6.2831853f;
            const float r = 1.0f + float(i) * 0.38f;
            const int x = int(cx + r * std::cos(a)), y = int(cy + r * std::sin(a));
            if (x >= 0 && y >= 0 && x < 22 && y < 22)
                Put(&p, uint32_t(x), uint32_t(y), 255, 255, 255);
        }
        if (motif == kMotifFlash)
            DiscAt(&p, cx, cy, 10.0f * (1.0f - t), 255, 255, 255, uint8_t(200.0f * (1.0f - t)));
        break;
    case kMotifPush:
        for (uint32_t x = 8; x < 32; ++x)
            Put(&p, x, 10, 30, 30, 30), Put(&p, x, 11, 30, 30, 30);
        for (uint32_t d = 0; d < 5; ++d)
            Put(&p, 31 - d, 10 - d - 1, 30, 30, 30), Put(&p, 31 - d, 11 + d + 1, 30, 30, 30);
        break;
    case kMotifRails:
    case kMotifSparks:
        for (uint32_t x = 0; x < 40; ++x)
            Put(&p, x, 6, 40, 40, 40), Put(&p, x, 15, 40, 40, 40);
        for (uint32_t x = (frame * 3) % 6; x < 40; x += 6)
            for (uint32_t y = 6; y <= 15; ++y)
                Put(&p, x, y, 90, 60, 40);
        if (motif == kMotifSparks)
            DiscAt(&p, float((frame * 11) % 40), 11.0f, 2.5f, 80, 220, 255);
        break;
    case kMotifPoles:
        for (uint32_t y = 4; y < 18; ++y)
            for (uint32_t x = 4; x < 18; ++x) {
                Put(&p, x, y, 60, 60, 220);
                Put(&p, x + 18, y, 220, 80, 60);
            }
        DiscAt(&p, cx, cy, 2.0f + 2.0f * t, 255, 255, 255);
        break;
    case kMotifPlate:
        for (uint32_t x = 0; x < 40; ++x)
            for (uint32_t y = 0; y < 5; ++y)
                Put(&p, x, y, 200, 200, 210);
        for (uint32_t x = 3; x < 40; x += 8)
            Put(&p, x, 2, 90, 90, 90);
        break;
    case kMotifCrack1:
    case kMotifCrack2:
        for (uint32_t i = 0; i < 18; ++i) {
            Put(&p, 8 + i, 4 + (i * 7) % 14, 20, 20, 20);
            if (motif == kMotifCrack2)
                Put(&p, 30 - i, 3 + (i * 5) % 16, 20, 20, 20);
        }
        break;
    case kMotifLever:
    case kMotifLeverIdle: {
        // At rest the lever leans left and its lamp blinks; switching, it swings across.
        const float a = motif == kMotifLeverIdle ? -0.8f : -0.8f + 1.6f * t;
        if (motif == kMotifLeverIdle)
            DiscAt(&p, 33.0f, 6.0f, 2.0f, 30, 30, frame % 2 ? 90 : 250);
        for (int i = 0; i < 9; ++i)
            Put(&p, uint32_t(20.0f + float(i) * std::sin(a)), uint32_t(18.0f - float(i) * std::cos(a)), 240, 240, 250);
        DiscAt(&p, 20.0f, 18.0f, 2.0f, 40, 40, 200);
        break;
    }
    case kMotifStar:
        for (int i = -6; i <= 6; ++i) {
            Put(&p, uint32_t(20 + i), 11, 80, 255, 255);
            Put(&p, 20, uint32_t(11 + i / 2), 80, 255, 255);
        }
        DiscAt(&p, 20.0f, 11.0f, 2.0f + t * 2.0f, 255, 255, 255);
        break;
    }
    return p;
}

bool WriteMechanismBrickSequences(const std::string& root) {
    const std::string sequences = root + "/data/Resources/Sequences/";
    struct CArt { const char* folder; CMotif motif; uint8_t blue, green, red; uint32_t frames; int fps; };
    static const CArt kArt[] = {
        {"-Ball Factory/", kMotifBall, 150, 120, 90, 4, 8},
        {"-Ball Factory Generate/", kMotifGrow, 150, 120, 90, 6, 20},
        {"-Floating Ball/", kMotifBubble, 230, 190, 140, 4, 6},
        {"-Trapped Ball/", kMotifCage, 120, 160, 200, 2, 4},
        {"-Ball Deflector/", kMotifChevrons, 170, 160, 150, 4, 10},
        {"-Speed Changer/", kMotifArrows, 40, 140, 40, 4, 12},
        {"-Teleporter Entrance/", kMotifSwirl, 200, 60, 150, 6, 12},
        {"-Teleporter Exit/", kMotifSwirl, 90, 190, 60, 6, 12},
        {"-Teleporter Flash/", kMotifFlash, 90, 190, 60, 5, 20},
        {"-Nudge/", kMotifPush, 60, 200, 230, 4, 8},
        {"-Rail/", kMotifRails, 80, 120, 160, 4, 8},
        {"-Rail Moving/", kMotifSparks, 80, 120, 160, 4, 16},
        {"-Magnet/", kMotifPoles, 120, 120, 120, 2, 4},
        {"-Magnet On/", kMotifPoles, 160, 200, 220, 4, 12},
        {"-Magnet Attract/", kMotifPoles, 60, 220, 60, 4, 16},
        {"-Magnet Repel/", kMotifPoles, 60, 60, 230, 4, 16},
        {"-Armoured/", kMotifPlate, 150, 110, 70, 4, 8},
        {"-Armoured Cracked 1/", kMotifCrack1, 150, 110, 70, 4, 8},
        {"-Armoured Cracked 1 B/", kMotifCrack2, 130, 100, 80, 4, 8},
        {"-Armoured Cracked 2/", kMotifCrack2, 150, 110, 70, 4, 8},
        {"-Switch/", kMotifLeverIdle, 100, 100, 110, 2, 2},
        {"-Switch Switching/", kMotifLever, 100, 100, 110, 6, 15},
        {"-Power-Up Brick/", kMotifStar, 200, 100, 160, 4, 8},
        {"-Power-Up Brick Yellow/", kMotifStar, 40, 200, 240, 4, 8},     // what a change area turns bricks into
    };
    bool ok = true;
    for (const CArt& art : kArt) {
        std::vector<Picture> frames;
        for (uint32_t i = 0; i < art.frames; ++i)
            frames.push_back(MechanismFrame(art.motif, art.blue, art.green, art.red, i, art.frames));
        ok = ok && WriteLayerSequence(sequences + art.folder, frames, art.fps, true);
    }
    return ok;
}

// The underwater sparks the playfield throws in water themes: pale specks and
// bigger bubbles that fade as they rise; and "Default Player Ship", the art a
// new player's ship names, which is the standard hull.
bool WriteUnderwaterSparksAndDefaultShip(const std::string& root) {
    const std::string resources = root + "/data/Resources/";
    std::vector<Picture> specks, bubbles;
    for (uint32_t i = 0; i < 4; ++i)
        specks.push_back(Disc(3 + i, 255, uint8_t(200 - 20 * i), uint8_t(150 - 25 * i)));
    for (uint32_t i = 0; i < 6; ++i)
        bubbles.push_back(Ring(6 + 2 * i, 2.0f + float(i), 1.5f, 1.0f - 0.12f * float(i), 255, 190, 110));
    return WriteAmbientSequence(resources + "-UnderwaterBlueSmall/", specks, 20, true) &&
           WriteAmbientSequence(resources + "-UnderwaterBlueParticle/", bubbles, 20, true) &&
           WriteSequence(resources + "-Default Player Ship/", HullFrames(), 20);
}

// The ships a player may choose, each a hull of its own paint banked from
// fully left to fully right as the standard hull is: the keel's colours, a
// stripe along it and the cockpit's glass, all blue, green, red. A livery
// adds its own marks over the paint.
enum CShipLivery {
    kLiveryPlain,
    kLiveryRacing,          // a lower hull of its own, the stripe chequered, a number roundel
    kLiveryChevrons,        // chevrons of the stripe's colour pointing forward along both wings
};

struct CShipPaint {
    const char* folder;
    uint8_t body[3], stripe[3], cockpit[3];
    CShipLivery livery;
    uint8_t lower[3];       // below the stripe, for the racing livery
    char number;            // the roundel's figure, for the racing livery
};

std::vector<Picture> PaintedHullFrames(const CShipPaint& paint) {
    std::vector<Picture> frames;
    const uint32_t w = 64, h = 40, count = 9;
    for (uint32_t f = 0; f < count; ++f) {
        Picture p = Blank(w, h);
        const int lean = int(f) - int(count / 2);                   // -4 .. 4
        for (uint32_t y = 14; y < 34; ++y) {
            const int half = 26 - int(y - 14) / 2;
            for (int x = 32 - half; x < 32 + half; ++x) {
                const bool rim = x == 32 - half || x == 32 + half - 1 || y == 14 || y == 33;
                const bool stripe = y >= 25 && y <= 27;
                const uint8_t* c = stripe ? paint.stripe : paint.body;
                if (paint.livery == kLiveryRacing && y > 27)
                    c = paint.lower;
                else if (paint.livery == kLiveryRacing && stripe && (x / 3 + int(y)) % 2)
                    c = paint.lower;                                // the chequer's dark squares
                else if (paint.livery == kLiveryChevrons && y < 25) {
                    // A chevron on each wing, its point towards the top.
                    const int wing = std::abs(x - 32), arm = std::abs(wing - 16);
                    if (arm <= 6 && int(y) >= 16 + arm && int(y) <= 17 + arm)
                        c = paint.stripe;
                }
                const int light = 100 + lean * int(x - 32) / 3 - int(y - 14) * 2;   // lit from the side leant to
                auto shade = [light](uint8_t v) { return uint8_t(std::min(255, int(v) * light / 100)); };
                if (rim)
                    Put(&p, uint32_t(x), y, 30, 30, 40);
                else
                    Put(&p, uint32_t(x), y, shade(c[0]), shade(c[1]), shade(c[2]));
            }
        }
        if (paint.livery == kLiveryRacing) {
            // The roundel on the left wing: a disc of the lower hull's colour
            // with the figure of the pixel font in the body's colour.
            const int cx = 14, cy = 20;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx)
                    if (dx * dx + dy * dy <= 20)
                        Put(&p, uint32_t(cx + dx), uint32_t(cy + dy), paint.lower[0], paint.lower[1], paint.lower[2]);
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (kPixelFont[paint.number - 32][row] & (0x10 >> column))
                        Put(&p, uint32_t(cx - 2 + column), uint32_t(cy - 3 + row), paint.body[0], paint.body[1],
                            paint.body[2]);
        }
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -5; dx <= 5; ++dx)
                if (dx * dx * 9 + dy * dy * 25 <= 225) {
                    const bool glint = dx < -1 && dy < 0;
                    Put(&p, uint32_t(32 + lean * 2 + dx), uint32_t(21 + dy), glint ? 255 : paint.cockpit[0],
                        glint ? 255 : paint.cockpit[1], glint ? 255 : paint.cockpit[2]);
                }
        frames.push_back(p);
    }
    return frames;
}

bool WriteSelectablePlayerShips(const std::string& root) {
    static const CShipPaint kShips[] = {
        {"-Silver Player Ship/", {200, 195, 190}, {120, 115, 110}, {240, 200, 120}, kLiveryPlain, {}, 0},
        {"-Blue Stripe Player Ship/", {225, 225, 225}, {210, 90, 20}, {250, 170, 60}, kLiveryPlain, {}, 0},
        {"-Purple and Yellow Player Ship/", {150, 40, 120}, {30, 220, 250}, {120, 240, 250}, kLiveryPlain, {}, 0},
        {"-Black and White Player Ship/", {240, 240, 236}, {240, 240, 236}, {60, 60, 230}, kLiveryRacing,
         {52, 44, 40}, '8'},
        {"-Emerald Player Ship/", {70, 150, 30}, {60, 200, 245}, {70, 110, 250}, kLiveryChevrons, {}, 0},
    };
    bool ok = true;
    for (const CShipPaint& ship : kShips)
        ok = ok && WriteSequence(root + "/data/Resources/Selectable Player Ships/" + ship.folder,
                                 PaintedHullFrames(ship), 20);
    return ok;
}

// The company splash shown at start-up, 480 x 270: the Brixelon mark (a
// pyramid of bevelled bricks with the ball leaving it) over the name built of
// little bricks, on a night-blue ground in bands so that rows run-length
// encode. Its overlay set adds the line below the name.
Picture CompanyLogo() {
    const uint32_t width = 480, height = 270;
    Picture p = Blank(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t band = y / 18;
        for (uint32_t x = 0; x < width; ++x)
            Put(&p, x, y, uint8_t(70 - band * 3), uint8_t(28 - band), uint8_t(18 - band));
    }
    // A bevelled block: light on its top and left, shade on its bottom and right.
    auto block = [&](int left, int top, int w, int h, int bevel, const uint8_t* bgr) {
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x) {
                const int fromLeft = x - left, fromTop = y - top;
                const int nearest = std::min(std::min(fromLeft, fromTop), std::min(left + w - 1 - x, top + h - 1 - y));
                float k = 1.0f;
                if (nearest < bevel)
                    k = (nearest == fromTop || nearest == fromLeft) ? 1.35f : 0.6f;
                Put(&p, uint32_t(x), uint32_t(y), uint8_t(std::min(255.0f, bgr[0] * k)),
                    uint8_t(std::min(255.0f, bgr[1] * k)), uint8_t(std::min(255.0f, bgr[2] * k)));
            }
    };
    // The mark: three rows of bricks, one, two and three wide.
    static const uint8_t kBricks[3][3] = {{70, 80, 215}, {50, 170, 235}, {205, 150, 60}};
    const int brickW = 56, brickH = 22, gap = 4, markTop = 26;
    for (int row = 0; row < 3; ++row) {
        const int count = row + 1;
        const int rowWidth = count * brickW + (count - 1) * gap;
        for (int i = 0; i < count; ++i)
            block(int(width) / 2 - rowWidth / 2 + i * (brickW + gap), markTop + row * (brickH + gap), brickW, brickH, 3,
                  kBricks[(row + i) % 3]);
    }
    // The ball flying off the bricks up to the right, with a fading trail.
    const float ballX = 360.0f, ballY = 24.0f;
    for (int t = 5; t >= 0; --t) {
        const float cx = ballX - float(t) * 14.0f, cy = ballY + float(t * t) * 0.5f + float(t) * 3.0f;
        const float radius = 10.0f - float(t) * 1.1f;
        const float alpha = t ? 0.55f - float(t) * 0.08f : 1.0f;
        for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
            for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x) {
                const float d = std::sqrt((float(x) - cx) * (float(x) - cx) + (float(y) - cy) * (float(y) - cy));
                const float cover = std::max(0.0f, std::min(1.0f, radius - d + 0.5f));
                const float shine = std::max(0.0f, 1.0f - d / radius) * 30.0f;
                Over(&p, x, y, 225.0f + shine * 0.8f, 235.0f + shine * 0.6f, 240.0f, cover * alpha);
            }
    }
    // The name: each dot of the pixel font's capitals a bevelled 6 x 6 brick.
    const char* name = "BRIXELON";
    const int dot = 7, letters = int(strlen(name));
    const int nameWidth = letters * 6 * dot - dot;
    const int nameLeft = int(width) / 2 - nameWidth / 2, nameTop = 132;
    static const uint8_t kGold[3] = {60, 190, 245};
    for (int k = 0; k < letters; ++k)
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (kPixelFont[name[k] - 32][row] & (0x10 >> column))
                    block(nameLeft + (k * 6 + column) * dot, nameTop + row * dot, dot - 1, dot - 1, 1, kGold);
    // A thin rule under the name, where the overlay's line sits below.
    for (int x = nameLeft; x < nameLeft + nameWidth; ++x)
        Put(&p, uint32_t(x), uint32_t(nameTop + 7 * dot + 10), 120, 150, 170);
    return p;
}

// Written as the game writes them, lines ending in CR LF, so that loading
// them changes nothing.
const char kCompanyLogoProperties[] =
    "CStandAloneFrame\r\n{\r\n\tRun Length Encode=0\r\n\tRLE All Copy=0\r\n\tCrop Color 0=0\r\n\tDo Dither=1\r\n"
    "\tChange Bit Depth=1\r\n\tLoss Less 2=1\r\n\tJPEG Quality 2=80\r\n\tCenter Hot Spot=0\r\n\tBlended With Black=1\r\n"
    "\tLoad Black Biased=0\r\n\tBlit Type=Transparent Mask\r\n}\r\n";

const char kCompanyLogoOverlay[] =
    "CFrameOverlayOptions\r\n{\r\n\tText Font=Fonts/Medium\r\n\tFrame To Preview On=Frames/CompanyLogo\r\n"
    "\tText Overlays=Array\r\n\t{\r\n\t\tArray Item=CFrameOverlayTextOverlay\r\n\t\t{\r\n"
    "\t\t\tText String=BREAK EVERY BRICK\r\n\t\t\tText Font=Fonts/Medium\r\n\t\t\tText Bounds Left=40,212\r\n"
    "\t\t\tText Bounds Width=400\r\n\t\t\tPixels Between Lines=2\r\n\t\t\tJustification=Justify Center\r\n\t\t}\r\n\t}\r\n}\r\n";

// The start-up splash: its frame with the options it is built with, and the
// overlay set of the same name.
bool WriteCompanyLogo(const std::string& root) {
    const std::string frames = root + "/data/Resources/Frames/";
    const std::string overlays = root + "/data/Resources/Overlays/";
    MakeFolders(frames);
    MakeFolders(overlays);
    return Write(frames + "CompanyLogo.TGA", MakeTGA(CompanyLogo(), 24, true, true)) &&
           Write(frames + "CompanyLogo.txt",
                 Bytes(kCompanyLogoProperties, kCompanyLogoProperties + strlen(kCompanyLogoProperties))) &&
           Write(overlays + "CompanyLogo.FOO", Bytes(kCompanyLogoOverlay, kCompanyLogoOverlay + strlen(kCompanyLogoOverlay)));
}

// ---- Mouse cursors ----------------------------------------------------------------------------------
// The standard cursors of the window toolkit, white with a black rim: the
// arrow (its tip the hot spot), the text beam, the set and move arrows, the
// resize diagonals and the page arrows (their centres the hot spots). The
// "Moving" and "Resizing" forms, shown while a drag runs, are filled amber.

struct CursorPoint {
    float x, y;
};
typedef std::vector<CursorPoint> CursorPolygon;

bool InsideCursorPolygon(const CursorPolygon& polygon, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const CursorPoint& a = polygon[i];
        const CursorPoint& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

CursorPolygon CursorRect(float left, float top, float right, float bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// A double arrow along x through (cx, cy), half as long as given.
CursorPolygon CursorDoubleArrow(float cx, float cy, float half, float shaft, float head) {
    return {{cx - half, cy}, {cx - half + head, cy - head}, {cx - half + head, cy - shaft},
            {cx + half - head, cy - shaft}, {cx + half - head, cy - head}, {cx + half, cy},
            {cx + half - head, cy + head}, {cx + half - head, cy + shaft}, {cx - half + head, cy + shaft},
            {cx - half + head, cy + head}};
}

CursorPolygon TurnCursorPolygon(const CursorPolygon& polygon, float cx, float cy, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    CursorPolygon turned;
    for (const CursorPoint& p : polygon)
        turned.push_back({cx + (p.x - cx) * c - (p.y - cy) * s, cy + (p.x - cx) * s + (p.y - cy) * c});
    return turned;
}

// The union of the polygons, 4 x 4 samples a pixel, with a one-pixel black rim round it.
Picture CursorPicture(uint32_t size, const std::vector<CursorPolygon>& shape, bool filledAmber) {
    std::vector<float> cover(size_t(size) * size, 0.0f);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float px = float(x) + (float(sx) + 0.5f) / 4.0f;
                    const float py = float(y) + (float(sy) + 0.5f) / 4.0f;
                    for (const CursorPolygon& polygon : shape)
                        if (InsideCursorPolygon(polygon, px, py)) {
                            ++hits;
                            break;
                        }
                }
            cover[size_t(y) * size + x] = float(hits) / 16.0f;
        }
    Picture p = Blank(size, size);
    const float fill[3] = {filledAmber ? 40.0f : 255.0f, filledAmber ? 190.0f : 255.0f, 255.0f};  // blue, green, red
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            float rim = 0.0f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = int(x) + dx;
                    const int ny = int(y) + dy;
                    if (nx >= 0 && ny >= 0 && nx < int(size) && ny < int(size))
                        rim = std::max(rim, cover[size_t(ny) * size + size_t(nx)]);
                }
            if (rim <= 0.0f)
                continue;
            const float inner = cover[size_t(y) * size + x] / rim;   // the share of the fill in the covered pixel
            Put(&p, x, y, uint8_t(fill[0] * inner + 0.5f), uint8_t(fill[1] * inner + 0.5f),
                uint8_t(fill[2] * inner + 0.5f), uint8_t(rim * 255.0f + 0.5f));
        }
    return p;
}

bool WriteCursor(const std::string& root, const char* name, const Picture& picture, bool centred, int x, int y) {
    char properties[700];
    snprintf(properties, sizeof(properties),
             "CSequence\r\n{\r\n\tFrames Per Second=1\r\n\tBlit Type=Transparent Mask\r\n\tX Offset=%d\r\n"
             "\tY Offset=%d\r\n\tUse Every=1\r\n\tAlways Include Last Frame=0\r\n\tCenter Hot Spot=%d\r\n"
             "\tBlended With Black=0\r\n\tCrop Clor 0=0\r\n\tUse 8 Bit Alpha=1\r\n\tRun Length Encode=1\r\n"
             "\tDo Dither=1\r\n\tLoss Less 2=0\r\n\tJPEG Quality 2=80\r\n}\r\n",
             x, y, centred ? 1 : 0);
    return WriteSequenceFolder(root + "/data/Resources/Sequences/-" + name + "/", {picture}, properties);
}

bool WriteCursorSequences(const std::string& root) {
    const uint32_t s = 25;                              // every centred cursor is 25 x 25, its centre at 12
    const float c = 12.5f;
    const CursorPolygon arrow = {{1, 1}, {1, 17}, {5, 13}, {8, 19.5f}, {10.5f, 18.5f}, {7.5f, 12}, {12.5f, 12}};
    const CursorPolygon across = CursorDoubleArrow(c, c, 10, 1.5f, 4.5f);
    const CursorPolygon upDown = TurnCursorPolygon(across, c, c, 90);
    const CursorPolygon shortAcross = CursorDoubleArrow(c, c, 7, 1.2f, 3.5f);
    const CursorPolygon shortUpDown = TurnCursorPolygon(shortAcross, c, c, 90);
    const std::vector<CursorPolygon> beam = {CursorRect(8.5f, 3, 16.5f, 5), CursorRect(11.5f, 3, 13.5f, 22),
                                             CursorRect(8.5f, 20, 16.5f, 22)};
    const CursorPolygon pageUp = {{c, 3}, {21.5f, 13}, {3.5f, 13}};
    const CursorPolygon pageBar = CursorRect(6.5f, 15.5f, 18.5f, 19);
    bool ok = WriteCursor(root, "MouseCursor", CursorPicture(22, {arrow}, false), false, 1, 1) &&
              WriteCursor(root, "Text Cursor", CursorPicture(s, beam, false), true, 0, 0) &&
              WriteCursor(root, "Set X Cursor", CursorPicture(s, {CursorRect(11.5f, 2, 13.5f, 23), shortAcross}, false),
                          true, 0, 0) &&
              WriteCursor(root, "Set Y Cursor", CursorPicture(s, {CursorRect(2, 11.5f, 23, 13.5f), shortUpDown}, false),
                          true, 0, 0) &&
              WriteCursor(root, "Set XY Cursor",
                          CursorPicture(s, {CursorRect(11.5f, 2, 13.5f, 10), CursorRect(11.5f, 15, 13.5f, 23),
                                            CursorRect(2, 11.5f, 10, 13.5f), CursorRect(15, 11.5f, 23, 13.5f)},
                                        false),
                          true, 0, 0);
    for (int moving = 0; ok && moving < 2; ++moving) {
        const bool amber = moving == 1;
        const std::string now = amber ? "Moving" : "Can Move";
        const std::string resize = amber ? "Resizing" : "Can Resize";
        ok = WriteCursor(root, (now + " Cursor").c_str(), CursorPicture(s, {across, upDown}, amber), true, 0, 0) &&
             WriteCursor(root, (now + " X Cursor").c_str(), CursorPicture(s, {across}, amber), true, 0, 0) &&
             WriteCursor(root, (now + " Y Cursor").c_str(), CursorPicture(s, {upDown}, amber), true, 0, 0) &&
             WriteCursor(root, (resize + " Cursor").c_str(),
                         CursorPicture(s, {TurnCursorPolygon(across, c, c, 45)}, amber), true, 0, 0) &&
             WriteCursor(root, (resize + " Other Cursor").c_str(),
                         CursorPicture(s, {TurnCursorPolygon(across, c, c, -45)}, amber), true, 0, 0);
    }
    const struct { const char* name; float degrees; } pages[] = {
        {"Page Up Cursor", 0}, {"Page Right Cursor", 90}, {"Page Down Cursor", 180}, {"Page Left Cursor", 270},
    };
    for (const auto& page : pages)
        ok = ok && WriteCursor(root, page.name,
                               CursorPicture(s, {TurnCursorPolygon(pageUp, c, c, page.degrees),
                                                 TurnCursorPolygon(pageBar, c, c, page.degrees)},
                                             false),
                               true, 0, 0);
    return ok;
}

// The polygon editor's cursors, centred on the place they act: "Add Point" a
// small point marker with a plus beside it, "New Polygon" a cross with a
// triangle below right, and "Delete" (shown while a dragged point would merge
// into another) an amber cross like the other cursors of a drag under way.
bool WritePolygonEditorCursors(const std::string& root) {
    const uint32_t s = 25;
    const float c = 12.5f;
    const std::vector<CursorPolygon> addPoint = {
        CursorRect(9, 9, 16, 10.5f), CursorRect(9, 14.5f, 16, 16), CursorRect(9, 9, 10.5f, 16),
        CursorRect(14.5f, 9, 16, 16), CursorRect(16.5f, 19.25f, 23.5f, 20.75f), CursorRect(19.25f, 16.5f, 20.75f, 23.5f)};
    const std::vector<CursorPolygon> newPolygon = {
        CursorRect(11.75f, 4, 13.25f, 10.5f), CursorRect(11.75f, 14.5f, 13.25f, 21),
        CursorRect(4, 11.75f, 10.5f, 13.25f), CursorRect(14.5f, 11.75f, 21, 13.25f),
        {{16.5f, 23.5f}, {23.5f, 23.5f}, {20, 16.5f}}};
    const CursorPolygon bar = CursorRect(3.5f, 11.25f, 21.5f, 13.75f);
    const std::vector<CursorPolygon> cross = {TurnCursorPolygon(bar, c, c, 45), TurnCursorPolygon(bar, c, c, -45)};
    return WriteCursor(root, "Add Point", CursorPicture(s, addPoint, false), true, 0, 0) &&
           WriteCursor(root, "New Polygon", CursorPicture(s, newPolygon, false), true, 0, 0) &&
           WriteCursor(root, "Delete", CursorPicture(s, cross, true), true, 0, 0);
}

} // namespace

#include "tools/SkinArt.h"

// ---- Scoreboard -------------------------------------------------------------------------------------
// The scoreboard's frame over the whole screen: a brushed deep-sea steel rim
// round the playfield (left 11, top 10) and the panel right of it from x 626,
// with a bevelled window for the advertisement box, recessed slots behind the
// numbers and the round banner, and the message board's well. The playfield
// and the advertisement window are clear; the game draws labels and numbers.

// A rectangle of the panel sunk in: dark inside, shadow on the top and left
// edges, light on the bottom and right ones; clear inside when asked.
void SunkenBox(Picture* p, int left, int top, int right, int bottom, int bevel, bool clear, uint8_t blue, uint8_t green,
               uint8_t red) {
    for (int y = top - bevel; y < bottom + bevel; ++y)
        for (int x = left - bevel; x < right + bevel; ++x) {
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            if (inside) {
                if (clear)
                    Put(p, uint32_t(x), uint32_t(y), 0, 0, 0, 0);
                else
                    Put(p, uint32_t(x), uint32_t(y), uint8_t(blue + (y - top) / 3), uint8_t(green + (y - top) / 4), red);
                continue;
            }
            const bool shadow = (y < top && x < right + bevel - (top - y)) || (x < left && y < bottom + bevel - (left - x));
            if (shadow)
                Put(p, uint32_t(x), uint32_t(y), 40, 25, 10);
            else
                Put(p, uint32_t(x), uint32_t(y), 200, 170, 120);
        }
}

Picture ScoreBoardFrame() {
    const int width = 800, height = 600, left = 11, top = 10, panel = 626;
    Picture p = Blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x >= left && x < panel && y >= top)
                continue;                                       // the playfield
            // Steel: a slow vertical gradient with faint brushed lines every third row.
            const int brushed = (y % 3 == 0) ? 10 : 0;
            Put(&p, uint32_t(x), uint32_t(y), uint8_t(110 - y / 12 + brushed), uint8_t(72 - y / 20 + brushed),
                uint8_t(34 + brushed / 2));
        }
    // The rim's inner edge: light on the playfield's side, a dark line beside it.
    for (int y = top; y < height; ++y) {
        Put(&p, left - 1, uint32_t(y), 210, 180, 120);
        Put(&p, panel, uint32_t(y), 210, 180, 120);
        Put(&p, panel + 1, uint32_t(y), 50, 30, 12);
    }
    for (int x = left - 1; x <= panel; ++x)
        Put(&p, uint32_t(x), top - 1, 210, 180, 120);
    // The advertisement window (649, 16, 144 x 146), clear.
    SunkenBox(&p, 649, 16, 649 + 144, 16 + 146, 3, true, 0, 0, 0);
    // Slots behind the numbers, whose tops are at these rows; right-justified at 780.
    for (int row : {201, 240, 280, 319, 358})
        SunkenBox(&p, 700, row - 2, 786, row + 17, 2, false, 40, 22, 8);
    SunkenBox(&p, 636, 356, 686, 375, 2, false, 40, 22, 8);     // the round's rings, right-justified at 680
    SunkenBox(&p, 659, 378, 782, 400, 2, false, 30, 16, 6);     // the round banner at (664, 380)
    SunkenBox(&p, 648, 418, 648 + 143, 418 + 166, 3, false, 36, 24, 10);   // the message board
    // Rivets at the panel's corners.
    for (int cx : {634, 790})
        for (int cy : {6, 592})
            for (int y = -3; y <= 3; ++y)
                for (int x = -3; x <= 3; ++x)
                    if (x * x + y * y <= 9) {
                        const uint8_t light = uint8_t(x + y < 0 ? 230 : 120);
                        Put(&p, uint32_t(cx + x), uint32_t(cy + y), light, light, uint8_t(light * 3 / 4));
                    }
    return p;
}

// The sample advertisement, 144 x 146: a sea-blue poster with a row of
// bricks, the ball and "DEEP" over "REALMS" in the pixel font, doubled.
Picture AdvertisementPoster() {
    const uint32_t width = 144, height = 146;
    Picture p = Blank(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            Put(&p, x, y, uint8_t(150 - y / 2), uint8_t(90 - y / 3), uint8_t(20 + y / 8));
    static const uint8_t kBricks[4][3] = {{60, 70, 220}, {50, 180, 240}, {220, 160, 70}, {90, 200, 90}};
    for (uint32_t k = 0; k < 6; ++k)
        for (uint32_t y = 104; y < 116; ++y)
            for (uint32_t x = 6 + 22 * k; x < 6 + 22 * k + 20; ++x) {
                const uint8_t* c = kBricks[k % 4];
                const bool edge = y == 104 || x == 6 + 22 * k;
                Put(&p, x, y, uint8_t(std::min(255, c[0] + (edge ? 40 : 0))), uint8_t(std::min(255, c[1] + (edge ? 40 : 0))),
                    uint8_t(std::min(255, c[2] + (edge ? 40 : 0))));
            }
    DiscAt(&p, 100.0f, 88.0f, 6.0f, 250, 235, 210);
    const char* const lines[] = {"DEEP", "REALMS"};
    const uint32_t scale = 3, cell = 6 * scale;
    for (uint32_t line = 0; line < 2; ++line) {
        const uint32_t length = uint32_t(strlen(lines[line]));
        const uint32_t x0 = (width - (length * cell - scale)) / 2, y0 = 18 + line * 30;
        for (uint32_t k = 0; k < length; ++k)
            for (uint32_t y = 0; y < 7 * scale; ++y)
                for (uint32_t x = 0; x < 5 * scale; ++x)
                    if (kPixelFont[lines[line][k] - 32][y / scale] & (0x10 >> (x / scale))) {
                        Put(&p, x0 + k * cell + x + 1, y0 + y + 1, 40, 20, 5);
                        Put(&p, x0 + k * cell + x, y0 + y, uint8_t(200 - 3 * y), uint8_t(240 - 2 * y), 255);
                    }
    }
    return p;
}

// The advertisement box's game tips, 144 x 146 each in the splash's colours:
// a night-blue ground in bands, a row of bevelled bricks along the top, "TIP"
// in gold beside a little picture of the subject, and up to five lines of
// eleven letters in the pixel font, doubled, so that they read at 1:1.
enum CTipIcon { kTipCapsule, kTipRing, kTipCheckpoint, kTipEditor, kTipPause };

struct CGameTip {
    const char* name;
    CTipIcon icon;
    const char* lines[5];
};

const CGameTip kGameTips[] = {
    {"Advertisement Tip Capsules", kTipCapsule, {"CATCH THE", "CAPSULES", "WITH YOUR", "SHIP FOR", "POWER-UPS"}},
    {"Advertisement Tip Rings", kTipRing, {"COLLECT", "EVERY RING", "IN A GROUP", "TO EARN ITS", "COIN"}},
    {"Advertisement Tip Checkpoints", kTipCheckpoint, {"CLEAR 10", "ROUNDS TO", "OPEN THE", "NEXT", "CHECKPOINT"}},
    {"Advertisement Tip Level Editor", kTipEditor, {"PRESS F6 TO", "BUILD YOUR", "OWN ROUNDS", "IN THE", "EDITOR"}},
    {"Advertisement Tip Pause", kTipPause, {"PRESS ESC", "OR CLICK", "THE RIGHT", "BUTTON TO", "PAUSE"}},
};

// A bevelled block: light on its top and left edges, shade on the others.
void BevelBlock(Picture* p, int left, int top, int w, int h, int bevel, const uint8_t* bgr) {
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x) {
            const int fromLeft = x - left, fromTop = y - top;
            const int nearest = std::min(std::min(fromLeft, fromTop), std::min(left + w - 1 - x, top + h - 1 - y));
            int k = 100;
            if (nearest < bevel)
                k = (nearest == fromTop || nearest == fromLeft) ? 120 : 75;
            Put(p, uint32_t(x), uint32_t(y), uint8_t(std::min(255, bgr[0] * k / 100)),
                uint8_t(std::min(255, bgr[1] * k / 100)), uint8_t(std::min(255, bgr[2] * k / 100)));
        }
}

// Text of the pixel font at a whole scale with a dark shadow one pixel down
// and right; the colour darkens a little towards the letters' feet.
void PixelText(Picture* p, int left, int top, const char* text, int scale, const uint8_t* bgr) {
    for (int k = 0; text[k]; ++k)
        for (int y = 0; y < 7 * scale; ++y)
            for (int x = 0; x < 5 * scale; ++x)
                if (kPixelFont[text[k] - 32][y / scale] & (0x10 >> (x / scale))) {
                    const int px = left + k * 6 * scale + x, py = top + y;
                    Put(p, uint32_t(px + 1), uint32_t(py + 1), 52, 22, 10);
                    const int fade = 100 - y * 12 / (7 * scale);
                    Put(p, uint32_t(px), uint32_t(py), uint8_t(bgr[0] * fade / 100), uint8_t(bgr[1] * fade / 100),
                        uint8_t(bgr[2] * fade / 100));
                }
}

// The tip's subject, drawn about (cx, cy) within 26 x 26.
void TipIcon(Picture* p, CTipIcon icon, int cx, int cy) {
    static const uint8_t kGold[3] = {85, 180, 225}, kRed[3] = {85, 95, 200}, kBlue[3] = {215, 165, 85};
    switch (icon) {
    case kTipCapsule:
        // A capsule falling, half red and half gold, lit from above, with two speed lines.
        for (int y = -6; y <= 6; ++y)
            for (int x = -12; x <= 12; ++x) {
                const int end = std::abs(x) - 6;
                if (end > 0 && end * end + y * y > 36)
                    continue;
                const uint8_t* c = x < 0 ? kRed : kGold;
                const int k = y < -3 ? 135 : (y > 3 ? 65 : 100);
                Put(p, uint32_t(cx + x), uint32_t(cy + 2 + y), uint8_t(std::min(255, c[0] * k / 100)),
                    uint8_t(std::min(255, c[1] * k / 100)), uint8_t(std::min(255, c[2] * k / 100)));
            }
        for (int y = -12; y <= -7; ++y) {
            Put(p, uint32_t(cx - 5), uint32_t(cy + y), 200, 160, 120);
            Put(p, uint32_t(cx + 5), uint32_t(cy + y), 200, 160, 120);
        }
        break;
    case kTipRing:
        for (int y = -12; y <= 12; ++y)
            for (int x = -12; x <= 12; ++x) {
                const float d = std::sqrt(float(x * x + y * y));
                const float cover = std::min(1.0f, std::max(0.0f, 3.0f - std::fabs(d - 8.5f)));
                const float shine = x + y < 0 ? 1.25f : 0.8f;
                Over(p, cx + x, cy + y, std::min(255.0f, kGold[0] * shine), std::min(255.0f, kGold[1] * shine),
                     std::min(255.0f, kGold[2] * shine), cover);
            }
        break;
    case kTipCheckpoint:
        // A flag of chequers on its pole.
        for (int y = -12; y <= 12; ++y)
            Put(p, uint32_t(cx - 9), uint32_t(cy + y), 200, 200, 210);
        for (int y = -11; y <= -1; ++y)
            for (int x = -8; x <= 10; ++x) {
                const bool white = ((x + 8) / 4 + (y + 11) / 4) % 2 == 0;
                Put(p, uint32_t(cx + x), uint32_t(cy + y), white ? 245 : 30, white ? 245 : 30, white ? 245 : 35);
            }
        break;
    case kTipEditor:
        // A brick being laid: one placed, one outlined beside it with the mouse pointer over it.
        {
            static const char* const kArrow[] = {"X", "XX", "X.X", "X..X", "X...X", "X....X", "X.....X",
                                                 "X..XXXX", "X.X", "XX", "X"};
            BevelBlock(p, cx - 14, cy - 4, 13, 9, 2, kBlue);
            for (int y = cy - 4; y < cy + 5; ++y)
                for (int x = cx + 1; x < cx + 14; ++x)
                    if (y == cy - 4 || y == cy + 4 || x == cx + 1 || x == cx + 13)
                        Put(p, uint32_t(x), uint32_t(y), 200, 190, 180);
            for (int row = 0; row < 11; ++row)
                for (int column = 0; kArrow[row][column]; ++column)
                    if (kArrow[row][column] == 'X')
                        Put(p, uint32_t(cx + 7 + column), uint32_t(cy - 1 + row), 20, 20, 20);
                    else
                        Put(p, uint32_t(cx + 7 + column), uint32_t(cy - 1 + row), 250, 250, 250);
        }
        break;
    case kTipPause:
        BevelBlock(p, cx - 9, cy - 10, 7, 21, 2, kGold);
        BevelBlock(p, cx + 2, cy - 10, 7, 21, 2, kGold);
        break;
    }
}

Picture GameTipPoster(const CGameTip& tip) {
    const int width = 144, height = 146;
    Picture p = Blank(uint32_t(width), uint32_t(height));
    for (int y = 0; y < height; ++y) {
        const int band = y / 12;
        for (int x = 0; x < width; ++x)
            Put(&p, uint32_t(x), uint32_t(y), uint8_t(78 - band * 3), uint8_t(32 - band), uint8_t(18 - band));
    }
    static const uint8_t kBricks[3][3] = {{85, 95, 200}, {85, 180, 225}, {215, 165, 85}};
    for (int k = 0; k < 6; ++k)
        BevelBlock(&p, 3 + 23 * k, 4, (k == 5 ? 23 : 21), 10, 2, kBricks[k % 3]);
    static const uint8_t kGold[3] = {60, 190, 245}, kWhite[3] = {225, 225, 218};
    PixelText(&p, 10, 22, "TIP", 3, kGold);
    TipIcon(&p, tip.icon, 116, 32);
    for (int line = 0; line < 5 && tip.lines[line]; ++line)
        PixelText(&p, 7, 54 + 18 * line, tip.lines[line], 2, kWhite);
    return p;
}

// A number's change: a gold ring widening and fading with four sparks
// flying out, 40 x 40 about its centre, ten frames.
std::vector<Picture> NumberChangedFrames() {
    std::vector<Picture> frames;
    for (uint32_t f = 0; f < 10; ++f) {
        Picture p = Blank(40, 40);
        const float t = float(f) / 9.0f, radius = 4.0f + 14.0f * t, fade = 1.0f - 0.8f * t;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const float dx = float(x) - 19.5f, dy = float(y) - 19.5f, d = std::sqrt(dx * dx + dy * dy);
                const float ring = 1.0f - std::fabs(d - radius) / 2.0f;
                if (ring > 0.0f)
                    Over(&p, x, y, 90, 210, 255, ring * fade);
            }
        for (int k = 0; k < 4; ++k) {
            const float angle = 0.785398f + 1.570796f * float(k), reach = 3.0f + 17.0f * t;
            DiscAt(&p, 19.5f + std::cos(angle) * reach, 19.5f + std::sin(angle) * reach, 1.6f, 200, 250, 255,
                   uint8_t(255.0f * fade));
        }
        frames.push_back(p);
    }
    return frames;
}

bool WriteGameTips(const std::string& frames) {
    bool ok = true;
    for (const CGameTip& tip : kGameTips)
        ok = ok && WriteThemeFrame(frames + tip.name, GameTipPoster(tip), true);
    return ok;
}

bool WriteScoreboardArt(const std::string& root) {
    const std::string frames = root + "/data/Resources/Frames/";
    MakeFolders(frames);
    return WriteThemeFrame(frames + "Score Board Frame", ScoreBoardFrame(), false) &&
           WriteThemeFrame(frames + "Advertisement Deep Realms", AdvertisementPoster(), true) &&
           WriteGameTips(frames) &&
           WriteAmbientSequence(root + "/data/Resources/Sequences/-Number Changed Effect/", NumberChangedFrames(), 20,
                                true);
}

// ---- List icons -------------------------------------------------------------------------------------
// The folder and file icons of the toolkit's tree lists, 16 x 14: an amber
// folder with its tab (closed), the same folder with its front flap tipped
// open over a darker inside (open), and a white page with a folded corner and
// three text rules (file). Each has a dark rim so that it reads on light and
// dark list backgrounds.

const char kListIconProperties[] =
    "CStandAloneFrame\r\n{\r\n\tRun Length Encode=1\r\n\tRLE All Copy=0\r\n\tCrop Color 0=1\r\n\tDo Dither=1\r\n"
    "\tChange Bit Depth=1\r\n\tLoss Less 2=0\r\n\tJPEG Quality 2=80\r\n\tCenter Hot Spot=0\r\n"
    "\tBlended With Black=1\r\n\tLoad Black Biased=0\r\n\tBlit Type=Transparent Mask\r\n}\r\n";

// A filled box with a one-pixel rim, both given as blue, green, red.
void RimmedBox(Picture* p, int left, int top, int right, int bottom, const uint8_t fill[3], const uint8_t rim[3]) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const bool edge = x == left || x == right || y == top || y == bottom;
            const uint8_t* c = edge ? rim : fill;
            Put(p, uint32_t(x), uint32_t(y), c[0], c[1], c[2]);
        }
}

Picture ListIcon(int kind) {
    Picture p = Blank(16, 14);
    const uint8_t rim[3] = {20, 70, 120};
    const uint8_t amber[3] = {70, 190, 245};
    const uint8_t inside[3] = {40, 130, 190};
    if (kind == 2) {                                    // the file
        const uint8_t paper[3] = {245, 245, 240};
        const uint8_t edge[3] = {90, 80, 70};
        RimmedBox(&p, 3, 0, 12, 13, paper, edge);
        for (int i = 0; i < 3; ++i)                     // the folded corner
            for (int j = 0; j <= i; ++j)
                Put(&p, uint32_t(10 + j), uint32_t(i + 1), 200, 200, 195);
        for (int x = 9; x <= 12; ++x)
            Put(&p, uint32_t(x), 0, 0, 0, 0, 0);
        Put(&p, 12, 1, 0, 0, 0, 0);
        Put(&p, 12, 2, 0, 0, 0, 0);
        Put(&p, 9, 0, edge[0], edge[1], edge[2]);
        Put(&p, 12, 3, edge[0], edge[1], edge[2]);
        for (int x = 9; x <= 12; ++x)
            Put(&p, uint32_t(x), 3, edge[0], edge[1], edge[2]);
        for (int y = 0; y <= 3; ++y)
            Put(&p, 9, uint32_t(y), edge[0], edge[1], edge[2]);
        for (int rule = 0; rule < 3; ++rule)
            for (int x = 5; x <= 10; ++x)
                Put(&p, uint32_t(x), uint32_t(6 + 2 * rule), 170, 150, 130);
        return p;
    }
    RimmedBox(&p, 1, 1, 6, 3, amber, rim);              // the tab
    if (kind == 1) {                                    // closed
        RimmedBox(&p, 0, 3, 15, 13, amber, rim);
        for (int x = 1; x <= 14; ++x)
            Put(&p, uint32_t(x), 4, 150, 235, 255);     // a lit top edge
        return p;
    }
    RimmedBox(&p, 0, 3, 15, 13, inside, rim);           // open: the dark inside, the flap tipped forward
    for (int y = 6; y <= 13; ++y) {
        const int shift = (13 - y) / 2;
        for (int x = 2 + shift; x <= 15; ++x) {
            const bool edge = y == 6 || y == 13 || x == 2 + shift || x == 15;
            const uint8_t* c = edge ? rim : amber;
            Put(&p, uint32_t(x), uint32_t(y), c[0], c[1], c[2]);
        }
    }
    return p;
}

bool WriteListIcons(const std::string& root) {
    const std::string frames = root + "/data/Resources/Frames/";
    static const char* const kNames[3] = {"Folder Open Icon", "Folder Closed Icon", "File Icon"};
    MakeFolders(frames);
    bool ok = true;
    for (int kind = 0; ok && kind < 3; ++kind)
        ok = Write(frames + kNames[kind] + ".TGA", MakeTGA(ListIcon(kind), 32, true, true)) &&
             Write(frames + kNames[kind] + ".txt",
                   Bytes(kListIconProperties, kListIconProperties + strlen(kListIconProperties)));
    return ok;
}

// ---- The loading animation and the tutorial art ----------------------------------------------------

// Twelve dots on a ring, one lit at a time with a fading tail behind it, turning
// once a second: the animation that steps on the splash while the data loads.
std::vector<Picture> LoadingSpinnerFrames() {
    const uint32_t kFrames = 12, kSize = 40;
    const float kPi = 3.14159265f, c = 19.5f, radius = 14.0f;
    std::vector<Picture> frames;
    for (uint32_t f = 0; f < kFrames; ++f) {
        Picture p = Blank(kSize, kSize);
        for (uint32_t dot = 0; dot < kFrames; ++dot) {
            const uint32_t behind = (f + kFrames - dot) % kFrames;
            const float lit = behind < 5 ? 1.0f - 0.18f * float(behind) : 0.2f;
            const float angle = 2.0f * kPi * float(dot) / float(kFrames) - kPi / 2;
            DiscAt(&p, c + radius * std::cos(angle), c + radius * std::sin(angle), behind == 0 ? 3.6f : 3.0f,
                   uint8_t(40 * lit), uint8_t(190 * lit), uint8_t(255 * lit));
        }
        frames.push_back(p);
    }
    return frames;
}

// The welcome tutorial's picture, one frame of eight: the ship under a ball on
// its way up to a row of bricks, on a deep-water backdrop with a dark rim.
Picture TutorialWelcomeArt(uint32_t frame) {
    const uint32_t w = 240, h = 140;
    Picture p = Blank(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const bool rim = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            Put(&p, x, y, rim ? 70 : uint8_t(90 + y / 2), rim ? 40 : uint8_t(40 + y / 4), rim ? 20 : 10);
        }
    const uint8_t bricks[5][3] = {{60, 60, 230}, {40, 170, 240}, {60, 210, 90}, {220, 140, 60}, {200, 70, 180}};
    for (uint32_t b = 0; b < 5; ++b)
        for (uint32_t y = 22; y < 36; ++y)
            for (uint32_t x = 24 + 40 * b; x < 24 + 40 * b + 34; ++x) {
                const bool edge = y == 22 || y == 35 || x == 24 + 40 * b || x == 24 + 40 * b + 33;
                Put(&p, x, y, uint8_t(bricks[b][0] / (edge ? 2 : 1)), uint8_t(bricks[b][1] / (edge ? 2 : 1)),
                    uint8_t(bricks[b][2] / (edge ? 2 : 1)));
            }
    // The ball's path, dotted, from the ship to the middle brick.
    for (uint32_t i = 1; i < 9; ++i)
        DiscAt(&p, 120.0f - 2.0f * float(i), 112.0f - 8.0f * float(i), 1.2f, 200, 220, 230);
    const float along = float(frame) / 7.0f;           // from the ship (0) to the brick (1)
    DiscAt(&p, 120.0f - 20.0f * along, 106.0f - 62.0f * along, 5.0f, 235, 245, 250);
    // The ship: a hull with its cockpit.
    for (uint32_t y = 114; y < 124; ++y)
        for (uint32_t x = 96; x < 144; ++x) {
            const uint32_t inset = y < 118 ? 118 - y : 0;
            if (x >= 96 + 2 * inset && x < 144 - 2 * inset)
                Put(&p, x, y, 170, 160, 150);
        }
    DiscAt(&p, 120.0f, 116.0f, 4.0f, 250, 200, 80);
    return p;
}

// An opaque picture sequence with its hot spot at the top left.
const char kTutorialArtProperties[] =
    "CSequence\r\n{\r\n\tFrames Per Second=%d\r\n\tBlit Type=Transparent Mask\r\n\tX Offset=0\r\n\tY Offset=0\r\n"
    "\tUse Every=1\r\n\tAlways Include Last Frame=0\r\n\tCenter Hot Spot=0\r\n\tBlended With Black=0\r\n"
    "\tCrop Clor 0=0\r\n\tUse 8 Bit Alpha=0\r\n\tRun Length Encode=1\r\n\tDo Dither=1\r\n\tLoss Less 2=0\r\n"
    "\tJPEG Quality 2=80\r\n}\r\n";

bool WriteLoadingAndTutorialArt(const std::string& root) {
    std::vector<Picture> welcome;
    for (uint32_t f = 0; f < 8; ++f)
        welcome.push_back(TutorialWelcomeArt(f));
    char properties[700];
    snprintf(properties, sizeof(properties), kTutorialArtProperties, 8);
    return WriteSequence(root + "/data/Resources/Sequences/-Loading Feedback/", LoadingSpinnerFrames(), 12) &&
           WriteSequenceFolder(root + "/data/Resources/Sequences/-Tutorial Welcome/", welcome, properties);
}

// The new game page's checkpoint overlays: "Locked Checkpoint", a steel padlock
// shown over a checkpoint not yet reached, and "Coin", a gold ring turning on
// its upright axis over a checkpoint whose rings were collected.
bool WriteCheckpointSequences(const std::string& root) {
    const std::string sequences = root + "/data/Resources/Sequences/";
    Picture lock = Blank(40, 48);
    // The shackle: a half ring of steel over the body.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 40; ++x) {
            const float dx = x + 0.5f - 20.0f, dy = y + 0.5f - 20.0f, d = std::sqrt(dx * dx + dy * dy);
            if (y < 22 && d > 9.5f && d < 15.5f) {
                const float edge = std::min(std::min(d - 9.5f, 15.5f - d), 1.0f);
                const float shine = 0.75f + 0.25f * (-dx / 15.0f);
                Over(&lock, x, y, 200 * shine, 200 * shine, 190 * shine, edge);
            }
        }
    // The body: a rounded block with a darker rim, a highlight and a keyhole.
    for (int y = 20; y < 46; ++y)
        for (int x = 4; x < 36; ++x) {
            const bool rim = x < 6 || x > 33 || y < 22 || y > 43;
            const bool corner = (x < 6 || x > 33) && (y < 22 || y > 43);
            if (corner)
                continue;
            const float light = 1.0f - (y - 20) / 60.0f;
            if (rim)
                Over(&lock, x, y, 60, 70, 80, 1.0f);
            else
                Over(&lock, x, y, 150 * light, 155 * light, 150 * light, 1.0f);
        }
    for (int y = 23; y < 27; ++y)
        for (int x = 8; x < 32; ++x)
            Over(&lock, x, y, 255, 255, 255, 0.35f);
    for (int y = 28; y < 42; ++y)
        for (int x = 15; x < 25; ++x) {
            const float dx = x + 0.5f - 20.0f, dy = y + 0.5f - 31.5f;
            if (dx * dx + dy * dy < 9.0f || (y >= 32 && y < 40 && dx > -1.6f && dx < 1.6f))
                Over(&lock, x, y, 20, 20, 25, 1.0f);
        }
    std::vector<Picture> coin;
    const int frames = 12;
    for (int f = 0; f < frames; ++f) {
        Picture p = Blank(24, 24);
        const float turn = std::cos(float(f) * 6.2831853f / frames);
        const float width = std::max(std::fabs(turn), 0.12f);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const float dx = (x + 0.5f - 12.0f) / width, dy = y + 0.5f - 12.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float outer = std::min(std::max(11.0f - d, 0.0f), 1.0f);
                const float inner = std::min(std::max(d - 6.0f, 0.0f), 1.0f);
                const float cover = std::min(outer, inner);
                const float shine = 0.7f + 0.3f * (turn > 0 ? 1.0f : 0.6f) - 0.25f * (dy / 12.0f);
                Over(&p, x, y, 40 * shine, 200 * shine, 255 * std::min(shine, 1.0f), cover);
            }
        coin.push_back(p);
    }
    return WriteAmbientSequence(sequences + "-Locked Checkpoint/", {lock}, 1, true) &&
           WriteAmbientSequence(sequences + "-Coin/", coin, 15, false);
}

// ---- Desktop icon ------------------------------------------------------------------------------------
// A ball over a wall of bricks on a navy tile with rounded corners, in the
// colours of the "Brixelon" theme. Each size is laid out on its own pixel grid
// (rows, columns, gaps and bevels in whole pixels) and smoothed by 4 x 4
// samples a pixel; the corners stay transparent.
namespace {

struct IconColour {
    float r, g, b, a;
};

IconColour OverIcon(IconColour below, IconColour above) {
    const float a = above.a + below.a * (1.0f - above.a);
    if (a <= 0.0f)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    auto mix = [&](float top, float under) { return (top * above.a + under * below.a * (1.0f - above.a)) / a; };
    return {mix(above.r, below.r), mix(above.g, below.g), mix(above.b, below.b), a};
}

struct IconLayout {
    float size, margin, radius, rim;
    int rows, columns, brickTop, brickHeight, brickLeft, brickWidth, gap, bevel, missingColumn;
    float ballX, ballY, ballRadius;
    bool paddle;
    float paddleLeft, paddleRight, paddleTop, paddleBottom;
};

IconLayout LayOutIcon(uint32_t size) {
    IconLayout l;
    const int s = int(size);
    l.size = float(size);
    l.margin = float(std::max(1, s / 32));
    l.radius = float(s) * 0.18f;
    l.rim = float(std::max(1, s / 48));
    l.rows = s <= 32 ? 2 : s <= 64 ? 3 : s <= 128 ? 4 : 5;
    l.columns = s <= 48 ? 3 : s <= 128 ? 4 : 5;
    l.gap = std::max(1, s / 48);
    l.bevel = std::max(1, s / 40);
    const int inset = int(l.margin) + std::max(2, s / 10);
    l.brickLeft = inset;
    l.brickWidth = (s - 2 * inset - (l.columns - 1) * l.gap) / l.columns;
    // The wall is centred on whatever the whole bricks leave over.
    l.brickLeft += (s - 2 * inset - (l.columns * l.brickWidth + (l.columns - 1) * l.gap)) / 2;
    l.brickTop = int(l.margin) + std::max(3, s * 3 / 20);
    l.brickHeight = std::max(3, (s * 2 / 5 - (l.rows - 1) * l.gap) / l.rows);
    l.missingColumn = l.columns / 2;
    l.ballRadius = std::max(3.5f, float(s) * 0.12f);
    l.ballX = float(s) * 0.56f;
    l.ballY = float(s) * 0.70f;
    l.paddle = s >= 48;
    l.paddleLeft = float(s) * 0.26f;
    l.paddleRight = float(s) * 0.62f;
    l.paddleTop = std::floor(float(s) * 0.84f);
    l.paddleBottom = l.paddleTop + float(std::max(2, s / 20));
    return l;
}

// Signed distance from the rounded rectangle's edge (negative inside).
float RoundedBoxDistance(float x, float y, float left, float top, float right, float bottom, float radius) {
    if (x >= left + radius && x <= right - radius)
        return std::max(top - y, y - bottom);
    if (y >= top + radius && y <= bottom - radius)
        return std::max(left - x, x - right);
    const float cx = std::max(left + radius, std::min(x, right - radius));
    const float cy = std::max(top + radius, std::min(y, bottom - radius));
    const float dx = x - cx, dy = y - cy;
    return std::sqrt(dx * dx + dy * dy) - radius;
}

IconColour IconSample(const IconLayout& l, float x, float y) {
    static const IconColour kRows[5] = {
        {255.0f, 178.0f, 48.0f, 1.0f},      // amber
        {236.0f, 92.0f, 72.0f, 1.0f},       // coral
        {70.0f, 196.0f, 150.0f, 1.0f},      // sea green
        {96.0f, 200.0f, 240.0f, 1.0f},      // aqua
        {160.0f, 120.0f, 236.0f, 1.0f},     // violet
    };
    const float edge = RoundedBoxDistance(x, y, l.margin, l.margin, l.size - l.margin, l.size - l.margin, l.radius);
    if (edge > 0.0f)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    // The tile: deep blue at the top to navy at the bottom, a pale aqua rim.
    const float t = y / l.size;
    IconColour c = {8.0f + (2.0f - 8.0f) * t, 40.0f + (12.0f - 40.0f) * t, 72.0f + (30.0f - 72.0f) * t, 1.0f};
    if (edge > -l.rim)
        c = {150.0f, 220.0f, 235.0f, 1.0f};
    // The wall, one brick knocked out of its lowest row.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    for (int row = 0; row < l.rows; ++row) {
        const int top = l.brickTop + row * (l.brickHeight + l.gap);
        if (iy < top || iy >= top + l.brickHeight)
            continue;
        for (int column = 0; column < l.columns; ++column) {
            const int left = l.brickLeft + column * (l.brickWidth + l.gap);
            if (ix < left || ix >= left + l.brickWidth || (row == l.rows - 1 && column == l.missingColumn))
                continue;
            float light = 0.85f;
            if (ix < left + l.bevel || iy < top + l.bevel)
                light = 1.15f;
            else if (ix >= left + l.brickWidth - l.bevel || iy >= top + l.brickHeight - l.bevel)
                light = 0.55f;
            const IconColour& k = kRows[row % 5];
            c = {std::min(255.0f, k.r * light), std::min(255.0f, k.g * light), std::min(255.0f, k.b * light), 1.0f};
        }
    }
    // The ship's paddle under the ball.
    if (l.paddle) {
        const float half = (l.paddleBottom - l.paddleTop) * 0.5f;
        if (RoundedBoxDistance(x, y, l.paddleLeft, l.paddleTop, l.paddleRight, l.paddleBottom, half) <= 0.0f) {
            const float u = (y - l.paddleTop) / (l.paddleBottom - l.paddleTop);
            c = {230.0f - 90.0f * u, 236.0f - 90.0f * u, 245.0f - 80.0f * u, 1.0f};
        }
    }
    // The ball: a lit sphere, its shine up and to the left.
    const float dx = (x - l.ballX) / l.ballRadius, dy = (y - l.ballY) / l.ballRadius;
    const float d2 = dx * dx + dy * dy;
    if (d2 <= 1.0f) {
        const float sx = dx + 0.35f, sy = dy + 0.4f;
        const float shine = std::exp(-(sx * sx + sy * sy) * 6.0f);
        const float shade = 1.0f - 0.5f * d2;
        c = OverIcon(c, {std::min(255.0f, 200.0f * shade + 70.0f * shine), std::min(255.0f, 215.0f * shade + 55.0f * shine),
                         std::min(255.0f, 235.0f * shade + 40.0f * shine), 1.0f});
    }
    return c;
}

Picture GameIcon(uint32_t size) {
    const IconLayout l = LayOutIcon(size);
    Picture p = Blank(size, size);
    const int kSamples = 4;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const IconColour c = IconSample(l, float(x) + (float(sx) + 0.5f) / kSamples,
                                                    float(y) + (float(sy) + 0.5f) / kSamples);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            uint8_t* px = &p.bgra[(size_t(y) * size + x) * 4];
            if (a > 0.0f) {
                px[0] = uint8_t(std::lround(std::min(255.0f, b / a)));
                px[1] = uint8_t(std::lround(std::min(255.0f, g / a)));
                px[2] = uint8_t(std::lround(std::min(255.0f, r / a)));
            }
            px[3] = uint8_t(std::lround(255.0f * a / float(kSamples * kSamples)));
        }
    return p;
}

void PutPngChunk(Bytes& out, const char* type, const Bytes& data) {
    auto put32 = [&out](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(v >> shift));
    };
    put32(uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// An 8-bit RGBA PNG, rows unfiltered, packed at zlib's best level.
bool MakePNG(const Picture& p, Bytes* out) {
    Bytes raw;
    for (uint32_t y = 0; y < p.height; ++y) {
        raw.push_back(0);
        for (uint32_t x = 0; x < p.width; ++x) {
            const uint8_t* px = p.At(x, y);
            raw.insert(raw.end(), {px[2], px[1], px[0], px[3]});
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);
    *out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    for (uint32_t v : {p.width, p.height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(uint8_t(v >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    PutPngChunk(*out, "IHDR", header);
    PutPngChunk(*out, "IDAT", packed);
    PutPngChunk(*out, "IEND", {});
    return true;
}

// "brixelon-<size>.png" for each size the desktop's icon theme looks up.
bool WriteIcons(const std::string& folder) {
    for (uint32_t size : {32u, 48u, 64u, 128u, 256u}) {
        Bytes png;
        if (!MakePNG(GameIcon(size), &png) || !Write(folder + "/brixelon-" + std::to_string(size) + ".png", png))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && !strcmp(argv[1], "--icons")) {
        const bool written = WriteIcons(argv[2]);
        if (!written)
            fprintf(stderr, "make-images: the icons could not be written\n");
        return written ? 0 : 1;
    }
    const std::string root = argc > 1 ? argv[1] : ".";
    const std::string frames = root + "/data/Resources/Frames/";
    const std::string tga = root + "/fuzz/corpus/images_tga/";
    const std::string pictures = root + "/data/Resources/Pictures/";
    const std::string rla = root + "/fuzz/corpus/images_rla/";
    bool ok = Write(frames + "Ball.TGA", MakeTGA(Disc(16, 250, 230, 200), 32, true, false)) &&
              Write(frames + "Paddle.TGA", MakeTGA(Bar(48, 12), 24, true, true)) &&
              Write(frames + "Glow.RLA", MakeRLA(Disc(24, 60, 200, 255), "ZN")) &&
              WriteJPEG(pictures + "Logo.JPG", Logo(168, 80), 168, 80, 90);
    const std::string fonts = root + "/data/Resources/Fonts/";
    ok = ok && Write(fonts + "Pixel.TGA", MakeTGA(PixelFontStrip(), 32, true, true)) &&
         Write(fonts + "Digits.TGA", MakeTGA(DigitStrip(), 32, true, true)) &&
         Write(frames + "Splash.TGA", MakeTGA(Backdrop(320, 200, 60), 24, true, true)) &&
         Write(frames + "Completed Game.TGA", MakeTGA(Backdrop(320, 200, 200), 24, true, true)) &&
         Write(frames + "Game Over.TGA", MakeTGA(GameOver(), 32, true, false)) &&
         Write(frames + "Channel Logo.TGA", MakeTGA(ChannelLogoFiller(), 24, true, true)) &&
         Write(frames + "Channel Logo Overlay.TGA", MakeTGA(ChannelLogoOverlay(), 32, true, false));
    // The "Spark" sequence: a disc that swells and cools over six frames.
    const std::string spark = root + "/data/Resources/Sequences/-Spark/";
    for (uint32_t i = 0; ok && i < 6; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "Spark%02u.TGA", i);
        ok = Write(spark + name, MakeTGA(Disc(8 + 4 * i, uint8_t(120 + 20 * i), uint8_t(255 - 30 * i), 255), 32,
                                         true, false));
    }
    ok = ok && WriteParticleSequences(root) && WriteSplashFrames(root) && WriteBrickSequences(root) &&
         WriteShipSequences(root) && WriteAmbientSequences(root) && WriteBallSequences(root) &&
         WriteBrickLayerSequences(root) && WriteCapsuleSequences(root) && WriteWaterTheme(root) && WriteThemeBackdrops(root) &&
         WriteSpecialBallSequences(root) && WriteScriptBrickSequences(root) && WriteChainBrickSequences(root) &&
         WriteMechanismBrickSequences(root) && WriteUnderwaterSparksAndDefaultShip(root) &&
         WriteSelectablePlayerShips(root);
    ok = ok && WriteCompanyLogo(root);
    ok = ok && WriteScoreboardArt(root);
    ok = ok && WriteCursorSequences(root);
    ok = ok && WritePolygonEditorCursors(root);
    ok = ok && WriteListIcons(root);
    ok = ok && WriteLoadingAndTutorialArt(root);
    ok = ok && WriteCheckpointSequences(root);
    ok = ok && Write(frames + "Parent Folder.TGA", MakeTGA(ParentFolder(), 32, true, true));
    ok = ok && SkinArt::WriteSkinArt(root);
    ok = ok && WriteIcons(root + "/package/icons");
    const Picture small = MakePicture(9, 4, 3);
    ok = ok && Write(tga + "plain24-bottom", MakeTGA(small, 24, false, false)) &&
         Write(tga + "plain32-top", MakeTGA(small, 32, false, true, "seed")) &&
         Write(tga + "rle24-top", MakeTGA(small, 24, true, true)) &&
         Write(tga + "rle32-bottom", MakeTGA(small, 32, true, false)) &&
         Write(rla + "colour", MakeRLA(small)) &&
         Write(rla + "depth-normals", MakeRLA(small, "ZN")) &&
         Write(rla + "every-channel", MakeRLA(MakePicture(3, 2, 1), "ZEOUNRCBIGTVW"));
    if (!ok)
        fprintf(stderr, "make-images: a file could not be written\n");
    return ok ? 0 : 1;
}
