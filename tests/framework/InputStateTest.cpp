#include "framework/Keyboard.h"
#include "framework/Mouse.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "drawing/BlitTypes.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "tests/common/FakeSurface.h"

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Keyboard

std::vector<std::string> g_Hooks;

bool RecordingHook(unsigned long data, unsigned int code) {
    g_Hooks.push_back(std::to_string(data) + ":" + std::to_string(code));
    return data == 1;                                   // hook 1 consumes
}

class Keyboard : public testing::Test {
protected:
    void SetUp() override {
        SDL_Init(SDL_INIT_VIDEO);                       // key names come with the video
        CKeyboard::Instance()->FlushKeys(kFlushNoPump);
        CKeyboard::DisableSCKeyWasPressed(false);
        g_Hooks.clear();
    }
};

TEST_F(Keyboard, AKeyPressedAndReleasedBetweenPollsReadsOnce) {
    CKeyboard* keyboard = CKeyboard::Instance();
    keyboard->SetKeyDown('a');
    keyboard->SetKeyUp('a');
    EXPECT_TRUE(keyboard->KeyIsDown('a'));              // the pressed flag
    EXPECT_FALSE(keyboard->KeyIsDown('a'));
    keyboard->SetKeyDown('b');                          // held: down every time, pressed once
    EXPECT_TRUE(keyboard->KeyWasPressed('b'));
    EXPECT_FALSE(keyboard->KeyWasPressed('b'));
    EXPECT_TRUE(keyboard->KeyIsDown('b'));
    keyboard->SetKeyDown('b');                          // a repeat presses it again
    EXPECT_TRUE(keyboard->KeyWasPressed('b'));
    // Out of range codes are ignored and answer false.
    keyboard->SetKeyDown(512);
    keyboard->FakeKeyPress(600);
    EXPECT_FALSE(keyboard->KeyIsDown(512));
    EXPECT_FALSE(keyboard->KeyWasPressed(600));
    // Any key: the first code, consuming as it goes; the skipped one is consumed too.
    keyboard->SetKeyUp('b');
    keyboard->FakeKeyPress(20);
    keyboard->FakeKeyPress(30);
    EXPECT_EQ(keyboard->AnyKeyWasPressedExcept(20), 30u);
    EXPECT_EQ(keyboard->AnyKeyWasPressed(), 0u);
}

TEST_F(Keyboard, ModifiersAndTheDisableSwitchHoldThePressedFlagForLater) {
    CKeyboard* keyboard = CKeyboard::Instance();
    keyboard->SetKeyDown('s');
    SDL_SetModState(KMOD_NONE);
    EXPECT_FALSE(keyboard->KeyWasPressed('s', 29));     // left control required, not down
    SDL_SetModState(KMOD_LCTRL);
    EXPECT_TRUE(CKeyboard::AnyModifierKeyIsDown());
    EXPECT_TRUE(keyboard->KeyWasPressed('s', 29, 0, 0));
    SDL_SetModState(KMOD_NONE);
    const struct { unsigned int scanCode; SDLMod mod; bool down; } modifiers[] = {
        {0, KMOD_NONE, true}, {42, KMOD_LSHIFT, true}, {54, KMOD_RSHIFT, true}, {285, KMOD_RCTRL, true},
        {56, KMOD_LALT, true}, {312, KMOD_RALT, true}, {42, KMOD_RSHIFT, false}, {30, KMOD_LCTRL, false},
        {56, KMOD_LMETA, false}, {312, KMOD_RMETA, false}, {56, KMOD_LCTRL, false},
    };
    for (const auto& m : modifiers) {
        SDL_SetModState(m.mod);
        EXPECT_EQ(CKeyboard::ModifierKeyIsDown(m.scanCode), m.down) << m.scanCode;
    }
    SDL_SetModState(KMOD_NONE);

    EXPECT_FALSE(CKeyboard::DisableSCKeyWasPressed(true));
    keyboard->SetKeyDown('d');
    EXPECT_FALSE(keyboard->KeyIsDown('d'));
    EXPECT_FALSE(keyboard->KeyWasPressed('d'));
    EXPECT_TRUE(CKeyboard::DisableSCKeyWasPressed(false));
    EXPECT_TRUE(keyboard->KeyWasPressed('d'));          // kept while switched off
}

