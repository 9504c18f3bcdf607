// The level editor's kept outlines: the bricks' grid polygons (and a selected
// brick's bold outline and collision polygon) are drawn once into a layer the
// editor owns and drawn from it every frame. After each change that must remake
// a brick's lines (a brick moved, added, removed, selected or let go, its shape
// changed, the view's size changed, a move taken back), the frame drawn with the
// layer is compared, byte for byte and dirty mark for dirty mark, with the same
// state drawn in full: through a proxy surface, which the layer leaves to the
// bricks' own drawing.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "drawing/DirtyRectFrame.h"
#include "drawing/ProxyFrame.h"
#include "editors/BrickOutlineLayer.h"
#include "framework/Polygon2D.h"
#include "tests/editors/LevelEditorFixture.h"

namespace {

using namespace LevelEditorTests;

class LevelEditorOutlines : public LevelEditorFixture {
protected:
    // A row of bricks edge to edge (each one's picture over its neighbour's outline),
    // and one apart; the editor open over them with the middle one of the row selected.
    void OpenOverARow() {
        CBrickBase* first = Lay("First", 100.0f);
        const CPolygon2D* grid = first->GetGridPolygon();
        ASSERT_NE(grid, nullptr);
        float width = 0.0f;
        for (uint32_t i = 0; i < grid->GetNumPoints(); ++i)
            width = grid->GetPoint(i).x > width ? grid->GetPoint(i).x : width;
        ASSERT_GT(width, 4.0f);
        for (int i = 1; i < 5; ++i)
            Lay(("Row" + std::to_string(i)).c_str(), 100.0f + width * float(i));
        Lay("Apart", 200.0f, 320.0f);
        ASSERT_NE(Open(), nullptr);
        m_pEditor->SelectBrick(Round().GetBrick(2), kSelectBrickReplace);
    }

    // The playfield's bricks drawn over a plain background, as the playfield draws them
    // while the editor is open: onto the frame itself (the outlines from the kept layer)
    // or through a proxy surface (the outlines drawn as they are).
    void DrawBricks(CFrame* frame, const CColor& background, bool throughProxy) {
        frame->Fill(background);
        CSpriteList* bricks = m_World.m_Playfield.GetBrickList();
        if (throughProxy) {
            CProxyFrame proxy(frame);
            m_World.m_Playfield.DrawSpriteList(bricks, &proxy);
        } else {
            m_World.m_Playfield.DrawSpriteList(bricks, frame);
        }
    }

    // "" when the kept frame and the full one hold the same bytes, else the first pixel that differs.
    static std::string Difference(const CFrame& kept, const CFrame& full) {
        for (uint32_t y = 0; y < full.GetHeight(); ++y) {
            const uint8_t* a = kept.GetBuffer() + size_t(y) * kept.GetScanWidth() * 4;
            const uint8_t* b = full.GetBuffer() + size_t(y) * full.GetScanWidth() * 4;
            for (uint32_t x = 0; x < full.GetWidth(); ++x)
                if (memcmp(a + x * 4, b + x * 4, 4) != 0)
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
        }
        return "";
    }

    // The frame the layer draws against the full one, twice (the second time the
    // pixels under the lines are as before), then over another background.
    void ExpectSameAsFullDraw(const char* step, uint32_t width = 800, uint32_t height = 600) {
        CFrame kept, full;
        kept.Initialize(width, height, 32);
        full.Initialize(width, height, 32);
        const CColor backgrounds[] = {CColor(20, 30, 50, 255), CColor(20, 30, 50, 255), CColor(200, 90, 10, 255)};
        for (const CColor& background : backgrounds) {
            DrawBricks(&kept, background, false);
            DrawBricks(&full, background, true);
            EXPECT_EQ(Difference(kept, full), "") << step;
        }
        m_pEditor->GetOutlineLayer()->Sweep();
    }

