// The brick layers over the shipped data: the game's "Brick Layer" is the
// plotter, which lays a round brick by brick in a real playfield (nearest
// first under its weighted distance, its speeds, ramps and late arrival), is
// cancelled by Shoot, and starts the round when done; the arms lay the
// bricks of their bands, choosing arm frames by the coordinate list of their
// art; missing or wrong data ends the program at once.

#include "bricks/BrickLayer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bricks/BrickDestructible.h"
#include "bricks/BrickLayerArms.h"
#include "bricks/BrickLayout.h"
#include "drawing/ScreenFrame.h"
#include "framework/EventPump.h"
#include "images/Frame.h"
#include "objects/GeneralObjectArray.h"
#include "tests/common/BrickFixtures.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/TestGame.h"

using namespace BrickFixtures;

namespace {

// Counts the updates its brick runs it for.
class CCountingPlugIn : public CBrickPlugIn {
public:
    void Update(CUpdateParams*) override { ++m_Updates; }
    int m_Updates = 0;
};

// The running game's round is the test's own.
class CRoundGame : public CRecordingGameServices {
public:
    CBrickLayout* GetRound(uint32_t) override { return m_pRound; }
    CBrickLayout* m_pRound = nullptr;
};

class BrickLayer : public BrickWorld {
protected:
    void SetUp() override {
        BrickWorld::SetUp();
        CPlayfieldGameServices::Install(&m_RoundGame);     // BrickWorld puts the original back
        m_RoundGame.m_pRound = &m_Round;
    }
    // A red brick of the round at a layout position; its sprite will be 34, 23 further on.
    void AddToRound(float x, float y) {
        CBrickNormal* brick = new CBrickNormal;
        EXPECT_TRUE(brick->UseThisStyleSheet(m_Data.Style("Common/Normal")));
        brick->SetBrickPosition(CFPoint(x, y));
        m_Round.AddBrick(brick);
    }
    CBrickLayerZentraPloter* StartGame() {
        m_Playfield.StartNewGame(0, 1, false, false, false, false);
        return TemplateSafeCast<CBrickLayerZentraPloter>(m_Playfield.GetBrickLayer());
    }
    std::vector<CSprite*> Bricks() const {
        std::vector<CSprite*> sprites;
        for (CSprite* s = m_Playfield.GetBrickList()->GetFirst(); s; s = s->m_pNext)
            sprites.push_back(s);
        return sprites;
    }
    uint32_t VisibleBricks() const {
        uint32_t n = 0;
        for (CSprite* s : Bricks())
            n += (s->m_Flags & kSpriteVisible) != 0;
        return n;
    }
    bool BallGiven() const { return m_Playfield.GetBallList()->GetFirst() != nullptr; }

