/*
 * Tests the point, polygon and colour property types: how each writes and reads its value as text
 * and as binary through a memory stream, how defaults are reported and restored, and when a write
 * goes through a member's setter. Most tests build a property at offset 0 and hand it the address
 * of a bare value, so the property reads and writes that value directly. CTestMarker is a real
 * object with two registered properties whose setters count their calls. Tests that use it find a
 * property by name through the class info, then compare Copy, which calls the setter, with a text
 * read, which does not.
 */
#include "framework/GeometryProperty.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/FileBuf.h"
#include "framework/Polygon2D.h"
#include "images/Color.h"
#include "images/ColorProperty.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

namespace {

// Casts a value's address to instance data. Properties built with offset 0 then treat the value
// itself as the member they address.
template <class T> CInstanceData* Data(T* value)                { return reinterpret_cast<CInstanceData*>(value); }
template <class T> const CInstanceData* Data(const T* value)    { return reinterpret_cast<const CInstanceData*>(value); }

// Returns every byte of the stream from the start, then seeks back to the saved position so the
// caller can go on where it was. An empty stream skips the Read, because there is no first
// character to write into.
std::string Contents(CObjectStream& stream) {
    const int32_t position = stream.GetPosition();
    std::string bytes(stream.GetLength(), '\0');
    stream.SeekAbsolute(0);
    if (!bytes.empty())
        stream.Read(&bytes[0], uint32_t(bytes.size()));
    stream.SeekAbsolute(position);
    return bytes;
}

// The stream owns a fresh memory buffer and is opened for both writing and reading, so a test can
// write, seek to 0 and read the same bytes back. A failed open ends only this helper; the calling
// test carries on.
void OpenMemory(CObjectStream& stream) {
    ASSERT_TRUE(stream.Open(new CMemFileBuf, kFileWrite | kFileRead));
}

// Formats the value through the property's own text form, so each test compares against the exact
// string the property produces.
std::string Text(const CProperty& property, const void* value) {
    CJString out;
    property.GetValueAsAscii(reinterpret_cast<const CInstanceData*>(value), out);
    return out.GetCharPtr();
}

}  // namespace

// A member with a setter that counts its calls.
class CTestMarker : public CObject {
    DECLARE_CLASS_INFO(CTestMarker)
public:
    // InitProperties and FreeProperties must pair over the object's lifetime, so the constructor
    // and destructor call them.
    CTestMarker() : m_Spot(0, 0)            { InitProperties(); }
    ~CTestMarker() override                 { FreeProperties(); }
    // Both setters bump m_SetterCalls before storing. A test can then tell a write made through
    // the setter from one made straight to the member's offset.
    void        SetSpot(const CPoint* p)    { ++m_SetterCalls; m_Spot = *p; }
    void        SetTint(const CColor* c)    { ++m_SetterCalls; m_Tint = *c; }

    CPoint      m_Spot;
    CColor      m_Tint;
    // Starts at 0 for each new object, so a count of 1 means exactly one setter write since
    // construction.
    int         m_SetterCalls = 0;
};

DEFINE_CLASS_INFO(CTestMarker, CObject, 1.0f, false)
void CTestMarker::AddProperties() {
    // The setter is cast to the CObject member-pointer form the property takes. The default point
    // is 4,5.
    AddProperty2(new CPointProperty("Spot", offsetof(CTestMarker, m_Spot), sizeof(CPoint), nullptr,
                                    CProperty::kEditable, 4, 5,
                                    static_cast<void (CObject::*)(const CPoint*)>(&CTestMarker::SetSpot)),
                 __FILE__, __LINE__);
    // The default colour is 10,20,30 with alpha 255, and writes go through SetTint.
    AddProperty2(new CColorProperty("Tint", offsetof(CTestMarker, m_Tint), sizeof(CColor), nullptr,
                                    CProperty::kEditable, 10, 20, 30, 255,
                                    static_cast<void (CObject::*)(const CColor*)>(&CTestMarker::SetTint)),
                 __FILE__, __LINE__);
}

