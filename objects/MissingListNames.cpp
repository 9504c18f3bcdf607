/*
 * Holders form a stack through s_pInnermost and each holder's m_pOuter. Each holder keeps the file
 * name that was current when it was made. NoteIfSpared consults only the innermost holder, which
 * collects each distinct name once and adds every drop to the run's total.
 */
#include "objects/MissingListNames.h"

#include <cstring>

#include "foundation/VirtualArray.h"

CMissingListNames* CMissingListNames::s_pInnermost = nullptr;
uint32_t CMissingListNames::s_TotalDropped = 0;

CMissingListNames::CMissingListNames() : m_File(LastPropertyFileOpened), m_pOuter(s_pInnermost) {
    s_pInnermost = this;
}

CMissingListNames::~CMissingListNames() {
    // Holders may end in any order: each takes only itself out of the chain.
    for (CMissingListNames** link = &s_pInnermost; *link; link = &(*link)->m_pOuter)
        if (*link == this) {
            *link = m_pOuter;
            break;
        }
}

CJString CMissingListNames::Describe() const {
    CJString text;
    for (uint32_t i = 0; i < m_Names.GetCount(); ++i) {
        if (i)
            text += ", ";
        text += m_Names[i];
    }
    return text;
}

bool CMissingListNames::NoteIfSpared(const CVirtualArray* list, const char* name) {
    CMissingListNames* holder = s_pInnermost;
    if (!holder)
        return false;
    // The line's place is the file's name, then ":" and the properties that lead to it.
    const char* where = LastPropertyFileOpened.GetCharPtr();
    const uint32_t length = holder->m_File.GetLen();
    // The current place must start with the holder's file name and then either end or go on with
    // ":". With a holder for "a.txt", "a.txt:Rounds" is spared but "a.txt2" is not.
    if (strncmp(where, holder->m_File.GetCharPtr(), length) != 0 || (where[length] && where[length] != ':'))
        return false;
    CJString noted;
    const CJString listName = list ? list->GetListName() : CJString();
    if (listName.IsEmpty())
        noted.Format("\"%s\"", name ? name : "");
    else
        noted.Format("\"%s\" (%s)", name ? name : "", listName.GetCharPtr());
    // Each distinct text is kept once, but s_TotalDropped counts every drop, repeats included.
    bool known = false;
    for (uint32_t i = 0; i < holder->m_Names.GetCount() && !known; ++i)
        known = holder->m_Names[i].Compare(noted) == 0;
    if (!known)
        holder->m_Names.Add(noted);
    ++s_TotalDropped;
    return true;
}