    CRoundGame      m_RoundGame;
    CBrickLayout    m_Round;
};

// The plotter's rules, as the round should come out: the number of updates
// after which the last brick is down and the carriage parked.
uint32_t UpdatesToLay(std::vector<CFPoint> left, float carriageRate) {
    CFPoint position(34.0f, 620.0f), destination;
    float factor = 1.0f, phase = 0.0f;
    uint32_t laid = 0, state = 1;
    size_t current = 0;
    bool parking = false;
    auto select = [&] {
        const CFPoint from = laid ? position : CFPoint(318.0f, 400.0f);
        float best = 1e10f;
        bool found = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const float dx = left[i].x - from.x, dy = (left[i].y - from.y) * 1.6666667f;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                current = i;
                found = true;
            }
        }
        destination = found ? left[current] : CFPoint(34.0f, 500.0f);
        if (!found) {
            parking = true;
            factor = 2.0f;
        }
        state = 1;
    };
    select();
    for (uint32_t update = 1; update < 100000; ++update) {
        if (laid > 1 && factor < 7.0f)
            factor += 0.05f;
        if (laid > 19 && factor < 11.0f)
            factor += 0.01f;
        if (state == 1) {
            if (phase > 0.0f)
                phase = std::max(0.0f, phase - carriageRate * factor);
            const float dx = destination.x - position.x, dy = destination.y - position.y;
            position.x += PinValue(dx, -factor * 3.3333335f, factor * 3.3333335f);
            position.y += PinValue(dy, -2.5000002f, 2.5000002f);
            if (dx * dx + dy * dy < 0.010000001f) {
                if (parking)
                    return update;
                state = 2;
                phase = 0.0f;
            }
        } else {
            phase += carriageRate * factor;
            if (phase >= 1.0f) {
                left.erase(left.begin() + long(current));
                ++laid;
                select();
            }
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The plotter

TEST_F(BrickLayer, TheGamesLayerIsThePlotterWithItsArt) {
    CBrickLayer* layer = CBrickLayer::FindGameBrickLayer();
    CBrickLayerZentraPloter* plotter = TemplateSafeCast<CBrickLayerZentraPloter>(layer);
    ASSERT_NE(plotter, nullptr);
    EXPECT_FALSE(plotter->IsStillLaying());
    // The carriage animation plays at its own rate: 8 frames at 16 a second.
    EXPECT_FLOAT_EQ(plotter->GetCarriageRate(), 16.0f / (8.0f * 60.0f));
    CBrickLayerArms* arms = TemplateSafeCast<CBrickLayerArms>(CGeneralObjectArray::Instance().GetObject("Brick Layer Arms"));
    ASSERT_NE(arms, nullptr);
    EXPECT_EQ(arms->GetNumArms(), 2u);
}

TEST_F(BrickLayer, AThreeBrickRoundIsLaidOnTheUpdateItsRulesGive) {
    AddToRound(500, 300);
    AddToRound(280, 360);                               // sprite (314, 383): nearest (318, 400)
    AddToRound(100, 100);
    CBrickLayerZentraPloter* plotter = StartGame();
    ASSERT_NE(plotter, nullptr);
    EXPECT_TRUE(m_Playfield.IsBrickLayerStillLaying());
    EXPECT_EQ(VisibleBricks(), 0u);
    ASSERT_NE(plotter->GetCurrentBrick(), nullptr);
    EXPECT_EQ(plotter->GetCurrentBrick()->m_Position, CFPoint(314, 383));
    std::vector<CFPoint> positions;
    std::vector<CCountingPlugIn*> counters;
    for (CSprite* sprite : Bricks()) {
        positions.push_back(sprite->m_Position);
        CCountingPlugIn* counter = new CCountingPlugIn;
        static_cast<CBrickBase*>(sprite->m_pFirstAI)->GetPlugIns()->AddPlugIn(counter);
        counters.push_back(counter);
    }
    const uint32_t expected = UpdatesToLay(positions, plotter->GetCarriageRate());
    ASSERT_GT(expected, 100u);
    uint32_t update = 0, placed = 0;
    while (!BallGiven() && update < expected + 10) {
        m_Playfield.Update(1.0f / 60.0f);
        ++update;
        if (placed != plotter->GetBricksLaid()) {
            placed = plotter->GetBricksLaid();
            m_Data.Finish("Brick Placed.WAV");          // played out before the next
            EXPECT_EQ(VisibleBricks(), placed) << update;   // one brick shown per placement
        }
        for (CCountingPlugIn* counter : counters)
            ASSERT_EQ(counter->m_Updates, 0) << update;    // no plug-in runs while laying
    }
    EXPECT_EQ(update, expected);
    EXPECT_EQ(m_Data.Starts("Brick Placed.WAV"), 3);       // once per placed brick
    EXPECT_EQ(plotter->GetBricksLaid(), 3u);
    EXPECT_FALSE(m_Playfield.IsBrickLayerStillLaying());
    EXPECT_EQ(VisibleBricks(), 3u);
    EXPECT_EQ(plotter->GetPosition(), CFPoint(34, 500));   // parked
    m_Playfield.Update(1.0f / 60.0f);
    for (CCountingPlugIn* counter : counters)
        EXPECT_EQ(counter->m_Updates, 1);
}

TEST_F(BrickLayer, TheNearestBrickUnderTheWeightedDistanceIsLaidNext) {
    // From (318, 400): 30 pixels up or down count as 50 across.
    const struct { float across, down; bool verticalFirst; } cases[] = {
        {49, 30, false},                                // the one across is nearer
        {51, 30, true},                                 // the one below is nearer
    };
    for (const auto& c : cases) {
        m_Playfield.GetBrickList()->Destroy();
        for (CBrickNormal* brick : {Place<CBrickNormal>("Common/Normal", 318 - 34 + c.across, 400 - 23),
                                    Place<CBrickNormal>("Common/Normal", 318 - 34, 400 - 23 + c.down)})
            brick->GetOwnerSprite()->SetVisible(false);
        CLayeredSprite* first = CBrickLayerZentraPloter::FindBrickToSpawn(CFPoint(318, 400));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->m_Position.x == 318.0f, c.verticalFirst) << c.across;
    }
    // Of equally near bricks the earlier in the list; shown and pre-spawned ones are no candidates.
    m_Playfield.GetBrickList()->Destroy();
    CBrickNormal* left = Place<CBrickNormal>("Common/Normal", 300 - 34, 377);
    CBrickNormal* right = Place<CBrickNormal>("Common/Normal", 336 - 34, 377);
    left->GetOwnerSprite()->SetVisible(false);
    right->GetOwnerSprite()->SetVisible(false);
    EXPECT_EQ(CBrickLayerZentraPloter::FindBrickToSpawn(CFPoint(318, 400)), left->GetOwnerSprite());
    left->GetOwnerSprite()->SetVisible(true);
    EXPECT_EQ(CBrickLayerZentraPloter::FindBrickToSpawn(CFPoint(318, 400)), right->GetOwnerSprite());
    right->SetSpawnedByBrickLayer(false);
    EXPECT_EQ(CBrickLayerZentraPloter::FindBrickToSpawn(CFPoint(318, 400)), nullptr);
}

TEST_F(BrickLayer, TheSpeedRampsStopAtTheirLimits) {
    for (int i = 0; i < 24; ++i)                        // a long zig-zag across the field
        AddToRound(float(i % 2 ? 40 : 560), float(40 + 20 * i));
    CBrickLayerZentraPloter* plotter = StartGame();
    ASSERT_NE(plotter, nullptr);
    float fastestEarly = 0.0f, fastest = 0.0f;
    for (int update = 0; update < 20000 && plotter->IsStillLaying(); ++update) {
        m_Playfield.Update(1.0f / 60.0f);
        if (plotter->GetBricksLaid() <= 19)
            fastestEarly = std::max(fastestEarly, plotter->GetSpeedFactor());
        fastest = std::max(fastest, plotter->GetSpeedFactor());
    }
    EXPECT_FALSE(plotter->IsStillLaying());
    EXPECT_GE(fastestEarly, 7.0f);
    EXPECT_LE(fastestEarly, 7.0500002f);                // one 0.05 step past 7 at most
    EXPECT_GT(fastest, fastestEarly);                   // the 0.01 ramp goes on after 19 bricks
    EXPECT_LE(fastest, 11.0100002f);
}

TEST_F(BrickLayer, ShootShowsEveryBrickAndGivesTheBallInThatUpdate) {
    ASSERT_TRUE(CScreenFrame::Instance()->SetFullScreen(false));
    SDL_EnableUNICODE(1);
    ProcessSystemEvents();
    CControlsGame game;                                 // Shoot is the space bar
    CBrickSampleData data;                              // the game object rebuilt the lists in its own folder
    for (int i = 0; i < 6; ++i)
        AddToRound(float(60 * i), 100);
    CBrickLayerZentraPloter* plotter = StartGame();
    ASSERT_NE(plotter, nullptr);
    for (int update = 1; update <= 40; ++update) {
        if (update == 40)
            PushKey(SDL_KEYDOWN, SDLK_SPACE, ' ');
        ProcessSystemEvents();
        game.Update(1.0f / 60.0f);
        m_Playfield.Update(1.0f / 60.0f);
        if (update < 40) {
            ASSERT_TRUE(plotter->IsStillLaying()) << update;
            ASSERT_FALSE(BallGiven()) << update;
        }
    }
    EXPECT_FALSE(plotter->IsStillLaying());
    EXPECT_TRUE(BallGiven());
    EXPECT_EQ(VisibleBricks(), 6u);
    PushKey(SDL_KEYUP, SDLK_SPACE, ' ');
    ProcessSystemEvents();

    // Cancelling an idle layer changes nothing.
    const CFPoint parked = plotter->GetPosition();
    plotter->Cancel();
    EXPECT_EQ(plotter->GetState(), uint32_t(CBrickLayerZentraPloter::kIdle));
    EXPECT_EQ(plotter->GetPosition(), parked);
    EXPECT_EQ(m_Playfield.GetBallList()->GetNum(), 1u);
    m_Playfield.DestryAllSprites();
    m_Playfield.SetBrickLayer(nullptr);
}

TEST_F(BrickLayer, TheMachineIsDrawnOverThePlayfieldWhileLaying) {
    AddToRound(280, 360);
    CBrickLayerZentraPloter* plotter = StartGame();
    ASSERT_NE(plotter, nullptr);
    for (int i = 0; i < 30; ++i)
        m_Playfield.Update(1.0f / 60.0f);
    CFrame surface;
    surface.Initialize(800, 600, 32);                   // black
    // Something of the machine within two pixels of a point.
    auto painted = [&surface](int x, int y) {
        const uint32_t scan = surface.GetScanWidth();
        const uint32_t rowBytes = scan >= 800 * 4 ? scan : scan * 4;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const uint8_t* px = surface.GetBuffer() + size_t(y + dy) * rowBytes + size_t(x + dx) * 4;
                if (px[0] | px[1] | px[2])
                    return true;
            }
        return false;
    };
    EXPECT_FALSE(painted(20, 300));
    m_Playfield.DrawTop(&surface);
    const int y = int(std::lround(plotter->GetPosition().y));
    EXPECT_TRUE(painted(20, y));                        // the left gear
    EXPECT_TRUE(painted(620, y));                       // the right gear
    EXPECT_TRUE(painted(320, y));                       // the bar
    EXPECT_TRUE(painted(int(std::lround(plotter->GetPosition().x)), y - 6));    // the carriage above it
    EXPECT_FALSE(painted(320, y - 30));
}

