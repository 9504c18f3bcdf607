// Zip archives from outside: the end record and directory read from the
// input's bytes, then every member found by name, opened and read through
// CFile, with its time and its line reader. A compressed member or a damaged
// archive asked for a member is refused through FatalError.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "foundation/ZipArchive.h"
#include "fuzz/FuzzRefusal.h"

namespace {

const uint32_t kMaxMembers = 64;

// Reachable from here, so a refusal in the middle of a read abandons no archive.
CZipArchive* g_pArchive = nullptr;

void ReadMember(const char* name, uint32_t size) {
    CFileBuf* buffer = g_pArchive->OpenAFileWithinArchive(name, kFileRead);
    if (!buffer)
        return;
    CFile file;
    file.Open(buffer, kFileRead);
    if (file.GetLength() != size)
        std::abort();
    unsigned char bytes[256];
    uint32_t total = 0;
    for (uint32_t got; (got = file.Read(bytes, sizeof bytes)) != 0;)
        total += got;
    if (total != size)
        std::abort();
    file.SeekAbsolute(0);
    CJString line;
    for (int i = 0; i < 256 && file.ReadLine(&line); ++i) {}
}

void ReadArchive(const uint8_t* data, size_t size) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->OpenReadOnly(data, size);
    const CJString name = CFileBuf::GetFileBufAsFileName(buffer, "fuzz.zip");
    const int opened = g_pArchive->OpenArchive(name.GetCharPtr(), CZipArchive::kReadOnly, "", false, kFileNativePath);
    CFileBuf::DeleteFileBufReferencedInFileName(name.GetCharPtr());    // left when the open refused it
    if (!opened) {
        // Asked for a member, a damaged archive ends the program.
        g_pArchive->IsFileInArchive("Data/Rounds.txt", kFileRead);
        std::abort();
    }
    const uint32_t count = g_pArchive->GetNumEntries();
    for (uint32_t i = 0; i < count && i < kMaxMembers; ++i) {
        const CFileEntry* entry = g_pArchive->GetEntry(i);
        const CJString member(entry->m_pName);
        if (!g_pArchive->IsFileInArchive(member.GetCharPtr(), kFileRead))
            continue;   // a name its index cannot find (an empty level, say)
        // Names may repeat, ignoring case: the member read is the one the index finds.
        const CFileEntry* found = g_pArchive->GetCorrectFileEntry(member.GetCharPtr());
        if (!found)
            std::abort();
        g_pArchive->GetModifiedFileTime(member.GetCharPtr(), kFileRead);
        ReadMember(member.GetCharPtr(), found->m_Record.m_UncompressedSize);
    }
    g_pArchive->IsFileInArchive("missing/member.txt", kFileRead);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_pArchive = new CZipArchive;
    BRIX_FUZZ_GUARDED(ReadArchive(data, size));
    delete g_pArchive;
    g_pArchive = nullptr;
    return 0;
}
