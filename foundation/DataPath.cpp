// The data path: names the data folder and mounts every data archive, once at
// start-up. Every folder and archive is resolved to an absolute path here, so
// all of them stay reachable after the working folder becomes the preferences
// folder.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include "foundation/File.h"
#include "foundation/FileEnum.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "foundation/ZipArchive.h"

CJString OpeningZipFilesText("Opening Zip Files and Retreiving File Lists");
CJString DoneOpeningZipFilesText("Done Opening Zip Files and Retreiving File Lists");
CJString NoZipFilesFoundText("No zip files found");
CJString UnableToOpenZipFileText("Unable to open zip file %s %s . May be damaged file.");
CJString BadZipFileCaption("Bad Zip file");
CJString IllegalFileNameText("\"%s\" is an illegal file name because it is more than %d characters long");
CJString IllegalFileNameCaption("Illegal file name");

namespace {

const uint32_t kArchiveNameSlot = 80;

// Collects the names of an enumeration in the order found, each once.
class CNameCollector : public CEnumerateFilesCallback {
public:
    uint32_t            GetCount() const override               { return m_Names.GetCount(); }
    int                 ProcessFileCallBack(const char* name, CFileInfo*) override {
                            m_Seen.Add(name);
                            return int(m_Names.Add(CJString(name)));
                        }
    int                 IsFileNameInList(const char* name) override { return m_Seen.Contains(name) ? 1 : 0; }

