/*
 * Runs a single-line text field whose text is the window title. CJEditCharacterPositions keeps the
 * left edge of every shown character between drawings, so that after a change only the characters
 * between the unchanged start and end are measured again. CJEdit holds the caret, the selection
 * anchor and end, and a pixel scroll. Keys and the mouse move the caret through SetCursorPos.
 * Typing, pasting and deleting change m_Title; FinishChange then puts the previous text back if
 * the range refuses the new one, or else notifies the parent. Draw updates the positions, moves
 * the scroll to follow the caret, and paints the selection, the visible characters and a blinking
 * caret; the insert/overwrite mode is one static value shared by every edit.
 */
#include "windows/Edit.h"

#include <cstring>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "framework/Clipboard.h"
#include "framework/EngineMessages.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "foundation/Platform.h"
#include "objects/GamePlugIn.h"

// Starts in insert mode; the Insert key flips this one value for every edit at once.
uint8_t CJEdit::m_InsertMode = 1;

namespace {

enum : unsigned int {
    kLeftShiftScanCode = 42, kRightShiftScanCode = 54, kLeftControlScanCode = 29, kRightControlScanCode = 285
};
// Page Up and Page Down move the caret 20 characters. The caret shows while bit 256 of the tick
// count is set, so it turns on and off every 256 ticks.
enum : unsigned int { kPageCharacters = 20, kCaretBlinkBit = 256 };

// Either shift key counts; this decides whether kSelectWithShift extends or collapses the
// selection, and it enables Shift+Delete and Shift+Insert.
bool ShiftIsDown() {
    return CKeyboard::ModifierKeyIsDown(kLeftShiftScanCode) || CKeyboard::ModifierKeyIsDown(kRightShiftScanCode);
}

bool ControlIsDown() {
    return CKeyboard::ModifierKeyIsDown(kLeftControlScanCode) ||
           CKeyboard::ModifierKeyIsDown(kRightControlScanCode);
}


} // namespace

// ---- Kept character positions -----------------------------------------------------------------------

CJEditCharacterPositions::CJEditCharacterPositions()
    : m_pFont(nullptr), m_FontGeneration(0), m_Stars(false), m_Measured(0) {
    // m_X always holds one more edge than there are characters; this leading 0 is the left edge of
    // character 0 and the width of an empty text.
    m_X.Add(0);
}

// Keeps the leading 0 edge and clears the font, so the next Update sees a new font and measures
// the whole text; m_Measured is not reset.
void CJEditCharacterPositions::Forget() {
    m_Characters.SetNumItems(0);
    m_X.SetNumItems(1);
    m_Text.Empty();
    m_pFont = nullptr;
}

// font must not be null, because its generation is read on every path. A change of font, glyph
// generation or star mode drops the cache, and Compare then measures against an empty one.
void CJEditCharacterPositions::Update(CFont* font, const CJString& text, bool stars) {
    if (font != m_pFont || font->GetGlyphGeneration() != m_FontGeneration || stars != m_Stars) {
        Forget();
        m_pFont = font;
        m_Stars = stars;
    } else if (text.UsesSameBufferAs(m_Text)) {
        return;                                         // a changed text never shares the block it was copied from
    }
    // Keeping a copy that shares the text's block is what lets the next call's UsesSameBufferAs
    // test skip an unchanged text.
    m_Text = text;
    // Byte text is read as unsigned char so that codes above 127 widen to 16-bit values rather
    // than negative ones.
    if (text.IsUnicode())
        Compare(text.GetUnicodePtr(), text.GetLen(), stars, font);
    else
        Compare(reinterpret_cast<const unsigned char*>(text.GetCharPtr()), text.GetLen(), stars, font);
    // Read after measuring: a font that makes its glyphs on first use may have begun a generation.
    m_FontGeneration = font->GetGlyphGeneration();
}

