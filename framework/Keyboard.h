#pragma once
// The keyboard's state for the whole engine: per key code whether the key is
// down and whether it was pressed since that was last asked, a small ring of
// typed characters, modifier queries, and hooks that see typed characters,
// key presses and releases before anybody polls. The event pump feeds it.

#include <cstdint>

#include "foundation/Array.h"

enum CFlushFlags : uint32_t {
    kFlushPumpEventsFirst = 0,                          // pending events must not arrive after the flush
    kFlushNoPump          = 1                           // the caller is the pump itself
};

// The two vocabularies of key codes: PC scan codes name keys for the modifier
// queries and key names of older callers; the event pump's engine codes are
// what the key states hold and what bindings store.
enum CKeyCodeSpace : uint32_t {
    kScanCodes      = 0,
    kEngineKeyCodes = 1
};

class CKeyboard {
public:
    typedef bool        (*Hook)(unsigned long data, unsigned int code);  // true consumes the event
    static constexpr uint32_t kKeyCount  = 512;
    static constexpr uint32_t kRingSize  = 10;          // holds at most 9 unread characters

    static CKeyboard*   Instance();                     // made on first use, all clear

    // Fed by the event pump.
    void                SetKeyDown(unsigned int code);
    void                SetKeyUp(unsigned int code);
    void                PutInAsciiBuffer(unsigned int ch);

    // Queries. The down and pressed queries consume the pressed flag.
    bool                KeyIsDown(unsigned int code);
    bool                KeyWasPressed(unsigned int code, unsigned int mod1 = 0, unsigned int mod2 = 0,
                                      unsigned int mod3 = 0);   // modifiers as scan codes, 0 none
    unsigned int        AnyKeyIsDown();                 // first code, or 0
    unsigned int        AnyKeyWasPressed();
    unsigned int        AnyKeyWasPressedExcept(unsigned int code);  // the skipped code's flag is consumed too
    void                FakeKeyPress(unsigned int code);
    static bool         ModifierKeyIsDown(unsigned int code, CKeyCodeSpace space = kScanCodes);  // 0 always true
    // The command key: either Ctrl key. The scan codes 56 and 312 ask for the
    // Alt keys, which serve as the command key only where Ctrl has a job of
    // its own in the same place.
    static bool         CommandKeyIsDown();
    static bool         IsModifierKey(unsigned int code, CKeyCodeSpace space = kScanCodes);
    static bool         AnyModifierKeyIsDown();
    static bool         DisableSCKeyWasPressed(bool disable);       // the previous setting
    unsigned int        GetAnAsciiChar();               // the oldest unread character, or 0

    // Clearing; each pumps the system events first unless told not to.
    void                ClearAllKeyWasPressedFlags(CFlushFlags flags);
    void                ClearAllStillKeyDownFlags(CFlushFlags flags);
    void                ClearAsciiCharBuffer(CFlushFlags flags);
    void                FlushKeys(CFlushFlags flags);   // all three, in that order

    // Hooks stay for the whole run and are asked in installation order.
    void                InstallAsciiCharHook(Hook hook, unsigned long data);
    void                InstallScanCodeKeyDownHook(Hook hook, unsigned long data);
    void                InstallScanCodeKeyUpHook(Hook hook, unsigned long data);

    static const char*  GetKeyName(unsigned int code, CKeyCodeSpace space = kScanCodes);  // or "No Key Mapping"

private:
    struct CHookEntry {
        Hook            m_pFunction;
        unsigned long   m_Data;
    };
    enum : uint32_t { kDown = 1, kPressed = 2 };

                        CKeyboard();
    static bool         CallHooks(const CArrayPOD<CHookEntry>& hooks, unsigned int code);

    uint32_t            m_KeyStates[kKeyCount];
    uint16_t            m_Typed[kRingSize];         // characters as typed, any of 16 bits
    uint32_t            m_Unread;
    uint32_t            m_Write;
    uint32_t            m_Read;
    CArrayPOD<CHookEntry> m_AsciiHooks;
    CArrayPOD<CHookEntry> m_KeyDownHooks;
    CArrayPOD<CHookEntry> m_KeyUpHooks;
};

extern bool KeyPrssedDisabled;                          // while true the down and pressed queries answer false

float       HAL_GetRepeateDelay();                      // 0.5 s before a held key repeats
float       HAL_GetRepeateInterval();                   // 0.03 s between repeats
