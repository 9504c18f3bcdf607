#include "windows/Edit.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "framework/Clipboard.h"
#include "framework/EngineMessages.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "foundation/Platform.h"
#include "objects/GamePlugIn.h"

uint8_t CJEdit::m_InsertMode = 1;

namespace {

enum : unsigned int {
    kLeftShiftScanCode = 42, kRightShiftScanCode = 54, kLeftControlScanCode = 29, kRightControlScanCode = 285
};
enum : unsigned int { kPageCharacters = 20, kCaretBlinkBit = 256 };

bool ShiftIsDown() {
    return CKeyboard::ModifierKeyIsDown(kLeftShiftScanCode) || CKeyboard::ModifierKeyIsDown(kRightShiftScanCode);
}

bool ControlIsDown() {
    return CKeyboard::ModifierKeyIsDown(kLeftControlScanCode) ||
           CKeyboard::ModifierKeyIsDown(kRightControlScanCode);
}


} // namespace

CJEdit::CJEdit(const CJWindow* parent) : CJWindow(parent) {
    CommonConstructor(nullptr);
}

CJEdit::CJEdit(const CJWindow* parent, const CJString& text) : CJWindow(parent, text) {
    CommonConstructor(&text);
}

CJEdit::~CJEdit() {}

void CJEdit::CommonConstructor(const CJString* text) {
    m_CursorPos = 0;
    m_SelectionAnchor = 0;
    m_SelectionEnd = 0;
    m_HScroll = 0;
    m_NumbersOnly = 0;
    m_MaxLength = 0;
    m_MinValue = 0.0f;
    m_MaxValue = 0.0f;
    m_UpperCaseOnly = 0;
    m_ClipboardSupport = 1;
    m_Editable = 1;
    m_ShowCaretAndSelection = 1;
    m_DrawBorder = 1;
    m_Password = 0;

    // The base took the text with '&' marking a hot key; an edit keeps every
    // '&' the text holds.
    SetTitleAmpersands(false);
    if (text)
        CJWindow::SetTitle(*text);
    SetTargetable(true);

    if (GetWidth() == 0)
        if (CFont* font = GetFont()) {
            const int space = GetSpaceAroundText();
            const bool empty = m_Title.IsEmpty();
            const int width = int(font->GetWidth(m_Title)) + space + 1 +
                              int(font->GetWidth(empty ? "XXXXXXXXXXXX" : "XXXX"));
            const int height = font->GetHeightBetweenBottomAndTopLine() + 2 * space + 2;
            SetSize(width, height);
        }

    const uint32_t length = m_Title.GetLen();
    m_CursorPos = length;
    m_SelectionAnchor = 0;
    m_SelectionEnd = length;
}

void CJEdit::PlayErrorSound() {
    CPlaySoundMessage error("Player Error.wav");
    CGamePlugInManager::Instance()->HandleMessage(&error);
}

// ---- Caret and selection ---------------------------------------------------------------------------

void CJEdit::SetCursorPos(unsigned int position, CChangeSelectedMode mode) {
    const uint32_t length = m_Title.GetLen();
    if (position > length)
        position = length;
    if (mode == kSelectWithShift)
        mode = ShiftIsDown() ? kExtendSelection : kCollapseSelection;
    m_CursorPos = position;
    m_SelectionEnd = position;
    if (mode == kCollapseSelection)
        m_SelectionAnchor = position;
}

uint32_t CJEdit::GetSelectionStart() const {
    return m_SelectionAnchor < m_SelectionEnd ? m_SelectionAnchor : m_SelectionEnd;
}

uint32_t CJEdit::GetSelectionStop() const {
    return m_SelectionAnchor < m_SelectionEnd ? m_SelectionEnd : m_SelectionAnchor;
}

CJString CJEdit::GetDisplayedText() const {
    if (!m_Password)
        return m_Title;
    return CJString((unsigned short)'*', m_Title.GetLen());
}

