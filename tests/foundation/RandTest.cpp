/*
 * Checks CRand draw for draw against ReferenceR250, a separate R250 generator with its own LCG
 * seeding. The tests cover seeding layout, the raw sequence, state save and load, integer, range,
 * float, weighted and masked draws, and the shared instances. The SaveState record is read as word
 * 0 the draw count, word 1 the seed, words 2 and 3 the two table indices, and from word 4 the 250
 * table words. Most tests seed both generators alike and advance the reference once per expected
 * draw, so GetSync also confirms each call consumed exactly that many draws.
 */
#include "foundation/Rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// A plain R250 written from its definition, with its own seeding generator,
// indices kept by modulo: the sequence CRand must reproduce.
struct ReferenceR250 {
    // Seeding LCG state, which keeps only the low 32 bits of each product.
    uint32_t lcg = 0;
    uint32_t table[250] = {};
    // The two table indices start 103 apart.
    int first = 0;
    int second = 103;

    explicit ReferenceR250(uint32_t seed) {
        lcg = seed;
        // Fills the table back to front, so the first LCG value lands in word 249.
        for (int k = 0; k < 250; ++k)
            table[249 - k] = NextLcg();
        for (int j = 0; j < 32; ++j) {
            // The 64-bit shift is needed because j=0 would shift by 32. For j=31 the mask is 1, so
            // word 220 becomes exactly 1.
            const uint32_t clearAbove = uint32_t((uint64_t(1) << (32 - j)) - 1);
            table[3 + 7 * j] = (table[3 + 7 * j] & clearAbove) | uint32_t(uint64_t(1) << (31 - j));
        }
    }
    // Returns bits 16 to 47 of the 64-bit product while storing the low 32 bits as the next state.
    uint32_t NextLcg() {
        const uint64_t full = uint64_t(lcg) * 1103515245ull + 12345ull;
        lcg = uint32_t(full & 0xFFFFFFFFull);
        return uint32_t((full >> 16) & 0xFFFFFFFFull);
    }
    uint32_t Next() {
        // The new value replaces the word at first, and both indices advance modulo 250.
        const uint32_t v = table[first] ^ table[second];
        table[first] = v;
        first = (first + 1) % 250;
        second = (second + 1) % 250;
        return v;
    }
};

// The raw value: a range spanning all 2^32 values adds it to lo unchanged.
uint32_t Raw(CRand& r) { return uint32_t(r.Rand(int32_t(0), int32_t(-1))); }

// Copies the whole state into kStateWords words through SaveState.
std::vector<uint32_t> Record(const CRand& r) {
    std::vector<uint32_t> v(CRand::kStateWords);
    r.SaveState(v.data());
    return v;
}

// Includes zero and both extremes of the top bit.
const uint32_t kSeeds[] = {0u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu};

// ---------------------------------------------------------------- seeding and the raw sequence

