/*
 * Maps the CProperty operations (init, free, copy, compare, default, text file, binary and
 * network) onto three kinds of member through Member<T>: a CJString or a translatable
 * English/local pair, an owned heap char* string, and a byte array with its count stored at a
 * second offset. Strings are written to text files on one line when they can be. Otherwise they
 * are written as a "multi-line" marker and a braced block, or in a one-line hex form when a block
 * would not read back the same. Blobs are written as a count header followed by a braced block of
 * escaped bytes; they have no binary form.
 */
#include "objects/StringProperty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "foundation/LocalizedText.h"
#include "foundation/TextHelpers.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

namespace {

// Compared without case on both sides: by strcasecmp when reading and by CompareNoCase in
// NeedsHexForm.
const char kMultiLineMarker[] = "multi-line";

bool IsBlank(unsigned short c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// Whether characters [start, end) of the text, blanks trimmed at both ends, are "}".
bool IsClosingBraceLine(const CJString& text, uint32_t start, uint32_t end) {
    // Example: text "a\n  } \nb" with start 2 and end 6 trims to the single character "}", so the
    // result is true.
    while (start < end && IsBlank(text.GetCharacter(start)))
        ++start;
    while (end > start && IsBlank(text.GetCharacter(end - 1)))
        --end;
    return end == start + 1 && text.GetCharacter(start) == '}';
}

// Whether the plain or multi-line form of a text would read back as something
// else: a carriage return splits a line wherever it stands; a value that is the
// block marker opens a block; a block loses an empty first line and ends at the
// first line that is "}". Such texts go out in the one-line hex form instead.
bool NeedsHexForm(const CJString& text) {
    const uint32_t length = text.GetLen();
    if (text.FindCharacter('\r') != -1)
        return true;
    // With no line break, only the marker word itself is ambiguous: a value "Multi-Line" written
    // plain would open a block when read.
    if (text.FindCharacter('\n') == -1)
        return text.CompareNoCase(kMultiLineMarker) == 0;
    // The reader adds "\n" only once text is non-empty, so "\nabc" would come back as "abc".
    if (text.GetCharacter(0) == '\n')
        return true;
    // When the text ends in "\n", start reaches length and the last line checked is empty, which
    // never counts as a brace. Example: "x\n }" has the lines "x" and " }", so the result is true.
    for (uint32_t start = 0; start <= length;) {
        int32_t end = text.FindCharacter('\n', start);
        if (end == -1)
            end = int32_t(length);
        if (IsClosingBraceLine(text, start, uint32_t(end)))
            return true;
        start = uint32_t(end) + 1;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// CJStringProperty

CJStringProperty::CJStringProperty(const char* name, unsigned offset, unsigned size, CJString*, CEditableFlag editable,
                                   const char* defaultText, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable), m_Localized(false), m_Default(defaultText), m_Setter(setter) {}

CJStringProperty::CJStringProperty(const char* name, unsigned offset, unsigned size, CLocalizedStringProperty*,
                                   CEditableFlag editable, const char* defaultText, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable), m_Localized(true), m_Default(defaultText), m_Setter(setter) {}

CJStringProperty::CJStringProperty(const CJStringProperty* other)
    : CProperty(*other), m_Localized(other->m_Localized), m_Default(other->m_Default), m_Setter(other->m_Setter) {}

// For a translatable pair only the English string is reached; Init and Free are the only members
// here that touch the local string.
CJString& CJStringProperty::Text(CInstanceData* data) const {
    if (m_Localized)
        return Member<CLocalizedStringProperty>(data).GetModifiableEnglishString();
    return Member<CJString>(data);
}

const CJString& CJStringProperty::Text(const CInstanceData* data) const {
    if (m_Localized)
        return Member<CLocalizedStringProperty>(data).GetEnglishString();
    return Member<CJString>(data);
}

// After the English text of a pair changes, the pair is told so it can fix its local string; plain
// strings need nothing. SetInternalValue, ResetToDefault, SetValueFromAscii, ReadBin and the
// setter-less SetValue call this after writing.
void CJStringProperty::HandleChange(CInstanceData* data) const {
    if (m_Localized)
        Member<CLocalizedStringProperty>(data).EnglishChanged_FixLocal();
}

// Same fallback as Store for numbers: without a setter target, the text is written directly.
// HandleChange runs after either path.
void CJStringProperty::SetInternalValue(CInstanceData* data, const CJString& text) const {
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target)
        (target->*m_Setter)(text);
    else
        Text(data) = text;
    HandleChange(data);
}

void CJStringProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                            const CProperty* sourceProperty) const {
    // A translatable text begins with its English text, so either kind reads here.
    const CJString text = sourceProperty->Member<CJString>(source);
    SetInternalValue(destination, text);
}

bool CJStringProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    return Text(a).Compare(other->Member<CJString>(b)) == 0;
}

void CJStringProperty::Init(CInstanceData* data) const {
    if (m_Localized) {
        CLocalizedStringProperty& pair = Member<CLocalizedStringProperty>(data);
        pair.GetModifiableEnglishString().InitHack();
        pair.GetModifiableLocalString().InitHack();
    } else {
        Member<CJString>(data).InitHack();
    }
}

void CJStringProperty::Free(CInstanceData* data) const {
    if (m_Localized) {
        CLocalizedStringProperty& pair = Member<CLocalizedStringProperty>(data);
        pair.GetModifiableEnglishString().FreeHack();
        pair.GetModifiableLocalString().FreeHack();
    } else {
        Member<CJString>(data).FreeHack();
    }
}

void CJStringProperty::ResetToDefault(CInstanceData* data) const {
    Text(data) = m_Default;
    HandleChange(data);
}

void CJStringProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    out = Text(data);
}

void CJStringProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const {
    CJString& text = Text(data);
    // The block form is read only when a stream is given; without one, a value of "multi-line" is
    // kept as literal text.
    if (stream && strcasecmp(value, kMultiLineMarker) == 0) {
        text.Empty();
        CJString line;
        stream->ReadLine(&line);                    // the "{"
        // Lines are joined with "\n" until a line that trims to "}", or until the stream ends.
        while (stream->ReadLine(&line)) {
            CJString trimmed(line);
            trimmed.StripWhiteSpace();
            if (trimmed.Compare("}") == 0)
                break;
            if (!text.IsEmpty())
                text += "\n";
            text += line;
        }
    } else {
        text = value;
    }
    // Hex decoding is applied to both the one-line and the block form.
    text.DecodeHexUnicode();
    HandleChange(data);
}

bool CJStringProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* data) const {
    // Empty strings are left out of text files unless the property asks for them.
    return GetWriteToAsciiEvenWhenEmpty() || !Text(data).IsEmpty();
}

bool CJStringProperty::GetHasDefaultValue(const CInstanceData* data) const {
    return Text(data).Compare(m_Default) == 0;
}

void CJStringProperty::WriteAscii(const CInstanceData* data, CObjectStream* stream) const {
    const CJString& text = Text(data);
    if (NeedsHexForm(text)) {
        stream->WriteLine(text.EncodeAllAsUnicodeHex());
        return;
    }
    // A text without a line break is written plainly on the property's own line.
    if (text.FindCharacter('\n') == -1) {
        stream->WriteLineUnicodeEnabled(&text);
        return;
    }
    stream->WriteLine(kMultiLineMarker);
    // The text's lines start at the beginning of their lines: no indent after "{".
    const bool indenting = stream->GetIndentingEnabled();
    stream->DisableIndenting();
    stream->WriteLine("{");
    stream->SetIndentingEnabled(indenting);
    stream->WriteLineUnicodeEnabled(&text);
    stream->WriteLine("}");
}

bool CJStringProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    // Binary strings are 8-bit: a character above 255 travels in the hex form.
    const CJString& text = Text(data);
    *stream << (text.GetContainsOnlyAsciiCharacters() ? text : text.EncodeUnicodeAsHex());
    return true;
}

bool CJStringProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    CJString read;
    *stream >> read;
    // When the read leaves errno at ERANGE, the member and its change handling are not touched,
    // and false is returned.
    if (errno == ERANGE)
        return false;
    read.DecodeHexUnicode();
    Text(data) = read;
    HandleChange(data);
    return true;
}

void CJStringProperty::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                            const CInstanceData*) const {
    // The whole string is sent each time, with no hex encoding; the previous instance data is not
    // consulted.
    stream->WriteString(Text(data));
}

void CJStringProperty::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    stream->ReadStringJ(&Text(data));
}

// The element type follows m_Localized, and ArrayDealloc picks the same type, so the two stay
// matched for a given property.
CInstanceData* CJStringProperty::ArrayAlloc(uint32_t count, const char*, unsigned) {
    if (m_Localized)
        return reinterpret_cast<CInstanceData*>(new CLocalizedStringProperty[count]);
    return reinterpret_cast<CInstanceData*>(new CJString[count]);
}

