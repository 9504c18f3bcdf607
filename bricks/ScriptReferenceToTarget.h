#pragma once
// A script's reference to bricks by their scripting name. Several bricks may
// carry one name; a reference then denotes all of them.

#include <cstdint>

#include "foundation/JString.h"
#include "objects/Object.h"

class CBrickBase;

class CScriptReferenceToTarget : public CObject {
    DECLARE_CLASS_INFO(CScriptReferenceToTarget)
public:
                        CScriptReferenceToTarget()                  : m_Flags(0) { InitProperties(); }
    explicit            CScriptReferenceToTarget(const char* name)  : m_Flags(0) { InitProperties(); m_Name = name; }
                        CScriptReferenceToTarget(const CScriptReferenceToTarget& other) : CObject(), m_Flags(0)
                                                                    { InitProperties(); m_Name = other.m_Name; }
                        ~CScriptReferenceToTarget() override        { FreeProperties(); }
    CScriptReferenceToTarget& operator=(const CScriptReferenceToTarget& other) { m_Name = other.m_Name; return *this; }

    const CJString&     GetName() const                             { return m_Name; }
    void                SetName(const char* name)                   { m_Name = name; }
    bool                CheckForMatch(const CBrickBase* brick) const;   // same name, ignoring case

private:
    uint32_t            m_Flags;
    CJString            m_Name;                                     // "Name"
};
