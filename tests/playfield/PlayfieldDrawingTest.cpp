// What the playfield draws over its lists: the resume count-down over the
// balls (which digit shows at which time left, where its picture goes, and
// when nothing shows) and the "Game Over" picture's place.

#include "playfield/BallCountDownDisplayOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "drawing/DirtyRectFrame.h"
#include "foundation/File.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteAI.h"
#include "framework/SpriteList.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "objects/GeneralObjectArray.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/DemoRecorder.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/ObjectText.h"
#include "tests/common/SpriteFixtures.h"

TEST(BallCountDown, TheDigitChangesAtTheThousandthPastEachSecond) {
    const struct {
        float    left;
        uint32_t digit;
    } cases[] = {
        {2.5f, 3}, {2.001f, 3}, {2.0f, 2}, {1.5f, 2}, {1.001f, 2}, {1.0f, 1},
        {0.0005f, 1}, {0.0f, 0}, {-0.5f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BallCountDownDigit(c.left), c.digit) << c.left;
}

namespace {

class BallCountDownDrawing : public testing::Test {
protected:
    void SetUp() override {
        DefaultFrameList.AddObjectToList(SpriteFixtures::NewSolidFrame(4, 4, 32, 1), "!None");
        DefaultFrameList.AddObjectToList(SpriteFixtures::NewSolidFrame(6, 6, 32, 9), "Count Down");
        CBallCountDownDisplayOptions* options = new CBallCountDownDisplayOptions;
        ASSERT_TRUE(ReadAsciiText(options, "CBallCountDownDisplayOptions\n{\n\tFrame To Use=Count Down\n"
                                           "\tFrame X=-3\n\tFrame Y=-20\n}\n"));
        CGeneralObjectArray::Instance().AddObjectToList(options, "Ball Count Down Display Options");
        m_Surface.Initialize(100, 100, 32);
        AddSprite(m_Playfield.GetBallList(), 30.7f, 50.2f);
        AddSprite(m_Playfield.GetTrappedBallList(), 70.0f, 50.0f);
    }
    void TearDown() override {
        m_Playfield.DestryAllSprites();
        CGeneralObjectArray::Instance().RemoveAll();
        DefaultFrameList.RemoveAll();
    }
    static void AddSprite(CSpriteList* list, float x, float y) {
        CSprite* sprite = new CSprite;
        sprite->m_Position = CFPoint(x, y);
        list->Add(sprite);
    }
    bool Painted(int x, int y) const {
        const unsigned char* px = m_Surface.GetBuffer() + (size_t(m_Surface.GetYTable()[y]) + size_t(x)) * 4;
        return (px[0] | px[1] | px[2]) != 0;
    }

    CPlayfield  m_Playfield;
    CFrame      m_Surface;
};

}  // namespace

TEST_F(BallCountDownDrawing, ThePictureGoesOverBallsOnlyAtTheirTruncatedPositions) {
    ASSERT_EQ(CBallCountDownDisplayOptions::Instance()->GetFrameY(), -20);
    m_Playfield.SetResumeCountDown(2.5f);
    m_Playfield.DrawTop(&m_Surface);                    // no font in the list: the digits are skipped
    // The ball at (30.7, 50.2) truncates to (30, 50): the picture covers 27..32 x 30..35.
    EXPECT_TRUE(Painted(27, 30));
    EXPECT_TRUE(Painted(32, 35));
    EXPECT_FALSE(Painted(26, 30));
    EXPECT_FALSE(Painted(33, 35));
    EXPECT_FALSE(Painted(27, 36));
    EXPECT_FALSE(Painted(70, 30));                      // trapped balls wait without one
}

TEST_F(BallCountDownDrawing, NothingShowsWithoutACountDownOrWithoutAScoreboard) {
    m_Playfield.SetResumeCountDown(0.0f);
    m_Playfield.DrawTop(&m_Surface);
    EXPECT_FALSE(Painted(27, 30));
    m_Playfield.SetResumeCountDown(1.0f);
    m_Playfield.SetBackground(nullptr, false);
    m_Playfield.DrawTop(&m_Surface);
    EXPECT_FALSE(Painted(27, 30));
}

TEST(BallCountDownOptions, DefaultsWithoutTheGeneralObject) {
    CGeneralObjectArray::Instance().RemoveAll();
    const CBallCountDownDisplayOptions* options = CBallCountDownDisplayOptions::Instance();
    EXPECT_EQ(options->GetFont(), 0u);
    EXPECT_EQ(options->GetFontX(), 0);
    EXPECT_EQ(options->GetFontY(), -30);
    EXPECT_EQ(options->GetFrame(), 0u);
    EXPECT_EQ(options->GetFrameY(), -30);
}

namespace {

bool PaintedAt(const CFrame& frame, int x, int y) {
    const unsigned char* px = frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + size_t(x)) * 4;
    return (px[0] | px[1] | px[2]) != 0;
}

}  // namespace