TEST(Rand, SeedingGeneratorIsTheClassicLinearCongruence) {
    CRand r;
    r.Seed(1u);
    // The first value goes to the top word, which the diagonal leaves alone:
    // (1 * 1103515245 + 12345) >> 16.
    EXPECT_EQ(Record(r)[4 + 249], 16838u);
    // After Seed, StandardRand continues the seeding LCG from where the 250 table values left it.
    ReferenceR250 ref(1u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(r.StandardRand(), ref.NextLcg());
    // Bits 16 to 47 of the 64-bit product, not of the 32-bit state.
    r.Seed(0xFFFFFFFFu);
    ReferenceR250 high(0xFFFFFFFFu);
    EXPECT_EQ(r.StandardRand(), high.NextLcg());
    // A top word above 16 bits shows the high product bits are used, not just the state shifted
    // down.
    EXPECT_GT(Record(r)[4 + 249], 0xFFFFu);
}

TEST(Rand, SequencesMatchTheReferenceForEverySeed) {
    for (uint32_t seed : kSeeds) {
        CRand r;
        r.Seed(seed);
        ReferenceR250 ref(seed);
        for (int i = 0; i < 2000; ++i) {
            const uint32_t want = ref.Next();
            ASSERT_EQ(Raw(r), want) << "seed " << seed << " draw " << i;
        }
        EXPECT_EQ(r.GetSync(), 2000u);
    }
}

TEST(Rand, SeedingLaysOutTheTableAndTheFirstValueIsWords0And103) {
    CRand r;
    r.Seed(777u);
    const std::vector<uint32_t> rec = Record(r);
    ReferenceR250 ref(777u);
    EXPECT_EQ(rec[0], 0u);          // draw count
    EXPECT_EQ(rec[1], 777u);        // the kept seed
    // Indices start at 0 and 103.
    EXPECT_EQ(rec[2], 0u);
    EXPECT_EQ(rec[3], 103u);
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(rec[4 + i], ref.table[i]) << i;
    // The diagonal: word 3 + 7j has bit 31 - j set and every bit above it clear.
    for (int j = 0; j < 32; ++j) {
        const uint32_t word = rec[4 + 3 + 7 * j];
        EXPECT_EQ(word >> (31 - j), 1u) << j;
    }
    // The first draw is words 0 and 103 XORed, and the count becomes 1.
    EXPECT_EQ(Raw(r), rec[4 + 0] ^ rec[4 + 103]);
    EXPECT_EQ(r.GetSync(), 1u);
}

TEST(Rand, SameSeedOrCopiedStateGivesTheSameSequence) {
    CRand a, b;
    a.Seed(99u);
    b.Seed(99u);
    for (int i = 0; i < 300; ++i)
        Raw(a), Raw(b);
    CRand c;
    // Seeding from another generator copies its state, but the draw count starts again at 0.
    c.Seed(&a);
    EXPECT_EQ(c.GetSync(), 0u);
    for (int i = 0; i < 600; ++i) {
        const uint32_t v = Raw(a);
        ASSERT_EQ(Raw(b), v);
        ASSERT_EQ(Raw(c), v);
    }
    // The copy takes the seeding state too.
    EXPECT_EQ(c.StandardRand(), a.StandardRand());
}

TEST(Rand, StateRecordRestoresTheSequenceAndRefusesBadIndices) {
    CRand a;
    a.Seed(31337u);
    for (int i = 0; i < 123; ++i)
        Raw(a);
    const std::vector<uint32_t> rec = Record(a);
    EXPECT_EQ(rec[0], 123u);
    // After 123 draws the indices are 123 and 103+123=226; word 2 equals the count only while it
    // is under 250.
    EXPECT_EQ(rec[2], 123u);
    EXPECT_EQ(rec[3], 226u);

    CRand b;
    // Seeded differently first, so the match shows that LoadState replaces everything.
    b.Seed(1u);
    ASSERT_TRUE(b.LoadState(rec.data()));
    EXPECT_EQ(b.GetSync(), 123u);
    EXPECT_EQ(Record(b), rec);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(Raw(b), Raw(a));

    for (int word : {2, 3}) {
        CRand c;
        c.Seed(5u);
        const std::vector<uint32_t> before = Record(c);
        std::vector<uint32_t> bad = rec;
        // An index of 250 is out of range: LoadState returns false and leaves the state unchanged.
        bad[word] = 250;
        EXPECT_FALSE(c.LoadState(bad.data()));
        EXPECT_EQ(Record(c), before);
    }
}

// ---------------------------------------------------------------- draws

TEST(Rand, IntegerDrawsAreTheRawValueReduced) {
    CRand r;
    r.Seed(4242u);
    ReferenceR250 ref(4242u);
    // Rand(n) is the raw value modulo n; the moduli include 1, which always gives 0, and values
    // above 2^31.
    const uint32_t moduli[] = {1u, 2u, 7u, 100u, 65535u, 0x80000001u, 0xFFFFFFFFu};
    for (int i = 0; i < 700; ++i) {
        const uint32_t n = moduli[i % 7];
        ASSERT_EQ(r.Rand(n), ref.Next() % n);
    }
    const uint32_t count = r.GetSync();
    // Rand(0) consumes no draw, so the next raw value still matches the reference.
    EXPECT_EQ(r.Rand(0u), 0u);      // no draw
    EXPECT_EQ(r.GetSync(), count);
    EXPECT_EQ(Raw(r), ref.Next());
}

TEST(Rand, IntegerRangesAreInclusiveAndWrapModulo32Bits) {
    CRand r;
    r.Seed(8u);
    ReferenceR250 ref(8u);
    for (int i = 0; i < 50; ++i) {
        // A one-value range still consumes a draw, so the reference advances too.
        ASSERT_EQ(r.Rand(int32_t(5), int32_t(5)), 5);
        ref.Next();
    }
    EXPECT_EQ(r.GetSync(), 50u);

    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = r.Rand(int32_t(-3), int32_t(3));
        // lo plus raw modulo the inclusive width: -3 + raw % 7.
        ASSERT_EQ(v, -3 + int32_t(ref.Next() % 7u));
        sawLo |= v == -3;
        sawHi |= v == 3;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);

    // hi = lo - 1 spans all 2^32 values: lo plus the raw value.
    for (int32_t lo : {int32_t(10), INT32_MIN, int32_t(-1)}) {
        const uint32_t raw = ref.Next();
        EXPECT_EQ(r.Rand(lo, int32_t(uint32_t(lo) - 1)), int32_t(uint32_t(lo) + raw));
    }
    // The widest signed range that does not wrap.
    const uint32_t raw = ref.Next();
    // The width here is 2^32-1, so the reduction is modulo 0xFFFFFFFF.
    EXPECT_EQ(r.Rand(INT32_MIN + 1, INT32_MAX), int32_t(uint32_t(INT32_MIN + 1) + raw % 0xFFFFFFFFu));
}

