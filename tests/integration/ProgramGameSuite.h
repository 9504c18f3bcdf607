#pragma once
// A suite of tests over one game of the program on its shipped data, made
// once for the whole suite (a game loads every list of the data): the game
// takes no thumbnail of the repository's rounds while the suite runs. What the
// game buffer shows is read back as an opaque picture for the goldens.

#include <gtest/gtest.h>

#include <cstdint>

#include "drawing/DirtyRectFrame.h"
#include "foundation/Point.h"
#include "images/Frame.h"
#include "tests/integration/ShippedGame.h"

namespace Integration {

template <class TGame>
class CProgramGameSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pNoThumbnails = new CNoThumbnailBrickServices;
        s_pGame = new TGame;
    }
    static void TearDownTestSuite() {
        delete s_pGame;
        s_pGame = nullptr;
        delete s_pNoThumbnails;
        s_pNoThumbnails = nullptr;
    }

    // The rectangle of the game buffer as a 32-bit picture, every pixel opaque
    // (the buffer's alpha byte means nothing on the screen).
    static void OpaqueCopy(const CRect& at, CFrame* out) {
        const CFrame& buffer = *s_pGame->GetpGameBufferFrame();
        out->Initialize(uint32_t(at.Width()), uint32_t(at.Height()), 32);
        for (int32_t y = 0; y < at.Height(); ++y) {
            const uint8_t* from = buffer.GetBuffer() + (size_t(buffer.GetYTable()[at.top + y]) + size_t(at.left)) * 4;
            uint8_t* to = out->GetBuffer() + size_t(out->GetYTable()[y]) * 4;
            for (int32_t x = 0; x < at.Width(); ++x) {
                to[x * 4 + 0] = from[x * 4 + 0];
                to[x * 4 + 1] = from[x * 4 + 1];
                to[x * 4 + 2] = from[x * 4 + 2];
                to[x * 4 + 3] = 255;
            }
        }
    }
    static void OpaqueCopy(CFrame* out) {
        const CFrame& buffer = *s_pGame->GetpGameBufferFrame();
        OpaqueCopy(CRect(0, 0, int32_t(buffer.GetWidth()), int32_t(buffer.GetHeight())), out);
    }

    static inline TGame*                       s_pGame = nullptr;
    static inline CNoThumbnailBrickServices*   s_pNoThumbnails = nullptr;
};

} // namespace Integration
