// The rising name of a collected power-up: how long it lives, when it fades,
// how far it rises, how later texts hurry it, and where it stays on screen.

#include "backgrounds/PowerUpText.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "objects/GeneralObjectArray.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/ObjectText.h"

namespace {

// The fixture owns a playfield whose front effects list receives each spawned text. TearDown
// destroys those sprites and resets the shared options singleton, so neither spawned texts nor
// changed options carry into the next test.
class PowerUpText : public testing::Test {
protected:
    void TearDown() override {
        m_Playfield.DestryAllSprites();
        SetOptions("");
    }
    // The options in use: the defaults changed by the given lines.
    static void SetOptions(const std::string& lines) {
        // The options object is shared, so it is reset to defaults before the lines are read.
        // Changes made by earlier calls therefore never stack. Each caller's line must end in a
        // newline, because the closing brace is appended right after it.
        CPowerUpTextDisplayOptions* options = CPowerUpTextDisplayOptions::Instance();
        options->ResetToDefault();
        ASSERT_TRUE(ReadAsciiText(options, "CPowerUpTextDisplayOptions\n{\n" + lines + "}\n"));
    }
    // This assumes the text just spawned is the last sprite on the front effects list. It returns
    // that sprite's first AI, or null if the list is empty.
    CPrintPowerUpTextAI* Spawn(float x = 100.0f, float y = 300.0f) {
        SpawnPowerUpText(CFPoint(x, y), CJString("Fast"));
        CSprite* sprite = m_Playfield.GetFrontEffectsList()->GetLast();
        return sprite ? static_cast<CPrintPowerUpTextAI*>(sprite->m_pFirstAI) : nullptr;
    }
    // The loop counts updates until the sprite leaves the list. The cap of 1000 keeps a text that
    // is never removed from hanging the test; in that case the result is 1000.
    uint32_t UpdatesUntilGone(CSprite* sprite) {
        uint32_t updates = 0;
        while (m_Playfield.GetFrontEffectsList()->GetSpriteIndex(sprite) >= 0 && updates < 1000) {
            m_Playfield.GetFrontEffectsList()->Update();
            ++updates;
        }
        return updates;
    }

    CPlayfield m_Playfield;
};

}  // namespace

// One update is a sixtieth of a second here, so the 2 s display time is 120 updates. The rise is
// 10 px per 60 updates. At update 105, which is 1.75 s, the text is halfway through the fade from
// 1.5 s to 2 s, which gives opacity 0.5.
TEST_F(PowerUpText, ATextLivesItsDisplayTimeOpaqueThenFadingAndRises) {
    CPrintPowerUpTextAI* text = Spawn();
    ASSERT_NE(text, nullptr);
    CSprite* sprite = m_Playfield.GetFrontEffectsList()->GetLast();
    EXPECT_STREQ(text->GetText().GetCharPtr(), "Fast");
    EXPECT_EQ(sprite->m_IntPosition, CPoint(100, 300));
    EXPECT_EQ(sprite->m_Damping, 1.0f);
    EXPECT_FLOAT_EQ(text->GetTimeLeft(), 2.0f);
    const CRect clip(11, 10, 626, 600);
    // Opaque for 1.5 s, then fading out over the last 0.5 s.
    const struct { uint32_t updates; float opacity; int rise; } marks[] = {
        {0, 1.0f, 0}, {60, 1.0f, 10}, {90, 1.0f, 15}, {105, 0.5f, 17}, {120, 0.0f, 20},
    };
    // The counter is not reset between marks, so each mark's count is a running total of updates.
    uint32_t done = 0;
    for (const auto& m : marks) {
        for (; done < m.updates; ++done)
            m_Playfield.GetFrontEffectsList()->Update();
        EXPECT_NEAR(text->GetOpacity(), m.opacity, 1e-3f) << m.updates;
        // The printed top is the spawn y minus the 12 px text height minus the rise, within one
        // pixel. For example, at update 60 that is 300 − 12 − 10 = 278.
        EXPECT_NEAR(text->GetTextPosition(CPoint(100, 300), 40, 12, clip).y, 300 - 12 - m.rise, 1) << m.updates;
    }
    EXPECT_EQ(UpdatesUntilGone(sprite), 1u);            // 121 updates in all
}

