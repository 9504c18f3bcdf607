#pragma once
// Test helper: waiting for a child process the tests started, never forever.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace Integration {

// The exit code, -signal when a signal ended it, -1000 when it had to be killed
// after the given seconds.
inline int WaitForChild(pid_t child, int seconds) {
    for (int waited = 0; waited < seconds * 20; ++waited) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1000;
}

} // namespace Integration
