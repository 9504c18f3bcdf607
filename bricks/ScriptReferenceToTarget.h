#pragma once
// A script's reference to bricks by their scripting name (the brick's
// "Name"): several bricks may share a name, and a reference then denotes all
// of them. Names are compared literally, ignoring case, with no wildcards.
// The name is held in a CScriptTargetProperty: a string property whose
// editor picks bricks from the round on screen.

#include <cstdint>

#include "foundation/JString.h"
#include "objects/Object.h"
#include "objects/StringProperty.h"

class CBrickBase;

class CScriptReferenceToTarget : public CObject {
    DECLARE_CLASS_INFO(CScriptReferenceToTarget)
public:
                        CScriptReferenceToTarget()                  { InitProperties(); }
    explicit            CScriptReferenceToTarget(const char* name) { InitProperties(); m_Name = name; }
                        ~CScriptReferenceToTarget() override        { FreeProperties(); }

    const CJString&     GetName() const                             { return m_Name; }
    void                SetName(const char* name)                   { m_Name = name; }
    bool                CheckForMatch(const CBrickBase* brick) const;   // same name, ignoring case

private:
    CJString            m_Name;                                     // "Name"
};

// A string property in every respect but its editor, which the level editor
// supplies (a text field, "Pick" and the count of matching bricks).
class CScriptTargetProperty : public CJStringProperty {
public:
                        CScriptTargetProperty(const char* name, unsigned offset, unsigned size, CEditableFlag editable,
                                              const char* defaultText)
                            : CJStringProperty(name, offset, size, static_cast<CJString*>(nullptr), editable,
                                               defaultText, nullptr) {}
    explicit            CScriptTargetProperty(const CScriptTargetProperty* other) : CJStringProperty(other) {}

    CProperty*          Clone() const override                      { return new CScriptTargetProperty(this); }
    CPropertyEditorKind GetPropertyEditorKind() const override      { return kPropertyEditorScriptTarget; }

    static const char   PickButtonLabel[];                          // "Pick"
    static const char   QuantityFormat[];                           // "(Qty %d)"
    static const char   SelectLayerPartWindowTitle[];               // "Select Layer Part"
};
