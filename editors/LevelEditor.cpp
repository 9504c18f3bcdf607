#include "editors/LevelEditor.h"

#include "backgrounds/BackgroundDefinition.h"
#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "editors/ObjectEditor.h"
#include "foundation/LevelEditorHook.h"
#include "foundation/Platform.h"
#include "framework/Keyboard.h"
#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "windows/ScreenWindow.h"

bool IsLevelEditorActive() {
    return CBrickLayoutEditorWindow::pBrickLayoutEditorWindow != nullptr;
}

void LevelEditorDrawSpriteUnderlay(CFrameInterface*, CSprite*) {}

void LevelEditorDrawSpriteOverlay(CFrameInterface*, CSprite*) {}

void EditorDrawBackgroundSprites(CFrameInterface* frame, uint32_t layer) {
    CPlayfield* playfield = CPlayfield::Instance();
    const CBrickLayout* round = playfield ? playfield->GetBrickLayout() : nullptr;
    if (!round)
        return;
    if (const CBackgroundDefinition* theme = CBackgroundDefinitionList::Instance().GetObject(round->GetBackgroundType()))
        theme->EditorDraw(frame, layer);
}

void LevelEditorDrawUnderlay(CFrameInterface*) {}

void LevelEditorDrawOverlay(CFrameInterface*) {}

namespace {

// Closes the open object editor and opens a new one on the object in front of
// the same parent (the screen window when none was open).
void ReopenObjectEditor(CObject* object, CObject* fileObject) {
    CJWindow* parent = CScreenWindow::Active();
    if (CObjectEditor* open = CObjectEditor::m_pGlobalObjectEditor) {
        if (open->GetParent())
            parent = open->GetParent();
        open->Destroy();
    }
    if (!parent || !object)
        return;
    CObjectEditor* editor = new CObjectEditor(parent, object, fileObject, true);
    parent->AddChildAsFirst(editor);
}

} // namespace

void ObjectEditorSaysToSelectObect(CObject* object, CObject* fileObject) { ReopenObjectEditor(object, fileObject); }

void ObjectEditorSaysToRefreshObjectEditorDialog(CObject* object, CObject* fileObject) {
    ReopenObjectEditor(object, fileObject);
}

namespace {

// What the playfield draws of the editor while its window exists.
class CLevelEditorPlayfieldServices : public CPlayfieldEditorServices {
public:
    bool HasLevelEditorWindow() override                            { return IsLevelEditorActive(); }
    void EditorDrawBackgroundSprites(CFrameInterface* frame, uint32_t layer) override {
        ::EditorDrawBackgroundSprites(frame, layer);
    }
    void LevelEditorDrawUnderlay(CFrameInterface* frame) override   { ::LevelEditorDrawUnderlay(frame); }
    void LevelEditorDrawOverlay(CFrameInterface* frame) override    { ::LevelEditorDrawOverlay(frame); }
};

CLevelEditorPlayfieldServices s_PlayfieldServices;

// The layers below ask through their hooks.
CKickStart s_InstallLevelEditorHook([] {
    SetLevelEditorActiveHook(&IsLevelEditorActive);
    SetLevelEditorSpriteMarkHooks(&LevelEditorDrawSpriteUnderlay, &LevelEditorDrawSpriteOverlay);
    CPlayfieldEditorServices::Install(&s_PlayfieldServices);
});

} // namespace

// ---- The level editor window ---------------------------------------------------------------------

CBrickLayoutEditorWindow* CBrickLayoutEditorWindow::pBrickLayoutEditorWindow = nullptr;

CBrickLayoutEditorWindow::CBrickLayoutEditorWindow(const CJWindow* parent)
    : CJWindow(parent, "Editor"), m_pPalette(nullptr), m_pCurrentBrick(nullptr), m_BandStart(-1, -1),
      m_BandEnd(-1, -1), m_SnapRemainder(0, 0), m_pPicker(nullptr), m_pCustomTool(nullptr),
      m_pBrickPolygonEditor(nullptr), m_Writeable(true), m_CannotModifyPending(false) {
    if (parent) {
        CRect whole(0, 0, parent->GetWidth(), parent->GetHeight());
        SetPos(&whole);
    }
    pBrickLayoutEditorWindow = this;
}

CBrickLayoutEditorWindow::~CBrickLayoutEditorWindow() {
    m_Selection.RemoveAll();
    m_pCurrentBrick = nullptr;
    if (pBrickLayoutEditorWindow == this)
        pBrickLayoutEditorWindow = nullptr;
}

void CBrickLayoutEditorWindow::SelectBrick(CBrickBase* brick, ESelectBrickMode mode) {
    if (!brick || mode == kSelectBrickReplace)
        m_Selection.RemoveAll();
    if (brick && m_Selection.IsNotInArray(brick))
        m_Selection.Add(brick);
    m_pCurrentBrick = brick;
    SelectionChanged();
}

void CBrickLayoutEditorWindow::DeSelectBrick(CBrickBase* brick) {
    const uint32_t i = m_Selection.Find(brick);
    if (i != kArrayAbsent)
        m_Selection.RemoveByIndex(i);
    m_pCurrentBrick = GetFirstSelectedBrick();
    SelectionChanged();
}

void CBrickLayoutEditorWindow::SelectAllFromArray(const CArrayPOD<CBrickBase*>& bricks) {
    m_Selection.RemoveAll();
    for (uint32_t i = 0; i < bricks.GetCount(); ++i)
        if (bricks[i] && m_Selection.IsNotInArray(bricks[i]))
            m_Selection.Add(bricks[i]);
    m_pCurrentBrick = GetFirstSelectedBrick();
    SelectionChanged();
}

