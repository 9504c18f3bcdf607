/*
 * Reads joysticks through a replaceable CJoyStickDevices backend, SDL by default, and turns each
 * poll into one 32-bit state word. Going by GetButtonName's numbering, buttons fill bits 0–23, the
 * first hat bits 24–27 and the stick directions bits 28–31. A CJoyStick opens a device by index
 * and counts it in sm_OpenDevices. GetState polls and fills the axis fields, and
 * GetStateWithRepeats adds press edges and auto-repeat on top of it. MoveMouseWithJoystick uses
 * the axes from the last GetState, so a poll must come before it.
 */
#include "framework/JoyStick.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "foundation/LocalizedText.h"
#include "foundation/Platform.h"
#include "framework/Mouse.h"

CTranslatedJString ButtonString("Button", "a joystick button, followed by its number");
CTranslatedJString NoJoystickString("NO JOYSTICK", "the controller choice without a joystick");

// Raised on each successful Connect and lowered only when Close releases a held handle.
uint32_t CJoyStick::sm_OpenDevices = 0;

namespace {

// SDL's joystick subsystem. The engine polls, so SDL's joystick events stay off.
class CSDLJoyStickDevices : public CJoyStickDevices {
public:
    // Every query starts the subsystem first if it is not running, so nothing has to initialise it
    // in advance.
    unsigned int GetCount() override {
        Start();
        return unsigned(SDL_NumJoysticks());
    }
    const char* GetName(unsigned int index) override {
        Start();
        return SDL_JoystickName(int(index));
    }
    CJoyStickHandle* Open(unsigned int index) override {
        Start();
        if (index >= unsigned(SDL_NumJoysticks()))
            return nullptr;
        // The handle is the SDL_Joystick pointer itself; Sdl() turns it back on every call.
        return reinterpret_cast<CJoyStickHandle*>(SDL_JoystickOpen(int(index)));
    }
    void Close(CJoyStickHandle* device) override    { SDL_JoystickClose(Sdl(device)); }
    void Update() override                          { SDL_JoystickUpdate(); }
    int GetNumAxes(CJoyStickHandle* device) override    { return SDL_JoystickNumAxes(Sdl(device)); }
    int GetNumButtons(CJoyStickHandle* device) override { return SDL_JoystickNumButtons(Sdl(device)); }
    int GetNumHats(CJoyStickHandle* device) override    { return SDL_JoystickNumHats(Sdl(device)); }
    int16_t GetAxis(CJoyStickHandle* device, int axis) override { return SDL_JoystickGetAxis(Sdl(device), axis); }
    bool GetButton(CJoyStickHandle* device, int button) override {
        return SDL_JoystickGetButton(Sdl(device), button) != 0;
    }
    uint8_t GetHat(CJoyStickHandle* device, int hat) override { return SDL_JoystickGetHat(Sdl(device), hat); }
    // SDL 1.2 lists the devices only when its joystick subsystem starts.
    void Rescan() override {
        if (SDL_WasInit(SDL_INIT_JOYSTICK))
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        Start();
    }

private:
    static SDL_Joystick* Sdl(CJoyStickHandle* device) { return reinterpret_cast<SDL_Joystick*>(device); }
    static void Start() {
        if (SDL_WasInit(SDL_INIT_JOYSTICK))
            return;
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_JoystickEventState(SDL_IGNORE);
    }
};

CSDLJoyStickDevices s_SDLDevices;
CJoyStickDevices* s_pDevices = &s_SDLDevices;

// lroundf rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t RoundHalfAwayFromZero(float v) { return int32_t(lroundf(v)); }

// Indexed by bit - 28 and bit - 24 in GetButtonName, so the order Left, Right, Up, Down must match
// the bit layout.
const char* const kStickBitNames[] = {"Left", "Right", "Up", "Down"};
const char* const kHatBitNames[] = {"Hat Left", "Hat Right", "Hat Up", "Hat Down"};

} // namespace

