// Rounds: the sample round read, fixed and written back; spawning its clones;
// the layout CRC against zlib's; the thumbnail's capture rectangle, picture and
// JPEG data; power-up weights by karma; generated scripting names.

#include "bricks/BrickLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <zlib.h>

#include <cstring>
#include <string>

#include "bricks/BrickCoin.h"
#include "bricks/BrickDestructible.h"
#include "bricks/RoundList.h"
#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "images/FreeTypeFontFace.h"
#include "objects/ObjectSaveHooks.h"
#include "playfield/DavUVidoza.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "playfield/PowerUpTypeArray.h"
#include "tests/common/BrickFixtures.h"
#include "tests/common/ObjectText.h"

using namespace BrickFixtures;

namespace {

// Fixture over BrickWorld, which supplies the m_Playfield, m_Data and m_Bricks members the tests
// use. Both helpers report a failed lookup without stopping the test.
class BrickLayout : public BrickWorld {
protected:
    // Fetches the sample round from the CRoundList singleton. A missing round fails the test, but
    // the null is still returned.
    CBrickLayout* SampleRound() {
        CBrickLayout* round = CRoundList::Instance().GetObject("Rounds/Sample Round");
        EXPECT_NE(round, nullptr);
        return round;
    }
    // Find gives a negative index for an unknown name, so the check prints that name. The index is
    // then made unsigned to match the layout's power-up indices.
    uint32_t PowerUp(const char* name) {
        const int index = CPowerUpTypeArray::Instance().Find(name);
        EXPECT_GE(index, 0) << name;
        return uint32_t(index);
    }
};

// Builds one array entry in the ASCII object format: the brick's class on the "Brick=" line, then
// its position and style sheet inside a brace block. Like the layout's own text, it is indented by
// tabs and each line ends in CRLF.
std::string Brick(const char* kind, const char* style, const char* position) {
    return std::string("\t\tBrick=") + kind + "\r\n\t\t{\r\n\t\t\tBrick Position=" + position +
           "\r\n\t\t\tStyle Sheet=" + style + "\r\n\t\t}\r\n";
}

// ---------------------------------------------------------------------------
// The sample round

TEST_F(BrickLayout, TheSampleRoundReadsAndWritesBackTheSame) {
    // The round holds 40 bricks, whose scripting names run from Brick#101 to Brick#140 in array
    // order.
    CBrickLayout* round = SampleRound();
    ASSERT_EQ(round->GetNumBricks(), 40u);
    EXPECT_STREQ(round->GetDisplayName().GetLocalString().GetCharPtr(), "Sample Round");
    EXPECT_STREQ(round->GetBrick(0)->GetScriptingName().GetCharPtr(), "Brick#101");
    EXPECT_STREQ(round->GetBrick(39)->GetScriptingName().GetCharPtr(), "Brick#140");
    // IsA yields a bool, so each match adds one to its kind's count. The four expected counts add
    // up to all 40 bricks.
    int kinds[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < round->GetNumBricks(); ++i) {
        const CBrickBase* brick = round->GetBrick(i);
        kinds[0] += brick->IsA(CBrickNormal::SGetClassInfo());
        kinds[1] += brick->IsA(CBrickOptional::SGetClassInfo());
        kinds[2] += brick->IsA(CBrickNearlyIndestructible::SGetClassInfo());
        kinds[3] += brick->IsA(CBrickShredder::SGetClassInfo());
    }
    EXPECT_EQ(kinds[0], 35);
    EXPECT_EQ(kinds[1], 2);
    EXPECT_EQ(kinds[2], 2);
    EXPECT_EQ(kinds[3], 1);

    // Round trip: the written text is read into a fresh layout, which must compare equal by IsSame
    // and must write back the very same text.
    const std::string text = AsciiText(*round);
    CBrickLayout copy;
    ASSERT_TRUE(ReadAsciiText(&copy, text));
    EXPECT_TRUE(copy.IsSame(round));
    EXPECT_EQ(AsciiText(copy), text);
}

TEST_F(BrickLayout, TheChainRoundHoldsEveryChainKindAndWritesBackTheSame) {
    CBrickLayout* round = CRoundList::Instance().GetObject("Rounds/Chain");
    ASSERT_NE(round, nullptr);
    // Counts bricks by class name. A std::map entry starts at zero, so a kind absent from the
    // round reads as 0 rather than being missed.
    std::map<std::string, int> kinds;
    for (uint32_t i = 0; i < round->GetNumBricks(); ++i)
        ++kinds[round->GetBrick(i)->GetClassInfo()->GetName()];
    EXPECT_EQ(kinds["CBrickExploder"], 24);
    EXPECT_EQ(kinds["CBrickConcussion"], 1);
    EXPECT_EQ(kinds["CBrickOnOff"], 2);
    EXPECT_EQ(kinds["CBrickFactory"], 1);
    EXPECT_EQ(kinds["CBrickSplitN"], 1);
    EXPECT_EQ(kinds["CBrickChangeArea"], 1);
    EXPECT_EQ(kinds["CBrickCoin"], 5);
    EXPECT_EQ(kinds["CBrickStarfishGoal"], 1);
    // Here only the written text is compared; IsSame is not checked for this round.
    const std::string text = AsciiText(*round);
    CBrickLayout copy;
    ASSERT_TRUE(ReadAsciiText(&copy, text));
    EXPECT_EQ(AsciiText(copy), text);
}

TEST_F(BrickLayout, ADamagedRoundIsMendedWhenRead) {
    // Six entries are declared. The empty entry and the one with no style are dropped, leaving
    // four bricks in their original order: the one at 100, the re-kinded one, the one past the
    // right wall, and the one above and to the left.
    const std::string text = "CBrickLayout\r\n{\r\n\tBricks=Array\r\n\t{\r\n\t\tArray Count=6\r\n" +
                             Brick("CBrickNormal", "Common/Normal", "100,100") +
                             "\t\tBrick=\r\n" +                                     // an empty entry
                             Brick("CBrickNormal", "!None", "140,100") +             // no style
                             Brick("CBrickNormal", "Common/Optional", "180,100") +   // the wrong kind for its style
                             Brick("CBrickNormal", "Common/Normal", "2000,40") +     // beyond the right wall
                             Brick("CBrickNormal", "Common/Normal", "-500,-300") +   // above and left of it all
                             "\t}\r\n}\r\n";
    CBrickLayout round;
    ASSERT_TRUE(ReadAsciiText(&round, text));
    ASSERT_EQ(round.GetNumBricks(), 4u);
    // The style decides the kind: a CBrickNormal entry using "Common/Optional" is rebuilt as a
    // CBrickOptional, and its position carries over.
    EXPECT_TRUE(round.GetBrick(1)->IsA(CBrickOptional::SGetClassInfo()));
    EXPECT_EQ(round.GetBrick(1)->GetBrickPosition().x, 180.0f);    // what the kinds share is kept
    // These are the collision polygon's bounds at the brick's start position on screen, which is
    // what every edge check below measures.
    auto bounds = [](const CBrickBase* brick) {
        return brick->GetBaseStyleSheet()->GetCollisionPolygon().GetBounds(brick->GetStartPositionInScreenSpace());
    };
    // The brick is pulled back horizontally until its collision bounds end at the playfield's
    // right edge of 626.
    EXPECT_EQ(bounds(round.GetBrick(2)).right, 626);
    EXPECT_EQ(round.GetBrick(2)->GetBrickPosition().y, 40.0f);     // in range vertically: kept
    // The brick is moved so its collision bounds start at the top left corner, 11 across and 10
    // down.
    EXPECT_EQ(bounds(round.GetBrick(3)).left, 11);
    EXPECT_EQ(bounds(round.GetBrick(3)).top, 10);
    EXPECT_EQ(round.GetBrick(0)->GetBrickPosition().x, 100.0f);
}

// Positions past the whole numbers' range, infinite or no number at all: the
// brick still lands on the near edge (or the top left one), whole numbers out.
TEST_F(BrickLayout, ABrickPositionBeyondAnyScreenIsBroughtToTheEdge) {
    struct Case {
        const char* position;
        int32_t     left, top, right, bottom;       // the bounds expected; kNone: not that edge
    };
    const int32_t kNone = -1;
    // 2205000000 and -3000000000 lie past int32_t, 1e39 is past the largest float, 3e38 is a
    // finite float far below the floor, and nan is no number at all. nan goes to the top left
    // corner.
    const Case cases[] = {
        {"2205000000,40", kNone, kNone, 626, kNone},
        {"-3000000000,40", 11, kNone, kNone, kNone},
        {"1e39,40", kNone, kNone, 626, kNone},
        {"-1e39,-1e39", 11, 10, kNone, kNone},
        {"40,3e38", kNone, kNone, kNone, 600},
        {"nan,nan", 11, 10, kNone, kNone},
    };
    for (const Case& c : cases) {
        const std::string text = "CBrickLayout\r\n{\r\n\tBricks=Array\r\n\t{\r\n\t\tArray Count=1\r\n" +
                                 Brick("CBrickNormal", "Common/Normal", c.position) + "\t}\r\n}\r\n";
        CBrickLayout round;
        ASSERT_TRUE(ReadAsciiText(&round, text)) << c.position;
        ASSERT_EQ(round.GetNumBricks(), 1u) << c.position;
        const CBrickBase* brick = round.GetBrick(0);
        const CRect bounds = brick->GetBaseStyleSheet()->GetCollisionPolygon().GetBounds(
            brick->GetStartPositionInScreenSpace());
        const int32_t got[] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
        const int32_t want[] = {c.left, c.top, c.right, c.bottom};
        // Only edges with a wanted value are checked; kNone leaves that edge free.
        for (int edge = 0; edge < 4; ++edge) {
            if (want[edge] != kNone) {
                EXPECT_EQ(got[edge], want[edge]) << c.position << " edge " << edge;
            }
        }
        // Whatever the case, the bounds must overlap the playfield rectangle, 11 to 626 across and
        // 10 to 600 down.
        EXPECT_TRUE(bounds.right >= 11 && bounds.left <= 626 && bounds.bottom >= 10 && bounds.top <= 600)
            << c.position;
        round.SpawnAllBricks(true);                 // the sprite's whole-number position is in range
        // Clears the spawned sprites so each case starts with an empty playfield.
        m_Playfield.DestryAllSprites();
    }
}

TEST_F(BrickLayout, SpawningPlaysClonesAndLeavesTheRoundsOwnBricksAlone) {
    CBrickLayout* round = SampleRound();
    // A stray sprite is placed in the back effects list; spawning must empty that list.
    m_Playfield.GetBackEffectsList()->Add(new CSprite);
    round->SpawnAllBricks(true);
    EXPECT_EQ(m_Playfield.GetBackEffectsList()->GetNum(), 0u);
    CSpriteList* bricks = m_Playfield.GetBrickList();
    ASSERT_EQ(bricks->GetNum(), 40u);
    uint32_t i = 0;
    // The brick list is walked by m_pNext in the same order as the round's array, so the i-th
    // sprite mirrors the i-th brick.
    for (CSprite* sprite = bricks->GetFirst(); sprite; sprite = sprite->m_pNext, ++i) {
        // The sprite's first AI is the brick clone that plays in the round brick's place.
        CBrickBase* clone = static_cast<CBrickBase*>(sprite->m_pFirstAI);
        EXPECT_NE(clone, round->GetBrick(i));
        EXPECT_EQ(clone->GetClassInfo(), round->GetBrick(i)->GetClassInfo());
        EXPECT_FALSE(sprite->m_Flags & kSpriteVisible);            // the layer reveals them
        const CFPoint at = round->GetBrick(i)->GetStartPositionInScreenSpace();
        EXPECT_EQ(sprite->m_Position.x, at.x);
        EXPECT_EQ(sprite->m_Position.y, at.y);
        // The round's own bricks get no owner sprite, so play never touches the layout itself.
        EXPECT_EQ(round->GetBrick(i)->GetOwnerSprite(), nullptr);
    }
    // After the spawn, the playfield finds at least one destructible brick among the clones.
    EXPECT_NE(m_Playfield.FindADestructableBrick(), nullptr);
}

TEST_F(BrickLayout, NewStylesMakeBricksOfTheirKind) {
    CBrickStyleSheetArray& styles = CBrickStyleSheetArray::Instance();
    // CreateNewBrickUsingStyleSheet picks the brick class from the style: the Shredder style gives
    // a CBrickShredder that holds that style's index.
    CLayeredSprite* sprite = styles.CreateNewBrickUsingStyleSheet(m_Data.Style("Common/Shredder"));
    ASSERT_NE(sprite, nullptr);
    // TemplateSafeCast yields null when the AI is not of the asked type, so the null check doubles
    // as the kind check.
    CBrickShredder* shredder = TemplateSafeCast<CBrickShredder>(sprite->m_pFirstAI);
    ASSERT_NE(shredder, nullptr);
    EXPECT_EQ(shredder->GetStyleSheetIndex(), m_Data.Style("Common/Shredder"));
    EXPECT_EQ(sprite->m_Position.x, 34.0f);
    EXPECT_EQ(sprite->GetNumLayers(), 1u);                         // its primary sequence
    delete sprite;
    // The "Coin" style gives a CBrickCoin, a kind outside the common styles.
    CLayeredSprite* ring = styles.CreateNewBrickUsingStyleSheet(m_Data.Style("Coin"));
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(TemplateSafeCast<CBrickCoin>(ring->m_pFirstAI), nullptr);
    delete ring;
}

// ---------------------------------------------------------------------------
// The layout CRC

void PutBE(std::string* bytes, uint32_t v) {
    // Writes v most significant byte first, so 0x01020304 becomes bytes 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes->push_back(char(v >> shift & 0xFF));
}

// Copies the float's bit pattern into an integer without converting its value; memcpy keeps this
// well defined where a pointer cast would not be.
uint32_t Bits(float f) {
    uint32_t bits;
    memcpy(&bits, &f, 4);
    return bits;
}

TEST_F(BrickLayout, TheLayoutCrcIsZlibsOverBigEndianBytes) {
    // The expected CRC is rebuilt by hand: four header words, the brick count, then each brick's x
    // and y float bits and its style index, all big-endian, fed to zlib's crc32 seeded with 0. The
    // first three header words match the capture point and width that SetCapture alters below.
    CBrickLayout* round = SampleRound();
    std::string bytes;
    PutBE(&bytes, 318);
    PutBE(&bytes, 240);
    PutBE(&bytes, 615);
    PutBE(&bytes, 80);
    PutBE(&bytes, round->GetNumBricks());
    for (uint32_t i = 0; i < round->GetNumBricks(); ++i) {
        PutBE(&bytes, Bits(round->GetBrick(i)->GetBrickPosition().x));
        PutBE(&bytes, Bits(round->GetBrick(i)->GetBrickPosition().y));
        PutBE(&bytes, round->GetBrick(i)->GetStyleSheetIndex());
    }
    const uint32_t zlib = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    const uint32_t crc = round->CaulculateCRCForBrickLayout();
    EXPECT_EQ(crc, zlib);

    // Renaming a brick and adding a plug-in leave the CRC as it was, while moving one brick by 1.0
    // in x or moving the capture down by one changes it.
    CBrickBase* brick = round->GetBrick(5);
    brick->SetScriptingName("Renamed");
    brick->GetPlugIns()->AddPlugIn(new CBrickPlugInSimultaneous);
    EXPECT_EQ(round->CaulculateCRCForBrickLayout(), crc);          // names and plug-ins take no part
    const CFPoint at = brick->GetBrickPosition();
    brick->SetBrickPosition(CFPoint(at.x + 1.0f, at.y));
    EXPECT_NE(round->CaulculateCRCForBrickLayout(), crc);
    // Restores the position, so the capture is the only thing that differs at the next check.
    brick->SetBrickPosition(at);
    round->SetCapture(CPoint(318, 241), 615);
    EXPECT_NE(round->CaulculateCRCForBrickLayout(), crc);
    CRoundList::Instance().UnloadAllItems();                       // the next test reads it afresh
}

// ---------------------------------------------------------------------------
// The thumbnail

TEST(BrickLayoutThumbnail, TheCaptureRectangleStaysInThePlayfield) {
    // The height follows the width at 80 per 105, so 105 gives 80, 210 gives 160 and 615 gives
    // 468. The rectangle is centred on the point, so (318,240) at width 105 gives 266 to 371
    // across and 200 to 280 down. It is then shifted inside the playfield: (0,0) at 615 starts at
    // 11,10, and (700,700) at 105 ends at 626,600.
    struct { int32_t x, y; uint32_t width; CRect expected; } cases[] = {
        {0, 0, 615, CRect(11, 10, 626, 478)},
        {318, 240, 615, CRect(11, 10, 626, 478)},
        {318, 240, 105, CRect(266, 200, 371, 280)},
        {700, 700, 105, CRect(521, 520, 626, 600)},
        {318, 240, 210, CRect(213, 160, 423, 320)},
    };
    for (const auto& c : cases) {
        CBrickLayout round;
        // Each case uses a fresh layout, so earlier captures leave nothing behind.
        round.SetCapture(CPoint(c.x, c.y), c.width);
        CRect r;
        round.GetThumbnailCaptureRect(&r);
        EXPECT_EQ(r, c.expected) << c.x << "," << c.y << " width " << c.width;
    }
}

// The blue, green and red of a pixel of the picture, drawn onto a plain 32-bit frame.
struct CBgr { int blue, green, red; };
// Blitting onto an opaque black 32-bit frame gives one known pixel layout whatever the picture's
// own depth. The bytes are then read as blue, green and red at (y * width + x) * 4, which takes
// each row to be exactly width * 4 bytes.
CBgr PixelOf(const CFrame* picture, uint32_t x, uint32_t y) {
    CFrame plain;
    plain.Initialize(picture->GetWidth(), picture->GetHeight(), 32);
    plain.Fill(CColor(0, 0, 0, 255));
    plain.Blit(picture, 0, 0, &BlitNormal);
    const uint8_t* at = plain.GetBuffer() + (size_t(y) * picture->GetWidth() + x) * 4;
    return CBgr{at[0], at[1], at[2]};
}

TEST_F(BrickLayout, AThumbnailSurvivesItsJpegData) {
    // A layout with no thumbnail data hands out a 105 by 80 folder picture.
    CBrickLayout round;
    CFrame* folder = round.GetThumbnail();                         // no data: the folder picture
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetWidth(), 105u);
    EXPECT_EQ(folder->GetHeight(), 80u);
    const CBgr inside = PixelOf(folder, 50, 40);
    EXPECT_GT(inside.green, 150);                                  // the folder's body, not the blank frame
    // CompressThumbnail encodes the current picture as JPEG; more than 100 bytes shows real data
    // was produced.
    round.CompressThumbnail();
    const uint32_t size = round.GetCompressedThumbnailSize();
    EXPECT_GT(size, 100u);
    CBrickLayout copy;
    ASSERT_TRUE(ReadAsciiText(&copy, AsciiText(round)));          // the JPEG data travels in the file
    EXPECT_EQ(copy.GetCompressedThumbnailSize(), size);
    CFrame* back = copy.GetThumbnail();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWidth(), 105u);
    EXPECT_EQ(back->GetHeight(), 80u);
    const CBgr again = PixelOf(back, 50, 40);
    // JPEG is lossy, so each channel may drift by up to 24 from the picture it came from.
    EXPECT_NEAR(again.green, inside.green, 24);
    EXPECT_NEAR(again.red, inside.red, 24);
    EXPECT_NEAR(again.blue, inside.blue, 24);
}

