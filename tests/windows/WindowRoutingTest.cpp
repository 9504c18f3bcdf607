// Input routing down the window tree, driven through the screen window from
// pushed system events: modal windows, activation by a press, drags with their
// capture and Escape's cancel, motion to windows the pointer left, hot keys of
// labels, Tab in the level editor, and the drag threshold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LevelEditorHook.h"
#include "framework/EngineMessages.h"
#include "framework/Mouse.h"
#include "objects/GamePlugIn.h"
#include "tests/common/WindowTestDriver.h"
#include "tests/windows/RecordingWindow.h"

namespace {

// Remembers the sounds asked for and the characters offered to the plug-ins.
class CMessageRecorder : public CGamePlugIn {
public:
    bool HandleMessage(CMessage* message) override {
        if (message->GetTypeID() == CPlaySoundMessage::MessageID)
            m_Sounds.push_back(static_cast<CPlaySoundMessage*>(message)->GetSoundName().GetCharPtr());
        if (message->GetTypeID() == CCharacterTypedMessage::MessageID)
            m_Typed += char(static_cast<CCharacterTypedMessage*>(message)->GetCharacter());
        return false;
    }
    std::vector<std::string>    m_Sounds;
    std::string                 m_Typed;
};

bool g_EditorOpen = false;
bool EditorOpen() { return g_EditorOpen; }

class WindowRouting : public WindowTestDriver {
protected:
    CRecordingWindow* Add(const char* title, int left, int top, int right, int bottom) {
        CRecordingWindow* window = new CRecordingWindow(title, &m_Log, left, top, right, bottom);
        Screen()->AddChild(window);
        return window;
    }
    static std::string Order(const CJWindow* parent) {
        std::string order;
        for (const CJWindow* child = parent->GetFirstChild(); child; child = child->GetNextSibling())
            order += child->GetTitleJ().GetCharPtr();
        return order;
    }
    std::string m_Log;
};

// What the windows behind a front window hear, with the front window modal
// and without: a modal window hides everything behind it from input.
TEST_F(WindowRouting, AModalFrontWindowTakesAPressAnywhereAndHidesTheWindowsBehindIt) {
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        Screen()->CloseAllChildren();
        CRecordingWindow* back = Add("B", 0, 0, 400, 300);
        back->m_LogMoves = true;
        back->SetHotKey('Q');
        back->SetHotKeyActsOnItself(true);
        CRecordingWindow* front = new CRecordingWindow("M", &m_Log, 500, 400, 700, 500);
        front->m_LogMoves = true;
        front->m_TakePresses = modal;                   // a plain window lets the press through
        front->m_TakeWheel = false;
        front->m_TakeKeys = false;
        front->m_TakeClipboard = false;
        if (modal)
            Screen()->OpenModalWindow(front, kWinPosKeep);
        else
            Screen()->OpenWindow(front, kWinPosKeep);
        ASSERT_EQ(Order(Screen()), "MB");
        MoveTo(100, 100);
        Tick();
        m_Log.clear();

        MoveTo(120, 110);                               // inside the back window only
        Tick();
        EXPECT_EQ(m_Log, modal ? "M:move " : "M:move B:move ");
        m_Log.clear();
        Click(kMouseButtonLeft, 120, 110);
        // A release is offered to every child: the one that captured the press ends its drag.
        EXPECT_EQ(m_Log, modal ? "M:down0 M:up0 " : "B:down0 B:up0 M:up0 ");
        EXPECT_EQ(Order(Screen()), modal ? "MB" : "BM");   // the press brought the back window forward
        Screen()->ActivateChild(front);                 // as it was
        m_Log.clear();
        Wheel(true);
        Tick();
        EXPECT_EQ(m_Log, modal ? "M:wheel1 " : "M:wheel1 B:wheel1 ");
        m_Log.clear();
        Type(SDLK_q, 'q');                              // the back window's hot key
        Tick();
        EXPECT_EQ(m_Log, modal ? "M:key113 " : "M:key113 B:hotkey ");
        m_Log.clear();
        Screen()->ActivateChild(front);
        Type(SDLK_c, 3, KMOD_LCTRL);                    // copy
        Tick();
        Hold(KMOD_NONE);
        EXPECT_EQ(m_Log, modal ? "M:key99 M:copy1 " : "M:key99 M:copy1 B:copy1 ");
        front->Close();
        m_Log.clear();
        Type(SDLK_c, 3, KMOD_LCTRL);
        Tick();
        Hold(KMOD_NONE);
        EXPECT_EQ(m_Log, "B:key99 ");                   // the back window takes the key itself
    }
}

