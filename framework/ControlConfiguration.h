#pragma once
// One player's controls: the game's fixed list of actions, each bound to a key
// with an optional modifier, a set of joystick buttons and a set of mouse
// buttons, turned once per update into one bit per action with repeats and
// lock-outs applied, plus a virtual cursor in -1..1 driven by the mouse or the
// stick. Bindings are kept in the game's settings per player and controller; a
// capture mode binds an action to the next input pressed.
//
// Key codes are the event pump's engine codes throughout: the states polled,
// the bindings stored, the refused keys and the capture's own keys.
// Sources: ControlConfiguration.cpp (bits, bindings, update, cursor),
// ControlConfiguration_Settings.cpp (settings, controllers, texts, demo form).

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/Point.h"

class CFile;
class CJoyStick;
class CTranslatedJString;

enum CActionType : uint32_t {
    kActionRepeat   = 0,                                // on the press, then once per interval while held
    kActionOnce     = 1,                                // on the press only
    kActionHeld     = 2                                 // on every update while held; never locked out or excluded
};

// Mouse mask bits of a binding.
enum : uint32_t {
    kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4,
    kMouseWheelDown = 32,                               // the wheel turned to negative steps
    kMouseWheelUp = 64
};

// A set of bits, one per action.
class CControlInput {
public:
    explicit            CControlInput(uint32_t bits);
                        CControlInput(const CControlInput& other);
                        ~CControlInput();
    CControlInput&      operator=(const CControlInput& other);  // copies the words

    bool                GetBit(uint32_t bit) const      { return (m_pWords[bit >> 5] >> (bit & 31)) & 1; }
    void                SetBit(uint32_t bit, bool on);  // the changed flag only on a real change
    void                ClearBits();
    bool                AnyCommonBits(const CControlInput& other) const;
    uint32_t            GetNumUints() const             { return (m_Bits + 31) / 32; }
    uint32_t            GetWord(uint32_t i) const       { return m_pWords[i]; }
    uint32_t            GetNumBits() const              { return m_Bits; }
    bool                GetChanged() const              { return m_Changed; }
    void                SetChanged(bool changed)        { m_Changed = changed; }

    // Demo stream form: the word count, the words; a longer stored set is cut,
    // a shorter one cleared beyond its end.
    void                Write(CFile* file) const;
    void                Read(CFile* file);

private:
    uint32_t*           m_pWords;
    uint32_t            m_Bits;
    bool                m_Changed;
    uint32_t            m_Spare;
};

// One binding, compared as a whole.
struct CControlUserOptions {
    uint32_t            m_Key;                          // engine key code, 0 none
    uint32_t            m_Modifier;                     // engine key code, 0 none
    uint32_t            m_JoyMask;                      // bits of the joystick state word
    uint32_t            m_MouseMask;                    // kMouse... bits

    bool                operator==(const CControlUserOptions& o) const {
        return m_Key == o.m_Key && m_Modifier == o.m_Modifier && m_JoyMask == o.m_JoyMask &&
               m_MouseMask == o.m_MouseMask;
    }
    bool                operator!=(const CControlUserOptions& o) const { return !(*this == o); }
    bool                IsEmpty() const                 { return !m_Key && !m_Modifier && !m_JoyMask && !m_MouseMask; }
};

// One action.
struct CControlActionConfiguration {
    CControlUserOptions m_Binding = {0, 0, 0, 0};
    CActionType         m_RepeatType = kActionOnce;
    uint32_t            m_RepeatMs = 0;
    uint32_t            m_LockOutMs = 0;
    uint32_t            m_LockOutDeadline = 0;          // tick
    bool                m_Flag = false;
    CJString            m_Name;                         // the key of its setting
    CJString            m_DisplayName;                  // shown instead of the name when not empty
    CJString            m_GroupName;
    void*               m_pApplicationData = nullptr;
    uint32_t            m_NextRepeat = 0;               // tick; 0 none
    uint32_t            m_JoyExclusion = 0;             // buttons that, also held, suppress the action
    uint32_t            m_MouseExclusion = 0;
    uint32_t            m_ExclusionModifier = 0;        // a modifier that, held, suppresses the key binding
};

extern CTranslatedJString WheelUpString;                // "Wheel Up"
extern CTranslatedJString WheelDownString;              // "Wheel Down"
extern CTranslatedJString MouseButtonString;            // "Mouse Button"

class CControlConfiguration {
public:
    typedef void        (*ChangeCallback)(CControlConfiguration* configuration, unsigned int action);
    static constexpr uint32_t kReconnectInterval = 2000;    // ms between controller checks
    static constexpr float    kPixelsToCursor    = 0.005f;  // 200 pixels from the centre make 1.0
    static constexpr float    kStickCentreBox    = 0.15f;

    // The game passes (true, player, -1, its action count).
                        CControlConfiguration(bool settingsEnabled, unsigned int playerIndex,
                                              unsigned int defaultJoystick, unsigned int actionCount);
                        ~CControlConfiguration();       // saves nothing
                        CControlConfiguration(const CControlConfiguration&) = delete;
    CControlConfiguration& operator=(const CControlConfiguration&) = delete;

