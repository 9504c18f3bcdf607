#pragma once
// Byte order in one place: loads and stores of 16- and 32-bit values in a
// stated byte order, at any address, and blocks of little-endian samples
// brought into the machine's order. File formats fix their byte order whatever
// the machine's, and their fields seldom lie aligned, so every reader and
// writer goes through these. Written byte by byte: no alignment needed, and
// compilers fold each into one move (plus a byte swap for the big-endian ones).

#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "add the swap to LittleEndianSamplesToMachineOrder");

inline uint16_t LoadLE16(const void* at) {
    const uint8_t* p = static_cast<const uint8_t*>(at);
    return uint16_t(p[0] | (p[1] << 8));
}

inline uint32_t LoadLE32(const void* at) {
    const uint8_t* p = static_cast<const uint8_t*>(at);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline uint16_t LoadBE16(const void* at) {
    const uint8_t* p = static_cast<const uint8_t*>(at);
    return uint16_t((p[0] << 8) | p[1]);
}

inline uint32_t LoadBE32(const void* at) {
    const uint8_t* p = static_cast<const uint8_t*>(at);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline void StoreLE16(void* at, uint32_t value) {               // the low 16 bits
    uint8_t* p = static_cast<uint8_t*>(at);
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

inline void StoreLE32(void* at, uint32_t value) {
    uint8_t* p = static_cast<uint8_t*>(at);
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

inline void StoreBE16(void* at, uint32_t value) {               // the low 16 bits
    uint8_t* p = static_cast<uint8_t*>(at);
    p[0] = uint8_t(value >> 8);
    p[1] = uint8_t(value);
}

inline void StoreBE32(void* at, uint32_t value) {
    uint8_t* p = static_cast<uint8_t*>(at);
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

// Little-endian 16-bit samples in place into the machine's order: nothing to do
// on this little-endian machine.
inline void LittleEndianSamplesToMachineOrder(void* /*samples*/, uint32_t /*count*/) {}
