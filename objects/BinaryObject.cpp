// The binary form of objects: exact but brittle, read back only by a program
// whose format and class versions equal the writer's.

#include "foundation/PerformanceMonitor.h"
#include "objects/ClassInfo.h"
#include "objects/Object.h"
#include "objects/ObjectReference.h"
#include "objects/ObjectStream.h"
#include "objects/Property.h"

namespace {

const float    kBinaryFormatVersion = 27.0f;
const uint32_t kReferenceListMarker = 0x12345678u;

CPerformanceMonitor& ReadBinMonitor() {
    static CPerformanceMonitor s_Monitor("CObject_ReadBin", kPMonRecursive);
    return s_Monitor;
}

// Records carry no names or lengths: writer and reader must pick the same
// properties in the same order, which equal class versions guarantee.
bool IsWrittenToBinary(const CProperty* property, bool referencesOn) {
    if (!property->GetWriteToBinaryFiles())
        return false;
    return referencesOn ? property->GetWriteToSaveGameFiles() : property->GetWriteToNormalFiles();
}

// The reference list the first object of a stream points at: its marker must
// be there and its identities must fit in the file. The patcher has read it
// already; this only decides whether the data may be trusted. Leaves the
// stream where it was.
bool IsReferenceListSound(CObjectStream* stream, int32_t positionField) {
    const int32_t back = stream->GetPosition();
    const uint32_t length = stream->GetLength();
    uint32_t position = 0xFFFFFFFFu;
    uint32_t marker = 0;
    uint32_t count = 0xFFFFFFFFu;
    bool sound = stream->SeekAbsolute(positionField) != 0;
    if (sound) {
        *stream >> position;
        sound = position <= length && length - position >= 8 && stream->SeekAbsolute(int32_t(position)) != 0;
    }
    if (sound) {
        *stream >> marker >> count;
        sound = marker == kReferenceListMarker && count <= (length - position - 8) / 4;
    }
    stream->SeekAbsolute(back);
    return sound;
}

}  // namespace

void CObject::WriteBin(CObjectStream* stream) const {
    stream->SetIsBinaryFile(true);
    const bool referencesOn = stream->GetAreReferencesEnabled();
    *stream << kBinaryFormatVersion;
    if (referencesOn) {
        CReferencePatcher* patcher = stream->GetReferencePatcher();
        patcher->WriteReferencedObjectListPlaceHolderBinary();      // the stream's first object only
        patcher->RecordAnObject(this);
        *stream << patcher->GetIdentity(this);
    }
    const CClassInfo* classInfo = GetClassInfo();
    *stream << classInfo->GetVersion();
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (IsWrittenToBinary(property, referencesOn))
            property->WriteBin(InstanceDataOf(this), stream);
    }
    WriteCustomPropertiesBin(stream);
}

bool CObject::ReadBin(CObjectStream* stream) {
    CMonitorScope scope(ReadBinMonitor());
    stream->SetIsBinaryFile(true);
    NotifyReadObject();
    const bool referencesOn = stream->GetAreReferencesEnabled();

    float format = 0.0f;
    *stream >> format;
    if (referencesOn) {
        CReferencePatcher* patcher = stream->GetReferencePatcher();
        // Only the stream's first object carries the list position; the
        // patcher reads it then and steps over nothing afterwards.
        const int32_t before = stream->GetPosition();
        patcher->ReadReferencedObjectListBinary();
        if (stream->GetPosition() != before && !IsReferenceListSound(stream, before))
            return false;
        uint32_t identity = 0;
        *stream >> identity;
        if (stream->GetReadFellShort())
            return false;
        patcher->RecordNewAddress(identity, this);
    }
    float version = 0.0f;
    *stream >> version;
    const CClassInfo* classInfo = GetClassInfo();
    if (stream->GetReadFellShort() || format != kBinaryFormatVersion || version != classInfo->GetVersion())
        return false;

    // Property readers take what the file gives; one that ran past the end has
    // read nothing sound, so the file's shortfall is checked after each.
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (!IsWrittenToBinary(property, referencesOn))
            continue;
        if (!property->ReadBin(InstanceDataOf(this), stream) || stream->GetReadFellShort())
            return false;
    }
    return ReadCustomPropertiesBin(stream) && !stream->GetReadFellShort();
}