TEST_F(WindowRouting, APressBringsARearWindowToTheFrontBeforeItHearsThePress) {
    Add("A", 0, 0, 200, 200);
    Add("B", 100, 100, 300, 300);
    CRecordingWindow* c = Add("C", 250, 250, 500, 500);
    Add("D", 600, 0, 700, 100);
    // The press activates C; the order keeps its cycle: C, D, then A, B.
    Click(kMouseButtonLeft, 400, 400);
    EXPECT_EQ(Order(Screen()), "CDAB");
    EXPECT_TRUE(c->IsActive());
    EXPECT_EQ(m_Log, "C:down0 C:up0 D:up0 A:up0 B:up0 ");     // every child hears a release
    // Where two overlap the one in front wins; the front window is not activated again.
    m_Log.clear();
    Click(kMouseButtonLeft, 260, 260);
    EXPECT_EQ(Order(Screen()), "CDAB");
    EXPECT_EQ(m_Log, "C:down0 C:up0 D:up0 A:up0 B:up0 ");
    // A press that no window takes reaches the next one hit, in the new order.
    c->m_TakePresses = false;
    m_Log.clear();
    Click(kMouseButtonLeft, 260, 260);
    EXPECT_EQ(m_Log, "C:down0 B:down0 B:up0 C:up0 D:up0 A:up0 ");
    EXPECT_EQ(Order(Screen()), "BCDA");
    // The press hides the focus frame.
    CJWindow::ShowFocusRect = true;
    Click(kMouseButtonLeft, 650, 50);
    EXPECT_FALSE(CJWindow::ShowFocusRect);
}

TEST_F(WindowRouting, EscapeCancelsACapturedDragAndPutsThePointerBack) {
    CRecordingWindow* dragged = Add("D", 100, 100, 300, 300);
    dragged->m_TakeDrags = true;
    Press(kMouseButtonLeft, 150, 160);
    Tick();
    EXPECT_EQ(dragged->GetCapturedButtons(), 1u);
    MoveTo(400, 420);                                   // the motion goes to the drag wherever it is
    Tick();
    // The drag is offered with the press, again with the cursor query after
    // it, then with the motion.
    EXPECT_EQ(m_Log, "D:down0 D:drag1@150,160 D:drag1@150,160 D:drag1@400,420 ");
    m_Log.clear();
    Type(SDLK_ESCAPE, 27);
    Tick();
    EXPECT_EQ(m_Log, "D:key27 D:drag1@150,160 D:cancel1 ");
    EXPECT_EQ(CMouse::Instance()->GetPosition(), CPoint(150, 160));
    EXPECT_EQ(dragged->GetCapturedButtons(), 0u);
    // The release after a cancel ends no drag.
    m_Log.clear();
    Release(kMouseButtonLeft, 150, 160);
    Tick();
    EXPECT_EQ(m_Log, "D:up0 ");
    // Escape without a drag is only a key.
    m_Log.clear();
    dragged->m_TakeKeys = false;
    Type(SDLK_ESCAPE, 27);
    Tick();
    EXPECT_EQ(m_Log, "D:key27 ");
}

