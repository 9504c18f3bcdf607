#pragma once
// The window test driver with what the top-level window tests share: the
// shipped theme ("Brixelon") on demand, a command that counts its runs, and
// frame windows that note their own destruction.

#include <gtest/gtest.h>

#include <string>

#include "drawing/FontList.h"
#include "framework/Command.h"
#include "images/FrameList.h"
#include "tests/common/WindowTestDriver.h"
#include "windows/FrameWindow.h"
#include "windows/SkinThemeList.h"

// Counts its runs into a counter the test keeps.
class CRunCountCommand : public CCommand {
public:
    explicit CRunCountCommand(int* runs) : m_pRuns(runs) {}
    void Execute() override { ++*m_pRuns; }

private:
    int* m_pRuns;
};

// Sets a flag the test keeps when it is destroyed.
template <class W>
class CNotedWindow : public W {
public:
    template <class... A>
    explicit CNotedWindow(bool* gone, A... args) : W(args...), m_pGone(gone) { *gone = false; }
    ~CNotedWindow() override { *m_pGone = true; }

private:
    bool* m_pGone;
};

class TopLevelFixture : public WindowTestDriver {
protected:
    void SetUp() override {
        WindowTestDriver::SetUp();
        Screen()->SetFont(Font());                      // the font windows made in it take
    }
    void TearDown() override {
        WindowTestDriver::TearDown();                   // every window gone before its theme
        if (m_ThemeLoaded) {
            CJWindow::s_DefaultSkinTheme = m_pSavedDefault;
            CSkinThemeList::Instance().RemoveAll();
            DefaultFrameList.RemoveAll();
        }
    }

    // The shipped theme for the screen window and every window made after.
    CSkinTheme* UseShippedTheme() {
        m_pSavedDefault = CJWindow::s_DefaultSkinTheme;
        m_ThemeLoaded = true;
        DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
        CSkinThemeList::Instance().RemoveAll();
        CSkinThemeList::Instance().BuildObjectList("Skin Themes", "Resources", 0);
        return ChooseStartUpSkinTheme(Screen());
    }

    // The middle of a window on the screen.
    static CPoint Middle(const CJWindow* window) {
        const CRect& r = window->GetScreenRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickOn(const CJWindow* window) {
        const CPoint p = Middle(window);
        Click(kMouseButtonLeft, p.x, p.y);
    }
    // Press at one point, move to another, release there.
    void Drag(int fromX, int fromY, int toX, int toY) {
        Wait(350);
        Press(kMouseButtonLeft, fromX, fromY);
        Tick();
        MoveTo(toX, toY);
        Tick();
        Release(kMouseButtonLeft, toX, toY);
        Tick();
    }

private:
    bool        m_ThemeLoaded = false;
    CSkinTheme* m_pSavedDefault = nullptr;
};
