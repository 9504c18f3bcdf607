/*
 * Exercises the float, double and long long value properties: defaults, text output as the
 * shortest general form from six digits up that reads back, text input read as atof and strtoll
 * read it, clamping with named special values, display formulas, when setters run, raw binary and
 * network round trips, cloning, dynamic values and arrays. CTestGauge registers seven properties,
 * and most tests go through it by property name. Other tests build bare properties at offset 0 and
 * pass a single value's address as instance data, so a property reads or writes just that value.
 */
#include "objects/FloatProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "foundation/FileBuf.h"
#include "foundation/TypedDynamicList.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

// Float and double share one converter; long long uses the signed 64-bit converter.
typedef CTemplateValueProperty<float, CStringFloatConverter>        CTestFloatProperty;
typedef CTemplateValueProperty<double, CStringFloatConverter>       CTestDoubleProperty;
typedef CTemplateValueProperty<long long, CStringSLongLongConverter> CTestLongLongProperty;

// A class with one member of each kind, some behind setters that count their calls.
class CTestGauge : public CObject {
    DECLARE_CLASS_INFO(CTestGauge)
public:
    // Building the gauge fills every member with its property default, as the first test expects.
    CTestGauge()                    { InitProperties(); }
    ~CTestGauge() override          { FreeProperties(); }

    // Each setter counts its calls, so tests can tell which paths run it and which write the
    // member directly.
    float           SetWait(float v)            { ++m_SetterCalls; m_Wait = v; return v; }
    long long       SetScore(long long v)       { ++m_SetterCalls; m_Score = v; return v; }

    float           m_Wait = 0;                 // 0 to 9999999, setter
    float           m_PathEnd = 0;              // 0 to 100, "At End" -1, "Never" -2
    float           m_Free = 0;                 // no limits
    float           m_Angle = 0;                // stored in radians, shown in degrees
    double          m_Ratio = 0;                // no limits
    long long       m_Score = 0;                // no limits, setter
    long long       m_Lives = 0;                // -5 to 5
    int             m_SetterCalls = 0;
};

DEFINE_CLASS_INFO(CTestGauge, CObject, 1.0f, false)
void CTestGauge::AddProperties() {
    // The "Timing/" prefix becomes the category and the rest the name. Then come units, offset,
    // size, flags, default 2, a setter cast to a CObject member pointer, min 0, max 9999999 and
    // increment 0.1.
    AddProperty2(new CTestFloatProperty("Timing/Time To Wait", "Seconds", offsetof(CTestGauge, m_Wait), sizeof(float),
                                        nullptr, CProperty::kEditable, 2.0f,
                                        static_cast<float (CObject::*)(float)>(&CTestGauge::SetWait), 0.0f, 9999999.0f,
                                        0.1f), __FILE__, __LINE__);
    AddProperty2(new CTestFloatProperty("Path End", offsetof(CTestGauge, m_PathEnd), sizeof(float), nullptr,
                                        CProperty::kEditable, 0.0f, nullptr, 0.0f, 100.0f, 1.0f), __FILE__, __LINE__);
    // GetLastProperty is the one just added; -1 and -2 lie outside 0 to 100, yet the tests expect
    // them stored and written by name.
    static_cast<CTestFloatProperty*>(GetLastProperty())->AddNamedSpecialValue(-1.0f, "At End");
    static_cast<CTestFloatProperty*>(GetLastProperty())->AddNamedSpecialValue(-2.0f, "Never");
    // Min and max are both 0, and the tests treat that as having no limits: -5.5 and 3e30 are
    // stored as given.
    AddProperty2(new CTestFloatProperty("Free", offsetof(CTestGauge, m_Free), sizeof(float), nullptr,
                                        CProperty::kEditable, 0.0f, nullptr, 0.0f, 0.0f, 0.0f), __FILE__, __LINE__);
    static_cast<CTestFloatProperty*>(GetLastProperty())->AddNamedSpecialValue(-1.0f, "At End");
    // The limits are in radians, and through the display formula they show as 0 to 180.
    AddProperty2(new CTestFloatProperty("Angle", offsetof(CTestGauge, m_Angle), sizeof(float), nullptr,
                                        CProperty::kEditable, 0.0f, nullptr, 0.0f, 3.14159274f, 0.0f), __FILE__, __LINE__);
    static_cast<CTestFloatProperty*>(GetLastProperty())->SetDisplayFormula(&RadToDegFormula, "Degrees");
    AddProperty2(new CTestDoubleProperty("Ratio", offsetof(CTestGauge, m_Ratio), sizeof(double), nullptr,
                                         CProperty::kEditable, 0.5, nullptr, 0.0, 0.0, 0.0), __FILE__, __LINE__);
    // Min and max are 0 here too, so Score has no limits, and it has a setter like Time To Wait.
    AddProperty2(new CTestLongLongProperty("Score", offsetof(CTestGauge, m_Score), sizeof(long long), nullptr,
                                           CProperty::kEditable, 0,
                                           static_cast<long long (CObject::*)(long long)>(&CTestGauge::SetScore), 0, 0, 1),
                 __FILE__, __LINE__);
    // Default 3, clamped to -5 through 5 on text input.
    AddProperty2(new CTestLongLongProperty("Lives", offsetof(CTestGauge, m_Lives), sizeof(long long), nullptr,
                                           CProperty::kEditable, 3, nullptr, -5, 5, 1), __FILE__, __LINE__);
}

