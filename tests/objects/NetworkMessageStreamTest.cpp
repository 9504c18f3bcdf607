/*
 * Exercises CNetworkMessageStream, a growable byte buffer that one side writes and the other
 * reads. Bits pack low-first into shared bytes, while raw values and strings start whole bytes.
 * Ranged integers use codes whose length depends on the value, and list indices travel with the
 * list's count and item names sent once. Blocks begin with the name of a CBlockReaderFunction that
 * the reading side looks up among its own registered readers. Most tests read back from the same
 * stream, which reads from the start of what was written; others copy the bytes into a second
 * stream with FillBuffer to play the remote side, and death tests pin the fatal reports for
 * damaged input.
 */
#include "objects/NetworkMessageStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "tests/foundation/TempFolder.h"

namespace {

// A list over fixed names.
class CNamesList : public CSimpleVirtualArray {
public:
    explicit CNamesList(std::vector<std::string> names) : m_Names(std::move(names)) {}
    // Indices past the end give nullptr.
    const char* GetString(uint32_t i) const override { return i < m_Names.size() ? m_Names[i].c_str() : nullptr; }
    CJString GetJString(uint32_t i) const override { return CJString(GetString(i)); }
    uint32_t GetNumItems() const override { return uint32_t(m_Names.size()); }

private:
    std::vector<std::string> m_Names;
};

// Numbered("L", 10) gives L0 through L9.
std::vector<std::string> Numbered(const char* prefix, int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

// Copies exactly the bytes written so far, from the write base up to GetNumBytesWriten, so
// comparisons ignore spare capacity.
std::vector<unsigned char> Bytes(const CNetworkMessageStream& s) {
    return std::vector<unsigned char>(s.GetWriteBase(), s.GetWriteBase() + s.GetNumBytesWriten());
}

// A reading stream holding exactly these bytes (its buffer is no larger, so
// any read beyond them is caught by the address sanitizer).
void Load(CNetworkMessageStream* s, const std::vector<unsigned char>& bytes) {
    s->FillBuffer(bytes.data(), uint32_t(bytes.size()));
}

// --- Block readers used by the tests: their own mask bit keeps them apart
// from the readers of the rest of the program.
constexpr uint32_t kTestReaders = 0x100;
constexpr uint32_t kSortReaders = 0x200;

// Each test block reader appends one line here, so a test can compare the order and content of the
// blocks it read; tests clear it before reading.
std::vector<std::string> g_Blocks;

// Each reader consumes what the writer put after the block header: a ranged integer in 0..99 for
// Alpha, one raw bool for Beta, nothing for Gamma.
void ReadAlpha(const CNetworkMessageStream* s) { g_Blocks.push_back("alpha " + std::to_string(s->ReadIntAsBits(0, 99))); }
void ReadBeta(const CNetworkMessageStream* s) {
    bool flag = false;
    s->ReadRaw(&flag);
    g_Blocks.push_back(std::string("beta ") + (flag ? "1" : "0"));
}
void ReadGamma(const CNetworkMessageStream*) { g_Blocks.push_back("gamma"); }
void ReadNothing(const CNetworkMessageStream*) {}

// As globals these are built during static initialization, so RegisterAllBlockReaders can find
// them by mask; all three share kTestReaders | 3.
CBlockReaderFunction AlphaReader("!Test::Alpha", kTestReaders | 3, &ReadAlpha);
CBlockReaderFunction BetaReader("!Test::Beta", kTestReaders | 3, &ReadBeta);
CBlockReaderFunction GammaReader("!Test::Gamma", kTestReaders | 3, &ReadGamma);

int g_Resets = 0;
void CountReset() { ++g_Resets; }
// Only SortLower and SortUpper carry the reset callback, so registering all three sort readers
// raises g_Resets by 2.
CBlockReaderFunction SortLower("!Sort::alpha", kSortReaders, &ReadNothing, &CountReset);
CBlockReaderFunction SortUpper("!Sort::Zeta", kSortReaders | 1, &ReadNothing, &CountReset);
CBlockReaderFunction SortMiddle("!Sort::Middle", kSortReaders, &ReadNothing);

// --- Layout ------------------------------------------------------------------

TEST(NetworkMessageStream, MixedWriteHasTheDocumentedBytes) {
    CNamesList list(Numbered("L", 10));
    CNetworkMessageStream s;
    s.WriteRaw(true);                       // byte 0, bit 0
    s.WriteRaw(false);                      //         bit 1
    s.WriteRaw(true);                       //         bit 2            -> 0x05
    EXPECT_EQ(s.WriteRaw((unsigned char)0xAB), 1u);   // a raw byte starts byte 1
    // Range 0..4 has five values. The middle three take 2 bits each, and each end takes the code
    // 00 plus one bit choosing 0 or 4. That is how byte 2 becomes 0b00010011 = 0x13.
    s.WriteIntAsBits(3, 0, 4);              // byte 2: 11 (a middle value, 2 bits)
    s.WriteIntAsBits(4, 0, 4);              //         00 then 1 (an end value, 3 bits)
    s.WriteIntAsBits(0, 0, 4);              //         00 then 0        -> 0x13
    s.WriteIntAsBits(200, 0, 255);          // byte 3: all 8 bits       -> 0xC8
    s.WriteIntAsBits(7, 7, 7);              // nothing
    s.WriteIntAsBits(-5, 0, 4);             // byte 4: clamped to 0: 000
    s.WriteIntAsBits(9, 0, 4);              //         clamped to 4: 00 1 -> 0x20
    // The first index into a list also sends the list's count, then the index bits, then the
    // item's name. Index 2 in 0..9 takes the 3 bits 010, so byte 9 is 0x02.
    s.WriteTranslatableListIndexBits(2, &list);   // count 10 raw (bytes 5-8), 010 (byte 9), "L2"
    s.WriteTranslatableListIndexBits(2, &list);   // byte 13: 010
    // In 0..9 the end values 0, 1, 8 and 9 take 4 bits. Here 9 is the code 001 at bits 3 to 5 plus
    // a final 1 at bit 6, after the repeated 010, giving 0x02 | 0x08 | 0x40 = 0x4A. The name L9
    // follows because index 9 is new.
    s.WriteTranslatableListIndexBits(9, &list);   //          001 then 1 -> 0x4A, then "L9"
    s.WriteRaw(true);                       // after a raw string: a new byte

    const std::vector<unsigned char> expected = {
        0x05, 0xAB, 0x13, 0xC8, 0x20,
        0x0A, 0x00, 0x00, 0x00, 0x02, 'L', '2', 0x00,
        0x4A, 'L', '9', 0x00,
        0x01};
    EXPECT_EQ(Bytes(s), expected);
    EXPECT_TRUE(s.GetContainsGuaranteedData());   // the count and the names must arrive

    // The same stream reads from its first written byte, decoding each field with the range it was
    // written with; the clamped -5 and 9 come back as 0 and 4.
    bool b = false;
    unsigned char byte = 0;
    EXPECT_TRUE(s.ReadRaw(&b));
    EXPECT_FALSE(s.ReadRaw(&b));
    EXPECT_TRUE(s.ReadRaw(&b));
    EXPECT_TRUE(s.ReadRaw(&byte));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(s.ReadIntAsBits(0, 4), 3);
    EXPECT_EQ(s.ReadIntAsBits(0, 4), 4);
    EXPECT_EQ(s.ReadIntAsBits(0, 4), 0);
    EXPECT_EQ(s.ReadIntAsBits(0, 255), 200);
    EXPECT_EQ(s.ReadIntAsBits(7, 7), 7);
    EXPECT_EQ(s.ReadIntAsBits(0, 4), 0);
    EXPECT_EQ(s.ReadIntAsBits(0, 4), 4);
    EXPECT_EQ(s.ReadAndTranslateListIndexBits(&list), 2u);
    EXPECT_EQ(s.ReadAndTranslateListIndexBits(&list), 2u);
    EXPECT_EQ(s.ReadAndTranslateListIndexBits(&list), 9u);
    EXPECT_TRUE(s.ReadRaw(&b));
    EXPECT_FALSE(s.BlockReady());
}

// Bits cost per value: the written length in bits of one ranged integer.
TEST(NetworkMessageStream, RangedIntegersTakeTheBitsOfTheirRange) {
    struct Case { int min, max; std::vector<int> values; std::vector<uint32_t> bits; };
    // Every case fits floor(log2 n) bits for middle values and one more at the ends, where n is
    // the number of values. For example, 0..9 gives 3 bits for 2..7 and 4 for 0, 1, 8 and 9, and a
    // power of two like 0..255 gives 8 to all. A one-value range costs nothing, even for the
    // out-of-range 9.
    const Case cases[] = {
        {0, 4,   {0, 1, 2, 3, 4},           {3, 2, 2, 2, 3}},
        {0, 9,   {0, 1, 2, 5, 7, 8, 9},     {4, 4, 3, 3, 3, 4, 4}},
        {0, 255, {0, 1, 128, 255},          {8, 8, 8, 8}},
        {0, 1,   {0, 1},                    {1, 1}},
        {-3, 3,  {-3, 0, 3},                {3, 2, 3}},
        {5, 5,   {5, 9},                    {0, 0}},
        {-2147483647 - 1, 2147483647, {-2147483647 - 1, 0, 2147483647}, {32, 32, 32}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.values.size(); ++i) {
            CNetworkMessageStream s;
            s.WriteIntAsBits(c.values[i], c.min, c.max);
            s.WriteBits(1, 1);               // a marker bit right after the value shows its length
            const std::vector<unsigned char> bytes = Bytes(s);
            uint32_t markerAt = 0;
            // The last set bit must be the marker, since nothing follows it; its index equals the
            // value's length in bits.
            for (uint32_t bit = 0; bit < bytes.size() * 8; ++bit)
                if (bytes[bit / 8] >> (bit % 8) & 1)
                    markerAt = bit;
            EXPECT_EQ(markerAt, c.bits[i]) << c.min << ".." << c.max << " value " << c.values[i];
            // The read gives the written value clamped to the range, as PinValue computes it here,
            // so 9 in 5..5 reads as 5.
            EXPECT_EQ(s.ReadIntAsBits(c.min, c.max), PinValue(c.values[i], c.min, c.max));
            EXPECT_EQ(s.ReadBits(1), 1u) << c.min << ".." << c.max << " value " << c.values[i];
        }
    }
}

TEST(NetworkMessageStream, EveryValueOfOddRangesComesBack) {
    // The ranges -10..max-10 hold 2 to 71 values. Each range also writes one value below it and
    // one above it, checking the clamp on both sides.
    for (int max = 1; max <= 70; ++max) {
        CNetworkMessageStream s;
        for (int v = -1; v <= max + 1; ++v)
            s.WriteIntAsBits(v - 10, -10, max - 10);
        for (int v = -1; v <= max + 1; ++v)
            ASSERT_EQ(s.ReadIntAsBits(-10, max - 10), PinValue(v, 0, max) - 10) << "max " << max;
    }
}

TEST(NetworkMessageStream, BitsPackLowFirstAcrossBytes) {
    CNetworkMessageStream s;
    s.WriteBits(0x5, 3);                    // 101
    // The low 5 bits of 0xABCDE, 11110, fill bits 3 to 7 of byte 0, giving 0xF5. The next 8 bits
    // give 0xE6, and the last 7 (0x55) share byte 2 with the first 1 of the next write, making
    // 0xD5.
    s.WriteBits(0xABCDE, 20);               // fills 5 bits, two whole bytes, then 7 bits
    s.WriteBits(0xFFFFFFFF, 32);
    s.WriteBits(0, 1);
    // The 32 ones fill three whole bytes and 7 bits of byte 6, whose top bit is the final 0, hence
    // 0x7F.
    EXPECT_EQ(Bytes(s), (std::vector<unsigned char>{0xF5, 0xE6, 0xD5, 0xFF, 0xFF, 0xFF, 0x7F}));
    EXPECT_EQ(s.ReadBits(3), 0x5u);
    EXPECT_EQ(s.ReadBits(20), 0xABCDEu);
    EXPECT_EQ(s.ReadBits(32), 0xFFFFFFFFu);
    EXPECT_EQ(s.ReadBits(1), 0u);
}

TEST(NetworkMessageStream, RawScalarsAreMachineOrderAndStartNewBytes) {
    CNetworkMessageStream s;
    const CRect rect(1, -2, 3, 4);
    const CFPoint fp(1.5f, -2.0f);
    const CPoint ip(7, -8);
    s.WriteRaw(true);
    // WriteRaw returns the byte offset where the value starts. After a single bit the short goes
    // to offset 1, with no alignment padding between raw values.
    EXPECT_EQ(s.WriteRaw((short)-2), 1u);
    EXPECT_EQ(s.WriteRaw((unsigned short)0x1234), 3u);
    EXPECT_EQ(s.WriteRaw(int(-1)), 5u);
    EXPECT_EQ(s.WriteRaw(0x89ABCDEFu), 9u);
    EXPECT_EQ(s.WriteRaw(1.0f), 13u);
    s.WriteRaw(2.0);
    s.WriteRaw(0x0102030405060708LL);
    // Offsets add up as 1+2+2+4+4+4+8+8 = 33 before the rect; the rect and the two points then
    // take the remaining 32 bytes, ending at 65.
    EXPECT_EQ(s.WriteRaw(&rect), 33u);
    s.WriteRaw(&fp);
    s.WriteRaw(&ip);
    EXPECT_EQ(s.GetNumBytesWriten(), 65u);
    const unsigned char* b = s.GetWriteBase();
    // Multi-byte values are stored low byte first on the machine these checks expect: 0x1234 sits
    // at offsets 3 and 4 as 34 12, and the long long's 0x08 comes first at 25.
    EXPECT_EQ(b[0], 0x01);
    EXPECT_EQ(b[3], 0x34);
    EXPECT_EQ(b[4], 0x12);
    EXPECT_EQ(b[9], 0xEF);
    EXPECT_EQ(b[12], 0x89);
    EXPECT_EQ(b[25], 0x08);

    bool flag;
    short sh;
    unsigned short us;
    int i;
    unsigned int u;
    float f;
    double d;
    long long ll;
    CRect r;
    CFPoint p;
    CPoint q;
    EXPECT_TRUE(s.ReadRaw(&flag));
    EXPECT_TRUE(s.ReadRaw(&sh) && s.ReadRaw(&us) && s.ReadRaw(&i) && s.ReadRaw(&u) && s.ReadRaw(&f));
    EXPECT_TRUE(s.ReadRaw(&d) && s.ReadRaw(&ll) && s.ReadRaw(&r) && s.ReadRaw(&p) && s.ReadRaw(&q));
    EXPECT_EQ(sh, -2);
    EXPECT_EQ(us, 0x1234);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(u, 0x89ABCDEFu);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(ll, 0x0102030405060708LL);
    EXPECT_EQ(r, rect);
    EXPECT_TRUE(p.x == 1.5f && p.y == -2.0f);
    EXPECT_TRUE(q.x == 7 && q.y == -8);
}

TEST(NetworkMessageStream, PointsTravelAsRoundedRangedIntegers) {
    CNetworkMessageStream s;
    const CFPoint a(2.5f, -2.5f);
    const CFPoint b(700.4f, 10.0f);
    // 2.5 and -2.5 round away from zero to 3 and -3, both well inside -10..10.
    s.WriteAsIntigerBits(&a, -10, 10, 0, 0);    // y uses the x range
    // 700.4 is clamped to 639, the top of 0..639, so it reads back as 639 rather than its written
    // value.
    s.WriteAsIntigerBits(&b, 0, 639, 0, 479);   // x clamped
    EXPECT_EQ(s.GetNumBytesWriten(), 4u);       // 4 + 4 + 10 + 9 bits
    CFPoint out;
    s.ReadAsIntigerBits(&out, -10, 10, 0, 0);
    EXPECT_TRUE(out.x == 3.0f && out.y == -3.0f);   // halves away from zero
    s.ReadAsIntigerBits(&out, 0, 639, 0, 479);
    EXPECT_TRUE(out.x == 639.0f && out.y == 10.0f);
}

TEST(NetworkMessageStream, StringsInBothWidths) {
    CNetworkMessageStream s;
    s.WriteString("abc");
    // A null pointer is written as an empty narrow string, one terminating byte.
    s.WriteString((const char*)nullptr);
    s.WriteString(CJString("plain"));
    // A character above 0xFF makes the string travel wide. It is sent as the marker FF FE, then
    // each 16-bit unit low byte first, then a 16-bit zero: 8 bytes starting at offset 11, after 4
    // + 1 + 6 narrow bytes.
    const unsigned short wide[] = {0x41, 0x263A, 0};
    s.WriteString(CJString(wide));
    const std::vector<unsigned char> bytes = Bytes(s);
    EXPECT_EQ(bytes.size(), 4u + 1 + 6 + 2 + 6);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 11, bytes.end()),
              (std::vector<unsigned char>{0xFF, 0xFE, 0x41, 0x00, 0x3A, 0x26, 0x00, 0x00}));

