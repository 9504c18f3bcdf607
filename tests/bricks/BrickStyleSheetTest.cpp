// Brick styles and the legacy brick definitions: defaults, the names shown,
// the kinds a style accepts, and conversion from old definition files.

#include "bricks/BrickStyleSheet.h"

#include <gtest/gtest.h>

#include "bricks/BrickDestructible.h"
#include "bricks/BrickInfo.h"
#include "bricks/BrickInfoList.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/BrickStyleSheetBrowserItem.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "sound/SoundList.h"
#include "tests/common/BrickFixtures.h"

using namespace BrickFixtures;

namespace {

class BrickStyleSheet : public BrickWorld {};

// Bounds of a polygon placed at the origin.
CRect Bounds(const CPolygon2D& polygon) {
    return polygon.GetBounds(CFPoint(0.0f, 0.0f));
}

TEST_F(BrickStyleSheet, ANewStyleIsWorthOnePointInADefaultCell) {
    CBrickStyleSheetNormal style;
    EXPECT_EQ(style.GetScore(), 1);
    EXPECT_EQ(style.GetHitTutorial(), 0u);
    EXPECT_EQ(style.GetDestroyedTutorial(), 0u);
    EXPECT_EQ(style.GetEditorButtonImage(), nullptr);
    EXPECT_EQ(style.GetBackgroundSet(), 0u);
    EXPECT_EQ(Bounds(style.GetCollisionPolygon()), CRect(-20, -11, 20, 11));   // 39.5 x 22, rounded out
    // The grid is 40 × 24, a little larger than the collision outline.
    EXPECT_EQ(Bounds(style.GetGridPolygon()), CRect(-20, -12, 20, 12));
    EXPECT_EQ(style.GetDestroyedSound(), uint32_t(SoundList.Find("Pop Brick.wav")));
    // 0 is the "!None" entry, meaning no destroyed sequence.
    EXPECT_EQ(style.GetDestroyedSeq(), 0u);             // "!None"
    EXPECT_EQ(style.GetBrickClass(), CBrickNormal::SGetClassInfo());
}

TEST_F(BrickStyleSheet, ListsShowTheStylesNameOrElseItsItemName) {
    CBrickStyleSheetArray& styles = CBrickStyleSheetArray::Instance();
    EXPECT_STREQ(styles.GetDisplayString(m_Data.Style("Common/Normal")).GetCharPtr(), "Red Brick");
    // An added style with no name of its own shows the item name it was added under.
    const uint32_t unnamed = styles.AddObjectToList(new CBrickStyleSheetNormal, "Unnamed");
    EXPECT_STREQ(styles.GetDisplayString(unnamed).GetCharPtr(), "Unnamed");
    // Pickers and browsers ask through the list's general face.
    const CVirtualArray& list = styles;
    // The call through the base reference returns the same text.
    EXPECT_STREQ(list.GetDisplayString(m_Data.Style("Common/Normal")).GetCharPtr(), "Red Brick");
    EXPECT_NE(styles.GetObject(m_Data.Style("Common/Normal"))->GetEditorButtonImage(), nullptr);
}

TEST_F(BrickStyleSheet, TheProgrammersExamplesAnswerToTheirOldNames) {
    CBrickStyleSheetArray& styles = CBrickStyleSheetArray::Instance();
    // The new style is registered under the name the legacy name must resolve to.
    const uint32_t accelerator = styles.AddObjectToList(new CBrickStyleSheetNormal, "Ball Accelerator");
    // Before AddLegacyNames the old name finds nothing.
    EXPECT_LT(styles.Find("Programmer/AcceleratorExample"), 0);
    styles.AddLegacyNames();
    EXPECT_EQ(styles.Find("Programmer/AcceleratorExample"), int(accelerator));
    EXPECT_LT(styles.Find("Programmer/DeceleratorExample"), 0);    // no such style: no name for it
}

TEST_F(BrickStyleSheet, ABrickTakesOnlyStylesOfItsKind) {
    CBrickShredder shredder;
    EXPECT_FALSE(shredder.UseThisStyleSheet(m_Data.Style("Common/Normal")));
    // A refused style leaves the index at 0.
    EXPECT_EQ(shredder.GetStyleSheetIndex(), 0u);
    EXPECT_TRUE(shredder.UseThisStyleSheet(m_Data.Style("Common/Shredder")));
    CBrickNormal normal;
    EXPECT_TRUE(normal.UseThisStyleSheet(m_Data.Style("Yellow/Normal")));
    // A brick of the wrong kind for its style still plays.
    CBrickOptional* optional = Place<CBrickOptional>("Common/Optional", 100, 100);
    // The style check still refuses the Normal style for an optional brick.
    EXPECT_FALSE(optional->CanUseThisStyleSheet(CBrickStyleSheetArray::Instance().GetObject(m_Data.Style("Common/Normal"))));
}

TEST_F(BrickStyleSheet, ABricksNewOutlineIsSharedByItsStyle) {
    CBrickNormal* a = Place<CBrickNormal>("Common/Normal", 100, 100);
    CBrickNormal* b = Place<CBrickNormal>("Common/Normal", 200, 100);
    const CFPoint square[4] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    const CPolygon2D outline(4, square);
    // The outline is set on a but read through b, so the change must have reached the style they
    // share.
    a->SetCollisionPolygon(&outline);
    // The 20 × 20 square gives collision bounds of ±10.
    EXPECT_EQ(Bounds(*b->GetCollisionPolygon(nullptr)), CRect(-10, -10, 10, 10));
    const CRect grid = Bounds(*b->GetGridPolygon());
    EXPECT_EQ(grid, CRect(-11, -11, 11, 11));           // half a pixel out, rounded away from zero
    CBrickStyleSheetArray::Instance().UnloadAllItems(); // the style file's own outline again
}

// ---------------------------------------------------------------------------
// Legacy definitions

TEST_F(BrickStyleSheet, ANormalDefinitionBecomesANormalStyleOnly) {
    // The legacy definition's own values are checked first: type Normal, 3 points, and its outline
    // and sound.
    const CBrickInfo* info = BrickInfoList.GetObject("Bricks/Normal");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetBrickType(), uint32_t(kBrickTypeNormal));
    EXPECT_EQ(info->GetScoreValue(), 3);
    EXPECT_EQ(Bounds(info->GetCollisionPolygon()), CRect(-16, -9, 16, 9));    // 31.5 x 17.5
    EXPECT_EQ(info->GetDestroyedSound(), uint32_t(SoundList.Find("Pop Brick.wav")));