template <class TUnit>
void CJEditCharacterPositions::Compare(const TUnit* units, uint32_t length, bool stars, CFont* font) {
    // The value both stored and measured: '*' in star mode, otherwise the code unit widened to 16
    // bits.
    auto unit = [units, stars](uint32_t i) { return stars ? uint16_t('*') : uint16_t(units[i]); };
    const uint32_t old = m_Characters.GetCount();
    // Neither the prefix nor the suffix can be longer than the shorter of the two texts.
    const uint32_t common = old < length ? old : length;
    const uint16_t* const kept = m_Characters.GetItems();
    // The unchanged start and end, found a block of 16 at a time (a block's
    // test has no early way out, so it runs in vector lanes), then one by one.
    uint32_t head = 0;
    if (stars) {
        head = common;                                  // every character is a star
    } else {
        // Stops at the first block of 16 that holds a difference; the loop below then finds the
        // exact character within that block.
        for (; head + 16 <= common; head += 16) {
            uint32_t differ = 0;
            for (uint32_t k = 0; k < 16; ++k)
                differ |= uint32_t(kept[head + k]) ^ uint32_t(units[head + k]);
            if (differ)
                break;
        }
        while (head < common && kept[head] == unit(head))
            ++head;
    }
    // Same characters in a new block: the edges are still right, so the arrays are left alone.
    if (head == old && head == length)
        return;
    uint32_t tail = 0;
    // Limiting the suffix to what the prefix left over keeps the two from overlapping. Example:
    // "aa" becomes "aaa" gives head 2 and tailRoom 0, so only the third 'a' is measured.
    const uint32_t tailRoom = common - head;
    if (!stars)
        for (; tail + 16 <= tailRoom; tail += 16) {
            uint32_t differ = 0;
            for (uint32_t k = 0; k < 16; ++k)
                differ |= uint32_t(kept[old - 16 - tail + k]) ^ uint32_t(units[length - 16 - tail + k]);
            if (differ)
                break;
        }
    while (tail < tailRoom && kept[old - 1 - tail] == unit(length - 1 - tail))
        ++tail;

    // Characters [head, old - tail) give way to [head, length - tail); the
    // unchanged end moves along, its edges shifted by the width's change.
    const uint32_t tailFrom = old - tail, tailTo = length - tail;
    // Grows before the moves so the suffix has room to shift right; a shrink waits until after
    // them (below) so the moves read from the old items.
    if (length > old) {
        m_Characters.GrowToFit(length);
        m_Characters.SetNumItems(length);
        m_X.GrowToFit(length + 1);
        m_X.SetNumItems(length + 1);
    }
    uint16_t* const characters = m_Characters.GetItems();
    int32_t* const x = m_X.GetItems();
    // The suffix's old starting edge is read before the moves, because a move to the left can
    // overwrite x[tailFrom].
    const int32_t oldBase = x[tailFrom];
    memmove(characters + tailTo, characters + tailFrom, tail * sizeof(uint16_t));
    // Only the suffix's right edges move; its left edge x[tailTo] is written by the loop below, or
    // it is x[head] itself when nothing is measured.
    memmove(x + tailTo + 1, x + tailFrom + 1, tail * sizeof(int32_t));
    // Measuring starts from the prefix's right edge, which stays where it is.
    int32_t edge = x[head];
    for (uint32_t i = head; i < tailTo; ++i) {
        characters[i] = unit(i);
        edge += int32_t(font->GetWidth(static_cast<unsigned int>(characters[i])));
        x[i + 1] = edge;
    }
    // A running total, never reset, of characters measured, read back through GetMeasuredCount.
    m_Measured += tailTo - head;
    // A replacement as wide as what it replaced gives shift 0 and leaves the moved edges as they
    // are.
    if (const int32_t shift = edge - oldBase)
        for (uint32_t i = tailTo + 1; i <= length; ++i)
            x[i] += shift;
    if (length < old) {
        m_Characters.SetNumItems(length);
        m_X.SetNumItems(length + 1);
    }
}