void CJStringProperty::ArrayDealloc(CInstanceData* data) {
    if (m_Localized)
        delete[] reinterpret_cast<CLocalizedStringProperty*>(data);
    else
        delete[] reinterpret_cast<CJString*>(data);
}

const CJString* CJStringProperty::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    // The result points into the object's dynamic data, or at this property's own default.
    return data ? &Text(data) : &m_Default;
}

void CJStringProperty::SetValue(CObject* object, const CJString& text) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    // With a setter, the setter alone handles the text; HandleChange is not called here.
    if (m_Setter) {
        (object->*m_Setter)(text);
    } else {
        Text(data) = text;
        HandleChange(data);
    }
}

void CJStringProperty::SetValue(CObject* object, const char* text) const {
    SetValue(object, CJString(text));
}

// ---------------------------------------------------------------------------
// CPStringProperty

CPStringProperty::CPStringProperty(const char* name, unsigned offset, unsigned size, char**, CEditableFlag editable,
                                   const char* defaultText, CSetter setter)
    : CProperty(name, nullptr, offset, size, editable), m_pDefault(defaultText), m_Setter(setter) {}

CPStringProperty::CPStringProperty(const CPStringProperty* other)
    : CProperty(*other), m_pDefault(other->m_pDefault), m_Setter(other->m_Setter) {}

void CPStringProperty::SetInternalValue(CInstanceData* data, const char* text) const {
    CObject* target = m_Setter ? GetSetterTarget(data) : nullptr;
    if (target) {
        (target->*m_Setter)(text);
        return;
    }
    char*& member = Member<char*>(data);
    char* copy = AllocateDString(text, __FILE__, __LINE__);    // before freeing: text may be the member itself
    delete[] member;
    member = copy;
}

void CPStringProperty::Copy(CInstanceData* destination, const CInstanceData* source,
                            const CProperty* sourceProperty) const {
    const char* text = sourceProperty->Member<char*>(source);
    // A null source is stored as a copy of "", so the destination gets an allocated empty string,
    // not null.
    SetInternalValue(destination, text ? text : "");
}

bool CPStringProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* other) const {
    const char* x = Member<char*>(a);
    const char* y = other->Member<char*>(b);
    // A null pointer and "" compare as equal.
    return strcmp(x ? x : "", y ? y : "") == 0;
}

void CPStringProperty::Init(CInstanceData* data) const {
    Member<char*>(data) = nullptr;
}

// The member is nulled after deletion, so a second Free deletes nothing.
void CPStringProperty::Free(CInstanceData* data) const {
    delete[] Member<char*>(data);
    Member<char*>(data) = nullptr;
}

void CPStringProperty::ResetToDefault(CInstanceData* data) const {
    SetInternalValue(data, m_pDefault);
}

void CPStringProperty::GetValueAsAscii(const CInstanceData* data, CJString& out) const {
    out = Member<char*>(data);      // null gives ""
}

void CPStringProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream*) const {
    SetInternalValue(data, value);
}

bool CPStringProperty::GetHasDefaultValue(const CInstanceData* data) const {
    const char* text = Member<char*>(data);
    return strcmp(text ? text : "", m_pDefault ? m_pDefault : "") == 0;
}

bool CPStringProperty::WriteBin(const CInstanceData* data, CObjectStream* stream) const {
    const char* text = Member<char*>(data);
    *stream << (text ? text : "");
    return true;
}

bool CPStringProperty::ReadBin(CInstanceData* data, CObjectStream* stream) const {
    // The stream fills the member pointer itself; no setter runs.
    stream->ReadDynamicStringBin(&Member<char*>(data));
    return true;
}

void CPStringProperty::WriteDeltasToNetwork(const CInstanceData* data, CNetworkMessageStream* stream,
                                            const CInstanceData*) const {
    stream->WriteString(Member<char*>(data));      // null goes as ""
}

void CPStringProperty::ReadDeltasFromNetwork(CInstanceData* data, const CNetworkMessageStream* stream) const {
    // The received text goes through SetInternalValue, so a setter sees network values.
    SetInternalValue(data, stream->ReadStringInline());
}

CInstanceData* CPStringProperty::ArrayAlloc(uint32_t count, const char*, unsigned) {
    // Every slot starts null. ArrayDealloc frees only the pointer array, not the strings the slots
    // point to.
    return reinterpret_cast<CInstanceData*>(new char*[count]());
}