    EXPECT_STREQ(s.ReadStringInline(), "abc");
    // ReadStringA allocates the copy, and the caller frees it with delete[].
    char* copy = nullptr;
    EXPECT_TRUE(s.ReadStringA(&copy));
    EXPECT_STREQ(copy, "");
    delete[] copy;
    CJString text;
    EXPECT_TRUE(s.ReadStringJ(&text));
    EXPECT_EQ(text.Compare("plain"), 0);
    // The reader sees the marker and builds a Unicode CJString of length 2.
    EXPECT_TRUE(s.ReadStringJ(&text));
    EXPECT_TRUE(text.IsUnicode());
    EXPECT_EQ(text.GetLen(), 2u);
    EXPECT_EQ(text.GetCharacter(1), 0x263A);
    EXPECT_FALSE(s.BlockReady());
}

TEST(NetworkMessageStream, BufferGrowsByTheRequestOrByDoubling) {
    CNetworkMessageStream s;
    EXPECT_EQ(s.GetWriteBase(), nullptr);
    const unsigned char data[100] = {};
    // Capacity grows to the larger of the bytes now needed and twice the old capacity. That gives
    // 4, then 8 where both rules agree, 108 since 16 < 108, then 216 for the 109th byte.
    s.WriteRaw(data, 4);
    EXPECT_EQ(s.GetCapacity(), 4u);
    s.WriteRaw(data, 4);
    EXPECT_EQ(s.GetCapacity(), 8u);
    s.WriteRaw(data, 100);
    EXPECT_EQ(s.GetCapacity(), 108u);
    s.WriteRaw(data, 1);
    EXPECT_EQ(s.GetCapacity(), 216u);

    CNetworkMessageStream bits;
    // Each 8-bit write needs one more byte, so the same rule gives 1, 2, 4, then 8 at the fifth
    // byte and 16 at the ninth.
    const uint32_t expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (uint32_t capacity : expected) {
        bits.WriteBits(0xFF, 8);
        EXPECT_EQ(bits.GetCapacity(), capacity);
    }
}

