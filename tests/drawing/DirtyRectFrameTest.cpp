#include "drawing/DirtyRectFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/common/FakeSurface.h"
#include "tests/drawing/SpriteScene.h"

namespace {

// A 128 x 96 16-bit game buffer with one page and a background of value 7.
class DirtyRectFrameTest : public testing::Test {
protected:
    void SetUp() override {
        m_Background.Initialize(128, 96, 16);
        for (uint32_t y = 0; y < 96; ++y)
            for (uint32_t x = 0; x < 128; ++x)
                Pixel(&m_Background, x, y) = 7;
        m_Sprite.Initialize(8, 8, 16);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 8; ++x)
                Pixel(&m_Sprite, x, y) = 0x1234;
        m_Frame.Initialize(128, 96, 16);
        m_Frame.SetNumBuffers(1);
        m_Frame.SetEraseFrame(&m_Background);
        m_Frame.Erase();
        m_Frame.DrawDirtyRects(&m_Sink, &BlitNormal);
        m_Frame.DrawDirtyRects(&m_Sink, &BlitNormal);
        m_Sink.m_Calls.clear();
    }
    static uint16_t& Pixel(CFrame* frame, uint32_t x, uint32_t y) {
        return reinterpret_cast<uint16_t*>(frame->GetBuffer())[frame->GetYTable()[y] + x];
    }
    // Twelve marks over the whole picture, one pixel of each set to value.
    void Scatter(uint16_t value) {
        m_Frame.Erase();
        for (uint32_t y = 0; y < 96; y += 32)
            for (uint32_t x = 0; x < 128; x += 32) {
                const CRect mark{int32_t(x), int32_t(y), int32_t(x) + 24, int32_t(y) + 24};
                Pixel(&m_Frame, x + 20, y + 20) = value;
                m_Frame.SetCurrentBufferDirty(&mark);
            }
    }
    std::vector<std::string> Copy() {
        m_Sink.m_Calls.clear();
        m_Frame.DrawDirtyRects(&m_Sink, &BlitNormal);
        return m_Sink.m_Calls;
    }

    CFrame m_Background;
    CFrame m_Sprite;
    CDirtyRectFrame m_Frame;
    CFakeSurface m_Sink{0x40, 16, 128, 96};
};

TEST_F(DirtyRectFrameTest, AMovedSpriteCopiesBothItsOldAndNewPlace) {
    m_Frame.Erase();
    m_Frame.Blit(&m_Sprite, 10, 10, &BlitNormal);
    EXPECT_EQ(Copy(), (std::vector<std::string>{"Blit 10,10,18,18 to 10,10,18,18"}));
    m_Frame.Erase();
    EXPECT_EQ(Pixel(&m_Frame, 12, 12), 7);      // the old place is restored from the background
    m_Frame.Blit(&m_Sprite, 70, 40, &BlitNormal);
    EXPECT_EQ(Pixel(&m_Frame, 72, 42), 0x1234);
    EXPECT_EQ(Copy(), (std::vector<std::string>{"Blit 10,10,18,18 to 10,10,18,18", "Blit 70,40,78,48 to 70,40,78,48"}));
    m_Frame.Erase();
    EXPECT_EQ(Copy(), (std::vector<std::string>{"Blit 70,40,78,48 to 70,40,78,48"}));
    EXPECT_TRUE(Copy().empty());
}

TEST_F(DirtyRectFrameTest, NewEraseFrameRestoresAndSendsEverything) {
    m_Frame.SetEraseFrame(&m_Background);
    Pixel(&m_Frame, 100, 90) = 99;
    m_Frame.Erase();
    EXPECT_EQ(Pixel(&m_Frame, 100, 90), 7);
    // Every cell changed: one copy of the whole picture costs less than a rectangle a cell row.
    EXPECT_EQ(Copy(), (std::vector<std::string>{"Blit 0,0,128,96 to 0,0,128,96"}));
}

