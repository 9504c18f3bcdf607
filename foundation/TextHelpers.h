#pragma once
// Helpers on raw NUL-terminated text: 8-bit C strings, 16-bit unit strings
// (CWide), printf length estimates and XML tag names. White space is "\t \r\n"
// everywhere; case folding touches the ASCII letters only.

#include <cstdarg>
#include <cstdint>

class CJString;

extern const char WhiteSpaceChars[];    // "\t \r\n"

// 8-bit helpers; the char* forms change the text in place.
bool        IsWhiteSpace(char c);                        // NUL counts as white space too
bool        IsAllWhiteSpace(const char* s);              // true for ""
const char* FindFirstNonWhiteSpace(const char* s);       // the NUL when there is none
char*       FindFirstNonWhiteSpace(char* s);
const char* FindFirstWhiteSpace(const char* s);          // the NUL when there is none
char*       FindFirstWhiteSpace(char* s);
void        LTrim(char* s);
void        RTrim(char* s);
void        Trim(char* s);
void        StripWhiteSpace(char* s);                    // removes every white-space character
void        StripAllBut(char* s, const char* keep);      // keeps only characters found in keep
void        ToUpper(char* s);
void        ToLower(char* s);
void        StringReplaceChar(char* s, char from, char to);
bool        StripPrefixIfPresent(char* s, const char* prefix);   // ignoring case; "" always matches
bool        StripSufixIfPresent(char* s, const char* suffix);    // ignoring case; "" never matches

int         Rstricmp(const char* a, const char* b);      // tolower(a[i]) - tolower(b[i])
int         Rstrnicmp(const char* a, const char* b, uint32_t n);
const char* stristr(const char* haystack, const char* needle);   // null for an empty haystack
char*       stristr(char* haystack, const char* needle);
const char* strnchr(const char* s, uint32_t n, char c);  // within the first n characters
int         striwcmp(const char* a, const char* b);      // ignoring case and white-space layout
int         strnniwcmp(const char* a, const char* b, uint32_t na, uint32_t nb);

char*       Ritoa(int value, char* out, int radix);      // always decimal; returns out
// "%d" and "%u" without the C library; out holds 12 bytes; answer the NUL written.
char*       FormatDecimal(int32_t value, char* out);
char*       FormatUnsignedDecimal(uint32_t value, char* out);
char*       AllocateDString(const char* s, const char* file, uint32_t line);  // new[] copy, null for null
const char* GetFileNameFromPathName(const char* path);   // text after the last '/' or '\'

void        BinToHexString(char* out, const unsigned char* bytes, uint32_t n);  // writes 2n + 1 chars
uint32_t    HexCharValue(uint32_t c);                    // unchecked: any non-digit gives garbage
void        HexStringToBin(unsigned char* out, const char* hex, uint32_t max);  // odd last digit ignored

// An estimate of what vsprintf writes for the common conversions. It undercounts
// long "%f" values, "%S" and unlisted conversions: size buffers with vsnprintf.
uint32_t    GetSprintfResultLen(const char* fmt, va_list args);

// The code point of a well-formed UTF-8 sequence at text[i] of n bytes (its
// length in *length), or 0 when the bytes there are not one.
unsigned    DecodeUtf8(const unsigned char* text, uint32_t n, uint32_t i, uint32_t* length);

// A legal XML element name: every character that may not stand in a name
// (' ', '?', '&', '\'' and the rest) becomes '_', and a name that may not start
// as it does ("", a digit, '-' or '.') is given a leading '_'.
CJString    ConvertToLegalXmlName(const CJString& name);
// Text fit to stand between XML tags: & < > " ' as entity references, other
// characters outside ASCII as character references (8-bit text that is not
// UTF-8 is read as Latin-1), and characters XML cannot carry as U+FFFD.
CJString    EscapeXmlText(const CJString& text);
void        MakeXmlOpeningTag(CJString* out, const CJString& name);
void        MakeXmlClosingTag(CJString* out, const CJString& name);

// Folds "a"-"z" onto "A"-"Z"; every other unit stays.
inline unsigned short ToUpperInternal(unsigned short c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// Operations on NUL-terminated 16-bit unit strings. The char forms read each
// byte as its value 0-255.
class CWide {
public:
    static uint32_t         Strlen(const unsigned short* s);
    static unsigned short*  Strcpy(unsigned short* dst, const unsigned short* s);
    static unsigned short*  Strncpy(unsigned short* dst, const unsigned short* s, uint32_t n);  // zero-fills
    static unsigned short*  Strcat(unsigned short* dst, const unsigned short* s);
    static unsigned short*  Strcat(unsigned short* dst, const char* s);

    static int              Strcmp(const unsigned short* a, const unsigned short* b);
    static int              Strcmp(const unsigned short* a, const char* b);
    static int              Stricmp(const unsigned short* a, const unsigned short* b);
    static int              Stricmp(const unsigned short* a, const char* b);
    static int              Strncmp(const unsigned short* a, const unsigned short* b, uint32_t n);
    static int              Strncmp(const unsigned short* a, const char* b, uint32_t n);
    static int              Strnicmp(const unsigned short* a, const unsigned short* b, uint32_t n);
    static int              Strnicmp(const unsigned short* a, const char* b, uint32_t n);

    static const unsigned short* Strstr(const unsigned short* s, const unsigned short* needle);  // s for ""
    static const unsigned short* Strstr(const unsigned short* s, const char* needle);
    static const unsigned short* Stristr(const unsigned short* s, const unsigned short* needle);
    static const unsigned short* Stristr(const unsigned short* s, const char* needle);
    static const unsigned short* Strchr(const unsigned short* s, unsigned short c);  // 0 finds the end
    static const unsigned short* Strchr(const unsigned short* s, char c);
    static const unsigned short* Strrchr(const unsigned short* s, unsigned short c);
    static const unsigned short* Strrchr(const unsigned short* s, char c);

    static uint32_t         UnicodeToAscii(char* out, const unsigned short* s, uint32_t n);  // low bytes, no NUL
    static int32_t          Atoi(const unsigned short* s);
    static int32_t          Strtol(const unsigned short* s, unsigned short** end, int base);  // clamps
    static float            Atof(const unsigned short* s);
    static int              Sprintf(unsigned short* dst, const unsigned short* fmt, ...);  // writes nothing
};
