/*
 * Keeps the engine's keyboard state, fed by the event pump, and answers polls about it.
 * SetKeyDown, SetKeyUp and PutInAsciiBuffer write per-key down and pressed bits and a ring of
 * typed characters. Hooks installed for each of the three see an event before it is stored, and a
 * typed character a hook consumes is never stored. The queries read those bits, and most of them
 * clear the pressed bit they report. Modifier queries and key names take either PC scan codes,
 * mapped through the tables below, or engine codes, and read SDL's live modifier state and key
 * names.
 */
#include "framework/Keyboard.h"

#include <SDL.h>

#include <cstring>

#include "foundation/LocalizedText.h"
#include "framework/EventPump.h"

// Global so that code outside the class can read it; DisableSCKeyWasPressed sets it and returns
// the old value.
bool KeyPrssedDisabled = false;
CTranslatedJString NoKeyMappingString("No Key Mapping", "shown for a key code that names no key");

namespace {

// PC scan codes (set 1; extended keys as 256 + their second byte) to SDL keys.
struct CScanCodeKey {
    uint16_t    m_ScanCode;
    uint16_t    m_Key;
};

// Searched linearly by GetKeyName for scan-code names; codes not listed get the "No Key Mapping"
// text.
const CScanCodeKey kScanCodeKeys[] = {
    {1, SDLK_ESCAPE}, {2, SDLK_1}, {3, SDLK_2}, {4, SDLK_3}, {5, SDLK_4}, {6, SDLK_5}, {7, SDLK_6}, {8, SDLK_7},
    {9, SDLK_8}, {10, SDLK_9}, {11, SDLK_0}, {12, SDLK_UNDERSCORE}, {13, SDLK_PLUS}, {14, SDLK_BACKSPACE},
    {15, SDLK_TAB}, {16, SDLK_q}, {17, SDLK_w}, {18, SDLK_e}, {19, SDLK_r}, {20, SDLK_t}, {21, SDLK_y},
    {22, SDLK_u}, {23, SDLK_i}, {24, SDLK_o}, {25, SDLK_p}, {26, SDLK_LEFTBRACKET}, {27, SDLK_RIGHTBRACKET},
    {28, SDLK_RETURN}, {29, SDLK_LCTRL}, {30, SDLK_a}, {31, SDLK_s}, {32, SDLK_d}, {33, SDLK_f}, {34, SDLK_g},
    {35, SDLK_h}, {36, SDLK_j}, {37, SDLK_k}, {38, SDLK_l}, {39, SDLK_SEMICOLON}, {40, SDLK_QUOTE},
    {41, SDLK_BACKQUOTE}, {42, SDLK_LSHIFT}, {43, SDLK_BACKSLASH}, {44, SDLK_z}, {45, SDLK_x}, {46, SDLK_c},
    {47, SDLK_v}, {48, SDLK_b}, {49, SDLK_n}, {50, SDLK_m}, {51, SDLK_COMMA}, {52, SDLK_PERIOD},
    {53, SDLK_SLASH}, {54, SDLK_RSHIFT}, {55, SDLK_KP_MULTIPLY}, {56, SDLK_LALT}, {57, SDLK_SPACE},
    {58, SDLK_CAPSLOCK}, {59, SDLK_F1}, {60, SDLK_F2}, {61, SDLK_F3}, {62, SDLK_F4}, {63, SDLK_F5},
    {64, SDLK_F6}, {65, SDLK_F7}, {66, SDLK_F8}, {67, SDLK_F9}, {68, SDLK_F10}, {69, SDLK_PAUSE},
    {70, SDLK_SCROLLOCK}, {71, SDLK_KP7}, {72, SDLK_KP8}, {73, SDLK_KP9}, {74, SDLK_KP_MINUS}, {75, SDLK_KP4},
    {76, SDLK_KP5}, {77, SDLK_KP6}, {78, SDLK_KP_PLUS}, {79, SDLK_KP1}, {80, SDLK_KP2}, {81, SDLK_KP3},
    {82, SDLK_KP0}, {83, SDLK_KP_PERIOD}, {87, SDLK_F11}, {88, SDLK_F12}, {109, SDLK_PRINT},
    {284, SDLK_KP_ENTER}, {285, SDLK_RCTRL}, {309, SDLK_KP_DIVIDE}, {312, SDLK_RALT}, {325, SDLK_NUMLOCK},
    {327, SDLK_HOME}, {328, SDLK_UP}, {329, SDLK_PAGEUP}, {331, SDLK_LEFT}, {333, SDLK_RIGHT}, {335, SDLK_END},
    {336, SDLK_DOWN}, {337, SDLK_PAGEDOWN}, {338, SDLK_INSERT}, {339, SDLK_DELETE}, {347, SDLK_LSUPER},
    {348, SDLK_RSUPER},
};

// Modifier scan codes and the SDL modifier bit each stands for. The scan codes
// 56 and 312 are the Alt keys: a PC keyboard under X rarely sends meta.
struct CModifierKey {
    uint16_t    m_ScanCode;
    uint16_t    m_Mod;
};

const CModifierKey kModifierKeys[] = {
    {42, KMOD_LSHIFT}, {54, KMOD_RSHIFT}, {29, KMOD_LCTRL}, {285, KMOD_RCTRL}, {56, KMOD_LALT}, {312, KMOD_RALT},
};

// The engine codes of the modifier keys, from kKeyFirstModifier on.
const uint16_t kEngineModifiers[] = {
    KMOD_LSHIFT, KMOD_RSHIFT, KMOD_LCTRL, KMOD_RCTRL, KMOD_LALT, KMOD_RALT, KMOD_LMETA, KMOD_RMETA,
};
static_assert(sizeof(kEngineModifiers) / sizeof(kEngineModifiers[0]) == kKeyLastModifier - kKeyFirstModifier + 1,
              "one modifier bit per engine modifier code");

// The name of a character code: the character itself, or the letter of a
// control character typed with the control key held.
const char* CharacterName(unsigned int code) {
    // One two-byte string per code. Static storage is zero-filled, so the second byte always
    // terminates, and the returned pointer stays valid for the whole run.
    static char s_Names[256][2];
    // Printable codes only: 33..126 and 160..255, so space, DEL and the 128..159 control range get
    // no name here.
    if (code >= 33 && code <= 255 && code != 127 && (code < 128 || code >= 160)) {
        s_Names[code][0] = char(code);
        return s_Names[code];
    }
    // A control character is named by its letter: code 3 (Ctrl+C) gives "c".
    if (code >= 1 && code <= 26) {
        s_Names[code][0] = char('a' + code - 1);
        return s_Names[code];
    }
    return nullptr;
}

const char* EngineKeyName(unsigned int code) {
    // Codes with an SDL key take SDL's name before any of the special cases below.
    if (const unsigned int key = SDLKeyOfKeyCode(code))
        return SDL_GetKeyName(SDLKey(key));
    switch (code) {
    case 9:             return SDL_GetKeyName(SDLK_TAB);
    case kKeyEscape:    return SDL_GetKeyName(SDLK_ESCAPE);
    case kKeySpace:     return SDL_GetKeyName(SDLK_SPACE);
    default:            break;
    }
    // Lowercase letter codes are used directly as SDL keys, since SDL's letter keysyms equal their
    // lowercase characters.
    if (code >= 'a' && code <= 'z')
        return SDL_GetKeyName(SDLKey(code));
    return CharacterName(code);
}

} // namespace