    CBrickStyleSheetNormal normal;
    // Only a Normal style accepts a Normal definition, and it takes that definition's outline and
    // sound.
    EXPECT_TRUE(normal.ConvertFromBrickInfo(info));
    EXPECT_EQ(Bounds(normal.GetGridPolygon()), CRect(-16, -9, 16, 9));         // 32 x 18
    EXPECT_EQ(Bounds(normal.GetCollisionPolygon()), CRect(-16, -9, 16, 9));
    EXPECT_EQ(normal.GetDestroyedSound(), info->GetDestroyedSound());
    CBrickStyleSheetShredder shredder;
    // Refused by a shredder style, which keeps its default 40 × 24 grid.
    EXPECT_FALSE(shredder.ConvertFromBrickInfo(info));
    EXPECT_EQ(Bounds(shredder.GetGridPolygon()), CRect(-20, -12, 20, 12));     // untouched
    CBrickStyleSheetNearlyIndestructible steel;
    // Refused by a steel style.
    EXPECT_FALSE(steel.ConvertFromBrickInfo(info));
    CBrickStyleSheetOptional optional;
    EXPECT_FALSE(optional.ConvertFromBrickInfo(info));   // the common fields, but no type of its own
    EXPECT_EQ(optional.GetDestroyedSound(), info->GetDestroyedSound());
}

TEST_F(BrickStyleSheet, TheBrowserPreviewsAStyleAsALiveBrickAtThePointAsked) {
    const uint32_t style = m_Data.Style("Common/Normal");
    CBrickStyleSheetArray& styles = CBrickStyleSheetArray::Instance();
    // The style list's browser factory must be the brick-style bridge factory.
    ASSERT_EQ(styles.GetImageBrowserBridgeFactory(), &BrickStyleSheetToImageBrowserBridgeFactory);
    CImageBrowserItemBridge* item = styles.GetImageBrowserBridgeFactory()(nullptr, style);
    // The bridge holds a layered sprite whose first AI is a live brick of the style asked for.
    CLayeredSprite* sprite = static_cast<CBrickStyleSheetBrowserItem*>(item)->GetSprite();
    CBrickBase* brick = TemplateSafeCast<CBrickBase>(sprite->m_pFirstAI);
    ASSERT_NE(brick, nullptr);
    EXPECT_TRUE(brick->IsA(CBrickNormal::SGetClassInfo()));
    EXPECT_EQ(brick->GetStyleSheetIndex(), style);

    CFrame surface;
    // A 200 × 120 surface, 32 bits per pixel, filled black.
    surface.Initialize(200, 120, 32);
    surface.Fill(CColor(0, 0, 0, 255));
    CPoint at(100, 60);
    item->Draw(&surface, &at);
    // Drawing moves the sprite to the point asked.
    EXPECT_EQ(sprite->m_IntPosition, at);
    CRect covered, expected;
    item->GetBoundingRect(&covered);
    sprite->GetBoundingRect(&expected);
    // The bridge reports the sprite's own bounding rectangle, which must not be empty.
    EXPECT_EQ(covered, expected);
    EXPECT_GT(covered.Width(), 0);
    // Four bytes per pixel: (60 × 200 + 100) × 4 = 48,400 bytes in, which is the pixel at (100,
    // 60).
    const uint8_t* centre = surface.GetBuffer() + (size_t(60) * 200 + 100) * 4;
    EXPECT_GT(centre[0] + centre[1] + centre[2], 0);                // the brick's art is there
    // One update of 1/60 s on the preview.
    item->Update(1.0f / 60.0f);
    CPoint press(0, 0);
    EXPECT_FALSE(item->MouseDown(0, &press));                      // presses are the browser's
    // The caller deletes the bridge.
    delete item;

    // Style 0 still yields a bridge that can draw and update.
    CImageBrowserItemBridge* none = BrickStyleSheetToImageBrowserBridgeFactory(nullptr, 0);  // "!None"
    none->Draw(&surface, &at);
    none->Update(1.0f / 60.0f);
    delete none;
}

TEST(BrickLegacy, TheTypeTableAndFloatingBricks) {
    const struct { uint32_t code; const char* text; } cases[] = {
        {0, "Normal"}, {3, "Indestructible"}, {12, "Detinator"}, {18, "Brick Shredder"}, {19, "Trapped Ball"},
    };
    // The type table has 20 entries, and the cases check five codes against their text.
    ASSERT_EQ(BrickTypeList.GetNumItems(), 20u);
    for (const auto& c : cases)
        EXPECT_STREQ(BrickTypeList.GetString(c.code), c.text);
    // A default floating brick's position is read back as (34, 23).
    CFloatingBrick floating;
    CFPoint at;
    floating.GetPosition(&at);
    EXPECT_EQ(at.x, 34.0f);
    EXPECT_EQ(at.y, 23.0f);
}

}  // namespace
