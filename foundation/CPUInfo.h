#pragma once
// What the processor offers. The MMX routines are not built on this platform,
// so HasMMXSupport always answers false; the rest is asked of SDL.

class CJString;

class CCPUInfo {
public:
    static CCPUInfo* Instance();                        // made on first use

    CJString    GetVendorName() const;                  // "Unknown"
    CJString    GetModelName() const;                   // "Unknown"
    int         GetFamily() const       { return 0; }
    int         GetModel() const        { return 0; }
    int         GetStepping() const     { return 0; }
    int         GetType() const         { return 8; }   // this platform's processor-type code
    bool        HasMMXSupport() const   { return false; }
    bool        HasSSESupport() const;
    bool        HasSSE2Support() const;
    bool        HasAVX2Support() const;                 // asked of the processor itself
    bool        Has3DNOWSupport() const;
    bool        HasAltivecSupport() const;

private:
                CCPUInfo() {}
};
