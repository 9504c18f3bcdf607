// Input routing down the window tree: presses, releases, double clicks,
// auto-repeats, wheel turns, pointer motion, keys, hot keys and clipboard
// requests, each offered to the children front to back. A modal child hides
// every sibling behind it: each loop stops after the first modal child,
// whether or not it took the event. Points are screen coordinates at every
// level; hit tests use each child's visible screen rectangle.

#include "windows/JWindow.h"

#include "foundation/LevelEditorHook.h"
#include "framework/EngineMessages.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/Sequence.h"
#include "objects/GamePlugIn.h"
#include "windows/ScreenWindow.h"
#include "windows/ScrollBar.h"

namespace {

enum : unsigned int { kTabKey = 9, kEscapeKey = 27, kLeftShiftScanCode = 42, kRightShiftScanCode = 54 };

// Only ASCII lower-case letters are shifted up; every other key comes back unchanged.
int UpperCaseKey(unsigned int key) { return int(key >= 'a' && key <= 'z' ? key - 32 : key); }

// A child that takes presses, double clicks and wheel turns.
bool IsMouseCandidate(const CJWindow* child) { return child->IsVisible() && child->IsEnabled(); }

} // namespace

bool CJWindow::MouseDown(CMouseButtonNumber button, CPoint* position) {
    bool activated = false;
    // Children are tried front to back, first child first, which is the reverse of drawing order.
    for (CJWindow* child = m_pFirstChild; child;) {
        const bool modal = child->m_Modal;
        if (IsMouseCandidate(child) &&
            (child->m_VisibleScreenRect.PtInRect(position) || (child == m_pFirstChild && modal))) {
            // Only the first child hit that is not already in front is activated, and only once
            // per press.
            if (child != m_pFirstChild && !activated) {
                ActivateChild(child);                   // the press brings it to the front
                activated = true;
            }
            if (child->MouseDown(button, position))
                return true;
        }
        // The modal check uses the value read before the child handled the press, since activation
        // can reorder the list.
        if (modal)
            break;
        child = child->m_pNextSibling;                  // in the order after an activation
    }
    // No child took it: the press may start a drag of this window.
    m_DragStartX = position->x;
    m_DragStartY = position->y;
    m_DragDistance = 0;
    const bool wasActive = m_Active;
    CPoint delta(0, 0);
    CSequence* cursor = nullptr;
    // The press is offered to this window as a drag of zero distance with the button's bit;
    // declining it leaves the press unhandled.
    if (!MouseDragged(position, &delta, 1u << button, &cursor))
        return false;
    if (wasActive && !m_Active)
        return true;                                    // the handler closed or deactivated the window
    // Once a press is taken, the button's bit makes later moves go to MouseDragged and its release
    // end the drag here.
    m_CapturedButtons = uint8_t(m_CapturedButtons | (1u << button));
    CMouse* mouse = CMouse::Instance();
    // The cursor is changed only when the drag handler supplied one that differs from the current
    // one.
    if (cursor && cursor != mouse->GetSequence())
        mouse->SetSequence(cursor, true, false);
    return true;
}

bool CJWindow::MouseUp(CMouseButtonNumber button, CPoint* position) {
    // A release of a captured button is handled here and never reaches the children.
    if (m_CapturedButtons & (1u << button)) {
        m_CapturedButtons = uint8_t(m_CapturedButtons & ~(1u << button));
        MouseDoneDragging(position, 1u << button);
        return true;
    }
    // Every child hears the release wherever the pointer is: the one that
    // captured the press ends its drag.
    for (CJWindow* child = m_pFirstChild; child;) {
        const bool modal = child->m_Modal;
        // Releases skip the visibility, enablement and hit tests, so a child that was hidden or
        // disabled mid-drag still sees its release.
        if (child->MouseUp(button, position))
            return true;
        if (modal)
            break;
        child = child->m_pNextSibling;
    }
    return false;
}

bool CJWindow::MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) {
    for (CJWindow* child = m_pFirstChild; child;) {
        const bool modal = child->m_Modal;
        // The same hit rules as presses apply, but a double click activates nothing.
        if (IsMouseCandidate(child) &&
            (child->m_VisibleScreenRect.PtInRect(position) || (child == m_pFirstChild && modal)) &&
            child->MouseDoubleClick(button, position, alsoPress))
            return true;
        if (modal)
            break;
        child = child->m_pNextSibling;
    }
    return false;
}

