// The scoreboard's advertisement box: its pictures (channel pictures named in
// the channel settings, then the data's "Advertisement" frames less the
// skipped names), each centred on a 144 x 146 picture; its turns every 10 s
// and the six strips folding over in turn.

#include "shell/ScoreboardAdvertisement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "foundation/File.h"
#include "foundation/Settings.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/ImageFileHandler.h"
#include "objects/ProgramInfo.h"
#include "tests/shell/ScoreboardFixtures.h"

namespace {

CFrame* Solid(uint32_t w, uint32_t h, const CColor& colour) {
    CFrame* frame = new CFrame;
    frame->Initialize(w, h, 32);
    frame->FillBox(0, 0, int32_t(w), int32_t(h), colour);
    return frame;
}

uint32_t Pixel(const CFrame& frame, int x, int y) {
    const unsigned char* px = frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + size_t(x)) * 4;
    return uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | uint32_t(px[0]);
}

const char* const kChannelKeys[] = {
    "Additional Advertisement 1", "Additional Advertisement 2", "Additional Advertisement 3",
    "Additional Advertisement 4", "Name Of Advertisement To Skip 1", "Name Of Advertisement To Skip 2",
    "Name Of Advertisement To Skip 3", "Name Of Advertisement To Skip 4",
};

class ScoreboardAdvertisementTest : public testing::Test {
protected:
    void SetUp() override {
        m_Depth = CFrame::GetDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
        ClearChannel();
    }
    void TearDown() override {
        ClearChannel();
        DefaultFrameList.RemoveAll();
        CFrame::SetDefaultGraphicBitDepth(m_Depth);
        for (const std::string& file : m_Files)
            std::remove(file.c_str());
    }
    static void ClearChannel() {
        for (const char* key : kChannelKeys)
            CChannelConfig::Instance().WriteString(key, "");
    }
    // A JPEG of one colour in the temporary folder; its path.
    std::string Jpeg(const char* name, const CColor& colour) {
        const std::string path = std::string("/tmp/hud-ad-") + std::to_string(getpid()) + "-" + name + ".jpg";
        std::unique_ptr<CFrame> image(Solid(60, 40, colour));
        EXPECT_TRUE(CJPEGFileIO::SaveJPEG(image.get(), path.c_str(), 95, kFileNativePath | kFileWrite | kFileCreate,
                                          CJPEGFileIO::kExternalOrBuiltInEncoder));
        m_Files.push_back(path);
        return path;
    }

    CScoreboardData     m_Data;
    uint32_t            m_Depth = 0;
    std::vector<std::string> m_Files;
};

