// The spin control: its parts and sizes, steps clamped to the range with the
// error sound while the command still runs and the parent still hears, the
// unlimited range, typed numbers kept, the arrows, keys, wheel and right-drag
// through the window test driver, the tool tip, and its pictures at its limits
// under the shipped theme.

#include "windows/Spin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing/Font.h"
#include "framework/Command.h"
#include "framework/Sequence.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/FrameWindow.h"

namespace {

const char* const kButtonSound = "UI/Button Action.wav";
const char* const kErrorSound = "Player Error.wav";

class CCountingCommand : public CCommand {
public:
    explicit CCountingCommand(int* count) : m_pCount(count) {}
    void Execute() override { ++*m_pCount; }
    int* m_pCount;
};

class SpinControl : public ControlFixture {
protected:
    CJSpin* NewSpin(const char* value, float min, float max, float step = 1.0f) {
        CJSpin* spin = new CJSpin(m_pDialog, value, "19999");
        spin->SetRange(min, max);
        spin->SetStep(step);
        return Place(spin, 20, 20);
    }
    static std::string Text(const CJSpin* spin) { return spin->GetTitleASCII(); }
    // The middle of a window on the screen.
    static CPoint Middle(const CJWindow* window) {
        const CRect& r = window->GetScreenRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    size_t Notices() const { return m_pDialog->m_Notices.size(); }
};

TEST_F(SpinControl, TheEditAndItsArrowsAreSizedFromTheEdit) {
    CJSpin* spin = NewSpin("5", 0, 0);
    CJEdit* edit = spin->GetEdit();
    CJButton* up = spin->GetUpButton();
    CJButton* down = spin->GetDownButton();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetParent(), spin);
    EXPECT_EQ(edit->GetWidth(), int(Font()->GetWidth("19999")) + 4);
    EXPECT_EQ(edit->GetPos().left, 0);
    EXPECT_EQ(edit->GetPos().top, 0);
    const int h = edit->GetHeight();
    for (CJButton* arrow : {up, down}) {
        EXPECT_EQ(arrow->GetParent(), spin);
        EXPECT_EQ(arrow->GetWidth(), h * 3 / 4);
        EXPECT_EQ(arrow->GetHeight(), (h + 2) / 2);
        EXPECT_FALSE(arrow->IsTargetable());
    }
    EXPECT_EQ(up->GetPos().left, edit->GetPos().right);
    EXPECT_EQ(up->GetPos().top, edit->GetPos().top);
    EXPECT_EQ(down->GetPos().left, up->GetPos().left);
    EXPECT_EQ(down->GetPos().top, up->GetPos().bottom);
    EXPECT_EQ(spin->GetWidth(), up->GetPos().right);  // no margin round the parts
    EXPECT_EQ(spin->GetHeight(), std::max(h, down->GetPos().bottom));
    EXPECT_EQ(up->GetTitleJ().Compare(CJString(0x25B2, 1)), 0);
    EXPECT_EQ(down->GetTitleJ().Compare(CJString(0x25BC, 1)), 0);
    EXPECT_TRUE(spin->IsTargetable());
    EXPECT_FALSE(edit->IsTargetable());
    EXPECT_EQ(spin->GetStep(), 1.0f);

    // The title and the value are the edit's; the edit takes numbers only.
    EXPECT_EQ(Text(spin), "5");
    EXPECT_EQ(&spin->GetTitleJ(), &edit->GetTitleJ());
    spin->SetTitleASCII("12.5");
    EXPECT_EQ(std::string(edit->GetTitleASCII()), "12.5");
    EXPECT_EQ(spin->GetFloatValue(), 12.5f);
    EXPECT_EQ(spin->GetIntValue(), 12);
    spin->SetValue(7);
    EXPECT_EQ(Text(spin), "7");
    EXPECT_TRUE(edit->IsActive());
    Type(SDLK_a, 'a');
    Tick();
    EXPECT_EQ(Text(spin), "7");
    EXPECT_EQ(m_Sounds.Errors(), 1u);