// ---------------------------------------------------------------------------
// The arms

class BrickLayerArm : public BrickLayer {
protected:
    void SetUp() override {
        BrickLayer::SetUp();
        m_Arm.SetSequences(uint32_t(DefaultSequenceList.FindNoFail("Brick Layer/Arm Gear")),
                           uint32_t(DefaultSequenceList.FindNoFail("Brick Layer/Arm")));
        m_Arm.SetBounds(100, 300);
    }
    CSprite* Hidden(float spriteX, float spriteY) {
        CBrickNormal* brick = Place<CBrickNormal>("Common/Normal", spriteX - 34, spriteY - 23);
        brick->GetOwnerSprite()->SetVisible(false);
        return brick->GetOwnerSprite();
    }
    CBrickLayerArm m_Arm;
};

TEST_F(BrickLayerArm, AnArmLaysTheBricksOfItsBandOnly) {
    CSprite* atRight = Hidden(300, 200);                // x equal to Right Bounds: not this arm's
    CSprite* atLeft = Hidden(100, 300);                 // x equal to Left Bounds: this arm's
    m_Arm.StartLayingBricks(&m_Round);
    EXPECT_EQ(m_Arm.GetCurrentBrick(), atLeft);
    EXPECT_EQ(m_Arm.GetState(), uint32_t(CBrickLayerArm::kMoving));
    for (int i = 0; i < 2000 && m_Arm.IsStillLaying(); ++i)
        m_Arm.Update();
    EXPECT_FALSE(m_Arm.IsStillLaying());
    EXPECT_TRUE(atLeft->m_Flags & kSpriteVisible);
    EXPECT_FALSE(atRight->m_Flags & kSpriteVisible);
    EXPECT_EQ(m_Arm.GetBricksLaid(), 1u);
    EXPECT_EQ(m_Arm.GetArmHeight(), 720.0f);            // parked off screen
}

