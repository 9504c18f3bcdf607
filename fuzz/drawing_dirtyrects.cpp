// The game buffer's bookkeeping under any sequence of marks and draws: a
// dirty-rectangle frame of one of a few sizes and depths, erased from a
// background frame or a colour, takes operations read from the input and
// copies its changes out to a plain frame of exactly its size. Rectangles come
// from the input as they stand (negative, reversed, far outside), as sprites'
// places may; every grid, erase and copy must stay inside the frames.
//
// Input: a set-up byte (bits 0-1 the size, bit 2 32 bits instead of 16, bit 3
// an erase frame instead of a colour, bits 4-5 the pages less one), then
// operations of nine bytes: the operation, and left, top, right, bottom as
// little-endian 16-bit numbers.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "images/Color.h"
#include "images/Frame.h"

namespace {

const uint32_t kSizes[4][2] = {{96, 64}, {33, 17}, {130, 70}, {1, 1}};

void Fill(CFrame& frame, uint8_t seed) {
    const size_t bytes = size_t(frame.GetHeight()) * frame.GetScanWidth() * frame.GetBytesPerPixel();
    for (size_t i = 0; i < bytes; ++i)
        frame.GetBuffer()[i] = uint8_t(i * 29 + seed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 9 * 256 + 1)
        return 0;
    static bool s_Palette = (CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr), true);
    (void)s_Palette;
    const uint8_t setup = data[0];
    const uint32_t width = kSizes[setup & 3][0], height = kSizes[setup & 3][1];
    const uint32_t depth = (setup & 4) ? 32 : 16;

    CFrame background;
    background.Initialize(width, height, depth);
    Fill(background, 3);
    CFrame sprite;
    sprite.Initialize(7, 5, depth);
    Fill(sprite, 101);
    CFrame target;
    target.Initialize(width, height, depth);
    Fill(target, 55);

    CDirtyRectFrame buffer;
    buffer.Initialize(width, height, depth);
    buffer.SetNumBuffers(1 + ((setup >> 4) & 3));
    if (setup & 8)
        buffer.SetEraseFrame(&background);
    else
        buffer.SetEraseColor(20, 40, 60, 255);
    CRect clip;

    for (size_t at = 1; at + 9 <= size; at += 9) {
        int16_t v[4];
        std::memcpy(v, data + at + 1, 8);
        CRect rect(v[0], v[1], v[2], v[3]);
        switch (data[at] % 12) {
        case 0: buffer.SetCurrentBufferDirty(&rect); break;
        case 1: buffer.SetAllBuffersDirty(&rect); break;
        case 2: buffer.FillBox(&rect, CColor(200, 10, 90, 255)); break;
        case 3: buffer.Blit(&sprite, rect.left, rect.top, &BlitNormal); break;
        case 4: buffer.Erase(); break;
        case 5: buffer.Erase(&rect); break;
        case 6: buffer.DrawDirtyRects(&target, &BlitNormal); break;
        case 7: buffer.SwitchBuffers(); break;
        case 8: {
            static const CDirtyRectFrame::CDrawingMode kModes[4] = {
                CDirtyRectFrame::kNormal, CDirtyRectFrame::kOnlyIntoDirty, CDirtyRectFrame::kAllBuffers,
                CDirtyRectFrame::kPreDraw};
            buffer.SetDrawingMode(kModes[uint16_t(v[0]) % 4]);
            break;
        }
        case 9:
            clip = rect;
            buffer.SetClippingRect(v[0] & 1 ? nullptr : &clip);
            break;
        case 10: buffer.SetNumBuffers(1 + uint16_t(v[0]) % 4); break;
        default: buffer.Line(v[0], v[1], v[2], v[3], CColor(90, 200, 10, 255)); break;
        }
    }
    buffer.SetClippingRect(nullptr);
    buffer.SetDrawingMode(CDirtyRectFrame::kNormal);
    buffer.DrawDirtyRects(&target, &BlitNormal);
    return 0;
}