TEST_F(WindowRouting, AReleaseEndsTheDragOfTheWindowThatCapturedThePressWhereverThePointerIs) {
    CRecordingWindow* dragged = Add("D", 100, 100, 300, 300);
    dragged->m_TakeDrags = true;
    Add("E", 400, 100, 600, 300);
    Press(kMouseButtonRight, 150, 150);
    Tick();
    Release(kMouseButtonRight, 500, 200);               // over the other window
    Tick();
    EXPECT_EQ(m_Log, "D:down1 D:drag2@150,150 D:drag2@150,150 D:drag2@500,200 D:up1 D:done2 ");
    EXPECT_EQ(dragged->GetCapturedButtons(), 0u);
}

TEST_F(WindowRouting, MotionReachesTheWindowUnderThePointerAndThoseItLeftButNotOnesCoveredThere) {
    CRecordingWindow* front = Add("F", 100, 100, 300, 300);
    CRecordingWindow* covered = Add("C", 200, 200, 400, 400);
    CRecordingWindow* away = Add("A", 600, 0, 700, 100);
    CRecordingWindow* hidden = Add("H", 0, 0, 800, 600);
    for (CRecordingWindow* w : {front, covered, away, hidden})
        w->m_LogMoves = true;
    hidden->ShowWindow(0, kKeepActivation);
    const struct { int x, y; const char* heard; } moves[] = {
        {250, 250, "F:move A:move "},                   // C lies under F here
        {350, 350, "F:move C:move A:move "},            // F was left: told all the same
        {650, 50, "F:move C:move A:move "},
    };
    for (const auto& m : moves) {
        m_Log.clear();
        MoveTo(m.x, m.y);
        Tick();
        EXPECT_EQ(m_Log, m.heard) << m.x << "," << m.y;
    }
    // A disabled window hears motion only when it asks for it.
    covered->SetEnabled(false);
    m_Log.clear();
    MoveTo(351, 351);
    Tick();
    EXPECT_EQ(m_Log, "F:move A:move ");
    covered->SetWantMouseMoveWhenDisabled(true);
    m_Log.clear();
    MoveTo(352, 352);
    Tick();
    EXPECT_EQ(m_Log, "F:move C:move A:move ");
}

TEST_F(WindowRouting, ALabelsHotKeySelectsTheControlBehindItAndADisabledOneSoundsTheError) {
    CMessageRecorder recorder;
    CJWindow* dialog = new CJWindow(Screen(), "Dialog");
    CRect at(100, 100, 500, 400);
    dialog->SetPos(&at);
    Screen()->OpenWindow(dialog, kWinPosKeep);
    CRecordingWindow* other = new CRecordingWindow("O", &m_Log, 10, 10, 50, 30);
    CRecordingWindow* label = new CRecordingWindow("&Name", &m_Log, 10, 40, 60, 60);
    CRecordingWindow* edit = new CRecordingWindow("E", &m_Log, 70, 40, 200, 60);
    for (CRecordingWindow* w : {other, label, edit}) {
        w->m_TakeKeys = false;
        dialog->AddChild(w);
    }
    other->SetTargetable(true);
    edit->SetTargetable(true);
    ASSERT_EQ(label->GetHotKey(), 'N');
    dialog->ActivateChild(other);
    ASSERT_EQ(Order(dialog), "ONameE");

    Type(SDLK_n, 'n');
    Tick();
    EXPECT_EQ(m_Log, "O:key110 E:hotkey ");
    EXPECT_TRUE(edit->IsActive());
    EXPECT_TRUE(recorder.m_Sounds.empty());
    EXPECT_EQ(recorder.m_Typed, "");                    // taken: no plug-in hears it

    edit->SetEnabled(false);
    m_Log.clear();
    Type(SDLK_n, 'n');
    Tick();
    EXPECT_EQ(recorder.m_Sounds, std::vector<std::string>{"Player Error.wav"});
    EXPECT_EQ(recorder.m_Typed, "");
    EXPECT_EQ(m_Log.find("hotkey"), std::string::npos);

    // A key nobody has goes on to the plug-ins as a typed character.
    Type(SDLK_z, 'z');
    Tick();
    EXPECT_EQ(recorder.m_Typed, "z");
}

