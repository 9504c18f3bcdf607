/*
 * Tests the integer, unsigned, 32-bit, bool and bit properties through CTestCounter, whose
 * AddProperties registers one property per member with defaults, limits, setters, a named special
 * value and a display formula. Each test builds fresh objects, so the defaults applied by
 * InitProperties are in place, then drives one path (text, display text, binary stream, network
 * deltas, copy, reset) and reads the members back directly. The helper P finds a registered
 * property by name and Text returns its text form. The last tests cover property cloning, dynamic
 * properties registered on CObject, and the shared display formulas.
 */
#include "objects/IntProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/FileBuf.h"
#include "foundation/TypedDynamicList.h"
#include "objects/DynamicProperty.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

// A class with one member of each integral kind, some behind setters that count their calls.
class CTestCounter : public CObject {
    DECLARE_CLASS_INFO(CTestCounter)
public:
    // InitProperties fills each member with its property's default without going through the
    // setters, so a new object has m_SetterCalls of 0.
    CTestCounter()                  { InitProperties(); }
    ~CTestCounter() override        { FreeProperties(); }

    // Each setter stores the value, returns it and bumps m_SetterCalls, which lets the tests tell
    // which property paths go through a setter and which write the member directly.
    int             SetCount(int v)             { ++m_SetterCalls; m_Count = v; return v; }
    unsigned int    SetRepeatLimit(unsigned v)  { ++m_SetterCalls; m_RepeatLimit = v; return v; }
    bool            SetVisible(bool v)          { ++m_SetterCalls; m_Visible = v; return v; }
    // Any nonzero v sets bit 2 and zero clears it, leaving the other flag bits alone: with m_Flags
    // 5, v=1 gives 7 and v=0 gives 5.
    unsigned int    SetLoud(unsigned v)         { ++m_SetterCalls; m_Flags = v ? (m_Flags | 2u) : (m_Flags & ~2u); return v; }

    int             m_Count = 0;                // 0 to 10, setter
    int             m_Free = 0;                 // no limits
    int32_t         m_Long = 0;                 // -100 to 100
    unsigned int    m_RepeatLimit = 0;          // 1 to 9999999, "Unlimited" = 0, setter
    unsigned int    m_Huge = 0;                 // equal limits, with units
    unsigned int    m_Plain = 0;                // equal limits, no units
    unsigned int    m_Round = 0;                // shown 1-based
    bool            m_Visible = false;          // setter
    unsigned int    m_Flags = 0;                // bits 1 "Shiny", 2 "Loud" (setter), 4 "Heavy"
    // Not registered as a property; tests copy it across before comparing whole objects with
    // IsSame.
    int             m_SetterCalls = 0;
};

