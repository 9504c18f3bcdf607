// The top-level windows: the solid window's clipboard and tool tips, the
// frame window's construction, title-bar buttons, minimum size, resize
// edges, cursors, moving and resizing by the user, presses that never fall
// through, its pictures under the shipped theme, the tool palette, the
// picture and blank pages and the input capture window; the whole session
// also in a real window under Xvfb.

#include "windows/FrameWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "drawing/BlitTypes.h"
#include "drawing/ProxyFrame.h"
#include "drawing/ScreenFrame.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/Sequence.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/windows/RecordingWindow.h"
#include "tests/windows/TopLevelFixture.h"
#include "windows/BlankMenuWindow.h"
#include "windows/Button.h"
#include "windows/InputCaptureWindow.h"
#include "windows/MenuWindow.h"
#include "windows/MessageBox.h"
#include "windows/PictureWindow.h"
#include "windows/Resize.h"
#include "windows/SkinTheme.h"
#include "windows/SolidWindow.h"
#include "windows/Static.h"
#include "windows/ToolPalette.h"

namespace {

// Answers clipboard requests as told and counts them.
class CClipboardChild : public CJWindow {
public:
    CClipboardChild(const CJWindow* parent, bool answer) : CJWindow(parent, "Clip"), m_Answer(answer) {}
    bool Cut(CClipboardQueryType) override      { ++m_Asked; return m_Answer; }
    bool Copy(CClipboardQueryType) override     { ++m_Asked; return m_Answer; }
    bool Paste(CClipboardQueryType) override    { ++m_Asked; return m_Answer; }
    bool Delete(CClipboardQueryType) override   { ++m_Asked; return m_Answer; }
    bool m_Answer;
    int  m_Asked = 0;
};

// Notes the notifications that reach it.
class CNotifyLog : public CJWindow {
public:
    CNotifyLog() : CJWindow(nullptr, "Log") {}
    bool ParentNotify(CJWindow* child, CNotifyMessage message) override {
        m_Log += child->GetTitleJ().GetCharPtr();
        m_Log += ":" + std::to_string(message) + " ";
        return true;
    }
    std::string m_Log;
};

class FrameWindows : public TopLevelFixture {
protected:
    // A titled frame window at (left, top), width x height, in the screen window.
    CJFrameWindow* AddFrame(int left, int top, int width, int height, bool grip, bool* gone = nullptr,
                            const char* title = "Reef") {
        CJFrameWindow* frame = gone ? new CNotedWindow<CJFrameWindow>(gone, Screen(), CJString(title))
                                    : new CJFrameWindow(Screen(), CJString(title));
        frame->SetPosAndSize(left, top, width, height);
        if (grip)
            frame->AddResizeControl();
        Screen()->AddChild(frame);
        return frame;
    }
};

// ---- The session ---------------------------------------------------------------------------------------

// Moved by its title, resized from its left edge past its minimum, its
// background toggled by "T", closed by "X": the states after each step.
TEST_F(FrameWindows, TheDriverMovesResizesTogglesAndClosesAFrameWindow) {
    bool gone = false;
    CJFrameWindow* frame = AddFrame(100, 100, 300, 200, true, &gone, "Reef Survey Station");
    frame->AddCloseButton();
    frame->AddTransparentToggleButton();
    CJWindow* inner = new CJWindow(frame, "Inner");
    inner->SetPosAndSize(20, 40, 60, 30);
    frame->AddChild(inner, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    const int fifth = frame->GetFontUnit();
    ASSERT_GT(fifth, 0);
    const int minimum = int(frame->GetMinimumWidth());
    ASSERT_LT(minimum, 150);

    // Dragged by its title: moved by the pointer's way, its size kept.
    Drag(250, 100 + 4 * fifth, 290, 125 + 4 * fifth);
    EXPECT_EQ(frame->GetPos(), CRect(140, 125, 440, 325));
    EXPECT_EQ(frame->GetScreenRect(), CRect(140, 125, 440, 325));
    EXPECT_FALSE(gone);

    // Its left edge dragged right past the minimum width: the right edge
    // stays, and the pointer is put back on the left edge.
    Wait(350);
    Press(kMouseButtonLeft, 141, 225);
    Tick();
    EXPECT_EQ(frame->GetResizeControl()->GetResizeFlags(), 1u);
    MoveTo(141 + 300, 225);
    Tick();
    EXPECT_EQ(frame->GetPos(), CRect(440 - minimum, 125, 440, 325));
    EXPECT_EQ(CMouse::Instance()->GetPosition(), CPoint(440 - minimum + 1, 225));
    Release(kMouseButtonLeft, 440 - minimum + 1, 225);
    Tick();
    EXPECT_EQ(frame->GetPos(), CRect(440 - minimum, 125, 440, 325));
    EXPECT_EQ(frame->GetCapturedButtons(), 0u);
    // The title-bar buttons and the grip followed the right edge.
    const CRect& close = frame->GetCloseButton()->GetPos();
    EXPECT_EQ(close.right, minimum - 2 * fifth);
    EXPECT_EQ(close.top, 2 * fifth);
    EXPECT_EQ(frame->GetTransparentToggleButton()->GetPos().right, close.left - 5);
    EXPECT_EQ(frame->GetResizeControl()->GetPos().right, minimum - fifth);
    EXPECT_EQ(frame->GetResizeControl()->GetPos().bottom, 200);

    // "T": the window and everything in it turn transparent; the button's
    // value follows at the next placement.
    ClickOn(frame->GetTransparentToggleButton());
    EXPECT_TRUE(frame->GetTransparentBackgroundFlag());
    EXPECT_TRUE(inner->GetTransparentBackgroundFlag());
    frame->SetPos(&frame->GetPos());
    EXPECT_EQ(frame->GetTransparentToggleButton()->GetValue(), 1u);
    EXPECT_FALSE(gone);

    // "X": the window closes.
    ClickOn(frame->GetCloseButton());
    EXPECT_TRUE(gone);
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr);
    Tick();
}


// ---- Construction and the title-bar buttons ---------------------------------------------------------------

TEST_F(FrameWindows, ConstructionFitsTheTitleAndKeepsAMinimumOfTen) {
    const CJString title("Harbour Master");
    CJFrameWindow titled(Screen(), title);
    const int width = int(Font()->GetWidth(title)) + 3;
    EXPECT_EQ(titled.GetWidth(), width);
    EXPECT_EQ(titled.GetHeight(), int(Font()->GetHeightWithoutDecenders()));
    EXPECT_EQ(titled.GetMinimumWidth(), uint32_t(width));
    EXPECT_EQ(titled.GetMinimumHeight(), Font()->GetHeightWithoutDecenders() < 10 ? 10u
                                                                                  : Font()->GetHeightWithoutDecenders());
    CJFrameWindow untitled(Screen());
    EXPECT_EQ(untitled.GetWidth(), 0);
    EXPECT_EQ(untitled.GetMinimumWidth(), 10u);
    EXPECT_EQ(untitled.GetMinimumHeight(), 10u);
    EXPECT_TRUE(untitled.GetMovable());
    EXPECT_EQ(untitled.GetSpaceAroundText(), 2 * untitled.GetFontUnit());
}

TEST_F(FrameWindows, TitleBarButtonsAndTheGripAreMadeOnceWithTheirLabelsAndTips) {
    CJFrameWindow* frame = AddFrame(50, 50, 240, 160, false);
    for (int round = 0; round < 2; ++round) {
        frame->AddCloseButton();
        frame->AddTransparentToggleButton();
        frame->AddResizeControl();
    }
    EXPECT_EQ(frame->GetNumChildren(), 3u);
    CJButton* close = frame->GetCloseButton();
    CJButton* toggle = frame->GetTransparentToggleButton();
    ASSERT_NE(close, nullptr);
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(frame->GetResizeControl(), nullptr);
    struct CCase {
        CJButton*   m_pButton;
        const char* m_Label;
        const char* m_Tip;
    };
    for (const CCase& c : {CCase{close, "X", "Close"}, CCase{toggle, "T", "Transparent Background Toggle"}}) {
        SCOPED_TRACE(c.m_Label);
        EXPECT_STREQ(c.m_pButton->GetTitleASCII(), c.m_Label);
        EXPECT_STREQ(c.m_pButton->GetToolTip().GetCharPtr(), c.m_Tip);
        EXPECT_EQ(c.m_pButton->GetWidth(), 13);
        EXPECT_EQ(c.m_pButton->GetHeight(), 13);
        EXPECT_FALSE(c.m_pButton->IsTargetable());
    }
    EXPECT_EQ(toggle->GetPos().right, close->GetPos().left - 5);
    EXPECT_STREQ(frame->GetResizeControl()->GetTitleASCII(), "Resize Control");
    // The frame did not grow for them.
    EXPECT_EQ(frame->GetPos(), CRect(50, 50, 290, 210));
}

// A notification from the close or the "T" button is the frame's own; any
// other child's goes up unchanged.
TEST_F(FrameWindows, OnlyTheTitleBarButtonsNotificationsAreTaken) {
    CNotifyLog* log = new CNotifyLog;
    Screen()->AddChild(log);
    bool gone = false;
    CJFrameWindow* frame = new CNotedWindow<CJFrameWindow>(&gone, log, CJString("Reef"));
    log->AddChild(frame);
    frame->AddTransparentToggleButton();
    frame->AddCloseButton();
    CJWindow* other = new CJWindow(frame, "Other");
    frame->AddChild(other);
    EXPECT_TRUE(frame->ParentNotify(other, kNotifyActivated));
    EXPECT_TRUE(frame->ParentNotify(other, kNotifyValueChanged));
    EXPECT_EQ(log->m_Log, "Other:0 Other:1 ");
    EXPECT_TRUE(frame->ParentNotify(frame->GetTransparentToggleButton(), kNotifyActivated));
    EXPECT_TRUE(frame->GetTransparentBackgroundFlag());
    EXPECT_TRUE(frame->ParentNotify(frame->GetTransparentToggleButton(), kNotifyActivated));
    EXPECT_FALSE(frame->GetTransparentBackgroundFlag());
    EXPECT_EQ(log->m_Log, "Other:0 Other:1 ");
    frame->ParentNotify(frame->GetCloseButton(), kNotifyActivated);
    EXPECT_TRUE(gone);
    EXPECT_EQ(log->GetFirstChild(), nullptr);
}

// Whether it closes at once or at the end of an update, a closing frame
// window takes the tool tip with it (it may be its close button's).
TEST_F(FrameWindows, AClosingFrameWindowClearsTheToolTip) {
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred);
        CJFrameWindow* frame = AddFrame(50, 50, 240, 160, false);
        frame->AddCloseButton();
        Screen()->SetToolTip(CJWindow::kToolTipFloating, frame->GetCloseButton(), CJString("Close"), -1, -1);
        ASSERT_FALSE(Screen()->GetToolTipText().IsEmpty());
        if (deferred) {
            CJWindow::CDeferredFreeScope scope;
            frame->Close();
            EXPECT_TRUE(Screen()->GetToolTipText().IsEmpty());
        } else {
            frame->Close();
            EXPECT_TRUE(Screen()->GetToolTipText().IsEmpty());
        }
    }
}

