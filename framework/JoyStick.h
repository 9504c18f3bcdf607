#pragma once
// One game controller read by polling: up to four axes as floats, up to 24
// buttons, the first hat and the stick folded into one 32-bit state word, a
// guard against inputs held while the device connects, an idle timeout for
// sticks that rest off centre, optional key-style repeats, a mode in which the
// stick places the mouse pointer, and readable names. A player's control
// configuration owns one.
//
// The devices are reached through CJoyStickDevices, SDL's joystick subsystem
// unless a test installs a fake. Everything timed reads GetSystemTickCount.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/Point.h"

class CTranslatedJString;
struct CJoyStickHandle;                                 // an open device, owned by the devices layer

// The platform's joysticks. Hat positions are SDL's bits: 1 up, 2 right, 4 down, 8 left.
class CJoyStickDevices {
public:
    virtual                     ~CJoyStickDevices() {}
    virtual unsigned int        GetCount() = 0;         // starts the subsystem when needed
    virtual const char*         GetName(unsigned int index) = 0;    // null when the device has none
    virtual CJoyStickHandle*    Open(unsigned int index) = 0;       // null when it cannot be opened
    virtual void                Close(CJoyStickHandle* device) = 0;
    virtual void                Update() = 0;           // refreshes the state of every open device
    virtual int                 GetNumAxes(CJoyStickHandle* device) = 0;
    virtual int                 GetNumButtons(CJoyStickHandle* device) = 0;
    virtual int                 GetNumHats(CJoyStickHandle* device) = 0;
    virtual int16_t             GetAxis(CJoyStickHandle* device, int axis) = 0;
    virtual bool                GetButton(CJoyStickHandle* device, int button) = 0;
    virtual uint8_t             GetHat(CJoyStickHandle* device, int hat) = 0;
    virtual void                Rescan() = 0;           // enumerates again; only while nothing is open
};

CJoyStickDevices*   GetJoyStickDevices();               // SDL's unless another is installed
CJoyStickDevices*   SetJoyStickDevices(CJoyStickDevices* devices);  // null restores SDL's; the previous one

unsigned int        joyGetNumDevs();                    // starts the subsystem, events off
float               sdlAxisToFloat(int16_t raw);        // -32768 is -1, 32767 is 1, exactly

extern CTranslatedJString ButtonString;                 // "Button"
extern CTranslatedJString NoJoystickString;             // "NO JOYSTICK"

class CJoyStick {
public:
    // State word bits: 0..23 buttons 1..24, then the hat and the stick.
    enum : uint32_t {
        kHatLeft    = 1u << 24, kHatRight   = 1u << 25, kHatUp      = 1u << 26, kHatDown    = 1u << 27,
        kStickLeft  = 1u << 28, kStickRight = 1u << 29, kStickUp    = 1u << 30, kStickDown  = 1u << 31,
        kStickBits  = kStickLeft | kStickRight | kStickUp | kStickDown,
    };
    static constexpr uint32_t kIdleTimeout      = 30000;    // ms a resting stick counts as moved
    static constexpr float    kIdleMovement     = 0.35f;    // movement that counts as activity
    static constexpr uint32_t kRepeatDelay      = 200;      // ms from the press to the first repeat
    static constexpr uint32_t kRepeatInterval   = 30;

    explicit            CJoyStick(unsigned int index);
                        ~CJoyStick();                   // closes the device
                        CJoyStick(const CJoyStick&) = delete;
    CJoyStick&          operator=(const CJoyStick&) = delete;

    static unsigned int GetNumDevices()                 { return joyGetNumDevs(); }
    static bool         DeviceIsConnected(unsigned int index) { return index < joyGetNumDevs(); }
    static bool         GetDeviceName(unsigned int index, CJString& name);  // false past the last device
    static unsigned int GetOpenDeviceCount()            { return sm_OpenDevices; }

    bool                Connect(unsigned int index);    // closes the device held before
    bool                Reconnect();                    // an open device stays open, its guard kept
    bool                IsConnected() const             { return m_Connected; }
    unsigned int        GetDeviceIndex() const          { return m_DeviceIndex; }
    void                SetDeadZone(float x, float y);  // kept for callers; GetState does not apply them
    void                GetDeadZone(float* x, float* y) const { *x = m_DeadZoneX; *y = m_DeadZoneY; }

    uint32_t            GetState();                     // also refreshes the axes
    uint32_t            GetStateWithRepeats(uint32_t onceMask, uint32_t repeatMask);
    void                MoveMouseWithJoystick(const CPoint* centre, float scale, bool* pointerDriven);

    float               GetX() const                    { return m_X; }     // -1..1
    float               GetY() const                    { return m_Y; }
    float               GetAxis2() const                { return m_Axis2; } // 0..1
    float               GetAxis3() const                { return m_Axis3; }
    uint32_t            GetLastState() const            { return m_State; }

    CJString            GetNameJ() const                { return m_Name; }
    static void         GetButtonName(unsigned int bit, CJString& name);    // replaces the text
    static void         GetButtonNameFromBitMask(uint32_t mask, CJString& name);  // "Joy A+B"; "" for 0

private:
    void                Close();
    void                TakeName();                     // the device's name, or "Unknown Joystick"

    uint32_t            m_DeviceIndex;
    float               m_DeadZoneX;
    float               m_ScaleX;
    float               m_DeadZoneY;
    float               m_ScaleY;
    float               m_X;
    float               m_Y;
    float               m_Axis2;
    float               m_Axis3;
    uint32_t            m_State;
    CJString            m_Name;
    uint32_t            m_EnabledBits;                  // bits seen released since the connection
    float               m_ReferenceX;                   // where the stick stood at its last real move
    float               m_ReferenceY;
    uint32_t            m_LastActivity;                 // tick of that move; 0 before the first poll
    bool                m_PointerWasDriven;             // the stick placed the pointer at the last call
    float               m_LastDirectionX;
    float               m_LastDirectionY;
    int32_t             m_PointerAtReleaseX;
    int32_t             m_PointerAtReleaseY;
    bool                m_PointerDriven;                // the pointer is still where the stick left it
    uint32_t            m_PreviousRawState;
    uint32_t            m_RepeatTimers[32];             // per bit, tick of the next repeat; 0 none
    bool                m_Connected;
    CJoyStickHandle*    m_pDevice;

    static uint32_t     sm_OpenDevices;
};