TEST(NetworkMessageStream, PositionsPatchAndLockedSpace) {
    CNetworkMessageStream s;
    const uint32_t at = s.WriteRaw(0u);
    // LockBuffer reserves 3 bytes after the 4-byte int and hands back a pointer to fill them;
    // needing 7 bytes, the capacity doubles from 4 to 8.
    unsigned char* locked = s.LockBuffer(3);
    locked[0] = 'x';
    locked[1] = 'y';
    locked[2] = 0;
    // Patch overwrites bytes at an offset returned earlier, here the int at 0, and leaves the
    // count of written bytes at 7.
    s.Patch(0xDEADBEEFu, at);
    s.Patch(true, 4);                       // overwrites 'x'
    s.Patch(1u, 6);                         // past the written bytes: ignored
    s.WriteBlockBegin(&AlphaReader, CNetworkMessageStream::kDeliveryUnguaranteed);  // not registered: no header
    EXPECT_EQ(Bytes(s), (std::vector<unsigned char>{0xEF, 0xBE, 0xAD, 0xDE, 1, 'y', 0}));
    EXPECT_FALSE(s.GetContainsGuaranteedData());

    unsigned int u = 0;
    EXPECT_TRUE(s.ReadRaw(&u));
    EXPECT_EQ(u, 0xDEADBEEFu);
    // VirtualRead points at the next 2 bytes, offsets 4 and 5 after the 4-byte read, so view[1] is
    // 'y'.
    const unsigned char* view = s.VirtualRead(2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[1], 'y');
    s.ResetRead();
    // After ResetRead the position is 0 again; skipping 6 of the 7 bytes succeeds, and 2 more
    // would pass the end.
    EXPECT_TRUE(s.Skip(6));
    EXPECT_FALSE(s.Skip(2));
    s.MarkDataAsWritten();
    EXPECT_FALSE(s.BlockReady());
    s.Reset();
    EXPECT_EQ(s.GetNumBytesWriten(), 0u);
    EXPECT_EQ(s.GetCapacity(), 8u);         // the buffer is kept
}

