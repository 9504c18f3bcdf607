// The round-set editor under the shipped theme over a small set of the
// designer's own: numbers, checkpoint marks, names, environments, the errors
// the validation finds, and the eight buttons beside the list; and in a real
// window under Xvfb, a round moved down by clicks and the set's file saved in
// the new order when the window closes.

#include <gtest/gtest.h>

#include <string>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickLayout.h"
#include "editors/RoundSetEditor.h"
#include "foundation/File.h"
#include "objects/ObjectSaveHooks.h"
#include "playfield/Playfield.h"
#include "shell/RoundSet.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/XvfbWindow.h"
#include "tests/editors/EditorDataFolder.h"
#include "windows/Button.h"
#include "windows/ListBox.h"
#include "windows/ListHeader.h"
#include "windows/ScreenWindow.h"

namespace {

class RoundSetEditorPicture : public EditorDataFolderFixture {
protected:
    void SetUp() override {
        EditorDataFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
        CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
    }
    void TearDown() override {
        CRoundSet::SetActive(nullptr);
        EditorDataFolderFixture::TearDown();
        CBackgroundDefinitionList::Instance().RemoveAll();
    }
};

TEST_F(RoundSetEditorPicture, TheRoundsWithTheirErrorsUnderTheShippedTheme) {
    const uint32_t backgrounds = CBackgroundDefinitionList::Instance().GetNumItems();
    ASSERT_GT(backgrounds, 1u);
    static const char* const kNames[] = {"Coral Gate", "Kelp Maze", "Sunken Bell", "Lantern Reef", "Pearl Vault",
                                         "Drift", "Undertow", "Abyss Door", "Black Smoker", "Leviathan",
                                         "Second Wind", "Tidepool"};
    CRoundSetUserMade set;
    set.ResetToDefault();
    for (uint32_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i) {
        CBrickLayout* round = new CBrickLayout;
        round->ResetToDefault();
        round->SetDisplayName(kNames[i]);
        round->SetBackgroundType(1 + i % (backgrounds - 1));
        set.Insert(set.GetNumItems(), round);
    }
    CRoundSet::SetActive(&set);
    CPlayfield playfield;
    playfield.EditorSetMasterRoundNumber(2, false);

    CRoundSetEditorWindow* editor = new CRoundSetEditorWindow(Screen());
    Screen()->OpenModalWindow(editor, kWinPosCentered);
    Tick();
    Draw();
    const CRect& at = editor->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left, at.top, at.Width(), at.Height()),
                                "tests/editors/golden/round_set_editor.png"), "");
    Screen()->CloseAllChildren();
    Tick();
}

// Every column title shows whole in its column, in the header's font with the
// text margin on both sides, the columns still filling no more than the
// header; and Escape closes the window as its close box does.
TEST_F(RoundSetEditorPicture, EveryColumnTitleShowsWholeAndEscapeClosesTheWindow) {
    CRoundSetUserMade set;
    set.ResetToDefault();
    for (const char* name : {"Coral Gate", "Kelp Maze"}) {
        CBrickLayout* round = new CBrickLayout;
        round->ResetToDefault();
        round->SetDisplayName(name);
        set.Insert(set.GetNumItems(), round);
    }
    CRoundSet::SetActive(&set);
    CPlayfield playfield;
    CRoundSetEditorWindow* editor = new CRoundSetEditorWindow(Screen());
    Screen()->OpenModalWindow(editor, kWinPosCentered);
    Tick();
    const CJHeader* header = editor->GetHeader();
    CFont* font = header->GetFont();
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(header->GetNumColumns(), 5u);
    int total = 0;
    for (uint32_t i = 0; i < header->GetNumColumns(); ++i) {
        const CJString title = header->GetColumnName(i);
        EXPECT_GE(header->GetColumnWidth(i), int(font->GetWidth(title)) + 2 * header->GetTextMargin() + 1)
            << title.GetCharPtr();
        total += header->GetColumnWidth(i);
    }
    EXPECT_LE(total, header->GetWidth());
    EXPECT_EQ(CRoundSetEditorWindow::GetOpen(), editor);
    Type(SDLK_ESCAPE, 27);
    Tick(2);
    EXPECT_EQ(CRoundSetEditorWindow::GetOpen(), nullptr) << "Escape closes the window";
    Screen()->CloseAllChildren();
    Tick();
}

// The set under test is saved to a file of the data folder.
const CObject* s_pSavedSet = nullptr;
const char kSetFile[] = "Reorder Test.BrixelonDR";

