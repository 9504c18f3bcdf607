// CControlConfiguration: the bit sets, actions and bindings, the per-update
// poll, the virtual cursor and the capture.
#include "framework/ControlConfiguration.h"

#include <cmath>
#include <cstring>

#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/EventPump.h"
#include "framework/JoyStick.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "sound/SoundList.h"

// ---------------------------------------------------------------------------
// CControlInput

CControlInput::CControlInput(uint32_t bits)
    : m_pWords(new uint32_t[(bits + 31) / 32 + 1]), m_Bits(bits), m_Changed(false), m_Spare(0) {
    // Only GetNumUints words, (bits + 31) / 32, are cleared: 40 bits give 2 words.
    std::memset(m_pWords, 0, sizeof(uint32_t) * GetNumUints());
}

CControlInput::CControlInput(const CControlInput& other)
    : m_pWords(new uint32_t[other.GetNumUints() + 1]), m_Bits(other.m_Bits), m_Changed(other.m_Changed), m_Spare(0) {
    std::memcpy(m_pWords, other.m_pWords, sizeof(uint32_t) * GetNumUints());
}

CControlInput::~CControlInput() { delete[] m_pWords; }

// A self-assignment returns before the words are touched, so it never sets the changed flag.
CControlInput& CControlInput::operator=(const CControlInput& other) {
    if (this == &other)
        return *this;
    // A new size counts as a change even when the copied words match. The flag is only ever raised
    // here, never lowered.
    if (GetNumUints() != other.GetNumUints()) {
        delete[] m_pWords;
        m_pWords = new uint32_t[other.GetNumUints() + 1];
        m_Changed = true;
    }
    m_Bits = other.m_Bits;
    for (uint32_t i = 0; i < GetNumUints(); ++i) {
        if (m_pWords[i] != other.m_pWords[i])
            m_Changed = true;
        m_pWords[i] = other.m_pWords[i];
    }
    return *this;
}

void CControlInput::SetBit(uint32_t bit, bool on) {
    // Bit 37 lands in word 1 (37 >> 5) under mask 1 << 5.
    uint32_t& word = m_pWords[bit >> 5];
    const uint32_t mask = 1u << (bit & 31);
    const uint32_t value = on ? word | mask : word & ~mask;
    if (value != word) {
        word = value;
        m_Changed = true;
    }
}

void CControlInput::ClearBits() {
    for (uint32_t i = 0; i < GetNumUints(); ++i) {
        if (m_pWords[i])
            m_Changed = true;
        m_pWords[i] = 0;
    }
}

bool CControlInput::AnyCommonBits(const CControlInput& other) const {
    // Only the words both sets have are compared, so bits past the shorter set never match.
    const uint32_t words = GetNumUints() < other.GetNumUints() ? GetNumUints() : other.GetNumUints();
    for (uint32_t i = 0; i < words; ++i)
        if (m_pWords[i] & other.m_pWords[i])
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Construction and actions

CControlConfiguration::CControlConfiguration(bool settingsEnabled, unsigned int playerIndex,
                                             unsigned int defaultJoystick, unsigned int actionCount)
    : m_Current(actionCount), m_Raw(actionCount), m_pCallback(nullptr), m_ActionCount(actionCount),
      m_pActions(new CControlActionConfiguration[actionCount]), m_pDefault(nullptr), m_pBackup(nullptr),
      m_UseMouse(false), m_StickDrivesCursor(false), m_StickWasDriving(false), m_LimitToCircle(true),
      m_NextVCursor(0, 0), m_UpdateTime(0), m_VCursor(0, 0), m_PreviousRaw(actionCount), m_pJoystick(nullptr),
      m_ReconnectPending(true), m_Capturing(false), m_NextReconnectCheck(0), m_SettingsEnabled(settingsEnabled),
      m_PlayerIndex(playerIndex), m_Active(true) {
    // Index + 1 is stored, 0 for none.
    int choice = int(defaultJoystick + 1);
    // A saved choice overrides the default. Both hold index + 1, so a default of -1 wraps to 0,
    // which is turned back into -1 (none) below.
    if (m_SettingsEnabled)
        choice = ReadINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(),
                            GetControllerChoiceKey().GetCharPtr(), choice);
    SetJoystickNumber(unsigned(choice - 1));
    m_NextReconnectCheck = GetSystemTickCount() + kReconnectInterval;
    // Only player 0, with settings enabled, reads the mouse.
    m_UseMouse = playerIndex == 0 && settingsEnabled;
    // The stick steers the virtual cursor only when a controller was chosen.
    m_StickDrivesCursor = choice >= 1;
    m_Current.ClearBits();
    m_PreviousRaw.ClearBits();
    // Escape, F1 and F10 cannot be captured as bindings.
    static const unsigned int kRefusedKeys[] = {kKeyEscape, kKeyF1, kKeyF10};
    for (unsigned int key : kRefusedKeys)
        MakeKeyNonMapable(key);
}

