#pragma once
// Test helper: waiting for a child process the tests started, never forever.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/common/QuietFork.h"

namespace Integration {

const int kChildHung = -1000;

// The exit code, -signal when a signal ended it, kChildHung when it had to be
// killed after the given seconds.
inline int WaitForChild(pid_t child, int seconds) {
    for (int waited = 0; waited < seconds * 20; ++waited) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return kChildHung;
}

// A child of the test's process to run its game in, forked with every other
// thread stopped (tests/common/QuietFork.h); -1 when the fork is refused, with
// the reason as a test failure.
inline pid_t ForkGame() {
    std::string why;
    const pid_t child = ForkQuietly(&why);
    if (child < 0)
        ADD_FAILURE() << "the game's child was not forked: " << why;
    return child;
}

// Runs child() in a forked game and waits for it: its exit code (4 when
// child() returned), -1 when it could not be forked, or kChildHung when it had
// to be killed after the given seconds - a failure naming the step, since no
// lock of another thread can hold the child up.
template <class Child>
int RunGameChild(const char* step, Child child, int seconds = 120) {
    const pid_t pid = ForkGame();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        child();
        _exit(4);
    }
    const int ended = WaitForChild(pid, seconds);
    if (ended == kChildHung)
        ADD_FAILURE() << step << ": the child hung and was killed after " << seconds << " s";
    return ended;
}

} // namespace Integration
