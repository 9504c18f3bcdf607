/*
 * Keeps the data build log as a single instance made on first use. The constructor calls LoadLog,
 * which reads the log file's non-blank lines into owned CItem objects. LogSuccessfulLoad adds a
 * new entry to memory first and then appends it to the file, skipping any entry already present
 * (compared ignoring case). Entries made from a name and a qualifier all pass through MakeEntry,
 * so what is logged and what is looked up take the same form. While disabled, the tracker neither
 * logs nor answers true.
 */
#include "foundation/DataBuildTracker.h"

#include "foundation/File.h"

CDataBuildTracker& CDataBuildTracker::Instance() {
    static CDataBuildTracker s_Tracker;
    return s_Tracker;
}

// The tracker starts enabled, so entries loaded from the file count as built at once.
CDataBuildTracker::CDataBuildTracker() : m_Enabled(1) { LoadLog(); }

CDataBuildTracker::~CDataBuildTracker() { DestroyItems(); }

void CDataBuildTracker::DestroyItems() {
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        delete m_Items[i];
    m_Items.RemoveAll();
}

CJString CDataBuildTracker::MakeEntry(const char* name, const CJString& qualifier) {
    CJString entry(name);
    // For example, "tex.png" with the qualifier "hi" gives "tex.png: hi", the same text
    // HasFileBeenSuccessfullyLoaded compares against.
    entry.AppendStringWithSeparatorIfNeeded(": ", qualifier);
    return entry;
}

void CDataBuildTracker::LoadLog() {
    // Loading replaces rather than merges: items from an earlier load are freed first, and a
    // missing log file leaves the list empty.
    DestroyItems();
    CFile file;
    if (!file.Open(GetLogFileName(), kFileRead | kFileNativePath | kFileReadIntoMemory))
        return;
    CJString line;
    while (file.ReadLine(&line))
        if (!line.IsAllWhiteSpace())
            AddDataFileToItemsArray(line);
}

CDataBuildTracker::CItem* CDataBuildTracker::FindItemByName(const char* entry) const {
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i]->GetEntry().CompareNoCase(entry) == 0)
            return m_Items[i];
    return nullptr;
}

CDataBuildTracker::CItem* CDataBuildTracker::AddDataFileToItemsArray(const CJString& entry) {
    CItem* item = new CItem(entry);
    m_Items.Add(item);
    return item;
}

namespace {

// A build interrupted while it wrote a line leaves the log without its last
// line break; the next entry must not be glued onto that line.
bool LogEndsInsideALine(const char* name) {
    CFile file;
    // Opened without a load-order log entry, so this probe does not show up among the files the
    // game loaded.
    if (!file.Open(name, kFileRead | kFileNativePath | kFileNoLoadOrderLog))
        return false;
    const uint32_t length = file.GetLength();
    char last = '\n';
    // An empty log counts as ending on a line break, and so does one whose last byte cannot be
    // reached, because last keeps its '\n'.
    if (length != 0 && file.SeekAbsolute(int(length - 1)))
        file.Read(&last, 1);
    return last != '\n' && last != '\r';
}

} // namespace

// An entry that cannot reach the file still counts as built for this run.
void CDataBuildTracker::AppendItemToLogFile(CItem* item) {
    const bool brokenLine = LogEndsInsideALine(GetLogFileName());
    CFile file;
    if (!file.Open(GetLogFileName(), kFileAppend | kFileNativePath | kFileWrite))
        return;
    // A null text writes only the line break, which closes the interrupted line before the new
    // entry goes out.
    if (brokenLine)
        file.WriteLine(static_cast<const char*>(nullptr));
    file.WriteLine(item->GetEntry());
    file.Close();
}

void CDataBuildTracker::LogSuccessfulLoad(const CJString& entry) {
    // Both checks come before any allocation, so a duplicate entry or a disabled tracker changes
    // neither the memory list nor the file.
    if (!m_Enabled || HasFileBeenSuccessfullyLoaded(entry))
        return;
    AppendItemToLogFile(AddDataFileToItemsArray(entry));
}

void CDataBuildTracker::LogSuccessfulLoad(const char* entry) { LogSuccessfulLoad(CJString(entry)); }

void CDataBuildTracker::LogSuccessfulLoad(const char* name, const CJString& qualifier) {
    LogSuccessfulLoad(MakeEntry(name, qualifier));
}

bool CDataBuildTracker::HasFileBeenSuccessfullyLoaded(const CJString& entry) const {
    if (!m_Enabled)
        return false;
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i]->GetEntry().CompareNoCase(entry) == 0)
            return true;
    return false;
}

bool CDataBuildTracker::HasFileBeenSuccessfullyLoaded(const char* entry) const {
    return HasFileBeenSuccessfullyLoaded(CJString(entry));
}

bool CDataBuildTracker::HasFileBeenSuccessfullyLoaded(const char* name, const CJString& qualifier) const {
    return HasFileBeenSuccessfullyLoaded(MakeEntry(name, qualifier));
}

void CDataBuildTracker::DeleteAllPreviusSuccessfulLoadLogData() {
    // The memory list is emptied first, so nothing counts as built even when the file cannot be
    // deleted.
    DestroyItems();
    CFile::Delete(GetLogFileName(), kFileNativePath);
}