// ---- Size, edges and cursors ---------------------------------------------------------------------------------

TEST_F(FrameWindows, ResizeFlagsWidenTheCrossingBandNearACorner) {
    CJFrameWindow* frame = AddFrame(0, 0, 200, 150, true);
    const int f = frame->GetFontUnit();
    const int w = 200, h = 150;
    ASSERT_GT(h, 13 * f);
    struct CCase {
        int          x, y;
        unsigned int flags;
    };
    const CCase cases[] = {
        {0, 0, 3},                                      // the very top-left pixel
        {1, 7 * f, 1},                                  // left band only
        {1, 4 * f, 3},                                  // near the corner the top band is 6 fifths
        {1, 6 * f, 3},
        {2 * f, 2 * f, 3},
        {3 * f, 0, 3},                                  // the top edge near the left side
        {6 * f, 0, 3},
        {6 * f + 1, 0, 2},
        {w - 3 * f, 0, 6},                              // the top edge near the right side
        {w / 2, 0, 2},
        {w / 2, 2 * f + 1, 0},
        {w / 2, h / 2, 0},
        {w - 1, h / 2, 4},
        {w / 2, h - 1, 8},
        {w - 1, h - 1, 12},
        {0, h - 1, 9},
        {w - 2 * f, 7 * f, 4},
        {w - 2 * f - 1, 7 * f, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const CPoint point(c.x, c.y);
        EXPECT_EQ(frame->GetResizeFlags(&point), c.flags);
    }
}

// The edge's hover cursor with a grip; the plain cursor without one.
TEST_F(FrameWindows, EdgesShowTheirCursorsOnlyWithAGrip) {
    CSequence cursors[CJWindow::kStandardCursorCount];
    CSequence* saved[CJWindow::kStandardCursorCount];
    for (uint32_t i = 0; i < CJWindow::kStandardCursorCount; ++i) {
        saved[i] = CJWindow::StandardMouseCursor[i];
        CJWindow::StandardMouseCursor[i] = &cursors[i];
    }
    CJFrameWindow* resizable = AddFrame(0, 0, 200, 150, true);
    CJFrameWindow* fixed = AddFrame(300, 0, 200, 150, false);
    struct CCase {
        int                         x, y;
        CJWindow::CMouseCursorType  hover, dragging;
    };
    const CCase cases[] = {
        {0, 75, CJWindow::kCursorCanMoveX, CJWindow::kCursorMovingX},
        {199, 75, CJWindow::kCursorCanMoveX, CJWindow::kCursorMovingX},
        {100, 0, CJWindow::kCursorCanMoveY, CJWindow::kCursorMovingY},
        {100, 149, CJWindow::kCursorCanMoveY, CJWindow::kCursorMovingY},
        {0, 0, CJWindow::kCursorCanResize, CJWindow::kCursorResizing},
        {199, 149, CJWindow::kCursorCanResize, CJWindow::kCursorResizing},
        {199, 0, CJWindow::kCursorCanResizeOther, CJWindow::kCursorResizingOther},
        {0, 149, CJWindow::kCursorCanResizeOther, CJWindow::kCursorResizingOther},
        {100, 75, CJWindow::kCursorNormal, CJWindow::kCursorNormal},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const CPoint local(c.x, c.y);
        EXPECT_EQ(resizable->GetMouseCursor(&local), &cursors[c.hover]);
        EXPECT_EQ(fixed->GetMouseCursor(&local), &cursors[CJWindow::kCursorNormal]);
        // The offer at the press chooses the edge and sets the dragging cursor.
        CPoint at(c.x, c.y), still(0, 0);
        CSequence* cursor = nullptr;
        EXPECT_TRUE(resizable->MouseDragged(&at, &still, 1, &cursor));
        EXPECT_EQ(cursor, c.hover == CJWindow::kCursorNormal ? nullptr : &cursors[c.dragging]);
    }
    for (uint32_t i = 0; i < CJWindow::kStandardCursorCount; ++i)
        CJWindow::StandardMouseCursor[i] = saved[i];
}

// A rectangle below the minimum, asked for by dragging each edge: the
// opposite edge stays and the pointer is put back on the dragged one.
TEST_F(FrameWindows, UserResizeBelowTheMinimumKeepsTheOppositeEdge) {
    CJFrameWindow* frame = AddFrame(100, 100, 100, 80, true);
    const int mw = int(frame->GetMinimumWidth()), mh = int(frame->GetMinimumHeight());
    ASSERT_LT(mw, 100);
    ASSERT_LT(mh, 80);
    struct CCase {
        unsigned int flags;
        CRect        asked;
        CPoint       pointer;
        CRect        result;
        CPoint       pointerAfter;
    };
    const CCase cases[] = {
        {1, CRect(195, 100, 200, 180), CPoint(195, 140), CRect(200 - mw, 100, 200, 180), CPoint(200 - mw, 140)},
        {2, CRect(100, 175, 200, 180), CPoint(150, 175), CRect(100, 180 - mh, 200, 180), CPoint(150, 180 - mh)},
        {4, CRect(100, 100, 105, 180), CPoint(105, 140), CRect(100, 100, 100 + mw, 180), CPoint(100 + mw, 140)},
        {8, CRect(100, 100, 200, 105), CPoint(150, 105), CRect(100, 100, 200, 100 + mh), CPoint(150, 100 + mh)},
        {12, CRect(100, 100, 105, 105), CPoint(105, 105), CRect(100, 100, 100 + mw, 100 + mh),
         CPoint(100 + mw, 100 + mh)},
        {4, CRect(100, 100, 260, 180), CPoint(260, 140), CRect(100, 100, 260, 180), CPoint(260, 140)},  // allowed
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.flags);
        frame->SetPosAndSize(100, 100, 100, 80);
        CMouse::Instance()->SetPosition(unsigned(c.pointer.x), unsigned(c.pointer.y));
        CRect rect(c.asked);
        CPoint pointer(c.pointer);
        frame->UserResizeWindow(&rect, c.flags, &pointer);
        EXPECT_EQ(frame->GetPos(), c.result);
        EXPECT_EQ(pointer, c.pointerAfter);
        EXPECT_EQ(CMouse::Instance()->GetPosition(), c.pointerAfter);
    }
    // Without a grip any rectangle goes.
    CJFrameWindow* free = AddFrame(0, 0, 100, 80, false);
    CRect tiny(0, 0, 4, 3);
    free->SetPos(&tiny);
    EXPECT_EQ(free->GetPos(), tiny);
}

