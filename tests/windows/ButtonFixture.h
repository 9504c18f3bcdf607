#pragma once
// What the tests of buttons, check boxes and labels share: a board in front of
// the control dialog that writes down each activation its children report,
// commands that count their runs (and may answer a can-execute test), clicks
// at a control's middle and a switch for the level editor's being open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LevelEditorHook.h"
#include "framework/Command.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"

// Counts its runs; with a flag it has a can-execute test answering the flag.
class CCountingCommand : public CCommand {
public:
    explicit CCountingCommand(int* count, const bool* canExecute = nullptr)
        : m_pCount(count), m_pCanExecute(canExecute) {}
    void Execute() override                             { ++*m_pCount; }
    bool GetCanExecute() override                       { return m_pCanExecute ? *m_pCanExecute : true; }
    bool GetHasCanExecuteFunction() const override      { return m_pCanExecute != nullptr; }

private:
    int*        m_pCount;
    const bool* m_pCanExecute;
};

// Writes down "title" for each activation a child reports.
class CPressBoard : public CJWindow {
public:
    explicit CPressBoard(const CJWindow* parent) : CJWindow(parent, "Board") {}
    bool ParentNotify(CJWindow* child, CNotifyMessage message) override {
        if (child && message == kNotifyActivated)
            m_Activations.push_back(child->GetTitleJ().GetCharPtr());
        return true;
    }
    std::vector<std::string> m_Activations;
};

class ButtonFixture : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pBoard = NewBoard(Screen());
        m_SavedHook = SetLevelEditorActiveHook(nullptr);
    }
    void TearDown() override {
        SetLevelEditorActiveHook(m_SavedHook);
        ControlFixture::TearDown();
    }

    // A 500 x 300 board at (100, 100) in front of everything.
    CPressBoard* NewBoard(const CJWindow* themeFrom) {
        CPressBoard* board = new CPressBoard(themeFrom);
        board->SetFont(Font());
        board->SetPosAndSize(100, 100, 500, 300);
        Screen()->OpenWindow(board, kWinPosKeep);
        return board;
    }
    template <class T>
    T* Put(T* control, int x, int y) {
        m_pBoard->AddChild(control, kWinPosTopLeft, nullptr, x, y, kPlacePixels | kPlaceNoGrow);
        return control;
    }
    static CPoint Middle(const CJWindow* window) {
        const CRect& r = window->GetScreenRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickOn(const CJWindow* window, CMouseButtonNumber button = kMouseButtonLeft) {
        const CPoint at = Middle(window);
        Click(button, at.x, at.y);
    }
    static void SetLevelEditorOpen(bool open) {
        SetLevelEditorActiveHook(open ? [] { return true; } : static_cast<CLevelEditorActiveHook>(nullptr));
    }
    size_t Activations() const  { return m_pBoard->m_Activations.size(); }

    CPressBoard*            m_pBoard = nullptr;
    CLevelEditorActiveHook  m_SavedHook = nullptr;
};