// Capturing: the round's file is kept by a root object; the saves of that
// object are counted instead of written.
class BrickLayoutCapture : public BrickLayout {
protected:
    // The save hook is added only on the first SetUp, and the static flag keeps later tests from
    // adding it again. s_pSaved and s_Saves are reset every time, so counts never carry across
    // tests.
    void SetUp() override {
        BrickLayout::SetUp();
        static bool s_Registered = false;
        if (!s_Registered) {
            RegisterObjectSaveFunc(CountSave);
            s_Registered = true;
        }
        s_pSaved = &m_Root;
        s_Saves = 0;
        CFreeTypeFontFace::BuildTrueTypeFontList();
        m_Small.SetPointSize(10);
        m_Medium.SetPointSize(14);
        m_Large.SetPointSize(24);
        m_pBoard = new CDavUVidoza(&m_Small, &m_Medium, &m_Large, 630, 100, 300, 200);
        m_pBoard->Clear();                                              // the start-up line
        // The game buffer for most captures is 800 by 600 at 32 bits, filled with 200,40,40 so
        // that a captured pixel can be told apart from the folder picture.
        m_Buffer.Initialize(800, 600, 32);
        m_Buffer.Fill(CColor(200, 40, 40, 255));
        // Saves go through the root, and without it nothing is captured, as the last capture test
        // shows.
        m_Bricks.m_pRoot = &m_Root;
        m_Round.SetAutomaticThumbnail(true);
    }
    // s_pSaved is cleared after the board is deleted, so the hook, which stays registered, ignores
    // every save made after this test.
    void TearDown() override {
        delete m_pBoard;
        s_pSaved = nullptr;
        BrickLayout::TearDown();
    }
    // Claims only saves of s_pSaved: it counts each one, reports success through result and
    // returns true to mark the save as handled. Any other object gets false and is left alone.
    static bool CountSave(const CObject* object, bool& result) {
        if (object != s_pSaved)
            return false;
        ++s_Saves;
        result = true;
        return true;
    }

