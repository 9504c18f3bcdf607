#include "objects/ObjectStream.h"

#include <cstdlib>
#include <cstring>
#include <emmintrin.h>

#include "foundation/ByteOrder.h"
#include "foundation/Compression.h"
#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "foundation/LastFileScope.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/Platform.h"
#include "objects/MissingListNames.h"
#include "objects/Object.h"
#include "objects/ObjectReference.h"
#include "objects/PropertyLine.h"


CPerformanceMonitor Object_ReadAsciiNoReset_PMonInstance("Object_ReadAsciiNoReset", kPMonRecursive, 1000.0f);

namespace {

const char kObjectIdName[]   = "Object ID";
const char kListLocation[]   = "Referenced Object List Location";

// An object being read from a stream, its reader's own until the read ends. A
// failed or refused read drops it, and the references into it that still wait
// for a later object with it, so closing the stream never patches freed memory.
class CHalfReadObject {
public:
    CHalfReadObject(CObject* object, CReferencePatcher* patcher)
        : m_pObject(object), m_pPatcher(patcher), m_Patches(patcher->GetNumPatches()) {}

    static void Drop(void* halfRead) {
        CHalfReadObject* self = static_cast<CHalfReadObject*>(halfRead);
        self->m_pPatcher->DiscardPatchesFrom(self->m_Patches);
        delete self->m_pObject;
        self->m_pObject = nullptr;
    }

private:
    CObject*            m_pObject;
    CReferencePatcher*  m_pPatcher;
    uint32_t            m_Patches;
};

// The text a save puts into memory before it touches the file; room for
// expected bytes is made at once.
void WriteTextToMemory(const CObject* object, CObjectStream* text, bool references, uint32_t expected = 0) {
    CMemFileBuf* buffer = new CMemFileBuf;
    if (expected)
        buffer->Create(expected);
    text->Open(buffer, kFileWrite | kFileCreate,
               references ? CObjectStream::kReferencesOn : CObjectStream::kReferencesOff);
    text->SetIndentingEnabled(object->GetIndentAsciiFiles());
    object->WriteAscii(text, true);
    text->Flush();
}

// The length of the text a compression record holds, from its header alone;
// 0 when the file is absent or no record.
uint32_t GetCompressedTextSize(const char* file, uint32_t flags) {
    CFile existing;
    const unsigned int readFlags = (flags & ~(kFileWrite | kFileCreate | kFileAppend | kFileCompressed |
                                              kFileReadIntoMemory | kFileCreateFolders | kFileClearReadOnly)) |
                                 kFileRead | kFileNoLoadOrderLog;
    if (!existing.Open(file, readFlags))
        return 0;
    unsigned char header[CZLibCompressor::kRecordHeaderSize];
    if (existing.Read(header, sizeof(header)) != sizeof(header) || header[0] != CZLibCompressor::kRecordFormat)
        return 0;
    const uint32_t size = LoadLE32(header + 5);
    return size <= CZLibCompressor::kMaxRecordSize ? size : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// CPropertyLine

namespace {

// Sixteen bytes at a time: a bit for each byte equal to c.
inline uint32_t BytesEqual(__m128i bytes, char c) {
    return uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
}
inline uint32_t FirstBit(uint32_t bits) { return uint32_t(__builtin_ctz(bits)); }
// Where a line's text stops: a CR, an LF or a NUL.
inline uint32_t Stops(__m128i bytes) { return BytesEqual(bytes, 0) | BytesEqual(bytes, '\r') | BytesEqual(bytes, '\n'); }

template <class T>
inline bool SameBytes(const char* a, const char* b) {
    T x, y;
    memcpy(&x, a, sizeof(T));
    memcpy(&y, b, sizeof(T));
    return x == y;
}

// A property's name against a line's name of length bytes. The name's block
// holds capacity + 1 bytes, so one no longer than the capacity is compared
// eight bytes at a time, the last eight overlapping those before them (four
// for a shorter name): a shorter property name differs at its NUL, whatever
// follows it.
inline bool IsNamedExactly(const CJString& own, const char* name, uint32_t length) {
    const CJStringData* data = own.GetData();
    if (!data || data->m_IsUnicode || length > data->m_Capacity)
        return false;
    const char* text = reinterpret_cast<const char*>(data + 1);
    if (text[length] != 0)
        return false;
    if (length >= 8) {
        for (uint32_t i = 0; i + 8 < length; i += 8)
            if (!SameBytes<uint64_t>(text + i, name + i))
                return false;
        return SameBytes<uint64_t>(text + length - 8, name + length - 8);
    }
    if (length >= 4)
        return SameBytes<uint32_t>(text, name) && SameBytes<uint32_t>(text + length - 4, name + length - 4);
    for (uint32_t i = 0; i < length; ++i)
        if (text[i] != name[i])
            return false;
    return true;
}

// The property a split line names. Files list properties in declaration
// order, leaving out some (an empty or default value, a base class's row no
// file holds): those from the one after the last found on, spelt as declared,
// are compared by length and bytes; anything else goes through the class's
// own search (case, legacy names). next is where the following line starts.
const CProperty* FindLineProperty(const CClassInfo* classInfo, const CPropertyLine& line, uint32_t* next) {
    const char* name = line.GetName();
    if (!line.IsUnicode()) {
        const uint32_t length = line.GetNameLength();
        for (uint32_t i = *next; i < classInfo->GetPropertyCount(); ++i) {
            const CProperty* candidate = classInfo->GetProperty(i);
            if (IsNamedExactly(candidate->GetNameJ(), name, length)) {
                *next = i + 1;
                return candidate;
            }
        }
    }
    int index = -1;
    const CProperty* found = classInfo->FindProperty(name, &index);
    if (found && index >= 0)
        *next = uint32_t(index) + 1;
    return found;
}

}  // namespace

CPropertyLine::CPropertyLine()
    : m_pText(m_Short), m_pBuffer(nullptr), m_pMemory(nullptr), m_Start(0), m_Next(0), m_Equals(kUnknownEquals),
      m_IsUnicode(false), m_pWide(nullptr), m_Release(Release, this) {
    m_Short[0] = 0;
}

bool CPropertyLine::ReadAnyway(CObjectStream* stream) {
    m_Equals = kUnknownEquals;
    if (m_IsUnicode) {
        m_IsUnicode = false;
        m_pWide->m_Text.Empty();
    }
    // A memory buffer reads and seeks as CMemFileBuf's own (those who derive
    // from it change neither): the line is taken from its bytes directly. What
    // kind of buffer the stream reads is asked once for all its lines.
    CFileBuf* buffer = stream->GetFileBuf();
    if (buffer != m_pBuffer) {
        m_pBuffer = buffer;
        m_pMemory = buffer && buffer->IsBuffered() ? static_cast<CMemFileBuf*>(buffer) : nullptr;
    }
    if (m_pMemory && !stream->HasUnicodeHeader())
        return ReadFromMemory(m_pMemory);
    m_Start = stream->GetPosition();
    if (!stream->ReadLine(&m_Long))
        return false;
    m_Next = stream->GetPosition();
    if (m_Long.IsUnicode()) {
        m_Long.LTrim();
        if (!m_pWide)
            m_pWide = new CWideLine;
        m_pWide->m_Text = m_Long;
        m_IsUnicode = !m_pWide->m_Text.IsEmpty();
        // Its start, for telling what the line is: a character beyond 8 bits
        // stands as one that is neither a brace nor a dash.
        uint32_t i = 0;
        for (; i + 1 < sizeof(m_Short); ++i) {
            const unsigned short c = m_pWide->m_Text.GetCharElse0(i);
            if (!c)
                break;
            m_Short[i] = c > 0xFF ? char(0x01) : char(c);
        }
        m_Short[i] = 0;
        m_pText = m_Short;
        return true;
    }
    const char* text = m_Long.GetCharPtr();
    Take(text, uint32_t(strlen(text)));
    return true;
}

// The line's text starts past the blanks and tabs that lead it and ends where
// the file's own reader ends it (its first CR or LF) or at a NUL, which ends an
// 8-bit text as it ends a string; the rest of a line after a NUL, up to its CR
// or LF, is passed over. A text that fits is copied into the line's own buffer
// as it is scanned, thirty-two or sixteen bytes a step while the buffers have
// room for them, then a byte at a time; bytes copied past its end are cut off
// by the NUL put after it.
bool CPropertyLine::ReadFromMemory(CMemFileBuf* memory) {
    const uint32_t length = memory->CMemFileBuf::GetLength();
    const int32_t position = memory->CMemFileBuf::GetPosition();
    m_Start = position;
    if (position < 0 || uint32_t(position) >= length)
        return false;
    const char* const start = reinterpret_cast<const char*>(memory->GetData()) + position;
    const char* const end = reinterpret_cast<const char*>(memory->GetData()) + length;

    const char* p = start;
    for (;;) {
        if (end - p < 16) {
            while (p < end && (*p == ' ' || *p == '\t'))
                ++p;
            break;
        }
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const uint32_t text = ~(BytesEqual(bytes, ' ') | BytesEqual(bytes, '\t')) & 0xFFFFu;
        if (text) {
            p += FirstBit(text);
            break;
        }
        p += 16;
    }

    const uint32_t room = uint32_t(end - p) < sizeof(m_Short) - 1 ? uint32_t(end - p) : uint32_t(sizeof(m_Short) - 1);
    uint32_t done = 0;
    uint32_t equals = ~0u;
    for (; done + 32 <= room; done += 32) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + done));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + done + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_Short + done), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_Short + done + 16), second);
        const uint32_t stops = Stops(first) | Stops(second) << 16;
        const uint32_t equal = BytesEqual(first, '=') | BytesEqual(second, '=') << 16;
        if (stops) {
            const uint32_t stop = FirstBit(stops);
            const uint32_t before = equal & ((1u << stop) - 1);
            if (before && equals == ~0u)
                equals = done + FirstBit(before);
            done += stop;
            goto found;
        }
        if (equal && equals == ~0u)
            equals = done + FirstBit(equal);
    }
    for (; done + 16 <= room; done += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + done));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_Short + done), bytes);
        const uint32_t stops = Stops(bytes);
        const uint32_t equal = BytesEqual(bytes, '=');
        if (stops) {
            const uint32_t stop = FirstBit(stops);
            const uint32_t before = equal & ((1u << stop) - 1);
            if (before && equals == ~0u)
                equals = done + FirstBit(before);
            done += stop;
            goto found;
        }
        if (equal && equals == ~0u)
            equals = done + FirstBit(equal);
    }
    for (; done < room; ++done) {
        const char c = p[done];
        if (c == '\r' || c == '\n' || !c)
            goto found;
        if (c == '=' && equals == ~0u)
            equals = done;
        m_Short[done] = c;
    }
