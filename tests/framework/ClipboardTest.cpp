// The clipboard over the process's store of named byte blocks: text in both
// widths, raw blocks, the byte-order mark of UTF-16 text, and held buffers.

#include "framework/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/JString.h"

namespace {

// Packs the four characters with the first in the highest byte, so "TEXT" gives 'T'<<24 | 'E'<<16
// | 'X'<<8 | 'T'. Each character goes through uint8_t so that one above 127 is not sign-extended
// into the upper bytes.
uint32_t FourCC(const char* c) { return uint32_t(uint8_t(c[0])) << 24 | uint8_t(c[1]) << 16 | uint8_t(c[2]) << 8 | uint8_t(c[3]); }

const unsigned char* Bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// Copies the characters one at a time, so narrow and 16-bit strings compare by character value
// whatever width each one stores.
std::u16string Units(const CJString& s) {
    std::u16string units;
    for (uint32_t i = 0; i < s.GetLen(); ++i)
        units += char16_t(s.GetCharacter(i));
    return units;
}

TEST(Clipboard, TextComesBackInTheNarrowestFormThatHoldsIt) {
    CClipboard* clipboard = CClipboard::Instance();
    const unsigned short wide[] = {'C', 'a', 'f', 0xE9, 0};
    const unsigned short ascii[] = {'O', 'k', 0};
    // The wide case traced: "Café" is 4 characters plus the zero, which is 5 units of 2 bytes, so
    // 10, plus a 2-byte terminator, so 12.
    const struct { CJString text; bool unicode; const char* type; uint32_t size; } cases[] = {
        // Sizes: the characters and the zero written, plus the reader's terminator.
        {CJString("Brick"), false, "Text", 6 + 1},
        {CJString(ascii), false, "UnicodeText", 6 + 2}, // only ASCII: 8-bit again
        {CJString(wide), true, "UnicodeText", 10 + 2},  // above 127 stays 16-bit
    };
    for (const auto& c : cases) {
        ASSERT_EQ(clipboard->SetText(c.text), 0);
        // Starts as "old" so the later comparison shows that GetText replaces what the string held
        // rather than appending to it.
        CJString read("old");
        ASSERT_TRUE(clipboard->GetText(&read));
        EXPECT_EQ(read.IsUnicode(), c.unicode) << c.type;
        EXPECT_EQ(Units(read), Units(c.text)) << c.type;
        uint32_t size = 0;
        // The second case reads back as 8-bit text but is still stored under "UnicodeText".
        EXPECT_NE(clipboard->Get(c.type, &size), nullptr);
        EXPECT_EQ(size, c.size) << c.type;
    }
}

TEST(Clipboard, UnicodeTextIsReadInTheOrderItsMarkGives) {
    CClipboard* clipboard = CClipboard::Instance();
    // Big-endian puts the high byte first after FE FF, and little-endian puts the low byte first
    // after FF FE; both give H, i and U+0100. The unmarked bytes "H\0i\0" read low byte first.
    const struct { const char* name; std::string bytes; std::u16string text; } cases[] = {
        {"big-endian mark", std::string("\xFE\xFF\x00H\x00i\x01\x00", 8), u"Hi\u0100"},
        {"little-endian mark", std::string("\xFF\xFEH\x00i\x00\x00\x01", 8), u"Hi\u0100"},
        {"no mark", std::string("H\x00i\x00", 4), u"Hi"},
        {"odd byte", std::string("\xFE\xFF\x00H\x00", 5), u"H"},    // half a character is dropped
        {"mark only", std::string("\xFE\xFF", 2), u""},
    };
    for (const auto& c : cases) {
        // Stored under a lower-case name and found again as "UnicodeText", so names match whatever
        // their case.
        ASSERT_EQ(clipboard->Set("unicodetext", Bytes(c.bytes.data()), uint32_t(c.bytes.size())), 0);
        CJString read;
        ASSERT_TRUE(clipboard->GetText(&read)) << c.name;
        EXPECT_EQ(Units(read), c.text) << c.name;
        uint32_t size = 0;
        clipboard->Get("UnicodeText", &size);
        // Traces "odd byte": 5 bytes are the 2-byte mark, then 00 48 for 'H', then a lone 00 that
        // is dropped, so the size is 1*2+2 = 4.
        EXPECT_EQ(size, c.text.size() * 2 + 2) << c.name;  // without the mark, with the terminator
    }
}

TEST(Clipboard, NamedBlocksReplaceEachOtherAndAReadHoldsItsBuffer) {
    CClipboard* clipboard = CClipboard::Instance();
    const struct { const char* name; const char* type; } types[] = {
        {"Text", "TEXT"}, {"UNICODETEXT", "utxt"}, {"CObject", "CObj"}, {"dirty cobject", "DCob"},
        {"Picture", "????"}, {"", "????"},
    };
    for (const auto& t : types)
        EXPECT_EQ(CClipboard::GetFlavorType(t.name), FourCC(t.type)) << t.name;

    const unsigned char object[] = {1, 0, 2, 0, 3};
    ASSERT_EQ(clipboard->Set("CObject", object, sizeof(object)), 0);
    uint32_t size = 0;
    const unsigned char* read = clipboard->Get("CObject", &size);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(size, sizeof(object));                    // no terminator for raw blocks
    EXPECT_EQ(memcmp(read, object, sizeof(object)), 0);
    CJString text;
    // Only one named block is held at a time.
    EXPECT_FALSE(clipboard->GetText(&text));            // the write replaced the text
    // size still held 5 from the read above, so this check shows that a missing block sets it back
    // to 0.
    EXPECT_EQ(clipboard->Get("Dirty CObject", &size), nullptr);
    EXPECT_EQ(size, 0u);

    clipboard->SetText(CJString("x"));
    EXPECT_EQ(clipboard->Get("CObject"), nullptr);
    EXPECT_NE(clipboard->Get("Text"), nullptr);
    clipboard->Free();
}

} // namespace
