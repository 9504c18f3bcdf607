#pragma once
// The row of a set of flags named by a list: a column of check boxes, one per
// flag, and, when the names stand for objects of an editable set, an "Edit"
// button beside each box that opens the flag's object in the object editor.

#include "editors/PropertyEditor.h"

class CBitVectorProperty;
class CJButton;
class CJCheckBox;

class CBitVectorPropertyEditor : public CPropertyEditor {
public:
                            CBitVectorPropertyEditor(const CBitVectorProperty* property, const CProperty* parent,
                                                     CObjectEditor* editor, CInstanceData* data);
                            ~CBitVectorPropertyEditor() override;  // the arrays; the controls go with the pane

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;
    bool                    UseAsciiForClipboard() override     { return true; }
    void                    SetEnabled(bool enabled) override;
    void                    Refresh() override;
    void                    SetBitsEnabled(unsigned int mask);      // box i by bit i; boxes past 31 disabled

    unsigned int            GetNumFlags() const         { return m_NumFlags; }
    CJCheckBox*             GetBox(unsigned int i) const            { return m_ppBoxes[i]; }
    CJButton*               GetEditButton(unsigned int i) const     { return m_ppEditButtons ? m_ppEditButtons[i] : nullptr; }

private:
    const CBitVectorProperty* m_pBitsProperty;
    unsigned int            m_NumFlags;
    CJCheckBox**            m_ppBoxes;                  // new[]
    CJButton**              m_ppEditButtons;            // new[], or null without "Edit" buttons
};

// Installs the bit-vector row's maker; done at start-up.
void InstallColorPropertyEditors();
