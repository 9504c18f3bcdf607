/*
 * Builds the object editor's rows for colour and bit-vector properties and registers their makers
 * by editor kind. A colour row has labelled 0 to 255 spins for red, green, blue and, when the
 * property includes it, alpha, plus a spot filled with the stored colour. A change to any spin
 * writes the whole colour back through the property. A left click on an enabled row's spot opens
 * the picker modal, bound to the colour's own storage, with a command that refreshes the row after
 * each pick. A bit-vector row stacks one check box per named list entry. Ticking a box sets or
 * clears that bit, and optional Edit buttons select the entry's object.
 */
#include "editors/ColorPropertyEditors.h"

#include "drawing/ProxyFrame.h"
#include "editors/ColorPickerWindow.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectEditor.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "framework/Command.h"
#include "images/ColorProperty.h"
#include "objects/BitVectorProperty.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/Edit.h"
#include "windows/Spin.h"
#include "windows/Static.h"

// ---- Colours --------------------------------------------------------------------------------------

namespace {

// The spot's command: the picker over the row's colour.
class COpenColorPickerCommand : public CCommand {
public:
    explicit                COpenColorPickerCommand(CColorPropertyEditor* editor) : m_pEditor(editor) {}
    void                    Execute() override          { m_pEditor->OpenColorPicker(); }

private:
    CColorPropertyEditor*   m_pEditor;                  // outlives the spot's clicks
};

// After each pick the row's spins show the picked colour, so that a later
// change of one spin keeps the others' picked values. The row is looked up
// afresh: the object editor may have rebuilt its rows meanwhile.
class CRefreshColorRowCommand : public CCommand {
public:
                            CRefreshColorRowCommand(CInstanceData* data, const CProperty* property)
                                : m_pData(data), m_pProperty(property) {}
    void                    Execute() override {
        // When no row matches any more, nothing happens.
        if (CPropertyEditor* row = CObjectEditor::FindEditor(m_pData, m_pProperty, 0))
            row->Refresh();
    }

private:
    CInstanceData*          m_pData;                    // compared only
    const CProperty*        m_pProperty;
};

} // namespace

// The spot owns the command but not the colour. The colour points into the instance data, so Draw
// shows the current value.
CColorSpot::CColorSpot(const CJWindow* parent, CColor* colour, CCommand* command)
    : CJWindow(parent, ColorSpotWindowTitle), m_pColor(colour), m_pCommand(command) {
    SetSize(22, 22);
}

CColorSpot::~CColorSpot() {
    delete m_pCommand;
}

void CColorSpot::Draw(COffsetClippedProxyFrame* frame) {
    CRect whole(0, 0, GetWidth(), GetHeight());
    // With no colour, nothing is filled.
    if (m_pColor)
        frame->FillBox(&whole, *m_pColor);
}

bool CColorSpot::MouseDown(CMouseButtonNumber button, CPoint* position) {
    // Rows added disabled have no command, so their clicks fall through to the base class.
    if (button == kMouseButtonLeft && m_pCommand) {
        m_pCommand->Execute();
        return true;
    }
    return CJWindow::MouseDown(button, position);
}

CColorPropertyEditor::CColorPropertyEditor(const CColorProperty* property, const CProperty* parent,
                                           CObjectEditor* editor, CInstanceData* data)
    : CPropertyEditor(property, parent, editor, data),
      m_pColorProperty(property),
      m_pRed(nullptr),
      m_pGreen(nullptr),
      m_pBlue(nullptr),
      m_pAlpha(nullptr),
      m_pSpot(nullptr) {}

CColor* CColorPropertyEditor::Color() const {
    // The address of the colour inside the instance data: writes through it, as the picker makes,
    // change the object directly.
    return &m_pColorProperty->Member<CColor>(m_pData);
}

// Indexes 0 to 3 are red, green, blue and alpha. Alpha is null when the property excludes it, and
// any other index gives null.
CJSpin* CColorPropertyEditor::GetSpin(unsigned int i) const {
    switch (i) {
    case 0:     return m_pRed;
    case 1:     return m_pGreen;
    case 2:     return m_pBlue;
    case 3:     return m_pAlpha;
    default:    return nullptr;
    }
}

