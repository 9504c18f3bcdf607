// The edit control: its size and text, typing through the window test driver
// (selection with Shift, overwrite mode shared by every edit, the editing
// keys), the filters and the numeric range with their error sound, pastes
// and the command-key clipboard keys, the pointer, activation, the caret's
// blink and the disabled look, and its pictures under the shipped theme.

#include "windows/Edit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <set>

#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "framework/Clipboard.h"
#include "framework/Sequence.h"
#include "drawing/ScreenFrame.h"
#include "tests/common/GoldenPicture.h"
#include "tests/windows/RealWindowPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/windows/ControlFixture.h"
#include "windows/FrameWindow.h"
#include "windows/Slider.h"

namespace {

// An edit whose scroll a test can set.
class CTestEdit : public CJEdit {
public:
    // Both constructors only forward to CJEdit; the second hands the text over as a CJString, so a
    // case can build one from a C string.
    explicit CTestEdit(const CJWindow* parent) : CJEdit(parent) {}
    CTestEdit(const CJWindow* parent, const char* text) : CJEdit(parent, CJString(text)) {}
    // Writes the inherited scroll field directly and does nothing else, so a case can start from
    // any offset, such as one character's width in CalculateCursorCharPos or 150 pixels in
    // FixHScroll.
    void SetHScroll(int scroll) { m_HScroll = scroll; }
};

// The edit's text is its title; turning it into a std::string makes EXPECT_EQ compare characters,
// not pointers.
std::string Text(const CJEdit* edit) { return edit->GetTitleJ().GetCharPtr(); }

std::string ClipboardText() {
    CJString text;
    return CClipboard::Instance()->GetText(&text) ? text.GetCharPtr() : "<none>";
}

// Each test gets an edit dialog from ControlFixture, with the error sounds in m_Sounds and the
// value-changed notices in m_pDialog->m_Notices.
class EditControl : public ControlFixture {
protected:
    // Insert mode is one setting for every edit, so each test starts from insert mode whatever an
    // earlier test left.
    void SetUp() override {
        ControlFixture::SetUp();
        CJEdit::SetInsertMode(true);
    }
    // Puts insert mode back and empties the clipboard before the base teardown, so no later test
    // sees this one's mode or copied text.
    void TearDown() override {
        CJEdit::SetInsertMode(true);
        CClipboard::Instance()->SetText(CJString(""));
        ControlFixture::TearDown();
    }

    // The edit sits at (10, 10) in the dialog at (100, 100), which is why the drawing tests cut
    // the screen at (110, 110); Place also activates it, so the latest edit made here is the
    // active one.
    CJEdit* NewEdit(const char* text = "") {
        CJEdit* edit = new CJEdit(m_pDialog, CJString(text));
        return Place(edit, 10, 10);
    }
    // A capital letter goes out as its lower-case key ('A' is 65, plus 32 gives 97, 'a'), with the
    // character itself as the typed value, so the key matches what SDL reports while the text
    // keeps its case; a Tick after each letter delivers it before the next.
    void TypeText(const char* text) {
        for (const char* c = text; *c; ++c) {
            Type(SDLKey(*c >= 'A' && *c <= 'Z' ? *c + 32 : *c), uint16_t(*c));
            Tick();
        }
    }
    // The key carries no typed character, only its modifiers; Hold(KMOD_NONE) afterwards lets go
    // of Shift or Ctrl so they do not reach the next step.
    void TypeKey(SDLKey key, SDLMod mod = KMOD_NONE) {
        Type(key, 0, mod);
        Tick();
        Hold(KMOD_NONE);
    }
    // The control code is the letter's place in the alphabet: 'a' gives 1, 'v' gives 22 and 'x'
    // gives 24.
    void Command(char letter) {
        Type(SDLKey(letter), uint16_t(letter - 'a' + 1), KMOD_LCTRL);   // SDL types Ctrl+letter as a control code
        Tick();
        Hold(KMOD_NONE);
    }
    // The caret and selection as "caret anchor end".
    static std::string Caret(const CJEdit* edit) {
        // For example, "4 5 4" after Shift+Left from 5 means the caret is at 4 and the selection
        // runs from anchor 5 to end 4; the end follows the caret.
        return std::to_string(edit->GetCursorPos()) + " " + std::to_string(edit->GetSelectionAnchor()) + " " +
               std::to_string(edit->GetSelectionEnd());
    }
    // Caret, anchor and end all go to `at`, so nothing is left selected.
    static void Collapse(CJEdit* edit, unsigned int at) { edit->SetCursorPos(at, kCollapseSelection); }
};

// ---- Text and size ---------------------------------------------------------------------------------

TEST_F(EditControl, AnEditKeepsAmpersandsSizesItselfByItsTextAndSelectsItAll) {
    // Each case gets its own edit, built without Place, so nothing activates it or changes its
    // selection.
    struct Case {
        const char* text;
        const char* padding;                            // the room left for typing
    } const cases[] = {
        {"", "XXXXXXXXXXXX"},
        {"Tom & Jerry", "XXXX"},
        {"&Save", "XXXX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CJEdit* edit = new CJEdit(m_pDialog, CJString(c.text));
        CFont* font = edit->GetFont();
        ASSERT_NE(font, nullptr);
        const int space = edit->GetSpaceAroundText();
        EXPECT_EQ(Text(edit), c.text);
        // Index 255 and key 0 mean no hot key: an edit does not take '&' as a hot-key mark, not
        // even at the start of "&Save".
        EXPECT_EQ(edit->GetHotKeyIndex(), 255u);
        EXPECT_EQ(edit->GetHotKey(), 0);
        // The width is the text's width, the space around it, one pixel more, and room to type; an
        // empty edit is given 12 X's of room, and a text 4.
        EXPECT_EQ(edit->GetWidth(), int(font->GetWidth(c.text)) + space + 1 + int(font->GetWidth(c.padding)));
        EXPECT_EQ(edit->GetHeight(), font->GetHeightBetweenBottomAndTopLine() + 2 * space + 2);
        const unsigned length = unsigned(strlen(c.text));
        // A new edit starts with its whole text selected and the caret at the end: "Tom & Jerry"
        // has 11 characters, which gives "11 0 11".
        EXPECT_EQ(Caret(edit), std::to_string(length) + " 0 " + std::to_string(length));
        EXPECT_TRUE(edit->IsTargetable());

        // The collapse comes first, so the "3 0 3" below must come from SetTitle itself.
        edit->SetCursorPos(0, kCollapseSelection);
        edit->SetTitle(CJString("A&B"));                // a new text keeps its '&' and is selected whole
        EXPECT_EQ(Text(edit), "A&B");
        EXPECT_EQ(Caret(edit), "3 0 3");
        // The edit was never added with AddChild, so it is deleted directly instead of destroyed
        // through the dialog.
        delete edit;
    }
}

// ---- Typing through the driver ---------------------------------------------------------------------

TEST_F(EditControl, ShiftLeftSelectsTheLastLetterAndTypingReplacesIt) {
    // NewEdit's Place makes the edit active, so the driver's keys go to it.
    CJEdit* edit = NewEdit();
    ASSERT_TRUE(edit->IsActive());
    TypeText("hello");
    EXPECT_EQ(Text(edit), "hello");
    EXPECT_EQ(Caret(edit), "5 5 5");
    // Each accepted character sends one notice, carrying the text as it stands after that
    // character.
    EXPECT_EQ(m_pDialog->m_Notices, (std::vector<std::string>{"h", "he", "hel", "hell", "hello"}));

    TypeKey(SDLK_LEFT, KMOD_LSHIFT);
    // The anchor stays at 5 while the caret and the selection's end move to 4, which selects the
    // 'o'.
    EXPECT_EQ(Caret(edit), "4 5 4");
    EXPECT_EQ(Text(edit), "hello");
    EXPECT_EQ(m_pDialog->m_Notices.size(), 5u);         // moving the caret changes nothing

    TypeText("x");
    EXPECT_EQ(Text(edit), "hellx");
    // The typed 'x' replaced the selected 'o' and collapsed the selection after itself.
    EXPECT_EQ(Caret(edit), "5 5 5");
    EXPECT_EQ(m_pDialog->m_Notices.back(), "hellx");
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());
}

// "other" is placed first; "edit" is placed last and so is the active one.
TEST_F(EditControl, InsertSwitchesEveryEditToOverwriteWhichReplacesInTheMiddleAndAppendsAtTheEnd) {
    CJEdit* other = NewEdit("123");
    CJEdit* edit = NewEdit("abcdef");
    ASSERT_TRUE(edit->IsActive());
    // The caret sits between "ab" and "cdef", with nothing selected.
    Collapse(edit, 2);
    TypeKey(SDLK_INSERT);
    EXPECT_FALSE(CJEdit::GetInsertMode());
    TypeText("XY");
    // In overwrite mode "XY" replaced 'c' and 'd' one for one, so the caret moves to 4.
    EXPECT_EQ(Text(edit), "abXYef");
    EXPECT_EQ(Caret(edit), "4 4 4");
    TypeKey(SDLK_END);
    // At the end there is nothing to write over, so the 'Z' is added.
    TypeText("Z");
    EXPECT_EQ(Text(edit), "abXYefZ");

    // The other edit types over its text too: the mode is every edit's.
    m_pDialog->ActivateChild(other);
    // Activating the other edit selected its whole text; the collapse at 0 leaves a single caret
    // to type over the '1'.
    Collapse(other, 0);
    TypeText("9");
    // '9' replaced the '1', which shows the mode set from the first edit also holds here.
    EXPECT_EQ(Text(other), "923");

    TypeKey(SDLK_INSERT);
    EXPECT_TRUE(CJEdit::GetInsertMode());
    // Back in insert mode the '8' goes in after the '9' and pushes "23" right, giving "9823".
    TypeText("8");
    EXPECT_EQ(Text(other), "9823");

    // Insert with Ctrl is the copy key, with Shift the paste key: the edit
    // takes both itself and the mode stays.
    TypeKey(SDLK_INSERT, KMOD_LCTRL);
    EXPECT_TRUE(CJEdit::GetInsertMode());
    // The held Shift makes the Insert sent straight to KeyDown the paste key; true means the edit
    // took the key.
    Hold(KMOD_LSHIFT);
    EXPECT_TRUE(other->KeyDown(kKeyInsert));
    // With editing off the edit still takes the key, and the insert-mode check below shows the key
    // did not toggle the mode.
    other->SetIsEditable(false);
    EXPECT_TRUE(other->KeyDown(kKeyInsert));            // swallowed: nothing to paste into
    Hold(KMOD_NONE);
    EXPECT_TRUE(CJEdit::GetInsertMode());
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());
}

