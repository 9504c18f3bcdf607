#pragma once
// The rows of the number properties (int, unsigned, long, float, double, long
// long): a spin showing the value in display units, the units text, and for a
// property with named special values ("Never", "Unlimited") a radio row of
// check boxes choosing between "a number" and each special value. One
// template serves every number type; int and long share their instance.

#include "editors/PropertyEditor.h"
#include "foundation/JString.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ScalarProperty.h"

class CJCheckBox;
class CJSpin;
class CJStatic;

template <class T, class Traits>
class CNumberSpinPropertyEditor : public CPropertyEditor {
public:
    typedef CScalarProperty<T, Traits> CNumberProperty;

                            CNumberSpinPropertyEditor(const CNumberProperty* property, const CProperty* parent,
                                                      CObjectEditor* editor, CInstanceData* data);
                            ~CNumberSpinPropertyEditor() override;     // the box array; the boxes go with the pane

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;
    void                    SetEnabled(bool enabled) override;          // the spin only
    void                    Refresh() override;
    virtual void            SetRange(float minValue, float maxValue);   // exactly these, stepping 0.1
    virtual void            ValueChanged() {}

    CJSpin*                 GetSpin() const                     { return m_pSpin; }
    CJCheckBox*             GetNumberBox() const                { return m_pNumberBox; }
    CJCheckBox*             GetSpecialBox(unsigned int i) const { return m_ppSpecialBoxes[i]; }
    CJStatic*               GetUnitsStatic() const              { return m_pUnits; }
    unsigned int            GetNumSpecialValues() const;
    static float            DisplayValue(const CNumberProperty* property, T stored);

private:
    void                    ShowDisplayValue(T stored);
    void                    WriteSpinText();            // through the formula, clamped, through the setter

    const CNumberProperty*  m_pNumberProperty;
    CJSpin*                 m_pSpin;
    CJCheckBox*             m_pNumberBox;               // null without special values
    CJCheckBox**            m_ppSpecialBoxes;           // new[]; null without special values
    CJStatic*               m_pUnits;                   // without special values only
    T                       m_ShownValue;               // the stored value last shown, exactly
    bool                    m_ValueShown;               // whether one was
};

typedef CNumberSpinPropertyEditor<int, CSignedIntegerTraits> CIntSpinPropertyEditor;          // int and long
typedef CNumberSpinPropertyEditor<unsigned int, CUnsignedIntegerTraits> CUintSpinPropertyEditor;
typedef CNumberSpinPropertyEditor<float, CValuePropertyTraits<float, CStringFloatConverter>> CFloatSpinPropertyEditor;
typedef CNumberSpinPropertyEditor<double, CValuePropertyTraits<double, CStringFloatConverter>> CDoubleSpinPropertyEditor;
typedef CNumberSpinPropertyEditor<long long, CValuePropertyTraits<long long, CStringSLongLongConverter>>
    CLongLongSpinPropertyEditor;

// Installs the number rows' makers; done at start-up, and again by tests that replaced them.
void InstallNumberPropertyEditors();
