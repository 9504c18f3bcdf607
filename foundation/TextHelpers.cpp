/*
 * Gathers text helpers for 8-bit and 16-bit strings. The 8-bit helpers edit in place or compare,
 * treating only tab, space, CR and LF as white space and folding case for ASCII letters alone. A
 * family of conversions formats decimals and hex, estimates a printf result length, and turns
 * names and texts into XML, reading 8-bit texts as UTF-8 through DecodeUtf8. CWide's 16-bit
 * routines share the CompareUnits and FindUnits templates, whose second operand may be 8-bit or
 * 16-bit, with each byte read as its unsigned value so both widths compare alike.
 */
#include "foundation/TextHelpers.h"

#include "foundation/JString.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// The same four bytes IsWhite tests; the two must stay in step.
const char WhiteSpaceChars[] = "\t \r\n";

namespace {

inline bool IsWhite(unsigned c) { return c == '\t' || c == ' ' || c == '\r' || c == '\n'; }
// Folds only A..Z; bytes from 0x80 up are compared unchanged.
inline unsigned Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32u : c; }

// The value of one character wherever 8-bit text meets 16-bit text.
inline unsigned Unit(char c) { return static_cast<unsigned char>(c); }
inline unsigned Unit(unsigned short c) { return c; }
inline unsigned Upper(unsigned c) { return c >= 'a' && c <= 'z' ? c - 32u : c; }

template <class B>
int CompareUnits(const unsigned short* a, const B* b, uint32_t n, bool fold) {
    for (uint32_t i = 0; i < n; ++i) {
        unsigned ca = a[i], cb = Unit(b[i]);
        if (fold) {
            ca = Upper(ca);
            cb = Upper(cb);
        }
        if (ca != cb)
            return int(ca) - int(cb);
        if (ca == 0)
            return 0;
    }
    return 0;
}

template <class B>
const unsigned short* FindUnits(const unsigned short* s, const B* needle, bool fold) {
    if (Unit(needle[0]) == 0)
        return s;
    uint32_t n = 0;
    while (Unit(needle[n]))
        ++n;
    const unsigned first = fold ? Upper(Unit(needle[0])) : Unit(needle[0]);
    for (; *s; ++s)
        if ((fold ? Upper(*s) : *s) == first && CompareUnits(s, needle, n, fold) == 0)
            return s;
    return nullptr;
}

// Letters count 10..35 and anything else 99, above any base up to 36, which ends Strtol's digit
// loop.
inline int DigitValue(unsigned c) {
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'z')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z')
        return int(c - 'A' + 10);
    return 99;
}

