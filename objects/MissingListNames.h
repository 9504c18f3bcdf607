#pragma once
// A list name that its list lacks ends the program when a file is read: the
// game's own data must be whole. A reader of a file that a player or designer
// made (a user-made round set, whose rounds may name objects of another
// installation) holds a CMissingListNames while it reads instead: a missing
// name then leaves its value empty (the property's default, else the list's
// first item, as an empty value reads) and is noted for the reader to report.
// Only the lines of the file being read when the holder was made are spared;
// any other file read meanwhile (an object loaded on first use) keeps the
// strict rule. A file read that dropped a name is never written back on load,
// so the file keeps the names for an installation that has them.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"

class CVirtualArray;

class CMissingListNames {
public:
                        CMissingListNames();                // spares the file being read now
                        ~CMissingListNames();
                        CMissingListNames(const CMissingListNames&) = delete;
    CMissingListNames&  operator=(const CMissingListNames&) = delete;

    uint32_t            GetCount() const                    { return m_Names.GetCount(); }
    const CJString&     GetName(uint32_t i) const           { return m_Names[i]; }      // "name" (list)
    CJString            Describe() const;                   // the names joined by ", "

    // Asked by a list property for a name its list lacks: true when a holder
    // spares the line being read, the name then noted.
    static bool         NoteIfSpared(const CVirtualArray* list, const char* name);
    // Names dropped so far in this run, by any holder.
    static uint32_t     GetTotalDropped()                   { return s_TotalDropped; }

private:
    CJString            m_File;                             // the file's name as the reader gave it
    CArrayNonPOD<CJString> m_Names;
    CMissingListNames*  m_pOuter;

    static CMissingListNames* s_pInnermost;
    static uint32_t     s_TotalDropped;
};
