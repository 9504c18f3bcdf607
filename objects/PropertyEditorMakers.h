#pragma once
// How a property reaches its row in the object editor, which lies far above
// the object model: each property kind names the kind of editor it wants, and
// the editors install one maker per kind at start-up. A maker creates the
// editor and hands it to the object editor. With no maker installed for a
// kind no row is made, so the object model links and runs without editors.

#include <cstdint>

class CInstanceData;
class CObjectEditor;
class CProperty;

enum CPropertyEditorKind : uint32_t {
    kPropertyEditorNone = 0,                            // no row of its own
    kPropertyEditorNumber,                              // integers, unsigned, long, float, double, long long
    kPropertyEditorText,                                // CJString and Pascal strings
    kPropertyEditorCheckBox,                            // booleans and bits
    kPropertyEditorPoint,
    kPropertyEditorFPoint,
    kPropertyEditorObject,                              // owned objects
    kPropertyEditorClassInfo,
    kPropertyEditorArray,                               // object and value arrays
    kPropertyEditorColor,
    kPropertyEditorBitVector,
    kPropertyEditorScriptTarget,
    kPropertyEditorList,                                // an item of a named list
    kPropertyEditorObjectReference,                     // an object another one owns
    kPropertyEditorKindCount
};

typedef void (*CPropertyEditorMaker)(CObjectEditor* editor, CInstanceData* data, const CProperty* property,
                                     const CProperty* parent, const char* label);

// The previous maker of the kind; null uninstalls. kPropertyEditorNone takes none.
CPropertyEditorMaker    SetPropertyEditorMaker(CPropertyEditorKind kind, CPropertyEditorMaker maker);
CPropertyEditorMaker    GetPropertyEditorMaker(CPropertyEditorKind kind);  // null when none
// Runs the kind's maker; false when there is none.
bool                    MakePropertyEditor(CPropertyEditorKind kind, CObjectEditor* editor, CInstanceData* data,
                                           const CProperty* property, const CProperty* parent, const char* label);