void CPStringProperty::ArrayDealloc(CInstanceData* data) {
    delete[] reinterpret_cast<char**>(data);
}

const char* CPStringProperty::GetValue(const CObject* object) const {
    const CInstanceData* data = object->FindDynamicProperty(this);
    return data ? Member<char*>(data) : m_pDefault;
}

void CPStringProperty::SetValue(CObject* object, const char* text) const {
    CInstanceData* data = object->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (m_Setter)
        (object->*m_Setter)(text);
    else
        SetInternalValue(data, text);
}

// The caller takes ownership of the returned string. The member is left null, so a later Free does
// not delete it. The result is null when the object has no dynamic value.
char* CPStringProperty::DetachValue(CObject* object) const {
    CInstanceData* data = object->FindDynamicProperty(this);
    if (!data)
        return nullptr;
    char* text = Member<char*>(data);
    Member<char*>(data) = nullptr;
    return text;
}

// ---------------------------------------------------------------------------
// CBlobProperty

namespace {

// Escaping at most doubles a byte, so 81 bytes fill the 163-character buffer of WriteAscii with
// room for the terminator.
const uint32_t kBlobBytesPerLine = 81;

// One byte as it stands in a blob block: control characters, "!", the braces
// and 0xFF are escaped with "!", so no line holds a break or a lone brace.
uint32_t EscapeBlobByte(unsigned char byte, char* out) {
    // Bytes 0x00 to 0x20 map to "!" followed by 0x26 to 0x46. For example, 0x0A becomes "!0". The
    // four other escapes use characters below 0x26, so the two ranges never clash.
    if (byte <= 0x20) {
        out[0] = '!';
        out[1] = char(byte + 0x26);
        return 2;
    }
    char escaped = 0;
    switch (byte) {
        case 0x21: escaped = '"'; break;
        case 0x7B: escaped = '$'; break;
        case 0x7D: escaped = '%'; break;
        case 0xFF: escaped = '#'; break;
        default:   out[0] = char(byte); return 1;
    }
    out[0] = '!';
    out[1] = escaped;
    return 2;
}

unsigned char UnescapeBlobCharacter(unsigned short c) {
    switch (c) {
        case '"': return 0x21;
        case '#': return 0xFF;
        case '$': return 0x7B;
        case '%': return 0x7D;
        // The reverse of the control-character range: "0" gives 0x0A and "F" gives 0x20.
        default:  return (unsigned char)(c - 0x26);
    }
}

// Steps over a braced block when one follows; otherwise leaves the position alone.
void SkipBlock(CObjectStream* stream) {
    // The position is saved so that a line which does not open a block is read again by the
    // caller. An unterminated block stops at the end of the stream.
    const int32_t position = stream->GetPosition();
    CJString line;
    if (stream->ReadLineSkippingBlankLines(&line)) {
        line.LTrim();
        if (line.GetCharElse0(0) == '{') {
            while (stream->ReadLine(&line)) {
                line.LTrim();
                if (line.GetCharElse0(0) == '}')
                    return;
            }
            return;
        }
    }
    stream->SeekAbsolute(position);
}

}  // namespace

CBlobProperty::CBlobProperty(const char* name, unsigned offset, unsigned size, unsigned char**, unsigned countOffset,
                             unsigned countSize, unsigned int*, CEditableFlag editable)
    : CProperty(name, nullptr, offset, size, editable), m_CountOffset(countOffset), m_CountSize(countSize) {}

CBlobProperty::CBlobProperty(const CBlobProperty* other)
    : CProperty(*other), m_CountOffset(other->m_CountOffset), m_CountSize(other->m_CountSize) {}

void CBlobProperty::Copy(CInstanceData* destination, const CInstanceData* source, const CProperty*) const {
    // Without this guard, Free would delete the source's bytes before they are copied.
    if (destination == source)
        return;
    Free(destination);
    const unsigned int count = GetCount(source);
    const unsigned char* bytes = GetBytes(source);
    Count(destination) = count;
    // A nonzero count with null source bytes leaves the destination with that count and a null
    // pointer; WriteAscii writes such bytes as 0.
    if (count && bytes) {
        unsigned char* copy = new unsigned char[count];
        memcpy(copy, bytes, count);
        Member<unsigned char*>(destination) = copy;
    }
}

