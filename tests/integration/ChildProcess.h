#pragma once
// Test helper: waiting for a child process the tests started, never forever.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "sound/StreamSound.h"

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

// A child of the test's process to run its game in. The sound streams' refill
// threads are stopped first: a child inheriting the streams' lock from one of
// them would wait on it for ever at its game's first change of music.
inline pid_t ForkGame() {
    CStreamSound::StopAll();
    fflush(nullptr);
    return fork();
}

// Runs child() in a forked game and waits for it. A child can still hang on a
// lock another thread of the test's (the audio library's mixer) held at the
// fork: it is killed, again() puts back what it may have changed, and it runs
// anew, a few times at most. The child's exit code (4 when child() returned),
// or kChildHung when every attempt hung.
template <class Child, class Again>
int RunGameChild(Child child, Again again, int seconds = 120, int attempts = 3) {
    int ended = kChildHung;
    for (int attempt = 0; attempt < attempts && ended == kChildHung; ++attempt) {
        if (attempt)
            again();
        const pid_t pid = ForkGame();
        if (pid < 0)
            return -1;
        if (pid == 0) {
            child();
            _exit(4);
        }
        ended = WaitForChild(pid, seconds);
    }
    return ended;
}

} // namespace Integration