// Binary search over right edges that relies on the edges never going down; returns count when no
// character ends past x. Example: edges 0,5,12,20 and x 5 give 1, since character 0 ends exactly
// at 5.
uint32_t CJEditCharacterPositions::FirstEndingAfter(int32_t x) const {
    uint32_t low = 0, high = GetCount();                // the answer lies in [low, high]
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (m_X[middle + 1] > x)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Lowest index i from 'from' on with m_X[i] >= x; it can return count + 1, so callers clamp it or
// subtract from it. Example: edges 0,5,12,20, from 1, x 14 give 3.
uint32_t CJEditCharacterPositions::FirstStartingAtOrAfter(uint32_t from, int32_t x) const {
    uint32_t low = from, high = GetCount() + 1;         // count + 1: no edge reaches x
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (m_X[middle] >= x)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// ---- The edit -----------------------------------------------------------------------------------------

CJEdit::CJEdit(const CJWindow* parent) : CJWindow(parent) {
    // Both constructors share CommonConstructor; only the text form sets the title again.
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

    // Only an edit made with zero width is sized. The width is the text's width plus the margin,
    // one pixel, and the width of twelve X (empty text) or four X; the height is the font's line
    // height plus a margin above and below plus 2.
    if (GetWidth() == 0)
        if (CFont* font = GetFont()) {
            const int space = GetSpaceAroundText();
            const bool empty = m_Title.IsEmpty();
            const int width = int(font->GetWidth(m_Title)) + space + 1 +
                              int(font->GetWidth(empty ? "XXXXXXXXXXXX" : "XXXX"));
            const int height = font->GetHeightBetweenBottomAndTopLine() + 2 * space + 2;
            SetSize(width, height);
        }

    // A new edit starts with the caret at the end and the whole text selected, as after SetTitle
    // and on activation.
    const uint32_t length = m_Title.GetLen();
    m_CursorPos = length;
    m_SelectionAnchor = 0;
    m_SelectionEnd = length;
}

// The sound is handed to the plug-in manager as a message; the edit does not play it itself.
void CJEdit::PlayErrorSound() {
    CPlaySoundMessage error("Player Error.wav");
    CGamePlugInManager::Instance()->HandleMessage(&error);
}

// ---- Caret and selection ---------------------------------------------------------------------------

void CJEdit::SetCursorPos(unsigned int position, CChangeSelectedMode mode) {
    // A position past the end is pinned to the length, so callers such as the Page Down loop may
    // overshoot.
    const uint32_t length = m_Title.GetLen();
    if (position > length)
        position = length;
    if (mode == kSelectWithShift)
        mode = ShiftIsDown() ? kExtendSelection : kCollapseSelection;
    m_CursorPos = position;
    // The end always follows the caret, and only a collapse moves the anchor. Example: anchor 2,
    // then extend to 5 gives [2,5); extend to 0 gives [0,2).
    m_SelectionEnd = position;
    if (mode == kCollapseSelection)
        m_SelectionAnchor = position;
}

// The anchor lies after the end when the selection was made leftward; start and stop put the two
// in order.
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
    // Window x plus the scroll gives x within the text.
    const int wanted = x + m_HScroll;
    // Brought up to date here because the title may have changed since the last drawing.
    m_Positions.Update(font, m_Title, m_Password != 0);
    // Edges only grow with n: the answer is the last n whose text ends (less
    // 2 pixels) before the pointer.
    return m_Positions.FirstStartingAtOrAfter(1, wanted + 2) - 1;
}

// The steps run in order. First a gap after the text is closed, then the caret's left edge and
// then its right edge are brought into view, and a text narrower than the view is never scrolled.
// Example: view 100, text 300, scroll 250, caret 310..311: the first step gives 211 and the
// right-edge step gives 212.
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
    // The scroll is reset before the base stores the text; the positions cache sees the new text
    // through its buffer test.
    m_HScroll = 0;
    CJWindow::SetTitle(text);
    const uint32_t length = m_Title.GetLen();
    m_CursorPos = length;
    m_SelectionAnchor = 0;
    m_SelectionEnd = length;
}

void CJEdit::ActiveMessage(unsigned int active) {
    // Only activation selects; on deactivation the caret and selection stay as they were.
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
    // Both bounds 0 turn the range off, and an empty text always passes, so a ranged field can be
    // cleared.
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
    // Putting the text back through SetTitle also resets the scroll, moves the caret to the end
    // and selects everything.
    SetTitle(previous);
    return false;
}

// Always true, so the key counts as taken even when the change was undone. The parent is told
// whenever the text stands, without comparing it to previous.
bool CJEdit::FinishChange(const CJString& previous) {
    if (ValidateCurrentValue(previous))
        NotifyParent(kNotifyValueChanged);
    return true;
}

// ---- Keys -----------------------------------------------------------------------------------------

