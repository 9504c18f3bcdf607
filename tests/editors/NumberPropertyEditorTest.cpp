// The number rows: the spin's range and step from the property, values shown
// through the display formula, typed values written back held to the limits,
// the radio row of special values and the "number" box, and the long row
// without boxes.

#include "tests/editors/ObjectEditorFixture.h"

#include "editors/NumberPropertyEditors.h"
#include "objects/FloatProperty.h"
#include "objects/Formula.h"
#include "windows/CheckBox.h"
#include "windows/Edit.h"
#include "windows/Spin.h"

// Gives the number property editors a test object with one property of each numeric kind (float,
// int, unsigned, int32_t long, double, long long), plus display formulas, units, named special
// values and a doubling setter. The fixture installs the real number editors over the fixture's
// test row, opens an editor on the object, and finds each row by property name. The tests read the
// spin's limits, step and shown text, simulate typing by setting the spin's title and sending
// ValueChanged, and press the radio boxes. They then check the stored value through the property's
// ASCII text or the member itself.
class CNumberTestThing : public CObject {
    DECLARE_CLASS_INFO(CNumberTestThing)
public:
                CNumberTestThing()              { InitProperties(); }
                ~CNumberTestThing() override    { FreeProperties(); }
    float       m_Half;             // increment 0
    int         m_Count;            // 0 ... 10
    unsigned    m_Lives;            // 1 ... 9, "Unlimited" by default
    float       m_Delay;            // shown in milliseconds, "Never", units
    int32_t     m_Long;
    double      m_Ratio;
    long long   m_Big;
    unsigned    m_Guarded;          // through a setter that doubles
    unsigned    GuardedSetter(unsigned value) { m_Guarded = value * 2; ++m_SetterCalls; return m_Guarded; }
    int         m_SetterCalls = 0;
    float       m_Turn;             // radians, shown in degrees
};

namespace {
// Multiplies by 1000 for display, so Delay's stored 0.5 shows as "500" and its limits 0.25 and 2
// become a spin range of 250 to 2000.
CMultipleFormula<float> s_Milliseconds(1000.0f);
}

