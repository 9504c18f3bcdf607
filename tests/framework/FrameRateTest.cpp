#include "framework/FrameRate.h"

#include <gtest/gtest.h>

#include "foundation/Platform.h"

namespace {

// A counter of 1000 counts a second: a tick is a millisecond.
int64_t g_Counter = 0;
int64_t FakeCounter() { return g_Counter; }

class FrameRate : public testing::Test {
protected:
    void SetUp() override { SetPerformanceCounterSource(FakeCounter, 1000); }
    void TearDown() override { SetPerformanceCounterSource(nullptr); }

    // Thirty frames of the given length after a first reading that only marks.
    static void Fill(CFrameRate* rate, int64_t ticks) {
        rate->UpdateAndRead();
        for (int i = 0; i < 30; ++i) {
            g_Counter += ticks;
            rate->UpdateAndRead();
        }
    }
};

TEST_F(FrameRate, ReadsZeroUntilThirtyFramesThenTheAverageOfTheLastThirty) {
    CFrameRate rate;
    g_Counter = 5000;
    EXPECT_EQ(rate.UpdateAndRead(), 0.0f);              // no mark yet: this only starts a frame
    for (int frame = 1; frame < 30; ++frame) {
        g_Counter += 20;
        EXPECT_EQ(rate.UpdateAndRead(), 0.0f) << frame;
    }
    g_Counter += 20;
    EXPECT_EQ(rate.UpdateAndRead(), 50.0f);             // 30 x 1000 / 600
    EXPECT_EQ(rate.Read(), 50.0f);
    EXPECT_EQ(rate.GetLastFrameTime(), 50.0f);
    g_Counter += 50;                                    // the oldest 20 leaves the ring
    EXPECT_EQ(rate.UpdateAndRead(), float(30000.0 / (29 * 20 + 50)));
    EXPECT_EQ(rate.GetLastFrameTime(), 20.0f);
    rate.Reset();
    EXPECT_EQ(rate.Read(), 0.0f);
    g_Counter += 20;
    EXPECT_EQ(rate.UpdateAndRead(), 0.0f);              // starts over
}

TEST_F(FrameRate, FramesAreMeasuredFromTheMarkOnTheLow32BitsAndCappedAtOneSecond) {
    struct { int64_t start; int64_t ticks; float rate; } cases[] = {
        {1000, 25, 40.0f},
        {0x1FFFFFFF0, 32, 31.25f},                      // every frame crosses the 32-bit wrap at some point
        {1000, 5000, 1.0f},                             // stalls count as one second each
    };
    for (const auto& c : cases) {
        CFrameRate rate;
        g_Counter = c.start;
        Fill(&rate, c.ticks);
        EXPECT_EQ(rate.Read(), c.rate) << c.start << " + " << c.ticks;
    }
    // A mark restarts the frame: the time before it is not counted.
    CFrameRate rate;
    g_Counter = 1000;
    Fill(&rate, 10);
    g_Counter += 500;
    rate.MarkBegin();
    g_Counter += 10;
    EXPECT_EQ(rate.UpdateAndRead(), 100.0f);
}

} // namespace
