#pragma once
// A script's reference to bricks by their scripting name.

#include <cstdint>

#include "foundation/JString.h"

class CBrickBase;

class CScriptReferenceToTarget {
public:
                        CScriptReferenceToTarget() : m_Flags(0) {}
    explicit            CScriptReferenceToTarget(const char* name) : m_Flags(0), m_Name(name) {}

    const CJString&     GetName() const                             { return m_Name; }
    void                SetName(const char* name)                   { m_Name = name; }
    bool                CheckForMatch(const CBrickBase* brick) const;   // same name, ignoring case

private:
    uint32_t            m_Flags;
    CJString            m_Name;
};
