/*
 * The root window of a window tree; it owns a proxy frame that draws onto a destination frame.
 * Each Update reads the mouse (moves, wheel, buttons, double-clicks and auto-repeats) and the
 * keyboard, dispatches them into the tree, and then runs the base update. Draw paints the tree and
 * then the tool tip over it. Every live screen is kept in a static list, so the window-gone hook
 * can clear auto-repeat targets and tool-tip display windows that point at destroyed windows. A
 * toolkit object, created at static initialisation, lets the game base create, update, draw and
 * destroy screens.
 */
#include "windows/ScreenWindow.h"

#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "foundation/LevelEditorHook.h"
#include "foundation/Platform.h"
#include "framework/EngineMessages.h"
#include "framework/GameBase.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/Sequence.h"
#include "objects/GamePlugIn.h"

// The first screen constructed becomes the default instance; its destructor clears it.
CScreenWindow*                  CScreenWindow::s_pDefaultGlobalInstance = nullptr;
// This is the head of the screen list. Screens are linked through m_pNextScreen, newest first.
CScreenWindow*                  CScreenWindow::s_pFirstScreen = nullptr;
// This is the hook that was in place before the first screen. ForgetWindow passes each call on to
// it, and it is put back once the last screen is gone.
CJWindow::CWindowGoneHook       CScreenWindow::s_pPreviousWindowGoneHook = nullptr;
// This holds the button bits from the previous Update. It is static, so every screen shares it.
uint32_t                        CScreenWindow::s_LastButtons = 0;

namespace {

enum : unsigned int {
    kInsertKey = 16, kDeleteKey = 17,
    kLeftShiftScanCode = 42, kRightShiftScanCode = 54, kLeftControlScanCode = 29, kRightControlScanCode = 285
};

// Indexed by cursor type. A null entry gets no cursor bound and no name, and any entry past the
// listed ones is null as well.
const char* const kStandardCursorNames[CJWindow::kStandardCursorCount] = {
    "MouseCursor", "Text Cursor", "Set X Cursor", "Set Y Cursor", "Set XY Cursor", "Can Move Cursor",
    "Moving Cursor", "Can Move X Cursor", "Moving X Cursor", "Can Move Y Cursor", "Moving Y Cursor",
    "Can Resize Cursor", "Resizing Cursor", "Can Resize Other Cursor", "Resizing Other Cursor", nullptr,
    "Page Up Cursor", nullptr, "Page Down Cursor", nullptr, "Page Left Cursor", nullptr, "Page Right Cursor",
};

bool ShiftIsDown() {
    return CKeyboard::ModifierKeyIsDown(kLeftShiftScanCode) || CKeyboard::ModifierKeyIsDown(kRightShiftScanCode);
}

bool ControlIsDown() {
    return CKeyboard::ModifierKeyIsDown(kLeftControlScanCode) || CKeyboard::ModifierKeyIsDown(kRightControlScanCode);
}

} // namespace

// ---- Life cycle -----------------------------------------------------------------------------------------

