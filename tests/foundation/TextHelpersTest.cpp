/*
 * Checks the C-string, number-formatting and wide-string helpers by editing or searching fixed
 * buffers and comparing exact pointers, bytes and return values. Case tables drive the in-place
 * edits and the folding comparisons. A variadic wrapper hands a va_list to the length estimator.
 * The CWide tests mix 16-bit strings with narrow ones, whose bytes compare by value.
 */
#include "foundation/TextHelpers.h"

#include "foundation/JString.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

namespace {

typedef void (*EditFn)(char*);

// An edit works in place on a terminated buffer, so each case first copies its input into a local
// array.
struct EditCase { const char* name; EditFn edit; const char* in; const char* out; };

TEST(TextHelpers, InPlaceEditsOfCStrings) {
    // The case changes touch only ASCII letters; a byte above 127 passes through unchanged.
    const EditCase cases[] = {
        {"Trim", Trim, "  a b  ", "a b"},
        {"Trim all white", Trim, " \t\r\n", ""},
        {"LTrim", LTrim, "\t\n x ", "x "},
        {"RTrim", RTrim, " x \r\n", " x"},
        {"StripWhiteSpace", StripWhiteSpace, " a\tb\r\n", "ab"},
        {"ToUpper", ToUpper, "aZ1\xE9", "AZ1\xE9"},
        {"ToLower", ToLower, "Az1\xC9", "az1\xC9"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[32];
        std::strcpy(buf, c.in);
        c.edit(buf);
        EXPECT_STREQ(buf, c.out);
    }
    char keep[] = "a1b2";
    // Only characters found in the set are kept, with the gaps closed up.
    StripAllBut(keep, "0123456789");
    EXPECT_STREQ(keep, "12");
    char path[] = "a\\b\\c";
    StringReplaceChar(path, '\\', '/');
    EXPECT_STREQ(path, "a/b/c");
}

TEST(TextHelpers, WhiteSpaceClassification) {
    EXPECT_TRUE(IsWhiteSpace('\t'));
    EXPECT_TRUE(IsWhiteSpace('\0'));    // found as the set's terminator
    // Only the four characters of WhiteSpaceChars count, so a vertical tab is not white space.
    EXPECT_FALSE(IsWhiteSpace('\v'));
    EXPECT_TRUE(IsAllWhiteSpace(""));
    EXPECT_TRUE(IsAllWhiteSpace(" \r\n\t"));
    EXPECT_FALSE(IsAllWhiteSpace(" x "));
    const char* s = "  ab cd";
    EXPECT_EQ(FindFirstNonWhiteSpace(s), s + 2);
    // When there is no white space, the terminator's address is returned, never null.
    EXPECT_EQ(FindFirstWhiteSpace(s + 2), s + 4);
    EXPECT_EQ(*FindFirstWhiteSpace("abc"), '\0');
    EXPECT_STREQ(WhiteSpaceChars, "\t \r\n");
}

TEST(TextHelpers, PrefixAndSuffixStrippingIgnoresCase) {
    char ball[] = "Ball.TGA";
    // Matching ignores case. An empty suffix strips nothing and reports false, while an empty
    // prefix reports true.
    EXPECT_TRUE(StripSufixIfPresent(ball, ".tga"));
    EXPECT_STREQ(ball, "Ball");
    char x[] = "x";
    EXPECT_FALSE(StripSufixIfPresent(x, ""));
    EXPECT_FALSE(StripSufixIfPresent(x, "longer"));
    char data[] = "Data/x";
    EXPECT_TRUE(StripPrefixIfPresent(data, "data/"));
    EXPECT_STREQ(data, "x");
    EXPECT_TRUE(StripPrefixIfPresent(data, ""));
    EXPECT_STREQ(data, "x");
    EXPECT_FALSE(StripPrefixIfPresent(data, "xy"));
}

TEST(TextHelpers, CaseInsensitiveCompareAndSearch) {
    EXPECT_EQ(Rstricmp("ABC", "abc"), 0);
    EXPECT_LT(Rstricmp("abc", "ABD"), 0);
    // The result is the difference of the first unequal characters, here the terminator 0 minus
    // 'b'.
    EXPECT_EQ(Rstricmp("a", "ab"), -'b');
    EXPECT_EQ(Rstrnicmp("abcX", "ABCy", 3), 0);
    EXPECT_EQ(Rstrnicmp("x", "y", 0), 0);
    const char* hello = "Hello";
    EXPECT_EQ(stristr(hello, "LL"), hello + 2);
    // An empty needle matches at the start of a non-empty haystack, but an empty haystack gives
    // null.
    EXPECT_EQ(stristr(hello, ""), hello);
    EXPECT_EQ(stristr("", ""), nullptr);
    EXPECT_EQ(stristr(hello, "lox"), nullptr);
    const char* s = "abcabc";
    EXPECT_EQ(strnchr(s, 6, 'c'), s + 2);
    // At most n characters are examined, so the 'c' at index 2 is missed when n is 2.
    EXPECT_EQ(strnchr(s, 2, 'c'), nullptr);
    EXPECT_EQ(strnchr("ab", 10, 'z'), nullptr);
}

struct FoldCase { const char* a; const char* b; int sign; };

TEST(TextHelpers, StrnniwcmpFoldsCaseAndWhiteSpaceRuns) {
    // A white-space run compares as one space, and leading and trailing white space is ignored. So
    // "ab c" against "abc" is 32 minus 'c', which is negative.
    const FoldCase cases[] = {
        {"Hello   World", "  hello world ", 0},
        {"a\t\r\nb", "A B", 0},
        {"ab", "abc", -1},
        {"abc", "ab", 1},
        {"ab c", "abc", -1},     // a space against a letter compares as 32
        {"a b", "a", 1},
        {"", "   ", 0},
        {"abd", "ABC", 1},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        const int r = striwcmp(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    // Only the given counts take part.
    EXPECT_EQ(strnniwcmp("abcXYZ", "ABC  def", 3, 5), 0);
    EXPECT_NE(strnniwcmp("abcXYZ", "ABC  def", 4, 5), 0);
}

TEST(TextHelpers, HexConversions) {
    const unsigned char bytes[] = {0x0A, 0xFF};
    char hex[8];
    // Each byte becomes two uppercase digits followed by a terminator, so 2 bytes need 5 chars.
    BinToHexString(hex, bytes, 2);
    EXPECT_STREQ(hex, "0AFF");
    unsigned char back[3] = {0, 0, 0x55};
    // With a cap of 3 there are only two full digit pairs, so back[2] keeps 0x55.
    HexStringToBin(back, "0aff7", 3);     // odd final digit ignored
    EXPECT_EQ(back[0], 0x0A);
    EXPECT_EQ(back[1], 0xFF);
    EXPECT_EQ(back[2], 0x55);
    HexStringToBin(back, "1234", 1);      // never more than max bytes
    EXPECT_EQ(back[0], 0x12);
    // back[1] still holds 0xFF from the previous call.
    EXPECT_EQ(back[1], 0xFF);
    EXPECT_EQ(HexCharValue('a'), 10u);
    EXPECT_EQ(HexCharValue('F'), 15u);
    EXPECT_EQ(HexCharValue('7'), 7u);
}

TEST(TextHelpers, SmallConversionsAndCopies) {
    char out[16];
    EXPECT_STREQ(Ritoa(-123, out, 10), "-123");
    for (const int32_t value : {0, 7, -7, 10, -10, 1234567890, INT32_MAX, INT32_MIN}) {
        char expected[16];
        snprintf(expected, sizeof(expected), "%d", int(value));
        // The returned pointer is the terminator written, checked against snprintf's length,
        // including for INT32_MIN.
        EXPECT_EQ(FormatDecimal(value, out), out + strlen(expected));
        EXPECT_STREQ(out, expected);
    }
    for (const uint32_t value : {0u, 9u, 10u, 4294967295u}) {
        char expected[16];
        snprintf(expected, sizeof(expected), "%u", unsigned(value));
        EXPECT_EQ(FormatUnsignedDecimal(value, out), out + strlen(expected));
        EXPECT_STREQ(out, expected);
    }
    // The copy is freed with delete[]; a null source gives null rather than an empty string.
    char* copy = AllocateDString("abc", __FILE__, __LINE__);
    EXPECT_STREQ(copy, "abc");
    delete[] copy;
    EXPECT_EQ(AllocateDString(nullptr, __FILE__, __LINE__), nullptr);
    // Both slash kinds separate folders, and a trailing slash leaves an empty name.
    EXPECT_STREQ(GetFileNameFromPathName("a\\b/c.txt"), "c.txt");
    EXPECT_STREQ(GetFileNameFromPathName("c.txt"), "c.txt");
    EXPECT_STREQ(GetFileNameFromPathName("dir/"), "");
}

// Forwards the variable arguments as a va_list, the form GetSprintfResultLen takes.
uint32_t Estimate(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const uint32_t n = GetSprintfResultLen(fmt, args);
    va_end(args);
    return n;
}

TEST(TextHelpers, SprintfLengthEstimate) {
    EXPECT_EQ(Estimate(""), 0u);
    // Literal characters count once each, while conversions get fixed allowances. An integer
    // counts 32, so "%d items" gives 32 plus 6, which is 38, and %f counts 64.
    EXPECT_EQ(Estimate("%d items", 5), 38u);
    // A string argument is measured, padded to the width and cut at the precision.
    EXPECT_EQ(Estimate("%5s", "ab"), 5u);
    EXPECT_EQ(Estimate("%.2s", "abcdef"), 2u);
    EXPECT_EQ(Estimate("100%%"), 4u);
    EXPECT_EQ(Estimate("%f", 1.5), 64u);
    // A width below the integer allowance does not raise it, but a width of 40 taken through '*'
    // does; '#' adds 2.
    EXPECT_EQ(Estimate("%04d", 7), 32u);
    EXPECT_EQ(Estimate("%*d", 40, 7), 40u);
    EXPECT_EQ(Estimate("%c%c", 'a', 'b'), 2u);
    EXPECT_EQ(Estimate("%#x", 255), 34u);
    // Arguments are taken in turn: the string after the number is measured, not the number.
    EXPECT_EQ(Estimate("%d%s", 1, "abcdefgh"), 40u);
    EXPECT_EQ(Estimate("%s", static_cast<const char*>(nullptr)), 6u);
    EXPECT_EQ(Estimate("%p", static_cast<void*>(nullptr)), 18u);
    // Known undercounts: why formatting sizes its buffers with vsnprintf instead.
    char big[400];
    // 1e300 printed with %f has over 300 digits, far past the 64 allowed.
    const int actual = std::snprintf(big, sizeof big, "%f", 1e300);
    EXPECT_LT(Estimate("%f", 1e300), uint32_t(actual));
}

TEST(TextHelpers, XmlNames) {
    // Characters not legal in an XML name become underscores.
    EXPECT_EQ(ConvertToLegalXmlName("Ball Speed?").Compare("Ball_Speed_"), 0);
    EXPECT_EQ(ConvertToLegalXmlName("a&b'c").Compare("a_b_c"), 0);
    CJString tag;
    // Each tag call replaces the string's contents rather than appending.
    MakeXmlOpeningTag(&tag, "Brick");
    EXPECT_STREQ(tag.GetCharPtr(), "<Brick>");
    MakeXmlClosingTag(&tag, "Brick");
    EXPECT_STREQ(tag.GetCharPtr(), "</Brick>");
}

// ---------------------------------------------------------------- CWide

TEST(Wide, LengthCopyAndConcatenate) {
    const unsigned short ab[] = {'a', 'b', 0};
    EXPECT_EQ(CWide::Strlen(ab), 2u);
    unsigned short dst[8];
    for (unsigned short& u : dst)
        u = 0x7777;
    // Copying stops at the source terminator and pads with zeros up to n, here 5, leaving dst[5]
    // untouched.
    CWide::Strncpy(dst, ab, 5);
    const unsigned short padded[] = {'a', 'b', 0, 0, 0, 0x7777};
    EXPECT_EQ(std::memcmp(dst, padded, sizeof padded), 0);
    for (unsigned short& u : dst)
        u = 0x7777;
    CWide::Strncpy(dst, ab, 2);             // no terminator when the source is as long as n
    EXPECT_EQ(dst[1], 'b');
    EXPECT_EQ(dst[2], 0x7777);
    CWide::Strcpy(dst, ab);
    // A narrow string is widened byte by byte, so 0xE9 becomes the unit 0xE9.
    CWide::Strcat(dst, "\xE9");
    const unsigned short abe[] = {'a', 'b', 0xE9, 0};
    EXPECT_EQ(CWide::Strcmp(dst, abe), 0);
    CWide::Strcat(dst, ab);
    EXPECT_EQ(CWide::Strlen(dst), 5u);
}

TEST(Wide, ComparisonsMixWidthsByValue) {
    const unsigned short abc[] = {'a', 'b', 'c', 0};
    const unsigned short ABC[] = {'A', 'B', 'C', 0};
    const unsigned short e[] = {0xE9, 0};
    EXPECT_EQ(CWide::Stricmp(abc, ABC), 0);
    EXPECT_EQ(CWide::Stricmp(abc, "ABC"), 0);
    // Lowercase letters have higher values, so the case-sensitive comparison is positive.
    EXPECT_GT(CWide::Strcmp(abc, ABC), 0);
    EXPECT_EQ(CWide::Strcmp(e, "\xE9"), 0);     // the byte counts as its value 0-255
    EXPECT_EQ(CWide::Strncmp(abc, "abX", 2), 0);
    EXPECT_NE(CWide::Strncmp(abc, "abX", 3), 0);
    EXPECT_EQ(CWide::Strnicmp(abc, "ABX", 2), 0);
    EXPECT_EQ(CWide::Strncmp(abc, "x", 0), 0);
    // The result is the difference of the first unequal units, 'c' minus the terminator.
    EXPECT_EQ(CWide::Strcmp(abc, "ab"), 'c');
}

TEST(Wide, Search) {
    const unsigned short s[] = {'a', 'B', 0x263A, 'b', 'B', 0};
    const unsigned short smile[] = {0x263A, 0};
    EXPECT_EQ(CWide::Strstr(s, smile), s + 2);
    EXPECT_EQ(CWide::Strstr(s, "bB"), s + 3);
    EXPECT_EQ(CWide::Strstr(s, ""), s);
    EXPECT_EQ(CWide::Strstr(s, "x"), nullptr);
    EXPECT_EQ(CWide::Stristr(s, "AB"), s);
    EXPECT_EQ(CWide::Strchr(s, 'B'), s + 1);
    EXPECT_EQ(CWide::Strrchr(s, 'B'), s + 4);
    // Searching for zero finds the terminator from either end.
    EXPECT_EQ(CWide::Strchr(s, static_cast<unsigned short>(0)), s + 5);
    EXPECT_EQ(CWide::Strrchr(s, '\0'), s + 5);
    EXPECT_EQ(CWide::Strchr(s, 'z'), nullptr);
}

TEST(Wide, NumberConversions) {
    struct Case { const char* text; int base; int32_t value; size_t used; };
    // Leading spaces and a sign are consumed. Base 0 reads "0x" as hex and a leading 0 as octal,
    // so "017" is 15. Overflow saturates, yet the end pointer still passes every digit. Text with
    // no digits leaves the end pointer at the start.
    const Case cases[] = {
        {"  -42x", 10, -42, 5},
        {"+17", 10, 17, 3},
        {"0x1F", 0, 31, 4},
        {"0x1F", 16, 31, 4},
        {"017", 0, 15, 3},
        {"99999999999", 10, INT32_MAX, 11},
        {"-99999999999", 10, INT32_MIN, 12},
        {"abc", 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned short text[32];
        size_t n = std::strlen(c.text);
        // Widens each byte by value, terminator included.
        for (size_t i = 0; i <= n; ++i)
            text[i] = static_cast<unsigned char>(c.text[i]);
        unsigned short* end = nullptr;
        EXPECT_EQ(CWide::Strtol(text, &end, c.base), c.value);
        EXPECT_EQ(size_t(end - text), c.used);
    }
    const unsigned short num[] = {'1', '2', '.', '5', 0};
    // Atoi stops at the point, while Atof reads the fraction.
    EXPECT_EQ(CWide::Atoi(num), 12);
    EXPECT_FLOAT_EQ(CWide::Atof(num), 12.5f);
    char out[4] = {'x', 'x', 'x', 'x'};
    const unsigned short wide[] = {'a', 0x4E2D, 0};
    // Each unit keeps only its low byte, so 0x4E2D becomes 0x2D; the return value counts the 2
    // characters written.
    EXPECT_EQ(CWide::UnicodeToAscii(out, wide, 3), 2u);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 0x2D);
    EXPECT_EQ(out[2], 'x');                 // no terminator
}

} // namespace