bool AnswerSetPath(const CObject* object, CJString* path) {
    if (!s_pSavedSet || object != s_pSavedSet)
        return false;
    *path = kSetFile;
    return true;
}

// The rounds' names in the order the set's file holds them, read from its
// text (inflated when the file is compressed): the file alone, without the
// lists its rounds would look up when loaded.
std::string SavedRoundNames(const std::string& path) {
    CFile file;
    if (!file.Open(path.c_str(), kFileRead | kFileCompressed | kFileNativePath))
        return "(unreadable)";
    std::string text(file.GetLength(), '\0');
    text.resize(file.Read(&text[0], uint32_t(text.size())));
    std::string names;
    bool first = true;
    for (size_t at = text.find("Display Name="); at != std::string::npos; at = text.find("Display Name=", at + 1)) {
        const size_t end = text.find_first_of("\r\n", at);
        const std::string name = text.substr(at + 13, end - at - 13);
        if (first) {                                    // the set's own name comes first
            first = false;
            continue;
        }
        names += (names.empty() ? "" : ",") + name;
    }
    return names;
}

// The game of windows is made only in the run under Xvfb.
class RoundSetEditorUnderXvfb : public CUnderXvfbOnly<RoundSetEditorPicture> {
protected:
    void TearDown() override {
        s_pSavedSet = nullptr;
        CUnderXvfbOnly<RoundSetEditorPicture>::TearDown();
    }
};

// A row clicked and the down-arrow button clicked in a real window: the
// round goes one down, the selection with it, and closing the window writes
// the set's file in the new order.
TEST_F(RoundSetEditorUnderXvfb, ARoundMovedDownByClicksIsSavedInItsNewPlace) {
    BRIX_RUN_UNDER_XVFB("RoundSetEditorUnderXvfb.ARoundMovedDownByClicksIsSavedInItsNewPlace");
    ASSERT_TRUE(OpenRealScreen(32));
    static bool registered = false;
    if (!registered) {
        RegisterObjectPathNameFunc(AnswerSetPath);
        registered = true;
    }
    static const char* const kNames[] = {"Harbour", "Breakwater", "Lighthouse", "Shoals", "Open Sea"};
    CRoundSetUserMade set;
    set.ResetToDefault();
    set.m_DisplayName = "Reorder Test";
    for (const char* name : kNames) {
        CBrickLayout* round = new CBrickLayout;
        round->ResetToDefault();
        round->SetDisplayName(name);
        set.Insert(set.GetNumItems(), round);
    }
    s_pSavedSet = &set;
    ASSERT_TRUE(SaveObjectProperties(&set));
    ASSERT_EQ(SavedRoundNames(Path(kSetFile)), "Harbour,Breakwater,Lighthouse,Shoals,Open Sea");
    CRoundSet::SetActive(&set);
    CPlayfield playfield;
    playfield.EditorSetMasterRoundNumber(3, false);

    CRoundSetEditorWindow* editor = new CRoundSetEditorWindow(Screen());
    Screen()->OpenModalWindow(editor, kWinPosCentered);
    Tick();
    ASSERT_TRUE(editor->IsWriteable());
    CJListBox* list = editor->GetList();
    const CRect rows = list->GetScreenRect();
    const int height = list->GetItemHeight();
    ASSERT_GT(height, 0);
    Click(kMouseButtonLeft, rows.left + 60, rows.top + list->GetTopBoarderHeight() + height + height / 2);
    ASSERT_EQ(editor->GetSelectedRound(), 1) << "the second row clicked";
    const CRect down = editor->GetButton(CRoundSetEditorWindow::kMoveDown)->GetScreenRect();
    Click(kMouseButtonLeft, (down.left + down.right) / 2, (down.top + down.bottom) / 2);
    EXPECT_EQ(editor->GetSelectedRound(), 2) << "the selection goes down with the round";
    EXPECT_EQ(playfield.GetRoundNumber(), 3u) << "the current round stays where it was";
    // The window drawn to the real screen on the way.
    Draw();
    const CRect close = editor->GetCloseButton()->GetScreenRect();
    Click(kMouseButtonLeft, (close.left + close.right) / 2, (close.top + close.bottom) / 2);
    Tick();
    EXPECT_EQ(CRoundSetEditorWindow::GetOpen(), nullptr) << "the close box closed the window";

    EXPECT_EQ(SavedRoundNames(Path(kSetFile)), "Harbour,Lighthouse,Breakwater,Shoals,Open Sea");
    CRoundSet::SetActive(nullptr);
}

} // namespace