    static const CObject*   s_pSaved;
    static int              s_Saves;
    // m_Root plays the file's root object, and m_Round is the round whose thumbnail is captured.
    CBrickLayout            m_Root;
    CBrickLayout            m_Round;
    CFrame                  m_Buffer;
    CFont                   m_Small, m_Medium, m_Large;
    CDavUVidoza*            m_pBoard = nullptr;
};
const CObject* BrickLayoutCapture::s_pSaved = nullptr;
int BrickLayoutCapture::s_Saves = 0;

TEST_F(BrickLayoutCapture, ACaptureKeepsThePictureSavesAndShowsItOnTheBoard) {
    {
        CFrame buffer;                                              // the game buffer at the game's own depth
        buffer.Initialize(800, 600, 16);
        buffer.Fill(CColor(30, 160, 90, 255));
        // This buffer lives only in the enclosing block, so m_pGameBuffer is pointed back at
        // m_Buffer before the next capture.
        m_Bricks.m_pGameBuffer = &buffer;
        // A capture by hand from the 16-bit buffer, which keeps fewer bits per channel, so each
        // channel may be up to 24 off.
        m_Round.CaptureThumbnail(true);
        const CBgr pixel = PixelOf(m_Round.GetThumbnail(), 50, 40);
        EXPECT_NEAR(pixel.red, 30, 24);
        EXPECT_NEAR(pixel.green, 160, 24);
        EXPECT_NEAR(pixel.blue, 90, 24);
    }
    // The capture by hand turned automatic mode off, so it is switched back on here.
    m_Round.SetAutomaticThumbnail(true);
    m_Round.SetCapture(CPoint(300, 200), 210);                      // a changed layout is captured again
    m_Bricks.m_pGameBuffer = &m_Buffer;
    s_Saves = 0;
    // The new capture point changes the layout, so the automatic capture takes the picture,
    // compresses it and saves the root once.
    m_Round.CaptureThumbnail(false);
    ASSERT_GT(m_Round.GetCompressedThumbnailSize(), 100u);
    EXPECT_EQ(s_Saves, 1);
    EXPECT_TRUE(m_Round.GetAutomaticThumbnail());                   // taken automatically: may be taken again
    const CBgr pixel = PixelOf(m_Round.GetThumbnail(), 50, 40);
    EXPECT_NEAR(pixel.red, 200, 24);
    EXPECT_NEAR(pixel.green, 40, 24);
    EXPECT_NEAR(pixel.blue, 40, 24);

    // The board then shows two lines and the picture itself, for a duration of 10.
    ASSERT_EQ(m_pBoard->GetLineCount(), 2u);
    EXPECT_STREQ(m_pBoard->GetLine(0).GetCharPtr(), "Thumbnail Updated");
    // The second line gives the compressed size, so 3000 bytes would read "3000 bytes".
    const std::string size = std::to_string(m_Round.GetCompressedThumbnailSize()) + " bytes";
    EXPECT_EQ(m_pBoard->GetLine(1).GetCharPtr(), size);
    EXPECT_EQ(m_pBoard->GetPicture(), m_Round.GetThumbnail());
    EXPECT_FLOAT_EQ(m_pBoard->GetDuration(), 10.0f);

    m_pBoard->Clear();
    m_Round.CaptureThumbnail(false);                                // the layout has not changed
    EXPECT_EQ(s_Saves, 1);
    EXPECT_EQ(m_pBoard->GetLineCount(), 0u);
    m_Round.CaptureThumbnail(true);                                 // by hand: taken, and kept from now on
    EXPECT_EQ(s_Saves, 2);
    EXPECT_FALSE(m_Round.GetAutomaticThumbnail());
    m_Round.DecompressThumbnail();                                  // the picture shown goes: the board lets it go
    EXPECT_EQ(m_pBoard->GetPicture(), nullptr);
}