float HAL_GetRepeateDelay() { return 0.5f; }

float HAL_GetRepeateInterval() { return 0.03f; }

// Every key starts with neither flag set and the character ring starts empty.
CKeyboard::CKeyboard() : m_Unread(0), m_Write(0), m_Read(0) {
    std::memset(m_KeyStates, 0, sizeof(m_KeyStates));
    std::memset(m_Typed, 0, sizeof(m_Typed));
}

CKeyboard* CKeyboard::Instance() {
    static CKeyboard s_Keyboard;
    return &s_Keyboard;
}

// Hooks are asked in installation order; the first that returns true stops the walk, so later
// hooks never see that event.
bool CKeyboard::CallHooks(const CArrayPOD<CHookEntry>& hooks, unsigned int code) {
    for (uint32_t i = 0; i < hooks.GetCount(); ++i)
        if (hooks[i].m_pFunction(hooks[i].m_Data, code))
            return true;
    return false;
}

void CKeyboard::SetKeyDown(unsigned int code) {
    if (code >= kKeyCount)
        return;
    // A hook that consumes the press still leaves the key down: pollers see it.
    if (!(m_KeyStates[code] & kDown))
        CallHooks(m_KeyDownHooks, code);
    m_KeyStates[code] |= kDown | kPressed;
}