TEST(NetworkMessageStream, GuaranteedDeliveryMethods) {
    // Delivery methods 0, 1 and 4 mark the stream guaranteed, while 2 and 3 do not. No reader is
    // registered, so no header is written and the flag comes from the method alone.
    const std::pair<uint32_t, bool> cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {4, true}};
    for (const auto& c : cases) {
        CNetworkMessageStream s;
        s.WriteBlockBegin(&AlphaReader, CNetworkMessageStream::CDeliveryMethod(c.first));
        EXPECT_EQ(s.GetContainsGuaranteedData(), c.second) << c.first;
    }
}

// --- Lists and blocks ------------------------------------------------------------

TEST(NetworkMessageStream, ListsCostTheirCountAndNamesOnce) {
    CNamesList one({"Only"});
    CNetworkMessageStream s;
    // A one-item list costs 4 count bytes, an index of 0 bits (0..0 has a single value) and the
    // name with its terminator: 9 bytes.
    s.WriteTranslatableListIndexBits(0, &one);
    EXPECT_EQ(Bytes(s), (std::vector<unsigned char>{1, 0, 0, 0, 'O', 'n', 'l', 'y', 0}));
    // Neither repeat adds a byte, since the list and its name are already announced and the index
    // needs no bits.
    s.WriteTranslatableListIndexBits(0, &one);
    s.WriteTranslatableListIndex((unsigned char)0, &one);
    EXPECT_EQ(s.GetNumBytesWriten(), 9u);   // nothing more

    s.ReInitRemapManager();                 // a new recording announces afresh
    s.WriteTranslatableListIndexBits(0, &one);
    // The second announcement costs the same 9 bytes, 18 in all.
    EXPECT_EQ(s.GetNumBytesWriten(), 18u);
}