TEST_F(Keyboard, TheRingKeepsNineCharactersAndDropsTheOldest) {
    CKeyboard* keyboard = CKeyboard::Instance();
    for (char c : std::string("0123456789"))
        keyboard->PutInAsciiBuffer(c);
    keyboard->PutInAsciiBuffer(0);                      // ignored
    std::string read;
    while (unsigned int c = keyboard->GetAnAsciiChar())
        read += char(c);
    EXPECT_EQ(read, "123456789");
    keyboard->PutInAsciiBuffer(0x1E9);                  // a character past Latin-1 is kept whole
    EXPECT_EQ(keyboard->GetAnAsciiChar(), 0x1E9u);
    keyboard->PutInAsciiBuffer(0x20AC);
    EXPECT_EQ(keyboard->GetAnAsciiChar(), 0x20ACu);
}

TEST_F(Keyboard, HooksSeeEventsFirstAndMayConsumeThem) {
    CKeyboard* keyboard = CKeyboard::Instance();
    static bool s_Installed = false;                    // hooks stay for the whole run
    if (!s_Installed) {
        keyboard->InstallAsciiCharHook(RecordingHook, 0);
        keyboard->InstallAsciiCharHook(RecordingHook, 1);
        keyboard->InstallAsciiCharHook(RecordingHook, 2);
        keyboard->InstallScanCodeKeyDownHook(RecordingHook, 1);
        keyboard->InstallScanCodeKeyUpHook(RecordingHook, 0);
        s_Installed = true;
    }
    keyboard->PutInAsciiBuffer('x');                    // consumed by hook 1: hook 2 never sees it
    EXPECT_EQ(keyboard->GetAnAsciiChar(), 0u);
    keyboard->SetKeyDown('k');                          // consumed, yet down and pressed
    keyboard->SetKeyDown('k');                          // held: no second hook call
    keyboard->SetKeyUp('k');
    keyboard->SetKeyUp('k');                            // not down: no hook
    EXPECT_TRUE(keyboard->KeyWasPressed('k'));
    EXPECT_EQ(g_Hooks, (std::vector<std::string>{"0:120", "1:120", "1:107", "0:107"}));
}

TEST_F(Keyboard, KeyNamesComeFromTheScanCodeTable) {
    const struct { unsigned int scanCode; const char* name; } cases[] = {
        {30, "a"}, {1, "escape"}, {328, "up"}, {57, "space"}, {97, "No Key Mapping"}, {0, "No Key Mapping"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CKeyboard::GetKeyName(c.scanCode), c.name) << c.scanCode;
    EXPECT_EQ(HAL_GetRepeateDelay(), 0.5f);
    EXPECT_EQ(HAL_GetRepeateInterval(), 0.03f);
}

// ---------------------------------------------------------------------------
// Mouse

TEST(Mouse, TheWheelKeepsItsFractionAndDoubleClicksClearTheirButton) {
    CMouse* mouse = CMouse::Instance();
    const struct { float wheel; int delta; float kept; } cases[] = {
        {2.5f, 2, 0.5f}, {-1.5f, -1, -0.5f}, {0.75f, 0, 0.75f},
    };
    for (const auto& c : cases) {
        mouse->AddWheel(c.wheel);
        EXPECT_EQ(mouse->ReadZ(), int(c.wheel));
        EXPECT_EQ(mouse->ReadZDelta(), c.delta) << c.wheel;
        mouse->AddWheel(-c.kept);                       // only the fraction was left
        EXPECT_EQ(mouse->ReadZDelta(), 0);
        mouse->AddWheel(c.kept < 0 ? -1.0f : 1.0f);
        EXPECT_EQ(mouse->ReadZDelta(), c.kept < 0 ? -1 : 1);
    }
    mouse->SetButtons(1 | 2);
    mouse->SetDoubleClicks(1);
    EXPECT_FALSE(mouse->CheckAndClearDoubleClick(2));
    EXPECT_TRUE(mouse->CheckAndClearDoubleClick(1));
    EXPECT_FALSE(mouse->CheckAndClearDoubleClick(1));
    EXPECT_EQ(mouse->ReadButtons(), 2u);
    mouse->SetButtons(0);
}

TEST(Mouse, TheSystemCursorShowsOnlyWhileTheSystemOwnsThePointerOrTheGameHasNone) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetVideoMode(64, 64, 16, SDL_SWSURFACE);
    CMouse* mouse = CMouse::Instance();
    CSequence cursor;
    const struct { bool hasCursor; bool systemUse; bool show; int cursor; } cases[] = {
        {true, false, true, SDL_DISABLE},               // the game draws its own
        {false, false, true, SDL_ENABLE},               // nothing of its own to draw
        {true, true, true, SDL_ENABLE},
        {true, false, false, SDL_DISABLE},
        {true, true, false, SDL_ENABLE},                // hidden, but the system owns it
    };
    for (const auto& c : cases) {
        mouse->SetSequence(c.hasCursor ? &cursor : nullptr);
        if (c.systemUse)
            mouse->LockSystemUse();
        else
            mouse->UnlockSystemUse();
        if (c.show)
            mouse->Show();
        else
            mouse->Hide();
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), c.cursor) << &c - cases;
        EXPECT_EQ(mouse->GetIsVisible(), c.show);
    }
    mouse->UnlockSystemUse();
    mouse->SetSequence(nullptr);
    // A grab counts the movement reported since it began.
    mouse->SystemReportCurrentXY(100, 100);
    mouse->LockToWindow();
    EXPECT_TRUE(mouse->IsLockedToWindow());
    mouse->SystemReportCurrentXY(110, 95);
    mouse->SystemReportCurrentXY(105, 90);
    CPoint delta;
    mouse->GetDeltaSinceLock(&delta);
    EXPECT_EQ(delta, CPoint(5, -10));
    mouse->LockSystemUse();                             // giving the pointer away ends the grab
    EXPECT_FALSE(mouse->IsLockedToWindow());
    mouse->UnlockSystemUse();
    // A position is a change once.
    mouse->HasChanged();
    EXPECT_FALSE(mouse->HasChanged());
    mouse->SystemReportCurrentXY(7, 90);
    EXPECT_TRUE(mouse->HasChanged());
    EXPECT_FALSE(mouse->HasChanged());
}

