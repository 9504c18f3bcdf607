#pragma once
// A suite of tests over one game of the program on its shipped data, made
// once for the whole suite (a game loads every list of the data): the game
// takes no thumbnail of the repository's rounds while the suite runs. What the
// game buffer shows is read back as an opaque picture for the goldens.

#include <gtest/gtest.h>

#include "drawing/DirtyRectFrame.h"
#include "foundation/Point.h"
#include "images/Frame.h"
#include "playfield/Playfield.h"
#include "shell/MainMenu.h"
#include "windows/JWindow.h"
#include "tests/integration/GameBufferPicture.h"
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

    // The rectangle of the game buffer as the screen shows it, every pixel opaque.
    static void OpaqueCopy(const CRect& at, CFrame* out) { Integration::OpaqueCopy(*s_pGame->GetpGameBufferFrame(), at, out); }
    static void OpaqueCopy(CFrame* out) { Integration::OpaqueCopy(*s_pGame->GetpGameBufferFrame(), out); }

    // Every page and box closed and the game out of its modes with no sprite
    // left, as the next case expects to find it.
    static void CloseEverything() {
        CBrixelonMainMenu::CloseIfOpen();
        if (CJWindow* root = s_pGame->GetRootJWindow())
            root->CloseAllChildren();
        s_pGame->SetModeLimbo();
        s_pGame->GetPlayfield()->DestryAllSprites();
    }

    static inline TGame*                       s_pGame = nullptr;
    static inline CNoThumbnailBrickServices*   s_pNoThumbnails = nullptr;
};

} // namespace Integration