found:
    const char* q = p + done;
    if (q < end && *q != '\r' && *q != '\n' && *q) {
        // Longer than the line's own buffer: its end is found, and it is taken whole.
        while (q < end && *q != '\r' && *q != '\n' && *q)
            ++q;
        Take(p, uint32_t(q - p));
        m_Equals = kUnknownEquals;
    } else {
        m_Short[done] = 0;
        m_pText = m_Short;
        m_Equals = equals == ~0u ? kNoEquals : int32_t(equals);
    }
    if (q < end && !*q) {
        const char* lf = static_cast<const char*>(memchr(q, '\n', size_t(end - q)));
        const char* limit = lf ? lf : end;
        const char* cr = static_cast<const char*>(memchr(q, '\r', size_t(limit - q)));
        q = cr ? cr : limit;
    }
    if (q < end && *q == '\r')
        ++q;
    if (q < end && *q == '\n')
        ++q;
    m_Next = position + int32_t(q - start);
    memory->CMemFileBuf::SeekAbsolute(m_Next);
    return true;
}

bool CPropertyLine::ReadSkippingBlankLines(CObjectStream* stream) {
    while (Read(stream))
        if (GetFirst())
            return true;
    return false;
}

void CPropertyLine::Take(const char* text, uint32_t length) {
    // The line's end is no white space to pass over: only blanks and tabs lead it.
    uint32_t skip = 0;
    while (skip < length && (text[skip] == ' ' || text[skip] == '\t'))
        ++skip;
    text += skip;
    length -= skip;
    // 8-bit lines are C strings: a NUL ends the text as it ends a string.
    if (const void* nul = memchr(text, 0, length))
        length = uint32_t(static_cast<const char*>(nul) - text);
    if (length < sizeof(m_Short)) {
        memcpy(m_Short, text, length);
        m_Short[length] = 0;
        m_pText = m_Short;
        return;
    }
    // The text may lie in m_Long's own block: it is copied out before the block goes.
    CJString copy;
    copy.Set(text, length);
    m_Long = copy;
    copy.Empty();
    m_pText = m_Long.GetBuffer(length + 1);
    if (!m_pText) {
        m_Short[0] = 0;
        m_pText = m_Short;
        return;
    }
    m_pText[length] = 0;
}