bool CJWindow::MouseDownAutoRepeat(CMouseButtonNumber button, CPoint* position) {
    // An auto-repeat acts exactly as a fresh press, including activation and the start of a drag.
    return MouseDown(button, position);
}

bool CJWindow::MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor) {
    // While buttons are captured, the move goes to the drag first; if the drag declines it, the
    // children still get it.
    if (m_CapturedButtons && MouseDragged(position, delta, m_CapturedButtons, cursor))
        return true;
    bool underMouseFound = false;
    for (CJWindow* child = m_pFirstChild; child;) {
        const bool modal = child->m_Modal;
        // A disabled child still receives moves when m_MouseMovesWhenDisabled is set.
        if (child->m_Visible && (child->m_Enabled || child->m_MouseMovesWhenDisabled)) {
            const bool hit = child->m_VisibleScreenRect.PtInRect(position);
            // Only the front-most child under the pointer updates the tool tip and cursor;
            // children behind it that are also hit are skipped.
            if (hit && !underMouseFound) {
                underMouseFound = true;
                // A child with children of its own leaves the tool tip to them unless
                // m_ToolTipWithChildren is set.
                if (!child->m_pFirstChild || child->m_ToolTipWithChildren)
                    child->UpdateToolTip(position);
                if (cursor) {
                    // The cursor is asked for in the child's own unscrolled coordinates.
                    const CPoint local(position->x - child->m_ScreenRect.left, position->y - child->m_ScreenRect.top);
                    *cursor = child->GetMouseCursor(&local);
                }
                if (child->MouseMoved(position, delta, cursor))
                    return true;
            } else if (!hit) {
                // Told all the same, so that it notices the pointer leaving.
                if (child->MouseMoved(position, delta, cursor))
                    return true;
            }                                           // covered by a child in front: nothing
        }
        if (modal)
            break;
        child = child->m_pNextSibling;
    }
    // A window with children shows its own tool tip only when none of them is under the pointer; a
    // childless window gets its tool tip from its parent's loop.
    if (m_pFirstChild && !underMouseFound && m_Visible && m_Enabled && m_VisibleScreenRect.PtInRect(position))
        UpdateToolTip(position);
    return false;
}

bool CJWindow::HandleMouseMessage(CPoint* position, CMessage* message) {
    bool handled = false;
    for (CJWindow* child = m_pFirstChild; child;) {
        const bool modal = child->m_Modal;
        // Unlike the other routes, this one does not stop at the first child that handles the
        // message: every candidate before any modal child gets it.
        if (IsMouseCandidate(child) && child->HandleMouseMessage(position, message))
            handled = true;
        if (modal)
            break;
        child = child->m_pNextSibling;
    }
    return handled;
}

bool CJWindow::MouseWheelMoved(int delta, CPoint* position) {
    for (CJWindow* child = m_pFirstChild; child;) {
        const bool modal = child->m_Modal;
        // The active child takes wheel turns even with the pointer outside it.
        if (IsMouseCandidate(child) && (child->m_VisibleScreenRect.PtInRect(position) || child->m_Active) &&
            child->MouseWheelMoved(delta, position))
            return true;
        if (modal)
            break;
        child = child->m_pNextSibling;
    }
    // Only after no child takes the turn do this window's automatic bars get it, vertical first.
    if (m_pScrollData && m_pScrollData->m_AutoScrollBarsEnabled) {
        if (CJScrollBar* bar = m_pScrollData->m_pVerticalScrollBar)
            if (bar->MouseWheelMoved(delta, position))
                return true;
        if (CJScrollBar* bar = m_pScrollData->m_pHorizontalScrollBar)
            if (bar->MouseWheelMoved(delta, position))
                return true;
    }
    return false;
}