TEST_F(BrickLayerArm, UpperPointsUseTheFirstHalfOfTheHeadsAndLowerOnesTheSecond) {
    m_Arm.StartLayingBricks(nullptr);                   // resolves the art
    m_Arm.SetArmHeight(0.0f);
    const uint32_t half = m_Arm.GetArmSequence()->GetTotalFrames() / 2;
    ASSERT_EQ(half, 8u);
    const struct { float y; bool secondHalf; } cases[] = {
        {150, false},                                   // at or above 150: the first half only
        {100, false},
        {450, true},                                    // at or below 450: the second half only
        {500, true},
    };
    for (const auto& c : cases)     // with the arm at 0 every head is far above: the gap never decides here
        EXPECT_EQ(m_Arm.GetArmFrameIndexOfNerestPosition(CFPoint(300, c.y)) >= half, c.secondHalf) << c.y;
    // Between 150 and 450 the half whose head is nearer in height wins.
    m_Arm.SetArmHeight(200.0f);
    EXPECT_LT(m_Arm.GetArmFrameIndexOfNerestPosition(CFPoint(300, 216)), half);    // first-half heads at 216
    EXPECT_GE(m_Arm.GetArmFrameIndexOfNerestPosition(CFPoint(300, 264)), half);    // second-half heads at 264
    // The head lies over the point: the frame whose head x is nearest.
    const uint32_t frame = m_Arm.GetArmFrameIndexOfNerestPosition(CFPoint(56, 100));
    EXPECT_EQ(frame, 0u);
    EXPECT_EQ(m_Arm.GetHeadPosition(0.0f, 10.0f), CFPoint(56, 26));
    EXPECT_EQ(m_Arm.GetHeadPosition(99.0f, 0.0f), CFPoint(636, 64));   // clamped to the last frame
}

