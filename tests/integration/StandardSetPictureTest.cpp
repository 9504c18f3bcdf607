// The standard set ("Brixelon Deep Realms Standard") as the player sees it:
// the first round of each group of ten and the set's densest round, laid and
// played to a fixed frame from fixed random sequences, a fixed clock and the
// pointer held still, each held against its golden picture; under Xvfb the
// rounds are played alike in a real window and what the X server shows is
// checked against the game buffer.
//
// Every round of the set keeps its ball and ship readable over its background:
// the ball's and every flyable ship's opaque pixels, on mean relative
// luminance, stand at least 3:1 from the background where each travels (the
// whole field for the ball, the ship's rows for the ship), with the theme's
// picture shown and with none.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/DirtyRectFrame.h"
#include "drawing/ScreenFrame.h"
#include "framework/EventPump.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "playfield/PlayerAI.h"
#include "playfield/PlayfieldServices.h"
#include "shell/PlayerEditWindow.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/DenseRound.h"
#include "tests/integration/SampleSetGame.h"
#include "tests/integration/GameBufferPicture.h"

using namespace Integration;

namespace {

const int kFrame = 60;                  // the frame taken, counted from the launch
const uint32_t kBalls = 3;
const uint16_t kMouseX = 600, kMouseY = 500;
const uint32_t kGroupSize = 10;
const double kLeastContrast = 3.0;

// Where the balls travel: between the side walls, from the top wall down.
const int kFieldLeft = 11, kFieldTop = 10, kFieldRight = 626, kFieldBottom = 600;

// "01 First Flight" -> "tests/integration/golden/standard-01-first-flight.png"
std::string GoldenPathOf(const std::string& round) {
    std::string name;
    for (char c : round)
        name += c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return "tests/integration/golden/standard-" + name + ".png";
}

// The relative luminance of an sRGB colour (WCAG 2).
double RelativeLuminance(uint8_t r, uint8_t g, uint8_t b) {
    auto linear = [](uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double ContrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A sprite's picture as drawn: the pixels that come out alike over two
// different fills are the opaque ones (edges blended with what lies below and
// the ship's flickering arcs drop out).
struct CSpritePicture {
    double   m_Luminance = 0.0;             // mean over the opaque pixels
    uint32_t m_Pixels = 0;
    int      m_Top = 0, m_Bottom = 0;       // rows covered, bottom exclusive
};

CSpritePicture PictureOf(CSprite* sprite) {
    CFrame over[2];
    const CColor fills[2] = {CColor(255, 0, 255, 255), CColor(0, 255, 0, 255)};
    std::vector<unsigned char> rgba[2];
    for (int i = 0; i < 2; ++i) {
        over[i].Initialize(800, 600, 32);
        over[i].Fill(fills[i]);
        sprite->Draw(&over[i]);
        rgba[i] = FrameToRGBA(&over[i]);
    }
    CSpritePicture picture;
    picture.m_Top = 600;
    double sum = 0.0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const size_t at = (size_t(y) * 800 + size_t(x)) * 4;
            const unsigned char* a = &rgba[0][at];
            const unsigned char* b = &rgba[1][at];
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2])
                continue;
            sum += RelativeLuminance(a[0], a[1], a[2]);
            ++picture.m_Pixels;
            picture.m_Top = std::min(picture.m_Top, y);
            picture.m_Bottom = std::max(picture.m_Bottom, y + 1);
        }
    picture.m_Luminance = picture.m_Pixels ? sum / picture.m_Pixels : 0.0;
    return picture;
}

// The mean relative luminance of the frame over the rows and columns given.
double MeanLuminance(const CFrame& frame, int left, int top, int right, int bottom) {
    const std::vector<unsigned char> rgba = FrameToRGBA(&frame);
    const int width = int(frame.GetWidth());
    double sum = 0.0;
    uint32_t pixels = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, int(frame.GetHeight())); ++y)
        for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
            const unsigned char* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            sum += RelativeLuminance(p[0], p[1], p[2]);
            ++pixels;
        }
    return pixels ? sum / pixels : 0.0;
}

// The game on the standard set's rounds, with a player of its own.
class StandardSetGame : public CSampleSetGame {
protected:
    void SetUp() override {
        CSampleSetGame::SetUp();
        m_Stats.SetActiveRoundSetName("Brixelon Deep Realms Standard");
        m_Standard.Gather(CSampleRoundSet::kDeepRealms);
        CRoundSet::SetActive(&m_Standard.m_Set);        // the base gives back the previous set
    }

