#pragma once
// Recognises typed code words and calls a function for each. It listens to
// every typed character through the keyboard's typed-character hook, whatever
// window has the focus, and never consumes the character. A code matches when
// its characters are typed one after another in any mix of case; each code
// tracks its own progress, so several can be under way at once.

class CCheatManager {
public:
    typedef void        (*Function)();

    static CCheatManager* Instance();                   // made on first use; the codes are deleted at exit
                        ~CCheatManager();

    void                AddCheatCode(const char* code, Function function);  // code not owned; the first also hooks the keyboard
    void                EnableCheats()                  { m_Enabled = true; }
    void                DisableCheats()                 { m_Enabled = false; }  // progress is kept, nothing counts
    bool                GetCheatsEnabled() const        { return m_Enabled; }
    void                CharPressed(unsigned int character);    // the matching step

    static bool         CheatKeyboardAsciiCharHook(unsigned long data, unsigned int character);   // false: not consumed

private:
    struct CCheatDefinition {
        const char*         m_pCode;                    // not owned
        Function            m_pFunction;
        CCheatDefinition*   m_pNext;
        const char*         m_pMatch;                   // into m_pCode: what has been typed so far
    };

                        CCheatManager() : m_pFirst(nullptr), m_Enabled(false) {}

    CCheatDefinition*   m_pFirst;                       // owned; the most recently added first
    bool                m_Enabled;
};

extern CCheatManager* CheatManager;                     // the manager, taken before the program starts
