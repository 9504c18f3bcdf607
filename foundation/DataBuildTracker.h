#pragma once
// The data build log: every data file built successfully, one line each in
// "Data Build Log.txt" in the working folder and in memory, so that a later
// build of all asset lists skips what is already done. Entries compare
// ignoring case.

#include "foundation/Array.h"
#include "foundation/JString.h"

class CDataBuildTracker {
public:
    // One logged entry: a file name, or a name, ": " and a qualifier.
    class CItem : public CPooledClassBase {
    public:
        explicit    CItem(const CJString& entry) : m_Entry(entry) {}
        const CJString& GetEntry() const                { return m_Entry; }
    private:
        CJString    m_Entry;
    };

    static CDataBuildTracker& Instance();           // made on first use, loading the log

                CDataBuildTracker();
                ~CDataBuildTracker();
                CDataBuildTracker(const CDataBuildTracker&) = delete;
    CDataBuildTracker& operator=(const CDataBuildTracker&) = delete;

    void        LoadLog();                          // the file's non-blank lines replace the items
    void        LogSuccessfulLoad(const CJString& entry);   // once per entry; appended to the file
    void        LogSuccessfulLoad(const char* entry);
    void        LogSuccessfulLoad(const char* name, const CJString& qualifier);
    bool        HasFileBeenSuccessfullyLoaded(const CJString& entry) const;
    bool        HasFileBeenSuccessfullyLoaded(const char* entry) const;
    bool        HasFileBeenSuccessfullyLoaded(const char* name, const CJString& qualifier) const;
    CItem*      FindItemByName(const char* entry) const;    // ignoring case; null when absent
    CItem*      AddDataFileToItemsArray(const CJString& entry);
    void        AppendItemToLogFile(CItem* item);
    void        DeleteAllPreviusSuccessfulLoadLogData();    // empties the log and deletes the file

    void        SetEnabled(bool enabled)            { m_Enabled = enabled ? 1 : 0; }
    bool        IsEnabled() const                   { return m_Enabled != 0; }
    uint32_t    GetItemCount() const                { return m_Items.GetCount(); }
    const CItem* GetItem(uint32_t i) const          { return m_Items[i]; }   // unchecked

    static const char* GetLogFileName()             { return "Data Build Log.txt"; }
    static CJString MakeEntry(const char* name, const CJString& qualifier);  // "name: qualifier"

private:
    void        DestroyItems();

    int32_t     m_Enabled;                          // while 0 nothing is logged and nothing counts as built
    CArrayPOD<CItem*> m_Items;                      // owned, in the order logged
};
