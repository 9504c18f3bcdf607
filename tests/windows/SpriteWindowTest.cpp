// The sprite window: placed and sized by the sprite's bounds, updating and
// drawing it with the window tree, keeping a sprite that marked itself dead,
// letting go of a replaced sprite, and a live sprite's picture.

#include <gtest/gtest.h>

#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "tests/windows/ControlFixture.h"
#include "windows/SpriteWindow.h"

namespace {

// A sprite with fixed bounds that counts its updates, draws and deletion.
class CCountingSprite : public CSprite {
public:
    CCountingSprite(const CRect& bounds, int* deleted) : m_Bounds(bounds), m_pDeleted(deleted) {}
    ~CCountingSprite() override { if (m_pDeleted) ++*m_pDeleted; }
    void GetBoundingRect(CRect* out) const override { *out = m_Bounds; }
    void Update() override {
        ++m_Updates;
        if (m_Updates == 2)
            MarkDead();                                     // as an AI ending the sprite would
        CSprite::Update();
    }
    void Draw(CFrameInterface* surface) override { ++m_Draws; CSprite::Draw(surface); }

    CRect   m_Bounds;
    int*    m_pDeleted;
    int     m_Updates = 0;
    int     m_Draws = 0;
};

class SpriteWindows : public ControlFixture {};

TEST_F(SpriteWindows, TheSpriteIsPlacedAndTheWindowSizedByItsBounds) {
    struct Case {
        CRect   bounds;
        CFPoint position;
        int     width, height;
    } cases[] = {
        {CRect(-20, -10, 20, 10), CFPoint(20.0f, 10.0f), 40, 20},
        {CRect(0, 0, 16, 8), CFPoint(0.0f, 0.0f), 16, 8},
        {CRect(5, -3, 9, 1), CFPoint(-5.0f, 3.0f), 4, 4},
    };
    for (const Case& c : cases) {
        CCountingSprite* sprite = new CCountingSprite(c.bounds, nullptr);
        CSpriteWindow* window = new CSpriteWindow(m_pDialog, sprite);
        EXPECT_STREQ(window->GetTitleASCII(), "~SpriteWindow");
        EXPECT_EQ(window->GetSprite(), sprite);
        EXPECT_EQ(sprite->m_Position.x, c.position.x);
        EXPECT_EQ(sprite->m_Position.y, c.position.y);
        EXPECT_EQ(sprite->m_IntPosition.x, int(c.position.x));
        EXPECT_EQ(sprite->m_IntPosition.y, int(c.position.y));
        EXPECT_EQ(window->GetWidth(), c.width);
        EXPECT_EQ(window->GetHeight(), c.height);
        delete window;
    }
}

// The window tree steps and draws the sprite once per update and drawing; a
// sprite that marks itself dead is kept and goes on.
TEST_F(SpriteWindows, TheTreeUpdatesAndDrawsTheSpriteAndKeepsADeadOne) {
    int deleted = 0;
    CCountingSprite* sprite = new CCountingSprite(CRect(-4, -4, 4, 4), &deleted);
    Place(new CSpriteWindow(m_pDialog, sprite), 20, 20);
    for (int i = 1; i <= 4; ++i) {
        Tick();
        Draw();
        EXPECT_EQ(sprite->m_Updates, i);
        EXPECT_EQ(sprite->m_Draws, i);
    }
    EXPECT_TRUE(sprite->IsDead());
    EXPECT_EQ(deleted, 0);
}

// A new sprite replaces and deletes the old; none deletes it and keeps the size;
// the window deletes its sprite with it.
TEST_F(SpriteWindows, SetSpriteDeletesTheOldOne) {
    int deleted = 0;
    CSpriteWindow* window = new CSpriteWindow(m_pDialog, new CCountingSprite(CRect(-20, -10, 20, 10), &deleted));
    window->SetSprite(new CCountingSprite(CRect(0, 0, 10, 6), &deleted));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(window->GetWidth(), 10);
    window->SetSprite(nullptr);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(window->GetSprite(), nullptr);
    EXPECT_EQ(window->GetWidth(), 10);
    EXPECT_EQ(window->GetHeight(), 6);
    window->Update(1.0f / 60.0f);                          // nothing to step or draw
    window->SetSprite(new CCountingSprite(CRect(0, 0, 2, 2), &deleted));
    delete window;
    EXPECT_EQ(deleted, 3);
}

// By eye: the shipped magnet's first frame in a sprite window on a dialog of
// the shipped theme, its bounds filling the window.
TEST_F(SpriteWindows, ThePictureOfALiveSprite) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    CSequence* magnet = DefaultSequenceList.GetObject("Sequences/Magnet");
    ASSERT_NE(magnet, nullptr);
    CSprite* sprite = new CSprite;
    sprite->SetFrameSequence(magnet);
    CSpriteWindow* window = Place(new CSpriteWindow(m_pDialog, sprite), 30, 30);
    ASSERT_GT(window->GetWidth(), 0);
    Tick();
    Draw();
    const CRect& at = window->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 8, at.top - 8, at.Width() + 16, at.Height() + 16),
                                "tests/windows/golden/sprite_window_brixelon.png"), "");
    Screen()->CloseAllChildren();
    DefaultSequenceList.DeleteAll();
}

} // namespace