// Centred between x 11 and 626 whatever the background, and in the buffer's height.
TEST(GameOverPicture, IsCentredOnThePlayfieldNotOnTheBuffer) {
    DefaultFrameList.AddObjectToList(SpriteFixtures::NewSolidFrame(20, 10, 32, 5), "Frames/Game Over");
    for (const bool scoreboard : {true, false}) {
        SCOPED_TRACE(scoreboard);
        CPlayfield playfield;
        playfield.SetBackground(nullptr, scoreboard);
        CDirtyRectFrame buffer;
        buffer.Initialize(800, 600, 32);
        playfield.DrawBottom(&buffer, 1);
        EXPECT_FALSE(PaintedAt(buffer, 308, 295));              // not while no game is over
        playfield.SetStateGameOver(CPlayfield::kEndAfterDelay);
        playfield.DrawBottom(&buffer, 1);
        // (615 - 20) / 2 + 11 = 308; (600 - 10) / 2 = 295.
        EXPECT_TRUE(PaintedAt(buffer, 308, 295));
        EXPECT_TRUE(PaintedAt(buffer, 327, 304));
        EXPECT_FALSE(PaintedAt(buffer, 307, 295));
        EXPECT_FALSE(PaintedAt(buffer, 328, 304));
        EXPECT_FALSE(PaintedAt(buffer, 308, 305));
    }
    DefaultFrameList.RemoveAll();
}

namespace {

// The level editor's steps as the playfield calls them.
class CLoggingEditor : public CPlayfieldEditorServices {
public:
    bool HasLevelEditorWindow() override { return m_Open; }
    void EditorDrawBackgroundSprites(CFrameInterface*, uint32_t layer) override {
        m_Log.push_back(layer ? "back creatures" : "front creatures");
    }
    void LevelEditorDrawUnderlay(CFrameInterface*) override { m_Log.push_back("underlay"); }
    void LevelEditorDrawOverlay(CFrameInterface*) override  { m_Log.push_back("overlay"); }
    bool m_Open = false;
    std::vector<std::string> m_Log;
};

// A sprite AI that logs each draw of its sprite under its list's name.
class CLogDrawAI : public CSpriteAI {
public:
    CLogDrawAI(const char* name, std::vector<std::string>* log) : CSpriteAI(1, 1), m_Name(name), m_pLog(log) {}
    void Update(CSprite* sprite, unsigned int a) override   { UpdateNext(sprite, a); }
    void Draw(CSprite*, CFrameInterface*) override          { m_pLog->push_back(m_Name); }
    void CheckSync2() override                              {}
    std::string m_Name;
    std::vector<std::string>* m_pLog;
};

}  // namespace