TEST_F(BrickLayerArm, AParkingArmSlowsToAQuarterButNotBelowOne) {
    const struct { float before, after; } cases[] = {{8.0f, 2.0f}, {3.0f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        m_Arm.StartLayingBricks(nullptr);
        m_Arm.SetSpeedFactor(c.before);
        m_Arm.SelectNextPosition();                     // nothing in the band: park
        EXPECT_FLOAT_EQ(m_Arm.GetSpeedFactor(), c.after) << c.before;
        EXPECT_EQ(m_Arm.GetDestinationHeight(), 720.0f);
    }
}

// Runs the sample arms over the round until they are done; answers the most sparks seen at once.
uint32_t LayWithTheSampleArms(CPlayfield* playfield, CBrickLayerArms** arms) {
    *arms = TemplateSafeCast<CBrickLayerArms>(CGeneralObjectArray::Instance().GetObject("Brick Layer Arms"));
    if (!*arms)
        return 0;
    playfield->SetBrickLayer(*arms);
    playfield->StartNewGame(0, 1, false, false, false, false);
    EXPECT_TRUE(playfield->IsBrickLayerStillLaying());
    uint32_t sparks = 0;
    for (int update = 0; update < 10000 && playfield->IsBrickLayerStillLaying(); ++update) {
        playfield->Update(1.0f / 60.0f);
        sparks = std::max(sparks, playfield->GetFrontEffectsList()->GetNum());
    }
    EXPECT_FALSE(playfield->IsBrickLayerStillLaying());
    EXPECT_TRUE(playfield->GetBallList()->GetFirst() != nullptr);
    return sparks;
}

TEST_F(BrickLayerArm, OverlappingArmsMayBothLayTheSameBrick) {
    AddToRound(310 - 34, 200);                          // in both bands: [0, 330) and [300, 640)
    CBrickLayerArms* arms = nullptr;
    LayWithTheSampleArms(&m_Playfield, &arms);
    ASSERT_NE(arms, nullptr);
    EXPECT_EQ(VisibleBricks(), 1u);
    EXPECT_EQ(arms->GetArm(0)->GetBricksLaid(), 1u);
    EXPECT_EQ(arms->GetArm(1)->GetBricksLaid(), 1u);    // shown again, counted again
    m_Playfield.SetBrickLayer(nullptr);
}

TEST_F(BrickLayerArm, OnlyAnArmWithAPlacedParticleSparks) {
    const struct { float x; bool sparks; } cases[] = {
        {100, true},                                    // the first arm's band: "brick layer" particles
        {500, false},                                   // the second arm's: "!None"
    };
    for (const auto& c : cases) {
        CBrickLayout round;
        m_RoundGame.m_pRound = &round;
        CBrickNormal* brick = new CBrickNormal;
        EXPECT_TRUE(brick->UseThisStyleSheet(m_Data.Style("Common/Normal")));
        brick->SetBrickPosition(CFPoint(c.x - 34, 250));
        round.AddBrick(brick);
        CBrickLayerArms* arms = nullptr;
        EXPECT_EQ(LayWithTheSampleArms(&m_Playfield, &arms) > 0, c.sparks) << c.x;
        EXPECT_EQ(VisibleBricks(), 1u);
        m_Playfield.DestryAllSprites();
        m_Playfield.SetBrickLayer(nullptr);
        m_RoundGame.m_pRound = &m_Round;
    }
}

TEST_F(BrickLayerArm, ALayerWithoutArmsFinishesAtItsFirstUpdate) {
    CBrickLayerArms empty;
    m_Playfield.SetBrickLayer(&empty);
    AddToRound(100, 100);
    m_Playfield.StartNewGame(0, 1, false, false, false, false);
    EXPECT_EQ(VisibleBricks(), 0u);
    m_Playfield.Update(1.0f / 60.0f);
    EXPECT_EQ(VisibleBricks(), 1u);
    EXPECT_TRUE(BallGiven());
    m_Playfield.SetBrickLayer(nullptr);
}

// ---------------------------------------------------------------------------
// Data errors end the program at once

TEST_F(BrickLayer, MissingArtOrAWrongObjectIsFatalAtOnce) {
    EXPECT_EXIT(
        {
            DefaultSequenceList.DeleteAll();
            DefaultSequenceList.BuildObjectList("Sequences", "Resources/Sequences", 0);
            CBrickLayerZentraPloter plotter;
        },
        testing::ExitedWithCode(255), "Brick Layer/Left Gears");
    EXPECT_EXIT(
        {
            CGeneralObjectArray& general = CGeneralObjectArray::Instance();
            general.RemoveAll();
            general.BuildObjectList("General Objects", "Resources/Brick Style Sheets", 0);
            CBrickLayer::FindGameBrickLayer();
        },
        testing::ExitedWithCode(255), "\"Brick Layer\"");
    EXPECT_EXIT(
        {
            char folder[] = "/tmp/brix-wrong-layer-XXXXXX";
            if (!mkdtemp(folder))
                std::exit(0);
            const std::string resources = std::string(folder) + "/Resources";
            std::filesystem::create_directory(resources);
            FILE* file = std::fopen((resources + "/Brick Layer.Object.txt").c_str(), "wb");
            std::fputs("CProductInfo\r\n{\r\n}\r\n", file);
            std::fclose(file);
            strcpy(pDataDir, folder);
            CGeneralObjectArray& general = CGeneralObjectArray::Instance();
            general.RemoveAll();
            general.BuildObjectList("General Objects", "Resources", 0);
            CBrickLayer::FindGameBrickLayer();
        },
        testing::ExitedWithCode(255), "is not a brick layer");
}

}  // namespace