void CKeyboard::SetKeyUp(unsigned int code) {
    if (code >= kKeyCount)
        return;
    // Release hooks fire only for a key that was down. kPressed is left set, so a tap released
    // before the next poll still reads as pressed.
    if (m_KeyStates[code] & kDown)
        CallHooks(m_KeyUpHooks, code);
    m_KeyStates[code] &= ~kDown;
}

void CKeyboard::PutInAsciiBuffer(unsigned int ch) {
    // 0 is GetAnAsciiChar's "nothing" answer and m_Typed holds 16 bits, so neither kind of code is
    // stored.
    if (ch == 0 || ch > 0xFFFF || CallHooks(m_AsciiHooks, ch))
        return;
    m_Typed[m_Write] = uint16_t(ch);
    m_Write = m_Write + 1 < kRingSize ? m_Write + 1 : 0;
    // At most kRingSize - 1 (9) characters stay unread. A tenth overwrites the oldest slot and
    // moves the read index past it.
    if (m_Unread + 1 < kRingSize)
        ++m_Unread;
    else
        m_Read = m_Read + 1 < kRingSize ? m_Read + 1 : 0;   // full: the oldest goes
}

bool CKeyboard::KeyIsDown(unsigned int code) {
    // Any set bit counts, so a key pressed and released between polls, or one given FakeKeyPress,
    // reports down once; that call clears kPressed.
    if (KeyPrssedDisabled || code >= kKeyCount || !m_KeyStates[code])
        return false;
    m_KeyStates[code] &= ~kPressed;
    return true;
}

bool CKeyboard::KeyWasPressed(unsigned int code, unsigned int mod1, unsigned int mod2, unsigned int mod3) {
    if (KeyPrssedDisabled || code >= kKeyCount || !(m_KeyStates[code] & kPressed))
        return false;
    // Modifiers are scan codes and 0 passes. With a required modifier not held, the press stays
    // pending for a later call.
    if (!ModifierKeyIsDown(mod1) || !ModifierKeyIsDown(mod2) || !ModifierKeyIsDown(mod3))
        return false;
    m_KeyStates[code] &= ~kPressed;
    return true;
}

unsigned int CKeyboard::AnyKeyIsDown() {
    // Starts at 1 because 0 is the "none" answer; stops at the first key found, clearing only that
    // key's kPressed.
    for (unsigned int code = 1; code < kKeyCount; ++code)
        if (KeyIsDown(code))
            return code;
    return 0;
}

unsigned int CKeyboard::AnyKeyWasPressed() {
    return AnyKeyWasPressedExcept(0);
}

unsigned int CKeyboard::AnyKeyWasPressedExcept(unsigned int except) {
    for (unsigned int code = 1; code < kKeyCount; ++code)
        if (KeyWasPressed(code) && code != except)
            return code;
    return 0;
}

void CKeyboard::FakeKeyPress(unsigned int code) {
    // Sets only kPressed; the key never reads as held through kDown.
    if (code < kKeyCount)
        m_KeyStates[code] |= kPressed;
}

bool CKeyboard::ModifierKeyIsDown(unsigned int code, CKeyCodeSpace space) {
    if (code == 0)
        return true;
    if (space == kEngineKeyCodes)
        return IsModifierKey(code, space) && (SDL_GetModState() & kEngineModifiers[code - kKeyFirstModifier]) != 0;
    // Scan codes not in kModifierKeys, including any meta key, report false.
    for (const CModifierKey& key : kModifierKeys)
        if (key.m_ScanCode == code)
            return (SDL_GetModState() & key.m_Mod) != 0;
    return false;
}

