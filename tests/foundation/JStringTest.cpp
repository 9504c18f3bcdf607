/*
 * Tests CJString's storage and its text operations. Copies share one reference-counted block until
 * one writes, and every empty string shares a global empty block. Storage moves between 8-bit and
 * 16-bit units depending on the characters held. Other tests cover appending, path building, UTF-8
 * and hex conversion, searching, replacing, trimming, comparing and printf-style formatting. Units
 * reads a string of either width unit by unit, Text narrows it for comparison with literals, and
 * Wide builds 16-bit strings from unit lists, so each case can run against both widths. Sharing is
 * checked through the block pointer, UsesSameBufferAs and m_References, and several tests pass a
 * string its own buffer to check aliasing.
 */
#include "foundation/JString.h"

#include "foundation/MemoryPool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A 16-bit string from its units.
CJString Wide(std::initializer_list<unsigned short> units) {
    std::vector<unsigned short> v(units);
    // The unsigned short* constructor takes a zero-terminated array, as the terminated arrays
    // elsewhere in these tests show, so the end marker is added here.
    v.push_back(0);
    return CJString(v.data());
}

// The characters of a string of either width, by value.
std::vector<unsigned short> Units(const CJString& s) {
    std::vector<unsigned short> v;
    for (uint32_t i = 0; i < s.GetLen(); ++i)
        v.push_back(s[i]);
    return v;
}

std::string Text(const CJString& s) {
    std::string t;
    for (unsigned short u : Units(s))
        t += u > 255 ? '?' : char(u);
    return t;
}

// The count in the block: every CJString holding that block adds one.
uint32_t Refs(const CJString& s) { return s.GetData()->m_References; }

// ---------------------------------------------------------------- blocks and sharing

