#pragma once
// CJString: the system's one string type. A single pointer to a shared,
// reference-counted text block; copies share the block, and a string takes a
// block of its own before it changes (copy on write). The text is 8-bit until a
// character above 255 is stored, then 16-bit units (UTF-16, unit by unit).
// Sources: JString.cpp; JStringFormat.cpp (time and number formatting).

#include <cstdint>

// The block a string points at. The text follows this 12-byte header in the same
// pool piece of capacity + 13 bytes, with room for the NUL after the capacity.
// Counts are plain counters: strings belong to one thread at a time.
struct CJStringData {
    uint32_t        m_References;
    uint32_t        m_Capacity;                 // bytes of text; 2n + 1 for n 16-bit units
    int32_t         m_IsUnicode;                // 1 when the text is 16-bit units

    char*           GetText()                   { return reinterpret_cast<char*>(this + 1); }
    unsigned short* GetUnicodeText()            { return reinterpret_cast<unsigned short*>(this + 1); }
    uint32_t        GetCapacityInChars() const  { return m_IsUnicode ? m_Capacity / 2 : m_Capacity; }
    uint32_t        GetBlockSize() const        { return m_Capacity + 13; }
};

class CJString {
public:
    // Construction, assignment and release
                CJString();
                CJString(const CJString& other);        // shares the block
                CJString(const char* s);                // null gives ""
                CJString(const char* s, uint32_t n);    // first n bytes; NULs after an early NUL
                CJString(const unsigned short* s);      // always 16-bit
                CJString(const unsigned short* s, uint32_t n);
                CJString(unsigned short ch, uint32_t n);    // ch repeated n times
                CJString(const char* a, uint32_t na, const char* b, uint32_t nb);
    explicit    CJString(uint32_t capacity);            // unwritten 8-bit block for the caller to fill
                ~CJString();

    CJString&   operator=(const CJString& other);
    CJString&   operator=(const char* s);
    void        Set(const CJString& other);
    void        Set(const char* s);                     // always leaves 8-bit text
    void        Set(const char* s, uint32_t n);
    void        Set(const CJString& other, uint32_t n); // first n characters
    void        SetUnicode(const unsigned short* s);
    void        SetUnicode(const unsigned short* s, uint32_t n);
    void        Empty();                                // back to the shared empty block
    void        EmptyContentsButPreserveBuffer();
    void        InitHack();                             // for raw memory no constructor ran over
    void        FreeHack();
    bool        UsesSameBufferAs(const CJString& other) const { return m_pData == other.m_pData; }
    bool        DebugIsUnique() const                   { return m_pData->m_References == 1; }
    bool        DebugHasExtraAllocatedMemory() const;
    const CJStringData* GetData() const                 { return m_pData; }
    static CJStringData* GetGlobalEmptyString();
    static const char*   GetWhiteSpaceChars();          // "\t \r\n"

    // Length and access
    uint32_t    GetLen() const;                         // counts to the NUL every time
    uint32_t    GetLengthInBytes() const;
    uint32_t    GetSizeInBytes() const;                 // with the NUL
    bool        IsEmpty() const;
    bool        ContainsSomething() const               { return !IsEmpty(); }
    bool        IsUnicode() const                       { return m_pData && m_pData->m_IsUnicode; }
    const char* GetCharPtr() const                      { return m_pData->GetText(); }
    const unsigned short* GetUnicodePtr() const         { return m_pData->GetUnicodeText(); }
    unsigned short GetCharacter(uint32_t i) const;      // 0 for an empty string; i unchecked
    unsigned short GetUnicode(uint32_t i) const         { return GetCharacter(i); }
    unsigned short GetCharElse0(uint32_t i) const;      // 0 at or beyond the end
    char        GetChar(uint32_t i) const               { return m_pData->GetText()[i]; }
    unsigned short operator[](uint32_t i) const         { return CharAt(i); }
    void        SetCharacter(uint32_t i, unsigned short c); // i up to the capacity; above 255 widens
    bool        GetContainsOnlyAsciiCharacters() const; // no unit above 255

    // Direct writing into the storage
    char*       GetBuffer(uint32_t n);                  // unique, capacity >= n, text kept
    unsigned short* GetUnicodeBuffer(uint32_t n);       // the same, widening an 8-bit string first
    char*       GetBufferDiscardOldData(uint32_t n);
    void        ReleaseBuffer(uint32_t n = 0xFFFFFFFFu);    // NUL at n; all bits set: the current length
    void        Expand(uint32_t n);                     // capacity at least n
    uint32_t    GetAvailableSpaceLeftInBuffer() const;
    void        Compact();                              // exact-fit copy when there is spare room
    void        ExpandPreserveUnique(uint32_t n);
    void        ExpandReplaceUnique(uint32_t n);