bool CPropertyLine::SplitSlowly() {
    if (m_IsUnicode) {
        const int32_t equals = m_pWide->m_Text.FindCharacter('=');
        if (equals == -1)
            return false;
        m_pWide->m_Name = m_pWide->m_Text.Mid(0, uint32_t(equals));
        m_pWide->m_Value = m_pWide->m_Text.Mid(uint32_t(equals) + 1);
        m_Equals = equals;
        return true;
    }
    if (m_Equals == kUnknownEquals) {
        const char* equals = strchr(m_pText, '=');
        m_Equals = equals ? int32_t(equals - m_pText) : kNoEquals;
    }
    if (m_Equals == kNoEquals)
        return false;
    m_pText[m_Equals] = 0;
    return true;
}

void CPropertyLine::Release(void* line) {
    CPropertyLine* self = static_cast<CPropertyLine*>(line);
    CFatalErrorRelease::ForgetText(&self->m_Long);
    delete self->m_pWide;
    self->m_pWide = nullptr;
}

// ---------------------------------------------------------------------------
// CObjectStream

CObjectStream::CObjectStream()
    : m_pReferencePatcher(new CReferencePatcher), m_Flushed(true), m_IsTextFile(true), m_SuppressDefaultValues(false) {}

CObjectStream::~CObjectStream() {
    Close();
    delete m_pReferencePatcher;
}