CScreenWindow::CScreenWindow(CFrameInterface* destination, CFont* font)
    : CJWindow(nullptr, "~CScreenWindow"),
      m_pProxyFrame(nullptr),
      m_pDestFrame(nullptr),
      m_UpdatesEnabled(1),
      m_LastKeyOrButtonTime(0),
      m_SavedMouseVisibility(0),
      m_pToolTipFont(nullptr),
      m_ToolTipRect(0, 0, 0, 0),
      m_KeyUnderlineShown(0),
      m_KeyUnderlineY(0),
      m_KeyUnderlineStartX(0),
      m_KeyUnderlineEndX(0),
      m_pToolTipDisplayWindow(nullptr),
      m_DisplayWindowAlways(0),
      m_LastMouseX(0),
      m_LastMouseY(0),
      m_CurrentButton(0),
      m_pNextScreen(nullptr) {
    if (!s_pDefaultGlobalInstance)
        s_pDefaultGlobalInstance = this;
    // Only the first screen in the list installs the hook, so the previous hook is saved just
    // once.
    if (!s_pFirstScreen)
        s_pPreviousWindowGoneHook = SetWindowGoneHook(ForgetWindow);
    m_pNextScreen = s_pFirstScreen;
    s_pFirstScreen = this;
    // Whatever Show answers is saved here and handed back to the mouse's visibility by the
    // destructor.
    m_SavedMouseVisibility = CMouse::Instance()->Show() ? 1 : 0;
    for (CAutoRepeat& repeat : m_Repeats)
        repeat = CAutoRepeat{nullptr, 0, 0, 0};
    // The base took the global font before this one was given: the root and
    // the windows made under it use the font the screen was made with.
    if (font) {
        pGlobalSystemFont = font;
        SetFont(font);
    }
    m_Active = true;                                    // the root is always on the activation path
    CKeyboard* keyboard = CKeyboard::Instance();
    keyboard->FlushKeys(kFlushPumpEventsFirst);
    keyboard->ClearAsciiCharBuffer(kFlushPumpEventsFirst);
    // Presses made before there were windows to take them are dropped as the
    // keys are; a button still held goes down at the first update.
    CMouse::Instance()->TakeButtonPresses();
    // The proxy frame must exist before SetDestFrame, which retargets it.
    m_pProxyFrame = new COffsetClippedProxyFrame(destination);
    SetDestFrame(destination);
    SetLastKeyOrButtonTime();
}

CScreenWindow::~CScreenWindow() {
    CMouse::Instance()->SetIsVisible(m_SavedMouseVisibility != 0);
    CKeyboard* keyboard = CKeyboard::Instance();
    keyboard->FlushKeys(kFlushPumpEventsFirst);
    keyboard->ClearAsciiCharBuffer(kFlushPumpEventsFirst);
    delete m_pProxyFrame;
    m_pProxyFrame = nullptr;
    if (s_pDefaultGlobalInstance == this)
        s_pDefaultGlobalInstance = nullptr;
    // Out of the list of screens; the tree's windows die after this, and no
    // screen is left that needs to hear of them.
    for (CScreenWindow** link = &s_pFirstScreen; *link; link = &(*link)->m_pNextScreen)
        if (*link == this) {
            *link = m_pNextScreen;
            break;
        }
    if (!s_pFirstScreen)
        SetWindowGoneHook(s_pPreviousWindowGoneHook);
}

// A destroyed window must not stay the target of an auto-repeat (an arrow
// that closed its dialog) nor the tool-tip display window.
void CScreenWindow::ForgetWindow(CJWindow* window) {
    // Every screen in the list is cleared, not just the one that owned the window.
    for (CScreenWindow* screen = s_pFirstScreen; screen; screen = screen->m_pNextScreen) {
        for (CAutoRepeat& repeat : screen->m_Repeats)
            if (repeat.m_pTarget == window)
                repeat.m_pTarget = nullptr;
        if (screen->m_pToolTipDisplayWindow == window)
            screen->m_pToolTipDisplayWindow = nullptr;
    }
    if (s_pPreviousWindowGoneHook)
        s_pPreviousWindowGoneHook(window);
}

void CScreenWindow::SetDestFrame(CFrameInterface* frame) {
    CRect clip;
    frame->GetClippingRect(&clip);
    m_pDestFrame = frame;
    // The screen covers the clip rectangle from 0,0. For a clip rectangle of 0,0 to 640,480 the
    // screen is 640 by 480.
    CRect pos(0, 0, clip.right, clip.bottom);
    SetPos(&pos);
    m_pProxyFrame->SetTarget(frame);
}

void CScreenWindow::SetLastKeyOrButtonTime() { m_LastKeyOrButtonTime = GetSystemTickCount(); }

