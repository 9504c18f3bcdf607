// The object editor inside the level editor: which window a key reaches
// while a row's edit has the focus, Enter in a row, and a value typed in a
// row shown at once by what draws the object (the brick's sprite, the
// palette's and the message board's round name).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bricks/BrickLayout.h"
#include "editors/BrickToolPalette.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectClipboard.h"
#include "editors/ObjectEditor.h"
#include "editors/SelectedBricks.h"
#include "editors/TextPropertyEditors.h"
#include "framework/Clipboard.h"
#include "framework/Command.h"
#include "playfield/DavUVidoza.h"
#include "tests/editors/LevelEditorFixture.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/Spin.h"
#include "windows/Static.h"
#include "windows/TabControl.h"

namespace {

using namespace LevelEditorTests;

// Counts the runs of a window's hot-key command.
class CCountingCommand : public CCommand {
public:
    explicit CCountingCommand(int* count) : m_pCount(count) {}
    void Execute() override { ++*m_pCount; }
    int* m_pCount;
};

class LevelEditorProperties : public LevelEditorFixture {
protected:
    // The object editor on the brick, opened as the level editor opens it.
    CObjectEditor* EditProperties(CBrickBase* brick) {
        m_pEditor->SelectBrick(brick, kSelectBrickReplace);
        m_pEditor->EditBrickProperties();
        Tick();
        return CObjectEditor::m_pGlobalObjectEditor;
    }
    static CJEdit* TextRow(CObject* object, const char* property) {
        auto* row = static_cast<CTextPropertyEditor*>(CObjectEditor::FindEditor(object, property, 0));
        return row ? row->GetEdit() : nullptr;
    }
    // A press on the window gives it the focus, as a designer's click does.
    void Focus(CJWindow* window) {
        const CRect& at = window->GetScreenRect();
        Click(kMouseButtonLeft, at.left + 3, (at.top + at.bottom) / 2);
    }
    std::string ClipboardText() {
        CJString text;
        return CClipboard::Instance()->GetText(&text) ? std::string(text.GetCharPtr()) : std::string();
    }
    static bool BricksOnClipboard() {
        return CObjectClipboard::Instance()->ObjectOnClipboardIsA(CSelectedBricks::SGetClassInfo());
    }
    // A window hot key on 'A', as the palette's "Asset Dependency Browser" item has.
    void AddHotKeyA() {
        CJButton* button = new CJButton(m_pEditor, "Hot", nullptr);
        button->SetHotKey('A');
        button->SetCommand(new CCountingCommand(&m_HotKeyRuns));
        m_pEditor->AddChild(button, kWinPosTopLeft, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    }
    int m_HotKeyRuns = 0;
};

// What each key does, first with the brick's name row focused in the object
// editor, then with no edit focused: the edit's own keys act on its text and
// reach no command of the editor; without it the same keys are the editor's.
TEST_F(LevelEditorProperties, AFocusedEditTakesItsOwnKeysBeforeTheEditorsCommands) {
    struct Case {
        const char* name;
        SDLKey      sym;
        uint16_t    unicode;
        SDLMod      mod;
        const char* clipboardBefore;    // the text on the clipboard before the key
        const char* textAfter;          // the focused edit's text after it ("Gate" selected before)
        const char* clipboardAfter;
        bool        allSelected;        // the edit's whole text selected after it
    } cases[] = {
        {"Ctrl+A", SDLK_a, 'a', KMOD_LCTRL, "", "Gate", "", true},
        {"Ctrl+C", SDLK_c, 'c', KMOD_LCTRL, "", "Gate", "Gate", true},
        {"Ctrl+X", SDLK_x, 'x', KMOD_LCTRL, "", "", "Gate", false},
        {"Ctrl+V", SDLK_v, 'v', KMOD_LCTRL, "Door", "Door", "Door", false},
        {"Shift+Insert", SDLK_INSERT, 0, KMOD_LSHIFT, "Door", "Door", "Door", false},
        {"Ctrl+Insert", SDLK_INSERT, 0, KMOD_LCTRL, "", "Gate", "Gate", true},
        {"Shift+Delete", SDLK_DELETE, 0, KMOD_LSHIFT, "", "", "Gate", false},
    };
    CBrickBase* gate = Lay("Gate", 100);
    Lay("Door", 300);
    Open();
    AddHotKeyA();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gate->SetScriptingName("Gate");
        m_pEditor->SelectBrick(gate, kSelectBrickReplace);
        Key(SDLK_c, 'c', KMOD_LCTRL);                   // bricks on the clipboard: a paste would lay them
        ASSERT_TRUE(BricksOnClipboard());
        CClipboard::Instance()->SetText(CJString(c.clipboardBefore));
        const int hotKeyRuns = m_HotKeyRuns;
        CObjectEditor* properties = EditProperties(gate);
        ASSERT_NE(properties, nullptr);
        CJEdit* name = TextRow(gate, "Name");
        ASSERT_NE(name, nullptr);
        Focus(name);
        ASSERT_EQ(Screen()->GetKeyFocus(), name);
        name->SetCursorPos(0, kCollapseSelection);
        name->SetCursorPos(4, kExtendSelection);

        Key(c.sym, c.unicode, c.mod);
        EXPECT_EQ(m_HotKeyRuns, hotKeyRuns) << "no hot key ran";
        ASSERT_EQ(CObjectEditor::m_pGlobalObjectEditor, properties) << "the editor stays as it was";
        ASSERT_EQ(Screen()->GetKeyFocus(), name) << "the edit keeps the focus";
        EXPECT_STREQ(name->GetTitleASCII(), c.textAfter);
        EXPECT_EQ(ClipboardText(), c.clipboardAfter);
        EXPECT_EQ(name->GetSelectionStop() - name->GetSelectionStart() == 4, c.allSelected);
        EXPECT_EQ(Round().GetNumBricks(), 2u) << "no brick was cut, pasted or inserted";
        m_pEditor->CloseObjectPropertyEditor();
        Tick();
    }

