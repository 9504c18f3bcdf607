// Run-length streams from outside: the stream checks, then the pixel readers
// on every stream they accept. Input: a mode byte (low two bits the pixel
// size less one, bit 2 a bare alpha layer after the colour stream), the width
// (u16), the height (u8), the colour stream's row table; in alpha mode the
// alpha layer's row table and the colour block's length (u16); then the colour
// block, and in alpha mode the alpha block. Each block and table is copied to
// storage of exactly its size, so a read past it is seen.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "images/RLEStream.h"

namespace {

const uint32_t kMaxWidth = 4096;

struct CInput {
    const uint8_t*  m_pAt;
    size_t          m_Left;
    bool Take(void* out, size_t size) {
        if (size > m_Left)
            return false;
        std::memcpy(out, m_pAt, size);
        m_pAt += size;
        m_Left -= size;
        return true;
    }
};

// Each reader walks its row from the start, so a wide stream is sampled: at
// most about 64 rows and columns, the last ones and one past the width always
// among them.
uint32_t Next(uint32_t at, uint32_t count) {
    const uint32_t step = 1 + count / 64;
    return at + step < count ? at + step : (at < count - 1 ? count - 1 : count);
}

template <class Pixel, class Result>
void ReadStream(const uint8_t* block, const uint32_t* table, uint32_t width, uint32_t height) {
    volatile uint32_t sum = 0;
    for (uint32_t y = 0; y < height; y = Next(y, height))
        for (uint32_t x = 0; x <= width; x = Next(x, width + 1))
            sum = sum + CGetRLEPixel<Pixel, Result>::GetPixel(block, table, width, x, y);
}

void ReadAlpha(const uint8_t* colour, const uint32_t* colourTable, const uint8_t* alpha, const uint32_t* alphaTable,
               uint32_t width, uint32_t height) {
    volatile uint32_t sum = 0;
    for (uint32_t y = 0; y < height; y = Next(y, height))
        for (uint32_t x = 0; x <= width; x = Next(x, width + 1))
            sum = sum + CGetRLEAlphaPixel<uint16_t>::GetPixel(colour, colourTable, alpha, alphaTable, width, x, y);
}

void Check(uint32_t pixelSize, bool alphaMode, uint32_t width, uint32_t height, const uint8_t* colour,
           uint32_t colourLength, const uint32_t* colourTable, const uint8_t* alpha, uint32_t alphaLength,
           const uint32_t* alphaTable) {
    if (!IsValidRLEStream(colour, colourLength, colourTable, width, height, pixelSize))
        return;
    switch (pixelSize) {
    case 1:
        ReadStream<uint8_t, GetPixel8>(colour, colourTable, width, height);
        ReadStream<uint8_t, CPixelIsSet<uint8_t>>(colour, colourTable, width, height);
        break;
    case 2:
        ReadStream<uint16_t, GetPixel16>(colour, colourTable, width, height);
        ReadStream<uint16_t, CPixelIsSet<uint16_t>>(colour, colourTable, width, height);
        break;
    case 3:
        ReadStream<Pixel24, CPixelIsSet<Pixel24>>(colour, colourTable, width, height);
        break;
    default:
        break;
    }
    if (alphaMode && IsValidRLEAlphaLayer(colour, colourTable, pixelSize, alphaTable, alphaLength, width, height) &&
        pixelSize == 2)
        ReadAlpha(colour, colourTable, alpha, alphaTable, width, height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CInput in = { data, size };
    uint8_t mode = 0, height8 = 0;
    uint16_t width16 = 0;
    if (!in.Take(&mode, 1) || !in.Take(&width16, 2) || !in.Take(&height8, 1))
        return 0;
    const uint32_t pixelSize = 1 + (mode & 3);
    const bool alphaMode = (mode & 4) != 0;
    const uint32_t width = width16 % (kMaxWidth + 1);
    const uint32_t height = height8;
    uint32_t* colourTable = new uint32_t[height + 1];
    uint32_t* alphaTable = new uint32_t[height + 1];
    uint16_t colourLength16 = 0;
    uint8_t* colour = nullptr;
    uint8_t* alpha = nullptr;
    uint32_t colourLength = 0, alphaLength = 0;
    bool ok = in.Take(colourTable, height * 4u);
    if (ok && alphaMode)
        ok = in.Take(alphaTable, height * 4u) && in.Take(&colourLength16, 2);
    if (ok) {
        colourLength = alphaMode ? uint32_t(colourLength16) : uint32_t(in.m_Left);
        ok = colourLength <= in.m_Left;
    }
    if (ok) {
        colour = new uint8_t[colourLength ? colourLength : 1];
        in.Take(colour, colourLength);
        alphaLength = alphaMode ? uint32_t(in.m_Left) : 0;
        alpha = new uint8_t[alphaLength ? alphaLength : 1];
        in.Take(alpha, alphaLength);
        Check(pixelSize, alphaMode, width, height, colour, colourLength, colourTable, alpha, alphaLength, alphaTable);
    }
    delete[] colour;
    delete[] alpha;
    delete[] colourTable;
    delete[] alphaTable;
    return 0;
}