void CScreenWindow::EnableUpdates() {
    // The flag guard keeps Show and Hide calls paired when enable or disable is called twice.
    if (m_UpdatesEnabled)
        return;
    m_UpdatesEnabled = 1;
    CMouse::Instance()->Show();
    CKeyboard* keyboard = CKeyboard::Instance();
    keyboard->FlushKeys(kFlushPumpEventsFirst);
    keyboard->ClearAsciiCharBuffer(kFlushPumpEventsFirst);
    CMouse::Instance()->TakeButtonPresses();            // made while nothing looked: dropped as the keys are
}

void CScreenWindow::DisableUpdates() {
    if (!m_UpdatesEnabled)
        return;
    m_UpdatesEnabled = 0;
    CMouse::Instance()->Hide();
}

// ---- The update -------------------------------------------------------------------------------------------

void CScreenWindow::Update(float seconds) {
    // Nothing is read while updates are disabled; presses made in that time are dropped by
    // EnableUpdates.
    if (!m_UpdatesEnabled)
        return;
    // Windows closed by the handlers below are freed when the update ends.
    CDeferredFreeScope deferFrees;
    const uint32_t now = GetSystemTickCount();
    // The move is sent before any wheel, button or key event of this update.
    GenerateMouseMoveMessageIfNeeded();

    CMouse* mouse = CMouse::Instance();
    CPoint position;
    mouse->Read(&position);
    if (const int wheel = mouse->ReadZDelta())
        MouseWheelMoved(wheel, &position);

    // The buttons are looked at once an update. A press let go since the last
    // look goes down now and comes up at the next update; a button down at
    // both looks that was let go and pressed again in between comes up now
    // and goes down again at the next.
    const uint32_t last = s_LastButtons;
    const uint32_t held = mouse->ReadButtons();
    const uint32_t pressed = mouse->TakeButtonPresses();
    // Bit trace for one button. A quick click between looks (last 0, held 0, pressed 1) gives 1.
    // Last 1, held 1, pressed 1 gives (1 | 0) & ~1 = 0, and at the next look, with the press
    // already taken, held 1 gives 1.
    uint32_t buttons = (held | (pressed & ~last)) & ~(pressed & held & last);
    for (uint32_t n = 0; n < kMouseButtonCount; ++n) {
        const uint32_t bit = 1u << n;
        if (!mouse->CheckAndClearDoubleClick(bit))
            continue;
        bool alsoPress = false;
        // A handler that takes the double-click and does not set alsoPress stops the second press
        // from becoming a press.
        if (MouseDoubleClick(CMouseButtonNumber(n), &position, &alsoPress) && !alsoPress) {
            buttons &= ~bit;                            // consumed: the second press makes no press
        } else {
            // An ordinary press. The button goes back into the mouse's state
            // only while it is held: one already let go would stay down.
            if (held & bit)
                mouse->SetButtons(mouse->ReadButtons() | bit);
            buttons |= bit;
        }
    }

    for (uint32_t n = 0; n < kMouseButtonCount; ++n) {
        const uint32_t bit = 1u << n;
        CAutoRepeat& repeat = m_Repeats[n];
        // m_CurrentButton is set before MouseDown, so RequestMouseAutoRepeats and
        // ThisButtonHadAnAutoRepeat called from handlers use this button's slot. The slot is reset
        // so that only this press can request a repeat.
        if ((buttons & bit) && !(last & bit)) {
            SetLastKeyOrButtonTime();
            ShowFocusRect = false;
            m_CurrentButton = n;
            repeat.m_pTarget = nullptr;
            repeat.m_HadAnAutoRepeat = 0;
            MouseDown(CMouseButtonNumber(n), &position);
            SendGetMouseCursorMessage();
        } else if ((buttons & bit) && repeat.m_pTarget && int32_t(now - repeat.m_NextRepeatTime) >= 0) {
            // The timing goes on while the pointer is away from the target.
            if (!repeat.m_pTarget->IsPendingFree() && repeat.m_pTarget->GetVisibleScreenRect().PtInRect(&position))
                repeat.m_pTarget->MouseDownAutoRepeat(CMouseButtonNumber(n), &position);
            repeat.m_HadAnAutoRepeat = 1;
            // The next repeat is timed from now, not from the missed time, so a late update does
            // not bring a burst of repeats.
            repeat.m_NextRepeatTime = now + repeat.m_Interval;
        } else if (!(buttons & bit) && (last & bit)) {
            // The button is recorded before MouseUp, so ThisButtonHadAnAutoRepeat still answers
            // for this press. The target is cleared only after MouseUp.
            m_CurrentButton = n;
            SetLastKeyOrButtonTime();
            MouseUp(CMouseButtonNumber(n), &position);
            SendGetMouseCursorMessage();
            repeat.m_pTarget = nullptr;
        }
    }
    s_LastButtons = buttons;

    CKeyboard* keyboard = CKeyboard::Instance();
    // Characters are drained until GetAnAsciiChar answers 0.
    while (const unsigned int character = keyboard->GetAnAsciiChar()) {
        SetLastKeyOrButtonTime();
        // The focused window's own keys go to it before any hot key is asked.
        if (CKeyboard::CommandKeyIsDown() && !GetKeyFocus()->TakesKeyBeforeHotKeys(character) &&
            ShortcutKeyDown(character))
            continue;
        KeyDown(character);
        SendGetMouseCursorMessage();
    }

    CJWindow::Update(seconds);
}

