/*
 * Checks the command family: commands that call a free function, an object's member, a member with
 * a stored parameter or point, the command that does nothing, and the composite that holds other
 * commands. The commands write into a shared log that the fixture clears, so tests compare the
 * exact order of runs, asks and deletions. The optional can-execute test is checked for each kind.
 * Without a test a command says it can run and reports no test; with a test, the answer comes from
 * g_Allowed or from the stored parameter. Composites run their commands in the order they were
 * added, ask until the first refusal, and delete from last to first.
 */
#include "framework/Command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Log;

// A command that writes what happens to it into the log. Its test is absent,
// or answers a fixed value.
class CLoggedCommand : public CCommand {
public:
    enum CTest { kNoTest, kSaysTrue, kSaysFalse };

    explicit CLoggedCommand(const char* name, CTest test = kNoTest) : m_Name(name), m_Test(test) {}
    ~CLoggedCommand() override { g_Log.push_back("delete " + m_Name); }

    void Execute() override { g_Log.push_back("run " + m_Name); }
    bool GetCanExecute() override {
        // Each ask is logged, so the composite tests can see where asking stops.
        g_Log.push_back("ask " + m_Name);
        // kNoTest and kSaysTrue both answer true; only kSaysFalse refuses.
        return m_Test != kSaysFalse;
    }
    bool GetHasCanExecuteFunction() const override { return m_Test != kNoTest; }

private:
    std::string m_Name;
    CTest       m_Test;
};

// Free functions and an object whose members the commands call.
bool g_Allowed = true;
void RunFree() { g_Log.push_back("free"); }
// Ask and AskReadingOnly also read g_Allowed, so each case sets the answer before it is asked.
bool AskFree() { return g_Allowed; }
void RunFreeWith(unsigned int n) { g_Log.push_back("free " + std::to_string(n)); }

class CTarget {
public:
    virtual ~CTarget() {}
    virtual void Run() { g_Log.push_back("target"); }
    bool Ask() { return g_Allowed; }
    bool AskReadingOnly() const { return g_Allowed; }
    void RunWith(unsigned int n) { g_Log.push_back("target " + std::to_string(n)); }
    // Accepts only parameters below 3: the stored 2 passes and the stored 3 is refused.
    bool AskWith(unsigned int n) { return n < 3; }
    void RunAt(const CFPoint& p) { g_Log.push_back("at " + std::to_string(p.x) + "," + std::to_string(p.y)); }
};

class CDerivedTarget : public CTarget {
public:
    // Lets a test show that a command built from &CTarget::Run calls through the object's virtual
    // table.
    void Run() override { g_Log.push_back("derived"); }
};

class Command : public testing::Test {
protected:
    void SetUp() override {
        g_Log.clear();
        g_Allowed = true;
    }
    void TearDown() override { g_Log.clear(); }
};

TEST_F(Command, EachMemberRunsItsActionWithItsOwnFields) {
    CTarget target;
    CDerivedTarget derived;
    struct {
        const char* name;
        CCommand*   command;
        const char* expected;
    } cases[] = {
        {"free function", new CFunctionCommand(RunFree), "free"},
        {"free function with a parameter", new CFunctionLParamCommand<unsigned int>(RunFreeWith, 7), "free 7"},
        {"member", new CObjectFunctionCommand<CTarget>(&target, &CTarget::Run), "target"},
        {"virtual member through the object's table", new CObjectFunctionCommand<CTarget>(&derived, &CTarget::Run),
         "derived"},
        {"member with a parameter",
         new CObjectFunctionLParamCommand<CTarget, unsigned int>(&target, 42, &CTarget::RunWith), "target 42"},
        {"member with a point",
         new CObjectCFPointFunctionCommand<CTarget>(&target, &CTarget::RunAt, CFPoint(1.5f, -2.0f)),
         "at 1.500000,-2.000000"},
    };
    for (auto& c : cases) {
        g_Log.clear();
        c.command->Execute();
        c.command->Execute();                   // the fields do not change between runs
        EXPECT_EQ(g_Log, (std::vector<std::string>{c.expected, c.expected})) << c.name;
        delete c.command;
    }
    g_Log.clear();
    CNullCommand nothing;
    nothing.Execute();
    EXPECT_TRUE(g_Log.empty());
}

