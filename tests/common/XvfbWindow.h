#pragma once
// Test helper for the tests that need a real X display: runs one test of the
// current program again with an X server of its own (Xvfb) and SDL's X11
// driver, and reads the program's window back from the X server.

#include <cstdint>
#include <string>

class CFrame;

std::string     FindInPath(const char* program);        // "" when not on the PATH
bool            IsXvfbChild();                          // this process is the run under Xvfb
// Runs "<this program> --gtest_filter=<test>" with a new X server of its own
// (Xvfb) and SDL's X11 driver; its exit status, or -1 when Xvfb is not
// installed. Only when that run says its server refused the connection does it
// run again, once, on a new server, and the console says so.
int             RunTestUnderXvfb(const char* test);
// The same, with a preparation run before each run (a fresh folder for a run
// that must start as the first start does).
int             RunTestUnderXvfb(const char* test, void (*beforeEachRun)(void* context), void* context);
// In the run under Xvfb: says that its server refused the connection, on the
// console and to the run's starter, which runs it once more on a new server.
void            ReportRefusedConnection(const char* why);
// In the run under Xvfb: the screen opened in a window, at the given depth
// (0: the default depth). False, with the reason on the console, when it fails.
bool            OpenRealScreen(uint32_t depth = 0);
// SDL's video started; in the run under Xvfb a failure is reported as the
// server refusing the connection. False with SDL's error.
bool            StartRealVideo();

// First lines of a test that needs a real window: outside Xvfb it runs the
// matching tests again under Xvfb and reports their outcome (skipped without
// xvfb-run); inside, the test body goes on.
#define BRIX_RUN_UNDER_XVFB(filter)                                                     \
    if (!IsXvfbChild()) {                                                               \
        const int xvfbStatus = RunTestUnderXvfb(filter);                                \
        if (xvfbStatus == -1)                                                           \
            GTEST_SKIP() << "xvfb-run is not installed: the real-window test does not run"; \
        EXPECT_EQ(xvfbStatus, 0);                                                       \
        return;                                                                         \
    }
// The SDL window's pixels (800 x 600) into a 32-bit frame; false without an X11 window.
bool            GrabScreenWindow(CFrame* out);

// A fixture whose suite makes its game (and screen, sound device) only in the
// run under Xvfb: the outer run only starts that run, and holds nothing of its
// own while it waits.
template <class TSuite>
class CUnderXvfbOnly : public TSuite {
protected:
    static void SetUpTestSuite() {
        if (IsXvfbChild())
            TSuite::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        if (IsXvfbChild())
            TSuite::TearDownTestSuite();
    }
    void SetUp() override {
        if (IsXvfbChild())
            TSuite::SetUp();
    }
    void TearDown() override {
        if (IsXvfbChild())
            TSuite::TearDown();
    }
};