int CObjectStream::Open(const char* file, unsigned int flags, CReferenceOption option) {
    Close();
    if (!CFile::Open(file, flags))
        return 0;
    m_Flushed = false;
    m_pReferencePatcher->Init(this, flags, option);
    return 1;
}

int CObjectStream::Open(CFileBuf* buffer, unsigned int flags, CReferenceOption option) {
    Close();
    if (!CFile::Open(buffer, flags))
        return 0;
    m_Flushed = false;
    m_pReferencePatcher->Init(this, flags, option);
    return 1;
}

bool CObjectStream::Flush() {
    if (m_Flushed)
        return false;
    m_Flushed = true;
    m_pReferencePatcher->Close();
    return true;
}

bool CObjectStream::Close() {
    Flush();
    return CFile::Close();
}

bool CObjectStream::GetAreReferencesEnabled() const {
    return m_pReferencePatcher->GetReferencesEnabled();
}

// ---------------------------------------------------------------------------
// Writing objects as text

void CObject::WriteAscii(CObjectStream* stream, bool header) const {
    const bool savedSuppress = stream->GetSuppressDefaultValues();
    if (GetSupressDefaultValuesInASCIIFiles())
        stream->SetSuppressDefaultValues(true);
    const CClassInfo* classInfo = GetClassInfo();

    if (header) {
        stream->WriteLine(classInfo->GetName());
        stream->WriteLine("{");
        stream->Indent();
    }

    const bool references = stream->GetAreReferencesEnabled();
    if (references) {
        CReferencePatcher* patcher = stream->GetReferencePatcher();
        patcher->WriteReferencedObjectListPlaceHolderAscii();
        patcher->RecordAnObject(this);
        CJString line;
        line.Format("%s=0x%08X", kObjectIdName, patcher->GetIdentity(this));
        stream->WriteLine(line);
    }

    const bool suppress = stream->GetSuppressDefaultValues();
    const CInstanceData* data = InstanceDataOf(this);
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (!property->GetWriteToAsciiFiles())
            continue;
        if (references ? !property->GetWriteToSaveGameFiles() : !property->GetWriteToNormalFiles())
            continue;
        if (property->GetNameJ().IsEmpty() || !property->GetHasAValueThatShouldBeWrittenToAscii(data))
            continue;
        if ((references || suppress || property->GetOmmitFromAsciiFileIfDefaultValue()) &&
            property->GetHasDefaultValue(data))
            continue;
        property->WriteAsciiNameEquals(data, stream);
        property->WriteAscii(data, stream);
    }

    WriteCustomPropertiesAscii(stream);

    if (header) {
        stream->Exdent();
        stream->WriteLine("}");
    }
    stream->SetSuppressDefaultValues(savedSuppress);
}