// The tree is offered the key first, then the hot keys, then the game plug-ins, and the clipboard
// keys come last.
bool CScreenWindow::KeyDown(unsigned int key) {
    if (CJWindow::KeyDown(key))
        return true;
    if (ShortcutKeyDown(key))
        return true;
    CCharacterTypedMessage typed(key);
    if (CGamePlugInManager::Instance()->HandleMessage(&typed))
        return true;
    if (CKeyboard::CommandKeyIsDown()) {
        switch (key) {
        // With the command key down, D copies just as C does.
        case 'C': case 'c': case 'D': case 'd':     return Copy(kClipboardPerform);
        case 'V': case 'v':                         return Paste(kClipboardPerform);
        case 'X': case 'x':                         return Cut(kClipboardPerform);
        default:                                    break;
        }
    }
    // Insert with neither shift nor control falls past the Delete check and is not taken.
    if (key == kInsertKey) {
        if (ShiftIsDown())
            return Paste(kClipboardPerform);
        if (ControlIsDown())
            return Copy(kClipboardPerform);
    }
    if (key == kDeleteKey)
        return ShiftIsDown() ? Cut(kClipboardPerform) : Delete(kClipboardPerform);
    return false;
}

// ---- Auto-repeats -----------------------------------------------------------------------------------------

void CScreenWindow::RequestMouseAutoRepeats(CJWindow* window, unsigned long delay, unsigned long interval) {
    // The repeat goes into the slot of the button last pressed or released. Asking again with the
    // same target leaves the running timer alone.
    CAutoRepeat& repeat = m_Repeats[m_CurrentButton];
    if (repeat.m_pTarget == window)
        return;
    if (delay == 0)
        delay = (unsigned long)(HAL_GetRepeateDelay() * 1000.0f + 0.5f);
    if (interval == 0)
        interval = (unsigned long)(HAL_GetRepeateInterval() * 1000.0f + 0.5f);
    repeat.m_pTarget = window;
    repeat.m_Interval = uint32_t(interval);
    repeat.m_NextRepeatTime = GetSystemTickCount() + uint32_t(delay);
}

bool CScreenWindow::ThisButtonHadAnAutoRepeat() const { return m_Repeats[m_CurrentButton].m_HadAnAutoRepeat != 0; }

// ---- The cursor -------------------------------------------------------------------------------------------

