#pragma once
// Virtual arrays: the abstract list of named items behind every list of the
// system. Each item has an index and a name; names are found ignoring case,
// with a hint tried first, by halving in sorted lists, and at last by their
// file-name part (legacy names). -1 (all bits set) means "absent" everywhere.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/MemoryPool.h"

class CClassInfo;
class CJString;
class CVirtualArray;
class CNewFileOptions;
class CObject;
class CVirtualTree;
template <class T> class CList;

// The name of the object file being read, quoted by fatal not-found reports;
// "Program.EXE" until the first object file is read. The object readers set it.
extern CJString LastPropertyFileOpened;

// Where a list's "item added" notice goes. The message layer installs the sink
// that hands it to the plug-ins; with none installed the notice is dropped.
typedef void (*CItemAddedSink)(CVirtualArray* list, uint32_t i);

// The abstract list of named items.
class CVirtualArray : public CPooledClassBase {
public:
                            CVirtualArray() : m_ListID(kArrayAbsent) {}
    virtual                 ~CVirtualArray();           // gives the list ID back
                            CVirtualArray(const CVirtualArray&) = delete;
    CVirtualArray&          operator=(const CVirtualArray&) = delete;

    virtual const char*     GetString(uint32_t i) const = 0;
    virtual CJString        GetJString(uint32_t i) const = 0;
    virtual CJString*       GetpJString(uint32_t i);                    // null: names not held as strings
    virtual const CJString& GetToolTip(uint32_t i) const;               // empty
    virtual CJString        GetDisplayString(uint32_t i) const;         // the name
    virtual void            SetToolTip(uint32_t i, const CJString& text);
    // Pure, but with the shared rule as body: hint, then every item, then the legacy name.
    virtual int             Find(const char* name, uint32_t hint = kArrayAbsent) const = 0;
    virtual int             Find(const CJString& name, uint32_t hint = kArrayAbsent) const = 0;
    virtual int             FindNoFail(const char* name, uint32_t hint = kArrayAbsent) const;  // ends the program when absent
    virtual int             FindNoFail(const CJString& name, uint32_t hint = kArrayAbsent) const;
    virtual CJString        GetListName() const;                        // empty
    virtual const char*     GetRootFolderPath() const;                  // null
    virtual bool            ContainsCObjects() const;
    virtual CObject*        GetCObject(uint32_t i) const;
    virtual CClassInfo*     GetCObjectsClassInfo(uint32_t i) const;
    virtual CObject*        GetRootParentCObject(uint32_t i) const;     // GetCObject(i)
    virtual bool            ObjectIsLoaded(uint32_t i) const;
    virtual bool            ObjectIsLoading(uint32_t i) const;
    virtual CVirtualTree*   GetVirtualTree();
    virtual void            PreloadItemNow(uint32_t i) const;
    virtual bool            CanPreview() const;
    virtual const char*     GetPreviewButtonName() const;               // ""
    virtual void            Preview(uint32_t i);
    virtual void            NotifyPreviewValueChanged(uint32_t i);
    virtual void            RemoveAll();
    virtual int             Add(const char* name);                      // new index; -1 when the list is fixed
    virtual int             Add(const CJString& name);
    virtual CNewFileOptions* AlocateAndSetNewFileOptions();              // null
    virtual int             AddUsingNewFileOptions(CNewFileOptions* options);   // -1
    virtual bool            CanAddBlank(bool* blank);
    virtual void            Remove(uint32_t i);
    virtual void            Swap(uint32_t i, uint32_t j);
    // Pure, but with a body that counts names until GetString answers null.
    virtual uint32_t        GetNumItems() const = 0;
    virtual bool            IsSelectable(uint32_t i);
    virtual void            SetIsSelectable(uint32_t i, bool selectable);
    virtual bool            IsVisible(uint32_t i);
    // Sorted lists only (the order of strcasecmp); a name starting with '!' probes 0 first.
    virtual int             FindBinSearchOnly(const char* name, uint32_t hint = kArrayAbsent) const;
    virtual int             FindBinSearchOnly(const CJString& name, uint32_t hint = kArrayAbsent) const;
    virtual int             FindBinSearchThenLegacy(const char* name, uint32_t hint = kArrayAbsent) const;
    virtual int             FindBinSearchThenLegacy(const CJString& name, uint32_t hint = kArrayAbsent) const;
    virtual int             FindLegacyName(const char* name) const;     // the CJString form
    virtual int             FindLegacyName(const CJString& name) const; // first item with the same file-name part
    virtual bool            CanAddBlank();

