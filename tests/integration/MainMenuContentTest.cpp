// The main menu's rounds on the shipped data, laid by the game as the menu
// lays them: "Main Menu Start" as the menu opens, and each brick pattern its
// buttons ask for by name (play, high scores, options, exit, other games and
// the logo) when the pointer rests on them. Each is a picture of bricks, rows
// of them inside the playfield, with a teleporter exit in the open from which
// the hover game's balls leave and reach the bricks. "Template", the first
// round of every new user-made set, lays as a round too.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bricks/BrickBallSteering.h"
#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/RoundList.h"
#include "foundation/Point.h"
#include "framework/Mouse.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/MainMenu.h"
#include "tests/integration/PlayerSession.h"
#include "tests/integration/ProgramGameSuite.h"
#include "tests/integration/ShippedGame.h"

using namespace Integration;

namespace {

const float kStep = 1.0f / 60.0f;
const char kPatternFolder[] = "Rounds/Main Menu Brick Patterns/";

// Fewer bricks than this, or fewer rows, make no picture behind the buttons.
const uint32_t kLeastBricks = 30;
const size_t kLeastRows = 2;
// A ball's centre this near a brick's picture touches the brick.
const int32_t kTouch = 12;

// What the menu's playfield holds once a round is laid.
struct CLaidRound {
    uint32_t                m_Bricks = 0;           // live bricks but the teleporters
    std::set<int>           m_Rows;                 // their tops
    std::vector<CSprite*>   m_Sprites;              // theirs
    uint32_t                m_ToClear = 0;          // those the round ends without
    std::vector<CRect>      m_Rects;                // every brick's but the exits'
    uint32_t                m_OutsideThePlayfield = 0;
};

// What a sprite covers of the playfield: its drawn frames around its place.
CRect PlacedRect(const CSprite* sprite) {
    CRect at;
    sprite->GetBoundingRect(&at);
    at.OffsetRect(sprite->m_IntPosition.x, sprite->m_IntPosition.y);
    return at;
}

CLaidRound Survey(CPlayfield* playfield) {
    CLaidRound laid;
    const CRect field(0, 0, 800, 600);
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        if (sprite->IsDead())
            continue;
        CBrickBase* brick = TemplateSafeCast<CBrickBase>(sprite->GetFirstAI());
        if (!brick || TemplateSafeCast<CBrickTeleporter>(brick))
            continue;
        const CRect at = PlacedRect(sprite);
        ++laid.m_Bricks;
        laid.m_Rows.insert(at.top);
        laid.m_Rects.push_back(at);
        if (at.left < field.left || at.top < field.top || at.right > field.right || at.bottom > field.bottom)
            ++laid.m_OutsideThePlayfield;
        laid.m_Sprites.push_back(sprite);
        laid.m_ToClear += brick->NeedToDestroyToWin();
    }
    return laid;
}

uint32_t LiveBricks(CPlayfield* playfield) {
    uint32_t live = 0;
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext)
        live += !sprite->IsDead();
    return live;
}

uint32_t LiveBalls(CPlayfield* playfield) {
    uint32_t live = 0;
    for (CSprite* ball = playfield->GetBallList()->GetFirst(); ball; ball = ball->m_pNext)
        live += !ball->IsDead();
    return live;
}

class MainMenuContent : public CProgramGameSuite<CProgramGame> {
protected:
    void SetUp() override {
        // The pointer rests on no button, so that the hover game changes no pattern by itself.
        CMouse::Instance()->SetPosition(PlayerSession::kRestX, PlayerSession::kRestY);
        s_pGame->SetModeLimbo();
        s_pGame->ActivatMainMenu();
    }
    void TearDown() override {
        CloseEverything();
    }
    static CPlayfield* Field() { return s_pGame->GetPlayfield(); }
    static std::string Playing() {
        const uint32_t round = Field()->GetMenuRoundIndex();
        return round < CRoundList::Instance().GetNumItems() ? CRoundList::Instance().GetJString(round).GetCharPtr()
                                                            : std::string("no round");
    }
    // Updates until the brick layer has laid every brick; whether it has.
    static bool LetTheRoundLay() {
        for (int i = 0; i < 1200 && Field()->IsBrickLayerStillLaying(); ++i)
            s_pGame->Update(kStep);
        return !Field()->IsBrickLayerStillLaying();
    }

