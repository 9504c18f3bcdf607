#pragma once
// The row of a colour: red, green, blue (and alpha) spins and a colour spot
// that opens the colour picker on the colour while the row is enabled.
//
// The row of a set of flags named by a list: a column of check boxes, one per
// flag, and, when the names stand for objects of an editable set, an "Edit"
// button beside each box that opens the flag's object in the object editor.

#include "editors/PropertyEditor.h"
#include "windows/JWindow.h"

class CBitVectorProperty;
class CColor;
class CColorPickerWindow;
class CColorProperty;
class CCommand;
class CJButton;
class CJCheckBox;
class CJSpin;

// A 22 x 22 window filled with a colour; a left press runs its command, when it has one.
class CColorSpot : public CJWindow {
public:
                            CColorSpot(const CJWindow* parent, CColor* colour, CCommand* command);  // owns the command
                            ~CColorSpot() override;

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;

    CCommand*               GetCommand() const          { return m_pCommand; }

private:
    CColor*                 m_pColor;                   // not owned
    CCommand*               m_pCommand;                 // owned; may be null
};

class CColorPropertyEditor : public CPropertyEditor {
public:
                            CColorPropertyEditor(const CColorProperty* property, const CProperty* parent,
                                                 CObjectEditor* editor, CInstanceData* data);

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;
    bool                    UseAsciiForClipboard() override     { return true; }
    void                    SetEnabled(bool enabled) override;
    void                    Refresh() override;
    CColorPickerWindow*     OpenColorPicker();          // modal over the object editor, centred

    CJSpin*                 GetSpin(unsigned int i) const;      // red, green, blue, alpha (null without)
    CColorSpot*             GetSpot() const             { return m_pSpot; }

private:
    CColor*                 Color() const;

    const CColorProperty*   m_pColorProperty;
    CJSpin*                 m_pRed;
    CJSpin*                 m_pGreen;
    CJSpin*                 m_pBlue;
    CJSpin*                 m_pAlpha;                   // null without alpha
    CColorSpot*             m_pSpot;
};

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

// Installs the colour and bit-vector rows' makers; done at start-up.
void InstallColorPropertyEditors();
