// CControlConfiguration: the settings form, the controllers, the readable
// bindings and the demo stream form.
#include "framework/ControlConfiguration.h"

#include <cerrno>
#include <cstdlib>

#include "foundation/File.h"
#include "foundation/LocalizedText.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/JoyStick.h"
#include "framework/Keyboard.h"

CTranslatedJString WheelUpString("Wheel Up", "a binding to the mouse wheel turned up");
CTranslatedJString WheelDownString("Wheel Down", "a binding to the mouse wheel turned down");
CTranslatedJString MouseButtonString("Mouse Button", "a mouse button, followed by its number");

namespace {

// Joystick index meaning no controller; GetJoystickNumber returns it when none is open.
const unsigned int kNoJoystick = ~0u;

// One decimal number of a stored value, with the blanks around it; the whole
// 32-bit range, signed or not, since masks with the top bit are stored as "%d".
bool ParseNumber(const char** text, uint32_t* value) {
    const char* p = *text;
    while (*p == ' ' || *p == '\t')
        ++p;
    // The first non-blank must be a sign or a digit; strtoll would itself skip other white space,
    // such as a newline, which is refused here.
    if (!(*p == '-' || *p == '+' || (*p >= '0' && *p <= '9')))
        return false;
    char* end = nullptr;
    errno = 0;
    const long long number = strtoll(p, &end, 10);
    // Both the signed and the unsigned 32-bit ranges are accepted and wrapped to uint32_t: "-1"
    // and "4294967295" both give 0xFFFFFFFF, while "4294967296" fails.
    if (end == p || errno == ERANGE || number < -2147483648LL || number > 4294967295LL)
        return false;
    p = end;
    while (*p == ' ' || *p == '\t')
        ++p;
    *text = p;
    *value = uint32_t(number);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Settings

void CControlConfiguration::GetCfgFileSectionName(CJString& section) const {
    // Player 0 gets no prefix. The joystick name is part of the section, so each controller keeps
    // its own bindings.
    section = "";
    if (m_PlayerIndex > 0)
        section.Format("Player %u", m_PlayerIndex + 1);
    section += m_JoystickName;
    section += " Control Configuration";
}

// Player index 1 gives "Player 2 Controler ID Number"; player 0 gets the bare key.
CJString CControlConfiguration::GetControllerChoiceKey() const {
    CJString key;
    if (m_PlayerIndex > 0)
        key.Format("Player %u ", m_PlayerIndex + 1);
    key += "Controler ID Number";
    return key;
}

// Needs exactly four comma-separated numbers, with blanks allowed around each and nothing after
// the fourth. The binding is written only once all four parse, so a bad value changes nothing.
// "13, 0,-1,0" gives key 13, joystick mask 0xFFFFFFFF.
bool CControlConfiguration::ParseBinding(const char* text, CControlUserOptions* binding) {
    uint32_t values[4];
    for (int i = 0; i < 4; ++i) {
        if (!ParseNumber(&text, &values[i]))
            return false;
        if (*text != (i < 3 ? ',' : '\0'))
            return false;
        if (i < 3)
            ++text;
    }
    *binding = CControlUserOptions{values[0], values[1], values[2], values[3]};
    return true;
}

void CControlConfiguration::Save(const char* section) {
    if (!m_SettingsEnabled)
        return;
    CJString name;
    if (section)
        name = section;
    else
        GetCfgFileSectionName(name);
    // The section and the keys are encoded the same way as in Load, so both address the same
    // entries.
    const CJString encodedSection = name.EncodeUnicodeAsHex();
    for (uint32_t i = 0; i < m_ActionCount; ++i) {
        const CControlActionConfiguration& a = m_pActions[i];
        CJString key(a.m_GroupName);
        key += " ";
        key += a.m_Name;
        CJString value;
        // Written as signed ints, so a mask with the top bit set comes out negative: 0x80000000 is
        // written as "-2147483648", which ParseBinding reads back to the same mask.
        value.Format("%d,%d,%d,%d", int(a.m_Binding.m_Key), int(a.m_Binding.m_Modifier), int(a.m_Binding.m_JoyMask),
                     int(a.m_Binding.m_MouseMask));
        ConfigFile.WriteString(encodedSection.GetCharPtr(), key.EncodeUnicodeAsHex().GetCharPtr(), value.GetCharPtr());
    }
}

// A value that does not hold four numbers leaves the binding as it was.
void CControlConfiguration::Load(const char* section) {
    if (!m_SettingsEnabled)
        return;
    // The name is refreshed before the section name is built, so the section read is that of the
    // controller now attached.
    m_JoystickName = m_pJoystick ? m_pJoystick->GetNameJ() : CJString(NoJoystickString);
    CJString name;
    if (section)
        name = section;
    else
        GetCfgFileSectionName(name);
    const CJString encodedSection = name.EncodeUnicodeAsHex();
    for (uint32_t i = 0; i < m_ActionCount; ++i) {
        CControlActionConfiguration& a = m_pActions[i];
        CJString key(a.m_GroupName);
        key += " ";
        key += a.m_Name;
        char value[512] = "";
        ReadINIString(ConfigFile.GetFileName(), encodedSection.GetCharPtr(), key.EncodeUnicodeAsHex().GetCharPtr(),
                      value, sizeof(value));
        // A missing key reads as empty and leaves the binding as it was.
        if (value[0])
            ParseBinding(value, &a.m_Binding);
    }
    // Runs once, after every binding is read, and before the loaded set is kept as the backup.
    CalculateInterdependencies();
    SaveCurrentConfigurationAsBackup();
}

// ---------------------------------------------------------------------------
// Controllers

void CControlConfiguration::SetJoystickNumber(unsigned int index) {
    delete m_pJoystick;
    m_pJoystick = nullptr;
    if (index == kNoJoystick) {
        m_JoystickName = NoJoystickString;
    } else {
        m_pJoystick = new CJoyStick(index);
        m_JoystickName = m_pJoystick->GetNameJ();
    }
    // Stores index + 1, so kNoJoystick wraps to 0 and index 0 is stored as 1.
    if (m_SettingsEnabled)
        WriteINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), GetControllerChoiceKey().GetCharPtr(),
                    int(index + 1));
}

