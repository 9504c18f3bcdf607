#pragma once
// Frame fixtures shared by the image tests and the seed writer: patterned
// plain frames and the run-length frames built from them.

#include <cstdint>

#include "images/Color.h"
#include "images/Frame.h"
#include "images/RLEStream.h"

template <class Pixel>
inline Pixel* Row(CFrame& frame, uint32_t y) {
    return reinterpret_cast<Pixel*>(frame.GetBuffer()) + frame.GetYTable()[y];
}

// Every byte of every row from the seed, the row and the byte's place in it.
inline void FillPattern(CFrame& frame, uint32_t seed) {
    const uint32_t bytesPerPixel = frame.GetBytesPerPixel();
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (uint32_t i = 0; i < frame.GetWidth() * bytesPerPixel; ++i)
            frame.GetBuffer()[frame.GetYTable()[y] * bytesPerPixel + i] = uint8_t(seed + 7 * y + 3 * i);
}

// A 32-bit frame whose left half is clear, the right half opaque to the given
// alpha, for layers with transparency.
inline void FillHalfClear32(CFrame& frame, uint8_t alpha) {
    for (uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (uint32_t x = frame.GetWidth() / 2; x < frame.GetWidth(); ++x) {
            Pixel32& p = Row<Pixel32>(frame, y)[x];
            p.blue = uint8_t(x);
            p.green = uint8_t(y);
            p.red = uint8_t(x * y);
            p.alpha = alpha;
        }
}

// A five-level 8-bit frame, 20 x 4, of runs and single pixels with a clear left edge.
inline void MakeFiveLevel8(CFrame& frame) {
    frame.Initialize(20, 4, 8);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 5; x < 20; ++x)
            Row<uint8_t>(frame, y)[x] = uint8_t(x < 15 ? 9 : x + y);
    CCompress8::Compress(&frame);
}

// A 16-bit run-length colour stream and its bare alpha layer, 12 x 4, as an
// 8-bit alpha frame holds them.
inline void MakeColourAndAlpha(CFrame& colour, CFrame& alpha) {
    for (CFrame* f : { &colour, &alpha }) {
        f->Initialize(12, 4, 32);
        FillHalfClear32(*f, 100);
        CCompress32As16Alpha::Compress(f);
    }
    CRLEChangeBitDepth<CPixel32To16Color, CSkipBlackDoNothing>::Compress(colour.GetBuffer(), colour.GetYTable(), 12, 4,
                                                                         true, nullptr, nullptr);
    CRLEChangeBitDepth<CPixel32ToAlpha, CSkipBlackDoNothing>::Compress(alpha.GetBuffer(), alpha.GetYTable(), 12, 4,
                                                                       false, nullptr, nullptr);
}

// Sets the default graphic depth for one scope and puts the old one back.
class DefaultDepth {
public:
    explicit DefaultDepth(uint32_t depth) : m_Old(CFrame::GetReferenceToDefaultGraphicBitDepth()) {
        CFrame::SetDefaultGraphicBitDepth(depth);
    }
    ~DefaultDepth() { CFrame::GetReferenceToDefaultGraphicBitDepth() = m_Old; }

private:
    uint32_t m_Old;
};