namespace {

TEST(PointProperty, TextRoundTripsAndMissingNumbersReadZero) {
    CPointProperty ints("P", 0, sizeof(CPoint), nullptr, CProperty::kEditable, 0, 0, nullptr);
    CFPointProperty floats("F", 0, sizeof(CFPoint), nullptr, CProperty::kEditable, 0.0f, 0.0f, nullptr);
    CPoint p(12, -3);
    EXPECT_EQ(Text(ints, &p), "12,-3");
    CPoint back(99, 99);
    ints.SetValueFromAscii(Data(&back), "12,-3", nullptr);
    EXPECT_EQ(back.x, 12);
    EXPECT_EQ(back.y, -3);
    CFPoint f(1.5f, 2.0f);
    EXPECT_EQ(Text(floats, &f), "1.500000,2.000000");

    struct Case { const char* text; int x, y; };
    // Every case starts from 55,66 and expects zeros where a number is missing or unreadable. A
    // partial parse therefore clears the other coordinate instead of leaving it as it was, and the
    // float form follows the same rules.
    const Case cases[] = {{"7", 7, 0}, {"", 0, 0}, {"junk", 0, 0}, {"-4,", -4, 0}};
    for (const Case& c : cases) {
        CPoint q(55, 66);
        ints.SetValueFromAscii(Data(&q), c.text, nullptr);
        EXPECT_EQ(q.x, c.x) << c.text;
        EXPECT_EQ(q.y, c.y) << c.text;
        CFPoint g(55, 66);
        floats.SetValueFromAscii(Data(&g), c.text, nullptr);
        EXPECT_EQ(g.x, float(c.x)) << c.text;
        EXPECT_EQ(g.y, float(c.y)) << c.text;
    }

    // The integer form reads as sscanf's "%d,%d" would and writes as "%d,%d".
    const char* texts[] = {" 5, 6", "5 ,6", "+7,-8", "-", "-,3", ",3", "12abc,4", "3,x", "0x10,2", "\t9,\n10",
                           "99999999999,1", "1,-99999999999", "2147483647,-2147483648", "-0,+0", "4,5,6"};
    // The expected values come from sscanf starting at 0,0, so anything sscanf leaves unread stays
    // 0. The text written back must equal snprintf of those same two numbers.
    for (const char* text : texts) {
        int x = 0, y = 0;
        sscanf(text, "%d,%d", &x, &y);
        CPoint q(55, 66);
        ints.SetValueFromAscii(Data(&q), text, nullptr);
        EXPECT_EQ(q.x, x) << text;
        EXPECT_EQ(q.y, y) << text;
        char written[32];
        snprintf(written, sizeof(written), "%d,%d", x, y);
        EXPECT_EQ(Text(ints, &q), written) << text;
    }
}

TEST(PointProperty, BinaryDefaultAndSetter) {
    // The default is 1,2. The value written below differs from it, so GetHasDefaultValue is false
    // until ResetToDefault.
    CFPointProperty floats("F", 0, sizeof(CFPoint), nullptr, CProperty::kEditable, 1.0f, 2.0f, nullptr);
    CFPoint f(0.25f, -8.0f);
    CObjectStream stream;
    OpenMemory(stream);
    ASSERT_TRUE(floats.WriteBin(Data(&f), &stream));
    // The binary form of a float point is 8 bytes, with nothing else in the stream.
    EXPECT_EQ(stream.GetLength(), 8);
    stream.SeekAbsolute(0);
    CFPoint back(0, 0);
    ASSERT_TRUE(floats.ReadBin(Data(&back), &stream));
    EXPECT_EQ(back.x, 0.25f);
    EXPECT_EQ(back.y, -8.0f);
    EXPECT_FALSE(floats.GetHasDefaultValue(Data(&back)));
    floats.ResetToDefault(Data(&back));
    EXPECT_TRUE(floats.GetHasDefaultValue(Data(&back)));

    // Copy goes through the setter; a text read does not.
    CTestMarker a, b;
    const CProperty* spot = CTestMarker::SGetClassInfo()->FindProperty("Spot");
    a.m_Spot.Set(-1, 9);
    // Copy writes through the destination's setter: the count goes from 0 to 1 and y becomes 9.
    spot->Copy(InstanceDataOf(&b), InstanceDataOf(&a), spot);
    EXPECT_EQ(b.m_SetterCalls, 1);
    EXPECT_EQ(b.m_Spot.y, 9);
    // The text read stores straight into m_Spot; the setter count stays 1 while x changes to 3.
    spot->SetValueFromAscii(InstanceDataOf(&b), "3,3", nullptr);
    EXPECT_EQ(b.m_SetterCalls, 1);
    EXPECT_EQ(b.m_Spot.x, 3);
}

// ---------------------------------------------------------------------------
// Polygons

std::string PolygonText(const CPolygon2DProperty& property, const CPolygon2D& polygon) {
    // WriteAscii ends the list with CR LF, so even an empty polygon gives "\r\n".
    CObjectStream stream;
    OpenMemory(stream);
    property.WriteAscii(Data(&polygon), &stream);
    return Contents(stream);
}

TEST(PolygonProperty, TextFormAndItsReadingRules) {
    // There is no default polygon here, which makes a text read append to the points already held.
    CPolygon2DProperty property("Shape", 0, sizeof(CPolygon2D), nullptr, CProperty::kEditable, nullptr, nullptr);
    CPolygon2D triangle;
    triangle.AddPoint(0, 0, uint32_t(-1));
    triangle.AddPoint(40, 0, uint32_t(-1));
    triangle.AddPoint(40, 20, uint32_t(-1));
    EXPECT_EQ(PolygonText(property, triangle), "0, 0, 40, 0, 40, 20\r\n");
    CPolygon2D empty;
    EXPECT_EQ(PolygonText(property, empty), "\r\n");

    struct Case { const char* text; uint32_t points; };
    // Each text is read into a new empty polygon. Fractions are accepted ("2.5, 3" gives one
    // point), and a trailing comma after whole pairs still keeps both pairs.
    const Case cases[] = {
        {"0, 0, 40, 0, 40, 20", 3},
        {"0, 0, 0, 0", 1},                  // the repeated point is refused
        {"1e-05, 3", 0},                    // a lone point written with an exponent
        {"2.5, 3", 1},
        {"1, 2, 3", 1},                     // an unpaired number ends the list
        {"1, 2, 3, 4,", 2},
        {"", 0},
    };
    for (const Case& c : cases) {
        CPolygon2D read;
        property.SetValueFromAscii(Data(&read), c.text, nullptr);
        EXPECT_EQ(read.GetNumPoints(), c.points) << c.text;
    }
    CPolygon2D read;
    // The triangle's own text reads back to an equal polygon.
    property.SetValueFromAscii(Data(&read), "0, 0, 40, 0, 40, 20", nullptr);
    EXPECT_TRUE(read == triangle);
}

TEST(PolygonProperty, DefaultPolygonDecidesReplaceOrAppend) {
    CPolygon2D square;
    square.AddPoint(0, 0, uint32_t(-1));
    square.AddPoint(10, 0, uint32_t(-1));
    CPolygon2DProperty appending("A", 0, sizeof(CPolygon2D), nullptr, CProperty::kEditable, nullptr, nullptr);
    // The only difference between the two is a default polygon. With one, a text read replaces the
    // held points; without one, it appends.
    CPolygon2DProperty replacing("R", 0, sizeof(CPolygon2D), nullptr, CProperty::kEditable, &square, nullptr);

    CPolygon2D held;
    held.AddPoint(5, 5, uint32_t(-1));
    // The held polygon has one point, so appending 6,6 makes 2. Replacing with 7,7 leaves 1.
    appending.SetValueFromAscii(Data(&held), "6, 6", nullptr);
    EXPECT_EQ(held.GetNumPoints(), 2u);
    replacing.SetValueFromAscii(Data(&held), "7, 7", nullptr);
    EXPECT_EQ(held.GetNumPoints(), 1u);

    replacing.ResetToDefault(Data(&held));
    EXPECT_TRUE(held == square);
    // Without a default, ResetToDefault empties the polygon.
    appending.ResetToDefault(Data(&held));
    EXPECT_EQ(held.GetNumPoints(), 0u);

    CPolygon2D copy;
    replacing.Copy(Data(&copy), Data(&square), &replacing);
    EXPECT_TRUE(copy == square);
    // The copy carries derived edge data as well as points: the edge from 0,0 to 10,0 has length
    // 10.
    EXPECT_EQ(copy.GetEdge(0).length, 10.0f);
}

TEST(PolygonProperty, BinaryIsThePoly2DRecord) {
    CPolygon2DProperty property("Shape", 0, sizeof(CPolygon2D), nullptr, CProperty::kEditable, nullptr, nullptr);
    CPolygon2D polygon;
    polygon.AddPoint(1.5f, -2, uint32_t(-1));
    polygon.AddPoint(3, 4, uint32_t(-1));
    CObjectStream stream;
    OpenMemory(stream);
    ASSERT_TRUE(property.WriteBin(Data(&polygon), &stream));
    const std::string bytes = Contents(stream);
    // A 12-byte header, then 16 bytes for the two points (8 each).
    ASSERT_EQ(bytes.size(), 12u + 16u);
    // The record opens with a fixed 8-byte tag.
    EXPECT_EQ(bytes.substr(0, 8), std::string("POLY2D\0\x07", 8));
    stream.SeekAbsolute(0);
    CPolygon2D back;
    ASSERT_TRUE(property.ReadBin(Data(&back), &stream));
    EXPECT_TRUE(back == polygon);
}

// ---------------------------------------------------------------------------
// Colours

TEST(ColorProperty, TextAndBinaryWithAndWithoutAlpha) {
    CColorProperty rgb("C", 0, sizeof(CColor), nullptr, CProperty::kEditable, nullptr, nullptr);
    CColorProperty rgba("C", 0, sizeof(CColor), nullptr, CProperty::kEditable, nullptr, nullptr);
    // Alpha is the only difference between the two properties. It adds a fourth number to text and
    // a fourth byte to binary.
    rgba.SetIncludeAlpha(true);
    CColor colour(10, 20, 30, 128);
    EXPECT_EQ(Text(rgb, &colour), "10,20,30");
    EXPECT_EQ(Text(rgba, &colour), "10,20,30,128");

    struct Case { CColorProperty* property; std::string bytes; };
    // The rgb form writes three bytes and the rgba form four, with the channels in the order these
    // strings give.
    const Case cases[] = {{&rgb, std::string("\x1e\x14\x0a", 3)}, {&rgba, std::string("\x1e\x14\x0a\x80", 4)}};
    for (const Case& c : cases) {
        CObjectStream stream;
        OpenMemory(stream);
        ASSERT_TRUE(c.property->WriteBin(Data(&colour), &stream));
        EXPECT_EQ(Contents(stream), c.bytes);
        stream.SeekAbsolute(0);
        CColor back(1, 1, 1, 1);
        ASSERT_TRUE(c.property->ReadBin(Data(&back), &stream));
        EXPECT_EQ(back.GetRed(), 10u);
        EXPECT_EQ(back.GetGreen(), 20u);
        EXPECT_EQ(back.GetBlue(), 30u);
        // The result starts at alpha 1. Reading without alpha sets it to 255 instead of leaving
        // it.
        EXPECT_EQ(back.GetAlpha(), c.property == &rgb ? 255u : 128u);
    }

    CColor read(1, 1, 1, 1);
    // A three-number text read by the alpha form still gives alpha 255.
    rgba.SetValueFromAscii(Data(&read), "10,20,30", nullptr);
    EXPECT_EQ(read.GetAlpha(), 255u);
    EXPECT_EQ(read.GetBlue(), 30u);
    // "7" reads red 7, zeros the other channels and leaves alpha opaque.
    rgb.SetValueFromAscii(Data(&read), "7", nullptr);      // missing channels read as 0
    EXPECT_EQ(read.GetRed(), 7u);
    EXPECT_EQ(read.GetGreen(), 0u);
    EXPECT_EQ(read.GetBlue(), 0u);
    EXPECT_EQ(read.GetAlpha(), 255u);
}

TEST(ColorProperty, CompareIgnoresAlphaAndCopyUsesTheSetter) {
    CColorProperty rgba("C", 0, sizeof(CColor), nullptr, CProperty::kEditable, nullptr, nullptr);
    rgba.SetIncludeAlpha(true);
    CColor a(1, 2, 3, 4), b(1, 2, 3, 200), c(1, 2, 9, 4);
    // a and b differ only in alpha and compare the same. a and c differ in blue and do not.
    EXPECT_TRUE(rgba.IsSame(Data(&a), Data(&b), &rgba));
    EXPECT_FALSE(rgba.IsSame(Data(&a), Data(&c), &rgba));
    EXPECT_FALSE(rgba.GetHasDefaultValue(Data(&a)));
    rgba.ResetToDefault(Data(&a));                         // no default given: opaque black, index 0
    EXPECT_EQ(Text(rgba, &a), "0,0,0,255");
    EXPECT_TRUE(a.IsIndexKnown());
    EXPECT_EQ(a.Get8(), 0u);

    CTestMarker from, to;
    const CProperty* tint = CTestMarker::SGetClassInfo()->FindProperty("Tint");
    from.m_Tint.SetFast(50, 60, 70, 255);
    // As with Spot, Copy goes through SetTint, so the setter count is 1 afterwards.
    tint->Copy(InstanceDataOf(&to), InstanceDataOf(&from), tint);
    EXPECT_EQ(to.m_SetterCalls, 1);
    EXPECT_EQ(to.m_Tint.GetGreen(), 60u);
    EXPECT_STREQ(RedAmountLabel.GetCharPtr(), "R:");
    EXPECT_STREQ(ColorSpotWindowTitle.GetCharPtr(), "Color Spot");
}

}  // namespace