    // Concatenation and insertion; 8-bit text added to a 16-bit string is widened
    void        Concatenate(const char* s);
    void        Concatenate(const char* s, uint32_t n);
    void        Concatenate(const unsigned short* s, uint32_t n);
    void        Concatenate(const CJString& s);
    void        Concatenate(const CJString& s, uint32_t n);
    void        Concatenate(unsigned short c, uint32_t n);
    CJString&   operator+=(const CJString& s)           { Concatenate(s); return *this; }
    CJString&   operator+=(const char* s)               { Concatenate(s); return *this; }
    CJString&   operator+=(char c)                      { Concatenate(&c, 1); return *this; }
    CJString&   operator+=(unsigned short c)            { Concatenate(&c, 1); return *this; }
    CJString&   operator<<(const CJString& s)           { Concatenate(s); return *this; }
    CJString&   operator<<(const char* s)               { Concatenate(s); return *this; }
    CJString&   operator<<(char c)                      { Concatenate(&c, 1); return *this; }
    CJString&   operator<<(unsigned short c)            { Concatenate(&c, 1); return *this; }
    void        Insert(const char* s, uint32_t pos);    // before character pos
    void        InsertString(uint32_t pos, const CJString& s);
    void        InsertCharacter(uint32_t pos, unsigned short c);
    void        AppendStringWithSeparatorIfNeeded(const char* sep, const char* s);
    void        AppendStringWithSeparatorIfNeeded(const char* sep, const CJString& s);
    void        AppendStringWithSeparatorIfNeeded(const CJString& sep, const CJString& s);

    // Paths ("/" is the separator written; "\" is read as one too)
    void        AppendFileToFolder(const char* name, uint32_t n);
    void        AppendFileToFolder(const char* name);   // null counts as ""
    void        AppendFileToFolder(const CJString& name);
    void        MakePathName(const char* folder, const char* name);
    void        MakePathName(const char* folder, const char* name, const char* extension);
    void        MakeDashFolderPathName(const char* base, const char* path, const char* folder, const char* suffix);
    void        MakeDashFilePathName(const char* base, const char* path, const char* suffix);
    static void SplitPathName(const CJString& path, CJString* folder, CJString* file);  // either may be null
    static void SplitPathName(const char* path, CJString* folder, CJString* file);
    bool        StripPrefixIfPresent(const char* prefix);   // ignoring case
    bool        StripPrefixIfPresent(const CJString& prefix);
    bool        StripSufixIfPresent(const char* suffix);    // ignoring case; false for ""
    bool        StripSufixIfPresent(const CJString& suffix);
    // The disk names files in UTF-8: text becomes a file name through ToUtf8, and
    // a name read from the disk becomes text through SetFromUtf8.
    CJString    ToUtf8() const;                         // 8-bit string of UTF-8 bytes; a lone surrogate is U+FFFD
    void        SetFromUtf8(const char* bytes);         // a byte of no UTF-8 sequence is read as Latin-1

    // Search: character indices, -1 when not found
    int32_t     FindCharacter(uint32_t c, uint32_t start = 0, bool forward = true) const;
    int32_t     FindString(const CJString& s, uint32_t start = 0) const;
    int32_t     FindString(const char* s, uint32_t start = 0) const;
    int32_t     FindStringNoCase(const CJString& s, uint32_t start = 0) const;
    int32_t     FindStringNoCase(const char* s, uint32_t start = 0) const;
    uint32_t    CountOccurrencesOfCharacter(uint32_t c, uint32_t start = 0) const;
    uint32_t    GetNumberOfLinesInString(uint32_t start = 0) const;    // line feeds + 1
    uint32_t    FindFirstNonWhiteSpace() const;         // the length when there is none
    bool        IsWhiteSpace(uint32_t i) const;
    bool        IsAllWhiteSpace() const;                // true for ""
    bool        ContainsSomethingOtherThanWhiteSpace() const { return !IsAllWhiteSpace(); }

    // Replace and remove; each builds before + with + after into an exact-fit block
    bool        ReplaceString(const char* find, const char* with, uint32_t start = 0);
    bool        ReplaceString(const char* find, const CJString& with, uint32_t start = 0);
    bool        ReplaceString(const CJString& find, const CJString& with, uint32_t start = 0);
    void        ReplaceString(uint32_t pos, uint32_t count, const CJString& with);
    uint32_t    ReplaceAllStrings(const char* find, const CJString& with, uint32_t start = 0);
    uint32_t    ReplaceAllStrings(const CJString& find, const CJString& with, uint32_t start = 0);
    uint32_t    ReplaceAllStringsNoCase(const char* find, const CJString& with, uint32_t start = 0);
    void        RemovePartOfString(uint32_t pos, uint32_t count);
    CJString    Mid(uint32_t start) const;
    CJString    Mid(uint32_t start, uint32_t count) const;
    CJString    Right(uint32_t n) const;
    void        SplitAtCharacter(CJString* left, CJString* right, unsigned short c) const;