CJoyStickDevices* GetJoyStickDevices() { return s_pDevices; }

CJoyStickDevices* SetJoyStickDevices(CJoyStickDevices* devices) {
    CJoyStickDevices* previous = s_pDevices;
    // A null argument restores the SDL backend. The previous backend is returned so that the
    // caller can put it back later.
    s_pDevices = devices ? devices : &s_SDLDevices;
    return previous;
}

unsigned int joyGetNumDevs() { return s_pDevices->GetCount(); }

float sdlAxisToFloat(int16_t raw) {
    // The negative range is one step longer, so each side has its own divisor: -32768 gives -1.0,
    // 32767 gives 1.0 and 0 gives 0.
    return raw < 0 ? float(raw) * (1.0f / 32768.0f) : float(raw) * (1.0f / 32767.0f);
}

CJoyStick::CJoyStick(unsigned int index)
    : m_DeviceIndex(index), m_X(0), m_Y(0), m_Axis2(0.5f), m_Axis3(0.5f), m_State(0), m_EnabledBits(0),
      m_ReferenceX(0), m_ReferenceY(0), m_LastActivity(0), m_PointerWasDriven(false), m_LastDirectionX(0),
      m_LastDirectionY(0), m_PointerAtReleaseX(0), m_PointerAtReleaseY(0), m_PointerDriven(false),
      m_PreviousRawState(0), m_Connected(false), m_pDevice(nullptr) {
    // If Connect fails, the object still works and GetState reports 0 with centred axes.
    SetDeadZone(0.2f, 0.2f);
    Connect(index);
    std::memset(m_RepeatTimers, 0, sizeof(m_RepeatTimers));
}

CJoyStick::~CJoyStick() { Close(); }

// Can be called twice in a row: the count drops only while a handle is held.
void CJoyStick::Close() {
    if (m_pDevice) {
        s_pDevices->Close(m_pDevice);
        --sm_OpenDevices;
    }
    m_pDevice = nullptr;
    m_Connected = false;
}

bool CJoyStick::GetDeviceName(unsigned int index, CJString& name) {
    if (index >= joyGetNumDevs())
        return false;
    const char* sdlName = s_pDevices->GetName(index);
    name = sdlName ? sdlName : "Nameless Joystick";
    return true;
}

bool CJoyStick::Connect(unsigned int index) {
    // Clearing the enabled bits masks every input held at connection until GetState sees it
    // released.
    m_EnabledBits = 0;
    Close();
    if (index >= joyGetNumDevs())
        return false;
    CJoyStickHandle* device = s_pDevices->Open(index);
    if (!device)
        return false;
    ++sm_OpenDevices;
    // The index is stored only on success; Reconnect retries whatever index was last stored.
    m_DeviceIndex = index;
    m_pDevice = device;
    TakeName();
    m_Connected = true;
    return true;
}

// Asked every few seconds: an open device is only asked its name again, so
// that inputs held meanwhile are not taken for inputs held at connection.
bool CJoyStick::Reconnect() {
    if (!m_Connected || !m_pDevice)
        return Connect(m_DeviceIndex);
    TakeName();
    return true;
}

void CJoyStick::TakeName() {
    const char* sdlName = s_pDevices->GetName(m_DeviceIndex);
    m_Name = sdlName ? sdlName : "";
    if (!m_Name.ContainsSomethingOtherThanWhiteSpace())
        m_Name = "Unknown Joystick";
}

void CJoyStick::SetDeadZone(float x, float y) {
    m_DeadZoneX = x;
    // This is the reciprocal of the range left beyond the dead zone: a dead zone of 0.2 gives
    // 1.25.
    m_ScaleX = 1.0f / (1.0f - x);
    m_DeadZoneY = y;
    m_ScaleY = 1.0f / (1.0f - y);
}

