/*
 * The constructor installs the object with SetJoyStickDevices and keeps the devices it replaces,
 * which the destructor puts back, so two of these must end in the reverse order of their creation.
 * The handles Open gives out are addresses of entries in m_Devices, turned back by Get, so every
 * handle-taking call reads or changes that device's fields directly. Plug changes only m_Plugged,
 * while GetCount, GetName and Open go by m_Listed, which only Rescan copies from m_Plugged.
 */
#pragma once
// Joysticks for tests: up to four devices whose axes, buttons and hat the test
// sets directly. Like SDL 1.2 the list of devices is taken when the devices
// are enumerated, so a device plugged in later is seen only after a rescan.
// Installed for the fixture's lifetime.

#include "framework/JoyStick.h"

class CFakeJoyStickDevices : public CJoyStickDevices {
public:
    // One device's state: the three counts are what the GetNum calls report, and the arrays hold
    // what GetAxis, GetButton and GetHat return, indexed as given.
    struct CDevice {
        const char* m_pName = "Fake Pad";               // null: the device has no name
        int         m_Axes = 2;
        int         m_Buttons = 8;
        int         m_Hats = 1;
        int16_t     m_Axis[4] = {0, 0, 0, 0};
        bool        m_Button[24] = {};
        uint8_t     m_Hat = 0;
        // When false, Open returns null; m_OpenCount is raised by Open and lowered by Close.
        bool        m_CanOpen = true;
        int         m_OpenCount = 0;
    };
    static constexpr unsigned int kMaxDevices = 4;

                // m_Listed starts equal to plugged, so the first devices are listed without a
                // rescan.
                CFakeJoyStickDevices(unsigned int plugged = 1) : m_Plugged(plugged), m_Listed(plugged) {
                    m_pPrevious = SetJoyStickDevices(this);
                }
                ~CFakeJoyStickDevices() override        { SetJoyStickDevices(m_pPrevious); }

    CDevice&    Device(unsigned int index)              { return m_Devices[index]; }
    void        Plug(unsigned int count)                { m_Plugged = count; }   // seen after a rescan
    void        Press(unsigned int index, int button, bool down) { m_Devices[index].m_Button[button] = down; }
    void        SetStick(unsigned int index, int16_t x, int16_t y) {
                    m_Devices[index].m_Axis[0] = x;
                    m_Devices[index].m_Axis[1] = y;
                }
    int         GetRescans() const                      { return m_Rescans; }
    int         GetUpdates() const                      { return m_Updates; }

    unsigned int GetCount() override                    { return m_Listed; }
    // An index past the listed count gives null, even for a device that is plugged but not yet
    // rescanned.
    const char* GetName(unsigned int index) override    { return index < m_Listed ? m_Devices[index].m_pName : nullptr; }
    CJoyStickHandle* Open(unsigned int index) override {
        // For example, with one device listed, Plug(3) then Open(2) gives null until Rescan sets
        // m_Listed to 3.
        if (index >= m_Listed || !m_Devices[index].m_CanOpen)
            return nullptr;
        ++m_Devices[index].m_OpenCount;
        return reinterpret_cast<CJoyStickHandle*>(&m_Devices[index]);
    }
    void        Close(CJoyStickHandle* device) override { --Get(device).m_OpenCount; }
    void        Update() override                       { ++m_Updates; }
    int         GetNumAxes(CJoyStickHandle* device) override    { return Get(device).m_Axes; }
    int         GetNumButtons(CJoyStickHandle* device) override { return Get(device).m_Buttons; }
    int         GetNumHats(CJoyStickHandle* device) override    { return Get(device).m_Hats; }
    int16_t     GetAxis(CJoyStickHandle* device, int axis) override { return Get(device).m_Axis[axis]; }
    bool        GetButton(CJoyStickHandle* device, int button) override { return Get(device).m_Button[button]; }
    // The hat index is ignored: every hat of a device reads the same m_Hat.
    uint8_t     GetHat(CJoyStickHandle* device, int) override   { return Get(device).m_Hat; }
    void        Rescan() override {
                    ++m_Rescans;
                    m_Listed = m_Plugged;
                }

private:
    // Valid only for handles that Open returned.
    static CDevice& Get(CJoyStickHandle* device)        { return *reinterpret_cast<CDevice*>(device); }

    CDevice             m_Devices[kMaxDevices];
    unsigned int        m_Plugged;
    unsigned int        m_Listed;
    int                 m_Rescans = 0;
    int                 m_Updates = 0;
    CJoyStickDevices*   m_pPrevious;
};
