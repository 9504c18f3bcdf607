#include "editors/NumberPropertyEditors.h"

#include <cmath>
#include <type_traits>

#include "editors/ObjectEditor.h"
#include "foundation/Platform.h"
#include "foundation/TypedDynamicList.h"
#include "windows/CheckBox.h"
#include "windows/Edit.h"
#include "windows/Spin.h"
#include "windows/Static.h"

namespace {

// A limit written longer than this (a float's whole range) does not widen the field.
const uint32_t kWidestSpinText = 12;

// Whole numbers only when equal; floating ones within a millionth of their
// size, finer than any field shows them.
template <class T>
bool NearlySame(T a, T b) {
    if (!std::is_floating_point<T>::value)
        return a == b;
    const double x = double(a), y = double(b);
    const double size = std::fabs(x) > std::fabs(y) ? std::fabs(x) : std::fabs(y);
    return std::fabs(x - y) <= size * 1e-6;
}

// The spin's text as a number: integers through their kind's display reader
// (signed text for unsigned), the other kinds through their converter.
template <class T, class Traits>
T ReadShown(const char* text, const Traits*) { return Traits::ParseDisplay(text); }
template <class T, class Converter>
T ReadShown(const char* text, const CValuePropertyTraits<T, Converter>*) {
    return CValuePropertyTraits<T, Converter>::Parse(text);
}

} // namespace

template <class T, class Traits>
CNumberSpinPropertyEditor<T, Traits>::CNumberSpinPropertyEditor(const CNumberProperty* property,
                                                                const CProperty* parent, CObjectEditor* editor,
                                                                CInstanceData* data)
    : CPropertyEditor(property, parent, editor, data),
      m_pNumberProperty(property),
      m_pSpin(nullptr),
      m_pNumberBox(nullptr),
      m_ppSpecialBoxes(nullptr),
      m_pUnits(nullptr), m_ShownValue(), m_ValueShown(false) {}

namespace {

// The value as the row shows it. A display formula's result carries the
// single-precision arithmetic's last-digit noise (a full turn of 6.283186
// radians shows as 360.00003 degrees): it is shown to six significant digits,
// as a person reads it. A value shown as stored keeps its exact text.
template <class T, class Traits>
void FormatShown(const CFormula<T>* formula, T stored, CJString& text) {
    if (formula && std::is_floating_point<T>::value) {
        text.Format("%g", double(formula->Calculate(stored)));
        return;
    }
    Traits::Format(formula ? formula->Calculate(stored) : stored, text);
}

} // namespace

template <class T, class Traits>
CNumberSpinPropertyEditor<T, Traits>::~CNumberSpinPropertyEditor() {
    delete[] m_ppSpecialBoxes;
}

// The 32-bit signed rows (int and long) never offer special values, even
// when the shared body of their property was given some.
template <class T, class Traits>
unsigned int CNumberSpinPropertyEditor<T, Traits>::GetNumSpecialValues() const {
    if (std::is_same<Traits, CSignedIntegerTraits>::value)
        return 0;
    const typename CNumberProperty::CSpecialList* list = m_pNumberProperty->GetSpecialValueList();
    return list ? list->GetNumItems() : 0;
}

template <class T, class Traits>
float CNumberSpinPropertyEditor<T, Traits>::DisplayValue(const CNumberProperty* property, T stored) {
    const CFormula<T>* formula = property->GetDisplayFormula();
    return float(formula ? formula->Calculate(stored) : stored);
}

