#pragma once
// Test and benchmark helper: a game buffer over a patterned background with
// moving 32 x 32 sprites, drawn through dirty rectangles onto a target, and
// the same scene drawn in full for comparison. Plain copies for 16 and 32 bits
// are registered with BlitNormal when no blitter serves the pair yet.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "images/Frame.h"

namespace SpriteScene {

inline void PutPixel(CFrame* frame, uint32_t x, uint32_t y, uint32_t red, uint32_t green, uint32_t blue) {
    uint8_t* row = frame->GetBuffer() + size_t(frame->GetYTable()[y]) * frame->GetBytesPerPixel();
    if (frame->GetBitDepth() == 16) {
        reinterpret_cast<uint16_t*>(row)[x] = uint16_t(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
    } else {
        uint8_t* p = row + size_t(x) * 4;
        p[0] = uint8_t(blue);
        p[1] = uint8_t(green);
        p[2] = uint8_t(red);
        p[3] = 255;
    }
}

class CScene {
public:
    CScene(uint32_t depth, uint32_t spriteCount, uint32_t width = 800, uint32_t height = 600)
        : m_Width(width), m_Height(height) {
        m_Background.Initialize(width, height, depth);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                PutPixel(&m_Background, x, y, (x * 255) / width, (y * 255) / height, ((x ^ y) & 16) ? 200 : 40);
        for (uint32_t i = 0; i < spriteCount; ++i) {
            m_Sprites.emplace_back(new CFrame);
            CFrame* sprite = m_Sprites.back().get();
            sprite->Initialize(32, 32, depth);
            for (uint32_t y = 0; y < 32; ++y)
                for (uint32_t x = 0; x < 32; ++x)
                    PutPixel(sprite, x, y, (i * 67) & 255, (x * 8) | 7, (y * 8 + i * 13) & 255);
        }
        m_Shown = spriteCount;
        m_Buffer.Initialize(width, height, depth);
        m_Buffer.SetNumBuffers(1);
        m_Buffer.SetEraseFrame(&m_Background);
    }

    // Where sprite i stands in frame f: moving diagonally, wrapping with a
    // margin so that sprites also stand partly outside the picture.
    void Position(uint32_t i, uint32_t f, int32_t* x, int32_t* y) const {
        const int32_t spanX = int32_t(m_Width) + 48;
        const int32_t spanY = int32_t(m_Height) + 48;
        const int32_t vx = int32_t(i % 7) * 3 - 9;
        const int32_t vy = int32_t(i % 5) * 4 - 8 + (vx == 0 ? 5 : 0);
        *x = ((int32_t(i * 97) + vx * int32_t(f)) % spanX + spanX) % spanX - 40;
        *y = ((int32_t(i * 61) + vy * int32_t(f)) % spanY + spanY) % spanY - 40;
    }

    // How many of the sprites the next frames show (the first ones).
    void SetShownCount(uint32_t count) { m_Shown = count < m_Sprites.size() ? count : uint32_t(m_Sprites.size()); }

    // One frame as the game draws it: erase, draw, copy the changes out.
    void DrawFrame(uint32_t f, CFrameInterface* target) {
        m_Buffer.Erase();
        for (uint32_t i = 0; i < m_Shown; ++i) {
            int32_t x, y;
            Position(i, f, &x, &y);
            m_Buffer.Blit(m_Sprites[i].get(), x, y, &BlitNormal);
        }
        m_Buffer.DrawDirtyRects(target, &BlitNormal);
        m_Buffer.SwitchBuffers();
    }

    // The same frame drawn in full into a plain frame.
    void DrawFull(uint32_t f, CFrame* out) const {
        CRect whole(0, 0, int32_t(m_Width), int32_t(m_Height));
        CRect dest = whole;
        out->Blit(&m_Background, &whole, &dest, &BlitNormal);
        for (uint32_t i = 0; i < m_Shown; ++i) {
            int32_t x, y;
            Position(i, f, &x, &y);
            out->Blit(m_Sprites[i].get(), x, y, &BlitNormal);
        }
    }

    CDirtyRectFrame& Buffer() { return m_Buffer; }
    CFrame& Background() { return m_Background; }

private:
    uint32_t m_Width;
    uint32_t m_Height;
    uint32_t m_Shown;
    CFrame m_Background;
    std::vector<std::unique_ptr<CFrame>> m_Sprites;
    CDirtyRectFrame m_Buffer;
};

} // namespace SpriteScene