// Many small marks cost more as rectangles than one whole erase and one whole copy;
// the whole erase is used only while nothing outside the erase grid must stay.
TEST_F(DirtyRectFrameTest, ManyMarksGoWholeUnlessSomethingDrawnToStayWouldBeErased) {
    // Nothing kept: the marks go out as one copy and the next erase restores them all.
    Scatter(0x55);
    EXPECT_EQ(Copy(), (std::vector<std::string>{"Blit 0,0,128,96 to 0,0,128,96"}));
    m_Frame.Erase();
    EXPECT_EQ(Pixel(&m_Frame, 52, 52), 7);
    // A box drawn to stay (marked on the pages, not in the erase grid) survives the erase.
    m_Frame.SetDrawingMode(CDirtyRectFrame::kAllBuffers);
    const CRect box(122, 90, 126, 94);
    m_Frame.FillBox(&box, CColor(255, 255, 255, 255));
    m_Frame.SetDrawingMode(CDirtyRectFrame::kNormal);
    Scatter(0x66);
    m_Frame.Erase();
    EXPECT_EQ(Pixel(&m_Frame, 52, 52), 7);
    EXPECT_EQ(Pixel(&m_Frame, 123, 91), 0xFFFF);
}

// A frame after a busy one goes whole at its first mark, without marking cell by cell;
// a quiet frame is kept cell by cell again, and a frame that marks nothing stays clean.
TEST_F(DirtyRectFrameTest, ABusyFrameMakesTheNextWholeUntilAQuietOne) {
    const std::vector<std::string> whole{"Blit 0,0,128,96 to 0,0,128,96"};
    Scatter(0x55);
    EXPECT_EQ(Copy(), whole);
    m_Frame.Erase();
    EXPECT_EQ(Pixel(&m_Frame, 52, 52), 7);
    EXPECT_FALSE(m_Frame.GetChangedGrid(0).IsAllDirty());      // nothing marked yet
    m_Frame.Blit(&m_Sprite, 10, 10, &BlitNormal);
    EXPECT_TRUE(m_Frame.GetChangedGrid(0).IsAllDirty());
    EXPECT_TRUE(m_Frame.GetEraseGrid().IsAllDirty());
    EXPECT_EQ(Copy(), whole);
    // Quiet: the sprite moves; the copy still sends what the whole copy sent, then rectangles.
    m_Frame.Erase();
    EXPECT_EQ(Pixel(&m_Frame, 12, 12), 7);
    m_Frame.Blit(&m_Sprite, 70, 40, &BlitNormal);
    EXPECT_FALSE(m_Frame.GetChangedGrid(0).IsAllDirty());
    EXPECT_FALSE(m_Frame.GetEraseGrid().IsAllDirty());
    EXPECT_EQ(Copy(), whole);
    m_Frame.Erase();
    EXPECT_EQ(Pixel(&m_Frame, 72, 42), 7);
    EXPECT_EQ(Copy(), (std::vector<std::string>{"Blit 70,40,78,48 to 70,40,78,48"}));
    // Busy, then a frame without marks: its erase restores everything and goes out whole once.
    Scatter(0x66);
    EXPECT_EQ(Copy(), whole);
    m_Frame.Erase();
    EXPECT_EQ(Copy(), whole);
    m_Frame.Erase();
    EXPECT_TRUE(Copy().empty());
}