unsigned int CJEdit::CalculateCursorCharPos(int x) {
    CFont* const font = GetFont();
    if (x < 0 || x >= GetWidth() || !font)
        return 0;
    const int wanted = x + m_HScroll;
    const CJString shown = GetDisplayedText();
    const uint32_t length = shown.GetLen();
    // Widths only grow with n: the answer is the last n whose text ends
    // (less 2 pixels) before the pointer.
    int width = 0;
    unsigned int answer = 0;
    for (uint32_t n = 1; n <= length; ++n) {
        width += int(font->GetWidth(static_cast<unsigned int>(shown[n - 1])));
        if (width - 2 >= wanted)
            break;
        answer = n;
    }
    return answer;
}

void CJEdit::FixHScroll(int caretLeft, int caretRight, int visibleWidth, int textWidth) {
    const int widest = textWidth > caretRight ? textWidth : caretRight;
    if (m_HScroll != 0 && widest - m_HScroll < visibleWidth)
        m_HScroll = widest - visibleWidth;              // no gap after the text
    if (caretLeft < m_HScroll)
        m_HScroll = caretLeft;
    if (caretRight - m_HScroll >= visibleWidth)
        m_HScroll = caretRight - visibleWidth + 1;
    if (textWidth < visibleWidth)
        m_HScroll = 0;
}

void CJEdit::SetTitle(const CJString& text) {
    m_HScroll = 0;
    CJWindow::SetTitle(text);
    const uint32_t length = m_Title.GetLen();
    m_CursorPos = length;
    m_SelectionAnchor = 0;
    m_SelectionEnd = length;
}

void CJEdit::ActiveMessage(unsigned int active) {
    if (active) {
        const uint32_t length = m_Title.GetLen();
        m_CursorPos = length;
        m_SelectionAnchor = 0;
        m_SelectionEnd = length;
    }
    CJWindow::ActiveMessage(active);
}

// ---- Validation -----------------------------------------------------------------------------------

bool CJEdit::IsValid(const CJString& text) {
    if ((m_MinValue == 0.0f && m_MaxValue == 0.0f) || text.IsEmpty())
        return true;
    const float value = text.Atof();
    if (value >= m_MinValue && value <= m_MaxValue)
        return true;
    PlayErrorSound();
    return false;
}

bool CJEdit::ValidateCurrentValue(const CJString& previous) {
    if (IsValid(m_Title))
        return true;
    SetTitle(previous);
    return false;
}

bool CJEdit::FinishChange(const CJString& previous) {
    if (ValidateCurrentValue(previous))
        NotifyParent(kNotifyValueChanged);
    return true;
}

// ---- Keys -----------------------------------------------------------------------------------------

bool CJEdit::KeyDown(unsigned int key) {
    if (key >= 32)
        return EnterCharacter(key);

    const CJString previous = m_Title;
    const uint32_t length = m_Title.GetLen();
    switch (key) {
    case kKeyHome:
        SetCursorPos(0, kSelectWithShift);
        return true;
    case kKeyEnd:
        SetCursorPos(length, kSelectWithShift);
        return true;
    case kKeyLeft:
        SetCursorPos(m_CursorPos > 0 ? m_CursorPos - 1 : 0, kSelectWithShift);
        return true;
    case kKeyRight:
        SetCursorPos(m_CursorPos < length ? m_CursorPos + 1 : length, kSelectWithShift);
        return true;
    case kKeyPageUp:
        for (unsigned int i = 0; i < kPageCharacters; ++i)
            KeyDown(kKeyLeft);
        return true;
    case kKeyPageDown:
        for (unsigned int i = 0; i < kPageCharacters; ++i)
            KeyDown(kKeyRight);
        return true;
    case kKeyBackspace:
        if (m_CursorPos == 0)
            return true;
        if (!HasSelection())
            SetCursorPos(m_CursorPos - 1, kSelectWithShift);
        DeleteSelectionOrNext(false);
        return FinishChange(previous);
    case kKeyDelete:
        if (ShiftIsDown() && m_ClipboardSupport) {
            Cut(kClipboardPerform);                     // nothing selected: nothing cut
            return true;
        }
        DeleteSelectionOrNext(false);
        return FinishChange(previous);
    case kKeyInsert:
        // The Insert-key forms of paste and copy act on this edit's own text,
        // whatever other window would take a clipboard request.
        if (ShiftIsDown()) {
            if (m_Editable && !m_ClipboardSupport)
                return false;
            if (m_Editable)
                Paste(kClipboardPerform);
            return true;
        }
        if (ControlIsDown()) {
            if (!m_ClipboardSupport)
                return false;
            Copy(kClipboardPerform);
            return true;
        }
        m_InsertMode = m_InsertMode ? 0 : 1;
        return true;
    default:
        return false;                                   // Up, Down, Tab, Enter and the rest go to the parent
    }
}

