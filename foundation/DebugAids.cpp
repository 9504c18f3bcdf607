#include "foundation/DebugAids.h"

#include "foundation/Platform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

char KStringBuffer[64];

struct CKStringRow {
    float       m_Below;                    // the row applies to counts below this
    float       m_Scale;                    // reciprocal of the unit
    bool        m_Fraction;                 // one decimal place, else the whole number
    const char* m_Unit;
};

const float kKilo = 1024.0f;
const float kMega = 1048576.0f;
const float kGiga = 1073741824.0f;
const float kTera = 1099511627776.0f;

// The first row whose limit lies above the count decides; past the last, whole terabytes.
const CKStringRow kKStringRows[] = {
    { kKilo,         1.0f,                 false, "bytes" },
    { 99.0f * kKilo, 1.0f / kKilo,         true,  "KB" },
    { kMega,         1.0f / kKilo,         false, "KB" },
    { 99.0f * kMega, 1.0f / kMega,         true,  "MB" },
    { kGiga,         1.0f / kMega,         false, "MB" },
    { 99.0f * kGiga, 1.0f / kGiga,         true,  "GB" },
    { kTera,         1.0f / kGiga,         false, "GB" },
    { 99.0f * kTera, 1.0f / kTera,         true,  "TB" },
};

} // namespace

const char* KString(float bytes) {
    for (const CKStringRow& row : kKStringRows) {
        if (!(bytes < row.m_Below))
            continue;
        const float value = bytes * row.m_Scale;
        if (row.m_Fraction)
            snprintf(KStringBuffer, sizeof(KStringBuffer), "%.1f %s", value, row.m_Unit);
        else
            snprintf(KStringBuffer, sizeof(KStringBuffer), "%d %s", int(value), row.m_Unit);
        return KStringBuffer;
    }
    // Whole terabytes may pass the range of an int; the truncated value is printed as it is.
    snprintf(KStringBuffer, sizeof(KStringBuffer), "%.0f TB", std::trunc(double(bytes * (1.0f / kTera))));
    return KStringBuffer;
}

void DebugOutputBufferContentsAsHex(char* out, const unsigned char* data, unsigned int count) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (unsigned int i = 0; i < count; ++i) {
        out[2 * i] = kDigits[data[i] >> 4];
        out[2 * i + 1] = kDigits[data[i] & 15];
    }
    out[2 * count] = 0;
}

void DebugOutputBufferContentsAsASCII(char* out, const unsigned char* data, unsigned int count) {
    for (unsigned int i = 0; i < count; ++i)
        out[i] = data[i] >= 32 && data[i] <= 127 ? char(data[i]) : '?';
    out[count] = 0;
}

void* AllocMemoryCheck(int size) {
    // A negative size would reach malloc as a request of almost the whole address space.
    void* memory = size >= 0 ? malloc(size_t(size)) : nullptr;
    if (!memory)
        FatalError("NO MEM", "Out of memory... exiting.");
    return memory;
}

CMemAccount::~CMemAccount() {
    // The pools are not released here: static objects destroyed later still free into them.
}

CMemAccount MemAccount;

bool DebugWasInited = false;
bool DebugIsInited = false;

void DebugInit() {
    if (DebugWasInited)
        return;
    DebugWasInited = true;
    DebugIsInited = true;
}

void DebugDestroy() {
    if (DebugIsInited)
        DebugIsInited = false;
}

void JLog(const char*, ...) {}

void DebugPrintMemStats() {}
