// The fast blit switch (the game's "~" key): with it on, a blit lying wholly
// inside its target skips the clipping, and one reaching past any edge is still
// clipped, so nothing is written outside the target's pixels.

#include <gtest/gtest.h>

#include <cstring>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "images/Color.h"
#include "images/Frame.h"

namespace {

// A 32 x 32 sprite whose every pixel differs from its neighbours.
void MakeSprite(CFrame* sprite) {
    sprite->Initialize(32, 32, 32);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            sprite->PSet(int32_t(x), int32_t(y), CColor(uint8_t(x * 8), uint8_t(y * 8), uint8_t(x ^ y), 255));
}

// The sprite blitted at (x, y) onto a fresh 64 x 64 target, with the switch as given.
void Draw(CFrame* target, const CFrame& sprite, int x, int y, const CBlitType* type, bool fast) {
    target->Initialize(64, 64, 32);
    target->Fill(CColor(10, 20, 30, 255));
    const bool saved = UseFastBlitNoClip;
    UseFastBlitNoClip = fast;
    target->Blit(&sprite, x, y, type);
    UseFastBlitNoClip = saved;
}

bool SamePixels(const CFrame& a, const CFrame& b) {
    for (uint32_t y = 0; y < 64; ++y)
        if (std::memcmp(a.GetBuffer() + size_t(a.GetYTable()[y]) * 4, b.GetBuffer() + size_t(b.GetYTable()[y]) * 4,
                        64 * 4) != 0)
            return false;
    return true;
}

TEST(FastBlitSwitch, BlitsPastAnyEdgeAreStillClippedAndInsideOnesDrawAlike) {
    CFrame sprite;
    MakeSprite(&sprite);
    const struct { const char* name; int x, y; } places[] = {
        {"inside", 16, 16},
        {"half off the left", -16, 16},
        {"half off the right", 48, 16},
        {"half off the top", 16, -16},
        {"half off the bottom", 16, 48},
        {"off a corner", -20, 50},
        {"wholly outside", 100, 100},
        {"touching the right edge from inside", 32, 32},
    };
    const CBlitType* types[] = {&BlitNormal, &BlitTrans};
    for (const CBlitType* type : types)
        for (const auto& place : places) {
            SCOPED_TRACE(place.name);
            CFrame clipped, fast;
            Draw(&clipped, sprite, place.x, place.y, type, false);
            Draw(&fast, sprite, place.x, place.y, type, true);
            EXPECT_TRUE(SamePixels(clipped, fast));
        }
}

TEST(FastBlitSwitch, TheSwitchIsOffAtStart) {
    EXPECT_FALSE(UseFastBlitNoClip);
}

} // namespace