TEST(NetworkMessageStream, WritersIndexIsFoundByNameInTheReadersList) {
    // Indices are translated through names. The writer's 2 is "Brick", which the reader finds as
    // "BRICK" at 5, so matching ignores case. "Gem" at 5 maps to 0, and reader-only items such as
    // "Extra" change nothing.
    CNamesList writerList({"Ball", "Bat", "Brick", "Bonus", "Wall", "Gem"});
    CNamesList readerList({"Gem", "Wall", "Bat", "Bonus", "Ball", "BRICK", "Extra"});
    CNetworkMessageStream writer;
    writer.WriteTranslatableListIndexBits(2, &writerList);
    writer.WriteTranslatableListIndexBits(5, &writerList);
    writer.WriteTranslatableListIndexBits(2, &writerList);

    CNetworkMessageStream reader;
    Load(&reader, Bytes(writer));
    EXPECT_EQ(reader.ReadAndTranslateListIndexBits(&readerList), 5u);
    // The unsigned short reader decodes the same bit form that the writer's Bits calls produced.
    unsigned short index = 0;
    EXPECT_TRUE(reader.ReadAndTranslateListIndex(&index, &readerList));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(reader.ReadAndTranslateListIndexBits(&readerList), 5u);
    EXPECT_FALSE(reader.BlockReady());
}

TEST(NetworkMessageStream, BlocksFindTheirReadersByName) {
    CNetworkMessageStream writer;
    // The writer's registration order, Beta then Alpha, need not match the reader's, because block
    // headers carry reader names that the reading side translates.
    writer.RegisterBlockReader(&BetaReader);
    writer.RegisterBlockReader(&AlphaReader);
    writer.WriteBlockBegin(&BetaReader, CNetworkMessageStream::kDeliveryUnguaranteed);
    writer.WriteRaw(true);
    EXPECT_TRUE(writer.GetContainsGuaranteedData());    // the reader list's count and a name went out
    writer.WriteBlockBegin(&AlphaReader, CNetworkMessageStream::kDeliveryGuaranteedEvent);
    writer.WriteIntAsBits(42, 0, 99);
    writer.WriteBlockBegin(&BetaReader, CNetworkMessageStream::kDeliveryUnguaranteed);
    writer.WriteRaw(false);

    CNetworkMessageStream reader;           // another order, and a reader the writer lacks
    // The mask pulls in all three test readers sorted by name, so Gamma sits at 2 though the
    // writer never sends it.
    reader.RegisterAllBlockReaders(kTestReaders);
    ASSERT_EQ(reader.GetNumBlockReaders(), 3u);
    EXPECT_STREQ(reader.GetBlockReaderList()->GetString(2), "!Test::Gamma");
    Load(&reader, Bytes(writer));
    g_Blocks.clear();
    // ReadNextBlock returns 1 for each block it hands to the named reader's function, which
    // consumes that block's payload; the loop ends when no bytes remain.
    while (reader.BlockReady())
        EXPECT_EQ(reader.ReadNextBlock(), 1);
    EXPECT_EQ(g_Blocks, (std::vector<std::string>{"beta 1", "alpha 42", "beta 0"}));
    // GetCurrentReader stays on the last dispatched reader.
    EXPECT_EQ(reader.GetCurrentReader(), &BetaReader);
}

TEST(NetworkMessageStream, RegisteringSortsByNameWithCaseAndFiltersByMask) {
    g_Resets = 0;
    CNetworkMessageStream s;
    // Names sort by byte value, so uppercase M and Z come before lowercase a; the reset callback
    // runs for each registered reader that has one, two here.
    s.RegisterAllBlockReaders(kSortReaders);
    ASSERT_EQ(s.GetNumBlockReaders(), 3u);
    EXPECT_STREQ(s.GetBlockReader(0)->GetName(), "!Sort::Middle");
    EXPECT_STREQ(s.GetBlockReader(1)->GetName(), "!Sort::Zeta");     // capitals sort first
    EXPECT_STREQ(s.GetBlockReader(2)->GetName(), "!Sort::alpha");
    EXPECT_EQ(g_Resets, 2);

    CNetworkMessageStream narrow;
    // Asking for kSortReaders | 1 leaves out the two readers declared with kSortReaders alone and
    // keeps SortUpper.
    narrow.RegisterAllBlockReaders(kSortReaders | 1);
    ASSERT_EQ(narrow.GetNumBlockReaders(), 1u);
    EXPECT_EQ(narrow.GetBlockReader(0), &SortUpper);
    EXPECT_EQ(narrow.GetBlockReaderList()->GetNumItems(), 1u);
    // The reader list holds only the registered names, so index 1 is past its end and gives
    // nullptr.
    EXPECT_EQ(narrow.GetBlockReaderList()->GetString(1), nullptr);
}

