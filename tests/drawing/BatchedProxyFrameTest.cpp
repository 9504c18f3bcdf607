// The recording proxy: what a batch holds (equal calls, equal bytes), what
// reaches the target only on playback, the colours and blit-type states it
// plays with, where playback stops, and a recorded picture drawn again equal
// to the same calls drawn directly.

#include "drawing/ProxyFrame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "foundation/FileBuf.h"
#include "images/Frame.h"
#include "images/Palette.h"
#include "tests/common/FakeSurface.h"

namespace {

// A recording target that also notes what the plain fake leaves out: alpha,
// line widths, the palette of a lookup and the blit type's opacity.
class CRecordingSurface : public CFakeSurface {
public:
    CRecordingSurface() : CFakeSurface(0x100, 32, 200, 200) {}
    using CFakeSurface::Blit;
    // The opacity is read as the target is called, so it shows which opacity the blit type held
    // during playback, not the one it holds afterwards.
    int Blit(const CFrameInterface* s, CRect* sr, CRect* dr, const CBlitType* type) override {
        m_Opacities.push_back(type->GetOpacity());
        m_Sources.push_back(s);
        return CFakeSurface::Blit(s, sr, dr, type);
    }
    void FillBox(const CRect* r, const CColor& c) override {
        m_Alphas.push_back(c.GetAlpha());
        CFakeSurface::FillBox(r, c);
    }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& c) override {
        m_Alphas.push_back(c.GetAlpha());
        CFakeSurface::Line(x1, y1, x2, y2, c);
    }
    // This does not go to the fake: it records its own text with the width, and %g prints 2.0 as
    // "2", which is the form the playback test expects.
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& c, float width) override {
        m_Alphas.push_back(c.GetAlpha());
        char text[96];
        snprintf(text, sizeof(text), "LineFloat %g,%g-%g,%g width %g ", x1, y1, x2, y2, width);
        Record(text + Colour(c));
    }
    void PSet(int32_t x, int32_t y, const CColor& c) override {
        m_Alphas.push_back(c.GetAlpha());
        CFakeSurface::PSet(x, y, c);
    }
    // The pointer is kept so a test can check that the very palette recorded is the one the target
    // gets.
    void TransBox(const CRect* r, CPalette* lookup) override {
        m_Palettes.push_back(lookup);
        CFakeSurface::TransBox(r, lookup);
    }

    // One entry for each FillBox, Line, LineFloat and PSet that reaches the target.
    std::vector<uint32_t>               m_Alphas;
    std::vector<float>                  m_Opacities;
    std::vector<const CFrameInterface*> m_Sources;
    std::vector<CPalette*>              m_Palettes;
};

// A blit type with no changes of its own, whose opacity the tests set and read.
class CTestBlitType : public CBlitType {};

// A copy of the recorded bytes, so two proxies can be compared and later recording cannot change a
// copy already taken.
std::vector<unsigned char> Bytes(const CBatchedProxyFrame& proxy) {
    const CMemFileBuf* batch = proxy.GetBatch();
    return std::vector<unsigned char>(batch->GetData(), batch->GetData() + batch->GetLength());
}

// One window's drawing: a blit, a rectangle erase, fills, lines, points, a lookup.
struct Drawing {
    // m_X appears in the blit's destination, the line's end and the point, so changing it alters
    // three records without changing their sizes.
    const CFrameInterface*  m_pSource;
    CBlitType*              m_pType;
    CPalette*               m_pPalette;
    CColor                  m_Colour = CColor(200, 100, 50, 255);
    int32_t                 m_X = 3;

    void Draw(CBatchedProxyFrame* proxy) const {
        CRect source(0, 0, 4, 4), dest(m_X, 5, m_X + 4, 9), erase(1, 1, 5, 5), box(2, 2, 6, 7);
        proxy->Blit(m_pSource, &source, &dest, m_pType);
        proxy->Erase(&erase);
        proxy->FillBox(&box, m_Colour);
        proxy->Line(0, 0, 9, m_X, m_Colour);
        proxy->LineFloat(1.5f, 2.0f, 8.0f, 9.25f, m_Colour, 3.0f);
        proxy->PSet(m_X, 4, m_Colour);
        proxy->TransBox(&box, m_pPalette);
        proxy->TerminateBatch();
    }
};

// Recording gives 1 and leaves even a rectangle with negative x as it was.
TEST(BatchedProxyFrame, RecordingReachesNothingAndLeavesTheCallersRectanglesAlone) {
    CRecordingSurface target;
    CBatchedProxyFrame proxy(&target);
    CTestBlitType type;
    CRect source(0, 0, 4, 4), dest(-10, 5, -6, 9);
    EXPECT_EQ(proxy.Blit(&target, &source, &dest, &type), 1);
    EXPECT_EQ(dest, CRect(-10, 5, -6, 9));
    proxy.PSet(1, 1, CFrameInterface::WHITE);
    EXPECT_TRUE(target.m_Calls.empty());
    // Calls that are not recorded go to the target at once.
    proxy.Fill(CFrameInterface::WHITE);
    // The cast picks the Erase taking a const rectangle, which reaches the target at once.
    // Drawing::Draw's Erase on a non-const rectangle shows up only on playback.
    proxy.Erase(static_cast<const CRect*>(&source));
    EXPECT_EQ(target.m_Calls, (std::vector<std::string>{ "Fill #ffffff", "Erase 0,0,4,4" }));
}