    // Actions.
    void                DefineAction(unsigned int action, const CJString& group, const CJString& name, CActionType type,
                                     unsigned int repeatMs, unsigned int lockOutMs, bool flag);
    void                SetActionRepeateType(unsigned int action, CActionType type, unsigned int repeatMs,
                                             unsigned int lockOutMs);
    void                ChangeActionDisplayName(unsigned int action, const CJString& name);
    CJString            GetActionDisplayName(unsigned int action) const;  // the name when no display name
    CJString            GetActionGroupName(unsigned int action) const     { return m_pActions[action].m_GroupName; }
    CJString            GetActionName(unsigned int action) const          { return m_pActions[action].m_Name; }
    void                SetActionsApplicationContextData(unsigned int action, void* data);
    void*               GetActionsApplicationContextData(unsigned int action) const;
    void                SetChangeNotificationCallback(ChangeCallback callback)  { m_pCallback = callback; }
    unsigned int        GetNumActions() const           { return m_ActionCount; }
    const CControlActionConfiguration& GetAction(unsigned int action) const { return m_pActions[action]; }
    bool                IsValid() const;                // every action has a name

    // Bindings. Another action bound identically loses that part (the callback is told).
    void                SetActionConfig(unsigned int action, unsigned int key, unsigned int modifier,
                                        unsigned int joyMask, unsigned int mouseMask);
    void                SetActionJoyConfig(unsigned int action, unsigned int joyMask);
    void                CalculateInterdependencies();   // the exclusions
    void                MakeKeyNonMapable(unsigned int key);
    void                MakeKeyMapable(unsigned int key);
    void                MakeMouseButtonNonMapable(unsigned int bit);
    void                MakeMouseButtonMapable(unsigned int bit);

    // The per-update poll and its results.
    void                Update(bool updateVirtualCursor, bool ignoreMouse);
    const CControlInput& GetCurrentBits() const         { return m_Current; }   // after repeats and lock-outs
    const CControlInput& GetRawBits() const             { return m_Raw; }
    const CControlInput& GetPreviousRawBits() const     { return m_PreviousRaw; }
    bool                GetBit(unsigned int action) const { return m_Current.GetBit(action); }
    void                UpdateVCursor();
    void                SetNewVCursor(const CFPoint& cursor)    { m_VCursor = cursor; }
    CFPoint             GetVCursor() const              { return m_VCursor; }
    float               GetVCursorAngle() const;
    void                SetLimitToCircle(bool limit)    { m_LimitToCircle = limit; }

    // Capture: one step per update; true when it has ended, result 1 when cancelled.
    bool                CaptureActionConfig(unsigned int action, unsigned int* result);
    bool                IsCapturing() const             { return m_Capturing; }
    static constexpr unsigned int kCaptureClearKey  = 17;   // Delete
    static constexpr unsigned int kCaptureCancelKey = 27;   // Escape

    // Copies of the whole set of actions.
    CControlActionConfiguration* GetConfiguration() const;  // a new copy; the caller deletes it with delete[]
    void                SetConfiguration(const CControlActionConfiguration* actions);
    bool                IsConfigurationSameAsCurrent(const CControlActionConfiguration* actions) const;
    void                SaveCurrentConfigurationAsDefault();
    void                ResetToDefault();
    void                SaveCurrentConfigurationAsBackup();
    void                ResetToBackup();
    bool                IsCurrentDifferentThanBackup() const;

    // Settings (a null section is the configuration's own).
    void                Save(const char* section = nullptr);
    void                Load(const char* section = nullptr);
    void                GetCfgFileSectionName(CJString& section) const;
    static bool         ParseBinding(const char* text, CControlUserOptions* binding);  // false leaves it as it was

    // Controllers.
    void                SetJoystickNumber(unsigned int index);  // -1 none; the choice is written at once
    unsigned int        GetJoystickNumber() const;      // -1 without a controller
    CJoyStick*          GetJoystick() const             { return m_pJoystick; }
    CJString            GetJoystickName() const         { return m_JoystickName; }
    bool                ReconnectJoystickAndReloadIfJoystickChanged();  // true when the controller changed
    void                UpdateAutoReconnectJoystick();  // the above, every 2000 ms

    void                ActivateControl();              // also flushes the keyboard
    void                DeactivateControl()             { m_Active = false; }
    void                GetActionText(unsigned int action, CJString& text) const;

    // Demo stream form: the current bits and the virtual cursor.
    void                WriteCurrentInputToDemoFile(CFile* file) const;
    void                UpdateFromDemoFile(CFile* file);

private:
    CJString            GetControllerChoiceKey() const;
    bool                ModifierHeld(unsigned int code) const;
    void                PlayErrorSound() const;
    void                CopyActions(CControlActionConfiguration* to, const CControlActionConfiguration* from) const;

    CControlInput       m_Current;
    CControlInput       m_Raw;
    ChangeCallback      m_pCallback;
    CArrayPOD<uint32_t> m_NonMapableKeys;
    CArrayPOD<uint32_t> m_NonMapableMouseButtons;
    uint32_t            m_ActionCount;
    CControlActionConfiguration* m_pActions;
    CControlActionConfiguration* m_pDefault;            // null until saved
    CControlActionConfiguration* m_pBackup;             // null until saved
    bool                m_UseMouse;                     // the mouse feeds this player
    bool                m_StickDrivesCursor;
    bool                m_StickWasDriving;              // outside the centre box at the previous update
    bool                m_LimitToCircle;
    CFPoint             m_NextVCursor;
    uint32_t            m_UpdateTime;                   // tick taken at the start of each update
    CFPoint             m_VCursor;
    CControlInput       m_PreviousRaw;                  // this update's raw bits, for the next press test
    CJoyStick*          m_pJoystick;                    // owned; null without a controller
    bool                m_ReconnectPending;
    bool                m_Capturing;
    CControlActionConfiguration m_CaptureBackup;
    CJString            m_JoystickName;                 // whose section was loaded
    uint32_t            m_NextReconnectCheck;
    bool                m_SettingsEnabled;
    uint32_t            m_PlayerIndex;
    bool                m_Active;
};
