/*
 * Implements CJString, a reference-counted string whose text lives in a pooled block: a 12-byte
 * header holding a count, a byte capacity and a width flag, followed by 8-bit or 16-bit text ended
 * by a zero unit. Copies share a block, and writers first make the block their own through
 * ExpandPreserveUnique, ExpandReplaceUnique or a new block handed to Adopt, which releases the old
 * one. One constant empty block stands for every empty string and is never freed. Because
 * arguments may point into the string's own text, writers build the result aside, keep a counted
 * copy of the source, or pin the block with CBlockHold before growing. The string widens to 16
 * bits whenever a unit above 255 must be stored, and narrows only on request or when every unit
 * fits.
 */
#include "foundation/JString.h"

#include "foundation/MemoryPool.h"
#include "foundation/TextHelpers.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <strings.h>

// NewBlock asks for capacity + 13 bytes: this 12-byte header, capacity bytes of text and one more
// for the terminator.
static_assert(sizeof(CJStringData) == 12, "the text follows a 12-byte header");

namespace {

// The one empty block. Constant-initialised, so it is ready before any static
// constructor in any file runs. Two zero units, so it reads as "" in either width.
struct CEmptyBlock {
    CJStringData    m_Header;
    unsigned short  m_Text[2];
};
CEmptyBlock s_EmptyBlock = {{1, 0, 0}, {0, 0}};
static_assert(offsetof(CEmptyBlock, m_Text) == sizeof(CJStringData), "empty text follows its header");

// Every empty string points here; the address test keeps this block out of IsWritable and out of
// Release's free.
inline CJStringData* EmptyBlock() { return &s_EmptyBlock.m_Header; }

// The length must equal the prefix's characters without its terminator: EncodeAllAsUnicodeHex
// copies exactly that many bytes and DecodeHexUnicode skips that many to reach the digits.
const char kUnicodeHexPrefix[] = "UNICODE-HEX<";
const uint32_t kUnicodeHexPrefixLen = 12;

// Makes a block with one reference for chars units of the given width, terminated at chars but
// otherwise unfilled. m_Capacity is the text room in bytes minus one: 8-bit gives chars, 16-bit
// gives 2*chars+1. For 5 wide units the request is 11 + 13 = 24 bytes, and the 12 after the header
// hold 5 units plus the terminator.
CJStringData* NewBlock(uint32_t chars, bool wide) {
    const uint32_t capacity = wide ? 2 * chars + 1 : chars;
    auto* d = static_cast<CJStringData*>(CMemoryPoolArray::Instance()->Allocate(size_t(capacity) + 13));
    d->m_References = 1;
    d->m_Capacity = capacity;
    d->m_IsUnicode = wide ? 1 : 0;
    if (wide)
        d->GetUnicodeText()[chars] = 0;
    else
        d->GetText()[chars] = 0;
    return d;
}

// Drops one reference and returns the block to the pool when none remain.
void Release(CJStringData* d) {
    // The empty block is never freed, even when raw-memory strings let its count drift.
    if (--d->m_References == 0 && d != EmptyBlock())
        CMemoryPoolArray::Instance()->Free(d, d->GetBlockSize());
}

inline bool IsWhite(unsigned c) { return c == '\t' || c == ' ' || c == '\r' || c == '\n'; }
inline unsigned Upper(unsigned c) { return c >= 'a' && c <= 'z' ? c - 32u : c; }

// Counts units up to the first zero but never past n, for sources that need not be terminated
// within n.
inline uint32_t UnitLen(const unsigned short* s, uint32_t n) {
    uint32_t k = 0;
    while (k < n && s[k])
        ++k;
    return k;
}

// Copies n units of either width into either width, keeping each value.
template <class D, class S>
inline void CopyUnits(D* dst, const S* src, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        dst[i] = static_cast<D>(src[i]);
}

// Copies [start, start + n) of a string into dst in dst's width.
template <class D>
inline void CopyFrom(D* dst, const CJString& s, uint32_t start, uint32_t n) {
    if (s.IsUnicode())
        CopyUnits(dst, s.GetUnicodePtr() + start, n);
    else
        CopyUnits(dst, reinterpret_cast<const unsigned char*>(s.GetCharPtr()) + start, n);
}

// Keeps a block alive while its own text is being added to the string that owns it,
// so that growing the string cannot free the text being read.
class CBlockHold {
public:
    // Pins d only when p lies in its text room. The extra count also makes IsWritable false, so
    // the next growth copies into a new block while p still reads from this one.
    CBlockHold(CJStringData* d, const void* p) : m_pData(nullptr) {
        const uintptr_t text = reinterpret_cast<uintptr_t>(d->GetText());
        const uintptr_t q = reinterpret_cast<uintptr_t>(p);
        if (q >= text && q <= text + d->m_Capacity + 1) {
            m_pData = d;
            ++d->m_References;
        }
    }
    ~CBlockHold() {
        if (m_pData)
            Release(m_pData);
    }
private:
    CJStringData* m_pData;
};

// Formats into out and answers the character count. A null format, an empty result or a formatting
// error (a negative count) leaves out empty and answers 0.
int32_t FormatArgs(CJString& out, const char* fmt, va_list args) {
    if (!fmt) {
        out.Empty();
        return 0;
    }
    va_list sizing;
    // The sizing call consumes a va_list; the copy lets the same arguments be read again for the
    // real write.
    va_copy(sizing, args);
    const int len = std::vsnprintf(nullptr, 0, fmt, sizing);
    va_end(sizing);
    if (len <= 0) {
        out.Empty();
        return 0;
    }
    // Always a fresh block: the arguments may point into the string's own text.
    CJString text{uint32_t(len)};
    // The new block has room for len characters and a terminator, which is exactly what vsnprintf
    // is told it may write.
    std::vsnprintf(text.GetBuffer(0), size_t(len) + 1, fmt, args);
    out = text;
    return len;
}

} // namespace

// ---------------------------------------------------------------- block primitives

CJStringData* CJString::GetGlobalEmptyString() { return EmptyBlock(); }
const char* CJString::GetWhiteSpaceChars() { return WhiteSpaceChars; }

// Writable means this string is the only holder and the block is not the shared empty one.
bool CJString::IsWritable() const { return m_pData->m_References < 2 && m_pData != EmptyBlock(); }

// Takes a counted reference without releasing the current block; callers release the old one
// themselves.
void CJString::SetReference(CJStringData* data) {
    m_pData = data;
    ++data->m_References;
}

void CJString::TerminateReference() { Release(m_pData); }

void CJString::AllocateData(uint32_t n, bool wide) { m_pData = NewBlock(n, wide); }

// Copies up to the first NUL within n and zero-fills the rest, so the block keeps capacity n while
// GetLen may be shorter. For s = "ab\0cd" and n = 5 the text is "ab" followed by three zeros.
void CJString::AllocateAndSetData(const char* s, uint32_t n) {
    if (!s || n == 0) {
        SetReference(EmptyBlock());
        return;
    }
    AllocateData(n, false);
    char* text = m_pData->GetText();
    const size_t k = strnlen(s, n);
    std::memcpy(text, s, k);
    std::memset(text + k, 0, n - k);
}

