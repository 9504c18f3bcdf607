// The screen window: auto-repeats of a held button, double clicks, typed
// characters and the clipboard keys, tool tips (placement, wrapping, the
// picture), updates switched off, windows destroyed while the screen window
// still names them, handlers that close their own dialogs, and the session in
// a real window under Xvfb.

#include "windows/ScreenWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "drawing/ProxyFrame.h"
#include "drawing/ScreenFrame.h"
#include "framework/EngineMessages.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/Sequence.h"
#include "objects/GamePlugIn.h"
#include "tests/common/PngWriter.h"
#include "tests/common/WindowTestDriver.h"
#include "tests/common/XvfbWindow.h"
#include "tests/windows/RecordingWindow.h"

namespace {

// Remembers the characters offered to the game's plug-ins.
class CTypedRecorder : public CGamePlugIn {
public:
    bool HandleMessage(CMessage* message) override {
        if (message->GetTypeID() == CCharacterTypedMessage::MessageID)
            m_Typed += char(static_cast<CCharacterTypedMessage*>(message)->GetCharacter());
        return false;
    }
    std::string m_Typed;
};

// A window that shows a tool tip while the pointer is over it.
class CTipWindow : public CJWindow {
public:
    CTipWindow(const char* tip, unsigned int keyIndex, unsigned int keyLength, int left, int top, int right,
               int bottom)
        : CJWindow(nullptr, "Tip"), m_Tip(tip), m_KeyIndex(keyIndex), m_KeyLength(keyLength) {
        CRect at(left, top, right, bottom);
        SetPos(&at);
        SetBackgroundColor(CColor(40, 44, 52, 255));
    }
    void Draw(COffsetClippedProxyFrame* frame) override {
        CRect whole(0, 0, GetWidth(), GetHeight());
        frame->FillBox(&whole, GetBackgroundColor());
        frame->Box(&whole, GetHighlightColor());
    }
    bool UpdateToolTip(const CPoint*) override {
        SetScreenToolTip(kToolTipFloating, m_KeyIndex, CJString(m_Tip), -1, -1, m_KeyLength);
        return true;
    }
    const char*     m_Tip;
    unsigned int    m_KeyIndex;
    unsigned int    m_KeyLength;
};

class ScreenWindow : public WindowTestDriver {
protected:
    CRecordingWindow* Add(const char* title, int left, int top, int right, int bottom) {
        CRecordingWindow* window = new CRecordingWindow(title, &m_Log, left, top, right, bottom);
        Screen()->AddChild(window);
        return window;
    }
    std::string m_Log;
};

TEST_F(ScreenWindow, AHeldButtonRepeatsAfter500MillisecondsThenEvery30OnlyOverItsTarget) {
    CRecordingWindow* arrow = Add("R", 100, 100, 150, 150);
    arrow->m_RepeatDelay = 0;                           // the keyboard's delay and interval
    arrow->m_RepeatInterval = 0;
    Press(kMouseButtonLeft, 120, 120);
    Tick();
    const uint32_t pressed = Now();
    ASSERT_EQ(Screen()->GetAutoRepeatTarget(kMouseButtonLeft), arrow);
    // (milliseconds after the press, pointer position, repeated)
    const struct { uint32_t at; int x, y; bool repeated; } steps[] = {
        {499, 120, 120, false}, {500, 120, 120, true},  // the delay
        {529, 120, 120, false}, {530, 120, 120, true},  // the interval
        {560, 300, 300, false},                         // away: the time passes all the same
        {589, 121, 121, false}, {590, 121, 121, true},  // back, on the old beat
        {620, 122, 122, true},
    };
    for (const auto& s : steps) {
        MoveTo(s.x, s.y);
        Wait(pressed + s.at - Now());
        m_Log.clear();
        Update();
        EXPECT_EQ(m_Log.find("R:repeat0") != std::string::npos, s.repeated) << s.at;
    }
    Release(kMouseButtonLeft, 122, 122);
    m_Log.clear();
    Update();
    EXPECT_EQ(m_Log, "R:up0 R:held ");
    EXPECT_EQ(Screen()->GetAutoRepeatTarget(kMouseButtonLeft), nullptr);
    // Released before the delay: a plain click.
    m_Log.clear();
    Click(kMouseButtonLeft, 120, 120);
    EXPECT_EQ(m_Log, "R:down0 R:up0 R:click ");
    // A window that asks for its own timing.
    arrow->m_RepeatDelay = 100;
    arrow->m_RepeatInterval = 250;
    Wait(400);
    Press(kMouseButtonLeft, 120, 120);
    Update();
    arrow->m_RepeatTimes.clear();
    const uint32_t start = Now();
    for (uint32_t ms = 0; ms < 700; ms += 10) {
        Wait(10);
        Update();
    }
    EXPECT_EQ(arrow->m_RepeatTimes, std::to_string(start + 100) + " " + std::to_string(start + 350) + " " +
                                        std::to_string(start + 600) + " ");
    Release(kMouseButtonLeft, 120, 120);
    Update();
}

TEST_F(ScreenWindow, CharactersTypedWithinOneUpdateAllArriveInOrderInThatUpdate) {
    CRecordingWindow* edit = Add("E", 0, 0, 100, 100);
    (void)edit;
    Type(SDLK_a, 'a');
    Type(SDLK_b, 'B', KMOD_LSHIFT);
    Type(SDLK_c, 'c');
    Hold(KMOD_NONE);
    Tick();
    EXPECT_EQ(m_Log, "E:key97 E:key66 E:key99 ");
    m_Log.clear();
    Tick();
    EXPECT_EQ(m_Log, "");
}

TEST_F(ScreenWindow, ADoubleClickTakenWithoutAlsoPressMakesNoSecondPress) {
    const struct { bool take, alsoPress; const char* second; } cases[] = {
        {false, false, "W:double0 W:down0 W:up0 "},      // not handled: an ordinary press
        {true, false, "W:double0 "},                     // consumed: neither press nor release
        {true, true, "W:double0 W:down0 W:up0 "},        // handled, and the press wanted as well
    };
    for (const auto& c : cases) {
        Screen()->CloseAllChildren();
        CRecordingWindow* window = Add("W", 100, 100, 300, 300);
        window->m_TakeDoubleClicks = c.take;
        window->m_AlsoPress = c.alsoPress;
        Click(kMouseButtonLeft, 150, 150);
        m_Log.clear();
        Press(kMouseButtonLeft, 150, 150);               // within 300 ms of the first
        Tick();
        Release(kMouseButtonLeft, 150, 150);
        Tick();
        EXPECT_EQ(m_Log, c.second) << c.take << c.alsoPress;
        EXPECT_EQ(CMouse::Instance()->ReadButtons(), 0u);
    }
}

// The windows look at the buttons once an update. A press let go before they
// looked still reaches them: down at that update, up at the next; a button
// held at both looks but let go and pressed again in between comes up, then
// goes down again.
TEST_F(ScreenWindow, APressLetGoWithinOneUpdateReachesTheWindowsAsADownThenAnUp) {
    CRecordingWindow* window = Add("W", 100, 100, 300, 300);
    window->m_RepeatDelay = 0;
    for (CMouseButtonNumber button : {kMouseButtonLeft, kMouseButtonRight, kMouseButtonMiddle}) {
        const std::string n = std::to_string(button);
        m_Log.clear();
        Wait(350);
        Press(button, 150, 150);
        Release(button, 150, 150);
        Tick();
        EXPECT_EQ(m_Log, "W:down" + n + " ") << n;
        EXPECT_EQ(Screen()->GetAutoRepeatTarget(button), window) << n;
        m_Log.clear();
        Tick();
        EXPECT_EQ(m_Log, "W:up" + n + " W:click ") << n;
        EXPECT_EQ(Screen()->GetAutoRepeatTarget(button), nullptr) << n;
        m_Log.clear();
        Tick();
        EXPECT_EQ(m_Log, "") << n;
        EXPECT_EQ(CMouse::Instance()->ReadButtons(), 0u) << n;
    }

    // Held, then let go and pressed again between two updates.
    m_Log.clear();
    Wait(350);
    Press(kMouseButtonLeft, 150, 150);
    Tick();
    Wait(350);
    Release(kMouseButtonLeft, 150, 150);
    Press(kMouseButtonLeft, 160, 160);
    Tick();
    Tick();
    Release(kMouseButtonLeft, 160, 160);
    Tick();
    EXPECT_EQ(m_Log, "W:down0 W:up0 W:click W:down0 W:up0 W:click ");
}

// The second click of a double click made within one update: taken as a double
// click, it makes no press; declined, it is a press and a release all the same.
TEST_F(ScreenWindow, ADoubleClickWhoseSecondClickFallsWithinOneUpdateIsOneDoubleClick) {
    const struct { bool take; const char* second; } cases[] = {
        {true, "W:double0 "},
        {false, "W:double0 W:down0 W:up0 "},
    };
    for (const auto& c : cases) {
        Screen()->CloseAllChildren();
        CRecordingWindow* window = Add("W", 100, 100, 300, 300);
        window->m_TakeDoubleClicks = c.take;
        Click(kMouseButtonLeft, 150, 150);
        m_Log.clear();
        Press(kMouseButtonLeft, 150, 150);              // within 300 ms of the first
        Release(kMouseButtonLeft, 150, 150);
        Tick(3);
        EXPECT_EQ(m_Log, c.second) << c.take;
        EXPECT_EQ(CMouse::Instance()->ReadButtons(), 0u) << c.take;
    }
}

TEST_F(ScreenWindow, TheCommandKeyIsCtrlForTheClipboardKeysAndCtrlWithAKeyTypesThatKey) {
    CTypedRecorder recorder;
    CRecordingWindow* edit = Add("K", 0, 0, 100, 100);
    edit->m_TakeKeys = false;
    const struct { SDLKey sym; uint16_t unicode; SDLMod mod; const char* heard; char typed; } keys[] = {
        {SDLK_c, 3, KMOD_LCTRL, "K:key99 K:copy1 ", 'c'},
        {SDLK_d, 4, KMOD_RCTRL, "K:key100 K:copy1 ", 'd'},
        {SDLK_v, 22, KMOD_LCTRL, "K:key118 K:paste1 ", 'v'},
        {SDLK_x, 24, KMOD_LCTRL, "K:key120 K:cut1 ", 'x'},
        {SDLK_INSERT, 0, KMOD_LSHIFT, "K:key16 K:paste1 ", 16},
        {SDLK_INSERT, 0, KMOD_RSHIFT, "K:key16 K:paste1 ", 16},
        {SDLK_INSERT, 0, KMOD_LCTRL, "K:key16 K:copy1 ", 16},
        {SDLK_INSERT, 0, KMOD_RCTRL, "K:key16 K:copy1 ", 16},
        {SDLK_INSERT, 0, KMOD_NONE, "K:key16 ", 16},     // Insert alone: nothing
        {SDLK_DELETE, 127, KMOD_NONE, "K:key17 K:delete1 ", 17},
        {SDLK_DELETE, 127, KMOD_LSHIFT, "K:key17 K:cut1 ", 17},
        {SDLK_e, 5, KMOD_LCTRL, "K:key101 ", 'e'},       // not 5, the Home key
        {SDLK_3, 27, KMOD_LCTRL, "K:key51 ", '3'},       // not Escape
        {SDLK_c, 'c', KMOD_NONE, "K:key99 ", 'c'},       // a plain c copies nothing
        {SDLK_c, 'c', KMOD_LALT, "K:key99 ", 'c'},       // nor does Alt+C: Alt is not the command key here
    };
    for (const auto& k : keys) {
        m_Log.clear();
        recorder.m_Typed.clear();
        Type(k.sym, k.unicode, k.mod);
        Tick();
        EXPECT_EQ(m_Log, k.heard) << &k - keys;
        EXPECT_EQ(recorder.m_Typed, std::string(1, k.typed)) << &k - keys;
        Hold(KMOD_NONE);
    }
    // The scan codes 56 and 312 answer for the Alt keys.
    const struct { SDLMod mod; bool left, right, command; } alts[] = {
        {KMOD_LALT, true, false, false}, {KMOD_RALT, false, true, false}, {KMOD_LCTRL, false, false, true},
    };
    for (const auto& a : alts) {
        Hold(a.mod);
        EXPECT_EQ(CKeyboard::ModifierKeyIsDown(56), a.left);
        EXPECT_EQ(CKeyboard::ModifierKeyIsDown(312), a.right);
        EXPECT_EQ(CKeyboard::CommandKeyIsDown(), a.command);
    }
    Hold(KMOD_NONE);
}

TEST_F(ScreenWindow, AHotKeyTypedWithTheCommandKeyIsTriedBeforeTheKeyItself) {
    CRecordingWindow* edit = Add("K", 0, 0, 100, 100);
    CRecordingWindow* button = Add("&Save", 200, 0, 300, 100);
    button->SetHotKeyActsOnItself(true);
    Type(SDLK_s, 19, KMOD_LCTRL);
    Tick();
    Hold(KMOD_NONE);
    EXPECT_EQ(m_Log, "Save:hotkey ");                   // the active window never sees the key
    m_Log.clear();
    Screen()->ActivateChild(edit);
    Type(SDLK_s, 's');
    Tick();
    EXPECT_EQ(m_Log, "K:key115 ");                      // without it the key goes along the active path
}

TEST_F(ScreenWindow, AToolTipNearTheRightEdgeEndsThreePixelsBeforeItAndMatchesItsPicture) {
    CTipWindow* tip = new CTipWindow("Erase the whole round (Delete)", 24, 6, 640, 80, 790, 120);
    Screen()->AddChild(tip);
    MoveTo(780, 100);
    Tick();
    CRect shown;
    ASSERT_TRUE(Screen()->GetToolTipBoundingRect(&shown));
    EXPECT_EQ(shown.right, 800 - 3 + 1);                // the text ends 3 pixels before the edge
    EXPECT_EQ(shown.top, 100 + 20 - 1);                 // below the pointer (no cursor: 20 pixels)
    EXPECT_EQ(std::string(Screen()->GetWrappedToolTipText().GetCharPtr()).find('\n'), std::string::npos);
    Draw();
    EXPECT_EQ(CompareWithGolden(Frame(), "tests/windows/golden/screen_tool_tip.png"), "");

    // The same text again keeps its place; off the window it goes.
    MoveTo(700, 90);
    Tick();
    CRect again;
    ASSERT_TRUE(Screen()->GetToolTipBoundingRect(&again));
    EXPECT_EQ(again, shown);
    MoveTo(300, 300);
    Tick();
    EXPECT_FALSE(Screen()->GetToolTipBoundingRect(&again));
    EXPECT_TRUE(Screen()->GetToolTipText().IsEmpty());
}

TEST_F(ScreenWindow, ATipWiderThanFourFifthsOfTheScreenIsWrappedAndKeptOnIt) {
    std::string words;
    for (int i = 0; i < 30; ++i)
        words += "several words ";
    CTipWindow* tip = new CTipWindow(words.c_str(), 0xFFFFFFFFu, 0, 0, 560, 100, 600);
    Screen()->AddChild(tip);
    MoveTo(10, 590);
    Tick();
    CRect shown;
    ASSERT_TRUE(Screen()->GetToolTipBoundingRect(&shown));
    EXPECT_NE(std::string(Screen()->GetWrappedToolTipText().GetCharPtr()).find('\n'), std::string::npos);
    EXPECT_LE(shown.Width() - 2, 640);
    EXPECT_GE(shown.left + 1, 2);
    EXPECT_EQ(shown.bottom - 1, 600 - 3);               // pulled up from below the screen
}

TEST_F(ScreenWindow, TheToolTipDisplayWindowShowsTipsAsItsTitleAndIsForgottenWhenDestroyed) {
    CJWindow* status = new CJWindow(Screen(), "Status");
    Screen()->AddChild(status);
    Screen()->SetToolTipDisplayWindow(status, false);
    CTipWindow* tip = new CTipWindow("Shown in the status line", 0xFFFFFFFFu, 0, 100, 100, 200, 200);
    Screen()->AddChild(tip);
    Screen()->SetToolTip(CJWindow::kToolTipToDisplayWindow, tip, "Shown in the status line", 0, 0);
    EXPECT_STREQ(status->GetTitleASCII(), "Shown in the status line");
    EXPECT_TRUE(Screen()->GetToolTipText().IsEmpty());
    // A floating tip asked for by option skips it.
    Screen()->SetToolTip(CJWindow::kToolTipFloating, tip, "Floating", 10, 10);
    EXPECT_STREQ(Screen()->GetToolTipText().GetCharPtr(), "Floating");

    status->Close();
    EXPECT_EQ(Screen()->GetToolTipDisplayWindow(), nullptr);
    Screen()->SetToolTip(CJWindow::kToolTipToDisplayWindow, tip, "After", 10, 10);
    EXPECT_STREQ(Screen()->GetToolTipText().GetCharPtr(), "After");
}

TEST_F(ScreenWindow, AnArrowThatClosesItsDialogIsNoLongerTheTargetOfItsRepeats) {
    CJWindow* dialog = new CJWindow(Screen(), "Dialog");
    CRect at(100, 100, 300, 300);
    dialog->SetPos(&at);
    Screen()->AddChild(dialog);
    CRecordingWindow* arrow = new CRecordingWindow("Arrow", &m_Log, 10, 10, 40, 40);
    dialog->AddChild(arrow);
    arrow->m_RepeatDelay = 0;
    arrow->m_CloseOnPress = true;
    Press(kMouseButtonLeft, 120, 120);
    Tick();
    EXPECT_EQ(m_Log, "Arrow:down0 Arrow:after ");
    EXPECT_FALSE(Screen()->HasChild());
    EXPECT_EQ(Screen()->GetAutoRepeatTarget(kMouseButtonLeft), nullptr);
    for (int frame = 0; frame < 60; ++frame)            // held on past the delay
        Tick();
    Release(kMouseButtonLeft, 120, 120);
    Tick();
}

TEST_F(ScreenWindow, AHandlerClosingItsOwnDialogAndItsParentRunsToItsEnd) {
    CJWindow* outer = new CJWindow(Screen(), "Outer");
    CRect whole(50, 50, 500, 500);
    outer->SetPos(&whole);
    Screen()->AddChild(outer);
    CJWindow* inner = new CJWindow(outer, "Inner");
    CRect part(10, 10, 300, 300);
    inner->SetPos(&part);
    outer->AddChild(inner);
    CRecordingWindow* close = new CRecordingWindow("Close", &m_Log, 5, 5, 40, 30);
    inner->AddChild(close);
    close->m_CloseOnPress = true;
    close->m_CloseParentToo = true;
    CRecordingWindow* other = Add("Other", 600, 0, 700, 100);
    Click(kMouseButtonLeft, 70, 70);
    EXPECT_EQ(m_Log, "Close:down0 Close:after Other:up0 ");
    EXPECT_EQ(Screen()->GetFirstChild(), other);
    EXPECT_EQ(Screen()->GetNumChildren(), 1u);
}

TEST_F(ScreenWindow, WhileUpdatesAreOffNoInputArrivesAndThePointerIsHidden) {
    Add("W", 0, 0, 400, 400);
    Screen()->DisableUpdates();
    EXPECT_FALSE(CMouse::Instance()->GetIsVisible());
    Click(kMouseButtonLeft, 100, 100);
    Type(SDLK_a, 'a');
    Tick();
    EXPECT_EQ(m_Log, "");
    Screen()->EnableUpdates();                          // the keys typed meanwhile are dropped
    EXPECT_TRUE(CMouse::Instance()->GetIsVisible());
    Tick();
    EXPECT_EQ(m_Log, "");
    Click(kMouseButtonLeft, 100, 100);
    EXPECT_EQ(m_Log, "W:down0 W:up0 ");
}

TEST_F(ScreenWindow, ANewDestinationFrameResizesTheRoot) {
    CFrame smaller;
    smaller.Initialize(640, 480, 32);
    Screen()->SetDestFrame(&smaller);
    EXPECT_EQ(Screen()->GetPos(), CRect(0, 0, 640, 480));
    EXPECT_EQ(Screen()->GetVisibleScreenRect(), CRect(0, 0, 640, 480));
    Screen()->SetDestFrame(Frame());
    EXPECT_EQ(Screen()->GetPos(), CRect(0, 0, 800, 600));
    EXPECT_STREQ(Screen()->GetTitleASCII(), "~CScreenWindow");
    EXPECT_TRUE(Screen()->IsActive());
}

// A window that wants its own cursor over its right half.
class CCursorWindow : public CJWindow {
public:
    CCursorWindow(CSequence* cursor, int left, int top, int right, int bottom)
        : CJWindow(nullptr, "Cursor"), m_pCursor(cursor) {
        CRect at(left, top, right, bottom);
        SetPos(&at);
    }
    CSequence* GetMouseCursor(const CPoint* local) override {
        m_LastLocal = *local;
        return local->x >= GetWidth() / 2 ? m_pCursor : CJWindow::GetMouseCursor(local);
    }
    CSequence*  m_pCursor;
    CPoint      m_LastLocal;
};

TEST_F(ScreenWindow, TheCursorFollowsTheWindowUnderThePointerAskedInItsOwnCoordinates) {
    CSequence arrow;
    CSequence beam;
    CSequence* saved = CJWindow::StandardMouseCursor[CJWindow::kCursorNormal];
    CJWindow::StandardMouseCursor[CJWindow::kCursorNormal] = &arrow;
    CCursorWindow* window = new CCursorWindow(&beam, 200, 100, 400, 200);
    Screen()->AddChild(window);
    const struct { int x, y; CSequence* cursor; int localX, localY; } moves[] = {
        {250, 150, &arrow, 50, 50}, {350, 120, &beam, 150, 20}, {399, 199, &beam, 199, 99},
        {250, 199, &arrow, 50, 99},
        {500, 500, &arrow, 50, 99},                     // off the window: the cursor stays as it was
    };
    for (const auto& m : moves) {
        MoveTo(m.x, m.y);
        Tick();
        EXPECT_EQ(CMouse::Instance()->GetSequence(), m.cursor) << m.x << "," << m.y;
        EXPECT_EQ(window->m_LastLocal, CPoint(m.localX, m.localY)) << m.x << "," << m.y;
    }
    // A window that changes its mind without motion is asked again after a key.
    MoveTo(300, 150);
    Tick();
    ASSERT_EQ(CMouse::Instance()->GetSequence(), &beam);
    CSequence other;
    window->m_pCursor = &other;
    Type(SDLK_a, 'a');
    Tick();
    EXPECT_EQ(CMouse::Instance()->GetSequence(), &other);
    CMouse::Instance()->SetSequence(nullptr);
    CJWindow::StandardMouseCursor[CJWindow::kCursorNormal] = saved;
}

// The standard cursors of the data folder: bound by name, the unbound types
// answering with the arrow, each one drawn at its hot spot (the red dot).
TEST_F(ScreenWindow, TheStandardCursorsOfTheDataFolderAreBoundAndDrawnAtTheirHotSpots) {
    CSequenceList sequences;
    sequences.BuildObjectList("Sequences", "Resources", 0);
    CSequence* saved[CJWindow::kStandardCursorCount];
    for (uint32_t type = 0; type < CJWindow::kStandardCursorCount; ++type)
        saved[type] = CJWindow::StandardMouseCursor[type];
    CScreenWindow::BindStandardCursors(&sequences);
    CRect whole(0, 0, 800, 600);
    Frame()->FillBox(&whole, CColor(70, 90, 120, 255));
    uint32_t named = 0;
    for (uint32_t type = 0; type < CJWindow::kStandardCursorCount; ++type) {
        const CJWindow::CMouseCursorType t = CJWindow::CMouseCursorType(type);
        CSequence* cursor = CJWindow::GetStandardCursor(t);
        ASSERT_NE(cursor, nullptr) << type;
        if (!CScreenWindow::GetStandardCursorName(t)) {
            EXPECT_EQ(cursor, CJWindow::GetStandardCursor(CJWindow::kCursorNormal)) << type;
            continue;
        }
        EXPECT_NE(type != 0 ? cursor : nullptr, CJWindow::GetStandardCursor(CJWindow::kCursorNormal)) << type;
        ASSERT_GT(cursor->GetTotalFrames(), 0u) << type;
        const int x = 40 + int(named % 10) * 76;
        const int y = 60 + int(named / 10) * 90;
        Frame()->Blit(cursor->GetpFrame(0), x, y, cursor->GetBlitType());
        Frame()->FillBox(x, y, x + 1, y + 1, CColor(255, 0, 0, 255));
        ++named;
    }
    EXPECT_EQ(named, 19u);
    EXPECT_EQ(CompareWithGolden(Frame(), "tests/windows/golden/standard_cursors.png"), "");
    // The arrow's tip is its hot spot: the arrow lies below and right of it.
    CRect arrow;
    CJWindow::GetStandardCursor(CJWindow::kCursorNormal)->GetBoundingRect(&arrow);
    EXPECT_LE(arrow.left, 0);
    EXPECT_GE(arrow.left, -1);
    EXPECT_GE(arrow.top, -1);
    EXPECT_GT(arrow.bottom, 15);
    for (uint32_t type = 0; type < CJWindow::kStandardCursorCount; ++type)
        CJWindow::StandardMouseCursor[type] = saved[type];
}

// The session in a real window: windows, a press, a tool tip, drawn into the
// screen and read back from the X server; the screenshot is kept.
class ScreenWindowUnderXvfb : public WindowTestDriver {};

TEST_F(ScreenWindowUnderXvfb, TheSessionDrawsIntoARealWindow) {
    BRIX_RUN_UNDER_XVFB("ScreenWindowUnderXvfb.*");
    CFrame::SetDefaultGraphicBitDepth(16);             // the game's screen
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    ASSERT_STREQ(driver, "x11");
    SDL_EnableUNICODE(1);

    Screen()->SetDestFrame(screen);
    std::string log;
    CRecordingWindow* panel = new CRecordingWindow("Panel", &log, 60, 60, 360, 260);
    panel->SetBackgroundColor(CColor(30, 60, 110, 255));
    Screen()->AddChild(panel);
    CTipWindow* tip = new CTipWindow("Start the round (Enter)", 18, 5, 560, 60, 780, 120);
    Screen()->AddChild(tip);
    Click(kMouseButtonLeft, 100, 100);
    MoveTo(770, 90);
    Tick();
    EXPECT_EQ(log, "Panel:down0 Panel:up0 ");
    ASSERT_FALSE(Screen()->GetToolTipText().IsEmpty());

    CRect whole(0, 0, int(screen->GetWidth()), int(screen->GetHeight()));
    screen->FillBox(&whole, CColor(24, 28, 36, 255));
    Screen()->Draw();
    screen->Flip();
    CFrame window;
    ASSERT_TRUE(GrabScreenWindow(&window));
    EXPECT_NE(WriteTestPicture(&window, "xvfb-screen-window-session"), "");
    // The tip's border, in the tip window's highlight colour, lies where the screen window put it.
    CRect tipRect;
    ASSERT_TRUE(Screen()->GetToolTipBoundingRect(&tipRect));
    CColor border;
    window.PPoint(tipRect.left - 1, tipRect.top + 2, &border);
    EXPECT_GT(border.GetBlue(), 230u);
    EXPECT_GT(border.GetGreen(), 140u);
    EXPECT_LT(border.GetRed(), 80u);
    Screen()->SetDestFrame(Frame());
}

} // namespace