// The raw value is converted to float and scaled by the range, then multiplied by 2^-32 and added
// to lo in one fused step. ASSERT_EQ demands these bits exactly.
float ReferenceFloat(uint32_t v, float lo, float hi) {
    const float f = float(v) * (hi - lo);
    return std::fma(f, 1.0f / 4294967296.0f, lo);
}

TEST(Rand, FloatRangeScalesTheRawValue) {
    CRand r;
    r.Seed(2024u);
    ReferenceR250 ref(2024u);
    for (int i = 0; i < 1000; ++i) {
        const float v = r.Rand(-2.5f, 7.0f);
        ASSERT_EQ(v, ReferenceFloat(ref.Next(), -2.5f, 7.0f));
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 7.0f);
    }
}

// A generator whose next raw value is v, set up through a state record.
CRand WithNextRaw(uint32_t v) {
    CRand r;
    r.Seed(1u);
    std::vector<uint32_t> rec = Record(r);
    // Indices reset to 0 and 103 with word 103 zeroed, so the first XOR yields v itself.
    rec[2] = 0;
    rec[3] = 103;
    rec[4 + 0] = v;
    rec[4 + 103] = 0;
    EXPECT_TRUE(r.LoadState(rec.data()));
    return r;
}

TEST(Rand, FloatRangeReachesHiOnlyByRounding) {
    const struct { uint32_t raw; float want; } cases[] = {
        {0u, 0.0f},                         // lo exactly
        {0x80000000u, 0.5f},
        {0xFFFFFF7Fu, 1.0f - 0x1p-24f},     // rounds down to 2^32 - 256 in single precision
        {0xFFFFFF80u, 1.0f},                // ties to even: 2^32, so hi
        {0xFFFFFFFFu, 1.0f},
    };
    for (const auto& c : cases) {
        CRand r = WithNextRaw(c.raw);
        EXPECT_EQ(r.Rand(0.0f, 1.0f), c.want) << c.raw;
        CRand s = WithNextRaw(c.raw);
        // For a non-unit range the result is checked only against the formula.
        EXPECT_EQ(s.Rand(1.0f, 3.0f), ReferenceFloat(c.raw, 1.0f, 3.0f)) << c.raw;
    }
}

TEST(Rand, CenterWeightedDrawsFollowTheSquaredOffset) {
    CRand r;
    r.Seed(55u);
    ReferenceR250 ref(55u);
    int denseMiddle = 0, scarceMiddle = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const float rd = ReferenceFloat(ref.Next(), -1.0f, 1.0f);
        // Dense squares a uniform [-1,1] draw and keeps its sign, pulling toward the center.
        // Scarce uses 1 minus the square, signed, pushing toward the edges. Each call takes one
        // raw draw, hence 2n.
        const float sd = rd < 0.0f ? -(rd * rd) : rd * rd;
        const float dense = r.CenterDenseRand(10.0f, 20.0f);
        ASSERT_EQ(dense, 15.0f + 5.0f * sd);
        const float rs = ReferenceFloat(ref.Next(), -1.0f, 1.0f);
        const float ss = rs >= 0.0f ? 1.0f - rs * rs : rs * rs - 1.0f;
        const float scarce = r.CenterScarceRand(10.0f, 20.0f);
        ASSERT_EQ(scarce, 15.0f + 5.0f * ss);
        ASSERT_GE(dense, 10.0f);
        ASSERT_LE(dense, 20.0f);
        ASSERT_GE(scarce, 10.0f);
        ASSERT_LE(scarce, 20.0f);
        denseMiddle += std::fabs(dense - 15.0f) < 2.5f;
        scarceMiddle += std::fabs(scarce - 15.0f) < 2.5f;
    }
    // The middle half of the range holds about 71% of dense draws and 29% of scarce ones.
    EXPECT_GT(denseMiddle, n * 65 / 100);
    EXPECT_LT(scarceMiddle, n * 35 / 100);
    EXPECT_EQ(r.GetSync(), uint32_t(2 * n));
}