// The 16-bit counterpart: units up to the first zero unit within n, then zeros through n.
void CJString::AllocateAndSetData(const unsigned short* s, uint32_t n) {
    if (!s || n == 0) {
        SetReference(EmptyBlock());
        return;
    }
    AllocateData(n, true);
    unsigned short* text = m_pData->GetUnicodeText();
    const uint32_t k = UnitLen(s, n);
    std::memcpy(text, s, size_t(k) * 2);
    std::memset(text + k, 0, size_t(n - k) * 2);
}

// Takes over a block that already carries this string's reference, as NewBlock makes it, and
// releases the previous block.
void CJString::Adopt(CJStringData* data) {
    Release(m_pData);
    m_pData = data;
}

// Makes the block private with room for at least n characters, keeping the text and the width. A
// private block with enough room is left alone; otherwise n is raised to the length so the copy
// fits.
void CJString::ExpandPreserveUnique(uint32_t n) {
    if (IsWritable() && CapacityInChars() >= n)
        return;
    const uint32_t len = GetLen();
    if (n < len)
        n = len;
    const bool wide = IsUnicode();
    CJStringData* d = NewBlock(n, wide);
    if (wide) {
        std::memcpy(d->GetUnicodeText(), GetUnicodePtr(), size_t(len) * 2);
        d->GetUnicodeText()[len] = 0;
    } else {
        std::memcpy(d->GetText(), GetCharPtr(), len);
        d->GetText()[len] = 0;
    }
    Adopt(d);
}

// The same ownership and room rule, but a new block starts empty, for callers that overwrite
// everything.
void CJString::ExpandReplaceUnique(uint32_t n) {
    if (IsWritable() && CapacityInChars() >= n)
        return;
    CJStringData* d = NewBlock(n, IsUnicode());
    if (d->m_IsUnicode)
        d->GetUnicodeText()[0] = 0;
    else
        d->GetText()[0] = 0;
    Adopt(d);
}

// ---------------------------------------------------------------- construction

CJString::CJString() { SetReference(EmptyBlock()); }
CJString::CJString(const CJString& other) { SetReference(other.m_pData); }
// A null pointer reads as empty.
CJString::CJString(const char* s) { AllocateAndSetData(s, s ? uint32_t(std::strlen(s)) : 0); }
CJString::CJString(const char* s, uint32_t n) { AllocateAndSetData(s, n); }
// A null pointer reads as empty. NewBlock has already put the terminator at n, so only the n units
// are copied.
CJString::CJString(const unsigned short* s) {
    if (!s) {
        SetReference(EmptyBlock());
        return;
    }
    const uint32_t n = CWide::Strlen(s);
    AllocateData(n, true);
    std::memcpy(m_pData->GetUnicodeText(), s, size_t(n) * 2);
}
CJString::CJString(const unsigned short* s, uint32_t n) { AllocateAndSetData(s, n); }

// Repeats ch n times. The string is 16-bit only when ch does not fit in 8 bits, so (' ', 3) gives
// an 8-bit "   ".
CJString::CJString(unsigned short ch, uint32_t n) {
    if (n == 0) {
        SetReference(EmptyBlock());
        return;
    }
    AllocateData(n, ch > 255);
    if (ch > 255) {
        for (uint32_t i = 0; i < n; ++i)
            m_pData->GetUnicodeText()[i] = ch;
    } else {
        std::memset(m_pData->GetText(), ch, n);
    }
}

// Joins two 8-bit runs taken by length, embedded NULs included, into one exact-fit block.
CJString::CJString(const char* a, uint32_t na, const char* b, uint32_t nb) {
    if (na + nb == 0) {
        SetReference(EmptyBlock());
        return;
    }
    AllocateData(na + nb, false);
    std::memcpy(m_pData->GetText(), a, na);
    std::memcpy(m_pData->GetText() + na, b, nb);
}

// An empty 8-bit string with room for capacity characters; a capacity of 0 gives the empty block.
CJString::CJString(uint32_t capacity) {
    if (capacity == 0) {
        SetReference(EmptyBlock());
        return;
    }
    AllocateData(capacity, false);
    m_pData->GetText()[0] = 0;
}

CJString::~CJString() {
    TerminateReference();
    m_pData = nullptr;
}

CJString& CJString::operator=(const CJString& other) {
    Set(other);
    return *this;
}

CJString& CJString::operator=(const char* s) {
    Set(s);
    return *this;
}

void CJString::Set(const CJString& other) {
    // Both already share this block, so the counts stay as they are.
    if (other.m_pData == m_pData)
        return;
    CJStringData* old = m_pData;
    SetReference(other.m_pData);
    Release(old);
}

void CJString::Set(const char* s) {
    if (!s) {
        Empty();
        return;
    }
    Set(s, uint32_t(std::strlen(s)));
}

// The block is reused in place only when this string owns it and m_Capacity, counted in bytes,
// covers n. A 16-bit block reused here turns 8-bit, and its byte room is more than enough.
void CJString::Set(const char* s, uint32_t n) {
    if (!s || n == 0) {
        Empty();
        return;
    }
    if (IsWritable() && m_pData->m_Capacity >= n) {
        // memmove: s may lie inside this very block.
        char* text = m_pData->GetText();
        const size_t k = strnlen(s, n);
        std::memmove(text, s, k);
        // Zeroes from the first NUL through n, so the byte after the text is always a terminator:
        // for n = 4 and s = "ab", bytes 2 to 4 become zero.
        if (k == n)
            text[k] = 0;
        else
            std::memset(text + k, 0, n - k + 1);
        m_pData->m_IsUnicode = 0;
        return;
    }
    // The new block is filled before the old one is released, so s may still point into the old
    // text.
    CJStringData* old = m_pData;
    AllocateAndSetData(s, n);
    Release(old);
}

// Takes the first n characters of other, clamped to its length.
void CJString::Set(const CJString& other, uint32_t n) { Set(other.Mid(0, n)); }

void CJString::SetUnicode(const unsigned short* s) {
    // Built aside first, so the 16-bit source may be this string's own text.
    CJString copy(s);
    Set(copy);
}

void CJString::SetUnicode(const unsigned short* s, uint32_t n) {
    CJString copy(s, n);
    Set(copy);
}

void CJString::Empty() {
    CJStringData* old = m_pData;
    // The empty block is referenced before the old block is released.
    SetReference(EmptyBlock());
    Release(old);
}

void CJString::EmptyContentsButPreserveBuffer() {
    // A shared or empty block is replaced by the empty block, since writing a terminator into it
    // would change every other holder's text.
    if (!IsWritable()) {
        Empty();
        return;
    }
    if (IsUnicode())
        m_pData->GetUnicodeText()[0] = 0;
    else
        m_pData->GetText()[0] = 0;
}

// Points at the empty block without counting a reference; Release never frees that block, so its
// count may drift.
void CJString::InitHack() { m_pData = EmptyBlock(); }

// Releases a real block and goes back to the uncounted empty block; a null or empty pointer is
// left as it is.
void CJString::FreeHack() {
    if (m_pData && m_pData != EmptyBlock()) {
        Release(m_pData);
        m_pData = EmptyBlock();
    }
}

// True when the block has room beyond the text, as after trimming or after GetBuffer asked for a
// larger size.
bool CJString::DebugHasExtraAllocatedMemory() const { return GetLen() < CapacityInChars(); }

// ---------------------------------------------------------------- length and access

