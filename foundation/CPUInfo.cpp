#include "foundation/CPUInfo.h"

#include "foundation/JString.h"

#include <SDL.h>

CCPUInfo* CCPUInfo::Instance() {
    static CCPUInfo s_Info;
    return &s_Info;
}

CJString CCPUInfo::GetVendorName() const { return CJString("Unknown"); }

CJString CCPUInfo::GetModelName() const { return CJString("Unknown"); }

bool CCPUInfo::HasSSESupport() const { return SDL_HasSSE() != 0; }

bool CCPUInfo::HasSSE2Support() const { return SDL_HasSSE2() != 0; }

bool CCPUInfo::Has3DNOWSupport() const { return SDL_Has3DNow() != 0; }

bool CCPUInfo::HasAltivecSupport() const { return SDL_HasAltiVec() != 0; }
