#include "images/Palette.h"

#include <cstring>

#include "drawing/BlitType.h"

namespace {

inline uint32_t AbsDiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

} // namespace

const uint32_t pByteSquareTable[256] = {
#define S4(i) (i) * (i), (i + 1) * (i + 1), (i + 2) * (i + 2), (i + 3) * (i + 3)
#define S16(i) S4(i), S4(i + 4), S4(i + 8), S4(i + 12)
#define S64(i) S16(i), S16(i + 16), S16(i + 32), S16(i + 48)
    S64(0u), S64(64u), S64(128u), S64(192u)
#undef S64
#undef S16
#undef S4
};

uint32_t GetPaletteSize(PaletteOperation_t kind) {
    switch (kind) {
    case kPaletteRGB:           return 768;
    case kPaletteIndexLookup:   return 256;
    case kPalette1024:          return 1024;
    case kPalettePairLookup:    return 65536;
    case kPaletteInverse15:
    case kPaletteInverse15Lazy: return 32768;
    case kPaletteInverse16:     return 65536;
    default:                    return 0;
    }
}

CPalette::~CPalette() {
    Deallocate();
}

void CPalette::Allocate(PaletteOperation_t kind) {
    if (kind != m_Kind || kind == kPaletteNone)
        Deallocate();
    m_Kind = kind;
    if (!m_pData) {
        const uint32_t size = GetPaletteSize(kind);
        if (size) {
            m_pData = new uint8_t[size];
            for (uint32_t i = 0; i < size; ++i)
                m_pData[i] = uint8_t(i);
        }
    }
}

void CPalette::Deallocate() {
    delete[] m_pData;
    m_pData = nullptr;
}

void CPalette::Set(const CPalette* other) {
    if (!other || other == this || !other->m_pData)
        return;
    Allocate(other->m_Kind);
    if (m_pData)
        memcpy(m_pData, other->m_pData, GetPaletteSize(m_Kind));
}

bool CPalette::operator!=(const CPalette& other) const {
    if (m_Kind != other.m_Kind)
        return true;
    const uint32_t size = GetPaletteSize(m_Kind);
    if (!size || m_pData == other.m_pData)
        return false;
    if (!m_pData || !other.m_pData)
        return true;
    return memcmp(m_pData, other.m_pData, size) != 0;
}

void CPalette::SetColorIndex(uint32_t index, uint32_t red, uint32_t green, uint32_t blue) {
    if (m_Kind != kPaletteRGB || !m_pData || index > 255)
        return;
    uint8_t* entry = m_pData + index * 3;
    entry[0] = uint8_t(blue);
    entry[1] = uint8_t(green);
    entry[2] = uint8_t(red);
}

void CPalette::GetRGB(uint32_t index, uint32_t* red, uint32_t* green, uint32_t* blue) const {
    if (m_Kind != kPaletteRGB || !m_pData || index > 255) {
        *red = *green = *blue = 0;
        return;
    }
    const uint8_t* entry = m_pData + index * 3;
    *blue = entry[0];
    *green = entry[1];
    *red = entry[2];
}

uint32_t CPalette::GetColorIndex(uint32_t red, uint32_t green, uint32_t blue, uint32_t first, uint32_t end) const {
    if (!m_pData)
        return 0;
    red &= 255;
    green &= 255;
    blue &= 255;
    switch (m_Kind) {
    case kPaletteRGB: {
        if (end > 256)
            end = 256;
        uint32_t best = 0xFFFFFFFF;
        uint32_t bestIndex = 0;
        for (uint32_t i = first; i < end; ++i) {
            const uint8_t* entry = m_pData + i * 3;
            const uint32_t distance = 30 * pByteSquareTable[AbsDiff(red, entry[2])]
                                    + 59 * pByteSquareTable[AbsDiff(green, entry[1])]
                                    + 11 * pByteSquareTable[AbsDiff(blue, entry[0])];
            if (distance < best) {
                best = distance;
                bestIndex = i;
                if (distance == 0)
                    break;
            }
        }
        return uint8_t(bestIndex);
    }
    case kPaletteInverse15:
        return m_pData[CBlitType::RGBTo15Bit(red, green, blue)];
    case kPaletteInverse15Lazy: {
        uint8_t& cell = m_pData[CBlitType::RGBTo15Bit(red, green, blue)];
        if (!cell && m_pSource)
            cell = uint8_t(m_pSource->GetColorIndex(red, green, blue, 1, 255));
        return cell;
    }
    case kPaletteInverse16:
        return m_pData[CBlitType::RGBTo16Bit(red, green, blue)];
    default:
        return 0;
    }
}