    // The rounds pictured: the first of each group of ten, then the densest
    // (the most bricks as laid in the file).
    std::vector<uint32_t> PicturedRounds() {
        std::vector<uint32_t> rounds;
        uint32_t densest = 0;
        for (uint32_t r = 0; r < m_Standard.m_Set.GetNumItems(); ++r) {
            if (r % kGroupSize == 0)
                rounds.push_back(r);
            if (m_Standard.m_Set.GetRound(r)->GetNumBricks() > m_Standard.m_Set.GetRound(densest)->GetNumBricks())
                densest = r;
        }
        if (std::find(rounds.begin(), rounds.end(), densest) == rounds.end())
            rounds.push_back(densest);
        return rounds;
    }

    // The round played to the frame taken, at the animated detail level, on a
    // clock of its own.
    void PlayToTheFrame(CPlayfield& playfield, uint32_t round) {
        SetBackgroundDetailLevel(2);
        m_Clock.reset();
        m_Clock.emplace();
        PushMotion(kMouseX, kMouseY);
        ProcessSystemEvents();
        ASSERT_TRUE(StartDenseRound(playfield, round, kBalls));
        const uint32_t laid = playfield.GetBrickList()->GetNum();
        ASSERT_GT(laid, 0u);
        s_pGame->SetBufferSize(800, 600);
        for (int frame = 0; frame < kFrame; ++frame) {
            PushMotion(kMouseX, kMouseY);
            PlayFrame(playfield);
        }
        ASSERT_GE(playfield.GetBallList()->GetNum(), 1u) << "a ball in flight";
    }

    // The round let go, the game out of its game mode: the next round starts
    // as the first did.
    void EndRound(CPlayfield& playfield) {
        s_pGame->SetModeLimbo();
        playfield.DestryAllSprites();
        m_Clock.reset();
    }


    // Pixels of the window that differ from the game buffer.
    static uint32_t Differing(const CFrame& window, const CFrame& buffer) {
        uint32_t differing = 0;
        for (uint32_t y = 0; y < 600; ++y) {
            const uint8_t* shown = window.GetBuffer() + size_t(window.GetYTable()[y]) * 4;
            const uint8_t* drawn = buffer.GetBuffer() + size_t(buffer.GetYTable()[y]) * 4;
            for (uint32_t x = 0; x < 800; ++x)
                if (shown[x * 4] != drawn[x * 4] || shown[x * 4 + 1] != drawn[x * 4 + 1] ||
                    shown[x * 4 + 2] != drawn[x * 4 + 2])
                    ++differing;
        }
        return differing;
    }

    CSampleRoundSet         m_Standard;
    std::optional<CFrameClock> m_Clock;
};

using StandardSetPicture = StandardSetGame;

TEST_F(StandardSetPicture, EachGroupsFirstRoundAndTheDensestMatchTheirGoldenPictures) {
    ASSERT_GE(m_Standard.m_Set.GetNumItems(), 3 * kGroupSize);
    const std::vector<uint32_t> rounds = PicturedRounds();
    ASSERT_EQ(rounds.size(), 4u) << "the densest round is not a group's first";
    EXPECT_GE(m_Standard.m_Set.GetRound(rounds.back())->GetNumBricks(), 200u);
    for (uint32_t round : rounds) {
        const std::string& name = m_Standard.m_Names[round];
        SCOPED_TRACE(name);
        CPlayfield playfield;
        PlayToTheFrame(playfield, round);
        CFrame picture;
        OpaqueCopy(*s_pGame->GetpGameBufferFrame(), &picture);
        const std::string golden = GoldenPathOf(name);
        const std::string file = golden.substr(golden.rfind('/') + 1);
        WriteTestPicture(&picture, ("integration-" + file.substr(0, file.size() - 4)).c_str());
        EXPECT_EQ(CompareWithGolden(&picture, golden.c_str()), "");
        EndRound(playfield);
    }
}

// The game is made only in the run under Xvfb.
class StandardSetUnderXvfb : public CUnderXvfbOnly<StandardSetGame> {};