bool CJEdit::TakesKeyBeforeHotKeys(unsigned int key) {
    if (key == kKeyInsert)
        return m_ClipboardSupport && (ShiftIsDown() || ControlIsDown());
    if (key == kKeyDelete)
        return m_ClipboardSupport && ShiftIsDown();
    if (!CKeyboard::CommandKeyIsDown())
        return false;
    switch (key) {
    case 'A': case 'a':
        return true;
    case 'C': case 'c': case 'X': case 'x': case 'V': case 'v':
        return m_ClipboardSupport != 0;
    default:
        return false;
    }
}

bool CJEdit::EnterCharacter(unsigned int key) {
    // Taken whether or not there is anything to copy or paste: the keys are
    // this edit's while it has the focus. A read-only text is still selected
    // and copied; cut and paste leave it as it is.
    if (CKeyboard::CommandKeyIsDown() && TakesKeyBeforeHotKeys(key)) {
        switch (key) {
        case 'A': case 'a':
            SetCursorPos(0, kCollapseSelection);
            SetCursorPos(m_Title.GetLen(), kExtendSelection);
            break;
        case 'C': case 'c':     Copy(kClipboardPerform);    break;
        case 'X': case 'x':     Cut(kClipboardPerform);     break;
        default:                Paste(kClipboardPerform);   break;
        }
        return true;
    }
    if (!m_Editable)
        return true;
    if (m_UpperCaseOnly && key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    if (m_NotAllowedCharacters.FindCharacter(key) >= 0 || (m_NumbersOnly && !IsNumberCharacter(key))) {
        PlayErrorSound();
        return false;
    }

    const CJString previous = m_Title;
    const uint32_t length = m_Title.GetLen();
    if (HasSelection()) {
        const uint32_t start = GetSelectionStart();
        m_Title.RemovePartOfString(start, GetSelectionStop() - start);
        m_Title.InsertCharacter(start, (unsigned short)key);
        SetCursorPos(start + 1, kCollapseSelection);
    } else if (!m_InsertMode && m_CursorPos < length) {
        m_Title.SetCharacter(m_CursorPos, (unsigned short)key);
        SetCursorPos(m_CursorPos + 1, kCollapseSelection);
    } else if (m_MaxLength != 0 && length >= m_MaxLength) {
        PlayErrorSound();
    } else {
        m_Title.InsertCharacter(m_CursorPos, (unsigned short)key);
        SetCursorPos(m_CursorPos + 1, kCollapseSelection);
    }
    return FinishChange(previous);
}

// ---- Clipboard and changes ------------------------------------------------------------------------

void CJEdit::DeleteSelectionOrNext(bool notify) {
    if (HasSelection()) {
        const uint32_t start = GetSelectionStart();
        if (m_Editable)
            m_Title.RemovePartOfString(start, GetSelectionStop() - start);
        SetCursorPos(start, kCollapseSelection);
        if (notify)
            NotifyParent(kNotifyValueChanged);
    } else if (m_CursorPos < m_Title.GetLen() && m_Editable) {
        m_Title.RemovePartOfString(m_CursorPos, 1);
        if (notify)
            NotifyParent(kNotifyValueChanged);
    }
}

bool CJEdit::Delete(CClipboardQueryType query) {
    if (query == kClipboardPerform)
        DeleteSelectionOrNext(true);
    return true;
}

bool CJEdit::Copy(CClipboardQueryType query) {
    if (!m_ClipboardSupport || !HasSelection())
        return false;
    if (query != kClipboardPerform)
        return true;
    const uint32_t start = GetSelectionStart();
    CClipboard::Instance()->SetText(m_Title.Mid(start, GetSelectionStop() - start));
    return true;
}

bool CJEdit::Cut(CClipboardQueryType query) {
    if (!m_ClipboardSupport || !Copy(query))
        return false;
    if (query == kClipboardPerform)
        Delete(kClipboardPerform);
    return true;
}

bool CJEdit::Paste(CClipboardQueryType query) {
    if (!m_ClipboardSupport)
        return false;
    CJString text;
    if (!CClipboard::Instance()->GetText(&text) || text.IsEmpty())
        return false;
    if (query != kClipboardPerform)
        return true;
    InsertString(text);
    return true;
}

void CJEdit::InsertString(const CJString& text) {
    const CJString previous = m_Title;
    if (!m_Editable)
        return;
    CJString copy = text;
    copy.ConvertToASCII();
    if (m_UpperCaseOnly)
        copy.ToUpper();

    // The refused characters go, with one error sound for the whole paste.
    bool sounded = false;
    const uint32_t pasted = copy.GetLen();
    char* const kept = copy.GetBuffer(pasted);
    uint32_t count = 0;
    for (uint32_t i = 0; i < pasted; ++i) {
        const unsigned int c = static_cast<unsigned char>(kept[i]);
        if (m_NotAllowedCharacters.FindCharacter(c) >= 0 || (m_NumbersOnly && !IsNumberCharacter(c))) {
            if (!sounded)
                PlayErrorSound();
            sounded = true;
            continue;
        }
        kept[count++] = char(c);
    }
    copy.ReleaseBuffer(count);

    const uint32_t length = m_Title.GetLen();
    const uint32_t selected = GetSelectionStop() - GetSelectionStart();
    if (m_MaxLength != 0 && length - selected + count > m_MaxLength) {
        // Also over a selection: a paste never makes the text longer than allowed.
        if (!sounded)
            PlayErrorSound();
    } else if (HasSelection()) {
        DeleteSelectionOrNext(false);
        m_Title.InsertString(m_CursorPos, copy);
        SetCursorPos(m_CursorPos + count, kCollapseSelection);
    } else if (!m_InsertMode && m_CursorPos < length) {
        // Overwrite mode in the middle of the text takes no paste.
    } else if (length == 0) {
        m_Title = copy;
    } else {
        m_Title.InsertString(m_CursorPos, copy);
        SetCursorPos(m_CursorPos + count, kCollapseSelection);
    }
    FinishChange(previous);
}

void CJEdit::InsertAtCursor(const CJString& text) {
    const uint32_t length = text.GetLen();
    for (uint32_t i = 0; i < length; ++i)
        KeyDown(text[i]);
}

void CJEdit::ReplaceSelection(const CJString& text) {
    Delete(kClipboardPerform);
    InsertAtCursor(text);
}

// ---- Mouse ----------------------------------------------------------------------------------------

bool CJEdit::MouseDown(CMouseButtonNumber button, CPoint* position) {
    if (button != kMouseButtonLeft)
        return false;
    CJWindow::MouseDown(button, position);
    SetCursorPos(CalculateCursorCharPos(position->x - m_ScreenRect.left), kSelectWithShift);
    return true;
}

bool CJEdit::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    if (!(buttons & (1u << kMouseButtonLeft)))
        return CJWindow::MouseDragged(position, delta, buttons, cursor);
    SetCursorPos(CalculateCursorCharPos(position->x - m_ScreenRect.left), kExtendSelection);
    return true;
}