bool CJWindow::KeyDown(unsigned int key) {
    // Only the front-most child of an active window is active: keys follow
    // the activation path.
    for (CJWindow* child = m_pFirstChild; child;) {
        const bool modal = child->m_Modal;
        if (child->m_Active && child->m_Visible && child->m_Enabled && child->KeyDown(key))
            return true;
        if (modal)
            break;
        child = child->m_pNextSibling;
    }
    // Tab cycles through targetable children only while the level editor is active and this window
    // has more than one child; shift reverses the direction.
    if (key == kTabKey && LevelEditorIsActive() && m_pFirstChild && m_pFirstChild != m_pLastChild) {
        if (CKeyboard::ModifierKeyIsDown(kLeftShiftScanCode) || CKeyboard::ModifierKeyIsDown(kRightShiftScanCode))
            return ActivatePrevTargetableChild();
        return ActivateNextTargetableChild();
    }
    // Escape cancels a drag only in the window holding the capture, and is otherwise left
    // unhandled.
    if (key == kEscapeKey && m_CapturedButtons) {
        CancelDrag();
        return true;
    }
    return false;
}

CJWindow* CJWindow::GetKeyFocus() {
    CJWindow* focus = this;
    // The walk descends through the first active, visible, enabled child at each level and returns
    // the deepest one; a window with none returns itself.
    for (CJWindow* child = focus->m_pFirstChild; child;) {
        if (child->m_Active && child->m_Visible && child->m_Enabled) {
            focus = child;
            child = child->m_pFirstChild;
            continue;
        }
        // A modal child that is not active ends the search at that level, so nothing behind it can
        // hold the focus.
        if (child->m_Modal)
            break;
        child = child->m_pNextSibling;
    }
    return focus;
}

bool CJWindow::ShortcutKeyDown(unsigned int key) {
    // The key is upper-cased so that either case matches a hot key stored in upper case.
    const int8_t wanted = int8_t(UpperCaseKey(key));
    bool matchedDisabled = false;
    for (CJWindow* child = m_pFirstChild; child;) {
        const bool modal = child->m_Modal;
        if (child->ShortcutKeyDown(key))                // the hot keys of deeper windows win
            return true;
        // A hot key of zero means the child has none.
        if (child->GetHotKey() != 0 && child->GetHotKey() == wanted) {
            // A label names the control behind it.
            CJWindow* target = child;
            // A child that cannot take focus hands the key to the next targetable sibling, unless
            // it is marked to act on itself; with no such sibling it keeps the key.
            if (!child->m_Targetable && !child->m_HotKeyActsOnItself)
                if (CJWindow* sibling = child->FindNextTargetableSibling())
                    target = sibling;
            if (target->m_Enabled) {
                // Activation happens only when this window is visible all the way up, but the
                // shortcut message is sent either way.
                if (IsVisibleRecursive())
                    ActivateChild(target);
                target->ActivatedByShortcutMessage();
                return true;
            }
            // A match on a disabled target is remembered and the search goes on, so an enabled
            // match further back still wins.
            matchedDisabled = true;
        }
        if (modal)
            break;
        child = child->m_pNextSibling;
    }
    if (matchedDisabled) {
        // Matching only disabled targets plays the error sound and still counts as handled, so the
        // key goes no further.
        CPlaySoundMessage error("Player Error.wav");
        CGamePlugInManager::Instance()->HandleMessage(&error);
        return true;
    }
    return false;
}

// The clipboard requests go to every visible child, enabled or not.
#define CLIPBOARD_ROUTE(Operation)                                                      \
    bool CJWindow::Operation(CClipboardQueryType query) {                               \
        for (CJWindow* child = m_pFirstChild; child;) {                                 \
            const bool modal = child->m_Modal;                                          \
            if (child->m_Visible && child->Operation(query))                            \
                return true;                                                            \
            if (modal)                                                                  \
                break;                                                                  \
            child = child->m_pNextSibling;                                              \
        }                                                                               \
        return false;                                                                   \
    }
CLIPBOARD_ROUTE(Cut)
CLIPBOARD_ROUTE(Copy)
CLIPBOARD_ROUTE(Paste)
CLIPBOARD_ROUTE(Delete)
#undef CLIPBOARD_ROUTE

// ---- Drags ------------------------------------------------------------------------------------------

