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

// SDL 1.2 predates AVX2; the compiler's own probe also checks that the system saves the wide registers.
bool CCPUInfo::HasAVX2Support() const {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

bool CCPUInfo::Has3DNOWSupport() const { return SDL_Has3DNow() != 0; }

bool CCPUInfo::HasAltivecSupport() const { return SDL_HasAltiVec() != 0; }