// Dragged on an edge: a window without a grip moves, one that is not movable
// neither moves nor resizes; none lets the press through to what lies behind.
TEST_F(FrameWindows, PressesNeverFallThroughAndOnlyGripsResize) {
    std::string log;
    CRecordingWindow* behind = new CRecordingWindow("Behind", &log, 0, 0, 800, 600);
    Screen()->AddChild(behind);
    struct CCase {
        const char* m_Name;
        bool        m_Grip;
        bool        m_Movable;
        CRect       m_After;                            // after a drag of the left edge by (+30, +20)
    };
    const CCase cases[] = {
        {"grip", true, true, CRect(130, 100, 300, 220)},
        {"no grip", false, true, CRect(130, 120, 330, 240)},
        {"not movable", false, false, CRect(100, 100, 300, 220)},
        {"grip, not movable", true, false, CRect(130, 100, 300, 220)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CJFrameWindow* frame = new CJFrameWindow(Screen(), CJString("Reef"));
        frame->SetPosAndSize(100, 100, 200, 120);
        frame->SetMovable(c.m_Movable);
        if (c.m_Grip)
            frame->AddResizeControl();
        Screen()->AddChildAsFirst(frame);
        Drag(100, 160, 130, 180);
        EXPECT_EQ(frame->GetPos(), c.m_After);
        Click(kMouseButtonRight, 200, 160);
        bool alsoPress = false;
        const CPoint inside(200, 170), outside(20, 20);
        EXPECT_TRUE(frame->MouseDoubleClick(kMouseButtonLeft, &inside, &alsoPress));
        EXPECT_FALSE(frame->MouseDoubleClick(kMouseButtonLeft, &outside, &alsoPress));
        EXPECT_EQ(log.find("down"), std::string::npos) << log;    // releases reach every window; presses not
        frame->Close();
    }
    log.clear();
    Click(kMouseButtonLeft, 20, 20);
    EXPECT_EQ(log, "Behind:down0 Behind:up0 ");
}

// ---- The solid window ------------------------------------------------------------------------------------------

TEST_F(FrameWindows, ASolidWindowAsksOnlyItsFrontChildAndHidesTipsBelow) {
    typedef bool (CJWindow::*CRequest)(CJWindow::CClipboardQueryType);
    const CRequest requests[] = {&CJWindow::Cut, &CJWindow::Copy, &CJWindow::Paste, &CJWindow::Delete};
    CJSolidWindow* solid = new CJSolidWindow(Screen());
    solid->SetPosAndSize(10, 10, 200, 100);
    Screen()->AddChild(solid);
    for (CRequest request : requests)
        EXPECT_FALSE((solid->*request)(CJWindow::kClipboardPerform));
    CClipboardChild* back = new CClipboardChild(solid, true);
    solid->AddChild(back);
    CClipboardChild* front = new CClipboardChild(solid, false);
    solid->AddChildAsFirst(front);
    for (CRequest request : requests) {
        EXPECT_FALSE((solid->*request)(CJWindow::kClipboardQuery));
        EXPECT_FALSE((solid->*request)(CJWindow::kClipboardPerform));
    }
    EXPECT_EQ(front->m_Asked, 8);
    EXPECT_EQ(back->m_Asked, 0);                        // the base would have asked it
    front->m_Answer = true;
    EXPECT_TRUE(solid->Paste(CJWindow::kClipboardPerform));

    Screen()->SetToolTip(CJWindow::kToolTipFloating, Screen(), CJString("From below"), -1, -1);
    ASSERT_FALSE(Screen()->GetToolTipText().IsEmpty());
    const CPoint over(50, 50);
    EXPECT_TRUE(solid->UpdateToolTip(&over));
    EXPECT_TRUE(Screen()->GetToolTipText().IsEmpty());
}

// ---- Pictures -----------------------------------------------------------------------------------------------------

// Under the shipped theme: active, inactive and with a transparent background
// (the picture behind shows through its body), each with "T" and "X".
TEST_F(FrameWindows, ThePicturesOfAFrameWindowActiveInactiveAndTransparent) {
    UseShippedTheme();
    const int cellWidth = 250, cellHeight = 160;
    CFrame sheet;
    sheet.Initialize(uint32_t(cellWidth * 3), uint32_t(cellHeight), 32);
    for (int look = 0; look < 3; ++look) {
        CJWindow* root = new CJWindow(Screen());
        root->SetPosAndSize(0, 0, cellWidth, cellHeight);
        CJFrameWindow* frame = new CJFrameWindow(root, CJString(look == 0 ? "Active" : look == 1 ? "Inactive"
                                                                                                   : "Clear"));
        frame->SetPosAndSize(12, 16, cellWidth - 24, cellHeight - 28);
        root->AddChild(frame, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        frame->AddCloseButton();
        frame->AddTransparentToggleButton();
        CJButton* button = new CJButton(frame, "Dive", nullptr);
        frame->AddChild(button, kWinPosClientOffset, nullptr, 14, 30, kPlacePixels | kPlaceNoGrow);
        frame->SetActiveFlag(look != 1);
        if (look == 2) {
            frame->SetTransparentBackgroundFlag(true);
            frame->SetPos(&frame->GetPos());
        }
        CFrame cell;
        cell.Initialize(uint32_t(cellWidth), uint32_t(cellHeight), 32);
        cell.Fill(CColor(6, 22, 34, 255));
        for (int stripe = 0; stripe < cellWidth; stripe += 20) {   // shows what a transparent window lets through
            CRect band(stripe, 0, stripe + 10, cellHeight);
            cell.FillBox(&band, CColor(40, 70, 60, 255));
        }
        COffsetClippedProxyFrame surface(&cell);
        root->SetupOffsetAndClipForDrawingThisWindow(&surface);
        root->Draw(&surface);
        sheet.Blit(&cell, look * cellWidth, 0, &BlitNormal);
        delete root;
    }
    EXPECT_EQ(CompareWithGolden(&sheet, "tests/windows/golden/frame_window_brixelon.png"), "");
}

// A window opened from another moves whole into its parent, with the title
// ornament that the shipped theme draws above a window's top.
TEST_F(FrameWindows, AWindowMovesWholeIntoItsParentOrnamentIncluded) {
    CFrame::SetDefaultGraphicBitDepth(32);
    UseShippedTheme();
    CJWindow* parent = new CJWindow(Screen());
    parent->SetPosAndSize(0, 0, 800, 600);
    Screen()->AddChild(parent, kWinPosKeep);
    CJFrameWindow* probe = new CJFrameWindow(parent, CJString("Probe"));
    const int rise = probe->GetTopOverhang();
    EXPECT_GT(rise, 0) << "the pearl clasp stands above the top edge";
    delete probe;
    struct CCase {
        const char* m_Name;
        CRect       m_At, m_Whole;
    };
    const CCase cases[] = {
        {"at the top-left corner", CRect(0, 0, 300, 200), CRect(0, rise, 300, 200 + rise)},
        {"inside already", CRect(100, 100, 400, 300), CRect(100, 100, 400, 300)},
        {"past the right and bottom", CRect(600, 500, 900, 700), CRect(500, 400, 800, 600)},
        {"left of and above", CRect(-50, -40, 250, 160), CRect(0, rise, 300, 200 + rise)},
        {"larger than the parent", CRect(30, 30, 930, 730), CRect(0, rise, 900, 700 + rise)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CJFrameWindow* window = new CJFrameWindow(parent, CJString("Browser"));
        window->SetPosAndSize(c.m_At.left, c.m_At.top, c.m_At.Width(), c.m_At.Height());
        parent->AddChildAsFirst(window, kWinPosKeep);
        window->MoveWholeIntoParent();
        EXPECT_EQ(window->GetPos(), c.m_Whole);
        window->Destroy();
    }
    // A window of the classic look rises nowhere.
    CJWindow classic(nullptr);
    classic.SetSkinTheme(CJWindowClassicTheme::Instance());
    CJFrameWindow* plain = new CJFrameWindow(&classic, CJString("Plain"));
    EXPECT_EQ(plain->GetTopOverhang(), 0);
    delete plain;
}

// The shipped theme's frame draws nothing over the close box: the box's
// pixels in the finished window are those of the box drawn on its own.
TEST_F(FrameWindows, TheShippedThemesCornerLeavesTheCloseBoxWhole) {
    CFrame::SetDefaultGraphicBitDepth(32);
    UseShippedTheme();
    CJWindow* root = new CJWindow(Screen());
    root->SetPosAndSize(0, 0, 300, 160);
    CJFrameWindow* frame = new CJFrameWindow(root, CJString("Reef"));
    frame->SetPosAndSize(20, 24, 260, 120);
    root->AddChild(frame, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    frame->AddCloseButton();
    frame->SetActiveFlag(true);
    CFrame finished;
    finished.Initialize(300, 160, 32);
    finished.Fill(CColor(230, 200, 60, 255));
    COffsetClippedProxyFrame surface(&finished);
    root->SetupOffsetAndClipForDrawingThisWindow(&surface);
    root->Draw(&surface);

    CJButton* box = frame->GetCloseButton();
    ASSERT_NE(box, nullptr);
    CFrame alone;
    alone.Initialize(300, 160, 32);
    alone.Blit(&finished, 0, 0, &BlitNormal);
    COffsetClippedProxyFrame boxSurface(&alone);
    box->SetupOffsetAndClipForDrawingThisWindow(&boxSurface);
    box->Draw(&boxSurface);
    const CRect& r = box->GetScreenRect();
    ASSERT_EQ(r.Width(), 13);
    int covered = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            covered += finished.PPoint(x, y) != alone.PPoint(x, y);
    EXPECT_EQ(covered, 0);
    delete root;
}

// The game keeps its pictures at 16 bits on a 32-bit screen: the shipped
// theme's shaped corners, highlights and title ornament look there as they do
// with the pictures at the screen's depth (within what 16 bits can hold),
// over a bright backdrop that any lost transparency would hide.
TEST_F(FrameWindows, TheShippedThemeWithItsPicturesAt16BitsLooksAsAt32Bits) {
    const int width = 260, height = 150;
    const CColor backdrop(230, 200, 60, 255);
    CSkinTheme* const before = CJWindow::s_DefaultSkinTheme;
    auto picture = [&](uint32_t depth, CFrame* cell) {
        CFrame::SetDefaultGraphicBitDepth(depth);
        CJWindow::s_DefaultSkinTheme = before;          // what the fixture puts back
        DefaultFrameList.RemoveAll();
        UseShippedTheme();
        CJWindow* root = new CJWindow(Screen());
        root->SetPosAndSize(0, 0, width, height);
        CJFrameWindow* frame = new CJFrameWindow(root, CJString("Reef"));
        frame->SetPosAndSize(20, 24, width - 40, height - 40);
        root->AddChild(frame, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        frame->AddCloseButton();
        frame->AddChild(new CJButton(frame, "Dive", nullptr), kWinPosClientOffset, nullptr, 14, 30,
                        kPlacePixels | kPlaceNoGrow);
        frame->SetActiveFlag(true);
        cell->Initialize(uint32_t(width), uint32_t(height), 32);
        cell->Fill(backdrop);
        COffsetClippedProxyFrame surface(cell);
        root->SetupOffsetAndClipForDrawingThisWindow(&surface);
        root->Draw(&surface);
        delete root;
    };
    CFrame deep, shallow;
    picture(32, &deep);
    picture(16, &shallow);
    CFrame::SetDefaultGraphicBitDepth(32);
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            CColor a, b;
            deep.PPoint(x, y, &a);
            shallow.PPoint(x, y, &b);
            auto gap = [](uint32_t u, uint32_t v) { return std::abs(int(u) - int(v)); };
            const int d = std::max({gap(a.GetRed(), b.GetRed()), gap(a.GetGreen(), b.GetGreen()),
                                    gap(a.GetBlue(), b.GetBlue())});
            if (d > 40 && ++differing <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") " << int(a.GetRed()) << "," << int(a.GetGreen()) << ","
                              << int(a.GetBlue()) << " at 32 bits, " << int(b.GetRed()) << "," << int(b.GetGreen())
                              << "," << int(b.GetBlue()) << " at 16";
        }
    EXPECT_EQ(differing, 0);
}

// ---- The tool palette, the picture and blank pages, input capture ---------------------------------------

TEST_F(FrameWindows, ToolPalettesStartTheirChildrenBesideTheGripStrip) {
    struct CCase {
        CJToolPalette::COrientation orientation;
        int                         left, top;      // in font units
    };
    for (const CCase& c : {CCase{CJToolPalette::kGripLeft, 8, 0}, CCase{CJToolPalette::kGripTop, 0, 8}}) {
        SCOPED_TRACE(c.orientation);
        CJToolPalette palette(Screen(), c.orientation);
        const int f = palette.GetFontUnit();
        EXPECT_EQ(palette.GetOrigonLeft(), c.left * f);
        EXPECT_EQ(palette.GetOrigonTop(), c.top * f);
        EXPECT_EQ(palette.GetMargin(), 2 * f);
        EXPECT_EQ(palette.GetSpacing(), f);
        EXPECT_TRUE(palette.GetTitleJ().IsEmpty());
    }
}

// The two raised grip bars: lit on their left rim, shaded on their right one.
TEST_F(FrameWindows, AToolPaletteDrawsTwoRaisedGripBars) {
    struct CCase {
        CJToolPalette::COrientation orientation;
        int                         dx, dy;            // across a bar
    };
    for (const CCase& c : {CCase{CJToolPalette::kGripLeft, 1, 0}, CCase{CJToolPalette::kGripTop, 0, 1}}) {
        CJToolPalette* palette = new CJToolPalette(Screen(), c.orientation);
        palette->SetPosAndSize(100, 100, 120, 90);
        Screen()->AddChild(palette);
        Draw();
        auto brightness = [&](int across, int along) {
            CColor color;
            Frame()->PPoint(100 + across * c.dx + along * c.dy, 100 + across * c.dy + along * c.dx, &color);
            return color.GetRed() + color.GetGreen() + color.GetBlue();
        };
        for (int bar = 0; bar < 2; ++bar) {
            SCOPED_TRACE(std::to_string(c.orientation) + " bar " + std::to_string(bar));
            const int along = 40, start = 3 + 7 * bar;
            EXPECT_GT(brightness(start, along), brightness(start + 2, along));         // lit rim, plain middle
            EXPECT_LT(brightness(start + 5, along), brightness(start + 2, along));     // shaded rim
        }
        EXPECT_EQ(brightness(18, 40), brightness(20, 40));                              // no third bar
        palette->Close();
    }
}

TEST_F(FrameWindows, PicturePagesShowTheirPictureAndBlankPagesOnlyTheirChildren) {
    CFrame picture;
    picture.Initialize(64, 40, 32);
    picture.Fill(CColor(200, 120, 30, 255));
    CJPictureWindow* page = new CJPictureWindow(Screen(), &picture, 5, 6);
    EXPECT_STREQ(page->GetTitleASCII(), "CJPictureWindow");
    EXPECT_EQ(page->GetWidth(), 64);
    EXPECT_EQ(page->GetHeight(), 40);
    EXPECT_TRUE(page->IsMenuWindowHack());
    page->SetXYPos(300, 200);
    Screen()->AddChild(page);
    CBlankMenuWindow* blank = new CBlankMenuWindow(Screen(), CJString("Blank"));
    blank->SetPosAndSize(500, 200, 80, 60);
    Screen()->AddChild(blank);
    EXPECT_EQ(blank->GetOrigonTop(), 0);
    Draw();
    CColor inside, before, blankBody;
    Frame()->PPoint(300 + 5 + 1, 200 + 6 + 1, &inside);
    Frame()->PPoint(300 + 2, 200 + 2, &before);           // left of and above the picture: the screen shows
    Frame()->PPoint(540, 230, &blankBody);
    EXPECT_EQ(inside.GetRed(), 200u);
    EXPECT_EQ(before.GetRed(), 24u);
    EXPECT_EQ(blankBody.GetRed(), 24u);
    // A picture page is not dragged.
    Drag(320, 220, 360, 260);
    EXPECT_EQ(page->GetPos().left, 300);
    // A new picture keeps the size.
    CFrame other;
    other.Initialize(10, 10, 32);
    page->SetPicture(&other, 0, 0);
    EXPECT_EQ(page->GetPicture(), &other);
    EXPECT_EQ(page->GetWidth(), 64);
}

// Polled key queries are off while the capture window is active, and on again after it.
TEST_F(FrameWindows, AnInputCaptureWindowSilencesPolledKeysWhileActive) {
    auto disabled = [] {
        const bool was = CKeyboard::DisableSCKeyWasPressed(false);
        CKeyboard::DisableSCKeyWasPressed(was);
        return was;
    };
    CKeyboard::DisableSCKeyWasPressed(false);
    CJWindow* other = new CJWindow(Screen(), "Other");
    Screen()->AddChild(other);
    CInputCaptureWindow* capture = new CInputCaptureWindow(Screen());
    EXPECT_STREQ(capture->GetTitleASCII(), "Input Capture Window");
    EXPECT_FALSE(capture->IsVisible());
    EXPECT_TRUE(disabled());
    Screen()->AddChildAsFirst(capture);
    ASSERT_TRUE(capture->IsActive());
    EXPECT_TRUE(disabled());
    Screen()->ActivateChild(other);
    EXPECT_FALSE(disabled());
    Screen()->ActivateChild(capture);
    EXPECT_TRUE(disabled());
    capture->Close();
    EXPECT_FALSE(disabled());
}

// ---- In a real window ---------------------------------------------------------------------------------------------

// The whole session in the program's real window under Xvfb, with events
// pushed as X would send them: the frame window moved and resized, "T", a
// modal message box over it closed by Escape, "X", then three menu pages
// walked forward and back. The picture with the box up is kept.
class FrameWindowsUnderXvfb : public FrameWindows {};

TEST_F(FrameWindowsUnderXvfb, TheSessionRunsInARealWindow) {
    BRIX_RUN_UNDER_XVFB("FrameWindowsUnderXvfb.*");
    CFrame::SetDefaultGraphicBitDepth(16);
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    ASSERT_STREQ(driver, "x11");
    SDL_EnableUNICODE(1);
    UseShippedTheme();
    Screen()->SetDestFrame(screen);

    // Moved by its title, resized from its left edge past its minimum.
    bool gone = false;
    CJFrameWindow* frame = AddFrame(100, 100, 300, 200, true, &gone, "Reef Survey Station");
    frame->AddCloseButton();
    frame->AddTransparentToggleButton();
    const int fifth = frame->GetFontUnit();
    const int minimum = int(frame->GetMinimumWidth());
    Drag(250, 100 + 4 * fifth, 290, 125 + 4 * fifth);
    EXPECT_EQ(frame->GetPos(), CRect(140, 125, 440, 325));
    Wait(350);
    Press(kMouseButtonLeft, 141, 225);
    Tick();
    MoveTo(141 + 300, 225);
    Tick();
    EXPECT_EQ(frame->GetPos(), CRect(440 - minimum, 125, 440, 325));
    Release(kMouseButtonLeft, 440 - minimum + 1, 225);
    Tick();
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 440 - minimum + 1);                    // the real pointer was put back too
    ClickOn(frame->GetTransparentToggleButton());
    EXPECT_TRUE(frame->GetTransparentBackgroundFlag());
    frame->SetTransparentBackgroundFlag(false);

    // A modal box over it; the frame takes no press; Escape presses "OK".
    CJMessageBox* box = frame->MessageBox(CJString("Survey"), CJString("The survey line is complete."));
    const CJString later("Later");
    box->AddButton(&later, nullptr);
    Tick();
    CRect whole(0, 0, int(screen->GetWidth()), int(screen->GetHeight()));
    screen->FillBox(&whole, CColor(24, 28, 36, 255));
    Screen()->Draw();
    screen->Flip();
    CFrame window;
    ASSERT_TRUE(GrabScreenWindow(&window));
    EXPECT_NE(WriteTestPicture(&window, "xvfb-frame-window-session"), "");
    // The frame's body lies where the window now is; the screen shows left of it.
    CColor body, left;
    window.PPoint(440 - minimum / 2, 300, &body);
    window.PPoint(200, 300, &left);
    EXPECT_EQ(left.GetRed(), 24u);
    EXPECT_FALSE(body.GetRed() == 24u && body.GetGreen() == 28u && body.GetBlue() == 36u);
    Drag(440 - minimum / 2, 130 + 4 * fifth, 440 - minimum / 2 - 60, 130 + 4 * fifth);
    EXPECT_EQ(frame->GetPos(), CRect(440 - minimum, 125, 440, 325));
    EXPECT_EQ(Screen()->GetFirstChild(), box);
    Type(SDLK_ESCAPE, 27);
    Tick();
    EXPECT_EQ(Screen()->GetFirstChild(), frame);

    ClickOn(frame->GetCloseButton());
    EXPECT_TRUE(gone);
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr);

    // Pages A -> B -> C, each hiding the one before; Escape walks back.
    CMenuWindow* pages[3] = {};
    const CRect places[3] = {CRect(40, 50, 300, 230), CRect(300, 120, 560, 300), CRect(270, 210, 530, 390)};
    for (int i = 0; i < 3; ++i) {
        const char title[2] = {char('A' + i), 0};
        pages[i] = new CMenuWindow(Screen(), title);
        pages[i]->SetPosAndSize(places[i].left, places[i].top, places[i].Width(), places[i].Height());
        pages[i]->AddCloseButton();
        pages[i]->SetCancelButton(pages[i]->GetCloseButton());
        if (i == 0)
            Screen()->AddChild(pages[0]);
        else
            pages[i - 1]->HideThisAndOpen(pages[i], i == 2);
        EXPECT_EQ(Screen()->GetFirstChild(), pages[i]);
        EXPECT_EQ(Screen()->GetNumChildren(), 1u);
    }
    for (int i = 2; i > 0; --i) {
        Type(SDLK_ESCAPE, 27);
        Tick();
        EXPECT_EQ(Screen()->GetFirstChild(), pages[i - 1]);
        EXPECT_EQ(pages[i - 1]->GetPos(), places[i - 1]);
        EXPECT_TRUE(pages[i - 1]->IsVisible());
    }
    Screen()->SetDestFrame(Frame());
}

} // namespace