uint32_t CJoyStick::GetState() {
    // Reset on every call, so a disconnected stick reports centred axes and no bits.
    m_X = m_Y = 0;
    m_Axis2 = m_Axis3 = 0.5f;
    uint32_t state = 0;
    if (m_Connected && m_pDevice) {
        s_pDevices->Update();
        const int axes = s_pDevices->GetNumAxes(m_pDevice);
        const int buttons = s_pDevices->GetNumButtons(m_pDevice);
        const int hats = s_pDevices->GetNumHats(m_pDevice);
        // Only the first four axes are read. Axes 0 and 1 stay in -1..1, while axes 2 and 3 are
        // mapped to 0..1, with -1 becoming 0 and 1 becoming 1.
        const int usedAxes = axes < 4 ? axes : 4;
        float values[4] = {0, 0, 0, 0};
        for (int axis = 0; axis < usedAxes; ++axis)
            values[axis] = sdlAxisToFloat(s_pDevices->GetAxis(m_pDevice, axis));
        if (usedAxes >= 4)
            m_Axis3 = (values[3] + 1.0f) * 0.5f;
        if (usedAxes >= 3)
            m_Axis2 = (values[2] + 1.0f) * 0.5f;
        if (usedAxes >= 2)
            m_Y = values[1];
        if (usedAxes >= 1)
            m_X = values[0];

        // A stick that rests off centre counts as centred once it has not
        // moved for a while; the first poll dates its last move that far back.
        const uint32_t now = GetSystemTickCount();
        // A zero m_LastActivity marks a stick that has never been polled.
        if (m_LastActivity == 0) {
            m_ReferenceX = m_X;
            m_ReferenceY = m_Y;
            m_LastActivity = now - kIdleTimeout;
        }
        // A move larger than kIdleMovement on either axis becomes the new resting reference and
        // restarts the idle clock.
        if (std::fabs(m_X - m_ReferenceX) > kIdleMovement || std::fabs(m_Y - m_ReferenceY) > kIdleMovement) {
            m_ReferenceX = m_X;
            m_ReferenceY = m_Y;
            m_LastActivity = now;
        }
        // Unsigned subtraction keeps this difference right when the tick counter wraps.
        if (GetSystemTickCount() - m_LastActivity > kIdleTimeout)
            m_X = m_Y = 0;

        if (m_Y < 0) state |= kStickUp;
        if (m_Y > 0) state |= kStickDown;
        if (m_X < 0) state |= kStickLeft;
        if (m_X > 0) state |= kStickRight;

        // Buttons past the 24th are dropped because the bits above 23 belong to the hat and the
        // stick.
        const int usedButtons = buttons < 24 ? buttons : 24;
        for (int button = 0; button < usedButtons; ++button)
            if (s_pDevices->GetButton(m_pDevice, button))
                state |= 1u << button;
        if (hats > 0) {
            // Diagonals count as left or right.
            const uint8_t hat = s_pDevices->GetHat(m_pDevice, 0);
            // Only one hat bit is ever set, checked in the order left, right, up, down: up-left
            // reports left and down-right reports right.
            if (hat & SDL_HAT_LEFT)         state |= kHatLeft;
            else if (hat & SDL_HAT_RIGHT)   state |= kHatRight;
            else if (hat & SDL_HAT_UP)      state |= kHatUp;
            else if (hat & SDL_HAT_DOWN)    state |= kHatDown;
        }
    }
    // An input held while the device connected stays unreported until released once.
    m_EnabledBits |= ~state;
    // A bit becomes enabled once it is seen clear and stays enabled until the next Connect. For
    // example, if button 3 is held at connection, its bit is masked; after one release it reports
    // normally.
    m_State = state & m_EnabledBits;
    return m_State;
}