void CBlobProperty::Init(CInstanceData* data) const {
    Member<unsigned char*>(data) = nullptr;
    Count(data) = 0;
}

void CBlobProperty::Free(CInstanceData* data) const {
    delete[] Member<unsigned char*>(data);
    Member<unsigned char*>(data) = nullptr;
}

void CBlobProperty::ResetToDefault(CInstanceData* data) const {
    Free(data);
    Count(data) = 0;
}

// Blob contents reach text files only through WriteAscii.
void CBlobProperty::GetValueAsAscii(const CInstanceData*, CJString&) const {}

void CBlobProperty::WriteAscii(const CInstanceData* data, CObjectStream* stream) const {
    const unsigned int count = GetCount(data);
    const unsigned char* bytes = GetBytes(data);
    CJString header;
    // Example: 3 bytes give "3 bytes of binary in ASCII esc"; strtol reads back only the leading
    // number.
    header.Format("%d bytes of binary in ASCII esc", int(count));
    stream->WriteLine(header);
    // Zero bytes get no block, which is why the reader skips a block only for a nonzero header.
    if (!count)
        return;
    stream->WriteLine("{");
    stream->Indent();
    char line[2 * kBlobBytesPerLine + 1];
    uint32_t length = 0;
    uint32_t onLine = 0;
    for (unsigned int i = 0; i < count; ++i) {
        // A full line is flushed before the next byte is added. For example, 200 bytes give lines
        // of 81, 81 and 38 bytes.
        if (onLine == kBlobBytesPerLine) {
            line[length] = 0;
            stream->WriteLine(line);
            length = onLine = 0;
        }
        length += EscapeBlobByte(bytes ? bytes[i] : 0, line + length);
        ++onLine;
    }
    line[length] = 0;
    stream->WriteLine(line);
    stream->Exdent();
    stream->WriteLine("}");
}

void CBlobProperty::SetValueFromAscii(CInstanceData* data, const char* value, CObjectStream* stream) const {
    Free(data);
    const long n = strtol(value, nullptr, 10);
    // A count that cannot be right (the writer never makes one) reads as no
    // bytes; a block after it is skipped so that it is not parsed as properties.
    unsigned int count = n > 0 && n <= 0x7FFFFFFF ? unsigned(n) : 0;
    // Every byte takes at least one character of the text that is left: a
    // larger count is a damaged file, refused before anything is allocated.
    if (stream && n > 0 && (n > 0x7FFFFFFF || count > stream->GetBytesLeft())) {
        stream->SetReadFellShort();
        count = 0;
    }
    Count(data) = count;
    // Without a stream, only the count is set. A nonzero count is then left with a null pointer.
    if (!stream)
        return;
    CJString line;
    if (!count) {
        // A zero header had no block written after it; a negative or refused count may still be
        // followed by one.
        if (n != 0)
            SkipBlock(stream);
        return;
    }
    unsigned char* bytes = new unsigned char[count]();     // bytes a short block leaves out stay 0
    Member<unsigned char*>(data) = bytes;
    stream->ReadLine(&line);                        // the "{"
    unsigned int filled = 0;
    bool closed = false;
    // The loop stops when count bytes are filled, at a line whose first non-blank is "}", or at
    // the end of the stream.
    while (filled < count && stream->ReadLine(&line)) {
        const uint32_t length = line.GetLen();
        uint32_t i = 0;
        while (i < length && (line.GetCharacter(i) == ' ' || line.GetCharacter(i) == '\t'))
            ++i;
        if (i < length && line.GetCharacter(i) == '}') {
            closed = true;
            break;
        }
        for (; i < length && filled < count; ++i) {
            const unsigned short c = line.GetCharacter(i);
            // An escape takes two characters for one byte: for example, "!0" gives 0x0A.
            if (c == '!' && i + 1 < length)
                bytes[filled++] = UnescapeBlobCharacter(line.GetCharacter(++i));
            else
                bytes[filled++] = (unsigned char)c;     // a "!" ending a line stands for itself
        }
    }
    // When the bytes were filled before the "}" was seen, the closing line is still waiting and is
    // read here.
    if (!closed)
        stream->ReadLine(&line);                    // the "}"
}

// Blobs have no binary form: WriteBin writes nothing and returns true, while ReadBin returns
// false.
bool CBlobProperty::WriteBin(const CInstanceData*, CObjectStream*) const {
    return true;
}

bool CBlobProperty::ReadBin(CInstanceData*, CObjectStream*) const {
    return false;
}
