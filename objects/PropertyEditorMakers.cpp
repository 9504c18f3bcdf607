/*
 * A fixed table with one slot per editor kind holds the installed makers. SetPropertyEditorMaker
 * swaps a slot, GetPropertyEditorMaker reads one, and MakePropertyEditor calls through it.
 */
#include "objects/PropertyEditorMakers.h"

namespace {

// The table has static storage, so it starts zeroed and every kind begins with no maker.
CPropertyEditorMaker s_Makers[kPropertyEditorKindCount];

} // namespace

CPropertyEditorMaker SetPropertyEditorMaker(CPropertyEditorKind kind, CPropertyEditorMaker maker) {
    // A rejected kind returns null, just as a slot that held no maker would.
    if (kind == kPropertyEditorNone || kind >= kPropertyEditorKindCount)
        return nullptr;
    const CPropertyEditorMaker previous = s_Makers[kind];
    s_Makers[kind] = maker;
    return previous;
}

CPropertyEditorMaker GetPropertyEditorMaker(CPropertyEditorKind kind) {
    // The none kind passes this check, but Set never fills its slot, so its lookup stays null.
    return kind < kPropertyEditorKindCount ? s_Makers[kind] : nullptr;
}

bool MakePropertyEditor(CPropertyEditorKind kind, CObjectEditor* editor, CInstanceData* data,
                        const CProperty* property, const CProperty* parent, const char* label) {
    const CPropertyEditorMaker maker = GetPropertyEditorMaker(kind);
    if (!maker)
        return false;
    maker(editor, data, property, parent, label);
    return true;
}