TEST(BatchedProxyFrame, EqualCallsGiveEqualBytesAndEveryChangeShows) {
    CRecordingSurface target, source;
    CTestBlitType type;
    CPalette palette;
    const Drawing base{&source, &type, &palette};
    CBatchedProxyFrame first(&target), second(&target);
    base.Draw(&first);
    base.Draw(&second);
    EXPECT_EQ(Bytes(first), Bytes(second));
    EXPECT_TRUE(first.GetBatch()->IsTheSameAs(second.GetBatch()));

    // Copies of base, so base stays as it was for the cases that redraw it.
    Drawing colour = base, coordinate = base;
    colour.m_Colour = CColor(200, 100, 51, 255);
    coordinate.m_X = 4;
    const struct {
        const char*             name;
        std::function<void()>   draw;
    } changes[] = {
        {"one colour", [&] { colour.Draw(&second); }},
        {"one coordinate", [&] { coordinate.Draw(&second); }},
        {"the blit type's opacity", [&] { type.SetOpacity(0.5f); base.Draw(&second); type.SetOpacity(1.0f); }},
        {"the colour's alpha only", [&] { Drawing d = base; d.m_Colour = CColor(200, 100, 50, 128); d.Draw(&second); }},
    };
    for (const auto& change : changes) {
        // Emptied before each change, so second holds only that change's drawing. Equal sizes with
        // unequal bytes show the changed value stored in place, opacity and colour alpha included.
        second.DeleteBatch();
        change.draw();
        EXPECT_EQ(Bytes(first).size(), Bytes(second).size()) << change.name;
        EXPECT_NE(Bytes(first), Bytes(second)) << change.name;
    }
    // Emptying keeps the storage: the next frame's batch allocates nothing.
    const uint32_t capacity = second.GetBatch()->GetCapacity();
    second.DeleteBatch();
    EXPECT_EQ(second.GetBatch()->GetLength(), 0u);
    base.Draw(&second);
    EXPECT_EQ(second.GetBatch()->GetCapacity(), capacity);
    EXPECT_EQ(Bytes(first), Bytes(second));
}

// The colour has an alpha of 128, yet the target gets 255 in all four colour calls, and the colour
// prints as #c86432.
TEST(BatchedProxyFrame, PlaybackCallsTheTargetInOrderWithOpaqueColoursWidthAndPalette) {
    CRecordingSurface target, source;
    CTestBlitType type;
    CPalette palette;
    Drawing drawing{&source, &type, &palette};
    drawing.m_Colour = CColor(200, 100, 50, 128);
    CBatchedProxyFrame proxy(&target);
    drawing.Draw(&proxy);
    // Two rounds show that playback leaves the batch in place. m_Sources is never cleared, so only
    // its last entry is checked.
    for (int round = 0; round < 2; ++round) {       // played as often as wanted
        target.m_Calls.clear();
        target.m_Alphas.clear();
        target.m_Palettes.clear();
        proxy.PlayBackBatch();
        EXPECT_EQ(target.m_Calls, (std::vector<std::string>{
                      "Blit 0,0,4,4 to 3,5,7,9", "Erase 1,1,5,5", "FillBox 2,2,6,7 #c86432",
                      "Line 0,0-9,3 #c86432", "LineFloat 1.5,2-8,9.25 width 3 #c86432", "PSet 3,4 #c86432",
                      "TransBox 2,2,6,7" }));
        EXPECT_EQ(target.m_Alphas, (std::vector<uint32_t>{ 255, 255, 255, 255 }));
        EXPECT_EQ(target.m_Palettes, (std::vector<CPalette*>{ &palette }));
        EXPECT_EQ(target.m_Sources.back(), &source);
    }
}

// The blit type is at 0.25 when playback starts. The target still sees 0.5 and then 1.0, and
// afterwards both forms of the type's opacity are back to those of 0.25.
TEST(BatchedProxyFrame, ABlitPlaysWithTheOpacityItWasRecordedWithAndRestoresTheBlitType) {
    CRecordingSurface target;
    CTestBlitType type;
    CBatchedProxyFrame proxy(&target);
    CRect source(0, 0, 4, 4), dest(0, 0, 4, 4);
    type.SetOpacity(0.5f);
    proxy.Blit(&target, &source, &dest, &type);
    type.SetOpacity(1.0f);
    proxy.Blit(&target, &source, &dest, &type);
    proxy.TerminateBatch();
    type.SetOpacity(0.25f);
    const uint32_t row = type.GetOpacity255();
    proxy.PlayBackBatch();
    EXPECT_EQ(target.m_Opacities, (std::vector<float>{ 0.5f, 1.0f }));
    EXPECT_FLOAT_EQ(type.GetOpacity(), 0.25f);
    EXPECT_EQ(type.GetOpacity255(), row);
}