unsigned int CControlConfiguration::GetJoystickNumber() const {
    return m_pJoystick ? m_pJoystick->GetDeviceIndex() : kNoJoystick;
}

bool CControlConfiguration::ReconnectJoystickAndReloadIfJoystickChanged() {
    // The next check is scheduled before any early return, so UpdateAutoReconnectJoystick calls
    // this at most once per interval.
    m_NextReconnectCheck = GetSystemTickCount() + kReconnectInterval;
    if (!m_pJoystick)
        return false;
    // The platform lists its controllers only when it enumerates them, which
    // it can do only while no device is open.
    if (CJoyStick::GetOpenDeviceCount() == 0)
        GetJoyStickDevices()->Rescan();
    m_pJoystick->Reconnect();
    if (m_pJoystick->GetNameJ().Compare(m_JoystickName) == 0)
        return false;
    // Save must run while m_JoystickName still names the old controller, so the current bindings
    // go to its section; Load then reads the new controller's section.
    Save(nullptr);
    m_JoystickName = m_pJoystick->GetNameJ();
    Load(nullptr);
    return true;
}

void CControlConfiguration::UpdateAutoReconnectJoystick() {
    // The signed difference keeps the check firing across tick wrap-around: a next check of
    // 0xFFFFFF00 and a current tick of 0x10 give 0x110, which is not negative.
    if (int32_t(GetSystemTickCount() - m_NextReconnectCheck) >= 0)
        ReconnectJoystickAndReloadIfJoystickChanged();
}

// ---------------------------------------------------------------------------
// Texts

void CControlConfiguration::GetActionText(unsigned int action, CJString& text) const {
    // action must be below m_ActionCount, which is not checked here. Each part ends in ", " and
    // the last one is cut off at the end.
    const CControlUserOptions& b = m_pActions[action].m_Binding;
    text = "";
    if (b.m_Key) {
        if (b.m_Modifier) {
            text += CKeyboard::GetKeyName(b.m_Modifier, kEngineKeyCodes);
            text += "+";
        }
        text += CKeyboard::GetKeyName(b.m_Key, kEngineKeyCodes);
        text += ", ";
    }
    if (b.m_JoyMask && m_pJoystick) {
        CJString buttons;
        CJoyStick::GetButtonNameFromBitMask(b.m_JoyMask, buttons);
        text += buttons;
        text += ", ";
    }
    if (b.m_MouseMask && m_UseMouse) {
        bool afterNumbered = false;
        // position is the 1-based number of bit, so a mask of 0b101 holding no wheel bit gives
        // "Mouse Button 1+Mouse Button 3".
        for (uint32_t position = 1, bit = 1; bit <= kMouseWheelUp; bit <<= 1, ++position) {
            if (!(b.m_MouseMask & bit))
                continue;
            if (afterNumbered)
                text += "+";
            if (bit == kMouseWheelDown) {
                text += WheelDownString;
            } else if (bit == kMouseWheelUp) {
                text += WheelUpString;
            } else {
                CJString name;
                name.Format("%s %u", MouseButtonString.GetCharPtr(), position);
                text += name;
                afterNumbered = true;
            }
        }
        text += ", ";
    }
    const uint32_t length = text.GetLen();
    // Drops the trailing ", "; an empty binding leaves the text empty. A copy is passed because
    // the source is the string being set.
    if (length >= 2)
        text.Set(CJString(text), length - 2);
}

// ---------------------------------------------------------------------------
// Demo stream form

void CControlInput::Write(CFile* file) const {
    *file << GetNumUints();
    // The word count goes first, so Read can take streams holding a different number of words.
    for (uint32_t i = 0; i < GetNumUints(); ++i)
        *file << m_pWords[i];
}

void CControlInput::Read(CFile* file) {
    uint32_t stored = 0;
    *file >> stored;
    for (uint32_t i = 0; i < stored; ++i) {
        uint32_t word = 0;
        // Each word's read size is checked, so a count larger than the stream stops at the
        // stream's end.
        if (file->Read(&word, sizeof(word)) != sizeof(word))
            break;                                      // a damaged count: the stream ends first
        // Words beyond this build's count are read and dropped; m_Changed is set only when a
        // stored word differs.
        if (i < GetNumUints() && m_pWords[i] != word) {
            m_pWords[i] = word;
            m_Changed = true;
        }
    }
    // Words the stream lacks become 0: a stored count of 2, with four words here, zeroes words 2
    // and 3 and flags a change if either was set.
    for (uint32_t i = stored; i < GetNumUints(); ++i) {
        if (m_pWords[i])
            m_Changed = true;
        m_pWords[i] = 0;
    }
}

void CControlConfiguration::WriteCurrentInputToDemoFile(CFile* file) const {
    // The order must match UpdateFromDemoFile: input words, then cursor x, then cursor y.
    m_Current.Write(file);
    *file << m_VCursor.x << m_VCursor.y;
}

void CControlConfiguration::UpdateFromDemoFile(CFile* file) {
    m_Current.Read(file);
    *file >> m_VCursor.x >> m_VCursor.y;
}
