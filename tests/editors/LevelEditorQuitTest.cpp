// Quitting with the level editor and an object editor open: the shell's
// close-the-editors hook closes the object editor, then the level editor,
// and both save before the statistics are written.

#include <gtest/gtest.h>

#include "editors/ObjectEditor.h"
#include "shell/EditorHooks.h"
#include "tests/editors/LevelEditorFixture.h"

namespace {

using namespace LevelEditorTests;
using LevelEditor = LevelEditorFixture;

TEST_F(LevelEditor, QuittingClosesTheObjectEditorAndThenTheLevelEditorBothSaving) {
    CBrickBase* a = Lay("A", 100);
    Open();
    m_pEditor->SelectBrick(a, kSelectBrickReplace);
    Key(SDLK_LEFT);
    Key(SDLK_RETURN, '\r');
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr) << "Return opens the brick's properties";
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetParent(), m_pEditor);
    CEditorHooks::Get()->CloseAllEditors();
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_FALSE(IsLevelEditorActive());
    CBrickLayout reread;
    ASSERT_TRUE(reread.ReadAscii(s_RoundPath.c_str(), 0));
    EXPECT_TRUE(reread.IsSame(&Round()));
    EXPECT_EQ(reread.GetBrick(0)->GetBrickPosition(), CFPoint(99.0f, 200.0f));
}

} // namespace
