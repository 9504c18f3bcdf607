/*
 * Keeps the codes in a linked list on the one manager. The first code added hooks the keyboard,
 * and each typed key moves every code's match pointer one step, calling the function and rewinding
 * when the pointer reaches the terminator.
 */
#include "framework/CheatManager.h"

#include "framework/Keyboard.h"

// Filled through Instance, so it points at the same function-local manager that Instance returns.
CCheatManager* CheatManager = CCheatManager::Instance();

namespace {

unsigned int UpperCase(unsigned int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

} // namespace

CCheatManager* CCheatManager::Instance() {
    static CCheatManager s_Manager;
    return &s_Manager;
}

CCheatManager::~CCheatManager() {
    while (CCheatDefinition* definition = m_pFirst) {
        m_pFirst = definition->m_pNext;
        delete definition;
    }
}

void CCheatManager::AddCheatCode(const char* code, Function function) {
    // Function-local, so the hook is installed once per process; the manager's address goes along
    // as the hook's data.
    static bool s_Hooked = false;
    if (!s_Hooked) {
        CKeyboard::Instance()->InstallAsciiCharHook(CheatKeyboardAsciiCharHook, reinterpret_cast<unsigned long>(this));
        s_Hooked = true;
    }
    m_pFirst = new CCheatDefinition{code, function, m_pFirst, code};
}

bool CCheatManager::CheatKeyboardAsciiCharHook(unsigned long data, unsigned int character) {
    reinterpret_cast<CCheatManager*>(data)->CharPressed(character);
    return false;
}

void CCheatManager::CharPressed(unsigned int character) {
    if (!m_Enabled)
        return;
    const unsigned int c = UpperCase(character);
    for (CCheatDefinition* d = m_pFirst; d; d = d->m_pNext) {
        // For the code "ABC", typing "AABC" never fires: the second A fails against B and rewinds,
        // then B fails against A.
        if (UpperCase(static_cast<unsigned char>(*d->m_pMatch)) != c) {
            // A mismatch starts over; the character is not tried as the code's first.
            d->m_pMatch = d->m_pCode;
            continue;
        }
        // The pointer is rewound before the function runs, so the next typing starts fresh even if
        // the function types or adds codes.
        if (*++d->m_pMatch == 0) {
            d->m_pMatch = d->m_pCode;
            d->m_pFunction();
        }
    }
}
