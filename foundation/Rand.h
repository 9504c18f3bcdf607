#pragma once
// CRand: the system's random-number generator, an R250 shift register (each
// value is the exclusive or of the values 250 and 147 places back) filled by a
// linear congruential generator. NetRand serves the playfield and everything
// that must replay alike; LocalRand serves ambient effects. Main thread only.

#include <cstdint>

class CRand {
public:
    enum { kTableSize = 250, kStateWords = 254 };       // a state record is 254 words

                CRand();                                // seeded from the millisecond tick
    void        Seed(uint32_t seed);                    // draw count back to 0
    void        Seed(const CRand* other);               // the other's sequence from here; draw count 0
    void        RandomizeSeed();                        // seeds from the millisecond tick
    uint32_t    StandardRand();                         // next value of the seeding generator

    uint32_t    Rand(uint32_t n);                       // 0 to n - 1; 0 without drawing for n = 0
    int32_t     Rand(int32_t lo, int32_t hi);           // lo to hi inclusive, modulo 2^32
    float       Rand(float lo, float hi);               // lo to hi; hi only by rounding
    static uint32_t MakeMask(uint32_t n);               // 2^bitlength(n) - 1
    uint32_t    RandMask(uint32_t n, uint32_t mask);    // draws until (v & mask) < n; 0 for n = 0
    float       CenterDenseRand(float lo, float hi);    // denser near the middle
    float       CenterScarceRand(float lo, float hi);   // scarcer near the middle
    bool        FlipWeightedCoin(float p);              // true with probability about p
    bool        FlipWeightedCoin(float p, float n, float);  // p happening at least once in n tries
    uint32_t    GetSync() const                         { return m_DrawCount; }

    // The state record: draw count, seed, first index, second index, then the
    // table from position 0 up. The seeding state is not part of it.
    void        SaveState(uint32_t* record) const;      // writes kStateWords words
    bool        LoadState(const uint32_t* record);      // false, unchanged, for an index out of range

    static CRand& GetLocalRand();                       // the flocking generator, made on first use

    static const uint32_t R250IncrementTable[kTableSize];  // (i + 1) mod 250
    static const uint32_t BitSetTable[256];             // bits needed to write i

private:
    uint32_t    Next();                                 // the raw step every draw shares

    uint32_t    m_DrawCount;
    uint32_t    m_Seed;
    uint32_t    m_SeedingState;
    uint32_t    m_FirstIndex;
    uint32_t    m_SecondIndex;
    uint32_t    m_Table[kTableSize];
};

extern CRand LocalRand;     // ambient effects, file lists, image positions
extern CRand NetRand;       // the playfield, its objects and the rounds' shuffle