bool CJEdit::KeyDown(unsigned int key) {
    // Codes 32 and above are characters; lower codes are editing keys.
    if (key >= 32)
        return EnterCharacter(key);

    // The snapshot FinishChange puts back if the range refuses the result.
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
        // Twenty Left presses through KeyDown, each reading the shift keys, so Shift+Page Up
        // extends the selection.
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
        // Without a selection, either a collapse to one place left followed by deleting the next
        // character, or with shift a one-character selection, removes the character before the
        // caret.
        if (!HasSelection())
            SetCursorPos(m_CursorPos - 1, kSelectWithShift);
        DeleteSelectionOrNext(false);
        return FinishChange(previous);
    case kKeyDelete:
        // Shift+Delete cuts when clipboard support is on; otherwise it is an ordinary delete.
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
            // An editable edit without clipboard support lets Shift+Insert go on to others; a
            // read-only edit takes the key and does nothing.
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
        // Flips the shared static, so every edit changes mode.
        m_InsertMode = m_InsertMode ? 0 : 1;
        return true;
    default:
        return false;                                   // Up, Down, Tab, Enter and the rest go to the parent
    }
}

// Claims Shift/Ctrl+Insert and Shift+Delete only with clipboard support. With the command key
// down, A is always claimed, and C, X and V only with clipboard support.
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
        // Only V or v can reach here, since TakesKeyBeforeHotKeys claims nothing else.
        default:                Paste(kClipboardPerform);   break;
        }
        return true;
    }
    // A read-only edit swallows typed characters without changing anything.
    if (!m_Editable)
        return true;
    // 'a' - 'A' is 32, so 'q' becomes 'Q'.
    if (m_UpperCaseOnly && key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    // A refused character plays the sound and returns false, with no change and no notice to the
    // parent.
    if (m_NotAllowedCharacters.FindCharacter(key) >= 0 || (m_NumbersOnly && !IsNumberCharacter(key))) {
        PlayErrorSound();
        return false;
    }

    const CJString previous = m_Title;
    const uint32_t length = m_Title.GetLen();
    // Four cases in order: one character replaces the selection; in overwrite mode it replaces the
    // character at the caret, with the length unchanged; at the maximum length it is refused;
    // otherwise it is inserted. Example: max 3, "abc", insert mode at the end plays the sound.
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
    // Removal happens only in editable edits, but the caret always collapses to the selection
    // start.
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
    // Always true, so a delete request is always offered; only a perform changes the text.
    if (query == kClipboardPerform)
        DeleteSelectionOrNext(true);
    return true;
}

bool CJEdit::Copy(CClipboardQueryType query) {
    // Any other query is only an availability test: true with clipboard support and a selection.
    if (!m_ClipboardSupport || !HasSelection())
        return false;
    if (query != kClipboardPerform)
        return true;
    const uint32_t start = GetSelectionStart();
    CClipboard::Instance()->SetText(m_Title.Mid(start, GetSelectionStop() - start));
    return true;
}