// Thirty characters is long enough for Page Up and Page Down to move by 20 and still meet both
// ends.
TEST_F(EditControl, EditingKeysMoveTheCaretAndRemoveCharacters) {
    const char* const thirty = "abcdefghijklmnopqrstuvwxyz0123";
    struct Case {
        const char* name;
        const char* text;
        // The selection is made by collapsing at anchor and then extending to caret, so anchor
        // above caret, as in the "Delete a backward selection" case, gives a selection that runs
        // backwards.
        unsigned anchor, caret;                         // the selection before the key
        unsigned key;
        bool shift;
        const char* after;
        const char* caretAfter;                         // "caret anchor end"
    } const cases[] = {
        {"Home", "hello", 3, 3, kKeyHome, false, "hello", "0 0 0"},
        {"Shift+Home", "hello", 3, 3, kKeyHome, true, "hello", "0 3 0"},
        {"Shift+End", "hello", 1, 1, kKeyEnd, true, "hello", "5 1 5"},
        {"Left stops at 0", "hello", 0, 0, kKeyLeft, false, "hello", "0 0 0"},
        {"Left collapses a selection", "hello", 1, 4, kKeyLeft, false, "hello", "3 3 3"},
        {"Right stops at the end", "hello", 5, 5, kKeyRight, false, "hello", "5 5 5"},
        {"Shift+Right extends", "hello", 1, 2, kKeyRight, true, "hello", "3 1 3"},
        {"Page Up moves 20 left", thirty, 25, 25, kKeyPageUp, false, thirty, "5 5 5"},
        {"Page Up stops at 0", thirty, 7, 7, kKeyPageUp, false, thirty, "0 0 0"},
        {"Shift+Page Up selects", thirty, 25, 25, kKeyPageUp, true, thirty, "5 25 5"},
        {"Page Down moves 20 right", thirty, 5, 5, kKeyPageDown, false, thirty, "25 25 25"},
        {"Page Down stops at the end", thirty, 20, 20, kKeyPageDown, false, thirty, "30 30 30"},
        {"Backspace", "hello", 3, 3, kKeyBackspace, false, "helo", "2 2 2"},
        {"Backspace at 0", "hello", 0, 0, kKeyBackspace, false, "hello", "0 0 0"},
        {"Backspace over a selection", "hello", 1, 4, kKeyBackspace, false, "ho", "1 1 1"},
        {"Delete", "hello", 1, 1, kKeyDelete, false, "hllo", "1 1 1"},
        {"Delete at the end", "hello", 5, 5, kKeyDelete, false, "hello", "5 5 5"},
        {"Delete a backward selection", "hello", 4, 1, kKeyDelete, false, "ho", "1 1 1"},
    };
    // One edit serves every case; SetTitle and the two SetCursorPos calls reset it each time.
    CJEdit* edit = NewEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetTitle(CJString(c.text));
        edit->SetCursorPos(c.anchor, kCollapseSelection);
        edit->SetCursorPos(c.caret, kExtendSelection);
        // KeyDown reads the modifier state held by the driver, so Shift has to be held around the
        // call and let go after it.
        Hold(c.shift ? KMOD_LSHIFT : KMOD_NONE);
        // Worked example: "Page Up moves 20 left" takes the caret from 25 to 5, and from 7 it
        // stops at 0 instead of going below zero.
        EXPECT_TRUE(edit->KeyDown(c.key));
        Hold(KMOD_NONE);
        EXPECT_EQ(Text(edit), c.after);
        EXPECT_EQ(Caret(edit), c.caretAfter);
    }
    // Keys the edit leaves to its parent.
    for (unsigned key : {unsigned(kKeyUp), unsigned(kKeyDown), 9u, unsigned(kKeyReturn), 27u})
        EXPECT_FALSE(edit->KeyDown(key)) << key;
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());
}