TEST_F(BrickLayoutCapture, WithoutAPictureOfThePlayfieldOrAFileNothingIsCaptured) {
    // Each case removes one of the two things a capture needs: the game buffer or the root.
    struct { bool buffer, root; } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        m_Bricks.m_pGameBuffer = c.buffer ? &m_Buffer : nullptr;
        m_Bricks.m_pRoot = c.root ? &m_Root : nullptr;
        // Even a capture by hand then makes no data, keeps automatic mode on, saves nothing and
        // writes no board lines.
        m_Round.CaptureThumbnail(true);
        EXPECT_EQ(m_Round.GetCompressedThumbnailSize(), 0u) << c.buffer << c.root;
        EXPECT_TRUE(m_Round.GetAutomaticThumbnail());
        EXPECT_EQ(s_Saves, 0);
        EXPECT_EQ(m_pBoard->GetLineCount(), 0u);
    }
}

// ---------------------------------------------------------------------------
// Power-up weights. The sample types, in list order: "!None" (neutral, 10), "Acid Ball"
// (good, 6), "Big Gun" (good, 0), "Bomb" (bad, 5), "Bomb Ball" (good, 6, a level breaker),
// "Catch" (neutral, 30), "Converter Ball" (good, 5), "Expand Paddle" (good, 10), "Extra Ball"
// (good, 20), "Fast" (bad, 8), "Fire Ball" (good, 10, a level breaker), "Guns/Ball Splitter"
// (neutral, 10), "Guns/Stinger Missiles" (good, 5), "Laser Ball" (good, 6), "Laser Sight"
// (good, 8), "Normal Ball" (neutral, 6), "Normal Ship" (neutral, 6), "Rail Ball" (good, 4, a
// level breaker), "Safety Bumper" (good, 4), "Shrink Ship" (bad, 15), "Slow" (good, 12),
// "Small Ball" (bad, 6), "Split Ball" (good, 10): 62 neutral, 106 good, 34 bad.

