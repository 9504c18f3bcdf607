/*
 * Checks the command queue's timing. Commands are added with an interval in seconds and a run
 * count, and Update advances the clock by the elapsed seconds and runs whatever is due. The queue
 * deletes a command once its count is spent, or unrun when the queue itself is destroyed. Tests
 * watch a log of run names and a count of destructor calls, both reset in SetUp.
 */
#include "framework/CommandQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Command.h"

namespace {

std::vector<std::string> g_Runs;
int g_Deleted = 0;

class CNamedCommand : public CCommand {
public:
    explicit CNamedCommand(const char* name, CCommandQueue* addTo = nullptr) : m_Name(name), m_pAddTo(addTo) {}
    ~CNamedCommand() override { ++g_Deleted; }
    void Execute() override {
        g_Runs.push_back(m_Name);
        if (m_pAddTo)                                   // adds a one-shot due at once, the first time
            m_pAddTo->Add(new CNamedCommand("added"), 0.0f, 1);
        // Cleared after the first run, so any later run adds nothing more.
        m_pAddTo = nullptr;
    }

private:
    std::string     m_Name;
    CCommandQueue*  m_pAddTo;
};

class CommandQueue : public testing::Test {
protected:
    void SetUp() override {
        g_Runs.clear();
        g_Deleted = 0;
    }
    CCommandQueue m_Queue;
};

TEST_F(CommandQueue, RunsAtItsIntervalAndGoesInTheUpdateOfItsLastRun) {
    m_Queue.Add(new CNamedCommand("coin"), 0.5f, 3);
    std::vector<int> runAt;
    // Stops after 120 updates of 1/60 s, which is 2 s. Three runs 0.5 s apart need about 90
    // updates, so the cap only ends a queue that never drains.
    for (int update = 1; update <= 120 && m_Queue.GetHasCommandsPending(); ++update) {
        const size_t before = g_Runs.size();
        m_Queue.Update(1.0f / 60);
        if (g_Runs.size() != before)
            runAt.push_back(update);
    }
    ASSERT_EQ(runAt.size(), 3u);
    for (size_t i = 0; i < 3; ++i)                      // about 0.5, 1.0 and 1.5 s
        EXPECT_NEAR(runAt[i], 30 * (i + 1), 1) << i;
    EXPECT_FALSE(m_Queue.GetHasCommandsPending());
    EXPECT_EQ(g_Deleted, 1);
}

TEST_F(CommandQueue, ALongStepRunsSeveralAndACountOfZeroNone) {
    // First case: a 1.2 s step covers the runs due at 0.5 and 1.0, and the next is due at 1.5.
    // Adding 0.29 reaches 1.49, so nothing runs, and adding 0.02 reaches 1.51, so it runs.
    struct { float interval; unsigned count; float step; size_t runs; bool pending; } cases[] = {
        {0.5f, 3, 1.2f, 2, true},                       // one left, due in 0.3 s
        {0.5f, 0, 1.2f, 0, false},                      // never runs, gone at the next update
        {0.0f, 2, 0.0f, 2, false},                      // due at once: both runs in one update
    };
    for (const auto& c : cases) {
        // The table runs inside one test, so SetUp is called again to reset the log and the
        // deletion count.
        SetUp();
        CCommandQueue queue;
        queue.Add(new CNamedCommand("x"), c.interval, c.count);
        queue.Update(c.step);
        EXPECT_EQ(g_Runs.size(), c.runs) << c.count;
        EXPECT_EQ(queue.GetHasCommandsPending(), c.pending);
        if (c.pending) {
            queue.Update(0.29f);
            EXPECT_EQ(g_Runs.size(), c.runs);
            queue.Update(0.02f);
            EXPECT_EQ(g_Runs.size(), c.runs + 1);
        }
    }
}

TEST_F(CommandQueue, ACommandAddedDuringAnUpdateRunsInTheSamePass) {
    m_Queue.Add(new CNamedCommand("first", &m_Queue), 0.1f, 1);
    m_Queue.Update(0.1f);
    // The command that "first" adds is due at 0.0 and runs after it in the same Update.
    EXPECT_EQ(g_Runs, (std::vector<std::string>{"first", "added"}));
    EXPECT_FALSE(m_Queue.GetHasCommandsPending());
    EXPECT_EQ(g_Deleted, 2);
}

TEST_F(CommandQueue, ExecuteAllNowRunsWhatIsLeftThenEmpties) {
    m_Queue.Add(new CNamedCommand("a"), 0.5f, 3);
    m_Queue.Add(new CNamedCommand("b"), 10.0f, 1);
    m_Queue.Update(0.5f);                               // a once
    m_Queue.ExecuteAllNow();
    // Both commands run out their remaining counts at once, whatever their timing: a twice more
    // and b once.
    EXPECT_EQ(g_Runs, (std::vector<std::string>{"a", "a", "a", "b"}));
    EXPECT_FALSE(m_Queue.GetHasCommandsPending());
    EXPECT_EQ(g_Deleted, 2);
    m_Queue.Add(new CNamedCommand("left"), 1.0f, 1);    // deleted unrun with the queue
}

} // namespace
