#include "foundation/Rand.h"

#include "foundation/Platform.h"

#include <cmath>

CRand LocalRand;
CRand NetRand;

// Entry i is i + 1, and the last wraps to 0: the indices advance without a branch.
const uint32_t CRand::R250IncrementTable[kTableSize] = {
      1,   2,   3,   4,   5,   6,   7,   8,   9,  10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,
     21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,
     41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,
     61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,
     81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99, 100,
    101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
    121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140,
    141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160,
    161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180,
    181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200,
    201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220,
    221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240,
    241, 242, 243, 244, 245, 246, 247, 248, 249,   0,
};

// Constant data rather than filled by each constructor, so MakeMask is right
// even in a static initialiser that runs before any generator is made.
const uint32_t CRand::BitSetTable[256] = {
    0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

namespace {

// The millisecond tick; only its low 32 bits make the seed.
uint32_t TickSeed() { return uint32_t(GetPerformanceCounter() / 1000); }

} // namespace

CRand::CRand() { RandomizeSeed(); }

void CRand::RandomizeSeed() { Seed(TickSeed()); }

uint32_t CRand::StandardRand() {
    const uint64_t next = uint64_t(m_SeedingState) * 1103515245u + 12345u;
    m_SeedingState = uint32_t(next);
    return uint32_t(next >> 16);
}

void CRand::Seed(uint32_t seed) {
    m_SeedingState = seed;
    m_Seed = seed;
    m_DrawCount = 0;
    m_FirstIndex = 0;
    m_SecondIndex = 103;
    for (int i = kTableSize - 1; i >= 0; --i)
        m_Table[i] = StandardRand();
    // A diagonal of set bits with zeros above makes 32 of the words linearly
    // independent, so the register cannot fall into a short cycle.
    for (uint32_t j = 0; j < 32; ++j) {
        uint32_t& word = m_Table[3 + 7 * j];
        word = (word & (0xFFFFFFFFu >> j)) | (0x80000000u >> j);
    }
}

void CRand::Seed(const CRand* other) {
    m_Seed = other->m_Seed;
    m_SeedingState = other->m_SeedingState;
    m_FirstIndex = other->m_FirstIndex;
    m_SecondIndex = other->m_SecondIndex;
    for (uint32_t i = 0; i < kTableSize; ++i)
        m_Table[i] = other->m_Table[i];
    m_DrawCount = 0;
}

uint32_t CRand::Next() {
    const uint32_t v = m_Table[m_FirstIndex] ^ m_Table[m_SecondIndex];
    m_Table[m_FirstIndex] = v;
    m_FirstIndex = R250IncrementTable[m_FirstIndex];
    m_SecondIndex = R250IncrementTable[m_SecondIndex];
    ++m_DrawCount;
    return v;
}

uint32_t CRand::Rand(uint32_t n) {
    if (n == 0)
        return 0;
    return Next() % n;
}

int32_t CRand::Rand(int32_t lo, int32_t hi) {
    const uint32_t span = uint32_t(hi) - uint32_t(lo) + 1;
    const uint32_t offset = span == 0 ? Next() : Rand(span);
    return int32_t(uint32_t(lo) + offset);
}

float CRand::Rand(float lo, float hi) {
    const float scaled = float(Next()) * (hi - lo);
    return fmaf(scaled, 0x1p-32f, lo);
}

uint32_t CRand::MakeMask(uint32_t n) {
    uint32_t bits;
    if (n >> 24)
        bits = BitSetTable[n >> 24] + 24;
    else if (n >> 16)
        bits = BitSetTable[n >> 16] + 16;
    else if (n >> 8)
        bits = BitSetTable[n >> 8] + 8;
    else
        bits = BitSetTable[n];
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

// No value is below 0: answer 0 without drawing rather than loop for ever.
uint32_t CRand::RandMask(uint32_t n, uint32_t mask) {
    if (n == 0)
        return 0;
    uint32_t v;
    do
        v = Next() & mask;
    while (v >= n);
    return v;
}

float CRand::CenterDenseRand(float lo, float hi) {
    const float r = Rand(-1.0f, 1.0f);
    const float s = r < 0.0f ? -(r * r) : r * r;
    return (lo + hi) * 0.5f + (hi - lo) * 0.5f * s;
}

float CRand::CenterScarceRand(float lo, float hi) {
    const float r = Rand(-1.0f, 1.0f);
    const float s = r >= 0.0f ? 1.0f - r * r : r * r - 1.0f;
    return (lo + hi) * 0.5f + (hi - lo) * 0.5f * s;
}

bool CRand::FlipWeightedCoin(float p) {
    const uint32_t k = Rand(65535u);
    // A negative, oversized or NaN chance would make the conversion to unsigned
    // undefined: clamp to 0 to 65535 first (never, always).
    const float t = p * 65535.0f;
    const uint32_t threshold = !(t > 0.0f) ? 0u : t >= 65535.0f ? 65535u : uint32_t(t);
    return k < threshold;
}

bool CRand::FlipWeightedCoin(float p, float n, float) {
    return FlipWeightedCoin(1.0f - std::pow(1.0f - p, n));
}

void CRand::SaveState(uint32_t* record) const {
    record[0] = m_DrawCount;
    record[1] = m_Seed;
    record[2] = m_FirstIndex;
    record[3] = m_SecondIndex;
    for (uint32_t i = 0; i < kTableSize; ++i)
        record[4 + i] = m_Table[i];
}

// An index outside the table would make every later draw read and write
// beyond it: such a record is refused and the generator left as it was.
bool CRand::LoadState(const uint32_t* record) {
    if (record[2] >= kTableSize || record[3] >= kTableSize)
        return false;
    m_DrawCount = record[0];
    m_Seed = record[1];
    m_FirstIndex = record[2];
    m_SecondIndex = record[3];
    for (uint32_t i = 0; i < kTableSize; ++i)
        m_Table[i] = record[4 + i];
    return true;
}

CRand& CRand::GetLocalRand() {
    static CRand s_Rand;
    return s_Rand;
}
