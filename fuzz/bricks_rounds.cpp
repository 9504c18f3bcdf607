// Rounds (".Brixelon") and brick styles (".BrickStyleSheet") from outside, text
// or binary (see fuzz/FuzzObjectFile.h); bit 1 of the first byte chooses a
// round or a style, bit 2 with it the armoured style (its image arrays) over
// the shredder's. The lists they name are the sample data's, in a scratch
// copy, so a read that rewrites or adds a file leaves the data folder alone.
// A round read must be mended: no empty entries, every brick of its style's
// kind, none wholly off the play area; its CRC, power-up draw, names,
// thumbnail, spawning and drawing must then work on whatever it holds.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickNHitSide.h"
#include "bricks/BrickStyleSheetArray.h"
#include "drawing/DirtyRectFrame.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "framework/Polygon2D.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzObjectFile.h"
#include "images/Frame.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/BrickSampleLists.h"

namespace {

CPlayfield* g_pPlayfield = nullptr;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// The playfield drawn as the game draws it, into a game buffer smaller than
// the play area, so bricks wherever the round put them are cut by its edges.
void DrawPlayfield() {
    static CDirtyRectFrame* s_pBuffer = nullptr;
    if (!s_pBuffer) {
        s_pBuffer = new CDirtyRectFrame;
        s_pBuffer->SetNumBuffers(1);
        s_pBuffer->Initialize(320, 240, 32);
        s_pBuffer->SetEraseColor(10, 20, 30, 255);
    }
    s_pBuffer->Erase();
    g_pPlayfield->DrawBottom(s_pBuffer, 2);
    g_pPlayfield->DrawTop(s_pBuffer);
}

void CheckRound(CBrickLayout* round) {
    for (uint32_t i = 0; i < round->GetNumBricks(); ++i) {
        CBrickBase* brick = round->GetBrick(i);
        Require(brick != nullptr && brick->GetStyleSheetIndex() != 0);
        CBrickStyleSheet* style = brick->GetBaseStyleSheet();
        Require(style != nullptr && brick->CanUseThisStyleSheet(style));
    }
    volatile uint32_t crc = round->CaulculateCRCForBrickLayout();
    (void)crc;
    round->ResetPowerUpWeightsToDefault();
    Require(round->GetPowerUp(round->GetPowerUpWeightTotal()) == 0);
    round->GenerateUniqueBrickName(CJString(""));
    CRect capture;
    round->GetThumbnailCaptureRect(&capture);
    Require(capture.left >= 11 || capture.right <= 626);
    // Only a thumbnail the round carries is the input's: the folder picture
    // standing in for none is the same every time, and was made at start-up.
    if (round->GetCompressedThumbnailSize())
        Require(round->GetThumbnail() != nullptr);
    // Each round is played as a game of its own: scores and history left by
    // earlier inputs would make every game over rank against all of them.
    CPlayfieldGameServices::Get()->BeginNewGame();
    round->SpawnAllBricks(true);
    for (int step = 0; step < 3; ++step) {
        g_pPlayfield->Update(1.0f / 60.0f);
        DrawPlayfield();
    }
    g_pPlayfield->DestryAllSprites();
}

void CheckStyle(CBrickStyleSheetShredder* style) {
    volatile int score = style->GetScore();
    (void)score;
    const CPolygon2D& outline = style->GetCollisionPolygon();
    volatile int32_t width = outline.GetBoundsRect().Width();
    (void)width;
    Require(style->GetBrickClass() == CBrickShredder::SGetClassInfo());
}

void CheckArmouredStyle(CBrickStyleSheetNHitSide* style) {
    Require(style->GetBrickClass() == CBrickNHitSide::SGetClassInfo());
    volatile uint32_t images = style->GetHitImages().GetCount() + style->GetVariationA().GetCount() +
                               style->GetVariationB().GetCount();
    (void)images;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!BrixFuzz::MakeScratchDataFolder("/tmp/brix-fuzz-rounds-XXXXXX", true))
        return 0;
    CFrame::SetDefaultGraphicBitDepth(32);
    BuildBrickSampleLists();
    // A round names its theme: without the theme list every round naming one is refused.
    CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
    CBrickStyleSheetArray::Instance().ForceLoadAllNow();
    g_pPlayfield = new CPlayfield;
    CBrickLayout none;
    Require(none.GetThumbnail() != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 1 && (data[0] & 6) == 6)
        return BrixFuzz::RunObjectFileHarness<CBrickStyleSheetNHitSide>(data, size, CheckArmouredStyle);
    if (size >= 1 && (data[0] & 2))
        return BrixFuzz::RunObjectFileHarness<CBrickStyleSheetShredder>(data, size, CheckStyle);
    return BrixFuzz::RunObjectFileHarness<CBrickLayout>(data, size, CheckRound);
}
