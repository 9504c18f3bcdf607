// The write-only XML form of objects: one element per object, named after its
// class, holding one element per property, named after the property.

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/TextHelpers.h"
#include "objects/ClassInfo.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/Property.h"

void CObject::WriteXML(CObjectStream* stream) const {
    const CClassInfo* classInfo = GetClassInfo();
    const CJString name = ConvertToLegalXmlName(classInfo->GetName());
    CJString tag;
    MakeXmlOpeningTag(&tag, name);
    stream->WriteLine(tag);
    stream->Indent();
    // Unlike text files, defaults are written too: the export shows every value.
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (!property->GetNameJ().IsEmpty() && property->GetHasAValueThatShouldBeWrittenToAscii(InstanceDataOf(this)))
            property->WriteXML(InstanceDataOf(this), stream);
    }
    WriteCustomPropertiesXML(stream);
    stream->Exdent();
    MakeXmlClosingTag(&tag, name);
    stream->WriteLine(tag);
}

bool CObject::WriteXML(const char* file, uint32_t flags) const {
    if (!CFile::IsWritable(file, flags))
        return false;
    if (flags & kFileCompressed) {
        CObjectStream stream;
        if (!stream.Open(file, flags | kFileWrite | kFileCreate, CObjectStream::kReferencesOff))
            return false;
        WriteXML(&stream);
        return stream.Close();                      // false when the compressed record was lost
    }

    // Written into memory first, so that a file whose bytes would not change is
    // left alone, time included.
    CObjectStream memory;
    memory.Open(new CMemFileBuf, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    WriteXML(&memory);
    {
        CObjectStream existing;
        if (existing.Open(file, (flags & ~(kFileWrite | kFileCreate | kFileAppend)) | kFileRead) &&
            existing.FilesContentsAreIdentical(&memory))
            return true;
    }
    CObjectStream out;
    if (!out.Open(file, flags | kFileWrite | kFileCreate))
        return false;
    if (!memory.CopyTo(&out, nullptr)) {
        out.Discard();
        return false;
    }
    return out.Close();
}