// Once a busy frame has made both grids whole and passed both sums, its further marks
// are not looked at; whatever cleans a grid or turns the page lets the next one in.
TEST_F(DirtyRectFrameTest, AfterABusyFrameEachCleaningLetsTheNextMarkIn) {
    enum Step { kCopy, kErase, kSetClean, kDoneErasing, kTurnPage };
    for (Step step : {kCopy, kErase, kSetClean, kDoneErasing, kTurnPage}) {
        SCOPED_TRACE(int(step));
        if (step == kTurnPage) {
            // Three pages, each copied once so that its changed grid is clean.
            m_Frame.SetNumBuffers(3);
            m_Frame.SetEraseFrame(&m_Background);
            for (int page = 0; page < 3; ++page) {
                m_Frame.DrawDirtyRects(&m_Sink, &BlitNormal);
                m_Frame.SwitchBuffers();
            }
        }
        Scatter(0x55);
        ASSERT_TRUE(m_Frame.GetChangedGrid(m_Frame.GetCurrentBuffer()).IsAllDirty());
        ASSERT_TRUE(m_Frame.GetEraseGrid().IsAllDirty());
        m_Frame.Blit(&m_Sprite, 40, 40, &BlitNormal);     // past the sums: nothing new to learn
        switch (step) {
        case kCopy:         Copy(); break;
        case kErase:        m_Frame.Erase(); break;
        case kSetClean:     m_Frame.SetClean(); break;
        case kDoneErasing:  m_Frame.DoneEreasing(); break;
        case kTurnPage:     m_Frame.SwitchBuffers(); break;
        }
        const bool eraseGrid = step == kErase || step == kDoneErasing;
        const CDirtyRects& grid =
            eraseGrid ? m_Frame.GetEraseGrid() : m_Frame.GetChangedGrid(m_Frame.GetCurrentBuffer());
        ASSERT_FALSE(grid.IsDirty(1, 1));
        m_Frame.Blit(&m_Sprite, 40, 40, &BlitNormal);
        EXPECT_TRUE(grid.IsDirty(1, 1));
    }
}

TEST_F(DirtyRectFrameTest, OnlyIntoDirtyModeDrawsInsideErasedAreas) {
    m_Frame.Erase();
    CRect box(40, 40, 44, 44);
    m_Frame.SetCurrentBufferDirty(&box);        // one cell dirty in the erase grid
    m_Frame.SetDrawingMode(CDirtyRectFrame::kOnlyIntoDirty);
    EXPECT_EQ(m_Frame.Blit(&m_Sprite, 0, 0, &BlitNormal), 0);   // clean area: nothing
    EXPECT_EQ(Pixel(&m_Frame, 0, 0), 7);
    m_Frame.Blit(&m_Sprite, 38, 38, &BlitNormal);   // partly over the dirty bounds
    EXPECT_EQ(Pixel(&m_Frame, 38, 38), 7);
    EXPECT_EQ(Pixel(&m_Frame, 40, 40), 0x1234);
    EXPECT_EQ(Pixel(&m_Frame, 43, 43), 0x1234);
    EXPECT_EQ(Pixel(&m_Frame, 44, 44), 7);
    EXPECT_EQ(m_Frame.GetEraseGrid().GetCell(1, 1)->m_Right, 12);   // nothing more marked
    m_Frame.SetDrawingMode(CDirtyRectFrame::kNormal);
}

TEST_F(DirtyRectFrameTest, PreDrawMarksTheEraseGridOnly) {
    m_Frame.Erase();
    m_Frame.SetDrawingMode(CDirtyRectFrame::kPreDraw);
    const CRect box(64, 0, 72, 8);
    m_Frame.FillBox(&box, CColor(255, 0, 0, 255));
    m_Frame.Blit(&m_Sprite, 0, 64, &BlitNormal);
    EXPECT_EQ(Pixel(&m_Frame, 0, 64), 7);       // not drawn
    EXPECT_EQ(m_Frame.GetEraseGrid().IsDirty(2, 0), 1u);
    EXPECT_EQ(m_Frame.GetEraseGrid().IsDirty(0, 2), 1u);
    EXPECT_EQ(m_Frame.GetChangedGrid(0).IsDirty(2, 0), 0u);
    m_Frame.SetDrawingMode(CDirtyRectFrame::kNormal);
    Pixel(&m_Frame, 66, 2) = 5;
    m_Frame.Erase();
    EXPECT_EQ(Pixel(&m_Frame, 66, 2), 7);       // the next erase clears the box
}