// Every list goes through the call a demo records, in the playfield's order,
// so that the replay draws them again in that order; the level editor's steps
// come between them only while its window exists.
TEST(DrawBottom, DrawsTheListsThroughTheRecordedCallsWithTheEditorsStepsBetween) {
    CLoggingEditor editor;
    CPlayfieldEditorServices* previous = CPlayfieldEditorServices::Install(&editor);
    CPlayfield playfield;
    const char* const names[] = {"back", "middle", "front", "capsules", "shots", "bricks", "trapped", "ship", "balls"};
    for (uint32_t n = 0; n < CPlayfield::kSpriteListCount; ++n) {
        CSprite* sprite = new CSprite;
        sprite->AttachAI(new CLogDrawAI(names[n], &editor.m_Log));
        playfield.GetSpriteByNumber(n)->Add(sprite);
    }
    CDirtyRectFrame buffer;
    buffer.Initialize(800, 600, 32);
    const std::string path = testing::TempDir() + "draw-bottom-" + std::to_string(getpid()) + ".Demo";
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    const std::vector<std::string> lists = {"middle", "ship", "bricks", "balls", "trapped", "capsules", "shots",
                                            "front"};
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        editor.m_Open = open;
        editor.m_Log.clear();
        recorder->StartRecording();
        playfield.DrawBottom(&buffer, 1);
        recorder->StopRecording();
        std::vector<std::string> expected = {"back"};
        if (open)
            expected.push_back("back creatures");
        if (open)
            expected.push_back("underlay");
        expected.insert(expected.end(), lists.begin(), lists.end());
        if (open)
            expected.insert(expected.end(), {"front creatures", "overlay"});
        EXPECT_EQ(editor.m_Log, expected);

        recorder->MarkEndOfFrame();                     // idle: nothing more is written
        recorder->SaveRecording(path.c_str(), kFileNativePath);
        editor.m_Log.clear();
        recorder->StartPlayback(&buffer, path.c_str(), kFileNativePath);
        recorder->MarkBeginingOfFrame();
        std::vector<std::string> replayed = {"back"};   // the editor is not part of a demo
        replayed.insert(replayed.end(), lists.begin(), lists.end());
        EXPECT_EQ(editor.m_Log, replayed);
        EXPECT_EQ(recorder->GetState(), kDemoIdle);
    }
    recorder->GetStream()->Reset();
    std::remove(path.c_str());
    CPlayfieldEditorServices::Install(previous);
}

// ---------------------------------------------------------------------------
// The theme's layers: what the pre-composed background holds at each detail
// level, and a background without scoreboard.

namespace {

// Counts the main menu's logo where the game shell draws it.
class CLogoCounter : public CPlayfieldGameServices {
public:
    void DrawChannelLogo(CFrameInterface*) override { ++m_Logos; }
    uint32_t m_Logos = 0;
};

CFrame* Plain(uint32_t size, uint8_t red, uint8_t green, uint8_t blue) {
    CFrame* frame = new CFrame;
    frame->Initialize(size, size, 32);
    frame->FillBox(0, 0, int32_t(size), int32_t(size), CColor(red, green, blue, 255));
    return frame;
}

uint32_t Pixel(const CFrame& frame, int x, int y) {
    const unsigned char* px = frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + size_t(x)) * 4;
    return uint32_t(px[0]) | uint32_t(px[1]) << 8 | uint32_t(px[2]) << 16;
}

// Four nested squares from the corner: the background image the largest, the
// second foreground image the smallest, so that one point of each shows
// which layer lies on top there.
class ThemeLayersDrawing : public testing::Test {
protected:
    enum Layer { kNone, kImage, kMidground, kForeground, kForeground2 };

    void SetUp() override {
        m_Previous = CPlayfieldGameServices::Install(&m_Logo);
        m_pImage = Plain(40, 200, 0, 0);
        m_pForeground = Plain(20, 0, 0, 200);
        m_pForeground2 = Plain(10, 200, 200, 200);
        m_Midground.AddFrame(Plain(30, 0, 200, 0));
    }
    void TearDown() override {
        CPlayfieldGameServices::Install(m_Previous);
        delete m_pImage;
        delete m_pForeground;
        delete m_pForeground2;
    }
    CPlayfieldBackgroundArt Art(bool midgroundStatic, bool foregroundStatic) {
        CPlayfieldBackgroundArt art = {};
        art.m_pBackgroundImage = m_pImage;
        art.m_pMidground = &m_Midground;
        art.m_pForegroundImage = m_pForeground;
        art.m_pForegroundImage2 = m_pForeground2;
        art.m_MidgroundIsStatic = midgroundStatic;
        art.m_ForegroundIsStatic = foregroundStatic;
        return art;
    }
    uint32_t ColourOf(Layer layer) const {
        switch (layer) {
            case kImage:        return Pixel(*m_pImage, 0, 0);
            case kMidground:    return Pixel(*m_Midground.GetpFrame(0), 0, 0);
            case kForeground:   return Pixel(*m_pForeground, 0, 0);
            case kForeground2:  return Pixel(*m_pForeground2, 0, 0);
            default:            return 0;
        }
    }