// A cursor of solid frames; frame i is i + 1 pixels wide.
class CursorSequence : public CSequence {
public:
    CursorSequence(uint32_t frames, float fps) {
        for (uint32_t i = 0; i < frames; ++i) {
            CFrame* frame = new CFrame;
            frame->Initialize(i + 1, 1, 32);
            AddFrame(frame);
        }
        SetFPS(fps);
    }
};

TEST(Mouse, TheCursorAnimationLoopsOrStopsAtItsEnds) {
    CMouse* mouse = CMouse::Instance();
    CursorSequence four(4, 10.0f);                      // 0.1 s a frame
    const struct { bool loop; bool reverse; float first; float second; float after; bool finished; } cases[] = {
        {true, false, 0.25f, 0.0f, 2.5f, false},
        {true, false, 0.25f, 0.25f, 0.0f, true},        // past the last frame: 0, not the overshoot
        {false, false, 0.25f, 0.25f, 3.0f, true},       // stays on the last
        {true, true, 0.0f, 0.25f, 0.5f, false},         // reverse starts on the last frame
        {true, true, 0.25f, 0.1f, 3.0f, true},
        {false, true, 0.25f, 0.1f, 0.0f, true},
    };
    for (const auto& c : cases) {
        CursorSequence other(1, 10.0f);
        mouse->SetSequence(&other);                     // a fresh start on frame 0
        mouse->SetSequence(&four, c.loop, c.reverse);
        mouse->Update(c.first);
        const bool wasFinished = mouse->GetFinished();
        mouse->Update(c.second);
        EXPECT_FLOAT_EQ(mouse->GetCurFramePosition(), c.after) << &c - cases;
        if (c.finished)
            EXPECT_TRUE(mouse->GetFinished()) << &c - cases;
        else
            EXPECT_EQ(mouse->GetFinished(), wasFinished) << &c - cases;
        EXPECT_EQ(mouse->GetCurFrame(), four.GetpFrame(uint32_t(c.after)));
    }
    // Forward, a new sequence keeps a position below its count and puts one
    // beyond its end back on 0; a one-frame cursor never moves and is
    // finished at once.
    CursorSequence three(3, 10.0f), one(1, 10.0f);
    mouse->SetSequence(&four);
    mouse->Update(0.25f);
    EXPECT_EQ(mouse->SetSequence(&three), &four);
    EXPECT_FLOAT_EQ(mouse->GetCurFramePosition(), 2.5f);
    mouse->SetSequence(&one);
    EXPECT_EQ(mouse->GetCurFramePosition(), 0.0f);
    mouse->Update(5.0f);
    EXPECT_TRUE(mouse->GetFinished());
    EXPECT_EQ(mouse->GetCurFramePosition(), 0.0f);
    mouse->SetSequence(nullptr);
    EXPECT_EQ(mouse->GetCurFrame(), nullptr);
}

// Records each blit's destination and the opacity of its blit type.
class BlitRecorder : public CFakeSurface {
public:
    BlitRecorder() : CFakeSurface(0x40, 32, 64, 64) {}
    int Blit(const CFrameInterface*, CRect*, CRect* d, const CBlitType* type) override {
        Record(Rect(*d) + " at " + std::to_string(type->GetOpacity()).substr(0, 3));
        return 1;
    }
};

