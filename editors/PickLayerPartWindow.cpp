/*
 * Links three parties: the row's source field that receives the result, the picker's own field and
 * quantity label, and the global level editor, whose selection it both drives and follows. The
 * constructor hides the owner and puts the level editor into select mode, and the destructor
 * undoes both. A selection change in the level editor reaches ParentNotify and runs
 * SetFromSelected, UpdateQuantity and SelectFromValue in that order. m_Updating stops the
 * selection change that SelectFromValue itself makes from starting that chain again.
 */
#include "editors/PickLayerPartWindow.h"

#include "bricks/BrickBase.h"
#include "bricks/ScriptReferenceToTarget.h"
#include "editors/LevelEditor.h"
#include "foundation/Array.h"
#include "framework/EventPump.h"
#include "playfield/Playfield.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/Static.h"

namespace {

// Sizes the field before it is given the text it edits.
const char kFieldWidthExample[] = "Long long long long long long long long long string";

// Without a playfield the array stays empty, so the label shows a count of 0.
void FindBricksNamed(const CJString& text, CArrayPOD<CBrickBase*>* bricks) {
    if (const CPlayfield* playfield = CPlayfield::Instance())
        playfield->FindBricksByScriptingName(text, bricks);
}

} // namespace

CJPickLayerPartWindow::CJPickLayerPartWindow(const CJWindow* parent, CJWindow* owner, CJEdit* sourceEdit,
                                             CObject* object)
    : CJFrameWindow(parent, CJString(CScriptTargetProperty::SelectLayerPartWindowTitle)), m_pOwner(owner),
      m_pSourceEdit(sourceEdit), m_pEdit(nullptr), m_pOkButton(nullptr), m_pObject(object),
      m_pQuantityLabel(nullptr), m_Updating(true) {
    if (m_pOwner)
        m_pOwner->ShowWindow(0, kMoveActivation);
    if (CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow)
        editor->EnterSelectMode(this);
    AddCloseButton();
    AddTransparentToggleButton();

    // The sample text sets the field's width. The field is then retitled with the source field's
    // text, or left empty when there is no source field.
    m_pEdit = new CJEdit(this, CJString(kFieldWidthExample));
    m_pEdit->SetTitle(m_pSourceEdit ? m_pSourceEdit->GetTitleJ() : CJString(""));
    AddChild(m_pEdit, kWinPosTopLeft);
    m_pOkButton = new CJButton(this, "OK", nullptr);
    AddChild(m_pOkButton, kWinPosRightOfPrevious);
    // The label is built from the unfilled format, and UpdateQuantity then puts the real count
    // into it.
    m_QuantityText = CScriptTargetProperty::QuantityFormat;
    m_pQuantityLabel = new CJStatic(this, m_QuantityText);
    AddChild(m_pQuantityLabel, kWinPosRightOfPrevious);
    UpdateQuantity();

    // This default place only holds when LoadPosition finds no saved position.
    SetXYPos(50, 50);
    LoadPosition(nullptr, false);                       // where it was last closed, when it was
    // Until here m_Updating has been true since the initializer list, so value-changed notices
    // from the level editor during construction are swallowed by ParentNotify.
    m_Updating = false;
    // The bricks already named in the incoming text are selected in the level editor as soon as
    // the picker opens.
    SelectFromValue();
}

CJPickLayerPartWindow::~CJPickLayerPartWindow() {
    CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
    // Select mode is left only when this window is still the level editor's picker, so closing an
    // older picker leaves a newer one working.
    if (editor && editor->GetPicker() == this)
        editor->ExitSelectMode();
    if (m_pOwner)
        m_pOwner->ShowWindow(1, kMoveActivation);
}

CJPickLayerPartWindow* CJPickLayerPartWindow::Open(CJWindow* owner, CJEdit* sourceEdit, CObject* object) {
    CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
    if (!editor)
        return nullptr;
    CJPickLayerPartWindow* picker = new CJPickLayerPartWindow(editor, owner, sourceEdit, object);
    // The picker becomes the level editor's front-most child, and it keeps the position set in its
    // constructor.
    editor->AddChildAsFirst(picker, kWinPosKeep);
    return picker;
}