TEST_F(WindowRouting, TabMovesTheKeyboardTargetOnlyInTheLevelEditor) {
    CMessageRecorder recorder;
    const CLevelEditorActiveHook saved = SetLevelEditorActiveHook(EditorOpen);
    CRecordingWindow* x = Add("X", 0, 0, 100, 100);
    CRecordingWindow* y = Add("Y", 100, 0, 200, 100);
    CRecordingWindow* z = Add("Z", 200, 0, 300, 100);
    for (CRecordingWindow* w : {x, y, z})
        w->m_TakeKeys = false;
    y->SetTargetable(true);
    z->SetTargetable(true);
    Screen()->ActivateChild(x);
    CJWindow::ShowFocusRect = false;
    const struct { bool editor; SDLMod mod; const char* order; bool focusShown; } tabs[] = {
        {false, KMOD_NONE, "XYZ", false},               // a character like any other
        {true, KMOD_NONE, "YZX", true},
        {true, KMOD_NONE, "ZXY", true},
        {true, KMOD_NONE, "YZX", true},                 // round again, past the untargetable X
        {true, KMOD_LSHIFT, "ZXY", true},               // back
        {true, KMOD_RSHIFT, "YZX", true},
    };
    for (const auto& t : tabs) {
        g_EditorOpen = t.editor;
        Type(SDLK_TAB, 9, t.mod);
        Tick();
        Hold(KMOD_NONE);
        EXPECT_EQ(Order(Screen()), t.order) << &t - tabs;
        EXPECT_EQ(CJWindow::ShowFocusRect, t.focusShown) << &t - tabs;
    }
    EXPECT_EQ(recorder.m_Typed, "\t");
    g_EditorOpen = false;
    SetLevelEditorActiveHook(saved);
}

TEST_F(WindowRouting, TheWheelGoesToTheWindowUnderThePointerOrTheActiveOne) {
    CRecordingWindow* a = Add("A", 0, 0, 100, 100);
    CRecordingWindow* b = Add("B", 200, 0, 300, 100);
    a->m_TakeWheel = false;
    b->m_TakeWheel = false;
    MoveTo(250, 50);
    Tick();
    Wheel(false);
    Tick();
    EXPECT_EQ(m_Log, "A:wheel-1 B:wheel-1 ");           // A is active, B under the pointer
    m_Log.clear();
    MoveTo(500, 500);
    Wheel(false);
    Tick();
    EXPECT_EQ(m_Log, "A:wheel-1 ");
}

// A drag that must move a few pixels before it starts: threshold 16 is 4 pixels.
TEST(WindowDragThreshold, NothingUntilThePointerIsFarEnoughThenEverythingAtOnceThenEachStep) {
    std::string log;
    CRecordingWindow window("W", &log, 0, 0, 100, 100);
    window.m_TakeDrags = true;
    CPoint start(10, 10);
    ASSERT_TRUE(window.MouseDown(kMouseButtonLeft, &start));
    const struct { int x, y, dx, dy; bool moved; int outX, outY; } steps[] = {
        {11, 11, 1, 1, false, 0, 0},                    // squared 2
        {13, 10, 2, -1, false, 0, 0},                   // 9
        {10, 12, -3, 2, false, 0, 0},                   // 4: the largest so far stays 9
        {10, 14, 0, 2, true, 0, 4},                     // 16: the whole offset
        {11, 14, 1, 0, true, 1, 0},                     // from now on the step itself
        {11, 14, 0, 0, false, 0, 0},
        {10, 10, -1, -4, true, -1, -4},                 // back at the start: no threshold again
    };
    for (const auto& s : steps) {
        const CPoint position(s.x, s.y);
        const CPoint delta(s.dx, s.dy);
        CPoint out(99, 99);
        EXPECT_EQ(window.GetDragDeltaWithThreshold(&position, &delta, &out, 16), s.moved) << &s - steps;
        EXPECT_EQ(out, CPoint(s.outX, s.outY)) << &s - steps;
    }
    CPoint end(10, 10);
    window.MouseUp(kMouseButtonLeft, &end);
}

} // namespace