void CJWindow::CancelDrag() {
    // The pointer is put back at the drag start and a move is generated, so windows under it
    // update their state before the drag is told it ended.
    CMouse::Instance()->SetPosition(unsigned(m_DragStartX), unsigned(m_DragStartY));
    if (CScreenWindow* screen = GetScreenWindow())
        screen->GenerateMouseMoveMessageIfNeeded();
    // The captured buttons are passed before they are cleared, so the handler knows which drag
    // ended.
    MouseDragCanceled(m_CapturedButtons);
    m_CapturedButtons = 0;
}

bool CJWindow::GetDragDeltaWithThreshold(const CPoint* position, const CPoint* delta, CPoint* out,
                                         unsigned int threshold) {
    // The threshold is compared with the squared distance, so a threshold of 16 means 4 pixels.
    // The largest distance seen is kept, so moving back inside does not re-arm it.
    if (m_DragDistance < threshold) {
        const int dx = position->x - m_DragStartX;
        const int dy = position->y - m_DragStartY;
        const uint32_t distance = uint32_t(dx * dx + dy * dy);
        if (distance > m_DragDistance)
            m_DragDistance = distance;
        if (m_DragDistance < threshold) {
            out->Set(0, 0);
            return false;
        }
        out->Set(dx, dy);                               // everything moved so far, at once
        return true;
    }
    *out = *delta;
    return delta->x != 0 || delta->y != 0;
}

// ---- Through the screen window ------------------------------------------------------------------------

CScreenWindow* CJWindow::GetScreenWindow() const {
    CJWindow* const root = GetRootParent();
    // A tree whose root is not a screen window yields null, and every screen-window call below
    // then does nothing.
    return root->IsAScreenWindow() ? static_cast<CScreenWindow*>(root) : nullptr;
}

bool CJWindow::UpdateToolTip(const CPoint* position) {
    // The request passes up through the parents; at the root, without an override, it ends as
    // false.
    return m_pParent ? m_pParent->UpdateToolTip(position) : false;
}

CSequence* CJWindow::GetMouseCursor(const CPoint*) { return GetStandardCursor(kCursorNormal); }

void CJWindow::SetScreenToolTip(CToolTipOption option, const CJString& text, int x, int y) {
    if (CScreenWindow* screen = GetScreenWindow())
        screen->SetToolTip(option, this, text, x, y);
}

void CJWindow::SetScreenToolTip(CToolTipOption option, unsigned int keyIndex, const CJString& text, int x, int y,
                                unsigned int keyLength) {
    if (CScreenWindow* screen = GetScreenWindow())
        screen->SetToolTip(option, this, keyIndex, text, x, y, keyLength);
}

void CJWindow::RequestMouseAutoRepeats(unsigned long delay, unsigned long interval) {
    if (CScreenWindow* screen = GetScreenWindow())
        screen->RequestMouseAutoRepeats(this, delay, interval);
}

bool CJWindow::ThisButtonHadAnAutoRepeat() {
    CScreenWindow* screen = GetScreenWindow();
    return screen && screen->ThisButtonHadAnAutoRepeat();
}

CSequence* CJWindow::GetStandardCursor(CMouseCursorType type) {
    // An out-of-range type or an empty entry falls back to the normal cursor, which may itself be
    // null if it was never set.
    CSequence* const cursor = type < kStandardCursorCount ? StandardMouseCursor[type] : nullptr;
    return cursor ? cursor : StandardMouseCursor[kCursorNormal];
}

void CJWindow::SetStandardCursor(CMouseCursorType type, const char* sequenceName, CSequenceList* list) {
    // A bad type or a null name changes nothing; a null list means the default sequence list.
    if (type >= kStandardCursorCount || !sequenceName)
        return;
    if (!list)
        list = &DefaultSequenceList;
    // A list read from the data folder names its items with the folder they sit in.
    int found = list->Find(sequenceName);
    if (found < 0) {
        CJString inFolder("Sequences/");
        inFolder += sequenceName;
        found = list->Find(inFolder.GetCharPtr());
    }
    // A name not found under either spelling clears the entry, so GetStandardCursor then falls
    // back to the normal cursor.
    StandardMouseCursor[type] = found >= 0 ? list->GetObject(uint32_t(found)) : nullptr;
}
