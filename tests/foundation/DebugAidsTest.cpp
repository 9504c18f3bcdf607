/*
 * Tests the debug helpers: the size formatter KString, hex and ASCII dumps, the shutdown and
 * start-up hooks, the checked allocator, the memory account and the init flags. Several of these
 * touch global state, so each test first resets the flags and counters it checks.
 */
#include "foundation/DebugAids.h"

#include "foundation/MemoryPool.h"
#include "foundation/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

TEST(KString, EachThresholdPicksItsUnitAndForm) {
    const float kKilo = 1024.0f, kMega = 1048576.0f, kGiga = 1073741824.0f, kTera = 1099511627776.0f;
    // Below 1 KB, whole bytes are shown. Below 99 of each unit the value gets one decimal place,
    // and from 99 on it is shown in whole units. 101375 is 99 KB less one byte, about 98.999 KB,
    // so it still takes a decimal and rounds to 99.0. Terabytes have no larger unit, so the count
    // simply grows.
    const struct { float bytes; const char* text; } cases[] = {
        { 0.0f, "0 bytes" },
        { 1023.0f, "1023 bytes" },
        { 1023.9f, "1023 bytes" },              // whole bytes truncate
        { 1024.0f, "1.0 KB" },
        { 1536.0f, "1.5 KB" },
        { 101375.0f, "99.0 KB" },
        { 101376.0f, "99 KB" },                 // 99 KB and up: whole kilobytes
        { 1048575.0f, "1023 KB" },
        { 1048576.0f, "1.0 MB" },
        { 99.0f * kMega - kKilo, "99.0 MB" },
        { 99.0f * kMega, "99 MB" },
        { kGiga, "1.0 GB" },
        { 99.0f * kGiga, "99 GB" },
        { kTera, "1.0 TB" },
        { 98.5f * kTera, "98.5 TB" },
        { 99.0f * kTera, "99 TB" },
        { 5000.0f * kTera, "5000 TB" },
        { 1e30f, "909494715458519040 TB" },        // far past an int: still the whole count
    };
    for (const auto& c : cases)
        EXPECT_STREQ(KString(c.bytes), c.text) << c.bytes;
}

TEST(KString, EveryCallReusesOneBuffer) {
    const char* first = KString(1.0f);
    const char* second = KString(2048.0f);
    // Both calls return the same pointer, so the second result overwrites the first; a caller must
    // copy the text before formatting again.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "2.0 KB");
}

TEST(DebugDumps, HexAndAsciiOfBuffers) {
    const unsigned char bytes[] = { 0x00, 0xAB };
    char hex[5];
    // The 'x' fill shows that the dump writes its own terminator. Two bytes end after four hex
    // digits, and a zero count writes only the terminator.
    memset(hex, 'x', sizeof(hex));
    DebugOutputBufferContentsAsHex(hex, bytes, 2);
    EXPECT_STREQ(hex, "00AB");
    DebugOutputBufferContentsAsHex(hex, bytes, 0);
    EXPECT_STREQ(hex, "");

    const unsigned char text[] = { 65, 10, 200, 31, 32, 127, 128, 255 };
    char ascii[9];
    memset(ascii, 'x', sizeof(ascii));
    DebugOutputBufferContentsAsASCII(ascii, text, 3);
    EXPECT_STREQ(ascii, "A??");
    DebugOutputBufferContentsAsASCII(ascii, text, 8);
    EXPECT_STREQ(ascii, "A??? \x7f??");     // 32 to 127 pass, the rest is "?"
}

int s_ShutdownCalls = 0;
void CountShutdownCall() { ++s_ShutdownCalls; }

TEST(CallAtShutdown, RunsItsFunctionOnceWhenDestroyed) {
    s_ShutdownCalls = 0;
    {
        CCallAtShutdown hook(&CountShutdownCall);
        EXPECT_EQ(s_ShutdownCalls, 0);
    }
    EXPECT_EQ(s_ShutdownCalls, 1);
    { CCallAtShutdown nothing(nullptr); }       // a null function is not called
    EXPECT_EQ(s_ShutdownCalls, 1);
}

int s_KickStarts = 0;
void CountKickStart() { ++s_KickStarts; }
// A namespace-scope CKickStart runs its function during static initialisation, so the count is
// already 1 when the test body runs.
CKickStart s_CountingKickStart(&CountKickStart);

TEST(KickStart, RanBeforeTheEntryFunction) {
    EXPECT_EQ(s_KickStarts, 1);
}

TEST(AllocMemoryCheck, AnswersUsableMemory) {
    char* memory = static_cast<char*>(AllocMemoryCheck(64));
    ASSERT_NE(memory, nullptr);
    memset(memory, 0x5A, 64);
    EXPECT_EQ(memory[63], 0x5A);
    free(memory);
}

TEST(AllocMemoryCheckDeathTest, OutOfMemoryEndsTheProgramWithAFailureCode) {
    // The threadsafe style re-runs the test program in the child instead of only forking, so the
    // child does not inherit the parent's running threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Caption first, then the text; the process must not end as a success.
    EXPECT_EXIT(AllocMemoryCheck(-1), testing::ExitedWithCode(255),
                "SYSTEM MESSAGE: NO MEM \\.\\.\\. Out of memory\\.\\.\\. exiting\\.");
}

TEST(MemAccount, LeavesThePoolsAliveWhenDestroyed) {
    CMemoryPoolArray* pools = CMemoryPoolArray::Instance();
    void* before = pools->Allocate(24);
    { CMemAccount account; }
    EXPECT_EQ(CMemoryPoolArray::Instance(), pools);
    pools->Free(before, 24);                    // a static destroyed later still frees into them
    void* after = pools->Allocate(24);
    EXPECT_NE(after, nullptr);
    pools->Free(after, 24);
}

TEST(DebugSession, FlagsAreSetOnceAndClearedByDestroy) {
    DebugWasInited = false;
    DebugIsInited = false;
    DebugInit();
    EXPECT_TRUE(DebugWasInited);
    EXPECT_TRUE(DebugIsInited);
    DebugDestroy();
    EXPECT_TRUE(DebugWasInited);
    EXPECT_FALSE(DebugIsInited);
    // DebugWasInited stays true after DebugDestroy, so this second DebugInit does not set
    // DebugIsInited again.
    DebugInit();                                // only the first call sets the flags
    EXPECT_FALSE(DebugIsInited);
    DebugDestroy();
    EXPECT_FALSE(DebugIsInited);
}

} // namespace