// The fold column and darkening of each strip at points u of a turn (u = 1 - transition).
TEST_F(ScoreboardAdvertisementTest, StripsFoldOneAfterAnotherAndDarkenAsTheyTurn) {
    struct CStrip { int32_t fold; int previous, current; };
    const struct {
        const char* name;
        float u;
        CStrip strips[6];
    } cases[] = {
        // At the start every fold is at its strip's right edge: only the old picture shows, undarkened.
        {"u 0", 0.0f, {{24, 0, 255}, {48, 0, 255}, {72, 0, 255}, {96, 0, 255}, {120, 0, 255}, {144, 0, 255}}},
        // The first strip has turned a sixth; the others wait for their turn. (Its
        // darkness is 42.49998 in single precision.)
        {"u 1/12", 1.0f / 12.0f,
         {{20, 42, 213}, {48, 0, 255}, {72, 0, 255}, {96, 0, 255}, {120, 0, 255}, {144, 0, 255}}},
        // Halfway strip i stands at turn i/6: the first has turned over, the last is a sixth from its end.
        {"u 0.5", 0.5f, {{0, 255, 0}, {28, 213, 43}, {56, 170, 85}, {84, 128, 128}, {112, 85, 170}, {140, 43, 213}}},
        // At the end every fold is at its left edge: the new picture, undarkened.
        {"u 1", 1.0f, {{0, 255, 0}, {24, 255, 0}, {48, 255, 0}, {72, 255, 0}, {96, 255, 0}, {120, 255, 0}}},
    };
    for (const auto& c : cases)
        for (uint32_t strip = 0; strip < 6; ++strip) {
            const CScoreboardAdvertisement::CStripTurn turn =
                CScoreboardAdvertisement::GetStripTurn(CScoreboardAdvertisement::kTurnStyle, 1.0f - c.u, strip);
            EXPECT_EQ(turn.m_Fold, c.strips[strip].fold) << c.name << " strip " << strip;
            EXPECT_EQ(turn.m_PreviousDarkness, c.strips[strip].previous) << c.name << " strip " << strip;
            EXPECT_EQ(turn.m_CurrentDarkness, c.strips[strip].current) << c.name << " strip " << strip;
        }
    EXPECT_EQ(CScoreboardAdvertisement::kTurnStyle, 2u);
    // The other styles: all together, and one strip after another without overlap.
    EXPECT_EQ(CScoreboardAdvertisement::GetStripTurn(0, 0.5f, 5).m_Fold, 120 + 12);
    EXPECT_EQ(CScoreboardAdvertisement::GetStripTurn(1, 0.5f, 2).m_Fold, 48);
    EXPECT_EQ(CScoreboardAdvertisement::GetStripTurn(1, 0.5f, 3).m_Fold, 96);
}

// Halfway through a turn from red to blue, strip 2 shows red squeezed left of
// column 56 darkened by 170 and blue right of it darkened by 85.
// The pictures are at the game's 16 bits and the composite at 32, as in play.
TEST_F(ScoreboardAdvertisementTest, ATurnDrawsBothPicturesSqueezedAndDarkened) {
    CFrame::SetDefaultGraphicBitDepth(16);
    DefaultFrameList.AddObjectToList(Solid(144, 146, CColor(255, 0, 0, 255)), "Frames/Advertisement Red");
    DefaultFrameList.AddObjectToList(Solid(144, 146, CColor(0, 0, 255, 255)), "Frames/Advertisement Blue");
    CScoreboardAdvertisement box;
    ASSERT_EQ(box.GetNumImages(), 2u);
    const CPoint at = CScoreBoardAdvertisementLayout::Instance().m_Position;
    CFrame target;
    target.Initialize(800, 600, 32);
    box.Draw(&target);
    EXPECT_EQ(Pixel(target, at.x + 70, at.y + 70), 0xFF0000u);     // still: the first picture
    EXPECT_EQ(Pixel(target, at.x - 1, at.y + 70), 0u);
    EXPECT_EQ(Pixel(target, at.x + 144, at.y + 70), 0u);
    box.ForceRotation();
    box.Update(0.75f);                                  // halfway through the 1.5 s turn
    EXPECT_NEAR(box.GetTransition(), 0.5f, 1e-5f);
    target.FillBox(0, 0, 800, 600, CColor(0, 0, 0, 255));
    box.Draw(&target);
    EXPECT_EQ(Pixel(target, at.x + 50, at.y + 70), 0x550000u);     // 255 darkened by 170
    EXPECT_EQ(Pixel(target, at.x + 60, at.y + 70), 0x0000AAu);     // 255 darkened by 85
    EXPECT_EQ(Pixel(target, at.x + 10, at.y + 70), 0x0000FFu);     // strip 0 has turned over
    box.Update(1.0f);
    EXPECT_EQ(box.GetTransition(), 0.0f);
    box.Draw(&target);
    EXPECT_EQ(Pixel(target, at.x + 50, at.y + 70), 0x0000FFu);
}

