#pragma once
// The per-pixel mixes the strip families share. Every strip takes each channel
// from its own byte (or 5:6:5 field) and puts the result back in the same place.

#include <cstdint>
#include <cstring>

// Unaligned-safe access to packed 16-bit pixels.
inline uint32_t LoadPixel16(const void* p)          { uint16_t v; memcpy(&v, p, 2); return v; }
inline void     StorePixel16(void* p, uint32_t v)   { const uint16_t w = uint16_t(v); memcpy(p, &w, 2); }
inline uint32_t LoadWord32(const void* p)           { uint32_t v; memcpy(&v, p, 4); return v; }
inline void     StoreWord32(void* p, uint32_t v)    { memcpy(p, &v, 4); }

// floor(x / 2^shift): the compilers we build with shift signed values arithmetically.
inline int32_t  FloorShift(int32_t x, int shift)    { return x >> shift; }

// 16-bit mix of two 5:6:5 pixels by alpha 0..255; red and blue move k/32, green g/64
// of the way, so full alpha stops one step short of white but reaches black.
inline uint32_t Mix565(uint32_t d, uint32_t s, uint32_t a) {
    const int32_t g = int32_t(a >> 2);
    const int32_t k = int32_t(a >> 3);
    const int32_t dr = int32_t(d >> 11), dg = int32_t((d >> 5) & 63), db = int32_t(d & 31);
    const int32_t sr = int32_t(s >> 11), sg = int32_t((s >> 5) & 63), sb = int32_t(s & 31);
    const int32_t r = dr + FloorShift(k * (sr - dr), 5);
    const int32_t gr = dg + FloorShift(g * (sg - dg), 6);
    const int32_t b = db + FloorShift(k * (sb - db), 5);
    return (uint32_t(r) << 11) | (uint32_t(gr) << 5) | uint32_t(b);
}

// 5:6:5 to 5:5:5 drops the lowest green bit; back again it reads as 0.
inline uint32_t To555(uint32_t v)                   { return ((v >> 1) & 0x7FE0) | (v & 0x001F); }
inline uint32_t From555(uint32_t w)                 { return ((w << 1) & 0xFFC0) | (w & 0x001F); }

// One channel of the 24-bit mix: the step toward s truncated toward zero.
inline uint8_t  MixChannel24(uint32_t d, uint32_t s, uint32_t a) {
    return uint8_t(int32_t(d) + (int32_t(s) - int32_t(d)) * int32_t(a) / 256);
}

// One channel of the 32-bit mixes: the step toward s rounded down.
inline uint8_t  MixChannelFloor256(uint32_t d, uint32_t s, uint32_t a) {
    return uint8_t(int32_t(d) + FloorShift((int32_t(s) - int32_t(d)) * int32_t(a), 8));
}

// One channel of the 255-based mixes: the step toward s truncated toward zero.
inline uint8_t  MixChannelTrunc255(uint32_t d, uint32_t s, uint32_t a) {
    return uint8_t(int32_t(d) + int32_t(a) * (int32_t(s) - int32_t(d)) / 255);
}