bool CKeyboard::CommandKeyIsDown() {
    return (SDL_GetModState() & KMOD_CTRL) != 0;
}

bool CKeyboard::IsModifierKey(unsigned int code, CKeyCodeSpace space) {
    if (space == kEngineKeyCodes)
        return code >= kKeyFirstModifier && code <= kKeyLastModifier;
    for (const CModifierKey& key : kModifierKeys)
        if (key.m_ScanCode == code)
            return true;
    return false;
}

bool CKeyboard::AnyModifierKeyIsDown() {
    for (const CModifierKey& key : kModifierKeys)
        if (ModifierKeyIsDown(key.m_ScanCode))
            return true;
    return false;
}

bool CKeyboard::DisableSCKeyWasPressed(bool disable) {
    const bool previous = KeyPrssedDisabled;
    // Returning the previous value lets a caller restore it after a section that must ignore key
    // polls.
    KeyPrssedDisabled = disable;
    return previous;
}

unsigned int CKeyboard::GetAnAsciiChar() {
    if (m_Unread == 0)
        return 0;
    const unsigned int ch = m_Typed[m_Read];
    // Wraps by modulo, so it lands on the same slots as the comparison wrap in PutInAsciiBuffer.
    m_Read = (m_Read + 1) % kRingSize;
    --m_Unread;
    return ch;
}

void CKeyboard::ClearAllKeyWasPressedFlags(CFlushFlags flags) {
    // Pumping first delivers pending events before the flags are cleared, so they cannot set a
    // flag just after the clear.
    if (flags == kFlushPumpEventsFirst)
        ProcessSystemEvents();
    for (unsigned int code = 1; code < kKeyCount; ++code)
        m_KeyStates[code] &= ~kPressed;
}

void CKeyboard::ClearAllStillKeyDownFlags(CFlushFlags flags) {
    if (flags == kFlushPumpEventsFirst)
        ProcessSystemEvents();
    for (unsigned int code = 1; code < kKeyCount; ++code)
        m_KeyStates[code] &= ~kDown;
}

void CKeyboard::ClearAsciiCharBuffer(CFlushFlags flags) {
    if (flags == kFlushPumpEventsFirst)
        ProcessSystemEvents();
    m_Unread = 0;
    // Moving the read index to the write index empties the ring without touching the stored
    // characters.
    m_Read = m_Write;
}

void CKeyboard::FlushKeys(CFlushFlags flags) {
    // The flags are passed to each step, so with kFlushPumpEventsFirst the events are pumped
    // before each of the three clears.
    ClearAllKeyWasPressedFlags(flags);
    ClearAllStillKeyDownFlags(flags);
    ClearAsciiCharBuffer(flags);
}

void CKeyboard::InstallAsciiCharHook(Hook hook, unsigned long data) {
    m_AsciiHooks.Add(CHookEntry{hook, data});
}

void CKeyboard::InstallScanCodeKeyDownHook(Hook hook, unsigned long data) {
    m_KeyDownHooks.Add(CHookEntry{hook, data});
}

void CKeyboard::InstallScanCodeKeyUpHook(Hook hook, unsigned long data) {
    m_KeyUpHooks.Add(CHookEntry{hook, data});
}

const char* CKeyboard::GetKeyName(unsigned int code, CKeyCodeSpace space) {
    if (space == kEngineKeyCodes) {
        // Engine codes with no name, and unknown scan codes below, share the translated "No Key
        // Mapping" text.
        const char* name = EngineKeyName(code);
        return name ? name : NoKeyMappingString.GetCharPtr();
    }
    for (const CScanCodeKey& key : kScanCodeKeys)
        if (key.m_ScanCode == code)
            return SDL_GetKeyName(SDLKey(key.m_Key));
    return NoKeyMappingString.GetCharPtr();
}