bool CObject::WriteAscii(const char* file, uint32_t flags) const {
    flags |= GetAdditionalWriteAsciiFileFlags();
    if (!(flags & kFileCreateFolders) && !CFile::IsWritable(file, flags))
        return false;
    const bool references = GetShouldEnableReferencesWhenSaving();

    if (flags & kFileCompressed) {
        // A compression record is written in one go at Close and cannot be patched afterwards.
        if (references)
            return false;
        CObjectStream stream;
        if (!stream.Open(file, flags | kFileWrite | kFileCreate, CObjectStream::kReferencesOff))
            return false;
        // The text goes to memory until the close compresses it: room for about
        // what the file held last time saves growing a large text step by step.
        const uint32_t expected = GetCompressedTextSize(file, flags);
        if (expected && stream.GetFileBuf()->IsBuffered())
            static_cast<CMemFileBuf*>(stream.GetFileBuf())->Expand(expected + expected / 8 + 4096);
        stream.SetIndentingEnabled(GetIndentAsciiFiles());
        WriteAscii(&stream, true);
        return stream.Close();
    }

    CObjectStream text;
    WriteTextToMemory(this, &text, references);

    if (!references) {
        CFile existing;
        // A file kept as a compression record is compared by its text, so one
        // whose text is unchanged is not rewritten.
        const unsigned int readFlags = (flags & ~(kFileWrite | kFileCreate | kFileAppend)) | kFileRead | kFileCompressed;
        if (existing.Open(file, readFlags) && existing.FilesContentsAreIdentical(&text)) {
            CFile::DropAbandonedSave(file);
            return true;
        }
    }

    CFile target;
    if (!target.Open(file, flags | kFileWrite | kFileCreate))
        return false;
    if (!text.CopyTo(&target, nullptr)) {
        target.Discard();
        return false;
    }
    return target.Close();
}

unsigned char* CObject::WriteToFlatMemoryBlock(uint32_t* length) const {
    CObjectStream stream;
    stream.Open(new CMemFileBuf, kFileWrite | kFileCreate, CObjectStream::kReferencesOn);
    WriteAscii(&stream, true);
    stream.Flush();
    const uint32_t size = stream.GetLength();
    if (length)
        *length = size;
    unsigned char* block = stream.DetachBuffer();
    if (!block)
        block = new unsigned char[1];
    return block;
}

// ---------------------------------------------------------------------------
// Reading objects from text

bool CObject::ReadAscii(const char* file, uint32_t flags) {
    CLoaderStream stream;
    if (!stream.Open(file, flags | kFileRead, CObjectStream::kReferencesOff)) {
        ResetToDefault();
        return false;
    }
    CLastFileScope last(file);
    const bool ok = ReadAscii(&stream);
    stream.Close();
    return ok;
}

bool CObject::ReadAscii(CObjectStream* stream) {
    PreReadCleanUp();
    ResetToDefault();
    // A value that claimed more bytes than the file holds marks the file damaged.
    if (!ReadAsciiNoReset(stream, false) || stream->GetReadFellShort())
        return false;
    if (stream->GetAreReferencesEnabled()) {
        PostReadCleanUp(static_cast<CGenericTypedCObjectPointer*>(nullptr));
    } else {
        // A slot that accepts no object: nothing read without references may be handed back.
        CClassThatCanNotBeConstructedOrDerivedFrom* nothing = nullptr;
        CTypedCObjectPointer<CClassThatCanNotBeConstructedOrDerivedFrom> slot(nothing);
        PostReadCleanUp(&slot);
    }
    return true;
}

