// The player editor in the game on its shipped data: a player's page with the
// name, the tutorial reset and a selectable ship, drawn by the game into its
// buffer in the game's own fonts and the Brixelon look, and held against its
// golden picture; under Xvfb the same frame is shown in a real window and read
// back from the X server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "drawing/ScreenFrame.h"
#include "framework/EventPump.h"
#include "framework/LayeredSprite.h"
#include "images/Frame.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/PlayerEditWindow.h"
#include "shell/Stats.h"
#include "shell/Tutorial.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/ShippedGame.h"
#include "tests/integration/ProgramGameSuite.h"
#include "tests/integration/GameBufferPicture.h"
#include "windows/Button.h"
#include "windows/OverlayText.h"
#include "windows/SpriteWindow.h"

using namespace Integration;

namespace {

const float kStep = 1.0f / 60.0f;
const char kGolden[] = "tests/integration/golden/player-editor.png";

class PlayerEditorPicture : public CProgramGameSuite<CProgramGame> {
protected:
    void SetUp() override {
        s_pGame->SetModeLimbo();
        s_pGame->GetPlayfield()->DestryAllSprites();
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.GetCurrentPlayer();
        CPlayerStats* player = m_Stats.AddPlayer("Marina");
        player->m_ShipArt = "Selectable Player Ships/Blue Stripe Player Ship";
        CTutorialHistory::GetHistory(player)->AddToHistory(1);
    }
    void TearDown() override {
        if (CJWindow* root = s_pGame->GetRootJWindow())
            root->CloseAllChildren();
        s_pGame->Update(kStep);
        CStats::Replace(m_pPreviousStats);
    }

    // The editor of the player in the root window, a few updates on.
    CPlayerEditWindow* OpenEditor() {
        CJWindow* root = s_pGame->GetRootJWindow();
        EXPECT_NE(root, nullptr);
        if (!root)
            return nullptr;
        CPlayerEditWindow* editor = new CPlayerEditWindow(root, CJString("Edit Player"), m_Stats.GetPlayerStats(0));
        s_pGame->OpenWindow(editor, true);
        for (int i = 0; i < 3; ++i)
            s_pGame->Update(kStep);
        return editor;
    }

    // One frame of the game with the ship level, its arcs seeded and Save in
    // front (no caret blinking in the name), nothing drawn over the page; the
    // editor's rectangle of the buffer.
    static void DrawEditor(CPlayerEditWindow* editor, CFrame* out) {
        PushMotion(790, 590);                           // the pointer in a far corner, off the page
        ProcessSystemEvents();
        s_pGame->Update(kStep);
        editor->ActivateChild(editor->GetSaveButton());
        CJWindow::ShowFocusRect = false;
        CLayeredSprite* ship = static_cast<CLayeredSprite*>(editor->GetShipView()->GetSprite());
        for (uint32_t layer = 0; layer < ship->GetNumLayers(); ++layer)
            ship->GetLayer(layer)->SetCurFrame(layer == kShipHull ? 0.5f : 0.0f);
        SeedElectricityArcs(126);
        COverlayText::Instance()->Clear();              // a round's name left by an earlier game
        s_pGame->GetpGameBufferFrame()->SetAllBuffersDirty();
        s_pGame->Draw();
        const CRect& at = editor->GetVisibleScreenRect();
        OpaqueCopy(at, out);
    }

    CStats              m_Stats;
    CStats*             m_pPreviousStats = nullptr;

};

TEST_F(PlayerEditorPicture, TheEditorWithItsShipIsDrawnInTheGameAsTheGoldenShows) {
    CPlayerEditWindow* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(CPlayerEditWindow::IsSelectableShip(editor->GetShip()));
    CFrame picture;
    DrawEditor(editor, &picture);
    WriteTestPicture(&picture, "integration-player-editor");
    EXPECT_EQ(CompareWithGolden(&picture, kGolden), "");
}

// The game is made only in the run under Xvfb.
class PlayerEditorPictureUnderXvfb : public CUnderXvfbOnly<PlayerEditorPicture> {};

TEST_F(PlayerEditorPictureUnderXvfb, TheWindowShowsTheEditorAsTheGoldenShows) {
    BRIX_RUN_UNDER_XVFB("PlayerEditorPictureUnderXvfb.TheWindowShowsTheEditorAsTheGoldenShows");
    ASSERT_TRUE(OpenRealScreen(32));
    for (int i = 0; i < 10; ++i)
        ProcessSystemEvents();
    s_pGame->ChangedResolution();
    CPlayerEditWindow* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    CFrame picture;
    DrawEditor(editor, &picture);
    EXPECT_EQ(CompareWithGolden(&picture, kGolden), "");
    // What the server shows of the editor is what the buffer holds, at full
    // brightness once the screen's fade-in is over.
    CScreenFrame* screen = CScreenFrame::Instance();
    screen->SetGammaCorrection(1.0f);
    screen->DoGammaFadeUp(0.001f, CScreenFrame::kFadeByUpdate);
    screen->Update(1.0f);
    CFrame window;
    ASSERT_TRUE(PresentAndGrab(s_pGame->GetpGameBufferFrame(), &window));
    EXPECT_FALSE(WriteTestPicture(&window, "xvfb-player-editor").empty());
    const CRect& at = editor->GetVisibleScreenRect();
    uint32_t differing = 0;
    for (int32_t y = 0; y < at.Height(); ++y) {
        const uint8_t* shown = window.GetBuffer() + (size_t(window.GetYTable()[at.top + y]) + size_t(at.left)) * 4;
        const uint8_t* drawn = picture.GetBuffer() + size_t(picture.GetYTable()[y]) * 4;
        for (int32_t x = 0; x < at.Width(); ++x)
            differing += shown[x * 4] != drawn[x * 4] || shown[x * 4 + 1] != drawn[x * 4 + 1] ||
                         shown[x * 4 + 2] != drawn[x * 4 + 2];
    }
    EXPECT_EQ(differing, 0u);
}

} // namespace
