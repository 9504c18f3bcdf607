// The playfield's bottom layers drawn into the game buffer, shown in a real
// window under Xvfb, read back from the X server and compared with their
// golden picture: the background image, the midground, the sprite lists with
// their shadows, the foreground image and "Game Over". Without xvfb-run the
// test is skipped.

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

#include <SDL.h>

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "drawing/ScreenFrame.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "playfield/Playfield.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/SpriteFixtures.h"
#include "tests/common/XvfbWindow.h"

namespace {

// A frame of the given size in bands of colour, opaque.
CFrame* Banded(uint32_t w, uint32_t h, uint32_t bands, const CColor& from, const CColor& to) {
    CFrame* frame = new CFrame;
    frame->Initialize(w, h, CFrame::GetDefaultGraphicBitDepth());
    const CRect whole(0, 0, int32_t(w), int32_t(h));
    frame->FillBoxVertGradient(&whole, from, to);
    for (uint32_t b = 1; b < bands; b += 2)
        frame->FillBox(int32_t(w * b / bands), 0, int32_t(w * b / bands + 2), int32_t(h), CColor(20, 20, 40, 255));
    return frame;
}

CSprite* Place(CSpriteList* list, CSequence* sequence, float x, float y) {
    CSprite* sprite = new CSprite;
    sprite->SetFrameSequence(sequence);
    sprite->SetPosition(x, y);
    list->Add(sprite);
    return sprite;
}

}  // namespace

TEST(DrawBottomUnderXvfb, TheBottomLayersInARealWindowMatchTheirGoldenPicture) {
    BRIX_RUN_UNDER_XVFB("DrawBottomUnderXvfb.*");
    CFrame::SetDefaultGraphicBitDepth(16);
    ASSERT_TRUE(OpenRealScreen());
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    ASSERT_STREQ(driver, "x11");

    CFrame* image = Banded(800, 600, 9, CColor(30, 60, 120, 255), CColor(10, 20, 50, 255));
    CFrame* foreground = Banded(800, 40, 1, CColor(90, 70, 40, 255), CColor(50, 40, 20, 255));
    CFrame* gameOver = Banded(200, 40, 3, CColor(220, 60, 60, 255), CColor(120, 20, 20, 255));
    DefaultFrameList.AddObjectToList(Banded(4, 4, 1, CColor(0, 0, 0, 255), CColor(0, 0, 0, 255)), "!None");
    DefaultFrameList.AddObjectToList(gameOver, "Frames/Game Over");
    // The sprites run-length encoded as the game loads them, so that they cast shadows.
    CSequence midground;
    midground.AddFrame(Banded(300, 120, 5, CColor(40, 90, 80, 255), CColor(20, 60, 50, 255)));
    std::unique_ptr<CSequence> ball(SpriteFixtures::NewRunLengthSequence(1, 16, 16, 3));
    std::unique_ptr<CSequence> brick(SpriteFixtures::NewRunLengthSequence(1, 40, 20, 17));
    std::unique_ptr<CSequence> ship(SpriteFixtures::NewRunLengthSequence(1, 80, 16, 29));
    std::unique_ptr<CSequence> spark(SpriteFixtures::NewRunLengthSequence(1, 6, 6, 41));

    {
        CPlayfield playfield;
        playfield.SetBackground(nullptr, true);
        CPlayfieldBackgroundArt art = {};
        art.m_pBackgroundImage = image;
        art.m_pMidground = &midground;
        art.m_MidgroundIsStatic = true;                 // one frame
        art.m_ForegroundIsStatic = true;
        art.m_pForegroundImage = foreground;
        art.m_DrawShadows = true;
        art.m_ShadowOffset = CPoint(6, 8);
        playfield.SetBackgroundArt(art);
        for (int i = 0; i < 12; ++i)
            Place(playfield.GetBrickList(), brick.get(), 60.0f + 45.0f * float(i), 80.0f + 30.0f * float(i % 3));
        Place(playfield.GetBallList(), ball.get(), 300.0f, 400.0f);
        Place(playfield.GetBallList(), ball.get(), 420.0f, 250.0f);
        Place(playfield.GetShipList(), ship.get(), 320.0f, 560.0f);
        for (int i = 0; i < 10; ++i)
            Place(playfield.GetFrontEffectsList(), spark.get(), 410.0f + 5.0f * float(i), 240.0f - 3.0f * float(i * i % 7));
        playfield.SetStateGameOver(CPlayfield::kEndAfterDelay);

        // The still layers pre-composed, as the game erases its buffer to them.
        CFrame composite;
        composite.Initialize(800, 600, 16);
        playfield.MakeBackgroundCompositeFrame(&composite, 2);
        CDirtyRectFrame buffer;
        buffer.Initialize(800, 600, 16);
        buffer.SetEraseFrame(&composite);
        buffer.Erase();
        playfield.DrawBottom(&buffer, 2);

        CScreenFrame* screen = CScreenFrame::Instance();
        screen->Blit(&buffer, 0, 0, &BlitNormal);
        ASSERT_TRUE(screen->Flip());
        CFrame window;
        ASSERT_TRUE(GrabScreenWindow(&window));
        WriteTestPicture(&window, "xvfb-playfield-draw-bottom");
        EXPECT_EQ(CompareWithGolden(&window, "tests/playfield/golden/draw_bottom_xvfb.png"), "")
            << "see test-pictures/xvfb-playfield-draw-bottom.png";
        playfield.DestryAllSprites();
    }
    DefaultFrameList.RemoveAll();
    delete image;
    delete foreground;
}
