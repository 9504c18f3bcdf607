/*
 * Keeps a fixed table of sixteen class-to-maker slots. SetCustomEditorMaker replaces, removes or
 * fills a free slot, and FindCustomEditorMaker picks the most derived class among those an object
 * is.
 */
#include "objects/CustomEditorMaker.h"

#include <cstdint>

#include "objects/ClassInfo.h"
#include "objects/Object.h"

namespace {

struct CMakerEntry {
    const CClassInfo*   m_pClass;
    CCustomEditorMaker  m_Maker;
};

// Few classes have panes of their own; a plain table needs no start-up order.
constexpr uint32_t kMaxMakers = 16;
CMakerEntry s_Makers[kMaxMakers];

} // namespace

// When the table is full, a new class is not stored, and the call returns null, the same as for a
// class that was never set.
CCustomEditorMaker SetCustomEditorMaker(const CClassInfo* forClass, CCustomEditorMaker maker) {
    if (!forClass)
        return nullptr;
    CMakerEntry* free = nullptr;
    for (CMakerEntry& entry : s_Makers) {
        if (entry.m_pClass == forClass) {
            const CCustomEditorMaker previous = entry.m_Maker;
            entry.m_Maker = maker;
            if (!maker)
                entry.m_pClass = nullptr;
            return previous;
        }
        if (!entry.m_pClass && !free)
            free = &entry;
    }
    if (maker && free) {
        free->m_pClass = forClass;
        free->m_Maker = maker;
    }
    return nullptr;
}

CCustomEditorMaker FindCustomEditorMaker(const CObject* object) {
    if (!object)
        return nullptr;
    const CMakerEntry* best = nullptr;
    // An entry replaces the best match only when its class derives from the best match's class, so
    // among unrelated matches the earlier slot wins.
    for (const CMakerEntry& entry : s_Makers)
        if (entry.m_pClass && object->IsA(entry.m_pClass) &&
            (!best || entry.m_pClass->IsA(best->m_pClass)))
            best = &entry;
    return best ? best->m_Maker : nullptr;
}