TEST_F(StandardSetUnderXvfb, TheWindowShowsEachPicturedRoundAsDrawn) {
    if (!IsXvfbChild()) {
        const int status = RunTestUnderXvfb("StandardSetUnderXvfb.TheWindowShowsEachPicturedRoundAsDrawn");
        if (status == -1)
            GTEST_SKIP() << "xvfb-run is not installed: no X server to show the standard set in a real window";
        EXPECT_EQ(status, 0);
        return;
    }
    // The window first, the pointer where the scripted mouse holds the ship.
    ASSERT_TRUE(OpenRealWindowWithThePointerAt(32, kMouseX, kMouseY));
    for (uint32_t round : PicturedRounds()) {
        const std::string& name = m_Standard.m_Names[round];
        SCOPED_TRACE(name);
        CPlayfield playfield;
        PlayToTheFrame(playfield, round);
        CFrame drawn;
        OpaqueCopy(*s_pGame->GetpGameBufferFrame(), &drawn);
        EXPECT_EQ(CompareWithGolden(&drawn, GoldenPathOf(name).c_str()), "");
        // The game buffer's frame presented whole and read back from the server.
        CFrame window;
        ASSERT_TRUE(PresentAndGrab(s_pGame->GetpGameBufferFrame(), &window));
        EXPECT_EQ(Differing(window, drawn), 0u);
        EndRound(playfield);
    }
}

using StandardSetContrast = StandardSetGame;

TEST_F(StandardSetContrast, BallAndEveryShipStandOutFromEveryRoundsBackground) {
    ASSERT_GE(m_Standard.m_Set.GetNumItems(), 3 * kGroupSize);
    // The ship a new player flies, then every ship the player editor offers.
    std::vector<uint32_t> ships;
    const int flown = DefaultSequenceList.Find(CPlayfieldGameServices::Get()->GetShipArt());
    ships.push_back(flown < 0 ? 0u : uint32_t(flown));
    for (uint32_t s = 0; s < DefaultSequenceList.GetNumItems(); ++s)
        if (CPlayerEditWindow::IsSelectableShip(s) && s != ships.front())
            ships.push_back(s);
    ASSERT_GE(ships.size(), 4u);
    const struct { uint32_t level; const char* name; } details[] = {
        {1, "the theme's picture"},
        {0, "no background picture"},
    };
    for (uint32_t round = 0; round < m_Standard.m_Set.GetNumItems(); ++round) {
        const std::string& name = m_Standard.m_Names[round];
        SetBackgroundDetailLevel(1);
        m_Clock.reset();
        m_Clock.emplace();
        CPlayfield playfield;
        ASSERT_TRUE(StartDenseRound(playfield, round, 1)) << name;
        PlayFrame(playfield);
        CSprite* ball = playfield.GetBallList()->GetFirst();
        CLayeredSprite* ship = static_cast<CLayeredSprite*>(playfield.GetShipList()->GetFirst());
        ASSERT_NE(ball, nullptr) << name;
        ASSERT_NE(ship, nullptr) << name;
        CPlayerAI* player = static_cast<CPlayerAI*>(ship->m_pFirstAI);
        const CSpritePicture ballPicture = PictureOf(ball);
        ASSERT_GT(ballPicture.m_Pixels, 20u) << name << ": the ball shows no opaque pixels";
        std::vector<CSpritePicture> shipPictures;
        for (uint32_t s : ships) {
            player->ChangeShip(s);
            shipPictures.push_back(PictureOf(ship));
            ASSERT_GT(shipPictures.back().m_Pixels, 100u) << name << ": " << DefaultSequenceList.GetString(s);
        }
        player->ChangeShip(ships.front());
        for (const auto& detail : details) {
            SetBackgroundDetailLevel(detail.level);
            s_pGame->InvalidateWholeBackground();
            s_pGame->MakeBackgroundCompositeFrame();
            const CFrame& background = *s_pGame->GetBackgroundCompositeFrame();
            const double field = MeanLuminance(background, kFieldLeft, kFieldTop, kFieldRight, kFieldBottom);
            const double ballRatio = ContrastRatio(ballPicture.m_Luminance, field);
            EXPECT_GE(ballRatio, kLeastContrast)
                << name << " with " << detail.name << ": the ball (luminance " << ballPicture.m_Luminance
                << ") against the field (" << field << ")";
            for (size_t s = 0; s < ships.size(); ++s) {
                const CSpritePicture& picture = shipPictures[s];
                const double rows = MeanLuminance(background, kFieldLeft, picture.m_Top, kFieldRight, picture.m_Bottom);
                EXPECT_GE(ContrastRatio(picture.m_Luminance, rows), kLeastContrast)
                    << name << " with " << detail.name << ": " << DefaultSequenceList.GetString(ships[s])
                    << " (luminance " << picture.m_Luminance << ") against its rows " << picture.m_Top << " to "
                    << picture.m_Bottom << " (" << rows << ")";
            }
        }
        EndRound(playfield);
    }
}

} // namespace