bool CJEdit::Cut(CClipboardQueryType query) {
    // Copy doubles as the availability test. In a read-only edit the perform copies the text and
    // collapses the selection but removes nothing.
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
    // Even a query reads the clipboard; an empty text there makes paste unavailable.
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
    // After ASCII conversion every character is one byte, which the filter loop relies on when it
    // reads the buffer as chars.
    copy.ConvertToASCII();
    if (m_UpperCaseOnly)
        copy.ToUpper();

    // The refused characters go, with one error sound for the whole paste.
    bool sounded = false;
    const uint32_t pasted = copy.GetLen();
    char* const kept = copy.GetBuffer(pasted);
    uint32_t count = 0;
    // Compacts in place: count never exceeds i, so writes never overtake reads. Example: numbers
    // only, "1a2" becomes "12" with one sound.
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
    // Sets the length to the characters kept.
    copy.ReleaseBuffer(count);

    const uint32_t length = m_Title.GetLen();
    const uint32_t selected = GetSelectionStop() - GetSelectionStart();
    // The length after the paste; selected is never more than length, so the subtraction cannot
    // wrap. Example: max 5, "abcd" with "bc" selected, pasting "xyz" gives 4 - 2 + 3 = 5, which is
    // allowed.
    if (m_MaxLength != 0 && length - selected + count > m_MaxLength) {
        // Also over a selection: a paste never makes the text longer than allowed.
        if (!sounded)
            PlayErrorSound();
    } else if (HasSelection()) {
        // Leaves the caret at the selection start, where the paste goes in.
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
    // Runs even when the paste was refused, so the parent may be told although nothing changed.
    FinishChange(previous);
}

// Each character goes through KeyDown as if typed: the same filters, maximum length, validation
// and one notice per character; codes below 32 act as editing keys.
void CJEdit::InsertAtCursor(const CJString& text) {
    const uint32_t length = text.GetLen();
    for (uint32_t i = 0; i < length; ++i)
        KeyDown(text[i]);
}

void CJEdit::ReplaceSelection(const CJString& text) {
    // Removes the selection (with a notice) before the characters are typed in its place.
    Delete(kClipboardPerform);
    InsertAtCursor(text);
}

// ---- Mouse ----------------------------------------------------------------------------------------

bool CJEdit::MouseDown(CMouseButtonNumber button, CPoint* position) {
    if (button != kMouseButtonLeft)
        return false;
    // The base handler runs first; the caret is then placed from x relative to the window's screen
    // rectangle.
    CJWindow::MouseDown(button, position);
    SetCursorPos(CalculateCursorCharPos(position->x - m_ScreenRect.left), kSelectWithShift);
    return true;
}

bool CJEdit::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    // Drags without the left button (bit kMouseButtonLeft of buttons) go to the base window.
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
    // Drawn as enabled only when this window and every ancestor are enabled.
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
    // With nothing left inside the border, the method returns before the base Draw runs.
    if (!DeflateClipRect(1, 1, &clip, frame))
        return;

    if (font) {
        m_Positions.Update(font, m_Title, m_Password != 0);
        const CJEditCharacterPositions& positions = m_Positions;
        const uint32_t length = positions.GetCount();
        // Clamps the index to the count, so caret or selection indices beyond the cached text read
        // the total width.
        auto edge = [&positions, length](uint32_t i) { return int(positions.GetX(i < length ? i : length)); };
        const uint32_t caret = m_CursorPos < length ? m_CursorPos : length;
        const int textWidth = edge(length), caretX = edge(caret);
        const int startX = edge(GetSelectionStart()), stopX = edge(GetSelectionStop());

        // The scroll follows the caret before anything is placed, so text and
        // caret agree in every frame.
        const bool showCaret = enabled && m_Active && m_ShowCaretAndSelection;
        // In overwrite mode over a character the caret is a block as wide as that character;
        // otherwise it is 1 pixel wide.
        const bool block = !m_InsertMode && caret < length;
        const int caretWidth = block ? int(positions.GetCharacterWidth(caret)) : 1;
        // The scroll moves only while the caret shows, so an inactive edit keeps its scroll.
        if (showCaret)
            FixHScroll(caretX, caretX + caretWidth, clip.Width(), textWidth);

        if (showCaret && HasSelection()) {
            // Text x minus the scroll, plus the clip's left edge, at the full clip height.
            const CRect selection(clip.left + startX - m_HScroll, clip.top, clip.left + stopX - m_HScroll, clip.bottom);
            frame->FillBox(&selection, m_SelectColor);
        }

        // Only the characters that reach the clip are printed.
        const uint32_t first = positions.FirstEndingAfter(m_HScroll);
        uint32_t last = positions.FirstStartingAtOrAfter(first, m_HScroll + clip.Width());
        // FirstStartingAtOrAfter may return count + 1.
        last = last < length ? last : length;
        if (last > first) {
            // In password mode as many stars as characters are printed, matching the star widths
            // the cache measured.
            const CJString shown = m_Password ? CJString((unsigned short)'*', last - first) : m_Title.Mid(first, last - first);
            font->Print(frame, clip.left + edge(first) - m_HScroll, clip.top + GetSpaceAroundText(), shown);
        }

        if (showCaret && (GetSystemTickCount() & kCaretBlinkBit)) {
            const int left = clip.left + caretX - m_HScroll;
            const CRect caretBox(left, clip.top, left + caretWidth, clip.bottom);
            frame->FillBox(&caretBox, m_HighlightColor);
        }
    }
    // The base window draws after the edit's own content.
    CJWindow::Draw(frame);
}