// ---- Filters and range -----------------------------------------------------------------------------

TEST_F(EditControl, FiltersAndTheRangeRefuseWithTheErrorSound) {
    // Worked example: for numbers only, "a1b-.2x" loses 'a', 'b' and 'x' (3 error sounds) and
    // keeps "1-.2", one notice for each of its 4 characters.
    struct Case {
        const char* name;
        bool numbersOnly;
        const char* notAllowed;
        bool upper;
        unsigned maxLength;
        // Both 0 means no range. With 1 to 10, a '0' after "5" would make 50 and is taken back
        // with one sound and no notice, while after "1" it makes 10 and stays.
        float minValue, maxValue;
        const char* text;                               // the caret at its end, nothing selected
        const char* typed;                              // '\b' is Backspace
        const char* after;
        size_t errors;
        size_t notices;
    } const cases[] = {
        {"numbers only refuses letters", true, "", false, 0, 0, 0, "", "a1b-.2x", "1-.2", 3, 4},
        {"minus and points anywhere", true, "", false, 0, 0, 0, "5", "--..-", "5--..-", 0, 5},
        {"refused characters", false, ";", false, 0, 0, 0, "", "a;b;", "ab", 2, 2},
        {"capitals only", false, "", true, 0, 0, 0, "", "abC1", "ABC1", 0, 4},
        {"capitals before the refusal", false, "A", true, 0, 0, 0, "", "ab", "B", 1, 1},
        {"full at the maximum length", false, "", false, 3, 0, 0, "abc", "d", "abc", 1, 1},
        {"the maximum length reached", false, "", false, 3, 0, 0, "a", "bcd", "abc", 1, 3},
        {"out of range is put back", false, "", false, 0, 1, 10, "5", "0", "5", 1, 0},
        {"within range", false, "", false, 0, 1, 10, "1", "0", "10", 0, 1},
        {"empty is in range", false, "", false, 0, 1, 10, "5", "\b", "", 0, 1},
        {"no range when both are 0", false, "", false, 0, 0, 0, "5", "00", "500", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filters and range are set before Place, so they are in force from the moment the
        // edit is active.
        CJEdit* edit = new CJEdit(m_pDialog, CJString(c.text));
        edit->SetNumbersOnly(c.numbersOnly);
        edit->SetNotAllowedCharacters(c.notAllowed);
        edit->SetUpperCaseOnly(c.upper);
        edit->SetMaxLength(c.maxLength);
        edit->SetRange(c.minValue, c.maxValue);
        Place(edit, 10, 10);
        // Place activated the edit and so selected its whole text; the collapse at the text's end
        // makes each typed key add to the text instead of replacing it.
        Collapse(edit, unsigned(strlen(c.text)));
        m_Sounds.m_Sounds.clear();
        m_pDialog->m_Notices.clear();
        // Each byte goes straight to KeyDown, so a '\b' reaches the edit as 8.
        for (const char* k = c.typed; *k; ++k)
            edit->KeyDown(static_cast<unsigned char>(*k));
        EXPECT_EQ(Text(edit), c.after);
        EXPECT_EQ(m_Sounds.Errors(), c.errors);
        // Together with the line above, every sound heard must be the error sound.
        EXPECT_EQ(m_Sounds.m_Sounds.size(), c.errors);
        EXPECT_EQ(m_pDialog->m_Notices.size(), c.notices);
        // The edit is in the dialog now, so it is removed through Destroy rather than delete.
        edit->Destroy();
    }
}

// ---- The clipboard ---------------------------------------------------------------------------------

TEST_F(EditControl, APasteDropsRefusedCharactersWithOneSoundAndTheCommandKeysCutAndPaste) {
    // NewEdit's Place made this empty edit active, so the command keys go to it.
    CJEdit* edit = NewEdit();
    edit->SetNotAllowedCharacters(";");
    CClipboard::Instance()->SetText(CJString("a;;b"));
    // Both ';' are dropped from "a;;b", and the whole paste makes a single error sound and a
    // single notice.
    Command('v');
    EXPECT_EQ(Text(edit), "ab");
    EXPECT_EQ(m_Sounds.m_Sounds, std::vector<std::string>{"Player Error.wav"});
    EXPECT_EQ(m_pDialog->m_Notices, std::vector<std::string>{"ab"});

    Collapse(edit, 1);
    // Ctrl+A selects everything: caret 2, anchor 0, end 2.
    Command('a');
    EXPECT_EQ(Caret(edit), "2 0 2");
    // The cut moves "ab" to the clipboard and sends one notice with the now-empty text.
    Command('x');
    EXPECT_EQ(Text(edit), "");
    EXPECT_EQ(ClipboardText(), "ab");
    EXPECT_EQ(m_pDialog->m_Notices, (std::vector<std::string>{"ab", ""}));

    Command('v');
    EXPECT_EQ(Text(edit), "ab");
    EXPECT_EQ(Caret(edit), "0 0 0");                   // an empty edit takes the paste as its text
    Command('a');
    // A copy leaves the text alone, so it adds no notice: the list below still has three entries.
    Command('c');
    EXPECT_EQ(ClipboardText(), "ab");
    EXPECT_EQ(m_pDialog->m_Notices, (std::vector<std::string>{"ab", "", "ab"}));
    // Still only the sound from the first paste; nothing since was refused.
    EXPECT_EQ(m_Sounds.m_Sounds.size(), 1u);

    // Other letters with Ctrl are typed as they are.
    Collapse(edit, 2);
    Command('b');
    EXPECT_EQ(Text(edit), "abb");

    // The screen window's Insert keys reach the edit too: Ctrl+Insert copies,
    // Shift+Insert pastes.
    edit->SetCursorPos(0, kExtendSelection);
    TypeKey(SDLK_INSERT, KMOD_LCTRL);
    EXPECT_EQ(ClipboardText(), "abb");
    Collapse(edit, 3);
    // Shift+Insert pastes the copied "abb" at the end, giving "abbabb".
    TypeKey(SDLK_INSERT, KMOD_LSHIFT);
    EXPECT_EQ(Text(edit), "abbabb");
    // Insert pressed with a modifier left the insert mode as it was.
    EXPECT_TRUE(CJEdit::GetInsertMode());
}

TEST_F(EditControl, PastesFollowTheEditsRules) {
    // Worked example: with a maximum length of 3, "ab" plus "cd" would be 4, so the whole paste is
    // refused with one sound, while "c" makes exactly 3 and goes in.
    struct Case {
        const char* name;
        const char* text;
        unsigned anchor, caret;
        bool overwrite;
        bool numbersOnly;
        bool upper;
        unsigned maxLength;
        float minValue, maxValue;
        bool editable;
        const char* pasted;
        const char* after;
        const char* caretAfter;
        // A refused paste still counts one notice here, except for the out-of-range case and for
        // an edit that is not editable.
        size_t errors;
        size_t notices;
    } const cases[] = {
        {"at the caret", "hello", 2, 2, false, false, false, 0, 0, 0, true, "XY", "heXYllo", "4 4 4", 0, 1},
        {"over a selection", "hello", 1, 4, false, false, false, 0, 0, 0, true, "XY", "hXYo", "3 3 3", 0, 1},
        {"into an empty edit", "", 0, 0, false, false, false, 0, 0, 0, true, "XY", "XY", "0 0 0", 0, 1},
        {"numbers only", "", 0, 0, false, true, false, 0, 0, 0, true, "1a2b", "12", "0 0 0", 1, 1},
        {"capitals", "", 0, 0, false, false, true, 0, 0, 0, true, "abc", "ABC", "0 0 0", 0, 1},
        {"too long", "ab", 2, 2, false, false, false, 3, 0, 0, true, "cd", "ab", "2 2 2", 1, 1},
        {"just fits", "ab", 2, 2, false, false, false, 3, 0, 0, true, "c", "abc", "3 3 3", 0, 1},
        {"fits over a selection", "ab", 1, 2, false, false, false, 3, 0, 0, true, "cd", "acd", "3 3 3", 0, 1},
        {"too long over a selection", "ab", 0, 2, false, false, false, 3, 0, 0, true, "wxyz", "ab", "2 0 2", 1, 1},
        {"refused and too long: one sound", "ab", 2, 2, false, true, false, 3, 0, 0, true, "x12", "ab", "2 2 2", 1, 1},
        {"overwrite in the middle", "hello", 2, 2, true, false, false, 0, 0, 0, true, "XY", "hello", "2 2 2", 0, 1},
        {"overwrite at the end", "hello", 5, 5, true, false, false, 0, 0, 0, true, "XY", "helloXY", "7 7 7", 0, 1},
        {"out of range", "5", 1, 1, false, false, false, 0, 1, 10, true, "0", "5", "1 0 1", 1, 0},
        {"not editable", "hello", 1, 1, false, false, false, 0, 0, 0, false, "XY", "hello", "1 1 1", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJEdit* edit = new CJEdit(m_pDialog, CJString(c.text));
        Place(edit, 10, 10);
        edit->SetNumbersOnly(c.numbersOnly);
        edit->SetUpperCaseOnly(c.upper);
        edit->SetMaxLength(c.maxLength);
        edit->SetRange(c.minValue, c.maxValue);
        // Place ran first and selected the whole text, so every setting and the selection are set
        // after it.
        edit->SetIsEditable(c.editable);
        // Insert mode is shared by every edit, so each case sets it; TearDown puts it back.
        CJEdit::SetInsertMode(!c.overwrite);
        edit->SetCursorPos(c.anchor, kCollapseSelection);
        edit->SetCursorPos(c.caret, kExtendSelection);
        m_Sounds.m_Sounds.clear();
        m_pDialog->m_Notices.clear();
        CClipboard::Instance()->SetText(CJString(c.pasted));
        // Paste returns true in every case, including pastes it refused and an edit that is not
        // editable.
        EXPECT_TRUE(edit->Paste(CJWindow::kClipboardPerform));
        // Out of range: "5" plus "0" would be 50, so the text goes back to "5" and the whole of it
        // ends up selected ("1 0 1").
        EXPECT_EQ(Text(edit), c.after);
        EXPECT_EQ(Caret(edit), c.caretAfter);
        EXPECT_EQ(m_Sounds.Errors(), c.errors);
        EXPECT_EQ(m_pDialog->m_Notices.size(), c.notices);
        edit->Destroy();
    }
}

// Queries report whether each clipboard action could happen; the checks after them show they
// change neither the text nor the clipboard.
TEST_F(EditControl, ClipboardQueriesAnswerWhatWouldHappen) {
    CJEdit* edit = NewEdit("hello");
    const auto query = CJWindow::kClipboardQuery;
    CClipboard::Instance()->SetText(CJString("seen"));
    // The edit is fresh from activation, so its whole "hello" is selected.
    EXPECT_TRUE(edit->Copy(query));                     // the whole text is selected
    EXPECT_TRUE(edit->Cut(query));
    EXPECT_TRUE(edit->Paste(query));
    EXPECT_TRUE(edit->Delete(query));
    EXPECT_EQ(Text(edit), "hello");                     // queries change nothing
    EXPECT_EQ(ClipboardText(), "seen");

    Collapse(edit, 2);
    // With the selection collapsed there is nothing to copy, and a real Cut returns false and
    // leaves "seen" on the clipboard.
    EXPECT_FALSE(edit->Copy(query));
    EXPECT_FALSE(edit->Cut(CJWindow::kClipboardPerform));
    EXPECT_EQ(ClipboardText(), "seen");
    // Delete still answers true with no selection.
    EXPECT_TRUE(edit->Delete(query));

    CClipboard::Instance()->SetText(CJString(""));
    // An empty clipboard gives a paste nothing to put in.
    EXPECT_FALSE(edit->Paste(query));

    CClipboard::Instance()->SetText(CJString("seen"));
    // Extending from the caret at 2 back to 0 selects "he" for the checks below.
    edit->SetCursorPos(0, kExtendSelection);
    edit->SetClipboardSupportEnabled(false);
    // With clipboard support off, copy, cut and paste all return false, whether queried or
    // performed, even though something is selected.
    EXPECT_FALSE(edit->Copy(query));
    EXPECT_FALSE(edit->Cut(query));
    EXPECT_FALSE(edit->Paste(CJWindow::kClipboardPerform));
    EXPECT_EQ(Text(edit), "hello");
    EXPECT_TRUE(m_pDialog->m_Notices.empty());

    // Delete runs without clipboard support: it removes and tells the parent.
    EXPECT_TRUE(edit->Delete(CJWindow::kClipboardPerform));
    EXPECT_EQ(Text(edit), "llo");
    EXPECT_EQ(m_pDialog->m_Notices, std::vector<std::string>{"llo"});
}

// Editing is turned off after Place, so the edit is still active with all of "hello" selected.
TEST_F(EditControl, ANonEditableEditMovesItsCaretButKeepsItsText) {
    CJEdit* edit = NewEdit("hello");
    edit->SetIsEditable(false);
    CClipboard::Instance()->SetText(CJString("XY"));
    // Neither the letters nor Ctrl+V changed the text; the selection from activation is also still
    // whole.
    TypeText("ab");
    Command('v');
    EXPECT_EQ(Text(edit), "hello");
    EXPECT_EQ(Caret(edit), "5 0 5");                    // typed keys are swallowed
    // Left takes the caret from 5 to 4 and collapses the selection, and Backspace, which removes
    // nothing here, moves it on to 3.
    TypeKey(SDLK_LEFT);
    TypeKey(SDLK_BACKSPACE);
    EXPECT_EQ(Text(edit), "hello");
    EXPECT_EQ(Caret(edit), "3 3 3");
    TypeKey(SDLK_DELETE);
    EXPECT_EQ(Text(edit), "hello");

    // Delete with a selection collapses it at its start and still tells the parent.
    m_pDialog->m_Notices.clear();
    // Extending from the caret at 3 back to 1 selects "el".
    edit->SetCursorPos(1, kExtendSelection);
    EXPECT_TRUE(edit->Delete(CJWindow::kClipboardPerform));
    EXPECT_EQ(Text(edit), "hello");
    EXPECT_EQ(Caret(edit), "1 1 1");
    EXPECT_EQ(m_pDialog->m_Notices.size(), 1u);
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());
}

// The edit is disabled after it was activated, so the caret and selection from activation stay as
// they were.
TEST_F(EditControl, ADisabledEditHearsNoKeys) {
    CJEdit* edit = NewEdit("hello");
    edit->SetEnabled(false);
    TypeText("ab");
    TypeKey(SDLK_HOME);
    EXPECT_EQ(Text(edit), "hello");
    EXPECT_EQ(Caret(edit), "5 0 5");
    EXPECT_TRUE(m_pDialog->m_Notices.empty());
}

// ---- Pointer and activation ------------------------------------------------------------------------

TEST_F(EditControl, APressPlacesTheCaretADragSelectsAndShiftExtends) {
    // The edit is active, so a click on it goes straight to placing the caret.
    CJEdit* edit = NewEdit("hello world");
    CFont* font = edit->GetFont();
    const CRect& screen = edit->GetScreenRect();
    const int y = screen.top + edit->GetHeight() / 2;
    // at(prefix) is the screen x of the edge after that prefix, measured with the edit's own font;
    // at("hel") falls at caret 3.
    auto at = [&](const char* prefix) { return screen.left + int(font->GetWidth(prefix)); };

    Click(kMouseButtonLeft, at("hel"), y);
    EXPECT_EQ(Caret(edit), "3 3 3");

    Wait(350);
    Press(kMouseButtonLeft, at("hel"), y);
    Tick();
    MoveTo(at("hello w"), y);
    Tick();
    // The anchor stays where the press was (3); the drag carries the caret and the selection's end
    // to 7.
    EXPECT_EQ(Caret(edit), "7 3 7");
    Release(kMouseButtonLeft, at("hello w"), y);
    Tick();
    MoveTo(at("h"), y);                                 // no longer dragging
    Tick();
    EXPECT_EQ(Caret(edit), "7 3 7");

    Wait(350);
    // A press with Shift held extends the selection from the anchor at 3 to 9 instead of starting
    // a new one.
    Hold(KMOD_LSHIFT);
    Press(kMouseButtonLeft, at("hello wor"), y);
    Tick();
    Release(kMouseButtonLeft, at("hello wor"), y);
    Tick();
    Hold(KMOD_NONE);
    EXPECT_EQ(Caret(edit), "9 3 9");
    EXPECT_EQ(Text(edit), "hello world");
    // Selecting text with the pointer sends no value-changed notice.
    EXPECT_TRUE(m_pDialog->m_Notices.empty());

    // Other buttons are not the edit's.
    CPoint point(at("h"), y);
    // MouseDown takes a point inside the edit; the right button is refused and leaves the
    // selection as it was.
    EXPECT_FALSE(edit->MouseDown(kMouseButtonRight, &point));
    EXPECT_EQ(Caret(edit), "9 3 9");
}

TEST_F(EditControl, CaretPositionsComeFromTheShownCharactersWidths) {
    // The text is all one letter, so each edge is a whole multiple of m and the cases can be
    // worked out by hand.
    CTestEdit* edit = new CTestEdit(m_pDialog, "mmmmm");
    Place(edit, 10, 10);
    CFont* font = edit->GetFont();
    const int m = int(font->GetWidth('m'));
    const int star = int(font->GetWidth('*'));
    // Stars are narrower than 'm' by more than one pixel, so a result measured on the stars cannot
    // match one measured on the letters.
    ASSERT_GT(m, star + 1);                             // the two must tell apart
    struct Case {
        const char* name;
        bool password;
        int scroll;
        int x;
        unsigned expected;
    } const cases[] = {
        {"left of the window", false, 0, -1, 0},
        {"at the window's width", false, 0, edit->GetWidth(), 0},
        {"at 0", false, 0, 0, 0},
        {"just short of the first character's end", false, 0, m - 2, 0},
        {"within 2 pixels of its end", false, 0, m - 1, 1},
        {"past the text", false, 0, 5 * m + 2, 5},
        {"scrolled", false, m, m - 1, 2},
        {"stars", true, 0, 2 * star, 2},
        {"stars, not letters", true, 0, 4 * star, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetPassword(c.password);
        edit->SetHScroll(c.scroll);
        EXPECT_EQ(edit->CalculateCursorCharPos(c.x), c.expected);
    }
    // In password mode the edit shows five stars while its title still holds the letters.
    edit->SetPassword(true);
    EXPECT_EQ(std::string(edit->GetDisplayedText().GetCharPtr()), "*****");
    EXPECT_EQ(Text(edit), "mmmmm");
}

// Worked example from the cases: a caret ending at 151 in a view 100 wide needs the scroll at 151
// - 100 + 1 = 52; a scroll of 150 on a text 200 wide would leave a gap, so it drops to 200 - 100 =
// 100.
TEST_F(EditControl, TheScrollKeepsTheCaretInViewWithoutAGapAfterTheText) {
    struct Case {
        const char* name;
        int scroll, caretLeft, caretRight, visible, textWidth;
        int expected;
    } const cases[] = {
        {"a text narrower than the view", 40, 10, 11, 100, 80, 0},
        {"caret past the right edge", 0, 150, 151, 100, 200, 52},
        {"caret left of the view", 80, 30, 31, 100, 200, 30},
        {"no gap after the text", 150, 190, 191, 100, 200, 100},
        {"a block caret at the end widens the text", 150, 200, 209, 100, 200, 110},
        {"caret within the view", 60, 120, 121, 100, 300, 60},
    };
    // The edit's own size plays no part here: FixHScroll is given the view's width and the text's
    // width directly.
    CTestEdit* edit = new CTestEdit(m_pDialog);
    Place(edit, 10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetHScroll(c.scroll);
        edit->FixHScroll(c.caretLeft, c.caretRight, c.visible, c.textWidth);
        EXPECT_EQ(edit->GetHScroll(), c.expected);
    }
}

TEST_F(EditControl, TheTextCursorShowsOverAnEnabledEdit) {
    CSequence text, normal;
    // The table of standard cursors is shared, so the two entries are saved here and put back at
    // the end; the local sequences make each result a check of identity.
    CSequence* const saved[2] = {CJWindow::StandardMouseCursor[CJWindow::kCursorNormal],
                                 CJWindow::StandardMouseCursor[CJWindow::kCursorText]};
    CJWindow::StandardMouseCursor[CJWindow::kCursorNormal] = &normal;
    CJWindow::StandardMouseCursor[CJWindow::kCursorText] = &text;
    CJEdit* edit = NewEdit("hello");
    // The point is in the edit's own coordinates.
    const CPoint inside(3, 3);
    EXPECT_EQ(edit->GetMouseCursor(&inside), &text);
    edit->SetIsEditable(false);
    EXPECT_EQ(edit->GetMouseCursor(&inside), &text);    // its text can still be selected
    edit->SetEnabled(false);
    // Only disabling the edit changes the cursor back to the normal one.
    EXPECT_EQ(edit->GetMouseCursor(&inside), &normal);
    CJWindow::StandardMouseCursor[CJWindow::kCursorNormal] = saved[0];
    CJWindow::StandardMouseCursor[CJWindow::kCursorText] = saved[1];
}

TEST_F(EditControl, TextPutInByTheOwnerIsTypedThroughTheFilters) {
    CJEdit* edit = NewEdit("hello");
    edit->SetNotAllowedCharacters("!");
    // These two calls select "ell", characters 1 to 3.
    edit->SetCursorPos(1, kCollapseSelection);
    edit->SetCursorPos(4, kExtendSelection);
    // "a!b" replaces "ell" and loses its '!', with one error sound.
    edit->ReplaceSelection(CJString("a!b"));
    EXPECT_EQ(Text(edit), "habo");
    EXPECT_EQ(Caret(edit), "3 3 3");
    EXPECT_EQ(m_Sounds.Errors(), 1u);
    edit->InsertAtCursor(CJString("!!c"));              // each character on its own: a sound each
    EXPECT_EQ(Text(edit), "habco");
    EXPECT_EQ(m_Sounds.Errors(), 3u);
}

// "second" was placed last and is the active edit, so "first" can be collapsed while it is
// inactive.
TEST_F(EditControl, ActivationSelectsTheWholeText) {
    CJEdit* first = NewEdit("first");
    CJEdit* second = NewEdit("second");
    Collapse(first, 2);
    EXPECT_FALSE(first->IsActive());
    m_pDialog->ActivateChild(first);
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    // Activation replaced the collapsed caret at 2 with a selection of all five characters.
    EXPECT_EQ(Caret(first), "5 0 5");
}

// ---- Drawing ---------------------------------------------------------------------------------------

TEST_F(EditControl, TheCaretShowsForTheFirst256MillisecondsOfEvery512) {
    CJEdit* edit = NewEdit("blink");
    Collapse(edit, 2);
    // The edit's screen left is 110; one pixel in and past "bl" is the column where the caret
    // after position 2 is drawn.
    const int x = 110 + 1 + int(edit->GetFont()->GetWidth("bl"));
    auto column = [&]() {
        Draw();
        // The cut is one pixel wide and the edit's height, starting at the edit's top (110).
        std::vector<unsigned char> pixels = FrameToRGBA(Cut(x, 110, 1, edit->GetHeight()));
        return pixels;
    };
    // CaretPhase waits until bit 256 of the clock is set, which is the part when the caret shows.
    CaretPhase(true);
    const std::vector<unsigned char> shown = column();
    // 256 ms later bit 256 has flipped, so the caret is hidden; another 256 brings it back, which
    // makes the cycle 512 ms.
    Wait(256);
    ASSERT_EQ(Now() & 256, 0u);
    const std::vector<unsigned char> hidden = column();
    Wait(256);
    EXPECT_EQ(column(), shown);
    EXPECT_NE(shown, hidden);

    // Only an active edit shows it.
    CaretPhase(true);
    // With activity taken away, the column matches the hidden one even in the shown part of the
    // cycle.
    edit->ActiveMessage(0);
    EXPECT_EQ(column(), hidden);
}

// The toolkit's rule: a control drawn disabled puts back the opacities it
// found, whatever they were.
TEST_F(EditControl, ADisabledEditPutsBackTheOpacitiesItFound) {
    CJEdit* edit = NewEdit("Disabled");
    // Disabled and enabled are then compared through the text alone.
    edit->ActiveMessage(0);                             // no caret: only the text's look differs
    Draw();
    const std::vector<unsigned char> enabled = FrameToRGBA(Cut(110, 110, edit->GetWidth(), edit->GetHeight()));
    edit->SetEnabled(false);
    // These two blit objects keep their opacities as state for everyone, so the values are saved
    // here and put back after the check.
    const float trans = BlitTrans.GetOpacity(), blackBias = BlackBiasBlit.GetOpacity();
    // Opacities no other code sets make it plain whether the disabled drawing put back what it
    // found.
    BlitTrans.SetOpacity(0.75f);
    BlackBiasBlit.SetOpacity(0.5f);
    Draw();
    EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 0.75f);
    EXPECT_FLOAT_EQ(BlackBiasBlit.GetOpacity(), 0.5f);
    BlitTrans.SetOpacity(trans);
    BlackBiasBlit.SetOpacity(blackBias);
    Draw();
    // The disabled look differs from the enabled picture taken before.
    EXPECT_NE(FrameToRGBA(Cut(110, 110, edit->GetWidth(), edit->GetHeight())), enabled);
}

TEST_F(EditControl, LooksUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    // The theme goes on the dialog before the frame window is made from it, and the ASSERT below
    // checks the window took it.
    m_pDialog->SetSkinTheme(theme);
    CJFrameWindow* window = new CJFrameWindow(m_pDialog, CJString("Edits"));
    window->SetPosAndSize(0, 0, 300, 176);
    // The window keeps its position (0, 0) in the dialog, so it covers the screen from (100, 100),
    // 300 x 176, which is what the golden picture is cut from.
    m_pDialog->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    window->SetActiveFlag(true);
    ASSERT_EQ(window->GetSkinTheme(), theme);

    struct Row {
        const char* text;
        unsigned anchor, caret;
        bool password, enabled;
    } const rows[] = {
        {"Brick breaker", 6, 13, false, true},          // a selection, the caret at its end
        {"Brick breaker", 2, 2, false, true},           // a block caret over the 'i'
        {"secret", 6, 6, true, true},                   // stars, the caret after them
        {"Disabled", 0, 0, false, false},
    };
    std::vector<CJEdit*> edits;
    // Rows start 8 pixels down, each one the edit's height plus 6 below the last.
    int y = 8;
    for (const Row& r : rows) {
        CJEdit* edit = new CJEdit(window, CJString(r.text));
        window->AddChild(edit, kWinPosClientOffset, nullptr, 16, y, kPlacePixels | kPlaceNoGrow);
        edit->SetPassword(r.password);
        edit->SetEnabled(r.enabled);
        // Each edit is told it is active, so each one draws its selection or caret, not only the
        // last one.
        edit->ActiveMessage(1);
        edit->SetCursorPos(r.anchor, kCollapseSelection);
        edit->SetCursorPos(r.caret, kExtendSelection);
        edits.push_back(edit);
        y += edit->GetHeight() + 6;
    }
    // Overwrite mode is what draws the block caret in the second row; CaretPhase then makes sure
    // the carets are in the picture.
    CJEdit::SetInsertMode(false);
    CaretPhase(true);
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(100, 100, 300, 176), "tests/windows/golden/edit_brixelon.png"), "");
}