// While only one text is alive, each update takes 1/60 s from it. With two texts alive it loses
// 2/60 s per update, and with three it loses 3/60 s, so the totals after each update are 1, 3 and
// 6 sixtieths.
TEST_F(PowerUpText, EachLaterTextMakesTheEarlierOnesHurry) {
    CPrintPowerUpTextAI* first = Spawn();
    m_Playfield.GetFrontEffectsList()->Update();
    EXPECT_NEAR(first->GetTimeLeft(), 2.0f - 1.0f / 60.0f, 1e-5f);
    Spawn();
    m_Playfield.GetFrontEffectsList()->Update();
    EXPECT_NEAR(first->GetTimeLeft(), 2.0f - 3.0f / 60.0f, 1e-5f);
    Spawn();
    m_Playfield.GetFrontEffectsList()->Update();
    EXPECT_NEAR(first->GetTimeLeft(), 2.0f - 6.0f / 60.0f, 1e-5f);
    // Setting the increase to 0 while three texts are still alive brings the loss back to one
    // sixtieth per update. This shows the option is read at update time, not when a text is
    // spawned.
    SetOptions("\tSpeed Increase Per Multiple Items=0\n");
    m_Playfield.GetFrontEffectsList()->Update();
    EXPECT_NEAR(first->GetTimeLeft(), 2.0f - 7.0f / 60.0f, 1e-5f);
}

// The text is centred on x using half its width, with integer halving (31 gives 15). It is then
// pushed back to stay 4 px inside the clip: 626 − 50 − 4 = 572 at the right edge, and 11 + 50 + 4
// = 65 at the left. The y value is always the given y minus the 12 px height.
TEST_F(PowerUpText, TheTextStaysFourPixelsInsideTheClipAndBelowTheHighestLine) {
    CPrintPowerUpTextAI* text = Spawn();
    const CRect clip(11, 10, 626, 600);
    const struct { CPoint at; int width; CPoint printed; } cases[] = {
        {CPoint(300, 300), 100, CPoint(300, 288)},
        {CPoint(620, 300), 100, CPoint(626 - 50 - 4, 288)},
        {CPoint(12, 300), 100, CPoint(11 + 50 + 4, 288)},
        {CPoint(12, 300), 31, CPoint(11 + 15 + 4, 288)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text->GetTextPosition(c.at, c.width, 12, clip), c.printed) << c.at.x << " " << c.width;
    SetOptions("\tMax Height To Draw At=250\n");
    // With the limit at 250, a spawn y of 300 is replaced by 250, so the text prints at 250 − 12 =
    // 238.
    EXPECT_EQ(text->GetTextPosition(CPoint(300, 300), 100, 12, clip), CPoint(300, 238));
}

// 120 updates is the whole default display time, and the opacity stays at exactly 1 throughout.
TEST_F(PowerUpText, FullyOpaqueTextsNeverFade) {
    SetOptions("\tRemain Opaque=100\n");
    CPrintPowerUpTextAI* text = Spawn();
    for (int i = 0; i < 120; ++i) {
        m_Playfield.GetFrontEffectsList()->Update();
        ASSERT_EQ(text->GetOpacity(), 1.0f) << i;
    }
}

// Instance returns the options registered in the general object array under this name while they
// are there. It falls back to the default object once the array is emptied.
TEST_F(PowerUpText, TheOptionsComeFromTheGeneralObjectOfThatName) {
    CGeneralObjectArray& general = CGeneralObjectArray::Instance();
    CPowerUpTextDisplayOptions* defaults = CPowerUpTextDisplayOptions::Instance();
    CPowerUpTextDisplayOptions* options = new CPowerUpTextDisplayOptions;
    ASSERT_TRUE(ReadAsciiText(options, "CPowerUpTextDisplayOptions\n{\n\tDisplay Time=3\n}\n"));
    general.AddObjectToList(options, "Power Up Text Display Options");
    EXPECT_EQ(CPowerUpTextDisplayOptions::Instance(), options);
    // Display Time=3 in the registered object gives a new text 3 s to live instead of 2.
    EXPECT_EQ(Spawn()->GetTimeLeft(), 3.0f);
    general.RemoveAll();
    EXPECT_EQ(CPowerUpTextDisplayOptions::Instance(), defaults);
}
