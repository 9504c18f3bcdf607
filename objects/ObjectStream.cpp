#include "objects/ObjectStream.h"

#include <cstdlib>
#include <cstring>

#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "foundation/LastFileScope.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/Platform.h"
#include "objects/Object.h"
#include "objects/ObjectReference.h"


CPerformanceMonitor Object_ReadAsciiNoReset_PMonInstance("Object_ReadAsciiNoReset", kPMonRecursive, 1000.0f);

namespace {

const char kCommentPrefix[]  = "----------";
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

bool IsAlone(const CJString& trimmedLine, char brace) {
    return trimmedLine.GetCharElse0(0) == (unsigned char)brace && trimmedLine.GetCharElse0(1) == 0;
}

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

}  // namespace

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
    CJString line;
    const CFatalErrorRelease forgetLine(CFatalErrorRelease::ForgetText, &line);

    if (!inlineBlock) {
        if (!stream->ReadLineSkippingBlankLines(&line))
            return false;
        line.LTrim();
        if (!IsAlone(line, '{')) {
            const CClassInfo* named = GetClassInfoList().Find(line.GetCharPtr(), nullptr);
            if (!named || !IsA(named))
                return false;
            if (!stream->ReadLineSkippingBlankLines(&line))
                return false;
            line.LTrim();
            if (!IsAlone(line, '{'))
                return false;
        }
    }

    bool sawProperty = false;
    const CProperty* firstInline = nullptr;
    bool ended = false;
    // A refusal while a property is set jumps past these as well. They keep
    // their buffers from line to line: a long history reads thousands of lines.
    CJString name, value;
    const CFatalErrorRelease forgetName(CFatalErrorRelease::ForgetText, &name);
    const CFatalErrorRelease forgetValue(CFatalErrorRelease::ForgetText, &value);
    for (;;) {
        const int32_t position = stream->GetPosition();
        if (!stream->ReadLine(&line))
            break;
        line.LTrim();
        const unsigned short first = line.GetCharElse0(0);
        if (first == 0 || line.ComparePartial(kCommentPrefix, sizeof(kCommentPrefix) - 1) == 0)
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
        const int32_t equals = line.FindCharacter('=');
        if (equals == -1)
            continue;
        if (line.IsUnicode()) {
            name = line.Mid(0, uint32_t(equals));
            value = line.Mid(uint32_t(equals) + 1);
        } else {
            const char* text = line.GetCharPtr();
            name.Set(text, uint32_t(equals));
            value.Set(text + equals + 1);
        }

        if (!sawProperty && name.CompareNoCase(kObjectIdName) == 0) {
            stream->GetReferencePatcher()->RecordNewAddress(uint32_t(strtoul(value.GetCharPtr(), nullptr, 0)), this);
            continue;
        }

        const CProperty* property = classInfo->FindProperty(name.GetCharPtr(), nullptr);
        if (!property)
            property = classInfo->FindPropertyContainingASubPropertyNamed(name.GetCharPtr());

        if (property) {
            sawProperty = true;
            if (inlineBlock) {
                if (property == firstInline) {
                    stream->SeekAbsolute(position);
                    return true;
                }
                if (!firstInline)
                    firstInline = property;
            }
            const int32_t next = stream->GetPosition();
            SetPropertyFromAscii(property, name.GetCharPtr(), value.GetCharPtr(), stream, uint32_t(position));
            // An inline element re-reads its line from the start; one that took
            // nothing from it leaves the stream where this line began, and reading
            // the same line again would add elements for ever.
            if (stream->GetPosition() <= position)
                stream->SeekAbsolute(next);
            continue;
        }

        // A name qualified by a class ("CBrickBase::Colour") sets the property the rest names.
        CJString shortName(name);
        const CFatalErrorRelease forgetShortName(CFatalErrorRelease::ForgetText, &shortName);
        const int32_t qualifier = shortName.FindString("::");
        if (qualifier != -1) {
            shortName = shortName.Mid(uint32_t(qualifier) + 2);
            if (const CProperty* named = classInfo->FindProperty(shortName.GetCharPtr(), nullptr))
                SetPropertyFromAscii(named, value.GetCharPtr(), stream);
        }
        if (shortName.CompareNoCase(kListLocation) == 0) {
            stream->GetReferencePatcher()->ReadReferencedObjectListAscii(value.GetCharPtr());
            continue;
        }
        sawProperty = true;
        if (inlineBlock) {
            stream->SeekAbsolute(position);
            return true;
        }
        ReadCustomPropertyAscii(shortName.GetCharPtr(), value.GetCharPtr(), stream);
    }
    return ended && IsAlone(line, '}');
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
void WriteBack(const CObject* object, const char* file, uint32_t flags, const CMemFileBuf& read,
               bool noAbandonedSave) {
    if (CFile::IsFileInAnArchive(file, flags))
        return;
    // The save reads the same name with no flags of its own, uncompressing a
    // compression record; a plain read of one would not match a text anyway.
    const bool comparable = read.GetData() && !(flags & ~(kFileCompressed | kFileNoLoadOrderLog)) &&
                            !(object->GetAdditionalWriteAsciiFileFlags() & ~kFileCreateFolders) &&
                            !object->GetShouldEnableReferencesWhenSaving();
    if (comparable) {
        CObjectStream text;
        WriteTextToMemory(object, &text, false, read.GetLength() + 64);
        const CMemFileBuf* written = static_cast<const CMemFileBuf*>(text.GetFileBuf());
        if (written->GetLength() == read.GetLength() &&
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
    CObject* object = LoadFromStream(stream, out, resave ? &read : nullptr, &noAbandonedSave);
    if (object && resave)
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