DEFINE_CLASS_INFO(CNumberTestThing, CObject, 1.0f, false)
void CNumberTestThing::AddProperties() {
    typedef CTemplateValueProperty<float> CFloatP;
    // Increment 0 is passed last; the first test expects the spin to step 0.5 in that case,
    // against the range 0 to 10 and default 1.
    AddProperty2(new CFloatP("Half", offsetof(CNumberTestThing, m_Half), sizeof(float), nullptr, CProperty::kEditable,
                             1.0f, nullptr, 0.0f, 10.0f, 0.0f), __FILE__, __LINE__);
    // No increment is given, and the spin is expected to step by 1 over 0 to 10, showing the
    // default "3".
    AddProperty2(new CIntProperty("Count", offsetof(CNumberTestThing, m_Count), sizeof(int), nullptr,
                                  CProperty::kEditable, 3, nullptr, 0, 10), __FILE__, __LINE__);
    // The default 0xFFFFFFFF lies outside 1 to 9, so it only displays because it is registered as
    // a named special value; that makes the editor check the "Unlimited" box at start.
    CUintProperty* lives = new CUintProperty("Lives", offsetof(CNumberTestThing, m_Lives), sizeof(unsigned), nullptr,
                                             CProperty::kEditable, 0xFFFFFFFFu, nullptr, 1, 9);
    lives->AddNamedSpecialValue(0xFFFFFFFFu, "Unlimited");
    AddProperty2(lives, __FILE__, __LINE__);
    // Units "ms" become the title of the "number" box. The increment 0.1 reaches the spin
    // unscaled, while the limits go through the formula, so the spin steps 0.1 over 250 to 2000.
    CFloatP* delay = new CFloatP("Delay", "ms", offsetof(CNumberTestThing, m_Delay), sizeof(float), nullptr,
                                 CProperty::kEditable, 0.5f, nullptr, 0.25f, 2.0f, 0.1f);
    delay->SetDisplayFormula(&s_Milliseconds);
    delay->AddNamedSpecialValue(-1.0f, "Never");
    delay->AddNamedSpecialValue(99.0f, "Always");
    AddProperty2(delay, __FILE__, __LINE__);
    // Although the member is an int32_t, the tests reach this row through the int spin editor's
    // layout.
    CLongProperty* longValue = new CLongProperty("Long", "feet", offsetof(CNumberTestThing, m_Long), sizeof(int32_t),
                                                 nullptr, CProperty::kEditable, 4, nullptr, -5, 5);
    longValue->AddNamedSpecialValue(-99, "Lowest");    // still no boxes on a long row
    AddProperty2(longValue, __FILE__, __LINE__);
    // Shown as "0.5" with step 0.25 over 0 to 1, so the double editor keeps fractional digits.
    AddProperty2(new CTemplateValueProperty<double>("Ratio", offsetof(CNumberTestThing, m_Ratio), sizeof(double),
                                                    nullptr, CProperty::kEditable, 0.5, nullptr, 0.0, 1.0, 0.25),
                 __FILE__, __LINE__);
    // The default and the maximum exceed 32 bits, and the test expects "5000000000" in full, so
    // the text goes through the long long converter.
    AddProperty2(new CTemplateValueProperty<long long, CStringSLongLongConverter>(
                     "Big", offsetof(CNumberTestThing, m_Big), sizeof(long long), nullptr, CProperty::kEditable,
                     5000000000LL, nullptr, 0LL, 9000000000LL, 1000LL), __FILE__, __LINE__);
    // The setter doubles what it receives and counts its calls. Both a special value and a typed
    // number must pass through it: "Lots" stores 2000 and typed 30 stores 60.
    CUintProperty* guarded = new CUintProperty("Guarded", "units", offsetof(CNumberTestThing, m_Guarded),
                                               sizeof(unsigned), nullptr, CProperty::kEditable, 1,
                                               static_cast<CUintProperty::CSetter>(&CNumberTestThing::GuardedSetter),
                                               0, 100);
    // 1000 is above the maximum of 100, so this also shows that a chosen special value is stored
    // without being held to the limits.
    guarded->AddNamedSpecialValue(1000u, "Lots");
    AddProperty2(guarded, __FILE__, __LINE__);
    // Stored in radians with range 0 to 7 and increment 0. The test expects the default to show as
    // "360" degrees even though the float multiplication does not land exactly on 360.
    CFloatP* turn = new CFloatP("Turn", "Deg", offsetof(CNumberTestThing, m_Turn), sizeof(float), nullptr,
                                CProperty::kEditable, 6.283186f, nullptr, 0.0f, 7.0f, 0.0f);
    turn->SetDisplayFormula(&RadToDegFormula);
    AddProperty2(turn, __FILE__, __LINE__);
}