void CColorPropertyEditor::AddControls(bool enabled) {
    CJWindow* pane = GetWindow();
    const int gap = pane->GetFontUnit();                // a fifth of the font's height
    const CJString* labels[4] = {&RedAmountLabel, &GreenAmountLabel, &BlueAmountLabel, &AlphaAmountLabel};
    CJSpin** spins[4] = {&m_pRed, &m_pGreen, &m_pBlue, &m_pAlpha};
    const unsigned int count = m_pColorProperty->GetIncludeAlpha() ? 4 : 3;
    for (unsigned int i = 0; i < count; ++i) {
        CJStatic* text = new CJStatic(pane, *labels[i]);
        // Each label sits a gap to the right of the previous control. Its spin is placed with an
        // offset of -gap.
        pane->AddChild(text, kWinPosRightOfPreviousCentered, nullptr, gap, kNoCoordinate, kPlacePixels);
        CJSpin* spin = new CJSpin(pane, "", "255");
        spin->SetRange(0.0f, 255.0f);
        // The spin and its edit field both get the 0 to 255 range, for stepping and for typing
        // alike.
        spin->GetEdit()->SetRange(0.0f, 255.0f);
        spin->SetStep(1.0f);
        spin->SetEnabled(enabled);
        pane->AddChild(spin, kWinPosRightOfPreviousCentered, nullptr, -gap, kNoCoordinate, kPlacePixels);
        *spins[i] = spin;
    }
    // A disabled row's spot opens nothing.
    m_pSpot = new CColorSpot(pane, Color(), enabled ? new COpenColorPickerCommand(this) : nullptr);
    pane->AddChild(m_pSpot, kWinPosRightOfPreviousCentered);
    // Runs once the spins exist, so they start at the stored colour.
    Refresh();
}

void CColorPropertyEditor::Refresh() {
    // Before AddControls there are no spins to fill.
    if (!m_pRed)
        return;
    const CColor* colour = Color();
    const uint32_t values[4] = {colour->GetRed(), colour->GetGreen(), colour->GetBlue(), colour->GetAlpha()};
    // All four indexes are tried; a missing alpha spin is skipped through its null.
    for (unsigned int i = 0; i < 4; ++i)
        if (CJSpin* spin = GetSpin(i)) {
            CJString text;
            text << int(values[i]);
            spin->SetTitle(text);
        }
}

bool CColorPropertyEditor::ParentNotify(CJWindow* window, unsigned int code) {
    if (!window || !m_pRed || code != kNotifyValueChanged)
        return false;
    // Only this row's own spins are handled.
    if (window != m_pRed && window != m_pGreen && window != m_pBlue && (!m_pAlpha || window != m_pAlpha))
        return false;
    auto component = [](const CJSpin* spin) {
        const int value = spin->GetIntValue();
        // Typed values out of range are pinned: 300 gives 255 and -5 gives 0.
        return uint32_t(value < 0 ? 0 : value > 255 ? 255 : value);
    };
    CColor colour(component(m_pRed), component(m_pGreen), component(m_pBlue),
                  m_pAlpha ? component(m_pAlpha) : 255u);
    // All the spins are read at once, so each must show the current value. That is why the picker
    // refreshes the row after every pick.
    m_pColorProperty->SetInternalValue(m_pData, &colour);
    return true;
}

void CColorPropertyEditor::SetEnabled(bool enabled) {
    // Only the spins change; the spot keeps the command chosen in AddControls.
    for (unsigned int i = 0; i < 4; ++i)
        if (CJSpin* spin = GetSpin(i))
            spin->SetEnabled(enabled);
}

CColorPickerWindow* CColorPropertyEditor::OpenColorPicker() {
    CColorPickerWindow* picker = new CColorPickerWindow(m_pObjectEditor);
    picker->BindToData(Color());
    picker->SetPickCommand(new CRefreshColorRowCommand(m_pData, m_pColorProperty));
    // Modal over the object editor, centred.
    m_pObjectEditor->OpenModalWindow(picker, kWinPosCentered);
    return picker;
}

// ---- Sets of flags --------------------------------------------------------------------------------

CBitVectorPropertyEditor::CBitVectorPropertyEditor(const CBitVectorProperty* property, const CProperty* parent,
                                                   CObjectEditor* editor, CInstanceData* data)
    : CPropertyEditor(property, parent, editor, data),
      m_pBitsProperty(property),
      m_NumFlags(0),
      m_ppBoxes(nullptr),
      m_ppEditButtons(nullptr) {}

