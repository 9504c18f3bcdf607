// Every test program from the drawing layer up draws as the game does once it
// has started: the shared blit tables (the 8-to-5/6-bit rounding and the
// opacity mixes) are built before the first test, as the game framework builds
// them before any drawing. Without them colours round by shifting and
// translucent strips mix through an empty table, so a test's pixels would
// depend on whether an earlier test in the same process had built them.

#include <gtest/gtest.h>

#include "drawing/BlitType.h"

namespace {

class CStartUpTables : public ::testing::Environment {
public:
    void SetUp() override { CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr); }
};

::testing::Environment* const s_StartUpTables = ::testing::AddGlobalTestEnvironment(new CStartUpTables);

}  // namespace