// Adds vertical tab and form feed to IsWhite's set, as C's isspace does in its default locale.
inline bool IsSpaceUnit(unsigned c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

// ---------------------------------------------------------------- 8-bit helpers

bool IsWhiteSpace(char c) { return c == 0 || IsWhite(Unit(c)); }

// An empty text counts as all white space.
bool IsAllWhiteSpace(const char* s) {
    for (; *s; ++s)
        if (!IsWhite(Unit(*s)))
            return false;
    return true;
}

const char* FindFirstNonWhiteSpace(const char* s) {
    while (*s && IsWhite(Unit(*s)))
        ++s;
    return s;
}

char* FindFirstNonWhiteSpace(char* s) { return const_cast<char*>(FindFirstNonWhiteSpace(const_cast<const char*>(s))); }

const char* FindFirstWhiteSpace(const char* s) {
    while (*s && !IsWhite(Unit(*s)))
        ++s;
    return s;
}

char* FindFirstWhiteSpace(char* s) { return const_cast<char*>(FindFirstWhiteSpace(const_cast<const char*>(s))); }

void LTrim(char* s) {
    const char* first = FindFirstNonWhiteSpace(s);
    // The ranges overlap, so memmove; the extra byte carries the terminator.
    if (first != s)
        std::memmove(s, first, std::strlen(first) + 1);
}

void RTrim(char* s) {
    size_t n = std::strlen(s);
    while (n > 0 && IsWhite(Unit(s[n - 1])))
        s[--n] = 0;
}

void Trim(char* s) {
    // Trimming the right end first shortens what LTrim has to move.
    RTrim(s);
    LTrim(s);
}

void StripWhiteSpace(char* s) {
    // Compacts in place; out never passes s, so no byte is overwritten before it is read.
    char* out = s;
    for (; *s; ++s)
        if (!IsWhite(Unit(*s)))
            *out++ = *s;
    *out = 0;
}

void StripAllBut(char* s, const char* keep) {
    char* out = s;
    for (; *s; ++s)
        if (std::strchr(keep, *s))
            *out++ = *s;
    *out = 0;
}

void ToUpper(char* s) {
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z')
            *s = char(*s - 32);
}

void ToLower(char* s) {
    for (; *s; ++s)
        if (*s >= 'A' && *s <= 'Z')
            *s = char(*s + 32);
}

void StringReplaceChar(char* s, char from, char to) {
    for (; *s; ++s)
        if (*s == from)
            *s = to;
}

bool StripPrefixIfPresent(char* s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (n == 0)
        return true;
    // Rstrnicmp stops with a difference at s's terminator, so a text shorter than the prefix is
    // left as it is and answers false.
    if (Rstrnicmp(s, prefix, uint32_t(n)) != 0)
        return false;
    std::memmove(s, s + n, std::strlen(s + n) + 1);
    return true;
}

bool StripSufixIfPresent(char* s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    const size_t len = std::strlen(s);
    // Unlike StripPrefixIfPresent, an empty suffix answers false.
    if (n == 0 || len < n)
        return false;
    if (strcasecmp(s + len - n, suffix) != 0)
        return false;
    s[len - n] = 0;
    return true;
}

int Rstricmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const unsigned ca = Lower(Unit(*a)), cb = Lower(Unit(*b));
        if (ca != cb)
            return int(ca) - int(cb);
        if (ca == 0)
            return 0;
    }
}

int Rstrnicmp(const char* a, const char* b, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned ca = Lower(Unit(a[i])), cb = Lower(Unit(b[i]));
        if (ca != cb)
            return int(ca) - int(cb);
        if (ca == 0)
            return 0;
    }
    return 0;
}

const char* stristr(const char* haystack, const char* needle) {
    // An empty needle matches at the start of a non-empty haystack, but an empty haystack answers
    // null whatever the needle.
    const uint32_t n = uint32_t(std::strlen(needle));
    const unsigned first = Lower(Unit(*needle));
    for (; *haystack; ++haystack)
        if ((n == 0 || Lower(Unit(*haystack)) == first) && Rstrnicmp(haystack, needle, n) == 0)
            return haystack;
    return nullptr;
}

char* stristr(char* haystack, const char* needle) {
    return const_cast<char*>(stristr(const_cast<const char*>(haystack), needle));
}

const char* strnchr(const char* s, uint32_t n, char c) {
    // Stops at n bytes or the terminator, so looking for 0 answers null.
    for (uint32_t i = 0; i < n && s[i]; ++i)
        if (s[i] == c)
            return s + i;
    return nullptr;
}

int striwcmp(const char* a, const char* b) {
    return strnniwcmp(a, b, uint32_t(std::strlen(a)), uint32_t(std::strlen(b)));
}

// Runs of white space compare equal whatever their length, and white space at
// either end does not count, so hand-typed names match their stored form.
int strnniwcmp(const char* a, const char* b, uint32_t na, uint32_t nb) {
    // Example: "  a  b" against "A b " gives 0: leading blanks are skipped, a meets A, both runs
    // of blanks are skipped, b meets b, and the trailing blank is skipped. A lone blank against a
    // letter compares as ' ', so "a b" sorts before "ab".
    uint32_t i = 0, j = 0;
    auto moreA = [&] { return i < na && a[i]; };
    auto moreB = [&] { return j < nb && b[j]; };
    auto skipA = [&] { while (moreA() && IsWhite(Unit(a[i]))) ++i; };
    auto skipB = [&] { while (moreB() && IsWhite(Unit(b[j]))) ++j; };
    skipA();
    skipB();
    while (moreA() && moreB()) {
        const bool wa = IsWhite(Unit(a[i])), wb = IsWhite(Unit(b[j]));
        if (wa && wb) {
            skipA();
            skipB();
            continue;
        }
        const int ca = wa ? ' ' : int(Lower(Unit(a[i])));
        const int cb = wb ? ' ' : int(Lower(Unit(b[j])));
        if (ca != cb)
            return ca - cb;
        ++i;
        ++j;
    }
    skipA();
    skipB();
    // A text that is a prefix of the other sorts first, as with strcmp.
    if (moreA())
        return 1;
    if (moreB())
        return -1;
    return 0;
}