TEST_F(BrickLayout, EachKarmaKeepsItsShareOfTheWeights) {
    // Indices of the six types that each case checks.
    const uint32_t none = PowerUp("!None"), catchBall = PowerUp("Catch"), extra = PowerUp("Extra Ball"),
                   fire = PowerUp("Fire Ball"), shrink = PowerUp("Shrink Ship"),
                   splitter = PowerUp("Guns/Ball Splitter");
    struct CCase {
        const char* name;
        // set changes the fresh layout before its weights are reset, and receives the Catch and
        // Shrink Ship indices to use.
        void (*set)(CBrickLayout*, uint32_t catchBall, uint32_t shrink);
        uint32_t none, catchBall, extra, fire, shrink, splitter, total;
    } cases[] = {
        {"as they come", [](CBrickLayout*, uint32_t, uint32_t) {}, 10, 30, 20, 10, 15, 10, 192},
        // The good karma's 106 over its 86 left: 20 * 106 / 86 = 24.7.
        {"level breakers off", [](CBrickLayout* r, uint32_t, uint32_t) { r->SetDisallowAllLevelBreakers(true); },
         10, 30, 25, 0, 15, 10, 191},
        // The neutral karma's 62 over its 32 left: 10 * 62 / 32 = 19.4.
        {"automatic types out", [](CBrickLayout* r, uint32_t c, uint32_t) { r->AddAutomaticPowerUp(c); },
         19, 0, 20, 10, 15, 19, 183},
        {"automatic types allowed", [](CBrickLayout* r, uint32_t c, uint32_t) {
             r->AddAutomaticPowerUp(c);
             r->SetDisallowAutomaticPowerUps(false);
         }, 10, 30, 20, 10, 15, 10, 192},
        // The bad karma keeps its 34 over the other three.
        {"a type of a karma disallowed", [](CBrickLayout* r, uint32_t, uint32_t s) { r->AddDisallowedPowerUp(s); },
         10, 30, 20, 10, 0, 10, 192},
        {"extra-life chance", [](CBrickLayout* r, uint32_t, uint32_t) { r->SetAdditionalExtraLifeChance(50); },
         10, 30, 70, 10, 15, 10, 242},
    };
    // With Catch out, the neutral 62 is shared over 32, so Splitter's 10 becomes 19 and each 6
    // becomes 12. The total loses 30 and gains 21, giving 183; !None's weight stays outside the
    // total, since the other types alone add up to 192. With the level breakers off, per-type
    // rounding brings the good share to 105, giving 191. SetAdditionalExtraLifeChance(50) adds 50
    // straight onto Extra Ball. Disallowing Shrink Ship moves the bad 34 onto its other types, so
    // the total stays 192.
    for (const CCase& c : cases) {
        CBrickLayout round;
        c.set(&round, catchBall, shrink);
        // Weights are worked out from the layout's settings at this call, so whatever set changed
        // takes effect here.
        round.ResetPowerUpWeightsToDefault();
        EXPECT_EQ(round.GetPowerUpWeight(none), c.none) << c.name;
        EXPECT_EQ(round.GetPowerUpWeight(catchBall), c.catchBall) << c.name;
        EXPECT_EQ(round.GetPowerUpWeight(extra), c.extra) << c.name;
        EXPECT_EQ(round.GetPowerUpWeight(fire), c.fire) << c.name;
        EXPECT_EQ(round.GetPowerUpWeight(shrink), c.shrink) << c.name;
        EXPECT_EQ(round.GetPowerUpWeight(splitter), c.splitter) << c.name;
        EXPECT_EQ(round.GetPowerUpWeightTotal(), c.total) << c.name;
        // A value equal to the total lies past every running sum, and GetPowerUp then answers 0.
        EXPECT_EQ(round.GetPowerUp(round.GetPowerUpWeightTotal()), 0u) << c.name;
    }
}