CBitVectorPropertyEditor::~CBitVectorPropertyEditor() {
    // Only the pointer arrays are freed here. The boxes and buttons were added as children of the
    // pane.
    delete[] m_ppBoxes;
    delete[] m_ppEditButtons;
}

void CBitVectorPropertyEditor::AddControls(bool enabled) {
    CJWindow* pane = GetWindow();
    CVirtualArray* names = m_pBitsProperty->GetList();
    // With no list, or an empty one, no controls are made, and the zero count keeps every loop
    // from touching the null arrays.
    m_NumFlags = names ? names->GetNumItems() : 0;
    if (!m_NumFlags)
        return;
    // Edit buttons appear only for lists of objects on an editable property.
    const bool editButtons = names->ContainsCObjects() && m_pBitsProperty->GetEditable() == CProperty::kEditable;
    m_ppBoxes = new CJCheckBox*[m_NumFlags];
    m_ppEditButtons = editButtons ? new CJButton*[m_NumFlags] : nullptr;
    for (unsigned int i = 0; i < m_NumFlags; ++i) {
        CJCheckBox* box = new CJCheckBox(pane, names->GetJString(i), nullptr);
        box->SetEnabled(enabled);
        // The first box sits right of the row's label; each later box sits below the one before
        // it.
        if (i == 0)
            pane->AddChild(box, kWinPosRightOfPrevious);
        else
            pane->AddChild(box, kWinPosBelow, m_ppBoxes[i - 1]);
        m_ppBoxes[i] = box;
        if (editButtons) {
            // An empty label falls back to "Edit".
            m_ppEditButtons[i] = new CJButton(pane, EditButtonLabel.IsEmpty() ? "Edit" : EditButtonLabel.GetCharPtr(),
                                              nullptr);
            pane->AddChild(m_ppEditButtons[i], kWinPosRightOfCentered, box);
        }
    }
    Refresh();
}

bool CBitVectorPropertyEditor::ParentNotify(CJWindow* window, unsigned int code) {
    if (code != kNotifyActivated)
        return false;
    for (unsigned int i = 0; i < m_NumFlags; ++i) {
        // Edit buttons are checked before boxes.
        if (m_ppEditButtons && window == m_ppEditButtons[i]) {
            // The object editor is closed and another opened: nothing of this editor afterwards.
            if (CObject* object = m_pBitsProperty->GetList()->GetCObject(i))
                ObjectEditorSaysToSelectObect(object, object);
            return true;
        }
        if (window == m_ppBoxes[i]) {
            // A ticked box sets bit i, an unticked one clears it.
            if (m_ppBoxes[i]->GetValue())
                m_pBitsProperty->SetBit(m_pData, i);
            else
                m_pBitsProperty->ClearBit(m_pData, i);
            return true;
        }
    }
    return false;
}

void CBitVectorPropertyEditor::SetEnabled(bool enabled) {
    for (unsigned int i = 0; i < m_NumFlags; ++i)
        m_ppBoxes[i]->SetEnabled(enabled);
}

void CBitVectorPropertyEditor::SetBitsEnabled(unsigned int mask) {
    for (unsigned int i = 0; i < m_NumFlags; ++i)
        m_ppBoxes[i]->SetEnabled(i < 32 && (mask >> i) & 1u);
}

void CBitVectorPropertyEditor::Refresh() {
    for (unsigned int i = 0; i < m_NumFlags; ++i)
        m_ppBoxes[i]->SetValue(m_pBitsProperty->IsBitSet(m_pData, i) ? 1u : 0u);
}

namespace {

void MakeColor(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
               const char* label) {
    // Only the colour kind names this editor kind.
    editor->AddPropertyEditor(new CColorPropertyEditor(static_cast<const CColorProperty*>(property), parent, editor,
                                                       data), label);
}

void MakeBitVector(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
                   const char* label) {
    // Only the bit-vector kind names this editor kind.
    editor->AddPropertyEditor(new CBitVectorPropertyEditor(static_cast<const CBitVectorProperty*>(property), parent,
                                                           editor, data), label);
}

// Lives at namespace scope, so it takes the installer during static initialisation.
// InstallColorPropertyEditors can also be called directly.
CKickStart s_InstallColorEditors([] { InstallColorPropertyEditors(); });

} // namespace

void InstallColorPropertyEditors() {
    SetPropertyEditorMaker(kPropertyEditorColor, &MakeColor);
    SetPropertyEditorMaker(kPropertyEditorBitVector, &MakeBitVector);
}
