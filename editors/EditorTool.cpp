/*
 * Builds a level editor tool as a zero-size window at the origin.
 */
#include "editors/EditorTool.h"

#include "editors/LevelEditor.h"

CEditorTool::CEditorTool(CBrickLayoutEditorWindow* editor)
    : CJWindow(editor, "A Level Editor Tool"), m_pLevelEditor(editor) {
    const CRect at(0, 0, 0, 0);
    SetPos(&at);
}