// ---- Kept character positions --------------------------------------------------------------------

// An edit drawn alone onto a plain grey frame: its own pixels, whatever the
// screen holds.
std::vector<unsigned char> DrawnAlone(CJEdit* edit) {
    // The frame is exactly the edit's size and filled with one plain colour, so only the edit's
    // own drawing differs from the fill.
    CFrame target;
    target.Initialize(uint32_t(edit->GetWidth()), uint32_t(edit->GetHeight()), 32);
    target.Fill(CColor(40, 60, 80, 255));
    // With the offset at the edit's screen top-left, the edit's screen coordinates land on the
    // frame's pixel (0, 0).
    target.SetUpperLeftOffset(edit->GetScreenRect().left, edit->GetScreenRect().top);
    COffsetClippedProxyFrame surface(&target);
    edit->SetupOffsetAndClipForDrawingThisWindow(&surface);
    edit->Draw(&surface);
    // The offset is put back to (0, 0) before the pixels are read.
    target.SetUpperLeftOffset(0, 0);
    return FrameToRGBA(&target);
}

// After each change the kept edit is drawn with the positions it kept; a new
// edit given the same text, font, caret, selection, mode and scroll measures
// everything afresh. Both pictures and every character's edge must agree, and
// a one-character change measures one character, not the text.
TEST_F(EditControl, KeptCharacterPositionsDrawWhatAFreshMeasureDraws) {
    // The pieces mix wide, narrow and tall characters, so a wrong kept edge would shift the
    // drawing visibly.
    std::string words;
    const char* const parts[] = {"Wide ", "mmm ", "iii ", "brick ", "WWW ", "lil ", "@%& ", "tall "};
    // Since 5 and 8 share no factor, (i * 5) % 8 goes through all eight pieces (0, 5, 2, 7, 4, 1,
    // 6, 3) before repeating; the text stops at 300 characters or more.
    for (int i = 0; words.size() < 300; ++i)
        words += parts[(i * 5) % 8];
    CTestEdit* kept = new CTestEdit(m_pDialog, words.c_str());
    Place(kept, 10, 10);
    // At 200 pixels wide the text is far wider than the edit, so caret moves scroll it.
    kept->SetSize(200, kept->GetHeight());
    CFont larger;
    // The larger font copies the current settings and is 5 points bigger; a later step shrinks it
    // by 8 while the edit still uses it.
    larger.CopySettings(Font());
    larger.SetPointSize(Font()->GetPointSize() + 5.0f);
    CaretPhase(true);

    bool stars = false;
    auto paste = [&](const char* text) {
        CClipboard::Instance()->SetText(CJString(text));
        // A paste of "pasted WIDE text", 16 characters, is expected to measure 16 new positions.
        kept->Paste(CJWindow::kClipboardPerform);
    };
    auto select = [&](unsigned from, unsigned to) {
        kept->SetCursorPos(from, kCollapseSelection);
        kept->SetCursorPos(to, kExtendSelection);
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        uint32_t measured;                              // characters measured by the change; ~0u: not checked
    } const steps[] = {
        {"typed at the end", [&] { Collapse(kept, 300); kept->KeyDown('W'); }, 1},
        {"typed in the middle", [&] { Collapse(kept, 150); kept->KeyDown('Q'); }, 1},
        {"typed at the start", [&] { Collapse(kept, 0); kept->KeyDown('Q'); }, 1},
        {"backspace in the middle", [&] { Collapse(kept, 120); kept->KeyDown(kKeyBackspace); }, 0},
        {"delete at the start", [&] { Collapse(kept, 0); kept->KeyDown(kKeyDelete); }, 0},
        {"a paste in the middle", [&] { Collapse(kept, 200); paste("pasted WIDE text"); }, 16},
        {"a selection", [&] { select(40, 90); }, 0},
        {"the selection replaced", [&] { kept->KeyDown('x'); }, 1},
        {"a selection deleted", [&] { select(10, 200); kept->KeyDown(kKeyDelete); }, 0},
        {"the end, scrolled", [&] { kept->KeyDown(kKeyEnd); }, 0},
        {"the start, scrolled back", [&] { kept->KeyDown(kKeyHome); }, 0},
        {"overwrite mode", [&] { CJEdit::SetInsertMode(false); Collapse(kept, 50); kept->KeyDown('Q'); }, 1},
        {"another font", [&] { kept->SetFont(&larger); }, ~0u},
        {"the font's size changed", [&] { larger.SetPointSize(larger.GetPointSize() - 8.0f); }, ~0u},
        {"stars", [&] { stars = true; kept->SetPassword(true); Collapse(kept, 100); }, ~0u},
        {"letters again, a new text", [&] { stars = false; kept->SetPassword(false); kept->SetTitle(CJString("short")); }, ~0u},
    };
    // Drawing once first has the edit measure its text, so the first step's count covers only its
    // own change.
    DrawnAlone(kept);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The count is read before the change, and the difference is taken after the drawing that
        // follows it.
        const uint32_t before = kept->GetCharacterPositions().GetMeasuredCount();
        step.change();
        const int scroll = kept->GetHScroll();
        const uint32_t anchor = kept->GetSelectionAnchor(), end = kept->GetSelectionEnd();
        const std::vector<unsigned char> picture = DrawnAlone(kept);
        if (step.measured != ~0u) {
            EXPECT_EQ(kept->GetCharacterPositions().GetMeasuredCount() - before, step.measured);
        }

        // The fresh edit gets the kept edit's text, size, font, password mode, selection and
        // scroll, and then measures everything itself.
        CTestEdit* fresh = new CTestEdit(m_pDialog, Text(kept).c_str());
        Place(fresh, 10, 10);                           // active, so its caret shows too
        fresh->SetSize(kept->GetWidth(), kept->GetHeight());
        fresh->SetFont(kept->GetFont());
        fresh->SetPassword(stars);
        fresh->SetCursorPos(anchor, kCollapseSelection);
        fresh->SetCursorPos(end, kExtendSelection);
        fresh->SetHScroll(scroll);
        // The two drawings must match pixel for pixel.
        EXPECT_TRUE(DrawnAlone(fresh) == picture);
        const CJEditCharacterPositions& a = kept->GetCharacterPositions();
        const CJEditCharacterPositions& b = fresh->GetCharacterPositions();
        ASSERT_EQ(a.GetCount(), b.GetCount());
        // There is one edge more than characters, so the loop runs to GetCount() inclusive.
        for (uint32_t i = 0; i <= a.GetCount(); ++i)
            ASSERT_EQ(a.GetX(i), b.GetX(i)) << "edge " << i;
        EXPECT_EQ(fresh->GetHScroll(), kept->GetHScroll());
        fresh->Destroy();
        m_pDialog->ActivateChild(kept);                 // activation selects the whole text: put back
        kept->SetCursorPos(anchor, kCollapseSelection);
        kept->SetCursorPos(end, kExtendSelection);
    }
    // The pictures hold the edit's drawing: border, text and its anti-aliasing.
    const std::vector<unsigned char> last = DrawnAlone(kept);
    // Each pixel's red, green and blue are packed into one value, and the distinct values are
    // counted.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 4 <= last.size(); i += 4)
        colours.insert(uint32_t(last[i]) | uint32_t(last[i + 1]) << 8 | uint32_t(last[i + 2]) << 16);
    EXPECT_GT(colours.size(), 6u);
    // The edit must stop pointing at "larger", a local font, before the test ends, while the edit
    // itself lives on in the dialog.
    kept->SetFont(nullptr);
}

