#pragma once
// The rows of the plain values: a one-line edit for text (CJString and
// Pascal strings alike, through their text form), an untitled check box for
// booleans and bits, and "X:" and "Y:" spins for points. Each writes its
// value back as soon as its control reports a change.

#include "editors/PropertyEditor.h"
#include "foundation/JString.h"
#include "objects/PointProperty.h"

class CJButton;
class CJCheckBox;
class CJEdit;
class CJSpin;
class CJStatic;

class CTextPropertyEditor : public CPropertyEditor {
public:
                            CTextPropertyEditor(const CProperty* property, const CProperty* parent,
                                                CObjectEditor* editor, CInstanceData* data);

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;
    void                    SetEnabled(bool enabled) override;
    void                    Refresh() override;

    CJEdit*                 GetEdit() const             { return m_pEdit; }

    static const char*      sm_WidthExample;            // the widest a filled edit is made
    static const char*      sm_EmptyExample;            // sizes the edit of an empty value

protected:
    void                    WriteEditText();            // translated-text validation off meanwhile

    CJEdit*                 m_pEdit;
};

// A brick scripting name: the text field, "Pick" and a button counting the
// bricks of the name in the playfield, disabled while there are none.
class CScriptTargetPropertyEditor : public CTextPropertyEditor {
public:
                            CScriptTargetPropertyEditor(const CProperty* property, const CProperty* parent,
                                                        CObjectEditor* editor, CInstanceData* data);

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;

    CJButton*               GetPickButton() const       { return m_pPickButton; }
    CJButton*               GetQuantityButton() const   { return m_pQuantityButton; }
    const CJString&         GetQuantityText() const     { return m_QuantityText; }

private:
    int                     CountBricks() const;        // 0 without a playfield
    void                    UpdateQuantity();

    CJButton*               m_pPickButton;
    CJButton*               m_pQuantityButton;
    CJString                m_QuantityText;
};

// Booleans and bits: what is stored goes through the property's text form,
// so a setter sees it and a bit changes only its own mask bits.
class CCheckBoxPropertyEditor : public CPropertyEditor {
public:
                            CCheckBoxPropertyEditor(const CProperty* property, const CProperty* parent,
                                                    CObjectEditor* editor, CInstanceData* data);

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;
    void                    SetEnabled(bool enabled) override;  // the box and the label
    void                    Refresh() override;

    CJCheckBox*             GetBox() const              { return m_pBox; }
    bool                    StoredValue() const;

private:
    CJCheckBox*             m_pBox;
};

template <class T>
class CPointPropertyEditorTemplate : public CPropertyEditor {
public:
    typedef CPointPropertyTemplate<T> CPointKind;

                            CPointPropertyEditorTemplate(const CPointKind* property, const CProperty* parent,
                                                         CObjectEditor* editor, CInstanceData* data);

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;
    bool                    UseAsciiForClipboard() override     { return true; }
    void                    SetEnabled(bool enabled) override;
    void                    Refresh() override;

    CJSpin*                 GetXSpin() const            { return m_pX; }
    CJSpin*                 GetYSpin() const            { return m_pY; }

private:
    const CPointKind*       m_pPointProperty;
    CJStatic*               m_pXText;
    CJSpin*                 m_pX;
    CJStatic*               m_pYText;
    CJSpin*                 m_pY;
};

typedef CPointPropertyEditorTemplate<int32_t> CPointPropertyEditor;
typedef CPointPropertyEditorTemplate<float>   CFPointPropertyEditor;

// Installs the text, check box and point rows' makers; done at start-up.
void InstallTextPropertyEditors();