bool CObject::ReadAsciiNoReset(CObjectStream* stream, bool inlineBlock) {
    CMonitorScope monitor(Object_ReadAsciiNoReset_PMonInstance);
    NotifyReadObject();
    const CClassInfo* classInfo = GetClassInfo();
    // A refusal while a property is set jumps past the line; it lets go of what it holds.
    CPropertyLine property;

    if (!inlineBlock) {
        if (!property.ReadSkippingBlankLines(stream))
            return false;
        if (!property.IsAlone('{')) {
            const CClassInfo* named = GetClassInfoList().Find(property.GetText(), nullptr);
            if (!named || !IsA(named))
                return false;
            if (!property.ReadSkippingBlankLines(stream) || !property.IsAlone('{'))
                return false;
        }
    }

    bool sawProperty = false;
    uint32_t nextProperty = 0;
    const CProperty* firstInline = nullptr;
    bool ended = false;
    for (;;) {
        if (!property.Read(stream))
            break;
        const int32_t position = property.GetStart();
        const unsigned first = property.GetFirst();
        if (first == 0 || (first == '-' && property.IsComment()))
            continue;
        if (first == '}') {
            if (inlineBlock) {
                stream->SeekAbsolute(position);
                return true;
            }
            ended = true;
            break;
        }
        if (first == '{') {
            CJString text;
            text.Format("Found unexpected '{' while parsing class \"%s\" in file \"%s\".  ReadCustomProperties was likely"
                        " overridden without calling through to the base class for unhandled properties.",
                        classInfo->GetName(), LastPropertyFileOpened.GetCharPtr());
            FatalError("Fatal Error", text);
        }
        if (!property.Split())
            continue;
        const char* name = property.GetName();
        const char* value = property.GetValue();

        if (!sawProperty && (name[0] | 0x20) == 'o' && strcasecmp(name, kObjectIdName) == 0) {
            stream->GetReferencePatcher()->RecordNewAddress(uint32_t(strtoul(value, nullptr, 0)), this);
            continue;
        }

        const CProperty* found = FindLineProperty(classInfo, property, &nextProperty);
        if (!found)
            found = classInfo->FindPropertyContainingASubPropertyNamed(name);

        if (found) {
            sawProperty = true;
            if (inlineBlock) {
                if (found == firstInline) {
                    stream->SeekAbsolute(position);
                    return true;
                }
                if (!firstInline)
                    firstInline = found;
            }
            const int32_t next = property.GetNext();
            SetPropertyFromAscii(found, name, value, stream, uint32_t(position));
            // An inline element re-reads its line from the start; one that took
            // nothing from it leaves the stream where this line began, and reading
            // the same line again would add elements for ever.
            if (property.GetPosition(stream) <= position)
                stream->SeekAbsolute(next);
            continue;
        }

        // A name qualified by a class ("CBrickBase::Colour") sets the property the rest names.
        const char* shortName = name;
        if (const char* qualifier = strstr(name, "::")) {
            shortName = qualifier + 2;
            if (const CProperty* named = classInfo->FindProperty(shortName, nullptr))
                SetPropertyFromAscii(named, value, stream);
        }
        if (strcasecmp(shortName, kListLocation) == 0) {
            stream->GetReferencePatcher()->ReadReferencedObjectListAscii(value);
            continue;
        }
        sawProperty = true;
        if (inlineBlock) {
            stream->SeekAbsolute(position);
            return true;
        }
        ReadCustomPropertyAscii(shortName, value, stream);
    }
    return ended && property.IsAlone('}');
}

CObject* CObject::NewFromAsciiFile(CObjectStream* stream) {
    CJString className;
    const CFatalErrorRelease forgetName(CFatalErrorRelease::ForgetText, &className);
    if (!stream->ReadLineSkippingBlankLines(&className))
        return nullptr;
    className.StripWhiteSpace();
    CObject* object = GetClassInfoList().New(className.GetCharPtr(), __FILE__, __LINE__);
    if (!object)
        return nullptr;
    CHalfReadObject halfRead(object, stream->GetReferencePatcher());
    const CFatalErrorRelease dropObject(CHalfReadObject::Drop, &halfRead);
    if (object->ReadAscii(stream))
        return object;
    CHalfReadObject::Drop(&halfRead);
    return nullptr;
}

CObject* CObject::NewFromFlatMemoryBlock(const unsigned char* data, uint32_t length) {
    if (!data)
        return nullptr;
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->OpenReadOnly(data, length);
    CLoaderStream stream;
    stream.Open(buffer, kFileRead, CObjectStream::kReferencesOn);
    CObject* object = NewFromAsciiFile(&stream);
    stream.Close();
    return object;
}

CClassInfo* CObject::GetClassInfoFromFlatMemoryBlock(const unsigned char* data, uint32_t length) {
    CObject* object = NewFromFlatMemoryBlock(data, length);
    if (!object)
        return nullptr;
    CClassInfo* classInfo = object->GetClassInfo();
    delete object;
    return classInfo;
}