// ---- In a real window ------------------------------------------------------------------------------

class EditUnderXvfb : public EditControl {};

// The typing session and a slider moved by a key, drawn into the game's
// screen in a real X window; the picture is kept among the test pictures.
TEST_F(EditUnderXvfb, TheSessionShowsInARealWindow) {
    // The macro handles running this test under Xvfb; the rest of the body runs there.
    BRIX_RUN_UNDER_XVFB("EditUnderXvfb.*");
    CFrame::SetDefaultGraphicBitDepth(16);             // the game's screen
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    SDL_EnableUNICODE(1);
    // The driver's windows now draw into the real screen frame; the last line sends them back to
    // the driver's own frame.
    Screen()->SetDestFrame(screen);

    // The slider is placed and therefore active, so the Right key below moves its value from 0 to
    // 1.
    CJSlider* slider = Place(new CJSlider(m_pDialog, 11, 0), 10, 60);
    slider->SetWidth(200);
    Type(SDLK_RIGHT, 0);
    Tick();
    EXPECT_EQ(slider->GetValue(), 1u);
    // The new edit takes over activation from the slider, so the typing goes to it.
    CJEdit* edit = NewEdit();
    TypeText("hello");
    TypeKey(SDLK_LEFT, KMOD_LSHIFT);
    TypeText("x");
    EXPECT_EQ(Text(edit), "hellx");
    EXPECT_EQ(m_pDialog->m_Notices.back(), "hellx");

    CaretPhase(true);
    CRect whole(0, 0, int(screen->GetWidth()), int(screen->GetHeight()));
    // The background is filled with the same colour DrawOffTheScreen uses below, so the grabbed
    // window and the off-screen drawing can be compared.
    screen->FillBox(&whole, CColor(24, 28, 36, 255));
    Screen()->Draw();
    screen->Flip();
    CFrame window;
    ASSERT_TRUE(GrabScreenWindow(&window));
    EXPECT_NE(WriteTestPicture(&window, "xvfb-edit-session"), "");
    // The window shows what the tree draws off the screen.
    CFrame drawn;
    DrawOffTheScreen(Screen(), CColor(24, 28, 36, 255), &drawn);
    EXPECT_EQ(CompareFrames(&drawn, &window, kRealWindowTolerance), "");
    // The edit's text and caret are on the screen: its rectangle holds more
    // than the background and the bevel.
    const CRect& at = edit->GetScreenRect();
    std::set<uint32_t> colours;
    for (int y = at.top; y < at.bottom; ++y)
        for (int x = at.left; x < at.right; ++x) {
            CColor c;
            window.PPoint(x, y, &c);
            // Red, green and blue are packed into one value, so each distinct colour counts once.
            colours.insert(c.GetRed() << 16 | c.GetGreen() << 8 | c.GetBlue());
        }
    EXPECT_GT(colours.size(), 4u);
    Screen()->SetDestFrame(Frame());
}

} // namespace