    uint32_t                GetListID();                                // allocated on first call
    void                    SendItemAddedNotificationMessage(uint32_t i);   // through the installed sink
    void                    AssertThatEachFileNameIsUnique() const;     // ends the program on a duplicate
    CJString                GetNotFoundReport(const char* name) const;  // the text FindNoFail shows

    static uint32_t         AllocateNewListID();                        // a returned ID first, else the next
    static void             ReturnListIDToPoolOfAvailabaleIDs(uint32_t id);
    static CItemAddedSink   SetItemAddedSink(CItemAddedSink sink);      // the previous one; null: none

    static uint32_t         sm_NexListIdToIssue;                        // 0 at start

private:
    uint32_t                m_ListID;                                   // -1 until asked for
};

// A list that may be kept sorted, so that finding by name can halve.
class CSimpleVirtualArray : public CVirtualArray {
public:
                            CSimpleVirtualArray() : m_Sorted(0) {}

    int                     Find(const char* name, uint32_t hint = kArrayAbsent) const override;
    int                     Find(const CJString& name, uint32_t hint = kArrayAbsent) const override;

    bool                    IsSorted() const                    { return m_Sorted != 0; }
    void                    SetSorted(bool sorted)              { m_Sorted = sorted ? 1 : 0; }

private:
    int32_t                 m_Sorted;
};

// A view of another list through a list of its indices: item i is source item index[i].
class CIndexLookupVirtualArray : public CSimpleVirtualArray {
public:
                            CIndexLookupVirtualArray(CVirtualArray* source = nullptr, CList<uint32_t>* indices = nullptr)
                                : m_pSource(source), m_pIndices(indices) {}

    const char*             GetString(uint32_t i) const override;       // null past the end
    CJString                GetJString(uint32_t i) const override;      // empty past the end
    uint32_t                GetNumItems() const override;               // 0 without a source or indices

    void                    SetSource(CVirtualArray* source)    { m_pSource = source; }
    void                    SetIndices(CList<uint32_t>* indices) { m_pIndices = indices; }

private:
    CVirtualArray*          m_pSource;                                  // not owned
    CList<uint32_t>*        m_pIndices;                                 // not owned
};

// A fixed table of texts, each row optionally with a code and a legacy name,
// ended by a row whose text is null. Rows are strideBytes apart, so the texts
// may sit inside larger records. The list never owns the texts.
class CStaticContentsList : public CVirtualArray {
public:
                            CStaticContentsList(const char* const* strings, uint32_t strideBytes = sizeof(char*),
                                                const uint32_t* codes = nullptr, const char* const* legacyNames = nullptr);

    const char*             GetString(uint32_t i) const override        { return RowText(i); }   // i unchecked
    CJString                GetJString(uint32_t i) const override;      // empty for a null text
    uint32_t                GetNumItems() const override                { return m_Count; }
    int                     Find(const char* name, uint32_t hint = kArrayAbsent) const override;
    int                     Find(const CJString& name, uint32_t hint = kArrayAbsent) const override;

    uint32_t                GetCode(uint32_t i) const;                  // row i's code; i when there are no codes
    const char*             GetLegacyName(uint32_t i) const;            // null when none

private:
    const char*             RowText(uint32_t i) const;

    const char* const*      m_pStrings;
    const char* const*      m_pLegacyNames;                             // may be null
    const uint32_t*         m_pCodes;                                   // may be null
    uint32_t                m_StrideBytes;
    uint32_t                m_Count;
};

// One row of an enumeration's code table; the table ends with a row whose text is null.
struct CCodeStringTable {
    uint32_t                m_Code;
    const char*             m_pText;
    const char*             m_pLegacyText;                              // usually null
};

// The list of an enumeration's names, in table order.
class CCodeTableList : public CStaticContentsList {
public:
    explicit                CCodeTableList(const CCodeStringTable* table);
};

// An enumeration whose codes are not the row indices.
class CCodeTableListNotOrdered : public CStaticContentsList {
public:
    explicit                CCodeTableListNotOrdered(const CCodeStringTable* table);

    int                     GetIndexForCode(uint32_t code) const;       // first row with that code, else -1

private:
    const CCodeStringTable* m_pTable;
};