namespace {

// Lookup takes the plain name; "Time To Wait" is found without its category.
const CProperty* P(const char* name) {
    return CTestGauge::SGetClassInfo()->FindProperty(name);
}

std::string Text(const CTestGauge& object, const char* name) {
    CJString out;
    object.GetPropertyAsAscii(P(name), out);
    return out.GetCharPtr();
}

template <class T>
std::string TextOf(const CProperty& property, T value) {
    // The value's own address serves as instance data, which works only for properties built at
    // offset 0.
    CJString out;
    property.GetValueAsAscii(reinterpret_cast<const CInstanceData*>(&value), out);
    return out.GetCharPtr();
}

template <class T>
T ReadBack(const CProperty& property, const std::string& text) {
    // Seeded with 12345, so input that was never written shows up instead of passing as zero.
    T value = T(12345);
    property.SetValueFromAscii(reinterpret_cast<CInstanceData*>(&value), text.c_str(), nullptr);
    return value;
}

template <class T>
bool SameBits(T a, T b) {
    // Byte comparison tells -0 from 0 and matches a NaN with itself, where == would do neither.
    return memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(FloatProperty, NewObjectsHoldTheDefaults) {
    CTestGauge gauge;
    EXPECT_EQ(gauge.m_Wait, 2.0f);
    EXPECT_EQ(gauge.m_Ratio, 0.5);
    EXPECT_EQ(gauge.m_Lives, 3);
    EXPECT_EQ(gauge.m_SetterCalls, 0);
    EXPECT_TRUE(gauge.GetAllPropertiesHaveDefaultValue());
    EXPECT_STREQ(P("Time To Wait")->GetCatagory().GetCharPtr(), "Timing");
    EXPECT_STREQ(P("Time To Wait")->GetUnitsName().GetCharPtr(), "Seconds");
    EXPECT_FLOAT_EQ(static_cast<const CTestFloatProperty*>(P("Time To Wait"))->GetIncrement(), 0.1f);
}

// Six significant digits stay as they were written; more are used only where
// six would read back as another value.
TEST(FloatProperty, WritesTheShortestTextThatReadsBack) {
    // Bare properties at offset 0 with sizes 4 and 8 and no limits, used on single values.
    CTestFloatProperty floats("F", 0, 4, nullptr, CProperty::kEditable, 0, nullptr, 0, 0, 0);
    CTestDoubleProperty doubles("D", 0, 8, nullptr, CProperty::kEditable, 0, nullptr, 0, 0, 0);
    struct Case { float value; const char* text; };
    // For 16777216, six digits give 1.67772e+07, which reads back as 16777200, and seven give
    // 16777220, another float; only eight digits, 16777216, read back.
    const Case cases[] = {
        {0.1f, "0.1"}, {2.5f, "2.5"}, {100.0f, "100"}, {1e-05f, "1e-05"}, {-0.75f, "-0.75"},
        {1e+07f, "1e+07"}, {123456.0f, "123456"},
        {1234567.0f, "1234567"},                    // "%g" alone gave 1.23457e+06
        {9999999.0f, "9999999"},                    // "%g" alone gave 1e+07, another value
        {0.123456789f, "0.12345679"},
        {16777216.0f, "16777216"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(floats, c.value), c.text) << c.text;
    EXPECT_EQ(TextOf(doubles, 0.123456789), "0.123456789");
    EXPECT_EQ(TextOf(doubles, 0.1), "0.1");
    // Widening 0.1f to double keeps the float's value, which needs seventeen digits to read back.
    EXPECT_EQ(TextOf(doubles, 0.1f * 1.0), "0.10000000149011612");   // the float's own value
    // One third needs sixteen digits; fifteen would read back as another double.
    EXPECT_EQ(TextOf(doubles, 1.0 / 3.0), "0.3333333333333333");
}

TEST(FloatProperty, EveryFiniteValueReadsBackExactly) {
    CTestFloatProperty floats("F", 0, 4, nullptr, CProperty::kEditable, 0, nullptr, 0, 0, 0);
    CTestDoubleProperty doubles("D", 0, 8, nullptr, CProperty::kEditable, 0, nullptr, 0, 0, 0);
    // A fixed seed repeats the same bit patterns on every run; random bits reach subnormals and
    // extreme exponents that typed values never do.
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        // The low 32 bits make the float, and all 64 make the double.
        uint32_t bits32 = uint32_t(bits);
        float f;
        double d;
        memcpy(&f, &bits32, 4);
        memcpy(&d, &bits, 8);
        // Infinities and NaNs are skipped here and covered in their own test.
        if (std::isfinite(f)) {
            const std::string text = TextOf(floats, f);
            EXPECT_TRUE(SameBits(ReadBack<float>(floats, text), f)) << text;
        }
        if (std::isfinite(d)) {
            const std::string text = TextOf(doubles, d);
            EXPECT_TRUE(SameBits(ReadBack<double>(doubles, text), d)) << text;
        }
    }
    // Values people type: decimals with a few digits keep their short text.
    for (int n = -2000; n <= 2000; ++n) {
        const float f = float(n) / 100.0f;
        const std::string text = TextOf(floats, f);
        EXPECT_LE(text.size(), 6u) << text;
        EXPECT_EQ(ReadBack<float>(floats, text), f) << text;
    }
}

// The text is what printf's "%.*g" writes with the fewest digits from six up
// that read back, so files written before keep their text.
TEST(FloatProperty, TheTextIsPrintfsGeneralFormWithTheFewestDigitsThatReadBack) {
    CTestFloatProperty floats("F", 0, 4, nullptr, CProperty::kEditable, 0, nullptr, 0, 0, 0);
    CTestDoubleProperty doubles("D", 0, 8, nullptr, CProperty::kEditable, 0, nullptr, 0, 0, 0);
    // Reference output: "%.*g" tried from 6 to 17 digits, stopping at the first that reads back,
    // compared as float when single is true.
    auto printfText = [](double value, bool single) {
        char text[40];
        for (int digits = 6; digits <= 17; ++digits) {
            snprintf(text, sizeof(text), "%.*g", digits, value);
            if (single ? float(atof(text)) == float(value) : atof(text) == value)
                break;
        }
        return std::string(text);
    };
    std::mt19937_64 random(77);
    for (int i = 0; i < 5000; ++i) {
        const uint64_t bits = random();
        // Shifting by 7 takes the float's bits from another stretch of the word than the double's
        // low half.
        const uint32_t bits32 = uint32_t(bits >> 7);
        float f;
        double d;
        memcpy(&f, &bits32, 4);
        memcpy(&d, &bits, 8);
        // Multiples of 1/64 between about -15625 and 15625 are exact binary fractions, like values
        // people type.
        const float typed = float(int32_t(bits % 2000001) - 1000000) / 64.0f;
        for (float value : {f, typed}) {
            if (std::isfinite(value)) {
                EXPECT_EQ(TextOf(floats, value), printfText(value, true));
            }
        }
        if (std::isfinite(d)) {
            EXPECT_EQ(TextOf(doubles, d), printfText(d, false));
        }
    }
}

TEST(FloatProperty, InfinitiesNotANumberAndNegativeZeroReadBackWithoutLimits) {
    CTestFloatProperty floats("F", 0, 4, nullptr, CProperty::kEditable, 0, nullptr, 0, 0, 0);
    CTestDoubleProperty doubles("D", 0, 8, nullptr, CProperty::kEditable, 0, nullptr, 0, 0, 0);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(TextOf(floats, inf), "inf");
    EXPECT_EQ(TextOf(floats, -inf), "-inf");
    EXPECT_EQ(TextOf(floats, -0.0f), "-0");
    EXPECT_EQ(ReadBack<float>(floats, "inf"), inf);
    EXPECT_EQ(ReadBack<float>(floats, "-inf"), -inf);
    EXPECT_TRUE(std::signbit(ReadBack<float>(floats, "-0")));
    EXPECT_TRUE(std::isnan(ReadBack<float>(floats, TextOf(floats, std::nanf("")))));
    EXPECT_TRUE(std::isnan(ReadBack<double>(doubles, TextOf(doubles, std::nan("")))));
    EXPECT_EQ(ReadBack<double>(doubles, TextOf(doubles, -std::numeric_limits<double>::infinity())),
              -std::numeric_limits<double>::infinity());
    // 1e39 is past the largest float, so with no limits it becomes infinity.
    EXPECT_EQ(ReadBack<float>(floats, "1e39"), inf);                 // beyond float: infinity
    // Limits hold infinities in.
    CTestFloatProperty limited("L", 0, 4, nullptr, CProperty::kEditable, 0, nullptr, 0, 100, 1);
    EXPECT_EQ(ReadBack<float>(limited, "inf"), 100.0f);
    EXPECT_EQ(ReadBack<float>(limited, "-inf"), 0.0f);
    // A NaN is never the same, not even as itself.
    const float nan = std::nanf("");
    EXPECT_FALSE(floats.IsSame(reinterpret_cast<const CInstanceData*>(&nan), reinterpret_cast<const CInstanceData*>(&nan),
                               &floats));
}

TEST(FloatProperty, TextIsClampedAndSpecialValuesPassByNameOrNumber) {
    struct Case { const char* name; const char* text; float stored; };
    // "1e+07" clamps to 9999999, "-4" and "-3" to 0, "abc" reads as 0, and " 2.25 s" reads as 2.25
    // because leading space and trailing text are ignored. Special names match without regard to
    // case, and "-2" passes as a number because it equals a special value.
    const Case cases[] = {
        {"Time To Wait", "1e+07", 9999999.0f}, {"Time To Wait", "-4", 0.0f}, {"Time To Wait", "abc", 0.0f},
        {"Time To Wait", " 2.25 s", 2.25f},
        {"Path End", "At End", -1.0f}, {"Path End", "at end", -1.0f}, {"Path End", "NEVER", -2.0f},
        {"Path End", "-2", -2.0f}, {"Path End", "-3", 0.0f}, {"Path End", "250", 100.0f}, {"Path End", "50.5", 50.5f},
        {"Free", "-5.5", -5.5f}, {"Free", "At End", 0.0f}, {"Free", "3e30", 3e30f},
    };
    for (const Case& c : cases) {
        CTestGauge gauge;
        gauge.SetPropertyFromAscii(c.name, c.text, nullptr);
        // Reads the member through its offset, so the check does not depend on the property's own
        // text output.
        const float stored = *reinterpret_cast<float*>(reinterpret_cast<char*>(&gauge) + P(c.name)->GetOffset());
        EXPECT_EQ(stored, c.stored) << c.name << "=" << c.text;
    }
    CTestGauge gauge;
    gauge.m_PathEnd = -1.0f;
    EXPECT_EQ(Text(gauge, "Path End"), "At End");
    gauge.m_PathEnd = -2.0f;
    EXPECT_EQ(Text(gauge, "Path End"), "Never");
    gauge.m_PathEnd = 5.0f;
    EXPECT_EQ(Text(gauge, "Path End"), "5");
    gauge.m_Free = -1.0f;
    EXPECT_EQ(Text(gauge, "Free"), "At End");     // written by name even without limits
}

TEST(FloatProperty, LongLongKeepsEveryDigit) {
    CTestGauge gauge;
    // 2^53 + 1 is 9007199254740993, which a double cannot hold, so the text has to come from
    // integer formatting.
    const long long big = (1LL << 53) + 1;          // no double holds it
    gauge.m_Score = big;
    EXPECT_EQ(Text(gauge, "Score"), "9007199254740993");
    gauge.m_Score = 0;
    gauge.SetPropertyFromAscii("Score", "9007199254740993", nullptr);
    EXPECT_EQ(gauge.m_Score, big);
    gauge.m_Score = std::numeric_limits<long long>::min();
    EXPECT_EQ(Text(gauge, "Score"), "-9223372036854775808");
    // Too many digits saturate at the maximum, as strtoll does.
    gauge.SetPropertyFromAscii("Score", "99999999999999999999", nullptr);
    EXPECT_EQ(gauge.m_Score, std::numeric_limits<long long>::max());
    // Parsing stops at the first character that is not a digit, leaving 12.
    gauge.SetPropertyFromAscii("Score", "12 apples", nullptr);
    EXPECT_EQ(gauge.m_Score, 12);
    // Lives clamps to its limits: 9 becomes 5 and -9 becomes -5.
    gauge.SetPropertyFromAscii("Lives", "9", nullptr);
    EXPECT_EQ(gauge.m_Lives, 5);
    gauge.SetPropertyFromAscii("Lives", "-9", nullptr);
    EXPECT_EQ(gauge.m_Lives, -5);
}

// Texts read as the C library reads them (atof for floats and doubles,
// strtoll for long long), whatever way the reader takes: plain decimals of up
// to fifteen digits, and the texts past that edge or of other forms.
TEST(FloatProperty, NumbersReadAsTheCLibraryReadsThem) {
    // Covers empty and sign-only texts, fifteen digits and more, values past the long long range,
    // leading zeros, trailing text and other forms. For example, atof reads "0x1F" as a
    // hexadecimal float, 31, while strtoll in base 10 stops after the 0.
    const char* const texts[] = {
        "0", "-0", "7179.25", "0.1", "-12.75", "5.", ".5", "-.5", "123456789012345", "12345678.9012345",
        "1234567890123456", "0.000000000000001", "3.4028235e38", "1e-5", "1E5", "12.5x", "  4.5", "+4.5", "-",
        ".", "", "0000000000000001.5", "99999999999999999999", "-9223372036854775808", "9223372036854775807",
        "123456789012345678", "1234567890123456789", "-123456789012345678", "12 apples", "0x1F", "inf",
    };
    for (const char* text : texts) {
        // Compared by bytes, so "-0" must give negative zero just as atof does.
        const double wanted = atof(text);
        // The null pointer's type picks the overload to call.
        const double read = CStringFloatConverter::FromText(text, static_cast<double*>(nullptr));
        EXPECT_EQ(std::memcmp(&read, &wanted, sizeof(read)), 0) << text;
        const float readFloat = CStringFloatConverter::FromText(text, static_cast<float*>(nullptr));
        // The expected float is atof's double narrowed to float, so float reading must round the
        // same way.
        const float wantedFloat = float(wanted);
        EXPECT_EQ(std::memcmp(&readFloat, &wantedFloat, sizeof(readFloat)), 0) << text;
        EXPECT_EQ(CStringSLongLongConverter::FromText(text, static_cast<long long*>(nullptr)),
                  strtoll(text, nullptr, 10)) << text;
    }
    // Written as "%lld" writes them.
    for (long long value : {0LL, 7LL, -7LL, 133800036000000000LL, std::numeric_limits<long long>::max(),
                            std::numeric_limits<long long>::min()}) {
        CJString text;
        CStringSLongLongConverter::ToText(value, text);
        char wanted[32];
        snprintf(wanted, sizeof(wanted), "%lld", value);
        EXPECT_STREQ(text.GetCharPtr(), wanted);
    }
}

TEST(FloatProperty, DisplayTextGoesThroughTheFormulaWithoutLimits) {
    CTestGauge gauge;
    const auto* angle = static_cast<const CTestFloatProperty*>(P("Angle"));
    // "180" in degrees goes through the formula to pi radians in the member.
    angle->SetValueFromDisplayAscii(InstanceDataOf(&gauge), "180");
    EXPECT_FLOAT_EQ(gauge.m_Angle, 3.14159274f);
    EXPECT_FLOAT_EQ(angle->GetInternalDisplayValue(InstanceDataOf(&gauge)), 180.0f);
    // The limits are reported through the formula too: a max of 3.14159274 radians shows as 180.
    EXPECT_FLOAT_EQ(angle->GetMax(), 180.0f);                      // the limits as shown
    EXPECT_FLOAT_EQ(angle->GetMin(), 0.0f);
    angle->SetValueFromDisplayAscii(InstanceDataOf(&gauge), "720");
    // 720 degrees becomes 4 pi, past the max, because display input is not clamped.
    EXPECT_FLOAT_EQ(gauge.m_Angle, 4 * 3.14159274f);               // no clamp on this path
    EXPECT_STREQ(angle->GetUnitsName().GetCharPtr(), "Degrees");

    const auto* score = static_cast<const CTestLongLongProperty*>(P("Score"));
    struct Case { const char* text; long long stored; };
    // Display text for a long long is read as a floating number: "1e3" gives 1000, fractions cut
    // toward zero (-2.9 gives -2), out-of-range values saturate, and "nan" gives 0.
    const Case cases[] = {{"1e3", 1000}, {"-2.9", -2}, {"2.9", 2}, {"1e30", std::numeric_limits<long long>::max()},
                          {"-1e30", std::numeric_limits<long long>::min()}, {"nan", 0}};
    for (const Case& c : cases) {
        score->SetValueFromDisplayAscii(InstanceDataOf(&gauge), c.text);
        EXPECT_EQ(gauge.m_Score, c.stored) << c.text;
    }
}

TEST(FloatProperty, SetterTakesStoredValuesButNotResetsOrBinaryReads) {
    // Both properties that have setters go through the same sequence.
    for (const char* name : {"Time To Wait", "Score"}) {
        const CProperty* property = P(name);
        CTestGauge gauge;
        CInstanceData* data = InstanceDataOf(&gauge);

        // Reset writes the default without calling the setter.
        property->ResetToDefault(data);
        EXPECT_EQ(gauge.m_SetterCalls, 0) << name << ": reset";

        CObjectStream stream;
        // A memory buffer opened for both writing and reading, so the same stream is read back
        // after seeking to 0.
        ASSERT_TRUE(stream.Open(new CMemFileBuf, kFileWrite | kFileRead));
        property->WriteBin(data, &stream);
        stream.SeekAbsolute(0);
        EXPECT_TRUE(property->ReadBin(data, &stream));
        EXPECT_EQ(gauge.m_SetterCalls, 0) << name << ": binary read";

        CNetworkMessageStream bits;
        property->WriteDeltasToNetwork(data, &bits, nullptr);
        property->ReadDeltasFromNetwork(data, &bits);
        EXPECT_EQ(gauge.m_SetterCalls, 0) << name << ": delta read";

        // Text input is the first path expected to call the setter.
        property->SetValueFromAscii(data, "1", nullptr);
        EXPECT_EQ(gauge.m_SetterCalls, 1) << name << ": text";

        CTestGauge source;
        // Copying from another gauge calls the setter a second time.
        property->Copy(data, InstanceDataOf(&source), property);
        EXPECT_EQ(gauge.m_SetterCalls, 2) << name << ": copy";
    }
    CTestGauge gauge;
    // Display input also goes through the setter.
    static_cast<const CTestFloatProperty*>(P("Time To Wait"))->SetValueFromDisplayAscii(InstanceDataOf(&gauge), "4");
    EXPECT_EQ(gauge.m_SetterCalls, 1);
    EXPECT_EQ(gauge.m_Wait, 4.0f);
}

TEST(FloatProperty, BinaryFormsRoundTripBitForBit) {
    CTestGauge source;
    source.m_Wait = 0.1f;
    source.m_PathEnd = -2.0f;
    source.m_Free = -0.0f;
    source.m_Angle = std::numeric_limits<float>::infinity();
    source.m_Ratio = 0.123456789012345678;
    source.m_Score = (1LL << 53) + 1;
    source.m_Lives = -5;
    CObjectStream stream;
    ASSERT_TRUE(stream.Open(new CMemFileBuf, kFileWrite | kFileRead));
    const CClassInfo* info = CTestGauge::SGetClassInfo();
    // Starting at 1 writes exactly the gauge's seven properties, as the length check that follows
    // confirms.
    for (uint32_t i = 1; i < info->GetPropertyCount(); ++i)
        EXPECT_TRUE(info->GetProperty(i)->WriteBin(InstanceDataOf(&source), &stream));
    // Four floats and three 8-byte members make 40 bytes, so each value is written raw with
    // nothing around it.
    EXPECT_EQ(stream.GetLength(), 4u * 4 + 3 * 8);
    stream.SeekAbsolute(0);
    CTestGauge copy;
    for (uint32_t i = 1; i < info->GetPropertyCount(); ++i)
        EXPECT_TRUE(info->GetProperty(i)->ReadBin(InstanceDataOf(&copy), &stream));
    copy.m_SetterCalls = source.m_SetterCalls;
    EXPECT_TRUE(copy.IsSame(&source));
    EXPECT_TRUE(std::signbit(copy.m_Free));
    // A short file leaves the member as it was.
    stream.SeekAbsolute(int(stream.GetLength()) - 2);
    copy.m_Lives = 77;
    EXPECT_TRUE(P("Lives")->ReadBin(InstanceDataOf(&copy), &stream));
    EXPECT_EQ(copy.m_Lives, 77);
}

TEST(FloatProperty, DeltasCarryTheWholeValueAsRawBits) {
    CTestGauge source;
    source.m_Wait = 1234567.0f;
    source.m_PathEnd = -1.0f;
    source.m_Free = std::nanf("");
    source.m_Ratio = -0.0;
    source.m_Score = std::numeric_limits<long long>::min();
    source.m_Lives = 4;
    const CClassInfo* info = CTestGauge::SGetClassInfo();
    CNetworkMessageStream stream;
    for (uint32_t i = 1; i < info->GetPropertyCount(); ++i)
        info->GetProperty(i)->WriteDeltasToNetwork(InstanceDataOf(&source), &stream, InstanceDataOf(&source));
    // The same 40 bytes: Lives goes out as a full 8 bytes despite its range of -5 to 5.
    EXPECT_EQ(stream.GetNumBytesWriten(), 4u * 4 + 3 * 8);          // no range packing
    CTestGauge copy;
    for (uint32_t i = 1; i < info->GetPropertyCount(); ++i)
        info->GetProperty(i)->ReadDeltasFromNetwork(InstanceDataOf(&copy), &stream);
    EXPECT_TRUE(SameBits(copy.m_Free, source.m_Free));
    EXPECT_TRUE(SameBits(copy.m_Ratio, source.m_Ratio));
    EXPECT_EQ(copy.m_Wait, 1234567.0f);
    EXPECT_EQ(copy.m_PathEnd, -1.0f);
    EXPECT_EQ(copy.m_Score, source.m_Score);
    EXPECT_EQ(copy.m_Lives, 4);
    // The delta read wrote the members directly, without calling the setters.
    EXPECT_EQ(copy.m_SetterCalls, 0);
}

TEST(FloatProperty, CloneOwnsItsOwnSpecialValues) {
    const auto* original = static_cast<const CTestFloatProperty*>(P("Path End"));
    // The clone has its own special value list, so adding "Lucky" as index 2 leaves the original
    // at two entries.
    auto* clone = static_cast<CTestFloatProperty*>(original->Clone());
    ASSERT_NE(clone->GetSpecialValueList(), nullptr);
    EXPECT_NE(clone->GetSpecialValueList(), original->GetSpecialValueList());
    EXPECT_STREQ(clone->GetSpecialValueList()->GetString(1), "Never");
    EXPECT_EQ(clone->GetSpecialValueList()->GetData(1), -2.0f);
    EXPECT_EQ(clone->AddNamedSpecialValue(7.0f, "Lucky"), 2);
    EXPECT_EQ(original->GetSpecialValueList()->GetNumItems(), 2u);
    EXPECT_EQ(clone->GetMax(), 100.0f);
    delete clone;
    // Free has one special value, and Ratio, which was given none, has no list at all.
    EXPECT_EQ(static_cast<const CTestFloatProperty*>(P("Free"))->GetSpecialValueList()->GetNumItems(), 1u);
    EXPECT_EQ(static_cast<const CTestDoubleProperty*>(P("Ratio"))->GetSpecialValueList(), nullptr);
}

TEST(FloatProperty, DynamicValuesDefaultUntilSet) {
    // Static, so the property is created and registered on CObject once even if the test body runs
    // again; every object, the gauge included, then carries it.
    static CTestFloatProperty* s_Speed = [] {
        auto* p = new CTestFloatProperty("Test Speed", 0, sizeof(float), nullptr, CProperty::kEditable, 1.5f, nullptr,
                                         0.0f, 10.0f, 0.5f);
        p->RegisterForUseOn(CObject::SGetClassInfo(), 0);
        return p;
    }();
    static CTestLongLongProperty* s_Total = [] {
        auto* p = new CTestLongLongProperty("Test Total", 0, sizeof(long long), nullptr, CProperty::kEditable, 7, nullptr,
                                            0, 0, 1);
        p->RegisterForUseOn(CObject::SGetClassInfo(), 0);
        return p;
    }();
    CTestGauge gauge;
    // With nothing set, the registered defaults 1.5 and 7 are read back.
    EXPECT_EQ(s_Speed->GetValue(&gauge), 1.5f);
    EXPECT_EQ(s_Total->GetValue(&gauge), 7);
    EXPECT_FALSE(s_Speed->IsOn(&gauge));
    // 42 is past the max of 10 and is still stored.
    s_Speed->SetValue(&gauge, 42.0f);                               // no clamp here
    s_Total->SetValue(&gauge, (1LL << 40));
    EXPECT_EQ(s_Speed->GetValue(&gauge), 42.0f);
    EXPECT_EQ(s_Total->GetValue(&gauge), 1LL << 40);
    CTestGauge copy;
    // Copying an object carries its dynamic values along.
    copy.Copy(&gauge);
    EXPECT_EQ(s_Total->GetValue(&copy), 1LL << 40);
}

TEST(FloatProperty, ArraysHoldElementsOfTheMemberType) {
    CTestDoubleProperty doubles("D", 0, 8, nullptr, CProperty::kEditable, 0, nullptr, 0, 0, 0);
    // Three elements of 8 bytes each; ArrayDealloc also takes null.
    CInstanceData* array = doubles.ArrayAlloc(3, __FILE__, __LINE__);
    double* values = reinterpret_cast<double*>(array);
    values[2] = 2.5;
    EXPECT_EQ(TextOf(doubles, values[2]), "2.5");
    doubles.ArrayDealloc(array);
    doubles.ArrayDealloc(nullptr);
}

}  // namespace