    // The round playing is a picture of bricks with an exit in the open that
    // the hover game's ball leaves from and reaches a brick of the picture.
    void ExpectAPictureWithAReachableExit() {
        ASSERT_TRUE(LetTheRoundLay()) << Playing() << " is still being laid";
        const CLaidRound laid = Survey(Field());
        EXPECT_GE(laid.m_Bricks, kLeastBricks) << Playing();
        EXPECT_GE(laid.m_Rows.size(), kLeastRows) << Playing();
        EXPECT_EQ(laid.m_OutsideThePlayfield, 0u) << Playing();
        ASSERT_FALSE(laid.m_Sprites.empty()) << Playing();
        // A menu round is over once no brick is left that must be cleared:
        // the menu would take the next pattern at once.
        EXPECT_GT(laid.m_ToClear, 0u) << Playing() << " holds no brick that must be cleared: it ends as it is laid";
        const std::string playing = Playing();
        s_pGame->Update(kStep);
        ASSERT_EQ(Playing(), playing) << "the round gave way to another as soon as it was laid";

        CBrickTeleporter* exit = CBrickTeleporter::FindAnyExit();
        ASSERT_NE(exit, nullptr) << Playing() << " has no teleporter exit for the hover game";
        const CFPoint from = exit->GetOwnerSprite()->m_Position;
        EXPECT_TRUE(from.x > 0.0f && from.x < 800.0f && from.y > 0.0f && from.y < 600.0f)
            << Playing() << ": the exit at " << from.x << "," << from.y << " lies outside the playfield";
        for (const CRect& at : laid.m_Rects)
            EXPECT_FALSE(at.PtInRect(int32_t(from.x), int32_t(from.y)))
                << Playing() << ": the exit at " << from.x << "," << from.y << " lies under a brick";

        // A ball launched from the exit at the nearest brick reaches the
        // picture: it breaks a brick or comes to touch the one it was sent to.
        const CSprite* target = laid.m_Sprites[0];
        float nearest = 1e30f;
        for (const CSprite* sprite : laid.m_Sprites) {
            const float dx = sprite->m_Position.x - from.x, dy = sprite->m_Position.y - from.y;
            if (dx * dx + dy * dy < nearest) {
                nearest = dx * dx + dy * dy;
                target = sprite;
            }
        }
        const CRect at = PlacedRect(target);
        CRect touching = at;
        touching.InflateRect(kTouch, kTouch);
        CBrixelonMainMenu* menu = CBrixelonMainMenu::GetLive();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(LiveBalls(Field()), 0u) << Playing() << ": balls of an earlier round play on";
        const uint32_t before = LiveBricks(Field());
        const CRect& screen = menu->GetScreenRect();
        menu->LaunchBall(CPoint((at.left + at.right) / 2 - screen.left, (at.top + at.bottom) / 2 - screen.top));
        ASSERT_EQ(LiveBalls(Field()), 1u) << Playing() << ": no ball launched";
        bool reached = false;
        for (int frames = 0; frames < 300 && !reached; ++frames) {
            s_pGame->Update(kStep);
            reached = LiveBricks(Field()) < before;
            for (const CSprite* ball = Field()->GetBallList()->GetFirst(); ball; ball = ball->m_pNext)
                reached |= !ball->IsDead() && touching.PtInRect(int32_t(ball->m_Position.x), int32_t(ball->m_Position.y));
        }
        ASSERT_EQ(Playing(), playing) << "another round came while the ball flew";
        EXPECT_TRUE(reached) << Playing() << ": the ball from the exit at " << from.x << "," << from.y
                             << " reached no brick of the picture";
    }
};

TEST_F(MainMenuContent, MainMenuStartIsAPictureWithAnExitAsTheMenuOpens) {
    EXPECT_EQ(Playing(), "Main Menu Start");
    ExpectAPictureWithAReachableExit();
}

TEST_F(MainMenuContent, EachButtonsPatternIsAPictureWithAnExitTheHoverGameReaches) {
    for (const char* name : {"Start", "Score", "Options", "Exit", "Other Games", "Marvokine"}) {
        SCOPED_TRACE(name);
        ASSERT_GE(CRoundList::Instance().Find((std::string(kPatternFolder) + name).c_str()), 0)
            << "no pattern named so";
        s_pGame->ChangeMenuAnimation(name);
        ASSERT_EQ(Playing(), std::string(kPatternFolder) + name);
        ExpectAPictureWithAReachableExit();
    }
}

TEST_F(MainMenuContent, TheTemplateOfNewSetsLaysAsARound) {
    const int round = CRoundList::Instance().Find("Template");
    ASSERT_GE(round, 0) << "no \"Template\" round";
    s_pGame->ChangeMenuAnimation(uint32_t(round));
    ASSERT_EQ(Playing(), "Template");
    ASSERT_NE(Field()->GetBrickLayout(), nullptr);
    ASSERT_TRUE(LetTheRoundLay());
    const CLaidRound laid = Survey(Field());
    EXPECT_GT(laid.m_Bricks, 0u);
    EXPECT_EQ(laid.m_Bricks, Field()->GetBrickLayout()->GetNumBricks()) << "every brick of the file is laid";
    EXPECT_EQ(laid.m_OutsideThePlayfield, 0u);
}

} // namespace
