#pragma once
// A menu page: every menu of the game shell, the options dialogs and the like
// derive from it. It cannot be dragged. The arrow keys move the keyboard
// target among its controls, Return presses the front-most control or else
// the default button, Escape the cancel button. A page chains to the next one
// either by closing itself or by hiding itself until the next one closes: the
// visible page holds the page it hid (out of the window tree), which holds the
// one it hid, and so on, so a stack of pages is walked back one by one, each
// restored where it was.

#include "foundation/Point.h"
#include "windows/FrameWindow.h"

class CMenuWindow : public CJFrameWindow {
public:
    enum : unsigned int {
        kKeyUp = 6, kKeyDown = 10, kKeyLeft = 11, kKeyRight = 12, kKeyReturn = 13, kKeyEscape = 27,
        kKeyDefaultButton = 250                         // presses the default button
    };

    explicit                CMenuWindow(const CJWindow* parent);
                            CMenuWindow(const CJWindow* parent, const char* title);
                            CMenuWindow(const CJWindow* parent, const CJString* title);
                            CMenuWindow(const CJWindow* parent, const CJString& title);
                            ~CMenuWindow() override;    // the hidden page back to the parent, or deleted

    void                    Destroy() override;         // the hidden page back to the parent first
    bool                    KeyDown(unsigned int key) override;
    void                    DoNotShowThePreviusWindowWhenThisOneCloses() override;    // the chain below deleted
    bool                    IsMenuWindowHack() const override   { return true; }

    // Chaining; centred: the next window is centred in the parent, else it keeps its rectangle.
    void                    HideThisAndOpen(CMenuWindow* next, bool centred);
    void                    CloseThisAndOpen(CJWindow* next, bool centred);      // the hidden page deleted
    void                    CloseThisAndOpen(CMenuWindow* next, bool centred);   // the hidden page handed on
    // As CloseThisAndOpen, but closing at the next update: safe from this page's own commands.
    void                    MarkForCloseThisAndOpen(CJWindow* next, bool centred);
    void                    MarkForCloseThisAndOpen(CMenuWindow* next, bool centred);

    // Takes the window (out of the tree) to show again when this page closes;
    // one held already is deleted; null: none.
    void                    SetHiddenWindowToShowWhenThisWindowCloses(CJWindow* window);
    void                    CloseThisAndAllHiddenWindows();

    CJWindow*               GetHiddenWindow() const     { return m_pHiddenWindow; }
    const CRect&            GetHiddenWindowPosition() const { return m_HiddenWindowPosition; }
    void                    SetDefaultButton(CJWindow* button)  { m_pDefaultButton = button; }
    CJWindow*               GetDefaultButton() const    { return m_pDefaultButton; }
    void                    SetCancelButton(CJWindow* button)   { m_pCancelButton = button; }
    CJWindow*               GetCancelButton() const     { return m_pCancelButton; }

protected:
    void                    MenuConstructor();
    void                    OpenInParent(CJWindow* parent, CJWindow* next, bool centred);
    void                    RestoreHiddenWindow();      // to the parent at its old place, else deleted

    CJWindow*               m_pHiddenWindow;            // owned while hidden
    CJWindow*               m_pDefaultButton;           // not owned
    CJWindow*               m_pCancelButton;            // not owned
    CRect                   m_HiddenWindowPosition;     // where the hidden window was
};
