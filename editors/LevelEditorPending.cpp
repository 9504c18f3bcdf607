// Members of the level editor window whose own code has not landed yet; each
// goes as its real definition arrives in LevelEditor.cpp or LevelEditorSelection.cpp.
#include "editors/LevelEditor.h"

// Gives the level editor window's members, and two free names, bodies that leave the window's
// behaviour to its CJWindow base or to fixed answers. Update, Draw, the mouse and key handlers and
// the four clipboard handlers pass their arguments to the CJWindow versions and return what those
// return. The remaining commands do nothing, and the queries answer with constants, so every
// selection test, snap and brick lookup gets the same result whatever the window holds.
// EditorDrawFrameNumber starts at zero and nothing here changes it.
uint32_t EditorDrawFrameNumber = 0;
// Always false, so any caller that branches on a game being edited takes the not-in-progress path.
bool EditingGameInProgress()                                                { return false; }
// Only the base window's update runs, so the editor adds no per-frame work of its own.
void CBrickLayoutEditorWindow::Update(float seconds)                        { CJWindow::Update(seconds); }
void CBrickLayoutEditorWindow::Draw(COffsetClippedProxyFrame* frame)        { CJWindow::Draw(frame); }
// Each mouse handler returns the base result, so an event counts as handled here only when
// CJWindow handles it.
bool CBrickLayoutEditorWindow::MouseDown(CMouseButtonNumber button, CPoint* position) {
    return CJWindow::MouseDown(button, position);
}
bool CBrickLayoutEditorWindow::MouseUp(CMouseButtonNumber button, CPoint* position) {
    return CJWindow::MouseUp(button, position);
}
bool CBrickLayoutEditorWindow::MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor) {
    return CJWindow::MouseMoved(position, delta, cursor);
}
bool CBrickLayoutEditorWindow::MouseWheelMoved(int delta, CPoint* position) {
    return CJWindow::MouseWheelMoved(delta, position);
}
// Keys reach only the base window, so this body binds no editor shortcut.
bool CBrickLayoutEditorWindow::KeyDown(unsigned int key)                    { return CJWindow::KeyDown(key); }
// Both query and perform requests go to the base, so the editor offers no clipboard action beyond
// what CJWindow answers.
bool CBrickLayoutEditorWindow::Cut(CClipboardQueryType query)               { return CJWindow::Cut(query); }
bool CBrickLayoutEditorWindow::Copy(CClipboardQueryType query)              { return CJWindow::Copy(query); }
bool CBrickLayoutEditorWindow::Paste(CClipboardQueryType query)             { return CJWindow::Paste(query); }
bool CBrickLayoutEditorWindow::Delete(CClipboardQueryType query)            { return CJWindow::Delete(query); }
void CBrickLayoutEditorWindow::Activate() {}
void CBrickLayoutEditorWindow::Deactivate() {}
void CBrickLayoutEditorWindow::EditRound(unsigned int) {}
void CBrickLayoutEditorWindow::SRefresh() {}
void CBrickLayoutEditorWindow::SFixSelectedFloat() {}
void CBrickLayoutEditorWindow::SCloseObjectPropertyEditor() {}
void CBrickLayoutEditorWindow::SRefreshObjectPropertyEditor() {}
void CBrickLayoutEditorWindow::Refresh(CRefreshOptions) {}
// Returns no brick, so a caller must be ready for null from Insert.
CBrickBase* CBrickLayoutEditorWindow::Insert() { return nullptr; }
void CBrickLayoutEditorWindow::Delete() {}
void CBrickLayoutEditorWindow::MoveSelectedBricks(int, int) {}
void CBrickLayoutEditorWindow::MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(int, int, CPoint*, int) {}
// False, so the snapping step at the end of a paste is skipped.
bool CBrickLayoutEditorWindow::GetShouldSnap() const { return false; }
// A fixed 6, whatever state the window is in.
int CBrickLayoutEditorWindow::GetSnapSize() const { return 6; }
void CBrickLayoutEditorWindow::DeleteSelectedBricks() {}
// Every brick reads as zero distance away.
float CBrickLayoutEditorWindow::GetDistanceToNearestBrick(const CBrickBase*) const { return 0.0f; }
// Answers 0 whatever brick and argument are passed.
uint32_t CBrickLayoutEditorWindow::FindNextCompatibleStyleSheet(const CBrickBase*, int) const { return 0; }
// True even with nothing selected, so a same-class check never blocks a command.
bool CBrickLayoutEditorWindow::AllSelectedBricksAreSameClass() const { return true; }
void CBrickLayoutEditorWindow::TestPlayCurrentRound(bool) {}
void CBrickLayoutEditorWindow::DoExit() {}
void CBrickLayoutEditorWindow::DoEditRoundSet() {}
void CBrickLayoutEditorWindow::DoSelectRoundSet() {}
void CBrickLayoutEditorWindow::DoLevelEditorQuickStart() {}
void CBrickLayoutEditorWindow::DoLevelEditorDocumentation() {}
void CBrickLayoutEditorWindow::DoGameDocumentation() {}
void CBrickLayoutEditorWindow::EditBrickProperties() {}
void CBrickLayoutEditorWindow::CloseObjectPropertyEditor() {}
void CBrickLayoutEditorWindow::UpdateObjectPropertyEditorToNewSelection() {}
void CBrickLayoutEditorWindow::OPESelectObect(CObject*, CObject*) {}
void CBrickLayoutEditorWindow::OPERefreshObjectEditorDialog(CObject*, CObject*) {}
void CBrickLayoutEditorWindow::SelectCustomTool(CEditorTool*) {}
void CBrickLayoutEditorWindow::HideMenu() {}
void CBrickLayoutEditorWindow::ShowMenu() {}
// Both permission tests answer false, so commands guarded by them stay unavailable.
bool CBrickLayoutEditorWindow::AtLeastOneEditableBrickSelected() const { return false; }
bool CBrickLayoutEditorWindow::CanAlignSelectedBrick() const { return false; }
void CBrickLayoutEditorWindow::SelectAllWithSameName() {}
void CBrickLayoutEditorWindow::SelectAllWithSameStyle() {}
void CBrickLayoutEditorWindow::SelectAllWithSameType() {}
void CBrickLayoutEditorWindow::SelectAllWithSamePlugIns() {}
void CBrickLayoutEditorWindow::SelectAllBrickWithReferencesToSelectedBrick() {}
void CBrickLayoutEditorWindow::AlignSelectedBrickLeft() {}
void CBrickLayoutEditorWindow::AlignSelectedBrickRight() {}
void CBrickLayoutEditorWindow::AlignSelectedBrickHorizontalCenter() {}
void CBrickLayoutEditorWindow::AlignSelectedBrickTop() {}
void CBrickLayoutEditorWindow::AlignSelectedBrickBottom() {}
void CBrickLayoutEditorWindow::AlignSelectedBrickVerticalCenter() {}
void CBrickLayoutEditorWindow::SpaceSelectedBricksEvenly() {}
void CBrickLayoutEditorWindow::BringForward() {}
void CBrickLayoutEditorWindow::BringToFront() {}
void CBrickLayoutEditorWindow::SendToBack() {}
void CBrickLayoutEditorWindow::SendBackward() {}
void CBrickLayoutEditorWindow::PasteBricksIntoLevel() {}
bool CBrickLayoutEditorWindow::CanDoPasteReplacePlugIn() { return false; }
void CBrickLayoutEditorWindow::DoPasteReplacePlugIn() {}
void CBrickLayoutEditorWindow::DeleteAllPlugInFromSelectedBricks() {}
void CBrickLayoutEditorWindow::EnableSpawningByBrickLayer() {}
void CBrickLayoutEditorWindow::DisableSpawningByBrickLayer() {}
void CBrickLayoutEditorWindow::AutoselectStarfishType() {}
void CBrickLayoutEditorWindow::AutoselectStarfishTypeCallback(CObject*) {}
