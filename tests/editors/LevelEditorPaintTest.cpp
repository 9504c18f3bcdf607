// Painting with the right button: a brick of the palette's style where the
// pointer is, taken back again when snapping leaves it on another brick's
// position, kept with Shift (no snapping).

#include <gtest/gtest.h>

#include "editors/BrickToolPalette.h"
#include "tests/editors/LevelEditorFixture.h"

namespace {

using namespace LevelEditorTests;
using LevelEditor = LevelEditorFixture;

TEST_F(LevelEditor, APaintedBrickTooCloseToAnotherVanishesWithSnappingAndStaysWithShift) {
    CBrickBase* a = Lay("A", 200);
    Open();
    ASSERT_GE(m_pEditor->GetPalette()->GetCurrentStyleSheet(), 1) << "the palette offers a style";
    ASSERT_TRUE(m_pEditor->GetShouldSnap());
    // In an empty place the painted brick stays, at the pointer less (34, 23), and is selected.
    Click(kMouseButtonRight, 500, 450);
    ASSERT_EQ(Round().GetNumBricks(), 2u);
    CBrickBase* painted = Round().GetBrick(1);
    EXPECT_EQ(Selection(), std::vector<CBrickBase*>{painted});

    // Where a brick's position lies within 5 pixels of the painted one's (its picture
    // hidden, so the press paints rather than picks), the paint is taken back...
    struct Case {
        const char* name;
        SDLMod mod;
        uint32_t bricks;
    };
    for (const Case& c : {Case{"snapping", KMOD_NONE, 2u}, Case{"Shift: no snapping", KMOD_LSHIFT, 3u}}) {
        a->GetOwnerSprite()->SetVisible(false);
        const CPoint over(int(At(a).x) + 34 + 3, int(At(a).y) + 23);
        Hold(c.mod);
        Click(kMouseButtonRight, over.x, over.y);
        Hold(KMOD_NONE);
        EXPECT_EQ(Round().GetNumBricks(), c.bricks) << c.name;
    }
    EXPECT_EQ(At(Round().GetBrick(2)), CFPoint(203.0f, 200.0f)) << "kept where the pointer put it";
}

} // namespace