TEST_F(BrickLayout, TheDrawWalksTheRunningSums) {
    CBrickLayout round;
    round.ResetPowerUpWeightsToDefault();
    // Running sums follow list order with !None left out: Acid Ball takes 0 to 5, Bomb 6 to 10,
    // Bomb Ball 11 to 16 and Catch 17 to 46, and so on up to Split Ball at 182 to 191. A value
    // draws the type whose range holds it.
    struct { uint32_t value; const char* type; } cases[] = {
        // "Big Gun" weighs nothing: no value draws it.
        {0, "Acid Ball"}, {5, "Acid Ball"}, {6, "Bomb"}, {11, "Bomb Ball"}, {17, "Catch"}, {46, "Catch"},
        {47, "Converter Ball"}, {62, "Extra Ball"}, {81, "Extra Ball"}, {90, "Fire Ball"},
        {100, "Guns/Ball Splitter"}, {110, "Guns/Stinger Missiles"}, {141, "Rail Ball"}, {149, "Shrink Ship"},
        {163, "Shrink Ship"}, {191, "Split Ball"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(round.GetPowerUp(c.value), PowerUp(c.type)) << c.value;
    // 192 is the total, one past the last range, so it draws index 0.
    EXPECT_EQ(round.GetPowerUp(192), 0u);
}

// A karma whose allowed types all weigh nothing shares out nothing (no 0 / 0).
TEST_F(BrickLayout, AKarmaOfWeightlessTypesGetsNoWeight) {
    // The shared type list is edited so Catch weighs 0. With the other four neutral types
    // disallowed, the neutral karma has 62 to share over a weight of 0.
    CPowerUpBase* catchBall = CPowerUpTypeArray::Instance().GetObject("Catch");
    catchBall->SetPropertyFromAscii("Occurrence Frequency Weighting", "0", nullptr);
    CBrickLayout round;
    for (const char* neutral : {"!None", "Guns/Ball Splitter", "Normal Ball", "Normal Ship"})
        round.AddDisallowedPowerUp(PowerUp(neutral));
    round.ResetPowerUpWeightsToDefault();
    // Catch gets 0 rather than a division by zero, and the other karmas are unchanged: Extra Ball
    // keeps its 20.
    EXPECT_EQ(round.GetPowerUpWeight(PowerUp("Catch")), 0u);
    EXPECT_EQ(round.GetPowerUpWeight(PowerUp("Extra Ball")), 20u);
    CPowerUpTypeArray::Instance().UnloadAllItems();                // the file's weight again
}

// ---------------------------------------------------------------------------
// Names

TEST(BrickLayoutNames, GeneratedNamesSkipThoseInUse) {
    CBrickLayout round;
    CBrickNormal* named = new CBrickNormal;
    // The name is set in lower case before the brick joins the layout.
    named->SetScriptingName("brick#101");
    round.AddBrick(named);
    // Names match ignoring case, so "brick#101" takes 101 and the next free number is 102; an
    // empty base gives "Brick".
    EXPECT_STREQ(round.GenerateUniqueBrickName(CJString("")).GetCharPtr(), "Brick#102");
    // Numbers are not reused between calls: 103 follows even though no brick ever took 102.
    EXPECT_STREQ(round.GenerateUniqueBrickName(CJString("Teleporter")).GetCharPtr(), "Teleporter#103");
    EXPECT_EQ(round.FindBrickWithScriptingName(CJString("BRICK#101")), named);
    // Generating a name adds no brick, so Brick#102 is not found.
    EXPECT_EQ(round.FindBrickWithScriptingName(CJString("Brick#102")), nullptr);
    CBrickLayout fresh;
    // A fresh layout starts its numbering at 101.
    EXPECT_STREQ(fresh.GenerateUniqueBrickName(CJString("")).GetCharPtr(), "Brick#101");
}

}  // namespace