void CJPickLayerPartWindow::UpdateQuantity() {
    CArrayPOD<CBrickBase*> bricks;
    FindBricksNamed(m_pEdit->GetTitleJ(), &bricks);
    // The format is reloaded each time so that its placeholder is there again. With three matching
    // bricks, the 3 replaces the number in the "(Qty %d)" text.
    m_QuantityText = CScriptTargetProperty::QuantityFormat;
    m_QuantityText.ReplaceDecimal(int32_t(bricks.GetCount()), 0, 0);
    m_pQuantityLabel->SetTitle(m_QuantityText);
}

void CJPickLayerPartWindow::DoOk() {
    if (!m_pSourceEdit)
        return;
    m_pSourceEdit->SetTitle(m_pEdit->GetTitleJ());
    // The notice lets the row store the new value; without it the field would change on screen
    // only.
    m_pSourceEdit->NotifyParent(kNotifyValueChanged);
}

void CJPickLayerPartWindow::SetFromSelected() {
    CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
    if (!editor)
        return;
    CJString text;
    for (uint32_t i = 0; i < editor->GetNumSelectedBricks(); ++i) {
        CBrickBase* brick = editor->GetSelectedBrick(i);
        // An unnamed brick gets a generated name before its name is read, so every selected brick
        // adds a name.
        if (brick->GetScriptingName().IsEmpty())
            editor->GenerateUniqueBrickName(brick);
        bool named = false;
        // This compares only with earlier selected bricks and ignores case. A selection of "Door",
        // "door" and "Lift" gives "Door, Lift".
        for (uint32_t j = 0; j < i && !named; ++j)
            named = editor->GetSelectedBrick(j)->GetScriptingName().CompareNoCase(brick->GetScriptingName()) == 0;
        if (named)
            continue;
        if (!text.IsEmpty())
            text += ", ";
        text += brick->GetScriptingName();
    }
    m_pEdit->SetTitle(text);
}

void CJPickLayerPartWindow::SelectFromValue() {
    CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
    if (!editor)
        return;
    // Selecting here makes the level editor send a value-changed notice; the flag makes
    // ParentNotify drop that echo.
    m_Updating = true;
    CArrayPOD<CBrickBase*> bricks;
    FindBricksNamed(m_pEdit->GetTitleJ(), &bricks);
    editor->SelectAllFromArray(bricks);
    m_Updating = false;
}

bool CJPickLayerPartWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    CJWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
    const bool fromEditor = editor && child == editor;
    // An activation from the level editor (a double click on a brick) counts the same as pressing
    // OK.
    if (message == kNotifyActivated && (fromEditor || (child && child == m_pOkButton))) {
        DoOk();
        Close();
        return true;
    }
    if (message == kNotifyValueChanged && fromEditor) {
        // This is the echo of SelectFromValue's own change, and it is consumed so the chain does
        // not run again.
        if (m_Updating)
            return true;
        // Selecting again from the text can widen the selection to every brick that carries one of
        // the names, not just the bricks clicked.
        SetFromSelected();
        UpdateQuantity();
        SelectFromValue();
        return true;
    }
    // Typed text updates the count and the level editor's selection, but does not reach the source
    // field before OK.
    if (message == kNotifyValueChanged && child && child == m_pEdit) {
        UpdateQuantity();
        SelectFromValue();
        return true;
    }
    return CJFrameWindow::ParentNotify(child, message);
}

bool CJPickLayerPartWindow::KeyDown(unsigned int key) {
    // The frame window gets the first chance at each key; Return and Escape are handled only if it
    // declines them.
    if (CJFrameWindow::KeyDown(key))
        return true;
    if (key == kKeyReturn) {
        DoOk();
        Close();
        return true;
    }
    if (key == kKeyEscape) {
        Close();
        return true;
    }
    return false;
}