template <class T, class Traits>
void CNumberSpinPropertyEditor<T, Traits>::AddControls(bool enabled) {
    CJWindow* pane = GetWindow();
    // The field is as wide as "19999", or as the value or a limit that needs more.
    const CFormula<T>* formula = m_pNumberProperty->GetDisplayFormula();
    CJString widthText("19999");
    const T candidates[3] = {m_pNumberProperty->template Member<T>(m_pData), m_pNumberProperty->GetMinimum(),
                             m_pNumberProperty->GetMaximum()};
    for (const T candidate : candidates) {
        CJString text;
        FormatShown<T, Traits>(formula, candidate, text);
        if (text.GetLen() > widthText.GetLen() && text.GetLen() <= kWidestSpinText)
            widthText = text;
    }
    m_pSpin = new CJSpin(pane, "", widthText.GetCharPtr());
    float low = DisplayValue(m_pNumberProperty, m_pNumberProperty->GetMinimum());
    float high = DisplayValue(m_pNumberProperty, m_pNumberProperty->GetMaximum());
    if (low > high) {                                   // a reversing formula
        const float swap = low;
        low = high;
        high = swap;
    }
    m_pSpin->SetRange(low, high);
    m_pSpin->GetEdit()->SetRange(low, high);
    const float increment = float(m_pNumberProperty->GetIncrement());
    m_pSpin->SetStep(increment == 0.0f ? 0.5f : increment);
    m_pSpin->SetEnabled(enabled);

    const unsigned int specials = GetNumSpecialValues();
    if (specials) {
        const typename CNumberProperty::CSpecialList* list = m_pNumberProperty->GetSpecialValueList();
        const CJString& units = m_pNumberProperty->GetUnitsName();
        const bool unitsFirst = !units.IsEmpty();
        m_pNumberBox = new CJCheckBox(pane, unitsFirst ? units : CJString(""), nullptr);
        m_pNumberBox->SetEnabled(enabled);
        m_ppSpecialBoxes = new CJCheckBox*[specials];
        for (unsigned int i = 0; i < specials; ++i) {
            m_ppSpecialBoxes[i] = new CJCheckBox(pane, list->GetJString(i), m_pNumberBox);
            m_ppSpecialBoxes[i]->SetEnabled(enabled);
        }
        if (unitsFirst) {
            for (unsigned int i = 0; i < specials; ++i)
                pane->AddChild(m_ppSpecialBoxes[i], kWinPosRightOfPreviousCentered);
            pane->AddChild(m_pNumberBox, kWinPosRightOfPreviousCentered);
            pane->AddChild(m_pSpin, kWinPosRightOfPrevious);
        } else {
            pane->AddChild(m_pNumberBox, kWinPosRightOfPreviousCentered);
            pane->AddChild(m_pSpin, kWinPosRightOfPrevious);
            for (unsigned int i = 0; i < specials; ++i)
                pane->AddChild(m_ppSpecialBoxes[i], kWinPosRightOfPreviousCentered);
        }
    } else {
        pane->AddChild(m_pSpin, kWinPosRightOfPrevious);
        m_pUnits = new CJStatic(pane, m_pNumberProperty->GetUnitsName());
        m_pUnits->SetEnabled(enabled);
        pane->AddChild(m_pUnits, kWinPosRightOfPreviousCentered);
    }
    Refresh();
}

template <class T, class Traits>
void CNumberSpinPropertyEditor<T, Traits>::ShowDisplayValue(T stored) {
    CJString text;
    FormatShown<T, Traits>(m_pNumberProperty->GetDisplayFormula(), stored, text);
    m_pSpin->SetTitle(text);
    m_ShownValue = stored;
    m_ValueShown = true;
}

template <class T, class Traits>
void CNumberSpinPropertyEditor<T, Traits>::Refresh() {
    if (!m_pSpin)
        return;
    const T value = m_pNumberProperty->template Member<T>(m_pData);
    const unsigned int specials = GetNumSpecialValues();
    if (specials) {
        const int special = m_pNumberProperty->GetSpecialValueList()->Find(value);
        if (special >= 0) {
            m_ppSpecialBoxes[special]->SetValue(1);
            m_pSpin->SetTitle(CJString(""));
            return;
        }
        m_pNumberBox->SetValue(1);
    }
    ShowDisplayValue(value);
}

// The spin's text is in display units: back through the formula, then held to
// the limits (equal limits hold nothing), then stored through the property's
// own text reader, which calls the setter.
template <class T, class Traits>
void CNumberSpinPropertyEditor<T, Traits>::WriteSpinText() {
    const CFormula<T>* formula = m_pNumberProperty->GetDisplayFormula();
    const T shown = ReadShown<T>(m_pSpin->GetTitleASCII(), static_cast<const Traits*>(nullptr));
    T stored = formula ? formula->ReverseCalculate(shown) : shown;
    const T low = m_pNumberProperty->GetMinimum();
    const T high = m_pNumberProperty->GetMaximum();
    if (low < high) {
        if (stored < low)
            stored = low;
        else if (stored > high)
            stored = high;
    }
    // A change taken back (typed again, or an arrow down and up) comes back
    // through the formula and the shown rounding to a neighbour of the value
    // shown first: that value is kept, so the file's text does not change.
    if (m_ValueShown && NearlySame(stored, m_ShownValue))
        stored = m_ShownValue;
    CJString text;
    Traits::Format(stored, text);
    SetPropertyFromAscii(text.GetCharPtr());
}

