/*
 * Checks the byte-order helpers against a table of 16- and 32-bit values, each paired with the
 * bytes it must occupy in memory for little- or big-endian order. Two small dispatchers pick the
 * load or store function from a case's size and order. This lets one loop drive every case through
 * the same store, compare and load steps.
 */
#include "foundation/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each value at an odd address inside a guarded buffer: the store writes
// exactly its bytes, in the stated order, and the load gives the value back.
struct SByteOrderCase {
    const char* name;
    uint32_t    value;
    uint32_t    size;                                   // 2 or 4
    bool        bigEndian;
    uint8_t     bytes[4];                               // as they lie in memory
};

const SByteOrderCase kCases[] = {
    { "LE16",             0x1234,     2, false, { 0x34, 0x12 } },
    { "LE16HighBitSet",   0xFF80,     2, false, { 0x80, 0xFF } },
    { "BE16",             0x1234,     2, true,  { 0x12, 0x34 } },
    { "BE16HighBitSet",   0x80FF,     2, true,  { 0x80, 0xFF } },
    { "LE32",             0x12345678, 4, false, { 0x78, 0x56, 0x34, 0x12 } },
    { "LE32AllHighBits",  0x89ABCDEF, 4, false, { 0xEF, 0xCD, 0xAB, 0x89 } },
    { "BE32",             0x12345678, 4, true,  { 0x12, 0x34, 0x56, 0x78 } },
    { "BE32AllHighBits",  0x89ABCDEF, 4, true,  { 0x89, 0xAB, 0xCD, 0xEF } },
};

// Picks the loader by size first. Any size other than 2 falls to the 32-bit pair, so the table
// must hold only 2 or 4.
uint32_t Load(const SByteOrderCase& c, const void* at) {
    if (c.size == 2)
        return c.bigEndian ? LoadBE16(at) : LoadLE16(at);
    return c.bigEndian ? LoadBE32(at) : LoadLE32(at);
}

void Store(const SByteOrderCase& c, void* at, uint32_t value) {
    if (c.size == 2)
        c.bigEndian ? StoreBE16(at, value) : StoreLE16(at, value);
    else
        c.bigEndian ? StoreBE32(at, value) : StoreLE32(at, value);
}

TEST(ByteOrder, StoresAndLoadsEachOrderAtUnalignedAddresses) {
    for (const SByteOrderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        uint8_t buffer[8];
        // The 0xAA fill acts as a guard: a store that spills a byte before or after the value
        // leaves a changed byte at index 0 or at 1 + size.
        memset(buffer, 0xAA, sizeof(buffer));
        Store(c, buffer + 1, c.value);
        EXPECT_EQ(buffer[0], 0xAA);
        EXPECT_EQ(memcmp(buffer + 1, c.bytes, c.size), 0);
        EXPECT_EQ(buffer[1 + c.size], 0xAA);
        // Loading from the table's own bytes checks the load apart from the store, so a load and a
        // store that were wrong in the same way cannot pass together.
        EXPECT_EQ(Load(c, c.bytes), c.value);
        EXPECT_EQ(Load(c, buffer + 1), c.value);
    }
}

TEST(ByteOrder, SixteenBitStoresKeepOnlyTheLowHalf) {
    uint8_t le[2], be[2];
    // 0xABCD1234 has bits set in its upper half, and a 16-bit store must drop them and write only
    // 0x1234.
    StoreLE16(le, 0xABCD1234);
    StoreBE16(be, 0xABCD1234);
    EXPECT_EQ(LoadLE16(le), 0x1234);
    EXPECT_EQ(LoadBE16(be), 0x1234);
}

} // namespace