char* FormatUnsignedDecimal(uint32_t value, char* out) {
    // Ten digits hold 4294967295; out needs 11 bytes. The pointer to the written terminator comes
    // back so callers can keep appending.
    char digits[10];
    uint32_t n = 0;
    do
        digits[n++] = char('0' + value % 10);
    while (value /= 10);
    while (n)
        *out++ = digits[--n];
    *out = 0;
    return out;
}

char* FormatDecimal(int32_t value, char* out) {
    if (value < 0) {
        *out++ = '-';
        // 0u - uint32_t(value) gives the magnitude even for INT32_MIN, whose negation does not fit
        // int32_t; out needs 12 bytes then.
        return FormatUnsignedDecimal(0u - uint32_t(value), out);
    }
    return FormatUnsignedDecimal(uint32_t(value), out);
}

char* Ritoa(int value, char* out, int /*radix*/) {
    // The radix is ignored: always decimal, and the start of out comes back.
    FormatDecimal(value, out);
    return out;
}

char* AllocateDString(const char* s, const char* /*file*/, uint32_t /*line*/) {
    if (!s)
        return nullptr;
    const size_t n = std::strlen(s) + 1;
    // Allocated with new[], so the caller releases it with delete[]; null in gives null out.
    char* copy = new char[n];
    std::memcpy(copy, s, n);
    return copy;
}

