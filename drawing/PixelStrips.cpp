#include "drawing/PixelStrips.h"

#include <cstdint>

#include "drawing/BlendArithmetic.h"
#include "drawing/BlitType.h"
#include "drawing/StripFunctions.h"
#include "images/Color.h"

void C16To15Strip::DoStrip(unsigned short* destination, const unsigned short* source, unsigned int count,
                           const unsigned char*, int, int) {
    const uint32_t MASKRG = 0xFFC0FFC0u;
    const uint32_t MASKB = 0x001F001Fu;
    uint8_t* d = reinterpret_cast<uint8_t*>(destination);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(source);
    // Pairs go through as one word once the destination is word-aligned.
    if (count && (reinterpret_cast<uintptr_t>(d) & 3) != 0) {
        StorePixel16(d, To555(LoadPixel16(s)));
        d += 2, s += 2, --count;
    }
    for (; count >= 2; count -= 2, d += 4, s += 4) {
        const uint32_t w = LoadWord32(s);
        StoreWord32(d, ((w & MASKRG) >> 1) | (w & MASKB));
    }
    if (count)
        StorePixel16(d, To555(LoadPixel16(s)));
}

void CNoBlend32To16Strip::DoStrip(unsigned short* destination, const Pixel32* source, unsigned int count,
                                  const unsigned char*, int, int) {
    uint8_t* d = reinterpret_cast<uint8_t*>(destination);
    for (unsigned i = 0; i < count; ++i) {
        const Pixel32& s = source[i];
        StorePixel16(d + 2 * i, (uint32_t(s.red >> 3) << 11) | (uint32_t(s.green >> 2) << 5) | uint32_t(s.blue >> 3));
    }
}

void CNoBlend32To15Strip::DoStrip(unsigned short* destination, const Pixel32* source, unsigned int count,
                                  const unsigned char*, int, int) {
    uint8_t* d = reinterpret_cast<uint8_t*>(destination);
    for (unsigned i = 0; i < count; ++i) {
        const Pixel32& s = source[i];
        StorePixel16(d + 2 * i, (uint32_t(s.red >> 3) << 10) | (uint32_t(s.green >> 3) << 5) | uint32_t(s.blue >> 3));
    }
}

void C32To24Strip::DoStrip(Pixel24* destination, const Pixel32* source, unsigned int count,
                           const unsigned char*, int, int) {
    for (unsigned i = 0; i < count; ++i) {
        const Pixel32& s = source[i];
        Pixel24& d = destination[i];
        const uint32_t a = s.alpha;
        if (a > 252) {
            d.blue = s.blue, d.green = s.green, d.red = s.red;
        } else if (a != 0) {
            d.blue = MixChannelTrunc255(d.blue, s.blue, a);
            d.green = MixChannelTrunc255(d.green, s.green, a);
            d.red = MixChannelTrunc255(d.red, s.red, a);
        }
    }
}

void C32To16Strip::DoStrip(unsigned short* destination, const Pixel32* source, unsigned int count,
                           const unsigned char*, int, int) {
    uint8_t* dp = reinterpret_cast<uint8_t*>(destination);
    for (unsigned i = 0; i < count; ++i) {
        const Pixel32& s = source[i];
        const uint32_t a = (uint32_t(s.alpha) * 255) >> 8;
        const uint32_t d = LoadPixel16(dp + 2 * i);
        const uint32_t red = MixChannelTrunc255(pTable5BitTo8Bit[d >> 11], s.red, a);
        const uint32_t green = MixChannelTrunc255(pTable6BitTo8Bit[(d >> 5) & 63], s.green, a);
        const uint32_t blue = MixChannelTrunc255(pTable5BitTo8Bit[d & 31], s.blue, a);
        StorePixel16(dp + 2 * i, CBlitType::RGBTo16Bit(red, green, blue));
    }
}

void CSingleAlpha32To32Strip::DoStrip(Pixel32* destination, const Pixel32* source, unsigned int count,
                                      const unsigned char*, int, int) {
    for (unsigned i = 0; i < count; ++i) {
        const Pixel32& s = source[i];
        Pixel32& d = destination[i];
        const uint32_t a = CBlitType::pCurAlphaMullTable[s.alpha];
        if (a <= 7)
            continue;
        if (a > 247) {
            d = s;
            continue;
        }
        d.blue = MixChannelFloor256(d.blue, s.blue, a);
        d.green = MixChannelFloor256(d.green, s.green, a);
        d.red = MixChannelFloor256(d.red, s.red, a);
        d.alpha = 0;
    }
}

void C32To32StripMultBlend::DoStrip(Pixel32* destination, const Pixel32* source, unsigned int count,
                                    const unsigned char*, int, int) {
    const Pixel32 k = g_BlitTransColorBlend;
    for (unsigned i = 0; i < count; ++i) {
        const Pixel32& s = source[i];
        Pixel32& d = destination[i];
        const uint32_t a = (uint32_t(s.alpha) * k.alpha) >> 8;
        if (a <= 7)
            continue;
        const uint32_t tb = (uint32_t(s.blue) * k.blue) >> 8;
        const uint32_t tg = (uint32_t(s.green) * k.green) >> 8;
        const uint32_t tr = (uint32_t(s.red) * k.red) >> 8;
        if (a > 247) {
            d.blue = uint8_t(tb), d.green = uint8_t(tg), d.red = uint8_t(tr), d.alpha = 0;
            continue;
        }
        d.blue = MixChannelFloor256(d.blue, tb, a);
        d.green = MixChannelFloor256(d.green, tg, a);
        d.red = MixChannelFloor256(d.red, tr, a);
    }
}