CControlConfiguration::~CControlConfiguration() {
    delete[] m_pActions;
    delete[] m_pDefault;
    delete[] m_pBackup;
    delete m_pJoystick;
}

void CControlConfiguration::DefineAction(unsigned int action, const CJString& group, const CJString& name,
                                         CActionType type, unsigned int repeatMs, unsigned int lockOutMs, bool flag) {
    // The index is not checked and must be below the action count given to the constructor.
    CControlActionConfiguration& a = m_pActions[action];
    a.m_GroupName = group;
    a.m_Name = name;
    a.m_Flag = flag;
    SetActionRepeateType(action, type, repeatMs, lockOutMs);
}

void CControlConfiguration::SetActionRepeateType(unsigned int action, CActionType type, unsigned int repeatMs,
                                                 unsigned int lockOutMs) {
    CControlActionConfiguration& a = m_pActions[action];
    a.m_RepeatType = type;
    a.m_RepeatMs = repeatMs;
    a.m_LockOutMs = lockOutMs;
}

void CControlConfiguration::ChangeActionDisplayName(unsigned int action, const CJString& name) {
    m_pActions[action].m_DisplayName = name;
}

CJString CControlConfiguration::GetActionDisplayName(unsigned int action) const {
    const CControlActionConfiguration& a = m_pActions[action];
    return a.m_DisplayName.ContainsSomething() ? a.m_DisplayName : a.m_Name;
}

void CControlConfiguration::SetActionsApplicationContextData(unsigned int action, void* data) {
    m_pActions[action].m_pApplicationData = data;
}

void* CControlConfiguration::GetActionsApplicationContextData(unsigned int action) const {
    return m_pActions[action].m_pApplicationData;
}