const char* GetFileNameFromPathName(const char* path) {
    if (!path)
        return "In Path Name Null!";
    // Answers a pointer into path just after the last '/' or '\'; a path that ends in one gives an
    // empty name.
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

void BinToHexString(char* out, const unsigned char* bytes, uint32_t n) {
    // Upper-case digits, two per byte; out needs 2n + 1 bytes.
    static const char digits[] = "0123456789ABCDEF";
    for (uint32_t i = 0; i < n; ++i) {
        *out++ = digits[bytes[i] >> 4];
        *out++ = digits[bytes[i] & 15];
    }
    *out = 0;
}

uint32_t HexCharValue(uint32_t c) {
    // Chosen by range: 'f' (102) gives 15, 'F' (70) gives 15, '7' (55) gives 7.
    if (c > 96)
        return c - 87;
    if (c > 64)
        return c - 55;
    return c - 48;
}

void HexStringToBin(unsigned char* out, const char* hex, uint32_t max) {
    // Whole pairs only, at most max bytes: an odd final digit is ignored.
    uint32_t n = uint32_t(std::strlen(hex) / 2);
    if (n > max)
        n = max;
    for (uint32_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(HexCharValue(Unit(hex[2 * i])) << 4 | HexCharValue(Unit(hex[2 * i + 1])));
}

uint32_t GetSprintfResultLen(const char* fmt, va_list source) {
    // Works on a copy, so the caller's list stays usable for the real format. The arguments are
    // consumed in the order the format names them, so each %s length is read from its own
    // argument.
    va_list args;
    va_copy(args, source);
    uint32_t total = 0;
    const char* p = fmt;
    // Example: "id=%5d %s" with "abc" counts 3, then 32 for the number (above the width 5), then
    // 1, then 3: 39.
    while (*p) {
        if (*p++ != '%') {
            ++total;
            continue;
        }
        uint32_t e = 0, width = 0, precision = 0;
        bool hasWidth = false, hasPrecision = false, afterDot = false, done = false;
        auto setNumber = [&](int v) {
            if (afterDot) {
                hasPrecision = v >= 0;
                precision = v >= 0 ? uint32_t(v) : 0;
            } else {
                hasWidth = true;
                // A negative '*' width stands for left alignment of its magnitude; widening to 64
                // bits keeps INT_MIN from overflowing. A negative '*' precision means none at all.
                width = v < 0 ? uint32_t(-int64_t(v)) : uint32_t(v);
            }
        };
        while (*p && !done) {
            const char c = *p++;
            switch (c) {
            // '0' is taken as a flag here, so a run of digits always starts from 1..9.
            case ' ': case '+': case '-': case '0':
                break;
            case '#':
                e += 2;
                break;
            case '.':
                afterDot = true;
                break;
            case '*':
                setNumber(va_arg(args, int));
                break;
            case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
                int v = c - '0';
                while (*p >= '0' && *p <= '9')
                    v = v * 10 + (*p++ - '0');
                setNumber(v);
                break;
            }
            case '%':
                e += 1;
                done = true;
                break;
            case 'c':
                (void)va_arg(args, int);
                e += 1;
                done = true;
                break;
            case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
                (void)va_arg(args, int);
                // 32 is a fixed allowance per number, more than a 32-bit value needs in any of
                // these bases.
                e += 32;
                done = true;
                break;
            case 'p':
                // "0x" and sixteen digits for a 64-bit pointer.
                (void)va_arg(args, void*);
                e += 18;
                done = true;
                break;
            case 's': {
                const char* s = va_arg(args, const char*);
                uint32_t n = s ? uint32_t(std::strlen(s)) : 6;  // "(null)"
                if (hasPrecision && n > precision)
                    n = precision;
                e += n;
                done = true;
                break;
            }
            case 'S':
                (void)va_arg(args, void*);
                done = true;
                break;
            case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
                (void)va_arg(args, double);
                // Floating values get a fixed 64, which "%f" of a very large value can exceed.
                e += 64;
                done = true;
                break;
            default:
                break;  // length modifiers and the like
            }
        }
        // A width only raises the count; a precision trims only "%s".
        if (hasWidth && e < width)
            e = width;
        total += e;
    }
    va_end(args);
    return total;
}

namespace {

// Namespaces give ':' a meaning of its own, so it is not kept either.
inline bool IsXmlNameStart(unsigned c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

inline bool IsXmlNameChar(unsigned c) {
    return IsXmlNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

inline bool IsXmlChar(unsigned c) {
    // The Char production of XML 1.0: tab, LF, CR and the ranges without surrogates, U+FFFE and
    // U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendXmlChar(CJString& out, unsigned c) {
    // The five predefined entities; a code point XML forbids becomes U+FFFD, and anything from
    // 0x80 up is written as a character reference, so the output stays ASCII: 0xE9 becomes
    // "&#xE9;".
    switch (c) {
    case '&':  out += "&amp;";  return;
    case '<':  out += "&lt;";   return;
    case '>':  out += "&gt;";   return;
    case '"':  out += "&quot;"; return;
    case '\'': out += "&apos;"; return;
    default:   break;
    }
    if (!IsXmlChar(c))
        c = 0xFFFD;
    if (c < 0x80)
        out += char(c);
    else
        out.AppendFormat("&#x%X;", c);
}

}  // namespace

unsigned DecodeUtf8(const unsigned char* text, uint32_t n, uint32_t i, uint32_t* length) {
    // Leading bytes C0, C1 and F5 up are refused outright; the minimum check refuses overlong
    // three- and four-byte forms, and surrogates are refused too. Each success is 0x80 or more, so
    // 0 signals failure, with length untouched. E2 82 AC gives 0x20AC and length 3.
    const unsigned c = text[i];
    uint32_t extra;
    unsigned value, minimum;
    if (c >= 0xC2 && c <= 0xDF)      { extra = 1; value = c & 0x1F; minimum = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { extra = 2; value = c & 0x0F; minimum = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { extra = 3; value = c & 0x07; minimum = 0x10000; }
    else return 0;
    // Not enough bytes follow the leading one.
    if (n - i <= extra)
        return 0;
    for (uint32_t k = 1; k <= extra; ++k) {
        const unsigned b = text[i + k];
        if ((b & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (b & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *length = extra + 1;
    return value;
}

CJString ConvertToLegalXmlName(const CJString& name) {
    const uint32_t n = name.GetLen();
    CJString legal;
    // A name that is empty or starts with other than a letter or '_' gains a leading '_': "3d"
    // gives "_3d".
    if (n == 0 || !IsXmlNameStart(name.GetUnicode(0)))
        legal += '_';
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned c = name.GetUnicode(i);
        // Every character outside ASCII letters, digits, '_', '-' and '.' becomes '_': "a b" gives
        // "a_b".
        legal += IsXmlNameChar(c) ? char(c) : '_';
    }
    return legal;
}

CJString EscapeXmlText(const CJString& text) {
    const uint32_t n = text.GetLen();
    CJString out;
    if (text.IsUnicode()) {
        for (uint32_t i = 0; i < n; ++i) {
            unsigned c = text.GetUnicode(i);
            // A surrogate pair is one character; a lone half is not one at all.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text.GetUnicode(i + 1) >= 0xDC00 &&
                text.GetUnicode(i + 1) <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; a lone half reaches
                // AppendXmlChar as it is and becomes U+FFFD.
                c = 0x10000 + ((c - 0xD800) << 10) + (text.GetUnicode(i + 1) - 0xDC00);
                ++i;
            }
            AppendXmlChar(out, c);
        }
        return out;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.GetCharPtr());
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t length = 1;
        unsigned c = bytes[i];
        if (c >= 0x80) {
            const unsigned decoded = DecodeUtf8(bytes, n, i, &length);
            if (decoded)
                c = decoded;
            else
                length = 1;
        }
        AppendXmlChar(out, c);
        // Skips the continuation bytes; the loop adds the last one.
        i += length - 1;
    }
    return out;
}

void MakeXmlOpeningTag(CJString* out, const CJString& name) {
    // The name is used as it stands: neither escaped nor made legal here.
    CJString tag("<");
    tag += name;
    tag += ">";
    *out = tag;
}

void MakeXmlClosingTag(CJString* out, const CJString& name) {
    CJString tag("</");
    tag += name;
    tag += ">";
    *out = tag;
}

// ---------------------------------------------------------------- CWide

uint32_t CWide::Strlen(const unsigned short* s) {
    const unsigned short* p = s;
    while (*p)
        ++p;
    return uint32_t(p - s);
}

unsigned short* CWide::Strcpy(unsigned short* dst, const unsigned short* s) {
    unsigned short* d = dst;
    while ((*d++ = *s++) != 0) {}
    return dst;
}

unsigned short* CWide::Strncpy(unsigned short* dst, const unsigned short* s, uint32_t n) {
    // Pads with zeros up to n, as strncpy does; when s has n units or more, dst gets no
    // terminator.
    uint32_t i = 0;
    for (; i < n && s[i]; ++i)
        dst[i] = s[i];
    for (; i < n; ++i)
        dst[i] = 0;
    return dst;
}

unsigned short* CWide::Strcat(unsigned short* dst, const unsigned short* s) {
    Strcpy(dst + Strlen(dst), s);
    return dst;
}

unsigned short* CWide::Strcat(unsigned short* dst, const char* s) {
    unsigned short* d = dst + Strlen(dst);
    // Zero-extends each byte; the loop copies the terminator as well.
    while ((*d++ = static_cast<unsigned short>(Unit(*s++))) != 0) {}
    return dst;
}

int CWide::Strcmp(const unsigned short* a, const unsigned short* b) { return CompareUnits(a, b, UINT32_MAX, false); }
int CWide::Strcmp(const unsigned short* a, const char* b) { return CompareUnits(a, b, UINT32_MAX, false); }
int CWide::Stricmp(const unsigned short* a, const unsigned short* b) { return CompareUnits(a, b, UINT32_MAX, true); }
int CWide::Stricmp(const unsigned short* a, const char* b) { return CompareUnits(a, b, UINT32_MAX, true); }
int CWide::Strncmp(const unsigned short* a, const unsigned short* b, uint32_t n) { return CompareUnits(a, b, n, false); }
int CWide::Strncmp(const unsigned short* a, const char* b, uint32_t n) { return CompareUnits(a, b, n, false); }
int CWide::Strnicmp(const unsigned short* a, const unsigned short* b, uint32_t n) { return CompareUnits(a, b, n, true); }
int CWide::Strnicmp(const unsigned short* a, const char* b, uint32_t n) { return CompareUnits(a, b, n, true); }

const unsigned short* CWide::Strstr(const unsigned short* s, const unsigned short* needle) { return FindUnits(s, needle, false); }
const unsigned short* CWide::Strstr(const unsigned short* s, const char* needle) { return FindUnits(s, needle, false); }
const unsigned short* CWide::Stristr(const unsigned short* s, const unsigned short* needle) { return FindUnits(s, needle, true); }
const unsigned short* CWide::Stristr(const unsigned short* s, const char* needle) { return FindUnits(s, needle, true); }

const unsigned short* CWide::Strchr(const unsigned short* s, unsigned short c) {
    // Looking for 0 finds the terminator.
    for (;; ++s) {
        if (*s == c)
            return s;
        if (*s == 0)
            return nullptr;
    }
}

const unsigned short* CWide::Strchr(const unsigned short* s, char c) { return Strchr(s, static_cast<unsigned short>(Unit(c))); }

const unsigned short* CWide::Strrchr(const unsigned short* s, unsigned short c) {
    const unsigned short* last = nullptr;
    for (;; ++s) {
        if (*s == c)
            last = s;
        if (*s == 0)
            return last;
    }
}

const unsigned short* CWide::Strrchr(const unsigned short* s, char c) { return Strrchr(s, static_cast<unsigned short>(Unit(c))); }

uint32_t CWide::UnicodeToAscii(char* out, const unsigned short* s, uint32_t n) {
    uint32_t i = 0;
    // Keeps only the low byte of each unit, writes no terminator and answers the number of bytes
    // written.
    for (; i < n && s[i]; ++i)
        out[i] = char(s[i] & 0xFF);
    return i;
}

int32_t CWide::Atoi(const unsigned short* s) { return Strtol(s, nullptr, 10); }

int32_t CWide::Strtol(const unsigned short* s, unsigned short** end, int base) {
    const unsigned short* p = s;
    while (IsSpaceUnit(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // The prefix counts only when a hex digit follows, so "0xz" in base 0 reads as octal 0 and
    // stops at 'x'.
    const bool hexPrefix = p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16;
    if ((base == 0 || base == 16) && hexPrefix) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        // A leading 0 selects octal: "012" gives 10.
        base = p[0] == '0' ? 8 : 10;
    }
    // A negative result may reach 2147483648, which negates to INT32_MIN; larger values clamp to
    // the limit of their sign. Example: "  -0x1F" in base 0 gives -31.
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    int64_t value = 0;
    bool any = false;
    for (; DigitValue(*p) < base; ++p) {
        any = true;
        value = value * base + DigitValue(*p);
        if (value > limit)
            value = limit;  // overflow clamps, and the digits are still consumed
    }
    if (end)
        *end = const_cast<unsigned short*>(any ? p : s);
    if (!any)
        return 0;
    return int32_t(negative ? -value : value);
}

float CWide::Atof(const unsigned short* s) {
    char text[256];
    uint32_t n = 0;
    // At most the first 255 units, each cut to its low byte, go to atof.
    for (; n < 255 && s[n]; ++n)
        text[n] = char(s[n] & 0xFF);
    text[n] = 0;
    return float(std::atof(text));
}

int CWide::Sprintf(unsigned short* /*dst*/, const unsigned short* /*fmt*/, ...) { return 0; }