// --- Damaged and short input ------------------------------------------------------

TEST(NetworkMessageStream, ShortReadsFailWithoutMoving) {
    CNetworkMessageStream s;
    s.WriteRaw((unsigned short)0x0102);
    s.WriteRaw((unsigned char)'a');         // an unterminated string
    unsigned int u = 7;
    // A 4-byte read with only 3 bytes left fails, leaves the target untouched and keeps the read
    // position at 0.
    EXPECT_FALSE(s.ReadRaw(&u));
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(s.VirtualRead(4), nullptr);
    EXPECT_FALSE(s.Skip(4));
    EXPECT_EQ(s.GetReadPosition(), 0u);
    EXPECT_TRUE(s.Skip(2));
    // With the 'a' unterminated, the inline read yields an empty string and the copying reads
    // fail; none of them moves the position from 2.
    EXPECT_STREQ(s.ReadStringInline(), "");
    char* copy = nullptr;
    EXPECT_FALSE(s.ReadStringA(&copy));
    delete[] copy;
    CJString text("old");
    EXPECT_FALSE(s.ReadStringJ(&text));
    EXPECT_EQ(s.GetReadPosition(), 2u);

    CNetworkMessageStream wide;             // a 16-bit string without its end
    // FF FE announces a wide string, but after 'A' only one byte of the next unit remains and no
    // zero unit; the failed read rewinds to before the marker.
    const unsigned char unterminated[] = {0xFF, 0xFE, 0x41, 0x00, 0x42};
    wide.FillBuffer(unterminated, sizeof unterminated);
    EXPECT_FALSE(wide.ReadStringJ(&text));
    EXPECT_EQ(wide.GetReadPosition(), 0u);
}

TEST(NetworkMessageStream, BitsPastTheEndReadAsCF) {
    CNetworkMessageStream s;
    s.WriteBits(0x3, 2);
    EXPECT_EQ(s.ReadBits(2), 0x3u);
    EXPECT_EQ(s.ReadBits(6), 0u);           // the unused bits of the last byte
    // Beyond the buffer each byte reads as 0xCF, low nibble first in 4-bit reads, so 16 bits give
    // 0xCFCF, then F and C.
    EXPECT_EQ(s.ReadBits(16), 0xCFCFu);
    EXPECT_EQ(s.ReadBits(4), 0xFu);
    EXPECT_EQ(s.ReadBits(4), 0xCu);
    // Bit reads past the end still return values, but a raw read there fails and BlockReady stays
    // false.
    EXPECT_FALSE(s.BlockReady());
    unsigned char byte;
    EXPECT_FALSE(s.ReadRaw(&byte));
}

// Every cut of a written stream reads back without leaving its bytes.
TEST(NetworkMessageStream, TruncatedStreamsNeverReadOutsideTheirBytes) {
    CNetworkMessageStream full;
    full.WriteRaw(true);
    full.WriteIntAsBits(1000, 0, 5000);
    full.WriteString("name");
    full.WriteRaw(3.5f);
    const CRect rect(1, 2, 3, 4);
    full.WriteRaw(&rect);
    full.WriteString(CJString((const unsigned short*)u"wide"));
    const std::vector<unsigned char> bytes = Bytes(full);
    // Each prefix of the bytes, from none to all, is loaded into a stream whose buffer ends
    // exactly there, so the address sanitizer catches any read beyond the cut.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        CNetworkMessageStream s;
        Load(&s, std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut));
        bool b;
        float f = 0;
        CRect r;
        CJString text;
        s.ReadRaw(&b);
        s.ReadIntAsBits(0, 5000);
        s.ReadStringInline();
        s.ReadRaw(&f);
        s.ReadRaw(&r);
        const bool whole = s.ReadStringJ(&text);
        // The bool and 1000 in 0..5000 take 13 or 14 bits, inside the first two bytes. From a cut
        // of 2 the bit reads stay in the buffer, and the read position must not pass the byte
        // count.
        if (cut >= 2) {                     // the bits are there; later reads fail in place
            EXPECT_LE(s.GetReadPosition(), s.GetNumBytesWriten());
        }
        if (cut == bytes.size()) {
            EXPECT_TRUE(whole && text.IsUnicode() && text.GetLen() == 4);
            EXPECT_TRUE(f == 3.5f && r == rect);
        }
    }
}

// Writes the bytes of a first reference into a one-name list: count 1, the index in 0 bits, then
// the name. A block header takes this same shape, so a test can feed a reader any name.
std::vector<unsigned char> BlockHeaderFor(const char* name) {
    CNamesList readers({name});
    CNetworkMessageStream s;
    s.WriteTranslatableListIndexBits(0, &readers);
    return Bytes(s);
}