// GCC sees the empty block's header alone and misses the text room behind it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
// Measured on every call by scanning to the terminator, so the cost grows with the length.
uint32_t CJString::GetLen() const {
    return IsUnicode() ? CWide::Strlen(GetUnicodePtr()) : uint32_t(std::strlen(GetCharPtr()));
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

uint32_t CJString::GetLengthInBytes() const { return IsUnicode() ? 2 * GetLen() : GetLen(); }
// Counts the terminator too: one byte for 8-bit text, two for 16-bit.
uint32_t CJString::GetSizeInBytes() const { return IsUnicode() ? 2 * GetLen() + 2 : GetLen() + 1; }
bool CJString::IsEmpty() const { return IsUnicode() ? GetUnicodePtr()[0] == 0 : GetCharPtr()[0] == 0; }

// There is no bounds check, so i must not pass the length, where the terminator is read.
unsigned short CJString::CharAt(uint32_t i) const {
    return IsUnicode() ? GetUnicodePtr()[i] : static_cast<unsigned char>(GetCharPtr()[i]);
}

// Answers 0 for an empty string whatever i is, and otherwise the same as CharAt.
unsigned short CJString::GetCharacter(uint32_t i) const { return IsEmpty() ? 0 : CharAt(i); }
// Only the text up to i is looked at: readers ask for the first character of every line.
unsigned short CJString::GetCharElse0(uint32_t i) const {
    if (IsUnicode()) {
        const unsigned short* s = GetUnicodePtr();
        for (uint32_t j = 0; j < i; ++j)
            if (!s[j])
                return 0;
        return s[i];
    }
    const char* s = GetCharPtr();
    for (uint32_t j = 0; j < i; ++j)
        if (!s[j])
            return 0;
    return static_cast<unsigned char>(s[i]);
}

// Writing 0 at i cuts the text there, which RTrim, ReleaseBuffer and StripSufixIfPresent rely on.
// A unit above 255 widens the string first. ExpandPreserveUnique keeps the capacity but makes the
// block private, so the write never reaches another holder's text. i must lie within the capacity.
void CJString::SetCharacter(uint32_t i, unsigned short c) {
    if (c > 255 && !IsUnicode())
        ConvertToUnicode();
    ExpandPreserveUnique(CapacityInChars());
    if (IsUnicode())
        m_pData->GetUnicodeText()[i] = c;
    else
        m_pData->GetText()[i] = char(c);
}

// Any unit up to 255 passes, not only 0 to 127, and 8-bit strings always pass.
bool CJString::GetContainsOnlyAsciiCharacters() const {
    if (!IsUnicode())
        return true;
    for (const unsigned short* p = GetUnicodePtr(); *p; ++p)
        if (*p > 255)
            return false;
    return true;
}

// ---------------------------------------------------------------- buffers

char* CJString::GetBuffer(uint32_t n) {
    // Makes the block private with room for n characters, never shrinking it, and hands back its
    // text for direct writing; ReleaseBuffer settles the length afterwards.
    const uint32_t cap = CapacityInChars();
    ExpandPreserveUnique(n > cap ? n : cap);
    return m_pData->GetText();
}

unsigned short* CJString::GetUnicodeBuffer(uint32_t n) {
    // An 8-bit block holds n bytes, not n units: widen first so the caller's units fit.
    ConvertToUnicode();
    const uint32_t cap = CapacityInChars();
    ExpandPreserveUnique(n > cap ? n : cap);
    return m_pData->GetUnicodeText();
}

// Like GetBuffer, except that a new block starts empty instead of keeping the text.
char* CJString::GetBufferDiscardOldData(uint32_t n) {
    const uint32_t cap = CapacityInChars();
    const uint32_t want = n > cap ? n : cap;
    // Both n and the capacity are 0: no block is made and the current text is handed back.
    if (want == 0)
        return m_pData->GetText();
    ExpandReplaceUnique(want);
    return m_pData->GetText();
}

void CJString::ReleaseBuffer(uint32_t n) {
    // 0xFFFFFFFF means the caller wrote its own terminator, so the length is measured; any other n
    // puts the terminator at n.
    if (n == 0xFFFFFFFFu)
        n = GetLen();
    SetCharacter(n, 0);
}

void CJString::Expand(uint32_t n) {
    // Only grows: a block that is large enough is kept even when it is shared.
    if (CapacityInChars() < n)
        ExpandPreserveUnique(n);
}

uint32_t CJString::GetAvailableSpaceLeftInBuffer() const { return CapacityInChars() - GetLen(); }

void CJString::Compact() {
    const uint32_t len = GetLen();
    // Copy makes an exact-fit block, so room left over after trimming is given back.
    if (len < CapacityInChars())
        Set(Copy(0, len));
}

// ---------------------------------------------------------------- concatenation

void CJString::Concatenate(const char* s) {
    // A null pointer appends nothing.
    if (s)
        Concatenate(s, uint32_t(std::strlen(s)));
}

// Appends up to n bytes of s and stops at a NUL; a 16-bit string receives them widened, one unit
// per byte.
void CJString::Concatenate(const char* s, uint32_t n) {
    if (!s || n == 0)
        return;
    // An empty string takes s through Set, which may reuse a private block instead of growing it.
    if (IsEmpty()) {
        Set(s, n);
        return;
    }
    const uint32_t k = uint32_t(strnlen(s, n));
    if (k == 0)
        return;
    // Taken before the length is read and the block grown. If s points into this text, the hold
    // keeps it readable after ExpandPreserveUnique adopts a new block.
    CBlockHold hold(m_pData, s);
    const uint32_t len = GetLen();
    ExpandPreserveUnique(len + k);
    if (IsUnicode()) {
        unsigned short* text = m_pData->GetUnicodeText() + len;
        CopyUnits(text, reinterpret_cast<const unsigned char*>(s), k);
        text[k] = 0;
    } else {
        char* text = m_pData->GetText() + len;
        std::memcpy(text, s, k);
        text[k] = 0;
    }
}

// Appends up to n units of s and stops at a zero unit. This string widens only when some appended
// unit exceeds 255; otherwise the units are stored as bytes of the same value.
void CJString::Concatenate(const unsigned short* s, uint32_t n) {
    if (!s || n == 0)
        return;
    const uint32_t k = UnitLen(s, n);
    if (k == 0)
        return;
    bool high = false;
    for (uint32_t i = 0; i < k && !high; ++i)
        high = s[i] > 255;
    // The hold comes before ConvertToUnicode, which also replaces the block and would otherwise
    // free text that s points into.
    CBlockHold hold(m_pData, s);
    if (high)
        ConvertToUnicode();
    const uint32_t len = GetLen();
    ExpandPreserveUnique(len + k);
    if (IsUnicode()) {
        unsigned short* text = m_pData->GetUnicodeText() + len;
        std::memcpy(text, s, size_t(k) * 2);
        text[k] = 0;
    } else {
        char* text = m_pData->GetText() + len;
        CopyUnits(text, s, k);
        text[k] = 0;
    }
}

void CJString::Concatenate(const CJString& s) { Concatenate(s, s.GetLen()); }

// Appends the first n characters of s, clamped to its length; an empty string just takes them
// through Set.
void CJString::Concatenate(const CJString& s, uint32_t n) {
    if (n == 0)
        return;
    const uint32_t available = s.GetLen();
    if (n > available)
        n = available;
    if (n == 0)
        return;
    if (IsEmpty()) {
        Set(s, n);
        return;
    }
    // The counted copy also makes a shared block non-writable. When s is this string, growth
    // therefore copies into a new block while source keeps the old text.
    const CJString source(s);   // keeps the text alive when s is this string
    if (source.IsUnicode())
        ConvertToUnicode();
    const uint32_t len = GetLen();
    ExpandPreserveUnique(len + n);
    if (IsUnicode()) {
        CopyFrom(m_pData->GetUnicodeText() + len, source, 0, n);
        m_pData->GetUnicodeText()[len + n] = 0;
    } else {
        // Reached only with an 8-bit source, since a 16-bit source widened this string above.
        std::memcpy(m_pData->GetText() + len, source.GetCharPtr(), n);
        m_pData->GetText()[len + n] = 0;
    }
}

// Appends c n times, widening first when c does not fit in 8 bits.
void CJString::Concatenate(unsigned short c, uint32_t n) {
    if (n == 0)
        return;
    if (c > 255)
        ConvertToUnicode();
    const uint32_t len = GetLen();
    ExpandPreserveUnique(len + n);
    if (IsUnicode()) {
        unsigned short* text = m_pData->GetUnicodeText() + len;
        for (uint32_t i = 0; i < n; ++i)
            text[i] = c;
        text[n] = 0;
    } else {
        char* text = m_pData->GetText() + len;
        std::memset(text, c, n);
        text[n] = 0;
    }
}

// Insertions go through Splice with nothing removed, so each one builds a single exact-fit block.
void CJString::Insert(const char* s, uint32_t pos) { Splice(pos, 0, CJString(s)); }
void CJString::InsertString(uint32_t pos, const CJString& s) { Splice(pos, 0, s); }
void CJString::InsertCharacter(uint32_t pos, unsigned short c) { Splice(pos, 0, CJString(c, 1)); }

// Adds sep only between two non-empty texts, and a null s counts as empty. "a" with "b" gives "a",
// sep, "b"; an empty string or an empty s gets no separator.
void CJString::AppendStringWithSeparatorIfNeeded(const char* sep, const char* s) {
    if (!s)
        s = "";
    // Both holds keep sep and s readable if either points into this text while Expand and
    // Concatenate replace the block.
    CBlockHold holdSep(m_pData, sep);
    CBlockHold holdText(m_pData, s);
    if (!IsEmpty() && *s) {
        // One growth is sized for the separator and the text together instead of one growth per
        // piece.
        Expand(GetLen() + uint32_t(std::strlen(sep)) + uint32_t(std::strlen(s)));
        Concatenate(sep);
    }
    Concatenate(s);
}

void CJString::AppendStringWithSeparatorIfNeeded(const char* sep, const CJString& s) {
    // Working on a copy lets s be this string.
    const CJString text(s);
    if (!IsEmpty() && !text.IsEmpty()) {
        CBlockHold hold(m_pData, sep);
        Expand(GetLen() + uint32_t(std::strlen(sep)) + text.GetLen());
        Concatenate(sep);
    }
    Concatenate(text);
}

void CJString::AppendStringWithSeparatorIfNeeded(const CJString& sep, const CJString& s) {
    const CJString text(s);
    // The same separator rule, without sizing the block in advance.
    if (!IsEmpty() && !text.IsEmpty())
        Concatenate(sep);
    Concatenate(text);
}

// ---------------------------------------------------------------- paths

void CJString::AppendFileToFolder(const char* name, uint32_t n) {
    // Adds a '/' unless the string is empty or already ends in one, then appends n bytes of name.
    // "a" or "a/" with "b" give "a/b", and "" with "b" gives "b". A trailing backslash is not
    // taken as a separator here.
    CBlockHold hold(m_pData, name);
    if (!IsEmpty() && CharAt(GetLen() - 1) != '/')
        Concatenate("/", 1);
    Concatenate(name, n);
}

void CJString::AppendFileToFolder(const char* name) {
    // A null name reads as empty, which still adds the '/' to a non-empty folder.
    if (!name)
        name = "";
    AppendFileToFolder(name, uint32_t(std::strlen(name)));
}

void CJString::AppendFileToFolder(const CJString& name) {
    // The same rule for a CJString name; the copy lets name be this string.
    const CJString copy(name);
    if (!IsEmpty() && CharAt(GetLen() - 1) != '/')
        Concatenate("/", 1);
    Concatenate(copy);
}

void CJString::MakePathName(const char* folder, const char* name) { MakePathName(folder, name, nullptr); }

void CJString::MakePathName(const char* folder, const char* name, const char* extension) {
    // Built aside: the parts may point into this string's own text.
    CJString path;
    // Sized for the folder, the slash, the name and the extension at once, so the three appends
    // below need no further growth.
    path.Expand((folder ? uint32_t(std::strlen(folder)) : 0) + 1 + (name ? uint32_t(std::strlen(name)) : 0) +
                (extension ? uint32_t(std::strlen(extension)) : 0));
    path.Set(folder);
    path.AppendFileToFolder(name);
    path.Concatenate(extension);
    Set(path);
}

// Builds base/folder-of-path/-file-name/folder followed by suffix: base "out", path "x/y.txt",
// folder "f" and suffix ".d" give "out/x/-y.txt/f.d".
void CJString::MakeDashFolderPathName(const char* base, const char* path, const char* folder, const char* suffix) {
    CJString pathFolder, fileName;
    SplitPathName(path, &pathFolder, &fileName);
    CJString result(base);
    result.AppendFileToFolder(pathFolder);
    result.AppendFileToFolder(CJString("-") += fileName);
    result.AppendFileToFolder(folder);
    result.Concatenate(suffix);
    Set(result);
}

// The same without the trailing folder: "out", "x/y.txt" and ".d" give "out/x/-y.txt.d".
void CJString::MakeDashFilePathName(const char* base, const char* path, const char* suffix) {
    CJString pathFolder, fileName;
    SplitPathName(path, &pathFolder, &fileName);
    CJString result(base);
    result.AppendFileToFolder(pathFolder);
    result.AppendFileToFolder(CJString("-") += fileName);
    result.Concatenate(suffix);
    Set(result);
}

void CJString::SplitPathName(const CJString& path, CJString* folder, CJString* file) {
    // Splits at the last '/' or '\\'. "d/e/f" gives folder "d/e" and file "f"; "/a" gives an empty
    // folder and file "a"; a path with no separator is all file. Both parts are computed before
    // either output is written, so an output may be path itself.
    int32_t sep = int32_t(path.GetLen()) - 1;
    while (sep >= 0 && path.CharAt(uint32_t(sep)) != '/' && path.CharAt(uint32_t(sep)) != '\\')
        --sep;
    const CJString fileName = path.Mid(uint32_t(sep + 1));
    const CJString folderName = sep > 0 ? path.Mid(0, uint32_t(sep)) : CJString();
    if (file)
        *file = fileName;
    if (folder)
        *folder = folderName;
}

void CJString::SplitPathName(const char* path, CJString* folder, CJString* file) {
    const char* name = GetFileNameFromPathName(path);
    const CJString fileName(name);
    // The folder is the text before the character just ahead of name, and only when at least one
    // character comes before that one.
    const CJString folderName = path && name > path + 1 ? CJString(path, uint32_t(name - path - 1)) : CJString();
    if (file)
        *file = fileName;
    if (folder)
        *folder = folderName;
}

// Compares s against this string from pos, folding only a to z; callers first check that s fits
// inside this string from pos.
bool CJString::EqualNoCaseAt(uint32_t pos, const CJString& s) const {
    const uint32_t n = s.GetLen();
    for (uint32_t i = 0; i < n; ++i)
        if (Upper(CharAt(pos + i)) != Upper(s.CharAt(i)))
            return false;
    return true;
}

bool CJString::StripPrefixIfPresent(const char* prefix) { return StripPrefixIfPresent(CJString(prefix)); }

// The match ignores case. An empty prefix counts as present and strips nothing, whereas
// StripSufixIfPresent answers false for an empty suffix.
bool CJString::StripPrefixIfPresent(const CJString& prefix) {
    const uint32_t n = prefix.GetLen();
    if (n == 0)
        return true;
    if (n > GetLen() || !EqualNoCaseAt(0, prefix))
        return false;
    Set(Mid(n));
    return true;
}

bool CJString::StripSufixIfPresent(const char* suffix) { return StripSufixIfPresent(CJString(suffix)); }

bool CJString::StripSufixIfPresent(const CJString& suffix) {
    const uint32_t n = suffix.GetLen();
    const uint32_t len = GetLen();
    if (n == 0 || len < n || !EqualNoCaseAt(len - n, suffix))
        return false;
    // Cutting with a terminator keeps the block and its capacity.
    SetCharacter(len - n, 0);
    return true;
}

CJString CJString::ToUtf8() const {
    const uint32_t n = GetLen();
    // Four bytes per unit is enough: one unit needs at most three bytes, and only a surrogate
    // pair, two units, needs four.
    CJString out(4 * n);                            // no character takes more than 4 bytes
    unsigned char* bytes = reinterpret_cast<unsigned char*>(out.GetBuffer(0));
    uint32_t at = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t c = GetCharacter(i);
        // A high surrogate followed by a low one joins into one code point: D83D DE00 gives
        // 0x1F600, written as F0 9F 98 80.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && GetCharacter(i + 1) >= 0xDC00 && GetCharacter(i + 1) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (GetCharacter(i + 1) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;                             // half a pair names no character
        }
        // A single unit such as 0xE9 becomes the two bytes C3 A9.
        if (c < 0x80) {
            bytes[at++] = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            bytes[at++] = static_cast<unsigned char>(0xC0 | (c >> 6));
            bytes[at++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes[at++] = static_cast<unsigned char>(0xE0 | (c >> 12));
            bytes[at++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            bytes[at++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            bytes[at++] = static_cast<unsigned char>(0xF0 | (c >> 18));
            bytes[at++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            bytes[at++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            bytes[at++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    // The terminator goes after the bytes written; the block keeps its 4n capacity.
    out.ReleaseBuffer(at);
    return out;
}

// Decodes UTF-8 into 16-bit units and splits code points above 0xFFFF into surrogate pairs. The
// result is stored 8-bit when every code point is at most 0xFF.
void CJString::SetFromUtf8(const char* text) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text ? text : "");
    const uint32_t n = uint32_t(std::strlen(reinterpret_cast<const char*>(bytes)));
    // Built aside: the bytes may be this string's own text.
    CJString units;
    // A byte never yields more than one unit and a four-byte sequence yields two, so 2n units
    // cover any input.
    unsigned short* out = units.GetUnicodeBuffer(2 * n);
    uint32_t count = 0;
    bool wide = false;
    for (uint32_t i = 0; i < n;) {
        uint32_t length = 1;
        uint32_t c = bytes[i];
        if (c >= 0x80) {
            // A name written before names were UTF-8 (Latin-1) reads as it was written.
            const uint32_t decoded = DecodeUtf8(bytes, n, i, &length);
            // A zero answer from DecodeUtf8 counts as no valid sequence, and the byte stands alone
            // as its own value.
            if (decoded)
                c = decoded;
            else
                length = 1;
        }
        i += length;
        // 0x1F600 splits into D83D and DE00, the reverse of ToUtf8's join.
        if (c >= 0x10000) {
            out[count++] = static_cast<unsigned short>(0xD800 + ((c - 0x10000) >> 10));
            out[count++] = static_cast<unsigned short>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out[count++] = static_cast<unsigned short>(c);
        }
        wide = wide || c > 0xFF;
    }
    units.ReleaseBuffer(count);
    if (!wide)
        units.ConvertToASCII();                     // every unit fits: 8-bit text, as typed text is
    Set(units);
}

// ---------------------------------------------------------------- search

int32_t CJString::FindCharacter(uint32_t c, uint32_t start, bool forward) const {
    // A start at or past the end finds nothing, in either direction.
    const uint32_t len = GetLen();
    if (start >= len)
        return -1;
    if (forward) {
        if (!IsUnicode()) {
            // An 8-bit string cannot hold a unit above 255.
            if (c > 255)
                return -1;
            const void* hit = std::memchr(GetCharPtr() + start, int(c), len - start);
            return hit ? int32_t(static_cast<const char*>(hit) - GetCharPtr()) : -1;
        }
        for (uint32_t i = start; i < len; ++i)
            if (CharAt(i) == c)
                return int32_t(i);
        return -1;
    }
    // The backward search tests start itself first and goes down to 0; the i-- > 0 test stops
    // after index 0 without wrapping.
    for (uint32_t i = start + 1; i-- > 0;)
        if (CharAt(i) == c)
            return int32_t(i);
    return -1;
}

// Answers the index of the first match at or after start, or -1. Two 8-bit strings use the C
// search; 16-bit text uses the CWide search for a needle of either width.
int32_t CJString::Find(const CJString& s, uint32_t start, bool noCase) const {
    if (start >= GetLen())
        return -1;
    if (!IsUnicode() && !s.IsUnicode()) {
        const char* text = GetCharPtr();
        const char* hit = noCase ? stristr(text + start, s.GetCharPtr()) : std::strstr(text + start, s.GetCharPtr());
        return hit ? int32_t(hit - text) : -1;
    }
    if (IsUnicode()) {
        const unsigned short* text = GetUnicodePtr();
        const unsigned short* hit;
        if (s.IsUnicode())
            hit = noCase ? CWide::Stristr(text + start, s.GetUnicodePtr()) : CWide::Strstr(text + start, s.GetUnicodePtr());
        else
            hit = noCase ? CWide::Stristr(text + start, s.GetCharPtr()) : CWide::Strstr(text + start, s.GetCharPtr());
        return hit ? int32_t(hit - text) : -1;
    }
    // An 8-bit text searched for 16-bit units: matched by value.
    const uint32_t len = GetLen(), n = s.GetLen();
    // Tries each position where all n units still fit; Upper folds only a to z.
    for (uint32_t i = start; i + n <= len; ++i) {
        uint32_t j = 0;
        for (; j < n; ++j) {
            unsigned a = CharAt(i + j), b = s.CharAt(j);
            if (noCase) {
                a = Upper(a);
                b = Upper(b);
            }
            if (a != b)
                break;
        }
        if (j == n)
            return int32_t(i);
    }
    return -1;
}

int32_t CJString::FindString(const CJString& s, uint32_t start) const { return Find(s, start, false); }

// A case-sensitive search for an 8-bit needle, run against 16-bit text through CWide.
int32_t CJString::FindString(const char* s, uint32_t start) const {
    if (start >= GetLen())
        return -1;
    if (IsUnicode()) {
        const unsigned short* hit = CWide::Strstr(GetUnicodePtr() + start, s);
        return hit ? int32_t(hit - GetUnicodePtr()) : -1;
    }
    const char* hit = std::strstr(GetCharPtr() + start, s);
    return hit ? int32_t(hit - GetCharPtr()) : -1;
}

int32_t CJString::FindStringNoCase(const CJString& s, uint32_t start) const { return Find(s, start, true); }

// The case-insensitive counterpart of the 8-bit FindString.
int32_t CJString::FindStringNoCase(const char* s, uint32_t start) const {
    if (start >= GetLen())
        return -1;
    if (IsUnicode()) {
        const unsigned short* hit = CWide::Stristr(GetUnicodePtr() + start, s);
        return hit ? int32_t(hit - GetUnicodePtr()) : -1;
    }
    const char* hit = stristr(GetCharPtr() + start, s);
    return hit ? int32_t(hit - GetCharPtr()) : -1;
}

uint32_t CJString::CountOccurrencesOfCharacter(uint32_t c, uint32_t start) const {
    uint32_t count = 0;
    // Each hit resumes one past itself. GetNumberOfLinesInString counts newlines plus one, so an
    // empty string has one line.
    for (int32_t i = FindCharacter(c, start, true); i >= 0; i = FindCharacter(c, uint32_t(i) + 1, true))
        ++count;
    return count;
}

uint32_t CJString::GetNumberOfLinesInString(uint32_t start) const { return CountOccurrencesOfCharacter('\n', start) + 1; }

// Answers the length when every character is white; white here means tab, space, CR or LF only.
uint32_t CJString::FindFirstNonWhiteSpace() const {
    const uint32_t len = GetLen();
    uint32_t i = 0;
    while (i < len && IsWhite(CharAt(i)))
        ++i;
    return i;
}

bool CJString::IsWhiteSpace(uint32_t i) const { return IsWhite(CharAt(i)); }
bool CJString::IsAllWhiteSpace() const { return FindFirstNonWhiteSpace() == GetLen(); }

// ---------------------------------------------------------------- replace and remove

CJString CJString::Copy(uint32_t start, uint32_t count) const {
    // There is no bounds check: start + count must not pass the length. The part is an exact-fit
    // block of this string's width, terminated by NewBlock.
    CJString part;
    if (count == 0)
        return part;
    const bool wide = IsUnicode();
    part.Adopt(NewBlock(count, wide));
    if (wide)
        std::memcpy(part.m_pData->GetUnicodeText(), GetUnicodePtr() + start, size_t(count) * 2);
    else
        std::memcpy(part.m_pData->GetText(), GetCharPtr() + start, count);
    return part;
}

// Replaces count characters at pos with `with` in one exact-fit block. The result
// is 16-bit when any non-empty piece of it is.
void CJString::Splice(uint32_t pos, uint32_t count, const CJString& with) {
    const uint32_t len = GetLen();
    // pos and count are clamped to the text. "hello" with pos 1, count 3 and "EY" gives tail 1,
    // total 4 and "hEYo".
    if (pos > len)
        pos = len;
    if (count > len - pos)
        count = len - pos;
    const uint32_t withLen = with.GetLen();
    const uint32_t tail = len - pos - count;
    const uint32_t total = pos + withLen + tail;
    if (total == 0) {
        Empty();
        return;
    }
    // A 16-bit piece that ends up empty does not force the width, so a 16-bit string wholly
    // replaced by 8-bit text comes out 8-bit.
    const bool wide = (IsUnicode() && pos + tail > 0) || (with.IsUnicode() && withLen > 0);
    CJStringData* d = NewBlock(total, wide);
    if (wide) {
        unsigned short* out = d->GetUnicodeText();
        CopyFrom(out, *this, 0, pos);
        CopyFrom(out + pos, with, 0, withLen);
        CopyFrom(out + pos + withLen, *this, pos + count, tail);
    } else {
        char* out = d->GetText();
        std::memcpy(out, GetCharPtr(), pos);
        std::memcpy(out + pos, with.GetCharPtr(), withLen);
        std::memcpy(out + pos + withLen, GetCharPtr() + pos + count, tail);
    }
    // Both sources are read before Adopt releases the old block, so with may be this string.
    Adopt(d);
}

bool CJString::ReplaceString(const char* find, const char* with, uint32_t start) {
    return ReplaceString(CJString(find), CJString(with), start);
}

bool CJString::ReplaceString(const char* find, const CJString& with, uint32_t start) {
    return ReplaceString(CJString(find), with, start);
}

// Replaces only the first case-sensitive match at or after start; an empty find or no match
// answers false.
bool CJString::ReplaceString(const CJString& find, const CJString& with, uint32_t start) {
    const uint32_t n = find.GetLen();
    if (n == 0)
        return false;
    const int32_t at = FindString(find, start);
    if (at < 0)
        return false;
    Splice(uint32_t(at), n, with);
    return true;
}

void CJString::ReplaceString(uint32_t pos, uint32_t count, const CJString& with) { Splice(pos, count, with); }

// After each replacement the search goes on behind the inserted text, so a
// replacement that contains what it replaces is never expanded again.
uint32_t CJString::ReplaceAll(const CJString& find, const CJString& with, uint32_t start, bool noCase) {
    const uint32_t n = find.GetLen();
    if (n == 0)
        return 0;
    const CJString keep(with);      // with may be this string
    const uint32_t withLen = keep.GetLen();
    uint32_t count = 0;
    // For "aa", find "a" and with "ba": the hit at 0 makes "baa", the search resumes at 2 and that
    // hit makes "baba", and the next start, 4, is past the end, so 2 is answered.
    for (int32_t at = Find(find, start, noCase); at >= 0; at = Find(find, uint32_t(at) + withLen, noCase)) {
        Splice(uint32_t(at), n, keep);
        ++count;
    }
    return count;
}

uint32_t CJString::ReplaceAllStrings(const char* find, const CJString& with, uint32_t start) {
    return ReplaceAll(CJString(find), with, start, false);
}

uint32_t CJString::ReplaceAllStrings(const CJString& find, const CJString& with, uint32_t start) {
    return ReplaceAll(find, with, start, false);
}

uint32_t CJString::ReplaceAllStringsNoCase(const char* find, const CJString& with, uint32_t start) {
    return ReplaceAll(CJString(find), with, start, true);
}

void CJString::RemovePartOfString(uint32_t pos, uint32_t count) {
    // A zero count leaves the block alone; otherwise Splice runs with an empty replacement.
    if (count != 0)
        Splice(pos, count, CJString());
}

CJString CJString::Mid(uint32_t start) const {
    // A start of 0 shares the block instead of copying it; a start at or past the end gives empty.
    if (start == 0)
        return *this;
    const uint32_t len = GetLen();
    return start >= len ? CJString() : Copy(start, len - start);
}

CJString CJString::Mid(uint32_t start, uint32_t count) const {
    const uint32_t len = GetLen();
    if (start >= len)
        return CJString();
    if (count > len - start)
        count = len - start;
    // The whole text is shared rather than copied.
    if (start == 0 && count == len)
        return *this;
    return Copy(start, count);
}

CJString CJString::Right(uint32_t n) const {
    const uint32_t len = GetLen();
    // An n of at least the length shares the whole block; otherwise the last n characters are
    // copied.
    return n >= len ? *this : Copy(len - n, n);
}

void CJString::SplitAtCharacter(CJString* left, CJString* right, unsigned short c) const {
    // Splits at the first c, which goes to neither side; with no c the whole text goes left and
    // right is empty. Both parts are computed before either is written, so an output may be this
    // string.
    const int32_t at = FindCharacter(c, 0, true);
    const CJString before = at < 0 ? *this : Mid(0, uint32_t(at));
    const CJString after = at < 0 ? CJString() : Mid(uint32_t(at) + 1);
    if (left)
        *left = before;
    if (right)
        *right = after;
}

// ---------------------------------------------------------------- trimming, case, filtering

void CJString::RTrim() {
    // Cuts trailing tab, space, CR and LF by writing a terminator, which keeps the block.
    const uint32_t len = GetLen();
    uint32_t n = len;
    while (n > 0 && IsWhite(CharAt(n - 1)))
        --n;
    if (n < len)
        SetCharacter(n, 0);
}

// A string that is alone in its block moves its text down in place: readers
// trim every line they read.
void CJString::LTrim() {
    if (!IsUnicode() && m_pData->m_References == 1) {
        // 8-bit text in a block of its own: one pass over the white space and
        // one move of the rest, without measuring the length first.
        char* text = m_pData->GetText();
        uint32_t skip = 0;
        while (text[skip] && IsWhite((unsigned char)text[skip]))
            ++skip;
        if (skip)
            std::memmove(text, text + skip, std::strlen(text + skip) + 1);
        return;
    }
    const uint32_t first = FindFirstNonWhiteSpace();
    if (first == 0)
        return;
    // A shared block stays with its other holders, and the trimmed text goes into a new block.
    if (m_pData->m_References != 1) {
        Set(Mid(first));
        return;
    }
    // The +1 moves the terminator along with the text.
    const uint32_t kept = GetLen() - first + 1;
    if (IsUnicode())
        std::memmove(m_pData->GetUnicodeText(), m_pData->GetUnicodeText() + first, size_t(kept) * 2);
    else
        std::memmove(m_pData->GetText(), m_pData->GetText() + first, kept);
}

// The 8-bit forms run the C-string helpers on the storage; a 16-bit string is
// filtered unit by unit, since its storage is not a C string.
namespace {
// Keeps the units that keep accepts and compacts them in place, terminator included.
template <class Keep>
void FilterUnits(unsigned short* s, Keep keep) {
    unsigned short* out = s;
    for (; *s; ++s)
        if (keep(*s))
            *out++ = *s;
    *out = 0;
}

template <class Map>
void MapUnits(unsigned short* s, Map map) {
    for (; *s; ++s)
        *s = map(*s);
}
} // namespace

void CJString::StripWhiteSpace() {
    // Both paths write through the buffer calls, which make the block private first, and
    // ReleaseBuffer then settles the terminator and length.
    if (IsUnicode())
        FilterUnits(GetUnicodeBuffer(0), [](unsigned short c) { return !IsWhite(c); });
    else
        ::StripWhiteSpace(GetBuffer(0));
    ReleaseBuffer();
}

void CJString::StripAllBut(const char* keep) {
    if (IsUnicode())
        FilterUnits(GetUnicodeBuffer(0), [keep](unsigned short c) {
            // Units above 255 are always dropped; the c != 0 test keeps strchr from matching the
            // terminator of keep.
            return c != 0 && c < 256 && std::strchr(keep, char(c)) != nullptr;
        });
    else
        ::StripAllBut(GetBuffer(0), keep);
    ReleaseBuffer();
}

void CJString::ToUpper() {
    // 16-bit units go through ToUpperInternal, and 8-bit text goes through the C-string helper.
    if (IsUnicode())
        MapUnits(GetUnicodeBuffer(0), [](unsigned short c) { return ToUpperInternal(c); });
    else
        ::ToUpper(GetBuffer(0));
    ReleaseBuffer();
}

void CJString::ToLower() {
    // The 16-bit form lowers only A to Z.
    if (IsUnicode())
        MapUnits(GetUnicodeBuffer(0), [](unsigned short c) { return c >= 'A' && c <= 'Z' ? (unsigned short)(c + 32) : c; });
    else
        ::ToLower(GetBuffer(0));
    ReleaseBuffer();
}

void CJString::ReplaceChar(char from, char to) {
    if (IsUnicode()) {
        // from and to are taken as unsigned byte values, so a char above 127 matches the 16-bit
        // unit of the same value.
        const unsigned short f = static_cast<unsigned char>(from), t = static_cast<unsigned char>(to);
        MapUnits(GetUnicodeBuffer(0), [f, t](unsigned short c) { return c == f ? t : c; });
    } else {
        StringReplaceChar(GetBuffer(0), from, to);
    }
    ReleaseBuffer();
}

// ---------------------------------------------------------------- width

void CJString::ConvertToUnicode() {
    if (IsUnicode())
        return;
    // Copies each byte to a unit of the same value in an exact-fit block.
    const uint32_t len = GetLen();
    CJStringData* d = NewBlock(len, true);
    CopyUnits(d->GetUnicodeText(), reinterpret_cast<const unsigned char*>(GetCharPtr()), len);
    Adopt(d);
}

void CJString::ConvertToASCII() {
    if (!IsUnicode())
        return;
    const uint32_t len = GetLen();
    CJStringData* d = NewBlock(len, false);
    const unsigned short* src = GetUnicodePtr();
    for (uint32_t i = 0; i < len; ++i)
        d->GetText()[i] = src[i] > 255 ? '*' : char(src[i]);
    Adopt(d);
}

void CJString::TruncateToASCII() {
    if (!IsUnicode())
        return;
    const uint32_t len = GetLen();
    CJStringData* d = NewBlock(len, false);
    // The narrowing rule here is left to CWide::UnicodeToAscii.
    CWide::UnicodeToAscii(d->GetText(), GetUnicodePtr(), len);
    Adopt(d);
}

// ---------------------------------------------------------------- comparison

namespace {
// The empty rules every comparison applies first; true when they decided.
inline bool CompareEmpty(bool thisEmpty, bool otherEmpty, int* result) {
    // An empty string sorts before any non-empty one, and two empty strings are equal: empty
    // against "a" gives -1.
    if (!thisEmpty && !otherEmpty)
        return false;
    *result = thisEmpty == otherEmpty ? 0 : (thisEmpty ? -1 : 1);
    return true;
}
} // namespace

int CJString::Compare(const CJString& s) const {
    int result;
    if (CompareEmpty(IsEmpty(), s.IsEmpty(), &result))
        return result;
    // With mixed widths the 16-bit string goes first, and when this one is 8-bit the answer is
    // negated to keep the order of the operands.
    if (!IsUnicode() && !s.IsUnicode())
        return std::strcmp(GetCharPtr(), s.GetCharPtr());
    if (IsUnicode())
        return s.IsUnicode() ? CWide::Strcmp(GetUnicodePtr(), s.GetUnicodePtr()) : CWide::Strcmp(GetUnicodePtr(), s.GetCharPtr());
    return -CWide::Strcmp(s.GetUnicodePtr(), GetCharPtr());
}

int CJString::Compare(const char* s) const {
    // A null s counts as empty.
    if (IsEmpty())
        return s && *s ? -1 : 0;
    if (!s)
        return 1;
    return IsUnicode() ? CWide::Strcmp(GetUnicodePtr(), s) : std::strcmp(GetCharPtr(), s);
}

int CJString::CompareNoCase(const CJString& s) const {
    int result;
    if (CompareEmpty(IsEmpty(), s.IsEmpty(), &result))
        return result;
    if (!IsUnicode() && !s.IsUnicode())
        return strcasecmp(GetCharPtr(), s.GetCharPtr());
    if (IsUnicode())
        return s.IsUnicode() ? CWide::Stricmp(GetUnicodePtr(), s.GetUnicodePtr()) : CWide::Stricmp(GetUnicodePtr(), s.GetCharPtr());
    return -CWide::Stricmp(s.GetUnicodePtr(), GetCharPtr());
}

int CJString::CompareNoCase(const char* s) const {
    int result;
    // Null and "" both count as empty.
    if (CompareEmpty(IsEmpty(), !s || !*s, &result))
        return result;
    return IsUnicode() ? CWide::Stricmp(GetUnicodePtr(), s) : strcasecmp(GetCharPtr(), s);
}

int CJString::ComparePartial(const CJString& s, uint32_t n) const {
    int result;
    if (CompareEmpty(IsEmpty(), s.IsEmpty(), &result))
        return result;
    if (!IsUnicode() && !s.IsUnicode())
        return std::strncmp(GetCharPtr(), s.GetCharPtr(), n);
    if (IsUnicode())
        return s.IsUnicode() ? CWide::Strncmp(GetUnicodePtr(), s.GetUnicodePtr(), n) : CWide::Strncmp(GetUnicodePtr(), s.GetCharPtr(), n);
    return -CWide::Strncmp(s.GetUnicodePtr(), GetCharPtr(), n);
}

int CJString::ComparePartial(const char* s, uint32_t n) const {
    if (IsEmpty())
        return s && *s ? -1 : 0;
    if (!s)
        return 1;
    return IsUnicode() ? CWide::Strncmp(GetUnicodePtr(), s, n) : std::strncmp(GetCharPtr(), s, n);
}

int CJString::ComparePartialNoCase(const CJString& s, uint32_t n) const {
    // n = 0 compares nothing and answers equal, even against an empty string.
    if (n == 0)
        return 0;
    int result;
    if (CompareEmpty(IsEmpty(), s.IsEmpty(), &result))
        return result;
    // The answer is the difference of the folded units: "ab" against "AC" with n = 2 gives 'B' -
    // 'C' = -1.
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned a = Upper(CharAt(i)), b = Upper(s.CharAt(i));
        if (a != b)
            return int(a) - int(b);
        // a equals b here, so both texts end at i; a text that ends first has already returned
        // through the difference.
        if (a == 0)
            return 0;
    }
    return 0;
}

int CJString::ComparePartialNoCase(const char* s, uint32_t n) const {
    if (n == 0)
        return 0;
    int result;
    if (CompareEmpty(IsEmpty(), !s || !*s, &result))
        return result;
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned a = Upper(CharAt(i)), b = Upper(static_cast<unsigned char>(s[i]));
        if (a != b)
            return int(a) - int(b);
        if (a == 0)
            return 0;
    }
    return 0;
}

// ---------------------------------------------------------------- hex forms

void CJString::BinToHexString(const unsigned char* bytes, uint32_t n) {
    // Two hex digits per byte. With n = 0 the capacity is 0, so hex is the empty block and nothing
    // is written.
    CJString hex(2 * n);
    if (n)
        ::BinToHexString(hex.GetBuffer(0), bytes, n);
    Set(hex);
}

void CJString::HexStringToBin(unsigned char* out, uint32_t n) const {
    // A 16-bit string is narrowed on a copy, and this string is left as it is.
    if (!IsUnicode()) {
        ::HexStringToBin(out, GetCharPtr(), n);
        return;
    }
    CJString narrow(*this);
    narrow.TruncateToASCII();
    ::HexStringToBin(out, narrow.GetCharPtr(), n);
}

CJString CJString::EncodeUnicodeAsHex() const {
    // Text whose units all fit in 8 bits comes back as plain 8-bit text; anything else takes the
    // prefixed hex form.
    if (GetContainsOnlyAsciiCharacters()) {
        CJString narrow(*this);
        narrow.ConvertToASCII();
        return narrow;
    }
    return EncodeAllAsUnicodeHex();
}

CJString CJString::EncodeAllAsUnicodeHex() const {
    if (!IsUnicode()) {
        CJString wide(*this);
        wide.ConvertToUnicode();
        return wide.EncodeAllAsUnicodeHex();
    }
    static const char digits[] = "0123456789ABCDEF";
    const uint32_t len = GetLen();
    // Room for the prefix, four digits per unit and the closing '>': unit 0xE9 gives the prefix
    // followed by "00E9>".
    CJString hex(kUnicodeHexPrefixLen + 4 * len + 1);
    char* out = hex.GetBuffer(0);
    std::memcpy(out, kUnicodeHexPrefix, kUnicodeHexPrefixLen);
    out += kUnicodeHexPrefixLen;
    // Most significant byte first, whatever the machine's order: the form is text.
    for (const unsigned short* p = GetUnicodePtr(); *p; ++p) {
        *out++ = digits[(*p >> 12) & 15];
        *out++ = digits[(*p >> 8) & 15];
        *out++ = digits[(*p >> 4) & 15];
        *out++ = digits[*p & 15];
    }
    *out++ = '>';
    *out = 0;
    return hex;
}

// Replaces each prefixed run in an 8-bit string by its 16-bit units. A 16-bit string is left as it
// is, and a prefix with no '>' after it ends the work.
void CJString::DecodeHexUnicode() {
    if (IsUnicode())
        return;
    for (;;) {
        const int32_t at = FindString(kUnicodeHexPrefix, 0);
        if (at < 0)
            return;
        const int32_t close = FindCharacter('>', uint32_t(at), true);
        if (close < 0)
            return;
        const uint32_t digitsAt = uint32_t(at) + kUnicodeHexPrefixLen;
        // Digits are read in groups of four, and a group cut short before '>' is dropped. After
        // the first pass the string is 16-bit, so later passes search through FindString's 16-bit
        // path.
        const uint32_t units = (uint32_t(close) - digitsAt) / 4;
        CJString decoded;
        unsigned short* out = decoded.GetUnicodeBuffer(units);
        for (uint32_t i = 0; i < units; ++i) {
            uint32_t v = 0;
            for (uint32_t j = 0; j < 4; ++j)
                v = v << 4 | (HexCharValue(CharAt(digitsAt + 4 * i + j)) & 15);
            out[i] = static_cast<unsigned short>(v);
        }
        decoded.ReleaseBuffer(units);
        CJString result = Mid(0, uint32_t(at));
        result.ConvertToUnicode();
        result += decoded;
        // The text before the prefix, the decoded units and the text after '>' make the new whole,
        // and each pass searches again from the start.
        result += Mid(uint32_t(close) + 1);
        Set(result);
    }
}

// ---------------------------------------------------------------- formatting

int32_t CJString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // Replaces the text and answers the count written, 0 for a null format or an empty result.
    const int32_t n = FormatArgs(*this, fmt, args);
    va_end(args);
    return n;
}

int32_t CJString::AppendFormat(const char* fmt, ...) {
    CJString text;
    va_list args;
    va_start(args, fmt);
    // Formats aside and then appends, answering the formatted count; a null format appends nothing
    // and answers 0.
    const int32_t n = FormatArgs(text, fmt, args);
    va_end(args);
    Concatenate(text);
    return n;
}
