/*
 * Lets the level editor's polygon tool edit the selected brick's collision polygon through a
 * holder that reads the polygon from the brick and writes it back. Switching the tool on binds the
 * holder to the selected brick and remembers which polygon object editing started from. Switching
 * off leaves edit mode, saves a non-path brick's base style sheet and unbinds everything. A change
 * of selection, or the brick's polygon being replaced by another object, switches the tool off.
 */
#include "editors/BrickPolygonEditor.h"

#include "bricks/BrickBase.h"
#include "bricks/BrickPathPolygon.h"
#include "bricks/BrickStyleSheet.h"
#include "editors/LevelEditor.h"
#include "framework/Sprite.h"
#include "objects/ObjectSaveHooks.h"

namespace {

bool IsPathBrick(const CBrickBase* brick) { return brick && brick->IsA(CBrickPathPolygon::SGetClassInfo()); }

} // namespace

// ---- The holder -----------------------------------------------------------------------------------------

const CPolygon2D* CBrickPolygonHolder::GetpPolygon() const {
    // Read through the brick's owner sprite; null when no brick is bound.
    return m_pBrick ? m_pBrick->GetCollisionPolygon(m_pBrick->GetOwnerSprite()) : nullptr;
}

void CBrickPolygonHolder::SetBrick(CBrickBase* brick) {
    m_pBrick = brick;
    m_pOutline = nullptr;
    // Remembers which polygon object the brick held when it was bound.
    m_pOutline = GetpPolygon();
}

void CBrickPolygonHolder::SetPolygon(const CPolygon2D* polygon) {
    // Writes back only while the brick still holds that same polygon object, so an edit never
    // replaces a polygon the brick took on since.
    if (m_pBrick && polygon && GetpPolygon() == m_pOutline)
        m_pBrick->SetCollisionPolygon(polygon);
}

// ---- The tool -----------------------------------------------------------------------------------------------

CBrickPolygonEditor::CBrickPolygonEditor(CBrickLayoutEditorWindow* editor)
    : CPolygonEditor(editor), m_pBrick(nullptr), m_pStyleSheetToSave(nullptr), m_pEditedPolygon(nullptr),
      m_SwitchedOn(false) {}

CBrickPolygonEditor::~CBrickPolygonEditor() = default;

void CBrickPolygonEditor::ActiveMessage(unsigned int active) {
    if (active) {
        CBrickBase* brick = m_pLevelEditor ? m_pLevelEditor->GetSelectedBrick() : nullptr;
        m_pBrick = brick;
        // A path brick gets no style sheet to save; any other brick's base style sheet is saved
        // when the tool switches off.
        m_pStyleSheetToSave = brick && !IsPathBrick(brick) ? brick->GetBaseStyleSheet() : nullptr;
        m_Holder.SetBrick(brick);
        // Without a brick the tool edits an empty copy that goes nowhere.
        SelectPolygon(brick ? &m_Holder : nullptr);
        // Remembered so that SelectionChangedMessage can tell when the brick's polygon object is
        // replaced.
        m_pEditedPolygon = m_Holder.GetpPolygon();
        m_SwitchedOn = true;
        return;
    }
    // Edit mode is left before the save and before the holder is unbound.
    ExitingEditPolygonMode();
    if (m_pStyleSheetToSave)
        SaveObjectProperties(m_pStyleSheetToSave);     // rewritten only when its text changed
    SelectPolygon(nullptr);
    m_Holder.SetBrick(nullptr);
    m_pBrick = nullptr;
    m_pStyleSheetToSave = nullptr;
    m_pEditedPolygon = nullptr;
    m_SwitchedOn = false;
}

void CBrickPolygonEditor::AutoSetEnabled() {
    CBrickBase* brick = m_pLevelEditor ? m_pLevelEditor->GetSelectedBrick() : nullptr;
    bool enabled = false;
    // Path bricks are always editable, other bricks only when their base style sheet exists and
    // can be written, and no selection disables the tool.
    if (IsPathBrick(brick)) {
        enabled = true;
    } else if (brick) {
        const CBrickStyleSheet* sheet = brick->GetBaseStyleSheet();
        enabled = sheet && IsObjectPropertiesWritable(sheet);
    }
    SetEnabled(enabled);
}

void CBrickPolygonEditor::SelectionChangedMessage() {
    CBrickBase* selected = m_pLevelEditor ? m_pLevelEditor->GetSelectedBrick() : nullptr;
    // Nothing happens while the same brick is selected and still holds the polygon object taken at
    // switch-on.
    if (selected == m_pBrick && m_Holder.GetpPolygon() == m_pEditedPolygon)
        return;
    if (m_pLevelEditor && m_pLevelEditor->GetCustomTool() == this)
        m_pLevelEditor->SelectCustomTool(nullptr);      // switches this tool off
    // The guard makes the switch-off run once, even if deselecting the tool already ran it.
    if (m_SwitchedOn)
        ActiveMessage(0);
}

void CBrickPolygonEditor::GetMousePosRelPolygon(CFPoint* out, const CPoint* windowPoint) {
    out->Set(float(windowPoint->x), float(windowPoint->y));
    // E.g. window point (120, 40) with the sprite at (100, 30) gives (20, 10); without a sprite
    // the window point is used as it is.
    if (const CSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr)
        out->Set(out->x - sprite->m_Position.x, out->y - sprite->m_Position.y);
}