TEST(BatchedProxyFrame, PlaybackStopsAtTheFirstEndMarkTheEndOfTheBytesOrAnUnknownRecord) {
    const CColor red(255, 0, 0, 255);
    const struct {
        const char*                 name;
        std::function<void(CBatchedProxyFrame*)> record;
        std::vector<std::string>    played;
    } cases[] = {
        {"empty and closed", [](CBatchedProxyFrame* p) { p->TerminateBatch(); }, {}},
        {"never recorded", [](CBatchedProxyFrame*) {}, {}},
        {"closed twice",
         [&](CBatchedProxyFrame* p) {
             p->PSet(1, 1, red);
             p->TerminateBatch();
             p->PSet(2, 2, red);
             p->TerminateBatch();
         },
         {"PSet 1,1 #ff0000"}},
        {"no end mark",
         [&](CBatchedProxyFrame* p) {
             p->PSet(1, 1, red);
             p->PSet(2, 2, red);
         },
         {"PSet 1,1 #ff0000", "PSet 2,2 #ff0000"}},
    };
    for (const auto& c : cases) {
        CRecordingSurface target;
        CBatchedProxyFrame proxy(&target);
        c.record(&proxy);
        proxy.PlayBackBatch();
        EXPECT_EQ(target.m_Calls, c.played) << c.name;
    }
    // An identifier that names no record ends the playback there.
    CRecordingSurface target;
    CBatchedProxyFrame proxy(&target);
    proxy.PSet(1, 1, red);
    // Eight raw bytes go into the batch between two records. Only the record before them plays.
    CMemFileBuf* batch = const_cast<CMemFileBuf*>(proxy.GetBatch());
    const uint64_t stranger = 0x1234567890ABCDEFull;
    batch->Write(&stranger, sizeof(stranger));
    proxy.PSet(2, 2, red);
    proxy.TerminateBatch();
    proxy.PlayBackBatch();
    EXPECT_EQ(target.m_Calls, (std::vector<std::string>{ "PSet 1,1 #ff0000" }));
    // Recording after a playback still appends to the end.
    target.m_Calls.clear();
    proxy.DeleteBatch();
    proxy.PSet(3, 3, red);
    proxy.PlayBackBatch();
    proxy.PSet(4, 4, red);
    proxy.TerminateBatch();
    target.m_Calls.clear();
    proxy.PlayBackBatch();
    EXPECT_EQ(target.m_Calls, (std::vector<std::string>{ "PSet 3,3 #ff0000", "PSet 4,4 #ff0000" }));
}

TEST(BatchedProxyFrame, ARecordedPictureDrawsLikeTheSameCallsDrawnDirectly) {
    CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
    CFrame sprite;
    sprite.Initialize(6, 6, 32);
    sprite.Fill(CColor(20, 200, 90, 255));
    auto draw = [&](CFrameInterface* surface) {
        CRect source(0, 0, 6, 6), dest(10, 12, 16, 18), box(2, 2, 9, 7);
        surface->FillBox(&box, CColor(250, 30, 30, 255));
        surface->Blit(&sprite, &source, &dest, &BlitNormal);
        surface->Line(0, 20, 30, 25, CColor(30, 30, 250, 255));
        surface->LineFloat(3.5f, 28.0f, 29.0f, 22.5f, CColor(240, 240, 0, 255), 3.0f);
        surface->PSet(31, 31, CColor(255, 255, 255, 255));
    };
    CFrame direct, played;
    direct.Initialize(32, 32, 32);
    played.Initialize(32, 32, 32);
    // The same calls go straight to one frame and through the proxy to another, and afterwards the
    // two frames must match byte for byte.
    draw(&direct);
    CBatchedProxyFrame proxy(&played);
    draw(&proxy);
    proxy.TerminateBatch();
    std::vector<uint8_t> blank(played.GetBuffer(), played.GetBuffer() + 32 * 32 * 4);
    EXPECT_EQ(0, memcmp(played.GetBuffer(), blank.data(), blank.size()));      // nothing drawn while recording
    proxy.PlayBackBatch();
    EXPECT_EQ(0, memcmp(played.GetBuffer(), direct.GetBuffer(), 32 * 32 * 4));
    EXPECT_NE(0, memcmp(played.GetBuffer(), blank.data(), blank.size()));
}

TEST(BatchedProxyFrame, RegisteredAndCreatableByName) {
    // Made through its class information and not by a constructor call: it starts with no target
    // and an empty batch.
    CObject* made = CBatchedProxyFrame::SGetClassInfo()->New(__FILE__, __LINE__);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsA(CProxyFrame::SGetClassInfo()));
    EXPECT_EQ(static_cast<CBatchedProxyFrame*>(made)->GetTarget(), nullptr);
    EXPECT_EQ(static_cast<CBatchedProxyFrame*>(made)->GetBatch()->GetLength(), 0u);
    delete made;
}

} // namespace