bool CBrickLayoutEditorWindow::IsBrickSelected(const CBrickBase* brick) const {
    return m_Selection.IsInArray(const_cast<CBrickBase*>(brick));
}

CBrickBase* CBrickLayoutEditorWindow::GetFirstSelectedBrick() const {
    return m_Selection.GetCount() ? m_Selection[0] : nullptr;
}

CBrickBase* CBrickLayoutEditorWindow::GetSelectedBrick() const {
    return m_Selection.GetCount() == 1 ? m_Selection[0] : nullptr;
}

void CBrickLayoutEditorWindow::SelectionChanged() {
    if (m_pPicker)
        m_pPicker->ParentNotify(this, kNotifyValueChanged);
}

CBrickBase* CBrickLayoutEditorWindow::GetBrickAtPos(const CPoint* position) const {
    const CPlayfield* playfield = CPlayfield::Instance();
    const CSpriteList* bricks = playfield ? playfield->GetBrickList() : nullptr;
    if (!bricks)
        return nullptr;
    // The window lies over the playfield, so its own coordinates are the playfield's.
    const int x = position->x - GetScreenRect().left;
    const int y = position->y - GetScreenRect().top;
    CBrickBase* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (CSprite* sprite = bricks->GetFirst(); sprite; sprite = sprite->m_pNext) {
        if (!sprite->Collide(int32_t(x), int32_t(y)))
            continue;
        CSpriteAI* ai = sprite->GetFirstAI();
        if (!ai || !ai->IsA(CBrickBase::SGetClassInfo()))
            continue;
        const float dx = sprite->m_Position.x - float(x);
        const float dy = sprite->m_Position.y - float(y);
        const float distance = dx * dx + dy * dy;
        if (!nearest || distance < nearestDistance) {
            nearest = static_cast<CBrickBase*>(ai);
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool CBrickLayoutEditorWindow::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    if (CJWindow::MouseDragged(position, delta, buttons, cursor))
        return true;
    if (!(buttons & 1u))
        return false;
    if (IsMouseDragging()) {
        m_BandEnd = *position;                          // the band follows the pointer
        return true;
    }
    if (GetCapturedButtons() & 1u)
        return true;                                    // a later motion of a press on a brick
    CBrickBase* brick = GetBrickAtPos(position);
    const bool control = CKeyboard::CommandKeyIsDown();
    if (!brick) {
        BeginMouseDragging(position);
        if (!control)
            SelectBrick(nullptr, kSelectBrickReplace);
    } else if (control) {
        BeginMouseDragging(position);
    } else if (!IsBrickSelected(brick)) {
        SelectBrick(brick, kSelectBrickReplace);
    }
    return true;
}

void CBrickLayoutEditorWindow::MouseDoneDragging(CPoint* position, unsigned int buttons) {
    if (!(buttons & 1u) || !IsMouseDragging())
        return;
    m_BandEnd = *position;
    if (!CKeyboard::CommandKeyIsDown())
        SelectBrick(nullptr, kSelectBrickReplace);
    CRect band(m_BandStart.x < m_BandEnd.x ? m_BandStart.x : m_BandEnd.x,
               m_BandStart.y < m_BandEnd.y ? m_BandStart.y : m_BandEnd.y,
               m_BandStart.x < m_BandEnd.x ? m_BandEnd.x : m_BandStart.x,
               m_BandStart.y < m_BandEnd.y ? m_BandEnd.y : m_BandStart.y);
    if (band.right - band.left < 2)
        ++band.right;
    if (band.bottom - band.top < 2)
        ++band.bottom;
    band.OffsetRect(-GetScreenRect().left, -GetScreenRect().top);
    EndMouseDragging();
    const CPlayfield* playfield = CPlayfield::Instance();
    const CSpriteList* bricks = playfield ? playfield->GetBrickList() : nullptr;
    if (!bricks)
        return;
    for (CSprite* sprite = bricks->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CSpriteAI* ai = sprite->GetFirstAI();
        if (!ai || !ai->IsA(CBrickBase::SGetClassInfo()) || !sprite->Collide(&band))
            continue;
        CBrickBase* brick = static_cast<CBrickBase*>(ai);
        if (IsBrickSelected(brick))
            DeSelectBrick(brick);
        else
            SelectBrick(brick, kSelectBrickAdd);
    }
}

bool CBrickLayoutEditorWindow::MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) {
    if (CJWindow::MouseDoubleClick(button, position, alsoPress))
        return true;
    SelectBrick(GetFirstSelectedBrick(), kSelectBrickReplace);
    if (button != kMouseButtonLeft || !m_pCurrentBrick)
        return false;
    if (m_pPicker)
        m_pPicker->ParentNotify(this, kNotifyActivated);
    return true;
}

void CBrickLayoutEditorWindow::EnterSelectMode(CJWindow* picker) {
    m_pPicker = picker;
}

void CBrickLayoutEditorWindow::ExitSelectMode() {
    m_pPicker = nullptr;
}

void CBrickLayoutEditorWindow::GenerateUniqueBrickName(CBrickBase* brick) {
    CPlayfield* playfield = CPlayfield::Instance();
    CBrickLayout* round = playfield ? playfield->GetBrickLayout() : nullptr;
    if (!brick || !round)
        return;
    const CJString name = round->GenerateUniqueBrickName(CJString(brick->GetPrefixForAutoScriptingName()));
    brick->SetScriptingName(name.GetCharPtr());
}