void CScreenWindow::SetCursorIfChanged(CSequence* cursor) {
    CMouse* mouse = CMouse::Instance();
    // A null cursor leaves the current cursor in place.
    if (cursor && cursor != mouse->GetSequence())
        mouse->SetSequence(cursor, true, false);
}

void CScreenWindow::GenerateMouseMoveMessageIfNeeded() {
    CPoint position;
    CMouse::Instance()->Read(&position);
    if (position.x == m_LastMouseX && position.y == m_LastMouseY)
        return;
    CPoint delta(position.x - m_LastMouseX, position.y - m_LastMouseY);
    CSequence* cursor = nullptr;
    MouseMoved(&position, &delta, &cursor);
    SetCursorIfChanged(cursor);
    // The last position is stored only after the move has been sent, so handlers see the old
    // position as the start of the delta.
    m_LastMouseX = position.x;
    m_LastMouseY = position.y;
    SetLastKeyOrButtonTime();
}

// A move with zero delta at the last known position lets the window under the pointer answer its
// cursor after a press, release or key.
void CScreenWindow::SendGetMouseCursorMessage() {
    CPoint position(m_LastMouseX, m_LastMouseY);
    CPoint delta(0, 0);
    CSequence* cursor = nullptr;
    MouseMoved(&position, &delta, &cursor);
    SetCursorIfChanged(cursor);
}

void CScreenWindow::BindStandardCursors(CSequenceList* list) {
    for (uint32_t type = 0; type < kStandardCursorCount; ++type)
        if (kStandardCursorNames[type])
            SetStandardCursor(CMouseCursorType(type), kStandardCursorNames[type], list);
}

const char* CScreenWindow::GetStandardCursorName(CMouseCursorType type) {
    // Types past the table answer null, the same as types with no name.
    return type < kStandardCursorCount ? kStandardCursorNames[type] : nullptr;
}

// ---- Tool tips --------------------------------------------------------------------------------------------

bool CScreenWindow::UpdateToolTip(const CPoint*) {
    // Clearing goes through the display-window path, so a display window's title is emptied too.
    ClearToolTip();
    return true;
}

void CScreenWindow::ClearToolTip() { SetToolTip(kToolTipToDisplayWindow, nullptr, CJString(), -1, -1); }

void CScreenWindow::SetToolTipDisplayWindow(CJWindow* window, bool always) {
    m_pToolTipDisplayWindow = window;
    m_DisplayWindowAlways = always ? 1 : 0;
}

void CScreenWindow::SetToolTip(CToolTipOption option, CJWindow* window, const CJString& text, int x, int y) {
    // A key index of 0xFFFFFFFF means no key is underlined.
    SetToolTip(option, window, 0xFFFFFFFFu, text, x, y, 0);
}

void CScreenWindow::SetToolTip(CToolTipOption option, CJWindow* window, unsigned int keyIndex, const char* text,
                               int x, int y, unsigned int keyLength) {
    SetToolTip(option, window, keyIndex, CJString(text), x, y, keyLength);
}

void CScreenWindow::SetToolTip(CToolTipOption option, CJWindow* window, const char* text, int x, int y) {
    SetToolTip(option, window, 0xFFFFFFFFu, CJString(text), x, y, 0);
}

