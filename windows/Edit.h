#pragma once
// The single-line text field: player, file and round-set names, numbers of
// the spin control, text properties of the object editor. Its text is the
// window title ('&' kept as typed). It shows a caret and a selection, scrolls
// sideways to keep the caret in view, takes typed characters and the editing
// keys, cuts, copies and pastes through the system clipboard, filters what is
// entered (numbers only, refused characters, capitals, a maximum length),
// holds a numeric range, can show stars instead of its text, and tells its
// parent of every change (kNotifyValueChanged). One insert/overwrite mode is
// shared by every edit of the program; Insert toggles it.
//
// Refused entries play "Player Error.wav" through the game plug-ins. A change
// that leaves the text outside the range is undone, with that sound, and the
// parent hears nothing of it.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "windows/JWindow.h"

class CFont;

// Where each character of an edit's shown text starts, kept from one drawing
// to the next so a frame costs what it shows, not the whole text: a change
// measures again only the characters between the unchanged start and the
// unchanged end of the text, and another font (or glyphs made again) measures
// the whole text once.
class CJEditCharacterPositions {
public:
                            CJEditCharacterPositions();

    // Brought up to date with text in font; stars: every character shown as '*'.
    void                    Update(CFont* font, const CJString& text, bool stars);
    void                    Forget();                   // measured again in full on the next update
    uint32_t                GetCount() const            { return m_Characters.GetCount(); }
    int32_t                 GetX(uint32_t i) const      { return m_X[i]; }    // left edge; [count] is the width
    int32_t                 GetCharacterWidth(uint32_t i) const { return m_X[i + 1] - m_X[i]; }
    uint32_t                FirstEndingAfter(int32_t x) const;   // the first character whose right edge is past x
    uint32_t                FirstStartingAtOrAfter(uint32_t from, int32_t x) const;  // from 'from' on
    uint32_t                GetMeasuredCount() const    { return m_Measured; }   // characters measured so far

private:
    template <class TUnit>
    void                    Compare(const TUnit* units, uint32_t length, bool stars, CFont* font);

    CArrayPOD<uint16_t>     m_Characters;               // the text measured
    CArrayPOD<int32_t>      m_X;                        // count + 1 left edges, from 0
    CJString                m_Text;                     // shares the measured text's block
    const CFont*            m_pFont;
    uint32_t                m_FontGeneration;
    bool                    m_Stars;
    uint32_t                m_Measured;
};

// SetCursorPos: how the caret move treats the selection.
enum CChangeSelectedMode : uint32_t {
    kSelectWithShift    = 0,                            // kExtendSelection while a shift key is down, else kCollapse
    kCollapseSelection  = 1,                            // caret, anchor and end at the position
    kExtendSelection    = 2                             // caret and end move, the anchor stays
};

class CJEdit : public CJWindow {
public:
    explicit                CJEdit(const CJWindow* parent);
                            CJEdit(const CJWindow* parent, const CJString& text);
                            ~CJEdit() override;

    using CJWindow::SetTitle;

    // ---- Overrides of the window ----------------------------------------------------------------
    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;  // caret under the pointer
    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;   // left: extends the selection
    bool                    KeyDown(unsigned int key) override;
    bool                    TakesKeyBeforeHotKeys(unsigned int key) override;  // select all, the clipboard keys
    void                    ActiveMessage(unsigned int active) override;    // activation selects the whole text
    bool                    Cut(CClipboardQueryType query) override;
    bool                    Copy(CClipboardQueryType query) override;
    bool                    Paste(CClipboardQueryType query) override;
    bool                    Delete(CClipboardQueryType query) override;
    void                    SetTitle(const CJString& text) override;   // scroll 0, whole text selected
    CSequence*              GetMouseCursor(const CPoint* position) override;    // the text cursor while enabled

    // True when the text may stand: no range (0 and 0), empty, or its value
    // within the range; otherwise the error sound and false.
    virtual bool            IsValid(const CJString& text);