    // Clicking an arrow leaves the edit active.
    spin->ActivateChild(down);
    EXPECT_EQ(spin->GetFirstChild(), edit);
    EXPECT_TRUE(edit->IsActive());
    CJSpin plain(m_pDialog);
    EXPECT_EQ(plain.GetEdit()->GetWidth(), int(Font()->GetWidth("19999")) + 4);
    EXPECT_EQ(plain.GetMinValue(), 0.0f);
    EXPECT_EQ(plain.GetMaxValue(), 0.0f);
}

TEST_F(SpinControl, StepsAreClampedWithTheErrorSoundAndStillRunTheCommandAndNotify) {
    struct Case {
        const char* start;
        float min, max, step;
        bool up;
        const char* after;
        size_t errors;
    } const cases[] = {
        {"10", 0, 10, 1, true, "10", 1},                // at the top: both sounds, still told
        {"0", 0, 10, 1, false, "0", 1},
        {"9.5", 0, 10, 1, true, "10", 1},               // part of a step to the limit
        {"5", 0, 10, 1, true, "6", 0},
        {"5", 0, 10, 2.5f, false, "2.5", 0},
        {"25", 0, 10, 1, true, "10", 1},                // typed beyond: brought back by a step
        {"-3", 0, 10, 1, false, "0", 1},
        {"1000", 0, 0, 1, true, "1001", 0},             // 0 ... 0: no limits
        {"-1000", 0, 0, 1, false, "-1001", 0},
        {"0", -5, -1, 1, true, "-1", 1},                // a range wholly below zero still counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + (c.up ? " up" : " down"));
        CJSpin* spin = NewSpin(c.start, c.min, c.max, c.step);
        int commands = 0;
        spin->SetValueChangedCommand(new CCountingCommand(&commands));
        m_Sounds.m_Sounds.clear();
        m_pDialog->m_Notices.clear();
        Type(c.up ? SDLK_UP : SDLK_DOWN, 0);
        Tick();
        EXPECT_EQ(Text(spin), c.after);
        std::vector<std::string> sounds{kButtonSound};
        if (c.errors)
            sounds.push_back(kErrorSound);
        EXPECT_EQ(m_Sounds.m_Sounds, sounds);
        EXPECT_EQ(commands, 1);
        EXPECT_EQ(m_pDialog->m_Notices, std::vector<std::string>{c.after});
        spin->Destroy();
    }
}

TEST_F(SpinControl, TheWheelAndARightDragStepWhileALeftDragDoesNothing) {
    CJSpin* spin = NewSpin("1", 0, 0, 0.5f);
    const CPoint at = Middle(spin->GetEdit());
    MoveTo(at.x, at.y);
    Tick();
    Wheel(true);
    Tick();
    EXPECT_EQ(Text(spin), "1.5");
    Wheel(false);
    Tick();
    Wheel(false);
    Tick();
    EXPECT_EQ(Text(spin), "0.5");
    EXPECT_EQ(Notices(), 3u);

    // Right-dragged 5 pixels up: 5 steps of 0.5 added.
    Wait(350);
    Press(kMouseButtonRight, at.x, at.y);
    Tick();
    EXPECT_EQ(Text(spin), "0.5");
    MoveTo(at.x, at.y - 5);
    Tick();
    EXPECT_EQ(Text(spin), "3");
    EXPECT_EQ(CMouse::Instance()->GetSequence(), CJWindow::GetStandardCursor(CJWindow::kCursorMovingY));
    MoveTo(at.x + 20, at.y - 3);                        // 2 down, sideways ignored
    Tick();
    EXPECT_EQ(Text(spin), "2");
    Release(kMouseButtonRight, at.x + 20, at.y - 3);
    Tick();
    MoveTo(at.x, at.y - 20);
    Tick();
    EXPECT_EQ(Text(spin), "2");                         // released: moves change nothing
    EXPECT_EQ(Notices(), 5u);

    // A left drag selects in the edit and steps nothing.
    Wait(350);
    Press(kMouseButtonLeft, at.x, at.y);
    Tick();
    MoveTo(at.x, at.y - 10);
    Tick();
    Release(kMouseButtonLeft, at.x, at.y - 10);
    Tick();
    EXPECT_EQ(Text(spin), "2");
    EXPECT_EQ(Notices(), 5u);
    // Held still pressed on the spin's own frame edge: nothing either.
    CPoint point = Middle(spin), delta(0, -4);
    CSequence* cursor = nullptr;
    EXPECT_FALSE(spin->MouseDragged(&point, &delta, 1u << kMouseButtonLeft, &cursor));
    EXPECT_TRUE(spin->MouseDragged(&point, &delta, 1u << kMouseButtonRight, &cursor));
    EXPECT_EQ(Text(spin), "4");
}

TEST_F(SpinControl, ATypedNumberOutsideTheRangeIsKeptAndReported) {
    CJSpin* spin = NewSpin("5", 0, 10);
    int commands = 0;
    spin->SetValueChangedCommand(new CCountingCommand(&commands));
    // The edit selects its whole text when activated; typing replaces it.
    spin->GetEdit()->SetCursorPos(0, kCollapseSelection);
    spin->GetEdit()->SetCursorPos(1, kExtendSelection);
    for (const char c : std::string("25")) {
        Type(SDLKey(c), uint16_t(c));
        Tick();
    }
    EXPECT_EQ(Text(spin), "25");
    EXPECT_EQ(m_pDialog->m_Notices, (std::vector<std::string>{"2", "25"}));
    EXPECT_EQ(commands, 2);
    EXPECT_EQ(m_Sounds.Errors(), 0u);
    Type(SDLK_DOWN, 0);                                 // the arrows bring it into the range
    Tick();
    EXPECT_EQ(Text(spin), "10");
    EXPECT_EQ(m_Sounds.Errors(), 1u);
}

TEST_F(SpinControl, HeldArrowsRepeatAStepEachAndClicksStepOnce) {
    CJSpin* spin = NewSpin("0", 0, 100);
    const CPoint up = Middle(spin->GetUpButton());
    const CPoint down = Middle(spin->GetDownButton());
    Click(kMouseButtonLeft, up.x, up.y);
    EXPECT_EQ(Text(spin), "1");
    Click(kMouseButtonLeft, up.x, up.y);
    Click(kMouseButtonLeft, down.x, down.y);
    EXPECT_EQ(Text(spin), "1");
    EXPECT_EQ(Notices(), 3u);
    EXPECT_TRUE(spin->GetEdit()->IsActive());           // the caret stays in the number
    EXPECT_EQ(m_Sounds.m_Sounds, std::vector<std::string>(3, kButtonSound));

    // Held: a step after 0.5 s, then one every 0.03 s, and none at the release.
    Wait(350);
    Press(kMouseButtonLeft, up.x, up.y);
    Tick();
    const uint32_t pressed = Now();
    while (Now() - pressed + 20 < 500)                 // a frame short of 0.5 s
        Tick();
    EXPECT_EQ(Text(spin), "1");
    while (Now() - pressed < 500 + 30 * 10)
        Tick();
    const int held = spin->GetIntValue();
    EXPECT_GE(held, 1 + 10);
    EXPECT_LE(held, 1 + 11);
    Release(kMouseButtonLeft, up.x, up.y);
    Tick();
    EXPECT_EQ(spin->GetIntValue(), held);
    EXPECT_EQ(Notices(), 3u + size_t(held - 1));
}

TEST_F(SpinControl, ItsToolTipShowsOverItsParts) {
    CJSpin* spin = NewSpin("3", 0, 0);
    spin->SetToolTip(CJString("Bricks across"), CJWindow::kToolTipFloating);
    const CPoint at = Middle(spin->GetEdit());
    MoveTo(at.x, at.y);
    Tick();
    EXPECT_EQ(std::string(Screen()->GetToolTipText().GetCharPtr()), "Bricks across");
    MoveTo(20, 580);
    Tick();
    EXPECT_EQ(Screen()->GetToolTipText().GetLen(), 0u);
    const CPoint arrow = Middle(spin->GetDownButton());  // the arrows have none of their own
    MoveTo(arrow.x, arrow.y);
    Tick();
    EXPECT_EQ(std::string(Screen()->GetToolTipText().GetCharPtr()), "Bricks across");
    MoveTo(20, 580);
    Tick();
    EXPECT_EQ(Screen()->GetToolTipText().GetLen(), 0u);
    spin->SetToolTip(CJString(), CJWindow::kToolTipFloating);
    MoveTo(at.x, at.y);
    Tick();
    EXPECT_EQ(Screen()->GetToolTipText().GetLen(), 0u);
}

TEST_F(SpinControl, LooksUnderTheBrixelonThemeAtItsLimits) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    CJFrameWindow* window = new CJFrameWindow(m_pDialog, CJString("Spins"));
    window->SetPosAndSize(0, 0, 200, 140);
    m_pDialog->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    m_pDialog->ActivateChild(window);
    window->SetActiveFlag(true);
    const char* const values[] = {"0", "10", "4.5"};
    CJSpin* spins[3] = {};
    for (int i = 0; i < 3; ++i) {
        spins[i] = new CJSpin(window, values[i], "19999");
        spins[i]->SetRange(0, 10);
        window->AddChild(spins[i], kWinPosClientOffset, nullptr, 12, 8 + 26 * i, kPlacePixels | kPlaceNoGrow);
    }
    // At its limits each still steps the other way; pressed past them they hold.
    spins[0]->Decrement();
    spins[1]->Increment();
    EXPECT_EQ(m_Sounds.Errors(), 2u);
    EXPECT_EQ(Text(spins[0]), "0");
    EXPECT_EQ(Text(spins[1]), "10");
    spins[2]->SetEnabled(false);
    window->ActivateChild(spins[1]);
    CJWindow::ShowFocusRect = true;
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(100, 100, 200, 140), "tests/windows/golden/spin_brixelon.png"), "");
}

} // namespace