void CScreenWindow::SetToolTip(CToolTipOption option, CJWindow* window, unsigned int keyIndex, const CJString& text,
                               int x, int y, unsigned int keyLength) {
    // The display window takes the text when asked directly, or always when so set, but only if it
    // is visible or the level editor is not active. The on-screen tip is then emptied.
    if (m_pToolTipDisplayWindow && (option == kToolTipToDisplayWindow || m_DisplayWindowAlways) &&
        (m_pToolTipDisplayWindow->IsVisibleRecursive() || !LevelEditorIsActive())) {
        m_pToolTipDisplayWindow->SetTitleJ(text);
        m_ToolTipText.Empty();
        m_WrappedToolTipText.Empty();
        return;
    }
    // Repeating the same non-empty text keeps the tip where it is instead of moving it to the
    // pointer again.
    if (!text.IsEmpty() && text.Compare(m_ToolTipText) == 0)
        return;                                         // the same tip keeps its place
    m_KeyUnderlineShown = 0;
    m_ToolTipText.Empty();
    m_WrappedToolTipText.Empty();
    if (text.IsEmpty() || !window)
        return;
    CFont* font = window->GetFont();
    if (!font)
        return;
    m_pToolTipFont = font;
    m_ToolTipFillColor = window->GetBackgroundColor();
    // A fully transparent background is made opaque, keeping its colour.
    if (m_ToolTipFillColor.GetAlpha() == 0)
        m_ToolTipFillColor.SetFast(m_ToolTipFillColor.GetRed(), m_ToolTipFillColor.GetGreen(),
                                   m_ToolTipFillColor.GetBlue(), 255);
    m_ToolTipBorderColor = window->GetHighlightColor();
    m_ToolTipText = text;

    CMouse* mouse = CMouse::Instance();
    // With x of -1 the given y is ignored and the tip goes under the pointer, lowered by the
    // cursor's height, or by 20 when there is no cursor.
    if (x == -1) {
        x = mouse->GetPosition().x;
        int below = 20;
        if (CSequence* cursor = mouse->GetSequence()) {
            CRect bounds;
            cursor->GetBoundingRect(&bounds);
            below = bounds.Height();
        }
        y = mouse->GetPosition().y + below;
    }
    // Text is wrapped to four fifths of the screen width: 512 pixels on a 640-wide screen.
    m_WrappedToolTipText = font->InsertNewLineCharsToWrapToBuffer(text, unsigned(GetWidth() * 8 / 10));
    m_ToolTipRect.left = x;
    m_ToolTipRect.top = y;
    m_ToolTipRect.right = x + int32_t(font->GetWidthMultiLine(m_WrappedToolTipText));
    m_ToolTipRect.bottom = y + font->GetHeightMultiLine(m_WrappedToolTipText, 2);
    if (keyIndex != 0xFFFFFFFFu) {
        m_KeyUnderlineShown = 1;
        m_KeyUnderlineY = int32_t(font->GetHeightWithoutDecenders()) + 1;
        // The underline runs from the width of the text before keyIndex to the width through
        // keyIndex + keyLength.
        m_KeyUnderlineStartX = int32_t(font->GetWidth(text, keyIndex));
        m_KeyUnderlineEndX = int32_t(font->GetWidth(text, keyIndex + keyLength));
        // The tip is made tall enough for the underline drawn one pixel below the letters.
        if (m_ToolTipRect.Height() < m_KeyUnderlineY + 2)
            m_ToolTipRect.bottom = m_ToolTipRect.top + m_KeyUnderlineY + 2;
    }
    // Held on the screen.
    const int32_t screenWidth = GetWidth();
    const int32_t screenHeight = GetHeight();
    if (m_ToolTipRect.right > screenWidth - 3)
        m_ToolTipRect.OffsetRect(screenWidth - 3 - m_ToolTipRect.right, 0);
    // The left check runs after the right one, so a tip wider than the screen keeps its left edge
    // at 2. The top edge is not checked.
    if (m_ToolTipRect.left < 2)
        m_ToolTipRect.OffsetRect(2 - m_ToolTipRect.left, 0);
    if (m_ToolTipRect.bottom > screenHeight - 3)
        m_ToolTipRect.OffsetRect(0, screenHeight - 3 - m_ToolTipRect.bottom);
}

bool CScreenWindow::GetToolTipBoundingRect(CRect* out) const {
    if (m_ToolTipText.IsEmpty())
        return false;
    *out = m_ToolTipRect;
    // The inflation matches the area that Draw fills behind the text.
    out->InflateRect(1);
    return true;
}

// ---- Drawing ----------------------------------------------------------------------------------------------