TEST(Mouse, TheCursorDrawsOnThePointerOverItsExtraFrame) {
    CMouse* mouse = CMouse::Instance();
    CSequence cursor;                                   // 4 x 4 red, hot spot in its middle
    CFrame* arrow = new CFrame;
    arrow->Initialize(4, 4, 32);
    arrow->Fill(CColor(255, 0, 0, 255));
    arrow->SetUpperLeftOffset(-2, -2);
    cursor.AddFrame(arrow);
    CFrame extra;                                       // 8 x 8 blue at half opacity
    extra.Initialize(8, 8, 32);
    extra.Fill(CColor(0, 0, 255, 255));
    CFrame target;
    target.Initialize(64, 64, 32);

    mouse->SetSequence(&cursor);
    mouse->SetAdditionalFrameToDraw(&extra, 0.5f);
    mouse->SystemReportCurrentXY(10, 20);
    mouse->Hide();
    mouse->Draw(&target);
    CRect bounds;
    EXPECT_FALSE(mouse->GetBoundingRect(&bounds));
    EXPECT_EQ(target.PPoint(10, 20), 0u);               // hidden: nothing drawn

    mouse->Show();
    mouse->Draw(&target);
    ASSERT_TRUE(mouse->GetBoundingRect(&bounds));
    EXPECT_EQ(bounds, CRect(8, 18, 12, 22));
    const struct { int x, y; int red, blue; } pixels[] = {
        {8, 18, 255, 0}, {11, 21, 255, 0},              // the cursor, its hot spot on the pointer
        {12, 22, 0, 255}, {17, 27, 0, 255},             // the extra frame, under the cursor
        {7, 18, 0, 0}, {18, 27, 0, 0},
    };
    for (const auto& p : pixels) {
        CColor colour;
        target.PPoint(p.x, p.y, &colour);
        EXPECT_EQ(colour.GetRed(), p.red) << p.x << "," << p.y;
        EXPECT_NEAR(colour.GetBlue(), p.blue, 1) << p.x << "," << p.y;
    }
    BlitRecorder recorder;                              // the extra frame goes first, at its opacity
    mouse->Draw(&recorder);
    EXPECT_EQ(recorder.m_Calls, (std::vector<std::string>{"10,20,18,28 at 0.5", "8,18,12,22 at 1.0"}));
    EXPECT_EQ(BlitNormal.GetOpacity(), 1.0f);           // restored after the extra frame
    mouse->Hide();
    mouse->SetAdditionalFrameToDraw(nullptr, 1.0f);
    mouse->SetSequence(nullptr);
}

TEST(Mouse, ThePointerReadsAsAStickAndIsHeldOnTheRangeCircle) {
    SDL_Init(SDL_INIT_VIDEO);
    CMouse* mouse = CMouse::Instance();
    const CPoint centre(100, 100);
    const float pi = 3.14159265f;
    const struct { int x, y; float outX, outY, angle; int afterX, afterY; } cases[] = {
        {100, 100, 0.0f, 0.0f, 0.0f, 100, 100},         // at the centre
        {105, 100, 0.0f, 0.0f, 0.0f, 105, 100},         // inside the dead radius of 10
        {100, 135, 0.0f, 0.5f, pi / 2, 100, 135},       // half way along the range of 50
        {40, 100, -1.0f, 0.0f, pi, 40, 100},            // on the circle: no warp
        {100, 30, 0.0f, -1.0f, 3 * pi / 2, 100, 40},    // beyond: warped back onto it
        {200, 200, 0.70710677f, 0.70710677f, pi / 4, 142, 142},
        {0, 190, -0.74329415f, 0.66896473f, 2.4087776f, 55, 140},
    };
    for (const auto& c : cases) {
        mouse->SystemReportCurrentXY(c.x, c.y);
        CFPoint out;
        float angle = -1.0f;
        mouse->ReadAsJoyStick(&out, &angle, &centre, 10, 50);
        EXPECT_NEAR(out.x, c.outX, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(out.y, c.outY, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(angle, c.angle, 2e-6f) << c.x << "," << c.y;
        EXPECT_EQ(mouse->GetPosition(), CPoint(c.afterX, c.afterY)) << c.x << "," << c.y;
    }
    CFPoint out;
    mouse->SystemReportCurrentXY(300, 100);
    mouse->ReadAsJoyStick(&out, nullptr, &centre, 0, 20);
    EXPECT_EQ(out, CFPoint(1.0f, 0.0f));
    EXPECT_EQ(mouse->GetPosition(), CPoint(120, 100));
}

} // namespace