TEST(Rand, WeightedCoins) {
    CRand r;
    r.Seed(9u);
    ReferenceR250 ref(9u);
    const struct { float p; int minTrue, maxTrue; } cases[] = {
        {0.0f, 0, 0},
        {1.0f, 10000, 10000},
        {0.25f, 2300, 2700},
        {1.5f, 10000, 10000},
        {-0.5f, 0, 0},              // a negative chance clamps to never
        {-1e30f, 0, 0},
        {1e30f, 10000, 10000},      // an oversized one to always
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const auto& c : cases) {
        int heads = 0;
        for (int i = 0; i < 10000; ++i) {
            const bool h = r.FlipWeightedCoin(c.p);
            const float t = c.p * 65535.0f;
            // The threshold is p times 65535, clamped to [0, 65535]. NaN fails t > 0 and gives 0.
            // For p=0.25, t=16383.75 gives 16383, and heads is raw % 65535 below it.
            const uint32_t threshold = !(t > 0.0f) ? 0u : t >= 65535.0f ? 65535u : uint32_t(t);
            ASSERT_EQ(h, ref.Next() % 65535u < threshold) << c.p;
            heads += h;
        }
        EXPECT_GE(heads, c.minTrue) << c.p;
        EXPECT_LE(heads, c.maxTrue) << c.p;
    }
    // 8 cases of 10000 flips, one draw each, even when the chance is 0 or 1.
    EXPECT_EQ(r.GetSync(), 80000u);
}

TEST(Rand, RepeatedTriesCoinIsAtLeastOnceInNTries) {
    // 0.5 over two tries is 0.75; the third argument is ignored.
    CRand a, b;
    a.Seed(17u);
    b.Seed(17u);
    int heads = 0;
    for (int i = 0; i < 8000; ++i) {
        const bool h = a.FlipWeightedCoin(0.5f, 2.0f, 123.0f);
        // a and b stay aligned, so the repeated-tries flip consumes one draw just like the single
        // flip.
        ASSERT_EQ(h, b.FlipWeightedCoin(1.0f - std::pow(0.5f, 2.0f)));
        heads += h;
    }
    EXPECT_GT(heads, 5700);
    EXPECT_LT(heads, 6300);
    EXPECT_FALSE(a.FlipWeightedCoin(0.0f, 100.0f, 0.0f));
    EXPECT_TRUE(a.FlipWeightedCoin(1.0f, 1.0f, 0.0f));
}

TEST(Rand, MakeMaskIsTheBitLengthMask) {
    // MakeMask sets every bit up to the highest set bit of n, and gives 0 for 0: 256 gives 511.
    const struct { uint32_t n, mask; } cases[] = {
        {0u, 0u}, {1u, 1u}, {2u, 3u}, {3u, 3u}, {255u, 255u}, {256u, 511u},
        {0x10000u, 0x1FFFFu}, {0x00FFFFFFu, 0x00FFFFFFu}, {0x01000000u, 0x01FFFFFFu},
        {0x7FFFFFFFu, 0x7FFFFFFFu}, {0x80000000u, 0xFFFFFFFFu}, {0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRand::MakeMask(c.n), c.mask) << c.n;
    // BitSetTable[i] is the bit length of i, with 0 for 0.
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t bits = 0;
        while (bits < 32 && (i >> bits) != 0)
            ++bits;
        ASSERT_EQ(CRand::BitSetTable[i], bits) << i;
    }
    // Each entry is the next index, with 249 wrapping to 0.
    for (uint32_t i = 0; i < 250; ++i)
        ASSERT_EQ(CRand::R250IncrementTable[i], (i + 1) % 250) << i;
}

TEST(Rand, RandMaskRetriesUntilBelowNAndCountsEveryTry) {
    CRand r;
    r.Seed(303u);
    ReferenceR250 ref(303u);
    uint32_t tries = 0;
    for (int i = 0; i < 500; ++i) {
        const uint32_t n = 5u + uint32_t(i % 11);
        const uint32_t mask = CRand::MakeMask(n);
        uint32_t want;
        // Rejection loop: masked draws are thrown away until one is below n, and every try counts
        // as a draw.
        do {
            want = ref.Next() & mask;
            ++tries;
        } while (want >= n);
        ASSERT_EQ(r.RandMask(n, mask), want);
    }
    EXPECT_EQ(r.GetSync(), tries);
    EXPECT_GT(tries, 500u);         // some tries were thrown away
    EXPECT_EQ(r.RandMask(0u, 7u), 0u);  // nothing is below 0: no draw
    EXPECT_EQ(r.GetSync(), tries);
}

TEST(Rand, SharedGeneratorsAreReady) {
    // GetLocalRand returns the same object on every call.
    EXPECT_EQ(&CRand::GetLocalRand(), &CRand::GetLocalRand());
    CRand* all[] = {&NetRand, &LocalRand, &CRand::GetLocalRand()};
    for (CRand* r : all) {
        const std::vector<uint32_t> rec = Record(*r);
        EXPECT_LT(rec[2], 250u);
        EXPECT_EQ((rec[3] + 250 - rec[2]) % 250, 103u);    // the lag holds
        const float f = r->Rand(0.0f, 1.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
}

} // namespace