TEST(NetworkMessageStreamDeathTest, UnknownBlockNameIsFatal) {
    CNetworkMessageStream reader;
    reader.RegisterBlockReader(&AlphaReader);
    Load(&reader, BlockHeaderFor("!Other::Version"));
    // The report quotes the received name and gives "(NULL)" as the handler, since no block has
    // been read yet.
    EXPECT_EXIT(reader.ReadNextBlock(), testing::ExitedWithCode(255),
                "Missing network message handler \\.\\.\\. Encountered fatal error while trying to process a message "
                "from a networked computer\\.  A message of type \"!Other::Version\" was received but no handler for "
                "such a message could be found\\.  This usually means you do not have the same version of the game as "
                "the other networked computer\\.  But this could also mean there is an error in the \"\\(NULL\\)\" "
                "message handler code\\.\r\n\r\nThis error could also be caused by a disruption in the network link\\.");
}

TEST(NetworkMessageStreamDeathTest, MalformedBlockHeadersAreFatal) {
    const char* improper = "Improperly formatted network message \\.\\.\\. Encountered fatal error while trying to "
                           "process a message from a networked computer\\.  Received an improperly formatted message of "
                           "type \"\\(NULL\\)\"  This usually means there is a bug in the code that generates and/or "
                           "handles message of that type\\.\r\n\r\nThis error could also be caused by a disruption";
    // Each header is damaged in a single way, and every one gives the same improper-format report.
    const std::vector<std::vector<unsigned char>> cases = {
        BlockHeaderFor("X"),                        // too short for a name
        BlockHeaderFor("!Bad\tName"),               // a control character
        {0x01, 0x00},                               // the count cut short
        {0x01, 0x00, 0x00, 0x00, '!', 'T'},         // the name cut short
        {0x00, 0x00, 0x00, 0x00},                   // an empty list has no index to send
        {0x51, 0xC3, 0x00, 0x00},                   // 50001 readers
    };
    for (const auto& bytes : cases) {
        CNetworkMessageStream reader;
        reader.RegisterBlockReader(&AlphaReader);
        Load(&reader, bytes);
        EXPECT_EXIT(reader.ReadNextBlock(), testing::ExitedWithCode(255), improper);
    }

    // After a block was read, reports name its reader.
    CNetworkMessageStream writer;
    writer.RegisterBlockReader(&GammaReader);
    writer.RegisterBlockReader(&AlphaReader);
    // Both blocks are empty, so the second header directly follows the first. The reader knows
    // only Gamma, so the first block reads, and the second, naming Alpha, cannot be translated.
    writer.WriteBlockBegin(&GammaReader, CNetworkMessageStream::kDeliveryGuaranteed);
    writer.WriteBlockBegin(&AlphaReader, CNetworkMessageStream::kDeliveryGuaranteed);
    CNetworkMessageStream reader;
    reader.RegisterBlockReader(&GammaReader);
    Load(&reader, Bytes(writer));
    EXPECT_EQ(reader.ReadNextBlock(), 1);
    EXPECT_EXIT(reader.ReadNextBlock(), testing::ExitedWithCode(255), "Missing network message handler .*\"!Test::Gamma\" message handler");
}

TEST(NetworkMessageStreamDeathTest, DamagedListHeadersAndMissingItemsAreFatal) {
    CNamesList list({"Red", "Green"});
    {
        CNetworkMessageStream s;
        Load(&s, {0x51, 0xC3, 0x00, 0x00});         // 50001 items
        // A rejected count ends in the not-found report with an empty name.
        EXPECT_EXIT(s.ReadAndTranslateListIndexBits(&list), testing::ExitedWithCode(255),
                    "Fatal Not Found Error .*looking for is \"\".*referenced by \"Networked Computer \\(NULL\\)\"");
    }
    {
        CNetworkMessageStream s;
        // Count 2, then index 1 of 0..1 in a single bit (byte 0x01), then the name "Blue", which
        // the reader's list lacks.
        Load(&s, {0x02, 0x00, 0x00, 0x00, 0x01, 'B', 'l', 'u', 'e', 0x00});
        EXPECT_EXIT(s.ReadAndTranslateListIndexBits(&list), testing::ExitedWithCode(255),
                    "Fatal Not Found Error .*looking for is \"Blue\"");
    }
}

TEST(NetworkMessageStreamDeathTest, WideStringWhereNarrowExpectedIsFatal) {
    CNetworkMessageStream s;
    const unsigned short wide[] = {0x263A, 0};
    s.WriteString(CJString(wide));
    // ReadStringInline accepts only narrow strings; meeting the wide marker is fatal as a
    // programming error.
    EXPECT_EXIT(s.ReadStringInline(), testing::ExitedWithCode(255),
                "Programming BUG \\.\\.\\. Error 368:  A UNICODE string was found where the code was expecting an "
                "ASCII string\\. This is a bug in ht e programming\\.");
}

TEST(NetworkMessageStreamDeathTest, IndexPastTheListIsAProgrammingError) {
    CNamesList list({"A", "B"});
    CNetworkMessageStream s;
    // Index 2 in a two-item list is out of range on the writing side and ends the program.
    EXPECT_EXIT(s.WriteTranslatableListIndexBits(2, &list), testing::ExitedWithCode(255), "Programming BUG");
}

} // namespace

// --- Files -----------------------------------------------------------------------

