#include "foundation/LastFileScope.h"

#include "foundation/VirtualArray.h"

CLastFileScope::CLastFileScope() : m_Saved(LastPropertyFileOpened), m_Release(Restore, this) {}

CLastFileScope::CLastFileScope(const char* name) : CLastFileScope() {
    LastPropertyFileOpened = name;
}

void CLastFileScope::Restore(void* scope) {
    CLastFileScope* self = static_cast<CLastFileScope*>(scope);
    LastPropertyFileOpened = self->m_Saved;
    self->m_Saved.Empty();          // the global holds it now; a second restore finds nothing to do
}
