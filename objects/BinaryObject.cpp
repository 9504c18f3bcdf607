// The binary form of objects: exact but brittle, read back only by a program
// whose format and class versions equal the writer's.

#include "foundation/PerformanceMonitor.h"
#include "objects/ClassInfo.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/Property.h"

namespace {

const float kBinaryFormatVersion = 27.0f;

CPerformanceMonitor& ReadBinMonitor() {
    static CPerformanceMonitor s_Monitor("CObject_ReadBin", kPMonRecursive);
    return s_Monitor;
}

struct CMonitorScope {
    explicit CMonitorScope(CPerformanceMonitor& monitor) : m_Monitor(monitor) { m_Monitor.Enter(); }
    ~CMonitorScope() { m_Monitor.Exit(); }
    CPerformanceMonitor& m_Monitor;
};

// Records carry no names or lengths: writer and reader must pick the same
// properties in the same order, which equal class versions guarantee.
bool IsWrittenToBinary(const CProperty* property, bool referencesOn) {
    if (!property->GetWriteToBinaryFiles())
        return false;
    return referencesOn ? property->GetWriteToSaveGameFiles() : property->GetWriteToNormalFiles();
}

}  // namespace

void CObject::WriteBin(CObjectStream* stream) const {
    const bool referencesOn = false;
    *stream << kBinaryFormatVersion;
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
    NotifyReadObject();
    const bool referencesOn = false;

    float format = 0.0f;
    *stream >> format;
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