namespace {

// The fixture supplies the temporary-folder helpers WriteBytes, ReadBytes and OnDisk used below.
class CNetworkMessageStreamFiles : public TempFolderTest {};

TEST_F(CNetworkMessageStreamFiles, FilesTravelWithTheirLength) {
    // The content holds a zero byte, so the file travels by its length rather than as a terminated
    // string.
    WriteBytes("level.txt", std::string("brick\0wall", 10));
    CNetworkMessageStream s;
    s.WriteFileToStream("level.txt", kFileNativePath);
    // A missing file is written as a length of 0 with no content: 4 bytes.
    s.WriteFileToStream("missing.txt", kFileNativePath);
    EXPECT_EQ(s.GetNumBytesWriten(), 4u + 10 + 4);
    // The 4-byte length comes first, low byte first, so byte 0 is 10.
    EXPECT_EQ(s.GetWriteBase()[0], 10);

    EXPECT_TRUE(s.ReadFileFromStream("copy.txt", kFileNativePath));
    EXPECT_EQ(ReadBytes("copy.txt"), std::string("brick\0wall", 10));
    EXPECT_TRUE(s.ReadFileFromStream("none.txt", kFileNativePath));
    EXPECT_FALSE(OnDisk("none.txt"));           // a length of 0 makes no file
    EXPECT_FALSE(s.BlockReady());

    CNetworkMessageStream cut;                  // the bytes end before the file does
    // These 9 bytes keep the length of 10 but only 5 content bytes, so the read fails, creates no
    // file and rewinds to 0.
    Load(&cut, std::vector<unsigned char>(s.GetWriteBase(), s.GetWriteBase() + 9));
    EXPECT_FALSE(cut.ReadFileFromStream("cut.txt", kFileNativePath));
    EXPECT_FALSE(OnDisk("cut.txt"));
    EXPECT_EQ(cut.GetReadPosition(), 0u);
}

} // namespace

// A stream set to refuse quietly answers the same damage with its refusal, and
// reads no further block once refused.
TEST(NetworkMessageStream, AQuietStreamRefusesWhatIsFatalOtherwise) {
    CNamesList list({"Red", "Green"});
    // Each of these damaged headers ends the program on a normal stream, as the death tests above
    // show.
    const std::vector<std::vector<unsigned char>> blocks = {
        BlockHeaderFor("!Other::Version"),          // no such reader
        BlockHeaderFor("X"),                        // too short for a name
        {0x01, 0x00},                               // the count cut short
        {0x51, 0xC3, 0x00, 0x00},                   // 50001 readers
    };
    for (const auto& bytes : blocks) {
        CNetworkMessageStream reader;
        reader.RegisterBlockReader(&AlphaReader);
        reader.SetRefuseQuietly(true);
        Load(&reader, bytes);
        // ReadNextBlock returns 0 both for the damaged header and on the next call, and IsRefused
        // tells a refusal from an empty stream.
        EXPECT_EQ(reader.ReadNextBlock(), 0);
        EXPECT_TRUE(reader.IsRefused());
        EXPECT_EQ(reader.ReadNextBlock(), 0);
    }
    CNetworkMessageStream items;
    items.SetRefuseQuietly(true);
    Load(&items, {0x02, 0x00, 0x00, 0x00, 0x01, 'B', 'l', 'u', 'e', 0x00});
    // The result 0 is also the valid index of "Red", so only IsRefused tells the refusal apart.
    EXPECT_EQ(items.ReadAndTranslateListIndexBits(&list), 0u);
    EXPECT_TRUE(items.IsRefused());
    items.SetRefuseQuietly(false);                  // a new start forgets the refusal
    EXPECT_FALSE(items.IsRefused());
}

// The writer leaves a partly filled byte's high bits 0. A quiet stream refuses
// set bits there, before a raw read and at the next block, since they mean a
// field was read narrower than it was written; a stream of the game's own
// making reads them without a word.
TEST(NetworkMessageStream, AQuietStreamRefusesSetBitsWhereTheWriterPads) {
    // 12 is 1100, and read in 3 bits it gives 100, leaving the written 1 at bit 3 in the skipped
    // padding, so a quiet stream refuses. 4 is 0100 and leaves a 0 there, while 255 fills its byte
    // and leaves no padding.
    const struct {
        const char* name;
        uint32_t    value, writtenBits, readBits;
        bool        refused;
    } cases[] = {
        {"as written",              12, 4, 4, false},
        {"narrower, padding set",   12, 4, 3, true},
        {"narrower, padding clear",  4, 4, 3, false},
        {"the whole byte",         255, 8, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CNetworkMessageStream writer;
        // The raw write that follows starts a new byte, so the bits after writtenBits in byte 0
        // are padding.
        writer.WriteBits(c.value, c.writtenBits);
        writer.WriteRaw(7u);
        // Each case runs on both a quiet stream and a normal one, so the same bytes show the
        // normal stream staying silent.
        for (bool quiet : {true, false}) {
            CNetworkMessageStream reader;
            reader.SetRefuseQuietly(quiet);
            Load(&reader, std::vector<unsigned char>(writer.GetWriteBase(),
                                                     writer.GetWriteBase() + writer.GetNumBytesWriten()));
            // The read yields the low readBits bits of the value; for example, 12 & 7 = 4.
            EXPECT_EQ(reader.ReadBits(c.readBits), c.value & ((1u << c.readBits) - 1u));
            uint32_t raw = 0;
            // The raw read succeeds in every case, refused or not, and returns the 7; the refusal
            // shows only in IsRefused.
            EXPECT_TRUE(reader.ReadRaw(&raw));
            EXPECT_EQ(raw, 7u);
            EXPECT_EQ(reader.IsRefused(), quiet && c.refused);
        }
    }
}