DEFINE_CLASS_INFO(CTestCounter, CObject, 1.0f, false)
void CTestCounter::AddProperties() {
    // Arguments run name, offset, size, a null pointer, flags, default, setter, minimum, maximum:
    // Count starts at 3 and text is clamped to 0..10.
    AddProperty2(new CIntProperty("Count", offsetof(CTestCounter, m_Count), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 3, static_cast<int (CObject::*)(int)>(&CTestCounter::SetCount),
                                  0, 10), __FILE__, __LINE__);
    // This overload also takes a units name, which GetUnitsName returns; the equal limits 0 and 0
    // turn clamping off.
    AddProperty2(new CIntProperty("Free", "Points", offsetof(CTestCounter, m_Free), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CLongProperty("Long", offsetof(CTestCounter, m_Long), sizeof(int32_t), (int32_t*)nullptr,
                                   CProperty::kEditable, -1, nullptr, -100, 100), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Repeat Limit", offsetof(CTestCounter, m_RepeatLimit), sizeof(unsigned),
                                   (unsigned*)nullptr, CProperty::kEditable, 1,
                                   static_cast<unsigned (CObject::*)(unsigned)>(&CTestCounter::SetRepeatLimit),
                                   1, 9999999), __FILE__, __LINE__);
    // Attaches to the property just added, so it must follow the Repeat Limit line: 0 then shows
    // as "Unlimited" and that word reads back as 0.
    static_cast<CUintProperty*>(GetLastProperty())->AddNamedSpecialValue(0, "Unlimited");
    // Limits of 5 and 5 are equal; the text test expects "4294967295" to store 4294967294 here,
    // while the same text stores 4294967295 in Plain.
    AddProperty2(new CUintProperty("Huge", "Bytes", offsetof(CTestCounter, m_Huge), sizeof(unsigned), (unsigned*)nullptr,
                                   CProperty::kEditable, 0, nullptr, 5, 5), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Plain", offsetof(CTestCounter, m_Plain), sizeof(unsigned), (unsigned*)nullptr,
                                   CProperty::kEditable, 0, nullptr, 5, 5), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Round To Get Image From", offsetof(CTestCounter, m_Round), sizeof(unsigned),
                                   (unsigned*)nullptr, CProperty::kEditable, 0, nullptr, 0, 99), __FILE__, __LINE__);
    // The display text is the stored value plus one; display text read back has one subtracted.
    static_cast<CUintProperty*>(GetLastProperty())->SetDisplayFormula(&Add1Formula);
    AddProperty2(new CBoolProperty("Visible", offsetof(CTestCounter, m_Visible), sizeof(bool), (bool*)nullptr,
                                   CProperty::kEditable, true,
                                   static_cast<bool (CObject::*)(bool)>(&CTestCounter::SetVisible)), __FILE__, __LINE__);
    // The three bit properties share m_Flags at one offset, told apart by masks 1, 2 and 4; their
    // defaults false, true, false give a new object m_Flags of 2.
    AddProperty2(new CBitProperty("Shiny", offsetof(CTestCounter, m_Flags), sizeof(unsigned), (unsigned*)nullptr, 1,
                                  CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    AddProperty2(new CBitProperty("Loud", offsetof(CTestCounter, m_Flags), sizeof(unsigned), (unsigned*)nullptr, 2,
                                  CProperty::kEditable, true,
                                  static_cast<unsigned (CObject::*)(unsigned)>(&CTestCounter::SetLoud)), __FILE__, __LINE__);
    AddProperty2(new CBitProperty("Heavy", offsetof(CTestCounter, m_Flags), sizeof(unsigned), (unsigned*)nullptr, 4,
                                  CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
}

namespace {

// Tests use the result without a null check, so each name must match one registered in
// AddProperties exactly.
const CProperty* P(const char* name) {
    return CTestCounter::SGetClassInfo()->FindProperty(name);
}

std::string Text(const CTestCounter& object, const char* name) {
    CJString out;
    object.GetPropertyAsAscii(P(name), out);
    return out.GetCharPtr();
}

TEST(IntProperty, NewObjectsHoldTheDefaultsAndTheClassIsValid) {
    CTestCounter c;
    EXPECT_EQ(c.m_Count, 3);
    EXPECT_EQ(c.m_Long, -1);
    EXPECT_EQ(c.m_RepeatLimit, 1u);
    EXPECT_TRUE(c.m_Visible);
    EXPECT_EQ(c.m_Flags, 2u);
    EXPECT_EQ(c.m_SetterCalls, 0);
    EXPECT_TRUE(c.GetAllPropertiesHaveDefaultValue());
    // The class must still check as valid while three properties share one member.
    EXPECT_TRUE(CTestCounter::SGetClassInfo()->IsValid());      // three flags share one word
    // The expected version works out to 1 + 77 + 21 = 99.
    EXPECT_FLOAT_EQ(CTestCounter::SGetClassInfo()->GetVersion(), 1.0f + 7.0f * 11 + 21.0f);
}

// Each case uses a fresh object; text outside the limits is pulled to the nearest limit, and text
// with no digits reads as 0 before clamping.
TEST(IntProperty, TextIsClampedUnlessTheLimitsAreEqual) {
    struct Case { const char* name; const char* text; int64_t stored; };
    const Case cases[] = {
        {"Count", "15", 10}, {"Count", "-3", 0}, {"Count", "abc", 0}, {"Count", " 7xyz", 7},
        {"Free", "-5", -5}, {"Free", "99999999999", INT32_MAX}, {"Free", "-99999999999", INT32_MIN},
        {"Long", "1000", 100}, {"Long", "-1000", -100}, {"Long", "42", 42},
        {"Huge", "4294967295", 4294967294}, {"Plain", "4294967295", 4294967295},
        {"Plain", "-1", 4294967295}, {"Plain", "99999999999", 4294967295},
    };
    for (const Case& c : cases) {
        CTestCounter object;
        object.SetPropertyFromAscii(c.name, c.text, nullptr);
        // Huge and Plain are unsigned and read back as such; the rest are read as int at the
        // property's offset.
        const int64_t stored = std::string(c.name) == "Huge" || std::string(c.name) == "Plain"
                                   ? int64_t(*reinterpret_cast<unsigned*>(reinterpret_cast<char*>(&object) + P(c.name)->GetOffset()))
                                   : int64_t(*reinterpret_cast<int*>(reinterpret_cast<char*>(&object) + P(c.name)->GetOffset()));
        EXPECT_EQ(stored, c.stored) << c.name << "=" << c.text;
    }
}

// The special name matches in any case; "-1" reads as 4294967295 and clamps to 9999999, while a 0
// from "0" or from text with no digits stays 0 although the minimum is 1.
TEST(IntProperty, RepeatLimitNamesItsSpecialValue) {
    struct Case { const char* text; unsigned stored; };
    const Case cases[] = {
        {"Unlimited", 0}, {"unlimited", 0}, {"UNLIMITED", 0}, {"0", 0}, {"no digits", 0},
        {"10000000", 9999999}, {"5", 5}, {"-1", 9999999},
    };
    for (const Case& c : cases) {
        CTestCounter object;
        object.SetPropertyFromAscii("Repeat Limit", c.text, nullptr);
        EXPECT_EQ(object.m_RepeatLimit, c.stored) << c.text;
    }
    // Text output gives the special name for 0 and plain digits for other values, including
    // negative ones.
    CTestCounter object;
    object.m_RepeatLimit = 0;
    EXPECT_EQ(Text(object, "Repeat Limit"), "Unlimited");
    object.m_RepeatLimit = 5;
    EXPECT_EQ(Text(object, "Repeat Limit"), "5");
    EXPECT_EQ(Text(object, "Count"), "3");
    EXPECT_EQ(Text(object, "Long"), "-1");
}

TEST(IntProperty, BoolAndBitTexts) {
    struct Case { const char* text; bool stored; };
    // Bool text is read as a number, so "true" is false and any nonzero number such as "2" is
    // true; the text form is always "1" or "0".
    for (const Case& c : {Case{"true", false}, Case{"2", true}, Case{"0", false}, Case{"1", true}}) {
        CTestCounter object;
        object.SetPropertyFromAscii("Visible", c.text, nullptr);
        EXPECT_EQ(object.m_Visible, c.stored) << c.text;
        EXPECT_EQ(Text(object, "Visible"), c.stored ? "1" : "0");
    }

    CTestCounter object;
    // Setting Heavy on 1 gives 1|4 = 5, and clearing Shiny then gives 4, showing that each bit
    // property changes only its own mask.
    object.m_Flags = 1;
    object.SetPropertyFromAscii("Heavy", "1", nullptr);
    EXPECT_EQ(object.m_Flags, 5u);
    object.SetPropertyFromAscii("Shiny", "0", nullptr);
    EXPECT_EQ(object.m_Flags, 4u);
    EXPECT_EQ(Text(object, "Heavy"), "1");
    EXPECT_EQ(Text(object, "Shiny"), "0");
    // "yes" reads as 0, clearing bit 4 and leaving m_Flags at 0.
    object.SetPropertyFromAscii("Heavy", "yes", nullptr);
    EXPECT_EQ(object.m_Flags, 0u);
}

TEST(IntProperty, BoolLineIsWrittenWhenNotDefaultOrWhenAskedTo) {
    CBoolProperty property("Flag", 0, sizeof(bool), nullptr, CProperty::kEditable, true, nullptr);
    bool value = true;
    // The property's offset is 0, so the bool's own address serves as the instance data.
    CInstanceData* data = reinterpret_cast<CInstanceData*>(&value);
    // By default the line is written even when the value equals the default of true; once that is
    // switched off, only a non-default value such as false is written.
    EXPECT_TRUE(property.GetHasAValueThatShouldBeWrittenToAscii(data));
    property.SetWriteToAsciiEvenWhenEmpty(false);
    EXPECT_FALSE(property.GetHasAValueThatShouldBeWrittenToAscii(data));
    value = false;
    EXPECT_TRUE(property.GetHasAValueThatShouldBeWrittenToAscii(data));
}

// For each property with a setter, reset, binary read and delta read must leave m_SetterCalls
// unchanged, while text and copy each call the setter once.
TEST(IntProperty, SetterIsCalledOnExactlyTheStoringPaths) {
    for (const char* name : {"Count", "Repeat Limit", "Visible", "Loud"}) {
        const CProperty* property = P(name);
        CTestCounter object;
        CInstanceData* data = InstanceDataOf(&object);

        property->ResetToDefault(data);
        EXPECT_EQ(object.m_SetterCalls, 0) << name << ": reset";

        CObjectStream stream;
        ASSERT_TRUE(stream.Open(new CMemFileBuf, kFileWrite | kFileRead));
        property->WriteBin(data, &stream);
        // Rewinds so ReadBin reads back the bytes WriteBin just wrote.
        stream.SeekAbsolute(0);
        property->ReadBin(data, &stream);
        EXPECT_EQ(object.m_SetterCalls, 0) << name << ": binary read";

        CNetworkMessageStream bits;
        property->WriteDeltasToNetwork(data, &bits, nullptr);
        property->ReadDeltasFromNetwork(data, &bits);
        EXPECT_EQ(object.m_SetterCalls, 0) << name << ": delta read";

        // "1" is in range for all four properties, so no clamp changes the value before the setter
        // sees it.
        property->SetValueFromAscii(data, "1", nullptr);
        EXPECT_EQ(object.m_SetterCalls, 1) << name << ": text";

        CTestCounter source;
        property->Copy(data, InstanceDataOf(&source), property);
        EXPECT_EQ(object.m_SetterCalls, 2) << name << ": copy";
    }

    CTestCounter object;
    // Reading display text also calls the setter: two calls, and Count becomes 4 because its
    // formula is the identity.
    static_cast<const CIntProperty*>(P("Count"))->SetValueFromDisplayAscii(InstanceDataOf(&object), "4");
    static_cast<const CUintProperty*>(P("Repeat Limit"))->SetValueFromDisplayAscii(InstanceDataOf(&object), "4");
    EXPECT_EQ(object.m_SetterCalls, 2);
    EXPECT_EQ(object.m_Count, 4);
    // SetValue on an object goes through the setter as well.
    static_cast<const CIntProperty*>(P("Count"))->SetValue(&object, 8);
    EXPECT_EQ(object.m_SetterCalls, 3);
    EXPECT_EQ(object.m_Count, 8);
}

TEST(IntProperty, BitsShareOneWord) {
    CTestCounter a;
    CTestCounter b;
    a.m_Flags = 1 | 4;
    b.m_Flags = 4;
    const CProperty* shiny = P("Shiny");
    const CProperty* heavy = P("Heavy");
    // Shiny differs (a has bit 1, b does not), while Heavy matches because both have bit 4 set.
    EXPECT_FALSE(shiny->IsSame(InstanceDataOf(&a), InstanceDataOf(&b), shiny));
    EXPECT_TRUE(heavy->IsSame(InstanceDataOf(&a), InstanceDataOf(&b), heavy));
    // Copying Shiny from a (5) into b (4) sets only bit 1, giving 5.
    shiny->Copy(InstanceDataOf(&b), InstanceDataOf(&a), shiny);
    EXPECT_EQ(b.m_Flags, 5u);
    // a has both bits 1 and 4 set, so whichever bit is read from the source, b stays 5.
    heavy->Copy(InstanceDataOf(&b), InstanceDataOf(&a), shiny);     // another flag's bit as the source
    EXPECT_EQ(b.m_Flags, 5u);
    a.m_Flags = 0;
    // With a cleared, copying Heavy clears bit 4 of b: 5 becomes 1.
    heavy->Copy(InstanceDataOf(&b), InstanceDataOf(&a), heavy);
    EXPECT_EQ(b.m_Flags, 1u);
    // Heavy's default is false, so b's clear bit 4 counts as default, while bit 1 set against
    // Shiny's false default does not.
    EXPECT_TRUE(heavy->GetHasDefaultValue(InstanceDataOf(&b)));
    EXPECT_FALSE(shiny->GetHasDefaultValue(InstanceDataOf(&b)));
    b.m_Flags = 0xF0 | 1;
    shiny->ResetToDefault(InstanceDataOf(&b));
    EXPECT_EQ(b.m_Flags, 0xF0u);                                    // other bits untouched
    EXPECT_EQ(shiny->GetBitMask(), 1u);
}

// Writes each property except index 0 of the class info into one memory stream, then reads them
// back in the same order into a fresh object.
TEST(IntProperty, BinaryFormsUseTheFileOperators) {
    CTestCounter source;
    source.m_Count = 9;
    source.m_Free = -77;
    source.m_Long = -50;
    source.m_RepeatLimit = 0;
    source.m_Huge = 4000000000u;
    source.m_Visible = false;
    source.m_Flags = 4;
    CObjectStream stream;
    ASSERT_TRUE(stream.Open(new CMemFileBuf, kFileWrite | kFileRead));
    const CClassInfo* info = CTestCounter::SGetClassInfo();
    for (uint32_t i = 1; i < info->GetPropertyCount(); ++i)
        EXPECT_TRUE(info->GetProperty(i)->WriteBin(InstanceDataOf(&source), &stream));
    // The eleven properties of CTestCounter take 4 bytes each, 44 in all.
    EXPECT_EQ(stream.GetLength(), 11u * 4);                         // bools and flags take 4 bytes too
    stream.SeekAbsolute(0);
    CTestCounter copy;
    for (uint32_t i = 1; i < info->GetPropertyCount(); ++i)
        EXPECT_TRUE(info->GetProperty(i)->ReadBin(InstanceDataOf(&copy), &stream));
    // Leaves the setter counter out of the IsSame comparison, so it compares only the property
    // values.
    copy.m_SetterCalls = source.m_SetterCalls;
    EXPECT_TRUE(copy.IsSame(&source));
    EXPECT_EQ(copy.m_Flags, 4u);
}

// The byte count shows the encoding: a range of 0 to 2147483647 is sent as raw 32 bits, while
// smaller ranges such as 0..4 or 10..20 fit in one byte and are still read back exactly.
TEST(IntProperty, DeltasCarryTheWholeValueInTheFewestBits) {
    struct Case { unsigned minimum; unsigned maximum; unsigned value; uint32_t bytes; };
    const Case cases[] = {
        {0, 2147483647u, 2147483647u, 4},       // raw 32 bits
        {0, 2147483646u, 2147483646u, 4},       // a ranged 31-bit value
        {0, 4, 4, 1},
        {10, 20, 15, 1},
    };
    for (const Case& c : cases) {
        CUintProperty property("Value", 0, 4, nullptr, CProperty::kEditable, 0, nullptr, c.minimum, c.maximum);
        unsigned value = c.value, read = 0;
        CNetworkMessageStream stream;
        property.WriteDeltasToNetwork(reinterpret_cast<CInstanceData*>(&value), &stream, nullptr);
        EXPECT_EQ(stream.GetNumBytesWriten(), c.bytes) << c.maximum;
        property.ReadDeltasFromNetwork(reinterpret_cast<CInstanceData*>(&read), &stream);
        EXPECT_EQ(read, c.value) << c.maximum;
    }
    // Raw 32 bits with equal limits: the byte count tells the two apart.
    CNetworkMessageStream raw;
    CNetworkMessageStream ranged;
    // Equal limits 0 and 0 send the raw 4 bytes; the range -8..7 fits -5 in one byte and reads
    // back as -5.
    CIntProperty unlimited("Value", 0, 4, nullptr, CProperty::kEditable, 0, nullptr, 0, 0);
    CIntProperty limited("Value", 0, 4, nullptr, CProperty::kEditable, 0, nullptr, -8, 7);
    int value = -5, read = 0;
    unlimited.WriteDeltasToNetwork(reinterpret_cast<CInstanceData*>(&value), &raw, nullptr);
    limited.WriteDeltasToNetwork(reinterpret_cast<CInstanceData*>(&value), &ranged, nullptr);
    EXPECT_EQ(raw.GetNumBytesWriten(), 4u);
    EXPECT_EQ(ranged.GetNumBytesWriten(), 1u);
    limited.ReadDeltasFromNetwork(reinterpret_cast<CInstanceData*>(&read), &ranged);
    EXPECT_EQ(read, -5);

    CTestCounter object;
    object.m_Flags = 5;
    object.m_Visible = false;
    CNetworkMessageStream flags;
    // A whole-object delta round trip must carry the shared flag word (5) and the false bool to a
    // fresh object.
    object.WriteDeltasToNetwork(&flags, nullptr);
    CTestCounter target;
    target.ReadDeltasFromNetwork(&flags);
    target.m_SetterCalls = object.m_SetterCalls;
    EXPECT_TRUE(target.IsSame(&object));
}

// Unsigned texts read as a 32-bit strtoul reads them, saturating: the
// quick way over a few plain digits and the C library's way alike.
TEST(IntProperty, UnsignedTextsReadAsStrtoulDid) {
    // Leading zeros and a leading space or plus sign are accepted; anything above 4294967295
    // saturates to it, "-1" wraps to 4294967295 as strtoul does, and empty or non-digit text gives
    // 0.
    const struct { const char* text; unsigned int value; } cases[] = {
        {"0", 0}, {"123", 123}, {"0012", 12}, {"123456789", 123456789}, {"1234567890", 1234567890},
        {"4294967295", 4294967295u}, {"4294967296", 4294967295u}, {"99999999999", 4294967295u},
        {"12abc", 12}, {" 7", 7}, {"+5", 5}, {"-1", 4294967295u}, {"abc", 0}, {"", 0}, {"000000000123", 123},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUnsignedIntegerTraits::Parse(c.text), c.value) << c.text;
}

TEST(IntProperty, DisplayTextGoesThroughTheFormula) {
    CTestCounter object;
    const CUintProperty* round = static_cast<const CUintProperty*>(P("Round To Get Image From"));
    EXPECT_EQ(round->GetDisplayFormula(), &Add1Formula);
    // The display text "7" has one subtracted by the formula, storing 6.
    round->SetValueFromDisplayAscii(InstanceDataOf(&object), "7");
    EXPECT_EQ(object.m_Round, 6u);
    round->SetValueFromDisplayAscii(InstanceDataOf(&object), "0");
    EXPECT_EQ(object.m_Round, 4294967295u);                         // no clamp on this path
    const CIntProperty* count = static_cast<const CIntProperty*>(P("Count"));
    // Count was given no formula, so it holds the identity, and with no special value added its
    // special list is null.
    EXPECT_EQ(count->GetDisplayFormula()->Calculate(5), 5);         // the shared identity
    EXPECT_EQ(count->GetSpecialValueList(), nullptr);
    EXPECT_STREQ(P("Free")->GetUnitsName().GetCharPtr(), "Points");
}

TEST(IntProperty, CloneOwnsItsOwnSpecialValues) {
    const CUintProperty* original = static_cast<const CUintProperty*>(P("Repeat Limit"));
    // The clone gets its own special value list with the same names and the same limits.
    CUintProperty* clone = static_cast<CUintProperty*>(original->Clone());
    ASSERT_NE(clone->GetSpecialValueList(), nullptr);
    EXPECT_NE(clone->GetSpecialValueList(), original->GetSpecialValueList());
    EXPECT_STREQ(clone->GetSpecialValueList()->GetString(0), "Unlimited");
    EXPECT_EQ(clone->GetMinimum(), 1u);
    EXPECT_EQ(clone->GetMaximum(), 9999999u);
    // Adding to the clone returns the new item's index, 1, and the original still holds only
    // "Unlimited".
    EXPECT_EQ(clone->AddNamedSpecialValue(7, "Lucky"), 1);
    EXPECT_EQ(original->GetSpecialValueList()->GetNumItems(), 1u);
    delete clone;
}

TEST(IntProperty, DynamicValuesDefaultUntilSet) {
    // The static lambdas register each dynamic property on CObject's class info only once, even if
    // the test runs again.
    static CIntProperty* s_Bonus = [] {
        CIntProperty* p = new CIntProperty("Test Bonus", 0, sizeof(int), nullptr, CProperty::kEditable, 12, nullptr, 0, 50);
        p->RegisterForUseOn(CObject::SGetClassInfo(), 0);
        return p;
    }();
    static CBitProperty* s_Marked = [] {
        CBitProperty* p = new CBitProperty("Test Marked", 0, sizeof(unsigned), nullptr, 8, CProperty::kEditable, true, nullptr);
        p->RegisterForUseOn(CObject::SGetClassInfo(), 0);
        return p;
    }();
    CTestCounter object;
    // An object on which these values were never set reports the registered defaults, 12 and true.
    EXPECT_EQ(s_Bonus->GetValue(&object), 12);
    EXPECT_TRUE(s_Marked->GetValue(&object));
    s_Bonus->SetValue(&object, 99);                                 // no clamp
    s_Marked->SetValue(&object, false);
    EXPECT_EQ(s_Bonus->GetValue(&object), 99);
    EXPECT_FALSE(s_Marked->GetValue(&object));
    // IsOn is true here because both properties were registered on CObject, a base of
    // CTestCounter.
    EXPECT_TRUE(s_Bonus->IsOn(&object));
    CTestCounter copy;
    // Copy carries the dynamic values over as well, so the copy reports 99.
    copy.Copy(&object);
    EXPECT_EQ(s_Bonus->GetValue(&copy), 99);
    EXPECT_EQ(copy.m_SetterCalls, 4);                               // the four members with setters, not the values
}

TEST(IntPropertyDeathTest, ABitPropertyIsNeverAnArrayElement) {
    CBitProperty property("Flag", 0, 4, nullptr, 1, CProperty::kEditable, false, nullptr);
    // ArrayAlloc on a bit property must end the process with exit code 255 and a message
    // containing "bit property".
    EXPECT_EXIT(property.ArrayAlloc(3, __FILE__, __LINE__), testing::ExitedWithCode(255), "bit property");
}

TEST(Formula, SharedFormulasConvertBothWays) {
    EXPECT_NEAR(RadToDegFormula.Calculate(3.14159274f), 180.0f, 1e-4f);
    EXPECT_NEAR(RadToDegFormula.ReverseCalculate(90.0f), 1.5707964f, 1e-6f);
    EXPECT_FLOAT_EQ(WholesToPercentageFormula.Calculate(0.25f), 25.0f);
    EXPECT_FLOAT_EQ(SecondsToTicksFormula.ReverseCalculate(1500.0f), 1.5f);
    EXPECT_EQ(Add1Formula.Calculate(0), 1u);
    EXPECT_EQ(Add1Formula.ReverseCalculate(1), 0u);
    // Add1 works on unsigned values, so reversing 0 wraps to 4294967295.
    EXPECT_EQ(Add1Formula.ReverseCalculate(0), 4294967295u);
    EXPECT_FLOAT_EQ(ReciprocalFormula.Calculate(4.0f), 0.25f);
    // The reciprocal is its own inverse, and 1/0 gives infinity rather than failing.
    EXPECT_FLOAT_EQ(ReciprocalFormula.ReverseCalculate(4.0f), 0.25f);
    EXPECT_TRUE(std::isinf(ReciprocalFormula.Calculate(0.0f)));
    EXPECT_FLOAT_EQ(SquareFormula.Calculate(3.0f), 9.0f);
    // Square reverses with the square root and SquareRoot reverses by squaring.
    EXPECT_FLOAT_EQ(SquareFormula.ReverseCalculate(16.0f), MMSqrt(16.0f));
    EXPECT_FLOAT_EQ(SquareRootFormula.Calculate(16.0f), MMSqrt(16.0f));
    EXPECT_FLOAT_EQ(SquareRootFormula.ReverseCalculate(3.0f), 9.0f);
    // CNullFormula passes values through unchanged in both directions for any value type.
    CNullFormula<double> same;
    EXPECT_EQ(same.Calculate(-2.5), -2.5);
    EXPECT_EQ(same.ReverseCalculate(7.0), 7.0);
    // The identity every numeric property starts with: one per value type, the
    // one a property keeps until it is given another.
    CFormula<unsigned int>* identity = NullDisplayFormula<unsigned int>();
    ASSERT_NE(identity, nullptr);
    for (unsigned int x : { 0u, 1u, 77u, 4294967295u }) {
        EXPECT_EQ(identity->Calculate(x), x);
        EXPECT_EQ(identity->ReverseCalculate(x), x);
    }
    // Each value type has its own identity object, so the unsigned and int ones differ.
    EXPECT_NE(static_cast<const void*>(identity), static_cast<const void*>(NullDisplayFormula<int>()));
    const CUintProperty* plain = static_cast<const CUintProperty*>(P("Plain"));
    const CUintProperty* round = static_cast<const CUintProperty*>(P("Round To Get Image From"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(round, nullptr);
    // Plain was given no formula, so it holds that same shared identity pointer, while Round holds
    // Add1Formula.
    EXPECT_EQ(plain->GetDisplayFormula(), identity);
    EXPECT_EQ(round->GetDisplayFormula(), static_cast<CFormula<unsigned int>*>(&Add1Formula));
}

}  // namespace
