#pragma once
// Test images for the run-length blitters: deterministic pictures with runs of
// transparent, opaque and translucent pixels (so the encoders emit skips, copies
// and fills), encoded into layers with the project's own compressors, and the
// plain pixel each position holds, from which tests compute their references.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "images/Color.h"
#include "images/Frame.h"
#include "images/RLEStream.h"

inline uint32_t RLETestHash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Regions of four columns share a kind (transparent, opaque, translucent) and an
// alpha; pairs of columns share a colour, so the encoders find fills as well.
inline Pixel32 AlphaTestPixel(uint32_t seed, uint32_t width, int32_t x, int32_t y) {
    (void)width;
    const uint32_t region = RLETestHash(seed, uint32_t(y), uint32_t(x) / 4);
    const uint32_t colour = RLETestHash(seed + 1, uint32_t(y), (uint32_t(x) / 2) * ((region >> 8) & 1 ? 1 : 977 + uint32_t(x)));
    Pixel32 p;
    p.blue = uint8_t(colour);
    p.green = uint8_t(colour >> 8);
    p.red = uint8_t(colour >> 16);
    switch (region % 5) {
    case 0:  p.alpha = 0; break;
    case 1:
    case 2:  p.alpha = 255; break;
    default: p.alpha = uint8_t(1 + (region >> 16) % 254); break;
    }
    if (!p.alpha)
        p.blue = p.green = p.red = 0;
    return p;
}

// An 8-bit index (0 transparent) and the layer (0 main .. 4 the 20 layer) that holds it.
inline uint8_t FiveLevelTestPixel(uint32_t seed, uint32_t width, int32_t x, int32_t y, uint32_t* layer) {
    (void)width;
    const uint32_t region = RLETestHash(seed, uint32_t(y), uint32_t(x) / 5);
    *layer = (region >> 4) % 5;
    if (region % 4 == 0)
        return 0;
    const uint32_t index = (region >> 8) & 1 ? (region >> 12) : RLETestHash(seed, uint32_t(y), uint32_t(x));
    return uint8_t(1 + index % 255);
}

inline uint8_t* CopyRLEBlock(const uint8_t* block) {
    uint32_t length;
    memcpy(&length, block, 4);
    uint8_t* copy = static_cast<uint8_t*>(malloc(length));
    memcpy(copy, block, length);
    return copy;
}
inline uint32_t* CopyRLETable(const uint32_t* table, uint32_t height) {
    uint32_t* copy = CFrame::GetSLOffset(0, height);
    memcpy(copy, table, height * sizeof(uint32_t));
    return copy;
}

// A plain 32-bit frame of the pixels for which keep answers true, the rest transparent.
template <class PixelAt, class Keep>
void MakePlain32(CFrame* plain, PixelAt at, uint32_t width, uint32_t height, Keep keep) {
    plain->Initialize(width, height, 32);
    for (uint32_t y = 0; y < height; ++y) {
        Pixel32* row = reinterpret_cast<Pixel32*>(plain->GetBuffer()) + plain->GetYTable()[y];
        for (uint32_t x = 0; x < width; ++x) {
            const Pixel32 p = at(int32_t(x), int32_t(y));
            row[x] = keep(p) ? p : Pixel32{ 0, 0, 0, 0 };
        }
    }
}

