#pragma once
// Byte order in one place. Data formats that fix little-endian (wave files,
// the decoders' PCM output, zip headers) are read through these loads, and
// blocks of little-endian samples are brought into the machine's order here.
// The machine is little-endian, so the conversions are no-ops the compiler drops.

#include <cstdint>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "add the swaps to the conversions below");

inline uint16_t LoadLittleEndian16(const void* p) {
    uint16_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

inline uint32_t LoadLittleEndian32(const void* p) {
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

// Little-endian 16-bit samples in place into the machine's order.
inline void LittleEndianSamplesToMachineOrder(void* /*samples*/, uint32_t /*count*/) {}
