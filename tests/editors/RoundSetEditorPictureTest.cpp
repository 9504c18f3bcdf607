// The round-set editor under the shipped theme over a small set of the
// designer's own: numbers, checkpoint marks, names, environments, the errors
// the validation finds, and the eight buttons beside the list.

#include <gtest/gtest.h>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickLayout.h"
#include "editors/RoundSetEditor.h"
#include "playfield/Playfield.h"
#include "shell/RoundSet.h"
#include "tests/common/GoldenPicture.h"
#include "tests/editors/EditorDataFolder.h"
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

} // namespace