    // No edit has the focus: the level editor's commands answer the same keys.
    struct Command {
        const char* name;
        SDLKey      sym;
        uint16_t    unicode;
        SDLMod      mod;
        int         hotKeyRuns;         // the 'A' hot key's runs it makes
        int         bricksAdded;        // to the round (a cut takes one away)
        bool        bricksOnClipboard;  // the selected brick carried afterwards
    } commands[] = {
        {"Ctrl+A", SDLK_a, 'a', KMOD_LCTRL, 1, 0, false},
        {"Ctrl+C", SDLK_c, 'c', KMOD_LCTRL, 0, 0, true},
        {"Ctrl+X", SDLK_x, 'x', KMOD_LCTRL, 0, -1, true},
        {"Ctrl+V", SDLK_v, 'v', KMOD_LCTRL, 0, 1, true},
        {"Shift+Insert", SDLK_INSERT, 0, KMOD_LSHIFT, 0, 1, true},
        {"Ctrl+Insert", SDLK_INSERT, 0, KMOD_LCTRL, 0, 0, true},
        {"Shift+Delete", SDLK_DELETE, 0, KMOD_LSHIFT, 0, -1, true},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        CBrickBase* selected = Round().GetBrick(0);
        m_pEditor->SelectBrick(selected, kSelectBrickReplace);
        const bool paste = c.bricksAdded > 0;
        if (paste) {
            Key(SDLK_c, 'c', KMOD_LCTRL);
            PointerAt(500, 300);
        } else {
            CClipboard::Instance()->Set("CObject", nullptr, 0);
        }
        ASSERT_EQ(BricksOnClipboard(), paste);
        const uint32_t bricks = Round().GetNumBricks();
        const int hotKeyRuns = m_HotKeyRuns;
        Key(c.sym, c.unicode, c.mod);
        EXPECT_EQ(m_HotKeyRuns - hotKeyRuns, c.hotKeyRuns);
        EXPECT_EQ(int(Round().GetNumBricks()) - int(bricks), c.bricksAdded);
        EXPECT_EQ(BricksOnClipboard(), c.bricksOnClipboard);
        if (Round().GetNumBricks() < 2)
            Lay("Spare", 500);
    }
}

// Enter in a number row of the object editor's second page stores the
// value and leaves the editor as it was: the same window, page and focus.
// The brick's sprite stands at the typed place on the next frame.
TEST_F(LevelEditorProperties, EnterInANumberRowKeepsThePageAndTheFocusAndTheBrickMovesAtOnce) {
    CBrickBase* gate = Lay("Gate", 100, 200);
    Open();
    CObjectEditor* editor = EditProperties(gate);
    ASSERT_NE(editor, nullptr);
    auto* position =
        static_cast<CFPointPropertyEditor*>(CObjectEditor::FindEditor(gate, "Brick Position", 0));
    ASSERT_NE(position, nullptr);
    CJTabControl* tabs = editor->GetTabControl();
    CJWindow* page = editor->GetCatagoryWindow(position);
    ASSERT_NE(page, nullptr);
    uint32_t index = 0;
    while (index < tabs->GetPageCount() && tabs->GetPage(index) != page)
        ++index;
    ASSERT_GT(index, 0u) << "the position is not on the first page";
    ASSERT_LT(index, tabs->GetPageCount());
    tabs->ActivatePage(index);
    Tick();
    // Where the sprite stands from the brick's place.
    const CFPoint offset(gate->GetOwnerSprite()->m_Position.x - 100.0f, gate->GetOwnerSprite()->m_Position.y - 200.0f);
    CJEdit* x = position->GetXSpin()->GetEdit();
    Focus(x);
    ASSERT_EQ(Screen()->GetKeyFocus(), x);
    Key(SDLK_a, 'a', KMOD_LCTRL);                       // the whole text, typed over

    Key(SDLK_1, '1');
    Key(SDLK_5, '5');
    Key(SDLK_0, '0');
    EXPECT_EQ(gate->GetBrickPosition().x, 150.0f) << "stored as typed";
    ASSERT_NE(gate->GetOwnerSprite(), nullptr);
    EXPECT_EQ(gate->GetOwnerSprite()->m_Position.x, 150.0f + offset.x) << "the sprite moved on the next frame";
    EXPECT_EQ(gate->GetOwnerSprite()->m_Position.y, 200.0f + offset.y);

    Key(SDLK_RETURN, 13);
    Tick();
    ASSERT_EQ(CObjectEditor::m_pGlobalObjectEditor, editor) << "not rebuilt";
    EXPECT_EQ(tabs->GetCurrentPage(), index);
    EXPECT_EQ(Screen()->GetKeyFocus(), x);
    EXPECT_STREQ(x->GetTitleASCII(), "150");
    EXPECT_EQ(gate->GetBrickPosition().x, 150.0f);
}

// The round renamed in Level Properties: the palette's line and the
// message board name it on the next frame.
TEST_F(LevelEditorProperties, ARoundRenamedShowsInThePaletteAndOnTheMessageBoardAtOnce) {
    Round().SetDisplayName("Old Name");
    Lay("Gate", 100);
    Open();
    CDavUVidoza* board = new CDavUVidoza(Font(), Font(), Font(), 600, 400, 200, 200);
    ASSERT_EQ(CDavUVidoza::Instance(), board);
    CJBrickToolPalette* palette = m_pEditor->GetPalette();
    ASSERT_NE(palette, nullptr);
    palette->DoOpenLevelProperties();
    Tick();
    CJEdit* name = TextRow(&Round(), "Display Name");
    ASSERT_NE(name, nullptr);
    Focus(name);
    Key(SDLK_a, 'a', KMOD_LCTRL);
    Key(SDLK_n, 'N');
    Key(SDLK_e, 'e');
    Key(SDLK_w, 'w');
    EXPECT_STREQ(Round().GetDisplayName().GetLocalString().GetCharPtr(), "New");

    CJStatic* shown = nullptr;
    for (CJWindow* child = palette->GetFirstChild(); child; child = child->GetNextSibling())
        if (strcmp(child->GetTitleASCII(), "New") == 0)
            shown = static_cast<CJStatic*>(child);
    EXPECT_NE(shown, nullptr) << "the palette names the round anew";
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < board->GetLineCount(); ++i)
        lines.push_back(board->GetLine(i).GetCharPtr());
    EXPECT_EQ(lines, (std::vector<std::string>{"Round 1", "New"}));
    delete board;
}

} // namespace

namespace {

// The Help menu's "Quick Start - Editor Basics" shows the editor's tutorial
// page, even to a designer who has seen it.
TEST_F(LevelEditorProperties, QuickStartShowsTheEditorTutorialEveryTime) {
    Open();
    m_Tutorials.m_Shown.clear();
    m_pEditor->DoLevelEditorQuickStart();
    m_pEditor->DoLevelEditorQuickStart();
    EXPECT_EQ(m_Tutorials.m_Shown, (std::vector<std::string>{"Editor (forced)", "Editor (forced)"}));
}

} // namespace
