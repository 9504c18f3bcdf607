#pragma once
// LastPropertyFileOpened held for one scope: another name, or the same one
// lengthened (a property's name after its file's), put back when the scope
// ends or when a fatal error abandons it, so a refused file leaves the name
// as it was before it was read.

#include "foundation/JString.h"
#include "foundation/Platform.h"

class CLastFileScope {
public:
                        CLastFileScope();                       // the name stays as it is
    explicit            CLastFileScope(const char* name);
                        ~CLastFileScope()                       { Restore(this); }
                        CLastFileScope(const CLastFileScope&) = delete;
    CLastFileScope&     operator=(const CLastFileScope&) = delete;

private:
    static void         Restore(void* scope);

    CJString            m_Saved;
    CFatalErrorRelease  m_Release;
};