    // Trimming, case and filtering
    void        RTrim();
    void        LTrim();
    void        StripWhiteSpace();
    void        StripAllBut(const char* keep);
    void        ToUpper();                              // ASCII letters only
    void        ToLower();
    void        ReplaceChar(char from, char to);

    // Width
    void        ConvertToUnicode();
    void        ConvertToASCII();                       // units above 255 become '*'
    void        TruncateToASCII();                      // units keep their low 8 bits

    // Comparison: negative when this string sorts first; "" sorts before anything
    int         Compare(const CJString& s) const;
    int         Compare(const char* s) const;           // null counts as below everything
    int         CompareNoCase(const CJString& s) const;
    int         CompareNoCase(const char* s) const;     // null counts as ""
    int         ComparePartial(const CJString& s, uint32_t n) const;
    int         ComparePartial(const char* s, uint32_t n) const;
    int         ComparePartialNoCase(const CJString& s, uint32_t n) const;
    int         ComparePartialNoCase(const char* s, uint32_t n) const;

    // Hex and the "UNICODE-HEX<...>" form that carries 16-bit text through 8-bit files
    void        BinToHexString(const unsigned char* bytes, uint32_t n);
    void        HexStringToBin(unsigned char* out, uint32_t n) const;
    CJString    EncodeUnicodeAsHex() const;             // most significant byte of each unit first
    CJString    EncodeAllAsUnicodeHex() const;          // the same even for text that 8 bits would hold
    void        DecodeHexUnicode();

    // printf-style formatting; the buffer is sized exactly by vsnprintf
    int32_t     Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));     // leaves 8-bit text
    int32_t     AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    // ------------------------------------------------------------ Formatting
    // Times, numbers and the filling of translated texts (JStringFormat.cpp).
    // Times are whole minutes, seconds and hours cut toward zero; separators
    // and suffixes are the translated strings of JStringFormat.h.
    void        FormatTime(const char* fmt, float seconds);    // fmt takes minutes, seconds, hundredths
    void        FormatTimeHMS(float seconds);           // "01:05:09"
    void        AutoFormatTime(float seconds);          // "2d 3:07m", "1:05:09s" or "5:07"
    void        FormatNumber(int32_t n);                // "-1,234,567"
    void        Itoa(int value, int radix);             // always decimal; leaves 8-bit text
    int32_t     Atol() const;
    float       Atof() const;

    // Placeholder filling: each call fills the first placeholder of its kind
    // left in the text, so placeholders of one kind fill in reading order.
    void        CleanUpFormatString();                  // first "%%" becomes "%"
    bool        ReplaceString(const CJString& value);   // cleans up, then the first "%s"
    bool        ReplaceString(const char* value);       // the first "%s", no clean-up
    bool        ReplaceDecimal(int32_t value, uint32_t zeroPad, uint32_t width);    // "%d", else "%u", else "%i"
    bool        ReplaceDecimal(const char* find, int32_t value, uint32_t zeroPad, uint32_t width);
    void        AppendDecimal(int32_t value, uint32_t zeroPad, uint32_t width);
    bool        ReplaceFloat(float value, uint32_t zeroPad, int32_t width, uint32_t decimals);  // "%f", else "%g"
    void        AppendFloat(float value, uint32_t zeroPad, int32_t width, uint32_t decimals);
    uint32_t    ReplaceAllStringsNoCase(const char* find, int value, uint32_t start = 0);

    // Number operators append the "%d", "%u" and "%f" texts
    CJString&   operator<<(int value);
    CJString&   operator<<(unsigned int value);
    CJString&   operator<<(float value);                // six decimals

private:
    bool        IsWritable() const;                     // unique, and not the shared empty block
    unsigned short CharAt(uint32_t i) const;
    uint32_t    CapacityInChars() const                 { return m_pData->GetCapacityInChars(); }
    void        SetReference(CJStringData* data);
    void        TerminateReference();
    void        AllocateData(uint32_t n, bool wide);    // replaces the pointer without releasing
    void        AllocateAndSetData(const char* s, uint32_t n);
    void        AllocateAndSetData(const unsigned short* s, uint32_t n);
    void        Adopt(CJStringData* data);              // releases the own block, takes data as is
    CJString    Copy(uint32_t start, uint32_t count) const;
    void        Splice(uint32_t pos, uint32_t count, const CJString& with);
    uint32_t    ReplaceAll(const CJString& find, const CJString& with, uint32_t start, bool noCase);
    int32_t     Find(const CJString& s, uint32_t start, bool noCase) const;
    bool        EqualNoCaseAt(uint32_t pos, const CJString& s) const;

    CJStringData* m_pData;
};
