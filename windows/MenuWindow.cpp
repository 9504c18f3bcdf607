/*
 * Menu pages that move the keyboard among their controls and chain to one another. Each
 * constructor runs MenuConstructor to clear the hidden page, the default and cancel buttons and
 * the saved rectangle. Chaining either closes this page or takes it out of the tree and hands it
 * to the next page as that page's hidden window, whose rectangle is saved before it is hidden.
 * When a page goes, RestoreHiddenWindow puts its hidden page back in front in the parent, at the
 * saved place, and shows it; with no parent it deletes the page instead.
 */
#include "windows/MenuWindow.h"

#include "windows/Button.h"

CMenuWindow::CMenuWindow(const CJWindow* parent) : CJFrameWindow(parent) {
    MenuConstructor();
}

CMenuWindow::CMenuWindow(const CJWindow* parent, const char* title) : CJFrameWindow(parent, CJString(title)) {
    MenuConstructor();
}

CMenuWindow::CMenuWindow(const CJWindow* parent, const CJString* title) : CJFrameWindow(parent, title) {
    MenuConstructor();
}

CMenuWindow::CMenuWindow(const CJWindow* parent, const CJString& title) : CJFrameWindow(parent, title) {
    MenuConstructor();
}

void CMenuWindow::MenuConstructor() {
    m_pHiddenWindow = nullptr;
    m_pDefaultButton = nullptr;
    m_pCancelButton = nullptr;
    m_HiddenWindowPosition.SetRect(0, 0, 0, 0);
    m_Movable = 0;
}

// A closed page gives its hidden page back while it still has its parent:
// a destroy deferred to the end of the update takes the page out of the tree
// at once, so the page is not left to its destructor to find its parent.
void CMenuWindow::Destroy() {
    if (!IsPendingFree())
        RestoreHiddenWindow();
    CJFrameWindow::Destroy();
}

CMenuWindow::~CMenuWindow() {
    RestoreHiddenWindow();
}

void CMenuWindow::RestoreHiddenWindow() {
    CJWindow* const hidden = m_pHiddenWindow;
    if (!hidden)
        return;
    // Cleared before anything else, so a second call (the destructor after Destroy) finds nothing
    // left to restore.
    m_pHiddenWindow = nullptr;
    if (!m_pParent) {
        hidden->Destroy();                              // nowhere to show it
        return;
    }
    // Back in front of its siblings, then moved to the rectangle saved when it was hidden, then
    // shown without changing the activation.
    m_pParent->AddChildAsFirst(hidden, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, 0);
    hidden->SetPos(&m_HiddenWindowPosition);
    hidden->ShowWindow(1, kKeepActivation);
}

// ---- Keys ---------------------------------------------------------------------------------------------

bool CMenuWindow::KeyDown(unsigned int key) {
    if (CJWindow::KeyDown(key))
        return true;
    switch (key) {
    case kKeyUp:
    case kKeyLeft:
        return ActivatePrevTargetableChild();
    case kKeyDown:
    case kKeyRight:
        return ActivateNextTargetableChild();
    case kKeyReturn:
        // The first child is the front-most one; with no children Return is not taken.
        if (!m_pFirstChild)
            return false;
        // A focused check box is flipped by its own keys and the mouse; with
        // a default button, Return finishes the dialog instead.
        if ((!m_pDefaultButton || !m_pFirstChild->IsAToggle()) && m_pFirstChild->ActivatedByShortcutMessage())
            return true;
        // Reached when the front child did not take the shortcut, or when it is a toggle on a page
        // that has a default button.
        if (!m_pDefaultButton)
            return false;
        m_pDefaultButton->ActivatedByShortcutMessage();
        return true;
    case kKeyEscape:
        // Without a cancel button the close button answers, as a click on it does.
        if (m_pCancelButton) {
            m_pCancelButton->ActivatedByShortcutMessage();
            return true;
        }
        if (!m_pCloseButton || !m_pCloseButton->IsEnabled())
            return false;
        m_pCloseButton->ActivatedByShortcutMessage();
        return true;
    case kKeyDefaultButton:
        if (!m_pDefaultButton)
            return false;
        m_pDefaultButton->ActivatedByShortcutMessage();
        return true;
    default:
        return false;
    }
}

// ---- Chaining -----------------------------------------------------------------------------------------

void CMenuWindow::OpenInParent(CJWindow* parent, CJWindow* next, bool centred) {
    if (parent)
        parent->AddChildAsFirst(next, centred ? kWinPosCentered : kWinPosKeep, nullptr, kNoCoordinate,
                                kNoCoordinate, 0);
}

void CMenuWindow::HideThisAndOpen(CMenuWindow* next, bool centred) {
    CJWindow* const parent = m_pParent;
    // The next page inherits this page's modality; the parent was read before this page leaves it.
    next->SetModalFlag(GetModalFlag());
    if (parent)
        parent->RemoveChild(this);
    OpenInParent(parent, next, centred);
    // Last, so the next page saves this page's rectangle and hides it once it is already out of
    // the tree.
    next->SetHiddenWindowToShowWhenThisWindowCloses(this);
}

void CMenuWindow::CloseThisAndOpen(CJWindow* next, bool centred) {
    CJWindow* const parent = m_pParent;
    // Passing null deletes any hidden page this one held, so closing restores nothing.
    SetHiddenWindowToShowWhenThisWindowCloses(nullptr);
    Close();
    OpenInParent(parent, next, centred);
}

void CMenuWindow::CloseThisAndOpen(CMenuWindow* next, bool centred) {
    CJWindow* const parent = m_pParent;
    CJWindow* const hidden = m_pHiddenWindow;
    // Cleared first, so closing this page does not put the hidden page back; the next page takes
    // it instead and restores it when it closes.
    m_pHiddenWindow = nullptr;
    next->SetHiddenWindowToShowWhenThisWindowCloses(hidden);
    Close();
    OpenInParent(parent, next, centred);
}

void CMenuWindow::MarkForCloseThisAndOpen(CJWindow* next, bool centred) {
    CJWindow* const parent = m_pParent;
    SetHiddenWindowToShowWhenThisWindowCloses(nullptr);
    MarkForClose();
    OpenInParent(parent, next, centred);
}

void CMenuWindow::MarkForCloseThisAndOpen(CMenuWindow* next, bool centred) {
    CJWindow* const parent = m_pParent;
    CJWindow* const hidden = m_pHiddenWindow;
    m_pHiddenWindow = nullptr;
    next->SetHiddenWindowToShowWhenThisWindowCloses(hidden);
    MarkForClose();
    OpenInParent(parent, next, centred);
}

void CMenuWindow::SetHiddenWindowToShowWhenThisWindowCloses(CJWindow* window) {
    // A different window held before is deleted; handing in the same one again keeps it.
    if (m_pHiddenWindow && m_pHiddenWindow != window)
        m_pHiddenWindow->Destroy();
    m_pHiddenWindow = window;
    if (!window)
        return;
    m_HiddenWindowPosition = window->GetPos();
    window->ShowWindow(0, kKeepActivation);
}

void CMenuWindow::DoNotShowThePreviusWindowWhenThisOneCloses() {
    if (!m_pHiddenWindow)
        return;
    // The hidden page drops its own chain first, so the deletion walks down the whole stack.
    m_pHiddenWindow->DoNotShowThePreviusWindowWhenThisOneCloses();
    SetHiddenWindowToShowWhenThisWindowCloses(nullptr);
}

void CMenuWindow::CloseThisAndAllHiddenWindows() {
    DoNotShowThePreviusWindowWhenThisOneCloses();
    Close();
}