template <class T, class Traits>
bool CNumberSpinPropertyEditor<T, Traits>::ParentNotify(CJWindow* window, unsigned int code) {
    if (!m_pSpin)
        return false;
    if (window == m_pSpin && code == kNotifyValueChanged) {
        WriteSpinText();
        if (m_pNumberBox)
            m_pNumberBox->SetValue(1);
        ValueChanged();
        return true;
    }
    if (!m_pNumberBox || code != kNotifyActivated)
        return false;
    if (window == m_pNumberBox) {
        m_pNumberBox->SetValue(1);
        m_pNumberProperty->ResetToDefault(m_pData);
        const T value = m_pNumberProperty->template Member<T>(m_pData);
        if (m_pNumberProperty->GetSpecialValueList()->Find(value) < 0) {
            ShowDisplayValue(value);
        } else {
            ShowDisplayValue(m_pNumberProperty->GetMinimum());
            WriteSpinText();
        }
        return true;
    }
    const unsigned int specials = GetNumSpecialValues();
    for (unsigned int i = 0; i < specials; ++i) {
        if (window != m_ppSpecialBoxes[i])
            continue;
        m_ppSpecialBoxes[i]->SetValue(1);
        m_pSpin->SetTitle(CJString(""));
        // By name: a special value passes the limits and goes through the setter.
        SetPropertyFromAscii(m_pNumberProperty->GetSpecialValueList()->GetString(i));
        return true;
    }
    return false;
}

template <class T, class Traits>
void CNumberSpinPropertyEditor<T, Traits>::SetEnabled(bool enabled) {
    if (m_pSpin)
        m_pSpin->SetEnabled(enabled);
}

template <class T, class Traits>
void CNumberSpinPropertyEditor<T, Traits>::SetRange(float minValue, float maxValue) {
    if (!m_pSpin)
        return;
    m_pSpin->SetRange(minValue, maxValue);
    m_pSpin->GetEdit()->SetRange(minValue, maxValue);
    m_pSpin->SetStep(0.1f);
}

template class CNumberSpinPropertyEditor<int, CSignedIntegerTraits>;
template class CNumberSpinPropertyEditor<unsigned int, CUnsignedIntegerTraits>;
template class CNumberSpinPropertyEditor<float, CValuePropertyTraits<float, CStringFloatConverter>>;
template class CNumberSpinPropertyEditor<double, CValuePropertyTraits<double, CStringFloatConverter>>;
template class CNumberSpinPropertyEditor<long long, CValuePropertyTraits<long long, CStringSLongLongConverter>>;

namespace {

// Stands for the number kind while the typed makers below serve it; a test
// that installs a maker of its own for the kind gets its rows instead.
void NumberKindMarker(CObjectEditor*, CInstanceData*, const CProperty*, const CProperty*, const char*) {}

template <class T, class Traits>
void MakeNumberSpinEditor(CObjectEditor* editor, CInstanceData* data, const CProperty* property,
                          const CProperty* parent, const char* label) {
    if (GetPropertyEditorMaker(kPropertyEditorNumber) != &NumberKindMarker) {
        MakePropertyEditor(kPropertyEditorNumber, editor, data, property, parent, label);
        return;
    }
    // Only the number type's own property reaches its typed maker.
    const CScalarProperty<T, Traits>* number = static_cast<const CScalarProperty<T, Traits>*>(property);
    editor->AddPropertyEditor(new CNumberSpinPropertyEditor<T, Traits>(number, parent, editor, data), label);
}

template <class T, class Traits>
void InstallOne() {
    CScalarProperty<T, Traits>::sm_pTypedEditorMaker = &MakeNumberSpinEditor<T, Traits>;
}

CKickStart s_InstallNumberEditors([] { InstallNumberPropertyEditors(); });

} // namespace

void InstallNumberPropertyEditors() {
    SetPropertyEditorMaker(kPropertyEditorNumber, &NumberKindMarker);
    InstallOne<int, CSignedIntegerTraits>();
    InstallOne<unsigned int, CUnsignedIntegerTraits>();
    InstallOne<float, CValuePropertyTraits<float, CStringFloatConverter>>();
    InstallOne<double, CValuePropertyTraits<double, CStringFloatConverter>>();
    InstallOne<long long, CValuePropertyTraits<long long, CStringSLongLongConverter>>();
}