TEST_F(Command, CanExecuteIsReportedByEachMemberOfTheFamily) {
    CTarget target;
    struct {
        const char* name;
        CCommand*   command;
        bool        allowed;                    // what the free function and member tests answer
        bool        canExecute;
        bool        hasFunction;
    } cases[] = {
        {"null command", new CNullCommand, true, true, false},
        {"free function without a test", new CFunctionCommand(RunFree), false, true, false},
        {"free function, test true", new CFunctionCommand(RunFree, AskFree), true, true, true},
        {"free function, test false", new CFunctionCommand(RunFree, AskFree), false, false, true},
        {"free function with a parameter", new CFunctionLParamCommand<unsigned int>(RunFreeWith, 1), false, true,
         false},
        {"member without a test", new CObjectFunctionCommand<CTarget>(&target, &CTarget::Run), false, true, false},
        {"member, test true", new CObjectFunctionCommand<CTarget>(&target, &CTarget::Run, &CTarget::Ask), true, true,
         true},
        {"member, test false", new CObjectFunctionCommand<CTarget>(&target, &CTarget::Run, &CTarget::Ask), false,
         false, true},
        {"member, reading test true",
         new CObjectFunctionCommand<CTarget>(&target, &CTarget::Run, &CTarget::AskReadingOnly), true, true, true},
        {"member, reading test false",
         new CObjectFunctionCommand<CTarget>(&target, &CTarget::Run, &CTarget::AskReadingOnly), false, false, true},
        {"member with a parameter the test accepts",
         new CObjectFunctionLParamCommand<CTarget, unsigned int>(&target, 2, &CTarget::RunWith, &CTarget::AskWith),
         true, true, true},
        {"member with a parameter the test refuses",
         new CObjectFunctionLParamCommand<CTarget, unsigned int>(&target, 3, &CTarget::RunWith, &CTarget::AskWith),
         true, false, true},
        {"member with a parameter, no test",
         new CObjectFunctionLParamCommand<CTarget, unsigned int>(&target, 3, &CTarget::RunWith), true, true, false},
        {"member with a point",
         new CObjectCFPointFunctionCommand<CTarget>(&target, &CTarget::RunAt, CFPoint(0.0f, 0.0f)), false, true,
         false},
        {"empty composite", new CMultipleCommands, false, true, false},
        {"composite of untested commands",
         [] {
             // The constructor takes the first command, and AddCommand appends after it.
             CMultipleCommands* all = new CMultipleCommands(new CNullCommand);
             all->AddCommand(new CFunctionCommand(RunFree));
             return all;
         }(),
         false, true, false},
        {"composite with one test that says true",
         [] {
             CMultipleCommands* all = new CMultipleCommands(new CNullCommand);
             // A single child with a test is enough for the composite to report one, and the
             // composite's answer follows that child's.
             all->AddCommand(new CFunctionCommand(RunFree, AskFree));
             return all;
         }(),
         true, true, true},
        {"composite with one test that says false",
         [] {
             CMultipleCommands* all = new CMultipleCommands(new CNullCommand);
             all->AddCommand(new CFunctionCommand(RunFree, AskFree));
             return all;
         }(),
         false, false, true},
    };
    for (auto& c : cases) {
        g_Allowed = c.allowed;
        EXPECT_EQ(c.command->GetCanExecute(), c.canExecute) << c.name;
        EXPECT_EQ(c.command->GetHasCanExecuteFunction(), c.hasFunction) << c.name;
        EXPECT_FALSE(c.command->CanExecute()) << c.name;    // nobody answers the old question
        delete c.command;
    }
}

TEST_F(Command, ACompositeRunsInOrderOfAdditionAndDeletesEachOnceLastFirst) {
    CMultipleCommands* all = new CMultipleCommands(new CLoggedCommand("a"));
    all->AddCommand(new CLoggedCommand("b"));
    // A null command is not counted: the count stays 3, and nothing is run or deleted for it.
    all->AddCommand(nullptr);
    all->AddCommand(new CLoggedCommand("c"));
    EXPECT_EQ(all->GetNumCommands(), 3u);
    all->Execute();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"run a", "run b", "run c"}));
    g_Log.clear();
    delete all;
    EXPECT_EQ(g_Log, (std::vector<std::string>{"delete c", "delete b", "delete a"}));
}

TEST_F(Command, ACompositeStopsAskingAtTheFirstCommandThatSaysNo) {
    struct {
        const char*                     name;
        std::vector<CLoggedCommand::CTest> tests;
        bool                            canExecute;
        std::vector<std::string>        asked;
    } cases[] = {
        {"all say yes", {CLoggedCommand::kSaysTrue, CLoggedCommand::kNoTest, CLoggedCommand::kSaysTrue}, true,
         {"ask 0", "ask 1", "ask 2"}},
        {"the middle one says no", {CLoggedCommand::kSaysTrue, CLoggedCommand::kSaysFalse, CLoggedCommand::kSaysTrue},
         false, {"ask 0", "ask 1"}},
        {"the first one says no", {CLoggedCommand::kSaysFalse, CLoggedCommand::kSaysFalse}, false, {"ask 0"}},
    };
    for (auto& c : cases) {
        // Built from nullptr, the composite starts with no commands.
        CMultipleCommands all(nullptr);
        EXPECT_EQ(all.GetNumCommands(), 0u) << c.name;
        std::vector<std::string> names;
        for (size_t i = 0; i < c.tests.size(); ++i) {
            names.push_back(std::to_string(i));
            // The name is passed as c_str and copied into the command's own std::string during
            // construction.
            all.AddCommand(new CLoggedCommand(names.back().c_str(), c.tests[i]));
        }
        g_Log.clear();
        // In "all say yes" the middle command has no test, yet it is still asked and answers true.
        EXPECT_EQ(all.GetCanExecute(), c.canExecute) << c.name;
        EXPECT_EQ(g_Log, c.asked) << c.name;
        // Every case holds at least one tested command, so each composite reports a test.
        EXPECT_TRUE(all.GetHasCanExecuteFunction()) << c.name;
    }
}

TEST_F(Command, CompositesNestAndTheOuterDeletesTheInnerWithItsCommands) {
    CMultipleCommands* inner = new CMultipleCommands(new CLoggedCommand("inner 1"));
    inner->AddCommand(new CLoggedCommand("inner 2", CLoggedCommand::kSaysFalse));
    CMultipleCommands* outer = new CMultipleCommands(new CLoggedCommand("outer 1"));
    outer->AddCommand(inner);
    outer->AddCommand(new CLoggedCommand("outer 3"));
    EXPECT_TRUE(outer->GetHasCanExecuteFunction());
    // inner 2 refuses, so the inner composite refuses and the outer one stops asking there.
    EXPECT_FALSE(outer->GetCanExecute());
    g_Log.clear();
    // Execute runs every command even though GetCanExecute said no, as the four runs in the log
    // show.
    outer->Execute();
    delete outer;
    // Deletion goes last to first at each level: the outer composite deletes outer 3, then inner,
    // which deletes its own commands last to first, then outer 1.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"run outer 1", "run inner 1", "run inner 2", "run outer 3",
                                               "delete outer 3", "delete inner 2", "delete inner 1",
                                               "delete outer 1"}));
}

} // namespace