// A 16- or 24-bit frame with 8-bit alpha from two pictures: the opaque pixels of
// mainAt in the main layer, the translucent ones of partAt in the translucent
// colour layer (80 slot) with its alpha bytes (60 slot). One picture for both
// gives each pixel to one layer; two may give a pixel to both.
template <class MainAt, class PartAt>
void MakeAlphaFrameFromLayers(CFrame* frame, uint32_t width, uint32_t height, uint32_t depth, MainAt mainAt,
                              PartAt partAt, bool withMain = true) {
    CFrame main;
    MakePlain32(&main, mainAt, width, height, [](const Pixel32& p) { return p.alpha == 255; });
    CFrame part;
    MakePlain32(&part, partAt, width, height, [](const Pixel32& p) { return p.alpha && p.alpha != 255; });
    if (depth == 16) {
        CCompress32As16::Compress(&main);
        CCompress32As16Alpha::Compress(&part);
    } else {
        CCompress32As8Alpha::Compress(&main);
        CCompress32As8Alpha::Compress(&part);
    }
    uint8_t* alphaBlock = CopyRLEBlock(part.GetBuffer());
    uint32_t* alphaTable = CopyRLETable(part.GetYTable(), height);
    CRLEChangeBitDepth<CPixel32ToAlpha, CSkipBlackDoNothing>::Compress(alphaBlock, alphaTable, width, height, false,
                                                                       nullptr, nullptr);
    if (depth == 16) {
        CRLEChangeBitDepth<CPixel32To16Color, CSkipBlackDoNothing>::Compress(main.GetBuffer(), main.GetYTable(), width,
                                                                             height, true, nullptr, nullptr);
        CRLEChangeBitDepth<CPixel32To16Color, CSkipBlackDoNothing>::Compress(part.GetBuffer(), part.GetYTable(), width,
                                                                             height, true, nullptr, nullptr);
    } else {
        CRLEChangeBitDepth<CPixel32To24Color, CSkipBlackDoNothing>::Compress(main.GetBuffer(), main.GetYTable(), width,
                                                                             height, true, nullptr, nullptr);
        CRLEChangeBitDepth<CPixel32To24Color, CSkipBlackDoNothing>::Compress(part.GetBuffer(), part.GetYTable(), width,
                                                                             height, true, nullptr, nullptr);
    }
    frame->Initialize(width, height, depth);
    if (withMain) {
        frame->SetRunLengthBlock(main.GetBuffer(), main.GetYTable(), kFrameRLEAlpha);
        main.DetachPixelData();
    } else {
        frame->SetRunLengthBlock(nullptr, nullptr, kFrameRLEAlpha);
    }
    frame->AttachLayer(0x80, part.GetBuffer(), part.GetYTable());
    part.DetachPixelData();
    frame->AttachLayer(0x60, alphaBlock, alphaTable);
}

template <class PixelAt>
void MakeAlphaFrameFrom(CFrame* frame, uint32_t width, uint32_t height, uint32_t depth, PixelAt at,
                        bool withMain = true) {
    MakeAlphaFrameFromLayers(frame, width, height, depth, at, at, withMain);
}

inline void MakeAlphaTestFrame(CFrame* frame, uint32_t width, uint32_t height, uint32_t depth, uint32_t seed,
                               bool withMain = true) {
    MakeAlphaFrameFrom(frame, width, height, depth,
                       [=](int32_t x, int32_t y) { return AlphaTestPixel(seed, width, x, y); }, withMain);
}

// An 8-bit five-level frame; layerMask bit k keeps layer k (bit 0, the main layer, always kept).
inline void MakeFiveLevelTestFrame(CFrame* frame, uint32_t width, uint32_t height, uint32_t seed, uint32_t layerMask) {
    static const uint32_t kSlots[5] = { 0, 0x80, 0x60, 0x40, 0x20 };
    for (uint32_t k = 0; k < 5; ++k) {
        if (k && !(layerMask & (1u << k)))
            continue;
        CFrame plain;
        CFrame* target = k ? &plain : frame;
        target->Initialize(width, height, 8);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t layer;
                const uint8_t index = FiveLevelTestPixel(seed, width, int32_t(x), int32_t(y), &layer);
                target->GetBuffer()[target->GetYTable()[y] + x] = layer == k ? index : 0;
            }
        }
        CCompress8::Compress(target);
        if (k) {
            frame->AttachLayer(kSlots[k], plain.GetBuffer(), plain.GetYTable());
            plain.DetachPixelData();
        }
    }
}

inline void FillNoise(CFrame* frame, uint32_t seed) {
    std::mt19937 random(seed);
    const uint32_t bytes = frame->GetBytesPerPixel();
    for (uint32_t y = 0; y < frame->GetHeight(); ++y) {
        uint8_t* row = frame->GetBuffer() + frame->GetYTable()[y] * bytes;
        for (uint32_t i = 0; i < frame->GetWidth() * bytes; ++i)
            row[i] = uint8_t(random());
    }
}

// The number of pixels that differ between two plain frames of one size and depth.
inline uint32_t ComparePixels(const CFrame& a, const CFrame& b) {
    const uint32_t bytes = a.GetBytesPerPixel();
    uint32_t differing = 0;
    for (uint32_t y = 0; y < a.GetHeight(); ++y) {
        const uint8_t* ra = a.GetBuffer() + a.GetYTable()[y] * bytes;
        const uint8_t* rb = b.GetBuffer() + b.GetYTable()[y] * bytes;
        for (uint32_t x = 0; x < a.GetWidth(); ++x)
            differing += memcmp(ra + x * bytes, rb + x * bytes, bytes) != 0;
    }
    return differing;
}