// Save and Load key each action's setting by its name, so an unnamed action makes the set invalid.
bool CControlConfiguration::IsValid() const {
    for (uint32_t i = 0; i < m_ActionCount; ++i)
        if (m_pActions[i].m_Name.IsEmpty())
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Bindings

void CControlConfiguration::SetActionConfig(unsigned int action, unsigned int key, unsigned int modifier,
                                            unsigned int joyMask, unsigned int mouseMask) {
    // Whoever holds the same key, button set or mouse set loses it.
    for (uint32_t j = 0; j < m_ActionCount; ++j) {
        // Equal zero parts also match here, but clearing them changes nothing and raises no
        // notice. Only losing a non-zero part calls the callback.
        if (j == action)
            continue;
        CControlUserOptions& other = m_pActions[j].m_Binding;
        bool changed = false;
        if (other.m_Key == key && other.m_Modifier == modifier) {
            other.m_Key = other.m_Modifier = 0;
            changed |= key != 0;
        }
        if (other.m_JoyMask == joyMask) {
            other.m_JoyMask = 0;
            changed |= joyMask != 0;
        }
        if (other.m_MouseMask == mouseMask) {
            other.m_MouseMask = 0;
            changed |= mouseMask != 0;
        }
        if (changed && m_pCallback)
            m_pCallback(this, j);
    }
    CControlUserOptions& binding = m_pActions[action].m_Binding;
    const CControlUserOptions next = {key, modifier, joyMask, mouseMask};
    // The action itself is told only when a binding it had is replaced by an empty one.
    if (!binding.IsEmpty() && next.IsEmpty() && m_pCallback)
        m_pCallback(this, action);
    binding = next;
    // Exclusions depend on every binding, so they are rebuilt after each change.
    CalculateInterdependencies();
}

void CControlConfiguration::SetActionJoyConfig(unsigned int action, unsigned int joyMask) {
    const CControlUserOptions& b = m_pActions[action].m_Binding;
    SetActionConfig(action, b.m_Key, b.m_Modifier, joyMask, b.m_MouseMask);
}

// A more specific combination (more buttons, or the same key with a modifier)
// suppresses the simpler binding while its extra input is held.
void CControlConfiguration::CalculateInterdependencies() {
    // If A is bound to joystick mask 0x1 and B to 0x3, A's exclusion is 0x2. Holding both buttons
    // then fires B only.
    for (uint32_t i = 0; i < m_ActionCount; ++i) {
        CControlActionConfiguration& a = m_pActions[i];
        a.m_JoyExclusion = a.m_MouseExclusion = a.m_ExclusionModifier = 0;
        // Held actions keep empty exclusions and fire whenever their binding is held.
        if (a.m_RepeatType == kActionHeld)
            continue;
        for (uint32_t j = 0; j < m_ActionCount; ++j) {
            if (j == i)
                continue;
            const CControlUserOptions& other = m_pActions[j].m_Binding;
            if (a.m_Binding.m_JoyMask & other.m_JoyMask)
                a.m_JoyExclusion |= other.m_JoyMask & ~a.m_Binding.m_JoyMask;
            if (a.m_Binding.m_MouseMask & other.m_MouseMask)
                a.m_MouseExclusion |= other.m_MouseMask & ~a.m_Binding.m_MouseMask;
            // If B is bound to key K and A to K with modifier M, B's exclusion modifier becomes M,
            // so pressing M and K fires only A. When several actions share the key, the last one's
            // modifier wins.
            if (a.m_Binding.m_Key == other.m_Key)
                a.m_ExclusionModifier = other.m_Modifier;
        }
    }
}

void CControlConfiguration::MakeKeyNonMapable(unsigned int key) {
    // Both lists stay free of duplicates; removal takes out the one entry.
    if (m_NonMapableKeys.Find(key) == kArrayAbsent)
        m_NonMapableKeys.Add(key);
}

void CControlConfiguration::MakeKeyMapable(unsigned int key) {
    const uint32_t at = m_NonMapableKeys.Find(key);
    if (at != kArrayAbsent)
        m_NonMapableKeys.RemoveByIndex(at);
}

void CControlConfiguration::MakeMouseButtonNonMapable(unsigned int bit) {
    if (m_NonMapableMouseButtons.Find(bit) == kArrayAbsent)
        m_NonMapableMouseButtons.Add(bit);
}

void CControlConfiguration::MakeMouseButtonMapable(unsigned int bit) {
    const uint32_t at = m_NonMapableMouseButtons.Find(bit);
    if (at != kArrayAbsent)
        m_NonMapableMouseButtons.RemoveByIndex(at);
}

// ---------------------------------------------------------------------------
// The per-update poll

// A modifier key is asked of the modifier state; any other key used as a
// modifier (captured as the first of two keys) of the keyboard's state.
bool CControlConfiguration::ModifierHeld(unsigned int code) const {
    // Code 0 and real modifier keys go to the modifier state; any other code is asked of the key
    // state.
    if (code == 0 || CKeyboard::IsModifierKey(code, kEngineKeyCodes))
        return CKeyboard::ModifierKeyIsDown(code, kEngineKeyCodes);
    return CKeyboard::Instance()->KeyIsDown(code);
}

void CControlConfiguration::Update(bool updateVirtualCursor, bool ignoreMouse) {
    // An inactive configuration keeps its bits, cursor and tick from its last update.
    if (!m_Active)
        return;
    m_UpdateTime = GetSystemTickCount();
    // During a capture the bits are frozen, so the game doesn't act on the keys being captured.
    if (m_Capturing)
        return;
    // Runs once, on the first active update after construction.
    if (m_ReconnectPending) {
        m_ReconnectPending = false;
        ReconnectJoystickAndReloadIfJoystickChanged();
    }

    m_Raw.ClearBits();
    // With no controller no joystick binding can fire.
    const uint32_t joy = m_pJoystick ? m_pJoystick->GetState() : 0;
    uint32_t mouseMask = 0;
    if (m_UseMouse && !ignoreMouse) {
        CMouse* mouse = CMouse::Instance();
        mouseMask = mouse->ReadButtons();
        const int wheel = mouse->ReadZDelta();
        if (wheel < 0)
            mouseMask |= kMouseWheelDown;
        else if (wheel > 0)
            mouseMask |= kMouseWheelUp;
    }
    // Without a cursor update the cursor reads (0, 0) for this update.
    if (updateVirtualCursor) {
        UpdateVCursor();
        m_NextVCursor = m_VCursor;
    } else {
        m_NextVCursor.Set(0, 0);
    }

    CKeyboard* keyboard = CKeyboard::Instance();
    for (uint32_t i = 0; i < m_ActionCount; ++i) {
        const CControlActionConfiguration& a = m_pActions[i];
        const CControlUserOptions& b = a.m_Binding;
        // The key must be down with its modifier held, and the exclusion modifier, if any, must
        // not be held.
        const bool keyFires = b.m_Key && !(a.m_ExclusionModifier && ModifierHeld(a.m_ExclusionModifier)) &&
                              keyboard->KeyIsDown(b.m_Key) && ModifierHeld(b.m_Modifier);
        // Every bound button must be down: mask 0x3 with state 0x1 does not fire.
        const bool joyFires = b.m_JoyMask && (joy & b.m_JoyMask) == b.m_JoyMask && !(joy & a.m_JoyExclusion);
        const bool mouseFires = b.m_MouseMask && (mouseMask & b.m_MouseMask) == b.m_MouseMask &&
                                !(mouseMask & a.m_MouseExclusion);
        if (keyFires || joyFires || mouseFires)
            m_Raw.SetBit(i, true);
    }
    // Presses noted since the previous poll are dropped so they are not reported later, for
    // example to a capture.
    keyboard->ClearAllKeyWasPressedFlags(kFlushNoPump);

    m_Current = m_Raw;
    m_VCursor = m_NextVCursor;

    // Repeats and lock-outs, against the raw bits of the previous update.
    const uint32_t now = m_UpdateTime;
    // For a repeating action with 250 ms pressed at tick 1000: set at 1000 with the next repeat at
    // 1250, cleared at 1100, set again at 1260 with the next at 1510.
    for (uint32_t i = 0; i < m_ActionCount; ++i) {
        CControlActionConfiguration& a = m_pActions[i];
        // Release ends any repeat schedule.
        if (!m_Current.GetBit(i)) {
            a.m_NextRepeat = 0;
        } else if (m_PreviousRaw.GetBit(i)) {
            // Only a repeat scheduled at a real press can come due. A press swallowed by a
            // lock-out keeps 0 here, so it never repeats until it is released.
            if (a.m_RepeatType == kActionRepeat && a.m_NextRepeat != 0 && now >= a.m_NextRepeat)
                a.m_NextRepeat = now + a.m_RepeatMs;
            else if (a.m_RepeatType != kActionHeld)
                m_Current.SetBit(i, false);
        } else if (a.m_LockOutDeadline >= now && a.m_RepeatType != kActionHeld) {
            // A new press before the deadline is dropped and leaves the deadline as it is. With
            // 300 ms, presses at 1000 and 1200 give one action.
            m_Current.SetBit(i, false);
        } else {
            // A press that gets through schedules the first repeat and starts the lock-out.
            a.m_NextRepeat = now + a.m_RepeatMs;
            a.m_LockOutDeadline = now + a.m_LockOutMs;
        }
    }
    // The copy is what marks the next update's held bits, which tell a held input from a new
    // press.
    m_PreviousRaw = m_Raw;
}

void CControlConfiguration::UpdateVCursor() {
    // Starts from the last cursor, so a centred stick without a mouse leaves it where it was.
    CFPoint cursor = m_VCursor;
    if (m_UseMouse) {
        int x, y;
        CMouse::Instance()->Read(&x, &y);
        // Pixel (400, 300) is the centre, and 200 pixels make 1.0: x = 500 gives 0.5.
        cursor.Set(float(x - 400) * kPixelsToCursor, float(y - 300) * kPixelsToCursor);
    }
    // Outside the centre box the stick sets the cursor outright.
    if (m_StickDrivesCursor && m_pJoystick) {
        const float x = m_pJoystick->GetX(), y = m_pJoystick->GetY();
        const bool centred = std::fabs(x) <= kStickCentreBox && std::fabs(y) <= kStickCentreBox;
        if (!centred)
            cursor.Set(x, y);
        else if (m_StickWasDriving)
            cursor.Set(0, 0);                           // let go: back to the centre once
        // Recorded after the test so the snap to the centre happens only on the update the stick
        // is released.
        m_StickWasDriving = !centred;
    }
    const CFPoint unclamped = cursor;
    // A point outside the unit circle is scaled onto it: (1, 1) becomes about (0.707, 0.707).
    if (m_LimitToCircle && cursor.x * cursor.x + cursor.y * cursor.y > 1.0f)
        cursor.Normalize();
    // Clamps each axis to -1..1, which is the only limit when the circle is off.
    cursor.Set(cursor.x < -1.0f ? -1.0f : cursor.x > 1.0f ? 1.0f : cursor.x,
               cursor.y < -1.0f ? -1.0f : cursor.y > 1.0f ? 1.0f : cursor.y);
    // Moves the pointer onto the clamped point so mouse and cursor agree: (0.707, 0.707) puts it
    // at pixel (541, 441).
    if (cursor != unclamped && m_UseMouse)
        CMouse::Instance()->SetPosition(unsigned(lroundf(cursor.x * 200.0f + 400.0f)),
                                        unsigned(lroundf(cursor.y * 200.0f + 300.0f)));
    m_VCursor = cursor;
}

float CControlConfiguration::GetVCursorAngle() const { return atan2f(m_VCursor.y, m_VCursor.x); }

void CControlConfiguration::ActivateControl() {
    m_Active = true;
    // Keys pressed while inactive are flushed so they don't fire at once.
    CKeyboard::Instance()->FlushKeys(kFlushPumpEventsFirst);
}

// ---------------------------------------------------------------------------
// Capture

void CControlConfiguration::PlayErrorSound() const { SoundList.Play("Player Error.wav"); }

bool CControlConfiguration::CaptureActionConfig(unsigned int action, unsigned int* result) {
    CKeyboard* keyboard = CKeyboard::Instance();
    CControlActionConfiguration& a = m_pActions[action];
    *result = 0;
    // The first call enters capture: it keeps the whole action to restore, drops stale presses and
    // empties the binding.
    if (!m_Capturing) {
        m_Capturing = true;
        m_CaptureBackup = a;
        keyboard->ClearAllKeyWasPressedFlags(kFlushPumpEventsFirst);
        a.m_Binding = CControlUserOptions{0, 0, 0, 0};
    }
    const CControlUserOptions& backup = m_CaptureBackup.m_Binding;

    // The key already captured is skipped, so a held first key is not reported again.
    unsigned int key = keyboard->AnyKeyWasPressedExcept(a.m_Binding.m_Key);
    // The stick's axis bits are masked off, so only buttons can be captured.
    const uint32_t joy = m_pJoystick ? m_pJoystick->GetState() & ~uint32_t(CJoyStick::kStickBits) : 0;
    uint32_t mouseMask = 0;
    if (m_UseMouse) {
        CMouse* mouse = CMouse::Instance();
        mouseMask = mouse->ReadButtons();
        // Left and right can be kept from being bound, so clicks in the capture screen are not
        // taken.
        static const uint32_t kClickButtons[] = {kMouseLeft, kMouseRight};
        for (uint32_t bit : kClickButtons)
            if (m_NonMapableMouseButtons.Find(bit) != kArrayAbsent)
                mouseMask &= ~bit;
        // Only an action that fires once can take the wheel, which gives no release.
        if (const int wheel = mouse->ReadZDelta()) {
            const uint32_t bit = wheel < 0 ? kMouseWheelDown : kMouseWheelUp;
            // A wheel turn gives no release, so it would fire on every update as a repeating or
            // held binding.
            if (a.m_RepeatType != kActionOnce || m_NonMapableMouseButtons.Find(bit) != kArrayAbsent)
                PlayErrorSound();
            else
                mouseMask |= bit;
        }
    }

    // Clears all four parts. The binding was emptied when capture began, so SetActionConfig may
    // not notify, hence the callback here.
    if (key == kCaptureClearKey) {
        SetActionConfig(action, 0, 0, 0, 0);
        if (m_pCallback)
            m_pCallback(this, action);
        m_Capturing = false;
        return true;
    }
    // Cancel restores the whole action as it was, name and timing included.
    if (key == kCaptureCancelKey) {
        a = m_CaptureBackup;
        m_Capturing = false;
        *result = 1;
        return true;
    }

    // A refused key sounds an error and the capture goes on.
    if (key && m_NonMapableKeys.Find(key) != kArrayAbsent) {
        PlayErrorSound();
        key = 0;
    }
    if (key) {
        // A second key makes the first its modifier.
        if (!a.m_Binding.m_Key) {
            // A third key is ignored once both key and modifier are set.
            a.m_Binding.m_Key = key;
        } else if (!a.m_Binding.m_Modifier) {
            // Pressing A and then S gives modifier A with key S.
            a.m_Binding.m_Modifier = a.m_Binding.m_Key;
            a.m_Binding.m_Key = key;
        }
    }
    // The key capture ends only once every key is up, and it replaces just the key and modifier.
    // Joystick and mouse keep their old parts.
    if (a.m_Binding.m_Key && !keyboard->AnyKeyIsDown()) {
        SetActionConfig(action, a.m_Binding.m_Key, a.m_Binding.m_Modifier, backup.m_JoyMask, backup.m_MouseMask);
        m_Capturing = false;
        return true;
    }

    // Buttons build up while any is held: holding 1, adding 2 and letting both go gives 0x3. The
    // end replaces only the joystick part.
    a.m_Binding.m_JoyMask |= joy;
    if (a.m_Binding.m_JoyMask && !joy) {
        SetActionConfig(action, backup.m_Key, backup.m_Modifier, a.m_Binding.m_JoyMask, backup.m_MouseMask);
        m_Capturing = false;
        return true;
    }

    // A wheel bit is present only on the step it turns, so the next step with no buttons ends the
    // capture.
    a.m_Binding.m_MouseMask |= mouseMask;
    if (a.m_Binding.m_MouseMask && !mouseMask) {
        SetActionConfig(action, backup.m_Key, backup.m_Modifier, backup.m_JoyMask, a.m_Binding.m_MouseMask);
        m_Capturing = false;
        return true;
    }
    // Still capturing: the caller calls again on the next update.
    return false;
}

// ---------------------------------------------------------------------------
// Copies

void CControlConfiguration::CopyActions(CControlActionConfiguration* to,
                                        const CControlActionConfiguration* from) const {
    // Copies whole actions, names, timings and deadlines included, not just bindings.
    for (uint32_t i = 0; i < m_ActionCount; ++i)
        to[i] = from[i];
}

CControlActionConfiguration* CControlConfiguration::GetConfiguration() const {
    CControlActionConfiguration* copy = new CControlActionConfiguration[m_ActionCount];
    CopyActions(copy, m_pActions);
    return copy;
}

void CControlConfiguration::SetConfiguration(const CControlActionConfiguration* actions) {
    CopyActions(m_pActions, actions);
}

// Only bindings are compared: names, timing and exclusions are ignored.
bool CControlConfiguration::IsConfigurationSameAsCurrent(const CControlActionConfiguration* actions) const {
    for (uint32_t i = 0; i < m_ActionCount; ++i)
        if (m_pActions[i].m_Binding != actions[i].m_Binding)
            return false;
    return true;
}

void CControlConfiguration::SaveCurrentConfigurationAsDefault() {
    // Made at the first save; later saves overwrite it.
    if (!m_pDefault)
        m_pDefault = new CControlActionConfiguration[m_ActionCount];
    CopyActions(m_pDefault, m_pActions);
}

void CControlConfiguration::ResetToDefault() {
    // Without a saved default nothing changes.
    if (m_pDefault)
        CopyActions(m_pActions, m_pDefault);
}

void CControlConfiguration::SaveCurrentConfigurationAsBackup() {
    if (!m_pBackup)
        m_pBackup = new CControlActionConfiguration[m_ActionCount];
    CopyActions(m_pBackup, m_pActions);
}

void CControlConfiguration::ResetToBackup() {
    if (m_pBackup)
        CopyActions(m_pActions, m_pBackup);
}

bool CControlConfiguration::IsCurrentDifferentThanBackup() const {
    // No backup counts as no difference.
    return m_pBackup && !IsConfigurationSameAsCurrent(m_pBackup);
}