void CScreenWindow::Draw() {
    if (IsVisible())
        Draw(m_pProxyFrame);
}

void CScreenWindow::Draw(COffsetClippedProxyFrame*) {
    CRect clip;
    m_pDestFrame->GetClippingRect(&clip);
    // Only a change of the clip's right edge is noticed here.
    if (clip.right != m_Pos.right)
        SetDestFrame(m_pDestFrame);                     // the screen was resized
    CJWindow::Draw(m_pProxyFrame);
    // The tip is drawn with the offset and clip reset to the whole virtual area, not with whatever
    // the tree's drawing left in place.
    m_pProxyFrame->SetUpperLeftOffset(m_ScreenRect.left, m_ScreenRect.top);
    const CRect whole(0, 0, m_VirtualWidth, m_VirtualHeight);
    m_pProxyFrame->SetClippingRect(&whole);
    if (m_ToolTipText.IsEmpty() || !m_pToolTipFont)
        return;
    CRect fill = m_ToolTipRect;
    fill.InflateRect(1);
    m_pProxyFrame->FillBox(&fill, m_ToolTipFillColor);
    CRect border = m_ToolTipRect;
    border.InflateRect(2);
    m_pProxyFrame->Box(&border, m_ToolTipBorderColor);
    m_pToolTipFont->PrintMultiLine(m_pProxyFrame, m_ToolTipRect.left, m_ToolTipRect.top, m_WrappedToolTipText, 2,
                                   kJustifyLeft);
    if (m_KeyUnderlineShown) {
        const int32_t y = m_ToolTipRect.top + m_KeyUnderlineY;
        m_pProxyFrame->Line(m_ToolTipRect.left + m_KeyUnderlineStartX, y, m_ToolTipRect.left + m_KeyUnderlineEndX, y,
                            GetHighlightColor());
    }
}

// ---- The toolkit as the game base sees it -----------------------------------------------------------------

namespace {

// This adapter gives the game base access to the toolkit: fonts, frame lists, and creating,
// updating, drawing, opening and destroying windows.
class CScreenWindowToolkit : public CWindowToolkitServices {
public:
    CScreenWindowToolkit() { Install(this); }

    void SetSystemFontAndFrameLists(CFont* font, CFrameList* elements, CFrameList* textures) override {
        CJWindow::pGlobalSystemFont = font;
        CJWindow::SetFrameLists(elements, textures);
    }
    CJWindow* CreateScreenWindow(CFrameInterface* surface, CFont* font) override {
        // Standard cursors are bound with no list before the screen exists, and the normal cursor
        // is shown if one was bound.
        CScreenWindow::BindStandardCursors(nullptr);
        if (CSequence* cursor = CJWindow::StandardMouseCursor[CJWindow::kCursorNormal])
            CMouse::Instance()->SetSequence(cursor, true, false);
        return new CScreenWindow(surface, font);
    }
    void DestroyWindow(CJWindow* window) override { window->Destroy(); }
    void UpdateWindow(CJWindow* window, float seconds) override { window->Update(seconds); }
    void DrawWindow(CJWindow* window) override {
        // Only screen windows are drawn; any other window passed in is ignored.
        if (window->IsAScreenWindow())
            static_cast<CScreenWindow*>(window)->Draw();
    }
    bool HasChild(const CJWindow* window) override { return window->HasChild(); }
    // This answers false when the window has no children, and otherwise the opacity of its first
    // child.
    bool GetFrontChildOpacity(const CJWindow* window, float* opacity) override {
        const CJWindow* front = window->GetFirstChild();
        if (!front)
            return false;
        *opacity = front->GetOpacity();
        return true;
    }
    void OpenWindow(CJWindow* parent, CJWindow* window, uint32_t placement) override {
        parent->OpenWindow(window, CWinPosType(placement));
    }
};

// Installed before the game starts: the game base reaches the toolkit only through it.
CScreenWindowToolkit s_Toolkit;

} // namespace