TEST_F(DirtyRectFrameTest, MarkedRectanglesOfThePrimitives) {
    m_Frame.Erase();
    m_Frame.Line(10, 20, 5, 8, CColor(1, 2, 3, 255));
    const CDirtyRects::CCellInfo* cell = m_Frame.GetChangedGrid(0).GetCell(0, 0);
    EXPECT_EQ(cell->m_Left, 5); EXPECT_EQ(cell->m_Top, 8); EXPECT_EQ(cell->m_Right, 11); EXPECT_EQ(cell->m_Bottom, 21);
    EXPECT_EQ(m_Frame.GetEraseGrid().GetCell(0, 0)->m_Bottom, 21);
    Copy();
    m_Frame.LineFloat(40.5f, 3.2f, 35.0f, 9.9f, CColor(1, 2, 3, 255), 5.0f);
    cell = m_Frame.GetChangedGrid(0).GetCell(1, 0);
    EXPECT_EQ(cell->m_Left, 2); EXPECT_EQ(cell->m_Top, 2); EXPECT_EQ(cell->m_Right, 11); EXPECT_EQ(cell->m_Bottom, 12);
    Copy();
    m_Frame.PSet(100, 50, CColor(1, 2, 3, 255));
    cell = m_Frame.GetChangedGrid(0).GetCell(3, 1);
    EXPECT_EQ(cell->m_Left, 4); EXPECT_EQ(cell->m_Top, 18); EXPECT_EQ(cell->m_Right, 5); EXPECT_EQ(cell->m_Bottom, 19);
    Copy();
    m_Frame.SetDrawingMode(CDirtyRectFrame::kEraseGridBuffer);
    m_Frame.DoneEreasing();
    const CRect area(64, 64, 70, 70);
    EXPECT_EQ(m_Frame.GetBuffer(&area), m_Frame.GetBuffer());
    EXPECT_EQ(m_Frame.GetEraseGrid().IsDirty(2, 2), 1u);
    EXPECT_EQ(m_Frame.GetChangedGrid(0).IsDirty(2, 2), 0u);
    m_Frame.SetDrawingMode(CDirtyRectFrame::kNormal);
}

TEST(DirtyRectFrame, PagesCycleAndAllBuffersModeMarksEachPage) {
    CDirtyRectFrame frame;
    frame.Initialize(64, 64, 16);
    EXPECT_EQ(frame.GetNumBuffers(), 3u);
    for (uint32_t expected : {1u, 2u, 0u, 1u}) {
        frame.SwitchBuffers();
        EXPECT_EQ(frame.GetCurrentBuffer(), expected);
    }
    frame.SetNumBuffers(3);
    EXPECT_EQ(frame.GetChangedGrid(1).IsDirty(0, 0), 0u);
    frame.SetDrawingMode(CDirtyRectFrame::kAllBuffers);
    const CRect box(40, 40, 50, 50);
    frame.FillBox(&box, CColor(9, 9, 9, 255));
    for (uint32_t page = 0; page < 3; ++page)
        EXPECT_EQ(frame.GetChangedGrid(page).IsDirty(1, 1), 1u);
    EXPECT_EQ(frame.GetEraseGrid().IsDirty(1, 1), 0u);
    frame.SetNumBuffers(0);                     // at least one page
    EXPECT_EQ(frame.GetNumBuffers(), 1u);
}

TEST(DirtyRectFrame, EraseColourWithoutAlphaClearsThePixels) {
    CDirtyRectFrame frame;
    frame.SetNumBuffers(1);
    frame.Initialize(64, 64, 32);               // every page dirty
    std::memset(frame.GetBuffer(), 0x5A, 64 * 64 * 4);
    frame.SetEraseColor(200, 100, 50, 0);
    frame.Erase();                              // everything dirty after Initialize
    EXPECT_EQ(frame.GetBuffer()[4 * (63 * 64 + 63)], 0);
    EXPECT_EQ(frame.GetBuffer()[0], 0);
}

