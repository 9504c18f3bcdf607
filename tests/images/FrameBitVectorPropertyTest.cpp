/*
 * Checks CFrameProperty, which writes a frame as a CFrame(width,height,depth) header and a braced
 * block of hex rows and reads it back from the lines after its value, and CBitVectorProperty,
 * which maps the low 16 bits of a word to comma-separated item names. The helpers cast a plain
 * value's address to CInstanceData so a property at offset 0 reads and writes that value directly,
 * and run streams through an in-memory buffer. Frame tests cover text, binary, reset and copy;
 * bit-vector tests cover parsing, the untouched high half, binary and network forms and defaults.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/FileBuf.h"
#include "foundation/VirtualArray.h"
#include "images/Frame.h"
#include "objects/BitVectorProperty.h"
#include "images/FrameProperty.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

namespace {

template <class T> CInstanceData* Data(T* value)                { return reinterpret_cast<CInstanceData*>(value); }

// Reads the whole stream from the start and then restores the position, so a test can go on
// writing or reading afterwards.
std::string Contents(CObjectStream& stream) {
    const int32_t position = stream.GetPosition();
    std::string bytes(stream.GetLength(), '\0');
    stream.SeekAbsolute(0);
    if (!bytes.empty())
        stream.Read(&bytes[0], uint32_t(bytes.size()));
    stream.SeekAbsolute(position);
    return bytes;
}

void OpenMemory(CObjectStream& stream) {
    // As an assertion inside a void helper, a failure ends only this helper; the calling test
    // carries on with an unopened stream.
    ASSERT_TRUE(stream.Open(new CMemFileBuf, kFileWrite | kFileRead));
}

// Reads the value text, then whatever lines follow through the stream; answers the next unread line.
std::string ReadFrame(const CFrameProperty& property, CFrame* frame, const char* value, const std::string& lines) {
    CObjectStream stream;
    OpenMemory(stream);
    // The lines are written and the stream rewound, so SetValueFromAscii gets the header as its
    // value and reads the block from the stream.
    stream.WriteString(lines.c_str());
    stream.SeekAbsolute(0);
    property.SetValueFromAscii(Data(frame), value, &stream);
    CJString next;
    return stream.ReadLine(&next) ? next.GetCharPtr() : "<end>";
}

TEST(FrameProperty, HexTextRoundTrip) {
    CFrameProperty property("Picture", 0, sizeof(CFrame), nullptr, CProperty::kEditable, 1, 1, 32);
    CFrame frame;
    frame.Initialize(2, 1, 32);
    const unsigned char pixels[8] = {0x01, 0x02, 0x03, 0x04, 0xFF, 0x00, 0x00, 0x80};
    memcpy(frame.GetBuffer(), pixels, 8);

    CObjectStream stream;
    OpenMemory(stream);
    property.WriteAscii(Data(&frame), &stream);
    // 2 by 1 pixels at 32 bits is 8 bytes, written as one tab-indented row of 16 hex digits.
    EXPECT_EQ(Contents(stream), "CFrame(2,1,32)\r\n{\r\n\t01020304FF000080\r\n}\r\n");

    CFrame back;
    EXPECT_EQ(ReadFrame(property, &back, "CFrame(2,1,32)", "{\r\n\t01020304FF000080\r\n}\r\nNext=1\r\n"), "Next=1");
    ASSERT_EQ(back.GetWidth(), 2u);
    ASSERT_EQ(back.GetBitDepth(), 32u);
    EXPECT_EQ(memcmp(back.GetBuffer(), pixels, 8), 0);
}

TEST(FrameProperty, ShortBlocksAndRefusedValues) {
    CFrameProperty property("Picture", 0, sizeof(CFrame), nullptr, CProperty::kEditable, 1, 1, 32);
    CFrame frame;
    // A block cut short by "}" ends there: the line after it is left unread.
    EXPECT_EQ(ReadFrame(property, &frame, "CFrame(4,2,16)", "{\r\nAABBCCDDEEFF00112233\r\n}\r\nNext=1\r\n"), "Next=1");
    // A row of 4 pixels at 2 bytes ends at index 7; index 8 starts the second row, which the block
    // never gave, and stays 0.
    EXPECT_EQ(frame.GetHeight(), 2u);
    EXPECT_EQ(frame.GetBuffer()[0], 0xAA);
    EXPECT_EQ(frame.GetBuffer()[7], 0x11);
    EXPECT_EQ(frame.GetBuffer()[8], 0x00);

    // A wrong class name, a missing depth, a negative width and an empty value are each refused
    // before any line is read, so "{" stays the next line and the frame keeps width 0.
    const char* refused[] = {"Frame(2,1,32)", "CFrame(2,1)", "CFrame(-2,1,32)", ""};
    for (const char* value : refused) {
        CFrame untouched;
        EXPECT_EQ(ReadFrame(property, &untouched, value, "{\r\n"), "{") << value;
        EXPECT_EQ(untouched.GetWidth(), 0u) << value;
    }
}

TEST(FrameProperty, ResetAndBinary) {
    // The last three constructor arguments give the size that ResetToDefault allocates, here 3 by
    // 2.
    CFrameProperty property("Picture", 0, sizeof(CFrame), nullptr, CProperty::kEditable, 3, 2, 32);
    CFrame frame;
    property.ResetToDefault(Data(&frame));
    ASSERT_EQ(frame.GetWidth(), 3u);
    ASSERT_EQ(frame.GetHeight(), 2u);
    frame.GetBuffer()[0] = 0x42;

    CObjectStream stream;
    OpenMemory(stream);
    ASSERT_TRUE(property.WriteBin(Data(&frame), &stream));
    stream.SeekAbsolute(0);
    CFrame back;
    ASSERT_TRUE(property.ReadBin(Data(&back), &stream));
    EXPECT_EQ(back.GetWidth(), 3u);
    EXPECT_EQ(back.GetBuffer()[0], 0x42);

    CFrame copy;
    property.Copy(Data(&copy), Data(&frame), &property);
    EXPECT_EQ(copy.GetHeight(), 2u);
}

// ---------------------------------------------------------------------------
// Bit vectors

const char* const kItems[] = {"A", "B", "C", nullptr};

// Function-local static, so the contents list is built once, on first use, from the
// null-terminated names A, B and C.
CStaticContentsList& Items() {
    static CStaticContentsList list(kItems);
    return list;
}

TEST(BitVectorProperty, TextFormsAndParsing) {
    CBitVectorProperty property("Set", 0, 4, nullptr, &Items(), CProperty::kEditable, nullptr, nullptr);
    // 5 has bits 0 and 2 set, named A and C.
    unsigned int word = 5;
    CJString out;
    property.GetValueAsAscii(Data(&word), out);
    EXPECT_STREQ(out.GetCharPtr(), "A,C");
    word = 0;
    property.GetValueAsAscii(Data(&word), out);
    EXPECT_STREQ(out.GetCharPtr(), "");

    struct Case { const char* text; unsigned int bits; };
    // Names must match exactly: " C" with its space matches nothing, so "A, C" gives only A;
    // unknown names are skipped, repeats set the same bit, and a lone comma gives 0.
    const Case cases[] = {{"A,C", 5}, {"A, C", 1}, {"", 0}, {"Z,B", 2}, {"C,C,A", 5}, {",", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(property.GetValueFromAscii(c.text), c.bits) << c.text;
}

TEST(BitVectorProperty, KeepsTheHighHalfOfTheWord) {
    CBitVectorProperty property("Set", 0, 4, nullptr, &Items(), CProperty::kEditable, nullptr, nullptr);
    // The mask is 0xFFFF, so every change below touches only the low half and 5 << 16 must
    // survive: "B" replaces 3 with 2, SetBit 2 gives 6 and ClearBit 1 gives 4.
    unsigned int word = (5u << 16) | 3u;
    property.SetValueFromAscii(Data(&word), "B", nullptr);
    EXPECT_EQ(word, (5u << 16) | 2u);
    property.SetBit(Data(&word), 2);
    EXPECT_EQ(word, (5u << 16) | 6u);
    property.ClearBit(Data(&word), 1);
    EXPECT_EQ(word, (5u << 16) | 4u);
    EXPECT_TRUE(property.IsBitSet(Data(&word), 2));
    EXPECT_EQ(property.GetBitMask(), 0xFFFFu);

    unsigned int other = (9u << 16) | 4u;
    // IsSame and Copy look at the low 16 bits only, so words differing in the high half compare
    // equal and the copy keeps the destination's 9 << 16.
    EXPECT_TRUE(property.IsSame(Data(&word), Data(&other), &property));
    property.Copy(Data(&other), Data(&word), &property);
    EXPECT_EQ(other, (9u << 16) | 4u);

    // Binary: the text form; the bit stream: the low 16 bits.
    CObjectStream stream;
    OpenMemory(stream);
    ASSERT_TRUE(property.WriteBin(Data(&word), &stream));
    // The binary form is the text form: a 4-byte little-endian length of 1 and then "C", the name
    // of bit 2.
    EXPECT_EQ(Contents(stream), std::string("\x01\0\0\0C", 5));
    stream.SeekAbsolute(0);
    unsigned int read = 7u << 16;
    ASSERT_TRUE(property.ReadBin(Data(&read), &stream));
    EXPECT_EQ(read, (7u << 16) | 4u);

    CNetworkMessageStream bits;
    word = 0xABCD0003u;
    // Only the low 16 bits travel, 0x0003; the receiver keeps its own high half 0x1234.
    property.WriteDeltasToNetwork(Data(&word), &bits, nullptr);
    unsigned int received = 0x12340000u;
    property.ReadDeltasFromNetwork(Data(&received), &bits);
    EXPECT_EQ(received, 0x12340003u);
}

TEST(BitVectorProperty, Defaults) {
    // "$ALL" sets every listed item, 7 for three items, and "B,C" gives 6.
    CBitVectorProperty all("Set", 0, 4, nullptr, &Items(), CProperty::kEditable, "$ALL", nullptr);
    CBitVectorProperty named("Set", 0, 4, nullptr, &Items(), CProperty::kEditable, "B,C", nullptr);
    CBitVectorProperty none("Set", 0, 4, nullptr, &Items(), CProperty::kEditable, nullptr, nullptr);
    EXPECT_EQ(all.GetDefaultValue(), 7u);
    EXPECT_EQ(named.GetDefaultValue(), 6u);
    const CJString before = LastPropertyFileOpened;
    // The copy must carry the parsed default and leave the global LastPropertyFileOpened as it
    // was.
    CBitVectorProperty copy(named);
    EXPECT_EQ(copy.GetDefaultValue(), 6u);
    EXPECT_EQ(LastPropertyFileOpened.Compare(before), 0);

    unsigned int word = (1u << 16) | 1u;
    none.ResetToDefault(Data(&word));
    EXPECT_EQ(word, (1u << 16) | 1u);                   // no default text: unchanged
    // A property without default text never reports its value as the default.
    EXPECT_FALSE(none.GetHasDefaultValue(Data(&word)));
    // The high half 1 << 16 is kept and the low half becomes 7.
    all.ResetToDefault(Data(&word));
    EXPECT_EQ(word, (1u << 16) | 7u);
    EXPECT_TRUE(all.GetHasDefaultValue(Data(&word)));
}

}  // namespace
