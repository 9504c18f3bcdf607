#pragma once
// The damaged round set of the player's the sessions meet: a file of bytes no
// reader makes sense of, in the preferences folder's "Rounds", and the box the
// program tells of it in, as the in-process session pictured it.

#include <cstdint>
#include <string>

namespace Integration {

constexpr const char kDamagedSetFile[] = "Garbage.BrixelonDR";
constexpr const char kDamagedFileTitle[] = "Damaged File";
constexpr const char kDamagedFileGolden[] = "tests/integration/golden/session-damaged-file.png";

// The same bytes every time: a run of a small generator.
inline std::string GarbageSet() {
    std::string bytes(700, '\0');
    uint32_t state = 0x6A09E667u;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = char(state >> 24);
    }
    return bytes;
}

} // namespace Integration