    CLogoCounter            m_Logo;
    CPlayfieldGameServices* m_Previous = nullptr;
    CFrame*                 m_pImage = nullptr;
    CFrame*                 m_pForeground = nullptr;
    CFrame*                 m_pForeground2 = nullptr;
    CSequence               m_Midground;
    CPlayfield              m_Playfield;
};

}  // namespace

TEST_F(ThemeLayersDrawing, TheCompositeHoldsTheStillLayersOfItsDetailLevel) {
    const struct {
        uint32_t detail;
        bool     midgroundStatic, foregroundStatic;
        Layer    at35, at25, at15;          // the top layer at (35, 35), (25, 25), (15, 15)
    } cases[] = {
        {0, true,  true,  kNone,  kNone,      kForeground},   // no image, no midground at detail 0
        {0, true,  false, kNone,  kNone,      kNone},
        {1, true,  true,  kImage, kMidground, kForeground},
        {1, false, true,  kImage, kImage,     kForeground},   // an animated midground is drawn each frame instead
        {1, true,  false, kImage, kMidground, kMidground},    // so is a foreground that changes
        {2, true,  true,  kImage, kMidground, kForeground},
        {2, false, false, kImage, kImage,     kImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "detail " << c.detail << ", midground static " << c.midgroundStatic
                                        << ", foreground static " << c.foregroundStatic);
        m_Playfield.SetBackground(nullptr, true);
        m_Playfield.SetBackgroundArt(Art(c.midgroundStatic, c.foregroundStatic));
        CFrame composite;
        composite.Initialize(800, 600, 32);
        m_Playfield.MakeBackgroundCompositeFrame(&composite, c.detail);
        EXPECT_EQ(Pixel(composite, 35, 35), ColourOf(c.at35));
        EXPECT_EQ(Pixel(composite, 25, 25), ColourOf(c.at25));
        EXPECT_EQ(Pixel(composite, 15, 15), ColourOf(c.at15));
        EXPECT_EQ(Pixel(composite, 5, 5), ColourOf(kForeground2));   // the second foreground is always still
        EXPECT_EQ(Pixel(composite, 45, 45), 0u);
        EXPECT_EQ(m_Logo.m_Logos, 0u);                              // the scoreboard is shown
    }
}

// Without a scoreboard the playfield takes the whole buffer, nothing goes over
// the scoreboard's place, and the main menu's logo shows in the composite and
// again over the second foreground image.
TEST_F(ThemeLayersDrawing, WithoutAScoreboardTheClipWidensAndTheLogoShowsTwice) {
    m_Playfield.SetBackground(nullptr, false);
    m_Playfield.SetBackgroundArt(Art(true, true));
    EXPECT_EQ(m_Playfield.GetClipRect(), CRect(0, 0, 800, 600));
    CFrame composite;
    composite.Initialize(800, 600, 32);
    m_Playfield.MakeBackgroundCompositeFrame(&composite, 1);
    EXPECT_EQ(m_Logo.m_Logos, 1u);
    CDirtyRectFrame buffer;
    buffer.Initialize(800, 600, 32);
    m_Playfield.DrawBottom(&buffer, 1);
    EXPECT_EQ(m_Logo.m_Logos, 2u);
    CRect clip;
    buffer.GetClippingRect(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 800, 600));                    // set back after the bottom layers

    // No second foreground image: the logo lives in the composite only.
    CPlayfieldBackgroundArt art = Art(true, true);
    art.m_pForegroundImage2 = nullptr;
    m_Playfield.SetBackgroundArt(art);
    m_Playfield.DrawBottom(&buffer, 1);
    EXPECT_EQ(m_Logo.m_Logos, 2u);

    // With the scoreboard the clip is the playfield's own.
    m_Playfield.SetBackground(nullptr, true);
    EXPECT_EQ(m_Playfield.GetClipRect(), CRect(11, 10, 626, 600));
}