// Every 10 s the box turns; the flip code in the middle of a turn starts a new
// one from the picture that was being turned to; one picture turns to itself.
TEST_F(ScoreboardAdvertisementTest, TurnsEveryTenSecondsAndAForcedTurnStartsFromTheTarget) {
    for (const char* name : {"Frames/Advertisement A", "Frames/Advertisement B", "Frames/Advertisement C"})
        DefaultFrameList.AddObjectToList(Solid(10, 10, CColor(9, 9, 9, 255)), name);
    CScoreboardAdvertisement box;
    ASSERT_EQ(box.GetNumImages(), 3u);
    EXPECT_EQ(box.GetTimeToNextTurn(), 10.0f);
    for (int i = 0; i < 599; ++i)
        box.Update(1.0f / 60.0f);
    EXPECT_EQ(box.GetCurrent(), 0u);
    EXPECT_EQ(box.GetTransition(), 0.0f);
    box.Update(1.0f / 60.0f + 0.001f);
    EXPECT_EQ(box.GetCurrent(), 1u);
    EXPECT_EQ(box.GetPrevious(), 0u);
    EXPECT_GT(box.GetTransition(), 0.98f);
    box.Update(0.5f);
    box.ForceRotation();
    EXPECT_EQ(box.GetPrevious(), 1u);
    EXPECT_EQ(box.GetCurrent(), 2u);
    EXPECT_EQ(box.GetTransition(), 1.0f);
    EXPECT_EQ(box.GetTimeToNextTurn(), 10.0f);
    box.ForceRotation();
    EXPECT_EQ(box.GetCurrent(), 0u);                    // round to the first again
    EXPECT_EQ(box.GetPrevious(), 2u);
}

TEST_F(ScoreboardAdvertisementTest, OnePictureTurnsToItselfAndNoPicturesDrawNothing) {
    CFrame target;
    {
        CScoreboardAdvertisement empty;
        ASSERT_EQ(empty.GetNumImages(), 0u);
        empty.ForceRotation();
        empty.Update(0.5f);
        target.Initialize(800, 600, 32);
        target.FillBox(0, 0, 800, 600, CColor(1, 2, 3, 255));
        empty.Draw(&target);
        for (int x = 600; x < 800; x += 7)
            for (int y = 0; y < 200; y += 7)
                ASSERT_EQ(Pixel(target, x, y), 0x010203u) << x << "," << y;
    }
    DefaultFrameList.AddObjectToList(Solid(144, 146, CColor(0, 200, 0, 255)), "Frames/Advertisement Only");
    CScoreboardAdvertisement box;
    ASSERT_EQ(box.GetNumImages(), 1u);
    box.Update(9.9f);
    box.Update(0.2f);                                   // the turn, and a little of it
    EXPECT_EQ(box.GetCurrent(), 0u);
    EXPECT_EQ(box.GetPrevious(), 0u);
    EXPECT_NEAR(box.GetTransition(), 1.0f - 0.2f * 0.6666667f, 1e-5f);
    box.Update(0.55f);
    EXPECT_NEAR(box.GetTransition(), 0.5f, 1e-5f);
    const CPoint at = CScoreBoardAdvertisementLayout::Instance().m_Position;
    box.Draw(&target);
    // The same green on both sides of the fold: 200 less floor(200 x 170 / 256), less floor(200 x 85 / 256).
    EXPECT_EQ(Pixel(target, at.x + 50, at.y + 70), 0x004300u);
    EXPECT_EQ(Pixel(target, at.x + 60, at.y + 70), 0x008500u);
}