namespace {

class NumberEditors : public ObjectEditorFixture {
protected:
    void SetUp() override {
        ObjectEditorFixture::SetUp();
        InstallNumberPropertyEditors();                 // the fixture put its own row in
    }
    // The cast is unchecked, so the caller must name the editor class that was actually made for
    // that property's type.
    template <class E>
    E* Row(const char* name) {
        return static_cast<E*>(CObjectEditor::FindEditor(&thing, name, 0));
    }
    // Simulates typing: the spin's title is replaced and ValueChanged makes the editor parse it
    // and write it back.
    static void Type(CJSpin* spin, const char* text) {
        spin->SetTitle(CJString(text));
        spin->ValueChanged();
    }
    // Reads the stored value through the property itself rather than the editor, so it shows what
    // was written to the object.
    std::string Text(const char* name) {
        CJString text;
        thing.GetPropertyAsAscii(thing.GetClassInfo()->FindProperty(name), text);
        return text.GetCharPtr();
    }
    CNumberTestThing thing;
};

TEST_F(NumberEditors, TheSpinTakesTheLimitsThroughTheFormulaAndStepsHalfForIncrementZero) {
    Open(&thing, &thing);
    struct { const char* name; float low, high, step; const char* shown; } cases[] = {
        {"Half", 0.0f, 10.0f, 0.5f, "1"},
        {"Count", 0.0f, 10.0f, 1.0f, "3"},
        {"Delay", 250.0f, 2000.0f, 0.1f, "500"},        // milliseconds shown
        {"Long", -5.0f, 5.0f, 1.0f, "4"},
        {"Ratio", 0.0f, 1.0f, 0.25f, "0.5"},
        {"Big", 0.0f, 9e9f, 1000.0f, "5000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPropertyEditor* row = CObjectEditor::FindEditor(&thing, c.name, 0);
        ASSERT_NE(row, nullptr);
        // Every instance keeps its spin in the same place; read it through the float instance's layout.
        CJSpin* spin = nullptr;
        // Half and Delay are float, Ratio double and Big long long; Count and Long both go through
        // the int editor.
        if (!strcmp(c.name, "Half") || !strcmp(c.name, "Delay"))
            spin = Row<CFloatSpinPropertyEditor>(c.name)->GetSpin();
        else if (!strcmp(c.name, "Ratio"))
            spin = Row<CDoubleSpinPropertyEditor>(c.name)->GetSpin();
        else if (!strcmp(c.name, "Big"))
            spin = Row<CLongLongSpinPropertyEditor>(c.name)->GetSpin();
        else
            spin = Row<CIntSpinPropertyEditor>(c.name)->GetSpin();
        // Delay's expected 250 and 2000 are its limits of 0.25 and 2 multiplied by the formula's
        // 1000.
        EXPECT_FLOAT_EQ(spin->GetMinValue(), c.low);
        EXPECT_FLOAT_EQ(spin->GetMaxValue(), c.high);
        EXPECT_FLOAT_EQ(spin->GetStep(), c.step);
        EXPECT_STREQ(spin->GetTitleASCII(), c.shown);
    }
}

// A formula's result is shown as a person reads it, without the last digit
// single-precision arithmetic leaves on it; the stored value is untouched.
TEST_F(NumberEditors, AFormulasResultShowsWithoutItsArithmeticNoise) {
    Open(&thing, &thing);
    ASSERT_EQ(Text("Turn"), "6.283186");
    // Checks that the raw float result differs from 360, so the "360" below comes from rounding
    // the shown text.
    EXPECT_NE(RadToDegFormula.Calculate(thing.m_Turn), 360.0f) << "the formula's result carries noise";
    CJSpin* spin = Row<CFloatSpinPropertyEditor>("Turn")->GetSpin();
    EXPECT_STREQ(spin->GetTitleASCII(), "360");
    // Showing the rounded text must not change the stored radians.
    EXPECT_EQ(Text("Turn"), "6.283186");
    Type(spin, "180");
    // Typed degrees go back through the formula: 180 divided by the formula's float factor, about
    // 3.1416 radians.
    EXPECT_FLOAT_EQ(thing.m_Turn, 180.0f / 57.2957763671875f);
}

TEST_F(NumberEditors, TypedTextIsWrittenBackThroughTheFormulaHeldToTheLimits) {
    Open(&thing, &thing);
    struct { const char* name; const char* typed; const char* stored; } cases[] = {
        {"Half", "2.5", "2.5"},
        {"Half", "12.5", "10"},                         // held to the maximum
        {"Count", "7", "7"},
        {"Count", "-3", "0"},
        {"Delay", "1500", "1.5"},                       // back from milliseconds
        {"Delay", "5000", "2"},
        {"Long", "9", "5"},
        {"Ratio", "0.75", "0.75"},
        {"Big", "7000000000", "7000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.typed);
        CPropertyEditor* row = CObjectEditor::FindEditor(&thing, c.name, 0);
        ASSERT_NE(row, nullptr);
        CJSpin* spin = !strcmp(c.name, "Half") || !strcmp(c.name, "Delay")
                           ? Row<CFloatSpinPropertyEditor>(c.name)->GetSpin()
                       : !strcmp(c.name, "Ratio") ? Row<CDoubleSpinPropertyEditor>(c.name)->GetSpin()
                       : !strcmp(c.name, "Big")   ? Row<CLongLongSpinPropertyEditor>(c.name)->GetSpin()
                                                  : Row<CIntSpinPropertyEditor>(c.name)->GetSpin();
        Type(spin, c.typed);
        EXPECT_EQ(Text(c.name), c.stored);
    }
}

TEST_F(NumberEditors, SpecialValuesFormARadioRowInEitherOrderAndLongHasNone) {
    Open(&thing, &thing);
    CUintSpinPropertyEditor* lives = Row<CUintSpinPropertyEditor>("Lives");
    // Lives has no units, so its "number" box is untitled and comes first.
    ASSERT_EQ(lives->GetNumSpecialValues(), 1u);
    // No units: "number" box, spin, then the special boxes; no units static.
    EXPECT_STREQ(lives->GetNumberBox()->GetTitleASCII(), "");
    EXPECT_LT(lives->GetNumberBox()->GetPos().left, lives->GetSpin()->GetPos().left);
    EXPECT_LT(lives->GetSpin()->GetPos().left, lives->GetSpecialBox(0)->GetPos().left);
    EXPECT_EQ(lives->GetUnitsStatic(), nullptr);
    // The stored default equals the special value, so its box is checked, the "number" box is not,
    // and the spin shows nothing.
    EXPECT_EQ(lives->GetSpecialBox(0)->GetValue(), 1u);    // the default is "Unlimited"
    EXPECT_EQ(lives->GetNumberBox()->GetValue(), 0u);
    EXPECT_STREQ(lives->GetSpin()->GetTitleASCII(), "");

    // Units: the special boxes, then the "number" box titled with the units, then the spin.
    CFloatSpinPropertyEditor* delay = Row<CFloatSpinPropertyEditor>("Delay");
    ASSERT_EQ(delay->GetNumSpecialValues(), 2u);
    EXPECT_STREQ(delay->GetNumberBox()->GetTitleASCII(), "ms");
    EXPECT_LT(delay->GetSpecialBox(0)->GetPos().left, delay->GetSpecialBox(1)->GetPos().left);
    EXPECT_LT(delay->GetSpecialBox(1)->GetPos().left, delay->GetNumberBox()->GetPos().left);
    EXPECT_LT(delay->GetNumberBox()->GetPos().left, delay->GetSpin()->GetPos().left);
    // Delay's default 0.5 matches no special value, so the "number" box starts checked.
    EXPECT_EQ(delay->GetNumberBox()->GetValue(), 1u);

    // Without special values: a units static after the spin, empty without units.
    CIntSpinPropertyEditor* longRow = Row<CIntSpinPropertyEditor>("Long");
    // The -99 special value added to Long produces no boxes.
    EXPECT_EQ(longRow->GetNumberBox(), nullptr);
    EXPECT_EQ(longRow->GetNumSpecialValues(), 0u);
    ASSERT_NE(longRow->GetUnitsStatic(), nullptr);
    EXPECT_STREQ(longRow->GetUnitsStatic()->GetTitleASCII(), "feet");
    EXPECT_LT(longRow->GetSpin()->GetPos().left, longRow->GetUnitsStatic()->GetPos().left);
    // Count has no units, yet still gets a units static, with empty text.
    EXPECT_STREQ(Row<CIntSpinPropertyEditor>("Count")->GetUnitsStatic()->GetTitleASCII(), "");
}

TEST_F(NumberEditors, ChoosingBoxesStoresSpecialValuesUnclampedAndTheNumberBoxResets) {
    Open(&thing, &thing);
    CFloatSpinPropertyEditor* delay = Row<CFloatSpinPropertyEditor>("Delay");
    delay->GetSpecialBox(0)->Pressed();                 // "Never": -1, below the minimum
    EXPECT_FLOAT_EQ(thing.m_Delay, -1.0f);
    EXPECT_EQ(Text("Delay"), "Never");
    // While a special value is stored, the spin shows nothing and only that special's box is
    // checked.
    EXPECT_STREQ(delay->GetSpin()->GetTitleASCII(), "");
    EXPECT_EQ(delay->GetSpecialBox(0)->GetValue(), 1u);
    EXPECT_EQ(delay->GetNumberBox()->GetValue(), 0u);

    delay->GetNumberBox()->Pressed();                   // back to the default 0.5, not special
    EXPECT_FLOAT_EQ(thing.m_Delay, 0.5f);
    // The "number" box restores the property's default of 0.5, shown through the formula as "500".
    EXPECT_STREQ(delay->GetSpin()->GetTitleASCII(), "500");
    EXPECT_EQ(delay->GetNumberBox()->GetValue(), 1u);

    // A typed number after a special value checks the "number" box again.
    delay->GetSpecialBox(1)->Pressed();
    EXPECT_FLOAT_EQ(thing.m_Delay, 99.0f);
    Type(delay->GetSpin(), "750");
    EXPECT_FLOAT_EQ(thing.m_Delay, 0.75f);
    // After a typed number is accepted, the "number" box is checked again and the special box is
    // cleared.
    EXPECT_EQ(delay->GetNumberBox()->GetValue(), 1u);
    EXPECT_EQ(delay->GetSpecialBox(1)->GetValue(), 0u);

    // A special default: the "number" box sets the minimum instead.
    CUintSpinPropertyEditor* lives = Row<CUintSpinPropertyEditor>("Lives");
    // Lives' default is itself special, so the "number" box stores the minimum 1 instead.
    lives->GetNumberBox()->Pressed();
    EXPECT_EQ(thing.m_Lives, 1u);
    EXPECT_STREQ(lives->GetSpin()->GetTitleASCII(), "1");
    EXPECT_EQ(lives->GetNumberBox()->GetValue(), 1u);
}

TEST_F(NumberEditors, SpecialValuesAndTypedNumbersGoThroughTheSetter) {
    Open(&thing, &thing);
    CUintSpinPropertyEditor* guarded = Row<CUintSpinPropertyEditor>("Guarded");
    const int before = thing.m_SetterCalls;
    guarded->GetSpecialBox(0)->Pressed();               // "Lots" = 1000, doubled by the setter
    EXPECT_EQ(thing.m_Guarded, 2000u);
    Type(guarded->GetSpin(), "30");
    EXPECT_EQ(thing.m_Guarded, 60u);
    // One setter call per change: one for the special box and one for the typed number.
    EXPECT_EQ(thing.m_SetterCalls, before + 2);
}

TEST_F(NumberEditors, SetRangeTakesExactValuesAndStepsATenthAndRefreshShowsTheData) {
    Open(&thing, &thing);
    CFloatSpinPropertyEditor* delay = Row<CFloatSpinPropertyEditor>("Delay");
    // The range is given in shown units: the spin's minimum becomes exactly -3 rather than -3
    // times 1000, and the step becomes 0.1.
    delay->SetRange(-3.0f, 3.0f);
    EXPECT_FLOAT_EQ(delay->GetSpin()->GetMinValue(), -3.0f);
    EXPECT_FLOAT_EQ(delay->GetSpin()->GetStep(), 0.1f);

    thing.m_Delay = 1.25f;
    delay->Refresh();
    // Refresh rereads the member: 1.25 shows as "1250".
    EXPECT_STREQ(delay->GetSpin()->GetTitleASCII(), "1250");
    thing.m_Delay = 99.0f;
    delay->Refresh();
    // A stored value equal to a special value checks that special's box and blanks the spin.
    EXPECT_EQ(delay->GetSpecialBox(1)->GetValue(), 1u);
    EXPECT_STREQ(delay->GetSpin()->GetTitleASCII(), "");

    delay->SetEnabled(false);
    EXPECT_FALSE(delay->GetSpin()->IsEnabled());
    // Only the spin follows SetEnabled; the radio boxes stay enabled.
    EXPECT_TRUE(delay->GetNumberBox()->IsEnabled());   // the spin only
}

} // namespace
