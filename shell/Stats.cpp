#include "shell/Stats.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "framework/EventPump.h"
#include "objects/IntProperty.h"

DEFINE_CLASS_INFO(CGameStats, CObject, 1.0f, false)
void CGameStats::AddProperties() {
    AddProperty2(new CUintProperty("Bricks Destroyed", offsetof(CGameStats, m_BricksDestroyed), sizeof(uint32_t),
                                   nullptr, CProperty::kEditable, 0, nullptr, 0, 0),
                 __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CStats, CObject, 1.0f, false)
void CStats::AddProperties() {
}

namespace {

const char kStatsFile[] = "Stats.dat";
const uint32_t kWriteFlags = kFileCompressed | kFileNativePath;
const uint32_t kReadFlags = kWriteFlags | kFileReadIntoMemory;

// The statistics live in static storage and are destroyed by an exit hook
// after their last save, never by a static destructor.
alignas(CStats) unsigned char s_Storage[sizeof(CStats)];
CStats* s_pStats = nullptr;

void SaveAndDestroy() {
    s_pStats->Save();
    s_pStats->~CStats();
    s_pStats = nullptr;
}

void SaveIfLoaded() {
    if (s_pStats)
        s_pStats->Save();
}

} // namespace

CStats* CStats::Instance() {
    if (!s_pStats) {
        s_pStats = ::new (s_Storage) CStats;
        s_pStats->Load();
        atexit(SaveAndDestroy);
    }
    return s_pStats;
}

bool CStats::IsLoaded() { return s_pStats != nullptr; }

bool CStats::Load() { return ReadAscii(kStatsFile, kReadFlags); }

bool CStats::Save() const {
    if (DoesFileHaveReadOnlyAttribute(kStatsFile))
        SetFileReadOnlyAttribute(kStatsFile, false);
    return WriteAscii(kStatsFile, kWriteFlags);
}

void CStats::InstallSaveOnQuit() { ::InstallSaveOnQuit(SaveIfLoaded); }