// A source larger than the box is centred on it and cut; a smaller one leaves
// the rest of the picture as it was made (black).
TEST_F(ScoreboardAdvertisementTest, SourcesAreCentredAndClippedToTheBox) {
    CScoreboardAdvertisement box;
    CFrame big;
    big.Initialize(200, 200, 32);
    for (int x = 0; x < 200; ++x)
        big.FillBox(x, 0, x + 1, 200, CColor(uint8_t(x), 0, 0, 255));
    big.FillBox(0, 0, 200, 27, CColor(0, 0, 250, 255));   // the rows above the box
    box.AddAdvertisementFrame(&big);
    CFrame small;
    small.Initialize(20, 10, 32);
    small.FillBox(0, 0, 20, 10, CColor(0, 255, 0, 255));
    box.AddAdvertisementFrame(&small);
    ASSERT_EQ(box.GetNumImages(), 2u);
    const CFrame& clipped = *box.GetImage(0);
    EXPECT_EQ(clipped.GetWidth(), 144u);
    EXPECT_EQ(clipped.GetHeight(), 146u);
    EXPECT_EQ(Pixel(clipped, 0, 0), 28u << 16);         // source column 28, row 27
    EXPECT_EQ(Pixel(clipped, 143, 145), 171u << 16);
    const CFrame& centred = *box.GetImage(1);
    EXPECT_EQ(Pixel(centred, 62, 68), 0x00FF00u);       // x 62..81, y 68..77
    EXPECT_EQ(Pixel(centred, 81, 77), 0x00FF00u);
    EXPECT_EQ(Pixel(centred, 61, 68), 0u);
    EXPECT_EQ(Pixel(centred, 62, 78), 0u);
}

// Channel pictures come first, numbered until the first that adds nothing;
// frames named "Advertisement" in any case follow, less the four skip names
// compared ignoring case.
TEST_F(ScoreboardAdvertisementTest, ChannelPicturesThenDataFramesLessTheSkippedOnes) {
    CConfigFile& channel = CChannelConfig::Instance();
    channel.WriteString("Additional Advertisement 1", Jpeg("first", CColor(250, 0, 0, 255)).c_str());
    channel.WriteString("Additional Advertisement 2", Jpeg("second", CColor(0, 250, 0, 255)).c_str());
    channel.WriteString("Additional Advertisement 3", "no-such-picture.jpg");
    channel.WriteString("Additional Advertisement 4", Jpeg("fourth", CColor(0, 0, 250, 255)).c_str());
    channel.WriteString("Name Of Advertisement To Skip 2", "ADVERTISEMENT reef");
    channel.WriteString("Name Of Advertisement To Skip 4", "old advertisement");
    DefaultFrameList.AddObjectToList(Solid(144, 146, CColor(1, 0, 0, 255)), "Frames/advertisement Kelp");
    DefaultFrameList.AddObjectToList(Solid(144, 146, CColor(2, 0, 0, 255)), "Frames/Advertisement Reef");
    DefaultFrameList.AddObjectToList(Solid(144, 146, CColor(3, 0, 0, 255)), "Frames/Splash");
    DefaultFrameList.AddObjectToList(Solid(144, 146, CColor(4, 0, 0, 255)), "Old Advertisement/Wreck");
    DefaultFrameList.AddObjectToList(Solid(144, 146, CColor(5, 0, 0, 255)), "Frames/Old Advertisement");
    CScoreboardAdvertisement box;
    ASSERT_EQ(box.GetNumImages(), 4u);
    // Only plain files are read: a pipe or a device named instead adds nothing (and does not wait).
    const std::string pipe = std::string("/tmp/hud-ad-") + std::to_string(getpid()) + ".fifo";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    m_Files.push_back(pipe);
    for (const char* name : {pipe.c_str(), "/dev/zero", "/tmp", ""})
        EXPECT_FALSE(box.AddExternalJpegAdvertisementFrame(name)) << name;
    EXPECT_EQ(box.GetNumImages(), 4u);
    // The JPEGs (60 x 40) centred: their colour at the middle, black at the corner.
    EXPECT_GT(Pixel(*box.GetImage(0), 72, 73) >> 16, 200u);
    EXPECT_EQ(Pixel(*box.GetImage(0), 0, 0), 0u);
    EXPECT_GT((Pixel(*box.GetImage(1), 72, 73) >> 8) & 255, 200u);
    EXPECT_EQ(Pixel(*box.GetImage(2), 72, 73), 0x010000u);          // Kelp
    EXPECT_EQ(Pixel(*box.GetImage(3), 72, 73), 0x040000u);          // a folder's name counts too
}

} // namespace