    // The kept frame is the layer's: every brick on the playfield has its lines kept.
    void ExpectEveryBrickKept(const char* step) {
        EXPECT_EQ(m_pEditor->GetOutlineLayer()->GetNumKeptBricks(), m_World.m_Playfield.GetBrickList()->GetNum())
            << step;
    }
};

TEST_F(LevelEditorOutlines, EachChangeRemakesWhatItTouchesAndTheFrameIsTheFullDrawsByteForByte) {
    OpenOverARow();
    ExpectSameAsFullDraw("opened");
    ExpectEveryBrickKept("opened");

    struct Case {
        const char*                 name;
        std::function<void()>       change;
        uint32_t                    remade;     // bricks whose lines are drawn again; -1: not counted
    };
    CBrickBase* moved = nullptr;
    const Case cases[] = {
        {"the selected brick moved", [&] {
             moved = m_pEditor->GetSelectedBrick();
             m_pEditor->MoveSelectedBricks(3, 2);
             m_pEditor->Refresh(kRefreshKeepSelection);
         }, 1},
        {"the move taken back", [&] {
             m_pEditor->MoveSelectedBricks(-3, -2);
             m_pEditor->Refresh(kRefreshKeepSelection);
         }, 1},
        {"another brick added to the selection", [&] {
             m_pEditor->SelectBrick(Round().GetBrick(3), kSelectBrickAdd);
         }, 1},
        {"a brick let go of", [&] { m_pEditor->DeSelectBrick(Round().GetBrick(2)); }, 1},
        {"a brick added (which lets go of the selected one)", [&] {
             PointerAt(420, 420);
             ASSERT_NE(m_pEditor->Insert(), nullptr);
         }, 2},
        {"a brick removed", [&] {
             m_pEditor->SelectBrick(Round().GetBrick(1), kSelectBrickReplace);
             m_pEditor->Delete();
         }, 0},
        {"a brick's shape changed", [&] {
             m_pEditor->SelectBrick(Round().GetBrick(0), kSelectBrickReplace);
             CPolygon2D* grid = Round().GetBrick(0)->GetGridPolygon();
             grid->SetPoint(1, grid->GetPoint(1).x + 4.0f, grid->GetPoint(1).y + 1.0f);
         }, uint32_t(-1)},
    };
    for (const Case& c : cases) {
        const uint32_t before = m_pEditor->GetOutlineLayer()->GetNumRedrawn();
        c.change();
        ExpectSameAsFullDraw(c.name);
        ExpectEveryBrickKept(c.name);
        if (c.remade != uint32_t(-1)) {
            EXPECT_EQ(m_pEditor->GetOutlineLayer()->GetNumRedrawn() - before, c.remade) << c.name;
        }
    }
    ASSERT_NE(moved, nullptr);
    // The shape is the sample style's: it goes back as it was.
    CPolygon2D* grid = Round().GetBrick(0)->GetGridPolygon();
    grid->SetPoint(1, grid->GetPoint(1).x - 4.0f, grid->GetPoint(1).y - 1.0f);
    ExpectSameAsFullDraw("the shape back as it was");

    // The view's size changed: every brick's lines are clipped anew.
    const uint32_t before = m_pEditor->GetOutlineLayer()->GetNumRedrawn();
    ExpectSameAsFullDraw("a smaller view", 400, 300);
    EXPECT_EQ(m_pEditor->GetOutlineLayer()->GetNumRedrawn() - before, m_World.m_Playfield.GetBrickList()->GetNum());
    ExpectSameAsFullDraw("the whole view again");
}

// In the game the bricks are drawn into the game buffer: the layer marks its
// changed cells as drawing the lines there does.
TEST_F(LevelEditorOutlines, OnTheGameBufferTheMarksAreTheLinesOwn) {
    OpenOverARow();
    CDirtyRectFrame kept, full;
    for (CDirtyRectFrame* buffer : {&kept, &full}) {
        buffer->SetNumBuffers(1);
        buffer->Initialize(800, 600, 32);
    }
    for (int frame = 0; frame < 3; ++frame) {
        // Each frame over the same background, with no mark but the bricks' own.
        for (CDirtyRectFrame* buffer : {&kept, &full}) {
            buffer->Fill(CColor(20, 30, 50, 255));
            buffer->SetClean();
        }
        CSpriteList* bricks = m_World.m_Playfield.GetBrickList();
        m_World.m_Playfield.DrawSpriteList(bricks, &kept);
        CProxyFrame proxy(&full);
        m_World.m_Playfield.DrawSpriteList(bricks, &proxy);
        EXPECT_EQ(Difference(kept, full), "") << "frame " << frame;
        const CDirtyRects& a = kept.GetChangedGrid(0);
        const CDirtyRects& b = full.GetChangedGrid(0);
        EXPECT_EQ(a.IsAllDirty(), b.IsAllDirty()) << "frame " << frame;
        for (uint32_t y = 0; y < b.GetCellsDown(); ++y) {
            for (uint32_t x = 0; x < b.GetCellsAcross(); ++x) {
                ASSERT_EQ(a.IsDirty(x, y), b.IsDirty(x, y)) << "cell " << x << ", " << y;
                if (!b.IsDirty(x, y))
                    continue;
                const CDirtyRects::CCellInfo* ca = a.GetCell(x, y);
                const CDirtyRects::CCellInfo* cb = b.GetCell(x, y);
                EXPECT_EQ(ca->m_Left, cb->m_Left);
                EXPECT_EQ(ca->m_Top, cb->m_Top);
                EXPECT_EQ(ca->m_Right, cb->m_Right);
                EXPECT_EQ(ca->m_Bottom, cb->m_Bottom);
            }
        }
        m_pEditor->GetOutlineLayer()->Sweep();
    }
    ExpectEveryBrickKept("on the game buffer");
}

} // namespace