// Bits in onceMask or repeatMask are reported only on the poll where they go from clear to set,
// while other bits are reported on every poll they are held. A press arms a timer for
// kRepeatDelay, and a held repeat bit then fires again every kRepeatInterval. A zero timer means
// the bit is not armed.
uint32_t CJoyStick::GetStateWithRepeats(uint32_t onceMask, uint32_t repeatMask) {
    const uint32_t current = GetState();
    const uint32_t previous = m_PreviousRawState;
    m_PreviousRawState = current;
    uint32_t result = current & ~((onceMask | repeatMask) & previous);
    const uint32_t now = GetSystemTickCount();
    for (uint32_t bit = 0; bit < 32; ++bit) {
        const uint32_t mask = 1u << bit;
        uint32_t& timer = m_RepeatTimers[bit];
        if (result & mask) {
            timer = now + kRepeatDelay;
        } else if ((current & mask) && (repeatMask & mask) && timer != 0) {
            // Held: the timer runs on until it fires.
            if (now >= timer) {
                timer = now + kRepeatInterval;
                result |= mask;
            }
        } else {
            timer = 0;
        }
    }
    return result;
}

void CJoyStick::MoveMouseWithJoystick(const CPoint* centre, float scale, bool* pointerDriven) {
    CMouse* mouse = CMouse::Instance();
    // Past 0.15 on either axis, the pointer sits at centre plus axis times scale: with m_X at 0.5
    // and a scale of 100 it lands 50 pixels right of centre.
    if (std::fabs(m_X) > 0.15f || std::fabs(m_Y) > 0.15f) {
        m_LastDirectionX = m_X;
        m_LastDirectionY = m_Y;
        mouse->SetPosition(unsigned(centre->x + RoundHalfAwayFromZero(m_X * scale)),
                           unsigned(centre->y + RoundHalfAwayFromZero(m_Y * scale)));
        // Remembered, so that only the user's own move ends the driven state.
        mouse->Read(&m_PointerAtReleaseX, &m_PointerAtReleaseY);
        m_PointerWasDriven = true;
        m_PointerDriven = true;
    } else if (m_PointerWasDriven) {
        // Let go: the pointer settles just outside the centre box in the last direction.
        m_PointerWasDriven = false;
        // The last direction cannot be zero, because it was stored only past the threshold. Scaled
        // to 0.15, it puts the pointer 15 pixels out when the scale is 100.
        CFPoint direction(m_LastDirectionX, m_LastDirectionY);
        direction.Normalize();
        direction *= 0.15f;
        mouse->SetPosition(unsigned(centre->x + RoundHalfAwayFromZero(direction.x * scale)),
                           unsigned(centre->y + RoundHalfAwayFromZero(direction.y * scale)));
        mouse->Read(&m_PointerAtReleaseX, &m_PointerAtReleaseY);
    }
    // The driven state lasts until the pointer is read somewhere other than where this code last
    // put it, which means the user moved it.
    if (m_PointerDriven) {
        int32_t x, y;
        mouse->Read(&x, &y);
        if (x != m_PointerAtReleaseX || y != m_PointerAtReleaseY) {
            m_PointerAtReleaseX = x;
            m_PointerAtReleaseY = y;
            m_PointerDriven = false;
        }
    }
    *pointerDriven = m_PointerDriven;
}

void CJoyStick::GetButtonName(unsigned int bit, CJString& name) {
    // Button bits are numbered from 1 in the name, so bit 0 is "Button 1".
    if (bit >= 28 && bit < 32)
        name = kStickBitNames[bit - 28];
    else if (bit >= 24 && bit < 28)
        name = kHatBitNames[bit - 24];
    else
        name.Format("%s %u", ButtonString.GetCharPtr(), bit + 1);
}

void CJoyStick::GetButtonNameFromBitMask(uint32_t mask, CJString& name) {
    name = "";
    if (mask == 0)
        return;
    // Names are joined with "+" from the lowest bit upward: mask 0x10000001 gives "Joy Button
    // 1+Left". A mask of zero gives an empty name.
    name = "Joy ";
    bool first = true;
    CJString part;
    for (unsigned int bit = 0; bit < 32; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        if (!first)
            name += "+";
        GetButtonName(bit, part);
        name += part;
        first = false;
    }
}
