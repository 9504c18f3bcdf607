/*
 * Checks the profiling monitors against a clock the tests move by hand. SetUp installs FakeCounter
 * as the counter source and switches profiling on through ResetAll; TearDown clears any focus
 * request, switches profiling off and restores the previous counter. Each test drives Enter/Exit
 * pairs on three monitors that live for the whole run, then reads the per-frame totals, own times
 * and call counts, or the 90-frame history and running sums that Reset, ResetAll and EndEverything
 * roll. Enabling and focus changes are requested through static flags and take effect only at the
 * next ResetAll, so tests set the request first and reset after it.
 */
#include "foundation/PerformanceMonitor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/JString.h"

namespace {

// Monitors live for the whole run and stay in the list, as the system's own do.
CPerformanceMonitor Outer_PMonInstance("Test_Outer");
// Recursive, with a display scale of 1.0; the recursion test relies on a nested Enter of this
// monitor raising its depth rather than counting a new call.
CPerformanceMonitor Inner_PMonInstance("Test_Inner", kPMonRecursive, 1.0f);
CPerformanceMonitor Ring_PMonInstance("Test_Ring");

// The value FakeCounter returns; tests add to it between Enter and Exit so every span is an exact
// number of ticks.
int64_t g_Now = 0;
int64_t FakeCounter() { return g_Now; }

// Both flags are needed, the new state and the request to change it; ResetAll applies them, and
// the switching test shows that setting only the new state changes nothing.
void SwitchProfiling(bool on) {
    CPerformanceMonitor::s_NewEnableAfterNextReset = on ? 1 : 0;
    CPerformanceMonitor::s_ChangeEnableAfterNextReset = 1;
    CPerformanceMonitor::ResetAll();
}

// Profiling on, over a clock the test moves by hand.
class PerformanceMonitorTest : public testing::Test {
protected:
    void SetUp() override {
        // Keeps the previous counter function for TearDown, then starts the clock at 1000 ticks.
        m_Previous = CPerformanceMonitor::SetCounterFunc(FakeCounter);
        g_Now = 1000;
        SwitchProfiling(true);
    }
    void TearDown() override {
        // Cleared before the switch-off so the ResetAll inside SwitchProfiling does not grant
        // focus that the next test did not ask for.
        Outer_PMonInstance.SetFocusRequest(false);
        SwitchProfiling(false);
        CPerformanceMonitor::ResetAll();
        CPerformanceMonitor::SetCounterFunc(m_Previous);
    }
    PerformanceCounterFunc m_Previous = nullptr;
};

// Outer spans 10 + 20 + 5 + 3 + 7 = 45 ticks; the two Inner visits take 20 and 3, so Outer's own
// time is 45 − 23 = 22, and Inner's own time equals its total because nothing runs inside it.
TEST_F(PerformanceMonitorTest, ChildTimeCountsInTheParentsTotalNotItsOwn) {
    Outer_PMonInstance.Enter();
    g_Now += 10;
    Inner_PMonInstance.Enter();
    g_Now += 20;
    Inner_PMonInstance.Exit();
    g_Now += 5;
    Inner_PMonInstance.Enter();
    g_Now += 3;
    Inner_PMonInstance.Exit();
    g_Now += 7;
    Outer_PMonInstance.Exit();

    EXPECT_EQ(Outer_PMonInstance.GetTotalTime(), 45u);
    EXPECT_EQ(Outer_PMonInstance.GetOwnTime(), 22u);
    EXPECT_EQ(Outer_PMonInstance.GetCalls(), 1u);
    EXPECT_EQ(Inner_PMonInstance.GetTotalTime(), 23u);
    EXPECT_EQ(Inner_PMonInstance.GetOwnTime(), 23u);
    EXPECT_EQ(Inner_PMonInstance.GetCalls(), 2u);
    // After the last Exit no monitor is current, so the chain of nested monitors has been fully
    // unwound.
    EXPECT_EQ(CPerformanceMonitor::s_pPerformanceMonitorCurrentlyIn, nullptr);

    CPerformanceMonitor::ResetAll();            // the frame goes into the history
    EXPECT_EQ(Outer_PMonInstance.GetTotalTime(), 0u);
    // ResetAll moves the frame into the running sums while zeroing the per-frame totals, leaving
    // one frame in the history.
    EXPECT_EQ(Outer_PMonInstance.GetTotalTimeSum(), 45);
    EXPECT_EQ(Outer_PMonInstance.GetOwnTimeSum(), 22);
    EXPECT_EQ(Inner_PMonInstance.GetCallSum(), 2);
    EXPECT_EQ(Outer_PMonInstance.GetHistoryLength(), 1u);
}

// The nested Enter only raises the depth: calls stay at 1 and the span runs from the outer Enter
// to the outer Exit, 4 + 6 + 10 = 20 rather than 26.
TEST_F(PerformanceMonitorTest, RecursionCountsOnceFromTheOuterEnter) {
    Inner_PMonInstance.Enter();
    g_Now += 4;
    Inner_PMonInstance.Enter();
    g_Now += 6;
    Inner_PMonInstance.Exit();
    EXPECT_EQ(Inner_PMonInstance.GetDepth(), 1u);
    g_Now += 10;
    Inner_PMonInstance.Exit();
    EXPECT_EQ(Inner_PMonInstance.GetCalls(), 1u);
    EXPECT_EQ(Inner_PMonInstance.GetTotalTime(), 20u);
    EXPECT_EQ(Inner_PMonInstance.GetOwnTime(), 20u);
    EXPECT_EQ(Inner_PMonInstance.GetDepth(), 0u);
}

TEST_F(PerformanceMonitorTest, SpansAreTakenOnTheLow32Bits) {
    // Starting 5 ticks below 2^32, adding 12 carries into the high word; a span of 12 shows the
    // difference is taken on the low 32 bits with unsigned wrap.
    g_Now = (int64_t(1) << 32) - 5;
    Outer_PMonInstance.Enter();
    g_Now += 12;                                // the low word wraps
    Outer_PMonInstance.Exit();
    EXPECT_EQ(Outer_PMonInstance.GetTotalTime(), 12u);
}

// Frame f makes f % 7 calls lasting f ticks each, and Reset rolls the frame into the history;
// frame 0 makes no calls but still takes a slot, so after 100 frames only frames 10 to 99 remain.
TEST_F(PerformanceMonitorTest, HistoryKeepsTheLast90FramesWithRunningSums) {
    int64_t calls[100];
    for (int frame = 0; frame < 100; ++frame) {
        calls[frame] = frame % 7;
        for (int c = 0; c < calls[frame]; ++c) {
            Ring_PMonInstance.Enter();
            g_Now += frame;
            Ring_PMonInstance.Exit();
        }
        Ring_PMonInstance.Reset();
        // After frames 0 to 89 the history is exactly full; the next ten frames push out the
        // oldest ten.
        if (frame == 89) {
            EXPECT_EQ(Ring_PMonInstance.GetHistoryLength(), 90u);
        }
    }
    int64_t callSum = 0, timeSum = 0;
    for (int frame = 10; frame < 100; ++frame) {
        callSum += calls[frame];
        // Each call lasts frame ticks, e.g. frame 13 makes 6 calls of 13 ticks, adding 78.
        timeSum += calls[frame] * frame;
    }
    EXPECT_EQ(Ring_PMonInstance.GetHistoryLength(), 90u);
    EXPECT_EQ(Ring_PMonInstance.GetCallSum(), callSum);
    EXPECT_EQ(Ring_PMonInstance.GetTotalTimeSum(), timeSum);
    EXPECT_EQ(Ring_PMonInstance.GetOwnTimeSum(), timeSum);

    // Clear empties the history and zeroes the running sums.
    Ring_PMonInstance.Clear();
    EXPECT_EQ(Ring_PMonInstance.GetHistoryLength(), 0u);
    EXPECT_EQ(Ring_PMonInstance.GetCallSum(), 0);
}

// Focus is requested, then granted at the next ResetAll; from then on counting runs only while
// inside Outer, so the Inner visit outside it counts nothing and the one inside counts normally.
TEST_F(PerformanceMonitorTest, FocusCountsOnlyInsideTheFocusMonitorFromTheNextTurn) {
    Ring_PMonInstance.Enter();
    g_Now += 50;
    Ring_PMonInstance.Exit();
    Outer_PMonInstance.SetFocusRequest(true);
    EXPECT_FALSE(Outer_PMonInstance.HasFocus());
    CPerformanceMonitor::ResetAll();
    EXPECT_TRUE(Outer_PMonInstance.HasFocus());
    // With focus granted, counting stays off between visits to Outer, and the focus change cleared
    // every monitor's history just as an enable switch does.
    EXPECT_EQ(CPerformanceMonitor::s_CountingCurentlyEnabled, 0);
    EXPECT_EQ(Ring_PMonInstance.GetHistoryLength(), 0u);   // the change cleared every history
    EXPECT_EQ(Ring_PMonInstance.GetTotalTimeSum(), 0);

    Inner_PMonInstance.Enter();                 // outside the focus: not counted
    g_Now += 5;
    Inner_PMonInstance.Exit();
    EXPECT_EQ(Inner_PMonInstance.GetCalls(), 0u);

    Outer_PMonInstance.Enter();
    g_Now += 3;
    Inner_PMonInstance.Enter();
    g_Now += 8;
    Inner_PMonInstance.Exit();
    Outer_PMonInstance.Exit();
    // Leaving Outer turns counting off again.
    EXPECT_EQ(CPerformanceMonitor::s_CountingCurentlyEnabled, 0);
    EXPECT_EQ(Inner_PMonInstance.GetCalls(), 1u);
    EXPECT_EQ(Inner_PMonInstance.GetTotalTime(), 8u);
    // Outer totals 3 + 8 = 11 ticks, and its own time is 11 − 8 = 3.
    EXPECT_EQ(Outer_PMonInstance.GetTotalTime(), 11u);
    EXPECT_EQ(Outer_PMonInstance.GetOwnTime(), 3u);
}

// BeginEverything and EndEverything bracket the turn with Everything_PMonInstance: total 30 + 60 +
// 10 = 100, own 100 − 60 = 40; EndEverything also rolls Outer's frame into its history, so Outer's
// current total reads 0.
TEST_F(PerformanceMonitorTest, EverythingBracketsATurnAndRollsTheHistories) {
    CPerformanceMonitor::BeginEverything();
    g_Now += 30;
    Outer_PMonInstance.Enter();
    g_Now += 60;
    Outer_PMonInstance.Exit();
    g_Now += 10;
    CPerformanceMonitor::EndEverything();
    EXPECT_EQ(Everything_PMonInstance.GetTotalTimeSum(), 100);
    EXPECT_EQ(Everything_PMonInstance.GetOwnTimeSum(), 40);
    EXPECT_EQ(Outer_PMonInstance.GetTotalTimeSum(), 60);
    EXPECT_EQ(Outer_PMonInstance.GetTotalTime(), 0u);

    // The costlier monitor sorts first.
    CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();
    // Sorting puts Outer, with 60 ticks this turn, ahead of Inner, which had none.
    list->Sort();
    int outer = -1, inner = -1;
    for (uint32_t i = 0; i < list->GetNumItems(); ++i) {
        if (list->GetMonitor(i) == &Outer_PMonInstance)
            outer = int(i);
        if (list->GetMonitor(i) == &Inner_PMonInstance)
            inner = int(i);
    }
    EXPECT_LT(outer, inner);
}

// No fixture, so the test expects profiling off as every TearDown leaves it; each switch clears
// every monitor's history and the current frame.
TEST(PerformanceMonitor, SwitchingTakesEffectAtTheNextEndOfTurn) {
    EXPECT_EQ(CPerformanceMonitor::s_SomethingIsEnabled, 0);   // off at start
    Outer_PMonInstance.Enter();
    Outer_PMonInstance.Exit();
    EXPECT_EQ(Outer_PMonInstance.GetCalls(), 0u);

    CPerformanceMonitor::s_NewEnableAfterNextReset = 1;
    Outer_PMonInstance.Enter();
    Outer_PMonInstance.Exit();
    EXPECT_EQ(Outer_PMonInstance.GetCalls(), 0u);
    CPerformanceMonitor::ResetAll();            // no change requested yet
    EXPECT_EQ(CPerformanceMonitor::s_SomethingIsEnabled, 0);

    CPerformanceMonitor::s_ChangeEnableAfterNextReset = 1;
    CPerformanceMonitor::ResetAll();
    EXPECT_EQ(CPerformanceMonitor::s_SomethingIsEnabled, 1);
    EXPECT_EQ(Outer_PMonInstance.GetHistoryLength(), 0u);
    Outer_PMonInstance.Enter();
    Outer_PMonInstance.Exit();
    EXPECT_EQ(Outer_PMonInstance.GetCalls(), 1u);

    SwitchProfiling(false);
    EXPECT_EQ(CPerformanceMonitor::s_SomethingIsEnabled, 0);
    EXPECT_EQ(Outer_PMonInstance.GetCalls(), 0u);
    EXPECT_EQ(Outer_PMonInstance.GetHistoryLength(), 0u);
}

// The constructor seeds one frame of zeros in the history and stores a requested scale of 0.0 as
// 1000.0; Find matches names regardless of case, and GetString one past the last index returns
// null.
TEST(PerformanceMonitor, NewMonitorHoldsOneFrameOfZerosAndJoinsTheList) {
    // Never deleted: the list keeps every monitor for the whole run.
    static CPerformanceMonitor* fresh = new CPerformanceMonitor("Test_Fresh", kPMonNotRecursive, 0.0f);
    EXPECT_EQ(fresh->GetHistoryLength(), 1u);
    EXPECT_EQ(fresh->GetDisplayScale(), 1000.0f);
    EXPECT_EQ(fresh->GetTotalTimeSum(), 0);
    fresh->Clear();
    EXPECT_EQ(fresh->GetHistoryLength(), 0u);

    CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();
    const int at = list->Find("TEST_FRESH");
    ASSERT_NE(at, -1);
    EXPECT_EQ(list->GetMonitor(uint32_t(at)), fresh);
    EXPECT_NE(list->Find("VirtualArray_Find"), -1);
    EXPECT_NE(list->Find("Everything"), -1);
    EXPECT_EQ(list->GetString(list->GetNumItems()), nullptr);
}

// 1500000 counter units print as 1.5 seconds, a rate of a million units per second, so 250 units
// give 0.00025.
TEST(PerformanceMonitor, CounterTextIsInSeconds) {
    char text[64];
    ConvertCounterToString(1500000, text);
    EXPECT_STREQ(text, "1.5 seconds");
    ConvertCounterToString(250, text);
    EXPECT_STREQ(text, "0.00025 seconds");
}

// Nothing is printed while the counter is zero; once it is nonzero each piece of the message goes
// out through the debug output, hence a DEBUG: prefix on every line.
TEST(PerformanceMonitor, GlobalCounterShowsOnlyWhenNotZero) {
    FResetGlobalCounter();
    testing::internal::CaptureStdout();
    FShowGlobalCounter();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    FIncrimentGlobalCounter();
    FIncrimentGlobalCounter();
    testing::internal::CaptureStdout();
    FShowGlobalCounter();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DEBUG: Global counter = \nDEBUG: 2\nDEBUG: \n\n");
}

// Each stopwatch reports when its scope ends: CPrintExecutionTime prints its label and elapsed
// time, while each CLogExecutionTime appends one line to its file, so two scopes give two lines; a
// path that cannot be opened prints nothing.
TEST(PerformanceMonitor, StopwatchesReportWhenTheyEnd) {
    testing::internal::CaptureStdout();
    {
        CPrintExecutionTime watch("Loading");
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("DEBUG: Loading\nDEBUG:  took \nDEBUG: "), 0u);
    EXPECT_NE(printed.find(" seconds\nDEBUG:  to execute\n"), std::string::npos);

    const std::string path = std::string(testing::TempDir()) + "pmon_log.txt";
    std::remove(path.c_str());
    {
        CLogExecutionTime first(path.c_str());
    }
    {
        CLogExecutionTime second(path.c_str());
    }
    std::ifstream in(path);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        EXPECT_NE(line.find(" seconds"), std::string::npos);
        ++lines;
    }
    EXPECT_EQ(lines, 2);
    std::remove(path.c_str());

    CLogExecutionTime unwritable("/nonexistent-folder/log.txt");   // skipped without a message
}

} // namespace