    CArrayNonPOD<CJString> m_Names;

private:
    CFileNameSet        m_Seen;
};

int CompareSlots(const void* a, const void* b) {
    return strcasecmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

void CopyCut(char (&out)[256], const char* text) {
    strncpy(out, text, sizeof(out) - 1);
    out[sizeof(out) - 1] = 0;
}

void Print(const char* text) { PrintProgress(text); }

bool MountRoot(const char* path) {
    return CZipArchiveTree::GetpZipArchiveTree()->AddArchiveToTree(
               path, CZipArchiveTree::kNewTree, CZipArchive::kReadOnly, "", false,
               kFileNativePath | kFileNoLoadOrderLog) != 0;
}

void JoinPath(char* out, const char* folder, const char* name, const char* extension = "") {
    if (name[0] == '/')
        snprintf(out, kMaxPathLength, "%s%s", name, extension);
    else
        MakePathName(out, folder, name, extension);
}

// The program's own file; /proc/self/exe names it even when started through a link.
void GetProgramFilePath(char* out, const char* programFolder) {
    const ssize_t n = readlink("/proc/self/exe", out, kMaxPathLength - 1);
    if (n > 0) {
        out[n] = 0;
        return;
    }
    char name[kMaxPathLength];
    GetProgramFileName(name, sizeof(name));
    MakePathName(out, programFolder, name);
}

// The archives beside the program: its own appended archive, else the data
// archive, then every "QXD" archive as a root of its own.
void MountProgramFolderArchives(const char* programFolder, const char* programFile, const char* name) {
    char look[kMaxPathLength];
    MakePathName(look, programFolder, "");
    AppendPathSeparatorIfNeeded(look);
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension(look, "QXD");
    inputs.SetRecurseOptions(kRecurseNoSubfolders);
    inputs.SetPathAndNameFlag(kReportNameOnly);
    const uint32_t rough = CFile::RoughCountFiles(&inputs, kFileNativePath);
    char* slots = new char[size_t(rough ? rough : 1) * kArchiveNameSlot];
    const uint32_t count = CFile::EnumerateFiles(&inputs, slots, nullptr, kArchiveNameSlot, rough, kFileNativePath);
    if (count > 1)
        qsort(slots, count, kArchiveNameSlot, CompareSlots);

    char path[kMaxPathLength];
    bool mounted = MountRoot(programFile);
    if (!mounted) {
        JoinPath(path, programFolder, name, ".ZIP");
        mounted = MountRoot(path);
    }
    if (!mounted) {
        JoinPath(path, programFolder, name, ".DAT");
        mounted = MountRoot(path);
    }
    if (mounted)
        UsingZipFile = 1;
    for (uint32_t i = 0; i < count; ++i) {
        MakePathName(path, programFolder, slots + size_t(i) * kArchiveNameSlot);
        if (MountRoot(path))
            UsingZipFile = 1;
    }
    delete[] slots;
}

// Every "zip" below the data folder serves the folder named after it.
void MountDataFolderArchives() {
    Print("Enumerating Zip Files");
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("", "zip");
    inputs.SetRecurseOptions(kRecurseAllFolders);
    CNameCollector found;
    CFile::EnumerateFiles(&found, &inputs, 0);
    if (!found.GetCount()) {
        Print(NoZipFilesFoundText.GetCharPtr());
        return;
    }
    Print(OpeningZipFilesText.GetCharPtr());
    CZipArchiveTree* tree = CZipArchiveTree::GetpZipArchiveTree();
    for (uint32_t i = 0; i < found.GetCount(); ++i) {
        const char* name = found.m_Names[i].GetCharPtr();
        const uint32_t length = uint32_t(strlen(name));
        CJString prefix(name, length >= 4 ? length - 4 : 0);
        prefix += "/";
        // A zip on disk is opened by its absolute path; one found only inside a
        // mounted archive is opened through the archives by its data name.
        char path[kMaxPathLength];
        CFile::MakeDataPathName(path, name);
        const bool onDisk = findFileCase(path) && FileExists(path);
        const int mounted = tree->AddArchiveToTree(onDisk ? path : name,
                                                   i ? CZipArchiveTree::kJoinLastTree : CZipArchiveTree::kNewTree,
                                                   CZipArchive::kWritable, prefix.GetCharPtr(), true,
                                                   onDisk ? kFileNativePath | kFileNoLoadOrderLog : 0);
        if (!mounted) {
            CJString text;
            text.Format(UnableToOpenZipFileText.GetCharPtr(), prefix.GetCharPtr(), name);
            FatalError(BadZipFileCaption.GetCharPtr(), text);
        }
        UsingZipFile = 1;
    }
    Print(DoneOpeningZipFilesText.GetCharPtr());
}

} // namespace

void CFile::SetDataPath(const char* name, CPrintToLoadOrderLog, CUseDatFileOption dat,
                        CEnumerateAndUseZipFilesOption zips) {
    char folder[kMaxPathLength];
    if (!GetProgramPath(folder, sizeof(folder)) && !getcwd(folder, sizeof(folder)))
        strcpy(folder, ".");
    char file[kMaxPathLength];
    GetProgramFilePath(file, folder);
    SetDataPathFrom(folder, file, name, dat, zips);
    // An installed tree's data, like a data folder that takes no writes, is
    // read-only: what the game writes by data name (caches, files saved again)
    // goes to the folder of that name in the preferences folder instead, and
    // is read back from there first.
    char writable[kMaxPathLength] = "";
    if ((IsProgramFolderInstalledTree() || DoesFileHaveReadOnlyAttribute(pDataDir)) && makePrefPath() &&
        strlen(GPrefPath) + strlen(name) + 2 < sizeof(pWritableDataDir))
        MakePathName(writable, GPrefPath, name);
    SetWritableDataFolder(writable);
}

void CFile::SetDataPathFrom(const char* programFolder, const char* programFile, const char* name,
                            CUseDatFileOption dat, CEnumerateAndUseZipFilesOption zips) {
    if (UsingZipFile)
        ExitProgram(-1);
    char folder[kMaxPathLength];
    snprintf(folder, sizeof(folder), "%s", programFolder);
    RemoveTrailingSlash(folder);
    if (!*folder)
        strcpy(folder, "/");
    char data[kMaxPathLength];
    JoinPath(data, folder, name);
    if (strlen(data) >= sizeof(pDataDir)) {
        CJString text;
        text.Format(IllegalFileNameText.GetCharPtr(), data, int(sizeof(pDataDir) - 1));
        FatalError(IllegalFileNameCaption.GetCharPtr(), text);
    }
    // While the archives beside the program mount, data names resolve there.
    MakePathName(data, folder, "");
    AppendPathSeparatorIfNeeded(data);
    CopyCut(pDataDir, data);
    JoinPath(data, folder, name);
    if (!dat)
        MountProgramFolderArchives(folder, programFile, name);
    strcpy(pDataDir, data);
    if (!zips)
        MountDataFolderArchives();
}

void CFile::CloseDataPath() {
    if (!UsingZipFile)
        return;
    CZipArchiveTree::GetpZipArchiveTree()->CloseAndReset();
    UsingZipFile = 0;
}