namespace {

// The shared body of both loaders; the stream is open for reading. With kept
// given, a file read whole into memory leaves its bytes there.
CObject* LoadFromStream(CObjectStream& stream, CObject** out, CMemFileBuf* kept = nullptr,
                        bool* noAbandonedSave = nullptr) {
    if (noAbandonedSave)
        *noAbandonedSave = stream.GetKnownToHaveNoAbandonedSave();
    CJString className;
    const CFatalErrorRelease forgetName(CFatalErrorRelease::ForgetText, &className);
    // An empty or blank file names no class: a failed read, not an unknown class.
    if (!stream.ReadLineSkippingBlankLines(&className))
        return nullptr;
    CObject* object = GetClassInfoList().New(className.GetCharPtr(), __FILE__, __LINE__);
    if (!object)
        return nullptr;
    if (out)
        *out = object;
    const bool ok = object->ReadAscii(&stream);
    if (kept && stream.GetFileBuf()->IsBuffered()) {
        const uint32_t length = stream.GetLength();
        kept->Open(stream.DetachBuffer(), length);
    }
    stream.Close();
    if (ok)
        return object;
    if (out)
        *out = nullptr;
    delete object;
    return nullptr;
}

// Writing back on load tidies the designer's own files; installed data and
// archive members are never rewritten just because they were read. The save
// compares its text with the file; when the bytes just read are that file's
// text as the save would read it, they answer without a second read, and the
// read's look at the folder tells whether a killed save left its temporary.
// A class that stores its files as compression records is compared by the
// text the record holds: a record of the same text is left alone, while a
// plain file of that text is rewritten once, as the record the save makes.
void WriteBack(const CObject* object, const char* file, uint32_t flags, const CMemFileBuf& read,
               bool noAbandonedSave) {
    if (CFile::IsFileInAnArchive(file, flags))
        return;
    // The save reads the same name with no flags of its own, uncompressing a
    // compression record; a plain read of one would not match a text anyway.
    const uint32_t saveFlags = object->GetAdditionalWriteAsciiFileFlags() & ~kFileCreateFolders;
    const bool comparable = read.GetData() && !(flags & ~(kFileCompressed | kFileNoLoadOrderLog)) &&
                            !(saveFlags & ~kFileCompressed) && !object->GetShouldEnableReferencesWhenSaving();
    if (comparable) {
        CObjectStream text;
        WriteTextToMemory(object, &text, false, read.GetLength() + 64);
        const CMemFileBuf* written = static_cast<const CMemFileBuf*>(text.GetFileBuf());
        const bool sameForm = !(saveFlags & kFileCompressed) || GetCompressedTextSize(file, flags) != 0;
        if (sameForm && written->GetLength() == read.GetLength() &&
            !memcmp(written->GetData(), read.GetData(), read.GetLength())) {
            // Unchanged: the save would only clear a killed save's temporary.
            if (!noAbandonedSave && CFile::MayHaveAbandonedSave(file) && CFile::IsLooseWritableFile(file, flags))
                CFile::DropAbandonedSave(file);
            return;
        }
    }
    if (CFile::IsLooseWritableFile(file, flags))
        object->WriteAscii(file, 0);
}

}  // namespace

CObject* CObject::NewAndLoad(const CJString* file, uint32_t flags, bool resave, CObject** out, bool references) {
    CLoaderStream stream;
    if (!stream.Open(file->GetCharPtr(), flags | kFileRead | kFileReadIntoMemory,
                     references ? CObjectStream::kReferencesOn : CObjectStream::kReferencesOff))
        return nullptr;
    CLastFileScope last(file->GetCharPtr());
    CMemFileBuf read;
    bool noAbandonedSave = false;
    const uint32_t dropped = CMissingListNames::GetTotalDropped();
    CObject* object = LoadFromStream(stream, out, resave ? &read : nullptr, &noAbandonedSave);
    // A file whose names this installation lacks keeps them: it is not written back.
    if (object && resave && CMissingListNames::GetTotalDropped() == dropped)
        WriteBack(object, file->GetCharPtr(), flags, read, noAbandonedSave);
    return object;
}

CObject* CObject::NewAndLoad(CFileBuf* buffer, uint32_t flags, CObject** out, bool references) {
    CLoaderStream stream;
    if (!stream.Open(buffer, flags | kFileRead,
                     references ? CObjectStream::kReferencesOn : CObjectStream::kReferencesOff))
        return nullptr;
    return LoadFromStream(stream, out);
}