TEST(JString, CopiesShareUntilOneChanges) {
    CJString a("hello");
    CJString b(a);
    CJString c;
    c = b;
    EXPECT_TRUE(a.UsesSameBufferAs(b));
    EXPECT_TRUE(a.UsesSameBufferAs(c));
    // a, b and c all hold the one block, so the count is 3.
    EXPECT_EQ(Refs(a), 3u);

    // b writes and moves to its own block, leaving a and c sharing, with a count of 2.
    b += " world";
    EXPECT_FALSE(a.UsesSameBufferAs(b));
    EXPECT_EQ(Text(a), "hello");
    EXPECT_EQ(Text(b), "hello world");
    EXPECT_EQ(Refs(a), 2u);
    EXPECT_TRUE(b.DebugIsUnique());

    // Every way of writing unshares first.
    struct Writer { const char* name; void (*write)(CJString&); };
    // Each writer changes a fresh copy of a through a different member. The loop then checks that
    // the copy left a's block and that a still reads "hello".
    const Writer writers[] = {
        {"SetCharacter", [](CJString& s) { s.SetCharacter(0, 'J'); }},
        {"GetBuffer", [](CJString& s) { s.GetBuffer(0)[0] = 'J'; s.ReleaseBuffer(); }},
        {"ToUpper", [](CJString& s) { s.ToUpper(); }},
        {"RTrim", [](CJString& s) { s += "  "; s.RTrim(); s.SetCharacter(0, 'J'); }},
        {"ReplaceChar", [](CJString& s) { s.ReplaceChar('h', 'J'); }},
        {"StripSufix", [](CJString& s) { s.StripSufixIfPresent("LO"); }},
        {"Format", [](CJString& s) { s.Format("J%d", 1); }},
        {"GetBufferDiscardOldData", [](CJString& s) { std::snprintf(s.GetBufferDiscardOldData(8), 9, "J"); }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        CJString copy(a);
        w.write(copy);
        EXPECT_FALSE(copy.UsesSameBufferAs(a));
        EXPECT_EQ(Text(a), "hello");
        EXPECT_NE(Text(copy), "hello");
    }

    // A trim of a shared string leaves the other holder's text alone; one alone trims in place.
    CJString spaced(" \t spaced"), other(spaced);
    other.LTrim();
    EXPECT_EQ(Text(spaced), " \t spaced");
    EXPECT_EQ(Text(other), "spaced");
    spaced.LTrim();
    EXPECT_EQ(Text(spaced), "spaced");
    EXPECT_TRUE(spaced.DebugIsUnique());
    // Each copy made in the writer loop gave up its reference when it went out of scope, so a is
    // back to 2.
    EXPECT_EQ(Refs(a), 2u);
}

TEST(JString, UniqueStringWritesInPlace) {
    CJString s("abc");
    // Expand sets the capacity to 20, and every later write fits, so the block pointer must stay
    // the same.
    s.Expand(20);
    const CJStringData* block = s.GetData();
    EXPECT_EQ(block->m_Capacity, 20u);
    s += "def";
    s.SetCharacter(0, 'X');
    s.Set("short");
    EXPECT_EQ(s.GetData(), block);
    EXPECT_EQ(Text(s), "short");
    // 20 bytes of capacity less the 5 of "short" leaves 15.
    EXPECT_EQ(s.GetAvailableSpaceLeftInBuffer(), 15u);
    EXPECT_TRUE(s.DebugHasExtraAllocatedMemory());
    s.Compact();
    // Compact shrinks the capacity to the length, 5.
    EXPECT_EQ(s.GetData()->m_Capacity, 5u);
    EXPECT_FALSE(s.DebugHasExtraAllocatedMemory());
}

TEST(JString, EmptyStringsShareTheGlobalBlock) {
    CJStringData* empty = CJString::GetGlobalEmptyString();
    // Other strings may already hold the empty block, so the count is measured from here: the five
    // strings below add exactly 5.
    const uint32_t before = empty->m_References;
    CJString a;
    CJString b(static_cast<const char*>(nullptr));
    CJString c("", 0);
    CJString d("x");
    d.Empty();
    // A null pointer, a zero length from any text, and Empty() all end on the global empty block.
    CJString e("abc", 0);
    for (const CJString* s : {&a, &b, &c, &d, &e}) {
        EXPECT_EQ(s->GetData(), empty);
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_EQ(s->GetLen(), 0u);
    }
    EXPECT_EQ(empty->m_References, before + 5);
    // The shared block has no room, so any write must first take a block of its own.
    EXPECT_EQ(empty->m_Capacity, 0u);
    // Reading past the end of an empty string gives 0.
    EXPECT_EQ(a.GetCharacter(3), 0);

    // Writing into an empty string never writes into the shared block.
    a.GetBuffer(4)[0] = 'z';
    // GetBuffer(4) on the empty string gives a new block, and ReleaseBuffer(1) sets the length to
    // the one character written.
    a.ReleaseBuffer(1);
    EXPECT_NE(a.GetData(), empty);
    EXPECT_EQ(Text(a), "z");
    EXPECT_STREQ(b.GetCharPtr(), "");
}

TEST(JString, RawMemoryHacksBalanceWithoutFreeingTheEmptyBlock) {
    // The storage is raw bytes with no constructor run. InitHack makes it an empty string and
    // FreeHack gives its text back. The second FreeHack finds the global empty block, and a later
    // string still builds normally.
    alignas(CJString) unsigned char raw[sizeof(CJString)];
    CJString* s = reinterpret_cast<CJString*>(raw);
    s->InitHack();
    EXPECT_TRUE(s->IsEmpty());
    *s = "text";
    EXPECT_EQ(Text(*s), "text");
    s->FreeHack();
    EXPECT_EQ(s->GetData(), CJString::GetGlobalEmptyString());
    s->FreeHack();                          // already empty: nothing released
    CJString after("still fine");
    EXPECT_EQ(Text(after), "still fine");
}

TEST(JString, ConstructorsCopyAsCStringsDo) {
    // The length stops at the embedded zero, as strlen would, while the capacity keeps the 5 bytes
    // asked for.
    CJString limited("ab\0cd", 5);
    EXPECT_EQ(limited.GetLen(), 2u);
    EXPECT_EQ(limited.GetData()->m_Capacity, 5u);
    // Takes the first 2 characters of "abc" and then 3 of "xyz".
    CJString joined("abc", 2, "xyz", 3);
    EXPECT_EQ(Text(joined), "abxyz");
    CJString dashes('-', 3);
    EXPECT_EQ(Text(dashes), "---");
    EXPECT_FALSE(dashes.IsUnicode());
    // Repeating a character above 255 makes the string 16-bit.
    CJString smiles(0x263A, 2);
    EXPECT_TRUE(smiles.IsUnicode());
    EXPECT_EQ(Units(smiles), (std::vector<unsigned short>{0x263A, 0x263A}));
    const unsigned short low[] = {'a', 'b', 0};
    CJString wideLow(low);
    EXPECT_TRUE(wideLow.IsUnicode());       // 16-bit even with every unit below 256
    EXPECT_EQ(Text(wideLow), "ab");
    CJString wideOne(low, 1);
    EXPECT_EQ(Text(wideOne), "a");
}

// ---------------------------------------------------------------- width

TEST(JString, CharactersAbove255SwitchToSixteenBitAndBack) {
    CJString s("ab");
    // Appending a unit above 255 moves the whole text to 16 bits: 3 units take 6 bytes, or 8 with
    // the 2-byte terminator.
    s += static_cast<unsigned short>(0x263A);
    EXPECT_TRUE(s.IsUnicode());
    EXPECT_EQ(s.GetLen(), 3u);
    EXPECT_EQ(s.GetLengthInBytes(), 6u);
    EXPECT_EQ(s.GetSizeInBytes(), 8u);
    EXPECT_EQ(s.GetData()->m_Capacity, 7u);     // 2n + 1 for n units
    EXPECT_EQ(Units(s), (std::vector<unsigned short>{'a', 'b', 0x263A}));
    EXPECT_FALSE(s.GetContainsOnlyAsciiCharacters());
    // A character at or past the end reads as 0 in either width.
    const CJString narrow("ab\xE9");
    const CJString* texts[] = {&s, &narrow};
    for (const CJString* t : texts) {
        EXPECT_EQ(t->GetCharElse0(0), 'a');
        // A byte above 127 in the 8-bit text reads back as 0xE9, not as a negative value.
        EXPECT_EQ(t->GetCharElse0(2), t == &s ? 0x263A : 0xE9);
        EXPECT_EQ(t->GetCharElse0(3), 0);
        EXPECT_EQ(t->GetCharElse0(40), 0);
    }
    EXPECT_EQ(CJString().GetCharElse0(0), 0);

    // 8-bit text added to a 16-bit string is widened.
    s += "c\xE9";
    // The formatted digits are widened too, ending as the unit '7'.
    s.AppendFormat("%d", 7);
    EXPECT_EQ(Units(s), (std::vector<unsigned short>{'a', 'b', 0x263A, 'c', 0xE9, '7'}));

    CJString ascii(s);
    ascii.ConvertToASCII();
    EXPECT_FALSE(ascii.IsUnicode());
    // The unit above 255 becomes '*', and 0xE9 stays as a byte. The literal is split because
    // "\xE97" would read as one hex escape.
    EXPECT_STREQ(ascii.GetCharPtr(), "ab*c\xE9" "7");
    EXPECT_TRUE(s.IsUnicode());             // the copy converted, not the original

    CJString truncated(s);
    // TruncateToASCII keeps each unit's low byte, so 0x263A becomes 0x3A.
    truncated.TruncateToASCII();
    EXPECT_EQ(static_cast<unsigned char>(truncated.GetChar(2)), 0x3A);

    // Removing the wide character keeps 16-bit; replacing the whole text does not.
    s.RemovePartOfString(2, 1);
    EXPECT_TRUE(s.IsUnicode());
    EXPECT_TRUE(s.GetContainsOnlyAsciiCharacters());
    // Assigning 8-bit text replaces the whole string and returns it to 8-bit storage.
    s = "plain";
    EXPECT_FALSE(s.IsUnicode());
    EXPECT_EQ(Text(s), "plain");
}

TEST(JString, WideningOperations) {
    CJString set("xyz");
    // Setting one character above 255 widens the whole string.
    set.SetCharacter(1, 0x4E2D);
    EXPECT_TRUE(set.IsUnicode());
    EXPECT_EQ(Units(set), (std::vector<unsigned short>{'x', 0x4E2D, 'z'}));

    CJString narrow("ab");
    narrow.Concatenate(Wide({'c', 'd'}));
    EXPECT_TRUE(narrow.IsUnicode());        // a 16-bit other widens this string

    CJString units("ab");
    const unsigned short lowUnits[] = {'c', 0xFF};
    // Units that are all below 256 go in as bytes, so 0xFF lands at index 3 of an 8-bit string.
    units.Concatenate(lowUnits, 2);
    EXPECT_FALSE(units.IsUnicode());        // units below 256 go in as bytes
    EXPECT_EQ(static_cast<unsigned char>(units.GetChar(3)), 0xFF);

    CJString widened("a\xE9");
    widened.ConvertToUnicode();
    EXPECT_EQ(Units(widened), (std::vector<unsigned short>{'a', 0xE9}));

    CJString filled;
    // GetUnicodeBuffer gives 16-bit room for 3 units on an empty string, and ReleaseBuffer(2) sets
    // the length in units.
    unsigned short* out = filled.GetUnicodeBuffer(3);
    out[0] = 0x4E2D;
    out[1] = 'q';
    filled.ReleaseBuffer(2);
    EXPECT_TRUE(filled.IsUnicode());
    EXPECT_EQ(Units(filled), (std::vector<unsigned short>{0x4E2D, 'q'}));
}

TEST(JString, UnicodeHexRoundTrip) {
    // Text whose units are all below 256 encodes as plain 8-bit text without the wrapper, whatever
    // its width.
    EXPECT_STREQ(Wide({'a', 'b'}).EncodeUnicodeAsHex().GetCharPtr(), "ab");
    EXPECT_FALSE(Wide({'a', 'b'}).EncodeUnicodeAsHex().IsUnicode());
    EXPECT_STREQ(CJString("plain").EncodeUnicodeAsHex().GetCharPtr(), "plain");

    const CJString text = Wide({0x0041, 0x4E2D});
    const CJString hex = text.EncodeUnicodeAsHex();
    EXPECT_FALSE(hex.IsUnicode());
    // Each unit becomes four hex digits, so 0x0041 gives "0041".
    EXPECT_STREQ(hex.GetCharPtr(), "UNICODE-HEX<00414E2D>");   // most significant byte first

    const CJString samples[] = {
        Wide({0x0041, 0x4E2D}),
        Wide({0x0100, 0x00FF, 0xFFFF, 0x0001, 0x263A}),
        Wide({0xD83D, 0xDE00, ' ', 0x20AC}),   // a surrogate pair travels unit by unit
    };
    // Each sample must survive encoding and decoding unit for unit and come back 16-bit.
    for (const CJString& sample : samples) {
        CJString decoded = sample.EncodeUnicodeAsHex();
        decoded.DecodeHexUnicode();
        EXPECT_TRUE(decoded.IsUnicode());
        EXPECT_EQ(Units(decoded), Units(sample));
    }

    // A wrapper inside other text is decoded in place, and the text around it is kept.
    CJString embedded("xUNICODE-HEX<0041>y");
    embedded.DecodeHexUnicode();
    EXPECT_TRUE(embedded.IsUnicode());
    EXPECT_EQ(Text(embedded), "xAy");

    // Lower-case hex digits are read too, and each wrapper in the text is decoded.
    CJString twice("UNICODE-HEX<4E2D>-UNICODE-HEX<263a>");
    twice.DecodeHexUnicode();
    EXPECT_EQ(Units(twice), (std::vector<unsigned short>{0x4E2D, '-', 0x263A}));

    // Without the closing '>' nothing is decoded, and the string stays 8-bit.
    CJString open("UNICODE-HEX<0041");
    open.DecodeHexUnicode();
    EXPECT_FALSE(open.IsUnicode());
    EXPECT_EQ(Text(open), "UNICODE-HEX<0041");
}

TEST(JString, BinaryHex) {
    const unsigned char bytes[] = {0x0A, 0xFF, 0x00};
    CJString s = Wide({0x263A});
    // The old 16-bit text is replaced by two upper-case hex digits per byte, in 8 bits.
    // HexStringToBin reads 3 bytes back over the 1s.
    s.BinToHexString(bytes, 3);
    EXPECT_FALSE(s.IsUnicode());
    EXPECT_EQ(Text(s), "0AFF00");
    unsigned char back[3] = {1, 1, 1};
    s.HexStringToBin(back, 3);
    EXPECT_EQ(std::vector<unsigned char>(back, back + 3), std::vector<unsigned char>(bytes, bytes + 3));
}

// ---------------------------------------------------------------- concatenation and aliasing

TEST(JString, AppendingItsOwnText) {
    CJString s("abc");
    s += s;
    EXPECT_EQ(Text(s), "abcabc");
    s.Expand(100);                          // unique with room: growing must not read freed text
    // Appends the last 3 characters of its own buffer, "abc", to give "abcabcabc".
    s.Concatenate(s.GetCharPtr() + 3);
    EXPECT_EQ(Text(s), "abcabcabc");
    CJString t("xy");
    // Appends the first 2 characters of its own text.
    t.Concatenate(t.GetCharPtr(), 2);
    EXPECT_EQ(Text(t), "xyxy");
    // Adds "/" and then the folder's own old text.
    t.AppendFileToFolder(t.GetCharPtr());
    EXPECT_EQ(Text(t), "xyxy/xyxy");
    CJString f("%s-%s");
    // The format string is the string's own text, and it must still read as "%s-%s" while the
    // result is built.
    f.Format(f.GetCharPtr(), "a", "b");
    EXPECT_EQ(Text(f), "a-b");
    CJString g("pre");
    g.Format("%s/%s", g.GetCharPtr(), g.GetCharPtr());
    EXPECT_EQ(Text(g), "pre/pre");
    // Appends "+" and then the whole current text, "pre/pre", read from its own buffer.
    g.AppendFormat("+%s", g.GetCharPtr());
    EXPECT_EQ(Text(g), "pre/pre+pre/pre");
}

TEST(JString, ConcatenationForms) {
    CJString s;
    // The first 3 of "abcdef" go in and null adds nothing. ('!', 2) adds two of the character, and
    // (CJString, 2) adds the first 2 of "xyz".
    s.Concatenate("abcdef", 3);
    s.Concatenate(static_cast<const char*>(nullptr));
    s += 'd';
    s.Concatenate('!', 2);
    s.Concatenate(CJString("xyz"), 2);
    s << "-" << CJString("e");
    EXPECT_EQ(Text(s), "abcd!!xy-e");
    s.Insert("<>", 2);
    EXPECT_EQ(Text(s), "ab<>cd!!xy-e");
    // Inserting a character above 255 at the front widens the string, and the 8-bit text after it
    // is kept.
    s.InsertCharacter(0, 0x263A);
    EXPECT_TRUE(s.IsUnicode());
    EXPECT_EQ(s[0], 0x263A);
    // An index past the end appends, so the text ends "-eend".
    s.InsertString(100, CJString("end"));
    EXPECT_EQ(Text(s.Right(5)), "-eend");

    CJString list;
    // A separator goes in only between two non-empty items: the first item has none, and null or
    // "" adds neither text nor separator.
    list.AppendStringWithSeparatorIfNeeded(", ", "a");
    list.AppendStringWithSeparatorIfNeeded(", ", static_cast<const char*>(nullptr));
    list.AppendStringWithSeparatorIfNeeded(", ", CJString("b"));
    list.AppendStringWithSeparatorIfNeeded(CJString(" & "), CJString("c"));
    list.AppendStringWithSeparatorIfNeeded(", ", "");
    EXPECT_EQ(Text(list), "a, b & c");
}

// ---------------------------------------------------------------- paths

TEST(JString, PathBuilding) {
    struct Case { const char* folder; const char* out; };
    // An empty folder gives the bare name, and a trailing '/' is not doubled. A trailing backslash
    // is not taken as a separator, so "/" still follows it.
    const Case cases[] = {{"", "x"}, {"a", "a/x"}, {"a/", "a/x"}, {"a\\", "a\\/x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        CJString s(c.folder);
        s.AppendFileToFolder("x");
        EXPECT_EQ(Text(s), c.out);
        CJString t(c.folder);
        t.AppendFileToFolder(CJString("x"));
        EXPECT_EQ(Text(t), c.out);
    }
    CJString p;
    // The folder and name are joined with "/", and the extension is added as given, dot included.
    p.MakePathName("Data", "Ball", ".tga");
    EXPECT_EQ(Text(p), "Data/Ball.tga");
    // The folder argument is the string's own text.
    p.MakePathName(p.GetCharPtr(), "x");
    EXPECT_EQ(Text(p), "Data/Ball.tga/x");
    // A dash goes before the file's name, after any folders in it, and the third argument follows
    // as one more path part. A non-null last argument is added to the end, as ".z" shows.
    p.MakeDashFolderPathName("Data", "Art/Ball.tga", "Cache", nullptr);
    EXPECT_EQ(Text(p), "Data/Art/-Ball.tga/Cache");
    p.MakeDashFolderPathName("Data", "Ball.tga", "Cache", ".z");
    EXPECT_EQ(Text(p), "Data/-Ball.tga/Cache.z");
    // The dash form for files adds the suffix to the name itself.
    p.MakeDashFilePathName("Data", "Art/Ball.tga", ".cache");
    EXPECT_EQ(Text(p), "Data/Art/-Ball.tga.cache");
}

// Typed text becomes a file name in UTF-8 and comes back the same from the
// disk's name, in either width; a name written as Latin-1 reads as it was.
TEST(JString, FileNamesAreUtf8BothWays) {
    // Each case gives the text, the bytes ToUtf8 must produce, and the check that SetFromUtf8 of
    // those bytes returns the same units.
    const struct {
        const char*                 m_Name;
        CJString                    m_Text;
        std::string                 m_Bytes;
    } cases[] = {
        {"ASCII", CJString("Set 1"), "Set 1"},
        {"Latin-1 in 8 bits", CJString("Zo\xEB \xD8rsted"), "Zo\xC3\xAB \xC3\x98rsted"},
        {"Latin-1 in 16 bits", Wide({'Z', 'o', 0xEB}), "Zo\xC3\xAB"},
        {"past Latin-1", Wide({0x141, 0xF3, 'd', 0x17A, ' ', 0x661F}), "\xC5\x81\xC3\xB3" "d\xC5\xBA \xE6\x98\x9F"},
        {"a surrogate pair", Wide({'a', 0xD83D, 0xDE00}), "a\xF0\x9F\x98\x80"},
        {"a lone surrogate", Wide({'a', 0xD83D, 'b'}), "a\xEF\xBF\xBD" "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const CJString bytes = c.m_Text.ToUtf8();
        EXPECT_FALSE(bytes.IsUnicode());
        EXPECT_EQ(std::string(bytes.GetCharPtr()), c.m_Bytes);
        CJString back;
        back.SetFromUtf8(c.m_Bytes.c_str());
        // For the lone surrogate only the written bytes and the resulting width are checked. The
        // round trip is not.
        if (std::string(c.m_Name) != "a lone surrogate") {
            EXPECT_EQ(Units(back), Units(c.m_Text));
        }
        bool wide = false;
        for (unsigned short u : Units(back))
            wide = wide || u > 255;
        // The result is 16-bit only when some unit is above 255, so text inside Latin-1 reads back
        // in 8 bits.
        EXPECT_EQ(back.IsUnicode(), wide) << "8 bits while they hold the text";
    }
    // Byte runs that are not well-formed UTF-8 are kept byte for byte as 8-bit characters, so a
    // Latin-1 name reads back as it was. Empty bytes give an empty string in place of "old".
    const struct {
        const char*                 m_Name;
        std::string                 m_Bytes;
        std::vector<unsigned short> m_Units;
    } read[] = {
        {"a Latin-1 name", "Zo\xEB", {'Z', 'o', 0xEB}},
        {"a cut sequence", "a\xC3", {'a', 0xC3}},
        {"an overlong slash", "\xC0\xAF", {0xC0, 0xAF}},
        {"an encoded surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
        {"empty", "", {}},
    };
    for (const auto& c : read) {
        SCOPED_TRACE(c.m_Name);
        CJString text("old");
        text.SetFromUtf8(c.m_Bytes.c_str());
        EXPECT_EQ(Units(text), c.m_Units);
        EXPECT_FALSE(text.IsUnicode());
    }
    CJString own("Zo\xC3\xAB");
    // Reads from its own buffer, whose UTF-8 pair becomes the single character 0xEB.
    own.SetFromUtf8(own.GetCharPtr());                  // its own text
    EXPECT_EQ(Units(own), (std::vector<unsigned short>{'Z', 'o', 0xEB}));
}

TEST(JString, SplittingPaths) {
    struct Case { const char* path; const char* folder; const char* file; };
    // Both '\\' and '/' split the path. A name with no separator, or with only a leading '/', has
    // an empty folder; a trailing '/' leaves an empty file name. The separator itself goes to
    // neither part.
    const Case cases[] = {{"a\\b/c.txt", "a\\b", "c.txt"}, {"c.txt", "", "c.txt"}, {"/c", "", "c"}, {"d/", "d", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CJString folder("old"), file("old");
        CJString::SplitPathName(c.path, &folder, &file);
        EXPECT_EQ(Text(folder), c.folder);
        EXPECT_EQ(Text(file), c.file);
        CJString path(c.path);
        // Passing nullptr for one output leaves that one alone, while each call still fills the
        // other.
        CJString::SplitPathName(path, &folder, nullptr);
        CJString::SplitPathName(path, nullptr, &file);
        EXPECT_EQ(Text(folder), c.folder);
        EXPECT_EQ(Text(file), c.file);
    }
    CJString same("a/b");
    // The output is the input object itself, and the folder part is still taken correctly.
    CJString::SplitPathName(same, &same, nullptr);
    EXPECT_EQ(Text(same), "a");

    CJString left, right;
    // The split is at the first '=', so the later '=' stays on the right. With no '=', the whole
    // text goes left and the right is emptied.
    CJString("key=value=x").SplitAtCharacter(&left, &right, '=');
    EXPECT_EQ(Text(left), "key");
    EXPECT_EQ(Text(right), "value=x");
    CJString("novalue").SplitAtCharacter(&left, &right, '=');
    EXPECT_EQ(Text(left), "novalue");
    EXPECT_TRUE(right.IsEmpty());
}

TEST(JString, PrefixAndSuffix) {
    CJString s("Data/Ball.TGA");
    // Prefixes and suffixes match without regard to case. An empty suffix, or one longer than the
    // text, gives false and removes nothing.
    EXPECT_TRUE(s.StripPrefixIfPresent("data/"));
    EXPECT_TRUE(s.StripSufixIfPresent(".tga"));
    EXPECT_FALSE(s.StripSufixIfPresent(""));
    EXPECT_FALSE(s.StripSufixIfPresent("xBall"));
    EXPECT_FALSE(s.StripPrefixIfPresent("Balloon"));
    EXPECT_EQ(Text(s), "Ball");
    // The same matching works on 16-bit text with 8-bit lower-case arguments.
    CJString w = Wide({'D', 0x263A, '.', 'T'});
    EXPECT_TRUE(w.StripSufixIfPresent(".t"));
    EXPECT_TRUE(w.StripPrefixIfPresent("d"));
    EXPECT_EQ(Units(w), (std::vector<unsigned short>{0x263A}));
}

// ---------------------------------------------------------------- search

TEST(JString, FindCharacter) {
    struct Case { const char* text; unsigned c; uint32_t start; bool forward; int32_t at; };
    // A backward search starting on a match finds it: from 5 in "a/b/c/d" it gives 5, and from 4
    // it gives 3. A forward start past the end gives -1.
    const Case cases[] = {
        {"a/b/c/d", '/', 5, false, 5},
        {"a/b/c/d", '/', 4, false, 3},
        {"a/b/c/d", '/', 2, true, 3},
        {"a/b/c/d", '/', 0, false, -1},
        {"abc", 'x', 10, true, -1},
        {"abc", 'a', 3, false, -1},
        {"ab\xE9", 0xE9, 0, true, 2},
        {"abc", 0x161, 0, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start));
        EXPECT_EQ(CJString(c.text).FindCharacter(c.c, c.start, c.forward), c.at);
        // Every case is repeated on a 16-bit copy with the same expected index.
        CJString wide(c.text);
        wide.ConvertToUnicode();
        EXPECT_EQ(wide.FindCharacter(c.c, c.start, c.forward), c.at);
    }
    CJString lines("a\nb\nc");
    EXPECT_EQ(lines.CountOccurrencesOfCharacter('\n'), 2u);
    // Two newlines make three lines.
    EXPECT_EQ(lines.GetNumberOfLinesInString(), 3u);
    EXPECT_EQ(lines.GetNumberOfLinesInString(2), 2u);
}

TEST(JString, FindStringAcrossWidths) {
    const CJString text("Hello World");
    CJString wideText(text);
    wideText.ConvertToUnicode();
    EXPECT_EQ(text.FindString("World"), 6);
    // The search starts at 5 and finds the second 'o', at 7. A start equal to the length, 11,
    // finds nothing.
    EXPECT_EQ(text.FindString("o", 5), 7);
    EXPECT_EQ(text.FindString("o", 11), -1);
    EXPECT_EQ(text.FindString("world"), -1);
    EXPECT_EQ(text.FindStringNoCase("WORLD"), 6);
    EXPECT_EQ(wideText.FindString(CJString("World")), 6);
    EXPECT_EQ(wideText.FindStringNoCase("wORLD"), 6);
    // A 16-bit search text matches 8-bit text, but one holding a unit above 255 can never match
    // it.
    EXPECT_EQ(text.FindString(Wide({'W', 'o'})), 6);
    EXPECT_EQ(text.FindStringNoCase(Wide({'w', 'O'})), 6);
    EXPECT_EQ(text.FindString(Wide({'W', 0x100 + 'o'})), -1);
    CJString mixed = Wide({'a', 0x263A, 'b', 0x263A});
    // From index 2 the search skips the first wide unit, at 1, and finds the one at 3.
    EXPECT_EQ(mixed.FindString(Wide({0x263A}), 2), 3);
    EXPECT_EQ(CJString().FindString(""), -1);
    EXPECT_EQ(text.FindFirstNonWhiteSpace(), 0u);
    EXPECT_EQ(CJString(" \t x").FindFirstNonWhiteSpace(), 3u);
    EXPECT_TRUE(CJString(" \r\n").IsAllWhiteSpace());
    EXPECT_TRUE(CJString().IsAllWhiteSpace());
    EXPECT_TRUE(text.ContainsSomethingOtherThanWhiteSpace());
    EXPECT_TRUE(text.IsWhiteSpace(5));
}

// ---------------------------------------------------------------- replace

TEST(JString, ReplaceAllDoesNotRescanItsInsertions) {
    struct Case { const char* text; const char* find; const char* with; uint32_t start; bool noCase; const char* out; uint32_t count; };
    // Inserted text is not searched again, so "a" to "aa" gives 2 and does not loop. Matches do
    // not overlap: "aaaa" holds 2 of "aa". An empty search text replaces nothing.
    const Case cases[] = {
        {"aXa", "a", "aa", 0, false, "aaXaa", 2},
        {"aaa", "a", "bab", 0, false, "babbabbab", 3},
        {"abcabc", "abc", "x", 0, false, "xx", 2},
        {"abcabc", "abc", "", 0, false, "", 2},
        {"abcabc", "abc", "y", 1, false, "abcy", 1},
        {"AbcaBC", "abc", "abcabc", 0, true, "abcabcabcabc", 2},
        {"aaaa", "aa", "a", 0, false, "aa", 2},
        {"none", "x", "y", 0, false, "none", 0},
        {"text", "", "y", 0, false, "text", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + ": " + c.find + " -> " + c.with);
        CJString s(c.text);
        const uint32_t n = c.noCase ? s.ReplaceAllStringsNoCase(c.find, c.with, c.start)
                                    : s.ReplaceAllStrings(c.find, c.with, c.start);
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(Text(s), c.out);
        // After replacing, the block holds no spare room beyond the text.
        if (!s.IsEmpty()) {
            EXPECT_FALSE(s.DebugHasExtraAllocatedMemory());
        }
    }
    CJString wide = Wide({'a', 0x263A, 'a'});
    EXPECT_EQ(wide.ReplaceAllStrings("a", CJString("aa")), 2u);
    EXPECT_EQ(Units(wide), (std::vector<unsigned short>{'a', 'a', 0x263A, 'a', 'a'}));
    CJString self("ab");
    // The replacement is the string's own text before the change, "ab", so "a" becomes "ab" and
    // the result is "abb".
    EXPECT_EQ(self.ReplaceAllStrings("a", self), 1u);
    EXPECT_EQ(Text(self), "abb");
}

TEST(JString, ReplaceOneAndRemove) {
    CJString s("one two one");
    // Only the first match is replaced. From start 2 the search skips "1 " and finds the later
    // "one".
    EXPECT_TRUE(s.ReplaceString("one", "1"));
    EXPECT_EQ(Text(s), "1 two one");
    EXPECT_TRUE(s.ReplaceString("one", CJString("three"), 2));
    EXPECT_EQ(Text(s), "1 two three");
    EXPECT_FALSE(s.ReplaceString(CJString("zzz"), CJString("y")));
    // Replaces the 3 characters at index 2, "two", with "2".
    s.ReplaceString(2, 3, CJString("2"));
    EXPECT_EQ(Text(s), "1 2 three");
    // Removes the 2 characters at index 1, " 2"; a count of 0 removes nothing.
    s.RemovePartOfString(1, 2);
    EXPECT_EQ(Text(s), "1 three");
    s.RemovePartOfString(0, 0);
    EXPECT_EQ(Text(s), "1 three");
    // Replacing all of a 16-bit text with 8-bit text leaves an 8-bit string.
    CJString w = Wide({0x263A});
    // Every unit of the wide text is replaced, so the string returns to 8 bits.
    w.ReplaceString(0, 1, CJString("x"));
    EXPECT_FALSE(w.IsUnicode());
}

TEST(JString, MidAndRight) {
    const CJString abc("abc");
    // A start at or past the end gives empty, and a count past the end is cut to the text. Only a
    // Mid or Right covering the whole text shares the block.
    EXPECT_TRUE(abc.Mid(10).IsEmpty());
    EXPECT_TRUE(abc.Mid(3).IsEmpty());
    EXPECT_EQ(Text(abc.Mid(1, 100)), "bc");
    EXPECT_EQ(Text(abc.Mid(1, 1)), "b");
    EXPECT_EQ(Text(abc.Right(2)), "bc");
    EXPECT_TRUE(abc.Mid(0).UsesSameBufferAs(abc));
    EXPECT_TRUE(abc.Mid(0, 3).UsesSameBufferAs(abc));
    EXPECT_TRUE(abc.Right(5).UsesSameBufferAs(abc));
    EXPECT_FALSE(abc.Mid(0, 2).UsesSameBufferAs(abc));
    EXPECT_TRUE(Wide({'a', 'b'}).Mid(1).IsUnicode());
    CJString first;
    // Sets the string to the first 2 characters of abc.
    first.Set(abc, 2);
    EXPECT_EQ(Text(first), "ab");
}

// ---------------------------------------------------------------- trimming and case

TEST(JString, TrimmingAndFilteringInEitherWidth) {
    struct Case { const char* name; void (*edit)(CJString&); const char* in; const char* out; };
    // Each edit runs on the 8-bit text and on the same text with a unit above 255 appended, which
    // must stay 16-bit. Case changes touch only ASCII letters, so 0xE9 and 0xC9 stay as they are.
    const Case cases[] = {
        {"RTrim", [](CJString& s) { s.RTrim(); }, " a b \t\r\n", " a b"},
        {"LTrim", [](CJString& s) { s.LTrim(); }, "\t a b ", "a b "},
        {"StripWhiteSpace", [](CJString& s) { s.StripWhiteSpace(); }, " a\tb\r\n", "ab"},
        {"StripAllBut", [](CJString& s) { s.StripAllBut("0123456789"); }, "a1b2", "12"},
        {"ToUpper", [](CJString& s) { s.ToUpper(); }, "abZ\xE9", "ABZ\xE9"},
        {"ToLower", [](CJString& s) { s.ToLower(); }, "ABz\xC9", "abz\xC9"},
        {"ReplaceChar", [](CJString& s) { s.ReplaceChar('\\', '/'); }, "a\\b\\c", "a/b/c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJString narrow(c.in);
        c.edit(narrow);
        EXPECT_EQ(Text(narrow), c.out);
        CJString wide(c.in);
        wide += static_cast<unsigned short>(0x263A);
        c.edit(wide);
        EXPECT_TRUE(wide.IsUnicode());
        std::vector<unsigned short> expected = Units(CJString(c.out));
        // StripAllBut removes the wide unit along with every non-digit, so only the other cases
        // expect it at the end.
        if (std::string(c.name) != "StripAllBut")
            expected.push_back(0x263A);
        if (std::string(c.name) == "RTrim" || std::string(c.name) == "LTrim") {
            // the wide character ends the text, so only the front can be trimmed
            CJString w(c.in);
            w.ConvertToUnicode();
            c.edit(w);
            EXPECT_EQ(Units(w), Units(CJString(c.out)));
            continue;
        }
        EXPECT_EQ(Units(wide), expected);
    }
}

// ---------------------------------------------------------------- comparison

TEST(JString, Comparisons) {
    struct Case { const char* a; const char* b; int cmp; int noCase; };
    // Each case runs for all four pairings of 8-bit and 16-bit strings and again with a char*
    // argument. Only the sign of each result is checked.
    const Case cases[] = {
        {"", "", 0, 0},
        {"", "a", -1, -1},
        {"a", "", 1, 1},
        {"ABC", "abc", -1, 0},
        {"abc", "abd", -1, -1},
        {"abc", "ab", 1, 1},
        {"\xE9", "z", 1, 1},       // characters compare as 0-255
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        CJString a(c.a), b(c.b);
        CJString wa(a), wb(b);
        wa.ConvertToUnicode();
        wb.ConvertToUnicode();
        for (const CJString* x : {&a, &wa})
            for (const CJString* y : {&b, &wb}) {
                EXPECT_EQ(sign(x->Compare(*y)), c.cmp);
                EXPECT_EQ(sign(x->CompareNoCase(*y)), c.noCase);
            }
        EXPECT_EQ(sign(a.Compare(c.b)), c.cmp);
        EXPECT_EQ(sign(wa.Compare(c.b)), c.cmp);
        EXPECT_EQ(sign(a.CompareNoCase(c.b)), c.noCase);
        EXPECT_EQ(sign(wa.CompareNoCase(c.b)), c.noCase);
    }
    // A null argument compares as empty text.
    EXPECT_EQ(CJString("a").Compare(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(CJString().Compare(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(CJString().CompareNoCase(static_cast<const char*>(nullptr)), 0);
    // The result is the difference of the first units that differ: "x" ends with 0 where the other
    // has 0x263A.
    EXPECT_EQ(CJString("x").Compare(Wide({'x', 0x263A})), -0x263A);
    EXPECT_EQ(Wide({'x', 0x263A}).Compare(CJString("x")), 0x263A);
}

TEST(JString, PartialComparisons) {
    const CJString abcd("abcd");
    // Only the first n characters are compared, ignoring case, so 3 characters match. At 4
    // characters 'd' falls before 'x'.
    EXPECT_EQ(abcd.ComparePartialNoCase("ABCx", 3), 0);
    EXPECT_LT(abcd.ComparePartialNoCase("ABCx", 4), 0);
    EXPECT_EQ(abcd.ComparePartialNoCase(CJString("ABCx"), 3), 0);
    EXPECT_EQ(abcd.ComparePartialNoCase("", 0), 0);
    // With n of 5 the empty argument runs out first, so abcd is greater.
    EXPECT_GT(abcd.ComparePartialNoCase("", 5), 0);
    EXPECT_LT(CJString().ComparePartial("a", 0), 0);   // empty rules come before n
    EXPECT_EQ(abcd.ComparePartial("abcX", 3), 0);
    EXPECT_GT(abcd.ComparePartial(CJString("abcX"), 4), 0);
    CJString wide(abcd);
    wide.ConvertToUnicode();
    EXPECT_EQ(wide.ComparePartial("abcX", 3), 0);
    EXPECT_EQ(wide.ComparePartialNoCase("ABCX", 3), 0);
    EXPECT_EQ(abcd.ComparePartialNoCase(Wide({'A', 'B'}), 2), 0);
}

// ---------------------------------------------------------------- formatting

TEST(JString, FormatSizesItsBufferExactly) {
    CJString s;
    char expected[400];
    // "%f" of 1e300 writes all the integer digits and six decimals, over 300 characters in all.
    // Format must return that count and leave exactly that capacity.
    const int n = std::snprintf(expected, sizeof expected, "%f", 1e300);
    ASSERT_GT(n, 300);
    EXPECT_EQ(s.Format("%f", 1e300), n);
    EXPECT_STREQ(s.GetCharPtr(), expected);
    EXPECT_EQ(s.GetData()->m_Capacity, uint32_t(n));

    const std::string longText(3000, 'q');
    // 3000 characters plus 3010 padded ones plus "[", "|" and "]" make 6013, with '|' at index
    // 3001.
    EXPECT_EQ(s.Format("[%s|%-3010s]", longText.c_str(), "x"), int32_t(3000 + 3010 + 3));
    EXPECT_EQ(s.GetLen(), 6013u);
    EXPECT_EQ(s.FindCharacter('|'), 3001);

    // %S and %x are not in the length estimate; the formatted text is still whole.
    EXPECT_EQ(s.Format("%S %x %lld", L"wide text that is long enough", 0xBEEFu, 1234567890123LL), 48);
    // 48 = 29 characters of wide text + 1 + 4 hex digits + 1 + 13 digits.
    EXPECT_STREQ(s.GetCharPtr(), "wide text that is long enough beef 1234567890123");

    CJString shared("keep");
    CJString copy(shared);
    // Formatting a shared copy gives it its own text and leaves the other holder's "keep" alone.
    copy.Format("%d-%s", 12, "x");
    EXPECT_EQ(Text(copy), "12-x");
    EXPECT_EQ(Text(shared), "keep");

    CJString wide = Wide({0x263A});
    // Formatting replaces a 16-bit string with 8-bit text.
    EXPECT_EQ(wide.Format("%s", "ok"), 2);
    EXPECT_FALSE(wide.IsUnicode());

    // An empty result returns 0 and leaves the string empty.
    EXPECT_EQ(s.Format("%s", ""), 0);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(JString, AppendFormat) {
    CJString s("n=");
    // The return is the count of characters added: "50%" is 3, since "%%" writes a single "%".
    EXPECT_EQ(s.AppendFormat("%d%%", 50), 3);
    EXPECT_EQ(Text(s), "n=50%");
    const std::string longText(1000, 'z');
    s.AppendFormat("%s%.3f", longText.c_str(), 2.5);
    // 2 for "n=", 3 for "50%", 1000 letters and 5 for "2.500".
    EXPECT_EQ(s.GetLen(), 5u + 1000u + 5u);
    EXPECT_EQ(Text(s.Right(5)), "2.500");
}

} // namespace