// A clip set past the frame's edges is cut to them: fills, blits and the colour
// erase stay inside the frame's pixels (they wrote past its last row before).
TEST(DirtyRectFrame, AClipPastTheFramesEdgesIsCutToThem) {
    CDirtyRectFrame frame;
    frame.SetNumBuffers(1);
    frame.Initialize(33, 17, 16);
    frame.SetEraseColor(20, 40, 60, 255);
    frame.Erase();
    CRect wide(-50, -40, 300, 200);
    frame.SetClippingRect(&wide);
    CRect got;
    frame.GetClippingRect(&got);
    EXPECT_EQ(got, CRect(0, 0, 33, 17));
    CRect beside(40, 3, 90, 9);                 // wholly right of the frame: nothing left
    frame.SetClippingRect(&beside);
    frame.GetClippingRect(&got);
    EXPECT_EQ(got.Width(), 0);
    frame.SetClippingRect(&wide);
    const CRect everything(-100, -100, 400, 400);
    frame.FillBox(&everything, CColor(200, 10, 90, 255));
    CFrame sprite;
    sprite.Initialize(7, 5, 16);
    std::memset(sprite.GetBuffer(), 0x77, 7 * 5 * 2);
    frame.Blit(&sprite, 30, 14, &BlitNormal);
    const CRect corner(-10, -10, 70, 60);
    frame.SetCurrentBufferDirty(&corner);
    frame.Erase();                              // by colour, over the marked cells
    const uint16_t erased = reinterpret_cast<const uint16_t*>(frame.GetBuffer())[frame.GetYTable()[16] + 32];
    EXPECT_EQ(erased, CColor(20, 40, 60, 255).Get16());
    frame.SetClippingRect(nullptr);
}

// Few sprites go out as rectangles, many as the whole picture (marks past one whole
// copy make the page whole); either way the target shows what a full redraw shows.
TEST(DirtyRectFrame, FramesByRectanglesOrWholeMatchAFullRedraw) {
    struct CCase { uint32_t sprites; bool whole; };
    for (const CCase& c : {CCase{3, false}, CCase{400, true}}) {
        SpriteScene::CScene scene(16, c.sprites, 256, 192);
        CFrame target, reference;
        target.Initialize(256, 192, 16);
        reference.Initialize(256, 192, 16);
        for (uint32_t f = 0; f < 12; ++f)
            scene.DrawFrame(f, &target);
        EXPECT_EQ(scene.Buffer().GetLastCopiedGrid(0).IsAllDirty(), c.whole) << c.sprites;
        scene.DrawFull(11, &reference);
        for (uint32_t y = 0; y < 192; ++y)
            ASSERT_EQ(memcmp(target.GetBuffer() + size_t(target.GetYTable()[y]) * 2,
                             reference.GetBuffer() + size_t(reference.GetYTable()[y]) * 2, 256 * 2), 0)
                << c.sprites << " sprites, row " << y;
    }
}

// A scene that turns busy and quiet again: after every frame the target shows what
// a full redraw of that frame shows.
TEST(DirtyRectFrame, FramesTurningBusyAndQuietMatchAFullRedraw) {
    SpriteScene::CScene scene(16, 400, 256, 192);
    CFrame target, reference;
    target.Initialize(256, 192, 16);
    reference.Initialize(256, 192, 16);
    const uint32_t shown[] = {3, 3, 400, 400, 400, 2, 2, 2, 0, 0, 400, 1, 3, 3};
    for (uint32_t f = 0; f < sizeof(shown) / sizeof(shown[0]); ++f) {
        scene.SetShownCount(shown[f]);
        scene.DrawFrame(f, &target);
        scene.DrawFull(f, &reference);
        for (uint32_t y = 0; y < 192; ++y)
            ASSERT_EQ(memcmp(target.GetBuffer() + size_t(target.GetYTable()[y]) * 2,
                             reference.GetBuffer() + size_t(reference.GetYTable()[y]) * 2, 256 * 2), 0)
                << "frame " << f << ", row " << y;
    }
}

} // namespace