CSequence* CJEdit::GetMouseCursor(const CPoint* position) {
    return m_Enabled ? GetStandardCursor(kCursorText) : CJWindow::GetMouseCursor(position);
}

// ---- Drawing --------------------------------------------------------------------------------------

void CJEdit::Draw(COffsetClippedProxyFrame* frame) {
    bool enabled = true;
    for (const CJWindow* window = this; window; window = window->GetParent())
        enabled = enabled && window->IsEnabled();
    // The disabled look for this drawing only: the opacities found are put back.
    const CBlitOpacityScope trans(&BlitTrans, 0.4f, !enabled);
    const CBlitOpacityScope blackBias(&BlackBiasBlit, 0.6f, !enabled);

    CFont* const font = GetFont();
    if (m_DrawBorder) {
        const CRect whole(0, 0, GetWidth(), GetHeight());
        Box3DShade(font, frame, &whole, m_HighlightColor, m_ShadowColor, kShadeSunk, 15, kShadeStrong);
    }
    CRect clip;
    if (!DeflateClipRect(1, 1, &clip, frame))
        return;

    if (font) {
        const CJString shown = GetDisplayedText();
        const uint32_t length = shown.GetLen();
        auto widthOf = [font, &shown](uint32_t i) { return int(font->GetWidth(static_cast<unsigned int>(shown[i]))); };

        // One walk gives the text's width and where the caret and the
        // selection's ends stand: a long text is measured once a drawing.
        const uint32_t caret = m_CursorPos < length ? m_CursorPos : length;
        const uint32_t selectionStart = GetSelectionStart(), selectionStop = GetSelectionStop();
        int textWidth = 0, caretX = -1, startX = -1, stopX = -1;
        for (uint32_t i = 0; i < length; ++i) {
            if (i == caret)
                caretX = textWidth;
            if (i == selectionStart)
                startX = textWidth;
            if (i == selectionStop)
                stopX = textWidth;
            textWidth += widthOf(i);
        }
        caretX = caretX < 0 ? textWidth : caretX;
        startX = startX < 0 ? textWidth : startX;
        stopX = stopX < 0 ? textWidth : stopX;

        // The scroll follows the caret before anything is placed, so text and
        // caret agree in every frame.
        const bool showCaret = enabled && m_Active && m_ShowCaretAndSelection;
        const bool block = !m_InsertMode && caret < length;
        const int caretWidth = block ? widthOf(caret) : 1;
        if (showCaret)
            FixHScroll(caretX, caretX + caretWidth, clip.Width(), textWidth);

        if (showCaret && HasSelection()) {
            const CRect selection(clip.left + startX - m_HScroll, clip.top, clip.left + stopX - m_HScroll, clip.bottom);
            frame->FillBox(&selection, m_SelectColor);
        }

        // Only the characters that reach the clip are printed, found from the
        // caret, which the scroll keeps in view.
        uint32_t first = showCaret ? caret : 0;
        int x = showCaret ? caretX : 0;                 // text coordinates
        while (first > 0 && x > m_HScroll)
            x -= widthOf(--first);
        while (first < length && x + widthOf(first) <= m_HScroll)
            x += widthOf(first++);
        uint32_t last = first;
        for (int end = x; last < length && end < m_HScroll + clip.Width(); ++last)
            end += widthOf(last);
        if (last > first)
            font->Print(frame, clip.left + x - m_HScroll, clip.top + GetSpaceAroundText(),
                        shown.Mid(first, last - first));

        if (showCaret && (GetSystemTickCount() & kCaretBlinkBit)) {
            const int left = clip.left + caretX - m_HScroll;
            const CRect caretBox(left, clip.top, left + caretWidth, clip.bottom);
            frame->FillBox(&caretBox, m_HighlightColor);
        }
    }
    CJWindow::Draw(frame);
}