    // ---- Caret, selection, scrolling --------------------------------------------------------------
    void                    SetCursorPos(unsigned int position, CChangeSelectedMode mode);
    uint32_t                GetCursorPos() const                { return m_CursorPos; }
    uint32_t                GetSelectionAnchor() const          { return m_SelectionAnchor; }
    uint32_t                GetSelectionEnd() const             { return m_SelectionEnd; }
    uint32_t                GetSelectionStart() const;          // the lower end
    uint32_t                GetSelectionStop() const;           // the upper end
    bool                    HasSelection() const                { return m_SelectionAnchor != m_SelectionEnd; }
    int32_t                 GetHScroll() const                  { return m_HScroll; }
    CJString                GetDisplayedText() const;           // the text, or one '*' a character
    unsigned int            CalculateCursorCharPos(int x);      // local x; 0 outside the window
    const CJEditCharacterPositions& GetCharacterPositions() const { return m_Positions; }
    void                    FixHScroll(int caretLeft, int caretRight, int visibleWidth, int textWidth);

    // ---- Changes ----------------------------------------------------------------------------------
    bool                    ValidateCurrentValue(const CJString& previous);    // false: the text put back
    void                    InsertString(const CJString& text);                // a paste: filtered, one sound at most
    void                    InsertAtCursor(const CJString& text);              // each character typed
    void                    ReplaceSelection(const CJString& text);

    // ---- Options ----------------------------------------------------------------------------------
    void                    SetNotAllowedCharacters(const char* characters)   { m_NotAllowedCharacters = characters; }
    void                    SetIsEditable(bool editable)        { m_Editable = editable ? 1 : 0; }
    bool                    GetIsEditable() const               { return m_Editable != 0; }
    void                    SetClipboardSupportEnabled(bool on) { m_ClipboardSupport = on ? 1 : 0; }
    void                    SetNumbersOnly(bool on)             { m_NumbersOnly = on ? 1 : 0; }
    void                    SetMaxLength(unsigned int length)   { m_MaxLength = uint8_t(length > 255 ? 255 : length); }
    void                    SetRange(float minValue, float maxValue)    { m_MinValue = minValue; m_MaxValue = maxValue; }
    void                    SetUpperCaseOnly(bool on)           { m_UpperCaseOnly = on ? 1 : 0; }
    void                    SetShowCaretAndSelection(bool on)   { m_ShowCaretAndSelection = on ? 1 : 0; }
    void                    SetDrawBorder(bool on)              { m_DrawBorder = on ? 1 : 0; }
    void                    SetPassword(bool on)                { m_Password = on ? 1 : 0; }

    // The mode of every edit: true insert, false overwrite.
    static bool             GetInsertMode()                     { return m_InsertMode != 0; }
    static void             SetInsertMode(bool insert)          { m_InsertMode = insert ? 1 : 0; }

    static void             PlayErrorSound();                   // "Player Error.wav" through the plug-ins

protected:
    void                    CommonConstructor(const CJString* text);
    bool                    EnterCharacter(unsigned int key);   // a typed character of 32 and above
    void                    DeleteSelectionOrNext(bool notify); // the removal of Delete(1)
    bool                    FinishChange(const CJString& previous);    // validation, then the notice
    static bool             IsNumberCharacter(unsigned int c)   { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }

    uint32_t                m_CursorPos;                // characters, 0 ... length
    uint32_t                m_SelectionAnchor;          // the fixed end
    uint32_t                m_SelectionEnd;             // the end that follows the caret
    int32_t                 m_HScroll;                  // pixels
    uint8_t                 m_NumbersOnly;              // '-', '.' and the digits only
    CJString                m_NotAllowedCharacters;
    uint8_t                 m_MaxLength;                // 0: unlimited
    float                   m_MinValue;                 // both 0: no range
    float                   m_MaxValue;
    uint32_t                m_UpperCaseOnly;
    uint32_t                m_ClipboardSupport;
    uint32_t                m_Editable;
    uint32_t                m_ShowCaretAndSelection;
    uint32_t                m_DrawBorder;
    uint32_t                m_Password;
    CJEditCharacterPositions m_Positions;               // of the shown text, kept between drawings

    static uint8_t          m_InsertMode;               // shared by every edit; 1 insert, 0 overwrite
};
